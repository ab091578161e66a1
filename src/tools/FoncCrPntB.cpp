/*
 * Creates points from clicks: a single point, or a row of them dividing the line between two
 * clicks or a picked segment or circle. Every point that is kept goes through Construire, which
 * builds a record in the database, fills its construction history and replays it. On success the
 * database is still locked, so the caller draws or adds the point before unlocking. The dividing
 * tools first turn a count or a spacing into a number of parts, where 0 means refusal, then hand
 * that number to Repartir. While the cursor moves, the two-click tools preview what the last click
 * would give.
 */
#include "tools/FoncCrPntB.h"

#include <cmath>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/Recherche.h"
#include "database/TraceFamille.h"
#include "elements/Cercle.h"
#include "elements/PntB.h"
#include "elements/Segment3.h"
#include "tools/FoncCrContour.h"
#include "values/ElemParam.h"
#include "values/PrefSnap.h"
#include "values/PreferenceDoc.h"
#include "views/TDessin.h"

namespace {

constexpr int16_t kCmdN = 1904;

PntBParam& Params(TKivDoc* doc) { return *doc->GetPreferences()->fPntBParam; }

}  // namespace

// 1906 and 1908 lie within the span but are not commands of these tools.
bool EstCommandePntB(int16_t c) { return (c >= 1900 && c <= 1905) || c == 1907 || c == 1909; }

FoncCrPntB::FoncCrPntB(int16_t commande) {
    fCommande = commande;
    const bool unClic = commande == PntB::kAuPoint || commande == 1907 || commande == 1909;
    fNbClicsVoulus = unClic ? 1 : 2;
    fNbPntHist = unClic ? 1 : 2;
    fNbValHist = commande == PntB::kAuPoint ? 1 : 2;
    fMemePoint = 0;
    fSurRelache = 0;
}

// A null return needs no Unlock from the caller, since the failure paths past the reservation have
// already done it. *sansPlace is set only when the record itself cannot be reserved, which lets a
// series tell a full database from one point that cannot be built.
PntB* FoncCrPntB::Construire(uint32_t fonction, const PntC* points, uint32_t nbPoints, uint32_t nbValeurs,
                             double valeur, bool* sansPlace) {
    if (fBase == nullptr || fDoc == nullptr) return nullptr;
    PntBParam& p = Params(fDoc);
    PntB* b = fBase->Nouveau<PntB>(nbPoints, nbValeurs);
    if (b == nullptr) {
        if (sansPlace != nullptr) *sansPlace = true;
        fBase->Unlock();
        return nullptr;
    }
    b->IElemBase(fBase, &p);
    b->SetCouleur(p.fCouleur.Get());
    Historique* h = nullptr;
    if (b->GetNewHistorique(&h, fonction, nbPoints, nbValeurs) != 0 || h == nullptr) {
        fBase->Unlock();
        return nullptr;
    }
    // History points and values are numbered from 1: value 1 is the force, value 2 the position
    // along the support.
    for (uint32_t i = 0; i < nbPoints; ++i) h->SetPntC(points[i], i + 1);
    h->SetParam(double(p.fForce.Get()), 1);
    if (nbValeurs >= 2) h->SetParam(valeur, 2);
    if (b->ExecuteHistos() != 0) {
        fBase->Unlock();
        return nullptr;
    }
    if (!AvecHistorique(fDoc)) b->EffaceHistorique(uint32_t(sizeof(PntB)));
    return b;
}

// The meaning of the second value follows the command: a percentage, a number of parts, or
// otherwise the position setting. The point passed in is the last one; the first is read from the
// captured clicks.
PntB* FoncCrPntB::CalculNewPntB(const PntC& c) {
    if (fDoc == nullptr) return nullptr;
    if (fCommande == PntB::kAuPoint) return Construire(PntB::kAuPoint, &c, 1, 1, 0.0);
    const PntBParam& p = Params(fDoc);
    double valeur = double(p.fPosition.Get());
    if (fCommande == PntB::kPourcentage) valeur = p.fProportion.Get();
    else if (fCommande == PntB::kFraction) valeur = double(p.fNombre.Get());
    const PntC points[2] = {GetPntC(1), c};
    return Construire(uint32_t(fCommande), points, 2, 2, valeur);
}

void FoncCrPntB::Reticule(XPoint3& curseur) {
    TDessin* dessin = GetDessin();
    if (dessin != nullptr && GetNbClics() >= 1)
        if (PntB* b = CalculNewPntB(GetLastPntC())) {
            b->Trace(dessin);
            fBase->Unlock();
        }
    Fonction::Reticule(curseur);
}

int16_t FoncCrPntB::Do() {
    // Reset before anything can fail, so a refused point still leaves the tool ready for a new
    // first click. The captured points are read after it.
    fNbClics = 0;
    PntB* b = CalculNewPntB(GetPntC(int16_t(fNbClicsVoulus)));
    if (b == nullptr) return 1;
    return AjouterEtTracer(fBase, b, GetDessin()) != 0 ? 0 : 1;
}

// The setting acts as an upper limit on the gap, not as the exact gap. For a length of 10 and a
// setting of 3, floor(13 / 3) gives 4 parts of 2.5. A setting of 0 would divide by zero, so it
// gives 2 parts, hence the midpoint.
uint32_t FoncCrPntB::PartiesPourLongueur(double longueur) const {
    const double d = double(Params(fDoc).fPosition.Get());
    if (d == 0.0) return 2;
    const double n = std::floor((longueur + d) / d);
    // Past the cap (or not a number) the count is refused.
    return n >= 1.0 && n <= double(kNbPartiesMax) ? uint32_t(n) : 0;
}

uint32_t FoncCrPntB::PartiesDuNombre() const {
    const uint32_t n = Params(fDoc).fNombre.Get();
    return n >= 2 && n <= kNbPartiesMax ? n : 0;
}

// Places points at i * 100 / parties percent for i from premier to dernier, both included. With 4
// parts, 1 to 3 gives 25, 50 and 75. When premier exceeds dernier, as with a single part and no
// ends, nothing is made and the result is 0.
int16_t FoncCrPntB::Repartir(const PntC& c, uint32_t parties, uint32_t premier, uint32_t dernier,
                             uint32_t fonction) {
    TDessin* dessin = GetDessin();
    if (dessin != nullptr) dessin->BeginDrawing(0);
    const bool surElement = fonction == PntB::kSurElement;
    const PntC points[2] = {surElement ? c : GetPntC(1), c};
    const double pas = 100.0 / double(parties);
    int16_t r = 0;
    // Turns true only once a point is really added, so if the first one fails the next takes the
    // undo snapshot in its place.
    bool premierAjoute = false;
    for (uint32_t i = premier; i <= dernier; ++i) {
        bool sansPlace = false;
        PntB* b = Construire(fonction, points, surElement ? 1 : 2, 2, double(i) * pas, &sansPlace);
        if (b == nullptr) {
            r = -1;
            // Without room the action ends; the points made so far stay.
            if (sansPlace) break;
            continue;
        }
        // The first point takes the undo snapshot: one undo removes them all.
        const uint32_t id = AjouterNouveau(fBase, b, premierAjoute ? 0 : 1);
        r = id != 0 ? 0 : -1;
        if (id != 0) {
            premierAjoute = true;
            if (dessin != nullptr) b->Trace(dessin);
        }
        fBase->Unlock();
    }
    if (dessin != nullptr) dessin->EndDrawing(fBase);
    return r;
}

// Previews with temporary points, adding nothing to the database. Only the inner divisions are
// drawn, 1 to parties - 1, matching what the two-click tools create.
void FoncCrPntB::TracerDivision(const XPoint3& p, uint32_t parties) {
    TDessin* dessin = GetDessin();
    if (dessin == nullptr || fBase == nullptr || parties < 2 || parties > kNbPartiesMax) return;
    XPoint3 a;
    GetPnt3(&a, 1);
    const double force = double(Params(fDoc).fForce.Get());
    for (uint32_t i = 1; i < parties; ++i) {
        PntB b;
        b.IPntB(a + (p - a) * (double(i) / double(parties)), fBase, &Params(fDoc), force);
        b.Trace(dessin);
    }
    fBase->Unlock();
}

// ---------------------------------------------------------------------------

FoncCrNPntB::FoncCrNPntB(int16_t commande) : FoncCrPntB(commande) {}

void FoncCrNPntB::Reticule(XPoint3& curseur) {
    if (GetNbClics() >= 1 && fBase != nullptr) {
        XPoint3 p = curseur;
        GetLastPntC().GetPt(&p, fBase);
        TracerDivision(p, PartiesDuNombre());
    }
    Fonction::Reticule(curseur);
}

int16_t FoncCrNPntB::Do() {
    fNbClics = 0;
    if (fBase == nullptr || fDoc == nullptr) return -1;
    const uint32_t n = PartiesDuNombre();
    if (n == 0) return -1;
    // The two clicked ends get no point: n parts make n - 1 points.
    return Repartir(GetPntC(2), n, 1, n - 1, PntB::kPourcentage) == 0 ? 0 : -1;
}

// ---------------------------------------------------------------------------

FoncCrDPntB::FoncCrDPntB(int16_t commande) : FoncCrPntB(commande) {}

void FoncCrDPntB::Reticule(XPoint3& curseur) {
    if (GetNbClics() >= 1 && fBase != nullptr) {
        XPoint3 a, p = curseur;
        GetPnt3(&a, 1);
        GetLastPntC().GetPt(&p, fBase);
        TracerDivision(p, PartiesPourLongueur((p - a).Norme()));
    }
    Fonction::Reticule(curseur);
}

int16_t FoncCrDPntB::Do() {
    fNbClics = 0;
    if (fBase == nullptr || fDoc == nullptr) return -1;
    XPoint3 a, b;
    GetPnt3(&a, 1);
    GetPnt3(&b, 2);
    const uint32_t parties = PartiesPourLongueur((b - a).Norme());
    if (parties == 0) return -1;
    // Room running out ends the division without a message.
    Repartir(GetPntC(2), parties, 1, parties - 1, PntB::kPourcentage);
    return 0;
}

// ---------------------------------------------------------------------------

FoncCrNCerPntB::FoncCrNCerPntB(int16_t commande) : FoncCrPntB(commande) { fFiltre = SegmentOuCercle; }

bool FoncCrNCerPntB::AvecSnapSpecial(uint32_t* masque) {
    // Always onto an element: snapping and snapping on lines.
    if (masque != nullptr) *masque = (1u << PrefSnap::kSnap) | (1u << PrefSnap::kLSnap);
    return true;
}

// Bypasses the preview of FoncCrPntB: a single click is enough here, so there is no first point to
// draw from.
void FoncCrNCerPntB::Reticule(XPoint3& curseur) { Fonction::Reticule(curseur); }

int16_t FoncCrNCerPntB::Do() {
    fNbClics = 0;
    if (fBase == nullptr || fDoc == nullptr) return -1;
    const PntC c = GetPntC(1);
    uint32_t parties = PartiesDuNombre();
    if (fCommande == 1909) {
        ElemBase* e = c.GetId1() != 0 && c.GetId1() <= fBase->GetNbElem() ? fBase->GetElem(c.GetId1()) : nullptr;
        // Stays negative when nothing was picked or the element is neither a segment nor a circle,
        // which refuses the click below.
        double longueur = -1.0;
        if (e != nullptr && e->GetType() == ElemType::kSegment3) {
            auto* s = static_cast<Segment3*>(e);
            longueur = (s->GetPt2() - s->GetPt1()).Norme();
        } else if (e != nullptr && e->GetType() == ElemType::kCercle) {
            auto* k = static_cast<Cercle*>(e);
            double debut = 0.0, fin = 0.0, increment = 0.0;
            uint32_t pas = 0;
            XPoint3 centre;
            XVecteur3 x, y;
            k->GetParam(debut, fin, increment, pas, centre, x, y);
            // Sweep times radius is the arc length: a sweep of 1.57 on a radius of 2 gives 3.14,
            // which a spacing of 1 cuts into 4 parts.
            longueur = (fin - debut) * k->GetRayon();
            if (k->IsPlein()) longueur *= 2.0;
        }
        // The length is already copied out and the element is not used again, so the lock can go
        // before Repartir reserves new records.
        fBase->Unlock();
        if (longueur < 0.0) return -1;
        parties = PartiesPourLongueur(longueur);
        if (parties == 0) return -1;
    }
    // Tested only here because 1909 replaces the count with its own: an unusable number setting
    // must not stop that command.
    if (parties == 0) return -1;
    // Both ends are included, so 4 parts make 5 points, at 0, 25, 50, 75 and 100 percent of the
    // element.
    return Repartir(c, parties, 0, parties, PntB::kSurElement);
}
