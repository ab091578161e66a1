// The record dialogs at launch: the window system's dialogs are installed,
// and a record's dialog posed through them is answered by the headless
// driver's modal script.
#include <gtest/gtest.h>

#include <string>

#include "LaunchFixture.h"
#include "fakes/DrivenTest.h"
#include "perspective/ElemCoupe.h"
#include "platform/FourCharCode.h"
#include "platform/ListDialogs.h"
#include "platform/qt/ListDialogsQt.h"
#include "platform/qt/TControl.h"
#include "platform/qt/TWindow.h"
#include "platform/qt/WindowIds.h"

namespace {

using kiv::platform::FourCharCode;
using kiv::platform::kCommandCancel;
using kiv::platform::kCommandOK;
using kiv::qt::TCheckBox;
using kiv::qt::TEditText;
using kiv::qt::TWindow;

class LaunchListDialogs : public LaunchTextes {
protected:
    // As a member it is built before the fixture's SetUp runs and destroyed after TearDown, so the
    // driver outlives everything a test does.
    DrivenTest driver;
};

std::string Name(ElemCoupe& c) {
    char nom[ElemCoupe::kTailleNom] = {};
    c.GetName(nom);
    return nom;
}

TEST_F(LaunchListDialogs, TheWindowSystemsRecordDialogsAreInstalled) {
    EXPECT_EQ(&kiv::platform::GetListDialogs(), &kiv::qt::GetListDialogsQt());
}

// A named cut's dialog: OK stores what the user set, Cancel nothing.
TEST_F(LaunchListDialogs, ANamedCutsDialogAnswersFromTheScript) {
    ElemCoupe cut;
    CoupeParam settings;
    // Starts at 0 so that the 1 read after OK can only come from the check box.
    settings.fPlans[0].fCache = 0;
    cut.IElemCoupe("Section A", &settings);

    std::string shown;
    // The answer is scripted before Edit, which poses the dialog and runs this function on its
    // window; the captured locals are still alive then.
    driver->Dialogs().Script(kiv::qt::kCutTemplate, kCommandOK, [&](TWindow& w) {
        auto* name = dynamic_cast<TEditText*>(w.FindSubView(kiv::qt::kRecordName));
        auto* hides = dynamic_cast<TCheckBox*>(w.FindSubView(FourCharCode("hid0")));
        // A failed ASSERT leaves only this lambda, not the test; shown then stays empty and the
        // check after Edit fails too.
        ASSERT_NE(name, nullptr);
        ASSERT_NE(hides, nullptr);
        // Read before it is overwritten, to prove that the dialog opened with the record's own
        // name.
        shown = name->Text();
        name->SetText("Section B");
        hides->SetChecked(true);
    });
    EXPECT_TRUE(cut.Edit(nullptr));
    EXPECT_EQ(shown, "Section A");
    EXPECT_EQ(Name(cut), "Section B");
    EXPECT_EQ(cut.GetParam().fPlans[0].fCache, 1);

    // The fields are really changed before Cancel, so the unchanged name and flag below show that
    // the edits were dropped.
    driver->Dialogs().Script(kiv::qt::kCutTemplate, kCommandCancel, [](TWindow& w) {
        w.FindSubView(kiv::qt::kRecordName)->SetText("Section C");
        dynamic_cast<TCheckBox*>(w.FindSubView(FourCharCode("hid0")))->SetChecked(false);
    });
    EXPECT_FALSE(cut.Edit(nullptr));
    EXPECT_EQ(Name(cut), "Section B");
    EXPECT_EQ(cut.GetParam().fPlans[0].fCache, 1);
    // Two entries: the cancelled Edit posed its dialog as well.
    EXPECT_EQ(driver->Dialogs().posed, (std::vector<int16_t>{kiv::qt::kCutTemplate, kiv::qt::kCutTemplate}));
}

}  // namespace
