// The state of the input devices as the program asks for it: modifier keys,
// mouse buttons and the cursor position. The framework notes every input
// event it receives; tests may set the state outright.
//
// The Command key of the stored key tables is Ctrl here, Option is Alt and
// Control is the Meta (logo) key; Shift is Shift.
#pragma once

#include <QPoint>

#include <optional>

class QInputEvent;
class QMouseEvent;

namespace kiv::qt {

struct Modifiers {
    bool shift = false;
    bool command = false;  // Ctrl
    bool option = false;   // Alt
    bool control = false;  // Meta
    bool operator==(const Modifiers&) const = default;
};

class InputState {
public:
    static InputState& Get();

    Modifiers CurrentModifiers() const;
    bool ButtonDown() const;
    // Global position of the cursor.
    QPoint CursorPosition() const;

    bool CommandDown() const { return CurrentModifiers().command; }
    bool OptionDown() const { return CurrentModifiers().option; }
    bool ShiftDown() const { return CurrentModifiers().shift; }
    // The last mouse press was the second of a double click: within the
    // platform's double-click time and distance of the press before it.
    bool DoubleClick() const { return fForcedDouble.value_or(fNotedDouble); }

    // From an input event the framework received.
    void Note(const QInputEvent& event);
    // The modifier keys held now, when known without an event.
    void NoteModifiers(Modifiers m) { fNoted = m; }

    // Test overrides; Reset returns to the noted state.
    void SetModifiers(Modifiers m) { fForcedModifiers = m; }
    void SetButtonDown(bool down) { fForcedButton = down; }
    void SetCursorPosition(QPoint p) { fForcedCursor = p; }
    void SetDoubleClick(bool on) { fForcedDouble = on; }
    void Reset();

    static Modifiers FromQt(Qt::KeyboardModifiers modifiers);
    static Qt::KeyboardModifiers ToQt(Modifiers modifiers);

private:
    Modifiers fNoted;
    bool fNotedButton = false;
    QPoint fNotedCursor;
    bool fHasNotedCursor = false;
    std::optional<Modifiers> fForcedModifiers;
    std::optional<bool> fForcedButton;
    std::optional<QPoint> fForcedCursor;
    bool fNotedDouble = false;
    qint64 fDernierePression = -1;  // milliseconds of the steady clock
    QPoint fPointPression;
    std::optional<bool> fForcedDouble;
};

}  // namespace kiv::qt
