// The angular dimension: the angle at a vertex between two directions,
// drawn as an arc of a chosen radius between the two sides, with an
// extension line along each side, an end mark at each end of the arc and one
// text that can show the angle in degrees ("^0") and the length of the arc
// ("^1"). The origin is the arc's start on the first side, the end point the
// arc's end on the second side. History 1508 rebuilds it.
#pragma once

#include <cstdint>

#include "elements/Cotation.h"
#include "geometry/PtVecX2.h"
#include "geometry/TAngle.h"

class Projection;
class StyleCotation;

class CotationA : public Cotation {
public:
    // The stored record size of the file format, written as the size word.
    static constexpr uint32_t kTailleOrigine = 340;
    // Bytes the angular dimension adds to the Element3D part on file.
    static constexpr int32_t kTailleDisquePropre = 186;
    // Type code of the older record, read into this kind.
    static constexpr int32_t kTypeAncien = 0x20C;
    // Longest written text of the angular dimension.
    static constexpr int32_t kMaxTexte = 30;

    enum : uint32_t { kAngle = 1508 };

    CotationA();
    ~CotationA() override = default;

    // --- the element operations ---
    int32_t GetType() override { return ElemType::kCotationA; }
    void GetName(char* out) override;
    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    // The older record (type 0x20C): no text angle (0 is kept).
    int16_t Read260199(TKivFile* file);
    void DoNeedDiskSpace(int32_t& size) override;
    int16_t DoExplosion(ProcAction& visitor) override;
    int16_t ModifierElem(TMatrice4* m, unsigned char force) override;
    double DistPtElem(XPoint3* p) override;
    int32_t GetHistoriquePos() override { return int32_t(sizeof(CotationA)); }
    int16_t ExecuteHisto(Historique* history) override;
    int16_t GetPt(XPoint3* out, uint32_t k) override;
    uint32_t CoinProche(XPoint3* p) override;
    void PointProche(XPoint3* p) override;
    void GetTangenteDep(XVecteur3* v) override;
    void GetPlanTexte(XVecteur3& X, XVecteur3& Y, XVecteur3& Z) override;
    void ResetTextePosition(uint32_t) override {}

    // --- initialisers and data ---
    int16_t ICotationA(BaseDD* base, ElemParam* params) { return IElement3D(base, params); }
    // The projected copy of `source` into `base`.
    int16_t ICotationA(BaseDD* base, CotationA* source, Projection* projection);
    void Init(double rappel1, double angle, double rappel2, const XPoint3& centre, const XVecteur2& position,
              double angleTexte);
    void SetTexte(const char* texte) { CopierTexte(fTexte, texte); }
    const char* GetTexte() const { return fTexte; }
    void SeTextePos(const XVecteur2& p) { fPosTexte = p; }
    const XVecteur2& GetTextePos() const { return fPosTexte; }
    XPoint3 GetCentre();
    void GetCentre(XPoint3* out) { *out = GetCentre(); }
    double GetAngle() const { return fAngle.GetAngleRadian(); }
    double GetRappel1() const { return fRappel1; }
    double GetRappel2() const { return fRappel2; }
    double GetAngleTexte() const { return fAngleTexte; }
    // The measured angle (radians) and the text's angle, as the property
    // dialog writes them.
    void SetAngle(double radians) { fAngle.SetAngleRadian(radians); }
    void SetAngleTexte(double a) { fAngleTexte = a; }
    bool IsCoherent();

    // Extension line of side 0 (the first) or of the second side; false
    // when there is none.
    bool GetLigneRappel(const StyleCotation& style, XPoint3& A, XPoint3& B, int16_t cote, bool force);
    // The template with "^0" the angle in degrees and "^1" the length in the
    // style's unit, at most 30 characters: a replacement that would not fit
    // is left out.
    void TraiterTexte(StyleCotation* style, const char* modele, double longueur, double degres, char* out);

    int16_t FCrCotationA(Historique* h);

private:
    XPoint3 fCentre;
    double fRappel1;
    TAngle fAngle;
    double fRappel2;
    XVecteur2 fPosTexte;
    double fAngleTexte;
    char fTexte[kTailleTexte];
};
