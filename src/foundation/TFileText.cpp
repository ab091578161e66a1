#include "foundation/TFileText.h"

#include "foundation/SStack.h"

namespace {

// A zero byte in a file counts as a blank, so that it cannot cut a line.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == 0; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

TFileText::TFileText()
    : TKivFile(FourCC("TEXT"), FourCC("CWIE")), fTexte(nullptr), fTexteAdr(nullptr),
      fLignes(nullptr), fLignesAdr(nullptr), fNbLignes(0) {}

TFileText::~TFileText() { Release(); }

void TFileText::Release() {
    if (fTexte != nullptr) {
        fTexte->UnlockAll();
        delete fTexte;
    }
    if (fLignes != nullptr) {
        fLignes->UnlockAll();
        delete fLignes;
    }
    fTexte = nullptr;
    fTexteAdr = nullptr;
    fLignes = nullptr;
    fLignesAdr = nullptr;
    fNbLignes = 0;
}

int32_t TFileText::Nettoyer(char* text, int32_t length, uint32_t* lineEnds) {
    int32_t r = 0;
    int32_t w = 0;
    int32_t lineStart = 0;  // where the current line begins in the output
    uint32_t ends = 0;

    // A blank is written only behind something else on the current line,
    // so anything written on it means it has content.
    auto separate = [&]() {
        if (w > lineStart && text[w - 1] != ' ')
            text[w++] = ' ';
    };
    // A CR or LF at r: ends the line (no trailing blank); a following LF is
    // part of the same line end.
    auto endLine = [&]() {
        if (w > lineStart && text[w - 1] == ' ')
            text[w - 1] = 0;
        else
            text[w++] = 0;
        lineStart = w;
        ++ends;
        ++r;
        if (r < length && text[r] == '\n')
            ++r;
    };

    while (r < length) {
        const char c = text[r];
        if (IsBlank(c)) {
            while (r < length && IsBlank(text[r]))
                ++r;
            separate();
        } else if (IsLineEnd(c)) {
            endLine();
        } else if (c == '/' && r + 1 < length && text[r + 1] == '/') {
            separate();
            r += 2;
            while (r < length && !IsLineEnd(text[r]))
                ++r;
        } else if (c == '/' && r + 1 < length && text[r + 1] == '*') {
            separate();
            r += 2;
            while (r < length) {
                if (text[r] == '*' && r + 1 < length && text[r + 1] == '/') {
                    r += 2;
                    break;
                }
                if (IsLineEnd(text[r]))
                    endLine();  // line numbers stay those of the file
                else
                    ++r;
            }
        } else {
            text[w++] = c;
            ++r;
        }
    }
    // The last line loses its trailing blank as every other line does.
    if (w > lineStart && text[w - 1] == ' ')
        --w;
    text[w] = 0;
    if (lineEnds != nullptr)
        *lineEnds = ends;
    return w;
}

int16_t TFileText::ITFileText() {
    Release();
    int16_t err = OpenDataFork(kiv::platform::fsRdPerm);
    if (err != 0)
        return err;
    int32_t length = 0;
    err = GetDataLength(&length);
    if (err == 0 && (length < 0 || length == INT32_MAX))
        err = kMemoNoMemory;
    if (err == 0) {
        fTexte = new TMemo;
        if (fTexte == nullptr)
            err = kMemoNoMemory;
        else
            err = fTexte->Init(length + 1);
    }
    if (err == 0)
        err = fTexte->Lock(&fTexteAdr);
    if (err == 0)
        err = Read(fTexteAdr, length);
    const int16_t closeErr = CloseDataFork();
    if (err == 0)
        err = closeErr;
    if (err != 0) {
        Release();
        return err;
    }

    uint32_t ends = 0;
    const int32_t written = Nettoyer(fTexteAdr, length, &ends);
    err = GrowLockedMemo(*fTexte, written + 1, &fTexteAdr);  // shrinks it
    if (err != 0) {
        Release();
        return err;
    }

    const uint64_t lines = uint64_t(ends) + 1;
    if (lines * sizeof(char*) > INT32_MAX) {
        Release();
        return kMemoNoMemory;
    }
    fLignes = new TMemo;
    err = fLignes == nullptr ? kMemoNoMemory
                             : fLignes->Init(static_cast<int32_t>(lines * sizeof(char*)));
    if (err == 0)
        err = fLignes->Lock(&fLignesAdr);
    if (err != 0) {
        Release();
        return err;
    }
    const char* p = fTexteAdr;
    const char* end = fTexteAdr + written;
    for (uint64_t i = 0; i < lines; ++i) {
        fLignesAdr[i] = p;
        while (p < end && *p != 0)
            ++p;
        if (p < end)
            ++p;  // past this line's zero byte
    }
    fNbLignes = static_cast<uint32_t>(lines);
    return 0;
}

const char* TFileText::Line(uint32_t n) const {
    if (n == 0 || n > fNbLignes || fLignesAdr == nullptr)
        return "";
    return fLignesAdr[n - 1];
}

std::string_view NextTextLine(const char* texte, size_t taille, size_t& pos, size_t max) {
    size_t fin = pos;
    while (fin < taille && fin - pos < max && texte[fin] != '\n')
        ++fin;
    if (fin < taille && fin - pos < max && texte[fin] == '\n')
        ++fin;
    const std::string_view ligne(texte + pos, fin - pos);
    pos = fin;
    return ligne.substr(0, ligne.find('\0'));
}
