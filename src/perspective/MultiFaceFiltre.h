// The filters with which the mesh of a block face is computed, and the
// engine's side of the mesh construction (ServicesMultiFace).
//
// A face mesh stands for the visible part of one face of its father block.
// The face is taken as a facet, cut by the masks of what covers it (child
// openings, blocks joined to it), and what is left becomes the mesh; its
// segments are filtered again so that no line is drawn where an opening
// without reveals or a joined block runs through.
//
// Each filter empties the list it is given, puts a constant '__PA' global
// mask first and adds its masks; `idBloc` names the block whose face the
// mesh stands for, and the mesh gives the face (its face type).
#pragma once

#include <cstdint>

#include "elements/MultiFace.h"

class EqListe;

namespace kiv::perspective {

// Child openings (those shown: flags 0x7E0) by the planes of their hole
// across the face, and the blocks joined to the face by junctions of types
// 15, 16 and 18 by their face filters; `eteindre` 1 also switches the
// joined block's face off for display.
void CalculFiltreEnfant(EqListe* l, MultiFace& maillage, uint32_t idBloc, unsigned char eteindre);
// The face filter of the neighbour block: its volume's face planes and the
// prisms of its openings, as one sub-list.
void GetFiltreEnfant(EqListe* l, MultiFace& maillage, unsigned char eteindre, uint32_t idVoisin, int16_t face);
// The blocks joined by junctions of type 16 or 18 on another face, by
// their airbag (first form) or their big airbag (second form).
void CalculFiltreVoisin1(EqListe* l, MultiFace& maillage, uint32_t idBloc);
void CalculFiltreVoisin2(EqListe* l, MultiFace& maillage, uint32_t idBloc);
// The narrow anti-prisms of the holes of the openings without reveals
// (element flag 0x80000000), or of all openings.
void CalculFiltreOuvSansTab(EqListe* l, MultiFace& maillage, uint32_t idBloc);
void CalculFiltreOuv(EqListe* l, MultiFace& maillage, uint32_t idBloc);

// The segment a-b cut by the first list and, when some of it shows and the
// second list is not empty, by the second; each visible piece appended to
// the mesh. The number of pieces appended.
int32_t AddSegFiltre(MultiFace& maillage, const XPoint3& a, const XPoint3& b, EqListe& l1, EqListe& l2);

class ServicesMultiFaceKiv : public ServicesMultiFace {
public:
    int32_t AjoutSegmentFiltre(MultiFace& maillage, const XPoint3& a, const XPoint3& b,
                               EqListe& masques) override;
    void FaceVisible(MultiFace& maillage, ElemBase& pere) override;
};

ServicesMultiFaceKiv& GetServicesMultiFaceKiv();

}  // namespace kiv::perspective
