// The selection tool and the base of the manipulation tools. The selection
// is the selected bit of each element's flag word: a click picks one element
// (the topmost father of its family unless the element is selectable on its
// own), a drag draws the lasso, Shift adds or toggles, a drag that starts
// on a selected element moves (command 9996: turns) the whole selection,
// with Option a moved copy instead, and a double click on a selected
// element opens its property dialog.
//
// This class is the one place that holds and changes the selection for the
// tools (Selectionner, CalculerSelectVolume) and owns the one set of
// transformation routines the manipulation tools share: a 4x4
// transformation chosen by the command number from up to three points
// (InitTransformation), previewed on the first few selected elements and
// the selection box (DrawSelection), then applied to every selected family
// with a number of copies (Transformer).
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/TMatrice4.h"
#include "tools/FonctionT.h"

class ElemBase;

class FoncSelect : public FonctionT {
public:
    // Command 9996 turns the selection by dragging; any other number is the
    // move mode 9997. Click 1 is the press, click 2 the release.
    explicit FoncSelect(int16_t commande);
    // The manipulation tools' base: command 9997, clicks on presses.
    FoncSelect();

    int16_t IFonction(TKivDoc* doc, uint32_t argument) override;
    // The selection survives only a change to the selection and
    // manipulation tools.
    void DoBeforeDelete(int16_t prochaine) override;
    bool AvecContrainte(const XPoint2&) override;
    // While the button is held, points within 10 pixels are the same click.
    bool EqualViewPoint(const CLongPoint_AC& a, const CLongPoint_AC& b) override;
    XPoint3 LastClickPt() override;
    void DoAfterClear() override;
    void Reticule(XPoint3& curseur) override;
    int16_t Do0() override;
    int16_t Do1() override;
    int16_t Do() override;

    // --- the selection ---
    // The lasso between clicks 1 and 2: `remplacer` replaces the selection,
    // else the elements inside are added (or, when all of them already are
    // selected, removed).
    void Selectionner(bool remplacer);
    // Rebuilds the selection box and the preview identifiers.
    void CalculerSelectVolume();
    // The element to pick at a click: the snapped element when visible and
    // pickable, else the nearest one within the pick radius; the topmost
    // father of its family unless it is selectable itself. 0 when none.
    uint32_t ChoisirElement(const PntC& clic, XPoint3 p);

    // --- the transformations ---
    // The transformation of the tool's command from the points (p2, p3 may
    // be null when the command does not use them). 0.
    int16_t InitTransformation(const XPoint3* p1, const XPoint3* p2, const XPoint3* p3);
    // The rotation by `angle` radians about the axis through p along the
    // work plane's normal.
    int16_t InitRotation(const XPoint3* p, double angle);
    // Builds the transformation and applies it to the selection, with the
    // command's copies when `copie` is true. 0.
    int16_t Transformer(bool copie, const XPoint3* p1, const XPoint3* p2, const XPoint3* p3);
    // The preview of the transformed selection in the tool's view.
    void DrawSelection();
    // The point of the circle through s around c, turned from s towards e
    // by `fois` times the angle at c between s and e (taken in their own
    // plane, 0 to 180 degrees).
    static XPoint3 SurArc(const XPoint3& c, const XPoint3& s, const XPoint3& e, double fois);

    // --- state ---
    const std::vector<uint32_t>& GetApercu() const { return fApercu; }
    // No selected element with a box. The box alone cannot tell: an element
    // the size of a point gives it two equal corners.
    bool SelectionVide() const { return fApercu.empty(); }
    XPoint3 GetBoiteMin() const { return fBoiteMin; }
    XPoint3 GetBoiteMax() const { return fBoiteMax; }
    uint32_t GetElemChoisi() const { return fChoisi; }
    bool EnGlisse() const { return fGlisse != 0; }
    const TMatrice4& GetTransformation() const { return fTransformation; }
    // The count of copies the command makes when asked for copies.
    uint32_t NombreCopies() const;

    // The most elements previewed one by one while dragging.
    static constexpr uint32_t kLimiteApercu = 5;

protected:
    // The button is held (between a press and its release).
    bool BoutonEnfonce() const { return fRelache == 0; }
    // p on the work plane of the tool's view along its normal.
    XPoint3 SurPlanTravail(const XPoint3& p);
    // The selected bit of one element inverted, its family redrawn, and the
    // selection sound when the preferences ask for it.
    void Basculer(uint32_t id);
    // Clears the selection, redrawing what changes.
    void ToutDeselectionner();

    std::vector<uint32_t> fApercu;  // the first selected elements, drawn alone while dragging
    XPoint3 fBoiteMin, fBoiteMax;   // the selection box; both at the origin: nothing selected
    uint32_t fChoisi = 0;           // the element under click 1
    uint8_t fGlisse = 0;            // a drag of the selection is under way
    TMatrice4 fTransformation;      // previewed and applied to the selection
};

// Counts the selected and displayed elements by kind into twelve counters:
// blocks, openings, reference points, segments, circles, texts, contours
// and rooms, dimensions, 3D accessories, groups, face meshes, 2D
// accessories. Other kinds are not counted.
void ActionCountSelectElem(ElemBase* e, uint32_t* compteurs);
