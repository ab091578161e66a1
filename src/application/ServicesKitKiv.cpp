#include "application/ServicesKitKiv.h"

#include "foundation/KivLog.h"

void EcrireConsoleKit(std::string_view ligne) {
    // The line is a value, never a format; the log cuts what is too long.
    const int longueur = ligne.size() > size_t(kKivLogMaxLine) ? kKivLogMaxLine : int(ligne.size());
    KivPrintf("%.*s", longueur, ligne.data());
}
