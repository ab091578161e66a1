/*
 * Builds the texts of the coordinate read-out and of the snap label. EcrireLectureCoord collects
 * the reference point, the work-plane coordinates, the height and the scale, lets
 * CalculLectureCoord turn them into texts without touching a view, then writes each text to its
 * field. While it converts points for a tool with its own plane, the drawing's plane and the grid
 * are changed for a moment and put back. EcrireEchelleLectureCoord refreshes the scale alone.
 */
#include "tools/LectureCoord.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/PntC.h"
#include "platform/qt/TControl.h"
#include "platform/qt/TWindow.h"
#include "platform/qt/WindowIds.h"
#include "geometry/Projection.h"
#include "tools/Fonction.h"
#include "values/PreferenceDoc.h"
#include "values/Trame.h"
#include "values/Unite.h"
#include "views/TDessin.h"


namespace {

// The name of element id, or false when there is none.
bool Nom(BaseDD* base, uint32_t id, char* out) {
    // The name is copied without a size, so out needs room for the longest one; the caller below
    // passes 256 bytes.
    ElemBase* e = base->GetElem(id);
    if (e == nullptr) return false;
    e->GetName(out);
    return true;
}

}  // namespace

std::string TexteLongueur(double v, Unite* unite) {
    // This bound also keeps the plain form short: below 1e20 it has at most 20 digits and a sign,
    // well within the 64 bytes.
    if (std::fabs(v) >= 1e20) return "********";
    if (unite == nullptr) {
        char t[64];
        std::snprintf(t, sizeof t, "%.0f", v);
        return t;
    }
    char t[Unite::kTailleTexte];
    if (unite->NumToPouce(v, t, sizeof t) != 0) return "********";
    return t;
}

std::string TexteEchelle(int32_t num, int32_t den) {
    char t[64];
    std::snprintf(t, sizeof t, "%" PRId32 " / %" PRId32, num, den);
    return t;
}

void EtiquetteSnap(const PntC& c, BaseDD* base, char* out, size_t capacite) {
    if (capacite == 0) return;
    out[0] = 0;
    if (base == nullptr) return;
    // Taken before any lookup: the database is unlocked at the end only if it was unlocked here,
    // so a lock held by the caller survives.
    const int32_t verrous = base->GetLockCount();
    char n1[256] = "", n2[256] = "";
    bool ok = true;
    switch (c.GetType()) {
        case 1: std::snprintf(out, capacite, "R"); break;
        case 2: std::snprintf(out, capacite, "V"); break;
        case 3:
            // The second name is looked up only when the first was found; one missing name leaves
            // the whole label empty.
            ok = Nom(base, c.GetId1(), n1) && Nom(base, c.GetId2(), n2);
            if (ok) std::snprintf(out, capacite, "X %s %s", n1, n2);
            break;
        case 4: case 5: case 6: case 7: case 8: case 12: {
            // Indexed by the snap kind, so a kind added to these cases needs its entry here: 4
            // gives "E name", 12 gives "EA name".
            static const char* const kPrefixes[13] = {"", "", "", "", "E", "P1", "P2", "D1", "D2", "", "", "", "EA"};
            ok = Nom(base, c.GetId1(), n1);
            if (ok) std::snprintf(out, capacite, "%s %s", kPrefixes[c.GetType()], n1);
            break;
        }
        case 9: std::snprintf(out, capacite, "%%"); break;
        case 10: std::snprintf(out, capacite, "/"); break;
        case 11: std::snprintf(out, capacite, "p"); break;
        default: break;
    }
    if (!ok) out[0] = 0;
    if (verrous == 0 && base->IsLocked()) base->Unlock();
}

LectureCoord CalculLectureCoord(const XPoint3& p, const XPoint3& ref, double angleTrame, const XPoint2& travP,
                                const XPoint2& travRef, double hauteur, int32_t num, int32_t den, Unite* unite,
                                bool layout) {
    LectureCoord l;
    // The differences are rounded before the distance is taken, so the distance agrees with the
    // figures shown: 3.4 and 3.6 become 3 and 4, and the distance is 5.
    const double dx = std::rint(p.x - ref.x), dy = std::rint(p.y - ref.y), dz = std::rint(p.z - ref.z);
    double u = std::rint(travP.x - travRef.x), v = std::rint(travP.y - travRef.y);
    const double h = std::rint(hauteur);
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The direction is measured from the work plane's own first axis. A move
    // that rounds to nothing has no direction: atan2 would turn the sign of
    // a rounded -0 into 180 degrees.
    const double a = u == 0.0 && v == 0.0 ? 0.0 : std::atan2(v, u);
    if (angleTrame != 0.0) {
        const double c = std::cos(angleTrame), s = std::sin(angleTrame);
        // u2 holds the turned value because the next line still needs the old u. With a grid angle
        // of 90 degrees, (0, 100) becomes (100, 0).
        const double u2 = u * c + v * s;
        v = v * c - u * s;
        u = u2;
    }
    l.zoom = TexteEchelle(num, den);
    l.x3 = TexteLongueur(dx, unite);
    l.y3 = TexteLongueur(dy, unite);
    l.z3 = TexteLongueur(dz, unite);
    l.d = TexteLongueur(d, unite);
    if (layout) {
        // A single space blanks the work-plane fields in a layout; the database axes, the distance
        // and the angle are still filled.
        l.x2 = l.y2 = l.z2 = " ";
    } else {
        l.x2 = TexteLongueur(u, unite);
        l.y2 = TexteLongueur(v, unite);
        l.z2 = TexteLongueur(h, unite);
    }
    // A zero direction, or none, reads "0" without a decimal, while 45 degrees reads "45.0".
    if (a == 0.0) {
        l.a = "0";
    } else {
        char t[64];
        std::snprintf(t, sizeof t, "%.1Lf", static_cast<long double>(a * 180.0 / M_PI));
        l.a = t;
    }
    return l;
}

void EcrireLectureCoord(Fonction& T, TKivDoc& doc, TDessin& dessin, const XPoint3& p, kiv::qt::TWindow& fenetre) {
    auto* abs = dynamic_cast<kiv::qt::TCheckBox*>(fenetre.FindSubView(kiv::qt::kCoordAbsolute));
    // Without the check box, or with it unchecked, the read-out is relative to the last click.
    const XPoint3 ref = abs != nullptr && abs->Checked() ? XPoint3(0, 0, 0) : T.LastClickPt();
    Projection* P = dessin.GetProj();
    // Leaves before the plane or the grid is touched, so nothing has to be restored.
    if (P == nullptr) return;
    PreferenceDoc* prefs = doc.GetPreferences();
    Trame* trame = prefs != nullptr ? prefs->fTrame : nullptr;

    // The tool's own plane, if any, replaces the work plane and the grid.
    XPoint3 origineAutre, origine;
    XVecteur3 normaleAutre, normale;
    // Saved even when the tool has no plane of its own, because the height below is measured from
    // this plane.
    dessin.GetPlanTravail(origine, normale);
    const bool autre = T.UseAutreGreen(origineAutre, normaleAutre);
    double gu = 0, gv = 0, ga = 0;
    if (autre) {
        // From here until the restore below there must be no return, or the drawing would keep the
        // tool's plane and the grid would stay at zero.
        dessin.SetPlanTravail(origineAutre, normaleAutre);
        if (trame != nullptr) {
            gu = trame->fOrigineU.Get();
            gv = trame->fOrigineV.Get();
            ga = trame->fAngle.Get();
            trame->fOrigineU.Set(0.0);
            trame->fOrigineV.Set(0.0);
            trame->fAngle.Set(0.0);
        }
    }
    const XPoint2 r = P->Trav3ToTrav2(ref);
    const XPoint2 c = P->Trav3ToTrav2(p);
    if (autre) {
        dessin.SetPlanTravail(origine, normale);
        if (trame != nullptr) {
            trame->fOrigineU.Set(gu);
            trame->fOrigineV.Set(gv);
            trame->fAngle.Set(ga);
        }
    }
    // The normal need not have length 1: with (0, 0, 2) and a point 5 above the plane, the product
    // is 10 and the height 10 / 2 = 5. A null normal gives 0.
    const double n = std::sqrt(normale * normale);
    const double hauteur = n > 0 ? ((p - origine) * normale) / n : 0.0;
    XPoint2 centre;
    int32_t num = 1, den = 1;
    dessin.GetEchelle(centre, num, den);
    const double g = trame != nullptr ? trame->fAngle.Get() : 0.0;
    BaseDD* base = doc.GetBase();
    const LectureCoord l = CalculLectureCoord(p, ref, g, c, r, hauteur, num, den,
                                              base != nullptr ? base->GetUniteLongeur() : nullptr, doc.IsLayout());
    auto ecrire = [&](uint32_t id, const std::string& texte) {
        // A field that the window does not have is passed over, and the others are still written.
        if (kiv::qt::TView* v = fenetre.FindSubView(id)) v->SetText(texte);
    };
    ecrire(kiv::qt::kCoordX3, l.x3);
    ecrire(kiv::qt::kCoordY3, l.y3);
    ecrire(kiv::qt::kCoordZ3, l.z3);
    ecrire(kiv::qt::kCoordZoom, l.zoom);
    ecrire(kiv::qt::kCoordU, l.x2);
    ecrire(kiv::qt::kCoordV, l.y2);
    ecrire(kiv::qt::kCoordH, l.z2);
    ecrire(kiv::qt::kCoordDistance, l.d);
    ecrire(kiv::qt::kCoordAngle, l.a);
}

void EcrireEchelleLectureCoord(TKivDoc& doc, TDessin& dessin) {
    kiv::qt::TWindow* fenetre = doc.GetPal(kPalCoordonnees);
    if (fenetre == nullptr) return;
    kiv::qt::TView* v = fenetre->FindSubView(kiv::qt::kCoordZoom);
    if (v == nullptr) return;
    XPoint2 centre;
    // The starting values give a readable "1 / 1" should the scale be left unset.
    int32_t num = 1, den = 1;
    dessin.GetEchelle(centre, num, den);
    v->SetText(TexteEchelle(num, den));
}
