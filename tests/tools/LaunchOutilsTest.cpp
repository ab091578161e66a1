// The tool library's launch: the real tool factory and segment command
// handler are installed over the document launch and removed at exit.
#include <gtest/gtest.h>

#include <typeinfo>

#include "foundation/Alerte.h"
#include "tools/FoncContourMovePt.h"
#include "tools/FoncCoupeContour1.h"
#include "tools/FoncCrCercle.h"
#include "tools/FoncCrContour.h"
#include "tools/FoncCrCotation.h"
#include "tools/FoncCrContourRect.h"
#include "tools/FoncCrMultiFace.h"
#include "tools/FoncCrPntB.h"
#include "tools/FoncCreaSalle.h"
#include "tools/FoncCrTexte.h"
#include "tools/FoncDepTextCot.h"
#include "values/ElemParam.h"

#include <memory>

#include "application/InterfaceFonction.h"
#include "application/LaunchFixture.h"
#include "tools/FabriqueFonctionsKiv.h"
#include "tools/FoncCrSeg.h"
#include "tools/OutilsAtLaunch.h"

namespace {

// Starts the tool library over the base launch and checks what it installs: the factory that turns
// command numbers into tools, and the segment and circle command handlers, whose predicates decide
// which numbers they accept. The factory tests are mostly tables that go from number to class,
// then to the number stored in the tool. Teardown is a test in itself: after TOutils_AtExit the
// factory and both handlers must be gone. Those checks sit before the base teardown so that they
// observe the library's own exit.
class LaunchOutils : public Launch {
protected:
    void SetUp() override {
        Launch::SetUp();
        ASSERT_EQ(TOutils_AtLaunch(), 0);
    }
    void TearDown() override {
        TOutils_AtExit();
        EXPECT_EQ(GetFabriqueFonctions(), nullptr);
        EXPECT_EQ(GetGestionnaireCommandes(Gestionnaire::kSegment).traiter, nullptr);
        EXPECT_EQ(GetGestionnaireCommandes(Gestionnaire::kCercle).traiter, nullptr);
        Launch::TearDown();
    }
};

TEST_F(LaunchOutils, ToolFactory) {
    FabriqueFonctions* f = GetFabriqueFonctions();
    ASSERT_EQ(f, &GetFabriqueFonctionsKiv());
    std::unique_ptr<InterfaceFonction> segment(f->Creer(1200));
    ASSERT_NE(dynamic_cast<FoncCrSeg*>(segment.get()), nullptr);
    EXPECT_EQ(segment->fCommande, 1200);
    std::unique_ptr<InterfaceFonction> repos(f->Creer(9998));
    // For the idle tool only its existence and number are checked, not its class.
    ASSERT_NE(repos, nullptr);
    EXPECT_EQ(repos->fCommande, 9998);
    EXPECT_TRUE(f->Connait(9998));
    // 1209 is refused here and again by the segment handler in SegmentCommands, so factory and
    // handler must agree on this hole.
    EXPECT_FALSE(f->Connait(1209));
}

// The text, contour, room and contour editing commands build their tools;
// the text to place starts as the sample text.
TEST_F(LaunchOutils, TextAndContourTools) {
    FabriqueFonctions* f = GetFabriqueFonctions();
    struct Cas {
        int16_t commande;
        bool (*juste)(InterfaceFonction*);
    };
    // Two strengths of check are mixed. Rows with typeid demand that very class, so for 1600 a
    // tool derived from FoncCrContour would fail; rows with dynamic_cast also let derived classes
    // through.
    const Cas cas[] = {
        {1400, [](InterfaceFonction* t) { return dynamic_cast<FoncCrTexte*>(t) != nullptr; }},
        {1404, [](InterfaceFonction* t) { return dynamic_cast<FoncCrTexte*>(t) != nullptr; }},
        {1405, [](InterfaceFonction* t) { return dynamic_cast<FoncCrTexte*>(t) != nullptr; }},
        {1402, [](InterfaceFonction* t) { return dynamic_cast<FoncRetournerTxt*>(t) != nullptr; }},
        {1401, [](InterfaceFonction* t) { return typeid(*t) == typeid(FoncCrContour); }},
        {1600, [](InterfaceFonction* t) { return typeid(*t) == typeid(FoncCrContour); }},
        {1605, [](InterfaceFonction* t) { return typeid(*t) == typeid(FoncCrContour); }},
        {1619, [](InterfaceFonction* t) { return dynamic_cast<FoncCrContour2Seg*>(t) != nullptr; }},
        {1606, [](InterfaceFonction* t) { return dynamic_cast<FoncContourSurface*>(t) != nullptr; }},
        {1607, [](InterfaceFonction* t) { return dynamic_cast<FoncCreaPiece*>(t) != nullptr; }},
        {1608, [](InterfaceFonction* t) { return dynamic_cast<FoncCreaPiece*>(t) != nullptr; }},
        {1617, [](InterfaceFonction* t) { return dynamic_cast<FoncCreaPiece*>(t) != nullptr; }},
        {1618, [](InterfaceFonction* t) { return dynamic_cast<FoncCreaPiece*>(t) != nullptr; }},
        {1610, [](InterfaceFonction* t) { return typeid(*t) == typeid(FoncContourMovePt); }},
        {1611, [](InterfaceFonction* t) { return dynamic_cast<FoncContourAddPt*>(t) != nullptr; }},
        {1612, [](InterfaceFonction* t) { return dynamic_cast<FoncContourDelPt*>(t) != nullptr; }},
        {1620, [](InterfaceFonction* t) { return typeid(*t) == typeid(FoncCoupeContour1); }},
        {1621, [](InterfaceFonction* t) { return dynamic_cast<FoncCoupeContour2*>(t) != nullptr; }},
    };
    for (const Cas& c : cas) {
        EXPECT_TRUE(f->Connait(c.commande)) << c.commande;
        std::unique_ptr<InterfaceFonction> t(f->Creer(c.commande));
        // Must stay ahead of the class check: typeid applied to a dereferenced null pointer of a
        // polymorphic type throws std::bad_typeid instead of failing neatly.
        ASSERT_NE(t, nullptr) << c.commande;
        EXPECT_TRUE(c.juste(t.get())) << c.commande;
        EXPECT_EQ(t->fCommande, c.commande);
    }
    // The buffer starts empty, so a read that wrote nothing would be compared as an empty text. It
    // has to remain a local array for sizeof below to give its full size.
    char texte[EVStr::kTailleTexte] = "";
    // Read after the tools above were built and deleted, so building them must not have changed
    // the text either.
    gInputTexte.Get(texte, sizeof texte);
    EXPECT_STREQ(texte, GetKivMessage(164));
}

// Every dimension command builds its tool; 1513, which only histories
// use, builds none.
TEST_F(LaunchOutils, DimensionTools) {
    FabriqueFonctions* f = GetFabriqueFonctions();
    struct Cas {
        int16_t commande;
        // std::type_info can't be copied, hence the reference; the objects typeid yields last
        // until the program ends, so it can't dangle.
        const std::type_info& type;
    };
    // The rows are grouped by class rather than by number; together they cover 1500 to 1519 except
    // 1513.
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
        // An exact match, so a derived class in place of the listed one fails: 1501 must give
        // FoncCrCotAuto itself and 1512 FoncCrCotAuto3 itself.
        EXPECT_TRUE(typeid(*t) == c.type) << c.commande;
        EXPECT_EQ(t->fCommande, c.commande);
    }
    EXPECT_FALSE(f->Connait(1513));
}

// The shape, circle, reference-point and roof commands build their tools,
// and the circle command handler is the program's own.
TEST_F(LaunchOutils, ShapeCircleAndPointTools) {
    FabriqueFonctions* f = GetFabriqueFonctions();
    struct Cas {
        // Both ends are included: 1300 to 1313 stands for fourteen commands, and a single command
        // repeats its number, as 1904 does.
        int16_t premier, dernier;
        bool (*juste)(InterfaceFonction*);
    };
    const Cas cas[] = {
        {1601, 1604, [](InterfaceFonction* t) { return typeid(*t) == typeid(FoncCrContourRect); }},
        {1613, 1614, [](InterfaceFonction* t) { return dynamic_cast<FoncCrPolygone*>(t) != nullptr; }},
        {1615, 1616, [](InterfaceFonction* t) { return dynamic_cast<FoncCrEllipse*>(t) != nullptr; }},
        {1300, 1313, [](InterfaceFonction* t) { return dynamic_cast<FoncCrCercle*>(t) != nullptr; }},
        {1900, 1903, [](InterfaceFonction* t) { return typeid(*t) == typeid(FoncCrPntB); }},
        {1904, 1904, [](InterfaceFonction* t) { return dynamic_cast<FoncCrNPntB*>(t) != nullptr; }},
        {1905, 1905, [](InterfaceFonction* t) { return dynamic_cast<FoncCrDPntB*>(t) != nullptr; }},
        {1907, 1907, [](InterfaceFonction* t) { return dynamic_cast<FoncCrNCerPntB*>(t) != nullptr; }},
        {1909, 1909, [](InterfaceFonction* t) { return dynamic_cast<FoncCrNCerPntB*>(t) != nullptr; }},
        {1800, 1800, [](InterfaceFonction* t) { return dynamic_cast<FoncCrMultiFace*>(t) != nullptr; }},
    };
    // One tool is built and deleted per number in the range. The counter is an int16_t compared
    // with <=, so a range ending at 32767 would never finish.
    for (const Cas& c : cas)
        for (int16_t n = c.premier; n <= c.dernier; ++n) {
            EXPECT_TRUE(f->Connait(n)) << n;
            std::unique_ptr<InterfaceFonction> t(f->Creer(n));
            ASSERT_NE(t, nullptr) << n;
            EXPECT_TRUE(c.juste(t.get())) << n;
            EXPECT_EQ(t->fCommande, n);
        }
    // 1906 and 1908 are the gaps that split the reference-point rows; widening a row across one of
    // them would contradict these two checks.
    EXPECT_FALSE(f->Connait(1906));
    EXPECT_FALSE(f->Connait(1908));
    const GestionnaireCommandes& g = GetGestionnaireCommandes(Gestionnaire::kCercle);
    // Compares the function's address, so another predicate that gave the same answers would still
    // fail.
    EXPECT_EQ(g.connait, &EstCommandeCercle);
    EXPECT_TRUE(g.connait(1300));
    EXPECT_TRUE(g.connait(1313));
    // 1300 and 1313 are the two ends of the circle range in the table above; 1314 is the first
    // number past it.
    EXPECT_FALSE(g.connait(1314));
}

TEST_F(LaunchOutils, SegmentCommands) {
    const GestionnaireCommandes& g = GetGestionnaireCommandes(Gestionnaire::kSegment);
    // Both members are plain pointers that may be null, as the teardown expects of traiter after
    // exit. The assertion on connait below has to precede the calls through it.
    ASSERT_NE(g.traiter, nullptr);
    ASSERT_NE(g.connait, nullptr);
    EXPECT_TRUE(g.connait(1200));
    EXPECT_TRUE(g.connait(1215));
    EXPECT_FALSE(g.connait(1209));
    // 1300 is accepted by the circle handler, so the two handlers must not both claim it.
    EXPECT_FALSE(g.connait(1300));
}

}  // namespace
