#include "exchange/EcritureTexte.h"

#include "foundation/TKivFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace kiv::exchange {

EcritureTexte& EcritureTexte::Texte(const char* texte, size_t n) {
    if (n > kCapacite - fTaille)
        n = kCapacite - fTaille;
    std::memcpy(fTampon + fTaille, texte, n);
    fTaille += n;
    return *this;
}

EcritureTexte& EcritureTexte::Texte(const char* texte) {
    return texte != nullptr ? Texte(texte, std::strlen(texte)) : *this;
}

EcritureTexte& EcritureTexte::Car(char c) {
    if (fTaille < kCapacite)
        fTampon[fTaille++] = c;
    return *this;
}

EcritureTexte& EcritureTexte::Entier(int64_t valeur) {
    char t[24];
    const auto r = std::to_chars(t, t + sizeof t, valeur);
    return Texte(t, static_cast<size_t>(r.ptr - t));
}

EcritureTexte& EcritureTexte::Fixe(double valeur, int chiffres) {
    static constexpr long double kPuissances[] = {1.0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L, 1e8L, 1e9L};
    if (chiffres < 0)
        chiffres = 0;
    if (chiffres > 9)
        chiffres = 9;
    // Within 1e9 the scaled value holds in 64 bits and rounds as printf
    // does; beyond it (or not finite) printf itself.
    if (!std::isfinite(valeur) || std::fabs(valeur) >= 1e9) {
        char t[400];
        const int n = std::snprintf(t, sizeof t, "%.*f", chiffres, valeur);
        return n > 0 ? Texte(t, static_cast<size_t>(n) < sizeof t ? static_cast<size_t>(n) : sizeof t - 1) : *this;
    }
    const long double echelle = kPuissances[chiffres];
    const long double mis = std::nearbyint(std::fabs(static_cast<long double>(valeur)) * echelle);
    const uint64_t entier = static_cast<uint64_t>(mis);
    const uint64_t diviseur = static_cast<uint64_t>(echelle);
    if (std::signbit(valeur))
        Car('-');
    Entier(static_cast<int64_t>(entier / diviseur));
    if (chiffres > 0) {
        Car('.');
        char f[10];
        uint64_t reste = entier % diviseur;
        for (int i = chiffres - 1; i >= 0; --i) {
            f[i] = static_cast<char>('0' + reste % 10);
            reste /= 10;
        }
        Texte(f, static_cast<size_t>(chiffres));
    }
    return *this;
}

int16_t EcritureTexte::Ecrire(TKivFile* file) {
    const int16_t err = file->Write(fTampon, static_cast<int32_t>(fTaille));
    fTaille = 0;
    return err;
}

}  // namespace kiv::exchange
