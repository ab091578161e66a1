#include "foundation/LectureAnticipee.h"

#include <new>

#include "platform/DataFork.h"

LectureAnticipee::LectureAnticipee(const kiv::platform::DataFork& fork, int64_t debut, int64_t fin, int32_t taille)
    : fFork(fork), fDebut(debut), fFin(fin), fTaille(taille) {
    if (taille <= 0 || debut < 0 || fin <= debut)
        return;
    fMemoire.reset(new (std::nothrow) char[std::size_t(kFenetres) * std::size_t(taille)]);
    if (!fMemoire)
        return;
    fFenetres.resize(kFenetres);
    try {
        fThread = std::thread([this] { Lire(); });
    } catch (...) {
        // Without a thread the caller reads as it always did.
    }
}

LectureAnticipee::~LectureAnticipee() {
    {
        std::lock_guard<std::mutex> verrou(fMutex);
        fArret = true;
    }
    fSignal.notify_all();
    if (fThread.joinable())
        fThread.join();
}

void LectureAnticipee::Lire() {
    for (uint64_t k = 0;; ++k) {
        const int64_t position = fDebut + int64_t(k) * fTaille;
        if (position >= fFin)
            break;
        {
            // Window k takes the place of window k - kFenetres, which the
            // caller must have left. Once the windows are all full, the
            // thread waits for half of them to be given back: it is woken
            // a few times per turn of the windows, not at each.
            std::unique_lock<std::mutex> verrou(fMutex);
            if (!fArret && k >= fRendues + kFenetres) {
                fAttendPlace = k + kFenetres / 2;
                fSignal.wait(verrou, [&] { return fArret || fAttendPlace == 0; });
            }
            if (fArret)
                break;
        }
        const int32_t voulus = static_cast<int32_t>(std::min<int64_t>(fTaille, fFin - position));
        int32_t lus = voulus;
        const int16_t err = fFork.ReadAt(position, Place(k), &lus);
        bool reveiller = false;
        {
            std::lock_guard<std::mutex> verrou(fMutex);
            fFenetres[std::size_t(k % kFenetres)] = {lus, err};
            fLues = k + 1;
            reveiller = fAttendFenetre;
        }
        if (reveiller)
            fSignal.notify_all();
        if (err != 0 || lus < voulus)
            break;
    }
    {
        std::lock_guard<std::mutex> verrou(fMutex);
        fTermine = true;
    }
    fSignal.notify_all();
}

bool LectureAnticipee::Servir(int64_t position, const char** octets, int32_t* count) {
    if (!Prete() || position < fDebut || position >= fFin || octets == nullptr || count == nullptr)
        return false;
    const uint64_t k = uint64_t(position - fDebut) / uint64_t(fTaille);
    const int32_t decalage = static_cast<int32_t>(uint64_t(position - fDebut) % uint64_t(fTaille));
    std::unique_lock<std::mutex> verrou(fMutex);
    if (k < fRendues)
        return false;  // given back already: read again by the caller
    if (k > fRendues) {
        // The windows before k are left for good.
        fRendues = k;
        if (fAttendPlace != 0 && fAttendPlace < fRendues + kFenetres) {
            fAttendPlace = 0;
            fSignal.notify_all();
        }
    }
    if (fLues <= k && !fTermine) {
        fAttendFenetre = true;
        fSignal.wait(verrou, [&] { return fLues > k || fTermine; });
        fAttendFenetre = false;
    }
    if (fLues <= k)
        return false;
    const Fenetre f = fFenetres[std::size_t(k % kFenetres)];
    if (f.err != 0 || f.lus <= decalage)
        return false;
    *octets = Place(k) + decalage;
    *count = f.lus - decalage;
    return true;
}
