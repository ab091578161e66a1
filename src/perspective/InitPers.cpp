/*
 * Allocates one locked memory zone for the hidden-line engine and hands out slices of it as cut
 * pools and auxiliary records. InitPers starts the error report, then sizes, allocates and shares
 * out the zone, and sets the geometric tolerances last. The classes that receive slices keep raw
 * addresses into the zone, so freeing it must first clear those pointers. DeleteBufPers ends the
 * cycle and writes the report.
 */
#include "perspective/InitPers.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

#include "foundation/TMemo.h"
#include "geometry/PVX.h"
#include "geometry/Plan.h"
#include "geometry/PlanLX.h"
#include "perspective/Attribut.h"
#include "perspective/BilanPers.h"
#include "perspective/CoupFac.h"
#include "perspective/CoupSeg.h"
#include "perspective/EqPers.h"
#include "perspective/PersObj.h"
#include "perspective/VolPers.h"
#include "platform/Memory.h"

TMemo* gZoneBufPers = nullptr;

namespace {

SourceFreeMem gSourceFreeMem = nullptr;

void Bug(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPersApel, "Fonc. globales");
}

// Start of a slice moved up to the next multiple of 8, its size cut by as
// much (records of the engine start on multiples of 8).
char* Aligne(char* place, uint32_t& taille) {
    const uint32_t decalage =
        static_cast<uint32_t>((8 - reinterpret_cast<uintptr_t>(place) % 8) % 8);
    // An address 4 past a multiple of 8 with 100 bytes moves up by 4 and keeps 96; a slice shorter
    // than the shift gets size 0 instead of wrapping round.
    taille = taille > decalage ? taille - decalage : 0;
    return place + decalage;
}

bool DansZone(const void* p, const char* debut, uint32_t taille) {
    const char* c = static_cast<const char*>(p);
    return c != nullptr && c >= debut && c < debut + taille;
}

// Frees the zone; the pools and auxiliary records that lay in it are
// forgotten first, so that nothing points into it any more.
void LibereZone() {
    // Needs a non-null gZoneBufPers, which both callers check. Only pointers that lie within the
    // zone are cleared; a record placed elsewhere keeps its address.
    char* zone = nullptr;
    int32_t taille = 0;
    gZoneBufPers->GetSize(&taille);
    // Lock only to read the address; the zone has been locked since launch.
    if (gZoneBufPers->Lock(&zone) == 0 && zone != nullptr) {
        const uint32_t t = static_cast<uint32_t>(std::max(taille, 0));
        if (DansZone(CoupSeg::fSurplu, zone, t))
            CoupSeg::fSurplu = nullptr;
        if (DansZone(CoupFac::fSurplu, zone, t))
            CoupFac::fSurplu = nullptr;
        if (DansZone(EqPers::fAuxil, zone, t))
            EqPers::fAuxil = nullptr;
        if (DansZone(PersObj::fAuxil, zone, t))
            PersObj::fAuxil = nullptr;
        if (DansZone(VolPers::fAuxil, zone, t))
            VolPers::fAuxil = nullptr;
    }
    gZoneBufPers->UnlockAll();
    delete gZoneBufPers;
    gZoneBufPers = nullptr;
}

}  // namespace

uint64_t FreeMemSysteme() {
    const uint64_t budget = kiv::platform::FreeMem();
    std::ifstream f("/proc/meminfo");
    std::string cle;
    uint64_t valeur = 0;
    std::string unite;
    while (f >> cle >> valeur) {
        // Drops the rest of the line, such as the unit, so that the next read starts on a key.
        std::getline(f, unite);
        if (cle == "MemAvailable:")
            return std::min(budget, valeur > UINT64_MAX / 1024 ? UINT64_MAX : valeur * 1024);
    }
    return budget;
}

// Null restores the system reading. A new source counts from the next InitBufferPers; the current
// zone keeps its size.
void SetSourceFreeMem(SourceFreeMem source) {
    gSourceFreeMem = source;
}

SourceFreeMem GetSourceFreeMem() {
    return gSourceFreeMem;
}

uint64_t FreeMemPers() {
    return gSourceFreeMem != nullptr ? gSourceFreeMem() : FreeMemSysteme();
}

DecoupageZonePers DecoupageZonePers::Calcule(uint64_t libre) {
    DecoupageZonePers d{};
    const uint64_t t = std::clamp<uint64_t>(libre / 5, kTailleMini, kTailleZoneMax);
    d.total = static_cast<uint32_t>(t);
    // The rest b is shared at about 20% segments, 70% facets and 10% objects, each rounded down to
    // a multiple of 4. For b = 1010 this gives 200, 704 and 100, leaving 6 bytes unused.
    const uint32_t b = d.total - kTailleFixe;
    d.seg = 4 * (b / 20);
    d.fac = 7 * (b / 10);
    d.fac -= d.fac % 4;
    d.masque = kTailleMasque;
    d.objet = 4 * (b / 40);
    d.volume = kTailleVolume;
    return d;
}

int16_t InitBufferPers() {
    const DecoupageZonePers d = DecoupageZonePers::Calcule(FreeMemPers());
    if (gZoneBufPers != nullptr)
        LibereZone();
    gZoneBufPers = new TMemo();
    int16_t err = gZoneBufPers->Init(static_cast<int32_t>(d.total));
    if (err != 0) {
        Bug(89, __LINE__);
        delete gZoneBufPers;
        gZoneBufPers = nullptr;
        return err;
    }
    char* zone = nullptr;
    err = gZoneBufPers->Lock(&zone);
    if (err != 0 || zone == nullptr) {
        Bug(90, __LINE__);
        delete gZoneBufPers;
        gZoneBufPers = nullptr;
        // A null address with no error code still has to return nonzero, or InitPers would carry
        // on without a zone.
        return err != 0 ? err : int16_t{516};
    }
    char* p = zone;
    CoupSeg::InitSurplu(p, d.seg);
    p += d.seg;
    CoupFac::InitSurplu(p, d.fac);
    p += d.fac;
    uint32_t taille = d.masque;
    EqPers::InitAuxil(Aligne(p, taille), taille);
    // Advances by the full share, since Aligne may have reduced taille.
    p += d.masque;
    taille = d.objet;
    PersObj::InitAuxil(Aligne(p, taille), taille);
    p += d.objet;
    taille = d.volume;
    VolPers::InitAuxil(Aligne(p, taille), taille);
    return 0;
}

int16_t InitPers() {
    gBilanPers.Init();
    InstallerBilanPers();
    const int16_t err = InitBufferPers();
    if (err != 0)
        return err;
    LPlan::InitEcart(30);
    XPlan::InitEcart(0.1);
    PVL::InitEpsilon(50);
    PVX::InitEpsilon(2.0);
    ModifAttribut::GrisailleStandard();
    return 0;
}

void DeleteBufPers() {
    if (gZoneBufPers != nullptr)
        LibereZone();
    else
        Bug(91, __LINE__);
    gBilanPers.WriteFile();
}

// Resets the two cut pools only; the zone stays allocated and the auxiliary records are not
// touched.
void RAZBufPers() {
    CoupSeg::RAZSurplu();
    CoupFac::RAZSurplu();
}
