/*
 * Builds a chain of blocks from a clicked centre and a clicked block, each new block being the
 * preceding one turned about the centre. Do checks the pick and, for command 11018, gets the
 * junction sides from Cotes before anything is erased or created. Its loop then makes a block,
 * gives it a Historique pointing at the preceding block, executes that to obtain the shape, adds
 * the block to the base and joins the pair. The chain is carried from pass to pass by identifiers,
 * not pointers, because the base is unlocked in between.
 */
#include "tools/FoncRotationChaine.h"

#include <cmath>
#include <utility>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/Recherche.h"
#include "database/TraceFamille.h"
#include "elements/Bloc.h"
#include "geometry/Plan.h"
#include "geometry/TAngle.h"
#include "tools/FoncRaccordL.h"
#include "values/ElemParam.h"
#include "values/PrefSnap.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/TDessin.h"

namespace {

// Both sizes serve to allocate the block and to open its Historique, so they must cover the points
// 1 to 2 and the parameters 1 to 3 that Do sets.
constexpr uint32_t kNbPntHist = 2;
constexpr uint32_t kNbValHist = 3;

// Dividing by n * n lets the normal have any length: p (0,0,5), o at the origin and n (0,0,2) give
// 10 / 4 = 2.5, and p - n * 2.5 is (0,0,0). A null normal returns p unchanged.
XPoint3 Projete(const XPoint3& p, const XPoint3& o, const XVecteur3& n) {
    const double nn = n * n;
    return nn > 0.0 ? p - n * (((p - o) * n) / nn) : p;
}

}  // namespace

FoncRotationChaine::FoncRotationChaine(int16_t commande) {
    fCommande = commande;
    fNbClicsVoulus = 2;
    fNbPntHist = int32_t(kNbPntHist);
    fNbValHist = int32_t(kNbValHist);
}

bool FoncRotationChaine::PtIsEntre2Plan(const XPoint3& p, const XPlan& a, const XPlan& b) {
    auto derriere = [&p](const XPlan& plan) {
        const XVecteur3 n = plan.GetNormal();
        return plan.Sens(p - Projete(p, plan.GetOrigine(), n)) == -1;
    };
    return derriere(a) && derriere(b);
}

int16_t FoncRotationChaine::Cotes(uint32_t id, const XPoint3& centre, int16_t* cotes) {
    TDessin* dessin = GetDessin();
    XPoint3 o;
    XVecteur3 N(0.0, 0.0, 1.0);
    if (dessin != nullptr) dessin->GetPlanTravail(o, N);
    auto* bloc = static_cast<Bloc*>(fBase->GetElem(id));
    XPlan faces[4];
    for (uint32_t f = 0; f < 4; ++f) bloc->GetPlan(faces[f], f);
    const XPoint3 P = Projete(centre, o, N);
    // M is the foot of the perpendicular from the centre to face fm, and the cross product tells
    // on which side of it face fa lies. With N upward, P at the origin, m toward (0,2) and A at
    // (1,2), a ^ m points up: face 1 is then on the clockwise side, so the previous block joins by
    // side 3 and the new one by side 1.
    auto decider = [&](uint32_t fa, uint32_t fb, uint32_t fm, int16_t premier, int16_t second) -> int16_t {
        XPoint3 A, B;
        XVecteur3 na, nb;
        bloc->GetPlanCN(fa, A, na);
        bloc->GetPlanCN(fb, B, nb);
        A = Projete(A, o, N);
        B = Projete(B, o, N);
        const XPoint3 M = Projete(P, faces[fm].GetOrigine(), faces[fm].GetNormal());
        XVecteur3 a = A - P, b = B - P, m = M - P;
        // A null vector has no direction to compare, so a centre lying on one of these points
        // leaves the sides undecided.
        if (a.Norme() <= 0.0 || b.Norme() <= 0.0 || m.Norme() <= 0.0) return -1;
        a.Normer(1000.0);
        b.Normer(1000.0);
        m.Normer(1000.0);
        if (N.EstDeMemeSens(a ^ m)) {
            cotes[0] = premier;
            cotes[1] = second;
            return 1;
        }
        if (N.EstDeMemeSens(b ^ m)) {
            cotes[0] = second;
            cotes[1] = premier;
            return 1;
        }
        return -1;
    };
    int16_t r = 0;
    if (PtIsEntre2Plan(P, faces[1], faces[3]))
        r = decider(1, 3, 0, 3, 1);
    else if (PtIsEntre2Plan(P, faces[0], faces[2]))
        r = decider(0, 2, 1, 258, 256);
    fBase->Unlock();
    return r;
}

int16_t FoncRotationChaine::Do() {
    if (fBase == nullptr || fDoc == nullptr) return -1;
    PreferenceDoc& prefs = *fDoc->GetPreferences();
    const RotParam& rot = *prefs.fRotParam;
    TDessin* dessin = GetDessin();
    XPoint3 o;
    XVecteur3 N(0.0, 0.0, 1.0);
    if (dessin != nullptr) dessin->GetPlanTravail(o, N);
    XPoint3 c, q;
    GetPnt3(&c, 1);
    GetPnt3(&q, 2);
    GetPntC(1).GetPt(&c, fBase);
    GetPntC(2).GetPt(&q, fBase);

    const double rayon = prefs.fSelectParam->GetRayonCalage(dessin);
    ElemBase* e = ChercherUn(fBase, &q, rayon, ElemFlag::kVisiblesPrincipaux, BlocSeul);
    // A block that has children is refused, and only the identifier is kept past Unlock.
    const uint32_t choisi = e != nullptr && e->GetFirstEnfant() == nullptr ? e->GetID() : 0;
    fBase->Unlock();
    if (choisi == 0) {
        fNbClics = 0;
        return -1;
    }
    const double angle = rot.fAngle.Get();
    int16_t cotes[2] = {0, 0};
    bool jonction = false;
    if (fCommande == 11018) {
        const int16_t r = Cotes(choisi, c, cotes);
        if (r < 0) {
            fNbClics = 0;
            return -1;
        }
        jonction = r > 0;
        // Cotes decides for a positive turn; a negative angle runs the chain the other way, so the
        // two sides trade places.
        if (angle < 0.0) std::swap(cotes[0], cotes[1]);
    }

    if (dessin != nullptr) dessin->BeginDrawing(0);
    auto effacer = [&](uint32_t id) {
        if (ElemBase* x = fBase->GetElem(id); x != nullptr && dessin != nullptr)
            kiv::database::EffaceFamille(*x, dessin);
        fBase->Unlock();
    };
    auto tracer = [&](uint32_t id) {
        if (ElemBase* x = fBase->GetElem(id); x != nullptr && dessin != nullptr) x->TraceFamille(dessin);
        fBase->Unlock();
    };
    auto finir = [&] {
        if (dessin != nullptr) dessin->EndDrawing(fBase);
    };
    // The chosen block is erased first because a junction may reshape it. Each block is drawn
    // again only after the junction with its successor, which is why the failure paths also redraw
    // precedent.
    effacer(choisi);
    XVecteur3 axe = N;
    axe.Normer(1000.0);
    const bool historique = prefs.fPrefSnap->fSwitch[PrefSnap::kHist] != 0;
    unsigned char compacter = 0;
    uint32_t precedent = choisi;
    // The count includes the chosen block: 4 adds three blocks, and 0 or 1 adds none.
    const uint32_t nombre = rot.fNombre.Get();
    for (uint32_t k = 1; k < nombre; ++k) {
        auto* bloc = fBase->Nouveau<Bloc>(kNbPntHist, kNbValHist);
        if (bloc == nullptr) {
            fBase->Unlock();
            finir();
            return -1;
        }
        bloc->IElement3D(fBase, prefs.fElemParam);
        Historique* h = nullptr;
        int16_t code = bloc->GetNewHistorique(&h, Bloc::kCopieTournee, kNbPntHist, kNbValHist);
        if (code == 0 && h != nullptr) {
            PntC p1, p2 = GetPntC(1);
            p1.Init(eVecteur, nullptr, precedent, 0, 0, 0, &axe, 0, 0);
            h->SetPntC(p1, 1);
            h->SetPntC(p2, 2);
            // The radians become whole hundredths of a degree: pi / 12 is 15 degrees and is stored
            // as 1500.
            h->SetParam(std::round(angle * 180.0 / TAngle::kPi * 100.0), 1);
            h->SetParam(rot.fBas.Get(), 2);
            h->SetParam(rot.fHaut.Get(), 3);
            code = bloc->ExecuteHistos();
        }
        if (code != 0 || h == nullptr) {
            fBase->Unlock();
            fNbClics = 0;
            tracer(precedent);
            finir();
            return -1;
        }
        // The Historique has already given the block its shape, so with the switch off it can be
        // dropped before the block is added.
        if (!historique) bloc->EffaceHistorique(uint32_t(sizeof(Bloc)));
        const int32_t ajout = fBase->AjouterElement(bloc, k == 1 ? 1 : 0, 0);
        const uint32_t nouveau = ajout < 0 ? 0 : bloc->GetID();
        fBase->Unlock();
        if (nouveau == 0) {
            tracer(precedent);
            finir();
            return -1;
        }
        if (jonction) {
            unsigned char c1 = 0;
            FoncRaccordL::FaireRaccordL(fBase, prefs.fRaccordParam, precedent, cotes[0], nouveau, cotes[1],
                                        prefs.fRaccordParam->fSRac, &c1, 1);
            // Compacting here would invalidate precedent and nouveau, so the request is only
            // remembered until the loop ends.
            compacter |= c1;
        }
        tracer(precedent);
        precedent = nouveau;
    }
    tracer(precedent);
    finir();
    if (compacter != 0) {
        // Compaction renumbers the elements: the kept centre becomes the
        // point it stood for.
        PntC libre;
        libre.Init(&c);
        SetPntC(libre, 1);
        fBase->Compacter();
    }
    // One click stays counted, so the centre remains click 1 and the next click picks another
    // block.
    fNbClics = 1;
    return 0;
}
