// The contour editing tools through the document: moving, inserting and
// deleting vertices of contours without history, the refusals, and cutting
// a contour at a vertex or along a chord.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tools/ContourHarness.h"
#include "tools/FoncContourMovePt.h"
#include "tools/FoncCoupeContour1.h"
#include "tools/FoncCrContour.h"
#include "tools/FoncCreaSalle.h"
#include "tools/FabriqueFonctionsKiv.h"

namespace {

class EditionContour : public ContourHarness {
protected:
    void SetUp() override {
        ContourHarness::SetUp();
        Historiques(false);
    }
    // A contour of these vertices drawn with `commande`; its identifier.
    uint32_t Dessiner(const std::vector<XPoint3>& pts, int16_t commande = 1605) {
        Outil<FoncCrContour>(commande);
        const auto avant = commande == 1607 ? Pieces() : Contours();
        Polyligne(pts);
        const auto apres = commande == 1607 ? Pieces() : Contours();
        return apres.size() > avant.size() ? apres.back() : 0;
    }
    static XPoint3 Milieu(const XPoint3& a, const XPoint3& b) {
        return XPoint3((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
    }
    void ExpectSommets(uint32_t id, const std::vector<XPoint3>& attendus) {
        const auto s = Sommets(id);
        ASSERT_EQ(s.size(), attendus.size());
        for (size_t i = 0; i < s.size(); ++i) ExpectPt(s[i], attendus[i]);
    }
    // The regular hexagon of radius 100000 about the origin, vertex 0 on x.
    static std::vector<XPoint3> Hexagone() {
        std::vector<XPoint3> v;
        for (int i = 0; i < 6; ++i)
            v.emplace_back(100000 * std::cos(i * M_PI / 3), 100000 * std::sin(i * M_PI / 3), 0);
        return v;
    }
};

const XPoint3 A(0, 0, 0), B(100000, 0, 0), C(100000, 100000, 0), D(0, 100000, 0), E(-50000, 50000, 0);

TEST_F(EditionContour, InsertingMovingAndDeletingVertices) {
    // The closing side of A-B-C-D: the new vertex comes after D.
    uint32_t c = Dessiner({A, B, C, D});
    Outil<FoncContourAddPt>(1611);
    EXPECT_EQ(Clic(Milieu(D, A)), 0);
    EXPECT_EQ(Clic(E), 0);
    ExpectSommets(c, {A, B, C, D, E});
    // Side 1: between A and B.
    Annuler();
    EXPECT_EQ(Clic(Milieu(A, B)), 0);
    EXPECT_EQ(Clic(XPoint3(50000, -40000, 0)), 0);
    ExpectSommets(c, {A, XPoint3(50000, -40000, 0), B, C, D});
    // One undo puts the square back.
    Annuler();
    ExpectSommets(c, {A, B, C, D});

    // At equal distance from A and B, vertex A (the lower number) moves.
    Outil<FoncContourMovePt>(1610);
    EXPECT_EQ(Clic(Milieu(A, B)), 0);
    EXPECT_EQ(Clic(E), 0);
    ExpectSommets(c, {E, B, C, D});
    Annuler();

    // A square loses a vertex, a triangle does not.
    Outil<FoncContourDelPt>(1612);
    EXPECT_EQ(Clic(C), 0);
    ExpectSommets(c, {A, B, D});
    EXPECT_EQ(Clic(B), -1);
    EXPECT_EQ(Message(), GetKivMessage(5));
    ExpectSommets(c, {A, B, D});
}

// A contour kept with its history is refused: question 157, then message 5.
// An outline of several runs, or of arcs, is not edited vertex by vertex.
TEST_F(EditionContour, ContoursTheToolsRefuse) {
    Historiques(true);
    const uint32_t c = Dessiner({A, B, C, D});
    Historiques(false);
    for (int16_t commande : {1610, 1611, 1612}) {
        Outil<FonctionT>(commande);
        User().questions.clear();
        User().ScriptQuestion(kiv::platform::kCommandOK);
        EXPECT_EQ(Clic(B), -1) << commande;
        ASSERT_EQ(User().questions.size(), 1u);
        EXPECT_EQ(User().questions[0].text, GetKivMessage(157));
        EXPECT_EQ(Message(), GetKivMessage(5));
        ExpectSommets(c, {A, B, C, D});
    }
    // Two runs of points in one record.
    Contour* k = NouveauContour<Contour>(base, 8, 0, 0);
    ASSERT_NE(k, nullptr);
    k->IElemBase(base, nullptr);
    ASSERT_EQ(k->AddNewType(Contour::kPoints, 4), 0);
    for (const XPoint3& p : {XPoint3(500000, 0, 0), XPoint3(600000, 0, 0), XPoint3(600000, 100000, 0),
                             XPoint3(500000, 100000, 0)})
        k->AddPt(p);
    ASSERT_EQ(k->AddNewType(Contour::kPoints, 4), 0);
    for (const XPoint3& p : {XPoint3(520000, 20000, 0), XPoint3(580000, 20000, 0), XPoint3(580000, 80000, 0),
                             XPoint3(520000, 80000, 0)})
        k->AddPt(p);
    k->CalculEncombrement();
    const uint32_t deux = AjouterNouveau(base, k, 1);
    base->Unlock();
    ASSERT_NE(deux, 0u);
    // One run of arcs: its start, then a point through and an end per arc;
    // closed, so that the closing side can be picked.
    Contour* a = NouveauContour<Contour>(base, 4, 0, 0);
    ASSERT_NE(a, nullptr);
    a->IElemBase(base, nullptr);
    a->FlagON(Contour::kFerme);
    ASSERT_EQ(a->AddNewType(Contour::kArcs, 2), 0);
    for (const XPoint3& p : {XPoint3(850000, 50000, 0), XPoint3(800000, 100000, 0), XPoint3(750000, 50000, 0),
                             XPoint3(800000, 0, 0)})
        a->AddPt(p);
    a->CalculEncombrement();
    const uint32_t arcs = AjouterNouveau(base, a, 1);
    base->Unlock();
    ASSERT_NE(arcs, 0u);
    const auto avantArcs = Sommets(arcs);
    for (int16_t commande : {1611, 1612}) {
        Outil<FonctionT>(commande);
        EXPECT_EQ(Clic(XPoint3(600000, 50000, 0)), -1) << commande;
        EXPECT_EQ(Message(), GetKivMessage(5));
        EXPECT_EQ(Sommets(deux).size(), 8u);
        EXPECT_EQ(Clic(XPoint3(800000, 50000, 0)), -1) << commande;
        EXPECT_EQ(Message(), GetKivMessage(5));
        EXPECT_EQ(Sommets(arcs).size(), avantArcs.size());
    }
    // The clicks do find those contours: the move tool, which addresses the
    // whole outline, takes them.
    struct Pris {
        uint32_t id;
        XPoint3 clic;
    };
    for (const Pris& k : {Pris{deux, XPoint3(600000, 50000, 0)}, Pris{arcs, XPoint3(800000, 50000, 0)}}) {
        const XPoint3 vers(k.clic.x + 7000, k.clic.y + 3000, 0);
        const size_t n = Sommets(k.id).size();
        Outil<FonctionT>(1610);
        EXPECT_EQ(Clic(k.clic), 0) << k.id;
        EXPECT_EQ(Clic(vers), 0) << k.id;
        const auto s = Sommets(k.id);
        ASSERT_EQ(s.size(), n);
        EXPECT_EQ(std::count(s.begin(), s.end(), vers), 1) << k.id;
    }
}

// The chord of the hexagon from vertex 1 to vertex 4 gives 1-2-3-4 and
// 4-5-0-1, closed like the source, which dies; one undo brings it back.
// Neighbours are refused and the first click stays; vertices 0 and 5
// (neighbours across the closing side) are accepted.
TEST_F(EditionContour, CuttingAHexagonAlongAChord) {
    const auto h = Hexagone();
    const uint32_t c = Dessiner(h, 1600);
    ASSERT_NE(c, 0u);
    auto* outil = Outil<FoncCoupeContour2>(1621);
    EXPECT_EQ(Clic(h[1]), 0);
    EXPECT_EQ(Clic(h[2]), -1);
    EXPECT_EQ(outil->GetNbClics(), 2);
    EXPECT_EQ(Clic(h[4]), 0);
    auto pieces = Contours();
    ASSERT_EQ(pieces.size(), 2u);
    ExpectSommets(pieces[0], {h[1], h[2], h[3], h[4]});
    ExpectSommets(pieces[1], {h[4], h[5], h[0], h[1]});
    for (uint32_t p : pieces) EXPECT_NE(Flags(p) & Contour::kFerme, 0u);
    Annuler();
    pieces = Contours();
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0], c);

    EXPECT_EQ(Clic(h[0]), 0);
    EXPECT_EQ(Clic(h[5]), 0);
    pieces = Contours();
    ASSERT_EQ(pieces.size(), 2u);
    ExpectSommets(pieces[0], h);
    ExpectSommets(pieces[1], {h[5], h[0]});
}

// At one vertex: the open polyline A-B-C-D cut at B gives A-B and B-C-D,
// at an end nothing. A room cut gives two plain contours.
TEST_F(EditionContour, CuttingAtAVertex) {
    prefs->fContourParam->fOptionsContour[0] = 0;
    Dessiner({A, B, C, D});
    prefs->fContourParam->fOptionsContour[0] = 1;
    Outil<FoncCoupeContour1>(1620);
    EXPECT_EQ(Clic(A), -1);
    EXPECT_EQ(Clic(D), -1);
    EXPECT_EQ(Contours().size(), 1u);
    EXPECT_EQ(Clic(B), 0);
    const auto pieces = Contours();
    ASSERT_EQ(pieces.size(), 2u);
    ExpectSommets(pieces[0], {A, B});
    ExpectSommets(pieces[1], {B, C, D});

    const uint32_t piece = Dessiner({XPoint3(500000, 0, 0), XPoint3(600000, 0, 0), XPoint3(600000, 100000, 0),
                                     XPoint3(500000, 100000, 0)},
                                    1607);
    ASSERT_NE(piece, 0u);
    Clic(XPoint3(550000, 50000, 0));  // its label
    Outil<FoncCoupeContour2>(1621);
    EXPECT_EQ(Clic(XPoint3(500000, 0, 0)), 0);
    EXPECT_EQ(Clic(XPoint3(600000, 100000, 0)), 0);
    EXPECT_TRUE(Pieces().empty());
    EXPECT_EQ(Contours().size(), 4u);
}

// A cut whose second piece cannot be made changes nothing: the first piece
// goes again, the source stays alive, and Undo has nothing new to take back.
class CoupeSansSecondePiece : public FoncCoupeContour2 {
public:
    int32_t ExtraireContour(uint32_t source, uint32_t de, uint32_t a, unsigned char reserve) override {
        return reserve == 1 ? FoncCoupeContour2::ExtraireContour(source, de, a, reserve) : -1;
    }
};

TEST_F(EditionContour, ACutWhoseSecondPieceFailsChangesNothing) {
    const auto h = Hexagone();
    const uint32_t c = Dessiner(h, 1600);
    const uint32_t autre = Dessiner({XPoint3(500000, 0, 0), XPoint3(600000, 0, 0), XPoint3(600000, 100000, 0)});
    const uint32_t elements = base->GetNbElem();
    fabrique.fCommande = 1621;
    fabrique.faire = [] { return new CoupeSansSecondePiece; };
    SetFabriqueFonctions(&fabrique);
    Outil<FoncCoupeContour2>(1621);
    SetFabriqueFonctions(&GetFabriqueFonctionsKiv());
    EXPECT_EQ(Clic(h[1]), 0);
    EXPECT_EQ(Clic(h[4]), -1);
    EXPECT_EQ(Message(), GetKivMessage(5));
    EXPECT_EQ(base->GetNbElem(), elements);
    EXPECT_EQ(Contours(), (std::vector<uint32_t>{c, autre}));
    ExpectSommets(c, h);
    // The last change Undo takes back is still the second contour.
    Annuler();
    EXPECT_EQ(Contours(), (std::vector<uint32_t>{c}));
}

}  // namespace
