// The framework's standard controls, each a view around one Qt widget:
// static text 'text', edit text 'edit', button 'butn', check box 'chck',
// scroll bar 'scrl', number box 'spin', pop-up menu 'popu', radio button
// 'radi' (the radio buttons of one enclosing view exclude each other), slider
// 'slid'. A button sends its command number along the target
// chain, or closes its window with it when the window is posed modally.
#pragma once

#include "platform/qt/TView.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSlider;
class QSpinBox;

namespace kiv::qt {

// The event numbers a control hands to DoEvent when the user works it.
inline constexpr int16_t kButtonHit = 3;
inline constexpr int16_t kCheckBoxHit = 4;
inline constexpr int16_t kPopupHit = 11;
inline constexpr int16_t kRadioHit = 12;
inline constexpr int16_t kDisclosureHit = 20;

// A view whose only child is a Qt widget covering it.
class TControl : public TView {
public:
    using TView::TView;
    QWidget* Control() const { return fControl; }
    // What the user did to the control (a click that changed it, a choice),
    // after the control took the change. Default: nothing.
    virtual void DoEvent(int16_t eventNumber);

protected:
    void Adopt(QWidget* control);
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* fControl = nullptr;
};

class TStaticText : public TControl {
public:
    explicit TStaticText(QWidget* parent = nullptr);
    std::string Text() const override;
    void SetText(const std::string& text) override;
    // Colour of the line's background (message line highlighting).
    void SetBackground(QColor colour);
    QLabel* Label() const { return fLabel; }

private:
    QLabel* fLabel;
};

class TEditText : public TControl {
public:
    explicit TEditText(QWidget* parent = nullptr);
    std::string Text() const override;
    void SetText(const std::string& text) override;
    void StartEdit(bool select) override;
    QLineEdit* Edit() const { return fEdit; }

private:
    QLineEdit* fEdit;
};

class TButton : public TControl {
public:
    explicit TButton(QWidget* parent = nullptr);
    std::string Text() const override;
    void SetText(const std::string& text) override;
    // What a click does (also used by Enter and Escape in dialogs): the
    // button's event.
    void Click();
    // Sends the button's command, or dismisses its posed window with it.
    void DoEvent(int16_t eventNumber) override;
    QPushButton* Button() const { return fButton; }

private:
    QPushButton* fButton;
};

class TCheckBox : public TControl {
public:
    explicit TCheckBox(QWidget* parent = nullptr);
    std::string Text() const override;
    void SetText(const std::string& text) override;
    bool Checked() const;
    void SetChecked(bool on);
    QCheckBox* Box() const { return fBox; }

private:
    QCheckBox* fBox;
};

class TScrollBar : public TControl {
public:
    explicit TScrollBar(QWidget* parent = nullptr);
    // Values of a 16-bit control.
    void SetValues(int value, int minimum, int maximum);
    int Value() const;
    int Minimum() const;
    int Maximum() const;
    QScrollBar* Bar() const { return fBar; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QScrollBar* fBar;
};

// A position dragged along a track, over a 32-bit range; horizontal when
// wider than tall.
class TSlider : public TControl {
public:
    explicit TSlider(QWidget* parent = nullptr);
    void SetRange(int32_t minimum, int32_t maximum);
    int32_t Value() const;
    void SetValue(int32_t value);
    int32_t Minimum() const;
    int32_t Maximum() const;
    QSlider* Slider() const { return fSlider; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QSlider* fSlider;
};

// A whole number typed or stepped with arrows; the full 32-bit range
// unless narrowed.
class TSpinBox : public TControl {
public:
    explicit TSpinBox(QWidget* parent = nullptr);
    std::string Text() const override;
    void SetText(const std::string& text) override;
    int32_t Value() const;
    void SetValue(int32_t value);
    void SetRange(int32_t minimum, int32_t maximum);
    QSpinBox* Spin() const { return fSpin; }

private:
    QSpinBox* fSpin;
};

// Its items are the lines of its text; the value is the chosen item, from 1.
// A line "-" is a separator; a line "text|n" is an item that stands for
// command n. Choosing an item is the event kPopupHit.
class TPopup : public TControl {
public:
    explicit TPopup(QWidget* parent = nullptr);
    std::string Text() const override;
    void SetText(const std::string& text) override;
    int32_t Value() const;
    // Values out of the items choose none.
    void SetValue(int32_t value);
    QComboBox* Combo() const { return fCombo; }

    // Items, from 1.
    int32_t CountItems() const;
    void DeleteAll();
    void AppendItem(const QString& text, int32_t command = 0);
    // Many items at once (each with no command).
    void AppendItems(const QStringList& texts);
    void AppendSeparator();
    QString ItemText(int32_t item) const;
    bool IsSeparator(int32_t item) const;
    void EnableItem(int32_t item, bool on);
    bool IsItemEnabled(int32_t item) const;
    // The mark of the item shown in the open menu.
    void CheckItem(int32_t item, bool on);
    bool IsItemChecked(int32_t item) const;
    // The command of the current item; 0 for none.
    int32_t GetCurrentCommand() const;

    // The face shows this text for the current item. Default: the item's.
    virtual QString FaceText(const QString& itemText) const { return itemText; }
    // Just before the menu opens.
    virtual void AboutToOpen() {}
    // A click on the face, in the pop-up's coordinates, before the menu opens.
    virtual void NoteClick(QPoint) {}

private:
    QComboBox* fCombo;
};

// A triangle that shows (pointing down) or hides (pointing right) a part
// of its window; a click turns it over: the event kDisclosureHit.
class TDisclosureTriangle : public TControl {
public:
    explicit TDisclosureTriangle(QWidget* parent = nullptr);
    bool IsDisclosed() const { return fOpen; }
    void SetDisclosed(bool open);
    void Draw(QPainter& painter, const QRect& area) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool fOpen = true;
};

class TRadioButton : public TControl {
public:
    explicit TRadioButton(QWidget* parent = nullptr);
    std::string Text() const override;
    void SetText(const std::string& text) override;
    bool Checked() const;
    void SetChecked(bool on);
    QRadioButton* Radio() const { return fRadio; }

private:
    QRadioButton* fRadio;
};

}  // namespace kiv::qt
