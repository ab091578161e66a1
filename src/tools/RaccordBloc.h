// What the three junction workers share: the face mesh a kept junction
// gives each joined face, and the common ending of a kept or one-shot
// junction.
#pragma once

#include <cstdint>

class BaseDD;
class ElemRelation;

// Gives block `idBloc` a face-mesh child for face `face` (0 to 5), as a
// generated part (flag 0x800, not selectable) whose 1899 history makes it
// the visible part of that face; nothing when the block already has one
// (0). The mesh is added without undo snapshot, also when its replay fails;
// the replay's code, -1 without room or block. `naissance` is not read.
int16_t AjoutMultiface(BaseDD* base, uint32_t naissance, uint32_t idBloc, int16_t face);

namespace kiv::tools {

// The blocks `id1` and `id2` both exist and are distinct blocks; `garder`
// becomes 1 when either carries a construction history.
bool BlocsDuRaccord(BaseDD* base, uint32_t id1, uint32_t id2, unsigned char& garder);

// Ends a junction built in the free room. Kept (`garder`): replayed with
// the walls' faces hidden, then as AjouterRaccord. One-shot: flag
// 0x80000000, replayed (the blocks are trimmed) and left unregistered; the
// replay's code. The database is unlocked.
int16_t FinirRaccord(BaseDD* base, ElemRelation* raccord, uint32_t id1, int16_t cote1, uint32_t id2,
                     int16_t cote2, unsigned char garder);
// A kept junction whose replay answered `code`: when 0, added without
// snapshot with both blocks' child chains rebuilt and the face meshes of
// (id2, face 2) then (id1, face 1); the face meshes of both blocks are then
// replayed in any case. The replay's code when not 0, else that of the
// second mesh. The database is unlocked.
int16_t AjouterRaccord(BaseDD* base, ElemRelation* raccord, uint32_t id1, int16_t cote1,
                       uint32_t id2, int16_t cote2, int16_t code);

}  // namespace kiv::tools
