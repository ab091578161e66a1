// The VRML 2.0 export: the fixed head and background, one shape per
// primitive of the shown head elements, in metres.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "ExportFixture.h"
#include "database/ProcAction.h"
#include "elements/StyleTexte.h"
#include "exchange/ProcExport.h"
#include "views/Couleur.h"

namespace {

using kiv::exchange::WriteVarnelFile;

// Exports a scene and compares its text. Scene() sends the fixture's database through
// WriteVarnelFile, which frames the shapes between kTete and a closing "]}", so those tests place
// elements in the database first. Other tests drive a ProcExport visitor by hand and end with
// Terminer(); their output has no head and no closing brackets, so their checks start directly at
// the first shape.
class VRML : public ExportTest {
protected:
    std::string Scene() {
        // Starts at -1, so a code that was never set cannot pass for the success value 0.
        int16_t code = -1;
        const std::string s = Sortie([this](TKivFile* f) { return WriteVarnelFile(*base, f); }, &code);
        EXPECT_EQ(code, 0);
        return s;
    }
    static constexpr const char* kTete =
        "#VRML V2.0 utf8\n"
        "Background{\n"
        "skyAngle[1.0 , 1.5707]skyColor[0.0000 0.0000 0.2000,0.0625 0.0625 1.0000,0.2812 0.2812 0.7500]\n"
        "groundAngle[1.0 , 1.5707]groundColor[0.2500 0.2500 0.0000,0.0625 0.5000 0.0625,0.0312 0.2500 0.0312]\n"
        "}\n"
        "Transform { rotation 1 0 0 -1.57 children [\n";
};

TEST_F(VRML, AnEmptyDatabaseGivesTheHeadTheBackgroundAndTheEmptyTransform) {
    // The head leaves "Transform {" and "children [" open; "]}" closes both, even with no shape
    // between them.
    EXPECT_EQ(Scene(), std::string(kTete) + "]}");
}

TEST_F(VRML, ASegmentIsOneLineShapeInMetres) {
    Segment(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    const std::string s = Scene();
    // Searching backwards from position 0 can only match there, so this is a "starts with" test.
    // It must hold before the head is cut off by its length.
    ASSERT_EQ(s.rfind(kTete, 0), 0u);
    const std::string shape = s.substr(std::string(kTete).size());
    EXPECT_EQ(Compte(shape, "Shape {"), 1u);
    // The line is indexed in both directions, 0 to 1 and 1 to 0, with -1 ending each. The final
    // "]}" in the searched text belongs to the Transform, which proves the segment is the last
    // thing written.
    EXPECT_NE(shape.find("geometry IndexedLineSet {coord Coordinate { point [0.000000 0.000000 0.000000,"
                         "1.000000 0.000000 0.000000]} coordIndex[0,1,-1,1,0,-1]}}\n]}"),
              std::string::npos)
        << shape;
    EXPECT_EQ(shape.rfind("Shape { appearance Appearance { material Material { diffuseColor ", 0), 0u);
}

// Negative, fractional and large coordinates keep six exact digits.
TEST_F(VRML, CoordinatesAreWrittenWithSixDigits) {
    // Database units are divided by 100000: -123456.7 gives -1.234567, 2.5 gives 0.000025 and 1e9
    // gives 10000.000000.
    Segment(XPoint3(-123456.7, 2.5, 1e9), XPoint3(0.4, -0.6, 0));
    EXPECT_NE(Scene().find("point [-1.234567 0.000025 10000.000000,0.000004 -0.000006 0.000000]"), std::string::npos);
}

TEST_F(VRML, AFullCircleHas37PointsAndClosesOnItsFirst) {
    Cercle(XPoint3(100000, 0, 0), XPoint3(-100000, 0, 0), XPoint3(0, 100000, 0), true);
    const std::string s = Scene();
    const size_t debut = s.find("point [");
    const size_t fin = s.find("]} coordIndex[");
    ASSERT_NE(debut, std::string::npos);
    ASSERT_NE(fin, std::string::npos);
    // 7 is the length of "point [", so the text starts at the first coordinate and stops before
    // the closing bracket.
    const std::string points = s.substr(debut + 7, fin - debut - 7);
    // A comma follows each point, the last one too, so 37 commas mean 37 points: 36 steps of 10
    // degrees and the first point again.
    EXPECT_EQ(Compte(points, ","), 37u);
    const std::string premier = points.substr(0, points.find(','));
    // Starting at size() - 2 steps over the trailing comma and finds the one before the last
    // point. The piece cut out keeps its own trailing comma, hence premier + "," in the
    // comparison.
    const std::string dernier = points.substr(points.rfind(',', points.size() - 2) + 1);
    EXPECT_EQ(dernier, premier + ",");
    std::string indices = "coordIndex[";
    for (int i = 0; i <= 36; ++i)
        indices += std::to_string(i) + ",";
    // After 0 to 36 the index list returns to 0, although point 36 already has the coordinates of
    // point 0.
    EXPECT_NE(s.find(indices + "0,-1]}}\n"), std::string::npos);
}

TEST_F(VRML, AnArcIsAnOpenPolylineFromItsStartToItsEnd) {
    // The same three points as the full circle, with the last argument false: the half turn from x
    // = 1 to x = -1 takes 180 / 10 = 18 steps, so 19 points numbered 0 to 18.
    Cercle(XPoint3(100000, 0, 0), XPoint3(-100000, 0, 0), XPoint3(0, 100000, 0), false);
    const std::string s = Scene();
    EXPECT_EQ(Compte(s, "Shape {"), 1u);
    EXPECT_NE(s.find("point [1.000000 0.000000 0.000000,"), std::string::npos);
    EXPECT_NE(s.find("-1.000000 0.000000 0.000000,]} coordIndex[0,1,"), std::string::npos);
    // 18 steps of 10 degrees, no closing index.
    EXPECT_NE(s.find(",17,18,-1]}}\n"), std::string::npos);
}

TEST_F(VRML, FacesAreWrittenBothWays) {
    const std::string s = Sortie([this](TKivFile* file) {
        ProcExport v(base.get(), file);
        v.ActionFac3({0, 0, 0}, {100000, 0, 0}, {0, 100000, 0});
        v.ActionFac4({0, 0, 0}, {100000, 0, 0}, {100000, 100000, 0}, {0, 100000, 0});
        v.ActionFac4T({0, 0, 0}, {100000, 0, 0}, {100000, 100000, 0}, {0, 100000, 0});
        return v.Terminer();
    });
    EXPECT_EQ(Compte(s, "IndexedFaceSet"), 3u);
    EXPECT_EQ(Compte(s, "solid FALSE coordIndex[0,1,2,-1,2,1,0,-1]}}\n"), 1u);
    // ActionFac4 and ActionFac4T must end in the same index text, which is why two are counted for
    // the quadrilaterals.
    EXPECT_EQ(Compte(s, "solid FALSE coordIndex[0,1,2,3,-1,3,2,1,0,-1]}}\n"), 2u);
}

// The pen's colour, as the screen shows it, is both the diffuse and the
// emissive colour.
TEST_F(VRML, ThePenColourColoursTheShape) {
    // The channels of 0xFF8000 are 255, 128 and 0; divided by 255 they print as 1.0000, 0.5020 and
    // 0.0000. The first shape is checked at the very start of the text, so the second pen must not
    // reach back to it.
    const std::string s = Sortie([this](TKivFile* file) {
        ProcExport v(base.get(), file);
        v.ActionPlume(0, 0, 0xFF8000, 0);
        v.ActionSeg({0, 0, 0}, {1, 0, 0});
        v.ActionPlume(0, 0, 0, 0);
        v.ActionSeg({0, 0, 0}, {1, 0, 0});
        return v.Terminer();
    });
    EXPECT_NE(s.find("diffuseColor 0.0000 0.0000 0.0000 emissiveColor 0.0000 0.0000 0.0000}}"), std::string::npos);
    EXPECT_EQ(s.rfind("Shape { appearance Appearance { material Material { diffuseColor 1.0000 0.5020 0.0000 "
                      "emissiveColor 1.0000 0.5020 0.0000}} geometry IndexedLineSet",
                      0),
              0u)
        << s;
}

// Only head elements that are shown are visited: a hidden layer, a hidden
// element, a dead one, a generated part or a member of a family gives
// nothing of its own.
TEST_F(VRML, OnlyShownHeadElementsAreVisited) {
    struct Cas {
        const char* quoi;
        std::function<void(ElemBase*)> faire;
    };
    const uint32_t pere = Segment(XPoint3(0, 0, 0), XPoint3(1, 0, 0));
    const Cas cas[] = {
        {"hidden layer", [](ElemBase* e) { e->FlagOFF(ElemFlag::kCalqueAffiche); }},
        {"hidden", [](ElemBase* e) { e->FlagOFF(ElemFlag::kNonCache); }},
        {"not in the drawing", [](ElemBase* e) { e->FlagOFF(ElemFlag::kDansDessin); }},
        {"dead", [](ElemBase* e) { e->FlagOFF(ElemFlag::kVivant); }},
        {"generated", [](ElemBase* e) { e->FlagON(ElemFlag::kPartieGeneree); }},
        {"child", [pere](ElemBase* e) { e->SetIDPere(pere); }},
        {"mother's", [pere](ElemBase* e) { e->SetIDMere(pere); }},
    };
    // The parent serves only for its number in the "child" and "mother's" cases; hidden, it adds
    // no shape to the scenes.
    Elem(pere)->FlagOFF(ElemFlag::kNonCache);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // The end at 300000 prints as 3.000000, the mark searched for in the scene.
        const uint32_t id = Segment(XPoint3(0, 0, 0), XPoint3(300000, 0, 0));
        c.faire(Elem(id));
        EXPECT_EQ(Scene().find("3.000000"), std::string::npos);
        // The cases share one database. Clearing the links below would make the last two segments
        // shown again, so each segment is made dead as well before the next scene.
        Elem(id)->FlagOFF(ElemFlag::kVivant);
        Elem(id)->SetIDPere(0);
        Elem(id)->SetIDMere(0);
    }
    // The same segment shown is written.
    Segment(XPoint3(0, 0, 0), XPoint3(300000, 0, 0));
    // Without this positive check, an export that wrote no segments at all would pass the cases
    // above.
    EXPECT_NE(Scene().find("3.000000"), std::string::npos);
}

// A text gives no shape; its style is kept in the database's list (an equal
// one is reused).
TEST_F(VRML, ATextGivesNoShapeButItsStyleIsKept) {
    auto* styles = static_cast<STxtListe*>(base->GetListeStyleTxt());
    ASSERT_NE(styles, nullptr);
    const uint32_t avant = styles->GetNbElem();
    StyleTexte nouveau;
    nouveau.IStyleTexte("Export", 1234, 1, 1, 0, 1, 0, "Times", "Arial");
    const std::string s = Sortie([&](TKivFile* file) {
        ProcExport v(base.get(), file);
        v.ActionStyleTxt(nouveau);
        // With n styles in the list, the new one is expected to get number n + 1. The second call
        // must answer that same number and leave the count alone.
        EXPECT_EQ(v.GetStyle(), avant + 1);
        v.ActionStyleTxt(nouveau);
        EXPECT_EQ(v.GetStyle(), avant + 1);
        v.ActionTxt({0, 0, 0}, {0, 100, 0}, {100, 0, 0}, 1, 1, "texte");
        return v.Terminer();
    });
    EXPECT_EQ(s, "");
    EXPECT_EQ(styles->GetNbElem(), avant + 1);
}

// A file that refuses the writes: the export answers the failure.
// Many shapes of every pen and size, across the writes the lines are
// gathered into, are byte for byte what the formats written with printf
// give.
TEST_F(VRML, ShapesAreWhatPrintfWrites) {
    // A fixed seed, so a failure can be repeated with the same standard library.
    std::mt19937_64 hasard(5);
    std::uniform_int_distribution<int> sorte(0, 3);
    std::uniform_int_distribution<int> exposant(-3, 9);
    const auto coordonnee = [&hasard, &exposant]() {
        // The shift keeps 53 random bits, as many as a double holds exactly; scaled by 2^-53 they
        // give a value from 0 up to but not including 1. The power of ten then spreads the sizes
        // from thousandths of a unit to below 1e9.
        const double v = std::ldexp(double(hasard() >> 11), -53) * std::pow(10.0, exposant(hasard));
        return (hasard() & 1) != 0 ? -v : v;
    };
    const auto point = [&coordonnee]() { return XPoint3(coordonnee(), coordonnee(), coordonnee()); };
    std::string attendu;
    const auto f = [&attendu](const char* format, auto... v) {
        char t[512];
        const int n = std::snprintf(t, sizeof t, format, v...);
        attendu.append(t, static_cast<size_t>(n));
    };
    const auto coord = [&f, &attendu](const XPoint3& p, const char* apres) {
        // The division is done in double and only its result is widened. Dividing in long double
        // could round the last digit differently from the text under test.
        f("%.6Lf %.6Lf %.6Lf", static_cast<long double>(p.x / 100000.0), static_cast<long double>(p.y / 100000.0),
          static_cast<long double>(p.z / 100000.0));
        attendu += apres;
    };
    const std::string s = Sortie([&](TKivFile* file) {
        ProcExport v(base.get(), file);
        for (int i = 0; i < 3000; ++i) {
            // One shape in seven draws a new colour and the others share 0x102030, so both pen
            // changes and repeated pens are covered.
            const uint32_t couleur = (i % 7 == 0) ? static_cast<uint32_t>(hasard() & 0xFFFFFF) : 0x102030;
            v.ActionPlume(0, 0, couleur, 0);
            const RGBColor c = BColor2RGBColor(couleur);
            for (int fois = 0; fois < 2; ++fois)
                f(fois == 0 ? "Shape { appearance Appearance { material Material { diffuseColor %.4Lf %.4Lf %.4Lf"
                            : " emissiveColor %.4Lf %.4Lf %.4Lf}} geometry ",
                  c.red / 65535.0L, c.green / 65535.0L, c.blue / 65535.0L);
            const XPoint3 a = point(), b = point(), c3 = point(), d = point();
            switch (sorte(hasard)) {
                case 0:
                case 1:
                    v.ActionSeg(a, b);
                    attendu += "IndexedLineSet {coord Coordinate { point [";
                    coord(a, ",");
                    coord(b, "]} coordIndex[0,1,-1,1,0,-1]}}\n");
                    break;
                case 2:
                    v.ActionFac3(a, b, c3);
                    attendu += "IndexedFaceSet {coord Coordinate { point [";
                    coord(a, ",");
                    coord(b, ",");
                    coord(c3, "]} solid FALSE coordIndex[0,1,2,-1,2,1,0,-1]}}\n");
                    break;
                default:
                    v.ActionFac4(a, b, c3, d);
                    attendu += "IndexedFaceSet {coord Coordinate { point [";
                    coord(a, ",");
                    coord(b, ",");
                    coord(c3, ",");
                    coord(d, "]} solid FALSE coordIndex[0,1,2,3,-1,3,2,1,0,-1]}}\n");
                    break;
            }
        }
        return v.Terminer();
    });
    // Guards the test itself: with much less text the shapes might no longer cross from one
    // gathered write to the next.
    ASSERT_GT(attendu.size(), 512u * 1024u);
    ASSERT_EQ(s.size(), attendu.size());
    // Comparing in pieces of 4096 bytes keeps a failure message short and gives the offset where
    // the texts part.
    for (size_t i = 0; i < s.size(); i += 4096)
        ASSERT_EQ(s.substr(i, 4096), attendu.substr(i, 4096)) << "at " << i;
}

// Coordinates far out (an imported drawing's stray values) print hundreds
// of digits each: a face of them is written whole, whatever room is left
// in what the lines gather into.
TEST_F(VRML, FacesOfHugeCoordinatesAreWrittenWhole) {
    // Divided by 100000, 1.7e308 still has 304 digits before the point, so about 311 characters
    // with the decimals. A four-point face holds twelve such numbers, more than 3700 characters.
    const XPoint3 loin(-1.7e308, 1.7e308, -1.7e308);
    const std::string s = Sortie([&loin](TKivFile* file) {
        ProcExport v(nullptr, file);
        for (int i = 0; i < 400; ++i)
            v.ActionFac4(loin, loin, loin, loin);
        return v.Terminer();
    });
    char t[400];
    const int n = std::snprintf(t, sizeof t, "%.6Lf", static_cast<long double>(loin.y / 100000.0));
    ASSERT_GT(n, 300);
    const std::string y(t, static_cast<size_t>(n));
    // x and z are the exact opposites of y, so one formatted number with a minus sign in front
    // gives all three.
    const std::string point = "-" + y + " " + y + " -" + y;
    const std::string forme = "IndexedFaceSet {coord Coordinate { point [" + point + "," + point + "," + point + "," +
                              point + "]} solid FALSE coordIndex[0,1,2,3,-1,3,2,1,0,-1]}}\n";
    EXPECT_EQ(Compte(s, forme), 400u);
}

TEST_F(VRML, AFailedWriteIsAnswered) {
    Segment(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    TKivFile f;
    ASSERT_EQ(f.OpenMemoire(), 0);
    // Closing the fork before the export makes its writes fail while the file object itself stays
    // alive.
    ASSERT_EQ(f.CloseDataFork(), 0);
    EXPECT_NE(WriteVarnelFile(*base, &f), 0);
}

}  // namespace
