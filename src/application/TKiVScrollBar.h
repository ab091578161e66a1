// The scroll bars of a document window ('hsrl' and 'vsrl', class 'kscr'):
// their value is the drawing view's window origin in view units of the
// current scale, within the range of a 16-bit control. Moving a bar moves the
// origin and redraws the view at once, also while an arrow or the page area
// is held down; an arrow moves an eighth of a page.
#pragma once

#include "platform/qt/TControl.h"

#include <cstdint>

class TKiVScrollBar : public kiv::qt::TScrollBar {
public:
    static constexpr uint32_t kSignature = 0x6B736372;  // 'kscr'
    // Parts of the bar.
    static constexpr int16_t kFlecheHaut = 20;
    static constexpr int16_t kFlecheBas = 21;
    static constexpr int16_t kPageHaut = 22;
    static constexpr int16_t kPageBas = 23;

    TKiVScrollBar();

    bool Horizontal() const;
    int32_t PageStep() const { return fPageStep; }
    // The step with as many low bits cleared as twice the halvings that
    // bring the maximum within 32767; the step itself when that leaves 0.
    void SetPageStep(int32_t step);
    // Moves the value by the part's step, then Update.
    void TrackScrollBar(int16_t part);
    // The view's window origin from the value; the view redrawn now.
    void Update();

    // Value, range and page step for an origin coordinate `o` (x, or -y for
    // the vertical bar), scale num/den and the view's extent along the bar.
    void SetFromContext(double o, int32_t num, int32_t den, int size);

    // The bar's values from an origin coordinate, scale and extent (what
    // SetFromContext sets), and the origin coordinate of a value.
    struct Valeurs {
        int32_t value, min, max, step;
    };
    static Valeurs Calculer(double o, int32_t num, int32_t den, int size);
    static double Origine(int32_t value, int32_t num, int32_t den);

private:
    void Appliquer(int32_t value, int32_t min, int32_t max);
    int32_t fPageStep = 1000;
    bool fParProgramme = false;
};
