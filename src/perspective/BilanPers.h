// The perspective engine's anomaly report.
//
// The engine never throws and never shows a message: a step that cannot be
// done reports an anomaly here (reference number, source line, source file,
// class label) and the run goes on. The report tallies the anomalies of one
// run by reporting place and writes them to "BilanPers.txt" in the
// diagnostic folder.
#pragma once

#include <cstdint>
#include <cstdio>

class BilanPers {
public:
    static constexpr int32_t kNbEntreeMax = 50;
    static constexpr int32_t kTailleTexte = 32;

    // One reporting place. The texts hold the first 32 characters of the
    // source path and of the class label, zero-padded; a 32-character text
    // has no terminator.
    struct Entree {
        int32_t nombre;
        int32_t reference;
        int32_t ligne;
        char fichier[kTailleTexte];
        char classe[kTailleTexte];
    };

    BilanPers() { Init(); }
    BilanPers(const BilanPers& autre) { Init(autre); }
    BilanPers& operator=(const BilanPers& autre) {
        Init(autre);
        return *this;
    }

    // Reports one anomaly; answers 1 when it has an entry, 0 when the table
    // was full and the place was new.
    int32_t SetBug(int32_t reference, int32_t ligne, const char* fichier, const char* classe);
    // The recording rule behind SetBug.
    int32_t EnregistreBug(int32_t reference, int32_t ligne, const char* fichier, const char* classe);

    // Writes "BilanPers.txt" in the diagnostic folder, replacing the old one;
    // a file that cannot be opened is simply not written.
    void WriteFile() const;
    // Writes the whole report to an open stream.
    void Ecrire(std::FILE* f) const;
    // Writes one right-aligned number cell followed by a tab.
    static void WriteFile(std::FILE* f, int32_t nombre);

    // Full resets: state -1, totals and entry counts 0.
    void Init();
    void RAZGenerale() { Init(); }
    void RAZBugVrac() { Init(); }
    // Copies another report whole.
    void Init(const BilanPers& autre);

    int32_t GetEtat() const { return fEtat; }
    int32_t GetNbBug() const { return fNbBug; }
    int32_t GetNbEntree() const { return fNbEntree; }
    // Entry i, 0 <= i < GetNbEntree(); null out of range.
    const Entree* GetEntree(int32_t i) const;

private:
    int32_t fEtat;
    int32_t fNbBug;
    int32_t fNbEntree;
    Entree fEntree[kNbEntreeMax];
};

// The engine's one report.
extern BilanPers gBilanPers;

// Makes the geometry kernel report its anomalies into gBilanPers
// (InstallerBilanPers) or to its silent default again (RetirerBilanPers).
// The engine's set-up at launch calls InstallerBilanPers.
void InstallerBilanPers();
void RetirerBilanPers();
