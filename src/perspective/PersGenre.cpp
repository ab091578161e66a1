#include "perspective/PersGenre.h"

#include <array>

#include "database/ElemBase.h"

namespace kiv::perspective {

namespace {

struct Entree {
    int32_t type = 0;
    PersGenre* genre = nullptr;
};

// Few kinds exist; a short table scanned in order costs less than a hash per
// request and never allocates.
std::array<Entree, 64> gGenres{};

}  // namespace

bool SetPersGenre(int32_t type, PersGenre* genre) {
    Entree* libre = nullptr;
    for (auto& e : gGenres) {
        if (e.genre != nullptr && e.type == type) {
            e.genre = genre;
            return true;
        }
        if (e.genre == nullptr && libre == nullptr)
            libre = &e;
    }
    if (genre == nullptr)
        return true;
    if (libre == nullptr)
        return false;
    libre->type = type;
    libre->genre = genre;
    return true;
}

PersGenre* GetPersGenre(int32_t type) {
    for (const auto& e : gGenres)
        if (e.genre != nullptr && e.type == type)
            return e.genre;
    return nullptr;
}

int32_t ServicesPersKiv::Defaut(OpPers op, ElemBase& element, PrmPers* prm, EqListe* masks, int32_t arg) {
    if (PersGenre* genre = GetPersGenre(element.GetType()))
        return genre->Operation(op, element, prm, masks, arg);
    return OperationGenerique(op, element, prm, masks, arg);
}

int32_t ServicesPersKiv::Requete(OpPers op, ElemBase& element, kiv::database::RequetePers& q) {
    if (PersGenre* genre = GetPersGenre(element.GetType()))
        return genre->Requete(op, element, q);
    return q.defaut;
}

ServicesPersKiv& GetServicesPersKiv() {
    static ServicesPersKiv services;
    return services;
}

}  // namespace kiv::perspective

namespace kiv::perspective {

int32_t OperationGenerique(OpPers, ElemBase&, PrmPers*, EqListe*, int32_t) {
    return 0;
}

}  // namespace kiv::perspective
