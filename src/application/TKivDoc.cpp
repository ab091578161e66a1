#include "application/TKivDoc.h"

#include <QAction>

#include "application/BSmallIcon.h"
#include "application/TApplicationKiV.h"
#include "application/TCommandKiV.h"
#include "application/TFloatWindowKiV.h"
#include "application/TKiVPrintHandler.h"
#include "application/TKiVView.h"
#include "application/TKiVWin.h"
#include "application/TPictButton.h"
#include "database/BaseDD.h"
#include "database/DocumentBDD.h"
#include "database/UndoBDD.h"
#include "application/InterfaceFonction.h"
#include "application/MenusKiV.h"
#include "foundation/TMemo.h"
#include "database/KbArret.h"
#include "elements/BddListe.h"
#include "foundation/Alerte.h"
#include "platform/Folders.h"
#include "platform/MacRoman.h"
#include "platform/qt/InputState.h"
#include "platform/qt/TApplication.h"
#include "platform/qt/TControl.h"
#include "platform/qt/TWindow.h"
#include "platform/qt/WindowIds.h"
#include "values/PreferenceApp.h"
#include "values/PreferenceDoc.h"
#include "values/PreferenceDocFichier.h"

#include <QMenuBar>
#include <QCloseEvent>
#include <QMargins>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <vector>

using kiv::platform::FourCharCode;
using kiv::qt::TView;
using kiv::qt::TWindow;

const int16_t gPalID[kNbPalID] = {1010, 1003, 1026, 1004, 1021, 1022, 1012, 1013, 1023, 1014,
                                  1048, 1047, 1018, 1008, 1025, 1020, 1019, 1039, 1064};
char gAfficheMessageBuffer[kTailleMessage];

namespace {

constexpr uint32_t kPRF1 = FourCharCode("PRF1");
constexpr uint32_t kPRF2 = FourCharCode("PRF2");
constexpr uint32_t kPRFA = FourCharCode("PRFA");

// Frames of the window settings, by window, in stored order (the 19
// remembered palettes follow in their own table).
enum Cadre { kCadreOutils, kCadre1015, kCadre1002, kCadre1068, kCadrePRF1, kCadrePRF2, kCadrePRFA, kCadre1065,
             kCadre1073 };

// The state buttons and the snap switch each shows.
struct BoutonEtat {
    uint32_t code;
    int snap;  // PrefSnap switch
};
constexpr BoutonEtat kBoutonsSnap[] = {
    {FourCharCode("HIST"), PrefSnap::kHist},         {FourCharCode("SNAP"), PrefSnap::kSnap},
    {FourCharCode("SNPK"), PrefSnap::kSnapExtremite}, {FourCharCode("SNPI"), PrefSnap::kSnapGreen1},
    {FourCharCode("SNPY"), PrefSnap::kSnapGreen2},   {FourCharCode("SNPX"), PrefSnap::kXSnap},
    {FourCharCode("SNPO"), PrefSnap::kOSnap},        {FourCharCode("SNPP"), PrefSnap::kPSnap},
    {FourCharCode("SNPL"), PrefSnap::kLSnap},        {FourCharCode("SNPZ"), PrefSnap::kZSnap},
    {FourCharCode("SNPV"), PrefSnap::kVSnap},
};

// The application preference 'palo': reopen the remembered palettes.
constexpr int kSwitchRouvrirPalettes = 3;

bool CadreVide(const CLongRect_AC& r) { return r == CLongRect_AC{}; }
bool CadreComplet(const CLongRect_AC& r) { return r.top != 0 && r.left != 0 && r.bottom != 0 && r.right != 0; }

CLongRect_AC CadreDe(const TWindow* w) {
    const QRect g = w->geometry();
    return CLongRect_AC{g.top(), g.left(), g.top() + g.height(), g.left() + g.width()};
}

// A kept place is the content's (as CadreDe gives it), never the frame's:
// moving the frame there would lower the window by its title bar at every
// save and reopening.
void Placer(TWindow* w, const CLongRect_AC& r, bool keepSize) {
    if (keepSize)
        w->setGeometry(QRect(QPoint(r.left, r.top), w->size()));
    else
        w->setGeometry(r.left, r.top, r.Width(), r.Height());
}

// Every view of the windows of `doc` (at any depth) of a class.
template <class V, class F>
void PourChaqueVue(const kiv::qt::TDocument& doc, F&& f) {
    for (TWindow* w : doc.Windows())
        for (QWidget* child : w->findChildren<QWidget*>())
            if (V* v = dynamic_cast<V*>(child))
                f(v, w);
}

// The main window's close box closes the document after the current event.
class FermetureDocument : public QObject {
public:
    FermetureDocument(TKivDoc* doc, QObject* parent) : QObject(parent), fDoc(doc) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && !kiv::qt::TWindow::InModalState()) {
            event->ignore();
            // One of several main windows closes alone; the last one closes
            // the document.
            auto* w = dynamic_cast<TWindow*>(watched);
            if (w != nullptr && fDoc->GetNbKiVWin() >= 2)
                fDoc->DeleteWindow(w);
            else
                fDoc->PostCommand(kCmdFermer);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TKivDoc* fDoc;
};

// A palette closed by its close box (or by a command chosen with Control)
// goes, as the window system closes windows: bringing its document forward
// again does not bring it back; its command makes it again from its
// template.
class FermeturePalette : public QObject {
public:
    FermeturePalette(TKivDoc* doc, QObject* parent) : QObject(parent), fDoc(doc) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && !kiv::qt::TWindow::InModalState())
            if (auto* w = dynamic_cast<TWindow*>(watched)) {
                fDoc->FermerPalette(w);
                return true;
            }
        return QObject::eventFilter(watched, event);
    }

private:
    TKivDoc* fDoc;
};

// A window of the document that its close box only hides (a preference
// window) remembers that the user closed it: it does not come back when its
// document comes forward, only when it is asked for again.
class FermetureCachee : public QObject {
public:
    using QObject::QObject;
    static constexpr const char* kFermee = "kivFermee";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close)
            watched->setProperty(kFermee, true);
        else if (event->type() == QEvent::Show)
            watched->setProperty(kFermee, false);
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// Construction

TKivDoc::TKivDoc(const std::filesystem::path* file) {
    if (file != nullptr)
        SetFile(*file);
    SetTitle(file != nullptr ? file->filename().string() : std::string("Untitled"));
    fBase = std::make_unique<BaseDD>();
    if (fBase->IBaseDD(this, 1, 1) != 0)
        throw std::bad_alloc();
    fPrefs = PreferenceDocFichier::InitDocumentPrefs(this, PreferenceDocFile);
    if (fPrefs == nullptr)
        throw std::bad_alloc();
    fBase->ForceInListe();
    fBase->SetCouleurForcee(fPrefs->fPrefAff->fForceCouleur, fPrefs->fPrefAff->fCouleur.Get());
    // A new document answers clicks at once, with the plain tool.
    DoMenuChoice(kCmdOutilRepos);
}

void TKivDoc::RemplacerPreferences(const char* file) {
    PreferenceDoc* prefs = PreferenceDocFichier::InitDocumentPrefs(this, file);
    if (prefs == nullptr)
        throw std::bad_alloc();
    PreferenceDocFichier::ReleaseDocumentPrefs(fPrefs);
    fPrefs = prefs;
}

TKivDoc::~TKivDoc() {
    // The tools hear that the document closes, while it is whole.
    if (fRepetitive)
        fRepetitive->DoBeforeDelete(0);
    if (fUnique)
        fUnique->DoBeforeDelete(0);
    fActive = nullptr;
    fUnique.reset();
    fRepetitive.reset();
    fPrintHandler.reset();
    kiv::qt::CommandQueue::Get().ForgetContext(this);
    for (TWindow* w : Windows())
        kiv::qt::CommandQueue::Get().ForgetContext(w);
    fBase.reset();
    PreferenceDocFichier::ReleaseDocumentPrefs(fPrefs);
    fPrefs = nullptr;
}

std::unique_ptr<BaseDD> TKivDoc::ExtraireBase() { return std::move(fBase); }

const char* TKivDoc::FichierPreferences() const { return PreferenceDocFile; }

TKivDocLayout::TKivDocLayout(const std::filesystem::path* file) : TKivDoc(file) {
    RemplacerPreferences(PreferenceDocLayoutFile);
    if (GetBase() != nullptr)
        GetBase()->echelleImpression.Set(1.0);
}

const char* TKivDocLayout::FichierPreferences() const { return PreferenceDocLayoutFile; }


// ---------------------------------------------------------------------------
// Views

void TKivDoc::DoMakeViews(bool) {
    TWindow* w = MakeWindow(kiv::qt::kDocumentWindowTemplate);
    if (w == nullptr)
        throw std::bad_alloc();
    SetTitle(TitreDistinct(Title()));
    w->setWindowTitle(QString::fromStdString(Title()));
    SurveillerFermeture(w);
    if (auto* app = dynamic_cast<TApplicationKiV*>(kiv::qt::TApplication::Get()))
        app->AttacherMenus(w);
    if (auto* kw = dynamic_cast<TKiVWin*>(w)) {
        kw->NoterTaille();
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            kw->AdaptToScreen(screen->availableGeometry());
            Cascader(kw, screen->availableGeometry());
        }
    }
    if (auto* view = dynamic_cast<TKiVView*>(w->FindSubView(kiv::qt::kDrawingView)))
        view->SetDrawArea(true);
    if (TView* view = w->FindSubView(kiv::qt::kDrawingView))
        view->BecomeTarget();
    // The print handler and its print view; none when they cannot be made.
    try {
        fPrintHandler = std::make_unique<TKiVPrintHandler>(this);
    } catch (const std::bad_alloc&) {
        fPrintHandler.reset();
    }
    MajBoutonsEtat();
    w->Select();
}

std::string TKivDoc::TitreDistinct(const std::string& titre) const {
    std::vector<std::string> pris;
    if (kiv::qt::TApplication* app = kiv::qt::TApplication::Get())
        for (kiv::qt::TDocument* d : app->Documents())
            if (d != this)
                pris.push_back(d->Title());
    auto libre = [&pris](const std::string& t) { return std::find(pris.begin(), pris.end(), t) == pris.end(); };
    if (libre(titre))
        return titre;
    // Files of one name in two folders: the folder tells them apart.
    std::string base = titre;
    if (!IsUntitled() && !File().parent_path().filename().empty()) {
        base = titre + " (" + File().parent_path().filename().string() + ")";
        if (libre(base))
            return base;
    }
    for (int n = 2;; ++n)
        if (const std::string t = base + " " + std::to_string(n); libre(t))
            return t;
}

void TKivDoc::Cascader(TWindow* w, const QRect& ecran) {
    kiv::qt::TApplication* app = kiv::qt::TApplication::Get();
    if (app == nullptr || w == nullptr)
        return;
    // The window of the front document, else the last one shown.
    TWindow* devant = nullptr;
    if (kiv::qt::TDocument* d = app->FrontDocument(); d != nullptr && d != this)
        devant = d->GetLastWindowByIdentifier(kiv::qt::kMainWindow);
    if (devant == nullptr)
        for (kiv::qt::TDocument* d : app->Documents())
            if (TWindow* m = d != this ? d->GetLastWindowByIdentifier(kiv::qt::kMainWindow) : nullptr;
                m != nullptr && m->isVisible())
                devant = m;
    if (devant == nullptr)
        return;
    constexpr int kPas = 24;
    QPoint coin = devant->pos() + QPoint(kPas, kPas);
    // Back to the top left once the steps leave too little of the screen.
    if (ecran.isValid() && (coin.x() > ecran.left() + ecran.width() / 3 || coin.y() > ecran.top() + ecran.height() / 3))
        coin = ecran.topLeft();
    w->move(coin);
    if (auto* kw = dynamic_cast<TKiVWin*>(w))
        kw->TenirDansEcran(ecran);
}

void TKivDoc::TenirAuDessus(TWindow* palette) {
    TWindow* main = GetKiVWin();
    if (palette == nullptr || main == nullptr)
        return;
    // A palette is a utility window of the main window: the window manager
    // keeps it above that window (and hides it with it when minimised).
    // Shown as its document comes forward, it leaves the activation to the
    // document's window.
    palette->setAttribute(Qt::WA_ShowWithoutActivating);
    // The keys of the window's menu items work while the palette is the
    // active window too (a shortcut of the menu bar belongs to its window).
    for (QAction* action : main->findChildren<QAction*>())
        if (!action->shortcuts().isEmpty())
            palette->addAction(action);
    palette->winId();
    main->winId();
    if (palette->windowHandle() != nullptr && main->windowHandle() != nullptr)
        palette->windowHandle()->setTransientParent(main->windowHandle());
}

void TKivDoc::MajBoutonsEtat() {
    const PrefSnap& snap = *fPrefs->fPrefSnap;
    UpdatePictButtonState(FourCharCode("HIST"), snap.fSwitch[PrefSnap::kHist] != 0);
    UpdatePictButtonState(FourCharCode("SNAP"), snap.fSwitch[PrefSnap::kSnap] != 0);
    // The button switches grid snapping: it shows that switch.
    UpdatePictButtonState(FourCharCode("GRID"), fPrefs->fTrame->fCalage != 0);
    UpdatePictButtonState(FourCharCode("DRWG"), fBase && fBase->dessinCourant > 0);
    MajBoutonPers();
    SetCouleurMessage(snap.fSwitch[PrefSnap::kHist] != 0);
}

void TKivDoc::DoPostMakeViews(bool forPrinting) {
    fMainWindow = GetLastWindowByIdentifier(kiv::qt::kMainWindow);
    if (fMainWindow == nullptr)
        return;
    if (fVueStockee)
        RestaurerVue();
    // A document without named drawings gets drawing 1 of its view; that
    // alone is no change to save.
    if (fBase) {
        const bool modifie = fBase->IsModified();
        fBase->DoPostCreate();
        if (modifie)
            fBase->Modified(1);
    }
    if (!forPrinting)
        fMainWindow->Select();
    kiv::qt::CommandQueue& queue = kiv::qt::CommandQueue::Get();
    queue.Post(std::make_unique<TCommandKiV>(kCmdPaletteOutils, this));
    queue.Post(std::make_unique<TCommandKiV>(kCmdPaletteCoordonnees, this));
    if (!IsLayout())
        queue.Post(std::make_unique<TCommandKiV>(kCmdPalette1015, this));
    // The palettes open when the preferences were last saved, at their
    // places and sizes.
    if (gPref != nullptr && gPref->fSwitches9[kSwitchRouvrirPalettes] != 0) {
        const WindowParam& wp = *fPrefs->fWindowParam;
        for (int i = 0; i < kNbPalID; ++i)
            if (!CadreVide(wp.fPalettes[i]))
                queue.Post(std::make_unique<TCmdOpenPalette>(
                    kCmdOuvrirPalette, this, gPalID[i], QPoint(wp.fPalettes[i].left, wp.fPalettes[i].top),
                    wp.fEtats[i] != 0 ? TCmdOpenPalette::kPetiteTaille : TCmdOpenPalette::kPleineTaille));
    }
    queue.Post(std::make_unique<TCommandKiV>(kCmdFocusDessin, this));
    // Last, so that no command's message hides it.
    queue.Post(std::make_unique<TCommandMessageKiV>(this, kMessageBienvenue));
}

TWindow* TKivDoc::GetKiVWin() const {
    return fMainWindow != nullptr ? fMainWindow : GetLastWindowByIdentifier(kiv::qt::kMainWindow);
}

TView* TKivDoc::GetKiVView() const {
    TWindow* w = GetKiVWin();
    return w != nullptr ? w->FindSubView(kiv::qt::kDrawingView) : nullptr;
}

TWindow* TKivDoc::GetPal(int16_t number) const {
    for (TWindow* w : Windows())
        if (w->Signature() == kSignaturePalette && w->Identifier() == static_cast<uint32_t>(number))
            return w;
    return nullptr;
}

void TKivDoc::SurveillerFermeture(TWindow* window) {
    if (window != nullptr)
        window->installEventFilter(new FermetureDocument(this, window));
}

TWindow* TKivDoc::NewKiVWin() {
    TWindow* w = MakeWindow(kiv::qt::kDocumentWindowTemplate);
    if (w == nullptr)
        return nullptr;
    w->setWindowTitle(QString::fromStdString(Title()));
    SurveillerFermeture(w);
    if (auto* app = dynamic_cast<TApplicationKiV*>(kiv::qt::TApplication::Get()))
        app->AttacherMenus(w);
    if (auto* kw = dynamic_cast<TKiVWin*>(w))
        kw->NoterTaille();
    if (auto* view = dynamic_cast<TKiVView*>(w->FindSubView(kiv::qt::kDrawingView)))
        view->SetDrawArea(true);
    w->Select();
    return w;
}

void TKivDoc::DeleteWindow(TWindow* window) {
    if (window == nullptr)
        return;
    ForgetWindow(window);
    window->SetDocument(nullptr);
    kiv::qt::CommandQueue::Get().ForgetContext(window);
    if (fMainWindow == window)
        fMainWindow = GetLastWindowByIdentifier(kiv::qt::kMainWindow);
    window->hide();
    window->deleteLater();
}

int TKivDoc::GetNbKiVWin() const { return CountWindows(kiv::qt::kMainWindow); }

void TKivDoc::ActivateFloatWindow(TWindow* window) {
    int n = 0;
    if (window != nullptr)
        fMainWindow = window;
    for (TWindow* w : Windows())
        if (w->Signature() == kSignaturePalette && w->isHidden() && !w->property(FermetureCachee::kFermee).toBool() &&
            n < kMaxPalettesMontrees) {
            ++n;
            TenirAuDessus(w);
            w->show();
        }
    if (fBase && fPrefs)
        MajBoutonsEtat();
}

void TKivDoc::DisactivateFloatWindow() {
    int n = 0;
    for (TWindow* w : Windows())
        if (w->Signature() == kSignaturePalette && !w->isHidden() && n < kMaxPalettesMontrees) {
            ++n;
            w->hide();
        }
}

// ---------------------------------------------------------------------------
// Commands

bool TKivDoc::DoMenuCommand(int32_t command) {
    // Changes wait no longer than the automatic save allows.
    if (command != kCmdEnregistrer)
        AutoSave();
    // The commands of the application object (new, open, quit, the window
    // list, its preference pages) go on to it.
    if (TApplicationKiV::CommandeApplication(command))
        return false;
    // The framework's own document commands.
    switch (command) {
        case kCmdEnregistrer:
            Save();
            return true;
        case kCmdEnregistrerSous:
            SaveAs();
            return true;
        case kCmdEnregistrerCopie:
            SaveCopy(kFormatNatif);
            return true;
        case kCmdExporter:
            Exporter();
            return true;
        case kCmdRevenir:
            Revert();
            return true;
        case kCmdFermer: {
            // Closed from the queue once this command is over; the command
            // is dropped if the document goes first.
            struct Fermer : kiv::qt::TCommand {
                using TCommand::TCommand;
                void DoIt() override {
                    auto* doc = static_cast<TKivDoc*>(Context());
                    if (auto* app = dynamic_cast<TApplicationKiV*>(kiv::qt::TApplication::Get()))
                        app->FermerDocument(doc);
                    else if (kiv::qt::TApplication* framework = kiv::qt::TApplication::Get())
                        framework->CloseDocument(doc);
                }
            };
            kiv::qt::CommandQueue::Get().Post(std::make_unique<Fermer>(kCmdFermer, this));
            return true;
        }
        default:
            break;
    }
    if (command < INT16_MIN || command > INT16_MAX)
        return false;
    const int16_t r = DoMenuChoice(static_cast<int16_t>(command));
    return r == kFait || r == kFaitSansMessage || command < 0;
}

void TKivDoc::DoSetupMenus(kiv::qt::CommandEnabler& enabler) {
    for (int32_t c : {kCmdPaletteOutils, kCmdPaletteCoordonnees, kCmdEnregistrerPreferences, kCmdFermer,
                      kCmdEnregistrerSous, kCmdEnregistrerCopie})
        enabler.Enable(c);
    for (int16_t f = kFormatDWG; f <= kFormatDernier; ++f)
        if (GetExporteur(f) != nullptr) {
            enabler.Enable(kCmdExporter);
            break;
        }
    enabler.Enable(kCmdTexteAPlacer);
    if (GetFichierStylesTexte() != nullptr) {
        enabler.Enable(kCmdImporterStylesTexte);
        enabler.Enable(kCmdExporterStylesTexte);
    }
    if (IsChanged() || IsUntitled())
        enabler.Enable(kCmdEnregistrer);
    if (IsChanged() && !IsUntitled())
        enabler.Enable(kCmdRevenir);
    // The commands that act at once.
    for (int32_t c : {103, 104, 105, 106, 110, 318, 319, 320, 333, 334, 335, 336, 337, 338, 23005, 23006, 23007,
                      20007, 32126, 32242})
        enabler.Enable(c);
    if (fBase && UndoBDD::IsUndoable(*fBase))
        enabler.Enable(10101);
    if (fBase && UndoBDD::IsRedoable(*fBase))
        enabler.Enable(10102);
    // The tools the program has, and the commands of the other libraries'
    // handlers.
    for (int32_t c : CommandesConnues())
        if (CommandeDisponible(static_cast<int16_t>(c)))
            enabler.Enable(c);
}

void TKivDoc::PostCommand(int32_t command) {
    kiv::qt::CommandQueue::Get().Post(std::make_unique<TCommandKiV>(command, this));
}

// ---------------------------------------------------------------------------
// Preferences and palettes

int16_t TKivDoc::RestoreDocumentPrefs() {
    return PreferenceDocFichier::RestoreDocumentPrefs(*fPrefs, FichierPreferences());
}

int16_t TKivDoc::SaveDocumentPrefs() { return PreferenceDocFichier::SaveDocumentPrefs(*fPrefs, FichierPreferences()); }

int16_t TKivDoc::SaveGlobalsPrefsKiv() {
    SetPalPrefsKiv();
    return SaveDocumentPrefs();
}

void TKivDoc::SetPalPrefsKiv() {
    WindowParam& wp = *fPrefs->fWindowParam;
    wp.Reset();
    auto noter = [&](TWindow* w, int cadre) {
        if (w != nullptr)
            wp.fCadres[cadre] = CadreDe(w);
    };
    noter(GetPal(IsLayout() ? kPalOutilsLayout : kPalOutils), kCadreOutils);
    noter(GetPal(kPal1015), kCadre1015);
    noter(GetPal(kPalCoordonnees), kCadre1002);
    noter(GetPal(kPal1068), kCadre1068);
    noter(GetWindowByIdentifier(kPRF1), kCadrePRF1);
    noter(GetWindowByIdentifier(kPRF2), kCadrePRF2);
    // The application's preference window is the application's own.
    TWindow* prfa = GetWindowByIdentifier(kPRFA);
    if (prfa == nullptr)
        prfa = TApplicationKiV::GetAppWindowByIdentifier(kPRFA);
    if (prfa != nullptr) {
        wp.fCadres[kCadrePRFA] = CadreDe(prfa);
        if (gPref != nullptr)
            gPref->fCadrePartage = CadreDe(prfa);
    }
    noter(GetPal(kPal1065), kCadre1065);
    noter(GetPal(kPal1073), kCadre1073);
    for (int i = 0; i < kNbPalID; ++i)
        if (TWindow* w = GetPal(gPalID[i])) {
            wp.fPalettes[i] = CadreDe(w);
            auto* pal = dynamic_cast<TFloatWindowKiV*>(w);
            wp.fEtats[i] = pal != nullptr && pal->IsMinimal() ? 1 : 0;
        }
}

void TKivDoc::RestoreGlobalsPrefsKiv() {
    RestoreDocumentPrefs();
    const WindowParam& wp = *fPrefs->fWindowParam;
    auto placer = [&](TWindow* w, int cadre, bool keepSize) {
        if (w != nullptr && !CadreVide(wp.fCadres[cadre]))
            Placer(w, wp.fCadres[cadre], keepSize);
    };
    placer(GetPal(IsLayout() ? kPalOutilsLayout : kPalOutils), kCadreOutils, false);
    placer(GetPal(kPalCoordonnees), kCadre1002, false);
    placer(GetWindowByIdentifier(kPRF1), kCadrePRF1, false);
    placer(GetWindowByIdentifier(kPRF2), kCadrePRF2, false);
    placer(GetWindowByIdentifier(kPRFA), kCadrePRFA, false);
    placer(GetPal(kPal1015), kCadre1015, true);
    placer(GetPal(kPal1068), kCadre1068, true);
    const PrefSnap& snap = *fPrefs->fPrefSnap;
    for (const BoutonEtat& b : kBoutonsSnap)
        UpdatePictButtonState(b.code, snap.fSwitch[b.snap] != 0);
}

TWindow* TKivDoc::CreatePalWin(int16_t number, const CLongRect_AC* frame, bool keepSize, std::optional<QPoint> position,
                              bool choose) {
    if (TWindow* w = GetPal(number)) {
        // Hidden with the others, it is asked for all the same.
        w->show();
        w->raise();
        return w;
    }
    const bool place = frame != nullptr && CadreComplet(*frame);
    // The document's own palettes (tools, read-out, work plane) keep the
    // place of their templates; the tool-option palettes keep their distance
    // from the right edge of the screen.
    const bool propre = number == kPalOutils || number == kPalOutilsLayout || number == kPalCoordonnees ||
                        number == kPal1015;
    TWindow* w = CreatePal(kTemplatePalette, number, this, place ? std::nullopt : position, !propre);
    if (w == nullptr)
        throw std::bad_alloc();
    if (auto* pal = dynamic_cast<TFloatWindowKiV*>(w))
        pal->InitPalKiV(number);
    if (place)
        Placer(w, *frame, keepSize);
    else if ((choose && !propre) || number == kPal1015)
        // The work-plane palette, which opens with every drawing, starts
        // from its template's place but covers no other palette.
        PlacerPaletteLibre(w);
    AdopterPalette(w);
    w->show();
    MAJPictButton();
    return w;
}

void TKivDoc::AdopterFenetreCachee(TWindow* window) {
    window->installEventFilter(new FermetureCachee(window));
    TenirAuDessus(window);
}

void TKivDoc::AdopterPalette(TWindow* palette) {
    // A palette is seldom the active window: its buttons' names show all
    // the same.
    palette->setAttribute(Qt::WA_AlwaysShowToolTips);
    palette->installEventFilter(new FermeturePalette(this, palette));
    TenirAuDessus(palette);
}

void TKivDoc::PlacerPaletteLibre(TWindow* w) {
    // The window frames of the palettes already shown: the new one, not yet
    // shown, has the same.
    QMargins cadre;
    std::vector<QRect> prises;
    for (TWindow* o : Windows()) {
        if (o == w || !o->isVisible() || dynamic_cast<TFloatWindowKiV*>(o) == nullptr)
            continue;
        const QRect dehors = o->frameGeometry();
        const QRect dedans = o->geometry();
        cadre = QMargins(dedans.left() - dehors.left(), dedans.top() - dehors.top(), dehors.right() - dedans.right(),
                         dehors.bottom() - dedans.bottom());
        prises.push_back(dehors);
    }
    // Nor does it open over the menus of the document's window.
    if (TWindow* fenetre = GetKiVWin())
        if (auto* barre = fenetre->findChild<QMenuBar*>(); barre != nullptr && barre->isVisible())
            prises.emplace_back(barre->mapToGlobal(QPoint(0, 0)), barre->size());
    // Room for its full size, which the opening command may ask for.
    QSize taille = w->size();
    if (auto* pal = dynamic_cast<TFloatWindowKiV*>(w))
        taille = taille.expandedTo(pal->FullSize());
    taille += QSize(cadre.left() + cadre.right(), cadre.top() + cadre.bottom());
    const QPoint decalage(cadre.left(), cadre.top());
    const auto dejaLa = fPlacesPalettes.find(static_cast<int16_t>(w->Identifier()));
    const QPoint voulu = dejaLa != fPlacesPalettes.end() ? dejaLa->second : w->geometry().topLeft() - decalage;
    const QScreen* ecran = QGuiApplication::screenAt(voulu);
    if (ecran == nullptr)
        ecran = QGuiApplication::primaryScreen();
    if (ecran == nullptr)
        return;
    const QPoint coin = PlacePalette(voulu, taille, prises, ecran->availableGeometry());
    w->setGeometry(QRect(coin + decalage, w->size()));
}

void TKivDoc::FermerPalette(TWindow* palette) {
    // Opened again in this session, it comes back where the user left it.
    if (palette->Identifier() <= 0x7FFF && palette->Identifier() != 0)
        fPlacesPalettes[static_cast<int16_t>(palette->Identifier())] = palette->frameGeometry().topLeft();
    // Only a hidden palette would come back with its document.
    DeleteWindow(palette);
}

void TKivDoc::DoSetupPictButton(TWindow* window) {
    const kiv::qt::Modifiers m = kiv::qt::InputState::Get().CurrentModifiers();
    PourChaqueVue<TPictButton>(*this, [&](TPictButton* b, TWindow* w) {
        if (window != nullptr && w != window)
            return;
        if (auto* icone = dynamic_cast<BSmallIcon*>(b))
            icone->SetUpIcon(m.control);
        else
            b->SetUpPict(m.option);
    });
}

TWindow* TKivDoc::CreatePalTool() {
    const int16_t number = IsLayout() ? kPalOutilsLayout : kPalOutils;
    TWindow* w = CreatePalWin(number, &fPrefs->fWindowParam->fCadres[kCadreOutils], false);
    if (TView* snak = w->FindSubView(FourCharCode("SNAK")))
        snak->setEnabled(false);
    return w;
}

TWindow* TKivDoc::CreatePalCoord() {
    TWindow* w = CreatePalWin(kPalCoordonnees, &fPrefs->fWindowParam->fCadres[kCadre1002], true);
    for (uint32_t id : {FourCharCode("xxxx"), FourCharCode("yyyy"), FourCharCode("zzzz"), FourCharCode("zooN"),
                        FourCharCode("zooD"), FourCharCode("gxxx"), FourCharCode("gyyy")})
        if (TView* v = w->FindSubView(id))
            v->setEnabled(false);
    return w;
}

void TKivDoc::UpdatePictButtonState(uint32_t code, bool pressed) {
    PourChaqueVue<TPictButton>(*this, [&](TPictButton* b, TWindow*) {
        if (b->Identifier() == code && b->Signature() != kSignaturePictButton) {
            b->SetEnfonce(pressed);
            if (b->isVisible())
                b->update();
        }
    });
}

void TKivDoc::MAJPictButton(TWindow* window) {
    const int32_t c = ActiveToolCommand();
    PourChaqueVue<TPictButton>(*this, [&](TPictButton* b, TWindow* w) {
        if (window != nullptr && w != window)
            return;
        // Every button names its command; one whose command the program
        // does not have yet cannot be pressed.
        const auto commande = static_cast<int16_t>(b->CommandNumber());
        if (commande > 0) {
            // By the button's own state: a palette's size may hide it.
            const bool disponible = CommandeDisponible(commande);
            if (EnabledByOwner(*b) != disponible) {
                b->setEnabled(disponible);
                b->update();
            }
            const char* nom = TexteCommande(commande, 0);
            const QString bulle = std::strcmp(nom, "?") == 0 ? QString() : QString::fromStdString(kiv::platform::MacRomanToUtf8(nom));
            if (b->toolTip() != bulle)
                b->setToolTip(bulle);
        }
        if (b->Signature() != kSignaturePictButton)
            return;
        const bool actif = c != 0 && static_cast<int32_t>(b->CommandNumber()) == c;
        if (actif || b->IsEnfonce()) {
            b->SetEnfonce(actif);
            b->update();
        }
    });
}

// ---------------------------------------------------------------------------
// Messages

void TKivDoc::AfficheMessageV(const char* format, va_list args) {
    std::vsnprintf(gAfficheMessageBuffer, sizeof gAfficheMessageBuffer, format, args);
    ++fNbMessages;
    TWindow* w = GetKiVWin();
    TView* line = w != nullptr ? w->FindSubView(kiv::qt::kMessageLine) : nullptr;
    if (line != nullptr)
        line->SetText(kiv::platform::MacRomanToUtf8(gAfficheMessageBuffer));
}

void TKivDoc::AfficheMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    AfficheMessageV(format, args);
    va_end(args);
}

void TKivDoc::AfficheMessageSon(int32_t sound, const char* format, ...) {
    if (gPref == nullptr || gPref->fSwitches9[kSwitchNoBeep] == 0)
        MessageSonore(sound);
    va_list args;
    va_start(args, format);
    AfficheMessageV(format, args);
    va_end(args);
}

void TKivDoc::SetCouleurMessage(bool flag) {
    TWindow* w = GetKiVWin();
    auto* line = w != nullptr ? dynamic_cast<kiv::qt::TStaticText*>(w->FindSubView(kiv::qt::kMessageLine)) : nullptr;
    if (line != nullptr)
        line->SetBackground(flag ? CouleurMessage(true) : CouleurMessage(false));
}

void TKivDoc::PostAlerteCommand(uint32_t message) {
    PostAlerte(message);
}

void TKivDoc::PostAlerteStrCommand(const char* text) {
    kiv::qt::CommandQueue::Get().Post(std::make_unique<TCommandAlerteStrKiV>(kCmdAlerte, text));
}

// ---------------------------------------------------------------------------
// Journal: "<day>/<month>/<year>-<h>:<m>:<s>\t", then "<message> " when there
// is a message, then "\"<name>\"\t" when there is a name, then a newline.

void TKivDoc::WriteJournalES(const char* name, const char* message) {
    const std::filesystem::path path = kiv::platform::DiagnosticFile("Journal.txt");
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (f == nullptr)
        return;
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char date[32];
    std::strftime(date, sizeof date, "%d/%m/%Y-%H:%M:%S", &t);
    std::fprintf(f, "%s\t", date);
    if (message != nullptr)
        std::fprintf(f, "%s ", message);
    if (name != nullptr)
        std::fprintf(f, "\"%s\"\t", name);
    std::fputc('\n', f);
    std::fclose(f);
}
