// The transformations of the selection: chosen by the tool's command from
// up to three points, previewed, and applied with the command's copies.
#include <cmath>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/CopieBDD.h"
#include "database/ElemBase.h"
#include "geometry/Intersection.h"
#include "geometry/Projection.h"
#include "geometry/TAngle.h"
#include "tools/FoncSelect.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "values/Trame.h"
#include "views/TDessin.h"

namespace {

XVecteur3 Normale(TDessin* dessin) {
    XPoint3 o;
    XVecteur3 n(0.0, 0.0, 1.0);
    if (dessin != nullptr) dessin->GetPlanTravail(o, n);
    return n;
}

// The direction of v - c in the work plane, in degrees.
double Direction(TDessin* dessin, const XPoint3& v, const XPoint3& c) {
    // Without a projection, the x and y of the points themselves serve as the plane.
    XPoint2 a(v.x, v.y), b(c.x, c.y);
    if (dessin != nullptr && dessin->GetProj() != nullptr) {
        a = dessin->GetProj()->Trav3ToTrav2(v);
        b = dessin->GetProj()->Trav3ToTrav2(c);
    }
    return std::atan2(a.y - b.y, a.x - b.x) * 180.0 / TAngle::kPi;
}

// A difference of directions in [0, 360).
double Ecart(double a, double b) {
    // fmod keeps the sign of the difference: going from direction 170 to -170 gives -340, and
    // adding 360 makes it the expected 20.
    double d = std::fmod(a - b, 360.0);
    if (d < 0.0) d += 360.0;
    return d;
}

}  // namespace

int16_t FoncSelect::InitRotation(const XPoint3* p, double angle) {
    // The matrix is rebuilt from the identity, so nothing of the previous preview stays in it.
    fTransformation.Identite();
    TAngle a;
    a.SetAngleRadian(angle);
    return fTransformation.SetRot(*p, Normale(GetDessin()), a);
}

// A missing point, or a command without a case here, leaves fTransformation as it was and still
// returns 0. Transformer counts on this for 11007 and 11008, whose rotation it sets beforehand.
int16_t FoncSelect::InitTransformation(const XPoint3* p1, const XPoint3* p2, const XPoint3* p3) {
    TDessin* dessin = GetDessin();
    const PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPreferences() : nullptr;
    switch (fCommande) {
        case 316: case 9997: case 11000: case 11006: case 11010:
            if (p2 == nullptr) break;
            fTransformation.Identite();
            fTransformation.SetTranslate(p2->x - p1->x, p2->y - p1->y, p2->z - p1->z);
            break;
        case 9996: {
            if (p2 == nullptr) break;
            // The turn is about the middle of the selection box, so CalculerSelectVolume must have
            // run since the last change.
            const XPoint3 c((fBoiteMin.x + fBoiteMax.x) / 2, (fBoiteMin.y + fBoiteMax.y) / 2,
                            (fBoiteMin.z + fBoiteMax.z) / 2);
            double angle = Ecart(Direction(dessin, *p2, c), Direction(dessin, *p1, c));
            const bool grille = prefs != nullptr && prefs->fTrame->fCalage != 0;
            const double pas = prefs != nullptr ? prefs->fSelectParam->fPang.Get() * 180.0 / TAngle::kPi : 0.0;
            // The default rounding mode sends halves to the even multiple.
            if (!grille && pas > 0.0) angle = pas * std::nearbyint(angle / pas);
            InitRotation(&c, angle * TAngle::kPi / 180.0);
            break;
        }
        case 11001: case 11012: {
            if (p2 == nullptr || p3 == nullptr) break;
            // The third point is the centre, and the angle runs from the first point to the
            // second.
            const double angle = Ecart(Direction(dessin, *p2, *p3), Direction(dessin, *p1, *p3));
            InitRotation(p3, angle * TAngle::kPi / 180.0);
            break;
        }
        case 11002: case 11015:
            InitRotation(p1, TAngle::kPi);
            break;
        case 11003: case 11016: {
            if (p2 == nullptr) break;
            fTransformation.Identite();
            // The mirror plane holds the line p1 p2 and the work plane's normal, so its own normal
            // is their cross product. A line parallel to that normal also gives a null vector, and
            // the identity remains.
            const XVecteur3 n = Normale(dessin) ^ (*p2 - *p1);
            // Two equal points give no line to mirror in.
            if (n.Norme() > 0.0) fTransformation.SetSymetriePlan(p1, &n);
            break;
        }
        case 11005: case 11017: case 11019: case 11020: {
            if (p2 == nullptr || prefs == nullptr) break;
            const SelectParam& s = *prefs->fSelectParam;
            double sx = s.fHomX.Get(), sy = s.fHomY.Get(), sz = s.fHomZ.Get();
            if (fCommande == 11019 || fCommande == 11020) {
                if (sx == 0.0 || sy == 0.0 || sz == 0.0) break;
                // These two commands undo a scaling: a factor of 2 becomes 0.5.
                sx = 1.0 / sx;
                sy = 1.0 / sy;
                sz = 1.0 / sz;
            }
            fTransformation.Identite();
            // Moving and scaling do not commute, so the order of these three calls matters.
            fTransformation.SetTranslate(p2->x, p2->y, p2->z);
            fTransformation.SetHomothetie(sx, sy, sz);
            fTransformation.SetTranslate(-p1->x, -p1->y, -p1->z);
            break;
        }
        default:
            break;
    }
    return 0;
}

// The result is c + v cos + w2 sin, where w2 is perpendicular to v, in the plane of the three
// points and on the side of e. With c at the origin, s (2,0,0) and e (0,5,0), fois 1 gives (0,2,0)
// and fois 2 gives (-2,0,0): the distance of e plays no part.
XPoint3 FoncSelect::SurArc(const XPoint3& c, const XPoint3& s, const XPoint3& e, double fois) {
    const double theta = Angle3Pt(&s, &c, &e).GetAngleRadian() * fois;
    XVecteur3 v = s - c, w = e - c;
    const double r = v.Norme();
    // A start on the centre has no radius to turn, so it stays where it is.
    if (r <= 0.0) return s;
    v.Normer(1000.0);
    if (w.Norme() > 0.0) w.Normer(1000.0);
    XVecteur3 w2 = (v ^ w) ^ v;
    v.Normer(r);
    // Aligned points leave no plane: only the way along the line remains.
    if (w2.Norme() > 0.0) w2.Normer(r);
    return c + v * std::cos(theta) + w2 * std::sin(theta);
}

// Transformer also passes 1 when no copy is asked for, so the commands that give 1 here act the
// same with or without copie.
uint32_t FoncSelect::NombreCopies() const {
    switch (fCommande) {
        case 316: case 9996: case 9997: case 11015: case 11016:
            return 2;
        case 11000: case 11001: case 11002: case 11003: case 11005: case 11007: case 11019:
            return 1;
        default:
            return fDoc != nullptr && fDoc->GetPreferences() != nullptr
                       ? fDoc->GetPreferences()->fSelectParam->fRepetition.Get()
                       : 1;
    }
}

int16_t FoncSelect::Transformer(bool copie, const XPoint3* p1, const XPoint3* p2, const XPoint3* p3) {
    if (fBase == nullptr || fDoc == nullptr || fDoc->GetPreferences() == nullptr) return 0;
    const SelectParam& s = *fDoc->GetPreferences()->fSelectParam;
    if (fCommande == 11019 || fCommande == 11020) {
        // An inverse of a zero factor does not exist: nothing changes.
        if (s.fHomX.Get() == 0.0 || s.fHomY.Get() == 0.0 || s.fHomZ.Get() == 0.0) return -1;
    }
    // InitTransformation has no case for these two commands, so the rotation set here is still in
    // place when it is applied below.
    if (fCommande == 11007 || fCommande == 11008) InitRotation(p1, s.fRang.Get());
    // These commands carry the selection along the arc by pure translations, so the elements keep
    // their orientation. They ignore copie.
    if (fCommande == 11004 || fCommande == 11013) {
        if (p2 == nullptr || p3 == nullptr) return 0;
        const XPoint3 c = *p3, d = *p1, e = *p2;
        auto sur = [&](double fois) { return SurArc(c, d, e, fois); };
        auto translater = [&](const XPoint3& de, const XPoint3& vers, int32_t n) {
            fTransformation.Identite();
            fTransformation.SetTranslate(vers.x - de.x, vers.y - de.y, vers.z - de.z);
            ::Transformer(fBase, &fTransformation, n);
        };
        if (fCommande == 11004) {
            translater(d, sur(1.0), 1);
        } else {
            XPoint3 avant = d;
            const uint32_t n = s.fRepetition.Get();
            // Each target is computed from the start of the arc, so rounding does not build up,
            // and each move begins at the previous target. A repetition of 4 with a 30 degree
            // angle gives targets at 30, 60 and 90 degrees.
            for (uint32_t i = 1; i < n; ++i) {
                const XPoint3 t = sur(double(i));
                translater(avant, t, 2);
                avant = t;
            }
        }
        CalculerSelectVolume();
        return 0;
    }
    InitTransformation(p1, p2, p3);
    ::Transformer(fBase, &fTransformation, copie ? int32_t(NombreCopies()) : 1);
    // The elements have moved, so the box and the preview list are taken again for the next
    // gesture.
    CalculerSelectVolume();
    return 0;
}

void FoncSelect::DrawSelection() {
    TDessin* dessin = GetDessin();
    if (dessin == nullptr || fBase == nullptr) return;
    auto boite = [&](XPoint3 min, XPoint3 max) {
        XPoint3 coins[8] = {{min.x, min.y, min.z}, {max.x, min.y, min.z}, {max.x, max.y, min.z},
                            {min.x, max.y, min.z}, {min.x, min.y, max.z}, {max.x, min.y, max.z},
                            {max.x, max.y, max.z}, {min.x, max.y, max.z}};
        // All eight corners are transformed, not just the two extremes, so a turned box is drawn
        // tilted.
        fTransformation.Transforme(coins, 8);
        dessin->StartPath();
        dessin->DrawOptBlocTrav(coins);
        dessin->EndPath();
    };
    for (uint32_t id : fApercu) {
        // A copy in the free room of the database, never added: the next
        // copy takes its place.
        ElemBase* copie = nullptr;
        if (fBase->CreerDupliquer(id, &copie) != 0 || copie == nullptr) {
            fBase->Unlock();
            continue;
        }
        if (copie->GetType() == ElemType::kGroupe) {
            // A group is shown by its box alone.
            XPoint3 min, max;
            if (copie->GetEncombrement(&min, &max) != 0) boite(min, max);
        } else {
            // The copy still names the children of its original; without this cut, drawing its
            // family would reach them.
            copie->SetIDFils(0);
            copie->FlagON(ElemFlag::kSimplifie);
            copie->FlagOFF(ElemFlag::kHistorique);
            copie->ModifierElem(&fTransformation, 1);
            copie->FlagOFF(ElemFlag::kSelection);
            // Texts lose the simplified mark again before they are drawn.
            if (copie->GetType() == ElemType::kTexte) copie->FlagOFF(ElemFlag::kSimplifie);
            copie->TraceFamille(dessin);
        }
        fBase->Unlock();
    }
    // A single previewed element shows itself; with several, the box also stands for those beyond
    // the preview limit.
    if (fApercu.size() != 1) boite(fBoiteMin, fBoiteMax);
}
