// The document's preference windows 'PRF1' (display, grid, snapping,
// OpenGL, perspective, printing, special, element defaults) and 'PRF2' (the
// list pages: layers, named drawings, sections, styles, saved views,
// libraries, units). Both are floating windows made from template 1011: a
// column of page pictures 'LPRF', a page pop-up 'MPRF' and the place 'pref'
// where the page shown goes. A page is known by its command number, which
// is also the number of its picture and of its view template.
//
// Every page has a builder that binds the controls of the page's template
// once the window shows it. The builders live in a table keyed by page
// number, so that a page built elsewhere joins the windows with one call:
//     SetPagePref(32114, &MyLayerPage);
// The window a page goes into is fixed by its number (PagePrefFenetre).
#pragma once

#include <cstdint>

#include "application/TKivDoc.h"
#include "interface/BListElemListe.h"
#include "values/EValue.h"

class BaseDD;

namespace kiv::qt {
class TView;
class TWindow;
}  // namespace kiv::qt

// The page lists of the windows: drawings and page layouts.
extern const TKiVListPrefView::Page gPictPref1DocList[];
extern const int16_t gPictPref1DocCount;
extern const TKiVListPrefView::Page gPictPref2DocList[];
extern const int16_t gPictPref2DocCount;
extern const TKiVListPrefView::Page gPictPref1DocLayoutList[];
extern const int16_t gPictPref1DocLayoutCount;
extern const TKiVListPrefView::Page gPictPref2DocLayoutList[];
extern const int16_t gPictPref2DocLayoutCount;

// The page of the 2D drawing libraries, which no list names.
inline constexpr int16_t kPageAcc2Lib = 32118;

// A page builder: binds the controls of page `page`, which `window` shows.
using PagePref = void (*)(TKivDoc& doc, kiv::qt::TWindow& window, int16_t page);
// Registers (or, with none, removes) the builder of a page.
void SetPagePref(int16_t page, PagePref builder);
PagePref GetPagePref(int16_t page);
// 1 for a page of 'PRF1', 2 for one of 'PRF2', 0 for a number that is no
// document page.
int PagePrefFenetre(int16_t page);

// The common builder: makes the window from template 1011 when there is
// none (identifier `id`, title message `title`, placed at `frame` when all
// four coordinates are set, and then kept on screen), shows page `page` of
// `list` in it and answers the window; none when the template cannot be
// made. Without a document the window is the application's, and its page
// commands go to the application.
kiv::qt::TWindow* SelectPalKivPref(kiv::qt::TWindow* window, int16_t page, const TKiVListPrefView::Page* list,
                                   int16_t count, uint32_t id, int16_t title, const CLongRect_AC& frame,
                                   TKivDoc* doc);
// The document's 'PRF1' / 'PRF2' showing `page` (the page-layout lists for
// a page layout), then the page's builder.
kiv::qt::TWindow* SelectPalPref1(TKivDoc& doc, int16_t page);
kiv::qt::TWindow* SelectPalPref2(TKivDoc& doc, int16_t page);
// What the document's page commands call (TKivDoc::SetOuvreurPage).
void OuvrirPagePref(TKivDoc& doc, TKivDoc::Page page, int16_t command);
// Registers the builders of this file's pages and installs OuvrirPagePref;
// the launch calls it.
void InstallerPagesPref();

// The page view shown by a preference window; none before a page is.
kiv::qt::TView* PageMontree(kiv::qt::TWindow& window);

// --- what the pages do ---
// Mode 1 full, 2 simplified, 3 hidden for every element whose type's low
// byte is `genre` (the twelve kinds of the display page).
inline constexpr int32_t kGenresAffichage[12] = {1, 6, 2, 3, 10, 13, 11, 12, 5, 7, 4, 17};
// The counts of one kind: shown in full, simplified, hidden.
struct ComptesGenre {
    uint32_t plein = 0, simplifie = 0, cache = 0;
};
// One walk over the database counting the twelve kinds.
void CompterGenres(BaseDD& base, ComptesGenre (&comptes)[12]);
// "a + b + c = n" of a kind's counts.
void TexteComptes(const ComptesGenre& c, char* out, size_t capacity);
// The print scale named by a 'scal' item "a/b": b / a; false (nothing
// told) without "/", without a second number or with a zero.
bool EchelleDeTexte(const char* texte, double& echelle);
// The entry ActionSearchInListe selects among the capitalised names in
// sorted order: the first name that begins with `texte` and is greater than
// it, else the last that is not greater; 0 when none (1-based).
int32_t RangRecherche(const char* const* noms, int32_t n, const char* texte);

// Callbacks of the pages (each receives the control that fired).
void ActionListe(kiv::qt::TView* control);
void ActionPrefAffichage2(kiv::qt::TView* control);
void ActionButtonAffichage(kiv::qt::TView* control);
void ActionForceCouleur(kiv::qt::TView* control);
void ActionBoiteVisible(kiv::qt::TView* control);
void ActionBoiteVal(kiv::qt::TView* control);
void ActionPrintScaleSelection(kiv::qt::TView* control);
void ActionUnitSelect(kiv::qt::TView* control);
void ActionTrierDrawing(kiv::qt::TView* control);
void ActionSearchInListe(kiv::qt::TView* control);
void ActionImportPrefPersSection(kiv::qt::TView* control);
void ActionTrierListeCoupe(kiv::qt::TView* control);
void ActionListeCoupe(kiv::qt::TView* control);
void ActionPersPrefSeg(kiv::qt::TView* control);
void ActionPersPrefFace(kiv::qt::TView* control);
void ActionModifOmbre(kiv::qt::TView* control);
void ActionHeliodon(kiv::qt::TView* control);
void ActionAutoCenter2(kiv::qt::TView* control);
void ActionPalPersUpdate(kiv::qt::TView* control);
void ActionRedraw(kiv::qt::TView* control);
void ActiveHardWare(kiv::qt::TView* control);

// The index of the 'scal' pop-up, kept while the application runs.
extern EUShort gScalePrintIndex;
