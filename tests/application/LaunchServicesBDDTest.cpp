// The database's services at launch are the drawing layer's and the
// perspective engine's: an element's box drawn on a view, the answer of a
// mask list for a box, a view's work plane for the snap, and the crossings
// of a line with a wall for a segment's T junction.
#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "LaunchFixture.h"
#include "application/ServicesBDDKiv.h"
#include "database/Action.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/ServicesBDD.h"
#include "database/ServicesElements.h"
#include "elements/Bloc.h"
#include "elements/Segment3.h"
#include "elements/ServicesElementsKiv.h"
#include "fakes/SurfaceEnregistreur.h"
#include "geometry/Plan.h"
#include "perspective/EqListe.h"
#include "views/TDessin.h"

namespace {

using kiv::tests::LaunchElements;

class LaunchServicesBDD : public LaunchElements {
protected:
    uint32_t Segment(const XPoint3& a, const XPoint3& b) {
        Segment3* s = Nouveau<Segment3>();
        kiv::database::GetServicesElements().SetExtremites(s, a, b);
        EXPECT_EQ(base->AjouterElement(s, 0, 0), 0);
        const uint32_t id = s->GetID();
        base->Unlock();
        return id;
    }
    // A wall from x0 to x1, y from -500 to 500, 2500 high.
    uint32_t Mur(double x0, double x1) { return MurDroit(x0, -500, x1, 500, 2500); }
    ElemBase* E(uint32_t id) {
        ElemBase* e = base->GetElem(id);
        base->Unlock();
        return e;
    }
    void Bouts(uint32_t id, XPoint3& a, XPoint3& b) {
        ASSERT_TRUE(kiv::database::GetServicesElements().GetExtremites(E(id), a, b));
    }
    // Replays a T junction (1210) of the segment's second end onto `mere`.
    int16_t JonctionT(uint32_t segment, uint32_t mere) {
        Action* a = base->Nouveau<Action>(0u, 1u);
        a->IAction(base.get(), nullptr, segment, mere);
        Historique* h = nullptr;
        EXPECT_EQ(a->GetNewHistorique(&h, 1210, 0, 1), 0);
        h->SetParam(1, 1);
        const int16_t code = a->ExecuteHistos();
        base->Unlock();
        return code;
    }
};

TEST_F(LaunchServicesBDD, TheDatabaseServicesAreTheProgramsOwn) {
    EXPECT_EQ(&kiv::database::GetServicesBDD(), &GetServicesBDDKiv());
    EXPECT_EQ(&kiv::database::GetServicesElements(), &kiv::elements::GetServicesElementsKiv());
}

// Extending a segment to a wall stops at the wall's face nearest the fixed
// end, wherever the moving end was; a wall the line misses refuses nothing
// but leaves the end where it was.
TEST_F(LaunchServicesBDD, ExtendingASegmentToAWallMakesATJunction) {
    const uint32_t mur = Mur(1000, 1200);
    struct Cas {
        XPoint3 a, b;
        double x;
    };
    for (const Cas& c : {Cas{{0, 0, 100}, {500, 0, 100}, 1000},     // short of the wall
                         Cas{{0, 0, 100}, {1100, 0, 100}, 1000},    // inside it
                         Cas{{0, 0, 100}, {3000, 0, 100}, 1000},    // through it
                         Cas{{2000, 0, 100}, {1500, 0, 100}, 1200}}) {  // from the other side
        SCOPED_TRACE(c.b.x);
        const uint32_t s = Segment(c.a, c.b);
        ASSERT_EQ(JonctionT(s, mur), 0);
        XPoint3 a, b;
        Bouts(s, a, b);
        EXPECT_EQ(a, c.a);
        EXPECT_NEAR(b.x, c.x, 1e-3);  // the engine works in fixed point
        EXPECT_NEAR(b.y, 0, 1e-6);
        EXPECT_NEAR(b.z, 100, 1e-6);
    }
    // The service itself: the crossings as distances from the first point.
    double d[20] = {};
    const int32_t n = kiv::database::GetServicesElements().FInterDroite(E(mur), XPoint3(0, 0, 100),
                                                                         XPoint3(10, 0, 100), d, 20);
    ASSERT_GE(n, 2);
    double proche = 1e30, loin = -1e30;
    for (int32_t i = 0; i < n; ++i) {
        proche = std::min(proche, d[i]);
        loin = std::max(loin, d[i]);
    }
    EXPECT_NEAR(proche, 1000, 1e-3);
    EXPECT_NEAR(loin, 1200, 1e-3);
    EXPECT_EQ(kiv::database::GetServicesElements().FInterDroite(nullptr, XPoint3(), XPoint3(1, 0, 0), d, 20), -1);
}

// The snap to a segment through the work plane: the segment that crosses
// the view's work plane is found, one lying parallel to it is not.
TEST_F(LaunchServicesBDD, TheWorkPlaneSnapUsesTheViewsWorkPlane) {
    TDessin dessin;
    dessin.SetPlanTravail(XPoint3(0, 0, 50), XVecteur3(0, 0, 1));
    XPlan plan;
    ASSERT_TRUE(kiv::database::GetServicesBDD().PlanTravail(&dessin, plan));
    EXPECT_EQ(plan.fOrigine, XPoint3(0, 0, 50));
    EXPECT_FALSE(kiv::database::GetServicesBDD().PlanTravail(nullptr, plan));

    const uint32_t debout = Segment(XPoint3(10, 10, 0), XPoint3(10, 10, 100));
    const uint32_t couche = Segment(XPoint3(0, 0, 0), XPoint3(100, 0, 0));
    XPoint3 p(12, 10, 50);
    EXPECT_EQ(E(debout)->SegProche(&p, &dessin), 0);
    EXPECT_EQ(E(couche)->SegProche(&p, &dessin), -1);
}

// The lasso's test of an element's box: inside the first mask's outline it
// is in, outside it is not; an empty list answers undetermined. The box of
// an element just built is computed for the test.
TEST_F(LaunchServicesBDD, TheBoxOfAnElementIsAskedOfTheMaskList) {
    alignas(16) static unsigned char zone[8192];
    EqListe* masques = new (zone) EqListe();
    masques->Init(sizeof zone, kCA);
    EXPECT_EQ(kiv::database::GetServicesBDD().VisibiliteBoite(masques, XPoint3(), XPoint3()), 0x5F5F4E44);
    masques->AjouteFixe(kPA);
    const XPoint3 lasso[4] = {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}};
    masques->AjouteFacConvexe(4, lasso);
    ASSERT_EQ(masques->GetNbElem(), 2);
    const uint32_t dedans = Segment(XPoint3(100, 100, 0), XPoint3(900, 800, 0));
    const uint32_t dehors = Segment(XPoint3(2000, 100, 0), XPoint3(2500, 800, 0));
    const uint32_t atravers = Segment(XPoint3(500, 500, 0), XPoint3(1500, 500, 0));
    EXPECT_TRUE(E(dedans)->IsIn(masques));
    EXPECT_FALSE(E(dehors)->IsIn(masques));
    EXPECT_FALSE(E(atravers)->IsIn(masques));
    EXPECT_EQ(kiv::database::GetServicesBDD().VisibiliteBoite(nullptr, XPoint3(), XPoint3()), 0x5F5F4E44);

    // An exploded segment keeps its pieces the masks leave visible: the
    // part outside the lasso.
    XPoint3 debuts[4], fins[4];
    const int32_t n = kiv::database::GetServicesElements().PartVisible(masques, XPoint3(500, 500, 0),
                                                                       XPoint3(1500, 500, 0), debuts, fins, 4);
    ASSERT_EQ(n, 1);
    EXPECT_NEAR(debuts[0].x, 1000, 1e-3);
    EXPECT_NEAR(fins[0].x, 1500, 1e-3);
    EXPECT_EQ(kiv::database::GetServicesElements().PartVisible(masques, XPoint3(100, 100, 0), XPoint3(900, 100, 0),
                                                               debuts, fins, 4),
              0);
}

struct VueSansDocument : ProprietaireDessin {
    PreferenceDoc* GetPreference() override { return nullptr; }
};

// An element's box is drawn on the view as a block of its corners.
TEST_F(LaunchServicesBDD, AnElementsBoxIsDrawnOnTheView) {
    VueSansDocument vue;
    SurfaceEnregistreur surface;
    TDessin dessin;
    ASSERT_EQ(dessin.ITDessinDevice(&vue, 0, 0), 0);
    dessin.SetDrawArea(1000, 800);
    dessin.GetDrawPort(&surface, 0);
    Photo p = dessin.GetPhoto(0);
    p.SetCible(XPoint3(0, 0, 0));
    p.SetEchelle(1, 100);
    p.SetOrigine(XPoint2(0, 0));
    dessin.SelectPhoto(0, p);
    dessin.BeginDrawing(0);
    surface.Oublier();
    const uint32_t s = Segment(XPoint3(0, 0, 0), XPoint3(10000, 20000, 3000));
    E(s)->TraceEncombrement(&dessin);
    dessin.EndDrawing(nullptr);
    // In plan at least its outline; nothing without a view.
    EXPECT_GE(surface.Compte(SurfaceEnregistreur::Op::Ligne), 4);
    surface.Oublier();
    E(s)->TraceEncombrement(nullptr);
    EXPECT_EQ(surface.Compte(SurfaceEnregistreur::Op::Ligne), 0);
}

}  // namespace
