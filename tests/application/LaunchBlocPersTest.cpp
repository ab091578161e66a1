// Blocks at launch: their explosion and exports take the block's edges and
// faces from the perspective engine, cut by the block's own masks.
#include <gtest/gtest.h>

#include "LaunchFixture.h"
#include "database/ProcAction.h"
#include "elements/Bloc.h"
#include "perspective/BlocPers.h"

namespace {

class Compte : public ProcAction {
public:
    int16_t ActionSeg(const XPoint3&, const XPoint3&) override {
        ++segments;
        return 0;
    }
    int16_t ActionFac4(const XPoint3&, const XPoint3&, const XPoint3&, const XPoint3&) override {
        ++faces;
        return 0;
    }
    int16_t ActionNormal(const XVecteur3&) override {
        ++normales;
        return 0;
    }
    int32_t segments = 0;
    int32_t faces = 0;
    int32_t normales = 0;
};

}  // namespace

// A box explodes into its twelve edges, each after its normal, and its six
// faces, each after its normal, with their outlines.
TEST_F(LaunchElements, TheBlockExplodesThroughThePerspectiveEngine) {
    EXPECT_EQ(&GetServicesBlocPers(), &kiv::perspective::GetServicesBlocPersKiv());
    const XPoint3 bas[4] = {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}};
    const XPoint3 haut[4] = {{0, 0, 1000}, {1000, 0, 1000}, {1000, 1000, 1000}, {0, 1000, 1000}};
    Bloc* b = base->Nouveau<Bloc>();
    b->IBloc(bas, haut, base.get(), nullptr, 0);
    ASSERT_EQ(base->AjouterElement(b, 0, 0), 0);
    const uint32_t id = b->GetID();
    base->Unlock();
    Compte c;
    Bloc* bloc = static_cast<Bloc*>(base->GetElem(id));
    EXPECT_EQ(bloc->DoExplosion(c), 0);
    base->Unlock();
    EXPECT_EQ(c.normales, 12 + 6);
    // The faces' outlines lie on the edges, which the edge mask takes out.
    EXPECT_EQ(c.segments, 12);
    EXPECT_EQ(c.faces, 6);
}
