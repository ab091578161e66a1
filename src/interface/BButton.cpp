#include "interface/BButton.h"

#include <QPointer>

BButton::BButton() = default;

void BButton::DoEvent(int16_t eventNumber) {
    // The command may close the window and free the button.
    const QPointer<BButton> self(this);
    const BItemProc proc = fProc;
    kiv::qt::TButton::DoEvent(eventNumber);
    if (proc != nullptr && !self.isNull())
        proc(this);
}
