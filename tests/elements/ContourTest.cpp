// The contour element: its packed array of runs, its normal, transforms,
// picking, parameters, copies between databases and drawing.
#include <gtest/gtest.h>

#include "../database/DessinEnregistreur.h"
#include "BaseContours.h"
#include "database/DessinBDD.h"
#include "geometry/TMatrice4.h"
#include "values/ElemParam.h"

using namespace elemtest;

namespace {

using Contours = BaseContours;

TEST_F(Contours, PointsAreCountedAcrossRunsOfPointsAndArcs) {
    Contour* c = Nouveau<Contour>(8);
    ASSERT_EQ(c->AddNewType(Contour::kPoints, 2), 0);
    c->AddPt({0, 0, 0});
    c->AddPt({1, 0, 0});
    ASSERT_EQ(c->AddNewType(Contour::kArcs, 2), 0);
    // Two arcs take four points, two per arc.
    for (int i = 0; i < 4; ++i)
        c->AddPt({10.0 + i, 0, 0});
    // A header of another kind holds no point.
    ASSERT_EQ(c->AddNewType(7, 3), 0);
    EXPECT_EQ(c->GetNbPt(), 6);
    // Three headers of 4 bytes and six points of 24 make 156 bytes; the run of unknown kind adds
    // its header only.
    EXPECT_EQ(c->GetLongueurTableau(), 3 * 4 + 6 * 24);
    XPoint3 p;
    ASSERT_EQ(c->GetPt(&p, 2), 0);
    // Point indexes start at 0 and pass over the headers: index 2 is the first point of the arc
    // run.
    ExpectPoint(p, 10, 0, 0);
    ASSERT_EQ(c->GetPt(&p, 5), 0);
    ExpectPoint(p, 13, 0, 0);
    // Past the last point: -1, the out point untouched.
    p = XPoint3(7, 7, 7);
    EXPECT_EQ(c->GetPt(&p, 6), -1);
    ExpectPoint(p, 7, 7, 7);
    EXPECT_EQ(c->SetPt({5, 5, 5}, 3), 0);
    c->GetPt(&p, 3);
    ExpectPoint(p, 5, 5, 5);
    EXPECT_EQ(c->SetPt({5, 5, 5}, 6), -1);
    Ajoute(c);
}

TEST_F(Contours, AppendingPastTheReservedRoomIsRefused) {
    Contour* c = Nouveau<Contour>(2);
    // The header accepts a count of 3 although there is room for two points; it is the appending
    // of points that checks the room.
    ASSERT_EQ(c->AddNewType(Contour::kPoints, 3), 0);
    EXPECT_EQ(c->AddPt({0, 0, 0}), 0);
    EXPECT_EQ(c->AddPt({1, 0, 0}), 0);
    const int32_t longueur = c->GetLongueurTableau();
    EXPECT_EQ(c->AddPt({2, 0, 0}), -1);
    EXPECT_EQ(c->AddNewType(Contour::kPoints, 0), -1);
    // A refused append, be it a point or an empty run, must leave the array's length as it was.
    EXPECT_EQ(c->GetLongueurTableau(), longueur);
    // The header claims three points but the array holds two: the walk
    // does not read past the array.
    EXPECT_EQ(c->GetNbPt(), 0);
    Ajoute(c);
}

TEST_F(Contours, NormalSkipsRepeatedAndAlignedPoints) {
    struct Cas {
        std::vector<XPoint3> pts;
        XVecteur3 attendue;
    };
    // The sign follows the order of the points. In the second case the direction x crossed with
    // the direction z gives (0,-1,0).
    const std::vector<Cas> cas = {
        // A, A, B, C: the repeated A is skipped.
        {{{0, 0, 0}, {0, 0, 0}, {100, 0, 0}, {0, 100, 0}}, {0, 0, 1}},
        // The first three aligned: the fourth makes the plane.
        {{{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {0, 0, 100}}, {0, -1, 0}},
        // All aligned: no normal.
        {{{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}, {0, 0, 0}},
    };
    for (const Cas& k : cas) {
        const uint32_t id = Libre(k.pts);
        Contour* c = Cont(id);
        c->CalculNormal();
        const XVecteur3 n = c->GetNormal(0);
        EXPECT_NEAR(n.x, k.attendue.x, 1e-12);
        EXPECT_NEAR(n.y, k.attendue.y, 1e-12);
        EXPECT_NEAR(n.z, k.attendue.z, 1e-12);
        base->Unlock();
    }
}

TEST_F(Contours, NearestCornerTakesTheFirstOfEquals) {
    const uint32_t id = Libre(Carre(0, 0, 100));
    XPoint3 p(50, -10, 0);
    // Corners count from 0, unlike the sides of CoteProche. This point is as far from corner 0 as
    // from corner 1, and the lower index wins.
    EXPECT_EQ(Cont(id)->CoinProche(&p), 0u);
    p = XPoint3(110, 110, 0);
    EXPECT_EQ(Cont(id)->CoinProche(&p), 2u);
    base->Unlock();
}

TEST_F(Contours, FilledContoursPickTheirInside) {
    const uint32_t plein = Libre(Carre(0, 0, 100), Contour::kFerme | Contour::kRempli | Contour::kTrace);
    const uint32_t vide = Libre(Carre(0, 0, 100));
    Cont(plein)->CalculNormal();
    Cont(vide)->CalculNormal();
    XPoint3 p(30, 40, 5);
    Cont(plein)->PointProche(&p);
    // The point 5 above the plane is projected onto it, keeping x and y since they lie inside the
    // square.
    ExpectPoint(p, 30, 40, 0);
    // PointProche overwrote the point with its answer, so it is set again before each call.
    p = XPoint3(30, 40, 5);
    // Inside a filled contour the distance is 0 even for a point off its plane.
    EXPECT_EQ(Cont(plein)->DistPtElem(&p), 0.0);
    // Not filled: the nearest point of the outline.
    p = XPoint3(30, 40, 0);
    Cont(vide)->PointProche(&p);
    // The left side is 30 away, the bottom 40, the top 60 and the right 70.
    ExpectPoint(p, 0, 40, 0);
    p = XPoint3(30, 40, 0);
    EXPECT_DOUBLE_EQ(Cont(vide)->DistPtElem(&p), 30.0);
    // Without the run's nearest-point service nothing is near.
    kiv::elements::SetServicesContour(nullptr);
    p = XPoint3(30, 40, 0);
    EXPECT_GE(Cont(vide)->DistPtElem(&p), 1e20);
    base->Unlock();
}

TEST_F(Contours, FourPointFaceDropsRepeatedCorners) {
    Contour4 f;
    const XPoint3 A(0, 0, 0), B(100, 0, 0), C(100, 100, 0), D(0, 100, 0);
    const XPoint3 quatre[4] = {A, B, C, D};
    // Gives the face a known content, so that the next calls show what they replace.
    f.Set4Pt(quatre);
    const XPoint3 abbc[4] = {A, B, B, C};
    // A, B, B, C keeps three corners, and the last is repeated to fill the four places: A, B, C,
    // C. The normal is set by the same call.
    f.Set4Pt(abbc);
    std::vector<XPoint3> pts = Points(&f);
    ASSERT_EQ(pts.size(), 4u);
    ExpectPoint(pts[2], 100, 100, 0);
    ExpectPoint(pts[3], 100, 100, 0);
    EXPECT_DOUBLE_EQ(f.GetNormal(0).z, 1.0);
    // One or two kept: the run stays.
    const XPoint3 aaab[4] = {A, A, A, B};
    f.Set4Pt(aaab);
    pts = Points(&f);
    // A, A, A, B keeps only two corners, too few for a face, so the previous A, B, C, C is still
    // there.
    ExpectPoint(pts[3], 100, 100, 0);
    EXPECT_EQ(f.GetType(), ElemType::kContour);
    // One header of 4 bytes and four points of 24.
    EXPECT_EQ(f.GetLongueurTableau(), 100);
}

TEST_F(Contours, TransformsMovePointsOrOnlyTheHistory) {
    const uint32_t id = Libre(Carre(0, 0, 100));
    Cont(id)->CalculNormal();
    TMatrice4 m;
    m.InitTranslate(10, 20, 30);
    Cont(id)->ModifierElem(&m, 0);
    std::vector<XPoint3> pts = Points(Cont(id));
    ExpectPoint(pts[2], 110, 120, 30);
    // The normal is a direction: the translation moves the points but must not be added to it.
    const XVecteur3 n = Cont(id)->GetNormalStockee();
    EXPECT_DOUBLE_EQ(n.z, 1.0);
    EXPECT_DOUBLE_EQ(n.x, 0.0);

    int16_t code = 9;
    const uint32_t h = Histo(Contour::kPolyligne, {Pnt::Libre({0, 0, 0}), Pnt::Libre({5, 0, 0}), Pnt::Libre({5, 5, 0})},
                             {}, 3, &code);
    ASSERT_EQ(code, 0);
    Cont(h)->ModifierElem(&m, 0);
    pts = Points(Cont(h));
    // With a history, the transform moves the history's points and leaves the contour's own where
    // they were until the history is replayed.
    ExpectPoint(pts[1], 5, 0, 0);
    Historique* histo = nullptr;
    ASSERT_EQ(Cont(h)->GetHistorique(&histo), 0);
    XPoint3 p;
    // History points count from 1, contour points from 0: number 2 here is the point at index 1
    // above, moved from (5,0,0) to (15,20,30).
    histo->GetPt(&p, 2, base.get());
    ExpectPoint(p, 15, 20, 30);
    EXPECT_EQ(Cont(h)->ExecuteHistos(), 0);
    ExpectPoint(Points(Cont(h))[1], 15, 20, 30);
    base->Unlock();
}

TEST_F(Contours, ParametersReadBackFlagsColoursAndStyle) {
    const uint32_t id = Libre(Carre(0, 0, 100), Contour::kFerme | Contour::kTrace | Contour::kCouleurPleine);
    Contour* c = Cont(id);
    c->SetBrosse(3);
    c->SetCouleurInt(0x123456);
    c->SetTexture(4);
    ContourParam p;
    c->GetVElemParam(&p);
    EXPECT_EQ(p.fHachure.Get(), 3u);
    // The texture comes back as the line type, the brush as the hatch.
    EXPECT_EQ(p.fTypeTrait.Get(), 4);
    EXPECT_EQ(p.fOptionsContour[0], 1);
    EXPECT_EQ(p.fOptionsContour[1], 0);
    EXPECT_EQ(p.fOptionsContour[2], 0);
    EXPECT_EQ(p.fOptionsContour[3], 1);
    EXPECT_EQ(p.fUnique, 1);
    EXPECT_EQ(p.fCouleurInterieure.Get(), 0x123456u);
    // The forced colour of the database wins for the interior.
    base->SetCouleurForcee(1, 0xABCDEF);
    // The forced colour is applied on reading; the contour was not given a new one.
    EXPECT_EQ(c->GetCouleurInt(), 0xABCDEFu);
    base->Unlock();
}

TEST_F(Contours, CopiesCarryTheirHatchStyleByName) {
    BaseDD autre;
    ASSERT_EQ(autre.IBaseDD(nullptr, 0, 1), 0);
    auto* styles = static_cast<SHachureListe*>(autre.GetListeHachure());
    ASSERT_NE(styles, nullptr);
    const uint32_t nouveau = styles->AddStyleHachure(0, 1, "Copied", 0.3, 700, 0, 0, 0, 0, 0, "A", 1, nullptr, 0,
                                                     nullptr);
    styles->Unlock();
    const uint32_t id = Libre(Carre(0, 0, 100));
    Contour* c = Cont(id);
    // This index is only meaningful in the other database's list.
    c->SetBrosse(nouveau);
    // The argument is the source database. The style is looked up there, and the brush is
    // rewritten to an index of this database's list, where the same name must be found.
    c->MajListeAnnexe(&autre);
    auto* miens = static_cast<SHachureListe*>(base->GetListeHachure());
    const uint32_t n = c->GetBrosse();
    ASSERT_GT(n, 3u);
    char nom[32];
    miens->GetStyle(n)->GetName(nom);
    EXPECT_STREQ(nom, "Copied");
    miens->Unlock();
    // No style at that index in the source: index 1.
    c->SetBrosse(99);
    c->MajListeAnnexe(&autre);
    EXPECT_EQ(c->GetBrosse(), 1u);
    base->Unlock();
}

TEST_F(Contours, DrawingGoesThroughTheContext) {
    kiv::database::test::DessinEnregistreur dessin;
    // The converter is global while the recorder is local to this test, so it has to be removed
    // before the test ends.
    kiv::database::SetConvertisseurDessin(&kiv::database::test::DessinEnregistreur::Convertir);
    const uint32_t id = Libre(Carre(0, 0, 100));
    Contour* c = Cont(id);
    c->Trace(dessin.AsTDessin());
    EXPECT_EQ(dessin.Compte("contour " + std::to_string(id)), 1u);
    c->FlagOFF(ElemFlag::kDansClip);
    c->Trace(dessin.AsTDessin());
    // Still 1: without the clip flag the second Trace sends nothing.
    EXPECT_EQ(dessin.Compte("contour"), 1u);
    kiv::database::SetConvertisseurDessin(nullptr);
    base->Unlock();
}

TEST_F(Contours, BoundingBoxHoldsTheEndMark) {
    const uint32_t id = Libre({{0, 0, 0}, {1000, 0, 0}}, Contour::kTrace);
    Contour* c = Cont(id);
    c->CalculNormal();
    // Two points define no plane, so no normal can be computed from them; one is set by hand for
    // the mark to be laid out.
    c->SetNormal({0, 0, 1});
    XPoint3 lo, hi;
    c->CalculEncombrement();
    c->GetEncombrement(&lo, &hi);
    ExpectPoint(lo, 0, 0, 0);
    ExpectPoint(hi, 1000, 0, 0);
    c->SetExt0Type(1);
    c->SetExtVal(500);
    // The box is stored, so it has to be computed again after the mark changes.
    c->CalculEncombrement();
    c->GetEncombrement(&lo, &hi);
    // The segment lies on y = 0, so any extent in y can only come from the mark; either side of
    // the line will do.
    EXPECT_TRUE(lo.y < 0.0 || hi.y > 0.0);
    base->Unlock();
}

}  // namespace
