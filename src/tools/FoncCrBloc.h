// The wall tool: a block laid between two clicks, built from a construction
// history of the clicks, the work-plane normal and the block settings.
// Command 1000 makes one wall per pair of clicks; command 1001 chains walls,
// each starting where the previous one ended and joined to it at a corner,
// until an end lands on another block or the user double-clicks. At either
// end the new wall is joined to a block found there, by an L or a T
// junction, as the block settings ask.
#pragma once

#include <cstdint>

#include "tools/FonctionT.h"

class Bloc;
class BlocParam;
class PntC;
class RaccordParam;

class FoncCrBloc : public FonctionT {
public:
    explicit FoncCrBloc(int16_t commande);

    // On the second click of each wall.
    int16_t Do() override;
    // The framework's feedback, then a preview of the wall to the cursor.
    void Reticule(XPoint3& curseur) override;
    // "A" and "a": the next reference side of the wall (1, 2, 3, 1 ...).
    void SwapParam1() override;

    uint32_t GetMurPrecedent() const { return fMurPrecedent; }

    // The side codes of a block joined at its end nearest to a corner
    // (0 to 7): at its second point (corners 1, 2, 5, 6) `second`, else
    // `premier`.
    static int16_t CoteVoisin(uint32_t coin, int16_t premier, int16_t second);
    // The seven values of a wall's history from the block settings: width,
    // base, height, reference, length, vertical (0 or 1), slope in
    // hundredths of a degree.
    static void ValeursMur(const BlocParam& p, double valeurs[7]);

private:
    BlocParam* GetBlocParam() const;
    RaccordParam* GetRaccordParam() const;
    bool AvecHistorique() const;
    // A wall of history `fonction` from slot 1 to c2, built in the free room
    // and not registered (the database stays locked); null with *code set
    // when there is no room (-1, *sansPlace set) or the history does not
    // execute.
    Bloc* ConstruireMur(uint32_t fonction, const PntC& c2, int16_t* code,
                        bool* sansPlace = nullptr);
    // The lateral face of block `voisin` that faces the new wall: the face
    // nearest to p in the view, or its opposite when that one lies nearer to
    // the wall's end along the line from bottom corner `depuis` to `vers`.
    int16_t FaceEnFace(uint32_t voisin, XPoint3 p, uint32_t mur, uint32_t depuis, uint32_t vers);

    uint32_t fMurPrecedent = 0;  // the wall made by the last click of a chain
    uint32_t fPremierMur = 0;    // the first wall of the chain under way
    XPoint3 fDepartChaine;       // where that wall starts
    uint8_t fCompacter = 0;      // dead junctions to drop when the chain ends
};
