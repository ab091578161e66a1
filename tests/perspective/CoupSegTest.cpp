// Segment cut records: plane cuts, copies with truncation and overflow into
// the pool, sweeps and merges, inversion, exclusive-or and small pieces.
#include "perspective/CoupSeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "geometry/PlanLX.h"
#include "geometry/PtVecL3.h"
#include "geometry/PtVecX3.h"
#include "perspective/BilanPers.h"
#include "perspective/CoupSegM.h"

namespace {

constexpr int32_t F = CoupSeg::kPleineEchelle;
constexpr int32_t Q = F / 4;  // a quarter of the range

// The state and list of the record holding a cut, for comparisons.
struct Lu {
    int32_t etat;
    std::vector<int32_t> liste;
    bool operator==(const Lu&) const = default;
};

void PrintTo(const Lu& l, std::ostream* os) {
    const int32_t e = l.etat;
    *os << char((e >> 24) & 0xFF) << char((e >> 16) & 0xFF) << char((e >> 8) & 0xFF) << char(e & 0xFF) << " [";
    for (int32_t v : l.liste)
        *os << ' ' << v;
    *os << " ]";
}

Lu Lire(const CoupSeg& c) {
    const CoupSeg* h = c.GetCoup();
    Lu l{h->GetEtat(), {}};
    if (h->GetEtat() == kPA)
        for (int32_t i = 0; i < h->GetNbCoupure(); ++i)
            l.liste.push_back(h->GetCoupure(i));
    return l;
}

Lu PA(std::initializer_list<int32_t> l) { return Lu{kPA, l}; }
Lu Etat(int32_t e) { return Lu{e, {}}; }

void Remplir(CoupSeg& c, std::initializer_list<int32_t> l) {
    std::vector<int32_t> v(l);
    c.InitTable(v.data(), static_cast<int32_t>(v.size()));
}

// A segment pool of a few elements for each test, and a clean report.
class CoupSegTest : public ::testing::Test {
protected:
    void SetUp() override {
        gBilanPers.RAZGenerale();
        zone.assign(2048, 0);
        pool = CoupSeg::InitSurplu(reinterpret_cast<char*>(zone.data()), 8 * 2048);
        ASSERT_NE(pool, nullptr);
    }
    void TearDown() override {
        CoupSeg::fSurplu = nullptr;
        gBilanPers.RAZGenerale();
    }
    // Takes every free element, so that the next request fails.
    void RemplirPool() {
        while (pool->GetNbTab() < pool->GetMaxTab())
            pool->Cherche();
    }
    std::vector<uint64_t> zone;
    CoupSegM* pool = nullptr;
};

TEST_F(CoupSegTest, LayoutAndSizes) {
    CoupSeg c;
    EXPECT_EQ(c.GetEtat(), kND);
    EXPECT_TRUE(c.EstVide());
    EXPECT_EQ(c.GetMaxCoupure(), 4);
    EXPECT_EQ(CoupSeg(2).GetMaxCoupure(), 4);
    EXPECT_EQ(CoupSegE().GetMaxCoupure(), 100);
    EXPECT_EQ(CoupSegE(7).GetMaxCoupure(), 7);
    EXPECT_EQ(CoupSegE(500).GetMaxCoupure(), 100);
    CoupSegE sept(7);
    sept.Init(kVI);
    sept.Init();  // back to undetermined, room kept
    EXPECT_EQ(sept.GetEtat(), kND);
    EXPECT_EQ(sept.GetMaxCoupure(), 7);
    EXPECT_EQ(sizeof(CoupSegE), 412u);
    for (int32_t n : {0, 1, 4, 5, 6, 7, 100, 1000}) {
        const uint32_t t = CoupSeg::EvalueTaille(n);
        EXPECT_EQ(t % 8, 0u) << n;
        EXPECT_GE(t, 12u + 4u * static_cast<uint32_t>(std::max(4, n))) << n;
        EXPECT_GE(CoupSeg::GetNbCoupure(t), std::max(4, n)) << n;
        EXPECT_LE(12u + 4u * static_cast<uint32_t>(CoupSeg::GetNbCoupure(t)), t) << n;
    }
    // A room below a minimal record does not wrap into a huge capacity.
    EXPECT_EQ(CoupSeg::GetNbCoupure(0u), 4);
    EXPECT_EQ(CoupSeg::GetNbCoupure(20u), 4);

    CoupSegE e;
    Remplir(e, {Q, 2 * Q, 3 * Q, F});
    EXPECT_EQ(e.GetTaille(), CoupSeg::EvalueTaille(4));
    e.SetVraieTaille();
    EXPECT_EQ(e.GetMaxCoupure(), 4);
    EXPECT_EQ(e.GetTailleMax(), CoupSeg::EvalueTaille(4));
    e.Init(kVI);
    EXPECT_EQ(e.GetTaille(), CoupSeg::EvalueTaille(4));
}

TEST_F(CoupSegTest, CutByAPlane) {
    XPlan plan;
    plan.Init(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    struct Cas {
        double s1, s2;
        Lu attendu;
    };
    const Cas cas[] = {
        {0, 0, Etat(kVI)},    // both ends on the plane
        {0, -1, Etat(kCA)},   // one on it, the other behind
        {0, 1, Etat(kVI)},    // one on it, the other in front
        {2, 5, Etat(kVI)},
        {-2, -5, Etat(kCA)},
        {3, -1, PA({0, 786432000, F})},  // visible over the first three quarters
        {-1, 3, PA({262144000, F})},     // visible from the crossing on
    };
    for (const Cas& k : cas) {
        CoupSeg c;
        c.InitCoup(XPoint3(0, 0, k.s1), XPoint3(5, 0, k.s2), plan);
        EXPECT_EQ(Lire(c), k.attendu) << k.s1 << ' ' << k.s2;
        const XPoint3 p[2] = {XPoint3(0, 0, k.s1), XPoint3(5, 0, k.s2)};
        CoupSeg d;
        d.InitCoup(p, plan);
        EXPECT_EQ(Lire(d), k.attendu);
    }
    LPlan lp;
    lp.Init(Point3(0, 0, 0), Vecteur3(0, 0, 1));
    CoupSeg l;
    l.InitCoup(Point3(0, 0, 3), Point3(9, 0, -1), lp);
    EXPECT_EQ(Lire(l), PA({0, 786432000, F}));
}

TEST_F(CoupSegTest, FillingForms) {
    CoupSeg c;
    c.Init(Q, 2 * Q, F);
    EXPECT_EQ(Lire(c), PA({Q, 2 * Q, F}));
    c.Init(Q, Q, F);
    EXPECT_EQ(Lire(c), Etat(kCA));
    c.Init(Q, F);
    EXPECT_EQ(Lire(c), PA({Q, F}));
    c.Init(Q, 2 * Q, 3 * Q, F);
    EXPECT_EQ(Lire(c), PA({Q, 2 * Q, 3 * Q, F}));
    c.Init(0, 0, 3 * Q, F);
    EXPECT_EQ(Lire(c), PA({3 * Q, F}));
    c.InitCentre(kVI, Q, 2 * Q);
    EXPECT_EQ(Lire(c), PA({Q, 2 * Q, F}));
    c.InitCentre(kCA, Q, 2 * Q);
    EXPECT_EQ(Lire(c), PA({0, Q, 2 * Q, F}));
    c.InitCentre(kCA, 0, 2 * Q);
    EXPECT_EQ(Lire(c), PA({2 * Q, F}));
    const int32_t liste[] = {Q, F};
    c.Init(liste, 2, kVI);  // taken inverted
    EXPECT_EQ(Lire(c), PA({0, Q, F}));
    c.Init(liste, 2, kCA);
    EXPECT_EQ(Lire(c), PA({Q, F}));
}

TEST_F(CoupSegTest, PiecesAndEnds) {
    struct Cas {
        Lu cut;
        int32_t pieces;
        std::vector<int32_t> bornes;  // start, end of each piece
        int32_t premier, dernier;
    };
    const Cas cas[] = {
        {Etat(kVI), 1, {0, F}, kVI, kVI},
        {Etat(kCA), 0, {}, kCA, kCA},
        {Etat(kND), 0, {}, kCA, kCA},
        {PA({0, Q, F}), 1, {0, Q}, kVI, kCA},
        {PA({Q, F}), 1, {Q, F}, kCA, kVI},
        {PA({0, Q, 2 * Q, F}), 2, {0, Q, 2 * Q, F}, kVI, kVI},
        {PA({F}), 0, {}, kCA, kCA},
    };
    for (const Cas& k : cas) {
        CoupSegE c;
        if (k.cut.etat == kPA)
            c.InitTable(k.cut.liste.data(), static_cast<int32_t>(k.cut.liste.size()));
        else
            c.Init(k.cut.etat);
        ASSERT_EQ(c.GetNbSousSegment(), k.pieces);
        for (int32_t i = 0; i < k.pieces; ++i) {
            EXPECT_EQ(c.GetDebutSousSegment(i), k.bornes[2 * i]);
            EXPECT_EQ(c.GetFinSousSegment(i), k.bornes[2 * i + 1]);
        }
        EXPECT_EQ(c.GetFirstVisible(), k.premier);
        EXPECT_EQ(c.GetLastVisible(), k.dernier);
    }
}

TEST_F(CoupSegTest, TruncatedCopyKeepsTheAnswerAtTheFarEnd) {
    const int32_t sept[] = {1, 2, 3, 4, 5, 6, 7, F};  // 7 toggles: visible at the end
    CoupSeg c;  // capacity 4
    c.InitTable(sept, 8);
    EXPECT_EQ(Lire(c), PA({1, 2, 7, F}));
    EXPECT_EQ(c.GetLastVisible(), kVI);

    const int32_t six[] = {1, 2, 3, 4, 5, 6, F};  // 6 toggles: hidden at the end
    c.InitTable(six, 7);
    EXPECT_EQ(Lire(c), PA({1, 6, F}));
    EXPECT_EQ(c.GetLastVisible(), kCA);

    c.InitTable(six, 0);  // nothing: the terminator alone
    EXPECT_EQ(Lire(c), PA({F}));
}

TEST_F(CoupSegTest, SweepMerges) {
    struct Cas {
        std::vector<int32_t> a, b;
        int16_t reunion;
        Lu attendu;
    };
    const Cas cas[] = {
        // both visible on [0, Q]: the same
        {{0, Q, F}, {0, Q, F}, 0, PA({0, Q, F})},
        // disjoint pieces: nothing in both, everything of either
        {{0, Q, F}, {2 * Q, F}, 0, Etat(kCA)},
        {{0, Q, F}, {2 * Q, F}, 1, PA({0, Q, 2 * Q, F})},
        // complementary: their union is the whole range
        {{0, Q, F}, {Q, F}, 1, Etat(kVI)},
        // overlapping
        {{0, 2 * Q, F}, {Q, 3 * Q, F}, 0, PA({Q, 2 * Q, F})},
        {{0, 2 * Q, F}, {Q, 3 * Q, F}, 1, PA({0, 3 * Q, F})},
        // a toggle shared by both lists
        {{Q, F}, {Q, 3 * Q, F}, 0, PA({Q, 3 * Q, F})},
    };
    for (const Cas& k : cas) {
        CoupSegE a, b, r;
        a.InitTable(k.a.data(), static_cast<int32_t>(k.a.size()));
        b.InitTable(k.b.data(), static_cast<int32_t>(k.b.size()));
        r.Ajouter(a, b, k.reunion);
        EXPECT_EQ(Lire(r), k.attendu);
        CoupSegE s;
        s.AjouterP(a, b, k.reunion);
        EXPECT_EQ(Lire(s), k.attendu);
    }
}

TEST_F(CoupSegTest, GuardedSweepStopsAtTheCapacity) {
    std::vector<int32_t> a, b;
    for (int32_t i = 0; i < 10; ++i) {
        a.push_back(1000 * (4 * i + 1));
        b.push_back(1000 * (4 * i + 2));
    }
    a.push_back(F);
    b.push_back(F);
    CoupSegE ea, eb;
    ea.InitTable(a.data(), 11);
    eb.InitTable(b.data(), 11);
    CoupSegE r(8);
    r.AjouterP(ea, eb, 1);
    EXPECT_EQ(gBilanPers.GetNbBug(), 1);
    EXPECT_EQ(gBilanPers.GetEntree(0)->reference, 225);
    EXPECT_EQ(r.GetNbCoupure(), 8);
    EXPECT_EQ(r.GetCoupure(7), F);
    // Ajouter on a record too small for the whole result takes the guard
    // instead of writing past the record.
    CoupSegE s(8);
    s.Ajouter(ea, eb, 1);
    EXPECT_EQ(Lire(s), Lire(r));
}

TEST_F(CoupSegTest, MergeRulesOfTheDecisiveAnswer) {
    struct Cas {
        Lu ceci, autre;
        int32_t decisif;
        Lu attendu;
    };
    const Lu demi = PA({0, 2 * Q, F});
    const Lu milieu = PA({Q, 3 * Q, F});
    const Cas cas[] = {
        {demi, Etat(kVI), kCA, demi},           // other wholly non-decisive
        {Etat(kCA), milieu, kCA, Etat(kCA)},    // this already decisive
        {demi, Etat(kCA), kCA, Etat(kCA)},      // other wholly decisive
        {Etat(kVI), milieu, kCA, milieu},       // this wholly non-decisive: copy
        {demi, milieu, kCA, PA({Q, 2 * Q, F})}, // hidden wins: intersection of visible
        {demi, milieu, kVI, PA({0, 3 * Q, F})}, // visible wins: union
        {Etat(kCA), milieu, kVI, milieu},
        {Etat(kND), milieu, kCA, milieu},       // undetermined adds nothing
        {demi, Etat(kND), kCA, demi},
    };
    auto Faire = [](CoupSeg& c, const Lu& l) {
        if (l.etat == kPA)
            c.InitTable(l.liste.data(), static_cast<int32_t>(l.liste.size()));
        else
            c.Init(l.etat);
    };
    for (const Cas& k : cas) {
        CoupSeg ceci;
        CoupSegE autre, a, b;
        Faire(ceci, k.ceci);
        Faire(autre, k.autre);
        ceci.AjouterPA(autre, k.decisif);
        EXPECT_EQ(Lire(ceci), k.attendu);
        // The two-record form gives the same.
        CoupSeg r;
        Faire(a, k.ceci);
        Faire(b, k.autre);
        r.AjouterPA(a, b, k.decisif);
        EXPECT_EQ(Lire(r), k.attendu);
    }
}

TEST_F(CoupSegTest, LongListsMoveToThePoolAndComeBack) {
    CoupSeg c;  // capacity 4
    Remplir(c, {0, Q, F});
    CoupSegE autre;
    Remplir(autre, {3 * Q / 2, 2 * Q, 5 * Q / 2, 3 * Q, F});
    c.AjouterPA(autre, kVI);  // the union needs 7 words
    EXPECT_EQ(c.GetEtat(), kRF);
    EXPECT_TRUE(c == kPA);
    EXPECT_FALSE(c != kPA);
    EXPECT_EQ(c.GetIndexSurplu(), 0);
    EXPECT_EQ(Lire(c), PA({0, Q, 3 * Q / 2, 2 * Q, 5 * Q / 2, 3 * Q, F}));
    EXPECT_EQ(c.GetNbCoupure(), 7);
    EXPECT_EQ(c.VisibleGlobal(), kPA);
    EXPECT_EQ(c.GetNbSousSegment(), 3);
    EXPECT_EQ(c.GetTaille(), CoupSeg::EvalueTaille(4));  // its own room holds nothing
    EXPECT_EQ(pool->GetNbTab(), 1);

    CoupSegE home(8);
    home.Init(c);
    EXPECT_EQ(home.GetEtat(), kPA);
    EXPECT_TRUE(home == c);
    EXPECT_EQ(pool->GetNbTab(), 1);  // the copy took no element

    // Emptying the record frees its element.
    c.Vider();
    EXPECT_EQ(c.GetEtat(), kND);
    EXPECT_EQ(pool->GetNbTab(), 0);
}

TEST_F(CoupSegTest, MergeIntoAFullRecordWithAFullPoolKeepsATruncatedList) {
    RemplirPool();
    CoupSeg c;
    Remplir(c, {0, Q, F});
    CoupSegE autre;
    Remplir(autre, {3 * Q / 2, 2 * Q, 5 * Q / 2, 3 * Q, F});
    c.AjouterPA(autre, kVI);
    EXPECT_EQ(c.GetEtat(), kPA);
    EXPECT_EQ(Lire(c), PA({0, 3 * Q, F}));
    EXPECT_EQ(gBilanPers.GetEntree(0)->reference, 229);
}

TEST_F(CoupSegTest, CopyOfARecordIntoItsOwnElementBringsTheListHome) {
    CoupSeg c;
    const int32_t l[] = {1, 2, 3, 4, 5, 6, F};
    CoupSegE e;
    e.InitTable(l, 7);
    c.Init(e);
    ASSERT_EQ(c.GetEtat(), kRF);
    c.Init(*c.GetCoup());  // the element is this record's own: no change
    EXPECT_EQ(Lire(c), PA({1, 2, 3, 4, 5, 6, F}));
    c.Init(c);
    EXPECT_EQ(Lire(c), PA({1, 2, 3, 4, 5, 6, F}));
    CoupSegE* element = pool->Get(c.GetIndexSurplu());
    CoupSegE d(8);
    d.Init(*element);  // another record may copy it
    EXPECT_EQ(Lire(d), Lire(c));
}

TEST_F(CoupSegTest, Inversion) {
    struct Cas {
        Lu avant, apres;
    };
    const Cas cas[] = {
        {Etat(kVI), Etat(kCA)},
        {Etat(kCA), Etat(kVI)},
        {Etat(kND), Etat(kND)},
        {PA({0, F}), PA({F})},
        {PA({F}), PA({0, F})},
        {PA({0, Q, F}), PA({Q, F})},
        {PA({Q, 2 * Q, F}), PA({0, Q, 2 * Q, F})},
    };
    for (const Cas& k : cas) {
        CoupSeg c;
        if (k.avant.etat == kPA)
            c.InitTable(k.avant.liste.data(), static_cast<int32_t>(k.avant.liste.size()));
        else
            c.Init(k.avant.etat);
        c.Inverser();
        EXPECT_EQ(Lire(c), k.apres);
    }
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

// Inverting a full record needs one more word than it has: the inverted list
// moves to the pool rather than being left unswapped.
TEST_F(CoupSegTest, InvertingAFullRecordSpillsToThePool) {
    CoupSeg c;
    Remplir(c, {Q, 2 * Q, 3 * Q, F});
    c.Inverser();
    EXPECT_EQ(c.GetEtat(), kRF);
    EXPECT_EQ(Lire(c), PA({0, Q, 2 * Q, 3 * Q, F}));
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    c.Inverser();  // back: the element shrinks again
    EXPECT_EQ(Lire(c), PA({Q, 2 * Q, 3 * Q, F}));

    CoupSeg d;
    Remplir(d, {Q, 2 * Q, 3 * Q, F});
    RemplirPool();
    gBilanPers.RAZGenerale();
    d.Inverser();
    // No room in the pool either: the inverted list stays in the record's
    // own room, truncated as a copy is, so both ends are swapped.
    EXPECT_EQ(Lire(d), PA({0, 3 * Q, F}));
    EXPECT_EQ(d.GetFirstVisible(), kVI);
    EXPECT_EQ(d.GetLastVisible(), kCA);
    ASSERT_EQ(gBilanPers.GetNbEntree(), 2);
    EXPECT_EQ(gBilanPers.GetEntree(0)->reference, 229);
    EXPECT_EQ(gBilanPers.GetEntree(1)->reference, 224);
}

// A full pool element has nowhere to spill: its inverted list is truncated
// in place, keeping its first toggle (0) and its last one.
TEST_F(CoupSegTest, InvertingAFullPoolElementTruncatesInPlace) {
    std::vector<int32_t> l;
    for (int32_t i = 1; i < CoupSegE::kPlace; ++i)
        l.push_back(1000 * i);
    l.push_back(F);  // 99 toggles: visible at the far end
    CoupSeg c;
    CoupSegE e;
    e.InitTable(l.data(), static_cast<int32_t>(l.size()));
    c.Init(e);
    ASSERT_EQ(c.GetEtat(), kRF);
    ASSERT_EQ(c.GetNbCoupure(), 100);
    c.Inverser();
    EXPECT_EQ(gBilanPers.GetEntree(0)->reference, 224);
    EXPECT_EQ(c.GetEtat(), kRF);
    const Lu r = Lire(c);
    ASSERT_EQ(r.liste.size(), 99u);
    EXPECT_EQ(r.liste[0], 0);
    for (int32_t i = 1; i < 97; ++i)
        EXPECT_EQ(r.liste[static_cast<size_t>(i)], 1000 * i);
    EXPECT_EQ(r.liste[97], 1000 * 99);
    EXPECT_EQ(r.liste[98], F);
    EXPECT_EQ(c.GetFirstVisible(), kVI);
    EXPECT_EQ(c.GetLastVisible(), kCA);
}

TEST_F(CoupSegTest, ExclusiveOr) {
    CoupSegE a, b, r;
    Remplir(a, {0, 2 * Q, F});
    Remplir(b, {Q, 3 * Q, F});
    r.FusionConcave(a, b);
    EXPECT_EQ(Lire(r), PA({0, Q, 2 * Q, 3 * Q, F}));

    struct Cas {
        Lu a, b, attendu;
    };
    const Cas cas[] = {
        {PA({0, 2 * Q, F}), Etat(kCA), PA({0, 2 * Q, F})},
        {PA({0, 2 * Q, F}), Etat(kVI), PA({2 * Q, F})},
        {Etat(kCA), PA({Q, 3 * Q, F}), PA({Q, 3 * Q, F})},
        {Etat(kVI), PA({Q, 3 * Q, F}), PA({0, Q, 3 * Q, F})},
        {PA({0, 2 * Q, F}), PA({0, 2 * Q, F}), Etat(kCA)},
        {PA({0, 2 * Q, F}), PA({Q, 3 * Q, F}), PA({0, Q, 2 * Q, 3 * Q, F})},
    };
    auto Faire = [](CoupSeg& c, const Lu& l) {
        if (l.etat == kPA)
            c.InitTable(l.liste.data(), static_cast<int32_t>(l.liste.size()));
        else
            c.Init(l.etat);
    };
    for (const Cas& k : cas) {
        CoupSegE x, y, z;
        Faire(x, k.a);
        Faire(y, k.b);
        z.AjouterConcave(x, y);
        EXPECT_EQ(Lire(z), k.attendu);
        x.AjouterConcave(y);
        EXPECT_EQ(Lire(x), k.attendu);
    }
}

TEST_F(CoupSegTest, KillPetitSeg) {
    CoupSegE c;
    Remplir(c, {100, 110, 200, 211, 300, F});
    c.KillPetitSeg();
    EXPECT_EQ(Lire(c), PA({200, 211, 300, F}));
    Remplir(c, {0, 10, 500, F - 5, F});
    c.KillPetitSeg();
    EXPECT_EQ(Lire(c), PA({500, F - 5, F}));
    c.KillPetitSeg(1000);
    EXPECT_EQ(Lire(c), PA({500, F - 5, F}));
    Remplir(c, {F - 10, F});  // the last piece runs to the far end
    c.KillPetitSeg();
    EXPECT_EQ(Lire(c), Etat(kCA));
    c.Init(kVI);
    c.KillPetitSeg(F);
    EXPECT_EQ(Lire(c), Etat(kVI));
}

TEST_F(CoupSegTest, ComparisonFollowsThePool) {
    const int32_t l[] = {1, 2, 3, 4, 5, 6, F};
    CoupSegE e;
    e.InitTable(l, 7);
    CoupSeg c;
    c.Init(e);
    ASSERT_EQ(c.GetEtat(), kRF);
    EXPECT_TRUE(c == e);
    CoupSegE f;
    f.InitTable(l, 5);
    EXPECT_TRUE(c != f);
    f.Init(kVI);
    CoupSegE g;
    g.Init(kVI);
    EXPECT_TRUE(f == g);
    g.Init(kCA);
    EXPECT_TRUE(f != g);
}

TEST_F(CoupSegTest, CountingAPartialList) {
    CoupSegE c;
    Remplir(c, {Q, 2 * Q, F});
    EXPECT_EQ(c.CalculNbCoupure(), 3);
    const int32_t negatif[] = {Q, -5, F};
    c.InitTable(negatif, 3);
    EXPECT_EQ(c.CalculNbCoupure(), 0);
    EXPECT_EQ(gBilanPers.GetEntree(0)->reference, 223);
}

// A record kept after its run still holds a pool index; the next run empties
// the pool and hands the element to someone else. A copy sized by the words
// it holds takes its list inline and no longer depends on the pool.
TEST_F(CoupSegTest, CopySizedByItsWordsOutlivesThePool) {
    const int32_t l[] = {1, 2, 3, 4, 5, 6, F};
    CoupSegE e;
    e.InitTable(l, 7);
    CoupSeg garde;
    garde.Init(e);
    ASSERT_EQ(garde.GetEtat(), kRF);

    std::vector<uint64_t> place(CoupSeg::EvalueTaille(garde.GetNbCoupure()) / 8);
    CoupSeg* copie = new (place.data()) CoupSeg(CoupSeg::GetNbCoupure(CoupSeg::EvalueTaille(garde.GetNbCoupure())));
    copie->Init(garde);
    EXPECT_EQ(copie->GetEtat(), kPA);

    CoupSeg::RAZSurplu();
    CoupSegE autre;
    autre.InitTable(l, 5);
    CoupSeg suivant;
    suivant.Init(autre);
    suivant.Init(e);  // the next run takes element 0 again
    EXPECT_EQ(suivant.GetIndexSurplu(), 0);
    EXPECT_EQ(Lire(*copie), PA({1, 2, 3, 4, 5, 6, F}));
}

TEST_F(CoupSegTest, BrokenReferenceReadsAsHidden) {
    const int32_t l[] = {1, 2, 3, 4, 5, 6, F};
    CoupSegE e;
    e.InitTable(l, 7);
    CoupSeg c;
    c.Init(e);
    ASSERT_EQ(c.GetEtat(), kRF);
    CoupSeg::fSurplu = nullptr;  // as if the pool were gone
    EXPECT_EQ(c.VisibleGlobal(), kCA);
    EXPECT_EQ(c.GetNbSousSegment(), 0);
    EXPECT_EQ(gBilanPers.GetEntree(0)->reference, 230);
    CoupSeg::fSurplu = pool;
}

// A pool element given a copy of the record that refers to it already holds
// that list: nothing changes, and no other element is freed.
TEST_F(CoupSegTest, ElementCopyingItsOwnerFreesNothing) {
    const int32_t l[] = {1, 2, 3, 4, 5, 6, F};
    CoupSegE e;
    e.InitTable(l, 7);
    CoupSeg c[8];
    for (CoupSeg& x : c)
        x.Init(e);
    ASSERT_EQ(c[7].GetIndexSurplu(), 7);  // the index equals the list's word count
    c[1].GetCoup()->Init(c[1]);
    for (const CoupSeg& x : c) {
        EXPECT_EQ(x.GetEtat(), kRF);
        EXPECT_EQ(Lire(x), PA({1, 2, 3, 4, 5, 6, F}));
    }
    EXPECT_EQ(pool->GetNbTab(), 8);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

}  // namespace
