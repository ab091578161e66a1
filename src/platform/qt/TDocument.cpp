/*
 * Keeps a document's windows, asks about unsaved changes before closing and links the document
 * into the handler chain. Windows are held as QPointers, so one deleted elsewhere turns null and
 * is skipped. AddWindow sets the link in both directions, and the destructor cuts it before
 * deleting a window.
 */
#include "platform/qt/TDocument.h"

#include "platform/UserInteraction.h"
#include "platform/qt/TApplication.h"
#include "platform/qt/TWindow.h"
#include "platform/qt/WindowIds.h"

#include <algorithm>

namespace kiv::qt {

TDocument::TDocument() = default;

TDocument::~TDocument() {
    // The list is moved out first, so that a ForgetWindow call during a window's destruction
    // cannot change the vector being walked.
    std::vector<QPointer<TWindow>> windows = std::move(fWindows);
    fWindows.clear();
    for (const QPointer<TWindow>& w : windows)
        if (!w.isNull()) {
            // Detached first, so that the dying window no longer refers to a document that is
            // itself being destroyed.
            w->SetDocument(nullptr);
            delete w.data();
        }
}

TWindow* TDocument::MakeWindow(int16_t number) { return TWindow::MakeFromTemplate(number, this); }

void TDocument::AddWindow(TWindow* window) {
    if (window == nullptr)
        return;
    window->SetDocument(this);
    // Adding a window twice keeps one entry, so CountWindows does not count it double.
    if (std::find(fWindows.begin(), fWindows.end(), window) == fWindows.end())
        fWindows.emplace_back(window);
}

void TDocument::ForgetWindow(TWindow* window) {
    std::erase_if(fWindows, [window](const QPointer<TWindow>& w) { return w.isNull() || w.data() == window; });
}

std::vector<TWindow*> TDocument::Windows() const {
    std::vector<TWindow*> out;
    for (const QPointer<TWindow>& w : fWindows)
        if (!w.isNull())
            out.push_back(w.data());
    return out;
}

TWindow* TDocument::GetWindowByIdentifier(uint32_t id) const {
    for (TWindow* w : Windows())
        if (w->Identifier() == id)
            return w;
    return nullptr;
}

TWindow* TDocument::GetLastWindowByIdentifier(uint32_t id) const {
    TWindow* last = nullptr;
    // The search runs to the end, so among windows with the same identifier the one added last
    // wins.
    for (TWindow* w : Windows())
        if (w->Identifier() == id)
            last = w;
    return last;
}

int TDocument::CountWindows(uint32_t id) const {
    int n = 0;
    for (TWindow* w : Windows())
        n += w->Identifier() == id ? 1 : 0;
    return n;
}

bool TDocument::AskToClose(bool quitting) {
    if (!IsChanged())
        return true;
    // The document comes to the front so that the user sees which one it is.
    if (TWindow* main = GetLastWindowByIdentifier(kMainWindow); main != nullptr && !main->isHidden())
        main->Select();
    const std::string text = "Save the changes to \u201C" + Title() + "\u201D before " +
                             (quitting ? "quitting?" : "closing?") +
                             " Unsaved changes are lost when you don\u2019t save them.";
    platform::DialogLocation closedAt;
    const uint32_t answer = platform::GetUserInteraction().Question(kSaveChangesTemplate, text, std::nullopt, closedAt);
    // The result says whether closing may go on: after Yes it depends on Save, so a failed save
    // keeps the document open. No lets it close, and any other answer returns false.
    if (answer == kButtonYes)
        return Save();
    return answer == kButtonNo;
}

TEventHandler* TDocument::GetNextHandler() const {
    // A next handler set explicitly wins; otherwise the chain goes on to the application, which is
    // null when none exists.
    if (TEventHandler* explicitNext = TEventHandler::GetNextHandler())
        return explicitNext;
    return TApplication::Get();
}

}  // namespace kiv::qt
