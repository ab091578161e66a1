// Placing library drawings on a page layout: at a point with the settings'
// scale, or fitted into a dragged rectangle that becomes the clip.
#include <gtest/gtest.h>

#include "foundation/Alerte.h"
#include "tools/FoncPoseDrawing.h"
#include "tools/InsertHarness.h"

namespace {

using Placer = InsertHarness;

// Dragged from (0, 0) to (1000, 500) the clip runs (0, 0), (0, 500),
// (1000, 500), (1000, 0) about the origin (500, 250), and the 2000 x 1000
// drawing is halved to fill it; dragged back, the same rectangle starts at
// (1000, 500). One undo removes each.
TEST_F(Placer, AFittedDrawingTakesTheDraggedRectangle) {
    Historiques(true);
    prefs->fAcc2Param->fAngle.Set(0.0);
    const uint32_t a = Ajuste({0, 0, 0}, {1000, 500, 0});
    ASSERT_NE(a, 0u);
    ExpectClip(a, {{0, 0, 0}, {0, 500, 0}, {1000, 500, 0}, {1000, 0, 0}});
    XPoint3 o;
    Insert(a).GetOrigine(&o);
    ExpectPt(o, {500, 250, 0});
    EXPECT_NEAR(Insert(a).GetEchelle(), 0.5, 1e-9);
    EXPECT_EQ(NumFonction(a), 2105u);
    EXPECT_EQ(Insert(a).GetBibID(), entree);

    const uint32_t b = Ajuste({1000, 500, 0}, {0, 0, 0});
    ASSERT_NE(b, a);
    ExpectClip(b, {{1000, 500, 0}, {1000, 0, 0}, {0, 0, 0}, {0, 500, 0}});
    Annuler();
    EXPECT_EQ(Inserts(), std::vector<uint32_t>{a});
    Annuler();
    EXPECT_TRUE(Inserts().empty());
}

// A release on the press's own pixel is no click: a second click serves.
TEST_F(Placer, AReleaseWhereThePressWasIsNoClick) {
    auto* t = Outil<FoncPoseDrawingFit>(2105);
    ASSERT_EQ(Clic(XPoint3(0, 0, 0)), 0);
    EXPECT_EQ(Relacher(PntC()), -1);
    EXPECT_EQ(t->GetNbClics(), 1);
    EXPECT_EQ(Clic(XPoint3(400, 400, 0)), 0);
    EXPECT_EQ(Inserts().size(), 1u);
}

// With histories off the fitted drawing keeps its clip, not its history,
// and the record holds nothing behind the clip.
TEST_F(Placer, WithoutHistoriesTheClipStays) {
    Historiques(false);
    const uint32_t a = Ajuste({0, 0, 0}, {1000, 500, 0});
    ASSERT_NE(a, 0u);
    EXPECT_FALSE(Insert(a).HasHistorique());
    ExpectClip(a, {{0, 0, 0}, {0, 500, 0}, {1000, 500, 0}, {1000, 0, 0}});
    EXPECT_EQ(Insert(a).GetTaille(), uint32_t(Insert(a).GetHistoriquePos()));
    EXPECT_EQ(BaseDD::GetRegeneration()(base), 0);
    ExpectClip(a, {{0, 0, 0}, {0, 500, 0}, {1000, 500, 0}, {1000, 0, 0}});
}

// 2100 puts the origin at the click with the settings' scale, angle,
// drawing, layer setting and cut in its history.
TEST_F(Placer, ADrawingAtAPoint) {
    Historiques(true);
    Acc2Param& p = *prefs->fAcc2Param;
    p.fEchelle.Set(2.0);
    p.fAngle.Set(90.0);
    p.fReglage.Set(3u);
    Outil<FoncPoseDrawing>(2100);
    ASSERT_EQ(Clic(XPoint3(300, 400, 0)), 0);
    ASSERT_EQ(Inserts().size(), 1u);
    const uint32_t a = Inserts()[0];
    XPoint3 o;
    Insert(a).GetOrigine(&o);
    ExpectPt(o, {300, 400, 0});
    EXPECT_DOUBLE_EQ(Insert(a).GetEchelle(), 2.0);
    EXPECT_NEAR(Insert(a).GetOrientation(), 3.14159265358979323846 / 2, 1e-12);
    EXPECT_EQ(Insert(a).GetNumDessin(), 1);
    EXPECT_EQ(Insert(a).GetNumReglage(), 3);
    EXPECT_EQ(Insert(a).GetClipAccessoire2D(), nullptr);
    EXPECT_EQ(NumFonction(a), 2100u);
    const double attendu[] = {2000, 90000, 1, 3, 0};
    for (uint32_t i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(Valeur(a, i + 1), attendu[i]) << i;
    Annuler();
    EXPECT_TRUE(Inserts().empty());
}

// A library that does not load: the command says 172 and makes no tool;
// when it stops loading under the tool, the cursor shows no drawing and the
// click says 172 and places nothing.
TEST_F(Placer, ALibraryThatDoesNotLoad) {
    prefs->fAcc2Param->fInsert.Set(99u);
    EXPECT_TRUE((*driver)->Command(2100));
    EXPECT_EQ(Message(), GetKivMessage(172));
    // It asks for the 2D library palette, whose controls are the dialog
    // controls' library (not linked here).
    (*driver)->Drain();
    EXPECT_EQ(Message(), "Command 32236 is not available yet.");
    EXPECT_NE(doc->ActiveToolCommand(), 2100);

    prefs->fAcc2Param->fInsert.Set(entree);
    Outil<FoncPoseDrawing>(2100);
    prefs->fAcc2Param->fInsert.Set(99u);
    const uint32_t avant = base->GetNbElem();
    doc->AfficheMessage("%s", "");
    Survoler(XPoint3(0, 0, 0));
    EXPECT_NE(Message(), GetKivMessage(172));
    EXPECT_EQ(base->GetNbElem(), avant);
    EXPECT_EQ(Clic(XPoint3(0, 0, 0)), 0);
    EXPECT_EQ(Message(), GetKivMessage(172));
    EXPECT_TRUE(Inserts().empty());
}

}  // namespace
