// Keeps the pages of a large released block for the next large block: a
// document's elements, released when it closes, serve the next document
// opened, whose records then land in pages the process already holds
// rather than in fresh ones the system must find and clear (on a virtual
// machine, each fresh page may cost its host a fault of its own).
//
// One region at a time is kept: the largest released, from 8 MB to 256 MB
// held (a document of a million elements). A thread of its own clears it
// as soon as it is kept, so that whoever takes it finds it all zero, as
// fresh pages are; only the pages it held stay held. Nobody taking it
// within half a minute, the thread gives it back to the system: a program
// left idle does not keep it. The same thread gives back the regions
// released and not kept, so that releasing costs the caller no wait.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

namespace kiv::platform {

// A range of address space mapped by mmap: `reserved` bytes reserved, the
// first `capacity` of them readable and writable.
struct RegionGardee {
    void* address = nullptr;
    std::size_t reserved = 0;
    std::size_t capacity = 0;
    bool grandesPages = false;  // its far part asked for huge pages
};

class PagesGardees {
public:
    // Regions that held less are not worth keeping; more, too much to hold
    // idle.
    static constexpr std::size_t kMin = std::size_t(8) << 20;
    static constexpr std::size_t kMax = std::size_t(256) << 20;

    explicit PagesGardees(std::chrono::milliseconds delai = std::chrono::seconds(30)) : fDelai(delai) {}
    // Gives back what it keeps (waiting for its thread).
    ~PagesGardees();
    PagesGardees(const PagesGardees&) = delete;
    PagesGardees& operator=(const PagesGardees&) = delete;

    // The one the memory blocks use (never destroyed: blocks may be
    // released while statics are).
    static PagesGardees& Instance();

    // Takes a released region whose first `ecrits` bytes may have been
    // written (the rest never: zero pages, or none): it keeps it, or gives
    // it back to the system itself. False when it does not take it (too
    // small, or no thread): the caller then unmaps it.
    bool Garder(const RegionGardee& region, std::size_t ecrits);
    // The region kept, once cleared, if it reserves `reserved` bytes: it is
    // then the caller's. False when there is none such.
    bool Prendre(std::size_t reserved, RegionGardee* region);
    // Gives the region kept back to the system, from the calling thread.
    void Abandonner();
    // Gives everything back to the system and waits until it is done.
    void Vider();
    // Waits until the regions given back are and the one kept is cleared
    // (for tests).
    void Attendre();
    // Whether a region is kept (for tests).
    bool Garde();

private:
    struct Tache {
        RegionGardee region;
        std::size_t ecrits = 0;
        bool effacer = false;  // clear it (the region kept); else unmap it
    };

    void Travailler();
    void AbandonnerTenu();  // with fMutex held: the thread gives it back
    // Takes the region kept out, once no longer being cleared; false when
    // none.
    bool RetirerTenu(RegionGardee* region);
    bool Demarrer();        // with fMutex held

    const std::chrono::milliseconds fDelai;
    std::mutex fMutex;
    std::condition_variable fSignal;
    std::deque<Tache> fTaches;
    bool fGarde = false;   // fRegion is kept
    bool fEfface = false;  // and cleared
    RegionGardee fRegion;
    std::chrono::steady_clock::time_point fEcheance;  // given back then, untaken
    const void* fEnCours = nullptr;                   // the region a task is under way on
    std::atomic<bool> fInterrompre{false};            // stop clearing the region under way
    bool fArret = false;
    std::thread fThread;
};

}  // namespace kiv::platform
