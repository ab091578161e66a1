// The tool library's launch: the real tool factory and segment command
// handler are installed over the document launch and removed at exit.
#include <gtest/gtest.h>

#include <memory>

#include "application/InterfaceFonction.h"
#include "application/LaunchFixture.h"
#include "tools/FabriqueFonctionsKiv.h"
#include "tools/FoncCrSeg.h"
#include "tools/OutilsAtLaunch.h"

namespace {

class LaunchOutils : public Launch {
protected:
    void SetUp() override {
        Launch::SetUp();
        ASSERT_EQ(TOutils_AtLaunch(), 0);
    }
    void TearDown() override {
        TOutils_AtExit();
        EXPECT_EQ(GetFabriqueFonctions(), nullptr);
        EXPECT_EQ(GetGestionnaireCommandes(Gestionnaire::kSegment).traiter, nullptr);
        Launch::TearDown();
    }
};

TEST_F(LaunchOutils, ToolFactory) {
    FabriqueFonctions* f = GetFabriqueFonctions();
    ASSERT_EQ(f, &GetFabriqueFonctionsKiv());
    std::unique_ptr<InterfaceFonction> segment(f->Creer(1200));
    ASSERT_NE(dynamic_cast<FoncCrSeg*>(segment.get()), nullptr);
    EXPECT_EQ(segment->fCommande, 1200);
    std::unique_ptr<InterfaceFonction> repos(f->Creer(9998));
    ASSERT_NE(repos, nullptr);
    EXPECT_EQ(repos->fCommande, 9998);
    EXPECT_TRUE(f->Connait(9998));
    EXPECT_FALSE(f->Connait(1209));
}

TEST_F(LaunchOutils, SegmentCommands) {
    const GestionnaireCommandes& g = GetGestionnaireCommandes(Gestionnaire::kSegment);
    ASSERT_NE(g.traiter, nullptr);
    ASSERT_NE(g.connait, nullptr);
    EXPECT_TRUE(g.connait(1200));
    EXPECT_TRUE(g.connait(1215));
    EXPECT_FALSE(g.connait(1209));
    EXPECT_FALSE(g.connait(1300));
}

}  // namespace
