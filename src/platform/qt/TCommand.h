// Commands posted for later: work that must follow the current event runs
// from the command queue when the event loop is idle, in the order posted.
// The queue never runs inside a keyboard poll of a long computation (see
// KeyboardStopPump.h) nor while it is blocked for another reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

namespace kiv::qt {

class TEventHandler;

class TCommand {
public:
    // `context`: the handler that receives the command number (none: the
    // application).
    TCommand(int32_t number, TEventHandler* context) : fNumber(number), fContext(context) {}
    virtual ~TCommand() = default;

    // Default: the number goes along the target chain from the context.
    virtual void DoIt();
    // Doing a command again: nothing, unless the command says otherwise (the
    // view's tracker and the edit commands rely on an empty base).
    virtual void RedoIt() {}

    int32_t Number() const { return fNumber; }
    TEventHandler* Context() const { return fContext; }

private:
    friend class CommandQueue;
    int32_t fNumber;
    TEventHandler* fContext;
};

class CommandQueue {
public:
    static CommandQueue& Get();

    // Queues a command and asks the event loop for an idle drain.
    void Post(std::unique_ptr<TCommand> command);
    void Post(int32_t number, TEventHandler* context);

    // Runs the queued commands in order, those posted meanwhile included.
    // Nothing runs while blocked. Returns how many ran.
    size_t Drain();

    size_t Pending() const { return fQueue.size(); }
    // The command posted last and still waiting; null when none waits.
    const TCommand* Dernier() const { return fQueue.empty() ? nullptr : fQueue.back().get(); }
    // How many commands ran since the program started.
    uint64_t RanCount() const { return fRan; }
    // Drops every queued command for `context` (a handler about to go).
    void ForgetContext(TEventHandler* context);
    // Drops everything (tests start clean).
    void Clear() { fQueue.clear(); }

    // While blocked (nested), Drain does nothing; the last unblock asks for a
    // drain again when commands wait.
    void Block() { ++fBlocked; }
    void Unblock();
    bool Blocked() const { return fBlocked > 0; }

private:
    void ScheduleDrain();

    std::deque<std::unique_ptr<TCommand>> fQueue;
    int fBlocked = 0;
    bool fDraining = false;
    bool fScheduled = false;
    uint64_t fRan = 0;
};

}  // namespace kiv::qt
