#include "interface/InterfaceAtLaunch.h"

#include "application/TKivDoc.h"
#include "interface/UBItem.h"

int16_t TInterface_AtLaunch() {
    InitUBItem();
    // The document's palettes refresh their bound controls through it.
    TKivDoc::SetRafraichirValeurs(&UpdateValue);
    return 0;
}
