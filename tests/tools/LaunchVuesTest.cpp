// The tool library's launch installs the view, zoom and viewpoint-tool
// command handlers and removes them at exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "application/InterfaceFonction.h"
#include "application/LaunchFixture.h"
#include "application/MenusKiV.h"
#include "tools/CommandesPlan.h"
#include "tools/FabriqueFonctionsKiv.h"
#include "tools/FoncCoup.h"
#include "tools/FoncPers.h"
#include "tools/FoncZoom.h"
#include "tools/OutilsAtLaunch.h"

namespace {

// Looks up the command handlers that TOutils_AtLaunch has put in place, one Gestionnaire value at
// a time: each needs a traiter function and the expected connait predicate, which is then tried on
// sample command numbers. Two tests go on to the installed factory, for the tools it builds and
// the names it gives. Tear-down checks that the handlers are gone.
class LaunchVues : public kiv::tests::Launch {
protected:
    void SetUp() override {
        Launch::SetUp();
        ASSERT_EQ(TOutils_AtLaunch(), 0);
    }
    void TearDown() override {
        TOutils_AtExit();
        // Checked before Launch::TearDown, so that the cleared pointers are the work of
        // TOutils_AtExit and not of the base fixture.
        for (Gestionnaire g : {Gestionnaire::kPlan, Gestionnaire::kZoom, Gestionnaire::kPers})
            EXPECT_EQ(GetGestionnaireCommandes(g).traiter, nullptr);
        Launch::TearDown();
    }
};

TEST_F(LaunchVues, ViewCommands) {
    const GestionnaireCommandes& g = GetGestionnaireCommandes(Gestionnaire::kPlan);
    ASSERT_NE(g.traiter, nullptr);
    EXPECT_EQ(g.connait, &EstCommandePlan);
    EXPECT_TRUE(g.connait(32213));
    EXPECT_TRUE(g.connait(3022));
    EXPECT_FALSE(g.connait(32218));
}

TEST_F(LaunchVues, ZoomCommands) {
    const GestionnaireCommandes& g = GetGestionnaireCommandes(Gestionnaire::kZoom);
    ASSERT_NE(g.traiter, nullptr);
    EXPECT_EQ(g.connait, &EstCommandeZoom);
    EXPECT_TRUE(g.connait(31009));
    EXPECT_FALSE(g.connait(31021));
}

TEST_F(LaunchVues, ViewpointToolCommands) {
    const GestionnaireCommandes& g = GetGestionnaireCommandes(Gestionnaire::kPers);
    ASSERT_NE(g.traiter, nullptr);
    EXPECT_EQ(g.connait, &EstCommandeOutilPers);
    EXPECT_TRUE(g.connait(27013));
    EXPECT_FALSE(g.connait(27002));
    FabriqueFonctions* f = GetFabriqueFonctions();
    ASSERT_EQ(f, &GetFabriqueFonctionsKiv());
    std::unique_ptr<InterfaceFonction> pers(f->Creer(27000));
    // dynamic_cast gives null for a null pointer as well as for an unrelated class, so one check
    // covers both; a subclass of FoncPers would pass.
    EXPECT_NE(dynamic_cast<FoncPers*>(pers.get()), nullptr);
    std::unique_ptr<InterfaceFonction> coupe(f->Creer(32204));
    EXPECT_NE(dynamic_cast<FoncCoup*>(coupe.get()), nullptr);
    std::unique_ptr<InterfaceFonction> cadre(f->Creer(32305));
    EXPECT_NE(dynamic_cast<FoncCadrerPrint*>(cadre.get()), nullptr);
}

// Every command of the View menu has a name in the tool catalogue, which the
// message line shows after the command instead of "?".
TEST_F(LaunchVues, EveryViewMenuCommandHasAName) {
    FabriqueFonctions* f = GetFabriqueFonctions();
    ASSERT_NE(f, nullptr);
    const std::vector<MenuKiV> menus = ChargerMenusKiV();
    const auto vue = std::find_if(menus.begin(), menus.end(), [](const MenuKiV& m) { return m.numero == 15; });
    // Stops the test when no menu has numero 15, since the loop below would otherwise dereference
    // the end iterator.
    ASSERT_NE(vue, menus.end());
    for (const ItemMenuKiV& i : vue->items)
        if (i.commande != 0) {
            // EXPECT lets the loop go on after a failure, so one run reports every unnamed command
            // with its menu text.
            EXPECT_STRNE(f->GetTexte(i.commande, 0), "?") << i.commande << " " << i.texte;
        }
}

}  // namespace
