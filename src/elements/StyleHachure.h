// Named hatch styles and the sorted list of them that every database owns.
// A style is a line hatch (parallel lines at an angle and a spacing), a
// bitmap pattern of the drawing device, or a vector pattern of up to ten
// segments repeated on a grid of cells; it also carries the pen of the fill
// and the parameters of a character pattern. Styles are never removed, only
// marked deleted (their slot may be reused).
#pragma once

#include <cstdint>

#include "foundation/ElemListe.h"
#include "foundation/ListeTrier.h"
#include "foundation/TKivFile.h"
#include "geometry/PtVecX2.h"

class BaseDD;
class ProcAction;
class TKivDoc;

class StyleHachure : public SElemListe {
public:
    static constexpr int32_t kTailleNom = 32;
    static constexpr int32_t kNbSegmentsMax = 10;
    // Bytes of one style in the list chunk: this plus 48 per segment.
    static constexpr int32_t kTailleFichier = 159;
    static constexpr int32_t kTailleSegmentFichier = 48;
    // The fewest bytes a stored style takes (the oldest layout, no segment).
    static constexpr int32_t kTailleFichierMin = 158;
    // Read code of a stored style whose segment count lies outside 0 to 10.
    static constexpr int16_t kErrNbSegments = -1;

    // Kinds.
    static constexpr unsigned char kHachure = 1;
    static constexpr unsigned char kMotif = 2;
    static constexpr unsigned char kMotifVectoriel = 3;

    StyleHachure();
    ~StyleHachure() override = default;
    StyleHachure(const StyleHachure&) = default;
    // Copies every field, the list header included.
    StyleHachure& operator=(const StyleHachure&) = default;

    // Kind 1 with these values; the name when given. 0.
    int16_t IHachure(const char* nom, double angle, double espacement, double decalage, int16_t typeTrait,
                     int16_t epaisseur, uint32_t couleur);
    // Kind 2 with this bitmap pattern. 0.
    int16_t IPattern(const char* nom, int32_t motif);
    // Kind 3 with the character pattern: the text (31 characters at most),
    // its number and the six reals (cell width and height, then the four
    // character reals; null keeps them). 0.
    int16_t ITexte(const char* nom, const char* texte, int32_t numero, const double* reels);
    // Kind 3 with the first n segments (each two points; n is kept within
    // 0 to 10), the others reset to (0, 0). 0.
    int16_t IPatternVectorielle(const char* nom, int32_t n, const XPoint2* segments);
    // Copies everything but the deleted byte, the use count, the identifier
    // and the sizes. 0.
    int16_t IStyleHachure(const StyleHachure& source);

    void GetName(char* out) override;
    // The style dialog; true when confirmed, the values written back.
    bool Edit(TKivDoc* document) override;
    // One cell of the vector pattern at the origin: a segment per pattern
    // segment, in order, in the plane z = 0.
    void Do(ProcAction& visitor) const;
    // Keeps at most 31 characters; null changes nothing.
    void SetName(const char* nom) override;
    bool EstEffacable() override { return efface != 0; }
    int16_t Effacer() override;
    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    // Use count. `owner` is the database (BaseDD*) whose elements are
    // counted, dead ones included; MAJNbUsed stores the count in the use
    // counter, IsNotUsed answers whether it is 0.
    bool IsNotUsed(void* owner) override { return Utilisations(static_cast<BaseDD*>(owner)) == 0; }
    void MAJNbUsed(void* owner) override { compteur = Utilisations(static_cast<BaseDD*>(owner)); }
    int32_t Utilisations(BaseDD* base);
    void DoNeedDiskSpace(int32_t& size) override;

    unsigned char GetGenre() const { return genre; }
    void SetGenre(unsigned char g) { genre = g; }
    unsigned char GetVersion() const { return version; }
    const char* GetNom() const { return nom; }
    double GetAngle() const { return angle; }
    double GetEspacement() const { return espacement; }
    double GetDecalage() const { return decalage; }
    int16_t GetTypeTrait() const { return typeTrait; }
    int16_t GetEpaisseur() const { return epaisseur; }
    uint32_t GetCouleurPropre() const { return couleur; }
    // The colour of the fill: the style's own when `propre` is not 0, when
    // there is no database or while the database does not force its
    // colour; else the database's forced colour.
    uint32_t GetCouleur(BaseDD* base, unsigned char propre) const;
    int32_t GetMotif() const { return motif; }
    void SetMotif(int32_t m) { motif = m; }
    const char* GetTexte() const { return texte; }
    int32_t GetNumero() const { return numero; }
    // 0 cell width, 1 cell height, 2 to 5 the character reals.
    double GetReel(int i) const { return i >= 0 && i < 6 ? reels[i] : 0.0; }
    int32_t GetNbSegments() const { return nbSegments; }
    // Start (0) or end (1) of segment i (from 0).
    XPoint2 GetSegment(int32_t i, int bout) const;

    // The values the style dialogs edit. The segment count is kept within 0
    // to 10; a segment or real outside its range changes nothing.
    void SetAngle(double a) { angle = a; }
    void SetEspacement(double e) { espacement = e; }
    void SetDecalage(double d) { decalage = d; }
    void SetTypeTrait(int16_t t) { typeTrait = t; }
    void SetEpaisseur(int16_t e) { epaisseur = e; }
    void SetCouleur(uint32_t c) { couleur = c; }
    void SetReel(int i, double v) {
        if (i >= 0 && i < 6)
            reels[i] = v;
    }
    void SetNbSegments(int32_t n) { nbSegments = n < 0 ? 0 : n > kNbSegmentsMax ? kNbSegmentsMax : n; }
    void SetSegment(int32_t i, int bout, const XPoint2& p) {
        if (i >= 0 && i < kNbSegmentsMax && (bout == 0 || bout == 1))
            segments[2 * i + bout] = p;
    }

private:
    unsigned char efface;
    unsigned char version;
    unsigned char genre;
    char nom[kTailleNom];
    double angle;
    double espacement;
    double decalage;
    int16_t typeTrait;
    int16_t epaisseur;
    uint32_t couleur;
    int32_t motif;
    char texte[kTailleNom];
    int32_t numero;
    double reels[6];  // cell width, cell height, four character reals
    int32_t nbSegments;
    XPoint2 segments[2 * kNbSegmentsMax];
};

class SHachureListe : public ListeTrier {
public:
    SHachureListe();
    // A copy of another list.
    explicit SHachureListe(SHachureListe* source);
    ~SHachureListe() override = default;

    // Reuse: the first style (deleted ones included) whose values but the
    // name and the segments equal the given ones. Otherwise a new style.
    // Its identifier; 0 when no record can be had. `reels` holds six values
    // (null: the defaults), `segments` 2 n points.
    uint32_t AddStyleHachure(unsigned char reutiliser, unsigned char genre, const char* nom, double angle,
                             double espacement, double decalage, int16_t typeTrait, int16_t epaisseur,
                             uint32_t couleur, int32_t motif, const char* texte, int32_t numero,
                             const double* reels, int32_t nbSegments, const XPoint2* segments);
    // The first style not deleted of the same name, else a new copy; 0 for
    // null or when no record can be had.
    uint32_t AddElem(StyleHachure* style);
    // Appends the three default styles of a new database; 1 when a style
    // could not be added, else 0.
    int16_t InitStylesDefaut();

    // Runs the style dialog on a default style and adds it, in the slot of
    // the first deleted style when there is one; a name a style not deleted
    // already has is refused with a question. The new identifier, or 0.
    uint32_t DialAdd(TKivDoc* document) override;

    // The chunk body after its tag. A count of 0 keeps the styles held; a
    // chunk that cannot be read whole changes nothing and answers its code.
    int16_t ReadListe(TKivFile* file) override;

    StyleHachure* GetStyle(uint32_t id);

    // The list does not know its database: the use counts are taken with
    // MAJNbUsed(base), and the plain MAJNbUsed does nothing.
    void MAJNbUsed() override {}
    void MAJNbUsed(BaseDD* base);

    static constexpr uint32_t kTag = FourCC("HACH");
    static constexpr uint32_t kChunk = FourCC("HAC1");
};

namespace kiv::elements {
// The hatch-style dialog that the interface installs; without it the
// contour services' answer stands.
using EditeurStyleHachure = bool (*)(TKivDoc* document, StyleHachure& style);
void SetEditeurStyleHachure(EditeurStyleHachure editeur);
EditeurStyleHachure GetEditeurStyleHachure();
}  // namespace kiv::elements
