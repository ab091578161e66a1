// The element kinds the database knows how to rebuild from a file: each kind
// registers its type code, the real size of its class, its stored record size
// in the file format (written as the record's size word) and a builder
// that constructs a default record in place. The drafting and building
// element libraries register their kinds at launch; the database itself
// knows none of them.
//
//     ElemFabrique::Enregistrer({ElemType::kSegment3, sizeof(Segment3), 204,
//                                &ElemFabrique::Construire<Segment3>});
//
// Records of a type nobody registered are read as dead records: a dead group
// (type 7) when that kind is registered, else a bare ElemBase.
#pragma once

#include <cstdint>
#include <new>

class ElemBase;
class TKivFile;

struct GenreElem {
    using Constructeur = ElemBase* (*)(void* place);
    using Lecteur = int16_t (*)(ElemBase* element, TKivFile* file);

    int32_t type = 0;
    uint32_t taille = 0;         // sizeof the class
    uint32_t tailleOrigine = 0;  // the stored record size of the file format
    Constructeur construire = nullptr;
    // Reader of the record's own fields; null for the class's virtual Read.
    Lecteur lire = nullptr;
    // Optional operations the database asks of some kinds: the library entry
    // an accessory was placed from, a face mesh's self-check, a 2D
    // accessory's recomputation from its library drawing.
    uint32_t (*bibliotheque)(ElemBase* element) = nullptr;
    int16_t (*controler)(ElemBase* element) = nullptr;
    int16_t (*recalculer)(ElemBase* element) = nullptr;
    // Kinds of variable size (packed arrays behind their fixed part): the
    // bytes the stored record holds behind that part, which the
    // size word counts too.
    uint32_t (*tailleVariable)(ElemBase* element) = nullptr;
    // Kinds that hold something outside their record's bytes (a 2D
    // insert's content): releases it when the compaction drops the record,
    // which moves records as bytes and runs no destructor.
    void (*liberer)(ElemBase* element) = nullptr;
};

class ElemFabrique {
public:
    // Adds or replaces the kind of that type code; false for type 0, a null
    // builder or a size below that of ElemBase.
    static bool Enregistrer(const GenreElem& genre);
    static void Retirer(int32_t type);
    // The kind of that type code; null when none is registered.
    static const GenreElem* Trouver(int32_t type);
    // The size word written for a record of that type (0 for an unknown
    // kind).
    static uint32_t TailleOrigine(int32_t type);
    // The size word of that element's record without its history: the
    // fixed size of its kind plus its variable part.
    static uint32_t TailleOrigine(ElemBase* element);

    template <class K>
    static ElemBase* Construire(void* place) {
        return ::new (place) K();
    }
};
