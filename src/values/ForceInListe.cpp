// Record numbers held in typed values, brought into the range of a list:
// beyond the count the value becomes a new value holding 1, in an empty list
// one holding 0 (bounds reset with it).
#include "foundation/Liste.h"
#include "values/EValue.h"

void Liste::ForceInListe(EULong* value) {
    if (value == nullptr) return;
    if (GetNbElem() == 0)
        *value = EULong(0u);
    else if (value->Get() > GetNbElem())
        *value = EULong(1u);
}

void Liste::ForceInListe(EUShort* value) {
    if (value == nullptr) return;
    if (GetNbElem() == 0)
        *value = EUShort(uint16_t{0});
    else if (value->Get() > GetNbElem())
        *value = EUShort(uint16_t{1});
}
