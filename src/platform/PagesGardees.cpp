#include "platform/PagesGardees.h"

#include <sys/mman.h>

#include <cstring>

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

void PagesGardees::Effacer(RegionGardee region, std::size_t ecrits) {
    std::memset(region.address, 0, ecrits);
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
