// The linear dimension: one straight dimension line carrying a chain of n
// sub-dimensions (a length, the extension at its end, a text offset and a
// text template each), drawn with extension lines, end marks and one text
// per sub-dimension. It serves a distance between two points (history
// 1500), a chain through m points (1502, 1503), an automatic chain through
// the crossings of a probe segment with the drawing (1501, 1511, 1513, 1516,
// 1517) and the radius or diameter of a circle or arc (1504 to 1507).
//
// The n sub-dimension records lie right behind the fixed part of the record
// and the construction history behind them, so that the record grows by 64
// bytes per sub-dimension. A record is made with CotationL::Nouveau, which
// reserves that room.
#pragma once

#include <cstdint>

#include "database/CopieBDD.h"
#include "elements/Cotation.h"
#include "geometry/PtVecX2.h"

class Projection;
class StyleCotation;

// One sub-dimension: the same 64 bytes in memory and in the file.
struct SousCotL {
    double longueur;     // along the line from the previous point
    double rappel;       // signed extension at this sub-dimension's end
    XVecteur2 decalage;  // text offset, x along the line, y across
    char texte[Cotation::kTailleTexte];
};

class CotationL : public Cotation {
public:
    // The stored record size of the file format without sub-dimensions, written in the
    // size word with 64 bytes per sub-dimension.
    static constexpr uint32_t kTailleOrigine = 240;
    static constexpr uint32_t kTailleSousCot = 64;
    // Bytes the linear dimension adds to the Element3D part on file, before
    // its sub-dimensions.
    static constexpr int32_t kTailleDisquePropre = 86;
    // Most sub-dimensions of an automatic chain, and most crossings asked of
    // one element and kept in all.
    static constexpr uint32_t kMaxAuto = 200;
    static constexpr int32_t kMaxDistances = 199;
    // Flag of a dimension whose texts are turned over.
    static constexpr uint32_t kRetourne = 0x80000000;

    enum : uint32_t {
        kDeuxPoints = 1500,
        kAuto = 1501,
        kChaine = 1502,
        kChaine2 = 1503,
        kRayonInt = 1504,
        kRayon = 1505,
        kDiametreInt = 1506,
        kDiametre = 1507,
        kAutoSO = 1511,
        kAutoTotal = 1513,
        kAuto2 = 1516,
        kAutoSO2 = 1517,
    };

    CotationL();
    ~CotationL() override = default;

    // Room for a linear dimension of n sub-dimensions and a history of that
    // many points and parameters at the end of the database's block; null
    // when there is no room.
    static CotationL* Nouveau(BaseDD& base, uint32_t n, uint32_t nbPntC = 0, uint32_t nbParam = 0);
    // The bytes of a record of n sub-dimensions without history; 0 when too
    // large.
    static uint32_t TailleSansHistorique(uint64_t n);
    // The size word's part of the sub-dimensions.
    static uint32_t TailleOrigineSousCot(ElemBase* element);

    // --- the element operations ---
    int32_t GetType() override { return ElemType::kCotationL; }
    void GetName(char* out) override;
    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    void DoNeedDiskSpace(int32_t& size) override;
    int16_t DoExplosion(ProcAction& visitor) override;
    int16_t ModifierElem(TMatrice4* m, unsigned char force) override;
    double DistPtElem(XPoint3* p) override;
    int32_t GetHistoriquePos() override;
    int16_t ExecuteHisto(Historique* history) override;
    int16_t GetPt(XPoint3* out, uint32_t k) override;
    uint32_t CoinProche(XPoint3* p) override;
    void PointProche(XPoint3* p) override;
    void GetTangenteDep(XVecteur3* v) override;
    void GetPlanTexte(XVecteur3& X, XVecteur3& Y, XVecteur3& Z) override;
    void ResetTextePosition(uint32_t i) override;

    // --- initialisers ---
    // Element attributes, n sub-dimensions (texts emptied). -1, changing
    // nothing of the count, when n sub-dimensions do not fit in the record.
    int16_t ICotationL(BaseDD* base, ElemParam* params, uint32_t n);
    // The projected copy of `source` into `base` (the record must hold the
    // source's sub-dimensions; -1 otherwise).
    int16_t ICotationL(BaseDD* base, CotationL* source, Projection* projection);
    void Init1(double rappel1, double longueur, double rappel, const XVecteur2* decalage);
    void Init2(double rappel1) { SetLRap1F(rappel1); }
    void Init3(uint32_t i, double longueur, double rappel, const XVecteur2* decalage, const char* texte);
    void SetLRap1F(double r) { fRappel1 = r; }
    double GetLRap1F() const { return fRappel1; }
    // Template of sub-dimension i, or of all for 0; null changes nothing.
    void SetTexte(uint32_t i, const char* texte);

    uint32_t GetNbSousCotL() const { return fNb; }
    // Sub-dimension i (1 to n); null outside.
    SousCotL* GetSousCotL(uint32_t i);

    // The reference position of sub-dimension i's text.
    XPoint3 GetTextePos(uint32_t i);
    // The sub-dimension whose text (mode 1) or middle (mode 2) is nearest to
    // p; 1 when none.
    uint32_t ChercherSousCotLIndex(const XPoint3& p, int16_t mode);
    // Removes point k of the chain; false when refused.
    bool SuppressionSousCot(uint32_t k);
    // Extension line k; false when there is none.
    bool GetLigneRappel(const StyleCotation& style, XPoint3& A, XPoint3& B, uint32_t k, bool force);
    bool IsCoherent();

    // Inserts x into the sorted table of *n doubles unless an entry lies
    // closer than 1.0; the table must have room for one more.
    static void InserTab(double x, double* table, int32_t* n);

    int16_t FCrCotationL(Historique* h);
    int16_t FCrCotationLChaine(Historique* h);
    int16_t FCrCotationLAuto(Historique* h);
    int16_t FCrCotationLRadial(Historique* h, bool interieur);

private:
    static uint32_t PositionSousCot();
    SousCotL* Sous() { return reinterpret_cast<SousCotL*>(reinterpret_cast<char*>(this) + PositionSousCot()); }
    // Sets n and the record size for n sub-dimensions and a history of
    // `histo` bytes; false, changing nothing, when they do not fit.
    bool Redimensionner(uint32_t n, uint32_t histo);
    // The points of the chain from the stored origin and end point, through
    // the transform.
    XPoint3 PointChaine(uint32_t k);

    uint32_t fNb;
    double fRappel1;
};

static_assert(sizeof(SousCotL) == CotationL::kTailleSousCot);

namespace kiv::elements {

// What splitting a chain needs of the linear dimension (installed at
// launch).
class ServicesCotationLKiv : public ServicesCotationL {
public:
    int32_t GetNbSousCotL(ElemBase* cotation) override;
    double GetLRap1F(ElemBase* cotation) override;
    uint32_t TailleCotationL1() override;
    ElemBase* ConstruireSousCotation(BaseDD* base, void* place, ElemBase* source, int32_t s, double rapport,
                                     double* rapportSuivant) override;
};
ServicesCotationLKiv& GetServicesCotationLKiv();

}  // namespace kiv::elements
