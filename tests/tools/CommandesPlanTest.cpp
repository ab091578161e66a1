// The view commands: stored viewpoints, standard views, turning and moving
// the observer, recentring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "application/MenusKiV.h"
#include "platform/qt/TEventHandler.h"
#include "tools/CommandesPlan.h"
#include "tools/FoncChoixProj.h"
#include "tools/VueHarness.h"
#include "values/ProjParam.h"

namespace {

class CommandesPlanTest : public VueHarness {
protected:
    Photo Courante() { return d->GetPhoto(uint32_t(d->GetIndexPhoto())); }
};

TEST_F(CommandesPlanTest, StandardViewsKeepTheirSlotsScale) {
    struct Cas {
        int16_t commande;
        int32_t slot;
        XPoint3 obs;
    } cas[] = {
        {32205, 5, {-1000, 0, 100000}},    {32252, 5, {1000, 0, 100000}},
        {32206, 6, {0, -1000, 100000}},    {32253, 6, {0, 1000, 100000}},
        {32337, 1, {-1000, 1000, 100000}}, {32343, 1, {1000, 1000, 100000}},
    };
    for (const Cas& c : cas) {
        Commande(c.commande);
        EXPECT_EQ(d->GetIndexPhoto(), c.slot) << c.commande;
        ExpectPt(Courante().GetCible(), XPoint3(0, 0, 100000));
        ExpectPt(Courante().GetObs(), c.obs);
    }
    // A scale the user set in slot 5 stays with it.
    Commande(32205);
    d->SetScale(XPoint2(0, 0), 1, 123, 1);
    Commande(32200);
    EXPECT_EQ(d->GetIndexPhoto(), 0);
    Commande(32205);
    EXPECT_EQ(Courante().GetDenominateur(), 123);
    XPoint2 o;
    int32_t n = 0, den = 0;
    d->GetEchelle(o, n, den);
    EXPECT_EQ(den, 123);
    // The diagonal views take slot 5's record.
    Commande(32339);
    EXPECT_EQ(Courante().GetDenominateur(), 123);
}

TEST_F(CommandesPlanTest, TiltNeverPassesTheVertical) {
    Commande(32205);  // from the west, level
    double z = Courante().GetObs().z;
    int refus = 0;
    for (int i = 0; i < 12; ++i) {
        Commande(32213);
        const XPoint3 o = Courante().GetObs();
        EXPECT_LE(o.x, 1e-6) << "step " << i;  // still on the west side
        if (o.z > z + 1e-9)
            z = o.z;
        else
            ++refus;
    }
    // Fifteen-degree steps: six raise it up to the vertical, the others are
    // refused.
    EXPECT_EQ(refus, 6);
    EXPECT_NEAR(z, 100000 + 1000, 1e-3);
    ExpectPt(Courante().GetCible(), XPoint3(0, 0, 100000));
    // And a lowering step turns it back down.
    Commande(32214);
    EXPECT_LT(Courante().GetObs().z, z);
}

TEST_F(CommandesPlanTest, TurnAroundTheTarget) {
    Commande(32206);  // from the south
    Commande(32212);  // counter-clockwise seen from above
    const XPoint3 o = Courante().GetObs();
    EXPECT_NEAR(o.x, 1000 * std::sin(M_PI / 12), 1e-6);
    EXPECT_NEAR(o.y, -1000 * std::cos(M_PI / 12), 1e-6);
    Commande(32211);
    ExpectPt(Courante().GetObs(), XPoint3(0, -1000, 100000), 1e-6);
}

TEST_F(CommandesPlanTest, ForwardBackAndSideways) {
    Vue(2, XPoint3(0, 1000000, 0), XPoint3(0, 0, 0));  // a perspective looking north
    const Photo depart = Courante();
    Commande(32216);
    ExpectPt(Courante().GetObs(), XPoint3(0, -50000, 0), 1e-6);
    Commande(32215);
    ExpectPt(Courante().GetObs(), depart.GetObs(), 1e-6);
    ExpectPt(Courante().GetCible(), depart.GetCible(), 1e-6);
    // The old number works as the new one and answers 0.
    EXPECT_EQ(doc->DoMenuChoice(3022), 0);
    ExpectPt(Courante().GetObs(), XPoint3(0, 50000, 0), 1e-6);
    Commande(32231);
    ExpectPt(Courante().GetObs(), XPoint3(-50000, 50000, 0), 1e-6);
    ExpectPt(Courante().GetCible(), XPoint3(-50000, 1050000, 0), 1e-6);
    Commande(32233);
    EXPECT_NEAR(Courante().GetObs().z, 50000, 1e-6);
}

TEST_F(CommandesPlanTest, PlanViewIgnoresStepsAndCentresByZoom) {
    const Photo avant = d->GetPhoto(0);
    Commande(32213);
    Commande(32231);
    EXPECT_EQ(d->GetIndexPhoto(), 0);
    EXPECT_TRUE(d->GetPhoto(0).GetObs() == avant.GetObs());
    EXPECT_EQ(DoCmdPlan(*doc, 32244), 0);
    EXPECT_EQ(DoCmdPlan(*doc, 32999), TKivDoc::kPasPourMoi);
    // The walking tool comes from the view commands.
    EXPECT_NE(dynamic_cast<FoncChoixProj*>(Commande(32219)), nullptr);
}

TEST_F(CommandesPlanTest, RecentringKeepsTheViewingDirection) {
    Commande(32206);
    const XVecteur3 v = Courante().GetObs() - Courante().GetCible();
    Commande(32217);
    ExpectVec(Courante().GetObs() - Courante().GetCible(), v, 1e-6);
}

TEST_F(CommandesPlanTest, KeysOfTheDrawingView) {
    Commande(32206);
    DocumentFixture::Vue(doc)->BecomeTarget();
    Touche(Qt::Key_Right, "");
    EXPECT_NEAR(Courante().GetObs().x, 1000 * std::sin(M_PI / 12), 1e-6);
    d->SetScale(XPoint2(0, 0), 1, 5000, 1);
    Touche(Qt::Key_Less, "<");
    EXPECT_EQ(Courante().GetDenominateur(), 10000);
    Touche(Qt::Key_Greater, ">");
    EXPECT_EQ(Courante().GetDenominateur(), 5000);
}

// Every item of the View menu can be chosen in a drawing document.
TEST_F(CommandesPlanTest, EveryViewMenuItemIsAvailable) {
    const std::vector<MenuKiV> menus = ChargerMenusKiV();
    const auto vue =
        std::find_if(menus.begin(), menus.end(), [](const MenuKiV& m) { return m.numero == 15; });
    ASSERT_NE(vue, menus.end());
    kiv::qt::CommandEnabler e;
    doc->DoSetupMenus(e);
    for (const ItemMenuKiV& i : vue->items)
        if (i.commande != 0) {
            EXPECT_TRUE(e.IsEnabled(i.commande)) << i.commande << " " << i.texte;
        }
}

}  // namespace
