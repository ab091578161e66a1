// The contour tools through the document: contours ended by a second click
// on the last vertex, their records, the question on a vertex off the
// plane, a tool change while drawing, the leader and its text, and the
// contour between two segments.
#include <gtest/gtest.h>

#include "tools/ContourHarness.h"
#include "tools/FoncCrContour.h"

namespace {

class OutilsContour : public ContourHarness {};

const XPoint3 A(0, 0, 0), B(100000, 0, 0), C(100000, 100000, 0), D(0, 100000, 0), E(-50000, 50000, 0);

// 1600 on A, B, C and C again: a closed filled contour of three vertices
// whose history holds them; 'clos' off makes an open filled polyline; two
// vertices are always an open line; 1605 fills nothing. One undo each.
TEST_F(OutilsContour, AContourEndsOnASecondClickOnItsLastVertex) {
    Historiques(true);
    struct Cas {
        int16_t commande;
        uint8_t clos;
        std::vector<XPoint3> pts;
        uint32_t allumes, eteints;
    };
    const Cas cas[] = {
        {1600, 1, {A, B, C}, Contour::kFerme | Contour::kRempli | Contour::kFace | Contour::kTrace, 0},
        {1600, 0, {A, B, C}, Contour::kRempli, Contour::kFerme},
        {1600, 1, {A, B}, Contour::kTrace, Contour::kFerme | Contour::kRempli | Contour::kFace},
        {1605, 1, {A, B, C, A}, Contour::kFerme, Contour::kRempli | Contour::kCouleurPleine},
    };
    for (const Cas& k : cas) {
        prefs->fContourParam->fOptionsContour[0] = k.clos;
        Outil<FoncCrContour>(k.commande);
        Polyligne(k.pts);
        const auto c = Contours();
        ASSERT_EQ(c.size(), 1u) << k.commande << " " << k.pts.size();
        const auto s = Sommets(c[0]);
        ASSERT_EQ(s.size(), k.pts.size());
        for (size_t i = 0; i < s.size(); ++i) ExpectPt(s[i], k.pts[i]);
        EXPECT_EQ(Flags(c[0]) & k.allumes, k.allumes);
        EXPECT_EQ(Flags(c[0]) & k.eteints, 0u);
        EXPECT_EQ(Hist(c[0]).fonction, 1600u);
        EXPECT_EQ(Hist(c[0]).points, uint32_t(k.pts.size()));
        Annuler();
        EXPECT_TRUE(Contours().empty());
    }
    prefs->fContourParam->fOptionsContour[0] = 1;
}

// Five vertices take 712 bytes in a file with their history, 336 without.
TEST_F(OutilsContour, FiveVerticesWithAndWithoutHistory) {
    for (const bool h : {true, false}) {
        Historiques(h);
        Outil<FoncCrContour>(1600);
        Polyligne({A, B, C, D, E});
        const auto c = Contours();
        ASSERT_EQ(c.size(), 1u);
        EXPECT_EQ(TailleFichier(c[0]), h ? 712u : 336u);
        EXPECT_EQ(Sommets(c[0]).size(), 5u);
        Annuler();
    }
}

// A vertex off the plane of the first three asks question 224: Cancel drops
// that vertex only and the contour goes on from the one before; OK keeps
// it and every later one without asking again. Aligned vertices ask
// nothing.
TEST_F(OutilsContour, AVertexOffThePlaneIsQuestioned) {
    const XPoint3 haut(50000, 50000, 30000), haut2(0, 50000, 40000);
    auto* outil = Outil<FoncCrContour>(1600);
    User().questions.clear();
    Clic(A);
    Clic(B);
    Clic(C);
    User().ScriptQuestion(kiv::platform::kCommandCancel);
    Clic(haut);
    ASSERT_EQ(User().questions.size(), 1u);
    EXPECT_EQ(User().questions[0].text, GetKivMessage(224));
    EXPECT_EQ(outil->GetNbSommets(), 3u);
    User().ScriptQuestion(kiv::platform::kCommandOK);
    Clic(haut);
    Clic(haut2);
    Clic(haut2, true);
    EXPECT_EQ(User().questions.size(), 2u);
    const auto c = Contours();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(Sommets(c[0]).size(), 5u);

    User().questions.clear();
    Polyligne({A, B, XPoint3(200000, 0, 0), XPoint3(300000, 0, 0)});
    EXPECT_TRUE(User().questions.empty());
    EXPECT_EQ(Contours().size(), 2u);
}

// Another tool replacing the contour tool keeps a contour of three
// vertices and drops one of two; a temporary tool (the zoom) replaces
// nothing, and the contour goes on after it.
TEST_F(OutilsContour, AToolChangeKeepsThreeVerticesAndDropsTwo) {
    auto* outil = Outil<FoncCrContour>(1600);
    Clic(A);
    Clic(B);
    ASSERT_TRUE((*driver)->Command(31012));
    (*driver)->Drain();
    EXPECT_EQ(doc->ActiveToolCommand(), 31012);
    ASSERT_TRUE((*driver)->Command(32767));
    (*driver)->Drain();
    ASSERT_EQ(doc->FonctionActive(), outil);
    EXPECT_EQ(outil->GetNbSommets(), 2u);
    Polyligne({C, D});
    ASSERT_EQ(Contours().size(), 1u);
    EXPECT_EQ(Sommets(Contours()[0]).size(), 4u);
    Annuler();

    Outil<FoncCrContour>(1600);
    Clic(A);
    Clic(B);
    Outil<FonctionT>(1200);
    EXPECT_TRUE(Contours().empty());
    Outil<FoncCrContour>(1600);
    Clic(A);
    Clic(B);
    Clic(C);
    Outil<FonctionT>(1200);
    const auto c = Contours();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(Sommets(c[0]).size(), 3u);
}

// 1401 with "abc": a text at the last click and an open polyline whose last
// vertex is the text's attach point; one undo removes both. With an empty
// text the polyline is made alone.
TEST_F(OutilsContour, ALeaderEndsOnItsText) {
    Historiques(true);
    gInputTexte.SetStr("abc");
    Outil<FoncCrContour>(1401);
    Polyligne({A, B, C});
    const auto t = Textes();
    const auto c = Contours();
    ASSERT_EQ(t.size(), 1u);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(Chaine(t[0]), u"abc");
    EXPECT_EQ(Flags(c[0]) & (Contour::kFerme | Contour::kRempli), 0u);
    ElemBase* e = base->GetElem(c[0]);
    ::Historique* h = nullptr;
    ASSERT_EQ(e->GetHistorique(&h), 0);
    PntC* dernier = nullptr;
    ASSERT_EQ(h->GetPntCPtr(&dernier, 3), 0);
    EXPECT_EQ(dernier->GetType(), ePointNumero);
    EXPECT_EQ(dernier->GetId1(), t[0]);
    base->Unlock();
    Annuler();
    EXPECT_TRUE(Textes().empty());
    EXPECT_TRUE(Contours().empty());

    gInputTexte.SetStr("");
    Polyligne({A, B});
    EXPECT_TRUE(Textes().empty());
    EXPECT_EQ(Contours().size(), 1u);

    // A leader of a single vertex makes no line: message 5, and its text
    // goes too, leaving the undo history as it was.
    gInputTexte.SetStr("abc");
    Clic(A);
    Clic(A);
    EXPECT_EQ(Message(), GetKivMessage(5));
    EXPECT_TRUE(Textes().empty());
    EXPECT_EQ(Contours().size(), 1u);
    Annuler();
    EXPECT_TRUE(Contours().empty());
}

// 1619: a first click on empty space gives message 5 and the next click is
// the second one again; on two segments a closed filled four-sided contour.
TEST_F(OutilsContour, AContourBetweenTwoSegments) {
    const uint32_t s1 = Segment(A, B);
    const uint32_t s2 = Segment(D, C);
    ASSERT_NE(s1, 0u);
    auto* outil = Outil<FoncCrContour2Seg>(1619);
    EXPECT_EQ(Clic(XPoint3(50000, 0, 0)), 0);
    EXPECT_EQ(Clic(XPoint3(9e6, 9e6, 0)), -1);
    EXPECT_EQ(Message(), GetKivMessage(5));
    EXPECT_EQ(outil->GetNbClics(), 2);
    EXPECT_TRUE(Contours().empty());
    EXPECT_EQ(Clic(XPoint3(50000, 100000, 0)), 0);
    const auto c = Contours();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(Sommets(c[0]).size(), 4u);
    EXPECT_EQ(Flags(c[0]) & (Contour::kFerme | Contour::kRempli), Contour::kFerme | Contour::kRempli);
    EXPECT_EQ(outil->GetNbClics(), 0);
    (void)s2;
}

}  // namespace
