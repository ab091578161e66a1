// The tool library's launch makes the wall commands known to the real tool
// factory, which the document's block command handler asks.
#include <gtest/gtest.h>

#include <memory>

#include "application/InterfaceFonction.h"
#include "application/LaunchFixture.h"
#include "tools/FabriqueFonctionsKiv.h"
#include "tools/FoncCrBloc.h"
#include "tools/FoncPipette.h"
#include "tools/OutilsAtLaunch.h"

namespace {

class LaunchMurs : public kiv::tests::Launch {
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

TEST_F(LaunchMurs, TheToolFactoryMakesTheWallTools) {
    FabriqueFonctions* f = GetFabriqueFonctions();
    ASSERT_EQ(f, &GetFabriqueFonctionsKiv());
    for (int16_t c : {int16_t(1000), int16_t(1001)}) {
        EXPECT_TRUE(f->Connait(c));
        std::unique_ptr<InterfaceFonction> outil(f->Creer(c));
        ASSERT_NE(dynamic_cast<FoncCrBloc*>(outil.get()), nullptr) << c;
        EXPECT_EQ(outil->fCommande, c);
        EXPECT_TRUE(outil->EstRepetitive());
        EXPECT_STRNE(f->GetTexte(c, 1), "?");
    }
    // 1002 takes a wall's settings and hands back to the wall tool.
    ASSERT_TRUE(f->Connait(1002));
    std::unique_ptr<InterfaceFonction> reprise(f->Creer(1002));
    ASSERT_NE(dynamic_cast<FoncReprendBloc*>(reprise.get()), nullptr);
    EXPECT_FALSE(reprise->EstRepetitive());
}

}  // namespace
