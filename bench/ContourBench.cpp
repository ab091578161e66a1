// 100,000 contours: their outlines sent to a visitor (the explosion every
// redraw, export and box makes), rectangles rebuilt from their histories,
// and a document of them read back. Reports the time per contour.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "database/BaseDD.h"
#include "database/DocumentBDD.h"
#include "database/ProcAction.h"
#include "elements/Contour.h"
#include "elements/ServicesElementsKiv.h"
#include "elements/StylesAnnexes.h"

namespace {

constexpr uint32_t kNbContours = 100000;

// Counts the segments of the outlines.
class Compteur : public ProcAction {
public:
    int16_t ActionSeg(const XPoint3&, const XPoint3&) override {
        ++segments;
        return 0;
    }
    // Runs on over all iterations and is never reset, so it is a total for the run and not for one
    // pass.
    uint64_t segments = 0;
};

// Rectangles from histories 1601, with room for their four points.
std::unique_ptr<BaseDD> Rectangles() {
    kiv::elements::EnregistrerListesStyles();
    kiv::elements::InstallerElements();
    std::unique_ptr<BaseDD> base(new BaseDD());
    base->IBaseDD(nullptr, 0, 1);
    const XVecteur3 haut(0.0, 0.0, 1.0);
    // Beyond the object itself: 4 bytes, four points of 24 bytes (three doubles each), 4 more
    // bytes, then a history of three points and no values. That is 104 bytes plus the object and
    // the history. The 3 and 0 must agree with those passed to GetNewHistorique below.
    const uint32_t taille = uint32_t(sizeof(Contour)) + 4 + 4 * 24 + 4 + Historique::TailleMemoire(3, 0);
    for (uint32_t i = 0; i < kNbContours; ++i) {
        // Built in place in the room the base hands out, so it is not to be deleted. The two sizes
        // are set straight away, before the history is opened in that room.
        auto* c = ::new (base->GetNouveau(taille)) Contour();
        c->SetTaille(taille);
        c->SetTailleMax(taille);
        c->IElemBase(base.get(), nullptr);
        c->FlagON(Contour::kFerme | Contour::kTrace);
        Historique* h = nullptr;
        c->GetNewHistorique(&h, Contour::kRectangle, 3, 0);
        // A grid of 1000 columns and 100 rows at a pitch of 1000, where rectangles of 700 by 400
        // never touch. For i = 2500, a is (500000, 2000) and b is (500700, 2400).
        const XPoint3 a(double(i % 1000) * 1000.0, double(i / 1000) * 1000.0, 0.0);
        const XPoint3 b(a.x + 700.0, a.y + 400.0, 0.0);
        PntC p1, p2, p3;
        // Slot 1 takes the vertical direction, slots 2 and 3 two opposite corners. The other two
        // corners are left to the replay.
        p1.Init(&haut);
        p2.Init(&a);
        p3.Init(&b);
        h->SetPntC(p1, 1);
        h->SetPntC(p2, 2);
        h->SetPntC(p3, 3);
        c->ExecuteHistos();
        base->AjouterElement(c, 0, 0);
        base->Unlock();
    }
    return base;
}

void BM_OutlinesOfContours(benchmark::State& state) {
    auto base = Rectangles();
    Compteur v;
    for (auto _ : state) {
        // Ids run from 1 to kNbContours. The base is unlocked once per pass, not after each
        // element, which keeps that cost out of the time per contour.
        for (uint32_t id = 1; id <= kNbContours; ++id)
            static_cast<Contour*>(base->GetElem(id))->DoExplosion(v);
        base->Unlock();
    }
    // Uses the count after the loop, so that the compiler cannot drop the visits as dead work.
    benchmark::DoNotOptimize(v.segments);
    state.SetItemsProcessed(int64_t(state.iterations()) * kNbContours);
}
BENCHMARK(BM_OutlinesOfContours)->Unit(benchmark::kMillisecond);

void BM_RectanglesFromHistories(benchmark::State& state) {
    auto base = Rectangles();
    for (auto _ : state) {
        // The histories keep the same fixed points, so each pass starts from the same input as the
        // one before.
        for (uint32_t id = 1; id <= kNbContours; ++id)
            base->GetElem(id)->ExecuteHistos();
        base->Unlock();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kNbContours);
}
BENCHMARK(BM_RectanglesFromHistories)->Unit(benchmark::kMillisecond);

void BM_ReadDocumentOfContours(benchmark::State& state) {
    // The process id keeps two runs at the same time from sharing a file.
    const auto path =
        std::filesystem::temp_directory_path() / ("kiv-bench-contours-" + std::to_string(::getpid()) + ".kiv");
    {
        // The inner scope frees the source base before the loop, so the timed reads do not run
        // beside a second full database.
        auto base = Rectangles();
        DocumentBDD::SaveDocument(*base, path, false);
    }
    for (auto _ : state) {
        // Creating the empty base, and freeing the filled one further down, stay outside the
        // timing. Only the read and the check of its result are measured.
        state.PauseTiming();
        std::unique_ptr<BaseDD> base(new BaseDD());
        base->IBaseDD(nullptr, 0, 1);
        state.ResumeTiming();
        if (DocumentBDD::OpenDocument(*base, path, nullptr) != 0 || base->GetNbElem() != kNbContours)
            state.SkipWithError("read failed");
        state.PauseTiming();
        base.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kNbContours);
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadDocumentOfContours)->Unit(benchmark::kMillisecond);

}  // namespace
