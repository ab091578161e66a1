// The list views at their sizes: the tri-states of the multi-selection
// list for 12 named drawings over 1,000,000 selected elements, against one
// plain walk of the same database in the same run (failing above three
// times its cost), and a screenful of a layer list of 10,000 layers
// (failing above 16 ms a draw).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <chrono>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "ProgrammeLance.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/Element3D.h"
#include "platform/ViewTemplate.h"
#include "interface/InterfaceAtLaunch.h"
#include "interface/TKiVCalqueList.h"
#include "interface/TKiVDrawingFlagList.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TWindow.h"
#include "values/EValue.h"
#include "views/DListe.h"

namespace {

using kiv::platform::FourCharCode;

// Builds a document through ProgrammeLance for each benchmark, fills its database, and drives one
// list view found by its identifier in a window made from kFenetre. Setup stays outside the timed
// loops, which read steady_clock themselves because the limits apply to parts or means that the
// framework does not judge. Each benchmark publishes its figure as a counter, then calls
// SkipWithError if the list is incomplete or the limit is exceeded, so a slow result shows up as
// an error.
constexpr uint32_t kNbElements = 1000000;
constexpr uint32_t kNbDessins = 12;
constexpr uint32_t kNbCalques = 10000;

// The smallest element: a header with its flags and drawing set.
class Point : public ElementTE {
public:
    int32_t GetType() override { return 0x7E02; }
};

double Secondes(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Callback for DoToAll: data is the address of the caller's count, which must be a uint64_t to
// match the cast here.
void Lire(ElemListe* record, void* data) {
    auto* e = static_cast<ElemBase*>(record);
    if (e->Is(ElemFlag::kAffichageEcran | ElemFlag::kSelection)) ++*static_cast<uint64_t*>(data);
}

// The two views stack to fill the window's height, 200 + 440 = 640. Their identifiers are the ones
// FindSubView is later asked for, so both places must change together.
constexpr const char* kFenetre = R"(template 9041 'TEST' 'wind' 0 0 320 640 text "Lists"
view 'drf2' 'drf2' 0 0 320 200
view 'layl' 'layl' 0 200 320 440
)";

// The test window, the list classes registered.
std::unique_ptr<kiv::qt::TWindow> Fenetre(TKivDoc* doc) {
    TInterface_AtLaunch();
    kiv::platform::ViewTemplate t;
    kiv::platform::ParseViewTemplate(kFenetre, t);
    // The caller owns the window; both benchmarks allow for a null one when they look up their
    // list.
    return std::unique_ptr<kiv::qt::TWindow>(kiv::qt::TWindow::MakeFromTemplate(t, doc));
}

void BM_ResetDrawing(benchmark::State& state) {
    ProgrammeLance programme;
    auto* doc = dynamic_cast<TKivDoc*>(programme.driver->NewDocument(kCmdNouveau));
    programme.driver->Drain();
    BaseDD& base = *doc->GetBase();
    auto* dessins = dynamic_cast<DListe*>(base.GetDrawingListe());
    for (uint32_t d = 1; d <= kNbDessins; ++d) {
        ElemD e;
        const std::string nom = "Drawing " + std::to_string(d);
        e.IElemD(nom.c_str());
        dessins->AjouterDessin(e);
    }
    for (uint32_t i = 1; i <= kNbElements; ++i) {
        void* place = base.GetNouveau(sizeof(Point));
        // GetNouveau returns untyped room, so the element is constructed there before its sizes
        // and header are set.
        auto* p = ::new (place) Point();
        p->SetTaille(sizeof(Point));
        p->SetTailleMax(sizeof(Point));
        p->IElemBase(&base, nullptr);
        p->FlagON(ElemFlag::kInitial | ElemFlag::kSelection);
        // Puts each element in a single drawing, numbered from 1: i = 1 goes to 2, i = 11 to 12, i
        // = 12 to 1. Each drawing thus gets about 83,333 of the million elements.
        p->SetDrawingFlag(static_cast<uint16_t>(i % kNbDessins + 1), 1);
        base.AjouterElement(p, 0, 0);
        base.Unlock();
    }
    auto w = Fenetre(doc);
    DFlag a, b;
    IDrawingFlagList2(w.get(), FourCharCode("drf2"), &a, &b, dessins, nullptr);
    auto* liste = w != nullptr ? dynamic_cast<TKiVDrawingFlagList2*>(w->FindSubView(FourCharCode("drf2"))) : nullptr;
    if (liste == nullptr) {
        state.SkipWithError("no list");
        return;
    }
    const unsigned char oui = 1, non = 0;
    double simple = 0, etats = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        uint64_t n = 0;
        base.DoToAll(&Lire, &n);
        // One reading ends the walk and starts the states, leaving no gap between them. The
        // framework's own time covers both, so only the ratio tells them apart.
        const auto t1 = std::chrono::steady_clock::now();
        liste->ResetDrawing(&oui, &non, &non);
        const auto t2 = std::chrono::steady_clock::now();
        simple += Secondes(t0, t1);
        etats += Secondes(t1, t2);
        benchmark::DoNotOptimize(n);
    }
    // Ratio of the summed times, not a mean of ratios, so one disturbed pass weighs less; zero if
    // no walk time was measured.
    const double rapport = simple > 0 ? etats / simple : 0;
    state.counters["ratio"] = rapport;
    state.SetItemsProcessed(int64_t(state.iterations()) * kNbElements);
    // Every drawing holds some of the selected elements but not all, so a computed state has to be
    // the mixed one. This keeps a ResetDrawing that did nothing from passing as fast.
    if (liste->GetState(2) != TKiVDrawingFlagList2::kMixte) state.SkipWithError("the states were not computed");
    // A walk of 10 ms allows 30 ms for the states; 31 ms gives 3.1 and fails.
    if (rapport > 3) {
        std::fprintf(stderr, "states %.1f ms, plain walk %.1f ms: ratio %.2f\n",
                     1000 * etats / double(state.iterations()), 1000 * simple / double(state.iterations()),
                     rapport);
        state.SkipWithError("the states cost more than three plain walks");
    }
}
BENCHMARK(BM_ResetDrawing)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ListeDeCalquesEcran(benchmark::State& state) {
    ProgrammeLance programme;
    auto* doc = dynamic_cast<TKivDoc*>(programme.driver->NewDocument(kCmdNouveau));
    programme.driver->Drain();
    BaseDD& base = *doc->GetBase();
    LCalque* calques = base.GetListeCalque();
    for (uint32_t i = 1; i <= kNbCalques; ++i) {
        const std::string nom = "Layer " + std::to_string(i);
        const uint32_t id = calques->AddECalque(nom.c_str());
        // States cycle through 2, 3, 1, and the sizes below all differ, up to 9,970,000, so the
        // rows drawn are not identical.
        calques->GetCalque(id)->SetState(static_cast<int16_t>(i % 3 + 1));
        calques->GetCalque(id)->SetTailleUtilise(i * 997);
        calques->Unlock();
    }
    auto w = Fenetre(doc);
    EUShort courant(1);
    ICalqueList(w.get(), FourCharCode("layl"), &base, &courant, nullptr);
    auto* liste = w != nullptr ? dynamic_cast<TKiVCalqueList*>(w->FindSubView(FourCharCode("layl"))) : nullptr;
    if (liste == nullptr) {
        state.SkipWithError("no list");
        return;
    }
    // Selects a cell halfway down and scrolls to it before timing, so the draws measured are deep
    // in the list rather than at its top.
    liste->SelectCell(kNbCalques / 2, false, false, true);
    liste->ScrollSelectionIntoView();
    QImage image(liste->size(), QImage::Format_RGB32);
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        QPainter p(&image);
        liste->Draw(p, liste->rect());
        // Ends painting before the clock is read, so that finishing the painter's work counts in
        // the draw.
        p.end();
        total += Secondes(t0, std::chrono::steady_clock::now());
    }
    // Mean per draw: 0.8 s over 100 draws gives 8 ms, within the limit.
    const double ms = 1000 * total / double(state.iterations());
    state.counters["ms"] = ms;
    // Only too few rows is an error; rows beyond the layers added here are accepted.
    if (liste->GetNbRows() < int32_t(kNbCalques)) state.SkipWithError("the layers are not all listed");
    if (ms > 16) {
        std::fprintf(stderr, "a screenful of the layer list: %.2f ms\n", ms);
        state.SkipWithError("a screenful of the layer list takes more than 16 ms");
    }
}
BENCHMARK(BM_ListeDeCalquesEcran)->Unit(benchmark::kMillisecond);

}  // namespace
