// The edit field: what it stores back, when it calls back, and what Return,
// Enter and typed nonsense do in palettes and dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include <cmath>
#include <memory>
#include <vector>

#include "DocumentFixture.h"
#include "Fenetres.h"
#include "foundation/Alerte.h"
#include "interface/BEditVal.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "values/ELBDD.h"
#include "values/EValue.h"
#include "values/Unite.h"

namespace {

using kiv::platform::FourCharCode;

constexpr const char* kFenetre = R"(template 9001 'TEST' 'wind' 0 0 300 120 text "Field"
view 'fld1' 'bevl' 4 4 120 20
view 'fld2' 'bevl' 4 30 120 20
view 'text' 'bevl' 4 56 120 20
view 'okok' 'butn' 200 90 80 22 text "OK" command 'okok' default
)";

BEditVal* Champ(kiv::qt::TWindow& w, const char (&id)[5]) {
    return dynamic_cast<BEditVal*>(w.FindSubView(FourCharCode(id)));
}

std::vector<kiv::qt::TView*> gRappels;
void Rappel(kiv::qt::TView* v) { gRappels.push_back(v); }

// The launched program (its messages) with millimetres of two decimals for
// lengths, the global unit restored after.
class Longueurs : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TKivDoc_AtLaunch(), 0);
        avant.IUnite(ELBDD::GetUnit());
        Unite u;
        u.Initmm_100();
        ELBDD::SetUnit(&u);
        gRappels.clear();
    }
    void TearDown() override {
        ELBDD::SetUnit(&avant);
        kiv::qt::CommandQueue::Get().Clear();
        EXPECT_EQ(TKivDoc_AtExit(), 0);
    }
    Unite avant;
};

// An angle tagged as edited in degrees.
class AngleDegres : public EAngle {
public:
    explicit AngleDegres(double radians) : EAngle(radians) { fType = 5; }
    int32_t Get(char* out, size_t capacity) override { return CopieTexte(TexteReel(GetAngleDegres()), out, capacity); }
    using EAngle::Get;
    int32_t SetStr(const char* text) override {
        fType = kTypeAngle;
        const int32_t r = EAngle::SetStr(text);
        fType = 5;
        return r;
    }
};

// A length shown rounded and left untouched stores its exact number and
// answers 0; emptied, it stores the number of the binding and answers 1,
// and stays empty; typed, it stores what the value reads; typed back to
// the binding's text, the exact number again, answering 0.
TEST_F(Longueurs, AnUntouchedFieldStoresTheExactNumberItWasBoundTo) {
    auto w = FenetreDe(kFenetre);
    BEditVal* f = Champ(*w, "fld1");
    ELBDD l(1234.56);  // 12.3456 m
    f->Init(&l, nullptr);
    const QString montre = f->Edit()->text();
    ASSERT_EQ(montre.toStdString(), "12,35");
    EXPECT_EQ(f->StoreValue(), 0);
    EXPECT_EQ(l.Get(), 1234.56);

    f->Edit()->setText("7.5");
    EXPECT_EQ(f->StoreValue(), 1);
    EXPECT_EQ(l.Get(), 750);
    f->Edit()->setText(montre);
    EXPECT_EQ(f->StoreValue(), 0);
    EXPECT_EQ(l.Get(), 1234.56);

    f->Edit()->setText("");
    l.Set(999);
    EXPECT_EQ(f->StoreValue(), 1);
    EXPECT_EQ(l.Get(), 1234.56);
    EXPECT_EQ(f->Edit()->text(), "");
    EXPECT_EQ(f->StoreValue(), 0);  // nothing changed since
}

// Each kind stores back its exact binding-time number when untouched.
TEST_F(Longueurs, EveryKindStoresItsBindingTimeNumberWhenUntouched) {
    auto w = FenetreDe(kFenetre);
    BEditVal* f = Champ(*w, "fld1");
    EReel r(0.1234567891);
    ELong l(-7);
    EULong ul(4000000000u);
    EShort s(-300);
    EUShort us(65000);
    EAngle a(1.0);  // shown in degrees, stored in radians
    AngleDegres d(EAngle::kPi / 2);
    EVStr t("Mur");
    EValue* valeurs[] = {&r, &l, &ul, &s, &us, &a, &d, &t};
    for (EValue* v : valeurs) {
        f->Init(v, nullptr);
        // Changed behind the field, then stored untouched.
        if (auto* e = dynamic_cast<EReel*>(v)) e->Set(42);
        if (auto* e = dynamic_cast<ELong*>(v)) e->Set(42);
        if (auto* e = dynamic_cast<EULong*>(v)) e->Set(42);
        if (auto* e = dynamic_cast<EShort*>(v)) e->Set(42);
        if (auto* e = dynamic_cast<EUShort*>(v)) e->Set(42);
        if (auto* e = dynamic_cast<EVStr*>(v)) e->SetStr("x");
        EXPECT_EQ(f->StoreValue(), 0) << v->GetType();
    }
    EXPECT_EQ(r.Get(), 0.1234567891);
    EXPECT_EQ(l.Get(), -7);
    EXPECT_EQ(ul.Get(), 4000000000u);
    EXPECT_EQ(s.Get(), -300);
    EXPECT_EQ(us.Get(), 65000);
    EXPECT_EQ(a.Get(), 1.0);
    // 90 degrees: pi / 2 through degrees, as 90 / 180 * pi.
    EXPECT_EQ(d.Get(), 90.0 / 180 * 3.141592653589793);
    EXPECT_DOUBLE_EQ(d.Get(), EAngle::kPi / 2);
    EXPECT_STREQ(t.Texte(), "Mur");
}

// Nothing bound: nothing stored; the enable permission at 0 keeps the
// field disabled.
TEST_F(Longueurs, WithoutAValueNothingIsStoredAndPermissionZeroKeepsItDisabled) {
    auto w = FenetreDe(kFenetre);
    BEditVal* f = Champ(*w, "fld1");
    f->Edit()->setText("12");
    EXPECT_EQ(f->StoreValue(), 0);
    f->Edit()->setText("");
    EXPECT_EQ(f->StoreValue(), 0);

    f->SetEnable(false);
    EXPECT_FALSE(f->isEnabled());
    f->SetEnablePermission(0);
    f->SetEnable(true);
    EXPECT_FALSE(f->isEnabled());
    f->SetEnablePermission(1);
    f->SetEnable(true);
    EXPECT_TRUE(f->isEnabled());
}

// A text the value cannot read whole is refused with an alert that says
// what the field expects and within which limits; the field shows the
// value again and nothing changes.
TEST_F(Longueurs, TypedNonsenseIsRefusedWithAMessageAndChangesNothing) {
    DrivenTest driver;
    auto w = FenetreDe(kFenetre);
    BEditVal* f = Champ(*w, "fld1");
    ELBDD l(1234.56);
    EULBDD positive(500);
    EReel r(2.5);
    r.SetLimits(0, 10);
    EReel libre(3);
    ELong n(5);
    n.SetLimits(1, 1000);
    EAngle a(0);
    const struct {
        EValue* value;
        const char* tape;
        const char* message;
    } cas[] = {
        {&l, "12,3.4x", "\"12,3.4x\" is not a length in the current unit."},
        {&positive, "abc", "\"abc\" is not a length in the current unit.\rType a value of at least 0,00."},
        {&r, "12,3.4x", "\"12,3.4x\" is not a number.\rType a value from 0 to 10."},
        {&r, "nan", "\"nan\" is not a number.\rType a value from 0 to 10."},
        {&libre, "1e400", "\"1e400\" is not a number."},
        {&n, "3 apples", "\"3 apples\" is not a whole number.\rType a value from 1 to 1000."},
        {&a, "ninety", "\"ninety\" is not an angle in degrees."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.tape);
        f->Init(c.value, nullptr);
        const QString avant = f->Edit()->text();
        char texte[64];
        c.value->Get(texte, sizeof texte);
        f->Edit()->setText(c.tape);
        driver->User().ScriptQuestion(kiv::platform::kCommandOK);
        EXPECT_EQ(f->StoreValue(), 0);
        EXPECT_EQ(f->Edit()->text(), avant);
        char apres[64];
        c.value->Get(apres, sizeof apres);
        EXPECT_STREQ(apres, texte);
        driver->Drain();
        ASSERT_FALSE(driver->User().questions.empty());
        EXPECT_EQ(driver->User().questions.back().text, c.message);
    }
    // The refusal is a message: its dialog (that of every one-answer
    // message) offers OK alone, while the questions that may be declined
    // offer Cancel too.
    EXPECT_EQ(driver->User().questions.back().templateId, kQuestion1Template);
    std::unique_ptr<kiv::qt::TWindow> message(kiv::qt::TWindow::MakeFromTemplate(kQuestion1Template, nullptr));
    std::unique_ptr<kiv::qt::TWindow> question(kiv::qt::TWindow::MakeFromTemplate(kQuestion2Template, nullptr));
    ASSERT_TRUE(message && question);
    EXPECT_NE(message->FindSubView(kiv::platform::kCommandOK), nullptr);
    EXPECT_EQ(message->FindSubView(kiv::platform::kCommandCancel), nullptr);
    EXPECT_NE(question->FindSubView(kiv::platform::kCommandCancel), nullptr);
    // What the value reads whole is taken, blanks around it included.
    f->Init(&r, nullptr);
    f->Edit()->setText(" 4.5 ");
    EXPECT_EQ(f->StoreValue(), 1);
    EXPECT_EQ(r.Get(), 4.5);
}

class Palette : public DocumentFixture {};

// The callback runs at every loss of focus, changed or not; in a palette
// Return and Enter store the field, call back and give the keys to the
// drawing view; Tab passes on.
TEST_F(Palette, ReturnAndEnterStoreCallBackAndFocusTheDrawingView) {
    TKivDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    auto w = FenetreDe(kFenetre, doc);
    ELong n(5);
    for (const int touche : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        SCOPED_TRACE(touche);
        gRappels.clear();
        BEditVal* f = Champ(*w, "fld1");
        ASSERT_EQ(IEdit(w.get(), FourCharCode("fld1"), &n, &Rappel), 0);
        f->StartEdit(true);
        EXPECT_TRUE(f->IsTarget());
        f->Edit()->setText("12");
        (*driver)->Key(f->Edit(), touche);
        EXPECT_EQ(n.Get(), 12);
        EXPECT_EQ(gRappels, std::vector<kiv::qt::TView*>{f});
        EXPECT_TRUE(doc->GetKiVView()->IsTarget());
        n.Set(5);
    }
    // A loss of focus without a change still calls back.
    gRappels.clear();
    BEditVal* f = Champ(*w, "fld1");
    f->StartEdit(false);
    f->StopEdit();
    EXPECT_EQ(gRappels.size(), 1u);
    EXPECT_EQ(n.Get(), 5);
    // Return in the multi-line text of a text element is the text's own.
    EXPECT_EQ(Champ(*w, "text")->HandleTextInput(BEditVal::kReturn), BEditVal::Suite::Passe);
    EXPECT_EQ(f->HandleTextInput(BEditVal::kTab), BEditVal::Suite::Passe);
    EXPECT_EQ(f->HandleTextInput('a'), BEditVal::Suite::Passe);
    EXPECT_EQ(f->HandleTextInput(27), BEditVal::Suite::Avale);  // a control character not let in
}

// A window destroyed while one of its fields has the keyboard stores
// nothing: the values its binder kept may be gone first.
TEST_F(Longueurs, AWindowDestroyedWithAFocusedFieldStoresNothing) {
    auto w = FenetreDe(kFenetre);
    BEditVal* f = Champ(*w, "fld1");
    {
        ELong n(5);
        f->Init(&n, &Rappel);
        w->show();
        f->StartEdit(true);
        QApplication::processEvents();
        if (QApplication::focusWidget() != f->Edit()) GTEST_SKIP() << "no keyboard focus on this platform";
        f->Edit()->setText("8");
    }
    gRappels.clear();
    w.reset();
    EXPECT_TRUE(gRappels.empty());
}

// Without a document, Return and Enter are swallowed and commit the value
// in place, with the callback.
TEST_F(Longueurs, ReturnInAWindowWithoutDocumentCommitsInPlace) {
    auto w = FenetreDe(kFenetre);
    BEditVal* f = Champ(*w, "fld1");
    ELong n(5);
    f->Init(&n, &Rappel);
    f->Edit()->setText("8");
    EXPECT_EQ(f->HandleTextInput(BEditVal::kReturn), BEditVal::Suite::Avale);
    EXPECT_EQ(n.Get(), 8);
    EXPECT_EQ(gRappels.size(), 1u);
    f->Edit()->setText("9");
    EXPECT_EQ(f->HandleTextInput(BEditVal::kEnter), BEditVal::Suite::Avale);
    EXPECT_EQ(n.Get(), 9);
    EXPECT_EQ(gRappels.size(), 2u);
}

// In a modal dialog Return and Enter reach the dialog (its default button
// answers), except Return in the field 'text', which does nothing.
TEST_F(Longueurs, InAModalDialogReturnAndEnterReachTheDialog) {
    DrivenTest driver;
    auto w = FenetreDe(kFenetre);
    ELong n(5);
    ASSERT_EQ(IEdit(w.get(), FourCharCode("fld1"), &n, nullptr), 0);
    ASSERT_EQ(IEdit(w.get(), FourCharCode("text"), &n, nullptr), 0);
    const struct {
        const char (&champ)[5];
        int touche;
        uint32_t reponse;
    } cas[] = {
        {"fld1", Qt::Key_Return, FourCharCode("okok")},
        {"fld1", Qt::Key_Enter, FourCharCode("okok")},
        {"text", Qt::Key_Enter, FourCharCode("okok")},
        {"text", Qt::Key_Return, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.champ) + " " + std::to_string(c.touche));
        uint32_t vu = 1;
        driver->Dialogs().Script(9001, FourCharCode("cncl"), [&](kiv::qt::TWindow& fenetre) {
            driver->Key(Champ(fenetre, c.champ)->Edit(), c.touche);
            vu = fenetre.Dismisser();
        });
        w->PoseModally();
        EXPECT_EQ(vu, c.reponse);
    }
}

}  // namespace
