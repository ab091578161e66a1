// The base of the two dimension elements (the linear chain dimension
// CotationL and the angular dimension CotationA): an origin, an end point,
// the normal of the dimension's plane and the identifier of its dimension
// style in the owning database's style list. It looks the styles up (copied
// out at each use, so that editing a style changes every dimension using it
// at the next drawing), writes measured values through a text template
// ("^0" stands for the value), gives the dimension's frame and plane, draws
// through the kind's explosion and stores these fields in the element record.
//
// Every dimension's type code has the low byte 12.
#pragma once

#include <cstdint>

#include "database/Element3D.h"

class StyleCotation;
class StyleTexte;
class Unite;

class Cotation : public ElementTx {
public:
    // Bytes the dimension base adds to the Element3D part on file.
    static constexpr int32_t kTailleDisquePropre = 74;
    // Bytes of one text template (at most 31 characters and the terminator);
    // also the longest written text of one dimension text, terminator
    // included.
    static constexpr int32_t kTailleTexte = 32;

    Cotation();
    ~Cotation() override = default;

    // --- the element operations ---
    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    void DoNeedDiskSpace(int32_t& size) override;
    void GetVElemParam(ElemParam* params) override;
    void Trace(TDessin* dessin) override;
    int16_t CalculEncombrement() override;
    void GetPlan(XPlan& plane, uint32_t n) override;
    bool IsPlan() override { return true; }
    void MajListeAnnexe(BaseDD* source) override;
    XVecteur3 GetNormal(uint32_t n) override;
    void GetOrigine(XPoint3* out) override;

    // --- the operations both kinds override ---
    // The tangent at the dimension's start; the base gives back `v`.
    virtual void GetTangenteDep(XVecteur3* v);
    // The frame the texts are written in; the base leaves the vectors.
    virtual void GetPlanTexte(XVecteur3& X, XVecteur3& Y, XVecteur3& Z);
    virtual void ResetTextePosition(uint32_t i);

    // --- data ---
    // The three geometric fields; the style too unless it is -1.
    void SetCotation(const XPoint3& origine, const XPoint3& extremite, const XVecteur3& normale, int16_t style);
    void SetOrigine(const XPoint3& p) { fOrigine = p; }
    void SetExtremite(const XPoint3& p) { fExtremite = p; }
    void SetNormale(const XVecteur3& n) { fNormale = n; }
    // Through the owning database's transform.
    XPoint3 GetOrigine();
    XPoint3 GetExtremite();
    void GetExtremite(XPoint3* out) { *out = GetExtremite(); }
    const XPoint3& GetOrigineStockee() const { return fOrigine; }
    const XPoint3& GetExtremiteStockee() const { return fExtremite; }
    const XVecteur3& GetNormaleStockee() const { return fNormale; }

    // Low 16 bits. 0.
    int16_t SetStyleIndex(uint32_t id) {
        fStyle = static_cast<int16_t>(id & 0xFFFF);
        return 0;
    }
    int16_t GetStyleIndex() const { return fStyle; }
    // Copies the designated style into `style`; leaves it as it was when the
    // identifier designates none.
    void GetStyleCotation(StyleCotation& style);
    // The text style of the dimension's style (looked up into a default
    // dimension style); `style` unchanged when none.
    void GetStyleTexteCotation(StyleTexte& style);

    // Writes `modele` into `out` (kTailleTexte bytes) with every "^0"
    // replaced by `valeur` in the style's unit. At most 31 characters: a
    // replacement that would not fit is left out whole.
    void TraiterTexte(StyleCotation* style, const char* modele, double valeur, char* out);
    // The written length of that text in database units: the text style's
    // height when the text is empty.
    double LongueurTexte(StyleCotation* style, const char* modele, double valeur);
    // X along the dimension, Y across it in its plane, Z its normal; unit.
    void GetPlan(XVecteur3& X, XVecteur3& Y, XVecteur3& Z);

    // The unit that writes the values of `style` in `base`: the style's own
    // unit of the application's list when it is not the database's, else
    // the database's length unit; null when there is none.
    static Unite* UniteDuStyle(BaseDD* base, const StyleCotation* style);
    // A value written in a unit (whole units without one) into out
    // (Unite::kTailleTexte bytes).
    static void EcrireValeur(Unite* unite, double valeur, char* out);

protected:
    Cotation(const Cotation& source) = default;
    // The length through the database's transform.
    double Longueur(double l);
    // A point and a vector through the database's transform.
    XPoint3 Transforme(XPoint3 p);
    // The pen of the explosions: texture, line weight, colour, pattern.
    void Plume(ProcAction& visitor);
    // A copy of the text template `modele` completed to 32 bytes.
    static void CopierTexte(char* champ, const char* modele);

    XPoint3 fOrigine;
    XPoint3 fExtremite;
    XVecteur3 fNormale;
    int16_t fStyle;
};

class Projection;

namespace kiv::elements {

// The whole projected copy of a linear or angular dimension whose plane
// faces a parallel projection, added to `cible` (the database installs it
// at launch): 1 when made, 0 when the dimension must be exploded instead,
// -1 when the record cannot be had.
int16_t CopieCotationProjeteeKiv(BaseDD* cible, ElemBase* cotation, Projection* projection);

}  // namespace kiv::elements
