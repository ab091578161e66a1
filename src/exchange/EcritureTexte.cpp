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

// The hundred pairs of digits "00" to "99".
constexpr char kPaires[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
    "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";

// The N digits of f (f < 10^N): each pair is taken from f on its own, by
// a constant divisor, so that none waits for the one before.
template <int N, int I = 0>
inline void Fraction(char* out, uint32_t f) {
    if constexpr (I < N / 2) {
        constexpr uint32_t kDiviseur = static_cast<uint32_t>(kPuissances[2 * I]);
        std::memcpy(out + N - 2 - 2 * I, kPaires + 2 * ((f / kDiviseur) % 100), 2);
        Fraction<N, I + 1>(out, f);
    } else if constexpr (N % 2 == 1) {
        constexpr uint32_t kDiviseur = static_cast<uint32_t>(kPuissances[N - 1]);
        out[0] = static_cast<char>('0' + f / kDiviseur);
    }
}

template <int N>
size_t Chiffres(double valeur, char* out) {
    const uint64_t q = Arrondi<N>(valeur);
    const uint64_t entier = q / kPuissances[N];
    char* p = out;
    if (std::signbit(valeur))
        *p++ = '-';
    // Lengths in metres and colours mostly have one or two digits before
    // the point.
    if (entier < 10) {
        *p++ = static_cast<char>('0' + entier);
    } else if (entier < 100) {
        std::memcpy(p, kPaires + 2 * entier, 2);
        p += 2;
    } else {
        p = std::to_chars(p, p + 20, entier).ptr;
    }
    if constexpr (N > 0) {
        *p++ = '.';
        Fraction<N>(p, static_cast<uint32_t>(q - entier * kPuissances[N]));
        p += N;
    }
    return static_cast<size_t>(p - out);
}

}  // namespace

EcritureTexte& EcritureTexte::Fixe(double valeur, int chiffres) {
    chiffres = chiffres < 0 ? 0 : (chiffres > 9 ? 9 : chiffres);
    // Below 1e15 once scaled (doubles there still hold every integer) the
    // value is rounded and written here; beyond it, or not finite, by printf.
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
