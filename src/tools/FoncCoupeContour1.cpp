/*
 * Cuts a contour into two new ones that share the cut vertices. Do gets the contour and the vertex
 * numbers from the clicks, Couper has ExtraireContour build both pieces, and the source is killed
 * only once both exist. Each piece gets its vertices by replaying a history that names the source
 * and two of its vertex numbers, so the source must be alive while the pieces are built. Contours
 * pass between the methods as identifiers, 0 meaning none.
 */
#include "tools/FoncCoupeContour1.h"

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Historique.h"
#include "database/Recherche.h"
#include "database/TraceFamille.h"
#include "database/UndoBDD.h"
#include "elements/Contour.h"
#include "tools/FoncCrContour.h"
#include "values/PrefSnap.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/TDessin.h"

namespace {

Contour* ContourVivant(BaseDD* base, uint32_t id) {
    ElemBase* e = id != 0 ? base->GetElem(id) : nullptr;
    if (e == nullptr || e->Is(ElemFlag::kMort) || ContourSeul(e)) return nullptr;
    return static_cast<Contour*>(e);
}

}  // namespace

FoncCoupeContour1::FoncCoupeContour1(int16_t commande) {
    fCommande = commande;
    fNbClicsVoulus = 1;
}

uint32_t FoncCoupeContour1::ContourSous(uint32_t n, XPoint3* p) {
    if (fBase == nullptr || fDoc == nullptr) return 0;
    GetPnt3(p, n);
    // The search gets a copy, so the caller's p stays the point clicked, which is later used to
    // find the nearest vertex.
    XPoint3 q = *p;
    const double rayon = fDoc->GetPreferences()->fSelectParam->GetRayonCalage(GetDessin());
    ElemBase* e = ChercherUn(fBase, &q, rayon, ElemFlag::kAffichageEcran, ContourSeul);
    const uint32_t id = e != nullptr ? e->GetID() : 0;
    fBase->Unlock();
    return id;
}

int32_t FoncCoupeContour1::ExtraireContour(uint32_t source, uint32_t de, uint32_t a, unsigned char reserve) {
    Contour* s = ContourVivant(fBase, source);
    const int32_t n = s != nullptr ? s->GetNbPt() : 0;
    fBase->Unlock();
    if (n <= 0 || de >= uint32_t(n) || a >= uint32_t(n)) return 0;
    // Both ends count. With 6 vertices, 1 to 4 gives 4 vertices (1, 2, 3, 4), and 4 to 1 also
    // gives 4, past the end (4, 5, 0, 1).
    const int32_t k = de < a ? int32_t(a - de) + 1 : n - int32_t(de) + int32_t(a) + 1;
    Contour* c = NouveauContour<Contour>(fBase, k, 1, 2);
    if (c == nullptr) return -1;
    // Fetched again, since the first pointer was given up at the Unlock above.
    s = ContourVivant(fBase, source);
    c->IElemBase(fBase, nullptr);
    c->SetCalque(s->GetCalquePropre());
    c->SetDrawingFlags(*s->GetDrawingFlagPtr());
    c->SetReference(s->GetReference());
    c->SetTexture(s->GetTexture());
    c->SetEpaisseur(s->GetEpaisseur());
    c->SetCouleur(s->GetCouleurStockee());
    c->SetCouleurInt(s->GetCouleurIntStockee());
    c->SetBrosse(s->GetBrosse());
    c->SetExt0Type(s->GetExt0Type());
    c->SetExt1Type(s->GetExt1Type());
    c->SetExt2Type(s->GetExt2Type());
    c->SetExtVal(s->GetExtVal());
    c->SetNormal(s->GetNormalStockee());
    Historique* h = nullptr;
    if (c->GetNewHistorique(&h, Contour::kCoupe2, 1, 2) != 0 || h == nullptr) {
        fBase->Unlock();
        return 0;
    }
    PntC p;
    const XPoint3 origine(0, 0, 0);
    p.Init(eSurElement, &origine, source, 0, 0, 0, nullptr, 0, 0);
    // The history holds the source as its reference point and the two ends of the run as its
    // parameters; ExecuteHistos below makes the vertices from them.
    h->SetPntC(p, 1);
    h->SetParam(double(de), 1);
    h->SetParam(double(a), 2);
    // The piece is what the source was, closed, filled and drawn alike.
    c->FlagOFF(~ElemFlag::kHistorique);
    c->FlagON(s->GetFlags() & ~ElemFlag::kHistorique);
    if (c->ExecuteHistos() != 0) {
        fBase->Unlock();
        return 0;
    }
    // This has to wait for the replay, which needs the history to produce the vertices.
    if (fDoc->GetPreferences()->fPrefSnap->fSwitch[PrefSnap::kHist] == 0) SansHistoriqueContour(*c);
    const uint32_t id = AjouterNouveau(fBase, c, reserve);
    fBase->Unlock();
    return id != 0 ? int32_t(id) : -1;
}

int16_t FoncCoupeContour1::Couper(uint32_t source, uint32_t de1, uint32_t a1, uint32_t de2, uint32_t a2) {
    // Only the first piece asks for a snapshot, so one undo step covers both pieces and the death
    // of the source. Zero and -1 are both failures here.
    const int32_t p1 = ExtraireContour(source, de1, a1, 1);
    if (p1 <= 0) return -1;
    const int32_t p2 = ExtraireContour(source, de2, a2, 0);
    if (p2 <= 0) {
        // Half a cut is no cut: the first piece goes again.
        if (UndoBDD::IsUndoable(*fBase)) {
            UndoBDD::Abandonner(*fBase);
        } else if (ElemBase* e = fBase->GetElem(uint32_t(p1))) {
            e->Tuer(fBase->GetNOFonc());
        }
        fBase->Unlock();
        return -1;
    }
    TDessin* dessin = GetDessin();
    ElemBase* piece = fBase->GetElem(uint32_t(p1));
    // The source dies under the number the first piece was born with, which puts its death in the
    // same operation as the birth of the pieces.
    const uint32_t naissance = piece != nullptr ? piece->GetNaissance() : fBase->GetNOFonc();
    if (Contour* s = ContourVivant(fBase, source)) {
        if (dessin != nullptr) kiv::database::EffaceUneFamille(*s, dessin);
        s->Tuer(naissance);
    }
    fBase->Unlock();
    for (const int32_t id : {p1, p2}) {
        if (dessin != nullptr)
            if (ElemBase* e = fBase->GetElem(uint32_t(id))) kiv::database::TraceUneFamille(*e, dessin);
        fBase->Unlock();
    }
    return 0;
}

int16_t FoncCoupeContour1::Do() {
    XPoint3 p;
    const uint32_t id = ContourSous(1, &p);
    fNbClics = 0;
    if (id == 0) return -1;
    Contour* c = ContourVivant(fBase, id);
    const uint32_t coin = c != nullptr ? c->CoinProche(&p) : 0;
    const int32_t n = c != nullptr ? c->GetNbPt() : 0;
    fBase->Unlock();
    // The ends of the outline make no two pieces.
    if (coin == 0 || int32_t(coin) >= n - 1) return -1;
    // The cut vertex ends one piece and starts the other: with 6 vertices and a cut at 2, the
    // pieces are 0 to 2 and 2 to 5, of 3 and 4 vertices.
    return Couper(id, 0, coin, coin, uint32_t(n - 1));
}

// ---------------------------------------------------------------------------

FoncCoupeContour2::FoncCoupeContour2() : FoncCoupeContour1(1621) { fNbClicsVoulus = 2; }

int16_t FoncCoupeContour2::Do() {
    // A refused chord keeps the first click: the next one is the second
    // click again.
    XPoint3 p1, p2;
    const uint32_t id = ContourSous(1, &p1);
    if (id == 0) return -1;
    GetPnt3(&p2, 2);
    Contour* c = ContourVivant(fBase, id);
    const uint32_t b = c != nullptr ? c->CoinProche(&p1) : 0;
    const uint32_t d = c != nullptr ? c->CoinProche(&p2) : 0;
    fBase->Unlock();
    // Equal or consecutive vertex numbers give no chord to cut along. After the Unlock c is only
    // compared with null, not read.
    if (c == nullptr || (b > d ? b - d : d - b) <= 1) return -1;
    // The second run wraps past the last vertex when b is the smaller: with 6 vertices and the
    // chord from 1 to 4, the pieces are 1, 2, 3, 4 and 4, 5, 0, 1.
    const int16_t r = Couper(id, b, d, d, b);
    if (r == 0) fNbClics = 0;
    return r;
}
