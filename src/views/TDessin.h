// The 3D drawing context of a drawing view.
//
// On top of the 2D layer's window origin, scale and device it keeps what
// turns database space into the view: the current projection and the one it
// replaced, seven stored viewpoints, the work plane of the previous
// projection, a clip type (0 none, 2 cut, 3 section) and three mask lists of
// the hidden-line engine built whenever the window, scale, projection, work
// plane or clip type changes:
//
//   clip-volume list  what lies outside the visible window's volume is hidden,
//   cut list          the same, and everything more than one unit above the
//                     work plane (on its normal side),
//   section list      everything farther than one unit from the work plane.
//
// The current mask is the list of the clip type. Each list lives in 512 bytes
// of the context itself, so rebuilding them allocates nothing.
//
// The database draws through the context as a DessinBDD, the perspective
// result objects as a DessinPers, and search and snap see it as a VueSnap
// that hands out the cursor's sight volume;
// saved view states and named drawings use it as a ContexteVue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "database/DessinBDD.h"
#include "geometry/PlanProj.h"
#include "geometry/Projection.h"
#include "perspective/DessinPers.h"
#include "perspective/VolClip.h"
#include "views/ContexteVue.h"
#include "views/Photo.h"
#include "views/TDessin2D.h"
#include "views/VueSnapViseur.h"

class EqListe;
class PrmPers;
class ElemBase;
class StyleHachure;
class ProcDessin;
class XPlan;

class TDessin : public TDessin2D, public ContexteVue, public VueSnapViseur {
public:
    static constexpr int32_t kNbPhotos = 7;
    // Bytes of each mask list's storage.
    static constexpr uint32_t kTailleListe = 512;
    // Clip types.
    static constexpr int16_t kClipAucun = 0;
    static constexpr int16_t kClipCoupe = 2;
    static constexpr int16_t kClipSection = 3;

    TDessin();
    ~TDessin() override;

    // Projection and work plane ---------------------------------------------

    Projection* GetProj() override { return fProj.get(); }
    // Puts p in place of the current projection without deleting that one:
    // the caller keeps it and puts it back (the printing of pages).
    void SetProj(Projection* p);
    Projection* GetOldProj() const { return fOldProj.get(); }
    // The view point of a database point; the point's x and y without a
    // projection.
    XPoint2 Projette(const XPoint3& p) override;
    bool IsProjVerticale();
    int16_t GetTypeProj() override;
    XPoint3 GetObsClic() override;
    void GetPlanTravail(XPoint3& origine, XVecteur3& normale) override;
    void GetPlanTravail(PlanProj& plan);
    void GetPlanTravail(XPlan& plan);
    void GetPlanProj(XPoint3& origine, XVecteur3& normale) override;
    void SetPlanTravail(const XPoint3& origine, const XVecteur3& normale) override;
    // Asks the owning view to refresh its work-plane palette, then keeps the
    // current work plane as the previous one.
    void ChangeOldGreen();
    // Exchanges the current and the previous work plane (both projections
    // must exist).
    void PermuteGreen();
    void ResetPalGreen();
    const PlanProj& GetOldGreen() const { return fOldGreen; }
    bool IsGreenChange() const { return fGreenChange != 0; }
    void SetGreenChange(unsigned char on) { fGreenChange = on; }

    // Clip state ---------------------------------------------------------------

    void MakeNewClip() { fNewClip = 1; }
    void SetNewClip(unsigned char on) { fNewClip = on; }
    bool IsNewClip() const { return fNewClip != 0; }
    int16_t GetTypeClip() override { return fTypeClip; }
    // Takes effect at the next MiseAJourClipVol.
    void SetTypeClip(int16_t type) { fTypeClip = type; }
    // Rebuilds the three lists for the current projection, work plane, clip
    // type and window, and chooses the current mask.
    void MiseAJourClipVol() override;
    bool IsPers() const { return fPers != 0; }
    void SetPers(unsigned char on) { fPers = on; }
    // The current mask: one of the three lists, or null while they are being
    // rebuilt.
    EqListe* GetMasque() const { return fMasque; }
    EqListe* GetListeClipVol() const { return fListes[kListeClipVol]; }
    EqListe* GetListeCoupe() const { return fListes[kListeCoupe]; }
    EqListe* GetListeSection() const { return fListes[kListeSection]; }
    // The corners of the visible window on the projection plane, in database
    // space, as the last SetScale that reached them set them.
    const XPoint3* GetCoinsFenetre() const { return fCoinsFenetre; }
    const VolClip& GetClipVol() const { return fClipVol; }

    // The perspective run parameters of the view: made on first use, then
    // their section reset and set from the clip type (2 a cut, 3 a section)
    // on the work plane turned over. Null before the first use, or when they
    // could not be made.
    void InitPrmPers();
    PrmPers* GetPrmPers() const { return fPrmPers.get(); }

    // Draw pass: 0 everything, 1 lines only, 2 areas only.
    int16_t GetPasse() const { return fPasse; }
    void SetPasse(int16_t passe) { fPasse = passe; }

    // Viewpoints ---------------------------------------------------------------

    int32_t GetIndexPhoto() override { return static_cast<int32_t>(fIndexPhoto); }
    // The index only; no projection is built. There is no slot beyond the
    // seventh: such an index changes nothing.
    void SetIndexPhoto(uint32_t n) {
        if (n < kNbPhotos)
            fIndexPhoto = n;
    }
    // A copy of slot n (slot 0 beyond the last).
    Photo GetPhoto(uint32_t n) const;
    Photo GetCurrentPhoto() override { return GetPhoto(fIndexPhoto); }
    // Overwrites slot n without selecting it; nothing beyond the last slot.
    void SetPhoto(uint32_t n, const Photo& photo);
    // Stores the 2D layer's window origin and scale into the current slot.
    void SetPhotoScale();
    void InitProjectionPhoto(int32_t n, const Photo& photo) override;
    void SelectPhoto(int16_t n, const Photo& photo) override;
    void SelectPhoto(uint32_t n);
    // A new target and observer for the current slot (nothing in plan).
    void ResetPhoto(const XPoint3& cible, const XPoint3& observateur);
    // Zoom to the extents of the database's shown top-level elements.
    void SetAutoScale(BaseDD* base);

    // Scale and masks ----------------------------------------------------------

    using TDessin2D::GetEchelle;
    using TDessin2D::SetScale;
    // 0 done, the 2D layer's code when it refuses the scale, 1 when the
    // visible window is a point.
    int16_t SetScale(const XPoint2* origine, int32_t num, int32_t den,
                     unsigned char garder) override;
    int16_t SetScale(const XPoint2& origine, int32_t num, int32_t den,
                     unsigned char garder) override {
        return SetScale(&origine, num, den, garder);
    }
    void GetEchelle(XPoint2& origine, int32_t& num, int32_t& den) override {
        GetEchelle(&origine, &num, &den);
    }

    // Projected primitives --------------------------------------------------------

    using TDessin2D::DrawMarker;
    using TDessin2D::DrawSeg;
    using TDessin2D::LineTo;
    using TDessin2D::MoveTo;
    void MoveTo(const XPoint3& p);
    void LineTo(const XPoint3& p);
    // The segment a-b clipped by the current mask; drawn only when exactly one
    // visible piece remains, its image as the projection's polyline.
    void DrawSeg(const XPoint3& a, const XPoint3& b, unsigned char forcer);
    // Clipped by the clip-volume list only, so that cut and section never
    // hide it.
    void DrawSegTrav(const XPoint3& a, const XPoint3& b);
    // Projected without any mask, in its own path.
    void DrawSegSansClip(const XPoint3& a, const XPoint3& b);
    // A marker of the 2D layer, unless the first mask proper of the current
    // list hides the point.
    void DrawMarker(const XPoint3& p, int16_t genre, uint32_t couleur);
    // A construction point of force f: a square of half-side f with a tick
    // from its centre when a pixel is smaller than f, else a dot.
    void DrawPntB(const XPoint3& p, double force);
    // Grows min-max by the lines of a text (at most 2047 characters, lines
    // ended by carriage returns): each line's origin, origin + h, origin + w.
    static void EncombrementText(const XPoint3& origine, const XVecteur3& hauteur,
                                 const XVecteur3& largeur, double interligne, const char* texte,
                                 XPoint3* min, XPoint3* max);

    // Polyline of n points: closed, it starts at the last point and goes
    // through all; open, it starts at the first.
    void DrawPLine(const XPoint3* points, int32_t n, bool ferme);
    // The outline of a box (corners 0-3 bottom ring, 4-7 top ring), each
    // visible edge once, clipped by the clip-volume list only, in its own
    // path.
    void DrawOptBlocTrav(const XPoint3* coins);
    // A filled polygon of n projected points.
    void FillArea(const XPoint3* points, int32_t n);
    // Projects and converts n points to device points: 1 without a
    // projection, else non-zero when a point fell outside the device range.
    int16_t User3ToDeviceCoord(const XPoint3* points, DevPointReel* device, int32_t n);
    // The arc from p1 to p2 through p3, or (plein) the circle through the
    // three points; a marker of kind 4 for collinear points and for circles
    // under a tenth of a device unit. In its own path.
    void DrawArc(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3, bool plein);
    // A multi-line text: origin, height and width vectors, line spacing (0
    // one height), paragraph width (0 none), UTF-16 text. With a paragraph
    // width every line is justified to it except one ending in a carriage
    // return or a line feed.
    void DrawText(const XPoint3& origine, const XVecteur3& hauteur, const XVecteur3& largeur,
                  double interligne, double paragraphe, const char16_t* texte, int32_t longueur);

    // An arrow from p along v, 30 x the scale's denominator / numerator long
    // (whole units): shaft, two barbs, and a cone when it points away from
    // the viewer. In its own path.
    void DrawVecteur(const XPoint3& p, const XVecteur3& v);
    // The same segments sent to a visitor.
    void DoExplosionVecteur(ProcDessin& visiteur, const XPoint3& p, const XVecteur3& v);
    // Marks the target (the projection plane's origin) in the selection
    // colour.
    void VisualiseCible();
    // The cursor cross through p along the work plane's axes turned by
    // `angle`, across the clip rectangle; a marker when the work plane is
    // seen edge-on; the label (Mac Roman) beside it.
    void LineVH(const XPoint3& p, double angle, const char* label);

    // Element drawing -----------------------------------------------------------

    // A block: its work-plane section, then its edges (none in a section
    // view), each distinct device line once, in the pen's colour.
    void DrawBloc(ElemBase& bloc);
    // A face mesh: its faces unless the draw pass is lines only, its
    // segments unless it is areas only.
    void DrawMultiFace(ElemBase& mesh);
    // A contour: its fill by its hatch style, then its outline.
    void DrawContour(ElemBase& contour);
    // How face meshes draw: the draw pass they see (1 segments only);
    // answers the previous one.
    int16_t SetModeMultiFace(int16_t mode) {
        const int16_t avant = fPasse;
        fPasse = mode;
        return avant;
    }

    // The view as search and snap see it ------------------------------------------

    bool EstDeTypeConique() override;
    // The eye and the viewing direction (from the eye towards the scene).
    void GetObs(XPoint3& oeil, XVecteur3& direction) override;
    XPoint3 Trav3ToProj3(const XPoint3& p) override;
    XPoint3 DeplaceTravail(const XPoint3& p) override;

    // OpenGL -------------------------------------------------------------------

    // The screen drawing visitor, whatever the display mode: a view drawn
    // through OpenGL draws the tool feedback with it, on the cursor cross's
    // overlay above the frame.
    ProcDessin* GetProcEcran() const { return fProcEcran.get(); }

    // The end of a pass: through OpenGL, the frame is rendered from the
    // display lists and shown.
    void EndDrawing(BaseDD* base) override;
    // While the tool feedback is being recorded no frame is drawn.
    bool FeedbackEnCours() const { return fFeedbackEnCours != 0; }
    void SetFeedbackEnCours(unsigned char on) { fFeedbackEnCours = on; }

    // The context as the database and the perspective results draw through it.
    kiv::database::DessinBDD& GetDessinBDD() { return fCoteBDD; }
    DessinPers& GetDessinPers() { return fCotePers; }

private:
    enum { kListeClipVol = 0, kListeCoupe = 1, kListeSection = 2, kNbListes = 3 };
    // Most points the image of one segment is drawn with.
    static constexpr int32_t kMaxPointsImage = 10;

    class CoteBDD final : public kiv::database::DessinBDD {
    public:
        explicit CoteBDD(TDessin& d) : fD(d) {}
        void SelectPen(int16_t type, int16_t epaisseur, uint32_t couleur) override;
        void SelectBrush(uint32_t pattern, uint32_t couleur) override;
        void RestartDash() override;
        int16_t SetWrMode(int16_t mode) override;
        void StartPath() override;
        void EndPath() override;
        bool UseOpenGL() override;
        void DrawMarker(const XPoint3* p, int16_t genre, uint32_t couleur) override;
        void DrawSeg(const XPoint3* p1, const XPoint3* p2, unsigned char nouveauTrait) override;
        void DrawCercle(const XPoint3& depart, const XPoint3& fin, const XPoint3& inter,
                        bool plein) override;
        void DrawText(const XPoint3& origine, const XVecteur3& hauteur, const XVecteur3& largeur,
                      double taille1, double taille2, const char* texte) override;
        void EncombrementText(const XPoint3& origine, const XVecteur3& hauteur,
                              const XVecteur3& largeur, double taille, const char* texte,
                              XPoint3* min, XPoint3* max) override;
        void GetPlanTravail(XPoint3& origine, XVecteur3& normale) override;
        bool EstCache(const XPoint3& p) override;
        ProcDessin* GetProcDessin() override;
        bool ModeImmediat() override;
        uint32_t GenListeGL() override;
        void NewListeGL(uint32_t liste) override;
        void EndListeGL() override;
        int16_t FlushGL(BaseDD& base) override;
        int16_t CreerGL(BaseDD& base) override;
        void BeginDrawing(int16_t mode) override;
        void EndDrawing(BaseDD* base) override;

        // Element drawing and the drawing walk.
        void DrawSegment3(const XPoint3& a, const XPoint3& b) override;
        void DrawPntB(const XPoint3& p, double force) override;
        void DrawContour(ElemBase& contour, TDessin* dessin) override;
        void SelectStyleTexte(StyleTexte& style) override;
        XVecteur3 NormaleProjection() override;
        void DrawSegTrav(const XPoint3* p1, const XPoint3* p2) override;
        void GetPen(int16_t& type, int16_t& epaisseur, uint32_t& couleur) override;
        bool IsProjVerticale() override;
        int16_t GetTypeClip() override;
        int16_t SetModeMultiFace(int16_t mode) override;
        void DrawMultiFace(ElemBase* mesh) override;
        void DrawBloc(ElemBase* bloc) override;
        int16_t GetPasse() override;
        void SetPasse(int16_t passe) override;
        void SetPers(unsigned char on) override;
        bool IsNewClip() override;
        void SetNewClip(unsigned char on) override;
        bool AMasque() override;
        bool BoiteCachee(const XPoint3& min, const XPoint3& max) override;
        bool BoiteHorsClipVol(const XPoint3& min, const XPoint3& max) override;
        bool AjouteMasque(EqListe* masque) override;
        void EnleveMasque() override;
        void MiseAJourClipVol() override;
        void RecadrerOrigine() override;
        int16_t FlushPixMap(unsigned char force) override;
        void DrawBoite(const XPoint3& min, const XPoint3& max) override;
        bool DebutClip(const XPoint3* points, int n) override;
        void FinClip() override;
        void DrawImageExterne(const ImageExterne& image) override;

    private:
        TDessin& fD;
    };

    class CotePers final : public DessinPers {
    public:
        explicit CotePers(TDessin& d) : fD(d) {}
        void SelectPen(int32_t texture, int32_t epais, uint32_t couleur) override;
        void SelectBrush(uint32_t brosse, uint32_t couleur) override;
        void DrawSegSansClip(const XPoint3& a, const XPoint3& b) override;
        void DrawPntB(const XPoint3& p, double force, const Attribut& attribut) override;
        void DrawArc(const XPoint3& a, const XPoint3& b, const XPoint3& m, bool plein) override;
        XPoint2 Projette(const XPoint3& p) override;
        XPoint2 UserToDeviceCoord(const XPoint2& p) override;
        void StartPath() override;
        void DrawSegRc(const XPoint2* debuts, const XPoint2* fins, int32_t n,
                       unsigned char saut) override;
        void EndPath() override;
        void FillArea(const XPoint3* points, int32_t n) override;
        void DrawHachure(const XPoint3* coins, uint32_t style, BaseDD* base, bool ferme) override;

    private:
        TDessin& fD;
    };

    // Draws the visible piece of a-b left by the mask (all of it without a
    // mask), when there is exactly one.
    void DrawSegMasque(const XPoint3& a, const XPoint3& b, const EqListe* masque,
                       unsigned char forcer);
    // Draws the projected polyline of a-b.
    void DrawImage(const XPoint3& a, const XPoint3& b, int32_t max, unsigned char forcer);
    // Rebuilds the three lists from the visible window (steps after the
    // scale was accepted); 1 when the window is a point.
    int16_t ConstruitMasques();
    // The device ends of a clipped segment of a block, rounded; false when
    // hidden, split or outside the device range.
    bool SegmentDevice(const XPoint3& a, const XPoint3& b, DevPointReel& da, DevPointReel& db);
    void DrawContourHachure(ElemBase& contour, const StyleHachure* style);
    void DrawContourPatVec(ElemBase& contour, const StyleHachure& style);
    void DrawContourPatBit(ElemBase& contour, const StyleHachure* style);
    // One line of text at its projected points.
    void DrawLigneTexte(const XPoint3& origine, const XVecteur3& hauteur, const XVecteur3& largeur,
                        const XVecteur3& paragraphe, bool justifier, const char16_t* texte,
                        int32_t longueur);

    std::unique_ptr<Projection> fProj;
    std::unique_ptr<Projection> fOldProj;
    PlanProj fOldGreen;
    std::unique_ptr<PrmPers> fPrmPers;
    EqListe* fMasque = nullptr;
    EqListe* fListes[kNbListes] = {};
    alignas(std::max_align_t) unsigned char fStockage[kNbListes][kTailleListe];
    XPoint3 fCoinsFenetre[4];
    VolClip fClipVol;
    unsigned char fNewClip = 0;
    int16_t fTypeClip = kClipAucun;
    uint32_t fIndexPhoto = 0;
    Photo fPhotos[kNbPhotos];
    unsigned char fPers = 0;
    int16_t fPasse = 0;
    unsigned char fGreenChange = 0;
    // Scratch of projected polygons; it only grows.
    std::vector<XPoint2> fPolygone2D;
    // Scratch of the image of the segment being drawn: made once, not for
    // each of the segments of a drawing.
    XPoint2 fImage[kMaxPointsImage];
    // How many callers' masks the walks in progress appended to the current
    // list (nested walks each append one and take it away again).
    int32_t fMasquesAjoutes = 0;
    CoteBDD fCoteBDD{*this};
    CotePers fCotePers{*this};
    std::unique_ptr<ProcDessin> fProcEcran;
    std::unique_ptr<ProcDessin> fProcLignesGL;
    std::unique_ptr<ProcDessin> fProcOmbreGL;
    unsigned char fFeedbackEnCours = 0;
};

namespace kiv::views {

// Installs the converters through which the database, the perspective
// results and search and snap reach a view's context; removes them.
void InstallerDessin();
void RetirerDessin();

// The context whose drawing pass is open (through the database's pass
// bracket): where hexadecimal digits are drawn (DrawHex); null outside a
// pass.
TDessin* GetSortieTexte();
// Draws the digits at the 2D pen of that context, small, and moves the pen
// past them.
void DessinerHex(const char* chiffres);

}  // namespace kiv::views
