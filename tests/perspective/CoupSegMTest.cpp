// Overflow pools: hand-out by high-water mark, freeing, emptying before a
// run, and chains of tables that pass requests on by element size.
#include "perspective/CoupSegM.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <vector>

#include "perspective/BilanPers.h"

namespace {

// A pool table of a given room per element whose elements are one word: 0
// free, 1 taken. Enough to drive the table's own bookkeeping in a chain.
template <int32_t Place>
class TableEssai : public TableM {
public:
    void InitElement(int32_t i) override { *Mot(i) = 0; }
    int32_t GetTailleElt() const override { return Place; }
    bool IsDisponible(int32_t i) const override { return *Mot(i) == 0; }
    uint32_t GetTailleEntete() const override { return TailleAlignee(sizeof(TableEssai)); }
    uint32_t GetTailleElement() const override { return 8; }
    void Prendre(int32_t i) { *Mot(i) = 1; }
    void Rendre(int32_t i) {
        *Mot(i) = 0;
        Libere(i);
    }

private:
    int32_t* Mot(int32_t i) const { return reinterpret_cast<int32_t*>(GetElement(i)); }
};

template <class T>
T* Construire(std::vector<uint64_t>& zone, int32_t n) {
    const T mesure;
    zone.assign(mesure.EvalueTaille(n) / 8 + 1, 0);
    T* t = new (zone.data()) T();
    t->Init(n);
    return t;
}

class CoupSegMTest : public ::testing::Test {
protected:
    void SetUp() override { gBilanPers.RAZGenerale(); }
    void TearDown() override {
        CoupSeg::fSurplu = nullptr;
        gBilanPers.RAZGenerale();
    }
};

TEST_F(CoupSegMTest, SizesOfASegmentPool) {
    std::vector<uint64_t> zone(4096);
    CoupSegM* t = CoupSeg::InitSurplu(reinterpret_cast<char*>(zone.data()), 8 * 4096);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(CoupSeg::fSurplu, t);
    const uint32_t entete = t->GetTailleEntete();
    EXPECT_EQ(entete % 8, 0u);
    EXPECT_EQ(t->GetTailleElement(), 416u);
    EXPECT_EQ(t->GetTailleElt(), 100);
    EXPECT_EQ(t->GetMaxTab(), static_cast<int32_t>((8 * 4096 - entete) / 416));
    EXPECT_EQ(t->EvalueTaille(0), entete + 416);
    EXPECT_EQ(t->EvalueTaille(3), entete + 3 * 416);
    EXPECT_EQ(t->GetNbTab(entete + 415), 0);
    EXPECT_EQ(t->GetNbTab(0), 0);
    EXPECT_EQ(t->GetNbTab(entete + 416), 1);
    EXPECT_LE(t->GetTailleMax(), 8u * 4096);
    // A zone too small for a table gives none.
    EXPECT_EQ(CoupSeg::InitSurplu(reinterpret_cast<char*>(zone.data()), 16), nullptr);
    EXPECT_EQ(CoupSeg::InitSurplu(nullptr, 4096), nullptr);
}

TEST_F(CoupSegMTest, HandOutFreeAndEmpty) {
    std::vector<uint64_t> zone;
    CoupSegM* t = Construire<CoupSegM>(zone, 5);
    CoupSegE e;
    const int32_t liste[] = {1, 2, 3, 4, 5, 6, CoupSeg::kPleineEchelle};
    e.InitTable(liste, 7);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(t->Set(e), i);
    EXPECT_EQ(t->GetNbTab(), 5);
    EXPECT_EQ(t->Get(3)->GetNbCoupure(), 7);
    EXPECT_EQ(t->GetPlusGrandeListe(), 7);

    // A full table without a next one: -1, anomaly 229, one failure.
    EXPECT_EQ(t->Set(e), -1);
    EXPECT_EQ(t->GetAppelExces(), 1);
    EXPECT_EQ(gBilanPers.GetEntree(0)->reference, 229);

    // A freed element is found again from the search start.
    t->UnSet(1);
    EXPECT_TRUE(t->IsDisponible(1));
    EXPECT_EQ(t->Set(e), 1);

    // Freeing the element below the mark with the two below it free lowers
    // the mark by three.
    t->UnSet(2);
    t->UnSet(3);
    EXPECT_EQ(t->GetNbTab(), 5);
    t->UnSet(4);
    EXPECT_EQ(t->GetNbTab(), 2);
    EXPECT_EQ(t->GetNbAppel(), 7);
    EXPECT_EQ(t->GetAppelMax(), 5);

    // Emptying before a run: the first request gets element 0 again, though
    // element 0 is still taken from the previous run.
    CoupSeg::fSurplu = t;
    CoupSeg::RAZSurplu();
    EXPECT_EQ(t->GetNbTab(), 0);
    EXPECT_EQ(t->Cherche(), 0);
    EXPECT_EQ(t->GetNbAppel(), 8);  // counters go on across runs

    // Indexes outside the table.
    gBilanPers.RAZGenerale();
    EXPECT_EQ(t->Get(-1), nullptr);
    EXPECT_EQ(t->Get(5), nullptr);
    EXPECT_EQ(gBilanPers.GetEntree(0)->reference, 230);
    t->UnSet(-3);
    t->UnSet(99);
    EXPECT_EQ(gBilanPers.GetNbBug(), 4);
}

TEST_F(CoupSegMTest, ChainPassesRequestsOnBySize) {
    std::vector<uint64_t> z1, z2, z3;
    auto* m1 = Construire<TableEssai<200>>(z1, 3);
    auto* m2 = Construire<TableEssai<500>>(z2, 2);
    auto* m3 = Construire<TableEssai<4000>>(z3, 2);
    m1->SeConnecterSuivant(*m2);
    m1->SeConnecterSuivant(*m3);
    EXPECT_EQ(m2->GetBase(), 3);
    EXPECT_EQ(m3->GetBase(), 5);
    EXPECT_EQ(m1->GetSuiteChainage(), m2);
    EXPECT_EQ(m2->GetSuiteChainage(), m3);

    // Hands out an element and marks it taken in its own table.
    auto prendre = [&](int32_t mots) {
        const int32_t i = m1->Cherche(mots);
        if (i >= 5)
            m3->Prendre(i - 5);
        else if (i >= 3)
            m2->Prendre(i - 3);
        else if (i >= 0)
            m1->Prendre(i);
        return i;
    };
    EXPECT_EQ(prendre(600), 5);  // straight to the third table
    EXPECT_EQ(prendre(150), 0);
    EXPECT_EQ(prendre(150), 1);
    EXPECT_EQ(prendre(150), 2);
    // The first table is full: a 150-word list goes to the second, indexed
    // after the first table's elements.
    EXPECT_EQ(prendre(150), 3);
    EXPECT_EQ(prendre(300), 4);
    EXPECT_EQ(prendre(300), 6);  // second full: the third
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);

    // Everything full: -1, and every asked table counts a failure.
    EXPECT_EQ(prendre(10), -1);
    EXPECT_EQ(m1->GetAppelExces(), 1);
    EXPECT_EQ(m2->GetAppelExces(), 1);
    EXPECT_EQ(m3->GetAppelExces(), 1);
    EXPECT_GT(gBilanPers.GetNbBug(), 0);

    // Emptying the first table empties the chain.
    m1->UnSetAll();
    EXPECT_EQ(m2->GetNbTab(), 0);
    EXPECT_EQ(m3->GetNbTab(), 0);

    // Cutting the third table off.
    m1->SuprimeChainageSuivant(m3);
    EXPECT_EQ(m2->GetSuiteChainage(), nullptr);
    EXPECT_EQ(m1->GetSuiteChainage(), m2);
}

TEST_F(CoupSegMTest, FreedElementsAreSearchedFromTheLowestFreed) {
    std::vector<uint64_t> z;
    auto* t = Construire<TableEssai<10>>(z, 4);
    for (int32_t i = 0; i < 4; ++i)
        t->Prendre(t->Cherche());
    t->Rendre(2);
    t->Rendre(0);
    EXPECT_EQ(t->GetDebutRecherche(), 0);
    const int32_t a = t->Cherche();
    t->Prendre(a);
    const int32_t b = t->Cherche();
    t->Prendre(b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(t->Cherche(), -1);
}

}  // namespace
