// Keeps the pages of a large released block for the next large block: a
// document's elements, released when it closes, serve the next document
// opened, whose records then land in pages the process already holds
// rather than in fresh ones the system must find and clear (on a virtual
// machine, each fresh page may cost its host a fault of its own).
//
// One region at a time is kept, from 8 MB to 256 MB written (a document of
// a million elements). Its written bytes are cleared on a thread of its own
// as soon as it is kept, so that whoever takes it finds it all zero, as
// fresh pages are; only the pages it held stay held. Nobody taking it
// within half a minute, the thread gives it back to the system: a program
// left idle does not keep it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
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
    // Regions written over fewer bytes are not worth a thread.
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

    // Keeps a released region whose first `ecrits` bytes may hold data
    // (the rest of it never written: zero pages, or none). False when it is
    // not kept: the caller then unmaps it. A region kept before is given
    // back to the system.
    bool Garder(const RegionGardee& region, std::size_t ecrits);
    // The region kept, once cleared, if it reserves `reserved` bytes: it is
    // then the caller's. False when there is none such.
    bool Prendre(std::size_t reserved, RegionGardee* region);
    // Gives the region kept back to the system now.
    void Vider();
    // Whether a region is kept (for tests).
    bool Garde();

private:
    // Clears the region, then gives it back unless taken within fDelai.
    void Effacer(RegionGardee region, std::size_t ecrits);
    // Takes the region kept out, once cleared (its thread ended too if
    // `attendreThread`); false when none.
    bool Retirer(RegionGardee* region, bool attendreThread);

    const std::chrono::milliseconds fDelai;
    std::mutex fMutex;
    std::condition_variable fSignal;
    bool fGarde = false;   // fRegion is kept
    bool fEfface = false;  // and cleared
    RegionGardee fRegion;
    std::thread fThread;
};

}  // namespace kiv::platform
