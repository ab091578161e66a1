#include "application/ServicesKitKiv.h"

#include "foundation/KivLog.h"

namespace {

// The line is a value, never a format; the log cuts what is too long.
class ConsoleDuLog final : public OdConsoleSink {
public:
    char* lineRoom(size_t n) override { return KivLogHeldRoom(n); }
    void lineWritten(size_t n) override { KivLogHeldWritten(n); }
};

}  // namespace

OdConsoleSink& ConsoleKitKiv() {
    static ConsoleDuLog console;
    return console;
}
