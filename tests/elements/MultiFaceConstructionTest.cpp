// Building a face mesh: merging points, appending segments and facets, the
// full record, and the history carried behind the arrays.
#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "BaseOuvertures.h"
#include "database/Historique.h"
#include "elements/Bloc.h"
#include "elements/MultiFace.h"
#include "geometry/Plan.h"
#include "geometry/TMatrice4.h"
#include "geometry/Tolerances.h"

namespace {

constexpr uint32_t kEchec = MultiFace::kEchec;

// A mesh without database in a record of `capacite` bytes.
class Record {
public:
    explicit Record(uint32_t capacite) : fOctets(new double[(capacite + 7) / 8]()) {
        fMaillage = ::new (fOctets.get()) MultiFace();
        fMaillage->SetTailleMax(capacite);
    }
    ~Record() { fMaillage->~MultiFace(); }
    MultiFace* operator->() { return fMaillage; }
    MultiFace& operator*() { return *fMaillage; }

private:
    std::unique_ptr<double[]> fOctets;
    MultiFace* fMaillage;
};

std::array<uint32_t, 3> Triangle(MultiFace& m, uint32_t n) {
    std::array<uint32_t, 3> i{};
    m.GetFacette3(n, i.data());
    return i;
}

std::array<uint32_t, 4> Quad(MultiFace& m, uint32_t n) {
    std::array<uint32_t, 4> i{};
    m.GetFacette4(n, i.data());
    return i;
}

TEST(MultiFaceConstruction, PointsMergeWithinTwoUnitsOnEveryAxis) {
    TolerancesMoteur tolerances;  // the point tolerance of a running program
    Record m(4000);
    ASSERT_EQ(m->AjouterPoint({100, 100, 100}), 0u);
    const uint32_t taille = m->GetTaille();
    EXPECT_EQ(m->AjouterPoint({102, 98, 102}), 0u);
    EXPECT_EQ(m->GetNbPoint(), 1u);
    EXPECT_EQ(m->GetTaille(), taille);
    EXPECT_EQ(m->AjouterPoint({102.5, 100, 100}), 1u);
    EXPECT_EQ(m->AjouterPoint({100, 100, 97.5}), 2u);
    EXPECT_EQ(m->GetNbPoint(), 3u);
    EXPECT_EQ(m->GetTaille(), taille + 2 * MultiFace::kTaillePoint);
    // The first of two near points wins.
    EXPECT_EQ(m->AjouterPoint({101.5, 100, 100}), 0u);
}

TEST(MultiFaceConstruction, AppendingKeepsEveryArrayInPlace) {
    Record m(4000);
    EXPECT_EQ(m->AjouterSegment({0, 0, 0}, {100, 0, 0}), 0u);
    EXPECT_EQ(m->AjouterFacette3({0, 0, 0}, {100, 0, 0}, {0, 100, 0}), 0u);
    EXPECT_EQ(m->AjouterFacette4({0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}), 0u);
    m->SetFlag4(0, 7);
    // A new point moves the three arrays behind the points, a new segment
    // the two facet arrays.
    EXPECT_EQ(m->AjouterSegment({0, 0, 50}, {100, 0, 0}), 1u);
    EXPECT_EQ(m->GetNbPoint(), 5u);
    uint32_t a = 0, b = 0;
    m->GetSegment(0, a, b);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 1u);
    m->GetSegment(1, a, b);
    EXPECT_EQ(a, 4u);
    EXPECT_EQ(b, 1u);
    EXPECT_EQ(Triangle(*m, 0), (std::array<uint32_t, 3>{0, 1, 2}));
    EXPECT_EQ(Quad(*m, 0), (std::array<uint32_t, 4>{0, 1, 3, 2}));
    EXPECT_EQ(m->GetFlag4(0), 7u);
    EXPECT_EQ(m->GetTaille(), MultiFace::EvalueTaille(5, 2, 1, 1) - Historique::TailleMemoire(0, 0));
    EXPECT_TRUE(m->IsCoherent());
    // A segment whose ends merge is kept.
    EXPECT_EQ(m->AjouterSegment({0, 0, 0}, {1, 1, 1}), 2u);
    m->GetSegment(2, a, b);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 0u);
}

TEST(MultiFaceConstruction, QuadsWithMergingCornersBecomeTriangles) {
    const XPoint3 A{0, 0, 0}, B{1000, 0, 0}, C{1000, 1000, 0}, D{0, 1000, 0};
    const XPoint3 pres{1, 1, 0};  // merges with A
    struct Cas {
        XPoint3 p[4];
        std::array<uint32_t, 3> triangle;  // indices of the triangle made
    };
    // Points are added in corner order, so the index of a corner is the
    // order of its first appearance.
    const Cas cas[] = {
        {{A, B, pres, D}, {1, 0, 2}},  // corners 1 and 3 merge: 2, 3, 4
        {{A, pres, B, C}, {0, 1, 2}},  // 1 and 2: 2, 3, 4
        {{A, B, C, pres}, {1, 2, 0}},  // 1 and 4: 2, 3, 4
        {{A, B, C, B}, {0, 2, 1}},     // 2 and 4: 1, 3, 4
        {{A, B, C, C}, {0, 1, 2}},     // 3 and 4: 1, 2, 4
    };
    for (const Cas& c : cas) {
        Record m(4000);
        EXPECT_EQ(m->AjouterFacette4(c.p), 0u);
        EXPECT_EQ(m->GetNbFacette4(), 0u);
        ASSERT_EQ(m->GetNbFacette3(), 1u);
        EXPECT_EQ(Triangle(*m, 0), c.triangle);
    }
    Record m(4000);
    EXPECT_EQ(m->AjouterFacette4(A, B, C, D), 0u);
    EXPECT_EQ(m->AjouterFacette4(B, C, D, A), 1u);
    EXPECT_EQ(Quad(*m, 1), (std::array<uint32_t, 4>{1, 2, 3, 0}));
    EXPECT_EQ(m->GetFlag4(1), 0u);
    EXPECT_EQ(m->GetNbFacette3(), 0u);
}

TEST(MultiFaceConstruction, TriangleWithMergingCornersAddsOnlyItsPoints) {
    Record m(4000);
    EXPECT_EQ(m->AjouterFacette3({0, 0, 0}, {500, 0, 0}, {501, 1, 0}), kEchec);
    EXPECT_EQ(m->GetNbPoint(), 2u);
    EXPECT_EQ(m->GetNbFacette3(), 0u);
}

TEST(MultiFaceConstruction, AFullRecordAppendsNothingAndSaysSo) {
    // Room for exactly two points and one segment.
    Record m(uint32_t(MultiFace::EvalueTaille(2, 1, 0, 0) - Historique::TailleMemoire(0, 0)));
    ASSERT_EQ(m->AjouterSegment({0, 0, 0}, {100, 0, 0}), 0u);
    const uint32_t taille = m->GetTaille();
    // Known points are still found.
    EXPECT_EQ(m->AjouterPoint({100, 0, 0}), 1u);
    EXPECT_EQ(m->AjouterPoint({0, 500, 0}), kEchec);
    // A segment to a point that has no room is not tied to point 0.
    EXPECT_EQ(m->AjouterSegment({100, 0, 0}, {0, 500, 0}), kEchec);
    EXPECT_EQ(m->AjouterFacette3({0, 0, 0}, {100, 0, 0}, {0, 500, 0}), kEchec);
    EXPECT_EQ(m->AjouterFacette4({0, 0, 0}, {100, 0, 0}, {100, 500, 0}, {0, 500, 0}), kEchec);
    // No room for a second segment between known points either.
    EXPECT_EQ(m->AjouterSegment({100, 0, 0}, {0, 0, 0}), kEchec);
    EXPECT_EQ(m->GetNbPoint(), 2u);
    EXPECT_EQ(m->GetNbSegment(), 1u);
    EXPECT_EQ(m->GetNbFacette3(), 0u);
    EXPECT_EQ(m->GetNbFacette4(), 0u);
    EXPECT_EQ(m->GetTaille(), taille);
    EXPECT_TRUE(m->IsCoherent());
}

TEST(MultiFaceConstruction, TheHistoryStaysBehindTheGrowingArrays) {
    Record m(4000);
    Historique* h = nullptr;
    ASSERT_EQ(m->GetNewHistorique(&h, MultiFace::kFonction1800, 2, 1), 0);
    h->SetParam(300000.0, 1);
    m->CalculTaille(MultiFace::kFonction1800);
    m->FlagON(ElemFlag::kHistorique);
    m->AjouterPoint({1, 2, 3});
    m->AjouterSegment({1, 2, 3}, {10, 20, 30});
    m->AjouterFacette4({0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 7});  // 20 bytes
    m->AjouterFacette3({0, 0, 0}, {100, 0, 0}, {100, 100, 0});
    ASSERT_EQ(m->GetHistorique(&h), 0);
    EXPECT_EQ(h->GetNumFonction(), MultiFace::kFonction1800);
    double hauteur = 0;
    EXPECT_EQ(h->GetParam(&hauteur, 1), 0);
    EXPECT_EQ(hauteur, 300000.0);
    EXPECT_EQ(m->GetTaille(), uint32_t(m->GetHistoriquePos()) + Historique::TailleMemoire(2, 1));
}

// --- segments on two planes ---

TEST(MultiFaceConstruction, ASegmentLiesOnTwoPlanesWithinOneUnit) {
    const XPlan sol(XPoint3(0, 0, 0), XVecteur3(0, 0, 1000));
    const XPlan mur(XPoint3(0, 0, 0), XVecteur3(0, 1000, 0));
    const XPlan murParallele(XPoint3(0, 300, 0), XVecteur3(0, -1000, 0));
    struct Cas {
        double ecart;  // off both planes, along y and z
        const XPlan* autre;
        bool attendu;
    };
    const Cas cas[] = {
        {0.0, &mur, true}, {0.5, &mur, true}, {0.999, &mur, true}, {1.0, &mur, false}, {0.0, &murParallele, false},
        {0.0, &sol, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ecart);
        const XPoint3 a(0, c.ecart, c.ecart), b(5000, c.ecart, c.ecart);
        EXPECT_EQ(MultiFace::TestSegIntersection(sol, *c.autre, a, b), c.attendu);
    }
}

// --- constructions from history and clean-up, in a database ---

using namespace elemtest;

class MaillagesBloc : public BaseOuvertures {
protected:
    // A mesh of those counts with a history of function `fonction` holding
    // `points` and `valeurs`, in a record of `capacite` bytes (at least its
    // size), father `pere`; not replayed, not added.
    MultiFace* Nouveau(uint32_t fonction, const std::vector<PntC>& points, const std::vector<double>& valeurs,
                       std::array<uint32_t, 4> comptes, uint32_t capacite = 0, uint32_t pere = 0) {
        const uint32_t taille = MultiFace::EvalueTaille(comptes[0], comptes[1], comptes[2], comptes[3]) +
                                Historique::TailleMemoire(uint32_t(points.size()), uint32_t(valeurs.size()));
        MultiFace* m = MultiFace::Nouveau(*base, std::max(taille, capacite));
        EXPECT_NE(m, nullptr);
        EXPECT_EQ(m->IMultiFace(base.get(), nullptr, comptes[0], comptes[1], comptes[2], comptes[3]), 0);
        m->SetIDPere(pere);
        Historique* h = nullptr;
        EXPECT_EQ(m->GetNewHistorique(&h, fonction, uint32_t(points.size()), uint32_t(valeurs.size())), 0);
        for (size_t i = 0; i < points.size(); ++i)
            h->SetPntC(points[i], uint32_t(i + 1));
        for (size_t i = 0; i < valeurs.size(); ++i)
            h->SetParam(valeurs[i], uint32_t(i + 1));
        m->FlagON(ElemFlag::kHistorique);
        m->CalculTaille(fonction);
        return m;
    }
    uint32_t Ajouter(MultiFace* m) {
        EXPECT_EQ(base->AjouterElement(m, 0, 0), 0);
        const uint32_t id = m->GetID();
        base->Unlock();
        return id;
    }
    MultiFace* M(uint32_t id) {
        auto* m = static_cast<MultiFace*>(base->GetElem(id));
        base->Unlock();
        return m;
    }
    // A point on lateral face `face` of a block, as the roof tool picks it.
    static PntC SurFace(uint32_t bloc, int32_t face) {
        PntC c;
        const XPoint3 p(0, 0, 0);
        c.Init(eSurElement, &p, bloc, face, 0, 0, nullptr, 0, 0);
        return c;
    }
    // The lateral face of block `bloc` whose outward normal points most
    // along `d`.
    int32_t FaceVers(uint32_t bloc, XVecteur3 d) {
        int32_t meilleure = 0;
        double max = -1e30;
        for (uint32_t f = 0; f < 4; ++f) {
            const XVecteur3 n = B(bloc)->GetNormal(f);
            const double p = n.x * d.x + n.y * d.y + n.z * d.z;
            if (p > max) {
                max = p;
                meilleure = int32_t(f);
            }
        }
        return meilleure;
    }
};

TEST_F(MaillagesBloc, UnknownFunctionsAndMissingFathersAnswerMinusOne) {
    for (uint32_t fonction : {331u, 1899u, 1234u}) {
        SCOPED_TRACE(fonction);
        MultiFace* m = Nouveau(fonction, {}, {}, {0, 0, 0, 0}, 0, 4711);
        EXPECT_EQ(m->ExecuteHistos(), -1);
    }
    // A father that is no block has no face either.
    const uint32_t s = Segment({0, 0, 0}, {100, 0, 0});
    MultiFace* m = Nouveau(MultiFace::kFaceDeBloc, {}, {}, {0, 0, 0, 0}, 0, s);
    EXPECT_EQ(m->ExecuteHistos(), -1);
}

TEST_F(MaillagesBloc, AFaceOfABlockTakesItsFathersLook) {
    const uint32_t mur = Mur({0, 0, 0}, {4000, 0, 0});
    B(mur)->SetCouleur(0x00FF8000);
    B(mur)->SetCalque(3);
    B(mur)->FlagOFF(ElemFlag::kListeGL);
    MultiFace* m = Nouveau(MultiFace::kFaceDeBloc, {}, {}, {2, 1, 0, 0}, MultiFace::kTailleMax, mur);
    m->SetTypeMF(1);
    EXPECT_EQ(m->ExecuteHistos(), 0);
    // Without the engine nothing of the face can be computed: the mesh is
    // emptied and keeps its history.
    EXPECT_EQ(m->GetNbPoint(), 0u);
    EXPECT_EQ(m->GetNbSegment(), 0u);
    EXPECT_EQ(m->GetCouleur(1), B(mur)->GetCouleur(1));
    EXPECT_EQ(m->GetCalquePropre(), 3);
    EXPECT_TRUE(B(mur)->Is(ElemFlag::kListeGL));
    Historique* h = nullptr;
    ASSERT_EQ(m->GetHistorique(&h), 0);
    EXPECT_EQ(h->GetNumFonction(), MultiFace::kFaceDeBloc);
    EXPECT_EQ(m->GetTaille(), uint32_t(m->GetHistoriquePos()) + Historique::TailleMemoire(0, 0));
}

// Two parallel walls 5 m apart, and the faces that look at each other.
class Toiture : public MaillagesBloc {
protected:
    void SetUp() override {
        MaillagesBloc::SetUp();
        sud = Mur({0, 0, 0}, {4000, 0, 0});
        nord = Mur({0, 5000, 0}, {4000, 5000, 0});
        m1 = FaceVers(sud, {0, 1, 0});
        m2 = FaceVers(nord, {0, -1, 0});
    }
    uint32_t sud = 0, nord = 0;
    int32_t m1 = 0, m2 = 0;
};

TEST_F(Toiture, TwoFacingWallsGiveAGableRoof) {
    MultiFace* m = Nouveau(MultiFace::kFonction1800, {SurFace(sud, m1), SurFace(nord, m2)}, {300000}, {6, 9, 2, 3});
    ASSERT_EQ(m->ExecuteHistos(), 0);
    const uint32_t id = Ajouter(m);
    m = M(id);
    ASSERT_EQ(m->GetNbPoint(), 6u);
    ASSERT_EQ(m->GetNbSegment(), 9u);
    ASSERT_EQ(m->GetNbFacette3(), 2u);
    ASSERT_EQ(m->GetNbFacette4(), 3u);
    const XPoint3 P0 = B(sud)->GetPtHaut(uint32_t(m1)), P1 = B(sud)->GetPtHaut(uint32_t(m1 + 1) & 3);
    const XPoint3 P2 = B(nord)->GetPtHaut(uint32_t(m2)), P3 = B(nord)->GetPtHaut(uint32_t(m2 + 1) & 3);
    ExpectPoint(m->GetPoint(0), P0.x, P0.y, P0.z);
    ExpectPoint(m->GetPoint(1), P1.x, P1.y, P1.z);
    ExpectPoint(m->GetPoint(2), P2.x, P2.y, P2.z);
    ExpectPoint(m->GetPoint(3), P3.x, P3.y, P3.z);
    // The ridge runs from the middle of P0-P3 to the middle of P1-P2, 3 m
    // above the eaves, halfway between the walls.
    ExpectPoint(m->GetPoint(4), (P0.x + P3.x) / 2, (P0.y + P3.y) / 2, 3000 + 300000);
    ExpectPoint(m->GetPoint(5), (P1.x + P2.x) / 2, (P1.y + P2.y) / 2, 3000 + 300000);
    EXPECT_NEAR(m->GetPoint(4).y, 2500, 1e-9);
    const uint32_t segments[9][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {4, 3}, {1, 5}, {5, 2}, {4, 5}};
    for (uint32_t i = 0; i < 9; ++i) {
        uint32_t a = 0, b = 0;
        m->GetSegment(i, a, b);
        EXPECT_EQ(a, segments[i][0]);
        EXPECT_EQ(b, segments[i][1]);
    }
    EXPECT_EQ(Triangle(*m, 0), (std::array<uint32_t, 3>{0, 4, 3}));
    EXPECT_EQ(Triangle(*m, 1), (std::array<uint32_t, 3>{1, 5, 2}));
    EXPECT_EQ(Quad(*m, 0), (std::array<uint32_t, 4>{0, 1, 2, 3}));
    EXPECT_EQ(Quad(*m, 1), (std::array<uint32_t, 4>{0, 4, 5, 1}));
    EXPECT_EQ(Quad(*m, 2), (std::array<uint32_t, 4>{2, 5, 4, 3}));
    EXPECT_TRUE(m->IsCoherent());
    // The history is back behind the arrays.
    Historique* h = nullptr;
    ASSERT_EQ(m->GetHistorique(&h), 0);
    EXPECT_EQ(h->GetNumFonction(), MultiFace::kFonction1800);
}

TEST_F(Toiture, BadFacesAndPointsLeaveTheRoofAsItWas) {
    struct Cas {
        const char* nom;
        std::vector<PntC> points;
        int16_t attendu;
    };
    const Cas cas[] = {
        {"face beyond the lateral ones", {SurFace(sud, 4), SurFace(nord, m2)}, -1},
        {"a modifier with high bits", {SurFace(sud, m1 | 0x10000), SurFace(nord, m2)}, -1},
        {"a negative modifier", {SurFace(sud, m1), SurFace(nord, -1)}, -1},
        {"no block", {SurFace(sud, m1), SurFace(4711, m2)}, -1},
        {"a single point", {SurFace(sud, m1)}, -1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        MultiFace* m = Nouveau(MultiFace::kFonction1800, c.points, {300000}, {6, 9, 2, 3});
        m->SetPoint(0, {1, 2, 3});
        const uint32_t taille = m->GetTaille();
        EXPECT_EQ(m->ExecuteHistos(), c.attendu);
        EXPECT_EQ(m->GetPoint(0), XPoint3(1, 2, 3));
        EXPECT_EQ(m->GetTaille(), taille);
    }
}

TEST_F(Toiture, ARecordOfOtherCountsIsGivenTheRoofsWhenItHasRoom) {
    // Room for the roof: it gets its six points.
    MultiFace* m = Nouveau(MultiFace::kFonction1800, {SurFace(sud, m1), SurFace(nord, m2)}, {300000}, {0, 0, 0, 0},
                           MultiFace::EvalueTaille(6, 9, 2, 3) + Historique::TailleMemoire(2, 1));
    ASSERT_EQ(m->ExecuteHistos(), 0);
    EXPECT_EQ(m->GetNbPoint(), 6u);
    EXPECT_EQ(m->GetNbFacette4(), 3u);
    EXPECT_EQ(m->GetTaille(), uint32_t(m->GetHistoriquePos()) + Historique::TailleMemoire(2, 1));
    Historique* h = nullptr;
    ASSERT_EQ(m->GetHistorique(&h), 0);
    EXPECT_EQ(h->GetNbPntC(), 2u);
    // No room: refused, nothing written past the record.
    m = Nouveau(MultiFace::kFonction1800, {SurFace(sud, m1), SurFace(nord, m2)}, {300000}, {1, 0, 0, 0});
    EXPECT_EQ(m->ExecuteHistos(), -1);
    EXPECT_EQ(m->GetNbPoint(), 1u);
}

// --- clean-up ---

TEST(MultiFaceNettoyage, EqualPointsAreMergedAndIndicesRenumbered) {
    Record m(4000);
    // Points 0 and 3 equal, 5 equal to 1: built by hand, as merging would
    // not let them in.
    const XPoint3 p[6] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 0, 0}, {0, 100, 0}, {100, 0, 0}};
    ASSERT_EQ(m->SetNbPointSegFac3Fac4(6, 3, 1, 1), 0);
    m->SetTaille(MultiFace::EvalueTaille(6, 3, 1, 1) - Historique::TailleMemoire(0, 0));
    for (uint32_t i = 0; i < 6; ++i)
        m->SetPoint(i, p[i]);
    m->SetSegment(0, 3, 4);
    m->SetSegment(1, 0, 5);
    m->SetSegment(2, 4, 2);
    const uint32_t t[3] = {3, 4, 5};
    m->SetFacette3(0, t);
    const uint32_t q[4] = {0, 1, 2, 4};
    m->SetFacette4(0, q);
    m->SetFlag4(0, 9);
    const uint32_t avant = m->GetTaille();
    const uint32_t capacite = m->GetTailleMax();
    EXPECT_EQ(m->OptimisePoint(), 2 * MultiFace::kTaillePoint);
    EXPECT_EQ(m->GetTaille(), avant - 2 * MultiFace::kTaillePoint);
    EXPECT_EQ(m->GetTailleMax(), capacite - 2 * MultiFace::kTaillePoint);
    ASSERT_EQ(m->GetNbPoint(), 4u);
    EXPECT_EQ(m->GetPoint(3), XPoint3(0, 100, 0));
    uint32_t a = 0, b = 0;
    m->GetSegment(0, a, b);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 3u);
    m->GetSegment(1, a, b);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 1u);
    m->GetSegment(2, a, b);
    EXPECT_EQ(a, 3u);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(Triangle(*m, 0), (std::array<uint32_t, 3>{0, 3, 1}));
    EXPECT_EQ(Quad(*m, 0), (std::array<uint32_t, 4>{0, 1, 2, 3}));
    EXPECT_EQ(m->GetFlag4(0), 0u);
    EXPECT_TRUE(m->IsCoherent());
    EXPECT_EQ(m->OptimisePoint(), 0u);
}

TEST(MultiFaceNettoyage, RepeatedItemsShrinkToTheFirst) {
    Record m(4000);
    const XPoint3 A{0, 0, 0}, B{1000, 0, 0}, C{1000, 1000, 0}, D{0, 1000, 0};
    m->AjouterSegment(A, B);
    m->AjouterSegment(A, B);
    m->AjouterSegment(B, A);
    m->AjouterSegment(B, C);
    m->AjouterFacette3(A, B, C);
    m->AjouterFacette3(A, B, C);
    m->AjouterFacette3(B, C, A);  // another order: kept
    m->AjouterFacette4(A, B, C, D);
    m->AjouterFacette4(A, B, C, D);
    m->AjouterFacette4(A, B, C, D);
    m->SetFlag4(0, 5);
    const uint32_t avant = m->GetTaille();
    const uint32_t retire = m->Optimise();
    EXPECT_EQ(m->GetNbSegment(), 2u);
    EXPECT_EQ(m->GetNbFacette3(), 2u);
    EXPECT_EQ(m->GetNbFacette4(), 1u);
    EXPECT_EQ(m->GetTaille(), avant - retire);
    EXPECT_EQ(m->GetTaille(), MultiFace::EvalueTaille(4, 2, 2, 1) - Historique::TailleMemoire(0, 0));
    uint32_t a = 0, b = 0;
    m->GetSegment(1, a, b);
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(Triangle(*m, 1), (std::array<uint32_t, 3>{1, 2, 0}));
    EXPECT_EQ(m->GetFlag4(0), 5u);
    EXPECT_EQ(m->Optimise(), 0u);
}

TEST(MultiFaceNettoyage, TheHistoryFollowsTheShrinkingArrays) {
    Record m(4000);
    for (int i = 0; i < 3; ++i)
        m->AjouterSegment({0, 0, 0}, {1000, 0, 0});
    Historique* h = nullptr;
    ASSERT_EQ(m->GetNewHistorique(&h, MultiFace::kFonction1800, 2, 1), 0);
    h->SetParam(42.0, 1);
    m->FlagON(ElemFlag::kHistorique);
    m->CalculTaille(MultiFace::kFonction1800);
    EXPECT_EQ(m->Optimise(), 2 * MultiFace::kTailleSegment);
    ASSERT_EQ(m->GetHistorique(&h), 0);
    double v = 0;
    EXPECT_EQ(h->GetParam(&v, 1), 0);
    EXPECT_EQ(v, 42.0);
    EXPECT_EQ(m->GetTaille(), uint32_t(m->GetHistoriquePos()) + Historique::TailleMemoire(2, 1));
}

}  // namespace

namespace {

TEST_F(MaillagesBloc, PointsOfAPlacedDatabaseMergeWhereTheyAreShown) {
    TolerancesMoteur tolerances;
    TMatrice4 deplacement;
    deplacement.SetTranslate(1000, 0, 0);
    const XVecteur3 echelle(1, 1, 1);
    base->SetMatrice(&deplacement, &echelle);
    base->SetUseMatrice(1);
    MultiFace* m = Nouveau(MultiFace::kFonction1800, {}, {}, {1, 0, 0, 0}, 4000);
    m->SetPoint(0, {0, 0, 0});
    // Point 0 is shown at x = 1000: a point there merges with it, one at
    // its stored place does not.
    EXPECT_EQ(m->AjouterPoint({1001, 0, 0}), 0u);
    EXPECT_EQ(m->AjouterPoint({0, 0, 0}), 1u);
    base->SetUseMatrice(0);
}

}  // namespace
