/*
 * Measures contours and turns the figures into text, then builds on this the room element with its
 * height, label, storage and history. GetSurface supplies square metres, which are converted to
 * the preferred unit, formatted and given a unit word; the volume multiplies the same area by the
 * height. GenererTexte puts these texts into the label template. Volume calls first copy the area
 * preferences into the shared gPref, so that copy must come before the volume fields are read.
 * Write and ReadPropre must keep the same field order, and replaying an automatic room rewrites
 * its outline from the detector's points.
 */
#include "elements/ContourSalle.h"

#include <cstdio>
#include <cstring>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "elements/ServicesContour.h"
#include "foundation/Alerte.h"
#include "foundation/TKivFile.h"
#include "values/ElemParam.h"
#include "values/PreferenceApp.h"
#include "values/Unite.h"

namespace {

// Unit words of the area (280 to 282) and volume (306 to 308) texts.
constexpr int16_t kMessageAire = 280;
constexpr int16_t kMessageVolume = 306;

// Without preferences the unit is 0, square metres, and the format code is 0, which GetTexteValue
// treats as automatic.
int32_t UniteAire() {
    return gPref != nullptr ? gPref->fSystemeUnites : 0;
}

int32_t FormatAire() {
    return gPref != nullptr ? gPref->fOptionSurface : 0;
}

// Volumes follow the area setting: its unit and format are copied into
// the volume fields first.
void AlignerVolume() {
    if (gPref != nullptr) {
        gPref->fOptionVolume = gPref->fSystemeUnites;
        gPref->fOption4 = gPref->fOptionSurface;
    }
}

// Dividing by 0.0254 and 12 turns metres into feet, once per dimension; the two further 3s give
// square yards. For example 12 square metres are about 129.17 square feet or 14.35 square yards.
double EnUniteAire(double m2, int32_t unite) {
    switch (unite) {
    case 0: return m2;
    case 1: return m2 / 0.0254 / 12.0 / 0.0254 / 12.0;
    case 2: return m2 / 0.0254 / 12.0 / 0.0254 / 12.0 / 3.0 / 3.0;
    default: return 0.0;
    }
}

double EnUniteVolume(double m3, int32_t unite) {
    double pieds = m3;
    // One pass per dimension, so the result is in cubic feet: 30 cubic metres give about 1059.4,
    // and 39.2 cubic yards after the three divisions by 3.
    for (int i = 0; i < 3; ++i)
        pieds = pieds / 0.0254 / 12.0;
    switch (unite) {
    case 0: return m3;
    case 1: return pieds;
    case 2: return pieds / 3.0 / 3.0 / 3.0;
    default: return 0.0;
    }
}

void TexteUnite(double valeur, int32_t unite, int32_t format, int16_t message, char* out, size_t capacity) {
    if (capacity == 0)
        return;
    out[0] = '\0';
    // An unknown unit leaves the text empty, which also keeps message + unite within the three
    // words of its group: 280 with unit 1 reads message 281.
    if (unite < 0 || unite > 2)
        return;
    char nombre[64];
    GetTexteValue(valeur, nombre, sizeof nombre, format);
    std::snprintf(out, capacity, "%s %s", nombre, GetKivMessage(int16_t(message + unite)));
}

}  // namespace

void GetTexteValue(double x, char* out, size_t capacity, int32_t code) {
    const char* format = "%.0Lf";
    switch (code) {
    case 2: format = x >= 1.0 ? "%.0Lf" : "%.2Lf"; break;
    case 3: format = "%.6Lf"; break;
    case 4: format = x >= 400.0 ? "%.0Lf" : "%.1Lf"; break;
    case 5: format = "%.1Lf"; break;
    case 6: format = "%.2Lf"; break;
    default:
        // Keeps about three significant digits: 3.14159 gives 3.14 and 129.17 gives 129. The
        // limits are tested before rounding, so 9.996 becomes 10.00. A negative value meets the
        // first test and gets six decimals.
        format = x < 0.001 ? "%.6Lf"
                 : x < 0.01 ? "%.5Lf"
                 : x < 0.1  ? "%.4Lf"
                 : x < 1.0  ? "%.3Lf"
                 : x < 10.0 ? "%.2Lf"
                 : x < 100.0 ? "%.1Lf"
                             : "%.0Lf";
        break;
    }
    // The L in the formats requires a long double argument, hence the cast.
    std::snprintf(out, capacity, format, static_cast<long double>(x));
}

// --- area and perimeter of every contour ---

double Contour::GetValeurSurface() {
    return EnUniteAire(GetSurface(nullptr), UniteAire());
}

void Contour::GetTexteSurface(char* out, size_t capacity) {
    TexteUnite(GetValeurSurface(), UniteAire(), FormatAire(), kMessageAire, out, capacity);
}

void Contour::GetTextePerimetre(char* out, size_t capacity) {
    if (capacity == 0)
        return;
    out[0] = '\0';
    // The text stays empty when the contour has no base or the base has no length unit.
    Unite* unite = fBase != nullptr ? fBase->GetUniteLongeur() : nullptr;
    if (unite != nullptr)
        unite->NumToPouce(GetPerimetrePiece(), out, capacity);
}

// --- the room ---

ContourPiece::ContourPiece() : fTexte{}, fHauteur(0.0), fReels{0.0, 0.0, 0.0, 0.0} {
    // Only the fixed part is counted here; the runs of points come on top as they are written.
    taille = tailleMax = sizeof(ContourPiece);
    fNormal = XVecteur3(0.0, 0.0, 1.0);
}

void ContourPiece::GetName(char* out) {
    std::strcpy(out, "ContourPiece");
}

unsigned char* ContourPiece::GetFirstSousElem() {
    // The runs lie in memory directly behind the object, so the record's block must be larger than
    // the class whenever it has points.
    return reinterpret_cast<unsigned char*>(this) + sizeof(ContourPiece);
}

void ContourPiece::SetTexteBase(const char* texte) {
    // Clearing the whole field first guarantees the terminator, since strncpy stops at 255 bytes
    // and adds none to a longer text.
    std::memset(fTexte, 0, sizeof fTexte);
    if (texte != nullptr)
        std::strncpy(fTexte, texte, sizeof fTexte - 1);
}

void ContourPiece::GetTexteBase(char* out) const {
    // Copies all 256 bytes whatever the text length, so out must have that much room.
    std::memcpy(out, fTexte, sizeof fTexte);
    out[kTailleTexte - 1] = '\0';
}

void ContourPiece::GetTexteHauteurMoyenne(char* out, size_t capacity) {
    if (capacity == 0)
        return;
    out[0] = '\0';
    Unite* unite = fBase != nullptr ? fBase->GetUniteLongeur() : nullptr;
    if (unite != nullptr)
        unite->NumToPouce(fHauteur, out, capacity);
}

double ContourPiece::GetVolumePiece() {
    // The area is already in square metres, so only the height is converted: 12 with a height of
    // 250000 gives 30 cubic metres.
    return GetSurface(nullptr) * fHauteur / 100000.0;
}

double ContourPiece::GetValeurVolume() {
    AlignerVolume();
    return EnUniteVolume(GetVolumePiece(), gPref != nullptr ? gPref->fOptionVolume : 0);
}

void ContourPiece::GetTexteVolume(char* out, size_t capacity) {
    AlignerVolume();
    const int32_t unite = gPref != nullptr ? gPref->fOptionVolume : 0;
    const int32_t format = gPref != nullptr ? gPref->fOption4 : 0;
    TexteUnite(EnUniteVolume(GetVolumePiece(), unite), unite, format, kMessageVolume, out, capacity);
}

void ContourPiece::GenererTexte(char* out) {
    char T[kTailleTexte];
    GetTexteBase(T);
    char A[kTailleTexte], V[kTailleTexte], P[Unite::kTailleTexte];
    GetTexteSurface(A, sizeof A);
    GetTexteVolume(V, sizeof V);
    GetTextePerimetre(P, sizeof P);
    // Judges the template with both texts added, whether or not it uses them, and so may refuse a
    // label that would have fitted. The perimeter is left to the check in ajouter.
    if (std::strlen(V) + std::strlen(A) + std::strlen(T) > size_t(kTailleTexte - 1))
        return;
    // Built aside and copied at the end, so giving up halfway leaves out untouched. ajouter stops
    // at 255 characters, which keeps a byte for the terminator.
    char resultat[kTailleTexte];
    size_t n = 0;
    auto ajouter = [&](const char* s, size_t longueur) {
        if (n + longueur > size_t(kTailleTexte - 1))
            return false;
        std::memcpy(resultat + n, s, longueur);
        n += longueur;
        return true;
    };
    for (size_t i = 0; T[i] != '\0'; ++i) {
        bool ok = true;
        // Reading T[i + 1] stays in bounds because T is terminated. The extra ++i steps over the
        // letter, and a ^ before any other character is copied as it stands.
        if (T[i] == '^' && T[i + 1] == 'S') {
            ok = ajouter(A, std::strlen(A));
            ++i;
        } else if (T[i] == '^' && T[i + 1] == 'V') {
            ok = ajouter(V, std::strlen(V));
            ++i;
        } else if (T[i] == '^' && T[i + 1] == 'L') {
            ok = ajouter(P, std::strlen(P));
            ++i;
        } else {
            ok = ajouter(&T[i], 1);
        }
        if (!ok)
            return;
    }
    resultat[n] = '\0';
    std::memcpy(out, resultat, n + 1);
}

// --- file ---

int16_t ContourPiece::ReadPropre(TKivFile* file) {
    int16_t longueur = 0;
    int16_t err = file->Read(&longueur);
    if (err != 0)
        return err;
    // The template field holds 256 bytes, terminator included.
    if (longueur < 0 || longueur > kTailleTexte)
        return kErrTexte;
    std::memset(fTexte, 0, sizeof fTexte);
    if (longueur > 0)
        err |= file->Read(fTexte, longueur);
    fTexte[kTailleTexte - 1] = '\0';
    // Errors are gathered with |=, so one failed read stays visible in the result although the
    // following reads still run.
    err |= file->Read(&fHauteur);
    for (double& r : fReels)
        err |= file->Read(&r);
    return err;
}

int16_t ContourPiece::Read(TKivFile* file) {
    int16_t err = Contour::Read(file);
    if (err != 0)
        return err;
    return ReadPropre(file);
}

int16_t ContourPiece::Read190606(TKivFile* file) {
    int16_t err = Contour::Read190606(file);
    if (err != 0)
        return err;
    return ReadPropre(file);
}

int16_t ContourPiece::Write(TKivFile* file) {
    int16_t err = Contour::Write(file);
    // The stored length includes the terminator: a five-letter template writes 6, an empty one 1.
    const int16_t longueur = int16_t(std::strlen(fTexte) + 1);
    err |= file->Write(longueur);
    err |= file->Write(fTexte, longueur);
    err |= file->Write(fHauteur);
    for (double r : fReels)
        err |= file->Write(r);
    return err;
}

void ContourPiece::DoNeedDiskSpace(int32_t& size) {
    Contour::DoNeedDiskSpace(size);
    // 43 is what Write adds beside the characters: 2 for the length, 1 for the terminator, 8 for
    // the height and 32 for the four reals.
    size += int32_t(std::strlen(fTexte)) + 43;
}

void ContourPiece::GetVElemParam(ElemParam* params) {
    if (params != nullptr && params->fGenre == ElemParam::kGenreContour)
        static_cast<ContourParam*>(params)->fHauteur.Set(fHauteur);
    Contour::GetVElemParam(params);
}

// --- history ---

int16_t ContourPiece::ExecuteHisto(Historique* h) {
    switch (h->GetNumFonction()) {
    case kPolyligne:
    case kPolyligneBis: return FCrCont(h);
    case kAuto:
    case kAutoBis: return FCrPieceAuto(h);
    case kCoupe2: return FCoupeContour2(h);
    default: return -1;
    }
}

uint32_t ContourPiece::CalculTailleSansHist() {
    uint64_t t = sizeof(ContourPiece);
    SousElContour* s = nullptr;
    while (GetSousElem(s, &s)) {
        // Each run takes 28 bytes plus 24 per point, three doubles, and a run of arcs one point
        // more. Four plain points take 124. The sum is kept in 64 bits and capped, so it cannot
        // wrap to a small size.
        int32_t n = NbPointsStockes(s);
        if (s->genre == kArcs)
            ++n;
        t += 28 + 24 * uint64_t(n);
    }
    return t > UINT32_MAX ? UINT32_MAX : uint32_t(t);
}

void ContourPiece::EffaceHistorique(uint32_t size) {
    FlagOFF(ElemFlag::kHistorique);
    const uint32_t t = size != 0 ? size : CalculTailleSansHist();
    // The record never claims more room than it was given.
    if (t <= tailleMax) {
        taille = t;
        tailleMax = t;
    }
}

int16_t ContourPiece::FCrPieceAuto(Historique* h) {
    XVecteur3 N;
    XPoint3 P(0.0, 0.0, 0.0), Q(0.0, 0.0, 0.0);
    h->GetVec(&N, 1);
    h->GetPt(&P, 2, fBase);
    h->GetPt(&Q, 3, fBase);
    fNormal = N;
    XPoint3 pts[kMaxPointsAuto];
    double aire = 0.0;
    // Searches from P with Q - P as the direction. The count is then held between 0 and the size
    // of pts before EcrireRun reads the array.
    int32_t n = kiv::elements::GetServicesContour().GenererSurface(fBase, P, N, Q - P, kMaxPointsAuto, pts, &aire);
    if (n < 0)
        n = 0;
    if (n > kMaxPointsAuto)
        n = kMaxPointsAuto;
    // A room given less than the largest outline keeps what it had.
    if (EcrireRun(pts, n, h) != 0)
        return -1;
    // The history stays behind the outline, so its size is added. The size changes only if the
    // total fits the room of the record.
    const uint64_t t = uint64_t(CalculTailleSansHist()) + h->GetTaille();
    if (t <= tailleMax)
        taille = uint32_t(t);
    Modified();
    CalculEncombrement();
    return 0;
}
