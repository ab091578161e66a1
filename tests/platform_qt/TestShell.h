// A small application on the framework for the tests: a document that makes
// the document window from its template and records the commands it takes,
// and a drawing view with a backing picture that counts its full draws and
// tracks presses.
#pragma once

#include "fakes/QtTestApplication.h"
#include "platform/FourCharCode.h"
#include "platform/qt/ClassRegistry.h"
#include "platform/qt/TApplication.h"
#include "platform/qt/TControl.h"
#include "platform/qt/TDocument.h"
#include "platform/qt/TWindow.h"
#include "platform/qt/WindowIds.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace test_shell {

using kiv::platform::FourCharCode;

// The arguments of one TrackMouse call, copied so that they can be checked after the tracker is
// gone.
struct Phase {
    kiv::qt::TrackPhase phase;
    QPoint anchor, previous, next;
    bool moved;
};

// Writes through raw pointers into a log and a counter that belong to someone else, so the results
// survive the tracker. Their owner, here the DrawingView, must outlive it.
class RecordingTracker : public kiv::qt::TTracker {
public:
    RecordingTracker(kiv::qt::TView* view, std::vector<Phase>* log, int* done)
        : TTracker(view), fLog(log), fDone(done) {}
    void TrackMouse(kiv::qt::TrackPhase phase, QPoint anchor, QPoint previous, QPoint next, bool moved) override {
        fLog->push_back({phase, anchor, previous, next, moved});
    }
    void DoIt() override { ++*fDone; }

private:
    std::vector<Phase>* fLog;
    int* fDone;
};

class DrawingView : public kiv::qt::TView {
public:
    DrawingView() : fImage(64, 64, QImage::Format_ARGB32_Premultiplied) { fImage.fill(Qt::white); }

    // The count changes inside a const method, hence the mutable counter. The returned pointer is
    // good for as long as the view lives.
    const QImage* BackingImage() const override {
        ++backingReads;
        return &fImage;
    }
    void Draw(QPainter& painter, const QRect& area) override {
        ++draws;
        TView::Draw(painter, area);
    }
    // The press is counted whether or not tracking is on. The tracker is handed over by unique_ptr
    // and gets the addresses of this view's own log and counter.
    void DoMouseCommand(QPoint, Qt::MouseButton, Qt::KeyboardModifiers) override {
        ++presses;
        if (track)
            TrackMouse(std::make_unique<RecordingTracker>(this, &phases, &trackersDone));
    }

    // Keys that reached the view: the key, and whether it was a press.
    std::vector<std::pair<int, bool>> keys;

protected:
    // The base handler is not called, so the key goes no further than this view. Auto-repeated
    // presses are recorded like first ones.
    void keyPressEvent(QKeyEvent* event) override { keys.push_back({event->key(), true}); }
    void keyReleaseEvent(QKeyEvent* event) override { keys.push_back({event->key(), false}); }

public:
    QImage fImage;
    int draws = 0;
    mutable int backingReads = 0;
    int presses = 0;
    bool track = true;
    std::vector<Phase> phases;
    int trackersDone = 0;
};

// Registers the test's stand-ins for the classes the document template names.
inline void RegisterClasses() {
    using kiv::qt::ClassRegistry;
    // Must run before a window is made from the template. Registering 'bvie' as DrawingView is
    // what lets the cast in DrawingViewOf succeed.
    ClassRegistry& r = ClassRegistry::Get();
    r.Register(FourCharCode("bwin"), [] { return new kiv::qt::TWindow(); });
    r.Register(FourCharCode("bvie"), [] { return new DrawingView(); });
    r.Register(FourCharCode("kscr"), [] { return new kiv::qt::TScrollBar(); });
    r.Register(FourCharCode("ptbs"), [] { return new kiv::qt::TButton(); });
    r.Register(FourCharCode("sicn"), [] { return new kiv::qt::TButton(); });
}

class Document : public kiv::qt::TDocument {
public:
    void DoMakeViews(bool) override {
        // A failed MakeWindow leaves main null, and a test can check for that.
        main = MakeWindow(kiv::qt::kDocumentWindowTemplate);
        if (main != nullptr)
            main->Select();
    }
    // Returning false marks the command as not handled here; 31032, for instance, is absent from
    // takes but is accepted by Application below.
    bool DoMenuCommand(int32_t command) override {
        if (!takes.count(command))
            return false;
        taken.push_back(command);
        return true;
    }
    // Enables the same set that DoMenuCommand accepts, so a test that alters takes changes both
    // together.
    void DoSetupMenus(kiv::qt::CommandEnabler& enabler) override {
        for (int32_t c : takes)
            enabler.Enable(c);
    }
    // The last command taken, or 9998 before there is one: after 100 and then 102 it gives 102.
    int32_t ActiveToolCommand() const override { return taken.empty() ? 9998 : taken.back(); }

    kiv::qt::TWindow* main = nullptr;
    std::set<int32_t> takes{100, 101, 102, 103};
    std::vector<int32_t> taken;
};

class Application : public kiv::qt::TApplication {
public:
    // The Qt application and the registered classes have to be there before a document is asked to
    // make its views.
    Application() {
        TestQApplication();
        RegisterClasses();
    }
    std::unique_ptr<kiv::qt::TDocument> DoMakeDocument(int32_t, const std::filesystem::path* file) override {
        // Only the last part of the path counts, so a file called "unreadable" in any folder plays
        // the failed opening. No file is actually read.
        if (file != nullptr && file->filename() == "unreadable")
            return nullptr;
        return std::make_unique<Document>();
    }
    bool DoMenuCommand(int32_t command) override {
        if (command != 31032)
            return false;
        taken.push_back(command);
        return true;
    }
    std::vector<int32_t> taken;
};

// Gives null when the document is null, when it has no main window, or when the view found is not
// a DrawingView, so callers need one check only.
inline DrawingView* DrawingViewOf(kiv::qt::TDocument* doc) {
    kiv::qt::TWindow* w = doc != nullptr ? doc->GetWindowByIdentifier(kiv::qt::kMainWindow) : nullptr;
    return w != nullptr ? dynamic_cast<DrawingView*>(w->FindSubView(kiv::qt::kDrawingView)) : nullptr;
}

}  // namespace test_shell
