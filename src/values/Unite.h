// A length unit: how a length in hundredths of a millimetre is shown to the
// user and how a typed text is turned back into a length. Decimal metric
// units, decimal feet or inches, feet and inches, and fractional inches or
// centimetres.
//
// A length is counted in steps of fMmPas millimetres; fPasUnite steps make
// one unit, fUniteGrande units one larger unit (0 for none); fDenom, when
// not 0, writes the steps as a fraction of the unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/TObject.h"
#include "values/EValue.h"

class TKivFile;

class Unite : public TObject {
public:
    // Display flags.
    static constexpr int kZerosDecimales = 0;    // pad the decimal part with leading zeros
    static constexpr int kZerosUnites = 1;       // pad the unit part with leading zeros
    static constexpr int kMontreDecimales = 2;   // show the decimal part at all
    static constexpr int kDecimalesNulles = 3;   // show the decimal part even when zero
    static constexpr int kUnitesNulles = 4;      // show the unit part even when zero
    static constexpr int kGrandesNulles = 5;     // show the larger-unit part even when zero
    static constexpr int kNbDrapeaux = 7;

    // Longest text NumToPouce writes, terminator included.
    static constexpr size_t kTailleTexte = 96;
    // Separators hold at most this many characters.
    static constexpr int kTailleSeparateur = 4;

    // Result of PouceToNum for a text that is not a length in this unit.
    static constexpr int16_t kTexteIllisible = -1;
    // Result of NumToPouce when the buffer cannot hold the text.
    static constexpr int16_t kTexteTropLong = -2;

    Unite();
    explicit Unite(int16_t genre);
    Unite(const Unite& source);
    Unite& operator=(const Unite& source);
    ~Unite();

    // Copies every field of source (separators cut to 4 characters);
    // centimetres when source is none.
    int16_t IUnite(const Unite* source);

    void Initcm();
    void Initmm();
    void Init2cm();
    void Initmm_100();
    void Initm100();
    void Initm1000();
    void InitDemicm();
    void InitPied1000();
    void InitPouce100();
    void InitPiedPouce();
    void InitPouce2(int32_t d);
    void InitPouce3(int32_t d);

    // Formats a length (hundredths of a millimetre) into out, which holds
    // capacity bytes. 0, or kTexteTropLong (out then holds "").
    int16_t NumToPouce(double length, char* out, size_t capacity);
    std::string NumToPouce(double length);
    // Parses a length typed in this unit into *length (hundredths of a
    // millimetre). 0, or kTexteIllisible with *length unchanged when the text
    // holds no length of this unit. The text is not changed.
    int16_t PouceToNum(const char* text, double* length);

    bool IsMetric() const { return fDenom.Get() == 0; }
    double GetRapCmUnite() const { return fMmPas.Get(); }
    const char* GetNamePtr() const { return fNom.Texte(); }

    int16_t Read(TKivFile* file);
    int16_t Write(TKivFile* file);
    void DoNeedDiskSpace(int32_t& size);

    static bool IsChiffre(char c) { return c >= '0' && c <= '9'; }
    // Copies the digits of text at *cursor into out (at most capacity - 1,
    // terminated), advancing the cursor past all of them; returns the first
    // character that is not a digit minus '0'.
    static int GetNombre(const char* text, size_t* cursor, char* out, size_t capacity);
    // Whether text starts with the first character of mark; *count receives
    // the length of their common prefix.
    static bool IsUnit(const char* text, const char* mark, int* count);

    bool Drapeau(int i) const { return i >= 0 && i < kNbDrapeaux && fDrapeaux[i] != 0; }
    void SetDrapeau(int i, bool on) {
        if (i >= 0 && i < kNbDrapeaux) fDrapeaux[i] = on ? 1 : 0;
    }

    EVStr fNom;         // display name and template
    EVStr fMarque;      // trailing unit mark of fractional lengths
    EVStr fBarre;       // after the numerator
    EVStr fSepUnite;    // after the unit count
    EVStr fSepGrande;   // after the larger-unit count
    ELong fFacteur;     // multiplier of the numerator
    ELong fPasUnite;    // steps per unit
    ELong fUniteGrande; // units per larger unit, 0 for none
    EReel fMmPas;       // millimetres per step
    ELong fDenom;       // fraction denominator, 0 for decimal units
    int16_t fGenre = 1; // kind of unit
    uint8_t fDrapeaux[kNbDrapeaux] = {};

private:
    void Preset(const char* nom, const char* marque, const char* barre, const char* sepUnite,
                const char* sepGrande, int32_t pasUnite, int32_t uniteGrande, double mmPas, int32_t denom,
                const char* drapeaux);
};

// Rounding and fractions used by the units.
// Divides num and den by every common factor among 2 and the odd numbers up
// to 31622, each as often as it divides both.
void simplifieFraction(int32_t* num, int32_t* den);
// Writes x as a fraction num/den; 34 when |x| is beyond 999999999, else 0.
int16_t convertirReelQuotientLong(double x, int32_t* num, int32_t* den);
