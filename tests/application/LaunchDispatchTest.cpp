// The launch's services that the point input relies on.
#include "application/LaunchFixture.h"

#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/TDessin.h"

namespace kiv::tests {
namespace {

// The snap radius is the pick radius in pixels turned into database units
// by the view's scale.
TEST_F(Launch, SnapRadiusFollowsTheViewsScale) {
    SelectParam select;
    select.fRayon.Set(5);
    TDessin dessin;
    dessin.ITDessinDevice(nullptr, 0, 0);
    dessin.SetDrawArea(400, 300);
    const XPoint2 origine(0, 0);
    dessin.SetScale(&origine, 1, 50, 0);
    int32_t num = 0, den = 0;
    XPoint2 o;
    dessin.GetEchelle(&o, &num, &den);
    ASSERT_GT(num, 0);
    EXPECT_DOUBLE_EQ(select.GetRayonCalage(&dessin), 5.0 * den / num);
    EXPECT_DOUBLE_EQ(select.GetRayonCalage(nullptr), 5.0);
}

}  // namespace
}  // namespace kiv::tests
