// The tools that reshape one picked block in place. FoncDeformerBloc moves,
// pushes, sizes or turns a face, an edge or a corner (1006 to 1010, 1013,
// 1015 to 1017, 1019); the edit is recorded as a hidden replay element
// under the block when histories are on, so that it is made again whenever
// the block is rebuilt. FoncEdit3Z (1018) takes three vertical edges of a
// block and opens the dialog of their heights.
#pragma once

#include <cstdint>

#include "tools/FoncDeformer.h"

class Bloc;

class FoncDeformerBloc : public FoncDeformer {
public:
    explicit FoncDeformerBloc(int16_t commande);

    // 1007, 1008, 1013, 1019: the click only designates a face and is taken
    // without snapping.
    bool AvecSnapSpecial(uint32_t* masque) override;
    // After the first click of 1006, 1009, 1010: the edited block follows
    // the cursor.
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    // The commands that take a second click.
    bool DeuxClics() const;
    // Applies this command's edit to a block (a copy or the real one) as the
    // replay element would: face or edge at p1, point p2, distance and
    // angle from the settings.
    int16_t Appliquer(Bloc& b, const XPoint3& p1, const XPoint3& p2);

    int16_t fFaceArete = 0;  // the face or edge the rubber band found last

private:
    int16_t Editer();
};

class FoncEdit3Z : public FoncDeformer {
public:
    FoncEdit3Z();
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    // The vertical edge (0 to 3) whose line lies nearest to p; the higher
    // index on a tie.
    static int16_t AreteVerticale(const Bloc& b, const XPoint3& p);
};
