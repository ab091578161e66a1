/*
 * Holds up to eight points with use counters and answers questions about them. Plane visibility as
 * a single answer and both scans skip points whose counter is not above zero, while the nearest
 * point, the envelopes and the per-point plane answers take every point below the count. Count and
 * counters change independently, and a counter matters only while its index is below the count.
 */
#include "perspective/MultiPnt.h"

#include "perspective/BilanPers.h"

namespace {

const char* const kClasse = "MultiPnt";

int32_t Borne(int32_t n) { return n < 0 ? 0 : (n > MultiPnt::kNbMax ? MultiPnt::kNbMax : n); }

}  // namespace

void MultiPnt::Init() {
    fNb = 0;
    for (int32_t i = 0; i < kNbMax; ++i) {
        fUse[i] = 0;
        fPoint[i] = XPoint3(0, 0, 0);
    }
}

// Entries from the new count upward keep their former points and counters, so a later SetNbPoint
// that raises the count brings them back.
void MultiPnt::Init(const XPoint3* pts, int32_t n) {
    fNb = pts == nullptr ? 0 : Borne(n);
    for (int32_t i = 0; i < fNb; ++i) {
        fPoint[i] = pts[i];
        fUse[i] = 1;
    }
}

void MultiPnt::Init(const XPoint3* bas, const XPoint3* haut) {
    fNb = kNbMax;
    for (int32_t i = 0; i < 4; ++i) {
        fPoint[i] = bas[i];
        fPoint[i + 4] = haut[i];
    }
    for (int32_t& u : fUse)
        u = 1;
}

void MultiPnt::SetNbPoint(int32_t n) { fNb = Borne(n); }

int32_t MultiPnt::GetNbUsePoint() const {
    int32_t n = 0;
    for (int32_t i = 0; i < fNb; ++i)
        if (fUse[i] > 0)
            ++n;
    return n;
}

XPoint3 MultiPnt::GetProche(const XPoint3& p) const {
    // An empty set has no nearest point, so p itself comes back.
    if (fNb <= 0)
        return p;
    int32_t meilleur = 0;
    double d = Distance(p, fPoint[0]);
    for (int32_t i = 1; i < fNb; ++i) {
        const double di = Distance(p, fPoint[i]);
        if (di < d) {
            d = di;
            meilleur = i;
        }
    }
    return fPoint[meilleur];
}

Envelope MultiPnt::GetVolume() const {
    Envelope e;
    e.Init(fNb, fPoint);
    return e;
}

void MultiPnt::MAJVolume(Envelope& e) const { e.Ajoute(fNb, fPoint); }

// An answer other than kVI or kCA leaves the result open: kVI plus such a point gives kVI. One kVI
// and one kCA give kPA at once, as does a set with no used point.
int32_t MultiPnt::Voir(const XPlan& pl) const {
    bool vi = false, ca = false;
    for (int32_t i = 0; i < fNb; ++i) {
        if (fUse[i] <= 0)
            continue;
        const int32_t r = pl.Voir(fPoint[i]);
        if (r == kVI)
            vi = true;
        else if (r == kCA)
            ca = true;
        if (vi && ca)
            return kPA;
    }
    if (vi)
        return kVI;
    if (ca)
        return kCA;
    return kPA;
}

void MultiPnt::Voir(const XPlan& pl, int32_t* reponses) const {
    for (int32_t i = 0; i < fNb; ++i)
        reponses[i] = pl.Voir(fPoint[i]);
}

void MultiPnt::BalayageK(ActionPersObjK& action) const {
    for (int32_t i = 0; i < fNb; ++i) {
        if (fUse[i] > 0 && action.ActionPoint(fPoint[i]) != 0) {
            gBilanPers.SetBug(0, __LINE__, kFichierPersGeo, kClasse);
            return;
        }
    }
}

void MultiPnt::BalayageM(ActionPersObj& action) const {
    for (int32_t i = 0; i < fNb; ++i) {
        if (fUse[i] > 0 && action.ActionPoint(fPoint[i]) != 0) {
            gBilanPers.SetBug(0, __LINE__, kFichierPersGeo, kClasse);
            return;
        }
    }
}
