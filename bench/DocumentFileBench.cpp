// Saving and reading a document of 100,000 elements with their histories,
// in MB/s of document file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../tests/database/ElemsDeTest.h"
#include "database/DocumentBDD.h"

using namespace elemtest;

namespace {

constexpr int kElements = 100000;

std::filesystem::path Fichier() {
    return std::filesystem::temp_directory_path() / ("kiv-bench-doc-" + std::to_string(::getpid()) + ".kiv");
}

std::unique_ptr<BaseDD> Document() {
    EnregistrerTout();
    EnregistrerListes();
    std::unique_ptr<BaseDD> base(new BaseDD());
    base->IBaseDD(nullptr, 0, 1);
    for (int i = 0; i < kElements; ++i)
        Ajouter<ElemA>(*base, i, i % 4 != 0);
    return base;
}

void BM_SaveDocument(benchmark::State& state) {
    auto base = Document();
    const auto path = Fichier();
    for (auto _ : state) {
        if (DocumentBDD::SaveDocument(*base, path, false) != 0)
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(path)));
    state.counters["elements"] = kElements;
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond);

void BM_ReadDocument(benchmark::State& state) {
    const auto path = Fichier();
    {
        auto base = Document();
        DocumentBDD::SaveDocument(*base, path, false);
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<BaseDD> base(new BaseDD());
        base->IBaseDD(nullptr, 0, 1);
        state.ResumeTiming();
        if (DocumentBDD::OpenDocument(*base, path, nullptr) != 0 || base->GetNbElem() != uint32_t(kElements))
            state.SkipWithError("read failed");
        state.PauseTiming();
        base.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(path)));
    state.counters["elements"] = kElements;
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadDocument)->Unit(benchmark::kMillisecond);

}  // namespace
