// The section cutter, and the block's trace on the view's work plane: its
// pieces, drawing and the picking of edges and faces through it.
#include <gtest/gtest.h>

#include <string>

#include "database/DessinEnregistreur.h"
#include "database/ProcDessin.h"
#include "elements/BlocGeo.h"
#include "elements/Section.h"
#include "geometry/ExpectPoint.h"

using kiv::database::test::ConvertisseurInstalle;
using kiv::database::test::DessinEnregistreur;

namespace {

// Cuts a block of 1000 by 200 by 300 with planes and checks the pieces, first through a section
// built from an origin and a normal, then through the block's own calls, which take the work plane
// from the drawing they are given. Side face n runs from corner n to corner n + 1, face 4 is the
// bottom and face 5 the top; edges 4 to 7 are the verticals at corners 0 to 3. Expected results
// throughout rest on this numbering. In the fixture tests the work plane has to be set before a
// call that receives a view.
BlocGeo Boite() {
    BlocGeo b;
    const XPoint3 bas[4] = {{0, 0, 0}, {1000, 0, 0}, {1000, 200, 0}, {0, 200, 0}};
    const XPoint3 haut[4] = {{0, 0, 300}, {1000, 0, 300}, {1000, 200, 300}, {0, 200, 300}};
    b.SetPtBasHaut(bas, haut);
    b.SetID(7);
    return b;
}

// The normal may have any length, since Init rescales it; a null one makes the cut of a block give
// nothing.
Section Plan(XPoint3 o, XVecteur3 n) {
    Section s;
    s.Init(o, n);
    return s;
}

// The normal of length 5 is kept twice, at length 1 and at length 1000. The side test has a dead
// band of about 0.001 around the plane: 0.0009 above counts as on it, while 0.002 above or below
// gives 1 or -1.
TEST(Section, PlanesKeepAUnitAndAThousandLongNormal) {
    const Section s = Plan({0, 0, 10}, {0, 0, 5});
    EXPECT_EQ(s.GetPlanTest().fNormal, XVecteur3(0, 0, 1));
    EXPECT_NEAR(s.GetPlan().fNormal.z, 1000, 1e-9);
    EXPECT_EQ(s.Cote({0, 0, 10.0009}), 0);
    EXPECT_EQ(s.Cote({0, 0, 10.002}), 1);
    EXPECT_EQ(s.Cote({0, 0, 9.998}), -1);
}

TEST(Section, PolygonOutlineMeetsThePlane) {
    const Section s = Plan({0, 0, 0}, {1, 0, 0});
    const XPoint3 carre[4] = {{-1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 1, 0}};
    // Room for one point per corner, which is needed when the whole outline lies in the plane.
    XPoint3 out[4];
    ASSERT_EQ(s.Coupe(4, carre, out), 2);
    ExpectPoint(out[0], 0, 0, 0);
    ExpectPoint(out[1], 0, 1, 0);
    // Touching at one corner: one point; an edge in the plane: its corners.
    const XPoint3 pointe[4] = {{0, 0, 0}, {1, -1, 0}, {2, 0, 0}, {1, 1, 0}};
    // Two edges meet at the touching corner, yet it is reported once.
    EXPECT_EQ(s.Coupe(4, pointe, out), 1);
    const XPoint3 bord[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    EXPECT_EQ(s.Coupe(4, bord, out), 2);
    EXPECT_EQ(out[0], XPoint3(0, 0, 0));
    EXPECT_EQ(out[1], XPoint3(0, 1, 0));
    // A face in the plane: all its corners, so no piece.
    const Section z = Plan({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(z.Coupe(4, carre, out), 4);
    ElemSec piece;
    piece.Init({5, 5, 5}, {6, 6, 6}, 3, 2);
    // Four points do not make a segment, so the call answers 0 and leaves the piece as it was,
    // still with element 3.
    EXPECT_EQ(z.Coupe(carre, piece, 9, 1), 0);
    EXPECT_EQ(piece.GetElement(), 3u);
}

TEST(Section, HorizontalCutAtMidHeightGivesTheFourSides) {
    const BlocGeo b = Boite();
    ElemSec pieces[6];
    ASSERT_EQ(Plan({0, 0, 150}, {0, 0, 1}).Coupe(b, pieces, 6), 4);
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(pieces[n].GetFace(), n);
        EXPECT_EQ(pieces[n].GetElement(), 7u);
        // From the vertical at corner n + 1 to the vertical at corner n.
        const XPoint3 suivant = b.GetPtBas((n + 1) & 3);
        const XPoint3 ici = b.GetPtBas(n);
        ExpectPoint(pieces[n].GetDebut(), suivant.x, suivant.y, 150);
        ExpectPoint(pieces[n].GetFin(), ici.x, ici.y, 150);
    }
}

TEST(Section, CutsThroughEdgesAndCorners) {
    const BlocGeo b = Boite();
    ElemSec pieces[6];
    // The plane of the bottom: the bottom edges; the bottom face gives four
    // points and no piece.
    ASSERT_EQ(Plan({0, 0, 0}, {0, 0, 1}).Coupe(b, pieces, 6), 4);
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(pieces[n].GetDebut(), b.GetPtBas(n));
        EXPECT_EQ(pieces[n].GetFin(), b.GetPtBas((n + 1) & 3));
    }
    // A vertical plane through the verticals at corners 0 and 2: six pieces.
    const Section diagonale = Plan({0, 0, 0}, XVecteur3(1000, 200, 0) ^ XVecteur3(0, 0, 1));
    ASSERT_EQ(diagonale.Coupe(b, pieces, 6), 6);
    const XPoint3 B0 = b.GetPtBas(0), B2 = b.GetPtBas(2), T0 = b.GetPtHaut(0), T2 = b.GetPtHaut(2);
    struct Attendu {
        int16_t face;
        XPoint3 debut;
        XPoint3 fin;
    };
    const Attendu attendu[6] = {{0, B0, T0}, {1, B2, T2}, {2, B2, T2},
                                {3, T0, B0}, {4, B0, B2}, {5, T0, T2}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pieces[i].GetFace(), attendu[i].face);
        // Faces 0 and 3 both give the vertical at corner 0, whichever way.
        const bool memeSens =
            pieces[i].GetDebut() == attendu[i].debut && pieces[i].GetFin() == attendu[i].fin;
        const bool inverse =
            pieces[i].GetDebut() == attendu[i].fin && pieces[i].GetFin() == attendu[i].debut;
        EXPECT_TRUE(memeSens || inverse);
    }
    // A corner within 0.001 of the plane counts as on it.
    EXPECT_EQ(Plan({0, 0, 0.0009}, {0, 0, 1}).Coupe(b, pieces, 6), 4);
}

TEST(Section, TooSmallCapacityOrNullNormalGivesNothing) {
    const BlocGeo b = Boite();
    ElemSec pieces[6];
    pieces[0].Init({1, 1, 1}, {2, 2, 2}, 5, 3);
    // This cut yields only four pieces, but a capacity below six, one place per face, is refused
    // before anything is written: the first piece keeps face 3.
    EXPECT_EQ(Plan({0, 0, 150}, {0, 0, 1}).Coupe(b, pieces, 5), 0);
    EXPECT_EQ(pieces[0].GetFace(), 3);
    EXPECT_EQ(Plan({0, 0, 150}, {0, 0, 0}).Coupe(b, pieces, 6), 0);
}

// A piece is empty when its ends coincide, or when it carries an element number with face -1. Face
// -1 alone does not decide it: the short Init also leaves -1, and that piece is not empty.
TEST(Section, EmptyPieces) {
    ElemSec e;
    EXPECT_TRUE(e.EstVide());
    e.Init({0, 0, 0}, {1, 0, 0}, 7, -1);
    EXPECT_TRUE(e.EstVide());
    e.SetNb(7, 2);
    EXPECT_FALSE(e.EstVide());
    e.Init({1, 0, 0}, {1, 0, 0}, 7, 2);
    EXPECT_TRUE(e.EstVide());
    e.Init({0, 0, 0}, {1, 0, 0});
    EXPECT_FALSE(e.EstVide());
    EXPECT_EQ(e.GetFace(), -1);
}

// --- the block's work-plane trace and picking ---

class BlocSection : public ::testing::Test {
protected:
    ConvertisseurInstalle convertisseur;
    DessinEnregistreur dessin;
    // The test framework builds a new fixture for each test, so flags set on the block do not
    // carry over.
    BlocGeo bloc = Boite();

    void Travail(XPoint3 o, XVecteur3 n) {
        dessin.origineTravail = o;
        dessin.normaleTravail = n;
    }
};

TEST_F(BlocSection, AWallCutAtMidHeight) {
    Travail({0, 0, 150}, {0, 0, 1});
    XPoint3 d[6], f[6];
    ASSERT_EQ(bloc.GetSegGreen(dessin.AsTDessin(), d, f), 4);
    EXPECT_EQ(bloc.CoupeGreen(dessin.AsTDessin()), 1);
    XPoint3 p(500, 190, 150);
    // The point is 10 from the trace of face 2 and 190 from that of face 0. The last argument is a
    // mask of faces to leave out: 4 is bit 2, which removes face 2 and lets face 0 win.
    EXPECT_EQ(bloc.FaceProche(&p, dessin.AsTDessin(), 0), 2);
    EXPECT_EQ(bloc.FaceProche(&p, dessin.AsTDessin(), 4), 0);
    // Faces 1 and 2 are both 10 away here; masking face 2 leaves face 1.
    XPoint3 q(990, 190, 150);
    EXPECT_EQ(bloc.FaceProche(&q, dessin.AsTDessin(), 0x4), 1);
}

TEST_F(BlocSection, AWallTheWorkPlaneMisses) {
    Travail({0, 0, 900}, {0, 0, 1});
    XPoint3 d[6], f[6];
    EXPECT_EQ(bloc.GetSegGreen(dessin.AsTDessin(), d, f), 0);
    EXPECT_EQ(bloc.CoupeGreen(dessin.AsTDessin()), 0);
    XPoint3 p(500, 190, 150);
    EXPECT_EQ(bloc.FaceProche(&p, dessin.AsTDessin(), 0), -1);
    dessin.penType = 3;
    dessin.penCouleur = 0x123456;
    bloc.TraceGreen(dessin.AsTDessin());
    EXPECT_EQ(dessin.Compte("segtrav"), 0u);
    // The pen is put back even though no segment was drawn.
    EXPECT_EQ(dessin.appels.back(), "pen 3 0 123456");
}

TEST_F(BlocSection, DirectSectionDrawingRestoresThePen) {
    Travail({0, 0, 150}, {0, 0, 1});
    dessin.penType = 2;
    dessin.penEpaisseur = 1;
    dessin.penCouleur = 0xABCDEF;
    bloc.TraceGreen(dessin.AsTDessin());
    EXPECT_EQ(dessin.Compte("segtrav"), 4u);
    EXPECT_EQ(dessin.Compte("marker"), 0u);
    EXPECT_EQ(dessin.Compte("start"), 1u);
    EXPECT_EQ(dessin.appels.back(), "pen 2 1 ABCDEF");
    dessin.appels.clear();
    bloc.FlagON(ElemFlag::kSelection);
    bloc.TraceGreen(dessin.AsTDessin());
    // Selection adds a marker at both ends of the four segments.
    EXPECT_EQ(dessin.Compte("marker"), 8u);
}

TEST_F(BlocSection, NearestEdgeSkipsEdgesParallelToTheWorkPlane) {
    Travail({0, 0, 150}, {0, 0, 1});
    // The horizontal edges are left out even for (500, 0, 300), which lies on a top edge, so the
    // answer is still a vertical.
    for (XPoint3 p :
         {XPoint3(1, 1, 150), XPoint3(999, 199, 0), XPoint3(500, 0, 300), XPoint3(10, 150, 300)}) {
        const int32_t e = bloc.SegProche(&p, dessin.AsTDessin());
        EXPECT_GE(e, 4);
        EXPECT_LE(e, 7);
    }
    XPoint3 p(1000, 200, 150);
    EXPECT_EQ(bloc.SegProche(&p, dessin.AsTDessin()), 6);
    // Without a view: the nearest edge line.
    XPoint3 q(500, -10, 310);
    EXPECT_EQ(bloc.SegProche(&q, nullptr), 8);
}

TEST_F(BlocSection, NearestFaceWithoutAViewAndItsMask) {
    XPoint3 p(500, 100, 290);
    EXPECT_EQ(bloc.FaceProche(&p, nullptr, 0), 5);
    // With the top masked, faces 0 and 2 are equally near at 100, and the lower number is
    // returned.
    EXPECT_EQ(bloc.FaceProche(&p, nullptr, 1u << 5), 0);
    EXPECT_EQ(bloc.FaceProche(&p, nullptr, 0x3F), -1);
}

TEST_F(BlocSection, SideFacesLeaveOutTheFaceAndItsOpposite) {
    Travail({0, 0, 150}, {0, 0, 1});
    // Near face 0 in a section view: face 0 is not a candidate.
    XPoint3 p(500, 5, 150);
    // Face 2 is left out as the opposite of face 0, and the horizontal plane gives no trace on the
    // bottom or top. Faces 1 and 3 remain, both 500 away, and the first is returned.
    EXPECT_EQ(bloc.Face2LatProche(0, &p, dessin.AsTDessin(), 0), 1);
    EXPECT_EQ(bloc.Face2LatProche(1, &p, dessin.AsTDessin(), 0), 0);
    // A plan view: lateral faces only, so from face 0 only 1 and 3.
    dessin.projVerticale = true;
    // The top is only 1 away, so this point would pick face 5 if the plan view did not exclude it.
    XPoint3 q(500, 100, 299);
    const int32_t f = bloc.Face2LatProche(0, &q, dessin.AsTDessin(), 0);
    EXPECT_TRUE(f == 1 || f == 3);
    EXPECT_EQ(bloc.Face2LatProche(4, &q, dessin.AsTDessin(), 0), 0);
    // From the bottom, the mask 0xF removes the four sides, and the top is excluded as the
    // opposite face. No candidate is left.
    EXPECT_EQ(bloc.Face2LatProche(4, &q, dessin.AsTDessin(), 0xF), -1);
    EXPECT_EQ(bloc.Face2LatProche(9, &q, dessin.AsTDessin(), 0), -1);
}

// A drawing visitor that notes pens and segments.
class ProcTrace : public ProcDessin {
public:
    using ProcDessin::ProcDessin;
    std::string log;
    // Each pen change logs its colour in decimal and each segment one letter, so the string shows
    // both the order of the passes and the number of strokes.
    int16_t ActionPlume(uint32_t, uint32_t, uint32_t c, uint32_t) override {
        log += "P" + std::to_string(c) + " ";
        return 0;
    }
    int16_t ActionSeg(const XPoint3&, const XPoint3&) override {
        log += "s";
        return 0;
    }
};

TEST_F(BlocSection, VisitorDrawingOrderAndSectionPen) {
    Travail({0, 0, 150}, {0, 0, 1});
    // The block has twelve edges: four at the bottom, four verticals and four at the top.
    const std::string bloc12 = "P" + std::to_string(bloc.GetCouleur(0)) + " ssssssssssss";
    const std::string coupe4 =
        "P" + std::to_string(kiv::database::GetServicesTrace().CouleurPlanTravail()) + " ssss";
    ProcTrace apres(dessin.AsTDessin(), ProcAction::kTrace);
    bloc.DoTrace(apres);
    EXPECT_EQ(apres.log, bloc12 + coupe4);
    // A second visitor is needed because the log only grows.
    ProcTrace avant(dessin.AsTDessin(), ProcAction::kTrace);
    avant.SetGreenFirst(1);
    bloc.DoTrace(avant);
    EXPECT_EQ(avant.log, coupe4 + bloc12);
    // Without a view: the edges only.
    ProcTrace sansVue(nullptr, ProcAction::kTrace);
    bloc.DoTrace(sansVue);
    EXPECT_EQ(sansVue.log, bloc12);
}

}  // namespace
