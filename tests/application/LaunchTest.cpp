// The program's own launch: every hook a lower library declares and whose
// real side exists is installed by TKivDoc_AtLaunch, and removed again by
// TKivDoc_AtExit. Each test below runs the real launch, never a fake.
#include <gtest/gtest.h>

#include "application/AtLaunch.h"
#include "geometry/Anomalie.h"
#include "perspective/BilanPers.h"

namespace {

class Launch : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(TKivDoc_AtLaunch(), 0); }
    void TearDown() override { EXPECT_EQ(TKivDoc_AtExit(), 0); }
};

TEST_F(Launch, GeometryAnomaliesGoToThePerspectiveReport) {
    gBilanPers.Init();
    SignalerAnomalie(417, 12, "Launch", "Test");
    EXPECT_EQ(gBilanPers.GetNbBug(), 1);
}

}  // namespace
