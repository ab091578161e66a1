// One page of 1,000,000 segments drawn by a view's drawing context into its
// backing image, and the same page written as PostScript by the printing
// context into a file; the third benchmark runs both in turn and fails when
// the PostScript takes more than 1.5 times the screen redraw.
#include <benchmark/benchmark.h>

#include <QImage>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "views/SurfaceQImage.h"
#include "views/TDessin.h"
#include "views/TDessinPrinter.h"

namespace {

constexpr int32_t kNbSegments = 1000000;
// The page: 190 x 277 mm, at 1:100 (19 x 27.7 m of drawing).
constexpr double kLargeurPage = 1900000.0;
constexpr double kHauteurPage = 2770000.0;
// The screen shows it at 96 dpi, the PostScript at 254.
constexpr int kEcranL = 718, kEcranH = 1047;
constexpr int kPsL = 1900, kPsH = 2770;

// Segments of 0.2 to 2 m anywhere on the page.
const std::vector<XPoint3>& Segments() {
    static const std::vector<XPoint3> pts = [] {
        std::mt19937 g(83);
        std::uniform_real_distribution<double> x(-kLargeurPage / 2, kLargeurPage / 2), y(-kHauteurPage / 2, kHauteurPage / 2),
            d(-100000, 100000);
        std::vector<XPoint3> v;
        v.reserve(2 * kNbSegments);
        for (int32_t i = 0; i < kNbSegments; ++i) {
            const XPoint3 a(x(g), y(g), 0);
            v.push_back(a);
            v.push_back(XPoint3(a.x + d(g), a.y + d(g), 0));
        }
        return v;
    }();
    return pts;
}

// A context showing the page in a drawing area of l x h.
void Preparer(TDessin& d, SurfaceDessin& port, int l, int h) {
    d.ITDessinDevice(nullptr, 0, 0);
    d.SetDrawArea(l, h);
    d.GetDrawPort(&port, 0);
    const XPoint2 origine(0, 0);
    d.SetScale(&origine, static_cast<double>(l) / kLargeurPage, 0);
    d.MiseAJourClipVol();
}

void Dessiner(TDessin& d) {
    const std::vector<XPoint3>& pts = Segments();
    d.BeginDrawing(1);
    d.SelectPen(1, 0, 0);
    for (int32_t i = 0; i < kNbSegments; ++i) {
        d.StartPath();
        d.DrawSeg(pts[2 * static_cast<size_t>(i)], pts[2 * static_cast<size_t>(i) + 1], 1);
        d.EndPath();
    }
    d.EndDrawing(nullptr);
}

struct Ecran {
    QImage image = CreerImageDessin(kEcranL, kEcranH, 1.0);
    SurfaceQImage surface{&image};
    TDessin dessin;
    Ecran() { Preparer(dessin, surface, kEcranL, kEcranH); }
    void Tracer() {
        Dessiner(dessin);
        benchmark::DoNotOptimize(image.constBits());
    }
};

struct PostScript {
    SurfaceMuette muette;
    TDessinPrinter dessin;
    PostScript() {
        dessin.SetImprimante(1);
        Preparer(dessin, muette, kPsL, kPsH);
    }
    // Bytes written.
    long Ecrire() {
        std::FILE* f = std::tmpfile();
        if (f == nullptr)
            return -1;
        SortiePostScriptFichier sortie(f);
        const uint8_t avant = PS_USE_POSTSCRIPT;
        PS_USE_POSTSCRIPT = 1;
        dessin.SetSortiePostScript(&sortie);
        Dessiner(dessin);
        dessin.SetSortiePostScript(nullptr);
        PS_USE_POSTSCRIPT = avant;
        sortie.Vider();
        std::fflush(f);
        const long taille = sortie.Erreur() == 0 ? std::ftell(f) : -1;
        std::fclose(f);
        return taille;
    }
};

void BM_PageEcran(benchmark::State& state) {
    Ecran e;
    for (auto _ : state)
        e.Tracer();
    state.SetItemsProcessed(state.iterations() * kNbSegments);
}
BENCHMARK(BM_PageEcran)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PagePostScript(benchmark::State& state) {
    PostScript p;
    long octets = 0;
    for (auto _ : state)
        octets = p.Ecrire();
    if (octets <= 0)
        state.SkipWithError("the PostScript could not be written");
    state.counters["MB"] = static_cast<double>(octets) / 1e6;
    state.SetItemsProcessed(state.iterations() * kNbSegments);
}
BENCHMARK(BM_PagePostScript)->Unit(benchmark::kMillisecond)->Iterations(3);

// Both in the same run; the ratio is the best PostScript time over the best
// screen time.
void BM_PostScriptContreEcran(benchmark::State& state) {
    Ecran e;
    PostScript p;
    using Horloge = std::chrono::steady_clock;
    double ecran = 1e300, postScript = 1e300;
    for (auto _ : state) {
        const auto t0 = Horloge::now();
        e.Tracer();
        const auto t1 = Horloge::now();
        p.Ecrire();
        const auto t2 = Horloge::now();
        ecran = std::min(ecran, std::chrono::duration<double>(t1 - t0).count());
        postScript = std::min(postScript, std::chrono::duration<double>(t2 - t1).count());
    }
    const double rapport = postScript / ecran;
    state.counters["ecran_s"] = ecran;
    state.counters["postscript_s"] = postScript;
    state.counters["rapport"] = rapport;
    if (rapport > 1.5)
        state.SkipWithError("writing the page as PostScript takes more than 1.5 times the screen redraw");
}
BENCHMARK(BM_PostScriptContreEcran)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
