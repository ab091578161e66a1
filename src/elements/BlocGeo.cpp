/*
 * Holds a block as four bottom and four top corners and derives edges, faces, planes, sizes and
 * the solid tests from them. Fixed tables tie corners, edges and faces together, and several are
 * read in pairs, so their orders must change together. Corners are stored raw: the corner, plane
 * and size readers show them through the base's transformation, while GetSegment, GetSegPt and
 * GetContourFace give the stored values. The setters only write; Modified is left to the caller.
 * IsCoherent judges the shape after an edit and reports what it refuses.
 */
#include "elements/BlocGeo.h"

#include <cmath>

#include "database/BaseDD.h"
#include "foundation/TKivFile.h"
#include "geometry/Anomalie.h"
#include "geometry/Envelope.h"
#include "geometry/TMatrice4.h"

namespace {

// Corners of each edge, as corner numbers 0 to 7.
constexpr uint32_t kSegDe[12] = {0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 6, 7};
constexpr uint32_t kSegA[12] = {1, 2, 3, 0, 4, 5, 6, 7, 5, 6, 7, 4};
// Edge pairs in GetSegIndice order: bottom ring, top ring, verticals.
constexpr uint32_t kIndiceDebut[12] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3};
constexpr uint32_t kIndiceFin[12] = {1, 2, 3, 0, 5, 6, 7, 4, 4, 5, 6, 7};
// Each face's corners in outline order.
constexpr uint32_t kContourFace[6][4] = {{0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 7, 3},
                                         {3, 7, 4, 0}, {0, 1, 2, 3}, {7, 6, 5, 4}};
// Listed as bottom edge, two uprights, top edge for the sides, which is not the order met when
// going round the face.
constexpr uint32_t kSegFace[6][4] = {{0, 4, 5, 8},  {1, 5, 6, 9}, {2, 6, 7, 10},
                                     {3, 7, 4, 11}, {0, 1, 2, 3}, {8, 9, 10, 11}};
// The points A, B, C of each face's plane.
constexpr uint32_t kPlanFace[6][3] = {{0, 1, 5}, {1, 2, 6}, {2, 3, 7},
                                      {3, 0, 4}, {0, 2, 1}, {4, 6, 7}};
// Faces 0 to 3 go round the sides, 4 is the bottom and 5 the top. CalculFaceS numbers its planes
// differently.
constexpr uint32_t kFaceOppose[6] = {2, 3, 0, 1, 5, 4};
// The two faces sharing each edge; edge 5, from corner 1 to corner 5, is shared by sides 0 and 1.
constexpr uint32_t kFaceSeg[12][2] = {{4, 0}, {4, 1}, {4, 2}, {4, 3}, {3, 0}, {0, 1},
                                      {1, 2}, {2, 3}, {5, 0}, {5, 1}, {5, 2}, {5, 3}};
// The faces met at the ends of each edge, in the order of kSegDe then kSegA: edge 0 goes from
// corner 0, on face 3, to corner 1, on face 1. Bloc::DeplacerArete relies on this order.
constexpr uint32_t kFaceExtremite[12][2] = {{3, 1}, {0, 2}, {1, 3}, {2, 0}, {4, 5}, {4, 5},
                                            {4, 5}, {4, 5}, {3, 1}, {0, 2}, {1, 3}, {2, 0}};
// Entry i is the edge opposite this one in face i of kFaceSeg: edge 0 has faces {4, 0} and
// parallels {2, 8}, edge 2 being in the bottom and 8 in side 0. Bloc::RotFace uses one index for
// both tables.
constexpr uint32_t kSegParallele[12][2] = {{2, 8}, {3, 9}, {0, 10}, {1, 11}, {7, 5}, {4, 6},
                                           {5, 7}, {6, 4}, {10, 0}, {11, 1}, {8, 2}, {9, 3}};
// The two pairs of opposite edges of each face.
constexpr uint32_t kOpposeFace[6][2][2] = {{{0, 8}, {4, 5}},  {{1, 9}, {5, 6}}, {{2, 10}, {6, 7}},
                                           {{3, 11}, {4, 7}}, {{0, 2}, {1, 3}}, {{8, 10}, {9, 11}}};

// Both tests are null until SetTestsFace4 installs them, and IsCoherent then goes no further than
// distances between corners.
TestFace4 gPresqueCoplanaire = nullptr;
TestFace4 gConvexe = nullptr;

constexpr const char* kSource = "PrsOuv";
constexpr const char* kClasse = "BlocGeo";

XPoint3 Milieu(const XPoint3& a, const XPoint3& b) {
    return XPoint3((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0);
}

// The centre of four points: the midpoint of the midpoints of the first two
// and of the last two.
XPoint3 Centre4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
    return Milieu(Milieu(a, b), Milieu(c, d));
}

// A size brought to the nearest whole unit, halves to the even neighbour.
double Arrondi(double v) {
    return std::nearbyint(v);
}

// Answers false whatever the code, so that a test can report and refuse in one return statement.
bool Signale(int32_t code, int32_t ligne) {
    SignalerAnomalie(code, ligne, kSource, kClasse);
    return false;
}

}  // namespace

void SetTestsFace4(TestFace4 presqueCoplanaire, TestFace4 convexe) {
    gPresqueCoplanaire = presqueCoplanaire;
    gConvexe = convexe;
}

TestFace4 GetTestPresqueCoplanaire() {
    return gPresqueCoplanaire;
}

TestFace4 GetTestConvexe() {
    return gConvexe;
}

BlocGeo::BlocGeo() {
    taille = tailleMax = sizeof(BlocGeo);
}

BlocGeo::BlocGeo(const BlocGeo& source) : Element3D(source) {
    for (int i = 0; i < 4; ++i) {
        fBas[i] = source.fBas[i];
        fHaut[i] = source.fHaut[i];
    }
}

BlocGeo& BlocGeo::operator=(const BlocGeo& source) {
    if (this == &source)
        return *this;
    // The record keeps the sizes of its own storage and its own use count.
    const uint32_t ownSize = taille;
    const uint32_t ownMax = tailleMax;
    const int32_t ownUse = fNbUtilisation;
    Element3D::operator=(source);
    taille = ownSize;
    tailleMax = ownMax;
    fNbUtilisation = ownUse;
    for (int i = 0; i < 4; ++i) {
        fBas[i] = source.fBas[i];
        fHaut[i] = source.fHaut[i];
    }
    return *this;
}

// Works on a copy: the stored corner keeps its raw coordinates, and an element without a base
// shows them unchanged.
XPoint3 BlocGeo::Montre(const XPoint3& p) const {
    XPoint3 q = p;
    if (fBase != nullptr)
        fBase->TransformePt(&q);
    return q;
}

// --- file ---

int16_t BlocGeo::Read(TKivFile* file) {
    // Bottom and top corners alternate in the file, so this loop and the one in Write must keep
    // the same order. Error codes are OR-ed and reading goes on after a failure.
    int16_t err = Element3D::Read(file);
    for (int i = 0; i < 4; ++i) {
        err |= file->Read(&fBas[i], 1);
        err |= file->Read(&fHaut[i], 1);
    }
    return err;
}

int16_t BlocGeo::Write(TKivFile* file) {
    int16_t err = Element3D::Write(file);
    for (int i = 0; i < 4; ++i) {
        err |= file->Write(&fBas[i], 1);
        err |= file->Write(&fHaut[i], 1);
    }
    return err;
}

void BlocGeo::DoNeedDiskSpace(int32_t& size) {
    Element3D::DoNeedDiskSpace(size);
    // Has to cover what Write adds after the Element3D part, that is eight points.
    size += kTailleDisquePropre;
}

// --- corners ---

void BlocGeo::SetPtBasHaut(const XPoint3* bas, const XPoint3* haut) {
    for (int i = 0; i < 4; ++i) {
        fBas[i] = bas[i];
        fHaut[i] = haut[i];
    }
}

// Stores p as given, whereas GetPtBas returns it through the base's transformation; with a base
// that transforms, a corner read and set back is not the same stored point. A number above 3 is
// ignored.
void BlocGeo::SetPtBas(const XPoint3& p, uint32_t n) {
    if (n < 4)
        fBas[n] = p;
}

void BlocGeo::SetPtHaut(const XPoint3& p, uint32_t n) {
    if (n < 4)
        fHaut[n] = p;
}

XPoint3* BlocGeo::GetPtBas(XPoint3* out, uint32_t n) const {
    *out = GetPtBas(n);
    return out;
}

XPoint3* BlocGeo::GetPtHaut(XPoint3* out, uint32_t n) const {
    *out = GetPtHaut(n);
    return out;
}

XPoint3 BlocGeo::GetPtBas(uint32_t n) const {
    return n < 4 ? Montre(fBas[n]) : XPoint3(0.0, 0.0, 0.0);
}

XPoint3 BlocGeo::GetPtHaut(uint32_t n) const {
    return n < 4 ? Montre(fHaut[n]) : XPoint3(0.0, 0.0, 0.0);
}

void BlocGeo::GetPtBasHaut(XPoint3* bas, XPoint3* haut) const {
    for (uint32_t i = 0; i < 4; ++i) {
        bas[i] = Montre(fBas[i]);
        haut[i] = Montre(fHaut[i]);
    }
}

int16_t BlocGeo::GetPt8(XPoint3* out, uint32_t n) const {
    if (n > 7)
        return -1;
    *out = n < 4 ? GetPtBas(n) : GetPtHaut(n - 4);
    return 0;
}

// Numbers the characteristic points: 0 to 7 the corners, 8 to 19 the edge midpoints, 20 the bottom
// centre, 21 to 24 the centres of sides 0 to 3, 25 the top centre, 26 the block's centre. For
// instance 13 is edge 5, halfway between corners 1 and 5. The size and plane methods rely on these
// numbers.
int16_t BlocGeo::GetPt(XPoint3* out, uint32_t n) {
    XPoint3 b[4];
    XPoint3 t[4];
    if (n >= kNbPointCaracteristique) {
        *out = XPoint3(0.0, 0.0, 0.0);
        return -1;
    }
    GetPtBasHaut(b, t);
    auto coin = [&](uint32_t c) -> const XPoint3& { return c < 4 ? b[c] : t[c - 4]; };
    if (n < 8) {
        *out = coin(n);
    } else if (n < 20) {
        *out = Milieu(coin(kSegDe[n - 8]), coin(kSegA[n - 8]));
    } else if (n == 20) {
        *out = Centre4(b[0], b[1], b[2], b[3]);
    } else if (n < 25) {
        const uint32_t k = n - 21;
        // The & 3 closes the ring: for point 24, k is 3 and s comes back to 0.
        const uint32_t s = (k + 1) & 3;
        *out = Centre4(b[k], b[s], t[s], t[k]);
    } else if (n == 25) {
        *out = Centre4(t[0], t[1], t[2], t[3]);
    } else {
        *out = Milieu(Centre4(b[0], b[1], b[2], b[3]), Centre4(t[0], t[1], t[2], t[3]));
    }
    return 0;
}

// --- edges and faces ---

namespace {
XPoint3* CoinStocke(XPoint3* bas, XPoint3* haut, uint32_t c) {
    return c < 4 ? &bas[c] : &haut[c - 4];
}
}  // namespace

// Gives the corners as stored, without the base's transformation, and leaves from and to alone for
// an edge out of range.
void BlocGeo::GetSegment(uint32_t edge, XPoint3& from, XPoint3& to) {
    if (edge >= kNbSegment)
        return;
    from = *CoinStocke(fBas, fHaut, kSegDe[edge]);
    to = *CoinStocke(fBas, fHaut, kSegA[edge]);
}

// Hands out pointers into the block, so a caller that writes through them has to call Modified
// itself.
void BlocGeo::GetSegPt(XPoint3** from, XPoint3** to, uint32_t edge) {
    if (edge >= kNbSegment)
        return;
    *from = CoinStocke(fBas, fHaut, kSegDe[edge]);
    *to = CoinStocke(fBas, fHaut, kSegA[edge]);
}

// The pairs are in drawing order, not edge order: pair 4 is corners 4 and 5, which is edge 8. Both
// arrays need room for kNbSegment entries.
uint32_t BlocGeo::GetSegIndice(uint32_t* debut, uint32_t* fin) {
    for (uint32_t p = 0; p < kNbSegment; ++p) {
        debut[p] = kIndiceDebut[p];
        fin[p] = kIndiceFin[p];
    }
    return kNbSegment;
}

void BlocGeo::GetContourFace(uint32_t face, XPoint3* quatre) const {
    if (face >= kNbFace)
        return;
    for (int i = 0; i < 4; ++i) {
        const uint32_t c = kContourFace[face][i];
        quatre[i] = c < 4 ? fBas[c] : fHaut[c - 4];
    }
}

// The front is side 0 and the back side 2, each in outline order and starting from its bottom
// corners.
void BlocGeo::GetPtAvAr(XPoint3* avant, XPoint3* arriere) const {
    XPoint3 b[4];
    XPoint3 t[4];
    GetPtBasHaut(b, t);
    avant[0] = b[0];
    avant[1] = b[1];
    avant[2] = t[1];
    avant[3] = t[0];
    arriere[0] = b[2];
    arriere[1] = b[3];
    arriere[2] = t[3];
    arriere[3] = t[2];
}

uint32_t BlocGeo::GetFaceOppose(uint32_t face) {
    return face < kNbFace ? kFaceOppose[face] : 0;
}

// The four faces come in increasing order; face 0 gives 1, 3, 4 and 5.
void BlocGeo::GetFaceLateral(uint32_t face, uint32_t* quatre) {
    if (face >= kNbFace)
        return;
    const uint32_t oppose = kFaceOppose[face];
    int k = 0;
    for (uint32_t f = 0; f < kNbFace; ++f)
        if (f != face && f != oppose)
            quatre[k++] = f;
}

void BlocGeo::GetSegLateral(uint32_t edge, uint32_t* deux) {
    if (edge >= kNbSegment)
        return;
    deux[0] = kSegParallele[edge][0];
    deux[1] = kSegParallele[edge][1];
}

void BlocGeo::GetFaceLateralSeg(uint32_t edge, uint32_t* deux) {
    if (edge >= kNbSegment)
        return;
    deux[0] = kFaceSeg[edge][0];
    deux[1] = kFaceSeg[edge][1];
}

void BlocGeo::GetSegLateralFace(uint32_t face, uint32_t* quatre) {
    if (face >= kNbFace)
        return;
    for (int i = 0; i < 4; ++i)
        quatre[i] = kSegFace[face][i];
}

void BlocGeo::GetFaceExtremiteSeg(uint32_t edge, uint32_t* deux) {
    if (edge >= kNbSegment)
        return;
    deux[0] = kFaceExtremite[edge][0];
    deux[1] = kFaceExtremite[edge][1];
}

// An edge that is not in the face also answers 0, which is a valid edge number, so the caller must
// pass an edge of that face.
uint32_t BlocGeo::GetSegOpposeFace(uint32_t edge, uint32_t face) {
    if (face >= kNbFace)
        return 0;
    for (const auto& paire : kOpposeFace[face]) {
        if (paire[0] == edge)
            return paire[1];
        if (paire[1] == edge)
            return paire[0];
    }
    return 0;
}

// --- planes and sizes ---

bool BlocGeo::GetPlanCN(uint32_t face, XPoint3& point, XVecteur3& normale) const {
    if (face >= kNbFace) {
        point = XPoint3(0.0, 0.0, 0.0);
        normale = XVecteur3(0.0, 0.0, 0.0);
        return false;
    }
    XPoint3 p[3];
    for (int i = 0; i < 3; ++i) {
        const uint32_t c = kPlanFace[face][i];
        p[i] = c < 4 ? GetPtBas(c) : GetPtHaut(c - 4);
    }
    XVecteur3 u = p[2] - p[1];
    XVecteur3 w = p[1] - p[0];
    // The edges are brought to one length before the product, so the size of the face does not
    // weigh on the result.
    u.Normer0(1000.0);
    w.Normer0(1000.0);
    normale = u ^ w;
    normale.Normer0(1000.0);
    point = p[0];
    return true;
}

void BlocGeo::GetPlan(XPlan& plane, uint32_t face) {
    XPoint3 point;
    XVecteur3 normale;
    GetPlanCN(face, point, normale);
    plane.fOrigine = point;
    plane.fNormal = normale;
    if (face >= kNbFace)
        return;
    XPoint3 centre;
    GetPt(&centre, 26);
    // Orients the plane by the block's centre, which gives the six faces the same sense relative
    // to the solid whichever way the corners turn.
    plane.MakeCach(centre);
}

void BlocGeo::GetPlanOppose(XPlan& plane, uint32_t face) {
    GetPlan(plane, GetFaceOppose(face));
}

XVecteur3 BlocGeo::GetNormal(uint32_t face) {
    XPlan plane;
    GetPlan(plane, face);
    XVecteur3 n = plane.fNormal;
    n.Normer(1.0);
    return n;
}

uint32_t BlocGeo::GetFaceInferieur() const {
    double minimum = 1e20;
    uint32_t resultat = 4;
    for (uint32_t f = 0; f < kNbFace; ++f) {
        XPoint3 point;
        XVecteur3 normale;
        GetPlanCN(f, point, normale);
        // The normals have the same length, so their z compares directions, not face sizes. They
        // are taken as GetPlanCN builds them, and the lowest face number wins a tie.
        if (normale.z < minimum) {
            minimum = normale.z;
            resultat = f;
        }
    }
    return resultat;
}

XVecteur3 BlocGeo::GetVerticaleLocale() const {
    // Starting from the unit vertical keeps the sum from being null when the edges are. Four
    // upright edges of 2500 give (0, 0, 10001): the result is a direction and is not normalised.
    XVecteur3 v(0.0, 0.0, 1.0);
    for (int i = 0; i < 4; ++i)
        v += fHaut[i] - fBas[i];
    return v;
}

double BlocGeo::GetLongeur() {
    XPoint3 a;
    XPoint3 b;
    // From the centre of side 3 to that of side 1, so tapered ends give a mean length.
    GetPt(&a, 24);
    GetPt(&b, 22);
    return Arrondi(Distance(a, b));
}

double BlocGeo::GetHauteur() {
    XPoint3 a;
    XPoint3 b;
    // Distance between the centres of bottom and top: for a leaning block it is measured along the
    // lean, not vertically.
    GetPt(&a, 20);
    GetPt(&b, 25);
    return Arrondi(Distance(a, b));
}

double BlocGeo::GetLargeur() {
    XPoint3 a;
    GetPt(&a, 21);
    XPlan plane;
    // Measured square from the centre of side 0 to the plane of side 2. A side with no plane gives
    // 0.
    GetPlan(plane, 2);
    if (plane.EstVide())
        return 0.0;
    return Arrondi(plane.Distance(a));
}

// --- element operations ---

int16_t BlocGeo::CalculEncombrement() {
    XPoint3 b[4];
    XPoint3 t[4];
    GetPtBasHaut(b, t);
    // The box starts from a real corner, so no artificial limits can remain in it, and grows with
    // all eight.
    XPoint3 lo = b[0];
    XPoint3 hi = b[0];
    for (int i = 0; i < 4; ++i) {
        b[i].MAJLasso(lo, hi);
        t[i].MAJLasso(lo, hi);
    }
    SetEncombrement(&lo, &hi);
    return 1;
}

int16_t BlocGeo::ModifierElem(TMatrice4* m, unsigned char force) {
    Modified();
    Historique* h = nullptr;
    // With a history and no force, the transformation goes to the history and the corners are not
    // touched here. With force 1, or when there is no history, the corners are transformed
    // directly.
    if (force == 1 || GetHistorique(&h) != 0) {
        m->Transforme(fBas, 4);
        m->Transforme(fHaut, 4);
    } else {
        h->Modifier(m);
    }
    return 1;
}

// --- the solid ---

void BlocGeo::CalculFaceS(XPlan* six) const {
    XPoint3 b[4];
    XPoint3 t[4];
    GetPtBasHaut(b, t);
    six[0].Init(b[0], b[1], b[2]);
    for (int k = 0; k < 4; ++k)
        six[k + 1].Init(b[k], b[(k + 1) & 3], t[k]);
    six[5].Init(t[0], t[1], t[2]);
}

// Orients each plane of CalculFaceS by a corner that is not on it: a top corner for the bottom, a
// corner of the opposite side for each side, a bottom corner for the top.
void BlocGeo::MakeCachCentre(XPlan* six) const {
    XPoint3 b[4];
    XPoint3 t[4];
    GetPtBasHaut(b, t);
    six[0].MakeCach(t[0]);
    six[1].MakeCach(b[2]);
    six[2].MakeCach(b[3]);
    six[3].MakeCach(b[0]);
    six[4].MakeCach(b[1]);
    six[5].MakeCach(b[0]);
}

// A yes or no answer in the form of a distance: 0 when p is in the block or within about 1 unit of
// it, 2e20 otherwise or when there is no box.
double BlocGeo::DistPtSolide(XPoint3* p) {
    XPoint3 lo;
    XPoint3 hi;
    if (p == nullptr || GetEncombrement(&lo, &hi) == 0)
        return 2e20;
    // The box, widened by the same 1 unit, rules out distant points before the six planes are
    // computed.
    if (p->x > hi.x + 1.0 || p->x < lo.x - 1.0 || p->y > hi.y + 1.0 || p->y < lo.y - 1.0 || p->z > hi.z + 1.0 ||
        p->z < lo.z - 1.0)
        return 2e20;
    return Voir(*p, 1.0) == kVI ? 2e20 : 0.0;
}

int32_t BlocGeo::Voir(const XPoint3& centre, double rayon) const {
    Envelope boule;
    boule.Init(centre, rayon);
    XPlan six[6];
    CalculFaceS(six);
    MakeCachCentre(six);
    // The ball counts as inside until a plane says otherwise: one plane that has it wholly outside
    // settles the answer, and a plane that cuts it lowers the result to kPA.
    int32_t resultat = kCA;
    for (const XPlan& plan : six) {
        const int32_t r = boule.VisibleGlobal(plan);
        if (r == kVI)
            return kVI;
        if (r == kPA)
            resultat = kPA;
    }
    return resultat;
}

// Tests run from cheap to costly: usable coordinates, neighbouring corners that merge, then
// flatness and convexity of each face. Codes 552 to 554 name a merged edge of the bottom, the top
// or the uprights, 555 to 560 a bad face. An unusable coordinate is refused without a report.
bool BlocGeo::IsCoherent() const {
    XPoint3 b[4];
    XPoint3 t[4];
    GetPtBasHaut(b, t);
    for (int i = 0; i < 4; ++i)
        if (!b[i].IsCoherent() || !t[i].IsCoherent())
            return false;
    for (int j = 0; j < 4; ++j) {
        const int s = (j + 1) & 3;
        if (b[j].EstProcheDe(b[s]))
            return Signale(552, __LINE__);
        if (t[j].EstProcheDe(t[s]))
            return Signale(553, __LINE__);
        if (b[j].EstProcheDe(t[j]))
            return Signale(554, __LINE__);
    }
    if (gPresqueCoplanaire == nullptr || gConvexe == nullptr)
        return true;
    if (!gPresqueCoplanaire(b))
        return Signale(555, __LINE__);
    if (!gConvexe(b))
        return Signale(556, __LINE__);
    if (!gPresqueCoplanaire(t))
        return Signale(557, __LINE__);
    if (!gConvexe(t))
        return Signale(558, __LINE__);
    for (int k = 0; k < 4; ++k) {
        const int s = (k + 1) & 3;
        // The corners are listed round the side's outline; crossing over two of them would give
        // the convexity test a bow-tie shape.
        const XPoint3 face[4] = {b[k], b[s], t[s], t[k]};
        if (!gPresqueCoplanaire(face))
            return Signale(559, __LINE__);
        if (!gConvexe(face))
            return Signale(560, __LINE__);
    }
    return true;
}
