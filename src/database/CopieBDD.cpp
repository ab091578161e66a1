/*
 * Copies, moves and splits elements of a database, mostly by working on its selection. Dupliquer
 * is the common step: it asks for room in the target, then has ClnCopierSelection copy the
 * selected families; copy, paste, repeated transformation and the replacement of a 3D accessory go
 * through it. Functions that read a list note whether it was locked on entry and unlock it at the
 * end only if it was not, so a caller's own lock survives. Replay, accessory, dimension and
 * projected-copy services are pointers installed from outside; while one is null, a default or a
 * refusal applies.
 */
#include "database/CopieBDD.h"

#include "database/BaseDD.h"
#include "database/CopieFamille.h"
#include "database/ECalque.h"
#include "database/ElemBase.h"
#include "database/ProcExploseElem.h"
#include "database/Regeneration.h"
#include "database/SelectionBDD.h"
#include "database/ServicesBDD.h"
#include "geometry/TMatrice4.h"

namespace {

// Null means the standard regeneration, see RejouerHistoriques.
RejeuHistoriques gRejeu = nullptr;

// Makes `bytes` of room at the end of the base's data block without adding
// anything: the block grows in place and keeps the room for the copies.
bool FaireDeLaPlace(BaseDD* base, uint32_t bytes) {
    if (bytes == 0) return true;
    const bool verrouille = base->IsLocked();
    // Only the room is wanted: no AjouterElement follows, so no record comes into being. A null
    // answer is the refusal that callers turn into -1 before they add anything.
    void* place = base->GetNouveau(bytes);
    if (!verrouille) base->Unlock();
    return place != nullptr;
}

// Applies m once to every selected family.
void TransformerSelection(BaseDD* base, TMatrice4* m) {
    const bool verrouille = base->IsLocked();
    const uint32_t n = base->GetNbElem();
    for (uint32_t id = 1; id <= n; ++id) {
        ElemBase* e = base->GetElem(id);
        if (e == nullptr || e->Is(ElemFlag::kMort) || !e->Is(ElemFlag::kTestSelection)) continue;
        // A selected child of a selected father moves with its father.
        if (e->GetIDPere() != 0 && e->GetIDPere() <= n) {
            ElemBase* pere = base->GetElem(e->GetIDPere());
            if (pere != nullptr && !pere->Is(ElemFlag::kMort) && pere->Is(ElemFlag::kTestSelection)) continue;
        }
        // The father carries its family along, so moving a selected child here as well would apply
        // m to it twice.
        e->ModifierFamille(m, 0);
    }
    base->Modified(1);
    if (!verrouille) base->Unlock();
}

}  // namespace

void SetRejeuHistoriques(RejeuHistoriques fonction) { gRejeu = fonction; }
RejeuHistoriques GetRejeuHistoriques() { return gRejeu; }

// An installed replay takes precedence over the regeneration. Both are called with 1, meaning all
// histories, and a null base counts as nothing to do (0).
int16_t RejouerHistoriques(BaseDD* base) {
    if (base == nullptr) return 0;
    if (gRejeu != nullptr) return gRejeu(base, 1);
    return Regeneration::ExecuteAllHistorique(*base, 1);
}

int16_t Dupliquer(BaseDD* source, BaseDD* target) {
    if (source == nullptr || target == nullptr) return -1;
    const uint32_t taille = source->GetTailleSelection();
    // The index of a list grows in place like its data block; the data room
    // is the part that may be refused.
    if (!FaireDeLaPlace(target, taille)) return -1;
    // The last argument is the reserve that ClnCopierSelection passes on to AjouterElement for
    // each copy.
    return ClnCopierSelection(source, target, 0);
}

int16_t Copier(BaseDD* source) {
    BaseDD* pp = gPressePapier;
    // Source and clipboard must differ, because the clipboard is emptied before the selection is
    // read.
    if (source == nullptr || pp == nullptr || pp == source) return -1;
    if (LCalque* calques = pp->GetListeCalque()) calques->Vider();
    pp->Vider();
    if (!FaireDeLaPlace(pp, source->GetTailleSelection())) return -1;
    const int16_t err = Dupliquer(source, pp);
    if (err != 0) {
        pp->Vider();
        return err;
    }
    RejouerHistoriques(pp);
    return 0;
}

int16_t Couper(BaseDD* source) {
    // The deletion waits for a successful copy; after an error the source keeps its elements and
    // its selection.
    const int16_t err = Copier(source);
    if (err != 0) return err;
    source->Effacer(0);
    return 0;
}

int16_t Coller(BaseDD* target, TKivDoc* document) {
    BaseDD* pp = gPressePapier;
    if (target == nullptr || pp == nullptr || pp == target) return -1;
    if (pp->GetNbElem() == 0) return -1;
    // Room is checked before the deselection, so a refusal at this point leaves the user's
    // selection in the target untouched.
    if (!FaireDeLaPlace(target, pp->GetTailleData())) return -1;
    // Anything still selected in the target would mix with the pasted elements, which are meant to
    // be the whole selection afterwards.
    kiv::database::DeselectAll(target, document, true);
    const int16_t err = Dupliquer(pp, target);
    RejouerHistoriques(target);
    return err;
}

int16_t Transformer(BaseDD* base, TMatrice4* m, int32_t count) {
    if (base == nullptr || m == nullptr) return -1;
    int16_t err = 0;
    if (count <= 1) {
        TransformerSelection(base, m);
    } else {
        // Each round copies the current selection, which passes from the sources to the copies,
        // then moves only those copies. With count 4 and a translation of 10 along X, three rounds
        // leave elements at 0, 10, 20 and 30.
        for (int32_t i = 1; i < count; ++i) {
            if (Dupliquer(base, base) != 0) {
                err = -1;
                break;
            }
            TransformerSelection(base, m);
        }
    }
    // Reached after a failed duplication too, so the copies that were already made also get their
    // histories replayed.
    if (base->GetProprietaire() != nullptr && base->HistoriqueAuto()) RejouerHistoriques(base);
    return err;
}

void Recentre(BaseDD* base) {
    if (base == nullptr) return;
    XPoint3 min, max;
    base->GetEncombrement(&min, &max);
    TMatrice4 m;
    // The translation is minus the centre of the box. A box from (10, 0, 0) to (30, 20, 0) has its
    // centre at (20, 10, 0) and gives (-20, -10, 0).
    m.InitTranslate(-(min.x + max.x) / 2.0, -(min.y + max.y) / 2.0, -(min.z + max.z) / 2.0);
    const bool verrouille = base->IsLocked();
    const uint32_t n = base->GetNbElem();
    for (uint32_t id = 1; id <= n; ++id) {
        if (ElemBase* e = base->GetElem(id)) e->ModifierFamille(&m, 1);
    }
    base->Modified(1);
    if (!verrouille) base->Unlock();
}

namespace {

// Null until installed, and ExploseAcc3D then answers -1 at once. The object is only pointed to;
// nothing here deletes it.
ServicesAccessoire* gAccessoires = nullptr;

}  // namespace

void SetServicesAccessoire(ServicesAccessoire* services) { gAccessoires = services; }
ServicesAccessoire* GetServicesAccessoire() { return gAccessoires; }

int16_t ExploseAcc3D(BaseDD* base, uint32_t id) {
    if (base == nullptr || gAccessoires == nullptr || id == 0 || id > base->GetNbElem()) return -1;
    const bool verrouille = base->IsLocked();
    ElemBase* acc = base->GetElem(id);
    if (acc == nullptr || acc->Is(ElemFlag::kMort) || acc->GetType() != ElemType::kAccessoire3D) {
        if (!verrouille) base->Unlock();
        return -1;
    }
    // Everything needed from the accessory is read before the unlock below, after which the
    // pointer acc is no longer used.
    const uint16_t calque = acc->GetCalque();
    const DFlag dessins = acc->GetDrawingFlag();
    BaseDD* lib = gAccessoires->GetAccBase(acc);
    const int32_t nx = gAccessoires->GetNbRepX(acc);
    const int32_t ny = gAccessoires->GetNbRepY(acc);
    if (!verrouille) base->Unlock();
    // A library equal to the base is refused: selecting all of it would also select the accessory
    // and the drawing around it.
    if (lib == nullptr || lib == base || nx <= 0 || ny <= 0) return -1;

    // Room for every repetition, checked against overflow.
    const uint64_t fois = static_cast<uint64_t>(nx) * static_cast<uint64_t>(ny);
    // The limit is tested on 64 bits before the cast, which would otherwise drop the high bits and
    // reserve too little. Three by two repetitions of a 1000-byte library ask for 6000 bytes.
    const uint64_t octets = static_cast<uint64_t>(lib->GetTaille()) * fois;
    if (octets > 0x7FFFFFFFu || !FaireDeLaPlace(base, static_cast<uint32_t>(octets))) return -1;

    kiv::database::SelectAll(lib, nullptr);
    TMatrice4 matriceLib;
    XVecteur3 echelle(1.0, 1.0, 1.0);
    // The library's matrix, scale and matrix switch are saved here and put back after the loops,
    // whether or not the copying succeeded.
    lib->GetMatrice(&matriceLib, &echelle);
    const bool utilisait = lib->UseMatrice();
    lib->SetUseMatrice(1);

    int16_t err = 0;
    for (int32_t i = 0; i < nx && err == 0; ++i) {
        for (int32_t j = 0; j < ny && err == 0; ++j) {
            // The accessory is fetched again by its identifier in each round, since the base has
            // been unlocked and has gained records since the last one.
            ElemBase* a = base->GetElem(id);
            TMatrice4 m;
            gAccessoires->GetMatriceTrans(a, &m, i, j, echelle);
            if (!verrouille) base->Unlock();
            // Transformer moves whatever is selected, so the base must have no selection before
            // the copies of this repetition arrive.
            kiv::database::DeselectAll(base, nullptr, false);
            err = Dupliquer(lib, base);
            if (err != 0) break;
            // A count of 1 moves the fresh copies in place without duplicating them again.
            Transformer(base, &m, 1);
            // The copies take the accessory's layer and named drawings.
            uint16_t c = calque;
            DFlag d = dessins;
            base->DoToAll(&kiv::database::ActionSetCalque, &c);
            base->DoToAll(&kiv::database::ActionSetDFlag, &d);
            kiv::database::DeselectAll(base, nullptr, false);
        }
    }

    kiv::database::DeselectAll(lib, nullptr, false);
    lib->SetUseMatrice(utilisait ? 1 : 0);
    lib->SetMatrice(&matriceLib, &echelle);
    // The accessory is killed only when every repetition was copied; after an error it stays, next
    // to the copies already made.
    if (err == 0) {
        if (ElemBase* a = base->GetElem(id)) a->TuerFamille(base->GetNOFonc());
        if (!verrouille) base->Unlock();
    }
    return err;
}

namespace {

ServicesCotationL* gCotationsL = nullptr;

}  // namespace

void SetServicesCotationL(ServicesCotationL* services) { gCotationsL = services; }
ServicesCotationL* GetServicesCotationL() { return gCotationsL; }

int16_t ExploseCotationL(BaseDD* base, uint32_t id) {
    if (base == nullptr || gCotationsL == nullptr || id == 0 || id > base->GetNbElem()) return -1;
    const bool verrouille = base->IsLocked();
    // Every exit after the first GetElem calls this, so the list is left locked or unlocked as it
    // was found.
    auto liberer = [base, verrouille] {
        if (!verrouille) base->Unlock();
    };
    ElemBase* d = base->GetElem(id);
    if (d == nullptr || d->Is(ElemFlag::kMort) || d->GetType() != ElemType::kCotationL) {
        liberer();
        return -1;
    }
    const int32_t n = gCotationsL->GetNbSousCotL(d);
    double rapport = gCotationsL->GetLRap1F(d);
    liberer();
    // A single sub-dimension is already the wanted result, so this counts as success and the
    // dimension stays.
    if (n < 2) return 0;

    // Room for the n dimensions before anything changes.
    const uint32_t taille = gCotationsL->TailleCotationL1();
    const uint64_t octets = static_cast<uint64_t>(n) * taille;
    if (taille == 0 || octets > 0x7FFFFFFFu || !FaireDeLaPlace(base, static_cast<uint32_t>(octets))) return -1;

    int16_t err = 0;
    // The ratio is handed along the chain. For n = 3, piece 1 starts with GetLRap1F and spans
    // points 0 and 1, piece 2 starts with the ratio record 1 gave back and spans points 1 and 2,
    // and piece 3 continues from record 2 over points 2 and 3.
    for (int32_t s = 1; s <= n; ++s) {
        d = base->GetElem(id);
        void* place = d != nullptr ? base->GetNouveau(taille) : nullptr;
        // Preset to the current ratio, so it has a value even if the service writes none.
        double suivant = rapport;
        ElemBase* c = place != nullptr ? gCotationsL->ConstruireSousCotation(base, place, d, s, rapport, &suivant)
                                       : nullptr;
        if (c == nullptr) {
            err = -1;
            break;
        }
        c->SetTexture(d->GetTexture());
        c->SetEpaisseur(d->GetEpaisseur());
        c->SetCouleur(d->GetCouleur(1));
        // The piece has no history of its own, so a replay has nothing to rebuild it from; it
        // stays as constructed.
        c->FlagOFF(ElemFlag::kHistorique);
        c->FlagON(ElemFlag::kSelection);
        if (base->AjouterElement(c, 0, 0) != 0) {
            err = -1;
            break;
        }
        rapport = suivant;
    }
    // The source goes last, because each round reads its style, points and ratios.
    if (err == 0) {
        if (ElemBase* e = base->GetElem(id)) e->Tuer(base->GetNOFonc());
    }
    liberer();
    return err;
}

namespace {
CopieCotationProjetee gCopieCotation = nullptr;

int16_t Exploser(BaseDD* base, ElemBase* e, Projection* projection) {
    if (base == nullptr || e == nullptr) return -1;
    ProcExploseElem v(e, base, projection, nullptr);
    // The element drives the visitor v, which holds the target base and the projection.
    e->DoExplosion(v);
    return 0;
}

int16_t CreerCota(BaseDD* base, ElemBase* cotation, Projection* projection) {
    if (base == nullptr || cotation == nullptr) return -1;
    if (gCopieCotation != nullptr) {
        // Three answers: negative is a failure, positive means the whole copy is made, and 0 falls
        // through to the explosion below.
        const int16_t r = gCopieCotation(base, cotation, projection);
        if (r < 0) return -1;
        if (r > 0) return 0;
    }
    return Exploser(base, cotation, projection);
}
}  // namespace

int16_t CreerTexte(BaseDD* base, ElemBase* texte, Projection* projection) {
    Exploser(base, texte, projection);
    return 0;
}

void SetCopieCotationProjetee(CopieCotationProjetee fonction) { gCopieCotation = fonction; }
CopieCotationProjetee GetCopieCotationProjetee() { return gCopieCotation; }

int16_t CreerCotaL(BaseDD* base, ElemBase* cotation, Projection* projection) {
    return CreerCota(base, cotation, projection);
}

int16_t CreerCotaA(BaseDD* base, ElemBase* cotation, Projection* projection) {
    return CreerCota(base, cotation, projection);
}

void GetDrawingAdd(BaseDD* base, BaseDD* source, const DFlag& dessins, Projection* projection) {
    // Source and base must differ, since exploding into the list being walked would add records to
    // it during the walk.
    if (base == nullptr || source == nullptr || base == source) return;
    const bool verrouille = source->IsLocked();
    const uint32_t n = source->GetNbElem();
    for (uint32_t id = 1; id <= n; ++id) {
        ElemBase* e = source->GetElem(id);
        if (e == nullptr || e->Is(ElemFlag::kMort)) continue;
        const int32_t type = e->GetType();
        // Only the low byte is compared, so a type such as 0x010C passes whatever its upper bits
        // are; texts are matched by their full type.
        if ((type & 0xFF) != 12 && type != ElemType::kTexte) continue;
        const DFlag d = e->GetDrawingFlag();
        bool commun = false;
        // One shared bit in any of the four words is enough: 0x5 and 0x4 have a drawing in common,
        // 0x5 and 0x2 do not.
        for (int i = 0; i < 4 && !commun; ++i) commun = (d.GetFlag(i) & dessins.GetFlag(i)) != 0;
        // Dimensions are exploded directly here; the installed whole-copy function is not
        // consulted.
        if (commun) Exploser(base, e, projection);
    }
    if (!verrouille) source->Unlock();
}
