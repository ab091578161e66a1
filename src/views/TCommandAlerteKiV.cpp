/*
 * Carries an alert's message number through the command queue, so Question1 is called by DoIt and
 * not by PostAlerte.
 */
#include "views/TCommandAlerteKiV.h"

#include <memory>

#include "foundation/Alerte.h"

TCommandAlerteKiV::TCommandAlerteKiV(int32_t command, uint32_t message)
    : TCommand(command, nullptr), fMessage(message) {}

void TCommandAlerteKiV::DoIt() { Question1(static_cast<int>(fMessage)); }

void PostAlerte(uint32_t message) {
    kiv::qt::CommandQueue::Get().Post(std::make_unique<TCommandAlerteKiV>(kCmdAlerte, message));
}
