/*
 * Draws lines, rectangles, markers and filled polygons given in user coordinates by converting
 * them to device units and handing them to the device layer. The conversion rests on shared state:
 * the drawing area, the origin shown at its centre, the scale fNum/fDen and the clip rectangle, so
 * the area and scale must be set before anything is drawn. BeginDrawing opens the surface and
 * picks screen or OpenGL output, and EndDrawing closes it and widens the clip to the whole window
 * again. Points outside the device bound do not convert, so long lines and large polygons are
 * first cut to the clip rectangle.
 */
#include "views/TDessin2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/TMemo.h"
#include "geometry/TAngle.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "values/Unite.h"
#include "views/Couleur.h"
#include "views/SurfaceDessin.h"

namespace {

// Largest user coordinate on either axis: SetScale refuses an origin beyond it, and
// DeviceToUserCoord clamps its results to it.
constexpr double kLimiteUser = 1e20;

bool DansLimite(double v, double limite) {
    return v >= -limite && v <= limite;  // false for NaN
}

double Borner(double v) {
    return std::clamp(v, -kLimiteUser, kLimiteUser);
}

// Cohen-Sutherland moves an end onto a side at a time; rounding near a
// corner could otherwise keep moving the ends from side to side.
constexpr int kMaxDeplacements = 16;

// Margin, in device units, by which a polygon cut to the window overlaps it.
constexpr double kMargePolygone = 4.0;

}  // namespace

TDessin2D::TDessin2D() = default;

TDessin2D::~TDessin2D() = default;

// The preferred display mode is applied whatever code the device layer answers, and that code is
// passed on unchanged.
int16_t TDessin2D::ITDessinDevice(ProprietaireDessin* vue, unsigned char plumeParPreferences,
                                  unsigned char modeParPreferences) {
    const int16_t code = TDessinDevice::ITDessinDevice(vue, plumeParPreferences, modeParPreferences);
    if (modeParPreferences != 0)
        ModeDesPreferences();
    return code;
}

// Without preferences the current mode stays as it is. A preferred mode of 1 or 2 is kept only off
// the printer and with OpenGL available; otherwise the mode becomes 0 and fEchecGL records that
// the wish was not met.
void TDessin2D::ModeDesPreferences() {
    PreferenceDoc* prefs = GetPreference();
    if (prefs == nullptr || prefs->fGreenParam == nullptr)
        return;
    const int32_t mode = prefs->fGreenParam->fModeAffichage;
    if (mode != 1 && mode != 2) {
        fModeAffichage = 0;
        return;
    }
    if (!EstImprimante() && HasOpenGL()) {
        fModeAffichage = static_cast<uint32_t>(mode);
        return;
    }
    fModeAffichage = 0;
    fEchecGL = 1;
}

bool TDessin2D::UseOpenGL() {
    if (EstImprimante())
        return false;
    return fModeAffichage == 1 || fModeAffichage == 2;
}

// The choice follows fModeAffichage at the moment of the call, so a fall back to mode 0 in
// SetupOpenGL also switches the visitor.
ProcDessin* TDessin2D::GetProcDessin() {
    switch (fModeAffichage) {
    case 0:
        return fProcDessin;
    case 1:
        return fProcDessinGLS;
    case 2:
        return fProcDessinGL;
    default:
        return nullptr;
    }
}

void TDessin2D::SetProcDessins(ProcDessin* ecran, ProcDessin* lignesGL, ProcDessin* ombreGL) {
    fProcDessin = ecran;
    fProcDessinGLS = lignesGL;
    fProcDessinGL = ombreGL;
}

// The area must be stored first, since DeviceToUserCoord reads it. Device y grows downwards, so
// the bottom left corner (0, hauteur) gives the user minimum. With an 800 x 600 area, origin (0,
// 0) and one device unit per user unit, the window becomes -400..400 by -300..300; a resize
// therefore keeps the centre and the scale.
void TDessin2D::SetDrawArea(double largeur, double hauteur) {
    fZoneDessin = DevRectReel{0.0, 0.0, largeur, hauteur};
    double x0, y0, x1, y1;
    DeviceToUserCoord(0.0, hauteur, &x0, &y0);
    DeviceToUserCoord(largeur, 0.0, &x1, &y1);
    fVisible.xMin = x0;
    fVisible.yMin = y0;
    fVisible.xMax = x1;
    fVisible.yMax = y1;
    fClip = fVisible;
}

// The surface is made on first use and kept, but prepared for the current size at each call. On
// failure it is dropped and the mode returns to 0; the non-zero answer makes BeginDrawing erase
// and draw on screen.
int16_t TDessin2D::SetupOpenGL() {
    if (fSurfaceGL == nullptr)
        fSurfaceGL = kiv::views::CreerSurfaceGL();
    int32_t largeur = 0, hauteur = 0;
    GetGLWidthHeight(&largeur, &hauteur);
    if (fSurfaceGL != nullptr && fSurfaceGL->Preparer(largeur, hauteur))
        return 0;
    // Never a blank view: back to drawing on screen.
    fSurfaceGL.reset();
    if (fModeAffichage == 1 || fModeAffichage == 2) {
        fModeAffichage = 0;
        fEchecGL = 1;
    }
    return -1;
}

void TDessin2D::SwapBuffers() {
    if (fSurfaceGL != nullptr)
        fSurfaceGL->Echanger(fContextePasse, fZoneDessin.right - fZoneDessin.left,
                             fZoneDessin.bottom - fZoneDessin.top);
}

void TDessin2D::CleanupOpenGL() {
    fSurfaceGL.reset();
}

// Fractions of a device unit are cut off: a width of 800.9 gives 800.
void TDessin2D::GetGLWidthHeight(int32_t* largeur, int32_t* hauteur) const {
    *largeur = static_cast<int32_t>(fZoneDessin.right - fZoneDessin.left);
    *hauteur = static_cast<int32_t>(fZoneDessin.bottom - fZoneDessin.top);
}

// Coordinates ----------------------------------------------------------------

int16_t TDessin2D::UserToDeviceCoord(const XPoint2* user, DevPointReel* device, int32_t n) const {
    // The origin lands at the centre of the area and y is turned over. With a scale of 1/100 and
    // GetEchelleX() at 2, a point 1000 units right of the origin falls 1000 * 2 / 100 = 20 device
    // units right of the centre.
    const double q = static_cast<double>(fNum) / fDen;
    const double ax = GetEchelleX() * q, ay = GetEchelleY() * q;
    const double cx = (fZoneDessin.right - fZoneDessin.left) / 2.0;
    const double cy = (fZoneDessin.bottom - fZoneDessin.top) / 2.0;
    for (int32_t i = 0; i < n; ++i) {
        double X = (user[i].x - fOrigine.x) * ax + cx;
        double Y = cy - (user[i].y - fOrigine.y) * ay;
        // The conversion stops at the first point out of bounds: those before it are already
        // written to device, the rest are not.
        if (!DansLimite(X, kLimiteDevice) || !DansLimite(Y, kLimiteDevice))
            return 1;
        device[i] = DevPointReel{X, Y};
    }
    return 0;
}

// X and Y are written only on success, and after x and y were taken by value, which is what lets
// ConvertirEnPlace use the same storage for both.
int16_t TDessin2D::UserToDeviceCoord(double x, double y, double* X, double* Y) const {
    XPoint2 p(x, y);
    DevPointReel d;
    if (UserToDeviceCoord(&p, &d, 1) != 0)
        return 1;
    *X = d.x;
    *Y = d.y;
    return 0;
}

void TDessin2D::DeviceToUserCoord(const DevPointReel* device, XPoint2* user, int32_t n) const {
    for (int32_t i = 0; i < n; ++i)
        DeviceToUserCoord(device[i].x, device[i].y, &user[i].x, &user[i].y);
}

void TDessin2D::DeviceToUserCoord(double X, double Y, double* x, double* y) const {
    const double q = static_cast<double>(fNum) / fDen;
    const double cx = (fZoneDessin.right - fZoneDessin.left) / 2.0;
    const double cy = (fZoneDessin.bottom - fZoneDessin.top) / 2.0;
    *x = Borner((X - cx) / (GetEchelleX() * q) + fOrigine.x);
    *y = Borner((cy - Y) / (GetEchelleY() * q) + fOrigine.y);
}

// Scale and window -------------------------------------------------------------

int16_t TDessin2D::SetScale(const XPoint2* origine, int32_t num, int32_t den, unsigned char garder) {
    // Every refusal comes before the first member is written, so a refused scale leaves the
    // window, the clip and the kept scale as they were.
    if (origine == nullptr || !DansLimite(origine->x, kLimiteUser) || !DansLimite(origine->y, kLimiteUser) ||
        num < 1 || den < 1)
        return 1;
    const double W = fZoneDessin.right - fZoneDessin.left;
    const double H = fZoneDessin.bottom - fZoneDessin.top;
    const double q = static_cast<double>(den) / num;
    Rect2 r;
    r.xMin = origine->x + (fZoneDessin.left - W / 2.0) * q / GetEchelleX();
    r.xMax = origine->x + (fZoneDessin.right - W / 2.0) * q / GetEchelleX();
    r.yMin = origine->y - (fZoneDessin.bottom - H / 2.0) * q / GetEchelleY();
    r.yMax = origine->y - (fZoneDessin.top - H / 2.0) * q / GetEchelleY();
    bool horsX = r.xMin < -kLimiteUser || r.xMax > kLimiteUser;
    bool horsY = r.yMin < -kLimiteUser || r.yMax > kLimiteUser;
    // A window that passes the user limit on one axis alone is still accepted.
    if (horsX && horsY)
        return 1;
    // An area without width or height answers 0 before anything is stored, so the origin and scale
    // keep their former values.
    if (W == 0.0 || H == 0.0)
        return 0;
    // Limits zooming in: a user unit must stay under 1000 device units, so an 800 wide area must
    // show more than 0.8 user units. The comparisons are negated so that a NaN is refused too.
    if (!(1000.0 * std::fabs(r.xMax - r.xMin) > std::fabs(W)) || !(1000.0 * std::fabs(r.yMax - r.yMin) > std::fabs(H)))
        return 1;
    fVisible = r;
    // The scale being replaced has to be saved before fOrigine, fNum and fDen are overwritten;
    // SetOldScale goes back to it.
    if (garder) {
        fOldOrigine = fOrigine;
        fOldNum = fNum;
        fOldDen = fDen;
    }
    fOrigine = *origine;
    fNum = num;
    fDen = den;
    fClip = fVisible;
    return 0;
}

int16_t TDessin2D::SetScale(const XPoint2* origine, unsigned char garder) {
    return SetScale(origine, fNum, fDen, garder);
}

int16_t TDessin2D::SetScale(const XPoint2* origine, double rapport, unsigned char garder) {
    int32_t num = 0, den = 0;
    // Written as a negated test so that NaN is refused along with zero and negative ratios.
    if (!(rapport > 0.0) || convertirReelQuotientLong(rapport, &num, &den) != 0)
        return 1;
    return SetScale(origine, num, den, garder);
}

// Zooms to a rectangle given by two opposite corners in either order. The axis that fills more of
// the present window decides the scale, so the whole rectangle fits. In a 400 x 300 window, a 100
// x 150 rectangle takes 0.25 of the width and 0.5 of the height, so the height decides.
int16_t TDessin2D::SetScale(const XPoint2* coin1, const XPoint2* coin2, unsigned char garder) {
    double dx = coin2->x - coin1->x, dy = coin2->y - coin1->y;
    if (dx == 0.0 && dy == 0.0)
        return 1;
    XPoint2 centre((coin1->x + coin2->x) / 2.0, (coin1->y + coin2->y) / 2.0);
    double largeurVisible = fVisible.xMax - fVisible.xMin;
    double hauteurVisible = fVisible.yMax - fVisible.yMin;
    double rapport;
    if (std::fabs(dy) / hauteurVisible > std::fabs(dx) / largeurVisible) {
        if (dy == 0.0)
            return 1;
        rapport = (fZoneDessin.bottom - fZoneDessin.top) / (std::fabs(dy) * GetEchelleY());
    } else {
        if (dx == 0.0)
            return 1;
        rapport = (fZoneDessin.right - fZoneDessin.left) / (std::fabs(dx) * GetEchelleX());
    }
    return SetScale(&centre, rapport, garder);
}

// Exchanges the current and the kept scale, so a second call comes back. The current values are
// copied first because SetScale overwrites them, and garder is 0 because the exchange is completed
// here.
int16_t TDessin2D::SetOldScale() {
    XPoint2 origine = fOrigine;
    int32_t num = fNum, den = fDen;
    XPoint2 ancienne = fOldOrigine;
    int16_t r = SetScale(&ancienne, fOldNum, fOldDen, 0);
    fOldOrigine = origine;
    fOldNum = num;
    fOldDen = den;
    return r;
}

void TDessin2D::GetEchelle(XPoint2* origine, int32_t* num, int32_t* den) const {
    *origine = fOrigine;
    *num = fNum;
    *den = fDen;
}

void TDessin2D::ZoomRect(const Rect2* depuis, const Rect2* vers, unsigned char accelere) {
    SetWrMode(0);
    SelectPen(0, 0, ColorFromClut(0));
    Rect2 cadres[17];
    // The 17 frames are each drawn twice, the second time six turns after the first: turn 6
    // repeats frame 0 and turn 22 repeats frame 16, hence 23 turns.
    for (int i = 0; i <= 22; ++i) {
        if (i <= 16) {
            // h runs from 0 to 136, the sum of 1 to 16. Accelerated it goes 0, 1, 3, 6, with steps
            // that grow; otherwise 0, 16, 31, 45, with steps that shrink. Both reach 136 at i =
            // 16, so the last frame is exactly vers.
            int h = accelere ? i * (i + 1) / 2 : i * (33 - i) / 2;
            Rect2& r = cadres[i];
            r.xMin = depuis->xMin + (vers->xMin - depuis->xMin) * h / 136.0;
            r.yMin = depuis->yMin + (vers->yMin - depuis->yMin) * h / 136.0;
            r.xMax = depuis->xMax + (vers->xMax - depuis->xMax) * h / 136.0;
            r.yMax = depuis->yMax + (vers->yMax - depuis->yMax) * h / 136.0;
            StartPath();
            DrawRect(&r);
            EndPath();
        }
        if (i > 5) {
            StartPath();
            DrawRect(&cadres[i - 6]);
            EndPath();
        }
    }
}

// Drawing pass -------------------------------------------------------------------

void TDessin2D::BeginDrawing(unsigned char effacer) {
    if (GetProprietaire() != nullptr)
        GetProprietaire()->Focus();
    SurfaceDessin* port = GetGrafPort();
    // If the surface does not open, the pass goes on with a null context; drawing code must test
    // it, as MoveTo2 and LineTo2 do.
    fContextePasse = port != nullptr && port->Ouvrir() ? port : nullptr;
    SetCurrentCGContext(fContextePasse);
    // A view that cannot draw with OpenGL draws this pass on screen, erased
    // first.
    if (UseOpenGL() && SetupOpenGL() != 0)
        effacer = 1;
    fEnCours = 1;
    fPhaseTiret = 0;

    // This choice comes after the OpenGL setup, which may have forced effacer to 1. An erasing
    // pass covers only the clip rectangle, any other the whole window.
    const Rect2& r = effacer == 1 ? fClip : fVisible;
    DevRectReel passe;
    if (UserToDeviceCoord(r.xMin, r.yMax, &passe.left, &passe.top) == 0 &&
        UserToDeviceCoord(r.xMax, r.yMin, &passe.right, &passe.bottom) == 0) {
        fRectPasse = passe;
        if (effacer == 1)
            EraseRectRc(&fRectPasse);
    } else {
        // When a corner does not convert, the pass rectangle is left empty and nothing is erased.
        fRectPasse = DevRectReel{};
    }

    // Each pass starts from the same pen. The fields are set directly, so the pen is then marked
    // as not applied.
    fTypeLigne = 0;
    fEpaisseur = 0;
    fCouleur = ColorFromClut(0);
    MarquerPlumeNonAppliquee();
    SetWrMode(1);
    ResetFlushPixMapTime();
}

void TDessin2D::EndDrawing(BaseDD*) {
    fEnCours = 0;
    if (!UseOpenGL())
        FlushPixMap(1);
    // A clip narrower than the window lasts for one pass only.
    fClip = fVisible;
    if (fContextePasse != nullptr) {
        // The surface is flushed before it is closed, and both context pointers are cleared so
        // that nothing draws on it between passes.
        fContextePasse->Flush();
        fContextePasse->Fermer();
        fContextePasse = nullptr;
        SetCurrentCGContext(nullptr);
    }
}

// Pen and primitives in user coordinates ------------------------------------------

void TDessin2D::MoveTo2(double x, double y, unsigned char forcer) {
    if (!forcer && x == fPosition.x && y == fPosition.y)
        return;
    // The user position is kept even without a context or when the point does not convert, since
    // the next LineTo2 starts from it.
    fPosition = XPoint2(x, y);
    if (fContexteCourant == nullptr)
        return;
    ResetPen();
    double X, Y;
    if (UserToDeviceCoord(x, y, &X, &Y) == 0) {
        MoveToRc(X, Y);
        fContexteCourant->Deplacer(X, Y);
    }
}

void TDessin2D::LineTo2(double x, double y) {
    const XPoint2 segment[2] = {fPosition, XPoint2(x, y)};
    XPoint2 partie[2];
    // The pen moves to the end of the line whether or not any of it is drawn, so the next segment
    // of a polyline starts in the right place.
    fPosition = segment[1];
    DevPointReel d[2];
    if (ClipSegment(segment, partie) == 1) {
        if (fContexteCourant != nullptr && UserToDeviceCoord(segment, d, 2) == 0)
            fContexteCourant->Deplacer(d[1].x, d[1].y);
        return;
    }
    // When both ends convert, the whole line is drawn and not the clipped piece, so its dashes
    // start at its true start. The piece is used only when an end is beyond the device bound.
    if (UserToDeviceCoord(segment, d, 2) == 0)
        DrawStyledLine(&d[0], &d[1]);
    else
        LigneCoupee(segment[0], partie);
}

void TDessin2D::LigneCoupee(const XPoint2& depart, const XPoint2 partie[2]) {
    DevPointReel d[2];
    if (UserToDeviceCoord(partie, d, 2) != 0)
        return;
    ResetPen();
    int n = 0;
    const float* tirets = LongueursTirets(fTypeLigneApplique, &n);
    double periode = 0.0;
    for (int i = 0; i < n; ++i)
        periode += tirets[i];
    double lx = d[1].x - d[0].x, ly = d[1].y - d[0].y;
    double longueur = std::hypot(lx, ly);
    // A line type without dashes has a period of 0 and needs no shift; a piece of zero length has
    // no direction to shift along.
    if (periode > 0.0 && longueur > 0.0) {
        // Back from the window to a whole number of periods from the start
        // of the line: the dashes fall where they would on the whole line.
        const double q = static_cast<double>(fNum) / fDen;
        double avant = std::hypot((partie[0].x - depart.x) * GetEchelleX() * q,
                                  (partie[0].y - depart.y) * GetEchelleY() * q);
        // With a period of 12 and a window entered 100 units along the line, the remainder is 4:
        // the start moves back to 96, which is 8 whole periods. If the line starts inside the
        // window, the shift is 0.
        double recul = std::fmod(avant, periode);
        d[0].x -= lx / longueur * recul;
        d[0].y -= ly / longueur * recul;
    }
    DrawStyledLine(&d[0], &d[1]);
}

// Setting the position is enough, without a MoveTo2, because LineTo2 takes its start from
// fPosition.
void TDessin2D::DrawSeg(const XPoint2& p1, const XPoint2& p2) {
    fPosition = p1;
    LineTo2(p2.x, p2.y);
}

// A single point draws nothing but still moves the pen position there.
void TDessin2D::DrawPLine(const XPoint2* points, int32_t n) {
    if (n <= 0)
        return;
    fPosition = points[0];
    for (int32_t i = 1; i < n; ++i)
        LineTo2(points[i].x, points[i].y);
}

void TDessin2D::DrawRect(const Rect2* r) {
    MoveTo2(r->xMin, r->yMin, 1);
    LineTo2(r->xMax, r->yMin);
    LineTo2(r->xMax, r->yMax);
    LineTo2(r->xMin, r->yMax);
    LineTo2(r->xMin, r->yMin);
}

int16_t TDessin2D::DrawMarker(const XPoint2* point, int16_t genre, uint32_t couleur) {
    // A point outside the clip is answered by its region bits; 0 means the marker was handled. The
    // shapes are laid out in device units, so a marker keeps its size at any scale.
    int16_t bits = PtPositionRect(point);
    if (bits != 0)
        return bits;
    double X, Y;
    if (UserToDeviceCoord(point->x, point->y, &X, &Y) != 0)
        return 1;
    const uint32_t type = fTypeLigne;
    const int32_t epaisseur = fEpaisseur;
    const uint32_t ancienne = fCouleur;
    // A marker is stroked on its own, in its own pen: what the caller's
    // path held so far is stroked first with the pen it was drawn with.
    EndPath();
    SelectPen(0, 0, couleur);
    ResetPen();
    auto chaine = [this](std::initializer_list<DevPointReel> points) {
        auto it = points.begin();
        MoveToRc(it->x, it->y);
        for (++it; it != points.end(); ++it)
            LineToRc(it->x, it->y);
    };
    auto plus = [&] {
        chaine({{X - 2, Y}, {X + 2, Y}});
        chaine({{X, Y - 2}, {X, Y + 2}});
    };
    auto croix = [&] {
        chaine({{X - 2, Y - 2}, {X + 2, Y + 2}});
        chaine({{X - 2, Y + 2}, {X + 2, Y - 2}});
    };
    switch (genre) {
    case 1:
        plus();
        break;
    case 2:
        croix();
        break;
    case 3:
        plus();
        croix();
        break;
    case 4:
        DrawPoint(X, Y);
        break;
    case 5:
        chaine({{X - 2, Y}, {X, Y + 2}, {X + 2, Y}, {X, Y - 2}, {X - 2, Y}});
        break;
    case 6:
        chaine({{X - 2, Y + 2}, {X + 2, Y + 2}, {X + 2, Y - 2}, {X - 2, Y - 2}, {X - 2, Y + 2}});
        break;
    case 7: {
        const double carre[8] = {X - 1, Y + 1, X + 1, Y + 1, X + 1, Y - 1, X - 1, Y - 1};
        FillAreaRc(4, carre);
        break;
    }
    default:
        break;
    }
    // The marker's path must end before the pen fields are put back, or it would be stroked with
    // the caller's pen.
    EndPath();
    fTypeLigne = type;
    fEpaisseur = epaisseur;
    fCouleur = ancienne;
    return 0;
}

int16_t TDessin2D::FillArea(const XPoint2* points, int32_t n) {
    if (points == nullptr || n < 3)
        return 0;
    Rect2 boite;
    boite.xMin = boite.xMax = points[0].x;
    boite.yMin = boite.yMax = points[0].y;
    for (int32_t i = 1; i < n; ++i) {
        boite.xMin = std::min(boite.xMin, points[i].x);
        boite.xMax = std::max(boite.xMax, points[i].x);
        boite.yMin = std::min(boite.yMin, points[i].y);
        boite.yMax = std::max(boite.yMax, points[i].y);
    }
    // Only the bounding box is compared, so a polygon that passes this test may still lie wholly
    // outside the clip.
    if (boite.xMax < fClip.xMin || boite.yMax < fClip.yMin || boite.xMin > fClip.xMax || boite.yMin > fClip.yMax)
        return 0;
    // FillAreaRc takes its count as 16 bits, so a larger polygon is refused rather than having its
    // count wrap.
    if (n > UINT16_MAX)
        return 1;
    // The buffer only grows: a polygon larger than it makes it larger
    // rather than running past its end.
    if (n > GetNBPointsMaxContour()) {
        if (gBuffer2ForArea == nullptr) {
            if (AllouerBuffersFillArea(std::max(n, int32_t{2000})) != 0)
                return 1;
        } else if (gBuffer2ForArea->Resize(n * 32) != 0) {
            return 1;
        }
    }
    double* xy = nullptr;
    if (gBuffer2ForArea->Lock(&xy) != 0 || xy == nullptr)
        return 1;
    for (int32_t i = 0; i < n; ++i) {
        xy[2 * i] = points[i].x;
        xy[2 * i + 1] = points[i].y;
    }
    // A failed conversion leaves xy partly in device units, so the other branch starts again from
    // points.
    if (ConvertirEnPlace(xy, n)) {
        FillAreaRc(static_cast<uint16_t>(n), xy);
    } else {
        // A point beyond the device bound: the polygon is cut to the window
        // (a little larger, so no edge shows) and that part is filled.
        const double q = static_cast<double>(fNum) / fDen;
        const double ax = GetEchelleX() * q, ay = GetEchelleY() * q;
        Rect2 fenetre = fClip;
        // A negative inset enlarges the rectangle. The margin is divided by the scale to get user
        // units: at 0.5 device units per user unit, 4 becomes 8.
        fenetre.InsetRect2(-kMargePolygone / ax, -kMargePolygone / ay);
        fCoupe.assign(points, points + n);
        // One pass cuts the polygon along one side: inside corners are kept and a point is added
        // wherever an edge crosses. Each pass works on the result of the one before, through the
        // swap, and an emptied polygon simply stays empty.
        auto couper = [&](auto dedans, auto intersection) {
            fCoupeTmp.clear();
            for (std::size_t i = 0; i < fCoupe.size(); ++i) {
                const XPoint2& a = fCoupe[i];
                const XPoint2& b = fCoupe[(i + 1) % fCoupe.size()];
                bool ia = dedans(a), ib = dedans(b);
                if (ia)
                    fCoupeTmp.push_back(a);
                if (ia != ib)
                    fCoupeTmp.push_back(intersection(a, b));
            }
            fCoupe.swap(fCoupeTmp);
        };
        // Called only for edges whose ends lie on opposite sides of x, so b.x - a.x is never 0.
        // From (0, 0) to (10, 20), cutting at x = 5 gives (5, 10).
        auto surX = [](const XPoint2& a, const XPoint2& b, double x) {
            return XPoint2(x, a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x));
        };
        auto surY = [](const XPoint2& a, const XPoint2& b, double y) {
            return XPoint2(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y), y);
        };
        couper([&](const XPoint2& p) { return p.x >= fenetre.xMin; },
               [&](const XPoint2& a, const XPoint2& b) { return surX(a, b, fenetre.xMin); });
        couper([&](const XPoint2& p) { return p.x <= fenetre.xMax; },
               [&](const XPoint2& a, const XPoint2& b) { return surX(a, b, fenetre.xMax); });
        couper([&](const XPoint2& p) { return p.y >= fenetre.yMin; },
               [&](const XPoint2& a, const XPoint2& b) { return surY(a, b, fenetre.yMin); });
        couper([&](const XPoint2& p) { return p.y <= fenetre.yMax; },
               [&](const XPoint2& a, const XPoint2& b) { return surY(a, b, fenetre.yMax); });
        if (fCoupe.size() >= 3 && fCoupe.size() <= UINT16_MAX) {
            fCoupeDevice.resize(2 * fCoupe.size());
            bool ok = true;
            for (std::size_t i = 0; i < fCoupe.size() && ok; ++i)
                ok = UserToDeviceCoord(fCoupe[i].x, fCoupe[i].y, &fCoupeDevice[2 * i], &fCoupeDevice[2 * i + 1]) == 0;
            if (ok)
                FillAreaRc(static_cast<uint16_t>(fCoupe.size()), fCoupeDevice.data());
        }
    }
    // The buffer is locked from the Lock call above, so no path between the two may return early.
    gBuffer2ForArea->Unlock();
    return 0;
}

// Converts the caller's array in place: afterwards it no longer holds user coordinates, and after
// a failure it holds a mixture. Unlike FillArea, a polygon with a point out of bounds is not cut
// but left undrawn.
void TDessin2D::DrawFillArea(double* xy, int32_t n) {
    if (n <= 0 || n > UINT16_MAX)
        return;
    if (ConvertirEnPlace(xy, n))
        FillAreaRc(static_cast<uint16_t>(n), xy);
}

bool TDessin2D::ConvertirEnPlace(double* xy, int32_t n) const {
    for (int32_t i = 0; i < n; ++i)
        if (UserToDeviceCoord(xy[2 * i], xy[2 * i + 1], &xy[2 * i], &xy[2 * i + 1]) != 0)
            return false;
    return true;
}

// Clipping and arcs ----------------------------------------------------------------

int16_t TDessin2D::PtPositionRect(const XPoint2* p) const {
    // The bits are 1 left, 2 right, 4 below and 8 above, so a point left of and above the clip
    // gives 9. A point on the border counts as inside.
    int16_t bits = 0;
    if (p->x < fClip.xMin)
        bits |= 1;
    else if (p->x > fClip.xMax)
        bits |= 2;
    if (p->y < fClip.yMin)
        bits |= 4;
    else if (p->y > fClip.yMax)
        bits |= 8;
    return bits;
}

// Answers 0 when the segment is wholly inside, 255 when it was cut and 1 when nothing is visible;
// in that last case resultat is not written.
uint8_t TDessin2D::ClipSegment(const XPoint2 segment[2], XPoint2 resultat[2]) const {
    XPoint2 a = segment[0], b = segment[1];
    int16_t ca = PtPositionRect(&a), cb = PtPositionRect(&b);
    if (ca == 0 && cb == 0) {
        resultat[0] = a;
        resultat[1] = b;
        return 0;
    }
    for (int deplacements = 0; deplacements < kMaxDeplacements; ++deplacements) {
        // Both ends beyond the same side means no part can be visible. It also protects the
        // divisions below: past this test the other end is not beyond the side being cut, so the
        // two ends differ on that axis.
        if ((ca & cb) != 0)
            return 1;
        if (ca == 0 && cb == 0) {
            resultat[0] = a;
            resultat[1] = b;
            return 255;
        }
        // The first end with region bits moves onto its first violated side.
        bool premier = ca != 0;
        XPoint2& p = premier ? a : b;
        const XPoint2& o = premier ? b : a;
        int16_t c = premier ? ca : cb;
        if (c & 1) {
            // y is corrected first, while p.x still holds its old value. With a clip from x = 0,
            // the segment (-5, 0) to (5, 10) gives y = 0 + 5 * 10 / 10 = 5, and the end becomes
            // (0, 5).
            p.y += (fClip.xMin - p.x) * (o.y - p.y) / (o.x - p.x);
            p.x = fClip.xMin;
        } else if (c & 2) {
            p.y += (fClip.xMax - p.x) * (o.y - p.y) / (o.x - p.x);
            p.x = fClip.xMax;
        } else if (c & 4) {
            p.x += (fClip.yMin - p.y) * (o.x - p.x) / (o.y - p.y);
            p.y = fClip.yMin;
        } else {
            p.x += (fClip.yMax - p.y) * (o.x - p.x) / (o.y - p.y);
            p.y = fClip.yMax;
        }
        (premier ? ca : cb) = PtPositionRect(&p);
    }
    // A segment still unsettled after the last allowed move is treated as hidden.
    return 1;
}

int16_t TDessin2D::DefArc(const XPoint2* centre, const XPoint2* p1, const XPoint2* p2, XPoint2* debut, XPoint2* fin,
                          double* angleDebut, double* angleFin, double* rayon) const {
    *rayon = std::hypot(p1->x - centre->x, p1->y - centre->y);
    // Equal points mean a full circle, which starts at angle 0 rather than at p1. Otherwise p2
    // gives only a direction: the end of the arc is placed at the radius of p1.
    if (p1->x == p2->x && p1->y == p2->y) {
        *angleDebut = 0.0;
        *angleFin = TAngle::k2Pi;
        *debut = XPoint2(centre->x + *rayon, centre->y);
    } else {
        TAngle a;
        if (!a.SetAnglePente(p1->y - centre->y, p1->x - centre->x, angleDebut))
            return 1;
        if (!a.SetAnglePente(p2->y - centre->y, p2->x - centre->x, angleFin))
            return 1;
        *debut = *p1;
    }
    *fin = XPoint2(centre->x + *rayon * std::cos(*angleFin), centre->y + *rayon * std::sin(*angleFin));
    // Keeps the sweep from start to end from being negative: a start of 270 degrees with an end of
    // 90 becomes -90, a sweep of 180.
    if (*angleDebut > *angleFin)
        *angleDebut -= TAngle::k2Pi;
    return 0;
}

double TDessin2D::ArcInc(double balayage, double rayon) const {
    // Aims at about one step per 5 device units of arc, plus one. A half circle of radius 50 is
    // 157 units long, which gives 32.4, rounded to 32 steps.
    double d = balayage / (rayon * GetEchelleX() * fNum / fDen * balayage / 5.0 + 1.0);
    double n = std::round(balayage / std::max(0.017453292, d));
    // Steps are held to about one degree at the finest and to 36 for the arc, so a large full
    // circle advances by 10 degrees. An answer of 0 means the arc is too short to divide, for
    // instance under 2.5 device units, and callers must not step by it.
    if (n > 1.0)
        return balayage / std::min(n, 36.0);
    return 0.0;
}
