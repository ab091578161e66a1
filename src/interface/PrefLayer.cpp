/*
 * Runs the layer page of a document's preferences: PageCalques binds the controls, and each
 * callback then finds its way back from the control to the window, and from there to the document
 * and the layer list view. Callbacks serve several controls and tell them apart by identifier.
 * Most follow one path: change the layers, pass their states on to the elements, then refresh the
 * list and redraw the document. Rows, layers and settings are all numbered from 1, and the list is
 * unlocked once its element pointers are no longer needed.
 */
#include "interface/PrefLayer.h"

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "application/TKivDoc.h"
#include "application/TPictButton.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/EReglageCalque.h"
#include "database/SelectionBDD.h"
#include "foundation/Alerte.h"
#include "interface/BPopMenu.h"
#include "interface/FichierCalques.h"
#include "interface/PalKiVPref.h"
#include "interface/TKiVCalqueList.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/UserInteraction.h"
#include "platform/qt/InputState.h"
#include "platform/qt/TView.h"
#include "platform/qt/TWindow.h"
#include "values/ElemParam.h"
#include "values/EValue.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"

using kiv::platform::FourCharCode;
using kiv::qt::TView;
using kiv::qt::TWindow;
namespace pf = kiv::platform;

namespace {

constexpr uint32_t kListe = FourCharCode("LIST");
constexpr uint32_t kRecherche = FourCharCode("golt");
constexpr uint32_t kReglages = FourCharCode("rcal");
constexpr const char* kItemAjouter = "New layer setting...";

// The answers of the setting question.
constexpr uint32_t kSupprimer = FourCharCode("dele");
constexpr uint32_t kRenommer = FourCharCode("rena");
constexpr uint32_t kMettreAJour = FourCharCode("upda");
constexpr uint32_t kAjouter = FourCharCode("addi");

// Held outside any document, so all layer pages share the same search text.
EVStr gTexteRecherche("");

TKivDoc* Document(TView* control) {
    TWindow* w = control != nullptr ? control->GetWindow() : nullptr;
    return w != nullptr ? dynamic_cast<TKivDoc*>(w->GetDocument()) : nullptr;
}

TKiVCalqueList* ListeCalques(TView* control) {
    TWindow* w = control != nullptr ? control->GetWindow() : nullptr;
    return w != nullptr ? dynamic_cast<TKiVCalqueList*>(w->FindSubView(kListe)) : nullptr;
}

bool Option() { return IsKivOptionKeyDown(); }

uint32_t Code(const char* s) {
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
           uint32_t(uint8_t(s[3]));
}

// The states given to every element from its layer; the views redrawn
// when the page's automatic box asks for it.
void Appliquer(TKivDoc* doc, BaseDD* base, bool redessiner) {
    // Either half can be left out: a null base skips the elements, and false skips the redraw.
    // ActionLayerOnAll calls it twice to refresh the list in between.
    if (base != nullptr)
        kiv::database::CacherParCalque(base);
    if (redessiner && doc != nullptr && doc->GetPreferences() != nullptr && doc->GetPreferences()->fRetracerCalque != 0)
        doc->Tracer(2);
}

void Modifie(BaseDD* base) {
    if (base != nullptr)
        base->Modified(1);
}

void LierBoutons(TWindow& w, std::initializer_list<const char*> ids, TPictButton::Callback callback) {
    for (const char* id : ids) {
        if (auto* b = dynamic_cast<TPictButton*>(w.FindSubView(Code(id))))
            b->Init(TPictButton::kEncadre, callback);
    }
}

// Keeps the current sort order in the document's preferences, so it lives on outside the list
// view.
void StockerOrdre(TKivDoc* doc, LCalque* calques) {
    if (doc != nullptr && doc->GetPreferences() != nullptr && calques != nullptr)
        doc->GetPreferences()->fTriParam->fTriCalques = calques->GetOrdre();
}

// The list view made again from the layers, as after a change of their
// number.
void Relier(TKiVCalqueList* liste) {
    // The view is initialised with its own base, value and callback, so only its contents change,
    // not what it is bound to.
    if (liste != nullptr)
        liste->InitCalqueList(liste->GetBase(), liste->GetValue(), liste->GetProc());
}

// Counts the layers the list can show; the "afft" command compares two such counts to adjust the
// rows.
uint32_t Compter(LCalque* calques) {
    uint32_t n = 0;
    for (uint32_t i = 1; i <= calques->GetNbElem(); ++i)
        if (ECalque* c = calques->GetCalque(i); c != nullptr && c->EstAffichable())
            ++n;
    calques->Unlock();
    return n;
}

// The listed layers, or only the selected ones.
template <class F>
void PourLesRangs(TKiVCalqueList& liste, bool tous, F&& f) {
    // The function gets the layer by reference while the list is still in use; Unlock comes only
    // after the last row. Rows without a layer are passed over.
    for (int32_t r = 1; r <= liste.GetNbRows(); ++r)
        if (tous || liste.IsCellSelected(r))
            if (ECalque* c = liste.CalqueAt(r))
                f(*c);
    if (LCalque* l = liste.GetCalques())
        l->Unlock();
}

// The identifier of the k-th setting the pop-up shows (the erased ones are
// not shown); 0 when none.
uint32_t ReglageDuRang(LReglageCalque& reglages, uint32_t k) {
    const uint32_t n = reglages.GetNbElemTrier();
    // The sorted index is rebuilt when it is missing or its size no longer matches, otherwise the
    // ranks would refer to an outdated order.
    if (reglages.GetTrie() == nullptr || reglages.GetTrie()->GetNbElem() != n)
        reglages.Trier(3);
    uint32_t rang = 0, id = 0;
    // An erased setting fails the test before ++rang and takes no rank. With A, B erased and C,
    // rank 2 therefore gives C. Rank 0 matches nothing, since rang is at least 1 when compared.
    for (uint32_t p = 1; p <= reglages.GetNbElemTrier() && id == 0; ++p) {
        ElemListe* r = reglages.GetElementTrier(p);
        if (r != nullptr && !r->EstEffacable() && ++rang == k)
            id = r->GetID();
    }
    reglages.Unlock();
    return id;
}

}  // namespace

EVStr& TexteRechercheCalques() { return gTexteRecherche; }

void PageCalques(TKivDoc& doc, TWindow& window, int16_t /*page*/) {
    BaseDD* base = doc.GetBase();
    PreferenceDoc* prefs = doc.GetPreferences();
    if (base == nullptr || prefs == nullptr)
        return;
    // Comes before the list is bound, so that the view is built from the layers as this call
    // leaves them.
    base->MAJListeCalque();
    ICalqueList(&window, kListe, base, &prefs->fElemParam->fCalque, nullptr);
    // The added item comes ahead of the settings in the menu, which is why ActionReglageCalque
    // subtracts 2 from the item number to get a setting's rank.
    IPopMenu(&window, kReglages, nullptr, base->GetReglageCalque(), 0, kItemAjouter, &ActionReglageCalque, nullptr);
    LierBoutons(window, {"ntri", "tric", "trid", "calc", "dele", "newi", "gro1", "gro2", "afft", "hsel"},
                &ActionTrierCalque);
    for (const char* id : {"redr", "read", "writ"})
        IButton(&window, Code(id), &ActionLayer);
    LierBoutons(window, {"sall", "snon", "soth"}, &ActionLayerSelect);
    IBCheckBox(&window, FourCharCode("auto"), &prefs->fRetracerCalque, nullptr);
    LierBoutons(window, {"pact", "psho", "phid"}, &ActionLayerOnAll);
    LierBoutons(window, {"pinv"}, &ActionLayerInverseVisibleCache);
    IEdit(&window, kRecherche, &gTexteRecherche, &ActionText);
    LierBoutons(window, {"gogo"}, &ActionSearchInListe);
}

// Handles ten buttons, and also the search field through ActionText. Whatever the branch, even
// after a refused question, the order is stored and the list repainted at the end.
void ActionTrierCalque(TView* control) {
    TKiVCalqueList* liste = ListeCalques(control);
    LCalque* calques = liste != nullptr ? liste->GetCalques() : nullptr;
    if (calques == nullptr || control == nullptr)
        return;
    TKivDoc* doc = Document(control);
    const uint32_t id = control->Identifier();
    if (id == FourCharCode("ntri")) {
        calques->Trier(0);
    } else if (id == FourCharCode("tric")) {
        // Option switches to another sort mode: 4 in place of 1 here, 5 in place of 2 for "trid".
        calques->Trier(Option() ? 4 : 1);
    } else if (id == FourCharCode("trid")) {
        calques->Trier(Option() ? 5 : 2);
    } else if (id == FourCharCode("calc")) {
        if (liste->GetBase() != nullptr)
            liste->GetBase()->MAJListeCalque();
    } else if (id == FourCharCode("dele")) {
        // An empty selection only brings a message; otherwise nothing is deleted until the
        // question is answered with OK.
        if (liste->EmptySelection())
            Question1(kMessageAucunCalque);
        else if (Question2(kQuestionSupprimerCalques) == pf::kCommandOK)
            liste->Delete();
    } else if (id == FourCharCode("newi")) {
        liste->Add();
    } else if (id == FourCharCode("gro1") || id == FourCharCode("gro2")) {
        char texte[EVStr::kTailleTexte] = {};
        gTexteRecherche.Get(texte, sizeof texte);
        // Both buttons pass the same search text; the flag, true for "gro1" alone, sets them
        // apart.
        liste->Cache(texte, id == FourCharCode("gro1"));
    } else if (id == FourCharCode("hsel")) {
        if (liste->EmptySelection())
            Question1(kMessageAucunCalque);
        else
            liste->CacheSelection();
    } else if (id == FourCharCode("afft")) {
        // Taken before the flags change. Going from 12 showable layers to 15 inserts 3 rows, going
        // from 15 to 12 removes 3, and equal counts leave the rows alone.
        const uint32_t avant = Compter(calques);
        const bool inverser = Option();
        for (uint32_t i = 1; i <= calques->GetNbElem(); ++i) {
            ECalque* c = calques->GetCalque(i);
            if (c == nullptr || c->IsEfface())
                continue;
            // Without Option every remaining layer becomes showable; with it each flag is flipped.
            // Erased layers were skipped above and keep theirs.
            c->Affichable(inverser ? (c->IsAffichable() ? 0 : 1) : 1);
        }
        calques->Unlock();
        // Sorted again after the flags change and before the rows are adjusted, so the new rows
        // meet the new order.
        calques->Trier(3);
        const uint32_t apres = Compter(calques);
        if (apres > avant)
            liste->InsRowFirst(static_cast<int32_t>(apres - avant));
        else if (avant > apres)
            liste->DelRowLast(static_cast<int32_t>(avant - apres));
        liste->ScrollSelectionIntoView();
    }
    StockerOrdre(doc, calques);
    liste->InvalidateAll();
}

// Passes on the "gro2" button instead of the field itself, because ActionTrierCalque chooses its
// work from the control's identifier. Validating the text thus equals pressing that button.
void ActionText(TView* control) {
    TWindow* w = control != nullptr ? control->GetWindow() : nullptr;
    if (TView* bouton = w != nullptr ? w->FindSubView(FourCharCode("gro2")) : nullptr)
        ActionTrierCalque(bouton);
}

void ActionLayerSelect(TView* control) {
    TKiVCalqueList* liste = ListeCalques(control);
    if (liste == nullptr || control == nullptr)
        return;
    const uint32_t id = control->Identifier();
    const int32_t n = liste->GetNbRows();
    if (id == FourCharCode("sall")) {
        for (int32_t r = 1; r <= n; ++r)
            liste->SelectCell(r, true, true, true);
    } else if (id == FourCharCode("snon")) {
        liste->SetEmptySelection(true);
    } else if (id == FourCharCode("soth")) {
        // The row's present state is read before SelectCell runs, so each row is inverted exactly
        // once.
        for (int32_t r = 1; r <= n; ++r)
            liste->SelectCell(r, true, true, !liste->IsCellSelected(r));
    }
    liste->ScrollSelectionIntoView();
    liste->InvalidateAll();
}

void ActionLayerOnAll(TView* control) {
    TKiVCalqueList* liste = ListeCalques(control);
    // The cast also accepts derived classes; the signature narrows the action to this kind of
    // list.
    if (liste == nullptr || control == nullptr || liste->Signature() != kSignatureTKiVCalqueList)
        return;
    const uint32_t id = control->Identifier();
    // Any identifier other than "pact" and "psho" means hidden, which is the case of "phid".
    const int16_t etat = id == FourCharCode("pact")   ? ECalque::kActif
                         : id == FourCharCode("psho") ? ECalque::kVisible
                                                      : ECalque::kCache;
    // Option or a double click extends the command from the selected rows to all of them.
    const bool tous = Option() || kiv::qt::InputState::Get().DoubleClick();
    PourLesRangs(*liste, tous, [etat](ECalque& c) { c.SetState(etat); });
    // The elements get their states first, then the list is repainted, and the document is redrawn
    // last. The second call passes no base so that the states are not worked out twice.
    Appliquer(Document(control), liste->GetBase(), false);
    if (tous)
        liste->InvalidateAll();
    else
        liste->InvalidateSelection();
    Appliquer(Document(control), nullptr, true);
}

void ActionLayerInverseVisibleCache(TView* control) {
    TKiVCalqueList* liste = ListeCalques(control);
    if (liste == nullptr || liste->Signature() != kSignatureTKiVCalqueList)
        return;
    // Swaps active and hidden on all rows, whatever the selection; a layer in another state, such
    // as kVisible, is left alone. The else matters: two separate tests would turn an active layer
    // hidden and straight back to active.
    PourLesRangs(*liste, true, [](ECalque& c) {
        if (c.GetState() == ECalque::kActif)
            c.SetState(ECalque::kCache);
        else if (c.GetState() == ECalque::kCache)
            c.SetState(ECalque::kActif);
    });
    liste->InvalidateAll();
    Appliquer(Document(control), liste->GetBase(), true);
}

// Item 1 records a new setting, item 2 does nothing, and from item 3 on each item is a setting.
// Choosing one applies it to the layers; with Option held, a question offers to delete, rename or
// update it instead.
void ActionReglageCalque(TView* control) {
    auto* menu = dynamic_cast<BPopMenu*>(control);
    TKivDoc* doc = Document(control);
    BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
    LReglageCalque* reglages = base != nullptr ? base->GetReglageCalque() : nullptr;
    LCalque* calques = base != nullptr ? base->GetListeCalque() : nullptr;
    if (menu == nullptr || reglages == nullptr || calques == nullptr)
        return;
    const int32_t item = menu->Value();
    if (item == 2)
        return;
    if (item == 1) {
        menu->RestoreValue();
        if (reglages->AddNewLCalque(doc, calques) != 0 && reglages->GetNbElem() != 0)
            menu->RestoreValue();
        Appliquer(doc, base, true);
        return;
    }
    // Item 3 is the first setting, so item 5 gives rank 3, counted over the settings that are not
    // erased.
    const uint32_t id = ReglageDuRang(*reglages, static_cast<uint32_t>(item - 2));
    auto* r = static_cast<EReglageCalque*>(reglages->GetElement(id));
    reglages->Unlock();
    if (r == nullptr)
        return;
    if (Option()) {
        const uint32_t reponse = Question(kTemplateQuestionReglage, kQuestionReglage);
        if (reponse == kSupprimer) {
            // The menu is moved to the neutral item 2 before its setting disappears.
            menu->SetValue(2);
            r->Effacer();
            reglages->Compacter();
            menu->RestoreValue();
        } else if (reponse == kRenommer) {
            if (r->Edit(doc)) {
                reglages->Modified(1);
                doc->UpdatePalPref(kReglages);
            }
        } else if (reponse == kMettreAJour) {
            // Only a setting with fewer layers than the document has to grow. Each layer takes one
            // 16-bit state: from 3 layers to 5, the record needs 2 * (5 - 3) = 4 more bytes.
            if (const uint32_t n = calques->GetNbElem(), avant = r->GetNbCalque(); avant < n) {
                // The setting grows to the document's layers; the new ones
                // are recorded with the others below.
                std::vector<uint16_t> etats(avant);
                // The states and the name are copied out first, because the record is grown and
                // then initialised again.
                for (uint32_t j = 1; j <= avant; ++j)
                    etats[j - 1] = *r->GetCalquePos(j);
                char nom[EReglageCalque::kTailleNom + 32] = {};
                r->GetName(nom);
                // A nonzero result ends the update with the setting's states unchanged and the
                // document not marked as modified.
                if (reglages->AgrandirElement(id, static_cast<int32_t>(2 * (n - avant)), 0) != 0)
                    return;
                // Fetched again by identifier; the pointer from before the growth must not be used
                // any more.
                r = static_cast<EReglageCalque*>(reglages->GetElement(id));
                reglages->Unlock();
                if (r == nullptr)
                    return;
                // The record keeps the size the list gave it.
                const uint32_t taille = r->GetTaille(), tailleMax = r->GetTailleMax();
                r->IEReglageCalque(nom, calques, n);
                r->SetTaille(taille);
                r->SetTailleMax(tailleMax);
                for (uint32_t j = 1; j <= avant; ++j)
                    *r->GetCalquePos(j) = etats[j - 1];
            }
            // Reached whether the record grew or not, and records the present state of the layers
            // into the setting.
            r->SetState(calques);
        } else {
            // Any other answer leaves without marking the document as modified.
            return;
        }
    } else {
        // The opposite direction of SetState above: the setting's states go to the layers. The
        // list is then brought up to date, and the document redrawn if the automatic box is on.
        r->GetState(calques);
        if (TKiVCalqueList* liste = ListeCalques(control)) {
            liste->MAJAffichable();
            liste->InvalidateAll();
        }
        Appliquer(doc, base, true);
    }
    Modifie(base);
}

// Serves three buttons: "redr" redraws, "writ" saves the layers to a file, "read" loads them from
// one. Any other identifier is ignored.
void ActionLayer(TView* control) {
    TKiVCalqueList* liste = ListeCalques(control);
    TKivDoc* doc = Document(control);
    BaseDD* base = liste != nullptr ? liste->GetBase() : nullptr;
    LCalque* calques = base != nullptr ? base->GetListeCalque() : nullptr;
    if (calques == nullptr || doc == nullptr || control == nullptr)
        return;
    const uint32_t id = control->Identifier();
    pf::UserInteraction& ui = pf::GetUserInteraction();
    std::filesystem::path chosen;
    if (id == FourCharCode("redr")) {
        // Does not go through Appliquer, whose redraw depends on the automatic box; an explicit
        // request must always draw.
        kiv::database::CacherParCalque(base);
        doc->Tracer(2);
        control->setFocus();
        return;
    }
    if (id == FourCharCode("writ")) {
        if (ui.SaveFile(GetKivMessage(kMessageEcrireSession), GetKivMessage(kMessageNomSession), chosen) != pf::DialogResult::Chosen)
            return;
        if (const int16_t err = EcrireFichierSessionCalques(*calques, chosen); err != 0)
            Question1("\"%s\" could not be saved (error %d).", chosen.filename().string().c_str(),
                      static_cast<int>(err));
        liste->InvalidateAll();
        return;
    }
    if (id != FourCharCode("read"))
        return;
    const uint32_t reponse = Question(kTemplateQuestionLire, kQuestionLireCalques);
    if (reponse == pf::kCommandCancel)
        return;
    // Once cancel is ruled out, any answer other than kAjouter means replacing the layers.
    const bool ajout = reponse == kAjouter;
    if (ui.OpenFile(GetKivMessage(kMessageLireCalques), {}, chosen) != pf::DialogResult::Chosen)
        return;
    int16_t err = 0;
    // The chosen file may be a whole document, from which only the layers are wanted, or a layer
    // session file. Each has its own reader and message, and an error in either returns before the
    // document is marked as modified or the list rebuilt.
    if (EstDocumentNatif(chosen)) {
        err = LireCalquesDocument(*base, chosen, ajout);
        if (err != 0) {
            Question1(kMessageDocumentIllisible, chosen.filename().string().c_str(), static_cast<int>(err));
            return;
        }
        calques->Trier(3);
    } else {
        err = LireFichierSessionCalques(*calques, chosen, ajout);
        if (err != 0) {
            Question1("\"%s\" could not be read (error %d).", chosen.filename().string().c_str(),
                      static_cast<int>(err));
            return;
        }
        calques->Trier(3);
    }
    Modifie(base);
    // Reading can change the number of layers, so the view is rebuilt before the states are
    // applied and the document redrawn, here regardless of the automatic box.
    Relier(liste);
    kiv::database::CacherParCalque(base);
    doc->Tracer(2);
    liste->InvalidateAll();
}
