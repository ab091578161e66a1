// The manipulation tools: move, turn, half-turn, mirror, scale and
// translate along an arc the current selection by clicked points, with or
// without copies, through the selection tool's transformations. With
// nothing selected the element under the first click is taken for the
// operation alone and deselected afterwards.
#pragma once

#include <cstdint>

#include "tools/FoncSelect.h"

// Two clicks, both presses: 11000, 11003, 11005, 11010, 11016, 11017,
// 11019, 11020.
class FoncManipulation : public FoncSelect {
public:
    explicit FoncManipulation(int16_t commande);

    bool AvecContrainte(const XPoint2&) override { return true; }
    // An operation left unfinished lets go of the element it took for
    // itself; the selection the user made passes to the next tool as the
    // selection tool decides.
    void DoBeforeDelete(int16_t prochaine) override;
    void Reticule(XPoint3& curseur) override;
    int16_t Do0() override;
    int16_t Do1() override;
    int16_t Do() override;

protected:
    // The preview of what the last click would do at the cursor.
    void Apercu(const XPoint3& curseur);
    // Applies the command to the clicked points (Transformer's order), then
    // ends the operation. 0, or -1 when the command cannot act (nothing
    // changed).
    int16_t Terminer(const XPoint3* p1, const XPoint3* p2, const XPoint3* p3);
    // Click n resolved against the database.
    XPoint3 Clic(int16_t n);

    uint8_t fSelectionTemporaire = 0;  // the tool selected the element under click 1 itself
};

// One click: 11002, 11007, 11008, 11015.
class FoncManipulation1 : public FoncManipulation {
public:
    explicit FoncManipulation1(int16_t commande);
    void Reticule(XPoint3& curseur) override { Fonction::Reticule(curseur); }
    int16_t Do() override;
};

// Three clicks: 11001, 11004, 11012, 11013 (click 1 the centre).
class FoncManipulation3 : public FoncManipulation {
public:
    explicit FoncManipulation3(int16_t commande);
    int16_t Do() override;
    // The last click of a rotation is taken in the plane through the centre
    // parallel to the work plane, when the selection settings ask for it.
    bool UseAutreGreen(XPoint3& origine, XVecteur3& normale) override;
};
