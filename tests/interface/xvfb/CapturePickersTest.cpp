// The graphic pickers as the window system shows them: a window with one
// picker of each kind, then each picker's grid as it opens beside it,
// captured and compared with the references data/9012*.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>

#include <memory>
#include <string>

#include "Capture.h"
#include "fakes/ImageReference.h"
#include "interface/BPopItem.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TWindow.h"
#include "values/EValue.h"
#include "views/TDessin.h"

namespace {

using kiv::platform::FourCharCode;

// Each picker is bound to a local value, and its grid is opened by a synthetic mouse press,
// captured while the button is still held, and ended by a release. Souris builds these events: on
// a release the set of held buttons is empty, as Qt gives the state after the event. The drawing
// system is set up before the window is made and taken down after the last grid.
void Souris(QWidget* w, QEvent::Type type, QPoint p) {
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the event before it returns and does not take ownership, so a local event
    // will do.
    QApplication::sendEvent(w, &e);
}

TEST(CapturePickers, EachPickerAndItsOpenGridMatchTheirReferences) {
    ASSERT_TRUE(PreparerCapture());
    kiv::views::InstallerDessin();
    ASSERT_EQ(TDessinDevice::InitDessinSystem(), 0);

    // The pickers get the addresses of these values, which are therefore declared before the
    // window and outlive it.
    EShort style(5), poids(2), debut(1), fin(3), point(13);
    EULong motif(7), couleur(0xFF0000);
    unsigned char automatique = 1;

    const int16_t numero = 9012;
    std::unique_ptr<kiv::qt::TWindow> w = FenetreDeTest(numero);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(ISelTx(w.get(), FourCharCode("styl"), &style, nullptr, nullptr), 0);
    ASSERT_EQ(ISelEp(w.get(), FourCharCode("epai"), &poids, nullptr, &automatique), 0);
    ASSERT_EQ(ISelBr(w.get(), FourCharCode("brus"), &motif, nullptr, nullptr), 0);
    ASSERT_EQ(IBExtCot(w.get(), FourCharCode("ext1"), &debut, -1, nullptr, nullptr), 0);
    ASSERT_EQ(IBExtCot(w.get(), FourCharCode("ext2"), &fin, 1, nullptr, nullptr), 0);
    ASSERT_EQ(IColor(w.get(), FourCharCode("coul"), &couleur, nullptr, nullptr), 0);
    ASSERT_EQ(IInsertPt(w.get(), FourCharCode("insp"), &point, nullptr, nullptr), 0);

    w->Locate(QPoint(40, 40));
    w->Select();
    Attendre(300);
    ASSERT_TRUE(w->isVisible());
    const QImage capture = w->screen()->grabWindow(w->winId()).toImage();
    ComparerImageReference(capture, KIV_TEST_DATA_DIR, std::to_string(numero), 0.01);

    for (const char* id : {"styl", "epai", "brus", "ext1", "ext2", "coul", "insp"}) {
        SCOPED_TRACE(id);
        // The code is packed by hand from the pointer, first letter in the high byte: "styl" gives
        // 0x7374796C. The casts to uint8_t keep a negative char from spreading its sign bits.
        const uint32_t code = (uint32_t(uint8_t(id[0])) << 24) | (uint32_t(uint8_t(id[1])) << 16) |
                              (uint32_t(uint8_t(id[2])) << 8) | uint32_t(uint8_t(id[3]));
        auto* p = dynamic_cast<BPopItem*>(w->FindSubView(code));
        ASSERT_NE(p, nullptr);
        Souris(p, QEvent::MouseButtonPress, QPoint(3, 3));
        Attendre(200);
        // The grid exists only once the press has been handled; without this check a null window
        // would be asked for its geometry.
        ASSERT_NE(p->GetFenetreGrille(), nullptr);
        // The grid as it shows on the screen, over the picker's window.
        const QRect g = p->GetFenetreGrille()->geometry();
        // Window 0 means the whole screen, so the rectangle is given in screen coordinates.
        const QImage grille = w->screen()->grabWindow(0, g.x(), g.y(), g.width(), g.height()).toImage();
        ComparerImageReference(grille, KIV_TEST_DATA_DIR, std::to_string(numero) + "-" + id, 0.01);
        // The point lies 20 pixels left of the picker, so the press ends outside it before the
        // next picker is tried.
        Souris(p, QEvent::MouseButtonRelease, QPoint(-20, 3));
        Attendre(50);
    }
    // Taken down in the reverse order of the set-up.
    TDessinDevice::ReleaseDessinSystem();
    kiv::views::RetirerDessin();
}

}  // namespace
