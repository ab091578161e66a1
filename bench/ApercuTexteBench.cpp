// The preview of the paragraph tool follows the mouse: at each move a text
// of 2,047 characters is built again from the text to place (its fields
// replaced), its history replayed (the paragraph laid out at its width
// with the system's text layout) and drawn, in the database's free room,
// never added. Each rebuild must fit in a frame (16 ms).
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <memory>
#include <string>

#include "database/BaseDD.h"
#include "EnvironnementTextes.h"
#include "database/DessinBDD.h"
#include "database/Historique.h"
#include "elements/ServicesElementsKiv.h"
#include "elements/StylesAnnexes.h"
#include "elements/Texte.h"
#include "platform/qt/MiseEnPageTexteQt.h"
#include "tools/FoncCrTexte.h"

namespace {

struct Monde : EnvironnementTextes {
    Monde() {
        base = std::make_unique<BaseDD>();
        base->IBaseDD(nullptr, 0, 1);
        // Words, a few fields and line breaks, to 2,047 characters.
        while (saisi.size() < 2047) saisi += "Reinforced concrete wall, {0} insulated outside; see {file}.\n";
        saisi.resize(2047);
        champs.fichier = "villa.kiv";
    }
    std::unique_ptr<BaseDD> base;
    std::string saisi;
    ChampsTexte champs;
};

void BM_ApercuParagraphe(benchmark::State& state) {
    static Monde m;
    DessinCompteur dessin;
    double x = 0;
    for (auto _ : state) {
        // The cursor moves: the second end of the base line with it.
        x += 1000.0;
        const std::string texte = ExpanserChamps(m.saisi, m.champs);
        Texte* t = m.base->Nouveau<Texte>(3, 2);
        t->IElemBase(m.base.get(), nullptr);
        t->SetStyleIndex(1);
        t->SetTexteMacRoman(texte.c_str());
        ::Historique* h = nullptr;
        t->GetNewHistorique(&h, Texte::kCreaTxt2PtParagraphe, 3, 2);
        PntC n, a, b;
        const XVecteur3 z(0, 0, 1);
        const XPoint3 pa(0, 0, 0), pb(800000 + x, 0, 0);
        n.Init(&z);
        a.Init(&pa);
        b.Init(&pb);
        h->SetPntC(n, 1);
        h->SetPntC(a, 2);
        h->SetPntC(b, 3);
        h->SetParam(20000, 1);
        h->SetParam(0, 2);
        if (t->ExecuteHistos() == 0) t->TraceFamille(dessin.AsTDessin());
        m.base->Unlock();
    }
    benchmark::DoNotOptimize(dessin.textes);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_ApercuParagraphe)->Unit(benchmark::kMillisecond);

}  // namespace
