// Text built in place for the text exports: fixed-point numbers written as
// printf's "%.<n>f" writes them (C locale), integers, and plain text. Long
// exports (one line per primitive) format through it instead of through
// printf, and let lines gather into large writes.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

class TKivFile;

namespace kiv::exchange {

class EcritureTexte {
public:
    // Room kept for the next line before the text gathered is written.
    static constexpr size_t kMarge = 2048;

    // The room it holds, taken once.
    explicit EcritureTexte(size_t capacite = kMarge);

    void Vider() { fTaille = 0; }
    // The text, cut when the room is full (a line never reaches it).
    // Inline: the length of a literal is known where it is written.
    EcritureTexte& Texte(const char* texte) { return texte != nullptr ? Texte(texte, std::strlen(texte)) : *this; }
    EcritureTexte& Texte(const char* texte, size_t n) {
        if (n > fCapacite - fTaille)
            n = fCapacite - fTaille;
        std::memcpy(fTampon.get() + fTaille, texte, n);
        fTaille += n;
        return *this;
    }
    EcritureTexte& Car(char c) {
        if (fTaille < fCapacite)
            fTampon[fTaille++] = c;
        return *this;
    }
    EcritureTexte& Entier(int64_t valeur) {
        const auto r = std::to_chars(fTampon.get() + fTaille, fTampon.get() + fCapacite, valeur);
        if (r.ec == std::errc())
            fTaille = static_cast<size_t>(r.ptr - fTampon.get());
        return *this;
    }
    // `chiffres` fraction digits (0 to 9), rounded to nearest.
    EcritureTexte& Fixe(double valeur, int chiffres);

    const char* Donnees() const { return fTampon.get(); }
    size_t Taille() const { return fTaille; }
    size_t Capacite() const { return fCapacite; }
    // Writes what it holds to the file and empties; the file's code.
    int16_t Ecrire(TKivFile* file);
    // At the end of a line: writes once less than kMarge is left, else
    // keeps gathering; the file's code.
    int16_t FinLigne(TKivFile* file) { return fCapacite - fTaille < kMarge ? Ecrire(file) : 0; }

private:
    std::unique_ptr<char[]> fTampon;
    size_t fCapacite;
    size_t fTaille = 0;
};

}  // namespace kiv::exchange
