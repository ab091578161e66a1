#include "application/ServicesKitKiv.h"

#include "foundation/KivLog.h"

// The line is a value, never a format; the log cuts what is too long.
void EcrireConsoleKit(std::string_view ligne) {
    KivLogHeldLine(ligne);
}
