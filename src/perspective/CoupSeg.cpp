/*
 * Stores which stretches of a segment are visible as ascending toggle positions, and merges,
 * inverts and trims such lists. Reads resolve a record through GetCoup, which follows pool
 * references to the record actually holding the list. Merges answer the wholly visible and wholly
 * hidden cases from the state words first, and only two partial lists go through the sweep in
 * Balayer, often into a stack scratch record that Rendre or Init then stores. The pool fSurplu is
 * shared by all records and must be built with InitSurplu before long lists can move there;
 * without it they are truncated in place. fNb is a word count or a pool index depending on the
 * state, so a held element must be released before fNb is overwritten.
 */
#include "perspective/CoupSeg.h"

#include <cstring>
#include <new>

#include "geometry/PlanLX.h"
#include "geometry/PtVecL3.h"
#include "geometry/PtVecX3.h"
#include "perspective/BilanPers.h"
#include "perspective/CoupSegM.h"

namespace {

const char* const kClasse = "CoupSeg";
constexpr int32_t F = CoupSeg::kPleineEchelle;

// The record a broken pool reference reads as: wholly hidden, no list.
const CoupSeg& CoupCachee() {
    // One shared record, reset to hidden on each call. Its address also serves as the marker by
    // which the non-const GetCoup recognises a broken reference, so it must not be handed out for
    // writing.
    static CoupSeg c(CoupSeg::kMinCoupure);
    c.Init(kCA);
    return c;
}

// The non-decisive answer, and the sweep's union flag, of a decisive answer.
int32_t NonDecisif(int32_t decisif) { return decisif == kVI ? kCA : kVI; }
// Balayer computes (flag + va + vb) / 2 in integers: with 1, one visible input is enough; with 0,
// both are needed.
int16_t Reunion(int32_t decisif) { return decisif == kVI ? 1 : 0; }

}  // namespace

CoupSegM* CoupSeg::fSurplu = nullptr;

CoupSegM* CoupSeg::InitSurplu(char* zone, uint32_t octets) {
    if (zone == nullptr)
        return nullptr;
    // Tables start on a multiple of 8 like every record of the engine.
    const uintptr_t debut = reinterpret_cast<uintptr_t>(zone);
    // The outer modulo turns the 8 of an already aligned zone into 0; an address with remainder 5
    // gives an offset of 3.
    const uint32_t decalage = static_cast<uint32_t>((8 - debut % 8) % 8);
    // This test also keeps octets - decalage below from wrapping around, since both are unsigned.
    if (octets < decalage + TailleAlignee(sizeof(CoupSegM)))
        return nullptr;
    CoupSegM* t = new (zone + decalage) CoupSegM();
    t->SetMaxTab(t->GetNbTab(octets - decalage));
    t->Init();
    fSurplu = t;
    return t;
}

void CoupSeg::RAZSurplu() {
    if (fSurplu != nullptr)
        fSurplu->UnSetAll();
}

// --- access -----------------------------------------------------------------

void CoupSeg::Liberer() {
    // fNb is a pool index only in state '__RF'; in any other state it must not be passed to UnSet.
    // fNb itself is left stale, so callers set it again with the new state.
    if (fEtat == kRF && fSurplu != nullptr)
        fSurplu->UnSet(fNb);
    fEtat = kND;
}

int32_t CoupSeg::GetNbCoupure(uint32_t octets) {
    // Below the minimum record size the answer is still 4, which also avoids an unsigned wrap in
    // the subtraction.
    if (octets < EvalueTaille(kMinCoupure))
        return kMinCoupure;
    return static_cast<int32_t>((octets - kEntete) / sizeof(int32_t));
}

const CoupSeg* CoupSeg::GetCoup() const {
    // Pool elements hold their lists themselves; a chain of references
    // longer than a few steps can only be a broken one.
    const CoupSeg* c = this;
    // At most four references are followed; a fifth one in a row reads as wholly hidden. Only a
    // missing pool is reported as an anomaly.
    for (int32_t pas = 0; c->fEtat == kRF; ++pas) {
        const CoupSeg* e = fSurplu != nullptr && pas < 4 ? fSurplu->Get(c->fNb) : nullptr;
        if (e == nullptr) {
            if (fSurplu == nullptr)
                gBilanPers.SetBug(230, __LINE__, kFichierPersCoup, "CoupSegM");
            return &CoupCachee();
        }
        c = e;
    }
    return c;
}

CoupSeg* CoupSeg::GetCoup() {
    const CoupSeg* c = static_cast<const CoupSeg*>(this)->GetCoup();
    if (c == &CoupCachee()) {
        // A reference that leads nowhere is dropped: the record reads as
        // wholly hidden from now on.
        fEtat = kCA;
        return this;
    }
    return const_cast<CoupSeg*>(c);
}

// Counts without storing the result, so a const record stays untouched. A negative word or a
// missing terminator gives 0, which callers treat as an empty list.
int32_t CoupSeg::GetNbCoupure() const {
    const CoupSeg* h = GetCoup();
    if (h->fEtat != kPA)
        return 0;
    if (h->fNb >= 1)
        return h->fNb;
    // Not counted yet: 1 + index of the first terminator.
    const int32_t* m = h->Mots();
    for (int32_t i = 0; i < h->fMax; ++i) {
        if (m[i] < 0)
            return 0;
        if (m[i] == F)
            return i + 1;
    }
    return 0;
}

int32_t CoupSeg::CalculNbCoupure() {
    // Works on this record's own words and does not follow a reference: in state '__RF' the value
    // returned is the pool index, not a count.
    if (fEtat != kPA)
        return fNb;
    fNb = 0;
    const int32_t* m = Mots();
    for (int32_t i = 0; i < fMax; ++i) {
        if (m[i] < 0)
            break;
        if (m[i] == F) {
            fNb = i + 1;
            return fNb;
        }
    }
    // A negative word, or no terminator within the room.
    gBilanPers.SetBug(223, __LINE__, kFichierPersCoup, kClasse);
    return fNb;
}

int32_t CoupSeg::VisibleGlobal() const {
    const int32_t e = GetCoup()->fEtat;
    return e == kND ? kCA : e;
}

bool CoupSeg::operator==(const CoupSeg& autre) const {
    const CoupSeg* a = GetCoup();
    const CoupSeg* b = autre.GetCoup();
    if (a->fEtat != b->fEtat)
        return false;
    if (a->fEtat != kPA)
        return true;
    // Lists are compared word by word, after resolving both sides, so a list in the pool equals
    // the same list held in place.
    const int32_t n = a->GetNbCoupure();
    if (n != b->GetNbCoupure())
        return false;
    return std::memcmp(a->Mots(), b->Mots(), sizeof(int32_t) * static_cast<size_t>(n)) == 0;
}

int32_t CoupSeg::GetNbSousSegment() const {
    const CoupSeg* h = GetCoup();
    if (h->fEtat == kVI)
        return 1;
    // Each visible piece takes two words, the terminator closing a last open one: 0, d, e, F gives
    // 4 / 2 = 2 pieces, and 0, e, F gives 3 / 2 = 1.
    if (h->fEtat == kPA)
        return h->GetNbCoupure() / 2;
    return 0;
}

int32_t CoupSeg::GetDebutSousSegment(int32_t i) const {
    const CoupSeg* h = GetCoup();
    // The product is formed in 64 bits so a large i cannot overflow. The bound is the capacity,
    // not the count, so callers keep i below GetNbSousSegment.
    if (h->fEtat != kPA || i < 0 || 2 * static_cast<int64_t>(i) >= h->fMax)
        return 0;
    return h->Mots()[2 * i];
}

int32_t CoupSeg::GetFinSousSegment(int32_t i) const {
    const CoupSeg* h = GetCoup();
    if (h->fEtat == kVI)
        return F;
    if (h->fEtat != kPA || i < 0 || 2 * static_cast<int64_t>(i) + 1 >= h->fMax)
        return 0;
    return h->Mots()[2 * i + 1];
}

int32_t CoupSeg::GetFirstVisible() const {
    const CoupSeg* h = GetCoup();
    if (h->fEtat == kVI)
        return kVI;
    if (h->fEtat == kPA && h->GetNbCoupure() > 1 && h->Mots()[0] == 0)
        return kVI;
    return kCA;
}

int32_t CoupSeg::GetLastVisible() const {
    const CoupSeg* h = GetCoup();
    if (h->fEtat == kVI)
        return kVI;
    // The terminator is not a toggle, so n - 1 toggles precede the end, and an odd number leaves
    // it visible: 0, d, e, F has three. An uncounted list gives -1 % 2 = -1 and reads as hidden.
    if (h->fEtat == kPA && (h->GetNbCoupure() - 1) % 2 == 1)
        return kVI;
    return kCA;
}

// --- filling ------------------------------------------------------------------

void CoupSeg::Init(int32_t b, int32_t d, int32_t e) {
    // The release must come first: the lines below overwrite fNb, which may still be the index of
    // a held element.
    Liberer();
    if (b == d) {
        fEtat = kCA;
        return;
    }
    int32_t* m = Mots();
    m[0] = b;
    m[1] = d;
    m[2] = e;
    fNb = 3;
    fEtat = kPA;
}

void CoupSeg::Init(int32_t a, int32_t b) {
    Liberer();
    int32_t* m = Mots();
    m[0] = a;
    m[1] = b;
    fNb = 2;
    fEtat = kPA;
}

void CoupSeg::Init(int32_t b, int32_t d, int32_t e, int32_t f) {
    // An empty first piece is dropped, so 0, 0, e, F is stored as e, F.
    if (b == d) {
        Init(e, f);
        return;
    }
    Liberer();
    int32_t* m = Mots();
    m[0] = b;
    m[1] = d;
    m[2] = e;
    m[3] = f;
    fNb = 4;
    fEtat = kPA;
}

void CoupSeg::Init(const CoupSeg& src) {
    if (&src == this)
        return;
    const CoupSeg* h = src.GetCoup();
    if (h == this)
        return;  // src's list is this record's own (it is src's pool element)
    // Zero for any state but partial, so whole answers always pass the capacity tests below and
    // only their state is copied.
    const int32_t n = h->GetNbCoupure();
    if (Partage(h)) {
        // src is the list this record keeps in the pool: bring it home when
        // it fits, else keep the reference.
        if (n <= fMax) {
            // The index is saved because fNb is about to become the word count, and the element is
            // released only after its words have been copied out.
            const int32_t element = fNb;
            const int32_t etat = h->fEtat;
            if (etat == kPA) {
                std::memmove(Mots(), h->Mots(), sizeof(int32_t) * static_cast<size_t>(n));
                fNb = n;
            }
            fEtat = etat;
            fSurplu->UnSet(element);
        }
        return;
    }
    // Releasing before asking the pool for a new element lets the one this record held be used
    // again.
    Liberer();
    if (n > fMax) {
        const int32_t i = fSurplu != nullptr ? fSurplu->Set(*h) : -1;
        if (i != -1) {
            fEtat = kRF;
            fNb = i;
        } else {
            InitTable(h->Mots(), n);
        }
        return;
    }
    if (h->fEtat == kPA)
        InitTable(h->Mots(), n);
    else
        fEtat = h->fEtat;
}

void CoupSeg::InitTable(const int32_t* liste, int32_t n) {
    if (fEtat == kRF)
        Liberer();  // the element's words stay readable until reused
    int32_t* m = Mots();
    if (liste == nullptr || n < 1) {
        m[0] = F;
        fNb = 1;
        fEtat = kPA;
        return;
    }
    const int32_t c = fMax;
    int32_t dernier;  // index of the terminator in the copy
    // Truncation keeps the parity of the word count, and so the answer at the second end. With
    // room for 4, a list of 6 keeps words 0, 1 and 4 plus F; a list of 7 keeps only words 0 and 5
    // plus F, since four words would flip the end.
    if (c < n)
        dernier = (Pair(n) == Pair(c)) ? c - 1 : c - 2;
    else
        dernier = n - 1;
    if (dernier >= 2)
        std::memmove(m, liste, sizeof(int32_t) * static_cast<size_t>(dernier - 1));
    if (dernier >= 1)
        m[dernier - 1] = liste[n - 2];
    m[dernier] = F;
    fNb = dernier + 1;
    fEtat = kPA;
}

void CoupSeg::Init(const int32_t* liste, int32_t n, int32_t code) {
    InitTable(liste, n);
    if (code == kVI)
        Inverser();
}

void CoupSeg::InitSignes(double s1, double s2) {
    Liberer();
    // Two zero values count as visible because this test comes first. In the last branch the signs
    // are strictly opposite, so s1 - s2 is not zero: for s1 = 3 and s2 = -1 the crossing lies at
    // 3/4 of the way and the start is visible.
    if (s1 >= 0 && s2 >= 0) {
        fEtat = kVI;
    } else if (s1 <= 0 && s2 <= 0) {
        fEtat = kCA;
    } else {
        const int32_t e = Coeff(s1, s1 - s2);
        if (s1 > 0)
            Init(0, e, F);
        else
            Init(e, F);
    }
}

void CoupSeg::InitCoup(const XPoint3& p1, const XPoint3& p2, const XPlan& plan) { InitSignes(plan * p1, plan * p2); }

void CoupSeg::InitCoup(const XPoint3* p, const XPlan& plan) { InitCoup(p[0], p[1], plan); }

void CoupSeg::InitCoup(const Point3& p1, const Point3& p2, const LPlan& plan) { InitSignes(plan * p1, plan * p2); }

void CoupSeg::InitCoup(const Point3* p, const LPlan& plan) { InitCoup(p[0], p[1], plan); }

void CoupSeg::InitCentre(int32_t code, int32_t d, int32_t e) {
    if (code == kVI)
        Init(d, e, F);
    else
        Init(0, d, e, F);
}

// --- merging --------------------------------------------------------------------

bool CoupSeg::Partage(const CoupSeg* h) const {
    // Merges and copies use this to detect that a source list would be overwritten or released
    // while it is still being read.
    if (h == this)
        return true;
    return fEtat == kRF && fSurplu != nullptr && h == fSurplu->Get(fNb);
}

// Walks both lists together, stopping at each position where either toggles, and writes a position
// only when the combined answer changes. With a = 0, 5, F and b = 3, F, the intersection gives 3,
// 5, F; the union writes only 0 and F, which becomes '__VI'. This record must not hold a pool
// element, since fNb is overwritten without a release.
void CoupSeg::Balayer(const CoupSeg& a, const CoupSeg& b, int16_t reunion, bool garde) {
    const int32_t* ma = a.Mots();
    const int32_t* mb = b.Mots();
    const int32_t na = a.GetNbCoupure();
    const int32_t nb = b.GetNbCoupure();
    // A word past a list's count reads as its terminator.
    auto motA = [&](int32_t i) { return i < na ? ma[i] : F; };
    auto motB = [&](int32_t i) { return i < nb ? mb[i] : F; };
    int32_t* out = Mots();
    int32_t n = 0;
    int32_t pos = 0, ia = 0, ib = 0, avant = 0;
    while (pos < F) {
        int32_t va, vb;
        if (motA(ia) == pos) {
            va = 1 - Pair(ia);
            ++ia;
        } else {
            va = Pair(ia);
        }
        if (motB(ib) == pos) {
            vb = 1 - Pair(ib);
            ++ib;
        } else {
            vb = Pair(ib);
        }
        const int32_t g = (reunion + va + vb) / 2;
        if (g != avant) {
            out[n++] = pos;
            // Stops with one word still free, so the terminator written after the loop stays
            // within the capacity.
            if (garde && n >= fMax - 1) {
                gBilanPers.SetBug(225, __LINE__, kFichierPersCoup, kClasse);
                break;
            }
        }
        const int32_t sa = motA(ia), sb = motB(ib);
        pos = sa < sb ? sa : sb;
        avant = g;
    }
    out[n++] = F;
    fNb = n;
    // A result without toggles, or with a single one at 0, is reduced to a whole answer, so the
    // shortcuts on state words keep working.
    if (n == 1)
        fEtat = kCA;
    else if (n == 2 && out[0] == 0)
        fEtat = kVI;
    else
        fEtat = kPA;
}

void CoupSeg::Ajouter(const CoupSeg& a, const CoupSeg& b, int16_t reunion) {
    // The inputs have na - 1 and nb - 1 toggles; at worst all survive, plus one terminator, hence
    // na + nb - 1 words.
    const bool place = a.GetNbCoupure() + b.GetNbCoupure() - 1 <= fMax;
    Balayer(a, b, reunion, !place);
}

void CoupSeg::AjouterP(const CoupSeg& a, const CoupSeg& b, int16_t reunion) { Balayer(a, b, reunion, true); }

void CoupSeg::Rendre(const CoupSegE& s, bool surpluDAbord) {
    const int32_t n = s.GetNbCoupure();
    // GetCoup turns a broken reference into a hidden record and returns this one, in which case
    // there is no element to reuse.
    CoupSeg* element = fEtat == kRF ? GetCoup() : nullptr;
    if (element == this)
        element = nullptr;
    // The element is rewritten in place and this record keeps its reference. The element may then
    // hold a whole answer such as '__CA', which is why states are read through GetCoup.
    if (element != nullptr && (surpluDAbord || n > fMax)) {
        element->Init(s);
        return;
    }
    if (n <= fMax) {
        Init(s);
        return;
    }
    Liberer();
    const int32_t i = fSurplu != nullptr ? fSurplu->Set(s) : -1;
    if (i != -1) {
        fEtat = kRF;
        fNb = i;
    } else {
        InitTable(s.Mots(), n);
    }
}

void CoupSeg::AjouterPA(const CoupSeg& autre, int32_t decisif) {
    const int32_t nonDecisif = NonDecisif(decisif);
    // The answers are read on the records holding the lists; an
    // undetermined record adds nothing to a merge.
    const int32_t ea = GetCoup()->fEtat;
    const int32_t eb = autre.GetCoup()->fEtat;
    // These cases leave the record as it is, including an undetermined one that meets a wholly
    // non-decisive record.
    if (eb == nonDecisif || eb == kND || ea == decisif)
        return;
    if (eb == decisif) {
        Init(decisif);
        return;
    }
    if (ea == nonDecisif || ea == kND) {
        Init(autre);
        return;
    }
    const CoupSeg* a = GetCoup();
    const CoupSeg* b = autre.GetCoup();
    CoupSegE s;
    // Chooses the guarded sweep when the worst case exceeds the 100 words of the scratch record.
    if (CoupSegE::kPlace < a->GetNbCoupure() + b->GetNbCoupure() - 1)
        s.AjouterP(*a, *b, Reunion(decisif));
    else
        s.Ajouter(*a, *b, Reunion(decisif));
    Rendre(s, true);
}

void CoupSeg::AjouterPA(const CoupSeg& a, const CoupSeg& b, int32_t decisif) {
    const int32_t nonDecisif = NonDecisif(decisif);
    const CoupSeg* ha = a.GetCoup();
    const CoupSeg* hb = b.GetCoup();
    if (ha->fEtat == decisif || hb->fEtat == decisif) {
        Init(decisif);
        return;
    }
    if (ha->fEtat == nonDecisif || ha->fEtat == kND) {
        Init(b);
        return;
    }
    if (hb->fEtat == nonDecisif || hb->fEtat == kND) {
        Init(a);
        return;
    }
    const int32_t besoin = ha->GetNbCoupure() + hb->GetNbCoupure() - 1;
    // Sweeping directly into this record needs full room and sources that are not its own;
    // otherwise the output would overwrite words still to be read, or the release below would free
    // a source.
    if (fMax < besoin || Partage(ha) || Partage(hb)) {
        CoupSegE s;
        s.AjouterP(*ha, *hb, Reunion(decisif));
        Rendre(s, false);
        return;
    }
    Liberer();
    Ajouter(*ha, *hb, Reunion(decisif));
}

// Inverting a list only adds or removes a leading 0: e, F becomes 0, e, F and back. It acts on the
// record holding the list, so a pool element is changed in place, and an undetermined record stays
// so.
void CoupSeg::Inverser() {
    CoupSeg* h = GetCoup();
    switch (h->fEtat) {
    case kCA:
        h->fEtat = kVI;
        return;
    case kVI:
        h->fEtat = kCA;
        return;
    case kPA:
        break;
    default:
        return;
    }
    int32_t* m = h->Mots();
    const int32_t n = h->GetNbCoupure();
    if (n > 1 && m[0] == 0) {
        std::memmove(m, m + 1, sizeof(int32_t) * static_cast<size_t>(n - 1));
        h->fNb = n - 1;
        return;
    }
    if (n < h->fMax) {
        std::memmove(m + 1, m, sizeof(int32_t) * static_cast<size_t>(n));
        m[0] = 0;
        h->fNb = n + 1;
        return;
    }
    // The record is full: invert a scratch copy and move it to the pool.
    if (h == this && n < CoupSegE::kPlace && fSurplu != nullptr) {
        CoupSegE s;
        s.InitTable(m, n);
        s.Inverser();
        const int32_t i = fSurplu->Set(s);
        if (i != -1) {
            fEtat = kRF;
            fNb = i;
            return;
        }
    }
    // No room anywhere: the inverted list (0 in front of the n words) stays
    // in the record's own room, truncated as a copy is: its first toggles and
    // its last one, so that both ends are swapped.
    gBilanPers.SetBug(224, __LINE__, kFichierPersCoup, kClasse);
    const int32_t c = h->fMax;
    const int32_t dernier = (Pair(n + 1) == Pair(c)) ? c - 1 : c - 2;  // index of the terminator
    // Read before the moves, because its slot is overwritten below. With room for 4, the full list
    // p, q, r, F inverts to 0, p, q, r, F and is cut to 0, r, F: visible at the start, hidden at
    // the end, as the inversion requires.
    const int32_t fin = m[n - 2];
    std::memmove(m + 1, m, sizeof(int32_t) * static_cast<size_t>(dernier - 2));
    m[0] = 0;
    m[dernier - 1] = fin;
    m[dernier] = F;
    h->fNb = dernier + 1;
}

void CoupSeg::FusionConcave(const CoupSeg& a, const CoupSeg& b) {
    const CoupSeg* ha = a.GetCoup();
    const CoupSeg* hb = b.GetCoup();
    // All work is done on scratch copies because a or b may be this record, as in AjouterConcave.
    // For a visible on [0, 6] and b on [4, 9], s1 becomes 0, 4, F and s2 becomes 6, 9, F, and
    // their union is 0, 4, 6, 9, F.
    CoupSegE s1, s2, s3;
    s1.Init(*ha);
    s2.Init(*ha);
    s2.Inverser();
    s3.Init(*hb);
    s3.Inverser();
    s1.AjouterPA(s3, kCA);   // visible in a and not in b
    s2.AjouterPA(*hb, kCA);  // visible in b and not in a
    s3.AjouterPA(s1, s2, kVI);
    Init(s3);
}

void CoupSeg::AjouterConcave(const CoupSeg& autre) {
    // Whole answers need no sweep: combining with a hidden record changes nothing, and combining
    // with a visible one is an inversion.
    const int32_t eo = autre.VisibleGlobal();
    if (eo == kCA)
        return;
    if (eo == kVI) {
        Inverser();
        return;
    }
    const int32_t e = VisibleGlobal();
    if (e == kCA) {
        Init(autre);
    } else if (e == kVI) {
        Init(autre);
        Inverser();
    } else {
        FusionConcave(*this, autre);
    }
}

void CoupSeg::AjouterConcave(const CoupSeg& a, const CoupSeg& b) {
    const int32_t ea = a.VisibleGlobal();
    const int32_t eb = b.VisibleGlobal();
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

void CoupSeg::KillPetitSeg(int32_t n) {
    if (VisibleGlobal() != kPA)
        return;
    CoupSegE k;
    // The mask starts wholly visible and loses each short piece; this record is changed only at
    // the end, because its pieces are read by index and would shift if removed on the way.
    k.Init(kVI);
    CoupSegE h;
    const int32_t nb = GetNbSousSegment();
    for (int32_t i = 0; i < nb; ++i) {
        const int32_t d = GetDebutSousSegment(i);
        const int32_t e = GetFinSousSegment(i);
        if (static_cast<int64_t>(e) - d <= n) {
            // Visible everywhere but on [d, e]. With n = 10, the list 100, 105, 200, 400, F gives
            // the mask 0, 100, 105, F, and the final merge leaves 200, 400, F.
            h.Init(0, d, e, F);
            k.AjouterPA(h, kCA);
        }
    }
    // With no short piece the mask is still '__VI', the non-decisive answer here, and the record
    // stays unchanged.
    AjouterPA(k, kCA);
}
