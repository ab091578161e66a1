// The 2D drawing layer: maps the view plane's user coordinates (doubles in
// the database's length unit, y upwards) to device coordinates through a
// window origin and a scale N/D, keeps the previous scale for zoom-back,
// clips segments and markers against the visible window, fills polygons
// through the shared buffer, animates zoom rectangles and opens and closes
// each drawing pass.
//
// A user point (x, y) maps to device
//   X = (x - origin x) kx N / D + (right - left) / 2,
//   Y = (bottom - top) / 2 - (y - origin y) ky N / D.
//
// Device coordinates are bounded to +-16384: a point beyond makes the
// conversion fail, and fills and markers concerned are skipped. A segment
// with an end beyond that bound is not lost: the part of it that crosses the
// window is drawn instead (starting a whole number of dash periods before
// the window, so that its dashes fall where they would on the whole line).
// Drawing time thus stays bounded whatever the zoom.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "elements/StyleTexte.h"
#include "geometry/PtVecX2.h"
#include "geometry/Rect2.h"
#include "views/SurfaceGL.h"
#include "views/TDessinDevice.h"

class BaseDD;
class ProcDessin;

class TDessin2D : public TDessinDevice {
public:
    // Largest device coordinate a conversion accepts.
    static constexpr double kLimiteDevice = 16384.0;

    TDessin2D();
    ~TDessin2D() override;

    // Set-up -----------------------------------------------------------------

    int16_t ITDessinDevice(ProprietaireDessin* vue, unsigned char plumeParPreferences,
                           unsigned char modeParPreferences) override;
    // False on a printing device; else true in the OpenGL modes 1 and 2.
    bool UseOpenGL() override;
    // 0 screen drawing, 1 OpenGL lines only, 2 shaded OpenGL.
    void SetModeAffichage(uint32_t mode) { fModeAffichage = mode; }
    // The display mode of the document's preferences (0, 1 or 2); an
    // OpenGL mode only where OpenGL is available (else 0, EchecOpenGL set).
    void ModeDesPreferences();
    uint32_t GetModeAffichage() const { return fModeAffichage; }
    // The visitor of the current mode; null for any other mode. The 3D
    // context makes and owns them.
    ProcDessin* GetProcDessin();
    void SetProcDessins(ProcDessin* ecran, ProcDessin* lignesGL, ProcDessin* ombreGL);

    // The drawing area becomes (0, 0, width, height) and the visible and
    // clip rectangles its user rectangle.
    void SetDrawArea(double largeur, double hauteur);
    void GetGLWidthHeight(int32_t* largeur, int32_t* hauteur) const;
    const DevRectReel& GetDrawArea() const { return fZoneDessin; }

    // OpenGL -------------------------------------------------------------------

    // Makes or refreshes the view's OpenGL context over the drawing area: 0,
    // or -1 on any failure. A view whose context cannot be made falls back
    // to screen drawing (mode 0) and remembers why (EchecOpenGL).
    int16_t SetupOpenGL();
    // Shows the frame just rendered.
    void SwapBuffers();
    void CleanupOpenGL();
    // The view's OpenGL context; null before the first set-up or after a
    // failure.
    SurfaceGL* GetSurfaceGL() const { return fSurfaceGL.get(); }
    // In place of the one SetupOpenGL would make (tests).
    void SetSurfaceGL(std::unique_ptr<SurfaceGL> surface) { fSurfaceGL = std::move(surface); }
    // Set when an OpenGL mode fell back to screen drawing; cleared by the
    // reader.
    bool EchecOpenGL() {
        const bool e = fEchecGL != 0;
        fEchecGL = 0;
        return e;
    }

    // Coordinates ------------------------------------------------------------

    // 1 at the first coordinate outside +-16384 (the points before it are
    // written), else 0.
    int16_t UserToDeviceCoord(const XPoint2* user, DevPointReel* device, int32_t n) const;
    int16_t UserToDeviceCoord(double x, double y, double* X, double* Y) const;
    // The inverse, clamped into +-1e20; never fails.
    void DeviceToUserCoord(const DevPointReel* device, XPoint2* user, int32_t n) const;
    void DeviceToUserCoord(double X, double Y, double* x, double* y) const;
    // D / N: the size of one device unit in user units.
    double GetPixelTaille() const { return static_cast<double>(fDen) / fNum; }

    // Scale and window -------------------------------------------------------

    // 0, or 1 refused (nothing changed).
    virtual int16_t SetScale(const XPoint2* origine, int32_t num, int32_t den, unsigned char garder);
    int16_t SetScale(const XPoint2* origine, unsigned char garder);
    int16_t SetScale(const XPoint2* origine, double rapport, unsigned char garder);
    // Fits the rectangle between two corners into the drawing area.
    int16_t SetScale(const XPoint2* coin1, const XPoint2* coin2, unsigned char garder);
    // Exchanges the current and the previous origin and quotient.
    int16_t SetOldScale();
    void GetEchelle(XPoint2* origine, int32_t* num, int32_t* den) const;
    const Rect2& GetVisible() const { return fVisible; }
    const Rect2& GetClip() const { return fClip; }
    // Animates a rubber rectangle from one user rectangle to another.
    void ZoomRect(const Rect2* depuis, const Rect2* vers, unsigned char accelere);

    // Drawing pass -----------------------------------------------------------

    virtual void BeginDrawing(unsigned char effacer);
    virtual void EndDrawing(BaseDD* base);
    bool EnCours() const { return fEnCours != 0; }

    // Pen and primitives in user coordinates ----------------------------------

    virtual void MoveTo2(double x, double y, unsigned char forcer);
    virtual void LineTo2(double x, double y);
    void MoveTo(const XPoint2& p) { fPosition = p; }
    void LineTo(const XPoint2& p) { LineTo2(p.x, p.y); }
    void DrawSeg(const XPoint2& p1, const XPoint2& p2);
    void DrawPLine(const XPoint2* points, int32_t n);
    void DrawRect(const Rect2* rect);
    const XPoint2& GetPosition() const { return fPosition; }
    // A marker of kind 1 to 7 at a user point: 0, or the point's region
    // bits when it lies outside the clip rectangle (nothing drawn).
    int16_t DrawMarker(const XPoint2* point, int16_t genre, uint32_t couleur);
    // Fills a user polygon; the caller's points are not changed. A polygon
    // larger than the shared buffer grows it; one that cannot be held is
    // not drawn (1).
    int16_t FillArea(const XPoint2* points, int32_t n);
    // Converts the n points (x, y pairs) to device coordinates in place and,
    // when all convert, fills them.
    void DrawFillArea(double* xy, int32_t n);

    void GetStyleTexte(StyleTexte* style) const { *style = fStyleTexte; }
    int16_t SetStyleTexte(const StyleTexte* style) {
        fStyleTexte = *style;
        return 0;
    }

    // The 2D layer keeps no table of its own to grow: 1.
    int16_t Realloue_TabBorInter() { return 1; }

    // Clipping and arcs --------------------------------------------------------

    // 0 inside (result = segment), 1 wholly outside, 255 clipped (result =
    // the visible part, ends in the same order).
    uint8_t ClipSegment(const XPoint2 segment[2], XPoint2 resultat[2]) const;
    // Region bits: 1 x < xmin, 2 x > xmax, 4 y < ymin, 8 y > ymax.
    int16_t PtPositionRect(const XPoint2* p) const;
    bool IsInDrawArea(const XPoint2* p) const { return PtPositionRect(p) == 0; }
    bool IsInDrawArea(const XPoint2* p1, const XPoint2* p2) const { return IsInDrawArea(p1) && IsInDrawArea(p2); }
    // The arc from p1 to p2 about the centre (a full circle when they are
    // equal); 1 when an angle cannot be had, else 0.
    int16_t DefArc(const XPoint2* centre, const XPoint2* p1, const XPoint2* p2, XPoint2* debut, XPoint2* fin,
                   double* angleDebut, double* angleFin, double* rayon) const;
    // The angle step for drawing the arc as chords; 0 when not subdivided.
    double ArcInc(double balayage, double rayon) const;

private:
    // Converts n user points (x, y pairs) to device points in place; false
    // at the first that does not convert.
    bool ConvertirEnPlace(double* xy, int32_t n) const;
    // Draws the part of a segment that crosses the window when an end of it
    // lies beyond the device bound.
    void LigneCoupee(const XPoint2& depart, const XPoint2 partie[2]);

    Rect2 fVisible;
    Rect2 fClip;
    uint8_t fEnCours = 0;
    XPoint2 fOrigine;
    int32_t fNum = 1;
    int32_t fDen = 1;
    XPoint2 fOldOrigine;
    int32_t fOldNum = 1;
    int32_t fOldDen = 1;
    XPoint2 fPosition;
    StyleTexte fStyleTexte;
    uint32_t fModeAffichage = 0;
    ProcDessin* fProcDessinGLS = nullptr;
    ProcDessin* fProcDessinGL = nullptr;
    uint8_t fGLSurFenetre = 1;
    std::unique_ptr<SurfaceGL> fSurfaceGL;
    uint8_t fEchecGL = 0;
    ProcDessin* fProcDessin = nullptr;
    // Scratch polygons of a fill cut to the window; they only grow.
    std::vector<XPoint2> fCoupe;
    std::vector<XPoint2> fCoupeTmp;
    std::vector<double> fCoupeDevice;
};
