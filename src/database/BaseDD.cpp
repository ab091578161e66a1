/*
 * Holds a document's elements as a list of records in one block, with side lists (libraries,
 * styles, layers), units and up to four undo snapshots around it. The constructors only set an
 * empty state; IBaseDD then creates the lists. A new element is built at the end of the block by
 * GetNouveau and joins the list through AjouterElement, which may take a snapshot first. Deleting
 * marks elements with the current function number noFonc, and Compacter then drops those that can
 * go. Each call of Modified raises a counter, which tells GetEncombrement when its stored box is
 * out of date.
 */
#include "database/BaseDD.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "database/DocumentBDD.h"
#include "database/ECalque.h"
#include "database/EReglageCalque.h"
#include "database/ElemFabrique.h"
#include "database/IndexFamille.h"
#include "database/IndexSpatial.h"
#include "database/ServicesBDD.h"
#include "values/ParamServices.h"
#include "foundation/Alerte.h"
#include "foundation/ListeTrier.h"
#include "foundation/TKivFile.h"
#include "foundation/TMemo.h"
#include "geometry/Projection.h"
#include "values/ELBDD.h"
#include "values/ElemParam.h"
#include "values/PrefSnap.h"
#include "values/PreferenceApp.h"
#include "values/PreferenceDoc.h"
#include "values/Unite.h"
#include "values/UniteListe.h"

// The clipboard, a database without owner or undo, made by AtLaunch and deleted by AtExit.
BaseDD* gPressePapier = nullptr;

namespace {

// Both function pointers may stay null; their callers test them before use.
BaseDD::RegenerationFonction gRegeneration = nullptr;
BaseDD::EnvironnementFonction gEnvironnement = nullptr;
TMemo* gZoneHisto = nullptr;
// Address of the locked history area, valid from AtLaunch until AtExit.
void* gZoneHistoPtr = nullptr;

// The slots in DoToAllListe's order, with the layer and layer-setting lists
// marked by -1 and -2.
constexpr int kOrdreListes[] = {static_cast<int>(Annexe::kEnvTrv), static_cast<int>(Annexe::kCoupe),
                                static_cast<int>(Annexe::kAcc3),   static_cast<int>(Annexe::kHui),
                                static_cast<int>(Annexe::kAcc2),   -1,
                                static_cast<int>(Annexe::kStyleCot), static_cast<int>(Annexe::kStyleTxt),
                                -2,                                static_cast<int>(Annexe::kDrawing),
                                static_cast<int>(Annexe::kHachure)};

}  // namespace

// ---------------------------------------------------------------------------
// Construction.

BaseDD::BaseDD() : Liste() {
    I_BaseDD();
}

BaseDD::BaseDD(BaseDD* source) : Liste() {
    // Runs before any copying so that slots the source leaves empty are null and can be deleted
    // later.
    I_BaseDD();
    SetType(kTag);
    if (source == nullptr)
        return;
    source->LClone(this);
    // Each side list is copied by the function registered for its kind; a kind that is not
    // registered, or a list the source lacks, leaves the slot null.
    for (Annexe slot : {Annexe::kAcc3, Annexe::kHui, Annexe::kAcc2}) {
        const GenreAnnexe* g = ListeAnnexe::Genre(slot);
        ListeTrier* from = source->GetAnnexe(slot);
        if (g != nullptr && from != nullptr)
            fAnnexes[static_cast<int>(slot)] = g->copier(from);
    }
    undoActif = source->undoActif;
    nbUndo = source->nbUndo;
    nbRedo = source->nbRedo;
    for (int i = 0; i < kNbUndo; ++i)
        if (source->undo[i] != nullptr)
            undo[i] = new Liste(source->undo[i]);
    for (Annexe slot : {Annexe::kEnvTrv, Annexe::kDrawing, Annexe::kCoupe, Annexe::kStyleCot, Annexe::kStyleTxt,
                        Annexe::kHachure}) {
        const GenreAnnexe* g = ListeAnnexe::Genre(slot);
        ListeTrier* from = source->GetAnnexe(slot);
        if (g != nullptr && from != nullptr)
            fAnnexes[static_cast<int>(slot)] = g->copier(from);
    }
    if (source->reglageCalque != nullptr)
        reglageCalque = new LReglageCalque(source->reglageCalque);
    if (source->listeCalque != nullptr)
        listeCalque = new LCalque(source->listeCalque);
}

// Overwrites the pointers without freeing them, so it belongs in constructors only; on a database
// in use it would lose its lists.
void BaseDD::I_BaseDD() {
    boiteMin = XPoint3();
    boiteMax = XPoint3();
    noFonc = 1;
    noFoncReserve = 1;
    for (Liste*& u : undo)
        u = nullptr;
    nbUndo = 0;
    nbRedo = 0;
    undoActif = 0;
    for (ListeTrier*& l : fAnnexes)
        l = nullptr;
    // The preferences may not exist yet when a database is built, so the unit falls back to 0 and
    // the background to 0xFFFFFF.
    indexUnite = gPref != nullptr ? gPref->fUniteCourante.Get() : 0;
    uniteLongueur = unite2 = unite3 = nullptr;
    reglageCalque = nullptr;
    listeCalque = nullptr;
    useMatrice = 0;
    matrice.Identite();
    echelle = XVecteur3(1.0, 1.0, 1.0);
    projActive = 0;
    projection_ = nullptr;
    couleurForcee = 0;
    couleur = kiv::values::CouleurPalette(0);
    boiteAccMin = XPoint3();
    boiteAccMax = XPoint3();
    boiteAccVisible = 0;
    couleurFond = gPref != nullptr ? gPref->fCouleurFond.Get() : 0xFFFFFF;
    for (uint32_t& g : glListes)
        g = 0;
    for (unsigned char& g : glEtats)
        g = 1;
    origineImpressionX.Set(0.0);
    origineImpressionY.Set(0.0);
    echelleImpression.Set(100.0);
    indexPhoto = 0;
    photo = PhotoBDD();
    origineTravail = XPoint3(0.0, 0.0, 0.0);
    normaleTravail = XVecteur3(0.0, 0.0, 1.0);
    commandeActive = 0;
    dessinCourant = 0;
    dessinsChoisis.SetON(DFlag::kTous);
    reserveBloquee = 0;
    glAFaire = 0;
    glListe = 0;
    // No box has been computed yet; GetEncombrement compares this value with the modification
    // count.
    compteurBoite = -1;
    fNbCalculBoite = 0;
}

// Errors are gathered with |= so that a later success does not hide an earlier failure. Undo lists
// are made only when undoOn is set, the library, drawing, section and layer-setting lists only
// when complete is set; layers, styles and hatches are made in both cases.
int16_t BaseDD::IBaseDD(TKivDoc* owner, unsigned char undoOn, unsigned char complete) {
    int16_t err = IListe(kTag, owner, 1000);
    noFonc = 1;
    noFoncReserve = 1;
    undoActif = undoOn;
    // 1. The undo ring.
    if (undoOn != 0) {
        for (Liste*& u : undo) {
            u = new Liste;
            if (u == nullptr) {
                err |= kMemoNoMemory;
                continue;
            }
            err |= u->IListe(kTagUndo, nullptr, 10);
        }
    }
    // Creates the list of one slot through its registered kind and deletes the one it replaces. An
    // unregistered kind is skipped without an error.
    auto creer = [this, owner, &err](Annexe slot) {
        const GenreAnnexe* g = ListeAnnexe::Genre(slot);
        if (g == nullptr)
            return;
        int16_t e = 0;
        ListeTrier* list = g->creer(this, owner, &e);
        err |= e;
        if (list == nullptr && e == 0)
            err |= kMemoNoMemory;
        delete fAnnexes[static_cast<int>(slot)];
        fAnnexes[static_cast<int>(slot)] = list;
    };
    // 2. The lists of a complete database.
    if (complete != 0) {
        creer(Annexe::kAcc3);
        creer(Annexe::kHui);
        creer(Annexe::kAcc2);
        useMatrice = 0;
        matrice.Identite();
        creer(Annexe::kDrawing);
        creer(Annexe::kCoupe);
        reglageCalque = new LReglageCalque;
        if (reglageCalque == nullptr)
            err |= kMemoNoMemory;
        else
            err |= reglageCalque->IListe(LReglageCalque::kTag, owner, 10);
    }
    // 3. The units.
    if (err == 0) {
        // The units are built only if everything before succeeded.
        uniteLongueur = new Unite(1);
        unite2 = new Unite(2);
        unite3 = new Unite(3);
        // Must follow the creation of uniteLongueur, which it fills from the preferences' current
        // unit. It does nothing when indexUnite is already 0.
        SetUniteLongeur(0);
        if (uniteLongueur == nullptr || unite2 == nullptr || unite3 == nullptr)
            err = 1;
        else
            ELBDD::SetUnit(uniteLongueur);
    }
    // 4. The lists every database has.
    creer(Annexe::kEnvTrv);
    listeCalque = new LCalque;
    if (listeCalque == nullptr) {
        err |= kMemoNoMemory;
    } else {
        err |= listeCalque->IListe(LCalque::kTag, owner, 10);
        // Names longer than the buffer are cut by snprintf. A new database starts with two layers,
        // named by messages 401 and 402.
        char name[kTailleNomElem] = {};
        std::snprintf(name, sizeof name, "%s", GetKivMessage(401));
        if (listeCalque->AddECalque(name) == 0)
            err |= kMemoNoMemory;
        std::snprintf(name, sizeof name, "%s", GetKivMessage(402));
        if (listeCalque->AddECalque(name) == 0)
            err |= kMemoNoMemory;
    }
    creer(Annexe::kStyleTxt);
    creer(Annexe::kStyleCot);
    creer(Annexe::kHachure);
    // 5.
    projActive = 0;
    projection_ = nullptr;
    // Comes last so that filling the new lists does not count as a change by the user.
    Modified(0);
    return err;
}

// Every pointer is nulled after its delete, so a second call finds nothing to free.
void BaseDD::SupprimerListes() {
    for (Liste*& u : undo) {
        delete u;
        u = nullptr;
    }
    for (ListeTrier*& l : fAnnexes) {
        delete l;
        l = nullptr;
    }
    delete listeCalque;
    listeCalque = nullptr;
    delete reglageCalque;
    reglageCalque = nullptr;
    delete uniteLongueur;
    delete unite2;
    delete unite3;
    uniteLongueur = unite2 = unite3 = nullptr;
}

BaseDD::~BaseDD() {
    fIndexFamille.reset();
    fIndexSpatial.reset();
    SupprimerListes();
    auto& services = kiv::database::GetServicesBDD();
    // Display lists belong to the services, so they are given back there; 0 means none.
    for (uint32_t& g : glListes) {
        if (g != 0)
            services.SupprimerListeGL(g);
        g = 0;
    }
    if (glListe != 0)
        services.SupprimerListeGL(glListe);
    glListe = 0;
}

// ---------------------------------------------------------------------------
// Class-wide.

int16_t BaseDD::AtLaunch() {
    int16_t err = 0;
    // Each global is created only when missing, so a repeated call does not replace it.
    if (gZoneHisto == nullptr) {
        gZoneHisto = new TMemo;
        if (gZoneHisto == nullptr)
            return kMemoNoMemory;
        err = gZoneHisto->Init(kTailleZoneHisto);
        // Locked here and released only in AtExit, so the address GetZoneHisto hands out stays
        // fixed in between.
        if (err == 0)
            err = gZoneHisto->Lock(&gZoneHistoPtr);
    }
    if (gPressePapier == nullptr) {
        gPressePapier = new BaseDD;
        if (gPressePapier == nullptr) {
            if (gEnvironnement != nullptr)
                gEnvironnement();
            return 1;
        }
        err |= gPressePapier->IBaseDD(nullptr, 0, 1);
    }
    return err;
}

void BaseDD::AtExit() {
    if (gZoneHisto != nullptr) {
        // The area is unlocked before it is deleted, and its address nulled so that GetZoneHisto
        // returns null afterwards.
        gZoneHisto->UnlockAll();
        delete gZoneHisto;
        gZoneHisto = nullptr;
        gZoneHistoPtr = nullptr;
    }
    delete gPressePapier;
    gPressePapier = nullptr;
}

void* BaseDD::GetZoneHisto() {
    return gZoneHistoPtr;
}

void BaseDD::SetRegeneration(RegenerationFonction fonction) {
    gRegeneration = fonction;
}

BaseDD::RegenerationFonction BaseDD::GetRegeneration() {
    return gRegeneration;
}

void BaseDD::SetEcritureEnvironnement(EnvironnementFonction fonction) {
    gEnvironnement = fonction;
}

BaseDD::EnvironnementFonction BaseDD::GetEcritureEnvironnement() {
    return gEnvironnement;
}

// Runs the after-creation step of each side list whose kind has one, then clears the modified
// flags so that this work does not make the document look edited.
int16_t BaseDD::DoPostCreate() {
    int16_t err = 0;
    for (int i = 0; i < kNbAnnexes; ++i) {
        const GenreAnnexe* g = ListeAnnexe::Genre(static_cast<Annexe>(i));
        if (g != nullptr && g->postCreer != nullptr && fAnnexes[i] != nullptr)
            err |= g->postCreer(fAnnexes[i], this);
    }
    Modified(0);
    return err;
}

void BaseDD::Vider() {
    Liste::Vider();
}

// ---------------------------------------------------------------------------
// The list's operations.

int32_t BaseDD::Compacter() {
    auto& services = kiv::database::GetServicesBDD();
    bool dropping = false;
    // Erasable records still own display lists and whatever their kind frees through liberer.
    // These must go before Liste::Compacter removes the records, since afterwards nothing leads to
    // them.
    for (uint32_t id = 1; id <= GetNbElem(); ++id) {
        ElemBase* e = GetElem(id);
        if (e == nullptr || !e->EstEffacable())
            continue;
        dropping = true;
        if (e->GetIndexGL() != 0)
            services.SupprimerListeGL(e->GetIndexGL());
        if (e->GetIndexGreenGL() != 0)
            services.SupprimerListeGL(e->GetIndexGreenGL());
        e->SetIndexGL(0);
        e->SetIndexGreenGL(0);
        if (const GenreElem* genre = ElemFabrique::Trouver(e->GetType()); genre != nullptr && genre->liberer != nullptr)
            genre->liberer(e);
    }
    int32_t freed = Liste::Compacter();
    // The counter is raised directly rather than through Modified, so the stored box is refreshed
    // while the modified flag keeps its value.
    if (dropping)
        ++fModifCount;
    return freed;
}

int16_t BaseDD::LClone(Liste* target) {
    return Liste::LClone(target);
}

void BaseDD::Modified(unsigned char flag) {
    // The count rises even when the flag is being cleared, so anything computed from an earlier
    // count is redone.
    ++fModifCount;
    fModified = flag;
    // Clearing reaches the side lists too; setting marks this list alone, since IsModified gathers
    // theirs.
    if (flag == 0)
        DoToAllListe(
            [](Liste* list, void*) {
                if (list != nullptr)
                    list->Modified(0);
            },
            nullptr);
}

bool BaseDD::IsModified() {
    // A change in any side list makes the whole database modified, and the answer is stored back
    // in fModified.
    bool modified = fModified != 0;
    for (int slot : kOrdreListes) {
        Liste* l = slot == -1 ? static_cast<Liste*>(listeCalque)
                   : slot == -2 ? static_cast<Liste*>(reglageCalque)
                                : static_cast<Liste*>(fAnnexes[slot]);
        if (l != nullptr && l->IsModified())
            modified = true;
    }
    fModified = modified ? 1 : 0;
    return modified;
}

void BaseDD::DoToAllListe(ActionListe action, void* data) {
    if (action == nullptr)
        return;
    for (int slot : kOrdreListes) {
        Liste* l = slot == -1 ? static_cast<Liste*>(listeCalque)
                   : slot == -2 ? static_cast<Liste*>(reglageCalque)
                                : static_cast<Liste*>(fAnnexes[slot]);
        // The action also gets null for a list that does not exist, so each action has to test its
        // argument.
        action(l, data);
    }
}

// ---------------------------------------------------------------------------
// Adding elements.

ElemBase* BaseDD::GetElem(uint32_t id) {
    return static_cast<ElemBase*>(GetElement(id));
}

// Created at the first request, so a database that never needs the index does not pay for it.
IndexFamille& BaseDD::GetIndexFamille() {
    if (!fIndexFamille)
        fIndexFamille = std::make_unique<IndexFamille>();
    return *fIndexFamille;
}

IndexSpatial& BaseDD::GetIndexSpatial() {
    if (!fIndexSpatial)
        fIndexSpatial = std::make_unique<IndexSpatial>();
    return *fIndexSpatial;
}

// Needs the family index to exist already; it is not created here. NoterBoiteIndex expects the
// same of the spatial index.
void BaseDD::NoterLienIndex(uint32_t enfant, uint32_t parent) {
    fIndexFamille->Noter(enfant, parent);
}

void BaseDD::NoterBoiteIndex(uint32_t id) {
    fIndexSpatial->Noter(id);
}

void* BaseDD::GetNouveau(uint32_t size) {
    return Liste::GetNouveau(size);
}

// Takes into the list the record built at the place GetNouveau gave. Returns -1 when the record is
// refused, else the snapshot's code, so a nonzero code other than -1 still means the element was
// added.
int32_t BaseDD::AjouterElement(ElemBase* element, unsigned char reserve, unsigned char lock) {
    char* base = DataBase();
    // The record must begin exactly at the end of the used data, and its size must cover at least
    // ElemBase without passing its maximum.
    if (element == nullptr || base == nullptr || reinterpret_cast<char*>(element) != base + fTailleData ||
        element->GetTaille() < sizeof(ElemBase) || element->GetTaille() > element->GetTailleMax())
        return -1;
    int16_t code = 0;
    if (reserve == 1) {
        // The snapshot is taken before the element joins, so that undo returns to the list without
        // it.
        code = ReserveData();
        // A database without undo simply keeps no snapshot.
        if (!UndoActif())
            code = 0;
        // While this is 1, ReserveData keeps the existing snapshot, which lets several additions
        // share one undo step.
        reserveBloquee = lock;
    }
    // AjouterNouveau may not see the record as ours once the block changed.
    base = DataBase();
    if (reinterpret_cast<char*>(element) != base + fTailleData)
        return -1;
    uint32_t id = AjouterNouveau();
    if (id == 0)
        return -1;
    element->SetTailleMax(element->GetTaille());
    glAFaire = 1;
    // With noFonc at 5, an element added with reserve is born at 5 and noFonc becomes 6; the next
    // one added without reserve gets 6 - 1 = 5 and so belongs to the same function.
    if (reserve == 1) {
        element->SetNaissance(noFonc);
        noFoncReserve = noFonc;
        ++noFonc;
    } else {
        element->SetNaissance(noFonc - 1);
    }
    Historique* h = nullptr;
    if (element->GetHistorique(&h) == 0 && h != nullptr) {
        // Each history point can name two elements, and each one found gains a use. A point naming
        // the same element twice counts twice.
        for (uint32_t i = 1; i <= h->GetNbPntC(); ++i) {
            PntC* p = nullptr;
            h->GetPntCPtr(&p, i);
            if (ElemBase* e = GetElem(p->GetId1()))
                e->IncNbUtilisation();
            if (ElemBase* e = GetElem(p->GetId2()))
                e->IncNbUtilisation();
        }
    }
    return code;
}

// Copies a record to the end of the block without adding it to the list; AjouterElement has to
// follow. On success the list is not unlocked, so that *out keeps pointing at the copy.
int16_t BaseDD::CreerDupliquer(uint32_t id, ElemBase** out) {
    bool wasLocked = IsLocked();
    ElemBase* source = GetElem(id);
    if (source == nullptr) {
        if (!wasLocked)
            Unlock();
        return -1;
    }
    uint32_t size = source->GetTaille();
    void* place = GetNouveau(size);
    if (place == nullptr) {
        if (!wasLocked)
            Unlock();
        return -1;
    }
    // Read again because making room may have moved the block, which would leave the first pointer
    // stale.
    source = GetElem(id);
    std::memcpy(place, static_cast<const void*>(source), size);
    ElemBase* copy = static_cast<ElemBase*>(place);
    // The byte copy also took the display list numbers; left in place, two records would release
    // the same lists.
    copy->SetIndexGL(0);
    copy->SetIndexGreenGL(0);
    copy->SetTailleMax(size);
    if (out != nullptr)
        *out = copy;
    return 0;
}

// ---------------------------------------------------------------------------
// Killing and compacting.

void BaseDD::Effacer(unsigned char advance) {
    // The lock state is remembered and restored, here and in the loops below, so that a caller
    // working on a locked list keeps valid pointers.
    bool wasLocked = IsLocked();
    uint32_t count = GetNbElem();
    for (uint32_t id = 1; id <= count; ++id) {
        ElemBase* e = GetElem(id);
        if (e == nullptr || !e->Is(ElemFlag::kTestSelection))
            continue;
        // The children, read before the kill empties the chain.
        std::vector<uint32_t> children;
        // Bounds the walk by the number of elements, so a chain that loops back on itself still
        // ends.
        uint32_t guard = count;
        for (ElemBase* c = e->GetFirstEnfant(); c != nullptr && guard-- > 0; c = e->GetNextEnfant(c))
            children.push_back(c->GetID());
        e->TuerFamille(noFonc);
        for (uint32_t cid : children) {
            ElemBase* c = GetElem(cid);
            if (c == nullptr)
                continue;
            // The child's other parent survives and must be updated without it. If a joint links
            // walls 4 and 7 and 4 is deleted, 7 is refreshed. A child with no second parent, or
            // the same one twice, needs nothing.
            uint32_t other = c->GetIDPere() == id ? c->GetIDMere() : c->GetIDPere();
            if (other == 0 || other == id)
                continue;
            if (ElemBase* o = GetElem(other))
                o->MiseAJourFamille(0);
        }
    }
    // Closes the function number so that the next edit gets its own; otherwise later changes would
    // share the number of this deletion.
    if (advance == 1) {
        noFoncReserve = noFonc;
        ++noFonc;
    }
    // Unlocking comes before Compacter, which moves records and makes pointers into the block
    // useless.
    if (!wasLocked)
        Unlock();
    Compacter();
    // Rebuilding dependent elements needs both a registered function and the document's automatic
    // history setting.
    if (gRegeneration != nullptr && HistoriqueAuto())
        gRegeneration(this);
}

// Kills the children of the selected elements whose type is among the n given; the selected
// elements themselves stay. The caller does the compacting.
void BaseDD::TuerEnfantsSelection(const int32_t* types, int n) {
    bool wasLocked = IsLocked();
    uint32_t count = GetNbElem();
    for (uint32_t id = 1; id <= count; ++id) {
        ElemBase* e = GetElem(id);
        if (e == nullptr || !e->Is(ElemFlag::kTestSelection))
            continue;
        // Victims are listed first because killing one alters the chain being walked; they are
        // then looked up again by number.
        std::vector<uint32_t> victims;
        uint32_t guard = count;
        for (ElemBase* c = e->GetFirstEnfant(); c != nullptr && guard-- > 0; c = e->GetNextEnfant(c))
            if (std::find(types, types + n, c->GetType()) != types + n)
                victims.push_back(c->GetID());
        for (uint32_t v : victims)
            if (ElemBase* c = GetElem(v))
                c->TuerFamille(noFonc);
    }
    if (!wasLocked)
        Unlock();
}

void BaseDD::EffaceLiaison() {
    const int32_t junctions[] = {ElemType::kRaccordL, ElemType::kRaccordT, ElemType::kRaccord18};
    TuerEnfantsSelection(junctions, 3);
    // The removal takes a function number of its own, and the next edit starts at the one after.
    noFoncReserve = noFonc;
    ++noFonc;
    Compacter();
}

// Drops the history of the selected elements, then compacts, since records kept only for a history
// may now be erasable.
void BaseDD::EffaceHist() {
    bool wasLocked = IsLocked();
    for (uint32_t id = 1; id <= GetNbElem(); ++id) {
        ElemBase* e = GetElem(id);
        if (e != nullptr && e->Is(ElemFlag::kTestSelection))
            e->EffaceHist(noFonc);
    }
    if (!wasLocked)
        Unlock();
    Compacter();
}

void BaseDD::EffaceAllHist() {
    bool wasLocked = IsLocked();
    for (uint32_t id = 1; id <= GetNbElem(); ++id)
        if (ElemBase* e = GetElem(id))
            e->EffaceHist(noFonc);
    if (!wasLocked)
        Unlock();
    Compacter();
}

// ---------------------------------------------------------------------------
// Side lists and units.

void BaseDD::SetAnnexe(Annexe slot, ListeTrier* list) {
    int i = static_cast<int>(slot);
    if (i < 0 || i >= kNbAnnexes)
        return;
    // The database owns the list it is given, and passing the list already in place must not
    // delete it. Null empties the slot.
    if (fAnnexes[i] != list)
        delete fAnnexes[i];
    fAnnexes[i] = list;
}

Unite* BaseDD::GetUnite(int kind) const {
    switch (kind) {
    case 1:
        return uniteLongueur;
    case 2:
        return unite2;
    case 3:
        return unite3;
    default:
        return nullptr;
    }
}

// Takes ownership and deletes the former layers, so pointers to the old list or its layers end
// here. Null is refused with 0.
int16_t BaseDD::SetListeCalque(LCalque* list) {
    if (list == nullptr)
        return 0;
    if (list != listeCalque)
        delete listeCalque;
    listeCalque = list;
    return 1;
}

int16_t BaseDD::SetCoupeListe(ListeTrier* list) {
    if (list == nullptr)
        return 0;
    ListeTrier*& own = fAnnexes[static_cast<int>(Annexe::kCoupe)];
    if (own == nullptr) {
        own = list;
        return 1;
    }
    // An existing list receives the contents and keeps its address, and the list passed in is
    // deleted. The caller must not use it after this call.
    if (own != list) {
        list->LClone(own);
        delete list;
    }
    return 1;
}

int16_t BaseDD::SetReglageCalque(LReglageCalque* list) {
    if (list == nullptr)
        return 0;
    if (reglageCalque == nullptr) {
        reglageCalque = list;
        return 1;
    }
    // Same rule as for the section list: the contents are copied in and the argument is deleted.
    if (reglageCalque != list) {
        list->LClone(reglageCalque);
        delete list;
    }
    return 1;
}

// Gives the nested database of library entry n, or null when the slot's kind, its list or the
// access function is missing.
BaseDD* BaseDD::BaseBibliotheque(Annexe slot, uint32_t n) {
    const GenreAnnexe* g = ListeAnnexe::Genre(slot);
    ListeTrier* list = GetAnnexe(slot);
    if (g == nullptr || list == nullptr || g->baseBibliotheque == nullptr)
        return nullptr;
    return g->baseBibliotheque(list, n);
}

BaseDD* BaseDD::GetAcc3Base(uint32_t n) {
    return BaseBibliotheque(Annexe::kAcc3, n);
}

BaseDD* BaseDD::GetHuiBase(uint32_t n) {
    return BaseBibliotheque(Annexe::kHui, n);
}

BaseDD* BaseDD::GetAcc2Base(uint32_t n) {
    return BaseBibliotheque(Annexe::kAcc2, n);
}

int32_t BaseDD::EnregistrerDocument(Annexe slot) {
    const GenreAnnexe* g = ListeAnnexe::Genre(slot);
    ListeTrier* list = GetAnnexe(slot);
    if (g == nullptr || list == nullptr || g->enregistrerDocument == nullptr)
        return 0;
    return g->enregistrerDocument(list, GetProprietaire());
}

int32_t BaseDD::SetAcc3Base() {
    return EnregistrerDocument(Annexe::kAcc3);
}

int32_t BaseDD::SetHuiBase() {
    return EnregistrerDocument(Annexe::kHui);
}

int32_t BaseDD::SetAcc2Base() {
    return EnregistrerDocument(Annexe::kAcc2);
}

void BaseDD::SetAccListeVisibleClip() {
    for (Annexe slot : {Annexe::kAcc3, Annexe::kHui, Annexe::kAcc2}) {
        ListeTrier* list = GetAnnexe(slot);
        if (list == nullptr)
            continue;
        for (uint32_t n = 1; n <= list->GetNbElem(); ++n) {
            BaseDD* nested = BaseBibliotheque(slot, n);
            // An entry that leads back to this database is skipped, so its own elements are not
            // flagged.
            if (nested == nullptr || nested == this)
                continue;
            bool wasLocked = nested->IsLocked();
            for (uint32_t id = 1; id <= nested->GetNbElem(); ++id)
                if (ElemBase* e = nested->GetElem(id))
                    e->FlagON(ElemFlag::kDansClip);
            if (!wasLocked)
                nested->Unlock();
        }
    }
}

// Copies entry n, counted from 1, into the same slot of this database. Returns what ajouterCopie
// gives, or 0 when a list is missing or n is out of range.
uint32_t BaseDD::CopyStyleFromBase(Annexe slot, BaseDD* source, uint32_t n) {
    const GenreAnnexe* g = ListeAnnexe::Genre(slot);
    if (source == nullptr || g == nullptr || g->ajouterCopie == nullptr)
        return 0;
    ListeTrier* from = source->GetAnnexe(slot);
    ListeTrier* to = GetAnnexe(slot);
    if (from == nullptr || to == nullptr || n == 0 || n > from->GetNbElem())
        return 0;
    return g->ajouterCopie(to, from, n);
}

uint32_t BaseDD::CopyStyleTexteFromBase(BaseDD* source, uint32_t n) {
    return CopyStyleFromBase(Annexe::kStyleTxt, source, n);
}

uint32_t BaseDD::CopyStyleCotationFromBase(BaseDD* source, uint32_t n) {
    return CopyStyleFromBase(Annexe::kStyleCot, source, n);
}

uint32_t BaseDD::CopyStyleHachureFromBase(BaseDD* source, uint32_t n) {
    return CopyStyleFromBase(Annexe::kHachure, source, n);
}

void BaseDD::SetUniteLongeur(uint32_t index) {
    if (gPref == nullptr || index == indexUnite)
        return;
    UniteListe* units = gPref->fUnites;
    if (units == nullptr)
        return;
    // Index 0 stands for the current unit of the preferences; it reloads that unit without
    // changing indexUnite.
    uint32_t n = index != 0 ? index : gPref->fUniteCourante.Get();
    bool wasLocked = units->IsLocked();
    auto* entry = static_cast<ElemUnite*>(units->GetElement(n));
    // A number the unit list does not know leaves the unit and the preferences as they were.
    if (entry != nullptr) {
        if (index != 0)
            indexUnite = index;
        gPref->fUniteCourante.Set(indexUnite);
        if (uniteLongueur != nullptr) {
            // The unit is filled before ELBDD receives it, so that values shown from now on use
            // the new one.
            uniteLongueur->IUnite(entry->GetUnitePtr());
            ELBDD::SetUnit(uniteLongueur);
        }
    }
    if (!wasLocked)
        units->Unlock();
}

bool BaseDD::HistoriqueAuto() {
    return kiv::database::GetServicesBDD().HistoriqueAuto(GetProprietaire());
}

void BaseDD::ForceInListe() {
    PreferenceDoc* prefs = kiv::database::GetServicesBDD().PreferencesDocument(GetProprietaire());
    if (prefs == nullptr)
        return;
    // Generic because the preference fields differ in type; a missing list or value is passed
    // over.
    auto force = [](Liste* list, auto* value) {
        if (list != nullptr && value != nullptr)
            list->ForceInListe(value);
    };
    if (prefs->fAcc3Param != nullptr)
        force(GetAcc3Liste(), &prefs->fAcc3Param->fAccessoire);
    if (prefs->fHuiParam != nullptr)
        force(GetHuiListe(), &prefs->fHuiParam->fHuisserie);
    if (prefs->fAcc2Param != nullptr)
        force(GetAcc2Liste(), &prefs->fAcc2Param->fInsert);
    // Each of these blocks carries its own layer choice, so all of them are forced into the layer
    // list; absent blocks are skipped.
    ElemParam* blocks[] = {prefs->fElemParam,  prefs->fBlocParam,    prefs->fOuvParam,    prefs->fPntBParam,
                           prefs->fHuiParam,   prefs->fMltFaceParam, prefs->fSegParam,    prefs->fCercleParam,
                           prefs->fContourParam, prefs->fTexteParam, prefs->fCotaParam,   prefs->fRaccordParam};
    for (ElemParam* block : blocks)
        if (block != nullptr)
            force(listeCalque, &block->fCalque);
    // The section setting and the saved viewpoint chosen for perspectives.
    if (prefs->fPersParam != nullptr) {
        force(GetCoupeListe(), &prefs->fPersParam->fStig);
        force(GetListeEnvTrv(), &prefs->fPersParam->fPlan);
    }
    if (prefs->fCotaParam != nullptr)
        force(GetListeStyleCot(), &prefs->fCotaParam->fStyle);
    if (prefs->fTexteParam != nullptr)
        force(GetListeStyleTxt(), &prefs->fTexteParam->fStyle);
}

// Counts the elements of one type that use library entry n; 0 when the type has no library
// function.
uint32_t BaseDD::CompteBibliotheque(int32_t type, bool frame, uint32_t n) {
    const GenreElem* kind = ElemFabrique::Trouver(type);
    if (kind == nullptr || kind->bibliotheque == nullptr)
        return 0;
    bool wasLocked = IsLocked();
    uint32_t count = 0;
    for (uint32_t id = 1; id <= GetNbElem(); ++id) {
        ElemBase* e = GetElem(id);
        if (e == nullptr || e->GetType() != type)
            continue;
        // 3D accessories and the entries counted by GetNbUseHui share one type; the kPleinCercle
        // flag tells them apart. For other types frame has no effect.
        if (type == ElemType::kAccessoire3D && e->Is(ElemFlag::kPleinCercle) != frame)
            continue;
        if (kind->bibliotheque(e) == n)
            ++count;
    }
    if (!wasLocked)
        Unlock();
    return count;
}

uint32_t BaseDD::GetNbUseAcc(uint32_t n) {
    return CompteBibliotheque(ElemType::kAccessoire3D, false, n);
}

uint32_t BaseDD::GetNbUseHui(uint32_t n) {
    return CompteBibliotheque(ElemType::kAccessoire3D, true, n);
}

uint32_t BaseDD::GetNbUseAcc2D(uint32_t n) {
    return CompteBibliotheque(ElemType::kAccessoire2D, false, n);
}

void BaseDD::ControlBDD() {
    const GenreElem* kind = ElemFabrique::Trouver(ElemType::kMultiFace);
    if (kind == nullptr || kind->controler == nullptr)
        return;
    bool wasLocked = IsLocked();
    for (uint32_t id = 1; id <= GetNbElem(); ++id) {
        ElemBase* e = GetElem(id);
        if (e != nullptr && e->GetType() == ElemType::kMultiFace)
            kind->controler(e);
    }
    if (!wasLocked)
        Unlock();
}

void BaseDD::RecalculAcc2(bool all) {
    const GenreElem* kind = ElemFabrique::Trouver(ElemType::kAccessoire2D);
    if (kind == nullptr || kind->recalculer == nullptr)
        return;
    bool wasLocked = IsLocked();
    for (uint32_t id = 1; id <= GetNbElem(); ++id) {
        ElemBase* e = GetElem(id);
        // Without all, only the 2D accessories carrying this flag are recalculated.
        if (e != nullptr && e->GetType() == ElemType::kAccessoire2D && (all || e->Is(0x10000000)))
            kind->recalculer(e);
    }
    if (!wasLocked)
        Unlock();
}

void BaseDD::MAJListeCalque() {
    if (listeCalque == nullptr)
        return;
    bool layersLocked = listeCalque->IsLocked();
    uint32_t nbLayers = listeCalque->GetNbElem();
    // Layers count from 1, so slot 0 stays unused. The sums are 64-bit so that they cannot wrap
    // while adding up.
    std::vector<uint64_t> totals(nbLayers + 1, 0);
    bool wasLocked = IsLocked();
    for (uint32_t id = 1; id <= GetNbElem(); ++id) {
        // Every record counts, dead ones too: those a history still names
        // stay in the list on their layer.
        ElemBase* e = GetElem(id);
        if (e == nullptr)
            continue;
        uint16_t layer = e->GetCalque();
        // A record whose layer number is 0 or beyond the list is counted nowhere.
        if (layer >= 1 && layer <= nbLayers)
            totals[layer] += e->GetTaille();
    }
    if (!wasLocked)
        Unlock();
    // The layer stores 32 bits, so a larger total is held at UINT32_MAX instead of wrapping.
    for (uint32_t n = 1; n <= nbLayers; ++n)
        if (ECalque* layer = listeCalque->GetCalque(n))
            layer->SetTailleUtilise(static_cast<uint32_t>(std::min<uint64_t>(totals[n], UINT32_MAX)));
    if (!layersLocked)
        listeCalque->Unlock();
}

// ---------------------------------------------------------------------------
// Placement matrix.

void BaseDD::SetMatrice(const TMatrice4* m, const XVecteur3* scale) {
    // A null argument leaves its part unchanged, so the matrix and the scale can be set
    // separately.
    if (m != nullptr)
        matrice = *m;
    if (scale != nullptr)
        echelle = *scale;
}

void BaseDD::GetMatrice(TMatrice4* m, XVecteur3* scale) const {
    if (m != nullptr)
        *m = matrice;
    if (scale != nullptr)
        *scale = echelle;
}

void BaseDD::TransformePt(XPoint3* p) {
    if (p == nullptr)
        return;
    // Projection comes first and flattens the point to z = 0; the matrix then places the flat
    // result.
    if (projActive != 0 && projection_ != nullptr) {
        *p = projection_->BDDToProj2Z0(*p);
        p->z = 0.0;
    }
    if (useMatrice != 0)
        matrice.Transforme(p, 1);
}

void BaseDD::TransformeVec(XVecteur3* v) {
    if (v == nullptr || useMatrice == 0)
        return;
    // Both ends of the vector are transformed and subtracted, which cancels any translation. With
    // a shift of (10,0,0), (1,2,0) becomes the ends (10,0,0) and (11,2,0), and the result is again
    // (1,2,0).
    XPoint3 ends[2] = {XPoint3(0.0, 0.0, 0.0), XPoint3(v->x, v->y, v->z)};
    matrice.Transforme(ends, 2);
    *v = ends[1] - ends[0];
}

void BaseDD::TransformeLongueur(double* length) {
    if (length == nullptr || useMatrice == 0)
        return;
    // The length is measured along the x axis, so under an uneven scale only the x direction
    // counts. The sign is kept: -3 under a scale of 2 gives -6.
    XVecteur3 v(*length, 0.0, 0.0);
    TransformeVec(&v);
    double norm = v.Norme();
    *length = *length > 0.0 ? norm : -norm;
}

// ---------------------------------------------------------------------------
// Bounding box and sizes.

bool BaseDD::CalculEncombrement(bool mark) {
    bool wasLocked = IsLocked();
    bool any = false;
    XPoint3 lo;
    XPoint3 hi;
    for (uint32_t id = 1; id <= GetNbElem(); ++id) {
        ElemBase* e = GetElem(id);
        if (e == nullptr)
            continue;
        bool generated = e->Is(ElemFlag::kPartieGeneree);
        // Generated parts never widen the box, but when mark is set they are flagged for
        // recalculation along with the shown elements.
        bool shown = e->Is(ElemFlag::kAffichage) && !generated;
        if (mark && (shown || generated))
            e->FlagON(ElemFlag::kBoiteACalculer);
        if (!shown)
            continue;
        XPoint3 a;
        XPoint3 b;
        // An element that reports no box is left out.
        if (e->GetEncombrement(&a, &b) == 0)
            continue;
        // The first box starts the union; starting from default points could pull the result
        // towards a place with no element.
        if (!any) {
            lo = a;
            hi = b;
            any = true;
        } else {
            lo = XPoint3(std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z));
            hi = XPoint3(std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z));
        }
    }
    if (!wasLocked)
        Unlock();
    ++fNbCalculBoite;
    // With nothing shown the previous box stays, and the false result tells the caller so.
    if (any) {
        boiteMin = lo;
        boiteMax = hi;
    }
    return any;
}

bool BaseDD::GetEncombrement(XPoint3* min, XPoint3* max) {
    // The box is recomputed only when the modification count has moved since the last time, so
    // repeated calls are cheap.
    if (ModifiedCount() != compteurBoite) {
        CalculEncombrement(false);
        compteurBoite = ModifiedCount();
    }
    if (min != nullptr)
        *min = boiteMin;
    if (max != nullptr)
        *max = boiteMax;
    return true;
}

uint32_t BaseDD::GetTaille() {
    bool wasLocked = IsLocked();
    uint32_t total = 0;
    for (uint32_t id = 1; id <= GetNbElem(); ++id)
        if (ElemBase* e = GetElem(id))
            total += e->GetTailleFamille();
    if (!wasLocked)
        Unlock();
    return total;
}

namespace {

// Sum of f over the selected elements with identifier >= from.
template <class F>
uint32_t SommeSelection(BaseDD& base, uint32_t from, F&& f) {
    bool wasLocked = base.IsLocked();
    uint32_t total = 0;
    // Identifiers start at 1, so a from of 0 is raised to 1.
    for (uint32_t id = std::max<uint32_t>(from, 1); id <= base.GetNbElem(); ++id) {
        ElemBase* e = base.GetElem(id);
        if (e != nullptr && e->Is(ElemFlag::kTestSelection))
            total += f(e);
    }
    if (!wasLocked)
        base.Unlock();
    return total;
}

}  // namespace

uint32_t BaseDD::GetTailleSelection() {
    return SommeSelection(*this, 1, [](ElemBase* e) { return e->GetTailleFamille(); });
}

uint32_t BaseDD::GetNbSelectionFamille() {
    return SommeSelection(*this, 1, [](ElemBase* e) { return e->GetNbElemFamille(); });
}

uint32_t BaseDD::GetNbSelection(uint32_t from) {
    return SommeSelection(*this, from, [](ElemBase*) { return 1u; });
}

// ---------------------------------------------------------------------------
// Undo snapshot.

int16_t BaseDD::ReserveData() {
    // A blocked snapshot counts as success: the one already taken covers this change too.
    if (reserveBloquee == 1)
        return 0;
    if (undoActif == 0)
        return -1;
    // Slot 0 is the newest and slot 3 the oldest, which is dropped. After the shift slots 0 and 1
    // hold the same pointer until a new list is put in slot 0.
    delete undo[3];
    undo[3] = undo[2];
    undo[2] = undo[1];
    undo[1] = undo[0];
    undo[0] = new Liste;
    if (undo[0] == nullptr || undo[0]->IListe(kTagUndo, nullptr, 10) != 0) {
        delete undo[0];
        undo[0] = nullptr;
        // The ring has moved: what a redo would bring back is no longer the
        // state that was undone.
        nbRedo = 0;
        return -1;
    }
    int16_t err = LClone(undo[0]);
    Modified(1);
    if (err != 0) {
        // A partial copy must not be offered to undo, so the slot is emptied and nbUndo is not
        // raised.
        delete undo[0];
        undo[0] = nullptr;
        Question1(3);
    } else if (nbUndo <= 3) {
        // The count stops at 4, the number of slots.
        ++nbUndo;
    }
    // A new change starts from here, so the undone states can no longer be redone.
    nbRedo = 0;
    return err;
}

// ---------------------------------------------------------------------------
// The 'DATA' chunk: the document file's element reader and writer.

void BaseDD::DoNeedDataDiskSpace(int32_t& size) {
    DocumentBDD::DoNeedDataDiskSpace(*this, size);
}

void BaseDD::DoNeedDiskSpace(int32_t& size) {
    DoNeedDataDiskSpace(size);
}

int16_t BaseDD::WriteListe(TKivFile* file, uint32_t tag) {
    if (file == nullptr)
        return kMemoNoBlock;
    return DocumentBDD::WriteElements(*this, file, tag);
}

int16_t BaseDD::ReadListe(TKivFile* file) {
    if (file == nullptr)
        return kMemoNoBlock;
    int16_t err = DocumentBDD::ReadElements(*this, file);
    // Like every list reader, a read list counts as modified.
    if (err == 0)
        Modified(1);
    return err;
}
