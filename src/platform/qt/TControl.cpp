#include "platform/qt/TControl.h"

#include "platform/qt/TWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>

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

}  // namespace kiv::qt
