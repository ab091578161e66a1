// The opening commands in the tool factory the launch installs: each command
// builds its own tool class for that command.
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "application/InterfaceFonction.h"
#include "application/LaunchFixture.h"
#include "tools/FabriqueFonctionsKiv.h"
#include "tools/FoncCrOuv.h"
#include "tools/FoncEffaceOuv.h"
#include "tools/OutilsAtLaunch.h"

namespace {

// Runs its test between TOutils_AtLaunch and TOutils_AtExit, nested inside the base fixture's own
// set-up and tear-down. The test walks a table of commands and expected classes, asking the
// installed factory whether it knows a command before having it build the tool.
class LaunchOuvertures : public Launch {
protected:
    void SetUp() override {
        Launch::SetUp();
        ASSERT_EQ(TOutils_AtLaunch(), 0);
    }
    void TearDown() override {
        TOutils_AtExit();
        Launch::TearDown();
    }
};

TEST_F(LaunchOuvertures, OpeningToolsComeFromTheFactory) {
    FabriqueFonctions* f = GetFabriqueFonctions();
    ASSERT_EQ(f, &GetFabriqueFonctionsKiv());
    const struct {
        int16_t commande;
        const std::type_info& classe;
    } cas[] = {
        {1100, typeid(FoncCrOuv)},       {1120, typeid(FoncCrOuv)},
        {1119, typeid(FoncCrOuv2Pt)},    {1118, typeid(FoncCrOuv4Pt)},
        {1121, typeid(FoncCrOuvHui)},    {1117, typeid(FoncEffaceOuv)},
        {1107, typeid(FoncEditOuv)},     {1106, typeid(FoncReprendOuv)},
        {1101, typeid(FoncDeformerOuv)}, {1102, typeid(FoncDeformerOuv)},
        {1122, typeid(FoncDeformerOuv)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.commande);
        EXPECT_TRUE(f->Connait(c.commande));
        std::unique_ptr<InterfaceFonction> t(f->Creer(c.commande));
        ASSERT_NE(t, nullptr);
        // typeid of the dereferenced pointer gives the object's exact class, so even a subclass of
        // the expected one fails.
        EXPECT_EQ(typeid(*t), c.classe);
        // Commands 1100 and 1120 share FoncCrOuv, so the class alone can't tell which command the
        // tool was made for.
        EXPECT_EQ(t->fCommande, c.commande);
    }
    // 1103 lies inside the table's span of 1100 to 1122, so a factory accepting the whole range
    // would fail.
    for (const int16_t autre : {1103, 1105, 1108, 1116, 1123})
        EXPECT_FALSE(f->Connait(autre)) << autre;
}

}  // namespace
