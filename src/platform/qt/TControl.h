// The framework's standard controls, each a view around one Qt widget:
// static text 'text', edit text 'edit', button 'butn', check box 'chck',
// scroll bar 'scrl', number box 'spin', pop-up menu 'popu', radio button
// 'radi' (the radio buttons of one enclosing view exclude each other), slider
// 'slid'. A button sends its command number along the target
// chain, or closes its window with it when the window is posed modally.
#pragma once

#include "platform/qt/TView.h"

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

// A view whose only child is a Qt widget covering it.
class TControl : public TView {
public:
    using TView::TView;
    QWidget* Control() const { return fControl; }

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
    QLineEdit* Edit() const { return fEdit; }

private:
    QLineEdit* fEdit;
};

class TButton : public TControl {
public:
    explicit TButton(QWidget* parent = nullptr);
    std::string Text() const override;
    void SetText(const std::string& text) override;
    // What a click does (also used by Enter and Escape in dialogs).
    void Click();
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
class TPopup : public TControl {
public:
    explicit TPopup(QWidget* parent = nullptr);
    std::string Text() const override;
    void SetText(const std::string& text) override;
    int32_t Value() const;
    // Values out of the items choose none.
    void SetValue(int32_t value);
    QComboBox* Combo() const { return fCombo; }

private:
    QComboBox* fCombo;
};

class TRadioButton : public TControl {
public:
    explicit TRadioButton(QWidget* parent = nullptr);
    std::string Text() const override;
    void SetText(const std::string& text) override;
    bool Checked() const;
    void SetChecked(bool on);

private:
    QRadioButton* fRadio;
};

}  // namespace kiv::qt
