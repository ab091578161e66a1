#include "platform/qt/InputState.h"

#include <QCursor>
#include <QMouseEvent>
#include <QSinglePointEvent>

namespace kiv::qt {

InputState& InputState::Get() {
    static InputState state;
    return state;
}

Modifiers InputState::FromQt(Qt::KeyboardModifiers m) {
    return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier), m.testFlag(Qt::AltModifier),
            m.testFlag(Qt::MetaModifier)};
}

Qt::KeyboardModifiers InputState::ToQt(Modifiers m) {
    Qt::KeyboardModifiers q;
    if (m.shift) q |= Qt::ShiftModifier;
    if (m.command) q |= Qt::ControlModifier;
    if (m.option) q |= Qt::AltModifier;
    if (m.control) q |= Qt::MetaModifier;
    return q;
}

Modifiers InputState::CurrentModifiers() const { return fForcedModifiers.value_or(fNoted); }

bool InputState::ButtonDown() const { return fForcedButton.value_or(fNotedButton); }

QPoint InputState::CursorPosition() const {
    if (fForcedCursor)
        return *fForcedCursor;
    return fHasNotedCursor ? fNotedCursor : QCursor::pos();
}

void InputState::Note(const QInputEvent& event) {
    fNoted = FromQt(event.modifiers());
    if (const auto* pointer = dynamic_cast<const QSinglePointEvent*>(&event)) {
        fNotedButton = pointer->buttons() != Qt::NoButton;
        fNotedCursor = pointer->globalPosition().toPoint();
        fHasNotedCursor = true;
    }
}

void InputState::Reset() {
    fForcedModifiers.reset();
    fForcedButton.reset();
    fForcedCursor.reset();
    fNoted = {};
    fNotedButton = false;
    fHasNotedCursor = false;
}

}  // namespace kiv::qt
