// Feeds arbitrary bytes to the element database's reader, then walks what
// it read: families, histories and their points, compaction. Whatever the
// bytes, reading ends with a code, never a crash, an overrun or an endless
// loop, and a database that refuses the chunk keeps the elements it held.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "DossierBrouillon.h"
#include "database/BaseDD.h"
#include "database/Element3D.h"
#include "database/ElemFabrique.h"
#include "foundation/TKivFile.h"

namespace {

class SegFuzz : public ElementTE {
public:
    // Both sizes cover the whole object, including the two points, so GetHistoriquePos gives the
    // offset just past them.
    SegFuzz() { taille = tailleMax = sizeof(SegFuzz); }
    int32_t GetType() override { return 3; }
    int32_t GetHistoriquePos() override { return int32_t(sizeof(SegFuzz)); }
    int16_t Read(TKivFile* f) override {
        // The codes are or-ed, so the points are read even when the base part failed, and a
        // failure of either leaves a non-zero result.
        int16_t err = ElementTE::Read(f);
        err |= f->Read(pts, 2);
        return err;
    }
    int16_t GetPt(XPoint3* out, uint32_t n) override {
        // Points count from 1: n = 2 gives pts[1]. Testing n first also keeps 0 from wrapping to a
        // huge index in n - 1; a refused n leaves *out untouched.
        if (n != 1 && n != 2)
            return -1;
        *out = pts[n - 1];
        return 0;
    }
    uint32_t GetNbSegment() override { return 1; }
    void GetSegment(uint32_t, XPoint3& a, XPoint3& b) override {
        a = pts[0];
        b = pts[1];
    }
    XPoint3 pts[2];
};

const std::filesystem::path& Scratch() {
    static const std::filesystem::path p =
        DossierBrouillon() / ("kiv-fuzz-bdd-" + std::to_string(::getpid()) + ".bin");
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Registered once per process, under the same kind number 3 that GetType returns.
    static bool registered = ElemFabrique::Enregistrer({3, sizeof(SegFuzz), 204, &ElemFabrique::Construire<SegFuzz>});
    (void)registered;
    {
        // The inner block closes the stream, so the bytes are flushed before the file is opened
        // for reading.
        std::ofstream out(Scratch(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    TKivFile f;
    f.Specify(Scratch());
    if (f.OpenDataFork(kiv::platform::fsRdPerm) != 0)
        return 0;
    BaseDD base;
    base.IBaseDD(nullptr, 0, 0);
    // One element is placed before the read, so a refused chunk must leave a count of exactly 1; a
    // successful read may leave another count.
    SegFuzz* kept = base.Nouveau<SegFuzz>();
    kept->IElemBase(&base, nullptr);
    base.AjouterElement(kept, 0, 0);
    base.Unlock();
    if (base.ReadListe(&f) != 0 && base.GetNbElem() != 1)
        std::abort();
    f.CloseDataFork();

    for (uint32_t id = 1; id <= base.GetNbElem(); ++id) {
        ElemBase* e = base.GetElem(id);
        e->GetNbElemFamille();
        e->GetCalque();
        e->GetDrawingFlag();
        Historique* h = nullptr;
        if (e->GetHistorique(&h) == 0) {
            for (uint32_t i = 1; i <= h->GetNbPntC(); ++i) {
                XPoint3 p;
                h->GetPt(&p, i, &base);
            }
        }
    }
    base.Unlock();
    // Killing from every other id, 1, 3 and 5 out of 5 for instance, gives the compaction, layer
    // list and bounds below a database with dead elements among live ones.
    for (uint32_t id = 1; id <= base.GetNbElem(); id += 2) {
        base.GetElem(id)->TuerFamille(base.GetNOFonc());
        base.Unlock();
    }
    base.Compacter();
    base.MAJListeCalque();
    XPoint3 lo;
    XPoint3 hi;
    base.GetEncombrement(&lo, &hi);
    return 0;
}
