/*
 * Answers which style a text or dimension uses, through one replaceable object. While no object is
 * installed, a static one that answers 0 serves, so callers need no null test.
 */
#include "elements/IndexStyles.h"

#include "elements/Cotation.h"
#include "elements/Texte.h"

namespace kiv::elements {

namespace {

IndexStylesAbsents gAbsents;
IndexStyles* gIndex = nullptr;

}  // namespace

uint32_t IndexStylesKiv::StyleDuTexte(ElemBase* texte) {
    if (texte == nullptr || texte->GetType() != ElemType::kTexte)
        return 0;
    return static_cast<Texte*>(texte)->GetStyleIndex();
}

uint32_t IndexStylesKiv::StyleDeCotation(ElemBase* cotation) {
    if (cotation == nullptr)
        return 0;
    const int32_t type = cotation->GetType();
    if (type != ElemType::kCotationL && type != ElemType::kCotationA)
        return 0;
    const int16_t style = static_cast<Cotation*>(cotation)->GetStyleIndex();
    // Tested before the cast, which would turn -1 into 4294967295 instead of "no style".
    return style > 0 ? uint32_t(style) : 0;
}

IndexStyles& GetIndexStyles() {
    return gIndex != nullptr ? *gIndex : gAbsents;
}

void SetIndexStyles(IndexStyles* index) {
    gIndex = index;
}

}  // namespace kiv::elements
