/*
 * Lets the user type a clicked point in one of four linked forms. EditClickPtDialogue builds two
 * KbdPnt3 copies, one kept for revert and one bound to the fields, and points gSauve and gEdite at
 * them because the actions receive only a control. Each edit action has the edited copy recompute
 * the other forms, then refreshes their fields. On OK the result goes into the caller's point and
 * to the active tool.
 */
#include "interface/EditClickPt.h"

#include <memory>

#include "application/InterfaceFonction.h"
#include "application/TKivDoc.h"
#include "database/PntC.h"
#include "interface/BEditVal.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TView.h"
#include "platform/qt/TWindow.h"
#include "tools/KbdPnt3.h"
#include "values/PreferenceDoc.h"
#include "values/Trame.h"
#include "views/TDessin.h"

using kiv::platform::FourCharCode;
using kiv::qt::TView;
using kiv::qt::TWindow;

namespace {

// The copies of the open dialog: the one it opened with and the edited one.
KbdPnt3* gSauve = nullptr;
KbdPnt3* gEdite = nullptr;
// The check box's state; the copy switches only when it really changes.
unsigned char gAbsolu = 0;
// Kept between uses.
int32_t gEditClickType = 1;
QPoint gEditLocation(0, 0);

// `type` is the value the radio gives gEditClickType; a 0 in `champs` marks an unused place.
struct Forme {
    int32_t type;
    uint32_t radio;
    uint32_t champs[3];
};
constexpr Forme kFormes[] = {
    {1, FourCharCode("rb3d"), {FourCharCode("xxxx"), FourCharCode("yyyy"), FourCharCode("zzzz")}},
    {2, FourCharCode("rb2d"), {FourCharCode("xxx2"), FourCharCode("yyy2"), 0}},
    {3, FourCharCode("rbra"), {FourCharCode("rayo"), FourCharCode("angl"), 0}},
    {4, FourCharCode("rbdi"), {FourCharCode("rrrr"), 0, 0}},
};

template <class... Ids>
void Rafraichir(TView* control, const Ids&... ids) {
    TWindow* w = control != nullptr ? control->GetWindow() : nullptr;
    if (w == nullptr)
        return;
    (UpdateValue(w, FourCharCode(ids)), ...);
}

void RafraichirTout(TView* control) {
    if (TWindow* w = control != nullptr ? control->GetWindow() : nullptr)
        UpdateValue(w, 0);
}

// With gEditClickType 3, 'rayo' and 'angl' are enabled, the other six fields are disabled and
// 'rayo' starts editing.
void ActionEditClickType(TView* control) {
    TWindow* w = control != nullptr ? control->GetWindow() : nullptr;
    if (w == nullptr)
        return;
    TView* base = w->FindSubView(FourCharCode("base"));
    if (base == nullptr)
        base = w;
    for (const Forme& f : kFormes)
        for (uint32_t id : f.champs)
            if (auto* v = id != 0 ? dynamic_cast<BEditVal*>(base->FindSubView(id)) : nullptr)
                v->SetEnable(f.type == gEditClickType);
    // A second pass, so that the field to start has already been enabled.
    for (const Forme& f : kFormes)
        if (f.type == gEditClickType)
            if (auto* v = dynamic_cast<BEditVal*>(base->FindSubView(f.champs[0])))
                v->StartEdit(true);
}

// Like the next three actions, it leaves the fields of the form just typed out of the refresh.
void ActionRectToOther(TView* c) {
    gEdite->RectToOther();
    Rafraichir(c, "rrrr", "xxx2", "yyy2", "angl", "rayo");
}
void ActionTrvRectToOther(TView* c) {
    gEdite->TrvRectToOther();
    Rafraichir(c, "xxxx", "yyyy", "zzzz", "rrrr", "angl", "rayo");
}
void ActionTrvPolToOther(TView* c) {
    gEdite->TrvPolToOther();
    Rafraichir(c, "xxxx", "yyyy", "zzzz", "rrrr", "xxx2", "yyy2");
}
void ActionSphericToOther(TView* c) {
    gEdite->SphToOther();
    Rafraichir(c, "xxxx", "yyyy", "zzzz", "xxx2", "yyy2", "angl", "rayo");
}
void ActionRelAbs(TView* c) {
    const uint8_t mode = gAbsolu != 0 ? 1 : 0;
    if (mode != gEdite->GetMode())
        gEdite->SetMode(mode);
    RafraichirTout(c);
}
// Copies into the same object, so the addresses bound to the fields stay valid. gAbsolu is a
// separate byte and must be set to the restored mode.
void ActionRevert(TView* c) {
    *gEdite = *gSauve;
    gAbsolu = gEdite->GetMode();
    RafraichirTout(c);
}

}  // namespace

uint32_t EditClickPtDialogue(TKivDoc& doc, XPoint3& point, const XPoint3& reference) {
    TDessin* dessin = doc.GetDessin();
    PreferenceDoc* prefs = doc.GetPreferences();
    InterfaceFonction* outil = doc.FonctionActive();
    PlanProj plan;
    if (dessin != nullptr)
        dessin->GetPlanTravail(plan);
    XPoint3 origine;
    XVecteur3 normale;
    // A plane supplied by the tool replaces the drawing's work plane.
    if (outil != nullptr && outil->UseAutreGreen(origine, normale))
        plan.Init(origine, normale);
    const double angle = prefs != nullptr ? prefs->fTrame->fAngle.Get() : 0.0;

    KbdPnt3 sauve, edite;
    sauve.Init(point, reference, 0, plan, angle);
    edite = sauve;
    std::unique_ptr<TWindow> w(TWindow::MakeFromTemplate(1028, &doc));
    if (!w)
        return 0;
    if (gEditLocation != QPoint(0, 0))
        w->Locate(gEditLocation);
    // Put back at the end, so a dialog opened from within another gives the outer one its own
    // copies again.
    KbdPnt3* avantSauve = gSauve;
    KbdPnt3* avantEdite = gEdite;
    gSauve = &sauve;
    gEdite = &edite;
    gAbsolu = edite.GetMode();

    TView* racine = w.get();
    for (const Forme& f : kFormes)
        IBRadio(racine, f.radio, &gEditClickType, f.type, &ActionEditClickType);
    IEdit(racine, FourCharCode("xxxx"), &edite.fX, &ActionRectToOther);
    IEdit(racine, FourCharCode("yyyy"), &edite.fY, &ActionRectToOther);
    IEdit(racine, FourCharCode("zzzz"), &edite.fZ, &ActionRectToOther);
    IEdit(racine, FourCharCode("xxx2"), &edite.fU, &ActionTrvRectToOther);
    IEdit(racine, FourCharCode("yyy2"), &edite.fV, &ActionTrvRectToOther);
    IEdit(racine, FourCharCode("angl"), &edite.fAnglePlan, &ActionTrvPolToOther);
    IEdit(racine, FourCharCode("rayo"), &edite.fRayonPlan, &ActionTrvPolToOther);
    IEdit(racine, FourCharCode("rrrr"), &edite.fDistance, &ActionSphericToOther);
    IBCheckBox(racine, FourCharCode("abso"), &gAbsolu, &ActionRelAbs);
    IButton(racine, FourCharCode("rvrt"), &ActionRevert);
    // No radio has been pressed yet, so the action is run by hand to match the fields to the
    // remembered form.
    if (TView* radio = w->FindSubView(kFormes[0].radio))
        ActionEditClickType(radio);

    const uint32_t reponse = w->PoseModally();
    gEditLocation = w->pos();
    // Destroyed before the pointers change, while the copies bound to its controls still exist.
    w.reset();
    gSauve = avantSauve;
    gEdite = avantEdite;

    if (reponse == FourCharCode("okok")) {
        // A relative entry is switched to absolute before it is read, whatever the check box said.
        if (edite.GetMode() == 0)
            edite.SetMode(1);
        point = edite.GetXYZ();
        PntC c;
        c.Init(&point);
        const XPoint2 uv(edite.fU.Get(), edite.fV.Get());
        if (outil != nullptr)
            outil->SetLastPntS(&uv, &c, &point, &uv);
    }
    return reponse;
}
