// Interruption of long computations from the keyboard.
//
// A computation that may take long (a perspective run, a drawing walk) calls
// KbArretStart when it begins, KbArret between elements and KbArretEnd when it
// ends. KbArret reads the keyboard at most once per poll interval (the
// application preference 'kbar', in seconds) and answers non-zero once Escape
// was pressed, or an arrow key when the outermost computation asked for it.
// A stop request stays set until the next outermost computation starts, so
// that nested computations all stop and the caller can see why.
#pragma once

#include <cstdint>

extern uint8_t gKbArretStop;          // stop requested
extern int32_t gKbArretStartCount;    // nesting level
extern int32_t gKbArretFlecheStop;    // 1 when an arrow key stops too
extern uint32_t gTickStartRel;        // tick of the last key poll
extern uint8_t gKbDown;               // the last stop came from an arrow key

// Enters an interruptible computation; `fleche` 1 lets arrow keys stop it
// (only taken at the outermost level).
void KbArretStart(int32_t fleche);
// Non-zero when the computation must stop.
uint8_t KbArret();
// Leaves one level; the stop request is kept.
void KbArretEnd();

// Where the poll interval comes from, in seconds. By default the application
// preferences, or 0.1 s when they do not exist; tests and the shell may
// install another source (nullptr restores the default).
using KbArretIntervalleSource = double (*)();
void SetKbArretIntervalleSource(KbArretIntervalleSource source);
KbArretIntervalleSource GetKbArretIntervalleSource();
double KbArretIntervalle();
