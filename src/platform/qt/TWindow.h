// The framework window: a top-level view, made from a window template with
// its sub-views, belonging to a document (or to none), found by its
// four-character identifier. A window can be posed modally: the call returns
// the command of the control that dismissed it ('okok', 'cncl', ...).
//
// Every dialog, question and alert of the program is posed by one rule:
// the window opens (centred across its front window and one third down when
// its template asks for centring), the keyboard goes to its first text view,
// else its first multi-line text, else its first edit field (none when the
// only ones are hidden or disabled), the menus allow nothing but what the
// dialog itself enables (Quit never), and gModalDialogOpen stays set until
// the outermost dialog ends.
#pragma once

#include "platform/ViewTemplate.h"
#include "platform/qt/TView.h"

#include <cstdint>

class QEventLoop;

namespace kiv::qt {

class TDocument;
class CommandEnabler;

// True while at least one modal dialog is posed.
extern bool gModalDialogOpen;

// The first shown, enabled view below `view` of signature 'tevw' (text
// view), 'mlte' (multi-line text), or 'bevl' or 'edit' (edit field): depth
// first in the order of the sub-views; a view of the kind that is hidden
// (itself or by an enclosing view) or disabled is skipped and not searched
// into, a view of another kind is.
TView* GetFirstTTEView(TView* view);
TView* GetFirstMLTEView(TView* view);
TView* GetFirstBEditVal(TView* view);

// The command numbers the window's menu set-up knows.
inline constexpr int32_t kCommandClose = 31;
inline constexpr int32_t kCommandQuit = 36;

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
    // Adds the sub-views of `tmpl` (its window statement aside) to `window`,
    // which joins `document` when it has none; false (and the reason in
    // `result`, the window left as it was) when a class is unknown.
    static bool MakeSubViews(const platform::ViewTemplate& tmpl, TWindow* window, TDocument* document,
                             platform::TemplateResult* result = nullptr);

    int16_t TemplateNumber() const { return fTemplate; }
    TDocument* GetDocument() const { return fDocument; }
    void SetDocument(TDocument* document) { fDocument = document; }

    // The document, or the application when the window has none.
    TEventHandler* GetNextHandler() const override;

    // Shows the window in front of the others and makes it the front window.
    void Select();

    // Whether the window is centred across and down when it opens (its
    // template's `centre`, `hcentre`, `vcentre`).
    void SetCentring(bool horizontal, bool vertical) { fCentreH = horizontal, fCentreV = vertical; }
    bool CentresHorizontally() const { return fCentreH; }
    bool CentresVertically() const { return fCentreV; }
    // Moves the window's content to `where` (global coordinates) and takes
    // it as placed: opening does not centre it again.
    void Locate(QPoint where);
    // Places the window: across, the middle of the area; down, the middle,
    // or one third of the free height for a dialog. The area is the front
    // window's content for a dialog while there is a front window, else the
    // available part of the screen that holds most of the window. A window
    // larger than its area starts above or left of it. A direction whose
    // flag is false keeps its place.
    void Center(bool horizontal, bool vertical, bool forDialog);
    // Centres the window as its attributes ask, unless it was placed or
    // centred already; a modal window is centred as a dialog.
    void Open();

    // Poses the window modally and returns the dismisser: opens it, gives
    // the keyboard as the rule above says, runs the modal-dialog service,
    // then gives the target back. The window is hidden but kept: the caller
    // reads its controls. A failure raised meanwhile hides the window,
    // restores the modal state and goes on.
    uint32_t PoseModally();
    bool IsPosedModally() const { return fPosed; }
    // Ends the modal pose with `dismisser`.
    void Dismiss(uint32_t dismisser);
    uint32_t Dismisser() const { return fDismisser; }
    // True while any window is posed modally (gModalDialogOpen).
    static bool InModalState();
    // A posed window not yet dismissed allows no menu command but what its
    // own views enable, and never Quit; otherwise Close when it is closable.
    void DoSetupMenus(CommandEnabler& enabler) override;
    void SetClosable(bool closable) { fClosable = closable; }
    bool IsClosable() const { return fClosable; }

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
    bool fCentreH = false, fCentreV = false;
    bool fCentredH = false, fCentredV = false;  // placed already
    bool fClosable = true;
};

}  // namespace kiv::qt
