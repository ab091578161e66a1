// The work-plane tools and the section tool.
#include <gtest/gtest.h>

#include "tools/FoncChoixGreen.h"
#include "tools/FoncCoup.h"
#include "tools/MurHarness.h"
#include "tools/VueHarness.h"

#include <algorithm>
#include <cmath>
#include "values/PersParam.h"

namespace {

// Each test starts a work-plane tool by its command number, feeds it presses and a release, then
// reads back the plane's origin and unit normal. The presses fix where the plane lies, while the
// move from last press to release picks which way its normal points, so a normal's sign is checked
// only after a release. The section tools also change the view, and 32007 swaps the current plane
// with the previous one. Tools that need a wall to pick from run on a second fixture with its own
// press helper.
class FoncChoixGreenTest : public VueHarness {};

TEST_F(FoncChoixGreenTest, PerpendicularPlaneThroughALine) {
    // The previous plane is swapped back once the view has had a projection
    // before its current one.
    d->SelectPhoto(0u);
    Horizontal();
    ASSERT_NE(dynamic_cast<FoncChoixGreenPer*>(Commande(32012)), nullptr);
    Appui(XPoint3(0, 0, 0), XPoint2(0, 0));
    Appui(XPoint3(1000, 0, 0), XPoint2(10, 0));
    ExpectPt(Origine(), XPoint3(0, 0, 0));
    // The line runs along x in a horizontal plane, so the perpendicular plane has its normal along
    // y. Its sign is left open until the release.
    EXPECT_NEAR(std::abs(Normale().y), 1, 1e-9);
    // The release orients it: down and left reverses a normal lying in the
    // projection plane.
    const double avant = Normale().y;
    Appui(XPoint3(1000, 0, 0), XPoint2(5, -10), true);
    ExpectVec(Normale(), XVecteur3(0, -avant, 0), 1e-9);
    EXPECT_EQ(doc->FonctionActive()->GetEtape(), 0);
    // The previous plane comes back with 32007.
    Commande(32007);
    ExpectVec(Normale(), XVecteur3(0, 0, 1));
}

// In a new drawing, whose view has had no other projection yet, the previous
// plane comes back as well.
TEST_F(FoncChoixGreenTest, PreviousPlaneInANewDrawing) {
    // Guards the premise: were an earlier projection present, this would only repeat the case
    // above.
    ASSERT_EQ(d->GetOldProj(), nullptr);
    // The normal is given with length √2, and the check after 32007 expects it at unit length,
    // hence the 1/√2 components.
    d->SetPlanTravail(XPoint3(0, 0, 300), XVecteur3(0, 1, 1));
    Commande(32220);
    ExpectVec(Normale(), XVecteur3(0, 0, 1));
    ExpectPt(Origine(), XPoint3(0, 0, 0));
    Commande(32007);
    ExpectVec(Normale(), XVecteur3(0, 1 / std::sqrt(2.0), 1 / std::sqrt(2.0)));
    ExpectPt(Origine(), XPoint3(0, 0, 300));
    // A second 32007 returns to the horizontal plane, so the command exchanges two planes and does
    // not walk back through a list.
    Commande(32007);
    ExpectVec(Normale(), XVecteur3(0, 0, 1));
}

// Two presses on the same 3D point give no line direction, even though their view points differ.
// The plane starts at height 500 so that a reset to the origin would show.
TEST_F(FoncChoixGreenTest, PerpendicularPlaneOnOnePointKeepsThePlane) {
    Horizontal(XPoint3(0, 0, 500));
    Commande(32012);
    Appui(XPoint3(10, 10, 500), XPoint2(0, 0));
    Appui(XPoint3(10, 10, 500), XPoint2(3, 3));
    ExpectPt(Origine(), XPoint3(0, 0, 500));
    ExpectVec(Normale(), XVecteur3(0, 0, 1));
}

TEST_F(FoncChoixGreenTest, SectionAndCutLookAtTheCuttingPlane) {
    struct Cas {
        int16_t commande;
        int32_t slot;
        int16_t clip;
    } cas[] = {{32207, 3, TDessin::kClipCoupe}, {32204, 4, TDessin::kClipSection}};
    for (const Cas& c : cas) {
        // The previous case leaves the view in slot 3 or 4, so each one starts again from the
        // plan.
        d->SelectPhoto(0u);
        Horizontal();
        ASSERT_NE(dynamic_cast<FoncCoup*>(Commande(c.commande)), nullptr);
        // Both commands create the same class, so only the command number tells the section from
        // the cut.
        EXPECT_EQ(doc->ActiveToolCommand(), c.commande);
        Appui(XPoint3(0, 0, 0), XPoint2(0, 0));
        Appui(XPoint3(1000, 0, 0), XPoint2(10, 0));
        Appui(XPoint3(1000, 0, 0), XPoint2(10, 20), true);
        EXPECT_EQ(d->GetIndexPhoto(), c.slot);
        EXPECT_EQ(d->GetTypeClip(), c.clip);
        const XVecteur3 n = Normale();
        EXPECT_NEAR(std::abs(n.y), 1, 1e-9);
        const Photo p = d->GetPhoto(uint32_t(c.slot));
        ExpectPt(p.GetCible(), XPoint3(0, 0, 0));
        // The eye sits one unit from the target along the plane's normal, so the view faces the
        // cutting plane squarely.
        ExpectVec(p.GetObs() - p.GetCible(), n);
        // The plane the tool started from comes back.
        Commande(32007);
        ExpectVec(Normale(), XVecteur3(0, 0, 1));
    }
}

TEST_F(FoncChoixGreenTest, HorizontalOrCurrentPlaneThroughAPoint) {
    const XVecteur3 penche(0, 1, 1);
    d->SetPlanTravail(XPoint3(0, 0, 0), penche);
    Commande(32239);
    Appui(XPoint3(100, 200, 300000), XPoint2(1, 1));
    ExpectVec(Normale(), XVecteur3(0, 0, 1));
    EXPECT_NEAR(Origine().z, 300000, 1e-6);
    // 32239 has just levelled the plane. It must be tilted again to show that 32251 keeps the tilt
    // and moves only the origin.
    d->SetPlanTravail(XPoint3(0, 0, 0), penche);
    Commande(32251);
    Appui(XPoint3(100, 200, 300000), XPoint2(1, 1));
    ExpectVec(Normale(), XVecteur3(0, 1, 1) * (1 / std::sqrt(2.0)));
    ExpectPt(Origine(), XPoint3(100, 200, 300000));
}

TEST_F(FoncChoixGreenTest, ThreePoints) {
    Horizontal();
    ASSERT_NE(dynamic_cast<FoncGreen3Pt*>(Commande(32014)), nullptr);
    // On one line: refused, the plane stays.
    Appui(XPoint3(0, 0, 0), XPoint2(0, 0));
    Appui(XPoint3(1000, 0, 0), XPoint2(10, 0));
    EXPECT_NE(Appui(XPoint3(2000, 0, 0), XPoint2(20, 0)), 0);
    ExpectVec(Normale(), XVecteur3(0, 0, 1));

    Commande(32014);
    Appui(XPoint3(0, 0, 0), XPoint2(0, 0));
    Appui(XPoint3(1000, 0, 0), XPoint2(10, 0));
    Appui(XPoint3(0, 0, 1000), XPoint2(0, 1));
    // The origin is the third point pressed, not the first. The three points all have y = 0, so
    // the normal lies along y.
    ExpectPt(Origine(), XPoint3(0, 0, 1000));
    EXPECT_NEAR(std::abs(Normale().y), 1, 1e-9);
    // The release of the third press orients it.
    Appui(XPoint3(0, 0, 1000), XPoint2(-5, -5), true);
    const double y = Normale().y;
    Commande(32014);
    Appui(XPoint3(0, 0, 0), XPoint2(0, 0));
    Appui(XPoint3(1000, 0, 0), XPoint2(10, 0));
    Appui(XPoint3(0, 0, 1000), XPoint2(0, 1));
    Appui(XPoint3(0, 0, 1000), XPoint2(5, 5), true);
    // Same three points, opposite releases: from (0, 1) the first moved by (-5, -6) and this one
    // by (5, 4), so only the sign differs.
    EXPECT_NEAR(Normale().y, -y, 1e-9);
    EXPECT_EQ(doc->FonctionActive()->GetEtape(), 0);
}

TEST_F(FoncChoixGreenTest, ReverseByADrag) {
    Horizontal();
    // Drawn from above: up and right toward the viewer, down and left away.
    Commande(32018);
    Appui(XPoint3(0, 0, 0), XPoint2(0, 0));
    Appui(XPoint3(0, 0, 0), XPoint2(-5, -5), true);
    ExpectVec(Normale(), XVecteur3(0, 0, -1));
    // This run starts from the downward normal left by the first. The drag's direction therefore
    // sets the result; it does not simply toggle it.
    Commande(32018);
    Appui(XPoint3(0, 0, 0), XPoint2(0, 0));
    Appui(XPoint3(0, 0, 0), XPoint2(5, 5), true);
    ExpectVec(Normale(), XVecteur3(0, 0, 1));
}

class FoncChoixGreenMurTest : public MurHarness {
protected:
    void SetUp() override {
        MurHarness::SetUp();
        d = doc->GetDessin();
    }
    // Returns the normal scaled to length 1 and, when o is given, also stores the plane's origin
    // there.
    XVecteur3 Normale(XPoint3* o = nullptr) {
        XPoint3 p;
        XVecteur3 n;
        d->GetPlanTravail(p, n);
        if (o != nullptr)
            *o = p;
        n.Normer(1.0);
        return n;
    }
    void Commande(int16_t c) {
        EXPECT_TRUE((*driver)->Command(c));
        (*driver)->Drain();
    }
    // Calls the active tool directly, without mouse events. The 3D position comes from the picked
    // point c, while v stands for the view position whose move orients the plane.
    int16_t Appui(const PntC& c, const XPoint2& v, bool relache = false) {
        InterfaceFonction* t = doc->FonctionActive();
        XPoint3 p = c.GetPtStocke();
        t->SetLastPntS(&v, &c, &p, &v);
        t->fPointCourant = p;
        return relache ? t->DoMouseUp() : t->DoMouseDown();
    }
    // Builds a pick on a wall face. The face number goes in the upper 16 bits, so face 5 is passed
    // as 327680.
    PntC Face(uint32_t id, uint32_t face, const XPoint3& p) {
        PntC c;
        c.Init(eSurElement, &p, id, int32_t(face << 16), 0, 0, nullptr, 0, 0);
        return c;
    }
    TDessin* d = nullptr;
};

TEST_F(FoncChoixGreenMurTest, PlaneOfABlockFace) {
    BlocParam& b = Params();
    const double e = b.fLargeur.Get(), h = b.fBase.Get() + b.fHauteur.Get();
    const uint32_t mur = Mur(XPoint3(0, 0, 0), XPoint3(400000, 0, 0));
    ASSERT_NE(mur, 0u);
    // The top face, released without a move: its plane, facing the viewer.
    Commande(32016);
    const PntC dessus = Face(mur, 5, XPoint3(1000, 0, h));
    Appui(dessus, XPoint2(0, 0));
    Appui(dessus, XPoint2(0, 0), true);
    XPoint3 o;
    const XVecteur3 n = Normale(&o);
    ExpectVec(n, XVecteur3(0, 0, 1));
    EXPECT_NEAR(o.z, h, 1e-6);

    // The middle plane between a long side and the other.
    Commande(32019);
    const PntC cote = Face(mur, 0, XPoint3(1000, 0, 1000));
    Appui(cote, XPoint2(0, 0));
    Appui(cote, XPoint2(0, 0), true);
    const XVecteur3 m = Normale(&o);
    EXPECT_NEAR(std::abs(m.y), 1, 1e-9);
    // The wall runs along x, so the y extent of its bottom corners is its thickness and the middle
    // of that extent is where the plane must lie.
    double y0 = 1e30, y1 = -1e30;
    for (const XPoint3& c : Bas(mur)) {
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    EXPECT_NEAR(y1 - y0, e, 1e-6);
    EXPECT_NEAR(o.y, (y0 + y1) / 2, 1e-6);
}

TEST_F(FoncChoixGreenMurTest, PlaneOfTheFaceNearTheClick) {
    const double e = Params().fLargeur.Get();
    const uint32_t mur = Mur(XPoint3(0, 0, 0), XPoint3(400000, 0, 0));
    ASSERT_NE(mur, 0u);
    double y0 = 1e30, y1 = -1e30;
    for (const XPoint3& c : Bas(mur)) {
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    ASSERT_NEAR(y1 - y0, e, 1e-6);
    // Seen from the south, a click on the wall's south side where the work
    // plane cuts it.
    Commande(32206);
    d->SetPlanTravail(XPoint3(0, 0, 100000), XVecteur3(0, 0, 1));
    const XPoint3 p(200000, y0, 100000);
    // This point names no element, so the tool has to find the wall face from the position alone.
    PntC libre;
    libre.Init(&p);
    struct Cas {
        int16_t commande;
        double y;
    } cas[] = {{32010, y0}, {32011, (y0 + y1) / 2}};
    for (const Cas& c : cas) {
        Commande(c.commande);
        ASSERT_EQ(Appui(libre, XPoint2(0, 0)), 0) << c.commande;
        Appui(libre, XPoint2(1, 1), true);
        XPoint3 o;
        const XVecteur3 n = Normale(&o);
        EXPECT_NEAR(o.y, c.y, 1e-6) << c.commande;
        // Released up and right: toward the viewer in the south.
        ExpectVec(n, XVecteur3(0, -1, 0), 1e-9);
        // The tool has replaced the work plane with a vertical one. The next case needs the
        // horizontal plane at 100000 again, where its click lies.
        d->SetPlanTravail(XPoint3(0, 0, 100000), XVecteur3(0, 0, 1));
    }
}

TEST_F(FoncChoixGreenMurTest, NoElementLeavesThePlane) {
    XPoint3 o0;
    const XVecteur3 n0 = Normale(&o0);
    Commande(32016);
    PntC rien;
    const XPoint3 p(5, 5, 5);
    rien.Init(&p);
    // Unlike 32010, this tool needs a picked element: a free point is refused with -1.
    EXPECT_EQ(Appui(rien, XPoint2(0, 0)), -1);
    XPoint3 o;
    ExpectVec(Normale(&o), n0);
    ExpectPt(o, o0);
}

}  // namespace
