// The application object: makes drawing or page-layout documents by command
// and by file, owns the application-wide commands (new, open, close, quit,
// the application preference page, the window list) and builds each main
// window's menu bar from the menu resource, with the command-key table.
#pragma once

#include "application/MenusKiV.h"
#include "platform/qt/TApplication.h"

#include <QMetaObject>
#include <QPointer>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kiv::qt {
class TWindow;
}

// Command numbers of the shell.
inline constexpr int32_t kCmdNouveau = 10;
inline constexpr int32_t kCmdNouveauLayout = 11;
inline constexpr int32_t kCmdOuvrir = 20;
inline constexpr int32_t kCmdEnregistrer = 30;
inline constexpr int32_t kCmdFermer = 31;
inline constexpr int32_t kCmdEnregistrerSous = 32;
inline constexpr int32_t kCmdEnregistrerCopie = 33;
inline constexpr int32_t kCmdRevenir = 34;
inline constexpr int32_t kCmdQuitter = 36;
// File > Export…: a copy in an export format chosen in the save dialog.
inline constexpr int32_t kCmdExporter = 37;
// File > Import…: a drawing of another format, chosen in the open dialog,
// read into a new untitled document.
inline constexpr int32_t kCmdImporter = 38;
// The prompt of its open dialog.
inline constexpr int16_t kMessageImporter = 189;
// The formats File > Import… offers.
inline constexpr int16_t kMessageImporterDXF = 180;
inline constexpr int16_t kMessageImporterDWG = 181;
inline constexpr int16_t kMessageImporterAncien = 182;
inline constexpr int16_t kMessageImporterPoints = 183;
inline constexpr int32_t kCmdPaletteOutils = 31000;
inline constexpr int32_t kCmdAfficherPalettes = 31004;
inline constexpr int32_t kCmdFermerPalettes = 31005;
inline constexpr int32_t kCmdEnregistrerPreferences = 31030;
inline constexpr int32_t kCmdFermerDemarrage = 31032;
inline constexpr int32_t kCmdPalette1015 = 32230;
inline constexpr int32_t kCmdPaletteCoordonnees = 32235;
inline constexpr int32_t kCmdFocusDessin = 32302;
inline constexpr int32_t kCmdDernierePagePref = 32198;
inline constexpr int32_t kCmdRaccourcisClavier = 31053;
inline constexpr int32_t kCmdPremiereFenetre = 32261;
// The message shown when a document's views are made; a command done.
inline constexpr uint32_t kMessageBienvenue = 408;
inline constexpr int16_t kMessageCommande = 160;
// The application preference switch 'nobp' (no sound with messages).
inline constexpr int kSwitchNoBeep = 4;
// The window list's menu.
inline constexpr int16_t kMenuFenetres = 5;

// Native four-character codes of the document kinds.
inline constexpr uint32_t kTypeDessin = 0x4B463031;  // 'KF01'
inline constexpr uint32_t kTypeLayout = 0x4B464C59;  // 'KFLY'

class TApplicationKiV : public kiv::qt::TApplication {
public:
    TApplicationKiV();
    ~TApplicationKiV() override;

    std::unique_ptr<kiv::qt::TDocument> DoMakeDocument(int32_t command, const std::filesystem::path* file) override;
    bool DoMenuCommand(int32_t command) override;
    void DoSetupMenus(kiv::qt::CommandEnabler& enabler) override;
    // The commands the application object itself takes (documents pass them
    // on): new, open, quit, the start window, its preference pages and the
    // window list.
    static bool CommandeApplication(int32_t command);
    // The keyboard-shortcut window of command 31053, which the dialogs'
    // library installs; none: the command is not available.
    using FenetreRaccourcis = void (*)();
    static void SetFenetreRaccourcis(FenetreRaccourcis fenetre);
    static FenetreRaccourcis GetFenetreRaccourcis();
    // The application's preference window showing a page (32115, 32116,
    // 32119, 32122), which the dialogs' library installs; none: the page
    // commands are only remembered.
    using OuvreurPageApp = void (*)(int16_t page);
    static void SetOuvreurPageApp(OuvreurPageApp ouvreur);
    static OuvreurPageApp GetOuvreurPageApp();
    // A window of the application itself (one no document owns) with that
    // identifier, shown or not; none when there is none.
    static kiv::qt::TWindow* GetAppWindowByIdentifier(uint32_t id);

    // The nine file types the open dialog offers.
    static std::vector<uint32_t> GetFileTypeList();
    // The first word of a file read as a native tag (stored first byte
    // least significant); false when four bytes cannot be read.
    static bool PremierMot(const std::filesystem::path& file, uint32_t& word);

    // The window list: one entry per main window of every document, titled
    // by its document ("Plan", or "Plan:1", "Plan:2" for a document with
    // several). Rebuilt by DoSetupMenus.
    struct EntreeFenetre {
        int32_t commande;
        std::string titre;
        QPointer<kiv::qt::TWindow> fenetre;
    };
    const std::vector<EntreeFenetre>& ListeFenetres() const { return fListe; }
    void ConstruireListeFenetres();

    // The last application preference page asked for (32119 at first).
    int32_t DernierePagePreferences() const { return fDernierePage; }

    // A menu event: menus 1000 to 2015 are the palettes' and are ignored;
    // the command of the item otherwise (0 for none).
    int32_t MenuEvent(int16_t menu, int16_t item) const;

    // Gives a main window its menu bar; its views move down below it.
    void AttacherMenus(kiv::qt::TWindow* window);

    // Closes a document once the user said what becomes of its unsaved
    // changes; the program quits with its last document. False (the
    // document stays open) on Cancel or a failed save.
    bool FermerDocument(kiv::qt::TDocument* document);
    // Quits once every document with unsaved changes was saved or given up
    // by the user; one Cancel (or failed save) keeps every document open.
    bool Quitter();
    // The desktop session is ending: the user is asked about every changed
    // document as for a quit, and none is closed (the session ends the
    // program). False, and the session is asked to go on, on a Cancel or a
    // failed save.
    bool FinDeSession();

    // Opens each file (a relative path is taken from the current folder)
    // as a document; the files that could not be opened without the user
    // being told why are reported in one alert. The number opened.
    int OuvrirDocuments(const std::vector<std::filesystem::path>& files);
    // File > Import…: the open dialog with its format choice, then the file
    // read in that format into a new untitled document (its name's case
    // does not matter); with all files, in the format found from the file
    // (a document of this program opens as such). True when a document was
    // opened.
    bool Importer();

private:
    // Asks about every changed document; false at the first Cancel or failed
    // save.
    bool DemanderPourTous();

    QMetaObject::Connection fFinDeSession;
    std::unique_ptr<QObject> fModificatrices;
    std::vector<MenuKiV> fMenus;
    std::vector<EntreeFenetre> fListe;
    int32_t fDernierePage = 32119;
    // The format DoMakeDocument gives the document of an import.
    int16_t fFormatImporte = 0;
};

// The one application object; null outside its life.
extern TApplicationKiV* gApplicationKiV;

// Registers the shell's view classes under their signatures: the main
// window 'bwin', the drawing view 'bvie', the scroll bars 'kscr', the
// picture buttons and small icons, the palettes 'pkiv' (plain tool
// windows until the interface library registers its own).
void InitUClassesKiV();
