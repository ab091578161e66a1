// Record list growth, walking, compaction and the list chunk through the
// data file, for 10k, 100k and 1M records of 200 bytes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/Liste.h"
#include "foundation/TKivFile.h"

namespace {

// Times a Liste of fixed-size records as it is filled, walked, compacted, and written to a file
// and read back. Fill prepares the list for all four benchmarks: Construire hands out a record,
// the loop numbers it, and AjouterNouveau, which takes no argument, must follow before the next
// one. Write, Read and DoNeedDiskSpace have to agree on the same 8 + kPayload bytes, the size
// ReadRecords is also given.
struct BenchRecord : ElemListe {
    // What the inherited part and the two integers leave of 200 bytes: an ElemListe of 24 bytes
    // would give 200 - 24 - 8 = 168. The static_assert below stops the build if padding upsets the
    // sum.
    static constexpr int kPayload = 200 - static_cast<int>(sizeof(ElemListe)) - 8;
    int32_t valeur = 0;
    int32_t efface = 0;
    char payload[kPayload] = {};

    BenchRecord() { taille = tailleMax = sizeof(BenchRecord); }
    bool EstEffacable() override { return efface != 0; }
    int16_t Write(TKivFile* f) override {
        int16_t err = f->Write(valeur);
        // Codes are merged with OR, so a later success cannot hide an earlier failure.
        err |= f->Write(efface);
        err |= f->Write(payload, kPayload);
        return err;
    }
    int16_t Read(TKivFile* f) override {
        int16_t err = f->Read(&valeur);
        err |= f->Read(&efface);
        err |= f->Read(payload, kPayload);
        return err;
    }
    void DoNeedDiskSpace(int32_t& size) override { size += 8 + kPayload; }
};
static_assert(sizeof(BenchRecord) == 200);

void Fill(Liste& l, int64_t n) {
    l.IListe(FourCC("BNCH"), nullptr, 0);
    for (int64_t i = 0; i < n; ++i) {
        BenchRecord* r = l.Construire<BenchRecord>();
        r->valeur = static_cast<int32_t>(i);
        r->payload[0] = static_cast<char>(i);
        l.AjouterNouveau();
    }
}

void BM_Ajouter(benchmark::State& state) {
    for (auto _ : state) {
        Liste l;
        Fill(l, state.range(0));
        benchmark::DoNotOptimize(l.GetNbElem());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Parcourir(benchmark::State& state) {
    Liste l;
    Fill(l, state.range(0));
    for (auto _ : state) {
        // Needs 64 bits: the values 0 to 999,999 add up to 499,999,500,000.
        int64_t sum = 0;
        for (ElemListe* r = l.GetPremier(); r != nullptr; r = l.GetSuivant())
            sum += static_cast<BenchRecord*>(r)->valeur;
        l.Unlock();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CompacterMoitie(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            Liste l;
            Fill(l, state.range(0));
            // Ids start at 1, so the odd ones are marked: 5,000 of 10,000 records, spread evenly
            // through the list.
            for (uint32_t id = 1; id <= l.GetNbElem(); id += 2)
                static_cast<BenchRecord*>(l.GetElement(id))->efface = 1;
            l.Unlock();
            state.ResumeTiming();
            benchmark::DoNotOptimize(l.Compacter());
            // Paused again before the inner block closes, so that destroying the list is not
            // timed.
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_EcrireLire(benchmark::State& state) {
    Liste l;
    Fill(l, state.range(0));
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kiv-listebench-" + std::to_string(::getpid()) + ".bin");
    for (auto _ : state) {
        std::filesystem::remove(path);
        TKivFile out;
        out.Specify(path);
        out.CreateFile();
        out.OpenDataFork(kiv::platform::fsRdWrPerm);
        int16_t err = l.WriteListe(&out, FourCC("BNCH"));
        // Closed before the second TKivFile opens the same path; a failed close counts as a failed
        // round trip.
        err |= out.CloseDataFork();

        TKivFile in;
        in.Specify(path);
        in.OpenDataFork(kiv::platform::fsRdPerm);
        uint32_t tag = 0;
        // The tag precedes the records and must be consumed first, or ReadRecords would start too
        // early.
        err |= in.Read(&tag);
        Liste back;
        back.IListe(tag, nullptr, 0);
        err |= back.ReadRecords<BenchRecord>(&in, 8 + BenchRecord::kPayload);
        in.CloseDataFork();
        // Checks the error codes and the record count, not the contents.
        if (err != 0 || back.GetNbElem() != l.GetNbElem())
            state.SkipWithError("round trip failed");
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0) * 200 * 2);
}

}  // namespace

BENCHMARK(BM_Ajouter)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parcourir)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompacterMoitie)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EcrireLire)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
