/*
 * Fills and refreshes the three library palettes and acts on what is chosen in their pop-ups. The
 * builders bind the controls to fields of the document's preferences, so the pop-up, the preview
 * and the dialogs all work on the same stored library number. A choice goes from the pop-up's
 * action to ChoixBibliotheque, which adds a library, puts back the earlier choice or, with Alt,
 * hands the entry to AgirSurEntree; the action then shows the preview again. RetenirValeurPop has
 * to come last in each of these paths, because the value it keeps is the one a cancelled add
 * returns to.
 */
#include "interface/PalKiVBiblio.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVariant>

#include <algorithm>
#include <memory>

#include "application/AtLaunch.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/EReglageCalque.h"
#include "database/ECalque.h"
#include "elements/BddListe.h"
#include "foundation/Alerte.h"
#include "interface/BPopMenu.h"
#include "interface/PalKiV.h"
#include "interface/PalKiVDessin.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TControl.h"
#include "platform/qt/TWindow.h"
#include "values/ElemParam.h"
#include "values/PreferenceDoc.h"
#include "views/SurfaceQImage.h"
#include "views/TDessin.h"

using kiv::platform::FourCharCode;
using kiv::qt::TView;
using kiv::qt::TWindow;

namespace {

constexpr uint32_t kOuvrir = FourCharCode("open");
constexpr uint32_t kRetirer = FourCharCode("remo");
constexpr uint32_t kRemplacer = FourCharCode("repl");
constexpr uint32_t kRecharger = FourCharCode("upda");
constexpr uint32_t kOK = FourCharCode("okok");

constexpr uint32_t kPopAcc = FourCharCode("popa");
constexpr uint32_t kPopHui = FourCharCode("poph");
constexpr uint32_t kPopAcc2 = FourCharCode("popd");
constexpr uint32_t kPopDessin = FourCharCode("popr");
constexpr uint32_t kPopReglage = FourCharCode("lset");
constexpr uint32_t kApercu = FourCharCode("PICT");
constexpr uint32_t kApercu2D = FourCharCode("DIS2");

// An entry still in use cannot be removed.
constexpr int kMessageEntreeUtilisee = 201;
constexpr int16_t kTemplateQuestion1 = 1056;
// The first item of the layer settings of a 2D library: the library's
// layers as they are.
constexpr int16_t kMessageReglageAucun = 204;

PreferenceDoc* PreferencesDe(TKivDoc* doc) { return doc != nullptr ? doc->GetPreferences() : nullptr; }

// A kind other than kHui3 and kAcc2 gets the 3D accessories' list. The result is null without a
// document or database, or when the list is not a BddListe, so callers test it.
BddListe* ListeDe(TKivDoc* doc, uint32_t quoi) {
    BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
    if (base == nullptr)
        return nullptr;
    ListeTrier* l = quoi == BddListe::kHui3   ? base->GetHuiListe()
                    : quoi == BddListe::kAcc2 ? base->GetAcc2Liste()
                                              : base->GetAcc3Liste();
    return dynamic_cast<BddListe*>(l);
}

// The loaded database of entry `id` of the list, without loading it; null
// for no entry, a freed one or one not loaded. The list stays unlocked.
BaseDD* BaseChargee(BddListe* liste, uint32_t id) {
    // Entries are numbered from 1: in a list of three, 1 to 3 are looked up, while 0 and 4 give
    // null before the list is touched.
    if (liste == nullptr || id == 0 || id > liste->GetNbElem())
        return nullptr;
    ElemBddListe* e = liste->GetEntree(id);
    // The base is read before the list is unlocked, since the entry pointer is not to be used
    // after that.
    BaseDD* base = e != nullptr && !e->EstEffacable() && e->IsCharge() ? e->GetBase() : nullptr;
    liste->Unlock();
    return base;
}

// The library kind of a palette's pop-up.
uint32_t QuoiDe(uint32_t pop) {
    return pop == kPopHui ? BddListe::kHui3 : pop == kPopAcc2 ? BddListe::kAcc2 : BddListe::kAcc3;
}

int16_t PaletteDe(uint32_t quoi) {
    return quoi == BddListe::kHui3   ? BddListe::kPaletteHui3
           : quoi == BddListe::kAcc2 ? BddListe::kPaletteAcc2
                                     : BddListe::kPaletteAcc3;
}

// Shows the preview of the library `base` (none: an empty picture) in the
// static text `vue`, whose frame keeps its centre.
void MontrerApercu(TView* vue, BaseDD* base) {
    auto* texte = dynamic_cast<kiv::qt::TStaticText*>(vue);
    if (texte == nullptr)
        return;
    const QRect avant = vue->geometry();
    if (avant.width() <= 0 || avant.height() <= 0)
        return;
    const QImage image = ApercuBase(base, avant.width(), avant.height(), vue->devicePixelRatioF());
    // The frame takes the picture's size in logical units: 200 pixels at a device pixel ratio of 2
    // count as 100. An empty picture leaves the frame as it was.
    QRect apres(QPoint(0, 0), image.isNull() ? avant.size() : image.deviceIndependentSize().toSize());
    apres.moveCenter(avant.center());
    if (apres != avant)
        vue->setGeometry(apres);
    texte->Label()->setAlignment(Qt::AlignCenter);
    if (image.isNull())
        texte->Label()->setPixmap(QPixmap());
    else
        texte->Label()->setPixmap(QPixmap::fromImage(image));
    vue->update();
}

// What the entry's dialog asked, for a library pop-up with Alt: true when
// the entry was removed.
bool AgirSurEntree(TKivDoc* doc, BPopMenu& pop, BddListe& liste, uint32_t id, EULong& valeur) {
    // The entry pointer is used until the end, across the dialog, so the list stays locked
    // meanwhile and each way out has to unlock it. Only a removal returns true; opening, replacing
    // and reloading are finished here.
    ElemBddListe* e = liste.GetEntree(id);
    if (e == nullptr || e->EstEffacable()) {
        liste.Unlock();
        return false;
    }
    const uint32_t quoi = liste.GetType();
    const uint32_t reponse = e->Question(doc);
    bool retiree = false;
    if (reponse == kOuvrir) {
        e->OpenNewDocument();
    } else if (reponse == kRetirer) {
        const uint32_t avant = valeur.Get();
        // The palette's choice is cleared while the entry is counted and removed. It is put back
        // if the removal is refused and stays 0 if it succeeds, so that the palette does not go on
        // naming a removed entry.
        valeur.Set(uint32_t(0));
        const uint32_t n = CompterAccessoires(doc->GetBase(), quoi, id);
        // A count above 0xFFFFFE is stored as 0xFFFFFE, so the cast to a signed number cannot turn
        // it negative.
        e->SetCompteur(n > 0xFFFFFE ? 0xFFFFFE : static_cast<int32_t>(n));
        if (e->Effacer() == 0) {
            // Still in use: the entry and the palette's choice stay as they were.
            valeur.Set(avant);
            // Unlocked before the message is shown, so the list is not held while the user reads
            // it.
            liste.Unlock();
            Question(kTemplateQuestion1, kMessageEntreeUtilisee);
            pop.RestoreValue();
            return false;
        }
        retiree = true;
        liste.Trier(3);
        liste.Modified(1);
        pop.RestoreValue();
    } else if (reponse == kOK) {
        liste.Modified(1);
    } else if (reponse == kRemplacer) {
        // The extents of the document are computed again only when another library was accepted,
        // as its size may differ; the drawing is refreshed in both cases.
        if (e->Edit(doc)) {
            liste.Modified(1);
            if (BaseDD* base = doc->GetBase())
                base->CalculEncombrement(true);
        }
        doc->Tracer(2);
    } else if (reponse == kRecharger) {
        e->IElemBddListe(quoi);
        doc->Tracer(2);
    }
    liste.Unlock();
    return retiree;
}

// The library value a pop-up edits.
EULong* ValeurDe(PreferenceDoc* prefs, uint32_t quoi) {
    // The pointer leads into the document's preferences: setting through it changes the stored
    // choice at once. Null means the parameters of that kind are absent.
    if (prefs == nullptr)
        return nullptr;
    if (quoi == BddListe::kHui3)
        return prefs->fHuiParam != nullptr ? &prefs->fHuiParam->fHuisserie : nullptr;
    if (quoi == BddListe::kAcc2)
        return prefs->fAcc2Param != nullptr ? &prefs->fAcc2Param->fInsert : nullptr;
    return prefs->fAcc3Param != nullptr ? &prefs->fAcc3Param->fAccessoire : nullptr;
}

// Items 1 (add) and the entries with Alt; what every library pop-up does.
// True when the entry's dialog was asked.
bool ChoixBibliotheque(BPopMenu& pop, TKivDoc* doc, uint32_t quoi) {
    // The items come in three groups: the add item, the other fixed ones, then the entries. With
    // GetFixes() equal to 2, item 1 adds a library, item 2 puts the earlier choice back and item 3
    // is the first library. Without Alt, choosing a library needs nothing more here, the pop-up
    // having stored it.
    BddListe* liste = ListeDe(doc, quoi);
    EULong* valeur = ValeurDe(PreferencesDe(doc), quoi);
    if (liste == nullptr || valeur == nullptr)
        return false;
    const int32_t item = pop.Value();
    if (item == 1) {
        // The add item has already cleared the choice: a cancelled add
        // gives the earlier library back.
        pop.Add();
        // Still 0 after Add() means that no library was added. SetVal restores the number and
        // RestoreValue makes the pop-up show it.
        if (pop.GetVal() == 0) {
            pop.SetVal(ValeurRetenuePop(pop));
            pop.RestoreValue();
        }
        pop.update();
        return false;
    }
    if (item <= pop.GetFixes()) {
        // The separator names no library: the one chosen before stays.
        pop.SetVal(ValeurRetenuePop(pop));
        pop.RestoreValue();
        return false;
    }
    if (!IsKivOptionKeyDown())
        return false;
    // The pop-up has already stored the chosen entry.
    const uint32_t id = pop.GetVal();
    if (id == 0)
        return false;
    // After a removal the document is asked to refresh the palette of that kind, whose list has
    // lost an entry.
    if (AgirSurEntree(doc, pop, *liste, id, *valeur))
        doc->UpdatePalBibliotheque(PaletteDe(quoi));
    return true;
}

// Does not load anything: a library that is chosen but not loaded gives an empty picture, like no
// library at all.
void MontrerApercuDe(TWindow* w, TKivDoc* doc, uint32_t quoi) {
    if (w == nullptr)
        return;
    EULong* valeur = ValeurDe(PreferencesDe(doc), quoi);
    BaseDD* base = valeur != nullptr ? BaseChargee(ListeDe(doc, quoi), valeur->Get()) : nullptr;
    MontrerApercu(w->FindSubView(kApercu), base);
}

void Redessiner(TWindow* w, uint32_t id) {
    if (TView* v = w != nullptr ? w->FindSubView(id) : nullptr)
        v->update();
}

// Binds 'popr' and 'lset' to the named drawings and layer settings of the
// chosen 2D library when it is loaded, else leaves them empty and inactive.
// `premier`: the library was chosen again, its first drawing and setting
// are taken.
void LierDessinsBibliotheque(TWindow* w, TKivDoc* doc, bool premier) {
    PreferenceDoc* prefs = PreferencesDe(doc);
    if (w == nullptr || prefs == nullptr || prefs->fAcc2Param == nullptr)
        return;
    Acc2Param& p = *prefs->fAcc2Param;
    // Both pop-ups are first bound to no list, so that they let go of the lists of the library
    // chosen before, even when no other library takes its place.
    IPopMenu(w, kPopDessin, &p.fCourt, nullptr, 0, kNoFirtsItem, nullptr, nullptr);
    IPopMenu(w, kPopReglage, &p.fReglage, nullptr, 0, kNoFirtsItem, nullptr, nullptr);
    auto* dessins = dynamic_cast<BPopMenu*>(w->FindSubView(kPopDessin));
    auto* reglages = dynamic_cast<BPopMenu*>(w->FindSubView(kPopReglage));
    for (BPopMenu* pop : {dessins, reglages})
        if (pop != nullptr) {
            pop->setEnabled(false);
            pop->DeleteAll();
        }
    BddListe* liste = ListeDe(doc, BddListe::kAcc2);
    BaseDD* bibliotheque = BaseChargee(liste, p.fInsert.Get());
    if (bibliotheque != nullptr) {
        // The value is set before the pop-up is bound, so that the binding already shows the first
        // drawing; the setting below goes the same way.
        if (premier)
            p.fCourt.Set(int16_t(1));
        IPopMenu(w, kPopDessin, &p.fCourt, bibliotheque->GetDrawingListe(), 0, kNoFirtsItem, nullptr, nullptr);
        if (premier)
            p.fReglage.Set(uint32_t(1));
        IPopMenu(w, kPopReglage, &p.fReglage, bibliotheque->GetReglageCalque(), 0,
                 GetKivMessage(kMessageReglageAucun), nullptr, nullptr);
        // A library without that drawing or setting: the values say what the
        // pop-ups show, never a record the library does not have.
        for (BPopMenu* pop : {dessins, reglages})
            if (pop != nullptr) {
                pop->setEnabled(true);
                pop->StoreValue();
            }
    }
    // BaseChargee unlocks the list it reads, so the lock is tested before it is released here.
    if (liste != nullptr && liste->IsLocked())
        liste->Unlock();
}

}  // namespace

// Draws the library on an image of its own, without a window. The owner and the image are declared
// before the surface and the drawing, which hold pointers to them, and so outlive both. A null
// base, a size that is not positive or an image that cannot be created gives a null image, which
// MontrerApercu shows as an empty picture.
QImage ApercuBase(BaseDD* base, int largeur, int hauteur, double ratioPixels) {
    if (base == nullptr || largeur <= 0 || hauteur <= 0)
        return {};
    // The drawing context of a preview: no document, the plan view.
    class Apercu : public ProprietaireDessin {
    public:
        PreferenceDoc* GetPreference() override { return nullptr; }
    } proprietaire;
    QImage image = CreerImageDessin(largeur, hauteur, ratioPixels > 0 ? ratioPixels : 1.0);
    if (image.isNull())
        return {};
    image.fill(Qt::white);
    auto surface = std::make_unique<SurfaceQImage>(&image);
    auto dessin = std::make_unique<TDessin>();
    dessin->ITDessinDevice(&proprietaire, 0, 0);
    dessin->SetDrawArea(largeur, hauteur);
    dessin->GetDrawPort(surface.get(), 0);
    // The extents are computed first because the automatic scale is taken from the base.
    base->CalculEncombrement(true);
    dessin->SetAutoScale(base);
    dessin->BeginDrawing(0);
    dessin->SetWrMode(1);
    base->Trace(dessin.get(), nullptr, 1);
    dessin->EndDrawing(nullptr);
    dessin->ReleaseDrawPort(surface.get(), 0);
    // Taken down in reverse order, the drawing before the surface it drew on, and both before the
    // image is handed out.
    dessin.reset();
    surface.reset();
    return image;
}

void ActionAddDocAcc(TView* control) {
    auto* pop = dynamic_cast<BPopMenu*>(control);
    TKivDoc* doc = DocumentDuControle(control);
    if (pop == nullptr || doc == nullptr)
        return;
    // The accessories' and the frames' pop-ups share this action; the pop-up's identifier tells
    // which library list and which preference it works on.
    const uint32_t quoi = QuoiDe(pop->Identifier());
    ChoixBibliotheque(*pop, doc, quoi);
    // Whatever happened, the preview of the library now chosen.
    MontrerApercuDe(pop->GetWindow(), doc, quoi);
    // Kept only now: ChoixBibliotheque has needed the previous value until here to undo an add or
    // a separator.
    RetenirValeurPop(pop);
    if (BddListe* liste = ListeDe(doc, quoi); liste != nullptr && liste->IsLocked())
        liste->Unlock();
}

void ActionAddDocAcc2D(TView* control) {
    auto* pop = dynamic_cast<BPopMenu*>(control);
    TKivDoc* doc = DocumentDuControle(control);
    if (pop == nullptr || doc == nullptr)
        return;
    ChoixBibliotheque(*pop, doc, BddListe::kAcc2);
    TWindow* w = pop->GetWindow();
    // A 2D library brings its own drawings and layer settings, so the whole palette is refreshed
    // and not only the preview.
    if (auto* pal = dynamic_cast<PalKiV*>(w))
        pal->UpdatePalAcc2D();
    RetenirValeurPop(pop);
}

void PalKiV::InitPalAcc() {
    auto* doc = dynamic_cast<TKivDoc*>(GetDocument());
    PreferenceDoc* prefs = PreferencesDe(doc);
    if (prefs == nullptr || prefs->fAcc3Param == nullptr)
        return;
    // The controls receive the addresses of these fields, so this parameter block has to live as
    // long as the palette is bound to it.
    Acc3Param& p = *prefs->fAcc3Param;
    IEdit(this, FourCharCode("dilx"), &p.fDilX, nullptr);
    IEdit(this, FourCharCode("dily"), &p.fDilY, nullptr);
    IEdit(this, FourCharCode("dilz"), &p.fDilZ, nullptr);
    IEdit(this, FourCharCode("pasx"), &p.fPasX, nullptr);
    IEdit(this, FourCharCode("pasy"), &p.fPasY, nullptr);
    IEdit(this, FourCharCode("angl"), &p.fAngle, nullptr);
    IInsertPt(this, FourCharCode("inpt"), &p.fPointInsertion, nullptr, nullptr);
    IBCheckBox(this, FourCharCode("vert"), &p.fVert, nullptr);
    IPopMenu(this, kPopAcc, &p.fAccessoire, ListeDe(doc, BddListe::kAcc3), 1, gNewAsFirtsItem, &ActionAddDocAcc,
             nullptr);
    LierCalque(*this, &p);
    MontrerApercuDe(this, doc, BddListe::kAcc3);
    // Gives the first add that is cancelled a value to return to.
    RetenirValeurPop(dynamic_cast<BPopMenu*>(FindSubView(kPopAcc)));
}

void PalKiV::InitPalHui() {
    auto* doc = dynamic_cast<TKivDoc*>(GetDocument());
    PreferenceDoc* prefs = PreferencesDe(doc);
    if (prefs == nullptr || prefs->fHuiParam == nullptr)
        return;
    HuiParam& p = *prefs->fHuiParam;
    IEdit(this, FourCharCode("dila"), &p.fDilatation, nullptr);
    IEdit(this, FourCharCode("angl"), &p.fAngle, nullptr);
    IInsertPt(this, FourCharCode("inpt"), &p.fPointInsertion, nullptr, nullptr);
    // The boxes 'xaut', 'yaut', 'zaut' and 'bcol' stand for slots 0 to 3 of the options; changing
    // the order here would change what a stored option means.
    IBCheckBox(this, FourCharCode("xaut"), &p.fOptionsHui[0], nullptr);
    IBCheckBox(this, FourCharCode("yaut"), &p.fOptionsHui[1], nullptr);
    IBCheckBox(this, FourCharCode("zaut"), &p.fOptionsHui[2], nullptr);
    IBCheckBox(this, FourCharCode("bcol"), &p.fOptionsHui[3], nullptr);
    IPopMenu(this, kPopHui, &p.fHuisserie, ListeDe(doc, BddListe::kHui3), 1, gNewAsFirtsItem, &ActionAddDocAcc,
             nullptr);
    MontrerApercuDe(this, doc, BddListe::kHui3);
    RetenirValeurPop(dynamic_cast<BPopMenu*>(FindSubView(kPopHui)));
}

void PalKiV::InitPalAcc2D() {
    auto* doc = dynamic_cast<TKivDoc*>(GetDocument());
    PreferenceDoc* prefs = PreferencesDe(doc);
    if (prefs == nullptr || prefs->fAcc2Param == nullptr)
        return;
    Acc2Param& p = *prefs->fAcc2Param;
    IEdit(this, FourCharCode("angl"), &p.fAngle, nullptr);
    IPopMenu(this, kPopAcc2, &p.fInsert, ListeDe(doc, BddListe::kAcc2), 1, gNewAsFirtsItem, &ActionAddDocAcc2D,
             nullptr);
    // The drawing and the layer setting chosen before stay chosen.
    LierDessinsBibliotheque(this, doc, false);
    DessinerApercu2D();
    RetenirValeurPop(dynamic_cast<BPopMenu*>(FindSubView(kPopAcc2)));
}

// The refresh shows the list and the preview again and chooses nothing: a
// pop-up left on its add item must not ask for a library.
void PalKiV::UpdatePalAcc() {
    if (auto* pop = dynamic_cast<BPopMenu*>(FindSubView(kPopAcc))) {
        pop->RestoreValue();
        RetenirValeurPop(pop);
    }
    MontrerApercuDe(this, dynamic_cast<TKivDoc*>(GetDocument()), BddListe::kAcc3);
}

void PalKiV::UpdatePalHui() {
    if (auto* pop = dynamic_cast<BPopMenu*>(FindSubView(kPopHui))) {
        pop->RestoreValue();
        RetenirValeurPop(pop);
    }
    MontrerApercuDe(this, dynamic_cast<TKivDoc*>(GetDocument()), BddListe::kHui3);
}

void PalKiV::UpdatePalAcc2D() {
    auto* doc = dynamic_cast<TKivDoc*>(GetDocument());
    if (auto* pop = dynamic_cast<BPopMenu*>(FindSubView(kPopAcc2))) {
        pop->RestoreValue();
        // What the pop-up shows is written back before LierDessinsBibliotheque reads fInsert, so
        // the drawings, the preview and the pop-up speak of the same library.
        pop->StoreValue();
        RetenirValeurPop(pop);
    }
    LierDessinsBibliotheque(this, doc, true);
    DessinerApercu2D();
    Redessiner(this, kPopDessin);
    Redessiner(this, kPopReglage);
    Redessiner(this, kPopAcc2);
}

void PalKiV::DessinerApercu2D() {
    auto* doc = dynamic_cast<TKivDoc*>(GetDocument());
    TView* vue = FindSubView(kApercu2D);
    if (vue == nullptr || vue->height() <= 0)
        return;
    PreferenceDoc* prefs = PreferencesDe(doc);
    // Without preferences the base is null and the view is emptied, so it does not keep the
    // picture of an earlier library.
    BaseDD* base = prefs != nullptr && prefs->fAcc2Param != nullptr
                       ? BaseChargee(ListeDe(doc, BddListe::kAcc2), prefs->fAcc2Param->fInsert.Get())
                       : nullptr;
    MontrerApercu(vue, base);
}

void RafraichirPaletteBibliotheque(TWindow* palette) {
    auto* pal = dynamic_cast<PalKiV*>(palette);
    if (pal == nullptr)
        return;
    // A palette window carries its number as identifier. The library palettes rebuild their list
    // and preview; another palette only has the values of its controls shown again. A window that
    // is not a PalKiV is ignored above.
    switch (static_cast<int16_t>(pal->Identifier())) {
        case BddListe::kPaletteAcc3: pal->UpdatePalAcc(); break;
        case BddListe::kPaletteHui3: pal->UpdatePalHui(); break;
        case BddListe::kPaletteAcc2: pal->UpdatePalAcc2D(); break;
        default: UpdateValue(pal, 0); break;
    }
}

// Has to run before a library palette is filled, because InitPalKiV looks the builder up at that
// moment and goes on to the title without one. The lambdas must stay without captures, as Builder
// is a plain function pointer.
void InitPalKiVBiblio() {
    PalKiV::SetBuilder(BddListe::kPaletteAcc3, [](PalKiV& p) { p.InitPalAcc(); });
    PalKiV::SetBuilder(BddListe::kPaletteHui3, [](PalKiV& p) { p.InitPalHui(); });
    PalKiV::SetBuilder(BddListe::kPaletteAcc2, [](PalKiV& p) { p.InitPalAcc2D(); });
    TKivDoc::SetRafraichirBibliotheque(&RafraichirPaletteBibliotheque);
}
