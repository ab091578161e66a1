/*
 * Turns a polygon of three or four points, its border flags and a mode into plane sets for an
 * equation list. CalculEqV and CalculAntiEq share CalculListe, which checks the polygon and the
 * room left before Plans builds the planes. CalculMasque builds its own set, because there PrmPers
 * decides the hidden side and the shift of the planes. Points must be set by an Init first, since
 * mode kAucun counts as empty.
 */
#include "perspective/VolClip.h"

#include "perspective/BilanPers.h"
#include "perspective/EqListe.h"
#include "perspective/Faclip.h"
#include "perspective/PrmCoupe.h"
#include "perspective/PrmPers.h"

namespace {
void Bug(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPersVol, "VolClip");
}
}  // namespace

void VolClip::Init() {
    OublieTaille();
    SetTailleMini();
    SetNbElem(0);
    fMode = kAucun;
    for (auto& b : fBord)
        b = 0;
}

void VolClip::Init(const XPoint3* points, int32_t n) {
    Init();
    // Clamped to what fPoint holds: -2 gives 0 and 6 gives 4, the extra points being ignored.
    const int32_t c = n < 0 ? 0 : (n > kNbMax ? kNbMax : n);
    SetNbElem(c);
    fMode = kClip;
    for (int32_t i = 0; i < c; ++i)
        fPoint[i] = points[i];
    SetBord(-1);
}

void VolClip::Init(const VolClip& autre) {
    Init();
    SetNbElem(autre.GetNbElem());
    fMode = autre.fMode;
    for (int32_t i = 0; i < kNbMax; ++i) {
        fPoint[i] = autre.fPoint[i];
        fBord[i] = autre.fBord[i];
    }
}

void VolClip::SetBord(int32_t i) {
    if (i < 0) {
        for (int32_t k = 0; k < GetNbElem(); ++k)
            fBord[k] = 1;
    } else if (i >= kNbMax) {
        Bug(361, __LINE__);
    } else {
        fBord[i] = 1;
    }
}

void VolClip::UnSetBord(int32_t i) {
    if (i < 0) {
        for (int32_t k = 0; k < GetNbElem(); ++k)
            fBord[k] = 0;
    } else if (i >= kNbMax) {
        Bug(362, __LINE__);
    } else {
        fBord[i] = 0;
    }
}

void VolClip::SetBord(unsigned char b0, unsigned char b1, unsigned char b2, unsigned char b3) {
    fBord[0] = b0;
    fBord[1] = b1;
    fBord[2] = b2;
    fBord[3] = b3;
}

bool VolClip::IsBord(int32_t i) const {
    if (i < 0 || i >= kNbMax) {
        Bug(360, __LINE__);
        return false;
    }
    return fBord[i] != 0;
}

XVecteur3 VolClip::GetNormal() const {
    XVecteur3 n = (fPoint[1] - fPoint[0]) ^ (fPoint[2] - fPoint[1]);
    n.Diminuer();
    return n;
}

void VolClip::Quatre(XPoint3* q) const {
    const int32_t n = GetNbElem();
    for (int32_t i = 0; i < kNbMax; ++i)
        q[i] = fPoint[i < n ? i : (n > 0 ? n - 1 : 0)];
}

void VolClip::GetFaceSupport(XPlan& plan) const {
    XPoint3 q[kNbMax];
    Quatre(q);
    plan.Init(q, kNbMax);
}

Envelope VolClip::GetVolume() const {
    Envelope e;
    e.InitPleine();
    return e;
}

void VolClip::MAJ(Envelope& e) const {
    e.InitPleine();
}

bool VolClip::EstVide() const {
    const int32_t n = GetNbElem();
    if (fMode == kAucun || n < 3) {
        Bug(359, __LINE__);
        return true;
    }
    // Counts the sides whose ends are apart. A triangle with two merged points has only 2 and is
    // empty without an anomaly.
    int32_t bords = 0;
    for (int32_t i = 0; i < n; ++i)
        if (!fPoint[i].EstProcheDe(fPoint[(i + 1) % n]))
            ++bords;
    if (bords < 3)
        return true;
    if (n == 3)
        return false;
    // Merged opposite corners fold the quadrilateral flat: with points 0 and 2 together, sides 0-1
    // and 1-2 coincide.
    if (fPoint[0].EstProcheDe(fPoint[2])) {
        Bug(535, __LINE__);
        return true;
    }
    if (fPoint[1].EstProcheDe(fPoint[3])) {
        Bug(536, __LINE__);
        return true;
    }
    // One collapsed side leaves a triangle in shape, yet it counts as empty here: a triangle has
    // to be given as three points.
    if (bords == 3) {
        Bug(537, __LINE__);
        return true;
    }
    return false;
}

// plans needs room for one plane per flagged border and one more for the mode. Returns the number
// written, 0 for a null observer.
int32_t VolClip::Plans(XPlan* plans, const PVec3& obs, bool anti) const {
    const int32_t n = GetNbElem();
    auto oriente = [anti](XPlan& p, const XPoint3& q) {
        if (anti)
            p.MakeCach(q);
        else
            p.MakeVisi(q);
    };
    int32_t k = 0;
    if (!obs.IsNul()) {
        for (int32_t i = 0; i < n; ++i) {
            if (fBord[i] == 0)
                continue;
            XPlan& p = plans[k++];
            p.Init(fPoint[i], fPoint[(i + 1) % n], obs);
            // The next vertex tells the inner side. With four points the last one is used too,
            // since vertex i+2 may be in line with the side: side 0-1 uses 2, then 3.
            oriente(p, fPoint[(i + 2) % n]);
            if (n == 4)
                oriente(p, fPoint[(i + 3) % 4]);
        }
    }
    if (fMode == kAntiPapillon && obs.IsPoint()) {
        XPlan& p = plans[k++];
        // Parallel to the polygon but moved to the eye, so it applies to a point observer only;
        // the polygon's points then give its orientation.
        p.Init(fPoint[0], fPoint[1], fPoint[2]);
        p.SetOrigine(obs.GetPoint());
        for (int32_t i = 0; i < n; ++i)
            oriente(p, fPoint[i]);
    } else if (fMode == kCoupe && !obs.IsNul()) {
        // This plane stays on the polygon and the observer itself gives the side, so the space on
        // the eye's side is kept, or hidden when anti is true.
        XPlan& p = plans[k++];
        p.Init(fPoint[0], fPoint[1], fPoint[2]);
        if (anti)
            p.MakeCach(obs);
        else
            p.MakeVisi(obs);
    }
    return k;
}

void VolClip::CalculListe(EqListe& liste, const PVec3& obs, bool anti) const {
    if (EstVide()) {
        Bug(anti ? 365 : 363, __LINE__);
        liste.AjouteFixe(kCA);
        return;
    }
    if (liste.IsNotTailleDispo(Faclip::EvalueTaille(4))) {
        Bug(anti ? 366 : 364, __LINE__);
        liste.AjouteFixe(kCA);
        return;
    }
    XPlan plans[kNbMax + 1];
    // anti reverses both the planes' orientation and the way they are combined. The two changes
    // belong together: the opposite of being inside every plane is being outside at least one.
    const int32_t k = Plans(plans, obs, anti);
    // A set without plane is dropped by the list: it shows everything.
    if (anti)
        liste.AjouteFac(k, plans);
    else
        liste.AjouteClip(k, plans);
}

void VolClip::CalculEqV(EqListe& liste, const PVec3& obs) const {
    CalculListe(liste, obs, false);
}

void VolClip::CalculAntiEq(EqListe& liste, const PVec3& obs) const {
    CalculListe(liste, obs, true);
}

void VolClip::CalculEqBord(EqListe& liste) const {
    if (EstVide()) {
        Bug(367, __LINE__);
        return;
    }
    const int32_t n = GetNbElem();
    const XVecteur3 N = GetNormal();
    XPlan plans[kNbMax];
    int32_t k = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (fBord[i] == 0)
            continue;
        XPlan& p = plans[k++];
        // The normal takes the observer's place, which makes the set a prism and needs no eye.
        p.Init(fPoint[i], fPoint[(i + 1) % n], N);
        p.MakeVisi(fPoint[(i + 2) % n]);
        if (n == 4)
            p.MakeVisi(fPoint[(i + 3) % 4]);
        p.AjusterCA(fPoint[i]);
        p.AjusterCA(fPoint[(i + 1) % n]);
        p.EcarterP();
    }
    liste.AjouteClip(k, plans);
}

void VolClip::CalculMasque(PrmPers& prm) const {
    EqListe* liste = prm.GetMasque();
    if (liste == nullptr)
        return;
    if (EstVide()) {
        Bug(368, __LINE__);
        liste->AjouteFixe(kCA);
        return;
    }
    XPlan s;
    GetFaceSupport(s);
    if (s.EstVide()) {
        Bug(369, __LINE__);
        liste->AjouteFixe(kCA);
        return;
    }
    const PVec3 obs = prm.GetObs();
    // Seen edge-on from the eye, or face-on along a direction: the polygon
    // covers nothing it could let through.
    if ((obs.IsPoint() && s.Contient(obs.GetPoint())) ||
        (obs.IsVecteur() && s.EstOrtho(obs.GetVecteur()))) {
        liste->AjouteFixe(kCA);
        return;
    }
    const int32_t n = GetNbElem();
    XPlan plans[kNbMax + 1];
    int32_t k = 0;
    if (!obs.IsNul()) {
        for (int32_t i = 0; i < n; ++i) {
            if (fBord[i] == 0)
                continue;
            XPlan& p = plans[k];
            p.Init(fPoint[i], fPoint[(i + 1) % n], obs);
            // An eye in line with this side defines no plane with it. k has not moved yet, so the
            // next border reuses the slot.
            if (p.EstVide())
                continue;
            p.MakeVisi(fPoint[(i + 2) % n]);
            if (n == 4)
                p.MakeVisi(fPoint[(i + 3) % 4]);
            // The shift is done while the polygon is on the visible side, so it starts from the
            // same orientation whether or not the plane is inverted afterwards.
            if (prm.IsBordInt())
                p.EcarterM();
            else if (prm.IsBordExt())
                p.EcarterP();
            if (prm.IsCacheExt())
                p.Inverser();
            ++k;
        }
    }
    if (fMode == kCoupe) {
        XPlan& p = plans[k++];
        p = s;
        p.MakeCach(obs);
        if (prm.IsFaceInt())
            p.EcarterM();
        else if (prm.IsFaceExt())
            p.EcarterP();
        if (prm.IsCacheInt())
            p.MakeCach(obs);
        else
            p.MakeVisi(obs);
    } else if (fMode == kAntiPapillon && obs.IsPoint()) {
        XPlan& p = plans[k++];
        p = s;
        // The side is settled while the plane is still on the polygon: once moved to the eye it
        // contains the eye, which could no longer tell the sides apart.
        p.MakeCach(obs);
        if (prm.IsCacheInt())
            p.MakeCach(obs);
        else
            p.MakeVisi(obs);
        p.SetOrigine(obs.GetPoint());
        p.AjusterCA(obs.GetPoint());
    }
    // Reached, for example, in mode kClip with a null observer or no border flagged.
    if (k == 0) {
        Bug(370, __LINE__);
        return;
    }
    liste->AjouteFaclip(plans, k, prm.GetCacheExt());
}

void VolClip::CalculMasqueInterCoupe(PrmPers& prm, int32_t tranche) const {
    const PrmCoupe& coupe = prm.GetCoupe();
    if (!coupe.IsOpaque(tranche) || prm.GetMasque() == nullptr)
        return;
    CalculMasque(prm);
    XPlan bornes[2];
    const int32_t nb = coupe.GetPlanOpaque(bornes, tranche);
    if (nb <= 0)
        return;
    if (prm.IsCacheExt())
        for (int32_t i = 0; i < nb; ++i)
            bornes[i].Inverser();
    prm.GetMasque()->AjouteFaclip(bornes, nb, prm.GetCacheInt());
}

int32_t VolClip::Voir(const XPlan& plan) const {
    RegleCote regle;
    // Stops as soon as the rule returns false for a point; flags and mode play no part in the
    // answer.
    for (int32_t i = 0; i < GetNbElem(); ++i)
        if (!regle.Ajoute(plan.Voir(fPoint[i]), false))
            break;
    return regle.Reponse();
}
