// The main window of a document (class 'bwin'): lays its sub-views out again
// when it changes size (the drawing grows both ways, the bars and the
// buttons of the bottom bar follow the edges), zooms the drawing with the
// mouse wheel about the cursor, and fits itself to the screen it opens on.
#pragma once

#include "platform/qt/TWindow.h"

#include <QSize>

#include <cstdint>

class TKiVView;

class TKiVWin : public kiv::qt::TWindow {
public:
    static constexpr uint32_t kSignature = 0x6277696E;  // 'bwin'
    // Size of the screen the templates were laid out for.
    static constexpr int kEcranReferenceH = 512;
    static constexpr int kEcranReferenceV = 342;

    TKiVWin();

    TKiVView* GetKiVView() const;

    // The laid-out size becomes the current one (after views were added or
    // moved by hand, such as the menu bar).
    void NoterTaille() { fTaille = size(); }

    // The window grows by the screen's difference from the reference screen,
    // within its size limits, and always ends inside the screen.
    void AdaptToScreen(const QRect& ecran);
    // Shrinks the window (and moves it when its corner leaves too little
    // room) so that it lies whole, its frame included, inside `ecran`.
    void TenirDansEcran(const QRect& ecran);

    // One wheel step on the drawing at view point `ou`: forward (delta >= 0)
    // zooms in by a tenth about it, backward zooms out.
    void ZoomMolette(int delta, QPoint ou);
    // A wheel event of `delta` eighths of a degree at view point `ou`: a
    // notch (120) makes one step; the finer deltas of touchpads and
    // high-resolution wheels add up to a notch first, so that a gesture
    // zooms as far as the same turn of a wheel.
    void Molette(int delta, QPoint ou);
    // The integer scale after one wheel step from num/den.
    static void PasMolette(int32_t num, int32_t den, bool avant, int32_t& numOut, int32_t& denOut);

    // Activation shows the document's floating palettes and makes this its
    // main window; deactivation for a window of another document (given as
    // `front`) hides them. Minimising hides them, restoring activates.
    void Activate(bool active, QWidget* front);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Disposer(int dH, int dV);
    QSize fTaille;
    bool fMontree = false;  // shown once: its frame is known
    int fResteMolette = 0;
};
