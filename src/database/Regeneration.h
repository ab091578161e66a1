// Regeneration: replaying the construction histories of one element or of a
// whole database, in an order of four passes that rebuilds every element
// after those it depends on. A replay works on a copy of the record, in the
// work zone reserved at launch (or a block of its own for larger records),
// and the record is resized in place when the replay changed its size:
// identifiers never change.
#pragma once

#include <cstdint>

class BaseDD;

class Regeneration {
public:
    // Function number of a room's label text, replayed again after the
    // rooms.
    static constexpr uint32_t kEtiquettePiece = 1607;

    // Replays element id: 0, the replay's code, the resize code, or -1 when
    // room or a work block cannot be had. Dead elements, elements born after
    // the database's operation number and killed ones are not replayed (0).
    // A failed replay leaves the element as it was. Releases the database's
    // locks: callers take their record pointers again afterwards.
    static int16_t ExecuteHistorique(BaseDD& base, uint32_t id);
    // With run 0 nothing; otherwise every element in the four passes (free
    // elements; 3D accessories; generated parts; dimensions and rooms), then
    // the room labels again; the OR of the codes.
    static int16_t ExecuteAllHistorique(BaseDD& base, unsigned char run);
    // Replays the face-mesh children of element id in child order.
    static int16_t ExecuteAllEnfantMultiFaceHistorique(BaseDD& base, uint32_t id);

    // The pass (1 to 4) conditions, for an element's flags and type.
    static bool DansPasse(int passe, uint32_t flags, int32_t type);

    // Installs the whole-database replay the database runs after deleting.
    static void Installer();
};
