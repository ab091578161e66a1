/*
 * Runs the dialogs that rename layers and layer settings and edit cut settings and units. Each
 * binds its controls to working values and carries them into the record only once Poser has
 * answered true, so a cancelled dialog leaves the record alone. The unit dialog works in the
 * global gTemp, shared with its two callbacks, and makes it the current unit of ELBDD while it is
 * open, so that a sample length can be tried in it. InstallerEditeursListes hands these dialogs to
 * the rest of the program and must run before they are wanted.
 */
#include "interface/ListeEdit.h"

#include <string>

#include "application/ServicesBDDKiv.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/EReglageCalque.h"
#include "interface/AttributsElement.h"
#include "interface/BEditVal.h"
#include "interface/BRadio.h"
#include "interface/ElementEdit.h"
#include "perspective/ElemCoupe.h"
#include "values/ELBDD.h"
#include "values/PersParam.h"
#include "values/Unite.h"
#include "values/UniteServices.h"

using kiv::interface::Id;
using kiv::interface::MontrerFrere;
using kiv::qt::TView;
using kiv::qt::TWindow;

QPoint gECalqueEditLocation;
QPoint gEReglageCalqueEditLocation;
QPoint gElemCoupeEditLocation;
QPoint gEditLocation;

// The callbacks of the unit dialog receive only a control, so they reach the unit being edited
// here. One unit dialog at a time: a second would overwrite it.
Unite gTemp;

void OublierEmplacementsListes() {
    for (QPoint* p : {&gECalqueEditLocation, &gEReglageCalqueEditLocation, &gElemCoupeEditLocation, &gEditLocation})
        *p = QPoint(0, 0);
}

namespace {

constexpr int kTailleNom = 31;

// The name dialog of a record: true on OK with the name typed, at most 31
// characters.
bool Renommer(TKivDoc* document, QPoint& emplacement, std::string& nom) {
    DialogueElement d(kTemplateRenommer, document, emplacement);
    TWindow* w = d.Fenetre();
    if (w == nullptr)
        return false;
    EVStr valeur;
    valeur.SetLimits(0, kTailleNom);
    // Cut beforehand to the limit of the field: a name of 40 bytes is shown as its first 31.
    valeur.SetStr(nom.substr(0, kTailleNom).c_str());
    IEdit(w, Id("name"), &valeur, nullptr);
    if (!d.Poser())
        return false;
    char texte[kTailleNom + 1] = {};
    valeur.Get(texte, sizeof texte);
    nom = texte;
    if (nom.size() > kTailleNom)
        nom.resize(kTailleNom);
    return true;
}

// The buffer takes its size from the record's own class, and its last byte is forced to zero so
// that the string ends even if GetName fills it.
template <class R>
std::string NomDe(R& record) {
    char nom[R::kTailleNom + 1] = {};
    record.GetName(nom);
    nom[R::kTailleNom] = '\0';
    return nom;
}

}  // namespace

// An empty name counts as a refusal: the layer keeps its name and the answer is false.
bool CalqueEdit(TKivDoc* document, ECalque& calque) {
    std::string nom = NomDe(calque);
    if (!Renommer(document, gECalqueEditLocation, nom) || nom.empty())
        return false;
    calque.SetName(nom.c_str());
    return true;
}

// Unlike a layer, a setting takes an empty name. The dialog is opened without a document.
bool ReglageCalqueEdit(TKivDoc*, EReglageCalque& reglage) {
    std::string nom = NomDe(reglage);
    if (!Renommer(nullptr, gEReglageCalqueEditLocation, nom))
        return false;
    reglage.SetName(nom.c_str());
    return true;
}

// ---------------------------------------------------------------------------
// Cut settings

namespace {

constexpr int kPlans = 3;
constexpr int kLignes = 4;

// 'ofs0' .. 'ofs2' and the like: the code's last character is the digit.
uint32_t Code(const char (&racine)[5], int chiffre) {
    // The mask clears the low byte, which holds the last character: 'ofs0' with 2 becomes 'ofs2'.
    // One character is replaced, so the digit must be 0 to 9.
    return (Id(racine) & 0xFFFFFF00u) | static_cast<uint32_t>('0' + chiffre);
}

// The plane rows 'pln0'..'pln2' and the line rows 'lin0'..'lin3' of the
// planes in use: plane k and line row k + 1 show while k is below the
// plane count (the first of each always).
void MontrerPlans(TView* control) {
    // With two planes, 'pln1' and 'lin2' show while 'pln2' and 'lin3' are hidden. A null control
    // fails the cast and nothing is done.
    auto* pop = dynamic_cast<kiv::qt::TPopup*>(control);
    if (pop == nullptr)
        return;
    const int32_t n = pop->Value();
    for (int k = 1; k < kPlans; ++k) {
        MontrerFrere(control, Code("pln0", k), k < n);
        MontrerFrere(control, Code("lin0", k + 1), k < n);
    }
}

// Radio button `mode` (1 to 3) of line row r: the plain number
// 10 r + mode - 1 in the row's cluster (number 0 is found by its place, as
// no search finds it).
TView* RadioLigne(TWindow* w, int r, int mode) {
    TView* rangee = w->FindSubView(Code("mod0", r));
    if (rangee == nullptr)
        return nullptr;
    // Row 2 with mode 3 gives 22; row 0 with mode 1 gives 0.
    const uint32_t numero = uint32_t(10 * r + mode - 1);
    for (QWidget* q : rangee->findChildren<QWidget*>())
        if (auto* b = dynamic_cast<BRadio*>(q); b != nullptr && b->Identifier() == numero)
            return b;
    return nullptr;
}

}  // namespace

// The controls write straight into `copie`, whose planes and categories they hold by address, so
// it must live as long as the dialog. Hatches go through `hachures` instead, because the menu
// edits one number where the record keeps a number and a flag.
bool CoupeEdit(TKivDoc* document, ElemCoupe& coupe) {
    DialogueElement d(kTemplateCoupeEdit, document, gElemCoupeEditLocation);
    TWindow* w = d.Fenetre();
    if (w == nullptr)
        return false;
    BaseDD* base = document != nullptr ? document->GetBase() : nullptr;
    EVStr nom;
    nom.SetLimits(0, kTailleNom);
    nom.SetStr(NomDe(coupe).substr(0, kTailleNom).c_str());
    CoupeParam copie = coupe.GetParam();
    EULong hachures[kPlans];
    IEdit(w, Id("name"), &nom, nullptr);
    for (int k = 0; k < kPlans; ++k) {
        PlanCoupe& p = copie.fPlans[k];
        // Number 0 stands for "No Fill". A plane holding hatch 5 with its flag off therefore shows
        // "No Fill", and OK then stores 0 with the flag off; with the flag on, 5 is shown and
        // kept.
        hachures[k].Set(p.fAvecHachure != 0 ? p.fHachure.Get() : 0u);
        IEdit(w, Code("ofs0", k), &p.fDistance, nullptr);
        IColor(w, Code("cop0", k), &p.fCouleur, nullptr, &p.fAvecCouleur);
        ISelEp(w, Code("epp0", k), &p.fEpaisseur, nullptr, &p.fAvecEpaisseur);
        ISelTx(w, Code("txp0", k), &p.fType, nullptr, &p.fAvecType);
        IPopMenu(w, Code("lmn0", k), &hachures[k], base != nullptr ? base->GetListeHachure() : nullptr, 0, "No Fill",
                 nullptr, nullptr);
        IBCheckBox(w, Code("hid0", k), &p.fCache, nullptr);
    }
    for (int r = 0; r < kLignes; ++r) {
        CategorieCoupe& c = copie.fCategories[r];
        IColor(w, Code("coi0", r), &c.fCouleur, nullptr, &c.fAvecCouleur);
        ISelEp(w, Code("epi0", r), &c.fEpaisseur, nullptr, &c.fAvecEpaisseur);
        ISelTx(w, Code("txi0", r), &c.fType, nullptr, &c.fAvecType);
        // The three buttons of a row share one fMode, each standing for its own value from 1 to 3.
        for (int mode = 1; mode <= 3; ++mode)
            if (auto* radio = dynamic_cast<BRadio*>(RadioLigne(w, r, mode)))
                radio->Init(&c.fMode, mode, nullptr);
    }
    IPopMenu(w, Id("nbpl"), &copie.fNbPlans, nullptr, 0, kNoFirtsItem, &MontrerPlans, nullptr);
    // Sets the rows for the stored plane count before the dialog is shown; afterwards the menu's
    // action does it at each change.
    MontrerPlans(w->FindSubView(Id("nbpl")));
    if (!d.Poser())
        return false;
    for (int k = 0; k < kPlans; ++k) {
        copie.fPlans[k].fHachure.Set(hachures[k].Get());
        copie.fPlans[k].fAvecHachure = hachures[k].Get() != 0 ? 1 : 0;
    }
    char texte[kTailleNom + 1] = {};
    nom.Get(texte, sizeof texte);
    coupe.SetName(texte);
    coupe.SetParam(copie);
    return true;
}

// ---------------------------------------------------------------------------
// Units

namespace {

// The unit fields in the order of the record, and the six flag boxes.
constexpr uint32_t kChampsUnite[] = {Id("name"), Id("fun0"), Id("fun1"), Id("fun2"), Id("fun3"),
                                     Id("rp21"), Id("rp32"), Id("rpcu"), Id("frac")};
// In the order of Unite::fDrapeaux: box i is bound to flag i.
constexpr uint32_t kDrapeaux[6] = {Id("czr0"), Id("czr1"), Id("azr0"), Id("azr1"), Id("azr2"), Id("azr3")};

// The sample length of 'valr', one metre at the start.
ELBDD gEchantillon(100000.0);

// Ties each code of kChampsUnite to its member of the unit. A code added to that list needs a
// branch here too, or its field is bound to null.
EValue* Champ(Unite& u, uint32_t id) {
    if (id == Id("name"))
        return &u.fNom;
    if (id == Id("fun0"))
        return &u.fMarque;
    if (id == Id("fun1"))
        return &u.fBarre;
    if (id == Id("fun2"))
        return &u.fSepUnite;
    if (id == Id("fun3"))
        return &u.fSepGrande;
    if (id == Id("rp21"))
        return &u.fPasUnite;
    if (id == Id("rp32"))
        return &u.fUniteGrande;
    if (id == Id("rpcu"))
        return &u.fMmPas;
    if (id == Id("frac"))
        return &u.fDenom;
    return nullptr;
}

// Answers the editing of a unit with the dialog and passes the document's unit on to the services
// installed before it, so `suivants` must be set before this object is installed.
class UniteServicesDialogue : public kiv::values::UniteServices {
public:
    bool EditUnite(TKivDoc* document, Unite& travail) override { return UniteEdit(document, travail); }
    const Unite* UniteDocument(TKivDoc* document) override { return suivants->UniteDocument(document); }
    kiv::values::UniteServices* suivants = nullptr;
};

UniteServicesDialogue gUniteServices;

}  // namespace

void ActionFraction(TView* control) {
    auto* champ = dynamic_cast<BEditVal*>(control);
    if (champ == nullptr)
        return;
    // Stored first, so that the test below sees the denominator just typed: 0 shows 'azr0', 8
    // hides it.
    champ->StoreValue();
    MontrerFrere(control, Id("azr0"), gTemp.fDenom.Get() == 0);
}

void ActionUpdate(TView* control) {
    TWindow* w = control != nullptr ? control->GetWindow() : nullptr;
    if (w == nullptr)
        return;
    for (uint32_t id : kChampsUnite)
        if (auto* champ = dynamic_cast<BEditVal*>(w->FindSubView(id)))
            champ->StoreValue();
    for (uint32_t id : kDrapeaux)
        if (auto* box = dynamic_cast<BCheckBox*>(w->FindSubView(id)))
            box->StoreValue();
    // Given again once the fields and boxes are stored, so that the sample is read and shown in
    // the unit as it now stands.
    ELBDD::SetUnit(&gTemp);
    if (auto* valr = dynamic_cast<BEditVal*>(w->FindSubView(Id("valr")))) {
        valr->StoreValue();
        valr->RestoreValue();
        valr->update();
    }
}

bool UniteEdit(TKivDoc* document, Unite& travail) {
    gTemp.IUnite(&travail);
    // A copy of the current unit, since the dialog replaces it until the end of this function.
    const Unite avant(*ELBDD::GetUnit());
    // Set before the window is made, so that the sample length appears in the edited unit from the
    // start.
    ELBDD::SetUnit(&gTemp);
    bool ok = false;
    {
        DialogueElement d(kTemplateUniteEdit, document, gEditLocation);
        if (TWindow* w = d.Fenetre()) {
            for (uint32_t id : kChampsUnite)
                IEdit(w, id, Champ(gTemp, id), id == Id("frac") ? &ActionFraction : nullptr);
            for (int i = 0; i < 6; ++i)
                IBCheckBox(w, kDrapeaux[i], &gTemp.fDrapeaux[i], nullptr);
            d.Montrer(Id("azr0"), gTemp.fDenom.Get() == 0);
            // The sample keeps the last length typed, so each opening puts it back to one metre.
            gEchantillon.Set(100000.0);
            IEdit(w, Id("valr"), &gEchantillon, nullptr);
            IButton(w, Id("tstv"), &ActionUpdate);
            ok = d.Poser();
        }
    }
    // Reached after OK, after cancel and without a window alike. The inner block has already
    // destroyed the dialog, so no control of it is left when the unit changes back.
    ELBDD::SetUnit(&avant);
    if (ok)
        travail.IUnite(&gTemp);
    return ok;
}

void InstallerEditeursListes() {
    ServicesBDDKiv::SetEditeursCalque(&CalqueEdit, &ReglageCalqueEdit);
    SetEditeurCoupe(&CoupeEdit);
    // Without this test a second call would make `suivants` point to the object itself, and
    // UniteDocument would call itself without end.
    if (&kiv::values::GetUniteServices() != &gUniteServices) {
        gUniteServices.suivants = &kiv::values::GetUniteServices();
        kiv::values::SetUniteServices(&gUniteServices);
    }
}
