// The floating window of every tool-option palette. It keeps two sizes:
// the minimal one shows only its picture buttons (the tool buttons) with
// equal margins, the full one every shown control; a double click on one
// of its buttons, its zoom box or the palette command swaps them. Controls
// the current size hides take neither clicks nor the keyboard. A palette
// may be pushed nine tenths of its size off the left, right and bottom
// edges of the desktop, never above its top.
//
// Its controls are filled by palette number: a tool gives its palette by
// registering a builder for its number (SetBuilder) at launch; the title is
// message N of the palette table.
#pragma once

#include "application/TFloatWindowKiV.h"

#include <QElapsedTimer>
#include <QRect>

#include <cstdint>

class PalKiV : public TFloatWindowKiV {
public:
    static constexpr uint32_t kSignature = 0x706B6976;  // 'pkiv'
    using Builder = void (*)(PalKiV& palette);

    PalKiV();

    void IPalKiV(bool minimal) override;
    // The builder of `number` when there is one, then the title of its
    // message; numbers outside the table do nothing.
    void InitPalKiV(int16_t number) override;
    void MinSize() override;
    void MaxSize() override;
    void SwapSize() override;
    bool IsMinimal() const override;

    // Enables the content's controls that lie in the visible area and
    // disables the others. A control comes back only when its owner left it
    // enabled: one a builder or a refresher disabled, before or after the
    // palette's size hid it, stays disabled; one its owner enables while
    // hidden stays disabled until it is shown.
    void DesableHide();
    // Collapses every disclosed triangle of the content view.
    void CloseTriangles();
    // Sets the title only when it differs.
    void SetTitle(const QString& title);
    // The view that holds the controls ('base', else the window itself).
    kiv::qt::TView* ContentView() const;

    // The library palettes (PalKiVBiblio.cpp): 3D accessories (1021),
    // door and window frames (1022) and 2D drawings of page layouts (1039).
    void InitPalAcc();
    void InitPalHui();
    void InitPalAcc2D();
    // Their refreshers: the library list, the preview and, for the 2D
    // drawings, the named drawings and layer settings of the library.
    void UpdatePalAcc();
    void UpdatePalHui();
    void UpdatePalAcc2D();
    // The chosen 2D library drawn into 'DIS2'.
    void DessinerApercu2D();

    QSize MinimalSize() const { return {fMinW, fMinH}; }
    QSize FullSize() const override { return {fMaxW, fMaxH}; }

    // The builder of palette `number` (none: the palette's template alone).
    static void SetBuilder(int16_t number, Builder builder);
    // The builder of palette `number`; none when it has none.
    static Builder GetBuilder(int16_t number);
    // The title message of palette `number`; 0 outside the table.
    static int16_t TitleMessage(int16_t number);
    // Where a window of `size` whose top-left asks for `wanted` may go on
    // `desktop`: at most nine tenths of its width off the left and right,
    // of its height off the bottom, never above the top.
    static QPoint GetDynamicMoveBounds(QPoint wanted, QSize size, const QRect& desktop);
    // A preference window ('PRF1', 'PRF2', 'PRFA'): its zoom box is the
    // window system's.
    bool IsPreferenceWindow() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Redimensionner(int largeur, int hauteur);
    // The visible area in the content view's coordinates.
    QRect ZoneVisible() const;
    // Disables `v`, hidden by the palette's size (`hors`), or gives it back
    // its owner's state once shown.
    void HorsVue(kiv::qt::TView* v, bool hors);
    // After a swap by the zoom box the keyboard goes back to the drawing,
    // unless the palette's first edit field has it.
    void RendreClavier();

    int32_t fMinH = 0, fMinW = 0, fMaxH = 0, fMaxW = 0;
    bool fContrainte = false;
    QSize fTaillePosee;  // the size the palette last gave itself
    QElapsedTimer fDernierZoom;
};

// Registers PalKiV under 'pkiv'; a second call does nothing.
void InitUPalKiV();
