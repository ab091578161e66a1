#include "platform/qt/TControl.h"

#include "platform/qt/TWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>

#include <limits>

namespace kiv::qt {

namespace {
QString ToQt(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

void TControl::Adopt(QWidget* control) {
    fControl = control;
    control->setGeometry(rect());
}

void TControl::resizeEvent(QResizeEvent* event) {
    if (fControl != nullptr)
        fControl->setGeometry(QRect(QPoint(0, 0), event->size()));
    TView::resizeEvent(event);
}

TStaticText::TStaticText(QWidget* parent) : TControl(parent), fLabel(new QLabel(this)) {
    fLabel->setTextFormat(Qt::PlainText);
    Adopt(fLabel);
}
std::string TStaticText::Text() const { return fLabel->text().toStdString(); }
void TStaticText::SetText(const std::string& text) { fLabel->setText(ToQt(text)); }
void TStaticText::SetBackground(QColor colour) {
    fLabel->setAutoFillBackground(true);
    QPalette p = fLabel->palette();
    p.setColor(QPalette::Window, colour);
    fLabel->setPalette(p);
}

TEditText::TEditText(QWidget* parent) : TControl(parent), fEdit(new QLineEdit(this)) { Adopt(fEdit); }
std::string TEditText::Text() const { return fEdit->text().toStdString(); }
void TEditText::SetText(const std::string& text) { fEdit->setText(ToQt(text)); }

TButton::TButton(QWidget* parent) : TControl(parent), fButton(new QPushButton(this)) {
    Adopt(fButton);
    QObject::connect(fButton, &QPushButton::clicked, fButton, [this] { Click(); });
}
std::string TButton::Text() const { return fButton->text().toStdString(); }
void TButton::SetText(const std::string& text) { fButton->setText(ToQt(text)); }

void TButton::Click() {
    const uint32_t command = CommandNumber();
    if (command == 0)
        return;
    TWindow* window = GetWindow();
    if (window != nullptr && window->IsPosedModally()) {
        window->Dismiss(command);
        return;
    }
    HandleMenuCommand(static_cast<int32_t>(command));
}

TCheckBox::TCheckBox(QWidget* parent) : TControl(parent), fBox(new QCheckBox(this)) { Adopt(fBox); }
std::string TCheckBox::Text() const { return fBox->text().toStdString(); }
void TCheckBox::SetText(const std::string& text) { fBox->setText(ToQt(text)); }
bool TCheckBox::Checked() const { return fBox->isChecked(); }
void TCheckBox::SetChecked(bool on) { fBox->setChecked(on); }

TScrollBar::TScrollBar(QWidget* parent) : TControl(parent), fBar(new QScrollBar(this)) { Adopt(fBar); }

void TScrollBar::SetValues(int value, int minimum, int maximum) {
    fBar->setRange(std::clamp(minimum, -32767, 32767), std::clamp(maximum, -32767, 32767));
    fBar->setValue(value);
}
int TScrollBar::Value() const { return fBar->value(); }
int TScrollBar::Minimum() const { return fBar->minimum(); }
int TScrollBar::Maximum() const { return fBar->maximum(); }

void TScrollBar::resizeEvent(QResizeEvent* event) {
    // Wider than tall: a horizontal bar.
    fBar->setOrientation(event->size().width() >= event->size().height() ? Qt::Horizontal : Qt::Vertical);
    TControl::resizeEvent(event);
}

TSlider::TSlider(QWidget* parent) : TControl(parent), fSlider(new QSlider(Qt::Horizontal, this)) { Adopt(fSlider); }
void TSlider::SetRange(int32_t minimum, int32_t maximum) { fSlider->setRange(minimum, maximum); }
int32_t TSlider::Value() const { return fSlider->value(); }
void TSlider::SetValue(int32_t value) { fSlider->setValue(value); }
int32_t TSlider::Minimum() const { return fSlider->minimum(); }
int32_t TSlider::Maximum() const { return fSlider->maximum(); }

void TSlider::resizeEvent(QResizeEvent* event) {
    fSlider->setOrientation(event->size().width() >= event->size().height() ? Qt::Horizontal : Qt::Vertical);
    TControl::resizeEvent(event);
}

TSpinBox::TSpinBox(QWidget* parent) : TControl(parent), fSpin(new QSpinBox(this)) {
    fSpin->setRange(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    Adopt(fSpin);
}
std::string TSpinBox::Text() const { return fSpin->text().toStdString(); }
void TSpinBox::SetText(const std::string& text) {
    bool ok = false;
    const int value = ToQt(text).toInt(&ok);
    if (ok)
        fSpin->setValue(value);
}
int32_t TSpinBox::Value() const { return fSpin->value(); }
void TSpinBox::SetValue(int32_t value) { fSpin->setValue(value); }
void TSpinBox::SetRange(int32_t minimum, int32_t maximum) { fSpin->setRange(minimum, maximum); }

TPopup::TPopup(QWidget* parent) : TControl(parent), fCombo(new QComboBox(this)) { Adopt(fCombo); }
std::string TPopup::Text() const { return fCombo->currentText().toStdString(); }
void TPopup::SetText(const std::string& text) {
    fCombo->clear();
    fCombo->addItems(ToQt(text).split(QLatin1Char('\n')));
}
int32_t TPopup::Value() const { return fCombo->currentIndex() + 1; }
void TPopup::SetValue(int32_t value) {
    fCombo->setCurrentIndex(value >= 1 && value <= fCombo->count() ? value - 1 : -1);
}

// Radio buttons of the same enclosing view exclude each other: each one is
// the only Qt child of its own view, so the group is made by hand.
TRadioButton::TRadioButton(QWidget* parent) : TControl(parent), fRadio(new QRadioButton(this)) {
    fRadio->setAutoExclusive(false);
    Adopt(fRadio);
    QObject::connect(fRadio, &QRadioButton::toggled, fRadio, [this](bool on) {
        if (!on || parentWidget() == nullptr)
            return;
        for (QObject* o : parentWidget()->children())
            if (auto* other = dynamic_cast<TRadioButton*>(o); other != nullptr && other != this)
                other->SetChecked(false);
    });
}
std::string TRadioButton::Text() const { return fRadio->text().toStdString(); }
void TRadioButton::SetText(const std::string& text) { fRadio->setText(ToQt(text)); }
bool TRadioButton::Checked() const { return fRadio->isChecked(); }
void TRadioButton::SetChecked(bool on) { fRadio->setChecked(on); }

}  // namespace kiv::qt
