// Whole runs over a small building made the way the tools make it: a wall
// and a column replayed from their histories, a window cut into the wall by
// its history, a floor slab under both. The engine and every element kind's
// side of a run are installed as at launch; the database's run is asked for
// a perspective, an elevation and a plan section.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "../elements/BaseOuvertures.h"
#include "MoteurPers.h"
#include "database/KbArret.h"
#include "database/ServicesPers.h"
#include "elements/MultiFace.h"
#include "foundation/TMemo.h"
#include "perspective/AireContour.h"
#include "perspective/Attribut.h"
#include "perspective/BlocPers.h"
#include "perspective/InitPers.h"
#include "perspective/InstallerPersGenres.h"
#include "perspective/MultiFaceFiltre.h"
#include "perspective/PFace4.h"
#include "perspective/PFace4Bloc.h"
#include "perspective/PersFac.h"
#include "perspective/PersGenre.h"
#include "perspective/PersGroupe.h"
#include "perspective/PersSeg.h"
#include "perspective/PersSur.h"
#include "perspective/PrmCoupe.h"
#include "perspective/PrmPers.h"
#include "perspective/ServicesBDDPersKiv.h"

namespace {

using elemtest::Pnt;

const XVecteur3 kHaut(0, 0, 1000);

// A visible piece of a segment, as positions along one axis.
struct Piece {
    double debut;
    double fin;
};

class RunPersIntegration : public elemtest::BaseOuvertures {
protected:
    static uint64_t Memoire() { return 16000000; }

    void SetUp() override {
        BaseOuvertures::SetUp();
        // The perspective side of the launch.
        SetSourceFreeMem(&Memoire);
        ASSERT_EQ(InitPers(), 0);
        InstallerPFace4();
        InstallerTestsFace4Bloc();
        SetServicesBlocPers(&kiv::perspective::GetServicesBlocPersKiv());
        InstallerAireContour();
        SetServicesMultiFace(&kiv::perspective::GetServicesMultiFaceKiv());
        InstallerBDDPers();
        kiv::perspective::InstallerPersGenres();
        kiv::database::SetServicesPers(&kiv::perspective::GetServicesPersKiv());
        gBilanPers.RAZGenerale();
        gKbArretStop = 0;

        // A wall along x from 0 to 4000, y from -100 to 100, 3000 high.
        mur = Mur({0, 0, 0}, {4000, 0, 0});
        // A window in it from its face at y = -100: x 1500..2500, z 1000..2000.
        int16_t code = 99;
        fenetre = Ouverture(1100, mur, {Pnt::Libre({2000, -100, 1500})}, {1000, 1000, 1000, 2, 2}, &code);
        EXPECT_EQ(code, 0);
        // A column behind the window: x 1800..2200, y 1000..1200, 3000 high.
        colonne = Histo<Bloc>(1003,
                              {Pnt::Libre({1800, 1000, 0}), Pnt::Libre({2200, 1000, 0}), Pnt::Libre({2200, 1200, 0}),
                               Pnt::Libre({1800, 1200, 0}), Pnt::Vecteur(kHaut)},
                              {0, 3000, 0}, &code);
        EXPECT_EQ(code, 0);
        // A floor slab under everything: x -1000..5000, y -3000..3000, z -200..0.
        dalle = Histo<Bloc>(1003,
                            {Pnt::Libre({-1000, -3000, 0}), Pnt::Libre({5000, -3000, 0}), Pnt::Libre({5000, 3000, 0}),
                             Pnt::Libre({-1000, 3000, 0}), Pnt::Vecteur(kHaut)},
                            {-200, 200, 0}, &code);
        EXPECT_EQ(code, 0);
        gBilanPers.RAZGenerale();
    }
    void TearDown() override {
        memoire.reset();
        kiv::database::SetServicesPers(nullptr);
        kiv::perspective::RetirerPersGenres();
        RetirerBDDPers();
        SetServicesMultiFace(nullptr);
        RetirerAireContour();
        SetServicesBlocPers(nullptr);
        RetirerTestsFace4Bloc();
        DeleteBufPers();
        SetSourceFreeMem(nullptr);
        gBilanPers.RAZGenerale();
        BaseOuvertures::TearDown();
    }

    // A hidden-line run of the whole database; its result code.
    int16_t Run(const PVec3& obs, unsigned char segs, unsigned char facs) {
        prm = PrmPers();
        prm.SetOnlySelect(0);
        prm.SetAll(segs, facs, 0, 0);
        prm.SetObs(obs);
        // The mask switches of every run the document sets up.
        prm.GetPrmMasque().SetStandard();
        ModifAttribut::GrisailleStandard();
        prm.SetGrisaille();
        if (coupe) {
            prm.GetCoupe().InitCoupe(*coupe);
            prm.MakeCacheCoupe();
        }
        memoire = std::make_unique<TMemo>();
        int32_t nb = 0;
        const int16_t r = base->CalculPers(&prm, memoire.get(), &nb, 1);
        EXPECT_EQ(nb, 3);  // the wall, the column and the slab; the window goes with its wall
        return r;
    }
    static PVec3 Oeil(const XPoint3& p) {
        PVec3 v;
        v.Init(p);
        return v;
    }
    static PVec3 Direction(const XVecteur3& d) {
        PVec3 v;
        v.Init(d);
        return v;
    }

    static void Membres(const PersGroupe* g, std::vector<const PersSeg*>& segs, std::vector<const PersSur*>& surs) {
        if (g == nullptr)
            return;
        const PersObj* m = g->GetFirst();
        for (int32_t i = 0; i < g->GetNbElem(); ++i, m = g->GetNext(m)) {
            if (const auto* s = dynamic_cast<const PersGroupe*>(m))
                Membres(s, segs, surs);
            else if (const auto* sg = dynamic_cast<const PersSeg*>(m))
                segs.push_back(sg);
            else if (const auto* f = dynamic_cast<const PersSur*>(m))
                surs.push_back(f);
        }
    }
    std::vector<const PersSeg*> Segments() const {
        std::vector<const PersSeg*> s;
        std::vector<const PersSur*> f;
        Membres(prm.GetObjet(), s, f);
        return s;
    }
    std::vector<const PersSur*> Surfaces() const {
        std::vector<const PersSeg*> s;
        std::vector<const PersSur*> f;
        Membres(prm.GetObjet(), s, f);
        return f;
    }
    // The segment of the result lying on a-b (either way), or null.
    const PersSeg* Trouve(const XPoint3& a, const XPoint3& b) const {
        for (const PersSeg* s : Segments())
            if ((Distance(s->GetDeb(), a) < 1 && Distance(s->GetFin(), b) < 1) ||
                (Distance(s->GetDeb(), b) < 1 && Distance(s->GetFin(), a) < 1))
                return s;
        return nullptr;
    }
    static std::vector<Piece> Pieces(const PersSeg& s, int axe) {
        std::vector<Piece> p;
        for (int32_t i = 0; !s.EstVide() && i < s.GetNbSousElement(); ++i) {
            const XPoint3 a = s.GetDebutSousElement(i);
            const XPoint3 b = s.GetFinSousElement(i);
            const double u = axe == 0 ? a.x : (axe == 1 ? a.y : a.z);
            const double v = axe == 0 ? b.x : (axe == 1 ? b.y : b.z);
            p.push_back({std::min(u, v), std::max(u, v)});
        }
        std::sort(p.begin(), p.end(), [](const Piece& x, const Piece& y) { return x.debut < y.debut; });
        return p;
    }
    // The visible pieces of the segment a-b, which the result must hold.
    std::vector<Piece> Vus(const XPoint3& a, const XPoint3& b, int axe) const {
        const PersSeg* s = Trouve(a, b);
        EXPECT_NE(s, nullptr) << "no segment " << a.x << "," << a.y << "," << a.z << " - " << b.x << "," << b.y
                              << "," << b.z;
        return s != nullptr ? Pieces(*s, axe) : std::vector<Piece>{};
    }

    uint32_t mur = 0;
    uint32_t fenetre = 0;
    uint32_t colonne = 0;
    uint32_t dalle = 0;
    const XPlan* coupe = nullptr;
    std::unique_ptr<TMemo> memoire;
    PrmPers prm;
};

// From an eye in front of the window: the wall's front outline is whole,
// its back foot hidden, the window outlined on the near face; the column
// is seen only through the window; the slab's far edge only beside the
// wall.
TEST_F(RunPersIntegration, APerspectiveSeesTheColumnThroughTheWindowOnly) {
    ASSERT_EQ(Run(Oeil({2000, -8000, 1500}), 1, 0), 0);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);

    auto p = Vus({4000, -100, 3000}, {0, -100, 3000}, 0);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NEAR(p[0].debut, 0, 1);
    EXPECT_NEAR(p[0].fin, 4000, 1);
    p = Vus({0, -100, 0}, {0, -100, 3000}, 2);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NEAR(p[0].fin - p[0].debut, 3000, 1);
    EXPECT_TRUE(Vus({0, 100, 0}, {4000, 100, 0}, 0).empty());
    // The window: the lines of its sill and head on the near face, and its
    // jambs, each kept to the hole.
    for (const double z : {1000.0, 2000.0}) {
        SCOPED_TRACE(z);
        p = Vus({4000, -100, z}, {0, -100, z}, 0);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_NEAR(p[0].debut, 1500, 1);
        EXPECT_NEAR(p[0].fin, 2500, 1);
    }
    for (const double x : {1500.0, 2500.0}) {
        SCOPED_TRACE(x);
        p = Vus({x, -100, 0}, {x, -100, 3000}, 2);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_NEAR(p[0].debut, 1000, 1);
        EXPECT_NEAR(p[0].fin, 2000, 1);
        // Looking into the hole: the reveals' depth edges, and the jambs on
        // the far face.
        for (const double z : {1000.0, 2000.0}) {
            p = Vus({x, 100, z}, {x, -100, z}, 1);
            ASSERT_EQ(p.size(), 1u);
            EXPECT_NEAR(p[0].fin - p[0].debut, 200, 1);
        }
        p = Vus({x, 100, 0}, {x, 100, 3000}, 2);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_NEAR(p[0].debut, 1000, 1);
        EXPECT_NEAR(p[0].fin, 2000, 1);
    }
    p = Vus({0, 100, 1000}, {4000, 100, 1000}, 0);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NEAR(p[0].debut, 1500, 1);
    EXPECT_NEAR(p[0].fin, 2500, 1);

    // The column's near edges: seen through the window, where both the near
    // (y = -100) and the far (y = 100) side let them through:
    // |z - 1500| < 500 * 9000 / 8100.
    for (const double x : {1800.0, 2200.0}) {
        SCOPED_TRACE(x);
        p = Vus({x, 1000, 0}, {x, 1000, 3000}, 2);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_NEAR(p[0].debut, 1500 - 500 * 9000.0 / 8100, 5);
        EXPECT_NEAR(p[0].fin, 1500 + 500 * 9000.0 / 8100, 5);
    }
    // Its top is above the window's head as seen from the eye.
    EXPECT_TRUE(Vus({1800, 1000, 3000}, {2200, 1000, 3000}, 0).empty());

    // The slab's far edge: behind the wall where the wall's near face
    // covers it, x = 2000 -/+ 2000 * 11000 / 7900.
    p = Vus({5000, 3000, 0}, {-1000, 3000, 0}, 0);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_NEAR(p[0].debut, -1000, 1);
    EXPECT_NEAR(p[0].fin, 2000 - 2000 * 11000.0 / 7900, 5);
    EXPECT_NEAR(p[1].debut, 2000 + 2000 * 11000.0 / 7900, 5);
    EXPECT_NEAR(p[1].fin, 5000, 1);
    // Its near edge, in front of everything, is whole.
    p = Vus({-1000, -3000, 0}, {5000, -3000, 0}, 0);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NEAR(p[0].fin - p[0].debut, 6000, 1);
}

// The same eye with faces: the wall's near face is whole but for the
// window, and of the column's near face only what the window frames shows.
TEST_F(RunPersIntegration, APerspectiveShowsTheFacesThroughTheWindow) {
    ASSERT_EQ(Run(Oeil({2000, -8000, 1500}), 0, 1), 0);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    // Visible area of the vertical faces in the plane y.
    const auto Aire = [&](double y) {
        double aire = 0;
        for (const PersSur* s : Surfaces()) {
            bool dans = true;
            for (int32_t i = 0; i < 4 && dans; ++i)
                dans = std::fabs(s->GetCoin(i).y - y) < 1;
            if (dans)
                aire += s->GetAire();
        }
        return aire;
    };
    // The hole's mask border lies 0.1 outside the hole.
    EXPECT_NEAR(Aire(-100), 4000.0 * 3000 - 1000.2 * 1000.2, 10);
    // The column's face is 400 wide, well inside the window's width as
    // seen from the eye, and seen over |z - 1500| < 500 * 9000 / 8100.
    EXPECT_NEAR(Aire(1000), 400.0 * 1000 * 9000 / 8100, 200);
    EXPECT_NEAR(Aire(100), 0, 1);
}

// Looking along y: the column shows exactly in the window's frame.
TEST_F(RunPersIntegration, AnElevationSeesTheColumnExactlyInTheWindowFrame) {
    ASSERT_EQ(Run(Direction({0, -1, 0}), 1, 0), 0);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    auto p = Vus({4000, -100, 3000}, {0, -100, 3000}, 0);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NEAR(p[0].fin - p[0].debut, 4000, 1);
    for (const double x : {1800.0, 2200.0}) {
        SCOPED_TRACE(x);
        p = Vus({x, 1000, 0}, {x, 1000, 3000}, 2);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_NEAR(p[0].debut, 1000, 1);
        EXPECT_NEAR(p[0].fin, 2000, 1);
    }
}

// A plan section at mid-height, seen from above the near side: the wall's
// section face has the window cut out of it and the sill shows through the
// cut, the column's face is whole, the cut's outline stops at the jambs,
// and nothing of the upper half is left.
TEST_F(RunPersIntegration, APlanSectionCutsTheWindowOutOfTheWallsFace) {
    XPlan plan;
    plan.Init(XPoint3(0, 0, 1500), XVecteur3(0, 0, -1));  // keeps what lies below
    coupe = &plan;
    ASSERT_EQ(Run(Oeil({2000, -3000, 8000}), 1, 1), 0);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);

    // Visible area of the horizontal faces at height z.
    const auto Aire = [&](double z) {
        double aire = 0;
        for (const PersSur* s : Surfaces()) {
            bool dans = true;
            for (int32_t i = 0; i < 4 && dans; ++i)
                dans = std::fabs(s->GetCoin(i).z - z) < 1;
            if (dans)
                aire += s->GetAire();
        }
        return aire;
    };
    EXPECT_NEAR(Aire(1500), 4000.0 * 200 - 1000.0 * 200 + 400.0 * 200, 100);
    EXPECT_NEAR(Aire(1000), 1000.0 * 200, 100);

    for (const double y : {-100.0, 100.0}) {
        SCOPED_TRACE(y);
        std::vector<Piece> p;
        for (const PersSeg* s : Segments())
            if (std::fabs(s->GetDeb().z - 1500) < 1 && std::fabs(s->GetFin().z - 1500) < 1 &&
                std::fabs(s->GetDeb().y - y) < 1 && std::fabs(s->GetFin().y - y) < 1 && s->GetDeb().x < 4001 &&
                s->GetFin().x < 4001)
                for (const Piece& q : Pieces(*s, 0))
                    p.push_back(q);
        std::sort(p.begin(), p.end(), [](const Piece& a, const Piece& b) { return a.debut < b.debut; });
        ASSERT_EQ(p.size(), 2u);
        EXPECT_NEAR(p[0].debut, 0, 1);
        EXPECT_NEAR(p[0].fin, 1500, 1);
        EXPECT_NEAR(p[1].debut, 2500, 1);
        EXPECT_NEAR(p[1].fin, 4000, 1);
    }
    for (const PersSeg* s : Segments())
        for (const Piece& q : Pieces(*s, 2))
            EXPECT_LE(q.fin, 1501);

    // From straight above, the slab's top is covered by exactly the wall's
    // and the column's footprints, their masks' borders 0.1 wider.
    ASSERT_EQ(Run(Direction({0, 0, 1}), 0, 1), 0);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    EXPECT_NEAR(Aire(0), 6000.0 * 6000 - 4000.2 * 200.2 - 400.2 * 200.2, 10);
    EXPECT_NEAR(Aire(1500), 4000.0 * 200 - 1000.0 * 200 + 400.0 * 200, 100);
}

}  // namespace
