// Feeds arbitrary bytes to the readers of earlier drawings. The first byte
// chooses: 0 the rest is the data fork of a 3D Mac drawing, loaded whole
// into canonical records, then walked with every record's points read;
// 1 the rest is a resource fork; 2 an AppleDouble sidecar holding one; 3
// the rest is the file of the old PC signatures, then tried as the start of
// an old PC file.
// Every string of every string list is read. Whatever the bytes, reading
// ends with a code, never a crash, an overrun or an endless loop; a refused
// fork keeps nothing; every record handed out lies within the file's count
// and its points within the point array.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DossierBrouillon.h"
#include "exchange/KnowLoader.h"
#include "exchange/Old3DMacLoader.h"
#include "foundation/TKivFile.h"
#include "platform/DataFork.h"
#include "platform/ResourceFork.h"

namespace {

void Fourche(uint8_t mode, const uint8_t* data, size_t size) {
    kiv::platform::ResourceFork fork;
    const int16_t err = mode == 1 ? fork.OpenBytes(data, size) : fork.OpenAppleDouble(data, size);
    if (err != 0) {
        if (fork.IsOpen() || fork.GetInd(FourCC("STR#"), 1) != nullptr)
            std::abort();
        return;
    }
    const uint32_t str = FourCC("STR#");
    for (int16_t i = 1; i <= fork.Count(str); ++i) {
        const kiv::platform::ResourceFork::Resource* r = fork.GetInd(str, i);
        if (r == nullptr)
            std::abort();
        for (int16_t n = 1; n <= 300; ++n)
            if (!kiv::platform::GetIndString(r->data, n))
                break;
    }
}

void Dessin3D(const uint8_t* data, size_t size) {
    static const std::filesystem::path chemin =
        DossierBrouillon() / ("kiv-fuzz-3d-" + std::to_string(::getpid()));
    {
        std::ofstream out(chemin, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    TKivFile f(0, 0);
    f.Specify(chemin);
    if (f.OpenDataFork(kiv::platform::fsRdPerm) != 0)
        return;
    Old3DMacLoader loader;
    if (loader.IOld3DMacLoader(&f) != 0 || loader.ReadInfo() != 0 || loader.LoadCanonic(nullptr) != 0) {
        f.CloseDataFork();
        return;
    }
    int32_t max = 0;
    if (loader.GetMaxPtCanonic(&max) != 0 || max != 8)
        std::abort();
    std::vector<XPoint3> points(size_t(max) + 1);
    const int64_t possibles = int64_t(size) / Elem3D58::kTaille;
    int64_t n = 0;
    for (TCanonique* r = loader.GetFirst(nullptr); r != nullptr; r = loader.GetNext()) {
        if (++n > possibles || r->calque < 1 || r->calque > 9 || loader.GetPt(r, 0, points.data(), 8) != 0 ||
            loader.GetPt(r, 1, points.data(), 8) != -2)
            std::abort();
    }
    f.CloseDataFork();
}

// The signature file, then the same text as the start of a file.
void Signatures(const uint8_t* data, size_t size) {
    static const std::filesystem::path chemin = DossierBrouillon() / "old-pc-signatures.txt";
    {
        std::ofstream out(chemin, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    KnowLoader::LireSignatures(chemin);
    std::string texte(reinterpret_cast<const char*>(data), size);
    uint32_t type = 1, createur = 2;
    if (!KnowLoader::IsOldSigPcPs(texte.c_str(), &type, &createur) && (type != 1 || createur != 2))
        std::abort();  // a refused text changes nothing
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    if (data[0] == 0)
        Dessin3D(data + 1, size - 1);
    else if (data[0] == 3)
        Signatures(data + 1, size - 1);
    else
        Fourche(data[0] == 1 ? 1 : 2, data + 1, size - 1);
    return 0;
}
