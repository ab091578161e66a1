/*
 * Turns pairs of clicks into walls and joins each new wall to the blocks it touches. ConstruireMur
 * fills a history from the clicks, the plane normal and the block settings and executes it;
 * Reticule only draws the result, while Do registers it. Do then makes the junctions in a fixed
 * order: the block at the start, the block at the end, then the previous wall of the chain. The
 * chain's state (fMurPrecedent, fPremierMur, fDepartChaine, fCompacter) lasts from one Do to the
 * next until the chain ends. Elements are kept by identifier between locks and fetched again, so
 * no pointer is used after its Unlock.
 */
#include "tools/FoncCrBloc.h"

#include <cmath>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/Recherche.h"
#include "database/TraceFamille.h"
#include "elements/Bloc.h"
#include "geometry/Intersection.h"
#include "tools/FoncRaccordL.h"
#include "tools/FoncRaccordT.h"
#include "values/ElemParam.h"
#include "values/PrefSnap.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/TDessin.h"

namespace {

// Side codes: an end face, bounded by face 0 or (0x200) by face 2.
constexpr int16_t kFin = 1;
constexpr int16_t kDebut = 3;
constexpr int16_t kFinFace2 = 0x201;
constexpr int16_t kDebutFace2 = 0x203;

// Corners c and c + 4 lie at the same end, so the test holds for the bottom and the top corners
// alike.
bool CoinDeFin(uint32_t c) {
    return c == 1 || c == 2 || c == 5 || c == 6;
}

// Hands back an identifier, not the element, because the lock is released before the return; 0
// means that no block lies within rayon of p.
uint32_t Trouver(BaseDD* base, XPoint3 p, double rayon) {
    ElemBase* e = ChercherUn(base, &p, rayon, ElemFlag::kVisiblesPrincipaux, BlocSeul);
    const uint32_t id = e != nullptr ? e->GetID() : 0;
    base->Unlock();
    return id;
}

}  // namespace

FoncCrBloc::FoncCrBloc(int16_t commande) {
    fCommande = commande;
    fNbClicsVoulus = 2;
    fMemePoint = 1;
    fSurRelache = 0;
    fNbPntHist = 3;
    fNbValHist = 7;
}

BlocParam* FoncCrBloc::GetBlocParam() const {
    return fDoc != nullptr && fDoc->GetPreferences() != nullptr ? fDoc->GetPreferences()->fBlocParam
                                                                : nullptr;
}

RaccordParam* FoncCrBloc::GetRaccordParam() const {
    return fDoc != nullptr && fDoc->GetPreferences() != nullptr
               ? fDoc->GetPreferences()->fRaccordParam
               : nullptr;
}

bool FoncCrBloc::AvecHistorique() const {
    return fDoc != nullptr && fDoc->GetPreferences() != nullptr &&
           fDoc->GetPreferences()->fPrefSnap->fSwitch[PrefSnap::kHist] != 0;
}

// The order is that of the history's value slots, which are numbered from 1: valeurs[0] goes to
// slot 1. The slope is turned from radians into hundredths of a degree and rounded: kPi / 4 gives
// 45 * 100 = 4500.
void FoncCrBloc::ValeursMur(const BlocParam& p, double valeurs[7]) {
    valeurs[0] = double(p.fLargeur.Get());
    valeurs[1] = double(p.fBase.Get());
    valeurs[2] = double(p.fHauteur.Get());
    valeurs[3] = double(p.fAlignement);
    valeurs[4] = double(p.fLongueur.Get());
    valeurs[5] = p.fVert != 0 ? 1.0 : 0.0;
    valeurs[6] = std::round(p.fAngle2.Get() * 180.0 / EAngle::kPi * 100.0);
}

// With premier = kDebutFace2 and second = kFin, corner 5 gives kFin and corner 4 gives
// kDebutFace2.
int16_t FoncCrBloc::CoteVoisin(uint32_t coin, int16_t premier, int16_t second) {
    return CoinDeFin(coin) ? second : premier;
}

// Once room has been asked for, the caller must call Unlock whether it gets a wall or null.
// *sansPlace is written only when there is no room, so the caller must set it to false beforehand.
Bloc* FoncCrBloc::ConstruireMur(uint32_t fonction, const PntC& c2, int16_t* code, bool* sansPlace) {
    *code = -1;
    BlocParam* p = GetBlocParam();
    if (fBase == nullptr || p == nullptr)
        return nullptr;
    XPoint3 origine;
    XVecteur3 normale(0.0, 0.0, 1.0);
    if (TDessin* dessin = GetDessin())
        dessin->GetPlanTravail(origine, normale);
    normale.Normer(1000.0);
    PntC c3;
    c3.Init(&normale);

    Bloc* mur = fBase->Nouveau<Bloc>(3, 7);
    if (mur == nullptr) {
        if (sansPlace != nullptr)
            *sansPlace = true;
        return nullptr;
    }
    mur->IBloc(fBase, p);
    mur->SetComposition(uint32_t(p->fEntier1));
    mur->SetCouleur(p->fCouleur.Get());
    Historique* h = nullptr;
    *code = mur->GetNewHistorique(&h, fonction, 3, 7);
    if (*code != 0 || h == nullptr)
        return nullptr;
    // ExecuteHistos computes the wall from these slots, so all three points and seven values must
    // be in place before it runs. The plane normal goes in as a point of its own, which ties the
    // wall to the work plane current at the time of the click.
    h->SetPntC(GetPntC(1), 1);
    h->SetPntC(c2, 2);
    h->SetPntC(c3, 3);
    double valeurs[7];
    ValeursMur(*p, valeurs);
    for (int16_t i = 0; i < 7; ++i)
        h->SetParam(valeurs[i], i + 1);
    *code = mur->ExecuteHistos();
    return *code == 0 ? mur : nullptr;
}

// Intersects the wall's bottom edge with the planes of the picked face and of its opposite, then
// keeps the face whose hit is nearer to corner `vers`. Do passes as `vers` a corner at the wall's
// far end, away from the neighbour, because the near end may lie between the two faces. With F = 1
// and hits 4200 and 4000 away from that corner, the result is (1 + 2) & 3 = 3. When neither plane
// is met, the face picked in the view stays.
int16_t FoncCrBloc::FaceEnFace(uint32_t voisin, XPoint3 p, uint32_t mur, uint32_t depuis,
                               uint32_t vers) {
    auto* v = static_cast<Bloc*>(fBase->GetElem(voisin));
    auto* m = static_cast<Bloc*>(fBase->GetElem(mur));
    int16_t F = int16_t(v->FaceProche(&p, GetDessin(), 0) & 3);
    const XPoint3 A = m->GetPtBas(depuis);
    const XPoint3 B = m->GetPtBas(vers);
    const auto f = uint32_t(F);
    const XPoint3 t1 = v->GetPtHaut(f), b1 = v->GetPtBas(f), b1s = v->GetPtBas((f + 1) & 3);
    const XPoint3 t2 = v->GetPtHaut((f + 2) & 3), b2 = v->GetPtBas((f + 2) & 3),
                  b2s = v->GetPtBas((f + 3) & 3);
    XPoint3 I1, I2;
    const bool a = IntersectionDroitePlan(&A, &B, &t1, &b1, &b1s, &I1) != kDroitePlanParallele;
    const bool b = IntersectionDroitePlan(&A, &B, &t2, &b2, &b2s, &I2) != kDroitePlanParallele;
    // A face the wall's line never meets is the farther one.
    if (b && (!a || (I1 - B).Norme() > (I2 - B).Norme()))
        F = int16_t((F + 2) & 3);
    fBase->Unlock();
    return F;
}

int16_t FoncCrBloc::Do() {
    BlocParam* p = GetBlocParam();
    RaccordParam* rp = GetRaccordParam();
    if (fBase == nullptr || p == nullptr)
        return -1;
    // In both junction settings 1 asks for an L and 3 for a T; with another value the block found
    // at that end is left alone, except when the chain closes on its first wall.
    const bool Ldebut = p->fJonctionDebut == 1, Tdebut = p->fJonctionDebut == 3;
    const bool Lfin = p->fJonctionFin == 1, Tfin = p->fJonctionFin == 3;
    const unsigned char acta = p->fActa;
    bool finChaine = fCommande == Bloc::kMur;
    int16_t resultat = 0;
    XPoint3 P1, P2;
    GetPnt3(&P1, 1);
    GetPnt3(&P2, 2);
    TDessin* dessin = GetDessin();

    if (!IsSameClick()) {
        const double rayon = fDoc->GetPreferences()->fSelectParam->GetRayonCalage(dessin);
        // Inside a chain the start already belongs to the previous wall, so a block is sought
        // there only when there is none. Both searches run before the new wall is registered, so
        // neither can find it.
        const uint32_t S = fMurPrecedent == 0 ? Trouver(fBase, P1, rayon) : 0;
        const uint32_t E = Trouver(fBase, P2, rayon);

        int16_t code = 0;
        bool sansPlace = false;
        Bloc* mur = ConstruireMur(uint32_t(fCommande), GetPntC(2), &code, &sansPlace);
        if (sansPlace) {
            // Nothing else changes: the next click tries again.
            fBase->Unlock();
            return -1;
        }
        // A history that fails does not end a chain: the second click still becomes the next first
        // one, but the next wall has no previous wall to join.
        if (mur == nullptr) {
            fMurPrecedent = 0;
            resultat = code;
        } else {
            if (dessin != nullptr)
                dessin->BeginDrawing(0);
            // The history may go only now that it has been executed, since the wall's shape came
            // from it.
            if (!AvecHistorique())
                mur->EffaceHistorique(uint32_t(sizeof(Bloc)));
            const uint32_t N = fBase->AjouterElement(mur, 1, 0) < 0 ? 0 : mur->GetID();
            fBase->Unlock();
            // Each junction erases the block it changes, then draws it again.
            auto joindre = [&](uint32_t voisin, auto&& faire) {
                // The old outline must be erased before the junction changes the block. The block
                // is fetched again by identifier afterwards, as the lock is released in between.
                if (ElemBase* e = fBase->GetElem(voisin); e != nullptr && dessin != nullptr)
                    kiv::database::EffaceFamille(*e, dessin);
                fBase->Unlock();
                resultat = faire();
                if (ElemBase* e = fBase->GetElem(voisin); e != nullptr && dessin != nullptr)
                    e->TraceFamille(dessin);
                fBase->Unlock();
            };
            auto coin = [&](uint32_t voisin, XPoint3 q) {
                const uint32_t c = static_cast<Bloc*>(fBase->GetElem(voisin))->CoinProche8(&q);
                fBase->Unlock();
                return c;
            };
            unsigned char compacter = 0;
            const uint32_t W0 = fMurPrecedent;
            // Also reached after a wall that failed, as fMurPrecedent was then cleared: the
            // chain's start moves to this wall, and closing is tested against it.
            if (N != 0 && W0 == 0) {
                fPremierMur = N;
                fDepartChaine = P1;
            }
            if (N == 0) {
                fMurPrecedent = 0;
                resultat = -1;
            } else {
                if (S != 0 && Ldebut) {
                    // The L junctions take first the wall arriving at the corner, then the one
                    // leaving it. A neighbour that ends at P1 runs on into the new wall and gets
                    // plain kFin; one that starts there runs the other way, so its code names the
                    // opposite side, kDebutFace2. The end junction below mirrors this with kDebut
                    // and kFinFace2.
                    const int16_t cote = CoteVoisin(coin(S, P1), kDebutFace2, kFin);
                    joindre(S, [&] {
                        return FoncRaccordL::FaireRaccordL(fBase, rp, S, cote, N, kDebut, acta,
                                                           &compacter, 0);
                    });
                    fCompacter |= compacter;
                } else if (S != 0 && Tdebut) {
                    const int16_t F = FaceEnFace(S, P1, N, 3, 2);
                    joindre(S, [&] {
                        return FoncRaccordT::FaireRaccordT(fBase, rp, N, kDebut, S, F, acta);
                    });
                }
                // Back at the chain's start: the chain closes on its first
                // wall with a corner, as its other walls meet.
                const bool ferme = fCommande != Bloc::kMur && E != 0 && E == fPremierMur && W0 != 0 &&
                                   (P2 - fDepartChaine).Norme() <= rayon;
                // Closing comes before the T test, so a chain brought back to its start gets a
                // corner even when fJonctionFin is 3.
                if (E != 0 && (Lfin || ferme)) {
                    const int16_t cote = CoteVoisin(coin(E, P2), kDebut, kFinFace2);
                    joindre(E, [&] {
                        return FoncRaccordL::FaireRaccordL(fBase, rp, N, kFin, E, cote, acta,
                                                           &compacter, 0);
                    });
                    fCompacter |= compacter;
                    finChaine = true;
                } else if (E != 0 && Tfin) {
                    const int16_t F = FaceEnFace(E, P2, N, 1, 0);
                    joindre(E, [&] {
                        return FoncRaccordT::FaireRaccordT(fBase, rp, N, kFin, E, F, acta);
                    });
                    finChaine = true;
                }
                // The joint with the previous wall is an L whatever the junction settings say, as
                // those only concern blocks found at the ends.
                const uint32_t W = fMurPrecedent;
                if (W != 0) {
                    joindre(W, [&] {
                        return FoncRaccordL::FaireRaccordL(fBase, rp, W, kFin, N, kDebut, acta,
                                                           &compacter, 0);
                    });
                    fCompacter |= compacter;
                }
                // The new wall is drawn once, after the junctions that may have reshaped it.
                if (ElemBase* e = fBase->GetElem(N); e != nullptr && dessin != nullptr)
                    e->TraceFamille(dessin);
                fBase->Unlock();
                fMurPrecedent = N;
            }
            if (dessin != nullptr)
                dessin->EndDrawing(fBase);
        }
        fBase->Unlock();
    } else {
        finChaine = true;
    }

    // Dead junctions gathered along the chain are compacted here in one go. This path returns 0; a
    // junction or history code reaches the caller only while the chain goes on.
    if (finChaine) {
        fNbClics = 0;
        fMurPrecedent = 0;
        fPremierMur = 0;
        if (fCompacter != 0)
            fBase->Compacter();
        fCompacter = 0;
        return 0;
    }
    // The second click becomes the first of the next wall.
    fNbClics = 1;
    // The click list and the history points must shift together, because ConstruireMur reads the
    // next wall's start from point 1.
    if (!fClics.empty())
        fClics.erase(fClics.begin());
    DecalePntC();
    return resultat;
}

void FoncCrBloc::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    if (fBase == nullptr || GetNbClics() < 1)
        return;
    int16_t code = 0;
    // The preview uses the kMur history even for the chained command, and its wall is never
    // registered, so moving the cursor adds nothing to the drawing.
    Bloc* apercu = ConstruireMur(Bloc::kMur, GetLastPntC(), &code);
    if (apercu != nullptr) {
        if (!AvecHistorique())
            apercu->EffaceHistorique(uint32_t(sizeof(Bloc)));
        apercu->FlagON(ElemFlag::kSimplifie);
        if (TDessin* dessin = GetDessin())
            apercu->TraceFamille(dessin);
    }
    fBase->Unlock();
}

void FoncCrBloc::SwapParam1() {
    BlocParam* p = GetBlocParam();
    if (p == nullptr)
        return;
    // For example 3 % 3 + 1 = 1. A value outside 1 to 3 is kept as it is, though the palette is
    // still told to update.
    if (p->fAlignement >= 1 && p->fAlignement <= 3)
        p->fAlignement = p->fAlignement % 3 + 1;
    if (fDoc != nullptr)
        fDoc->UpdatePalKiV(1003, 0);
}
