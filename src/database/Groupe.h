// A group: an element whose children, through the family links, are the
// grouped elements. It has no geometry of its own; it answers for the
// family's box and distance and draws its box when selected.
#pragma once

#include "database/Element3D.h"

class Groupe : public Element3D {
public:
    static constexpr uint32_t kTailleOrigine = 152;

    Groupe();

    int32_t GetType() override { return ElemType::kGroupe; }
    void GetName(char* out) override;
    int32_t GetHistoriquePos() override;
    void Trace(TDessin* dessin) override;
    int16_t CalculEncombrement() override;
    double DistPtElem(XPoint3* p) override;
    int16_t ModifierElem(TMatrice4* m, unsigned char selfOnly) override;
    // A group heads a family in a perspective run only with two members or
    // more: a lone member is walked in its group's container.
    bool IsChefDeFamille() override;
};

// Registers the kinds of the families (groups, junctions, replay elements)
// with the database's reader. Called at launch.
void EnregistrerGenresFamilles();

// Byte offset right behind a class of that size, where its history lies.
constexpr int32_t PositionHistorique(uint32_t taille) {
    return static_cast<int32_t>((taille + 7u) & ~7u);
}
