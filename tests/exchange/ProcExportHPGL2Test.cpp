// The HPGL/2 export: the plot's start, strokes joined end to start, pens and
// line types, labels that cannot end early, 2D inserts in their own
// windows, and the drawing's scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <limits>
#include <sstream>
#include <vector>

#include "ExportFixture.h"
#include "elements/Accessoire2D.h"
#include "exchange/ProcExportHPGL2.h"
#include "views/Couleur.h"

namespace {

using kiv::exchange::ReglagesHPGL2;
using kiv::exchange::WriteHPGL2File;

std::vector<std::string> Lignes(const std::string& s) {
    std::vector<std::string> l;
    std::istringstream in(s);
    for (std::string ligne; std::getline(in, ligne);)
        l.push_back(ligne);
    return l;
}

class HPGL2 : public ExportTest {
protected:
    std::string Plot(int16_t attendu = 0) {
        int16_t code = -1;
        const std::string s = Sortie([this](TKivFile* f) { return WriteHPGL2File(*base, f, reglages); }, &code);
        EXPECT_EQ(code, attendu);
        return s;
    }
    // What a visitor writes after its start (k = 1, box from the origin).
    static std::string Apres(const std::function<void(ProcExportHPGL2&)>& faire) {
        const std::string s = Sortie([&faire](TKivFile* f) {
            ProcExportHPGL2 v(f, XPoint2(0, 0), XPoint2(0, 0), 1.0, XPoint2(0, 0), ReglagesHPGL2{});
            faire(v);
            return v.Terminer();
        });
        const size_t fin = s.find("PC255,");
        return s.substr(s.find('\n', fin) + 1);
    }
    ReglagesHPGL2 reglages;
};

TEST_F(HPGL2, AnEmptyDatabaseGivesTheStartThePaletteAndTheEnd) {
    base->origineImpressionX.Set(1234.9);
    base->origineImpressionY.Set(-56.2);
    const std::vector<std::string> l = Lignes(Plot());
    ASSERT_EQ(l.size(), 3u + 256u + 1u);
    EXPECT_EQ(l[0], "BP");
    EXPECT_EQ(l[1].rfind("IW0,0,", 0), 0u);
    // A pen-up move to the print frame's origin, no stroke back to 0,0.
    EXPECT_EQ(l[2], "PU1234,-56");
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(l[3 + i].rfind("PC" + std::to_string(i) + ",", 0), 0u) << i;
    EXPECT_EQ(l.back(), ";");
}

TEST_F(HPGL2, StrokesMeetingEndToStartContinueWithThePenDown) {
    const std::string s = Apres([](ProcExportHPGL2& v) {
        v.ActionSeg({10, 0, 0}, {20, 0, 0});
        v.ActionSeg({20, 0, 0}, {20, 30, 0});
        // Drawn backwards: its end touches the pen.
        v.ActionSeg({50, 30, 0}, {20, 30, 0});
        // Apart: a new pen-up move.
        v.ActionSeg({100, 100, 0}, {200, 100, 0});
        // A stroke of no length writes nothing.
        v.ActionSeg({7, 7, 0}, {7, 7, 0});
    });
    EXPECT_EQ(s, "PU10,0PD20,0\nPD20,30\nPD50,30\nPU100,100PD200,100\n;\n");
}

// The first stroke always starts with the pen up, even from the pen's
// start position.
TEST_F(HPGL2, TheFirstStrokeStartsPenUp) {
    EXPECT_EQ(Apres([](ProcExportHPGL2& v) { v.ActionSeg({0, 0, 0}, {5, 0, 0}); }), "PU0,0PD5,0\n;\n");
}

TEST_F(HPGL2, PenWidthAndLineTypeChangeOnlyWhatChanged) {
    const std::string s = Apres([](ProcExportHPGL2& v) {
        v.ActionPlume(0, 2, 0xFFFFFF, 0);
        v.ActionPlume(1, 2, 0xFFFFFF, 0);   // same pen and width: the line type only
        v.ActionPlume(20, 2, 0xFFFFFF, 0);  // no line type of its own: nothing
        v.ActionPlume(20, 2, 0xFFFFFF, 0);
        v.ActionPlume(3, 9, 0, 0);          // a width beyond the five: no PW
    });
    // White is the palette's first entry, black its last.
    EXPECT_EQ(s, "SP0\nPW0.30\nLT\nLT2,20.00,1\nSP255\nLT4,20.00,1\n;\n");
}

// A pen colour is packed, as the screen draws it; the plot defines pens
// 0-255 from the palette, so each colour plots with the first pen of its
// nearest palette colour: black with the black pen, not pen 0 (white).
TEST_F(HPGL2, APenColourTakesTheNearestDefinedPen) {
    // The palette as the plot defines it: pen number by its 16-bit channels.
    const std::string debut = Sortie([](TKivFile* f) {
        ProcExportHPGL2 v(f, XPoint2(0, 0), XPoint2(0, 0), 1.0, XPoint2(0, 0), ReglagesHPGL2{});
        return v.Terminer();
    });
    std::vector<std::array<long, 3>> pens;
    for (const std::string& l : Lignes(debut)) {
        long i = 0, r = 0, g = 0, b = 0;
        if (std::sscanf(l.c_str(), "PC%ld,%ld,%ld,%ld", &i, &r, &g, &b) == 4)
            pens.push_back({r, g, b});
    }
    ASSERT_EQ(pens.size(), 256u);
    const auto premier = [&pens](const std::array<long, 3>& c) {
        return std::find(pens.begin(), pens.end(), c) - pens.begin();
    };
    const std::array<long, 3> p37 = pens[37];
    const uint32_t couleur37 = static_cast<uint32_t>((p37[0] >> 8) << 16 | (p37[1] >> 8) << 8 | (p37[2] >> 8));
    const long blanc = premier({65535, 65535, 65535}), noir = premier({0, 0, 0});
    ASSERT_LT(blanc, 256);
    ASSERT_LT(noir, 256);
    ASSERT_NE(noir, 0);
    const std::string s = Apres([couleur37](ProcExportHPGL2& v) {
        v.ActionPlume(0, 0, couleur37, 0);
        v.ActionPlume(0, 0, 0xFFFFFF, 0);
        v.ActionPlume(0, 0, 0xFEFFFF, 0);  // nearest to white: nothing more
        v.ActionPlume(0, 0, 0, 0);         // black
        v.ActionPlume(0, 0, 3, 0);         // all but black: the same pen
    });
    EXPECT_EQ(s, "SP" + std::to_string(premier(p37)) + "\nPW0.10\nLT\nSP" + std::to_string(blanc) + "\nSP" +
                     std::to_string(noir) + "\n;\n");
}

// Colours that take turns (a wall and its hatching, element after element)
// find their pens once: the palette is not searched again at each pen.
TEST_F(HPGL2, ColoursTakingTurnsFindTheirPensOnce) {
    struct Comptees : ColorTableSource {
        bool Read(int16_t id, ColorTable& table) override {
            ++lectures;
            return ResourceColorTables().Read(id, table);
        }
        int lectures = 0;
    } source;
    SetColorTableSource(&source);
    int pendant = -1;
    const std::string s = Apres([&source, &pendant](ProcExportHPGL2& v) {
        const int avant = source.lectures;
        for (int i = 0; i < 50; ++i) {
            v.ActionPlume(0, 0, 0xFF0000, 0);
            v.ActionPlume(0, 0, 0x0000FF, 0);
        }
        pendant = source.lectures - avant;
    });
    SetColorTableSource(nullptr);
    EXPECT_LE(pendant, 2);
    // Still a pen change at each turn.
    const std::vector<std::string> l = Lignes(s);
    EXPECT_EQ(std::count_if(l.begin(), l.end(), [](const std::string& x) { return x.rfind("SP", 0) == 0; }), 100);
}

TEST_F(HPGL2, EachLineTypeHasItsPattern) {
    const std::pair<uint32_t, const char*> cas[] = {
        {0, "LT\n"},           {1, "LT2,20.00,1\n"},  {2, "LT2,10.00,1\n"},  {3, "LT4,20.00,1\n"},
        {4, "LT7,20.00,1\n"},  {5, "LT2,20.00,1\n"},  {6, "LT4,20.00,1\n"},  {7, "LT7,20.00,1\n"},
        {8, "LT7,20.00,1\n"},  {9, "LT4,20.00,1\n"},  {10, "LT7,20.00,1\n"}, {11, "LT7,20.00,1\n"},
        {12, "LT4,20.00,1\n"}, {13, "LT7,20.00,1\n"}, {14, "LT7,20.00,1\n"}, {15, "LT7,20.00,1\n"},
        {16, ""},              {20, ""}};
    for (const auto& [type, attendu] : cas) {
        SCOPED_TRACE(type);
        const std::string s = Apres([type = type](ProcExportHPGL2& v) { v.ActionPlume(type, 0, 0, 0); });
        EXPECT_EQ(s, std::string("SP255\nPW0.10\n") + attendu + ";\n");
    }
}

// A full circle is 36 strokes of 10 degrees, closed on its first point.
TEST_F(HPGL2, ACircleIsClosedStrokes) {
    const std::string s = Apres([](ProcExportHPGL2& v) {
        v.ActionCer({6000, 0, 0}, {4000, 0, 0}, {5000, 1000, 0});
    });
    const auto l = Lignes(s);
    ASSERT_EQ(l.size(), 37u);
    EXPECT_EQ(Compte(s, "PD"), 36u);
    // The first stroke starts it; at most one more move with the pen up
    // (the nearer end of a stroke goes first).
    EXPECT_EQ(l[0].rfind("PU", 0), 0u);
    EXPECT_LE(Compte(s, "PU"), 2u);
    EXPECT_EQ(l[36], ";");
}

// A label cannot end early: the end-of-label character inside a text
// becomes a blank, so the rest never reaches the plotter as commands.
TEST_F(HPGL2, ALabelCannotCarryCommands) {
    const std::string s = Apres([](ProcExportHPGL2& v) {
        v.ActionTxt({40, 80, 0}, {0, 400, 0}, {800, 0, 0}, 1, 1, "A\003;IN;PG;");
        v.ActionTxt({0, 0, 0}, {0, 0, 0}, {800, 0, 0}, 1, 1, "no height");
    });
    EXPECT_EQ(s, "PU40,80\nSI0.50,1.00\nDI400,0\nLBA ;IN;PG;\003\n;\n");
    EXPECT_EQ(Compte(s, "\003"), 1u);
}

// A label moves the plotter's pen to the end of its text: the stroke after
// it starts with the pen up, even where it meets the stroke before, so no
// line is drawn from the label.
TEST_F(HPGL2, AStrokeAfterALabelStartsPenUp) {
    const std::string s = Apres([](ProcExportHPGL2& v) {
        v.ActionSeg({10, 0, 0}, {20, 0, 0});
        v.ActionTxt({40, 80, 0}, {0, 400, 0}, {800, 0, 0}, 1, 1, "A");
        v.ActionSeg({20, 0, 0}, {20, 30, 0});
        v.ActionSeg({20, 30, 0}, {0, 30, 0});
    });
    EXPECT_EQ(s, "PU10,0PD20,0\nPU40,80\nSI0.50,1.00\nDI400,0\nLBA\003\nPU20,0PD20,30\nPD0,30\n;\n");
}

// Every record is plotted, hidden ones included, but not those deleted.
TEST_F(HPGL2, HiddenRecordsArePlottedDeletedOnesAreNot) {
    Elem(Segment(XPoint3(0, 0, 0), XPoint3(100000, 0, 0)))->FlagOFF(ElemFlag::kCalqueAffiche);
    Elem(Segment(XPoint3(0, 0, 0), XPoint3(0, 100000, 0)))->Tuer(0);
    const std::string s = Plot();
    EXPECT_NE(s.find("PD400,0\n"), std::string::npos) << s;
    EXPECT_EQ(s.find("PD0,400\n"), std::string::npos) << s;
}

TEST_F(HPGL2, AnInsertIsPlottedInItsOwnWindow) {
    Segment(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    Accessoire2D* a = base->Nouveau<Accessoire2D>();
    a->IElemBase(base.get(), nullptr);
    const XPoint3 bas(10000, 20000, 0), haut(30000, 50000, 0);
    a->SetEncombrement(&bas, &haut);
    Ajouter(a);
    const auto l = Lignes(Plot());
    // 1:100: 0.004 plotter units a database unit (40 a millimetre on
    // paper), from the box's corner.
    const auto iw = std::find(l.begin(), l.end(), "IW40,80,120,200");
    ASSERT_NE(iw, l.end());
    const auto reset = std::find(iw, l.end(), "IW");
    EXPECT_NE(reset, l.end());
    EXPECT_NE(std::find(l.begin(), iw, "PU0,0PD400,0"), iw);
}

// A drawing scale of 0, below 0 or not a number cannot scale the plot:
// nothing is written and the export says so.
TEST_F(HPGL2, AnUnusableScaleIsRefused) {
    Segment(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    for (const double echelle : {0.0, -50.0, std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(echelle);
        base->echelleImpression.Set(echelle);
        if (base->echelleImpression.Get() != echelle && !std::isnan(echelle))
            continue;  // the value's own limits already refused it
        EXPECT_EQ(Plot(kiv::exchange::kEchelleInvalide), "");
    }
    base->echelleImpression.Set(50.0);
    EXPECT_NE(Plot().find("PU0,0PD800,0"), std::string::npos);
}

}  // namespace
