// The perspective engine's set-up at launch: its scratch zone, tolerances,
// grey-out pen and anomaly report, and what walls built from their histories
// need of it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "LaunchFixture.h"
#include "database/PntC.h"
#include "elements/Bloc.h"
#include "foundation/TMemo.h"
#include "geometry/PVX.h"
#include "geometry/Plan.h"
#include "geometry/PlanLX.h"
#include "perspective/Attribut.h"
#include "perspective/BilanPers.h"
#include "perspective/CoupFac.h"
#include "perspective/CoupSeg.h"
#include "perspective/EqPers.h"
#include "perspective/InitPers.h"
#include "perspective/PersObj.h"
#include "perspective/VolPers.h"
#include "platform/Folders.h"
#include "values/ParamServices.h"

namespace {

// A wall of history 1000 (width 20000, height 250000, centred) from a to b;
// the code of its replay.
int16_t Mur(BaseDD& base, const XPoint3& a, const XPoint3& b) {
    // The 3 and 7 match the history made below: point slots 1 to 3 and parameters 1 to 7, both
    // numbered from 1.
    Bloc* e = base.Nouveau<Bloc>(3, 7);
    // -99 and -98 mark a failure before the replay, so a failed comparison with 0 tells which step
    // stopped.
    if (e == nullptr)
        return -99;
    e->IElemBase(&base, nullptr);
    Historique* h = nullptr;
    if (e->GetNewHistorique(&h, 1000, 3, 7) != 0)
        return -98;
    PntC p;
    p.Init(&a);
    h->SetPntC(p, 1);
    p.Init(&b);
    h->SetPntC(p, 2);
    // The third slot takes a direction, straight up, where the first two take positions.
    const XVecteur3 haut(0, 0, 1000);
    p.Init(&haut);
    h->SetPntC(p, 3);
    const double params[] = {20000, 0, 250000, 2, 0, 0, 0};
    for (uint32_t i = 0; i < 7; ++i)
        h->SetParam(params[i], i + 1);
    // The code is kept because the wall joins the database whether or not its replay succeeded.
    const int16_t code = e->ExecuteHistos();
    base.AjouterElement(e, 0, 0);
    base.Unlock();
    return code;
}

TEST_F(LaunchElements, WallsReplayFromTheirHistoriesInEveryDirection) {
    const XPoint3 depart(123456, -654321, 5000);
    // Steps of 7 degrees from 0 to 357 give 52 walls in one database; only the first is parallel
    // to an axis, since 90, 180 and 270 are not multiples of 7.
    for (int degres = 0; degres < 360; degres += 7) {
        SCOPED_TRACE(degres);
        const double a = degres * std::numbers::pi / 180;
        // The length stays 437000 and z does not change, so only the direction varies from wall to
        // wall.
        const XPoint3 fin(depart.x + 437000 * std::cos(a), depart.y + 437000 * std::sin(a),
                          depart.z);
        EXPECT_EQ(Mur(*base, depart, fin), 0);
    }
}

TEST_F(Launch, TheEngineSetUpSetsItsTolerancesGreyOutPenAndScratchZone) {
    EXPECT_EQ(XPlan::fEcart, 0.1);
    EXPECT_EQ(LPlan::fEcart, 30);
    EXPECT_EQ(PVL::GetEpsilon(), 50);
    EXPECT_EQ(PVX::GetEpsilon(), 2.0);
    EXPECT_EQ(ModifAttribut::fGrisailleTexture, 1);
    EXPECT_EQ(ModifAttribut::fGrisailleEpais, 5);
    EXPECT_EQ(ModifAttribut::fGrisailleBrosse, 0u);
    EXPECT_EQ(ModifAttribut::fGrisailleCouleur, kiv::values::CouleurPalette(4));

    ASSERT_NE(gZoneBufPers, nullptr);
    int32_t taille = 0;
    ASSERT_EQ(gZoneBufPers->GetSize(&taille), 0);
    // The expected size is worked out again from the memory reported now, so this holds only while
    // that leads to the same total as at launch.
    EXPECT_EQ(static_cast<uint32_t>(taille), DecoupageZonePers::Calcule(FreeMemPers()).total);
    EXPECT_NE(CoupSeg::fSurplu, nullptr);
    EXPECT_NE(CoupFac::fSurplu, nullptr);
    EXPECT_NE(EqPers::fAuxil, nullptr);
    EXPECT_NE(PersObj::fAuxil, nullptr);
    EXPECT_NE(VolPers::fAuxil, nullptr);
}

uint64_t QuatreMillions() {
    return 4000000;
}

TEST_F(Launch, TheZoneFollowsTheMemoryARunMayUseAndIsReleasedAtExitWithTheReport) {
    // The fixture has already launched the program, so it must exit before a launch with another
    // memory source can size a new zone.
    ASSERT_EQ(TKivDoc_AtExit(), 0);
    EXPECT_EQ(gZoneBufPers, nullptr);
    EXPECT_EQ(EqPers::fAuxil, nullptr);
    EXPECT_EQ(CoupSeg::fSurplu, nullptr);
    const auto rapport = kiv::platform::DiagnosticFile("BilanPers.txt");
    // Any report already there is deleted, so the one found after the second exit was written by
    // that exit.
    std::filesystem::remove(rapport);

    // Set before the launch, which sizes the zone, and taken away right after; the zone keeps its
    // size.
    SetSourceFreeMem(&QuatreMillions);
    ASSERT_EQ(TKivDoc_AtLaunch(), 0);
    SetSourceFreeMem(nullptr);
    int32_t taille = 0;
    ASSERT_NE(gZoneBufPers, nullptr);
    ASSERT_EQ(gZoneBufPers->GetSize(&taille), 0);
    // One fifth of the 4000000 bytes the source reports.
    EXPECT_EQ(taille, 800000);

    ASSERT_EQ(TKivDoc_AtExit(), 0);
    EXPECT_TRUE(std::filesystem::exists(rapport));
    // Leaves the program launched, as the test found it.
    ASSERT_EQ(TKivDoc_AtLaunch(), 0);
}

}  // namespace
