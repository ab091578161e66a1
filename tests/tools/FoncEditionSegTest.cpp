// The segment editing tools through the document: joins to an element and at
// a corner, moving and extending an end, and opening a segment between two
// others; each edit is a hidden replay element when histories are on.
#include <gtest/gtest.h>

#include "foundation/Alerte.h"
#include "tools/FoncDeformerSeg.h"
#include "tools/FoncRaccordSeg.h"
#include "tools/FoncTrimT.h"
#include "tools/SegmentHarness.h"

namespace {

class Edition : public SegmentHarness {
protected:
    XPoint3 Bout(uint32_t id, int n) {
        XPoint3 p;
        base->GetElem(id)->GetPt(&p, uint32_t(n));
        base->Unlock();
        return p;
    }
    bool Mort(uint32_t id) {
        const bool m = base->GetElem(id)->Is(ElemFlag::kMort);
        base->Unlock();
        return m;
    }
    // The replay element's father, mother and flags.
    void ExpectAction(uint32_t id, uint32_t pere, uint32_t mere, uint32_t fonction) {
        ElemBase* e = base->GetElem(id);
        EXPECT_EQ(e->GetIDPere(), pere);
        EXPECT_EQ(e->GetIDMere(), mere);
        EXPECT_FALSE(e->Is(ElemFlag::kAffichageEcran));
        EXPECT_FALSE(e->Is(ElemFlag::kIndependant));
        Historique* h = nullptr;
        ASSERT_EQ(e->GetHistorique(&h), 0);
        EXPECT_EQ(h->GetNumFonction(), fonction);
        base->Unlock();
    }
};

// 1211 joins the clicked ends of two segments at the crossing of their
// lines; a click near the middle counts as the second end.
TEST_F(Edition, CornerJoinMovesTheClickedEnds) {
    Historiques(true);
    for (const double x : {900.0, 600.0}) {
        const uint32_t a = Segment({0, 0, 0}, {1000, 0, 0});
        const uint32_t b = Segment({1200, 200, 0}, {1200, 1000, 0});
        Outil<FoncRaccordSeg>(1211);
        EXPECT_EQ(Clic(XPoint3(x, 0, 0)), 0);
        EXPECT_EQ(Clic(XPoint3(1200, 300, 0)), 0);
        ExpectPt(Bout(a, 0), XPoint3(0, 0, 0));
        ExpectPt(Bout(a, 1), XPoint3(1200, 0, 0));
        ExpectPt(Bout(b, 0), XPoint3(1200, 0, 0));
        ExpectPt(Bout(b, 1), XPoint3(1200, 1000, 0));
        const auto actions = Actions();
        ASSERT_EQ(actions.size(), 1u);
        ExpectAction(actions[0], a, b, 1211);
        // The join replays with the segments.
        EXPECT_EQ(base->GetElem(a)->GetFirstEnfant()->GetID(), actions[0]);
        base->Unlock();
        // One undo takes the join back.
        Annuler();
        ExpectPt(Bout(a, 1), XPoint3(1000, 0, 0));
        ExpectPt(Bout(b, 0), XPoint3(1200, 200, 0));
        EXPECT_TRUE(Actions().empty());
        Annuler();
        Annuler();
    }
}

// 1210 with Shift held: after joining a to the boundary b, a click on c
// joins c to b at once.
TEST_F(Edition, ShiftKeepsTheBoundaryForTheNextSegment) {
    Historiques(true);
    const uint32_t b = Segment({0, 1000, 0}, {3000, 1000, 0});
    const uint32_t a = Segment({500, 0, 0}, {500, 600, 0});
    const uint32_t c = Segment({1500, 0, 0}, {1500, 700, 0});
    auto* outil = Outil<FoncRaccordSeg>(1210);
    kiv::qt::InputState::Get().SetModifiers({.shift = true});
    EXPECT_EQ(Clic(XPoint3(500, 550, 0)), 0);
    EXPECT_EQ(Clic(XPoint3(2000, 1000, 0)), 0);
    ExpectPt(Bout(a, 1), XPoint3(500, 1000, 0));
    EXPECT_EQ(outil->fElem1, 0u);
    EXPECT_EQ(outil->fElem2, b);
    EXPECT_EQ(Clic(XPoint3(1500, 650, 0)), 0);
    kiv::qt::InputState::Get().Reset();
    ExpectPt(Bout(c, 1), XPoint3(1500, 1000, 0));
    EXPECT_EQ(Actions().size(), 2u);
}

// 1211 with Shift held forgets the kept element and waits for a second
// click; the same segment twice is forgotten; a click on nothing is refused
// and keeps the first pick.
TEST_F(Edition, JoinPicksAndRefusals) {
    const uint32_t a = Segment({0, 0, 0}, {1000, 0, 0});
    Segment({1200, 200, 0}, {1200, 1000, 0});
    auto* outil = Outil<FoncRaccordSeg>(1211);
    outil->fElem2 = a;
    kiv::qt::InputState::Get().SetModifiers({.shift = true});
    EXPECT_EQ(Clic(XPoint3(900, 0, 0)), 0);
    kiv::qt::InputState::Get().Reset();
    EXPECT_EQ(outil->fElem1, a);
    EXPECT_EQ(outil->fElem2, 0u);
    EXPECT_EQ(Clic(XPoint3(5e6, 5e6, 0)), -1);
    EXPECT_EQ((*driver)->MessageLine(doc), GetKivMessage(5));
    EXPECT_EQ(outil->fElem1, a);
    EXPECT_EQ(Clic(XPoint3(100, 0, 0)), 0);
    EXPECT_EQ(outil->fElem1, 0u);
    EXPECT_EQ(outil->fElem2, 0u);
    ExpectPt(Bout(a, 1), XPoint3(1000, 0, 0));
}

// Moving and extending an end, with a second segment sharing that end: 1212
// extends to the plane through the click, 1213 moves the end, 1214 moves the
// shared vertex too. One undo brings the segments back.
TEST_F(Edition, DeformMovesTheNearestEnd) {
    struct Cas {
        int16_t commande;
        XPoint3 bout, autre;
    } cas[] = {
        {1212, {1500, 0, 0}, {1000, 0, 0}},
        {1213, {1500, 300, 0}, {1000, 0, 0}},
        {1214, {1500, 300, 0}, {1500, 300, 0}},
    };
    Historiques(true);
    for (const Cas& c : cas) {
        const uint32_t s = Segment({0, 0, 0}, {1000, 0, 0});
        const uint32_t t = Segment({1000, 0, 0}, {1000, 800, 0});
        auto* outil = Outil<FoncDeformerSeg>(c.commande);
        EXPECT_EQ(Clic(XPoint3(900, 0, 0)), 0);
        EXPECT_EQ(outil->fElemID, s);
        EXPECT_EQ(Clic(XPoint3(1500, 300, 0)), 0);
        ExpectPt(Bout(s, 0), XPoint3(0, 0, 0));
        ExpectPt(Bout(s, 1), c.bout);
        ExpectPt(Bout(t, 0), c.autre);
        const auto actions = Actions();
        ASSERT_EQ(actions.size(), 1u) << c.commande;
        ExpectAction(actions[0], s, 0, uint32_t(c.commande));
        EXPECT_EQ(outil->fElemID, 0u);
        EXPECT_EQ(outil->fNbClicsVoulus, 1);
        Annuler();
        ExpectPt(Bout(s, 1), XPoint3(1000, 0, 0));
        ExpectPt(Bout(t, 0), XPoint3(1000, 0, 0));
        EXPECT_TRUE(Actions().empty());
        Annuler();
        Annuler();
    }
}

// 1213 adds a hidden replay child with histories on and none with histories
// off; the end moves either way.
TEST_F(Edition, MoveEndKeepsItsReplayOnlyWithHistories) {
    for (const bool historiques : {true, false}) {
        Historiques(historiques);
        const uint32_t s = Segment({0, 0, 0}, {1000, 0, 0});
        Outil<FoncDeformerSeg>(1213);
        Clic(XPoint3(100, 0, 0));
        Clic(XPoint3(-200, 400, 0));
        ExpectPt(Bout(s, 0), XPoint3(-200, 400, 0));
        const auto actions = Actions();
        EXPECT_EQ(actions.size(), historiques ? 1u : 0u);
        ElemBase* e = base->GetElem(s);
        ElemBase* enfant = e->GetFirstEnfant();
        EXPECT_EQ(enfant != nullptr, historiques);
        if (enfant != nullptr) {
            EXPECT_EQ(enfant->GetType(), ElemType::kAction);
        }
        base->Unlock();
        Annuler();
        Annuler();
    }
}

// No segment under the first click: message 158 and the tool keeps waiting
// for a pick. An edit that would leave no length is refused.
TEST_F(Edition, DeformRefusals) {
    const uint32_t s = Segment({0, 0, 0}, {1000, 0, 0});
    auto* outil = Outil<FoncDeformerSeg>(1213);
    EXPECT_EQ(Clic(XPoint3(5e6, 5e6, 0)), 0);
    EXPECT_EQ((*driver)->MessageLine(doc), GetKivMessage(158));
    EXPECT_EQ(outil->fNbClicsVoulus, 1);
    EXPECT_EQ(outil->GetNbClics(), 0);
    Historiques(true);
    Clic(XPoint3(900, 0, 0));
    EXPECT_EQ(Clic(XPoint3(0, 0, 0)), -1);
    ExpectPt(Bout(s, 1), XPoint3(1000, 0, 0));
    EXPECT_TRUE(Actions().empty());
}

// Two clicks on the ends of two parallel segments crossing a third remove
// the part of the third between them and join both pieces at corners.
TEST_F(Edition, TrimOpensASegmentBetweenTwoOthers) {
    Historiques(true);
    const uint32_t s3 = Segment({0, 0, 0}, {1000, 0, 0});
    const uint32_t s1 = Segment({300, -200, 0}, {300, 5, 0});
    const uint32_t s2 = Segment({600, -200, 0}, {600, 5, 0});
    Outil<FoncTrimT>(1215);
    ClicPoint(s1, 1);
    EXPECT_EQ(ClicPoint(s2, 1), 0);
    EXPECT_TRUE(Mort(s3));
    const auto s = Segments();
    ASSERT_EQ(s.size(), 4u);
    ExpectPt(s[2].a, XPoint3(0, 0, 0));
    ExpectPt(s[2].b, XPoint3(300, 0, 0));
    ExpectPt(s[3].a, XPoint3(1000, 0, 0));
    ExpectPt(s[3].b, XPoint3(600, 0, 0));
    EXPECT_EQ(s[2].fonction, 0u);
    ExpectPt(Bout(s1, 1), XPoint3(300, 0, 0));
    ExpectPt(Bout(s2, 1), XPoint3(600, 0, 0));
    EXPECT_EQ(Actions().size(), 2u);
    // One undo brings the segment back whole.
    Annuler();
    EXPECT_FALSE(Mort(s3));
    EXPECT_EQ(Segments().size(), 3u);
    ExpectPt(Bout(s1, 1), XPoint3(300, 5, 0));
}

// The trim refuses clicks that do not name segments, and a cut that would
// leave a piece of no length; nothing changes.
TEST_F(Edition, TrimRefusals) {
    const uint32_t s3 = Segment({0, 0, 0}, {1000, 0, 0});
    const uint32_t s1 = Segment({0, -200, 0}, {0, 5, 0});
    const uint32_t s2 = Segment({600, -200, 0}, {600, 5, 0});
    Outil<FoncTrimT>(1215);
    Clic(XPoint3(300, 5, 0));
    EXPECT_EQ(ClicPoint(s2, 1), -1);
    ClicPoint(s1, 1);
    EXPECT_EQ(ClicPoint(s2, 1), -1);
    EXPECT_FALSE(Mort(s3));
    EXPECT_EQ(Segments().size(), 3u);
    EXPECT_TRUE(Actions().empty());
}

}  // namespace
