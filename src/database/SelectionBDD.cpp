/*
 * Selects, groups, hides and moves elements between layers by walking the whole database and
 * changing flags on the records. Where the view must follow at once, a Passe object erases an
 * element before its flags change and draws it afterwards. The selections that follow relations
 * between elements work in steps: clear a shared mark on all records, mark the related ones, then
 * select in a last walk. The functions taking an ElemListe and a data pointer are callbacks for
 * one record, as DoToAll runs them; the drawing list is maintained from totals gathered per
 * drawing number.
 */
#include "database/SelectionBDD.h"

#include <vector>

#include "database/BaseDD.h"
#include "database/DessinBDD.h"
#include "database/ECalque.h"
#include "database/EReglageCalque.h"
#include "database/Groupe.h"
#include "database/TraceFamille.h"
#include "foundation/DFlag.h"
#include "foundation/ListeTrier.h"

namespace kiv::database {

namespace {

// The mark lives in the flags of the records themselves, so one marking at a time can be under
// way, and each selection that uses it clears it everywhere first.
constexpr uint32_t kMarque = ElemFlag::kMarquePropagation;

// Walks every record with its lock taken, releasing the locks at the end
// unless the list was locked on entry.
template <class F>
void PourTous(BaseDD* base, F&& f) {
    if (base == nullptr) {
        return;
    }
    const bool wasLocked = base->IsLocked();
    // The count is taken once: records that f appends are not visited. Locks add up over the walk,
    // which keeps the pointers f has stored usable until the end.
    const uint32_t n = base->GetNbElem();
    for (uint32_t id = 1; id <= n; ++id) {
        ElemBase* e = base->GetElem(id);
        if (e != nullptr) {
            f(e, id);
        }
    }
    if (!wasLocked) {
        base->Unlock();
    }
}

// The drawing pass of a document's view: erasing before a change and
// drawing after it.
class Passe {
public:
    // With `ouvrir` false the object still erases and draws, but leaves BeginDrawing and
    // EndDrawing to the caller. Without a drawing context it does nothing.
    Passe(BaseDD* base, TKivDoc* document, bool ouvrir)
        : fBase(base),
          fDessin(document != nullptr ? GetServicesTrace().GetDessin(document) : nullptr),
          fContexte(Contexte(fDessin)),
          fOuverte(ouvrir && fContexte != nullptr) {
        if (fOuverte) {
            fContexte->BeginDrawing(0);
        }
    }
    ~Passe() {
        if (fOuverte) {
            fContexte->EndDrawing(fBase);
        }
    }
    Passe(const Passe&) = delete;
    Passe& operator=(const Passe&) = delete;

    bool OpenGL() const { return fContexte != nullptr && fContexte->UseOpenGL(); }
    // Under OpenGL nothing is erased one by one; the selection code sets kListeGL on the element
    // instead.
    void Effacer(ElemBase* e) {
        if (fContexte != nullptr && !fContexte->UseOpenGL()) {
            EffaceFamille(*e, fDessin);
        }
    }
    void Tracer(ElemBase* e) {
        if (fContexte != nullptr) {
            e->TraceFamille(fDessin);
        }
    }

private:
    // Members are initialised in this order, and it matters: the context is obtained from fDessin,
    // and fOuverte depends on the context.
    BaseDD* fBase;
    TDessin* fDessin;
    DessinBDD* fContexte;
    bool fOuverte;
};

// Erasing comes first, while the element still has the flags it was drawn with; drawing after the
// change then shows it selected.
void Selectionner(Passe& passe, ElemBase* e) {
    passe.Effacer(e);
    e->FlagON(ElemFlag::kSelection | ElemFlag::kListeGL);
    passe.Tracer(e);
}

void Marquer(BaseDD* base, uint32_t id) {
    if (id == 0) {
        return;
    }
    ElemBase* e = base->GetElem(id);
    if (e != nullptr) {
        e->FlagON(kMarque);
    }
}

// Calls f(id1, id2) for every constrained point of the element's history.
template <class F>
void PourPoints(ElemBase* e, F&& f) {
    Historique* h = nullptr;
    if (e->GetHistorique(&h) != 0 || h == nullptr) {
        return;
    }
    // Points are numbered from 1. An identifier of 0 may be passed on, which Marquer ignores.
    for (uint32_t i = 1; i <= h->GetNbPntC(); ++i) {
        PntC* p = nullptr;
        if (h->GetPntCPtr(&p, i) == 0 && p != nullptr) {
            f(p->GetId1(), p->GetId2());
        }
    }
}

// The selected elements marked: selected and drawn, the mark cleared.
void SelectionnerMarques(BaseDD* base, TKivDoc* document) {
    Passe passe(base, document, true);
    PourTous(base, [&](ElemBase* e, uint32_t) {
        if (e->Is(kMarque)) {
            passe.Effacer(e);
            e->FlagON(ElemFlag::kSelection | ElemFlag::kListeGL);
            // The mark goes before the element is drawn, so no marked element is left behind by
            // this walk.
            e->FlagOFF(kMarque);
            passe.Tracer(e);
        }
    });
}

int16_t EtatCalque(BaseDD* base, uint16_t n) {
    LCalque* calques = base->GetListeCalque();
    if (calques == nullptr) {
        return 0;
    }
    // The layer list has locks of its own; they are released here unless the caller already held
    // them. A missing list or layer gives state 0.
    const bool wasLocked = calques->IsLocked();
    ECalque* c = calques->GetCalque(n);
    const int16_t etat = c != nullptr ? c->GetState() : 0;
    if (!wasLocked) {
        calques->Unlock();
    }
    return etat;
}

}  // namespace

// `passeOuverte` true makes this function open and close the drawing pass itself; with false that
// remains the caller's part, though elements are still erased and redrawn.
void DeselectAll(BaseDD* base, TKivDoc* document, bool passeOuverte) {
    Passe passe(base, document, passeOuverte);
    PourTous(base, [&](ElemBase* e, uint32_t) {
        if (e->Is(ElemFlag::kTestSelection)) {
            passe.Effacer(e);
            e->FlagOFF(ElemFlag::kSelection);
            e->FlagON(ElemFlag::kListeGL);
            passe.Tracer(e);
        }
    });
}

void SelectAll(BaseDD* base, TKivDoc* document) {
    Passe passe(base, document, true);
    PourTous(base, [&](ElemBase* e, uint32_t) {
        if (e->Is(0x83E2)) {
            Selectionner(passe, e);
        }
    });
}

void SelectConjoint(BaseDD* base, TKivDoc* document) {
    if (base == nullptr) {
        return;
    }
    // Clearing needs a walk of its own: the next one marks elements both before and after the
    // current one, and clearing along the way would wipe marks just set.
    PourTous(base, [](ElemBase* e, uint32_t) { e->FlagOFF(kMarque); });
    PourTous(base, [&](ElemBase* e, uint32_t id) {
        if (!e->Is(0x3E1)) {
            return;
        }
        uint32_t garde = base->GetNbElem();
        // Two elements are joined when they share a child. If child 9 has father 3 and mother 5,
        // visiting 3 marks 5 and visiting 5 marks 3. The counter `garde` stops the walk if the
        // chain of children loops.
        for (ElemBase* c = e->GetFirstEnfant(); c != nullptr && garde-- > 0; c = e->GetNextEnfant(c)) {
            if (c->GetIDPere() == id) {
                Marquer(base, c->GetIDMere());
            }
            if (c->GetIDMere() == id) {
                Marquer(base, c->GetIDPere());
            }
        }
    });
    SelectionnerMarques(base, document);
}

void SelectAntecedant(BaseDD* base, TKivDoc* document) {
    if (base == nullptr) {
        return;
    }
    PourTous(base, [](ElemBase* e, uint32_t) { e->FlagOFF(kMarque); });
    PourTous(base, [&](ElemBase* e, uint32_t) {
        if (e->Is(0x43E1)) {
            // Goes from an element to those its history refers to: a point with identifiers 3 and
            // 0 marks element 3 alone.
            PourPoints(e, [&](uint32_t id1, uint32_t id2) {
                Marquer(base, id1);
                Marquer(base, id2);
            });
        }
    });
    Passe passe(base, document, true);
    PourTous(base, [&](ElemBase* e, uint32_t) {
        if (e->Is(0x408002)) {
            Selectionner(passe, e);
        }
        // Cleared on every element, selected or not, so that no mark outlives the call.
        e->FlagOFF(kMarque);
    });
}

void SelectDependant(BaseDD* base, TKivDoc* document) {
    if (base == nullptr) {
        return;
    }
    PourTous(base, [](ElemBase* e, uint32_t) { e->FlagOFF(kMarque); });
    const bool wasLocked = base->IsLocked();
    const uint32_t n = base->GetNbElem();
    for (uint32_t id = 1; id <= n; ++id) {
        ElemBase* e = base->GetElem(id);
        if (e == nullptr || !e->Is(0x3E1)) {
            continue;
        }
        // The reverse search: each candidate's history is read for a reference to `id`. It starts
        // after `id`, so for element 4 of 10 the elements 5 to 10 are examined. Histories are read
        // again for each outer element, so the time grows with the square of the element count.
        for (uint32_t j = id + 1; j <= n; ++j) {
            ElemBase* d = base->GetElem(j);
            if (d == nullptr || !d->Is(0xC3E2)) {
                continue;
            }
            PourPoints(d, [&](uint32_t id1, uint32_t id2) {
                if (id1 == id || id2 == id) {
                    d->FlagON(kMarque);
                }
            });
        }
    }
    if (!wasLocked) {
        base->Unlock();
    }
    SelectionnerMarques(base, document);
}

// Gives the match with the lowest identifier. The locks taken on the way are not released, whether
// or not one is found, so the pointer stays usable until the caller unlocks.
ElemBase* PremierSelectionner(BaseDD* base, int32_t type) {
    if (base == nullptr) {
        return nullptr;
    }
    const uint32_t n = base->GetNbElem();
    for (uint32_t id = 1; id <= n; ++id) {
        ElemBase* e = base->GetElem(id);
        if (e != nullptr && e->GetType() == type && e->Is(ElemFlag::kTestSelection)) {
            return e;
        }
    }
    return nullptr;
}

uint32_t Selection2Calque(BaseDD* base, TKivDoc* document, uint16_t calque, bool famille) {
    if (base == nullptr) {
        return 0;
    }
    const int16_t etat = EtatCalque(base, calque);
    uint32_t deplaces = 0;
    Passe passe(base, document, true);
    PourTous(base, [&](ElemBase* e, uint32_t) {
        if (!e->Is(ElemFlag::kTestSelection)) {
            return;
        }
        // Erased before the move, while the element still counts as displayed, and only when the
        // target layer is hidden.
        if (e->Is(ElemFlag::kCalqueAffiche) && etat == ECalque::kCache && !passe.OpenGL()) {
            passe.Effacer(e);
        }
        if (famille) {
            e->SetCalqueFamille(calque);
        } else {
            e->SetCalque(calque);
        }
        // The flag is read again after the move: an element not shown at this point is drawn if
        // its new layer is active or visible.
        if (!e->Is(ElemFlag::kCalqueAffiche) && (etat == ECalque::kActif || etat == ECalque::kVisible)) {
            passe.Tracer(e);
        }
        // Counts the selected elements, including those that were already on the layer; children
        // moved along with their family add nothing of their own.
        ++deplaces;
    });
    return deplaces;
}

uint32_t Grouper(BaseDD* base, ElemParam* params, bool selectionne, uint32_t from, unsigned char reserve,
                 bool all) {
    if (base == nullptr) {
        return 0;
    }
    // Unless `all` is given, a group needs at least two selected elements from `from` onwards.
    if (!all && base->GetNbSelection(from) <= 1) {
        return 0;
    }
    const bool wasLocked = base->IsLocked();
    Groupe* groupe = base->Nouveau<Groupe>();
    if (groupe == nullptr) {
        if (!wasLocked) base->Unlock();
        return 0;
    }
    groupe->IElement3D(base, params);
    if (base->AjouterElement(groupe, reserve, 0) < 0 || groupe->GetID() == 0) {
        if (!wasLocked) base->Unlock();
        return 0;
    }
    const uint32_t idGroupe = groupe->GetID();
    // The group is added before its children are linked because they need its identifier, and its
    // pointer is taken again from the database. The loop below stops before that identifier, so
    // the group cannot contain itself.
    groupe = static_cast<Groupe*>(base->GetElem(idGroupe));
    ElemBase* precedent = nullptr;
    for (uint32_t i = from; i < idGroupe; ++i) {
        ElemBase* e = base->GetElem(i);
        if (e == nullptr) {
            continue;
        }
        // An element that already belongs to a family keeps its father; a
        // dead one is never grouped.
        const bool pris = e->Is(ElemFlag::kTestSelection) ||
                          (all && e->Is(ElemFlag::kIndependant) && !e->Is(ElemFlag::kMort));
        if (!pris || e->GetIDPere() != 0) {
            continue;
        }
        e->FlagOFF(0x8003);
        // Each child starts as the end of the chain and is linked when the next one is found.
        // Children 4, 7 and 9 give first child 4, then 4 to 7, 7 to 9, and 9 to 0.
        e->SetIDFrereP(0);
        e->SetIDPere(idGroupe);
        if (precedent == nullptr) {
            groupe->SetIDFils(i);
        } else {
            precedent->SetIDFrereP(i);
        }
        precedent = e;
    }
    groupe->FlagON(0x87E2);
    if (selectionne) {
        groupe->FlagON(ElemFlag::kSelection);
    }
    groupe->Modified();
    if (!wasLocked) {
        base->Unlock();
    }
    return idGroupe;
}

void Degrouper(BaseDD* base) {
    if (base == nullptr) {
        return;
    }
    PourTous(base, [&](ElemBase* e, uint32_t) {
        if (e->GetType() != ElemType::kGroupe || !e->Is(ElemFlag::kTestSelection)) {
            return;
        }
        e->FlagOFF(0x87E2);
        // The children are collected before any is detached: clearing a sibling link during the
        // walk would cut the chain and lose the rest.
        std::vector<ElemBase*> enfants;
        uint32_t garde = base->GetNbElem();
        for (ElemBase* c = e->GetFirstEnfant(); c != nullptr && garde-- > 0; c = e->GetNextEnfant(c)) {
            enfants.push_back(c);
        }
        for (ElemBase* c : enfants) {
            c->FlagON(0x87E3);
            c->SetIDPere(0);
            c->SetIDFrereP(0);
        }
        // The group lets go of its children before it is killed, since they live on as independent
        // elements.
        e->SetIDFils(0);
        e->Tuer(base->GetNOFonc());
    });
    // Compaction waits until the walk is over and its record pointers are no longer in use.
    base->Compacter();
}

// The flag has the opposite sense: an element is hidden when kNonCache is off.
void Cacher(BaseDD* base) {
    PourTous(base, [](ElemBase* e, uint32_t) {
        if (e->Is(ElemFlag::kTestSelection)) e->FlagOFF(ElemFlag::kNonCache);
    });
}

void AnnulerCacher(BaseDD* base) {
    PourTous(base, [](ElemBase* e, uint32_t) { e->FlagON(ElemFlag::kNonCache); });
}

void InverserCacher(BaseDD* base) {
    PourTous(base, [](ElemBase* e, uint32_t) {
        // Elements with a father or a mother keep their flag, so families are switched through
        // their top element.
        if (e->GetIDPere() == 0 && e->GetIDMere() == 0) e->FlagONOFF(ElemFlag::kNonCache);
    });
}

void Isoler(BaseDD* base) {
    PourTous(base, [](ElemBase* e, uint32_t) {
        if (e->Is(ElemFlag::kAffichage) && !e->Is(ElemFlag::kSelection) && e->GetIDPere() == 0 &&
            e->GetIDMere() == 0) {
            e->FlagOFF(ElemFlag::kNonCache);
        }
    });
}

void CacherParCalque(BaseDD* base) {
    PourTous(base, [](ElemBase* e, uint32_t) { e->UpdateCalque(); });
}

// Answers 0 when at least one element of the genre was found, 1 when none was or the arguments are
// refused. Mode 1 shows the genre in full, 2 simplified, 3 not at all. Genres are compared on the
// low byte, so 0x10C matches 12.
int16_t UpdateFlagAffichageBDD(BaseDD* base, int32_t genre, int32_t mode) {
    if (base == nullptr || mode < 1 || mode > 3)
        return 1;
    bool trouve = false;
    for (uint32_t i = 1; i <= base->GetNbElem(); ++i) {
        auto* e = static_cast<ElemBase*>(base->GetElement(i));
        if (e == nullptr || (e->GetType() & 0xFF) != (genre & 0xFF))
            continue;
        trouve = true;
        if (mode == 1) {
            e->FlagOFF(ElemFlag::kSimplifie);
            e->FlagON(ElemFlag::kGenreAffiche);
        } else if (mode == 2) {
            e->FlagON(ElemFlag::kSimplifie | ElemFlag::kGenreAffiche);
        } else {
            e->FlagOFF(ElemFlag::kSimplifie | ElemFlag::kGenreAffiche);
        }
        e->FlagON(ElemFlag::kListeGL);
    }
    // Released whatever the state on entry: a caller that held record pointers must take them
    // again.
    base->Unlock();
    base->Modified(1);
    return trouve ? 0 : 1;
}

// Number 0, an unknown set and an erased one are treated alike: all layers become active and no
// element is held back by its layer.
void ShowOnlyDrawingAndLayer(BaseDD* base, uint32_t dessin, uint32_t numReglage) {
    if (base == nullptr) {
        return;
    }
    LCalque* calques = base->GetListeCalque();
    LReglageCalque* reglages = base->GetReglageCalque();
    const bool reglagesLocked = reglages != nullptr && reglages->IsLocked();
    EReglageCalque* reglage = nullptr;
    if (reglages != nullptr && numReglage != 0) {
        reglage = static_cast<EReglageCalque*>(reglages->GetElementFast(numReglage));
        if (reglage != nullptr && reglage->EstEffacable()) {
            reglage = nullptr;  // an erased set
        }
    }
    if (calques != nullptr) {
        if (reglage != nullptr) {
            reglage->GetState(calques);
        } else {
            const bool wasLocked = calques->IsLocked();
            for (uint32_t i = 1; i <= calques->GetNbElem(); ++i) {
                ECalque* c = calques->GetCalque(i);
                if (c != nullptr) c->SetState(ECalque::kActif);
            }
            if (!wasLocked) calques->Unlock();
        }
    }
    PourTous(base, [&](ElemBase* e, uint32_t) {
        e->FlagON(ElemFlag::kAffichageEcran);
        // Both flags are cleared first and set again below only if the element passes, so nothing
        // remains from the previous view.
        e->FlagOFF(ElemFlag::kDansDessin | ElemFlag::kCalqueAffiche);
        if (e->GetDrawingFlag().IsOn(dessin)) {
            e->FlagON(ElemFlag::kDansDessin);
        }
        bool montre = reglage == nullptr;
        if (!montre) {
            // A layer the set does not know gives null, and its elements stay off.
            const uint16_t* pos = reglage->GetCalquePos(e->GetCalque());
            // A stored state with 8 added (not displayable) is neither 1
            // nor 2: that layer's elements stay off.
            if (pos != nullptr) {
                montre = *pos == ECalque::kActif || *pos == ECalque::kVisible;
            }
        }
        if (montre) {
            e->FlagON(ElemFlag::kCalqueAffiche);
        }
        e->FlagOFF(ElemFlag::kSelection);
        if (e->GetType() == ElemType::kPntB) {
            e->FlagOFF(ElemFlag::kGenreAffiche);
        }
    });
    // Released only now, because the walk above reads `reglage` for each element.
    if (reglages != nullptr && !reglagesLocked) {
        reglages->Unlock();
    }
}

void ShowAllDrawing(ElemListe* record, void*) {
    static_cast<ElemBase*>(record)->FlagON(ElemFlag::kDansDessin);
}

// `data` points to the drawing number; when it is null the element ends up in no drawing.
void ShowOnlyDrawing(ElemListe* record, void* data) {
    auto* e = static_cast<ElemBase*>(record);
    e->FlagOFF(ElemFlag::kDansDessin);
    if (data != nullptr && e->GetDrawingFlag().IsOn(*static_cast<uint32_t*>(data))) {
        e->FlagON(ElemFlag::kDansDessin);
    }
}

void ActionSetDFlag(ElemListe* record, void* data) {
    auto* e = static_cast<ElemBase*>(record);
    if (data != nullptr && e->Is(ElemFlag::kTestSelection)) {
        e->SetDrawingFlags(*static_cast<DFlag*>(data));
    }
}

void ActionSetCalque(ElemListe* record, void* data) {
    auto* e = static_cast<ElemBase*>(record);
    if (data != nullptr && e->Is(ElemFlag::kTestSelection)) {
        e->SetCalque(*static_cast<uint16_t*>(data));
    }
}

// `data` must point to at least 129 counters, as drawing numbers 1 to 128 serve directly as
// indexes and entry 0 is unused. An element in drawings 2 and 5 adds one to each of those entries.
void ActionCompterDrawing(ElemListe* record, void* data) {
    if (data == nullptr) {
        return;
    }
    auto* compte = static_cast<uint32_t*>(data);
    const DFlag flags = static_cast<ElemBase*>(record)->GetDrawingFlag();
    for (uint32_t n = 1; n <= 128; ++n) {
        if (flags.IsOn(n)) ++compte[n];
    }
}

void Action(ElemListe* record, void*) {
    static_cast<ElemBase*>(record)->FlagON(ElemFlag::kDansClip);
}

void CompacteListe(BaseDD* base) {
    if (base == nullptr) {
        return;
    }
    ListeTrier* dessins = base->GetDrawingListe();
    if (dessins == nullptr) {
        return;
    }
    uint32_t compte[129] = {};
    base->DoToAll(&ActionCompterDrawing, compte);
    const bool wasLocked = dessins->IsLocked();
    const uint32_t n = dessins->GetNbElem();
    for (uint32_t i = 1; i <= n && i <= 128; ++i) {
        ElemListe* d = dessins->GetElementFast(i);
        // A drawing no element belongs to is erased; those numbered above 128 have no counter and
        // are left alone.
        if (d != nullptr && compte[i] == 0) {
            d->Effacer();
        }
    }
    if (!wasLocked) {
        dessins->Unlock();
    }
    dessins->Trier(0);
}

void MAJListeElemD(BaseDD* base) {
    if (base == nullptr) {
        return;
    }
    ListeTrier* dessins = base->GetDrawingListe();
    const GenreAnnexe* genre = ListeAnnexe::Genre(Annexe::kDrawing);
    if (dessins == nullptr || genre == nullptr || genre->fixerTaille == nullptr) {
        return;
    }
    int32_t taille[129] = {};
    PourTous(base, [&](ElemBase* e, uint32_t) {
        const DFlag flags = e->GetDrawingFlag();
        for (uint32_t n = 1; n <= 128; ++n) {
            // An element counts in full in each of its drawings: a 400-byte record in drawings 1
            // and 3 adds 400 to both.
            if (flags.IsOn(n)) taille[n] += static_cast<int32_t>(e->GetTaille());
        }
    });
    const bool wasLocked = dessins->IsLocked();
    const uint32_t n = dessins->GetNbElem();
    for (uint32_t i = 1; i <= n && i <= 128; ++i) {
        ElemListe* d = dessins->GetElementFast(i);
        if (d != nullptr) {
            genre->fixerTaille(d, taille[i]);
        }
    }
    if (!wasLocked) {
        dessins->Unlock();
    }
}

}  // namespace kiv::database

namespace {
// One editor serves all databases. Until it is installed, EditAll and EditAllPntB answer false;
// they share it and differ only in the last argument, true for the PntB form.
BaseDD::EditeurSelection gEditeurSelection = nullptr;
}  // namespace

void BaseDD::SetEditeurSelection(EditeurSelection editeur) { gEditeurSelection = editeur; }
BaseDD::EditeurSelection BaseDD::GetEditeurSelection() { return gEditeurSelection; }
bool BaseDD::EditAll(TKivDoc* document) {
    return gEditeurSelection != nullptr && gEditeurSelection(*this, document, false);
}
bool BaseDD::EditAllPntB(TKivDoc* document) {
    return gEditeurSelection != nullptr && gEditeurSelection(*this, document, true);
}
