/*
 * Walks a database with a visitor, and turns the primitives of exploded elements into new elements
 * of a target base. Do hands each accepted record to the visitor according to its mode. For a
 * segment, circle, arc or text, ProcExplose builds a record with NouvelElement, fills in its
 * geometry, stamps the current pen on it with Ajouter and enters it with AjouterNouvelElement.
 * Pens and text styles must therefore arrive before the primitives that use them. Points and
 * facets create nothing.
 */
#include "database/ProcExplose.h"

#include "database/BaseDD.h"
#include "database/ElemFabrique.h"
#include "database/ProcDessin.h"
#include "database/ServicesBDD.h"
#include "database/ServicesElements.h"
#include "values/ElemParam.h"
#include "values/ParamServices.h"

namespace kiv::database {

// Builds the record in storage obtained from the base but does not enter it: the caller must add
// it or run its destructor, and never delete it. The answer is null for a null base, a type the
// factory cannot build, or no room. The parameters are copied from the model element when there is
// one.
ElemBase* NouvelElement(BaseDD* base, int32_t type, ElemBase* parametres) {
    if (base == nullptr) {
        return nullptr;
    }
    const GenreElem* genre = ElemFabrique::Trouver(type);
    if (genre == nullptr || genre->construire == nullptr) {
        return nullptr;
    }
    void* place = base->GetNouveau(genre->taille);
    if (place == nullptr) {
        return nullptr;
    }
    ElemBase* e = genre->construire(place);
    e->SetTaille(genre->taille);
    e->SetTailleMax(genre->taille);
    if (parametres != nullptr) {
        ElemParam params;
        parametres->GetElemParam(&params);
        e->IElemBase(base, &params);
    } else {
        e->IElemBase(base, nullptr);
    }
    return e;
}

// wasLocked is the state the caller read before touching the base. The lock is released on failure
// as well as on success, and a negative identifier becomes -1.
int16_t AjouterNouvelElement(BaseDD* base, ElemBase* element, bool wasLocked) {
    const int32_t id = base->AjouterElement(element, 0, 0);
    if (!wasLocked) {
        base->Unlock();
    }
    return id < 0 ? int16_t(-1) : int16_t(0);
}

int16_t Do(BaseDD* base, ProcAction& visiteur) {
    if (base == nullptr) {
        return 0;
    }
    const bool wasLocked = base->IsLocked();
    // The count is read once, so records that the visitor appends to this same base are not
    // visited: with 3 at the start, new records 4 and 5 are left out.
    const uint32_t n = base->GetNbElem();
    for (uint32_t id = 1; id <= n; ++id) {
        ElemBase* e = base->GetElem(id);
        if (e == nullptr || visiteur.ActionOnElem(e) == 0) {
            continue;
        }
        // Read again for each record, after ActionOnElem, so a visitor may choose the mode record
        // by record.
        const int32_t mode = visiteur.GetMode();
        if (mode == ProcAction::kExplose || mode == ProcAction::kExploseFaces) {
            e->DoExplosion(visiteur);
        } else if (mode == ProcAction::kTrace) {
            // Only drawing visitors walk in mode 3.
            if (auto* dessin = dynamic_cast<ProcDessin*>(&visiteur)) {
                e->DoTrace(*dessin);
            }
        }
    }
    if (!wasLocked) {
        base->Unlock();
    }
    return 0;
}

}  // namespace kiv::database

using kiv::database::AjouterNouvelElement;
using kiv::database::GetServicesElements;
using kiv::database::NouvelElement;

ProcExplose::ProcExplose() : ProcExplose(nullptr) {}

// Without a target, pen changes are still recorded, but the operations that create an element or a
// style answer -1.
ProcExplose::ProcExplose(BaseDD* cible)
    : fBaseCible(cible),
      fOrigine(0),
      fTexturePlume(0),
      fEpaisseurPlume(0),
      fCouleurPlume(kiv::values::CouleurPalette(0)),
      fBrossePlume(0),
      fStyle(0) {
    fMode = kExplose;
    fCouleurPropre = 1;
}

// Leaves params untouched when there is no target or no origin element, so the caller must give it
// usable values first.
void ProcExplose::GetElemParam(ElemParam* params) {
    if (fBaseCible == nullptr || params == nullptr) {
        return;
    }
    const bool wasLocked = fBaseCible->IsLocked();
    ElemBase* origine = fBaseCible->GetElem(fOrigine);
    if (origine != nullptr) {
        origine->GetElemParam(params);
    }
    if (!wasLocked) {
        fBaseCible->Unlock();
    }
}

int16_t ProcExplose::ActionPlume(uint32_t texture, uint32_t epaisseur, uint32_t couleur, uint32_t pattern) {
    fTexturePlume = texture;
    fEpaisseurPlume = epaisseur;
    fCouleurPlume = couleur;
    fBrossePlume = pattern;
    return 0;
}

int16_t ProcExplose::ActionPnt(const XPoint3&) {
    return 0;
}

int16_t ProcExplose::ActionFac3(const XPoint3&, const XPoint3&, const XPoint3&) {
    return 0;
}

int16_t ProcExplose::ActionFac4(const XPoint3&, const XPoint3&, const XPoint3&, const XPoint3&) {
    return 0;
}

// Adds nothing to the base despite its name. It runs after NouvelElement so that the current pen
// replaces the attributes the record was initialised with.
int16_t ProcExplose::Ajouter(ElemBase* e, uint32_t flags) {
    e->SetTexture(static_cast<int16_t>(fTexturePlume));
    e->SetEpaisseur(static_cast<int16_t>(fEpaisseurPlume));
    e->SetCouleur(fCouleurPlume);
    e->SetBrosse(fBrossePlume);
    e->FlagON(flags);
    return 0;
}

int16_t ProcExplose::ActionSeg(const XPoint3& p1, const XPoint3& p2) {
    if (fBaseCible == nullptr) {
        return -1;
    }
    // Read before GetElem and the allocation, while the lock state is still the caller's, so that
    // each exit can restore it.
    const bool wasLocked = fBaseCible->IsLocked();
    ElemBase* e = NouvelElement(fBaseCible, ElemType::kSegment3, fBaseCible->GetElem(fOrigine));
    if (e == nullptr) {
        if (!wasLocked) fBaseCible->Unlock();
        return -1;
    }
    GetServicesElements().SetExtremites(e, p1, p2);
    Ajouter(e, ElemFlag::kSelection);
    return AjouterNouvelElement(fBaseCible, e, wasLocked);
}

int16_t ProcExplose::Cercle(const XPoint3& depart, const XPoint3& fin, const XPoint3& inter, bool plein) {
    if (fBaseCible == nullptr) {
        return -1;
    }
    const bool wasLocked = fBaseCible->IsLocked();
    ElemBase* e = NouvelElement(fBaseCible, ElemType::kCercle, fBaseCible->GetElem(fOrigine));
    if (e == nullptr) {
        if (!wasLocked) fBaseCible->Unlock();
        return -1;
    }
    GetServicesElements().SetPointsCercle(e, depart, fin, inter);
    // Arcs and full circles share one element type; this flag tells them apart.
    e->SetFlag(ElemFlag::kPleinCercle, plein);
    Ajouter(e, ElemFlag::kSelection);
    return AjouterNouvelElement(fBaseCible, e, wasLocked);
}

int16_t ProcExplose::ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    return Cercle(a, b, c, false);
}

int16_t ProcExplose::ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    // The last two points change places because Cercle expects start, end, then the point between.
    // A circle through P1, P2, P3 is stored from P1 to P3 through P2, whereas an arc already
    // arrives with its middle point last.
    return Cercle(a, c, b, true);
}

int16_t ProcExplose::ActionStyleTxt(StyleTexte& style) {
    if (fBaseCible == nullptr) {
        return -1;
    }
    // The identifier is kept for the texts that follow; texts sent before any style use 0.
    fStyle = GetServicesElements().AjouterStyleTexte(fBaseCible, style);
    return 0;
}

int16_t ProcExplose::ActionTxt(const XPoint3& origine, const XVecteur3& hauteur, const XVecteur3& largeur, double,
                               double, const char* texte) {
    if (fBaseCible == nullptr) {
        return -1;
    }
    const bool wasLocked = fBaseCible->IsLocked();
    ElemBase* e = NouvelElement(fBaseCible, ElemType::kTexte, fBaseCible->GetElem(fOrigine));
    if (e == nullptr) {
        if (!wasLocked) fBaseCible->Unlock();
        return -1;
    }
    // On refusal the destructor is called by hand, since the storage belongs to the base and must
    // not be freed here. A null text is stored as an empty one.
    if (GetServicesElements().SetTexte(e, texte != nullptr ? texte : "", origine, hauteur, largeur, fStyle) != 0) {
        // The record stays unadded at the end of the block: the next one
        // takes its place.
        e->~ElemBase();
        if (!wasLocked) fBaseCible->Unlock();
        return -1;
    }
    Ajouter(e, ElemFlag::kSelection | ElemFlag::kPleinCercle);
    return AjouterNouvelElement(fBaseCible, e, wasLocked);
}
