// Feeds arbitrary bytes to the look at a file's first bytes that File >
// Import… makes when the user chose all files (TKivDoc::FormatDuFichier):
// the native header, the DWG version word, the DXF signatures. Whatever the
// bytes, it must answer one of the import formats, never crash, overrun or
// loop, and leave the file as it was.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DossierBrouillon.h"
#include "application/TKivDoc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A scratch file of this process's scratch folder, removed when it ends;
    // no extension, so that the answer comes from the bytes alone.
    static const std::filesystem::path entree =
        DossierBrouillon() / ("kiv-fuzz-format-" + std::to_string(::getpid()));
    {
        std::ofstream out(entree, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const int16_t format = TKivDoc::FormatDuFichier(entree);
    if (format != TKivDoc::kFormatNatif && format != TKivDoc::kFormatDWG && format != TKivDoc::kFormatDXF &&
        format != TKivDoc::kFormatAncien)
        std::abort();
    std::ifstream in(entree, std::ios::binary);
    const std::vector<char> lu{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (lu.size() != size || (size != 0 && std::memcmp(lu.data(), data, size) != 0))
        std::abort();
    return 0;
}
