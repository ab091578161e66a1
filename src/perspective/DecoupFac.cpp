// The list proper of a facet cut record: copies, queries, walks, the band
// merges, simplification and the region operations.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "perspective/BilanPers.h"
#include "perspective/CoupFac.h"

namespace {

const char* const kClasse = "DecoupFac";
// The words of a list form ribbons stacked from v = 0 up to F. A ribbon is a row of triples
// (answer, right side at the lower limit, right side at the upper limit), the last one with both
// sides at F, followed by one word for its upper limit. The limit F closes the list, which
// therefore ends with three words F. For instance kVI, 30, 50, kCA, F, F, F is one ribbon cut by a
// side running from 30 at the bottom to 50 at the top.
constexpr int32_t F = DecoupFac::F;

// Any answer other than kVI gives kVI, so kPA does not survive this call.
int32_t Opposee(int32_t code) { return code == kVI ? kCA : kVI; }

// The hidden row outside the square.
constexpr int32_t kRangeeCachee[3] = {kCA, F, F};

// Scratch sub-ribbons of the two band merges; each merge has its own pair,
// so neither may start another merge of its own kind before it is done.
int32_t srubc[DecoupFac::kTailleRuban];
int32_t srubcc[DecoupFac::kTailleRuban];
int32_t srubcConcave[DecoupFac::kTailleRuban];
int32_t srubccConcave[DecoupFac::kTailleRuban];

}  // namespace

// --- CoupElem -------------------------------------------------------------------

double CoupElem::GetAire() const {
    // The width summed here is the lower one plus the upper one, and half of it times the height
    // gives the trapezoid: 10 wide below, 20 above and 4 high make 30 / 2 * 4 = 60. Working in
    // double keeps the sums and the product clear of 32-bit overflow.
    const double largeur = (static_cast<double>(fDBas) + fDHaut) - (static_cast<double>(fGBas) + fGHaut);
    return largeur / 2 * (static_cast<double>(fVHaut) - fVBas);
}

void CoupElem::GetXX(int32_t v, int32_t& gauche, int32_t& droite) const {
    // A flat sub-facet would divide by zero, so its lower sides are taken instead. A v beyond the
    // limits is not refused: the sides are simply prolonged, which is why Contient tests the
    // limits first.
    const double t = fVHaut == fVBas ? 0.0 : (static_cast<double>(v) - fVBas) / (static_cast<double>(fVHaut) - fVBas);
    gauche = TronqueL(fGBas + t * (static_cast<double>(fGHaut) - fGBas));
    droite = TronqueL(fDBas + t * (static_cast<double>(fDHaut) - fDBas));
}

bool CoupElem::IsApres(int32_t u, int32_t v) const {
    int32_t g, d;
    GetXX(v, g, d);
    return u > d;
}

bool CoupElem::IsAvant(int32_t u, int32_t v) const {
    int32_t g, d;
    GetXX(v, g, d);
    return u < g;
}

// Limits and sides count as inside, so a point on a shared side belongs to both neighbours and a
// search returns whichever it meets first.
bool CoupElem::Contient(int32_t u, int32_t v) const {
    if (v < fVBas || v > fVHaut)
        return false;
    int32_t g, d;
    GetXX(v, g, d);
    return g <= u && u <= d;
}

// Neighbours either share a stretch of a horizontal limit or lie between the same two limits with
// one side in common. The comparisons along a limit are strict: 0..30 below and 30..60 above touch
// at a single point and are not adjacent.
bool CoupElem::IsAdjacent(const CoupElem& o) const {
    if (o.fVHaut == fVBas && o.fGHaut < fDBas && fGBas < o.fDHaut)
        return true;
    if (o.fVBas == fVHaut && o.fGBas < fDHaut && fGHaut < o.fDBas)
        return true;
    if (o.fVBas == fVBas && o.fVHaut == fVHaut) {
        const bool gg = fGBas == o.fGBas && fGHaut == o.fGHaut;
        const bool gd = fGBas == o.fDBas && fGHaut == o.fDHaut;
        const bool dg = fDBas == o.fGBas && fDHaut == o.fGHaut;
        const bool dd = fDBas == o.fDBas && fDHaut == o.fDHaut;
        return gg || gd || dg || dd;
    }
    return false;
}

// The answer fVue is left out on purpose of the comparison: only the shape counts, so Marquer
// still finds a sub-facet whose answer has changed.
bool CoupElem::operator==(const CoupElem& o) const {
    return fVBas == o.fVBas && fVHaut == o.fVHaut && fGBas == o.fGBas && fGHaut == o.fGHaut && fDBas == o.fDBas &&
           fDHaut == o.fDHaut;
}

void CoupElem::Init(int32_t vue, int32_t vBas, int32_t vHaut, const int32_t* coins) {
    fVue = vue;
    fVBas = vBas;
    fVHaut = vHaut;
    fGHaut = coins[0];
    fDHaut = coins[1];
    fDBas = coins[2];
    fGBas = coins[3];
}

// --- counting and copies -------------------------------------------------------

int32_t DecoupFac::GetNbCoupure() const {
    // A count already set is used, cut to the capacity. With fNb at 0 the end is searched for
    // instead, as the first run of three F words; a negative word or no such run gives 0. Being
    // const, this does not store what it finds, unlike CalculNbCoupure.
    if (fNb > 0)
        return fNb < fMax ? fNb : fMax;
    const int32_t* m = Mots();
    int32_t suite = 0;
    for (int32_t i = 0; i < fMax; ++i) {
        if (m[i] < 0)
            return 0;
        suite = m[i] == F ? suite + 1 : 0;
        if (suite == 3)
            return i + 1;
    }
    return 0;
}

// Forgets the stored count and finds it again from the words. fNb stays 0 when a negative word
// comes first or when no run of three F lies within the capacity.
int32_t DecoupFac::CalculNbCoupure() {
    fNb = 0;
    const int32_t* m = Mots();
    int32_t suite = 0;
    for (int32_t i = 0; i < fMax; ++i) {
        if (m[i] < 0) {
            gBilanPers.SetBug(753, __LINE__, kFichierPersCoup, kClasse);
            return 0;
        }
        suite = m[i] == F ? suite + 1 : 0;
        if (suite == 3) {
            fNb = i + 1;
            break;
        }
    }
    return fNb;
}

// A list too long for this capacity is not refused but cut by InitForce, so the result is always a
// copy or a shortened, closed list. Copying onto itself is a no-op.
void DecoupFac::Init(const DecoupFac& src) {
    if (&src == this)
        return;
    const int32_t n = src.GetNbCoupure();
    if (n > fMax) {
        gBilanPers.SetBug(761, __LINE__, kFichierPersCoup, kClasse);
        InitForce(src);
        return;
    }
    std::memmove(Mots(), src.Mots(), sizeof(int32_t) * static_cast<size_t>(n));
    fNb = n;
}

void DecoupFac::InitForce(const DecoupFac& src) { InitForce(src.Mots(), src.GetNbCoupure()); }

// Shortens a list to the capacity and closes it again. The source may be this list's own words, as
// when InitTable calls it, and then nothing is copied. Everything right of and above the last
// answer kept is given to that answer.
void DecoupFac::InitForce(const int32_t* mots, int32_t n) {
    gBilanPers.SetBug(929, __LINE__, kFichierPersCoup, kClasse);
    int32_t* m = Mots();
    const int32_t c = n < fMax ? n : fMax;
    if (mots != m)
        std::memmove(m, mots, sizeof(int32_t) * static_cast<size_t>(c));
    // Back from the word at capacity - 4 (or from the last word copied) to
    // the last answer: it becomes the last sub-facet, reaching the right
    // edge and the top.
    int32_t r = c - 1 < fMax - 4 ? c - 1 : fMax - 4;
    // The search starts no higher than fMax - 4 because the answer found must still be followed by
    // three F words. With a capacity of 20 it starts at 16 at the latest, and the closing words
    // end at 19.
    while (r >= 0 && !(m[r] == kVI || m[r] == kCA))
        --r;
    if (r < 0) {
        // Nothing whole to keep: the facet counts as hidden.
        SetPA(kCA);
        return;
    }
    for (int32_t i = r + 1; i < r + 4; ++i)
        m[i] = F;
    for (int32_t i = r + 4; i < fMax; ++i)
        m[i] = F;
    fNb = r + 4;
}

// Fewer than four words cannot hold even one sub-facet, so a null or short table makes the facet
// hidden. A table without its three closing F words is repaired by InitForce, working in place.
void DecoupFac::InitTable(const int32_t* mots, int32_t n) {
    if (mots == nullptr || n < 4) {
        SetPA(kCA);
        return;
    }
    if (n > fMax) {
        gBilanPers.SetBug(757, __LINE__, kFichierPersCoup, kClasse);
        n = fMax;
    }
    int32_t* m = Mots();
    if (mots != m)
        std::memmove(m, mots, sizeof(int32_t) * static_cast<size_t>(n));
    fNb = n;
    if (!IsFinCoherent())
        InitForce(m, n);
}

// Writes the smallest complete list: one sub-facet that fills the square.
void DecoupFac::SetPA(int32_t code) {
    int32_t* m = Mots();
    m[0] = code;
    m[1] = F;
    m[2] = F;
    m[3] = F;
    fNb = 4;
}

// Builds the list for a square cut by one segment, p holding u and v of its two ends. Up to three
// ribbons come out: a whole one below the lower end, one split by the segment, a whole one above.
// Ends at (30, 0) and (50, F) leave only the split one, 7 words. The list needs room for 15 words,
// since the capacity is not tested here.
void DecoupFac::SetRuban(const int32_t* p, const int16_t* signes) {
    int32_t uA = p[0], vA = p[1], uB = p[2], vB = p[3];
    if (vA > vB) {
        std::swap(uA, uB);
        std::swap(vA, vB);
    }
    auto reponse = [&](int c) { return signes[c] == 1 ? kVI : kCA; };
    int32_t* m = Mots();
    int32_t n = 0;
    auto ecrire = [&](int32_t a, int32_t b, int32_t c, int32_t d) {
        m[n++] = a;
        m[n++] = b;
        m[n++] = c;
        m[n++] = d;
    };
    if (vA > 0)
        ecrire(reponse(0), F, F, vA);
    // A horizontal segment has no height to split, so only the whole ribbons below and above it
    // are written.
    if (vA < vB) {
        // The part left of the segment holds corner 0 unless the segment starts on the left edge;
        // then corner 1 lies on the right of it, and the left part takes the opposite answer.
        const int32_t e = uA != 0 ? reponse(0) : Opposee(reponse(1));
        // A segment lying along the right edge leaves nothing on its right. A second triple would
        // follow one that already closes the ribbon.
        if (uA == F && uB == F) {
            ecrire(e, F, F, vB);
        } else {
            m[n++] = e;
            m[n++] = uA;
            m[n++] = uB;
            ecrire(Opposee(e), F, F, vB);
        }
    }
    if (vB < F)
        ecrire(reponse(2), F, F, F);
    fNb = n;
}

// --- queries ---------------------------------------------------------------------

int32_t DecoupFac::VisibleGlobal() const {
    const int32_t n = GetNbCoupure();
    if (n < 4) {
        gBilanPers.SetBug(758, __LINE__, kFichierPersCoup, kClasse);
        return kCA;
    }
    const int32_t* m = Mots();
    // Four words mean one sub-facet filling the square, so its answer is that of the facet.
    if (n == 4)
        return m[0];
    bool vi = false, ca = false;
    for (int32_t i = 0; i < n; ++i) {
        if (m[i] == kVI)
            vi = true;
        else if (m[i] == kCA)
            ca = true;
        if (vi && ca)
            return kPA;
    }
    // A list with neither kVI nor kCA is reported as kPA, like a mixed one.
    return ca ? kCA : (vi ? kVI : kPA);
}

bool DecoupFac::IsFinCoherent() const {
    const int32_t n = GetNbCoupure();
    if (n < 3)
        return false;
    const int32_t* m = Mots();
    return m[n - 1] == F && m[n - 2] == F && m[n - 3] == F;
}

// A code of 0 asks for the visible and hidden answers together.
int32_t DecoupFac::Compte(int32_t code) const {
    const int32_t n = GetNbCoupure();
    const int32_t* m = Mots();
    int32_t c = 0;
    for (int32_t i = 0; i < n; ++i)
        if (code == 0 ? (m[i] == kVI || m[i] == kCA) : m[i] == code)
            ++c;
    return c;
}

// Steps from answer to answer, three words inside a ribbon and four over its limit, so that sides
// and limits keep their values. Anything that was not kCA becomes kCA, kPA included. The count is
// then set to where the walk stopped.
void DecoupFac::Inverser() {
    const int32_t n = GetNbCoupure();
    int32_t* m = Mots();
    int32_t i = 0;
    while (i + 3 < n) {
        m[i] = m[i] == kCA ? kVI : kCA;
        if (m[i + 1] == F && m[i + 2] == F) {
            if (m[i + 3] == F) {
                i += 4;
                break;
            }
            i += 4;
        } else {
            i += 3;
        }
    }
    fNb = i;
}

// Compares word by word, so two lists that cover the same regions but are divided into different
// ribbons are unequal.
bool DecoupFac::operator==(const DecoupFac& autre) const {
    const int32_t n = GetNbCoupure();
    if (n != autre.GetNbCoupure())
        return false;
    return std::memcmp(Mots(), autre.Mots(), sizeof(int32_t) * static_cast<size_t>(n)) == 0;
}

// --- walks -------------------------------------------------------------------------

bool DecoupFac::IsDernier(int32_t index) const {
    const int32_t* m = Mots();
    return index + 2 < fMax && m[index + 1] == F && m[index + 2] == F;
}

// In a later ribbon the word three places before the first answer is a closing side, F, as the
// limit lies between them. Before any other triple that place holds an answer.
bool DecoupFac::IsPremier(int32_t index) const { return index < 3 || Mots()[index - 3] == F; }

// Returns the place of the ribbon's limit word, or -1 when the words in use end before it. The
// index must be that of an answer, since the walk goes by threes from there.
int32_t DecoupFac::FinRuban(int32_t index) const {
    const int32_t n = GetNbCoupure();
    for (int32_t i = index; i + 3 < n; i += 3)
        if (IsDernier(i))
            return i + 3;
    return -1;
}

// The limit must be strictly above v. With limits 40, 100 and F, a v of 40 gives 100, whereas
// GetSurRuban takes the ribbon ending at 40. This is how a caller standing on a limit moves up to
// the next one.
int32_t DecoupFac::GetLimiteRuban(int32_t v) const {
    const int32_t n = GetNbCoupure();
    for (int32_t i = 0; i >= 0 && i < n;) {
        const int32_t fin = FinRuban(i);
        if (fin < 0)
            break;
        const int32_t limite = Mots()[fin];
        if (limite > v)
            return limite;
        if (limite == F)
            break;
        i = fin + 1;
    }
    return F;
}

// Returns 0 when there is no further ribbon, which cannot be confused with a place because index 0
// always starts the first one.
int32_t DecoupFac::GetNextRuban(int32_t index) const {
    const int32_t fin = FinRuban(index);
    if (fin < 0 || Mots()[fin] == F)
        return 0;
    return fin + 1;
}

int32_t DecoupFac::GetSurRuban(int32_t v, int32_t& bas, int32_t& haut) const {
    bas = 0;
    const int32_t n = GetNbCoupure();
    for (int32_t i = 0; i < n;) {
        const int32_t fin = FinRuban(i);
        if (fin < 0)
            break;
        haut = Mots()[fin];
        if (haut >= v || haut == F)
            return i;
        bas = haut;
        i = fin + 1;
    }
    haut = F;
    return 0;
}

int32_t DecoupFac::GetFirstSousFacette(int32_t& vBas, int32_t& vHaut) const {
    vBas = 0;
    vHaut = GetLimiteRuban(0);
    return 0;
}

// vBas and vHaut carry the state of the walk: they change only when it enters a new ribbon, the
// old upper limit becoming the lower one. Callers must hand back the values of the previous call
// untouched. Returns -1 at the end, or with an anomaly when the next triple is not whole.
int32_t DecoupFac::GetNextSousFacette(int32_t& vBas, int32_t& vHaut, int32_t index) const {
    if (index < 0)
        return -1;
    const int32_t n = GetNbCoupure();
    if (!IsDernier(index)) {
        if (index + 5 < n)
            return index + 3;
        gBilanPers.SetBug(755, __LINE__, kFichierPersCoup, kClasse);
        return -1;
    }
    if (index + 3 >= n || Mots()[index + 3] == F)
        return -1;
    vBas = vHaut;
    vHaut = GetLimiteRuban(vBas);
    if (index + 6 < n)
        return index + 4;
    gBilanPers.SetBug(756, __LINE__, kFichierPersCoup, kClasse);
    return -1;
}

namespace {
// Goes on from the given index, itself included, to the first sub-facet with the wanted answer.
// The limits follow even over the sub-facets skipped, so they fit the one returned.
template <class L>
int32_t Suivante(const L& l, int32_t& vBas, int32_t& vHaut, int32_t index, int32_t code) {
    while (index >= 0 && l.GetMot(index) != code)
        index = l.GetNextSousFacette(vBas, vHaut, index);
    return index;
}
}  // namespace

int32_t DecoupFac::GetFirstSousFacetteVI(int32_t& vBas, int32_t& vHaut) const {
    return Suivante(*this, vBas, vHaut, GetFirstSousFacette(vBas, vHaut), kVI);
}
int32_t DecoupFac::GetNextSousFacetteVI(int32_t& vBas, int32_t& vHaut, int32_t index) const {
    return Suivante(*this, vBas, vHaut, GetNextSousFacette(vBas, vHaut, index), kVI);
}
int32_t DecoupFac::GetFirstSousFacetteCA(int32_t& vBas, int32_t& vHaut) const {
    return Suivante(*this, vBas, vHaut, GetFirstSousFacette(vBas, vHaut), kCA);
}
int32_t DecoupFac::GetNextSousFacetteCA(int32_t& vBas, int32_t& vHaut, int32_t index) const {
    return Suivante(*this, vBas, vHaut, GetNextSousFacette(vBas, vHaut, index), kCA);
}

// A triple stores only its right side; the left one is the right side of the triple before it, or
// the edge u = 0 for the first in a ribbon. The corners go out as lower left, lower right, upper
// right, upper left. An index out of range gives zeros.
void DecoupFac::GetLimSousFacette(int32_t* coins, int32_t index) const {
    const int32_t* m = Mots();
    if (index < 0 || index + 2 >= fMax) {
        coins[0] = coins[1] = coins[2] = coins[3] = 0;
        return;
    }
    const bool premier = IsPremier(index);
    const int32_t ga = premier ? 0 : m[index - 2];
    const int32_t gb = premier ? 0 : m[index - 1];
    coins[0] = ga;
    coins[1] = m[index + 1];
    coins[2] = m[index + 2];
    coins[3] = gb;
}

void DecoupFac::GetLimSousFacette(CoupElem& e, int32_t index, int32_t vBas, int32_t vHaut) const {
    int32_t c[4];
    GetLimSousFacette(c, index);
    e.fVue = GetMot(index);
    e.fVBas = vBas;
    e.fVHaut = vHaut;
    e.fGBas = c[0];
    e.fDBas = c[1];
    e.fDHaut = c[2];
    e.fGHaut = c[3];
}

// --- outline ---------------------------------------------------------------------------

int32_t DecoupFac::GetSegH(int32_t dessous, int32_t dessus, int32_t* pieces, int32_t max) const {
    // dessous and dessus are the first triples of the two ribbons, -1 for
    // the hidden row; below, sides are read at the upper limit (b), above at
    // the lower limit (a).
    const int32_t n = GetNbCoupure();
    // Both rows are walked together from u = 0, and each stretch where their answers differ is a
    // piece of outline. Below, kVI up to 30 then kCA, against a row above that is all kCA, gives
    // the single piece 0..30. A null `pieces` only counts, and a negative max sets no bound.
    const int32_t* m = Mots();
    const int32_t* bas = dessous < 0 ? kRangeeCachee : m + dessous;
    const int32_t* haut = dessus < 0 ? kRangeeCachee : m + dessus;
    const int32_t finBas = dessous < 0 ? 3 : n - dessous;
    const int32_t finHaut = dessus < 0 ? 3 : n - dessus;
    int32_t ib = 0, ih = 0, nb = 0;
    int32_t u = 0;
    while (u < F && (max < 0 || nb < max)) {
        if (ib + 2 >= finBas || ih + 2 >= finHaut)
            break;  // a ribbon without its closing triple
        const int32_t db = bas[ib + 2];
        const int32_t dh = haut[ih + 1];
        const int32_t fin = db < dh ? db : dh;
        // Touching stretches are not joined: a change of answer that keeps the rows different
        // starts a new piece.
        if (bas[ib] != haut[ih]) {
            if (pieces != nullptr) {
                pieces[2 * nb] = u;
                pieces[2 * nb + 1] = fin;
            }
            ++nb;
        }
        const bool bFini = bas[ib + 1] == F && bas[ib + 2] == F;
        const bool hFini = haut[ih + 1] == F && haut[ih + 2] == F;
        // Only the row whose side was reached moves on, both when the sides coincide. A closing
        // triple is never left, so it serves up to the right edge.
        if (db == fin && !bFini)
            ib += 3;
        if (dh == fin && !hFini)
            ih += 3;
        if (fin > u)
            u = fin;
        else if (bFini && hFini)
            break;
    }
    return nb;
}

// Starts an outline walk at the bottom edge, where the hidden row below makes every part not
// hidden a piece.
int32_t DecoupFac::GetFirstSegH(int32_t& index, int32_t& v, int32_t* pieces, int32_t max) const {
    index = 0;
    v = 0;
    return GetSegH(-1, 0, pieces, max);
}

// Call it with the index and v left by the previous call. It compares the ribbon at index with the
// one above, or with the hidden row after the last ribbon; v then becomes F and index returns to
// 0, which ends the walk.
int32_t DecoupFac::GetNextSegH(int32_t& index, int32_t& v, int32_t* pieces, int32_t max) const {
    const int32_t fin = FinRuban(index);
    if (fin < 0) {
        v = F;
        index = 0;
        return 0;
    }
    const int32_t limite = Mots()[fin];
    if (limite == F) {
        const int32_t r = GetSegH(index, -1, pieces, max);
        v = F;
        index = 0;
        return r;
    }
    const int32_t r = GetSegH(index, fin + 1, pieces, max);
    v = limite;
    index = fin + 1;
    return r;
}

int32_t DecoupFac::GetLastSegH(int32_t index, int32_t& v, int32_t* pieces, int32_t max) const {
    v = F;
    return GetSegH(index, -1, pieces, max);
}

int32_t DecoupFac::GetNbContourH() const {
    // The bottom edge is counted apart, then each upper limit including the top. A fully visible
    // square, kVI, F, F, F, gives one piece at the bottom and one at the top, so 2.
    int32_t total = GetSegH(-1, 0, nullptr, -1);
    int32_t index = 0, v = 0;
    do {
        total += GetNextSegH(index, v, nullptr, -1);
    } while (v < F);
    return total;
}

// --- band merges -------------------------------------------------------------------------

int32_t DecoupFac::GetTailleRuban(const int32_t* ruban, int32_t n) {
    // The size includes the closing triple but not the limit word: kVI, 30, 50, kCA, F, F gives 6.
    // Without a closing triple it is 0.
    for (int32_t i = 0; i + 2 < n; i += 3)
        if (ruban[i + 1] == F && ruban[i + 2] == F)
            return i + 3;
    return 0;
}

int32_t DecoupFac::GetTailleRuban() const {
    // Only the words in use are scanned, and never past the capacity.
    return GetTailleRuban(Mots(), GetNbCoupure());
}

// Cuts the band vBas..vHaut out of the ribbon that contains it and writes its triples, without a
// limit word. The band must lie within a single ribbon, since the sides are interpolated from that
// ribbon's two limits.
void DecoupFac::GetSousRuban(int32_t* out, int32_t max, double vBas, double vHaut) const {
    const int32_t n = GetNbCoupure();
    const int32_t* m = Mots();
    const int32_t cible = TronqueL(vHaut);
    // The first ribbon whose limit is at least vHaut.
    int32_t debut = 0, lo = 0, hi = F;
    for (int32_t i = 0; i < n;) {
        const int32_t fin = FinRuban(i);
        if (fin < 0)
            break;
        debut = i;
        hi = m[fin];
        if (hi >= cible || hi == F)
            break;
        lo = hi;
        i = fin + 1;
    }
    const double hauteur = static_cast<double>(hi) - lo;
    int32_t w = 0;
    for (int32_t i = debut;; i += 3) {
        // When the words or the room run out, the row is still closed with an (F, F) triple,
        // overwriting the last one if need be. The merges look for that triple to know where to
        // stop.
        if (i + 2 >= n || w + 3 > max) {
            gBilanPers.SetBug(238, __LINE__, kFichierPersCoup, kClasse);
            if (w + 3 > max)
                w = max - 3;
            out[w] = kVI;
            out[w + 1] = F;
            out[w + 2] = F;
            return;
        }
        const int32_t a = m[i + 1];
        const int32_t b = m[i + 2];
        out[w] = m[i];
        // Upright sides are copied as they are. This keeps the closing (F, F) triple exact, and a
        // ribbon of no height avoids the division.
        if (a == b || hauteur == 0) {
            out[w + 1] = a;
            out[w + 2] = b;
        } else {
            const double pente = static_cast<double>(b) - a;
            // A side going from 20 to 60 over 0..100, cut to 25..50, becomes 30 to 40. At the
            // ribbon's own limits the stored value is taken instead of computed, so adjoining
            // bands meet without rounding.
            out[w + 1] = vBas == lo ? a : a + TronqueL(pente * (vBas - lo) / hauteur);
            out[w + 2] = vHaut == hi ? b : a + TronqueL(pente * (vHaut - lo) / hauteur);
        }
        w += 3;
        if (a == F && b == F)
            return;
    }
}

// Lists the heights at which a merge must split its band: the two limits, plus each height where a
// side of one row crosses a side of the other. A result of 2 means no crossing. The array must
// hold kMaxValeurs values.
int32_t DecoupFac::GetListeSousRuban(const int32_t* premier, const int32_t* second, double vBas, double vHaut,
                                     double* valeurs) {
    int32_t n = 0;
    valeurs[n++] = vBas;
    valeurs[n++] = vHaut;
    for (int32_t i = 0;; i += 3) {
        const double a1 = premier[i + 1];
        const double b1 = premier[i + 2];
        for (int32_t k = 0;; k += 3) {
            const double dl = second[k + 1] - a1;
            const double dh = second[k + 2] - b1;
            // This side of the second row lies wholly right of the first row's side. The sides
            // further on lie further right still, so none of them can cross it.
            if (dl >= 0 && dh >= 0 && !(dl == 0 && dh == 0))
                break;
            if (!(dl <= 0 && dh <= 0)) {
                if (n >= kMaxValeurs) {
                    gBilanPers.SetBug(239, __LINE__, kFichierPersCoup, kClasse);
                    break;
                }
                // The gap between the sides goes linearly from dl at the bottom to dh at the top
                // and is zero at the crossing. Sides 20 to 60 and 50 to 30 over 0..100 give dl =
                // 30 and dh = -30, so the height 30 * 100 / 60 = 50.
                valeurs[n++] = dl * (vHaut - vBas) / (dl - dh) + vBas;
            }
            if (second[k + 1] == F && second[k + 2] == F)
                break;
        }
        if (premier[i + 1] == F && premier[i + 2] == F)
            break;
    }
    if (n >= 3)
        n = TriSansProche(n, valeurs);
    return n;
}

// Closes the list early when a ribbon cannot be completed, by giving the last triple written the
// rest of the square. Where nothing of the ribbon was written, the one before is extended to the
// top, or the whole facet becomes hidden. The final F is also what makes Bande stop.
void DecoupFac::TermineRuban(int32_t w, int32_t debut, int32_t reference) {
    int32_t* m = Mots();
    gBilanPers.SetBug(reference, __LINE__, kFichierPersCoup, kClasse);
    if (w <= debut) {
        gBilanPers.SetBug(246, __LINE__, kFichierPersCoup, kClasse);
        if (debut > 0) {
            m[debut - 1] = F;
            fNb = debut;
        } else {
            SetPA(kCA);
        }
        return;
    }
    m[w - 2] = F;
    m[w - 1] = F;
    m[w] = F;
    fNb = w + 1;
}

// Appends one ribbon to the list by sweeping the two rows from left to right. At each step the
// nearer side ends the current triple and its row moves on. Both rows must describe the same band,
// and vHaut becomes the limit of the new ribbon.
void DecoupFac::AjouteRuban(const int32_t* p, const int32_t* s, int32_t vHaut, int32_t decisif, bool concave) {
    int32_t* m = Mots();
    const int32_t debut = fNb;
    const double hauteur = static_cast<double>(vHaut) - (debut > 0 ? m[debut - 1] : 0);
    int32_t w = debut, i = 0, k = 0;
    auto fermer = [&]() {
        m[w] = vHaut;
        fNb = w + 1;
    };
    // Both sub-ribbons end with an (F, F) triple, which neither index
    // passes; the bound only guards against a sub-ribbon without one.
    while (w < fMax - 7 && i + 2 < kTailleRuban && k + 2 < kTailleRuban) {
        // In a plain merge the decisive answer wins from either row, otherwise the second row's
        // stands. In a concave merge a visible second row swaps kVI and kCA of the first, so
        // visible over visible gives hidden; any other second answer leaves the first as it is.
        int32_t rep;
        if (concave)
            rep = s[k] == kVI ? (p[i] == kVI ? kCA : (p[i] == kCA ? kVI : p[i])) : p[i];
        else
            rep = p[i] == decisif ? decisif : s[k];
        // The same answer as the triple before: that one is overwritten with the new, further
        // side, which joins the two. The test on debut keeps this from reaching into the ribbon
        // below.
        if (w > debut && m[w - 3] == rep)
            w -= 3;
        const int32_t ap = p[i + 1], bp = p[i + 2], as = s[k + 1], bs = s[k + 2];
        const int64_t dl = static_cast<int64_t>(ap) - as;
        const int64_t dh = static_cast<int64_t>(bp) - bs;
        m[w] = rep;
        if (dl == 0 && dh == 0) {
            m[w + 1] = ap;
            m[w + 2] = bp;
            w += 3;
            if (ap == F && bp == F) {
                fermer();
                return;
            }
            i += 3;
            k += 3;
        } else if (dl <= 0 && dh <= 0) {
            m[w + 1] = ap;
            m[w + 2] = bp;
            w += 3;
            i += 3;
        } else if (dl >= 0 && dh >= 0) {
            m[w + 1] = as;
            m[w + 2] = bs;
            w += 3;
            k += 3;
        } else {
            // The sides cross inside the band: the smaller ends are kept.
            const int32_t a = ap < as ? ap : as;
            const int32_t b = bp < bs ? bp : bs;
            m[w + 1] = a;
            m[w + 2] = b;
            const int64_t adl = dl < 0 ? -dl : dl;
            const int64_t adh = dh < 0 ? -dh : dh;
            const int64_t h = adl < adh ? adl : adh;
            // Crossings should already have been split off by Bande, so what remains is mostly
            // rounding. An anomaly is recorded only if the smaller gap and its share of the height
            // both exceed 2: gaps of 10 and 30 over a height of 100 give 100 * 10 / 40 = 25.
            if (h > 2 && dl + dh != 0 && hauteur * static_cast<double>(h) / static_cast<double>(adl + adh) > 2)
                gBilanPers.SetBug(concave ? 0 : 759, __LINE__, kFichierPersCoup, kClasse);
            // The row whose side lies further left on average moves on. Opposite gaps of exactly 1
            // are taken as one and the same side, and both rows move.
            if (dl + dh < 0) {
                w += 3;
                i += 3;
            } else if (dl + dh > 0) {
                w += 3;
                k += 3;
            } else if (adl != 1) {
                gBilanPers.SetBug(concave ? 0 : 245, __LINE__, kFichierPersCoup, kClasse);
                w += 3;
                i += 3;
            } else {
                w += 3;
                if (a == F && b == F) {
                    fermer();
                    return;
                }
                i += 3;
                k += 3;
            }
        }
    }
    TermineRuban(w, debut, concave ? 0 : 240);
}

void DecoupFac::FusionRuban(const int32_t* premier, const int32_t* second, int32_t vHaut, int32_t decisif) {
    AjouteRuban(premier, second, vHaut, decisif, false);
}

void DecoupFac::FusionRubanConcave(const int32_t* premier, const int32_t* second, int32_t vHaut) {
    AjouteRuban(premier, second, vHaut, 0, true);
}

// Goes up through the limits of both lists together, so that in each band both have fixed rows,
// and appends the merged ribbons here. This list must be neither a nor b, as it is emptied before
// they are read.
void DecoupFac::Bande(const DecoupFac& a, const DecoupFac& b, int32_t decisif, bool concave) {
    int32_t* r1 = concave ? srubcConcave : srubc;
    int32_t* r2 = concave ? srubccConcave : srubcc;
    fNb = 0;
    auto ferme = [this]() { return IsFinCoherent(); };
    int32_t vCur = 0;
    double valeurs[kMaxValeurs];
    while (vCur < F) {
        const int32_t la = a.GetLimiteRuban(vCur);
        const int32_t lb = b.GetLimiteRuban(vCur);
        const int32_t vNext = la < lb ? la : lb;
        // Limits 40 in one list and 41 in the other would leave a band 40..41; the ribbon ending
        // at 40 is extended to 41 instead. At the very bottom there is nothing to extend, and the
        // next ribbon written then starts from 0.
        if (vNext == vCur + 1) {
            // A band of height 1 joins the ribbon below it.
            if (fNb > 0)
                Mots()[fNb - 1] = vNext;
            vCur = vNext;
            continue;
        }
        a.GetSousRuban(r1, kTailleRuban, vCur, vNext);
        b.GetSousRuban(r2, kTailleRuban, vCur, vNext);
        const int32_t n = GetListeSousRuban(r1, r2, vCur, vNext, valeurs);
        if (n <= 2) {
            AjouteRuban(r1, r2, vNext, decisif, concave);
            if (ferme())
                break;
        } else {
            bool fini = false;
            for (int32_t j = 0; j + 1 < n && !fini; ++j) {
                // Between two successive crossing heights no sides cross, so each slice is cut out
                // again from the lists and merged as a ribbon of its own.
                a.GetSousRuban(r1, kTailleRuban, valeurs[j], valeurs[j + 1]);
                b.GetSousRuban(r2, kTailleRuban, valeurs[j], valeurs[j + 1]);
                AjouteRuban(r1, r2, TronqueL(valeurs[j + 1]), decisif, concave);
                fini = ferme();
            }
            if (fini)
                break;
        }
        vCur = vNext;
    }
    // The order matters: joining equal neighbours inside the ribbons first gives like ribbons the
    // same number of words, without which SimplifierR does not compare them.
    SimplifierM();
    SimplifierR();
}

void DecoupFac::Fusion(const DecoupFac& a, const DecoupFac& b, int32_t decisif) { Bande(a, b, decisif, false); }

void DecoupFac::FusionConcave(const DecoupFac& a, const DecoupFac& b) { Bande(a, b, 0, true); }

// --- simplification ---------------------------------------------------------------------

void DecoupFac::SimplifierM() {
    // Rewrites the list in place, the write place never passing the read place. A triple with the
    // same answer as the next in its ribbon is dropped, and the next then reaches back over it:
    // kVI, 10, 10, kVI, 30, 50 becomes kVI, 30, 50.
    const int32_t n = GetNbCoupure();
    int32_t* m = Mots();
    int32_t w = 0;
    int32_t i = 0;
    while (i + 2 < n) {
        if (IsDernier(i)) {
            if (i + 3 >= n)
                break;
            m[w] = m[i];
            m[w + 1] = m[i + 1];
            m[w + 2] = m[i + 2];
            m[w + 3] = m[i + 3];
            w += 4;
            const bool fin = m[i + 3] == F;
            i += 4;
            if (fin)
                break;
            continue;
        }
        // The last triple in use of a list cut short has no next answer.
        if (i + 3 >= n || m[i] != m[i + 3]) {
            m[w] = m[i];
            m[w + 1] = m[i + 1];
            m[w + 2] = m[i + 2];
            w += 3;
        }
        i += 3;
    }
    if (i < n && w < i) {
        // A list that did not end where it should: keep the rest as it was.
        std::memmove(m + w, m + i, sizeof(int32_t) * static_cast<size_t>(n - i));
        w += n - i;
    }
    fNb = w;
}

bool DecoupFac::RubanFusionable(int32_t courant, int32_t suivant, int32_t nbMots, int32_t bas, int32_t limite,
                                int32_t limiteSuivante) const {
    const int32_t* m = Mots();
    const double t = limiteSuivante == bas
                         ? 0.0
                         : (static_cast<double>(limite) - bas) / (static_cast<double>(limiteSuivante) - bas);
    for (int32_t j = 0; j < nbMots; j += 3) {
        const int32_t* c = m + courant + j;
        const int32_t* s = m + suivant + j;
        if (c[0] != s[0])
            return false;
        const int32_t u0 = c[2];
        if (s[1] != u0)
            return false;
        // The sides must meet at the common limit and run nearly straight through it. With limits
        // 0, 50 and 100, a side from 20 to 40 then on to 61 should pass at 40.5, so 40 is
        // accepted; meeting at 45 would be 4.5 off, and refused.
        const double u = c[1] + t * (static_cast<double>(s[2]) - c[1]);
        if (std::fabs(u - u0) > 2)
            return false;
    }
    return true;
}

void DecoupFac::SimplifierR() {
    const int32_t n = GetNbCoupure();
    int32_t* m = Mots();
    // A list whose ribbons do not close within the words in use cannot be
    // rewritten: it is kept as it is.
    int32_t nbRubans = 0;
    int32_t fin = -1;
    for (int32_t i = 0; i < n;) {
        fin = FinRuban(i);
        if (fin < 0)
            break;
        ++nbRubans;
        if (m[fin] == F)
            break;
        i = fin + 1;
    }
    if (fin < 0 || m[fin] != F || fin + 1 > n || fin + 1 > fMax) {
        gBilanPers.SetBug(0, __LINE__, kFichierPersCoup, kClasse);
        return;
    }
    if (nbRubans < 2)
        return;
    // `courant` is the ribbon being kept and `i` the next one read. fNb stays at the old length
    // during the loop because FinRuban still needs it to read the ribbons ahead.
    int32_t courant = 0;
    int32_t finCourant = FinRuban(0);
    int32_t bas = 0;
    int32_t i = finCourant + 1;
    while (m[finCourant] != F) {
        const int32_t finSuivant = FinRuban(i);
        const int32_t nbMots = finCourant - courant;
        if (finSuivant - i == nbMots &&
            RubanFusionable(courant, i, nbMots, bas, m[finCourant], m[finSuivant])) {
            // Merging keeps the lower ends of the current ribbon and takes the upper ends and the
            // limit of the next. `bas` is unchanged, so a further ribbon is compared with the
            // whole merged height.
            for (int32_t j = 0; j < nbMots; j += 3)
                m[courant + j + 2] = m[i + j + 2];
            m[finCourant] = m[finSuivant];
        } else {
            const int32_t depart = finCourant + 1;
            if (depart != i)
                std::memmove(m + depart, m + i, sizeof(int32_t) * static_cast<size_t>(finSuivant - i + 1));
            // The limit of the ribbon just finished is the lower limit of the one that now becomes
            // current.
            bas = m[finCourant];
            courant = depart;
            finCourant = depart + (finSuivant - i);
        }
        i = finSuivant + 1;
    }
    fNb = finCourant + 1;
}

// --- regions --------------------------------------------------------------------------------

bool DecoupFac::GetSousFacette(CoupElem& e, int32_t u, int32_t v) const {
    // On failure e is not left as it came: it holds the last sub-facet tried. The overload taking
    // an answer leaves it untouched.
    int32_t bas, haut;
    for (int32_t i = GetFirstSousFacette(bas, haut); i >= 0; i = GetNextSousFacette(bas, haut, i)) {
        GetLimSousFacette(e, i, bas, haut);
        if (e.Contient(u, v))
            return true;
    }
    gBilanPers.SetBug(0, __LINE__, kFichierPersCoup, kClasse);
    return false;
}

bool DecoupFac::GetSousFacette(CoupElem& e, int32_t code) const {
    int32_t bas, haut;
    for (int32_t i = GetFirstSousFacette(bas, haut); i >= 0; i = GetNextSousFacette(bas, haut, i)) {
        if (Mots()[i] == code) {
            GetLimSousFacette(e, i, bas, haut);
            return true;
        }
    }
    gBilanPers.SetBug(0, __LINE__, kFichierPersCoup, kClasse);
    return false;
}

// Finds the sub-facet by its shape alone, whatever its present answer.
bool DecoupFac::Marquer(const CoupElem& cible, int32_t code) {
    int32_t bas, haut;
    CoupElem e;
    for (int32_t i = GetFirstSousFacette(bas, haut); i >= 0; i = GetNextSousFacette(bas, haut, i)) {
        GetLimSousFacette(e, i, bas, haut);
        if (e == cible) {
            Mots()[i] = code;
            return true;
        }
    }
    gBilanPers.SetBug(0, __LINE__, kFichierPersCoup, kClasse);
    return false;
}

// Settles the marks left by PropagePA: the marked region takes the code and everything else the
// opposite.
void DecoupFac::Marquer(int32_t code) {
    int32_t bas, haut;
    for (int32_t i = GetFirstSousFacette(bas, haut); i >= 0; i = GetNextSousFacette(bas, haut, i))
        Mots()[i] = Mots()[i] == kPA ? code : Opposee(code);
}

// Besides replacing one answer by another, this resets the count to end with the last sub-facet
// walked, its triple and its limit.
void DecoupFac::Marquer(int32_t de, int32_t vers) {
    int32_t bas, haut, dernier = -1;
    for (int32_t i = GetFirstSousFacette(bas, haut); i >= 0; i = GetNextSousFacette(bas, haut, i)) {
        if (Mots()[i] == de)
            Mots()[i] = vers;
        dernier = i;
    }
    if (dernier >= 0 && dernier + 3 < fMax)
        fNb = dernier + 4;
}

// Spreads the kPA mark from the sub-facets already marked to all those with this answer connected
// to them. Passes are repeated because a mark may have to travel back to a sub-facet already
// visited. Each extra pass needs a new mark, so it ends; the code must not be kPA itself, which
// would be marked again without end.
void DecoupFac::PropagePA(int32_t code) {
    bool change = true;
    CoupElem e, marque;
    while (change) {
        change = false;
        int32_t bas, haut;
        for (int32_t i = GetFirstSousFacette(bas, haut); i >= 0; i = GetNextSousFacette(bas, haut, i)) {
            if (Mots()[i] != code)
                continue;
            GetLimSousFacette(e, i, bas, haut);
            int32_t b2, h2;
            for (int32_t k = GetFirstSousFacette(b2, h2); k >= 0; k = GetNextSousFacette(b2, h2, k)) {
                if (Mots()[k] != kPA)
                    continue;
                GetLimSousFacette(marque, k, b2, h2);
                if (e.IsAdjacent(marque)) {
                    Mots()[i] = kPA;
                    change = true;
                    break;
                }
            }
        }
    }
}

// Hides the visible sub-facet of smallest area, the first met if several are equal. Returns false,
// with nothing changed, when none is visible.
bool DecoupFac::CacherPetiteFacette() {
    int32_t bas, haut, choisi = -1;
    double plusPetite = 0;
    CoupElem e;
    for (int32_t i = GetFirstSousFacetteVI(bas, haut); i >= 0; i = GetNextSousFacetteVI(bas, haut, i)) {
        GetLimSousFacette(e, i, bas, haut);
        const double aire = e.GetAire();
        if (choisi < 0 || aire < plusPetite) {
            choisi = i;
            plusPetite = aire;
        }
    }
    if (choisi < 0) {
        gBilanPers.SetBug(0, __LINE__, kFichierPersCoup, kClasse);
        return false;
    }
    Mots()[choisi] = kCA;
    return true;
}

// Keeps visible only the connected region around the point, whatever its answer was, and hides the
// rest. The sub-facet at the point is marked first because PropagePA needs a mark to start from. A
// point not found leaves the list as it is.
void DecoupFac::EnleveAutourDe(int32_t u, int32_t v) {
    CoupElem e;
    if (!GetSousFacette(e, u, v))
        return;
    const int32_t ancienne = e.fVue;
    if (!Marquer(e, kPA))
        return;
    PropagePA(ancienne);
    Marquer(kVI);
}

// Moves the connected region of the first sub-facet with this answer into the other list. Without
// such a sub-facet neither list changes.
void DecoupFac::ExtraireUneZone(DecoupFac& autre, int32_t code) {
    CoupElem e;
    if (!GetSousFacette(e, code))
        return;
    Marquer(e, kPA);
    PropagePA(code);
    // The copy has to be taken while the region still bears its kPA marks, since these are what
    // both lists use to tell it from the rest.
    autre.Init(*this);
    // Here the region takes the opposite answer; in the other list it keeps
    // the code and all else the opposite.
    int32_t bas, haut;
    for (int32_t i = GetFirstSousFacette(bas, haut); i >= 0; i = GetNextSousFacette(bas, haut, i))
        if (Mots()[i] == kPA)
            Mots()[i] = Opposee(code);
    autre.Marquer(code);
}
