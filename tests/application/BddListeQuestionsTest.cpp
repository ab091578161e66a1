// The questions about a missing library, posed from their window templates:
// the button the user clicks is the answer the library list acts on.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "database/BaseDD.h"
#include "elements/BddListe.h"
#include "fakes/QtTestApplication.h"
#include "foundation/TFileName.h"
#include "platform/PosixPath.h"
#include "platform/UserInteraction.h"
#include "platform/qt/ModalDialogs.h"
#include "platform/qt/QtUserInteraction.h"
#include "platform/qt/TControl.h"
#include "platform/qt/TWindow.h"
#include "platform/qt/WindowIds.h"

#include <QPushButton>

namespace fs = std::filesystem;
using namespace kiv::qt;

namespace {

// Clicks the next button of the script in each dialog posed, as a user
// would, and answers what that click dismissed the dialog with.
class ClickingDialogs : public ModalDialogs {
public:
    uint32_t Pose(TWindow& window) override {
        posed.push_back(window.TemplateNumber());
        if (clicks.empty()) {
            ADD_FAILURE() << "unexpected dialog " << window.TemplateNumber();
            return kiv::platform::kCommandCancel;
        }
        auto* button = dynamic_cast<TButton*>(window.FindSubView(clicks.front()));
        clicks.pop_front();
        if (button == nullptr) {
            ADD_FAILURE() << "dialog " << window.TemplateNumber() << " has no such button";
            return kiv::platform::kCommandCancel;
        }
        button->Button()->click();
        return window.Dismisser();
    }
    std::deque<uint32_t> clicks;
    std::vector<int16_t> posed;
};

// Questions go to the real dialogs; file dialogs are the headless ones.
class TemplateQuestions : public kiv::platform::HeadlessUserInteraction {
public:
    uint32_t Question(int16_t templateId, const std::string& text, std::optional<kiv::platform::DialogLocation> where,
                      kiv::platform::DialogLocation& closedAt) override {
        return qt.Question(templateId, text, where, closedAt);
    }
    QtUserInteraction qt;
};

class MissingLibraryQuestions : public testing::Test {
protected:
    void SetUp() override {
        TestQApplication();
        dir = fs::path(testing::TempDir()) / "kiv-missing-libraries";
        fs::remove_all(dir);
        fs::create_directories(dir);
        SetModalDialogs(&dialogs);
        kiv::platform::SetUserInteraction(&user);
        user.fileDialogs = true;
        base.IBaseDD(nullptr, 0, 0);
        // Two libraries whose files are gone, used by nothing.
        for (const char* name : {"porte.kiv", "lampe.kiv"}) {
            TFileName f;
            f.IFileName(kiv::platform::FromPosixPath(dir / name).c_str(), 0, 0);
            ElemBddListe* e = l.Construire<ElemBddListe>();
            e->IElemBddListe(f, ElemBddListe::kAbsolu, l.GetType());
            l.AjouterNouveau();
            l.Unlock();
        }
    }
    void TearDown() override {
        kiv::platform::SetUserInteraction(nullptr);
        SetModalDialogs(nullptr);
        fs::remove_all(dir);
    }
    bool Libre(uint32_t id) {
        const bool libre = l.GetEntree(id)->EstEffacable();
        l.Unlock();
        return libre;
    }

    fs::path dir;
    ClickingDialogs dialogs;
    TemplateQuestions user;
    BaseDD base;
    BddListe l{BddListe::kAcc3};
};

}  // namespace

TEST_F(MissingLibraryQuestions, RemoveFreesTheLibraryAndSkipKeepsIt) {
    dialogs.clicks = {kButtonRemove, kButtonSkip};
    l.UpdateAll(&base, nullptr);
    EXPECT_EQ(dialogs.posed, (std::vector<int16_t>{kMissingLibraryTemplate, kMissingLibraryTemplate}));
    EXPECT_TRUE(Libre(1));
    EXPECT_FALSE(Libre(2));
    EXPECT_FALSE(l.IsLocked());
}

TEST_F(MissingLibraryQuestions, LocateAsksForTheFileAndStopEndsTheWalk) {
    user.ScriptOpen(std::nullopt);  // the user cancels the file dialog
    dialogs.clicks = {kButtonLocate, kButtonStop};
    l.UpdateAll(&base, nullptr);
    EXPECT_EQ(dialogs.posed, (std::vector<int16_t>{kMissingLibraryTemplate, kMissingLibraryTemplate}));
    EXPECT_EQ(user.prompts.size(), 1u);  // the open dialog, once
    EXPECT_EQ(user.PendingAnswers(), 0u);
    EXPECT_TRUE(l.IsModified());
    EXPECT_FALSE(Libre(1));
    EXPECT_FALSE(Libre(2));

    // Stop at the first library: the second is never asked about.
    dialogs.posed.clear();
    dialogs.clicks = {kButtonStop};
    l.UpdateAll(&base, nullptr);
    EXPECT_EQ(dialogs.posed, std::vector<int16_t>{kMissingLibraryTemplate});
    EXPECT_FALSE(Libre(1));
}
