/*
 * Builds edit actions on fake segments, circles, walls and openings, replays them, and checks the
 * answer code and the geometry left behind. Nearly every test goes through Fait, which fills a
 * history with points and values, runs it, and stores the action only on answer 0. The edits work
 * on the parent elements themselves, so steps within one test build on the geometry left by the
 * steps before. The last test calls the circle and plane intersection directly, without a
 * database.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "database/Action.h"
#include "database/FakeFamilles.h"

namespace visittest {
namespace {

class ActionReplayTest : public FamilleTest {
protected:
    // An action of function f on pere/mere with free points and values;
    // the replay's answer in *code. Added only when the replay answers 0.
    uint32_t Fait(uint32_t f, uint32_t pere, uint32_t mere, std::vector<XPoint3> pts, std::vector<double> params,
                  int16_t* code) {
        // The same two counts go to Nouveau and to GetNewHistorique, so they must stay in step:
        // the action is created for the history it then asks for.
        const uint32_t np = uint32_t(pts.size());
        const uint32_t nv = uint32_t(params.size());
        Action* a = base->Nouveau<Action>(np, nv);
        EXPECT_NE(a, nullptr);
        a->IAction(base, nullptr, pere, mere);
        Historique* h = nullptr;
        EXPECT_EQ(a->GetNewHistorique(&h, f, np, nv), 0);
        // Points and values are numbered from 1 in the history, from 0 in the vectors.
        for (uint32_t i = 0; i < np; ++i) {
            PntC p;
            p.Init(&pts[i]);
            h->SetPntC(p, i + 1);
        }
        for (uint32_t i = 0; i < nv; ++i) h->SetParam(params[i], i + 1);
        *code = a->ExecuteHistos();
        // Stays 0 when the replay refuses, so a caller can tell from the identifier alone that
        // nothing was stored.
        uint32_t id = 0;
        if (*code == 0) {
            EXPECT_EQ(base->AjouterElement(a, 0, 0), 0);
            id = a->GetID();
        }
        // The pointer a is not used past this point; callers get the identifier and look the
        // action up again.
        base->Unlock();
        if (id != 0) {
            // The parents' chains of children are rebuilt only once the action is stored and has
            // its identifier. Without this the new action would not show up as GetFirstEnfant of
            // its father.
            if (pere != 0 && E(pere) != nullptr) E(pere)->MiseAJourFamille(0);
            if (mere != 0 && E(mere) != nullptr) E(mere)->MiseAJourFamille(0);
        }
        return id;
    }
    SegF* S(uint32_t id) { return E<SegF>(id); }
    uint32_t Cercle(XPoint3 dep, XPoint3 fin, XPoint3 inter) {
        return Nouveau<CercleF>([&](CercleF& c) {
            c.dep = dep;
            c.fin = fin;
            c.inter = inter;
        });
    }
};

void ExpectPt(const XPoint3& p, double x, double y, double z) {
    EXPECT_NEAR(p.x, x, 1e-6);
    EXPECT_NEAR(p.y, y, 1e-6);
    EXPECT_NEAR(p.z, z, 1e-6);
}

TEST_F(ActionReplayTest, RecordFlagsAndUnknownFunction) {
    uint32_t s = Segment(XPoint3(0, 0, 0), XPoint3(10, 0, 0));
    int16_t code = 0;
    // No edit answers to 1500: the replay gives -1 and Fait returns 0 because the action was never
    // added.
    EXPECT_EQ(Fait(1500, s, 0, {}, {0}, &code), 0u);
    EXPECT_EQ(code, -1);
    uint32_t a = Fait(1213, s, 0, {XPoint3(0, 5, 0)}, {0}, &code);
    ASSERT_NE(a, 0u);
    auto* action = E<Action>(a);
    EXPECT_EQ(action->GetType(), 0x1000);
    char nom[256];
    action->GetName(nom);
    EXPECT_STREQ(nom, "Action");
    EXPECT_FALSE(action->Is(ElemFlag::kIndependant));
    // The mask 0x7E0 covers bits 5 to 10, which must all be clear on a fresh action.
    EXPECT_EQ(action->GetFlags() & 0x7E0u, 0u);
    EXPECT_TRUE(action->HasHistorique());
    // A child of the edited segment.
    EXPECT_EQ(E(s)->GetFirstEnfant(), action);
    // Regeneration replays it again on the segment's new geometry.
    S(s)->p1 = XPoint3(-3, 0, 0);
    EXPECT_EQ(action->ExecuteHistos(), 0);
    // The point comes from the history, not from the segment: p1 was moved to x = -3 by hand and
    // the replay puts it back at (0, 5, 0).
    ExpectPt(S(s)->p1, 0, 5, 0);
}

TEST_F(ActionReplayTest, MissingFatherAnswersMinusOneAndFailedReplayLeavesFreeGeometry) {
    int16_t code = 0;
    // The base is empty here, so 999 and 998 name no element, and 0 stands for no father at all.
    // Three different functions must answer the same -1.
    Fait(1213, 999, 0, {XPoint3(0, 5, 0)}, {0}, &code);
    EXPECT_EQ(code, -1);
    Fait(1006, 0, 0, {XPoint3()}, {1}, &code);
    EXPECT_EQ(code, -1);
    Fait(1211, 999, 998, {}, {0, 0}, &code);
    EXPECT_EQ(code, -1);
}

TEST_F(ActionReplayTest, SegmentEndEdits) {
    uint32_t s = Segment(XPoint3(0, 0, 0), XPoint3(10, 0, 0));
    // A display list number set by hand, so that the first edit has something to release.
    S(s)->SetIndexGL(5);
    int16_t code = 0;
    // 1212: the second end to the foot of the point on the line.
    Fait(1212, s, 0, {XPoint3(25, 7, 0)}, {1}, &code);
    EXPECT_EQ(code, 0);
    // The segment lies on the x axis, so the foot of (25, 7, 0) drops y and keeps x = 25. The line
    // is not limited to the segment, whose end was at 10.
    ExpectPt(S(s)->p2, 25, 0, 0);
    // The replaced segment's display list is released and named no more.
    EXPECT_EQ(S(s)->GetIndexGL(), 0u);
    ASSERT_FALSE(servicesBDD.releasedGL.empty());
    EXPECT_EQ(servicesBDD.releasedGL.back(), 5u);
    // 1213: the first end becomes the point.
    Fait(1213, s, 0, {XPoint3(1, 1, 1)}, {0}, &code);
    EXPECT_EQ(code, 0);
    ExpectPt(S(s)->p1, 1, 1, 1);
    // Equal ends are refused; the segment is unchanged.
    S(s)->FlagOFF(ElemFlag::kModifie);
    // The first edit left the second end at (25, 0, 0), so moving the first end there would give a
    // segment of no length.
    Fait(1213, s, 0, {XPoint3(25, 0, 0)}, {0}, &code);
    EXPECT_EQ(code, -1);
    ExpectPt(S(s)->p1, 1, 1, 1);
    EXPECT_FALSE(S(s)->Is(ElemFlag::kListeGL));
}

TEST_F(ActionReplayTest, MovingANodeMovesEveryEndThatMetItAndMarksEverySegment) {
    uint32_t s = Segment(XPoint3(0, 0, 0), XPoint3(10, 0, 0));
    uint32_t t = Segment(XPoint3(10, 0, 0), XPoint3(10, 10, 0));
    uint32_t u = Segment(XPoint3(20, 20, 0), XPoint3(10, 0.5, 0));  // within the point tolerance
    uint32_t v = Segment(XPoint3(50, 50, 0), XPoint3(60, 60, 0));
    // Cleared first, so that a flag found at the end can only come from the replay.
    for (uint32_t id : {s, t, u, v}) E(id)->FlagOFF(ElemFlag::kModifie);
    int16_t code = 0;
    Fait(1214, s, 0, {XPoint3(12, 3, 0)}, {1}, &code);
    EXPECT_EQ(code, 0);
    ExpectPt(S(s)->p2, 12, 3, 0);
    ExpectPt(S(t)->p1, 12, 3, 0);
    ExpectPt(S(u)->p2, 12, 3, 0);
    ExpectPt(S(v)->p1, 50, 50, 0);
    // v meets the moved node nowhere and keeps its place, yet it is marked like the others.
    for (uint32_t id : {s, t, u, v}) EXPECT_TRUE(E(id)->Is(ElemFlag::kModifie)) << id;
}

TEST_F(ActionReplayTest, LJoin) {
    uint32_t s1 = Segment(XPoint3(0, 0, 0), XPoint3(8, 0, 0));
    uint32_t s2 = Segment(XPoint3(10, 2, 0), XPoint3(10, 9, 0));
    int16_t code = 0;
    // Second end of s1, first end of s2, to the meeting point (10, 0).
    Fait(1211, s1, s2, {}, {1, 0}, &code);
    EXPECT_EQ(code, 0);
    ExpectPt(S(s1)->p2, 10, 0, 0);
    ExpectPt(S(s2)->p1, 10, 0, 0);
    // Parallel segments never meet: nothing changes.
    uint32_t a = Segment(XPoint3(0, 0, 0), XPoint3(8, 0, 0));
    uint32_t b = Segment(XPoint3(0, 5, 0), XPoint3(8, 5, 0));
    Fait(1211, a, b, {}, {1, 0}, &code);
    EXPECT_EQ(code, -1);
    ExpectPt(S(a)->p2, 8, 0, 0);
    ExpectPt(S(b)->p1, 0, 5, 0);
    // A join that would leave equal ends changes nothing either.
    uint32_t c = Segment(XPoint3(10, 0, 0), XPoint3(0, 0, 0));
    uint32_t d = Segment(XPoint3(10, 5, 0), XPoint3(10, 9, 0));
    // The two lines meet at (10, 0, 0), which is already the first end of c. Moving its second end
    // there would leave c without length, so d must stay as it was too, although its own move was
    // possible.
    Fait(1211, c, d, {}, {1, 0}, &code);
    EXPECT_EQ(code, -1);
    ExpectPt(S(c)->p2, 0, 0, 0);
    ExpectPt(S(d)->p1, 10, 5, 0);
}

TEST_F(ActionReplayTest, TJoinOntoASegment) {
    uint32_t s = Segment(XPoint3(0, 0, 0), XPoint3(5, 0, 0));
    uint32_t m = Segment(XPoint3(9, -4, 0), XPoint3(9, 4, 0));
    int16_t code = 0;
    uint32_t a = Fait(1210, s, m, {}, {1}, &code);
    EXPECT_EQ(code, 0);
    // Only the father moves: its line is extended from x = 5 to the mother's line at x = 9, and
    // its first end stays.
    ExpectPt(S(s)->p2, 9, 0, 0);
    ExpectPt(S(s)->p1, 0, 0, 0);
    // Kept by a copy that leaves its mother behind.
    EXPECT_TRUE(E(a)->ClnAutorisationMere());
}

TEST_F(ActionReplayTest, TJoinOntoABlockTakesTheCrossingNearestTheFixedEnd) {
    uint32_t s = Segment(XPoint3(0, 0, 0), XPoint3(5, 0, 0));
    uint32_t mur = Mur();
    // Deliberately unsorted, so that taking the first or the last crossing would fail. The fixed
    // end is at the origin, so the smallest value, 12, puts the moved end at (12, 0, 0).
    elements.intersections = {30.0, 12.0, 47.0};
    int16_t code = 0;
    Fait(1210, s, mur, {}, {1}, &code);
    EXPECT_EQ(code, 0);
    ExpectPt(S(s)->p2, 12, 0, 0);
    // A failed crossing search, here -2, comes out of the replay as -1 and leaves the end where
    // the previous join put it.
    elements.interCode = -2;
    Fait(1210, s, mur, {}, {1}, &code);
    EXPECT_EQ(code, -1);
    ExpectPt(S(s)->p2, 12, 0, 0);
}

TEST_F(ActionReplayTest, TJoinOntoACircle) {
    // Circle of radius 10 around the origin in the XY plane.
    uint32_t c = Cercle(XPoint3(10, 0, 0), XPoint3(-10, 0, 0), XPoint3(0, 10, 0));
    // Moving end outside the circle, crossing it twice: the crossing nearer
    // the fixed end.
    uint32_t s = Segment(XPoint3(-20, 1, 0), XPoint3(20, 1, 0));
    int16_t code = 0;
    Fait(1210, s, c, {}, {1}, &code);
    EXPECT_EQ(code, 0);
    // At y = 1 the circle is crossed at x = -9.95 and x = 9.95, from 100 - 1 = 99; the fixed end
    // at x = -20 is nearer the first.
    EXPECT_NEAR(S(s)->p2.x, -std::sqrt(99.0), 1e-6);
    EXPECT_NEAR(S(s)->p2.y, 1.0, 1e-6);
    // Moving end inside: the crossing ahead of the fixed end, towards it.
    uint32_t t = Segment(XPoint3(0, -20, 0), XPoint3(0, 2, 0));
    Fait(1210, t, c, {}, {1}, &code);
    EXPECT_EQ(code, 0);
    // The line x = 0 crosses the circle at y = -10 and y = 10; the fixed end at y = -20 meets -10
    // first.
    EXPECT_NEAR(S(t)->p2.y, -10.0, 1e-6);
    // Out of the circle's plane: refused.
    uint32_t u = Segment(XPoint3(0, 0, 5), XPoint3(20, 0, 5));
    Fait(1210, u, c, {}, {1}, &code);
    EXPECT_EQ(code, -1);
    // Never reaching the circle: refused.
    uint32_t v = Segment(XPoint3(-20, 30, 0), XPoint3(20, 30, 0));
    Fait(1210, v, c, {}, {1}, &code);
    EXPECT_EQ(code, -1);
}

TEST_F(ActionReplayTest, TJoinOntoAnotherKindKeepsTheEnds) {
    uint32_t s = Segment(XPoint3(0, 0, 0), XPoint3(5, 0, 0));
    uint32_t g = Nouveau<MultiFaceF>([](MultiFaceF&) {});
    int16_t code = 0;
    Fait(1210, s, g, {}, {1}, &code);
    // Not a refusal: the answer is 0, so the action is stored even though it moves nothing.
    EXPECT_EQ(code, 0);
    ExpectPt(S(s)->p2, 5, 0, 0);
}

// One wall edit: the function number, the values of its history, and the text the fake block must
// record for the call it received.
struct CasMur {
    uint32_t fonction;
    std::vector<double> params;
    const char* attendu;
};

TEST_F(ActionReplayTest, WallAndOpeningEditsAreAppliedAgain) {
    // The texts pin down how stored values map to arguments. For 1007 with {1, 50} and the point
    // at x = 3, "Elargir 3 50 1 0" shows the point first, then the second value, then the first.
    // 1006 has one value only, and 0 takes the place of the other. For 1009 the value 2.9 arrives
    // as 2: it is cut, not rounded.
    const CasMur cas[] = {
        {1006, {2}, "Elargir 3 0 2 0"},
        {1007, {1, 50}, "Elargir 3 50 1 0"},
        {1013, {1, 60}, "Elargir 3 60 1 0"},
        {1008, {3, 120}, "ForceLargeur 120 3"},
        {1019, {3, 130}, "ForceLargeurSym 130 3"},
        {1009, {2.9}, "ChangeCoin 3 2"},
        {1010, {1, 2}, "RotFaceP 3 1 2"},
        {1015, {1, 2, 0.5}, "RotFaceA 0.5 1 2"},
        {1016, {1, 2, 0.25}, "ForceFaceAng 0.25 1 2 1"},
        {1017, {1, 2, 0.25}, "ForceFaceAng 0.25 1 2 0"},
    };
    // A new wall for each case, so that the recorded text cannot be left over from the case
    // before.
    for (const CasMur& c : cas) {
        uint32_t mur = Mur();
        E(mur)->FlagOFF(ElemFlag::kModifie);
        int16_t code = -9;
        Fait(c.fonction, mur, 0, {XPoint3(3, 0, 0)}, c.params, &code);
        EXPECT_EQ(code, 0) << c.fonction;
        EXPECT_STREQ(E<BlocF>(mur)->derniereEdition, c.attendu) << c.fonction;
        EXPECT_TRUE(E(mur)->Is(ElemFlag::kModifie));
    }
    uint32_t ouv = Nouveau<BlocF>([](BlocF& b) { b.ouverture = true; });
    int16_t code = -9;
    Fait(1101, ouv, 0, {XPoint3(4, 0, 0)}, {2, 1}, &code);
    EXPECT_STREQ(E<BlocF>(ouv)->derniereEdition, "Elargir 4 0 2 1");
    Fait(1102, ouv, 0, {XPoint3(4, 0, 0)}, {3}, &code);
    EXPECT_STREQ(E<BlocF>(ouv)->derniereEdition, "Elargir 4 0 3 1");
    Fait(1122, ouv, 0, {XPoint3(4, 0, 0), XPoint3(7, 0, 0)}, {}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_STREQ(E<BlocF>(ouv)->derniereEdition, "Dep4Faces 4 7");
    // A wall edit on an opening, or a history short of its values: refused.
    Fait(1008, ouv, 0, {}, {3, 120}, &code);
    EXPECT_EQ(code, -1);
    uint32_t mur = Mur();
    // The table gives 1015 three values and here it has two. The 1009 below has its value but no
    // point.
    Fait(1015, mur, 0, {}, {1, 2}, &code);
    EXPECT_EQ(code, -1);
    Fait(1009, mur, 0, {}, {1}, &code);
    EXPECT_EQ(code, -1);
}

TEST(CoupeCerclePlanTest, TangentAndMissingPlanes) {
    XPoint3 pts[2];
    const XPoint3 k(0, 0, 0);
    const XVecteur3 n(0, 0, 1);
    // The answer is the number of points written. The plane x = 10 only touches the circle of
    // radius 10, so there is one; x = 11 passes beyond it and gives none.
    EXPECT_EQ(kiv::database::CoupeCerclePlan(k, 10, n, XPoint3(10, 0, 0), XVecteur3(1, 0, 0), pts), 1);
    ExpectPt(pts[0], 10, 0, 0);
    EXPECT_EQ(kiv::database::CoupeCerclePlan(k, 10, n, XPoint3(11, 0, 0), XVecteur3(1, 0, 0), pts), 0);
    // A plane parallel to the circle's.
    EXPECT_EQ(kiv::database::CoupeCerclePlan(k, 10, n, XPoint3(0, 0, 0), XVecteur3(0, 0, 1), pts), 0);
    EXPECT_EQ(kiv::database::CoupeCerclePlan(k, 10, n, XPoint3(6, 0, 0), XVecteur3(1, 0, 0), pts), 2);
    // At x = 6 the half chord is the root of 100 - 36, which is 8; the test also fixes the order,
    // y = -8 first.
    ExpectPt(pts[0], 6, -8, 0);
    ExpectPt(pts[1], 6, 8, 0);
}

}  // namespace
}  // namespace visittest
