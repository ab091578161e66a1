// The box tool: two opposite corners in either order, identical corners
// refused, the box shown while it is being defined.
#include <gtest/gtest.h>

#include "database/BaseDD.h"
#include "tools/FabriqueFonctionsKiv.h"
#include "tools/FoncDefBoite.h"
#include "tools/OutilHarness.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"

namespace {

class Boite : public OutilHarness {
protected:
    void Clic(FoncDefBoite* outil, const XPoint3& p, double brut) {
        outil->SetLastPntS(XPoint2(brut, 0), p, doc->GetBase(), nullptr);
        results.push_back(outil->DoMouseDown());
    }
    std::vector<int16_t> results;
};

TEST_F(Boite, TwoCornersInEitherOrder) {
    const XPoint3 a(0, 0, 0), b(100, -50, 20);
    for (bool inverse : {false, true}) {
        auto* outil = Choisir(new FoncDefBoite, 32208);
        BaseDD* base = doc->GetBase();
        EXPECT_EQ(base->boiteAccVisible, 1);
        EXPECT_EQ(doc->GetPreferences()->fBaseParam->fVisible, 1);
        Clic(outil, inverse ? b : a, 1);
        Clic(outil, inverse ? a : b, 2);
        EXPECT_EQ(results.back(), 0);
        EXPECT_EQ(base->boiteAccMin, XPoint3(0, -50, 0));
        EXPECT_EQ(base->boiteAccMax, XPoint3(100, 0, 20));
        const BaseParam& p = *doc->GetPreferences()->fBaseParam;
        EXPECT_EQ(p.fYMin.Get(), -50);
        EXPECT_EQ(p.fZMax.Get(), 20);
        EXPECT_EQ(outil->GetNbClics(), 0);
        EXPECT_TRUE(outil->EstRepetitive());
    }
}

// Two identical corners (at different cursor pixels) leave the box alone.
TEST_F(Boite, IdenticalCornersRefused) {
    auto* outil = Choisir(new FoncDefBoite, 32208);
    BaseDD* base = doc->GetBase();
    const XPoint3 min = base->boiteAccMin, max = base->boiteAccMax;
    Clic(outil, XPoint3(10, 10, 10), 1);
    Clic(outil, XPoint3(10, 10, 10), 2);
    EXPECT_EQ(results.back(), -1);
    EXPECT_EQ(base->boiteAccMin, min);
    EXPECT_EQ(base->boiteAccMax, max);
    EXPECT_EQ(outil->GetNbClics(), 0);
}

// The program's own factory builds the box tool for its command, which the
// menu reaches: the box is shown and the tool is active.
TEST_F(Boite, TheProgramsFactoryBuildsTheBoxTool) {
    SetFabriqueFonctions(&GetFabriqueFonctionsKiv());
    EXPECT_TRUE(GetFabriqueFonctionsKiv().Connait(32208));
    doc = New();
    ASSERT_NE(doc, nullptr);
    doc->GetBase()->boiteAccVisible = 0;
    EXPECT_TRUE((*driver)->Command(32208));
    (*driver)->Drain();
    EXPECT_NE(dynamic_cast<FoncDefBoite*>(doc->FonctionActive()), nullptr);
    EXPECT_EQ(doc->GetBase()->boiteAccVisible, 1);
    EXPECT_EQ(doc->GetPreferences()->fBaseParam->fVisible, 1);
}

}  // namespace
