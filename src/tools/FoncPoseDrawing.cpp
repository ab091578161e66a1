/*
 * Places 2D inserts of a library drawing, at a click or fitted between two clicks. Each tool's
 * CalculNewDrawing reserves the insert, fills a history with the points and settings and replays
 * it, and AjouterInsert then registers and draws the result and releases the locks. The point tool
 * previews the real insert by the same build, while the rectangle tool shows only the outline
 * until the second click.
 */
#include "tools/FoncPoseDrawing.h"

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/TraceFamille.h"
#include "elements/Accessoire2D.h"
#include "foundation/Alerte.h"
#include "values/ElemParam.h"
#include "values/PrefSnap.h"
#include "values/PreferenceDoc.h"
#include "views/TDessin.h"

namespace {

constexpr int32_t kSonErreur = 0x40000;
constexpr int16_t kMessageBibliotheque = 172;

// The settings are looked up at each use, and null stands for a missing document or missing
// preferences.
Acc2Param* Reglages(TKivDoc* doc) {
    return doc != nullptr && doc->GetPreferences() != nullptr ? doc->GetPreferences()->fAcc2Param : nullptr;
}

bool AvecHistorique(TKivDoc* doc) {
    return doc != nullptr && doc->GetPreferences() != nullptr &&
           doc->GetPreferences()->fPrefSnap->fSwitch[PrefSnap::kHist] != 0;
}

// The library entry of the settings when its document loads, else 0.
uint32_t EntreeChargee(BaseDD* base, const Acc2Param& p) {
    // The number is returned after the unlock, so it holds no lock on the library; 0 covers both
    // an unset entry and one that fails to load.
    const uint32_t n = p.fInsert.Get();
    const bool charge = base->GetAcc2Base(n) != nullptr;
    base->Unlock();
    return charge ? n : 0;
}

// The values both histories end with: the angle x 1000, the named drawing,
// the layer setting and the named cut.
void ValeursDessin(Historique& h, const Acc2Param& p, uint32_t premiere) {
    // The first slot depends on the history: at a point the scale holds slot 1 and these take 2 to
    // 5, in a rectangle they take 1 to 4. An angle of 45 is stored as 45000.
    h.SetParam(p.fAngle.Get() * 1000.0, premiere);
    h.SetParam(double(p.fCourt.Get()), premiere + 1);
    h.SetParam(double(p.fReglage.Get()), premiere + 2);
    h.SetParam(double(p.fDessin.Get()), premiere + 3);
}

// A null insert is accepted and still leads to the unlock, which lets both Do methods pass on a
// build that failed.
void AjouterInsert(BaseDD* base, TDessin* dessin, Accessoire2D* a) {
    if (base == nullptr)
        return;
    if (a != nullptr && base->AjouterElement(a, 1, 0) >= 0) {
        if (ElemBase* e = base->GetElem(a->GetID())) {
            e->CalculEncombrement();
            if (dessin != nullptr)
                kiv::database::TraceUneFamille(*e, dessin);
        }
    }
    base->Unlock();
}

}  // namespace

// The caller provides room for four points. With p (0, 0) and q (4, 3) the outline runs (0, 0),
// (0, 3), (4, 3), (4, 0); going round in this order keeps the sides from crossing.
void RectangleClip(const XPoint3& p, const XPoint3& q, XPoint3* coins) {
    coins[0] = p;
    coins[1] = XPoint3(p.x, q.y, p.z);
    coins[2] = q;
    coins[3] = XPoint3(q.x, p.y, p.z);
}

// ---------------------------------------------------------------------------
// At a point

FoncPoseDrawing::FoncPoseDrawing() {
    fCommande = Accessoire2D::kAuPoint;
    fNbClicsVoulus = 1;
    // One point, the click, and five values: the scale and the four of ValeursDessin.
    // CalculNewDrawing reserves exactly this room, so the counts must change together with what it
    // stores.
    fNbPntHist = 1;
    fNbValHist = 5;
}

// Used for the preview and for the placing alike. The message for a library that does not load is
// given here, so a caller that must stay silent tests the library beforehand.
Accessoire2D* FoncPoseDrawing::CalculNewDrawing(const PntC& dernier) {
    Acc2Param* p = Reglages(fDoc);
    if (fBase == nullptr || p == nullptr)
        return nullptr;
    const uint32_t n = EntreeChargee(fBase, *p);
    if (n == 0) {
        if (fDoc != nullptr)
            fDoc->AfficheMessageSon(kSonErreur, "%s", GetKivMessage(kMessageBibliotheque));
        return nullptr;
    }
    Accessoire2D* a = Accessoire2D::Nouveau(*fBase, false, uint32_t(fNbPntHist), uint32_t(fNbValHist));
    if (a == nullptr) {
        fBase->Unlock();
        return nullptr;
    }
    a->IAccessoire2D(fBase, p, n, 0);
    Historique* h = nullptr;
    if (a->GetNewHistorique(&h, Accessoire2D::kAuPoint, uint32_t(fNbPntHist), uint32_t(fNbValHist)) != 0 ||
        h == nullptr) {
        fBase->Unlock();
        return nullptr;
    }
    h->SetPntC(dernier, 1);
    h->SetParam(p->fEchelle.Get() * 1000.0, 1);
    ValeursDessin(*h, *p, 2);
    // The replay comes after the last slot is set and before the history may be dropped, since the
    // insert is computed from it.
    if (a->ExecuteHistos() != 0) {
        fBase->Unlock();
        return nullptr;
    }
    if (!AvecHistorique(fDoc))
        a->EffaceHistorique(uint32_t(a->GetHistoriquePos()));
    return a;
}

int16_t FoncPoseDrawing::Do() {
    AjouterInsert(fBase, GetDessin(), CalculNewDrawing(GetPntC(1)));
    fNbClics = 0;
    return 0;
}

void FoncPoseDrawing::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    const Acc2Param* p = Reglages(fDoc);
    // Tested before the build to keep it quiet: otherwise the library message would come up with
    // each movement of the cursor.
    if (fBase == nullptr || p == nullptr || EntreeChargee(fBase, *p) == 0)
        return;
    if (Accessoire2D* a = CalculNewDrawing(GetLastPntC())) {
        a->FlagON(ElemFlag::kSimplifie);
        if (TDessin* dessin = GetDessin())
            a->Trace(dessin);
    }
    // Reached with or without an insert; the preview is never added, so releasing the locks is all
    // that remains to do.
    fBase->Unlock();
}

// ---------------------------------------------------------------------------
// Fitted into a rectangle

FoncPoseDrawingFit::FoncPoseDrawingFit() {
    fCommande = Accessoire2D::kDansRectangle;
    fNbClicsVoulus = 2;
    fNbPntHist = 2;
    // One value fewer than at a point, because the rectangle determines the size and no scale is
    // stored. CalculNewDrawing repeats these counts as literals, and the two must agree.
    fNbValHist = 4;
    fSurRelache = 1;
}

Accessoire2D* FoncPoseDrawingFit::CalculNewDrawing(const PntC& dernier) {
    Acc2Param* p = Reglages(fDoc);
    if (fBase == nullptr || p == nullptr)
        return nullptr;
    const uint32_t n = p->fInsert.Get();
    Accessoire2D* a = Accessoire2D::Nouveau(*fBase, true, 2, 4);
    if (a == nullptr) {
        fBase->Unlock();
        return nullptr;
    }
    Historique* h = nullptr;
    // Evaluated from left to right: the history is only asked for once the insert has been set up,
    // and a failure of either takes the same way out.
    if (a->IAccessoire2D(fBase, p, n, 4) != 0 ||
        a->GetNewHistorique(&h, Accessoire2D::kDansRectangle, 2, 4) != 0 || h == nullptr) {
        fBase->Unlock();
        return nullptr;
    }
    h->SetPntC(GetPntC(1), 1);
    h->SetPntC(dernier, 2);
    // Starts at slot 1, as there is no scale in front.
    ValeursDessin(*h, *p, 1);
    if (a->ExecuteHistos() != 0) {
        fBase->Unlock();
        return nullptr;
    }
    if (!AvecHistorique(fDoc))
        a->EffaceHistorique(uint32_t(a->GetHistoriquePos()));
    return a;
}

void FoncPoseDrawingFit::Ajouter(Accessoire2D* a) {
    AjouterInsert(fBase, GetDessin(), a);
}

int16_t FoncPoseDrawingFit::Do() {
    Ajouter(CalculNewDrawing(GetPntC(2)));
    fNbClics = 0;
    return 0;
}

// Needs click 1. The database takes part in reading the points, and since their coordinates are
// copied into p and q, it is unlocked before the drawing starts.
void FoncPoseDrawingFit::ReticuleRectangle(const XPoint3& curseur) {
    TDessin* dessin = GetDessin();
    if (dessin == nullptr || fBase == nullptr)
        return;
    XPoint3 p, q = curseur;
    GetPntC(1).GetPt(&p, fBase);
    GetLastPntC().GetPt(&q, fBase);
    fBase->Unlock();
    XPoint3 coins[4];
    RectangleClip(p, q, coins);
    dessin->StartPath();
    dessin->DrawPLine(coins, 4, true);
    dessin->EndPath();
}

// The cross gives way to the outline once the first corner is fixed; the insert itself is not
// built while the cursor moves.
void FoncPoseDrawingFit::Reticule(XPoint3& curseur) {
    if (GetNbClics() == 0)
        Fonction::Reticule(curseur);
    else
        ReticuleRectangle(curseur);
}
