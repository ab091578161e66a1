/*
 * Answers what the input devices are doing from the last events passed to Note, held in one shared
 * object. Each query takes a forced value first and the noted one otherwise; the cursor has a
 * third source, the system's own position, used until a pointer event has been noted. Noted values
 * are only as fresh as the last event passed in.
 */
#include "platform/qt/InputState.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStyleHints>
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
    // Events without a pointer, such as key presses, leave the noted button and cursor as they
    // were.
    if (const auto* pointer = dynamic_cast<const QSinglePointEvent*>(&event)) {
        fNotedButton = pointer->buttons() != Qt::NoButton;
        fNotedCursor = pointer->globalPosition().toPoint();
        fHasNotedCursor = true;
        if (event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick) {
            static QElapsedTimer horloge;
            if (!horloge.isValid()) horloge.start();
            const qint64 maintenant = horloge.elapsed();
            const QStyleHints* h = QGuiApplication::styleHints();
            const int intervalle = h != nullptr ? h->mouseDoubleClickInterval() : 400;
            const int distance = h != nullptr ? h->mouseDoubleClickDistance() : 5;
            const QPoint d = fNotedCursor - fPointPression;
            // A plain press also counts when it is near the last one in time and place. Requiring
            // !fNotedDouble stops a triple click from pairing twice: presses at 0, 200 and 400 ms
            // in one spot, with a 400 ms limit, give false, true, false.
            fNotedDouble = event.type() == QEvent::MouseButtonDblClick ||
                           (fDernierePression >= 0 && maintenant - fDernierePression <= intervalle &&
                            d.manhattanLength() <= distance && !fNotedDouble);
            fDernierePression = maintenant;
            fPointPression = fNotedCursor;
        }
    }
}

// Clears the noted state along with the forced values. The old points stay in fNotedCursor and
// fPointPression, but the false flag and the -1 keep them from deciding anything.
void InputState::Reset() {
    fForcedModifiers.reset();
    fForcedButton.reset();
    fForcedCursor.reset();
    fForcedDouble.reset();
    fNotedDouble = false;
    fDernierePression = -1;
    fNoted = {};
    fNotedButton = false;
    fHasNotedCursor = false;
}

}  // namespace kiv::qt
