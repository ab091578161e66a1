/*
 * Edits one drawing: its name, its kind (plan, perspective or cut) and, in the long form, its
 * projection and perspective settings. EditerElemD copies the drawing into two static places,
 * gCopies for the values bound to controls and gCurElemD for those the buttons move, and writes
 * them back only after OK. ActionUpdateD carries settings between gCurElemD and the document in
 * both directions, while ActionCallPers and ActionPlanCoupeD keep the visible controls in step
 * with the choices.
 */
#include "interface/ElemDEdit.h"

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/SelectionBDD.h"
#include "foundation/Alerte.h"
#include "foundation/ListeTrier.h"
#include "interface/BPopMenu.h"
#include "interface/BRadio.h"
#include "interface/ElementEdit.h"
#include "interface/PalKiVDessin.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TWindow.h"
#include "values/EValue.h"
#include "values/PersParam.h"
#include "values/PreferenceDoc.h"
#include "views/ElemD.h"
#include "views/TDessin.h"

using kiv::platform::FourCharCode;
using kiv::qt::TView;
using kiv::qt::TWindow;

QPoint gElemDEditLocation;
ElemD gCurElemD;

namespace {

constexpr uint32_t Id(const char (&s)[5]) { return FourCharCode(s); }

// The display states of the document (the commands that lead to them).
constexpr int16_t kEtatSans = 31042;
constexpr int16_t kEtatPers = 31041;
constexpr int16_t kEtatCoupe = 31057;

// 'sens' is listed too, so code that shows this whole list must then call MontrerSens, which also
// looks at the environment.
constexpr uint32_t kControlesCoupe[] = {Id("spln"), Id("mpln"), Id("sens"), Id("sctp"), Id("mctp")};

// The working copies the controls of the open dialog are bound to.
struct Copies {
    int32_t mode = 0;
    EUShort env;
    EUShort coupe;
    unsigned char sens = 0;
};
Copies gCopies;

TDessin* DessinDe(TKivDoc* doc) { return doc != nullptr ? doc->GetDessin() : nullptr; }

PersParam* PersDe(TKivDoc* doc) {
    PreferenceDoc* prefs = doc != nullptr ? doc->GetPreferences() : nullptr;
    return prefs != nullptr ? prefs->fPersParam : nullptr;
}

void Montrer(TWindow* w, uint32_t id, bool visible) {
    if (TView* v = w != nullptr ? w->FindSubView(id) : nullptr)
        v->setVisible(visible);
}

void GetProjection(TDessin& d) {
    gCurElemD.SetIndexPhoto(d.GetIndexPhoto());
    gCurElemD.SetPhoto(d.GetCurrentPhoto());
    XPlan plan;
    d.GetPlanTravail(plan);
    gCurElemD.SetPlan(plan);
}

// The cut flag follows the kind for a perspective (0) and a cut (1); for a plan it is not set
// here.
void SetProjection(TDessin& d, PersParam& p) {
    d.SelectPhoto(static_cast<int16_t>(gCurElemD.GetIndexPhoto()), gCurElemD.GetPhoto());
    d.SetPlanTravail(gCurElemD.GetPlan().GetOrigine(), gCurElemD.GetPlan().GetNormal());
    if (gCurElemD.GetKind() == ElemD::kPerspective)
        p.SetCoupe(0);
    else if (gCurElemD.GetKind() == ElemD::kCoupe)
        p.SetCoupe(1);
}

// The perspective subset from the document, without its section flag.
void GetPersparam(const PersParam& p) {
    // The flag is saved before the conversion and put back after it, so whatever PersVersDessin
    // leaves there is dropped. A caller that wants the document's flag must store it first, as
    // 'gall' does.
    ElemD::Perspective pe = gCurElemD.GetPerspective();
    const unsigned char section = pe.section;
    PersVersDessin(p, pe);
    pe.section = section;
    gCurElemD.SetPerspective(pe);
}

void SetPersparam(PersParam& p) { DessinVersPers(gCurElemD.GetPerspective(), p); }

void MontrerSens(TWindow* w, bool section) { Montrer(w, Id("sens"), section && gCopies.env.Get() != 0); }

// The radios show the working copy's mode.
void RafraichirModes(TWindow* w) {
    for (uint32_t id : {Id("nono"), Id("pers"), Id("cutp")})
        UpdateValue(w, id);
}

// A cut setting that is not erased.
bool AuMoinsUneCoupe(ListeTrier* coupes) {
    if (coupes == nullptr)
        return false;
    VerrouListe verrou(coupes);
    bool une = false;
    for (uint32_t i = 1; i <= coupes->GetNbElem() && !une; ++i) {
        ElemListe* c = coupes->GetElementFast(i);
        une = c != nullptr && !c->EstEffacable();
    }
    return une;
}

}  // namespace

// Bound to the radios, and also called directly after gCopies.mode is set in code, since an
// assignment runs no action.
void ActionCallPers(TView* control) {
    TKivDoc* doc = DocumentDuControle(control);
    BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
    if (base == nullptr)
        return;
    TWindow* w = control->GetWindow();
    gCurElemD.SetKind(gCopies.mode);
    const bool section = gCopies.mode == ElemD::kCoupe;
    // Only a message: the answer is not used and the cut mode stays chosen.
    if (section) {
        if (!AuMoinsUneCoupe(base->GetCoupeListe()))
            Question1(kMessageSansCoupe);
    }
    for (uint32_t id : kControlesCoupe)
        Montrer(w, id, section || (gCopies.mode != ElemD::kPlan && gCopies.mode != ElemD::kPerspective));
    // Must follow the loop, which in cut mode has just shown 'sens' even when the environment is
    // 0.
    MontrerSens(w, section);
}

void ActionPlanCoupeD(TView* control) {
    auto* pop = dynamic_cast<BPopMenu*>(control);
    if (pop == nullptr)
        return;
    TWindow* w = control->GetWindow();
    const int32_t item = pop->Value();
    // The first two items are not environments: 1 clears the environment and its direction flag, 2
    // asks for a new one.
    if (item == 1) {
        gCopies.env.Set(0);
        gCopies.sens = 0;
        UpdateValue(w, Id("sens"));
        Montrer(w, Id("sens"), false);
    } else if (item == 2) {
        pop->Add();
        pop->RestoreValue();
        if (TKivDoc* doc = DocumentDuControle(control))
            doc->UpdatePalKiV(1019, Id("plan"));
        MontrerSens(w, true);
    } else {
        Montrer(w, Id("sens"), gCopies.env.Get() != 0);
    }
    // Placed after the branches so that the 0 set by item 1 reaches gCurElemD as well.
    gCurElemD.SetPlanEnv(gCopies.env.Get());
}

void ActionCoupeParamD(TView*) { gCurElemD.SetCoupe(gCopies.coupe.Get()); }

// 'bprj', 'gprs' and 'gall' read the document into gCurElemD. 'iprj', 'sprs' and 'sall' write to
// the document at once, so a later Cancel does not take those changes back.
void ActionUpdateD(TView* control) {
    TKivDoc* doc = DocumentDuControle(control);
    TDessin* d = DessinDe(doc);
    PersParam* p = PersDe(doc);
    if (d == nullptr || p == nullptr || control == nullptr)
        return;
    TWindow* w = control->GetWindow();
    const uint32_t id = control->Identifier();
    if (id == Id("bprj")) {
        GetProjection(*d);
    } else if (id == Id("iprj")) {
        SetProjection(*d, *p);
        doc->Tracer(3);
    } else if (id == Id("gprs")) {
        GetPersparam(*p);
    } else if (id == Id("sprs")) {
        SetPersparam(*p);
    } else if (id == Id("gall")) {
        GetProjection(*d);
        // A zero fAffichePers gives a plan whatever the cut flag says; otherwise a flag of 1 gives
        // a cut and 0 a perspective.
        gCopies.mode = p->fAffichePers == 0 ? ElemD::kPlan : p->GetCoupe() != 0 ? ElemD::kCoupe : ElemD::kPerspective;
        gCurElemD.SetKind(gCopies.mode);
        ElemD::Perspective pe = gCurElemD.GetPerspective();
        // Stored before GetPersparam, which keeps the flag it finds in gCurElemD.
        pe.section = p->GetCoupe();
        gCurElemD.SetPerspective(pe);
        GetPersparam(*p);
        ActionCallPers(control);
        RafraichirModes(w);
        if (w != nullptr)
            w->update();
    } else if (id == Id("sall")) {
        // SetProjection comes second, so the cut flag it derives from the kind replaces whatever
        // SetPersparam left.
        SetPersparam(*p);
        SetProjection(*d, *p);
        doc->DoSelPers(gCurElemD.GetKind() == ElemD::kPlan           ? kEtatSans
                       : gCurElemD.GetPerspective().section != 0 ? kEtatCoupe
                                                                  : kEtatPers);
        if (BaseDD* base = doc->GetBase()) {
            uint32_t dessin = gCurElemD.GetID();
            base->DoToAll(&kiv::database::ShowOnlyDrawing, &dessin);
            base->dessinCourant = static_cast<int32_t>(dessin);
            // Everything is cleared before one drawing is set: identifier 5 leaves only 5 chosen,
            // and 0 leaves none.
            base->dessinsChoisis.SetOFF(DFlag::kTous);
            if (dessin != 0)
                base->dessinsChoisis.SetON(dessin);
            doc->UpdatePictButtonState(Id("DRWG"), dessin > 0);
        }
        doc->Tracer(3);
    }
}

bool EditerElemD(TKivDoc* document, ElemD& drawing, bool court) {
    BaseDD* base = document != nullptr ? document->GetBase() : nullptr;
    gCurElemD.SetElemD(&drawing);
    // 'sall' uses this identifier to pick the drawing to show.
    gCurElemD.SetID(drawing.GetID());
    if (base == nullptr)
        return false;
    char nom[ElemD::kTailleNom] = {};
    drawing.GetName(nom);
    EVStr texte;
    // Keeps one place for the closing null, as the name is read back into a buffer of kTailleNom
    // characters.
    texte.SetLimits(0, ElemD::kTailleNom - 1);
    texte.SetStr(nom);
    gCopies = Copies{};
    gCopies.mode = drawing.GetKind();
    gCopies.env.Set(drawing.GetPlanEnv());
    gCopies.coupe.Set(drawing.GetCoupe());
    gCopies.sens = drawing.GetPlanInverse();

    DialogueElement d(court ? kTemplateElemDEdit2 : kTemplateElemDEdit, document, gElemDEditLocation);
    TWindow* w = d.Fenetre();
    if (w == nullptr)
        return false;
    IEdit(w, Id("name"), &texte, nullptr);
    // In the short form a radio changes only gCopies.mode, which is enough because just the name
    // and the kind are written back.
    const BItemProc modes = court ? nullptr : &ActionCallPers;
    IBRadio(w, Id("nono"), &gCopies.mode, ElemD::kPlan, modes);
    IBRadio(w, Id("pers"), &gCopies.mode, ElemD::kPerspective, modes);
    IBRadio(w, Id("cutp"), &gCopies.mode, ElemD::kCoupe, modes);
    if (!court) {
        for (uint32_t id : {Id("bprj"), Id("iprj"), Id("sprs"), Id("gprs"), Id("sall"), Id("gall")})
            IButton(w, id, &ActionUpdateD);
        IBCheckBox(w, Id("sens"), &gCopies.sens, nullptr);
        IPopMenu(w, Id("mpln"), &gCopies.env, base->GetListeEnvTrv(), 1, GetKivMessage(kMessageSansEnvTravail),
                 &ActionPlanCoupeD, nullptr);
        AddItemPopMenu(w, Id("mpln"), 2, GetKivMessage(kMessageNouvelEnvTravail));
        IPopMenu(w, Id("mctp"), &gCopies.coupe, base->GetCoupeListe(), 0, kNoFirtsItem, &ActionCoupeParamD, nullptr);
        const uint32_t radio = gCopies.mode == ElemD::kPlan          ? Id("nono")
                               : gCopies.mode == ElemD::kPerspective ? Id("pers")
                                                                     : Id("cutp");
        // Sets the visible controls before the dialog is posed. For a cut without a usable cut
        // setting, the message therefore appears already here.
        if (gCopies.mode >= ElemD::kPlan && gCopies.mode <= ElemD::kCoupe)
            if (TView* r = w->FindSubView(radio))
                ActionCallPers(r);
    }
    if (!d.Poser())
        return false;
    char lu[ElemD::kTailleNom] = {};
    texte.Get(lu, sizeof lu);
    drawing.SetName(lu);
    drawing.SetKind(gCopies.mode);
    if (!court) {
        // Environment, direction and cut come from gCopies, which the controls change directly;
        // photo, plane and perspective come from gCurElemD, which the buttons fill.
        drawing.SetPlanEnv(gCopies.env.Get());
        drawing.SetPlanInverse(gCopies.sens != 0 ? 1 : 0);
        drawing.SetCoupe(gCopies.coupe.Get());
        drawing.SetIndexPhoto(gCurElemD.GetIndexPhoto());
        drawing.SetPhoto(gCurElemD.GetPhoto());
        drawing.SetPlan(gCurElemD.GetPlan());
        drawing.SetPerspective(gCurElemD.GetPerspective());
    }
    return true;
}
