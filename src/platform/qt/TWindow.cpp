#include "platform/qt/TWindow.h"

#include "platform/FourCharCode.h"
#include "platform/UserInteraction.h"
#include "platform/qt/ClassRegistry.h"
#include "platform/qt/ModalDialogs.h"
#include "platform/qt/TApplication.h"
#include "platform/qt/TControl.h"
#include "platform/qt/TDocument.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <vector>

namespace kiv::qt {

bool gModalDialogOpen = false;

namespace {

constexpr uint32_t kSignatureTTEView = platform::FourCharCode("tevw");
constexpr uint32_t kSignatureMLTEView = platform::FourCharCode("mlte");
constexpr uint32_t kSignatureBEditVal = platform::FourCharCode("bevl");
constexpr uint32_t kSignatureEditText = platform::FourCharCode("edit");

TView* PremiereVue(TView* view, uint32_t a, uint32_t b, QWidget* fenetre) {
    if (view == nullptr)
        return nullptr;
    for (QObject* o : view->children()) {
        auto* v = dynamic_cast<TView*>(o);
        if (v == nullptr)
            continue;
        if (v->Signature() == a || v->Signature() == b) {
            // Shown within its window (which may not be shown yet), and
            // enabled, its enclosing views included.
            if (v->isVisibleTo(fenetre) && v->isEnabled())
                return v;
            continue;
        }
        if (TView* trouvee = PremiereVue(v, a, b, fenetre))
            return trouvee;
    }
    return nullptr;
}

}  // namespace

TView* GetFirstTTEView(TView* view) {
    return PremiereVue(view, kSignatureTTEView, kSignatureTTEView, view != nullptr ? view->window() : nullptr);
}
TView* GetFirstMLTEView(TView* view) {
    return PremiereVue(view, kSignatureMLTEView, kSignatureMLTEView, view != nullptr ? view->window() : nullptr);
}
TView* GetFirstBEditVal(TView* view) {
    return PremiereVue(view, kSignatureBEditVal, kSignatureEditText, view != nullptr ? view->window() : nullptr);
}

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
    window->SetCentring(tmpl.window.centreH, tmpl.window.centreV);

    if (!MakeSubViews(tmpl, window, document, result)) {
        delete window;
        return nullptr;
    }
    return window;
}

bool TWindow::MakeSubViews(const platform::ViewTemplate& tmpl, TWindow* window, TDocument* document,
                           platform::TemplateResult* result) {
    ClassRegistry& registry = ClassRegistry::Get();
    std::vector<TView*> views;
    views.reserve(tmpl.views.size());
    for (size_t i = 0; i < tmpl.views.size(); ++i) {
        const platform::ViewSpec& spec = tmpl.views[i];
        TView* view = registry.Make(spec.signature);
        if (view == nullptr || dynamic_cast<TWindow*>(view) != nullptr) {
            delete view;
            for (auto it = views.rbegin(); it != views.rend(); ++it)
                if (std::find(views.begin(), views.end(), (*it)->parentWidget()) == views.end())
                    delete *it;
            if (result != nullptr)
                *result = {platform::TemplateError::UnknownClass, static_cast<int>(i) + 1};
            return false;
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
    if (document != nullptr && window->GetDocument() != document)
        document->AddWindow(window);
    for (TView* view : views)
        view->DoPostCreate(document);
    if (result != nullptr)
        *result = {};
    return true;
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

void TWindow::Locate(QPoint where) {
    move(where);
    fCentredH = fCentredV = true;
}

void TWindow::Center(bool horizontal, bool vertical, bool forDialog) {
    fCentredH = horizontal;
    fCentredV = vertical;
    // The structure (frame and title bar) is what is centred; the window is
    // moved by its content, which lies `offset` inside the structure.
    const QRect structure = frameGeometry();
    const QPoint offset = geometry().topLeft() - structure.topLeft();
    QRect area;
    TApplication* app = TApplication::Get();
    TWindow* front = forDialog && app != nullptr ? app->FrontWindow() : nullptr;
    if (front == this)
        front = nullptr;
    if (front != nullptr) {
        area = front->geometry();
    } else {
        // The screen that holds the largest part of the window.
        QScreen* best = nullptr;
        qint64 most = -1;
        for (QScreen* screen : QGuiApplication::screens()) {
            const QRect common = screen->geometry().intersected(structure);
            const qint64 part = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
            if (part > most)
                most = part, best = screen;
        }
        if (best == nullptr || most == 0)
            best = QGuiApplication::primaryScreen();
        if (best == nullptr)
            return;
        area = best->availableGeometry();
    }
    QPoint content = geometry().topLeft();
    // Integer shares, truncated toward zero: negative for a window larger
    // than its area.
    if (horizontal)
        content.setX(offset.x() + area.left() + (area.width() - structure.width()) / 2);
    if (vertical)
        content.setY(offset.y() + area.top() + (area.height() - structure.height()) / (forDialog ? 3 : 2));
    // Centred over a window near an edge (a palette pushed aside), the
    // window stays whole on the screen that holds its middle; one larger
    // than the screen shows its top-left corner (its title).
    const QRect place(content - offset, structure.size());
    QScreen* ecran = QGuiApplication::screenAt(place.center());
    if (ecran == nullptr)
        ecran = QGuiApplication::screenAt(area.center());
    if (ecran == nullptr)
        ecran = QGuiApplication::primaryScreen();
    if (ecran != nullptr) {
        const QRect libre = ecran->availableGeometry();
        QPoint coin = place.topLeft();
        coin.setX(std::max(libre.left(), std::min(coin.x(), libre.right() + 1 - place.width())));
        coin.setY(std::max(libre.top(), std::min(coin.y(), libre.bottom() + 1 - place.height())));
        content = coin + offset;
    }
    // Qt moves a top-level window by its frame.
    move(content - offset);
}

void TWindow::Open() {
    const bool h = fCentreH && !fCentredH;
    const bool v = fCentreV && !fCentredV;
    if (h || v)
        Center(h, v, fPosed || windowModality() != Qt::NonModal);
}

namespace {

// Gives the keyboard to the first text view, else the first multi-line
// text, else the first edit field; none: the window keeps it.
void ChoisirFocus(TWindow& window) {
    if (TView* texte = GetFirstTTEView(&window))
        texte->StartEdit(true);
    else if (TView* multi = GetFirstMLTEView(&window))
        multi->StartEdit(false);
    else if (TView* champ = GetFirstBEditVal(&window))
        champ->StartEdit(true);
    else {
        window.BecomeTarget();
        window.setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace

uint32_t TWindow::PoseModally() {
    const bool wasPosed = fPosed;
    const bool ouvert = gModalDialogOpen;
    fPosed = true;
    fDismisser = 0;
    gModalDialogOpen = true;
    TApplication* app = TApplication::Get();
    // The window may be deleted while it is posed (its document closed), and
    // so may the target.
    const QPointer<TWindow> self(this);
    TEventHandler* cible = app != nullptr ? app->GetTarget() : nullptr;
    if (app != nullptr)
        app->WatchHandler(&cible);
    auto rendre = [&] {
        gModalDialogOpen = ouvert;
        if (app == nullptr || app != TApplication::Get())
            return;
        app->UnwatchHandler(&cible);
        // None (the application) when it went away meanwhile.
        app->SetTarget(cible == app ? nullptr : cible);
    };
    uint32_t answer = 0;
    try {
        Open();
        ChoisirFocus(*this);
        answer = GetModalDialogs().Pose(*this);
    } catch (...) {
        rendre();
        if (!self.isNull()) {
            fPosed = wasPosed;
            hide();
        }
        throw;
    }
    rendre();
    if (self.isNull())
        return answer;
    fPosed = wasPosed;
    fDismisser = answer;
    return answer;
}

bool TWindow::InModalState() { return gModalDialogOpen; }

void TWindow::DoSetupMenus(CommandEnabler& enabler) {
    if (fPosed && fDismisser == 0) {
        // What the handlers behind the dialog enabled does not apply.
        enabler.Clear();
        enabler.Enable(kCommandQuit, false);
        return;
    }
    if (fClosable)
        enabler.Enable(kCommandClose);
}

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
    auto rendre = [&] {
        if (self.isNull())
            return;
        fLoop = nullptr;
        hide();
        setWindowModality(Qt::NonModal);
    };
    try {
        if (fDismisser == 0)
            loop.exec();
    } catch (...) {
        // A failure raised by a callback ends the loop: the window must not
        // stay modal (nor keep the loop that is gone).
        rendre();
        throw;
    }
    if (self.isNull())
        return platform::kCommandCancel;
    rendre();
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
