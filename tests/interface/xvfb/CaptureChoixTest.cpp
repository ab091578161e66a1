// The choice controls as the window system shows them: a window with a
// check box, a bit box, three radio buttons, a pop-up over a list of
// styles, a 0-based pop-up, a command pop-up, a push button and a
// disclosure triangle, captured with the triangle open and closed and
// compared with the references data/9011-open.png and 9011-closed.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "Capture.h"
#include "fakes/ImageReference.h"
#include "fakes/QtTestApplication.h"
#include "foundation/ListeTrier.h"
#include "interface/InterfaceAtLaunch.h"
#include "interface/TKiVDisclosureTriangle.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/ViewTemplate.h"
#include "platform/qt/TWindow.h"
#include "values/EValue.h"

namespace {

using kiv::platform::FourCharCode;


class Nomme : public SElemListe {
public:
    char nom[32] = {};
    void GetName(char* out) override { std::snprintf(out, 256, "%s", nom); }
};

TEST(CaptureChoix, EveryChoiceControlMatchesItsReferenceWithTheTriangleOpenAndClosed) {
    ASSERT_TRUE(PreparerCapture());

    ListeTrier styles;
    styles.IListe(FourCharCode("STYL"), nullptr, 0);
    uint32_t id = 0;
    for (const char* n : {"Default", "Titles:Large", "Notes"}) {
        Nomme* r = styles.Construire<Nomme>();
        std::snprintf(r->nom, sizeof r->nom, "%s", n);
        id = styles.AjouterNouveau();
    }
    styles.Unlock();
    unsigned char drapeau = 1, cache = 0, ombres = 1;
    uint16_t face = 0x0008;
    int32_t vue = 1;
    EULong style(id - 1);
    ELong position(2);

    const int16_t numero = 9011;
    std::unique_ptr<kiv::qt::TWindow> w = FenetreDeTest(numero);
    ASSERT_NE(w, nullptr);

    ASSERT_EQ(IBCheckBox(w.get(), FourCharCode("chk1"), &drapeau, nullptr), 0);
    ASSERT_EQ(IBCheckBoxField(w.get(), FourCharCode("bit1"), &face, 3, 2, nullptr), 0);
    for (int32_t i = 0; i < 3; ++i) {
        const char nom[5] = {'r', 'a', 'd', char('0' + i), 0};
        ASSERT_EQ(IBRadio(w.get(), FourCharCode(nom), &vue, i, nullptr), 0);
    }
    ASSERT_EQ(IPopMenu(w.get(), FourCharCode("sty1"), &style, &styles, 0, "New Style\xC9", nullptr,
                       nullptr),
              0);
    ASSERT_EQ(IPopMenuAttach(w.get(), FourCharCode("atch"), &position, nullptr, 0, nullptr, nullptr,
                             nullptr),
              0);
    ASSERT_EQ(IButton(w.get(), FourCharCode("push"), nullptr), 0);
    ASSERT_EQ(IBCheckBox(w.get(), FourCharCode("chk2"), &cache, nullptr), 0);
    ASSERT_EQ(IBCheckBox(w.get(), FourCharCode("chk3"), &ombres, nullptr), 0);

    w->Select();
    Attendre(300);
    ASSERT_TRUE(w->isVisible());
    QImage capture = w->screen()->grabWindow(w->winId()).toImage();
    ASSERT_EQ(capture.size(), QSize(340, 250));
    ComparerImageReference(capture, KIV_TEST_DATA_DIR, std::to_string(numero) + "-open", 0.01);

    // A click on the triangle folds the part away and the window shrinks.
    auto* triangle = dynamic_cast<TKiVDisclosureTriangle*>(w->FindSubView(FourCharCode("dis1")));
    ASSERT_NE(triangle, nullptr);
    QMouseEvent clic(QEvent::MouseButtonPress, QPointF(8, 8), QPointF(8, 8), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(triangle, &clic);
    Attendre(300);
    capture = w->screen()->grabWindow(w->winId()).toImage();
    ASSERT_EQ(capture.size(), QSize(340, 200));
    ComparerImageReference(capture, KIV_TEST_DATA_DIR, std::to_string(numero) + "-closed", 0.01);
}

}  // namespace
