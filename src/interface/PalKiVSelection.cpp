/*
 * Fills the selection and viewing palettes and reacts to their controls. The builders tie controls
 * to fields of the document's preference blocks, and the callbacks later read those same fields
 * back, so a field's index or identifier has to agree on both sides. Selecting by criteria runs
 * from a button through one walk over the database, which tests each element and changes its
 * selection flag, and ends in a redraw. Saved view states are listed in two palettes, so a change
 * made from one is passed to the other. Code that walks a list notes its lock state first and
 * unlocks it afterwards only if it was unlocked on entry.
 */
#include "interface/PalKiVSelection.h"

#include "application/TKiVView.h"
#include "application/AtLaunch.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/ElemBase.h"
#include "elements/Contour.h"
#include "elements/Cotation.h"
#include "elements/Texte.h"
#include "foundation/Alerte.h"
#include "foundation/ListeTrier.h"
#include "interface/BCheckBox.h"
#include "interface/BEditVal.h"

#include <QLineEdit>
#include "interface/BPopMenu.h"
#include "interface/BRadio.h"
#include "interface/ElementEdit.h"
#include "interface/PalKiV.h"
#include "interface/PalKiVDessin.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TWindow.h"
#include "values/PersParam.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/EnvListe.h"
#include "views/EnvironnementTrv.h"
#include "views/SurfaceGL.h"
#include "views/TDessin.h"

#include <algorithm>

using kiv::platform::FourCharCode;
using kiv::qt::TView;

namespace {

// The parameter is an array of five characters, four plus the terminating zero, so a literal of
// another length does not compile.
constexpr uint32_t Id(const char (&s)[5]) { return FourCharCode(s); }

// The criteria's check boxes, in the order of SelectParam::fCriteres.
enum Critere { kCwp, kCou, kCal, kRef, kTxt, kCot, kBrs, kTxr, kEpa, kNbCriteres };
// Indexed by Critere: entry i is the box bound to fCriteres[i], and Conforme reads the same index.
// Adding a criterion means changing the enumeration and this table in the same position, before
// kNbCriteres.
constexpr uint32_t kBoites[kNbCriteres] = {Id("bcwp"), Id("bcou"), Id("bcal"), Id("bref"), Id("btxt"),
                                           Id("bcot"), Id("bbrs"), Id("btxr"), Id("bepa")};

// The element-kind byte of dimensions and contours.
constexpr uint32_t kOctetCotation = 12;
// Compared with the low byte of the type only, so a type of 0x010B counts as a contour as much as
// 0x000B does.
constexpr uint32_t kOctetContour = 11;
// What a selected element needs to be selected or deselected by criteria.
constexpr uint32_t kPourSelectionner = ElemFlag::kSelectionnableAffiche;
constexpr uint32_t kPourDeselectionner = ElemFlag::kTestSelection;
// A changed selection's display lists to build again.
constexpr uint32_t kListesARefaire = ElemFlag::kListeGL | ElemFlag::kListeGreenGL;

// The levels of the redraws after a view state is applied.
constexpr int32_t kRedessinPlan = 4;
// The usual level; the other one is used only when a state's plan is applied without its window.
constexpr int32_t kRedessin = 3;

// The answers of the view-state question.
constexpr uint32_t kEffacer = Id("dele");
constexpr uint32_t kRenommer = Id("rena");
constexpr uint32_t kMettreAJour = Id("upda");

// Null means that redraws go straight to TKivDoc::Tracer.
RetraceurPalettes gRetraceur = nullptr;

// The callbacks below ask for their redraws here rather than from the document, so that an
// installed replacement receives them with the same level. A null document is ignored.
void Retracer(TKivDoc* doc, int32_t level) {
    if (doc == nullptr)
        return;
    if (gRetraceur != nullptr)
        gRetraceur(doc, level);
    else
        doc->Tracer(level);
}

// The cast gives null when the palette has no document or one of another class; PrefsDe and BaseDe
// pass that null on, and the builders test for it.
TKivDoc* DocDe(PalKiV& palette) { return dynamic_cast<TKivDoc*>(palette.GetDocument()); }

PreferenceDoc* PrefsDe(PalKiV& palette) {
    TKivDoc* doc = DocDe(palette);
    return doc != nullptr ? doc->GetPreferences() : nullptr;
}

// A null result still lets a builder run: it then binds its pop-ups with no list.
BaseDD* BaseDe(PalKiV& palette) {
    TKivDoc* doc = DocDe(palette);
    return doc != nullptr ? doc->GetBase() : nullptr;
}

// Finds another control of the same window by its identifier; null when the control is null, is in
// no window, or the window has no such view.
TView* Frere(TView* control, uint32_t id) {
    kiv::qt::TWindow* w = control != nullptr ? control->GetWindow() : nullptr;
    return w != nullptr ? w->FindSubView(id) : nullptr;
}

// Whether the line attributes of `e`, of kind `type`, are those asked.
bool TraitConforme(ElemBase& e, int32_t type, const SelectParam& c, bool texture) {
    // Segments and circles are recognised by their whole type, contours by the low byte alone. Any
    // other kind has no line attributes and fails the criterion.
    const bool segment = type == ElemType::kSegment3 || type == ElemType::kCercle;
    const bool contour = (static_cast<uint32_t>(type) & 0xFF) == kOctetContour;
    if (!segment && !contour)
        return false;
    // A contour without its outline has no line to compare.
    if (contour && (e.GetFlags() & Contour::kTrace) == 0)
        return true;
    // One function serves two criteria: with `texture` the line type is compared, otherwise the
    // thickness.
    return texture ? e.GetTexture() == c.fTypeTrait.Get() : e.GetEpaisseur() == c.fEpaisseur.Get();
}

// All the active criteria must hold, and the first that fails ends the test. With every box off
// and every drawing ignored, each element matches.
bool Conforme(ElemBase& e, const SelectParam& c, TDessin* dessin, ListeTrier* dessins, uint32_t nbDessins) {
    const uint8_t* on = c.fCriteres;
    if (on[kCwp] != 0 && (dessin == nullptr || e.CoupeGreen(dessin) == 0))
        return false;
    if (on[kCou] != 0 && e.GetCouleur(1) != c.fCouleur.Get())
        return false;
    if (on[kCal] != 0 && e.GetCalque() != c.fCalque.Get())
        return false;
    if (on[kRef] != 0 && e.GetReference() != c.fReference.Get())
        return false;
    // The named drawings not ignored: membership as asked.
    for (uint32_t id = 1; id <= nbDessins; ++id) {
        // This test has no box in fCriteres: a drawing counts unless its bit in fDessinsTous is
        // on. Numbers without a drawing are skipped. Without a drawing list nbDessins is 0, so the
        // loop never reaches the null pointer.
        if (c.fDessinsTous.IsOn(id) || dessins->GetElementFast(id) == nullptr)
            continue;
        // Both values of the bit are demands. With drawing 1 on and drawing 2 off in fDessins,
        // neither ignored, an element in 1 alone matches, while one in both 1 and 2 fails on 2.
        if (e.GetDrawingFlagPtr()->IsOn(id) != c.fDessins.IsOn(id))
            return false;
    }
    const int32_t type = e.GetType();
    if (on[kBrs] != 0) {
        // Only contours can match the hatch criterion. One that is not filled has no hatch to
        // compare and passes, like a contour without outline in TraitConforme.
        if ((static_cast<uint32_t>(type) & 0xFF) != kOctetContour)
            return false;
        if ((e.GetFlags() & Contour::kRempli) != 0 && e.GetBrosse() != c.fStyleHachure.Get())
            return false;
    }
    if (on[kTxr] != 0 && !TraitConforme(e, type, c, true))
        return false;
    if (on[kEpa] != 0 && !TraitConforme(e, type, c, false))
        return false;
    // The type is tested before the cast, so the style is read only from a text; the dimension
    // test below relies on the same order.
    if (on[kTxt] != 0 &&
        (type != ElemType::kTexte || static_cast<Texte&>(e).GetStyleIndex() != c.fStyleTexte.Get()))
        return false;
    if (on[kCot] != 0 && ((static_cast<uint32_t>(type) & 0xFF) != kOctetCotation ||
                          static_cast<uint32_t>(static_cast<Cotation&>(e).GetStyleIndex()) != c.fStyleCote.Get()))
        return false;
    return true;
}

// The view-state list of a pop-up's document, with its lock state.
struct Etats {
    TKivDoc* doc = nullptr;
    BPopMenu* pop = nullptr;
    EnvListe* liste = nullptr;
};

// The parts are looked up separately and may each be null: `liste` stays null when the control is
// no pop-up or its list is not an EnvListe. The caller must test the three.
Etats EtatsDe(TView* control) {
    Etats e;
    e.pop = dynamic_cast<BPopMenu*>(control);
    e.doc = DocumentDuControle(control);
    if (e.pop != nullptr)
        e.liste = dynamic_cast<EnvListe*>(e.pop->GetListe());
    return e;
}

// 'popg' of 1015 and 'plan' of 1019 are filled from the same list of states, so a deletion or a
// new name has to reach both.
void RafraichirEtats(TKivDoc* doc) {
    doc->UpdatePalKiV(1015, Id("popg"));
    doc->UpdatePalKiV(1019, Id("plan"));
}

// 'sens' shows only with a working environment.
void MontrerSens(TView* control, const PersParam& p) {
    // Goes through the window of `control`, so any control of the palette will do; nothing happens
    // in a window without 'sens'.
    if (TView* sens = Frere(control, Id("sens"))) {
        sens->setVisible(p.fPlan.Get() != 0);
    }
}

}  // namespace

void SetRetraceurPalettes(RetraceurPalettes retraceur) { gRetraceur = retraceur; }

// Each element goes through three steps: note its selection, change it according to the mode,
// compare with the note. Only the net change counts. With kSeulement, if A is selected and
// matches, B is selected and does not, and C is unselected, selectable and matches, the result is
// 2: B and C.
uint32_t SelectionnerParCriteres(BaseDD& base, const SelectParam& criteria, ModeCriteres mode, TDessin* dessin,
                                 bool openGL) {
    ListeTrier* dessins = base.GetDrawingListe();
    // At most the first 128 drawings are compared; with 200 in the list, numbers 129 to 200 have
    // no influence on the match.
    const uint32_t nbDessins = dessins != nullptr ? std::min<uint32_t>(dessins->GetNbElem(), 128) : 0;
    // Both lock states are read before the walk; read after it, they could no longer tell whether
    // the caller held the lock.
    const bool wasLocked = base.IsLocked();
    const bool dessinsLocked = dessins != nullptr && dessins->IsLocked();
    uint32_t changes = 0;
    const uint32_t n = base.GetNbElem();
    for (uint32_t id = 1; id <= n; ++id) {
        // Identifiers start at 1 and may have gaps, which come back as null.
        ElemBase* e = base.GetElem(id);
        if (e == nullptr)
            continue;
        // Has to be read before kSeulement clears the flag; otherwise an element that ends up
        // selected again would count as changed.
        const bool avant = e->Is(ElemFlag::kSelection);
        if (mode == ModeCriteres::kSeulement)
            e->FlagOFF(ElemFlag::kSelection);
        // In kSeulement mode a match is selected again here, provided it passes the same test as
        // in kAjouter mode; one that does not pass stays deselected.
        if (Conforme(*e, criteria, dessin, dessins, nbDessins)) {
            if (mode != ModeCriteres::kRetirer) {
                if (e->Is(kPourSelectionner))
                    e->FlagON(ElemFlag::kSelection);
            } else if (e->Is(kPourDeselectionner)) {
                e->FlagOFF(ElemFlag::kSelection);
            }
        }
        // Display lists are marked only for elements whose selection really changed, which spares
        // rebuilding those of the others.
        if (e->Is(ElemFlag::kSelection) != avant) {
            ++changes;
            if (openGL)
                e->FlagON(kListesARefaire);
        }
    }
    if (!wasLocked)
        base.Unlock();
    if (dessins != nullptr && !dessinsLocked)
        dessins->Unlock();
    return changes;
}

// ---------------------------------------------------------------------------
// Builders

void InitPalSel(PalKiV& palette) {
    // Without preferences there is nothing to bind, and the palette is left as its template made
    // it. The other builders begin with the same test.
    PreferenceDoc* prefs = PrefsDe(palette);
    if (prefs == nullptr)
        return;
    SelectParam* p = prefs->fSelectParam;
    IEdit(&palette, Id("slsh"), &p->fSlsh, nullptr);
    IEdit(&palette, Id("slsb"), &p->fSlsb, nullptr);
    IEdit(&palette, Id("snpp"), &p->fRayon, nullptr);
    IBCheckBox(&palette, Id("mvwp"), &p->fMvwp, nullptr);
    IEdit(&palette, Id("pang"), &p->fPang, nullptr);
}

void InitPalSel2(PalKiV& palette) {
    PreferenceDoc* prefs = PrefsDe(palette);
    if (prefs == nullptr)
        return;
    SelectParam* p = prefs->fSelectParam;
    // This palette draws on two blocks: the displacements come from DepParam, the rest from
    // SelectParam.
    DepParam* d = prefs->fDepParam;
    IEdit(&palette, Id("rept"), &p->fRepetition, nullptr);
    IEdit(&palette, Id("homx"), &p->fHomX, nullptr);
    IEdit(&palette, Id("homy"), &p->fHomY, nullptr);
    IEdit(&palette, Id("homz"), &p->fHomZ, nullptr);
    IEdit(&palette, Id("depx"), &d->fDepX, nullptr);
    IEdit(&palette, Id("depy"), &d->fDepY, nullptr);
    IEdit(&palette, Id("depz"), &d->fDepZ, nullptr);
    IEdit(&palette, Id("rang"), &p->fRang, nullptr);
}

void InitPalRot(PalKiV& palette) {
    PreferenceDoc* prefs = PrefsDe(palette);
    if (prefs == nullptr)
        return;
    RotParam* p = prefs->fRotParam;
    IEdit(&palette, Id("angl"), &p->fAngle, nullptr);
    IEdit(&palette, Id("pbas"), &p->fBas, nullptr);
    IEdit(&palette, Id("phau"), &p->fHaut, nullptr);
    IEdit(&palette, Id("nomb"), &p->fNombre, nullptr);
}

void InitPalGreen(PalKiV& palette) {
    PreferenceDoc* prefs = PrefsDe(palette);
    if (prefs == nullptr)
        return;
    GreenParam* p = prefs->fGreenParam;
    BaseDD* base = BaseDe(palette);
    IEdit(&palette, Id("pas-"), &p->fPas, nullptr);
    // The palette opens with every drawing: its step field takes the
    // keyboard only when clicked, so the keys stay with the drawing.
    if (auto* pas = dynamic_cast<BEditVal*>(palette.FindSubView(Id("pas-"))))
        pas->Edit()->setFocusPolicy(Qt::ClickFocus);
    // The order of these indices matters: ActionGreenSelection reads 0 as the plan, 1 as the view
    // and 2 as the window when it applies a state.
    IBCheckBox(&palette, Id("uplt"), &p->fOptions[0], nullptr);
    IBCheckBox(&palette, Id("uplp"), &p->fOptions[1], nullptr);
    IBCheckBox(&palette, Id("uzoo"), &p->fOptions[2], nullptr);
    for (uint32_t id : {BRadio1::kIdSansClip, BRadio1::kIdClipC, BRadio1::kIdClipS})
        if (auto* radio = dynamic_cast<BRadio1*>(palette.FindSubView(id)))
            radio->RestoreValue();
    // Cleared before the pop-up is bound, so that the palette opens with no state chosen.
    p->fValeur.Set(0);
    // The list is preceded by an item for adding a state, which ActionGreenSelection recognises as
    // item 1.
    IPopMenu(&palette, Id("popg"), &p->fValeur, base != nullptr ? base->GetListeEnvTrv() : nullptr, 1,
             gNewAsFirtsItem, &ActionGreenSelection, nullptr);
}

void InitPalProj(PalKiV& palette) {
    PreferenceDoc* prefs = PrefsDe(palette);
    if (prefs == nullptr)
        return;
    ProjParam* p = prefs->fProjParam;
    PersParam* pers = prefs->fPersParam;
    BaseDD* base = BaseDe(palette);
    IEdit(&palette, Id("pas-"), &p->fPas, nullptr);
    IEdit(&palette, Id("angl"), &p->fPasAngle, nullptr);
    IBCheckBox(&palette, Id("hori"), &p->fOptions[0], nullptr);
    IBCheckBox(&palette, Id("enav"), &p->fOptions[1], nullptr);
    // 'acen', 'sens', 'plan' and 'stig' are bound to the perspective block, the other controls to
    // the projection block.
    IBCheckBox(&palette, Id("acen"), &pers->fAutoCentre, &ActionAutoCenter);
    IBCheckBox(&palette, Id("sens"), &pers->fOptionsFin[PersParam::kOptionSens], &ActionAutoRedraw);
    // The item placed before the list stands for no environment; ActionAutoRedraw turns it into a
    // value of 0.
    IPopMenu(&palette, Id("plan"), &pers->fPlan, base != nullptr ? base->GetListeEnvTrv() : nullptr, 1,
             GetKivMessage(kMessageSansEnv), &ActionAutoRedraw, nullptr);
    IPopMenu(&palette, Id("stig"), &pers->fStig, base != nullptr ? base->GetCoupeListe() : nullptr, 0, kNoFirtsItem,
             nullptr, nullptr);
    // ActionAutoRedraw adjusts 'sens' only when 'plan' fires, so its first state is set here, from
    // the value the document already holds.
    if (TView* plan = palette.FindSubView(Id("plan")))
        MontrerSens(plan, *pers);
}

void InitPalSelCrit(PalKiV& palette) {
    PreferenceDoc* prefs = PrefsDe(palette);
    if (prefs == nullptr)
        return;
    SelectParam* p = prefs->fSelectParam;
    BaseDD* base = BaseDe(palette);
    // These boxes get no callback: a criterion is only read when one of the three buttons starts a
    // selection.
    for (int i = 0; i < kNbCriteres; ++i)
        IBCheckBox(&palette, kBoites[i], &p->fCriteres[i], nullptr);
    IColor(&palette, Id("coul"), &p->fCouleur, &ActionAutoCheck, nullptr);
    IPopMenu(&palette, Id("lmnu"), &p->fCalque, base != nullptr ? base->GetListeCalque() : nullptr, 0, kNoFirtsItem,
             &ActionAutoCheck, nullptr);
    IEdit(&palette, Id("refe"), &p->fReference, &ActionAutoCheck);
    IDrawingFlagList3(&palette, Id("DRAF"), &p->fDessins, &p->fDessinsTous,
                      base != nullptr ? base->GetDrawingListe() : nullptr, nullptr);
    IPopMenu(&palette, Id("tsty"), &p->fStyleTexte, base != nullptr ? base->GetListeStyleTxt() : nullptr, 1,
             kNoFirtsItem, &ActionAutoCheck, nullptr);
    IPopMenu(&palette, Id("csty"), &p->fStyleCote, base != nullptr ? base->GetListeStyleCot() : nullptr, 0,
             kNoFirtsItem, &ActionAutoCheck, nullptr);
    IPopMenu(&palette, Id("hsty"), &p->fStyleHachure, base != nullptr ? base->GetListeHachure() : nullptr, 0,
             kNoFirtsItem, &ActionAutoCheck, nullptr);
    ISelTx(&palette, Id("txtr"), &p->fTypeTrait, &ActionAutoCheck, nullptr);
    ISelEp(&palette, Id("epai"), &p->fEpaisseur, &ActionAutoCheck, nullptr);
    // The buttons share one callback, which tells them apart by identifier.
    for (uint32_t id : {Id("adds"), Id("subs"), Id("only")})
        IButton(&palette, id, &ActionSelectCriteria);
}

void InitPalOpenGL(PalKiV& palette) {
    PreferenceDoc* prefs = PrefsDe(palette);
    if (prefs == nullptr)
        return;
    GreenParam* g = prefs->fGreenParam;
    OpenGLParam* p = prefs->fOpenGLParam;
    // The three radios write 0, 1 or 2 into the same field. It belongs to GreenParam, not to
    // OpenGLParam like the rest of this palette; 0 is the value for which ActionRedrawOpenGL does
    // nothing.
    IBRadio(&palette, Id("nogl"), &g->fModeAffichage, 0, &ActiveOpenGL);
    IBRadio(&palette, Id("segm"), &g->fModeAffichage, 1, &ActiveOpenGL);
    IBRadio(&palette, Id("face"), &g->fModeAffichage, 2, &ActiveOpenGL);
    IBCheckBox(&palette, Id("accl"), &p->fAcceleration, nullptr);
    IBCheckBox(&palette, Id("slin"), &p->fLissage, &ActionRedrawOpenGL);
    IEdit(&palette, Id("posx"), &p->fLumiereX, &ActionRedrawOpenGL);
    IEdit(&palette, Id("posy"), &p->fLumiereY, &ActionRedrawOpenGL);
    IEdit(&palette, Id("posz"), &p->fLumiereZ, &ActionRedrawOpenGL);
    IBCheckBox(&palette, Id("infi"), &p->fInfini, &ActionRedrawOpenGL);
    IEdit(&palette, Id("ambi"), &p->fAmbiante, &ActionRedrawOpenGL);
    IEdit(&palette, Id("diff"), &p->fDiffuse, &ActionRedrawOpenGL);
    IEdit(&palette, Id("spec"), &p->fSpeculaire, &ActionRedrawOpenGL);
    IEdit(&palette, Id("shin"), &p->fBrillance, &ActionRedrawOpenGL);
    IEdit(&palette, Id("cons"), &p->fConstante, &ActionRedrawOpenGL);
    IEdit(&palette, Id("line"), &p->fLigne, &ActionRedrawOpenGL);
}

void InstallerPalettesSelection() {
    // The numbers 1015 and 1019 appear again in the UpdatePalKiV calls, so changing one here means
    // changing it there too.
    PalKiV::SetBuilder(1010, &InitPalSel);
    PalKiV::SetBuilder(1026, &InitPalSel2);
    PalKiV::SetBuilder(1025, &InitPalRot);
    PalKiV::SetBuilder(1015, &InitPalGreen);
    PalKiV::SetBuilder(1019, &InitPalProj);
    PalKiV::SetBuilder(1065, &InitPalSelCrit);
    PalKiV::SetBuilder(1068, &InitPalOpenGL);
}

// ---------------------------------------------------------------------------
// Callbacks

void ActionSelectCriteria(TView* control) {
    TKivDoc* doc = DocumentDuControle(control);
    BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
    if (base == nullptr || doc->GetPreferences() == nullptr || control == nullptr)
        return;
    // Any identifier other than 'adds' and 'subs' means selecting only the matches, so a further
    // button bound to this callback would act like 'only'.
    const uint32_t id = control->Identifier();
    const ModeCriteres mode = id == Id("adds")   ? ModeCriteres::kAjouter
                              : id == Id("subs") ? ModeCriteres::kRetirer
                                                 : ModeCriteres::kSeulement;
    // The drawing may be null: the selection still runs, but the working-volume criterion then
    // matches nothing and no display list is marked.
    TDessin* dessin = doc->GetDessin();
    const bool gl = dessin != nullptr && dessin->UseOpenGL();
    SelectionnerParCriteres(*base, *doc->GetPreferences()->fSelectParam, mode, dessin, gl);
    Retracer(doc, kRedessin);
}

// The item chosen decides: 1 adds a state, 2 does nothing, and above 2 the state is applied or,
// with the option key down, put to the question. A state for which EstEffacable answers true is
// left alone.
void ActionGreenSelection(TView* control) {
    Etats s = EtatsDe(control);
    if (s.pop == nullptr || s.liste == nullptr || s.doc == nullptr)
        return;
    const bool wasLocked = s.liste->IsLocked();
    // This is the place in the menu, whereas GetVal below gives the identifier of the state; the
    // two must not be exchanged.
    const int32_t item = s.pop->Value();
    TDessin* dessin = s.doc->GetDessin();
    if (item == 1) {
        s.pop->Add();
        s.pop->RestoreValue();
        // This pop-up has just been refreshed by RestoreValue, so only the one of the projection
        // palette remains to be told.
        s.doc->UpdatePalKiV(1019, Id("plan"));
    } else if (item > 2) {
        // The state the pop-up wrote into its value.
        const uint32_t id = s.pop->GetVal();
        // An identifier of 0 means no state and is not looked up.
        EnvironnementTrv* etat = id != 0 ? s.liste->GetEnv(id) : nullptr;
        if (etat != nullptr && !etat->EstEffacable()) {
            if (IsKivOptionKeyDown()) {
                char nomEtat[EnvironnementTrv::kTailleNom] = {};
                etat->GetName(nomEtat);
                const uint32_t r = Question(kTemplateQuestionEnv, kMessageQuestionEnv, nomEtat);
                if (r == kEffacer) {
                    etat->Effacer();
                    s.liste->Modified(1);
                    // Comes before the refresh, so that the pop-up does not go on pointing to the
                    // state just deleted.
                    s.pop->SetVal(0);
                    RafraichirEtats(s.doc);
                } else if (r == kRenommer) {
                    // When Edit answers false, the list is not marked as modified and the pop-ups
                    // are left as they are.
                    if (etat->Edit(s.doc)) {
                        s.liste->Modified(1);
                        RafraichirEtats(s.doc);
                    }
                } else if (r == kMettreAJour && dessin != nullptr) {
                    // The state is filled again from the current drawing under its own name, which
                    // is read first because IEnvironnementTrv takes a name as well. The names do
                    // not change, so the other palette needs no refresh.
                    char nom[EnvironnementTrv::kTailleNom] = {};
                    etat->GetName(nom);
                    etat->IEnvironnementTrv(dessin, nom);
                    s.liste->Modified(1);
                    s.pop->RestoreValue();
                }
            } else if (dessin != nullptr) {
                const GreenParam& g = *s.doc->GetPreferences()->fGreenParam;
                const uint8_t plan = g.fOptions[0], vue = g.fOptions[1], fenetre = g.fOptions[2];
                // The view comes before the plan here, the reverse of their order in fOptions.
                etat->Reset(dessin, vue, plan, fenetre);
                // The clipping radios are refreshed after Reset, so that they show what the
                // drawing holds once the state is applied.
                for (uint32_t radio : {BRadio1::kIdSansClip, BRadio1::kIdClipC, BRadio1::kIdClipS})
                    s.doc->UpdatePalKiV(1015, radio);
                // Plan on and window off gives level 4; plan and window both on, or plan off,
                // gives level 3.
                Retracer(s.doc, plan != 0 && fenetre == 0 ? kRedessinPlan : kRedessin);
                s.doc->UpdateScrolls();
            }
        }
    }
    // Reached by every path past the first test, including a question left without a choice; a
    // return added above would skip it.
    if (!wasLocked)
        s.liste->Unlock();
}

void ActionAutoCenter(TView* control) {
    if (TKivDoc* doc = DocumentDuControle(control))
        doc->UpdatePalPref(Id("acen"));
}

void ActionAutoRedraw(TView* control) {
    TKivDoc* doc = DocumentDuControle(control);
    if (doc == nullptr || doc->GetPreferences() == nullptr || control == nullptr)
        return;
    PersParam& p = *doc->GetPreferences()->fPersParam;
    if (control->Identifier() == Id("plan")) {
        // Item 1 is the one for no environment. The value is cleared before MontrerSens, which
        // reads it to decide whether 'sens' is visible.
        if (auto* pop = dynamic_cast<BPopMenu*>(control); pop != nullptr && pop->Value() == 1)
            p.fPlan.Set(0);
        MontrerSens(control, p);
    }
    // While no perspective is displayed, the new values simply stay in the block.
    if (doc->AffichagePers()) {
        // The drawing view takes the keyboard back from the palette before the computation.
        if (TView* vue = doc->GetKiVView())
            vue->BecomeTarget();
        doc->CalculPers();
    }
}

void ActiveOpenGL(TView* control) {
    TKivDoc* doc = DocumentDuControle(control);
    BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
    if (base == nullptr || doc->GetPreferences() == nullptr || !HasOpenGL())
        return;
    // The radio has already written the mode into the preferences; this hands it to the document
    // before the redraw.
    doc->SetModeAffichage(doc->GetPreferences()->fGreenParam->fModeAffichage);
    const bool wasLocked = base->IsLocked();
    const uint32_t n = base->GetNbElem();
    // Marks every element, not only the selected ones, so that the redraw that follows builds the
    // lists for the new mode.
    for (uint32_t id = 1; id <= n; ++id)
        if (ElemBase* e = base->GetElem(id))
            e->FlagON(ElemFlag::kListeGL);
    if (!wasLocked)
        base->Unlock();
    Retracer(doc, kRedessin);
}

void ActionRedrawOpenGL(TView* control) {
    TKivDoc* doc = DocumentDuControle(control);
    // In mode 0 the new light values are kept but nothing is redrawn, since the display does not
    // use them.
    if (doc != nullptr && doc->GetPreferences() != nullptr && doc->GetPreferences()->fGreenParam->fModeAffichage != 0)
        Retracer(doc, kRedessin);
}
