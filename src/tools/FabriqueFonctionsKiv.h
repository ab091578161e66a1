// The program's tool factory: which tools exist and a new one for a command,
// with the prompts of their steps. The document asks it through the
// application library's FabriqueFonctions.
#pragma once

#include "application/InterfaceFonction.h"

class FabriqueFonctionsKiv : public FabriqueFonctions {
public:
    bool Connait(int16_t commande) const override;
    InterfaceFonction* Creer(int16_t commande) override;
    const char* GetTexte(int32_t commande, int32_t etape) override;
};

FabriqueFonctionsKiv& GetFabriqueFonctionsKiv();

// The wall commands (1000 one wall, 1001 a chain), made by the document's
// block command handler through the factory.
bool EstCommandeMur(int16_t commande);
// The block construction and deformation tools and the lasso move (1003
// to 1024 but 1011), made by the document's block command handler.
bool EstCommandeBloc(int16_t commande);
// The viewpoint, zoom, work-plane, section and print-frame tools.
bool EstOutilVue(int16_t commande);
// The segment commands (1200 to 1215 but 1209).
bool EstCommandeSegment(int16_t commande);
// The text tools (1400, 1404, 1405 place a text, 1402 turns one over).
bool EstCommandeTexte(int16_t commande);
// The dimension tools (1500 to 1519 but 1513, which only histories use).
bool EstCommandeCotation(int16_t commande);
// The contour, leader, room, shape and contour editing tools.
bool EstCommandeContour(int16_t commande);
// The opening tools and the opening editing tools (1100 to 1122), which the
// document's block command handler builds.
bool EstCommandeOuverture(int16_t commande);
// The 3D object, frame and library tools (1700 to 1709, 1750 to 1758) and
// the library drawing and clip tools of page layouts (2100 to 2108), which
// the document's accessory handlers build.
bool EstCommandeAccessoire(int16_t commande);
// The selection tool (316, 9996, 9997), the manipulation tools (11000 to
// 11020 but 11006, 11009, 11011) and the block chain rotation (11014,
// 11018).
bool EstCommandeSelection(int16_t commande);
bool EstCommandeManipulation(int16_t commande);
// The document's segment command handler: builds, initialises and activates
// the tool of a segment command; 2 for any other number.
int16_t DoCmdSegment(TKivDoc& doc, int16_t commande);
