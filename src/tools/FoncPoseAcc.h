// The tools that place a 3D object of the document's object library: at one
// point of the work plane (1700), as a row of copies along a line (1701
// every step, 1709 spread evenly), as a grid of copies over three points
// (1702), turned towards a second point (1703), or stretched onto three
// points (1704 width in proportion, 1705 width from the third point).
//
// The object is built from a construction history holding the clicks and
// the placing settings of the 3D object settings; the element computes its
// axes, copies and steps from it. The rubber band shows the object the click
// would place, built in the database's free room and never added.
#pragma once

#include <functional>

#include "tools/FonctionT.h"

class Acc3Param;
class Accessoire3D;
class Historique;

class FoncPoseAcc : public FonctionT {
public:
    FoncPoseAcc();

    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;
    // "A" and "a": the insertion point of the object settings one place on
    // or back along the cycle of the box's points.
    void SwapParam1() override;
    void SwapParam2() override;

    // Builds (not adds) the object that the last point `dernier` gives: null
    // (the database unlocked) on any failure, else the element with the
    // database's locks held. With `demander`, a library entry that does not
    // load lets the user choose a library document; a preview never asks.
    virtual Accessoire3D* CalculNewAcc(const PntC& dernier, bool demander = true);

    // The preview the rubber band draws for the cursor's point: built as
    // the last click would build it and flagged as it is drawn (the plain
    // pen, 0x2000, unless the tool shows the element's own). Null when the
    // library does not load or nothing can be built; else locked.
    virtual Accessoire3D* Apercu(const PntC& curseur);

    // The insertion-point cycle: the point after `type` (or before it,
    // `avant` false); a type outside the cycle stays.
    static int16_t PointInsertionVoisin(int16_t type, bool avant);

protected:
    explicit FoncPoseAcc(int16_t commande, int32_t clics);

    Acc3Param* GetAcc3Param() const;
    bool AvecHistorique() const;
    // The library entry of the settings when it loads; else, with
    // `demander`, the entry the user chooses (stored into the settings); 0
    // when none.
    uint32_t EntreeChargee(bool demander);
    // The common steps: reserves the object with a history of `commande`
    // and the given counts, lets `remplir` store its points and values,
    // replays it and, with histories off, drops the history.
    Accessoire3D* Construire(bool demander, uint32_t commande, uint32_t nbPnt, uint32_t nbVal,
                             const std::function<void(Historique&)>& remplir);
    // The work plane's axes, X and Y scaled to 1000 x their scale, and Z
    // = X x Y scaled to 1000 x scale Z.
    void Axes(XVecteur3& x, XVecteur3& y, XVecteur3& z) const;
    // The row of commande (1701 or 1709) from click 1 to `dernier`.
    Accessoire3D* CalculLigne(const PntC& dernier, bool demander, uint32_t commande);
    // Draws a preview alone and unlocks.
    void Montrer(Accessoire3D* a);
};

// 1701 a copy every step X from click 1 towards click 2; 1709 the copies
// spread evenly over the line.
class FoncPoseAccLigne : public FoncPoseAcc {
public:
    explicit FoncPoseAccLigne(int16_t commande);
    Accessoire3D* CalculNewAcc(const PntC& dernier, bool demander = true) override;
};

// 1702: rows every step X from click 1 towards click 2, repeated every step
// Y towards click 3.
class FoncPoseAccPlan : public FoncPoseAcc {
public:
    FoncPoseAccPlan();
    Accessoire3D* CalculNewAcc(const PntC& dernier, bool demander = true) override;
    // After click 1, the row that click 2 would start.
    Accessoire3D* Apercu(const PntC& curseur) override;
};

// 1703: the object's X axis from click 1 towards click 2.
class FoncPoseAcc2Pt : public FoncPoseAcc {
public:
    FoncPoseAcc2Pt();
    void Reticule(XPoint3& curseur) override;
    Accessoire3D* CalculNewAcc(const PntC& dernier, bool demander = true) override;
};

// 1704 and 1705: the object's length from click 1 to click 2, its width
// towards click 3.
class FoncPose1Acc3Pt : public FoncPoseAcc {
public:
    explicit FoncPose1Acc3Pt(int16_t commande);
    void Reticule(XPoint3& curseur) override;
    Accessoire3D* CalculNewAcc(const PntC& dernier, bool demander = true) override;
    Accessoire3D* Apercu(const PntC& curseur) override;
};
