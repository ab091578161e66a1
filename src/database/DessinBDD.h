// The drawing context of a view as the element database draws through it.
//
// The 3D drawing context `TDessin` belongs to the views library, which stands
// above the database. The database only knows it by name: the views library
// derives its context from `DessinBDD` and installs, at launch, the converter
// that gives the `DessinBDD` of a `TDessin*`. Without a converter every
// drawing operation of the database draws nothing.
//
// What the database draws with: pens and brushes, paths of segments, point
// markers, circles and arcs through three points, texts and their extent,
// the write mode, the working plane, the view's mask list, the
// OpenGL display lists and the drawing pass brackets.
#pragma once

#include <cstdint>

#include "geometry/PtVecX3.h"

class BaseDD;
class EqListe;
class ElemBase;
class ProcDessin;
class StyleTexte;
class TDessin;
class TKivDoc;

namespace kiv::database {

class DessinBDD {
public:
    virtual ~DessinBDD() = default;

    // Pen (line type, weight, colour; type 2 is the selection pen) and
    // brush (pattern, colour).
    virtual void SelectPen(int16_t type, int16_t epaisseur, uint32_t couleur) = 0;
    virtual void SelectBrush(uint32_t pattern, uint32_t couleur) = 0;
    // Restarts the dash pattern (an element selects its own line type).
    virtual void RestartDash() = 0;
    // Write mode: 1 copy, 2 erase; answers the previous one.
    virtual int16_t SetWrMode(int16_t mode) = 0;
    virtual void StartPath() = 0;
    virtual void EndPath() = 0;
    virtual bool UseOpenGL() = 0;

    // A point marker (kind 7 selection marker, 1 construction point).
    virtual void DrawMarker(const XPoint3* p, int16_t genre, uint32_t couleur) = 0;
    // A construction point of half-size `force` with the current pen: by
    // default its marker (kind 1) in the pen's colour; a device that knows
    // its pixel size draws the square of half-side `force` or a dot.
    virtual void DrawPntB(const XPoint3& p, double force);
    // A segment; a new stroke starts when nouveauTrait is 1.
    virtual void DrawSeg(const XPoint3* p1, const XPoint3* p2, unsigned char nouveauTrait) = 0;
    // The full circle through three points (plein) or the arc from start
    // through the intermediate point to end: the device's circle drawing.
    virtual void DrawCercle(const XPoint3& depart, const XPoint3& fin, const XPoint3& inter, bool plein) = 0;
    // A segment element's two shown ends as one path with the current pen,
    // the smaller point (by x, then y, then z) first, so that a segment
    // draws the same whichever way round it was built.
    virtual void DrawSegment3(const XPoint3& a, const XPoint3& b);
    // A contour element (a polyline, room or face; the drawing context
    // stands above the element kinds): its fill by its hatch style, its
    // solid fill or its pattern, then its outline with its end mark; by
    // default nothing.
    virtual void DrawContour(ElemBase& contour, TDessin* dessin);
    // A text (Mac Roman, as stored); the device converts it to its own
    // text strings.
    virtual void DrawText(const XPoint3& origine, const XVecteur3& hauteur, const XVecteur3& largeur,
                          double taille1, double taille2, const char* texte) = 0;
    // Enlarges the box min-max by the extent of the laid-out text.
    virtual void EncombrementText(const XPoint3& origine, const XVecteur3& hauteur, const XVecteur3& largeur,
                                  double taille, const char* texte, XPoint3* min, XPoint3* max) = 0;
    // The text style (font, face, ratio) of the texts drawn next; a device
    // without fonts ignores it.
    virtual void SelectStyleTexte(StyleTexte& /*style*/) {}
    // The normal of the view's projection plane; (0, 0, 1) for a context
    // without projection.
    virtual XVecteur3 NormaleProjection() { return XVecteur3(0.0, 0.0, 1.0); }

    // The view's working plane.
    virtual void GetPlanTravail(XPoint3& origine, XVecteur3& normale) = 0;
    // A segment lying in the working plane (a section trace), inside a path;
    // by default a plain segment stroke.
    virtual void DrawSegTrav(const XPoint3* p1, const XPoint3* p2);
    // The pen in force (line type, weight, colour), so that a drawing can
    // put it back; by default type 0, weight 0 and black.
    virtual void GetPen(int16_t& type, int16_t& epaisseur, uint32_t& couleur);
    // Whether the view looks along the vertical (a plan); false by default.
    virtual bool IsProjVerticale();
    // The view's clip kind; elements draw no working-plane trace under
    // kind 1. 0 by default.
    virtual int16_t GetTypeClip();
    // How face meshes draw: 0 their facets and segments, 1 their segments
    // only. The setter answers the previous mode; by default always 0.
    virtual int16_t SetModeMultiFace(int16_t mode);
    // Draws a face mesh element (the drawing layer reads it); by default
    // nothing.
    virtual void DrawMultiFace(ElemBase* mesh);
    // Draws a block: its work-plane section pieces, then its visible edges
    // (the drawing layer reads it); by default nothing.
    virtual void DrawBloc(ElemBase* bloc);
    // True when the view's current mask list answers hidden ('__CA') for p.
    virtual bool EstCache(const XPoint3& p) = 0;

    // The view's OpenGL drawing visitor; null when it has none.
    virtual ProcDessin* GetProcDessin() = 0;
    // Immediate mode: elements draw straight into the current OpenGL list
    // instead of their own display lists (a tool's rubber band).
    virtual bool ModeImmediat() = 0;
    // Display lists: a new list number (0 when none can be had), recording
    // into a list (compile mode) and its end.
    virtual uint32_t GenListeGL() = 0;
    virtual void NewListeGL(uint32_t liste) = 0;
    virtual void EndListeGL() = 0;
    // The OpenGL display of the database (see BaseDD::FlushGL and
    // BaseDD::CreerGL); 0 for a context without OpenGL.
    virtual int16_t FlushGL(BaseDD& /*base*/) { return 0; }
    virtual int16_t CreerGL(BaseDD& /*base*/) { return 0; }

    // Bracket of a drawing pass.
    virtual void BeginDrawing(int16_t mode) = 0;
    virtual void EndDrawing(BaseDD* base) = 0;

    // What the database's drawing walk asks of the view. By default a
    // context without masks: no pass value, no new clip, nothing hidden.

    // The draw pass: 0 everything, 1 lines only, 2 areas only.
    virtual int16_t GetPasse() { return 0; }
    virtual void SetPasse(int16_t) {}
    // Whether the view shows a computed hidden-line result; a walk of the
    // database replaces it.
    virtual void SetPers(unsigned char) {}
    // Set after any change of view, scale, window or clip: the in-window
    // marks of the elements are to be recomputed.
    virtual bool IsNewClip() { return false; }
    virtual void SetNewClip(unsigned char) {}
    // Whether the view's current mask list exists, and whether it hides the
    // whole box min-max.
    virtual bool AMasque() { return false; }
    virtual bool BoiteCachee(const XPoint3&, const XPoint3&) { return false; }
    // Whether the box lies wholly outside the view's window volume (cut and
    // section play no part).
    virtual bool BoiteHorsClipVol(const XPoint3&, const XPoint3&) { return false; }
    // Appends a caller's mask list to the current mask for one walk (false
    // when nothing was appended), and takes it away.
    virtual bool AjouteMasque(EqListe*) { return false; }
    virtual void EnleveMasque() {}
    // Rebuilds the view's mask lists (and raises the new-clip flag).
    virtual void MiseAJourClipVol() {}
    // Moves the window origin to (0, 0), keeping the scale.
    virtual void RecadrerOrigine() {}
    // Brings the window up to date with what was drawn; unless forced, no
    // more often than the refresh interval. 0 when done.
    virtual int16_t FlushPixMap(unsigned char) { return 1; }
    // The outline of the box min-max, clipped by the window only.
    virtual void DrawBoite(const XPoint3&, const XPoint3&) {}

    // Limits what is drawn next to the closed outline of n points (device
    // clipping, on top of the view's own) until FinClip; false, with
    // nothing to end, for a device that cannot clip.
    virtual bool DebutClip(const XPoint3* /*points*/, int /*n*/) { return false; }
    virtual void FinClip() {}
    // An external picture or PDF page drawn as a picture: `fichier` is its
    // file, `page` the PDF page (0 for a picture file), centred on `centre`,
    // turned by `orientation` (radians) and covering `largeur` by `hauteur`
    // database lengths; `media` shows a PDF page's media box instead of its
    // crop box and `multiplier` draws it in multiply blend mode (white
    // becomes transparent). The drawing context clips it through DebutClip,
    // not through `clip`. By default nothing is drawn.
    struct ImageExterne {
        const char* fichier = nullptr;
        int32_t page = 0;
        XPoint3 centre;
        double orientation = 0.0;
        double largeur = 0.0;
        double hauteur = 0.0;
        bool media = false;
        bool multiplier = false;
        // The outline it is clipped to (`nbClip` points), or none.
        const XPoint3* clip = nullptr;
        int nbClip = 0;
    };
    virtual void DrawImageExterne(const ImageExterne& /*image*/) {}
};

// The DessinBDD of a view's TDessin; null for null or while no converter is
// installed.
using ConvertisseurDessin = DessinBDD* (*)(TDessin* dessin);
void SetConvertisseurDessin(ConvertisseurDessin convertisseur);
ConvertisseurDessin GetConvertisseurDessin();
DessinBDD* Contexte(TDessin* dessin);

// What the drawing of elements needs of the application and the document:
// the selection colour and the show-the-box-of-selected-elements switch of
// the application preferences, the drawing context of a document's drawing
// view, and the extent of a laid-out text (the drawing layer's text layout,
// used by the box visitor, which has no view). The application installs the
// real ones; the default answers the application preferences' selection
// colour and selection-drawing switch (palette colour 4 and no box without
// preferences), no view, and for a text the parallelogram of its height and
// width vectors.
class ServicesTrace {
public:
    virtual ~ServicesTrace() = default;
    virtual uint32_t CouleurSelection() = 0;
    // The colour of working-plane traces (sections of blocks and meshes):
    // the application preferences' work-plane colour.
    virtual uint32_t CouleurPlanTravail();
    virtual bool BoiteSelection() = 0;
    virtual TDessin* GetDessin(TKivDoc* document) = 0;
    // Enlarges the box min-max by the extent of the laid-out text.
    virtual void EncombrementText(const XPoint3& origine, const XVecteur3& hauteur, const XVecteur3& largeur,
                                  double taille, const char* texte, XPoint3* min, XPoint3* max) = 0;
};

class HeadlessServicesTrace : public ServicesTrace {
public:
    uint32_t CouleurSelection() override;
    bool BoiteSelection() override;
    TDessin* GetDessin(TKivDoc*) override { return nullptr; }
    void EncombrementText(const XPoint3& origine, const XVecteur3& hauteur, const XVecteur3& largeur, double,
                          const char*, XPoint3* min, XPoint3* max) override {
        origine.MAJLasso(*min, *max);
        (origine + hauteur).MAJLasso(*min, *max);
        (origine + largeur).MAJLasso(*min, *max);
        (origine + hauteur + largeur).MAJLasso(*min, *max);
    }
};

ServicesTrace& GetServicesTrace();
// The object stays owned by the caller; nullptr restores the default.
void SetServicesTrace(ServicesTrace* services);

}  // namespace kiv::database
