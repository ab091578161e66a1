/*
 * Holds one table of element kinds keyed by type code, which the size queries read through
 * Trouver. A kind has to be registered before its records can be found or sized.
 */
#include "database/ElemFabrique.h"

#include <map>

#include "database/ElemBase.h"

namespace {

// Built on first use, so it is ready even for a registration made during static initialisation.
std::map<int32_t, GenreElem>& Genres() {
    static std::map<int32_t, GenreElem> genres;
    return genres;
}

}  // namespace

bool ElemFabrique::Enregistrer(const GenreElem& genre) {
    if (genre.type == 0 || genre.construire == nullptr || genre.taille < sizeof(ElemBase))
        return false;
    Genres()[genre.type] = genre;
    return true;
}

void ElemFabrique::Retirer(int32_t type) {
    Genres().erase(type);
}

// The pointer leads into the table and is valid until that type is removed.
const GenreElem* ElemFabrique::Trouver(int32_t type) {
    auto it = Genres().find(type);
    return it == Genres().end() ? nullptr : &it->second;
}

uint32_t ElemFabrique::TailleOrigine(int32_t type) {
    const GenreElem* g = Trouver(type);
    return g == nullptr ? 0 : g->tailleOrigine;
}

uint32_t ElemFabrique::TailleOrigine(ElemBase* element) {
    const GenreElem* g = Trouver(element->GetType());
    if (g == nullptr)
        return 0;
    return g->tailleOrigine + (g->tailleVariable != nullptr ? g->tailleVariable(element) : 0);
}
