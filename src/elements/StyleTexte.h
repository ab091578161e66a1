// Named text styles and the sorted list of them that every database owns.
//
// A style names its fonts (one name per platform), never numbers them: the
// font number is looked up each time a text is measured or drawn. Styles are
// never removed from their list, only marked erased, so that the identifiers
// held by texts and dimension styles stay valid. Texts are Mac Roman.
#pragma once

#include <cstdint>

#include "foundation/ElemListe.h"
#include "foundation/ListeTrier.h"
#include "foundation/TKivFile.h"

class BaseDD;
class TKivDoc;

class StyleTexte : public SElemListe {
public:
    static constexpr int32_t kTailleNom = 32;
    static constexpr int32_t kTaillePolice = 64;
    // Bytes of one style in the list chunk.
    static constexpr int32_t kTailleFichier = 190;

    StyleTexte();
    ~StyleTexte() override = default;
    StyleTexte(const StyleTexte&) = default;
    // Copies every field, the list header and the erased mark included.
    StyleTexte& operator=(const StyleTexte&) = default;

    // Stores the values (font names cut to 63 characters), then names the
    // style with SetName; the platform does not change. 0.
    int16_t IStyleTexte(const char* nom, double hauteur, double interligne,
                        double largeurSurHauteur, int16_t face, int16_t attachPt,
                        int16_t encadrement, const char* policeMac, const char* policeDOS);
    // Copies name, platform, sizes, face, attach point, frame and both font
    // names; not the erased mark, the version or the list header. 0.
    int16_t IStyleTexte(const StyleTexte& source);

    // Name, sizes, face, attach point, frame and both font names compared
    // exactly; platform and version are not.
    bool operator!=(const StyleTexte& other) const;
    bool operator==(const StyleTexte& other) const { return !(*this != other); }

    void GetName(char* out) override;
    // A name that is null, empty or begins with "[" gives the automatic name
    // of the style's values; any other is kept to 31 characters.
    void SetName(const char* nom) override;
    bool EstEffacable() override { return efface != 0; }
    // The style dialog (installed by the dialogs); cancelled without it.
    bool Edit(TKivDoc* document) override;
    int16_t Effacer() override;
    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    // Use count. `owner` is the database (BaseDD*) whose elements are
    // counted, dead ones included; MAJNbUsed stores the count in the use
    // counter, IsNotUsed answers whether it is 0.
    bool IsNotUsed(void* owner) override { return Utilisations(static_cast<BaseDD*>(owner)) == 0; }
    void MAJNbUsed(void* owner) override { compteur = Utilisations(static_cast<BaseDD*>(owner)); }
    int32_t Utilisations(BaseDD* base);
    void DoNeedDiskSpace(int32_t& size) override { size += kTailleFichier; }

    // 'M' or 'D': 0; any other letter: -1, nothing changes.
    int16_t SetPlateForme(char plateForme);
    char GetPlateForme() const { return plateForme; }
    // The DOS name for 'D', the Mac name for any other letter; 0 means the
    // style's own platform.
    const char* GetPoliceName(char plateForme = 0) const;
    // -1 for a name over 63 characters (nothing changes), else 0.
    int16_t SetPoliceName(const char* nom, char plateForme = 0);

    int16_t SetHauteurTexte(double h) {
        hauteur = h;
        return 0;
    }
    int16_t SetInterligne(double i) {
        interligne = i;
        return 0;
    }
    int16_t SetLargeurSurHauteur(double r) {
        largeurSurHauteur = r;
        return 0;
    }
    int16_t SetFace(int16_t f) {
        face = f;
        return 0;
    }
    int16_t SetAttachPt(int16_t a) {
        attachPt = a;
        return 0;
    }
    int16_t SetTypeEncadrement(int16_t e) {
        encadrement = e;
        return 0;
    }
    double GetHauteurTexte() const { return hauteur; }
    double GetInterligne() const { return interligne; }
    double GetLargeurSurHauteur() const { return largeurSurHauteur; }
    int16_t GetFace() const { return face; }
    int16_t GetAttachPt() const { return attachPt; }
    int16_t GetTypeEncadrement() const { return encadrement; }
    unsigned char GetVersion() const { return version; }
    const char* GetNom() const { return nom; }

    // Height of the characters above the baseline: text height x ascent /
    // (ascent + descent) of the font in use, measured at size 128. When no
    // font can be measured, the whole text height.
    double GetAscent() const;

private:
    void NomAutomatique(char* out) const;

    unsigned char efface;
    unsigned char version;
    char nom[kTailleNom];
    char plateForme;
    double hauteur;
    double interligne;
    double largeurSurHauteur;
    int16_t face;
    int16_t attachPt;
    int16_t encadrement;
    char policeMac[kTaillePolice];
    char policeDOS[kTaillePolice];
};

namespace kiv::elements {
// The style dialog: true when the user accepted the edited style. The
// dialogs install it; without it every edit is cancelled.
using EditeurStyleTexte = bool (*)(TKivDoc* document, StyleTexte& style);
void SetEditeurStyleTexte(EditeurStyleTexte editeur);
EditeurStyleTexte GetEditeurStyleTexte();
}  // namespace kiv::elements

class STxtListe : public ListeTrier {
public:
    STxtListe();
    // A copy of another list.
    explicit STxtListe(STxtListe* source);
    ~STxtListe() override = default;

    // Reuse: the first style (erased ones included) whose font for its own
    // platform, sizes, face, attach point and frame equal the given ones.
    // Otherwise a new style. Its identifier; 0 when no record can be had.
    uint32_t AddStyleTexte(unsigned char reutiliser, const char* nom, double hauteur,
                           double interligne, double largeurSurHauteur, int16_t face,
                           int16_t attachPt, int16_t encadrement, const char* policeMac,
                           const char* policeDOS);
    // A style of the same name (not erased) that equals the given one, else
    // a new copy; 0 for null or when no record can be had.
    uint32_t AddElem(StyleTexte* style);
    // Appends the eight default styles of a new database; the OR of the
    // failures (1 when a style could not be added).
    int16_t InitStylesDefaut();

    // The creation dialog: a working style from the document's current
    // text style (or the defaults of a new style), edited, refused with
    // message 222 when a style of its name exists, then stored in the first
    // erased style's place or added. Its identifier; 0 when cancelled,
    // refused or out of memory.
    uint32_t DialAdd(TKivDoc* document) override;

    // The chunk body after its tag. A count of 0 keeps the styles held; a
    // chunk that cannot be read whole changes nothing and answers its code.
    int16_t ReadListe(TKivFile* file) override;

    // The style of an identifier, with one counted lock; null when none.
    StyleTexte* GetStyle(uint32_t id);

    // The list does not know its database: the use counts are taken with
    // MAJNbUsed(base), and the plain MAJNbUsed does nothing.
    void MAJNbUsed() override {}
    void MAJNbUsed(BaseDD* base);

    static constexpr uint32_t kTag = FourCC("TEXT");
    static constexpr uint32_t kChunk = FourCC("STX1");
};
