/*
 * Checks a printer drawing context that draws on a device surface and also writes PostScript text
 * to an output. The fixture replaces both ends with recorders and points the folder service at a
 * scratch directory, where a test can place prologue and epilogue files. A typical test calls
 * BeginDrawing, empties the recorders, draws, then compares the recorded text and device
 * operations. PostScript settings and the folder service are global, so the fixture sets them
 * before each test.
 */
#include "views/TDessinPrinter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fakes/ScratchFile.h"
#include "fakes/SurfaceEnregistreur.h"
#include "platform/Folders.h"
#include "values/PersParam.h"

namespace {

// The pieces a printing context sends, with its begins and ends as marks.
class SortieEnregistree : public SortiePostScript {
public:
    void Debut() override { evenements.push_back("<begin>"); }
    void Fin() override { evenements.push_back("<end>"); }
    // The text is copied by length, so a recorded piece stays valid after the sender reuses its
    // buffer.
    void Ecrire(const char* t, std::size_t n) override {
        pieces.emplace_back(t, n);
        evenements.emplace_back(t, n);
    }
    // Text alone, for tests that look at content; evenements mixes the same text with the marks,
    // for tests that check order.
    std::vector<std::string> pieces;
    std::vector<std::string> evenements;
};

// The prologue and epilogue live in the test's own preferences folder.
class DossierPrefs : public kiv::platform::Folders {
public:
    explicit DossierPrefs(std::filesystem::path d) : fD(std::move(d)) {}
    std::filesystem::path PreferencesFolder() override { return fD; }
    std::filesystem::path DiagnosticFolder() override { return fD; }
    std::filesystem::path ResourceFolder() override { return fD; }
    std::filesystem::path ApplicationFolder() override { return fD; }

private:
    std::filesystem::path fD;
};

// A 1000 x 800 page at 1:1 about the origin, PostScript on, drawing into a
// recorder.
class TDessinPrinterTest : public ::testing::Test, public ScratchFile {
protected:
    // Base classes are constructed before members, so dir is ready when dossiers copies it.
    TDessinPrinterTest() : ScratchFile("kiv-printer", "PS_BEGIN.KIV"), dossiers(dir) {}
    void SetUp() override {
        kiv::platform::SetFolders(&dossiers);
        avant = PS_USE_POSTSCRIPT;
        PS_USE_POSTSCRIPT = 1;
        // These options are static and outlive a context. Without this reset, widths set by one
        // test would carry over into the next.
        TDessinPrinter::ResetPostScriptOptions(nullptr);
        dessin.SetImprimante(1);
        ASSERT_EQ(dessin.ITDessinDevice(nullptr, 0, 0), 0);
        dessin.SetDrawArea(1000, 800);
        dessin.GetDrawPort(&surface, 0);
        dessin.SetSortiePostScript(&sortie);
    }
    void TearDown() override {
        PS_USE_POSTSCRIPT = avant;
        // The folder service holds the address of a fixture member, so it must be cleared before
        // the fixture is destroyed.
        kiv::platform::SetFolders(nullptr);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before
    // BeginDrawing reads it.
    void Ecrire(const char* nom, const std::string& texte) { std::ofstream(dir / nom) << texte; }
    void Ligne(int32_t type, int32_t epaisseur, DevPointReel a, DevPointReel b) {
        dessin.SelectPen(type, epaisseur, 0);
        dessin.DrawStyledLine(&a, &b);
    }

    DossierPrefs dossiers;
    uint8_t avant = 0;
    TDessinPrinter dessin;
    SurfaceEnregistreur surface;
    SortieEnregistree sortie;
};

TEST_F(TDessinPrinterTest, ALineIsOnePieceClosedByAStroke) {
    dessin.BeginDrawing(0);
    // Whatever BeginDrawing produced is dropped here, so the exact comparison below sees the line
    // alone.
    surface.Oublier();
    sortie.evenements.clear();
    Ligne(1, 0, {10, 20}, {30, 40});
    const std::string eol = PS_EOL;
    // Pen prefix, path and stroke travel as one piece; the closing stroke is a separate one before
    // the end mark. Type 1 at width 0 gives s = 2, hence dashes of 20s and 10s: [40 20].
    const std::vector<std::string> attendus = {
        "<begin>",
        eol + " 0.00 setlinewidth [40 20] 0 setdash " + eol + " 10.0 20.0 moveto 30.0 40.0 lineto stroke " + eol,
        " stroke " + eol,
        "<end>",
    };
    EXPECT_EQ(sortie.evenements, attendus);
    EXPECT_EQ(dessin.GetEtatPostScript(), TDessinPrinter::kPostScriptFerme);
    // The device draws the same line.
    EXPECT_EQ(surface.De(SurfaceEnregistreur::Op::Ligne).size(), 1u);
}

// The pen prefix by width and line type: s = max(2, width + 1).
TEST_F(TDessinPrinterTest, DashArraysFollowTheLineTypeAndTheWidth) {
    struct Cas {
        int32_t epaisseur;
        uint32_t type;
        const char* attendu;
    };
    // Dash lengths are multiples of s. Width 3 gives s = 4, so type 2 is 10s and 7s: [40 28].
    // Width 0 gives s = 2, so type 15 is 75s and 3s: [150 6]. The default line width is three
    // times the pen width. A type with no pattern, such as 99, gets the empty array of a solid
    // line.
    const Cas cas[] = {
        {3, 2, " 9.00 setlinewidth [40 28] 0 setdash "},
        {0, 0, " 0.00 setlinewidth [] 0 setdash "},
        {4, 4, " 12.00 setlinewidth [15 30 15 30 250 30] 0 setdash "},
        {1, 11, " 3.00 setlinewidth [6 12 6 12 6 12 150 12 150 12] 0 setdash "},
        {0, 15, " 0.00 setlinewidth [150 6] 0 setdash "},
        {2, 99, " 6.00 setlinewidth [] 0 setdash "},
    };
    for (const Cas& c : cas) {
        // The starting "x" shows that the prefix is appended to existing text; the returned length
        // counts only what was added.
        char buffer[256] = "x";
        const int n = TDessinPrinter::TemporaireResetPen(buffer, sizeof buffer, c.epaisseur, c.type);
        const std::string attendu = std::string("x") + PS_EOL + c.attendu + PS_EOL + " ";
        EXPECT_EQ(buffer, attendu) << c.type;
        EXPECT_EQ(n, static_cast<int>(attendu.size()) - 1);
    }
    // A buffer too small is left as it was.
    char petit[12] = "abc";
    EXPECT_EQ(TDessinPrinter::TemporaireResetPen(petit, sizeof petit, 0, 1), -1);
    EXPECT_STREQ(petit, "abc");

    // The document's printed widths, 10 x millimetres.
    PrintingParam reglages;
    // Width 4 gave 12.00 under the defaults and gives 5.00 with these settings.
    TDessinPrinter::ResetPostScriptOptions(&reglages);
    char b[256] = "";
    TDessinPrinter::TemporaireResetPen(b, sizeof b, 4, 0);
    EXPECT_NE(std::string(b).find(" 5.00 setlinewidth"), std::string::npos) << b;
}

// The invisible line is neither drawn nor written.
TEST_F(TDessinPrinterTest, TheInvisibleLineIsNeitherDrawnNorWritten) {
    dessin.BeginDrawing(0);
    surface.Oublier();
    sortie.evenements.clear();
    Ligne(16, 0, {10, 20}, {30, 40});
    const DevPointReel pts[3] = {{0, 0}, {5, 5}, {9, 0}};
    dessin.DrawPLineRc(pts, 3);
    dessin.DrawArcRc(DevPointReel{50, 50}, 10, 0, 1);
    // Checking the events, not just the pieces, also rules out an empty begin and end pair.
    EXPECT_TRUE(sortie.evenements.empty());
    EXPECT_TRUE(surface.De(SurfaceEnregistreur::Op::Ligne).empty());
}

TEST_F(TDessinPrinterTest, ArcsAndPolylines) {
    dessin.BeginDrawing(0);
    sortie.pieces.clear();
    dessin.SelectPen(0, 0, 0);
    // Both angles 0 after one turn: the whole circle.
    dessin.DrawArcRc(DevPointReel{100, 200}, 50, 0.0, 6.283185307179586);
    ASSERT_EQ(sortie.pieces.size(), 2u);
    const std::string eol = PS_EOL;
    EXPECT_EQ(sortie.pieces[0], "stroke " + eol + " 0.00 setlinewidth [] 0 setdash " + eol +
                                    " 100.0 200.0 50.0 0 360 arc stroke " + eol);
    // A quarter, counter-clockwise on the paper: arcn with the angles negated.
    sortie.pieces.clear();
    dessin.DrawArcRc(DevPointReel{100, 200}, 50, 0.0, 3.141592653589793 / 2);
    // Stops the test here if nothing was sent, since indexing an empty vector is undefined.
    ASSERT_FALSE(sortie.pieces.empty());
    EXPECT_NE(sortie.pieces[0].find(" 100.0 200.0 50.0 -0.0 -90.0 arcn stroke "), std::string::npos)
        << sortie.pieces[0];
    // The framed form takes the centre and the mean half-side of its rectangle.
    sortie.pieces.clear();
    // Centre (20, 10), half-sides 20 and 10, so the radius is (20 + 10) / 2 = 15. Two equal angles
    // again mean the whole circle.
    const DevRectReel r{0, 0, 40, 20};
    const double angles[2] = {0, 0};
    EXPECT_EQ(dessin.DrawArcRc(&r, nullptr, nullptr, angles), 0);
    ASSERT_FALSE(sortie.pieces.empty());
    EXPECT_NE(sortie.pieces[0].find(" 20.0 10.0 15.0 0 360 arc stroke "), std::string::npos);

    // A polyline: the head, one lineto per segment, a stroke.
    sortie.pieces.clear();
    surface.Oublier();
    // Coordinates keep one decimal. 5.25 is exact in binary, so it is a tie, and it comes out as
    // 5.2.
    const DevPointReel pts[3] = {{1, 2}, {3, 4}, {5.25, 6}};
    dessin.DrawPLineRc(pts, 3);
    const std::vector<std::string> attendus = {
        eol + " 0.00 setlinewidth [] 0 setdash " + eol + " " + eol + "1.0 2.0 moveto " + eol,
        "3.0 4.0 lineto " + eol,
        "5.2 6.0 lineto " + eol,
        " stroke " + eol,
    };
    EXPECT_EQ(sortie.pieces, attendus);
    EXPECT_EQ(surface.De(SurfaceEnregistreur::Op::Ligne).size(), 2u);
}

TEST_F(TDessinPrinterTest, APrologueStopsAtTheLineHoldingFin) {
    // FIN counts anywhere in a line, and that line is itself left out. The epilogue has no FIN and
    // is sent to its end.
    Ecrire("PS_BEGIN.KIV", "%first\n%second\n%the FIN of it\n%never\n");
    Ecrire("PS_END.KIV", "%closing\n");
    dessin.BeginDrawing(0);
    EXPECT_EQ(sortie.evenements,
              (std::vector<std::string>{"<begin>", "%first\n", "%second\n", " stroke " + std::string(PS_EOL), "<end>"}));
    sortie.evenements.clear();
    dessin.EndDrawing(nullptr);
    EXPECT_EQ(sortie.evenements,
              (std::vector<std::string>{"<begin>", "%closing\n", " stroke " + std::string(PS_EOL), "<end>"}));
}

// With PostScript off, or without an output, the device alone draws and
// nothing is written, the prologue included.
TEST_F(TDessinPrinterTest, WithPostScriptOffOnlyTheDeviceDraws) {
    Ecrire("PS_BEGIN.KIV", "%first\n");
    // The detached output is not attached again, so the case that needs it present, with the flag
    // off, must run first.
    for (const bool sansSortie : {false, true}) {
        PS_USE_POSTSCRIPT = sansSortie ? 1 : 0;
        if (sansSortie)
            dessin.SetSortiePostScript(nullptr);
        // Cleared before BeginDrawing, unlike in the line test, so that a prologue sent by mistake
        // would be caught.
        sortie.evenements.clear();
        surface.Oublier();
        dessin.BeginDrawing(0);
        Ligne(1, 0, {10, 20}, {30, 40});
        dessin.DrawArcRc(DevPointReel{50, 50}, 10, 0, 1);
        dessin.EndDrawing(nullptr);
        EXPECT_TRUE(sortie.evenements.empty());
        EXPECT_EQ(surface.De(SurfaceEnregistreur::Op::Ligne).size(), 1u);
        EXPECT_EQ(surface.De(SurfaceEnregistreur::Op::Arc).size(), 1u);
    }
}

// Pieces are formatted into a bounded buffer: one that does not fit is not
// sent, and counted.
TEST_F(TDessinPrinterTest, APieceTooLongIsRefused) {
    const std::string long_(3000, 'x');
    EXPECT_EQ(dessin.SendPostScript(long_.c_str(), true), 1);
    EXPECT_EQ(dessin.GetNbPiecesRefusees(), 1);
    EXPECT_TRUE(sortie.pieces.empty());
    EXPECT_EQ(dessin.SendPostScript(nullptr, true), 0);
    EXPECT_EQ(dessin.SendPostScript("abc", true), 0);
    // One list settles all three calls: the long piece and the null left nothing, and "abc" gained
    // its line end.
    EXPECT_EQ(sortie.pieces, (std::vector<std::string>{"abc" + std::string(PS_EOL)}));
}

}  // namespace
