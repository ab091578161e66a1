// After the tool library's launch every dimension command builds its tool
// through the real factory; 1513, which only histories use, builds none.
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "application/InterfaceFonction.h"
#include "application/LaunchFixture.h"
#include "tools/FabriqueFonctionsKiv.h"
#include "tools/FoncCrCotation.h"
#include "tools/FoncDepTextCot.h"
#include "tools/OutilsAtLaunch.h"

namespace {

// Launches the tool library on top of the base launch fixture, then drives the installed factory
// through a table of dimension commands. For a command, the factory must say it knows the number,
// build a tool of exactly the listed class and stamp the number on it. Exit runs in reverse order
// of launch. A failed assertion in SetUp skips the test body, yet TearDown still runs, so
// TOutils_AtExit is called even after a launch that returned non-zero.
class LaunchCotations : public Launch {
protected:
    void SetUp() override {
        Launch::SetUp();
        ASSERT_EQ(TOutils_AtLaunch(), 0);
    }
    void TearDown() override {
        TOutils_AtExit();
        Launch::TearDown();
    }
};

TEST_F(LaunchCotations, EveryDimensionCommandHasItsTool) {
    FabriqueFonctions* f = GetFabriqueFonctions();
    ASSERT_EQ(f, &GetFabriqueFonctionsKiv());
    struct Cas {
        int16_t commande;
        const std::type_info& type;
    };
    const Cas cas[] = {
        {1500, typeid(FoncCrCotation)},    {1501, typeid(FoncCrCotAuto)},   {1511, typeid(FoncCrCotAuto)},
        {1516, typeid(FoncCrCotAuto)},     {1517, typeid(FoncCrCotAuto)},   {1512, typeid(FoncCrCotAuto3)},
        {1518, typeid(FoncCrCotAuto3)},    {1502, typeid(FoncCrCotChaine)}, {1503, typeid(FoncCrCotChaine)},
        {1514, typeid(FoncCrCotChaine)},   {1504, typeid(FoncCrCotRadial)}, {1505, typeid(FoncCrCotRadial)},
        {1506, typeid(FoncCrCotRadial)},   {1507, typeid(FoncCrCotRadial)}, {1508, typeid(FoncCrCotAngle)},
        {1509, typeid(FoncDepTextCot)},    {1510, typeid(FoncCentreTextCot)}, {1515, typeid(FoncSupSousCot)},
        {1519, typeid(FoncRetournerCot)},
    };
    for (const Cas& c : cas) {
        EXPECT_TRUE(f->Connait(c.commande)) << c.commande;
        std::unique_ptr<InterfaceFonction> t(f->Creer(c.commande));
        ASSERT_NE(t, nullptr) << c.commande;
        EXPECT_TRUE(typeid(*t) == c.type) << c.commande;
        // Several numbers share a class (1504 to 1507 all give FoncCrCotRadial), so only this
        // check tells their tools apart.
        EXPECT_EQ(t->fCommande, c.commande);
    }
    EXPECT_FALSE(f->Connait(1513));
}

}  // namespace
