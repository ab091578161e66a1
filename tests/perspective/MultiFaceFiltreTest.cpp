// The engine's side of the face meshes: segments cut by mask lists into
// mesh segments, and a facet's visible part written into a mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <new>

#include "MoteurPers.h"
#include "database/ElemRelation.h"
#include "elements/BaseOuvertures.h"
#include "elements/MultiFace.h"
#include "perspective/BilanPers.h"
#include "perspective/EqListe.h"
#include "perspective/MultiFaceFiltre.h"
#include "perspective/PersFac.h"

namespace {

using kiv::perspective::AddSegFiltre;
using kiv::perspective::GetServicesMultiFaceKiv;

// A mesh without database in a record of 32000 bytes.
struct Maillage {
    Maillage() : octets(MultiFace::kTailleMax / 8) {
        m = ::new (octets.data()) MultiFace();
        m->SetTailleMax(MultiFace::kTailleMax);
    }
    ~Maillage() { m->~MultiFace(); }
    std::vector<double> octets;
    MultiFace* m;
};

// A list in a buffer, decisive '__CA', with its constant '__PA' global.
struct ListeMasques {
    ListeMasques() : tampon(8192) {
        l = new (tampon.Debut()) EqListe();
        l->Init(8192, kCA);
        l->AjouteFixe(kPA);
    }
    // Hides x in [x0, x1].
    void Cache(double x0, double x1) {
        XPlan p[2] = {Plan(XPoint3(x0, 0, 0), XVecteur3(-1000, 0, 0)), Plan(XPoint3(x1, 0, 0), XVecteur3(1000, 0, 0))};
        l->AjouteFac(2, p);
    }
    TamponPers tampon;
    EqListe* l;
};

class MultiFaceFiltre : public MoteurPersTest {};

TEST_F(MultiFaceFiltre, AnEmptyListKeepsTheWholeSegmentAMaskSplitsIt) {
    Maillage vide;
    ListeMasques rien;
    EXPECT_EQ(GetServicesMultiFaceKiv().AjoutSegmentFiltre(*vide.m, {0, 0, 0}, {4000, 0, 0}, *rien.l), 1);
    EXPECT_EQ(vide.m->GetNbSegment(), 1u);
    XPoint3 a, b;
    vide.m->GetSegment(0, a, b);
    ExpectPoint(a, 0, 0, 0);
    ExpectPoint(b, 4000, 0, 0);

    // Through the mesh itself, once the engine is its service.
    SetServicesMultiFace(&GetServicesMultiFaceKiv());
    Maillage coupe;
    ListeMasques milieu;
    milieu.Cache(1000, 3000);
    EXPECT_EQ(coupe.m->AjoutSegmentFiltre({0, 0, 0}, {4000, 0, 0}, *milieu.l), 2);
    SetServicesMultiFace(nullptr);
    ASSERT_EQ(coupe.m->GetNbSegment(), 2u);
    coupe.m->GetSegment(0, a, b);
    EXPECT_NEAR(a.x, 0, 1);
    EXPECT_NEAR(b.x, 1000, 1);
    coupe.m->GetSegment(1, a, b);
    EXPECT_NEAR(a.x, 3000, 1);
    EXPECT_NEAR(b.x, 4000, 1);
    EXPECT_EQ(coupe.m->GetNbPoint(), 4u);
    // Wholly hidden: nothing.
    Maillage cache;
    ListeMasques tout;
    tout.Cache(-10, 5000);
    EXPECT_EQ(GetServicesMultiFaceKiv().AjoutSegmentFiltre(*cache.m, {0, 0, 0}, {4000, 0, 0}, *tout.l), 0);
    EXPECT_EQ(cache.m->GetNbSegment(), 0u);
}

TEST_F(MultiFaceFiltre, TheSecondListCutsWhatTheFirstLeaves) {
    ListeMasques premiere, seconde, vide;
    premiere.Cache(1000, 2000);
    seconde.Cache(3000, 3500);
    Maillage deux;
    EXPECT_EQ(AddSegFiltre(*deux.m, {0, 0, 0}, {4000, 0, 0}, *premiere.l, *seconde.l), 3);
    EXPECT_EQ(deux.m->GetNbSegment(), 3u);
    // An empty second list is not asked.
    Maillage une;
    EXPECT_EQ(AddSegFiltre(*une.m, {0, 0, 0}, {4000, 0, 0}, *premiere.l, *vide.l), 2);
}

TEST_F(MultiFaceFiltre, AFacetsVisiblePartBecomesQuadsAndOutline) {
    // A 4000 x 3000 face with the middle band x in [1000, 3000] hidden:
    // two visible rectangles.
    TamponPers place(PersFac::EvalueTaille(64));
    PersFac* f = new (place.Debut()) PersFac();
    f->SetTaille(PersFac::EvalueTaille(64));
    const XPoint3 coins[4] = {{0, 0, 0}, {4000, 0, 0}, {4000, 3000, 0}, {0, 3000, 0}};
    f->Init(coins);
    ListeMasques masque, vide;
    masque.Cache(1000, 3000);
    f->PartVisible(*masque.l);
    Maillage m;
    f->GetMultiFace(m.m, *vide.l, *vide.l);
    EXPECT_EQ(m.m->GetNbFacette3(), 0u);
    ASSERT_GE(m.m->GetNbFacette4(), 2u);
    double aire = 0;
    for (uint32_t i = 0; i < m.m->GetNbFacette4(); ++i) {
        XPoint3 q[4];
        m.m->GetFacette4(i, q);
        const XVecteur3 n = (q[1] - q[0]) ^ (q[2] - q[0]);
        const XVecteur3 n2 = (q[2] - q[0]) ^ (q[3] - q[0]);
        aire += (n.Norme() + n2.Norme()) / 2;
    }
    EXPECT_NEAR(aire, 2 * 1000 * 3000, 3000 * 4.0);
    // The outline: two sides of each rectangle at least, no point outside.
    EXPECT_GE(m.m->GetNbSegment(), 4u);
    for (uint32_t i = 0; i < m.m->GetNbPoint(); ++i) {
        const XPoint3 p = m.m->GetPoint(i);
        EXPECT_TRUE(p.x <= 1001 || p.x >= 2999) << p.x;
    }
    EXPECT_TRUE(m.m->IsCoherent());
    f->~PersFac();
}

}  // namespace

// --- junction lines of a block face ---

namespace {

class LignesJonction : public elemtest::BaseOuvertures {
protected:
    void SetUp() override {
        BaseOuvertures::SetUp();
        PVX::InitEpsilon(2.0);
        XPlan::InitEcart(0.1);
        SetServicesMultiFace(&GetServicesMultiFaceKiv());
        // Two boxes side by side, A in y 0..200, B in y 200..400, both
        // 1000 long and 3000 high, joined by an L junction.
        a = Bloc8({{0, 0, 0}, {1000, 0, 0}, {1000, 200, 0}, {0, 200, 0}},
                  {{0, 0, 3000}, {1000, 0, 3000}, {1000, 200, 3000}, {0, 200, 3000}});
        b = Bloc8({{0, 200, 0}, {1000, 200, 0}, {1000, 400, 0}, {0, 400, 0}},
                  {{0, 200, 3000}, {1000, 200, 3000}, {1000, 400, 3000}, {0, 400, 3000}});
    }
    void TearDown() override {
        SetServicesMultiFace(nullptr);
        BaseOuvertures::TearDown();
    }
    // The face of the block whose corners all satisfy `dans`.
    template <class Fn>
    uint32_t FaceOu(uint32_t bloc, Fn dans) {
        for (uint32_t f = 0; f < 6; ++f) {
            XPoint3 c[4];
            B(bloc)->GetContourFace(f, c);
            if (dans(c[0]) && dans(c[1]) && dans(c[2]) && dans(c[3]))
                return f;
        }
        ADD_FAILURE();
        return 0;
    }
    void Jonction(int16_t codeA, int16_t codeB) {
        RaccordL* r = base->Nouveau<RaccordL>();
        r->IRaccordL(base.get(), nullptr, a, b, codeA, codeB);
        ASSERT_EQ(base->AjouterElement(r, 0, 0), 0);
        base->Unlock();
        B(a)->MiseAJourFamille(0);
        B(b)->MiseAJourFamille(0);
    }
    uint32_t a = 0, b = 0;
};

TEST_F(LignesJonction, TheEdgeOnAPlaneOfEachBlockIsAJunctionLine) {
    const auto x0 = [](const XPoint3& p) { return p.x == 0; };
    const auto haut = [](const XPoint3& p) { return p.z == 3000; };
    const uint32_t dessus = FaceOu(a, haut);
    // For A: its top face, second face the end x = 0; for B: its end x = 0,
    // second face its top. A's top edge at x = 0 lies in A's end and in B's
    // top: one line; every other pair of planes is parallel or misses.
    Jonction(int16_t(dessus | FaceOu(a, x0) << 8), int16_t(FaceOu(b, x0) | FaceOu(b, haut) << 8));

    Maillage m;
    m.m->IElemBase(base.get(), nullptr);
    m.m->SetTypeMF(int16_t(dessus));
    ListeMasques rien;
    m.m->AjoutSegments(*rien.l, a);
    ASSERT_EQ(m.m->GetNbSegment(), 1u);
    XPoint3 p, q;
    m.m->GetSegment(0, p, q);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(p.z, 3000);
    EXPECT_EQ(std::abs(p.y - q.y), 200);

    // Filtered: the part behind a mask is left out.
    Maillage filtre;
    filtre.m->IElemBase(base.get(), nullptr);
    filtre.m->SetTypeMF(int16_t(dessus));
    ListeMasques masque;
    XPlan plans[2] = {Plan(XPoint3(0, 50, 0), XVecteur3(0, -1000, 0)), Plan(XPoint3(0, 150, 0), XVecteur3(0, 1000, 0))};
    masque.l->AjouteFac(2, plans);
    filtre.m->AjoutSegments(*masque.l, a);
    EXPECT_EQ(filtre.m->GetNbSegment(), 2u);

    // A face the junction does not name gets no line.
    Maillage autre;
    autre.m->IElemBase(base.get(), nullptr);
    autre.m->SetTypeMF(int16_t(FaceOu(a, x0)));
    autre.m->AjoutSegments(*rien.l, a);
    EXPECT_EQ(autre.m->GetNbSegment(), 0u);
}

// --- the face of a block joined to others ---

// Area of the mesh's quads and triangles.
double Aire(MultiFace& m) {
    double aire = 0;
    for (uint32_t i = 0; i < m.GetNbFacette4(); ++i) {
        XPoint3 q[4];
        m.GetFacette4(i, q);
        aire += (((q[1] - q[0]) ^ (q[2] - q[0])).Norme() + ((q[2] - q[0]) ^ (q[3] - q[0])).Norme()) / 2;
    }
    for (uint32_t i = 0; i < m.GetNbFacette3(); ++i) {
        XPoint3 t[3];
        m.GetFacette3(i, t);
        aire += ((t[1] - t[0]) ^ (t[2] - t[0])).Norme() / 2;
    }
    return aire;
}

// Wall P (x 0..1100, y 0..200) runs into wall M (x 1000..1200, y -500..700),
// both 3000 high, P the father of a T junction whose faces are P's end at
// x = 1100 and M's side at x = 1000. M's side loses the band where P meets
// it and P's end is switched off; M's top loses the part buried in P.
TEST_F(LignesJonction, AJoinedWallCutsTheFaceOfTheWallItRunsInto) {
    const uint32_t m = Bloc8({{1000, -500, 0}, {1200, -500, 0}, {1200, 700, 0}, {1000, 700, 0}},
                             {{1000, -500, 3000}, {1200, -500, 3000}, {1200, 700, 3000}, {1000, 700, 3000}});
    const uint32_t p = Bloc8({{0, 0, 0}, {1100, 0, 0}, {1100, 200, 0}, {0, 200, 0}},
                             {{0, 0, 3000}, {1100, 0, 3000}, {1100, 200, 3000}, {0, 200, 3000}});
    const auto cote = [](const XPoint3& q) { return q.x == 1000; };
    const auto bout = [](const XPoint3& q) { return q.x == 1100; };
    const auto dessus = [](const XPoint3& q) { return q.z == 3000; };
    const int16_t faceM = int16_t(FaceOu(m, cote));
    const int16_t faceP = int16_t(FaceOu(p, bout));
    RaccordT* r = base->Nouveau<RaccordT>();
    r->IRaccordT(base.get(), nullptr, p, m, faceP, faceM);
    ASSERT_EQ(base->AjouterElement(r, 0, 0), 0);
    base->Unlock();
    B(p)->MiseAJourFamille(0);
    B(m)->MiseAJourFamille(0);
    B(p)->VisibiliteON(0xFFF);
    gBilanPers.Init();

    struct Cas {
        int16_t face;
        double aire;
    };
    const Cas cas[] = {
        {faceM, 1200.0 * 3000 - 200.0 * 3000},
        {int16_t(FaceOu(m, dessus)), 200.0 * 1200 - 100.0 * 200},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.face);
        Maillage face;
        face.m->IElemBase(base.get(), nullptr);
        face.m->SetTypeMF(c.face);
        GetServicesMultiFaceKiv().FaceVisible(*face.m, *B(m));
        EXPECT_TRUE(face.m->IsCoherent());
        EXPECT_NEAR(Aire(*face.m), c.aire, c.aire * 1e-3);
    }
    EXPECT_FALSE(B(p)->VisibiliteIs(Bloc::BitsFace(faceP)));
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

// A flat father gives no face filter: the block's own report says so, and
// the face it would have covered stays whole.
TEST_F(LignesJonction, AFlatJoinedBlockIsReportedAsTheBlocksFilter) {
    const uint32_t m = Bloc8({{1000, -500, 0}, {1200, -500, 0}, {1200, 700, 0}, {1000, 700, 0}},
                             {{1000, -500, 3000}, {1200, -500, 3000}, {1200, 700, 3000}, {1000, 700, 3000}});
    const uint32_t p = Bloc8({{0, 0, 0}, {1100, 0, 0}, {1100, 0, 0}, {0, 0, 0}},
                             {{0, 0, 0}, {1100, 0, 0}, {1100, 0, 0}, {0, 0, 0}});
    const int16_t faceM = int16_t(FaceOu(m, [](const XPoint3& q) { return q.x == 1000; }));
    RaccordT* r = base->Nouveau<RaccordT>();
    r->IRaccordT(base.get(), nullptr, p, m, 1, faceM);
    ASSERT_EQ(base->AjouterElement(r, 0, 0), 0);
    base->Unlock();
    B(p)->MiseAJourFamille(0);
    B(m)->MiseAJourFamille(0);

    gBilanPers.Init();
    Maillage face;
    face.m->IElemBase(base.get(), nullptr);
    face.m->SetTypeMF(faceM);
    GetServicesMultiFaceKiv().FaceVisible(*face.m, *B(m));
    EXPECT_NEAR(Aire(*face.m), 1200.0 * 3000, 3);
    ASSERT_EQ(gBilanPers.GetNbEntree(), 1);
    const BilanPers::Entree* e = gBilanPers.GetEntree(0);
    EXPECT_EQ(e->reference, 214);
    EXPECT_STREQ(e->fichier, "Source/S2/Pers/S/PrsBloc");
    EXPECT_STREQ(e->classe, "Bloc (2)");
}

}  // namespace
