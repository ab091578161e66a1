// Sliding a library drawing inside its clip (2104) follows the mouse: at
// each move the drawing's pixels are copied from the view's picture, moved
// and masked by the clip, and nothing is drawn again. Over a drawing of
// 100,000 segments each mouse move must be answered within a frame at 60
// per second (16 ms), snapping included.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "ProgrammeLance.h"
#include "application/TKiVView.h"
#include "database/BaseDD.h"
#include "database/DocumentBDD.h"
#include "database/PntC.h"
#include "elements/BddListe.h"
#include "elements/Segment3.h"
#include "foundation/TFileName.h"
#include "platform/PosixPath.h"
#include "tools/FonctionMoveClipAccessoire2D.h"
#include "values/ElemParam.h"
#include "values/PrefSnap.h"
#include "values/PreferenceDoc.h"
#include "views/DListe.h"
#include "views/ElemD.h"

namespace {

// A library of n segments in named drawing 1, saved at `fichier`.
void Bibliotheque(const std::filesystem::path& fichier, int n) {
    BaseDD b;
    b.IBaseDD(nullptr, 1, 1);
    ElemD d;
    d.IElemD("plan");
    static_cast<DListe*>(b.GetDrawingListe())->AjouterDessin(d);
    for (int i = 0; i < n; ++i) {
        Segment3* s = b.Nouveau<Segment3>();
        const double x = (i % 1000) * 100.0, y = (i / 1000) * 100.0;
        s->ISegment3(XPoint3(x, y, 0), XPoint3(x + 80, y + 60, 0), &b, nullptr);
        s->SetDrawingFlag(1, 1);
        b.AjouterElement(s, 0, 0);
        b.Unlock();
    }
    DocumentBDD::SaveDocument(b, fichier, false);
}

struct Poste {
    explicit Poste(int segments) : programme(true) {
        dossier = std::filesystem::temp_directory_path() / ("kiv-bench-glisse-" + std::to_string(segments));
        std::filesystem::create_directories(dossier);
        const auto fichier = dossier / "plan.kiv";
        Bibliotheque(fichier, segments);
        doc = dynamic_cast<TKivDoc*>(programme.driver->NewDocument(kCmdNouveauLayout));
        programme.driver->Drain();
        base = doc->GetBase();
        for (uint8_t& b : doc->GetPreferences()->fPrefSnap->fSwitch) b = 0;
        auto* liste = dynamic_cast<BddListe*>(base->GetAcc2Liste());
        TFileName nom;
        nom.IFileName(kiv::platform::FromPosixPath(fichier).c_str(), 0, 0);
        ElemBddListe* e = liste->Construire<ElemBddListe>();
        e->IElemBddListe(nom, ElemBddListe::kAbsolu, BddListe::kAcc2);
        const uint32_t id = liste->AjouterNouveau();
        liste->Unlock();
        doc->GetPreferences()->fAcc2Param->fInsert.Set(id);
        vue = dynamic_cast<TKiVView*>(doc->GetKiVView());
        doc->DoMenuChoice(2104);
        programme.driver->Drain();
        outil = dynamic_cast<FonctionMoveInClipAccessoire2D*>(doc->FonctionActive());
    }
    ~Poste() { std::filesystem::remove_all(dossier); }
    // A click of the tool at p.
    void Clic(const XPoint3& p, int pixel) {
        PntC c;
        c.Init(&p);
        outil->SetLastPntS(XPoint2(pixel, pixel), c, base, nullptr);
        outil->DoMouseDown();
    }
    ProgrammeLance programme;
    std::filesystem::path dossier;
    TKivDoc* doc = nullptr;
    BaseDD* base = nullptr;
    TKiVView* vue = nullptr;
    FonctionMoveInClipAccessoire2D* outil = nullptr;
};

void BM_GlisserDansClip(benchmark::State& state) {
    Poste p(100000);
    if (p.outil == nullptr || p.vue == nullptr) {
        state.SkipWithError("no tool or view");
        return;
    }
    // A fitted drawing across the view, drawn once into its picture.
    p.Clic(XPoint3(0, 0, 0), 10);
    p.Clic(XPoint3(100000, 100000, 0), 20);
    p.vue->InvalidateAll(true, true);
    p.programme.driver->Drain();
    // The slide starts on the drawing.
    XPoint3 centre(50000, 50000, 0);
    p.Clic(centre, 30);
    if (p.outil->fAccID == 0) {
        state.SkipWithError("no drawing under the click");
        return;
    }
    const QPoint milieu = p.vue->rect().center();
    int dx = 0;
    for (auto _ : state) {
        dx = dx > 40 ? -40 : dx + 3;
        p.vue->DoReticule(milieu + QPoint(dx, dx / 2), false);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 100000);
}
BENCHMARK(BM_GlisserDansClip)->Unit(benchmark::kMillisecond);

}  // namespace
