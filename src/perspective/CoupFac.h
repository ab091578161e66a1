// CoupFac: the visible and hidden regions of one four-cornered facet of a
// perspective run, in fixed point.
//
// The facet is mapped onto a parametric square: corner 0 is (u, v) = (0, 0),
// corner 1 (F, 0), corner 2 (0, F), corner 3 (F, F), F = 1048576000. The
// square is cut into horizontal bands (ribbons), each ribbon into sub-facets,
// trapezoids whose left and right sides are straight lines, and every
// sub-facet carries an answer. The list of a record is a flat run of 32-bit
// words, ribbon after ribbon from v = 0 up:
//   one or more triples (answer, a, b): a sub-facet given by its right side,
//   the line from u = a on the ribbon's lower limit to u = b on its upper
//   limit; its left side is the previous triple's right side, or u = 0;
//   the last triple of a ribbon is (answer, F, F);
//   then the ribbon's upper limit v (the last ribbon's is F).
// So a complete list ends with F, F, F, and the wholly visible list is
// '__VI', F, F, F. Answer codes are all above F: no position equals one.
//
// A record is a header (state, pool index) followed by the list proper
// (DecoupFac: capacity, count, words). A list longer than the record's room
// moves into the facet overflow pools (TabFacM) and the record keeps state
// '__RF' and the element's chain-wide index. Records are built in place or on
// the stack, never alone on the free store, and hold no pointers, so they are
// copied and compared word by word.
#pragma once

#include <cstdint>

#include "geometry/PVX.h"
#include "geometry/Plan.h"
#include "perspective/CoupSeg.h"
#include "perspective/PersElem.h"
#include "perspective/TableM.h"

class LPlan;
class Point3;
class XPoint3;
class TabFacM;

// CoupElem: one sub-facet taken out of a list.
class CoupElem {
public:
    int32_t fVue = 0;     // answer
    int32_t fVBas = 0;    // lower v
    int32_t fVHaut = 0;   // upper v
    int32_t fGBas = 0;    // left u at the lower v
    int32_t fGHaut = 0;   // left u at the upper v
    int32_t fDBas = 0;    // right u at the lower v
    int32_t fDHaut = 0;   // right u at the upper v

    int32_t GetVue() const { return fVue; }
    double GetAire() const;
    // Left and right u at v, interpolated in doubles and truncated.
    void GetXX(int32_t v, int32_t& gauche, int32_t& droite) const;
    // u right of the right side (left of the left side) at v.
    bool IsApres(int32_t u, int32_t v) const;
    bool IsAvant(int32_t u, int32_t v) const;
    bool Contient(int32_t u, int32_t v) const;
    // The two share a border: one directly on the other with overlapping u
    // ranges, or side by side in one ribbon with a common side.
    bool IsAdjacent(const CoupElem& autre) const;
    // The six geometric fields (not the answer).
    bool operator==(const CoupElem& autre) const;
    bool operator!=(const CoupElem& autre) const { return !(*this == autre); }
    // Corners in the order left at the upper v, right at the upper v, right
    // at the lower v, left at the lower v.
    void Init(int32_t vue, int32_t vBas, int32_t vHaut, const int32_t* coins);
};

// DecoupFac: the list proper, with its capacity and count. Its words follow
// the two header words directly, up to the capacity of the record it lies in.
class DecoupFac {
public:
    static constexpr int32_t F = kUniteReduite;
    static constexpr int32_t kMinCoupure = 48;
    // Room of the scratch arrays of the band merges.
    static constexpr int32_t kTailleRuban = 8000;
    // Split values of one band.
    static constexpr int32_t kMaxValeurs = 100;

    explicit DecoupFac(int32_t n = kMinCoupure) : fMax(n > kMinCoupure ? n : kMinCoupure), fNb(0), fMot{} {}
    DecoupFac(const DecoupFac&) = delete;
    DecoupFac& operator=(const DecoupFac&) = delete;

    int32_t GetMaxCoupure() const { return fMax; }
    void SetMaxCoupure(int32_t n) { fMax = n > kMinCoupure ? n : kMinCoupure; }
    // Words in use; recounted when not counted yet.
    int32_t GetNbCoupure() const;
    int32_t CalculNbCoupure();
    void SetNbCoupure(int32_t n) { fNb = n; }
    int32_t GetMot(int32_t i) const { return i >= 0 && i < fMax ? Mots()[i] : 0; }
    const int32_t* Mots() const {
        return reinterpret_cast<const int32_t*>(reinterpret_cast<const char*>(this) + kEntete);
    }
    int32_t* Mots() { return reinterpret_cast<int32_t*>(reinterpret_cast<char*>(this) + kEntete); }

    // --- filling ---
    // Copy of another list; one longer than the capacity is cut back by the
    // forced copy (anomaly 761).
    void Init(const DecoupFac& src);
    // The first capacity words of src, cut back to end with a whole
    // sub-facet and a last ribbon reaching F (anomaly 929).
    void InitForce(const DecoupFac& src);
    void InitForce(const int32_t* mots, int32_t n);
    // Raw copy of n words, closed at its end (anomaly 757 past the capacity).
    void InitTable(const int32_t* mots, int32_t n);
    // The list of a facet cut by one line through two edge points
    // (uA, vA, uB, vB) with the corner signs.
    void SetRuban(const int32_t* points, const int16_t* signes);
    // One sub-facet of the given answer.
    void SetPA(int32_t code);
    void InitVI() { SetPA(kVI); }
    void InitCA() { SetPA(kCA); }

    // --- queries ---
    int32_t VisibleGlobal() const;
    bool IsFinCoherent() const;
    int32_t GetNbSousFacette() const { return Compte(0); }
    int32_t GetNbSousFacetteVI() const { return Compte(kVI); }
    int32_t GetNbSousFacetteCA() const { return Compte(kCA); }
    // Swaps '__VI' and '__CA' ('__CA' becomes '__VI', every other answer
    // '__CA'); the count is set to the end of the list.
    void Inverser();
    bool operator==(const DecoupFac& autre) const;

    // --- walks ---
    int32_t GetFirstSousFacette(int32_t& vBas, int32_t& vHaut) const;
    int32_t GetNextSousFacette(int32_t& vBas, int32_t& vHaut, int32_t index) const;
    int32_t GetFirstSousFacetteVI(int32_t& vBas, int32_t& vHaut) const;
    int32_t GetNextSousFacetteVI(int32_t& vBas, int32_t& vHaut, int32_t index) const;
    int32_t GetFirstSousFacetteCA(int32_t& vBas, int32_t& vHaut) const;
    int32_t GetNextSousFacetteCA(int32_t& vBas, int32_t& vHaut, int32_t index) const;
    // Left at the lower v, right at the lower v, right at the upper v, left
    // at the upper v.
    void GetLimSousFacette(int32_t* coins, int32_t index) const;
    void GetLimSousFacette(CoupElem& elem, int32_t index, int32_t vBas, int32_t vHaut) const;
    void GetSousFacette(CoupElem& elem, int32_t index, int32_t vBas, int32_t vHaut) const {
        GetLimSousFacette(elem, index, vBas, vHaut);
    }
    // True when the sub-facet at index is the first (the last) of its ribbon.
    bool IsPremier(int32_t index) const;
    bool IsDernier(int32_t index) const;

    int32_t GetFirstRuban() const { return 0; }
    int32_t GetNextRuban(int32_t index) const;
    int32_t GetLimiteRuban(int32_t v) const;
    int32_t GetSurRuban(int32_t v, int32_t& bas, int32_t& haut) const;

    // Outline of the visible region: horizontal pieces (start, end pairs)
    // along the ribbon borders.
    int32_t GetFirstSegH(int32_t& index, int32_t& v, int32_t* pieces, int32_t max) const;
    int32_t GetNextSegH(int32_t& index, int32_t& v, int32_t* pieces, int32_t max) const;
    int32_t GetLastSegH(int32_t index, int32_t& v, int32_t* pieces, int32_t max) const;
    // The pieces where the ribbon below (its sides at its upper limit) and
    // the ribbon above (its sides at its lower limit) answer differently;
    // either may be null for the hidden row outside the square. Pieces are
    // written as (start, end) pairs when pieces is not null, at most max.
    int32_t GetSegH(int32_t dessous, int32_t dessus, int32_t* pieces, int32_t max) const;
    int32_t GetNbSegH(int32_t dessous, int32_t dessus) const { return GetSegH(dessous, dessus, nullptr, -1); }
    int32_t GetNbContourH() const;

    // --- band merges ---
    // This list (made empty) takes the band merge of a and b: the decisive
    // answer wins wherever either has it.
    void Fusion(const DecoupFac& a, const DecoupFac& b, int32_t decisif);
    // Visible where exactly one of a and b is visible.
    void FusionConcave(const DecoupFac& a, const DecoupFac& b);
    // Appends one ribbon with the upper limit vHaut, the merge of two
    // sub-ribbons.
    void FusionRuban(const int32_t* premier, const int32_t* second, int32_t vHaut, int32_t decisif);
    void FusionRubanConcave(const int32_t* premier, const int32_t* second, int32_t vHaut);
    // The triples of the ribbon reaching vHaut restricted to [vBas, vHaut],
    // sides taken at the two limits, into out (room for max words).
    void GetSousRuban(int32_t* out, int32_t max, double vBas, double vHaut) const;
    // The v values in [vBas, vHaut] where sides of the two sub-ribbons cross,
    // with the band's own limits first; sorted when more than two. Answers
    // the number of values.
    static int32_t GetListeSousRuban(const int32_t* premier, const int32_t* second, double vBas, double vHaut,
                                     double* valeurs);
    // Words of a sub-ribbon's triples up to and including its (F, F) triple,
    // scanning at most n words; 0 when the closing triple is not among them.
    static int32_t GetTailleRuban(const int32_t* ruban, int32_t n);
    // The same on this list's first ribbon, within the words in use.
    int32_t GetTailleRuban() const;
    // Closes the list at write position w (anomalies 240 or 246).
    void TermineRuban(int32_t w, int32_t debut, int32_t reference);

    // --- simplification ---
    void SimplifierM();
    void SimplifierR();
    // The ribbon at suivant (of the given limits) continues the ribbon at
    // courant, which starts at bas.
    bool RubanFusionable(int32_t courant, int32_t suivant, int32_t nbMots, int32_t bas, int32_t limite,
                         int32_t limiteSuivante) const;

    // --- regions ---
    bool GetSousFacette(CoupElem& elem, int32_t u, int32_t v) const;
    bool GetSousFacette(CoupElem& elem, int32_t code) const;
    // The sub-facet equal to elem takes code.
    bool Marquer(const CoupElem& elem, int32_t code);
    // Marked ('__PA') sub-facets take code, the others the opposite answer.
    void Marquer(int32_t code);
    void Marquer(int32_t de, int32_t vers);
    // Spreads the '__PA' mark over the sub-facets of the given answer
    // adjacent to a marked one.
    void PropagePA(int32_t code);
    bool CacherPetiteFacette();
    void EnleveAutourDe(int32_t u, int32_t v);
    void ExtraireUneZone(DecoupFac& autre, int32_t code);

    // Bytes in front of the words.
    static constexpr uint32_t kEntete = 2 * sizeof(int32_t);

private:
    // Count of answers of one kind (0: '__VI' and '__CA').
    int32_t Compte(int32_t code) const;
    // Index of the limit word of the ribbon whose first triple is at index,
    // -1 past the words in use.
    int32_t FinRuban(int32_t index) const;
    void Bande(const DecoupFac& a, const DecoupFac& b, int32_t decisif, bool concave);
    void AjouteRuban(const int32_t* premier, const int32_t* second, int32_t vHaut, int32_t decisif, bool concave);

    int32_t fMax;
    int32_t fNb;
    [[maybe_unused]] int32_t fMot[kMinCoupure];
};

class CoupFac {
public:
    static constexpr int32_t F = kUniteReduite;
    static constexpr int32_t kMinCoupure = DecoupFac::kMinCoupure;
    static constexpr uint32_t kEntete = 2 * sizeof(int32_t) + DecoupFac::kEntete;

    // The first facet overflow table; it chains the others.
    static TabFacM* fSurplu;

    CoupFac() : fEtat(kND), fIndex(0), fListe(kMinCoupure) {}
    // Room for max(48, n) words; only a record built in place with that room,
    // or a record with room of its own, may take more than 48.
    explicit CoupFac(int32_t n) : fEtat(kND), fIndex(0), fListe(n) {}
    ~CoupFac() { Liberer(); }
    CoupFac(const CoupFac&) = delete;
    CoupFac& operator=(const CoupFac&) = delete;

    KIV_PAS_SUR_LE_TAS

    // --- the pools ---
    // Builds the three chained facet tables in the zone; null when the zone
    // cannot hold the first one.
    static TabFacM* InitSurplu(char* zone, uint32_t octets);
    static void RAZSurplu();

    // --- construction and sizing ---
    void Vider() { Liberer(); }
    void SetND() { Liberer(); }
    void Init() { fEtat = kND; }
    void Init(int32_t code) {
        Liberer();
        fEtat = code;
    }
    void SetDispo() {
        Liberer();
        fEtat = kDI;
    }
    bool IsDispo() const { return fEtat == kDI; }
    bool EstVide() const { return fEtat == kND || fEtat == kCA; }

    static uint32_t EvalueTaille(int32_t n) {
        return TailleAlignee(kEntete + sizeof(int32_t) * static_cast<uint32_t>(n > kMinCoupure ? n : kMinCoupure));
    }
    static int32_t GetNbCoupure(uint32_t octets);
    uint32_t GetTaille() const { return EvalueTaille(fEtat == kPA ? fListe.GetNbCoupure() : kMinCoupure); }
    uint32_t GetTailleMax() const { return EvalueTaille(fListe.GetMaxCoupure()); }
    int32_t GetMaxCoupure() const { return fListe.GetMaxCoupure(); }
    void SetMaxCoupure(int32_t n) { fListe.SetMaxCoupure(n); }
    // Shrinks the capacity to the words in use (never grows it: a record
    // whose list is in a pool keeps its room).
    void SetVraieTaille();
    // Words in use of the holding record when it is partial, else 0.
    int32_t GetNbCoupure() const;
    const CoupFac* GetCoup() const;
    CoupFac* GetCoup();
    int32_t GetEtat() const { return fEtat; }
    int32_t GetIndexSurplu() const { return fEtat == kRF ? fIndex : -1; }
    const DecoupFac& GetListe() const { return fListe; }
    DecoupFac& GetListe() { return fListe; }
    // Word i of the holding record's list.
    int32_t GetMot(int32_t i) const { return GetCoup()->fListe.GetMot(i); }

    // --- filling ---
    void InitCoup(const XPoint3* coins, const XPlan& plan);
    void InitCoup(const Point3* coins, const LPlan& plan);
    // Overall answer from the four corner signs; true when partial.
    bool InitGlo(const int16_t* signes);
    // The overall answer InitCoup gives the facet cut by the plane, without
    // building its list: '__PA' when corners lie on both sides.
    static int32_t VisibleGlobal(const XPoint3* coins, const XPlan& plan);
    // True when that answer is code; stops at the first corner that rules
    // it out.
    static bool IsVisibleGlobal(const XPoint3* coins, const XPlan& plan, int32_t code);
    static void GetBip(const double* valeurs, const int16_t* signes, int32_t* points);
    static void GetBip(const int32_t* valeurs, const int16_t* signes, int32_t* points);
    void SetRuban(const int32_t* points, const int16_t* signes);
    void InitDemi(int16_t genre);
    void InitCoin(int32_t b, int32_t d);
    void InitCoupElt(int32_t b, int32_t vBas, int32_t d, int32_t vHaut);
    void Init(const CoupFac& src);
    void InitTable(const int32_t* mots, int32_t n);

    // --- queries ---
    int32_t VisibleGlobal() const;
    bool operator==(int32_t code) const { return VisibleGlobal() == code; }
    bool operator!=(int32_t code) const { return !(*this == code); }
    bool operator==(const CoupFac& autre) const;
    bool operator!=(const CoupFac& autre) const { return !(*this == autre); }
    int32_t GetNbSousFacette() const;
    int32_t GetNbSousFacetteVI() const;
    int32_t GetNbSousFacetteCA() const;
    bool IsFinCoherent() const { return GetCoup()->fListe.IsFinCoherent(); }
    void Inverser();

    // Walks: a whole-state record is first given its one-sub-facet list.
    int32_t GetFirstSousFacette(int32_t& vBas, int32_t& vHaut);
    int32_t GetNextSousFacette(int32_t& vBas, int32_t& vHaut, int32_t index) const {
        return GetCoup()->fListe.GetNextSousFacette(vBas, vHaut, index);
    }
    int32_t GetFirstSousFacetteVI(int32_t& vBas, int32_t& vHaut);
    int32_t GetNextSousFacetteVI(int32_t& vBas, int32_t& vHaut, int32_t index) const {
        return GetCoup()->fListe.GetNextSousFacetteVI(vBas, vHaut, index);
    }
    int32_t GetFirstSousFacetteCA(int32_t& vBas, int32_t& vHaut);
    int32_t GetNextSousFacetteCA(int32_t& vBas, int32_t& vHaut, int32_t index) const {
        return GetCoup()->fListe.GetNextSousFacetteCA(vBas, vHaut, index);
    }
    void GetLimSousFacette(int32_t* coins, int32_t index) const { GetCoup()->fListe.GetLimSousFacette(coins, index); }
    void GetLimSousFacette(CoupElem& e, int32_t index, int32_t vBas, int32_t vHaut) const {
        GetCoup()->fListe.GetLimSousFacette(e, index, vBas, vHaut);
    }
    int32_t GetFirstRuban();
    int32_t GetNextRuban(int32_t index) const { return GetCoup()->fListe.GetNextRuban(index); }
    int32_t GetLimiteRuban(int32_t v) const { return GetCoup()->fListe.GetLimiteRuban(v); }
    int32_t GetSurRuban(int32_t v, int32_t& bas, int32_t& haut) const {
        return GetCoup()->fListe.GetSurRuban(v, bas, haut);
    }
    int32_t GetFirstSegH(int32_t& index, int32_t& v, int32_t* pieces, int32_t max);
    int32_t GetNextSegH(int32_t& index, int32_t& v, int32_t* pieces, int32_t max) const {
        return GetCoup()->fListe.GetNextSegH(index, v, pieces, max);
    }
    int32_t GetLastSegH(int32_t index, int32_t& v, int32_t* pieces, int32_t max) const {
        return GetCoup()->fListe.GetLastSegH(index, v, pieces, max);
    }
    int32_t GetSegH(int32_t dessous, int32_t dessus, int32_t* pieces, int32_t max) const {
        return GetCoup()->fListe.GetSegH(dessous, dessus, pieces, max);
    }
    int32_t GetNbSegH(int32_t dessous, int32_t dessus) const { return GetCoup()->fListe.GetNbSegH(dessous, dessus); }
    int32_t GetNbContourH();
    // The part of the parametric segment (u1, v1, u2, v2) in the visible
    // region, along the segment from its first end.
    void GetSeg(CoupSegE& resultat, const int32_t* segment);

    // --- merging ---
    void AjouterPA(const CoupFac& autre, int32_t decisif);
    void AjouterCA(const CoupFac& autre) { AjouterPA(autre, kCA); }
    void AjouterVI(const CoupFac& autre) { AjouterPA(autre, kVI); }
    void AjouterPA(const CoupFac& a, const CoupFac& b, int32_t decisif);
    void AjouterCA(const CoupFac& a, const CoupFac& b) { AjouterPA(a, b, kCA); }
    void AjouterVI(const CoupFac& a, const CoupFac& b) { AjouterPA(a, b, kVI); }
    void GereFusion(const CoupFac& a, const CoupFac& b, int32_t decisif);
    // This record (made '__PA') takes the band merge of a's and b's lists.
    void Fusion(const CoupFac& a, const CoupFac& b, int32_t decisif);
    void FusionConcave(const CoupFac& a, const CoupFac& b);
    void AjouterConcave(const CoupFac& autre);
    void AjouterConcave(const CoupFac& a, const CoupFac& b);
    void FusionRuban() {}
    void GetSousRuban(int32_t* out, int32_t max, double vBas, double vHaut) const {
        GetCoup()->fListe.GetSousRuban(out, max, vBas, vHaut);
    }
    static int32_t GetListeSousRuban(const int32_t* premier, const int32_t* second, double vBas, double vHaut,
                                     double* valeurs) {
        return DecoupFac::GetListeSousRuban(premier, second, vBas, vHaut, valeurs);
    }
    int32_t GetTailleRuban() const { return GetCoup()->fListe.GetTailleRuban(); }

    void Simplifier();
    void CacherPetiteFacette();
    void EnleveAutourDe(int32_t u, int32_t v);
    void ExtraireUneZone(CoupFac& autre, int32_t code);

private:
    friend class TabFacM;

    // Frees the pool element the record holds, if any; state '__ND'.
    void Liberer();
    // Gives a whole-state record the one-sub-facet list of its state.
    void ListeDeLEtat();
    // True when h is this record or the pool element it holds.
    bool Partage(const CoupFac* h) const;
    // Copy of a list into this record, through the pools when too long.
    void CopieListe(const DecoupFac& src);

    int32_t fEtat;
    int32_t fIndex;
    DecoupFac fListe;
};

static_assert(sizeof(DecoupFac) == DecoupFac::kEntete + sizeof(int32_t) * DecoupFac::kMinCoupure,
              "a facet list is its two header words and its first words");
static_assert(sizeof(CoupFac) == CoupFac::kEntete + sizeof(int32_t) * CoupFac::kMinCoupure,
              "a facet cut record is its four header words and its first list words");

// A facet cut record with room of its own for N list words.
template <int32_t N>
class CoupFacPlace : public CoupFac {
public:
    static constexpr int32_t kPlace = N;

    CoupFacPlace() : CoupFac(N) {}
    // Capacity max(48, n), at most the room.
    explicit CoupFacPlace(int32_t n) : CoupFac(n < N ? n : N) {}

    KIV_PAS_SUR_LE_TAS

private:
    [[maybe_unused]] int32_t fPlace[N - kMinCoupure];
};

// Elements of the three facet pools.
class CoupFacE1 : public CoupFacPlace<200> {
    using CoupFacPlace::CoupFacPlace;
};
class CoupFacE2 : public CoupFacPlace<500> {
    using CoupFacPlace::CoupFacPlace;
};
class CoupFacE3 : public CoupFacPlace<4000> {
    using CoupFacPlace::CoupFacPlace;
};
// Scratch record of the merges.
class CoupFacE4 : public CoupFacPlace<8000> {
    using CoupFacPlace::CoupFacPlace;
};
class CoupFacE : public CoupFacPlace<4000> {
    using CoupFacPlace::CoupFacPlace;
};
class CoupFacEE : public CoupFacPlace<8000> {
    using CoupFacPlace::CoupFacPlace;
};

static_assert(sizeof(CoupFacE1) == CoupFac::kEntete + sizeof(int32_t) * 200,
              "the words of a record with room of its own follow its header directly");
