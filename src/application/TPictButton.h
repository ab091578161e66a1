// A picture button: a square that shows the picture numbered like its
// picture id ("pictures/<n>.svg" of the resource folder, drawn sharp at any
// display scale), pressed or released, and that posts its command number to
// the target chain when clicked. Tool buttons ('pctb') show the active tool;
// state buttons ('pbut' in the document window) show a switch.
#pragma once

#include "platform/qt/TView.h"

#include <memory>

class QSvgRenderer;

class TPictButton : public kiv::qt::TView {
public:
    explicit TPictButton(QWidget* parent = nullptr);
    ~TPictButton() override;

    void SetEnfonce(bool pressed) { fEnfonce = pressed; }
    bool IsEnfonce() const { return fEnfonce; }
    // Shows picture `id` (redrawn at once when asked).
    void SetPictureRsrcID(int16_t id, bool redraw);
    void SetPictureId(int16_t id) override;
    // Whether the picture file was found.
    bool HasPicture() const;

    void Draw(QPainter& painter, const QRect& area) override;
    void DoMouseCommand(QPoint where, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) override;

private:
    std::unique_ptr<QSvgRenderer> fImage;
    bool fEnfonce = false;
};
