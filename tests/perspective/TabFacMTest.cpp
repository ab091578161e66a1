// Facet overflow pools: the three chained tables built at launch, routing of
// lists by size, chain-wide indexes, freeing, emptying before a run and a
// table chained into a run buffer.
#include "perspective/TabFacM.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "CoupFacFixture.h"

namespace facette {
namespace {

using TabFacMTest = FacetteTest;

CoupFacE3& Liste(int32_t mots) {
    static CoupFacE3 s;
    s.Init();
    const std::vector<int32_t> v = Rubans(mots / 4);
    s.InitTable(v.data(), static_cast<int32_t>(v.size()));
    return s;
}

// A request by size whose element is then taken (a handed-out element that
// stays marked free would be handed out again).
int32_t Prendre(TabFacM* t, int32_t mots) {
    const int32_t i = t->Cherche(mots);
    t->Affecte(Liste(mots), i);
    return i;
}

TEST_F(TabFacMTest, LaunchCarvesThreeTablesOutOfTheZone) {
    std::vector<uint64_t> z(1 << 17);  // 1 MiB
    const uint32_t octets = 8u << 17;
    TabFacM* t = CoupFac::InitSurplu(reinterpret_cast<char*>(z.data()), octets);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(CoupFac::fSurplu, t);
    TabFacM* t2 = dynamic_cast<TabFacM*>(t->GetSuiteChainage());
    ASSERT_NE(t2, nullptr);
    TabFacM* t3 = dynamic_cast<TabFacM*>(t2->GetSuiteChainage());
    ASSERT_NE(t3, nullptr);
    EXPECT_EQ(t3->GetSuiteChainage(), nullptr);
    EXPECT_STREQ(t->GetNom(), "CoupFacM1");
    EXPECT_STREQ(t2->GetNom(), "CoupFacM2");
    EXPECT_STREQ(t3->GetNom(), "CoupFacM3");
    EXPECT_EQ(t->GetTailleElt(), 200);
    EXPECT_EQ(t2->GetTailleElt(), 500);
    EXPECT_EQ(t3->GetTailleElt(), 4000);
    EXPECT_EQ(t->GetMaxTab(), t->GetNbTab(octets / 3));
    EXPECT_EQ(t2->GetMaxTab(), t2->GetNbTab((octets - t->GetTailleMax()) / 2));
    EXPECT_EQ(t3->GetMaxTab(), t3->GetNbTab(octets - t->GetTailleMax() - t2->GetTailleMax() - 32));
    EXPECT_EQ(t2->GetBase(), t->GetMaxTab());
    EXPECT_EQ(t3->GetBase(), t->GetMaxTab() + t2->GetMaxTab());
    // The tables lie one after another inside the zone.
    EXPECT_EQ(reinterpret_cast<char*>(t2), t->GetSuivant());
    EXPECT_EQ(reinterpret_cast<char*>(t3), t2->GetSuivant());
    EXPECT_LE(t3->GetSuivant(), reinterpret_cast<char*>(z.data()) + octets);
    // Every element starts free.
    EXPECT_TRUE(t->Get(0)->IsDispo());
    EXPECT_TRUE(t3->Get(t3->GetMaxTab() - 1)->IsDispo());

    // Zones too small for the first table give none.
    EXPECT_EQ(CoupFac::InitSurplu(reinterpret_cast<char*>(z.data()), 16), nullptr);
    EXPECT_EQ(CoupFac::InitSurplu(nullptr, octets), nullptr);
}

TEST_F(TabFacMTest, ListsGoToTheFirstTableThatHoldsThem) {
    struct Cas {
        int32_t mots;
        int32_t index;
    };
    // M1: 4 elements, M2: 3, M3: 2. With M3 full, the longest list falls
    // back to M2.
    const Cas cas[] = {{40, 0}, {200, 1}, {300, 4}, {600, 7}, {4000, 8}, {6000, 5}};
    for (const Cas& c : cas)
        EXPECT_EQ(Prendre(m1, c.mots), c.index) << c.mots;
    // With M1 full, a 150-word list gets an element of M2: M1's count plus
    // its index in M2.
    Pools(2, 3, 2);
    EXPECT_EQ(Prendre(m1, 150), 0);
    EXPECT_EQ(Prendre(m1, 150), 1);
    EXPECT_EQ(Prendre(m1, 150), 2);
    EXPECT_EQ(m2->GetNbTab(), 1);
    // A 600-word list goes straight to M3.
    EXPECT_EQ(Prendre(m1, 600), 5);
    EXPECT_EQ(m1->GetNbTab(), 2);
    EXPECT_EQ(m2->GetNbTab(), 1);
}

TEST_F(TabFacMTest, EveryTableFull) {
    Pools(1, 1, 1);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(Prendre(m1, 100), i);
    EXPECT_EQ(m1->Cherche(100), -1);
    EXPECT_EQ(m1->GetAppelExces(), 1);
    EXPECT_EQ(m2->GetAppelExces(), 1);
    EXPECT_EQ(m3->GetAppelExces(), 1);
    EXPECT_TRUE(Signale(229, "TableM"));
    EXPECT_TRUE(Signale(0, "TableM"));
    // A record then keeps a forced copy in its own room.
    CoupFac r;
    r.Init(Liste(400));
    EXPECT_EQ(r.GetEtat(), kPA);
    EXPECT_TRUE(Signale(765, "CoupFac"));
}

TEST_F(TabFacMTest, StoreGetFreeAcrossTheChain) {
    CoupFacE3& src = Liste(300);
    const int32_t i = m1->Set(src);
    EXPECT_EQ(i, 0);  // Set takes the next element whatever its room
    EXPECT_EQ(m1->GetPlusGrandeListe(), 300);
    CoupFac* e = m1->Get(i);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetEtat(), kPA);
    EXPECT_EQ(e->GetNbCoupure(), 200);  // cut back to the element's room
    EXPECT_TRUE(e->IsFinCoherent());

    // Affecte into an element of M3 by its chain-wide index.
    m1->Affecte(src, 8);
    EXPECT_EQ(m3->Get(1)->GetNbCoupure(), 300);
    EXPECT_EQ(m1->Get(8), m3->Get(1));
    m1->Affecte(src, -1);  // nothing

    // Freeing passes the index down the chain.
    const int32_t j = Prendre(m1, 300);
    EXPECT_EQ(j, 4);
    m1->UnSet(j);
    EXPECT_TRUE(m2->Get(0)->IsDispo());
    EXPECT_EQ(m2->GetNbTab(), 0);

    // Bad indexes.
    EXPECT_EQ(m1->Get(-1), nullptr);
    EXPECT_TRUE(Signale(247, "CoupFacM1"));
    EXPECT_EQ(m1->Get(9), nullptr);
    EXPECT_TRUE(Signale(247, "CoupFacM3"));
    m1->UnSet(9);
    EXPECT_TRUE(Signale(0, "CoupFacM3"));
}

TEST_F(TabFacMTest, FreeingLowersTheHighWaterMark) {
    CoupFacE3& src = Liste(100);
    CoupFac r[4];
    for (CoupFac& c : r) {
        c.SetMaxCoupure(48);
        c.Init(src);
    }
    EXPECT_EQ(m1->GetNbTab(), 4);
    r[1].Vider();
    r[2].SetND();
    EXPECT_EQ(m1->GetNbTab(), 4);
    // Freeing the element just below the mark, with the two below it free,
    // lowers the mark by three.
    r[3].Init(kVI);
    EXPECT_EQ(m1->GetNbTab(), 1);
    // A freed element is found again from the search start.
    CoupFac s;
    s.Init(src);
    EXPECT_EQ(s.GetIndexSurplu(), 1);
}

TEST_F(TabFacMTest, EmptyingBeforeARun) {
    CoupFacE3& src = Liste(100);
    CoupFac a, b;
    a.Init(src);
    b.Init(Liste(300));
    EXPECT_EQ(a.GetIndexSurplu(), 0);
    EXPECT_EQ(b.GetIndexSurplu(), 4);
    const int32_t appels = m1->GetNbAppel();
    CoupFac::RAZSurplu();
    EXPECT_EQ(m1->GetNbTab(), 0);
    EXPECT_EQ(m2->GetNbTab(), 0);
    EXPECT_EQ(m1->GetNbAppel(), appels);  // the counters go on
    // The first request of the new run gets index 0 again although the
    // element was taken in the previous run.
    CoupFac c;
    c.Init(Liste(100));
    EXPECT_EQ(c.GetIndexSurplu(), 0);
    // Records of the previous run are gone with it.
    a.Init();
    b.Init();
}

TEST_F(TabFacMTest, TableChainedIntoARunBuffer) {
    // The run parameters append a table placed after the result group and
    // cut it off after the run.
    std::vector<uint64_t> tampon(CoupFacM3().EvalueTaille(2) / 8 + 1);
    TabFacM* t4 = m1->SetChainageSuivant3(tampon.data(), CoupFacM3().EvalueTaille(2));
    ASSERT_NE(t4, nullptr);
    EXPECT_EQ(t4->GetMaxTab(), 2);
    EXPECT_EQ(t4->GetBase(), 4 + 3 + 2);
    Pools(1, 1, 1);
    t4 = m1->SetChainageSuivant3(tampon.data(), CoupFacM3().EvalueTaille(2));
    CoupFacE3& src = Liste(1000);
    CoupFac a, b;
    a.Init(src);
    b.Init(src);
    EXPECT_EQ(a.GetIndexSurplu(), 2);
    EXPECT_EQ(b.GetIndexSurplu(), 3);
    EXPECT_EQ(b.GetNbCoupure(), 1000);
    b.Vider();
    m1->SuprimeChainageSuivant(t4);
    EXPECT_EQ(m3->GetSuiteChainage(), nullptr);
    EXPECT_EQ(m1->SetChainageSuivant3(tampon.data(), 8), nullptr);
}

}  // namespace
}  // namespace facette
