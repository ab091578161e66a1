// Dimensions and construction points on a drawing: 100,000 linear chain
// dimensions of three sub-dimensions (extension lines, end marks and a text
// each, laid out with a fixed-advance layout) and 100,000 construction
// points, redrawn again and again through a drawing context that only
// counts. Reports the time per element.
#include <benchmark/benchmark.h>

#include <memory>

#include "database/BaseDD.h"
#include "database/DessinBDD.h"
#include "elements/CotationL.h"
#include "elements/PntB.h"
#include "elements/ServicesElementsKiv.h"
#include "elements/StylesAnnexes.h"
#include "fakes/MiseEnPageFake.h"

namespace {

constexpr uint32_t kNb = 100000;

class DessinCompteur : public kiv::database::DessinBDD {
public:
    uint64_t textes = 0;
    uint64_t segments = 0;
    void SelectPen(int16_t, int16_t, uint32_t) override {}
    void SelectBrush(uint32_t, uint32_t) override {}
    void RestartDash() override {}
    int16_t SetWrMode(int16_t m) override { return m; }
    void StartPath() override {}
    void EndPath() override {}
    bool UseOpenGL() override { return false; }
    void DrawMarker(const XPoint3*, int16_t, uint32_t) override { ++segments; }
    void DrawSeg(const XPoint3*, const XPoint3*, unsigned char) override { ++segments; }
    void DrawCercle(const XPoint3&, const XPoint3&, const XPoint3&, bool) override {}
    void DrawText(const XPoint3&, const XVecteur3&, const XVecteur3&, double, double, const char* t) override {
        textes += t[0] != '\0';
    }
    void EncombrementText(const XPoint3&, const XVecteur3&, const XVecteur3&, double, const char*, XPoint3*,
                          XPoint3*) override {}
    void GetPlanTravail(XPoint3& o, XVecteur3& n) override {
        o = XPoint3(0, 0, 0);
        n = XVecteur3(0, 0, 1);
    }
    bool EstCache(const XPoint3&) override { return false; }
    ProcDessin* GetProcDessin() override { return nullptr; }
    bool ModeImmediat() override { return false; }
    uint32_t GenListeGL() override { return 0; }
    void NewListeGL(uint32_t) override {}
    void EndListeGL() override {}
    void BeginDrawing(int16_t) override {}
    void EndDrawing(BaseDD*) override {}

    TDessin* AsTDessin() { return reinterpret_cast<TDessin*>(static_cast<DessinBDD*>(this)); }
    static DessinBDD* Convertir(TDessin* t) { return reinterpret_cast<DessinBDD*>(t); }
};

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
    benchmark::DoNotOptimize(dessin.segments);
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
