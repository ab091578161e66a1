#include "platform/PagesGardees.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace kiv::platform {

namespace {

bool PageNulle(const unsigned char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != 0)
            return false;
    return true;
}

// Clears the `n` bytes from `debut` (a page boundary), unless `interrompre`
// stops it: the pages the process holds are written over with zeros where
// they are not already (a page only ever read may be the system's shared
// zero page: writing it would take a page); the others (never written, or
// written and since swapped out) are dropped, to read as zero when next
// touched. False when it holds more than PagesGardees::kMax, or was
// stopped: the region is then not worth keeping.
bool EffacerPages(char* debut, std::size_t n, const std::atomic<bool>& interrompre) {
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    const std::size_t pages = (n + page - 1) / page;
    std::vector<unsigned char> tenues;
    try {
        tenues.resize(pages);
    } catch (...) {
        return false;
    }
    if (mincore(debut, n, tenues.data()) != 0)
        return false;
    std::size_t tenuesOctets = 0;
    for (unsigned char t : tenues)
        tenuesOctets += (t & 1) != 0 ? page : 0;
    if (tenuesOctets > PagesGardees::kMax)
        return false;
    for (std::size_t i = 0; i < pages;) {
        if (interrompre.load(std::memory_order_relaxed))
            return false;
        const bool tenue = (tenues[i] & 1) != 0;
        // Runs of at most 2 MB, so that a stop is seen soon.
        std::size_t j = i + 1;
        while (j < pages && ((tenues[j] & 1) != 0) == tenue && (j - i) * page < (std::size_t(2) << 20))
            ++j;
        char* a = debut + i * page;
        const std::size_t longueur = std::min(j * page, n) - i * page;
        if (!tenue) {
            if (madvise(a, longueur, MADV_DONTNEED) != 0)
                std::memset(a, 0, longueur);
        } else {
            for (std::size_t k = 0; k < longueur; k += page) {
                const std::size_t m = std::min(page, longueur - k);
                auto* p = reinterpret_cast<unsigned char*>(a + k);
                if (!PageNulle(p, m))
                    std::memset(p, 0, m);
            }
        }
        i = j;
    }
    return true;
}

}  // namespace

PagesGardees::~PagesGardees() {
    {
        std::lock_guard<std::mutex> verrou(fMutex);
        AbandonnerTenu();
        fArret = true;
    }
    fSignal.notify_all();
    if (fThread.joinable())
        fThread.join();
    // Without a thread, nothing was ever taken.
}

PagesGardees& PagesGardees::Instance() {
    static PagesGardees* gardees = new PagesGardees;
    return *gardees;
}

bool PagesGardees::Demarrer() {
    if (fThread.joinable())
        return true;
    try {
        fThread = std::thread([this] { Travailler(); });
    } catch (...) {
        return false;
    }
    return true;
}

bool PagesGardees::Garder(const RegionGardee& region, std::size_t ecrits) {
    if (region.address == nullptr || ecrits < kMin || ecrits > region.capacity)
        return false;
    {
        std::lock_guard<std::mutex> verrou(fMutex);
        if (fArret || !Demarrer())
            return false;
        if (fGarde && fRegion.capacity >= region.capacity) {
            // The one kept serves at least as much: this one goes back.
            fTaches.push_back({region, 0, false});
        } else {
            AbandonnerTenu();
            fRegion = region;
            fGarde = true;
            fEfface = false;
            fTaches.push_back({region, ecrits, true});
        }
    }
    fSignal.notify_all();
    return true;
}

void PagesGardees::AbandonnerTenu() {
    if (!fGarde)
        return;
    fGarde = false;
    // Being cleared now, the clearing stops; its task, if still waiting,
    // finds the region no longer kept.
    fInterrompre.store(true, std::memory_order_relaxed);
    fTaches.push_back({fRegion, 0, false});
}

bool PagesGardees::RetirerTenu(RegionGardee* region) {
    std::unique_lock<std::mutex> verrou(fMutex);
    if (!fGarde)
        return false;
    *region = fRegion;
    fGarde = false;
    // Its clearing, if under way, stops; its task, if still waiting, finds
    // it no longer kept.
    fInterrompre.store(true, std::memory_order_relaxed);
    fSignal.wait(verrou, [&] { return fEnCours != region->address; });
    return true;
}

void PagesGardees::Abandonner() {
    // Given back from the calling thread, as without keeping: pages it
    // frees serve it again soonest.
    RegionGardee region;
    if (RetirerTenu(&region))
        munmap(region.address, region.reserved);
    fSignal.notify_all();
}

void PagesGardees::Vider() {
    Abandonner();
    Attendre();
}

bool PagesGardees::Prendre(std::size_t reserved, RegionGardee* region) {
    std::unique_lock<std::mutex> verrou(fMutex);
    if (!fGarde || fRegion.reserved != reserved)
        return false;
    const void* voulue = fRegion.address;
    // Cleared, or no longer kept (given back meanwhile).
    fSignal.wait(verrou, [&] { return !fGarde || fRegion.address != voulue || fEfface; });
    if (!fGarde || fRegion.address != voulue)
        return false;
    *region = fRegion;
    fGarde = false;
    fEfface = false;
    verrou.unlock();
    fSignal.notify_all();
    return true;
}

void PagesGardees::Attendre() {
    std::unique_lock<std::mutex> verrou(fMutex);
    fSignal.wait(verrou, [&] { return fTaches.empty() && fEnCours == nullptr; });
}

bool PagesGardees::Garde() {
    std::lock_guard<std::mutex> verrou(fMutex);
    return fGarde;
}

void PagesGardees::Travailler() {
    std::unique_lock<std::mutex> verrou(fMutex);
    for (;;) {
        if (!fTaches.empty()) {
            const Tache t = fTaches.front();
            fTaches.pop_front();
            const bool tenue = fGarde && fRegion.address == t.region.address;
            if (t.effacer && !tenue) {
                // Given back or taken out since: someone else unmaps it.
                fSignal.notify_all();
                continue;
            }
            fEnCours = t.region.address;
            if (t.effacer)
                fInterrompre.store(false, std::memory_order_relaxed);
            verrou.unlock();
            bool fait = true;
            if (t.effacer)
                fait = EffacerPages(static_cast<char*>(t.region.address), t.ecrits, fInterrompre);
            else
                munmap(t.region.address, t.region.reserved);
            verrou.lock();
            fEnCours = nullptr;
            if (t.effacer && fGarde && fRegion.address == t.region.address) {
                if (fait) {
                    fEfface = true;
                    fEcheance = std::chrono::steady_clock::now() + fDelai;
                } else {
                    AbandonnerTenu();  // not worth keeping after all
                }
            }
            fSignal.notify_all();
            continue;
        }
        if (fArret)
            break;
        if (fGarde && fEfface) {
            // Kept and cleared: given back when its time is up.
            if (fSignal.wait_until(verrou, fEcheance) == std::cv_status::timeout && fGarde && fEfface &&
                std::chrono::steady_clock::now() >= fEcheance)
                AbandonnerTenu();
            continue;
        }
        fSignal.wait(verrou);
    }
}

}  // namespace kiv::platform
