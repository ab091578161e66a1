/*
 * Holds the pointer to the contour services in use and registers the contour and room kinds with
 * the element factory. GetServicesContour answers the built-in headless object until another is
 * installed. Older type codes build objects of the current classes and bring their own reader.
 * RetirerGenresContour has to list the same five codes that EnregistrerGenresContour adds.
 */
#include "elements/ServicesContour.h"

#include <initializer_list>

#include "database/ElemFabrique.h"
#include "elements/Contour.h"
#include "elements/ContourSalle.h"

namespace kiv::elements {

namespace {

HeadlessServicesContour gHeadless;
ServicesContour* gServices = &gHeadless;

int16_t LireContour190606(ElemBase* e, TKivFile* file) {
    // The cast holds because this reader is registered together with the constructor of Contour.
    return static_cast<Contour*>(e)->Read190606(file);
}

int16_t LireContour170200(ElemBase* e, TKivFile* file) {
    return static_cast<Contour*>(e)->Read170200(file);
}

int16_t LirePiece190606(ElemBase* e, TKivFile* file) {
    return static_cast<ContourPiece*>(e)->Read190606(file);
}

uint32_t TailleOrigineTableau(ElemBase* e) {
    const int32_t longueur = static_cast<Contour*>(e)->GetLongueurTableau();
    // A negative length has to become 0 here: converted to unsigned, -1 would read as 4294967295
    // bytes.
    return longueur > 0 ? uint32_t(longueur) : 0;
}

}  // namespace

ServicesContour& GetServicesContour() {
    return *gServices;
}

void SetServicesContour(ServicesContour* services) {
    // The pointer is never null, so GetServicesContour can dereference it without a test. An
    // installed object has to live until it is replaced.
    gServices = services != nullptr ? services : &gHeadless;
}

void EnregistrerGenresContour() {
    // The record's size word counts the packed array behind the fixed part,
    // as the file format stores it.
    auto genre = [](int32_t type, uint32_t taille, uint32_t tailleOrigine, GenreElem::Constructeur construire,
                    GenreElem::Lecteur lire) {
        GenreElem g{type, taille, tailleOrigine, construire, lire};
        g.tailleVariable = &TailleOrigineTableau;
        ElemFabrique::Enregistrer(g);
    };
    auto contour = &ElemFabrique::Construire<Contour>;
    auto piece = &ElemFabrique::Construire<ContourPiece>;
    // Current codes register a null reader; only the older ones name a conversion.
    genre(ElemType::kContour, sizeof(Contour), Contour::kTailleOrigine, contour, nullptr);
    genre(Contour::kType190606, sizeof(Contour), Contour::kTailleOrigine, contour, &LireContour190606);
    genre(Contour::kType170200, sizeof(Contour), Contour::kTailleOrigine, contour, &LireContour170200);
    genre(ElemType::kContourPiece, sizeof(ContourPiece), ContourPiece::kTailleOrigine, piece, nullptr);
    genre(ContourPiece::kType190606, sizeof(ContourPiece), ContourPiece::kTailleOrigine, piece, &LirePiece190606);
}

void RetirerGenresContour() {
    for (int32_t type : {ElemType::kContour, Contour::kType190606, Contour::kType170200, ElemType::kContourPiece,
                         ContourPiece::kType190606})
        ElemFabrique::Retirer(type);
}

}  // namespace kiv::elements
