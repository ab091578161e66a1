// A text file read whole into memory, cleaned of its comments ("//" to the
// line end, "/* ... */") and superfluous blanks, and handed out by line.
// Layer set-up files, grid point files and text point files are read through
// it. The caller gives it its file (Specify) before ITFileText.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/TKivFile.h"
#include "foundation/TMemo.h"

class TFileText : public TKivFile {
public:
    TFileText();
    ~TFileText() override;

    // Reads and cleans the file: 0, or the first failing code (file, TMemo).
    int16_t ITFileText();

    // Line n (from 1); the empty text for 0 and beyond the last line.
    const char* Line(uint32_t n) const;
    uint32_t GetNbLignes() const { return fNbLignes; }

    // Cleans `length` bytes of `text` in place (the result is never longer)
    // and returns the written length, without the final zero byte written at
    // that position; `lineEnds` receives the number of line ends. `text`
    // must hold length + 1 bytes.
    static int32_t Nettoyer(char* text, int32_t length, uint32_t* lineEnds);

private:
    void Release();

    TMemo* fTexte;
    char* fTexteAdr;
    TMemo* fLignes;
    const char** fLignesAdr;
    uint32_t fNbLignes;  // counted in 32 bits: long files keep every line
};

// The next line of `taille` bytes of `texte` from `pos`, through its line
// feed, of at most `max` characters (a longer line goes on as a line of its
// own); a NUL ends it, as it would for the C library. `pos` moves past it.
std::string_view NextTextLine(const char* texte, size_t taille, size_t& pos, size_t max);
