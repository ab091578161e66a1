/*
 * Builds, poses and reads back the modal dialogs that rename a record or edit its fields. Both
 * entry points take the same path: make the window from a resource template, or from a built-in
 * one when that gives none, fill the controls, pose the window, and copy the controls back only
 * when OK ended it. Filling and reading look controls up by the same identifiers and class tests,
 * so the two sides must be changed together.
 */
#include "platform/qt/ListDialogsQt.h"

#include "platform/FourCharCode.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "platform/qt/TControl.h"
#include "platform/qt/TWindow.h"
#include "platform/qt/WindowIds.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>
#include <memory>

namespace kiv::qt {

using platform::DialogField;
using platform::FourCharCode;
using platform::ViewSpec;
using platform::ViewTemplate;

namespace {

constexpr int16_t kMargin = 12;
constexpr int16_t kRow = 28;
constexpr int16_t kLabelWidth = 110;
constexpr int16_t kControlWidth = 200;
constexpr int16_t kButtonWidth = 80;
constexpr int16_t kButtonHeight = 22;

// The signature parameter is an array of five, so only a four-character literal with its
// terminator compiles. Positions and sizes are narrowed to 16 bits, so callers must stay within
// that range.
ViewSpec Spec(uint32_t id, const char (&signature)[5], int left, int top, int width, int height,
              std::string text = {}) {
    ViewSpec v;
    v.id = id;
    v.signature = FourCharCode(signature);
    v.left = static_cast<int16_t>(left);
    v.top = static_cast<int16_t>(top);
    v.width = static_cast<int16_t>(width);
    v.height = static_cast<int16_t>(height);
    v.text = std::move(text);
    return v;
}

// Cancel and OK at the bottom right of a window `width` wide, from `top`.
void Buttons(ViewTemplate& t, int width, int top) {
    // Positions are counted back from the right edge. In a window 334 wide, Cancel spans 150 to
    // 230 and OK 242 to 322, which leaves 12 between them and 12 at the edge.
    ViewSpec cancel = Spec(kButtonCancel, "butn", width - kMargin - 2 * kButtonWidth - 12, top, kButtonWidth,
                           kButtonHeight, "Cancel");
    cancel.command = kButtonCancel;
    cancel.isCancel = true;
    ViewSpec ok = Spec(kButtonOK, "butn", width - kMargin - kButtonWidth, top, kButtonWidth, kButtonHeight, "OK");
    ok.command = kButtonOK;
    ok.isDefault = true;
    t.views.push_back(cancel);
    t.views.push_back(ok);
}

// The label of a field: its code when it reads as four characters, else its
// number (the radio buttons of some templates).
std::string Label(uint32_t id) {
    std::string code;
    // Bytes are read from the most significant down, and a single unprintable one turns the whole
    // label into decimal: identifier 3 starts with a zero byte and gives "3".
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((id >> shift) & 0xFF);
        if (c < 0x20 || c > 0x7E)
            return std::to_string(id);
        code += c;
    }
    return code;
}

// Tells a check box from a number by the current value alone: with no text, 0 or 1 passes and 2
// does not.
bool IsCheckValue(const DialogField& f) { return f.text.empty() && (f.value == 0 || f.value == 1); }

// The name edit field: the Mac Roman name shown in Unicode, at most
// `maxLength` characters (each one byte once stored back).
void FillName(TWindow& window, const std::string& name, int maxLength) {
    auto* edit = dynamic_cast<TEditText*>(window.FindSubView(kRecordName));
    if (edit == nullptr)
        return;
    // A limit of zero or less leaves the edit field's own maximum in place.
    if (maxLength > 0)
        edit->Edit()->setMaxLength(maxLength);
    edit->SetText(platform::MacRomanToUtf8(name));
    // With the old name selected and focused, typing replaces it at once.
    edit->Edit()->selectAll();
    edit->Edit()->setFocus();
}

// Returns false and leaves `name` untouched when the window has no name field.
bool ReadName(TWindow& window, std::string& name, int maxLength) {
    auto* edit = dynamic_cast<TEditText*>(window.FindSubView(kRecordName));
    if (edit == nullptr)
        return false;
    std::string text = platform::Utf8ToMacRoman(edit->Text());
    // The limit counts stored bytes, so the cut is made after the conversion to Mac Roman.
    if (maxLength > 0 && text.size() > static_cast<size_t>(maxLength))
        text.resize(static_cast<size_t>(maxLength));
    name = std::move(text);
    return true;
}

// The control of a field. Identifier 0 names no view in templates, but the
// radio rows of some dialogs are numbered from 0: field 0 is the radio
// button numbered 0.
TView* Control(TWindow& window, uint32_t id) {
    if (id != 0)
        return window.FindSubView(id);
    // The controls declare no meta-object of their own: cast each widget.
    for (QWidget* w : window.findChildren<QWidget*>())
        if (auto* radio = dynamic_cast<TRadioButton*>(w); radio != nullptr && radio->Identifier() == 0)
            return radio;
    return nullptr;
}

void FillFields(TWindow& window, const std::vector<DialogField>& fields) {
    for (const DialogField& f : fields) {
        TView* view = Control(window, f.id);
        if (view == nullptr)
            continue;
        // The class of the control found, not the content of the field, decides whether `text` or
        // `value` is used; ReadFields makes the same choice on the way back.
        if (auto* edit = dynamic_cast<TEditText*>(view))
            edit->SetText(platform::MacRomanToUtf8(f.text));
        else if (auto* box = dynamic_cast<TCheckBox*>(view))
            box->SetChecked(f.value != 0);
        else if (auto* spin = dynamic_cast<TSpinBox*>(view))
            spin->SetValue(f.value);
        else if (auto* popup = dynamic_cast<TPopup*>(view))
            popup->SetValue(f.value);
        else if (auto* radio = dynamic_cast<TRadioButton*>(view))
            radio->SetChecked(f.value != 0);
        // A hidden control keeps the value just set, and ReadFields still reads it, so the field
        // comes back through the same path as the visible ones.
        if (!f.shown)
            view->hide();
    }
}

// The counterpart of FillFields, called once OK has closed the dialog. A field without a control
// keeps its old content, which is what happens to the fields PlainForm leaves out.
void ReadFields(TWindow& window, std::vector<DialogField>& fields) {
    for (DialogField& f : fields) {
        TView* view = Control(window, f.id);
        if (view == nullptr)
            continue;
        if (auto* edit = dynamic_cast<TEditText*>(view))
            f.text = platform::Utf8ToMacRoman(edit->Text());
        else if (auto* box = dynamic_cast<TCheckBox*>(view))
            f.value = box->Checked() ? 1 : 0;
        else if (auto* spin = dynamic_cast<TSpinBox*>(view))
            f.value = spin->Value();
        else if (auto* popup = dynamic_cast<TPopup*>(view)) {
            // A value none of its items showed stays as it was.
            if (popup->Value() > 0)
                f.value = popup->Value();
        }
        else if (auto* radio = dynamic_cast<TRadioButton*>(view))
            f.value = radio->Checked() ? 1 : 0;
    }
}

}  // namespace

ViewTemplate ListDialogsQt::RenameForm() {
    // Comes to 12 + 60 + 200 + 12 = 284, the 60 being the width of the "Name:" label.
    constexpr int width = kMargin + 60 + kControlWidth + kMargin;
    ViewTemplate t;
    t.number = kRenameTemplate;
    t.window = Spec(FourCharCode("rnam"), "wind", 0, 0, width, kMargin + kRow + kRow + kMargin, "Rename");
    t.window.centreH = t.window.centreV = true;
    t.views.push_back(Spec(0, "text", kMargin, kMargin + 3, 60, 18, "Name:"));
    t.views.push_back(Spec(kRecordName, "edit", kMargin + 60, kMargin, kControlWidth, 22));
    // The buttons start at 48 and end at 70 in a window 80 high.
    Buttons(t, width, kMargin + kRow + 8);
    return t;
}

ViewTemplate ListDialogsQt::PlainForm(int16_t templateNumber, bool withName,
                                      const std::vector<DialogField>& fields) {
    constexpr int width = kMargin + kLabelWidth + kControlWidth + kMargin;
    ViewTemplate t;
    t.number = templateNumber;
    int top = kMargin;
    // Adds a label and its control side by side. It captures `top` by reference, so each call
    // moves the next row down by kRow.
    auto row = [&](const std::string& label, uint32_t id, const char(&signature)[5]) {
        t.views.push_back(Spec(0, "text", kMargin, top + 3, kLabelWidth - 8, 18, label));
        t.views.push_back(Spec(id, signature, kMargin + kLabelWidth, top, kControlWidth, 22));
        top += kRow;
    };
    if (withName)
        row("Name", kRecordName, "edit");
    for (const DialogField& f : fields) {
        // The form has one control per identifier; a repeated or null one
        // could not be read back unambiguously.
        if (!f.shown || f.id == 0 || f.id == kRecordName || t.Find(f.id) != nullptr)
            continue;
        // Text is tested first: a field with text gets an edit row whatever its value, and the
        // value chooses between check box and number box only when the text is empty.
        if (!f.text.empty())
            row(Label(f.id), f.id, "edit");
        else if (IsCheckValue(f)) {
            // A check box carries its own label, so this row has no separate text view, and `top`
            // is advanced by hand.
            t.views.push_back(Spec(f.id, "chck", kMargin + kLabelWidth, top, kControlWidth, 22, Label(f.id)));
            top += kRow;
        } else
            row(Label(f.id), f.id, "spin");
    }
    Buttons(t, width, top + 8);
    // The window comes last because its height depends on the rows added. With three rows `top` is
    // 12 + 3 * 28 = 96, and the height is 96 + 8 + 22 + 12 = 138.
    t.window = Spec(FourCharCode("reco"), "wind", 0, 0, width, top + 8 + kButtonHeight + kMargin, "KiV");
    t.window.centreH = t.window.centreV = true;
    return t;
}

// Returns true only when OK was chosen and a name could be read; on every other path `name` is
// unchanged.
bool ListDialogsQt::RenameRecord(TKivDoc*, std::string& name, int maxLength) {
    std::unique_ptr<TWindow> window(TWindow::MakeFromTemplate(kRenameTemplate, nullptr));
    if (!window)
        window.reset(TWindow::MakeFromTemplate(RenameForm(), nullptr));
    if (!window)
        return false;
    FillName(*window, name, maxLength);
    if (window->PoseModally() != kButtonOK)
        return false;
    return ReadName(*window, name, maxLength);
}

bool ListDialogsQt::EditRecord(TKivDoc*, int16_t templateNumber, std::string& name, int maxLength,
                               std::vector<DialogField>& fields) {
    std::unique_ptr<TWindow> window(TWindow::MakeFromTemplate(templateNumber, nullptr));
    // A positive `maxLength` is what asks the plain form for a name row. Otherwise the form has no
    // kRecordName control, and FillName and ReadName do nothing.
    if (!window)
        window.reset(TWindow::MakeFromTemplate(PlainForm(templateNumber, maxLength > 0, fields), nullptr));
    if (!window)
        return false;
    FillName(*window, name, maxLength);
    FillFields(*window, fields);
    if (window->PoseModally() != kButtonOK)
        return false;
    // The result is ignored on purpose of the flow: a dialog without a name field is still
    // accepted, and its fields are still read.
    ReadName(*window, name, maxLength);
    ReadFields(*window, fields);
    return true;
}

ListDialogsQt& GetListDialogsQt() {
    static ListDialogsQt dialogs;
    return dialogs;
}

}  // namespace kiv::qt
