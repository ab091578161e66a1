// Temporary: storage comes with the data file.
#include "values/EValue.h"
#include "values/Unite.h"

// Gives each listed value type transfers that fail with -1, touch no file and add nothing to a
// size count.
#define STUB(C)                                             \
    int16_t C::Read(TKivFile*) { return -1; }               \
    int16_t C::Write(TKivFile*) { return -1; }              \
    void C::DoNeedDiskSpace(int32_t&) {}
STUB(EReel)
STUB(ELong)
STUB(EULong)
STUB(EShort)
STUB(EUShort)
STUB(EVStr)
STUB(Unite)
