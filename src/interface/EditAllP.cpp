/*
 * Runs one dialog over a whole selection and writes the chosen attributes into its elements.
 * EditerSelection takes the first selected element, lets Remplir copy its values into a local
 * EditAllP, binds the controls to the fields of that record and, after OK, hands it to Appliquer.
 * Appliquer walks the database and calls SetElem, where the attributes are written, for openings,
 * frames and the elements themselves, and through SetProthese for generated descendants.
 * ActionCheck works while the window is open.
 */
#include "interface/EditAllP.h"

#include "application/AtLaunch.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/ElemBase.h"
#include "elements/Cotation.h"
#include "elements/PntB.h"
#include "elements/Texte.h"
#include "foundation/ListeTrier.h"
#include "interface/BCheckBox.h"
#include "interface/BPopMenu.h"
#include "interface/ElementEdit.h"
#include "interface/TKiVDrawingFlagList.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TWindow.h"
#include "values/ElemParam.h"
#include "values/PreferenceDoc.h"

using kiv::platform::FourCharCode;
using kiv::qt::TView;
using kiv::qt::TWindow;

QPoint gBaseDDEditLocation;

namespace {

constexpr uint32_t Id(const char (&s)[5]) { return FourCharCode(s); }

// Compared with the low byte of an element type, so 0x010C would match: 0x010C & 0xFF is 12.
constexpr uint32_t kOctetCotation = 12;

}  // namespace

EditAllP::EditAllP() = default;

ElemBase* PremierSelectionne(BaseDD& base) {
    VerrouListe verrou(&base);
    ElemBase* premier = nullptr;
    const uint32_t n = base.GetNbElem();
    // Identifiers run from 1 to n inclusive and a null entry is passed over. With 2 and 5
    // selected, the loop stops at 2.
    for (uint32_t id = 1; id <= n && premier == nullptr; ++id) {
        ElemBase* e = base.GetElem(id);
        if (e != nullptr && e->Is(ElemFlag::kTestSelection))
            premier = e;
    }
    return premier;
}

// Leaves the apply boxes alone, so a value filled here is written back only if its box is turned
// on. The drawing states are the exception: SetElem writes them without a box.
void EditAllP::Remplir(ElemBase& first, TKivDoc* document) {
    fCouleur.Set(first.GetCouleur(1));
    fCalque.Set(first.GetCalque());
    fReference.Set(first.GetReference());
    fDessins = *first.GetDrawingFlagPtr();
    fBrosse.Set(first.GetBrosse());
    fTexture.Set(first.GetTexture());
    fEpaisseur.Set(first.GetEpaisseur());
    fTransparence = first.Is(ElemFlag::kTransparent) ? 1 : 0;
    if (first.GetType() == ElemType::kPntB)
        fForce.Set(static_cast<PntB&>(first).GetForce());
    PreferenceDoc* prefs = document != nullptr ? document->GetPreferences() : nullptr;
    if (prefs != nullptr) {
        fStyleTexte.Set(prefs->fTexteParam->fStyle.Get());
        fStyleCote.Set(prefs->fCotaParam->fStyle.Get());
    }
}

void EditAllP::SetElem(ElemBase* e) {
    if (e == nullptr)
        return;
    BaseDD* base = e->GetBase();
    if (fHistoire != 0)
        e->EffaceHist(base != nullptr ? base->GetNOFonc() : 0);
    if (fCouleurOn != 0)
        e->SetCouleur(fCouleur.Get());
    if (fCalqueOn != 0)
        e->SetCalque(static_cast<uint16_t>(fCalque.Get()));
    if (fReferenceOn != 0)
        e->SetReference(fReference.Get());
    // Remplir reads this flag from whatever element comes first, but only a block receives it.
    if (fTransparenceOn != 0 && e->GetType() == ElemType::kBloc)
        e->SetFlag(ElemFlag::kTransparent, fTransparence != 0);
    // The drawings whose state is known: in or out as the list shows them.
    if (ListeTrier* dessins = base != nullptr ? base->GetDrawingListe() : nullptr) {
        // No apply box guards this loop; an undetermined drawing is skipped, so the element keeps
        // its own state there. Identifiers stop at 128: in a list of 130, drawings 129 and 130 are
        // left as they are.
        VerrouListe verrou(dessins);
        const uint32_t n = std::min<uint32_t>(dessins->GetNbElem(), 128);
        for (uint32_t id = 1; id <= n; ++id) {
            if (fIndetermines.IsOn(id) || dessins->GetElementFast(id) == nullptr)
                continue;
            e->SetDrawingFlag(static_cast<uint16_t>(id), fDessins.IsOn(id) ? 1 : 0);
        }
    }
    if (fBrosseOn != 0)
        e->SetBrosse(fBrosse.Get());
    if (fTextureOn != 0)
        e->SetTexture(fTexture.Get());
    if (fEpaisseurOn != 0)
        e->SetEpaisseur(fEpaisseur.Get());
    const int32_t type = e->GetType();
    // The type test must come before each cast: a selection can mix types, and the others have to
    // pass through unchanged.
    if (fForceOn != 0 && type == ElemType::kPntB) {
        static_cast<PntB*>(e)->SetForce(fForce.Get());
        e->Modified();
    }
    if (fStyleTexteOn != 0 && type == ElemType::kTexte) {
        static_cast<Texte*>(e)->SetStyleIndex(fStyleTexte.Get());
        e->Modified();
    }
    if (fStyleCoteOn != 0 && (static_cast<uint32_t>(type) & 0xFF) == kOctetCotation) {
        static_cast<Cotation*>(e)->SetStyleIndex(fStyleCote.Get());
        e->Modified();
    }
}

// Recurses before it writes, so grandchildren are done before their parent. A child that is not
// generated is not written, yet its own descendants are still visited. `e` itself is left to the
// caller.
void EditAllP::SetProthese(ElemBase* e) {
    if (e == nullptr)
        return;
    BaseDD* base = e->GetBase();
    // A broken chain of brothers ends the walk.
    uint32_t garde = base != nullptr ? base->GetNbElem() : 0;
    // The limit counts brothers on one level: with 3 elements in the base, at most 3 are visited.
    // Without a base it is 0 and the walk does not start.
    for (ElemBase* c = e->GetFirstEnfant(); c != nullptr && garde-- > 0; c = e->GetNextEnfant(c)) {
        SetProthese(c);
        if (c->Is(ElemFlag::kPartieGeneree))
            SetElem(c);
    }
}

void EditAllP::Appliquer(BaseDD& base) {
    const bool wasLocked = base.IsLocked();
    const uint32_t n = base.GetNbElem();
    for (uint32_t id = 1; id <= n; ++id) {
        ElemBase* e = base.GetElem(id);
        if (e == nullptr || !e->Is(ElemFlag::kTestSelection))
            continue;
        // Frames are reached through their opening, so either box starts this walk. With only
        // fHuisseries on, the opening is passed through unwritten.
        if (e->GetType() == ElemType::kBloc && (fOuvertures != 0 || fHuisseries != 0)) {
            uint32_t garde = n;
            for (ElemBase* o = e->GetFirstEnfant(); o != nullptr && garde-- > 0; o = e->GetNextEnfant(o)) {
                if (o->GetType() != ElemType::kOuv)
                    continue;
                if (fOuvertures != 0)
                    SetElem(o);
                if (fHuisseries != 0) {
                    uint32_t g2 = n;
                    for (ElemBase* h = o->GetFirstEnfant(); h != nullptr && g2-- > 0; h = o->GetNextEnfant(h))
                        if (h->GetType() == ElemType::kAccessoire3D)
                            SetElem(h);
                }
            }
        }
        // Independent of the other two boxes: with fElements off, a selected block keeps its
        // attributes while its openings may still change.
        if (fElements != 0) {
            SetElem(e);
            SetProthese(e);
        }
    }
    if (!wasLocked)
        base.Unlock();
}

void ActionCheck(TView* control) {
    TWindow* w = control != nullptr ? control->GetWindow() : nullptr;
    if (w == nullptr)
        return;
    auto octet = [w](uint32_t id) -> const unsigned char* {
        auto* box = dynamic_cast<BCheckBox*>(w->FindSubView(id));
        return box != nullptr ? box->GetFlag() : nullptr;
    };
    static const unsigned char kOui = 1;
    const unsigned char* elements = octet(Id("celm"));
    // Without a 'celm' box the elements count as included; the other two families are passed as
    // null when their box is absent.
    if (elements == nullptr)
        elements = &kOui;
    if (auto* liste = dynamic_cast<TKiVDrawingFlagList2*>(w->FindSubView(Id("DRAF")))) {
        liste->ResetDrawing(elements, octet(Id("couv")), octet(Id("chui")));
        liste->update();
    }
}

bool EditerSelection(BaseDD& base, TKivDoc* document, bool pointsReference) {
    ElemBase* premier = PremierSelectionne(base);
    if (premier == nullptr)
        return false;
    // Declared before the dialog and so destroyed after it, because the controls are given the
    // addresses of its fields.
    EditAllP a;
    a.Remplir(*premier, document);
    DialogueElement d(pointsReference ? kTemplateEditAllPntB : kTemplateEditAll, document, gBaseDDEditLocation);
    TWindow* w = d.Fenetre();
    if (w == nullptr)
        return false;
    ListeTrier* dessins = base.GetDrawingListe();
    // Fields that a template does not bind keep their defaults. For points, fCouleurOn stays 0 and
    // fElements stays 1, so Appliquer still writes the selected points, but no colour.
    if (!pointsReference) {
        IBCheckBox(w, Id("bcou"), &a.fCouleurOn, nullptr);
        IColor(w, Id("coul"), &a.fCouleur, &ActionAutoCheck, nullptr);
    }
    IBCheckBox(w, Id("bcal"), &a.fCalqueOn, nullptr);
    IPopMenu(w, Id("lmnu"), &a.fCalque, base.GetListeCalque(), 0, kNoFirtsItem, &ActionAutoCheck, nullptr);
    if (!pointsReference) {
        IBCheckBox(w, Id("bref"), &a.fReferenceOn, nullptr);
        IEdit(w, Id("refe"), &a.fReference, &ActionAutoCheck);
    } else {
        IBCheckBox(w, Id("bfrc"), &a.fForceOn, nullptr);
        IEdit(w, Id("forc"), &a.fForce, &ActionAutoCheck);
    }
    IDrawingFlagList2(w, Id("DRAF"), &a.fDessins, &a.fIndetermines, dessins, nullptr);
    if (!pointsReference) {
        IBCheckBox(w, Id("btxt"), &a.fStyleTexteOn, nullptr);
        IPopMenu(w, Id("tsty"), &a.fStyleTexte, base.GetListeStyleTxt(), 1, gNewAsFirtsItem, &ActionAddStyleTexte2,
                 nullptr);
        IBCheckBox(w, Id("bcot"), &a.fStyleCoteOn, nullptr);
        IPopMenu(w, Id("csty"), &a.fStyleCote, base.GetListeStyleCot(), 0, gNewAsFirtsItem,
                 &ActionAddStyleCotation2, nullptr);
    }
    IBCheckBox(w, Id("bbrs"), &a.fBrosseOn, nullptr);
    IPopMenu(w, Id("hsty"), &a.fBrosse, base.GetListeHachure(), 0, gNewAsFirtsItem, &ActionAddHachure2, nullptr);
    IBCheckBox(w, Id("btxr"), &a.fTextureOn, nullptr);
    ISelTx(w, Id("txtr"), &a.fTexture, &ActionAutoCheck, nullptr);
    IBCheckBox(w, Id("bepa"), &a.fEpaisseurOn, nullptr);
    ISelEp(w, Id("epai"), &a.fEpaisseur, &ActionAutoCheck, nullptr);
    IBCheckBox(w, Id("hist"), &a.fHistoire, nullptr);
    if (!pointsReference) {
        IBCheckBox(w, Id("celm"), &a.fElements, &ActionCheck);
        IBCheckBox(w, Id("couv"), &a.fOuvertures, &ActionCheck);
        IBCheckBox(w, Id("chui"), &a.fHuisseries, &ActionCheck);
        IBCheckBox(w, Id("btra"), &a.fTransparenceOn, nullptr);
        IBCheckBox(w, Id("tran"), &a.fTransparence, &ActionAutoCheck);
    }
    // No element has been written up to this point; changes start only after OK.
    if (!d.Poser())
        return false;
    base.ReserveData();
    a.Appliquer(base);
    return true;
}
