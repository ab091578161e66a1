// The process's peak resident memory over a stretch of a benchmark: the
// system's high-water mark is set back to the present use at the start
// (Linux: /proc/self/clear_refs), and read at the end.
#pragma once

#include <cstdio>
#include <cstring>

namespace memoire {

// Kilobytes of the named line of /proc/self/status ("VmHWM:", "VmRSS:").
inline long LigneKo(const char* nom) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr)
        return -1;
    char ligne[256];
    long ko = -1;
    while (std::fgets(ligne, sizeof ligne, f) != nullptr) {
        if (std::strncmp(ligne, nom, std::strlen(nom)) == 0) {
            ko = std::strtol(ligne + std::strlen(nom), nullptr, 10);
            break;
        }
    }
    std::fclose(f);
    return ko;
}

// Starts a stretch: the peak becomes the present use.
inline void Repartir() {
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// Megabytes at the peak since Repartir, and in use now.
inline double PicMo() { return double(LigneKo("VmHWM:")) / 1024.0; }
inline double ActuelMo() { return double(LigneKo("VmRSS:")) / 1024.0; }

}  // namespace memoire
