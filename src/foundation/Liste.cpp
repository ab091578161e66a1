/*
 * Implements the list on two blocks: fData holds the record bytes and fIndex gives the offset for
 * an identifier. An addition goes in two steps: GetNouveau makes room behind fTailleData without
 * moving that mark, then AjouterNouveau enters the offset in the index and advances it. A look-up
 * goes from identifier to offset to address and adds one to fLockCount. Copies and file reads are
 * prepared in separate blocks or a separate list and then swapped in. RemplissageListe does the
 * same additions while holding the locks between records.
 */
#include "foundation/Liste.h"

#include <algorithm>
#include <cstring>

#include "foundation/TKivFile.h"
#include "platform/Memory.h"

namespace {

// The lists reserve address space for their blocks so that they grow in
// place; these bound one list.
constexpr int64_t kReserveData = int64_t(1) << 31;

}  // namespace

Liste::Liste()
    : fLockCount(0), fTailleData(0), fType(0), fProprietaire(nullptr), fModified(0), fModifCount(0) {
    // Entries are 4 bytes wide because the index is read and written as uint32_t offsets through
    // memcpy.
    fIndex.ITableExtensible(4);
}

// The code of I_Liste is not passed on here; after a null source or a failed copy the new list
// simply has no records.
Liste::Liste(Liste* source) : Liste() {
    I_Liste(source);
}

Liste::~Liste() {
    Unlock();
    DetruireTout();
}

// Runs the record destructors but leaves the index and fTailleData as they were, so a caller that
// goes on using the list must reset both afterwards.
void Liste::DetruireTout() {
    ++fGeneration;
    uint32_t n = GetNbElem();
    char* base = DataBase();
    if (base == nullptr)
        return;
    for (uint32_t id = 1; id <= n; ++id) {
        uint32_t off = OffsetOf(id);
        if (off < fTailleData)
            reinterpret_cast<ElemListe*>(base + off)->~ElemListe();
    }
}

int16_t Liste::IListe(uint32_t tag, TKivDoc* owner, int32_t initialSize) {
    fType = tag;
    fProprietaire = owner;
    fTailleData = 0;
    if (initialSize < 0)
        return kMemoNoMemory;
    // initialSize is room, not content: fTailleData stays 0, so the whole block counts as slack
    // until a record is committed.
    return fData.InitExtensible(initialSize, kReserveData);
}

// Copies the source's blocks byte for byte, without calling the records; LClone is the variant
// that lets them take part. If either copy fails, this list is left empty, its former records
// already being gone.
int16_t Liste::I_Liste(Liste* source) {
    if (source == nullptr || source == this)
        return kMemoNoBlock;
    Vider();
    ++fGeneration;
    Unlock();
    int16_t err = source->fIndex.TClone(&fIndex);
    TMemo copy;
    if (err == 0)
        err = copy.Init(&source->fData);
    if (err != 0) {
        fIndex.Vider();
        fTailleData = 0;
        return err;
    }
    fData.UnlockAll();
    // After the swap `copy` holds the old block and frees it on return.
    fData.Swap(copy);
    fTailleData = source->fTailleData;
    fModified = source->fModified;
    fModifCount = source->fModifCount;
    fLockCount = 0;
    return 0;
}

// Gives the address without keeping a lock or touching fLockCount. The caller must ask again after
// anything that may resize the block, as AgrandirElement does.
char* Liste::DataBase() {
    char* p = nullptr;
    if (fData.Lock(&p) != 0)
        return nullptr;
    fData.Unlock();
    return p;
}

int32_t Liste::GetTailleBloc() const {
    int32_t size = 0;
    fData.GetSize(&size);
    return size;
}

// An absent entry yields UINT32_MAX, which fails the callers' test against fTailleData, so they
// need no separate check for it.
uint32_t Liste::OffsetOf(uint32_t id) {
    void* entry = fIndex.GetElementFast(id);
    uint32_t off = UINT32_MAX;
    if (entry != nullptr)
        std::memcpy(&off, entry, sizeof off);
    return off;
}

// `bytes` is the new total size, not an increment, and may be smaller than the current one: Vider
// passes 0 and Compacter the used size.
int16_t Liste::GrowData(int64_t bytes) {
    if (bytes < 0 || bytes > INT32_MAX)
        return kMemoNoMemory;
    if (!fData.HasBlock()) {
        int16_t err = fData.InitExtensible(0, kReserveData, bytes);
        if (err != 0)
            return err;
    }
    if (fData.IsExtensible())
        return fData.ResizeInPlace(static_cast<int32_t>(bytes));
    return fData.Resize(static_cast<int32_t>(bytes));
}

void Liste::Modified(unsigned char flag) {
    fModified = flag;
}

uint32_t Liste::DialAdd(TKivDoc*) {
    return GetNbElem();
}

// The base list has no sort order: this does nothing, GetOrdre answers 0, and sorted positions and
// references are the identifiers themselves. Derived lists override these together.
void Liste::Trier(int16_t) {}

ElemListe* Liste::GetElementTrier(uint32_t position) {
    return GetElement(position);
}

int16_t Liste::GetOrdre() {
    return 0;
}

uint32_t Liste::GetIDRef(uint32_t n) {
    return n;
}

int16_t Liste::ReadListe(TKivFile*) {
    return 0;
}

// The offset is checked against the block before locking, so that at least a whole record header
// lies inside it. On a null return no data lock has been added.
ElemListe* Liste::GetElement(uint32_t id) {
    if (id == 0 || id > GetNbElem())
        return nullptr;
    void* entry = fIndex.GetElement(id);
    if (entry == nullptr)
        return nullptr;
    uint32_t off = 0;
    std::memcpy(&off, entry, sizeof off);
    if (static_cast<int64_t>(off) + int64_t(sizeof(ElemListe)) > GetTailleBloc())
        return nullptr;
    char* base = nullptr;
    if (fData.Lock(&base) != 0)
        return nullptr;
    ++fLockCount;
    return reinterpret_cast<ElemListe*>(base + off);
}

ElemListe* Liste::GetElementFast(uint32_t id) {
    return GetElement(id);
}

ElemListe* Liste::OffsetToElemListePtr(uint32_t offset) {
    if (static_cast<int64_t>(offset) + int64_t(sizeof(ElemListe)) > GetTailleBloc())
        return nullptr;
    char* base = nullptr;
    if (fData.Lock(&base) != 0)
        return nullptr;
    ++fLockCount;
    return reinterpret_cast<ElemListe*>(base + offset);
}

// The position of the traversal is the index's cursor, shared by GetPremier, GetSuivant and
// GetCourant, so a list carries one such traversal at a time.
ElemListe* Liste::GetPremier() {
    if (GetNbElem() == 0)
        return nullptr;
    fIndex.GetPremier();
    return GetElement(fIndex.GetCurseur());
}

ElemListe* Liste::GetSuivant() {
    if (fIndex.GetSuivant() == nullptr)
        return nullptr;
    return GetElement(fIndex.GetCurseur());
}

ElemListe* Liste::GetCourant() {
    return GetElement(fIndex.GetCurseur());
}

// fLockCount must match the locks this list holds on fData, since exactly that many are given back
// in one call. The index's locks are not counted and are dropped together.
void Liste::Unlock() {
    if (fLockCount > 0 && fData.HasBlock())
        fData.Unlock(fLockCount);
    fLockCount = 0;
    if (fIndex.GetMemo().HasBlock())
        fIndex.UnlockAll();
}

// Two calls without an AjouterNouveau between them return the same address, because fTailleData
// has not moved. Example: with 96 bytes used, a request for 50 rounds to 56, needs 152, and a
// block too small for it grows to 10152.
void* Liste::GetNouveau(uint32_t size) {
    uint32_t rounded = Arrondi(size);
    // Rounding wraps near the top of the range: 0xFFFFFFFD becomes 0, which would pass as a tiny
    // request.
    if (rounded < size)
        return nullptr;
    // Index room.
    if (GetNbElem() >= fIndex.GetCapacite()) {
        int16_t err = fIndex.AgrandirTable(10);
        // The index cannot grow while locked. Unlock also releases locks the caller took earlier
        // on this list.
        if (err == kMemoLocked) {
            Unlock();
            err = fIndex.AgrandirTable(10);
        }
        if (err != 0)
            return nullptr;
    }
    // Data room, with slack for the next ones.
    int64_t need = static_cast<int64_t>(fTailleData) + rounded;
    if (!fData.HasBlock() || need > GetTailleBloc()) {
        if (GrowData(need + 10000) != 0)
            return nullptr;
    }
    char* base = nullptr;
    if (fData.Lock(&base) != 0)
        return nullptr;
    ++fLockCount;
    return base + fTailleData;
}

bool Liste::PrevoirPlace(uint32_t nbRecords, uint64_t bytes) {
    const uint64_t records = uint64_t(GetNbElem()) + nbRecords;
    if (records > UINT32_MAX)
        return false;
    // Each record may take up to kAlignement - 1 bytes of padding.
    const uint64_t need = uint64_t(fTailleData) + bytes + uint64_t(nbRecords) * kAlignement;
    // Padding is counted as 8 bytes a record, a little over the worst case: 100 records of 5000
    // bytes in all ask for 5800 beyond the used size.
    if (need > uint64_t(INT32_MAX))
        return false;
    // The data first: a list that has held nothing yet takes its block
    // anew, made for what it is told, so that a large one may serve from
    // pages already held before any other block grows.
    if (need >= kiv::platform::kAttenduGrand && fTailleData == 0 && GetNbElem() == 0 && fData.HasBlock() &&
        GetTailleBloc() == 0 && !fData.IsLocked() && fData.IsExtensible() && fData.Free() != 0)
        return false;
    if ((!fData.HasBlock() || int64_t(need) > GetTailleBloc()) && GrowData(int64_t(need)) != 0)
        return false;
    // The index grows by exactly the shortfall. As in GetNouveau, a locked index costs the caller
    // the locks held so far.
    if (records > fIndex.GetCapacite()) {
        const auto manque = static_cast<uint32_t>(records - fIndex.GetCapacite());
        int16_t err = fIndex.AgrandirTable(manque);
        if (err == kMemoLocked) {
            Unlock();
            err = fIndex.AgrandirTable(manque);
        }
        if (err != 0)
            return false;
    }
    return true;
}

// Commits the record built at the end of the data. Its own size word decides the length, so it may
// be shorter than what GetNouveau reserved.
uint32_t Liste::AjouterNouveau() {
    char* base = nullptr;
    if (fData.Lock(&base) != 0)
        return 0;
    // Gives back two locks: the one taken just above and the one GetNouveau left, so the pair of
    // calls leaves the lock count as it found it.
    auto release = [this] {
        fData.Unlock();
        if (fLockCount > 0) {
            --fLockCount;
            fData.Unlock();
        }
    };
    ElemListe* record = reinterpret_cast<ElemListe*>(base + fTailleData);
    uint32_t size = record->GetTaille();
    uint32_t rounded = Arrondi(size);
    if (size < sizeof(ElemListe) || rounded < size ||
        static_cast<int64_t>(fTailleData) + rounded > GetTailleBloc()) {
        release();
        return 0;
    }
    uint32_t offset = fTailleData;
    // The index entry comes before any change to the record or to fTailleData, so a refusal here
    // leaves the used data as they were.
    uint32_t id = fIndex.Ajouter(&offset);
    if (id == 0) {
        release();
        return 0;
    }
    if (rounded != size)
        std::memset(base + fTailleData + size, 0, rounded - size);
    record->SetTaille(rounded);
    if (record->GetTailleMax() < rounded)
        record->SetTailleMax(rounded);
    record->SetID(id);
    fTailleData += rounded;
    release();
    Modified(1);
    return id;
}

// Adds a byte copy of a record that lives elsewhere; no copy constructor runs, so pointers inside
// are shared with the original. The caller's record receives the new identifier too.
uint32_t Liste::Ajouter(ElemListe* record) {
    if (record == nullptr)
        return 0;
    uint32_t size = record->GetTaille();
    uint32_t rounded = Arrondi(size);
    if (size < sizeof(ElemListe) || rounded < size)
        return 0;
    if (fIndex.AjouterPossible() != 0)
        return 0;
    int64_t need = static_cast<int64_t>(fTailleData) + rounded;
    if (!fData.HasBlock() || need > GetTailleBloc()) {
        if (GrowData(need) != 0)
            return 0;
    }
    // The identifier is predicted so that it is already in the bytes copied; the index must then
    // return the same number.
    uint32_t id = GetNbElem() + 1;
    record->SetID(id);
    char* base = nullptr;
    if (fData.Lock(&base) != 0)
        return 0;
    char* place = base + fTailleData;
    // Just `size` bytes are read, since the source need not own the padding bytes behind them.
    std::memcpy(static_cast<void*>(place), static_cast<const void*>(record), size);
    std::memset(place + size, 0, rounded - size);
    ElemListe* copy = reinterpret_cast<ElemListe*>(place);
    copy->SetTaille(rounded);
    if (copy->GetTailleMax() < rounded)
        copy->SetTailleMax(rounded);
    fData.Unlock();
    uint32_t offset = fTailleData;
    if (fIndex.Ajouter(&offset) != id)
        return 0;
    fTailleData += rounded;
    Modified(1);
    return id;
}

// Wraps raw bytes in a plain record header. With a null source the room is still added, its bytes
// left as they were.
uint32_t Liste::StoreData(const void* source, uint32_t n) {
    uint64_t total = uint64_t(sizeof(ElemListe)) + n;
    if (total > INT32_MAX)
        return 0;
    void* place = GetNouveau(static_cast<uint32_t>(total));
    if (place == nullptr)
        return 0;
    ElemListe* header = ::new (place) ElemListe();
    header->SetTaille(static_cast<uint32_t>(total));
    header->SetTailleMax(static_cast<uint32_t>(total));
    header->SetID(0);
    if (n > 0 && source != nullptr)
        std::memcpy(header->GetDataPtr(), source, n);
    return AjouterNouveau();
}

// Grows or shrinks a record just before its last `tail` bytes, which keep their place at its end.
// A delta of 5 becomes 8, -13 becomes -8 and -5 becomes 0. On success or failure the list is left
// unlocked, so pointers taken before must be fetched again.
int16_t Liste::AgrandirElement(uint32_t id, int32_t delta, uint32_t tail) {
    if (id == 0 || id > GetNbElem()) {
        Unlock();
        return -1;
    }
    // Records stay on 8-byte boundaries: growth rounds up, shrinking rounds
    // towards zero.
    int64_t d = delta >= 0 ? int64_t(Arrondi(static_cast<uint32_t>(delta)))
                           : -int64_t((uint64_t(-int64_t(delta))) & ~uint64_t(kAlignement - 1));
    uint32_t off = OffsetOf(id);
    char* base = DataBase();
    if (base == nullptr || off >= fTailleData) {
        Unlock();
        return -1;
    }
    ElemListe* record = reinterpret_cast<ElemListe*>(base + off);
    uint32_t size = record->GetTaille();
    // Shrinking may not cut into the tail, nor into the record header when the tail is shorter
    // than that.
    uint32_t keep = tail > sizeof(ElemListe) ? tail : uint32_t(sizeof(ElemListe));
    if (tail > size || off + uint64_t(size) > fTailleData || (d < 0 && uint64_t(-d) > size - std::min(keep, size))) {
        Unlock();
        return -1;
    }
    // Called for the room alone: nothing is committed at the address it returns. It may resize the
    // block, hence the fresh base and record below.
    if (d > 0 && GetNouveau(static_cast<uint32_t>(d)) == nullptr) {
        Unlock();
        return -1;
    }
    base = DataBase();
    record = reinterpret_cast<ElemListe*>(base + off);
    uint32_t tailStart = off + size - tail;
    // Example: a record of 64 bytes at offset 40, tail 16, d 24. The tail starts at 88, and
    // everything from there to the end of the data moves to 112. The opened gap still holds its
    // old bytes.
    std::memmove(base + tailStart + d, base + tailStart, fTailleData - tailStart);
    record->SetTaille(static_cast<uint32_t>(size + d));
    record->SetTailleMax(static_cast<uint32_t>(record->GetTailleMax() + d));
    fTailleData = static_cast<uint32_t>(fTailleData + d);
    // Records lie in identifier order, so those that moved are exactly the ones with a higher
    // identifier.
    for (uint32_t j = id + 1; j <= GetNbElem(); ++j) {
        void* entry = fIndex.GetElementFast(j);
        if (entry == nullptr) {
            Unlock();
            return -1;
        }
        uint32_t o = 0;
        std::memcpy(&o, entry, sizeof o);
        o = static_cast<uint32_t>(o + d);
        std::memcpy(entry, &o, sizeof o);
    }
    Unlock();
    return 0;
}

// Does nothing unless `id` is the last record, as removing another would leave a hole. The block
// keeps its size, and the lock taken by GetElement stays until the caller's Unlock.
void Liste::SupprimeLastElement(uint32_t id) {
    if (id == 0 || id != GetNbElem())
        return;
    ++fGeneration;
    ElemListe* record = GetElement(id);
    if (record == nullptr)
        return;
    uint32_t size = record->GetTaille();
    fTailleData = size > fTailleData ? 0 : fTailleData - size;
    fIndex.SetNbElem(id - 1);
}

// The caller owns the returned TMemo and deletes it. The list ends up unlocked, even if it was
// locked on entry.
TMemo* Liste::GetCopyElement(uint32_t id) {
    ElemListe* record = GetElement(id);
    if (record == nullptr) {
        Unlock();
        return nullptr;
    }
    uint32_t size = record->GetTaille();
    TMemo* copy = new TMemo;
    if (copy == nullptr || copy->Init(static_cast<int32_t>(size)) != 0) {
        delete copy;
        Unlock();
        return nullptr;
    }
    char* p = nullptr;
    copy->Lock(&p);
    std::memcpy(p, static_cast<const void*>(record), size);
    copy->Unlock();
    Unlock();
    return copy;
}

uint32_t Liste::DoToAll(DoToAllFunction function, void* context) {
    bool wasLocked = IsLocked();
    uint32_t n = 0;
    // The count is read again at each turn, so records the function appends are visited too.
    for (uint32_t id = 1; id <= GetNbElem(); ++id) {
        ElemListe* record = GetElement(id);
        if (record == nullptr)
            continue;
        if (function != nullptr)
            function(record, context);
        ++n;
    }
    // One lock per record has piled up; they are dropped together, unless the caller already held
    // some, in which case its later Unlock covers them.
    if (!wasLocked)
        Unlock();
    return n;
}

void Liste::MAJNbUsed() {
    DoToAll([](ElemListe* record, void* owner) { record->MAJNbUsed(owner); }, fProprietaire);
}

// Two records are the same here when their names match; those marked erasable are passed over. The
// locks taken during the search are left for the caller's Unlock.
uint32_t Liste::ExisteElem(ElemListe* record) {
    if (record == nullptr)
        return 0;
    char wanted[kTailleNomElem] = {};
    record->GetName(wanted);
    // Forces a terminator, so that strcmp stays inside the buffer even for a name that fills it.
    wanted[kTailleNomElem - 1] = '\0';
    for (uint32_t id = 1; id <= GetNbElem(); ++id) {
        ElemListe* r = GetElement(id);
        if (r == nullptr || r->EstEffacable())
            continue;
        char name[kTailleNomElem] = {};
        r->GetName(name);
        name[kTailleNomElem - 1] = '\0';
        if (std::strcmp(name, wanted) == 0)
            return id;
    }
    return 0;
}

// Passing the last result plus one as `first` continues the search; 0 starts at 1 like 1 itself.
uint32_t Liste::GetNamedElementIndex(const char* name, uint32_t first) {
    if (name == nullptr)
        return 0;
    bool wasLocked = IsLocked();
    uint32_t found = 0;
    for (uint32_t id = first < 1 ? 1 : first; id <= GetNbElem(); ++id) {
        ElemListe* r = GetElement(id);
        if (r == nullptr || r->EstEffacable())
            continue;
        char n[kTailleNomElem] = {};
        r->GetName(n);
        n[kTailleNomElem - 1] = '\0';
        if (std::strcmp(n, name) == 0) {
            found = id;
            break;
        }
    }
    if (!wasLocked)
        Unlock();
    return found;
}

// With 3 records, 5 gives 1, while 0 stays 0.
uint32_t Liste::NumeroDansListe(uint32_t n) const {
    uint32_t count = GetNbElem();
    if (count == 0)
        return 0;
    return n > count ? 1 : n;
}

// Counts the records that may be displayed, and releases the caller's locks along with its own.
uint32_t Liste::GetNbElemTrier() {
    uint32_t n = 0;
    for (uint32_t id = 1; id <= GetNbElem(); ++id) {
        ElemListe* r = GetElement(id);
        if (r != nullptr && r->EstAffichable())
            ++n;
    }
    Unlock();
    return n;
}

void Liste::Vider() {
    ++fGeneration;
    // An already empty list returns here with its locks and its block untouched.
    if (GetNbElem() == 0)
        return;
    Unlock();
    // The destructors need the offsets, so they run before the index is emptied.
    DetruireTout();
    fIndex.Vider();
    fTailleData = 0;
    GrowData(0);
}

// Drops the erasable records, slides the others down and renumbers them without gaps; returns the
// bytes freed. For a time the index holds new identifiers instead of offsets, so no look-up by
// identifier works until it is rebuilt. Example: sizes 48, 56, 64 with the second erasable give
// the map 1, 0, 2, offsets 0 and 48, and 56 bytes freed.
int32_t Liste::Compacter() {
    ++fGeneration;
    uint32_t count = GetNbElem();
    char* base = nullptr;
    if (fData.Lock(&base) != 0)
        return 0;
    uint32_t freed = 0;
    uint32_t dest = 0;
    uint32_t kept = 0;
    for (uint32_t id = 1; id <= count; ++id) {
        uint32_t off = OffsetOf(id);
        uint32_t map = 0;
        if (off < fTailleData) {
            ElemListe* r = reinterpret_cast<ElemListe*>(base + off);
            uint32_t size = r->GetTaille();
            if (r->EstEffacable()) {
                freed += size;
            } else {
                ++kept;
                // `dest` does not pass `off`, so a move downwards overwrites just space already
                // dealt with; source and target may still overlap.
                if (dest != off)
                    std::memmove(static_cast<void*>(base + dest), static_cast<const void*>(base + off), size);
                dest += size;
                map = kept;
            }
        }
        // The entry's offset was read above, so it can now be replaced by the map value; 0 stands
        // for a record that is gone.
        std::memcpy(fIndex.GetElementFast(id), &map, sizeof map);
    }
    fTailleData = dest;
    // Every record translates the identifiers it holds through the map.
    for (uint32_t off = 0; off < fTailleData;) {
        ElemListe* r = reinterpret_cast<ElemListe*>(base + off);
        uint32_t size = r->GetTaille();
        r->CorrigeID(&fIndex);
        // A zero size would keep the loop on the same record for ever.
        if (size == 0)
            break;
        off += size;
    }
    // The index is cut after the translation, since the map must still answer for old identifiers
    // up to the former count.
    fIndex.SetNbElem(kept);
    uint32_t i = 0;
    for (uint32_t off = 0; off < fTailleData && i < kept;) {
        ++i;
        std::memcpy(fIndex.GetElementFast(i), &off, sizeof off);
        uint32_t size = reinterpret_cast<ElemListe*>(base + off)->GetTaille();
        if (size == 0)
            break;
        off += size;
    }
    fData.Unlock();
    Unlock();
    fIndex.Compacte();
    // Gives up the slack; the locks had to go first.
    GrowData(fTailleData);
    return static_cast<int32_t>(freed);
}

// Replaces the target's records with copies of these. The bytes are copied first, then each record
// here gets EClone with the target, where it can deal with what a byte copy leaves shared. If
// copying the blocks fails, the target is left empty.
int16_t Liste::LClone(Liste* target) {
    if (target == nullptr || target == this)
        return kMemoNoBlock;
    target->Unlock();
    target->Vider();
    ++target->fGeneration;
    int16_t err = fIndex.TClone(&target->fIndex);
    TMemo copy;
    if (err == 0)
        err = copy.Init(&fData);
    if (err != 0) {
        target->fIndex.Vider();
        target->fTailleData = 0;
        target->GrowData(0);
        return err;
    }
    target->fData.UnlockAll();
    target->fData.Swap(copy);
    target->fTailleData = fTailleData;
    bool wasLocked = IsLocked();
    for (uint32_t id = 1; id <= GetNbElem(); ++id) {
        ElemListe* r = GetElement(id);
        // Codes are combined by OR: nonzero tells that some record failed, but need not be one of
        // the defined codes.
        if (r != nullptr)
            err |= r->EClone(target);
    }
    if (!wasLocked)
        Unlock();
    return err;
}

void Liste::DoNeedDiskSpace(int32_t& size) {
    bool wasLocked = IsLocked();
    // The tag, the length and the count, 4 bytes each. The total is added to what `size` already
    // holds.
    size += 12;
    for (uint32_t id = 1; id <= GetNbElem(); ++id) {
        ElemListe* r = GetElement(id);
        if (r != nullptr)
            r->DoNeedDiskSpace(size);
    }
    if (!wasLocked)
        Unlock();
}

// The records' DoNeedDiskSpace must agree with what their Write puts out, because the length is
// written before them and a reader uses it to find the chunk's end. Writing goes on after an
// error, and the list is unlocked at the end.
int16_t Liste::WriteListe(TKivFile* file, uint32_t tag) {
    if (file == nullptr)
        return kMemoNoBlock;
    int32_t size = 0;
    DoNeedDiskSpace(size);
    int16_t err = file->Write(tag);
    // The length leaves out the tag and itself: records taking 100 bytes give a total of 112 and a
    // stored length of 104.
    err |= file->Write(static_cast<int32_t>(size - 8));
    err |= file->Write(static_cast<int32_t>(GetNbElem()));
    for (uint32_t id = 1; id <= GetNbElem(); ++id) {
        ElemListe* r = GetElement(id);
        if (r != nullptr)
            err |= r->Write(file);
    }
    Unlock();
    return err;
}

void Liste::EchangerContenu(Liste& other) {
    ++fGeneration;
    ++other.fGeneration;
    fIndex.Swap(other.fIndex);
    fData.Swap(other.fData);
    std::swap(fTailleData, other.fTailleData);
    // Locks belong to the data block, so their count travels with it. Type, owner and modified
    // state stay with each list.
    std::swap(fLockCount, other.fLockCount);
}

int16_t Liste::ReadRecordsWith(TKivFile* file, uint32_t recordSize, BuildFunction build, uint32_t minStored) {
    if (file == nullptr || build == nullptr || recordSize < sizeof(ElemListe))
        return kMemoNoBlock;
    int32_t size = 0;
    int16_t err = file->Read(&size);
    if (err != 0)
        return err;
    if (size < 4 || file->CheckLength(size) != 0)
        return kiv::platform::eofErr;
    int32_t start = 0;
    file->GetDataMark(&start);
    int64_t end = int64_t(start) + size;
    int32_t count = 0;
    err = file->Read(&count);
    if (err != 0)
        return err;
    // Refuses an impossible count before anything is allocated for it. With a length of 104 and
    // minStored 10, 10 records fit in the remaining 100 bytes and 11 do not.
    if (count < 0 || int64_t(count) * minStored > int64_t(size) - 4)
        return kiv::platform::eofErr;

    // Records gather in a separate list, so an error while reading them discards that one and
    // leaves this one untouched.
    Liste fresh;
    err = fresh.IListe(fType, fProprietaire, 0);
    for (int32_t i = 0; err == 0 && i < count; ++i) {
        void* place = fresh.GetNouveau(recordSize);
        if (place == nullptr) {
            err = kMemoNoMemory;
            break;
        }
        ElemListe* record = build(place);
        int16_t e = record->Read(file);
        int32_t here = 0;
        file->GetDataMark(&here);
        // A record that read without error may still have run past the chunk into what follows.
        if (e == 0 && here > end)
            e = kiv::platform::eofErr;
        if (e != 0) {
            // The record is not in the index yet, so the destructor of `fresh` would not reach it.
            record->~ElemListe();
            fresh.Unlock();
            err = e;
            break;
        }
        if (fresh.AjouterNouveau() == 0) {
            record->~ElemListe();
            err = kMemoNoMemory;
        }
    }
    if (err != 0)
        return err;
    int32_t here = 0;
    file->GetDataMark(&here);
    // Skips bytes the records did not consume, leaving the file at the chunk's end.
    if (here < end)
        err = file->SetDataMark(static_cast<int32_t>(end), kiv::platform::fsFromStart);
    Vider();
    // Needed besides Vider, which returns before unlocking when the list was already empty.
    Unlock();
    EchangerContenu(fresh);
    Modified(1);
    return err;
}

// ---------------------------------------------------------------------------
// Filling a list.

void RemplissageListe::Tenir() {
    fBase = nullptr;
    fTailleBloc = 0;
    char* base = nullptr;
    // Without a block fBase stays null, which sends the next Place to PlaceLent, where GetNouveau
    // creates one.
    if (!fListe.fData.HasBlock() || fListe.fData.Lock(&base) != 0)
        return;
    // The data lock is counted in the list, so that its Unlock can release it; the index lock
    // taken below goes with that same call.
    ++fListe.fLockCount;
    // The index held too: its entries are then appended inline.
    if (fListe.fIndex.GetMemo().HasBlock()) {
        void* index = nullptr;
        fListe.fIndex.GetMemo().Lock(&index);
    }
    fTenue = true;
    fBase = base;
    fTailleBloc = uint64_t(std::max(0, fListe.GetTailleBloc()));
}

void* RemplissageListe::PlaceLent(uint32_t size) {
    // The list grows its blocks (which may release its locks to do so);
    // they never move, and the filling takes its locks anew.
    const bool place = fListe.GetNouveau(size) != nullptr;
    // Drops the lock GetNouveau added as well as the filling's own; Tenir then takes a single one,
    // so slow calls do not pile up locks.
    fListe.Unlock();
    fTenue = false;
    Tenir();
    return place && fBase != nullptr ? fBase + fListe.fTailleData : nullptr;
}

// Can be called again without effect, as happens when the destructor follows an explicit call,
// since the flags are reset here.
void RemplissageListe::Finir() {
    if (fTenue)
        fListe.Unlock();
    fTenue = false;
    fBase = nullptr;
    fTailleBloc = 0;
    // The list is marked once for the whole filling rather than at each Poser.
    if (fAjoutes)
        fListe.Modified(1);
    fAjoutes = false;
}
