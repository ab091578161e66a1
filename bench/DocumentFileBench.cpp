// Saving and reading a document of 100,000 and 1,000,000 elements with
// their histories, in MB/s of document file on wall-clock time, beside a
// plain read of the same file's bytes (the file cached by the read before):
// reading a document should reach a third of that (the counter `part` of
// the document reader compares both in one run; `pic_MB` is the peak of
// resident memory while it opens).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../tests/database/ElemsDeTest.h"
#include "MemoirePic.h"
#include "database/DocumentBDD.h"
#include "platform/PagesGardees.h"

using namespace elemtest;

namespace {

std::filesystem::path Fichier(int elements) {
    return std::filesystem::temp_directory_path() /
           ("kiv-bench-doc-" + std::to_string(::getpid()) + "-" + std::to_string(elements) + ".kiv");
}

std::unique_ptr<BaseDD> Document(int kElements) {
    EnregistrerTout();
    EnregistrerListes();
    std::unique_ptr<BaseDD> base(new BaseDD());
    base->IBaseDD(nullptr, 0, 1);
    for (int i = 0; i < kElements; ++i)
        Ajouter<ElemA>(*base, i, i % 4 != 0);
    return base;
}

void BM_SaveDocument(benchmark::State& state) {
    const int kElements = static_cast<int>(state.range(0));
    auto base = Document(kElements);
    const auto path = Fichier(kElements);
    for (auto _ : state) {
        if (DocumentBDD::SaveDocument(*base, path, false) != 0)
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(path)));
    state.counters["elements"] = kElements;
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveDocument)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Writes the document once for the readers of one size.
std::filesystem::path Ecrit(int kElements) {
    const auto path = Fichier(kElements);
    if (!std::filesystem::exists(path)) {
        auto base = Document(kElements);
        DocumentBDD::SaveDocument(*base, path, false);
    }
    return path;
}

// The file's bytes read whole, as fast as the system gives them.
void BM_ReadBytes(benchmark::State& state) {
    const auto path = Ecrit(static_cast<int>(state.range(0)));
    std::vector<char> octets(std::filesystem::file_size(path));
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (f == nullptr || std::fread(octets.data(), 1, octets.size(), f) != octets.size())
            state.SkipWithError("read failed");
        if (f != nullptr)
            std::fclose(f);
        benchmark::DoNotOptimize(octets.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(octets.size()));
}
BENCHMARK(BM_ReadBytes)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reads the file's bytes whole into `octets`; the seconds it took, or a
// negative value on failure.
double LireOctets(const std::filesystem::path& path, std::vector<char>& octets) {
    const auto t0 = std::chrono::steady_clock::now();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    const bool lu = f != nullptr && std::fread(octets.data(), 1, octets.size(), f) == octets.size();
    if (f != nullptr)
        std::fclose(f);
    benchmark::DoNotOptimize(octets.data());
    const auto t1 = std::chrono::steady_clock::now();
    return lu ? std::chrono::duration<double>(t1 - t0).count() : -1.0;
}

// Each iteration reads the file's bytes (untimed), then opens the document
// from them in the cache. The counter `part` is the document's speed over
// the bytes' speed, both on wall-clock time in the same run: a third or
// more is the aim. Each open follows the close of the one before, as when
// a user closes a document and opens another: its records may take the
// pages the closed one held. With `pagesNeuves`, those pages are given back
// to the system as the document closes, as for the first document a
// session opens.
void LireDocument(benchmark::State& state, bool pagesNeuves) {
    const int kElements = static_cast<int>(state.range(0));
    const auto path = Ecrit(kElements);
    std::vector<char> octets(std::filesystem::file_size(path));
    double octetsTotal = 0, documentTotal = 0;
    double avantMo = 0, picMo = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double brut = LireOctets(path, octets);
        if (brut < 0)
            state.SkipWithError("read failed");
        octetsTotal += brut;
        std::unique_ptr<BaseDD> base(new BaseDD());
        base->IBaseDD(nullptr, 0, 1);
        avantMo = memoire::ActuelMo();
        memoire::Repartir();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        if (DocumentBDD::OpenDocument(*base, path, nullptr) != 0 || base->GetNbElem() != uint32_t(kElements))
            state.SkipWithError("read failed");
        documentTotal += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        picMo = memoire::PicMo();
        base.reset();
        if (pagesNeuves)
            kiv::platform::PagesGardees::Instance().Vider();
        state.ResumeTiming();
    }
    const double mega = double(octets.size()) * double(state.iterations()) / 1e6;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(octets.size()));
    state.counters["elements"] = kElements;
    state.counters["octets_MBps"] = octetsTotal > 0 ? mega / octetsTotal : 0;
    state.counters["document_MBps"] = documentTotal > 0 ? mega / documentTotal : 0;
    state.counters["part"] = documentTotal > 0 ? octetsTotal / documentTotal : 0;
    // Resident memory before the open and at its peak, in MB.
    state.counters["avant_MB"] = avantMo;
    state.counters["pic_MB"] = picMo;
    std::filesystem::remove(path);
}

void BM_ReadDocument(benchmark::State& state) {
    LireDocument(state, false);
}
BENCHMARK(BM_ReadDocument)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadDocumentFreshPages(benchmark::State& state) {
    LireDocument(state, true);
}
BENCHMARK(BM_ReadDocumentFreshPages)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
