// The document's state commands (numbers above 30999): the snap and history
// switches, the grid, the preference pages and palettes, library reloads, the
// visible box, the named drawing shown, the hidden-line display, extra
// windows, regeneration and the database's information and dump.
#include "application/InterfaceFonction.h"
#include "application/TApplicationKiV.h"
#include "application/TCommandKiV.h"
#include "application/TKiVView.h"
#include "application/TKiVWin.h"
#include "application/TKivDoc.h"
#include "application/TPictButton.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Regeneration.h"
#include "database/SelectionBDD.h"
#include "elements/BddListe.h"
#include "foundation/Alerte.h"
#include "platform/Folders.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TWindow.h"
#include "platform/qt/WindowIds.h"
#include "values/PersParam.h"
#include "values/PreferenceApp.h"
#include "values/PreferenceDoc.h"
#include "values/PreferenceDocFichier.h"
#include "values/ProjParam.h"
#include "values/Trame.h"
#include "views/TDessin.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>
#include <filesystem>
#include <system_error>

using kiv::platform::FourCharCode;
using kiv::qt::TWindow;

int16_t TKivDoc::gCompteurFleches = 0;

namespace {

// Used for both a page command with no opener installed and a palette that cannot be created; in
// each case the command number is the argument put into the text.
constexpr int16_t kMessageInconnu = 161;
constexpr int16_t kMessageInfo = 162;
constexpr int16_t kMessageHistOn = 184;
constexpr int16_t kMessageHistOff = 185;
constexpr int16_t kQuestionRestaurer = 202;
constexpr int16_t kMessageTousDessins = 225;
constexpr int16_t kMessageSeulDessin = 226;
// The text is filled with the twelve counters of CompterElement in array order, so its fields and
// that array must change together.
constexpr int16_t kMessageComptes = 330;
constexpr int16_t kMessageInfoNonEcrite = 331;
constexpr int16_t kMessageFichierNonEcrit = 9;
constexpr int32_t kSonHistorique = 0x50000;
constexpr int32_t kSonErreur = 0x40000;

// These are full window identifiers. PRF1 and PRF2 are the two preference windows refreshed by
// UpdatePalPref, PRF2 is also the one that 31028 and 32108 close, and PRFA is hidden or closed
// along with the palettes.
constexpr uint32_t kPRF1 = FourCharCode("PRF1");
constexpr uint32_t kPRF2 = FourCharCode("PRF2");
constexpr uint32_t kPRFA = FourCharCode("PRFA");

// These three hooks are shared by all documents and stay null until set. Each caller copes with a
// null: OuvrirPage shows a message, UpdatePalKiV and UpdatePalPref do nothing, and
// UpdatePalBibliotheque falls back on UpdatePalKiV.
TKivDoc::OuvreurPage gOuvreurPage = nullptr;
TKivDoc::RafraichirValeurs gRafraichir = nullptr;
TKivDoc::RafraichirBibliotheque gRafraichirBibliotheque = nullptr;

// The last pages opened, program-wide.
constexpr int16_t kPremierePageDoc = 32100;
constexpr int16_t kPremierePageListe = 32114;
// Holds the number after CommandePage, never the second number of a pair. The list variable below
// can also hold 31028 or 32108, which CommandeEtat compares to decide between opening and closing.
int16_t gDernierePageDoc = kPremierePageDoc;
int16_t gDernierePageListe = kPremierePageListe;
// The show/hide toggle of 31004: the first use hides.
bool gMontrerPalettes = false;
// The screen-buffer switch of 32225.
bool gTamponEcran = false;

// The snap switches: command, switch, button.
struct Bascule {
    int16_t commande;
    // Index into PrefSnap::fSwitch; BasculerSnap flips that entry between 0 and 1.
    int snap;
    // Identifier given to UpdatePictButtonState, so that the button follows the switch.
    uint32_t bouton;
};
// CommandeEtat searches this table before its switch, so a number added here would hide a case of
// the same number there. 31025 is left out because it goes through SwapHist, has its own message
// and opens a page with the option key.
constexpr Bascule kBascules[] = {
    {31026, PrefSnap::kSnap, FourCharCode("SNAP")},          {31043, PrefSnap::kAutoHist, FourCharCode("AHIS")},
    {31045, PrefSnap::kZSnap, FourCharCode("SNPZ")},         {31046, PrefSnap::kXSnap, FourCharCode("SNPX")},
    {31047, PrefSnap::kPSnap, FourCharCode("SNPP")},         {31048, PrefSnap::kOSnap, FourCharCode("SNPO")},
    {31049, PrefSnap::kLSnap, FourCharCode("SNPL")},         {31050, PrefSnap::kSnapExtremite, FourCharCode("SNPK")},
    {31051, PrefSnap::kSnapGreen1, FourCharCode("SNPI")},    {31052, PrefSnap::kSnapGreen2, FourCharCode("SNPY")},
    {31056, PrefSnap::kVSnap, FourCharCode("SNPV")},
};

// Document pages and list pages by command.
struct PageCommande {
    int16_t commande;
    TKivDoc::Page page;
    // Selects which last-page variable remembers the command: gDernierePageListe when true,
    // gDernierePageDoc when false.
    bool liste;
};
// This table is searched before anything else in CommandeEtat, and the first match wins. 32108 is
// not in it because its case in the switch may close the window instead of opening a page.
constexpr PageCommande kPages[] = {
    {32100, TKivDoc::Page::kAffichage, false},   {32101, TKivDoc::Page::kGrid, false},
    {32102, TKivDoc::Page::kSnap, false},        {32103, TKivDoc::Page::kElemParam, false},
    {32104, TKivDoc::Page::kStyleCot, true},     {32193, TKivDoc::Page::kStyleCot, true},
    {32105, TKivDoc::Page::kStyleHac, true},     {32106, TKivDoc::Page::kStyleTxt, true},
    {32194, TKivDoc::Page::kStyleTxt, true},     {32107, TKivDoc::Page::kWP, true},
    {32109, TKivDoc::Page::kPref2, true},        {32110, TKivDoc::Page::kSpecial, false},
    {32190, TKivDoc::Page::kSpecial, false},     {32111, TKivDoc::Page::kPrint, false},
    {32197, TKivDoc::Page::kPrint, false},       {32112, TKivDoc::Page::kAccLib, true},
    {32263, TKivDoc::Page::kAccLib, true},       {32113, TKivDoc::Page::kUnit, true},
    {32114, TKivDoc::Page::kLayer, true},        {32117, TKivDoc::Page::kHuiLib, true},
    {32196, TKivDoc::Page::kHuiLib, true},       {32120, TKivDoc::Page::kPersSection, true},
    {32192, TKivDoc::Page::kPersSection, true},  {32121, TKivDoc::Page::kPerspective, false},
    {32191, TKivDoc::Page::kPerspective, false}, {32123, TKivDoc::Page::kOpenGL, false},
    {32118, TKivDoc::Page::kAcc2Lib, true},
};
// The number a page is opened with (the second number of a pair is its
// first's).
int16_t CommandePage(int16_t c) {
    // For example 32193 gives 32104, so both numbers leave the same value in gDernierePageListe
    // and reach the opener as one command. A number without a twin comes back unchanged.
    switch (c) {
        case 32193: return 32104;
        case 32194: return 32106;
        case 32190: return 32110;
        case 32197: return 32111;
        case 32263: return 32112;
        case 32196: return 32117;
        case 32192: return 32120;
        case 32191: return 32121;
        default: return c;
    }
}

// Closes `window` once the current command is over.
void FermerPlusTard(TWindow* window) {
    // The window travels as the command's context. The cast in DoIt gives null when the context is
    // not a TWindow, and then nothing is closed.
    struct Fermer : kiv::qt::TCommand {
        using TCommand::TCommand;
        void DoIt() override {
            if (auto* w = dynamic_cast<TWindow*>(Context()))
                w->close();
        }
    };
    // A null window posts nothing, so callers may pass the result of a lookup directly.
    if (window != nullptr)
        kiv::qt::CommandQueue::Get().Post(std::make_unique<Fermer>(31, window));
}

}  // namespace

void TKivDoc::SetOuvreurPage(OuvreurPage ouvreur) { gOuvreurPage = ouvreur; }
TKivDoc::OuvreurPage TKivDoc::GetOuvreurPage() { return gOuvreurPage; }
void TKivDoc::SetRafraichirValeurs(RafraichirValeurs rafraichir) { gRafraichir = rafraichir; }
TKivDoc::RafraichirValeurs TKivDoc::GetRafraichirValeurs() { return gRafraichir; }
void TKivDoc::SetRafraichirBibliotheque(RafraichirBibliotheque rafraichir) { gRafraichirBibliotheque = rafraichir; }
TKivDoc::RafraichirBibliotheque TKivDoc::GetRafraichirBibliotheque() { return gRafraichirBibliotheque; }
int16_t TKivDoc::DernierePageDoc() { return gDernierePageDoc; }
int16_t TKivDoc::DernierePageListe() { return gDernierePageListe; }
// Puts the program-wide state back to its starting values: pages 32100 and 32114, and a show/hide
// toggle whose next use hides.
void TKivDoc::RAZDernieresPages() {
    gDernierePageDoc = kPremierePageDoc;
    gDernierePageListe = kPremierePageListe;
    gMontrerPalettes = false;
    gTamponEcran = false;
}

// Without an opener the command number is shown and kFaitSansMessage is returned, so that this
// text stays in the message line. With one, the answer is kFait whatever the opener did, as it
// reports nothing back.
int16_t TKivDoc::OuvrirPage(Page page, int16_t command) {
    if (gOuvreurPage == nullptr) {
        AfficheMessage(GetKivMessage(kMessageInconnu), static_cast<int>(command));
        return kFaitSansMessage;
    }
    gOuvreurPage(*this, page, command);
    return kFait;
}

// Windows are matched on the low 16 bits of their identifier, and only the first match is
// refreshed. No matching window is a normal case and does nothing.
void TKivDoc::UpdatePalKiV(int16_t number, uint32_t value) {
    if (gRafraichir == nullptr)
        return;
    for (TWindow* w : Windows())
        if (static_cast<int16_t>(w->Identifier()) == number) {
            gRafraichir(w, value);
            return;
        }
}

// Also requires the palette signature, which keeps a window of another kind with the same low 16
// bits from being taken for the library palette. Without a library hook it passes value 0 to
// UpdatePalKiV, which makes no signature test.
void TKivDoc::UpdatePalBibliotheque(int16_t number) {
    if (gRafraichirBibliotheque == nullptr) {
        UpdatePalKiV(number, 0);
        return;
    }
    for (TWindow* w : Windows())
        if (static_cast<int16_t>(w->Identifier()) == number && w->Signature() == kSignaturePalette) {
            gRafraichirBibliotheque(w);
            return;
        }
}

// Looks the windows up by their whole identifier, unlike UpdatePalKiV, and may refresh both. A
// window that is not open is skipped.
void TKivDoc::UpdatePalPref(uint32_t value) {
    if (gRafraichir == nullptr)
        return;
    for (uint32_t id : {kPRF1, kPRF2})
        if (TWindow* w = GetWindowByIdentifier(id))
            gRafraichir(w, value);
}

// ---------------------------------------------------------------------------
// Dispatch

int16_t TKivDoc::CommandeEtat(int16_t command) {
    // Commands are tried in three steps: page table, snap table, then the switch. A number found
    // in none of them returns kPasPourMoi, which leaves it to another handler.
    for (const PageCommande& p : kPages)
        if (p.commande == command) {
            // The number is stored before the page is opened, so it is remembered even when
            // OuvrirPage finds no opener.
            const int16_t c = CommandePage(command);
            (p.liste ? gDernierePageListe : gDernierePageDoc) = c;
            return OuvrirPage(p.page, c);
        }
    for (const Bascule& b : kBascules)
        if (b.commande == command)
            return BasculerSnap(command);
    switch (command) {
        case kCmdPaletteOutils:
            CreatePalTool();
            return kFait;
        case kCmdAfficherPalettes:
            ToutesPalettes(false);
            return kFait;
        case kCmdFermerPalettes:
            ToutesPalettes(true);
            return kFait;
        case 31025:
            // With the option key the command is run again as page 32102, so the page table also
            // records it as the last document page.
            if (IsKivOptionKeyDown())
                return CommandeEtat(32102);
            return BasculerSnap(command);
        case 31027:
            if (IsKivOptionKeyDown())
                return CommandeEtat(32101);
            fPrefs->fTrame->SwapTrame();
            UpdatePictButtonState(FourCharCode("GRID"), fPrefs->fTrame->fCalage != 0);
            return kFait;
        case 31028:
        case 32108: {
            // A repeated command closes its own page. The first 32108 stores 32108 and opens; a
            // second one finds the same number and an open PRF2 and closes it. If 31028 came in
            // between, the stored number differs and the page is opened instead. The window test
            // matters because closing does not reset the stored number: once PRF2 is gone, the
            // same command must open it again.
            TWindow* prf2 = GetWindowByIdentifier(kPRF2);
            if (gDernierePageListe == command && prf2 != nullptr) {
                FermerPlusTard(prf2);
                return kFait;
            }
            gDernierePageListe = command;
            // 31028 opens the layer page with number 32114 but is remembered as 31028, so a page
            // opened directly by 32114 does not count as its own and is not closed by it.
            return command == 31028 ? SelectPalPrefLayer(32114) : SelectPalDrawing(32108);
        }
        case 31029:
        case 31036:
        case 31054:
        case 31055: {
            // The third argument repeats the command for 31029 and 31036 and is 0 for 31054 and
            // 31055.
            const int16_t r = CreerFonction(command, command, command == 31029 || command == 31036 ? command : 0);
            return r;
        }
        case kCmdEnregistrerPreferences:
            if (const int16_t err = SaveGlobalsPrefsKiv(); err != 0) {
                // The defaults are not saved: the user hears it rather than
                // being told the command was done.
                const std::string raison = "error " + std::to_string(err);
                AfficheMessageSon(kSonErreur, GetKivMessage(kMessageFichierNonEcrit),
                                  PreferenceDocFichier::Chemin(FichierPreferences()).string().c_str(),
                                  raison.c_str());
                return kFaitSansMessage;
            }
            return kFait;
        case 31031:
            // Any answer other than 'okok' leaves the preferences alone, and the command still
            // counts as done.
            if (Question2(kQuestionRestaurer) == FourCharCode("okok")) {
                RestoreGlobalsPrefsKiv();
                Tracer(2);
            }
            return kFait;
        case 31033:
        case 31034:
        case 31035:
            RechargerBibliotheque(command);
            return kFait;
        case 31037:
        case 31038:
            fPrefs->fTrame->fAngle.Set(0.0);
            UpdatePalPref(0);
            Tracer(3);
            return kFait;
        case 31039:
            if (!fBase)
                return kPasPourMoi;
            // dessinCourant at 0 means that no named drawing has been chosen, so there is nothing
            // to switch and the page is opened for a choice. The sign flip in BasculerDessin would
            // leave 0 unchanged.
            if (IsKivOptionKeyDown() || fBase->dessinCourant == 0) {
                // The named-drawing page, opened (never closed) as the last
                // list page.
                gDernierePageListe = 32108;
                return SelectPalDrawing(32108);
            }
            BasculerDessin();
            // Its own message stays in the line.
            return kFaitSansMessage;
        case 31040:
            // Run through 32108 so that it shares the remembered number, and with it the closing
            // on a second use.
            return CommandeEtat(32108);
        case 31041:
        case 31042:
        case 31057:
            UpdatePersOnOff(command);
            Tracer(3);
            return kFait;
        case 32099:
        case 32224:
        case 32242:
            return kFait;
        case 32126: {
            // The result is null when the palette could not be created. The message has then been
            // shown already, and only the resizing is skipped.
            if (TWindow* w = CreatePalWinSiModele(command, kPal1068, &fPrefs->fWindowParam->fCadres[3]))
                w->adjustSize();
            return kFait;
        }
        case 32208: {
            // Tested before anything changes: if no factory knows the command, the box keeps its
            // present visibility and the command is declined.
            FabriqueFonctions* fabrique = GetFabriqueFonctions();
            if (fabrique == nullptr || !fabrique->Connait(command))
                return kPasPourMoi;
            // The visible box is shown while it is being defined.
            fPrefs->fBaseParam->fVisible = 1;
            // The flag is held both in the document's preferences and in the database, and both
            // are set here so that they agree.
            if (fBase)
                fBase->boiteAccVisible = 1;
            UpdatePalPref(FourCharCode("bvis"));
            return CreerFonction(command, command);
        }
        case 32209:
        case 32255:
            if (!fBase)
                return kPasPourMoi;
            // 32255 fits the box to the extent of the database; 32209 sets it to zero.
            BoiteVisible(command == 32255);
            return kFait;
        case 32225:
            gTamponEcran = !gTamponEcran;
            PrintMessage("Screen Buffer : %s", gTamponEcran ? "enabled" : "disabled");
            return kFaitSansMessage;
        case 32227:
            if (!fBase)
                return kPasPourMoi;
            // The option key gives the count by element type; without it the totals are shown and
            // the dump file is written.
            if (IsKivOptionKeyDown())
                CompterElement();
            else
                InfoBDD();
            return kFaitSansMessage;
        case 32228:
            Tracer(1);
            return kFait;
        case 32229:
            if (!fBase)
                return kPasPourMoi;
            // One undo step brings the drawing back as it was.
            fBase->ReserveData();
            Regeneration::ExecuteAllHistorique(*fBase, 1);
            Tracer(1);
            return kFait;
        case kCmdPalette1015:
            CreatePalWinSiModele(command, kPal1015, &fPrefs->fWindowParam->fCadres[1]);
            return kFait;
        case kCmdPaletteCoordonnees:
            CreatePalCoord();
            return kFait;
        case 32260:
            // A null window means that none was created, and kFaitSansMessage keeps the command
            // from being announced as done.
            return NouvelleFenetre() != nullptr ? kFait : kFaitSansMessage;
        case kCmdFocusDessin:
            if (kiv::qt::TView* view = GetKiVView()) {
                if (!view->hasFocus())
                    view->setFocus();
                view->BecomeTarget();
            }
            return kFait;
        default:
            return kPasPourMoi;
    }
}

bool TKivDoc::CommandeEtatDisponible(int16_t command) const {
    // Follows the same order as CommandeEtat: the two tables first, then single numbers. Every
    // page depends on the opener hook, while the snap switches are always available. A new command
    // must be added here as well, since an unlisted number answers false.
    for (const PageCommande& p : kPages)
        if (p.commande == command)
            return gOuvreurPage != nullptr;
    for (const Bascule& b : kBascules)
        if (b.commande == command)
            return true;
    switch (command) {
        case 31028: case 31040: case 32108: case 32109: case 32189: case 32199:
            return gOuvreurPage != nullptr;
        case 31039:
            return fBase != nullptr;
        case 31000: case 31004: case 31005: case 31025: case 31027: case 31030: case 31031: case 31033:
        case 31034: case 31035: case 31037: case 31038: case 31041: case 31042: case 31057: case 32099:
        case 32209: case 32224: case 32225: case 32227: case 32228: case 32229: case 32230: case 32235:
        case 32242: case 32255: case 32260: case 32302:
            return true;
        default:
            return false;
    }
}

// ---------------------------------------------------------------------------
// Switches

int16_t TKivDoc::BasculerSnap(int16_t command) {
    PrefSnap& snap = *fPrefs->fPrefSnap;
    if (command == 31025) {
        // The state is read back after the swap, so the message, the button and the message colour
        // all show the new value.
        snap.SwapHist();
        const bool on = snap.fSwitch[PrefSnap::kHist] != 0;
        AfficheMessageSon(kSonHistorique, "%s", GetKivMessage(on ? kMessageHistOn : kMessageHistOff));
        UpdatePictButtonState(FourCharCode("HIST"), on);
        SetCouleurMessage(on);
        return kFaitSansMessage;
    }
    for (const Bascule& b : kBascules)
        if (b.commande == command) {
            // Any non-zero value counts as on and becomes 0; only 0 becomes 1.
            snap.fSwitch[b.snap] = snap.fSwitch[b.snap] == 0 ? 1 : 0;
            UpdatePictButtonState(b.bouton, snap.fSwitch[b.snap] != 0);
            return kFait;
        }
    return kPasPourMoi;
}

void TKivDoc::BasculerDessin() {
    // The sign carries the mode and the absolute value the drawing. From -3 it becomes 3 and only
    // drawing 3 is shown; the next call gives -3, which shows all drawings but keeps the number
    // for the call after. The caller must rule out 0 and a null database.
    fBase->dessinCourant = -fBase->dessinCourant;
    const bool seul = fBase->dessinCourant > 0;
    if (seul) {
        uint32_t n = static_cast<uint32_t>(fBase->dessinCourant);
        fBase->DoToAll(&kiv::database::ShowOnlyDrawing, &n);
    } else {
        fBase->DoToAll(&kiv::database::ShowAllDrawing, nullptr);
    }
    fBase->Unlock();
    // Drawn first: the message is what the line keeps.
    Tracer(3);
    AfficheMessage("%s", GetKivMessage(seul ? kMessageSeulDessin : kMessageTousDessins));
    UpdatePictButtonState(FourCharCode("DRWG"), seul);
}

bool TKivDoc::AffichagePers() const {
    // Answers false while the preferences or their perspective part do not exist, whereas
    // UpdatePersOnOff and MajBoutonPers need both to be there.
    return fPrefs != nullptr && fPrefs->fPersParam != nullptr && fPrefs->fPersParam->fAffichePers != 0;
}

void TKivDoc::UpdatePersOnOff(int16_t command) {
    // 31042 turns the display on with the section at 0, and 31041 turns it on with the section at
    // 1. Any other command, such as 31057, turns it off and leaves the section value as it was.
    PersParam& p = *fPrefs->fPersParam;
    switch (command) {
        case 31042:
            p.fAffichePers = 1;
            p.SetCoupe(0);
            break;
        case 31041:
            p.fAffichePers = 1;
            p.SetCoupe(1);
            break;
        default:
            p.fAffichePers = 0;
            break;
    }
    MajBoutonPers();
}

void TKivDoc::MajBoutonPers() {
    const PersParam& p = *fPrefs->fPersParam;
    // The button offers the next state, not the present one. Off offers 31042, on with section 0
    // offers 31041, and on with section 1 offers 31057, which turns the display off and closes the
    // cycle.
    const int16_t offert = p.fAffichePers == 0 ? 31042 : p.GetCoupe() == 0 ? 31041 : 31057;
    for (TWindow* w : Windows()) {
        // The tool palette's 'PERS' is the perspective tool's own button.
        if (w->Signature() != TKiVWin::kSignature)
            continue;
        if (auto* b = dynamic_cast<TPictButton*>(w->FindSubView(FourCharCode("PERS")))) {
            // The button goes on round the cycle: it posts what it shows.
            b->SetPictureRsrcID(offert, true);
            b->SetCommandNumber(static_cast<uint32_t>(offert));
        }
    }
}

// ---------------------------------------------------------------------------
// Palettes and windows

kiv::qt::TWindow* TKivDoc::CreatePalWinSiModele(int16_t command, int16_t number, const CLongRect_AC* frame,
                                                 std::optional<QPoint> position, bool choose) {
    // Only bad_alloc is turned into a message and a null result; any other exception goes on to
    // the caller.
    try {
        return CreatePalWin(number, frame, false, position, choose);
    } catch (const std::bad_alloc&) {
        // A palette the program has no template for yet.
        AfficheMessage(GetKivMessage(kMessageInconnu), static_cast<int>(command));
        return nullptr;
    }
}

void TKivDoc::ToutesPalettes(bool fermer) {
    // The windows are gathered first and handled afterwards, so that none is closed while
    // Windows() is being walked.
    std::vector<TWindow*> fenetres;
    for (TWindow* w : Windows()) {
        // The tool, coordinate and 1015 palettes are left out, so they are neither hidden nor
        // closed here. PRFA is taken whatever its signature.
        const bool palette = w->Signature() == kSignaturePalette && w->Identifier() != kPalOutils &&
                             w->Identifier() != kPalCoordonnees && w->Identifier() != kPal1015;
        if (palette || w->Identifier() == kPRFA)
            fenetres.push_back(w);
    }
    for (TWindow* w : fenetres) {
        if (fermer) {
            FermerPalette(w);
        } else {
            // Every window gets the same state instead of being flipped on its own, so palettes
            // that were partly hidden come back into step. The toggle is reversed only after the
            // loop, and closing leaves it unchanged.
            w->setVisible(gMontrerPalettes);
        }
    }
    if (!fermer)
        gMontrerPalettes = !gMontrerPalettes;
}

TWindow* TKivDoc::NouvelleFenetre() {
    // Taken before the new window is created, so that it is the drawing current at the time of the
    // command and not the new one.
    TDessin* avant = GetDessin();
    TWindow* w = NewKiVWin();
    if (w == nullptr)
        return nullptr;
    auto* vue = dynamic_cast<TKiVView*>(w->FindSubView(kiv::qt::kDrawingView));
    TDessin* d = vue != nullptr ? vue->Contexte() : nullptr;
    // The new view starts as a copy of the earlier one: all its photos, the current photo under
    // the same index, then origin and scale. If either drawing is absent the window keeps the view
    // it was created with, and it is still returned.
    if (d != nullptr && avant != nullptr) {
        for (uint32_t i = 0; i < TDessin::kNbPhotos; ++i)
            d->SetPhoto(i, avant->GetPhoto(i));
        const Photo p = avant->GetCurrentPhoto();
        d->InitProjectionPhoto(avant->GetIndexPhoto(), p);
        XPoint2 origine;
        int32_t num = 1, den = 1;
        avant->GetEchelle(&origine, &num, &den);
        // The scale comes after the projection is set up, so the earlier view's origin and ratio
        // are the last values applied.
        d->SetScale(&origine, num, den, 1);
        vue->InvalidateAll(true, true);
    }
    // Its bottom bar shows the document's switches.
    MajBoutonsEtat();
    MAJPictButton();
    return w;
}

void TKivDoc::RechargerBibliotheque(int16_t command) {
    if (!fBase)
        return;
    // 31033 takes the Acc3 list, 31034 the Hui list and any other command the Acc2 list, which for
    // CommandeEtat means 31035.
    ListeTrier* liste = command == 31033   ? fBase->GetAcc3Liste()
                        : command == 31034 ? fBase->GetHuiListe()
                                           : fBase->GetAcc2Liste();
    // A list of another class, or a null one, is not updated, but the extent, the palette and the
    // drawing are still refreshed.
    if (auto* bibliotheques = dynamic_cast<BddListe*>(liste))
        bibliotheques->UpdateAll(fBase.get(), this);
    fBase->CalculEncombrement(true);
    if (command == 31035) {
        UpdatePalBibliotheque(BddListe::kPaletteAcc2);
        // Only the Acc2 reload also recalculates in the database, and the option key's state is
        // passed on to it. It runs before Tracer, so the drawing shows the result.
        fBase->RecalculAcc2(IsKivOptionKeyDown());
    } else {
        UpdatePalBibliotheque(command == 31033 ? BddListe::kPaletteAcc3 : BddListe::kPaletteHui3);
    }
    Tracer(1);
}

void TKivDoc::BoiteVisible(bool etendue) {
    // Both corners start at the origin, so without etendue the box is reset to zero size.
    XPoint3 min(0, 0, 0), max(0, 0, 0);
    if (etendue)
        fBase->GetEncombrement(&min, &max);
    // The box is kept twice, in the database and in the document's preferences, and both copies
    // must receive the same corners. The preference windows are refreshed last, once the values
    // are in place.
    fBase->boiteAccMin = min;
    fBase->boiteAccMax = max;
    BaseParam& b = *fPrefs->fBaseParam;
    b.fXMin.Set(min.x);
    b.fYMin.Set(min.y);
    b.fZMin.Set(min.z);
    b.fXMax.Set(max.x);
    b.fYMax.Set(max.y);
    b.fZMax.Set(max.z);
    fBase->Modified(1);
    Tracer(2);
    UpdatePalPref(0);
}

// ---------------------------------------------------------------------------
// Information

void TKivDoc::CompterElement() {
    if (!fBase)
        return;
    // Each slot is one field of the message. Types matched by no branch are not counted, so the
    // sum can be lower than the number of elements.
    long n[12] = {};
    const uint32_t total = fBase->GetNbElem();
    // Identifiers run from 1 to the element count inclusive. A number may have no element behind
    // it, hence the null test.
    for (uint32_t id = 1; id <= total; ++id) {
        ElemBase* e = fBase->GetElem(id);
        if (e == nullptr)
            continue;
        const int32_t t = e->GetType();
        if (t == ElemType::kBloc) ++n[0];
        else if (t == ElemType::kOuv) ++n[1];
        else if (t == ElemType::kSegment3) ++n[2];
        else if (t == ElemType::kCercle) ++n[3];
        else if (t == ElemType::kTexte) ++n[4];
        else if ((t & 0xFF) == 12) ++n[5];
        else if (t == ElemType::kAccessoire3D) {
            // An accessory whose parent is a kOuv goes to slot 7. One with another parent, with no
            // parent (identifier 0) or with a parent that is not found goes to slot 6.
            ElemBase* pere = e->GetIDPere() != 0 ? fBase->GetElem(e->GetIDPere()) : nullptr;
            ++n[pere != nullptr && pere->GetType() == ElemType::kOuv ? 7 : 6];
        } else if (t == ElemType::kContour) ++n[8];
        else if (t == ElemType::kContourPiece) ++n[9];
        else if (t == ElemType::kMultiFace) ++n[10];
        else if (t == ElemType::kRaccordL || t == ElemType::kRaccordT || t == ElemType::kRaccord18) ++n[11];
    }
    fBase->Unlock();
    PrintMessage(GetKivMessage(kMessageComptes), n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], n[9],
                 n[10], n[11]);
}

// Shows the totals for the whole database and for the selected elements, then writes the dump. A
// failed dump puts its own message after the totals. It needs a database, which CommandeEtat
// checks before calling.
void TKivDoc::InfoBDD() {
    long selection = 0, tailleSelection = 0;
    const uint32_t total = fBase->GetNbElem();
    for (uint32_t id = 1; id <= total; ++id) {
        ElemBase* e = fBase->GetElem(id);
        if (e != nullptr && e->Is(ElemFlag::kSelection)) {
            ++selection;
            tailleSelection += static_cast<long>(e->GetTaille());
        }
    }
    fBase->Unlock();
    AfficheMessage(GetKivMessage(kMessageInfo), static_cast<long>(total), static_cast<long>(fBase->GetTailleData()),
                   selection, tailleSelection);
    if (!EcrireInfoBDD())
        AfficheMessage(GetKivMessage(kMessageInfoNonEcrite),
                       kiv::platform::DiagnosticFile("InfoBDD.txt").string().c_str());
}

// Returns true only when the complete dump stands under its final name. When the file cannot be
// opened, written, closed or renamed it returns false, and the earlier dump is not replaced.
bool TKivDoc::EcrireInfoBDD() const {
    if (!fBase)
        return false;
    const std::filesystem::path chemin = kiv::platform::DiagnosticFile("InfoBDD.txt");
    // Written beside the last dump, which it replaces only once whole.
    std::filesystem::path temporaire = chemin;
    // Appends to the whole name, giving InfoBDD.txt.tmp in the same folder, so the final step is a
    // rename and not a copy.
    temporaire += ".tmp";
    std::FILE* f = std::fopen(temporaire.c_str(), "w");
    if (f == nullptr)
        return false;
    // Six heading rows printed one above the other over the flag columns. All have 20 characters,
    // which keeps the columns after them aligned.
    static const char* const kSuffixes[] = {"uuuus---pvvvvvvcecss", "uuuueHsmrcnecctafaee", "uuuulIiiolecaaylfcll",
                                            "uuuucSmntifrclpaahee", "uuuuaTpmhpfahqebcetc", "uuuuu----vvvvvv-----"};
    // The text is written as raw bytes: \x90 is the e with circumflex in Mac Roman, so the file is
    // not UTF-8.
    std::fputs("tp=type, id=identifier, pr=pere, fp=frere (m\x90me pere), mr=mere, fm frere (m\x90me mere)\n", f);
    std::fputs("f=1er fils,flag,tai=taille, tam=taille maxi,tah=taille historique\n\n", f);
    for (const char* s : kSuffixes)
        std::fprintf(f, "type objet\t%10s\t%6s\t%6s\t%6s\t%6s\t%6s\tflag----\tflag++++PERS%s\ttai\ttam\ttah\n", "id",
                     "pere", "fp", "mere", "fm", "fils", s);
    const uint32_t total = fBase->GetNbElem();
    for (uint32_t id = 1; id <= total; ++id)
        if (ElemBase* e = fBase->GetElem(id))
            e->PrintElem(f);
    fBase->Unlock();
    std::fputs("tp\tid\tpr\tfp\tmr\tfm\tf\tflag----\tflag++++PERSuuuuu----vvvvvv-----\ttai\ttam\ttah\n", f);
    std::fputs("\nFIN\n", f);
    // The stream's error state must be read before fclose, after which f can no longer be used.
    // fclose has its own test because buffered text may only reach the disk there, and it runs
    // even when a write has failed.
    const bool ecrit = std::ferror(f) == 0;
    const bool ferme = std::fclose(f) == 0;
    std::error_code err;
    if (!ecrit || !ferme) {
        // The error-code form does not throw if the removal fails; the method reports false either
        // way.
        std::filesystem::remove(temporaire, err);
        return false;
    }
    // The rename replaces an existing dump of that name. If it fails, the temporary file is
    // removed so that no partial result stays beside the old one.
    std::filesystem::rename(temporaire, chemin, err);
    if (err) {
        std::filesystem::remove(temporaire, err);
        return false;
    }
    return true;
}
