#include "platform/qt/TEventHandler.h"

#include "platform/qt/TApplication.h"
#include "platform/qt/TCommand.h"

#include <vector>

namespace kiv::qt {

namespace {
// A chain longer than this is a loop in the handlers' links.
constexpr int kMaxChain = 4096;
}  // namespace

TEventHandler::~TEventHandler() {
    // Nothing may keep a pointer to a handler that is gone.
    CommandQueue::Get().ForgetContext(this);
    if (TApplication* app = TApplication::Get(); app != nullptr && app != this)
        app->ForgetHandler(this);
}

bool TEventHandler::HandleMenuCommand(int32_t command) {
    int n = 0;
    for (TEventHandler* h = this; h != nullptr && n < kMaxChain; h = h->GetNextHandler(), ++n)
        if (h->DoMenuCommand(command))
            return true;
    return false;
}

void TEventHandler::SetupMenus(CommandEnabler& enabler) {
    std::vector<TEventHandler*> chain;
    for (TEventHandler* h = this; h != nullptr && chain.size() < kMaxChain; h = h->GetNextHandler())
        chain.push_back(h);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->DoSetupMenus(enabler);
}

void TEventHandler::Idle() {
    int n = 0;
    for (TEventHandler* h = this; h != nullptr && n < kMaxChain; h = h->GetNextHandler(), ++n)
        h->DoIdle();
}

}  // namespace kiv::qt
