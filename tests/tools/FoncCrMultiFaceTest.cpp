// The roof tool through the document: a two-slope roof between the faces of
// two walls, its record and history, one undo, and clicks on no wall.
#include <gtest/gtest.h>

#include "database/ElemFabrique.h"
#include "foundation/Alerte.h"
#include "tools/FoncCrMultiFace.h"
#include "tools/MurHarness.h"

namespace {

class OutilToit : public MurHarness {
protected:
    // The meshes made by the roof tool (not the faces of the walls).
    std::vector<uint32_t> Toits() {
        std::vector<uint32_t> out;
        for (uint32_t id : Mailles()) {
            ElemBase* e = base->GetElem(id);
            ::Historique* h = nullptr;
            if (e->HasHistorique() && e->GetHistorique(&h) == 0 && h->GetNumFonction() == 1800) out.push_back(id);
            base->Unlock();
        }
        return out;
    }
};

TEST_F(OutilToit, ARoofBetweenTwoWallFaces) {
    const uint32_t m1 = Mur(XPoint3(0, 0, 0), XPoint3(500000, 0, 0));
    const uint32_t m2 = Mur(XPoint3(0, 400000, 0), XPoint3(500000, 400000, 0));
    ASSERT_NE(m1, 0u);
    ASSERT_NE(m2, 0u);
    Outil<FoncCrMultiFace>(1800);
    // Each click inside a wall, near its face towards the other, halfway up.
    Clic(XPoint3(250000, 1000, 100000));
    Clic(XPoint3(250000, 399000, 100000));
    const auto t = Toits();
    ASSERT_EQ(t.size(), 1u);
    auto* m = static_cast<MultiFace*>(base->GetElem(t[0]));
    EXPECT_EQ(m->GetNbPoint(), 6u);
    EXPECT_EQ(m->GetNbSegment(), 9u);
    EXPECT_EQ(m->GetNbFacette3(), 2u);
    EXPECT_EQ(m->GetNbFacette4(), 3u);
    ::Historique* h = nullptr;
    ASSERT_EQ(m->GetHistorique(&h), 0);
    EXPECT_EQ(h->GetNbPntC(), 2u);
    double valeur = 0;
    h->GetParam(&valeur, 1);
    EXPECT_EQ(valeur, 300000.0);
    const uint32_t murs[2] = {m1, m2};
    for (uint32_t i = 0; i < 2; ++i) {
        PntC* c = nullptr;
        ASSERT_EQ(h->GetPntCPtr(&c, i + 1), 0);
        EXPECT_EQ(c->GetId1(), murs[i]);
        EXPECT_GE(c->GetMod1(), 0);
        EXPECT_LE(c->GetMod1(), 3);
    }
    // The ridge stands 3 m above the eaves, halfway between the walls.
    const XPoint3 eave = m->GetPoint(0), ridge = m->GetPoint(4);
    EXPECT_NEAR(ridge.z - eave.z, 300000.0, 1e-6);
    EXPECT_NEAR(ridge.y, 200000.0, 1e-6);
    const uint32_t taille = ElemFabrique::TailleOrigine(m) + ::Historique::TailleDisque(2, 1);
    base->Unlock();
    EXPECT_EQ(taille, 640u);
    Annuler();
    EXPECT_TRUE(Toits().empty());
    EXPECT_EQ(Blocs().size(), 2u);
}

TEST_F(OutilToit, TwoClicksOnEmptySpaceBuildNothing) {
    Outil<FoncCrMultiFace>(1800);
    const int32_t avant = Elements();
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(500000, 500000, 0));
    EXPECT_EQ(Elements(), avant);
    EXPECT_EQ((*driver)->MessageLine(doc), GetKivMessage(5));
}

}  // namespace
