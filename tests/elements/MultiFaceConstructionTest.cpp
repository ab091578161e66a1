// Building a face mesh: merging points, appending segments and facets, the
// full record, and the history carried behind the arrays.
#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "database/Historique.h"
#include "elements/MultiFace.h"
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

}  // namespace
