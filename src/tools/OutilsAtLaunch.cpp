/*
 * Connects the tools to the application through replaceable hooks: the tool factory, one handler
 * pair per command family and the grid fitting function. TOutils_AtLaunch installs them, and
 * TOutils_AtExit takes back those still in place, both walking the same table.
 */
#include "tools/OutilsAtLaunch.h"

#include "application/InterfaceFonction.h"
#include "foundation/Alerte.h"
#include "tools/CommandesPlan.h"
#include "tools/FabriqueFonctionsKiv.h"
#include "tools/FoncDefineGrid.h"
#include "tools/FoncCrCercle.h"
#include "tools/FoncCouperBloc.h"
#include "tools/FoncZoom.h"
#include "values/ElemParam.h"

namespace {

// The sample text the text tools place until the user types another.
constexpr int16_t kMessageTexteExemple = 164;

// The address of this forwarder, like those below, is what the exit compares to recognise its own
// handler.
int16_t TraiterSegment(TKivDoc& doc, int16_t commande) {
    return DoCmdSegment(doc, commande);
}
int16_t TraiterCercle(TKivDoc& doc, int16_t commande) {
    return DoCmdCercle(doc, commande);
}
int16_t TraiterPlan(TKivDoc& doc, int16_t commande) {
    return DoCmdPlan(doc, commande);
}
int16_t TraiterZoom(TKivDoc& doc, int16_t commande) {
    return DoCmdZoom(doc, commande);
}
int16_t TraiterPers(TKivDoc& doc, int16_t commande) {
    return DoCmdOutilPers(doc, commande);
}
int16_t TraiterCoupe(TKivDoc& doc, int16_t commande) {
    return DoCmdCoupe(doc, commande);
}

struct Installe {
    Gestionnaire slot;
    GestionnaireCommandes g;
};
// A family listed here is both installed at launch and removed at exit; no second list needs to be
// kept in step.
const Installe kGestionnaires[] = {
    {Gestionnaire::kSegment, {&TraiterSegment, &EstCommandeSegment}},
    {Gestionnaire::kCercle, {&TraiterCercle, &EstCommandeCercle}},
    {Gestionnaire::kPlan, {&TraiterPlan, &EstCommandePlan}},
    {Gestionnaire::kZoom, {&TraiterZoom, &EstCommandeZoom}},
    {Gestionnaire::kPers, {&TraiterPers, &EstCommandeOutilPers}},
    {Gestionnaire::kCoupe, {&TraiterCoupe, &EstCommandeCoupe}},
};

}  // namespace

int16_t TOutils_AtLaunch() {
    SetFabriqueFonctions(&GetFabriqueFonctionsKiv());
    for (const Installe& i : kGestionnaires)
        SetGestionnaireCommandes(i.slot, i.g);
    SetCalageTrame(&CalerTrame);
    // The sample is set only when the text is empty, so a text already there is kept.
    if (gInputTexte.Longueur() == 0)
        gInputTexte.SetStr(GetKivMessage(kMessageTexteExemple));
    return 0;
}

void TOutils_AtExit() {
    // A slot that has since been given another handler is left alone; only the traiter pointer
    // decides whether it is still ours.
    for (const Installe& i : kGestionnaires)
        if (GetGestionnaireCommandes(i.slot).traiter == i.g.traiter)
            SetGestionnaireCommandes(i.slot, {});
    if (GetCalageTrame() == &CalerTrame)
        SetCalageTrame(nullptr);
    if (GetFabriqueFonctions() == &GetFabriqueFonctionsKiv())
        SetFabriqueFonctions(nullptr);
}
