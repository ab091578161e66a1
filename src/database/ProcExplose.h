// The explosion visitor: turns the primitives of an element into new plain
// elements (segments, arcs, circles, texts) of a receiving database, each
// with the element parameters of the element exploded and the last pen.
// The pieces made are selected.
#pragma once

#include <cstdint>

#include "database/ProcAction.h"

class BaseDD;
class ElemParam;

class ProcExplose : public ProcAction {
public:
    ProcExplose();
    explicit ProcExplose(BaseDD* cible);

    // The element whose explosion follows; its parameters are given to
    // every element made.
    void SetOrigine(uint32_t id) { fOrigine = id; }
    uint32_t GetOrigine() const { return fOrigine; }
    // Fills the parameters from the origin element looked up in the
    // receiving database; leaves them as they are when it is absent.
    void GetElemParam(ElemParam* params);

    int16_t ActionPlume(uint32_t texture, uint32_t epaisseur, uint32_t couleur, uint32_t pattern) override;
    int16_t ActionPnt(const XPoint3& p) override;
    int16_t ActionSeg(const XPoint3& p1, const XPoint3& p2) override;
    int16_t ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionFac3(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) override;
    int16_t ActionStyleTxt(StyleTexte& style) override;
    int16_t ActionTxt(const XPoint3& origine, const XVecteur3& hauteur, const XVecteur3& largeur, double taille1,
                      double taille2, const char* texte) override;

    BaseDD* GetBaseCible() const { return fBaseCible; }
    uint32_t GetStyle() const { return fStyle; }

private:
    int16_t Cercle(const XPoint3& depart, const XPoint3& fin, const XPoint3& inter, bool plein);
    // Pen, selection and flags of a new element, then adds it.
    int16_t Ajouter(ElemBase* e, uint32_t flags);

    BaseDD* fBaseCible;
    uint32_t fOrigine;
    uint32_t fTexturePlume;
    uint32_t fEpaisseurPlume;
    uint32_t fCouleurPlume;
    uint32_t fBrossePlume;
    uint32_t fStyle;
};

namespace kiv::database {

// A new record of a registered kind built in place at the end of the
// database's data block and initialised against it, with the element
// parameters of `parametres` when given (layer, reference, drawing set,
// plane number, option bytes); null when the kind is unknown or there is no
// room. The database keeps the lock GetNouveau took.
ElemBase* NouvelElement(BaseDD* base, int32_t type, ElemBase* parametres);
// Adds it without undo snapshot; releases the database's locks unless it was
// locked before (wasLocked). 0, or -1 when it cannot be added.
int16_t AjouterNouvelElement(BaseDD* base, ElemBase* element, bool wasLocked);

// Offers every record of the database, children and dead records included,
// in identifier order, to the visitor; for each record it accepts, walk
// modes 1 and 2 call its DoExplosion and mode 3 its DoTrace. Answers 0. The
// locks are released unless the list was locked on entry.
int16_t Do(BaseDD* base, ProcAction& visiteur);

}  // namespace kiv::database
