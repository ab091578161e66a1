// Reads a stretch of a file ahead, on a thread of its own, while the caller
// decodes what was read before: the file's bytes from `debut` to `fin` in
// windows of `taille` bytes, a few windows ahead of the one the caller
// holds. The caller takes the windows in order by their position (Servir)
// and may skip forward; a window it has left is given back to be filled
// again. The thread only reads: what a short read or an error means is
// left to the caller, who is told that no window serves there and reads
// that place itself.
//
// The fork must stay open, and nobody write to it, until the read ahead is
// destroyed (which stops and joins its thread).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kiv::platform {
class DataFork;
}

class LectureAnticipee {
public:
    // Windows read ahead of the one held.
    static constexpr int kFenetres = 16;

    LectureAnticipee(const kiv::platform::DataFork& fork, int64_t debut, int64_t fin, int32_t taille);
    ~LectureAnticipee();
    LectureAnticipee(const LectureAnticipee&) = delete;
    LectureAnticipee& operator=(const LectureAnticipee&) = delete;

    // False when the thread could not start or its memory not be had.
    bool Prete() const { return fThread.joinable(); }

    // The file's bytes from `position` to the end of their window, once read
    // whole and without error: their address (valid until the next call or
    // the destruction) and count. False, and the window left alone, where
    // no window serves: before a window given back, past `fin`, at a window
    // the system read short or refused.
    bool Servir(int64_t position, const char** octets, int32_t* count);

private:
    struct Fenetre {
        int32_t lus = 0;
        int16_t err = 0;
    };

    void Lire();
    char* Place(uint64_t k) { return fMemoire.get() + std::size_t(k % kFenetres) * std::size_t(fTaille); }

    const kiv::platform::DataFork& fFork;
    const int64_t fDebut;
    const int64_t fFin;
    const int32_t fTaille;
    std::unique_ptr<char[]> fMemoire;
    std::vector<Fenetre> fFenetres;

    std::mutex fMutex;
    std::condition_variable fSignal;
    uint64_t fLues = 0;    // windows read (and their state set)
    uint64_t fRendues = 0; // windows before the one held, given back
    bool fTermine = false; // the thread reads no more
    bool fArret = false;   // asked to stop
    // The thread waits to read window fAttendPlace - kFenetres / 2 until
    // fAttendPlace < fRendues + kFenetres (0 when it does not wait); the
    // caller waits for a window to be read.
    uint64_t fAttendPlace = 0;
    bool fAttendFenetre = false;
    std::thread fThread;
};
