// A pop-up menu over a list of 10,000 named records, refreshed as it is
// each time the menu opens (items built again from the list, the value's
// item selected), against filling a plain Qt combo box with the same texts
// in the same run. The refresh reports its ratio to the plain fill and
// fails when it costs more than twice as much.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "foundation/ListeTrier.h"
#include "interface/BPopMenu.h"
#include "values/EValue.h"

namespace {

constexpr uint32_t kNbNoms = 10000;

class Nomme : public SElemListe {
public:
    char nom[32] = {};
    void GetName(char* out) override { std::memcpy(out, nom, sizeof nom); }
};

QApplication& Application() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nom[] = "bench";
    static char* argv[] = {nom, nullptr};
    static QApplication app(argc, argv);
    return app;
}

struct Donnees {
    ListeTrier noms;
    QStringList textes;
    Donnees() {
        noms.IListe(0x4E4F4D53, nullptr, 0);
        for (uint32_t i = 1; i <= kNbNoms; ++i) {
            Nomme* r = noms.Construire<Nomme>();
            std::snprintf(r->nom, sizeof r->nom, "Style %05u", i);
            noms.AjouterNouveau();
            textes << QString::asprintf(" Style %05u", i);
        }
        noms.Unlock();
    }
};

double Secondes(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void BM_ComboQtOrdinaire(benchmark::State& state) {
    Application();
    Donnees d;
    QComboBox combo;
    for (auto _ : state) {
        combo.clear();
        combo.addItems(d.textes);
        combo.setCurrentIndex(kNbNoms / 2);
        benchmark::DoNotOptimize(combo.count());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kNbNoms);
}
BENCHMARK(BM_ComboQtOrdinaire)->Unit(benchmark::kMillisecond);

void BM_BPopMenuSurListe(benchmark::State& state) {
    Application();
    Donnees d;
    QComboBox combo;
    BPopMenu pop;
    EULong valeur(kNbNoms / 2);
    pop.InitBPopMenu(&valeur, &d.noms, 0, "New Style", nullptr, nullptr);
    double ordinaire = 0, menu = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        combo.clear();
        combo.addItems(d.textes);
        combo.setCurrentIndex(kNbNoms / 2);
        const auto t1 = std::chrono::steady_clock::now();
        pop.RestoreValue();
        const auto t2 = std::chrono::steady_clock::now();
        ordinaire += Secondes(t0, t1);
        menu += Secondes(t1, t2);
        benchmark::DoNotOptimize(pop.CountItems());
    }
    const double rapport = ordinaire > 0 ? menu / ordinaire : 0;
    state.counters["ratio"] = rapport;
    state.SetItemsProcessed(int64_t(state.iterations()) * kNbNoms);
    if (rapport > 2) {
        std::fprintf(stderr, "refresh %.2f ms, plain fill %.2f ms: ratio %.2f\n",
                     1000 * menu / double(state.iterations()),
                     1000 * ordinaire / double(state.iterations()), rapport);
        state.SkipWithError("the refresh costs more than twice a plain combo box fill");
    }
}
BENCHMARK(BM_BPopMenuSurListe)->Unit(benchmark::kMillisecond);

}  // namespace
