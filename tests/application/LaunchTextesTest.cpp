// Texts at launch: the parameter blocks find fonts in the launch's font
// table.
#include <gtest/gtest.h>

#include "LaunchFixture.h"
#include "elements/Fontes.h"
#include "values/EValue.h"
#include "values/ParamServices.h"

namespace {

using kiv::tests::LaunchTextes;

// The font table itself supplies the expected index and reference, so the test does not depend on
// where Courier stands in it. The lookups by name and by reference must agree on one index.
TEST_F(LaunchTextes, ParameterBlocksFindFontsInTheFontTable) {
    kiv::values::ParamServices& services = kiv::values::GetParamServices();
    ASSERT_NE(gFontes, nullptr);
    EXPECT_TRUE(services.FontesExistent());
    EShort attendu;
    ASSERT_EQ(gFontes->NameToInd("Courier", &attendu), 0);
    EShort index(0);
    EXPECT_EQ(services.FonteNameToInd("Courier", &index), 0);
    EXPECT_EQ(index.Get(), attendu.Get());
    // index still holds Courier's value from the lookup above, so this also checks that a failed
    // search overwrites it with 0.
    EXPECT_EQ(services.FonteNameToInd("No Such Font Family", &index), 1);
    EXPECT_EQ(index.Get(), 0);
    int16_t reference = 0;
    ASSERT_EQ(gFontes->NameToRef("Courier", &reference), 0);
    EXPECT_EQ(services.FonteRefToInd(reference, &index), 0);
    EXPECT_EQ(index.Get(), attendu.Get());
}

}  // namespace
