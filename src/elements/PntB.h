// The construction point: one point of space that other constructions snap
// to, drawn as a small cross or square. Besides its position it carries a
// colour and its force, a length: the half-size of the drawn cross and
// square and of its bounding box, and the radius within which picking counts
// as a hit. It is placed directly (no history) or computed from a history:
// at a point (1900), at a distance (1901), at a percentage (1902) or at a
// fraction (1903) of the way between two points, or at a percentage along a
// segment or an arc (1908).
#pragma once

#include <cstdint>

#include "database/ElemBase.h"

class PntB : public ElemBase {
public:
    // The stored record size of the file format, written as the size word.
    static constexpr uint32_t kTailleOrigine = 132;
    // Bytes the point adds to the ElemBase part on file.
    static constexpr int32_t kTailleDisquePropre = 36;

    enum : uint32_t {
        kAuPoint = 1900,
        kDistance = 1901,
        kPourcentage = 1902,
        kFraction = 1903,
        kSurElement = 1908,
    };

    PntB();
    ~PntB() override = default;

    // --- the element operations ---
    int32_t GetType() override { return ElemType::kPntB; }
    void GetName(char* out) override;
    // The point's property dialog (through the database's services).
    bool Edit(TKivDoc* document) override;
    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    void DoNeedDiskSpace(int32_t& size) override;
    void GetVElemParam(ElemParam* params) override;
    uint32_t GetCouleur(unsigned char propre) override;
    void SetCouleur(uint32_t colour) override { fCouleur = colour; }
    int16_t DoExplosion(ProcAction& visitor) override;
    void Trace(TDessin* dessin) override;
    int16_t CalculEncombrement() override { return 1; }
    int16_t GetEncombrement(XPoint3* min, XPoint3* max) override;
    // A point always stands somewhere: it is never an empty element.
    bool EstVide() override { return false; }
    int16_t ModifierElem(TMatrice4* m, unsigned char force) override;
    double DistPtElem(XPoint3* p) override;
    int32_t GetHistoriquePos() override { return int32_t(sizeof(PntB)); }
    int16_t ExecuteHisto(Historique* history) override;
    int16_t GetPt(XPoint3* out, uint32_t n) override;
    uint32_t CoinProche(XPoint3*) override { return 0; }
    bool IsIn(EqListe* masks) override;

    // --- own operations ---
    int16_t IPntB(const XPoint3& position, BaseDD* base, ElemParam* params, double force);
    void SetPnt(const XPoint3& p) { fPosition = p; }
    // Through the owning database's transform.
    XPoint3 GetPnt();
    const XPoint3& GetPntStocke() const { return fPosition; }
    double GetForce() const { return fForce; }
    void SetForce(double f) { fForce = f; }

private:
    XPoint3 fPosition;
    uint32_t fCouleur;
    double fForce;
};
