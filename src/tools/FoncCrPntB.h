// The reference-point tools: a point at a click, or between two clicks at a
// distance, a percentage or a fraction of the way (1900 to 1903); the span
// between two clicks divided into a number of parts (1904) or into parts no
// longer than a distance (1905); points spread over a picked segment or
// circle by a number of parts (1907) or parts no longer than a distance
// (1909). Every point is built by its construction history from the
// reference-point settings; one undo removes all the points of one action.
#pragma once

#include "database/PntC.h"
#include "tools/FonctionT.h"

class PntB;

class FoncCrPntB : public FonctionT {
public:
    explicit FoncCrPntB(int16_t commande);

    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    // The point of the tool's command with `c` as its last point: built and
    // replayed, not added, the database locked; or null, unlocked.
    PntB* CalculNewPntB(const PntC& c);

    // The most parts a span or an element is divided into by a distance.
    static constexpr uint32_t kNbPartiesMax = 10000;

protected:
    // A point of history `fonction` with those points, the force and the
    // value; `sansPlace` is set when no record could be reserved.
    PntB* Construire(uint32_t fonction, const PntC* points, uint32_t nbPoints, uint32_t nbValeurs, double valeur,
                     bool* sansPlace = nullptr);
    // Points at i / parts of the way (history 1902) or of the element under
    // `c` (history 1908), i from `premier` to `dernier`, added as one undo
    // step and drawn; the result of the last one, -1 when room runs out.
    int16_t Repartir(const PntC& c, uint32_t parties, uint32_t premier, uint32_t dernier, uint32_t fonction);
    // Draws the points dividing the span from click 1 to p into `parties`.
    void TracerDivision(const XPoint3& p, uint32_t parties);
    // The number of parts no longer than the settings' distance for a length.
    uint32_t PartiesPourLongueur(double longueur) const;
    // The settings' count of parts, or 0 outside 2 to kNbPartiesMax: a
    // document may hold any count, whatever the palette allows.
    uint32_t PartiesDuNombre() const;
};

// 1904: the span divided into the settings' count of parts.
class FoncCrNPntB : public FoncCrPntB {
public:
    explicit FoncCrNPntB(int16_t commande = 1904);
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;
};

// 1905: the span divided into parts no longer than the settings' distance.
class FoncCrDPntB : public FoncCrPntB {
public:
    explicit FoncCrDPntB(int16_t commande = 1905);
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;
};

// 1907, 1909: points spread over a picked segment or circle, ends included.
class FoncCrNCerPntB : public FoncCrPntB {
public:
    explicit FoncCrNCerPntB(int16_t commande);
    bool AvecSnapSpecial(uint32_t* masque) override;
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;
};

// The reference-point commands: 1900 to 1905, 1907 and 1909.
bool EstCommandePntB(int16_t commande);
