// The floating window of a tool-option palette as the document and the
// picture buttons drive it: two sizes (the picture buttons alone, every
// control) and the swap between them, and the filling of its controls by
// palette number. The palette class of the interface library is the one
// the launch registers under 'pkiv'; without it a palette is a plain tool
// window at its template's size.
#pragma once

#include "platform/qt/TWindow.h"

#include <QSize>

#include <cstdint>

class TFloatWindowKiV : public kiv::qt::TWindow {
public:
    // Computes both sizes from the views; shows the minimal size when
    // `minimal`, else the full size.
    virtual void IPalKiV(bool minimal) = 0;
    // Fills the palette's controls and sets its title.
    virtual void InitPalKiV(int16_t number) = 0;
    virtual void MinSize() = 0;
    virtual void MaxSize() = 0;
    virtual void SwapSize() = 0;
    // Whether the window shows its minimal size (and the two differ).
    virtual bool IsMinimal() const = 0;
    // The size that shows every control.
    virtual QSize FullSize() const = 0;
};

// Whether a control's owner leaves it enabled (its last setEnabled): a
// palette disables the controls its size hides without changing this.
inline bool EnabledByOwner(const QWidget& control) {
    return !control.testAttribute(Qt::WA_ForceDisabled);
}
