// Facet cut records: plane cuts, shapes, copies through the pools and the
// forced copy, overall answers, walks over sub-facets and ribbons, the
// outline of the visible region and the visible part of a segment.
#include "perspective/CoupFac.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "CoupFacFixture.h"
#include "geometry/PlanLX.h"
#include "geometry/PtVecL3.h"
#include "geometry/PtVecX3.h"

namespace facette {
namespace {

using CoupFacTest = FacetteTest;

TEST_F(CoupFacTest, SizesOfRecords) {
    EXPECT_EQ(CoupFac::EvalueTaille(0), 208u);
    EXPECT_EQ(CoupFac::EvalueTaille(48), 208u);
    EXPECT_EQ(CoupFac::EvalueTaille(100), 416u);
    EXPECT_EQ(CoupFac::GetNbCoupure(208u), 48);
    EXPECT_EQ(CoupFac::GetNbCoupure(100u), 48);
    EXPECT_EQ(CoupFac::GetNbCoupure(608u), 148);
    EXPECT_EQ(sizeof(CoupFacE1), 816u);
    EXPECT_EQ(sizeof(CoupFacE2), 2016u);
    EXPECT_EQ(sizeof(CoupFacE3), 16016u);

    CoupFacE1 c;
    EXPECT_EQ(c.GetMaxCoupure(), 200);
    EXPECT_EQ(CoupFacE1(10).GetMaxCoupure(), 48);
    EXPECT_EQ(CoupFacE1(5000).GetMaxCoupure(), 200);
    EXPECT_EQ(c.GetTaille(), 208u);
    Remplir(c, Rubans(20));
    EXPECT_EQ(c.GetTaille(), CoupFac::EvalueTaille(80));
    EXPECT_EQ(c.GetTailleMax(), CoupFac::EvalueTaille(200));
    c.SetVraieTaille();
    EXPECT_EQ(c.GetMaxCoupure(), 80);

    // A record whose list went to a pool keeps its own room.
    CoupFac r;
    r.Init(c);
    ASSERT_EQ(r.GetEtat(), kRF);
    r.SetVraieTaille();
    EXPECT_EQ(r.GetMaxCoupure(), 48);
}

TEST_F(CoupFacTest, OverallAnswerOfTheCornerSigns) {
    struct Cas {
        int16_t s[4];
        int32_t attendu;
    };
    const Cas cas[] = {
        {{0, 0, 0, 0}, kVI},  {{0, 1, 0, 1}, kVI},  {{1, 1, 1, 1}, kVI},
        {{0, -1, 0, 0}, kCA}, {{-1, -1, 0, -1}, kCA}, {{1, -1, 0, 0}, kPA},
    };
    for (const Cas& c : cas) {
        CoupFac r;
        EXPECT_EQ(r.InitGlo(c.s), c.attendu == kPA);
        EXPECT_EQ(r.GetEtat(), c.attendu);
    }
}

TEST_F(CoupFacTest, CutOfTheSquareByAPlane) {
    // The facet lies in z = 0 with corner i at its place in the square; a
    // plane's values at the four corners are set through its normal.
    const XPoint3 coins[4] = {XPoint3(0, 0, 0), XPoint3(4, 0, 0), XPoint3(0, 4, 0), XPoint3(4, 4, 0)};
    struct Cas {
        const char* nom;
        XPlan plan;
        Lu attendu;
    };
    const Cas cas[] = {
        // The diagonal through corners 1 and 2, corner 0 visible.
        {"diagonale", XPlan(XPoint3(2, 2, 0), XVecteur3(-1, -1, 0)), PA({kVI, F, 0, kCA, F, F, F})},
        // A line from (0, F/4) to (F, 3F/4), corner 0 visible: three ribbons.
        {"trois rubans", XPlan(XPoint3(0, 1, 0), XVecteur3(1, -2, 0)),
         PA({kVI, F, F, Q, kCA, 0, F, kVI, F, F, T, kCA, F, F, F})},
        // The same line, corner 0 hidden.
        {"inverse", XPlan(XPoint3(0, 1, 0), XVecteur3(-1, 2, 0)),
         PA({kCA, F, F, Q, kVI, 0, F, kCA, F, F, T, kVI, F, F, F})},
        // A line from (F/4, 0) to (3F/4, F): one ribbon.
        {"verticale", XPlan(XPoint3(1, 0, 0), XVecteur3(-2, 1, 0)), PA({kVI, Q, T, kCA, F, F, F})},
        // The plane contains the whole facet.
        {"dans le plan", XPlan(XPoint3(0, 0, 0), XVecteur3(0, 0, 1)), Etat(kVI)},
        // Corners on the plane and on its negative side only.
        {"cote negatif", XPlan(XPoint3(0, 0, 0), XVecteur3(0, -1, 0)), Etat(kCA)},
    };
    for (const Cas& c : cas) {
        CoupFac r;
        r.InitCoup(coins, c.plan);
        EXPECT_EQ(Lire(r), c.attendu) << c.nom;
        EXPECT_TRUE(r.GetEtat() != kPA || r.IsFinCoherent()) << c.nom;
    }

    // The integer form gives the same lists.
    const Point3 l[4] = {Point3(0, 0, 0), Point3(4, 0, 0), Point3(0, 4, 0), Point3(4, 4, 0)};
    CoupFac r;
    r.InitCoup(l, LPlan(Point3(0, 1, 0), Vecteur3(1, -2, 0)));
    EXPECT_EQ(Lire(r), PA({kVI, F, F, Q, kCA, 0, F, kVI, F, F, T, kCA, F, F, F}));
    r.InitCoup(l, LPlan(Point3(2, 2, 0), Vecteur3(-1, -1, 0)));
    EXPECT_EQ(Lire(r), PA({kVI, F, 0, kCA, F, F, F}));
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(CoupFacTest, EdgePointsInTheirOrder) {
    // Corners on the plane come first; the search stops at the second point.
    int32_t p[4];
    const double d1[4] = {1, 0, 0, -1};
    const int16_t s1[4] = {1, 0, 0, -1};
    CoupFac::GetBip(d1, s1, p);
    EXPECT_EQ(std::vector<int32_t>(p, p + 4), (std::vector<int32_t>{F, 0, 0, F}));
    // Edges 0-2, 1-3, 0-1, 2-3 in that order; the integer form truncates.
    const int32_t d2[4] = {1, -2, -2, -5};
    const int16_t s2[4] = {1, -1, -1, -1};
    CoupFac::GetBip(d2, s2, p);
    EXPECT_EQ(std::vector<int32_t>(p, p + 4), (std::vector<int32_t>{0, F / 3, F / 3, 0}));
    // Values far apart do not overflow the integer form.
    const int32_t d3[4] = {2000000000, 2000000000, -2000000000, -2000000000};
    const int16_t s3[4] = {1, 1, -1, -1};
    CoupFac::GetBip(d3, s3, p);
    EXPECT_EQ(std::vector<int32_t>(p, p + 4), (std::vector<int32_t>{0, D, F, D}));
}

TEST_F(CoupFacTest, Shapes) {
    struct Cas {
        const char* nom;
        void (*faire)(CoupFac&);
        Lu attendu;
    };
    const Cas cas[] = {
        {"demi 0", [](CoupFac& c) { c.InitDemi(0); }, PA({kVI, 0, F, kCA, F, F, F})},
        {"demi 1", [](CoupFac& c) { c.InitDemi(1); }, PA({kCA, F, 0, kVI, F, F, F})},
        {"demi 2", [](CoupFac& c) { c.InitDemi(2); }, PA({kVI, F, 0, kCA, F, F, F})},
        {"demi 3", [](CoupFac& c) { c.InitDemi(3); }, PA({kCA, 0, F, kVI, F, F, F})},
        {"demi autre", [](CoupFac& c) { c.InitDemi(9); }, PA({kCA, F, 0, kVI, F, F, F})},
        {"coin", [](CoupFac& c) { c.InitCoin(D, Q); }, PA({kVI, F, D, kCA, F, F, Q, kVI, D, 0, kCA, F, F, F})},
        {"coin b = F", [](CoupFac& c) { c.InitCoin(F, Q); }, PA({kVI, F, F, Q, kVI, F, 0, kCA, F, F, F})},
        {"coin d = F", [](CoupFac& c) { c.InitCoin(D, F); }, PA({kVI, F, D, kCA, F, F, F})},
        {"bande", [](CoupFac& c) { c.InitCoupElt(D, Q, Q, T); },
         PA({kCA, F, F, Q, kCA, D, Q, kVI, F, F, T, kCA, F, F, F})},
        {"bande pleine", [](CoupFac& c) { c.InitCoupElt(0, 0, 0, F); }, PA({kCA, 0, 0, kVI, F, F, F})},
        {"bande vide", [](CoupFac& c) { c.InitCoupElt(F, 0, F, F); }, PA({kCA, F, F, F})},
    };
    for (const Cas& c : cas) {
        CoupFac r;
        c.faire(r);
        EXPECT_EQ(Lire(r), c.attendu) << c.nom;
        EXPECT_TRUE(r.IsFinCoherent()) << c.nom;
    }
}

TEST_F(CoupFacTest, OverallAnswerAndCounts) {
    struct Cas {
        std::vector<int32_t> liste;
        int32_t global, nb, nbVI, nbCA;
    };
    const Cas cas[] = {
        {{kVI, F, F, F}, kVI, 1, 1, 0},
        {{kCA, F, F, F}, kCA, 1, 0, 1},
        {{kCA, 0, F, kVI, F, F, F}, kPA, 2, 1, 1},
        {{kCA, 0, F, kCA, F, F, F}, kCA, 2, 0, 2},
        {{kVI, D, D, kVI, F, F, Q, kVI, F, F, F}, kVI, 3, 3, 0},
        // Only passing marks: neither seen.
        {{kPA, D, D, kPA, F, F, F}, kPA, 0, 0, 0},
    };
    for (const Cas& c : cas) {
        CoupFac r;
        Remplir(r, c.liste);
        EXPECT_EQ(r.VisibleGlobal(), c.global);
        EXPECT_TRUE(r == c.global);
        EXPECT_EQ(r.GetNbSousFacette(), c.nb);
        EXPECT_EQ(r.GetNbSousFacetteVI(), c.nbVI);
        EXPECT_EQ(r.GetNbSousFacetteCA(), c.nbCA);
    }
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);

    CoupFac r;
    EXPECT_EQ(r.VisibleGlobal(), kCA);  // undetermined reads as hidden
    EXPECT_EQ(r.GetNbSousFacette(), 0);
    EXPECT_TRUE(Signale(764, "CoupFac"));
    r.Init(kVI);
    EXPECT_EQ(r.GetNbSousFacette(), 1);
    EXPECT_EQ(r.GetNbSousFacetteVI(), 1);
    EXPECT_EQ(r.GetNbSousFacetteCA(), 0);
    r.SetDispo();
    EXPECT_TRUE(r.IsDispo());
    EXPECT_EQ(r.VisibleGlobal(), kDI);

    // A list of fewer than 4 words answers hidden.
    Remplir(r, {kVI, F, F, F});
    r.GetListe().SetNbCoupure(3);
    EXPECT_EQ(r.VisibleGlobal(), kCA);
    EXPECT_TRUE(Signale(758, "DecoupFac"));
}

TEST_F(CoupFacTest, CountingFindsThreeFullScaleWords) {
    CoupFac r;
    Remplir(r, {kVI, D, D, kCA, F, F, Q, kVI, F, F, F});
    r.GetListe().SetNbCoupure(0);
    EXPECT_EQ(r.GetNbCoupure(), 11);
    EXPECT_EQ(r.GetListe().CalculNbCoupure(), 11);
    // A negative word stops the count at 0.
    r.GetListe().Mots()[4] = -5;
    EXPECT_EQ(r.GetListe().CalculNbCoupure(), 0);
    EXPECT_TRUE(Signale(753, "DecoupFac"));
}

TEST_F(CoupFacTest, Comparisons) {
    CoupFac a, b;
    Remplir(a, {kCA, 0, F, kVI, F, F, F});
    Remplir(b, {kCA, 0, F, kVI, F, F, F});
    EXPECT_TRUE(a == b);
    Remplir(b, {kCA, 1, F, kVI, F, F, F});
    EXPECT_TRUE(a != b);
    a.Init(kVI);
    b.Init(kVI);
    EXPECT_TRUE(a == b);  // whole states: lists not read
    // A list held in a pool compares with the same list held inline.
    CoupFacE1 grand;
    Remplir(grand, Rubans(30));
    a.Init(grand);
    ASSERT_EQ(a.GetEtat(), kRF);
    EXPECT_TRUE(a == grand);
}

TEST_F(CoupFacTest, Inversion) {
    struct Cas {
        std::vector<int32_t> avant;
        Lu apres;
    };
    const Cas cas[] = {
        {{kVI, F, F, F}, PA({kCA, F, F, F})},
        {{kCA, D, Q, kVI, F, F, Q, kCA, F, F, F}, PA({kVI, D, Q, kCA, F, F, Q, kVI, F, F, F})},
        // A passing mark counts as not hidden.
        {{kPA, D, D, kCA, F, F, F}, PA({kCA, D, D, kVI, F, F, F})},
    };
    for (const Cas& c : cas) {
        CoupFac r;
        Remplir(r, c.avant);
        r.Inverser();
        EXPECT_EQ(Lire(r), c.apres);
    }
    CoupFac r;
    r.Init(kVI);
    r.Inverser();
    EXPECT_EQ(r.GetEtat(), kCA);
    r.Inverser();
    EXPECT_EQ(r.GetEtat(), kVI);
    // A list in a pool is inverted there.
    CoupFacE1 grand;
    Remplir(grand, Rubans(30));
    r.Init(grand);
    r.Inverser();
    EXPECT_EQ(r.GetEtat(), kRF);
    EXPECT_EQ(r.GetMot(0), kCA);
    EXPECT_EQ(r.GetMot(4), kVI);
}

TEST_F(CoupFacTest, CopiesMoveLongListsIntoThePools) {
    // A 300-word list in a record of 48 words goes to the second table.
    CoupFacE2 src;
    Remplir(src, Rubans(75));
    ASSERT_EQ(src.GetNbCoupure(), 300);
    CoupFac r;
    r.Init(src);
    EXPECT_EQ(r.GetEtat(), kRF);
    EXPECT_EQ(r.GetIndexSurplu(), 4);  // M1 has 4 elements, M2's first
    EXPECT_EQ(r.VisibleGlobal(), kPA);
    EXPECT_EQ(r.GetNbCoupure(), 300);
    EXPECT_TRUE(r == src);
    EXPECT_EQ(m2->GetNbTab(), 1);

    // Copying a short list back releases the element.
    CoupFac court;
    Remplir(court, {kCA, D, D, kVI, F, F, F});
    r.Init(court);
    EXPECT_EQ(Lire(r), PA({kCA, D, D, kVI, F, F, F}));
    EXPECT_EQ(m2->GetNbTab(), 0);

    // Whole states are copied as they are; a free element with anomaly 766.
    CoupFac libre;
    libre.SetDispo();
    r.Init(libre);
    EXPECT_EQ(r.GetEtat(), kDI);
    EXPECT_TRUE(Signale(766, "CoupFac"));
    r.Init(kCA);
    EXPECT_EQ(gBilanPers.GetNbBug(), 1);

    // The destructor releases a held element.
    {
        CoupFac t;
        t.Init(src);
        EXPECT_EQ(m2->GetNbTab(), 1);
    }
    EXPECT_EQ(m2->GetNbTab(), 0);
}

TEST_F(CoupFacTest, CopyOfTheListItsPoolElementHolds) {
    CoupFacE2 src;
    Remplir(src, Rubans(60));
    CoupFacE1 r;
    CoupFac petit;
    petit.Init(src);
    ASSERT_EQ(petit.GetEtat(), kRF);
    const CoupFac* element = petit.GetCoup();
    // A record copied from its own element keeps the reference when the
    // list does not fit, and takes the list home when it does.
    petit.Init(*element);
    EXPECT_EQ(petit.GetEtat(), kRF);
    CoupFacE3 grand;
    grand.Init(src);
    ASSERT_EQ(grand.GetEtat(), kPA);
    EXPECT_TRUE(grand == src);
}

TEST_F(CoupFacTest, ForcedCopyKeepsWholeSubFacets) {
    // 4-word ribbons: back from word 44 the answer at 44 ends the list.
    const std::vector<int32_t> un = Rubans(15);
    DecoupFac d;  // 48 words
    CoupFacE1 s;
    Remplir(s, un);
    d.Init(s.GetListe());
    EXPECT_TRUE(Signale(761, "DecoupFac"));
    EXPECT_TRUE(Signale(929, "DecoupFac"));
    ASSERT_EQ(d.GetNbCoupure(), 48);
    std::vector<int32_t> attendu(un.begin(), un.begin() + 44);
    attendu.insert(attendu.end(), {un[44], F, F, F});
    EXPECT_EQ(std::vector<int32_t>(d.Mots(), d.Mots() + 48), attendu);

    // 7-word ribbons (two sub-facets): the answer found is at word 42, the
    // first of its ribbon; everything after it up to the capacity is F.
    std::vector<int32_t> deux;
    for (int32_t k = 0; k < 10; ++k)
        deux.insert(deux.end(), {kCA, D, D, kVI, F, F, k == 9 ? F : (k + 1) * 100});
    Remplir(s, deux);
    d.Init(s.GetListe());
    ASSERT_EQ(d.GetNbCoupure(), 46);
    attendu.assign(deux.begin(), deux.begin() + 43);
    attendu.insert(attendu.end(), {F, F, F, F, F});
    attendu[43] = F;
    EXPECT_EQ(std::vector<int32_t>(d.Mots(), d.Mots() + 48), (std::vector<int32_t>(attendu.begin(), attendu.begin() + 48)));
    EXPECT_EQ(d.GetMot(42), kCA);
    EXPECT_TRUE(d.IsFinCoherent());
    EXPECT_EQ(d.GetLimiteRuban(500), 600);
}

TEST_F(CoupFacTest, CopiesWhenThePoolsAreFull) {
    Pools(1, 1, 1);
    CoupFacE3 src;
    Remplir(src, Rubans(300));  // 1200 words: M3
    CoupFac a, b;
    a.Init(src);
    EXPECT_EQ(a.GetEtat(), kRF);
    EXPECT_EQ(a.GetIndexSurplu(), 2);
    // M3 is full: the request falls back to M2, then M1, each element
    // taking a forced copy of the list; then the record's own room.
    b.Init(src);
    EXPECT_EQ(b.GetIndexSurplu(), 1);
    EXPECT_EQ(b.GetNbCoupure(), 500);
    EXPECT_TRUE(Signale(229, "TableM"));
    CoupFac c0;
    c0.Init(src);
    EXPECT_EQ(c0.GetIndexSurplu(), 0);
    EXPECT_EQ(c0.GetNbCoupure(), 200);
    EXPECT_TRUE(Signale(929, "DecoupFac"));
    EXPECT_FALSE(Signale(765, "CoupFac"));
    CoupFac d;
    d.Init(src);
    EXPECT_TRUE(Signale(765, "CoupFac"));
    ASSERT_EQ(d.GetEtat(), kPA);
    EXPECT_EQ(d.GetNbCoupure(), 48);
    for (const CoupFac* r : {&b, &c0, &d}) {
        EXPECT_TRUE(r->IsFinCoherent());
        EXPECT_EQ(r->GetMot(0), kVI);
    }

    // A list longer than 4000 words gets an M3 element and a forced copy.
    Pools(1, 1, 1);
    CoupFacE4 tres;
    Remplir(tres, Rubans(1500));  // 6000 words
    CoupFac c;
    c.Init(tres);
    EXPECT_EQ(c.GetEtat(), kRF);
    EXPECT_EQ(c.GetIndexSurplu(), 2);
    EXPECT_EQ(c.GetNbCoupure(), 4000);
    EXPECT_TRUE(c.IsFinCoherent());
}

TEST_F(CoupFacTest, RawTableCopyIsClosed) {
    CoupFac r;
    const std::vector<int32_t> v = Rubans(20);
    r.InitTable(v.data(), 80);
    EXPECT_TRUE(Signale(757, "DecoupFac"));
    EXPECT_EQ(r.GetNbCoupure(), 48);
    EXPECT_TRUE(r.IsFinCoherent());
    // An unclosed list is closed after its last whole sub-facet.
    const int32_t ouverte[] = {kCA, D, D, kVI, F, F, Q, kVI, D};
    r.InitTable(ouverte, 9);
    EXPECT_EQ(Lire(r), PA({kCA, D, D, kVI, F, F, Q, kVI, F, F, F}));
}

// --- walks ---------------------------------------------------------------------

struct Pas {
    int32_t index, vBas, vHaut;
    int32_t coins[4];
    bool operator==(const Pas&) const = default;
};

std::vector<Pas> Marche(CoupFac& c, int32_t code) {
    std::vector<Pas> pas;
    int32_t bas = -1, haut = -1;
    int32_t i = code == kVI ? c.GetFirstSousFacetteVI(bas, haut)
                            : (code == kCA ? c.GetFirstSousFacetteCA(bas, haut) : c.GetFirstSousFacette(bas, haut));
    for (; i >= 0;) {
        Pas p{i, bas, haut, {}};
        c.GetLimSousFacette(p.coins, i);
        pas.push_back(p);
        i = code == kVI ? c.GetNextSousFacetteVI(bas, haut, i)
                        : (code == kCA ? c.GetNextSousFacetteCA(bas, haut, i) : c.GetNextSousFacette(bas, haut, i));
    }
    return pas;
}

TEST_F(CoupFacTest, WalkOverSubFacets) {
    CoupFac r;
    Remplir(r, {kVI, F, F, F});
    EXPECT_EQ(Marche(r, 0), (std::vector<Pas>{{0, 0, F, {0, F, F, 0}}}));

    // A whole-state record is walked as its one-sub-facet list.
    r.Init(kCA);
    EXPECT_EQ(Marche(r, kCA), (std::vector<Pas>{{0, 0, F, {0, F, F, 0}}}));
    EXPECT_EQ(r.GetEtat(), kCA);
    EXPECT_TRUE(Marche(r, kVI).empty());

    Remplir(r, {kVI, F, F, Q, kCA, D, Q, kVI, T, F, kCA, F, F, T, kCA, F, F, F});
    const std::vector<Pas> tout = {
        {0, 0, Q, {0, F, F, 0}},
        {4, Q, T, {0, D, Q, 0}},
        {7, Q, T, {D, T, F, Q}},
        {10, Q, T, {T, F, F, F}},
        {14, T, F, {0, F, F, 0}},
    };
    EXPECT_EQ(Marche(r, 0), tout);
    EXPECT_EQ(Marche(r, kVI), (std::vector<Pas>{tout[0], tout[2]}));
    EXPECT_EQ(Marche(r, kCA), (std::vector<Pas>{tout[1], tout[3], tout[4]}));

    CoupElem e;
    r.GetLimSousFacette(e, 7, Q, T);
    EXPECT_EQ(e.GetVue(), kVI);
    EXPECT_EQ(e.fGBas, D);
    EXPECT_EQ(e.fGHaut, Q);
    EXPECT_EQ(e.fDBas, T);
    EXPECT_EQ(e.fDHaut, F);

    // Ribbons.
    EXPECT_EQ(r.GetFirstRuban(), 0);
    EXPECT_EQ(r.GetNextRuban(0), 4);
    EXPECT_EQ(r.GetNextRuban(4), 14);
    EXPECT_EQ(r.GetNextRuban(14), 0);
    EXPECT_EQ(r.GetLimiteRuban(0), Q);
    EXPECT_EQ(r.GetLimiteRuban(Q), T);
    EXPECT_EQ(r.GetLimiteRuban(T + 1), F);
    int32_t bas, haut;
    EXPECT_EQ(r.GetSurRuban(Q + 1, bas, haut), 4);
    EXPECT_EQ(bas, Q);
    EXPECT_EQ(haut, T);
    EXPECT_EQ(r.GetSurRuban(Q, bas, haut), 0);
    EXPECT_EQ(haut, Q);
}

TEST_F(CoupFacTest, WalkStopsAtTheWordsInUse) {
    CoupFac r;
    Remplir(r, {kVI, D, D, kCA, F, F, Q, kVI, F, F, F});
    int32_t bas = 0, haut = Q;
    r.GetListe().SetNbCoupure(5);
    EXPECT_EQ(r.GetNextSousFacette(bas, haut, 0), -1);
    EXPECT_TRUE(Signale(755, "DecoupFac"));
    r.GetListe().SetNbCoupure(9);
    EXPECT_EQ(r.GetNextSousFacette(bas, haut, 3), -1);
    EXPECT_TRUE(Signale(756, "DecoupFac"));
}

TEST_F(CoupFacTest, ElementGeometry) {
    CoupElem e;
    const int32_t coins[4] = {200, 400, 300, 100};  // left and right at vHigh, then at vLow
    e.Init(kVI, 0, 1000, coins);
    EXPECT_EQ(e.fGBas, 100);
    EXPECT_EQ(e.fDBas, 300);
    EXPECT_DOUBLE_EQ(e.GetAire(), (700 - 300) / 2.0 * 1000);
    int32_t g, d;
    e.GetXX(500, g, d);
    EXPECT_EQ(g, 150);
    EXPECT_EQ(d, 350);
    EXPECT_TRUE(e.Contient(150, 500));
    EXPECT_TRUE(e.Contient(350, 500));
    EXPECT_FALSE(e.Contient(351, 500));
    EXPECT_FALSE(e.Contient(200, 1001));
    EXPECT_TRUE(e.IsApres(351, 500));
    EXPECT_TRUE(e.IsAvant(149, 500));

    struct Cas {
        int32_t vBas, vHaut, gB, gH, dB, dH;
        bool adjacent;
    };
    const Cas cas[] = {
        {1000, 2000, 300, 300, 500, 500, true},   // above, overlapping on the border
        {1000, 2000, 400, 400, 500, 500, false},  // above, touching at one point only
        {-500, 0, 0, 0, 200, 200, true},          // below
        {0, 1000, 300, 400, 600, 600, true},      // same ribbon, sharing its left side with our right
        {0, 1000, 301, 400, 600, 600, false},     // same ribbon, no common side
        {500, 1000, 300, 400, 600, 600, false},   // another ribbon
    };
    for (const Cas& c : cas) {
        CoupElem o;
        o.fVBas = c.vBas;
        o.fVHaut = c.vHaut;
        o.fGBas = c.gB;
        o.fGHaut = c.gH;
        o.fDBas = c.dB;
        o.fDHaut = c.dH;
        EXPECT_EQ(e.IsAdjacent(o), c.adjacent) << c.vBas << ' ' << c.gB;
    }
}

TEST_F(CoupFacTest, OutlineOfTheVisibleRegion) {
    // The visible triangle of corners 0, 1, 2: [0, F] on the bottom edge and
    // the zero-length piece [0, 0] at corner 2 on the top edge.
    CoupFac r;
    Remplir(r, {kVI, F, 0, kCA, F, F, F});
    int32_t pieces[8] = {};
    int32_t index = -1, v = -1;
    EXPECT_EQ(r.GetFirstSegH(index, v, pieces, 4), 1);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(pieces[0], 0);
    EXPECT_EQ(pieces[1], F);
    EXPECT_EQ(r.GetNextSegH(index, v, pieces, 4), 1);
    EXPECT_EQ(v, F);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(pieces[0], 0);
    EXPECT_EQ(pieces[1], 0);
    EXPECT_EQ(r.GetNbContourH(), 2);

    // Two ribbons: a visible left part that narrows at v = F/2.
    Remplir(r, {kVI, D, D, kCA, F, F, D, kVI, Q, Q, kCA, F, F, F});
    EXPECT_EQ(r.GetFirstSegH(index, v, pieces, 4), 1);
    EXPECT_EQ((std::vector<int32_t>{pieces[0], pieces[1]}), (std::vector<int32_t>{0, D}));
    EXPECT_EQ(r.GetNextSegH(index, v, pieces, 4), 1);
    EXPECT_EQ(v, D);
    EXPECT_EQ(index, 7);
    EXPECT_EQ((std::vector<int32_t>{pieces[0], pieces[1]}), (std::vector<int32_t>{Q, D}));
    EXPECT_EQ(r.GetLastSegH(index, v, pieces, 4), 1);
    EXPECT_EQ((std::vector<int32_t>{pieces[0], pieces[1]}), (std::vector<int32_t>{0, Q}));
    EXPECT_EQ(r.GetNbContourH(), 3);
    // The maximum bounds the pieces written.
    Remplir(r, {kVI, Q, Q, kCA, D, D, kVI, T, T, kCA, F, F, F});
    EXPECT_EQ(r.GetNbSegH(-1, 0), 2);
    EXPECT_EQ(r.GetSegH(-1, 0, pieces, 1), 1);
    // A wholly visible record has the whole square as its outline.
    r.Init(kVI);
    EXPECT_EQ(r.GetNbContourH(), 2);
}

// --- visible part of a segment ----------------------------------------------------

TEST_F(CoupFacTest, VisiblePartOfASegment) {
    CoupSegE res;
    CoupFac r;
    const int32_t diagonale[4] = {0, 0, F, F};

    r.Init(kVI);
    r.GetSeg(res, diagonale);
    EXPECT_EQ(res.GetEtat(), kVI);
    r.Init(kCA);
    r.GetSeg(res, diagonale);
    EXPECT_EQ(res.GetEtat(), kCA);

    // The visible triangle of corners 0, 1, 2 holds the diagonal up to its
    // middle.
    Remplir(r, {kVI, F, 0, kCA, F, F, F});
    r.GetSeg(res, diagonale);
    ASSERT_EQ(res.GetEtat(), kPA);
    ASSERT_EQ(res.GetNbCoupure(), 3);
    EXPECT_EQ(res.GetCoupure(0), 0);
    EXPECT_NEAR(res.GetCoupure(1), D, 2);

    // A visible sub-facet with a vertical side cuts the segment there too:
    // the part beyond it, over the hidden sub-facet, stays hidden.
    Remplir(r, {kVI, D, D, kCA, F, F, F});
    const int32_t horizontal[4] = {0, Q, F, Q};
    r.GetSeg(res, horizontal);
    ASSERT_EQ(res.GetEtat(), kPA);
    ASSERT_EQ(res.GetNbCoupure(), 3);
    EXPECT_EQ(res.GetCoupure(0), 0);
    EXPECT_NEAR(res.GetCoupure(1), D, 2);

    // Two visible sub-facets in two ribbons: the union of the two parts.
    Remplir(r, {kCA, Q, Q, kVI, D, D, kCA, F, F, D, kCA, D, D, kVI, T, T, kCA, F, F, F});
    const int32_t montant[4] = {Q + Q / 2, 0, Q + Q / 2, F};
    r.GetSeg(res, montant);
    ASSERT_EQ(res.GetEtat(), kPA);
    ASSERT_EQ(res.GetNbCoupure(), 3);
    EXPECT_EQ(res.GetCoupure(0), 0);
    EXPECT_NEAR(res.GetCoupure(1), D, 2);
    // Only the triangle's top edge, whose corners coincide, was skipped.
    EXPECT_EQ(gBilanPers.GetNbEntree(), 1);
    EXPECT_TRUE(Signale(236, "CoupFac"));
}

TEST_F(CoupFacTest, VisiblePartSkipsDegenerateSubFacets) {
    CoupSegE res;
    CoupFac r;
    const int32_t s[4] = {0, Q, F, Q};
    // A visible sub-facet of zero width.
    Remplir(r, {kCA, D, D, kVI, D, D, kCA, F, F, F});
    r.GetSeg(res, s);
    EXPECT_TRUE(Signale(235, "CoupFac"));
    EXPECT_EQ(res.GetEtat(), kCA);
    // A visible triangle has an edge whose corners coincide.
    gBilanPers.RAZGenerale();
    Remplir(r, {kVI, F, 0, kCA, F, F, F});
    r.GetSeg(res, s);
    EXPECT_TRUE(Signale(236, "CoupFac"));
}

}  // namespace
}  // namespace facette
