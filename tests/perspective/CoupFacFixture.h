// Shared helpers of the facet cut tests: reading a record's list, filling a
// record from words, and facet pools built in a zone of the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "perspective/BilanPers.h"
#include "perspective/CoupFac.h"
#include "perspective/TabFacM.h"

namespace facette {

constexpr int32_t F = CoupFac::F;
constexpr int32_t D = F / 2;  // half of the square
constexpr int32_t Q = F / 4;  // a quarter
constexpr int32_t T = 3 * Q;  // three quarters

// The state and list of the record holding a cut.
struct Lu {
    int32_t etat;
    std::vector<int32_t> liste;
    bool operator==(const Lu&) const = default;
};

inline void Code(int32_t e, std::ostream* os) {
    *os << char((e >> 24) & 0xFF) << char((e >> 16) & 0xFF) << char((e >> 8) & 0xFF) << char(e & 0xFF);
}

inline void PrintTo(const Lu& l, std::ostream* os) {
    Code(l.etat, os);
    *os << " [";
    for (int32_t v : l.liste) {
        *os << ' ';
        if (v == kVI || v == kCA || v == kPA)
            Code(v, os);
        else if (v == F)
            *os << 'F';
        else
            *os << v;
    }
    *os << " ]";
}

inline Lu Lire(const CoupFac& c) {
    const CoupFac* h = c.GetCoup();
    Lu l{h->GetEtat(), {}};
    if (h->GetEtat() == kPA)
        for (int32_t i = 0; i < h->GetNbCoupure(); ++i)
            l.liste.push_back(h->GetListe().GetMot(i));
    return l;
}

inline Lu PA(std::initializer_list<int32_t> l) { return Lu{kPA, l}; }
inline Lu Etat(int32_t e) { return Lu{e, {}}; }

inline void Remplir(CoupFac& c, const std::vector<int32_t>& v) {
    c.InitTable(v.data(), static_cast<int32_t>(v.size()));
}

// A list of n one-sub-facet ribbons of alternating answers, 4n words.
inline std::vector<int32_t> Rubans(int32_t n) {
    std::vector<int32_t> v;
    for (int32_t k = 0; k < n; ++k) {
        v.push_back(k % 2 == 0 ? kVI : kCA);
        v.push_back(F);
        v.push_back(F);
        v.push_back(k == n - 1 ? F : (k + 1) * 1000);
    }
    return v;
}

// Facet pools of a few elements per table for each test, and a clean report.
class FacetteTest : public ::testing::Test {
protected:
    void SetUp() override {
        gBilanPers.RAZGenerale();
        Pools(4, 3, 2);
    }
    void TearDown() override {
        CoupFac::fSurplu = nullptr;
        gBilanPers.RAZGenerale();
    }

    // Three chained tables of n1, n2 and n3 elements.
    void Pools(int32_t n1, int32_t n2, int32_t n3) {
        CoupFac::fSurplu = nullptr;
        const uint32_t t1 = CoupFacM1().EvalueTaille(n1);
        const uint32_t t2 = CoupFacM2().EvalueTaille(n2);
        const uint32_t t3 = CoupFacM3().EvalueTaille(n3);
        zone.assign((t1 + t2 + t3) / 8 + 1, 0);
        char* z = reinterpret_cast<char*>(zone.data());
        CoupFacM1* m1 = new (z) CoupFacM1();
        m1->Init(n1);
        m2 = m1->SetChainageSuivant2(z + t1, t2);
        m3 = m1->SetChainageSuivant3(z + t1 + t2, t3);
        CoupFac::fSurplu = m1;
        this->m1 = m1;
    }

    // True when an anomaly of the reference was reported under the class.
    static bool Signale(int32_t reference, const char* classe) {
        for (int32_t i = 0; i < gBilanPers.GetNbEntree(); ++i) {
            const BilanPers::Entree* e = gBilanPers.GetEntree(i);
            if (e->reference == reference && std::string(e->classe, strnlen(e->classe, BilanPers::kTailleTexte)) == classe)
                return true;
        }
        return false;
    }

    std::vector<uint64_t> zone;
    TabFacM* m1 = nullptr;
    TabFacM* m2 = nullptr;
    TabFacM* m3 = nullptr;
};

}  // namespace facette
