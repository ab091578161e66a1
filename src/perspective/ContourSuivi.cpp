/*
 * Rebuilds an ordered outline from segments that arrive in any order and direction. ActionSeg
 * collects them, Trier chains them, EnleveAligne merges aligned neighbours and the extractors copy
 * out points; each step relies on the one before. GetContourVI runs the whole sequence on a face,
 * with arrays on its own stack.
 */
#include "perspective/ContourSuivi.h"

#include <utility>

#include "geometry/PtVecBDD.h"
#include "perspective/BilanPers.h"
#include "perspective/PersSur.h"

namespace {

const char* const kFichier = "Source/S2/Pers/S/PersProc";
const char* const kClasse = "ContourSuivi";

}  // namespace

int16_t ContourSuivi::ActionSeg(const XPoint3& p, const XPoint3& q) {
    // A full store drops the segment but still returns 0, so the walk goes on and the outline may
    // come out incomplete.
    if (fNb >= fCapacite) {
        gBilanPers.SetBug(0, __LINE__, kFichier, kClasse);
        return 0;
    }
    if (p == q)
        return 0;
    fDebut[fNb] = p;
    fFin[fNb] = q;
    ++fNb;
    return 0;
}

void ContourSuivi::Inverser(int32_t i) { std::swap(fDebut[i], fFin[i]); }

void ContourSuivi::Trier() {
    if (fNb < 2)
        return;
    for (int32_t i = 0; i + 1 < fNb; ++i) {
        const XPoint3 bout = fFin[i];
        for (int32_t k = i + 1; k < fNb; ++k) {
            const bool parDebut = fDebut[k] == bout;
            const bool parFin = !parDebut && fFin[k] == bout;
            if (!parDebut && !parFin)
                continue;
            if (k == i + 1) {
                if (parFin)
                    Inverser(k);
            } else if (parDebut) {
                std::swap(fDebut[i + 1], fDebut[k]);
                std::swap(fFin[i + 1], fFin[k]);
            } else {
                // The match is stored reversed in slot i + 1 and the displaced segment goes to k,
                // also reversed, since its direction is not settled yet. From (A,B), (C,D), (C,B)
                // this gives (A,B), (B,C), (D,C); the next pass flips the last into (C,D).
                const XPoint3 d1 = fDebut[i + 1], f1 = fFin[i + 1];
                fDebut[i + 1] = fFin[k];
                fFin[i + 1] = fDebut[k];
                fDebut[k] = f1;
                fFin[k] = d1;
            }
            break;
        }
    }
    if (fFin[fNb - 1] == fFin[fNb - 2])
        Inverser(fNb - 1);
}

void ContourSuivi::EnleveAligne() {
    if (fNb < 2)
        return;
    int32_t garde = 0;
    for (int32_t s = 1; s < fNb; ++s) {
        if (fFin[garde].EstProcheDe(fDebut[s]) && IsPresqueAligne(fDebut[garde], fFin[garde], fFin[s])) {
            fFin[garde] = fFin[s];
        } else {
            ++garde;
            fDebut[garde] = fDebut[s];
            fFin[garde] = fFin[s];
        }
    }
    int32_t n = garde + 1;
    // The chain may start in the middle of a side, so the last segment is also compared with the
    // first. A square begun at M on side AB, ending with (A,M), gets (A,B) as its first segment
    // and drops from 5 to 4.
    if (n > 1 && fFin[n - 1].EstProcheDe(fDebut[0]) &&
        IsPresqueAligne(fDebut[n - 1], fFin[n - 1], fFin[0])) {
        fDebut[0] = fDebut[n - 1];
        --n;
    }
    fNb = n;
}

int32_t ContourSuivi::ExtraitContourSimple(XPoint3* out, int32_t max) const {
    if (fNb == 0 || max <= 0)
        return 0;
    int32_t n = 0;
    out[n++] = fDebut[0];
    for (int32_t i = 0; i < fNb && n < max; ++i) {
        if (i > 0 && !(fDebut[i] == fFin[i - 1]))
            break;
        out[n++] = fFin[i];
    }
    return n;
}

int32_t ContourSuivi::ExtraitContourMultiple(XPoint3* out, int32_t max) const {
    if (fNb == 0 || max <= 0)
        return 0;
    int32_t n = 0;
    out[n++] = fDebut[0];
    for (int32_t i = 0; i < fNb && n < max; ++i) {
        if (i > 0 && !(fDebut[i] == fFin[i - 1])) {
            // A new loop, reached from the first point written.
            out[n++] = out[0];
            if (n >= max)
                break;
            out[n++] = fDebut[i];
            if (n >= max)
                break;
        }
        out[n++] = fFin[i];
    }
    return n;
}

int32_t PersSur::GetContourVI(XPoint3* out, int32_t max) const {
    constexpr int32_t kCapacite = 400;
    XPoint3 debuts[kCapacite];
    XPoint3 fins[kCapacite];
    ContourSuivi suivi(debuts, fins, kCapacite);
    if (EstVide())
        return 0;
    // Merging compares neighbours only, so Trier has to come first. A square then yields 5 points,
    // reduced to 4 below.
    BalayageContour(suivi);
    suivi.Trier();
    suivi.EnleveAligne();
    int32_t n = suivi.ExtraitContourSimple(out, max);
    // A closed loop ends on its first point: the outline keeps it once.
    if (n > 1 && out[n - 1].EstProcheDe(out[0]))
        --n;
    return n;
}
