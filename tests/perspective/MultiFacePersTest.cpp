// The face mesh in a run: its global visibility, the crossings of a line
// with its facets, its primitives, volume and masks, section primitives and
// its geometry visitor.
#include <string>

#include "RunBlocFixture.h"
#include "database/ProcAction.h"
#include "perspective/Faclip.h"

using kiv::perspective::MultiFacePers;

namespace {

struct Maillage {
    std::vector<XPoint3> points;
    std::vector<std::pair<uint32_t, uint32_t>> segments;
    std::vector<std::array<uint32_t, 3>> triangles;
    std::vector<std::array<uint32_t, 4>> quads;
};

}  // namespace

class MultiFacePersTest : public RunBlocTest {
protected:
    uint32_t Mesh(const Maillage& m, uint32_t pere = 0, int16_t face = 0) {
        const auto P = uint32_t(m.points.size()), S = uint32_t(m.segments.size()),
                   T = uint32_t(m.triangles.size()), Q = uint32_t(m.quads.size());
        MultiFace* f = MultiFace::Nouveau(*base, MultiFace::EvalueTaille(P, S, T, Q));
        EXPECT_NE(f, nullptr);
        EXPECT_EQ(f->IMultiFace(base.get(), nullptr, P, S, T, Q), 0);
        for (uint32_t i = 0; i < P; ++i)
            f->SetPoint(i, m.points[i]);
        for (uint32_t i = 0; i < S; ++i)
            f->SetSegment(i, m.segments[i].first, m.segments[i].second);
        for (uint32_t i = 0; i < T; ++i)
            f->SetFacette3(i, m.triangles[i].data());
        for (uint32_t i = 0; i < Q; ++i)
            f->SetFacette4(i, m.quads[i].data());
        f->SetTypeMF(face);
        f->SetIDPere(pere);
        f->CalculEncombrement();
        EXPECT_EQ(base->AjouterElement(f, 0, 0), 0);
        const uint32_t id = f->GetID();
        base->Unlock();
        if (pere != 0)
            E(pere)->MiseAJourFamille(0);
        return id;
    }
    MultiFace* M(uint32_t id) { return static_cast<MultiFace*>(E(id)); }

    // A square in the plane x = x0 around the x axis, as a quad.
    static void Carre(Maillage& m, double x) {
        const auto n = uint32_t(m.points.size());
        m.points.insert(m.points.end(),
                        {{x, -100, -100}, {x, 100, -100}, {x, 100, 100}, {x, -100, 100}});
        m.quads.push_back({n, n + 1, n + 2, n + 3});
    }
    static void Triangle(Maillage& m, double x) {
        const auto n = uint32_t(m.points.size());
        m.points.insert(m.points.end(), {{x, -100, -100}, {x, 100, -100}, {x, 0, 200}});
        m.triangles.push_back({n, n + 1, n + 2});
    }
};

// The global answer: an empty mesh and one with nothing but points report
// and are visible; otherwise the primitives' answers, '__PA' when they
// differ.
TEST_F(MultiFacePersTest, TheGlobalAnswerOfAMaskListForTheWholeMesh) {
    alignas(8) static char zone[4096];
    auto* l = new (zone) EqListe();
    l->Init(sizeof(zone), kCA);
    l->AjouteFixe(kPA);
    XPlan plan;
    plan.Init(XPoint3(0, 0, 0), XVecteur3(1, 0, 0));
    l->AjouteClip(1, &plan);  // hides x < 0

    struct Cas {
        const char* nom;
        Maillage m;
        int32_t attendu;
        int32_t anomalie;
    };
    Maillage devant, derriere, traverse, degenere;
    Carre(devant, 500);
    Triangle(devant, 600);
    Carre(derriere, -500);
    Carre(traverse, 500);
    Triangle(traverse, -500);
    degenere.points = {{5, 5, 5}, {5, 5, 5}};
    degenere.segments = {{0, 1}, {1, 0}};
    const Cas cas[] = {
        {"empty", Maillage{}, kVI, 171}, {"degenerate", degenere, kVI, 172},
        {"in front", devant, kVI, 0},    {"behind", derriere, kCA, 0},
        {"across", traverse, kPA, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        gBilanPers.RAZGenerale();
        const uint32_t id = Mesh(c.m);
        EXPECT_EQ(M(id)->ExactVisibleGlobal(*l), c.attendu);
        if (c.anomalie != 0)
            EXPECT_EQ(NbAnomalies(c.anomalie), 1);
        else
            EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    }
}

// Crossings of a line with the facets: in facet order (triangles first)
// below the capacity; sorted without duplicates once it is reached; the
// infinite-line forms always sorted, and a capacity of 1 stops at the
// first facet met.
TEST_F(MultiFacePersTest, LineCrossingsKeepFacetOrderUntilTheCapacityIsReached) {
    Maillage m;
    Triangle(m, 600);
    Triangle(m, 300);
    Carre(m, 800);
    Carre(m, 800);
    Carre(m, 2000);  // beyond the segment's end
    const uint32_t id = Mesh(m);
    XPoint3 a(0, 0, 0), b(1000, 0, 0);
    double d[8] = {};

    ASSERT_EQ(M(id)->InterBip(a, b, d, 8), 4);
    EXPECT_DOUBLE_EQ(d[0], 600);
    EXPECT_DOUBLE_EQ(d[1], 300);
    EXPECT_DOUBLE_EQ(d[2], 800);
    EXPECT_DOUBLE_EQ(d[3], 800);

    ASSERT_EQ(M(id)->InterBip(a, b, d, 4), 3);
    EXPECT_DOUBLE_EQ(d[0], 300);
    EXPECT_DOUBLE_EQ(d[1], 600);
    EXPECT_DOUBLE_EQ(d[2], 800);

    XDroite ligne;
    ligne.Init(a, b);
    ASSERT_EQ(M(id)->InterDroite2(ligne, d, 8), 4);
    EXPECT_DOUBLE_EQ(d[0], 300);
    EXPECT_DOUBLE_EQ(d[3], 2000);
    ASSERT_EQ(M(id)->InterDroite2(ligne, d, 1), 1);
    EXPECT_DOUBLE_EQ(d[0], 600);

    // A line that passes beside every facet, and a mesh without facets.
    XPoint3 c(0, 500, 0), e(1000, 500, 0);
    EXPECT_EQ(M(id)->InterBip(c, e, d, 8), 0);
    Maillage fil;
    fil.points = {{0, -10, 0}, {0, 10, 0}};
    fil.segments = {{0, 1}};
    EXPECT_EQ(M(Mesh(fil))->InterBip(a, b, d, 8), 0);
}

// A mesh of more segments than a 16-bit counter holds: every one reaches
// the run, the degenerate one excepted.
TEST_F(MultiFacePersTest, CreeSegEmitsEverySegmentOfAHugeMesh) {
    constexpr uint32_t kNb = 70000;
    Maillage m;
    m.points = {{0, 0, 0}, {1000, 0, 0}, {1000, 0, 0}};
    m.segments.assign(kNb, {0, 1});
    m.segments[kNb / 2] = {1, 2};  // both ends alike
    const uint32_t id = Mesh(m);
    ASSERT_EQ(M(id)->GetNbSegment(), kNb);
    PrmPers p;
    const uint32_t taille = uint32_t(M(id)->GetTailleSeg()) + 1000000;
    Buffer(p, 2 * taille);
    M(id)->CreeSeg(p);
    EXPECT_EQ(p.GetObjet()->GetNbElem(), int32_t(kNb - 1));
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

// Objects of the mesh: segments and facets as the filter asks, in one
// sub-group; nothing for an empty mesh.
TEST_F(MultiFacePersTest, ObjectsFollowTheRunFilterInOneSubGroup) {
    Maillage m;
    Carre(m, 0);
    Triangle(m, 500);
    m.segments = {{0, 1}, {4, 5}};
    const uint32_t id = Mesh(m);
    struct Cas {
        unsigned char seg, fac;
        size_t segs, facs;
    };
    for (const Cas c : {Cas{1, 0, 2, 0}, Cas{0, 1, 0, 2}, Cas{1, 1, 2, 2}, Cas{0, 0, 0, 0}}) {
        SCOPED_TRACE(int(c.seg) * 2 + c.fac);
        PrmPers p;
        Buffer(p);
        p.SetAll(c.seg, c.fac, 0, 0);
        M(id)->CreeObjSansCoupe(p);
        EXPECT_EQ(p.GetObjet()->GetNbElem(), c.segs + c.facs > 0 ? 1 : 0);
        EXPECT_EQ(Segments(p.GetObjet()).size(), c.segs);
        EXPECT_EQ(Facettes(p.GetObjet()).size(), c.facs);
    }
}

// The volume is one sub-group of the facets' volumes; the masks a sub-list
// owned by the mesh, none without an observer.
TEST_F(MultiFacePersTest, VolumeAndMasksOfTheFacets) {
    Maillage m;
    Carre(m, 0);
    Carre(m, 500);
    Triangle(m, 900);
    const uint32_t id = Mesh(m);
    PrmPers p;
    Buffer(p);
    M(id)->CreeVolume(p);
    ASSERT_EQ(p.GetVolume()->GetNbElem(), 1);
    const auto* g = static_cast<const VolGroupe*>(p.GetVolume()->GetFirst());
    EXPECT_EQ(g->GetNbElem(), 3);
    EXPECT_EQ(g->GetProprio(), int32_t(id));

    const int32_t avant = p.GetMasque()->GetNbElem();
    M(id)->CreeMasque(p);
    EXPECT_EQ(NbAnomalies(174), 1);
    EXPECT_EQ(p.GetMasque()->GetNbElem(), avant);

    p.SetObs(XPoint3(-5000, 0, 0));
    M(id)->CreeMasque(p);
    ASSERT_EQ(p.GetMasque()->GetNbElem(), avant + 1);
    const EqPers* dernier = p.GetMasque()->GetFirst();
    for (int32_t i = 2; i < p.GetMasque()->GetNbElem(); ++i)
        dernier = p.GetMasque()->GetNext(dernier);
    const auto* sous = static_cast<const EqListe*>(dernier);
    EXPECT_EQ(sous->GetProprio(), int32_t(id));
    EXPECT_GE(sous->GetNbElem(), 1 + 3);
    // The nearest square hides what lies behind it along the x axis.
    EXPECT_EQ(p.GetMasque()->ExactVoirP(XPoint3(200, 0, 0)), kCA);
    EXPECT_EQ(p.GetMasque()->ExactVoirP(XPoint3(200, 1000, 0)), kVI);
}

// In a run a mesh hides what stands behind it.
TEST_F(MultiFacePersTest, AMeshHidesTheBlockBehindItInARun) {
    Boite({1000, -500, -500}, {2000, 500, 500});
    Maillage m;
    m.points = {{500, -2000, -2000}, {500, 2000, -2000}, {500, 2000, 2000}, {500, -2000, 2000}};
    m.quads = {{0, 1, 2, 3}};
    Mesh(m);
    ASSERT_EQ(Run({-5000, 100, 200}), 0);
    const auto segs = Segments(prm.GetObjet());
    ASSERT_EQ(segs.size(), 12u);
    EXPECT_EQ(NbVisibles(segs), 0);
}

// Section primitives on one plane: the segments lying in it and the traces
// of the facets that cross it, with the plane's attribute; nothing at all,
// not even a sub-group, for a plane that meets nothing.
TEST_F(MultiFacePersTest, SectionPrimitivesOnOnePlane) {
    Maillage m;
    Carre(m, 0);
    m.points.push_back({500, -100, 0});
    m.points.push_back({500, 100, 0});
    m.segments = {{4, 5}, {0, 1}};
    const uint32_t id = Mesh(m);
    struct Cas {
        double z;
        size_t segs;
    };
    for (const Cas c : {Cas{0, 2}, Cas{5000, 0}}) {
        SCOPED_TRACE(c.z);
        PrmPers p;
        Buffer(p);
        p.SetAll(1, 1, 0, 0);
        XPlan plan;
        plan.Init(XPoint3(0, 0, c.z), XVecteur3(0, 0, 1));
        p.GetCoupe().InitSection(plan);
        MultiFacePers::CreeFaceCoupeSeule(*M(id), p, 0);
        EXPECT_EQ(p.GetObjet()->GetNbElem(), c.segs > 0 ? 1 : 0);
        EXPECT_EQ(Segments(p.GetObjet()).size(), c.segs);
        EXPECT_TRUE(Facettes(p.GetObjet()).empty());
    }
}

namespace {

// Records what a visitor receives, one letter per call.
class Releve : public ProcAction {
public:
    int16_t ActionSeg(const XPoint3&, const XPoint3&) override {
        trace += 'S';
        return 0;
    }
    int16_t ActionFac3(const XPoint3&, const XPoint3&, const XPoint3&) override {
        trace += '3';
        return 0;
    }
    int16_t ActionFac4(const XPoint3&, const XPoint3&, const XPoint3&, const XPoint3&) override {
        trace += '4';
        return retour4;
    }
    int16_t ActionNormal(const XVecteur3& n) override {
        trace += 'N';
        normales.push_back(n);
        return 0;
    }
    std::string trace;
    std::vector<XVecteur3> normales;
    int16_t retour4 = 0;
};

}  // namespace

// Free, each facet brings its unit normal; under a block, the block's
// normal of the mesh's face comes once, and walk mode 2 skips segments.
TEST_F(MultiFacePersTest, TheGeometryVisitorSendsNormalsAndPrimitives) {
    Maillage m;
    Carre(m, 0);
    Triangle(m, 500);
    m.segments = {{0, 1}};
    const uint32_t libre = Mesh(m);
    Releve r;
    r.retour4 = 7;
    EXPECT_EQ(MultiFacePers::DoSegFac34(*M(libre), r), 7);
    EXPECT_EQ(r.trace, "SN3N4");
    for (const XVecteur3& n : r.normales)
        EXPECT_NEAR(n.Norme(), 1.0, 1e-9);

    const uint32_t bloc = Boite({0, 0, 0}, {1000, 1000, 1000});
    const uint32_t enfant = Mesh(m, bloc, 5);
    for (const int32_t mode : {0, 2}) {
        SCOPED_TRACE(mode);
        Releve s;
        s.SetMode(mode);
        EXPECT_EQ(MultiFacePers::DoSegFac34(*M(enfant), s), 0);
        EXPECT_EQ(s.trace, mode == 2 ? "N34" : "NS34");
        ASSERT_FALSE(s.normales.empty());
        EXPECT_NEAR(s.normales[0].z, 1.0, 1e-9);
    }
}
