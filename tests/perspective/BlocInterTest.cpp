#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "../elements/BaseOuvertures.h"
#include "MoteurPers.h"
#include "geometry/BipO.h"
#include "geometry/Droite.h"
#include "perspective/BlocInter.h"
#include "perspective/PrmCoupe.h"
#include "perspective/VolBloc.h"

namespace {

using namespace kiv::perspective;

// A wall 1000 long (x), 200 thick (y), 3000 high.
const std::vector<XPoint3> kBas = {{0, 0, 0}, {1000, 0, 0}, {1000, 200, 0}, {0, 200, 0}};
const std::vector<XPoint3> kHaut = {{0, 0, 3000}, {1000, 0, 3000}, {1000, 200, 3000}, {0, 200, 3000}};

class BlocInterTest : public elemtest::BaseOuvertures {
protected:
    void SetUp() override {
        BaseOuvertures::SetUp();
        PVX::InitEpsilon(2.0);
        XPlan::InitEcart(0.1);
        gBilanPers.RAZGenerale();
        id = Bloc8(kBas, kHaut);
    }
    void TearDown() override {
        gBilanPers.RAZGenerale();
        BaseOuvertures::TearDown();
    }
    const Bloc& Mur() { return *B(id); }
    std::vector<double> Inter(const XPoint3& p, const XPoint3& q, int32_t m = 16) {
        std::vector<double> t(16, -1);
        t.resize(static_cast<size_t>(InterBip(Mur(), p, q, t.data(), m)));
        return t;
    }
    uint32_t id = 0;
};

void ExpectPositions(const std::vector<double>& t, const std::vector<double>& attendus) {
    ASSERT_EQ(t.size(), attendus.size());
    for (size_t i = 0; i < t.size(); ++i)
        EXPECT_NEAR(t[i], attendus[i], 0.5) << i;
}

TEST_F(BlocInterTest, SegmentEntersAndLeavesTheMaterial) {
    // Across the wall, and ending inside it.
    ExpectPositions(Inter({500, -500, 1000}, {500, 700, 1000}), {500, 700});
    ExpectPositions(Inter({500, -500, 1000}, {500, 100, 1000}), {500, 600});
    // Beside the wall.
    ExpectPositions(Inter({1500, -500, 1000}, {1500, 700, 1000}), {});
    // No room for values.
    ExpectPositions(Inter({500, -500, 1000}, {500, 700, 1000}, 0), {});
    ExpectPositions(Inter({500, -500, 1000}, {500, 700, 1000}, 1), {500});
}

TEST_F(BlocInterTest, HoleIsNotMaterial) {
    alignas(16) unsigned char zone[kTailleZoneInter];
    VolBloc* v = RemplirVolBloc(Mur(), zone);
    // A window x 400..600, z 1000..2000 through the wall.
    const XPoint3 debuts[4] = {{400, 0, 1000}, {600, 0, 1000}, {600, 0, 2000}, {400, 0, 2000}};
    const XPoint3 fins[4] = {{400, 200, 1000}, {600, 200, 1000}, {600, 200, 2000}, {400, 200, 2000}};
    BipO bips[4];
    for (int i = 0; i < 4; ++i)
        bips[i].Init(debuts[i], fins[i]);
    v->Ajoute(bips, 4);
    double t[8];
    // Along the wall through the window: the hole splits the material.
    ASSERT_EQ(InterBipVolume(*v, {-500, 100, 1500}, {1500, 100, 1500}, t, 8, false), 4);
    ExpectPositions({t, t + 4}, {500, 900, 1100, 1500});
    // The holes left out: one piece.
    ASSERT_EQ(InterBipVolume(*v, {-500, 100, 1500}, {1500, 100, 1500}, t, 8, true), 2);
    ExpectPositions({t, t + 2}, {500, 1500});
    // Straight through the window: nothing.
    EXPECT_EQ(InterBipVolume(*v, {500, -500, 1500}, {500, 700, 1500}, t, 8, false), 0);
    // Pairs, as many as the capacity holds.
    XDroite d;
    d.Init(XPoint3(-500, 100, 1500), XPoint3(1500, 100, 1500));
    d.fInfiniD = d.fInfiniG = 0;
    d.fExtremG = 0;
    d.fExtremD = 2000;
    EXPECT_EQ(InterBip2Volume(*v, d, t, 8), 4);
    EXPECT_EQ(InterBip2Volume(*v, d, t, 3), 2);
    v->~VolBloc();
}

TEST_F(BlocInterTest, LineThroughTheBlock) {
    double t[4];
    // The line is searched both ways past the block, positions from p.
    ASSERT_EQ(InterDroite(Mur(), {500, 1000, 1000}, {500, 2000, 1000}, t, 4), 2);
    std::vector<double> v(t, t + 2);
    ExpectPositions(v, {-1000, -800});
    EXPECT_EQ(InterDroite(Mur(), {5000, 1000, 1000}, {5000, 2000, 1000}, t, 4), 0);
}

TEST_F(BlocInterTest, SectionHidesCrossings) {
    double t[4];
    PrmCoupe sans;
    sans.Init();
    ASSERT_EQ(InterDroiteCoupe(Mur(), {500, 100, -1000}, {500, 100, 5000}, t, 4, sans), 2);
    ExpectPositions({t, t + 2}, {1000, 4000});
    // A line beside the block, and one parallel to its top and bottom.
    EXPECT_EQ(InterDroiteCoupe(Mur(), {5000, 100, -1000}, {5000, 100, 5000}, t, 4, sans), 0);
    EXPECT_EQ(InterDroiteCoupe(Mur(), {500, -500, 1000}, {500, 700, 1000}, t, 4, sans), 2);
    // A section whose slab holds only the upper part: the bottom crossing
    // is not kept.
    PrmCoupe coupe;
    XPlan plan;
    plan.Init(XPoint3(0, 0, 1500), XVecteur3(0, 0, 1));
    coupe.Init(plan, 0, 0);
    ASSERT_EQ(coupe.IsAffichable(XPoint3(500, 100, 0)), kCA);
    const int32_t n = InterDroiteCoupe(Mur(), {500, 100, -1000}, {500, 100, 5000}, t, 4, coupe);
    ASSERT_EQ(n, 2);
    EXPECT_GT(t[0], 3900);
    EXPECT_NEAR(t[1], 4000, 0.5);
}

TEST_F(BlocInterTest, Measures) {
    EXPECT_NEAR(GetMesureVolume(Mur()), 1000.0 * 200 * 3000, 1e-3);
    EXPECT_NEAR(GetMesureSurface(Mur()), 1000.0 * 200, 1e-6);
    // A leaning block: base area times height.
    const std::vector<XPoint3> haut = {{300, 0, 3000}, {1300, 0, 3000}, {1300, 200, 3000}, {300, 200, 3000}};
    const uint32_t penche = Bloc8(kBas, haut);
    EXPECT_NEAR(GetMesureVolume(*B(penche)), 1000.0 * 200 * 3000, 1e-3);
}

}  // namespace
