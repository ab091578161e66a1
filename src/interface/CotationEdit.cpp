// The dimension dialogs: the linear chain (1034), which edits the
// sub-dimension nearest to the last click and shows a cumulative style's
// running total, and the angular dimension (1035). With a history the
// value fields stay hidden unless 'nhst' asks to drop the history.
#include <cstring>
#include <string>

#include "application/AtLaunch.h"
#include "application/InterfaceFonction.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "elements/CotationA.h"
#include "elements/CotationL.h"
#include "elements/StyleCotation.h"
#include "foundation/Alerte.h"
#include "foundation/DFlag.h"
#include "foundation/ListeTrier.h"
#include "interface/BEditVal.h"
#include "interface/BPopMenu.h"
#include "interface/ElementEdit.h"
#include "interface/PalKiVDessin.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TWindow.h"
#include "values/ELBDD.h"
#include "values/EValue.h"

using kiv::platform::FourCharCode;
using kiv::qt::TView;
using kiv::qt::TWindow;

namespace {

constexpr uint32_t Id(const char (&s)[5]) { return FourCharCode(s); }

// The document's own base comes first and the element's is the fallback. The result can still be
// null, so the callers test it before each use.
BaseDD* BaseDe(TKivDoc* document, ElemBase& element) {
    if (document != nullptr && document->GetBase() != nullptr)
        return document->GetBase();
    return element.GetBase();
}

// The cumulative flag of a style of the list; false without it.
bool EstCumulatif(ListeTrier* liste, uint32_t id) {
    // Style numbers start at 1: 0 and anything above the element count give false before the list
    // is asked for a style.
    auto* styles = dynamic_cast<SCotListe*>(liste);
    if (styles == nullptr || id == 0 || id > styles->GetNbElem())
        return false;
    // The lock state is noted before GetStyle and the list is unlocked only if it was unlocked on
    // entry, so a lock held by the caller survives the call.
    const bool estLocked = styles->IsLocked();
    StyleCotation* s = styles->GetStyle(id);
    const bool cumul = s != nullptr && (s->GetFlag() & StyleCotation::kCumul) != 0;
    if (!estLocked)
        styles->Unlock();
    return cumul;
}

// What the two dimension dialogs share: attributes, style and history.
struct CopiesCotation {
    // Takes the shared attributes from the dimension. A negative style index becomes 0, the value
    // Ecrire reads as "leave the style alone".
    explicit CopiesCotation(Cotation& c)
        : style(static_cast<uint32_t>(c.GetStyleIndex() < 0 ? 0 : c.GetStyleIndex())),
          couleur(c.GetCouleur(1)),
          calque(c.GetCalquePropre()),
          reference(static_cast<uint32_t>(c.GetReference())),
          dessins(*c.GetDrawingFlagPtr()) {
        // One character less than the buffer size, which leaves room for the closing zero.
        texte.SetLimits(0, Cotation::kTailleTexte - 1);
    }

    // Binds the controls to the address of each copy, so this object must outlive the dialog.
    // 'valu' and 'styl' are left to the callers, whose value types and style callbacks differ.
    // Both callers fill ptxx, ptxy and texte before calling.
    void Lier(TWindow* w, BaseDD* base, DialogueElement& d, bool histo) {
        IColor(w, Id("coul"), &couleur, nullptr, nullptr);
        IEdit(w, Id("refe"), &reference, nullptr);
        IEdit(w, Id("ptxx"), &ptxx, nullptr);
        IEdit(w, Id("ptxy"), &ptxy, nullptr);
        IEdit(w, Id("text"), &texte, nullptr);
        IDrawingFlagList(w, Id("DRAF"), &dessins, base != nullptr ? base->GetDrawingListe() : nullptr, nullptr);
        IPopMenu(w, Id("lmnu"), &calque, base != nullptr ? base->GetListeCalque() : nullptr, 0, kNoFirtsItem, nullptr,
                 nullptr);
        if (histo) {
            for (uint32_t id : {Id("valu"), Id("ptxx"), Id("ptxy")})
                d.Montrer(id, false);
            d.Montrer(Id("nhst"), true);
            IBCheckBox(w, Id("nhst"), &sansHisto, &ActionCot_NoHist);
        } else {
            d.Montrer(Id("nhst"), false);
        }
    }

    // History, colour, layer, reference, drawings and style.
    void Ecrire(Cotation& c, BaseDD* base) {
        // The history goes only if the box was ticked and there is one to erase; without a base, 0
        // is passed as the function number.
        if (sansHisto != 0 && c.HasHistorique())
            c.EffaceHist(base != nullptr ? base->GetNOFonc() : 0);
        c.SetCouleur(couleur.Get());
        c.SetCalque(static_cast<uint16_t>(calque.Get()));
        c.SetReference(static_cast<int32_t>(reference.Get()));
        c.SetDrawingFlags(dessins);
        if (style.Get() != 0)
            c.SetStyleIndex(style.Get());
    }

    EULong style;
    EULong couleur;
    EULong calque;
    EULong reference;
    DFlag dessins;
    ELBDD ptxx;
    ELBDD ptxy;
    EVStr texte;
    unsigned char sansHisto = 0;
};

}  // namespace

// Returns false without touching the dimension when there is no window, no sub-dimension, or the
// dialog is not confirmed. Everything up to Poser works on copies.
bool CotationLEdit(TKivDoc* document, CotationL& c) {
    DialogueElement d(kTemplateCotationLEdit, document, gCotationLEditLocation);
    TWindow* w = d.Fenetre();
    if (w == nullptr)
        return false;
    BaseDD* base = BaseDe(document, c);
    const uint32_t n = c.GetNbSousCotL();
    if (n == 0)
        return false;
    uint32_t k = 1;
    InterfaceFonction* outil = document != nullptr ? document->FonctionActive() : nullptr;
    if (n > 1 && outil != nullptr)
        k = c.ChercherSousCotLIndex(outil->LastClickPt(), 1);
    // Sub-dimensions are numbered from 1; a search result outside 1 to n falls back to the first.
    if (k < 1 || k > n)
        k = 1;
    StyleCotation style;
    c.GetStyleCotation(style);
    // gCumul and gCoteCumul are shared with ActionStyleCot, which runs while the dialog is open,
    // so both must be set before Poser.
    gCumul = (style.GetFlag() & StyleCotation::kCumul) != 0 ? 1 : 0;
    gCoteCumul = 0.0;
    // Sums the lengths before the edited one. With lengths 2, 3 and 4 and k = 3 the total is 5, so
    // a cumulative style shows 9 and any other shows 4.
    for (uint32_t i = 1; i < k; ++i)
        gCoteCumul += c.GetSousCotL(i)->longueur;
    SousCotL* s = c.GetSousCotL(k);
    CopiesCotation copies(c);
    ELBDD valeur;
    const double longueur = s->longueur;
    const double montre = longueur + (gCumul != 0 ? gCoteCumul : 0.0);
    const unsigned char cumulOuvert = gCumul;
    valeur.Set(montre);
    copies.ptxx.Set(s->decalage.x);
    copies.ptxy.Set(s->decalage.y);
    char texte[Cotation::kTailleTexte] = {};
    std::memcpy(texte, s->texte, Cotation::kTailleTexte - 1);
    copies.texte.SetStr(texte);

    const bool histo = c.HasHistorique();
    IEdit(w, Id("valu"), &valeur, nullptr);
    copies.Lier(w, base, d, histo);
    IPopMenu(w, Id("styl"), &copies.style, base != nullptr ? base->GetListeStyleCot() : nullptr, 0, gNewAsFirtsItem,
             &ActionStyleCot, nullptr);
    // Remembers the opening style, so that ActionStyleCot can go back to it if the creation item
    // makes nothing.
    if (auto* styl = dynamic_cast<BPopMenu*>(w->FindSubView(Id("styl"))))
        RetenirValeurPop(styl);
    if (!d.Poser())
        return false;

    if (base != nullptr)
        base->ReserveData();
    copies.Ecrire(c, base);
    // A value left as it was shown is stored as it was: taking the running
    // total off again would move it by rounding.
    double v = longueur;
    // Both tests are needed. With length 4 and total 5, the field opens at 9; switching to a plain
    // style and typing 9 gives the value first shown, yet the new length is 9, not 4. If the style
    // stays cumulative and 10 is typed, 5 is stored.
    if (valeur.Get() != montre || gCumul != cumulOuvert)
        v = valeur.Get() - (gCumul != 0 ? gCoteCumul : 0.0);
    s = c.GetSousCotL(k);
    s->longueur = v;
    s->decalage.x = copies.ptxx.Get();
    s->decalage.y = copies.ptxy.Get();
    copies.texte.Get(texte, sizeof texte);
    c.SetTexte(k, texte);
    c.Modified();
    // Asked again instead of using histo, because Ecrire may have erased the history in between.
    if (c.HasHistorique())
        Question1(kMessageCotationHistorique);
    return true;
}

// Same course as CotationLEdit, but with a single angle and no running total, so the style pop-up
// uses a callback that leaves gCumul alone.
bool CotationAEdit(TKivDoc* document, CotationA& c) {
    DialogueElement d(kTemplateCotationAEdit, document, gCotationAEditLocation);
    TWindow* w = d.Fenetre();
    if (w == nullptr)
        return false;
    BaseDD* base = BaseDe(document, c);
    CopiesCotation copies(c);
    EAngle angle;
    angle.Set(c.GetAngle());
    EReel angleTexte(c.GetAngleTexte());
    copies.ptxx.Set(c.GetTextePos().x);
    copies.ptxy.Set(c.GetTextePos().y);
    copies.texte.SetStr(c.GetTexte());
    const bool histo = c.HasHistorique();
    IEdit(w, Id("valu"), &angle, nullptr);
    IEdit(w, Id("tang"), &angleTexte, nullptr);
    copies.Lier(w, base, d, histo);
    IPopMenu(w, Id("styl"), &copies.style, base != nullptr ? base->GetListeStyleCot() : nullptr, 0, gNewAsFirtsItem,
             &ActionAddStyleCotation, nullptr);
    if (!d.Poser())
        return false;

    if (base != nullptr)
        base->ReserveData();
    copies.Ecrire(c, base);
    c.SetAngleTexte(angleTexte.Get());
    c.SetAngle(angle.Get());
    c.SeTextePos(XVecteur2(copies.ptxx.Get(), copies.ptxy.Get()));
    char texte[Cotation::kTailleTexte] = {};
    copies.texte.Get(texte, sizeof texte);
    c.SetTexte(texte);
    c.Modified();
    return true;
}

// Handles a choice in the linear dialog's style pop-up: edits or creates a style if asked, then
// adjusts the displayed length when the cumulative flag changes.
void ActionStyleCot(TView* control) {
    auto* pop = dynamic_cast<BPopMenu*>(control);
    if (pop == nullptr || control->GetWindow() == nullptr)
        return;
    ListeTrier* liste = dynamic_cast<ListeTrier*>(pop->GetListe());
    const int32_t item = pop->Value();
    TKivDoc* doc = DocumentDuControle(control);
    EValue* valeur = pop->GetValCur();
    uint32_t id = 0;
    if (item > 2) {
        id = pop->GetVal();
        // With the option key down the chosen style is opened for editing. The code then carries
        // on to the flag test below, since the edit may have switched the cumulative flag of the
        // same style.
        if (IsKivOptionKeyDown() && liste != nullptr) {
            const bool estLocked = liste->IsLocked();
            ElemListe* style = id != 0 && id <= liste->GetNbElem() ? liste->GetElementFast(id) : nullptr;
            if (style != nullptr && style->Edit(doc))
                liste->Modified(1);
            if (!estLocked)
                liste->Unlock();
            pop->RestoreValue();
        }
    } else {
        // The creation item: a new style, chosen at once; the style chosen
        // before stays when none is made.
        const uint32_t avant = ValeurRetenuePop(*pop);
        id = liste != nullptr ? liste->DialAdd(doc) : 0;
        if (id == 0 || valeur == nullptr) {
            // The bound value is put back to the remembered style before the pop-up is refreshed
            // from it.
            if (valeur != nullptr)
                EcritNumero(valeur, avant);
            pop->RestoreValue();
            return;
        }
        EcritNumero(valeur, id);
        // Binds the pop-up again after the list has gained a style, with the same callback.
        IPopMenu(control->GetWindow(), control->Identifier(), valeur, liste, 0, gNewAsFirtsItem, &ActionStyleCot,
                 nullptr);
    }
    // The style now chosen becomes the one to return to after a later creation that makes nothing.
    RetenirValeurPop(pop);
    const bool cumul = EstCumulatif(liste, id);
    if (cumul == (gCumul != 0))
        return;
    auto* valu = dynamic_cast<BEditVal*>(control->GetWindow()->FindSubView(Id("valu")));
    if (auto* v = valu != nullptr ? dynamic_cast<EReel*>(valu->GetValue()) : nullptr) {
        // The order matters: StoreValue takes in what was typed, the total is then added or
        // removed, and RestoreValue shows the result. With a total of 5, a typed 4 becomes 9 on
        // switching to a cumulative style, and 4 again on switching back.
        valu->StoreValue();
        v->Set(v->Get() + (cumul ? gCoteCumul : -gCoteCumul));
        valu->RestoreValue();
    }
    // Updated last, because the test above compares against the old state; CotationLEdit reads it
    // after OK to decide whether to subtract the total.
    gCumul = cumul ? 1 : 0;
}
