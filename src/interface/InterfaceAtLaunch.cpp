#include "interface/InterfaceAtLaunch.h"

#include "interface/UBItem.h"

int16_t TInterface_AtLaunch() {
    InitUBItem();
    return 0;
}
