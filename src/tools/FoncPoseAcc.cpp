/*
 * Places 3D library objects by building each from a construction history, once for good on the
 * last click and again as a throwaway preview while the cursor moves. Do and Apercu both reach the
 * virtual CalculNewAcc, where a tool decides which clicks, axes and values its history holds;
 * Construire then reserves the element, has the history filled and replays it. A builder returns
 * null with the database unlocked, or an element with the locks held, which Do or Montrer releases
 * after use. The settings are read afresh at each build, so a changed setting shows in the next
 * preview.
 */
#include "tools/FoncPoseAcc.h"

#include <iterator>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/TraceFamille.h"
#include "elements/Accessoire3D.h"
#include "elements/BddListe.h"
#include "geometry/PlanProj.h"
#include "values/ElemParam.h"
#include "values/PrefSnap.h"
#include "values/PreferenceDoc.h"
#include "views/TDessin.h"

namespace {

// The insertion points in the order the keys walk them: the object's own
// origin, the bottom ring of its box (corners and edge middles in turn),
// the bottom centre, the middle ring, the centre, the top ring, the top
// centre.
constexpr int16_t kCycle[] = {-1, 0,  8,  1,  9, 2,  10, 3,  11, 20, 12, 21, 13, 22,
                              14, 23, 15, 24, 26, 4, 16, 5,  17, 6,  18, 7,  19, 25};
// 28 entries, counted from the table so that the wrap-around in PointInsertionVoisin follows if a
// point is added or removed.
constexpr int kNbCycle = int(std::size(kCycle));

// The first three values of the placing histories: the angle x 1000, the
// insertion point and the vertical option.
void ValeursPlacement(Historique& h, const Acc3Param& p) {
    // These take value slots 1 to 3, so a history that needs more values starts them at slot 4. An
    // angle of 90 is stored as 90000, and any non-zero vertical option becomes exactly 1.
    h.SetParam(p.fAngle.Get() * 1000.0, 1);
    h.SetParam(double(p.fPointInsertion.Get()), 2);
    h.SetParam(p.fVert != 0 ? 1.0 : 0.0, 3);
}

// A history has slots for points and for numbers only, so directions travel as points made from a
// vector.
PntC Vecteur(const XVecteur3& v) {
    PntC c;
    c.Init(&v);
    return c;
}

}  // namespace

// ---------------------------------------------------------------------------
// The common part

FoncPoseAcc::FoncPoseAcc() : FoncPoseAcc(Accessoire3D::kParVecteurs, 1) {}

// The click count given here also drives the common code: Do takes the point of that number as the
// last one, and Apercu waits until exactly one click is left to give.
FoncPoseAcc::FoncPoseAcc(int16_t commande, int32_t clics) {
    fCommande = commande;
    fNbClicsVoulus = clics;
    fMemePoint = 0;
    fSurRelache = 0;
}

// Null without a document or without its preferences, so callers test the result before they use
// it. The block belongs to the preferences, and changes made through the pointer are changes to
// the document's settings.
Acc3Param* FoncPoseAcc::GetAcc3Param() const {
    return fDoc != nullptr && fDoc->GetPreferences() != nullptr ? fDoc->GetPreferences()->fAcc3Param : nullptr;
}

bool FoncPoseAcc::AvecHistorique() const {
    return fDoc != nullptr && fDoc->GetPreferences() != nullptr &&
           fDoc->GetPreferences()->fPrefSnap->fSwitch[PrefSnap::kHist] != 0;
}

// Going back adds 27 instead of subtracting 1, which keeps the index positive before the modulo.
// From -1 at index 0, back gives 27 % 28 = 27, the value 25; from 25, forward gives 28 % 28 = 0,
// the value -1 again.
int16_t FoncPoseAcc::PointInsertionVoisin(int16_t type, bool avant) {
    for (int k = 0; k < kNbCycle; ++k)
        if (kCycle[k] == type)
            return kCycle[(k + (avant ? 1 : kNbCycle - 1)) % kNbCycle];
    return type;
}

void FoncPoseAcc::SwapParam1() {
    if (Acc3Param* p = GetAcc3Param())
        p->fPointInsertion.Set(PointInsertionVoisin(p->fPointInsertion.Get(), true));
    if (fDoc != nullptr)
        fDoc->UpdatePalKiV(BddListe::kPaletteAcc3, 0);
}

void FoncPoseAcc::SwapParam2() {
    if (Acc3Param* p = GetAcc3Param())
        p->fPointInsertion.Set(PointInsertionVoisin(p->fPointInsertion.Get(), false));
    if (fDoc != nullptr)
        fDoc->UpdatePalKiV(BddListe::kPaletteAcc3, 0);
}

// Returns an entry number and never a pointer, because the locks taken by the loading test are
// released before the return. Callers can therefore reserve an element afterwards without holding
// on to the library.
uint32_t FoncPoseAcc::EntreeChargee(bool demander) {
    Acc3Param* p = GetAcc3Param();
    if (fBase == nullptr || p == nullptr)
        return 0;
    uint32_t n = p->fAccessoire.Get();
    if (fBase->GetAcc3Base(n) == nullptr) {
        n = 0;
        if (demander) {
            const int32_t choisie = fBase->SetAcc3Base();
            n = choisie > 0 ? uint32_t(choisie) : 0;
            // Stored even when the user chooses nothing: the setting then becomes 0, as the old
            // entry did not load.
            p->fAccessoire.Set(n);
        }
    }
    fBase->Unlock();
    return n;
}

// The settings must exist, as they are read here without a test; the callers check them first. Z
// is taken from X and Y, so it follows the work plane's orientation, and each axis then gets its
// own length: a scale of 1.5 gives a vector 1500 long. Without a view the axes are those of a
// default plane.
void FoncPoseAcc::Axes(XVecteur3& x, XVecteur3& y, XVecteur3& z) const {
    PlanProj plan;
    if (TDessin* dessin = GetDessin())
        dessin->GetPlanTravail(plan);
    const Acc3Param* p = GetAcc3Param();
    x = plan.GetX();
    y = plan.GetY();
    z = x ^ y;
    x.Normer(1000.0 * p->fDilX.Get());
    y.Normer(1000.0 * p->fDilY.Get());
    z.Normer(1000.0 * p->fDilZ.Get());
}

// The counts are used twice, for the room reserved with the element and for the history itself,
// and must cover the highest slot that the filling function writes. That function runs before this
// method returns, so callers may capture their local variables by reference.
Accessoire3D* FoncPoseAcc::Construire(bool demander, uint32_t commande, uint32_t nbPnt, uint32_t nbVal,
                                      const std::function<void(Historique&)>& remplir) {
    const uint32_t n = EntreeChargee(demander);
    Acc3Param* p = GetAcc3Param();
    // No unlocking is needed on this path, since EntreeChargee has already released what it took.
    if (n == 0 || p == nullptr)
        return nullptr;
    Accessoire3D* a = fBase->Nouveau<Accessoire3D>(nbPnt, nbVal);
    if (a == nullptr) {
        fBase->Unlock();
        return nullptr;
    }
    a->IAccessoire(fBase, p, n);
    a->SetInsertPtType(p->fPointInsertion.Get());
    Historique* h = nullptr;
    if (a->GetNewHistorique(&h, commande, nbPnt, nbVal) != 0 || h == nullptr) {
        fBase->Unlock();
        return nullptr;
    }
    // All slots must be filled before the replay, which computes the object from them.
    remplir(*h);
    if (a->ExecuteHistos() != 0) {
        fBase->Unlock();
        return nullptr;
    }
    // Only possible after the replay: the computed object stays, without the record it was
    // computed from.
    if (!AvecHistorique())
        a->EffaceHistorique(uint32_t(sizeof(Accessoire3D)));
    return a;
}

// Four points and three values: the insertion click, the three scaled axes, then the placing
// values. The scales need no value slots here because the lengths of the axes carry them.
Accessoire3D* FoncPoseAcc::CalculNewAcc(const PntC& dernier, bool demander) {
    const Acc3Param* p = GetAcc3Param();
    if (p == nullptr)
        return nullptr;
    XVecteur3 x, y, z;
    Axes(x, y, z);
    return Construire(demander, Accessoire3D::kParVecteurs, 4, 3, [&](Historique& h) {
        h.SetPntC(dernier, 1);
        h.SetPntC(Vecteur(x), 2);
        h.SetPntC(Vecteur(y), 3);
        h.SetPntC(Vecteur(z), 4);
        ValeursPlacement(h, *p);
    });
}

// Shared by the row tools and by the grid's first preview, hence the command as a parameter. The
// line's two ends come before the axes, and the step along X is stored as it is, without the
// factor 1000 that the angle gets. Click 1 must have been given.
Accessoire3D* FoncPoseAcc::CalculLigne(const PntC& dernier, bool demander, uint32_t commande) {
    const Acc3Param* p = GetAcc3Param();
    if (p == nullptr)
        return nullptr;
    XVecteur3 x, y, z;
    Axes(x, y, z);
    const PntC c1 = GetPntC(1);
    return Construire(demander, commande, 5, 4, [&](Historique& h) {
        h.SetPntC(c1, 1);
        h.SetPntC(dernier, 2);
        h.SetPntC(Vecteur(x), 3);
        h.SetPntC(Vecteur(y), 4);
        h.SetPntC(Vecteur(z), 5);
        ValeursPlacement(h, *p);
        h.SetParam(p->fPasX.Get(), 4);
    });
}

// The click count goes back to 0 whether or not an object was placed, so a failed build or a
// cancelled library choice leaves the tool ready for a new first click.
int16_t FoncPoseAcc::Do() {
    if (fBase != nullptr) {
        if (Accessoire3D* a = CalculNewAcc(GetPntC(int16_t(fNbClicsVoulus)), true)) {
            if (fBase->AjouterElement(a, 1, 0) >= 0) {
                const uint32_t id = a->GetID();
                // Fetched again by its number once added, so that the box and the drawing are made
                // from the element registered in the database.
                if (ElemBase* e = fBase->GetElem(id)) {
                    e->CalculEncombrement();
                    if (TDessin* dessin = GetDessin())
                        kiv::database::TraceUneFamille(*e, dessin);
                }
            }
        }
        fBase->Unlock();
    }
    fNbClics = 0;
    return 0;
}

// With three clicks wanted, nothing is built until two are given. The library test passes false,
// as a question to the user on each cursor movement would make the tool unusable.
Accessoire3D* FoncPoseAcc::Apercu(const PntC& curseur) {
    if (fBase == nullptr || GetNbClics() != fNbClicsVoulus - 1 || EntreeChargee(false) == 0)
        return nullptr;
    Accessoire3D* a = CalculNewAcc(curseur, false);
    if (a != nullptr)
        a->FlagON(ElemFlag::kSimplifie);
    return a;
}

// Takes null as well and still unlocks, so Reticule can pass on whatever Apercu returns.
void FoncPoseAcc::Montrer(Accessoire3D* a) {
    if (a != nullptr)
        if (TDessin* dessin = GetDessin())
            a->Trace(dessin);
    if (fBase != nullptr)
        fBase->Unlock();
}

void FoncPoseAcc::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    Montrer(Apercu(GetLastPntC()));
}

// ---------------------------------------------------------------------------
// Rows

FoncPoseAccLigne::FoncPoseAccLigne(int16_t commande) : FoncPoseAcc(commande, 2) {}

// The tool's command number is also the history's command, which is how one class serves both
// kinds of row.
Accessoire3D* FoncPoseAccLigne::CalculNewAcc(const PntC& dernier, bool demander) {
    return CalculLigne(dernier, demander, uint32_t(fCommande));
}

// ---------------------------------------------------------------------------
// Grids

FoncPoseAccPlan::FoncPoseAccPlan() : FoncPoseAcc(Accessoire3D::kPlan, 3) {}

// Extends the row's layout by one click and one step: points 1 to 3 are the clicks and 4 to 6 the
// axes, values 4 and 5 the steps along X and Y.
Accessoire3D* FoncPoseAccPlan::CalculNewAcc(const PntC& dernier, bool demander) {
    const Acc3Param* p = GetAcc3Param();
    if (p == nullptr)
        return nullptr;
    XVecteur3 x, y, z;
    Axes(x, y, z);
    const PntC c1 = GetPntC(1), c2 = GetPntC(2);
    return Construire(demander, Accessoire3D::kPlan, 6, 5, [&](Historique& h) {
        h.SetPntC(c1, 1);
        h.SetPntC(c2, 2);
        h.SetPntC(dernier, 3);
        h.SetPntC(Vecteur(x), 4);
        h.SetPntC(Vecteur(y), 5);
        h.SetPntC(Vecteur(z), 6);
        ValeursPlacement(h, *p);
        h.SetParam(p->fPasX.Get(), 4);
        h.SetParam(p->fPasY.Get(), 5);
    });
}

// The common preview would stay empty after click 1, since it waits for two clicks. The other
// cases go to it, including a library that does not load, for which it gives null too.
Accessoire3D* FoncPoseAccPlan::Apercu(const PntC& curseur) {
    if (fBase == nullptr || GetNbClics() != 1 || EntreeChargee(false) == 0)
        return FoncPoseAcc::Apercu(curseur);
    Accessoire3D* a = CalculLigne(curseur, false, Accessoire3D::kLigne);
    if (a != nullptr)
        a->FlagON(ElemFlag::kSimplifie);
    return a;
}

// ---------------------------------------------------------------------------
// Turned towards a point

FoncPoseAcc2Pt::FoncPoseAcc2Pt() : FoncPoseAcc(Accessoire3D::kDeuxPoints, 2) {}

// The X direction comes from the two clicks, so only the plane's normal is stored, and the scales
// go in as values 4 to 6: a scale of 2 becomes 2000. The normal falls back to the vertical without
// a view.
Accessoire3D* FoncPoseAcc2Pt::CalculNewAcc(const PntC& dernier, bool demander) {
    const Acc3Param* p = GetAcc3Param();
    if (p == nullptr)
        return nullptr;
    XPoint3 origine;
    XVecteur3 normale(0, 0, 1);
    if (TDessin* dessin = GetDessin())
        dessin->GetPlanTravail(origine, normale);
    normale.Normer(1000.0 * p->fDilZ.Get());
    const PntC c1 = GetPntC(1);
    return Construire(demander, Accessoire3D::kDeuxPoints, 3, 6, [&](Historique& h) {
        h.SetPntC(c1, 1);
        h.SetPntC(dernier, 2);
        h.SetPntC(Vecteur(normale), 3);
        ValeursPlacement(h, *p);
        h.SetParam(p->fDilX.Get() * 1000.0, 4);
        h.SetParam(p->fDilY.Get() * 1000.0, 5);
        h.SetParam(p->fDilZ.Get() * 1000.0, 6);
    });
}

void FoncPoseAcc2Pt::Reticule(XPoint3& curseur) {
    FoncPoseAcc::Reticule(curseur);
    if (GetNbClics() == 1)
        TraitDepuisClic1(curseur);
}

// ---------------------------------------------------------------------------
// Stretched onto three points

FoncPose1Acc3Pt::FoncPose1Acc3Pt(int16_t commande) : FoncPoseAcc(commande, 3) {}

// The clicks fix the object's position and direction, so the placing values are left out and the
// scales take value slots 1 to 3. This order differs from the other tools, where slot 1 is the
// angle. The normal is stored without scaling.
Accessoire3D* FoncPose1Acc3Pt::CalculNewAcc(const PntC& dernier, bool demander) {
    const Acc3Param* p = GetAcc3Param();
    if (p == nullptr)
        return nullptr;
    PlanProj plan;
    if (TDessin* dessin = GetDessin())
        dessin->GetPlanTravail(plan);
    const XVecteur3 normale = plan.GetNormal();
    const PntC c1 = GetPntC(1), c2 = GetPntC(2);
    return Construire(demander, uint32_t(fCommande), 4, 3, [&](Historique& h) {
        h.SetPntC(c1, 1);
        h.SetPntC(c2, 2);
        h.SetPntC(dernier, 3);
        h.SetPntC(Vecteur(normale), 4);
        h.SetParam(p->fDilX.Get() * 1000.0, 1);
        h.SetParam(p->fDilY.Get() * 1000.0, 2);
        h.SetParam(p->fDilZ.Get() * 1000.0, 3);
    });
}

Accessoire3D* FoncPose1Acc3Pt::Apercu(const PntC& curseur) {
    // Drawn with the element's own pen.
    if (fBase == nullptr || GetNbClics() != 2 || EntreeChargee(false) == 0)
        return nullptr;
    return CalculNewAcc(curseur, false);
}

// After click 1 there is no preview yet, so the line from that click is the only sign of the
// length being set; after click 2 the object itself replaces it.
void FoncPose1Acc3Pt::Reticule(XPoint3& curseur) {
    FoncPoseAcc::Reticule(curseur);
    if (GetNbClics() == 1)
        TraitDepuisClic1(curseur);
}
