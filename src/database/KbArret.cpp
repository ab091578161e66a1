/*
 * Polls the keyboard at a limited rate on behalf of nested computations and latches a stop
 * request. The outermost KbArretStart clears the request and restarts the timer, so the first poll
 * comes one interval later; inner starts only raise the level. The state is global, so each start
 * needs its matching end.
 */
#include "database/KbArret.h"

#include <cmath>

#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "values/PreferenceApp.h"

uint8_t gKbArretStop = 0;
int32_t gKbArretStartCount = 0;
int32_t gKbArretFlecheStop = 0;
uint32_t gTickStartRel = 0;
uint8_t gKbDown = 0;

namespace {

// Null selects IntervalleDefaut, which reads the preference anew at each call.
KbArretIntervalleSource gSource = nullptr;

constexpr double kIntervalleDefaut = 0.1;

double IntervalleDefaut() { return gPref != nullptr ? gPref->fKbar.Get() : kIntervalleDefaut; }

}  // namespace

void SetKbArretIntervalleSource(KbArretIntervalleSource source) { gSource = source; }
KbArretIntervalleSource GetKbArretIntervalleSource() { return gSource; }

double KbArretIntervalle() {
    const double v = gSource != nullptr ? gSource() : IntervalleDefaut();
    // A value that cannot be a duration polls at every call.
    return std::isfinite(v) && v > 0.0 ? v : 0.0;
}

void KbArretStart(int32_t fleche) {
    // Also brings a negative level back to zero before counting.
    if (gKbArretStartCount <= 0) {
        gKbArretStartCount = 0;
        gKbArretStop = 0;
        gKbArretFlecheStop = fleche;
        gTickStartRel = kiv::platform::GetClock().Ticks();
    }
    ++gKbArretStartCount;
}

void KbArretEnd() {
    // An unbalanced end never takes the level below 0.
    if (gKbArretStartCount > 0) --gKbArretStartCount;
    if (gKbArretStartCount == 0) gKbArretFlecheStop = 0;
}

uint8_t KbArret() {
    if (gKbArretStop != 0) return gKbArretStop;
    const uint32_t now = kiv::platform::GetClock().Ticks();
    // Unsigned difference: correct across the wrap of the tick counter.
    const uint32_t ecoule = now - gTickStartRel;
    // The interval is in seconds and the clock is compared at 60 ticks a second: 0.1 s is 6 ticks.
    if (static_cast<double>(ecoule) < KbArretIntervalle() * 60.0) return 0;
    gTickStartRel = now;
    const kiv::platform::KeyMap keys = kiv::platform::GetKeyboard().GetKeys();
    const uint8_t fleches = keys[15];
    if (keys[6] == 0x20) {
        gKbArretStop = 1;
        gKbDown = 0;
    } else if ((fleches == 0x08 || fleches == 0x10 || fleches == 0x20 || fleches == 0x40) &&
               gKbArretFlecheStop == 1) {
        gKbArretStop = 1;
        gKbDown = 1;
    } else {
        gKbArretStop = 0;
        gKbDown = 0;
    }
    return gKbArretStop;
}
