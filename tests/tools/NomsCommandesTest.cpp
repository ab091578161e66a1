// Every command a user can post by a menu item, a key of the drawing or a
// button of a palette or of the window's bottom bar has a name in the tool
// catalogue: the message line never answers a command with a bare number.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "application/InterfaceFonction.h"
#include "application/MenusKiV.h"
#include "foundation/Alerte.h"
#include "application/TApplicationKiV.h"
#include "application/TPictButton.h"
#include "platform/qt/TWindow.h"
#include "platform/ViewTemplate.h"
#include "tools/Fonction.h"
#include "tools/SegmentHarness.h"

namespace {

class NomsCommandes : public SegmentHarness {
protected:
    // The commands of the menus that reach the document's dispatch (the
    // application's and the framework's own file commands never do).
    static std::set<int32_t> DesMenus() {
        std::set<int32_t> out;
        for (const MenuKiV& m : ChargerMenusKiV())
            for (const ItemMenuKiV& i : m.items)
                if (i.commande != 0 && !TApplicationKiV::CommandeApplication(i.commande) &&
                    !(i.commande >= 30 && i.commande <= 34))
                    out.insert(i.commande);
        return out;
    }
    static std::set<int32_t> DesPalettes() {
        std::set<int32_t> out;
        for (int16_t modele : {1000, 1001, 1017}) {
            kiv::platform::ViewTemplate t;
            EXPECT_TRUE(kiv::platform::LoadViewTemplate(modele, t).ok()) << modele;
            for (const kiv::platform::ViewSpec& v : t.views)
                if (v.command != 0 && v.command < 32768)
                    out.insert(int32_t(v.command));
        }
        return out;
    }
};

TEST_F(NomsCommandes, EveryPostedCommandHasAName) {
    std::set<int32_t> commandes = DesMenus();
    for (int32_t c : DesPalettes()) commandes.insert(c);
    // The keys of the drawing.
    for (int32_t c : {9997, 318, 32211, 32212, 32213, 32214, 32215, 32216, 32231, 32232, 32233, 32234, 31018,
                      31009, 32244, 32200, 32204, 32207, 32201, 27000, 27001, 32202, 32345})
        commandes.insert(c);
    // The letters and digits that run a command as its menu item does, the
    // view states kept and taken back, and '='.
    for (int32_t c : {11021, 11023, 319, 32228, 31025, 31027, 31026, 31050, 31051, 31052, 31046, 31048, 31047,
                      31049, 31045, 31056, 32223, 32238, 32123, 31030, 31031, 32013})
        commandes.insert(c);
    // Every tool the program builds, as Escape chooses the active one again.
    for (int32_t c = 1; c < 32767; ++c)
        if (GetFabriqueFonctions()->Connait(int16_t(c))) commandes.insert(c);
    std::string sans;
    for (int32_t c : commandes)
        if (std::strcmp(Fonction::GetTexte(uint32_t(c), 0), "?") == 0) sans += " " + std::to_string(c);
    EXPECT_EQ(sans, "");
}

}  // namespace
namespace {

// The message line follows the clicks: each step's prompt once the click
// that leads to it is taken; a tool's own message stands.
TEST_F(NomsCommandes, PromptsFollowTheClicks) {
    auto invite = [](int32_t c, int32_t etape) {
        std::string t = Fonction::GetTexte(uint32_t(c), etape);
        return t.substr(t.find_first_not_of(' '));
    };
    OutilHarness::Cliquer(QPoint(400, 300));
    EXPECT_TRUE((*driver)->Command(1200));
    (*driver)->Drain();
    EXPECT_NE((*driver)->MessageLine().find(invite(1200, 0)), std::string::npos);
    Cliquer(QPoint(300, 300));
    EXPECT_EQ((*driver)->MessageLine(), invite(1200, 1));
    Cliquer(QPoint(450, 350));
    EXPECT_EQ((*driver)->MessageLine(), invite(1200, 0));
    // A chain of walls: its prompt for the next walls.
    EXPECT_TRUE((*driver)->Command(1001));
    (*driver)->Drain();
    Cliquer(QPoint(300, 400));
    EXPECT_EQ((*driver)->MessageLine(), invite(1001, 1));
    // A refused click keeps the tool's message.
    EXPECT_TRUE((*driver)->Command(1117));
    (*driver)->Drain();
    Cliquer(QPoint(600, 100));
    EXPECT_EQ((*driver)->MessageLine(), GetKivMessage(159));
    // The plain tool of a new drawing.
    EXPECT_TRUE((*driver)->Command(9998));
    (*driver)->Drain();
    Cliquer(QPoint(300, 300));
    EXPECT_EQ((*driver)->MessageLine(), invite(9998, 1));
}

// The buttons of the tool palette and of the window's bottom bar name their
// command in their tooltip; those whose command the program does not have
// yet are disabled and a click on them says nothing.
TEST_F(NomsCommandes, ButtonsNameTheirCommandAndOnlyWorkingOnesTakeClicks) {
    (*driver)->Drain();
    int boutons = 0, inactifs = 0;
    for (kiv::qt::TWindow* w : doc->Windows()) {
        for (QWidget* v : w->findChildren<QWidget*>()) {
            auto* b = dynamic_cast<TPictButton*>(v);
            const auto c = b != nullptr ? int16_t(b->CommandNumber()) : int16_t(0);
            if (c <= 0) continue;
            ++boutons;
            std::string nom = Fonction::GetTexte(uint32_t(c), 0);
            nom = nom.substr(nom.find_first_not_of(' '));
            EXPECT_EQ(b->toolTip().toStdString(), nom) << c;
            EXPECT_EQ(b->isEnabled(), doc->CommandeDisponible(c)) << c;
            if (b->isEnabled()) continue;
            ++inactifs;
            const std::string avant = (*driver)->MessageLine();
            (*driver)->Click(b, QPoint(4, 4));
            (*driver)->Drain();
            EXPECT_EQ((*driver)->MessageLine(), avant) << c;
        }
    }
    EXPECT_GE(boutons, 16);
    EXPECT_GT(inactifs, 0);
    // The tools the program has take their click.
    for (kiv::qt::TWindow* w : doc->Windows())
        for (QWidget* v : w->findChildren<QWidget*>())
            if (auto* b = dynamic_cast<TPictButton*>(v); b != nullptr && b->CommandNumber() == 9998) {
                EXPECT_TRUE((*driver)->Command(1200));
                (*driver)->Drain();
                (*driver)->Click(b, QPoint(4, 4));
                (*driver)->Drain();
                EXPECT_EQ(doc->ActiveToolCommand(), 9998);
            }
}

}  // namespace

namespace {

// Every command of the text, contour, room, shape, circle, reference-point,
// roof and dimension tools is in a menu; the buttons of the tool palette for
// them make their tool.
TEST_F(NomsCommandes, DrawingToolsAreInTheMenusAndOnTheirButtons) {
    std::vector<int32_t> commandes = {1400, 1401, 1402, 1404, 1405, 1406, 1800, 1900, 1901, 1902,
                                      1903, 1904, 1905, 1907, 1909};
    for (int32_t c = 1600; c <= 1621; ++c)
        if (c != 1609) commandes.push_back(c);
    for (int32_t c = 1300; c <= 1313; ++c) commandes.push_back(c);
    for (int32_t c = 1500; c <= 1519; ++c)
        if (c != 1513) commandes.push_back(c);
    const std::set<int32_t> menus = DesMenus();
    for (int32_t c : commandes) EXPECT_EQ(menus.count(c), 1u) << c;
    EXPECT_EQ(menus.count(1513), 0u);

    (*driver)->Drain();
    std::set<int32_t> faits;
    for (kiv::qt::TWindow* w : doc->Windows())
        for (QWidget* v : w->findChildren<QWidget*>()) {
            auto* b = dynamic_cast<TPictButton*>(v);
            const int32_t c = b != nullptr ? b->CommandNumber() : 0;
            if (c != 1600 && c != 1619 && c != 1601 && c != 1613 && c != 1615 && c != 1800 && c != 1900 &&
                c != 1300 && c != 1500)
                continue;
            EXPECT_TRUE(b->isEnabled()) << c;
            EXPECT_TRUE((*driver)->Command(1200));
            (*driver)->Drain();
            (*driver)->Click(b, QPoint(4, 4));
            (*driver)->Drain();
            EXPECT_EQ(doc->ActiveToolCommand(), c);
            faits.insert(c);
        }
    EXPECT_EQ(faits, (std::set<int32_t>{1300, 1500, 1600, 1601, 1613, 1615, 1619, 1800, 1900}));
}

}  // namespace
