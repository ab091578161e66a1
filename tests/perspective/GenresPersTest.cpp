// The element kinds in a run: what segments, points, groups, junctions and
// openings give of themselves, and the shared behaviour the others inherit
// (family heads, masks of elements without a box, objects hidden by their
// own masks, section faces).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "MoteurPers.h"
#include "database/BaseDD.h"
#include "database/ElemRelation.h"
#include "database/Groupe.h"
#include "database/ServicesPers.h"
#include "elements/Bloc.h"
#include "elements/Ouv.h"
#include "elements/PntB.h"
#include "elements/Segment3.h"
#include "elements/ServicesElementsKiv.h"
#include "database/ProcAction.h"
#include "foundation/TMemo.h"
#include "geometry/BipO.h"
#include "perspective/ElementPlatPers.h"
#include "perspective/EqListe.h"
#include "perspective/Faclip.h"
#include "perspective/GenresPers.h"
#include "perspective/InitPers.h"
#include "perspective/InstallerPersGenres.h"
#include "perspective/PersGenre.h"
#include "perspective/PersFac.h"
#include "perspective/PersGroupe.h"
#include "perspective/PersPnt.h"
#include "perspective/PersSeg.h"
#include "perspective/PrmPers.h"
#include "perspective/VolTrou.h"

using namespace kiv::perspective;

namespace {

// An element of the tests' own whose box may be missing, with no run
// operations of its own: it shows the shared behaviour.
class ElemSansBoite : public Element3D {
public:
    // The size fields must hold the size of the most derived class. A derived fake's constructor
    // runs after this one and overwrites them with its own sizeof, so a new subclass with added
    // fields has to do the same.
    ElemSansBoite() { taille = tailleMax = sizeof(ElemSansBoite); }
    int32_t GetType() override { return 0x7E52; }
    // With boite false it returns 0 and leaves lo and hi unwritten, so a caller may read them only
    // after a 1.
    int16_t GetEncombrement(XPoint3* lo, XPoint3* hi) override {
        if (!boite)
            return 0;
        *lo = XPoint3(0, 0, 0);
        *hi = XPoint3(1000, 1000, 1000);
        return 1;
    }
    // The call is counted before the container is tested, so nbSeg tells how often a segment was
    // asked for, even when there was nowhere to put it.
    int16_t CreeSeg(PrmPers& prm) override {
        ++nbSeg;
        if (prm.GetObjet() != nullptr)
            prm.GetObjet()->AjouteSeg(XPoint3(0, 0, 0), XPoint3(1000, 0, 0), Attribut());
        return 0;
    }
    // It only counts the call and adds no primitive, so a tally of the result shows no point for
    // this element; nbPnt has to be checked instead.
    int16_t CreePnt(PrmPers&) override {
        ++nbPnt;
        return 0;
    }
    bool boite = true;
    int nbSeg = 0;
    int nbPnt = 0;
};

struct Compte {
    int seg = 0, pnt = 0, face = 0, groupes = 0;
};

// Recurses into sub-groups and adds to the same tally. The group passed in is not counted itself:
// a root holding one sub-group with two segments gives groupes 1 and seg 2. A null group leaves
// the tally as it was.
void Compter(const PersGroupe* g, Compte& c) {
    if (g == nullptr)
        return;
    const PersObj* m = g->GetFirst();
    // The element count ends the loop, not a null pointer: GetNext is also called on the last
    // element, and what it returns then is not read.
    for (int32_t i = 0; i < g->GetNbElem(); ++i, m = g->GetNext(m)) {
        if (m->IsType(kPersGroupe)) {
            ++c.groupes;
            Compter(static_cast<const PersGroupe*>(m), c);
        } else if (m->IsType(kPersSeg) && !m->EstVide()) {
            // An empty segment fails this test and goes on to the point and face tests, so it is
            // not counted as a segment.
            ++c.seg;
        } else if (m->IsType(kPersPnt)) {
            ++c.pnt;
        } else if (m->IsType(kPersFace)) {
            ++c.face;
        }
    }
}

class GenresPersTest : public MoteurPersTest {
protected:
    // The kinds and the perspective services are installed before the database is created, and
    // TearDown undoes the steps in the opposite order.
    void SetUp() override {
        MoteurPersTest::SetUp();
        InstallerBilanPers();
        kiv::elements::InstallerElements();
        InstallerPersGenres();
        kiv::database::SetServicesPers(&GetServicesPersKiv());
        base = std::make_unique<BaseDD>();
        ASSERT_EQ(base->IBaseDD(nullptr, 0, 1), 0);
        prm.SetOnlySelect(0);
        // The default filter asks for segments only: the first argument switches segments and the
        // fourth points. Tests that need points call SetAll again.
        prm.SetAll(1, 0, 0, 0);
    }
    void TearDown() override {
        // The database goes first, while the element kinds and services it worked with are still
        // installed.
        base.reset();
        kiv::database::SetServicesPers(nullptr);
        RetirerPersGenres();
        kiv::elements::RetirerElements();
        RetirerBilanPers();
        MoteurPersTest::TearDown();
    }

    // Adds an element to the database and hands back its ID, read before the Unlock. Callers keep
    // the ID and fetch the element again through E. EXPECT is used because the ASSERT macros
    // cannot stand in a function that returns a value.
    template <class K>
    uint32_t Ajouter(K* e) {
        EXPECT_EQ(base->AjouterElement(e, 0, 0), 0);
        const uint32_t id = e->GetID();
        base->Unlock();
        return id;
    }
    uint32_t Segment(XPoint3 a, XPoint3 b) {
        Segment3* s = base->Nouveau<Segment3>();
        s->ISegment3(a, b, base.get(), nullptr);
        return Ajouter(s);
    }
    uint32_t Point(XPoint3 p) {
        PntB* e = base->Nouveau<PntB>();
        e->IPntB(p, base.get(), nullptr, 100.0);
        return Ajouter(e);
    }
    // A wall 5000 long from x, 200 thick in y and 2500 high. The offset keeps two walls apart: one
    // at 0 ends at 5000, well short of one at 20000.
    uint32_t Bloc1(double x) {
        const XPoint3 bas[4] = {{x, 0, 0}, {x + 5000, 0, 0}, {x + 5000, 200, 0}, {x, 200, 0}};
        const XPoint3 haut[4] = {{x, 0, 2500}, {x + 5000, 0, 2500}, {x + 5000, 200, 2500}, {x, 200, 2500}};
        Bloc* b = base->Nouveau<Bloc>();
        b->IBloc(bas, haut, base.get(), nullptr, 0);
        return Ajouter(b);
    }
    // The coordinates are fixed, x from 1000 to 2000 through the full thickness and up to z =
    // 2000, so the opening only fits a wall made with Bloc1(0).
    uint32_t Ouverture(uint32_t pere) {
        const XPoint3 bas[4] = {{1000, 0, 0}, {2000, 0, 0}, {2000, 200, 0}, {1000, 200, 0}};
        const XPoint3 haut[4] = {{1000, 0, 2000}, {2000, 0, 2000}, {2000, 200, 2000}, {1000, 200, 2000}};
        Ouv* o = base->Nouveau<Ouv>();
        o->IOuv(bas, haut, base.get(), nullptr, 0, pere);
        return Ajouter(o);
    }
    // Makes `enfants` the children of `pere`, in that order.
    void Famille(uint32_t pere, std::initializer_list<uint32_t> enfants) {
        // Zero stands for no child linked yet. The first child hangs from the parent, each later
        // one from the sibling before it: {s1, s2} gives pere to s1, then s1 to s2. The last
        // child's own sibling link is not touched.
        uint32_t precedent = 0;
        for (uint32_t id : enfants) {
            E(id)->SetIDPere(pere);
            if (precedent == 0)
                E(pere)->SetIDFils(id);
            else
                E(precedent)->SetIDFrereP(id);
            precedent = id;
        }
    }
    ElemBase* E(uint32_t id) {
        ElemBase* e = base->GetElem(id);
        base->Unlock();
        return e;
    }
    // Computes one run with the fixture's parameters and tallies its result. The memory object is
    // local, so the counting is done before it is destroyed and callers receive numbers, not the
    // tree.
    Compte Run() {
        TMemo memoire;
        int32_t nb = 0;
        EXPECT_EQ(base->CalculPers(&prm, &memoire, &nb, 0), 0);
        Compte c;
        Compter(prm.GetObjet(), c);
        return c;
    }

    std::unique_ptr<BaseDD> base;
    PrmPers prm;
};

// The filter is checked twice over: through the primitives a whole run builds, then through the
// sizes the elements announce for them.
TEST_F(GenresPersTest, SegmentsAndPointsBuildTheirPrimitivesOnlyWhenTheFilterAsksForThem) {
    // The elements get the IDs 1, 2 and 3 in this order, and the size checks below rely on it:
    // E(1) is a segment and E(3) the point.
    Segment({0, 0, 0}, {1000, 0, 0});
    Segment({0, 1000, 0}, {1000, 1000, 0});
    Point({500, 500, 0});
    struct Cas {
        unsigned char seg, pnt;
        int segments, points;
    };
    for (const Cas& c : {Cas{1, 0, 2, 0}, Cas{0, 1, 0, 1}, Cas{1, 1, 2, 1}}) {
        // The trace number reads as two digits: 10 for segments only, 1 for points only, 11 for
        // both.
        SCOPED_TRACE(int(c.seg) * 10 + c.pnt);
        prm.SetAll(c.seg, 0, 0, c.pnt);
        const Compte r = Run();
        EXPECT_EQ(r.seg, c.segments);
        EXPECT_EQ(r.pnt, c.points);
    }
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);

    // Without the filter a segment asks for no room; a point adds only to
    // the object total.
    prm.SetAll(0, 0, 0, 1);
    EXPECT_EQ(E(1)->GetTailleObj(prm), 0);
    EXPECT_EQ(E(3)->GetTailleObj(prm), int32_t(PersPnt::EvalueTaille()));
    prm.SetAll(1, 0, 0, 0);
    EXPECT_EQ(E(1)->GetTailleObj(prm), int32_t(PersSeg::EvalueTaille()));
    PrmPers tailles;
    tailles.SetAll(0, 0, 0, 1);
    tailles.RAZTailles();
    // The totals are read after the reset and compared as differences, so the test does not depend
    // on the values a reset leaves.
    const uint32_t obj = tailles.GetTailleObj();
    const uint32_t vol = tailles.GetTailleVol();
    const uint32_t masque = tailles.GetTailleMasque();
    E(3)->MAJTailles(tailles);
    EXPECT_EQ(tailles.GetTailleObj() - obj, PersPnt::EvalueTaille());
    EXPECT_EQ(tailles.GetTailleVol(), vol);
    EXPECT_EQ(tailles.GetTailleMasque(), masque);
}

// The query runs parallel to x, at height z over a segment that lies on the y axis, so their
// smallest distance is the absolute value of z. The limit is inclusive: 50 counts and 51 does not.
TEST_F(GenresPersTest, ASegmentCountsAQueryPassingWithinFiftyUnits) {
    const uint32_t id = Segment({0, 0, 0}, {0, 10000, 0});
    auto* s = static_cast<Segment3*>(E(id));
    struct Cas {
        double z;
        int32_t hits;
    };
    for (const Cas& c : {Cas{0, 1}, Cas{50, 1}, Cas{51, 0}, Cas{-50, 1}}) {
        SCOPED_TRACE(c.z);
        XPoint3 a(-5000, 4000, c.z);
        XPoint3 b(5000, 4000, c.z);
        double d[2] = {-1, -1};
        EXPECT_EQ(s->InterBip(a, b, d, 2), c.hits);
        EXPECT_EQ(s->InterBipSO(a, b, d, 2), c.hits);
        if (c.hits == 1) {
            // The distance goes to the point (0, 4000, 0) on the segment, not along the query: for
            // z = 50 it is about 5000.25, not 5000.
            EXPECT_NEAR(d[0], std::hypot(5000.0, c.z), 1e-6);  // from a to the segment's point
        }
    }
    // Beyond the segment's end, nothing.
    XPoint3 a(-5000, 12000, 0);
    // At y = 12000 the query passes 2000 beyond the segment's end, far outside the 50 units
    // allowed.
    XPoint3 b(5000, 12000, 0);
    double d[1] = {-1};
    EXPECT_EQ(s->InterBip(a, b, d, 1), 0);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(GenresPersTest, SegmentCrossingsWithoutRoomWriteNothing) {
    const uint32_t id = Segment({0, 0, 0}, {0, 10000, 0});
    auto* s = static_cast<Segment3*>(E(id));
    XPoint3 a(-5000, 4000, 0);
    XPoint3 b(5000, 4000, 0);
    // The 7 is a marker: finding it unchanged after both calls shows that nothing was written
    // through the pointer.
    double garde = 7;
    EXPECT_EQ(s->InterBip(a, b, &garde, 0), 0);
    // Asked with room for no crossing, InterBip returns 0 and also raises report 170.
    EXPECT_TRUE(Signale(170));
    XDroite l;
    l.InitFini(a, b);
    EXPECT_EQ(s->InterBip2(l, &garde, 0), 0);
    EXPECT_EQ(garde, 7);
    // With room, the line's own parameter of the crossing.
    double d = -1;
    EXPECT_EQ(s->InterBip2(l, &d, 1), 1);
    EXPECT_NEAR(d, l.GetCoef(XPoint3(0, 4000, 0)), 1e-9);
    XPoint3 p(-5000, 4000, 0);
    XPoint3 q(-4000, 4000, 0);
    // The line from p to q stops at x = -4000 and the segment lies at x = 0, so the crossing is
    // 4000 past q.
    EXPECT_EQ(s->InterDroite(p, q, &d, 1), 1);  // the unbounded line reaches it
    EXPECT_EQ(s->InterBip(p, q, &d, 1), 0);     // the segment p-q does not
}

// The answer depends on two levels: the kind of the block's children, and whether an opening among
// them has children of its own.
TEST_F(GenresPersTest, OnlyBlocksWithMoreThanChildlessOpeningsHeadAFamily) {
    const uint32_t mur = Bloc1(0);
    const uint32_t ouv = Ouverture(mur);
    Famille(mur, {ouv});
    EXPECT_FALSE(E(mur)->IsChefDeFamille());

    // An opening with a frame of its own, or a child of another kind, makes
    // the block a head.
    const uint32_t cadre = Point({1500, 100, 0});
    Famille(ouv, {cadre});
    EXPECT_TRUE(E(mur)->IsChefDeFamille());

    // A second block is needed because the first is already a head by now and could not show the
    // effect of a child of another kind.
    const uint32_t autre = Bloc1(20000);
    const uint32_t seg = Segment({20000, 0, 0}, {21000, 0, 0});
    Famille(autre, {seg});
    EXPECT_TRUE(E(autre)->IsChefDeFamille());
}

// The limit is checked on the element itself and then on the result, where the family shows as one
// more group in the tally.
TEST_F(GenresPersTest, AGroupHeadsAFamilyFromTwoMembersOn) {
    Groupe* g = base->Nouveau<Groupe>();
    g->IElemBase(base.get(), nullptr);
    const uint32_t groupe = Ajouter(g);
    const uint32_t s1 = Segment({0, 0, 0}, {1000, 0, 0});
    Famille(groupe, {s1});
    EXPECT_FALSE(E(groupe)->IsChefDeFamille());
    // A lone member lies in the group's container of the run.
    Compte r = Run();
    EXPECT_EQ(r.seg, 1);
    EXPECT_EQ(r.groupes, 1);

    const uint32_t s2 = Segment({0, 1000, 0}, {1000, 1000, 0});
    Famille(groupe, {s1, s2});
    EXPECT_TRUE(E(groupe)->IsChefDeFamille());
    // Fresh parameters drop what the first run left in them, the filter included, so SetAll has to
    // follow.
    prm = PrmPers();
    prm.SetAll(1, 0, 0, 0);
    r = Run();
    EXPECT_EQ(r.seg, 2);
    EXPECT_EQ(r.groupes, 2);  // and the family's sub-group; the group adds nothing
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(GenresPersTest, AnElementWithoutABoxGivesAConstantPartialMask) {
    ElemSansBoite* e = base->Nouveau<ElemSansBoite>();
    e->IElemBase(base.get(), nullptr);
    e->boite = false;
    // The buffer is declared before the parameters placed in it, so it is destroyed after them.
    TamponPers t(100000);
    PrmPers p;
    ASSERT_TRUE(p.SetPlace(t.Debut(), 100000));
    gBilanPers.RAZGenerale();  // the buffer was placed without estimates
    ASSERT_NE(p.GetMasque(), nullptr);
    const int32_t avant = p.GetMasque()->GetNbElem();
    e->CreeMasqueGlobal(p);
    EXPECT_EQ(p.GetMasque()->GetNbElem(), avant + 1);
    Envelope ailleurs;
    // This box lies a million units from anything in the test. It still gets the partial answer,
    // so the mask added does not depend on position.
    ailleurs.InitMinMax(XPoint3(1e6, 1e6, 1e6), XPoint3(2e6, 2e6, 2e6));
    EXPECT_EQ(p.GetMasque()->ExactVoir(ailleurs), kPA);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);

    // With the mask list taken away there is nothing to add to, and the element raises report 146.
    p.SetMasque();
    e->CreeMasqueGlobal(p);
    EXPECT_TRUE(Signale(146));
    // This element was not passed to Ajouter, which would have called Unlock, so the test does it
    // once the pointer is no longer needed.
    base->Unlock();
}

TEST_F(GenresPersTest, SharedObjectsFollowTheFilterInOneSubGroupAndGoStraightInWithoutOwnMasks) {
    ElemSansBoite* e = base->Nouveau<ElemSansBoite>();
    e->IElemBase(base.get(), nullptr);
    TamponPers t(100000);
    PrmPers p;
    p.SetAll(1, 0, 0, 1);
    ASSERT_TRUE(p.SetPlace(t.Debut(), 100000));
    gBilanPers.RAZGenerale();
    // It builds no mask: its objects land in the run's result at once.
    e->CreeObjMasque(p);
    EXPECT_EQ(e->nbSeg, 1);
    EXPECT_EQ(e->nbPnt, 1);
    Compte c;
    Compter(p.GetObjet(), c);
    EXPECT_EQ(c.seg, 1);
    EXPECT_EQ(c.groupes, 1);
    // One sub-group and what the filter asks for.
    EXPECT_EQ(e->GetTailleObj(p), int32_t(PersGroupe::EvalueTaille()));
    // With nothing asked for, CreeObj does not reach CreeSeg, so nbSeg keeps the 1 from the call
    // before.
    p.SetAll(0, 0, 0, 0);
    e->CreeObj(p);
    EXPECT_EQ(e->nbSeg, 1);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    base->Unlock();
}

// One segment lies in the plane z = 500 and the other crosses it at the single point (0, 0, 500).
// Only the first gives a primitive, and it goes into the container without a sub-group.
TEST_F(GenresPersTest, ASegmentOnASectionPlaneGivesOneSegmentForThatPlane) {
    XPlan plan;
    plan.Init(XPoint3(0, 0, 500), XVecteur3(0, 0, 1));
    const uint32_t dedans = Segment({0, 0, 500}, {1000, 0, 500});
    const uint32_t travers = Segment({0, 0, 0}, {0, 0, 1000});
    TamponPers t(100000);
    PrmPers p;
    p.SetAll(1, 0, 0, 0);
    ASSERT_TRUE(p.SetPlace(t.Debut(), 100000));
    p.GetCoupe().InitSection(plan);
    // Index 0 is the plane passed to CreeFaceCoupe below, so it must be in use before the calls
    // mean anything.
    ASSERT_TRUE(p.GetCoupe().IsUtilePlan(0));
    E(dedans)->CreeFaceCoupe(p, 0);
    E(travers)->CreeFaceCoupe(p, 0);
    Compte c;
    Compter(p.GetObjet(), c);
    EXPECT_EQ(c.seg, 1);
    EXPECT_EQ(c.groupes, 0);
}

TEST_F(GenresPersTest, JunctionsAndOpeningsTakeNoPartInARun) {
    RaccordT* r = base->Nouveau<RaccordT>();
    r->IElemBase(base.get(), nullptr);
    const uint32_t raccord = Ajouter(r);
    const uint32_t mur = Bloc1(0);
    const uint32_t ouv = Ouverture(mur);
    TamponPers t(100000);
    PrmPers p;
    // Everything is asked for, so the zero sizes and the empty result below cannot come from the
    // filter.
    p.SetAll(1, 1, 1, 1);
    ASSERT_TRUE(p.SetPlace(t.Debut(), 100000));
    EqListe& masques = *p.GetMasque();
    EXPECT_EQ(E(raccord)->ExactVisibleGlobal(masques), kCA);
    for (uint32_t id : {raccord, ouv}) {
        SCOPED_TRACE(id);
        ElemBase* e = E(id);
        EXPECT_EQ(e->GetTailleObj(p), 0);
        EXPECT_EQ(e->GetTailleVolume(), 0);
        EXPECT_EQ(e->GetTailleMasque(), 0);
        // The count is taken again for each element, so an added mask is traced to the element
        // that made it.
        const int32_t masquesAvant = masques.GetNbElem();
        e->CreeObj(p);
        e->CreeObjMasque(p);
        e->CreeObjCoupe(p);
        e->CreeMasque(p);
        EXPECT_EQ(masques.GetNbElem(), masquesAvant);
        EXPECT_FALSE(e->IsObjCoupe(p));
        EXPECT_FALSE(e->IsMasqueCoupe(p));
    }
    EXPECT_EQ(p.GetObjet()->GetNbElem(), 0);
}

TEST_F(GenresPersTest, AnOpeningsRevealEdgesNeedRoomForFourAndItsWireFrameHasTwelveSegments) {
    const uint32_t mur = Bloc1(0);
    auto* o = static_cast<Ouv*>(E(Ouverture(mur)));
    BipO bip[4];
    // The first entry is filled with 7 so that the call with too little room can be seen to write
    // nothing: it gives four edges or none.
    bip[0].Init(XPoint3(7, 7, 7), XPoint3(7, 7, 7));
    EXPECT_EQ(o->GetTableau(bip, 3), 0);
    EXPECT_EQ(bip[0].GetDeb().x, 7);
    ASSERT_EQ(o->GetTableau(bip, 4), 4);
    // Each edge runs through the wall's thickness, from y = 0 to y = 200. The order goes round the
    // opening: bottom at x = 1000, bottom at 2000, top at 2000, top at 1000.
    const XPoint3 attendus[4][2] = {{{1000, 0, 0}, {1000, 200, 0}},
                                   {{2000, 0, 0}, {2000, 200, 0}},
                                   {{2000, 0, 2000}, {2000, 200, 2000}},
                                   {{1000, 0, 2000}, {1000, 200, 2000}}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ExpectPoint(bip[i].GetDeb(), attendus[i][0].x, attendus[i][0].y, attendus[i][0].z);
        ExpectPoint(bip[i].GetFin(), attendus[i][1].x, attendus[i][1].y, attendus[i][1].z);
    }

    TamponPers t(100000);
    PrmPers p;
    ASSERT_TRUE(p.SetPlace(t.Debut(), 100000));
    CreeSegReticule(*o, *p.GetObjet());
    Compte c;
    Compter(p.GetObjet(), c);
    // Twelve is the number of edges of a box: four in front, four at the back and four through the
    // thickness.
    EXPECT_EQ(c.seg, 12);
    // Front corner 0 to back corner 0 first, then along the front face.
    const auto* s = static_cast<const PersSeg*>(p.GetObjet()->GetFirst());
    ExpectPoint(s->GetDeb(), 1000, 0, 0);
    ExpectPoint(s->GetFin(), 1000, 200, 0);
    // The opening's ID is carried by the container's attribute, which ties the wire frame to its
    // element.
    EXPECT_EQ(p.GetObjet()->GetAttribut().GetId(), o->GetID());
}

// The segments cut the query at x = 1000 and x = 3000. With room for three, the third entry keeps
// its -1, which shows that the group adds no crossing of its own.
TEST_F(GenresPersTest, AFamilysCrossingsFollowTheHeadsAndStopWhenTheArrayIsFull) {
    Groupe* g = base->Nouveau<Groupe>();
    g->IElemBase(base.get(), nullptr);
    const uint32_t groupe = Ajouter(g);
    const uint32_t s1 = Segment({1000, -500, 0}, {1000, 500, 0});
    const uint32_t s2 = Segment({3000, -500, 0}, {3000, 500, 0});
    Famille(groupe, {s1, s2});
    XPoint3 a(0, 0, 0);
    XPoint3 b(10000, 0, 0);
    double d[3] = {-1, -1, -1};
    EXPECT_EQ(E(groupe)->FInterBip(a, b, d, 3), 2);
    EXPECT_NEAR(d[0], 1000, 1e-9);
    EXPECT_NEAR(d[1], 3000, 1e-9);
    EXPECT_EQ(d[2], -1);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);

    // A head whose own crossing fills the array: the walk stops there.
    Famille(s1, {s2});
    // Clearing the sibling link makes s2 the end of the chain under s1.
    E(s2)->SetIDFrereP(0);
    double un[1] = {-1};
    // The crossing of s1 at 1000 takes the only place, so the one of s2 at 3000 is not returned
    // and report 152 is raised.
    EXPECT_EQ(E(s1)->FInterBip(a, b, un, 1), 1);
    EXPECT_NEAR(un[0], 1000, 1e-9);
    EXPECT_TRUE(Signale(152));
}

TEST_F(GenresPersTest, AnOpeningIsWalkedWhateverItsFlagsAndItsHoleRecordsIt) {
    const uint32_t mur = Bloc1(0);
    const uint32_t ouv = Ouverture(mur);
    ElemBase* o = E(ouv);
    o->FlagOFF(ElemFlag::kAffichageEcran);
    EXPECT_TRUE(o->IsChildForPers(nullptr, 0));
    EXPECT_FALSE(E(Point({0, 0, 0}))->IsChildForPers(nullptr, 0));  // not selected

    // The hole is built in place in this zeroed local array, which owns the memory, so it must not
    // be deleted.
    alignas(16) char zone[4096] = {};
    auto* trou = new (zone) VolTrou();
    trou->Init();
    CreeVol(*static_cast<Ouv*>(o), *trou);
    EXPECT_EQ(trou->GetID(), ouv);
    ASSERT_EQ(trou->GetNbBip(), 4);
    // Index 1 is the second edge, the bottom one at x = 2000, the same as the second entry
    // GetTableau gives.
    ExpectPoint(trou->GetBip(1).GetDeb(), 2000, 0, 0);
    ExpectPoint(trou->GetBip(1).GetFin(), 2000, 200, 0);
}

TEST_F(GenresPersTest, AGroupAnswersPartlyFromItsFirstDecidedMemberAndVisibleWithoutOne) {
    Groupe* g = base->Nouveau<Groupe>();
    g->IElemBase(base.get(), nullptr);
    const uint32_t groupe = Ajouter(g);
    TamponPers t(100000);
    PrmPers p;
    ASSERT_TRUE(p.SetPlace(t.Debut(), 100000));
    gBilanPers.RAZGenerale();
    // A group without members has nobody to ask: it answers visible and raises report 528.
    EXPECT_EQ(E(groupe)->ExactVisibleGlobal(*p.GetMasque()), kVI);
    EXPECT_TRUE(Signale(528));

    // The report from the empty group is cleared here, otherwise the count checked at the end of
    // the test would not be zero.
    gBilanPers.RAZGenerale();
    Famille(groupe, {Segment({0, 0, 0}, {1000, 0, 0})});
    p.GetMasque()->AjouteFixe(kPA);  // a list with a mask of its own to ask
    EXPECT_EQ(E(groupe)->ExactVisibleGlobal(*p.GetMasque()), kPA);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

// A flat element of the tests' own in the plane z = 500, with the planar
// elements' run operations.
class ElemPlatFaux : public ElemSansBoite {
public:
    ElemPlatFaux() { taille = tailleMax = sizeof(ElemPlatFaux); }
    int32_t GetType() override { return 0x7E53; }
    int16_t GetEncombrement(XPoint3* lo, XPoint3* hi) override {
        *lo = XPoint3(0, 0, 500);
        *hi = XPoint3(1000, 1000, 500);
        return 1;
    }
    bool EstVide() override { return false; }
    void GetPlan(XPlan& plan, uint32_t) override { plan.Init(XPoint3(0, 0, 500), XVecteur3(0, 0, 1)); }
    // Counts the slab and then leaves the work to the shared behaviour, so the element's segment
    // is still built when it is shown by slabs.
    int16_t CreeObjInterCoupe(PrmPers& prm, int32_t tranche) override {
        ++nbTranches;
        return ElemSansBoite::CreeObjInterCoupe(prm, tranche);
    }
    int nbTranches = 0;
};

TEST_F(GenresPersTest, APlanarElementOnASectionPlaneIsShownWholeAndOtherwiseBySlabs) {
    ElementPlatPers genre;
    // The kind is registered by the address of a local object, so it has to be taken out again
    // before the test returns, as the last line does.
    ASSERT_TRUE(SetPersGenre(0x7E53, &genre));
    ElemPlatFaux* e = base->Nouveau<ElemPlatFaux>();
    e->IElemBase(base.get(), nullptr);
    struct Cas {
        double z;
        int tranches;
    };
    // At z = 500 the cutting plane is the element's own and no slab is asked for; at z = 100 it is
    // parallel but apart and one is. CreeSeg runs once either way.
    for (const Cas& c : {Cas{500, 0}, Cas{100, 1}}) {
        SCOPED_TRACE(c.z);
        // The same element serves both cases, so its counters must start again from zero.
        e->nbSeg = e->nbTranches = 0;
        TamponPers t(100000);
        PrmPers p;
        p.SetAll(1, 0, 0, 0);
        ASSERT_TRUE(p.SetPlace(t.Debut(), 100000));
        XPlan plan;
        plan.Init(XPoint3(0, 0, c.z), XVecteur3(0, 0, 1));
        p.GetCoupe().InitCoupe(plan);
        e->CreeObjCoupe(p);
        EXPECT_EQ(e->nbSeg, 1);
        EXPECT_EQ(e->nbTranches, c.tranches);
    }
    // Seen from a point of its own plane it is edge-on; never without an
    // observer.
    PVec3 oeil;
    // The eye is far away, but its z of 500 puts it in the element's plane. The next one, at z =
    // 10000, stands above it and sees the face.
    oeil.Init(XPoint3(-100000, 0, 500));
    EXPECT_TRUE(VueDeProfil(*e, oeil));
    oeil.Init(XPoint3(0, 0, 10000));
    EXPECT_FALSE(VueDeProfil(*e, oeil));
    oeil.Init();
    EXPECT_FALSE(VueDeProfil(*e, oeil));
    base->Unlock();
    SetPersGenre(0x7E53, nullptr);
}

// A visitor that only records what it is given. Its actions return 0, and with that answer the
// sweep goes on to the end.
class ProcCompteur : public ProcAction {
public:
    int16_t ActionSeg(const XPoint3&, const XPoint3&) override {
        ++segments;
        return 0;
    }
    int16_t ActionFac4(const XPoint3&, const XPoint3&, const XPoint3&, const XPoint3&) override {
        ++faces;
        return 0;
    }
    // Triangles and quadrilaterals share one counter, so the check on faces is a minimum and does
    // not fix how a reveal is divided.
    int16_t ActionFac3(const XPoint3&, const XPoint3&, const XPoint3&) override {
        ++faces;
        return 0;
    }
    int16_t ActionNormal(const XVecteur3& n) override {
        normales.push_back(n);
        return 0;
    }
    int segments = 0;
    int faces = 0;
    std::vector<XVecteur3> normales;
};

TEST_F(GenresPersTest, AnOpeningsRevealFacesGoToAVisitorWithTheirInwardNormals) {
    auto* o = static_cast<Ouv*>(E(Ouverture(Bloc1(0))));
    EqListe faces;
    EqListe contours;
    ProcCompteur v;
    Decompose(*o, faces, contours, v);
    ASSERT_EQ(v.normales.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The reveals arrive in the order of the opening's faces 4, 1, 5 and 3. Their normals are
        // the opening's own turned round, hence the factor -1.
        const XVecteur3 n = o->GetNormal(std::array<uint32_t, 4>{4, 1, 5, 3}[i]) * -1.0;
        // Adding the vector to the origin turns it into a point, which is what ExpectPoint
        // compares.
        ExpectPoint(XPoint3(0, 0, 0) + v.normales[i], n.x, n.y, n.z);
    }
    EXPECT_GE(v.faces, 4);
    // Four reveals with four sides each make 16 segments.
    EXPECT_EQ(v.segments, 16);
    // Mode 2 sweeps the faces only.
    ProcCompteur seules;
    seules.SetMode(2);
    Decompose(*o, faces, contours, seules);
    EXPECT_EQ(seules.segments, 0);
    EXPECT_EQ(seules.faces, v.faces);

    TamponPers t(100000);
    PrmPers p;
    ASSERT_TRUE(p.SetPlace(t.Debut(), 100000));
    CreeFacX(*o, *p.GetObjet());
    EXPECT_EQ(p.GetObjet()->GetNbElem(), 4);
}

// The kinds answer their exact global visibility through the element base:
// a segment and a point by where they lie against the list, a junction
// always hidden. The list hides what lies behind the plane x = 0.
TEST_F(GenresPersTest, TheKindsAnswerTheirExactVisibilityThroughTheElementBase) {
    alignas(8) static char zone[4096];
    auto* l = new (zone) EqListe();
    // The list is built inside the static zone and is told the zone's full size as its room.
    l->Init(sizeof(zone), kCA);
    l->AjouteFixe(kPA);
    const XPlan plan = Plan({0, 0, 0}, {1000, 0, 0});
    l->AjouteClip(1, &plan);
    ASSERT_FALSE(l->EstVide());
    RaccordT* r = base->Nouveau<RaccordT>();
    r->IElemBase(base.get(), nullptr);
    const uint32_t raccord = Ajouter(r);
    struct Cas {
        uint32_t id;
        int32_t attendu;
    };
    // The plane x = 0 divides the cases: from 100 to 1000 is in front, from -1000 to -100 behind,
    // from -500 to 500 on both sides. A point cannot straddle it, so it has two cases only. The
    // checks after the loop use entries 1 and 2, so the order matters.
    const Cas cas[] = {
        {Segment({100, 0, 0}, {1000, 0, 0}), kVI},
        {Segment({-1000, 0, 0}, {-100, 0, 0}), kCA},
        {Segment({-500, 0, 0}, {500, 0, 0}), kPA},
        {Point({500, 0, 0}), kVI},
        {Point({-500, 0, 0}), kCA},
        {raccord, kCA},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(E(c.id)->ExactVisibleGlobal(*l), c.attendu);
    }
    // A segment's global answer is its exact one, whatever its box says.
    EXPECT_EQ(E(cas[2].id)->VisibleGlobal(*l), kPA);
    EXPECT_EQ(E(cas[1].id)->VisibleGlobal(*l), kCA);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

// In a section a segment's crossing with a line counts only where the
// section shows it; without section parameters it counts as it is.
TEST_F(GenresPersTest, ASegmentsCrossingInASectionCountsOnlyWhereTheSectionShowsIt) {
    const uint32_t id = Segment({0, 0, 0}, {0, 10000, 0});
    PrmPers p;
    XPlan plan;
    plan.Init(XPoint3(0, 5000, 0), XVecteur3(0, 1, 0));
    p.GetCoupe().InitCoupe(plan);  // shows the side y > 5000
    struct Cas {
        double y;
        int32_t avecCoupe;
    };
    // The plane stands at y = 5000, so the crossing at 6000 is on the shown side and the one at
    // 4000 is not.
    for (const Cas& c : {Cas{6000, 1}, Cas{4000, 0}}) {
        SCOPED_TRACE(c.y);
        XPoint3 a(-5000, c.y, 0);
        XPoint3 b(-4000, c.y, 0);
        double d = -1;
        EXPECT_EQ(E(id)->InterDroiteCoupe(a, b, &d, 1, &p), c.avecCoupe);
        // Positions count in steps from a to b: x goes from -5000 to -4000, so x = 0 is at 5. The
        // value is written at y = 4000 too, where the count is 0, so only the count tells whether
        // a crossing is valid.
        EXPECT_NEAR(d, 5, 1e-9);  // the line's own position of x = 0
        d = -1;
        EXPECT_EQ(E(id)->InterDroiteCoupe(a, b, &d, 1, nullptr), 1);
        EXPECT_EQ(E(id)->FInterDroiteCoupe(a, b, &d, 1, &p), c.avecCoupe);
    }
    // A line that misses it, and no room: nothing.
    XPoint3 a(1000, 0, 0);
    // This line is parallel to the segment, 1000 away from it, and cannot meet it.
    XPoint3 b(1000, 1, 0);
    double d = -1;
    EXPECT_EQ(E(id)->InterDroiteCoupe(a, b, &d, 1, &p), 0);
    XPoint3 c(-5000, 6000, 0);
    XPoint3 e(-4000, 6000, 0);
    EXPECT_EQ(E(id)->InterDroiteCoupe(c, e, &d, 0, &p), 0);
    EXPECT_EQ(d, -1);
}

// An element with crossings of its own only with bounded lines: an
// unbounded line is first kept to its box.
class ElemCroise : public ElemSansBoite {
public:
    ElemCroise() { taille = tailleMax = sizeof(ElemCroise); }
    // Keeps a copy of the line it receives, so the test can see whether it was bounded first, and
    // answers with one made-up crossing when there is room.
    int32_t InterBip2(XDroite& line, double* d, int32_t max) override {
        ++appels;
        recue.Init(line);
        if (max > 0)
            d[0] = 0.5;
        return max > 0 ? 1 : 0;
    }
    XDroite recue;
    int appels = 0;
};

TEST_F(GenresPersTest, AnUnboundedLineIsKeptToTheBoxBeforeTheElementIsAsked) {
    ElemCroise* e = base->Nouveau<ElemCroise>();
    e->IElemBase(base.get(), nullptr);
    XDroite traverse;
    // Both points lie to the left of the box, so the line only meets it when it is taken as
    // unbounded.
    traverse.Init(XPoint3(-5000, 500, 500), XPoint3(-4000, 500, 500));
    double d = -1;
    EXPECT_EQ(e->InterDroite2(traverse, &d, 1), 1);
    ASSERT_EQ(e->appels, 1);
    ASSERT_FALSE(e->recue.IsInfini());
    const XPoint3 g = e->recue.GetExtremG();
    const XPoint3 dr = e->recue.GetExtremD();
    // The minimum and maximum are compared because the test does not depend on which end comes
    // first.
    EXPECT_NEAR(std::min(g.x, dr.x), 0, 1e-6);
    EXPECT_NEAR(std::max(g.x, dr.x), 1000, 1e-6);

    // A line passing beside the box asks nothing.
    XDroite cote;
    cote.Init(XPoint3(-5000, 5000, 500), XPoint3(-4000, 5000, 500));
    EXPECT_EQ(e->InterDroite2(cote, &d, 1), 0);
    EXPECT_EQ(e->appels, 1);

    // Without a box the line is asked as it is.
    e->boite = false;
    // The line that missed the box before now reaches the element unbounded, and its made-up
    // crossing comes back.
    EXPECT_EQ(e->InterDroite2(cote, &d, 1), 1);
    EXPECT_EQ(e->appels, 2);
    EXPECT_TRUE(e->recue.IsInfini());
    base->Unlock();
}

// A section facet is cut down to the element's material through the
// element's own operation: a block keeps the part inside it.
class ElemCoupeFace : public ElemSansBoite {
public:
    ElemCoupeFace() { taille = tailleMax = sizeof(ElemCoupeFace); }
    // Leaves the facet as it is: only the fact that it was called matters here.
    int16_t CoupeFace(PersFac&) override {
        ++appels;
        return 0;
    }
    int appels = 0;
};

// The engine's scratch zone, taken for one test.
struct ZonePers {
    // The free memory is given as a fixed figure, so taking the zone does not depend on the
    // machine. The constructor cannot return a result, so pret holds it and the test must check it
    // first.
    ZonePers() {
        SetSourceFreeMem([]() -> uint64_t { return 4000000; });
        pret = InitPers() == 0;
    }
    // The release sits in the destructor, so it also runs when an ASSERT leaves the test early.
    ~ZonePers() {
        DeleteBufPers();
        SetSourceFreeMem(nullptr);
    }
    bool pret = false;
};

TEST_F(GenresPersTest, ASectionFacetIsCutToTheElementsMaterialByItsOwnOperation) {
    ZonePers zone;
    ASSERT_TRUE(zone.pret);
    const uint32_t mur = Bloc1(0);  // 5000 by 200 by 2500
    // The facet measures 7000 by 400 and overhangs the block on its four sides, by 1000 in x and
    // 100 in y.
    const XPoint3 quatre[4] = {{-1000, -100, 1000}, {6000, -100, 1000}, {6000, 300, 1000}, {-1000, 300, 1000}};
    PersFac face;
    face.Init(quatre, Attribut());
    const double avant = face.GetAire();
    ASSERT_GT(avant, 0);
    E(mur)->CoupeFace(face);
    // What stays is the block's section, 5000 by 200, so the ratio is 1000000 / 2800000, about
    // 0.357.
    EXPECT_NEAR(face.GetAire() / avant, (5000.0 * 200.0) / (7000.0 * 400.0), 1e-3);

    ElemCoupeFace* e = base->Nouveau<ElemCoupeFace>();
    e->IElemBase(base.get(), nullptr);
    TamponPers t(100000);
    PrmPers p;
    p.SetAll(1, 1, 0, 0);
    ASSERT_TRUE(p.SetPlace(t.Debut(), 100000));
    XPlan plan;
    plan.Init(XPoint3(0, 0, 500), XVecteur3(0, 0, 1));
    p.GetCoupe().InitSection(plan);
    e->CreeFaceCoupeSeule(p, 0);
    // The plane z = 500 cuts the fake's box from 0 to 1000, and the facet made there is passed
    // once to the element's own CoupeFace.
    EXPECT_EQ(e->appels, 1);
    base->Unlock();
}

}  // namespace
