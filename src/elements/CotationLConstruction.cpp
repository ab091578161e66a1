// The constructions of the linear dimension from its histories.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "elements/Cercle.h"
#include "elements/CotationL.h"
#include "foundation/Alerte.h"

namespace {

XVecteur3 Unite3(XVecteur3 v) {
    v.Normer(1.0);
    return v;
}

// The foot of p on the line through q along the unit vector u.
XPoint3 Pied(const XPoint3& p, const XPoint3& q, const XVecteur3& u) {
    // u must have length 1, since the dot product is used directly as a distance along the line.
    // With q = (0, 0), u = (1, 0) and p = (30, 40) it gives 30, so the foot is (30, 0).
    return q + u * ((p - q) * u);
}

}  // namespace

int16_t CotationL::ExecuteHisto(Historique* h) {
    switch (h->GetNumFonction()) {
        case kDeuxPoints:
            return FCrCotationL(h);
        case kAuto:
        case kAutoSO:
        case kAutoTotal:
        case kAuto2:
        case kAutoSO2:
            return FCrCotationLAuto(h);
        case kChaine:
        case kChaine2:
            return FCrCotationLChaine(h);
        case kRayon:
        case kDiametre:
            return FCrCotationLRadial(h, false);
        case kRayonInt:
        case kDiametreInt:
            return FCrCotationLRadial(h, true);
        default:
            return -1;
    }
}

// Moves the measured segment AB sideways until its line passes through Q, so only the part of Q
// across AB counts. Coinciding A and B give no direction and are refused before anything is
// changed.
int16_t CotationL::FCrCotationL(Historique* h) {
    XVecteur3 N = fNormale;
    XPoint3 A, B, Q;
    int16_t code = h->GetVec(&N, 1);
    code |= h->GetPt(&A, 2, fBase);
    code |= h->GetPt(&B, 3, fBase);
    if (A == B || fNb < 1)
        return -1;
    h->GetPt(&Q, 4, fBase);
    const XPoint3 F = Q.PlusProcheD(A, B);
    const XVecteur3 V = Q - F;
    SetCotation(A + V, B + V, N, -1);
    const XVecteur3 Y = Unite3(N ^ (B - A));
    // The extension runs from the dimension line back to the measured point, against V. With A =
    // (0, 0), B = (100, 0), Y = (0, 1) and Q = (30, 20), V is (0, 20) and e is -20.
    const double e = V * Y > 0.0 ? -V.Norme() : V.Norme();
    Init1(e, Distance(A, B), e, nullptr);
    return IsCoherent() ? code : int16_t(-1);
}

int16_t CotationL::FCrCotationLChaine(Historique* h) {
    // m measured points between the direction and the position: n = m - 1
    // sub-dimensions, which the record must hold as its count.
    const uint32_t nbPntC = h->GetNbPntC();
    if (nbPntC < 5)
        return -1;
    // The history holds the normal at 1, the direction at 2, the measured points at 3 to m + 2 and
    // the position at m + 3. Six constrained points thus give m = 3 and two sub-dimensions.
    const uint32_t m = nbPntC - 3;
    if (m - 1 != fNb || GetSousCotL(m - 1) == nullptr)
        return -1;
    XVecteur3 N = fNormale;
    XVecteur3 D(0.0, 0.0, 0.0);
    h->GetVec(&N, 1);
    h->GetVec(&D, 2);
    XPoint3 M1, Mm, Q;
    int16_t code = h->GetPt(&M1, 3, fBase);
    code |= h->GetPt(&Mm, m + 2, fBase);
    code |= h->GetPt(&Q, m + 3, fBase);
    // D turned towards the last point; a D across the chain keeps its own
    // way round.
    if (Signe(D * (Mm - M1)) < 0)
        D = -D;
    D.Normer(1000.0);
    // A zero direction has to stop here, before it serves as the line's axis and as the end point
    // F1 + D.
    if (D.EstVide())
        return -1;
    const XVecteur3 u = Unite3(D);
    const XVecteur3 Y = Unite3(N ^ D);
    const XPoint3 F1 = Pied(M1, Q, u);
    SetCotation(F1, F1 + D, N, -1);
    fRappel1 = (M1 - F1) * Y;
    XPoint3 Fi = F1;
    for (uint32_t i = 1; i <= fNb; ++i) {
        XPoint3 M = M1;
        code |= h->GetPt(&M, i + 3, fBase);
        const XPoint3 F = Pied(M, Q, u);
        SousCotL* s = GetSousCotL(i);
        s->rappel = (M - F) * Y;
        // D is 1000 long, so dividing by 1000 gives the length along the line, rounded to a whole
        // unit: 249600 / 1000 = 249.6 is stored as 250. A point lying behind its predecessor gives
        // a negative length.
        s->longueur = std::rint(((F - Fi) * D) / 1000.0);
        s->decalage = XVecteur2(0.0, 0.0);
        // The next length starts from the exact foot, not from the rounded length, so rounding
        // errors do not add up along the chain.
        Fi = F;
    }
    Modified();
    return IsCoherent() ? code : int16_t(-1);
}

void CotationL::InserTab(double x, double* table, int32_t* n) {
    int32_t i = 0;
    for (; i < *n; ++i) {
        if (std::fabs(table[i] - x) < 1.0)
            return;
        if (table[i] > x)
            break;
    }
    // Here the entries before i are at least 1.0 below x and those from i on at least 1.0 above.
    // Inserting 15 into {10, 20} stops at i = 1 and moves 20 up; 20.4 would have been dropped.
    std::memmove(table + i + 1, table + i, size_t(*n - i) * sizeof(double));
    table[i] = x;
    ++*n;
}

// Collects the crossings of segment AB with the base's elements as sorted distances from A, then
// turns each gap between neighbours into a sub-dimension. Fewer than two distinct crossings leave
// nothing to measure and give -1.
int16_t CotationL::FCrCotationLAuto(Historique* h) {
    XVecteur3 N = fNormale;
    XPoint3 A, B, Q;
    int16_t code = h->GetVec(&N, 1);
    code |= h->GetPt(&A, 2, fBase);
    code |= h->GetPt(&B, 3, fBase);
    code |= h->GetPt(&Q, 4, fBase);
    if (A == B || fBase == nullptr)
        return -1;
    const uint32_t fonction = h->GetNumFonction();
    const bool tous = fonction == kAuto || fonction == kAutoSO;
    const bool unCote = fonction == kAutoSO || fonction == kAutoSO2;

    double distances[kMaxDistances + 1];
    int32_t nb = 0;
    double croisements[kMaxAuto];
    // Remembers whether the base was locked on entry, so that a lock held by the caller survives
    // the scan.
    const bool verrouillee = fBase->IsLocked();
    for (uint32_t id = 1; id <= fBase->GetNbElem(); ++id) {
        ElemBase* e = fBase->GetElem(id);
        // The dimension must skip itself, or its own lines could add crossings to the chain being
        // rebuilt.
        if (e == nullptr || e == this || e->Is(ElemFlag::kMort))
            continue;
        if (!tous && !e->Is(0x87E2))
            continue;
        XPoint3 a = A;
        XPoint3 b = B;
        int32_t k = unCote ? e->InterBipSO(a, b, croisements, int32_t(kMaxAuto))
                           : e->InterBip(a, b, croisements, int32_t(kMaxAuto));
        // The returned count is capped to the size of croisements, so the loop below cannot read
        // past the table.
        k = std::min<int32_t>(k, int32_t(kMaxAuto));
        for (int32_t j = 0; j < k && nb <= kMaxDistances - 1; ++j)
            InserTab(croisements[j], distances, &nb);
    }
    if (!verrouillee)
        fBase->Unlock();
    if (nb < 2)
        return -1;
    // The total form keeps just the outermost crossings: 0, 100, 250 and 400 become 0 and 400, a
    // single sub-dimension.
    if (fonction == kAutoTotal) {
        distances[1] = distances[nb - 1];
        nb = 2;
    }
    // As many sub-dimensions as the record holds beside its history.
    const uint32_t histo = h->GetTaille();
    const uint64_t fixe = TailleSansHistorique(0);
    // The comparison comes first because the unsigned subtraction would wrap around in a record
    // that is too small. With 200 bytes left, 200 / 64 gives room for 3; crossings beyond that
    // room are cut from the far end of the chain.
    const uint64_t place = tailleMax > fixe + histo ? (tailleMax - fixe - histo) / kTailleSousCot : 0;
    const uint32_t n = uint32_t(std::min<uint64_t>({uint64_t(nb - 1), kMaxAuto, place}));
    // Redimensionner replaces fNb, so the old count is saved first to tell the gained
    // sub-dimensions from those whose texts are kept.
    const uint32_t avant = fNb;
    if (n == 0 || !Redimensionner(n, histo))
        return -1;
    // Sub-dimensions the chain gains start with no text.
    for (uint32_t i = avant + 1; i <= n; ++i)
        std::memset(GetSousCotL(i)->texte, 0, kTailleTexte);

    const XVecteur3 AB = B - A;
    // The chain starts at the first crossing, not at A. All crossings lie on AB and the dimension
    // line is parallel to it, so the one extension e serves every sub-dimension.
    const XPoint3 S = A + Unite3(AB) * distances[0];
    const XPoint3 F = Pied(S, Q, Unite3(AB));
    XVecteur3 direction = AB;
    direction.Limiter(1000.0);
    SetCotation(F, F + direction, N, -1);
    const double e = (S - F) * Unite3(N ^ AB);
    fRappel1 = e;
    for (uint32_t i = 1; i <= n; ++i) {
        SousCotL* s = GetSousCotL(i);
        // Lengths are rounded to the nearest ten: a gap of 1236 is stored as 1240.
        s->longueur = 10.0 * std::rint((distances[i] - distances[i - 1]) / 10.0);
        s->rappel = e;
        s->decalage = XVecteur2(0.0, 0.0);
        if (s->texte[0] == '\0')
            CopierTexte(s->texte, GetKivMessage(18));
    }
    Modified();
    return IsCoherent() ? code : int16_t(-1);
}

// Builds the radius or diameter along the line from the centre towards C1. The circle is looked up
// through the id in constrained point 2, and its centre and radius are copied before the base is
// unlocked.
int16_t CotationL::FCrCotationLRadial(Historique* h, bool interieur) {
    PntC* p = nullptr;
    if (h->GetPntCPtr(&p, 2) != 0 || p == nullptr || p->GetId1() == 0 || fBase == nullptr || fNb < 1)
        return -1;
    // The element constrained point 2 names must be a circle or an arc.
    XPoint3 C;
    double R = 0.0;
    {
        const bool verrouillee = fBase->IsLocked();
        ElemBase* e = p->GetId1() <= fBase->GetNbElem() ? fBase->GetElem(p->GetId1()) : nullptr;
        const bool cercle = e != nullptr && e->GetType() == ElemType::kCercle;
        if (cercle) {
            static_cast<Cercle*>(e)->GetCentre(C);
            R = static_cast<Cercle*>(e)->GetRayon();
        }
        if (!verrouillee)
            fBase->Unlock();
        if (!cercle)
            return -1;
    }
    XVecteur3 N = fNormale;
    XPoint3 P2, C1;
    int16_t code = h->GetVec(&N, 1);
    code |= h->GetPt(&P2, 2, fBase);
    code |= h->GetPt(&C1, 3, fBase);
    if (P2 == C1)
        return -1;
    const uint32_t fonction = h->GetNumFonction();
    double v = R;
    if (!interieur) {
        if (fonction == kDiametre) {
            v = 2.0 * R;
            // A diameter starts on the far side of the circle. With centre (0, 0), R = 50 and C1 =
            // (80, 0), the start moves to (-50, 0) and v is 100.
            C = C - Unite3(C1 - C) * R;
        }
    } else {
        // The interior forms first bring P2 onto the circle along its ray from the centre, then
        // take the value from that point.
        P2 = C + Unite3(P2 - C) * R;
        const double r = Distance(P2, C);
        v = r;
        if (fonction == kDiametreInt) {
            v = 2.0 * r;
            C = C - Unite3(C1 - C) * r;
        }
    }
    SetCotation(C, C1, N, -1);
    fRappel1 = 1.0;
    // This is how far C1 lies beyond the middle of the measured length: in the diameter example,
    // 130 - 100 / 2 = 80. The interior forms pass no offset.
    const XVecteur2 decalage(Distance(C1, C) - v / 2.0, 0.0);
    Init1(1.0, v, 0.0, interieur ? nullptr : &decalage);
    return IsCoherent() ? code : int16_t(-1);
}
