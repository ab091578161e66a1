// Texts on a drawing: 10,000 texts of one to four lines, some wrapped at a
// paragraph width, laid out with the system's text layout on Qt (first
// layout: every text broken into lines and measured), then drawn again and
// again from the layout kept with each text (a redraw lays nothing out).
// Reports the time per text.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <memory>
#include <string>

#include "database/BaseDD.h"
#include "EnvironnementTextes.h"
#include "database/DessinBDD.h"
#include "elements/ServicesElementsKiv.h"
#include "elements/StyleTexte.h"
#include "elements/StylesAnnexes.h"
#include "elements/Texte.h"
#include "platform/qt/MiseEnPageTexteQt.h"

namespace {

constexpr uint32_t kNbTextes = 10000;

struct Monde : EnvironnementTextes {
    Monde() {
        base = std::make_unique<BaseDD>();
        base->IBaseDD(nullptr, 0, 1);
        static const char16_t* const kTextes[] = {
            u"Living room", u"Kitchen\r12.5 m\u00b2", u"Bedroom 2\rwindow 1.20 x 1.35\rsill 0.90",
            u"All walls in reinforced concrete, 20 cm, insulated from the outside with 14 cm of "
            u"mineral wool",
            u"Stair\rup 17 x 17.6\r\rsee detail 4"};
        for (uint32_t i = 0; i < kNbTextes; ++i) {
            Texte* t = base->Nouveau<Texte>();
            t->IElemBase(base.get(), nullptr);
            t->SetTexte(kTextes[i % 5]);
            const double x = double(i % 100) * 50000.0;
            const double y = double(i / 100) * 50000.0;
            t->SetOrigine(XPoint3(x, y, 0));
            t->SetVecHauteur(XVecteur3(0, 2000, 0));
            t->SetVecLargeur(XVecteur3(1, 0, 0));
            // The default styles: heights of 1 to 20 tenths of an inch.
            static const double kTailles[] = {1, 2, 3, 5, 8, 10, 16, 20};
            t->SetStyleIndex(1 + i % 8);
            t->SetAttachPt(int16_t(i % 14));
            if (i % 5 == 3)
                t->SetLargeurParagraphe(25.0 * 2540.0 * kTailles[i % 8]);  // some 25 characters
            if (i % 7 == 0)
                t->SetEncadrement(2);
            base->AjouterElement(t, 0, 0);
            base->Unlock();
        }
    }
    std::unique_ptr<BaseDD> base;
};

Monde& LeMonde() {
    static Monde monde;
    return monde;
}

void BM_PremiereMiseEnPage(benchmark::State& state) {
    Monde& m = LeMonde();
    for (auto _ : state) {
        // A new layout service: every text is laid out again.
        kiv::platform::SetMiseEnPageTexte(&m.qt);
        for (uint32_t id = 1; id <= kNbTextes; ++id)
            m.base->GetElem(id)->CalculEncombrement();
        m.base->Unlock();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kNbTextes);
}
BENCHMARK(BM_PremiereMiseEnPage)->Unit(benchmark::kMillisecond);

void BM_Retrace(benchmark::State& state) {
    Monde& m = LeMonde();
    DessinCompteur dessin;
    for (uint32_t id = 1; id <= kNbTextes; ++id)
        m.base->GetElem(id)->Trace(dessin.AsTDessin());
    m.base->Unlock();
    for (auto _ : state) {
        for (uint32_t id = 1; id <= kNbTextes; ++id)
            m.base->GetElem(id)->Trace(dessin.AsTDessin());
        m.base->Unlock();
    }
    benchmark::DoNotOptimize(dessin.textes);
    state.counters["lines"] = double(dessin.textes) / double(state.iterations() + 1);
    state.SetItemsProcessed(int64_t(state.iterations()) * kNbTextes);
}
BENCHMARK(BM_Retrace)->Unit(benchmark::kMillisecond);

}  // namespace
