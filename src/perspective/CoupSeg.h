// CoupSeg: the visible and hidden stretches of one segment or circular arc of
// a perspective run, in fixed point.
//
// A position along the segment (or the arc) is a 32-bit integer on the scale
// 0..1048576000, the full scale standing for the second end. The record is a
// plain run of 32-bit words:
//   state      answer code: '__ND' undetermined, '__VI' wholly visible,
//              '__CA' wholly hidden, '__PA' partly visible (the list is
//              valid), '__RF' the list lives in the segment overflow pool;
//   capacity   position words the record has room for, never below 4;
//   count      words of the list in use, terminator included ('__PA'), or
//              the pool element holding the list ('__RF');
//   positions  `capacity` words, reached behind the header.
// The list is ascending toggle positions: the range starts hidden at 0, every
// position toggles, and one word equal to the full scale ends the list. So
// 0, e, F is visible on [0, e]; e, F on [e, F]; 0, d, e, F on [0, d] and
// [e, F].
//
// Records are built in place (inside result records of the run buffer, in
// pool zones) or on the stack, never alone on the free store. A list that
// outgrows its record moves to the pool (CoupSegM) and the record keeps the
// element's index; the record that holds an element is the only one that
// frees it (destructor, Vider, SetND, or any replacement of its contents).
#pragma once

#include <cstdint>

#include "geometry/PVX.h"
#include "geometry/Plan.h"
#include "perspective/PCercle.h"
#include "perspective/PersElem.h"

class LPlan;
class Point3;
class XPoint3;
class CoupSegE;
class CoupSegM;

// A record whose list lives in an overflow pool element.
inline constexpr int32_t kRF = 0x5F5F5246;  // '__RF'

// Source path under which the cut records and pools report their anomalies.
inline constexpr const char* kFichierPersCoup = "Source/S2/Pers/S/PersCoup";

class CoupSeg {
public:
    // The second end of the range; every answer code is above it.
    static constexpr int32_t kPleineEchelle = kUniteReduite;
    static constexpr int32_t kMinCoupure = 4;
    // Bytes of the header in front of the positions.
    static constexpr uint32_t kEntete = 3 * sizeof(int32_t);

    // The segment overflow pool of the engine (built at launch).
    static CoupSegM* fSurplu;

    CoupSeg() : fEtat(kND), fMax(kMinCoupure), fNb(0), fCoupure{} {}
    // A record with room for n positions; only a record built in place with
    // that room, or a CoupSegE, may take more than 4.
    explicit CoupSeg(int32_t n) : fEtat(kND), fMax(n > kMinCoupure ? n : kMinCoupure), fNb(0), fCoupure{} {}
    ~CoupSeg() { Liberer(); }
    // A record is copied with Init, which moves a long list into the pool;
    // a plain copy would leave two owners of one pool element.
    CoupSeg(const CoupSeg&) = delete;
    CoupSeg& operator=(const CoupSeg&) = delete;

    KIV_PAS_SUR_LE_TAS

    // --- the pool ----------------------------------------------------------

    // Builds the segment pool in the zone and makes it the engine's pool;
    // null when the zone cannot hold a table.
    static CoupSegM* InitSurplu(char* zone, uint32_t octets);
    // Empties the pool before a run.
    static void RAZSurplu();

    // --- construction, sizing and access ---------------------------------

    // State '__ND', nothing released.
    void Init() { fEtat = kND; }
    void Vider() { Liberer(); }
    void SetND() { Liberer(); }
    bool EstVide() const { return fEtat == kND; }

    // Bytes of a record with room for n positions, and the positions that a
    // record of the given bytes has room for.
    static uint32_t EvalueTaille(int32_t n) {
        return TailleAlignee(kEntete + sizeof(int32_t) * static_cast<uint32_t>(n > kMinCoupure ? n : kMinCoupure));
    }
    static int32_t GetNbCoupure(uint32_t octets);
    // Bytes the record uses (its own list when partial) and may use.
    uint32_t GetTaille() const { return EvalueTaille(fEtat == kPA ? fNb : kMinCoupure); }
    uint32_t GetTailleMax() const { return EvalueTaille(fMax); }
    void SetMaxCoupure(int32_t n) { fMax = n > kMinCoupure ? n : kMinCoupure; }
    int32_t GetMaxCoupure() const { return fMax; }
    // Shrinks the capacity to the words of the record's own room in use (a
    // record whose list is in the pool uses none of them).
    void SetVraieTaille() { SetMaxCoupure(fEtat == kPA ? fNb : 0); }

    // Words in use of the record holding the list; 0 unless it is partial.
    int32_t GetNbCoupure() const;
    // Recounts a partial list: 1 + index of the first terminator.
    int32_t CalculNbCoupure();
    // The record that holds the list: this one, or its pool element.
    const CoupSeg* GetCoup() const;
    CoupSeg* GetCoup();
    // Overall answer of the holding record, '__ND' read as '__CA'.
    int32_t VisibleGlobal() const;
    // The state word itself and the pool element index.
    int32_t GetEtat() const { return fEtat; }
    int32_t GetIndexSurplu() const { return fEtat == kRF ? fNb : -1; }
    // Position word i of this record's own room (no bound beyond the room).
    int32_t GetCoupure(int32_t i) const { return i >= 0 && i < fMax ? Mots()[i] : 0; }

    // A partial record compares equal to '__PA' also when its list is in the
    // pool.
    bool operator==(int32_t code) const { return fEtat == code || (fEtat == kRF && code == kPA); }
    bool operator!=(int32_t code) const { return !(*this == code); }
    bool operator==(const CoupSeg& autre) const;
    bool operator!=(const CoupSeg& autre) const { return !(*this == autre); }

    // Visible pieces.
    int32_t GetNbSousSegment() const;
    int32_t GetDebutSousSegment(int32_t i) const;
    int32_t GetFinSousSegment(int32_t i) const;
    // '__VI' when the range is visible at its start (at its end), else '__CA'.
    int32_t GetFirstVisible() const;
    int32_t GetLastVisible() const;

    // --- filling -----------------------------------------------------------

    void Init(int32_t code) {
        Liberer();
        fEtat = code;
    }
    // Visible on [b, d] (e is normally the full scale); '__CA' when b == d.
    void Init(int32_t b, int32_t d, int32_t e);
    // The list a, b.
    void Init(int32_t a, int32_t b);
    // The list b, d, e, f, or e, f when b == d.
    void Init(int32_t b, int32_t d, int32_t e, int32_t f);
    // Copy of another record; a list longer than this record's room goes to
    // the pool, or is truncated here when the pool is full.
    void Init(const CoupSeg& src);
    // A list of n words (terminator included), inverted when code is '__VI'.
    void Init(const int32_t* liste, int32_t n, int32_t code);
    // Copy of a list of n words into this record's own room, truncated to
    // the capacity while keeping the answer at the second end.
    void InitTable(const int32_t* liste, int32_t n);

    // Cut of the segment p1 p2 by a plane, its positive side visible.
    void InitCoup(const XPoint3& p1, const XPoint3& p2, const XPlan& plan);
    void InitCoup(const XPoint3* p, const XPlan& plan);
    void InitCoup(const Point3& p1, const Point3& p2, const LPlan& plan);
    void InitCoup(const Point3* p, const LPlan& plan);
    // Angular cut of a circle by a plane (the circle values compute it).
    void InitCoup(const PCercle& cercle, const XPlan& plan) { cercle.Coupe(plan, *this); }
    // Arc record: visible on [d, e] for '__VI', otherwise hidden on [d, e].
    void InitCentre(int32_t code, int32_t d, int32_t e);

    // --- merging -----------------------------------------------------------

    // Merges another record into this one; wherever either answers the
    // decisive code, the result has it.
    void AjouterPA(const CoupSeg& autre, int32_t decisif);
    // This record becomes the merge of a and b under the same rule.
    void AjouterPA(const CoupSeg& a, const CoupSeg& b, int32_t decisif);
    // Sweep merges of two partial lists into this record's room: union 1
    // keeps what is visible in either, 0 what is visible in both; a and b
    // are records holding their lists, neither of them this one. AjouterP
    // stops at the capacity (anomaly 225); Ajouter needs room for the whole
    // result and takes AjouterP's guard when it lacks it.
    void Ajouter(const CoupSeg& a, const CoupSeg& b, int16_t reunion);
    void AjouterP(const CoupSeg& a, const CoupSeg& b, int16_t reunion);
    // Swaps visible and hidden.
    void Inverser();
    // Visible where exactly one of a and b is visible.
    void FusionConcave(const CoupSeg& a, const CoupSeg& b);
    void AjouterConcave(const CoupSeg& autre);
    void AjouterConcave(const CoupSeg& a, const CoupSeg& b);
    // Hides every visible piece not longer than n.
    void KillPetitSeg(int32_t n = 10);

protected:
    // Bytes the record gives its positions (for records with room of their own).
    int32_t* Mots() { return reinterpret_cast<int32_t*>(reinterpret_cast<char*>(this) + kEntete); }
    const int32_t* Mots() const {
        return reinterpret_cast<const int32_t*>(reinterpret_cast<const char*>(this) + kEntete);
    }

private:
    friend class CoupSegM;

    // Frees the pool element the record holds, if any; state '__ND'.
    void Liberer();
    // The cut of a segment whose ends lie at the signed values s1 and s2
    // from a plane, the positive side visible.
    void InitSignes(double s1, double s2);
    // The sweep; with the guard it stops once capacity - 1 words are written.
    void Balayer(const CoupSeg& a, const CoupSeg& b, int16_t reunion, bool garde);
    // Puts a merged scratch list back into this record.
    void Rendre(const CoupSegE& s, bool surpluDAbord);
    // True when h is this record or the pool element it holds.
    bool Partage(const CoupSeg* h) const;

    int32_t fEtat;
    int32_t fMax;
    int32_t fNb;
    // The room every record has for its first positions; further positions
    // of a larger record follow in the bytes behind it.
    [[maybe_unused]] int32_t fCoupure[kMinCoupure];
};

// A cut record with room for 100 positions of its own: the scratch record of
// the merges and the element of the segment pool.
class CoupSegE : public CoupSeg {
public:
    static constexpr int32_t kPlace = 100;

    CoupSegE() : CoupSeg(kPlace) {}
    // Capacity max(4, n), at most the room.
    explicit CoupSegE(int32_t n) : CoupSeg(n < kPlace ? n : kPlace) {}

    KIV_PAS_SUR_LE_TAS

private:
    [[maybe_unused]] int32_t fPlace[kPlace - kMinCoupure];
};

static_assert(sizeof(CoupSeg) == CoupSeg::kEntete + sizeof(int32_t) * CoupSeg::kMinCoupure,
              "a cut record is its three header words and its first positions");
static_assert(sizeof(CoupSegE) == CoupSeg::kEntete + sizeof(int32_t) * CoupSegE::kPlace,
              "the positions of a scratch record follow its header directly");

// The cut of a segment or an arc by a list of planes that answer `defaut`
// on one side and `decisif` on the other: each plane's cut (`coupe` fills a
// scratch record for one plane) joins the result where it is `decisif`,
// planes leaving the whole piece `defaut` are skipped, and the walk stops
// as soon as the whole piece is `decisif`.
template <class Coupe>
void CouperParPlans(const XPlan* plans, int32_t n, int32_t defaut, int32_t decisif, CoupSeg& coup,
                    Coupe coupe) {
    coup.Init(defaut);
    CoupSegE t;
    for (int32_t i = 0; i < n; ++i) {
        coupe(plans[i], t);
        if (t.VisibleGlobal() == defaut)
            continue;
        coup.AjouterPA(t, decisif);
        if (coup.VisibleGlobal() == decisif)
            return;
    }
}
