// The viewpoint tools: the perspective viewpoint from a target click and an
// observer click (27000; 27012 with a third click giving one common height),
// and the axonometric viewpoint (27013). Both store the viewpoint in its slot
// of the view's drawing context; the view changes when the posted selection
// command runs.
#pragma once

#include "tools/FonctionT.h"

class FoncPers : public FonctionT {
public:
    explicit FoncPers(uint32_t commande);

    bool EstRepetitive() override { return false; }
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;
    // The perspective viewpoint dialog on slot 2: confirmed, it writes the
    // slot and the perspective switches back and posts the walking tool, the
    // selection of slot 2 and, unless every redraw computes the hidden lines
    // itself, the hidden-line computation. Cancelled, nothing further.
    virtual void DialEditPers();

    // The dialog's template.
    static constexpr int16_t kModeleDialogue = 1024;

    // The perspective dialog of the dialogs' library, installed at launch:
    // it edits slot 2 of the drawing context and the document's perspective
    // switches itself. Without one the tool asks the six coordinates through
    // the record dialog.
    using DialoguePers = void (*)(TKivDoc* document, TDessin* dessin);
    static void SetDialoguePers(DialoguePers dialogue);
    static DialoguePers GetDialoguePers();

private:
    // The offsets added to the target and to the observer (27000: the
    // heights of the perspective settings along the work-plane normal).
    void Decalages(XVecteur3& cible, XVecteur3& observateur);
};

class FoncAxo : public FonctionT {
public:
    explicit FoncAxo(uint32_t commande = 27013);

    bool EstRepetitive() override { return false; }
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;
};

// The height vector of a drag from view point a to view point b, |p - q|
// long, along the work plane's normal on the side the drag chooses.
XVecteur3 HauteurGlisser(TDessin* dessin, const XPoint2& a, const XPoint2& b, const XPoint3& p,
                         const XPoint3& q);
