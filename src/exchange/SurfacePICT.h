// Pictures in the published PICT format, version 2 (big-endian, opcodes of
// two bytes, each at an even offset of the picture):
//   - SurfacePICT, a back end of the drawing device that records what is
//     drawn as opcodes: lines, polygons, arcs, rectangles, texts, the
//     colour and the pen size. Dashes, clips and pictures drawn into the
//     device are not kept; dashed lines are written as their dashes (the
//     format's lines are solid).
//   - ImagePICT, a picture of one bitmap: 32-bit direct pixels
//     (DirectBitsRect) packed row by row with PackBits.
// Both pictures begin with the version 2 header (72 dpi), a clip to the
// frame, a white background colour and a black foreground, and end with the
// end opcode. A picture file puts 512 zero bytes before the picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "views/SurfaceDessin.h"

class QImage;

namespace kiv::exchange {

// Opcodes written.
namespace pict {
inline constexpr uint16_t kClipRgn = 0x0001;
inline constexpr uint16_t kTxFont = 0x0003;
inline constexpr uint16_t kTxFace = 0x0004;
inline constexpr uint16_t kPnSize = 0x0007;
inline constexpr uint16_t kTxSize = 0x000D;
inline constexpr uint16_t kVersion = 0x0011;
inline constexpr uint16_t kRGBFgCol = 0x001A;
inline constexpr uint16_t kRGBBkCol = 0x001B;
inline constexpr uint16_t kLine = 0x0020;
inline constexpr uint16_t kLineFrom = 0x0021;
inline constexpr uint16_t kLongText = 0x0028;
inline constexpr uint16_t kFontName = 0x002C;
inline constexpr uint16_t kPaintRect = 0x0031;
inline constexpr uint16_t kFrameArc = 0x0060;
inline constexpr uint16_t kPaintPoly = 0x0071;
inline constexpr uint16_t kDirectBitsRect = 0x009A;
inline constexpr uint16_t kOpEndPic = 0x00FF;
inline constexpr uint16_t kHeaderOp = 0x0C00;
}  // namespace pict

// The zero bytes before the picture in a picture file.
inline constexpr int32_t kTailleEnTetePICT = 512;

// The picture of an image's pixels, at one pixel a point; empty for a null
// image, one wider than 4095 pixels (the pixel map's row size) or higher
// than the format's 32767 points.
std::vector<uint8_t> ImagePICT(const QImage& image);

// Appends the PackBits form of n bytes.
void PackBits(const uint8_t* octets, size_t n, std::vector<uint8_t>& sortie);

class SurfacePICT : public SurfaceDessin {
public:
    // A picture whose frame is (0, 0, largeur, hauteur) in device units
    // (one point each); the header, the clip and the colours are written.
    SurfacePICT(int16_t largeur, int16_t hauteur);

    // Ends the picture (once) and answers its bytes.
    const std::vector<uint8_t>& Terminer();
    const std::vector<uint8_t>& Octets() const { return fOctets; }
    // Whether anything was drawn: a line, an arc, a fill or a text.
    bool Dessine() const { return fDessine; }

    bool Ouvrir() override { return true; }
    void Fermer() override {}
    void Flush() override {}
    void Vider() override {}

    void SetTirets(const float* longueurs, int n) override;
    void SetEpaisseur(double epaisseur) override;
    void SetCouleur(uint32_t rgb) override;

    void DebutChemin() override;
    void Deplacer(double x, double y) override;
    void Ligne(double x0, double y0, double x1, double y1) override;
    void Arc(double cx, double cy, double rayon, double debut, double fin) override;
    void Tracer() override;

    void RemplirPolygone(const double* xy, int n) override;
    void RemplirRect(double gauche, double haut, double droite, double bas) override;
    void EffacerRect(double gauche, double haut, double droite, double bas, uint32_t rgb) override;
    void Texte(const LigneTexteDevice& ligne) override;

private:
    // One piece of the current path: a segment, or an arc (x0, y0 the
    // centre, x1 the radius, y1 and fin the angles).
    struct Morceau {
        double x0, y0, x1, y1, fin;
        bool arc;
    };

    // Strokes an arc of the path, as chords when its circle reaches beyond
    // the format's coordinates; writes a segment cut to them.
    void ArcOuCordes(const Morceau& m);
    void SegmentCoupe(double x0, double y0, double x1, double y1);
    // Writes a segment of the path, in dashes when the pen has some: their
    // pattern runs on along a sub-path and starts again with the next.
    void SegmentTirete(double x0, double y0, double x1, double y1);
    void Op(uint16_t op);
    void Mot(int32_t v);
    void Long(uint32_t v);
    void Point(double x, double y);
    void Rectangle(double gauche, double haut, double droite, double bas);
    void Aligner();
    // The wanted pen and colour, written where they differ from those
    // written last.
    void Couleur(uint32_t rgb);
    void Plume();

    std::vector<uint8_t> fOctets;
    std::vector<Morceau> fChemin;
    // A polygon cut to the format's coordinates, and scratch for cutting.
    std::vector<double> fPolygone;
    std::vector<double> fTampon;
    uint32_t fCouleur = 0;
    uint32_t fCouleurEcrite = 0;
    // The dash lengths (drawn, skipped ...), their period (0 solid), how far
    // into the period the current sub-path has come, and where it ends.
    static constexpr int kTiretsMax = 16;
    double fTirets[kTiretsMax] = {};
    int fNbTirets = 0;
    double fPeriode = 0.0;
    double fPhase = 0.0;
    double fFinX = 0.0, fFinY = 0.0;
    bool fSuite = false;
    int32_t fTaillePlume = 1;
    int32_t fTaillePlumeEcrite = 1;
    // The pen location of the last line written: a line that starts there
    // is written from it.
    int32_t fPlumeX = INT32_MIN;
    int32_t fPlumeY = INT32_MIN;
    // Text attributes written last.
    std::vector<char> fPolice;
    int32_t fTaillePolice = -1;
    int32_t fFace = -1;
    bool fTermine = false;
    bool fDessine = false;
};

}  // namespace kiv::exchange
