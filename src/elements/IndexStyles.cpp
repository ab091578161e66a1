#include "elements/IndexStyles.h"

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

IndexStyles& GetIndexStyles() {
    return gIndex != nullptr ? *gIndex : gAbsents;
}

void SetIndexStyles(IndexStyles* index) {
    gIndex = index;
}

}  // namespace kiv::elements
