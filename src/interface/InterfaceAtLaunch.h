// What the interface library sets up at launch: the classes of its
// controls, before any window is made. The program entry runs it first,
// right after the shell's own classes.
#pragma once

#include <cstdint>

int16_t TInterface_AtLaunch();
