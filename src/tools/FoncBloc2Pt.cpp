/*
 * Builds free-standing blocks from clicks. The shared path turns the clicked points, the work
 * plane and the block settings into a construction history, has the block replay it in the
 * database's free room, then either draws the result as a preview and abandons it or registers it.
 * The database lock is the shared state: a block comes back from building with the database
 * locked, and whoever receives it must unlock; a null block comes back already unlocked. The
 * triangle tool runs this path three times per triangle and keeps two points between triangles to
 * make strips.
 */
#include "tools/FoncBloc2Pt.h"

#include <cmath>
#include <vector>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Historique.h"
#include "database/TraceFamille.h"
#include "elements/Bloc.h"
#include "tools/FoncCrBloc.h"
#include "values/ElemParam.h"
#include "values/PrefSnap.h"
#include "values/PreferenceDoc.h"
#include "views/TDessin.h"

namespace {

// Angles enter a history as whole hundredths of a degree: a right angle, pi / 2 radians, gives 90
// * 100 = 9000.
double Centiemes(double radians) { return std::round(radians * 180.0 / EAngle::kPi * 100.0); }

// The bytes the first block of a triangle asks for beyond room for the
// three records: what registering them takes.
constexpr uint32_t kMargeTriangle = 468;

}  // namespace

// ---------------------------------------------------------------------------
// FoncBlocPoints

BlocParam* FoncBlocPoints::GetBlocParam() const {
    return fDoc != nullptr && fDoc->GetPreferences() != nullptr ? fDoc->GetPreferences()->fBlocParam : nullptr;
}

bool FoncBlocPoints::AvecHistorique() const {
    return fDoc != nullptr && fDoc->GetPreferences() != nullptr &&
           fDoc->GetPreferences()->fPrefSnap->fSwitch[PrefSnap::kHist] != 0;
}

// Construire reads exactly this many entries from its points array, so a command added here needs
// callers that supply as many. The default covers the four triangle commands.
int32_t FoncBlocPoints::NbClicsHistorique() const {
    switch (fCommande) {
        case Bloc::kMurCentre:
        case Bloc::kMurDepart: return 2;
        case Bloc::kMurInsertion: return 1;
        case Bloc::kQuadrilatere:
        case Bloc::kQuadrilaterePlans: return 4;
        default: return 3;
    }
}

Bloc* FoncBlocPoints::Construire(const PntC* points, bool* sansPlace) {
    BlocParam* p = GetBlocParam();
    if (fBase == nullptr || p == nullptr)
        return nullptr;
    const int32_t n = NbClicsHistorique();
    // Without a view the plane falls back to the horizontal one through the origin.
    XPoint3 origine(0.0, 0.0, 0.0);
    XVecteur3 normale(0.0, 0.0, 1.0);
    if (TDessin* dessin = GetDessin())
        dessin->GetPlanTravail(origine, normale);
    normale.Normer(1000.0);
    PntC planPoint, planNormale;
    planPoint.Init(&origine);
    planNormale.Init(&normale);

    // Only these commands store a point of the plane besides its normal. A triangle then has 3 + 1
    // + 1 = 5 points and a quadrilateral 4 + 1 + 1 = 6, the counts their constructors put in
    // fNbPntHist.
    const bool avecPlan = fCommande == Bloc::kTiersPlans || fCommande == Bloc::kTiersPlans2 ||
                          fCommande == Bloc::kQuadrilaterePlans;
    std::vector<PntC> pts(points, points + n);
    if (avecPlan)
        pts.push_back(planPoint);
    // The normal goes last in the list, after the clicks and the optional plane point; the history
    // finds its points by position, so this order must stay.
    pts.push_back(planNormale);

    const double vertical = p->fVert != 0 ? 1.0 : 0.0;
    // Values are found by position too. The list lengths 7, 8, 3 and 1 have to agree with the
    // fNbValHist of the constructors, from which the triangle tool computes the room it needs.
    std::vector<double> vals;
    switch (fCommande) {
        case Bloc::kMurCentre:
        case Bloc::kMurDepart:
            vals.resize(7);
            FoncCrBloc::ValeursMur(*p, vals.data());
            break;
        case Bloc::kMurInsertion:
            vals = {double(p->fLargeur.Get()), double(p->fBase.Get()), double(p->fHauteur.Get()),
                    double(p->fCourt20.Get()), double(p->fLongueur.Get()), Centiemes(p->fAngle.Get()),
                    vertical, Centiemes(p->fAngle2.Get())};
            break;
        case Bloc::kTiers:
        case Bloc::kTiers2:
        case Bloc::kQuadrilatere:
            vals = {double(p->fBase.Get()), double(p->fHauteur.Get()), vertical};
            break;
        default:
            vals = {vertical};
            break;
    }

    // The room asked for depends on the final point and value counts, so both lists are complete
    // before this call.
    Bloc* bloc = fBase->Nouveau<Bloc>(uint32_t(pts.size()), uint32_t(vals.size()));
    if (bloc == nullptr) {
        fBase->Unlock();
        // Only a lack of room is reported here; the later failures leave the flag alone, which
        // lets the triangle tool tell "stop" from "skip this block".
        if (sansPlace != nullptr)
            *sansPlace = true;
        return nullptr;
    }
    bloc->IBloc(fBase, p);
    bloc->SetComposition(uint32_t(p->fEntier1));
    bloc->SetCouleur(p->fCouleur.Get());
    Historique* h = nullptr;
    if (bloc->GetNewHistorique(&h, uint32_t(fCommande), uint32_t(pts.size()), uint32_t(vals.size())) != 0 ||
        h == nullptr) {
        fBase->Unlock();
        return nullptr;
    }
    // History slots count from 1, the vectors from 0.
    for (size_t i = 0; i < pts.size(); ++i)
        h->SetPntC(pts[i], int16_t(i + 1));
    for (size_t i = 0; i < vals.size(); ++i)
        h->SetParam(vals[i], int16_t(i + 1));
    if (bloc->ExecuteHistos() != 0) {
        fBase->Unlock();
        return nullptr;
    }
    // The history is dropped only after it has run, since running it is what gives the block its
    // corners.
    if (!AvecHistorique())
        bloc->EffaceHistorique(uint32_t(sizeof(Bloc)));
    // The database stays locked here because the caller still uses the block; it unlocks once the
    // block is drawn or registered.
    return bloc;
}

// For three clicks, slots 1 and 2 fill pts[0] and pts[1] and `dernier` goes to pts[2]. With a
// single click the loop does nothing and `dernier` is the only point.
Bloc* FoncBlocPoints::CalculBloc(const PntC& dernier) {
    const int32_t n = NbClicsHistorique();
    PntC pts[4];
    for (int32_t i = 0; i + 1 < n; ++i)
        pts[i] = GetPntC(int16_t(i + 1));
    pts[n - 1] = dernier;
    return Construire(pts);
}

int16_t FoncBlocPoints::Enregistrer(Bloc* bloc) {
    // No unlock on this path: Construire released the database before it returned null.
    if (bloc == nullptr)
        return -1;
    if (fBase->AjouterElement(bloc, 1, 0) < 0) {
        fBase->Unlock();
        return -1;
    }
    // Drawing comes before the unlock, while the block pointer may still be used.
    if (TDessin* dessin = GetDessin())
        kiv::database::TraceUneFamille(*bloc, dessin);
    fBase->Unlock();
    return 0;
}

void FoncBlocPoints::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    if (fBase != nullptr && GetNbClics() >= ClicsApercu())
        Apercu();
}

// The last point known to the tool stands in for the click not yet made. The block is never added
// to the database; the unlock simply gives it up, so each cursor move can build a new one.
void FoncBlocPoints::Apercu() {
    Bloc* apercu = CalculBloc(GetLastPntC());
    if (apercu == nullptr)
        return;
    apercu->FlagON(ElemFlag::kSimplifie);
    if (TDessin* dessin = GetDessin())
        apercu->Trace(dessin);
    fBase->Unlock();
}

// ---------------------------------------------------------------------------
// FoncBloc2Pt

FoncBloc2Pt::FoncBloc2Pt(int16_t commande) {
    fCommande = commande;
    // Two clicks and the plane normal make three points; the seven values are those
    // FoncCrBloc::ValeursMur fills in.
    fNbPntHist = 3;
    fNbValHist = 7;
}

int16_t FoncBloc2Pt::Do() {
    // The count restarts before anything can fail, so the next click begins a new block whatever
    // the result.
    fNbClics = 0;
    if (fBase == nullptr)
        return -1;
    return Enregistrer(CalculBloc(GetPntC(2)));
}

void FoncBloc2Pt::SwapParam1() {
    BlocParam* p = GetBlocParam();
    if (p == nullptr)
        return;
    // The remainder makes the cycle: 1 gives 2, 2 gives 3, and 3 gives 0 + 1 = 1. A value outside
    // 1 to 3 is left as it is.
    if (p->fAlignement >= 1 && p->fAlignement <= 3)
        p->fAlignement = p->fAlignement % 3 + 1;
    if (fDoc != nullptr)
        fDoc->UpdatePalKiV(1003, 0);
}

// ---------------------------------------------------------------------------
// FoncBlocCentre

FoncBlocCentre::FoncBlocCentre(int16_t commande) {
    fCommande = commande;
    fNbClicsVoulus = 1;
    // One click and the plane normal make two points; the eight values are the list Construire
    // writes for kMurInsertion.
    fNbPntHist = 2;
    fNbValHist = 8;
}

int16_t FoncBlocCentre::Do() {
    fNbClics = 0;
    if (fBase == nullptr)
        return -1;
    return Enregistrer(CalculBloc(GetPntC(1)));
}

int16_t FoncBlocCentre::PointSuivant(int16_t p) {
    static constexpr int16_t kCycle[] = {3, 11, 0, 10, 20, 8, 2, 9, 1};
    constexpr int n = int(sizeof kCycle / sizeof kCycle[0]);
    // The index wraps at the end of the table: 1 stands at index 8, and (8 + 1) % 9 = 0 leads back
    // to 3.
    for (int i = 0; i < n; ++i)
        if (kCycle[i] == p)
            return kCycle[(i + 1) % n];
    return p;
}

void FoncBlocCentre::SwapParam1() {
    if (BlocParam* p = GetBlocParam())
        p->fCourt20.Set(PointSuivant(p->fCourt20.Get()));
}

// ---------------------------------------------------------------------------
// FoncBloc3Pt

FoncBloc3Pt::FoncBloc3Pt(int16_t commande) {
    fCommande = commande;
    fNbClicsVoulus = 3;
    const bool plans = commande == Bloc::kTiersPlans || commande == Bloc::kTiersPlans2;
    // Three clicks and the normal, plus the plane point for the two plane commands, which store
    // just the vertical flag as a value.
    fNbPntHist = plans ? 5 : 4;
    fNbValHist = plans ? 1 : 3;
    if (commande == Bloc::kTiers2 || commande == Bloc::kTiersPlans2)
        fMemePoint = 1;
}

Bloc* FoncBloc3Pt::CalculRotation(const PntC& dernier, int rotation, bool* sansPlace) {
    const PntC t[3] = {GetPntC(1), GetPntC(2), dernier};
    // The points are turned, not reordered: rotation 1 gives points 2, 3, 1 and rotation 2 gives
    // 3, 1, 2. Each vertex leads once while the direction round the triangle stays the same.
    const PntC pts[3] = {t[rotation % 3], t[(rotation + 1) % 3], t[(rotation + 2) % 3]};
    return Construire(pts, sansPlace);
}

Bloc* FoncBloc3Pt::CalculBloc(const PntC& dernier) {
    for (int r = 0; r < 3; ++r) {
        bool sansPlace = false;
        // Each try asks for room for the whole triangle.
        const uint32_t s = TailleAvecHistorique(uint32_t(sizeof(Bloc)), uint32_t(fNbPntHist), uint32_t(fNbValHist));
        // This is only a probe: the room is released at once and nothing is written to it. It
        // makes the preview fail under the same condition as Do, so a triangle that Do would
        // refuse for lack of room is not shown.
        if (fBase->GetNouveau(3 * s + kMargeTriangle) == nullptr) {
            fBase->Unlock();
            return nullptr;
        }
        fBase->Unlock();
        if (Bloc* b = CalculRotation(dernier, r, &sansPlace))
            return b;
        // A rotation that merely does not build lets the next one be tried; a lack of room ends
        // the search.
        if (sansPlace)
            return nullptr;
    }
    return nullptr;
}

int16_t FoncBloc3Pt::Do() {
    if (fBase == nullptr) {
        fNbClics = 0;
        return -1;
    }
    // The two points start out different, so they cannot compare equal just because neither was
    // filled in.
    XPoint3 p2(0, 0, 0), p3(1, 1, 1);
    GetPntC(2).GetPt(&p2, fBase);
    GetPntC(3).GetPt(&p3, fBase);
    fBase->Unlock();
    if (p2 == p3) {
        // A click on the previous one: no triangle, and a chain ends.
        fNbClics = 0;
        fPointSauve = PntC();
        return 0;
    }
    // Room for the three records first: a triangle is made whole or not at
    // all.
    const uint32_t s = TailleAvecHistorique(uint32_t(sizeof(Bloc)), uint32_t(fNbPntHist), uint32_t(fNbValHist));
    int16_t resultat = 0;
    if (fBase->GetNouveau(3 * s + kMargeTriangle) == nullptr) {
        fBase->Unlock();
        resultat = -1;
    } else {
        fBase->Unlock();
        // The identifiers of the blocks already registered are kept, not their pointers, as the
        // database is unlocked between rotations.
        std::vector<uint32_t> faits;
        bool premier = true;
        for (int r = 0; r < 3 && resultat == 0; ++r) {
            bool sansPlace = false;
            Bloc* b = CalculRotation(GetPntC(3), r, &sansPlace);
            if (b == nullptr) {
                // A quadrilateral that does not build is simply left out.
                if (sansPlace)
                    resultat = -1;
                continue;
            }
            // Only the first block registered asks for the undo snapshot, so the whole triangle is
            // undone as one step. The flag moves on after a successful registration, so a first
            // rotation that does not build passes the snapshot to the next.
            if (fBase->AjouterElement(b, premier ? 1 : 0, 0) < 0) {
                fBase->Unlock();
                resultat = -1;
                break;
            }
            premier = false;
            faits.push_back(b->GetID());
            if (TDessin* dessin = GetDessin())
                kiv::database::TraceUneFamille(*b, dessin);
            fBase->Unlock();
        }
        // The blocks are looked up again by identifier and removed with their families. They were
        // already drawn, hence the redraw.
        if (resultat != 0) {
            // Not all of the triangle could be registered: none of it stays.
            for (uint32_t id : faits)
                if (ElemBase* e = fBase->GetElem(id))
                    e->TuerFamille(fBase->GetNOFonc());
            fBase->Unlock();
            if (fDoc != nullptr && !faits.empty())
                fDoc->Tracer(2);
        }
    }
    const bool chaine = fCommande == Bloc::kTiers2 || fCommande == Bloc::kTiersPlans2;
    // With fModeChaine set, clicks A, B, C leave B, C in fClics; with it clear they leave A, C.
    // The count of 2 makes the next single click complete a triangle.
    if (chaine && fNbClics >= 3) {
        // The next click makes the triangle of the last two points and it.
        fPointSauve = GetPntC(1);
        fNbClics = 2;
        if (!fClics.empty())
            fClics.erase(fClics.begin() + (fModeChaine != 0 || fClics.size() < 2 ? 0 : 1));
        DecalePntC();
    } else {
        // The strip is over: nothing of it is left to turn about.
        fNbClics = 0;
        fPointSauve = PntC();
    }
    return resultat;
}

void FoncBloc3Pt::SwapParam1() {
    // The mode flips even when no point is saved yet, so a press before the first triangle still
    // counts for it. Since the points are exchanged, a second press restores both mode and points.
    fModeChaine = fModeChaine != 0 ? 0 : 1;
    // Before the first triangle of a strip there is no point to trade: the
    // clicks stay as given.
    if (fPointSauve.GetType() == eIndefini)
        return;
    const PntC premier = GetPntC(1);
    SetPntC(fPointSauve, 1);
    fPointSauve = premier;
}

void FoncBloc3Pt::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    // The path runs through the points kept, which "A" may have traded
    // with the one the previous triangle left: the slots, not the clicks.
    const int32_t n = GetNbClics() < 2 ? GetNbClics() : 2;
    TDessin* d = GetDessin();
    if (d != nullptr && fBase != nullptr && n >= 1) {
        XPoint3 p[3] = {curseur, curseur, curseur};
        for (int32_t i = 0; i < n; ++i)
            GetPntC(int16_t(i + 1)).GetPt(&p[i], fBase);
        GetLastPntC().GetPt(&p[n], fBase);
        fBase->Unlock();
        d->StartPath();
        d->MoveTo(p[0]);
        for (int32_t i = 1; i <= n; ++i)
            d->LineTo(p[i]);
        d->EndPath();
    }
    // The base step of FoncBlocPoints is not called here, so the preview is started directly,
    // after the path is closed and the database unlocked.
    if (fBase != nullptr && GetNbClics() >= 2)
        Apercu();
}

// ---------------------------------------------------------------------------
// FoncBloc4Pt

FoncBloc4Pt::FoncBloc4Pt(int16_t commande) {
    fCommande = commande;
    fNbClicsVoulus = 4;
    // Four clicks and the normal, plus the plane point for kQuadrilaterePlans, which stores only
    // the vertical flag.
    fNbPntHist = commande == Bloc::kQuadrilaterePlans ? 6 : 5;
    fNbValHist = commande == Bloc::kQuadrilaterePlans ? 1 : 3;
}

int16_t FoncBloc4Pt::Do() {
    fNbClics = 0;
    if (fBase == nullptr)
        return -1;
    return Enregistrer(CalculBloc(GetPntC(4)));
}

void FoncBloc4Pt::Reticule(XPoint3& curseur) {
    // Three clicks are enough for a preview block; before that, only the path through the clicks
    // is drawn.
    if (GetNbClics() >= 3) {
        FoncBlocPoints::Reticule(curseur);
        return;
    }
    Fonction::Reticule(curseur);
    CheminDepuisClics(curseur, 2);
}
