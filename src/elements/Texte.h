// The text element: one block of text of one or more lines, at most 2047
// characters, placed in a plane by an origin, a height vector (up along the
// characters, its length the character height) and a width vector (along the
// baseline), with an attach point, a frame type, a text style and a
// paragraph width at which lines wrap.
//
// The text is kept as UTF-16 and stored in files as Mac Roman. Layout
// (line breaks and widths) comes from the system's text layout
// (platform/MiseEnPageTexte.h) and is cached in the record with the style
// values, the text revision and the layout service it was made with, so
// that a redraw does not lay the text out again. The cache holds no
// pointer: records stay movable as bytes.
//
// Histories: 1400 a text at a point, 1401 a text whose attach point follows
// a direction point, 1404 and 1405 a text along two points (1405 wraps at
// their distance), 1607 the label of the room a point lies on.
#pragma once

#include <cstdint>
#include <string>

#include "database/Element3D.h"
#include "platform/MiseEnPageTexte.h"

class ContourPiece;
class StyleTexte;
class STxtListe;

class Texte : public ElementTx {
public:
    // The stored record size of the file format (152 of the element base, 4232 of the
    // text's own fields with the 2048-unit buffer), written as the size word.
    static constexpr uint32_t kTailleOrigine = 4384;
    // Bytes the text adds to the Element3D part on file, before its
    // characters.
    static constexpr int32_t kTailleDisquePropre = 115;
    // Characters a text holds, and the size of its buffer with the
    // terminator.
    static constexpr int32_t kMaxCaracteres = 2047;
    static constexpr int32_t kTailleTampon = 2048;
    // Lines whose layout is kept with the text; longer texts are laid out
    // again each time.
    static constexpr int32_t kLignesCache = 32;

    // Type code of the older text record, read into this kind.
    static constexpr int32_t kTypeAncien = 13;

    // Class bits of the flag word.
    static constexpr uint32_t kHauteurPropre = 0x80000000;
    static constexpr uint32_t kOutilTexte1 = 0x40000000;
    static constexpr uint32_t kOutilTexte2 = 0x20000000;

    enum : uint32_t {
        kCreaTxt1Pt = 1400,
        kCreaTxtLTexte = 1401,
        kCreaTxt2Pt = 1404,
        kCreaTxt2PtParagraphe = 1405,
        kCreaTxtPiece = 1607,
    };

    Texte();
    ~Texte() override = default;
    Texte& operator=(const Texte& source);

    // --- the element operations ---
    int32_t GetType() override { return ElemType::kTexte; }
    void GetName(char* out) override;
    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    // The older record of type 13 (revisions 1 and 2).
    int16_t Read240905(TKivFile* file);
    void DoNeedDiskSpace(int32_t& size) override;
    void GetVElemParam(ElemParam* params) override;
    int16_t DoExplosion(ProcAction& visitor) override;
    int16_t CoupeGreen(TDessin* dessin) override;
    void Trace(TDessin* dessin) override;
    void TraceEncombrement(TDessin* dessin) override;
    int16_t CalculEncombrement() override;
    int16_t ModifierElem(TMatrice4* m, unsigned char force) override;
    double DistPtElem(XPoint3* p) override;
    int32_t GetHistoriquePos() override { return int32_t(sizeof(Texte)); }
    int16_t ExecuteHisto(Historique* history) override;
    int16_t GetPt(XPoint3* out, uint32_t n) override;
    uint32_t CoinProche(XPoint3* p) override;
    void PointProche(XPoint3* p) override;
    void GetPlan(XPlan& plane, uint32_t n) override;
    bool IsPlan() override { return true; }
    void MajListeAnnexe(BaseDD* source) override;
    XVecteur3 GetNormal(uint32_t n) override;
    void GetOrigine(XPoint3* out) override;

    // --- data ---
    void SetOrigine(const XPoint3& p) { fOrigine = p; }
    void SetVecHauteur(const XVecteur3& v) { fHauteur = v; }
    void SetVecLargeur(const XVecteur3& v) { fLargeur = v; }
    // Through the database's placement.
    XPoint3 GetOrigine();
    XVecteur3 GetVecHauteur();
    XVecteur3 GetVecLargeur();
    const XPoint3& GetOrigineStockee() const { return fOrigine; }
    const XVecteur3& GetVecHauteurStocke() const { return fHauteur; }
    const XVecteur3& GetVecLargeurStocke() const { return fLargeur; }

    void SetStyleIndex(uint32_t id) { fStyle = id; }
    uint32_t GetStyleIndex() const { return fStyle; }
    // Copies the text's style into `style`; leaves it as it was when the
    // identifier designates no style or an erased one.
    void GetStyleTexte(StyleTexte& style);

    void SetAttachPt(int16_t code);
    int16_t GetAttachPt() const { return fAttache; }
    int16_t SetEncadrement(int16_t code) {
        fEncadrement = code;
        return 0;
    }
    int16_t GetEncadrement() const { return fEncadrement; }
    int16_t SetLargeurParagraphe(double largeur);
    double GetLargeurParagraphe() const { return fLargeurParagraphe; }
    unsigned char GetRevision() const { return fRevision; }

    // Keeps the first min(length, 2047) units, then the terminator. 0.
    int16_t SetTexte(const std::u16string& texte);
    int16_t SetTexte(const char16_t* texte, int32_t longueur);
    // Mac Roman, converted character by character.
    int16_t SetTexteMacRoman(const char* texte);
    std::u16string GetTexte() const;
    const char16_t* GetTexteBrut() const { return fTexte; }
    // The text in Mac Roman, zero-terminated, into a buffer of 2048 bytes.
    // A character without a Mac Roman form is written '?'; their number is
    // the answer.
    int32_t GetCharTexte(char* out) const;
    // Takes the label `piece` makes of this text (its template expanded,
    // the text's first 255 characters given as the label it had): true when
    // the text changed. A label that does not fit leaves the text as it
    // was.
    bool PrendreEtiquette(ContourPiece& piece);
    int32_t Length() const;
    bool IsEmpty() const { return fTexte[0] == 0; }
    bool IsCoherent() const;

    // The drawing origin; the box is recomputed first when it is stale.
    XPoint3 GetOrigineTrace();
    // The orientation of the width vector in the frame of the text's normal,
    // radians; and turning it (both lengths and the angle between the
    // vectors kept).
    int16_t GetOrientation(double* angle);
    int16_t SetOrientation(double angle);
    // Mirrors the text left to right about its box's vertical middle line.
    void Retourner();

    // --- layout (text box, measuring) ---
    // Breaks and measures the lines: the widest line scaled to the style's
    // height, and the number of lines. With `largeurs`, the line widths in
    // points at the 20-point reference size; with `debuts`, the line starts;
    // each for at most `max` lines.
    void LargeurTexteNBLigne(double* largeur, int32_t* n, double* largeurs = nullptr,
                             int32_t* debuts = nullptr, int32_t max = 0);
    // The width of the widest line measured at size 128 and scaled to the
    // style's height; the style's height when every line is empty.
    double LargeurTexte();
    double GetAscent();
    // The four corners (top-left, bottom-left, bottom-right, top-right) and,
    // when asked, the fourteen reference points. Rescales the stored vectors
    // of a text that follows its style's height.
    void Get4Pt(XPoint3* coins, XPoint3* points = nullptr);
    void GetParamDessin(StyleTexte& style, XPoint3* point, XVecteur3* hauteur, XVecteur3* largeur,
                        double* interligne, double* paragraphe);
    bool Contient(const XPoint3& p);
    void TraceSkelette(TDessin* dessin);
    int16_t DoExploseMultiline(ProcAction& visitor);
    int16_t DoSkelette(ProcAction& visitor);

    int16_t FCreaTxt1Pt(Historique* h);
    int16_t FCreaTxtLTexte(Historique* h);
    int16_t FCreaTxt2Pt(Historique* h);
    int16_t FCreaTxtPiece(Historique* h);

private:
    // The layout of the text with the style in use, from the cache when it
    // still holds; lines beyond the cache are laid out into a scratch table.
    struct MiseEnPage {
        int32_t n;
        double largeurLigne;  // points, 0 without paragraph width
        const kiv::platform::LigneTexte* lignes;
    };
    MiseEnPage Disposer(const StyleTexte& style);
    // Line i's counted width in points (the paragraph width for a wrapped
    // line).
    double LargeurLigne(const MiseEnPage& m, int32_t i) const;
    // The style in use: the text's own, else the default one.
    void StyleEnUsage(StyleTexte& style);
    double HauteurReference(const StyleTexte& style) const;
    // The common part of the constructions: normal, origin and height.
    int16_t Preparer(Historique* h, XVecteur3& N, XPoint3& O, double& hauteur, StyleTexte& style);
    int16_t Terminer(int16_t code);
    void Placer(const XVecteur3& N, const XPoint3& O, double hauteur, const StyleTexte& style);
    void Plume(ProcAction& visitor);
    // Mac Roman characters of the units [a, b) into out (zero-terminated).
    void Caracteres(int32_t a, int32_t b, char* out) const;

    unsigned char fRevision;
    unsigned char fOctet2;
    int16_t fAttache;
    int16_t fEncadrement;
    XPoint3 fOrigine;
    XPoint3 fOrigineTrace;
    XVecteur3 fHauteur;
    XVecteur3 fLargeur;
    uint32_t fStyle;
    double fLargeurParagraphe;
    double fReserve1;
    double fReserve2;
    int32_t fReserve3;
    char16_t fTexte[kTailleTampon];

    // Layout cache (not stored).
    uint32_t fRevisionTexte;
    uint64_t fCleCache;
    int32_t fNbLignesCache;
    double fLargeurLigneCache;
    kiv::platform::LigneTexte fLignesCache[kLignesCache];
};

// The element services' text side, used by explosion visitors and copies.
// A new text at the end of its database's block: string (Mac Roman),
// origin, vectors, attach point 0 and style; non-zero when the string does
// not fit (nothing set).
int16_t TexteSetTexte(ElemBase* texte, const char* chaine, const XPoint3& origine,
                      const XVecteur3& hauteur, const XVecteur3& largeur, uint32_t style);
// Whether a text contains a point of its plane (the database's search).
bool TexteContientPoint(ElemBase* texte, const XPoint3& p);
