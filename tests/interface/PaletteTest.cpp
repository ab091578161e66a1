// Picture buttons, small icons and the floating palettes: alternate
// pictures, the direction buttons' repetition, picture radios, the icons'
// commands, the palettes' two sizes, their screen rules, and the palette
// commands and tear-off of a document driven headless.
#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>

#include <memory>
#include <string>
#include <vector>

#include "Fenetres.h"
#include "fakes/DrivenTest.h"
#include "application/BSmallIcon.h"
#include "application/DocumentFixture.h"
#include "application/TApplicationKiV.h"
#include "application/TCommandKiV.h"
#include "application/TPictButton.h"
#include "database/BaseDD.h"
#include "database/UndoBDD.h"
#include "elements/Bloc.h"
#include "fakes/MaisonGrille.h"
#include "foundation/Alerte.h"
#include "interface/BEditVal.h"
#include "interface/InterfaceAtLaunch.h"
#include "interface/PalKiV.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "tools/FoncPipette.h"
#include "tools/OutilsAtLaunch.h"
#include "platform/MacRoman.h"
#include "platform/qt/InputState.h"
#include "platform/qt/TDocument.h"
#include "platform/qt/TWindow.h"
#include "values/PreferenceApp.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"

namespace {

using kiv::platform::FourCharCode;
using kiv::qt::InputState;
using kiv::qt::TWindow;

template <class V>
V* Vue(const TWindow& w, uint32_t id) {
    return dynamic_cast<V*>(w.FindSubView(id));
}

// The picture buttons of a window, in their order.
std::vector<TPictButton*> BoutonsDe(const QWidget* w) {
    std::vector<TPictButton*> boutons;
    for (QWidget* enfant : w->findChildren<QWidget*>())
        if (auto* b = dynamic_cast<TPictButton*>(enfant))
            boutons.push_back(b);
    return boutons;
}

// Lets the event loop run for `ms` milliseconds (the repeating timers).
void Attendre(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Records the commands that reach the end of a window's chain.
class Recepteur : public kiv::qt::TDocument {
public:
    bool DoMenuCommand(int32_t command) override {
        recus.push_back(command);
        return true;
    }
    int Compte(int32_t c) const { return static_cast<int>(std::count(recus.begin(), recus.end(), c)); }
    std::vector<int32_t> recus;
};

class Boutons : public testing::Test {
protected:
    void TearDown() override { InputState::Get().Reset(); }
    DrivenTest souris;
    kiv::qt::HeadlessDriver& D() { return *souris; }
    static void Modificateurs(bool option, bool control) {
        kiv::qt::Modifiers m;
        m.option = option;
        m.control = control;
        InputState::Get().SetModifiers(m);
    }
};

// The pair table: 1100 shows 1120 while Option is down and runs it, then
// comes back; 1101 has no alternate; a picture radio has none either.
TEST_F(Boutons, AlternatePicturesFollowOptionOnlyForThePairsOfTheTable) {
    auto w = FenetreDe(R"(template 9050 'TEST' 'wind' 0 0 200 100
view 'b110' 'pctb' 0 0 32 32 picture 1100
view 'b111' 'pctb' 40 0 32 32 picture 1101
view 'd300' 'pctd' 80 0 32 32 picture 3001
)");
    auto* avec = Vue<TPictButton>(*w, FourCharCode("b110"));
    auto* sans = Vue<TPictButton>(*w, FourCharCode("b111"));
    ASSERT_NE(avec, nullptr);
    ASSERT_NE(sans, nullptr);
    EXPECT_TRUE(avec->SetUpPict(true));
    EXPECT_EQ(avec->PictureId(), 1120);
    EXPECT_EQ(avec->CommandNumber(), 1120u);
    EXPECT_FALSE(avec->SetUpPict(true)) << "already shows the alternate";
    EXPECT_TRUE(avec->SetUpPict(false));
    EXPECT_EQ(avec->PictureId(), 1100);
    EXPECT_EQ(avec->CommandNumber(), 1100u);
    for (bool option : {true, false}) {
        EXPECT_FALSE(sans->SetUpPict(option));
        EXPECT_EQ(sans->PictureId(), 1101);
    }
    EXPECT_EQ(TPictButton::AlternateOf(32193), 1519);
    EXPECT_EQ(TPictButton::AlternateOf(1520), 1520);
    // Four-letter names are names; a number names a palette.
    EXPECT_EQ(avec->GetPopViewID(), 0);
}

// Pressed at its right edge the diamond shows 3002 (3012 with Option) and
// sends it again and again while held; released it shows 3000 and sends
// nothing more.
TEST_F(Boutons, TheDiamondRepeatsItsDirectionWhileHeld) {
    for (bool option : {false, true}) {
        SCOPED_TRACE(option ? "with Option" : "without Option");
        Recepteur recepteur;
        auto w = FenetreDe(R"(template 9050 'TEST' 'wind' 0 0 200 100
view 'diam' 'pctd' 10 10 40 40 picture 3000
)",
                           &recepteur);
        auto* d = Vue<TPictDiamond>(*w, FourCharCode("diam"));
        ASSERT_NE(d, nullptr);
        Modificateurs(option, false);
        InputState::Get().SetButtonDown(true);
        kiv::qt::Modifiers m;
        m.option = option;
        D().Press(d, QPoint(38, 20), m);
        const int32_t attendu = option ? 3012 : 3002;
        EXPECT_EQ(d->PictureId(), attendu);
        Attendre(5 * TPictButtonTracker::kRepetition);
        const int pendant = recepteur.Compte(attendu);
        EXPECT_GE(pendant, 3) << "the command repeats while the button is held";
        InputState::Get().SetButtonDown(false);
        D().Release(d, QPoint(38, 20), m);
        EXPECT_EQ(d->PictureId(), option ? 3010 : 3000);
        Attendre(3 * TPictButtonTracker::kRepetition);
        QCoreApplication::processEvents();
        EXPECT_EQ(recepteur.Compte(attendu), pendant) << "nothing is sent after the release";
        w.reset();
    }
}

TEST_F(Boutons, TheDiamondAndTheArrowTakeTheirDirectionFromThePoint) {
    auto w = FenetreDe(R"(template 9050 'TEST' 'wind' 0 0 200 100
view 'diam' 'pctd' 0 0 40 40 picture 3000
view 'flch' 'pcta' 50 0 20 40 picture 3020
)");
    auto* d = Vue<TPictDiamond>(*w, FourCharCode("diam"));
    auto* f = Vue<TPictArrow>(*w, FourCharCode("flch"));
    struct Cas {
        QPoint ou;
        int16_t image;
    };
    for (const Cas& c : {Cas{{38, 20}, 3002}, Cas{{2, 20}, 3004}, Cas{{20, 38}, 3003}, Cas{{20, 2}, 3001},
                         Cas{{35, 35}, 3001}}) {  // on the diagonal: the previous direction
        d->TrackStep(kiv::qt::TrackPhase::Begin, c.ou);
        EXPECT_EQ(d->PictureId(), c.image) << c.ou.x() << "," << c.ou.y();
    }
    d->TrackStep(kiv::qt::TrackPhase::End, {});
    EXPECT_EQ(d->PictureId(), 3000);
    f->TrackStep(kiv::qt::TrackPhase::Begin, {10, 20});
    EXPECT_EQ(f->PictureId(), 3022);
    f->TrackStep(kiv::qt::TrackPhase::Begin, {10, 21});
    EXPECT_EQ(f->PictureId(), 3021);
    f->TrackStep(kiv::qt::TrackPhase::End, {});
    EXPECT_EQ(f->PictureId(), 3020);
}

int gRappels = 0;
void Rappel(kiv::qt::TView*) { ++gRappels; }

TEST_F(Boutons, APictureRadioWritesItsValueAndCallsBack) {
    auto w = FenetreDe(R"(template 9050 'TEST' 'wind' 0 0 200 100
view 'rad1' 'ptbr' 0 0 32 32 picture 1101
)");
    auto* r = Vue<TPictRadio>(*w, FourCharCode("rad1"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->StoreValue(), 0) << "unbound";
    int32_t valeur = 0;
    gRappels = 0;
    r->Init(&valeur, 7, &Rappel);
    D().Click(r, QPoint(5, 5));
    EXPECT_EQ(valeur, 7);
    EXPECT_EQ(gRappels, 1);
    EXPECT_FALSE(r->SetUpPict(true));
}

// A callback replaces the command: the click calls it and posts nothing.
TEST_F(Boutons, AButtonWithACallbackCallsItAndPostsNothing) {
    Recepteur recepteur;
    auto w = FenetreDe(R"(template 9050 'TEST' 'wind' 0 0 200 100
view 'bout' 'pctb' 0 0 32 32 picture 1101
)",
                       &recepteur);
    auto* b = Vue<TPictButton>(*w, FourCharCode("bout"));
    gRappels = 0;
    b->Init(TPictButton::kEncadre, &Rappel);
    D().Click(b, QPoint(5, 5));
    kiv::qt::CommandQueue::Get().Drain();
    EXPECT_EQ(gRappels, 1);
    EXPECT_TRUE(recepteur.recus.empty());
}

// Icon 2001 shows 2007 with Control and sends 32232 while held, 32212
// without; 2004 has no alternate; a search by the picture buttons'
// signature finds the icons.
TEST_F(Boutons, SmallIconsSendTheirCommandWhileHeldWithTheirControlAlternates) {
    Recepteur recepteur;
    auto w = FenetreDe(R"(template 9050 'TEST' 'wind' 0 0 200 100
view 'ic01' 'sicn' 0 0 16 16 picture 2001
view 'ic04' 'sicn' 20 0 16 16 picture 2004
view 'ic99' 'sicn' 40 0 16 16 picture 2999
)",
                       &recepteur);
    auto* i1 = Vue<BSmallIcon>(*w, FourCharCode("ic01"));
    auto* i4 = Vue<BSmallIcon>(*w, FourCharCode("ic04"));
    ASSERT_NE(i1, nullptr);
    EXPECT_EQ(i1->Signature(), FourCharCode("pctb"));
    EXPECT_EQ(Vue<BSmallIcon>(*w, FourCharCode("ic99"))->CommandNumber(), 2999u) << "its own command";
    EXPECT_EQ(i1->CommandNumber(), 32212u);

    struct Cas {
        bool control;
        int16_t icone;
        int32_t commande;
    };
    for (const Cas& c : {Cas{true, 2007, 32232}, Cas{false, 2001, 32212}}) {
        i1->SetUpIcon(c.control);
        EXPECT_EQ(i1->PictureId(), c.icone);
        recepteur.recus.clear();
        InputState::Get().SetButtonDown(true);
        D().Press(i1, QPoint(5, 5));
        Attendre(4 * TSIconTracker::kRepetition);
        InputState::Get().SetButtonDown(false);
        D().Release(i1, QPoint(5, 5));
        EXPECT_GE(recepteur.Compte(c.commande), 3);
        EXPECT_EQ(recepteur.Compte(c.commande), static_cast<int>(recepteur.recus.size()));
    }
    EXPECT_FALSE(i4->SetUpIcon(true));
    EXPECT_EQ(i4->PictureId(), 2004);
    EXPECT_EQ(i4->CommandNumber(), 32216u);
    EXPECT_FALSE(i1->SetUpIcon(false)) << "shows its normal icon already";
}

TEST_F(Boutons, ASmallIconOutsideAnyWindowSendsNothing) {
    TestQApplication();
    InitUClassesKiV();
    Recepteur recepteur;
    BSmallIcon seule;
    seule.SetSmallIcon(2001, false);
    seule.SetNextHandler(&recepteur);
    TSIconTracker suivi(&seule);
    InputState::Get().SetButtonDown(true);
    suivi.HandleTrackContinue();
    EXPECT_TRUE(recepteur.recus.empty());
}

// ---------------------------------------------------------------------------
// The palette window

// A picture button at (10, 10)-(40, 110) and an edit field at
// (50, 10)-(70, 200) (top, left, bottom, right), both in 'base'.
std::unique_ptr<TWindow> Mixte() {
    return FenetreDe(R"(template 9051 9051 'pkiv' 0 0 300 300 text "T"
view 'base' 'view' 0 0 300 300
view 1048 'pctb' 10 10 100 30 picture 1600 in 'base'
view 'long' 'bevl' 10 50 190 20 in 'base'
)");
}

TEST(FenetrePalette, TheMinimalSizeShowsThePictureButtonsAndTheFullSizeEveryControl) {
    auto w = Mixte();
    auto* p = dynamic_cast<PalKiV*>(w.get());
    ASSERT_NE(p, nullptr) << "the launch registers the palette class";
    p->IPalKiV(true);
    EXPECT_EQ(p->MinimalSize(), QSize(120, 50));
    EXPECT_EQ(p->FullSize(), QSize(214, 84));
    EXPECT_EQ(p->size(), QSize(120, 50));
    EXPECT_TRUE(p->IsMinimal());
    kiv::qt::TView* champ = w->FindSubView(FourCharCode("long"));
    kiv::qt::TView* bouton = w->FindSubView(1048);
    EXPECT_FALSE(champ->isEnabled()) << "outside the minimal area";
    EXPECT_TRUE(bouton->isEnabled());
    p->SwapSize();
    EXPECT_EQ(p->size(), QSize(214, 84));
    EXPECT_TRUE(champ->isEnabled());
    EXPECT_FALSE(p->IsMinimal());
    p->SwapSize();
    EXPECT_EQ(p->size(), QSize(120, 50)) << "two swaps return";
    // A size between the two goes to the minimal one.
    p->resize(150, 60);
    p->SwapSize();
    EXPECT_EQ(p->size(), QSize(120, 50));
}

// The zoom box swaps the sizes instead of filling the screen; a
// preference window's zoom box is the window system's.
TEST(FenetrePalette, TheZoomBoxSwapsTheSizes) {
    auto w = Mixte();
    auto* p = dynamic_cast<PalKiV*>(w.get());
    p->IPalKiV(true);
    p->show();
    p->setWindowState(Qt::WindowMaximized);
    Attendre(400);
    EXPECT_FALSE(p->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(p->size(), p->FullSize());
    p->setWindowState(Qt::WindowMaximized);
    Attendre(400);
    EXPECT_EQ(p->size(), p->MinimalSize());
    p->SetIdentifier(FourCharCode("PRFA"));
    p->setWindowState(Qt::WindowMaximized);
    Attendre(400);
    EXPECT_TRUE(p->windowState() & Qt::WindowMaximized);
}

TEST(FenetrePalette, AControlDisabledByItsOwnerStaysDisabledAtFullSize) {
    auto w = Mixte();
    auto* p = dynamic_cast<PalKiV*>(w.get());
    kiv::qt::TView* champ = w->FindSubView(FourCharCode("long"));
    champ->setEnabled(false);
    p->IPalKiV(true);
    p->MaxSize();
    EXPECT_FALSE(champ->isEnabled());
}

// Whenever its owner disables a control (before the palette is sized,
// after its minimal size hid it, between two swaps), no size brings it
// back; one its owner enables while hidden stays disabled until shown.
TEST(FenetrePalette, NoSizeEnablesWhatTheOwnerDisabled) {
    using Etape = void (*)(PalKiV&, kiv::qt::TView&);
    auto petite = [](PalKiV& p, kiv::qt::TView&) { p.MinSize(); };
    auto pleine = [](PalKiV& p, kiv::qt::TView&) { p.MaxSize(); };
    auto permute = [](PalKiV& p, kiv::qt::TView&) { p.SwapSize(); };
    auto eteint = [](PalKiV&, kiv::qt::TView& v) { v.setEnabled(false); };
    auto allume = [](PalKiV&, kiv::qt::TView& v) { v.setEnabled(true); };
    struct Cas {
        const char* nom;
        bool minimale;  // the size IPalKiV starts with
        std::vector<Etape> etapes;
        bool actif;  // the field at the end, at full size
    };
    const Cas cas[] = {
        {"disabled by the builder after the minimal size", true, {eteint, pleine}, false},
        {"disabled by the builder, then three swaps", true, {eteint, permute, permute, permute}, false},
        {"disabled at full size, then minimal and full", false, {eteint, petite, pleine}, false},
        {"disabled while minimal after a first swap", true, {permute, permute, eteint, pleine}, false},
        {"enabled again while minimal", true, {eteint, allume, pleine}, true},
        {"hidden, never touched", true, {pleine}, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        auto w = Mixte();
        auto* p = dynamic_cast<PalKiV*>(w.get());
        kiv::qt::TView* champ = w->FindSubView(FourCharCode("long"));
        p->IPalKiV(c.minimale);
        for (Etape e : c.etapes) {
            e(*p, *champ);
            if (p->IsMinimal()) {
                EXPECT_FALSE(champ->isEnabled()) << "hidden by the minimal size";
            }
        }
        ASSERT_EQ(p->size(), p->FullSize());
        EXPECT_EQ(champ->isEnabled(), c.actif);
        EXPECT_TRUE(w->FindSubView(1048)->isEnabled());
    }
}

TEST(FenetrePalette, WithoutPictureButtonsBothSizesAreEqual) {
    auto w = FenetreDe(R"(template 9052 9052 'pkiv' 0 0 300 300 text "T"
view 'long' 'bevl' 10 50 190 20
view 'larg' 'bevl' 10 80 190 20
)");
    auto* p = dynamic_cast<PalKiV*>(w.get());
    p->IPalKiV(true);
    EXPECT_EQ(p->MinimalSize(), p->FullSize());
    EXPECT_EQ(p->FullSize(), QSize(214, 154));
    p->SwapSize();
    EXPECT_EQ(p->size(), p->FullSize());
    EXPECT_FALSE(p->IsMinimal());
}

TEST(FenetrePalette, TitlesComeFromTheMessagesAndBuildersFillThePalette) {
    auto w = Mixte();
    auto* p = dynamic_cast<PalKiV*>(w.get());
    static int construits = 0;
    PalKiV::SetBuilder(1048, [](PalKiV&) { ++construits; });
    p->InitPalKiV(1048);
    PalKiV::SetBuilder(1048, nullptr);
    EXPECT_EQ(construits, 1);
    EXPECT_EQ(p->windowTitle().toStdString(), kiv::platform::MacRomanToUtf8(GetKivMessage(374)));
    for (int16_t n : {1001, 1017, 1077})
        EXPECT_NE(PalKiV::TitleMessage(n), 0);
    EXPECT_EQ(PalKiV::TitleMessage(1002), 0);
    p->InitPalKiV(1002);  // no builder, no title
    EXPECT_EQ(p->windowTitle().toStdString(), kiv::platform::MacRomanToUtf8(GetKivMessage(374)));
}

TEST(FenetrePalette, ScreenRulesForPlacingAndMoving) {
    // The template's place on the 512-pixel screen keeps its distance from
    // the right edge.
    EXPECT_EQ(AdaptToScreen({400, 60}, QRect(0, 0, 1024, 768)), QPoint(912, 60));
    EXPECT_EQ(AdaptToScreen({400, 60}, QRect(0, 0, 512, 342)), QPoint(400, 60));
    const QRect bureau(0, 20, 1000, 700);
    const QSize taille(100, 50);
    struct Cas {
        QPoint voulu, permis;
    };
    for (const Cas& c : {Cas{{-90, 100}, {-90, 100}},    // nine tenths off the left
                         Cas{{-95, 100}, {-90, 100}},    // no further
                         Cas{{990, 100}, {990, 100}},    // nine tenths off the right
                         Cas{{995, 100}, {990, 100}},
                         Cas{{10, 0}, {10, 20}},         // never above the desktop
                         Cas{{10, 715}, {10, 715}},      // nine tenths off the bottom
                         Cas{{10, 730}, {10, 715}}}) {
        EXPECT_EQ(PalKiV::GetDynamicMoveBounds(c.voulu, taille, bureau), c.permis)
            << c.voulu.x() << "," << c.voulu.y();
    }
}

TEST(FenetrePalette, APaletteOpensOnTheScreenAndOffTheOthersWhenItCan) {
    const QRect ecran(0, 0, 800, 600);
    const QSize taille(100, 50);
    struct Cas {
        const char* quoi;
        QPoint voulu;
        std::vector<QRect> prises;
        QPoint place;
    };
    const std::vector<Cas> cas = {
        {"free: where asked", {300, 200}, {QRect(0, 0, 100, 100)}, {300, 200}},
        {"beyond the right and bottom edges", {780, 590}, {}, {700, 550}},
        {"above and left of the screen", {-40, -10}, {}, {0, 0}},
        {"over one palette: just below it", {10, 10}, {QRect(0, 0, 200, 40)}, {10, 42}},
        {"over one palette: just beside it", {10, 10}, {QRect(0, 0, 40, 300)}, {42, 10}},
        {"stacked palettes: past both", {10, 10}, {QRect(0, 0, 200, 40), QRect(0, 42, 200, 60)}, {10, 104}},
        {"brought onto the screen, then below", {750, 10}, {QRect(690, 0, 110, 80)}, {700, 82}},
        {"nowhere free: where asked", {10, 10}, {QRect(0, 0, 800, 600)}, {10, 10}},
    };
    for (const Cas& c : cas) {
        const QPoint p = PlacePalette(c.voulu, taille, c.prises, ecran);
        EXPECT_EQ(p, c.place) << c.quoi << ": " << p.x() << "," << p.y();
        EXPECT_TRUE(ecran.contains(QRect(p, taille))) << c.quoi;
    }
    // Larger than the screen: its top-left corner (its title) stays on it.
    EXPECT_EQ(PlacePalette({50, 50}, QSize(900, 700), {}, ecran), QPoint(0, 0));
}

// ---------------------------------------------------------------------------
// A document's palettes

class Palettes : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        TInterface_AtLaunch();
        TOutils_AtLaunch();
        doc = New();
        ASSERT_NE(doc, nullptr);
    }
    void TearDown() override {
        InputState::Get().Reset();
        driver.reset();
        app.reset();
        TOutils_AtExit();
        DocumentFixture::TearDown();
    }
    void Ouvrir(int32_t commande, int16_t palette, std::optional<QPoint> ou, uint8_t taille) {
        kiv::qt::CommandQueue::Get().Post(std::make_unique<TCmdOpenPalette>(commande, doc, palette, ou, taille));
        (*driver)->Drain();
    }
    int NombreFenetres() const { return static_cast<int>(doc->Windows().size()); }
    TPictButton* BoutonOutils(int16_t image) const {
        TWindow* outils = doc->GetPal(kPalOutils);
        for (auto* b : BoutonsDe(outils))
            if (b->PictureId() == image)
                return b;
        return nullptr;
    }

    kiv::qt::HeadlessDriver& D() { return **driver; }
    TKivDoc* doc = nullptr;
};

TEST_F(Palettes, TheOpeningCommandOpensOnceAndAppliesItsSizeMode) {
    const int avant = NombreFenetres();
    Ouvrir(kCmdOuvrirPalette, 1048, QPoint(300, 200), TCmdOpenPalette::kPleineTaille);
    auto* p = dynamic_cast<PalKiV*>(doc->GetPal(1048));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(NombreFenetres(), avant + 1);
    EXPECT_EQ(p->geometry().topLeft(), QPoint(300, 200));
    EXPECT_EQ(p->windowTitle().toStdString(), kiv::platform::MacRomanToUtf8(GetKivMessage(374)));
    Ouvrir(kCmdOuvrirPalette, 1048, std::nullopt, TCmdOpenPalette::kPermuter);
    EXPECT_EQ(NombreFenetres(), avant + 1) << "the open palette is shown again";
    EXPECT_EQ(p->size(), p->MinimalSize());
    Ouvrir(kCmdOuvrirPalette, 1048, std::nullopt, TCmdOpenPalette::kPleineSiOption);
    EXPECT_EQ(p->size(), p->MinimalSize()) << "Option is up";
    kiv::qt::Modifiers m;
    m.option = true;
    InputState::Get().SetModifiers(m);
    Ouvrir(kCmdOuvrirPalette, 1048, std::nullopt, TCmdOpenPalette::kPleineSiOption);
    EXPECT_EQ(p->size(), p->FullSize());
}

TEST_F(Palettes, PaletteZeroOrWithoutTemplateOpensNothing) {
    const int avant = NombreFenetres();
    Ouvrir(kCmdOuvrirPalette, 0, std::nullopt, TCmdOpenPalette::kPleineTaille);
    EXPECT_EQ(NombreFenetres(), avant);
    // A palette number the program has no template for.
    Ouvrir(kCmdOuvrirPalette, 1099, std::nullopt, TCmdOpenPalette::kPleineTaille);
    EXPECT_EQ(NombreFenetres(), avant);
    EXPECT_NE((*driver)->MessageLine(doc).find("32236"), std::string::npos) << (*driver)->MessageLine(doc);
}

// A double click on a palette's button swaps the palette's size; on the
// tool palette's button it opens the button's palette at full size.
TEST_F(Palettes, DoubleClicksOpenAPaletteOrSwapItsSize) {
    TPictButton* contour = BoutonOutils(1600);
    ASSERT_NE(contour, nullptr);
    EXPECT_EQ(contour->GetPopViewID(), 1048);
    D().DoubleClick(contour, QPoint(5, 5));
    (*driver)->Drain();
    auto* p = dynamic_cast<PalKiV*>(doc->GetPal(1048));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->size(), p->FullSize());
    p->MaxSize();
    auto* bouton = BoutonsDe(p).front();
    D().DoubleClick(bouton, QPoint(5, 5));
    (*driver)->Drain();
    // From its full size to its buttons alone.
    EXPECT_EQ(p->size(), p->MinimalSize());
}

// In the work-plane palette a double click on a button opens the button's
// palette only while the application's 'dbcp' switch is on; otherwise it
// acts as in any palette and swaps the work-plane palette's size.
TEST_F(Palettes, TheWorkPlanePaletteOpensAButtonsPaletteOnlyWithItsSwitch) {
    Ouvrir(kCmdOuvrirPalette, kPal1015, QPoint(300, 200), TCmdOpenPalette::kPleineTaille);
    auto* plan = dynamic_cast<PalKiV*>(doc->GetPal(kPal1015));
    ASSERT_NE(plan, nullptr);
    auto* bouton = new TPictButton(plan->FindSubView(FourCharCode("base")));
    bouton->SetIdentifier(1019);
    bouton->SetPictureRsrcID(1019, false);
    bouton->setGeometry(4, 4, 32, 32);
    bouton->show();
    ASSERT_EQ(bouton->GetPopViewID(), 1019);
    const uint8_t avant = gPref->fSwitches[1];
    gPref->fSwitches[1] = 0;
    D().DoubleClick(bouton, QPoint(5, 5));
    D().Drain();
    EXPECT_EQ(doc->GetPal(1019), nullptr) << "switch off: no palette of the button";
    EXPECT_NE(doc->GetPal(kPal1015), nullptr);
    gPref->fSwitches[1] = 1;
    D().DoubleClick(bouton, QPoint(5, 5));
    D().Drain();
    gPref->fSwitches[1] = avant;
    auto* projection = dynamic_cast<PalKiV*>(doc->GetPal(1019));
    ASSERT_NE(projection, nullptr) << "switch on: the button's palette opens";
    EXPECT_EQ(projection->size(), projection->FullSize());
}

// The layout's tool palette opens its buttons' palettes on a double click
// as the drawing's does: the 2D drawing button, palette 1039.
TEST_F(Palettes, ALayoutsToolPaletteOpensTheButtonsPalette) {
    auto* l = dynamic_cast<TKivDoc*>((*driver)->NewDocument(kCmdNouveauLayout));
    (*driver)->Drain();
    ASSERT_NE(l, nullptr);
    TWindow* outils = l->GetPal(kPalOutilsLayout);
    ASSERT_NE(outils, nullptr);
    TPictButton* dessin = nullptr;
    for (auto* b : BoutonsDe(outils))
        if (b->PictureId() == 2100)
            dessin = b;
    ASSERT_NE(dessin, nullptr);
    EXPECT_EQ(dessin->GetPopViewID(), 1039);
    EXPECT_EQ(l->GetPal(1039), nullptr);
    D().DoubleClick(dessin, QPoint(5, 5));
    (*driver)->Drain();
    auto* p = dynamic_cast<PalKiV*>(l->GetPal(1039));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->size(), p->FullSize());
}

// Released over a ghost's button, the palette button takes that button's
// picture, except for the commands that only open a page or a window.
TEST(BoutonsFantome, OpeningCommandsLeaveThePaletteButtonsPicture) {
    for (int32_t c : {9994, 9995, 9999, 32100, 32150, 32199})
        EXPECT_TRUE(TPictButton::GardeSonImage(c)) << c;
    for (int32_t c : {1600, 1601, 9993, 9998, 32099, 32200, 32236})
        EXPECT_FALSE(TPictButton::GardeSonImage(c)) << c;
}

// The tool palette's buttons open their palettes below it, each off the
// palettes already open; one closed and asked for again comes back where
// the user left it.
TEST_F(Palettes, PalettesOpenedFromTheToolPaletteCoverNoOtherAndComeBackWhereLeft) {
    TWindow* outils = doc->GetPal(kPalOutils);
    ASSERT_NE(outils, nullptr);
    std::vector<TPictButton*> boutons;
    std::vector<int16_t> numeros;
    for (auto* b : BoutonsDe(outils)) {
        const int16_t n = b->GetPopViewID();
        if (n == 0 || std::find(numeros.begin(), numeros.end(), n) != numeros.end())
            continue;
        boutons.push_back(b);
        numeros.push_back(n);
        if (boutons.size() == 3)
            break;
    }
    ASSERT_EQ(boutons.size(), 3U);
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    std::vector<TWindow*> ouvertes;
    for (TPictButton* b : boutons) {
        D().DoubleClick(b, QPoint(5, 5));
        (*driver)->Drain();
        TWindow* p = doc->GetPal(b->GetPopViewID());
        ASSERT_NE(p, nullptr) << b->GetPopViewID();
        EXPECT_TRUE(ecran.contains(p->frameGeometry())) << b->GetPopViewID();
        ouvertes.push_back(p);
    }
    // Each one over none of the others, nor over the tool palette or the
    // coordinates.
    std::vector<TWindow*> toutes = ouvertes;
    toutes.push_back(outils);
    if (TWindow* coord = doc->GetPal(kPalCoordonnees); coord != nullptr && coord->isVisible())
        toutes.push_back(coord);
    for (size_t i = 0; i < toutes.size(); ++i)
        for (size_t j = i + 1; j < toutes.size(); ++j)
            EXPECT_FALSE(toutes[i]->frameGeometry().intersects(toutes[j]->frameGeometry()))
                << toutes[i]->Identifier() << " and " << toutes[j]->Identifier();
    // The first palette, moved by the user to a free corner and closed,
    // opens there again.
    for (size_t i = 1; i < ouvertes.size(); ++i)
        ouvertes[i]->close();
    (*driver)->Drain();
    TWindow* premiere = ouvertes.front();
    const int16_t numero = static_cast<int16_t>(premiere->Identifier());
    const QPoint ailleurs(ecran.right() - premiere->frameGeometry().width() - 5,
                          ecran.bottom() - premiere->frameGeometry().height() - 5);
    premiere->move(ailleurs);
    const QPoint laissee = premiere->frameGeometry().topLeft();
    premiere->close();
    (*driver)->Drain();
    ASSERT_EQ(doc->GetPal(numero), nullptr);
    D().DoubleClick(boutons.front(), QPoint(5, 5));
    (*driver)->Drain();
    TWindow* revenue = doc->GetPal(numero);
    ASSERT_NE(revenue, nullptr);
    EXPECT_EQ(revenue->frameGeometry().topLeft(), laissee);
}

// Dragging the contour button beyond its ghost tears palette 1048 off;
// coming back hides it; releasing over a ghost button runs its command and
// the tool button takes its picture.
TEST_F(Palettes, DraggingAPaletteButtonTearsThePaletteOff) {
    TPictButton* contour = BoutonOutils(1600);
    ASSERT_NE(contour, nullptr);
    const int avant = NombreFenetres();
    InputState::Get().SetButtonDown(true);
    D().Press(contour, QPoint(5, 5));
    D().Move(contour, QPoint(6, 6));
    // Far to the right of the ghost: torn off.
    D().Move(contour, QPoint(600, 300));
    TWindow* arrachee = nullptr;
    for (TWindow* w : doc->Windows())
        if (w->Identifier() == 1048 && w->isVisible() && w->windowFlags().testFlag(Qt::FramelessWindowHint) == false)
            arrachee = w;
    ASSERT_NE(arrachee, nullptr) << "the palette follows the mouse";
    // Back next to the ghost: hidden again.
    D().Move(contour, QPoint(6, 6));
    EXPECT_FALSE(arrachee->isVisible());
    D().Move(contour, QPoint(600, 300));
    InputState::Get().SetButtonDown(false);
    D().Release(contour, QPoint(600, 300));
    (*driver)->Drain();
    auto* p = doc->GetPal(1048);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(NombreFenetres(), avant + 1) << "the ghost is gone";
    EXPECT_EQ(contour->PictureId(), 1600) << "a tear-off runs nothing";
}

// A palette torn off stays above its document's window from the moment it
// shows under the mouse (the window system takes the window it stays above
// when it is first shown), and goes and comes back with the document's
// windows.
TEST_F(Palettes, ATornOffPaletteStaysAboveItsDocumentAndComesBackWithIt) {
    TPictButton* contour = BoutonOutils(1600);
    ASSERT_NE(contour, nullptr);
    TWindow* main = doc->GetKiVWin();
    ASSERT_NE(main, nullptr);
    InputState::Get().SetButtonDown(true);
    D().Press(contour, QPoint(5, 5));
    D().Move(contour, QPoint(6, 6));
    D().Move(contour, QPoint(600, 300));
    TWindow* arrachee = nullptr;
    for (TWindow* w : doc->Windows())
        if (w->Identifier() == 1048 && w->isVisible() && !w->windowFlags().testFlag(Qt::FramelessWindowHint))
            arrachee = w;
    ASSERT_NE(arrachee, nullptr);
    ASSERT_NE(arrachee->windowHandle(), nullptr);
    EXPECT_EQ(arrachee->windowHandle()->transientParent(), main->windowHandle());
    InputState::Get().SetButtonDown(false);
    D().Release(contour, QPoint(600, 300));
    (*driver)->Drain();
    TWindow* p = doc->GetPal(1048);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->isVisible());
    doc->DisactivateFloatWindow();
    EXPECT_FALSE(p->isVisible());
    doc->ActivateFloatWindow(doc->GetKiVWin());
    (*driver)->Drain();
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(doc->GetPal(1048), p);
}

TEST_F(Palettes, ReleasingOverAGhostButtonRunsItAndTheButtonTakesItsPicture) {
    TPictButton* contour = BoutonOutils(1600);
    ASSERT_NE(contour, nullptr);
    const int avant = NombreFenetres();
    InputState::Get().SetButtonDown(true);
    D().Press(contour, QPoint(5, 5));
    D().Move(contour, QPoint(6, 6));
    // The ghost's second button (rectangle, 1601).
    TWindow* fantome = nullptr;
    for (TWindow* w : doc->Windows())
        if (w->Identifier() == 1048 && w->windowFlags().testFlag(Qt::FramelessWindowHint))
            fantome = w;
    ASSERT_NE(fantome, nullptr);
    TPictButton* rectangle = nullptr;
    for (auto* b : BoutonsDe(fantome))
        if (b->PictureId() == 1601)
            rectangle = b;
    ASSERT_NE(rectangle, nullptr);
    const QPoint sur = contour->mapFromGlobal(rectangle->mapToGlobal(QPoint(8, 8)));
    D().Move(contour, sur);
    EXPECT_TRUE(rectangle->IsHilited());
    InputState::Get().SetButtonDown(false);
    D().Release(contour, sur);
    (*driver)->Drain();
    EXPECT_EQ(contour->PictureId(), 1601);
    EXPECT_EQ(doc->ActiveToolCommand(), 1601);
    EXPECT_EQ(NombreFenetres(), avant) << "ghost and hidden palette are gone";
    EXPECT_EQ(doc->GetPal(1048), nullptr);
}

// Released over a ghost button whose command the program cannot run,
// nothing runs and the palette button keeps its picture (and stays
// pressable).
TEST_F(Palettes, ADisabledGhostButtonIsNeverChosen) {
    TPictButton* contour = BoutonOutils(1600);
    ASSERT_NE(contour, nullptr);
    const int32_t outil = doc->ActiveToolCommand();
    InputState::Get().SetButtonDown(true);
    D().Press(contour, QPoint(5, 5));
    D().Move(contour, QPoint(6, 6));
    TWindow* fantome = nullptr;
    for (TWindow* w : doc->Windows())
        if (w->Identifier() == 1048 && w->windowFlags().testFlag(Qt::FramelessWindowHint))
            fantome = w;
    ASSERT_NE(fantome, nullptr);
    TPictButton* rectangle = nullptr;
    for (auto* b : BoutonsDe(fantome))
        if (b->PictureId() == 1601)
            rectangle = b;
    ASSERT_NE(rectangle, nullptr);
    rectangle->setEnabled(false);
    const QPoint sur = contour->mapFromGlobal(rectangle->mapToGlobal(QPoint(8, 8)));
    D().Move(contour, sur);
    EXPECT_FALSE(rectangle->IsHilited());
    InputState::Get().SetButtonDown(false);
    D().Release(contour, sur);
    (*driver)->Drain();
    EXPECT_EQ(contour->PictureId(), 1600);
    EXPECT_TRUE(contour->isEnabled());
    EXPECT_EQ(doc->ActiveToolCommand(), outil);
}

// A command chosen with Control held in a palette closes that palette.
TEST_F(Palettes, ACommandChosenWithControlClosesItsPalette) {
    Ouvrir(kCmdOuvrirPalette, 1048, QPoint(300, 200), TCmdOpenPalette::kPleineTaille);
    TWindow* p = doc->GetPal(1048);
    ASSERT_NE(p, nullptr);
    auto* bouton = BoutonsDe(p).back();
    kiv::qt::Modifiers m;
    m.control = true;
    InputState::Get().SetModifiers(m);
    D().Click(bouton, QPoint(5, 5));
    (*driver)->Drain();
    EXPECT_EQ(doc->GetPal(1048), nullptr);
    EXPECT_EQ(doc->ActiveToolCommand(), 1619) << "the command ran first";
}

// A palette closed by its close box goes with its document's windows: the
// document coming forward again does not bring it back, its command makes it
// again.
TEST_F(Palettes, AClosedPaletteStaysClosedWhenItsDocumentComesForward) {
    TWindow* main = doc->GetKiVWin();
    ASSERT_NE(main, nullptr);
    struct Cas {
        int16_t palette;
        int16_t commande;  // 0: the palette command
    };
    for (const Cas& c : {Cas{kPalOutils, kCmdPaletteOutils}, Cas{kPalCoordonnees, kCmdPaletteCoordonnees},
                         Cas{1048, 0}}) {
        SCOPED_TRACE(c.palette);
        auto ouvrir = [&] {
            if (c.commande != 0)
                doc->DoMenuChoice(c.commande);
            else
                Ouvrir(kCmdOuvrirPalette, c.palette, QPoint(300, 200), TCmdOpenPalette::kPleineTaille);
            (*driver)->Drain();
        };
        ouvrir();
        TWindow* p = doc->GetPal(c.palette);
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->isVisible());
        const int avant = NombreFenetres();
        p->close();
        (*driver)->Drain();
        EXPECT_EQ(doc->GetPal(c.palette), nullptr);
        EXPECT_EQ(NombreFenetres(), avant - 1);
        doc->DisactivateFloatWindow();
        doc->ActivateFloatWindow(main);
        EXPECT_EQ(doc->GetPal(c.palette), nullptr) << "not back with its document";
        ouvrir();
        p = doc->GetPal(c.palette);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->isVisible());
        EXPECT_EQ(NombreFenetres(), avant);
    }
    // A palette hidden with its document comes back with it.
    TWindow* outils = doc->GetPal(kPalOutils);
    doc->DisactivateFloatWindow();
    EXPECT_FALSE(outils->isVisible());
    doc->ActivateFloatWindow(main);
    EXPECT_TRUE(outils->isVisible());
}

// Opening, swapping and closing palettes change nothing of the document.
TEST_F(Palettes, PalettesLeaveTheDocumentAndItsUndoAlone) {
    BaseDD* base = doc->GetBase();
    const bool modifie = base->IsModified();
    const bool defaisable = UndoBDD::IsUndoable(*base);
    Ouvrir(kCmdOuvrirPalette, 1048, QPoint(300, 200), TCmdOpenPalette::kPleineTaille);
    Ouvrir(kCmdTaillePalette, 1048, std::nullopt, TCmdOpenPalette::kPermuter);
    doc->GetPal(1048)->close();
    (*driver)->Drain();
    EXPECT_EQ(base->IsModified(), modifie);
    EXPECT_EQ(UndoBDD::IsUndoable(*base), defaisable);
    EXPECT_FALSE(doc->IsChanged());
}

// The palettes open when the preferences were saved open again, at their
// places and sizes, when 'palo' is set.
TEST_F(Palettes, RememberedPalettesOpenAgainAtTheirPlaceAndSize) {
    Ouvrir(kCmdOuvrirPalette, 1048, QPoint(320, 210), TCmdOpenPalette::kPetiteTaille);
    ASSERT_NE(doc->GetPal(1048), nullptr);
    doc->SetPalPrefsKiv();
    const WindowParam& wp = *doc->GetPreferences()->fWindowParam;
    int i = 0;
    while (gPalID[i] != 1048)
        ++i;
    EXPECT_EQ(wp.fPalettes[i].left, 320);
    gPref->fSwitches9[3] = 1;
    ASSERT_EQ(doc->SaveDocumentPrefs(), 0);
    auto* autre = New();
    gPref->fSwitches9[3] = 0;
    ASSERT_NE(autre, nullptr);
    auto* p = dynamic_cast<PalKiV*>(autre->GetPal(1048));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->geometry().topLeft(), QPoint(320, 210));
}

// The full size with 'pafo' set starts the first field.
TEST_F(Palettes, TheFullSizeStartsTheFirstFieldWhenThePreferenceAsks) {
    auto w = Mixte();
    auto* p = dynamic_cast<PalKiV*>(w.get());
    p->IPalKiV(true);
    gPref->fSwitches[0] = 1;
    p->show();
    p->MaxSize();
    EXPECT_TRUE(w->FindSubView(FourCharCode("long"))->IsTarget());
    gPref->fSwitches[0] = 0;
}

// A click on the drawing where a palette lies over it never reaches the
// tool, not even at the point the cross showed last.
TEST_F(Palettes, AClickUnderAPaletteNeverReachesTheTool) {
    ASSERT_EQ(doc->DoMenuChoice(1200), TKivDoc::kFait);
    D().Drain();
    TKiVView* vue = Vue(doc);
    ASSERT_NE(vue, nullptr);
    const std::string attente = D().MessageLine(doc);
    D().Move(vue, QPoint(200, 150), {}, false);
    const QPoint sous = vue->mapToGlobal(QPoint(300, 200));
    Ouvrir(kCmdOuvrirPalette, 1048, sous - QPoint(20, 10), TCmdOpenPalette::kPleineTaille);
    ASSERT_FALSE(vue->PointUtilisable(QPoint(300, 200)));
    for (bool tenu : {false, true}) {
        InputState::Get().SetButtonDown(tenu);
        D().Click(vue, QPoint(300, 200));
        InputState::Get().SetButtonDown(false);
        D().Drain();
        EXPECT_EQ(D().MessageLine(doc), attente) << (tenu ? "held" : "quick click");
    }
    // Beside the palette the click is the tool's.
    D().Click(vue, QPoint(100, 100));
    D().Drain();
    EXPECT_NE(D().MessageLine(doc), attente);
}

// Option pressed shows the alternates of the document's buttons, Control
// those of the small icons; letting go brings the normal ones back, though
// the window system reports a key's release with the key still held.
TEST_F(Palettes, ModifierKeysSwitchTheButtonsAndIconsOfTheDocument) {
    TKiVView* vue = Vue(doc);
    auto* pipette = dynamic_cast<TPictButton*>(doc->GetKiVWin()->FindSubView(FourCharCode("PIPE")));
    auto* icone = dynamic_cast<BSmallIcon*>(doc->GetKiVWin()->FindSubView(FourCharCode("SIC1")));
    ASSERT_NE(pipette, nullptr);
    ASSERT_NE(icone, nullptr);
    struct Cas {
        int touche;
        Qt::KeyboardModifier modificateur;
    };
    for (const Cas& c : {Cas{Qt::Key_Alt, Qt::AltModifier}, Cas{Qt::Key_Meta, Qt::MetaModifier}}) {
        QKeyEvent presse(QEvent::KeyPress, c.touche, Qt::NoModifier);
        QCoreApplication::sendEvent(vue, &presse);
        const bool option = c.touche == Qt::Key_Alt;
        EXPECT_EQ(pipette->PictureId(), option ? 31055 : 31054);
        EXPECT_EQ(icone->PictureId(), option ? 2001 : 2007);
        QKeyEvent lache(QEvent::KeyRelease, c.touche, c.modificateur);
        QCoreApplication::sendEvent(vue, &lache);
        EXPECT_EQ(pipette->PictureId(), 31054);
        EXPECT_EQ(icone->PictureId(), 2001);
    }
}

// The eyedropper on a wall while the block palette is closed: the wall's
// settings become the next block's and the palette opens right of the tool
// palette, off the window's menus, showing them; on the next pick the open
// palette is refilled in place.
TEST_F(Palettes, TheEyedropperOpensTheBlockPaletteBesideTheToolsThenRefillsItInPlace) {
    BaseDD* base = doc->GetBase();
    maison::MurFenetre(*base, XPoint3(0, 0, 0), XVecteur3(1, 0, 0), XVecteur3(0, 1, 0));
    uint32_t mur = 0;
    for (uint32_t id = 1; id <= base->GetNbElem() && mur == 0; ++id) {
        ElemBase* e = base->GetElem(id);
        if (e != nullptr && e->GetType() == ElemType::kBloc) mur = id;
        base->Unlock();
    }
    ASSERT_NE(mur, 0u);
    BlocParam& bloc = *doc->GetPreferences()->fBlocParam;
    bloc.fHauteur.Set(1000.0);
    ASSERT_FALSE(doc->PaletteOuverte(1003));
    ASSERT_EQ(doc->DoMenuChoice(31054), TKivDoc::kFait);
    D().Drain();
    auto* pipette = dynamic_cast<FoncPipette*>(doc->FonctionActive());
    ASSERT_NE(pipette, nullptr);
    const auto prendre = [&] {
        pipette->fPickID = mur;
        pipette->fPointCourant = XPoint3(maison::kPiece / 2, 0, 0);
        pipette->DoMouseDown();
        D().Drain();
    };
    const auto hauteurMontree = [&] {
        auto* champ = dynamic_cast<BEditVal*>(doc->GetPal(1003)->FindSubView(FourCharCode("haut")));
        return champ != nullptr ? champ->Edit()->text().toStdString() : std::string("(no field)");
    };
    const auto hauteurAttendue = [&] {
        char texte[64];
        bloc.fHauteur.Get(texte, sizeof texte);
        return std::string(texte);
    };

    prendre();
    EXPECT_DOUBLE_EQ(bloc.fHauteur.Get(), maison::kHauteur);
    TWindow* palette = doc->GetPal(1003);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(hauteurMontree(), hauteurAttendue());
    TWindow* outils = doc->GetPal(kPalOutils);
    ASSERT_NE(outils, nullptr);
    EXPECT_GE(palette->frameGeometry().left(), outils->mapToGlobal(QPoint(outils->width(), 0)).x());
    // Nor does it cover the menus of the document's window.
    auto* menus = doc->GetKiVWin()->findChild<QMenuBar*>();
    ASSERT_NE(menus, nullptr);
    EXPECT_FALSE(palette->frameGeometry().intersects(QRect(menus->mapToGlobal(QPoint(0, 0)), menus->size())));
    EXPECT_EQ(doc->ActiveToolCommand(), 31054);

    // Changed behind the open palette, then picked again: the same palette
    // shows the wall's height once more.
    const int fenetres = NombreFenetres();
    const std::string montree = hauteurMontree();
    bloc.fHauteur.Set(1000.0);
    UpdateValue(palette, 0);
    ASSERT_NE(hauteurMontree(), montree);
    prendre();
    EXPECT_DOUBLE_EQ(bloc.fHauteur.Get(), maison::kHauteur);
    EXPECT_EQ(doc->GetPal(1003), palette);
    EXPECT_EQ(NombreFenetres(), fenetres);
    EXPECT_EQ(hauteurMontree(), hauteurAttendue());
}

}  // namespace

// The work-plane palette, which opens with every drawing, covers neither the
// menus of the document's window nor the tool and coordinate palettes.
TEST_F(Palettes, TheWorkPlanePaletteOfANewDrawingLeavesTheMenusAndPalettesFree) {
    TWindow* plan = doc->GetPal(kPal1015);
    ASSERT_NE(plan, nullptr);
    ASSERT_TRUE(plan->isVisible());
    TWindow* main = doc->GetKiVWin();
    ASSERT_NE(main, nullptr);
    auto* barre = main->findChild<QMenuBar*>();
    ASSERT_NE(barre, nullptr);
    const QRect menus(barre->mapToGlobal(QPoint(0, 0)), barre->size());
    EXPECT_FALSE(plan->frameGeometry().intersects(menus));
    for (int16_t autre : {kPalOutils, kPalCoordonnees}) {
        if (TWindow* w = doc->GetPal(autre); w != nullptr && w->isVisible()) {
            EXPECT_FALSE(plan->frameGeometry().intersects(w->frameGeometry())) << autre;
        }
    }
}
