// What every document shares: set up once before the first document and torn
// down once after the last.
//
// The launch installs, into the lower libraries, the real implementation of
// every hook they declare for a higher one to fill. tests/application's
// launch test runs this very routine and checks each hook it installs.
#pragma once

#include <cstdint>

// Sets up the shared tables and installs the hooks. Answers 0, or -1 when a
// step failed; the launch stops at the failed step.
int16_t TKivDoc_AtLaunch();

// Releases what the launch set up and removes the hooks it installed.
// Answers 0.
int16_t TKivDoc_AtExit();
