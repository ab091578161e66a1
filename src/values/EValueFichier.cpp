// Stored forms of the typed values: the value, then the minimum, then the
// maximum, with the data file's typed transfers. fType is not stored. A read
// that fails leaves the value as it was.
#include <cstring>

#include "foundation/TKivFile.h"
#include "foundation/TMemo.h"
#include "values/EValue.h"

namespace {

// The three values are read into locals and handed over together, so a failure on the maximum
// cannot leave a new value beside old bounds. All three reads run even after an error. Their codes
// are ORed, so a result only tells zero from non-zero.
template <class T>
int16_t LitTrois(TKivFile* file, T& value, T& min, T& max) {
    if (file == nullptr) return -1;
    T v{}, lo{}, hi{};
    int16_t err = file->Read(&v);
    err |= file->Read(&lo);
    err |= file->Read(&hi);
    if (err == 0) {
        value = v;
        min = lo;
        max = hi;
    }
    return err;
}

// Keeps the order LitTrois reads, so the two must change together. Nothing is undone on error:
// part of the triple may already be in the file.
template <class T>
int16_t EcritTrois(TKivFile* file, T value, T min, T max) {
    if (file == nullptr) return -1;
    int16_t err = file->Write(value);
    err |= file->Write(min);
    err |= file->Write(max);
    return err;
}

}  // namespace

int16_t EReel::Read(TKivFile* file) { return LitTrois(file, fValue, fMin, fMax); }
int16_t EReel::Write(TKivFile* file) { return EcritTrois(file, fValue, fMin, fMax); }
// Three 8-byte reals, 3 * 8 = 24; it must stay equal to what EcritTrois sends.
void EReel::DoNeedDiskSpace(int32_t& size) { size += 24; }

int16_t ELong::Read(TKivFile* file) { return LitTrois(file, fValue, fMin, fMax); }
int16_t ELong::Write(TKivFile* file) { return EcritTrois(file, fValue, fMin, fMax); }
void ELong::DoNeedDiskSpace(int32_t& size) { size += 12; }

int16_t EULong::Read(TKivFile* file) { return LitTrois(file, fValue, fMin, fMax); }
int16_t EULong::Write(TKivFile* file) { return EcritTrois(file, fValue, fMin, fMax); }
void EULong::DoNeedDiskSpace(int32_t& size) { size += 12; }

int16_t EShort::Read(TKivFile* file) { return LitTrois(file, fValue, fMin, fMax); }
int16_t EShort::Write(TKivFile* file) { return EcritTrois(file, fValue, fMin, fMax); }
void EShort::DoNeedDiskSpace(int32_t& size) { size += 6; }

int16_t EUShort::Read(TKivFile* file) { return LitTrois(file, fValue, fMin, fMax); }
int16_t EUShort::Write(TKivFile* file) { return EcritTrois(file, fValue, fMin, fMax); }
void EUShort::DoNeedDiskSpace(int32_t& size) { size += 6; }

int16_t EVStr::Read(TKivFile* file) {
    if (file == nullptr) return -1;
    char texte[kTailleTexte];
    uint16_t lo = 0, hi = 0;
    int16_t err = file->Read(texte, static_cast<int32_t>(kTailleTexte));
    err |= file->Read(&lo);
    err |= file->Read(&hi);
    if (err != 0) return err;
    // The text always ends inside its field, whatever the file holds.
    texte[kTailleTexte - 1] = 0;
    // Clears what follows the first zero, because Write sends the whole field and would store
    // stray bytes. For "abc", n is 3 and the bytes from index 3 on become zero.
    const size_t n = std::strlen(texte);
    std::memset(texte + n, 0, kTailleTexte - n);
    std::memcpy(fTexte, texte, kTailleTexte);
    fMinLg = lo;
    fMaxLg = hi;
    return 0;
}

int16_t EVStr::Write(TKivFile* file) {
    if (file == nullptr) return -1;
    int16_t err = file->Write(fTexte, static_cast<int32_t>(kTailleTexte));
    err |= file->Write(fMinLg);
    err |= file->Write(fMaxLg);
    return err;
}

// 2048 bytes of text plus two 2-byte length bounds, however short the text is.
void EVStr::DoNeedDiskSpace(int32_t& size) { size += 2052; }

int16_t TKivFile::ReadEColor(EULong* value) {
    if (value == nullptr) return -1;
    const int16_t err = value->Read(this);
    // After a failed read the value is still the caller's old colour, which must not be converted.
    // The bounds stay as stored.
    if (err == 0) {
        value->fValue = ConvertFileColor(value->fValue, static_cast<uint32_t>(GetVersionFichier()));
    }
    return err;
}

// Returns a new memo that the caller owns, holding the characters without a final zero. An empty
// text gives an empty memo; null means failure.
TMemo* EVStr::GetSTexteHandle() {
    TMemo* memo = new TMemo();
    if (memo == nullptr) return nullptr;
    const size_t n = Longueur();
    char* p = nullptr;
    // Init must succeed before Lock is tried, and an empty text is never locked. Either failure
    // deletes the memo here.
    if (memo->Init(static_cast<int32_t>(n)) != 0 || (n > 0 && memo->Lock(&p) != 0)) {
        delete memo;
        return nullptr;
    }
    if (n > 0) {
        std::memcpy(p, fTexte, n);
        memo->Unlock();
    }
    return memo;
}
