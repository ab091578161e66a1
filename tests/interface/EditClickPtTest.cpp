// The typed-point dialog a press with Control opens, driven through a tool
// with scripted answers.
#include <gtest/gtest.h>

#include <QLineEdit>

#include <cmath>

#include "application/InterfaceFonction.h"
#include "interface/BButton.h"
#include "interface/BCheckBox.h"
#include "interface/BEditVal.h"
#include "interface/BRadio.h"
#include "interface/EditClickPt.h"
#include "interface/InterfaceAtLaunch.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TApplication.h"
#include "platform/qt/TWindow.h"
#include "tools/FonctionT.h"
#include "tools/OutilHarness.h"
#include "values/EValue.h"
#include "values/PreferenceDoc.h"
#include "values/Trame.h"

namespace {

using kiv::platform::FourCharCode;

class EditClickPtTest : public OutilHarness {
protected:
    void SetUp() override {
        OutilHarness::SetUp();
        ASSERT_EQ(TInterface_AtLaunch(), 0);
        ASSERT_EQ(GetEditeurClic(), &EditClickPtDialogue);
        outil = new FonctionT;
        outil->fNbClicsVoulus = 5;
        outil->fMemePoint = 1;
        Choisir(outil);
    }
    void TearDown() override {
        SetEditeurClic(nullptr);
        OutilHarness::TearDown();
    }
    // A press with Control at q, the dialog answered with `bouton` after
    // `remplir`; the click's point, or nothing when none was taken.
    std::optional<XPoint3> Taper(QPoint q, uint32_t bouton, std::function<void(kiv::qt::TWindow&)> remplir = {}) {
        const int32_t avant = outil->GetNbClics();
        Repondre(1028, bouton, std::move(remplir));
        kiv::qt::Modifiers m;
        m.control = true;
        Cliquer(q, m);
        EXPECT_EQ((*driver)->Dialogs().Pending(), 0u);
        if (outil->GetNbClics() == avant)
            return std::nullopt;
        XPoint3 p;
        outil->GetPnt3(&p, static_cast<uint32_t>(outil->GetNbClics()));
        return p;
    }
    static void Saisir(kiv::qt::TWindow& w, const char (&id)[5], const char* texte) {
        auto* f = dynamic_cast<BEditVal*>(w.FindSubView(FourCharCode(id)));
        ASSERT_NE(f, nullptr) << id;
        // As the user's typing: stored, then the field's action.
        f->Edit()->setText(texte);
        f->StoreValue();
        if (f->GetProc() != nullptr)
            f->GetProc()(f);
    }
    FonctionT* outil = nullptr;
};

// Presses alternate between two pixels: two presses at one pixel would
// make a double click.
TEST_F(EditClickPtTest, AnswersDecideTheClick) {
    const QPoint q1(200, 150), q2(260, 190);
    // OK on an untouched dialog: exactly the clicked point, a free point.
    const std::optional<XPoint3> ok = Taper(q1, FourCharCode("okok"));
    ASSERT_TRUE(ok.has_value());
    EXPECT_TRUE(outil->GetLastPntC().ALaVole());
    // Any other answer than 'okok' and 'ignr': the mouse point.
    ASSERT_TRUE(Taper(q2, FourCharCode("cncl")).has_value());
    Cliquer(q1);
    XPoint3 souris;
    outil->GetPnt3(&souris, static_cast<uint32_t>(outil->GetNbClics()));
    EXPECT_EQ(*ok, souris);
    // 'ignr' drops the press.
    EXPECT_FALSE(Taper(q2, FourCharCode("ignr")).has_value());
}

TEST_F(EditClickPtTest, TypedValuesReplaceTheClick) {
    Cliquer(QPoint(120, 100));
    XPoint3 premier;
    outil->GetPnt3(&premier, 1);
    // Relative mode: a distance of 0 gives the last click.
    std::optional<XPoint3> p = Taper(QPoint(300, 200), FourCharCode("okok"), [](kiv::qt::TWindow& w) {
        auto* rb = dynamic_cast<BRadio*>(w.FindSubView(FourCharCode("rbdi")));
        ASSERT_NE(rb, nullptr);
        rb->SetChecked(true);
        rb->DoEvent(kiv::qt::kRadioHit);
        EXPECT_TRUE(w.FindSubView(FourCharCode("rrrr"))->isEnabled());
        EXPECT_FALSE(w.FindSubView(FourCharCode("xxxx"))->isEnabled());
        Saisir(w, "rrrr", "0");
    });
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, premier.x, 1e-9);
    EXPECT_NEAR(p->y, premier.y, 1e-9);
    // Absolute mode: x, y, z typed as 0 give the origin; 'rvrt' first
    // brings back the opening values and mode, which the typing then
    // replaces.
    p = Taper(QPoint(320, 230), FourCharCode("okok"), [](kiv::qt::TWindow& w) {
        auto* rb = dynamic_cast<BRadio*>(w.FindSubView(FourCharCode("rb3d")));
        ASSERT_NE(rb, nullptr);
        rb->SetChecked(true);
        rb->DoEvent(kiv::qt::kRadioHit);
        auto* abso = dynamic_cast<BCheckBox*>(w.FindSubView(FourCharCode("abso")));
        ASSERT_NE(abso, nullptr);
        abso->SetChecked(true);
        abso->DoEvent(kiv::qt::kCheckBoxHit);
        Saisir(w, "xxxx", "0");
        Saisir(w, "yyyy", "0");
        Saisir(w, "zzzz", "0");
    });
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(*p, XPoint3(0, 0, 0));
}

// The remembered entry type's first field takes the typing at opening:
// the radius for the polar form, though it is not the first field shown.
TEST_F(EditClickPtTest, TheRememberedFormsFirstFieldTakesTheTyping) {
    auto choisir = [](const char (&id)[5]) {
        return [&id](kiv::qt::TWindow& w) {
            auto* rb = dynamic_cast<BRadio*>(w.FindSubView(FourCharCode(id)));
            ASSERT_NE(rb, nullptr);
            rb->SetChecked(true);
            rb->DoEvent(kiv::qt::kRadioHit);
        };
    };
    Taper(QPoint(300, 200), FourCharCode("ignr"), choisir("rbra"));
    Taper(QPoint(320, 230), FourCharCode("ignr"), [](kiv::qt::TWindow& w) {
        kiv::qt::TApplication* application = kiv::qt::TApplication::Get();
        ASSERT_NE(application, nullptr);
        auto* rayon = dynamic_cast<kiv::qt::TEventHandler*>(w.FindSubView(FourCharCode("rayo")));
        EXPECT_EQ(application->GetTarget(), rayon);
    });
    Taper(QPoint(300, 200), FourCharCode("ignr"), choisir("rb3d"));
}

// 'rvrt' brings back the values and the mode the dialog opened with; a
// field that does not read as a number keeps its value.
TEST_F(EditClickPtTest, RevertAndUnreadableFields) {
    Cliquer(QPoint(120, 100));
    const std::optional<XPoint3> p = Taper(QPoint(300, 200), FourCharCode("cncl"), [&](kiv::qt::TWindow& w) {
        auto* x = dynamic_cast<BEditVal*>(w.FindSubView(FourCharCode("xxxx")));
        auto* abso = dynamic_cast<BCheckBox*>(w.FindSubView(FourCharCode("abso")));
        auto* rvrt = dynamic_cast<BButton*>(w.FindSubView(FourCharCode("rvrt")));
        ASSERT_TRUE(x != nullptr && abso != nullptr && rvrt != nullptr);
        const QString ouverture = x->Edit()->text();
        abso->SetChecked(true);
        abso->DoEvent(kiv::qt::kCheckBoxHit);
        EXPECT_NE(x->Edit()->text(), ouverture);
        Saisir(w, "yyyy", "0");
        rvrt->DoEvent(kiv::qt::kButtonHit);
        EXPECT_EQ(x->Edit()->text(), ouverture);
        EXPECT_FALSE(abso->Checked());
        // Nonsense is refused with a message and the field shows its value.
        (*driver)->User().ScriptQuestion(kiv::platform::kCommandOK);
        Saisir(w, "xxxx", "ninety");
        EXPECT_EQ(x->Edit()->text(), ouverture);
    });
    EXPECT_TRUE(p.has_value());
}

// 'abso' on then off shows the opening values again. With the grid turned
// 30 degrees, absolute u = 100, v = 0 in the work-plane form lies 100 from
// the plane's origin, 30 degrees from its first axis.
TEST_F(EditClickPtTest, TheAbsoluteSwitchAndTheTurnedWorkPlaneForm) {
    doc->GetPreferences()->fTrame->fAngle.Set(30 * 3.141592653589793 / 180);
    Cliquer(QPoint(120, 100));
    const std::optional<XPoint3> p = Taper(QPoint(300, 200), FourCharCode("okok"), [&](kiv::qt::TWindow& w) {
        auto* x = dynamic_cast<BEditVal*>(w.FindSubView(FourCharCode("xxxx")));
        auto* u = dynamic_cast<BEditVal*>(w.FindSubView(FourCharCode("xxx2")));
        auto* abso = dynamic_cast<BCheckBox*>(w.FindSubView(FourCharCode("abso")));
        auto* rb = dynamic_cast<BRadio*>(w.FindSubView(FourCharCode("rb2d")));
        ASSERT_TRUE(x != nullptr && u != nullptr && abso != nullptr && rb != nullptr);
        const QString ouvertureX = x->Edit()->text(), ouvertureU = u->Edit()->text();
        abso->SetChecked(true);
        abso->DoEvent(kiv::qt::kCheckBoxHit);
        EXPECT_NE(x->Edit()->text(), ouvertureX);
        abso->SetChecked(false);
        abso->DoEvent(kiv::qt::kCheckBoxHit);
        EXPECT_EQ(x->Edit()->text(), ouvertureX);
        EXPECT_EQ(u->Edit()->text(), ouvertureU);
        // Absolute, in the work-plane form.
        abso->SetChecked(true);
        abso->DoEvent(kiv::qt::kCheckBoxHit);
        rb->SetChecked(true);
        rb->DoEvent(kiv::qt::kRadioHit);
        Saisir(w, "xxx2", "100");
        Saisir(w, "yyy2", "0");
    });
    ASSERT_TRUE(p.has_value());
    // The document's length unit: what "100" is in database units.
    ELBDD cent;
    cent.SetStr("100");
    const double l = cent.Get();
    ASSERT_GT(l, 0.0);
    EXPECT_NEAR(std::hypot(p->x, p->y), l, 1e-6 * l);
    EXPECT_NEAR(std::atan2(p->y, p->x), 30 * 3.141592653589793 / 180, 1e-9);
    EXPECT_NEAR(p->z, 0.0, 1e-9);
}

}  // namespace
