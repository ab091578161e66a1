/*
 * Makes a group answer for its children: its box is the union of theirs and its distance the
 * smallest of theirs. Trace asks for the box first, then draws it if the group is selected or
 * simplified. The walks follow the child links of the database and are bounded by its record
 * count. The launch registration of the family kinds also sits here.
 */
#include "database/Groupe.h"

#include <cstring>

#include "database/Action.h"
#include "database/BaseDD.h"
#include "database/DessinBDD.h"
#include "database/ElemFabrique.h"
#include "database/ElemRelation.h"

// The history lies right behind the fixed part, where the database's
// allocation of a record with a history puts it.
static_assert(PositionHistorique(sizeof(Groupe)) == int32_t(sizeof(Groupe)));
// The offset is the size rounded up to a multiple of 8, so a size of 156 would give 160 and stop
// the build.
static_assert(PositionHistorique(sizeof(RaccordT)) == int32_t(sizeof(RaccordT)));
static_assert(PositionHistorique(sizeof(Action)) == int32_t(sizeof(Action)));

Groupe::Groupe() {
    taille = tailleMax = sizeof(Groupe);
}

void Groupe::GetName(char* out) {
    std::strcpy(out, "Groupe");
}

int32_t Groupe::GetHistoriquePos() {
    return PositionHistorique(sizeof(Groupe));
}

void Groupe::Trace(TDessin* dessin) {
    if (!Is(ElemFlag::kAffichageEcran)) {
        return;
    }
    // The box of the children as they are now.
    GetEncombrement(nullptr, nullptr);
    if (Is(ElemFlag::kSelection)) {
        kiv::database::DessinBDD* contexte = kiv::database::Contexte(dessin);
        // Without a drawing context the box is still drawn, only with no change of pen.
        if (contexte != nullptr) {
            contexte->SelectPen(2, 0, kiv::database::GetServicesTrace().CouleurSelection());
        }
        TraceEncombrement(dessin);
    } else if (Is(ElemFlag::kSimplifie)) {
        TraceEncombrement(dessin);
    }
}

int16_t Groupe::CalculEncombrement() {
    MarcheFamille marche(this);
    // A refused walk answers 0 and leaves the stored box and its flag untouched.
    if (!marche.Continuer()) {
        return 0;
    }
    XPoint3 bas(0, 0, 0);
    XPoint3 haut(0, 0, 0);
    bool premier = true;
    // No more children are visited than the database has records, so links that form a loop still
    // end. Without a database no child is visited.
    uint32_t garde = fBase != nullptr ? fBase->GetNbElem() : 0;
    for (ElemBase* c = GetFirstEnfant(); c != nullptr && garde-- > 0; c = GetNextEnfant(c)) {
        XPoint3 mn;
        XPoint3 mx;
        if (c->GetEncombrement(&mn, &mx) == 0) {
            continue;
        }
        // The first child with a box seeds both corners. Starting from the zero corners instead
        // would pull a lone box from 5 to 8 out to 0 to 8.
        if (premier) {
            bas = mn;
            haut = mx;
            premier = false;
        } else {
            mn.MAJLasso(bas, haut);
            mx.MAJLasso(bas, haut);
        }
    }
    // This clears the recompute flag, so the FlagON for an empty result has to come after it.
    SetEncombrement(&bas, &haut);
    if (premier) {
        // No box: it stays to be computed, so that an empty group never
        // answers a box at the origin.
        FlagON(ElemFlag::kBoiteACalculer);
        return 0;
    }
    return 1;
}

double Groupe::DistPtElem(XPoint3* p) {
    // Also the answer when there is no child or none is nearer.
    double d = 2147483647.0;
    MarcheFamille marche(this);
    if (!marche.Continuer()) {
        return d;
    }
    uint32_t garde = fBase != nullptr ? fBase->GetNbElem() : 0;
    for (ElemBase* c = GetFirstEnfant(); c != nullptr && garde-- > 0; c = GetNextEnfant(c)) {
        const double dc = c->DistPtElem(p);
        if (dc < d) {
            d = dc;
        }
    }
    return d;
}

// The matrix is not applied and the children are not moved here; the group is only marked as
// modified.
int16_t Groupe::ModifierElem(TMatrice4*, unsigned char) {
    Modified();
    return 1;
}

void EnregistrerGenresFamilles() {
    ElemFabrique::Enregistrer(
        {ElemType::kGroupe, sizeof(Groupe), Groupe::kTailleOrigine, &ElemFabrique::Construire<Groupe>, nullptr});
    ElemFabrique::Enregistrer({ElemType::kRaccordL, sizeof(RaccordL), ElemRelation::kTailleOrigine,
                               &ElemFabrique::Construire<RaccordL>, nullptr});
    ElemFabrique::Enregistrer({ElemType::kRaccordT, sizeof(RaccordT), ElemRelation::kTailleOrigine,
                               &ElemFabrique::Construire<RaccordT>, nullptr});
    ElemFabrique::Enregistrer({ElemType::kAction, sizeof(Action), Action::kTailleOrigine,
                               &ElemFabrique::Construire<Action>, nullptr});
}

bool Groupe::IsChefDeFamille() {
    uint32_t n = 0;
    uint32_t garde = fBase != nullptr ? fBase->GetNbElem() : 0;
    // Counting stops at the second child, which settles the answer however large the group is.
    for (ElemBase* c = GetFirstEnfant(); c != nullptr && garde-- > 0 && n < 2; c = GetNextEnfant(c))
        ++n;
    return n >= 2;
}
