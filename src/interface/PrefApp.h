// The application's own preference pages and the keyboard-shortcut window.
//
// The four pages (colours and general 32119, library paths 32116, DWG/DXF
// 32122, legacy import 32115) bind the application preferences; their
// builders bind a window that shows the page's template; the application's
// preference window 'PRFA' lists them and shows them one at a time. The
// shortcut window (template 1073, command 31053) shows the shortcut sheet
// with a zoom slider and four page buttons.
#pragma once

#include <QRect>

#include <cstdint>

#include "interface/BListElemListe.h"
#include "platform/FourCharCode.h"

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
extern const TKiVListPrefView::Page gPictPrefAppList[4];
inline constexpr int16_t kNbPagesPrefApp = 4;
inline constexpr int16_t kTitrePrefApp = 270;
inline constexpr uint32_t kFenetrePrefApp = kiv::platform::FourCharCode("PRFA");

// The application's preference window 'PRFA' showing `page` (made from the
// preference windows' template when it is not open, at the frame the
// application preferences keep), then the page's builder. The window
// belongs to the application and outlives the documents; its frame goes
// back into the preferences when it is hidden. Answers the window, none
// when it cannot be made or the page is not one of the window's.
kiv::qt::TWindow* SelectPalPrefApp(int16_t page);
// What the application's page commands call (TApplicationKiV::SetOuvreurPageApp).
void OuvrirPagePrefApp(int16_t page);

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
