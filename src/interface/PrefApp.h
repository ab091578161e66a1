// The application's own preference pages and the keyboard-shortcut window.
//
// The four pages (colours and general 32119, library paths 32116, DWG/DXF
// 32122, legacy import 32115) bind the application preferences; their
// builders bind a window that shows the page's template, which the
// application's preference window 'PRFA' registers by page number. The
// shortcut window (template 1073, command 31053) shows the shortcut sheet
// with a zoom slider and four page buttons.
#pragma once

#include <QRect>

#include <cstdint>

namespace kiv::qt {
class TView;
class TWindow;
}  // namespace kiv::qt

inline constexpr int16_t kPageAppCouleurs = 32119;
inline constexpr int16_t kPageAppBibliotheques = 32116;
inline constexpr int16_t kPageAppDWGDXF = 32122;
inline constexpr int16_t kPageAppImport = 32115;
inline constexpr int16_t kTemplateRaccourcis = 1073;
inline constexpr int32_t kCmdRaccourcis = 31053;

// The page list of 'PRFA': page command and title message.
struct PageApp {
    int16_t commande;
    int16_t titre;
};
extern const PageApp gPictPrefAppList[4];
inline constexpr int16_t kTitrePrefApp = 270;

// A page builder of 'PRFA': binds the controls of page `page`, which
// `window` shows.
using PagePrefApp = void (*)(kiv::qt::TWindow& window, int16_t page);
// The builder of an application page; none for another number.
PagePrefApp GetPagePrefApp(int16_t page);

void SelectPalPrefCoul(kiv::qt::TWindow& window, int16_t page);
void SelectPalPrefLib(kiv::qt::TWindow& window, int16_t page);
void SelectPalPrefDWGDXF(kiv::qt::TWindow& window, int16_t page);
void SelectPalPrefImport(kiv::qt::TWindow& window, int16_t page);

// 'coul': the front document's background takes the preference colour.
void ActionBGColor(kiv::qt::TView* control);

// The shortcut window: nothing without a front window; the open one comes
// to the front; else it is made, placed and shown. Answers the window.
kiv::qt::TWindow* DialShortCut();
// The page buttons and the zoom slider of the shortcut window.
void ActionPage(kiv::qt::TView* control);
// The shortcut window's first frame, empty until it is first opened.
extern QRect gDialShortCutRect;
