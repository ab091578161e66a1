// The system's text layout on Qt, with the fonts the build machine installs
// (Liberation: metric twins of the usual serif, sans and mono faces).
#include <QFontDatabase>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "fakes/QtTestApplication.h"
#include "platform/qt/MiseEnPageTexteQt.h"

using kiv::platform::LigneTexte;
using kiv::qt::MiseEnPageTexteQt;

namespace {

class MiseEnPageQt : public ::testing::Test {
protected:
    // A skip raised in SetUp keeps the test body from running, so a machine without these fonts
    // reports skipped tests instead of wrong widths. The application comes first because Qt's font
    // database needs one.
    void SetUp() override {
        TestQApplication();
        if (!QFontDatabase::families().contains("Liberation Mono"))
            GTEST_SKIP() << "the Liberation fonts are not installed";
    }
    // C++ builds this member with the fixture, before SetUp creates the application.
    MiseEnPageTexteQt service{std::filesystem::path(KIV_RESOURCE_DIR) / "fonts.txt"};
};

TEST_F(MiseEnPageQt, MenuNamesAndNumbers) {
    const auto menu = service.MenuPolices();
    ASSERT_GT(menu.size(), 3u);
    // The stored names of the table first, then the installed families.
    EXPECT_EQ(menu[0], "Times");
    EXPECT_NE(std::find(menu.begin(), menu.end(), "Liberation Serif"), menu.end());
    const int16_t times = service.NumeroPolice("Times");
    EXPECT_GT(times, 0);
    // A stored name and the installed family it stands for share one number, and 0 is the answer
    // for a name that matches nothing.
    EXPECT_EQ(times, service.NumeroPolice("Liberation Serif"));
    EXPECT_EQ(service.NumeroPolice("Courier"), service.NumeroPolice("Liberation Mono"));
    EXPECT_NE(service.NumeroPolice("Courier"), times);
    EXPECT_EQ(service.NumeroPolice("No Such Font Family"), 0);
    EXPECT_EQ(service.Famille("Helvetica"), "Liberation Sans");
}

TEST_F(MiseEnPageQt, MonospacedLinesBreakAtBlanksAndReturns) {
    // Liberation Mono: every character 0.6 of the size.
    const std::u16string t = u"aaaa bbbb cccc";
    LigneTexte l[4];
    // A line width of 0 means no wrapping, so all 14 characters stay on one line of 14 times 12,
    // or 168.
    ASSERT_EQ(service.Couper(t.data(), int32_t(t.size()), "Courier", 0, 20.0, 0.0, l, 4), 1);
    EXPECT_NEAR(l[0].largeur, 14 * 12.0, 0.2);
    // At 12 per character a width of 62 holds five, a word and its blank, so the lines start at 0,
    // 5 and 10.
    ASSERT_EQ(service.Couper(t.data(), int32_t(t.size()), "Courier", 0, 20.0, 62.0, l, 4), 3);
    EXPECT_EQ(l[1].debut, 5);
    EXPECT_EQ(l[2].debut, 10);
    EXPECT_NEAR(l[0].largeur, 48.0, 0.2);  // the hanging blank not counted

    const std::u16string r = u"ab\r\ncd\r\ref";
    // The return and line feed at 2 and 3 count as one break, so the next line starts at 4. The
    // two returns at 6 and 7 are separate breaks, which leaves an empty line at 7 and the last one
    // at 8.
    ASSERT_EQ(service.Couper(r.data(), int32_t(r.size()), "Courier", 0, 20.0, 0.0, l, 4), 4);
    EXPECT_EQ(l[1].debut, 4);
    EXPECT_EQ(l[2].debut, 7);
    EXPECT_EQ(l[2].largeur, 0.0);
    EXPECT_EQ(l[3].debut, 8);
    // A word wider than the line breaks between its characters.
    const std::u16string mot = u"abcdefghij";
    // Four characters take 48 of the 50 available, so ten split into 4, 4 and 2.
    EXPECT_EQ(service.Couper(mot.data(), int32_t(mot.size()), "Courier", 0, 20.0, 50.0, l, 4), 3);
}

TEST_F(MiseEnPageQt, MetricsOfStoredNamesAndUnknownNames) {
    double a = 0, d = 0;
    ASSERT_TRUE(service.AscentDescent("Times", 0, 128, a, d));
    EXPECT_GT(a, 0.5 * 128);
    EXPECT_GT(d, 0.0);
    // Unlike the number lookup, measuring an unknown name still succeeds.
    EXPECT_TRUE(service.AscentDescent("No Such Font Family", 0, 128, a, d));
    // The byte E9 counts as one character, giving 4 times 76.8, or 307.2.
    EXPECT_NEAR(service.Largeur("Courier", 0, 128, "abc\xe9", 4), 4 * 0.6 * 128, 1.0);
    // Bold and italic change the face measured, not the size.
    EXPECT_GT(service.Largeur("Times", 0x1, 20, "mmmm", 4),
              service.Largeur("Times", 0, 20, "mmmm", 4));
}

TEST_F(MiseEnPageQt, FontSetterAndTurnedImages) {
    QFont police("Liberation Serif");
    EXPECT_FALSE(kiv::qt::TryToSetFontTo(service, police, "No Such Font Family"));
    EXPECT_EQ(police.family(), "Liberation Serif");
    EXPECT_TRUE(kiv::qt::TryToSetFontTo(service, police, "Courier"));
    EXPECT_EQ(police.family(), "Liberation Mono");

    QTextLayout layout("abcdef", service.Police("Courier", 0));
    // Qt gives character positions only for lines created between beginLayout and endLayout.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QPointF droit[4], tourne[4];
    kiv::qt::MeasureRotatedTextImage(layout, 1, 3, 10, 20, 0, droit);
    EXPECT_NEAR(droit[1].x() - droit[0].x(), 3 * 0.6 * MiseEnPageTexteQt::kTailleMesure, 2.0);
    kiv::qt::MeasureRotatedTextImage(layout, 1, 3, 10, 20, 30, tourne);
    const double t = M_PI / 6;
    for (int i = 0; i < 4; ++i) {
        // Offsets are taken from the pivot (10, 20) before turning. With y pointing down, an
        // offset of (100, 0) turned by 30 degrees becomes about (86.6, -50), so a positive angle
        // lifts the end of the text.
        const double a = droit[i].x() - 10, b = droit[i].y() - 20;
        EXPECT_NEAR(tourne[i].x(), a * std::cos(t) + b * std::sin(t) + 10, 1e-6);
        EXPECT_NEAR(tourne[i].y(), b * std::cos(t) - a * std::sin(t) + 20, 1e-6);
    }
}

TEST(MiseEnPageQtSansTable, WithoutItsTableOnlyInstalledFamilies) {
    TestQApplication();
    // A table that cannot be read is no error: the service still works, but stored names such as
    // Times lose their mapping.
    MiseEnPageTexteQt service{"/nonexistent/fonts.txt"};
    const auto menu = service.MenuPolices();
    EXPECT_EQ(std::find(menu.begin(), menu.end(), "Times"), menu.end());
    EXPECT_EQ(service.NumeroPolice("Times"), 0);
}

}  // namespace
