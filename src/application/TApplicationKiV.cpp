/*
 * Runs the application level of the program: it creates the right kind of document for a file or
 * command, asks about unsaved changes before closing, and answers the menu commands. Menu
 * descriptions are loaded once by the constructor, then AttacherMenus builds a bar from them for a
 * given window. DoSetupMenus and the window menu both rebuild the list of open windows, and
 * DoMenuCommand finds a window in that list by its command number. An import passes its format to
 * DoMakeDocument through a member that is set just around the opening.
 */
#include "application/TApplicationKiV.h"

#include "application/BSmallIcon.h"
#include "application/TKiVScrollBar.h"
#include "application/TKiVView.h"
#include "application/TKiVViewPrint.h"
#include "application/TKiVWin.h"
#include "application/TKivDoc.h"
#include "application/TPictButton.h"
#include "foundation/Alerte.h"
#include "platform/FourCharCode.h"
#include "platform/UserInteraction.h"
#include "platform/qt/ClassRegistry.h"
#include "platform/qt/CommandMenus.h"
#include "platform/qt/InputState.h"
#include "platform/qt/TControl.h"
#include "platform/qt/TWindow.h"
#include "platform/qt/WindowIds.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSessionManager>

#include <algorithm>
#include <fstream>
#include <new>

using kiv::platform::FourCharCode;
using kiv::qt::TWindow;

TApplicationKiV* gApplicationKiV = nullptr;

namespace {

// Keeps a menu bar's command menus as long as the bar lives.
class MenusFenetre : public QObject {
public:
    // The bar is the parent of this object, so Qt deletes the menus' holder together with the bar
    // and nobody else has to free it.
    explicit MenusFenetre(QMenuBar* bar) : QObject(bar), menus(bar) {}
    kiv::qt::CommandMenus menus;
};

// Option or Control pressed or let go: the documents' picture buttons and
// small icons show their pictures for the keys held.
class ToucheModificatrice : public QObject {
public:
    explicit ToucheModificatrice(TApplicationKiV* app) : fApp(app) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto* k = static_cast<QKeyEvent*>(event);
            // The filter sits on the application object and so also sees the key on its way
            // through non-widget objects such as the native window; those deliveries are skipped.
            // Auto-repeat is skipped too, since a held key changes nothing.
            if (!k->isAutoRepeat() && (k->key() == Qt::Key_Alt || k->key() == Qt::Key_Meta) &&
                watched->isWidgetType()) {
                // The window system reports a modifier key's own event with
                // the modifiers as they were before it: the key says.
                kiv::qt::InputState::Get().Note(*k);
                // Starts from the noted state and corrects just the key concerned. Pressing Alt
                // while Shift is held thus gives option true and leaves shift as it was. The
                // corrected state must be noted before the documents redraw their buttons.
                kiv::qt::Modifiers m = kiv::qt::InputState::Get().CurrentModifiers();
                (k->key() == Qt::Key_Alt ? m.option : m.control) = event->type() == QEvent::KeyPress;
                kiv::qt::InputState::Get().NoteModifiers(m);
                for (kiv::qt::TDocument* d : fApp->Documents())
                    if (auto* doc = dynamic_cast<TKivDoc*>(d))
                        doc->DoSetupPictButton();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TApplicationKiV* fApp;
};

}  // namespace

// Maps each class signature to a function that makes an empty instance. The palette entry is a
// fallback and gives way to a registration made earlier, so the order relative to the interface
// library matters.
void InitUClassesKiV() {
    kiv::qt::ClassRegistry& r = kiv::qt::ClassRegistry::Get();
    r.Register(TKiVWin::kSignature, [] { return new TKiVWin(); });
    r.Register(TKiVView::kSignature, [] { return new TKiVView(); });
    r.Register(TKiVViewPrint::kSignature, [] { return new TKiVViewPrint(); });
    r.Register(TKiVScrollBar::kSignature, [] { return new TKiVScrollBar(); });
    InitUPictButton();
    InitUIconKiV();
    // Until the interface library registers its palette class, a palette is
    // a plain tool window.
    if (!r.Has(FourCharCode("pkiv")))
        r.Register(FourCharCode("pkiv"), [] {
            auto* w = new TWindow();
            w->setWindowFlag(Qt::Tool, true);
            return w;
        });
}

TApplicationKiV::TApplicationKiV() {
    gApplicationKiV = this;
    fMenus = ChargerMenusKiV();
    // Without a Qt application object there is neither key filter nor session hook, so that object
    // has to exist before this one for both to work.
    if (QCoreApplication::instance() != nullptr) {
        fModificatrices = std::make_unique<ToucheModificatrice>(this);
        QCoreApplication::instance()->installEventFilter(fModificatrices.get());
    }
    // Logging out or shutting down: the desktop asks before it ends the
    // program, and the user says what becomes of the unsaved changes.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        fFinDeSession = QObject::connect(gui, &QGuiApplication::commitDataRequest, gui, [this](QSessionManager& m) {
            // When the session manager forbids interaction no question can be put, and the logout
            // goes ahead. Otherwise a refusal cancels it. The release comes last because it ends
            // the period in which dialogs are allowed.
            if (m.allowsInteraction() && !FinDeSession())
                m.cancel();
            m.release();
        });
}

TApplicationKiV::~TApplicationKiV() {
    // The session lambda holds this pointer while its context is the Qt application, which may
    // live longer; without the disconnect a late logout would call into a destroyed object.
    QObject::disconnect(fFinDeSession);
    if (gApplicationKiV == this)
        gApplicationKiV = nullptr;
}

// Reads the word with its lowest byte first, independent of the machine: the bytes 01 02 03 04
// give 0x04030201. A file that cannot be opened or has fewer than four bytes gives false and
// leaves word untouched.
bool TApplicationKiV::PremierMot(const std::filesystem::path& file, uint32_t& word) {
    std::ifstream in(file, std::ios::binary);
    unsigned char b[4];
    if (!in || !in.read(reinterpret_cast<char*>(b), 4))
        return false;
    word = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
    return true;
}

// An import is tested first, so its file's first word is never looked at. Otherwise a layout
// results from the layout command or from a file that starts with the layout type; a null, short
// or unreadable file gives an ordinary document. Running out of memory returns null instead of
// throwing.
std::unique_ptr<kiv::qt::TDocument> TApplicationKiV::DoMakeDocument(int32_t command,
                                                                     const std::filesystem::path* file) {
    try {
        if (command == kCmdImporter) {
            auto doc = std::make_unique<TKivDoc>(file);
            doc->LireCommeFormat(fFormatImporte);
            return doc;
        }
        uint32_t word = 0;
        if (command == kCmdNouveauLayout || (file != nullptr && PremierMot(*file, word) && word == kTypeLayout))
            return std::make_unique<TKivDocLayout>(file);
        return std::make_unique<TKivDoc>(file);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::vector<uint32_t> TApplicationKiV::GetFileTypeList() {
    return {kTypeDessin,        kTypeLayout,          FourCharCode("BRCD"), FourCharCode("BRCH"), FourCharCode("TEXT"),
            FourCharCode("BINA"), FourCharCode("BIN "), FourCharCode("----"), FourCharCode("ARCH")};
}

// Finds the command at a menu position by searching the loaded descriptions. Menus 1000 to 2015
// are answered with 0 without a search, the same answer as for a position that is not found.
int32_t TApplicationKiV::MenuEvent(int16_t menu, int16_t item) const {
    if (menu >= 1000 && menu <= 2015)
        return 0;
    for (const MenuKiV& m : fMenus)
        if (m.numero == menu)
            for (const ItemMenuKiV& it : m.items)
                if (it.position == item)
                    return it.commande;
    return 0;
}

int TApplicationKiV::OuvrirDocuments(const std::vector<std::filesystem::path>& files) {
    int n = 0;
    std::string refuses;
    for (const std::filesystem::path& f : files) {
        // A document stays bound to its file wherever the current folder
        // goes later.
        std::error_code ec;
        const std::filesystem::path complet = std::filesystem::absolute(f, ec);
        // The dialog count is taken before each opening, so an unchanged count after a failure
        // means that nobody told the user. With three files, one opened, one refused with a
        // message and one refused silently, the result is 1 and the final message names just the
        // third.
        const uint32_t dialogues = GetKivDialogCount();
        if (OpenDocument(ec ? f : complet) != nullptr)
            ++n;
        else if (GetKivDialogCount() == dialogues)
            // A reader that said why it failed is not repeated below.
            refuses += "\r" + f.string();
    }
    if (!refuses.empty())
        Question1("These documents could not be opened:%s", refuses.c_str());
    return n;
}

bool TApplicationKiV::Importer() {
    // The formats offered: the message naming each, its extension.
    static const struct {
        int16_t format;
        int16_t message;
        const char* extension;
    } kFormats[] = {
        {TKivDoc::kFormatDXF, kMessageImporterDXF, ".dxf"},
        {TKivDoc::kFormatDWG, kMessageImporterDWG, ".dwg"},
        // Files of earlier generations carry no extension of their own.
        {TKivDoc::kFormatAncien, kMessageImporterAncien, ""},
        {TKivDoc::kFormatPointsTexte, kMessageImporterPoints, ".txt"},
    };
    std::vector<kiv::platform::FileFormatChoice> choix;
    for (const auto& f : kFormats)
        choix.push_back({GetKivMessage(f.message), f.extension});
    size_t n = 0;
    std::filesystem::path chosen;
    // The choice n indexes both kFormats and choix, which are filled in the same order. The value
    // one past the end stands for "All files" and is accepted; anything larger is treated like a
    // cancelled dialog.
    if (kiv::platform::GetUserInteraction().OpenFileInFormat(GetKivMessage(kMessageImporter), choix, n, chosen) !=
            kiv::platform::DialogResult::Chosen ||
        n > choix.size())
        return false;
    std::error_code ec;
    const std::filesystem::path complet = std::filesystem::absolute(chosen, ec);
    // "All files": the file says what it is. A document of this program
    // opens as the open command opens it.
    const int16_t format = n < choix.size() ? kFormats[n].format : TKivDoc::FormatDuFichier(ec ? chosen : complet);
    if (format == TKivDoc::kFormatNatif)
        return OuvrirDocuments({chosen}) == 1;
    // The document reads it through the format's reader alone and belongs
    // to no file afterwards; one that cannot be read has said so.
    fFormatImporte = format;
    // DoMakeDocument reads fFormatImporte during this call, so the member must be set before it.
    // It goes back to 0 afterwards whether or not the document opened.
    const bool ouvert = OpenDocument(ec ? chosen : complet, kCmdImporter) != nullptr;
    fFormatImporte = 0;
    return ouvert;
}

// Closing the last document also ends the program. False means that there was no document or that
// the user kept it open, and then nothing has been closed.
bool TApplicationKiV::FermerDocument(kiv::qt::TDocument* document) {
    if (document == nullptr || !document->AskToClose(false))
        return false;
    CloseDocument(document);
    if (Documents().empty())
        QCoreApplication::quit();
    return true;
}

// Puts the question to the documents in turn and stops at the first refusal, without closing any
// itself. Quitter and FinDeSession share it: the first closes the documents after a full
// agreement, the second leaves that to the end of the session.
bool TApplicationKiV::DemanderPourTous() {
    const std::vector<kiv::qt::TDocument*> documents = Documents();
    for (kiv::qt::TDocument* doc : documents) {
        // The document asked about comes forward with its palettes alone:
        // the window that gave way to the question never sees it come, and
        // would keep its own palettes over it.
        if (doc->IsChanged())
            for (kiv::qt::TDocument* autre : documents)
                if (auto* k = dynamic_cast<TKivDoc*>(autre); k != nullptr && autre != doc)
                    k->DisactivateFloatWindow();
        if (!doc->AskToClose(true))
            return false;
    }
    return true;
}

bool TApplicationKiV::FinDeSession() { return DemanderPourTous(); }

bool TApplicationKiV::Quitter() {
    // The answers first, the closing after: a Cancel closes nothing.
    if (!DemanderPourTous())
        return false;
    for (kiv::qt::TDocument* doc : Documents())
        CloseDocument(doc);
    QCoreApplication::quit();
    return true;
}

void TApplicationKiV::ConstruireListeFenetres() {
    fListe.clear();
    // Numbers run on without gaps across all documents, so the entry at index i has the command
    // kCmdPremiereFenetre + i. DoMenuCommand relies on this to turn a command back into an index.
    int32_t commande = kCmdPremiereFenetre;
    for (kiv::qt::TDocument* doc : Documents()) {
        std::vector<TWindow*> mains;
        for (TWindow* w : doc->Windows())
            if (w->Identifier() == kiv::qt::kMainWindow)
                mains.push_back(w);
        for (size_t i = 0; i < mains.size(); ++i) {
            std::string titre = doc->Title();
            // A number is added when a document has several main windows: a title "Plan" with two
            // of them becomes "Plan:1" and "Plan:2", while a single window keeps the plain title.
            if (mains.size() >= 2)
                titre += ":" + std::to_string(i + 1);
            mains[i]->setWindowTitle(QString::fromStdString(titre));
            fListe.push_back({commande++, titre, mains[i]});
        }
    }
}

namespace {
TApplicationKiV::FenetreRaccourcis gFenetreRaccourcis = nullptr;
TApplicationKiV::OuvreurPageApp gOuvreurPageApp = nullptr;
}  // namespace

void TApplicationKiV::SetFenetreRaccourcis(FenetreRaccourcis fenetre) { gFenetreRaccourcis = fenetre; }
TApplicationKiV::FenetreRaccourcis TApplicationKiV::GetFenetreRaccourcis() { return gFenetreRaccourcis; }
void TApplicationKiV::SetOuvreurPageApp(OuvreurPageApp ouvreur) { gOuvreurPageApp = ouvreur; }
TApplicationKiV::OuvreurPageApp TApplicationKiV::GetOuvreurPageApp() { return gOuvreurPageApp; }

// Windows that belong to a document are passed over even when their identifier matches, so the
// result is a window of the application itself, or null.
TWindow* TApplicationKiV::GetAppWindowByIdentifier(uint32_t id) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = dynamic_cast<TWindow*>(w); t != nullptr && t->GetDocument() == nullptr && t->Identifier() == id)
            return t;
    return nullptr;
}

// Says whether a command belongs to the application without running it. The window commands are
// recognised by a fixed range of 32 numbers, not by the current list.
bool TApplicationKiV::CommandeApplication(int32_t command) {
    if (command == kCmdRaccourcisClavier)
        return gFenetreRaccourcis != nullptr;
    switch (command) {
        case kCmdNouveau:
        case kCmdNouveauLayout:
        case kCmdOuvrir:
        case kCmdImporter:
        case kCmdQuitter:
        case kCmdFermerDemarrage:
        case kCmdDernierePagePref:
        case 32115:
        case 32116:
        case 32119:
        case 32122:
            return true;
        default:
            return command >= kCmdPremiereFenetre && command < kCmdPremiereFenetre + 32;
    }
}

bool TApplicationKiV::DoMenuCommand(int32_t command) {
    if (command >= kCmdPremiereFenetre && command < kCmdPremiereFenetre + static_cast<int32_t>(fListe.size())) {
        const EntreeFenetre& e = fListe[static_cast<size_t>(command - kCmdPremiereFenetre)];
        // The window may have been destroyed since the list was built; the command then does
        // nothing but still counts as handled.
        if (!e.fenetre.isNull())
            e.fenetre->Select();
        return true;
    }
    // Replaced before the switch, so that the command takes the same path as the page it repeats.
    // That path stores the page again in fDernierePage.
    if (command == kCmdDernierePagePref)
        command = fDernierePage;
    switch (command) {
        case 32115:
        case 32116:
        case 32119:
        case 32122: {
            // The application preference pages, in the application's own
            // preference window.
            fDernierePage = command;
            // Without an installed page opener, the front document shows a message with the
            // command number, provided it is a TKivDoc.
            if (gOuvreurPageApp != nullptr)
                gOuvreurPageApp(static_cast<int16_t>(command));
            else if (auto* doc = dynamic_cast<TKivDoc*>(FrontDocument()))
                doc->AfficheMessage(GetKivMessage(kMessageCommande), command, GetKivFoncMessage(0));
            return true;
        }
        case kCmdFermerDemarrage:
            return true;  // no start window is shown
        case kCmdRaccourcisClavier:
            if (gFenetreRaccourcis == nullptr)
                return false;
            gFenetreRaccourcis();
            return true;
        case kCmdAfficherPalettes:
        case kCmdFermerPalettes:
            // The front document alone: its handler chain ends here, so a
            // document that doesn't take them would hand them back for ever.
            if (kiv::qt::TDocument* doc = FrontDocument())
                doc->DoMenuCommand(command);
            return true;
        case kCmdNouveau:
        case kCmdNouveauLayout:
            NewDocument(command);
            return true;
        case kCmdOuvrir: {
            std::filesystem::path chosen;
            if (kiv::platform::GetUserInteraction().OpenFile("Choose a file to open", GetFileTypeList(), chosen) ==
                kiv::platform::DialogResult::Chosen)
                OuvrirDocuments({chosen});
            return true;
        }
        case kCmdImporter:
            Importer();
            return true;
        case kCmdFermer:
            if (kiv::qt::TDocument* doc = FrontDocument())
                FermerDocument(doc);
            return true;
        case kCmdQuitter:
            Quitter();
            return true;
        default:
            return false;
    }
}

void TApplicationKiV::DoSetupMenus(kiv::qt::CommandEnabler& enabler) {
    if (!TWindow::InModalState())
        enabler.Enable(kCmdQuitter);
    for (int32_t c : {kCmdDernierePagePref, kCmdNouveau, kCmdNouveauLayout, kCmdOuvrir, kCmdImporter, 32115, 32116, 32119,
                      32122})
        enabler.Enable(c);
    if (gFenetreRaccourcis != nullptr && FrontWindow() != nullptr)
        enabler.Enable(kCmdRaccourcisClavier);
    // The palette commands 31004 and 31005 are the document's to enable.
    if (FrontDocument() != nullptr)
        enabler.Enable(kCmdFermer);
    // Rebuilt before enabling, so that the commands enabled are those of the windows open now.
    ConstruireListeFenetres();
    for (const EntreeFenetre& e : fListe)
        enabler.Enable(e.commande);
}

// Meant for one call per window: another call would add a second bar and shift the content again.
// Without loaded menus the window keeps its layout.
void TApplicationKiV::AttacherMenus(TWindow* window) {
    if (window == nullptr || fMenus.empty())
        return;
    auto* bar = new QMenuBar(window);
    auto* holder = new MenusFenetre(bar);
    for (const MenuKiV& m : fMenus) {
        QMenu* menu = holder->menus.AddMenu(m.titre);
        for (const ItemMenuKiV& it : m.items) {
            if (it.commande == 0) {
                menu->addSeparator();
                continue;
            }
            // A shortcut written in the menu description takes precedence; the command-key table
            // is searched only when that text is empty.
            QKeySequence keys(QString::fromStdString(it.touches), QKeySequence::PortableText);
            if (it.touches.empty()) {
                // The command-key table: Command is Ctrl, Option Alt, Control Meta.
                for (char c = 'a'; c <= 'z' && keys.isEmpty(); ++c)
                    for (int mods = 1; mods < 8 && keys.isEmpty(); ++mods) {
                        int16_t mm = 0, ii = 0;
                        const bool shift = mods & 1, option = mods & 2, control = mods & 4;
                        if (CommandKeyMenuItem(shift, option, control, c, mm, ii) && mm == m.numero &&
                            ii == it.position)
                            {
                                Qt::KeyboardModifiers mk = Qt::ControlModifier;
                                if (shift) mk |= Qt::ShiftModifier;
                                if (option) mk |= Qt::AltModifier;
                                if (control) mk |= Qt::MetaModifier;
                                keys = QKeySequence(QKeyCombination(mk, static_cast<Qt::Key>(Qt::Key_A + (c - 'a'))));
                            }
                    }
            }
            holder->menus.AddItem(menu, it.texte, it.commande, keys);
        }
        if (m.numero == kMenuFenetres) {
            QAction* marque = menu->addSeparator();
            // Window entries are made afresh each time the menu is about to show. Whatever follows
            // the separator marque is removed first, so fixed items must stand before it. The loop
            // walks a copy of the action list, which keeps its indexes valid during the removal.
            QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu, marque] {
                const QList<QAction*> actions = menu->actions();
                for (qsizetype i = actions.indexOf(marque) + 1; i < actions.size(); ++i)
                    menu->removeAction(actions[i]), actions[i]->deleteLater();
                ConstruireListeFenetres();
                for (const EntreeFenetre& e : fListe) {
                    QAction* a = menu->addAction(QString::fromStdString(e.titre));
                    // The action keeps the command number and not the entry, because fListe is
                    // cleared at each rebuild and a reference into it would dangle.
                    const int32_t c = e.commande;
                    QObject::connect(a, &QAction::triggered, a, [this, c] { DoMenuCommand(c); });
                }
            });
        }
    }
    // Makes room for the bar without covering anything: with a bar 25 high, a child at y 0 moves
    // to 25 and a window 400 high grows to 425. The bar is a child too and is left out of the
    // shift.
    const int h = bar->sizeHint().height();
    for (QObject* child : window->children())
        if (auto* v = qobject_cast<QWidget*>(child); v != nullptr && v != bar)
            v->move(v->x(), v->y() + h);
    bar->setGeometry(0, 0, window->width(), h);
    window->resize(window->width(), window->height() + h);
}
