/*
 * Shows the target and observer of a drawing context's viewpoint slot 2 in a dialog and writes
 * them back after OK. EditerPers loads absolute coordinates into six local values, binds them and
 * four copied switches to the controls, then waits in Poser. While 'abso' is off the fields hold
 * work-plane coordinates: ActionAbsoluteCoord converts them once before the dialog is shown and
 * again when the box changes. It finds the drawing context in gDessinActive, which must therefore
 * be set first. After OK the numbers are made absolute again before the slot is stored.
 */
#include "interface/FoncPersEdit.h"

#include "application/TKiVView.h"
#include "application/TKivDoc.h"
#include "application/TPictButton.h"
#include "geometry/PlanProj.h"
#include "geometry/Triedre.h"
#include "interface/BCheckBox.h"
#include "interface/BEditVal.h"
#include "interface/ElementEdit.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TWindow.h"
#include "values/ELBDD.h"
#include "values/PersParam.h"
#include "values/PreferenceDoc.h"
#include "views/Photo.h"
#include "views/TDessin.h"

using kiv::platform::FourCharCode;
using kiv::qt::TView;
using kiv::qt::TWindow;

QPoint gPersEditLocation;
TDessin* gDessinActive = nullptr;

namespace {

constexpr uint32_t Id(const char (&s)[5]) { return FourCharCode(s); }

// Target x, y, z, then observer x, y, z. The arrays of values and numbers below use the same
// indices, so the order must stay the same in all of them.
constexpr uint32_t kChamps[6] = {Id("cibx"), Id("ciby"), Id("cibz"), Id("obsx"), Id("obsy"), Id("obsz")};

// The display states of the document (the commands that lead to them).
constexpr int16_t kEtatSans = 31042;
constexpr int16_t kEtatPers = 31041;
constexpr int16_t kEtatCoupe = 31057;
// Posted after OK: the walking tool, the perspective slot, and without the
// hidden-line display the view computed without it.
constexpr int32_t kCmdMarche = 32219;
constexpr int32_t kCmdSlotPerspective = 32202;
constexpr int32_t kCmdVueSansCalcul = 27002;
constexpr int16_t kPaletteOutils = 1001;

// The work plane's frame with unit axes and its origin.
struct Repere {
    Triedre axes;
    XPoint3 origine;
};

Repere RepereDe(TDessin& d) {
    PlanProj plan;
    d.GetPlanTravail(plan);
    Repere r;
    r.axes.Init(plan.GetX(), plan.GetY(), plan.GetNormal());
    r.axes.Normer(1.0);
    r.origine = plan.GetOrigine();
    return r;
}

// Target and observer between absolute and work-plane coordinates.
void Convertir(TDessin& d, XPoint3& cible, XPoint3& obs, bool versAbsolu) {
    // With axes parallel to the absolute ones and the origin at (100, 0, 0), an absolute target
    // (150, 20, 0) becomes (50, 20, 0) in the plane, and the other direction adds the origin back.
    // XPoint3() only serves to pass between points and vectors.
    const Repere r = RepereDe(d);
    if (versAbsolu) {
        cible = r.axes.Extrait(cible) + (r.origine - XPoint3());
        obs = r.axes.Extrait(obs) + (r.origine - XPoint3());
    } else {
        cible = r.axes.Converti(XPoint3() + (cible - r.origine));
        obs = r.axes.Converti(XPoint3() + (obs - r.origine));
    }
}

// Null when the window or the field is missing, or when the field's value is not an ELBDD.
ELBDD* Valeur(TWindow* w, uint32_t id) {
    auto* champ = w != nullptr ? dynamic_cast<BEditVal*>(w->FindSubView(id)) : nullptr;
    return champ != nullptr ? dynamic_cast<ELBDD*>(champ->GetValue()) : nullptr;
}

}  // namespace

// The box's flag gives the direction: nonzero converts to absolute, zero to the work plane. The
// fields are taken to be in the other system beforehand, so a second call with the same flag would
// convert them twice. All six values are found before one is changed, so a missing field leaves
// the dialog as it was.
void ActionAbsoluteCoord(TView* control) {
    auto* box = dynamic_cast<BCheckBox*>(control);
    TWindow* w = control != nullptr ? control->GetWindow() : nullptr;
    if (box == nullptr || box->GetFlag() == nullptr || w == nullptr || gDessinActive == nullptr)
        return;
    ELBDD* v[6] = {};
    for (int i = 0; i < 6; ++i)
        if ((v[i] = Valeur(w, kChamps[i])) == nullptr)
            return;
    // What the fields show now is what is converted.
    for (uint32_t id : kChamps)
        if (auto* champ = dynamic_cast<BEditVal*>(w->FindSubView(id)))
            champ->StoreValue();
    XPoint3 cible(v[0]->Get(), v[1]->Get(), v[2]->Get());
    XPoint3 obs(v[3]->Get(), v[4]->Get(), v[5]->Get());
    Convertir(*gDessinActive, cible, obs, *box->GetFlag() != 0);
    const double n[6] = {cible.x, cible.y, cible.z, obs.x, obs.y, obs.z};
    for (int i = 0; i < 6; ++i) {
        v[i]->Set(n[i]);
        UpdateValue(w, kChamps[i]);
    }
}

void EditerPers(TKivDoc* document, TDessin* dessin) {
    PreferenceDoc* prefs = document != nullptr ? document->GetPreferences() : nullptr;
    if (prefs == nullptr || dessin == nullptr)
        return;
    PersParam& p = *prefs->fPersParam;
    // The switches the dialog edits, copied.
    unsigned char selc = p.fSelc, centre = p.fAutoCentre, ared = p.fAffichePers, absolu = p.fAbsolu;
    Photo photo = dessin->GetPhoto(2);
    const XPoint3 c = photo.GetCible(), o = photo.GetObs();
    // Bound to the fields by address, and declared before the dialog so that they are destroyed
    // after it.
    ELBDD v[6];
    const double n[6] = {c.x, c.y, c.z, o.x, o.y, o.z};
    for (int i = 0; i < 6; ++i)
        v[i].Set(n[i]);

    DialogueElement d(kTemplatePersEdit, document, gPersEditLocation);
    TWindow* w = d.Fenetre();
    if (w == nullptr)
        return;
    for (int i = 0; i < 6; ++i)
        IEdit(w, kChamps[i], &v[i], nullptr);
    IBCheckBox(w, Id("selc"), &selc, nullptr);
    IBCheckBox(w, Id("cent"), &centre, nullptr);
    IBCheckBox(w, Id("ared"), &ared, nullptr);
    IBCheckBox(w, Id("abso"), &absolu, &ActionAbsoluteCoord);
    // Must come before the call below, which does nothing while gDessinActive is null.
    gDessinActive = dessin;
    // The fields were filled with absolute coordinates, so only a box that starts off needs a
    // conversion.
    if (absolu == 0)
        if (TView* abso = w->FindSubView(Id("abso")))
            ActionAbsoluteCoord(abso);
    if (!d.Poser())
        return;
    XPoint3 cible(v[0].Get(), v[1].Get(), v[2].Get());
    XPoint3 obs(v[3].Get(), v[4].Get(), v[5].Get());
    if (auto* vue = dynamic_cast<TKiVView*>(document->GetKiVView()))
        vue->ValidateAll();
    // Compared before fAffichePers is overwritten below, so the display state changes only when
    // the switch did. Turned on, it leads to 31057 with a cut and to 31041 without one; turned
    // off, to 31042.
    if (ared != p.fAffichePers)
        document->DoSelPers(ared == 0 ? kEtatSans : p.GetCoupe() != 0 ? kEtatCoupe : kEtatPers);
    p.fSelc = selc;
    p.fAutoCentre = centre;
    p.fAffichePers = ared;
    p.fAbsolu = absolu;
    // The slot keeps absolute coordinates, whatever the fields were showing at OK.
    if (absolu == 0)
        Convertir(*dessin, cible, obs, true);
    // An observer on the target has no line of sight: the slot keeps the
    // viewpoint it had.
    if (cible != obs) {
        photo.SetCible(cible);
        photo.SetObs(obs);
        dessin->SetPhoto(2, photo);
    }
    document->PostCommand(kCmdMarche);
    document->PostCommand(kCmdSlotPerspective);
    if (ared == 0)
        document->PostCommand(kCmdVueSansCalcul);
    // The tool palette's perspective button shows the walking tool.
    if (TWindow* outils = document->GetPal(kPaletteOutils))
        if (auto* bouton = dynamic_cast<TPictButton*>(outils->FindSubView(Id("PERS"))))
            bouton->SetPictureRsrcID(static_cast<int16_t>(kCmdMarche), true);
}
