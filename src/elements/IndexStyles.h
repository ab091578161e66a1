// What the use counts of the styles need of the text and dimension kinds:
// which style an element of theirs uses. Those kinds install the real
// answers when they are registered; until then no element uses a text or a
// dimension style. (Contours and rooms answer with their hatch index, an
// element operation of the database.)
#pragma once

#include <cstdint>

class ElemBase;

namespace kiv::elements {

class IndexStyles {
public:
    virtual ~IndexStyles() = default;
    // The text style of a text element (type 0x1000000D); 0 for none.
    virtual uint32_t StyleDuTexte(ElemBase* texte) = 0;
    // The dimension style of a dimension (type code with low byte 12); 0
    // for none.
    virtual uint32_t StyleDeCotation(ElemBase* cotation) = 0;
};

class IndexStylesAbsents : public IndexStyles {
public:
    uint32_t StyleDuTexte(ElemBase*) override { return 0; }
    uint32_t StyleDeCotation(ElemBase*) override { return 0; }
};

// The answers of the kinds of this library: a text's own style and a
// linear or angular dimension's own style.
class IndexStylesKiv : public IndexStyles {
public:
    uint32_t StyleDuTexte(ElemBase* texte) override;
    uint32_t StyleDeCotation(ElemBase* cotation) override;
};

// The answers in use; the absent ones unless others are installed. The
// object given stays the caller's; nullptr restores the default.
IndexStyles& GetIndexStyles();
void SetIndexStyles(IndexStyles* index);

}  // namespace kiv::elements
