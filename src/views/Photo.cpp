/*
 * Holds a view's target, observer, scale and picture origin, stores them in a file, and derives
 * from them either a Projection object or a pair of OpenGL matrices. MatriceVue moves the eye to
 * the origin and scales by twice the view's scale; MatriceProjection computes its depths and
 * bounds with that same factor, so the two must be used together and changed together. Both write
 * the identity first and replace it only once the whole result is known to be finite.
 */
#include "views/Photo.h"

#include <cmath>

#include "foundation/TKivFile.h"
#include "geometry/Plan.h"
#include "views/PConique.h"
#include "views/ProjAxo.h"

// The default scale is 1/5000; the denominator must not be 0 for the matrices to be built.
Photo::Photo() : fNumerateur(1), fDenominateur(5000) {}

Photo::Photo(const XPoint3& target, const XPoint3& observer, int32_t numerator, int32_t denominator,
             const XPoint2& origin)
    : fCible(target), fObs(observer), fNumerateur(numerator), fDenominateur(denominator), fOrigine(origin) {}

// Fields are read in the order Write puts them. Reading goes on after an error and the codes are
// combined with OR, so a non-zero result says that something failed, not which error it was, and
// the fields may be partly replaced.
int16_t Photo::Read(TKivFile* file) {
    if (file == nullptr)
        return -1;
    int16_t err = file->Read(&fCible, 1);
    err |= file->Read(&fObs, 1);
    err |= file->Read(&fNumerateur);
    err |= file->Read(&fDenominateur);
    err |= file->Read(&fOrigine);
    return err;
}

int16_t Photo::Write(TKivFile* file) const {
    if (file == nullptr)
        return -1;
    int16_t err = file->Write(&fCible, 1);
    err |= file->Write(&fObs, 1);
    err |= file->Write(fNumerateur);
    err |= file->Write(fDenominateur);
    err |= file->Write(fOrigine);
    return err;
}

// Adds to the running total instead of setting it; kTailleFichier has to follow any change to what
// Write puts out.
void Photo::DoNeedDiskSpace(int32_t& size) const {
    size += kTailleFichier;
}

// Exact comparison without tolerance; a photo holding a NaN differs even from itself.
bool Photo::operator==(const Photo& o) const {
    return fCible.x == o.fCible.x && fCible.y == o.fCible.y && fCible.z == o.fCible.z &&
           fObs.x == o.fObs.x && fObs.y == o.fObs.y && fObs.z == o.fObs.z &&
           fNumerateur == o.fNumerateur && fDenominateur == o.fDenominateur &&
           fOrigine.x == o.fOrigine.x && fOrigine.y == o.fOrigine.y;
}

// The caller owns the result, which is null for a kind above 6. Kind 0 uses neither target nor
// observer; 1 and 3 to 6 share the axonometric projection. The work plane is set last, for
// whichever kind was made.
std::unique_ptr<Projection> Photo::InitProjection(uint32_t kind, const XPlan& travail) const {
    const XPoint3 origine = travail.GetOrigine();
    const XVecteur3 normale = travail.GetNormal();
    std::unique_ptr<Projection> projection;
    switch (kind) {
    case 0:
        projection = std::make_unique<ProjZ>();
        break;
    case 2: {
        auto conique = std::make_unique<ProjectionConique>();
        conique->Init(fObs, fCible);
        projection = std::move(conique);
        break;
    }
    case 1:
    case 3:
    case 4:
    case 5:
    case 6: {
        auto axo = std::make_unique<ProjectionAxo>();
        axo->Init(fObs, fCible);
        projection = std::move(axo);
        break;
    }
    default:
        return nullptr;
    }
    projection->InitTravail(origine, normale);
    return projection;
}

namespace {

constexpr uint32_t kPlan = 0;
constexpr uint32_t kConique = 2;
// The eye of the plan view.
constexpr double kHauteurPlan = 100000.0;

struct V3 {
    double x, y, z;
};
V3 Moins(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double Scalaire(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 Vectoriel(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Returns false and leaves the vector as it was when its length is zero, infinite or NaN; the
// negated test is what catches NaN.
bool Normer(V3& a) {
    double n = std::sqrt(Scalaire(a, a));
    if (!(n > 0.0) || !std::isfinite(n))
        return false;
    a = {a.x / n, a.y / n, a.z / n};
    return true;
}
V3 DeXPoint(const XPoint3& p) {
    return {p.x, p.y, p.z};
}

void Identite(double m[16]) {
    // In a 4 x 4 array the diagonal is at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

bool Fini(const double m[16]) {
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(m[i]))
            return false;
    return true;
}

}  // namespace

bool Photo::MatriceVue(uint32_t kind, double m[16]) const {
    Identite(m);
    if (fDenominateur == 0)
        return false;
    // The leading 2.0 makes the whole expression floating point; 1/5000 gives 0.0004, where an
    // integer division would give 0.
    const double s = 2.0 * fNumerateur / fDenominateur;
    V3 oeil, cible, haut;
    if (kind == kPlan) {
        oeil = {0, 0, kHauteurPlan};
        cible = {0, 0, 0};
        haut = {0, 1, 0};
    } else {
        oeil = DeXPoint(fObs);
        cible = DeXPoint(fCible);
        // Straight down or up, the picture's Y axis is the world's Y (its X
        // axis then +X looking down, -X looking up).
        V3 d = Moins(cible, oeil);
        // An exact test: a sight even slightly off the vertical keeps Z as its up direction. With
        // eye and target at the same point the Y case is taken, and normalising f then fails.
        if (d.x != 0.0 || d.y != 0.0)
            haut = {0, 0, 1};
        else
            haut = {0, 1, 0};
    }
    V3 f = Moins(cible, oeil);
    if (!Normer(f))
        return false;
    V3 cote = Vectoriel(f, haut);
    if (!Normer(cote))
        return false;
    // Already of length 1, as cote and f are perpendicular unit vectors.
    V3 u = Vectoriel(cote, f);
    // Stored column by column. The view looks along -Z, hence -f in the third row, and the last
    // column brings the eye to the origin. In the plan view at 1/5000 the world origin ends at z =
    // -100000 * 0.0004 = -40.
    double r[16] = {cote.x, u.x, -f.x, 0, cote.y, u.y, -f.y, 0, cote.z, u.z, -f.z, 0,
                    -Scalaire(cote, oeil), -Scalaire(u, oeil), Scalaire(f, oeil), 1};
    // The scale multiplies the first three rows.
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 3; ++row)
            r[col * 4 + row] *= s;
    if (!Fini(r))
        return false;
    for (int i = 0; i < 16; ++i)
        m[i] = r[i];
    return true;
}

// volume may be null. It is filled before the extents are checked, so it can hold values although
// the result is false; the earlier returns leave it untouched.
bool Photo::MatriceProjection(uint32_t kind, int32_t width, int32_t height, const XPoint3& lower,
                              const XPoint3& upper, double m[16], VolumeGL* volume) const {
    Identite(m);
    // The numerator is tested as well, because the conic bounds divide by h.
    if (fDenominateur == 0 || fNumerateur == 0)
        return false;
    const double h = static_cast<double>(fNumerateur) / fDenominateur;
    V3 oeil = kind == kPlan ? V3{0, 0, kHauteurPlan} : DeXPoint(fObs);
    V3 cible = kind == kPlan ? V3{0, 0, 0} : DeXPoint(fCible);
    // Depths along the sight, measured from the eye towards the target.
    // They are the distances of the box's corners from a point 2e20 behind
    // the target less the eye's own, taken directly so that no precision is
    // lost; as those distances start from 2e20, the nearest depth is at
    // most the target's.
    V3 u = Moins(oeil, cible);
    // Taken before Normer, which overwrites u with its unit vector.
    const double dist = std::sqrt(Scalaire(u, u));
    if (!Normer(u))
        return false;
    double dmin = dist, dmax = 0.0;
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks one coordinate: i = 5 takes upper x, lower y and upper z.
        V3 c = {(i & 1) ? upper.x : lower.x, (i & 2) ? upper.y : lower.y, (i & 4) ? upper.z : lower.z};
        double d = Scalaire(Moins(oeil, c), u);
        dmin = std::fmin(dmin, d);
        // Starts from the first corner and not from 0, so a box wholly behind the eye keeps its
        // negative depth.
        dmax = i == 0 ? d : std::fmax(dmax, d);
    }
    VolumeGL v;
    // Depths take the view matrix's factor 2h, with a margin of 1 at each end. In the plan view at
    // 1/5000, a box from z = 0 to 3000 has depths 97000 to 100000, giving 37.8 and 41.
    v.proche = 2.0 * h * dmin - 1.0;
    v.loin = 1.0 + 2.0 * h * dmax;
    const double ox = fOrigine.x, oy = fOrigine.y;
    if (kind == kConique) {
        v.conique = true;
        // A perspective needs a near plane in front of the eye, so it is held to at least 10 even
        // when the box reaches behind the eye.
        v.proche = std::fmax(10.0, v.proche);
        // By similar triangles, brings lengths on the picture at the target's distance down to the
        // near plane.
        const double k = v.proche / dist;
        v.gauche = (ox - 0.5 * width / h) * k;
        v.droite = (ox + 0.5 * width / h) * k;
        v.bas = (oy - 0.5 * height / h) * k;
        v.haut = (oy + 0.5 * height / h) * k;
    } else {
        // Integer halves: a width of 801 gives 400 on each side. The factor 2 below matches the
        // scale in the view matrix.
        const int32_t w2 = width / 2, h2 = height / 2;
        v.gauche = 2.0 * (h * ox - w2);
        v.droite = 2.0 * (h * ox + w2);
        v.bas = 2.0 * (h * oy - h2);
        v.haut = 2.0 * (h * oy + h2);
    }
    if (volume != nullptr)
        *volume = v;
    const double rl = v.droite - v.gauche, tb = v.haut - v.bas, fn = v.loin - v.proche;
    // Avoids dividing by zero below; a width of 0 or 1 in a parallel view, for example, gives no
    // extent.
    if (rl == 0.0 || tb == 0.0 || fn == 0.0)
        return false;
    double r[16] = {};
    if (v.conique) {
        // The glFrustum matrix, column by column; the -1 in r[11] puts the depth into w for the
        // perspective division.
        r[0] = 2.0 * v.proche / rl;
        r[5] = 2.0 * v.proche / tb;
        r[8] = (v.droite + v.gauche) / rl;
        r[9] = (v.haut + v.bas) / tb;
        r[10] = -(v.loin + v.proche) / fn;
        r[11] = -1.0;
        r[14] = -2.0 * v.loin * v.proche / fn;
    } else {
        // The glOrtho matrix: w stays 1, so size does not change with depth.
        r[0] = 2.0 / rl;
        r[5] = 2.0 / tb;
        r[10] = -2.0 / fn;
        r[12] = -(v.droite + v.gauche) / rl;
        r[13] = -(v.haut + v.bas) / tb;
        r[14] = -(v.loin + v.proche) / fn;
        r[15] = 1.0;
    }
    if (!Fini(r))
        return false;
    for (int i = 0; i < 16; ++i)
        m[i] = r[i];
    return true;
}
