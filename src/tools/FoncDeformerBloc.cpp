/*
 * Edits a picked block: its faces, corners and angles in FoncDeformerBloc, its heights in
 * FoncEdit3Z. In both, the first click picks the block, whose identifier is kept in fElemID, and
 * fNbClicsVoulus tells whether a pick or further points are awaited. FoncDeformerBloc previews on
 * a copy, then Editer() carries out the edit through the history of an Action, which is kept only
 * for blocks that have a history themselves. Pointers to the block do not outlive an unlock: each
 * step looks it up again by identifier.
 */
#include "tools/FoncDeformerBloc.h"

#include <cmath>

#include "application/TKivDoc.h"
#include "database/Action.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/Recherche.h"
#include "database/Regeneration.h"
#include "database/TraceFamille.h"
#include "elements/Bloc.h"
#include "foundation/Alerte.h"
#include "platform/qt/TCommand.h"
#include "tools/FoncRaccordSeg.h"
#include "values/PrefSnap.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/TDessin.h"

namespace {

constexpr int32_t kSonErreur = 0x40000;
constexpr int16_t kMessageAucunBloc = 158;

// The block under click 1 within the snap radius becomes the tool's picked
// element; without one, message 158 and the tool waits for a new first
// click. False when none.
bool ChoisirBloc(FoncDeformer& t) {
    XPoint3 p;
    t.GetPnt3(&p, 1);
    const double rayon = t.fDoc->GetPreferences()->fSelectParam->GetRayonCalage(t.GetDessin());
    ElemBase* e = ChercherUn(t.fBase, &p, rayon, ElemFlag::kVisiblesPrincipaux, BlocSeul);
    // Only the identifier is kept; the pointer is given up with the unlock.
    t.fElemID = e != nullptr ? e->GetID() : 0;
    t.fBase->Unlock();
    if (t.fElemID != 0)
        return true;
    t.fNbClics = 0;
    t.fDoc->AfficheMessageSon(kSonErreur, "%s", GetKivMessage(kMessageAucunBloc));
    return false;
}

// The block of identifier id while it lives, one lock taken.
Bloc* BlocVivant(BaseDD* base, uint32_t id) {
    // The caller unlocks in all cases, also after a null answer.
    ElemBase* e = id != 0 ? base->GetElem(id) : nullptr;
    if (e == nullptr || e->Is(ElemFlag::kMort))
        return nullptr;
    return EnBloc(e);
}

}  // namespace

// ---------------------------------------------------------------------------
// FoncDeformerBloc

FoncDeformerBloc::FoncDeformerBloc(int16_t commande) {
    fCommande = commande;
    fNbClicsVoulus = 1;
    fMemePoint = 0;
    // These counts size the history in Editer(), so they must agree with the points and values set
    // there for the same command. kRotFacePoint, for instance, sets one point and two values, the
    // edge and the face.
    switch (commande) {
        case Action::kElargirMur:
        case Action::kChangeCoin:
            fNbPntHist = 1;
            fNbValHist = 1;
            break;
        case Action::kElargirMurValeur:
        case Action::kElargirMurValeur2:
        case Action::kRotFacePoint:
            fNbPntHist = 1;
            fNbValHist = 2;
            break;
        case Action::kForceLargeur:
        case Action::kForceLargeurSym:
            fNbPntHist = 0;
            fNbValHist = 2;
            break;
        default:  // the three angle edits
            fNbPntHist = 0;
            fNbValHist = 3;
            break;
    }
}

// These edits aim at a point given by a second click; the others take their distance or angle from
// the settings and run on the picking click.
bool FoncDeformerBloc::DeuxClics() const {
    return fCommande == int16_t(Action::kElargirMur) || fCommande == int16_t(Action::kChangeCoin) ||
           fCommande == int16_t(Action::kRotFacePoint);
}

// The edits driven by a distance setting answer true with a mask of 0. For the others the mask is
// left untouched.
bool FoncDeformerBloc::AvecSnapSpecial(uint32_t* masque) {
    switch (fCommande) {
        case Action::kElargirMurValeur:
        case Action::kElargirMurValeur2:
        case Action::kForceLargeur:
        case Action::kForceLargeurSym:
            if (masque != nullptr)
                *masque = 0;
            return true;
        default:
            return false;
    }
}

// Finds the face and the edge nearest p1 and applies the edit towards p2 directly, without a
// history. A negative index means that none was found and refuses the edit, leaving the block as
// it was.
int16_t FoncDeformerBloc::Appliquer(Bloc& b, const XPoint3& p1, const XPoint3& p2) {
    TDessin* dessin = GetDessin();
    XPoint3 q = p1;
    const int16_t face = int16_t(b.FaceProche(&q, dessin, 0));
    // Reset before the second search, since the first was given the address of q.
    q = p1;
    const int16_t arete = int16_t(b.SegProche(&q, dessin));
    switch (fCommande) {
        case Action::kRotFacePoint:
            fFaceArete = arete;
            return face < 0 || arete < 0 ? int16_t(-1) : b.RotFace(&p2, arete, face);
        case Action::kChangeCoin:
            fFaceArete = arete;
            return arete < 0 ? int16_t(-1) : b.ChangeCoin(&p2, arete);
        // Reticule() calls this only while a second click is awaited, so the one command that ends
        // here is kElargirMur.
        default:
            fFaceArete = face;
            return face < 0 ? int16_t(-1) : b.Elargir(p2, 0.0, face, 0);
    }
}

void FoncDeformerBloc::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    TDessin* dessin = GetDessin();
    if (fBase == nullptr || dessin == nullptr || fNbClicsVoulus != 2 || GetNbClics() < 1)
        return;
    XPoint3 p1, k = curseur;
    GetPnt3(&p1, 1);
    GetLastPntC().GetPt(&k, fBase);
    fBase->Unlock();
    Bloc* b = BlocVivant(fBase, fElemID);
    if (b == nullptr) {
        fBase->Unlock();
        return;
    }
    // Each pass edits a fresh copy, so the edits do not add up as the cursor moves and the block
    // in the database stays as it is.
    Bloc copie;
    copie.IBloc(*b);
    // A refused edit shows the block as it stands.
    if (Appliquer(copie, p1, k) != 0)
        b->Trace(dessin);
    else
        copie.Trace(dessin);
    fBase->Unlock();
}

// A one-click command picks, erases and edits in a single call. A two-click command returns after
// the erasing and reaches Editer() on its second click.
int16_t FoncDeformerBloc::Do() {
    if (fBase == nullptr || fDoc == nullptr)
        return -1;
    if (fNbClicsVoulus == 1) {
        if (!ChoisirBloc(*this))
            return 0;
        if (TDessin* dessin = GetDessin()) {
            dessin->BeginDrawing(0);
            if (ElemBase* e = fBase->GetElem(fElemID))
                kiv::database::EffaceFamille(*e, dessin);
            fBase->Unlock();
            dessin->EndDrawing(fBase);
        }
        if (DeuxClics()) {
            fNbClicsVoulus = 2;
            return 0;
        }
    }
    return Editer();
}

// The tool's state is reset first, with the identifier kept aside, so that every early return
// leaves it ready for a new pick.
int16_t FoncDeformerBloc::Editer() {
    const uint32_t id = fElemID;
    fNbClics = 0;
    fNbClicsVoulus = 1;
    fElemID = 0;
    TDessin* dessin = GetDessin();
    PreferenceDoc& prefs = *fDoc->GetPreferences();
    XPoint3 p1, p2;
    GetPnt3(&p1, 1);
    p2 = p1;
    if (DeuxClics())
        GetPnt3(&p2, 2);
    const PntC c2 = DeuxClics() ? GetPntC(2) : GetPntC(1);

    Bloc* b = BlocVivant(fBase, id);
    if (b == nullptr) {
        fBase->Unlock();
        return -1;
    }
    // Face and edge are looked up while the block is locked; as plain indices they stay usable
    // after the unlock.
    XPoint3 q = p1;
    const int16_t face = int16_t(b->FaceProche(&q, dessin, 0));
    q = p1;
    const int16_t arete = int16_t(b->SegProche(&q, dessin));
    // The edit is kept as a replay element only under a block rebuilt from
    // its own history: a block without one is never rebuilt, and replaying
    // the edit on it would push or turn it again at every replay.
    const bool historique = prefs.fPrefSnap->fSwitch[PrefSnap::kHist] != 0 && b->HasHistorique();
    fBase->Unlock();

    // A block used by other elements calls for a redraw of the whole document; otherwise drawing
    // its own family is enough.
    auto redessiner = [&] {
        ElemBase* e = fBase->GetElem(id);
        if (e != nullptr && e->GetNbUtilisation() != 0) {
            fBase->Unlock();
            fDoc->Tracer(3);
            return;
        }
        if (e != nullptr && dessin != nullptr) {
            dessin->BeginDrawing(0);
            kiv::database::TraceFamille(*e, dessin);
            dessin->EndDrawing(fBase);
        }
        fBase->Unlock();
    };

    // One snapshot before anything changes: undo takes back the edit and
    // its replay element together.
    fBase->ReserveData();
    Action* a = fBase->Nouveau<Action>(uint32_t(fNbPntHist), uint32_t(fNbValHist));
    if (a == nullptr) {
        fBase->Unlock();
        return -1;
    }
    // The action gets the identifier of the block it edits, not a pointer.
    a->IAction(fBase, nullptr, id, 0);
    Historique* h = nullptr;
    int16_t r = a->GetNewHistorique(&h, uint32_t(fCommande), uint32_t(fNbPntHist), uint32_t(fNbValHist));
    if (r == 0 && h != nullptr) {
        const double distance = prefs.fElargirBlocParam->fElargir.Get();
        const double angle = prefs.fElargirBlocParam->fAngle.Get();
        switch (fCommande) {
            case Action::kElargirMur:
                h->SetPntC(c2, 1);
                h->SetParam(face, 1);
                break;
            case Action::kElargirMurValeur:
            case Action::kElargirMurValeur2:
                h->SetPntC(GetPntC(1), 1);
                h->SetParam(face, 1);
                // Both commands read the same setting and differ only in sign: a distance of 20 is
                // passed on as 20 or as -20.
                h->SetParam(fCommande == int16_t(Action::kElargirMurValeur2) ? -distance : distance, 2);
                break;
            case Action::kForceLargeur:
            case Action::kForceLargeurSym:
                h->SetParam(face, 1);
                h->SetParam(distance, 2);
                break;
            case Action::kChangeCoin:
                h->SetPntC(c2, 1);
                h->SetParam(arete, 1);
                break;
            case Action::kRotFacePoint:
                h->SetPntC(c2, 1);
                h->SetParam(arete, 1);
                h->SetParam(face, 2);
                break;
            // The three angle edits take no point, only the edge, the face and the angle, in that
            // order.
            default:
                h->SetParam(arete, 1);
                h->SetParam(face, 2);
                h->SetParam(angle, 3);
                break;
        }
        // Running the history is what changes the block, whether or not the action is kept. An
        // action that is not added is given up at the unlock below.
        r = a->ExecuteHistos();
        if (r == 0 && historique && AjouterApresReserve(fBase, a) >= 0)
            if (ElemBase* e = fBase->GetElem(id))
                e->MiseAJourFamille(1);
    } else if (r == 0) {
        // A history that is missing despite a success code counts as a refusal.
        r = -1;
    }
    fBase->Unlock();
    Regeneration::ExecuteAllHistorique(*fBase, prefs.fPrefSnap->fSwitch[PrefSnap::kAutoHist]);
    fBase->Unlock();
    // Comes after the regeneration, to show the rebuilt elements, and also after a refused edit,
    // because Do() had erased the block.
    redessiner();
    return r;
}

// ---------------------------------------------------------------------------
// FoncEdit3Z

FoncEdit3Z::FoncEdit3Z() {
    fCommande = 1018;
    fNbClicsVoulus = 1;
    fMemePoint = 0;
    fNbPntHist = 3;
    fNbValHist = 0;
}

// Measures from p to the endless line through each of the four vertical edges, as the length of
// the cross product divided by that of the edge, so the height of p does not count. An edge from
// (0, 0, 0) to (0, 0, 3) and p = (2, 0, 1) give 6 / 3 = 2. An edge without length is measured from
// its bottom corner.
int16_t FoncEdit3Z::AreteVerticale(const Bloc& b, const XPoint3& p) {
    int16_t meilleure = 0;
    double dMin = 0.0;
    for (int16_t i = 0; i < 4; ++i) {
        const XPoint3 a = b.GetPtBas(uint32_t(i)), h = b.GetPtHaut(uint32_t(i));
        const XVecteur3 u = h - a, w = p - a;
        const double l = u.Norme();
        const double d = l > 0.0 ? (u ^ w).Norme() / l : w.Norme();
        // The first edge is always taken, so dMin needs no large starting value; on a tie the
        // later edge wins.
        if (i == 0 || d <= dMin) {
            dMin = d;
            meilleure = i;
        }
    }
    return meilleure;
}

void FoncEdit3Z::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    CheminDepuisClics(curseur, 2);
}

// The picking click is also the first of the three points: fNbClics is not cleared after the pick,
// so two more clicks complete the set.
int16_t FoncEdit3Z::Do() {
    if (fBase == nullptr || fDoc == nullptr)
        return -1;
    TDessin* dessin = GetDessin();
    if (fNbClicsVoulus == 1) {
        if (ChoisirBloc(*this))
            fNbClicsVoulus = 3;
        return 0;
    }
    const uint32_t id = fElemID;
    fNbClics = 0;
    fNbClicsVoulus = 1;
    fElemID = 0;
    XPoint3 p[3];
    for (uint32_t i = 0; i < 3; ++i)
        GetPnt3(&p[i], i + 1);
    Bloc* b = BlocVivant(fBase, id);
    if (b == nullptr) {
        fBase->Unlock();
        return -1;
    }
    const int16_t e1 = AreteVerticale(*b, p[0]), e2 = AreteVerticale(*b, p[1]), e3 = AreteVerticale(*b, p[2]);
    // Three different edges are needed. Points nearest edges 0, 0 and 2 are refused before
    // anything is erased.
    if (e1 == e2 || e2 == e3 || e1 == e3) {
        fBase->Unlock();
        return -1;
    }
    if (dessin != nullptr) {
        dessin->BeginDrawing(0);
        kiv::database::EffaceFamille(*b, dessin);
        dessin->EndDrawing(fBase);
    }
    fBase->Unlock();
    // The dialog is answered inside the click: no posted command runs
    // meanwhile.
    fEnQuestion = true;
    // The queue and fEnQuestion are set as a pair and must both be put back once the dialog is
    // closed, on any path added here too.
    kiv::qt::CommandQueue::Get().Block();
    bool change = false;
    // Looked up again, since the earlier pointer was given up with the unlock.
    if (Bloc* blocEdite = BlocVivant(fBase, id))
        change = blocEdite->Edit3Z(fDoc, e1, e2, e3);
    fBase->Unlock();
    kiv::qt::CommandQueue::Get().Unblock();
    fEnQuestion = false;
    // No replay follows: the heights are written into the corners and
    // nowhere else, so a replay of the block's own history would take them
    // back at once.
    if (change) {
        fDoc->Tracer(3);
    } else if (dessin != nullptr) {
        // Nothing was changed, so only the block erased before the dialog has to be drawn again.
        if (ElemBase* e = fBase->GetElem(id)) {
            dessin->BeginDrawing(0);
            kiv::database::TraceFamille(*e, dessin);
            dessin->EndDrawing(fBase);
        }
        fBase->Unlock();
    }
    return 0;
}
