// The dimension tools that build dimensions: the distance between two
// clicks (1500), the automatic chains through every crossing of a cut line
// with the drawing (1501, 1511, 1516, 1517), the three chains of one cut
// line (1512, 1518), the chain of picked points (1502, 1503, 1514), the
// radius and diameter of a circle (1504 to 1507) and the angle (1508).
//
// Every one writes its clicks into the new dimension's construction
// history (the work plane's normal first) and lets the dimension compute
// itself; the history is kept when the document keeps histories or the
// dimension palette's 'hist' box is checked. The rubber band builds the
// same dimension, unregistered, from the cursor.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "database/PntC.h"
#include "tools/FonctionT.h"

class CotaParam;
class CotationA;
class CotationL;
class Historique;

// The dimension palette's settings of the tool's document; null without.
CotaParam* ParamsCotation(TKivDoc* doc);
// Whether a new dimension keeps its construction history.
bool GarderHistoriqueCotation(TKivDoc* doc);

class FoncCrCotation : public FonctionT {
public:
    explicit FoncCrCotation(int16_t commande = 1500);

    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    // A new dimension from the first two clicks and `c`, built in the
    // database's free room but not added: the database stays locked for the
    // caller. Null (database unlocked) when none could be built.
    CotationL* CalculNewCotation(const PntC& c);
};

class FoncCrCotAuto : public FonctionT {
public:
    explicit FoncCrCotAuto(int16_t commande);

    // Refuses the tool when the database has no room for the largest chain.
    int16_t IFonction(TKivDoc* doc, uint32_t commande) override;
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    // As FoncCrCotation's, from the cut line of the first two clicks.
    CotationL* CalculNewCotation(const PntC& c);

protected:
    // Builds from click 3 and adds the dimension (with an undo snapshot when
    // `instantane`); its identifier, 0 when none was added.
    uint32_t Ajouter(bool instantane);

private:
    // The history written before the chain's size is known.
    std::vector<uint64_t> fHistorique;
};

class FoncCrCotAuto3 : public FoncCrCotAuto {
public:
    explicit FoncCrCotAuto3(int16_t commande);

    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    int16_t GetPasse() const { return fPasse; }
    // The history function of the current pass.
    int32_t FonctionPasse() const;

private:
    int16_t fPasse = 1;
    uint8_t fVariante = 0;     // 1518: only the visible elements
    bool fInstantane = false;  // a pass of this cut line took the undo snapshot
};

class FoncCrCotChaine : public FonctionT {
public:
    explicit FoncCrCotChaine(int16_t commande);

    bool ForceContrainte() override { return fNbClicsVoulus == 3; }
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    CotationL* CalculNewCotation(const PntC& position);

    size_t GetNbPoints() const { return fPoints.size(); }
    int16_t GetMode() const { return fMode; }

private:
    int16_t Construire();

    std::vector<PntC> fPoints;  // the chain's points in the order picked
    int16_t fMode = 0;          // 1514: 1 the chain, 2 its overall dimension
};

class FoncCrCotRadial : public FonctionT {
public:
    explicit FoncCrCotRadial(int16_t commande);

    int16_t Do1() override;
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    CotationL* CalculNewCotation(const PntC& c);
};

class FoncCrCotAngle : public FonctionT {
public:
    FoncCrCotAngle();

    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    // From clicks 1 to 3 (vertex, first side, second side), the arc's radius
    // point a and the text's place b.
    CotationA* CalculNewCotation(const PntC& a, const PntC& b);

private:
    std::vector<uint64_t> fHistorique;
};
