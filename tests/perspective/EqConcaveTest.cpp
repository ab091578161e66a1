// Concave outline masks: inside and outside of an outline of any shape by
// edge parity, their cuts, their pieces and how lists place them.
#include "perspective/EqConcave.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "MoteurPers.h"
#include "perspective/CoupSeg.h"
#include "perspective/EqListe.h"

namespace {

const std::vector<XPoint3> kCarre = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
// An L: the notch is x 50..100, y 50..100.
const std::vector<XPoint3> kL = {{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {50, 50, 0}, {50, 100, 0}, {0, 100, 0}};

Envelope Boite(const XPoint3& a, const XPoint3& b) {
    Envelope e;
    e.Init(a, b);
    return e;
}

class EqConcaveTest : public MoteurPersTest {
protected:
    TamponPers fTampon{65536};
    EqConcave* Masque(const std::vector<XPoint3>& contour, int32_t v, uint32_t taille = 65536) {
        EqConcave* m = new (fTampon.Debut()) EqConcave();
        m->Init(taille);
        m->Init(static_cast<int32_t>(contour.size()), contour.data(), v);
        return m;
    }
    // The visible pieces of a segment cut by the mask, as fractions.
    static std::vector<std::pair<double, double>> Visible(const EqPers& m, const XPoint3& a, const XPoint3& b) {
        const XPoint3 deux[2] = {a, b};
        CoupSegE coup;
        m.Couper(deux, coup);
        std::vector<std::pair<double, double>> r;
        if (coup.VisibleGlobal() == kVI)
            r.emplace_back(0.0, 1.0);
        else if (coup.VisibleGlobal() == kPA)
            for (int32_t i = 0; i < coup.GetNbSousSegment(); ++i)
                r.emplace_back(coup.GetDebutSousSegment(i) / double(kUniteReduite),
                               coup.GetFinSousSegment(i) / double(kUniteReduite));
        return r;
    }
};

TEST_F(EqConcaveTest, ASquareOutlineHidesItsInside) {
    const EqConcave* m = Masque(kCarre, kVI);
    EXPECT_EQ(m->VoirP(XPoint3(50, 50, 0)), kCA);
    EXPECT_EQ(m->VoirP(XPoint3(50, 50, 300)), kCA);  // seen along the normal
    EXPECT_EQ(m->VoirP(XPoint3(150, 50, 0)), kVI);
    EXPECT_EQ(m->VoirP(XPoint3(50, 150, 0)), kVI);
    EXPECT_EQ(m->VoirP(XPoint3(50, 0, 0)), kPA);  // on an edge, inside its strip
    EXPECT_EQ(m->Voir(Boite(XPoint3(40, 40, 0), XPoint3(60, 60, 10))), kCA);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(EqConcaveTest, AnLShapedOutlineShowsItsNotch) {
    const EqConcave* m = Masque(kL, kVI);
    EXPECT_EQ(m->VoirP(XPoint3(75, 75, 0)), kVI);
    EXPECT_EQ(m->VoirP(XPoint3(25, 75, 0)), kCA);
    EXPECT_EQ(m->VoirP(XPoint3(75, 25, 0)), kCA);
    // Across the notch: inside, outside, inside again.
    const auto v = Visible(*m, XPoint3(40, 90, 0), XPoint3(90, 40, 0));
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NEAR(v[0].first, 0.2, 1e-3);
    EXPECT_NEAR(v[0].second, 0.8, 1e-3);
    const XPoint3 seg[2] = {XPoint3(40, 90, 0), XPoint3(90, 40, 0)};
    EXPECT_EQ(m->VoirB(seg), kPA);
}

TEST_F(EqConcaveTest, AClipByTheOutlineKeepsOnlyItsInside) {
    const EqConcave* m = Masque(kCarre, kCA);
    EXPECT_EQ(m->VoirP(XPoint3(50, 50, 0)), kVI);
    EXPECT_EQ(m->VoirP(XPoint3(150, 50, 0)), kCA);
    const auto v = Visible(*m, XPoint3(50, 50, 0), XPoint3(150, 50, 0));
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NEAR(v[0].first, 0.0, 1e-3);
    EXPECT_NEAR(v[0].second, 0.5, 1e-3);
}

TEST_F(EqConcaveTest, OnePiecePerUsableEdge) {
    struct Cas {
        const char* nom;
        std::vector<XPoint3> contour;
        int32_t pieces;
    };
    const Cas cas[] = {
        {"diamond", {{50, 0, 0}, {100, 50, 0}, {50, 100, 0}, {0, 50, 0}}, 4},
        {"repeated point", {{50, 0, 0}, {100, 50, 0}, {100, 50, 0}, {50, 100, 0}, {0, 50, 0}}, 4},
        // The test direction runs along y: the edges along y give no piece.
        {"square", kCarre, 2},
    };
    for (const Cas& c : cas) {
        const EqConcave* m = Masque(c.contour, kVI);
        EXPECT_EQ(m->GetNbElem(), c.pieces) << c.nom;
        EXPECT_EQ(m->GetTaille(), EqConcave::EvalueTaille() + c.pieces * EqFaceC::EvalueTaille(3)) << c.nom;
    }
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(EqConcaveTest, SeenFromAnEyePointTheDepthDoesNotMatter) {
    EqConcave* m = new (fTampon.Debut()) EqConcave();
    m->Init(65536u);
    m->Init(4, kCarre.data(), XPoint3(50, 50, 100), kVI);
    EXPECT_EQ(m->VoirP(XPoint3(50, 50, -500)), kCA);
    EXPECT_EQ(m->VoirP(XPoint3(10, 90, -5)), kCA);
    EXPECT_EQ(m->VoirP(XPoint3(500, 50, -500)), kVI);  // seen through (125, 50)
}

TEST_F(EqConcaveTest, AgreementQueriesDoNotDependOnTheDefault) {
    // A quadrilateral beyond the square, before both of its pieces' edges.
    const XPoint3 quatre[4] = {{40, 110, 0}, {60, 110, 0}, {60, 120, 0}, {40, 120, 0}};
    EXPECT_EQ(Masque(kCarre, kVI)->Voir4P(quatre), kCA);
    EXPECT_EQ(Masque(kCarre, kCA)->Voir4P(quatre), kCA);
    EXPECT_EQ(Masque(kCarre, kVI)->VoirP(XPoint3(50, 115, 0)), kVI);  // parity says outside
}

TEST_F(EqConcaveTest, TurningInsideOut) {
    EqConcave* m = Masque(kCarre, kVI);
    EXPECT_EQ(m->OrienterVI(XPoint3(50, 50, 0)), kCA);  // was hidden: turned, new default
    EXPECT_EQ(m->VoirP(XPoint3(50, 50, 0)), kVI);
    m->SetVue(kND, kCA);
    m->Inverser();
    EXPECT_EQ(m->GetVue(), kVI);
    EXPECT_EQ(m->GetVueInit(), kVI);
}

TEST_F(EqConcaveTest, AMaskWhosePiecesOutgrowItsRoomCountsAsFull) {
    EqConcave* m = Masque(kL, kVI);
    // The room shrinks below the pieces: the size can no longer be trusted.
    m->SetTaille(EqConcave::EvalueTaille());
    EXPECT_GT(m->GetTaille(), m->GetTailleMax());
    EXPECT_TRUE(Signale(870));
    EXPECT_EQ(m->GetTailleDispo(), 0u);
    // Nothing is built over its pieces.
    m->AjouteFaceContour(XPoint3(0, 0, 0), XPoint3(10, 10, 0), XVecteur3(0, 0, 1), XVecteur3(0, 1, 0));
    EXPECT_TRUE(Signale(628));
    EXPECT_EQ(m->GetNbElem(), 3);
}

TEST_F(EqConcaveTest, TheRoomAndOutlineChecksOfTheBuilders) {
    // Not enough room for one piece per point; a straight outline.
    EXPECT_EQ(Masque(kCarre, kVI, EqConcave::EvalueTaille() + 3 * EqFaceC::EvalueTaille(3))->GetNbElem(), 0);
    EXPECT_TRUE(Signale(0));
    const std::vector<XPoint3> ligne = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    EXPECT_EQ(Masque(ligne, kVI)->GetNbElem(), 0);
}

TEST_F(EqConcaveTest, ListsPlaceConcaveMasks) {
    EqListe* l = new (fTampon.Debut()) EqListe();
    l->Init(4096u, kCA);
    l->AjouteFixe(kPA);
    l->AjouteFacConcave(static_cast<int32_t>(kL.size()), kL.data());
    ASSERT_EQ(l->GetNbElem(), 2);
    EXPECT_EQ(l->ExactVoirP(XPoint3(25, 25, 0)), kCA);
    EXPECT_EQ(l->ExactVoirP(XPoint3(75, 75, 0)), kVI);
    l->AjouteClipConcave(static_cast<int32_t>(kCarre.size()), kCarre.data());
    EXPECT_EQ(l->GetNbElem(), 3);
    EXPECT_EQ(l->ExactVoirP(XPoint3(150, 50, 0)), kCA);  // outside the clip
    // An outline that yields no piece places nothing.
    const std::vector<XPoint3> ligne = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    l->AjouteFacConcave(3, ligne.data());
    EXPECT_EQ(l->GetNbElem(), 3);

    EqListe* petite = new (fTampon.Debut() + 8192) EqListe();
    petite->Init(EqListe::EvalueTaille() + EqConcave::EvalueTaille() - 1, kCA);
    EXPECT_EQ(petite->GetSEqConcave(), nullptr);
    EXPECT_TRUE(Signale(867));
    petite->AjouteFacConcave(4, kCarre.data());
    EXPECT_TRUE(Signale(627));
}

}  // namespace
