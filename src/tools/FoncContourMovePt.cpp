/*
 * Edits the vertices of a picked contour directly in its record. Choisir finds the contour and
 * stores its identifier with a vertex or side number; fNbClicsVoulus then tells the steps apart, 1
 * for picking and 2 for placing, while deleting needs the pick alone. Between steps the contour is
 * held by identifier and looked up again, as it may have died meanwhile. A change erases the old
 * drawing, edits the record and draws it again, and Liberer goes back to the first step.
 */
#include "tools/FoncContourMovePt.h"

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Recherche.h"
#include "database/TraceFamille.h"
#include "elements/Contour.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/TDessin.h"

namespace {

constexpr int16_t kModeleMessage = 1056;
constexpr int16_t kMessageHistorique = 157;

// Gives null for identifier 0, for a missing or dead element, and for one that ContourSeul turns
// down: a nonzero answer from that filter means refusal. The cast relies on these tests.
Contour* ContourVivant(BaseDD* base, uint32_t id) {
    ElemBase* e = id != 0 ? base->GetElem(id) : nullptr;
    if (e == nullptr || e->Is(ElemFlag::kMort) || ContourSeul(e)) return nullptr;
    return static_cast<Contour*>(e);
}

// The byte offset in the record of vertex i of the first run.
uint32_t OffsetSommet(Contour& c, int32_t i) {
    // Skips to the table, then over the run's header and i whole points. With i equal to the
    // number of points this is the offset just past the last one, which an insertion at the end
    // needs.
    return uint32_t(c.OffsetTableau() + Contour::kTailleEntete + Contour::kTaillePoint * i);
}

}  // namespace

bool UnSeulRun(Contour& c) {
    SousElContour* s = nullptr;
    // Passing nullptr asks for the first sub-element, and passing that one asks for what follows
    // it. A second success means another run, so the answer is no; an outline with no run at all
    // is refused too.
    if (!c.GetSousElem(nullptr, &s) || s->genre != Contour::kPoints) return false;
    SousElContour* suivant = s;
    return !c.GetSousElem(suivant, &suivant);
}

FoncContourMovePt::FoncContourMovePt(int16_t commande) {
    fCommande = commande;
    fNbClicsVoulus = 1;
}

void FoncContourMovePt::Liberer() {
    fContour = 0;
    fNumero = 0;
    fNbClics = 0;
    fNbClicsVoulus = 1;
}

int16_t FoncContourMovePt::Choisir(bool cote) {
    if (fBase == nullptr || fDoc == nullptr) return -1;
    XPoint3 p;
    GetPnt3(&p, 1);
    const double rayon = fDoc->GetPreferences()->fSelectParam->GetRayonCalage(GetDessin());
    ElemBase* e = ChercherUn(fBase, &p, rayon, ElemFlag::kAffichageEcran, ContourSeul);
    if (e == nullptr) {
        fBase->Unlock();
        Liberer();
        return -1;
    }
    if (e->HasHistorique()) {
        // Built from a history: its vertices are its history's to give.
        fBase->Unlock();
        Liberer();
        Demander(kModeleMessage, kMessageHistorique);
        return -1;
    }
    auto* c = static_cast<Contour*>(e);
    fContour = c->GetID();
    // Side k ends at vertex k: side 2 runs from vertex 1 to vertex 2.
    fNumero = cote ? uint32_t(c->CoteProche(p)) : c->CoinProche(&p);
    fBase->Unlock();
    return 0;
}

void FoncContourMovePt::ReticulePassant(const XPoint3& curseur, int32_t a, int32_t b) {
    TDessin* dessin = GetDessin();
    if (dessin == nullptr || fBase == nullptr) return;
    if (Contour* c = ContourVivant(fBase, fContour)) {
        const int32_t n = c->GetNbPt();
        if (n > 0) {
            XPoint3 A, B;
            // The double modulo brings a number from either end back into the outline: with 4
            // vertices, -1 becomes 3 and 4 becomes 0.
            c->GetPt(&A, uint32_t((a % n + n) % n));
            c->GetPt(&B, uint32_t((b % n + n) % n));
            dessin->StartPath();
            dessin->DrawSeg(A, curseur, 1);
            dessin->DrawSeg(curseur, B, 1);
            dessin->EndPath();
        }
    }
    fBase->Unlock();
}

void FoncContourMovePt::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    // The path joins the two neighbours of the picked vertex through the cursor, showing the
    // outline as the second click would leave it.
    if (fNbClicsVoulus == 2) ReticulePassant(curseur, int32_t(fNumero) - 1, int32_t(fNumero) + 1);
}

int16_t FoncContourMovePt::Do() {
    if (fNbClicsVoulus == 1) {
        if (Choisir(false) != 0) return -1;
        fNbClicsVoulus = 2;
        return 0;
    }
    XPoint3 P;
    GetPnt3(&P, 2);
    fBase->ReserveData();
    if (Contour* c = ContourVivant(fBase, fContour)) {
        TDessin* dessin = GetDessin();
        // The erasing draws from the record, so it must come before SetPt, while the old vertex is
        // still there.
        if (dessin != nullptr) kiv::database::EffaceUneFamille(*c, dessin);
        c->SetPt(P, fNumero);
        c->Modified();
        if (dessin != nullptr) kiv::database::TraceUneFamille(*c, dessin);
    }
    fBase->Unlock();
    Liberer();
    return 0;
}

// ---------------------------------------------------------------------------

FoncContourAddPt::FoncContourAddPt(int16_t commande) : FoncContourMovePt(commande) {}

void FoncContourAddPt::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    if (fNbClicsVoulus == 2) ReticulePassant(curseur, int32_t(fNumero) - 1, int32_t(fNumero));
}

int16_t FoncContourAddPt::Do() {
    if (fNbClicsVoulus == 1) {
        if (Choisir(true) != 0) return -1;
        // Outlines of several runs or of arcs are not edited vertex by
        // vertex.
        Contour* c = ContourVivant(fBase, fContour);
        const bool simple = c != nullptr && UnSeulRun(*c);
        fBase->Unlock();
        if (!simple) {
            Liberer();
            return -1;
        }
        fNbClicsVoulus = 2;
        return 0;
    }
    XPoint3 P;
    GetPnt3(&P, 2);
    const uint32_t id = fContour;
    const auto k = int32_t(fNumero);
    // Liberer zeroes the identifier and the side, hence the copies above. The tool is back at the
    // picking step even when the insertion is refused below.
    Liberer();
    fBase->ReserveData();
    Contour* c = ContourVivant(fBase, id);
    // Tested again because the contour may have changed since the first click. A k equal to the
    // number of vertices is allowed: it is the closing side, from the last vertex back to vertex
    // 0.
    if (c == nullptr || !UnSeulRun(*c) || k < 1 || k > c->GetNbPt()) {
        fBase->Unlock();
        return -1;
    }
    TDessin* dessin = GetDessin();
    if (dessin != nullptr) kiv::database::EffaceUneFamille(*c, dessin);
    // The new vertex goes at debut, and the queue bytes from there to the end of the record make
    // way for it. With 4 vertices and side 2, old vertices 2 and 3 become 3 and 4 and the new one
    // takes number 2.
    const uint32_t debut = OffsetSommet(*c, k);
    const uint32_t queue = c->GetTaille() - debut;
    fBase->Unlock();
    const int16_t grandi = fBase->AgrandirElement(id, Contour::kTaillePoint, queue);
    c = ContourVivant(fBase, id);
    if (c == nullptr) {
        fBase->Unlock();
        return -1;
    }
    int16_t r = -1;
    if (grandi == 0) {
        SousElContour* s = nullptr;
        c->GetSousElem(nullptr, &s);
        // The point count and the table length grow before SetPt, so that vertex k exists in the
        // run even when k was the former count.
        ++s->nb;
        c->SetLongueurTableau(c->GetLongueurTableau() + Contour::kTaillePoint);
        c->SetPt(P, uint32_t(k));
        c->Modified();
        r = 0;
    }
    // Drawn even when the record could not grow, since the contour was erased before the attempt.
    if (dessin != nullptr) kiv::database::TraceUneFamille(*c, dessin);
    fBase->Unlock();
    return r;
}

// ---------------------------------------------------------------------------

FoncContourDelPt::FoncContourDelPt(int16_t commande) : FoncContourMovePt(commande) {}

int16_t FoncContourDelPt::Do() {
    if (Choisir(false) != 0) return -1;
    const uint32_t id = fContour;
    const auto i = int32_t(fNumero);
    Liberer();
    Contour* c = ContourVivant(fBase, id);
    // A contour keeps at least three vertices, in one run of points.
    if (c == nullptr || !UnSeulRun(*c) || c->GetNbPt() < 4 || i >= c->GetNbPt()) {
        fBase->Unlock();
        return -1;
    }
    TDessin* dessin = GetDessin();
    if (dessin != nullptr) kiv::database::EffaceUneFamille(*c, dessin);
    fBase->Unlock();
    fBase->ReserveData();
    c = ContourVivant(fBase, id);
    // The tail starts after the deleted vertex and closes the gap. Deleting vertex 1 of 5 brings
    // vertices 2, 3 and 4 down to 1, 2 and 3, which leaves only the count and the table length to
    // correct.
    const uint32_t queue = c->GetTaille() - OffsetSommet(*c, i + 1);
    fBase->Unlock();
    const int16_t reduit = fBase->AgrandirElement(id, -Contour::kTaillePoint, queue);
    c = ContourVivant(fBase, id);
    if (c != nullptr && reduit == 0) {
        SousElContour* s = nullptr;
        c->GetSousElem(nullptr, &s);
        --s->nb;
        c->SetLongueurTableau(c->GetLongueurTableau() - Contour::kTaillePoint);
        c->Modified();
    }
    if (c != nullptr && dessin != nullptr) kiv::database::TraceUneFamille(*c, dessin);
    fBase->Unlock();
    return reduit == 0 ? 0 : -1;
}
