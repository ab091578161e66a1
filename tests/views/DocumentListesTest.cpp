// A document with every real side list, its parameters and elements of the
// tests' own kinds saves, reads back and saves again to the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "database/DocumentBDD.h"
#include "database/ECalque.h"
#include "database/ElemsDeTest.h"
#include "database/ServicesBDD.h"
#include "elements/BddListeGenre.h"
#include "elements/StylesAnnexes.h"
#include "fakes/ScratchFile.h"
#include "perspective/CoupeListeGenre.h"
#include "values/PreferenceDoc.h"
#include "views/ListesVues.h"

using namespace elemtest;

namespace {

// Preferences the fake services hand out for every document. The test points it at one object
// while saving and at another while opening, so a setting that shows up in the second one has
// travelled through the file.
PreferenceDoc* gPrefs = nullptr;
struct Services : kiv::database::HeadlessServicesBDD {
    PreferenceDoc* PreferencesDocument(TKivDoc*) override { return gPrefs; }
} gServices;

class DocumentListesTest : public ::testing::Test, protected ScratchFile {
protected:
    DocumentListesTest() : ScratchFile("kiv-doclistes", "a.kiv") {}
    void SetUp() override {
        EnregistrerTout();
        ASSERT_TRUE(kiv::elements::EnregistrerListesStyles());
        EnregistrerBddListes();
        EnregistrerCoupeListe();
        EnregistrerListesVues();
        kiv::database::SetServicesBDD(&gServices);
    }
    // The preferences are locals of the test body and no longer exist here, so the services and
    // the pointer are dropped first. The registrations outlive a test, hence each one made in
    // SetUp is taken back.
    void TearDown() override {
        kiv::database::SetServicesBDD(nullptr);
        gPrefs = nullptr;
        kiv::elements::RetirerListesStyles();
        for (Annexe a : {Annexe::kAcc3, Annexe::kHui, Annexe::kAcc2, Annexe::kCoupe, Annexe::kEnvTrv,
                         Annexe::kDrawing})
            ListeAnnexe::Retirer(a);
        RetirerTout();
    }
};

TEST_F(DocumentListesTest, EveryRealSideListRoundTripsToTheSameBytes) {
    PreferenceDoc prefs;
    ASSERT_EQ(prefs.InitPreference(nullptr), 0);
    prefs.fElemParam->fCalque.Set(2);
    gPrefs = &prefs;
    std::unique_ptr<BaseDD> a(new BaseDD());
    ASSERT_EQ(a->IBaseDD(nullptr, 1, 1), 0);
    // This call gives the database its first drawing. The second database never gets it, so the
    // single drawing counted there at the end was read from the file.
    ASSERT_EQ(a->DoPostCreate(), 0);
    ASSERT_NE(Ajouter<ElemA>(*a, 1, true, 1), 0u);
    ASSERT_NE(Ajouter<ElemSalle>(*a, 2, false, 1), 0u);
    a->commandeActive = 77;
    const auto first = dir / "a.kiv";
    ASSERT_EQ(DocumentBDD::SaveDocument(*a, first, false), 0);

    PreferenceDoc autres;
    ASSERT_EQ(autres.InitPreference(nullptr), 0);
    gPrefs = &autres;
    // A database made empty of records, so that every list comes from the
    // file.
    std::unique_ptr<BaseDD> b(new BaseDD());
    ASSERT_EQ(b->IBaseDD(nullptr, 1, 1), 0);
    ASSERT_EQ(DocumentBDD::OpenDocument(*b, first, nullptr), 0);
    const auto second = dir / "b.kiv";
    ASSERT_EQ(DocumentBDD::SaveDocument(*b, second, false), 0);
    // Equal bytes show that the second save repeats the first, but a list lost by both would go
    // unnoticed. The counts below close that gap.
    EXPECT_EQ(LireOctets(first), LireOctets(second));

    EXPECT_EQ(b->GetListeStyleTxt()->GetNbElem(), 8u);
    EXPECT_EQ(b->GetListeStyleCot()->GetNbElem(), 9u);
    EXPECT_EQ(b->GetListeHachure()->GetNbElem(), 3u);
    EXPECT_EQ(b->GetListeCalque()->GetNbElem(), 2u);
    EXPECT_EQ(b->GetCoupeListe()->GetNbElem(), 1u);
    EXPECT_EQ(b->GetDrawingListe()->GetNbElem(), 1u);
    EXPECT_EQ(b->GetNbElem(), 2u);
    EXPECT_EQ(b->commandeActive, 77);
    // Nothing here sets 2 in this object by hand; opening the document stores it there.
    EXPECT_EQ(autres.fElemParam->fCalque.Get(), 2);
}

}  // namespace
