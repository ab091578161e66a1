#include "platform/PagesGardees.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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
    // Refused at once: the caller unmaps them.
    const struct {
        std::size_t capacity, ecrits;
    } refusees[] = {
        {16 * kMo, PagesGardees::kMin - 4096},  // too little written to be worth it
        {8 * kMo, 12 * kMo},                    // written past what is writable
    };
    for (const auto& c : refusees) {
        const RegionGardee r = Region(64 * kMo, c.capacity, c.ecrits);
        EXPECT_FALSE(gardees.Garder(r, c.ecrits)) << c.ecrits;
        EXPECT_FALSE(gardees.Garde());
        munmap(r.address, r.reserved);
    }
    EXPECT_FALSE(gardees.Garder(RegionGardee{}, 12 * kMo));
    // Holding more than can be kept idle: taken, then given back.
    const RegionGardee grande = Region(PagesGardees::kMax + 16 * kMo, PagesGardees::kMax + 8 * kMo,
                                       PagesGardees::kMax + 4 * kMo);
    ASSERT_TRUE(gardees.Garder(grande, PagesGardees::kMax + 4 * kMo));
    gardees.Attendre();
    EXPECT_FALSE(gardees.Garde());
    EXPECT_FALSE(Mappee(grande.address));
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
        gardees.Attendre();
        EXPECT_FALSE(Mappee(r.address));
        RegionGardee prise;
        EXPECT_FALSE(gardees.Prendre(32 * kMo, &prise));
    }
    {
        // The largest is kept, the others go back; Vider gives back all.
        PagesGardees gardees;
        const RegionGardee moyenne = Region(32 * kMo, 10 * kMo, 10 * kMo);
        const RegionGardee grande = Region(32 * kMo, 12 * kMo, 10 * kMo);
        const RegionGardee petite = Region(32 * kMo, 9 * kMo, 9 * kMo);
        ASSERT_TRUE(gardees.Garder(moyenne, 10 * kMo));
        ASSERT_TRUE(gardees.Garder(grande, 10 * kMo));
        ASSERT_TRUE(gardees.Garder(petite, 9 * kMo));
        gardees.Attendre();
        EXPECT_TRUE(gardees.Garde());
        EXPECT_FALSE(Mappee(moyenne.address));
        EXPECT_FALSE(Mappee(petite.address));
        EXPECT_TRUE(Mappee(grande.address));
        gardees.Vider();
        EXPECT_FALSE(gardees.Garde());
        EXPECT_FALSE(Mappee(grande.address));
    }
    {
        // Given back at once, however soon after it was kept (a lost wake-up
        // would hang here).
        PagesGardees gardees;
        for (int i = 0; i < 200; ++i) {
            const RegionGardee r = Region(32 * kMo, 10 * kMo, 9 * kMo);
            ASSERT_TRUE(gardees.Garder(r, 9 * kMo));
            if (i % 2 == 0)
                gardees.Vider();
            else
                gardees.Abandonner();
            ASSERT_FALSE(gardees.Garde());
            ASSERT_FALSE(Mappee(r.address)) << i;
        }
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

// Pages only ever read (the system's zero page) stay so: clearing them
// takes no memory.
TEST(PagesGardees, ClearingTakesNoPageOnlyRead) {
    PagesGardees gardees;
    const RegionGardee r = Region(128 * kMo, 96 * kMo, 4096);
    const auto* p = static_cast<const volatile unsigned char*>(r.address);
    unsigned somme = 0;
    for (std::size_t i = 0; i < 96 * kMo; i += 4096)
        somme += p[i];
    EXPECT_EQ(somme, 0xABu);
    const long page = sysconf(_SC_PAGESIZE);
    auto residentMo = [&] {
        long taille = 0, resident = 0;
        FILE* f = std::fopen("/proc/self/statm", "r");
        EXPECT_NE(f, nullptr);
        EXPECT_EQ(std::fscanf(f, "%ld %ld", &taille, &resident), 2);
        std::fclose(f);
        return resident * page / long(kMo);
    };
    const long avant = residentMo();
    ASSERT_TRUE(gardees.Garder(r, 96 * kMo));
    gardees.Attendre();
    EXPECT_LT(residentMo(), avant + 16);
    RegionGardee prise;
    ASSERT_TRUE(gardees.Prendre(128 * kMo, &prise));
    EXPECT_TRUE(ToutZero(prise.address, 96 * kMo));
    munmap(prise.address, prise.reserved);
}

// The memory blocks: a large block made to take released pages serves the
// next such block, cleared and cut to what it expects; other blocks never
// get it.
TEST(PagesGardees, ALargeBlockReleasedServesTheNextLargeOneCleared) {
    PagesGardees& gardees = PagesGardees::Instance();
    gardees.Vider();
    constexpr std::size_t kReserve = std::size_t(1) << 30;
    auto liberer = [&](std::size_t taille) {
        Handle h = NewHandleExtensible(0, kReserve, taille);
        EXPECT_NE(h, nullptr);
        EXPECT_EQ(SetHandleSize(h, taille), noErr);
        char* adresse = static_cast<char*>(HandleAddress(h));
        std::memset(adresse, 0x5A, taille);
        EXPECT_EQ(DisposeHandle(h), noErr);
        EXPECT_TRUE(gardees.Garde());
        return adresse;
    };
    char* avant = liberer(40 * kMo);

    // Told nothing, or a small size: fresh pages, and the region stays.
    for (const std::size_t attendu : {std::size_t(0), kAttenduGrand - 1}) {
        Handle autre = NewHandleExtensible(100, kReserve, attendu);
        ASSERT_NE(autre, nullptr);
        EXPECT_NE(HandleAddress(autre), avant);
        EXPECT_TRUE(ToutZero(HandleAddress(autre), 100));
        DisposeHandle(autre);
        EXPECT_TRUE(gardees.Garde());
    }
    Handle g = NewHandleExtensible(100, kReserve, 16 * kMo);
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(gardees.Garde());
    EXPECT_EQ(HandleAddress(g), avant);
    EXPECT_EQ(GetHandleSize(g), 100u);
    // What it does not expect to use went back to the system.
    unsigned char loin = 1;
    EXPECT_EQ(mincore(avant + 32 * kMo, 4096, &loin), 0);
    EXPECT_EQ(loin & 1, 0);
    // It grows over what the block before wrote: zero, as fresh pages.
    ASSERT_EQ(SetHandleSize(g, 48 * kMo), noErr);
    EXPECT_EQ(HandleAddress(g), avant);
    EXPECT_TRUE(ToutZero(avant, 48 * kMo));
    // Its reservation is the one it asked for.
    EXPECT_EQ(SetHandleSize(g, kReserve + 1), memFullErr);
    DisposeHandle(g);
    gardees.Vider();
}

// A large block made without taking the region sends it back: the two are
// not held side by side.
TEST(PagesGardees, ALargeBlockMadeOtherwiseSendsTheRegionBack) {
    PagesGardees& gardees = PagesGardees::Instance();
    for (const bool autreReserve : {false, true}) {
        gardees.Vider();
        Handle h = NewHandleExtensible(0, std::size_t(1) << 30, 20 * kMo);
        ASSERT_EQ(SetHandleSize(h, 20 * kMo), noErr);
        std::memset(HandleAddress(h), 1, 20 * kMo);
        DisposeHandle(h);
        ASSERT_TRUE(gardees.Garde());
        Handle autre = nullptr;
        if (autreReserve) {
            // Made to take one, but of another reservation.
            autre = NewHandleExtensible(0, std::size_t(1) << 29, 20 * kMo);
        } else {
            // Grown past 8 MB without having said so.
            autre = NewHandleExtensible(0, std::size_t(1) << 30);
            EXPECT_EQ(SetHandleSize(autre, 4 * kMo), noErr);
            EXPECT_TRUE(gardees.Garde());
            EXPECT_EQ(SetHandleSize(autre, 12 * kMo), noErr);
        }
        ASSERT_NE(autre, nullptr);
        EXPECT_FALSE(gardees.Garde()) << autreReserve;
        if (!autreReserve)
            std::memset(HandleAddress(autre), 1, 12 * kMo);
        DisposeHandle(autre);
        EXPECT_FALSE(gardees.Garde()) << "kept only if made to take";
    }
    gardees.Vider();
}

TEST(PagesGardees, ABlockShrunkBackIsKeptByWhatItStillHolds) {
    PagesGardees& gardees = PagesGardees::Instance();
    gardees.Vider();
    Handle h = NewHandleExtensible(0, std::size_t(1) << 30, 20 * kMo);
    ASSERT_EQ(SetHandleSize(h, 20 * kMo), noErr);
    std::memset(HandleAddress(h), 1, 20 * kMo);
    ASSERT_EQ(SetHandleSize(h, 1 * kMo), noErr);  // its far pages go back to the system
    DisposeHandle(h);
    EXPECT_FALSE(gardees.Garde());
    // Shrunk within its pages, what lay past its size is cleared all the
    // same when it is taken again.
    h = NewHandleExtensible(0, std::size_t(1) << 30, 20 * kMo);
    ASSERT_EQ(SetHandleSize(h, 20 * kMo), noErr);
    char* adresse = static_cast<char*>(HandleAddress(h));
    std::memset(adresse, 1, 20 * kMo);
    ASSERT_EQ(SetHandleSize(h, 20 * kMo - 100), noErr);
    DisposeHandle(h);
    ASSERT_TRUE(gardees.Garde());
    Handle g = NewHandleExtensible(0, std::size_t(1) << 30, 20 * kMo);
    ASSERT_EQ(HandleAddress(g), adresse);
    ASSERT_EQ(SetHandleSize(g, 20 * kMo), noErr);
    EXPECT_TRUE(ToutZero(adresse, 20 * kMo));
    DisposeHandle(g);
    gardees.Vider();
}
