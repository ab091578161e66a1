// The library palettes of a document (3D objects 1021, frames 1022, 2D
// drawings 1039) and the dialog of a library entry (1058): what they bind,
// what choosing an entry does, and what the entry's dialog asks for with
// Alt held.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "application/DocumentFixture.h"
#include "application/TApplicationKiV.h"
#include "application/TCommandKiV.h"
#include "application/TPictButton.h"
#include "database/BaseDD.h"
#include "database/DocumentBDD.h"
#include "database/EReglageCalque.h"
#include "database/UndoBDD.h"
#include "elements/BddListe.h"
#include "elements/Bloc.h"
#include "fakes/DrivenTest.h"
#include "fakes/LiaisonStricte.h"
#include "interface/BPopMenu.h"
#include "interface/BRadio.h"
#include "interface/ElemBddListeQuestion.h"
#include "interface/InterfaceAtLaunch.h"
#include "interface/PalKiV.h"
#include "foundation/Alerte.h"
#include "platform/FourCharCode.h"
#include "platform/MacRoman.h"
#include "platform/PosixPath.h"
#include "platform/qt/InputState.h"
#include "platform/qt/TControl.h"
#include "platform/qt/TDocument.h"
#include "platform/qt/TWindow.h"
#include "tools/OutilsAtLaunch.h"
#include "values/PreferenceApp.h"
#include "values/PreferenceDoc.h"

namespace {

using kiv::platform::FourCharCode;
using kiv::qt::InputState;
using kiv::qt::TView;
using kiv::qt::TWindow;

constexpr uint32_t kOK = FourCharCode("okok");
constexpr uint32_t kCancel = FourCharCode("cncl");

class PalettesBibliotheque : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        TInterface_AtLaunch();
        TOutils_AtLaunch();
        doc = New();
        ASSERT_NE(doc, nullptr);
        prefs = doc->GetPreferences();
    }
    void TearDown() override {
        InputState::Get().Reset();
        driver.reset();
        app.reset();
        TOutils_AtExit();
        DocumentFixture::TearDown();
    }

    BddListe* Liste(uint32_t quoi, TKivDoc* d = nullptr) {
        BaseDD* b = (d != nullptr ? d : doc)->GetBase();
        ListeTrier* l = quoi == BddListe::kHui3   ? b->GetHuiListe()
                        : quoi == BddListe::kAcc2 ? b->GetAcc2Liste()
                                                  : b->GetAcc3Liste();
        return dynamic_cast<BddListe*>(l);
    }
    // A library document holding one box, entered in the list `quoi` of
    // the document by its full path and loaded; the entry's identifier.
    uint32_t Entree(uint32_t quoi, const char* nom, TKivDoc* d = nullptr) {
        const std::filesystem::path fichier = dir / nom;
        {
            BaseDD b;
            EXPECT_EQ(b.IBaseDD(nullptr, 0, 1), 0);
            Bloc* k = b.Nouveau<Bloc>();
            const XPoint3 bas[4] = {{0, 0, 0}, {90000, 0, 0}, {90000, 60000, 0}, {0, 60000, 0}};
            const XPoint3 haut[4] = {{0, 0, 80000}, {90000, 0, 80000}, {90000, 60000, 80000}, {0, 60000, 80000}};
            k->IBloc(bas, haut, &b, nullptr, 0);
            EXPECT_GE(b.AjouterElement(k, 0, 0), 0);
            b.Unlock();
            EXPECT_EQ(DocumentBDD::SaveDocument(b, fichier, false), 0);
        }
        BddListe* liste = Liste(quoi, d);
        TFileName f;
        f.IFileName(kiv::platform::FromPosixPath(fichier).c_str(), 0, 0);
        ElemBddListe* e = liste->Construire<ElemBddListe>();
        e->IElemBddListe(f, ElemBddListe::kAbsolu, quoi);
        const uint32_t id = liste->AjouterNouveau();
        liste->Unlock();
        EXPECT_NE(id, 0u);
        ElemBddListe* chargee = liste->GetEntree(id);
        EXPECT_EQ(chargee->IElemBddListe(quoi), 0);
        liste->Unlock();
        return id;
    }
    PalKiV* Ouvrir(int16_t palette, TKivDoc* d = nullptr) {
        kiv::qt::CommandQueue::Get().Post(std::make_unique<TCmdOpenPalette>(
            kCmdOuvrirPalette, d != nullptr ? d : doc, palette, std::nullopt, TCmdOpenPalette::kPleineTaille));
        (*driver)->Drain();
        return dynamic_cast<PalKiV*>((d != nullptr ? d : doc)->GetPal(palette));
    }
    // Chooses the item of the entry `id` in the pop-up, as the menu does.
    static void Choisir(BPopMenu* pop, int32_t item) {
        pop->RestoreValue();
        pop->SetValue(item);
        pop->DoEvent(kiv::qt::kPopupHit);
    }
    // The item of the entry `id` in a pop-up over its list.
    static int32_t ItemDe(BPopMenu* pop, const char* nom) {
        pop->RestoreValue();
        for (int32_t i = 1; i <= pop->CountItems(); ++i)
            if (pop->ItemText(i).contains(QString::fromUtf8(nom)))
                return i;
        return 0;
    }
    // Chooses the radio button `id` of a dialog, as a click does.
    static void Choisir(TWindow& w, uint32_t id) {
        auto* r = dynamic_cast<BRadio*>(w.FindSubView(id));
        ASSERT_NE(r, nullptr);
        r->SetChecked(true);
        r->DoEvent(kiv::qt::kRadioHit);
    }
    static void Alt(bool on) {
        kiv::qt::Modifiers m;
        m.option = on;
        InputState::Get().SetModifiers(m);
    }
    // Whether the static text `id` shows a picture with something drawn.
    static bool MontreUnApercu(TWindow* w, uint32_t id) {
        auto* t = dynamic_cast<kiv::qt::TStaticText*>(w->FindSubView(id));
        if (t == nullptr || t->Label()->pixmap().isNull())
            return false;
        const QImage image = t->Label()->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    }

    TKivDoc* doc = nullptr;
    PreferenceDoc* prefs = nullptr;
};

// Every control each palette binds is in its template, of the class bound,
// and the palettes without a builder open from their templates too.
TEST_F(PalettesBibliotheque, EveryPaletteFindsEveryControlItBinds) {
    LiaisonStricte stricte;
    for (int16_t numero : {int16_t{1021}, int16_t{1022}, int16_t{1020}, int16_t{1077}}) {
        SCOPED_TRACE(numero);
        PalKiV* p = Ouvrir(numero);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->windowTitle().isEmpty(), false);
        // At full size every control shows.
        for (TView* v : p->findChildren<TView*>())
            EXPECT_TRUE(v->isVisible()) << LiaisonStricte::Code(v->Identifier());
        // The 3D objects' layer pop-up is the standard one: its first item
        // opens the default attributes.
        if (numero == 1021) {
            auto* lmnu = dynamic_cast<BPopMenu*>(p->FindSubView(FourCharCode("lmnu")));
            ASSERT_NE(lmnu, nullptr);
            EXPECT_EQ(lmnu->ItemText(1).toStdString(), kiv::platform::MacRomanToUtf8(GetKivMessage(205)));
        }
    }
    // The 2D drawings belong to page layouts; with a loaded library its
    // drawing and layer-setting pop-ups are bound to its lists.
    auto* layout = dynamic_cast<TKivDoc*>((*driver)->NewDocument(kCmdNouveauLayout));
    ASSERT_NE(layout, nullptr);
    (*driver)->Drain();
    const uint32_t id = Entree(BddListe::kAcc2, "plan.kiv", layout);
    layout->GetPreferences()->fAcc2Param->fInsert.Set(id);
    PalKiV* p = Ouvrir(BddListe::kPaletteAcc2, layout);
    ASSERT_NE(p, nullptr);
    BaseDD* bibliotheque = Liste(BddListe::kAcc2, layout)->GetAccBase(id);
    ASSERT_NE(bibliotheque, nullptr);
    auto* dessins = dynamic_cast<BPopMenu*>(p->FindSubView(FourCharCode("popr")));
    auto* reglages = dynamic_cast<BPopMenu*>(p->FindSubView(FourCharCode("lset")));
    ASSERT_NE(dessins, nullptr);
    ASSERT_NE(reglages, nullptr);
    EXPECT_EQ(dessins->GetListe(), bibliotheque->GetDrawingListe());
    EXPECT_EQ(reglages->GetListe(), static_cast<::Liste*>(bibliotheque->GetReglageCalque()));
    EXPECT_TRUE(reglages->isEnabled());
    EXPECT_EQ(reglages->ItemText(1).toStdString(), kiv::platform::MacRomanToUtf8(GetKivMessage(204)));
    // Refreshed, the library's first setting is asked for; the library has
    // none, so none is chosen.
    p->UpdatePalAcc2D();
    EXPECT_EQ(layout->GetPreferences()->fAcc2Param->fReglage.Get(), 0u);
    EXPECT_TRUE(MontreUnApercu(p, FourCharCode("DIS2")));
}

TEST_F(PalettesBibliotheque, TheEntryDialogFindsEveryControlAndCancelChangesNothing) {
    const uint32_t id = Entree(BddListe::kAcc3, "chaise.kiv");
    BddListe* liste = Liste(BddListe::kAcc3);
    ElemBddListe* e = liste->GetEntree(id);
    liste->Unlock();
    std::vector<unsigned char> avant(sizeof(ElemBddListe));
    std::memcpy(avant.data(), static_cast<const void*>(e), avant.size());
    const bool modifiee = liste->IsModified();
    const int32_t undo = doc->GetBase()->GetNbUndo();

    LiaisonStricte stricte({FourCharCode("file")});  // the document has no file yet
    std::string nom, chemin;
    bool fichierCache = false, noflVisible = false;
    (*driver)->Dialogs().Script(kTemplateElemBddListe, kCancel, [&](TWindow& w) {
        nom = w.FindSubView(FourCharCode("name"))->Text();
        chemin = w.FindSubView(FourCharCode("lnam"))->Text();
        fichierCache = w.FindSubView(FourCharCode("file"))->isHidden();
        noflVisible = !w.FindSubView(FourCharCode("nofl"))->isHidden();
        // The user picks another way of keeping the file, then cancels.
        Choisir(w, FourCharCode("appl"));
    });
    EXPECT_EQ(ElemBddListeQuestion(doc, *e), kCancel);
    EXPECT_NE(nom.find("chaise.kiv"), std::string::npos);
    EXPECT_NE(chemin.find("chaise.kiv"), std::string::npos);
    EXPECT_TRUE(fichierCache) << "an unsaved document cannot be the reference";
    EXPECT_TRUE(noflVisible);
    EXPECT_EQ(std::memcmp(avant.data(), static_cast<const void*>(e), avant.size()), 0);
    EXPECT_EQ(liste->IsModified(), modifiee);
    EXPECT_EQ(doc->GetBase()->GetNbUndo(), undo);

    // The same choice with OK is kept.
    (*driver)->Dialogs().Script(kTemplateElemBddListe, kOK, [](TWindow& w) { Choisir(w, FourCharCode("appl")); });
    EXPECT_EQ(ElemBddListeQuestion(doc, *e), kOK);
    EXPECT_EQ(e->GetTypeChemin(), ElemBddListe::kRelatifApplication);
}

TEST_F(PalettesBibliotheque, ChoosingAnEntrySetsTheLibraryAndShowsItsPreviewInPlace) {
    Entree(BddListe::kAcc3, "chaise.kiv");
    const uint32_t table = Entree(BddListe::kAcc3, "table.kiv");
    PalKiV* p = Ouvrir(BddListe::kPaletteAcc3);
    ASSERT_NE(p, nullptr);
    auto* pop = dynamic_cast<BPopMenu*>(p->FindSubView(FourCharCode("popa")));
    ASSERT_NE(pop, nullptr);
    TView* apercu = p->FindSubView(FourCharCode("PICT"));
    ASSERT_NE(apercu, nullptr);
    const QPoint centre = apercu->geometry().center();
    Choisir(pop, ItemDe(pop, "table.kiv"));
    EXPECT_EQ(prefs->fAcc3Param->fAccessoire.Get(), table);
    EXPECT_TRUE(MontreUnApercu(p, FourCharCode("PICT")));
    EXPECT_EQ(apercu->geometry().center(), centre);
    EXPECT_FALSE(Liste(BddListe::kAcc3)->IsLocked());
}

// With Alt, the entry's dialog; each answer does its part.
TEST_F(PalettesBibliotheque, AltOnAnEntryActsOnTheDialogsAnswer) {
    struct Cas {
        const char* quoi;
        uint32_t reponse;
        bool retiree;
        bool modifiee;
    };
    const Cas cas[] = {
        {"remove an unused library", FourCharCode("remo"), true, true},
        {"reload it", FourCharCode("upda"), false, false},
        {"keep it with OK", kOK, false, true},
        {"cancel", kCancel, false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        const uint32_t id = Entree(BddListe::kHui3, "porte.kiv");
        PalKiV* p = Ouvrir(BddListe::kPaletteHui3);
        ASSERT_NE(p, nullptr);
        auto* pop = dynamic_cast<BPopMenu*>(p->FindSubView(FourCharCode("poph")));
        ASSERT_NE(pop, nullptr);
        BddListe* liste = Liste(BddListe::kHui3);
        liste->Modified(0);
        const int32_t item = ItemDe(pop, "porte.kiv");
        ASSERT_GT(item, 2);
        (*driver)->Dialogs().Script(kTemplateElemBddListe, c.reponse);
        Alt(true);
        Choisir(pop, item);
        Alt(false);
        ElemBddListe* e = liste->GetEntree(id);
        EXPECT_EQ(e->EstEffacable(), c.retiree);
        liste->Unlock();
        EXPECT_EQ(liste->IsModified(), c.modifiee);
        EXPECT_EQ(ItemDe(pop, "porte.kiv") == 0, c.retiree);
        if (c.retiree) {
            EXPECT_EQ(prefs->fHuiParam->fHuisserie.Get(), 0u);
        }
        EXPECT_FALSE(liste->IsLocked());
        EXPECT_EQ((*driver)->Dialogs().Pending(), 0u);
        // The next case starts from a fresh entry.
        if (!c.retiree) {
            e = liste->GetEntree(id);
            e->SetCompteur(0);
            e->Effacer();
            liste->Unlock();
        }
    }
}

// 'repl' asks for another library file: chosen, the entry is that file and
// the list is changed; cancelled, the entry and the list stay as they were.
TEST_F(PalettesBibliotheque, ReplaceOnAnEntryTakesTheFileChosen) {
    const uint32_t id = Entree(BddListe::kAcc3, "chaise.kiv");
    const std::filesystem::path autre = dir / "banc.kiv";
    std::filesystem::copy_file(dir / "chaise.kiv", autre);
    PalKiV* p = Ouvrir(BddListe::kPaletteAcc3);
    ASSERT_NE(p, nullptr);
    auto* pop = dynamic_cast<BPopMenu*>(p->FindSubView(FourCharCode("popa")));
    ASSERT_NE(pop, nullptr);
    BddListe* liste = Liste(BddListe::kAcc3);
    const auto nom = [&] {
        char court[256] = {};
        liste->GetEntree(id)->GetShortName(court);
        liste->Unlock();
        return std::string(court);
    };
    (*driver)->User().fileDialogs = true;
    for (bool choisi : {false, true}) {
        SCOPED_TRACE(choisi);
        liste->Modified(0);
        (*driver)->User().ScriptOpen(choisi ? std::optional<std::filesystem::path>(autre) : std::nullopt);
        (*driver)->Dialogs().Script(kTemplateElemBddListe, FourCharCode("repl"));
        Alt(true);
        Choisir(pop, ItemDe(pop, "chaise.kiv"));
        Alt(false);
        EXPECT_EQ(liste->IsModified(), choisi);
        EXPECT_NE(nom().find(choisi ? "banc.kiv" : "chaise.kiv"), std::string::npos) << nom();
        EXPECT_FALSE(liste->IsLocked());
        EXPECT_EQ((*driver)->Dialogs().Pending(), 0u);
    }
    EXPECT_GT(ItemDe(pop, "banc.kiv"), 2) << "the pop-up shows the new file";
}

TEST_F(PalettesBibliotheque, ALibraryInUseIsNotRemovedAndTheChoiceStays) {
    const uint32_t id = Entree(BddListe::kAcc3, "chaise.kiv");
    prefs->fAcc3Param->fAccessoire.Set(id);
    // One object of the document placed from it.
    ASSERT_TRUE((*driver)->Command(1700));
    (*driver)->Drain();
    (*driver)->Click(Vue(doc), QPoint(200, 150));
    (*driver)->Drain();
    ASSERT_EQ(CompterAccessoires(doc->GetBase(), BddListe::kAcc3, id), 1u);

    PalKiV* p = Ouvrir(BddListe::kPaletteAcc3);
    ASSERT_NE(p, nullptr);
    auto* pop = dynamic_cast<BPopMenu*>(p->FindSubView(FourCharCode("popa")));
    ASSERT_NE(pop, nullptr);
    BddListe* liste = Liste(BddListe::kAcc3);
    liste->Modified(0);
    const int32_t item = ItemDe(pop, "chaise.kiv");
    (*driver)->Dialogs().Script(kTemplateElemBddListe, FourCharCode("remo"));
    (*driver)->User().ScriptQuestion(kOK);  // still in use
    Alt(true);
    Choisir(pop, item);
    Alt(false);
    ElemBddListe* e = liste->GetEntree(id);
    EXPECT_FALSE(e->EstEffacable());
    liste->Unlock();
    EXPECT_FALSE(liste->IsModified());
    EXPECT_EQ(prefs->fAcc3Param->fAccessoire.Get(), id) << "the refused removal keeps the choice";
    EXPECT_EQ(ItemDe(pop, "chaise.kiv"), item);
}

// The opening tool finds no frame library any more: the frame palette,
// already open, shows the list and the preview as they now are.
TEST_F(PalettesBibliotheque, AMissingFrameLibraryRefreshesTheOpenFramePalette) {
    prefs->fHuiParam->fHuisserie.Set(Entree(BddListe::kHui3, "porte.kiv"));
    PalKiV* p = Ouvrir(BddListe::kPaletteHui3);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(MontreUnApercu(p, FourCharCode("PICT")));
    prefs->fHuiParam->fHuisserie.Set(uint32_t(0));
    (*driver)->Command(1121);
    (*driver)->Drain();
    EXPECT_EQ(doc->GetPal(BddListe::kPaletteHui3), p);
    EXPECT_FALSE(MontreUnApercu(p, FourCharCode("PICT")));
}

// 'open' opens the library as a document of its own, and leaves the entry
// as it was.
TEST_F(PalettesBibliotheque, OpenOnAnEntryOpensTheLibraryAsADocument) {
    const uint32_t id = Entree(BddListe::kAcc3, "chaise.kiv");
    PalKiV* p = Ouvrir(BddListe::kPaletteAcc3);
    ASSERT_NE(p, nullptr);
    auto* pop = dynamic_cast<BPopMenu*>(p->FindSubView(FourCharCode("popa")));
    ASSERT_NE(pop, nullptr);
    (*driver)->Dialogs().Script(kTemplateElemBddListe, FourCharCode("open"));
    Alt(true);
    Choisir(pop, ItemDe(pop, "chaise.kiv"));
    Alt(false);
    (*driver)->Drain();
    bool ouvert = false;
    for (kiv::qt::TDocument* d : app->Documents())
        ouvert = ouvert || d->File().filename() == "chaise.kiv";
    EXPECT_TRUE(ouvert);
    ElemBddListe* e = Liste(BddListe::kAcc3)->GetEntree(id);
    EXPECT_FALSE(e->EstEffacable());
    Liste(BddListe::kAcc3)->Unlock();
}

// The add item asks for a library file; cancelled, the library chosen
// before stays chosen, and so it does when the separator is chosen.
TEST_F(PalettesBibliotheque, ACancelledAddKeepsTheLibraryChosenBefore) {
    const uint32_t id = Entree(BddListe::kAcc3, "chaise.kiv");
    prefs->fAcc3Param->fAccessoire.Set(id);
    PalKiV* p = Ouvrir(BddListe::kPaletteAcc3);
    ASSERT_NE(p, nullptr);
    auto* pop = dynamic_cast<BPopMenu*>(p->FindSubView(FourCharCode("popa")));
    ASSERT_NE(pop, nullptr);
    // New libraries kept by their full path: the document needs no file.
    ASSERT_NE(gPref, nullptr);
    const int32_t chemins = gPref->fChemins3D;
    gPref->fChemins3D = ElemBddListe::kAbsolu;
    (*driver)->User().fileDialogs = true;
    (*driver)->User().ScriptOpen(std::nullopt);
    Choisir(pop, 1);
    EXPECT_EQ(prefs->fAcc3Param->fAccessoire.Get(), id);
    EXPECT_TRUE(MontreUnApercu(p, FourCharCode("PICT")));
    Choisir(pop, 2);
    EXPECT_EQ(prefs->fAcc3Param->fAccessoire.Get(), id);
    EXPECT_TRUE(MontreUnApercu(p, FourCharCode("PICT")));
    // Chosen, the file becomes a new entry and the library of the palette.
    const std::filesystem::path autre = dir / "table.kiv";
    std::filesystem::copy_file(dir / "chaise.kiv", autre);
    (*driver)->User().ScriptOpen(autre);
    Choisir(pop, 1);
    EXPECT_NE(prefs->fAcc3Param->fAccessoire.Get(), id);
    EXPECT_NE(prefs->fAcc3Param->fAccessoire.Get(), 0u);
    EXPECT_GT(ItemDe(pop, "table.kiv"), 2);
    gPref->fChemins3D = chemins;
}

// A tool whose library is missing opens its palette; the tool palettes'
// buttons open the palettes too.
TEST_F(PalettesBibliotheque, APaletteOpensFromItsToolsCommandAndFromItsButton) {
    (*driver)->Command(1700);
    (*driver)->Drain();
    EXPECT_NE(doc->GetPal(BddListe::kPaletteAcc3), nullptr);
    (*driver)->Command(1121);
    (*driver)->Drain();
    EXPECT_NE(doc->GetPal(BddListe::kPaletteHui3), nullptr);
    // The compass of views opens over the drawing's corner.
    EXPECT_TRUE((*driver)->Command(32345));
    (*driver)->Drain();
    TWindow* compas = doc->GetPal(1077);
    ASSERT_NE(compas, nullptr);
    EXPECT_EQ(compas->geometry().topLeft(),
              Vue(doc)->mapToGlobal(QPoint(0, 0)) - QPoint(54, 43));

    TWindow* outils = doc->GetPal(1001);
    ASSERT_NE(outils, nullptr);
    int boutons = 0;
    for (QWidget* enfant : outils->findChildren<QWidget*>()) {
        auto* b = dynamic_cast<TPictButton*>(enfant);
        if (b != nullptr && (b->GetPopViewID() == 1021 || b->GetPopViewID() == 1022))
            ++boutons;
    }
    EXPECT_EQ(boutons, 2) << "the tool palette opens both library palettes";

    auto* layout = dynamic_cast<TKivDoc*>((*driver)->NewDocument(kCmdNouveauLayout));
    ASSERT_NE(layout, nullptr);
    (*driver)->Drain();
    TWindow* outilsLayout = layout->GetPal(1017);
    ASSERT_NE(outilsLayout, nullptr);
    TPictButton* bouton = nullptr;
    for (QWidget* enfant : outilsLayout->findChildren<QWidget*>())
        if (auto* b = dynamic_cast<TPictButton*>(enfant); b != nullptr && b->GetPopViewID() == 1039)
            bouton = b;
    ASSERT_NE(bouton, nullptr);
    (*driver)->DoubleClick(bouton, QPoint(5, 5));
    (*driver)->Drain();
    EXPECT_NE(layout->GetPal(BddListe::kPaletteAcc2), nullptr);
}

}  // namespace
