/*
 * Gives a placed object a neighbouring entry of its library, or opens the document of the entry it
 * uses. Hovering keeps the ID of the object found, and the click looks the element up again from
 * that ID, so no element pointer outlives an unlock. For a swap, Voisine chooses the entry, Change
 * rejects a swap without effect and Permuter writes the new number. The open tools copy the
 * library number out of the element, unlock the base, then pass the number to OuvrirEntree. The
 * frame tools get their element from FoncCadre instead of hovering here.
 */
#include "tools/FoncPermuteAcc.h"

#include <cstring>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Recherche.h"
#include "database/TraceFamille.h"
#include "elements/Accessoire.h"
#include "elements/Accessoire3D.h"
#include "elements/BddListe.h"
#include "foundation/Alerte.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/TDessin.h"

namespace {

constexpr int32_t kSonErreur = 0x40000;
constexpr int16_t kMessageAucunAcc3 = 409;
constexpr int16_t kMessageAucunAcc2 = 421;
// Pickable, selectable and visible.
constexpr uint32_t kChoisissables = 0x87E2;
// Visible.
constexpr uint32_t kVisibles = 0x7E0;

// Without a document or its preferences the search still gets a usable radius, 1.0.
double Rayon(TKivDoc* doc, TDessin* dessin) {
    return doc != nullptr && doc->GetPreferences() != nullptr
               ? doc->GetPreferences()->fSelectParam->GetRayonCalage(dessin)
               : 1.0;
}

// The library file of entry `id` opened as a document; nothing for an
// entry the list does not have.
void OuvrirEntree(ListeTrier* liste, uint32_t id) {
    // The cast gives null both for a null list and for a list of another kind. Entry numbers run
    // from 1 to GetNbElem(), so 0 means no entry.
    auto* bdd = dynamic_cast<BddListe*>(liste);
    if (bdd == nullptr || id == 0 || id > bdd->GetNbElem())
        return;
    if (ElemBddListe* e = bdd->GetEntree(id))
        e->OpenNewDocument();
    bdd->Unlock();
}

// The folder that holds an entry's library file: its path up to the last
// ':'.
void Dossier(ElemBddListe& e, char* out) {
    // "Disk:Doors:Oak" becomes "Disk:Doors"; a path without ':' stays whole. The callers here pass
    // a buffer of kTailleNomElem characters.
    e.GetPathName(out);
    if (char* fin = std::strrchr(out, ':'))
        *fin = 0;
}

}  // namespace

// Works in two steps: find the rank of `id` in the sorted order, then walk from that rank. Ranks
// and IDs are different numbers, and the result is an ID.
uint32_t EntreeVoisine(BddListe& liste, uint32_t id, bool arriere, bool memeDossier) {
    const uint32_t N = liste.GetNbElemTrier();
    char reference[kTailleNomElem] = {};
    uint32_t n = 0;
    // n stays 0 when the ID is not found, which skips the walk below and returns 0.
    for (uint32_t k = 1; k <= N && n == 0; ++k) {
        auto* e = static_cast<ElemBddListe*>(liste.GetElementTrier(k));
        if (e != nullptr && e->GetID() == id) {
            n = k;
            Dossier(*e, reference);
        }
    }
    uint32_t trouve = 0;
    // One turn of the list at most, which comes back to the entry itself.
    for (uint32_t pas = 0; n != 0 && pas < N; ++pas) {
        // Ranks wrap at both ends: with N = 4, going forward from 4 gives 1 and going back from 1
        // gives 4.
        n = arriere ? (n == 1 ? N : n - 1) : (n + 1 > N ? 1 : n + 1);
        auto* e = static_cast<ElemBddListe*>(liste.GetElementTrier(n));
        // A rank without an element still uses up a step, so the walk ends after N steps whatever
        // it meets.
        if (e == nullptr)
            continue;
        if (!memeDossier) {
            trouve = e->GetID();
            break;
        }
        char dossier[kTailleNomElem] = {};
        Dossier(*e, dossier);
        // With N = 3 and a start at rank 2 the walk visits 3, 1, 2. The last stop is the entry
        // itself, whose folder matches, so a lone entry in its folder returns its own ID.
        if (std::strcmp(dossier, reference) == 0) {
            trouve = e->GetID();
            break;
        }
    }
    liste.Unlock();
    return trouve;
}

namespace {

// The entry the object would take from its library: 0 when the list has
// none to give, the object's own entry when no other one fits.
uint32_t Voisine(const Accessoire& a, ListeTrier* liste, int16_t commande) {
    auto* bdd = dynamic_cast<BddListe*>(liste);
    if (bdd == nullptr)
        return 0;
    const bool dossier = commande == 1706 || commande == 1755;
    // The Option key is read at the moment of the call, so it must be held down at the click
    // itself.
    return EntreeVoisine(*bdd, a.GetBibID(), IsKivOptionKeyDown(), dossier);
}

// Whether taking entry `voisine` changes the object at all.
bool Change(const Accessoire& a, uint32_t voisine) {
    return voisine != 0 && voisine != a.GetBibID();
}

// The box is marked for recalculation because the object now takes its shape from another entry;
// callers must have excluded 0 beforehand.
void Permuter(Accessoire& a, uint32_t voisine) {
    a.SetBibID(voisine);
    a.FlagON(ElemFlag::kBoiteACalculer);
    a.Modified();
}

}  // namespace

// ---------------------------------------------------------------------------
// Swapping a 3D object

FoncPermuteAcc::FoncPermuteAcc(int16_t commande) {
    fCommande = commande;
    fNbClicsVoulus = 1;
}

void FoncPermuteAcc::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    // Cleared before the test on the base, so an early return cannot leave the pick of an earlier
    // position.
    fAccID = 0;
    if (fBase == nullptr)
        return;
    TDessin* dessin = GetDessin();
    // A copy, so that resolving the snapped point does not move the caller's cursor.
    XPoint3 p = curseur;
    GetLastPntC().GetPt(&p, fBase);
    fBase->Unlock();
    if (ElemBase* e = ChercherUn(fBase, &p, Rayon(fDoc, dessin), kChoisissables, Acc3DSeul)) {
        fAccID = e->GetID();
        if (dessin != nullptr) {
            // The highlight is drawn with the simplified flag on. The former state is kept so that
            // an object already simplified stays so.
            const bool simple = e->Is(ElemFlag::kSimplifie);
            e->FlagON(ElemFlag::kSimplifie);
            e->Trace(dessin);
            if (!simple)
                e->FlagOFF(ElemFlag::kSimplifie);
        }
    }
    fBase->Unlock();
}

int16_t FoncPermuteAcc::Do() {
    ElemBase* e = fBase != nullptr && fAccID != 0 ? fBase->GetElem(fAccID) : nullptr;
    uint32_t voisine = 0;
    // The message is for a click with no pick. A picked object that has since died or is no longer
    // found ends the click silently, with voisine still 0.
    if (fAccID == 0) {
        if (fDoc != nullptr)
            fDoc->AfficheMessageSon(kSonErreur, "%s", GetKivMessage(kMessageAucunAcc3));
    } else if (e != nullptr && !e->Is(ElemFlag::kMort) && e->GetType() == ElemType::kAccessoire3D) {
        const auto& objet = *static_cast<Accessoire*>(e);
        voisine = Voisine(objet, fBase->GetAcc3Liste(), int16_t(fCommande));
        // A swap that would change nothing takes no undo step.
        if (!Change(objet, voisine))
            voisine = 0;
    }
    if (voisine != 0) {
        fBase->Unlock();
        // A step of its own, which one undo takes back.
        fBase->ReserveData();
        TDessin* dessin = GetDessin();
        // Looked up again by ID, since the base was unlocked and reserved after the first lookup.
        e = fBase->GetElem(fAccID);
        if (dessin != nullptr) {
            dessin->BeginDrawing(0);
            // Erased before the entry changes, while the element still describes what is on
            // screen.
            kiv::database::EffaceUneFamille(*e, dessin);
        }
        Permuter(*static_cast<Accessoire*>(e), voisine);
        if (dessin != nullptr) {
            if (ElemBase* a = fBase->GetElem(fAccID))
                kiv::database::TraceUneFamille(*a, dessin);
            dessin->EndDrawing(fBase);
        }
    }
    if (fBase != nullptr)
        fBase->Unlock();
    fNbClics = 0;
    return 0;
}

// ---------------------------------------------------------------------------
// Swapping a frame

FoncPermuteHui::FoncPermuteHui(int16_t commande) : FoncCadre(commande) {}

// The two functions share `voisine`: the second works it out and tells whether the swap changes
// something, the first writes it. The test must therefore run before the change, otherwise entry 0
// would be written.
int16_t FoncPermuteHui::Do() {
    uint32_t voisine = 0;
    Modifier(
        [&voisine](Accessoire3D& a) {
            Permuter(a, voisine);
            a.CalculVecteurDirAuto();
        },
        [this, &voisine](const Accessoire3D& a) {
            voisine = Voisine(a, fBase->GetHuiListe(), int16_t(fCommande));
            return Change(a, voisine);
        });
    return 0;
}

// ---------------------------------------------------------------------------
// Opening a library

FoncOpenAcc::FoncOpenAcc(int16_t commande) {
    fCommande = commande;
    fNbClicsVoulus = 1;
}

// Asks for visibility alone, where the swap tool also requires the object to be pickable and
// selectable. The command number chooses between the 2D and 3D filters.
ElemBase* FoncOpenAcc::SousLePoint(XPoint3 p) {
    return ChercherUn(fBase, &p, Rayon(fDoc, GetDessin()), kVisibles, Est2D() ? Acc2DSeul : Acc3DSeul);
}

void FoncOpenAcc::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    if (fBase == nullptr)
        return;
    XPoint3 p = curseur;
    GetLastPntC().GetPt(&p, fBase);
    fBase->Unlock();
    if (ElemBase* e = SousLePoint(p)) {
        fAccID = e->GetID();
        if (TDessin* dessin = GetDessin())
            kiv::database::TraceUneFamille(*e, dessin);
    }
    fBase->Unlock();
}

int16_t FoncOpenAcc::Do() {
    if (fBase == nullptr)
        return 0;
    uint32_t cible = 0, bib = 0;
    ElemBase* e = fAccID != 0 ? fBase->GetElem(fAccID) : nullptr;
    // A remembered object that has died or vanished does not block the tool: the search starts
    // again at the clicked point.
    if (e == nullptr || e->Is(ElemFlag::kMort)) {
        XPoint3 p;
        GetPnt3(&p, 1);
        fBase->Unlock();
        e = SousLePoint(p);
    }
    // Checked for both ways of finding e, because the cast to Accessoire below depends on it.
    if (e != nullptr && !e->Is(ElemFlag::kMort) &&
        (e->GetType() == ElemType::kAccessoire3D || e->GetType() == ElemType::kAccessoire2D)) {
        cible = e->GetID();
        bib = static_cast<Accessoire*>(e)->GetBibID();
    }
    fBase->Unlock();
    // Tests the object, not its library number: an object with number 0 gives no message, and
    // OuvrirEntree returns without opening a document.
    if (cible == 0) {
        if (fDoc != nullptr)
            fDoc->AfficheMessageSon(kSonErreur, "%s", GetKivMessage(Est2D() ? kMessageAucunAcc2 : kMessageAucunAcc3));
    } else {
        OuvrirEntree(Est2D() ? fBase->GetAcc2Liste() : fBase->GetAcc3Liste(), bib);
        if (!Est2D())
            fAccID = 0;
    }
    fBase->Unlock();
    fNbClics = 0;
    return 0;
}

FoncOpenHui::FoncOpenHui() : FoncCadre(1757) {}

int16_t FoncOpenHui::Do() {
    uint32_t ouverture = 0;
    if (ElemBase* c = Cadre(&ouverture)) {
        // Copied before the unlock, after which c is no longer used.
        const uint32_t bib = static_cast<Accessoire*>(c)->GetBibID();
        fBase->Unlock();
        OuvrirEntree(fBase->GetHuiListe(), bib);
    }
    if (fBase != nullptr)
        fBase->Unlock();
    fNbClics = 0;
    return 0;
}
