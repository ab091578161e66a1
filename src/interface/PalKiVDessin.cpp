/*
 * Binds the controls of the drafting palettes to fields of the current document's preference
 * blocks, so an edit in a palette writes straight into the block the tool reads. The builders find
 * their block through the palette's document, bind each view by its four-character identifier,
 * then run some callbacks once so that the first display agrees with the stored values. Later the
 * callbacks start from the control that fired, climb to its window and from there reach the
 * document and the sibling views. Pop-ups with fixed items carry a retained value, which must be
 * refreshed after each accepted choice because a fixed item overwrites the bound value with 0. The
 * counting functions at the end walk the drawing and decide whether a style may be deleted.
 */
#include "interface/PalKiVDessin.h"

#include "application/AtLaunch.h"
#include "application/TKivDoc.h"
#include "application/TPictButton.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/ElemBase.h"
#include "elements/Fontes.h"
#include "elements/IndexStyles.h"
#include "elements/StyleCotation.h"
#include "elements/StyleHachure.h"
#include "elements/StyleTexte.h"
#include "foundation/Alerte.h"
#include "foundation/Chaine.h"
#include "foundation/Liste.h"
#include "interface/BCheckBox.h"
#include "interface/BEditVal.h"
#include "interface/BPopMenu.h"
#include "interface/PalKiV.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/MacRoman.h"
#include "platform/qt/InputState.h"
#include "platform/qt/TWindow.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QPalette>
#include <QVariant>

using kiv::platform::FourCharCode;
using kiv::qt::TView;

// The value a pop-up held before its last choice (a choice of a fixed item
// writes 0 into the value before the callback runs).
static constexpr const char* kValeurRetenue = "kivValeurRetenue";

namespace {

// The parameter is an array of five chars, four letters and the terminator, so an identifier of
// another length does not compile. That is why 'uni ' is written with its trailing space.
constexpr uint32_t Id(const char (&s)[5]) { return FourCharCode(s); }

// 234 goes through Question1, whose answer is ignored; 233 goes through Question2, where the
// answer 'okok' alone leads to the deletion.
constexpr int16_t kMessageDefautsElem = 205;
constexpr int16_t kMessageSupprimerStyle = 233;
constexpr int16_t kMessageStyleUtilise = 234;
// The order the lists are sorted again in after a deletion.
constexpr int16_t kOrdreApresSuppression = 3;

// The first-item text of the layer pop-ups: a copy that lives as long as the
// run (the pop-up copies it at binding anyway).
const char* TexteDefauts() { return GetKivMessage(kMessageDefautsElem); }

// Null when the control has no window, or when the window's document is missing or not a TKivDoc;
// callers must test it before touching a block.
PreferenceDoc* PrefsDe(TView* control) {
    TKivDoc* doc = DocumentDuControle(control);
    return doc != nullptr ? doc->GetPreferences() : nullptr;
}

// The cast also accepts a null document and then gives null, so a palette opened without a
// document leads the builders to return early.
PreferenceDoc* PrefsDe(PalKiV& palette) {
    auto* doc = dynamic_cast<TKivDoc*>(palette.GetDocument());
    return doc != nullptr ? doc->GetPreferences() : nullptr;
}

BaseDD* BaseDe(PalKiV& palette) {
    auto* doc = dynamic_cast<TKivDoc*>(palette.GetDocument());
    return doc != nullptr ? doc->GetBase() : nullptr;
}

// The search covers the whole window, not just the control's parent, so the identifiers used with
// it must be unique in the palette. Null for a null control, a control outside a window or a
// missing view.
TView* Frere(TView* control, uint32_t id) {
    kiv::qt::TWindow* w = control != nullptr ? control->GetWindow() : nullptr;
    return w != nullptr ? w->FindSubView(id) : nullptr;
}

// Puts back the value the pop-up held before a fixed item was chosen.
void Rendre(BPopMenu* pop) {
    // An invalid property means that nothing was retained yet; the pop-up's value is then left as
    // it is rather than forced to 0.
    const QVariant v = pop->property(kValeurRetenue);
    if (v.isValid())
        pop->SetVal(v.toUInt());
}

// Binds a pop-up, then retains its starting value. Without that second step, choosing a fixed item
// as the very first action would leave Rendre nothing to put back and the value would stay 0.
void LierPop(TView* root, uint32_t id, EValue* value, Liste* list, unsigned char sort, const char* first,
             BItemProc callback, char* data) {
    // A nonzero result means that the binding failed, so there is no value to retain.
    if (IPopMenu(root, id, value, list, sort, first, callback, data) != 0)
        return;
    if (auto* pop = dynamic_cast<BPopMenu*>(root->FindSubView(id)))
        RetenirValeurPop(pop);
}


// A picture radio bound to a 32-bit value: 1 when the view is missing or
// of another class.
int IPictRadio(TView* root, uint32_t id, int32_t* target, int32_t value, BItemProc callback) {
    auto* radio = dynamic_cast<TPictRadio*>(root->FindSubView(id));
    if (radio == nullptr) {
        // Reports the failed binding if a hook is installed: the expected class code, then the
        // signature of the view found, or 0 when no view has this identifier. A wrong class can so
        // be told from a missing view.
        if (const auto& hook = GetLiaisonManqueeHook()) {
            TView* v = root->FindSubView(id);
            hook(root, id, FourCharCode("ptbr"), v != nullptr ? v->Signature() : 0);
        }
        return 1;
    }
    radio->Init(target, value, callback);
    // Its picture is no command: the document, which disables the buttons
    // of commands it cannot run, has no say on it.
    radio->SetCommandNumber(0);
    radio->setEnabled(true);
    return 0;
}

// One way of computing an opening: the radio that selects it, the field it computes and therefore
// locks, and the number stored in fCalcul.
struct ModeCalcul {
    uint32_t radio;
    uint32_t champ;
    int32_t mode;
};
// The mode numbers must agree with the cases of ActionAlegeLinteau: with 0 the field 'aleg' is
// computed, with 1 'haut', with 2 'lint'.
constexpr ModeCalcul kModes[] = {
    {Id("cala"), Id("aleg"), 0},
    {Id("calh"), Id("haut"), 1},
    {Id("call"), Id("lint"), 2},
};

// Where a style pop-up's callback finds its value and list.
struct StylePop {
    BPopMenu* pop;
    TKivDoc* doc;
    BaseDD* base;
    Liste* liste;
};

// Any member may come back null: pop for a control of another class, base without a document,
// liste without a pop-up. ActionStyle tests pop and liste; the counting functions test base
// themselves.
StylePop StyleDe(TView* control) {
    StylePop s{dynamic_cast<BPopMenu*>(control), DocumentDuControle(control), nullptr, nullptr};
    if (s.doc != nullptr)
        s.base = s.doc->GetBase();
    if (s.pop != nullptr)
        s.liste = s.pop->GetListe();
    return s;
}

// The first sorted entry that is not erased; 0 when none.
uint32_t PremierVisible(Liste* liste) {
    // Sorted positions run from 1 to n. The result is the entry's identifier, not its position: if
    // position 1 is erased and position 2 holds identifier 7, the result is 7.
    const uint32_t n = liste->GetNbElemTrier();
    for (uint32_t p = 1; p <= n; ++p) {
        ElemListe* r = liste->GetElementTrier(p);
        if (r != nullptr && !r->EstEffacable())
            return r->GetID();
    }
    return 0;
}

using Compteur = uint32_t (*)(BaseDD* base, Liste* liste, uint32_t id);

// Option: the chosen style's dialog; Option-Shift: its deletion when nothing
// uses it. The entry is the one the pop-up wrote into its value: the pop-up
// lists neither erased entries nor, for some lists, in sorted order, so an
// item's rank in the sorted list would name another style.
void OptionSurStyle(StylePop& s, Compteur compter) {
    // This relies on the pop-up having already written the chosen entry into its value, which
    // holds for the entries but not for the fixed items; ActionStyle sends those elsewhere. An
    // identifier of 0 or an erased entry ends the work here.
    const uint32_t id = s.pop->GetVal();
    ElemListe* entree = id != 0 ? s.liste->GetElementFast(id) : nullptr;
    if (entree == nullptr || entree->EstEffacable())
        return;
    if (kiv::qt::InputState::Get().ShiftDown()) {
        // The count only has to differ from zero to block the deletion, so counting one use twice
        // does no harm.
        if (compter(s.base, s.liste, id) != 0) {
            Question1(kMessageStyleUtilise);
        } else if (Question2(kMessageSupprimerStyle) == FourCharCode("okok")) {
            // The entry is marked erased and the list sorted again before another style is chosen.
            // PremierVisible skips erased entries, so the pop-up cannot land on the style just
            // deleted; it gets 0 when no other is left.
            entree->Effacer();
            s.liste->Modified(1);
            s.liste->Trier(kOrdreApresSuppression);
            s.pop->SetVal(PremierVisible(s.liste));
        }
    } else if (entree->Edit(s.doc)) {
        // The list is marked as modified only when Edit reports success; a dialog that returns
        // false leaves it unmarked.
        s.liste->Modified(1);
    }
}

uint32_t CompteCotation(BaseDD* base, Liste*, uint32_t id) { return CompterStyleCotation(base, id); }

// Adds the uses in the drawing to the dimension styles that write with this text style. A
// dimension style that no dimension uses still counts: with 0 uses in the drawing and one such
// style, the sum is 0 + 1 = 1 and the text style is kept.
uint32_t CompteTexte(BaseDD* base, Liste*, uint32_t id) {
    Liste* cotations = base != nullptr ? base->GetListeStyleCot() : nullptr;
    return CompterStyleTexte(base, id) + CompterStyleTexteCotation(cotations, id);
}

uint32_t CompteHachure(BaseDD* base, Liste*, uint32_t id) { return CompterStyleHachure(base, id); }

// The shared steps of the three style pop-ups. `ajout2`: item 2 adds as
// well; `parListe`: adding goes through the list's dialog (else through the
// pop-up's own add).
void ActionStyle(TView* control, EULong* value, bool ajout2, bool parListe, Compteur compter) {
    // Items 1 and 2 are the fixed ones; a higher item is a style, already written into the value.
    // Choosing a style without Option needs no work beyond the closing steps, which refresh the
    // pop-up and retain the new value.
    StylePop s = StyleDe(control);
    if (s.pop == nullptr || s.liste == nullptr)
        return;
    const int32_t item = s.pop->Value();
    // The lock state is read before the list is used and is restored at the end, so a list that
    // the caller had locked stays locked.
    const bool estLocked = s.liste->IsLocked();
    if (item == 1 || item == 2) {
        // The fixed items wrote 0: the style chosen before stays unless a
        // new one is made.
        Rendre(s.pop);
        // With ajout2 false, item 2 merely puts the former style back; with it true, both fixed
        // items open the add.
        if (item == 1 || ajout2) {
            if (parListe) {
                const uint32_t nouveau = s.liste->DialAdd(s.doc);
                // DialAdd gives 0 when no style was made; the value restored just above then
                // stands. A null value pointer adds the style without selecting it.
                if (nouveau != 0 && value != nullptr)
                    value->Set(nouveau);
            } else {
                s.pop->Add();
            }
        }
    } else if (IsKivOptionKeyDown()) {
        OptionSurStyle(s, compter);
    }
    if (!estLocked)
        s.liste->Unlock();
    // This comes after every branch, since the value may have been restored, replaced by a new
    // style or moved by a deletion. What is retained next is this final value, the one a later
    // fixed item must return to.
    s.pop->RestoreValue();
    RetenirValeurPop(s.pop);
}

}  // namespace

// The cast gives null for a window without a document as well as for a document of another class.
TKivDoc* DocumentDuControle(TView* control) {
    kiv::qt::TWindow* w = control != nullptr ? control->GetWindow() : nullptr;
    return w != nullptr ? dynamic_cast<TKivDoc*>(w->GetDocument()) : nullptr;
}

// The value is kept as a dynamic property on the pop-up itself, so each pop-up has its own and it
// disappears with the widget. A null pop-up is ignored.
void RetenirValeurPop(BPopMenu* pop) {
    if (pop != nullptr)
        pop->setProperty(kValeurRetenue, QVariant::fromValue<uint>(pop->GetVal()));
}

// Gives 0 when nothing was retained, which cannot be told from a retained 0.
uint32_t ValeurRetenuePop(const BPopMenu& pop) { return pop.property(kValeurRetenue).toUInt(); }

// The standard layer pop-up of a block.
void LierCalque(PalKiV& palette, ElemParam* block) {
    BaseDD* base = BaseDe(palette);
    // The block travels as raw char data and ActionEditDestination casts it back to ElemParam. It
    // must therefore be converted to ElemParam before this cast, as the parameter type ensures,
    // and it must outlive the pop-up's binding.
    LierPop(&palette, Id("lmnu"), &block->fCalque, base != nullptr ? base->GetListeCalque() : nullptr, 0,
            TexteDefauts(), &ActionEditDestination, reinterpret_cast<char*>(block));
}

// ---------------------------------------------------------------------------
// Builders

void InitPalBloc(PalKiV& palette) {
    palette.SetTitle(QStringLiteral("bloc pal"));
    PreferenceDoc* prefs = PrefsDe(palette);
    // Without preferences there is no block to bind to, so the controls stay unbound; the other
    // builders do the same.
    if (prefs == nullptr)
        return;
    BlocParam* p = prefs->fBlocParam;
    IEdit(&palette, Id("larg"), &p->fLargeur, nullptr);
    IEdit(&palette, Id("basB"), &p->fBase, nullptr);
    IEdit(&palette, Id("haut"), &p->fHauteur, nullptr);
    IEdit(&palette, Id("long"), &p->fLongueur, nullptr);
    IEdit(&palette, Id("angl"), &p->fAngle, nullptr);
    IEdit(&palette, Id("angt"), &p->fAngle2, nullptr);
    // Several radios share one field and each stores its own number: choosing 'cent' puts 2 into
    // fAlignement. The two junction groups below follow the same scheme, with 1 for L, 2 for the
    // dash and 3 for T.
    IBRadio(&palette, Id("droi"), &p->fAlignement, 3, nullptr);
    IBRadio(&palette, Id("cent"), &p->fAlignement, 2, nullptr);
    IBRadio(&palette, Id("gauc"), &p->fAlignement, 1, nullptr);
    IBRadio(&palette, Id("debL"), &p->fJonctionDebut, 1, nullptr);
    IBRadio(&palette, Id("deb-"), &p->fJonctionDebut, 2, nullptr);
    IBRadio(&palette, Id("debT"), &p->fJonctionDebut, 3, nullptr);
    IBRadio(&palette, Id("finL"), &p->fJonctionFin, 1, nullptr);
    IBRadio(&palette, Id("fin-"), &p->fJonctionFin, 2, nullptr);
    IBRadio(&palette, Id("finT"), &p->fJonctionFin, 3, nullptr);
    IBCheckBox(&palette, Id("vert"), &p->fVert, nullptr);
    IBCheckBox(&palette, Id("tran"), &p->fTransparent, nullptr);
    IBCheckBox(&palette, Id("acta"), &p->fActa, nullptr);
    IColor(&palette, Id("coul"), &p->fCouleur, nullptr, nullptr);
    LierCalque(palette, p);
}

void InitPalOuv(PalKiV& palette) {
    PreferenceDoc* prefs = PrefsDe(palette);
    if (prefs == nullptr)
        return;
    OuvParam* p = prefs->fOuvParam;
    IEdit(&palette, Id("larg"), &p->fLargeur, nullptr);
    // Height, sill and lintel share one callback because a change to any of them may move the
    // computed one; the width takes no part.
    IEdit(&palette, Id("haut"), &p->fHauteur, &ActionAlegeLinteau);
    IEdit(&palette, Id("aleg"), &p->fAllege, &ActionAlegeLinteau);
    IEdit(&palette, Id("lint"), &p->fLinteau, &ActionAlegeLinteau);
    for (const ModeCalcul& m : kModes)
        IPictRadio(&palette, m.radio, &p->fCalcul, m.mode, &ActionCalculAHL);
    IBCheckBox(&palette, Id("stab"), &p->fOptionsOuv[4], nullptr);
    IBCheckBox(&palette, Id("dupl"), &p->fOptionsOuv[5], nullptr);
    IBCheckBox(&palette, Id("ptrv"), &p->fPtrv, nullptr);
    IBCheckBox(&palette, Id("vert"), &p->fVert, nullptr);
    LierCalque(palette, p);
    // Runs the radio callback for the stored mode, so the computed field is locked from the first
    // display. It must follow the bindings above, since the callback looks up all three fields and
    // radios. A mode outside 0 to 2 matches nothing and locks no field.
    for (const ModeCalcul& m : kModes)
        if (m.mode == p->fCalcul)
            if (TView* radio = palette.FindSubView(m.radio))
                ActionCalculAHL(radio);
}

void InitPalRaccord(PalKiV& palette) {
    PreferenceDoc* prefs = PrefsDe(palette);
    if (prefs == nullptr)
        return;
    RaccordParam* p = prefs->fRaccordParam;
    BaseDD* base = BaseDe(palette);
    // No callback and no block are given here, so this layer pop-up does not reach the dialog of
    // default attributes.
    LierPop(&palette, Id("lmnu"), &p->fCalque, base != nullptr ? base->GetListeCalque() : nullptr, 0, kNoFirtsItem,
            nullptr, nullptr);
    IEdit(&palette, Id("refe"), &p->fReference, nullptr);
    IEdit(&palette, Id("coup"), &p->fCoupe, nullptr);
    IBCheckBox(&palette, Id("srac"), &p->fSRac, nullptr);
}

void InitPalRaccordSeg(PalKiV& palette) {
    PreferenceDoc* prefs = PrefsDe(palette);
    if (prefs == nullptr)
        return;
    // This is the same block as in InitPalRaccord: the layer and the reference value set in either
    // palette are the ones the other uses.
    RaccordParam* p = prefs->fRaccordParam;
    BaseDD* base = BaseDe(palette);
    LierPop(&palette, Id("lmnu"), &p->fCalque, base != nullptr ? base->GetListeCalque() : nullptr, 0, kNoFirtsItem,
            nullptr, nullptr);
    IEdit(&palette, Id("refe"), &p->fReference, nullptr);
}

void InitPalSeg(PalKiV& palette) {
    PreferenceDoc* prefs = PrefsDe(palette);
    if (prefs == nullptr)
        return;
    SegParam* p = prefs->fSegParam;
    IEdit(&palette, Id("pas-"), &p->fPas, nullptr);
    IEdit(&palette, Id("nomb"), &p->fNombre, nullptr);
    IEdit(&palette, Id("long"), &p->fLongueur, nullptr);
    ISelTx(&palette, Id("txtr"), &p->fTypeTrait, nullptr, nullptr);
    ISelEp(&palette, Id("epai"), &p->fEpaisseur, nullptr, nullptr);
    IBRadio(&palette, Id("typg"), &p->fTypeConstruction, 1, nullptr);
    IBRadio(&palette, Id("typc"), &p->fTypeConstruction, 2, nullptr);
    IBRadio(&palette, Id("typd"), &p->fTypeConstruction, 3, nullptr);
    IColor(&palette, Id("coul"), &p->fCouleur, nullptr, nullptr);
    LierCalque(palette, p);
}

void InitPalCer(PalKiV& palette) {
    PreferenceDoc* prefs = PrefsDe(palette);
    if (prefs == nullptr)
        return;
    CercleParam* p = prefs->fCercleParam;
    IEdit(&palette, Id("rayo"), &p->fRayon, nullptr);
    IEdit(&palette, Id("angd"), &p->fAngleDebut, nullptr);
    IEdit(&palette, Id("angf"), &p->fAngleFin, nullptr);
    ISelTx(&palette, Id("txtr"), &p->fTypeTrait, nullptr, nullptr);
    ISelEp(&palette, Id("epai"), &p->fEpaisseur, nullptr, nullptr);
    IColor(&palette, Id("coul"), &p->fCouleur, nullptr, nullptr);
    LierCalque(palette, p);
}

void InitPalCot(PalKiV& palette) {
    PreferenceDoc* prefs = PrefsDe(palette);
    if (prefs == nullptr)
        return;
    CotaParam* p = prefs->fCotaParam;
    BaseDD* base = BaseDe(palette);
    LierPop(&palette, Id("styl"), &p->fStyle, base != nullptr ? base->GetListeStyleCot() : nullptr, 0,
            gNewAsFirtsItem, &ActionAddStyleCotation, nullptr);
    LierCalque(palette, p);
    IBCheckBox(&palette, Id("hist"), &p->fHistorique, nullptr);
}

void InitPalDeformerBloc(PalKiV& palette) {
    PreferenceDoc* prefs = PrefsDe(palette);
    if (prefs == nullptr)
        return;
    ElargirBlocParam* p = prefs->fElargirBlocParam;
    IEdit(&palette, Id("elar"), &p->fElargir, nullptr);
    IEdit(&palette, Id("eang"), &p->fAngle, nullptr);
}

void InitPalTexte(PalKiV& palette) {
    PreferenceDoc* prefs = PrefsDe(palette);
    if (prefs == nullptr)
        return;
    TexteParam* p = prefs->fTexteParam;
    BaseDD* base = BaseDe(palette);
    // The typed text goes into a global, not into the document's block, so it is not kept per
    // document as the attributes below are.
    IEdit(&palette, Id("text"), &gInputTexte, nullptr);
    IColor(&palette, Id("coul"), &p->fCouleur, &DrawTextSample, nullptr);
    IBCheckBox(&palette, Id("hau0"), &p->fAvecHauteur, &ActionCheckBoxValue);
    IEdit(&palette, Id("hau1"), &p->fHauteur, nullptr);
    LierPop(&palette, Id("styl"), &p->fStyle, base != nullptr ? base->GetListeStyleTxt() : nullptr, 1,
            gNewAsFirtsItem, &ActionAddStyleTexte, nullptr);
    // Sets the sample's font once at opening; it has to wait until the style pop-up is bound. Any
    // control of the palette would do as argument, since it serves only to find the window.
    if (TView* styl = palette.FindSubView(Id("styl")))
        DrawTextSample(styl);
    LierCalque(palette, p);
    IBExtCot(&palette, Id("ext0"), &p->fExt0, -1, nullptr, nullptr);
    IEdit(&palette, Id("extv"), &p->fExtv, nullptr);
    IPopMenuAttach(&palette, Id("atch"), &p->fAttache, nullptr, 0, kNoFirtsItem, nullptr, nullptr);
    IPopMenu(&palette, Id("enca"), &p->fEncadre, nullptr, 0, kNoFirtsItem, nullptr, nullptr);
    IEdit(&palette, Id("deca"), &p->fDecalage, nullptr);
    // 'hau1' shows only while 'hau0' is checked, from the start.
    if (TView* hau0 = palette.FindSubView(Id("hau0")))
        ActionCheckBoxValue(hau0);
}

void InitPalPntB(PalKiV& palette) {
    PreferenceDoc* prefs = PrefsDe(palette);
    if (prefs == nullptr)
        return;
    PntBParam* p = prefs->fPntBParam;
    IEdit(&palette, Id("forc"), &p->fForce, nullptr);
    IEdit(&palette, Id("posi"), &p->fPosition, nullptr);
    IEdit(&palette, Id("prop"), &p->fProportion, nullptr);
    IEdit(&palette, Id("nomb"), &p->fNombre, nullptr);
    LierCalque(palette, p);
}

void InitPalContour(PalKiV& palette) {
    PreferenceDoc* prefs = PrefsDe(palette);
    if (prefs == nullptr)
        return;
    ContourParam* p = prefs->fContourParam;
    BaseDD* base = BaseDe(palette);
    IBCheckBox(&palette, Id("uni "), &p->fUnique, &ActionCheckBoxContour);
    IBCheckBox(&palette, Id("clos"), &p->fOptionsContour[0], nullptr);
    IBCheckBox(&palette, Id("cont"), &p->fOptionsContour[3], nullptr);
    ISelTx(&palette, Id("txtr"), &p->fTypeTrait, nullptr, nullptr);
    ISelEp(&palette, Id("epai"), &p->fEpaisseur, nullptr, nullptr);
    IColor(&palette, Id("coul"), &p->fCouleur, nullptr, nullptr);
    IColor(&palette, Id("cint"), &p->fCouleurInterieure, nullptr, nullptr);
    LierPop(&palette, Id("hach"), &p->fHachure, base != nullptr ? base->GetListeHachure() : nullptr, 0,
            gNewAsFirtsItem, &ActionAddHachure, nullptr);
    LierCalque(palette, p);
    IEdit(&palette, Id("rayo"), &p->fRayon, nullptr);
    IEdit(&palette, Id("text"), &p->fTexte, nullptr);
    IEdit(&palette, Id("haut"), &p->fHauteur, nullptr);
    IEdit(&palette, Id("plgn"), &p->fNbCotes, nullptr);
    // Gives 'cint' and 'hach' their starting visibility from fUnique; both views are already bound
    // at this point.
    if (TView* uni = palette.FindSubView(Id("uni ")))
        ActionCheckBoxContour(uni);
}

// The numbers are those of the palettes, and each must stay paired with the builder that knows the
// identifiers of that palette's controls.
void InstallerPalettesDessin() {
    PalKiV::SetBuilder(1003, &InitPalBloc);
    PalKiV::SetBuilder(1004, &InitPalOuv);
    PalKiV::SetBuilder(1008, &InitPalRaccord);
    PalKiV::SetBuilder(1064, &InitPalRaccordSeg);
    PalKiV::SetBuilder(1012, &InitPalSeg);
    PalKiV::SetBuilder(1013, &InitPalCer);
    PalKiV::SetBuilder(1014, &InitPalCot);
    PalKiV::SetBuilder(1018, &InitPalDeformerBloc);
    PalKiV::SetBuilder(1023, &InitPalTexte);
    PalKiV::SetBuilder(1047, &InitPalPntB);
    PalKiV::SetBuilder(1048, &InitPalContour);
}

// ---------------------------------------------------------------------------
// Callbacks

void ActionEditDestination(TView* control) {
    auto* pop = dynamic_cast<BPopMenu*>(control);
    if (pop == nullptr)
        return;
    const int32_t item = pop->Value();
    // A real layer was chosen: the pop-up has already stored it, so it only has to become the
    // value a later fixed item returns to.
    if (item != 1 && item != 2) {
        RetenirValeurPop(pop);
        return;
    }
    // Neither the dialog's item nor the separator is a layer: the layer
    // chosen before stays.
    Rendre(pop);
    auto* block = reinterpret_cast<ElemParam*>(pop->GetUserRef());
    if (item == 1 && block != nullptr)
        block->Edit(DocumentDuControle(control));
    pop->RestoreValue();
}

// Keeps lintel = sill + height by recomputing the value that fCalcul names. Starting from sill 90,
// height 125 and lintel 215: in mode 0 a height of 135 gives sill 215 - 135 = 80; in mode 1 a
// lintel of 225 gives height 225 - 90 = 135; in mode 2 a sill of 100 gives lintel 100 + 125 = 225.
void ActionAlegeLinteau(TView* control) {
    PreferenceDoc* prefs = PrefsDe(control);
    kiv::qt::TWindow* w = control != nullptr ? control->GetWindow() : nullptr;
    if (prefs == nullptr || w == nullptr)
        return;
    OuvParam* p = prefs->fOuvParam;
    // All three are read before one is written. In the computed field the value read is not used,
    // so a number typed there would be replaced.
    const double s = p->fAllege.Get(), h = p->fHauteur.Get(), l = p->fLinteau.Get();
    switch (p->fCalcul) {
        case 0:
            p->fAllege.Set(l - h);
            UpdateValue(w, Id("aleg"));
            break;
        case 1:
            p->fHauteur.Set(l - s);
            UpdateValue(w, Id("haut"));
            break;
        case 2:
            p->fLinteau.Set(s + h);
            UpdateValue(w, Id("lint"));
            break;
        default:
            break;
    }
}

// Locks the field computed by the radio that fired and frees the two others, then swaps the
// radios' pictures to match. The mode is recognised by the control's identifier, not by fCalcul,
// so a caller must pass one of the three radios; any other control would free all three fields.
void ActionCalculAHL(TView* control) {
    if (control == nullptr)
        return;
    for (const ModeCalcul& m : kModes) {
        const bool calcule = m.radio == control->Identifier();
        if (auto* champ = dynamic_cast<BEditVal*>(Frere(control, m.champ))) {
            if (calcule) {
                // Editing is ended first, because the field about to be disabled may be the one
                // being typed in.
                champ->StopEdit();
                champ->SetEnablePermission(0);
                champ->SetEnable(false);
            } else {
                champ->SetEnablePermission(1);
                champ->SetEnable(true);
            }
        }
        if (auto* radio = dynamic_cast<TPictButton*>(Frere(control, m.radio))) {
            // Each radio gets its picture here, chosen or not, so exactly one of the three shows
            // the chosen picture after a click. The command number is cleared again along with it,
            // as at binding.
            radio->SetPictureRsrcID(calcule ? kPictureCalculChoisi : kPictureCalculAutre, true);
            radio->SetCommandNumber(0);
        }
    }
    // The fields the palette's size hides stay out of reach.
    if (auto* palette = dynamic_cast<PalKiV*>(control->GetWindow()))
        palette->DesableHide();
}

void ActionAddStyleCotation(TView* control) {
    PreferenceDoc* prefs = PrefsDe(control);
    // Passes the same fStyle that InitPalCot bound, so a new dimension style becomes the current
    // one. A missing document gives a null pointer, which ActionStyle accepts.
    ActionStyle(control, prefs != nullptr ? &prefs->fCotaParam->fStyle : nullptr, true, true, &CompteCotation);
}

void ActionAddStyleTexte(TView* control) {
    if (control == nullptr || control->Signature() != kSignatureBPopMenu)
        return;
    PreferenceDoc* prefs = PrefsDe(control);
    ActionStyle(control, prefs != nullptr ? &prefs->fTexteParam->fStyle : nullptr, true, true, &CompteTexte);
    // Comes after ActionStyle because the style may just have been chosen, created, edited or
    // replaced after a deletion, and each of these can change the sample's font.
    DrawTextSample(control);
}

// Adding goes through the pop-up's own Add, which is why no value is passed; item 2 adds nothing
// here.
void ActionAddHachure(TView* control) { ActionStyle(control, nullptr, false, false, &CompteHachure); }

void ActionCheckBoxContour(TView* control) {
    auto* box = dynamic_cast<BCheckBox*>(control);
    // The flag is the one bound by IBCheckBox; without it there is no state to follow and the
    // views keep their visibility.
    if (box == nullptr || box->GetFlag() == nullptr)
        return;
    const bool uni = *box->GetFlag() != 0;
    if (TView* cint = Frere(control, Id("cint")))
        cint->setVisible(uni);
    if (TView* hach = Frere(control, Id("hach")))
        hach->setVisible(!uni);
}

void ActionCheckBoxValue(TView* control) {
    auto* box = dynamic_cast<BCheckBox*>(control);
    if (box == nullptr || box->GetFlag() == nullptr)
        return;
    // The last character of an identifier is its low byte, so adding one to 'hau0' gives 'hau1'. A
    // check box and the field it governs must therefore have consecutive identifiers.
    if (TView* suivant = Frere(control, control->Identifier() + 1))
        suivant->setVisible(*box->GetFlag() != 0);
}

void DrawTextSample(TView* control) {
    auto* champ = dynamic_cast<BEditVal*>(Frere(control, Id("text")));
    TKivDoc* doc = DocumentDuControle(control);
    if (champ == nullptr)
        return;
    // An edit in progress is closed before the font changes under it.
    if (champ->hasFocus() || champ->IsTarget())
        champ->StopEdit();
    // The system font is the fallback: it stays when there is no document, no style, or a style
    // whose font gFontes does not know. In that last case the style's face is still applied.
    QFont police = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    int16_t face = 0;
    BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
    PreferenceDoc* prefs = doc != nullptr ? doc->GetPreferences() : nullptr;
    ListeTrier* styles = base != nullptr ? base->GetListeStyleTxt() : nullptr;
    // The tag is checked because the entries are cast to StyleTexte below without a check at run
    // time.
    if (styles != nullptr && prefs != nullptr && styles->GetType() == STxtListe::kTag) {
        const bool estLocked = styles->IsLocked();
        // The style is read from the block, not from the control, so the result is the same
        // whether the style pop-up or the colour control fired.
        const uint32_t id = static_cast<uint32_t>(prefs->fTexteParam->fStyle.Get());
        auto* style = id != 0 ? static_cast<StyleTexte*>(styles->GetElementFast(id)) : nullptr;
        if (style != nullptr) {
            EShort indice;
            const char* nom = style->GetPoliceName();
            // The font name is stored in MacRoman while QString::fromStdString expects UTF-8;
            // without the conversion, accented names would not match.
            if (gFontes != nullptr && nom != nullptr && gFontes->NameToInd(nom, &indice) == 0)
                police.setFamily(QString::fromStdString(kiv::platform::MacRomanToUtf8(nom)));
            face = ToStyleTexteSysteme(style->GetFace());
        }
        if (!estLocked)
            styles->Unlock();
    }
    // The face bits: bold, italic, underline.
    police.setBold((face & 1) != 0);
    police.setItalic((face & 2) != 0);
    police.setUnderline((face & 4) != 0);
    champ->setFont(police);
    QPalette couleurs = champ->palette();
    couleurs.setColor(QPalette::Text, Qt::black);
    couleurs.setColor(QPalette::WindowText, Qt::black);
    champ->setPalette(couleurs);
    champ->update();
}

// ---------------------------------------------------------------------------
// Counting the uses of a style

uint32_t CompterStyleCotation(BaseDD* base, uint32_t id) {
    if (base == nullptr || id == 0)
        return 0;
    auto& index = kiv::elements::GetIndexStyles();
    const bool estLocked = base->IsLocked();
    uint32_t n = 0;
    for (uint32_t e = 1; e <= base->GetNbElem(); ++e) {
        ElemBase* elem = base->GetElem(e);
        // Only the low byte of the type is compared, so the higher bits may vary: 0x10C gives
        // 0x0C, that is 12, and counts as a dimension.
        if (elem != nullptr && (elem->GetType() & 0xFF) == 12 && index.StyleDeCotation(elem) == id)
            ++n;
    }
    if (!estLocked)
        base->Unlock();
    return n;
}

// Counts direct uses by texts and indirect ones by dimensions. For text style 4, a dimension of
// style 2 counts if dimension style 2 writes with text style 4.
uint32_t CompterStyleTexte(BaseDD* base, uint32_t id) {
    if (base == nullptr || id == 0)
        return 0;
    auto& index = kiv::elements::GetIndexStyles();
    ListeTrier* l = base->GetListeStyleCot();
    // A list without the expected tag is treated as absent: the texts are still counted and the
    // dimensions are passed over.
    auto* cotations = l != nullptr && l->GetType() == SCotListe::kTag ? static_cast<SCotListe*>(l) : nullptr;
    const bool estLocked = base->IsLocked();
    // Base and style list are locked independently, so each lock state is noted and restored on
    // its own.
    const bool cotLocked = cotations != nullptr && cotations->IsLocked();
    uint32_t n = 0;
    for (uint32_t e = 1; e <= base->GetNbElem(); ++e) {
        ElemBase* elem = base->GetElem(e);
        if (elem == nullptr)
            continue;
        if (elem->GetType() == ElemType::kTexte) {
            if (index.StyleDuTexte(elem) == id)
                ++n;
        } else if ((elem->GetType() & 0xFF) == 12 && cotations != nullptr) {
            // GetStyle may find no style for the dimension's index; such a dimension uses no text
            // style and is not counted.
            StyleCotation* s = cotations->GetStyle(index.StyleDeCotation(elem));
            if (s != nullptr && static_cast<uint32_t>(s->GetStyleTexteIndex()) == id)
                ++n;
        }
    }
    if (!estLocked)
        base->Unlock();
    if (cotations != nullptr && !cotLocked)
        cotations->Unlock();
    return n;
}

// Looks at the styles themselves and not at the drawing, which catches a dimension style that no
// dimension uses yet. Erased styles are left out, so they do not hold back the text style they
// name.
uint32_t CompterStyleTexteCotation(Liste* dimensionStyles, uint32_t id) {
    if (dimensionStyles == nullptr || id == 0 || dimensionStyles->GetType() != SCotListe::kTag)
        return 0;
    auto* cotations = static_cast<SCotListe*>(dimensionStyles);
    const bool estLocked = cotations->IsLocked();
    uint32_t n = 0;
    for (uint32_t s = 1; s <= cotations->GetNbElem(); ++s) {
        StyleCotation* style = cotations->GetStyle(s);
        if (style != nullptr && !style->EstEffacable() && static_cast<uint32_t>(style->GetStyleTexteIndex()) == id)
            ++n;
    }
    if (!estLocked)
        cotations->Unlock();
    return n;
}

// A contour's hatch is read directly from the element through GetBrosse, with no style index.
// Other element types are ignored even if their brush has the same number.
uint32_t CompterStyleHachure(BaseDD* base, uint32_t id) {
    if (base == nullptr || id == 0)
        return 0;
    const bool estLocked = base->IsLocked();
    uint32_t n = 0;
    for (uint32_t e = 1; e <= base->GetNbElem(); ++e) {
        ElemBase* elem = base->GetElem(e);
        if (elem != nullptr && elem->GetType() == ElemType::kContour && elem->GetBrosse() == id)
            ++n;
    }
    if (!estLocked)
        base->Unlock();
    return n;
}
