// PTexte: where a text's outline face is drawn from (origin, character
// height and width vectors, paragraph width), so that a perspective face
// result can draw the text again.
#pragma once

#include "geometry/PtVecX3.h"
#include "perspective/PGeo.h"

class PTexte : public PGeo {
public:
    // Origin and both vectors zero; the paragraph width is set by an Init.
    PTexte() : fOrigine(0, 0, 0), fHauteur(0, 0, 0), fLargeur(0, 0, 0) {}
    PTexte(const PTexte& t) { Init(t); }
    PTexte& operator=(const PTexte& t) {
        Init(t);
        return *this;
    }

    void Init() {
        fOrigine = XPoint3(0, 0, 0);
        fHauteur = XVecteur3(0, 0, 0);
        fLargeur = XVecteur3(0, 0, 0);
        fLargeurParagraphe = 0;
    }
    void Init(const XPoint3& origine, const XVecteur3& hauteur, const XVecteur3& largeur,
              double paragraphe) {
        fOrigine = origine;
        fHauteur = hauteur;
        fLargeur = largeur;
        fLargeurParagraphe = paragraphe;
    }
    void Init(const PTexte& t) { Init(t.fOrigine, t.fHauteur, t.fLargeur, t.fLargeurParagraphe); }

    const XPoint3& GetOrigine() const { return fOrigine; }
    const XVecteur3& GetHauteur() const { return fHauteur; }
    const XVecteur3& GetLargeur() const { return fLargeur; }
    double GetLargeurParagraphe() const { return fLargeurParagraphe; }

private:
    XPoint3 fOrigine;
    XVecteur3 fHauteur;
    XVecteur3 fLargeur;
    double fLargeurParagraphe;
};
