// The drawing visitor: draws the primitives it receives on a view's device.
#pragma once

#include <cstdint>

#include "database/DessinBDD.h"
#include "database/ProcAction.h"

class TDessin;

class ProcDessin : public ProcAction {
public:
    ProcDessin();
    ProcDessin(TDessin* dessin, int32_t mode);

    int16_t ActionPlume(uint32_t texture, uint32_t epaisseur, uint32_t couleur, uint32_t pattern) override;
    int16_t ActionPnt(const XPoint3& p) override;
    int16_t ActionSeg(const XPoint3& p1, const XPoint3& p2) override;
    int16_t ActionPathStart() override;
    int16_t ActionPathMoveTo(const XPoint3& p) override;
    int16_t ActionPathLineTo(const XPoint3& p) override;
    int16_t ActionPathEnd() override;
    int16_t ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionFac3(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) override;
    // Passes the style of the texts that follow to the context.
    int16_t ActionStyleTxt(StyleTexte& style) override;
    int16_t ActionTxt(const XPoint3& origine, const XVecteur3& hauteur, const XVecteur3& largeur, double taille1,
                      double taille2, const char* texte) override;

    // An external picture or PDF page (a 2D insert's). The screen draws
    // those through the element's own drawing, so by default nothing; the
    // OpenGL visitors put it in the display list. 0.
    virtual int16_t ActionImage(const kiv::database::DessinBDD::ImageExterne& /*image*/) { return 0; }

    // Draw the working-plane drawing before the element.
    virtual unsigned char GreenFirst();

    TDessin* GetDessin() const { return fDessin; }
    // The context drawn on; null when the view's context is not reachable.
    kiv::database::DessinBDD* GetContexte() const { return fContexte; }
    void SetGreenFirst(unsigned char on) { fGreenFirst = on; }
    uint32_t GetCouleurPlume() const { return fCouleurPlume; }
    uint32_t GetPatternPlume() const { return fPatternPlume; }

protected:
    TDessin* fDessin;
    kiv::database::DessinBDD* fContexte;
    unsigned char fGreenFirst;
    uint32_t fCouleurPlume;
    uint32_t fPatternPlume;
    unsigned char fDebutChemin;
};
