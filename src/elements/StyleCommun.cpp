/*
 * Keeps the fixed-size name fields terminated and zero-padded, turns lengths into the whole
 * numbers of automatic names, and reads a style list chunk. The field and number helpers hold no
 * state. The chunk reader looks at the length and count itself, then either skips the chunk or
 * rewinds and hands it to the caller's record reader.
 */
#include "elements/StyleCommun.h"

#include <cmath>
#include <cstring>

#include "foundation/Chaine.h"
#include "foundation/TKivFile.h"
#include "foundation/TMemo.h"
#include "platform/DataFork.h"

namespace kiv::elements {

void RemplirChamp(char* field, int32_t size, const char* text) {
    if (field == nullptr || size <= 0)
        return;
    std::memset(field, 0, static_cast<size_t>(size));
    if (text == nullptr)
        return;
    size_t n = strnlen(text, static_cast<size_t>(size - 1));
    std::memcpy(field, text, n);
}

void CompleterChamp(char* field, int32_t size) {
    if (field == nullptr || size <= 0)
        return;
    field[size - 1] = '\0';
    CompleterChaine(field, size, '\0');
}

int32_t CentiemesEntiers(double value) {
    double q = value / 100.0;
    // Not-a-number and range tests come before the cast, which is undefined for such values;
    // 15000.0 gives 150 and -250.0 gives -2.
    if (std::isnan(q))
        return 0;
    if (q >= 2147483647.0)
        return INT32_MAX;
    if (q <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(q);
}

int16_t LireChunkStyles(TKivFile* file, const std::function<int16_t()>& lireRecords) {
    if (file == nullptr)
        return kiv::platform::rfNumErr;
    int32_t debut = 0;
    int16_t err = file->GetDataMark(&debut);
    int32_t longueur = 0;
    int32_t nombre = 0;
    err |= file->Read(&longueur);
    err |= file->Read(&nombre);
    if (err != 0)
        return err;
    if (nombre == 0) {
        // An empty chunk keeps the styles already held.
        if (longueur < 4 || file->CheckLength(int64_t(longueur) - 4) != 0)
            return kiv::platform::eofErr;
        // The length counts the bytes after its own field, the count included: a length of 4 lands
        // at debut + 8.
        return file->SetDataMark(debut + 4 + longueur, kiv::platform::fsFromStart);
    }
    err = file->SetDataMark(debut, kiv::platform::fsFromStart);
    if (err != 0)
        return err;
    err = lireRecords();
    // No room for a record.
    return err == kMemoNoMemory ? int16_t(-1) : err;
}

}  // namespace kiv::elements
