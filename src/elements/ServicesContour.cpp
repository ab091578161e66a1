#include "elements/ServicesContour.h"

#include <initializer_list>

#include "database/ElemFabrique.h"
#include "elements/Contour.h"
#include "elements/ContourPiece.h"

namespace kiv::elements {

namespace {

HeadlessServicesContour gHeadless;
ServicesContour* gServices = &gHeadless;

int16_t LireContour190606(ElemBase* e, TKivFile* file) {
    return static_cast<Contour*>(e)->Read190606(file);
}

int16_t LireContour170200(ElemBase* e, TKivFile* file) {
    return static_cast<Contour*>(e)->Read170200(file);
}

int16_t LirePiece190606(ElemBase* e, TKivFile* file) {
    return static_cast<ContourPiece*>(e)->Read190606(file);
}

}  // namespace

ServicesContour& GetServicesContour() {
    return *gServices;
}

void SetServicesContour(ServicesContour* services) {
    gServices = services != nullptr ? services : &gHeadless;
}

void EnregistrerGenresContour() {
    auto contour = &ElemFabrique::Construire<Contour>;
    auto piece = &ElemFabrique::Construire<ContourPiece>;
    ElemFabrique::Enregistrer({ElemType::kContour, sizeof(Contour), Contour::kTailleOrigine, contour});
    ElemFabrique::Enregistrer(
        {Contour::kType190606, sizeof(Contour), Contour::kTailleOrigine, contour, &LireContour190606});
    ElemFabrique::Enregistrer(
        {Contour::kType170200, sizeof(Contour), Contour::kTailleOrigine, contour, &LireContour170200});
    ElemFabrique::Enregistrer(
        {ElemType::kContourPiece, sizeof(ContourPiece), ContourPiece::kTailleOrigine, piece});
    ElemFabrique::Enregistrer(
        {ContourPiece::kType190606, sizeof(ContourPiece), ContourPiece::kTailleOrigine, piece, &LirePiece190606});
}

void RetirerGenresContour() {
    for (int32_t type : {ElemType::kContour, Contour::kType190606, Contour::kType170200, ElemType::kContourPiece,
                         ContourPiece::kType190606})
        ElemFabrique::Retirer(type);
}

}  // namespace kiv::elements
