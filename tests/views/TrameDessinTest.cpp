// What the drawing grid hands the drawing visitor: the work-plane normal at
// the grid's origin while the application's 'orgr' switch is on, then one
// point a grid point in the grid's colour.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "database/ProcDessin.h"
#include "values/PreferenceApp.h"
#include "values/Trame.h"
#include "views/TDessin.h"
#include "views/TrameDessin.h"

namespace {

struct VueFake : ProprietaireDessin {
    PreferenceDoc* GetPreference() override { return nullptr; }
};

// Records the pens, segments and points it is handed, in their order.
class Enregistreur : public ProcDessin {
public:
    struct Trait {
        XPoint3 a, b;
    };
    int16_t ActionPlume(uint32_t, uint32_t, uint32_t couleur, uint32_t) override {
        plumes.push_back(couleur);
        ordre.push_back('c');
        return 0;
    }
    int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
        traits.push_back({a, b});
        ordre.push_back('s');
        return 0;
    }
    int16_t ActionPnt(const XPoint3& p) override {
        points.push_back(p);
        ordre.push_back('p');
        return 0;
    }
    std::vector<uint32_t> plumes;
    std::vector<Trait> traits;
    std::vector<XPoint3> points;
    std::string ordre;
};

class TrameDessin : public ::testing::Test {
protected:
    void SetUp() override {
        kiv::views::InstallerDessin();
        dessin = std::make_unique<TDessin>();
        ASSERT_EQ(dessin->ITDessinDevice(&vue, 0, 0), 0);
        dessin->SetDrawArea(2000, 2000);
        ancienne = gPref;
        prefs.fCouleurPlan.Set(0x00FF00u);
        prefs.fSwitches[2] = 1;
        gPref = &prefs;
        trame.fCouleur.Set(0xFF0000u);
        trame.fNombre.Set(1u);
        trame.fOrigineU.Set(30000.0);
        trame.fOrigineV.Set(40000.0);
        trame.fPasU.Set(100000.0);
        trame.fPasV.Set(300000.0);
    }
    void TearDown() override {
        gPref = ancienne;
        dessin.reset();
        kiv::views::RetirerDessin();
    }

    VueFake vue;
    std::unique_ptr<TDessin> dessin;
    PreferenceApp prefs;
    PreferenceApp* ancienne = nullptr;
    Trame trame;
};

// 'orgr' on: the normal first, in the work-plane colour, from the grid's
// origin along the plane's normal; then the grid's own pen and its nine
// points. Off: the points alone.
TEST_F(TrameDessin, TheWorkPlaneNormalComesFirstWhileOrgrIsOn) {
    // A vertical work plane: its normal runs along -y.
    const XPoint3 origine(0, 0, 0);
    dessin->SetPlanTravail(origine, XVecteur3(0, -1000, 0));
    PlanProj plan;
    dessin->GetPlanTravail(plan);
    const XPoint3 o = plan.Converti(30000.0, 40000.0);
    const XVecteur3 n = plan.GetNormal();
    ASSERT_NEAR(n.y / std::abs(n.y), -1.0, 1e-12);

    Enregistreur v;
    kiv::views::DoExplosionTrame(trame, v, *dessin);
    ASSERT_GE(v.plumes.size(), 2u);
    EXPECT_EQ(v.plumes.front(), 0x00FF00u);
    EXPECT_EQ(v.plumes.back(), 0xFF0000u);
    // The arrow's shaft: from the origin along the plane's normal, -y (the
    // vector primitive gives it its length on paper).
    bool tige = false;
    for (const auto& t : v.traits) {
        const XVecteur3 d(t.b.x - t.a.x, t.b.y - t.a.y, t.b.z - t.a.z);
        tige = tige || (std::abs(t.a.x - o.x) < 1e-6 && std::abs(t.a.y - o.y) < 1e-6 && std::abs(t.a.z - o.z) < 1e-6 &&
                        d.y < 0 && std::abs(d.x) < 1e-6 && std::abs(d.z) < 1e-6);
    }
    EXPECT_TRUE(tige);
    EXPECT_EQ(v.points.size(), 9u);
    // Normal, then pen, then points: nothing of the normal after the first point.
    const size_t premierPoint = v.ordre.find('p');
    ASSERT_NE(premierPoint, std::string::npos);
    EXPECT_EQ(v.ordre.find('s', premierPoint), std::string::npos);
    EXPECT_LT(v.ordre.find('s'), v.ordre.rfind('c'));
    // Every point lies in the work plane.
    for (const XPoint3& p : v.points)
        EXPECT_NEAR(p.y, 0.0, 1e-6);

    prefs.fSwitches[2] = 0;
    Enregistreur sans;
    kiv::views::DoExplosionTrame(trame, sans, *dessin);
    EXPECT_TRUE(sans.traits.empty());
    EXPECT_EQ(sans.plumes, std::vector<uint32_t>{0xFF0000u});
    EXPECT_EQ(sans.points.size(), 9u);
}

// A polar grid at 0.1 degree gives 1000 rays a ring, not 3600; with no
// ring it gives nothing, and a rectangular or triangular one of count 0
// only its origin.
TEST_F(TrameDessin, RaysAndCountsAsDrawn) {
    prefs.fSwitches[2] = 0;
    const struct {
        int32_t genre;
        uint32_t nombre;
        size_t points;
    } cas[] = {
        {Trame::kPolaire, 2, 2000}, {Trame::kPolaire, 0, 0}, {Trame::kRectangulaire, 0, 1}, {Trame::kTriangulaire, 0, 1}};
    for (const auto& c : cas) {
        Trame t;
        t.fGenre = c.genre;
        t.fNombre.Set(c.nombre);
        t.fPasAngulaire.Set(0.1 * 3.141592653589793 / 180);
        Enregistreur v;
        kiv::views::DoExplosionTrame(t, v, *dessin);
        EXPECT_EQ(v.points.size(), c.points) << c.genre << " " << c.nombre;
    }
}

// However many steps the settings ask for, a redraw emits no more points
// than the view has pixels.
TEST_F(TrameDessin, NoMorePointsThanTheViewHasPixels) {
    prefs.fSwitches[2] = 0;
    dessin->SetDrawArea(100, 80);
    int32_t l = 0, h = 0;
    dessin->GetGLWidthHeight(&l, &h);
    ASSERT_GT(uint64_t(l) * uint64_t(h), 0u);
    for (const int32_t genre : {Trame::kRectangulaire, Trame::kTriangulaire, Trame::kPolaire}) {
        Trame t;
        t.fGenre = genre;
        t.fNombre.Set(4000000000u);
        t.fPasAngulaire.Set(0.1 * 3.141592653589793 / 180);
        Enregistreur v;
        kiv::views::DoExplosionTrame(t, v, *dessin);
        EXPECT_LE(v.points.size(), size_t(l) * size_t(h)) << genre;
        EXPECT_GT(v.points.size(), 0u) << genre;
    }
}

}  // namespace
