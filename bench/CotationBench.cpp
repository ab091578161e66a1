// Dimensions and construction points on a drawing: 100,000 linear chain
// dimensions of three sub-dimensions (extension lines, end marks and a text
// each, laid out with a fixed-advance layout) and 100,000 construction
// points, redrawn again and again through a drawing context that only
// counts. Reports the time per element.
#include <benchmark/benchmark.h>

#include <memory>

#include "database/BaseDD.h"
#include "DessinCompteur.h"
#include "database/DessinBDD.h"
#include "elements/CotationL.h"
#include "elements/PntB.h"
#include "elements/ServicesElementsKiv.h"
#include "elements/StylesAnnexes.h"
#include "fakes/MiseEnPageFake.h"

namespace {

constexpr uint32_t kNb = 100000;

struct Monde {
    Monde() {
        kiv::elements::EnregistrerListesStyles();
        kiv::elements::InstallerElements();
        kiv::database::SetConvertisseurDessin(&DessinCompteur::Convertir);
        cotations = Remplir([](BaseDD& b, uint32_t i) -> ElemBase* {
            CotationL* c = CotationL::Nouveau(b, 3);
            c->ICotationL(&b, nullptr, 3);
            // The default styles: plain, with extension lines, cumulative.
            c->SetStyleIndex(1 + i % 4);
            const XPoint3 o(double(i % 300) * 500000.0, double(i / 300) * 100000.0, 0);
            c->SetCotation(o, o + XVecteur3(1000, 0, 0), {0, 0, 1}, -1);
            c->Init2(-20000.0);
            for (uint32_t k = 1; k <= 3; ++k)
                c->Init3(k, 100000.0 + 12345.0 * k, -20000.0, nullptr, "^0");
            return c;
        });
        points = Remplir([](BaseDD& b, uint32_t i) -> ElemBase* {
            PntB* p = b.Nouveau<PntB>();
            p->IPntB(XPoint3(double(i % 300) * 1000.0, double(i / 300) * 1000.0, 0), &b, nullptr, 200.0);
            return p;
        });
    }
    template <class F>
    static std::unique_ptr<BaseDD> Remplir(F faire) {
        auto b = std::make_unique<BaseDD>();
        b->IBaseDD(nullptr, 0, 1);
        for (uint32_t i = 0; i < kNb; ++i) {
            b->AjouterElement(faire(*b, i), 0, 0);
            b->Unlock();
        }
        return b;
    }
    MiseEnPageFake mise;
    std::unique_ptr<BaseDD> cotations;
    std::unique_ptr<BaseDD> points;
};

Monde& LeMonde() {
    static Monde monde;
    return monde;
}

void Retracer(benchmark::State& state, BaseDD& base) {
    DessinCompteur dessin;
    for (auto _ : state) {
        for (uint32_t id = 1; id <= kNb; ++id)
            base.GetElem(id)->Trace(dessin.AsTDessin());
        base.Unlock();
    }
    benchmark::DoNotOptimize(dessin.segments + dessin.marqueurs);
    state.counters["texts"] = double(dessin.textes) / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * kNb);
}

void BM_RetraceCotations(benchmark::State& state) {
    Retracer(state, *LeMonde().cotations);
}
BENCHMARK(BM_RetraceCotations)->Unit(benchmark::kMillisecond);

void BM_RetracePoints(benchmark::State& state) {
    Retracer(state, *LeMonde().points);
}
BENCHMARK(BM_RetracePoints)->Unit(benchmark::kMillisecond);

}  // namespace
