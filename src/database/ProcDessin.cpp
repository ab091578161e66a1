/*
 * Passes the primitives on to the drawing context of a view, and remembers the pen colour, the
 * pattern and the path's current point between calls. Without a context the drawing is skipped,
 * yet this state is still kept and the answer is still 0. A path is sent as a start, a move, its
 * lines and an end. Triangles and quadrilaterals draw nothing here.
 */
#include "database/ProcDessin.h"

#include "database/DessinBDD.h"

using kiv::database::Contexte;

ProcDessin::ProcDessin()
    : fDessin(nullptr), fContexte(nullptr), fGreenFirst(0), fCouleurPlume(0), fPatternPlume(0), fDebutChemin(1) {}

ProcDessin::ProcDessin(TDessin* dessin, int32_t mode)
    : fDessin(dessin), fContexte(Contexte(dessin)), fGreenFirst(0), fCouleurPlume(0), fPatternPlume(0),
      fDebutChemin(1) {
    // Assigned in the body because fMode belongs to the base class, whose constructor has already
    // set it to kExplose.
    fMode = mode;
}

int16_t ProcDessin::ActionPlume(uint32_t texture, uint32_t epaisseur, uint32_t couleur, uint32_t pattern) {
    if (fContexte != nullptr) {
        fContexte->SelectPen(static_cast<int16_t>(texture), static_cast<int16_t>(epaisseur), couleur);
        fContexte->SelectBrush(pattern, couleur);
    }
    fCouleurPlume = couleur;
    fPatternPlume = pattern;
    return 0;
}

int16_t ProcDessin::ActionPnt(const XPoint3& p) {
    if (fContexte != nullptr) {
        fContexte->StartPath();
        // The marker takes its colour from the last ActionPlume, or 0 when no pen came before it.
        fContexte->DrawMarker(&p, 1, fCouleurPlume);
        fContexte->EndPath();
    }
    return 0;
}

int16_t ProcDessin::ActionSeg(const XPoint3& p1, const XPoint3& p2) {
    if (fContexte != nullptr) {
        fContexte->StartPath();
        fContexte->DrawSeg(&p1, &p2, 1);
        fContexte->EndPath();
    }
    return 0;
}

int16_t ProcDessin::ActionPathStart() {
    if (fContexte != nullptr) {
        fContexte->StartPath();
    }
    return 0;
}

int16_t ProcDessin::ActionPathMoveTo(const XPoint3& p) {
    fPointChemin = p;
    // Nothing is drawn by a move; the flag makes the next line open a new stretch.
    fDebutChemin = 1;
    return 0;
}

int16_t ProcDessin::ActionPathLineTo(const XPoint3& p) {
    const XPoint3 depart = fPointChemin;
    const XPoint3 fin = p;
    if (fContexte != nullptr) {
        // The last argument is 1 for the first line after a move and 0 for those that continue it:
        // a move to A, then lines to B and C, give (A, B, 1) and (B, C, 0).
        fContexte->DrawSeg(&depart, &fin, fDebutChemin == 1 ? 1 : 0);
    }
    fPointChemin = fin;
    fDebutChemin = 0;
    return 0;
}

int16_t ProcDessin::ActionPathEnd() {
    if (fContexte != nullptr) {
        fContexte->EndPath();
    }
    return 0;
}

int16_t ProcDessin::ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    if (fContexte != nullptr) {
        fContexte->DrawCercle(a, b, c, true);
    }
    return 0;
}

int16_t ProcDessin::ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    if (fContexte != nullptr) {
        fContexte->DrawCercle(a, b, c, false);
    }
    return 0;
}

int16_t ProcDessin::ActionFac3(const XPoint3&, const XPoint3&, const XPoint3&) {
    return 0;
}

int16_t ProcDessin::ActionFac4(const XPoint3&, const XPoint3&, const XPoint3&, const XPoint3&) {
    return 0;
}

int16_t ProcDessin::ActionStyleTxt(StyleTexte& style) {
    if (fContexte != nullptr) {
        fContexte->SelectStyleTexte(style);
    }
    return 0;
}

int16_t ProcDessin::ActionTxt(const XPoint3& origine, const XVecteur3& hauteur, const XVecteur3& largeur,
                              double taille1, double taille2, const char* texte) {
    if (fContexte == nullptr || texte == nullptr) {
        return 0;
    }
    // A null height or width vector gives the text no direction to be laid along.
    if (hauteur.Norme() == 0.0 || largeur.Norme() == 0.0) {
        return 0;
    }
    // Only the origin is tested, so the text is drawn or dropped as a whole.
    if (fContexte->EstCache(origine)) {
        return 0;
    }
    fContexte->DrawText(origine, hauteur, largeur, taille1, taille2, texte);
    return 0;
}

unsigned char ProcDessin::GreenFirst() {
    return fGreenFirst;
}
