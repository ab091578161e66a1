/*
 * Wraps Qt widgets as views: a control makes its widget as a child, Adopt lays it over the view
 * and resizeEvent keeps it there. The disclosure triangle has no widget and draws itself. What the
 * user does arrives as a Qt signal or mouse event and goes on to DoEvent once the new state is in
 * place. Setters called from code change the widget without raising DoEvent.
 */
#include "platform/qt/TControl.h"

#include "platform/qt/TWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <limits>

namespace kiv::qt {

namespace {
QString ToQt(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

void TControl::DoEvent(int16_t) {}

void TControl::Adopt(QWidget* control) {
    // The pointer does not own the widget; Qt deletes it with its parent view.
    fControl = control;
    control->setGeometry(rect());
}

void TControl::resizeEvent(QResizeEvent* event) {
    // Null until Adopt has run, and in the disclosure triangle, which adopts nothing.
    if (fControl != nullptr)
        fControl->setGeometry(QRect(QPoint(0, 0), event->size()));
    TView::resizeEvent(event);
}

TStaticText::TStaticText(QWidget* parent) : TControl(parent), fLabel(new QLabel(this)) {
    // Without this QLabel guesses the format, and text that looks like markup would be shown as
    // rich text.
    fLabel->setTextFormat(Qt::PlainText);
    Adopt(fLabel);
}
std::string TStaticText::Text() const { return fLabel->text().toStdString(); }
void TStaticText::SetText(const std::string& text) { fLabel->setText(ToQt(text)); }
void TStaticText::SetBackground(QColor colour) {
    // A label does not fill its background by default, so the palette colour alone would not show.
    fLabel->setAutoFillBackground(true);
    QPalette p = fLabel->palette();
    p.setColor(QPalette::Window, colour);
    fLabel->setPalette(p);
}

TEditText::TEditText(QWidget* parent) : TControl(parent), fEdit(new QLineEdit(this)) { Adopt(fEdit); }
std::string TEditText::Text() const { return fEdit->text().toStdString(); }
void TEditText::SetText(const std::string& text) { fEdit->setText(ToQt(text)); }
void TEditText::StartEdit(bool select) {
    // Keyboard focus goes to the inner line edit, while the command target is the view around it,
    // so both are set.
    fEdit->setFocus(Qt::OtherFocusReason);
    if (select)
        fEdit->selectAll();
    BecomeTarget();
}

TButton::TButton(QWidget* parent) : TControl(parent), fButton(new QPushButton(this)) {
    Adopt(fButton);
    QObject::connect(fButton, &QPushButton::clicked, fButton, [this] { Click(); });
}

void TButton::Click() { DoEvent(kButtonHit); }
std::string TButton::Text() const { return fButton->text().toStdString(); }
void TButton::SetText(const std::string& text) { fButton->setText(ToQt(text)); }

void TButton::DoEvent(int16_t) {
    // Number 0 stands for no command: the click then does nothing, and a modal window stays open.
    const uint32_t command = CommandNumber();
    if (command == 0)
        return;
    TWindow* window = GetWindow();
    // In a modally posed window the command becomes the argument of Dismiss and does not also
    // travel along the handler chain.
    if (window != nullptr && window->IsPosedModally()) {
        window->Dismiss(command);
        return;
    }
    HandleMenuCommand(static_cast<int32_t>(command));
}

TCheckBox::TCheckBox(QWidget* parent) : TControl(parent), fBox(new QCheckBox(this)) {
    Adopt(fBox);
    // The clicked signal comes from the user alone; toggled would also fire on SetChecked and
    // raise the event from code.
    QObject::connect(fBox, &QCheckBox::clicked, fBox, [this] { DoEvent(kCheckBoxHit); });
}
std::string TCheckBox::Text() const { return fBox->text().toStdString(); }
void TCheckBox::SetText(const std::string& text) { fBox->setText(ToQt(text)); }
bool TCheckBox::Checked() const { return fBox->isChecked(); }
void TCheckBox::SetChecked(bool on) { fBox->setChecked(on); }

TScrollBar::TScrollBar(QWidget* parent) : TControl(parent), fBar(new QScrollBar(this)) { Adopt(fBar); }

void TScrollBar::SetValues(int value, int minimum, int maximum) {
    // The range is set before the value, because the bar cuts a value to the range it has at that
    // moment. SetValues(40000, 0, 50000) ends with a maximum and a value of 32767.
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
    // A square counts as horizontal, as it does for the scroll bar.
    fSlider->setOrientation(event->size().width() >= event->size().height() ? Qt::Horizontal : Qt::Vertical);
    TControl::resizeEvent(event);
}

TSpinBox::TSpinBox(QWidget* parent) : TControl(parent), fSpin(new QSpinBox(this)) {
    // QSpinBox starts with the range 0 to 99 and would cut larger or negative values.
    fSpin->setRange(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    Adopt(fSpin);
}
std::string TSpinBox::Text() const { return fSpin->text().toStdString(); }
void TSpinBox::SetText(const std::string& text) {
    bool ok = false;
    // Text that is not a whole number within int, such as "12a", leaves the old value in place.
    const int value = ToQt(text).toInt(&ok);
    if (ok)
        fSpin->setValue(value);
}
int32_t TSpinBox::Value() const { return fSpin->value(); }
void TSpinBox::SetValue(int32_t value) { fSpin->setValue(value); }
void TSpinBox::SetRange(int32_t minimum, int32_t maximum) { fSpin->setRange(minimum, maximum); }

namespace {

// This is the role under which QComboBox::addItem stores its user data, so the command given in
// AppendItem is found again here.
constexpr int kRoleCommande = Qt::UserRole;
// The check mark needs a role of its own, or it would overwrite the command.
constexpr int kRoleCoche = Qt::UserRole + 1;

// The menu of a pop-up: the face shows what the pop-up says of its current
// item, and the pop-up hears of each click and of each opening.
class ComboKiV : public QComboBox {
public:
    ComboKiV(TPopup* owner) : QComboBox(owner), fOwner(owner) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        painter.setPen(palette().color(QPalette::Text));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        // Just the style option is changed, so the item in the menu and the result of Text() keep
        // their own wording.
        option.currentText = fOwner->FaceText(option.currentText);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
    void mousePressEvent(QMouseEvent* event) override {
        // Told before the base class, which opens the menu from this press; the point is converted
        // from the combo box to the pop-up around it.
        fOwner->NoteClick(mapTo(fOwner, event->position().toPoint()));
        QComboBox::mousePressEvent(event);
    }
    void showPopup() override {
        // The owner is called first, so that items it changes here already appear in the menu.
        fOwner->AboutToOpen();
        QComboBox::showPopup();
    }

private:
    TPopup* fOwner;
};

QStandardItem* Item(QComboBox* combo, int32_t item) {
    auto* model = qobject_cast<QStandardItemModel*>(combo->model());
    // Items count from 1 and model rows from 0: of three items, item 3 is row 2, while 0 and 4
    // give null.
    return model != nullptr && item >= 1 && item <= combo->count() ? model->item(item - 1) : nullptr;
}

}  // namespace

TPopup::TPopup(QWidget* parent) : TControl(parent), fCombo(new ComboKiV(this)) {
    Adopt(fCombo);
    // Fires when the user picks an item, even the current one again, but not when SetValue changes
    // the index.
    QObject::connect(fCombo, &QComboBox::activated, fCombo, [this](int) { DoEvent(kPopupHit); });
}
std::string TPopup::Text() const { return fCombo->currentText().toStdString(); }
void TPopup::SetText(const std::string& text) {
    fCombo->clear();
    for (const QString& line : ToQt(text).split(QLatin1Char('\n'))) {
        if (line == QLatin1String("-")) {
            AppendSeparator();
            continue;
        }
        // The last bar counts, so "a|b|7" is the item "a|b" with command 7. If no number follows
        // it, as in "a|b", the whole line is the text.
        const qsizetype bar = line.lastIndexOf(QLatin1Char('|'));
        bool ok = false;
        const int command = bar >= 0 ? line.mid(bar + 1).toInt(&ok) : 0;
        if (ok)
            AppendItem(line.left(bar), command);
        else
            AppendItem(line);
    }
}
// Qt's index is -1 when nothing is chosen, which gives 0 here.
int32_t TPopup::Value() const { return fCombo->currentIndex() + 1; }
void TPopup::SetValue(int32_t value) {
    // Index -1 clears the choice, so after a value outside the items Value() returns 0.
    fCombo->setCurrentIndex(value >= 1 && value <= fCombo->count() ? value - 1 : -1);
}

int32_t TPopup::CountItems() const { return fCombo->count(); }
void TPopup::DeleteAll() { fCombo->clear(); }
void TPopup::AppendItem(const QString& text, int32_t command) {
    // Command 0 is stored as an empty variant, which GetCurrentCommand reads back as 0.
    fCombo->addItem(text, command != 0 ? QVariant(command) : QVariant());
}
void TPopup::AppendItems(const QStringList& texts) { fCombo->addItems(texts); }
// A separator takes up an item number: in "A", "-", "B" the item B is number 3.
void TPopup::AppendSeparator() { fCombo->insertSeparator(fCombo->count()); }
QString TPopup::ItemText(int32_t item) const {
    return item >= 1 && item <= fCombo->count() ? fCombo->itemText(item - 1) : QString();
}
bool TPopup::IsSeparator(int32_t item) const {
    // Qt marks the rows made by insertSeparator with this description, and the test relies on it.
    return item >= 1 && item <= fCombo->count() &&
           fCombo->itemData(item - 1, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
}
void TPopup::EnableItem(int32_t item, bool on) {
    // Separators are left out because enabling one would undo the disabled state Qt gives it.
    if (QStandardItem* i = Item(fCombo, item); i != nullptr && !IsSeparator(item))
        i->setEnabled(on);
}
bool TPopup::IsItemEnabled(int32_t item) const {
    const QStandardItem* i = Item(fCombo, item);
    return i != nullptr && i->isEnabled();
}
void TPopup::CheckItem(int32_t item, bool on) {
    if (QStandardItem* i = Item(fCombo, item))
        i->setData(on ? QVariant(true) : QVariant(), kRoleCoche);
}
bool TPopup::IsItemChecked(int32_t item) const {
    const QStandardItem* i = Item(fCombo, item);
    return i != nullptr && i->data(kRoleCoche).toBool();
}
int32_t TPopup::GetCurrentCommand() const { return fCombo->currentData(kRoleCommande).toInt(); }

TDisclosureTriangle::TDisclosureTriangle(QWidget* parent) : TControl(parent) {}

void TDisclosureTriangle::SetDisclosed(bool open) {
    if (fOpen == open)
        return;
    fOpen = open;
    update();
}

void TDisclosureTriangle::Draw(QPainter& painter, const QRect&) {
    QStyleOption option;
    option.initFrom(this);
    option.rect = rect();
    style()->drawPrimitive(fOpen ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowRight, &option, &painter,
                           this);
}

void TDisclosureTriangle::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        TControl::mousePressEvent(event);
        return;
    }
    // Turned over before the event, so that a DoEvent override reads the new state from
    // IsDisclosed.
    SetDisclosed(!fOpen);
    DoEvent(kDisclosureHit);
}

// Radio buttons of the same enclosing view exclude each other: each one is
// the only Qt child of its own view, so the group is made by hand.
TRadioButton::TRadioButton(QWidget* parent) : TControl(parent), fRadio(new QRadioButton(this)) {
    // Qt's own exclusion works among siblings, and this button has none within its view.
    fRadio->setAutoExclusive(false);
    Adopt(fRadio);
    // A click never turns a radio button off; it is the button's event.
    QObject::connect(fRadio, &QRadioButton::clicked, fRadio, [this](bool on) {
        // With Qt's exclusion off, a click on a checked button unchecks it, so it is switched back
        // on; the event is still sent.
        if (!on)
            fRadio->setChecked(true);
        DoEvent(kRadioHit);
    });
    // Listening to toggled makes SetChecked(true) from code clear the neighbours as well.
    QObject::connect(fRadio, &QRadioButton::toggled, fRadio, [this](bool on) {
        // Stops the chain: when B goes on it turns A off, and A's own signal, now with false, ends
        // here.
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
