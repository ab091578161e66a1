// A line of text built in place for the text exports: fixed-point numbers
// written as printf's "%.<n>f" writes them (C locale), integers, and plain
// text, without allocating. Long exports (one line per primitive) format
// through it instead of through printf.
#pragma once

#include <cstddef>
#include <cstdint>

class TKivFile;

namespace kiv::exchange {

class EcritureTexte {
public:
    static constexpr size_t kCapacite = 1024;

    void Vider() { fTaille = 0; }
    // The text, cut when the line is full (a line never reaches it).
    EcritureTexte& Texte(const char* texte);
    EcritureTexte& Texte(const char* texte, size_t n);
    EcritureTexte& Car(char c);
    EcritureTexte& Entier(int64_t valeur);
    // `chiffres` fraction digits (0 to 9), rounded to nearest.
    EcritureTexte& Fixe(double valeur, int chiffres);

    const char* Donnees() const { return fTampon; }
    size_t Taille() const { return fTaille; }
    // Writes the line to the file and empties it; the file's code.
    int16_t Ecrire(TKivFile* file);

private:
    char fTampon[kCapacite];
    size_t fTaille = 0;
};

}  // namespace kiv::exchange
