/*
 * Converts lengths to text and back for a unit described by separators, step counts and flags. A
 * length divided by fMmPas x 100 is a number of steps; fPasUnite steps make a unit and
 * fUniteGrande units make a larger one, either of which may be 0 for absent. A positive fDenom
 * selects fractions instead of decimals. NumToPouce rounds to a step and splits it into these
 * parts, while PouceToNum cuts text into digit runs, assigns them to the parts and adds them up.
 * Formatting may change the object's flags, so it is not a read-only operation.
 */
#include "values/Unite.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "geometry/Arrondi.h"

namespace {

constexpr double kMaxLongueur = 1e20;
constexpr double kMaxReste = 134217726;
constexpr int kTailleRun = 31;

std::string Nombre(int64_t n) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n);
    (void)ec;
    return std::string(buffer, end);
}

// Width of the zero filling for a reference count.
int Largeur(int64_t reference) {
    // The result is one less than the digits of the largest remainder: a reference of 1000 gives
    // 2, since remainders go up to 999.
    if (reference > 1000) return 3;
    if (reference > 100) return 2;
    if (reference > 10) return 1;
    return 0;
}

// Digits of n less one, capped at 3, to be compared with Largeur.
int Grandeur(int64_t n) {
    if (n < 10) return 0;
    if (n < 100) return 1;
    if (n < 1000) return 2;
    return 3;
}

// Fills up to the width of the largest remainder: with reference 1000, n = 5 gets "00" and reads
// 005, while 250 gets nothing.
void Zeros(std::string& out, int64_t reference, int64_t n) {
    for (int m = Grandeur(n), w = Largeur(reference); m < w; ++m) out += '0';
}

// Digits of the decimal logarithm, trunc(log10(n)) for n >= 1; 0 below.
size_t ChiffresLog(int32_t n) {
    size_t k = 0;
    // p is 64 bits wide because it must pass n even when n is near the 32-bit maximum.
    for (int64_t p = 10; p <= n; p *= 10) ++k;
    return k;
}

// Cut to k characters, then right-pad with '0' to k.
void Normalise(std::string& digits, size_t k) {
    if (digits.size() > k) digits.resize(k);
    while (digits.size() < k) digits += '0';
}

// An empty field gives 0, so parts missing from a text add nothing. A double takes 31 digits
// without overflow.
double ValeurChiffres(const std::string& digits) {
    double v = 0;
    for (char c : digits) {
        if (!Unite::IsChiffre(c)) break;
        v = v * 10 + (c - '0');
    }
    return v;
}

// The integer part of a double as a 32-bit count; false beyond the range.
bool EnEntier(double x, int64_t& n) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(std::fabs(x) <= 2147483647.0)) return false;
    n = static_cast<int64_t>(x);
    return true;
}

// '\0' stands for "no separator" in the shape tests of PouceToNum.
char Premier(const std::string& s) { return s.empty() ? '\0' : s[0]; }

}  // namespace

Unite::Unite() { Initcm(); }

Unite::Unite(int16_t genre) {
    if (genre >= 1 && genre <= 3) Initcm();
    // Set last, because Initcm goes through Preset, which sets the kind to 1.
    fGenre = genre;
}

Unite::Unite(const Unite& source) : TObject(source) { IUnite(&source); }

Unite& Unite::operator=(const Unite& source) {
    if (this != &source) IUnite(&source);
    return *this;
}

Unite::~Unite() = default;

int16_t Unite::IUnite(const Unite* source) {
    if (source == nullptr) {
        Initcm();
        return 0;
    }
    fNom = source->fNom;
    fMarque = source->fMarque;
    fBarre = source->fBarre;
    fSepUnite = source->fSepUnite;
    fSepGrande = source->fSepGrande;
    for (EVStr* s : {&fMarque, &fBarre, &fSepUnite, &fSepGrande}) s->Couper(kTailleSeparateur);
    fFacteur = source->fFacteur;
    fPasUnite = source->fPasUnite;
    fUniteGrande = source->fUniteGrande;
    fMmPas = source->fMmPas;
    fDenom = source->fDenom;
    fGenre = source->fGenre;
    std::memcpy(fDrapeaux, source->fDrapeaux, sizeof fDrapeaux);
    return 0;
}

void Unite::Preset(const char* nom, const char* marque, const char* barre, const char* sepUnite,
                   const char* sepGrande, int32_t pasUnite, int32_t uniteGrande, double mmPas, int32_t denom,
                   const char* drapeaux) {
    fNom.InitStr(nom);
    fMarque.InitStr(marque);
    fBarre.InitStr(barre);
    fSepUnite.InitStr(sepUnite);
    fSepGrande.InitStr(sepGrande);
    fFacteur = ELong(1);
    fPasUnite = ELong(pasUnite);
    fUniteGrande = ELong(uniteGrande);
    fMmPas = EReel(mmPas);
    fDenom = ELong(denom);
    fGenre = 1;
    // `drapeaux` must have at least kNbDrapeaux characters; any character but '1' clears its flag.
    for (int i = 0; i < kNbDrapeaux; ++i) fDrapeaux[i] = drapeaux[i] == '1' ? 1 : 0;
}

// In each preset pasUnite x mmPas x 100 is the length of one unit, at 100 to the millimetre: here
// 10 x 1 x 100 = 1000 for a centimetre, and 100 x 0.254 x 100 = 2540 for the inch in hundredths.
void Unite::Initcm() { Preset("X,X cm", "", "", ",", "", 10, 0, 1, 0, "1011101"); }
void Unite::Initmm() { Preset("X mm", "", "", "", "", 1000, 0, 0.001, 0, "1001101"); }
void Unite::Init2cm() { Preset("X cm", "", "", "", "", 1000, 0, 0.01, 0, "1001101"); }
void Unite::Initmm_100() { Preset("X,XX mm", "", "", ",", "", 100, 10, 0.01, 0, "1011101"); }
void Unite::Initm100() { Preset("X,XX m", "", "", ",", "", 100, 0, 10, 0, "1011100"); }
void Unite::Initm1000() { Preset("X,XXX m", "", "", ",", "", 1000, 0, 1, 0, "1011100"); }
void Unite::InitDemicm() { Preset("X X/2 cm", "cm", "/", " ", "", 2, 0, 5, 2, "0000101"); }
void Unite::InitPied1000() { Preset("X,XXX'", "", "'", ",", "", 1000, 0, 0.3048, 0, "1011100"); }
void Unite::InitPouce100() { Preset("X,XX\"", "", "\"", ",", "", 100, 0, 0.254, 0, "1011100"); }
void Unite::InitPiedPouce() { Preset("X' X\"", "", "", "\"", "' ", 1, 12, 25.4, 0, "0010101"); }

void Unite::InitPouce2(int32_t d) {
    const std::string nom = "X X/" + Nombre(d) + "\"";
    // d is both the steps in an inch and the denominator shown, and must be positive. With d = 8 a
    // step is 3.175 mm.
    Preset(nom.c_str(), "\"", "/", " ", "", d, 0, 2.54 / d * 1000 / 100, d, "0010001");
}

void Unite::InitPouce3(int32_t d) {
    const std::string nom = "X' X X/" + Nombre(d) + "\"";
    Preset(nom.c_str(), "\"", "/", " ", "' ", d, 12, 2.54 / d * 1000 / 100, d, "0010001");
}

// ---------------------------------------------------------------- formatting

std::string Unite::NumToPouce(double length) {
    // The negated test sends NaN to "W" along with lengths out of range.
    if (!(length <= kMaxLongueur && length >= -kMaxLongueur)) return "W";
    const bool fraction = fDenom.Get() > 0;
    if (fraction) {
        // These changes stay in the object after the call and go along with later copies of it.
        SetDrapeau(kDecimalesNulles, false);
        SetDrapeau(kUnitesNulles, false);
        SetDrapeau(kGrandesNulles, false);
    }
    std::string out;
    if (length < 0) {
        out = "-";
        length = -length;
    }
    // Everything is rounded once, here, so a carry reaches the upper parts by itself. A zero
    // fMmPas gives no finite count and ends in "X".
    const double steps = std::rint(length / fMmPas.Get() / 100);
    if (!std::isfinite(steps)) return "X";

    const int64_t L = fUniteGrande.Get();
    const int64_t S = fPasUnite.Get();
    const int64_t facteur = fFacteur.Get();
    int64_t larger = 0, units = 0, numerator = 0;
    bool showLarger = false, showUnits = false, showFraction = false;
    // Splits into larger units, units and steps. With 8 steps an inch and 12 inches a foot, 37465
    // is 118 steps: 118 / 96 gives 1 larger, the remaining 22 gives 2 units, and 118 mod 8 leaves
    // a numerator of 6.
    if (L * S != 0) {
        const double LS = static_cast<double>(L * S);
        if (!EnEntier(std::trunc(steps / LS), larger)) return "X";
        const double r = steps - static_cast<double>(larger) * LS;
        if (std::trunc(r) > kMaxReste) return "X";
        showLarger = Drapeau(kGrandesNulles) || larger != 0;
        // Lets the closing mark be written after a whole number of larger units, when units and
        // numerator are both 0.
        if (fraction && larger > 0) SetDrapeau(kUnitesNulles, true);
        units = static_cast<int64_t>(std::trunc(r)) / S;
        showUnits = Drapeau(kUnitesNulles) || units != 0;
        numerator = static_cast<int64_t>(std::trunc(std::fmod(steps, static_cast<double>(S)))) * facteur;
        showFraction = Drapeau(kMontreDecimales) && (Drapeau(kDecimalesNulles) || numerator != 0);
    } else if (S != 0) {
        if (!EnEntier(std::trunc(steps / static_cast<double>(S)), units)) return "X";
        showUnits = Drapeau(kUnitesNulles) || units != 0;
        numerator = static_cast<int64_t>(std::trunc(std::fmod(steps, static_cast<double>(S)))) * facteur;
        showFraction = Drapeau(kMontreDecimales) && (Drapeau(kDecimalesNulles) || numerator != 0);
    } else {
        // With no unit size the whole count goes out as the numerator.
        if (!EnEntier(std::trunc(steps), numerator)) return "X";
        numerator *= facteur;
        showFraction = true;
    }
    if (numerator > INT32_MAX || numerator < INT32_MIN) return "X";

    int64_t den = fDenom.Get();
    if (fraction) {
        // For fractions the values alone decide what is shown. A zero unit count still appears
        // after a larger unit.
        showLarger = larger != 0;
        showUnits = larger != 0 || units != 0;
        showFraction = numerator != 0;
        // Only factors of 2 are removed: 6/8 becomes 3/4. A zero numerator ends the loop as well,
        // since den is positive and soon odd.
        while (den % 2 == 0 && numerator % 2 == 0) {
            den /= 2;
            numerator /= 2;
        }
    }

    if (showLarger) {
        out += Nombre(larger);
        out += fSepGrande.Texte();
    }
    if (showUnits) {
        if (Drapeau(kZerosUnites)) Zeros(out, L, units);
        out += Nombre(units);
        // Without a numerator a fractional unit skips this separator, so the mark follows the
        // count directly.
        if (!fraction || numerator != 0 || Drapeau(kDecimalesNulles)) out += fSepUnite.Texte();
    }
    if (showFraction) {
        if (Drapeau(kZerosDecimales)) Zeros(out, S, numerator);
        out += Nombre(numerator);
        out += fBarre.Texte();
        if (fraction) out += Nombre(den);
    }
    if (fraction) {
        // Every part is hidden for a zero length, so the 0 and its mark are written here.
        if (larger == 0 && units == 0 && numerator == 0 && !Drapeau(kDecimalesNulles) &&
            !Drapeau(kUnitesNulles) && !Drapeau(kGrandesNulles)) {
            out += '0';
            out += fMarque.Texte();
        }
        if (numerator != 0 || units != 0 || Drapeau(kUnitesNulles) || Drapeau(kDecimalesNulles))
            out += fMarque.Texte();
    }
    return out;
}

// `capacity` counts the terminating zero. A text that does not fit is not cut: `out` becomes empty
// and the error is returned.
int16_t Unite::NumToPouce(double length, char* out, size_t capacity) {
    const std::string text = NumToPouce(length);
    if (out == nullptr || capacity == 0) return kTexteTropLong;
    if (text.size() >= capacity) {
        out[0] = 0;
        return kTexteTropLong;
    }
    std::memcpy(out, text.data(), text.size() + 1);
    return 0;
}

// ---------------------------------------------------------------- parsing

int16_t Unite::PouceToNum(const char* text, double* length) {
    // *length is written only on success, at the very end.
    if (text == nullptr || length == nullptr) return kTexteIllisible;
    std::string t(text);
    size_t i = 0;
    // Blanks before the length would otherwise read as a missing unit count.
    while (i < t.size() && t[i] == ' ') ++i;
    double sign = 1;
    if (i < t.size() && t[i] == '-') {
        sign = -1;
        ++i;
    }
    // The leading sign is already consumed, so any further hyphen joins the parts of a fraction:
    // "2-3/4" is read as "2 3/4".
    const bool fraction = fDenom.Get() > 0;
    if (fraction)
        for (size_t k = i; k < t.size(); ++k)
            if (t[k] == '-') t[k] = ' ';

    // Up to 8 alternating runs: a number, then a separator, four times.
    std::string N[4], s[4];
    bool chiffre = false;
    // `1' 2 3/4"` gives the numbers 1, 2, 3, 4. A run longer than kTailleRun is stored cut, but
    // the cursor still passes all of it. From here on, only the first character of each separator
    // matters.
    for (int j = 0; j < 4 && i < t.size(); ++j) {
        size_t debut = i;
        while (i < t.size() && IsChiffre(t[i])) ++i;
        N[j] = t.substr(debut, std::min<size_t>(i - debut, kTailleRun));
        if (!N[j].empty()) chiffre = true;
        debut = i;
        while (i < t.size() && !IsChiffre(t[i])) ++i;
        s[j] = t.substr(debut, std::min<size_t>(i - debut, kTailleRun));
    }
    if (!chiffre) return kTexteIllisible;

    const char c1 = Premier(s[0]), c2 = Premier(s[1]), c3 = Premier(s[2]), c4 = Premier(s[3]);
    const bool grande = fSepGrande.Texte()[0] != 0;
    std::string F[4];  // larger, units, numerator, denominator
    bool forme = true;
    // Takes the index of the run for each field; -1 leaves the field empty, which counts as 0.
    auto remplit = [&](int l, int u, int n, int d) {
        if (l >= 0) F[0] = N[l];
        if (u >= 0) F[1] = N[u];
        if (n >= 0) F[2] = N[n];
        if (d >= 0) F[3] = N[d];
    };
    // A lone number counts units, even where the unit has a larger one.
    if ((c1 == 0 || c1 == '"') && c2 == 0 && c3 == 0 && c4 == 0) {
        remplit(-1, 0, -1, -1);
    } else if (!grande) {
        // The second separator is not tested here, so a unit name may follow the decimals, as in
        // "2,5cm".
        if ((c1 == ',' || c1 == '.') && c3 == 0 && c4 == 0)
            remplit(-1, 0, 1, -1);
        else if (c1 == ' ' && c2 == 0 && c3 == 0 && c4 == 0)
            remplit(-1, 0, 1, -1);
        else if (c1 == ' ' && c2 == '/' && (c3 == 0 || c3 == '"') && c4 == 0)
            remplit(-1, 0, 1, 2);
        else if (c1 == '/' && c2 == 0 && c3 == 0 && c4 == 0)
            remplit(-1, -1, 0, 1);
        else if (c1 == '/' && c2 == ' ' && c3 == 0 && c4 == 0)
            remplit(-1, -1, 0, -1);
        else
            forme = false;
    } else {
        // The slash decides how blanks are read: "5 6" is 5 larger and 6 units, but "2 3/4" is 2
        // units and a fraction. A hyphen can reach these tests only in units without fractions.
        if (c1 == '\'' && (c2 == 0 || c2 == '"') && c3 == 0 && c4 == 0)
            remplit(0, 1, -1, -1);
        else if (c1 == '\'' && c2 == ' ' && c3 == 0 && c4 == 0)
            remplit(0, 1, 2, -1);
        else if (c1 == '\'' && c2 == ' ' && c3 == '/' && c4 == 0)
            remplit(0, 1, 2, 3);
        else if ((c1 == '-' || c1 == ' ') && c2 == 0 && c3 == 0 && c4 == 0)
            remplit(0, 1, -1, -1);
        else if (c1 == ' ' && c2 == '/' && (c3 == 0 || c3 == '"') && c4 == 0)
            remplit(-1, 0, 1, 2);
        else if (c1 == ' ' && c2 == ' ' && c3 == 0 && c4 == 0)
            remplit(0, 1, 2, -1);
        else if (c1 == ' ' && c2 == ' ' && c3 == '/' && (c4 == 0 || c4 == '"'))
            remplit(0, 1, 2, 3);
        else if (c1 == '/' && c2 == 0 && c3 == 0 && c4 == 0)
            remplit(-1, -1, 0, 1);
        else if (c1 == '/' && c2 == ' ' && c3 == 0 && c4 == 0)
            remplit(-1, -1, 0, -1);
        else
            forme = false;
    }
    // A count followed by the unit's own trailing mark ("12cm" in half
    // centimetres) is a unit count, as one followed by the inch mark is;
    // the shapes above come first, whatever the mark starts with.
    const char marque = fMarque.Texte()[0];
    if (!forme && marque != 0 && c1 == marque && c2 == 0 && c3 == 0 && c4 == 0) {
        remplit(-1, 0, -1, -1);
        forme = true;
    }

    if (!forme) {
        // Read by the unit's own separators. A separator that is none of
        // them, or a number that finds no field, means the text is not a
        // length of this unit.
        const char marques[4] = {fSepGrande.Texte()[0], fSepUnite.Texte()[0], fBarre.Texte()[0],
                                 fMarque.Texte()[0]};
        int dernier = -1;
        // Each separator names the field of the number before it, and the first match in the order
        // of `marques` wins. `1' 2 3/4"` arrives here because its closing mark fits none of the
        // shapes above, and its numbers land in fields 0 to 3.
        for (int j = 0; j < 4; ++j) {
            if (s[j].empty()) {
                // A last number with no separator belongs to the field after the latest one
                // filled; past the denominator there is none.
                if (!N[j].empty()) {
                    const int champ = dernier + 1;
                    if (champ > 3) return kTexteIllisible;
                    F[champ] = N[j];
                }
                break;
            }
            int champ = -1;
            for (int m = 0; m < 4 && champ < 0; ++m)
                if (marques[m] != 0 && marques[m] == s[j][0]) champ = m;
            if (champ < 0) return kTexteIllisible;
            F[champ] = N[j];
            dernier = champ;
        }
    }

    if (Drapeau(kZerosUnites) && fUniteGrande.Get() != 0) Normalise(F[1], ChiffresLog(fUniteGrande.Get()));
    // Digits after the separator are aligned to the left: with 1000 steps a unit, "5" becomes
    // "500" and "1234" is cut to "123".
    if (Drapeau(kZerosDecimales) && fPasUnite.Get() != 0) Normalise(F[2], ChiffresLog(fPasUnite.Get()));

    const double larger = ValeurChiffres(F[0]);
    const double units = ValeurChiffres(F[1]);
    double numerator = ValeurChiffres(F[2]);
    double den = ValeurChiffres(F[3]);
    const double denom = fDenom.Get();
    // A missing or zero denominator means the unit's own, which also avoids a division by zero
    // below.
    if (den == 0) den = denom;
    // Rescaled to the unit's steps: 3/4 in eighths is 3 x 8 / 4 = 6. The result may be fractional,
    // so 1/3 is not rounded to a step.
    if (denom > 0 && den != denom) numerator = numerator * denom / den;
    // Undoes the multiplication by fFacteur in NumToPouce, with 0 taken as 1.
    const double facteur = fFacteur.Get() != 0 ? fFacteur.Get() : 1;
    // The earlier example comes back as (2 + 1 x 12) x 8 + 6 = 118 steps, and 118 x 3.175 x 100 =
    // 37465.
    const double steps =
        sign * ((units + larger * fUniteGrande.Get()) * fPasUnite.Get() + numerator / facteur);
    *length = steps * fMmPas.Get() * 100;
    return 0;
}

// ---------------------------------------------------------------- small helpers

int Unite::GetNombre(const char* text, size_t* cursor, char* out, size_t capacity) {
    // The cursor passes all the digits even when `out` is null or too small to hold them. The
    // return value is the next character less '0', so the end of the text gives -48.
    size_t n = 0;
    while (IsChiffre(text[*cursor])) {
        if (out != nullptr && n + 1 < capacity) out[n++] = text[*cursor];
        ++*cursor;
    }
    if (out != nullptr && capacity > 0) out[n] = 0;
    return text[*cursor] - '0';
}

bool Unite::IsUnit(const char* text, const char* mark, int* count) {
    int n = 0;
    while (text[n] != 0 && mark[n] != 0 && text[n] == mark[n]) ++n;
    if (count != nullptr) *count = n;
    // The first character alone decides the answer; `count` reports how many match. "cx" against
    // "cm" is true with a count of 1, and an empty mark is never found.
    return mark[0] != 0 && text[0] == mark[0];
}

void simplifieFraction(int32_t* num, int32_t* den) {
    // 0/0 would be divisible forever.
    if (*num == 0 && *den == 0) return;
    auto divise = [&](int32_t f) {
        while (*num % f == 0 && *den % f == 0) {
            *num /= f;
            *den /= f;
        }
    };
    divise(2);
    // Composite divisors find nothing left to divide, their prime factors having gone before:
    // 12/18 becomes 6/9 by 2, then 2/3 by 3. Common prime factors above 31622 stay.
    for (int32_t f = 3; f <= 31622; f += 2) divise(f);
}

int16_t convertirReelQuotientLong(double x, int32_t* num, int32_t* den) {
    const double a = std::fabs(x);
    const int32_t signe = x < 0 ? -1 : 1;
    *den = 1;
    // Also catches NaN, giving 0/1. It bounds 1/a by about 1e9 further down, which fits 32 bits.
    if (!(a >= 1e-9)) {
        *num = 0;
        return 0;
    }
    // Too large for the result: the numerator is held at the limit with its sign, and 34 reports
    // it.
    if (a > 999999999) {
        *num = signe * 999999999;
        return 34;
    }
    // From 1 up the quotient is a whole number over 1. Below 1 it is 1 over the rounded inverse,
    // so 0.25 gives 1/4.
    if (a >= 1) {
        *num = signe * arrondit(a);
        return 0;
    }
    *num = signe;
    *den = arrondit(1 / a);
    return 0;
}
