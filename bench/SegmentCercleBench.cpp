// Regenerating 100,000 segments and circles from their histories: chained
// segments (each starts at the end of the previous one), segments of a given
// length, circles by centre and radius on segment ends, arcs by angles and
// circles through three points, replayed by the database's four-pass
// regeneration. Reports the time per element.
#include <benchmark/benchmark.h>

#include "fakes/LancementElements.h"

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/PntC.h"
#include "database/Regeneration.h"
#include "elements/Cercle.h"
#include "elements/Segment3.h"
#include "elements/ServicesElementsKiv.h"

namespace {

constexpr uint32_t kNbElements = 100000;

template <class K>
K* Nouveau(BaseDD& base, uint32_t fonction, uint32_t nbPntC, uint32_t nbParam, Historique** h) {
    K* e = base.Nouveau<K>(nbPntC, nbParam);
    e->IElemBase(&base, nullptr);
    e->GetNewHistorique(h, fonction, nbPntC, nbParam);
    return e;
}

void Ajouter(BaseDD& base, ElemBase* e) {
    e->ExecuteHistos();
    base.AjouterElement(e, 0, 0);
    base.Unlock();
}

void Remplit(BaseDD& base) {
    const XVecteur3 haut(0.0, 0.0, 1.0);
    uint32_t dernierSegment = 0;
    for (uint32_t i = 1; i <= kNbElements; ++i) {
        const double x = double(i % 1000) * 100.0;
        const double y = double(i / 1000) * 100.0;
        XPoint3 a(x, y, 0.0);
        XPoint3 b(x + 70.0, y + 30.0, 0.0);
        PntC p1, p2, p3;
        Historique* h = nullptr;
        switch (i % 5) {
        case 0: {  // segment from the end of the previous one
            auto* s = Nouveau<Segment3>(base, Segment3::kDeuxPoints, 2, 0, &h);
            if (dernierSegment != 0)
                p1.Init(ePointNumero, &a, dernierSegment, 1, 0, 0, nullptr, 0, 0);
            else
                p1.Init(&a);
            p2.Init(&b);
            h->SetPntC(p1, 1);
            h->SetPntC(p2, 2);
            Ajouter(base, s);
            dernierSegment = s->GetID();
            break;
        }
        case 1: {  // segment of a given length
            auto* s = Nouveau<Segment3>(base, Segment3::kLongueur, 2, 1, &h);
            p1.Init(&a);
            p2.Init(&b);
            h->SetPntC(p1, 1);
            h->SetPntC(p2, 2);
            h->SetParam(50.0, 1);
            Ajouter(base, s);
            break;
        }
        case 2: {  // circle on the end of the last segment
            auto* c = Nouveau<Cercle>(base, Cercle::kCentreRayon, 2, 1, &h);
            p1.Init(&haut);
            if (dernierSegment != 0)
                p2.Init(ePointNumero, &a, dernierSegment, 1, 0, 0, nullptr, 0, 0);
            else
                p2.Init(&a);
            h->SetPntC(p1, 1);
            h->SetPntC(p2, 2);
            h->SetParam(40.0, 1);
            Ajouter(base, c);
            break;
        }
        case 3: {  // arc by centre, radius and angles
            auto* c = Nouveau<Cercle>(base, Cercle::kCentreRayonAngles, 2, 3, &h);
            p1.Init(&haut);
            p2.Init(&a);
            h->SetPntC(p1, 1);
            h->SetPntC(p2, 2);
            h->SetParam(30.0, 1);
            h->SetParam(10.0, 2);
            h->SetParam(200.0, 3);
            Ajouter(base, c);
            break;
        }
        default: {  // circle through three points
            auto* c = Nouveau<Cercle>(base, Cercle::kTroisPoints, 3, 0, &h);
            XPoint3 m(x + 35.0, y + 60.0, 0.0);
            p1.Init(&a);
            p2.Init(&m);
            p3.Init(&b);
            h->SetPntC(p1, 1);
            h->SetPntC(p2, 2);
            h->SetPntC(p3, 3);
            Ajouter(base, c);
            break;
        }
        }
    }
}

void BM_RegenererSegmentsCercles(benchmark::State& state) {
    Lancement lancement;
    BaseDD base;
    base.IBaseDD(nullptr, 0, 1);
    Remplit(base);
    if (base.GetNbElem() != kNbElements) {
        state.SkipWithError("database not filled");
        return;
    }
    int16_t code = 0;
    for (auto _ : state) {
        code |= Regeneration::ExecuteAllHistorique(base, 1);
        benchmark::ClobberMemory();
    }
    if (code != 0)
        state.SkipWithError("a replay failed");
    state.SetItemsProcessed(int64_t(state.iterations()) * kNbElements);
    state.counters["per_element"] =
        benchmark::Counter(double(kNbElements), benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
}
BENCHMARK(BM_RegenererSegmentsCercles)->Unit(benchmark::kMillisecond);

}  // namespace
