// Face meshes at launch: the perspective engine computes the visible part of
// a block's face, and the database's replay rebuilds it.
#include <gtest/gtest.h>

#include "LaunchFixture.h"
#include "database/Regeneration.h"
#include "elements/Bloc.h"
#include "elements/MultiFace.h"
#include "elements/Ouv.h"
#include "perspective/MultiFaceFiltre.h"

namespace {

class LaunchMultiFace : public kiv::tests::LaunchElements {
protected:
    // An axis-parallel wall 10000 long along x, 200 thick, 3000 high.
    uint32_t Mur() { return MurDroit(0, 100, 10000, -100, 3000); }
    // A 900 wide, 2150 high door cut into the wall at x, from its history.
    void Porte(uint32_t mur, double x) {
        Ouv* o = base->Nouveau<Ouv>(1, 5);
        o->IOuv(base.get(), nullptr, 0, mur);
        Historique* h = nullptr;
        ASSERT_EQ(o->GetNewHistorique(&h, Ouv::kOuverture, 1, 5), 0);
        PntC p;
        const XPoint3 clic(x, 100, 1000);
        p.Init(&clic);
        h->SetPntC(p, 1);
        const double valeurs[5] = {900, 2150, 0, 0, 2};
        for (uint32_t i = 0; i < 5; ++i)
            h->SetParam(valeurs[i], i + 1);
        ASSERT_EQ(o->ExecuteHistos(), 0);
        ASSERT_EQ(base->AjouterElement(o, 0, 0), 0);
        base->Unlock();
        base->GetElem(mur)->MiseAJourFamille(0);
        base->Unlock();
    }
    // The lateral face of the wall lying in y = 100.
    uint32_t FaceAvant(uint32_t mur) {
        auto* b = static_cast<Bloc*>(base->GetElem(mur));
        base->Unlock();
        for (uint32_t f = 0; f < 4; ++f) {
            XPoint3 c[4];
            b->GetContourFace(f, c);
            if (c[0].y == 100 && c[1].y == 100 && c[2].y == 100 && c[3].y == 100)
                return f;
        }
        ADD_FAILURE() << "no face in y = 100";
        return 0;
    }
    // The face mesh of that face of the wall, as the junction tools create
    // it: room for a whole face, the 1899 history; not yet computed.
    uint32_t Face(uint32_t mur, uint32_t face) {
        MultiFace* m = MultiFace::Nouveau(*base, MultiFace::CalculTailleMax());
        EXPECT_NE(m, nullptr);
        EXPECT_EQ(m->IMultiFace(base.get(), nullptr, 0, 0, 0, 0), 0);
        m->SetTypeMF(int16_t(face));
        m->SetIDPere(mur);
        m->FlagON(ElemFlag::kPartieGeneree);
        Historique* h = nullptr;
        EXPECT_EQ(m->GetNewHistorique(&h, MultiFace::kFaceDeBloc, 0, 0), 0);
        m->FlagON(ElemFlag::kHistorique);
        m->CalculTaille(MultiFace::kFaceDeBloc);
        EXPECT_EQ(base->AjouterElement(m, 0, 0), 0);
        const uint32_t id = m->GetID();
        base->Unlock();
        base->GetElem(mur)->MiseAJourFamille(0);
        base->Unlock();
        return id;
    }
    MultiFace* M(uint32_t id) {
        auto* m = static_cast<MultiFace*>(base->GetElem(id));
        base->Unlock();
        return m;
    }
    static double AireQuads(MultiFace& m) {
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
};

TEST_F(LaunchMultiFace, TheFaceOfAWallIsItsVisiblePartAroundTheDoor) {
    EXPECT_EQ(&GetServicesMultiFace(), &kiv::perspective::GetServicesMultiFaceKiv());

    const uint32_t mur = Mur();
    Porte(mur, 5000);
    const uint32_t face = FaceAvant(mur);
    const uint32_t id = Face(mur, face);
    ASSERT_EQ(Regeneration::ExecuteHistorique(*base, id), 0);
    MultiFace& m = *M(id);
    EXPECT_TRUE(m.IsCoherent());
    // The face less the door, within the engine's fixed-point precision.
    EXPECT_NEAR(AireQuads(m), 10000.0 * 3000 - 900.0 * 2150, 30000.0);
    // No point of the mesh lies inside the door.
    for (uint32_t i = 0; i < m.GetNbPoint(); ++i) {
        const XPoint3 p = m.GetPoint(i);
        EXPECT_NEAR(p.y, 100, 1e-6);
        EXPECT_FALSE(p.x > 4560 && p.x < 5440 && p.z < 2140) << p.x << " " << p.z;
    }
    // The outline of the face and of the door are lines of the mesh.
    EXPECT_GE(m.GetNbSegment(), 7u);
    // The history is back behind the arrays, and the record is tight.
    Historique* h = nullptr;
    ASSERT_EQ(m.GetHistorique(&h), 0);
    EXPECT_EQ(h->GetNumFonction(), MultiFace::kFaceDeBloc);
    EXPECT_LE(m.GetTaille(), MultiFace::CalculTailleMax());

    // Replayed again, the face is the same.
    const uint32_t points = m.GetNbPoint();
    const uint32_t quads = m.GetNbFacette4();
    ASSERT_EQ(Regeneration::ExecuteHistorique(*base, id), 0);
    EXPECT_EQ(M(id)->GetNbPoint(), points);
    EXPECT_EQ(M(id)->GetNbFacette4(), quads);
}

}  // namespace
