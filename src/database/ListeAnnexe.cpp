/*
 * Keeps one process-wide table of list kinds, indexed by slot, with a flag telling which entries
 * are in force. Lookups by slot or by chunk tag see only flagged entries.
 */
#include "database/ListeAnnexe.h"

namespace {

struct Registre {
    GenreAnnexe genres[kNbAnnexes];
    bool present[kNbAnnexes] = {};
};

Registre& Le() {
    // Built at the first call, so it is ready even for a registration made during static
    // initialisation.
    static Registre r;
    return r;
}

bool SlotValide(Annexe slot) {
    int i = static_cast<int>(slot);
    return i >= 0 && i < kNbAnnexes;
}

}  // namespace

bool ListeAnnexe::Enregistrer(Annexe slot, const GenreAnnexe& genre) {
    if (!SlotValide(slot) || genre.creer == nullptr || genre.copier == nullptr)
        return false;
    int i = static_cast<int>(slot);
    Le().genres[i] = genre;
    Le().present[i] = true;
    return true;
}

void ListeAnnexe::Retirer(Annexe slot) {
    if (SlotValide(slot))
        Le().present[static_cast<int>(slot)] = false;
}

const GenreAnnexe* ListeAnnexe::Genre(Annexe slot) {
    if (!SlotValide(slot))
        return nullptr;
    int i = static_cast<int>(slot);
    return Le().present[i] ? &Le().genres[i] : nullptr;
}

bool ListeAnnexe::SlotDuChunk(uint32_t chunk, Annexe* slot) {
    // Zero fills the unused places of chunksAnciens and would match a kind that has no older
    // chunk.
    if (chunk == 0)
        return false;
    for (int i = 0; i < kNbAnnexes; ++i) {
        if (!Le().present[i])
            continue;
        const GenreAnnexe& g = Le().genres[i];
        if (g.chunk == chunk || g.chunksAnciens[0] == chunk || g.chunksAnciens[1] == chunk) {
            if (slot != nullptr)
                *slot = static_cast<Annexe>(i);
            return true;
        }
    }
    return false;
}
