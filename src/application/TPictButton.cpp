#include "application/TPictButton.h"

#include "platform/Folders.h"
#include "platform/qt/TCommand.h"

#include <QPainter>
#include <QSvgRenderer>

TPictButton::TPictButton(QWidget* parent) : TView(parent) {
    setToolTip(QString());
    setCursor(Qt::PointingHandCursor);
}

TPictButton::~TPictButton() { kiv::qt::CommandQueue::Get().ForgetContext(this); }

void TPictButton::SetPictureId(int16_t id) {
    TView::SetPictureId(id);
    const std::filesystem::path file = kiv::platform::ResourceFile("pictures/" + std::to_string(id) + ".svg");
    auto image = std::make_unique<QSvgRenderer>(QString::fromStdString(file.string()));
    fImage = image->isValid() ? std::move(image) : nullptr;
}

void TPictButton::SetPictureRsrcID(int16_t id, bool redraw) {
    SetPictureId(id);
    if (redraw)
        update();
}

bool TPictButton::HasPicture() const { return fImage != nullptr; }

void TPictButton::Draw(QPainter& painter, const QRect&) {
    const QRect r = rect().adjusted(0, 0, -1, -1);
    const QPalette& pal = palette();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect(), fEnfonce ? pal.color(QPalette::Mid) : pal.color(QPalette::Button));
    painter.setPen(fEnfonce ? pal.color(QPalette::Dark) : pal.color(QPalette::Midlight));
    painter.drawRect(r);
    // A button that cannot be pressed shows its picture faded.
    if (!isEnabled())
        painter.setOpacity(0.3);
    if (fImage)
        fImage->render(&painter, QRectF(rect()).adjusted(2, 2, -2, -2));
    else
        painter.drawText(rect(), Qt::AlignCenter, QString::number(PictureId()));
}

void TPictButton::DoMouseCommand(QPoint, Qt::MouseButton button, Qt::KeyboardModifiers) {
    if (button != Qt::LeftButton || !isEnabled() || CommandNumber() == 0)
        return;
    // The command runs after the click, from the button's place in the
    // target chain (its window, then the document).
    kiv::qt::CommandQueue::Get().Post(static_cast<int32_t>(CommandNumber()), this);
}
