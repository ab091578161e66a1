/*
 * Works out every result of a planar surface from its corners and its cut: points, sub-facets,
 * outline, area, masks, drawing and meshes. Initialisation sets the corners first, then the cut,
 * which is expressed in the (u, v) square those corners span. Masking operations ask a mask for
 * its own cut of the same square and merge the two. Outputs walk the visible sub-facets and the
 * horizontal pieces between ribbons through a few private templates, which turn (u, v) limits back
 * into points for a callback. Operations that change the corners or the cut also forget the
 * remembered record size.
 */
#include "perspective/PersSur.h"

#include <cmath>
#include <new>
#include <vector>

#include "database/ProcAction.h"
#include "elements/MultiFace.h"
#include "geometry/PVX.h"
#include "geometry/Projection.h"
#include "geometry/PtVecBDD.h"
#include "perspective/BilanPers.h"
#include "perspective/DessinPers.h"
#include "perspective/EqListe.h"
#include "perspective/MultiFaceFiltre.h"
#include "perspective/PFace4.h"
#include "perspective/PersGroupe.h"
#include "perspective/PersSeg.h"
#include "perspective/ServicesBDDPers.h"
#include "perspective/VolFac3.h"
#include "values/ParamServices.h"

namespace {

void Bug(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPersFac, "PersSur");
}

constexpr int32_t F = kUniteReduite;

// Takes 64 bits so that callers can apply a margin first and clamp afterwards: 500 - 1000 gives
// -500, which becomes 0.
int32_t Borne(int64_t x) {
    return x < 0 ? 0 : (x > F ? F : static_cast<int32_t>(x));
}

// Distinct corners of a quadrilateral: 4 less the consecutive pairs (the
// last with the first) within the point tolerance.
int32_t Distincts(const XPoint3* q) {
    // Only neighbours are compared, and the index wraps by & 3. One merged pair gives 3, a
    // triangle; two give 2, a line, which callers drop by testing for more than 2. Four coincident
    // corners give 0.
    int32_t n = 4;
    for (int i = 0; i < 4; ++i)
        if (q[i].EstProcheDe(q[(i + 1) & 3]))
            --n;
    return n;
}

// Area of a planar quadrilateral from its diagonals.
double AireQuad(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
    // The corners must follow the outline. For a rectangle of 2 by 1 the diagonals are (2, 1) and
    // (-2, 1), their cross product has length 4, and the area is 2. A merged pair of neighbours
    // still gives the triangle's area.
    return 0.5 * ((c - a) ^ (d - b)).Norme();
}

// Sums the quadrilaterals a sub-facet walk hands over; one instance serves one measurement, since
// the total is never reset.
class ActionAire : public ProcAction {
public:
    int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) override {
        fAire += AireQuad(a, b, c, d);
        return 0;
    }
    double fAire = 0.0;
};

class ActionPerimetre : public ProcAction {
public:
    int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
        fLongueur += (b - a).Norme();
        return 0;
    }
    double fLongueur = 0.0;
};

}  // namespace

// The cut is not initialised here: Coupure() is pure virtual and cannot be called while the base
// is being built, so that is left to the derived kind.
PersSur::PersSur() : fLum{0, 0, 0, 0} {
    for (XPoint3& c : fCoin)
        c = XPoint3(0, 0, 0);
}

// Everything except the cut, whose room depends on the kind and on where the record is placed.
void PersSur::CopieSurface(const PersSur& s) {
    SetAttribut(s);
    for (int i = 0; i < 4; ++i) {
        fLum[i] = s.fLum[i];
        fCoin[i] = s.fCoin[i];
    }
}

// --- initialisation -----------------------------------------------------------------

void PersSur::InitRectangle(const XPoint3* p) {
    // The points arrive in outline order but the corners are held in square order, so the last two
    // swap. For (0,0), (1,0), (1,1), (0,1), c2 becomes (0,1), the end of the v axis, and c3
    // becomes (1,1).
    fCoin[0] = p[0];
    fCoin[1] = p[1];
    fCoin[2] = p[3];
    fCoin[3] = p[2];
    SetCoupe(kVI);
}

void PersSur::InitRectangle(const PFace4& f) {
    InitRectangle(f.GetPoints());
}

void PersSur::SetContour3(const XPoint3* p) {
    fCoin[0] = p[0];
    fCoin[1] = p[1];
    fCoin[2] = p[2];
    fCoin[3] = p[1] + (p[2] - p[0]);
    OublieTaille();
}

void PersSur::InitContour(const XPoint3* p) {
    PFace4 face;
    face.Init(p);
    // A negative answer means no concave corner, so the four points can serve directly as the
    // surface.
    const int32_t d = face.CoinInterne();
    if (d < 0) {
        InitRectangle(p);
        return;
    }
    // c0 is the corner opposite the concave one, and its two neighbours end the axes. With d = 0
    // and points (1,1), (0,4), (0,0), (4,0): c0 = (0,0), c1 = (4,0), c2 = (0,4) and c3 = (4,4).
    // The concave corner then lies at a quarter of each axis, u = v = 262144000.
    fCoin[0] = p[(d + 2) & 3];
    fCoin[1] = p[(d + 3) & 3];
    fCoin[2] = p[(d + 1) & 3];
    fCoin[3] = fCoin[1] + (fCoin[2] - fCoin[0]);
    if (fCoin[0].EstProcheDe(fCoin[1]) || fCoin[0].EstProcheDe(fCoin[2])) {
        Bug(fCoin[0].EstProcheDe(fCoin[1]) ? 931 : 932, __LINE__);
        const XPoint3 trois[3] = {p[1], p[2], p[3]};
        InitContour(trois, 3);
        return;
    }
    int32_t u = 0, v = 0;
    GetCoord(u, v, p[d]);
    Coupure().InitCoin(u, v);
    OublieTaille();
}

void PersSur::InitContour(const XPoint3* p, int32_t n) {
    PFace4 face;
    // With fewer than three points, or no enclosing face, the surface keeps its former corners and
    // cut.
    if (n < 3 || !face.InitFaceEnglobante(p, n))
        return;
    // Makes the face wholly visible before the mask is applied; PartVisible can only take
    // visibility away.
    InitRectangle(face);
    // What lies outside the outline is cut away by a temporary mask: a
    // constant partial answer and the outline as a concave clip, whose
    // pieces answer by parity (a region wound twice is not inside). The
    // list's room is kept from one outline to the next.
    static std::vector<uint64_t> place;
    // Room in 8-byte words, which also gives the list its alignment: 4 points need 12288 bytes, or
    // 1536 words. The buffer only grows and is shared by all calls, so two calls must not overlap.
    const size_t mots = (size_t{8192} + size_t{1024} * static_cast<size_t>(n)) / 8;
    if (place.size() < mots)
        place.resize(mots);
    EqListe* masque = new (place.data()) EqListe();
    masque->Init(static_cast<uint32_t>(place.size() * 8), kCA);
    masque->AjouteFixe(kPA);
    masque->AjouteClipConcave(n, p);
    PartVisible(*masque);
    // The vector owns the storage, so the list is destroyed by hand and its memory is not
    // released.
    masque->~EqListe();
    OublieTaille();
}

void PersSur::SetCoupe(int32_t code) {
    Coupure().Init(code);
    OublieTaille();
}

void PersSur::ExtraireUneZone(PersSur& autre, int32_t zone) {
    // Counted before the zone moves, for the check below: 5 sub-facets of which 2 are taken must
    // leave 3. Taking none, or a sum that differs, is reported but not undone. Attribute and lit
    // colours of the other surface are not set here.
    const int32_t avant = GetNbSousFacette();
    for (int i = 0; i < 4; ++i)
        autre.fCoin[i] = fCoin[i];
    autre.SetCoupe(kVI);
    Coupure().ExtraireUneZone(autre.Coupure(), zone);
    OublieTaille();
    const int32_t pris = autre.EstVide() ? 0 : autre.GetNbSousFacette();
    const int32_t reste = EstVide() ? 0 : GetNbSousFacette();
    if (pris == 0 || pris + reste != avant)
        Bug(0, __LINE__);
}

bool PersSur::EstCoherent() const {
    // Stops at the first failure, so at most one number is reported. Nearly parallel axes matter
    // because GetCoord divides by a determinant that vanishes with the angle between them.
    if (fCoin[0].EstProcheDe(fCoin[1])) {
        Bug(933, __LINE__);
        return false;
    }
    if (fCoin[0].EstProcheDe(fCoin[2])) {
        Bug(934, __LINE__);
        return false;
    }
    if ((fCoin[1] - fCoin[0]).EstPresqueParallele(fCoin[2] - fCoin[0])) {
        Bug(935, __LINE__);
        return false;
    }
    return true;
}

// --- the parametric square ----------------------------------------------------------

XPoint3 PersSur::GetPoint(int32_t u, int32_t v) const {
    // c3 takes no part: (F, F) maps to c1 + c2 - c0, which is c3 only when the corners form a
    // parallelogram.
    const XVecteur3 a = fCoin[1] - fCoin[0];
    const XVecteur3 b = fCoin[2] - fCoin[0];
    return XPoint3(fCoin[0].x + PrdReduit(a.x, u) + PrdReduit(b.x, v),
                   fCoin[0].y + PrdReduit(a.y, u) + PrdReduit(b.y, v),
                   fCoin[0].z + PrdReduit(a.z, u) + PrdReduit(b.z, v));
}

void PersSur::GetCoord(int32_t& u, int32_t& v, const XPoint3& p) const {
    // The components of p - c0 along the two axes, which need not be
    // orthogonal: the 2 by 2 system of the axes' dot products.
    const XVecteur3 a = fCoin[1] - fCoin[0];
    const XVecteur3 b = fCoin[2] - fCoin[0];
    const XVecteur3 w = p - fCoin[0];
    const double aa = a * a, bb = b * b, ab = a * b;
    const double wa = w * a, wb = w * b;
    // With a = (2,0), b = (1,1) and w = (2,1): aa = 4, bb = 2, ab = 2, wa = 4, wb = 3 and det = 4,
    // giving ku = 0.5 and kv = 1.
    const double det = aa * bb - ab * ab;
    double ku = 0.0, kv = 0.0;
    // det equals aa * bb times the squared sine of the angle between the axes, so the test is
    // independent of size and rejects sines up to about 1e-6. The fallback projects on each axis
    // separately, and an axis of no length gives 0.
    if (aa > 0 && bb > 0 && std::fabs(det) > 1e-12 * aa * bb) {
        ku = (wa * bb - wb * ab) / det;
        kv = (wb * aa - wa * ab) / det;
    } else {
        ku = aa > 0 ? wa / aa : 0.0;
        kv = bb > 0 ? wb / bb : 0.0;
    }
    u = aa > 0 ? Coeff(ku, 1.0) : 0;
    v = bb > 0 ? Coeff(kv, 1.0) : 0;
}

XVecteur3 PersSur::GetNormal() const {
    // The corners are held in the order of the parametric square; their
    // diagonals are c0-c3 and c1-c2.
    const XPoint3 autour[4] = {fCoin[0], fCoin[1], fCoin[3], fCoin[2]};
    // The :: is needed, since the member of the same name hides the free function.
    return ::GetNormal(autour);
}

// --- the cut ------------------------------------------------------------------------

void PersSur::Inverser() {
    Coupure().Inverser();
    // The changed cut may need a different amount of room, so a size settled earlier no longer
    // holds.
    OublieTaille();
}

void PersSur::CacherPetiteFacette() {
    Coupure().CacherPetiteFacette();
    OublieTaille();
}

void PersSur::Simplifier() {
    Coupure().Simplifier();
    OublieTaille();
}

void PersSur::EnleveAutourDe(const XPoint3& p) {
    int32_t u = 0, v = 0;
    GetCoord(u, v, p);
    Coupure().EnleveAutourDe(u, v);
    OublieTaille();
}

int32_t PersSur::GetNbSousFacette() const {
    const CoupFac& c = Coupure();
    // A wholly visible cut may not hold a sub-facet list yet, so it is answered as 1 without
    // counting. Any other state except partial gives 0.
    if (c.VisibleGlobal() == kVI)
        return 1;
    if (c.VisibleGlobal() != kPA)
        return 0;
    return c.GetNbSousFacetteVI();
}

void PersSur::GetCoupEltContour(CoupFac& coup, const XPoint3& a, const XPoint3& b) const {
    // The ends are ordered by v, so the direction from a to b does not affect the cut. Two points
    // of equal v span no ribbon height, hence the wholly hidden answer.
    int32_t ua = 0, va = 0, ub = 0, vb = 0;
    GetCoord(ua, va, a);
    GetCoord(ub, vb, b);
    if (va == vb)
        coup.Init(kCA);
    else if (va < vb)
        coup.InitCoupElt(ua, va, ub, vb);
    else
        coup.InitCoupElt(ub, vb, ua, va);
}

bool PersSur::GetBipoint(int32_t* quatre, const XPlan& plan) const {
    double d[4];
    int16_t s[4];
    bool moins = false, plus = false;
    for (int c = 0; c < 4; ++c) {
        d[c] = plan * fCoin[c];
        s[c] = Signe(d[c]);
        moins = moins || s[c] < 0;
        plus = plus || s[c] > 0;
    }
    // A plane that only touches a corner or runs along a side has no corners on both sides: signs
    // 0, 0, 1, 1 give false, and the output is left untouched.
    if (!(moins && plus))
        return false;
    CoupFac::GetBip(d, s, quatre);
    return true;
}

// --- sub-facets ---------------------------------------------------------------------

int32_t PersSur::GetSousFacette(XPoint3* out, int32_t s, int32_t e, int32_t n) const {
    int32_t l[4];
    // The four limits are u values in outline order: two on the ribbon's lower limit s, then two
    // on its upper limit e. s and e must be those of the ribbon that holds sub-facet n.
    Coupure().GetLimSousFacette(l, n);
    out[0] = GetPoint(l[0], s);
    out[1] = GetPoint(l[1], s);
    out[2] = GetPoint(l[2], e);
    out[3] = GetPoint(l[3], e);
    return Distincts(out);
}

int32_t PersSur::GetSousFacetteE(XPoint3* out, int32_t s, int32_t e, int32_t n) const {
    // About a millionth of an axis, or 0.00095 on a side 1000 long. Neighbouring sub-facets
    // overlap by it, while the clamp keeps them within the square.
    constexpr int32_t kMarge = 1000;
    int32_t l[4];
    Coupure().GetLimSousFacette(l, n);
    const int32_t sb = Borne(int64_t{s} - kMarge), eh = Borne(int64_t{e} + kMarge);
    out[0] = GetPoint(Borne(int64_t{l[0]} - kMarge), sb);
    out[1] = GetPoint(Borne(int64_t{l[1]} + kMarge), sb);
    out[2] = GetPoint(Borne(int64_t{l[2]} + kMarge), eh);
    out[3] = GetPoint(Borne(int64_t{l[3]} - kMarge), eh);
    return Distincts(out);
}

// The walk updates s and e as it moves between ribbons, and a negative index ends it. The callback
// must not change this cut, nor keep the corner pointer, since the same array is refilled for the
// next sub-facet.
template <class Fn>
void PersSur::PourChaqueSousFacette(bool grossi, Fn f) const {
    if (EstVide())
        return;
    CoupFac& c = CoupureW();
    int32_t s = 0, e = 0;
    int32_t n = c.GetFirstSousFacetteVI(s, e);
    XPoint3 q[4];
    while (n >= 0) {
        const int32_t distincts = grossi ? GetSousFacetteE(q, s, e, n) : GetSousFacette(q, s, e, n);
        f(q, distincts);
        n = c.GetNextSousFacetteVI(s, e, n);
    }
}

void PersSur::BalayageSousFac(ProcAction& action) const {
    PourChaqueSousFacette(false, [&](const XPoint3* q, int32_t d) {
        if (d > 2)
            action.ActionFac4(q[0], q[1], q[2], q[3]);
    });
}

void PersSur::BalayageSousFacE(ProcAction& action) const {
    PourChaqueSousFacette(true, [&](const XPoint3* q, int32_t d) {
        if (d > 2)
            action.ActionFac4(q[0], q[1], q[2], q[3]);
    });
}

double PersSur::GetAire() const {
    // Plain corners are used because grown ones overlap and would count the shared strips twice.
    ActionAire a;
    BalayageSousFac(a);
    return a.fAire;
}

// --- outline ------------------------------------------------------------------------

template <class Fn>
void PersSur::PourChaqueSegContour(Fn f) const {
    if (EstVide())
        return;
    // Lateral sides: sides of every visible sub-facet, degenerate or not.
    PourChaqueSousFacette(false, [&](const XPoint3* q, int32_t) {
        // Only the lateral sides are taken here. The lower and upper sides may border another
        // visible ribbon, so PourChaqueSegH supplies just the parts where visible meets hidden.
        f(q[0], q[3]);
        f(q[1], q[2]);
    });
    PourChaqueSegH(f);
}

template <class Fn>
void PersSur::PourChaqueSegH(Fn f) const {
    if (EstVide())
        return;
    // Horizontal pieces at each ribbon limit, bottom of the square first.
    constexpr int32_t kPaires = DecoupFac::kMaxValeurs;
    int32_t pieces[2 * kPaires];
    CoupFac& c = CoupureW();
    int32_t index = 0, v = 0;
    int32_t nb = c.GetFirstSegH(index, v, pieces, kPaires);
    // The row at v = F is handed over before the loop ends. The counter bounds the walk by the
    // cut's capacity should v never reach the top.
    for (int32_t garde = 0;; ++garde) {
        // A piece of no length (a visible sub-facet reduced to a line meets
        // the hidden row there) is no outline.
        for (int32_t i = 0; i < nb; ++i)
            if (pieces[2 * i] != pieces[2 * i + 1])
                f(GetPoint(pieces[2 * i], v), GetPoint(pieces[2 * i + 1], v));
        if (v >= F || garde > c.GetMaxCoupure())
            break;
        nb = c.GetNextSegH(index, v, pieces, kPaires);
    }
}

void PersSur::BalayageContour(ProcAction& action) const {
    PourChaqueSegContour([&](const XPoint3& a, const XPoint3& b) { action.ActionSeg(a, b); });
}

void PersSur::Balayage(ProcAction& action) const {
    BalayageSousFac(action);
    BalayageContour(action);
}

void PersSur::GetSegContour(PersGroupe& groupe) const {
    PourChaqueSegContour([&](const XPoint3& a, const XPoint3& b) { groupe.AjouteSeg(a, b, GetAttribut()); });
}

void PersSur::GetSegContour(PersGroupe& groupe, const EqListe* masque) const {
    PourChaqueSegContour([&](const XPoint3& a, const XPoint3& b) {
        // This local segment has only the room of the smallest cut; if the mask leaves more pieces
        // than fit, the positions go to the overflow pool. Segments hidden entirely are not
        // appended, and a null mask cuts nothing.
        PersSeg s;
        s.SetTailleMini();
        s.Init(a, b, GetAttribut());
        if (masque != nullptr)
            s.PartVisible(*masque);
        if (!s.EstVide())
            groupe.AjouteSeg(s);
    });
}

double PersSur::GetPerimetre() const {
    // Borders of hidden holes count as well as the outer edge.
    ActionPerimetre a;
    BalayageContour(a);
    return a.fLongueur;
}

void PersSur::CreeMasque(EqListe& liste, const PVec3& obs) const {
    // Plain corners again: grown ones would hide slightly more than the surface covers.
    PourChaqueSousFacette(false, [&](const XPoint3* q, int32_t distincts) {
        if (distincts <= 2)
            return;
        VolFac4 v;
        v.Init(q);
        v.CalculEqV(liste, obs);
    });
}

void PersSur::GetMultiFace(MultiFace* maillage, EqListe& a, EqListe& b) const {
    if (maillage == nullptr)
        return;
    PourChaqueSousFacette(false, [&](const XPoint3* q, int32_t distincts) {
        maillage->AjouterFacette4(q);
        kiv::perspective::AddSegFiltre(*maillage, q[0], q[3], a, b);
        // When the ribbon's lower and upper sides have each shrunk to a point, the right side
        // would repeat the left one.
        if (distincts > 2)
            kiv::perspective::AddSegFiltre(*maillage, q[1], q[2], a, b);
    });
    PourChaqueSegH([&](const XPoint3& p, const XPoint3& q) { kiv::perspective::AddSegFiltre(*maillage, p, q, a, b); });
}

uint32_t PersSur::GetTailleMultiFace() const {
    ServicesBDDPers* services = GetServicesBDDPers();
    if (services == nullptr)
        return 0;
    const int32_t b = EstVide() ? 0 : GetNbSousFacette();
    const int32_t d = EstVide() ? 0 : CoupureW().GetNbContourH();
    // Each sub-facet counts 4 points and 2 sides, each horizontal piece 2 points and 1 segment,
    // with no sharing assumed. For b = 3 and d = 2 that is 16 points, 8 segments and 3
    // quadrilaterals.
    return services->TailleMultiFace(4 * b + 2 * d, 2 * b + d, 0, b);
}

// --- drawing ------------------------------------------------------------------------

void PersSur::TraceAvecCouleur(TDessin* dessin, bool eclaire) const {
    if (GetAttribut().EstVide()) {
        Bug(0, __LINE__);
        return;
    }
    DessinPers* d = ContextePers(dessin);
    if (d == nullptr)
        return;
    // Lit drawing uses the first corner's colour for the whole surface; the other three are not
    // blended in.
    d->SelectBrush(GetAttribut().GetBrosseFac(), eclaire ? fLum[0] : GetAttribut().GetCouleurFac());
    // Grown sub-facets overlap their neighbours, which avoids thin gaps between them on screen.
    PourChaqueSousFacette(true, [&](const XPoint3* q, int32_t n) {
        if (n > 2)
            d->FillArea(q, 4);
    });
}

void PersSur::TraceFaceSimple(TDessin* dessin) const {
    TraceAvecCouleur(dessin, false);
}

void PersSur::TraceFaceEclairee(TDessin* dessin) const {
    TraceAvecCouleur(dessin, true);
}

// --- lit colours ----------------------------------------------------------------

void PersSur::InitLum() {
    InitLum(kiv::values::GetParamServices().ColorFromClut(0));
}

void PersSur::InitLum(uint32_t couleur) {
    for (uint32_t& c : fLum)
        c = couleur;
}

void PersSur::InitLum(const PersSur& s) {
    for (int i = 0; i < 4; ++i)
        fLum[i] = s.fLum[i];
}

// --- the result object operations ---------------------------------------------------

Envelope PersSur::GetVolume() const {
    // All four corners count whatever the cut says, so hidden parts still enlarge the volume.
    Envelope e;
    e.Init(4, fCoin);
    return e;
}

void PersSur::MAJVolume(Envelope& e) const {
    for (const XPoint3& c : fCoin)
        e.Ajoute(c);
}

void PersSur::Vider() {
    Coupure().Vider();
    OublieTaille();
}

void PersSur::PartVisible(const EqPers& masque) {
    // Hiding only accumulates, so a hidden surface needs no mask test. A mask that hides nothing
    // returns early too, which keeps the remembered size.
    if (Coupure().VisibleGlobal() == kCA)
        return;
    CoupFacE m;
    masque.Couper(fCoin, m);
    if (m.VisibleGlobal() == kVI)
        return;
    Coupure().AjouterCA(m);
    OublieTaille();
}

void PersSur::PartieVisible(PersGroupe& sortie, const EqPers& masque) const {
    CoupFacE m;
    masque.Couper(fCoin, m);
    CoupFacE v;
    // Merges the mask's hidden parts with those of this surface into a temporary cut; this record
    // stays unchanged and the result goes out as a new one.
    v.AjouterCA(m, Coupure());
    if (v.VisibleGlobal() != kCA)
        SaveNewDecoupage(sortie, v);
}

void PersSur::PartieCache(PersGroupe& sortie, const EqPers& masque) const {
    CoupFacE m;
    masque.Couper(fCoin, m);
    CoupFacE v;
    v.AjouterCA(m, Coupure());
    if (v.VisibleGlobal() == kVI)
        return;
    // Inverts the merged cut, so the saved record also shows what this surface's own cut already
    // hid.
    v.Inverser();
    SaveNewDecoupage(sortie, v);
}

void PersSur::PartieVisibleCache(PersGroupe& visible, PersGroupe& cache, const EqPers& masque) const {
    CoupFacE m;
    masque.Couper(fCoin, m);
    CoupFacE v;
    v.AjouterCA(m, Coupure());
    if (v.VisibleGlobal() != kCA)
        SaveNewDecoupage(visible, v);
    // Here the mask alone is inverted before merging, so the second output holds only what was
    // visible and falls behind the mask. It must follow the first merge, which needs the mask's
    // cut as given.
    m.Inverser();
    CoupFacE h;
    h.AjouterCA(m, Coupure());
    if (h.VisibleGlobal() != kCA)
        SaveNewDecoupage(cache, h);
}

void PersSur::Intersection(PersGroupe& sortie, const XPlan& plan) const {
    int32_t bip[4];
    if (EstVide() || !GetBipoint(bip, plan))
        return;
    // The segment spans the whole square from one crossing to the other; its cut, read from this
    // surface's cut along that line, says which pieces are visible.
    const XPoint3 deux[2] = {GetPoint(bip[0], bip[1]), GetPoint(bip[2], bip[3])};
    CoupSegE coup;
    CoupureW().GetSeg(coup, bip);
    sortie.AjouteSeg(deux, coup, GetAttribut());
}

int32_t PersSur::MaillageBDD(BaseDD* base, Projection* projection, const Attribut& a) const {
    ServicesBDDPers* services = GetServicesBDDPers();
    const int32_t b = EstVide() ? 0 : GetNbSousFacette();
    if (services == nullptr || b == 0)
        return services == nullptr ? 1 : 0;
    // Room for every visible sub-facet at 4 points each. Degenerate ones are skipped later, so the
    // mesh may end up with fewer.
    MultiFace* m = services->GetMultiFace(base, services->TailleMultiFace(4 * b, 0, 0, b), a);
    if (m == nullptr)
        return 1;
    int32_t pris = 0;
    bool refus = false;
    PourChaqueSousFacette(false, [&](const XPoint3* q, int32_t d) {
        // The walk cannot be stopped from the callback, so after a refusal the remaining
        // sub-facets are passed over.
        if (refus || d <= 2)
            return;
        // The projection works on a copy, as the corners belong to the walk and are read-only
        // here.
        XPoint3 c[4] = {q[0], q[1], q[2], q[3]};
        if (projection != nullptr)
            for (XPoint3& p : c)
                p = projection->BDDToProj2Z0(p);
        if (!services->AjouterFacette4(m, c))
            refus = true;
        else
            ++pris;
    });
    if (refus)
        return 2;
    // If every sub-facet was degenerate, nothing is added and the result is still 0.
    if (pris > 0)
        services->AjouterMultiFace(base, m, a);
    return 0;
}
