// The print-frame tool places the origin of the printed pages.
#include <gtest/gtest.h>

#include "application/TKiVPrintHandler.h"
#include "database/BaseDD.h"
#include "platform/qt/InputState.h"
#include "tools/FoncCoup.h"
#include "tools/VueHarness.h"
#include "values/PersParam.h"

namespace {

class FoncCadrerPrintTest : public VueHarness {};

TEST_F(FoncCadrerPrintTest, OriginIsTheRawClickEvenWhenSnapped) {
    prefs->fPrintingParam->fCadre = 0;
    ASSERT_NE(dynamic_cast<FoncCadrerPrint*>(Commande(32305)), nullptr);
    // The frames show as soon as the tool is chosen.
    EXPECT_EQ(prefs->fPrintingParam->fCadre, 1);
    // A point snapped elsewhere: the origin is where the user clicked.
    PntC accroche;
    const XPoint3 ailleurs(999, 999, 0);
    accroche.Init(ePointNumero, &ailleurs, 1, 1, 0, 0, nullptr, 0, 0);
    Appui(accroche, ailleurs, XPoint2(12345, -678));
    EXPECT_EQ(base->origineImpressionX.Get(), 12345);
    EXPECT_EQ(base->origineImpressionY.Get(), -678);
    EXPECT_EQ(doc->FonctionActive()->GetEtape(), 0);
    EXPECT_EQ(prefs->fPrintingParam->fCadre, 1);
}

// Page Setup with Alt held starts the tool instead of the page set-up
// dialog, from the menu and from the handler alike.
TEST_F(FoncCadrerPrintTest, PageSetupWithAltStartsTheTool) {
    ASSERT_NE(doc->GetPrintHandler(), nullptr);
    kiv::qt::InputState::Get().SetModifiers({.option = true});
    EXPECT_FALSE(doc->GetPrintHandler()->DoPrintCommand(TKiVPrintHandler::kCmdMiseEnPage));
    EXPECT_NE(dynamic_cast<FoncCadrerPrint*>(doc->FonctionActive()), nullptr);
    doc->DoMenuChoice(9998);  // the idle tool
    ASSERT_EQ(dynamic_cast<FoncCadrerPrint*>(doc->FonctionActive()), nullptr);
    Commande(32304);
    EXPECT_NE(dynamic_cast<FoncCadrerPrint*>(doc->FonctionActive()), nullptr);
    EXPECT_TRUE((*driver)->Printing().posed.empty());
    kiv::qt::InputState::Get().Reset();
}

}  // namespace
