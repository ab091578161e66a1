/*
 * Runs posted commands in order, from a zero timer or from a direct call to Drain. A block count
 * holds the queue back, one flag stops nested drains and another keeps a single timer pending.
 */
#include "platform/qt/TCommand.h"

#include "platform/qt/TApplication.h"
#include "platform/qt/TEventHandler.h"

#include <QCoreApplication>
#include <QTimer>

namespace kiv::qt {

void TCommand::DoIt() {
    TEventHandler* target = fContext != nullptr ? fContext : TApplication::Get();
    if (target != nullptr)
        target->HandleMenuCommand(fNumber);
}

CommandQueue& CommandQueue::Get() {
    static CommandQueue queue;
    return queue;
}

void CommandQueue::Post(std::unique_ptr<TCommand> command) {
    if (!command)
        return;
    fQueue.push_back(std::move(command));
    ScheduleDrain();
}

void CommandQueue::Post(int32_t number, TEventHandler* context) {
    Post(std::make_unique<TCommand>(number, context));
}

void CommandQueue::ScheduleDrain() {
    if (fScheduled || QCoreApplication::instance() == nullptr)
        return;
    fScheduled = true;
    // A zero timer fires once the event loop has nothing else pending.
    QTimer::singleShot(0, QCoreApplication::instance(), [this] {
        // Cleared before draining, so that a command posted by a running one can schedule the next
        // timer.
        fScheduled = false;
        Drain();
    });
}

size_t CommandQueue::Drain() {
    // A command that runs its own event loop can come back here; the outer loop then carries on
    // with the queue.
    if (fBlocked > 0 || fDraining)
        return 0;
    fDraining = true;
    size_t ran = 0;
    // The block count is tested again after each command, so a command that blocks leaves the rest
    // waiting.
    while (!fQueue.empty() && fBlocked == 0) {
        std::unique_ptr<TCommand> command = std::move(fQueue.front());
        fQueue.pop_front();
        ++fRan;
        command->DoIt();
        ++ran;
    }
    fDraining = false;
    return ran;
}

void CommandQueue::ForgetContext(TEventHandler* context) {
    std::erase_if(fQueue, [context](const std::unique_ptr<TCommand>& c) { return c->fContext == context; });
}

void CommandQueue::Unblock() {
    // With a count of 2, the first call schedules nothing and the second does.
    if (fBlocked > 0 && --fBlocked == 0 && !fQueue.empty())
        ScheduleDrain();
}

}  // namespace kiv::qt
