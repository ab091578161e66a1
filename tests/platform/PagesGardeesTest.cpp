#include "platform/PagesGardees.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <algorithm>
#include <cstring>
#include <thread>

#include "platform/Memory.h"

using namespace kiv::platform;
using namespace std::chrono_literals;

namespace {

constexpr std::size_t kMo = std::size_t(1) << 20;

// A region as an extensible block maps it: `reserved` bytes, the first
// `capacity` writable, the first `ecrits` of them written over.
RegionGardee Region(std::size_t reserved, std::size_t capacity, std::size_t ecrits) {
    ecrits = std::min(ecrits, capacity);
    RegionGardee r;
    r.reserved = reserved;
    r.capacity = capacity;
    r.address = mmap(nullptr, reserved, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    EXPECT_NE(r.address, MAP_FAILED);
    EXPECT_EQ(mprotect(r.address, capacity, PROT_READ | PROT_WRITE), 0);
    std::memset(r.address, 0xAB, ecrits);
    return r;
}

bool Mappee(void* address) {
    return msync(address, std::size_t(sysconf(_SC_PAGESIZE)), MS_ASYNC) == 0 || errno != ENOMEM;
}

bool ToutZero(const void* address, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(address);
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != 0)
            return false;
    return true;
}

}  // namespace

TEST(PagesGardees, ARegionKeptIsTakenBackWhole) {
    PagesGardees gardees;
    const RegionGardee r = Region(64 * kMo, 16 * kMo, 12 * kMo);
    ASSERT_TRUE(gardees.Garder(r, 12 * kMo));
    EXPECT_TRUE(gardees.Garde());
    RegionGardee autre;
    EXPECT_FALSE(gardees.Prendre(32 * kMo, &autre));  // another reservation
    EXPECT_TRUE(gardees.Garde());

    RegionGardee prise;
    ASSERT_TRUE(gardees.Prendre(64 * kMo, &prise));
    EXPECT_FALSE(gardees.Garde());
    EXPECT_EQ(prise.address, r.address);
    EXPECT_EQ(prise.capacity, 16 * kMo);
    // All zero, what was written and what never was, and writable.
    EXPECT_TRUE(ToutZero(prise.address, prise.capacity));
    static_cast<char*>(prise.address)[prise.capacity - 1] = 1;
    EXPECT_FALSE(gardees.Prendre(64 * kMo, &prise));  // taken once only
    munmap(prise.address, prise.reserved);
}

// Only the pages the region held stay held: those never written are not
// taken by the clearing, and read zero all the same.
TEST(PagesGardees, ClearingTakesNoPageTheRegionDidNotHold) {
    PagesGardees gardees;
    const RegionGardee r = Region(64 * kMo, 16 * kMo, 8 * kMo);
    ASSERT_TRUE(gardees.Garder(r, 14 * kMo));  // said written further than it was
    RegionGardee prise;
    ASSERT_TRUE(gardees.Prendre(64 * kMo, &prise));
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    auto tenue = [&](std::size_t offset) {
        unsigned char v = 0;
        EXPECT_EQ(mincore(static_cast<char*>(prise.address) + offset, page, &v), 0);
        return (v & 1) != 0;
    };
    EXPECT_TRUE(tenue(kMo));
    EXPECT_FALSE(tenue(12 * kMo));
    EXPECT_TRUE(ToutZero(prise.address, 16 * kMo));
    munmap(prise.address, prise.reserved);
}

TEST(PagesGardees, OnlyLargeRegionsAreKept) {
    PagesGardees gardees;
    const struct {
        std::size_t capacity, ecrits;
    } cas[] = {
        {16 * kMo, PagesGardees::kMin - 4096},                  // too little written to be worth it
        {PagesGardees::kMax + kMo, PagesGardees::kMax + 4096},  // too much to hold idle
        {8 * kMo, 12 * kMo},                                    // written past what is writable
    };
    for (const auto& c : cas) {
        const RegionGardee r = Region(PagesGardees::kMax + 8 * kMo, c.capacity, std::min<std::size_t>(c.ecrits, kMo));
        EXPECT_FALSE(gardees.Garder(r, c.ecrits)) << c.ecrits;
        EXPECT_FALSE(gardees.Garde());
        munmap(r.address, r.reserved);
    }
    EXPECT_FALSE(gardees.Garder(RegionGardee{}, 12 * kMo));
}

TEST(PagesGardees, ARegionIsGivenBackUntakenOrReplaced) {
    {
        // Nobody takes it within the delay.
        PagesGardees gardees(20ms);
        const RegionGardee r = Region(32 * kMo, 10 * kMo, 10 * kMo);
        ASSERT_TRUE(gardees.Garder(r, 10 * kMo));
        for (int i = 0; i < 400 && gardees.Garde(); ++i)
            std::this_thread::sleep_for(5ms);
        EXPECT_FALSE(gardees.Garde());
        EXPECT_FALSE(Mappee(r.address));
        RegionGardee prise;
        EXPECT_FALSE(gardees.Prendre(32 * kMo, &prise));
    }
    {
        // A second region takes the place of the first; Vider gives it back.
        PagesGardees gardees;
        const RegionGardee premiere = Region(32 * kMo, 10 * kMo, 10 * kMo);
        const RegionGardee seconde = Region(32 * kMo, 10 * kMo, 10 * kMo);
        ASSERT_TRUE(gardees.Garder(premiere, 10 * kMo));
        ASSERT_TRUE(gardees.Garder(seconde, 10 * kMo));
        EXPECT_FALSE(Mappee(premiere.address));
        EXPECT_TRUE(Mappee(seconde.address));
        gardees.Vider();
        EXPECT_FALSE(gardees.Garde());
        EXPECT_FALSE(Mappee(seconde.address));
    }
    {
        // Destroyed, it gives back what it keeps.
        RegionGardee r = Region(32 * kMo, 10 * kMo, 10 * kMo);
        {
            PagesGardees gardees;
            ASSERT_TRUE(gardees.Garder(r, 10 * kMo));
        }
        EXPECT_FALSE(Mappee(r.address));
    }
}

// The memory blocks: a large block released serves the next block told it
// will grow large, cleared; other blocks never get it.
TEST(PagesGardees, ALargeBlockReleasedServesTheNextLargeOneCleared) {
    PagesGardees& gardees = PagesGardees::Instance();
    gardees.Vider();
    constexpr std::size_t kReserve = std::size_t(1) << 30;
    Handle h = NewHandleExtensible(0, kReserve);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(SetHandleSize(h, 20 * kMo), noErr);
    char* avant = static_cast<char*>(HandleAddress(h));
    std::memset(avant, 0x5A, 20 * kMo);
    ASSERT_EQ(DisposeHandle(h), noErr);
    EXPECT_TRUE(gardees.Garde());

    // Told nothing, or a small size, or another reservation: fresh pages.
    for (const auto& [reserve, attendu] : {std::pair{kReserve, std::size_t(0)},
                                           std::pair{kReserve, kAttenduGrand - 1},
                                           std::pair{kReserve / 2, 32 * kMo}}) {
        Handle autre = NewHandleExtensible(100, reserve, attendu);
        ASSERT_NE(autre, nullptr);
        EXPECT_NE(HandleAddress(autre), avant);
        EXPECT_TRUE(ToutZero(HandleAddress(autre), 100));
        DisposeHandle(autre);
        EXPECT_TRUE(gardees.Garde());
    }

    Handle g = NewHandleExtensible(100, kReserve, 32 * kMo);
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(gardees.Garde());
    EXPECT_EQ(HandleAddress(g), avant);
    EXPECT_EQ(GetHandleSize(g), 100u);
    // It grows over what the block before wrote: zero, as fresh pages.
    ASSERT_EQ(SetHandleSize(g, 24 * kMo), noErr);
    EXPECT_EQ(HandleAddress(g), avant);
    EXPECT_TRUE(ToutZero(avant, 24 * kMo));
    // Its reservation is the one it asked for.
    EXPECT_EQ(SetHandleSize(g, kReserve + 1), memFullErr);
    DisposeHandle(g);
    gardees.Vider();
}

TEST(PagesGardees, ABlockShrunkBackIsKeptByWhatItStillHolds) {
    PagesGardees& gardees = PagesGardees::Instance();
    gardees.Vider();
    Handle h = NewHandleExtensible(0, std::size_t(1) << 30);
    ASSERT_EQ(SetHandleSize(h, 20 * kMo), noErr);
    std::memset(HandleAddress(h), 1, 20 * kMo);
    ASSERT_EQ(SetHandleSize(h, 1 * kMo), noErr);  // its far pages go back to the system
    DisposeHandle(h);
    EXPECT_FALSE(gardees.Garde());
}
