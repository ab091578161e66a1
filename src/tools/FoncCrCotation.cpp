/*
 * Turns the clicks of each dimension tool into a new linear or angular dimension, shown as a
 * rubber band or added to the drawing. A CalculNewCotation leaves the element in the database's
 * free room with the database locked, or returns null with nothing left to unlock. Its result goes
 * either to Apercu, which draws and forgets it, or to Enregistrer, which adds and draws it, and
 * both end the lock. The tools share fNbClics and fNbClicsVoulus as their state: Reticule and Do
 * read them to know which click comes next, and Do sets them back for the next dimension.
 */
#include "tools/FoncCrCotation.h"

#include <new>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Historique.h"
#include "database/Recherche.h"
#include "database/TraceFamille.h"
#include "elements/CotationA.h"
#include "elements/CotationL.h"
#include "foundation/Alerte.h"
#include "tools/FoncCrTexte.h"
#include "values/ElemParam.h"
#include "values/PrefSnap.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/Couleur.h"
#include "views/TDessin.h"

namespace {

constexpr int16_t kMessageCote = 18;
constexpr int16_t kMessageAngle = 15;
constexpr int16_t kMessageDiametre = 16;
constexpr int16_t kMessageRayon = 17;
constexpr int16_t kMessageErreurOutil = 5;
constexpr int32_t kSonErreur = 0x40000;
// The fixed dimension style of the chain of command 1503.
constexpr uint32_t kStyleChaine2 = 4;

// A history of `nbPntC` points and no values built in `place`, which is
// sized for it.
Historique* NouvelHistorique(std::vector<uint64_t>& place, uint32_t fonction, uint32_t nbPntC) {
    // A size of 0 is taken as a refusal, before any storage is touched.
    const uint32_t taille = Historique::TailleMemoire(nbPntC, 0);
    if (taille == 0) return nullptr;
    try {
        // Rounds the bytes up to whole 64-bit words, so 100 bytes take (100 + 7) / 8 = 13 words.
        // Calling again with the same vector overwrites the earlier history, so a pointer returned
        // before must no longer be used.
        place.assign((taille + 7) / 8, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    auto* h = ::new (static_cast<void*>(place.data())) Historique();
    h->Init(fonction, nbPntC, 0);
    // The storage is raw, so a PntC is constructed at each place before SetPntC writes to it. Init
    // comes first because it is what receives the number of points.
    for (uint32_t i = 0; i < nbPntC; ++i) ::new (static_cast<void*>(h->Points() + i)) PntC();
    return h;
}

// The points of `source` written again as the element's own history; -1
// when the record has no room for it.
int16_t CopierHistorique(ElemBase& e, Historique& source) {
    Historique* h = nullptr;
    // Asks for no values, which matches NouvelHistorique: the histories copied here hold points
    // alone.
    if (e.GetNewHistorique(&h, source.GetNumFonction(), source.GetNbPntC(), 0) != 0 || h == nullptr) return -1;
    // History points are numbered from 1, so the last one, GetNbPntC(), is included.
    for (uint32_t i = 1; i <= source.GetNbPntC(); ++i) {
        PntC* p = nullptr;
        if (source.GetPntCPtr(&p, i) != 0 || p == nullptr) return -1;
        h->SetPntC(*p, i);
    }
    return 0;
}

// Wraps a vector as a point so that the work plane's normal can take a place among the history's
// points.
PntC PointVecteur(const XVecteur3& v) {
    PntC c;
    c.Init(&v);
    return c;
}

// The stored position is loaded first and stands wherever GetPt leaves it unchanged.
XPoint3 Resoudre(const PntC& c, BaseDD* base) {
    XPoint3 p = c.GetPtStocke();
    c.GetPt(&p, base);
    return p;
}

// Registers a dimension built in the free room (an undo snapshot first when
// `instantane`) and draws it; its identifier, 0 when it could not be added.
// The database is unlocked.
uint32_t Enregistrer(BaseDD* base, TDessin* dessin, ElemBase* e, bool instantane) {
    uint32_t id = 0;
    // The identifier is read while the database is still locked. After Unlock the pointer `e` is
    // not used again: the element is fetched anew by its identifier for drawing.
    if (base->AjouterElement(e, instantane ? 1 : 0, 0) == 0) id = e->GetID();
    base->Unlock();
    if (id != 0 && dessin != nullptr)
        if (ElemBase* a = base->GetElem(id)) {
            kiv::database::TraceUneFamille(*a, dessin);
            base->Unlock();
        }
    return id;
}

// Draws an unregistered preview with its family, then unlocks.
void Apercu(BaseDD* base, TDessin* dessin, ElemBase* e) {
    // A null element comes from a calculation that has already unlocked, so there is no Unlock to
    // make here.
    if (e == nullptr) return;
    if (dessin != nullptr) kiv::database::TraceFamille(*e, dessin);
    base->Unlock();
}

}  // namespace

CotaParam* ParamsCotation(TKivDoc* doc) {
    return doc != nullptr && doc->GetPreferences() != nullptr ? doc->GetPreferences()->fCotaParam : nullptr;
}

bool GarderHistoriqueCotation(TKivDoc* doc) {
    // Without a document or its preferences the history is kept; otherwise either of the two
    // settings is enough to keep it.
    if (doc == nullptr || doc->GetPreferences() == nullptr) return true;
    const PreferenceDoc& p = *doc->GetPreferences();
    return p.fPrefSnap->fSwitch[PrefSnap::kHist] != 0 || (p.fCotaParam != nullptr && p.fCotaParam->fHistorique != 0);
}

namespace {

// A linear dimension of n sub-dimensions with room for a history of
// `nbPntC` points, its style set before it is initialised, every text
// message 18. Null (database unlocked) when there is no room.
CotationL* NouvelleCotationL(BaseDD* base, CotaParam* p, uint32_t n, uint32_t nbPntC, uint32_t style,
                             uint32_t place = 0) {
    // `place` reserves room for more sub-dimensions than the `n` the element starts with.
    // FoncCrCotAuto starts with 1 and reserves kMaxAuto, since its count grows when the element
    // computes itself; the others leave 0 and get room for exactly n.
    CotationL* c = CotationL::Nouveau(*base, place != 0 ? place : n, nbPntC, 0);
    if (c == nullptr) {
        base->Unlock();
        return nullptr;
    }
    c->SetStyleIndex(style);
    if (c->ICotationL(base, p, n) != 0) {
        base->Unlock();
        return nullptr;
    }
    c->SetCouleur(p->fCouleur.Get());
    c->SetTexte(0, GetKivMessage(kMessageCote));
    return c;
}

// Writes the points as the new dimension's history of function
// `fonction`, lets the dimension compute itself from it and drops the
// history unless the document's settings keep it. The dimension, or null
// (database unlocked) when there is no room or it does not compute.
CotationL* Historiser(TKivDoc* doc, BaseDD* base, CotationL* c, uint32_t fonction, const PntC* points,
                      uint32_t nb) {
    Historique* h = nullptr;
    if (c->GetNewHistorique(&h, fonction, nb, 0) != 0 || h == nullptr) {
        base->Unlock();
        return nullptr;
    }
    // The array counts from 0 and the history from 1: points[0], the normal, becomes history point
    // 1.
    for (uint32_t i = 0; i < nb; ++i) h->SetPntC(points[i], i + 1);
    if (c->ExecuteHistos() != 0) {
        base->Unlock();
        return nullptr;
    }
    // Erasing must follow ExecuteHistos, which reads the history. The size passed is that of a
    // record with the same number of sub-dimensions and no history.
    if (!GarderHistoriqueCotation(doc)) c->EffaceHistorique(CotationL::TailleSansHistorique(c->GetNbSousCotL()));
    return c;
}

}  // namespace

// ---------------------------------------------------------------------------

FoncCrCotation::FoncCrCotation(int16_t commande) {
    fCommande = commande;
    fNbClicsVoulus = 3;
    // One more than the clicks, because the normal of the work plane takes the first place.
    fNbPntHist = 4;
    fMemePoint = 0;
    fSurRelache = 0;
}

CotationL* FoncCrCotation::CalculNewCotation(const PntC& c) {
    CotaParam* p = ParamsCotation(fDoc);
    if (fBase == nullptr || p == nullptr) return nullptr;
    const XVecteur3 n = NormalePlanTravail(GetDessin());
    CotationL* cot = NouvelleCotationL(fBase, p, 1, 4, p->fStyle.Get());
    if (cot == nullptr) return nullptr;
    const PntC points[4] = {PointVecteur(n), GetPntC(1), GetPntC(2), c};
    return Historiser(fDoc, fBase, cot, uint32_t(fCommande), points, 4);
}

void FoncCrCotation::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    // Before the second click there is too little to measure, so the base class's cursor is all
    // that shows. From then on the cursor stands for the third click.
    if (GetNbClics() < 2) return;
    Apercu(fBase, GetDessin(), CalculNewCotation(GetLastPntC()));
}

int16_t FoncCrCotation::Do() {
    CotationL* c = CalculNewCotation(GetPntC(3));
    // The count goes back to 0 whether or not a dimension was built, so a failed attempt also
    // starts again from the first click.
    fNbClics = 0;
    if (c == nullptr) return -1;
    return Enregistrer(fBase, GetDessin(), c, true) != 0 ? 0 : -1;
}

// ---------------------------------------------------------------------------

FoncCrCotAuto::FoncCrCotAuto(int16_t commande) {
    fCommande = commande;
    fNbClicsVoulus = 3;
    fNbPntHist = 4;
    fMemePoint = 0;
    fSurRelache = 0;
}

int16_t FoncCrCotAuto::IFonction(TKivDoc* doc, uint32_t commande) {
    // The base class sets the tool up first, and a refusal from it is passed on unchanged before
    // fBase is looked at.
    const int16_t r = FonctionT::IFonction(doc, commande);
    if (r != 0) return r;
    if (fBase == nullptr) return -1;
    // Room for the longest chain and its history, tried once and left free.
    CotationL* essai = CotationL::Nouveau(*fBase, CotationL::kMaxAuto, 4, 0);
    fBase->Unlock();
    // The trial pointer is compared with null but not followed, since the database is already
    // unlocked.
    return essai != nullptr ? 0 : -1;
}

CotationL* FoncCrCotAuto::CalculNewCotation(const PntC& c) {
    CotaParam* p = ParamsCotation(fDoc);
    if (fBase == nullptr || p == nullptr) return nullptr;
    const uint32_t fonction = uint32_t(fCommande);
    // Written outside the element first: the count of crossings, and so the
    // record's size, is only known once the element has computed itself.
    Historique* h = NouvelHistorique(fHistorique, fonction, 4);
    if (h == nullptr) return nullptr;
    h->SetPntC(PointVecteur(NormalePlanTravail(GetDessin())), 1);
    h->SetPntC(GetPntC(1), 2);
    h->SetPntC(GetPntC(2), 3);
    h->SetPntC(c, 4);
    CotationL* cot = NouvelleCotationL(fBase, p, 1, 4, p->fStyle.Get(), CotationL::kMaxAuto);
    if (cot == nullptr) return nullptr;
    // Runs the history held outside the record. This is the step that finds the crossings and
    // settles how many sub-dimensions there are.
    if (cot->ExecuteHisto(h) != 0) {
        fBase->Unlock();
        return nullptr;
    }
    if (GarderHistoriqueCotation(fDoc)) {
        // The count is final here, so the history can go into the record, or the record can be cut
        // to the size that GetNbSousCotL gives for it.
        if (CopierHistorique(*cot, *h) != 0) {
            fBase->Unlock();
            return nullptr;
        }
    } else {
        cot->EffaceHistorique(CotationL::TailleSansHistorique(cot->GetNbSousCotL()));
    }
    return cot;
}

void FoncCrCotAuto::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    if (GetNbClics() < 2) return;
    Apercu(fBase, GetDessin(), CalculNewCotation(GetLastPntC()));
}

// Leaves fNbClics alone so that each caller decides what follows: FoncCrCotAuto::Do starts over at
// 0, FoncCrCotAuto3::Do returns to 2 to keep the cut line.
uint32_t FoncCrCotAuto::Ajouter(bool instantane) {
    CotationL* c = CalculNewCotation(GetPntC(3));
    return c != nullptr ? Enregistrer(fBase, GetDessin(), c, instantane) : 0;
}

int16_t FoncCrCotAuto::Do() {
    const uint32_t id = Ajouter(true);
    fNbClics = 0;
    return id != 0 ? 0 : -1;
}

// ---------------------------------------------------------------------------

FoncCrCotAuto3::FoncCrCotAuto3(int16_t commande) : FoncCrCotAuto(commande) {
    fVariante = commande == 1518 ? 1 : 0;
}

// The two commands differ in passes 1 and 2; pass 3 uses kAutoTotal for both.
int32_t FoncCrCotAuto3::FonctionPasse() const {
    switch (fPasse) {
        case 1:
            return fVariante != 0 ? CotationL::kAuto2 : CotationL::kAuto;
        case 2:
            return fVariante != 0 ? CotationL::kAutoSO2 : CotationL::kAutoSO;
        default:
            return CotationL::kAutoTotal;
    }
}

void FoncCrCotAuto3::Reticule(XPoint3& curseur) {
    const int32_t commande = fCommande;
    // CalculNewCotation takes the history function from fCommande, so the pass's function is lent
    // to it for the call and the tool's own command is put back afterwards. Do makes the same
    // exchange.
    fCommande = FonctionPasse();
    FoncCrCotAuto::Reticule(curseur);
    fCommande = commande;
}

int16_t FoncCrCotAuto3::Do() {
    const int32_t commande = fCommande;
    fCommande = FonctionPasse();
    // The three chains of one cut line undo together: the first of them that
    // is added takes the snapshot, even when an earlier pass made nothing.
    if (fPasse == 1) fInstantane = false;
    // If pass 1 adds nothing, fInstantane stays false and pass 2 calls Ajouter(true); once that
    // succeeds, pass 3 calls Ajouter(false).
    const uint32_t id = Ajouter(!fInstantane);
    if (id != 0) fInstantane = true;
    fCommande = commande;
    if (fPasse < 3) {
        // Keeping two clicks keeps the cut line, so the next click is again the third and places
        // the next chain. The pass advances even when this one added nothing.
        fNbClics = 2;
        ++fPasse;
    } else {
        fNbClics = 0;
        fPasse = 1;
    }
    return id != 0 ? 0 : -1;
}

// ---------------------------------------------------------------------------

FoncCrCotChaine::FoncCrCotChaine(int16_t commande) {
    fCommande = commande;
    // Serves as the tool's state from here on: 1 waits for the first point, 2 for further points,
    // 3 for the position of the dimension line.
    fNbClicsVoulus = 1;
    fMemePoint = 0;
    fSurRelache = 0;
    fMode = commande == 1514 ? 1 : 0;
}

CotationL* FoncCrCotChaine::CalculNewCotation(const PntC& position) {
    CotaParam* p = ParamsCotation(fDoc);
    const auto n = uint32_t(fPoints.size());
    if (fBase == nullptr || p == nullptr || n < 2) return nullptr;
    XVecteur3 N = NormalePlanTravail(GetDessin());
    const XPoint3 L = Resoudre(fPoints.back(), fBase);
    const XPoint3 P = Resoudre(position, fBase);
    // With the position on the last point there is no direction to derive, so nothing is built.
    if (P == L) return nullptr;
    N.Normer(1000.0);
    XVecteur3 v = P - L;
    v.Normer(1000.0);
    // Square to the line from the last point to the position, in the plane.
    XVecteur3 D = v ^ N;
    // The product of two vectors of length 1000 is far longer, so it is scaled back. With N = (0,
    // 0, 1000) and the position straight up the y axis, v = (0, 1000, 0), v ^ N = (1000000, 0, 0)
    // and D = (1000, 0, 0).
    D.Normer(1000.0);
    const uint32_t style = fCommande == 1503 ? kStyleChaine2 : p->fStyle.Get();
    std::vector<PntC> points;
    try {
        points.reserve(n + 3);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // The history's order is the normal, the direction D, the picked points and then the position.
    // Four picked points give 4 + 3 = 7 history points and 3 sub-dimensions.
    points.push_back(PointVecteur(N));
    points.push_back(PointVecteur(D));
    points.insert(points.end(), fPoints.begin(), fPoints.end());
    points.push_back(position);
    CotationL* cot = NouvelleCotationL(fBase, p, n - 1, n + 3, style);
    if (cot == nullptr) return nullptr;
    // Command 1514 makes two dimensions in turn, and both are recorded under kChaine; 1502 and
    // 1503 are recorded under their own number.
    const uint32_t fonction = fCommande == 1514 ? uint32_t(CotationL::kChaine) : uint32_t(fCommande);
    return Historiser(fDoc, fBase, cot, fonction, points.data(), n + 3);
}

void FoncCrCotChaine::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    TDessin* dessin = GetDessin();
    if (dessin == nullptr || fBase == nullptr) return;
    if (fNbClicsVoulus == 3) {
        Apercu(fBase, dessin, CalculNewCotation(GetLastPntC()));
        return;
    }
    if (fPoints.empty()) return;
    // The pen is remembered here and selected again after the path, so the rubber band's pen does
    // not carry over into later drawing.
    const uint32_t type = dessin->GetTypeLigne();
    const int32_t epaisseur = dessin->GetEpaisseur();
    const uint32_t couleur = dessin->GetCouleur();
    dessin->SelectPen(2, 0, ColorFromClut(0));
    dessin->StartPath();
    XPoint3 a = curseur;
    // Runs from the cursor back to the first point. The index is unsigned, so it counts from size
    // down to 1 and reads i - 1.
    for (size_t i = fPoints.size(); i >= 1; --i) {
        const XPoint3 b = Resoudre(fPoints[i - 1], fBase);
        dessin->DrawSeg(a, b, 1);
        a = b;
    }
    dessin->EndPath();
    dessin->SelectPen(int32_t(type), epaisseur, couleur);
}

int16_t FoncCrCotChaine::Construire() {
    CotationL* c = CalculNewCotation(GetPntC(3));
    return c != nullptr && Enregistrer(fBase, GetDessin(), c, true) != 0 ? 0 : -1;
}

int16_t FoncCrCotChaine::Do() {
    // Picking A, B, C and C again, then a position, goes through state 1 (A stored), state 2 twice
    // (B and C stored), state 2 once more (the repeated C is not stored and moves to state 3),
    // then builds two sub-dimensions.
    switch (fNbClicsVoulus) {
        case 1:
            fPoints.clear();
            fPoints.push_back(GetPntC(1));
            fNbClicsVoulus = 2;
            return 0;
        case 2: {
            const XPoint3 a = Resoudre(GetPntC(1), fBase);
            const XPoint3 b = Resoudre(GetPntC(2), fBase);
            if (a == b) {
                // The last point again: the chain is complete, unless it has
                // a single point, which makes no chain.
                if (fPoints.size() < 2) {
                    // Drops the repeated click, so the tool still waits for a second point
                    // different from the first.
                    fNbClics = 1;
                    return 0;
                }
                fNbClicsVoulus = 3;
                return 0;
            }
            fPoints.push_back(GetPntC(2));
            fMemePoint = 1;
            // The newest click becomes click 1.
            if (!fClics.empty()) fClics.erase(fClics.begin());
            DecalePntC();
            // The next click is number 2 again and is compared with the point just stored.
            fNbClics = 1;
            return 0;
        }
        default:
            break;
    }
    const int16_t r = Construire();
    if (fMode == 1) {
        // Then the overall dimension from the first to the last point.
        const PntC premier = fPoints.front(), dernier = fPoints.back();
        // The ends were copied out first because this assignment replaces the vector's contents.
        // With two points left, the next position builds a single sub-dimension.
        fPoints = {premier, dernier};
        fMode = 2;
        fNbClics = 2;
        fDernierClicPntC = GetPntC(2);
        return 0;
    }
    // Mode 2 returns to 1 so that the next use of 1514 starts with a chain again; mode 0 is left
    // alone.
    if (fMode == 2) fMode = 1;
    // Done: no chain is drawn behind the cursor until the next first click.
    fPoints.clear();
    fNbClics = 0;
    fNbClicsVoulus = 1;
    fMemePoint = 0;
    return r;
}

// ---------------------------------------------------------------------------

FoncCrCotRadial::FoncCrCotRadial(int16_t commande) {
    fCommande = commande;
    fNbClicsVoulus = 2;
    fNbPntHist = 3;
    fMemePoint = 0;
    fSurRelache = 0;
}

int16_t FoncCrCotRadial::Do1() {
    XPoint3 p = GetLastPnt3();
    const double rayon = fDoc != nullptr && fDoc->GetPreferences() != nullptr
                             ? fDoc->GetPreferences()->fSelectParam->GetRayonCalage(GetDessin())
                             : 0.0;
    ElemBase* cercle = fBase != nullptr ? ChercherUn(fBase, &p, rayon, ElemFlag::kAffichageEcran, CercleSeul) : nullptr;
    if (cercle == nullptr) {
        fNbClics = 0;
        // The tool waits for a new first click.
        if (fDoc != nullptr) fDoc->AfficheMessageSon(kSonErreur, "%s", GetKivMessage(kMessageErreurOutil));
        return -1;
    }
    // The identifier is taken before Unlock, after which `cercle` is not used.
    const uint32_t id = cercle->GetID();
    fBase->Unlock();
    PntC c;
    // Click 1 becomes a point attached to the circle by its identifier, so the history written
    // later refers to the element and not just to a position.
    c.Init(eSurElement, &p, id, 0, 0, 0, nullptr, 0, 0);
    SetPntC(c, 1);
    fDernierClicPntC = c;
    return 0;
}

CotationL* FoncCrCotRadial::CalculNewCotation(const PntC& c) {
    CotaParam* p = ParamsCotation(fDoc);
    if (fBase == nullptr || p == nullptr) return nullptr;
    // 1504 to 1507 use the fixed styles 5 to 8.
    const auto style = uint32_t(fCommande - 1499);
    CotationL* cot = NouvelleCotationL(fBase, p, 1, 3, style);
    if (cot == nullptr) return nullptr;
    const bool diametre = fCommande == CotationL::kDiametre || fCommande == CotationL::kDiametreInt;
    // Replaces the text that NouvelleCotationL put in place 0.
    cot->SetTexte(0, GetKivMessage(diametre ? kMessageDiametre : kMessageRayon));
    const PntC points[3] = {PointVecteur(NormalePlanTravail(GetDessin())), GetPntC(1), c};
    return Historiser(fDoc, fBase, cot, uint32_t(fCommande), points, 3);
}

void FoncCrCotRadial::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    if (GetNbClics() < 1) return;
    Apercu(fBase, GetDessin(), CalculNewCotation(GetLastPntC()));
}

int16_t FoncCrCotRadial::Do() {
    fNbClics = 0;
    CotationL* c = CalculNewCotation(GetPntC(2));
    if (c == nullptr) return -1;
    return Enregistrer(fBase, GetDessin(), c, true) != 0 ? 0 : -1;
}

// ---------------------------------------------------------------------------

FoncCrCotAngle::FoncCrCotAngle() {
    fCommande = CotationA::kAngle;
    fNbClicsVoulus = 5;
    fNbPntHist = 6;
    fMemePoint = 0;
    fSurRelache = 0;
}

CotationA* FoncCrCotAngle::CalculNewCotation(const PntC& a, const PntC& b) {
    CotaParam* p = ParamsCotation(fDoc);
    if (fBase == nullptr || p == nullptr) return nullptr;
    Historique* h = NouvelHistorique(fHistorique, CotationA::kAngle, 6);
    if (h == nullptr) return nullptr;
    h->SetPntC(PointVecteur(NormalePlanTravail(GetDessin())), 1);
    // Clicks 1 to 3 go to history points 2 to 4, behind the normal; `a` and `b` complete the six.
    for (int16_t i = 1; i <= 3; ++i) h->SetPntC(GetPntC(i), uint32_t(i + 1));
    h->SetPntC(a, 5);
    h->SetPntC(b, 6);
    CotationA* cot = fBase->Nouveau<CotationA>(6, 0);
    if (cot == nullptr) {
        fBase->Unlock();
        return nullptr;
    }
    // The style is set before ICotationA, in the same order as for linear dimensions.
    cot->SetStyleIndex(p->fStyle.Get());
    cot->ICotationA(fBase, p);
    cot->SetCouleur(p->fCouleur.Get());
    cot->SetTexte(GetKivMessage(kMessageAngle));
    if (cot->ExecuteHisto(h) != 0) {
        fBase->Unlock();
        return nullptr;
    }
    if (GarderHistoriqueCotation(fDoc)) {
        if (CopierHistorique(*cot, *h) != 0) {
            fBase->Unlock();
            return nullptr;
        }
    } else {
        // An angular dimension has no table of sub-dimensions, so its size without history is just
        // that of the class.
        cot->EffaceHistorique(uint32_t(sizeof(CotationA)));
    }
    return cot;
}

void FoncCrCotAngle::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    const int32_t n = GetNbClics();
    if (n < 3) return;
    const PntC curseurC = GetLastPntC();
    // After three clicks the cursor serves as both the radius point and the text's place. After
    // four, click 4 fixes the radius and the cursor moves the text alone.
    Apercu(fBase, GetDessin(), CalculNewCotation(n == 3 ? curseurC : GetPntC(4), curseurC));
}

int16_t FoncCrCotAngle::Do() {
    fNbClics = 0;
    CotationA* c = CalculNewCotation(GetPntC(4), GetPntC(5));
    if (c == nullptr) return -1;
    return Enregistrer(fBase, GetDessin(), c, true) != 0 ? 0 : -1;
}
