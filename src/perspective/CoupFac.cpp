/*
 * Cuts a facet by a plane into visible and hidden regions and combines such cuts by union,
 * intersection or exclusive or. A record is either whole (its state is the answer), partial with
 * its own list, or a reference to a list in the shared pools. Queries and in-place changes
 * therefore go through GetCoup to find the holder, while operations that replace the content
 * release the pool element first. Merges settle whole states without reading a list; two partial
 * lists are normally merged in a large stack scratch, and copying that back chooses between record
 * and pool. The pools must be built by InitSurplu before a long list can be kept whole.
 */
#include "perspective/CoupFac.h"

#include <initializer_list>
#include <new>

#include "geometry/PlanLX.h"
#include "geometry/PtVecL3.h"
#include "geometry/PtVecX3.h"
#include "perspective/BilanPers.h"
#include "perspective/TabFacM.h"

namespace {

const char* const kClasse = "CoupFac";
constexpr int32_t F = CoupFac::F;

// The record a broken pool reference reads as: wholly hidden.
const CoupFac& CoupCachee() {
    // One shared record serves every broken reference. It is reset on each call, and callers
    // recognise it by its address, so it must stay a single static.
    static CoupFac c;
    c.Init(kCA);
    return c;
}

int32_t NonDecisif(int32_t decisif) { return decisif == kVI ? kCA : kVI; }

// a·F/b truncated toward zero, the integer form of the edge points; the
// difference of two 32-bit values is taken in 64 bits.
int32_t CoeffL(int64_t a, int64_t b) {
    // Two distances of opposite sign give a zero difference only when both were truncated to 0;
    // the first branch then answers 0, the start of the edge.
    if (b == 0)
        return a > 0 ? F : (a < 0 ? INT32_MIN : 0);
    // The product fits in 64 bits: a 32-bit distance is at most 2^31 in size and F is below 2^30,
    // so it stays under 2^61.
    const int64_t c = a * F / b;
    return c > INT32_MAX ? INT32_MAX : (c < INT32_MIN ? INT32_MIN : static_cast<int32_t>(c));
}

}  // namespace

// Null until InitSurplu succeeds. While it is null, CopieListe has nowhere to put a list longer
// than the record's room and cuts it back.
TabFacM* CoupFac::fSurplu = nullptr;

// --- the pools ------------------------------------------------------------------

TabFacM* CoupFac::InitSurplu(char* zone, uint32_t octets) {
    // Lays three chained tables end to end in the caller's zone, which must outlive them because
    // they are built in place. The first is sized from a third of the bytes, the second from half
    // of what is left, and the third from the rest less 32 bytes. If a later table does not fit,
    // the chain is simply shorter and the first is still returned.
    if (zone == nullptr)
        return nullptr;
    const uintptr_t debut = reinterpret_cast<uintptr_t>(zone);
    // Bytes to skip to reach a multiple of 8: an address with remainder 5 gives 3, and the outer
    // modulo turns the 8 of an aligned address into 0.
    const uint32_t decalage = static_cast<uint32_t>((8 - debut % 8) % 8);
    if (octets < decalage + TailleAlignee(sizeof(CoupFacM1)))
        return nullptr;
    zone += decalage;
    octets -= decalage;
    CoupFacM1* m1 = new (zone) CoupFacM1();
    m1->SetMaxTab(m1->GetNbTab(octets / 3));
    m1->Init();
    fSurplu = m1;
    // A table without elements still occupies its own object, so the next one must start after at
    // least that size.
    const uint32_t t1 = m1->GetMaxTab() > 0 ? m1->GetTailleMax() : TailleAlignee(sizeof(CoupFacM1));
    if (t1 >= octets)
        return m1;
    TabFacM* m2 = m1->SetChainageSuivant2(zone + t1, (octets - t1) / 2);
    if (m2 == nullptr)
        return m1;
    const uint32_t t2 = m2->GetMaxTab() > 0 ? m2->GetTailleMax() : TailleAlignee(sizeof(CoupFacM2));
    if (t1 + t2 + 32 < octets)
        m1->SetChainageSuivant3(zone + t1 + t2, octets - t1 - t2 - 32);
    return m1;
}

void CoupFac::RAZSurplu() {
    // Acts on the pools alone: a record still in state '__RF' is not told and keeps its index.
    if (fSurplu != nullptr)
        fSurplu->UnSetAll();
}

// --- access -----------------------------------------------------------------------

void CoupFac::Liberer() {
    // Must run before fEtat or fIndex is overwritten, since they are the sole link to the pool
    // element. A second call does nothing more, because the state is then '__ND'. The list words
    // are left as they were.
    if (fEtat == kRF && fSurplu != nullptr)
        fSurplu->UnSet(fIndex);
    fEtat = kND;
}

int32_t CoupFac::GetNbCoupure(uint32_t octets) {
    // Inverse of EvalueTaille, never below the minimum: 48 words take 16 + 192 = 208 bytes, so 248
    // bytes give 48 + 40 / 4 = 58 words.
    if (octets < EvalueTaille(kMinCoupure))
        return kMinCoupure;
    return kMinCoupure + static_cast<int32_t>((octets - EvalueTaille(kMinCoupure)) / sizeof(int32_t));
}

const CoupFac* CoupFac::GetCoup() const {
    // Follows one reference at most: a pool element that is itself a reference is refused, so the
    // result is never in state '__RF'.
    if (fEtat != kRF)
        return this;
    const CoupFac* e = fSurplu != nullptr ? fSurplu->Get(fIndex) : nullptr;
    // Pool elements hold their lists themselves; anything else is a broken
    // reference and reads as wholly hidden.
    if (e == nullptr || e->fEtat == kRF) {
        if (fSurplu == nullptr)
            gBilanPers.SetBug(247, __LINE__, kFichierPersCoup, "CoupFacM1");
        return &CoupCachee();
    }
    return e;
}

CoupFac* CoupFac::GetCoup() {
    const CoupFac* c = static_cast<const CoupFac*>(this)->GetCoup();
    // The shared hidden record must not be handed out for writing, or one change would show in
    // every broken reference. This record becomes hidden itself and is returned instead.
    if (c == &CoupCachee()) {
        fEtat = kCA;
        return this;
    }
    return const_cast<CoupFac*>(c);
}

int32_t CoupFac::GetNbCoupure() const {
    const CoupFac* h = GetCoup();
    return h->fEtat == kPA ? h->fListe.GetNbCoupure() : 0;
}

void CoupFac::SetVraieTaille() {
    int32_t n = GetNbCoupure();
    // A list held in a pool can be longer than this record's room, hence the cap. With a capacity
    // of 200, a 60-word list leaves 60, while a whole state counts 0 words and leaves the minimum
    // of 48.
    if (n > GetMaxCoupure())
        n = GetMaxCoupure();
    SetMaxCoupure(n);
}

bool CoupFac::Partage(const CoupFac* h) const {
    // Compares addresses, so h must already have been resolved by GetCoup; a record that is itself
    // a reference would not be recognised.
    if (h == this)
        return true;
    return fEtat == kRF && fSurplu != nullptr && h == fSurplu->Get(fIndex);
}

// --- filling ------------------------------------------------------------------------

void CoupFac::InitCoup(const XPoint3* coins, const XPlan& plan) {
    // Released here because InitGlo overwrites the state, after which a held pool element could no
    // longer be found.
    Liberer();
    double d[4];
    int16_t s[4];
    for (int c = 0; c < 4; ++c) {
        d[c] = plan * coins[c];
        s[c] = Signe(d[c]);
    }
    if (!InitGlo(s))
        return;
    int32_t points[4];
    GetBip(d, s, points);
    SetRuban(points, s);
}

void CoupFac::InitCoup(const Point3* coins, const LPlan& plan) {
    Liberer();
    int32_t d[4];
    int16_t s[4];
    for (int c = 0; c < 4; ++c) {
        const double x = plan * coins[c];
        d[c] = TronqueL(x);
        // The sign comes from x before truncation, so a corner very near the plane can keep its
        // side although its integer distance is 0.
        s[c] = Signe(x);
    }
    if (!InitGlo(s))
        return;
    int32_t points[4];
    GetBip(d, s, points);
    SetRuban(points, s);
}

namespace {

// The side InitCoup finds: the same product of the plane, the same dead band.
inline int16_t SigneCoin(const XPoint3& coin, const XPlan& plan) {
    return Signe(plan * coin);
}

}  // namespace

int32_t CoupFac::VisibleGlobal(const XPoint3* coins, const XPlan& plan) {
    // Corners on the plane count for neither side: signs (0, 0, 1, 1) give '__VI', (-1, 0, 0, -1)
    // give '__CA', (-1, 0, 1, 0) give '__PA'. Four zeros give '__VI'.
    bool moins = false, plus = false;
    for (int c = 0; c < 4; ++c) {
        const int16_t s = SigneCoin(coins[c], plan);
        moins = moins || s == -1;
        plus = plus || s == 1;
    }
    if (moins && plus)
        return kPA;
    return moins ? kCA : kVI;
}

bool CoupFac::IsVisibleGlobal(const XPoint3* coins, const XPlan& plan, int32_t code) {
    if (code == kVI) {
        // Visible as a whole: no corner on the negative side.
        for (int c = 0; c < 4; ++c)
            if (SigneCoin(coins[c], plan) == -1)
                return false;
        return true;
    }
    if (code == kCA) {
        // Hidden as a whole: no corner on the positive side, one on the
        // negative side.
        bool moins = false;
        for (int c = 0; c < 4; ++c) {
            const int16_t s = SigneCoin(coins[c], plan);
            if (s == 1)
                return false;
            moins = moins || s == -1;
        }
        return moins;
    }
    return VisibleGlobal(coins, plan) == code;
}

// Sets the state without releasing anything, so a caller must have freed a held pool element
// beforehand. On false the state is final and no list is needed.
bool CoupFac::InitGlo(const int16_t* s) {
    bool moins = false, plus = false;
    for (int c = 0; c < 4; ++c) {
        moins = moins || s[c] == -1;
        plus = plus || s[c] == 1;
    }
    if (moins && plus) {
        fEtat = kPA;
        return true;
    }
    fEtat = moins ? kCA : kVI;
    return false;
}

namespace {

// Finds the two points where the cut meets the border of the square, as (u, v) pairs. Corners
// lying on the plane come first, then crossings of the left, right, lower and upper edges in that
// order. Places not filled stay 0.
template <class T, class C>
void Bip(const T* d, const int16_t* s, int32_t* p, C coeff) {
    int n = 0;
    auto point = [&](int32_t u, int32_t v) {
        // Further points are dropped. Signs (1, -1, -1, 1) cross all four edges, and only the left
        // and right crossings are kept.
        if (n < 2) {
            p[2 * n] = u;
            p[2 * n + 1] = v;
            ++n;
        }
    };
    for (int i = 0; i < 4; ++i)
        p[i] = 0;
    const int32_t coin[4][2] = {{0, 0}, {F, 0}, {0, F}, {F, F}};
    for (int c = 0; c < 4; ++c)
        if (s[c] == 0)
            point(coin[c][0], coin[c][1]);
    // A zero sum with a nonzero term means opposite signs, so an edge ending on the plane is not
    // counted again after its corner. The crossing lies at a / (a - b) of the edge: distances 1
    // and -3 give F / 4 = 262144000.
    if (s[0] + s[2] == 0 && s[0] != 0)
        point(0, coeff(d[0], d[2]));
    if (s[1] + s[3] == 0 && s[1] != 0)
        point(F, coeff(d[1], d[3]));
    if (s[0] + s[1] == 0 && s[0] != 0)
        point(coeff(d[0], d[1]), 0);
    if (s[2] + s[3] == 0 && s[2] != 0)
        point(coeff(d[2], d[3]), F);
}

}  // namespace

void CoupFac::GetBip(const double* d, const int16_t* s, int32_t* p) {
    Bip(d, s, p, [](double a, double b) { return Coeff(a, a - b); });
}

void CoupFac::GetBip(const int32_t* d, const int16_t* s, int32_t* p) {
    Bip(d, s, p, [](int32_t a, int32_t b) { return CoeffL(a, static_cast<int64_t>(a) - b); });
}

void CoupFac::SetRuban(const int32_t* points, const int16_t* signes) {
    Liberer();
    fListe.SetRuban(points, signes);
    fEtat = kPA;
}

namespace {
// The words are not checked against the capacity; the callers here write 7, well within the
// minimum of 48.
void Ecrire(DecoupFac& l, std::initializer_list<int32_t> mots) {
    int32_t* m = l.Mots();
    int32_t n = 0;
    for (int32_t x : mots)
        m[n++] = x;
    l.SetNbCoupure(n);
}
}  // namespace

void CoupFac::InitDemi(int16_t genre) {
    Liberer();
    // Each list is one ribbon split by a diagonal. Genres 0 and 3 use the diagonal from corner 0
    // to corner 3 and hide the half with corner 1 or corner 2; genre 2 and the default use the one
    // from corner 1 to corner 2 and hide the half with corner 3 or corner 0.
    switch (genre) {
    case 0:
        Ecrire(fListe, {kVI, 0, F, kCA, F, F, F});
        break;
    case 2:
        Ecrire(fListe, {kVI, F, 0, kCA, F, F, F});
        break;
    case 3:
        Ecrire(fListe, {kCA, 0, F, kVI, F, F, F});
        break;
    default:
        Ecrire(fListe, {kCA, F, 0, kVI, F, F, F});
        break;
    }
    fEtat = kPA;
}

// Visible region with corners (0, 0), (F, 0), (b, d) and (0, F), the rest hidden. The ribbon
// border runs through v = d, where the right side bends. For b = d = F / 2 the bend vanishes and
// the region is the half below the diagonal, written in 14 words.
void CoupFac::InitCoin(int32_t b, int32_t d) {
    Liberer();
    int32_t* m = fListe.Mots();
    int32_t n = 0;
    m[n++] = kVI;
    m[n++] = F;
    m[n++] = b;
    // With b = F the visible triple already reads (F, F) and closes the ribbon; a hidden triple
    // after it would be taken for the next limit.
    if (b != F) {
        m[n++] = kCA;
        m[n++] = F;
        m[n++] = F;
    }
    m[n++] = d;
    if (d != F) {
        const int32_t suite[] = {kVI, b, 0, kCA, F, F, F};
        for (int32_t x : suite)
            m[n++] = x;
    }
    fListe.SetNbCoupure(n);
    fEtat = kPA;
}

// Leaves visible only what lies to the right of the line from (b, vBas) to (d, vHaut), between
// those two limits. Hidden ribbons fill the square below and above when there is room, so the list
// has at most 15 words and still ends at F.
void CoupFac::InitCoupElt(int32_t b, int32_t vBas, int32_t d, int32_t vHaut) {
    Liberer();
    int32_t* m = fListe.Mots();
    int32_t n = 0;
    if (vBas != 0) {
        m[n++] = kCA;
        m[n++] = F;
        m[n++] = F;
        m[n++] = vBas;
    }
    m[n++] = kCA;
    m[n++] = b;
    m[n++] = d;
    if (!(b == F && d == F)) {
        m[n++] = kVI;
        m[n++] = F;
        m[n++] = F;
    }
    m[n++] = vHaut;
    if (vHaut != F) {
        m[n++] = kCA;
        m[n++] = F;
        m[n++] = F;
        m[n++] = F;
    }
    fListe.SetNbCoupure(n);
    fEtat = kPA;
}

void CoupFac::CopieListe(const DecoupFac& src) {
    const int32_t n = src.GetNbCoupure();
    // The record's own room is preferred, then a pool element. A 120-word list in a 48-word record
    // becomes a reference; if no element is found, the record keeps a shortened list and anomaly
    // 765 is reported. The caller must have released any element held before, as fIndex is
    // overwritten.
    if (n <= GetMaxCoupure()) {
        fListe.Init(src);
        fEtat = kPA;
        return;
    }
    const int32_t i = fSurplu != nullptr ? fSurplu->Cherche(n) : -1;
    CoupFac* e = i != -1 ? fSurplu->Get(i) : nullptr;
    if (e == nullptr) {
        gBilanPers.SetBug(765, __LINE__, kFichierPersCoup, kClasse);
        fListe.InitForce(src);
        fEtat = kPA;
        return;
    }
    e->fEtat = kPA;
    e->fListe.Init(src);
    fEtat = kRF;
    fIndex = i;
}

void CoupFac::Init(const CoupFac& src) {
    if (&src == this)
        return;
    // Resolving src first means its words are copied, not its index, so a copy gets an element of
    // its own and each can be freed separately.
    const CoupFac* h = src.GetCoup();
    if (Partage(h)) {
        // src is the list this record keeps in a pool: bring it home when it
        // fits, else keep the reference.
        if (h != this && h->fEtat == kPA && h->fListe.GetNbCoupure() <= GetMaxCoupure()) {
            // The element is given back only after its words have been copied out of it.
            const int32_t element = fIndex;
            fListe.Init(h->fListe);
            fEtat = kPA;
            fSurplu->UnSet(element);
        }
        return;
    }
    Liberer();
    if (h->fEtat != kPA) {
        if (h->fEtat == kDI)
            gBilanPers.SetBug(766, __LINE__, kFichierPersCoup, kClasse);
        fEtat = h->fEtat;
        return;
    }
    CopieListe(h->fListe);
}

void CoupFac::InitTable(const int32_t* mots, int32_t n) {
    // Unlike the copy from another record, this never uses the pools: a table longer than the
    // capacity is closed there.
    Liberer();
    fListe.InitTable(mots, n);
    fEtat = kPA;
}

// --- queries ------------------------------------------------------------------------

int32_t CoupFac::VisibleGlobal() const {
    const CoupFac* h = GetCoup();
    switch (h->fEtat) {
    case kND:
        // A record never filled reads as hidden. For a partial one the list decides, not the
        // state.
        return kCA;
    case kPA:
        return h->fListe.VisibleGlobal();
    default:
        return h->fEtat;
    }
}

bool CoupFac::operator==(const CoupFac& autre) const {
    const CoupFac* a = GetCoup();
    const CoupFac* b = autre.GetCoup();
    // Stricter than comparing overall answers: an unfilled record and a hidden one both read as
    // '__CA' but are not equal here. Where a list is stored, in the record or in a pool, makes no
    // difference.
    if (a->fEtat != b->fEtat)
        return false;
    return a->fEtat != kPA || a->fListe == b->fListe;
}

int32_t CoupFac::GetNbSousFacette() const {
    const CoupFac* h = GetCoup();
    if (h->fEtat == kVI || h->fEtat == kCA)
        return 1;
    if (h->fEtat == kPA)
        return h->fListe.GetNbSousFacette();
    gBilanPers.SetBug(764, __LINE__, kFichierPersCoup, kClasse);
    return 0;
}

int32_t CoupFac::GetNbSousFacetteVI() const {
    const CoupFac* h = GetCoup();
    if (h->fEtat == kVI)
        return 1;
    return h->fEtat == kPA ? h->fListe.GetNbSousFacetteVI() : 0;
}

int32_t CoupFac::GetNbSousFacetteCA() const {
    const CoupFac* h = GetCoup();
    if (h->fEtat == kCA)
        return 1;
    return h->fEtat == kPA ? h->fListe.GetNbSousFacetteCA() : 0;
}

void CoupFac::Inverser() {
    // Works on the holder, so a list in a pool is inverted in place and the reference stays valid.
    CoupFac* h = GetCoup();
    if (h->fEtat == kVI)
        h->fEtat = kCA;
    else if (h->fEtat == kCA)
        h->fEtat = kVI;
    else if (h->fEtat == kPA)
        h->fListe.Inverser();
}

// --- walks ---------------------------------------------------------------------------

void CoupFac::ListeDeLEtat() {
    CoupFac* h = GetCoup();
    // Writes the list but leaves the state whole. The GetNext walks are const and do not do this,
    // so a walk must start with the matching GetFirst call.
    if (h->fEtat == kVI || h->fEtat == kCA)
        h->fListe.SetPA(h->fEtat);
}

int32_t CoupFac::GetFirstSousFacette(int32_t& vBas, int32_t& vHaut) {
    ListeDeLEtat();
    return GetCoup()->fListe.GetFirstSousFacette(vBas, vHaut);
}

int32_t CoupFac::GetFirstSousFacetteVI(int32_t& vBas, int32_t& vHaut) {
    ListeDeLEtat();
    return GetCoup()->fListe.GetFirstSousFacetteVI(vBas, vHaut);
}

int32_t CoupFac::GetFirstSousFacetteCA(int32_t& vBas, int32_t& vHaut) {
    ListeDeLEtat();
    return GetCoup()->fListe.GetFirstSousFacetteCA(vBas, vHaut);
}

int32_t CoupFac::GetFirstRuban() {
    ListeDeLEtat();
    return 0;
}

int32_t CoupFac::GetFirstSegH(int32_t& index, int32_t& v, int32_t* pieces, int32_t max) {
    ListeDeLEtat();
    return GetCoup()->fListe.GetFirstSegH(index, v, pieces, max);
}

int32_t CoupFac::GetNbContourH() {
    ListeDeLEtat();
    return GetCoup()->fListe.GetNbContourH();
}

// Starts from a hidden segment and adds, for each visible trapezoid, the part of the segment
// inside it. That part is what remains after clipping by the planes of the trapezoid's sides.
void CoupFac::GetSeg(CoupSegE& resultat, const int32_t* segment) {
    if (VisibleGlobal() == kVI) {
        resultat.Init(kVI);
        return;
    }
    resultat.Init(kCA);
    if (VisibleGlobal() != kPA)
        return;
    Point3 p1, p2;
    p1.InitCoef(segment[0], segment[1]);
    p2.InitCoef(segment[2], segment[3]);
    const DecoupFac& l = GetCoup()->fListe;
    int32_t bas, haut;
    for (int32_t i = l.GetFirstSousFacetteVI(bas, haut); i >= 0; i = l.GetNextSousFacetteVI(bas, haut, i)) {
        if (bas == haut) {
            gBilanPers.SetBug(234, __LINE__, kFichierPersCoup, kClasse);
            continue;
        }
        int32_t c[4];
        l.GetLimSousFacette(c, i);
        // c: left at vBas, right at vBas, right at vHaut, left at vHaut.
        if (c[0] == c[1] && c[3] == c[2]) {
            gBilanPers.SetBug(235, __LINE__, kFichierPersCoup, kClasse);
            continue;
        }
        Point3 coin[4];
        coin[0].InitCoef(c[0], bas);
        coin[1].InitCoef(c[1], bas);
        coin[2].InitCoef(c[2], haut);
        coin[3].InitCoef(c[3], haut);
        CoupSegE dedans;
        dedans.Init(kVI);
        for (int k = 0; k < 4; ++k) {
            const Point3& a = coin[k];
            const Point3& b = coin[(k + 1) % 4];
            // A triangle has two equal corners at one limit, as InitDemi produces. That side
            // defines no plane, and the other three are enough to bound the shape.
            if (a == b) {
                gBilanPers.SetBug(236, __LINE__, kFichierPersCoup, kClasse);
                continue;
            }
            LPlan plan;
            plan.Init(a, b, Vecteur3(0, 0, 1));
            const Point3& autre1 = coin[(k + 2) % 4];
            const Point3& autre2 = coin[(k + 3) % 4];
            // The side is oriented by an opposite corner, so the inside is the visible one; if
            // that corner lies on the plane, the other decides.
            const int16_t sens = plan.Sens(autre1) != 0 ? plan.Sens(autre1) : plan.Sens(autre2);
            plan.MakeVisi(sens);
            plan.AjusterVI(a);
            plan.AjusterVI(b);
            CoupSegE coupe;
            coupe.InitCoup(p1, p2, plan);
            // Hidden is decisive here, which intersects the four half-planes; visible is decisive
            // below, which unites the trapezoids.
            dedans.AjouterPA(coupe, kCA);
        }
        resultat.AjouterPA(dedans, kVI);
    }
}

// --- merging ---------------------------------------------------------------------------

void CoupFac::AjouterPA(const CoupFac& autre, int32_t decisif) {
    // With '__CA' decisive the result is visible where both are; with '__VI', where either is. A
    // whole non-decisive operand is neutral, so the other is kept or copied and only two partial
    // lists need a merge.
    const int32_t o = autre.VisibleGlobal();
    const int32_t t = VisibleGlobal();
    if (o == decisif || t == decisif) {
        Init(decisif);
        return;
    }
    if (o != kPA)
        return;
    if (t != kPA) {
        Init(autre);
        return;
    }
    GereFusion(*this, autre, decisif);
}

void CoupFac::AjouterPA(const CoupFac& a, const CoupFac& b, int32_t decisif) {
    // The earlier content of this record does not count unless it is also an input. Both answers
    // are read before anything is written, which allows a or b to be this record.
    const int32_t ea = a.VisibleGlobal();
    const int32_t eb = b.VisibleGlobal();
    if (ea == decisif || eb == decisif) {
        Init(decisif);
    } else if (ea == kPA && eb == kPA) {
        GereFusion(a, b, decisif);
    } else if (ea == kPA) {
        Init(a);
    } else if (eb == kPA) {
        Init(b);
    } else {
        Init(NonDecisif(decisif));
    }
}

void CoupFac::GereFusion(const CoupFac& a, const CoupFac& b, int32_t decisif) {
    // The scratch takes about 32 KB of stack. It allows a result longer than this record's room,
    // which the copy then moves to a pool if necessary.
    CoupFacE4 s;
    s.Fusion(a, b, decisif);
    Init(s);
}

void CoupFac::Fusion(const CoupFac& a, const CoupFac& b, int32_t decisif) {
    // Both inputs must be partial, since their lists are read without looking at the state. The
    // scratch shares no storage with them, so the inner call merges directly and the recursion
    // stops after one step.
    const CoupFac* ha = a.GetCoup();
    const CoupFac* hb = b.GetCoup();
    if (Partage(ha) || Partage(hb)) {
        // The merge writes its list from the start: it cannot read an input
        // it is writing.
        CoupFacE4 s;
        s.Fusion(*ha, *hb, decisif);
        Init(s);
        return;
    }
    Liberer();
    fListe.Fusion(ha->fListe, hb->fListe, decisif);
    fEtat = kPA;
}

void CoupFac::FusionConcave(const CoupFac& a, const CoupFac& b) {
    const CoupFac* ha = a.GetCoup();
    const CoupFac* hb = b.GetCoup();
    // The merge writes its list from the start, so it cannot read an input
    // it is writing; and a record with less room than a scratch would close
    // the list where its room ends: both go through a scratch, whose copy
    // reaches the pools.
    if (Partage(ha) || Partage(hb) || GetMaxCoupure() < CoupFacE4::kPlace) {
        // The scratch has exactly kPlace words and so passes the size test itself: the inner call
        // goes straight to the merge.
        CoupFacE4 s;
        s.FusionConcave(*ha, *hb);
        Init(s);
        return;
    }
    Liberer();
    fListe.FusionConcave(ha->fListe, hb->fListe);
    fEtat = kPA;
}

void CoupFac::AjouterConcave(const CoupFac& autre) {
    // Exclusive or: a hidden operand changes nothing and a visible one inverts the other. Only two
    // partial lists need the band merge.
    const int32_t o = autre.VisibleGlobal();
    if (o == kCA)
        return;
    if (o == kVI) {
        Inverser();
        return;
    }
    const int32_t t = VisibleGlobal();
    if (t == kCA) {
        Init(autre);
    } else if (t == kVI) {
        Init(autre);
        Inverser();
    } else {
        CoupFacE4 s;
        s.FusionConcave(*this, autre);
        Init(s);
    }
}

void CoupFac::AjouterConcave(const CoupFac& a, const CoupFac& b) {
    const int32_t ea = a.VisibleGlobal();
    const int32_t eb = b.VisibleGlobal();
    // b is tested first, so two whole records are settled here as well: visible with visible
    // copies a and inverts it to hidden.
    if (eb == kCA) {
        Init(a);
    } else if (eb == kVI) {
        Init(a);
        Inverser();
    } else if (ea == kCA) {
        Init(b);
    } else if (ea == kVI) {
        Init(b);
        Inverser();
    } else {
        FusionConcave(a, b);
    }
}

void CoupFac::Simplifier() {
    CoupFac* h = GetCoup();
    if (h->fEtat != kPA)
        return;
    // The pair runs twice so that each step also sees the list as the other left it.
    h->fListe.SimplifierM();
    h->fListe.SimplifierR();
    h->fListe.SimplifierM();
    h->fListe.SimplifierR();
}

void CoupFac::CacherPetiteFacette() {
    // A wholly visible record becomes wholly hidden here; a hidden or unfilled one is unchanged.
    CoupFac* h = GetCoup();
    if (h->fEtat == kPA)
        h->fListe.CacherPetiteFacette();
    else if (h->fEtat == kVI)
        Init(kCA);
}

void CoupFac::EnleveAutourDe(int32_t u, int32_t v) {
    CoupFac* h = GetCoup();
    if (h->fEtat == kPA)
        h->fListe.EnleveAutourDe(u, v);
    else if (h->fEtat != kVI && h->fEtat != kCA)
        gBilanPers.SetBug(0, __LINE__, kFichierPersCoup, kClasse);
}

void CoupFac::ExtraireUneZone(CoupFac& autre, int32_t code) {
    if (&autre == this)
        return;
    CoupFac* h = GetCoup();
    // A whole record gives up all its area: the other takes the code and this one becomes the
    // opposite answer. A whole record of the opposite answer has nothing to give, and the other is
    // left untouched.
    if (h->fEtat == code) {
        h->fEtat = code == kVI ? kCA : kVI;
        autre.Init(code);
        return;
    }
    if (h->fEtat == kVI || h->fEtat == kCA)
        return;
    if (h->fEtat != kPA) {
        gBilanPers.SetBug(0, __LINE__, kFichierPersCoup, kClasse);
        return;
    }
    // A partial list may hold no sub-facet of the code: other is then left
    // as it was rather than made partial over whatever its room held.
    CoupElem premier;
    if (!h->fListe.GetSousFacette(premier, code))
        return;
    const int32_t n = h->fListe.GetNbCoupure();
    autre.Liberer();
    DecoupFac* cible = &autre.fListe;
    autre.fEtat = kPA;
    // Room is sought for as many words as the source list has. If the other record is too small,
    // the zone is written straight into a pool element; if none is found, the target remains its
    // own list.
    if (autre.GetMaxCoupure() < n) {
        const int32_t i = fSurplu != nullptr ? fSurplu->Cherche(n) : -1;
        CoupFac* e = i != -1 ? fSurplu->Get(i) : nullptr;
        if (e != nullptr) {
            e->Init();
            e->fEtat = kPA;
            cible = &e->fListe;
            autre.fEtat = kRF;
            autre.fIndex = i;
        }
    }
    h->fListe.ExtraireUneZone(*cible, code);
}
