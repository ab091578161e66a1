// The room tools: a room drawn vertex by vertex (1607, 1617 filled) or
// found by the room detector around a click between walls (1608, 1618
// filled), its area and volume put on the clipboard, then its label placed
// by the next click; and the tool that places a further label on an
// existing room (1606).
#pragma once

#include <string>

#include "tools/FoncCrContour.h"

class ContourPiece;

class FoncCreaPiece : public FoncCrContour {
public:
    explicit FoncCreaPiece(int16_t commande);

    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    // A drawn room of the vertices entered; built, not added (database
    // locked), or null.
    Contour* CalculNewContour() override;
    // A room found by the detector around the first click, in the plane of
    // normal `normale`; built, not added, or null.
    ContourPiece* CalculNewContourPieceAuto(const XVecteur3& normale);
    // A label of room `piece` at `position` in the plane of `normale`,
    // following its room; built, not added (database locked), or null.
    static Texte* CalculNewTexte(TKivDoc* doc, const XVecteur3& normale, const PntC& position, uint32_t piece);
    // The label text of room `piece` with the template `modele` (its own
    // when null), Mac Roman; empty when it does not fit. The room is left
    // as it was.
    static std::string TexteEtiquette(BaseDD* base, uint32_t piece, const char* modele);
    // The plane normal of a room's label: the room's, turned upwards.
    static XVecteur3 NormaleEtiquette(BaseDD* base, uint32_t piece);

    uint32_t GetPiece() const { return fPiece; }
    bool Detectee() const;

private:
    void ReticuleRecherche(const XPoint3& curseur);
    void ReticuleEtiquette(const PntC& position, bool modelePalette);
    int16_t Etiqueter();

    uint32_t fPiece = 0;  // the room just made, whose label the next click places
};

class FoncContourSurface : public FonctionT {
public:
    FoncContourSurface();

    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    uint32_t GetPiece() const { return fPiece; }

private:
    uint32_t fPiece = 0;  // the room picked by the first click
};

// Places a label of room `piece` at `position` (an undo snapshot first with
// `reserve`) and draws it; its identifier, 0 when none was made.
uint32_t PlacerEtiquette(TKivDoc* doc, TDessin* dessin, uint32_t piece, const PntC& position, unsigned char reserve);
