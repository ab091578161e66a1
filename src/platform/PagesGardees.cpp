#include "platform/PagesGardees.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace kiv::platform {

PagesGardees::~PagesGardees() {
    Vider();
}

PagesGardees& PagesGardees::Instance() {
    static PagesGardees* gardees = new PagesGardees;
    return *gardees;
}

bool PagesGardees::Garder(const RegionGardee& region, std::size_t ecrits) {
    if (region.address == nullptr || ecrits < kMin || ecrits > kMax || ecrits > region.capacity)
        return false;
    Vider();
    std::lock_guard<std::mutex> verrou(fMutex);
    fRegion = region;
    fGarde = true;
    fEfface = false;
    try {
        fThread = std::thread([this, region, ecrits] { Effacer(region, ecrits); });
    } catch (...) {
        // Without a thread to clear it, the region goes back at once.
        fGarde = false;
        return false;
    }
    return true;
}

namespace {

// Clears the `n` bytes from `debut` (a page boundary): the pages the process
// holds are written over with zeros, and stay; the others (never written,
// or written and since swapped out) are dropped, to read as zero when next
// touched. Only the pages already held then stay held.
void EffacerPages(char* debut, std::size_t n) {
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    const std::size_t pages = (n + page - 1) / page;
    std::vector<unsigned char> tenues;
    try {
        tenues.resize(pages);
    } catch (...) {
        tenues.clear();
    }
    if (tenues.empty() || mincore(debut, n, tenues.data()) != 0) {
        std::memset(debut, 0, n);
        return;
    }
    for (std::size_t i = 0; i < pages;) {
        const bool tenue = (tenues[i] & 1) != 0;
        std::size_t j = i + 1;
        while (j < pages && ((tenues[j] & 1) != 0) == tenue)
            ++j;
        char* a = debut + i * page;
        const std::size_t longueur = std::min(j * page, n) - i * page;
        if (!tenue && madvise(a, longueur, MADV_DONTNEED) == 0) {
            // dropped: zero when next touched
        } else {
            std::memset(a, 0, longueur);
        }
        i = j;
    }
}

}  // namespace

void PagesGardees::Effacer(RegionGardee region, std::size_t ecrits) {
    EffacerPages(static_cast<char*>(region.address), ecrits);
    std::unique_lock<std::mutex> verrou(fMutex);
    fEfface = true;
    fSignal.notify_all();
    // Until taken, given back by Vider, or the delay is over.
    if (!fSignal.wait_for(verrou, fDelai, [&] { return !fGarde; })) {
        fGarde = false;
        munmap(region.address, region.reserved);
    }
}

bool PagesGardees::Retirer(RegionGardee* region, bool attendreThread) {
    bool pris = false;
    {
        std::unique_lock<std::mutex> verrou(fMutex);
        if (fGarde) {
            fSignal.wait(verrou, [&] { return fEfface; });
            *region = fRegion;
            fGarde = false;
            pris = true;
        }
    }
    fSignal.notify_all();
    if (attendreThread && fThread.joinable())
        fThread.join();
    return pris;
}

bool PagesGardees::Prendre(std::size_t reserved, RegionGardee* region) {
    {
        std::lock_guard<std::mutex> verrou(fMutex);
        if (!fGarde || fRegion.reserved != reserved)
            return false;
    }
    // Only this thread keeps or takes: what was checked still holds. The
    // thread, woken, ends on its own; it is joined when the next region is
    // kept.
    return Retirer(region, false);
}

void PagesGardees::Vider() {
    RegionGardee region;
    if (Retirer(&region, true))
        munmap(region.address, region.reserved);
}

bool PagesGardees::Garde() {
    std::lock_guard<std::mutex> verrou(fMutex);
    return fGarde;
}

}  // namespace kiv::platform
