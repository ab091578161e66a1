// The live preview of the graphic pickers while a document of 1,000,000
// segments is open: each mouse move over the grid stores the hovered item
// in the value and draws the face and the grid again. Reports the time of
// one move and fails above 16 ms (one frame).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <memory>

#include "ApplicationHorsEcran.h"
#include "fakes/GrilleSegments.h"
#include "interface/BColor.h"
#include "interface/BPopItem.h"
#include "interface/InterfaceAtLaunch.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/ViewTemplate.h"
#include "platform/qt/TWindow.h"
#include "values/EValue.h"

namespace {

using kiv::platform::FourCharCode;

// Drives a picker through one mouse gesture and averages the cost of its moves against this limit.
// Fenetre makes a window holding both pickers, and Apercu binds the one under test to its value,
// presses on it to get the grid, sends it the moves, then releases. The two benchmarks differ only
// in the picker class, the identifier and the type of value they pass.
constexpr double kTrameMs = 16.0;

std::unique_ptr<kiv::qt::TWindow> Fenetre() {
    kiv::platform::ViewTemplate t;
    kiv::platform::ParseViewTemplate(R"(template 9041 'TEST' 'wind' 0 0 300 200
view 'styl' 'btex' 10 10 128 16
view 'coul' 'bcol' 10 40 40 16
)",
                                     t);
    return std::unique_ptr<kiv::qt::TWindow>(kiv::qt::TWindow::MakeFromTemplate(t, nullptr));
}

// P, id and valeur must agree: 'styl' takes an EShort and any other identifier an EULong, and the
// static_cast does not check it. valeur must outlive the window, which is destroyed on return.
template <class P>
void Apercu(benchmark::State& state, uint32_t id, EValue* valeur) {
    Application();
    TInterface_AtLaunch();
    TDessinDevice::InitDessinSystem();
    // Each instantiation of the template has its own static, so each picker builds one document
    // and keeps it when the library calls the function again.
    static std::unique_ptr<BaseDD> document = GrilleSegments(1000000);
    auto w = Fenetre();
    w->show();
    if (id == FourCharCode("styl"))
        ISelTx(w.get(), id, static_cast<EShort*>(valeur), nullptr, nullptr);
    else
        IColor(w.get(), id, static_cast<EULong*>(valeur), nullptr, nullptr);
    auto* p = dynamic_cast<P*>(w->FindSubView(id));
    p->TrackMouse(kiv::qt::TrackPhase::Begin, QPoint(2, 2));
    BPopupView* grille = p->GetPopupView();
    if (grille == nullptr) {
        state.SkipWithError("no grid window");
        return;
    }
    int i = 0;
    double total = 0;
    for (auto _ : state) {
        const QSize t = grille->size();
        // The strides 37 and 13 scatter the points inside the grid: for 100 x 51 pixels, i = 10
        // gives (70, 30). The grid must be at least 2 pixels high, or the second modulo divides by
        // zero.
        const QPoint dansGrille((i * 37) % t.width(), (i * 13) % (t.height() - 1));
        // TrackMouse is called on the picker, so the point goes from grid to screen to picker
        // coordinates.
        const QPoint point = p->mapFromGlobal(grille->mapToGlobal(dansGrille));
        const auto t0 = std::chrono::steady_clock::now();
        p->TrackMouse(kiv::qt::TrackPhase::Move, point);
        // Runs the paint events Qt has queued, so that their drawing falls within the measured
        // time.
        QApplication::processEvents();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++i;
    }
    p->TrackMouse(kiv::qt::TrackPhase::End, QPoint(-50, 2));
    // This is a mean, not the slowest move: 99 moves of 10 ms and one of 50 ms give 10.4 and pass.
    const double parMouvement = total / double(state.iterations());
    state.counters["ms_per_move"] = parMouvement;
    state.counters["elements"] = double(document->GetNbElem());
    if (parMouvement > kTrameMs) {
        std::fprintf(stderr, "%.2f ms per move\n", parMouvement);
        state.SkipWithError("a move over the grid takes more than one frame");
    }
}

void BM_ApercuStyleDeLigne(benchmark::State& state) {
    EShort style(3);
    Apercu<BSelTx>(state, FourCharCode("styl"), &style);
}
BENCHMARK(BM_ApercuStyleDeLigne)->Unit(benchmark::kMillisecond);

void BM_ApercuCouleur(benchmark::State& state) {
    EULong couleur(0xFF0000);
    Apercu<BColor>(state, FourCharCode("coul"), &couleur);
}
BENCHMARK(BM_ApercuCouleur)->Unit(benchmark::kMillisecond);

}  // namespace
