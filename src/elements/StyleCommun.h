// Small helpers shared by the named styles: fixed-size text fields, the
// whole numbers printed in automatic names and the reading of style chunks.
#pragma once

#include <cstdint>
#include <functional>

class TKivFile;

namespace kiv::elements {

// Copies at most size - 1 bytes of `text` (null: empty) into the field of
// `size` bytes and zero-fills the rest, the last byte included.
void RemplirChamp(char* field, int32_t size, const char* text);

// Keeps the field's text (cut to size - 1 characters) and zero-fills the
// bytes behind it.
void CompleterChamp(char* field, int32_t size);

// `value` / 100 truncated toward zero as a 32-bit number; values beyond the
// 32-bit range stop at its ends, not-a-number gives 0.
int32_t CentiemesEntiers(double value);

// Reads a style list chunk whose empty form keeps the styles already held:
// with a count of 0 the chunk is skipped by its length; otherwise
// `lireRecords` reads it from its start (the list's record reader). A list
// short of room for a record answers -1.
int16_t LireChunkStyles(TKivFile* file, const std::function<int16_t()>& lireRecords);

// Puts a style edited in a dialog into its list: a new record when no erased
// style is free (`efface` 0), else the erased style's place, whose
// identifier and sizes are kept. Answers the style's identifier, 0 when it
// could not be stored.
template <class S, class L>
uint32_t PlacerStyleEdite(L& liste, const S& edite, uint32_t efface) {
    if (efface == 0) {
        S* s = liste.template Construire<S>();
        if (s == nullptr)
            return 0;
        *s = edite;
        s->SetTaille(sizeof(S));
        s->SetTailleMax(sizeof(S));
        const uint32_t id = liste.AjouterNouveau();
        if (id == 0)
            s->~S();
        return id;
    }
    S* s = liste.GetStyle(efface);
    if (s == nullptr)
        return 0;
    const uint32_t taille = s->GetTaille();
    const uint32_t tailleMax = s->GetTailleMax();
    *s = edite;
    s->SetID(efface);
    s->SetTaille(taille);
    s->SetTailleMax(tailleMax);
    return efface;
}

}  // namespace kiv::elements
