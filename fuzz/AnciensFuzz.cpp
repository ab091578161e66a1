// Feeds arbitrary bytes to the readers of earlier drawings. The first byte
// chooses: 0 the rest is the data fork of a 3D Mac drawing, loaded whole
// into canonical records, then walked with every record's points read;
// 1 the rest is a resource fork; 2 an AppleDouble sidecar holding one; 3
// the rest is the file of the old PC signatures, then tried as the start of
// an old PC file; 4 the rest is the data fork of a 2D Mac drawing, loaded
// and walked the same way; 5 the data fork of a PC 3D drawing, recognised
// and loaded the same way; 6 an 'ACC1' resource of an old accessory
// library, written as a 2D drawing and that drawing loaded again.
// Every string of every string list is read. Whatever the bytes, reading
// ends with a code, never a crash, an overrun or an endless loop; a refused
// fork keeps nothing; every record handed out lies within the file's count
// and its points within the point array.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DossierBrouillon.h"
#include "exchange/KnowLoader.h"
#include "exchange/Old2DMacLoader.h"
#include "exchange/Old3DMacLoader.h"
#include "exchange/Old3DPcLoader.h"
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

const std::filesystem::path& Chemin(const char* nom) {
    static std::filesystem::path chemins[3];
    static const char* noms[3] = {"2d", "pc", "acc"};
    for (int i = 0; i < 3; ++i)
        if (std::string(nom) == noms[i]) {
            if (chemins[i].empty())
                chemins[i] = DossierBrouillon() / ("kiv-fuzz-" + std::string(nom) + "-" + std::to_string(::getpid()));
            return chemins[i];
        }
    std::abort();
}

void EcrireFichier(const std::filesystem::path& chemin, const uint8_t* data, size_t size) {
    std::ofstream out(chemin, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

// Loads the file with the loader, walks its records and reads every
// record's points: each lies within the point array, on a layer of the
// format, and there are no more records than the bytes could give.
template <class Loader>
void Charger(const std::filesystem::path& chemin, int64_t maxRecords) {
    TKivFile f(0, 0);
    f.Specify(chemin);
    if (f.OpenDataFork(kiv::platform::fsRdPerm) != 0)
        return;
    int16_t err = 0;
    const std::unique_ptr<KnowLoader> l(Loader::Fabriquer(&f, &err));
    int32_t max = 0;
    if (err != 0 || l->ReadInfo() != 0 || l->LoadCanonic(nullptr) != 0 || l->GetMaxPtCanonic(&max) != 0) {
        f.CloseDataFork();
        return;
    }
    std::vector<XPoint3> points(size_t(max) + 1);
    int64_t n = 0;
    for (TCanonique* r = l->GetFirst(nullptr); r != nullptr; r = l->GetNext()) {
        if (++n > maxRecords || r->nbPoints < 0 || r->nbPoints > max || r->calque < 1 || r->calque > 256 ||
            l->GetPt(r, 0, points.data(), r->nbPoints) != 0)
            std::abort();
        if (r->type == KnowLoader::kTexte && std::strlen(static_cast<TCanText*>(r)->texte) > 255)
            std::abort();
    }
    f.CloseDataFork();
}

// The resource converted, then read as a drawing.
void Ressource(const uint8_t* data, size_t size) {
    const std::filesystem::path& chemin = Chemin("acc");
    std::filesystem::remove(chemin);
    {
        TKivFile f(0, 0);
        f.Specify(chemin);
        if (f.CreateFile() != 0 || f.OpenDataFork(kiv::platform::fsRdWrPerm) != 0)
            return;
        const int16_t err = WriteOutFromACC1(std::vector<uint8_t>(data, data + size), &f);
        int32_t longueur = 0;
        f.GetDataLength(&longueur);
        f.CloseDataFork();
        // Refused: nothing written. Written: never more than the resource.
        if ((err == -1 && longueur != 0) || size_t(longueur) > size + 8)
            std::abort();
    }
    Charger<Old2DMacLoader>(chemin, int64_t(size) / 12 + 1);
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
    else if (data[0] == 4 || data[0] == 5) {
        const std::filesystem::path& chemin = Chemin(data[0] == 4 ? "2d" : "pc");
        EcrireFichier(chemin, data + 1, size - 1);
        // A 2D record takes 12 bytes at least; every PC block may follow
        // a chain of as many openings as its layer has.
        const int64_t n = int64_t(size);
        if (data[0] == 4)
            Charger<Old2DMacLoader>(chemin, n / 12 + 1);
        else
            Charger<Old3DPcLoader>(chemin, (n / 32 + 1) * (n / 108 + 2));
    } else if (data[0] == 6)
        Ressource(data + 1, size - 1);
    else
        Fourche(data[0] == 1 ? 1 : 2, data + 1, size - 1);
    return 0;
}
