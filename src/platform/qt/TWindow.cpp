#include "platform/qt/TWindow.h"

#include "platform/UserInteraction.h"
#include "platform/qt/ClassRegistry.h"
#include "platform/qt/ModalDialogs.h"
#include "platform/qt/TApplication.h"
#include "platform/qt/TControl.h"
#include "platform/qt/TDocument.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

#include <vector>

namespace kiv::qt {

namespace {
int gModalDepth = 0;
}  // namespace

TWindow::TWindow() : TView(nullptr) {}

TWindow::~TWindow() {
    if (fLoop != nullptr) {
        // Hidden while still modal, so that the other windows are let go.
        hide();
        fLoop->quit();
    }
    if (fDocument != nullptr)
        fDocument->ForgetWindow(this);
    if (TApplication* app = TApplication::Get())
        app->ForgetWindow(this);
}

TWindow* TWindow::MakeFromTemplate(int16_t number, TDocument* document, platform::TemplateResult* result) {
    platform::ViewTemplate tmpl;
    const platform::TemplateResult loaded = platform::LoadViewTemplate(number, tmpl);
    if (!loaded.ok()) {
        if (result != nullptr)
            *result = loaded;
        return nullptr;
    }
    return MakeFromTemplate(tmpl, document, result);
}

TWindow* TWindow::MakeFromTemplate(const platform::ViewTemplate& tmpl, TDocument* document,
                                   platform::TemplateResult* result) {
    auto fail = [result](platform::TemplateError e, int line) -> TWindow* {
        if (result != nullptr)
            *result = {e, line};
        return nullptr;
    };
    ClassRegistry& registry = ClassRegistry::Get();
    TView* made = registry.Make(tmpl.window.signature);
    auto* window = dynamic_cast<TWindow*>(made);
    if (window == nullptr) {
        delete made;
        return fail(platform::TemplateError::UnknownClass, 0);
    }
    window->fTemplate = tmpl.number;
    window->SetIdentifier(tmpl.window.id);
    window->setWindowTitle(QString::fromStdString(tmpl.window.text));
    window->move(tmpl.window.left, tmpl.window.top);
    window->resize(tmpl.window.width, tmpl.window.height);

    std::vector<TView*> views;
    views.reserve(tmpl.views.size());
    for (size_t i = 0; i < tmpl.views.size(); ++i) {
        const platform::ViewSpec& spec = tmpl.views[i];
        TView* view = registry.Make(spec.signature);
        if (view == nullptr || dynamic_cast<TWindow*>(view) != nullptr) {
            delete view;
            delete window;
            return fail(platform::TemplateError::UnknownClass, static_cast<int>(i) + 1);
        }
        // The parser only accepts enclosing views declared before.
        QWidget* parent = spec.parent >= 0 ? static_cast<QWidget*>(views[static_cast<size_t>(spec.parent)])
                                           : static_cast<QWidget*>(window);
        view->setParent(parent);
        view->setGeometry(spec.left, spec.top, spec.width, spec.height);
        view->SetIdentifier(spec.id);
        view->SetCommandNumber(spec.command);
        view->SetPictureId(spec.picture);
        if (!spec.text.empty())
            view->SetText(spec.text);
        if (spec.hidden)
            view->hide();
        if (spec.disabled)
            view->setEnabled(false);
        if (auto* button = dynamic_cast<TButton*>(view)) {
            if (spec.isDefault)
                button->Button()->setDefault(true);
            if (spec.isDefault)
                window->fDefault = spec.id;
            if (spec.isCancel)
                window->fCancel = spec.id;
        }
        views.push_back(view);
    }
    if (document != nullptr)
        document->AddWindow(window);
    if (result != nullptr)
        *result = {};
    return window;
}

TEventHandler* TWindow::GetNextHandler() const {
    if (TEventHandler* explicitNext = TEventHandler::GetNextHandler())
        return explicitNext;
    if (fDocument != nullptr)
        return fDocument;
    return TApplication::Get();
}

void TWindow::Select() {
    show();
    raise();
    activateWindow();
    if (TApplication* app = TApplication::Get())
        app->NoteFront(this);
}

uint32_t TWindow::PoseModally() {
    const bool wasPosed = fPosed;
    fPosed = true;
    fDismisser = 0;
    ++gModalDepth;
    // The window may be deleted while it is posed (its document closed).
    const QPointer<TWindow> self(this);
    const uint32_t answer = GetModalDialogs().Pose(*this);
    --gModalDepth;
    if (self.isNull())
        return answer;
    fPosed = wasPosed;
    fDismisser = answer;
    return answer;
}

bool TWindow::InModalState() { return gModalDepth > 0; }

uint32_t TWindow::RunModalLoop() {
    // Modality only takes effect when a window is shown, and only ends when a
    // modal window is hidden: a window already shown is hidden first, and the
    // posed one is hidden before it turns modeless again. Otherwise the
    // window system keeps every other window blocked (no click, no wheel)
    // long after the dialog is gone.
    if (isVisible())
        hide();
    setWindowModality(Qt::ApplicationModal);
    Select();
    QEventLoop loop;
    fLoop = &loop;
    const QPointer<TWindow> self(this);
    if (fDismisser == 0)
        loop.exec();
    if (self.isNull())
        return platform::kCommandCancel;
    fLoop = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    return fDismisser;
}

void TWindow::Dismiss(uint32_t dismisser) {
    fDismisser = dismisser;
    if (fLoop != nullptr)
        fLoop->quit();
}

void TWindow::keyPressEvent(QKeyEvent* event) {
    if (fPosed) {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        const uint32_t id = enter ? fDefault : event->key() == Qt::Key_Escape ? fCancel : 0;
        if (auto* button = dynamic_cast<TButton*>(FindSubView(id)); button != nullptr && button->isEnabled()) {
            button->Click();
            return;
        }
    }
    TView::keyPressEvent(event);
}

void TWindow::closeEvent(QCloseEvent* event) {
    if (fPosed) {
        // The close box of a dialog cancels it; the caller closes the window.
        event->ignore();
        Dismiss(platform::kCommandCancel);
        return;
    }
    TView::closeEvent(event);
}

}  // namespace kiv::qt
