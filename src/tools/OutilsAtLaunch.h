// What the tool library installs into the application at launch: the tool
// factory and the handlers of the command families it owns. The program
// entry runs it right after the document launch, and the exit before the
// document exit.
#pragma once

#include <cstdint>

int16_t TOutils_AtLaunch();
void TOutils_AtExit();
