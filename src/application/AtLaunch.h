// What every document shares: set up once before the first document and torn
// down once after the last.
//
// The launch installs, into the lower libraries, the real implementation of
// every hook they declare for a higher one to fill. tests/application's
// launch test runs this very routine and checks each hook it installs.
#pragma once

#include <cstdint>

// Sets up the shared tables and installs the hooks, and writes "Launch KIV"
// to the journal. Answers 0, or -1 when a step failed: the launch stops at
// the failed step and TKivDoc_LaunchFailure says which.
int16_t TKivDoc_AtLaunch();

// Releases what the launch set up (also after a launch that stopped
// part-way) and removes the hooks it installed; writes "Quit KIV" to the
// journal. Answers 0.
int16_t TKivDoc_AtExit();

// Why the last launch failed, for the user; empty after a launch that
// succeeded.
const char* TKivDoc_LaunchFailure();

// The refusal of a picture or PDF page too large to decode, into the
// session log: what the launch installs in the platform's pictures.
void SignalerImageRefusee(const char* ligne);

// The first items of list pop-ups: messages 403 ("new") and 422
// ("current").
extern char gNewAsFirtsItem[256];
extern char gCurrentAsFirtsItem[256];
