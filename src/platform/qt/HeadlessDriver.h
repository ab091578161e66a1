// Drives the program as a person would, without a screen (Qt's offscreen
// platform): documents are made and opened, command numbers posted, mouse,
// keys and the wheel injected, the command queue drained, and the message
// line, the scale, the active tool and the element count read back.
//
// While a driver exists, alerts and questions answer from the script of its
// headless user-interaction service, dialog templates posed modally answer
// from its scripted modal dialogs, and any other modal window that opens is
// closed at once. Each dialog nobody scripted is reported to `onFailure`
// (a test makes that a failure) instead of waiting for a user.
#pragma once

#include "platform/UserInteraction.h"
#include "platform/qt/InputState.h"
#include "platform/qt/ModalDialogs.h"
#include "platform/qt/PrintService.h"

#include <QPoint>

#include <cstdint>
#include <deque>
#include <vector>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class QTimer;
class QWidget;

namespace kiv::qt {

class TDocument;
class TEventHandler;

// The driver's user interaction: scripted modals, but the message line is the
// real one of the front document window (and is recorded as well).
class DriverUserInteraction : public platform::HeadlessUserInteraction {
public:
    bool ShowMessageLine(const std::string& text) override;
    bool OptionKeyDown() override;
};

// The driver's print dialogs: each answers from the script in order; one
// nobody scripted is reported and cancelled.
class ScriptedPrintDialogs : public PrintDialogs {
public:
    enum class Kind { PageSetup, PrintJob };
    struct Answer {
        Kind kind;
        bool accept;
        std::function<void(QPrinter&)> fill;  // what the user sets
    };
    bool PageSetup(QPrinter& printer) override { return Answer(Kind::PageSetup, printer); }
    bool PrintJob(QPrinter& printer) override { return Answer(Kind::PrintJob, printer); }
    bool Available() override { return available; }

    void Script(Kind kind, bool accept, std::function<void(QPrinter&)> fill = {}) {
        fScript.push_back({kind, accept, std::move(fill)});
    }
    size_t Pending() const { return fScript.size(); }

    bool available = true;
    std::vector<Kind> posed;
    std::function<void(const std::string&)> onUnscripted;

private:
    bool Answer(Kind kind, QPrinter& printer);
    std::deque<struct Answer> fScript;
};

class HeadlessDriver {
public:
    // Needs the QApplication of the process.
    HeadlessDriver();
    // Reports scripted answers left unused; restores the services.
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    // Told about each unexpected modal and each unused scripted answer.
    std::function<void(const std::string&)> onFailure;

    DriverUserInteraction& User() { return fUser; }
    ScriptedModalDialogs& Dialogs() { return fDialogs; }
    ScriptedPrintDialogs& Printing() { return fPrinting; }

    // Documents through the application (TApplication::Get()).
    TDocument* NewDocument(int32_t command = 10);
    TDocument* OpenDocument(const std::filesystem::path& file);

    // Posts a command for later (the context's chain; none: the target).
    void PostCommand(int32_t number, TEventHandler* context = nullptr);
    // Sends a command to the target chain now; true when taken.
    bool Command(int32_t number);
    // Lets the event loop run until nothing is pending: queued events, the
    // command queue, zero timers. Returns the commands that ran.
    size_t Drain();
    // Stops (false) or starts again (true) the watch that fails the test on
    // an unexpected modal window: for a test that answers the real dialogs
    // itself, so that the watch's timer cannot reach a dialog first.
    void Watch(bool on);

    // Mouse, in `widget` coordinates, with the modifiers held.
    void Press(QWidget* widget, QPoint where, Modifiers modifiers = {});
    void Move(QWidget* widget, QPoint where, Modifiers modifiers = {}, bool buttonDown = true);
    void Release(QWidget* widget, QPoint where, Modifiers modifiers = {});
    void Click(QWidget* widget, QPoint where, Modifiers modifiers = {});
    // Two clicks in quick succession, the second one a double click.
    void DoubleClick(QWidget* widget, QPoint where, Modifiers modifiers = {});
    void Drag(QWidget* widget, QPoint from, QPoint to, int steps = 4, Modifiers modifiers = {});
    // A key press and release with `modifiers` held, all let go after;
    // `text` is what the key types.
    void Key(QWidget* widget, int qtKey, Modifiers modifiers = {}, const std::string& text = {});
    // One wheel step of `delta` eighths of a degree (120 a notch).
    void Wheel(QWidget* widget, QPoint where, int delta, Modifiers modifiers = {});

    // Read-back of the front document (or the one given).
    std::string MessageLine(TDocument* document = nullptr) const;
    std::optional<std::pair<int32_t, int32_t>> Scale(TDocument* document = nullptr) const;
    int32_t ActiveTool(TDocument* document = nullptr) const;
    int32_t ElementCount(TDocument* document = nullptr) const;

private:
    void Fail(const std::string& what);
    TDocument* Document(TDocument* given) const;
    void WatchModals();

    DriverUserInteraction fUser;
    ScriptedModalDialogs fDialogs;
    ScriptedPrintDialogs fPrinting;
    PrintDialogs* fPrintingBefore = nullptr;
    std::unique_ptr<QTimer> fWatchdog;
    Qt::MouseButtons fButtons = Qt::NoButton;
};

}  // namespace kiv::qt
