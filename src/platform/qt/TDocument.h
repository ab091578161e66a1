// The framework document: a handler of the target chain that owns its
// windows. Later code derives the program's documents from it and answers the
// read-back questions the headless driver asks (scale, active tool, counts).
#pragma once

#include "platform/qt/TEventHandler.h"

#include <QPointer>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kiv::qt {

class TWindow;

class TDocument : public TEventHandler {
public:
    TDocument();
    ~TDocument() override;  // deletes its windows

    const std::string& Title() const { return fTitle; }
    virtual void SetTitle(const std::string& title) { fTitle = title; }
    const std::filesystem::path& File() const { return fFile; }
    void SetFile(const std::filesystem::path& file) { fFile = file; }

    // Reads the document from its file; false when it cannot.
    virtual bool DoRead(const std::filesystem::path& /*file*/) { return true; }
    // Makes the document's windows, then the step after.
    virtual void DoMakeViews(bool /*forPrinting*/) {}
    virtual void DoPostMakeViews(bool /*forPrinting*/) {}

    // A window from template `number` for this document; nullptr when the
    // template cannot be made.
    TWindow* MakeWindow(int16_t number);
    void AddWindow(TWindow* window);
    void ForgetWindow(TWindow* window);
    std::vector<TWindow*> Windows() const;
    // The first (or last) window with identifier `id`.
    TWindow* GetWindowByIdentifier(uint32_t id) const;
    TWindow* GetLastWindowByIdentifier(uint32_t id) const;
    int CountWindows(uint32_t id) const;

    TEventHandler* GetNextHandler() const override;

    // Unsaved changes: whether there are any, and saving them (true when
    // saved). The program's documents answer.
    virtual bool IsChanged() const { return false; }
    virtual bool Save() { return true; }
    // Asked before the document closes or the program quits: with unsaved
    // changes the user chooses Save, Don't Save or Cancel. True when the
    // document may close (nothing unsaved, saved, or Don't Save); false on
    // Cancel or when the save failed, and the document is left as it was.
    bool AskToClose(bool quitting);

    // What the headless driver reads back; the program's documents answer.
    virtual std::optional<std::pair<int32_t, int32_t>> CurrentScale() const { return std::nullopt; }
    virtual int32_t ActiveToolCommand() const { return 0; }
    virtual int32_t ElementCount() const { return 0; }

private:
    std::string fTitle;
    std::filesystem::path fFile;
    std::vector<QPointer<TWindow>> fWindows;
};

}  // namespace kiv::qt
