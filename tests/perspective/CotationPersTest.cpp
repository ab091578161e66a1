// Dimensions in a run: one face carrying the dimension, nothing when it is
// seen edge-on, and the arc of an angular dimension.
#include "../elements/BaseCotations.h"
#include "MoteurPers.h"
#include "perspective/CotationPers.h"
#include "perspective/InstallerPersGenres.h"
#include "perspective/InitPers.h"
#include "perspective/PCercle.h"
#include "perspective/PersFace.h"
#include "perspective/PersGroupe.h"
#include "perspective/PrmPers.h"

using kiv::perspective::CotationPers;

namespace {

// Adds to the dimension database what a run needs: tolerances, a free-memory source, the run's
// buffers and a result group. SetObjet lays that group out in the storage of objets, so a test
// reads back from prm.GetObjet() what the last call produced.
class CotationPersTest : public elemtest::BaseCotations {
protected:
    static uint64_t Memoire() { return 4000000; }
    void SetUp() override {
        elemtest::BaseCotations::SetUp();
        PVX::InitEpsilon(2.0);
        XPlan::InitEcart(0.1);
        // The source has to be in place before InitPers and is taken away only after
        // DeleteBufPers.
        SetSourceFreeMem(&Memoire);
        ASSERT_EQ(InitPers(), 0);
        gBilanPers.RAZGenerale();
        prm.SetAll(1, 0, 0, 0);
        prm.SetObjet(objets.Debut(), kTaille);
    }
    void TearDown() override {
        DeleteBufPers();
        SetSourceFreeMem(nullptr);
        gBilanPers.RAZGenerale();
        elemtest::BaseCotations::TearDown();
    }
    // The cast is unchecked, so id must be that of a dimension, as Chaine and Angulaire return.
    Cotation* Cot(uint32_t id) {
        auto* c = static_cast<Cotation*>(base->GetElem(id));
        base->Unlock();
        return c;
    }
    static constexpr uint32_t kTaille = 1 << 18;
    // Declared before prm, which is given its address: members are destroyed in reverse order, so
    // the storage outlives its user.
    TamponPers objets{kTaille};
    PrmPers prm;
};

TEST_F(CotationPersTest, ADimensionIsOneFaceUnlessSeenEdgeOn) {
    const uint32_t id = Chaine({0, 0, 0}, {1000});
    struct Cas {
        const char* nom;
        XPoint3 oeil;
        int32_t faces;
    };
    // The dimension lies in z = 0. The first eye looks down on that plane; the second has z = 0
    // too, so the plane shrinks to a line and no face is expected.
    const Cas cas[] = {
        {"from above", {500, 500, 10000}, 1},
        {"edge-on", {500, -10000, 0}, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Starts an empty group again, otherwise the face of the first case would be counted in
        // the second.
        prm.SetObjet(objets.Debut(), kTaille);
        prm.SetObs(c.oeil);
        CotationPers::CreeSeg(*Cot(id), prm);
        ASSERT_EQ(prm.GetObjet()->GetNbElem(), c.faces);
        if (c.faces == 1) {
            const auto* f = static_cast<const PersFace*>(prm.GetObjet()->GetFirst());
            EXPECT_EQ(f->GetType(), kPersFace);
            // The face encloses the dimension's box, in its plane z = 0.
            XPoint3 lo, hi;
            Cot(id)->GetEncombrement(&lo, &hi);
            Envelope e;
            e.Init(4, f->GetCoins());
            EXPECT_TRUE(e.Contient(XPoint3((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0)));
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(f->GetCoin(i).z, 0.0, 1e-6);
        }
    }
    // Without a result group: reported.
    prm.SetObjet();
    CotationPers::CreeSeg(*Cot(id), prm);
    EXPECT_TRUE(Signale(579));
}

// A dimension carries text: a section shows it whole, on its plane or not.
TEST_F(CotationPersTest, ASectionShowsADimensionWhole) {
    kiv::perspective::InstallerPersGenres();
    kiv::database::SetServicesPers(&kiv::perspective::GetServicesPersKiv());
    const uint32_t id = Chaine({0, 0, 0}, {1000});
    prm.SetObs(XPoint3(500, 500, 10000));
    // At 0 the section plane contains the dimension; at 5000 it passes between the dimension and
    // the eye at 10000.
    for (double z : {0.0, 5000.0}) {
        SCOPED_TRACE(z);
        prm.SetObjet(objets.Debut(), kTaille);
        XPlan plan;
        plan.Init(XPoint3(0, 0, z), XVecteur3(0, 0, 1));
        prm.GetCoupe().InitCoupe(plan);
        Cot(id)->CreeObjCoupe(prm);
        ASSERT_EQ(prm.GetObjet()->GetNbElem(), 1);
        // Unlike CreeSeg, which puts the face directly in the result group, the section wraps it
        // in a subgroup of one.
        const auto* sous = static_cast<const PersGroupe*>(prm.GetObjet()->GetFirst());
        ASSERT_EQ(sous->GetType(), kPersGroupe);
        ASSERT_EQ(sous->GetNbElem(), 1);
        EXPECT_EQ(sous->GetFirst()->GetType(), kPersFace);
    }
    kiv::database::SetServicesPers(nullptr);
    kiv::perspective::RetirerPersGenres();
}

TEST_F(CotationPersTest, TheArcOfARightAngleDimensionPassesAt45Degrees) {
    int16_t code = 0;
    const uint32_t id = Angulaire({0, 0, 0}, {1000, 0, 0}, {0, 1000, 0}, {700, 700, 0}, &code);
    ASSERT_EQ(code, 0);
    auto* c = static_cast<CotationA*>(Cot(id));
    PCercle arc;
    CotationPers::GetSupportArc(*c, arc);
    const XPoint3 m = arc.GetMilieuArc();
    const XVecteur3 r = m - arc.GetCentre();
    // The absolute values fold the direction into the first quadrant: a middle at (-r, -r) from
    // the centre gives pi/4 = 0.7854 just as (r, r) does.
    EXPECT_NEAR(std::atan2(std::fabs(r.y), std::fabs(r.x)), 0.7853981633974483, 1e-3);
}

}  // namespace
