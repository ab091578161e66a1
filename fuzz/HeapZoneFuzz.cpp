// Drives a heap zone with arbitrary sequences of calls. While the zone is
// only used through its calls, it must stay consistent and every handle and
// pointer must keep its bytes; once a stray write has damaged it, every call
// must still stay within the zone's object and end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/BZone.h"

namespace {

// What the test expects of one live block. Exactly one of h and p is set, which tells a handle
// from a plain pointer; seed and size are enough to recompute the block's bytes.
struct Held {
    BZHandle h = nullptr;
    char* p = nullptr;
    uint8_t seed = 0;
    int32_t size = 0;
};

// Fills a block that a call has just given; on a sound zone it must exist.
void Fill(char* d, int32_t n, uint8_t seed, bool damaged) {
    // After a stray write a null block is tolerated and nothing is written to it.
    if (d == nullptr) {
        if (!damaged)
            __builtin_trap();
        return;
    }
    // Byte i depends only on the seed and its offset: seed 14 gives 14, 21, 28 and so on. A
    // negative n writes nothing.
    for (int32_t i = 0; i < n; ++i)
        d[i] = static_cast<char>(seed + i * 7);
}

bool Holds(const char* d, int32_t n, uint8_t seed) {
    for (int32_t i = 0; i < n; ++i)
        if (d[i] != static_cast<char>(seed + i * 7))
            return false;
    return true;
}

class Input {
public:
    Input(const uint8_t* data, size_t size) : fData(data), fSize(size) {}
    bool More() const { return fPos < fSize; }
    // Past the end of the input this gives 0, so a command cut short still runs, with zeros for
    // its missing operands.
    uint8_t Byte() { return fPos < fSize ? fData[fPos++] : 0; }
    uint16_t Word() { return static_cast<uint16_t>(Byte() | Byte() << 8); }

private:
    const uint8_t* fData;
    size_t fSize;
    size_t fPos = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    // Gives a size of 248 to 8247 bytes.
    int32_t bytes = 248 + in.Word() % 8000;
    BZone* z = BZone::NewZone(bytes);
    if (z == nullptr)
        return 0;
    if (z->InitZone(static_cast<int16_t>(in.Byte() % 40)) != 0) {
        delete z;
        return 0;
    }
    std::vector<Held> held;
    bool damaged = false;
    // The cap of 400 steps bounds the time a long input can take, since each step may check every
    // held block.
    for (int steps = 0; in.More() && steps < 400; ++steps) {
        uint8_t op = in.Byte();
        // Sizes run from -8 to 1191, so zero and negative requests are tried as well.
        int32_t n = static_cast<int32_t>(in.Word() % 1200) - 8;
        // Points into held, so a case that adds an entry must not use it afterwards: push_back may
        // move the array.
        Held* one = held.empty() ? nullptr : &held[in.Byte() % held.size()];
        switch (op % 14) {
        case 0:
        case 1:
            if (BZHandle h = z->NewHandle(n)) {
                Held x{h, nullptr, static_cast<uint8_t>(op), n};
                Fill(z->Deref(h), n, x.seed, damaged);
                held.push_back(x);
            }
            break;
        case 2:
            if (char* p = z->NewPtr(n)) {
                Held x{nullptr, p, static_cast<uint8_t>(op), n};
                Fill(p, n, x.seed, damaged);
                held.push_back(x);
            }
            break;
        case 3:
            if (one != nullptr) {
                if (one->h)
                    z->DisposeHandle(one->h);
                else
                    z->DisposePtr(one->p);
                *one = held.back();
                // The last entry has just taken the place of the disposed one, so no later step
                // uses that block again.
                held.pop_back();
            }
            break;
        case 4:
            if (one != nullptr) {
                int16_t err = one->h ? z->SetHandleSize(one->h, n) : z->SetPtrSize(one->p, n);
                char* d = one->h ? z->Deref(one->h) : one->p;
                // When the resize fails, the recorded size and pattern stand, and the check after
                // the switch expects the block to still match them.
                if (err == 0 && d != nullptr) {
                    // A successful resize below 1 must leave a block of one byte: n = -8 records
                    // 1. The refill then gives any bytes gained their pattern.
                    one->size = n < 1 ? 1 : n;
                    Fill(d, one->size, one->seed, damaged);
                }
            }
            break;
        case 5:
            if (one != nullptr && one->h) {
                // The quotient picks the call, as the remainder is already used: op 75 has
                // remainder 5 and quotient 5, so it empties the handle.
                switch (op / 14 % 8) {
                case 0: z->HLock(one->h); break;
                case 1: z->HUnlock(one->h); break;
                case 2: z->HPurge(one->h); break;
                case 3: z->HNoPurge(one->h); break;
                case 4: z->MoveHHi(one->h); break;
                case 5: z->EmptyHandle(one->h); break;
                case 6: z->HSetState(one->h, static_cast<char>(in.Byte())); break;
                default: {
                    uint8_t how = in.Byte();
                    z->SetZFlags(how & 1);
                    if (how & 2)
                        z->HSetRBit(one->h);
                    else
                        z->HClrRBit(one->h);
                }
                }
            }
            break;
        case 6:
            z->CompactMem(n);
            break;
        case 7:
            z->PurgeMem(n);
            break;
        case 8:
            z->MaxMem(nullptr);
            break;
        case 9:
            if (BZHandle h = z->NewEmptyHandle())
                held.push_back(Held{h, nullptr, 0, 0});
            break;
        case 10:
            // Only a handle without a block is given a new one. Emptied and purged handles stay in
            // held, so they can come back here.
            if (one != nullptr && one->h && z->Deref(one->h) == nullptr && z->ReallocateHandle(one->h, n) == 0) {
                one->size = n;
                Fill(z->Deref(one->h), n, one->seed, damaged);
            }
            break;
        case 11:
            if (one != nullptr && held.size() > 1) {
                Held& other = held[in.Byte() % held.size()];
                char* src = one->h ? z->Deref(one->h) : one->p;
                char* dst = other.h ? z->Deref(other.h) : other.p;
                // With equal seeds both blocks hold the same pattern, so copying the shorter
                // length must leave the target's expected bytes unchanged.
                if (src != nullptr && dst != nullptr && src != dst && other.seed == one->seed)
                    z->BlockMove(src, dst, std::min(one->size, other.size));
            }
            break;
        case 12: {
            // A stray write anywhere in the zone's memory: header, heap or trailer.
            uint32_t from = z->HeaderOffset();
            // The offset runs from the header to the object's last byte, so the write itself never
            // leaves the object.
            uint32_t at = from + in.Word() % (static_cast<uint32_t>(z->GetObjSize()) - from);
            reinterpret_cast<uint8_t*>(z)[at] = in.Byte();
            damaged = true;
            break;
        }
        default:
            z->FreeMem();
            z->CheckZone();
        }
        // Sizes and contents can no longer be predicted, so CheckZone is called only to see that
        // it ends; its answer is ignored.
        if (damaged) {
            z->CheckZone();
            continue;
        }
        if (z->CheckZone() != 0)
            __builtin_trap();
        for (Held& x : held) {
            // The address is asked for again at each step, so a handle's block is still found
            // after the zone has moved it.
            char* d = x.h ? z->Deref(x.h) : x.p;
            if (d == nullptr) {
                x.size = 0;  // empty or purged
                continue;
            }
            int32_t have = x.h ? z->GetHandleSize(x.h) : z->GetPtrSize(x.p);
            if (have != x.size || !Holds(d, x.size, x.seed))
                __builtin_trap();
        }
    }
    delete z;
    return 0;
}
