// The framework window: a top-level view, made from a window template with
// its sub-views, belonging to a document (or to none), found by its
// four-character identifier. A window can be posed modally: the call returns
// the command of the control that dismissed it ('okok', 'cncl', ...).
#pragma once

#include "platform/ViewTemplate.h"
#include "platform/qt/TView.h"

#include <cstdint>

class QEventLoop;

namespace kiv::qt {

class TDocument;

class TWindow : public TView {
public:
    TWindow();
    ~TWindow() override;

    // A window with its sub-views from template `number` of the resource
    // folder; nullptr (and the reason in `result`) when the template is
    // missing or malformed or names a class no one registered.
    static TWindow* MakeFromTemplate(int16_t number, TDocument* document,
                                     platform::TemplateResult* result = nullptr);
    static TWindow* MakeFromTemplate(const platform::ViewTemplate& tmpl, TDocument* document,
                                     platform::TemplateResult* result = nullptr);

    int16_t TemplateNumber() const { return fTemplate; }
    TDocument* GetDocument() const { return fDocument; }
    void SetDocument(TDocument* document) { fDocument = document; }

    // The document, or the application when the window has none.
    TEventHandler* GetNextHandler() const override;

    // Shows the window in front of the others and makes it the front window.
    void Select();

    // Poses the window modally through the modal-dialog service and returns
    // the dismisser. The window is hidden but kept: the caller reads its controls.
    uint32_t PoseModally();
    bool IsPosedModally() const { return fPosed; }
    // Ends the modal pose with `dismisser`.
    void Dismiss(uint32_t dismisser);
    uint32_t Dismisser() const { return fDismisser; }
    // True while any window is posed modally.
    static bool InModalState();

    // The modal loop itself (used by the real modal-dialog service).
    uint32_t RunModalLoop();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TDocument* fDocument = nullptr;
    int16_t fTemplate = 0;
    bool fPosed = false;
    uint32_t fDismisser = 0;
    QEventLoop* fLoop = nullptr;
    uint32_t fDefault = 0;  // buttons that Enter and Escape click
    uint32_t fCancel = 0;
};

}  // namespace kiv::qt
