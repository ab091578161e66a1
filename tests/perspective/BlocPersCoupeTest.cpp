// A wall with a window through it, asked through the element's own
// operations: its section faces and slabs, the lines crossing its material,
// and its cut by a work plane for a visitor. The window is a hole in each.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RunBlocFixture.h"
#include "database/ProcAction.h"
#include "perspective/BlocOuvertureKiv.h"
#include "perspective/PersFace.h"
#include "perspective/PersSur.h"
#include "perspective/PrmCoupe.h"

namespace {

using kiv::database::OpPers;

XPlan Plan(const XPoint3& o, const XVecteur3& n) {
    XPlan p;
    p.Init(o, n);
    return p;
}

// Area of the four-corner piece a b c d.
double Aire4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
    const XVecteur3 u(c.x - a.x, c.y - a.y, c.z - a.z);
    const XVecteur3 v(d.x - b.x, d.y - b.y, d.z - b.z);
    const XVecteur3 w(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
    return 0.5 * w.Norme();
}

class BlocCoupeRun : public RunBlocTest {
protected:
    void SetUp() override {
        RunBlocTest::SetUp();
        // A wall 1000 long, 200 thick, 3000 high; a window x 400..600,
        // z 1000..2000 through it.
        mur = Boite({0, 0, 0}, {1000, 200, 3000});
        Fenetre(mur, 400, 600, 1000, 2000, 0, 200);
        plein = Boite({0, 1000, 0}, {1000, 1200, 3000});
        XPlan::InitEcart(0.1);
        PVX::InitEpsilon(2.0);
    }
    // A run of the given primitives cut by the plane z = 1500.
    void Section(unsigned char segs, unsigned char facs) {
        prm = PrmPers();
        Buffer(prm);
        prm.SetOnlySelect(0);
        prm.SetAll(segs, facs, 0, 0);
        prm.SetObs(XPoint3(500, -5000, 1500));
        prm.GetCoupe().InitSection(Plan({0, 0, 1500}, {0, 0, 1}));
    }
    // Visible area of the faces and facets, and the segments, of a group.
    struct Sortie {
        double aire = 0;
        int32_t surfaces = 0;
        std::vector<const PersSeg*> segments;
    };
    static void Lire(const PersGroupe* g, Sortie& s) {
        const PersObj* m = g->GetFirst();
        for (int32_t i = 0; i < g->GetNbElem(); ++i, m = g->GetNext(m)) {
            if (const auto* sg = dynamic_cast<const PersGroupe*>(m)) {
                Lire(sg, s);
            } else if (const auto* seg = dynamic_cast<const PersSeg*>(m)) {
                s.segments.push_back(seg);
            } else if (const auto* f = dynamic_cast<const PersSur*>(m)) {
                ++s.surfaces;
                s.aire += f->GetAire();
            }
        }
    }
    Sortie Resultat() const {
        Sortie s;
        Lire(prm.GetObjet(), s);
        return s;
    }
    int32_t Op(OpPers op, uint32_t id, int32_t arg = 0) {
        return kiv::perspective::GetServicesPersKiv().Defaut(op, *E(id), &prm, nullptr, arg);
    }
    uint32_t mur = 0;
    uint32_t plein = 0;
};

// The section face of the plane comes out of every section operation of the
// element, cut down to the material: the window is a hole in it.
TEST_F(BlocCoupeRun, SectionOperationsGiveTheFaceWithTheWindowCutOut) {
    const double pleine = 1000.0 * 200;
    const double trouee = pleine - 200.0 * 200;
    struct Cas {
        const char* nom;
        OpPers op;
        bool trou;
    };
    for (const Cas c : {Cas{"FCreeObjCoupe", OpPers::kFCreeObjCoupe, true},
                        Cas{"CreeObjCoupe", OpPers::kCreeObjCoupe, true},
                        Cas{"CreeFaceCoupe", OpPers::kCreeFaceCoupe, true},
                        Cas{"CreeFaceCoupeSeule", OpPers::kCreeFaceCoupeSeule, true},
                        Cas{"solid wall", OpPers::kFCreeObjCoupe, false}}) {
        SCOPED_TRACE(c.nom);
        Section(0, 1);
        EXPECT_EQ(Op(c.op, c.trou ? mur : plein), 0);
        const Sortie s = Resultat();
        EXPECT_GE(s.surfaces, 1);
        EXPECT_NEAR(s.aire, c.trou ? trouee : pleine, 50);
        EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    }
    // Through the element's own slot as well.
    Section(0, 1);
    E(mur)->FCreeObjCoupe(prm);
    EXPECT_NEAR(Resultat().aire, trouee, 50);
}

// The window itself gives nothing to a section, asked alone or through the
// family walk: no face of its box, no outline, no slab pieces; the wall
// alone cuts it out.
TEST_F(BlocCoupeRun, TheWindowGivesNothingToASection) {
    uint32_t ouv = 0;
    for (uint32_t i = 1; i <= base->GetNbElem(); ++i)
        if (E(i)->GetType() == ElemType::kOuv)
            ouv = i;
    ASSERT_NE(ouv, 0u);
    struct Cas {
        const char* nom;
        OpPers op;
    };
    for (const Cas c : {Cas{"FCreeObjCoupe", OpPers::kFCreeObjCoupe},
                        Cas{"CreeObjCoupe", OpPers::kCreeObjCoupe},
                        Cas{"CreeFaceCoupe", OpPers::kCreeFaceCoupe},
                        Cas{"CreeFaceCoupeSeule", OpPers::kCreeFaceCoupeSeule}}) {
        SCOPED_TRACE(c.nom);
        Section(1, 1);
        Op(c.op, ouv);
        const Sortie s = Resultat();
        EXPECT_EQ(s.surfaces, 0);
        EXPECT_EQ(s.aire, 0.0);
        EXPECT_TRUE(s.segments.empty());
    }
    Section(1, 1);
    prm.GetCoupe().InitCoupe(Plan({0, 0, 1500}, {0, 0, 1}));
    ASSERT_TRUE(prm.GetCoupe().IsUtileInterPlan(1));
    Op(OpPers::kCreeObjInterCoupe, ouv, 1);
    EXPECT_TRUE(Resultat().segments.empty());
    EXPECT_EQ(Resultat().surfaces, 0);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

// A section face's outline follows the material: with segments wanted, the
// window's edges in the plane are outlined too.
TEST_F(BlocCoupeRun, SectionOutlineRunsRoundTheWindow) {
    Section(1, 0);
    Op(OpPers::kCreeFaceCoupe, plein);
    const size_t autour = Resultat().segments.size();
    EXPECT_GE(autour, 4u);
    Section(1, 0);
    Op(OpPers::kCreeFaceCoupe, mur);
    EXPECT_GE(Resultat().segments.size(), autour + 4);
    // A plane that is not shown is reported.
    Section(1, 0);
    Op(OpPers::kCreeFaceCoupe, mur, 3);
    EXPECT_EQ(NbAnomalies(575), 1);
}

// A slab keeps of the wall's own objects what lies in it.
TEST_F(BlocCoupeRun, SlabKeepsTheWallsEdgesInsideIt) {
    Section(1, 0);
    prm.GetCoupe().InitCoupe(Plan({0, 0, 1500}, {0, 0, 1}));
    ASSERT_TRUE(prm.GetCoupe().IsUtileInterPlan(1));
    Op(OpPers::kCreeObjInterCoupe, plein, 1);
    const Sortie s = Resultat();
    double longueur = 0;
    for (const PersSeg* seg : s.segments) {
        for (int32_t i = 0; !seg->EstVide() && i < seg->GetNbSousElement(); ++i) {
            const XPoint3 a = seg->GetDebutSousElement(i);
            const XPoint3 b = seg->GetFinSousElement(i);
            longueur += Distance(a, b);
        }
    }
    // The top ring (2400) and the verticals' upper halves (4 x 1500): the
    // slab holds the upper half of the wall.
    EXPECT_NEAR(longueur, 2400 + 4 * 1500, 10);
}

// Lines asked of the element pass through the window, not through stone.
TEST_F(BlocCoupeRun, PickingPassesThroughTheWindow) {
    XPoint3 a(-500, 100, 1500), b(1500, 100, 1500);
    double t[16];
    // Along the wall through the window: the hole splits the material.
    ASSERT_EQ(E(mur)->InterBip(a, b, t, 16), 4);
    const double attendus[4] = {500, 900, 1100, 1500};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(t[i], attendus[i], 0.5) << i;
    // The same without the holes.
    EXPECT_EQ(E(mur)->InterBipSO(a, b, t, 16), 2);
    // Straight through the window: no stone; beside it, the two faces.
    XPoint3 c(500, -500, 1500), d(500, 700, 1500);
    EXPECT_EQ(E(mur)->InterBip(c, d, t, 16), 0);
    EXPECT_EQ(E(mur)->InterDroite(c, d, t, 16), 0);
    XPoint3 e(200, -500, 1500), f(200, 700, 1500);
    ASSERT_EQ(E(mur)->InterDroite(e, f, t, 16), 2);
    EXPECT_NEAR(t[0], 500, 0.5);
    EXPECT_NEAR(t[1], 700, 0.5);
    XDroite l;
    l.Init(a, b);
    l.fInfiniD = l.fInfiniG = 0;
    l.fExtremG = 0;
    l.fExtremD = 2000;
    EXPECT_EQ(E(mur)->InterBip2(l, t, 16), 4);
    // A point in the window is not in the wall's material.
    ElemBase* ouv = nullptr;
    for (uint32_t i = 1; i <= base->GetNbElem(); ++i)
        if (E(i)->GetType() == ElemType::kOuv)
            ouv = E(i);
    ASSERT_NE(ouv, nullptr);
    EXPECT_EQ(GetBlocOuvertureKiv().IsInStone(ouv, {500, 100, 1500}), kVI);
    EXPECT_EQ(GetBlocOuvertureKiv().IsInStone(ouv, {200, 100, 1500}), kCA);
}

class Aires : public ProcAction {
public:
    int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) override {
        aire += Aire4(a, b, c, d);
        return 0;
    }
    int16_t ActionFac3(const XPoint3& a, const XPoint3& b, const XPoint3& c) override {
        aire += Aire4(a, b, c, c);
        return 0;
    }
    double aire = 0;
};

// The wall's cut by a work plane, for a visitor: the stone of the cut, the
// window left out; nothing when the plane misses the wall.
TEST_F(BlocCoupeRun, WorkPlaneCutFeedsTheVisitorTheStone) {
    struct Cas {
        uint32_t* id;
        double z;
        double aire;
    };
    for (const Cas c : {Cas{&plein, 1500, 1000.0 * 200}, Cas{&mur, 1500, 1000.0 * 200 - 200.0 * 200},
                        Cas{&mur, 500, 1000.0 * 200}, Cas{&mur, 5000, 0}}) {
        SCOPED_TRACE(c.z);
        Aires v;
        XPlan plan = Plan({0, 0, c.z}, {0, 0, 1});
        const int32_t avant = EqPers::fAuxil->GetNbElem();
        EXPECT_EQ(kiv::perspective::GetServicesBlocPersKiv().DoGreenSegFac34(*B(*c.id), v, plan), 0);
        EXPECT_NEAR(v.aire, c.aire, 50);
        EXPECT_EQ(EqPers::fAuxil->GetNbElem(), avant);
    }
}

}  // namespace
