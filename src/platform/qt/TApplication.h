// The framework application: the end of every target chain. It makes and
// keeps the documents, knows the current target and the front window, sends
// menu commands to the target, and drains the command queue at idle.
// One application object exists at a time.
#pragma once

#include "platform/qt/TEventHandler.h"

#include <QPointer>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace kiv::qt {

class TDocument;
class TWindow;

class TApplication : public TEventHandler {
public:
    TApplication();
    ~TApplication() override;

    // The application object, or nullptr.
    static TApplication* Get();

    // Makes a document for `command` (and `file` when one is opened). The
    // default makes none.
    virtual std::unique_ptr<TDocument> DoMakeDocument(int32_t command, const std::filesystem::path* file);

    // A new document with its views; nullptr when none could be made.
    TDocument* NewDocument(int32_t command);
    // Opens `file`; nullptr (nothing kept) when it cannot be read.
    TDocument* OpenDocument(const std::filesystem::path& file, int32_t command = 20);
    // Closes and deletes a document with its windows.
    void CloseDocument(TDocument* document);
    std::vector<TDocument*> Documents() const;

    // The handler that receives menu commands first; the application itself
    // when none is set.
    TEventHandler* GetTarget() const { return fTarget != nullptr ? fTarget : const_cast<TApplication*>(this); }
    void SetTarget(TEventHandler* target) { fTarget = target; }
    // Clears every reference to a handler that goes away.
    void ForgetHandler(TEventHandler* handler);
    // A place that keeps a handler for later (the target a dialog gives
    // back): set to null when that handler goes away meanwhile.
    void WatchHandler(TEventHandler** slot) { fWatched.push_back(slot); }
    void UnwatchHandler(TEventHandler** slot) { std::erase(fWatched, slot); }
    void ForgetWindow(TWindow* window);

    // The window selected last that still exists and is shown.
    TWindow* FrontWindow() const;
    TDocument* FrontDocument() const;
    void NoteFront(TWindow* window);

    // The command to the target chain; false when no handler took it.
    bool DispatchMenuCommand(int32_t command);
    // Menu enabling of the target chain.
    void SetupMenus(CommandEnabler& enabler);
    // One idle pass: the target chain's idle, then the command queue.
    void Idle();

private:
    std::vector<std::unique_ptr<TDocument>> fDocuments;
    TEventHandler* fTarget = nullptr;
    std::vector<TEventHandler**> fWatched;
    std::vector<QPointer<TWindow>> fFrontOrder;  // last is front
};

}  // namespace kiv::qt
