// The viewpoint tools: the perspective viewpoint by two or three clicks and
// its dialog, the axonometric viewpoint, and the walking tool.
#include <gtest/gtest.h>

#include <cmath>

#include "database/BaseDD.h"
#include "tools/FoncChoixProj.h"
#include "tools/FoncPers.h"
#include "tools/VueHarness.h"
#include "values/PersParam.h"
#include "values/ProjParam.h"
#include "values/Unite.h"

namespace {

using kiv::platform::DialogField;

class FoncPersTest : public VueHarness {};

TEST_F(FoncPersTest, TwoClicksRaiseTargetAndObserverByTheHeights) {
    Horizontal();
    d->SetScale(XPoint2(0, 0), 1, 5000, 1);
    ASSERT_NE(dynamic_cast<FoncPers*>(Commande(27000)), nullptr);
    Appui(XPoint3(0, 0, 0));
    Appui(XPoint3(1000000, 0, 0));
    const Photo p = d->GetPhoto(2);
    ExpectPt(p.GetCible(), XPoint3(0, 0, 168000));
    ExpectPt(p.GetObs(), XPoint3(1000000, 0, 168000));
    EXPECT_EQ(p.GetNumerateur(), 1);
    EXPECT_EQ(p.GetDenominateur(), 5000);
    EXPECT_EQ(dialogues.fOuverts, 1);
    EXPECT_EQ(dialogues.fModele, FoncPers::kModeleDialogue);
    // Cancelled: the slot keeps the clicks and the view does not change.
    Attendre();
    EXPECT_EQ(d->GetIndexPhoto(), 0);
    EXPECT_NE(doc->ActiveToolCommand(), 32219);
}

TEST_F(FoncPersTest, ConfirmedDialogWritesTheSlotAndShowsThePerspective) {
    Horizontal();
    prefs->fPersParam->fDistances[0] = 100000;
    prefs->fPersParam->fAuto = 1;
    dialogues.confirmer = true;
    dialogues.remplir = [](std::vector<DialogField>& f) {
        DialogField* z = kiv::platform::FindField(f, 0x63696279);  // 'ciby'
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(z->text, "0,0");
        z->text = "250,0";
    };
    Commande(27000);
    Appui(XPoint3(0, 0, 0));
    Appui(XPoint3(2000000, 0, 0));
    const Photo p = d->GetPhoto(2);
    ExpectPt(p.GetCible(), XPoint3(0, 250000, 100000));
    ExpectPt(p.GetObs(), XPoint3(2000000, 0, 168000));
    Attendre();
    // The walking tool, then the perspective slot; with the automatic
    // hidden lines on, no computation is posted.
    EXPECT_EQ(d->GetIndexPhoto(), 2);
    EXPECT_EQ(doc->ActiveToolCommand(), 32219);
    EXPECT_NE(dynamic_cast<FoncChoixProj*>(doc->FonctionActive()), nullptr);
}

// A field that does not read as a length is refused by name and shows its
// value again; the dialog stays open for the user, whose other edits stand.
TEST_F(FoncPersTest, UnreadableFieldIsRefusedByName) {
    Horizontal();
    prefs->fPersParam->fAuto = 1;
    auto& user = (*driver)->User();
    struct Cas {
        uint32_t champ;
        const char* tape;
        const char* nom;
    } cas[] = {{0x6F627378, "not a number", "observer's x"},  // 'obsx'
               {0x6369627A, "", "target's height"},           // 'cibz'
               {0x63696279, "x12", "target's y"}};          // 'ciby'
    for (const Cas& c : cas) {
        dialogues.fOuverts = 0;
        dialogues.confirmer = true;
        std::string revu;
        dialogues.remplir = [&](std::vector<DialogField>& f) {
            DialogField* champ = kiv::platform::FindField(f, c.champ);
            DialogField* oy = kiv::platform::FindField(f, 0x6F627379);  // 'obsy'
            ASSERT_NE(champ, nullptr);
            ASSERT_NE(oy, nullptr);
            if (dialogues.fOuverts == 1) {
                champ->text = c.tape;
                oy->text = "300,0";
            } else {
                revu = champ->text;
                EXPECT_EQ(oy->text, "300,0");
            }
        };
        user.alerts.clear();
        user.ScriptAlert();
        Commande(27000);
        Appui(XPoint3(0, 0, 0));
        Appui(XPoint3(2000000, 0, 0));
        EXPECT_EQ(dialogues.fOuverts, 2) << c.nom;
        ASSERT_EQ(user.alerts.size(), 1u) << c.nom;
        EXPECT_NE(user.alerts[0].text.find(c.nom), std::string::npos) << user.alerts[0].text;
        EXPECT_NE(revu, c.tape) << c.nom;
        const Photo p = d->GetPhoto(2);
        ExpectPt(p.GetCible(), XPoint3(0, 0, 168000));
        ExpectPt(p.GetObs(), XPoint3(2000000, 300000, 168000));
        Attendre();
    }
    // Cancelled after a refusal: nothing changes.
    dialogues.fOuverts = 0;
    dialogues.remplir = [&](std::vector<DialogField>& f) {
        if (dialogues.fOuverts == 1) kiv::platform::FindField(f, 0x6F627378)->text = "?";
        else dialogues.confirmer = false;
    };
    user.ScriptAlert();
    Commande(27000);
    Appui(XPoint3(0, 0, 0));
    Appui(XPoint3(1000000, 0, 0));
    EXPECT_EQ(dialogues.fOuverts, 2);
    ExpectPt(d->GetPhoto(2).GetObs(), XPoint3(1000000, 0, 168000));
}

// The coordinates are shown and read in the document's length unit, as the
// read-out palette shows them; a field left as shown keeps the exact value.
TEST_F(FoncPersTest, DialogShowsAndReadsTheLengthUnit) {
    Horizontal();
    prefs->fPersParam->fDistances[0] = 100000;
    prefs->fPersParam->fDistances[1] = 168000;
    prefs->fPersParam->fAuto = 1;
    dialogues.confirmer = true;
    Unite* unite = doc->GetBase()->GetUniteLongeur();
    ASSERT_NE(unite, nullptr);
    struct Cas {
        const char* nom;
        void (Unite::*init)();
        const char* cibx;  // shown for 123456.7
        const char* obsy;  // shown for -342500
        const char* tape;  // typed in obsz
        double z;          // its length
    } cas[] = {
        {"cm", &Unite::Initcm, "123,5", "-342,5", "-15,5", -15500},
        {"feet and inches", &Unite::InitPiedPouce, "4' 1\"", "-11' 3\"", "5' 3\"", 160020},
    };
    for (const Cas& c : cas) {
        (unite->*c.init)();
        std::vector<DialogField> vus;
        dialogues.remplir = [&](std::vector<DialogField>& f) {
            vus = f;
            DialogField* oz = kiv::platform::FindField(f, 0x6F62737A);  // 'obsz'
            ASSERT_NE(oz, nullptr);
            oz->text = c.tape;
        };
        Commande(27000);
        Appui(XPoint3(123456.7, 0, -100000));
        Appui(XPoint3(2000000, -342500, -168000));
        auto vu = [&](uint32_t id) {
            const DialogField* f = kiv::platform::FindField(vus, id);
            return f != nullptr ? f->text : std::string("missing");
        };
        EXPECT_EQ(vu(0x63696278), c.cibx) << c.nom;  // 'cibx'
        EXPECT_EQ(vu(0x6F627379), c.obsy) << c.nom;  // 'obsy'
        EXPECT_EQ(vu(0x6369627A), unite->NumToPouce(0.0)) << c.nom;  // 'cibz'
        const Photo p = d->GetPhoto(2);
        ExpectPt(p.GetCible(), XPoint3(123456.7, 0, 0));
        ExpectPt(p.GetObs(), XPoint3(2000000, -342500, c.z));
        Attendre();
    }
}

TEST_F(FoncPersTest, ThirdClickGivesOneHeightOnTheSideOfTheDrag) {
    Horizontal();
    struct Cas {
        XPoint2 vue3;  // the third click's view point, the second being at (0, 0)
        double z;
    } cas[] = {{{0, 10}, 200000}, {{10, 0}, 200000}, {{0, -10}, -200000}, {{-10, 5}, -200000}};
    for (const Cas& c : cas) {
        Commande(27012);
        Appui(XPoint3(0, 0, 0), XPoint2(-100, -100));
        Appui(XPoint3(500000, 0, 0), XPoint2(0, 0));
        Appui(XPoint3(500000, 200000, 0), c.vue3);
        const Photo p = d->GetPhoto(2);
        ExpectPt(p.GetCible(), XPoint3(0, 0, c.z));
        ExpectPt(p.GetObs(), XPoint3(500000, 0, c.z));
    }
}

TEST_F(FoncPersTest, AxonometricViewpoint) {
    Horizontal();
    ASSERT_NE(dynamic_cast<FoncAxo*>(Commande(27013)), nullptr);
    // A third click on the second one's view point: the observer stays on
    // the work plane.
    Appui(XPoint3(0, 0, 0), XPoint2(0, 0));
    Appui(XPoint3(300000, -300000, 0), XPoint2(30, -30));
    EXPECT_EQ(Appui(XPoint3(300000, -300000, 0), XPoint2(30, -30)), 0);
    Photo p = d->GetPhoto(1);
    ExpectPt(p.GetCible(), XPoint3(0, 0, 0));
    ExpectPt(p.GetObs(), XPoint3(300000, -300000, 0));
    Attendre();
    EXPECT_EQ(d->GetIndexPhoto(), 1);

    // An observer on the target stores nothing.
    d->SelectPhoto(0u);
    Commande(27013);
    Appui(XPoint3(7, 7, 0), XPoint2(0, 0));
    Appui(XPoint3(7, 7, 0), XPoint2(0, 0));
    Appui(XPoint3(7, 7, 0), XPoint2(0, 0));
    Attendre();
    EXPECT_TRUE(d->GetPhoto(1) == p);
    EXPECT_EQ(d->GetIndexPhoto(), 0);
}

class FoncChoixProjTest : public VueHarness {
protected:
    // A perspective from (0, -1000000, h) looking at (0, 0, 0) and the
    // walking tool.
    void Marcher(double h) {
        Horizontal();
        Vue(2, XPoint3(0, 0, 0), XPoint3(0, -1000000, h));
        ASSERT_NE(dynamic_cast<FoncChoixProj*>(Commande(32219)), nullptr);
    }
    Photo Courante() { return d->GetPhoto(uint32_t(d->GetIndexPhoto())); }
    // A click on the view's centre (the target).
    void ClicCentre(kiv::qt::Modifiers m = {}) {
        kiv::qt::InputState::Get().SetModifiers(m);
        Appui(XPoint3(0, 0, 0));
        kiv::qt::InputState::Get().Reset();
    }
};

TEST_F(FoncChoixProjTest, StepsTowardTheClickedPoint) {
    Marcher(0);
    ClicCentre();
    const Photo p = Courante();
    ExpectPt(p.GetObs(), XPoint3(0, -950000, 0), 1e-3);
    ExpectPt(p.GetCible(), XPoint3(0, 50000, 0), 1e-3);
    EXPECT_EQ(doc->ActiveToolCommand(), 32219);
}

TEST_F(FoncChoixProjTest, HorizontalWalkInAViewLookingDown) {
    Marcher(1000000);
    ClicCentre();
    const Photo p = Courante();
    // Half a step's worth less than a full step, and a level line of sight.
    EXPECT_NEAR((p.GetObs() - XPoint3(0, -1000000, 1000000)).Norme(), 50000 / std::sqrt(2.0), 1e-3);
    EXPECT_NEAR(p.GetCible().z, p.GetObs().z, 1e-6);
    EXPECT_NEAR((p.GetCible() - p.GetObs()).Norme(), 1000000 * std::sqrt(2.0), 1e-3);
}

TEST_F(FoncChoixProjTest, OptionTurnsWithoutMoving) {
    Marcher(0);
    ClicCentre({.option = true});
    ExpectPt(Courante().GetObs(), XPoint3(0, -1000000, 0), 1e-6);
}

TEST_F(FoncChoixProjTest, NullStepLeavesTheViewpoint) {
    Marcher(0);
    prefs->fProjParam->fPas.Set(0.0);
    const Photo avant = Courante();
    ClicCentre();
    EXPECT_TRUE(Courante() == avant);
}

}  // namespace
