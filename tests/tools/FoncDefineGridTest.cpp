// The grid definition tool, the grid commands and the grid snap of the point
// input, as the program has them.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "application/InterfaceFonction.h"
#include "tools/FoncDefineGrid.h"
#include "tools/VueHarness.h"
#include "values/PreferenceDoc.h"
#include "values/Trame.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

class FoncDefineGridTest : public VueHarness {
protected:
    Trame& T() { return *doc->GetPreferences()->fTrame; }
};

TEST_F(FoncDefineGridTest, TwoClicksSetOriginAndAngleThenTheToolHandsBack) {
    Horizontal();
    InterfaceFonction* avant = doc->FonctionActive();
    ASSERT_NE(dynamic_cast<FoncDefineGrid*>(Commande(31029)), nullptr);
    EXPECT_EQ(doc->ActiveToolCommand(), 31029);
    Appui(XPoint3(1000, 2000, 0));
    Appui(XPoint3(1000, 3000, 0));
    doc->DoTrackMouse(XPoint3(1000, 3000, 0), 2);
    EXPECT_DOUBLE_EQ(T().fOrigineU.Get(), 1000);
    EXPECT_DOUBLE_EQ(T().fOrigineV.Get(), 2000);
    EXPECT_NEAR(T().fAngle.Get(), 90 * kDeg, 1e-12);
    Attendre();
    EXPECT_EQ(doc->FonctionActive(), avant);

    // Coincident clicks move the origin and keep the angle.
    Commande(31036);
    EXPECT_EQ(doc->ActiveToolCommand(), 31036);
    Appui(XPoint3(-500, 0, 0));
    Appui(XPoint3(-500, 0, 0));
    doc->DoTrackMouse(XPoint3(-500, 0, 0), 2);
    EXPECT_DOUBLE_EQ(T().fOrigineU.Get(), -500);
    EXPECT_NEAR(T().fAngle.Get(), 90 * kDeg, 1e-12);
}

TEST_F(FoncDefineGridTest, GridCommands) {
    // 31037 squares the grid to the work plane.
    T().fAngle.Set(30 * kDeg);
    Commande(31037);
    EXPECT_EQ(T().fAngle.Get(), 0.0);
    // 31027 swaps snapping.
    const uint8_t avant = T().fCalage;
    Commande(31027);
    EXPECT_NE(T().fCalage, avant);
}

// The point input snaps to the grid through the launched hook, only when no
// element was snapped and the tool takes grid snapping.
TEST_F(FoncDefineGridTest, TheLaunchedSnapPutsThePointOnTheGrid) {
    ASSERT_EQ(GetCalageTrame(), &CalerTrame);
    Horizontal();
    T().fCalage = 1;
    XPoint3 p(149999, -50000, 300);
    CalerTrame(T(), p, d, 10);
    EXPECT_DOUBLE_EQ(p.x, 100000);
    EXPECT_DOUBLE_EQ(p.y, 0);
    EXPECT_DOUBLE_EQ(p.z, 0);
    // Without a drawing nothing moves.
    XPoint3 q(1, 2, 3);
    CalerTrame(T(), q, nullptr, 10);
    EXPECT_EQ(q, XPoint3(1, 2, 3));
}

}  // namespace
