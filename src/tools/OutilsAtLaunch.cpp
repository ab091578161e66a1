#include "tools/OutilsAtLaunch.h"

#include "application/InterfaceFonction.h"
#include "tools/FabriqueFonctionsKiv.h"

namespace {

int16_t TraiterSegment(TKivDoc& doc, int16_t commande) { return DoCmdSegment(doc, commande); }

}  // namespace

int16_t TOutils_AtLaunch() {
    SetFabriqueFonctions(&GetFabriqueFonctionsKiv());
    SetGestionnaireCommandes(Gestionnaire::kSegment, {&TraiterSegment, &EstCommandeSegment});
    return 0;
}

void TOutils_AtExit() {
    if (GetGestionnaireCommandes(Gestionnaire::kSegment).traiter == &TraiterSegment)
        SetGestionnaireCommandes(Gestionnaire::kSegment, {});
    if (GetFabriqueFonctions() == &GetFabriqueFonctionsKiv()) SetFabriqueFonctions(nullptr);
}
