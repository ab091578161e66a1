// The manipulation tools: moving, turning, mirroring and scaling the
// selection by clicks, their copies, the element taken for one operation
// when nothing is selected, and the commands without a tool.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "application/InterfaceFonction.h"
#include "database/SelectionBDD.h"
#include "elements/PntB.h"
#include "tools/FoncCrPntB.h"
#include "foundation/Alerte.h"
#include "tools/SelectionHarness.h"

namespace {

class Manipulation : public SelectionHarness {
protected:
    // The live segments' first ends, in identifier order.
    std::vector<XPoint3> Debuts() {
        std::vector<XPoint3> out;
        for (const auto& s : Segments()) out.push_back(s.a);
        return out;
    }
    static XPoint3 Tourne(const XPoint3& p, double degres) {
        const double r = degres * TAngle::kPi / 180.0;
        return XPoint3(p.x * std::cos(r) - p.y * std::sin(r), p.x * std::sin(r) + p.y * std::cos(r), p.z);
    }
};

// With nothing selected, 11000 moves the wall under click 1 alone and
// leaves nothing selected.
TEST_F(Manipulation, AMoveWithoutSelectionTakesTheWallUnderTheClick) {
    const uint32_t mur = Mur(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    const uint32_t autre = Mur(XPoint3(0, 300000, 0), XPoint3(100000, 300000, 0));
    ASSERT_NE(mur, 0u);
    const XPoint3 avant = Bas(autre)[0];
    const auto coins = Bas(mur);
    Outil<FoncManipulation>(11000);
    Clic(XPoint3(50000, 0, 0));
    Clic(XPoint3(50000, 100000, 0));
    for (size_t i = 0; i < 4; ++i) ExpectPt(Bas(mur)[i], coins[i] + XVecteur3(0, 100000, 0), 1e-6);
    ExpectPt(Bas(autre)[0], avant);
    EXPECT_TRUE(Selection().empty());
    EXPECT_EQ(doc->ActiveToolCommand(), 11000);
}

// The copies of each command: n - 1 of them, each transformed again from
// the one before; one undo removes every copy.
TEST_F(Manipulation, CopiesFollowOneAnother) {
    const uint32_t a = Segment(XPoint3(100000, 0, 0), XPoint3(200000, 0, 0));
    Selectionner({a});
    Sel().fRepetition.Set(3u);
    Outil<FoncManipulation>(11010);
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(0, 50000, 0));
    auto d = Debuts();
    ASSERT_EQ(d.size(), 3u);
    ExpectPt(d[0], XPoint3(100000, 0, 0));
    ExpectPt(d[1], XPoint3(100000, 50000, 0));
    ExpectPt(d[2], XPoint3(100000, 100000, 0));
    EXPECT_EQ(Selection(), std::vector<uint32_t>{Segments().back().id});
    Annuler();
    EXPECT_EQ(Segments().size(), 1u);

    // 11008 with 12: eleven copies turned by 30 degrees each, the last at 330.
    kiv::database::DeselectAll(base, nullptr, false);
    Selectionner({a});
    Sel().fRepetition.Set(12u);
    Outil<FoncManipulation1>(11008);
    Clic(XPoint3(0, 0, 0));
    d = Debuts();
    ASSERT_EQ(d.size(), 12u);
    for (size_t i = 0; i < d.size(); ++i) ExpectPt(d[i], Tourne(XPoint3(100000, 0, 0), 30.0 * double(i)), 1e-3);
    Annuler();
    EXPECT_EQ(Segments().size(), 1u);

    // 11007 turns in place by the default 30 degrees.
    Outil<FoncManipulation1>(11007);
    Clic(XPoint3(0, 0, 0));
    d = Debuts();
    ASSERT_EQ(d.size(), 1u);
    ExpectPt(d[0], Tourne(XPoint3(100000, 0, 0), 30.0), 1e-3);
}

// 11013 with a quarter turn and 4: three copies at 90, 180 and 270
// degrees round the centre, each translated, not turned; 1 makes none.
TEST_F(Manipulation, CopiesAlongAnArcAreTranslated) {
    const uint32_t a = Segment(XPoint3(100000, 0, 0), XPoint3(120000, 0, 0));
    Selectionner({a});
    Sel().fRepetition.Set(4u);
    Outil<FoncManipulation3>(11013);
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(100000, 0, 0));
    Clic(XPoint3(0, 70000, 0));
    const auto s = Segments();
    ASSERT_EQ(s.size(), 4u);
    const XPoint3 voulus[] = {{100000, 0, 0}, {0, 100000, 0}, {-100000, 0, 0}, {0, -100000, 0}};
    for (size_t i = 0; i < 4; ++i) {
        ExpectPt(s[i].a, voulus[i], 1e-3);
        ExpectPt(s[i].b, voulus[i] + XVecteur3(20000, 0, 0), 1e-3);
    }
    Annuler();
    Sel().fRepetition.Set(1u);
    kiv::database::DeselectAll(base, nullptr, false);
    Selectionner({a});
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(100000, 0, 0));
    Clic(XPoint3(0, 70000, 0));
    EXPECT_EQ(Segments().size(), 1u);
}

// Scaling about a point and scaling back by the inverse about the same
// point give the selection back; a zero factor refuses the inverse with
// message 5 and changes nothing.
TEST_F(Manipulation, ScaleAndItsInverse) {
    const uint32_t a = Segment(XPoint3(100000, 0, 0), XPoint3(200000, 50000, 0));
    Selectionner({a});
    const XPoint3 p(10000, 20000, 0);
    Outil<FoncManipulation>(11005);
    Clic(p);
    Clic(p, true);
    ExpectPt(Bouts(a).second, XPoint3(390000, 80000, 0));
    Outil<FoncManipulation>(11019);
    Clic(p);
    Clic(p, true);
    ExpectPt(Bouts(a).first, XPoint3(100000, 0, 0), 1e-6);
    ExpectPt(Bouts(a).second, XPoint3(200000, 50000, 0), 1e-6);

    Sel().fHomY.Set(0.0);
    const int32_t undo = base->GetNbUndo();
    Clic(p);
    EXPECT_EQ(Clic(p, true), -1);
    EXPECT_EQ(Message(), GetKivMessage(5));
    EXPECT_EQ(base->GetNbUndo(), undo);
    ExpectPt(Bouts(a).second, XPoint3(200000, 50000, 0), 1e-6);
}

// Mirror and half-turn, each with one copy: the segment copied stays where it was.
TEST_F(Manipulation, MirrorAndHalfTurnCopies) {
    const uint32_t a = Segment(XPoint3(100000, 10000, 0), XPoint3(200000, 10000, 0));
    Selectionner({a});
    Outil<FoncManipulation>(11016);
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(0, 100000, 0));
    auto d = Debuts();
    ASSERT_EQ(d.size(), 2u);
    ExpectPt(d[0], XPoint3(100000, 10000, 0));
    ExpectPt(d[1], XPoint3(-100000, 10000, 0));
    Outil<FoncManipulation1>(11015);
    Clic(XPoint3(0, 0, 0));
    d = Debuts();
    ASSERT_EQ(d.size(), 3u);
    ExpectPt(d[2], XPoint3(100000, -10000, 0));
}

// The turn by three clicks takes the angle from click 2 to click 3 about
// click 1; with 'mvwp' the last click lies in the plane through click 1.
TEST_F(Manipulation, TurnByThreeClicks) {
    const uint32_t a = Segment(XPoint3(100000, 0, 0), XPoint3(200000, 0, 0));
    Selectionner({a});
    auto* t = Outil<FoncManipulation3>(11001);
    XPoint3 o;
    XVecteur3 n;
    EXPECT_FALSE(t->UseAutreGreen(o, n));
    Clic(XPoint3(0, 0, 500));
    Clic(XPoint3(100000, 0, 0));
    ASSERT_TRUE(t->UseAutreGreen(o, n));
    ExpectPt(o, XPoint3(0, 0, 500));
    EXPECT_NEAR(n.x, 0, 1e-9);
    EXPECT_NEAR(n.y, 0, 1e-9);
    Sel().fMvwp = 0;
    EXPECT_FALSE(t->UseAutreGreen(o, n));
    Sel().fMvwp = 1;
    Clic(XPoint3(0, 100000, 0));
    ExpectPt(Bouts(a).first, XPoint3(0, 100000, 0), 1e-3);
}

// Option-click clears the selection and starts the clicks again.
TEST_F(Manipulation, OptionClickClearsTheSelection) {
    const uint32_t a = Segment(XPoint3(100000, 0, 0), XPoint3(200000, 0, 0));
    Selectionner({a});
    auto* t = Outil<FoncManipulation>(11003);
    Clic(XPoint3(0, 0, 0));
    ASSERT_EQ(t->GetNbClics(), 1);
    kiv::qt::InputState::Get().SetModifiers({false, false, true, false});
    Clic(XPoint3(0, 100000, 0));
    kiv::qt::InputState::Get().Reset();
    EXPECT_EQ(t->GetNbClics(), 0);
    EXPECT_TRUE(Selection().empty());
    ExpectPt(Bouts(a).first, XPoint3(100000, 0, 0));
}

// 11006, 11009 and 11011 are no commands of the manipulation tools: the
// document has no tool for them and the active tool stays.
TEST_F(Manipulation, TheNumbersBetweenTheCommandsMakeNoTool) {
    Outil<FoncManipulation>(11000);
    for (int16_t c : {int16_t(11006), int16_t(11009), int16_t(11011)}) {
        SCOPED_TRACE(c);
        EXPECT_FALSE(GetFabriqueFonctions()->Connait(c));
        doc->DoMenuChoice(c);
        (*driver)->Drain();
        char attendu[80];
        std::snprintf(attendu, sizeof attendu, GetKivMessage(161), int(c));
        EXPECT_EQ(Message(), attendu);
        EXPECT_EQ(doc->ActiveToolCommand(), 11000);
    }
}

// The displacement commands: 11023 after 11021 gives the selection back,
// 11022 makes copies in a row.
TEST_F(Manipulation, TheDisplacementCommands) {
    const uint32_t a = Segment(XPoint3(0, 0, 0), XPoint3(1000, 0, 0));
    Selectionner({a});
    DepParam& dep = *prefs->fDepParam;
    dep.fDepX.Set(5000);
    dep.fDepY.Set(-2000);
    for (int16_t c : {11021, 11023}) {
        EXPECT_TRUE((*driver)->Command(c));
        (*driver)->Drain();
    }
    ExpectPt(Bouts(a).first, XPoint3(0, 0, 0));
    Sel().fRepetition.Set(3u);
    EXPECT_TRUE((*driver)->Command(11022));
    (*driver)->Drain();
    const auto d = Debuts();
    ASSERT_EQ(d.size(), 3u);
    ExpectPt(d[2], XPoint3(10000, -4000, 0));
}

}  // namespace

namespace {

// Before the last click the cursor previews what it would do: the move
// from click 1 to the cursor; along an arc, one step only.
TEST_F(Manipulation, TheLastClickIsPreviewed) {
    const uint32_t a = Segment(XPoint3(100000, 0, 0), XPoint3(200000, 0, 0));
    Selectionner({a});
    auto* t = Outil<FoncManipulation>(11010);
    XPoint3 curseur(0, 0, 0);
    t->Reticule(curseur);
    EXPECT_FALSE(t->EnGlisse());
    Clic(XPoint3(0, 0, 0));
    curseur = XPoint3(30000, 40000, 0);
    t->Reticule(curseur);
    EXPECT_TRUE(t->EnGlisse());
    EXPECT_EQ(t->GetApercu(), std::vector<uint32_t>{a});
    XPoint3 p(0, 0, 0);
    t->GetTransformation().Transforme(&p, 1);
    ExpectPt(p, curseur);
    ExpectPt(Bouts(a).first, XPoint3(100000, 0, 0));

    auto* arc = Outil<FoncManipulation3>(11013);
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(100000, 0, 0));
    curseur = XPoint3(0, 5000, 0);
    arc->Reticule(curseur);
    XPoint3 s(100000, 0, 0);
    arc->GetTransformation().Transforme(&s, 1);
    ExpectPt(s, XPoint3(0, 100000, 0), 1e-3);
    EXPECT_EQ(Segments().size(), 1u);
}

}  // namespace

namespace {

// Every command by its clicks: the segments' first ends afterwards, in
// identifier order (the elements copied first, then their copies), and the count 'rept'.
TEST_F(Manipulation, EachCommandByItsClicks) {
    struct Cas {
        int16_t commande;
        uint32_t repetition;
        std::vector<XPoint3> clics;
        std::vector<XPoint3> debuts;
    };
    const XPoint3 o(0, 0, 0), x(100000, 0, 0), y(0, 100000, 0);
    const Cas cas[] = {
        {11002, 2, {o}, {{-100000, 0, 0}}},
        {11004, 3, {o, x, XPoint3(0, 70000, 0)}, {y}},
        {11012, 3, {o, x, y}, {x, y, {-100000, 0, 0}}},
        {11017, 3, {o, o}, {x, {200000, 0, 0}, {400000, 0, 0}}},
        {11020, 3, {o, o}, {x, {50000, 0, 0}, {25000, 0, 0}}},
        {11010, 1, {o, XPoint3(0, 50000, 0)}, {{100000, 50000, 0}}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.commande);
        const uint32_t a = Segment(x, XPoint3(200000, 0, 0));
        kiv::database::DeselectAll(base, nullptr, false);
        Selectionner({a});
        Sel().fRepetition.Set(k.repetition);
        EXPECT_TRUE((*driver)->Command(k.commande));
        (*driver)->Drain();
        ASSERT_EQ(doc->ActiveToolCommand(), k.commande);
        for (size_t i = 0; i < k.clics.size(); ++i) Clic(k.clics[i], i > 0 && k.clics[i] == k.clics[i - 1]);
        const auto d = Debuts();
        ASSERT_EQ(d.size(), k.debuts.size());
        for (size_t i = 0; i < d.size(); ++i) ExpectPt(d[i], k.debuts[i], 1e-3);
        for (const auto& s : Segments()) {
            base->GetElem(s.id)->Tuer(base->GetNOFonc());
            base->Unlock();
        }
    }
}

}  // namespace

namespace {

// The wall a move took for itself when nothing was selected is let go when
// the move is abandoned (Escape, or another tool): the next move takes the
// wall under its own first click, not the one left over.
TEST_F(Manipulation, AnAbandonedMoveLetsGoOfTheWallItTook) {
    const uint32_t a = Mur(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    const uint32_t b = Mur(XPoint3(0, 300000, 0), XPoint3(100000, 300000, 0));
    ASSERT_NE(b, 0u);
    const auto coinsA = Bas(a), coinsB = Bas(b);
    for (int16_t ensuite : {int16_t(0), int16_t(9997), int16_t(11003)}) {
        SCOPED_TRACE(ensuite);
        Outil<FoncManipulation>(11000);
        Clic(XPoint3(50000, 0, 0));
        ASSERT_EQ(Selection(), std::vector<uint32_t>{a});
        if (ensuite == 0) {
            Touche(Qt::Key_Escape, "\x1b");
            EXPECT_EQ(doc->ActiveToolCommand(), 11000);
        } else {
            EXPECT_TRUE((*driver)->Command(ensuite));
            (*driver)->Drain();
        }
        EXPECT_TRUE(Selection().empty());
    }
    Outil<FoncManipulation>(11000);
    Clic(XPoint3(50000, 300000, 0));
    Clic(XPoint3(50000, 400000, 0));
    ExpectPt(Bas(a)[0], coinsA[0]);
    ExpectPt(Bas(b)[0], coinsB[0] + XVecteur3(0, 100000, 0), 1e-6);
    EXPECT_TRUE(Selection().empty());
}

}  // namespace

namespace {

// A selected reference point of size 0 has a box of one point: it is a
// selection all the same, and a move takes it rather than toggling it off.
TEST_F(Manipulation, APointSizedSelectionIsASelection) {
    prefs->fPntBParam->fForce.Set(0.0);
    Outil<FoncCrPntB>(1900);
    Clic(XPoint3(10000, 20000, 0));
    const auto points = Vivants(ElemType::kPntB);
    ASSERT_EQ(points.size(), 1u);
    Selectionner({points[0]});
    Outil<FoncManipulation>(11000);
    Clic(XPoint3(10000, 20000, 0));
    EXPECT_EQ(Selection(), points);
    Clic(XPoint3(10000, 70000, 0));
    ExpectPt(static_cast<PntB*>(base->GetElem(points[0]))->GetPnt(), XPoint3(10000, 70000, 0));
    base->Unlock();
    EXPECT_EQ(Selection(), points);
}

}  // namespace
