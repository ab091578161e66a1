/*
 * Fills and empties the registry of run operations from one constant table pairing type codes with
 * accessor functions. Installation calls each accessor and registers the genre it returns; removal
 * walks the same table and sets null for the same codes, so the two cannot drift apart when a kind
 * is added.
 */
#include "perspective/InstallerPersGenres.h"

#include "database/ElemBase.h"
#include "perspective/AccessoirePers.h"
#include "perspective/BlocPers.h"
#include "perspective/CerclePers.h"
#include "perspective/ContourPers.h"
#include "perspective/CotationPers.h"
#include "perspective/MultiFacePers.h"
#include "perspective/GenresPers.h"
#include "perspective/PersGenre.h"
#include "perspective/Segment3Pers.h"

namespace kiv::perspective {

namespace {

// One line per element kind: its type code and its operations.
struct Inscription {
    int32_t type;
    PersGenre* (*genre)();
};

// The table stores functions, not the objects they return, so building it runs no accessor. Kinds
// may share one: the three kRaccord codes all use GetRelationPers.
constexpr Inscription kGenres[] = {
    {0, nullptr},  // keeps the table non-empty
    {ElemType::kBloc, &GenreBlocPers},
    {ElemType::kAccessoire3D, GetAccessoirePers},
    {ElemType::kMultiFace, &GenreMultiFacePers},
    {ElemType::kSegment3, &GetSegment3Pers},
    {ElemType::kTexte, &GetTextePers},
    {ElemType::kPntB, &GetPntBPers},
    {ElemType::kGroupe, &GetGroupePers},
    {ElemType::kOuv, &GetOuvPers},
    {ElemType::kRaccordL, &GetRelationPers},
    {ElemType::kRaccordT, &GetRelationPers},
    {ElemType::kRaccord18, &GetRelationPers},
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
    // The null test skips the placeholder again, so removal leaves type 0 alone.
    for (const auto& i : kGenres)
        if (i.genre != nullptr)
            SetPersGenre(i.type, nullptr);
}

}  // namespace kiv::perspective
