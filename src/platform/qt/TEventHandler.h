// The target chain: every view, window, document and the application is an
// event handler with a next handler. A menu command goes to the current target
// and along the chain until a handler takes it; menu enabling asks the same
// chain, so that an item is enabled only when some handler would take it.
#pragma once

#include <cstdint>
#include <set>

namespace kiv::qt {

// The command numbers enabled for the next menu display.
class CommandEnabler {
public:
    void Enable(int32_t command, bool enabled = true) {
        if (enabled)
            fEnabled.insert(command);
        else
            fEnabled.erase(command);
    }
    bool IsEnabled(int32_t command) const { return fEnabled.count(command) != 0; }
    void Clear() { fEnabled.clear(); }

private:
    std::set<int32_t> fEnabled;
};

class TEventHandler {
public:
    TEventHandler() = default;
    virtual ~TEventHandler();
    TEventHandler(const TEventHandler&) = delete;
    TEventHandler& operator=(const TEventHandler&) = delete;

    // The handler after this one in the target chain; none ends the chain.
    virtual TEventHandler* GetNextHandler() const { return fNextHandler; }
    void SetNextHandler(TEventHandler* next) { fNextHandler = next; }

    // This handler's own answer to a command: true when it took it.
    virtual bool DoMenuCommand(int32_t /*command*/) { return false; }
    // This handler's own menu enabling.
    virtual void DoSetupMenus(CommandEnabler& /*enabler*/) {}
    // Called at idle for the target chain.
    virtual void DoIdle() {}

    // The command to this handler and the ones after it, until one takes it.
    bool HandleMenuCommand(int32_t command);
    // Menu enabling of the whole chain from its far end to this handler, so
    // that nearer handlers decide last.
    void SetupMenus(CommandEnabler& enabler);
    // Idle for this handler and every one after it.
    void Idle();

private:
    TEventHandler* fNextHandler = nullptr;
};

}  // namespace kiv::qt
