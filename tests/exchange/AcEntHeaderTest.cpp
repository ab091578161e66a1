// The DXF entity records' conversions: palette colours, hue, text
// attachments and control codes, defining points and array placements.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "exchange/AcEntHeader.h"

namespace {

TEST(AcEntHeader, PaletteColoursBothWays) {
    // From 10 on, the tens choose the hue in steps of 15 degrees: 50 gives (5 - 1) * 15 = 60,
    // yellow. The last digit chooses the shade, an odd one being half saturated: 12 is (0.65, 0,
    // 0) and 13 is (0.65, 0.325, 0.325). From 250 on come greys.
    const struct {
        int index;
        double r, g, b;
    } cas[] = {{0, 1, 1, 1}, {1, 1, 0, 0}, {7, 0, 0, 0}, {10, 1, 0, 0}, {11, 1, 0.5, 0.5},
               {254, 0.866, 0.866, 0.866}, {250, 0.33, 0.33, 0.33}, {50, 1, 1, 0}, {12, 0.65, 0, 0}, {13, 0.65, 0.325, 0.325}};
    for (const auto& c : cas) {
        double r, g, b;
        ASSERT_EQ(AcEntHeader::ColorIndexToRgb(c.index, r, g, b), 0) << c.index;
        EXPECT_NEAR(r, c.r, 1e-12) << c.index;
        EXPECT_NEAR(g, c.g, 1e-12) << c.index;
        EXPECT_NEAR(b, c.b, 1e-12) << c.index;
    }
    double r, g, b;
    EXPECT_EQ(AcEntHeader::ColorIndexToRgb(256, r, g, b), -1);
    EXPECT_EQ(AcEntHeader::ColorIndexToRgb(-1, r, g, b), -1);
    // White is the grey 255, answered as 7; greys search the greys alone.
    EXPECT_EQ(AcEntHeader::RgbToColorIndex(1, 1, 1), 7);
    EXPECT_EQ(AcEntHeader::RgbToColorIndex(0.33, 0.33, 0.33), 250);
    // Indices 1 and 10 are both pure red; the lower one is answered.
    EXPECT_EQ(AcEntHeader::RgbToColorIndex(1, 0, 0), 1);
    EXPECT_EQ(AcEntHeader::RgbToColorIndex(1, 0.5, 0.5), 11);
    EXPECT_EQ(AcEntHeader::RgbToColorIndex(1.5, 0, 0), -1);
}

TEST(AcEntHeader, HueSaturationAndValue) {
    double h, s, v;
    ASSERT_EQ(AcEntHeader::RgbToHsv(0, 0, 1, h, s, v), 0);
    EXPECT_DOUBLE_EQ(h, 240);
    EXPECT_DOUBLE_EQ(s, 1);
    EXPECT_DOUBLE_EQ(v, 1);
    // Red is the largest component, so the hue is 60 * (0 - 0.5) = -30, brought into range as 330.
    ASSERT_EQ(AcEntHeader::RgbToHsv(1, 0, 0.5, h, s, v), 0);
    EXPECT_DOUBLE_EQ(h, 330);
    // Black has no hue: the call fails but still stores -1 as hue and 0 as saturation.
    EXPECT_EQ(AcEntHeader::RgbToHsv(0, 0, 0, h, s, v), -1);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(AcEntHeader::RgbToHsv(0, -0.1, 0, h, s, v), -1);
}

TEST(AcTextDesc, AttachmentsFollowTheJustification) {
    // The attach point is the row start, 1 top, 4 middle or 7 bottom, plus 0, 1 or 2 for left,
    // centre or right. A baseline (v = 0) counts as middle, as does an unknown v; an unknown h
    // such as 9 counts as left.
    const struct {
        int16_t h, v, attache;
    } cas[] = {{0, 0, 4}, {0, 1, 7}, {0, 3, 1}, {0, 2, 4}, {0, 4, 4}, {9, 1, 7}, {1, 1, 8},
               {1, 3, 2}, {1, 0, 5}, {2, 1, 9}, {2, 3, 3}, {2, 2, 6}, {4, 1, 8}, {5, 3, 2}};
    for (const auto& c : cas) {
        AcTextDesc d{c.h, c.v, 0, 0};
        EXPECT_EQ(d.AcadToKivAttach(), c.attache) << c.h << " " << c.v;
    }
    // With h = 3 the point passed in is moved as well, from (10, 10) to (8, 5), and the text is
    // attached by its centre.
    AcTextDesc aligne{3, 0, 2, 5};
    XPoint3 p(10, 10, 1);
    EXPECT_EQ(aligne.AcadToKivAttach(&p), 5);
    EXPECT_EQ(p.x, 8);
    EXPECT_EQ(p.y, 5);
}

TEST(AcTextDesc, ControlCodesBecomeCharacters) {
    // Codes give Mac Roman bytes, 161 being the degree sign. An unknown letter becomes a question
    // mark and an unfinished code at the end is dropped.
    const struct {
        const char* source;
        std::string attendu;
        bool dessus, dessous;
    } cas[] = {
        {"90%%d", std::string("90") + char(161), false, false},
        {"%%c12 %%p5 100%%%", std::string(1, char(191)) + "12 " + char(177) + "5 100%", false, false},
        {"%%uA%%oB", "AB", true, true},
        {"%%0659", "A9", false, false},  // three digits at most
        {"%%65x", "Ax", false, false},
        {"%%127", std::string(1, char(161)), false, false},
        {"a%%zb", "a?b", false, false},
        {"end%%", "end", false, false},
    };
    for (const auto& c : cas) {
        char out[64];
        // Both start true, so a false afterwards shows that the function clears them itself.
        bool dessus = true, dessous = true;
        ASSERT_EQ(AcTextDesc::AcadStrToKivStr(c.source, out, sizeof out, &dessus, &dessous), 0) << c.source;
        EXPECT_EQ(std::string(out), c.attendu) << c.source;
        EXPECT_EQ(dessus, c.dessus) << c.source;
        EXPECT_EQ(dessous, c.dessous) << c.source;
    }
    // Room for three characters and the zero: a longer text is cut and the call still succeeds.
    char court[4];
    bool a, b;
    ASSERT_EQ(AcTextDesc::AcadStrToKivStr("abcdef", court, sizeof court, &a, &b), 0);
    EXPECT_STREQ(court, "abc");
    EXPECT_EQ(AcTextDesc::AcadStrToKivStr(nullptr, court, sizeof court, &a, &b), -1);
    EXPECT_EQ(AcTextDesc::AcadStrToKivStr("x", court, sizeof court, nullptr, &b), -1);
}

TEST(AcEntHeader, DefiningPointsOfTheEntities) {
    AcEntCircle c;
    c.centre = XPoint3(1, 2, 3);
    c.rayon = 2;
    c.extrusion = XVecteur3(0, 0, -1);
    // Five places, as many as the dimension of type 32 below fills.
    XPoint3 p[5];
    ASSERT_EQ(c.GetPt(p, 10), 3);
    // Seen from below, the object X axis is world -X.
    EXPECT_NEAR(p[0].x, -30, 1e-9);
    EXPECT_NEAR(p[0].y, 20, 1e-9);
    EXPECT_NEAR(p[0].z, -30, 1e-9);
    AcEntArc a;
    a.rayon = 1;
    // From 270 to 90 degrees the arc passes through 0. Averaging the two angles directly would
    // give 180, the wrong side.
    a.debut = 1.5 * std::numbers::pi;
    a.fin = 0.5 * std::numbers::pi;
    ASSERT_EQ(a.GetPt(p, 1), 3);
    EXPECT_NEAR(p[1].x, 1, 1e-12);  // the middle at angle 0
    EXPECT_NEAR(p[1].y, 0, 1e-12);
    AcEntDimension d;
    d.type = 1;
    EXPECT_EQ(d.GetPt(p, 1), -1);
    d.type = 32;
    EXPECT_EQ(d.GetPt(p, 1), 5);
    AcEntAttDef att;
    att.texte = "x";
    att.flags = 1;
    // With flag 1 the text is withheld as a null pointer, so callers must test for it.
    EXPECT_EQ(att.GetCStrPtr(), nullptr);
    att.flags = 0;
    EXPECT_STREQ(att.GetCStrPtr(), "x");
}

TEST(Transformation, AnArrayOfThreeColumnsAndTwoRows) {
    AcEntInsert ins;
    ins.insertion = XPoint3(10, 0, 0);
    ins.colonnes = 3;
    ins.rangees = 2;
    ins.espaceColonnes = 5;
    ins.espaceRangees = 7;
    Transformation t;
    ins.InitTrans(t, TMatrice4(), 2);
    // Iterate gives the five cells after the first, columns before rows, then -1. The scale of 2
    // applies to the insertion point and the spacings: cell (2, 1) lands at x = 20 + 2 * 10 = 40,
    // y = 14.
    const int cellules[5][2] = {{1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
    for (const auto& c : cellules) {
        ASSERT_EQ(t.Iterate(), 0);
        EXPECT_EQ(t.colonne, c[0]);
        EXPECT_EQ(t.rangee, c[1]);
        XPoint3 o(0, 0, 0);
        t.placement.Transforme(&o, 1);
        EXPECT_NEAR(o.x, 20 + c[0] * 10, 1e-12);
        EXPECT_NEAR(o.y, c[1] * 14, 1e-12);
    }
    EXPECT_EQ(t.Iterate(), -1);
}

}  // namespace
