// The vertex tools of contours and rooms without a construction history:
// move the vertex nearest the first click to the second click (1610),
// insert the second click as a vertex on the side nearest the first click
// (1611), delete the vertex nearest the click (1612). They edit the record
// in place; a contour with a history is refused.
#pragma once

#include "tools/FonctionT.h"

class Contour;

class FoncContourMovePt : public FonctionT {
public:
    explicit FoncContourMovePt(int16_t commande = 1610);

    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    uint32_t GetContour() const { return fContour; }
    uint32_t GetNumero() const { return fNumero; }

protected:
    // The picking step: the contour under the first click, refused (question
    // 157) when it has a history; `cote` the side nearest the click instead
    // of the vertex. 0, or -1 with everything back to the first step.
    int16_t Choisir(bool cote);
    void Liberer();
    // A path from vertex a through the cursor to vertex b of the contour.
    void ReticulePassant(const XPoint3& curseur, int32_t a, int32_t b);

    uint32_t fContour = 0;  // the contour picked, 0 none
    uint32_t fNumero = 0;   // its vertex (from 0) or side (from 1)
};

class FoncContourAddPt : public FoncContourMovePt {
public:
    explicit FoncContourAddPt(int16_t commande = 1611);

    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;
};

class FoncContourDelPt : public FoncContourMovePt {
public:
    explicit FoncContourDelPt(int16_t commande = 1612);

    void Reticule(XPoint3& curseur) override { Fonction::Reticule(curseur); }
    int16_t Do() override;
};

// Whether the vertex tools can insert or delete in the contour's outline:
// one run of points and nothing else.
bool UnSeulRun(Contour& c);
