// A DWG import's two sides on the largest sample drawing (example_2013.dwg):
// the converter's run (Node.js starting, LibreDWG reading the drawing, the
// DXF written) and KiV's own side (reading the converter's DXF and importing
// it). KiV's side must cost at most a quarter of the converter's: the
// benchmark fails when it does not ("share" is KiV's part of the converter's
// time).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ConversionSansDocument.h"
#include "platform/dxf/OdDwgReader.h"
#include "platform/dxf/OdError.h"
#include "platform/dxf/OdStreamBuf.h"

namespace {

const std::filesystem::path kDessin = std::filesystem::path(PROJECT_SOURCE_DIR) / "tests/platform_dxf/data/dwg/example_2013.dwg";

std::filesystem::path Sortie() {
    return std::filesystem::temp_directory_path() / ("kiv-dwg-bench-" + std::to_string(getpid()) + ".dxf");
}

// One run of the converter; false when it is not installed or fails.
bool Convertir(const std::filesystem::path& dxf) {
    std::filesystem::remove(dxf);
    const std::filesystem::path script = OdDwgReader::converterScript(), node = OdDwgReader::nodeProgram();
    if (script.empty() || node.empty())
        return false;
    const std::string commande = "'" + node.string() + "' '" + script.string() + "' '" + kDessin.string() + "' '" +
                                 dxf.string() + "' >/dev/null";
    return std::system(commande.c_str()) == 0;
}

double gConvertisseur = 0;  // seconds per converter run

void BM_ConvertisseurDWG(benchmark::State& state) {
    const std::filesystem::path dxf = Sortie();
    for (auto _ : state) {
        const auto debut = std::chrono::steady_clock::now();
        if (!Convertir(dxf)) {
            state.SkipWithError("the DWG converter is not installed or failed (tools/install-deps)");
            return;
        }
        gConvertisseur = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    }
    std::filesystem::remove(dxf);
}
BENCHMARK(BM_ConvertisseurDWG)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_NotreCoteDWG(benchmark::State& state) {
    Installer();
    const std::filesystem::path dxf = Sortie();
    if (!Convertir(dxf)) {
        state.SkipWithError("the DWG converter is not installed or failed (tools/install-deps)");
        return;
    }
    std::ifstream in(dxf, std::ios::binary);
    const std::string octets((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(dxf);
    double total = 0;
    for (auto _ : state) {
        const auto debut = std::chrono::steady_clock::now();
        OdFlatMemStream flux({reinterpret_cast<const uint8_t*>(octets.data()), octets.size()});
        auto db = OdDbDatabase::readFile(flux);
        auto conversion = std::make_unique<Conversion>(*db);
        conversion->Importer(*db);
        conversion.reset();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    }
    const double nous = total / double(state.iterations());
    if (gConvertisseur > 0) {
        state.counters["share"] = nous / gConvertisseur;
        if (nous > gConvertisseur / 4)
            state.SkipWithError("KiV's side costs more than a quarter of the converter's run");
    }
}
BENCHMARK(BM_NotreCoteDWG)->Unit(benchmark::kMillisecond);

}  // namespace
