// The room tools through the document: a drawn room with its area and
// volume on the clipboard and its label at the next click, the label
// preview, a room found between walls, and the room label tool.
#include <gtest/gtest.h>

#include <algorithm>

#include "elements/Bloc.h"
#include "platform/qt/Clipboard.h"
#include "tools/ContourHarness.h"
#include "tools/FoncCrBloc.h"
#include "tools/FoncCreaSalle.h"

namespace {

class OutilsPiece : public ContourHarness {
protected:
    std::string Label(uint32_t piece) { return FoncCreaPiece::TexteEtiquette(base, piece, nullptr); }
    std::string Modele(uint32_t piece) {
        auto* p = static_cast<ContourPiece*>(base->GetElem(piece));
        std::string m = p->GetTexteBase();
        base->Unlock();
        return m;
    }
};

const XPoint3 A(0, 0, 0), B(400000, 0, 0), C(400000, 300000, 0), D(0, 300000, 0);

// 1607 on A, B, C, D, D: a closed unfilled room of four vertices; the
// clipboard holds its area, a tab and its volume (12 sq m, 30 cu m at the
// default height of 2.5 m); the next click places its label, which follows
// the room; one undo removes both. 1617 fills, and 'clos' off still closes.
TEST_F(OutilsPiece, ADrawnRoomAndItsLabel) {
    Historiques(true);
    prefs->fContourParam->fTexte.SetStr("^S\r^V");
    auto* outil = Outil<FoncCreaPiece>(1607);
    Polyligne({A, B, C, D});
    const auto p = Pieces();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(Sommets(p[0]).size(), 4u);
    EXPECT_EQ(Flags(p[0]) & (Contour::kFerme | Contour::kRempli), Contour::kFerme);
    EXPECT_EQ(Hist(p[0]).fonction, 1607u);
    EXPECT_EQ(kiv::qt::Clipboard::Get().Text(), "12.0 sq m\t30.0 cu m");
    EXPECT_EQ(outil->GetPiece(), p[0]);
    EXPECT_TRUE(Textes().empty());
    // The label preview follows the settings' template without writing it
    // into the room.
    prefs->fContourParam->fTexte.SetStr("Area ^S");
    XPoint3 q(200000, 150000, 0);
    outil->Reticule(q);
    EXPECT_EQ(Modele(p[0]), "^S\r^V");
    Clic(XPoint3(200000, 150000, 0));
    const auto t = Textes();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(Chaine(t[0]), u"Area 12.0 sq m");
    EXPECT_EQ(Modele(p[0]), "Area ^S");
    EXPECT_EQ(Hist(t[0]).fonction, 1607u);
    EXPECT_EQ(outil->GetPiece(), 0u);
    Annuler();
    EXPECT_TRUE(Pieces().empty());
    EXPECT_TRUE(Textes().empty());

    prefs->fContourParam->fOptionsContour[0] = 0;
    Outil<FoncCreaPiece>(1617);
    Polyligne({A, B, C});
    ASSERT_EQ(Pieces().size(), 1u);
    EXPECT_EQ(Flags(Pieces()[0]) & (Contour::kFerme | Contour::kRempli), Contour::kFerme | Contour::kRempli);
    prefs->fContourParam->fOptionsContour[0] = 1;
}

// Another tool chosen while a room of three corners is drawn: the room is
// made and its area and volume go to the clipboard, without a label.
TEST_F(OutilsPiece, AToolChangeMakesTheRoomWithoutALabel) {
    Outil<FoncCreaPiece>(1607);
    kiv::qt::Clipboard::Get().PutText("");
    Clic(A);
    Clic(B);
    Clic(C);
    Outil<FonctionT>(1200);
    ASSERT_EQ(Pieces().size(), 1u);
    EXPECT_EQ(Sommets(Pieces()[0]).size(), 3u);
    EXPECT_TRUE(Textes().empty());
    EXPECT_EQ(kiv::qt::Clipboard::Get().Text(), "6.00 sq m\t15.0 cu m");
}

// The default room template shows the area and the volume.
TEST_F(OutilsPiece, TheDefaultTemplateShowsAreaAndVolume) {
    ContourParam p;
    char t[256] = "";
    p.fTexte.Get(t, sizeof t);
    EXPECT_EQ(std::string(t), "^S\r^V");
}

// 1608 between four walls: the room found around the first click, its
// history the work plane's normal and the two clicks; on no room the label
// tool 1606 gives message 5, on the room it places a label that one undo
// takes back alone.
TEST_F(OutilsPiece, ARoomFoundBetweenWallsAndAFurtherLabel) {
    Historiques(true);
    BlocParam& murs = *prefs->fBlocParam;
    murs.fAlignement = 2;
    murs.fJonctionDebut = 2;
    murs.fJonctionFin = 2;
    murs.fActa = 0;
    const XPoint3 coins[4] = {A, XPoint3(400000, 0, 0), XPoint3(400000, 400000, 0), XPoint3(0, 400000, 0)};
    for (int i = 0; i < 4; ++i) {
        Outil<FoncCrBloc>(1000);
        Clic(coins[i]);
        Clic(coins[(i + 1) % 4]);
    }
    // The search starts from a rectangle reaching beyond the walls; the room
    // is what the walls leave of it around the first click: their inner
    // faces.
    Outil<FoncCreaPiece>(1608);
    Clic(XPoint3(200000, 200000, 0));
    Clic(XPoint3(600000, 600000, 0));
    const auto p = Pieces();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(Hist(p[0]).fonction, 1608u);
    EXPECT_EQ(Hist(p[0]).points, 3u);
    const auto s = Sommets(p[0]);
    ASSERT_EQ(s.size(), 4u);
    double xmin = 1e9, xmax = -1e9;
    for (const XPoint3& q : s) {
        xmin = std::min(xmin, q.x);
        xmax = std::max(xmax, q.x);
    }
    EXPECT_GT(xmin, 0);
    EXPECT_LT(xmax, 400000);
    EXPECT_NEAR(xmin + xmax, 400000, 1);
    Clic(XPoint3(100000, 100000, 0));
    EXPECT_EQ(Textes().size(), 1u);

    Outil<FoncContourSurface>(1606);
    EXPECT_EQ(Clic(XPoint3(9e6, 9e6, 0)), -1);
    EXPECT_EQ(Message(), GetKivMessage(5));
    const XPoint3 bord = Sommets(p[0]).at(0);
    EXPECT_EQ(Clic(bord), 0);
    EXPECT_EQ(Clic(XPoint3(150000, 250000, 0)), 0);
    EXPECT_EQ(Textes().size(), 2u);
    Annuler();
    EXPECT_EQ(Textes().size(), 1u);
    EXPECT_EQ(Pieces().size(), 1u);

    // A room taken away between the pick and the placing click gets no
    // label; the tool waits for a room again.
    EXPECT_EQ(Clic(bord), 0);
    Annuler();
    ASSERT_TRUE(Pieces().empty());
    EXPECT_EQ(Clic(XPoint3(150000, 250000, 0)), 0);
    EXPECT_TRUE(Textes().empty());
    EXPECT_EQ(Clic(XPoint3(150000, 250000, 0)), -1);
}

}  // namespace
