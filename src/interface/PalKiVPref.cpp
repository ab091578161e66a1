/*
 * Builds the pages of two preference windows and answers the clicks on their controls.
 * InstallerPagesPref fills gBuilders with one builder function for each page number and hands
 * OuvrirPagePref to the document class. An opening then runs through Selectionner, which makes or
 * reuses the window, has SelectPalKivPref swap the page in, and calls the builder on it. A builder
 * ties controls, found by four-character or numeric identifiers, to fields of the document's
 * preferences, its database or the application's gPref. The callbacks find the document again from
 * the control, act on those same fields, and redraw or refresh other windows where needed.
 */
#include "interface/PalKiVPref.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <QGuiApplication>
#include <QScreen>

#include "application/TKivDoc.h"
#include "application/TPictButton.h"
#include "database/BaseDD.h"
#include "database/DocumentBDD.h"
#include "database/ECalque.h"
#include "database/ElemBase.h"
#include "database/SelectionBDD.h"
#include "foundation/Alerte.h"
#include "foundation/ElemListe.h"
#include "foundation/Liste.h"
#include "foundation/ListeTrier.h"
#include "foundation/TFileName.h"
#include "interface/BListElemListe.h"
#include "interface/BPopMenu.h"
#include "interface/PalKiVDessin.h"
#include "interface/PalKiVSelection.h"
#include "interface/PrefGrid.h"
#include "interface/TKiVCalqueList.h"
#include "interface/TKiVDrawingFlagList.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/MacRoman.h"
#include "platform/qt/InputState.h"
#include "platform/qt/TControl.h"
#include "platform/qt/TWindow.h"
#include "values/PersParam.h"
#include "values/PrefSnap.h"
#include "values/PreferenceApp.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "values/Trame.h"
#include "values/UniteListe.h"
#include <algorithm>
#include <filesystem>
#include <vector>

using kiv::platform::FourCharCode;
using kiv::qt::TView;
using kiv::qt::TWindow;
using Page = TKiVListPrefView::Page;

// Row chosen in the print scale menu. It is one value for the whole application, so all documents'
// print pages share it, while the scale itself is stored in each database.
EUShort gScalePrintIndex(1);

// The first number of each pair is the page number that gBuilders is keyed on. The lists are
// passed on as bare pointers, so the count beside each one must change whenever an entry is added
// or removed.
const Page gPictPref1DocList[] = {{32100, 251}, {32101, 252}, {32102, 253}, {32123, 262},
                                  {32121, 258}, {32111, 260}, {32110, 261}, {32103, 256}};
const int16_t gPictPref1DocCount = 8;
const Page gPictPref2DocList[] = {{32114, 254}, {32108, 255}, {32120, 259}, {32106, 263}, {32104, 264},
                                  {32105, 265}, {32107, 268}, {32112, 266}, {32117, 267}, {32113, 274}};
const int16_t gPictPref2DocCount = 10;
// Layout documents get shorter lists: 32123 and 32121 are dropped from the first window here, and
// 32108, 32120, 32107, 32112 and 32117 from the second below.
const Page gPictPref1DocLayoutList[] = {{32100, 251}, {32101, 252}, {32102, 253},
                                        {32111, 260}, {32110, 261}, {32103, 256}};
const int16_t gPictPref1DocLayoutCount = 6;
const Page gPictPref2DocLayoutList[] = {{32113, 274}, {32114, 254}, {32106, 263}, {32104, 264}, {32105, 265}};
const int16_t gPictPref2DocLayoutCount = 5;

namespace {

// The parameter is an array of five characters, so a literal of any other length does not compile.
// Identifiers put together at run time must carry their closing zero to fit it.
constexpr uint32_t Id(const char (&s)[5]) { return FourCharCode(s); }

// Both preference windows are made from this one template; their identifier, title and page list
// tell them apart.
constexpr int16_t kTemplatePref = 1011;
constexpr int16_t kTitrePref1 = 249;
constexpr int16_t kTitrePref2 = 250;
constexpr int16_t kQuestionSupprimerDessins = 235;
constexpr int16_t kPremierItemEnvTrv = 405;
constexpr int16_t kMessageLectureImpossible = 269;
// Identifiers given to the two windows, by which Selectionner finds an open one again instead of
// making a second.
constexpr uint32_t kPRF1 = FourCharCode("PRF1");
constexpr uint32_t kPRF2 = FourCharCode("PRF2");
constexpr uint32_t kPageView = FourCharCode("oprf");
constexpr uint32_t kListe = FourCharCode("LIST");
// Windows whose pages some callbacks refresh.
constexpr int16_t kPalPers = 1019;
constexpr int16_t kPalDessins = 1065;
// A unit click further right than this leaves the unit.
constexpr int kColonneUnite = 11;

// Which window each document page goes into.
struct PageFenetre {
    int16_t page;
    // 1 or 2. PagePrefFenetre keeps 0 for a page that is not in the table.
    int fenetre;
};
constexpr PageFenetre kFenetres[] = {
    {32100, 1}, {32101, 1}, {32102, 1}, {32103, 1}, {32110, 1}, {32111, 1}, {32121, 1}, {32123, 1},
    {32104, 2}, {32105, 2}, {32106, 2}, {32107, 2}, {32108, 2}, {32109, 2}, {32112, 2}, {32113, 2},
    {32114, 2}, {32117, 2}, {32120, 2}, {kPageAcc2Lib, 2},
};

// Builders indexed by page number less 32100, so the 64 slots cover pages 32100 to 32163. An empty
// slot means that the page is shown without any linking.
std::array<PagePref, 64> gBuilders{};

// Valid only once the lower bound is checked: a page below 32100 gives a negative difference that
// wraps to a huge index. Page 32123 gives slot 23.
size_t Case(int16_t page) { return static_cast<size_t>(page - 32100); }
// The lower bound is tested first so that Case is not asked about a page below the table.
bool DansTable(int16_t page) { return page >= 32100 && Case(page) < gBuilders.size(); }

// The text search of the named-drawing page and its automatic redraw,
// kept while the application runs.
EVStr gTexteRecherche("");
uint8_t gRedessinDessins = 0;

TKivDoc* Doc(TView* control) { return DocumentDuControle(control); }

// Looks through the control's whole window, not just its page, and gives null for a null control,
// a control without a window or an unknown identifier. Callers rely on that and test only the
// result.
TView* Frere(TView* control, uint32_t id) {
    TWindow* w = control != nullptr ? control->GetWindow() : nullptr;
    return w != nullptr ? w->FindSubView(id) : nullptr;
}

// A null root or a missing view is passed over quietly, so a page may ask to hide controls that
// its template does not have.
void Montrer(TView* root, uint32_t id, bool on) {
    if (TView* v = root != nullptr ? root->FindSubView(id) : nullptr)
        v->setVisible(on);
}

// A picture button of a page with its callback: a click calls it and posts
// no command.
int IPictBouton(TView* root, uint32_t id, TPictButton::Callback callback) {
    // The cast fails both when no view has this identifier and when the view is of another class;
    // either way the result is 1 and nothing is linked.
    auto* b = dynamic_cast<TPictButton*>(root->FindSubView(id));
    if (b == nullptr) {
        // The hook receives the signature of the view that was found, or 0 when there was none,
        // which lets it tell a wrong class from a missing control.
        if (const auto& hook = GetLiaisonManqueeHook()) {
            TView* v = root->FindSubView(id);
            hook(root, id, FourCharCode("pctb"), v != nullptr ? v->Signature() : 0);
        }
        return 1;
    }
    b->Init(TPictButton::kEncadre, callback);
    return 0;
}

// The results are not looked at, so one missing button does not keep the following ones from being
// linked.
void Boutons(TView* root, std::initializer_list<uint32_t> ids, TPictButton::Callback callback) {
    for (uint32_t id : ids) IPictBouton(root, id, callback);
}

// The page's root: the page view, else the window.
TView* Racine(TWindow& w) {
    // Identifiers such as coul, auto or orix are used by several pages, so builders search from
    // the page that is showing and not from a wider root when they can.
    TView* page = PageMontree(w);
    return page != nullptr ? page : &w;
}

// Clears the identifiers of the views of the page about to go, so that no
// lookup finds them while they wait to be deleted (the page list clears the
// page's own once it has found it).
void Oublier(TView* page) {
    if (page == nullptr) return;
    // findChildren goes down through every level but leaves out the page itself, so nested
    // controls are cleared and the page keeps its own identifier.
    for (QWidget* w : page->findChildren<QWidget*>())
        if (auto* v = dynamic_cast<TView*>(w)) v->SetIdentifier(0);
}

// The window placed at `frame` stays on the screen it is mostly on.
void PlacerSurEcran(TWindow* w, const CLongRect_AC& frame) {
    QRect r(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
    const QScreen* ecran = QGuiApplication::screenAt(r.center());
    // The centre of a stored frame can lie on no screen, for example after a monitor was
    // unplugged; the primary screen then takes the window.
    if (ecran == nullptr) ecran = QGuiApplication::primaryScreen();
    if (ecran != nullptr) {
        const QRect zone = ecran->availableGeometry();
        // The size is cut down before the position is clamped. A window wider or taller than the
        // zone would give clamp a lower bound above its upper one, which is undefined.
        r.setSize(r.size().boundedTo(zone.size()));
        // QRect's right() is the last pixel inside, hence the + 1. With a zone from 0 to 1919 and
        // a window 400 wide, left may go up to 1919 - 400 + 1 = 1520.
        r.moveLeft(std::clamp(r.left(), zone.left(), zone.right() - r.width() + 1));
        r.moveTop(std::clamp(r.top(), zone.top(), zone.bottom() - r.height() + 1));
    }
    w->setGeometry(r);
}

BListElemListe* ListeDe(TView* control) { return dynamic_cast<BListElemListe*>(Frere(control, kListe)); }

void Redessiner(TKivDoc* doc, bool automatique, int niveau) {
    if (doc != nullptr && automatique) doc->Tracer(niveau);
}

// --- the twelve kinds ---

// The row of each type's low byte (1 to 12); 0 for the other kinds.
constexpr std::array<uint8_t, 256> RangsGenres() {
    std::array<uint8_t, 256> r{};
    // Ranks start at 1 so that the zeros left by the initialiser mean "not a displayed kind". The
    // table is a constant, so an entry of kGenresAffichage outside 0 to 255 would stop the build.
    for (int i = 0; i < 12; ++i) r[static_cast<size_t>(kGenresAffichage[i])] = static_cast<uint8_t>(i + 1);
    return r;
}
constexpr std::array<uint8_t, 256> kRangs = RangsGenres();

// Recounts the whole database, then writes one text per kind. The text of row n has the identifier
// n * 10 + 3, so row 1 uses 13 and row 12 uses 123.
void MontrerComptes(TView* root, BaseDD& base) {
    ComptesGenre comptes[12];
    CompterGenres(base, comptes);
    for (int i = 0; i < 12; ++i) {
        TView* t = root->FindSubView(static_cast<uint32_t>((i + 1) * 10 + 3));
        // Rows hidden by PageAffichage are skipped, which is why it hides them before it asks for
        // the counts.
        if (t == nullptr || t->isHidden()) continue;
        // Room for the longest line: four numbers of up to 20 characters with 64-bit longs, 9
        // characters of separators and the closing zero make 90.
        char texte[96];
        TexteComptes(comptes[i], texte, sizeof texte);
        IStatic(root, t->Identifier(), texte);
    }
}

// Applies one mode to n kinds: 1 shows them in full, 2 simplified, 3 hides them. The counts are
// rewritten last because they are read back from the elements that the update has just changed.
void ChangerGenres(TKivDoc& doc, TView* root, int32_t mode, const int32_t* genres, int n) {
    BaseDD* base = doc.GetBase();
    if (base == nullptr) return;
    for (int i = 0; i < n; ++i) kiv::database::UpdateFlagAffichageBDD(base, genres[i], mode);
    Redessiner(&doc, doc.GetPreferences()->fPrefAff->fRedessine != 0, 2);
    MontrerComptes(root, *base);
}

// --- the pages ---

void PageAffichage(TKivDoc& doc, TWindow& w, int16_t) {
    // Each of the twelve kinds has a row of three picture buttons and a count text, whose numeric
    // identifiers carry both the row and the column.
    TView* root = Racine(w);
    PrefAff& aff = *doc.GetPreferences()->fPrefAff;
    IButton(root, Id("redr"), &ActionPrefAffichage2);
    Boutons(root, {Id("full"), Id("simp"), Id("hide"), Id("calc")}, &ActionPrefAffichage2);
    // Row 1 has buttons 10, 11 and 12, and row 12 has 120, 121 and 122. ActionButtonAffichage
    // takes these numbers apart again, so both must keep the same scheme.
    for (uint32_t rang = 1; rang <= 12; ++rang)
        for (uint32_t m = 0; m < 3; ++m) IPictBouton(root, rang * 10 + m, &ActionButtonAffichage);
    IBCheckBox(root, Id("auto"), &aff.fRedessine, nullptr);
    IBCheckBox(root, Id("fcol"), &aff.fForceCouleur, &ActionForceCouleur);
    IColor(root, Id("coul"), &aff.fCouleur, &ActionForceCouleur, nullptr);
    // The twelfth row and the controls drat and dras appear in layout documents only. This comes
    // before MontrerComptes, which then leaves text 123 alone.
    if (!doc.IsLayout())
        for (uint32_t id : {Id("drat"), Id("dras"), 120u, 121u, 122u, 123u}) Montrer(root, id, false);
    if (BaseDD* base = doc.GetBase()) MontrerComptes(root, *base);
}

// Ties the grid controls straight to the document's Trame. The four radio buttons share fGenre and
// each stores its own value there; the fourth goes through ActionSelectFile because that kind of
// grid takes its points from a file.
void PageGrille(TKivDoc& doc, TWindow& w, int16_t) {
    TView* root = Racine(w);
    Trame& t = *doc.GetPreferences()->fTrame;
    IBCheckBox(root, Id("agrd"), &t.fVisible, &ActionModifGrid);
    IEdit(root, Id("orix"), &t.fOrigineU, &ActionModifGrid);
    IEdit(root, Id("oriy"), &t.fOrigineV, &ActionModifGrid);
    IEdit(root, Id("rayo"), &t.fNombre, &ActionModifGrid);
    IEdit(root, Id("angl"), &t.fAngle, &ActionModifGrid);
    IEdit(root, Id("grdx"), &t.fPasU, &ActionModifGrid);
    IEdit(root, Id("grdy"), &t.fPasV, &ActionModifGrid);
    IEdit(root, Id("grdd"), &t.fPasTriangle, &ActionModifGrid);
    IEdit(root, Id("grda"), &t.fPasAngulaire, &ActionModifGrid);
    IEdit(root, Id("grdr"), &t.fPasRadial, &ActionModifGrid);
    IBRadio(root, Id("gri1"), &t.fGenre, Trame::kRectangulaire, &ActionModifGrid);
    IBRadio(root, Id("gri2"), &t.fGenre, Trame::kTriangulaire, &ActionModifGrid);
    IBRadio(root, Id("gri3"), &t.fGenre, Trame::kPolaire, &ActionModifGrid);
    IBRadio(root, Id("gri4"), &t.fGenre, Trame::kListePoints, &ActionSelectFile);
    IColor(root, Id("coul"), &t.fCouleur, nullptr, nullptr);
    // Only the pressed look is set here, from fCalage; no callback is given to this button.
    if (auto* b = dynamic_cast<TPictButton*>(root->FindSubView(Id("GRID")))) b->SetEnfonce(t.fCalage != 0);
    // Only the last part of the path is shown, turned from UTF-8 into the MacRoman text used for
    // the window's controls.
    const std::string nom = kiv::platform::Utf8ToMacRoman(t.fFichierPoints.GetPosixPath().filename().string());
    IStatic(root, Id("name"), nom.c_str());
}

void PageSnap(TKivDoc& doc, TWindow& w, int16_t) {
    TView* root = Racine(w);
    PrefSnap& s = *doc.GetPreferences()->fPrefSnap;
    // Pairs each button with its index in fSwitch. The loop below only shows the switches as
    // pressed or not, while flye is a check box tied directly to its own entry of the same array.
    const std::pair<uint32_t, int> boutons[] = {
        {Id("HIST"), PrefSnap::kHist},        {Id("SNAP"), PrefSnap::kSnap},   {Id("SNPK"), PrefSnap::kSnapExtremite},
        {Id("SNPI"), PrefSnap::kSnapGreen1},  {Id("SNPY"), PrefSnap::kSnapGreen2}, {Id("SNPX"), PrefSnap::kXSnap},
        {Id("SNPO"), PrefSnap::kOSnap},       {Id("SNPP"), PrefSnap::kPSnap},  {Id("SNPL"), PrefSnap::kLSnap},
        {Id("SNPZ"), PrefSnap::kZSnap},       {Id("SNPV"), PrefSnap::kVSnap},  {Id("AHIS"), PrefSnap::kAutoHist},
    };
    for (const auto& [id, n] : boutons)
        if (auto* b = dynamic_cast<TPictButton*>(root->FindSubView(id))) b->SetEnfonce(s.fSwitch[n] != 0);
    IBCheckBox(root, Id("flye"), &s.fSwitch[PrefSnap::kFlye], nullptr);
}

void PageElemParam(TKivDoc& doc, TWindow& w, int16_t) {
    TView* root = Racine(w);
    ElemParam& e = *doc.GetPreferences()->fElemParam;
    // Without a database the layer menu and the drawing list are still linked, but with no list
    // behind them.
    BaseDD* base = doc.GetBase();
    IPopMenu(root, Id("lmnu"), &e.fCalque, base != nullptr ? base->GetListeCalque() : nullptr, 0, kNoFirtsItem,
             nullptr, nullptr);
    IEdit(root, Id("refe"), &e.fReference, nullptr);
    IDrawingFlagList(root, Id("DRAF"), &e.fDrawingFlags, base != nullptr ? base->GetDrawingListe() : nullptr,
                     nullptr);
}

// The pages named here must match those that InstallerPagesPref gives to PageListe; any other page
// gets null and would show an empty list. The lists stay the property of the database.
Liste* ListeDePage(BaseDD& base, int16_t page) {
    switch (page) {
        case 32104: return base.GetListeStyleCot();
        case 32105: return base.GetListeHachure();
        case 32106: return base.GetListeStyleTxt();
        case 32107: return base.GetListeEnvTrv();
        case 32112: return base.GetAcc3Liste();
        case 32117: return base.GetHuiListe();
        case kPageAcc2Lib: return base.GetAcc2Liste();
        default: return nullptr;
    }
}

void PageListe(TKivDoc& doc, TWindow& w, int16_t page) {
    TView* root = Racine(w);
    BaseDD* base = doc.GetBase();
    Liste* liste = base != nullptr ? ListeDePage(*base, page) : nullptr;
    // Usage counts are brought up to date before the list is linked, so the rows open with current
    // figures. The calc button repeats this on demand, except on page 32107, where it is not
    // linked.
    if (liste != nullptr) liste->MAJNbUsed();
    Boutons(root, {Id("ntri"), Id("tric"), Id("trid"), Id("dele"), Id("newi")}, &ActionListe);
    if (page != 32107) IPictBouton(root, Id("calc"), &ActionListe);
    IListElemListe(root, kListe, nullptr, liste, nullptr);
    if (page == 32106)
        for (uint32_t id : {Id("read"), Id("writ"), Id("text")}) Montrer(root, id, false);
}

void PageDessins(TKivDoc& doc, TWindow& w, int16_t) {
    TView* root = Racine(w);
    BaseDD* base = doc.GetBase();
    // Everything on this page works on the database, so without one the page is left unlinked.
    if (base == nullptr) return;
    // Must come before the list is linked below, so that it shows the refreshed drawing data.
    kiv::database::MAJListeElemD(base);
    Boutons(root, {Id("newi"), Id("shal"), Id("ntri"), Id("tric"), Id("trid"), Id("dele"), Id("calc")},
            &ActionTrierDrawing);
    // The list works on the database's own selection of drawings, not on a copy in the
    // preferences.
    IDrawingFlagList0(root, kListe, &base->dessinsChoisis, base->GetDrawingListe(), nullptr);
    IEdit(root, Id("golt"), &gTexteRecherche, nullptr);
    IPictBouton(root, Id("gogo"), &ActionSearchInListe);
    IBCheckBox(root, Id("auto"), &gRedessinDessins, nullptr);
}

void PageSpecial(TKivDoc& doc, TWindow& w, int16_t) {
    TView* root = Racine(w);
    BaseDD* base = doc.GetBase();
    BaseParam& p = *doc.GetPreferences()->fBaseParam;
    // The box belongs to the database, but the controls are tied to BaseParam. Its values are
    // therefore copied in before the links are made, and ActionBoiteVal copies them back after an
    // edit.
    if (base != nullptr) {
        p.fVisible = base->boiteAccVisible;
        p.fXMin.Set(base->boiteAccMin.x), p.fYMin.Set(base->boiteAccMin.y), p.fZMin.Set(base->boiteAccMin.z);
        p.fXMax.Set(base->boiteAccMax.x), p.fYMax.Set(base->boiteAccMax.y), p.fZMax.Set(base->boiteAccMax.z);
    }
    IBCheckBox(root, Id("bvis"), &p.fVisible, &ActionBoiteVisible);
    IEdit(root, Id("xMin"), &p.fXMin, &ActionBoiteVal);
    IEdit(root, Id("yMin"), &p.fYMin, &ActionBoiteVal);
    IEdit(root, Id("zMin"), &p.fZMin, &ActionBoiteVal);
    IEdit(root, Id("xMax"), &p.fXMax, &ActionBoiteVal);
    IEdit(root, Id("yMax"), &p.fYMax, &ActionBoiteVal);
    IEdit(root, Id("zMax"), &p.fZMax, &ActionBoiteVal);
}

void PageImpression(TKivDoc& doc, TWindow& w, int16_t) {
    TView* root = Racine(w);
    BaseDD* base = doc.GetBase();
    PrintingParam& p = *doc.GetPreferences()->fPrintingParam;
    // The scale and the origin are stored in the database, the rest of the page in the
    // preferences. Without a database these three fields stay unlinked.
    if (base != nullptr) {
        IEdit(root, Id("echl"), &base->echelleImpression, nullptr);
        IEdit(root, Id("orix"), &base->origineImpressionX, nullptr);
        IEdit(root, Id("oriy"), &base->origineImpressionY, nullptr);
    }
    IEdit(root, Id("nbph"), &p.fPagesH, nullptr);
    IEdit(root, Id("nbpv"), &p.fPagesV, nullptr);
    IBCheckBox(root, Id("cadv"), &p.fCadre, nullptr);
    IColor(root, Id("coul"), &p.fCouleurCadre, nullptr, nullptr);
    IBCheckBox(root, Id("scol"), &p.fScol, nullptr);
    IBCheckBox(root, Id("sepa"), &p.fSepa, nullptr);
    for (int i = 0; i < PrintingParam::kNbEpaisseurs; ++i) {
        // Builds the identifiers epa1 and col1 for i = 0, epa2 and col2 for i = 1, and so on. A
        // single digit is used, so the scheme holds for at most nine widths.
        const char c = static_cast<char>('1' + i);
        const char epa[5] = {'e', 'p', 'a', c, 0}, col[5] = {'c', 'o', 'l', c, 0};
        IEdit(root, Id(epa), &p.fLargeurs[i], nullptr);
        IColor(root, Id(col), &p.fCouleurs[i], nullptr, nullptr);
    }
    // The menu stores only its row; ActionPrintScaleSelection turns the row's text into the scale
    // that goes to the database.
    IPopMenu(root, Id("scal"), &gScalePrintIndex, nullptr, 0, kNoFirtsItem, &ActionPrintScaleSelection, nullptr);
}

// Units are set for the application, not for one document: everything here is tied to gPref, and
// without it the page stays unlinked.
void PageUnites(TKivDoc&, TWindow& w, int16_t) {
    TView* root = Racine(w);
    if (gPref == nullptr) return;
    Boutons(root, {Id("ntri"), Id("tric"), Id("trid"), Id("dele"), Id("newi"), Id("edit")}, &ActionListe);
    IListElemListe(root, kListe, &gPref->fUniteCourante, gPref->fUnites,
                   &ActionUnitSelect);
    // Three buttons on one field: 0 for met2, 1 for foo2 and 2 for yar2.
    IBRadio(root, Id("met2"), &gPref->fSystemeUnites, 0, nullptr);
    IBRadio(root, Id("foo2"), &gPref->fSystemeUnites, 1, nullptr);
    IBRadio(root, Id("yar2"), &gPref->fSystemeUnites, 2, nullptr);
    for (int32_t i = 1; i <= 6; ++i) {
        // Gives pre1 to pre6, and each button stores the same number, 1 to 6, in fOption4.
        const char pre[5] = {'p', 'r', 'e', static_cast<char>('0' + i), 0};
        IBRadio(root, Id(pre), &gPref->fOption4, i, nullptr);
    }
}

void PageSections(TKivDoc& doc, TWindow& w, int16_t) {
    TView* root = Racine(w);
    BaseDD* base = doc.GetBase();
    PersParam& p = *doc.GetPreferences()->fPersParam;
    IBCheckBox(root, Id("sens"), &p.fOptionsFin[PersParam::kOptionSens], &ActionAutoRedraw);
    // The sens box is shown only while fPlan is not 0, as read when the page is built.
    Montrer(root, Id("sens"), p.fPlan.Get() != 0);
    IPopMenu(root, Id("plan"), &p.fPlan, base != nullptr ? base->GetListeEnvTrv() : nullptr, 1,
             GetKivMessage(kPremierItemEnvTrv), &ActionAutoRedraw, nullptr);
    Liste* coupes = base != nullptr ? base->GetCoupeListe() : nullptr;
    // The menu and the list below share fStig, the identifier of the current cut, so both point at
    // the same record.
    IPopMenu(root, Id("stig"), &p.fStig, coupes, 0, kNoFirtsItem, nullptr, nullptr);
    IListElemListe(root, kListe, &p.fStig, coupes, nullptr);
    IButton(root, Id("impo"), &ActionImportPrefPersSection);
    IButton(root, Id("redr"), &ActionPrefAffichage2);
    IBCheckBox(root, Id("auto"), &p.fAuto, nullptr);
    // These buttons go through a callback that also saves the sort order. Deleting has its own,
    // because the cut in use may be among the deleted ones.
    Boutons(root, {Id("ntri"), Id("tric"), Id("trid"), Id("newi")}, &ActionTrierListeCoupe);
    IPictBouton(root, Id("dele"), &ActionListeCoupe);
}

void PagePerspective(TKivDoc& doc, TWindow& w, int16_t) {
    TView* root = Racine(w);
    PersParam& p = *doc.GetPreferences()->fPersParam;
    IButton(root, Id("redr"), &ActionPrefAffichage2);
    IBCheckBox(root, Id("auto"), &p.fAuto, nullptr);
    IBCheckBox(root, Id("segm"), &p.fSegm, &ActionPersPrefSeg);
    IBCheckBox(root, Id("mono"), &p.fMono, nullptr);
    IColor(root, Id("coul"), &p.fCouleur, nullptr, nullptr);
    IBCheckBox(root, Id("face"), &p.fFace, &ActionPersPrefFace);
    // fModeOmbre counts from 0 and menu rows from 1, so mode 2 is shown as row 3; ActionModifOmbre
    // takes the 1 off again.
    p.fMenuOmbre.Set(static_cast<uint16_t>(p.fModeOmbre + 1));
    IPopMenu(root, Id("ombr"), &p.fMenuOmbre, nullptr, 0, kNoFirtsItem, &ActionModifOmbre, nullptr);
    IPopMenu(root, Id("mnuJ"), &p.fJour, nullptr, 0, kNoFirtsItem, &ActionHeliodon, nullptr);
    IPopMenu(root, Id("mnuM"), &p.fMois, nullptr, 0, kNoFirtsItem, &ActionHeliodon, nullptr);
    IPopMenu(root, Id("mnuH"), &p.fHeure, nullptr, 0, kNoFirtsItem, &ActionHeliodon, nullptr);
    IPopMenu(root, Id("mnuI"), &p.fMinute, nullptr, 0, kNoFirtsItem, &ActionHeliodon, nullptr);
    IEdit(root, Id("lati"), &p.fLatitude, &ActionHeliodon);
    IEdit(root, Id("onbr"), &p.fOnbr, &ActionHeliodon);
    IEdit(root, Id("nord"), &p.fNord, &ActionHeliodon);
    IEdit(root, Id("visi"), &p.fVisi, nullptr);
    IBCheckBox(root, Id("selc"), &p.fSelc, nullptr);
    IBCheckBox(root, Id("acen"), &p.fAutoCentre, &ActionAutoCenter2);
    // Called by hand so that the dependent controls start out right. They come after the links,
    // since ActionPersPrefSeg reads the state of the check box itself.
    if (TView* segm = root->FindSubView(Id("segm"))) ActionPersPrefSeg(segm);
    if (TView* face = root->FindSubView(Id("face"))) ActionPersPrefFace(face);
}

void PageOpenGL(TKivDoc& doc, TWindow& w, int16_t) {
    TView* root = Racine(w);
    GreenParam& g = *doc.GetPreferences()->fGreenParam;
    OpenGLParam& o = *doc.GetPreferences()->fOpenGLParam;
    // The three radio buttons write 0, 1 or 2 into fModeAffichage, the same value that
    // ActiveHardWare reads to restart the display.
    IBRadio(root, Id("nogl"), &g.fModeAffichage, 0, &ActiveOpenGL);
    IBRadio(root, Id("segm"), &g.fModeAffichage, 1, &ActiveOpenGL);
    IBRadio(root, Id("face"), &g.fModeAffichage, 2, &ActiveOpenGL);
    IBCheckBox(root, Id("accl"), &o.fAcceleration, &ActiveHardWare);
    // The box is linked and then hidden on this page.
    Montrer(root, Id("accl"), false);
    IBCheckBox(root, Id("dirl"), &o.fDirectionnelle, &ActionRedraw);
    IBCheckBox(root, Id("slin"), &o.fLissage, &ActionRedraw);
    IBCheckBox(root, Id("infi"), &o.fInfini, &ActionRedraw);
    IEdit(root, Id("posx"), &o.fLumiereX, &ActionRedraw);
    IEdit(root, Id("posy"), &o.fLumiereY, &ActionRedraw);
    IEdit(root, Id("posz"), &o.fLumiereZ, &ActionRedraw);
    ISlider(root, Id("ambi"), &o.fAmbiante, &ActionRedraw);
    ISlider(root, Id("diff"), &o.fDiffuse, &ActionRedraw);
    ISlider(root, Id("spec"), &o.fSpeculaire, &ActionRedraw);
    ISlider(root, Id("shin"), &o.fBrillance, &ActionRedraw);
    ISlider(root, Id("cons"), &o.fConstante, &ActionRedraw);
    ISlider(root, Id("line"), &o.fLigne, &ActionRedraw);
}

// The cut settings of another document, read into a database of its own.
// False when none was chosen or it could not be read (the reason shown).
bool LireCoupesAutre(TKivDoc& doc, std::unique_ptr<BaseDD>& autre) {
    static const eFileType kTypes[] = {FourCharCode("KF01"), kEndOfFileTypes};
    TFileName choisi;
    // Any result other than 0 means that no file was chosen.
    if (choisi.SelectFile(GetKivMessage(313), kTypes) != 0) return false;
    // The new database is stored in the caller's pointer before it is read, so after a false
    // result it may be half filled and must not be used.
    autre = std::make_unique<BaseDD>();
    if (autre->IBaseDD(nullptr, 0, 1) != 0) return false;
    const std::filesystem::path chemin = choisi.GetPosixPath();
    const int16_t err = DocumentBDD::OpenDocument(*autre, chemin, nullptr);
    if (err != 0) {
        // A document read in part would bring cut settings it may not have:
        // the settings stay as they are and the user hears why.
        const std::string nom = kiv::platform::Utf8ToMacRoman(chemin.filename().string());
        doc.AfficheMessage(GetKivMessage(kMessageLectureImpossible), nom.c_str(), static_cast<int>(err));
        return false;
    }
    // A document that was read but has no cut list also gives false, so the caller can copy the
    // list without testing it.
    return autre->GetCoupeListe() != nullptr;
}

}  // namespace

// --- the table ---

void SetPagePref(int16_t page, PagePref builder) {
    // A page outside the table is ignored. A second call for the same page replaces its builder,
    // and a null builder empties the slot.
    if (DansTable(page)) gBuilders[Case(page)] = builder;
}

// Null for a page outside the table as well as for an empty slot; the caller tests it before
// calling.
PagePref GetPagePref(int16_t page) { return DansTable(page) ? gBuilders[Case(page)] : nullptr; }

int PagePrefFenetre(int16_t page) {
    for (const PageFenetre& p : kFenetres)
        if (p.page == page) return p.fenetre;
    return 0;
}

// Finds the page now in the window, or null when it has none. Oublier, Racine and the builders all
// depend on this identifier.
TView* PageMontree(TWindow& window) { return window.FindSubView(kPageView); }

// Makes the window if the caller has none, replaces its page and brings it to the front. It
// returns null only when the template could not be made. The new page's controls are not linked
// here; the caller does that afterwards.
TWindow* SelectPalKivPref(TWindow* window, int16_t page, const Page* list, int16_t count, uint32_t id,
                          int16_t title, const CLongRect_AC& frame, TKivDoc* doc) {
    bool nouvelle = false;
    if (window == nullptr) {
        window = TWindow::MakeFromTemplate(kTemplatePref, doc);
        if (window == nullptr) return nullptr;
        window->SetIdentifier(id);
        window->setWindowTitle(QString::fromStdString(kiv::platform::MacRomanToUtf8(GetKivMessage(title))));
        nouvelle = true;
    }
    // Must come before SetPictList: the old page's views wait to be deleted, and a search for coul
    // or auto could still find them instead of the new page's controls.
    Oublier(PageMontree(*window));
    if (auto* pages = dynamic_cast<TKiVListPrefView*>(window->FindSubView(FourCharCode("LPRF"))))
        pages->SetPictList(list, count, page, doc);
    // Only a new window is placed from the stored frame; one that was already open stays where the
    // user put it.
    if (nouvelle) {
        // A frame with any edge at 0 counts as not stored, and the window keeps the place it was
        // made with.
        if (frame.top != 0 && frame.left != 0 && frame.bottom != 0 && frame.right != 0)
            PlacerSurEcran(window, frame);
        // The document takes the window over while it is still hidden, before show() below.
        if (doc != nullptr) doc->AdopterFenetreCachee(window);
    }
    window->show();
    window->raise();
    return window;
}

namespace {

// Chooses the page list by window and by kind of document, opens or reuses the window, then links
// the page's controls.
TWindow* Selectionner(TKivDoc& doc, int16_t page, int fenetre) {
    const bool layout = doc.IsLayout();
    const bool un = fenetre == 1;
    const Page* liste = un ? (layout ? gPictPref1DocLayoutList : gPictPref1DocList)
                           : (layout ? gPictPref2DocLayoutList : gPictPref2DocList);
    const int16_t n = un ? (layout ? gPictPref1DocLayoutCount : gPictPref1DocCount)
                         : (layout ? gPictPref2DocLayoutCount : gPictPref2DocCount);
    const uint32_t id = un ? kPRF1 : kPRF2;
    // Stored frames: entry 4 is for the first window and entry 5 for the second.
    const CLongRect_AC& cadre = doc.GetPreferences()->fWindowParam->fCadres[un ? 4 : 5];
    TWindow* w = SelectPalKivPref(doc.GetWindowByIdentifier(id), page, liste, n, id, un ? kTitrePref1 : kTitrePref2,
                                  cadre, &doc);
    // The builder must run after SelectPalKivPref, because it searches the new page for its
    // controls. A page without a builder is shown just as its template made it.
    if (w != nullptr)
        if (PagePref builder = GetPagePref(page)) builder(doc, *w, page);
    return w;
}

}  // namespace

TWindow* SelectPalPref1(TKivDoc& doc, int16_t page) { return Selectionner(doc, page, 1); }
TWindow* SelectPalPref2(TKivDoc& doc, int16_t page) { return Selectionner(doc, page, 2); }

// For kPref1 the page goes to the first window without a look at the table. Any other request
// needs a page listed in kFenetres, otherwise nothing opens: kPref2 then forces the second window,
// and the remaining values follow the table, so 32104 opens in window 2.
void OuvrirPagePref(TKivDoc& doc, TKivDoc::Page page, int16_t command) {
    if (page == TKivDoc::Page::kPref1) {
        SelectPalPref1(doc, command);
        return;
    }
    const int fenetre = PagePrefFenetre(command);
    if (fenetre == 0) return;
    Selectionner(doc, command, page == TKivDoc::Page::kPref2 ? 2 : fenetre);
}

// Must run before a page is opened: until then GetPagePref gives null and the controls would stay
// unlinked.
void InstallerPagesPref() {
    SetPagePref(32100, &PageAffichage);
    SetPagePref(32101, &PageGrille);
    SetPagePref(32102, &PageSnap);
    SetPagePref(32103, &PageElemParam);
    // These pages differ only in the list they show, which PageListe picks from the page number.
    // The braces give every entry the same type, as the list in the loop needs.
    for (int16_t p : {int16_t{32104}, int16_t{32105}, int16_t{32106}, int16_t{32107}, int16_t{32112},
                      int16_t{32117}, kPageAcc2Lib})
        SetPagePref(p, &PageListe);
    SetPagePref(32108, &PageDessins);
    SetPagePref(32110, &PageSpecial);
    SetPagePref(32111, &PageImpression);
    SetPagePref(32113, &PageUnites);
    SetPagePref(32120, &PageSections);
    SetPagePref(32121, &PagePerspective);
    SetPagePref(32123, &PageOpenGL);
    TKivDoc::SetOuvreurPage(&OuvrirPagePref);
}

// --- counting ---

void CompterGenres(BaseDD& base, ComptesGenre (&comptes)[12]) {
    // The caller's array is cleared first, so it can be used again without adding to old figures.
    for (ComptesGenre& c : comptes) c = {};
    const uint32_t n = base.GetNbElem();
    // Element identifiers run from 1 to GetNbElem() inclusive, and a number may have no element
    // behind it.
    for (uint32_t id = 1; id <= n; ++id) {
        ElemBase* e = base.GetElem(id);
        if (e == nullptr) continue;
        // Only the low byte of the type selects the kind, so types that differ in their higher
        // bits are counted together.
        const uint8_t rang = kRangs[static_cast<uint32_t>(e->GetType()) & 0xFF];
        if (rang == 0) continue;
        ComptesGenre& c = comptes[rang - 1];
        // Hidden is tested first: an element that is both hidden and simplified counts once, as
        // hidden, which keeps the total equal to the number of elements of that kind.
        if (!e->Is(ElemFlag::kGenreAffiche))
            ++c.cache;
        else if (e->Is(ElemFlag::kSimplifie))
            ++c.simplifie;
        else
            ++c.plein;
    }
    // One Unlock ends the whole walk, and no element pointer is used after it.
    base.Unlock();
}

// Writes full, simplified, hidden and their sum: 5, 2 and 1 give "5 + 2 + 1 = 8". A buffer that is
// too small cuts the text but still closes it.
void TexteComptes(const ComptesGenre& c, char* out, size_t capacity) {
    std::snprintf(out, capacity, "%ld + %ld + %ld = %ld", static_cast<long>(c.plein), static_cast<long>(c.simplifie),
                  static_cast<long>(c.cache), static_cast<long>(c.plein) + c.simplifie + c.cache);
}

// Reads "a/b" and gives b divided by a: "1/50" gives 50 and "2/1" gives 0.5. On false, echelle
// keeps its value.
bool EchelleDeTexte(const char* texte, double& echelle) {
    if (texte == nullptr || *texte == '\0') return false;
    const char* barre = std::strchr(texte, '/');
    if (barre == nullptr || barre[1] == '\0') return false;
    const long a = std::strtol(texte, nullptr, 10);
    const long b = std::strtol(barre + 1, nullptr, 10);
    // strtol gives 0 for text that does not start with a number, so this test turns away words as
    // well as a division by zero.
    if (a == 0 || b == 0) return false;
    echelle = static_cast<double>(b) / static_cast<double>(a);
    return true;
}

// Ranks count from 1, and 0 means nothing fits. The names must be in ascending order. The result
// is the first name after the text that begins with it, else the last name not after it: with Axe,
// Mur, Porte, "mu" gives 2 by its beginning, and "n" also gives 2, as Mur is the last name before
// it.
int32_t RangRecherche(const char* const* noms, int32_t n, const char* texte) {
    std::string cherche(texte != nullptr ? texte : "");
    // The cast to unsigned char matters: accented MacRoman bytes are negative where char is
    // signed, and toupper is undefined for those.
    for (char& ch : cherche) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    int32_t candidat = 0;
    for (int32_t i = 0; i < n; ++i) {
        std::string nom(noms[i] != nullptr ? noms[i] : "");
        for (char& ch : nom) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (nom > cherche) {
            if (nom.compare(0, cherche.size(), cherche) == 0) return i + 1;
        } else {
            candidat = i + 1;
        }
    }
    return candidat;
}

// --- callbacks ---

void ActionListe(TView* control) {
    BListElemListe* l = ListeDe(control);
    // ListeDe already gives null for a null control or a window without a record list, so a stray
    // call ends here.
    if (l == nullptr || control == nullptr) return;
    Liste* liste = l->GetListe();
    const bool option = kiv::qt::InputState::Get().CurrentModifiers().option;
    const uint32_t id = control->Identifier();
    if (id == Id("calc")) {
        if (liste != nullptr) liste->MAJNbUsed();
    } else if (id == Id("dele")) {
        l->Delete();
    } else if (id == Id("edit")) {
        l->Edit();
    } else if (id == Id("newi")) {
        l->Add();
    } else if (id == Id("ntri") || id == Id("tric") || id == Id("trid")) {
        // Sort keys: ntri gives 0, tric gives 1 and trid gives 2. With the option key held, tric
        // gives 4 and trid gives 5.
        const int16_t cle = id == Id("ntri") ? 0 : id == Id("tric") ? (option ? 4 : 1) : (option ? 5 : 2);
        if (liste != nullptr) liste->Trier(cle);
    } else if (id == Id("sall") || id == Id("snon") || id == Id("soth")) {
        for (int32_t r = 1; r <= l->GetNbRows(); ++r) {
            // sall selects every row, snon none, and soth turns each row's state round. Rows count
            // from 1.
            const bool choisi = id == Id("sall") ? true : id == Id("snon") ? false : !l->IsCellSelected(r);
            l->SelectCell(r, true, false, choisi);
        }
    }
    // Done after every command, since sorting, adding or deleting may have moved the selected rows
    // out of sight.
    l->ScrollSelectionIntoView();
    l->InvalidateAll();
}

// Serves several buttons and tells them apart by identifier: redr redraws, full, simp and hide set
// all twelve kinds at once, and what remains, such as calc, only recounts.
void ActionPrefAffichage2(TView* control) {
    TKivDoc* doc = Doc(control);
    if (doc == nullptr) return;
    const uint32_t id = control->Identifier();
    if (id == Id("redr")) {
        doc->Tracer(2);
        control->setFocus();
        return;
    }
    TWindow* w = control->GetWindow();
    TView* root = w != nullptr ? Racine(*w) : control;
    const int32_t mode = id == Id("full") ? 1 : id == Id("simp") ? 2 : id == Id("hide") ? 3 : 0;
    if (mode != 0) {
        PrefAff& aff = *doc->GetPreferences()->fPrefAff;
        // The preferences keep the mode counted from 0 while ChangerGenres takes it from 1, so
        // hide stores 2 and passes 3.
        for (int32_t& m : aff.fEntiers) m = mode - 1;
        ChangerGenres(*doc, root, mode, kGenresAffichage, 12);
        return;
    }
    if (BaseDD* base = doc->GetBase()) MontrerComptes(root, *base);
}

void ActionButtonAffichage(TView* control) {
    TKivDoc* doc = Doc(control);
    if (doc == nullptr) return;
    const uint32_t id = control->Identifier();
    // Button 72 is row 7, column 2: kind kGenresAffichage[6] gets mode 3 and is hidden. The test
    // below refuses column 3, which belongs to the count texts.
    const uint32_t rang = id / 10, chiffre = id % 10;
    if (rang < 1 || rang > 12 || chiffre > 2) return;
    TWindow* w = control->GetWindow();
    const int32_t genre = kGenresAffichage[rang - 1];
    ChangerGenres(*doc, w != nullptr ? Racine(*w) : control, static_cast<int32_t>(chiffre) + 1, &genre, 1);
    control->setFocus();
}

void ActionForceCouleur(TView* control) {
    TKivDoc* doc = Doc(control);
    BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
    if (base == nullptr) return;
    PrefAff& aff = *doc->GetPreferences()->fPrefAff;
    // The old state is read before it is overwritten, since the redraw below depends on what
    // really changed.
    const bool avant = base->CouleurForcee();
    const uint32_t couleurAvant = base->GetCouleurForcee();
    base->SetCouleurForcee(aff.fForceCouleur, aff.fCouleur.Get());
    base->Modified(1);
    const bool flag = aff.fForceCouleur != 0;
    // A new colour matters only while forcing is on, so changing it with forcing off is stored but
    // does not redraw.
    if (aff.fRedessine != 0 && (flag != avant || (flag && couleurAvant != aff.fCouleur.Get()))) doc->Tracer(2);
}

void ActionBoiteVisible(TView* control) {
    TKivDoc* doc = Doc(control);
    BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
    if (base == nullptr) return;
    base->boiteAccVisible = doc->GetPreferences()->fBaseParam->fVisible;
    doc->Tracer(2);
}

// Copies the whole box back to the database, whichever field was edited, and redraws only when the
// box is visible.
void ActionBoiteVal(TView* control) {
    TKivDoc* doc = Doc(control);
    BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
    if (base == nullptr) return;
    BaseParam& p = *doc->GetPreferences()->fBaseParam;
    base->boiteAccVisible = p.fVisible;
    base->boiteAccMin = XPoint3(p.fXMin.Get(), p.fYMin.Get(), p.fZMin.Get());
    base->boiteAccMax = XPoint3(p.fXMax.Get(), p.fYMax.Get(), p.fZMax.Get());
    base->Modified(1);
    Redessiner(doc, p.fVisible != 0, 2);
}

void ActionPrintScaleSelection(TView* control) {
    TKivDoc* doc = Doc(control);
    auto* pop = dynamic_cast<kiv::qt::TPopup*>(control);
    BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
    if (pop == nullptr || base == nullptr) return;
    // The scale is taken from the row's text and not from its number, so rows can be added to the
    // menu freely. A row that does not read as a/b leaves the scale alone.
    const std::string texte = pop->ItemText(pop->Value()).toStdString();
    double echelle = 0;
    if (!EchelleDeTexte(texte.c_str(), echelle)) return;
    base->echelleImpression.Set(echelle);
    // Links the field again so that it shows the scale just stored.
    if (TWindow* w = control->GetWindow()) IEdit(Racine(*w), Id("echl"), &base->echelleImpression, nullptr);
}

void ActionUnitSelect(TView* control) {
    auto* l = dynamic_cast<BListElemListe*>(control);
    TKivDoc* doc = Doc(control);
    if (l == nullptr || doc == nullptr || gPref == nullptr) return;
    if (l->GetClickPt().x() > kColonneUnite) return;
    if (BaseDD* base = doc->GetBase()) base->SetUniteLongeur(gPref->fUniteCourante.Get());
    // Every window of this document may show lengths, so their values are all written again in the
    // new unit.
    for (TWindow* w : doc->Windows()) UpdateValue(w, 0);
}

void ActionTrierDrawing(TView* control) {
    TKivDoc* doc = Doc(control);
    auto* l = dynamic_cast<TKiVDrawingFlagList*>(ListeDe(control));
    BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
    if (l == nullptr || base == nullptr) return;
    Liste* dessins = base->GetDrawingListe();
    const uint32_t id = control->Identifier();
    if (id == Id("calc")) {
        kiv::database::MAJListeElemD(base);
    } else if (id == Id("dele")) {
        // Nothing is deleted unless the user answers okok.
        if (Question2(kQuestionSupprimerDessins) == FourCharCode("okok")) l->Delete();
    } else if (id == Id("newi")) {
        l->Add();
    } else if (id == Id("ntri") || id == Id("tric") || id == Id("trid")) {
        if (dessins != nullptr) dessins->Trier(id == Id("ntri") ? 0 : id == Id("tric") ? 1 : 2);
    } else if (id == Id("shal")) {
        // Turns all 128 flags on, then flips the sign of dessinCourant: 5 becomes -5, and the DRWG
        // button shows as pressed only for a positive number.
        for (uint32_t n = 1; n <= 128; ++n) l->GetFlags()->SetON(n);
        l->InvalidateAll();
        base->dessinCourant = -base->dessinCourant;
        base->DoToAll(&kiv::database::ShowAllDrawing, nullptr);
        doc->Tracer(3);
        doc->UpdatePictButtonState(FourCharCode("DRWG"), base->dessinCourant > 0);
        return;
    }
    // Saves the order now in force in the preferences, whichever button was used; shal has already
    // returned above.
    if (dessins != nullptr) doc->GetPreferences()->fTriParam->fTriDessins = dessins->GetOrdre();
    // The drawings window shows the same list, so it must follow any change made here.
    doc->UpdatePalKiV(kPalDessins, FourCharCode("DRAF"));
    l->InvalidateAll();
}

void ActionSearchInListe(TView* control) {
    // The record lists of the list pages, or the layers of the layer page.
    auto* vue = dynamic_cast<BTextListView*>(Frere(control, kListe));
    auto* enregistrements = dynamic_cast<BListElemListe*>(vue);
    auto* calques = dynamic_cast<TKiVCalqueList*>(vue);
    // At most one of the two casts succeeds. A list that is neither kind leaves liste null, and
    // the search stops.
    Liste* liste = enregistrements != nullptr ? enregistrements->GetListe()
                   : calques != nullptr       ? calques->GetCalques()
                                              : nullptr;
    if (liste == nullptr) return;
    // Stays empty when the page has no golt field; a longer entry is cut at 255 characters.
    char texte[256] = {};
    if (auto* champ = Frere(control, Id("golt")))
        if (auto* e = dynamic_cast<kiv::qt::TEditText*>(champ))
            std::snprintf(texte, sizeof texte, "%s", kiv::platform::Utf8ToMacRoman(e->Text()).c_str());
    // RangRecherche needs sorted names, and the rows must be read after the sort for its rank to
    // be a row number. The list stays sorted this way afterwards.
    liste->Trier(1);
    const int32_t n = vue->GetNbRows();
    // noms owns the texts and pointeurs refers to them. Both have their full size from the start,
    // because a reallocation would leave the pointers dangling.
    std::vector<std::string> noms(static_cast<size_t>(n));
    std::vector<const char*> pointeurs(static_cast<size_t>(n));
    for (int32_t r = 1; r <= n; ++r) {
        ElemListe* e = enregistrements != nullptr ? enregistrements->RecordAt(r) : calques->CalqueAt(r);
        if (e != nullptr) {
            char nom[kTailleNomElem] = {};
            e->GetName(nom);
            noms[static_cast<size_t>(r - 1)] = nom;
            // The name has been copied by now, so the record can be let go before the next row is
            // read.
            liste->Unlock();
        }
        pointeurs[static_cast<size_t>(r - 1)] = noms[static_cast<size_t>(r - 1)].c_str();
    }
    // The rank is also the row number, as both count from 1; 0 leaves the selection unchanged.
    if (const int32_t rang = RangRecherche(pointeurs.data(), n, texte); rang != 0) vue->SelectCell(rang, false, true, true);
    vue->ScrollSelectionIntoView();
    vue->InvalidateAll();
}

void ActionImportPrefPersSection(TView* control) {
    TKivDoc* doc = Doc(control);
    BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
    if (base == nullptr) return;
    std::unique_ptr<BaseDD> autre;
    if (!LireCoupesAutre(*doc, autre)) return;
    // A copy is needed because autre, and the database it holds, is destroyed when this function
    // returns. The list is handed to this document's database on the next line.
    auto* copie = new ListeTrier(dynamic_cast<ListeTrier*>(autre->GetCoupeListe()));
    base->SetCoupeListe(copie);
    base->Modified(1);
    doc->UpdatePalPref(0);
}

void ActionTrierListeCoupe(TView* control) {
    // The action comes first, so that the order saved below is the one the sort has just set.
    ActionListe(control);
    TKivDoc* doc = Doc(control);
    BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
    if (base != nullptr && base->GetCoupeListe() != nullptr)
        doc->GetPreferences()->fTriParam->fTriCoupes = base->GetCoupeListe()->GetOrdre();
}

void ActionListeCoupe(TView* control) {
    BListElemListe* l = ListeDe(control);
    TKivDoc* doc = Doc(control);
    // With no row selected there is nothing to delete, and the current cut stays as it is.
    if (l == nullptr || doc == nullptr || l->EmptySelection()) return;
    PersParam& p = *doc->GetPreferences()->fPersParam;
    const uint32_t courant = p.fStig.Get();
    bool courantChoisi = false;
    // The selected rows are looked through before the deletion, because afterwards it can no
    // longer be seen whether the current cut was among them.
    for (int32_t r = 1; r <= l->GetNbRows(); ++r)
        if (l->IsCellSelected(r))
            if (ElemListe* e = l->RecordAt(r)) {
                courantChoisi = courantChoisi || e->GetID() == courant;
                l->GetListe()->Unlock();
            }
    l->Delete();
    // RowOf gives 0 when the cut has no row left. A cut that is still listed after Delete remains
    // the current one.
    if (courantChoisi && l->RowOf(courant) == 0) {
        p.fStig.Set(0);
        doc->UpdatePalKiV(kPalPers, FourCharCode("stig"));
    }
}

void ActionPersPrefSeg(TView* control) {
    auto* c = dynamic_cast<kiv::qt::TCheckBox*>(control);
    if (c == nullptr) return;
    // The dependent view has the number just after the check box's identifier, so changing one of
    // the two identifiers breaks the link.
    if (TView* suivant = Frere(control, control->Identifier() + 1)) suivant->setVisible(c->Checked());
}

void ActionPersPrefFace(TView* control) {
    TKivDoc* doc = Doc(control);
    if (doc == nullptr) return;
    const PersParam& p = *doc->GetPreferences()->fPersParam;
    TView* facf = Frere(control, Id("facf"));
    if (p.fFace == 1) {
        if (facf != nullptr) facf->setVisible(true);
        // Mode 0 hides both views, mode 1 shows both, and mode 2 shows omb1 alone. When fFace is
        // not 1, only facf is hidden and these two keep their state.
        if (TView* v = Frere(control, Id("omb1"))) v->setVisible(p.fModeOmbre != 0);
        if (TView* v = Frere(control, Id("omb2"))) v->setVisible(p.fModeOmbre == 1);
    } else if (facf != nullptr) {
        facf->setVisible(false);
    }
}

void ActionModifOmbre(TView* control) {
    TKivDoc* doc = Doc(control);
    auto* pop = dynamic_cast<kiv::qt::TPopup*>(control);
    if (doc == nullptr || pop == nullptr) return;
    PersParam& p = *doc->GetPreferences()->fPersParam;
    const int32_t item = pop->Value();
    // Only rows 1 to 3 have a mode; any other value leaves fModeOmbre as it was.
    if (item < 1 || item > 3) return;
    p.fModeOmbre = static_cast<uint8_t>(item - 1);
    // Runs after the mode is stored, because ActionPersPrefFace reads it from the preferences and
    // not from the menu.
    if (TView* face = Frere(control, Id("face"))) ActionPersPrefFace(face);
    if (doc->AffichagePers() && p.fAuto != 0) doc->Tracer(3);
}

void ActionHeliodon(TView* control) {
    TKivDoc* doc = Doc(control);
    // The edited field already holds its new value through its link, so only the redraw is left,
    // and that happens only with a perspective on display and fAuto set.
    if (doc != nullptr && doc->AffichagePers() && doc->GetPreferences()->fPersParam->fAuto != 0) doc->Tracer(3);
}

void ActionAutoCenter2(TView* control) {
    // The perspective window has its own acen control, which is brought in line with the box
    // changed here.
    if (TKivDoc* doc = Doc(control)) doc->UpdatePalKiV(kPalPers, FourCharCode("acen"));
}

void ActionPalPersUpdate(TView* control) {
    auto* pop = dynamic_cast<kiv::qt::TPopup*>(control);
    TWindow* w = control != nullptr ? control->GetWindow() : nullptr;
    if (pop == nullptr || w == nullptr) return;
    const int32_t n = pop->Value();
    for (int i = 1; i <= 2; ++i) {
        // Row 1 of the menu hides both groups, row 2 shows the first, and row 3 shows both.
        const bool on = i < n;
        // Two numberings are in play: the first group uses sta1, ofs1 and so on, but coi2, epi2,
        // txi2 and GRP2.
        const char d = static_cast<char>('0' + i), e = static_cast<char>('0' + i + 1);
        for (const char* base : {"sta", "ofs", "cop", "epp", "txp", "lmn", "hid"}) {
            const char id[5] = {base[0], base[1], base[2], d, 0};
            Montrer(w, Id(id), on);
        }
        for (const char* base : {"coi", "epi", "txi", "GRP"}) {
            const char id[5] = {base[0], base[1], base[2], e, 0};
            Montrer(w, Id(id), on);
        }
        // Numeric identifiers 20 to 22 belong to the first group and 30 to 32 to the second.
        for (uint32_t k = 0; k < 3; ++k) Montrer(w, static_cast<uint32_t>(10 * i + 10) + k, on);
    }
}

void ActionRedraw(TView* control) {
    // Redraws at once, without looking at an automatic redraw setting as the perspective callbacks
    // do.
    if (TKivDoc* doc = Doc(control)) doc->Tracer(3);
}

void ActiveHardWare(TView* control) {
    TKivDoc* doc = Doc(control);
    if (doc == nullptr) return;
    // Kept in a local before the display is switched to 0, so that the same mode can be set again
    // afterwards. In mode 0 there is nothing to restart.
    const int32_t mode = doc->GetPreferences()->fGreenParam->fModeAffichage;
    if (mode != 0) {
        // The views let their OpenGL resources go and set them up again.
        doc->SetModeAffichage(0);
        doc->SetModeAffichage(mode);
    }
}
