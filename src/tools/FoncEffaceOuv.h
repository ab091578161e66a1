// The tools that act on one existing opening, picked under the cursor:
// erase it with its frames (1117), open its property dialog (1107), take its
// dimensions back into the opening settings (1106), and move one face, two
// opposite faces or the whole opening along its wall (1101, 1102, 1122).
#pragma once

#include "elements/Ouv.h"
#include "tools/FonctionT.h"

class FoncEffaceOuv : public FonctionT {
public:
    explicit FoncEffaceOuv(int16_t commande = 1117);

    // Snaps onto the openings under the cursor.
    bool AvecSnapSpecial(uint32_t* masque) override;
    // The opening under the cursor becomes the picked one, highlighted.
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    uint32_t fOuvID = 0;  // the picked opening, 0 when none

    // The highlight of a picked opening: in a view drawn through OpenGL its
    // twelve edges three pixels wide, in the pen's colour (the feedback of
    // such a view is drawn on the cursor cross's overlay, above the frame);
    // in other views the opening's own drawing.
    static void Surligner(ElemBase& ouverture, TDessin& dessin);
    void DessinerSurlignage(ElemBase& e, TDessin& dessin) override { Surligner(e, dessin); }

protected:
    // The picked opening when it still names a live element (one counted
    // lock), else null.
    ElemBase* Choisie();
    // Message 159 for a click with no opening picked.
    void RienChoisi();
};

// 1107: the opening's property dialog.
class FoncEditOuv : public FoncEffaceOuv {
public:
    FoncEditOuv();
    int16_t Do() override;
};

// 1106: the picked opening's width, height, sill and lintel, its reveal mark
// and its layer, reference and drawings become the opening settings.
class FoncReprendOuv : public FoncEffaceOuv {
public:
    FoncReprendOuv();
    int16_t Do() override;
    bool EstRepetitive() override { return false; }

    // How a measured length is kept: to the ten units, rint((d + 5) / 10) x 10.
    static double Arrondi(double d);
};

// 1101 moves the face of the opening nearest the first click to the second
// click, 1102 moves it and carries the opposite face along by as much (the
// opening keeps its width, as the recorded edit replays), 1122 moves the
// opening's four lateral faces by the vector between the clicks. The edit is
// recorded as a replay element under the opening when histories are on.
class FoncDeformerOuv : public FoncEffaceOuv {
public:
    explicit FoncDeformerOuv(int16_t commande);

    bool AvecSnapSpecial(uint32_t*) override { return false; }
    void DoBeforeDelete(int16_t prochaine) override;
    void Reticule(XPoint3& curseur) override;
    // Whether the picked opening's edit from p1 to p2 keeps it in its wall,
    // with p2 on the wall.
    bool SurLeMur(const XPoint3& p1, const XPoint3& p2);
    int16_t Do() override;

private:
    int16_t Modifier();
    // Moves the opening (a copy) as the clicks p1, p2 would.
    void Appliquer(Ouv& o, const XPoint3& p1, const XPoint3& p2);

    // The opening's outline while it is being edited.
    Ouv fCopie;
};
