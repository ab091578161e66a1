#include "perspective/InstallerPersGenres.h"

#include "database/ElemBase.h"
#include "perspective/AccessoirePers.h"
#include "perspective/BlocPers.h"
#include "perspective/CerclePers.h"
#include "perspective/ContourPers.h"
#include "perspective/CotationPers.h"
#include "perspective/MultiFacePers.h"
#include "perspective/PersGenre.h"

namespace kiv::perspective {

namespace {

// One line per element kind: its type code and its operations.
struct Inscription {
    int32_t type;
    PersGenre* (*genre)();
};

constexpr Inscription kGenres[] = {
    {0, nullptr},  // keeps the table non-empty
    {ElemType::kBloc, &GenreBlocPers},
    {ElemType::kAccessoire3D, GetAccessoirePers},
    {ElemType::kMultiFace, &GenreMultiFacePers},
    {ElemType::kCercle, &GenreCerclePers},
    {ElemType::kContour, &GenreContourPers},
    {ElemType::kContourPiece, &GenreContourPers},
    {ElemType::kCotationL, &GenreCotationPers},
    {ElemType::kCotationA, &GenreCotationPers},
};

}  // namespace

void InstallerPersGenres() {
    for (const auto& i : kGenres)
        if (i.genre != nullptr)
            SetPersGenre(i.type, i.genre());
}

void RetirerPersGenres() {
    for (const auto& i : kGenres)
        if (i.genre != nullptr)
            SetPersGenre(i.type, nullptr);
}

}  // namespace kiv::perspective
