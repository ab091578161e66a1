// Reading a 200 MB file in order through the kit's read stream, against
// plain fread of the same file, in the large chunks the drawing reader takes
// (64 KiB) and in the small reads of a binary reader (8 bytes). The read
// stream must keep at least half the speed of fread; its cache of 8 blocks
// is allocated at open, nothing per read.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dxf/OdFileBuf.h"

namespace {

constexpr size_t kSize = 200u << 20;

const std::string& File() {
    static const std::string path = [] {
        const auto p = std::filesystem::temp_directory_path() / "kiv-bench-filebuf.bin";
        if (!std::filesystem::exists(p) || std::filesystem::file_size(p) != kSize) {
            std::FILE* f = std::fopen(p.c_str(), "wb");
            std::vector<unsigned char> block(1 << 20);
            for (size_t i = 0; i < block.size(); ++i)
                block[i] = static_cast<unsigned char>(i * 31 + (i >> 9));
            for (size_t done = 0; done < kSize; done += block.size())
                std::fwrite(block.data(), 1, block.size(), f);
            std::fclose(f);
        }
        return p.string();
    }();
    return path;
}

void BM_Fread(benchmark::State& state) {
    const size_t chunk = size_t(state.range(0));
    std::vector<unsigned char> buffer(chunk);
    for (auto _ : state) {
        std::FILE* f = std::fopen(File().c_str(), "rb");
        std::setvbuf(f, nullptr, _IOFBF, 8192);
        unsigned sum = 0;
        while (std::fread(buffer.data(), 1, chunk, f) == chunk)
            sum += buffer[0];
        std::fclose(f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

void BM_ReadStream(benchmark::State& state) {
    const size_t chunk = size_t(state.range(0));
    std::vector<unsigned char> buffer(chunk);
    for (auto _ : state) {
        OdRdFileBuf in;
        in.open(File(), Oda::kShareDenyNo, Oda::kFileRead, Oda::kOpenExisting);
        unsigned sum = 0;
        for (uint64_t left = in.length(); left >= chunk; left -= chunk) {
            in.getBytes(buffer.data(), chunk);
            sum += buffer[0];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

BENCHMARK(BM_Fread)->Arg(65536)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadStream)->Arg(65536)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
