// Construction of 3D accessories from their history: free objects placed by
// vectors, along a line, over a plane, by two or three points, and frames
// fitted into an opening; the frame's mirror and quarter turn.

#include <cmath>
#include <limits>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "elements/Accessoire3D.h"
#include "elements/Bloc.h"
#include "elements/Ouv.h"

namespace {

// The live opening `id` of the database; null for another element.
Ouv* Ouverture(BaseDD* base, uint32_t id) {
    // Element ids run from 1 to GetNbElem() inclusive, and 0 stands for no element, so both ends
    // are refused before GetElem is called.
    if (base == nullptr || id == 0 || id > base->GetNbElem())
        return nullptr;
    ElemBase* e = base->GetElem(id);
    // The type test is what makes the static_cast below valid. A dead opening counts as absent.
    if (e == nullptr || e->Is(ElemFlag::kMort) || e->GetType() != ElemType::kOuv)
        return nullptr;
    return static_cast<Ouv*>(e);
}

// A history read from a file may hold anything in its parameters. Some of
// them are taken as integers (the upright option, the repeat counts): a
// value that is not a number, is infinite or lies beyond the 32-bit
// integers makes the whole history unusable.
bool ParametresEntiers(const Historique& h) {
    for (uint32_t n = 1; n <= h.GetNbParam(); ++n) {
        double v = 0.0;
        h.GetParam(&v, n);
        // Written as a negated range test because every comparison with NaN is false, so NaN fails
        // here together with the infinities.
        if (!(v >= double(std::numeric_limits<int32_t>::min()) && v <= double(std::numeric_limits<int32_t>::max())))
            return false;
    }
    return true;
}

bool DansListe(int16_t type, std::initializer_list<int16_t> liste) {
    for (int16_t t : liste)
        if (t == type)
            return true;
    return false;
}

}  // namespace

uint32_t Accessoire3D::NbRepetitions(double q) {
    // NaN (a zero step over a zero span, or a broken value) is taken as the
    // largest count, like a zero step: it wraps to no copy at all.
    constexpr double kMax = 4294967295.0;
    if (std::isnan(q) || q > kMax)
        q = kMax;
    // A span shorter than the object gives a negative quotient; it becomes 0 and so still yields
    // one copy.
    if (q < 0.0)
        q = 0.0;
    // Clamping comes first because converting a double outside the uint32_t range is undefined.
    // Examples: 3.2 gives 4 and 250.0 gives 100, while 4294967295 plus one wraps to 0.
    const uint32_t n = static_cast<uint32_t>(q) + 1u;
    return n < kMaxRepetitions ? n : kMaxRepetitions;
}

void Accessoire3D::PermuteInsertPt(int16_t* type, int16_t a, int16_t b) {
    if (type == nullptr)
        return;
    // The second test must stay an else: two separate tests would swap a into b and straight back
    // again.
    if (*type == a)
        *type = b;
    else if (*type == b)
        *type = a;
}

// Common ending of the constructions that place a single free object (by vectors, two points or
// three points): one copy, no steps, and no longer a frame.
void Accessoire3D::FinLibre() {
    fPasX = fPasY = fPasZ = XVecteur3(0.0, 0.0, 0.0);
    fNbRepX = fNbRepY = fNbRepZ = 1;
    Modified();
    FlagOFF(kCadre);
}

int16_t Accessoire3D::ExecuteHisto(Historique* h) {
    // Checked before dispatching because the constructions write into the fields as they read, so
    // a refusal any later could not leave the accessory unchanged.
    if (h == nullptr || !ParametresEntiers(*h))
        return -1;
    switch (h->GetNumFonction()) {
    case kParVecteurs:
        return FCreaAcces(h);
    // Both functions share one method, which looks at the function number again to choose how the
    // copies are counted.
    case kLigne:
    case kLigneRepartie:
        return FCreaAccesLigne(h);
    case kPlan:
        return FCreaAccesPlan(h);
    case kDeuxPoints:
        return FCreaAcces2Pt(h);
    case kTroisPointsProportionnel:
    case kTroisPointsLibre:
        return FCreaAcces3Pt(h);
    case kHuisserie:
        return FCreaHuisserie(h);
    default:
        return -1;
    }
}

int16_t Accessoire3D::FCreaAcces(Historique* h) {
    double angle = 0.0, vertical = 0.0;
    // The return codes are OR-ed together: reading goes on after a failure, and the caller gets a
    // non-zero code if any of the reads failed.
    int16_t err = h->GetPt(&fOrigine, 1, fBase);
    err |= h->GetVec(&fDirX, 2);
    err |= h->GetVec(&fDirY, 3);
    err |= h->GetVec(&fDirZ, 4);
    err |= h->GetParam(&angle, 1);
    err |= h->GetParam(&vertical, 3);
    // The history holds the angle in thousandths of a degree: 90000 becomes 90.
    fOrientation = angle / 1000.0;
    if (static_cast<int32_t>(vertical) != 0)
        OptionVerticale();
    FinLibre();
    return err;
}

int16_t Accessoire3D::FCreaAccesLigne(Historique* h) {
    XPoint3 E;
    double angle = 0.0, vertical = 0.0, s = 0.0;
    int16_t err = h->GetPt(&fOrigine, 1, fBase);
    err |= h->GetPt(&E, 2, fBase);
    err |= h->GetVec(&fDirX, 3);
    err |= h->GetVec(&fDirY, 4);
    err |= h->GetVec(&fDirZ, 5);
    err |= h->GetParam(&angle, 1);
    err |= h->GetParam(&vertical, 3);
    err |= h->GetParam(&s, 4);
    // Kept before OptionVerticale can turn fDirZ, because the steps are built on the axis as the
    // history gives it.
    const XVecteur3 W = fDirZ;
    // Of the history's X and Y vectors only the lengths, which are the scales, survive; their
    // directions are rebuilt from the two points below.
    const double Lx = fDirX.Norme(), Ly = fDirY.Norme(), Lz = fDirZ.Norme();
    fOrientation = angle / 1000.0;
    fDirX = E - fOrigine;
    double D = fDirX.Norme();
    fDirY = fDirZ ^ fDirX;
    // Both points coincide, so there is no direction to follow. The origin, vectors and
    // orientation are already overwritten here, while the steps and counts keep their earlier
    // values.
    if (fDirX.EstVide())
        return 1;
    if (static_cast<int32_t>(vertical) != 0)
        OptionVerticale();
    // The scales are put back last, since the cross products and OptionVerticale change the
    // lengths.
    fDirX.Normer(Lx);
    fDirY.Normer(Ly);
    fDirZ.Normer(Lz);

    // Taken from the points again rather than from fDirX, which OptionVerticale may have turned:
    // the copies follow the line even when the object is set upright.
    fPasX = E - fOrigine;
    fPasY = W ^ fPasX;
    // Uses the history's step. In the spread variant s is recomputed further down, and only fPasX
    // and fPasZ take the new value.
    fPasY.Normer(s);
    Bloc bloc;
    // Called ahead of the measurement for the box corners; the block itself is not used
    // afterwards, and dx is the object's unscaled length along x.
    GetBoiteAcc(bloc);
    const double dx = (fBoiteBas[1] - fBoiteBas[0]).Norme();
    uint32_t n = 1;
    if (h->GetNumFonction() == kLigneRepartie) {
        // The insertion point decides the length to share out: one object length less, one more,
        // or the distance unchanged for types in neither list.
        if (fInsertType >= 0 && fInsertType <= 24) {
            if (DansListe(fInsertType, {0, 3, 4, 7, 11, 12, 15, 19, 24}))
                D -= dx;
            else if (DansListe(fInsertType, {1, 2, 5, 6, 9, 13, 14, 17, 22}))
                D += dx;
        }
        // The requested step only fixes the count, then the step is stretched so that the copies
        // fill the length exactly. With D = 1000 and s = 300, 3.33 gives 4 copies and s becomes
        // 333.33. A count of 0 or 1 keeps the step, which avoids dividing by zero.
        n = NbRepetitions(D / std::fabs(s));
        if (n > 1)
            s = D / double(n - 1);
    } else {
        // One object length is taken off so that the last copy still ends within the line. With D
        // = 1000, dx = 200 and s = 250, 3.2 gives 4 copies starting at 0, 250, 500 and 750.
        n = NbRepetitions((D - dx) / std::fabs(s));
    }
    fNbRepX = n;
    fNbRepY = 1;
    fPasX.Normer(s);
    fPasZ = W;
    fPasZ.Normer(s);
    fNbRepZ = 1;
    Modified();
    FlagOFF(kCadre);
    return err;
}

int16_t Accessoire3D::FCreaAccesPlan(Historique* h) {
    XPoint3 E, F;
    double angle = 0.0, vertical = 0.0, sx = 0.0, sy = 0.0;
    int16_t err = h->GetPt(&fOrigine, 1, fBase);
    err |= h->GetPt(&E, 2, fBase);
    err |= h->GetPt(&F, 3, fBase);
    err |= h->GetVec(&fDirX, 4);
    err |= h->GetVec(&fDirY, 5);
    err |= h->GetVec(&fDirZ, 6);
    err |= h->GetParam(&angle, 1);
    err |= h->GetParam(&vertical, 3);
    err |= h->GetParam(&sx, 4);
    err |= h->GetParam(&sy, 5);
    const XVecteur3 W = fDirZ;
    const double Lx = fDirX.Norme(), Ly = fDirY.Norme(), Lz = fDirZ.Norme();
    fOrientation = angle / 1000.0;
    fDirX = E - fOrigine;
    // The object's Y is perpendicular to the first side, whereas the row step follows F - E. The
    // grid may therefore be skewed without the object being so.
    fDirY = fDirZ ^ fDirX;
    if (fDirX.EstVide())
        return 1;
    if (static_cast<int32_t>(vertical) != 0)
        OptionVerticale();
    fDirX.Normer(Lx);
    fDirY.Normer(Ly);
    fDirZ.Normer(Lz);

    fPasX = E - fOrigine;
    fPasY = F - E;
    Bloc bloc;
    GetBoiteAcc(bloc);
    const double dx = (fBoiteBas[1] - fBoiteBas[0]).Norme();
    const double dy = (fBoiteBas[3] - fBoiteBas[0]).Norme();
    // The counts must be computed before Normer reduces both vectors from full sides to single
    // steps.
    fNbRepX = NbRepetitions((fPasX.Norme() - dx) / std::fabs(sx));
    fNbRepY = NbRepetitions((fPasY.Norme() - dy) / std::fabs(sy));
    fPasX.Normer(sx);
    fPasY.Normer(sy);
    fPasZ = W;
    fPasZ.Normer(sy);
    fNbRepZ = 1;
    Modified();
    FlagOFF(kCadre);
    return err;
}

int16_t Accessoire3D::FCreaAcces2Pt(Historique* h) {
    XPoint3 E;
    double angle = 0.0, vertical = 0.0;
    int16_t err = h->GetPt(&fOrigine, 1, fBase);
    err |= h->GetPt(&E, 2, fBase);
    err |= h->GetVec(&fDirZ, 3);
    err |= h->GetParam(&angle, 1);
    err |= h->GetParam(&vertical, 3);
    const double hauteurVecteur = fDirZ.Norme();
    double longueur = 0.0, largeur = 0.0, hauteur = 0.0;
    // The three sizes are optional: a failed read does not enter err, and the length of the Z
    // vector then serves as one scale for all three axes.
    const bool tailles = h->GetParam(&longueur, 4) == 0 && h->GetParam(&largeur, 5) == 0 &&
                         h->GetParam(&hauteur, 6) == 0;
    fOrientation = angle / 1000.0;
    fDirX = E - fOrigine;
    fDirY = fDirZ ^ fDirX;
    if (fDirX.EstVide())
        return 1;
    if (static_cast<int32_t>(vertical) != 0)
        OptionVerticale();
    if (tailles) {
        fDirX.Normer(longueur);
        fDirY.Normer(largeur);
        fDirZ.Normer(hauteur);
    } else {
        fDirX.Normer(hauteurVecteur);
        fDirY.Normer(hauteurVecteur);
        fDirZ.Normer(hauteurVecteur);
    }
    FinLibre();
    return err;
}

int16_t Accessoire3D::FCreaAcces3Pt(Historique* h) {
    XPoint3 E, F;
    double p1 = 0.0, p2 = 0.0, hauteur = 0.0;
    int16_t err = h->GetPt(&fOrigine, 1, fBase);
    err |= h->GetPt(&E, 2, fBase);
    err |= h->GetPt(&F, 3, fBase);
    err |= h->GetVec(&fDirZ, 4);
    err |= h->GetParam(&p1, 1);
    err |= h->GetParam(&p2, 2);
    err |= h->GetParam(&hauteur, 3);
    fDirX = E - fOrigine;
    const double L = fDirX.Norme();
    fDirY = F - E;
    XVecteur3 u = fDirZ ^ fDirX;
    u.Normer(1.0);
    // Signed distance of the third point from the line through the first two, measured along u;
    // its sign tells on which side F lies.
    const double c = fDirY * u;
    fDirY = u;

    Bloc bloc;
    GetBoiteAcc(bloc);
    const double dx = (fBoiteBas[1] - fBoiteBas[0]).Norme();
    const double dy = (fBoiteBas[3] - fBoiteBas[0]).Norme();
    // A library object flat along x (or, for the free width, along y) has
    // no scale that fits it: degenerate.
    const bool libre = h->GetNumFonction() == kTroisPointsLibre;
    if (dx == 0.0 || (libre && dy == 0.0))
        return 1;
    // Scales the object to span the two points: L = 3000 over dx = 1500 gives 2000, which is scale
    // 2.
    fDirX.Normer(L / dx * 1000.0);
    double m = 0.0;
    // The proportional form reuses the X scale and takes only the sign from F. The free form fits
    // the width to c, depending on the insertion type: with c = 500 and dy = 250, type 3 gives
    // 2000, type 0 gives -2000 and the others -4000.
    if (!libre)
        m = Signe(c) * L / dx * 1000.0;
    else if (fInsertType == 3)
        m = c / dy * 1000.0;
    else if (fInsertType == 0)
        m = -c / dy * 1000.0;
    else
        m = -2.0 * c / dy * 1000.0;
    fDirY.Normer(m);
    fDirZ.Normer(hauteur);
    // Catches coinciding points, a zero height, or a third point lying on the line in the free
    // form.
    if (fDirX.EstVide() || fDirY.EstVide() || fDirZ.EstVide())
        return 1;
    FinLibre();
    return err;
}

int16_t Accessoire3D::FCreaHuisserie(Historique* h) {
    PntC* point = nullptr;
    // The point object itself is needed, not just its coordinates, because it carries the id of
    // the opening it is attached to.
    int16_t code = h->GetPntCPtr(&point, 1);
    if (code != 0)
        return code;
    const uint32_t id = point->GetId1();
    if (id == 0)
        return 1;
    VerrouListe verrou(fBase);
    // Only an opening holds a frame: another element referenced by the
    // point leaves the frame unbound.
    if (fBase != nullptr && id <= fBase->GetNbElem()) {
        ElemBase* e = fBase->GetElem(id);
        if (e != nullptr && e->GetType() != ElemType::kOuv)
            return -1;
    }
    // The father is recorded before the opening is looked up, so it stays set even when the id is
    // out of range or the opening is dead and -1 is returned. CalculVecteurDirAuto finds the
    // opening through it.
    SetIDPere(id);
    Ouv* ouv = Ouverture(fBase, id);
    if (ouv == nullptr)
        return -1;
    double angle = 0.0, w = 0.0;
    int16_t err = h->GetPt(&fOrigine, 1, fBase);
    err |= h->GetParam(&angle, 1);
    err |= h->GetParam(&w, 3);
    fOrientation = angle / 1000.0;
    FlagON(kCadre);
    const XPoint3 B0 = ouv->GetPtBas(0);
    fDirX = ouv->GetPtBas(1) - B0;
    fDirY = ouv->GetPtBas(3) - B0;
    fDirZ = ouv->GetPtHaut(0) - B0;
    // All three axes start with the same scale w; CalculVecteurDirAuto then replaces it on the
    // axes whose fit flag is set.
    fDirX.Normer(w);
    fDirY.Normer(w);
    fDirZ.Normer(w);
    CalculVecteurDirAuto();
    fPasX = fPasY = fPasZ = XVecteur3(0.0, 0.0, 0.0);
    fNbRepX = fNbRepY = fNbRepZ = 1;
    // The vectors have just been rebuilt from the opening, so a mirrored frame must be reversed
    // again at each replay.
    if (Is(kMiroir))
        fDirX = -fDirX;
    Modified();
    return err;
}

bool Accessoire3D::TailleBibliotheque(XVecteur3& taille) {
    BaseDD* bib = GetAccBase();
    if (bib == nullptr)
        return false;
    taille = bib->boiteAccMax - bib->boiteAccMin;
    // Without a defined box, the extent of the library's elements is computed instead.
    if (taille.EstVide()) {
        VerrouListe verrou(bib);
        XPoint3 min, max;
        bib->CalculEncombrement(true);
        bib->GetEncombrement(&min, &max);
        taille = max - min;
    }
    return true;
}

void Accessoire3D::CalculVecteurDirAuto() {
    VerrouListe verrou(fBase);
    Ouv* ouv = Ouverture(fBase, GetIDPere());
    if (ouv == nullptr)
        return;
    const XPoint3 B0 = ouv->GetPtBas(0);
    const XVecteur3 ex = ouv->GetPtBas(1) - B0;
    const XVecteur3 ey = ouv->GetPtBas(3) - B0;
    const XVecteur3 ez = ouv->GetPtHaut(0) - B0;
    XVecteur3 S;
    if (!TailleBibliotheque(S))
        return;
    // Only the length changes, not the direction: an opening 900 wide and an object of 600 give
    // 1500, which is scale 1.5. A zero size is skipped to avoid the division, and that axis keeps
    // its scale.
    if (Is(kAjusteX) && S.x != 0.0)
        fDirX.Normer(ex.Norme() / S.x * 1000.0);
    if (Is(kAjusteY) && S.y != 0.0)
        fDirY.Normer(ey.Norme() / S.y * 1000.0);
    if (Is(kAjusteZ) && S.z != 0.0)
        fDirZ.Normer(ez.Norme() / S.z * 1000.0);
}

void Accessoire3D::OptionVerticale() {
    const double h = fDirZ.Norme();
    const XVecteur3 vertical(0.0, 0.0, 1.0);
    // Parallel to the vertical already, whether pointing up or down: nothing is changed.
    if ((fDirZ ^ vertical).EstVide())
        return;
    // A horizontal Z becomes the new Y: Z = (0, 1000, 0) gives Y = (0, 1000, 0) and X = (1000, 0,
    // 0).
    if (fDirZ.z == 0.0) {
        fDirY = fDirZ;
        fDirZ = vertical;
        fDirX = fDirY ^ fDirZ;
    } else {
        // Otherwise X keeps its heading but loses its vertical part: (3, 0, 4) ends as (3, 0, 0).
        fDirZ = vertical;
        fDirY = fDirZ ^ fDirX;
        fDirX = fDirY ^ fDirZ;
    }
    // Only Z gets its length back. X and Y keep what the cross products give, so callers that need
    // given scales must apply them after this call.
    fDirZ.Normer(h);
}

void Accessoire3D::RotHui(int32_t etape) {
    // The vector and the flag change together, because FCreaHuisserie reads the flag to mirror the
    // frame again on replay.
    fDirX = -fDirX;
    FlagONOFF(kMiroir);
    if ((etape & 1) == 0)
        return;
    fOrientation += 180.0;
    // 270 becomes 450 and then 90, while exactly 360 is kept as it is.
    if (fOrientation > 360.0)
        fOrientation -= 360.0;
    Historique* h = nullptr;
    // The new angle also goes into the history, in thousandths; otherwise the next replay would
    // bring the old one back.
    if (HasHistorique() && GetHistorique(&h) == 0 && h->GetNumFonction() == kHuisserie)
        h->SetParam(fOrientation * 1000.0, 1);
    // Insertion types exchanged by the half turn. A type in no pair stays as it is.
    static constexpr int16_t kPaires[][2] = {{0, 3},  {1, 2},   {4, 7},   {5, 6},   {8, 10},
                                             {12, 15}, {13, 14}, {16, 18}, {21, 23}};
    for (const auto& p : kPaires) {
        if (fInsertType == p[0] || fInsertType == p[1]) {
            PermuteInsertPt(&fInsertType, p[0], p[1]);
            break;
        }
    }
}

void Accessoire3D::Rot2Hui(int32_t) {
    VerrouListe verrou(fBase);
    Ouv* ouv = Ouverture(fBase, GetIDPere());
    if (ouv == nullptr)
        return;
    // All eight corners are copied first, since the new faces mix old bottom and top points.
    XPoint3 B[4], T[4];
    for (uint32_t n = 0; n < 4; ++n) {
        B[n] = ouv->GetPtBasStocke(n);
        T[n] = ouv->GetPtHautStocke(n);
    }
    // The side through corners 1 and 2 becomes the bottom and the opposite side the top, so the
    // old width becomes the height: 900 by 2100 turns into 2100 by 900. The direction from corner
    // 0 to 3 is kept.
    const XPoint3 bas[4] = {B[1], T[1], T[2], B[2]};
    const XPoint3 haut[4] = {B[0], T[0], T[3], B[3]};
    ouv->SetPtBasHaut(bas, haut);
    ouv->Modified();
    const XVecteur3 x = fDirX;
    fDirX = -fDirZ;
    fDirZ = x;
    // Must follow SetPtBasHaut, as the fit is measured on the turned opening.
    CalculVecteurDirAuto();
    // Each row is a cycle of insertion types under the quarter turn: 0 goes to 4, 5, 1 and back to
    // 0.
    static constexpr int16_t kCycles[][4] = {{0, 4, 5, 1},   {3, 7, 6, 2},    {8, 12, 16, 13},
                                             {11, 19, 17, 9}, {10, 15, 18, 14}, {20, 24, 25, 22}};
    for (const auto& c : kCycles) {
        for (int k = 0; k < 4; ++k) {
            if (fInsertType == c[k]) {
                fInsertType = c[(k + 1) & 3];
                // Leaving at once matters: going on would match the new type at the next position
                // and advance it again.
                return;
            }
        }
    }
}
