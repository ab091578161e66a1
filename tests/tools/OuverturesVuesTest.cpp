// The openings by corners cut from a wall seen in axonometry and in
// elevation, by clicks on the screen: the corners lie on the face the
// cursor shows, not where the line of sight meets the work plane.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/Alerte.h"
#include "tools/FoncCrOuv.h"
#include "tools/OuvertureHarness.h"

namespace {

class OuverturesVues : public OuvertureHarness {
protected:
    void SetUp() override {
        OuvertureHarness::SetUp();
        OutilHarness::Cliquer(QPoint(400, 300));
        PlanTravail(0);
        // 4 m long, 20 cm thick, its front face at y = -10000.
        mur = Mur(XPoint3(0, 0, 0), XPoint3(400000, 0, 0));
    }
    // The pixel where the view shows p.
    QPoint Pixel(const XPoint3& p) {
        TDessin* d = doc->GetDessin();
        const XPoint2 v = d->Projette(p);
        double X = 0, Y = 0;
        d->UserToDeviceCoord(v.x, v.y, &X, &Y);
        return QPoint(int(std::lround(X)), int(std::lround(Y)));
    }
    // The view of `commande` at 1/600 around `centre`.
    void Vue(int16_t commande, const XPoint3& centre = XPoint3(150000, 0, 140000)) {
        EXPECT_TRUE((*driver)->Command(commande));
        (*driver)->Drain();
        d = doc->GetDessin();
        d->SetScale(XPoint2(d->Projette(centre)), 1, 600, 1);
    }
    void Clics(int16_t commande, const std::vector<XPoint3>& coins) {
        EXPECT_TRUE((*driver)->Command(commande));
        (*driver)->Drain();
        for (const XPoint3& p : coins) {
            const QPoint q = Pixel(p);
            Bouger(q);
            Cliquer(q);
        }
    }
    uint32_t mur = 0;
    TDessin* d = nullptr;
};

const std::vector<XPoint3> kDeuxCoins = {{100000, -10000, 80000}, {200000, -10000, 200000}};
const std::vector<XPoint3> kQuatreCoins = {
    {100000, -10000, 80000}, {200000, -10000, 80000}, {200000, -10000, 200000}, {100000, -10000, 200000}};

TEST_F(OuverturesVues, CornersOnTheFaceSeenFromTheSide) {
    struct Cas {
        int16_t vue;
        int16_t commande;
    } cas[] = {{32201, 1119}, {32201, 1118}, {32206, 1119}, {32206, 1118}};
    for (const Cas& c : cas) {
        Vue(c.vue);
        Clics(c.commande, c.commande == 1119 ? kDeuxCoins : kQuatreCoins);
        const std::vector<uint32_t> ouv = Ouvertures();
        ASSERT_EQ(ouv.size(), 1u) << c.vue << " " << c.commande << ": " << (*driver)->MessageLine();
        EXPECT_EQ(Pere(ouv[0]), mur);
        const Boite b = Etendue(ouv[0]);
        const double tol = 1500;  // a pixel at 1/600 is about 8.5 mm
        EXPECT_NEAR(b.x0, 100000, tol) << c.vue << " " << c.commande;
        EXPECT_NEAR(b.x1, 200000, tol) << c.vue << " " << c.commande;
        EXPECT_NEAR(b.z0, 80000, tol) << c.vue << " " << c.commande;
        EXPECT_NEAR(b.z1, 200000, tol) << c.vue << " " << c.commande;
        Annuler();
        ASSERT_TRUE(Ouvertures().empty());
    }
}

// Corners where the cursor shows no wall build nothing and say why.
TEST_F(OuverturesVues, CornersBesideTheWallAreRefused) {
    struct Cas {
        int16_t vue;
        int16_t commande;
        XPoint3 centre;
        std::vector<XPoint3> coins;
    } cas[] = {
        {32206, 1119, {0, 0, 140000}, {{-60000, -10000, 80000}, {-20000, -10000, 200000}}},
        {32206, 1118, {0, 0, 140000}, {{-60000, -10000, 80000}, {-20000, -10000, 80000}, {-20000, -10000, 200000},
                       {-60000, -10000, 200000}}},
        {32201, 1119, {150000, 0, 140000}, {{100000, -10000, 300000}, {200000, -10000, 400000}}},
        {32201, 1118, {450000, 0, 140000}, {{460000, -10000, 80000}, {520000, -10000, 80000}, {520000, -10000, 200000},
                       {460000, -10000, 200000}}},
    };
    for (const Cas& c : cas) {
        Vue(c.vue, c.centre);
        Clics(c.commande, c.coins);
        EXPECT_TRUE(Ouvertures().empty()) << c.vue << " " << c.commande;
        EXPECT_EQ((*driver)->MessageLine(), GetKivMessage(298)) << c.vue << " " << c.commande;
    }
}

}  // namespace
