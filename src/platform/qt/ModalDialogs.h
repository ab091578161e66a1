// How a window is posed modally. The real service runs a nested event loop
// until a control dismisses the window; tests install a scripted one that
// answers at once from a script and reports any dialog it was not told about
// (it never waits).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace kiv::qt {

class TWindow;

class ModalDialogs {
public:
    virtual ~ModalDialogs() = default;
    // Returns the dismisser of `window` (the window stays open).
    virtual uint32_t Pose(TWindow& window) = 0;
};

// Shows the window application-modal and waits for its dismisser.
class EventLoopModalDialogs : public ModalDialogs {
public:
    uint32_t Pose(TWindow& window) override;
};

class ScriptedModalDialogs : public ModalDialogs {
public:
    struct Answer {
        int16_t templateNumber = 0;  // 0: any dialog
        std::function<void(TWindow&)> fill;  // sets the controls as a user would
        uint32_t dismisser = 0;
    };

    ScriptedModalDialogs();

    uint32_t Pose(TWindow& window) override;

    // The next dialog (of template `templateNumber`, 0 for any) is answered
    // with `dismisser` after `fill` ran on it.
    void Script(int16_t templateNumber, uint32_t dismisser, std::function<void(TWindow&)> fill = {});
    size_t Pending() const { return fScript.size(); }

    std::vector<int16_t> posed;  // template numbers, in order
    int unscripted = 0;
    // Told about each dialog without a matching answer, which is then
    // cancelled ('cncl'). Default: a line on the standard error.
    std::function<void(const std::string&)> onUnscripted;

private:
    std::deque<Answer> fScript;
};

// The service in use; the event-loop one unless another is installed. The
// object given stays owned by the caller; nullptr restores the default.
ModalDialogs& GetModalDialogs();
void SetModalDialogs(ModalDialogs* dialogs);

}  // namespace kiv::qt
