// The small icons of the document window's bottom bar: an icon whose number
// selects the command it sends, again and again while the mouse is held on
// it. Icons 2000 to 2003 show 2006 to 2009 while Control is down and then
// send other commands. An icon answers the picture buttons' signature
// 'pctb', so that every search for picture buttons finds it too.
#pragma once

#include "application/TPictButton.h"

#include <cstdint>

class BSmallIcon : public TPictButton {
public:
    // The class name templates use.
    static constexpr uint32_t kClasse = 0x7369636E;  // 'sicn'

    explicit BSmallIcon(QWidget* parent = nullptr);

    // Sets the icon, then the command from the table (any other icon is its
    // own command).
    void SetSmallIcon(int16_t icon, bool redraw);
    void SetPictureId(int16_t id) override;
    // Icon 2000-2003 to its alternate (Control down) and back; false for
    // any other icon or when it shows the wanted one.
    bool SetUpIcon(bool alternate);
    // The command of `icon`.
    static int32_t CommandeIcone(int16_t icon);

    void DoPostCreate(kiv::qt::TDocument* document) override;
    void DoMouseCommand(QPoint where, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The press on a small icon: its command at each step while the mouse is
// held, sent to its window's document, none outside a window.
class TSIconTracker : public kiv::qt::TTracker {
public:
    static constexpr int kRepetition = TPictButtonTracker::kRepetition;

    explicit TSIconTracker(BSmallIcon* icon);
    ~TSIconTracker() override;
    void TrackMouse(kiv::qt::TrackPhase phase, QPoint anchor, QPoint previous, QPoint next, bool moved) override;
    // One continue step: the icon's command, when it has one and is in a
    // window.
    void HandleTrackContinue();

private:
    BSmallIcon* fIcone;
    QTimer* fMinuterie;
    bool fFini = false;
};

// Registers BSmallIcon; a second call does nothing.
void InitUIconKiV();
