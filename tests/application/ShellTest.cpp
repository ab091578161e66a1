// The program's shell, driven headless: the launch's journal and key table, a
// launch that cannot find its messages, documents made by command and by
// file, their windows, menus, palettes and picture buttons, messages and
// posted commands, and quitting.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "application/AtLaunch.h"
#include "application/KivKey.h"
#include "application/MenusKiV.h"
#include "application/TKiVView.h"
#include "application/TApplicationKiV.h"
#include "application/TCommandKiV.h"
#include "application/TKivDoc.h"
#include "application/TPictButton.h"
#include "database/BaseDD.h"
#include "database/DocumentBDD.h"
#include "fakes/DrivenTest.h"
#include "foundation/Alerte.h"
#include "fakes/FichierOctets.h"
#include "fakes/ScratchFile.h"
#include "platform/Folders.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TWindow.h"
#include "platform/qt/WindowIds.h"
#include "values/PreferenceApp.h"
#include "values/PreferenceDoc.h"
#include "values/Trame.h"

using kiv::platform::FourCharCode;
using kiv::qt::TWindow;

namespace {

std::string Journal() {
    const auto bytes = LireOctets(kiv::platform::DiagnosticFile("Journal.txt"));
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> Lignes(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start + 1));
    return out;
}

// The application, recording every command that reaches it.
class Application : public TApplicationKiV {
public:
    bool DoMenuCommand(int32_t command) override {
        received.push_back(command);
        return TApplicationKiV::DoMenuCommand(command);
    }
    std::vector<int32_t> received;
};

class Shell : public testing::Test, public ScratchFile {
protected:
    Shell() : ScratchFile("kiv-shell", "doc.kiv") {}
    void SetUp() override {
        TestQApplication();
        InitUClassesKiV();
        ASSERT_EQ(TKivDoc_AtLaunch(), 0) << TKivDoc_LaunchFailure();
        app = std::make_unique<Application>();
        driver = std::make_unique<DrivenTest>();
    }
    void TearDown() override {
        driver.reset();
        app.reset();
        kiv::qt::CommandQueue::Get().Clear();
        EXPECT_EQ(TKivDoc_AtExit(), 0);
    }
    TKivDoc* New(int32_t command = kCmdNouveau) {
        auto* doc = dynamic_cast<TKivDoc*>((*driver)->NewDocument(command));
        (*driver)->Drain();
        return doc;
    }
    void Ecrire(const std::vector<unsigned char>& bytes) { EcrireOctets(path, bytes); }

    std::unique_ptr<Application> app;
    std::unique_ptr<DrivenTest> driver;
};

// Launch, a read and exit each leave one line: the date and time, a tab,
// the message and a space, then the quoted name and a tab when there is one.
TEST_F(Shell, TheJournalHasALineForTheLaunchEachReadAndTheExit) {
    Ecrire({'K', 'F', '0', '1'});
    (*driver)->User().ScriptQuestion(kiv::platform::kCommandOK);  // "cannot be read"
    (*driver)->OpenDocument(path);  // a broken file: read, not kept
    EXPECT_EQ(TKivDoc_AtExit(), 0);
    auto lignes = Lignes(Journal());
    ASSERT_GE(lignes.size(), 3u) << Journal();
    lignes.erase(lignes.begin(), lignes.end() - 3);  // earlier tests of the process
    const std::string date = R"(\d\d/\d\d/\d{4}-\d\d:\d\d:\d\d\t)";
    EXPECT_TRUE(std::regex_match(lignes[0], std::regex(date + "Launch KIV \"/.+\"\t\n"))) << lignes[0];
    EXPECT_EQ(lignes[1].substr(20), "Read \"" + path.string() + "\"\t\n");
    EXPECT_TRUE(std::regex_match(lignes[2], std::regex(date + "Quit KIV \n"))) << lignes[2];
    // Nothing beside the program.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "Journal.txt"));
    ASSERT_EQ(TKivDoc_AtLaunch(), 0);
}

// The key table is empty until the launch and again after the exit.
TEST_F(Shell, TheLaunchFillsTheKeyTable) {
    struct Cas {
        const KivKey& key;
        uint8_t code;
    };
    const Cas cas[] = {{gKey_Del, 8},        {gKey_Sup, 127},           {gKey_Esc, 27},   {gKey_FB, 31},
                       {gKey_Supe, '>'},     {gKey_Hist1, 'D'},         {gKey_Pers2, 'h'}, {gKey_SnapGreen21, 'y'},
                       {gKey_T, 'T'},        {gKey_RestoreContexte1, 196}, {gKey_RestoreContexte2, 225},
                       {gKey_SaveContexte1, 'f'}, {gKey_SaveContexte2, 'F'}, {gKey_0, '0'}, {gKey_9, '9'},
                       {gKey_Espace, ' '},   {gKey_Plus, '+'}};
    for (const Cas& c : cas) {
        EXPECT_EQ(c.key.defini, 1) << int(c.code);
        EXPECT_EQ(c.key.code, c.code);
        EXPECT_EQ(c.key.reserve, 0);
    }
    EXPECT_EQ(gKey_SnapGreen22.defini, 0);
    EXPECT_FALSE(gKey_SnapGreen22.Est(0));
    EXPECT_TRUE(gKey_Snapx.Est('x'));
    EXPECT_FALSE(gKey_Snapx.Est('X'));
    EXPECT_STREQ(gNewAsFirtsItem, GetKivMessage(403));
    EXPECT_STREQ(gCurrentAsFirtsItem, GetKivMessage(422));

    EXPECT_EQ(TKivDoc_AtExit(), 0);
    EXPECT_EQ(gKey_Sup.defini, 0);
    EXPECT_EQ(gKey_Plus.code, 0);
    ASSERT_EQ(TKivDoc_AtLaunch(), 0);
}

// Without its message list the launch stops with a reason that names what is
// missing; the exit after it is safe, and a later launch with the
// resources works.
TEST_F(Shell, ALaunchWithoutItsMessagesStopsWithAClearReason) {
    EXPECT_EQ(TKivDoc_AtExit(), 0);
    class Vide : public kiv::platform::XdgFolders {
    public:
        explicit Vide(std::filesystem::path d) : fDir(std::move(d)) {}
        std::filesystem::path ResourceFolder() override { return fDir; }
        std::filesystem::path fDir;
    } vide(dir);
    kiv::platform::SetFolders(&vide);
    EXPECT_EQ(TKivDoc_AtLaunch(), -1);
    EXPECT_NE(std::string(TKivDoc_LaunchFailure()).find("strings/1999.txt"), std::string::npos)
        << TKivDoc_LaunchFailure();
    EXPECT_EQ(gPref, nullptr);  // stopped before the preferences
    EXPECT_EQ(TKivDoc_AtExit(), 0);
    kiv::platform::SetFolders(nullptr);
    ASSERT_EQ(TKivDoc_AtLaunch(), 0);
    EXPECT_STREQ(TKivDoc_LaunchFailure(), "");
}

// Command 11 always makes a page layout; a file makes one when its first word
// read as a native tag is 'KFLY' (the bytes "YLFK" on disk). Everything else,
// unreadable files included, makes a drawing.
TEST_F(Shell, TheDocumentKindFollowsTheCommandAndTheFirstNativeWord) {
    const std::vector<unsigned char> layout = {'Y', 'L', 'F', 'K', 0, 0, 0, 0};
    struct Cas {
        const char* name;
        int32_t command;
        std::optional<std::vector<unsigned char>> file;
        bool isLayout;
    };
    const Cas cas[] = {
        {"new drawing", kCmdNouveau, std::nullopt, false},
        {"new layout", kCmdNouveauLayout, std::nullopt, true},
        {"layout file", 20, layout, true},
        {"big-endian tag is not native", 20, std::vector<unsigned char>{'K', 'F', 'L', 'Y'}, false},
        {"drawing file", 20, std::vector<unsigned char>{'1', '0', 'F', 'K'}, false},
        {"file too short", 20, std::vector<unsigned char>{'Y', 'L', 'F'}, false},
        {"layout command on a drawing file", kCmdNouveauLayout, std::vector<unsigned char>{'1', '0', 'F', 'K'}, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.name);
        if (c.file)
            Ecrire(*c.file);
        auto doc = app->DoMakeDocument(c.command, c.file ? &path : nullptr);
        auto* kiv = dynamic_cast<TKivDoc*>(doc.get());
        ASSERT_NE(kiv, nullptr);
        EXPECT_EQ(kiv->IsLayout(), c.isLayout);
        EXPECT_NE(kiv->GetBase(), nullptr);
        EXPECT_NE(kiv->GetPreferences(), nullptr);
    }
    const std::filesystem::path missing = dir / "missing";
    auto doc = app->DoMakeDocument(20, &missing);
    EXPECT_FALSE(dynamic_cast<TKivDoc*>(doc.get())->IsLayout());
}

// Documents the program saved open again as their own kind, named after
// their file; the layout's header is recognised by its native first word.
TEST_F(Shell, SavedDocumentsOpenAsTheirKind) {
    for (const bool layout : {false, true}) {
        SCOPED_TRACE(layout);
        BaseDD base;
        ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
        ASSERT_EQ(DocumentBDD::SaveDocument(base, path, layout), 0);
        auto* doc = dynamic_cast<TKivDoc*>((*driver)->OpenDocument(path));
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->IsLayout(), layout);
        EXPECT_EQ(doc->Title(), "doc.kiv");
        (*driver)->Drain();
        EXPECT_EQ(doc->GetKiVWin()->windowTitle().toStdString(), "doc.kiv");
        app->CloseDocument(doc);
    }
}

// Documents named by a path relative to the folder KiV was started in stay
// bound to that file when the current folder changes later, and the journal
// names the whole path.
TEST_F(Shell, DocumentsNamedByARelativePathKeepTheirWholePath) {
    BaseDD base;
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
    ASSERT_EQ(DocumentBDD::SaveDocument(base, path, false), 0);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const int opened = app->OuvrirDocuments({path.filename()});
    std::filesystem::current_path(before);
    ASSERT_EQ(opened, 1);
    ASSERT_EQ(app->Documents().size(), 1u);
    EXPECT_EQ(app->Documents()[0]->File(), path);
    const auto lignes = Lignes(Journal());
    ASSERT_FALSE(lignes.empty());
    EXPECT_EQ(lignes.back().substr(20), "Read \"" + path.string() + "\"\t\n");
}

// A page layout has its own tool palette, no palette 1015 and the print
// scale 1.
TEST_F(Shell, APageLayoutOpensWithItsOwnToolPalette) {
    TKivDoc* doc = New(kCmdNouveauLayout);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->IsLayout());
    EXPECT_NE(doc->GetPal(kPalOutilsLayout), nullptr);
    EXPECT_EQ(doc->GetPal(kPalOutils), nullptr);
    EXPECT_EQ(doc->GetBase()->echelleImpression.Get(), 1.0);
    EXPECT_EQ(std::count(app->received.begin(), app->received.end(), kCmdPalette1015), 0);
}

// After its views are made a document shows its main window with the
// drawing view and menus, opens its tool palette, shows message 408 and
// gives the drawing view the focus; its state buttons show its switches.
TEST_F(Shell, ANewDocumentShowsItsWindowPaletteAndWelcome) {
    TKivDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    TWindow* main = doc->GetKiVWin();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(doc->GetNbKiVWin(), 1);
    ASSERT_NE(doc->GetKiVView(), nullptr);
    EXPECT_TRUE(doc->GetKiVView()->IsTarget());
    EXPECT_NE(dynamic_cast<TKiVView*>(doc->GetKiVView()), nullptr);
    EXPECT_NE(main->findChild<QMenuBar*>(), nullptr);
    TWindow* palette = doc->GetPal(kPalOutils);
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->isVisible());
    EXPECT_EQ((*driver)->MessageLine(doc), GetKivMessage(408));

    auto* snap = dynamic_cast<TPictButton*>(main->FindSubView(FourCharCode("SNAP")));
    ASSERT_NE(snap, nullptr);
    EXPECT_TRUE(snap->HasPicture());
    EXPECT_EQ(snap->IsEnfonce(), doc->GetPreferences()->fPrefSnap->fSwitch[PrefSnap::kSnap] != 0);
    doc->GetPreferences()->fPrefSnap->SwapSnap();
    doc->ActivateFloatWindow(main);
    EXPECT_EQ(snap->IsEnfonce(), doc->GetPreferences()->fPrefSnap->fSwitch[PrefSnap::kSnap] != 0);

    // Palettes hide with their document and come back with it.
    doc->DisactivateFloatWindow();
    EXPECT_FALSE(palette->isVisible());
    doc->ActivateFloatWindow(main);
    EXPECT_TRUE(palette->isVisible());
}

// Picture buttons post their command numbers along the target chain: from
// the tool palette and from the window's bottom bar.
TEST_F(Shell, PictureButtonsPostTheirCommandNumbers) {
    TKivDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    TWindow* palette = doc->GetPal(kPalOutils);
    ASSERT_NE(palette, nullptr);
    std::set<int32_t> expected;
    for (QWidget* w : palette->findChildren<QWidget*>())
        if (auto* b = dynamic_cast<TPictButton*>(w)) {
            EXPECT_TRUE(b->HasPicture()) << b->PictureId();
            expected.insert(static_cast<int32_t>(b->CommandNumber()));
            // Without the tools' library no tool is there to take them: the
            // buttons are disabled, and answer once enabled.
            EXPECT_FALSE(b->isEnabled()) << b->CommandNumber();
            app->received.clear();
            (*driver)->Click(b, QPoint(5, 5));
            (*driver)->Drain();
            EXPECT_TRUE(app->received.empty());
            b->setEnabled(true);
            (*driver)->Click(b, QPoint(5, 5));
            (*driver)->Drain();
            // The text tool's command is the document's own: it looks at
            // the text to place before any tool is made.
            if (b->CommandNumber() == 1400)
                continue;
            EXPECT_EQ(app->received, std::vector<int32_t>{static_cast<int32_t>(b->CommandNumber())});
        }
    EXPECT_EQ(expected.size(), 20u);  // with the palettes of the drafting, building and library tools and the perspective tool
    // Each button of the bottom bar posts its own switch, which the document
    // carries out.
    const struct {
        uint32_t bouton;
        std::function<bool()> etat;
    } bas[] = {
        {FourCharCode("HIST"), [&] { return doc->GetPreferences()->fPrefSnap->fSwitch[PrefSnap::kHist] != 0; }},
        {FourCharCode("SNAP"), [&] { return doc->GetPreferences()->fPrefSnap->fSwitch[PrefSnap::kSnap] != 0; }},
        {FourCharCode("GRID"), [&] { return doc->GetPreferences()->fTrame->fCalage != 0; }},
    };
    for (const auto& b : bas) {
        SCOPED_TRACE(b.bouton);
        auto* bouton = dynamic_cast<TPictButton*>(doc->GetKiVWin()->FindSubView(b.bouton));
        ASSERT_NE(bouton, nullptr);
        EXPECT_TRUE(bouton->isEnabled());
        EXPECT_EQ(bouton->IsEnfonce(), b.etat());
        const bool avant = b.etat();
        app->received.clear();
        (*driver)->Click(bouton, QPoint(3, 3));
        (*driver)->Drain();
        EXPECT_TRUE(app->received.empty());
        EXPECT_NE(b.etat(), avant);
        EXPECT_EQ(bouton->IsEnfonce(), b.etat());
    }
    EXPECT_EQ(doc->GetKiVWin()->FindSubView(FourCharCode("DRWG"))->CommandNumber(), 31039u);
}

// The window list names each main window after its document, numbered when
// the document has several.
TEST_F(Shell, TheWindowListNumbersTheMainWindowsOfADocument) {
    TKivDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    doc->SetTitle("Plan");
    app->ConstruireListeFenetres();
    ASSERT_EQ(app->ListeFenetres().size(), 1u);
    EXPECT_EQ(app->ListeFenetres()[0].titre, "Plan");
    EXPECT_EQ(app->ListeFenetres()[0].commande, kCmdPremiereFenetre);

    TWindow* second = doc->MakeWindow(kiv::qt::kDocumentWindowTemplate);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(doc->GetNbKiVWin(), 2);
    doc->DoPostMakeViews(false);
    EXPECT_EQ(doc->GetKiVWin(), second);  // the last one
    kiv::qt::CommandEnabler enabler;
    app->DoSetupMenus(enabler);
    ASSERT_EQ(app->ListeFenetres().size(), 2u);
    EXPECT_EQ(app->ListeFenetres()[0].titre, "Plan:1");
    EXPECT_EQ(app->ListeFenetres()[1].titre, "Plan:2");
    EXPECT_EQ(second->windowTitle().toStdString(), "Plan:2");
    EXPECT_TRUE(enabler.IsEnabled(kCmdPremiereFenetre + 1));
    EXPECT_FALSE(enabler.IsEnabled(kCmdPremiereFenetre + 2));
    EXPECT_TRUE(app->DoMenuCommand(kCmdPremiereFenetre + 1));
    EXPECT_EQ(app->FrontWindow(), second);
}

// Command 32198 opens the last application page, the colours and general
// page before any other was asked for.
TEST_F(Shell, TheLastPreferencePageIsRemembered) {
    EXPECT_EQ(app->DernierePagePreferences(), 32119);
    EXPECT_TRUE(app->DoMenuCommand(kCmdDernierePagePref));
    EXPECT_EQ(app->DernierePagePreferences(), 32119);
    EXPECT_TRUE(app->DoMenuCommand(32115));
    EXPECT_TRUE(app->DoMenuCommand(kCmdDernierePagePref));
    EXPECT_EQ(app->DernierePagePreferences(), 32115);
}

// Posted work: a command without a document reaches the application; an
// alert text is cut at 514 characters; a message for a document without a
// main window is formatted but shown nowhere; a message for a document
// closed before it ran is dropped.
TEST_F(Shell, PostedCommandsAlertsAndMessages) {
    kiv::qt::CommandQueue& queue = kiv::qt::CommandQueue::Get();
    queue.Post(std::make_unique<TCommandKiV>(kCmdFermerDemarrage, nullptr));
    (*driver)->Drain();
    EXPECT_EQ(app->received, std::vector<int32_t>{kCmdFermerDemarrage});

    const std::string longText(600, 'a');
    TCommandAlerteStrKiV alerte(kCmdAlerte, (std::string(514, 'b') + "c").c_str());
    EXPECT_EQ(std::string(alerte.Texte()), std::string(514, 'b'));
    TKivDoc doc;
    (*driver)->User().ScriptQuestion(kiv::platform::kCommandOK);
    doc.PostAlerteStrCommand(longText.c_str());
    (*driver)->Drain();
    ASSERT_EQ((*driver)->User().questions.size(), 1u);
    EXPECT_EQ((*driver)->User().questions[0].text, std::string(514, 'a'));
    EXPECT_EQ((*driver)->User().questions[0].templateId, 1056);

    (*driver)->User().ScriptQuestion(kiv::platform::kCommandOK);
    doc.PostAlerteCommand(408);
    (*driver)->Drain();
    ASSERT_EQ((*driver)->User().questions.size(), 2u);
    EXPECT_EQ((*driver)->User().questions[1].text, GetKivMessage(408));

    doc.AfficheMessage("Layer %d", 7);
    EXPECT_STREQ(gAfficheMessageBuffer, "Layer 7");
    EXPECT_EQ(doc.GetKiVWin(), nullptr);

    auto gone = std::make_unique<TKivDoc>();
    queue.Post(std::make_unique<TCommandMessageKiV>(gone.get(), 408));
    gone.reset();
    EXPECT_EQ(queue.Pending(), 0u);
}

// A message with a sound plays it unless the application preferences say
// no sound with messages ('nobp'); the text shows either way.
TEST_F(Shell, MessagesWithASoundKeepQuietWhenAsked) {
    TKivDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    auto& user = (*driver)->User();
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet);
        gPref->fSwitches9[kSwitchNoBeep] = quiet ? 1 : 0;
        user.sounds.clear();
        doc->AfficheMessageSon(0x10000, "History %s", quiet ? "off" : "on");
        EXPECT_EQ(user.sounds.size(), quiet ? 0u : 1u);
        EXPECT_EQ((*driver)->MessageLine(doc), quiet ? "History off" : "History on");
    }
}

// The command-key table: Shift is looked at before Option, Option before
// Control; the menu bar gives the items their keys.
TEST_F(Shell, CommandKeysStandForMenuItems) {
    struct Cas {
        bool shift, option, control;
        char key;
        int16_t menu, item;
    };
    const Cas cas[] = {
        {true, false, false, 'n', 66, 2}, {true, true, false, 'a', 3, 10}, {false, true, false, 'a', 3, 11},
        {false, true, true, 'd', 6, 1},   {false, false, true, 'e', 3, 24}, {true, true, false, 'm', 5, 3},
        {false, false, false, 'a', 0, 0}, {false, true, false, 'x', 0, 0},
    };
    for (const Cas& c : cas) {
        int16_t menu = 0, item = 0;
        EXPECT_EQ(CommandKeyMenuItem(c.shift, c.option, c.control, c.key, menu, item), c.menu != 0) << c.key;
        EXPECT_EQ(menu, c.menu) << c.key;
        EXPECT_EQ(item, c.item) << c.key;
    }
    EXPECT_EQ(app->MenuEvent(5, 1), kCmdPaletteOutils);
    EXPECT_EQ(app->MenuEvent(1001, 1), 0);  // palettes' menus

    TKivDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    QAction* outils = nullptr;
    for (QAction* a : doc->GetKiVWin()->findChildren<QAction*>())
        if (a->data().toInt() == kCmdPaletteOutils)
            outils = a;
    ASSERT_NE(outils, nullptr);
    EXPECT_EQ(outils->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N));
}

// The menus offer only what the document or the application carries out:
// a front document enables its palettes and closing, not the preference
// pages that nothing shows yet.
TEST_F(Shell, TheMenusOfferOnlyCommandsThatAreCarriedOut) {
    TKivDoc::RAZDernieresPages();
    TKivDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    kiv::qt::CommandEnabler enabler;
    app->SetupMenus(enabler);
    for (const int32_t c : {kCmdPaletteOutils, kCmdPaletteCoordonnees, kCmdFermer, kCmdQuitter, kCmdNouveauLayout,
                            kCmdAfficherPalettes, kCmdFermerPalettes})
        EXPECT_TRUE(enabler.IsEnabled(c)) << c;
    for (const int32_t c : {kCmdAfficherPalettes, kCmdFermerPalettes})
        EXPECT_TRUE(doc->DoMenuCommand(c)) << c;
    for (const int32_t c : {32100, 32101, 32114, 32189}) {
        EXPECT_FALSE(enabler.IsEnabled(c)) << c;
        EXPECT_TRUE(doc->DoMenuCommand(c)) << c;
        // 32189 stands for the last drawing page asked for.
        EXPECT_EQ((*driver)->MessageLine(doc), "Command " + std::to_string(c == 32189 ? 32101 : c) +
                                                   " is not available yet.");
    }
}

// The menu resource: each malformed line refuses the file with its number.
TEST_F(Shell, TheMenuResourceRefusesMalformedLines) {
    std::vector<MenuKiV> menus;
    ASSERT_TRUE(LireMenusKiV("# c\nmenu 2 \"File\"\r\nitem 1 10 \"New\" key \"Ctrl+N\"\n\nseparator\n"
                             "item 3 20 \"Say \\\"hi\\\"\"\n",
                             menus));
    ASSERT_EQ(menus.size(), 1u);
    ASSERT_EQ(menus[0].items.size(), 3u);
    EXPECT_EQ(menus[0].items[0].touches, "Ctrl+N");
    EXPECT_EQ(menus[0].items[1].commande, 0);
    EXPECT_EQ(menus[0].items[2].texte, "Say \"hi\"");
    struct Cas {
        const char* text;
        int line;
    };
    const Cas cas[] = {
        {"item 1 10 \"New\"\n", 1},                    // before any menu
        {"menu 2 \"File\"\nitem 1 10 New\n", 2},        // unquoted text
        {"menu 2 \"File\"\nitem 1 10 \"New\n", 2},      // unterminated
        {"menu 2 \"File\"\nitem 0 10 \"New\"\n", 2},    // position 0
        {"menu 2 \"File\"\nitem 1 x \"New\"\n", 2},     // not a number
        {"menu 99999 \"File\"\n", 1},                  // out of range
        {"menu 2 \"File\" extra\n", 1},
        {"menu 2 \"File\"\nitem 1 10 \"New\" key\n", 2},
        {"menu 2 \"File\"\nbogus\n", 2},
        {"menu 2 \"F\\x\"\n", 1},                      // unknown escape
    };
    for (const Cas& c : cas) {
        int line = -1;
        EXPECT_FALSE(LireMenusKiV(c.text, menus, &line)) << c.text;
        EXPECT_EQ(line, c.line) << c.text;
        EXPECT_TRUE(menus.empty());
    }
    EXPECT_FALSE(ChargerMenusKiV().empty());  // the shipped resource reads
}

// The palettes' frames go into the default preference file; a new document
// opens its tool palette where the last one was left, and a stored frame with
// a zero value is ignored.
TEST_F(Shell, ThePaletteFramesAreKeptInTheDefaultPreferences) {
    TKivDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    TWindow* palette = doc->GetPal(kPalOutils);
    ASSERT_NE(palette, nullptr);
    palette->setGeometry(300, 200, palette->width(), palette->height());
    const QRect placed = palette->geometry();
    ASSERT_EQ(doc->SaveGlobalsPrefsKiv(), 0);
    const CLongRect_AC stored = doc->GetPreferences()->fWindowParam->fCadres[0];
    EXPECT_EQ(stored.left, placed.left());
    EXPECT_EQ(stored.top, placed.top());

    // Restored over a palette that moved since.
    palette->move(400, 400);
    doc->RestoreGlobalsPrefsKiv();
    EXPECT_EQ(palette->geometry(), placed);

    TKivDoc* second = New();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetPal(kPalOutils)->geometry(), placed);

    // A zero value: the template's place.
    second->GetPreferences()->fWindowParam->fCadres[0].left = 0;
    ASSERT_EQ(second->SaveDocumentPrefs(), 0);
    TKivDoc* third = New();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetPal(kPalOutils)->pos(), QPoint(0, 60));
}

// Quitting closes the documents and leaves the event loop; the exit then
// writes the application preferences and the journal.
TEST_F(Shell, QuittingClosesTheDocumentsSavesThePreferencesAndWritesTheJournal) {
    ASSERT_NE(New(), nullptr);
    ASSERT_NE(New(), nullptr);
    std::filesystem::remove(PreferenceApp::CheminFichier());
    EXPECT_TRUE(app->DoMenuCommand(kCmdQuitter));
    EXPECT_TRUE(app->Documents().empty());
    EXPECT_EQ(TKivDoc_AtExit(), 0);
    EXPECT_TRUE(std::filesystem::exists(PreferenceApp::CheminFichier()));
    EXPECT_NE(Journal().find("Quit KIV \n"), std::string::npos);
    ASSERT_EQ(TKivDoc_AtLaunch(), 0);
}

// The close box of a main window closes its document after the event.
TEST_F(Shell, TheCloseBoxClosesTheDocument) {
    TKivDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    doc->GetKiVWin()->close();
    (*driver)->Drain();
    EXPECT_TRUE(app->Documents().empty());
}

// A window the user brings to the front through the window manager (a
// click on its title bar, a window switcher) takes the commands of its menu
// bar and keys: the close command closes its document, not the one in
// front before.
TEST_F(Shell, TheWindowActivatedByTheWindowManagerTakesTheCommands) {
    TKivDoc* un = New();
    TKivDoc* deux = New();
    ASSERT_TRUE(un && deux);
    ASSERT_EQ(app->FrontDocument(), deux);
    // The keyboard focus of the window left on another of its views: its
    // drawing view does not get it back.
    kiv::qt::TView* barre = un->GetKiVWin()->FindSubView(kiv::qt::kHorizontalScroll);
    ASSERT_NE(barre, nullptr);
    barre->setFocus();
    un->GetKiVWin()->activateWindow();
    (*driver)->Drain();
    ASSERT_EQ(QApplication::activeWindow(), un->GetKiVWin());
    EXPECT_EQ(app->FrontDocument(), un);
    EXPECT_EQ(app->GetTarget(), un->GetKiVView());
    (*driver)->Command(kCmdFermer);
    (*driver)->Drain();
    ASSERT_EQ(app->Documents().size(), 1u);
    EXPECT_EQ(app->Documents().front(), deux);
}

}  // namespace

namespace {

// Documents tell themselves apart: untitled ones are numbered, files of one
// name from two folders carry their folder; a second document's window
// steps down and right from the first one's, inside the screen; the
// palettes are utility windows of their document's main window.
TEST_F(Shell, DocumentsHaveTheirOwnTitlesCascadeAndKeepTheirPalettesAbove) {
    TKivDoc* un = New();
    TKivDoc* deux = New();
    ASSERT_TRUE(un && deux);
    EXPECT_EQ(un->Title(), "Untitled");
    EXPECT_EQ(deux->Title(), "Untitled 2");
    EXPECT_EQ(deux->GetKiVWin()->windowTitle().toStdString(), "Untitled 2");
    EXPECT_EQ(deux->GetKiVWin()->pos(), un->GetKiVWin()->pos() + QPoint(24, 24));
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(ecran.contains(deux->GetKiVWin()->frameGeometry()))
        << "the window fits the screen " << ecran.width() << "x" << ecran.height() << " "
        << deux->GetKiVWin()->frameGeometry().x() << "," << deux->GetKiVWin()->frameGeometry().y() << " "
        << deux->GetKiVWin()->frameGeometry().width() << "x" << deux->GetKiVWin()->frameGeometry().height();
    for (TKivDoc* d : {un, deux}) {
        TWindow* palette = d->GetPal(kPalOutils);
        ASSERT_NE(palette, nullptr);
        ASSERT_NE(palette->windowHandle(), nullptr);
        EXPECT_EQ(palette->windowHandle()->transientParent(), d->GetKiVWin()->windowHandle());
    }

    // Two plan.kiv from two folders.
    std::filesystem::create_directories(dir / "a");
    std::filesystem::create_directories(dir / "b");
    for (const char* f : {"a", "b"}) {
        (*driver)->User().ScriptSave(dir / f / "plan.kiv");
        ASSERT_TRUE(New()->SaveAs());
    }
    ASSERT_NE(app->OpenDocument(dir / "a" / "plan.kiv"), nullptr);
    ASSERT_NE(app->OpenDocument(dir / "b" / "plan.kiv"), nullptr);
    (*driver)->Drain();
    std::set<std::string> titres;
    for (kiv::qt::TDocument* d : app->Documents())
        titres.insert(d->Title());
    EXPECT_EQ(titres.size(), app->Documents().size());
    EXPECT_EQ(titres.count("plan.kiv (b)"), 1u);
}

}  // namespace
