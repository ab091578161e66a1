// Named dimension styles and the sorted list of them that every database
// owns: the end marks at both ends of a dimension line, their size, the flag
// word of the drawing rules, the unit of the values and the text style of
// the texts. Styles are never removed, only marked erased.
#pragma once

#include <cstdint>

#include "foundation/ElemListe.h"
#include "foundation/ListeTrier.h"
#include "foundation/TKivFile.h"
#include "geometry/PtVecX2.h"

class BaseDD;
class TKivDoc;

class StyleCotation : public SElemListe {
public:
    static constexpr int32_t kTailleNom = 32;
    // Bytes of one style in the list chunk.
    static constexpr int32_t kTailleFichier = 48;

    // Bits of the flag word.
    static constexpr uint16_t kLignesAttache = 0x0001;
    static constexpr uint16_t kTextePerpendiculaire = 0x0002;
    static constexpr uint16_t kHorizontal = 0x0004;
    static constexpr uint16_t kCumul = 0x0100;
    static constexpr uint16_t kLigneJusquAuBout = 0x0200;
    static constexpr uint16_t kSansOrigine = 0x0400;
    static constexpr uint16_t kTexteLisible = 0x1000;

    StyleCotation();
    ~StyleCotation() override = default;
    StyleCotation(const StyleCotation&) = default;
    // Copies every field, the list header included.
    StyleCotation& operator=(const StyleCotation&) = default;

    // Stores the values, then names the style with SetName. 0.
    int16_t IStyleCotation(const char* nom, int16_t ext1, int16_t ext2, double extVal, uint16_t flag,
                           uint32_t styleTexte);
    // Copies name, end-mark types and size, unit index, flag word and text
    // style; not the erased mark or the list header. 0.
    int16_t IStyleCotation(const StyleCotation& source);

    void GetName(char* out) override;
    // A name that is null, empty or begins with "[" gives the automatic name
    // of the style's values; any other is kept to 31 characters.
    void SetName(const char* nom) override;
    bool EstEffacable() override { return efface != 0; }
    int16_t Effacer() override;
    // The style dialog on this style: true when confirmed.
    bool Edit(TKivDoc* document) override;
    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    // Use count. `owner` is the database (BaseDD*) whose elements are
    // counted, dead ones included; MAJNbUsed stores the count in the use
    // counter, IsNotUsed answers whether it is 0.
    bool IsNotUsed(void* owner) override { return Utilisations(static_cast<BaseDD*>(owner)) == 0; }
    void MAJNbUsed(void* owner) override { compteur = Utilisations(static_cast<BaseDD*>(owner)); }
    int32_t Utilisations(BaseDD* base);
    void DoNeedDiskSpace(int32_t& size) override { size += kTailleFichier; }

    void SetExt1Type(int16_t t) { ext1 = t; }
    void SetExt2Type(int16_t t) { ext2 = t; }
    void SetExtVal(double v) { extVal = v; }
    void SetStyleTexteIndex(uint32_t id) { styleTexte = static_cast<int16_t>(id & 0xFFFF); }
    void SetUniteIndex(int16_t u) { uniteIndex = u; }
    void SetFlag(uint16_t f) { flag = f; }
    void SetFlag(uint16_t bits, unsigned char on) { on != 0 ? FlagON(bits) : FlagOFF(bits); }
    void FlagON(uint16_t bits) { flag = static_cast<uint16_t>(flag | bits); }
    void FlagOFF(uint16_t bits) { flag = static_cast<uint16_t>(flag & ~bits); }
    void FlagONOFF(uint16_t bits) { flag = static_cast<uint16_t>(flag ^ bits); }
    bool Is(uint16_t bits) const { return (flag & bits) == bits; }
    uint16_t GetFlag() const { return flag; }
    int16_t GetExt1Type() const { return ext1; }
    int16_t GetExt2Type() const { return ext2; }
    double GetExtVal() const { return extVal; }
    int16_t GetStyleTexteIndex() const { return styleTexte; }
    int16_t GetUniteIndex() const { return uniteIndex; }
    const char* GetNom() const { return nom; }

    // Attach code of the texts: 7 (bottom left) for perpendicular texts,
    // else 8 (bottom centre).
    int16_t GetAttachPt() const { return Is(kTextePerpendiculaire) ? 7 : 8; }
    // Direction of the texts: (d, 0), or (0, -d) for perpendicular texts,
    // d the end-mark size or 1 when that is 0.
    XVecteur2 GetDirTexte() const;

    // Codes of an end-mark type in automatic names, at the first and at the
    // second end; "?" and the number for a type outside 0 to 8.
    static void CodeExtremite1(int16_t type, char* out);  // out: 16 bytes
    static void CodeExtremite2(int16_t type, char* out);  // out: 16 bytes

private:
    unsigned char efface;
    char nom[kTailleNom];
    int16_t ext1;
    int16_t ext2;
    double extVal;
    int16_t uniteIndex;
    uint16_t flag;
    int16_t styleTexte;
};

namespace kiv::elements {
// The style dialog: true when the user accepted the edited style (its name
// set through SetName). The dialogs install it; without it every edit is
// cancelled.
using EditeurStyleCotation = bool (*)(TKivDoc* document, StyleCotation& style);
void SetEditeurStyleCotation(EditeurStyleCotation editeur);
EditeurStyleCotation GetEditeurStyleCotation();
}  // namespace kiv::elements

class SCotListe : public ListeTrier {
public:
    SCotListe();
    // A copy of another list.
    explicit SCotListe(SCotListe* source);
    ~SCotListe() override = default;

    // Reuse: the first style (erased ones included) with the same end-mark
    // types, size, flag word and text style. Otherwise a new style. Its
    // identifier; 0 when no record can be had.
    uint32_t AddStyleCotation(unsigned char reutiliser, const char* nom, uint32_t styleTexte, int16_t ext1,
                              int16_t ext2, double extVal, uint16_t flag);
    // The first style not erased of the same name, else a new copy; 0 for
    // null or when no record can be had.
    uint32_t AddElem(StyleCotation* style);
    // A new style by dialog, from the style of the document's dimension
    // parameters: the first erased style's slot is reused, else a record is
    // appended. A name that a style not erased has is refused (message
    // 222). The identifier, or 0 when cancelled or refused.
    uint32_t DialAdd(TKivDoc* document) override;
    // Appends the nine default styles of a new database; 1 when a style
    // could not be added, else 0.
    int16_t InitStylesDefaut();

    // The chunk body after its tag; the chunk's styles replace the list's.
    // A chunk that cannot be read whole changes nothing and answers its code.
    int16_t ReadListe(TKivFile* file) override;

    StyleCotation* GetStyle(uint32_t id);

    // The list does not know its database: the use counts are taken with
    // MAJNbUsed(base), and the plain MAJNbUsed does nothing.
    void MAJNbUsed() override {}
    void MAJNbUsed(BaseDD* base);

    static constexpr uint32_t kTag = FourCC("COTA");
    static constexpr uint32_t kChunk = FourCC("SCO1");
};
