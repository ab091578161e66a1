#include "exchange/EcritureTexte.h"

#include "foundation/TKivFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace kiv::exchange {

EcritureTexte::EcritureTexte(size_t capacite)
    : fTampon(new char[capacite < kMarge ? kMarge : capacite]), fCapacite(capacite < kMarge ? kMarge : capacite) {}

namespace {

constexpr uint64_t kPuissances[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// |valeur| x 10^N rounded to nearest, ties to even, as printf rounds the
// exact value. The product in double precision decides when it is small
// enough to be within 1/2048 of the exact one and lies farther than 1/1000
// from a half; otherwise the exact product (its rounded value and the
// rounding's error, through a fused multiply-add) does.
template <int N>
uint64_t Arrondi(double valeur) {
    const double a = std::fabs(valeur);
    const double p = static_cast<double>(kPuissances[N]);
    const double s = a * p;
    const uint64_t q = static_cast<uint64_t>(s);
    const double reste = s - static_cast<double>(q);
    if (s < 0x1p43 && std::fabs(reste - 0.5) > 1e-3)
        return reste > 0.5 ? q + 1 : q;
    // a x p = s + e exactly; s - q is exact, and so is (s - q) - 1/2 where
    // it matters (s - q near a half), so the sum's sign is the exact one.
    const double e = std::fma(a, p, -s);
    const double ecart = (reste - 0.5) + e;
    if (ecart > 0 || (ecart == 0 && (q & 1) != 0))
        return q + 1;
    return q;
}

template <int N>
size_t Chiffres(double valeur, char* out) {
    const uint64_t q = Arrondi<N>(valeur);
    char* p = out;
    if (std::signbit(valeur))
        *p++ = '-';
    p = std::to_chars(p, p + 20, q / kPuissances[N]).ptr;
    if constexpr (N > 0) {
        *p++ = '.';
        uint64_t f = q % kPuissances[N];
        for (int i = N - 1; i >= 0; --i) {
            p[i] = static_cast<char>('0' + f % 10);
            f /= 10;
        }
        p += N;
    }
    return static_cast<size_t>(p - out);
}

}  // namespace

EcritureTexte& EcritureTexte::Fixe(double valeur, int chiffres) {
    chiffres = chiffres < 0 ? 0 : (chiffres > 9 ? 9 : chiffres);
    // Below 1e15 once scaled, the value is rounded exactly enough in 64
    // bits; beyond it (or not finite) printf itself.
    if (!std::isfinite(valeur) || std::fabs(valeur) * static_cast<double>(kPuissances[chiffres]) >= 1e15) {
        char t[400];
        const int n = std::snprintf(t, sizeof t, "%.*f", chiffres, valeur);
        return n > 0 ? Texte(t, static_cast<size_t>(n) < sizeof t ? static_cast<size_t>(n) : sizeof t - 1) : *this;
    }
    // Written in place: a number takes at most 31 characters.
    char t[32];
    char* out = fCapacite - fTaille >= sizeof t ? fTampon.get() + fTaille : t;
    size_t n = 0;
    switch (chiffres) {
        case 0: n = Chiffres<0>(valeur, out); break;
        case 1: n = Chiffres<1>(valeur, out); break;
        case 2: n = Chiffres<2>(valeur, out); break;
        case 3: n = Chiffres<3>(valeur, out); break;
        case 4: n = Chiffres<4>(valeur, out); break;
        case 5: n = Chiffres<5>(valeur, out); break;
        case 6: n = Chiffres<6>(valeur, out); break;
        case 7: n = Chiffres<7>(valeur, out); break;
        case 8: n = Chiffres<8>(valeur, out); break;
        default: n = Chiffres<9>(valeur, out); break;
    }
    if (out == t)
        return Texte(t, n);
    fTaille += n;
    return *this;
}

int16_t EcritureTexte::Ecrire(TKivFile* file) {
    const int16_t err = fTaille > 0 ? file->Write(fTampon.get(), static_cast<int32_t>(fTaille)) : 0;
    fTaille = 0;
    return err;
}

}  // namespace kiv::exchange
