/*
 * Routes each modal pose through one replaceable service. GetModalDialogs gives the object last
 * installed with SetModalDialogs, or else a shared event-loop one. The scripted service keeps a
 * queue of answers and takes them strictly from the front, so scripts must be added in the order
 * the dialogs will appear.
 */
#include "platform/qt/ModalDialogs.h"

#include "platform/UserInteraction.h"
#include "platform/qt/TWindow.h"

#include <cstdio>

namespace kiv::qt {

namespace {
ModalDialogs* gInstalled = nullptr;
}  // namespace

uint32_t EventLoopModalDialogs::Pose(TWindow& window) { return window.RunModalLoop(); }

ScriptedModalDialogs::ScriptedModalDialogs()
    : onUnscripted([](const std::string& what) { std::fprintf(stderr, "KiV: %s\n", what.c_str()); }) {}

void ScriptedModalDialogs::Script(int16_t templateNumber, uint32_t dismisser, std::function<void(TWindow&)> fill) {
    fScript.push_back({templateNumber, std::move(fill), dismisser});
}

uint32_t ScriptedModalDialogs::Pose(TWindow& window) {
    posed.push_back(window.TemplateNumber());
    // A mismatch does not consume the front answer: with 5 scripted and 7 posed, 7 is cancelled
    // and 5 still waits.
    if (fScript.empty() || (fScript.front().templateNumber != 0 &&
                            fScript.front().templateNumber != window.TemplateNumber())) {
        ++unscripted;
        std::string what = "unscripted modal dialog " + std::to_string(window.TemplateNumber()) + " \"" +
                           window.windowTitle().toStdString() + "\"";
        if (!fScript.empty())
            what += " (the script expected dialog " + std::to_string(fScript.front().templateNumber) + ")";
        if (onUnscripted)
            onUnscripted(what);
        return platform::kCommandCancel;
    }
    // The answer leaves the queue before fill runs, so a dialog posed from inside fill gets the
    // next one.
    Answer answer = std::move(fScript.front());
    fScript.pop_front();
    if (answer.fill)
        answer.fill(window);
    return answer.dismisser;
}

ModalDialogs& GetModalDialogs() {
    static EventLoopModalDialogs real;
    return gInstalled != nullptr ? *gInstalled : real;
}

void SetModalDialogs(ModalDialogs* dialogs) { gInstalled = dialogs; }

}  // namespace kiv::qt
