// An alert posted by message number: work that must not stop for a dialog
// (a redraw, a file being read, a computation) posts it to the command
// queue, and the alert shows once the event loop is idle.
#pragma once

#include <cstdint>

#include "platform/qt/TCommand.h"

// The command number of posted alerts.
inline constexpr int32_t kCmdAlerte = 31800;

// Question 1 with message N.
class TCommandAlerteKiV : public kiv::qt::TCommand {
public:
    TCommandAlerteKiV(int32_t command, uint32_t message);
    void DoIt() override;
    uint32_t Message() const { return fMessage; }

private:
    uint32_t fMessage;
};

// Posts the alert of message n.
void PostAlerte(uint32_t message);
