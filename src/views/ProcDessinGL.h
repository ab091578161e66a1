// The OpenGL drawing visitors. Elements send their primitives to them while
// a display list of the view is being recorded; they turn them into OpenGL
// immediate-mode calls through the views' OpenGL table.
//
// ProcDessinGL draws everything, faces included (lit, patterned
// quadrilaterals textured with their fill pattern); ProcDessinGLS draws the
// lines only, the patterned quadrilaterals of fills aside. Lines take the
// stipple of their line type; line type 16 draws no line, as on screen.
// Texts are drawn in the Roman stroke font, whose cell is 119.05 units high;
// an accented letter is drawn as its base letter.
#pragma once

#include <cstdint>

#include "database/ProcDessin.h"
#include "geometry/PtVecX3.h"

class ProcDessinGL : public ProcDessin {
public:
    // Height of the stroke font's character cell, in font units.
    static constexpr double kHauteurCellule = 119.05;
    // The line type that draws nothing.
    static constexpr uint32_t kTypeInvisible = 16;

    ProcDessinGL(TDessin* dessin, int32_t mode);

    int16_t ActionOnElem(ElemBase* element) override;
    int16_t ActionPlume(uint32_t texture, uint32_t epaisseur, uint32_t couleur, uint32_t pattern) override;
    int16_t ActionPnt(const XPoint3& p) override;
    int16_t ActionSeg(const XPoint3& p1, const XPoint3& p2) override;
    int16_t ActionPathLineTo(const XPoint3& p) override;
    int16_t ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionFac3(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) override;
    int16_t ActionFac4T(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) override;
    int16_t ActionTxt(const XPoint3& origine, const XVecteur3& hauteur, const XVecteur3& largeur, double taille1,
                      double taille2, const char* texte) override;
    int16_t ActionNormal(const XVecteur3& normale) override;
    // A picture or PDF page as one quadrilateral textured with it, in its
    // own colours (neither pen nor lighting), filled whatever the polygon
    // mode, clipped to its outline when it has one, writing no depth so that
    // what lies on it stays visible. The
    // texture is at most kCoteTexture pixels a side.
    int16_t ActionImage(const kiv::database::DessinBDD::ImageExterne& image) override;
    static constexpr int kCoteTexture = 1024;

    // The 16-bit stipple of a line type.
    static uint16_t GetGLTexture(uint32_t type);
    // The texture frame from the current normal.
    void ResetBMP();

    uint32_t GetPatternCourant() const { return fPatternCourant; }
    // How many times the pattern image was filled (a new pattern number).
    uint32_t GetNbImages() const { return fNbImages; }
    const uint8_t* GetImage() const { return &fImage[0][0][0]; }

protected:
    // The colour of a pen as 16-bit components.
    static void Rgb16(uint32_t couleur, uint16_t& r, uint16_t& g, uint16_t& b);
    // The pattern image of a pattern number (kept while the number stays).
    void ChargerMotif(uint32_t pattern);
    // Line width and stipple of a pen.
    void PlumeLigne(uint32_t texture, uint32_t epaisseur);
    bool LigneVisible() const { return fTypeLigne != kTypeInvisible; }
    // The circle or arc through three points as a line strip.
    void Cercle(const XPoint3& a, const XPoint3& b, const XPoint3& c, bool plein);

    static constexpr uint32_t kAucunPattern = 0xFFFFFFFFu;
    uint32_t fPatternCourant = kAucunPattern;
    uint8_t fImage[8][8][4] = {};
    unsigned char fResetRepere = 1;
    XPoint3 fOrigineTexture;
    XVecteur3 fAxeS;
    XVecteur3 fAxeT;
    const uint8_t* fPixels = nullptr;
    int32_t fLargeurTexture = 0;
    int32_t fHauteurTexture = 0;
    uint32_t fTypeLigne = 0;
    uint32_t fNbImages = 0;
    // The frames this visitor records are drawn with front faces outlined
    // (lines only).
    bool fFacesEnLignes = false;
};

class ProcDessinGLS : public ProcDessinGL {
public:
    ProcDessinGLS(TDessin* dessin, int32_t mode);

    int16_t ActionPlume(uint32_t texture, uint32_t epaisseur, uint32_t couleur, uint32_t pattern) override;
    int16_t ActionFac3(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) override;
};

// The last pen colour an OpenGL visitor set, as 16-bit components.
extern uint16_t gRGB[3];

// The application's pictures (resources/pictures/<number>.svg) as OpenGL
// texture images: 8-bit R, G, B, 255 per pixel, rows from the top. Made once
// per picture number (1 to 32767) while the table exists, from launch (when
// OpenGL is available) to exit; width and height are the picture's frame.
// Null for a number of 0 or less, without the table, or for a picture that
// cannot be read (asked again at the next call).
const uint8_t* GetBMPFromPICT(int16_t numero, int32_t& largeur, int32_t& hauteur);
void CreerTableBMP();
void LibererTableBMP();
bool TableBMPExiste();
