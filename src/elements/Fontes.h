// The application's one table of the fonts of the font menu, built once at
// launch: the stored font names of the font table resource, then the
// installed families, in menu order. A font's index in the table is its item
// number in the font menu; its font number is this run's number of the
// family it stands for (0 when not installed) and never reaches a file.
//
// Each font is held as a raw entry "name\r(number)[type]" on an entry stack;
// GenerateNamesListe derives the name and number arrays that answer every
// lookup. A name whose first character is '<' is reported and compared
// without its first two characters. Every operation answers 0 for success,
// 1 for failure; indices are 1-based.
#pragma once

#include <cstdint>

class DStack;
class EShort;

class Fontes {
public:
    // Names live in 64-byte slots; a raw entry must fit in 63 characters.
    static constexpr int32_t kTailleNom = 64;

    Fontes();
    ~Fontes();
    Fontes(const Fontes&) = delete;
    Fontes& operator=(const Fontes&) = delete;

    // Creates the entry stack, then fills the table from the system's font
    // menu. Stays not ready when the stack cannot be made. Always 0.
    int16_t Init();
    int16_t GetFontesSysteme();
    int16_t GenerateNamesListe();

    // Pushes a raw entry; an entry over 63 characters is refused (1).
    int16_t AddInfos(const char* entree);
    int16_t SupprimeLast();

    // Raw entry n into out (64 bytes).
    int16_t Get(int32_t n, char* out);
    int16_t GetIndName(int32_t n, char* out);
    int16_t GetReference(int32_t n, int16_t* out);
    int16_t GetType(int32_t n, int16_t* out);
    int16_t Get(int32_t n, int16_t* reference, int16_t* type, char* nom);

    int16_t IndToRef(int32_t index, int16_t* out);
    int16_t IndToName(int32_t index, char* out);
    int16_t RefToName(int16_t reference, char* out);
    int16_t NameToRef(const char* nom, int16_t* out);
    int16_t RefToInd(int16_t reference, EShort* out);
    int16_t NameToInd(const char* nom, EShort* out);

    bool EstPret() const { return fPasPret == 0; }
    int16_t GetNbEntrees() const { return fNbEntrees; }
    int16_t GetNbNoms() const { return fNbNoms; }

private:
    // The slot's name as compared and reported (the '<' rule).
    const char* NomCompare(int32_t slot) const;

    int16_t fPasPret;
    int16_t fNbEntrees;
    DStack* fEntrees;
    int16_t fNbNoms;
    char (*fNoms)[kTailleNom];
    int16_t* fReferences;
};

// The font table of the run; null before the launch builds it.
extern Fontes* gFontes;

// The launch's and exit's steps: builds gFontes (Init when it could be
// made) and destroys it.
void Fontes_AtLaunch();
void Fontes_AtExit();
