// Feeds arbitrary bytes to the element reader with the real element kinds
// registered, then works every 2D insert it read: box, points, picking,
// explosion with its clip outline, and writing it back. Whatever the bytes
// (clip outlines, markers, nested content lengths and nested content), the
// reading ends with a code, never a crash, an overrun or an endless loop.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "DossierBrouillon.h"
#include "database/BaseDD.h"
#include "database/ProcAction.h"
#include "elements/Accessoire2D.h"
#include "elements/BddListeGenre.h"
#include "elements/ServicesElementsKiv.h"
#include "foundation/TKivFile.h"

namespace {

std::filesystem::path Scratch(const char* quoi) {
    return DossierBrouillon() /
           ("kiv-fuzz-acc2d-" + std::string(quoi) + "-" + std::to_string(::getpid()) + ".bin");
}

struct Visiteur : ProcAction {
    int16_t ActionSeg(const XPoint3&, const XPoint3&) override {
        ++n;
        return 0;
    }
    int n = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool installe = [] {
        EnregistrerBddListes();
        kiv::elements::InstallerElements();
        return true;
    }();
    (void)installe;
    {
        std::ofstream out(Scratch("in"), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    TKivFile f;
    f.Specify(Scratch("in"));
    if (f.OpenDataFork(kiv::platform::fsRdPerm) != 0)
        return 0;
    BaseDD base;
    base.IBaseDD(nullptr, 0, 1);
    uint32_t tag = 0;
    f.Read(&tag);
    base.ReadListe(&f);
    f.CloseDataFork();

    for (uint32_t id = 1; id <= base.GetNbElem(); ++id) {
        ElemBase* e = base.GetElem(id);
        if (e == nullptr || e->GetType() != ElemType::kAccessoire2D)
            continue;
        auto* a = static_cast<Accessoire2D*>(e);
        a->CalculEncombrement();
        XPoint3 p(1, 2, 3);
        for (uint32_t n = 0; n <= 5; ++n)
            a->GetPt(&p, n);
        a->CoinProche(&p);
        a->DistPtElem(&p);
        Visiteur v;
        a->DoExplosion(v);
        a->DoExplosionClip(v);
        a->FitToClip();
        int32_t taille = 0;
        a->DoNeedDiskSpace(taille);
        TKivFile g;
        g.Specify(Scratch("out"));
        g.CreateFile();  // or already there from the last insert
        if (g.OpenDataFork(kiv::platform::fsRdWrPerm) == 0) {
            a->Write(&g);
            g.CloseDataFork();
        }
    }
    base.Unlock();
    std::error_code ec;
    std::filesystem::remove(Scratch("out"), ec);
    return 0;
}
