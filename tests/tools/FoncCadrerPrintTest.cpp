// The print-frame tool places the origin of the printed pages.
#include <gtest/gtest.h>

#include "database/BaseDD.h"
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

}  // namespace
