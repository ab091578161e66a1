// The document's side of the named cuts, installed at launch: a new cut
// starts from the document's section settings or from the named cut its
// perspective settings choose, and is named in the named-cut dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LaunchFixture.h"
#include "application/CoupeListeDocumentKiv.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "perspective/CoupeListe.h"
#include "perspective/PrmPers.h"
#include "platform/ListDialogs.h"
#include "platform/UserInteraction.h"
#include "values/PreferenceDoc.h"
#include "views/EnvListe.h"

namespace {

// In the named-cut dialog the user types the given name and confirms.
struct NomTape : kiv::platform::ListDialogs {
    std::string nom;
    bool RenameRecord(TKivDoc*, std::string&, int) override { return false; }
    bool EditRecord(TKivDoc*, int16_t, std::string& name, int, std::vector<kiv::platform::DialogField>&) override {
        name = nom;
        return true;
    }
};

class LaunchCoupe : public LaunchTextes {
protected:
    void SetUp() override {
        LaunchTextes::SetUp();
        kiv::platform::SetListDialogs(&dialogues);
        // Question 220 answered from the script, not by a window.
        kiv::platform::SetUserInteraction(&kiv::platform::GetHeadlessUserInteraction());
    }
    void TearDown() override {
        kiv::platform::SetListDialogs(nullptr);
        kiv::platform::SetUserInteraction(nullptr);
        LaunchTextes::TearDown();
    }
    NomTape dialogues;
};

TEST_F(LaunchCoupe, NamedCutsTakeTheDocumentsSettingsAndDialog) {
    ASSERT_EQ(GetCoupeListeDocument(), &GetCoupeListeDocumentKiv());

    TKivDoc doc;
    PreferenceDoc* prefs = doc.GetPreferences();
    ASSERT_NE(prefs, nullptr);
    ASSERT_NE(prefs->fCoupeParam, nullptr);
    CoupeListe liste;
    CoupeParam standard;
    standard.fNbPlans.Set(int16_t{4});
    ASSERT_EQ(liste.AddCoupeListe(CoupeListe::kNomStandard, &standard), 0);

    // A new name: committed with the document's own settings.
    prefs->fPersParam->fStig.Set(0);
    prefs->fCoupeParam->fNbPlans.Set(int16_t{1});
    dialogues.nom = "Upper floor";
    const uint32_t id = liste.DialAdd(&doc);
    ASSERT_EQ(id, 2u);
    EXPECT_EQ(liste.GetCoupe(id)->GetParam().fNbPlans.Get(), 1);
    liste.Unlock();

    // The perspective settings choose cut 2: its settings are proposed, and
    // taking cut 1's name asks question 220; OK replaces cut 1's settings.
    prefs->fPersParam->fStig.Set(2);
    prefs->fCoupeParam->fNbPlans.Set(int16_t{2});
    dialogues.nom = CoupeListe::kNomStandard;
    kiv::platform::GetHeadlessUserInteraction().ScriptQuestion(kiv::platform::kCommandOK);
    EXPECT_EQ(liste.DialAdd(&doc), 1u);
    EXPECT_EQ(liste.GetCoupe(1)->GetParam().fNbPlans.Get(), 1);
    liste.Unlock();

    EXPECT_EQ(TKivDoc_AtExit(), 0);
    EXPECT_EQ(GetCoupeListeDocument(), nullptr);
    ASSERT_EQ(TKivDoc_AtLaunch(), 0);
}

// A section laid on a saved view state takes the state's work plane from
// the database's list of saved states.
TEST_F(Launch, SectionsFindTheWorkPlaneOfASavedViewState) {
    ASSERT_EQ(PrmPers::GetPlanEnvTravail(), &EnvListe::PlanDeTravail);

    BaseDD base;
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
    auto* etats = static_cast<EnvListe*>(base.GetListeEnvTrv());
    ASSERT_NE(etats, nullptr);
    EnvironnementTrv etat;
    etat.IEnvironnementTrv("Level 2");
    etat.SetPlanTravail(XPoint3(0, 0, 300000), XVecteur3(0, 0, 1000));
    const uint32_t id = etats->AjouterEnv(etat);
    ASSERT_NE(id, 0u);

    XPlan plan;
    ASSERT_TRUE(PrmPers::GetPlanEnvTravail()(&base, id, plan));
    EXPECT_DOUBLE_EQ(plan.GetOrigine().z, 300000);
    EXPECT_GT(plan.GetNormal().z, 0);
    EXPECT_FALSE(etats->IsLocked());
    EXPECT_FALSE(PrmPers::GetPlanEnvTravail()(&base, id + 1, plan));
    EXPECT_FALSE(PrmPers::GetPlanEnvTravail()(nullptr, id, plan));

    EXPECT_EQ(TKivDoc_AtExit(), 0);
    EXPECT_EQ(PrmPers::GetPlanEnvTravail(), nullptr);
    ASSERT_EQ(TKivDoc_AtLaunch(), 0);
}

}  // namespace
