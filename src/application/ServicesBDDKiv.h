// The document's and the drawing layer's side of the database's services:
// a document's preference set, the box of an element drawn on a view, the
// answer of a mask list for a box, a view's work plane and the release of
// OpenGL display lists, and the property dialog of an element through the
// editor the interface installs (none: every dialog cancelled).
#pragma once

#include "database/ServicesBDD.h"
#include "views/AffichageGL.h"

class ServicesBDDKiv : public kiv::views::ServicesBDDGL {
public:
    PreferenceDoc* PreferencesDocument(TKivDoc* document) override;
    // The box as a temporary block of its eight corners through the view's
    // device, the dash pattern restarted first. Nothing without a view.
    void TraceBoite(TDessin* dessin, const XPoint3& min, const XPoint3& max) override;
    // The first ordinary mask of the list asked for the exact visibility of
    // the box; '__ND' without a list or a mask.
    int32_t VisibiliteBoite(EqListe* masks, const XPoint3& min, const XPoint3& max) override;
    // The view's current work plane; false without a view.
    bool PlanTravail(TDessin* dessin, XPlan& plane) override;
    // The installed editor's answer; false without one.
    bool EditElement(TKivDoc* document, ElemBase& element) override;

    // The property dialogs of elements, installed by the interface's launch.
    using EditeurElement = bool (*)(TKivDoc* document, ElemBase& element);
    static void SetEditeurElement(EditeurElement editeur);
    static EditeurElement GetEditeurElement();

    // The layer and layer-settings dialogs, installed likewise; false
    // without them.
    bool EditCalque(TKivDoc* document, ECalque& calque) override;
    bool EditReglageCalque(TKivDoc* document, EReglageCalque& reglage) override;
    using EditeurCalque = bool (*)(TKivDoc* document, ECalque& calque);
    using EditeurReglageCalque = bool (*)(TKivDoc* document, EReglageCalque& reglage);
    static void SetEditeursCalque(EditeurCalque calque, EditeurReglageCalque reglage);
    static EditeurCalque GetEditeurCalque();
    static EditeurReglageCalque GetEditeurReglageCalque();
};

// The object the launch installs.
ServicesBDDKiv& GetServicesBDDKiv();
