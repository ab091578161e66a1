// The record dialogs of the window system, answered by the headless
// driver's modal script: fields go into the controls by identifier and come
// back only on OK.
#include "fakes/DrivenTest.h"
#include "platform/FourCharCode.h"
#include "platform/qt/ListDialogsQt.h"
#include "platform/qt/TControl.h"
#include "platform/qt/TWindow.h"
#include "platform/qt/WindowIds.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace kiv::qt;
using kiv::platform::DialogField;
using kiv::platform::FindField;
using kiv::platform::FourCharCode;
using kiv::platform::kCommandCancel;
using kiv::platform::kCommandOK;

namespace {

// Looks a control up by its identifier and casts it to the class the test expects. A missing
// identifier and a control of another class both end as null with one recorded failure. EXPECT_NE
// does not stop the test, so callers that use the result at once rely on the template holding that
// control.
template <class C>
C* Find(TWindow& w, uint32_t id) {
    auto* c = dynamic_cast<C*>(w.FindSubView(id));
    EXPECT_NE(c, nullptr) << "control " << id;
    return c;
}

// The parameter is a reference to an array of five characters, so only a four-letter literal with
// its closing zero compiles; a shorter or longer code is refused at build time.
DialogField Text(const char (&code)[5], std::string text) {
    DialogField f;
    f.id = FourCharCode(code);
    f.text = std::move(text);
    return f;
}

// Takes the identifier as a plain number, so it serves both four-letter codes and the small
// numbers of radio buttons. With shown false the field keeps its place and value in the list while
// the dialog does not show it.
DialogField Value(uint32_t id, int32_t value, bool shown = true) {
    DialogField f;
    f.id = id;
    f.value = value;
    f.shown = shown;
    return f;
}

}  // namespace

TEST(ListDialogsQt, RenameShowsTheNameLimitedAndReturnsItOnlyOnOK) {
    DrivenTest driver;
    ListDialogsQt dialogs;
    // Stored names are Mac Roman: 0x8E is e acute.
    std::string name = "Caf\x8E";
    int maxLength = 0;
    std::string shown;
    // The answer is scripted before the dialog is posed, because RenameRecord comes back only once
    // the dialog has ended. The callback works on the open window and carries what it saw out
    // through the captured variables.
    driver->Dialogs().Script(kRenameTemplate, kCommandOK, [&](TWindow& w) {
        auto* edit = Find<TEditText>(w, kRecordName);
        shown = edit->Text();
        maxLength = edit->Edit()->maxLength();
        // The control holds UTF-8, where e acute takes the two bytes C3 A9, while the record keeps
        // the single byte 8E. These 14 bytes therefore come back as a stored name of 12.
        edit->SetText("Terrasse \xC3\xA9t\xC3\xA9");
    });
    EXPECT_TRUE(dialogs.RenameRecord(nullptr, name, 31));
    EXPECT_EQ(shown, "Caf\xC3\xA9");
    EXPECT_EQ(maxLength, 31);
    EXPECT_EQ(name, "Terrasse \x8Et\x8E");

    driver->Dialogs().Script(kRenameTemplate, kCommandCancel,
                             [](TWindow& w) { Find<TEditText>(w, kRecordName)->SetText("Other"); });
    EXPECT_FALSE(dialogs.RenameRecord(nullptr, name, 31));
    EXPECT_EQ(name, "Terrasse \x8Et\x8E");
    // The cancelled dialog is recorded as well, which proves that the second call did pose the
    // template and that the unchanged name comes from Cancel.
    EXPECT_EQ(driver->Dialogs().posed, (std::vector<int16_t>{kRenameTemplate, kRenameTemplate}));
}

// Text typed past the limit by other means than the keyboard is still cut
// to the stored length.
TEST(ListDialogsQt, ANameNeverComesBackLongerThanItsLimit) {
    DrivenTest driver;
    ListDialogsQt dialogs;
    std::string name = "a";
    driver->Dialogs().Script(kRenameTemplate, kCommandOK, [](TWindow& w) {
        auto* edit = Find<TEditText>(w, kRecordName);
        // Lifting the control's own limit lets all 40 characters in, so the cut to 31 can only
        // happen when the name is read back.
        edit->Edit()->setMaxLength(32767);
        edit->SetText(std::string(40, 'x'));
    });
    EXPECT_TRUE(dialogs.RenameRecord(nullptr, name, 31));
    EXPECT_EQ(name, std::string(31, 'x'));
}

TEST(ListDialogsQt, ATemplatedDialogFillsItsControlsAndReadsThemBackOnOK) {
    DrivenTest driver;
    ListDialogsQt dialogs;
    std::vector<DialogField> fields = {Text("ofs0", "100"), Text("ofs1", "170"),
                                       Value(FourCharCode("hid0"), 1)};
    // EditRecord writes its answers into the list it is given, so the Cancel half needs this copy
    // to start again from the first values.
    const std::vector<DialogField> before = fields;
    std::string name;
    std::string cibx;
    bool automatique = false;
    driver->Dialogs().Script(kCutTemplate, kCommandOK, [&](TWindow& w) {
        cibx = Find<TEditText>(w, FourCharCode("ofs0"))->Text();
        automatique = Find<TCheckBox>(w, FourCharCode("hid0"))->Checked();
        Find<TEditText>(w, FourCharCode("ofs1"))->SetText("1.5");
        Find<TCheckBox>(w, FourCharCode("hid0"))->SetChecked(false);
        // Controls without a field are left out of the answer.
        Find<TEditText>(w, FourCharCode("ofs2"))->SetText("9");
    });
    ASSERT_TRUE(dialogs.EditRecord(nullptr, kCutTemplate, name, 0, fields));
    EXPECT_EQ(cibx, "100");
    EXPECT_TRUE(automatique);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(FindField(fields, FourCharCode("ofs0"))->text, "100");
    EXPECT_EQ(FindField(fields, FourCharCode("ofs1"))->text, "1.5");
    EXPECT_EQ(FindField(fields, FourCharCode("hid0"))->value, 0);
    // The script typed 9 into this control, but the caller passed no field for it. Reading back
    // fills existing fields and adds none, so the search gives null and the list still has three
    // entries.
    EXPECT_EQ(FindField(fields, FourCharCode("ofs2")), nullptr);

    fields = before;
    driver->Dialogs().Script(kCutTemplate, kCommandCancel, [](TWindow& w) {
        Find<TEditText>(w, FourCharCode("ofs0"))->SetText("7");
        Find<TCheckBox>(w, FourCharCode("hid0"))->SetChecked(false);
    });
    EXPECT_FALSE(dialogs.EditRecord(nullptr, kCutTemplate, name, 0, fields));
    // Both edits are dropped on Cancel: the text is 100 again instead of 7, and the check box
    // value is 1 instead of 0.
    EXPECT_EQ(fields[0].text, "100");
    EXPECT_EQ(fields[2].value, 1);
}

// The named cut: radio rows numbered from 0 (the first radio is number 0),
// pop-ups chosen by item, hidden rows.
TEST(ListDialogsQt, TheCutDialogReadsRadioRowsPopUpsAndHiddenRows) {
    DrivenTest driver;
    ListDialogsQt dialogs;
    // Fields 0, 1 and 2 are one radio row, with a field for each button and the value 1 on the
    // chosen one, here button 1.
    std::vector<DialogField> fields = {Value(FourCharCode("nbpl"), 1), Value(0, 0), Value(1, 1), Value(2, 0),
                                       Value(FourCharCode("hid2"), 1, false), Value(FourCharCode("coi0"), 5)};
    std::string name = "Cut";
    bool hidHidden = false;
    int nbplItem = -1;
    driver->Dialogs().Script(kCutTemplate, kCommandOK, [&](TWindow& w) {
        // With a template, a field that is not shown still has its control, only hidden, so the
        // lookup finds it. The plain form makes no control at all for such a field.
        hidHidden = w.FindSubView(FourCharCode("hid2"))->isHidden();
        auto* nbpl = Find<TPopup>(w, FourCharCode("nbpl"));
        nbplItem = nbpl->Combo()->currentIndex();
        nbpl->SetValue(3);
        EXPECT_EQ(Find<TSpinBox>(w, FourCharCode("coi0"))->Value(), 5);
        // Choosing mode 1 of the first row clears its other modes.
        auto* mode1 = dynamic_cast<TRadioButton*>(w.FindSubView(1));
        // A failed ASSERT inside the callback leaves only the callback; the dialog still ends with
        // OK and the checks after it still run.
        ASSERT_NE(mode1, nullptr);
        ASSERT_TRUE(mode1->Checked());
        // The loop tests the class as well as the identifier, so a widget of another class that
        // also has identifier 0 is passed over.
        for (QWidget* o : w.findChildren<QWidget*>())
            if (auto* r = dynamic_cast<TRadioButton*>(o); r != nullptr && r->Identifier() == 0)
                r->SetChecked(true);
        EXPECT_FALSE(mode1->Checked());
    });
    ASSERT_TRUE(dialogs.EditRecord(nullptr, kCutTemplate, name, 31, fields));
    EXPECT_TRUE(hidHidden);
    // Pop-up values count items from 1 and the combo box counts from 0, so the field value 1 shows
    // as index 0. SetValue(3) uses the field's numbering and comes back as 3.
    EXPECT_EQ(nbplItem, 0);
    EXPECT_EQ(fields[0].value, 3);
    // The choice moved from button 1 to button 0, so the row went from 0, 1, 0 to 1, 0, 0; the
    // button that lost the choice is written back too.
    EXPECT_EQ(fields[1].value, 1);
    EXPECT_EQ(fields[2].value, 0);
    EXPECT_EQ(fields[3].value, 0);
    EXPECT_EQ(name, "Cut");
}

// A pop-up value none of its items shows stays as it was on OK.
TEST(ListDialogsQt, APopUpValueOutsideItsItemsIsKept) {
    DrivenTest driver;
    ListDialogsQt dialogs;
    std::vector<DialogField> fields = {Value(FourCharCode("nbpl"), 9)};
    std::string name = "Cut 1";
    // No callback is given, so OK comes with the pop-up untouched. Whatever item it displays must
    // not replace the 9.
    driver->Dialogs().Script(kCutTemplate, kCommandOK);
    ASSERT_TRUE(dialogs.EditRecord(nullptr, kCutTemplate, name, 31, fields));
    EXPECT_EQ(fields[0].value, 9);
}

// Without a template the dialog is a form of the shown fields: a check box
// for 0/1, an edit field for texts, a number box for other values.
TEST(ListDialogsQt, WithoutATemplateTheFieldsMakeAPlainForm) {
    DrivenTest driver;
    ListDialogsQt dialogs;
    constexpr int16_t kNoTemplate = 31999;
    // The value decides the control: 1 gives a check box, while -40000 and 2 give number boxes.
    // -40000 also lies below the 16-bit range, so the box must accept wider numbers.
    std::vector<DialogField> fields = {Value(FourCharCode("chk1"), 1), Text("txt1", "abc"),
                                       Value(FourCharCode("num1"), -40000), Value(FourCharCode("hide"), 7, false),
                                       Value(20, 2)};
    std::string name = "Record";
    driver->Dialogs().Script(kNoTemplate, kCommandOK, [](TWindow& w) {
        EXPECT_EQ(w.FindSubView(FourCharCode("hide")), nullptr);
        EXPECT_EQ(Find<TEditText>(w, kRecordName)->Text(), "Record");
        EXPECT_EQ(Find<TEditText>(w, kRecordName)->Edit()->maxLength(), 15);
        EXPECT_TRUE(Find<TCheckBox>(w, FourCharCode("chk1"))->Checked());
        EXPECT_EQ(Find<TSpinBox>(w, FourCharCode("num1"))->Value(), -40000);
        EXPECT_EQ(Find<TSpinBox>(w, 20)->Value(), 2);
        Find<TCheckBox>(w, FourCharCode("chk1"))->SetChecked(false);
        Find<TEditText>(w, FourCharCode("txt1"))->SetText("xyz");
        Find<TSpinBox>(w, FourCharCode("num1"))->SetValue(12);
        Find<TEditText>(w, kRecordName)->SetText("New");
    });
    ASSERT_TRUE(dialogs.EditRecord(nullptr, kNoTemplate, name, 15, fields));
    EXPECT_EQ(name, "New");
    EXPECT_EQ(fields[0].value, 0);
    EXPECT_EQ(fields[1].text, "xyz");
    EXPECT_EQ(fields[2].value, 12);
    // The hidden field had no control to read, so its 7 passes through OK unchanged.
    EXPECT_EQ(fields[3].value, 7);

    // The form's labels read as the codes, and numbers for plain numbers.
    const auto form = ListDialogsQt::PlainForm(kNoTemplate, false, fields);
    // Only separate text views are collected. The check box and the hidden field add none, which
    // leaves three labels in field order, and identifier 20 reads as a number because it is no
    // four-letter code.
    std::vector<std::string> labels;
    for (const auto& v : form.views)
        if (v.signature == FourCharCode("text"))
            labels.push_back(v.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"txt1", "num1", "20"}));
}
