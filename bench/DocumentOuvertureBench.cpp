// Opening a drawing of 1,000,000 elements the way the user does, from the
// file to its first draw in the document window's drawing view (Qt's
// offscreen platform). The counter `drawn` is the number of elements the
// first draw found in the window and drew; `open_ms` and `draw_ms` split
// the time between reading the file and the first draw.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "ApplicationHorsEcran.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "application/AtLaunch.h"
#include "application/TApplicationKiV.h"
#include "application/TKiVView.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/DocumentBDD.h"
#include "elements/Segment3.h"
#include "platform/qt/TCommand.h"

namespace {

constexpr int kElements = 1000000;

std::filesystem::path Fichier() {
    return std::filesystem::temp_directory_path() / ("kiv-bench-ouvrir-" + std::to_string(::getpid()) + ".kiv");
}

bool Ecrire(const std::filesystem::path& path) {
    std::unique_ptr<BaseDD> base(new BaseDD());
    if (base->IBaseDD(nullptr, 0, 1) != 0)
        return false;
    for (int i = 0; i < kElements; ++i) {
        Segment3* s = base->Nouveau<Segment3>();
        if (s == nullptr)
            return false;
        s->IElemBase(base.get(), nullptr);
        s->SetPt2(XPoint3(double(i % 1000) * 100.0, double(i / 1000) * 100.0, 0.0));
        base->AjouterElement(s, 0, 0);
        if ((i & 4095) == 0)
            base->Unlock();
    }
    base->Unlock();
    return DocumentBDD::SaveDocument(*base, path, false) == 0;
}

void BM_OpenAndFirstDraw(benchmark::State& state) {
    Application();
    InitUClassesKiV();
    if (TKivDoc_AtLaunch() != 0) {
        state.SkipWithError("launch failed");
        return;
    }
    const auto path = Fichier();
    if (!Ecrire(path)) {
        state.SkipWithError("the document could not be written");
        TKivDoc_AtExit();
        return;
    }
    // Elements the first draw found in the window and drew.
    int32_t dessines = 0;
    int32_t traces = 0;
    double ouvrir = 0, dessiner = 0;  // seconds: the open, then the first draw
    int32_t caches = 0;
    {
        TApplicationKiV app;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            auto* doc = dynamic_cast<TKivDoc*>(app.OpenDocument(path));
            const auto t1 = std::chrono::steady_clock::now();
            ouvrir += std::chrono::duration<double>(t1 - t0).count();
            auto* view = doc != nullptr ? dynamic_cast<TKiVView*>(doc->GetKiVView()) : nullptr;
            if (view == nullptr || doc->ElementCount() != kElements) {
                state.SkipWithError("open failed");
                break;
            }
            // The window shows and lays out its view as the event loop
            // runs, which asks for the first draw; the loop runs until the
            // view has drawn the database once.
            gDebug130598ObjetsDessines = 0;
            gDebug130598ObjetsNonDessines = 0;
            const int32_t avant = view->NbTraces();
            for (int tour = 0; tour < 100 && view->NbTraces() == avant; ++tour) {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents(QEventLoop::AllEvents);
                kiv::qt::CommandQueue::Get().Drain();
                if (view->NbTraces() == avant && tour > 10)
                    view->repaint();
            }
            dessiner += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
            traces = view->NbTraces() - avant;
            dessines = gDebug130598ObjetsDessines;
            caches = gDebug130598ObjetsNonDessines;
            state.PauseTiming();
            app.CloseDocument(doc);
            kiv::qt::CommandQueue::Get().Clear();
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(path)));
    state.counters["elements"] = kElements;
    state.counters["drawn"] = dessines;
    state.counters["traces"] = traces;
    state.counters["open_ms"] = 1000 * ouvrir / double(std::max<int64_t>(1, state.iterations()));
    state.counters["draw_ms"] = 1000 * dessiner / double(std::max<int64_t>(1, state.iterations()));
    state.counters["hidden"] = caches;
    std::filesystem::remove(path);
    TKivDoc_AtExit();
}
BENCHMARK(BM_OpenAndFirstDraw)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
