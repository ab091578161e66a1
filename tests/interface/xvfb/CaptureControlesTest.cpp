// The controls as the window system shows them: a window holding one
// control of each class, bound to typed values, captured from the X server
// and compared with its reference picture data/<template number>.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

#include <fstream>
#include <memory>
#include <sstream>

#include "Capture.h"
#include "fakes/ImageReference.h"
#include "fakes/QtTestApplication.h"
#include "interface/BChangeStaticText.h"
#include "interface/InterfaceAtLaunch.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/ViewTemplate.h"
#include "platform/qt/TWindow.h"
#include "values/ELBDD.h"
#include "values/EValue.h"
#include "values/Unite.h"

namespace {

using kiv::platform::FourCharCode;


TEST(CaptureControles, AWindowOfEveryControlMatchesItsReference) {
    ASSERT_TRUE(PreparerCapture());

    // The values outlive the window that edits them.
    Unite mm;
    mm.Initmm_100();
    ELBDD::SetUnit(&mm);
    ELBDD longueur(1234.56);
    EReel facteur(2.718281828459045);
    ELong nombre(12);
    nombre.SetLimits(1, 99);

    const int16_t numero = 9010;
    std::unique_ptr<kiv::qt::TWindow> w = FenetreDeTest(numero);
    ASSERT_NE(w, nullptr);

    ASSERT_EQ(IEdit(w.get(), FourCharCode("long"), &longueur, nullptr), 0);
    ASSERT_EQ(ISlider(w.get(), FourCharCode("coef"), &facteur, nullptr), 0);
    ASSERT_EQ(IUpDownControl(w.get(), FourCharCode("step"), &nombre, nullptr), 0);
    auto* tips = dynamic_cast<BChangeStaticText*>(w->FindSubView(FourCharCode("tips")));
    ASSERT_NE(tips, nullptr);
    tips->SetText("Tab moves to the next field.");

    w->Select();
    Attendre(300);
    ASSERT_TRUE(w->isVisible());
    const QImage capture = w->screen()->grabWindow(w->winId()).toImage();
    ASSERT_EQ(capture.size(), QSize(320, 150));
    ComparerImageReference(capture, KIV_TEST_DATA_DIR, std::to_string(numero), 0.01);
}

}  // namespace
