// The previews of the 3D object tools follow the mouse: at each move the
// object the click would place is built again in the database's free room
// from its history and drawn in the drawing view, never added. A row of 100
// copies of a 1,000-segment object (1701) and a grid of 100 x 100 copies of
// a 10-segment object (1702) must each be rebuilt and drawn within a frame
// at 30 per second (33 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ProgrammeLance.h"
#include "database/BaseDD.h"
#include "database/DocumentBDD.h"
#include "database/PntC.h"
#include "elements/Accessoire3D.h"
#include "elements/BddListe.h"
#include "elements/Segment3.h"
#include "foundation/TFileName.h"
#include "platform/PosixPath.h"
#include "tools/FoncPoseAcc.h"
#include "values/ElemParam.h"
#include "values/PreferenceDoc.h"

namespace {

// A library of n segments 1 m long side by side, saved at `fichier`.
void Bibliotheque(const std::filesystem::path& fichier, int n) {
    BaseDD b;
    b.IBaseDD(nullptr, 0, 1);
    for (int i = 0; i < n; ++i) {
        Segment3* s = b.Nouveau<Segment3>();
        s->ISegment3(XPoint3(i * 100.0, 0, 0), XPoint3(i * 100.0, 100000, 1000), &b, nullptr);
        b.AjouterElement(s, 0, 0);
        b.Unlock();
    }
    DocumentBDD::SaveDocument(b, fichier, false);
}

struct Poste {
    Poste(int segments, int16_t commande) : programme(true) {
        dossier = std::filesystem::temp_directory_path() / ("kiv-bench-acc-" + std::to_string(segments));
        std::filesystem::create_directories(dossier);
        const auto fichier = dossier / "objet.kiv";
        Bibliotheque(fichier, segments);
        doc = dynamic_cast<TKivDoc*>(programme.driver->NewDocument(10));
        programme.driver->Drain();
        base = doc->GetBase();
        auto* liste = dynamic_cast<BddListe*>(base->GetAcc3Liste());
        TFileName nom;
        nom.IFileName(kiv::platform::FromPosixPath(fichier).c_str(), 0, 0);
        ElemBddListe* e = liste->Construire<ElemBddListe>();
        e->IElemBddListe(nom, ElemBddListe::kAbsolu, BddListe::kAcc3);
        const uint32_t id = liste->AjouterNouveau();
        liste->Unlock();
        doc->GetPreferences()->fAcc3Param->fAccessoire.Set(id);
        doc->DoMenuChoice(commande);
        programme.driver->Drain();
        outil = dynamic_cast<FoncPoseAcc*>(doc->FonctionActive());
    }
    ~Poste() { std::filesystem::remove_all(dossier); }
    // The copies the preview at p shows, as counters of the run.
    void Compter(benchmark::State& state, const XPoint3& p) {
        PntC c;
        c.Init(&p);
        if (Accessoire3D* a = outil->Apercu(c)) {
            state.counters["copiesX"] = double(a->GetNbRepX());
            state.counters["copiesY"] = double(a->GetNbRepY());
        }
        base->Unlock();
    }
    // A click of the tool at p.
    void Clic(const XPoint3& p) {
        PntC c;
        c.Init(&p);
        outil->SetLastPntS(XPoint2(p.x, p.y), c, base, nullptr);
        outil->DoMouseDown();
    }
    // The cursor moves to p: the tool's rubber band.
    void Bouger(const XPoint3& p) {
        PntC c;
        c.Init(&p);
        outil->SetLastPntS(XPoint2(p.x + 1, p.y + 1), c, base, nullptr);
        XPoint3 q = p;
        outil->Reticule(q);
    }
    ProgrammeLance programme;
    std::filesystem::path dossier;
    TKivDoc* doc = nullptr;
    BaseDD* base = nullptr;
    FoncPoseAcc* outil = nullptr;
};

void BM_ApercuLigne(benchmark::State& state) {
    Poste p(1000, 1701);
    if (p.outil == nullptr) {
        state.SkipWithError("no tool");
        return;
    }
    p.Clic(XPoint3(0, 0, 0));
    double x = 0;
    for (auto _ : state) {
        x = x > 1000.0 ? 0.0 : x + 10.0;
        p.Bouger(XPoint3(10000000 + x, 0, 0));
    }
    p.Compter(state, XPoint3(10000000, 0, 0));
    state.SetItemsProcessed(int64_t(state.iterations()) * 100 * 1000);
}
BENCHMARK(BM_ApercuLigne)->Unit(benchmark::kMillisecond);

void BM_ApercuPlan(benchmark::State& state) {
    Poste p(10, 1702);
    if (p.outil == nullptr) {
        state.SkipWithError("no tool");
        return;
    }
    p.Clic(XPoint3(0, 0, 0));
    p.Clic(XPoint3(10000000, 0, 0));
    double y = 0;
    for (auto _ : state) {
        y = y > 1000.0 ? 0.0 : y + 10.0;
        p.Bouger(XPoint3(10000000, 10000000 + y, 0));
    }
    p.Compter(state, XPoint3(10000000, 10000000, 0));
    state.SetItemsProcessed(int64_t(state.iterations()) * 100 * 100 * 10);
}
BENCHMARK(BM_ApercuPlan)->Unit(benchmark::kMillisecond);

}  // namespace
