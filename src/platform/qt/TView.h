// The framework view: a widget that is also a handler of the target chain,
// found in its window by a four-character identifier and made by the class
// registry under its class signature. Mouse presses become mouse commands; a
// view may hand the rest of the press to a tracker, which sees the begin
// phase, every movement and the end phase.
#pragma once

#include "platform/qt/TEventHandler.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

namespace kiv::qt {

class TWindow;
class TView;
class TDocument;

enum class TrackPhase { Begin, Move, End };

class TTracker {
public:
    explicit TTracker(TView* view) : fView(view) {}
    virtual ~TTracker() = default;

    // One phase of the press: `anchor` where it began, `previous` and `next`
    // the last and the new mouse positions (view coordinates), `moved` whether
    // they differ.
    virtual void TrackMouse(TrackPhase phase, QPoint anchor, QPoint previous, QPoint next, bool moved) = 0;
    // After the end phase.
    virtual void DoIt() {}

    TView* View() const { return fView; }

private:
    TView* fView;
};

class TView : public QWidget, public TEventHandler {
public:
    explicit TView(QWidget* parent = nullptr);
    ~TView() override;

    uint32_t Identifier() const { return fIdentifier; }
    void SetIdentifier(uint32_t id) { fIdentifier = id; }
    uint32_t Signature() const { return fSignature; }
    void SetSignature(uint32_t signature) { fSignature = signature; }
    // The command a control sends, or the answer that closes a dialog.
    uint32_t CommandNumber() const { return fCommand; }
    void SetCommandNumber(uint32_t command) { fCommand = command; }
    int16_t PictureId() const { return fPicture; }
    virtual void SetPictureId(int16_t id) { fPicture = id; }
    // The view's text (message line, label, button, edit field).
    virtual std::string Text() const { return fText; }
    virtual void SetText(const std::string& text);

    // The first sub-view (at any depth) with identifier `id`, or nullptr.
    TView* FindSubView(uint32_t id) const;
    // The window that holds the view.
    TWindow* GetWindow() const;
    // Superview, then the window, then its document and the application.
    TEventHandler* GetNextHandler() const override;

    // Makes this view the application's target.
    void BecomeTarget();
    bool IsTarget() const;
    // Once its window and every view of it are made. Default: nothing.
    virtual void DoPostCreate(TDocument* /*document*/) {}
    // Gives the view the keyboard and makes it the target (an edit field
    // selects its text when `select`).
    virtual void StartEdit(bool select);

    // Mouse press in the view (view coordinates). Default: nothing.
    virtual void DoMouseCommand(QPoint where, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // Hands the rest of the current press to `tracker`: begin now, then every
    // movement, then the end at release.
    void TrackMouse(std::unique_ptr<TTracker> tracker);
    bool Tracking() const { return fTracker != nullptr; }

    // The picture a paint copies while a long computation polls the keyboard
    // (and always, unless Draw is overridden). None: the view paints nothing.
    virtual const QImage* BackingImage() const { return nullptr; }
    // A full draw of the area. Default: copies the backing image.
    virtual void Draw(QPainter& painter, const QRect& area);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    uint32_t fIdentifier = 0;
    uint32_t fSignature = 0;
    uint32_t fCommand = 0;
    int16_t fPicture = 0;
    std::string fText;
    std::unique_ptr<TTracker> fTracker;
    QPoint fAnchor, fPrevious;
};

}  // namespace kiv::qt
