/*
 * Redraws one element as flat segments, circles, arcs and texts in a receiving database. The
 * action methods project their points, have Nouveau build a record carrying the source's
 * parameters and pen, set the geometry, then hand the record to AjouterNouvelElement. The lock
 * state is read before Nouveau, because creation leaves the database locked and a failed creation
 * must release only a lock that was not there before. The action methods answer 0 even when
 * nothing could be added.
 */
#include "database/ProcExploseElem.h"

#include "database/BaseDD.h"
#include "database/ProcExplose.h"
#include "database/ServicesElements.h"
#include "geometry/Projection.h"

using kiv::database::AjouterNouvelElement;
using kiv::database::GetServicesElements;

ProcExploseElem::ProcExploseElem(ElemBase* source, BaseDD* cible, Projection* projection, EqListe* masques)
    : fSource(source), fBaseCible(cible), fProjectionVue(projection), fMasques(masques), fStyle(0) {
    fMode = kExplose;
    if (source != nullptr) {
        // The style is read once here for ActionTxt; a source that is neither a text nor of a kind
        // whose low byte is 12 keeps style 0.
        const int32_t type = source->GetType();
        if ((type & 0xFF) == 12 || type == ElemType::kTexte) {
            fStyle = GetServicesElements().IndexStyleTexte(source);
        }
    }
}

XPoint3 ProcExploseElem::Projette(const XPoint3& p) const {
    // Without a projection the point is simply flattened: (3, 4, 7) becomes (3, 4, 0).
    if (fProjectionVue == nullptr) {
        return XPoint3(p.x, p.y, 0.0);
    }
    // The picture's own coordinates, without the view's shift and turn.
    XPoint3 q = fProjectionVue->BDDToProj2Z0(p);
    q.z = 0.0;
    return q;
}

ElemBase* ProcExploseElem::Nouveau(int32_t type) {
    if (fBaseCible == nullptr) {
        return nullptr;
    }
    ElemBase* e = kiv::database::NouvelElement(fBaseCible, type, fSource);
    if (e == nullptr) {
        return nullptr;
    }
    if (fSource != nullptr) {
        e->SetTexture(fSource->GetTexture());
        e->SetEpaisseur(fSource->GetEpaisseur());
        e->SetCouleur(fSource->GetCouleur(0));
    }
    return e;
}

int16_t ProcExploseElem::ActionSeg(const XPoint3& p1, const XPoint3& p2) {
    if (fBaseCible == nullptr) {
        return 0;
    }
    constexpr int32_t kMaxMorceaux = 64;
    XPoint3 debuts[kMaxMorceaux];
    XPoint3 fins[kMaxMorceaux];
    int32_t nb = 1;
    debuts[0] = p1;
    fins[0] = p2;
    if (fMasques != nullptr) {
        // The masks can cut one segment into several pieces; with a count of 0 nothing is added.
        // The count is capped because the two arrays hold 64 pieces.
        nb = GetServicesElements().PartVisible(fMasques, p1, p2, debuts, fins, kMaxMorceaux);
        if (nb > kMaxMorceaux) nb = kMaxMorceaux;
    }
    for (int32_t i = 0; i < nb; ++i) {
        const bool wasLocked = fBaseCible->IsLocked();
        ElemBase* e = Nouveau(ElemType::kSegment3);
        if (e == nullptr) {
            if (!wasLocked) fBaseCible->Unlock();
            break;
        }
        GetServicesElements().SetExtremites(e, Projette(debuts[i]), Projette(fins[i]));
        if (AjouterNouvelElement(fBaseCible, e, wasLocked) != 0) {
            break;
        }
    }
    return 0;
}

int16_t ProcExploseElem::Cercle(const XPoint3& a, const XPoint3& b, const XPoint3& c, bool plein) {
    if (fBaseCible == nullptr) {
        return 0;
    }
    const bool wasLocked = fBaseCible->IsLocked();
    ElemBase* e = Nouveau(ElemType::kCercle);
    if (e == nullptr) {
        if (!wasLocked) fBaseCible->Unlock();
        return 0;
    }
    GetServicesElements().SetPointsCercle(e, Projette(a), Projette(b), Projette(c));
    e->SetFlag(ElemFlag::kPleinCercle, plein);
    AjouterNouvelElement(fBaseCible, e, wasLocked);
    return 0;
}

int16_t ProcExploseElem::ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    return Cercle(a, b, c, true);
}

int16_t ProcExploseElem::ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    return Cercle(a, b, c, false);
}

int16_t ProcExploseElem::ActionTxt(const XPoint3& origine, const XVecteur3& hauteur, const XVecteur3& largeur,
                                   double, double, const char* texte) {
    if (fBaseCible == nullptr || hauteur.Norme() == 0.0 || largeur.Norme() == 0.0) {
        return 0;
    }
    const bool wasLocked = fBaseCible->IsLocked();
    ElemBase* e = Nouveau(ElemType::kTexte);
    if (e == nullptr) {
        if (!wasLocked) fBaseCible->Unlock();
        return 0;
    }
    const XPoint3 o = Projette(origine);
    // Subtracting the projected origin leaves a pure direction: with the origin at (10, 5, 0) and
    // the tip of the height at (10, 8, 0), h is (0, 3, 0).
    const XVecteur3 h = Projette(origine + hauteur) - o;
    const XVecteur3 w = Projette(origine + largeur) - o;
    if (GetServicesElements().SetTexte(e, texte != nullptr ? texte : "", o, h, w, fStyle) != 0) {
        // The record was built in place in the database's data block, so its destructor is called
        // explicitly and nothing is freed; it has not been added yet.
        e->~ElemBase();
        if (!wasLocked) fBaseCible->Unlock();
        return 0;
    }
    e->FlagON(ElemFlag::kPleinCercle);
    AjouterNouvelElement(fBaseCible, e, wasLocked);
    return 0;
}
