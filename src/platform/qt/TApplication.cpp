/*
 * Keeps the documents, the order in which windows came to the front and the current target, and
 * hands menu commands and idle time to that target. A document joins the list before its views are
 * made and leaves it before it is destroyed, so code called from either step sees a consistent
 * list. The target and the watched slots are plain pointers, so a handler that goes away has to be
 * withdrawn through ForgetHandler.
 */
#include "platform/qt/TApplication.h"

#include "platform/qt/TCommand.h"
#include "platform/qt/TDocument.h"
#include "platform/qt/TWindow.h"

#include <algorithm>

namespace kiv::qt {

namespace {
TApplication* gApplication = nullptr;
}  // namespace

TApplication::TApplication() {
    // A second object made while the first lives does not take over the global pointer, and its
    // destructor leaves that pointer alone.
    if (gApplication == nullptr)
        gApplication = this;
}

TApplication::~TApplication() {
    // Documents first: their windows and handlers still find the application.
    while (!fDocuments.empty()) {
        std::unique_ptr<TDocument> doc = std::move(fDocuments.back());
        fDocuments.pop_back();
        doc.reset();
    }
    // A command still queued with this object as context would call a destroyed handler.
    CommandQueue::Get().ForgetContext(this);
    if (gApplication == this)
        gApplication = nullptr;
}

TApplication* TApplication::Get() { return gApplication; }

std::unique_ptr<TDocument> TApplication::DoMakeDocument(int32_t, const std::filesystem::path*) { return nullptr; }

TDocument* TApplication::NewDocument(int32_t command) {
    std::unique_ptr<TDocument> doc = DoMakeDocument(command, nullptr);
    if (!doc)
        return nullptr;
    TDocument* raw = doc.get();
    fDocuments.push_back(std::move(doc));
    raw->DoMakeViews(false);
    raw->DoPostMakeViews(false);
    return raw;
}

TDocument* TApplication::OpenDocument(const std::filesystem::path& file, int32_t command) {
    std::unique_ptr<TDocument> doc = DoMakeDocument(command, &file);
    if (!doc)
        return nullptr;
    doc->SetFile(file);
    // Until the read succeeds the unique_ptr is the sole owner, so a failed read deletes the
    // document before it reaches the list or gets views.
    if (!doc->DoRead(file))
        return nullptr;
    TDocument* raw = doc.get();
    fDocuments.push_back(std::move(doc));
    raw->DoMakeViews(false);
    raw->DoPostMakeViews(false);
    return raw;
}

void TApplication::CloseDocument(TDocument* document) {
    const auto it = std::find_if(fDocuments.begin(), fDocuments.end(),
                                 [document](const std::unique_ptr<TDocument>& d) { return d.get() == document; });
    if (it == fDocuments.end())
        return;
    std::unique_ptr<TDocument> doc = std::move(*it);
    fDocuments.erase(it);
    doc.reset();
}

std::vector<TDocument*> TApplication::Documents() const {
    std::vector<TDocument*> out;
    for (const auto& d : fDocuments)
        out.push_back(d.get());
    return out;
}

void TApplication::ForgetHandler(TEventHandler* handler) {
    if (fTarget == handler)
        fTarget = nullptr;
    // The slots belong to others: a slot is set to null but stays registered until UnwatchHandler.
    for (TEventHandler** slot : fWatched)
        if (*slot == handler)
            *slot = nullptr;
}

void TApplication::ForgetWindow(TWindow* window) {
    std::erase_if(fFrontOrder, [window](const QPointer<TWindow>& w) { return w.isNull() || w.data() == window; });
    ForgetHandler(window);
}

TWindow* TApplication::FrontWindow() const {
    // Searched from the back; with A, B, C in the list and C hidden, B is the front window, and C
    // keeps its place.
    for (auto it = fFrontOrder.rbegin(); it != fFrontOrder.rend(); ++it)
        if (!it->isNull() && (*it)->isVisible())
            return it->data();
    return nullptr;
}

TDocument* TApplication::FrontDocument() const {
    for (auto it = fFrontOrder.rbegin(); it != fFrontOrder.rend(); ++it)
        if (!it->isNull() && (*it)->isVisible() && (*it)->GetDocument() != nullptr)
            return (*it)->GetDocument();
    return nullptr;
}

void TApplication::NoteFront(TWindow* window) {
    // Removing before appending keeps one entry per window: A, B, C becomes B, C, A when A is
    // noted.
    std::erase_if(fFrontOrder, [window](const QPointer<TWindow>& w) { return w.isNull() || w.data() == window; });
    fFrontOrder.emplace_back(window);
}

bool TApplication::DispatchMenuCommand(int32_t command) { return GetTarget()->HandleMenuCommand(command); }

void TApplication::SetupMenus(CommandEnabler& enabler) { GetTarget()->SetupMenus(enabler); }

void TApplication::Idle() {
    // The target goes first, so that commands it posts while idle can run in the same pass.
    GetTarget()->Idle();
    CommandQueue::Get().Drain();
}

}  // namespace kiv::qt
