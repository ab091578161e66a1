/*
 * Keeps the pen, brush and write mode a caller asks for apart from what the current drawing
 * surface was last given, and sends the differences just before drawing. SelectPen, SelectBrush
 * and SetWrMode merely record; ResetPen compares and forwards, and the line, arc, text and fill
 * primitives run it first. Attaching a surface through SetCurrentCGContext voids the applied
 * state, so the next primitive sends it afresh. With no current surface the primitives still
 * update the state but draw nothing. The code also hands out reduced copies of the view image,
 * switches drawing to a reticule overlay and back, and owns three polygon buffers shared by all
 * instances.
 */
#include "views/TDessinDevice.h"

#include <algorithm>
#include <cmath>

#include <QImage>
#include <QRect>
#include <QRegion>

#include "foundation/KivLog.h"
#include "foundation/TMemo.h"
#include "values/PersParam.h"
#include "values/PreferenceApp.h"
#include "values/PreferenceDoc.h"
#include "views/Couleur.h"
#include "views/SurfaceDessin.h"
#include "views/TDessinPrinter.h"

// Indexed by line type. ITDessinDevice copies these masks to the head of each instance's table, so
// an index here is also a valid argument to GetPatternLine.
const uint32_t gSysLineType[kNbTypesLigne] = {
    0xFFFFFFFF, 0x00FF00FF, 0x0F0F0F0F, 0x8C7F8C7F, 0xCCCFCCCF, 0x0000FFFF, 0xFFFFFFCC, 0xFFFFFCCC, 0xFFFFCCCC,
    0xFFF9FFCC, 0xFFCFFCCC, 0xFF3FCCCC, 0xFFFFFCFC, 0xFFFCFCFC, 0xF0000000, 0x0FFFFFFF, 0x00000000,
};

namespace {

// Dash lists for line types 1 to 15, in the order kTirets names them. Each holds an even number of
// lengths, from 2 to 10.
const float glengthstiret[] = {10, 10};
const float glengthstiretcourt[] = {5, 5};
const float glengthsmixte[] = {25, 5, 3, 5};
const float glengthsdoublemixte[] = {25, 5, 3, 5, 3, 5};
const float glengthstiretlong[] = {50, 50};
const float glengthsmixte1L1C[] = {75, 5, 3, 5};
const float glengthsmixte1L2C[] = {75, 5, 3, 5, 3, 5};
const float glengthsmixte1L3C[] = {75, 5, 3, 5, 3, 5, 3, 5};
const float glengthsmixte2L1C[] = {75, 5, 75, 5, 3, 5};
const float glengthsmixte2L2C[] = {75, 5, 75, 5, 3, 5, 3, 5};
const float glengthsmixte2L3C[] = {75, 5, 75, 5, 3, 5, 3, 5, 3, 5};
const float glengthsmixte1L1M[] = {75, 5, 25, 5};
const float glengthsmixte1L2M[] = {75, 5, 25, 5, 25, 5};
const float glengthspointille1[] = {5, 75};
const float glengthspointille2[] = {75, 5};

// Points into the static arrays above; nothing is owned or freed.
struct Tirets {
    const float* longueurs;
    int n;
};
// Takes the count from the array itself, so a list can grow without a second edit: glengthsmixte
// gives 4. It works on true arrays, not on pointers.
#define KIV_TIRETS(t) {t, static_cast<int>(sizeof(t) / sizeof(t[0]))}
// The position is the line type, so the order must not change. Type 0 has no list, and the size 16
// must agree with the bound tested in LongueursTirets.
const Tirets kTirets[16] = {
    {nullptr, 0},
    KIV_TIRETS(glengthstiret),
    KIV_TIRETS(glengthstiretcourt),
    KIV_TIRETS(glengthsmixte),
    KIV_TIRETS(glengthsdoublemixte),
    KIV_TIRETS(glengthstiretlong),
    KIV_TIRETS(glengthsmixte1L1C),
    KIV_TIRETS(glengthsmixte1L2C),
    KIV_TIRETS(glengthsmixte1L3C),
    KIV_TIRETS(glengthsmixte2L1C),
    KIV_TIRETS(glengthsmixte2L2C),
    KIV_TIRETS(glengthsmixte2L3C),
    KIV_TIRETS(glengthsmixte1L1M),
    KIV_TIRETS(glengthsmixte1L2M),
    KIV_TIRETS(glengthspointille1),
    KIV_TIRETS(glengthspointille2),
};
#undef KIV_TIRETS

// 72 points per inch over 25.4 mm per inch; a 0.5 mm pen becomes about 1.417 points.
constexpr double kPointsParMillimetre = 2.834645669291339;
constexpr int32_t kMaxMasques = 0x7FFF;

}  // namespace

// Allocated and released together. For n points the first two are sized at 16 bytes a point, an x,
// y pair of doubles, and the third at 32.
TMemo* gBuffer0ForArea = nullptr;
TMemo* gBuffer1ForArea = nullptr;
TMemo* gBuffer2ForArea = nullptr;

// The result is static storage, not to be freed. Null with a count of 0 comes back for type 0 and
// for types from 16 up, which include patterns added by AddPatternLine.
const float* LongueursTirets(uint32_t type, int* n) {
    if (type >= 16) {
        *n = 0;
        return nullptr;
    }
    *n = kTirets[type].n;
    return kTirets[type].longueurs;
}

TDessinDevice::TDessinDevice() : fCouleur(ColorFromClut(0)) {}

TDessinDevice::~TDessinDevice() = default;

// Restarting from the system masks drops patterns added earlier, so indexes returned by
// AddPatternLine do not survive a new call.
int16_t TDessinDevice::ITDessinDevice(ProprietaireDessin* vue, unsigned char plumeParPreferences, unsigned char) {
    fProprietaire = vue;
    fPlumeParPreferences = plumeParPreferences;
    fTablePattern.assign(gSysLineType, gSysLineType + kNbTypesLigne);
    fEchelleX = fEchelleY = 1.0;
    return 0;
}

bool TDessinDevice::UseOpenGL() {
    return false;
}

// Folds three cases, no owner, no image and an empty image, into null, so callers need a single
// test.
const QImage* TDessinDevice::GetImage() const {
    const QImage* image = fProprietaire != nullptr ? fProprietaire->ImageVue() : nullptr;
    return image != nullptr && !image->isNull() ? image : nullptr;
}

// Returns an independent image whose longer side is at most taille, never enlarged. With taille
// 200, an 800 x 600 source gives k = 0.25 and a 200 x 150 result. A null image means there was
// nothing to copy.
QImage TDessinDevice::PreviewPict(int16_t taille, unsigned char basseQualite) const {
    const QImage* image = GetImage();
    if (image == nullptr || taille <= 0)
        return {};
    // The pass rectangle in the image's pixels, within the image.
    const double ratio = image->devicePixelRatio();
    QRect source = image->rect();
    const DevRectReel& r = fRectPasse;
    // An empty pass rectangle leaves the whole image as the source.
    if (r.right > r.left && r.bottom > r.top) {
        // QRect's second corner is inclusive, hence the -1. With ratio 2, left 10 and right 20
        // become pixels 20 to 39, which is 20 pixels wide.
        const QRect passe(QPoint(int(std::lround(r.left * ratio)), int(std::lround(r.top * ratio))),
                          QPoint(int(std::lround(r.right * ratio)) - 1, int(std::lround(r.bottom * ratio)) - 1));
        source = source.intersected(passe);
    }
    if (source.isEmpty())
        return {};
    QImage copie = image->copy(source).convertToFormat(QImage::Format_RGB32);
    // The copy inherits the view's pixel ratio; at 1 its logical size equals its pixel size for
    // whoever draws it.
    copie.setDevicePixelRatio(1.0);
    const int cote = std::max(copie.width(), copie.height());
    if (cote > taille) {
        const double k = double(taille) / cote;
        // A very thin image keeps at least one pixel: 1000 x 2 reduced to 100 would otherwise
        // round its height of 0.2 to 0.
        const int l = std::max(1, int(std::lround(copie.width() * k)));
        const int h = std::max(1, int(std::lround(copie.height() * k)));
        copie = copie.scaled(std::min<int>(l, taille), std::min<int>(h, taille), Qt::IgnoreAspectRatio,
                             basseQualite ? Qt::FastTransformation : Qt::SmoothTransformation);
    }
    return copie;
}

int16_t TDessinDevice::GetDrawPort(SurfaceDessin* port, unsigned char) {
    if (port == nullptr) {
        KivPrintf("\t\xE2\x80\xA2 hwnd==NULL Surement Cas Imprimante!");
        return 0;
    }
    // The first port stays until ReleaseDrawPort; a second one offered meanwhile is ignored, still
    // with result 0.
    if (fPort == nullptr)
        fPort = port;
    return 0;
}

int16_t TDessinDevice::ReleaseDrawPort(SurfaceDessin*, unsigned char) {
    fPort = nullptr;
    return 0;
}

// Sets the applied values to markers so that the next ResetPen finds type, thickness and colour
// different. The requested pattern is cleared too, so a brush must be selected again afterwards.
void TDessinDevice::MarquerPlumeNonAppliquee() {
    fTypeLigneApplique = kNonApplique;
    fEpaisseurAppliquee = static_cast<int32_t>(kNonApplique);
    fCouleurAppliquee = kCouleurNonAppliquee;
    fPattern = fPatternApplique = 0;
}

// A newly attached surface has not received this object's pen, so the applied state cannot be
// carried over from the previous one.
void TDessinDevice::SetCurrentCGContext(SurfaceDessin* contexte) {
    fContexteCourant = contexte;
    MarquerPlumeNonAppliquee();
}

// The first non-null answer is cached; the owner is not asked again after that.
PreferenceDoc* TDessinDevice::GetPreference() {
    if (fPreference == nullptr && fProprietaire != nullptr)
        fPreference = fProprietaire->GetPreference();
    return fPreference;
}

uint32_t TDessinDevice::GetCouleurFond() const {
    return fCouleurFond != nullptr ? *fCouleurFond : ColorFromClut(15);
}

// Records the pen without touching the surface. It also clears the pattern, so SelectBrush has to
// come after SelectPen, and the two share one colour.
void TDessinDevice::SelectPen(int32_t typeLigne, int32_t epaisseur, uint32_t couleur) {
    fTypeLigne = static_cast<uint32_t>(typeLigne);
    fEpaisseur = epaisseur;
    if (fWrMode == 2)
        couleur = GetCouleurFond();
    fCouleur = couleur;
    fPattern = 0;
    if (!fPlumeParPreferences)
        return;
    PreferenceDoc* pref = GetPreference();
    if (pref == nullptr || pref->fPrintingParam == nullptr)
        return;
    PrintingParam* impression = pref->fPrintingParam;
    // The plane and selection colours keep their value even when preferences assign a colour to
    // each thickness.
    bool couleurReservee =
        gPref != nullptr && (couleur == gPref->fCouleurPlan.Get() || couleur == gPref->fCouleurSelection.Get());
    if (!couleurReservee && impression->fScol) {
        // Indexed by the requested thickness, before fSepa can reset it to 0: lines may share one
        // width yet keep distinct colours. Out-of-range thicknesses use the nearest table entry.
        int32_t i = std::clamp(epaisseur, int32_t{0}, int32_t{PrintingParam::kNbEpaisseurs - 1});
        fCouleur = impression->fCouleurs[i].Get();
    }
    if (!impression->fSepa)
        fEpaisseur = 0;
}

void TDessinDevice::SelectBrush(uint32_t pattern, uint32_t couleur) {
    fPattern = pattern;
    fCouleur = couleur;
}

// Returns the former mode so that a caller can restore it. Mode 2 makes SelectPen and ResetPen
// substitute the background colour.
int16_t TDessinDevice::SetWrMode(int16_t mode) {
    int16_t ancien = fWrMode;
    fWrMode = mode;
    return ancien;
}

// Values are marked as applied even when there is no surface, which is why attaching one must go
// through SetCurrentCGContext.
void TDessinDevice::ResetPen() {
    SurfaceDessin* c = fContexteCourant;
    if (fTypeLigne != fTypeLigneApplique) {
        fTypeLigneApplique = fTypeLigne;
        // The invisible type leaves the context's dash alone: nothing is
        // added to a path under it.
        if (c != nullptr && fTypeLigne != kTypeLigneInvisible) {
            int n = 0;
            const float* longueurs = LongueursTirets(fTypeLigne, &n);
            c->SetTirets(longueurs, n);
        }
    }
    if (fEpaisseur != fEpaisseurAppliquee) {
        fEpaisseurAppliquee = fEpaisseur;
        if (c != nullptr) {
            // Thickness counts from 0, so 0 gives a width of 1. A printer instead takes the width
            // in millimetres from the preferences, converted to points, or without them a quarter
            // point per step: thickness 3 gives 1.0.
            double largeur = fEpaisseur + 1.0;
            if (EstImprimante()) {
                PreferenceDoc* pref = GetPreference();
                if (pref != nullptr && pref->fPrintingParam != nullptr) {
                    int32_t i = std::clamp(fEpaisseur, int32_t{0}, int32_t{PrintingParam::kNbEpaisseurs - 1});
                    largeur = pref->fPrintingParam->fLargeurs[i].Get() * kPointsParMillimetre;
                } else {
                    largeur = (fEpaisseur + 1.0) * 0.25;
                }
            }
            c->SetEpaisseur(largeur);
        }
    }
    // Repeated here because the mode may have changed since SelectPen, and because a preference
    // colour may have replaced the background there.
    if (fWrMode == 2)
        fCouleur = GetCouleurFond();
    // The comparison is made in 64 bits, with the full colour value; the surface receives the low
    // 24 bits.
    if (static_cast<int64_t>(fCouleur) != fCouleurAppliquee) {
        fCouleurAppliquee = fCouleur;
        if (c != nullptr)
            c->SetCouleur(fCouleur & 0xFFFFFF);
    }
    // Sent on each call, without comparing it with the applied pattern.
    if (c != nullptr)
        c->SetMotif(fPattern);
    fPatternApplique = fPattern;
}

uint32_t TDessinDevice::GetPatternLine(uint32_t type) const {
    return type < fTablePattern.size() ? fTablePattern[type] : 0;
}

// A mask already present returns its existing index, so 0x0F0F0F0F gives 2 in a fresh table. A
// full table gives -2.
int32_t TDessinDevice::AddPatternLine(uint32_t mask) {
    for (std::size_t i = 0; i < fTablePattern.size(); ++i)
        if (fTablePattern[i] == mask)
            return static_cast<int32_t>(i);
    if (fTablePattern.size() >= static_cast<std::size_t>(kMaxMasques))
        return -2;
    fTablePattern.push_back(mask);
    return static_cast<int32_t>(fTablePattern.size() - 1);
}

void TDessinDevice::StartPath() {
    if (fContexteCourant != nullptr)
        fContexteCourant->DebutChemin();
}

void TDessinDevice::EndPath() {
    if (fContexteCourant != nullptr)
        fContexteCourant->Tracer();
}

void TDessinDevice::MoveToRc(double x, double y) {
    fPointCourant = DevPointReel{x, y};
}

// The current point advances even when the line is invisible or there is no surface, so a chain of
// calls stays connected.
void TDessinDevice::LineToRc(double x, double y) {
    DevPointReel p0 = fPointCourant;
    DevPointReel p1{x, y};
    DrawStyledLine(&p0, &p1);
    fPointCourant = p1;
}

void TDessinDevice::DrawStyledLine(const DevPointReel* p0, const DevPointReel* p1) {
    ResetPen();
    if (fContexteCourant == nullptr || LigneInvisible())
        return;
    fContexteCourant->Ligne(p0->x, p0->y, p1->x, p1->y);
}

// n points give n - 1 segments; with 0 or 1 point the path is opened and closed empty.
void TDessinDevice::DrawPLineRc(const DevPointReel* points, uint16_t count) {
    ResetPen();
    StartPath();
    for (uint16_t i = 1; i < count; ++i)
        DrawStyledLine(&points[i - 1], &points[i]);
    EndPath();
}

// With sauter set, zero-length segments and repeats of an earlier one are skipped, in either
// direction: after A-B, B-A is not drawn. Equality is exact, and each segment is compared with
// those before it, so the cost grows with the square of count.
void TDessinDevice::DrawSegRc(const DevPointReel* debuts, const DevPointReel* fins, int32_t count,
                              unsigned char sauter) {
    auto egal = [](const DevPointReel& a, const DevPointReel& b) { return a.x == b.x && a.y == b.y; };
    for (int32_t i = 0; i < count; ++i) {
        if (sauter) {
            if (egal(debuts[i], fins[i]))
                continue;
            bool repete = false;
            for (int32_t j = 0; j < i && !repete; ++j)
                repete = (egal(debuts[j], debuts[i]) && egal(fins[j], fins[i])) ||
                         (egal(debuts[j], fins[i]) && egal(fins[j], debuts[i]));
            if (repete)
                continue;
        }
        MoveToRc(debuts[i].x, debuts[i].y);
        LineToRc(fins[i].x, fins[i].y);
    }
}

// A point is a line of zero length. The bounds are strict, so a point on the edge of the drawing
// area is not drawn.
void TDessinDevice::DrawPoint(double x, double y) {
    if (x > fZoneDessin.left && x < fZoneDessin.right && y > fZoneDessin.top && y < fZoneDessin.bottom) {
        MoveToRc(x, y);
        LineToRc(x, y);
    }
}

int16_t TDessinDevice::DrawArcRc(const DevRectReel*, const DevPointReel*, const DevPointReel*, const double*) {
    return fContexteCourant != nullptr ? -1 : 0;
}

void TDessinDevice::DrawTextRc(const LigneTexteDevice& ligne) {
    ResetPen();
    if (fContexteCourant == nullptr || ligne.texte == nullptr || ligne.longueur <= 0)
        return;
    fContexteCourant->Texte(ligne);
}

void TDessinDevice::DrawArcRc(DevPointReel centre, double rayon, double debut, double fin) {
    ResetPen();
    if (fContexteCourant == nullptr || LigneInvisible())
        return;
    fContexteCourant->Arc(centre.x, centre.y, rayon, debut, fin);
}

void TDessinDevice::FillRectRc(const DevRectReel* rect) {
    ResetPen();
    if (fContexteCourant != nullptr)
        fContexteCourant->RemplirRect(rect->left, rect->top, rect->right, rect->bottom);
}

// Takes the background colour directly and leaves the pen state alone, unlike FillRectRc.
void TDessinDevice::EraseRectRc(const DevRectReel* rect) {
    if (fContexteCourant != nullptr)
        fContexteCourant->EffacerRect(rect->left, rect->top, rect->right, rect->bottom, GetCouleurFond() & 0xFFFFFF);
}

void TDessinDevice::FillAreaRc(uint16_t count, const double* xy) {
    ResetPen();
    if (fContexteCourant != nullptr && count > 0)
        fContexteCourant->RemplirPolygone(xy, count);
}

// Unless forced, limits flushes to one per preference interval in seconds: at 0.1, a call 0.04 s
// after the last returns 0 without flushing. Result 1 means no surface was attached.
int16_t TDessinDevice::FlushPixMap(unsigned char force) {
    const auto maintenant = kiv::platform::CoarseSteadyClock::now();
    if (!force) {
        const std::chrono::duration<double> intervalle(gPref != nullptr ? gPref->fFlus.Get() : 0.0);
        if (maintenant - fDebutFlush < intervalle)
            return 0;
    }
    // Set before the surface test, so a call that finds none also restarts the interval.
    fDebutFlush = maintenant;
    if (fContexteCourant == nullptr)
        return 1;
    fContexteCourant->Flush();
    return 0;
}

void TDessinDevice::ResetFlushPixMapTime() {
    fDebutFlush = kiv::platform::CoarseSteadyClock::now();
}

// Redirects drawing to the overlay, opened on first use and emptied each time. Null detaches it
// and leaves no current surface. If opening fails, the current surface stays as it was.
void TDessinDevice::SetReticuleContext(SurfaceDessin* overlay) {
    if (overlay == nullptr) {
        fContexteReticule = nullptr;
        SetCurrentCGContext(nullptr);
        return;
    }
    if (fContexteReticule != overlay) {
        if (!overlay->Ouvrir())
            return;
        fContexteReticule = overlay;
    }
    overlay->Vider();
    SetCurrentCGContext(overlay);
}

// Ends overlay drawing and returns to the pass surface. The argument is not used; the overlay
// closed is the one remembered.
void TDessinDevice::UnsetReticuleContext(SurfaceDessin*) {
    if (fContexteReticule != nullptr) {
        fContexteReticule->Vider();
        fContexteReticule->Fermer();
        fContexteReticule = nullptr;
    }
    SetCurrentCGContext(fContextePasse);
}

void TDessinDevice::FlushReticuleContext() {
    if (fContexteReticule != nullptr)
        fContexteReticule->Flush();
}

int16_t TDessinDevice::InitDessinSystem() {
    InitPaletteTables();
    // The screen draws through Qt; PostScript is written only by the jobs
    // that ask for it.
    TDessinPrinter::ResetPostScriptOptions(nullptr);
    PS_USE_POSTSCRIPT = 0;
    // Room for 2000 points to start with: 32000 bytes for each of the first two buffers and 64000
    // for the third.
    return AllouerBuffersFillArea(2000);
}

void TDessinDevice::ReleaseDessinSystem() {
    LibererBuffersFillArea();
}

// Makes room for n points: 0, or 512 when refused or failed. Existing buffers are kept if large
// enough; otherwise they are freed first, so earlier contents and pointers into them are lost.
int16_t TDessinDevice::AllouerBuffersFillArea(int32_t n) {
    // The largest factor below is 32, so this bound keeps the byte counts within int32_t.
    if (n < 0 || n > INT32_MAX / 32)
        return 512;
    int32_t taille = 0;
    if (gBuffer0ForArea != nullptr && gBuffer0ForArea->GetSize(&taille) == 0 && n * 16 < taille &&
        gBuffer2ForArea != nullptr)
        return 0;
    LibererBuffersFillArea();
    TMemo** buffers[3] = {&gBuffer0ForArea, &gBuffer1ForArea, &gBuffer2ForArea};
    for (int i = 0; i < 3; ++i) {
        TMemo* m = new TMemo();
        if (m == nullptr)
            continue;
        *buffers[i] = m;
        if (m->Init(n * (i == 2 ? 32 : 16)) != 0) {
            // A partial failure frees the buffers already made, so callers find all three or none.
            LibererBuffersFillArea();
            return 512;
        }
    }
    return 0;
}

// Clearing the pointers makes a second call harmless and lets the next allocation start afresh.
void TDessinDevice::LibererBuffersFillArea() {
    for (TMemo** b : {&gBuffer0ForArea, &gBuffer1ForArea, &gBuffer2ForArea}) {
        delete *b;
        *b = nullptr;
    }
}

// Counts 16-byte pairs in the third buffer, which is sized at 32 bytes a point: an allocation for
// 2000 points gives 4000. Without buffers the answer is 0.
int32_t TDessinDevice::GetNBPointsMaxContour() {
    int32_t taille = 0;
    if (gBuffer2ForArea == nullptr || gBuffer2ForArea->GetSize(&taille) != 0)
        return 0;
    return taille / 16;
}

void TDessinDevice::DebutClipRc(const double* xy, int n) {
    if (fContexteCourant != nullptr)
        fContexteCourant->DebutClip(xy, n);
}

void TDessinDevice::FinClipRc() {
    if (fContexteCourant != nullptr)
        fContexteCourant->FinClip();
}

// Copies from the view's own image onto the current surface; false when either is absent,
// otherwise the surface's own result.
bool TDessinDevice::CopieImageVue(const QRect& rect, const QPoint& decalage, const QRegion& masque) {
    const QImage* image = GetImage();
    if (image == nullptr || fContexteCourant == nullptr)
        return false;
    ResetPen();
    return fContexteCourant->CopierPixels(*image, rect, decalage, masque, GetCouleurFond());
}

void TDessinDevice::DrawImageRc(const QImage& image, const double* coins, bool multiplier) {
    ResetPen();
    if (fContexteCourant != nullptr)
        fContexteCourant->Image(image, coins, multiplier);
}
