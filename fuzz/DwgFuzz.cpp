// Feeds arbitrary bytes to the DWG reader as a drawing: the converter runs on
// them as its own process under a short time limit, and the DXF it writes
// goes through the kit's DXF reader. Whatever the bytes, the read gives a
// database or an OdError, and leaves no temporary folder behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "DossierBrouillon.h"
#include "platform/dxf/MyServices.h"
#include "platform/dxf/OdDbDatabase.h"
#include "platform/dxf/OdDbObject.h"
#include "platform/dxf/OdDwgReader.h"
#include "platform/dxf/OdError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static OdDwgReader reader = [] {
        OdDwgReader r;
        OdDwgReader::Limits limits;
        limits.time = std::chrono::seconds(10);
        r.setLimits(limits);
        return r;
    }();
    // Each run's folders go into one folder of this process's scratch
    // folder (removed with it at exit), which must be empty again after
    // each run.
    static const std::filesystem::path folder = [] {
        const std::filesystem::path f = DossierBrouillon() / "dwg";
        std::filesystem::create_directories(f);
        setenv("TMPDIR", f.c_str(), 1);
        return f;
    }();
    OdDbDatabase db;
    try {
        reader.read({reinterpret_cast<const char*>(data), size}, db);
        for (OdDbObject* o : db.objects())
            if (auto* e = OdDbEntity::cast(o))
                (void)e->layer();
    } catch (const OdError&) {
    }
    if (!std::filesystem::is_empty(folder))
        std::abort();
    return 0;
}
