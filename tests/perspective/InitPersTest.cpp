// The engine's scratch zone: its slices from the memory a run may use, its
// set-up with the tolerances, and its release.
#include <gtest/gtest.h>

#include "foundation/TMemo.h"
#include "geometry/PVX.h"
#include "geometry/Plan.h"
#include "perspective/BilanPers.h"
#include "perspective/CoupFac.h"
#include "perspective/CoupSeg.h"
#include "perspective/CoupSegM.h"
#include "perspective/EqListe.h"
#include "perspective/InitPers.h"
#include "perspective/PersGroupe.h"
#include "perspective/VolGroupe.h"
#include "platform/Memory.h"

namespace {

TEST(DecoupageZonePers, SlicesFollowTheMemoryARunMayUseAndStayWithin32Bits) {
    struct Cas {
        uint64_t libre;
        uint32_t total, seg, fac, masque, objet, volume;
    };
    const Cas cas[] = {
        {0, 100000, 15000, 52500, 15000, 7500, 10000},
        {500000, 100000, 15000, 52500, 15000, 7500, 10000},
        {4000000, 800000, 155000, 542500, 15000, 77500, 10000},
        // 10 GiB: a fifth would pass 2^31 in every slice; the zone stays at 64 MiB.
        {10ull << 30, 64u << 20, 13416772, 46958700, 15000, 6708384, 10000},
        // A fifth of 2^32 * 5 + 5 would wrap to 1 in 32 bits.
        {(1ull << 32) * 5 + 5, 64u << 20, 13416772, 46958700, 15000, 6708384, 10000},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.libre);
        const DecoupageZonePers d = DecoupageZonePers::Calcule(c.libre);
        EXPECT_EQ(d.total, c.total);
        EXPECT_EQ(d.seg, c.seg);
        EXPECT_EQ(d.fac, c.fac);
        EXPECT_EQ(d.fac % 4, 0u);
        EXPECT_EQ(d.masque, c.masque);
        EXPECT_EQ(d.objet, c.objet);
        EXPECT_EQ(d.volume, c.volume);
        EXPECT_LE(uint64_t(d.seg) + d.fac + d.masque + d.objet + d.volume, d.total);
    }
}

uint64_t QuatreMillions() {
    return 4000000;
}

class InitPersTest : public ::testing::Test {
protected:
    void SetUp() override {
        gBilanPers.RAZGenerale();
        SetSourceFreeMem(&QuatreMillions);
    }
    void TearDown() override {
        SetSourceFreeMem(nullptr);
        kiv::platform::ClearMemoryBudget();
        if (gZoneBufPers != nullptr)
            DeleteBufPers();
        gBilanPers.RAZGenerale();
    }
};

TEST_F(InitPersTest, TheZoneIsCutInOrderAndForgottenAtRelease) {
    XPlan::InitEcart(0);
    ASSERT_EQ(InitPers(), 0);
    EXPECT_EQ(XPlan::fEcart, 0.1);
    EXPECT_EQ(PVX::GetEpsilon(), 2.0);
    char* zone = nullptr;
    ASSERT_EQ(gZoneBufPers->Lock(&zone), 0);
    gZoneBufPers->Unlock();
    const auto decalage = [&](const void* p) { return static_cast<const char*>(p) - zone; };
    EXPECT_EQ(decalage(CoupSeg::fSurplu), 0);
    EXPECT_EQ(decalage(CoupFac::fSurplu), 155000);
    // Records start on multiples of 8: the slices at 697500 and 712500 move
    // up by 4 bytes (the zone itself is aligned).
    ASSERT_EQ(reinterpret_cast<uintptr_t>(zone) % 8, 0u);
    EXPECT_EQ(decalage(EqPers::fAuxil), 697504);
    EXPECT_EQ(decalage(PersObj::fAuxil), 712504);
    EXPECT_EQ(decalage(VolPers::fAuxil), 790000);

    // A run empties the overflow pools only.
    ASSERT_GE(CoupSeg::fSurplu->Cherche(), 0);
    EXPECT_GT(CoupSeg::fSurplu->GetNbTab(), 0);
    RAZBufPers();
    EXPECT_EQ(CoupSeg::fSurplu->GetNbTab(), 0);

    DeleteBufPers();
    EXPECT_EQ(gZoneBufPers, nullptr);
    EXPECT_EQ(CoupSeg::fSurplu, nullptr);
    EXPECT_EQ(CoupFac::fSurplu, nullptr);
    EXPECT_EQ(EqPers::fAuxil, nullptr);
    EXPECT_EQ(PersObj::fAuxil, nullptr);
    EXPECT_EQ(VolPers::fAuxil, nullptr);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);

    DeleteBufPers();  // no zone any more
    ASSERT_EQ(gBilanPers.GetNbEntree(), 1);
    EXPECT_EQ(gBilanPers.GetEntree(0)->reference, 91);
}

TEST_F(InitPersTest, AZoneThatCannotBeHadFailsTheSetUpWithNothingElseSet) {
    XPlan::InitEcart(0);
    kiv::platform::SetMemoryBudget(kiv::platform::MemoryInUse() + 50000);
    EXPECT_NE(InitPers(), 0);
    EXPECT_EQ(gZoneBufPers, nullptr);
    EXPECT_EQ(XPlan::fEcart, 0);
    ASSERT_EQ(gBilanPers.GetNbEntree(), 1);
    EXPECT_EQ(gBilanPers.GetEntree(0)->reference, 89);
}

// A second set-up gives up the zone it replaces with the pools that lay in
// it, also when the new zone cannot be had: nothing is left pointing into
// the freed zone for the next run to empty.
TEST_F(InitPersTest, ASecondSetUpThatFailsLeavesNothingInTheOldZone) {
    ASSERT_EQ(InitPers(), 0);
    kiv::platform::SetMemoryBudget(kiv::platform::MemoryInUse() - 800000 + 50000);
    EXPECT_NE(InitPers(), 0);
    kiv::platform::ClearMemoryBudget();
    EXPECT_EQ(gZoneBufPers, nullptr);
    EXPECT_EQ(CoupSeg::fSurplu, nullptr);
    EXPECT_EQ(CoupFac::fSurplu, nullptr);
    EXPECT_EQ(EqPers::fAuxil, nullptr);
    EXPECT_EQ(PersObj::fAuxil, nullptr);
    EXPECT_EQ(VolPers::fAuxil, nullptr);
    RAZBufPers();
}

}  // namespace
