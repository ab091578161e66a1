// Saving and reading a document of 100,000 and 1,000,000 elements with
// their histories, in MB/s of document file on wall-clock time, beside a
// plain read of the same file's bytes (the file cached by the read before):
// reading a document should reach a third of that.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../tests/database/ElemsDeTest.h"
#include "database/DocumentBDD.h"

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

void BM_ReadDocument(benchmark::State& state) {
    const int kElements = static_cast<int>(state.range(0));
    const auto path = Ecrit(kElements);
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
BENCHMARK(BM_ReadDocument)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
