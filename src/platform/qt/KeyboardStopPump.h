// The keyboard that long computations poll to know whether to stop (the
// keyboard stop of the database reads it between elements).
//
// Each read lets the event loop run once, under these rules:
//  - a press of Escape or an arrow key is taken as a key held down for this
//    read (and for the following ones while the key stays down): it is the
//    request to stop;
//  - every key, mouse or wheel event waits, the stop keys' own included, and
//    is delivered in its original order once the computation is over (the
//    keys then do what they do outside a computation: an arrow turns the
//    view, its release redraws it);
//  - views repaint only by copying their backing picture (TView checks
//    Polling()), so no paint starts another walk; inside a paint
//    (PeintureEnCours) the window's repaints wait with the input, and a
//    window the window system shows again is painted after it;
//  - the command queue is blocked: posted commands never run inside a poll.
#pragma once

#include "platform/Keyboard.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QEvent;
class QWindow;

namespace kiv::qt {

class KeyboardStopPump : public platform::Keyboard {
public:
    KeyboardStopPump();
    ~KeyboardStopPump() override;

    platform::KeyMap GetKeys() override;

    // True while a read runs the event loop.
    static bool Polling();

    // Marks a paint under way for its lifetime (a view that redraws its
    // database inside its paint event, polling the keyboard as it goes):
    // the window's repaints asked for meanwhile wait with the input, for a
    // widget cannot paint again inside its own paint.
    class PeintureEnCours {
    public:
        PeintureEnCours();
        ~PeintureEnCours();
        PeintureEnCours(const PeintureEnCours&) = delete;
        PeintureEnCours& operator=(const PeintureEnCours&) = delete;
    };

    // Input events held back so far.
    size_t Waiting() const { return fWaiting.size(); }
    // Delivers the held-back events now (in order). Done by itself once the
    // event loop runs outside a poll.
    void Release();

    // The key code of a Qt key among those the core reads, or -1.
    static int KeyCode(int qtKey);

private:
    class Filter;
    friend class Filter;
    bool Take(QObject* receiver, QEvent* event);
    void ScheduleRelease();

    std::unique_ptr<Filter> fFilter;
    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    std::vector<Held> fWaiting;
    // Windows shown again by the window system during a paint, to be
    // painted once it is over.
    std::vector<QPointer<QWindow>> fExposees;
    platform::KeyMap fDown{};     // stop keys held now
    platform::KeyMap fPressed{};  // stop keys pressed since the last read
    bool fReleaseScheduled = false;
    std::shared_ptr<bool> fAlive;
};

}  // namespace kiv::qt
