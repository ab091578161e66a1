#include "perspective/PersElem.h"

void PersElem::SetTaille(uint32_t n) {
    fTailleMax = n;
    if (n < fTaille)
        fTaille = 0;
}

bool PersElem::AccepteSuivant() {
    // With less room than the smallest record, nothing can lie behind the
    // container inside its region: nothing is read there.
    if (IsNotTailleDispo(EvalueTaille()))
        return false;
    const uint32_t t = GetElemSuivant()->GetTaille();
    if (IsNotTailleDispo(t))
        return false;
    fTaille = GetTaille() + t;
    ++fNbElem;
    return true;
}

uint32_t PersElem::SommeMembres(uint32_t entete) const {
    uint32_t somme = entete;
    const PersElem* membre = reinterpret_cast<const PersElem*>(GetSuite(entete));
    // The walk stops as soon as the members leave the region: what lies
    // beyond it is not this container's.
    for (int32_t i = 0; i < fNbElem && somme <= fTailleMax; ++i) {
        const uint32_t t = membre->GetTaille();
        somme += t;
        membre = reinterpret_cast<const PersElem*>(membre->GetSuite(t));
    }
    return somme;
}

bool PersElem::StockeTailleConteneur(uint32_t t) const {
    StockeTaille(t);
    return t <= fTailleMax;
}

void PTaille::SetTaille(uint32_t n) {
    fTailleMax = n;
    if (n < fTaille)
        fTaille = 0;
}
