// Facet cut merging: band merges with the decisive answer winning, the
// exclusive-or merge, simplification within and across ribbons, and the
// region operations (smallest piece, region around a point, one region out).
#include "perspective/CoupFac.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "CoupFacFixture.h"

namespace facette {
namespace {

using DecoupFacTest = FacetteTest;

struct Cas {
    const char* nom;
    std::vector<int32_t> a, b;
    int32_t decisif;
    Lu attendu;
};

TEST_F(DecoupFacTest, MergesWithTheDecisiveAnswerWinning) {
    const Cas cas[] = {
        // Hidden on the left half merged with hidden on the right half.
        {"moities", {kCA, D, D, kVI, F, F, F}, {kVI, D, D, kCA, F, F, F}, kCA, PA({kCA, F, F, F})},
        {"moities VI", {kCA, D, D, kVI, F, F, F}, {kVI, D, D, kCA, F, F, F}, kVI, PA({kVI, F, F, F})},
        // Visible strips [0, F/2] and [F/4, 3F/4]: their common part.
        {"bandes", {kVI, D, D, kCA, F, F, F}, {kCA, Q, Q, kVI, T, T, kCA, F, F, F}, kCA,
         PA({kCA, Q, Q, kVI, D, D, kCA, F, F, F})},
        {"bandes VI", {kVI, D, D, kCA, F, F, F}, {kCA, Q, Q, kVI, T, T, kCA, F, F, F}, kVI,
         PA({kVI, T, T, kCA, F, F, F})},
        // Two diagonals crossing in the middle: the band is split at v = F/2.
        {"diagonales", {kVI, 0, F, kCA, F, F, F}, {kVI, F, 0, kCA, F, F, F}, kCA,
         PA({kVI, 0, D, kCA, F, F, D, kVI, D, 0, kCA, F, F, F})},
        // Ribbons of the two inputs are cut into common bands.
        {"rubans", {kVI, F, F, D, kCA, F, F, F}, {kVI, D, D, kCA, F, F, Q, kCA, F, F, F}, kCA,
         PA({kVI, D, D, kCA, F, F, Q, kCA, F, F, F})},
    };
    for (const Cas& c : cas) {
        CoupFac a, b;
        Remplir(a, c.a);
        Remplir(b, c.b);
        a.AjouterPA(b, c.decisif);
        EXPECT_EQ(Lire(a), c.attendu) << c.nom;
        // Either order gives the same region.
        CoupFac r;
        Remplir(a, c.a);
        r.AjouterPA(b, a, c.decisif);
        EXPECT_EQ(Lire(r), c.attendu) << c.nom << " (b, a)";
    }
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);

    // The state word stays partial; the overall answer is read from the list.
    CoupFac a, b;
    Remplir(a, {kCA, D, D, kVI, F, F, F});
    Remplir(b, {kVI, D, D, kCA, F, F, F});
    a.AjouterCA(b);
    EXPECT_EQ(a.GetEtat(), kPA);
    EXPECT_EQ(a.VisibleGlobal(), kCA);
}

TEST_F(DecoupFacTest, CrossingSplitsTheBandAtATruncatedLimit) {
    // The lines u = v and u = 1000 - 1000 v / F cross at v = 999.999...:
    // the ribbon limit is 999.
    CoupFac a, b;
    Remplir(a, {kVI, 0, F, kCA, F, F, F});
    Remplir(b, {kVI, 1000, 0, kCA, F, F, F});
    a.AjouterCA(b);
    EXPECT_EQ(Lire(a), PA({kVI, 0, 999, kCA, F, F, 999, kVI, 999, 0, kCA, F, F, F}));
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(DecoupFacTest, BandOfHeightOneJoinsTheRibbonBelow) {
    CoupFacE1 a, b, res;
    DecoupFac& r = res.GetListe();  // a list with the room it claims
    Remplir(a, {kVI, F, F, 100, kCA, F, F, 101, kCA, F, F, F});
    Remplir(b, {kVI, D, D, kVI, F, F, F});
    r.Fusion(a.GetListe(), b.GetListe(), kCA);
    ASSERT_EQ(r.GetNbCoupure(), 8);
    EXPECT_EQ(std::vector<int32_t>(r.Mots(), r.Mots() + 8), (std::vector<int32_t>{kVI, F, F, 101, kCA, F, F, F}));
}

TEST_F(DecoupFacTest, ShortcutsOfTheMerge) {
    CoupFac a, b;
    Remplir(a, {kCA, D, D, kVI, F, F, F});
    // A wholly decisive other: the decisive code, lists not read.
    b.Init(kVI);
    a.AjouterVI(b);
    EXPECT_EQ(a.GetEtat(), kVI);
    // A wholly non-decisive other: no change.
    Remplir(a, {kCA, D, D, kVI, F, F, F});
    a.AjouterCA(b);
    EXPECT_EQ(Lire(a), PA({kCA, D, D, kVI, F, F, F}));
    // A partial other into a wholly non-decisive or undetermined record: a copy.
    Remplir(b, {kVI, Q, Q, kCA, F, F, F});
    a.Init(kVI);
    a.AjouterCA(b);
    EXPECT_EQ(Lire(a), PA({kVI, Q, Q, kCA, F, F, F}));
    a.Init();
    a.AjouterVI(b);
    EXPECT_EQ(Lire(a), PA({kVI, Q, Q, kCA, F, F, F}));
    // A partial list whose sub-facets all answer the decisive code counts
    // as decisive.
    Remplir(b, {kCA, Q, Q, kCA, F, F, F});
    a.AjouterCA(b);
    EXPECT_EQ(a.GetEtat(), kCA);

    // The two-input form.
    CoupFac x, y, r;
    x.Init(kVI);
    y.Init(kVI);
    r.AjouterCA(x, y);
    EXPECT_EQ(r.GetEtat(), kVI);
    r.AjouterVI(x, y);
    EXPECT_EQ(r.GetEtat(), kVI);
    x.Init(kCA);
    r.AjouterVI(x, x);
    EXPECT_EQ(r.GetEtat(), kCA);
    r.AjouterCA(x, y);
    EXPECT_EQ(r.GetEtat(), kCA);
    Remplir(y, {kVI, Q, Q, kCA, F, F, F});
    r.AjouterVI(x, y);
    EXPECT_EQ(Lire(r), PA({kVI, Q, Q, kCA, F, F, F}));
    r.AjouterVI(y, x);
    EXPECT_EQ(Lire(r), PA({kVI, Q, Q, kCA, F, F, F}));
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(DecoupFacTest, LongMergeResultsGoToThePools) {
    // Ribbons of alternating answers merged with a vertical half: every
    // visible ribbon splits in two sub-facets, more than 48 words.
    CoupFacE1 a;
    Remplir(a, Rubans(20));
    CoupFac r, b;
    r.Init(a);
    ASSERT_EQ(r.GetEtat(), kRF);
    Remplir(b, {kVI, D, D, kCA, F, F, F});
    r.AjouterCA(b);
    ASSERT_EQ(r.GetEtat(), kRF);
    EXPECT_EQ(r.GetNbCoupure(), 10 * 7 + 10 * 4);
    EXPECT_EQ(r.GetNbSousFacetteVI(), 10);
    EXPECT_TRUE(r.IsFinCoherent());
    // The merge of a record with itself leaves it as it was.
    CoupFacE1 avant;
    avant.Init(r);
    r.AjouterCA(r);
    EXPECT_TRUE(r == avant);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(DecoupFacTest, MergeIntoASmallRoomIsClosedWhereItStops) {
    CoupFacE1 a, b;
    Remplir(a, Rubans(20));
    Remplir(b, {kVI, D, D, kCA, F, F, F});
    CoupFac r;  // 48 words: the band merge runs out of room
    r.Fusion(a, b, kCA);
    EXPECT_TRUE(Signale(240, "DecoupFac"));
    EXPECT_EQ(r.GetEtat(), kPA);
    EXPECT_LE(r.GetNbCoupure(), 48);
    EXPECT_TRUE(r.IsFinCoherent());
    // Walks end on the closed list.
    int32_t bas, haut, n = 0;
    for (int32_t i = r.GetFirstSousFacette(bas, haut); i >= 0; i = r.GetNextSousFacette(bas, haut, i))
        ++n;
    EXPECT_EQ(n, r.GetNbSousFacette());
}

TEST_F(DecoupFacTest, RibbonMergeOfSidesThatCross) {
    struct CasC {
        const char* nom;
        std::vector<int32_t> second;
        bool concave;
        int32_t reference;
        std::vector<int32_t> attendu;
    };
    const CasC cas[] = {
        // Sides crossing by more than 2 units inside the band: reported,
        // the smaller ends are taken.
        {"759", {kVI, 1000, 10, kCA, F, F}, false, 759, {kVI, 0, 10, kCA, F, F, 1000}},
        // Opposite differences of more than 1: the first input's side.
        {"245", {kVI, 1000, 0, kCA, F, F}, false, 245, {kVI, 0, 0, kCA, F, F, 1000}},
        // Opposite differences of 1: a shared side.
        {"partage", {kVI, 1, 999, kCA, F, F}, false, -1, {kVI, 0, 999, kCA, F, F, 1000}},
        // The exclusive-or merge reports the same places under 0.
        {"concave 759", {kVI, 1000, 10, kCA, F, F}, true, 0, {kCA, 0, 10, kVI, 1000, 10, kCA, F, F, 1000}},
    };
    const int32_t premier[] = {kVI, 0, 1000, kCA, F, F};
    for (const CasC& c : cas) {
        gBilanPers.RAZGenerale();
        DecoupFac r;
        if (c.concave)
            r.FusionRubanConcave(premier, c.second.data(), 1000);
        else
            r.FusionRuban(premier, c.second.data(), 1000, kCA);
        ASSERT_EQ(r.GetNbCoupure(), static_cast<int32_t>(c.attendu.size())) << c.nom;
        EXPECT_EQ(std::vector<int32_t>(r.Mots(), r.Mots() + r.GetNbCoupure()), c.attendu) << c.nom;
        if (c.reference >= 0)
            EXPECT_TRUE(Signale(c.reference, "DecoupFac")) << c.nom;
        else
            EXPECT_EQ(gBilanPers.GetNbBug(), 0) << c.nom;
    }

    // No room at a ribbon's start: the previous ribbon becomes the last.
    // The exclusive-or merge reports its room under 0, the closing at a
    // ribbon's start under 246 as the other.
    for (const bool concave : {false, true}) {
        gBilanPers.RAZGenerale();
        DecoupFac r;
        const std::vector<int32_t> v = Rubans(11);
        std::copy(v.begin(), v.end(), r.Mots());
        r.SetNbCoupure(44);
        r.Mots()[43] = 11000;
        if (concave)
            r.FusionRubanConcave(premier, premier, 12000);
        else
            r.FusionRuban(premier, premier, 12000, kCA);
        EXPECT_EQ(Signale(240, "DecoupFac"), !concave);
        EXPECT_EQ(Signale(0, "DecoupFac"), concave);
        EXPECT_TRUE(Signale(246, "DecoupFac")) << concave;
        EXPECT_EQ(r.GetNbCoupure(), 44);
        EXPECT_TRUE(r.IsFinCoherent());
    }
}

TEST_F(DecoupFacTest, SubRibbonAndCrossings) {
    CoupFacE1 a;
    Remplir(a, {kVI, F, F, Q, kCA, 0, 1000, kVI, F, F, T, kCA, F, F, F});
    int32_t sous[12] = {};
    a.GetSousRuban(sous, 12, Q + (T - Q) / 4.0, T);
    EXPECT_EQ(std::vector<int32_t>(sous, sous + 6), (std::vector<int32_t>{kCA, 250, 1000, kVI, F, F}));
    a.GetSousRuban(sous, 12, 0, Q);
    EXPECT_EQ(std::vector<int32_t>(sous, sous + 3), (std::vector<int32_t>{kVI, F, F}));
    EXPECT_EQ(DecoupFac::GetTailleRuban(sous, 12), 3);

    const int32_t p[] = {kVI, 0, 1000, kCA, F, F};
    const int32_t s[] = {kVI, 1000, 0, kCA, 500, 500, kVI, F, F};
    double v[DecoupFac::kMaxValeurs];
    // Both sides of the second cross the first side at v = 500: one value.
    ASSERT_EQ(DecoupFac::GetListeSousRuban(p, s, 0, 1000, v), 3);
    EXPECT_EQ(std::vector<double>(v, v + 3), (std::vector<double>{0, 500, 1000}));
    const int32_t s2[] = {kVI, 1000, 0, kCA, 800, 600, kVI, F, F};
    ASSERT_EQ(DecoupFac::GetListeSousRuban(p, s2, 0, 1000, v), 4);
    EXPECT_DOUBLE_EQ(v[0], 0);
    EXPECT_DOUBLE_EQ(v[1], 500);
    EXPECT_DOUBLE_EQ(v[2], 800.0 * 1000 / 1200);
    EXPECT_DOUBLE_EQ(v[3], 1000);
    // Sides that only touch, or lie wholly on one side, give no value.
    const int32_t s3[] = {kVI, 0, 1000, kCA, 10, 2000, kVI, F, F};
    EXPECT_EQ(DecoupFac::GetListeSousRuban(p, s3, 0, 1000, v), 2);
}

// The old rule read max(count, 8000) words for the first ribbon; only the
// words in use are read now, within the record's room.
TEST_F(DecoupFacTest, RibbonSizeReadsOnlyTheWordsInUse) {
    CoupFac r;  // 48 words of room, on the stack
    int32_t* m = r.GetListe().Mots();
    for (int32_t i = 0; i < 48; ++i)
        m[i] = i % 3 == 0 ? kVI : 7;
    r.GetListe().SetNbCoupure(48);
    EXPECT_EQ(r.GetTailleRuban(), 0);  // no closing triple within the room
    r.GetListe().SetNbCoupure(100);    // a count beyond the room
    EXPECT_EQ(r.GetTailleRuban(), 0);
    // A closing triple past the words in use is not seen.
    Remplir(r, {kCA, D, D, kVI, F, F, F});
    r.GetListe().SetNbCoupure(4);
    EXPECT_EQ(r.GetTailleRuban(), 0);
    r.GetListe().SetNbCoupure(7);
    EXPECT_EQ(r.GetTailleRuban(), 6);
}

TEST_F(DecoupFacTest, SimplificationWithinRibbons) {
    CoupFacE1 r;
    Remplir(r, {kVI, Q, Q, kVI, D, D, kCA, T, T, kCA, F, F, Q, kCA, Q, 0, kCA, F, F, F});
    r.GetListe().SimplifierM();
    EXPECT_EQ(Lire(r), PA({kVI, D, D, kCA, F, F, Q, kCA, F, F, F}));
}

TEST_F(DecoupFacTest, SimplificationAcrossRibbons) {
    struct CasR {
        const char* nom;
        std::vector<int32_t> avant;
        Lu apres;
    };
    const CasR cas[] = {
        // Two ribbons cut from one straight side.
        {"droite", {kVI, 0, D, kCA, F, F, D, kVI, D, F, kCA, F, F, F}, PA({kVI, 0, F, kCA, F, F, F})},
        // A bend of 2 units is still straight; 3 units is not.
        {"2 unites", {kVI, 0, D + 2, kCA, F, F, D, kVI, D + 2, F, kCA, F, F, F}, PA({kVI, 0, F, kCA, F, F, F})},
        {"3 unites",
         {kVI, 0, D + 3, kCA, F, F, D, kVI, D + 3, F, kCA, F, F, F},
         PA({kVI, 0, D + 3, kCA, F, F, D, kVI, D + 3, F, kCA, F, F, F})},
        // Different answers, or sides that do not meet, keep the ribbons; a
        // joinable pair after a kept one is copied down and joined.
        {"suite",
         {kVI, D, D, kCA, F, F, Q, kCA, D, D, kVI, F, F, D, kCA, D, D, kVI, F, F, T, kCA, Q, Q, kVI, F, F, F},
         PA({kVI, D, D, kCA, F, F, Q, kCA, D, D, kVI, F, F, T, kCA, Q, Q, kVI, F, F, F})},
        // Three ribbons of one answer become one.
        {"trois", {kVI, F, F, Q, kVI, F, F, D, kVI, F, F, F}, PA({kVI, F, F, F})},
        {"un seul", {kVI, Q, D, kCA, F, F, F}, PA({kVI, Q, D, kCA, F, F, F})},
    };
    for (const CasR& c : cas) {
        CoupFacE1 r;
        Remplir(r, c.avant);
        r.GetListe().SimplifierR();
        EXPECT_EQ(Lire(r), c.apres) << c.nom;
    }
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);

    CoupFacE1 r;
    Remplir(r, {kVI, Q, Q, kVI, D, D, kCA, F, F, Q, kVI, D, D, kCA, F, F, F});
    r.Simplifier();
    EXPECT_EQ(Lire(r), PA({kVI, D, D, kCA, F, F, F}));
}

// The old rule made a list it could not simplify wholly visible, so that its
// hidden parts were drawn; the list is now kept and the anomaly reported.
TEST_F(DecoupFacTest, FailedSimplificationKeepsTheList) {
    CoupFacE1 r;
    const std::vector<int32_t> liste = {kCA, F, F, Q, kVI, D, D, kCA, F, F, D, kCA, F, F, F};
    Remplir(r, liste);
    // A count that stops inside the last ribbon.
    r.GetListe().SetNbCoupure(12);
    r.GetListe().SimplifierR();
    EXPECT_TRUE(Signale(0, "DecoupFac"));
    EXPECT_EQ(std::vector<int32_t>(r.GetListe().Mots(), r.GetListe().Mots() + 15), liste);
    EXPECT_EQ(r.GetListe().GetNbCoupure(), 12);
    EXPECT_NE(r.GetListe().GetMot(0), kVI);
}

// A record whose owner cut its room below the list keeps a count equal to
// its capacity and no closing triple: simplifying it reads only its room.
TEST_F(DecoupFacTest, SimplifyingAListCutShortStaysInItsRoom) {
    CoupFac r;  // 48 words, on the stack
    r.Init(kPA);
    int32_t* m = r.GetListe().Mots();
    std::vector<int32_t> attendu;
    for (int32_t i = 0; i < 48; i += 3) {
        // Pairs of equal neighbours: the first of each pair goes.
        const int32_t rep = (i / 6) % 2 == 0 ? kVI : kCA;
        m[i] = rep;
        m[i + 1] = m[i + 2] = 1000 * (i + 3);
        if ((i / 3) % 2 == 1)
            attendu.insert(attendu.end(), {rep, m[i + 1], m[i + 2]});
    }
    r.GetListe().SetNbCoupure(48);
    r.Simplifier();
    ASSERT_EQ(r.GetNbCoupure(), 24);
    EXPECT_EQ(std::vector<int32_t>(m, m + 24), attendu);
}

TEST_F(DecoupFacTest, ExclusiveOr) {
    const Cas cas[] = {
        {"bandes", {kCA, D, D, kVI, F, F, F}, {kVI, T, T, kCA, F, F, F}, 0, PA({kVI, D, D, kCA, T, T, kVI, F, F, F})},
        {"egales", {kCA, D, D, kVI, F, F, F}, {kCA, D, D, kVI, F, F, F}, 0, PA({kCA, F, F, F})},
        {"diagonales", {kVI, 0, F, kCA, F, F, F}, {kVI, F, 0, kCA, F, F, F}, 0,
         PA({kCA, 0, D, kVI, F, D, kCA, F, F, D, kCA, D, 0, kVI, D, F, kCA, F, F, F})},
    };
    for (const Cas& c : cas) {
        CoupFac a, b, r;
        Remplir(a, c.a);
        Remplir(b, c.b);
        r.FusionConcave(a, b);
        EXPECT_EQ(Lire(r), c.attendu) << c.nom;
        a.AjouterConcave(b);
        EXPECT_EQ(Lire(a), c.attendu) << c.nom;
        Remplir(a, c.a);
        r.AjouterConcave(a, b);
        EXPECT_EQ(Lire(r), c.attendu) << c.nom;
    }
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);

    // A result longer than the record's room goes to the pools whichever
    // form made it: every ribbon of alternating answers splits in two.
    {
        CoupFacE1 a;
        Remplir(a, Rubans(20));
        CoupFac b, r, s;
        Remplir(b, {kVI, D, D, kCA, F, F, F});
        r.AjouterConcave(a, b);
        s.FusionConcave(a, b);
        CoupFacE1 attendu;
        attendu.Init(a);
        attendu.AjouterConcave(b);
        ASSERT_EQ(attendu.GetNbCoupure(), 20 * 7);
        EXPECT_EQ(r.GetEtat(), kRF);
        EXPECT_EQ(Lire(r), Lire(attendu));
        EXPECT_EQ(Lire(s), Lire(attendu));
        EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    }

    // Shortcuts.
    CoupFac a, b;
    Remplir(a, {kCA, D, D, kVI, F, F, F});
    b.Init(kCA);
    a.AjouterConcave(b);
    EXPECT_EQ(Lire(a), PA({kCA, D, D, kVI, F, F, F}));
    b.Init(kVI);
    a.AjouterConcave(b);
    EXPECT_EQ(Lire(a), PA({kVI, D, D, kCA, F, F, F}));
    Remplir(b, {kCA, Q, Q, kVI, F, F, F});
    a.Init(kVI);
    a.AjouterConcave(b);
    EXPECT_EQ(Lire(a), PA({kVI, Q, Q, kCA, F, F, F}));
    CoupFac r, x;
    x.Init(kVI);
    r.AjouterConcave(b, x);
    EXPECT_EQ(Lire(r), PA({kVI, Q, Q, kCA, F, F, F}));
    r.AjouterConcave(x, b);
    EXPECT_EQ(Lire(r), PA({kVI, Q, Q, kCA, F, F, F}));
    x.Init(kCA);
    r.AjouterConcave(x, b);
    EXPECT_EQ(Lire(r), PA({kCA, Q, Q, kVI, F, F, F}));
}

TEST_F(DecoupFacTest, HideTheSmallestVisiblePiece) {
    struct CasP {
        std::vector<int32_t> avant;
        Lu apres;
    };
    const CasP cas[] = {
        // Equal areas: the first walked.
        {{kVI, Q, Q, kCA, T, T, kVI, F, F, F}, PA({kCA, Q, Q, kCA, T, T, kVI, F, F, F})},
        {{kVI, D, D, kCA, T, T, kVI, F, F, F}, PA({kVI, D, D, kCA, T, T, kCA, F, F, F})},
        // Across ribbons.
        {{kVI, F, F, D, kCA, D, D, kVI, F, F, F}, PA({kVI, F, F, D, kCA, D, D, kCA, F, F, F})},
    };
    for (const CasP& c : cas) {
        CoupFac r;
        Remplir(r, c.avant);
        r.CacherPetiteFacette();
        EXPECT_EQ(Lire(r), c.apres);
    }
    CoupFac r;
    Remplir(r, {kCA, D, D, kCA, F, F, F});
    r.CacherPetiteFacette();
    EXPECT_TRUE(Signale(0, "DecoupFac"));
    r.Init(kVI);
    r.CacherPetiteFacette();
    EXPECT_EQ(r.GetEtat(), kCA);
}

TEST_F(DecoupFacTest, RegionAroundAPoint) {
    // Hidden left strip over two ribbons, visible middle, hidden right strip
    // in the first ribbon only.
    CoupFacE1 r;
    Remplir(r, {kCA, Q, Q, kVI, T, T, kCA, F, F, D, kCA, Q, Q, kVI, F, F, F});
    r.EnleveAutourDe(Q / 2, Q);
    EXPECT_EQ(Lire(r), PA({kVI, Q, Q, kCA, T, T, kCA, F, F, D, kVI, Q, Q, kCA, F, F, F}));
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);

    // The visible region around a point in it.
    Remplir(r, {kCA, Q, Q, kVI, T, T, kCA, F, F, D, kCA, Q, Q, kVI, F, F, F});
    r.EnleveAutourDe(D, Q);
    EXPECT_EQ(Lire(r), PA({kCA, Q, Q, kVI, T, T, kCA, F, F, D, kCA, Q, Q, kVI, F, F, F}));

    // Whole records are left alone; undetermined ones reported.
    CoupFac c;
    c.Init(kCA);
    c.EnleveAutourDe(D, D);
    EXPECT_EQ(c.GetEtat(), kCA);
    c.Init();
    c.EnleveAutourDe(D, D);
    EXPECT_TRUE(Signale(0, "CoupFac"));
}

TEST_F(DecoupFacTest, OneRegionOut) {
    CoupFac r, autre;
    Remplir(r, {kVI, Q, Q, kCA, T, T, kVI, F, F, F});
    r.ExtraireUneZone(autre, kVI);
    EXPECT_EQ(Lire(autre), PA({kVI, Q, Q, kCA, T, T, kCA, F, F, F}));
    EXPECT_EQ(Lire(r), PA({kCA, Q, Q, kCA, T, T, kVI, F, F, F}));
    // Again: the second region.
    r.ExtraireUneZone(autre, kVI);
    EXPECT_EQ(Lire(autre), PA({kCA, Q, Q, kCA, T, T, kVI, F, F, F}));
    EXPECT_EQ(Lire(r), PA({kCA, Q, Q, kCA, T, T, kCA, F, F, F}));
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    // None left.
    r.ExtraireUneZone(autre, kVI);
    EXPECT_TRUE(Signale(0, "DecoupFac"));

    // A partial list with no region of the code leaves other as it was and
    // takes no pool element.
    autre.Init(kVI);
    r.ExtraireUneZone(autre, kVI);
    EXPECT_EQ(Lire(autre), Etat(kVI));
    std::vector<int32_t> cachee = Rubans(30);
    std::replace(cachee.begin(), cachee.end(), kVI, kCA);
    CoupFacE1 sansVI;
    Remplir(sansVI, cachee);
    autre.Init(kCA);
    sansVI.ExtraireUneZone(autre, kVI);
    EXPECT_EQ(Lire(autre), Etat(kCA));
    EXPECT_EQ(m1->GetNbTab(), 0);

    // The whole facet is the region.
    r.Init(kVI);
    r.ExtraireUneZone(autre, kVI);
    EXPECT_EQ(r.GetEtat(), kCA);
    EXPECT_EQ(autre.GetEtat(), kVI);
    r.ExtraireUneZone(autre, kVI);
    EXPECT_EQ(r.GetEtat(), kCA);

    // A region too long for the other record's room goes to a pool.
    CoupFacE1 grand;
    Remplir(grand, Rubans(30));
    CoupFac petit;
    grand.ExtraireUneZone(petit, kVI);
    EXPECT_EQ(petit.GetEtat(), kRF);
    EXPECT_EQ(petit.GetNbSousFacetteVI(), 1);
    EXPECT_EQ(petit.GetMot(0), kVI);
    EXPECT_EQ(grand.GetNbSousFacetteVI(), 14);
}

TEST_F(DecoupFacTest, Marks) {
    CoupFac r;
    Remplir(r, {kPA, Q, Q, kCA, D, D, kPA, F, F, F});
    r.GetListe().Marquer(kCA);
    EXPECT_EQ(Lire(r), PA({kCA, Q, Q, kVI, D, D, kCA, F, F, F}));
    r.GetListe().Marquer(kVI, kPA);
    EXPECT_EQ(Lire(r), PA({kCA, Q, Q, kPA, D, D, kCA, F, F, F}));
    r.GetListe().InitVI();
    EXPECT_EQ(Lire(r), PA({kVI, F, F, F}));
    r.GetListe().InitCA();
    EXPECT_EQ(Lire(r), PA({kCA, F, F, F}));
    CoupElem e;
    e.fVBas = 5;
    EXPECT_FALSE(r.GetListe().Marquer(e, kVI));
}

}  // namespace
}  // namespace facette
