// The door and window frame tools. A frame is a 3D object of the document's
// frame library placed as the child of an opening, its axes taken from the
// opening's corners and stretched to its size. 1750 fits a frame into the
// opening clicked; the others pick an opening and act on its frame: remove
// it (1751), take its library entry, layer, drawings and reference into the
// frame settings (1752), edit it (1753), mirror and turn it (1754), or turn
// the opening and its frame a quarter turn in the wall (1758).
#pragma once

#include <functional>

#include "tools/FoncEffaceOuv.h"
#include "tools/FoncPoseAcc.h"

class HuiParam;

class FoncPoseHui : public FoncPoseAcc {
public:
    FoncPoseHui();

    // Snaps onto the characteristic points of openings, so that the click
    // names the opening.
    bool AvecSnapSpecial(uint32_t* masque) override;
    int16_t Do() override;
    Accessoire3D* CalculNewAcc(const PntC& dernier, bool demander = true) override;
    Accessoire3D* Apercu(const PntC& curseur) override;

    // Builds (not adds) the frame of entry `entree` of the frame settings
    // for opening `ouverture`, its history 1750 naming the opening through
    // `point`. The frame keeps its history whatever the history switch.
    // Null (unlocked) when the entry does not load (with `demander`, the
    // user may choose a library first), the opening is none or the history
    // fails; else locked.
    static Accessoire3D* NouveauCadre(BaseDD& base, HuiParam& reglages, uint32_t ouverture, const PntC& point,
                                      bool demander);
};

// The tools that act on the frame of the opening picked under the cursor.
class FoncCadre : public FoncEffaceOuv {
public:
    explicit FoncCadre(int16_t commande) : FoncEffaceOuv(commande) {}

protected:
    // The picked opening and its frame (locked), or null after the message
    // the case asks for (159 no opening picked, 187 no frame, unless
    // `silencieux`); nothing is said for an opening that no longer exists.
    ElemBase* Cadre(uint32_t* ouverture, bool silencieux = false);
    // Runs `agir` on the frame between the opening's family erased and
    // drawn again, in a step of its own for undo. When `changera` answers
    // false for the frame, nothing would change: no undo step is taken and
    // nothing is drawn again.
    void Modifier(const std::function<void(Accessoire3D&)>& agir,
                  const std::function<bool(const Accessoire3D&)>& changera = {});
};

// 1751: the opening's frames go; the opening and its other children stay.
class FoncEffaceHui : public FoncCadre {
public:
    FoncEffaceHui();
    int16_t Do() override;
};

// 1752: the frame's settings into the frame settings; then the previous tool.
class FoncReprendHui : public FoncCadre {
public:
    FoncReprendHui();
    bool EstRepetitive() override { return false; }
    int16_t Do() override;
};

// 1753: the frame's dialog.
class FoncEditHui : public FoncCadre {
public:
    FoncEditHui();
    int16_t Do() override;
};

// 1754: mirrors the frame; every second use also turns it half a turn, so
// four uses bring it back. The count runs on from one opening to the next.
class FoncRotHui : public FoncCadre {
public:
    FoncRotHui();
    int16_t Do() override;

    uint16_t fCompteur = 0;

protected:
    explicit FoncRotHui(int16_t commande) : FoncCadre(commande) {}
};

// 1758: the opening and its frame a quarter turn in the wall.
class FoncRot2Hui : public FoncRotHui {
public:
    FoncRot2Hui();
    int16_t Do() override;
};
