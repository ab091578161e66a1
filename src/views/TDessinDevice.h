// The drawing device: the lowest level of a view's drawing context.
//
// It draws in device coordinates (doubles, x to the right, y downwards,
// origin at the top-left corner of the drawing area) through a back end
// (SurfaceDessin: QPainter on the view's backing image, a recorder in the
// tests, later PostScript). It holds the wanted and the applied pen (line
// type, width, colour) and brush, the write mode, the table of dash masks
// and the background colour, and sends a pen change to the back end only
// when the wanted value differs from the applied one.
//
// The back end that primitives go to is the current context: the pass
// context opened on the bound surface for each drawing pass, or the
// cursor-cross overlay while it is set. Without a current context the
// primitives draw nothing.
//
// Line types 0 to 15 are drawn with the dash lengths of the line-type
// table; type 16 is the invisible line and draws nothing; any other type
// draws solid. Pen widths 0 to 4 draw 1 to 5 device units wide.
//
// Process-wide the device owns the shared polygon buffers through which
// fills are converted, made once at start-up (InitDessinSystem) and released
// at exit (ReleaseDessinSystem).
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "foundation/TObject.h"
#include "platform/Clock.h"

struct LigneTexteDevice;
class PreferenceDoc;
class QImage;
class QPoint;
class QRect;
class QRegion;
class SurfaceDessin;
class TMemo;

// A device point and a device rectangle.
struct DevPointReel {
    double x = 0.0;
    double y = 0.0;
};
struct DevRectReel {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

// What a device asks of the view that owns it.
class ProprietaireDessin {
public:
    virtual ~ProprietaireDessin() = default;
    // The preferences of the view's document; null when it has none.
    virtual PreferenceDoc* GetPreference() = 0;
    // Makes the view the target of drawing, before a pass.
    virtual void Focus() {}
    // Refreshes the view's work-plane palette after a work-plane change.
    virtual void ResetPalGreen() {}
    // The view's current image: its offscreen pixels as the last drawing
    // left them; null for a view without one.
    virtual const QImage* ImageVue() const { return nullptr; }
};

// The dash masks of line types 0 to 16 (bit 0 the first pixel step).
constexpr int kNbTypesLigne = 17;
extern const uint32_t gSysLineType[kNbTypesLigne];
// The invisible line type.
constexpr uint32_t kTypeLigneInvisible = 16;
// The dash lengths, in device units, of line type `type`; n = 0 for a
// solid line (types 0 and above 15).
const float* LongueursTirets(uint32_t type, int* n);

// The shared polygon buffers: 0 and 1 of 16 bytes per point, 2 of 32.
extern TMemo* gBuffer0ForArea;
extern TMemo* gBuffer1ForArea;
extern TMemo* gBuffer2ForArea;

class TDessinDevice : public TObject {
public:
    // Not applied yet.
    static constexpr uint32_t kNonApplique = 0xFFFF;
    static constexpr int32_t kCouleurNonAppliquee = -1;

    TDessinDevice();
    virtual ~TDessinDevice();
    TDessinDevice(const TDessinDevice&) = delete;
    TDessinDevice& operator=(const TDessinDevice&) = delete;

    // Set-up and binding -------------------------------------------------

    // Records the owner view and the pen-by-preferences flag, fills the
    // pattern table from gSysLineType and sets the scale factors to 1.0.
    // 0, or 1 when the table cannot be made.
    virtual int16_t ITDessinDevice(ProprietaireDessin* vue, unsigned char plumeParPreferences,
                                   unsigned char modeParPreferences);
    virtual bool UseOpenGL();
    // The owner view's current image (its offscreen pixel map); null
    // without an owner or without pixels.
    const QImage* GetImage() const;
    // A copy of the view's pixels inside the pass rectangle (the whole
    // image when the pass rectangle is empty), reduced so that its larger
    // side is at most `taille` pixels, 32 bits a pixel; a null image when
    // the view has no pixels. The low-quality flag reduces without
    // smoothing.
    QImage PreviewPict(int16_t taille, unsigned char basseQualite) const;
    // Binds the surface drawn into; a null one is only noted in the log.
    virtual int16_t GetDrawPort(SurfaceDessin* port, unsigned char flag);
    virtual int16_t ReleaseDrawPort(SurfaceDessin* port, unsigned char flag);
    // Makes the context (possibly null) current and marks the pen not
    // applied.
    void SetCurrentCGContext(SurfaceDessin* contexte);
    SurfaceDessin* GetCurrentCGContext() const { return fContexteCourant; }

    ProprietaireDessin* GetProprietaire() const { return fProprietaire; }
    // The document preferences, asked of the owner view on first use.
    PreferenceDoc* GetPreference();
    SurfaceDessin* GetGrafPort() const { return fPort; }
    void SetDrawingMode(int32_t mode) { fModeDessin = mode; }
    int32_t GetDrawingMode() const { return fModeDessin; }
    void SetImprimante(unsigned char imprimante) { fImprimante = imprimante; }
    bool EstImprimante() const { return fImprimante != 0; }

    // The background colour (packed); null means ColorFromClut(15). The
    // colour stays the caller's.
    void SetCouleurFond(const uint32_t* couleur) { fCouleurFond = couleur; }
    uint32_t GetCouleurFond() const;

    // Scale factors: device units per drawing unit.
    double GetEchelleX() const { return fEchelleX; }
    double GetEchelleY() const { return fEchelleY; }
    void SetEchelles(double kx, double ky) { fEchelleX = kx; fEchelleY = ky; }

    // Pen and brush --------------------------------------------------------

    void SelectPen(int32_t typeLigne, int32_t epaisseur, uint32_t couleur);
    void SelectBrush(uint32_t pattern, uint32_t couleur);
    // 0 and 3 XOR, 1 copy, 2 erase; answers the previous mode. A context
    // has no XOR: only mode 2 has an effect, through the colour.
    int16_t SetWrMode(int16_t mode);
    int16_t GetWrMode() const { return fWrMode; }
    // Sends the wanted pen to the current context where it differs from
    // the applied one.
    virtual void ResetPen();
    // The dash phase goes back to the first bit (a new element).
    void RestartDash() { fPhaseTiret = 0; }

    uint32_t GetPatternLine(uint32_t type) const;
    uint32_t GetNbPatternLine() const { return static_cast<uint32_t>(fTablePattern.size()); }
    // Index of an equal mask, else of the appended one; -2 when the table
    // is full.
    int32_t AddPatternLine(uint32_t mask);

    uint32_t GetTypeLigne() const { return fTypeLigne; }
    int32_t GetEpaisseur() const { return fEpaisseur; }
    uint32_t GetCouleur() const { return fCouleur; }

    // Brackets a group of primitives stroked as one path.
    void StartPath();
    void EndPath();

    // Primitives, in device coordinates -------------------------------------

    virtual void MoveToRc(double x, double y);
    virtual void LineToRc(double x, double y);
    virtual void DrawStyledLine(const DevPointReel* p0, const DevPointReel* p1);
    virtual void DrawPLineRc(const DevPointReel* points, uint16_t count);
    // count separate segments; with the skip flag, zero-length ones and
    // repeats (either way round) of an earlier one are left out.
    virtual void DrawSegRc(const DevPointReel* debuts, const DevPointReel* fins, int32_t count,
                           unsigned char sauter);
    // A point strictly inside the drawing area.
    virtual void DrawPoint(double x, double y);
    // The framed arc of an ellipse: only where no context exists, which a
    // screen never lacks: -1 with a context, else 0 and nothing drawn.
    virtual int16_t DrawArcRc(const DevRectReel* rect, const DevPointReel* debut, const DevPointReel* fin,
                              const double* angles);
    // Adds the counter-clockwise arc from angle debut to fin (radians).
    virtual void DrawArcRc(DevPointReel centre, double rayon, double debut, double fin);
    virtual void FillRectRc(const DevRectReel* rect);
    virtual void EraseRectRc(const DevRectReel* rect);
    // Fills the closed polygon of count points (x, y pairs).
    virtual void FillAreaRc(uint16_t count, const double* xy);
    // A line of text in the pen colour.
    virtual void DrawTextRc(const LigneTexteDevice& ligne);
    // Device clipping to a closed polygon (x, y pairs) until FinClipRc, and
    // a picture onto a parallelogram (see SurfaceDessin::Image).
    void DebutClipRc(const double* xy, int n);
    void FinClipRc();
    void DrawImageRc(const QImage& image, const double* coins, bool multiplier);
    // The owner view's own pixels inside `rect` moved by `decalage` onto
    // the current surface, limited to `masque`, the rest of `masque` in the
    // background colour (a part of the view seen sliding). False without
    // the view's pixels or a surface that takes them.
    bool CopieImageVue(const QRect& rect, const QPoint& decalage, const QRegion& masque);

    // Window copies ---------------------------------------------------------

    // Brings the context up to date; unless forced, at most once per
    // refresh interval of the application preferences. 0 when done, 1 when
    // there was nothing to bring up to date.
    int16_t FlushPixMap(unsigned char force);
    void ResetFlushPixMapTime();

    // Cursor-cross overlay: while set, it is the current context.
    void SetReticuleContext(SurfaceDessin* overlay);
    void UnsetReticuleContext(SurfaceDessin* overlay);
    void FlushReticuleContext();

    // Process-wide -----------------------------------------------------------

    static int16_t InitDessinSystem();
    static void ReleaseDessinSystem();
    // The three buffers hold at least n points; 512 when one cannot be made
    // (then none is left).
    static int16_t AllouerBuffersFillArea(int32_t n);
    static void LibererBuffersFillArea();
    // Point capacity of buffer 2; 0 when it does not exist.
    static int32_t GetNBPointsMaxContour();

protected:
    // The drawing area, left, top, right, bottom.
    DevRectReel fZoneDessin;
    // The pass rectangle: the visible window in device units.
    DevRectReel fRectPasse;
    SurfaceDessin* fContextePasse = nullptr;
    SurfaceDessin* fContexteCourant = nullptr;
    int16_t fPhaseTiret = 0;
    int16_t fWrMode = 1;

    // Wanted and applied pen.
    uint32_t fTypeLigne = 0;
    uint32_t fTypeLigneApplique = kNonApplique;
    int32_t fEpaisseur = 0;
    int32_t fEpaisseurAppliquee = static_cast<int32_t>(kNonApplique);
    uint32_t fCouleur = 0;
    int64_t fCouleurAppliquee = kCouleurNonAppliquee;
    uint32_t fPattern = 0;
    uint32_t fPatternApplique = 0;

    void MarquerPlumeNonAppliquee();
    // The applied line type draws nothing.
    bool LigneInvisible() const { return fTypeLigneApplique == kTypeLigneInvisible; }

private:
    unsigned char fImprimante = 0;
    ProprietaireDessin* fProprietaire = nullptr;
    PreferenceDoc* fPreference = nullptr;
    SurfaceDessin* fPort = nullptr;
    int32_t fModeDessin = 0;
    SurfaceDessin* fContexteReticule = nullptr;
    std::vector<uint32_t> fTablePattern;
    double fEchelleX = 666.0;
    double fEchelleY = 666.0;
    const uint32_t* fCouleurFond = nullptr;
    unsigned char fPlumeParPreferences = 0;
    DevPointReel fPointCourant;
    // Asked after every element of a walk: a coarse clock is enough for
    // intervals of the order of a second.
    kiv::platform::CoarseSteadyClock::time_point fDebutFlush;
};
