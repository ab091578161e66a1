/*
 * Ties the application's preference pages and the shortcut window to the data behind them. A page
 * number selects a builder, the single preference window is made or reused to show that page, and
 * the builder then hands each control, found by its four-character code, the address of a field to
 * edit, nearly all of them in gPref. The builder must run after the page is shown, because it
 * looks its controls up in that window. The shortcut window is independent of this: it is tracked
 * by a weak pointer, and its slider and page buttons share one callback.
 */
#include "interface/PrefApp.h"

#include <QEvent>
#include <QPointer>

#include <algorithm>

#include "application/TApplicationKiV.h"
#include "application/TKivDoc.h"
#include "application/TPictButton.h"
#include "database/BaseDD.h"
#include "interface/PalKiVPref.h"
#include "interface/TPdfView.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TApplication.h"
#include "platform/qt/TWindow.h"
#include "values/PreferenceApp.h"

using kiv::platform::FourCharCode;
using kiv::qt::TView;
using kiv::qt::TWindow;

const TKiVListPrefView::Page gPictPrefAppList[4] = {{32119, 273}, {32116, 275}, {32122, 272}, {32115, 271}};
QRect gDialShortCutRect;

namespace {

constexpr uint32_t kVuePdf = FourCharCode("pdff");
// Becomes null by itself when the window is destroyed, which is how DialShortCut knows whether to
// raise a window or make one.
QPointer<TWindow> gFenetreRaccourcis;

// Packs the first character into the highest byte: "beep" gives 0x62656570. The uint8_t casts stop
// a character above 127 from being sign-extended over the other bytes. The string must hold at
// least four characters.
uint32_t Code(const char* s) {
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
           uint32_t(uint8_t(s[3]));
}

// The order of the codes is the layout of the bytes: "beep", "palo", "nobp" starting at
// fSwitches9[2] take elements 2, 3 and 4. Reordering a list rebinds the boxes to other
// preferences.
void Cases(TWindow& w, std::initializer_list<const char*> ids, uint8_t* premier) {
    for (const char* id : ids)
        IBCheckBox(&w, Code(id), premier++, nullptr);
}

// Keeps the frame of the application's preference window in the
// preferences each time the window is hidden (closed).
class NoteCadre : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && gPref != nullptr)
            if (auto* w = qobject_cast<QWidget*>(watched)) {
                const QRect g = w->geometry();
                // The order is top, left, bottom, right. The far edges are computed because
                // QRect::bottom() and right() fall one short: top 100 and height 300 give 400
                // here, not 399.
                gPref->fCadrePartage = CLongRect_AC{g.top(), g.left(), g.top() + g.height(), g.left() + g.width()};
            }
        // The event is passed on, so the window still handles its own hiding.
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

TWindow* SelectPalPrefApp(int16_t page) {
    PagePrefApp builder = GetPagePrefApp(page);
    if (builder == nullptr)
        return nullptr;
    // Looked up before SelectPalKivPref so that a null here still tells, afterwards, that the
    // window was newly made.
    TWindow* existante = TApplicationKiV::GetAppWindowByIdentifier(kFenetrePrefApp);
    const CLongRect_AC cadre = gPref != nullptr ? gPref->fCadrePartage : CLongRect_AC{};
    TWindow* w = SelectPalKivPref(existante, page, gPictPrefAppList, kNbPagesPrefApp, kFenetrePrefApp, kTitrePrefApp,
                                  cadre, nullptr);
    if (w == nullptr)
        return nullptr;
    // Installed only on a new window, since a reused one already has its filter. The window is the
    // filter's parent and deletes it.
    if (existante == nullptr)
        w->installEventFilter(new NoteCadre(w));
    builder(*w, page);
    return w;
}

void OuvrirPagePrefApp(int16_t page) { SelectPalPrefApp(page); }

// A null answer makes SelectPalPrefApp give up before it touches any window.
PagePrefApp GetPagePrefApp(int16_t page) {
    switch (page) {
        case kPageAppCouleurs: return &SelectPalPrefCoul;
        case kPageAppBibliotheques: return &SelectPalPrefLib;
        case kPageAppDWGDXF: return &SelectPalPrefDWGDXF;
        case kPageAppImport: return &SelectPalPrefImport;
        default: return nullptr;
    }
}

void SelectPalPrefCoul(TWindow& w, int16_t) {
    if (gPref == nullptr)
        return;
    if (TView* navi = w.FindSubView(FourCharCode("navi")))
        navi->hide();
    uint8_t* s = gPref->fSwitches;
    IBCheckBox(&w, FourCharCode("pafo"), &s[0], nullptr);
    IBCheckBox(&w, FourCharCode("dbcp"), &s[1], nullptr);
    IBCheckBox(&w, FourCharCode("orgr"), &s[2], nullptr);
    // Element 3 of fSwitches has no control on this page, hence the jump from 2 to 4.
    IBCheckBox(&w, FourCharCode("ispb"), &s[4], nullptr);
    // Two calls, because element 1 between them belongs to "csav" on the library page.
    Cases(w, {"iopt"}, &gPref->fSwitches9[0]);
    Cases(w, {"beep", "palo", "nobp"}, &gPref->fSwitches9[2]);
    IEdit(&w, FourCharCode("flus"), &gPref->fFlus, nullptr);
    IEdit(&w, FourCharCode("kbar"), &gPref->fKbar, nullptr);
    // The one colour here with an action: ActionBGColor carries it to the front document at once.
    IColor(&w, FourCharCode("coul"), &gPref->fCouleurFond, &ActionBGColor, nullptr);
    IColor(&w, FourCharCode("wpcl"), &gPref->fCouleurPlan, nullptr, nullptr);
    IColor(&w, FourCharCode("slcl"), &gPref->fCouleurSelection, nullptr, nullptr);
    IColor(&w, FourCharCode("cbox"), &gPref->fCouleurBoite, nullptr, nullptr);
    IColor(&w, FourCharCode("cret"), &gPref->fCouleurCret, nullptr, nullptr);
}

void SelectPalPrefLib(TWindow& w, int16_t) {
    if (gPref == nullptr)
        return;
    const char* ids3[] = {"appl", "file", "abso"};
    const char* ids2[] = {"app2", "fil2", "abs2"};
    // The index is the value each radio stands for, so "abso" and "abs2" both mean 2, each in its
    // own field.
    for (int32_t i = 0; i < 3; ++i) {
        IBRadio(&w, Code(ids3[i]), &gPref->fChemins3D, i, nullptr);
        IBRadio(&w, Code(ids2[i]), &gPref->fChemins2D, i, nullptr);
    }
    IBCheckBox(&w, FourCharCode("csav"), &gPref->fSwitches9[1], nullptr);
    IBCheckBox(&w, FourCharCode("asav"), &gPref->fSwitches9[5], nullptr);
}

void SelectPalPrefDWGDXF(TWindow& w, int16_t) {
    if (gPref == nullptr || gPref->fDWGDXF == nullptr)
        return;
    IEdit(&w, FourCharCode("iprm"), &gPref->fDWGDXF->fIprm, nullptr);
    IBRadio(&w, FourCharCode("metr"), &gPref->fDWGDXF->fUnites, 1, nullptr);
    IBRadio(&w, FourCharCode("engl"), &gPref->fDWGDXF->fUnites, 2, nullptr);
    IBRadio(&w, FourCharCode("auto"), &gPref->fDWGDXF->fUnites, 3, nullptr);
    // Bound to a global rather than to gPref, yet still skipped when the guard above returns.
    IPopMenu(&w, FourCharCode("exvr"), &gOdExportVersion, nullptr, 0, nullptr, nullptr, nullptr);
}

void SelectPalPrefImport(TWindow& w, int16_t) {
    if (gPref == nullptr || gPref->fImport == nullptr)
        return;
    ImportParam& p = *gPref->fImport;
    IPopMenu(&w, FourCharCode("pol1"), &p.fPolice1, nullptr, 0, nullptr, nullptr, nullptr);
    IPopMenu(&w, FourCharCode("pol2"), &p.fPolice2, nullptr, 0, nullptr, nullptr, nullptr);
    // Nine boxes for fImporter[0] to fImporter[8], "line" first and "open" last.
    Cases(w, {"line", "circ", "text", "cota", "acce", "huis", "area", "bloc", "open"}, &p.fImporter[0]);
    IEdit(&w, FourCharCode("rapp"), &p.fRapport, nullptr);
}

// Finds the document through the application and not through the control, whose window belongs to
// no document.
void ActionBGColor(TView*) {
    kiv::qt::TApplication* app = kiv::qt::TApplication::Get();
    auto* doc = app != nullptr ? dynamic_cast<TKivDoc*>(app->FrontDocument()) : nullptr;
    BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
    if (base == nullptr || gPref == nullptr)
        return;
    base->SetCouleurFond(gPref->fCouleurFond.Get());
    base->Modified(1);
    doc->Tracer(2);
}

TWindow* DialShortCut() {
    kiv::qt::TApplication* app = kiv::qt::TApplication::Get();
    if (app == nullptr || app->FrontWindow() == nullptr)
        return nullptr;
    // At most one shortcut window exists; an open one keeps its page and zoom.
    if (!gFenetreRaccourcis.isNull()) {
        gFenetreRaccourcis->show();
        gFenetreRaccourcis->raise();
        return gFenetreRaccourcis;
    }
    TWindow* w = TWindow::MakeFromTemplate(kTemplateRaccourcis, nullptr);
    if (w == nullptr)
        return nullptr;
    w->setAttribute(Qt::WA_DeleteOnClose);
    // Empty only before the first opening, so the template's frame is recorded once and reused for
    // later windows.
    if (gDialShortCutRect.isEmpty())
        gDialShortCutRect = w->geometry();
    w->setGeometry(gDialShortCutRect);
    if (TView* pict = w->FindSubView(FourCharCode("pict")))
        pict->hide();
    if (auto* vue = dynamic_cast<TPdfView*>(w->FindSubView(kVuePdf))) {
        vue->Ajuster();
        ISlider(w, FourCharCode("echl"), &vue->Zoom(), &ActionPage);
        for (const char* id : {"I<<<", "<<<<", ">>>>", ">>>I"})
            if (auto* b = dynamic_cast<TPictButton*>(w->FindSubView(Code(id))))
                b->Init(TPictButton::kEncadre, &ActionPage);
    }
    gFenetreRaccourcis = w;
    // Opened as every window is: the template centres it on the screen.
    w->Open();
    w->show();
    w->raise();
    return w;
}

// The slider's identifier matches none of the four button codes, so the page stays as it is and
// only the final Ajuster acts on the new zoom.
void ActionPage(TView* control) {
    TWindow* w = control != nullptr ? control->GetWindow() : nullptr;
    auto* vue = w != nullptr ? dynamic_cast<TPdfView*>(w->FindSubView(kVuePdf)) : nullptr;
    if (vue == nullptr)
        return;
    const int32_t n = vue->NbPages();
    // Without a sheet there is no page to go to.
    if (n < 1)
        return;
    // The test above guarantees n is at least 1, which std::clamp needs for its bounds. Pages
    // count from 1: on page 5 of 5, ">>>>" gives min(6, 5) and stays on 5.
    const int32_t p = std::clamp(vue->GetPage(), 1, n);
    const uint32_t id = control->Identifier();
    int32_t q = p;
    if (id == Code("<<<<"))
        q = std::max(p - 1, 1);
    else if (id == Code(">>>>"))
        q = std::min(p + 1, n);
    else if (id == Code(">>>I"))
        q = n;
    else if (id == Code("I<<<"))
        q = 1;
    vue->SetPage(q);
    vue->Ajuster();
}
