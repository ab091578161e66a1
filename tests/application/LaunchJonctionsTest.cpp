// The junction trims the launch installs with the element services: an L
// junction mitres two real walls, a T junction cuts one wall at the other's
// face, and a failed L trim leaves both walls as they were.
#include <gtest/gtest.h>

#include "LaunchFixture.h"
#include "database/ElemRelation.h"
#include "database/ServicesElements.h"
#include "elements/Bloc.h"
#include "elements/ServicesElementsKiv.h"

namespace {

using kiv::tests::LaunchElements;

void ExpectPt(const XPoint3& p, const XPoint3& q) {
    EXPECT_NEAR(p.x, q.x, 1e-6);
    EXPECT_NEAR(p.y, q.y, 1e-6);
    EXPECT_NEAR(p.z, q.z, 1e-6);
}

class LaunchJonctions : public LaunchElements {
protected:
    // A wall 200 wide and 3000 high on the line from a to b (corners 0 and 3
    // at a, face 0 on the left).
    uint32_t Mur(const XPoint3& a, const XPoint3& b) {
        XVecteur3 g = XVecteur3(0, 0, 1) ^ (b - a);
        g.Normer(100);
        const XPoint3 bas[4] = {a + g, b + g, b - g, a - g};
        XPoint3 haut[4];
        for (int i = 0; i < 4; ++i)
            haut[i] = bas[i] + XVecteur3(0, 0, 3000);
        return Bloc8(bas, haut);
    }
    Bloc* B(uint32_t id) {
        auto* b = static_cast<Bloc*>(base->GetElem(id));
        base->Unlock();
        return b;
    }
};

TEST_F(LaunchJonctions, TheElementServicesTrimJoinedWalls) {
    auto& s = kiv::database::GetServicesElements();
    ASSERT_EQ(&s, &kiv::elements::GetServicesElementsKiv());

    // L: a corner at (1000, 0) between a wall along +x and one along +y.
    const uint32_t a = Mur(XPoint3(0, 0, 0), XPoint3(1000, 0, 0));
    const uint32_t b = Mur(XPoint3(1000, 0, 0), XPoint3(1000, 1000, 0));
    int16_t f1 = 1, f2 = 3;
    ASSERT_TRUE(s.IntersectionBlocL(B(a), B(b), &f1, &f2));
    EXPECT_EQ(f1, 1);
    EXPECT_EQ(f2, 3);
    ExpectPt(B(a)->GetPtBas(2), XPoint3(1100, -100, 0));
    ExpectPt(B(b)->GetPtBas(3), XPoint3(1100, -100, 0));
    ExpectPt(B(a)->GetPtBas(1), XPoint3(900, 100, 0));

    // T: a wall stopped on the side of another.
    const uint32_t c = Mur(XPoint3(0, 5000, 0), XPoint3(2000, 5000, 0));
    const uint32_t d = Mur(XPoint3(1000, 5500, 0), XPoint3(1000, 6000, 0));
    ASSERT_TRUE(s.IntersectionBlocT(B(d), B(c), 3, 0));
    EXPECT_NEAR(B(d)->GetPtBas(0).y, 5100, 1e-6);
    EXPECT_NEAR(B(d)->GetPtBas(3).y, 5100, 1e-6);

    // Walls in line cannot be mitred: neither moves.
    const uint32_t e = Mur(XPoint3(0, 9000, 0), XPoint3(1000, 9000, 0));
    const uint32_t f = Mur(XPoint3(1000, 9000, 0), XPoint3(2000, 9000, 0));
    const XPoint3 avant = B(e)->GetPtBas(1);
    f1 = 1;
    f2 = 3;
    EXPECT_FALSE(s.IntersectionBlocL(B(e), B(f), &f1, &f2));
    ExpectPt(B(e)->GetPtBas(1), avant);
    EXPECT_EQ(f1, 1);
}

}  // namespace
