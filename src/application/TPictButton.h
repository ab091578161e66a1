// Picture buttons: a square that shows the picture numbered like its
// picture id ("pictures/<n>.svg" of the resource folder, drawn sharp at any
// display scale), whose number is also the command it runs and the name its
// help tag shows. Tool buttons ('pctb') show the active tool pressed and
// may open a tool-option palette: the low 16 bits of a numeric identifier
// name it; dragging the button out tears the palette off, a double click
// opens it. State buttons ('ptbs') show a switch of the document; picture
// radios ('ptbr') write their value into a bound long; the diamond ('pctd')
// and the arrow ('pcta') repeat their direction while held.
#pragma once

#include "platform/qt/TView.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QSvgRenderer;
class QTimer;
class TKivDoc;
class TFloatWindowKiV;

namespace kiv::qt {
class TWindow;
}

class TPictButton : public kiv::qt::TView {
public:
    using Callback = void (*)(kiv::qt::TView* control);
    // Kinds: framed (bevel, pressed inversion) or plain.
    static constexpr int16_t kEncadre = 1;
    static constexpr int16_t kSimple = 2;

    explicit TPictButton(QWidget* parent = nullptr);
    ~TPictButton() override;

    // Binding: the kind and the callback a click calls (no tracking then).
    void Init(int16_t kind, Callback callback);
    int16_t Kind() const { return fKind; }

    void SetEnfonce(bool pressed);
    bool IsEnfonce() const { return fEnfonce; }
    // Shows picture `id`, which becomes the command the button runs
    // (redrawn at once when asked).
    void SetPictureRsrcID(int16_t id, bool redraw);
    void SetPictureId(int16_t id) override;
    // Whether the picture file was found.
    bool HasPicture() const;
    // The normal and the alternate picture (equal without alternate).
    int32_t NormalPicture() const { return fNormal; }
    int32_t AlternatePicture() const { return fAlternate; }
    // Shows the alternate (Option down) or the normal picture; false when
    // the button has no alternate or shows the wanted one already.
    bool SetUpPict(bool alternate);
    // The palette the button opens; 0 for none.
    int16_t GetPopViewID() const;
    // Highlight while a press is tracked.
    void Hilite(bool on);
    bool IsHilited() const { return fHilite; }

    // The alternate picture from the pair table.
    void DoPostCreate(kiv::qt::TDocument* document) override;
    void Draw(QPainter& painter, const QRect& area) override;
    void DoMouseCommand(QPoint where, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) override;
    // A step of a tracked press (view coordinates): the direction buttons
    // change their picture. Default: nothing.
    virtual void TrackStep(kiv::qt::TrackPhase phase, QPoint where);

    // The alternate of picture `picture` in the pair table; `picture`
    // itself when it has none.
    static int32_t AlternateOf(int32_t picture);
    // Whether a ghost's button of command `c` runs it without the palette
    // button taking its picture: the preference pages and the commands
    // that only open something (9994, 9995, 9999, 32100 to 32199).
    static bool GardeSonImage(int32_t c);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The double click of the document window's buttons and of palettes.
    void DoubleClick();
    // The document of the button's window (none outside a document).
    TKivDoc* Document() const;
    // Where the next palette opens: one button height below the window's
    // bottom edge, at its left edge plus one.
    QPoint PalettePosition() const;

private:
    void DrawBord(QPainter& painter, bool pressed) const;

    std::unique_ptr<QSvgRenderer> fImage;
    bool fEnfonce = false;
    bool fHilite = false;
    int16_t fKind = kEncadre;
    int32_t fNormal = 0;
    int32_t fAlternate = 0;
    Callback fCallback = nullptr;
};

// A button whose pressed state the document sets from one of its states.
class TPictButtonState : public TPictButton {
public:
    using TPictButton::TPictButton;
};

// A picture radio: a click writes its own value into the bound long, then
// calls its callback.
class TPictRadio : public TPictButton {
public:
    explicit TPictRadio(QWidget* parent = nullptr);
    void Init(int32_t* value, int32_t own, Callback callback);
    // 1 when bound (the own value written), else 0.
    int16_t StoreValue();
    int32_t OwnValue() const { return fOwn; }
    void DoPostCreate(kiv::qt::TDocument* document) override;
    void DoMouseCommand(QPoint where, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) override;

private:
    int32_t* fValue = nullptr;
    int32_t fOwn = 0;
    Callback fRadioCallback = nullptr;
    int32_t fPicture = -1;
};

// The direction buttons: plain, never highlighted, no palette.
class TPictMulti : public TPictButton {
public:
    explicit TPictMulti(QWidget* parent = nullptr);
    void DoPostCreate(kiv::qt::TDocument* document) override;
};

// Four directions: right 3002, left 3004, down 3003, up 3001 while
// pressed (3012, 3014, 3013, 3011 with Option), 3000 at rest.
class TPictDiamond : public TPictMulti {
public:
    using TPictMulti::TPictMulti;
    void TrackStep(kiv::qt::TrackPhase phase, QPoint where) override;

private:
    int32_t fPaire = 3000;
};

// Up 3022 (upper half) or down 3021 while pressed, 3020 at rest.
class TPictArrow : public TPictMulti {
public:
    using TPictMulti::TPictMulti;
    void TrackStep(kiv::qt::TrackPhase phase, QPoint where) override;
};

// The press on a picture button: the button's command at release inside
// it; with a palette, the palette's ghost shows its buttons under the mouse
// (release over one runs it), and a drag beyond the ghost tears the palette
// off. Direction commands repeat while the mouse is held.
class TPictButtonTracker : public kiv::qt::TTracker {
public:
    // The interval of the repeated commands, in milliseconds.
    static constexpr int kRepetition = 80;
    // How far from the ghost the mouse may stray before the palette tears
    // off.
    static constexpr int kMarge = 10;

    explicit TPictButtonTracker(TPictButton* button);
    ~TPictButtonTracker() override;
    void TrackMouse(kiv::qt::TrackPhase phase, QPoint anchor, QPoint previous, QPoint next, bool moved) override;

    int32_t Chosen() const { return fChoisi; }
    bool Detached() const { return fDetache; }
    kiv::qt::TWindow* Ghost() const { return fFantome; }
    kiv::qt::TWindow* TornOff() const { return fPalette; }

private:
    void Repeter();
    void Suivre(QPoint global);
    void Terminer(QPoint global);

    QPointer<TPictButton> fButton;
    bool fEnfonceDebut;
    int16_t fNumero;
    int32_t fChoisi;
    QPointer<kiv::qt::TWindow> fFantome;
    QPointer<kiv::qt::TWindow> fPalette;
    QPointer<kiv::qt::TWindow> fDejaOuverte;
    QPoint fDecalage;     // the palette's frame corner from its content corner
    QPoint fProchain;     // the torn-off palette's next top-left
    QSize fContour;       // the palette's frame size
    bool fDetache = false;
    bool fFini = false;
    std::unique_ptr<QTimer> fRepetition;
};

// Window templates of palettes: the palette and its ghost.
inline constexpr int16_t kTemplatePalette = 1006;
inline constexpr int16_t kTemplateFantome = 1007;

// A palette window from `windowTemplate` (1006 or 1007) holding the views of
// the palette template `palette`, for `document`, identified by the palette
// number, at its minimal size, with its top-left at `location` (global) or,
// without one, where its template places it: on the screen as far from the
// right edge as on the 512-pixel reference screen when `adapt`, else at the
// template's own place. None when either template cannot be made (nothing
// is left behind).
kiv::qt::TWindow* CreatePal(int16_t windowTemplate, int16_t palette, TKivDoc* document,
                            std::optional<QPoint> location, bool adapt = true);

// Where a palette placed at `templatePos` on the 512-pixel-wide reference
// screen opens on `screen`: as far from the right edge.
QPoint AdaptToScreen(QPoint templatePos, const QRect& screen);

// Where a palette of outer size `size` that asks for `wanted` (its outer
// top-left, global) opens: fully on `screen` and over none of the `taken`
// outer frames of the palettes already open. The wanted place when it is
// free; else the free place nearest to it among those beside or below (or
// left of, or above) an open palette; when there is none, the wanted place
// brought onto the screen.
QPoint PlacePalette(QPoint wanted, QSize size, const std::vector<QRect>& taken, const QRect& screen);

// Registers the picture-button classes ('pctb', 'ptbs', 'ptbr', 'pctd',
// 'pcta'); a second call does nothing.
void InitUPictButton();
