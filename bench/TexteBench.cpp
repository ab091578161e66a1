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
#include "database/DessinBDD.h"
#include "elements/ServicesElementsKiv.h"
#include "elements/StyleTexte.h"
#include "elements/StylesAnnexes.h"
#include "elements/Texte.h"
#include "platform/qt/MiseEnPageTexteQt.h"

namespace {

constexpr uint32_t kNbTextes = 10000;

// A drawing context that only counts what it is given.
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
    void DrawMarker(const XPoint3*, int16_t, uint32_t) override {}
    void DrawSeg(const XPoint3*, const XPoint3*, unsigned char) override { ++segments; }
    void DrawCercle(const XPoint3&, const XPoint3&, const XPoint3&, bool) override {}
    void DrawText(const XPoint3&, const XVecteur3&, const XVecteur3&, double, double,
                  const char* t) override {
        textes += t[0] != '\0';
    }
    void EncombrementText(const XPoint3&, const XVecteur3&, const XVecteur3&, double, const char*,
                          XPoint3*, XPoint3*) override {}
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
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
        kiv::platform::SetMiseEnPageTexte(&qt);
        kiv::elements::EnregistrerListesStyles();
        kiv::elements::InstallerElements();
        kiv::database::SetConvertisseurDessin(&DessinCompteur::Convertir);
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
    int argc = 1;
    char nom[8] = "bench";
    char* argv[2] = {nom, nullptr};
    std::unique_ptr<QGuiApplication> app;
    kiv::qt::MiseEnPageTexteQt qt;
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
