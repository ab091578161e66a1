/*
 * Hands out, takes back and chains pool elements by moving two marks: fNbTab, the end of the part
 * in use, and fDebut, below which no freed element remains. Init has to come before chaining, as
 * it drops the link and the base.
 */
#include "perspective/TableM.h"

#include <limits>

#include "perspective/BilanPers.h"
#include "perspective/CoupSeg.h"

namespace {
const char* const kClasse = "TableM";
}

uint32_t TableM::EvalueTaille(int32_t n) const {
    return GetTailleEntete() + GetTailleElement() * static_cast<uint32_t>(n > 1 ? n : 1);
}

int32_t TableM::GetNbTab(uint32_t octets) const {
    const uint32_t entete = GetTailleEntete();
    const uint32_t element = GetTailleElement();
    // Tested first because the unsigned subtraction below would wrap. With a header of 64 bytes
    // and elements of 100, 350 bytes hold 286 / 100 = 2.
    if (octets < entete + element)
        return 0;
    const uint32_t n = (octets - entete) / element;
    return n > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())
               ? std::numeric_limits<int32_t>::max()
               : static_cast<int32_t>(n);
}

void TableM::Init() {
    fBase = 0;
    fSuivant = nullptr;
    fNbTab = 0;
    fDebut = 0;
    for (int32_t i = 0; i < fMaxTab; ++i)
        InitElement(i);
    RAZStatistique();
}

int32_t TableM::Cherche() {
    ++fNbAppel;
    if (fNbTab < fMaxTab) {
        const int32_t i = fNbTab++;
        if (fNbTab > fAppelMax)
            fAppelMax = fNbTab;
        return i;
    }
    // The scan resumes where the last one stopped. In a full table of 3, with fDebut at 1 and
    // element 1 freed, index 1 is returned and fDebut becomes 2. The caller must give the element
    // a state other than free before another search can reach it.
    while (fDebut < fNbTab) {
        const int32_t i = fDebut++;
        if (IsDisponible(i))
            return i;
    }
    if (fSuivant != nullptr) {
        const int32_t r = fSuivant->Cherche();
        if (r != -1)
            return r + fMaxTab;
        gBilanPers.SetBug(0, __LINE__, kFichierPersCoup, kClasse);
    } else {
        gBilanPers.SetBug(229, __LINE__, kFichierPersCoup, kClasse);
    }
    ++fAppelExces;
    return -1;
}

int32_t TableM::Cherche(int32_t mots) {
    // If the tables further on have no room, the request falls back to this one, although its
    // elements are smaller than asked.
    if (fSuivant != nullptr && GetTailleElt() < mots) {
        const int32_t r = fSuivant->Cherche(mots);
        if (r != -1)
            return r + fMaxTab;
    }
    return Cherche();
}

void TableM::UnSetAll() {
    for (TableM* t = this; t != nullptr; t = t->fSuivant) {
        t->fNbTab = 0;
        t->fDebut = 0;
    }
}

void TableM::Libere(int32_t i) {
    if (i < fDebut)
        fDebut = i;
    if (i == fNbTab - 1) {
        // With the mark at 5, element 1 in use and elements 2 and 3 already free, freeing element
        // 4 brings the mark down to 2.
        while (fNbTab > 0 && IsDisponible(fNbTab - 1))
            --fNbTab;
        if (fDebut > fNbTab)
            fDebut = fNbTab;
    }
}

void TableM::SeConnecterSuivant(TableM& t) {
    TableM* dernier = this;
    while (dernier->fSuivant != nullptr) {
        if (dernier == &t)
            return;  // already in the chain
        dernier = dernier->fSuivant;
    }
    if (dernier == &t)
        return;
    dernier->fSuivant = &t;
    // Tables already behind t are cut off here. The base needs the final element count of the
    // table before: base 100 with 50 elements gives 150.
    t.fSuivant = nullptr;
    t.fBase = dernier->fBase + dernier->fMaxTab;
}

void TableM::SuprimeChainageSuivant(const void* table) {
    for (TableM* t = this; t != nullptr; t = t->fSuivant) {
        if (t->fSuivant == table) {
            t->fSuivant = nullptr;
            return;
        }
    }
}
