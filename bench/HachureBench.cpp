// Hatching a 10 m room at a spacing of 100 (about 14,000 hatch lines, each
// clipped by the room's outline), the explosion every redraw of a hatched
// contour makes. A draw must not touch the heap: the mask is built in the
// fill's own zone and every line is cut on the stack.
#include <benchmark/benchmark.h>

#include "CompteAllocations.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "database/BaseDD.h"
#include "database/ProcAction.h"
#include "elements/Contour.h"
#include "elements/ServicesElementsKiv.h"
#include "elements/StyleHachure.h"
#include "elements/StylesAnnexes.h"
#include "geometry/PVX.h"
#include "geometry/Plan.h"
#include "perspective/AireContour.h"
#include "perspective/InitPers.h"

namespace {

constexpr double kCote = 1000000.0;  // 10 m
// At 45 degrees the lines are spread across the room's diagonal, about 1,414,214 units, so a
// spacing of 100 gives some 14,142 of them.
constexpr double kEspacement = 100.0;

// Totals the segments without storing them, so the counter adds no allocation of its own to the
// draw being checked.
class Compteur : public ProcAction {
public:
    int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
        ++segments;
        longueur += (b - a).Norme();
        return 0;
    }
    uint64_t segments = 0;
    double longueur = 0;
};

// A constant handed to SetSourceFreeMem, so the figure does not vary from run to run.
uint64_t Memoire() { return 8000000; }

struct Piece {
    Piece() {
        kiv::elements::EnregistrerListesStyles();
        kiv::elements::InstallerElements();
        PVX::InitEpsilon(2.0);
        XPlan::InitEcart(0.1);
        SetSourceFreeMem(&Memoire);
        InitPers();
        InstallerAireContour();
        base.reset(new BaseDD());
        base->IBaseDD(nullptr, 0, 1);
        auto* liste = static_cast<SHachureListe*>(base->GetListeHachure());
        const double reels[6] = {50000, 50000, 0, 0, 50000, 50000};
        const uint32_t style = liste->AddStyleHachure(0, StyleHachure::kHachure, "H", 0.7853981633974483, kEspacement,
                                                      0.0, 1, 1, 0, 0, "", 1, reels, 0, nullptr);
        liste->Unlock();
        // The contour is constructed in place in a block obtained from the base, sized for the
        // object, 4 more bytes and four points of 24 bytes (three doubles). A different number of
        // points means changing this size, the count given to AddNewType and the list below
        // together.
        const uint32_t taille = uint32_t(sizeof(Contour)) + 4 + 4 * 24;
        auto* c = ::new (base->GetNouveau(taille)) Contour();
        c->SetTaille(taille);
        c->SetTailleMax(taille);
        c->IElemBase(base.get(), nullptr);
        c->FlagON(Contour::kFerme | Contour::kRempli);
        c->AddNewType(Contour::kPoints, 4);
        for (const XPoint3& p : {XPoint3(0, 0, 0), XPoint3(kCote, 0, 0), XPoint3(kCote, kCote, 0), XPoint3(0, kCote, 0)})
            c->AddPt(p);
        c->SetBrosse(style);
        // The box and the normal depend on the points, so both wait until all four are in.
        c->CalculEncombrement();
        c->CalculNormal();
        base->AjouterElement(c, 0, 0);
        id = c->GetID();
        base->Unlock();
    }
    // The base is destroyed first, while the contour service and the buffers are still in place;
    // the memory source is withdrawn last.
    ~Piece() {
        base.reset();
        RetirerAireContour();
        DeleteBufPers();
        SetSourceFreeMem(nullptr);
    }
    Contour* Get() {
        auto* c = static_cast<Contour*>(base->GetElem(id));
        base->Unlock();
        return c;
    }
    std::unique_ptr<BaseDD> base;
    uint32_t id = 0;
};

void BM_HatchTenMetreRoom(benchmark::State& state) {
    Piece piece;
    Contour* c = piece.Get();
    {
        Compteur v;
        // This first draw checks coverage and lets any one-time allocation happen before the
        // counted draw. Total length times spacing approximates the hatched area: 14,142 lines
        // averaging 707,107 long, times 100, give about 10^12, the square of kCote. A gap or a
        // double hatching falls outside the 2% margin.
        c->DoExplosion(v);
        // The lines fill the room once.
        if (v.segments < 10000 || v.longueur * kEspacement < 0.98 * kCote * kCote ||
            v.longueur * kEspacement > 1.02 * kCote * kCote) {
            state.SkipWithError("the room is not hatched");
            return;
        }
        const uint64_t avant = gAllocations.load();
        c->DoExplosion(v);
        if (gAllocations.load() != avant) {
            state.SkipWithError("a draw allocated");
            return;
        }
    }
    uint64_t lignes = 0;
    for (auto _ : state) {
        // A fresh counter each pass keeps lignes the count of a single draw, which is multiplied
        // by the iterations at the end.
        Compteur v;
        c->DoExplosion(v);
        lignes = v.segments;
        benchmark::DoNotOptimize(v.longueur);
    }
    state.counters["lines"] = double(lignes);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(lignes));
}
BENCHMARK(BM_HatchTenMetreRoom)->Unit(benchmark::kMillisecond);

}  // namespace
