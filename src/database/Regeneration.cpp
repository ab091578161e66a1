/*
 * Replays construction histories on a copy of the record and writes the copy back once the replay
 * has succeeded and its size has been checked. The whole-database run walks the identifiers pass
 * by pass, lets DansPasse choose the elements, and hands them over by identifier, because records
 * can move between replays. Record pointers are therefore fetched again after room is reserved or
 * a record is resized.
 */
#include "database/Regeneration.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Historique.h"

namespace {

constexpr uint32_t kZone = uint32_t(BaseDD::kTailleZoneHisto);

int16_t RegenererTout(BaseDD* base) {
    return base != nullptr ? Regeneration::ExecuteAllHistorique(*base, 1) : 0;
}

}  // namespace

void Regeneration::Installer() {
    BaseDD::SetRegeneration(&RegenererTout);
}

int16_t Regeneration::ExecuteHistorique(BaseDD& base, uint32_t id) {
    ElemBase* e = base.GetElem(id);
    if (e == nullptr || e->Is(ElemFlag::kMort) || e->GetNaissance() > base.GetNOFonc() || e->GetDeces() != 0) {
        base.Unlock();
        return 0;
    }
    // Room behind the data so that the record can grow in place.
    base.Unlock();
    if (base.GetNouveau(kZone) == nullptr) {
        base.Unlock();
        return -1;
    }
    e = base.GetElem(id);
    const uint32_t size = e->GetTaille();
    const uint32_t tailleHisto = e->GetTailleHistorique();
    e->ChangeTaille();

    // The working copy: the work zone, or for a larger record a block of
    // its own with the same room to grow.
    void* zone = BaseDD::GetZoneHisto();
    std::unique_ptr<double[]> bloc;
    char* work = nullptr;
    uint32_t capacity = 0;
    if (zone != nullptr && size <= kZone) {
        work = static_cast<char*>(zone);
        capacity = kZone;
    } else {
        // The sum is made in 64 bits so that it cannot wrap, and the block is counted in doubles
        // to align the copy on 8 bytes: 1001 bytes wanted give 126 doubles, a capacity of 1008.
        const uint64_t want = uint64_t(size) + kZone;
        bloc.reset(new (std::nothrow) double[(want + 7) / 8]);
        if (!bloc) {
            base.Unlock();
            return -1;
        }
        work = reinterpret_cast<char*>(bloc.get());
        capacity = static_cast<uint32_t>(((want + 7) / 8) * 8);
    }
    std::memcpy(work, static_cast<const void*>(e), size);
    ElemBase* copy = reinterpret_cast<ElemBase*>(work);
    // The copy is told the size of its buffer while the histories run, so that it can grow there;
    // afterwards its maximum falls back to its actual size.
    copy->SetTailleMax(capacity);
    const int16_t code = copy->ExecuteHistos();
    uint32_t newSize = copy->GetTaille();
    copy->SetTailleMax(newSize);
    if (code != 0) {
        base.Unlock();
        return code;
    }
    // Records keep sizes of whole 8-byte steps.
    const uint32_t rounded = Liste::Arrondi(newSize);
    // Checked before anything is written back: a rounded size below newSize means the rounding
    // wrapped, and a record cannot be smaller than the history it held before the replay.
    if (newSize < sizeof(ElemBase) || rounded > capacity || rounded < newSize || tailleHisto > rounded) {
        base.Unlock();
        return -1;
    }
    std::memset(work + newSize, 0, rounded - newSize);
    copy->SetTaille(rounded);
    copy->SetTailleMax(rounded);

    base.Unlock();
    int16_t rc = 0;
    if (rounded != size) {
        // The difference is signed: a record going from 1008 to 960 bytes passes -48.
        rc = base.AgrandirElement(id, int32_t(int64_t(rounded) - int64_t(size)), tailleHisto);
        if (rc != 0) {
            base.Unlock();
            return rc;
        }
    }
    e = base.GetElem(id);
    // The record may have moved during the resize, and the copy below writes `rounded` bytes, so
    // the stored size must match exactly.
    if (e == nullptr || e->GetTaille() != rounded) {
        base.Unlock();
        return -1;
    }
    std::memcpy(static_cast<void*>(e), work, rounded);
    e->NoterChangement();
    base.Unlock();
    return rc;
}

// The genre is the low byte of the type, so 0x10C has genre 12. The conditions can overlap: a
// generated part of genre 12 belongs to passes 3 and 4 and is replayed in both.
bool Regeneration::DansPasse(int passe, uint32_t flags, int32_t type) {
    const bool genere = (flags & ElemFlag::kPartieGeneree) != 0;
    const int32_t genre = type & 0xFF;
    switch (passe) {
    case 1:
        return !genere && type != ElemType::kContourPiece && genre != 12 && genre != 5;
    case 2:
        return type == ElemType::kAccessoire3D;
    case 3:
        return genere;
    case 4:
        return genre == 12 || type == ElemType::kContourPiece;
    default:
        return false;
    }
}

namespace {

// A room's label: a text whose history reads its room (function 1607).
bool EtiquetteDePiece(ElemBase* e) {
    Historique* h = nullptr;
    return e->GetType() == ElemType::kTexte && e->GetHistorique(&h) == 0 && h != nullptr &&
           h->GetNumFonction() == Regeneration::kEtiquettePiece;
}

}  // namespace

int16_t Regeneration::ExecuteAllHistorique(BaseDD& base, unsigned char run) {
    if (run == 0)
        return 0;
    int16_t total = 0;
    const uint32_t n = base.GetNbElem();
    // Room labels are texts of the first pass, built from their room before
    // the room is rebuilt in the last one: they are replayed once more after
    // the rooms.
    for (int passe = 1; passe <= 5; ++passe) {
        for (uint32_t id = 1; id <= n; ++id) {
            ElemBase* e = base.GetElem(id);
            if (e == nullptr)
                continue;
            const bool oui = passe == 5 ? EtiquetteDePiece(e) : DansPasse(passe, e->GetFlags(), e->GetType());
            // The flags and type have been read by now; the replay reserves room and takes its own
            // pointer.
            base.Unlock();
            if (oui)
                total |= ExecuteHistorique(base, id);
        }
    }
    base.Unlock();
    // Codes are merged bit by bit: 1 and 2 give 3, and a single -1 makes the total -1. Zero means
    // that no replay reported a code.
    return total;
}

int16_t Regeneration::ExecuteAllEnfantMultiFaceHistorique(BaseDD& base, uint32_t id) {
    ElemBase* e = base.GetElem(id);
    if (e == nullptr) {
        base.Unlock();
        return 0;
    }
    // The children first, by identifier: replays move records.
    std::vector<uint32_t> enfants;
    // The size test ends the walk even if the chain of children loops.
    for (ElemBase* c = e->GetFirstEnfant(ElemType::kMultiFace); c != nullptr && enfants.size() <= base.GetNbElem();
         c = e->GetNextEnfant(c, ElemType::kMultiFace))
        enfants.push_back(c->GetID());
    base.Unlock();
    int16_t total = 0;
    for (uint32_t child : enfants)
        total |= ExecuteHistorique(base, child);
    return total;
}
