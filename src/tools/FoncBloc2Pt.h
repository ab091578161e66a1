// The block tools that make free-standing blocks, without junctions:
// a block of the settings' length along two clicks (1004 centred between
// them, 1012 starting at the first), a block placed by one of its nine base
// points on a click (1005), triangular slabs of three quadrilateral blocks
// over three clicks, single or chained into strips (1020 to 1023), and a
// block over a quadrilateral of four clicks (1003, 1024). Each block is
// built from a construction history of the clicks, the work plane and the
// block settings, which the block replays to find its corners.
#pragma once

#include <cstdint>

#include "database/PntC.h"
#include "tools/FonctionT.h"

class Bloc;
class BlocParam;

// What the block tools share: building one block of their history in the
// database's free room.
class FoncBlocPoints : public FonctionT {
public:
    // The framework's feedback, then the preview block to the cursor when
    // enough clicks are taken (never registered).
    void Reticule(XPoint3& curseur) override;

protected:
    BlocParam* GetBlocParam() const;
    bool AvecHistorique() const;
    // The block of this tool's history whose clicked points are `points`
    // (as many as the history has clicks), built in the free room and not
    // registered: returned with the database locked, or null with it
    // unlocked (no room sets *sansPlace, a history that does not execute
    // leaves it alone).
    Bloc* Construire(const PntC* points, bool* sansPlace = nullptr);
    // The block whose last click is `dernier`; the earlier clicks from the
    // slots.
    virtual Bloc* CalculBloc(const PntC& dernier);
    // Clicks taken before the preview shows.
    virtual int32_t ClicsApercu() const { return fNbClicsVoulus - 1; }
    // The preview block to the cursor, drawn with a plain pen.
    void Apercu();
    // Registers the block with an undo snapshot and draws it: 0, or -1.
    int16_t Enregistrer(Bloc* bloc);
    // Clicks in the history (the rest are the plane point and the normal).
    int32_t NbClicsHistorique() const;
};

// 1004, 1012: two clicks.
class FoncBloc2Pt : public FoncBlocPoints {
public:
    explicit FoncBloc2Pt(int16_t commande);
    int16_t Do() override;
    // "A", "a": the reference side moves on (1, 2, 3, 1 ...).
    void SwapParam1() override;
};

// 1005: one click; the preview follows the cursor before any click.
class FoncBlocCentre : public FoncBlocPoints {
public:
    explicit FoncBlocCentre(int16_t commande = 1005);
    int16_t Do() override;
    // "A" and "a": the insertion point moves along 3, 11, 0, 10, 20, 8, 2,
    // 9, 1 and back to 3; another value stays.
    void SwapParam1() override;
    void SwapParam2() override { SwapParam1(); }
    // The insertion point after p in that cycle.
    static int16_t PointSuivant(int16_t p);

protected:
    int32_t ClicsApercu() const override { return 0; }
};

// 1020 to 1023: three clicks make a triangle of three blocks, one at each
// vertex; 1022 and 1023 chain triangles until a double click.
class FoncBloc3Pt : public FoncBlocPoints {
public:
    explicit FoncBloc3Pt(int16_t commande);
    int16_t Do() override;
    void Reticule(XPoint3& curseur) override;
    // "A", "a": flips the chain mode and exchanges the first kept point
    // with the one saved from the previous triangle.
    void SwapParam1() override;

    // The block at vertex `rotation` (0 to 2) of the triangle of slots 1,
    // 2 and `dernier`.
    Bloc* CalculRotation(const PntC& dernier, int rotation, bool* sansPlace = nullptr);
    // The first of the three blocks that builds (the preview).
    Bloc* CalculBloc(const PntC& dernier) override;

    PntC fPointSauve;        // slot 1 of the previous triangle
    uint8_t fModeChaine = 1;
};

// 1003, 1024: four clicks.
class FoncBloc4Pt : public FoncBlocPoints {
public:
    explicit FoncBloc4Pt(int16_t commande);
    int16_t Do() override;
    void Reticule(XPoint3& curseur) override;
};
