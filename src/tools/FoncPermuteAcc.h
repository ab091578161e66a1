// The tools that reach a placed object's library. The swap tools give a
// picked 3D object (1706, 1707), or the frame of a picked opening (1755,
// 1756), the next library entry (the previous one with Option), keeping its
// placement: 1706 and 1755 among the entries of the current entry's folder,
// 1707 and 1756 through the whole library. The open tools open the library
// document of a picked 3D object (1708), frame (1757) or 2D drawing (2106)
// in a window of its own.
#pragma once

#include "tools/FoncPoseHui.h"

class BddListe;

// The entry after `id` in the sorted list (before it with `arriere`); with
// `memeDossier`, the next one whose library lies in the same folder as that
// of `id`. One pass over the list at most: `id` itself when no other entry
// fits, 0 when `id` is not among the list's entries.
uint32_t EntreeVoisine(BddListe& liste, uint32_t id, bool arriere, bool memeDossier);

class FoncPermuteAcc : public FonctionT {
public:
    explicit FoncPermuteAcc(int16_t commande);

    // The 3D object under the cursor is picked and highlighted; none clears
    // the pick.
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    uint32_t fAccID = 0;  // the picked object, 0 when none
};

class FoncPermuteHui : public FoncCadre {
public:
    explicit FoncPermuteHui(int16_t commande);
    int16_t Do() override;
};

// 1708 and 2106: the object under the cursor is remembered until another is
// hovered; a click opens the library of the one remembered, else of the one
// under the click.
class FoncOpenAcc : public FonctionT {
public:
    explicit FoncOpenAcc(int16_t commande = 1708);

    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    uint32_t fAccID = 0;  // the remembered object, 0 when none

private:
    // The object of the tool's kind under p (locked), else null.
    ElemBase* SousLePoint(XPoint3 p);
    bool Est2D() const { return fCommande == 2106; }
};

// 2106, in page layouts: the 2D drawing's library; the drawing stays
// remembered after it is opened.
class FoncOpenAcc2D : public FoncOpenAcc {
public:
    FoncOpenAcc2D() : FoncOpenAcc(2106) {}
};

class FoncOpenHui : public FoncCadre {
public:
    FoncOpenHui();
    int16_t Do() override;
};
