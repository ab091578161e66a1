// The engine's primitive visitors: collectors and counters, the nearest
// point of an outline, the outline follower and the bounding rectangle of
// an outline in its plane.
#include "perspective/ProcActionP.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "MoteurPers.h"
#include "perspective/ContourSuivi.h"
#include "perspective/CoupSegM.h"
#include "perspective/PersCer.h"
#include "perspective/PersGroupe.h"
#include "perspective/PersSeg.h"

namespace {

// Feeds hand-made primitives to the visitors and checks what each one kept. A visitor is prepared
// with Init or SetBuffer where it needs it, receives its primitives one call at a time, and is
// then asked for its result. ContourSuivi works in arrays its caller owns, so the chained outline
// is read straight from them, while the collectors append to a PersGroupe that the second fixture
// places in a buffer. Shapes lie at z = 0 unless P gets a third coordinate.
XPoint3 P(double x, double y, double z = 0) { return XPoint3(x, y, z); }

class ProcActionPTest : public MoteurPersTest {};

TEST_F(ProcActionPTest, TheNearestPointOfSegments) {
    ProcActionPointProche v;
    v.Init(P(12, 5));
    v.ActionSeg(P(0, 0), P(10, 0));
    // The first segment comes no closer than its end (10, 0), about 5.4 away. This one offers (10,
    // 5) at distance 2 and takes over.
    v.ActionSeg(P(10, 0), P(10, 10));
    ExpectPoint(v.GetPointProche(), 10, 5, 0);

    // At the same distance, the first segment met stays.
    v.Init(P(0, 0));
    v.ActionSeg(P(-5, 5), P(5, 5));
    // This segment is also 5 away, at (0, -5). Only a strictly smaller distance may replace the
    // point already found.
    v.ActionSeg(P(-5, -5), P(5, -5));
    ExpectPoint(v.GetPointProche(), 0, 5, 0);

    // Circles, arcs and points are not looked at.
    ProcActionPointProche rien;
    rien.Init(P(1, 2, 3));
    rien.ActionCer(P(0, 0), P(1, 1), P(2, 0));
    rien.ActionPnt(P(1, 2, 3));
    // With no segment met, the answer is the point given to Init, and 812 is reported.
    ExpectPoint(rien.GetPointProche(), 1, 2, 3);
    EXPECT_TRUE(Signale(812));
}

struct Seg {
    XPoint3 a, b;
};

// Runs the segments through the follower and returns what is left. Sorting and merging rearrange d
// and f in place, so the first GetNbSeg entries are the result. Merging comes after sorting, when
// segments that continue each other are already neighbours. At most 16 segments fit.
std::vector<Seg> Suivre(const std::vector<Seg>& entree, bool trier, bool aligner) {
    XPoint3 d[16], f[16];
    ContourSuivi s(d, f, 16);
    for (const Seg& g : entree)
        s.ActionSeg(g.a, g.b);
    if (trier)
        s.Trier();
    if (aligner)
        s.EnleveAligne();
    std::vector<Seg> out;
    for (int32_t i = 0; i < s.GetNbSeg(); ++i)
        out.push_back({d[i], f[i]});
    return out;
}

TEST_F(ProcActionPTest, TheOutlineFollowerChainsAndMerges) {
    const XPoint3 A = P(0, 0), B = P(10, 0), C = P(10, 10), D = P(0, 10);
    struct Cas {
        const char* nom;
        std::vector<Seg> entree;
        bool aligner;
        std::vector<Seg> attendu;
    };
    // In "moved up", BC is brought ahead of CD so that each segment starts where the last one
    // ended; in "reversed", CB is turned round to follow AB. In the last row the final segment
    // ends where the first begins and lies on its line, so the two merge into (0, 0) to (2, 0) at
    // the head of the outline.
    const Cas cas[] = {
        {"moved up", {{A, B}, {C, D}, {B, C}}, false, {{A, B}, {B, C}, {C, D}}},
        {"reversed", {{A, B}, {C, B}}, false, {{A, B}, {B, C}}},
        {"collinear", {{P(0, 0), P(1, 0)}, {P(1, 0), P(2, 0)}}, true, {{P(0, 0), P(2, 0)}}},
        {"null segment dropped", {{A, A}, {A, B}}, false, {{A, B}}},
        {"collinear across the start", {{P(1, 0), P(2, 0)}, {P(2, 0), P(2, 5)}, {P(0, 0), P(1, 0)}}, true,
         {{P(0, 0), P(2, 0)}, {P(2, 0), P(2, 5)}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto out = Suivre(c.entree, true, c.aligner);
        ASSERT_EQ(out.size(), c.attendu.size());
        for (size_t i = 0; i < out.size(); ++i) {
            ExpectPoint(out[i].a, c.attendu[i].a.x, c.attendu[i].a.y, c.attendu[i].a.z);
            ExpectPoint(out[i].b, c.attendu[i].b.x, c.attendu[i].b.y, c.attendu[i].b.z);
        }
    }
}

TEST_F(ProcActionPTest, ExtractingSimpleAndMultipleOutlines) {
    const XPoint3 A = P(0, 0), B = P(10, 0), C = P(10, 10), D = P(20, 0), E = P(30, 0);
    XPoint3 d[8], f[8];
    ContourSuivi s(d, f, 8);
    s.ActionSeg(A, B);
    s.ActionSeg(B, C);
    s.ActionSeg(D, E);
    XPoint3 out[10];
    // The simple form stops at the first break: AB and BC give A, B, C, and DE does not start at
    // C.
    ASSERT_EQ(s.ExtraitContourSimple(out, 10), 3);
    ExpectPoint(out[2], C.x, C.y, C.z);
    // The multiple form repeats the first point A before it goes on to the next outline, while the
    // last outline, D and E, is not closed.
    ASSERT_EQ(s.ExtraitContourMultiple(out, 10), 6);
    const XPoint3 attendu[6] = {A, B, C, A, D, E};
    for (int i = 0; i < 6; ++i)
        ExpectPoint(out[i], attendu[i].x, attendu[i].y, attendu[i].z);
    // Room for fewer points stops there.
    EXPECT_EQ(s.ExtraitContourMultiple(out, 4), 4);
    EXPECT_EQ(s.ExtraitContourMultiple(out, 5), 5);
    ExpectPoint(out[4], D.x, D.y, D.z);
    // A full follower reports and drops the segment.
    XPoint3 d1[1], f1[1];
    ContourSuivi plein(d1, f1, 1);
    plein.ActionSeg(A, B);
    plein.ActionSeg(B, C);
    EXPECT_EQ(plein.GetNbSeg(), 1);
}

TEST_F(ProcActionPTest, TheBoundingRectangleOfAnOutlineInItsPlane) {
    XPlan plan;
    plan.Init(P(0, 0), XVecteur3(0, 0, 1000));
    XPoint3 q[4];
    FaceEnglobante vide;
    vide.Init(plan);
    EXPECT_FALSE(vide.GetEnglobante(q));

    // Points on a line along an axis of the plane's frame: flat.
    FaceEnglobante ligne;
    ligne.Init(plan);
    ligne.ActionSeg(P(0, 0), P(100, 0));
    EXPECT_FALSE(ligne.GetEnglobante(q));

    FaceEnglobante penche;
    penche.Init(plan);
    penche.ActionSeg(P(0, 0), P(100, 50));
    ASSERT_TRUE(penche.GetEnglobante(q));
    Envelope e;
    e.Init(4, q);
    EXPECT_TRUE(e.Contient(P(0, 0)));
    EXPECT_TRUE(e.Contient(P(100, 50)));
    // The segment is the diagonal of its rectangle, so the opposite corners q[0] and q[2] are as
    // far apart as its ends, about 111.8.
    EXPECT_NEAR((q[0] - q[2]).Norme(), std::sqrt(100.0 * 100 + 50 * 50), 1e-6);

    // A half circle above its chord: the rectangle reaches its top.
    FaceEnglobante arc;
    arc.Init(plan);
    // The arguments are the two ends and then a point on the arc. The ends alone lie on one axis
    // and would give a flat shape, so the height must come from the arc itself.
    arc.ActionArc(P(-100, 0), P(100, 0), P(0, 100));
    ASSERT_TRUE(arc.GetEnglobante(q));
    e.Init(4, q);
    EXPECT_TRUE(e.Contient(P(0, 99.9)));
    EXPECT_TRUE(e.Contient(P(-99.9, 0.1)));
    // A point below the chord stays outside, which shows that the arc was not measured as a full
    // circle.
    EXPECT_FALSE(e.Contient(P(0, -10)));
}

// Gives the collectors a result group and CoupSeg its overflow zone. That zone is reached through
// a static pointer, so TearDown resets it before the fixture's buffers are destroyed.
class CollecteursTest : public MoteurPersTest {
protected:
    void SetUp() override {
        MoteurPersTest::SetUp();
        CoupSeg::InitSurplu(surplu.Debut(), 1 << 16);
        // The group lives inside tampon, which owns the memory, so it is never deleted.
        groupe = new (tampon.Debut()) PersGroupe();
        groupe->Init(kTaille);
    }
    void TearDown() override {
        CoupSeg::RAZSurplu();
        CoupSeg::fSurplu = nullptr;
        MoteurPersTest::TearDown();
    }
    static constexpr uint32_t kTaille = 1 << 16;
    TamponPers tampon{kTaille};
    TamponPers surplu{1 << 16};
    PersGroupe* groupe = nullptr;
};

TEST_F(CollecteursTest, SegmentsCirclesAndArcsBecomeResults) {
    Attribut a;
    a.SetEpais(7);
    ProcActionCerPers v;
    v.SetBuffer(groupe);
    v.SetAttribut(a);
    v.ActionSeg(P(0, 0), P(10, 0));
    v.ActionCer(P(100, 0), P(-100, 0), P(0, 100));
    v.ActionArc(P(100, 0), P(-100, 0), P(0, -100));
    ASSERT_EQ(groupe->GetNbElem(), 3);
    const PersObj* m = groupe->GetFirst();
    EXPECT_EQ(m->GetType(), kPersSeg);
    m = groupe->GetNext(m);
    ASSERT_EQ(m->GetType(), kPersCer);
    EXPECT_TRUE(m->EstPlein());
    EXPECT_EQ(m->GetAttribut().GetEpais(), 7);
    m = groupe->GetNext(m);
    ASSERT_EQ(m->GetType(), kPersCer);
    const auto* arc = static_cast<const PersCer*>(m);
    ASSERT_EQ(arc->GetNbSousElement(), 1);
    // The arc runs through (0, -100), so its middle must lie near y = -100. The other half of the
    // same circle would give +100.
    EXPECT_LT(arc->GetMillieuSousElement(0).y, -99.0);

    // The counter sizes exactly what the collector made.
    ProcActionNbCerPers n;
    n.ActionSeg(P(0, 0), P(10, 0));
    n.ActionCer(P(100, 0), P(-100, 0), P(0, 100));
    n.ActionArc(P(100, 0), P(-100, 0), P(0, -100));
    EXPECT_EQ(n.GetNbSeg(), 1);
    EXPECT_EQ(n.GetNbCer(), 2);
    // An arc is sized like a full circle, so the two together need two PersCer.
    EXPECT_EQ(n.GetTailleNecessaire(), PersSeg::EvalueTaille() + 2 * PersCer::EvalueTaille());

    ProcActionNbSegPers s;
    s.ActionSeg(P(0, 0), P(10, 0));
    s.ActionSeg(P(0, 0), P(10, 0));
    EXPECT_EQ(s.GetTailleNecessaire(), 2 * PersSeg::EvalueTaille());
    s.RAZ();
    EXPECT_EQ(s.GetNbSeg(), 0);
}

TEST_F(CollecteursTest, CollectorsWithoutAGroupReportAndDrop) {
    struct Cas {
        const char* nom;
        int32_t reference;
        // A plain function pointer is enough because the lambdas capture nothing; each builds a
        // visitor that was never given a buffer.
        void (*envoi)();
    };
    const Cas cas[] = {
        {"segments", 792, [] { ProcActionSegPers().ActionSeg(P(0, 0), P(1, 0)); }},
        {"segments of circles", 793, [] { ProcActionCerPers().ActionSeg(P(0, 0), P(1, 0)); }},
        {"circle", 794, [] { ProcActionCerPers().ActionCer(P(1, 0), P(-1, 0), P(0, 1)); }},
        {"arc", 795, [] { ProcActionCerPers().ActionArc(P(1, 0), P(-1, 0), P(0, 1)); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Cleared for each row, so that a report left by an earlier row cannot satisfy this one.
        gBilanPers.RAZGenerale();
        c.envoi();
        EXPECT_TRUE(Signale(c.reference));
    }
}

TEST_F(CollecteursTest, MeasuresOfLengthAndArea) {
    ActionPerimetre l;
    l.Init();
    l.ActionSeg(P(0, 0), P(3, 4));
    l.ActionSeg(P(0, 0), P(0, 10));
    // Lengths add up whether or not the segments touch: 5 for the 3-4-5 triangle's long side, plus
    // 10.
    EXPECT_DOUBLE_EQ(l.GetMesureL(), 15.0);
    ActionAire s;
    s.Init();
    s.ActionFac4(P(0, 0), P(10, 0), P(10, 10), P(0, 10));
    EXPECT_NEAR(s.GetMesureS(), 100.0, 1e-9);
    EXPECT_EQ(s.GetMesureV(), 0.0);
}

}  // namespace
