/*
 * Holds the settings of a point grid in the work plane, pulls points onto it and fills its list of
 * points from a text file. Caler converts a point to plane coordinates, moves it to the grid's own
 * axes, rounds it there and takes the same way back. Pas2D and RayonsParAnneau size the walk that
 * ParcourirPoints makes when the grid is drawn or counted. LoadPointFile checks and reads the
 * file, then LirePoints parses it and replaces the list only once every point is in.
 */
#include "values/Trame.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>
#include <string>

#include "values/ParamFichier.h"
#include "values/ParamServices.h"

using kiv::values::Radians;

Trame::Trame() : fVisible(0), fCalage(0), fGenre(kRectangulaire) {
    fOrigineU = ELBDD(0);
    fOrigineV = ELBDD(0);
    fCouleur = EULong(kiv::values::CouleurPalette(5));
    fNombre = EULong(10);
    fAngle = EAngle(0);
    fPasU = EULBDD(100000);
    fPasV = EULBDD(100000);
    fPasReserve = EULBDD(100000);
    fPasTriangle = EULBDD(100000);
    fPasAngulaire = EAngle(Radians(5));
    fPasRadial = EULBDD(100000);
    // The entry size must be set before any point is added or read by index.
    fPoints.ITable(kTaillePoint);
    fCourtReserve = EShort(5);
}

Trame::~Trame() = default;

// Visits the stored members in one fixed order, so whatever reads, writes or measures through this
// walk agrees on the layout. Moving, adding or removing a line changes that layout.
template <class V>
void Trame::Parcourt(V& v) {
    v.Valeur(fOrigineU);
    v.Valeur(fOrigineV);
    v.Couleur(fCouleur);
    v.Octets(&fVisible, 1);
    v.Valeur(fNombre);
    v.Valeur(fAngle);
    v.Octets(&fCalage, 1);
    v.Entier(fGenre);
    v.Valeur(fPasU);
    v.Valeur(fPasV);
    v.Valeur(fPasReserve);
    v.Valeur(fPasTriangle);
    v.Valeur(fPasAngulaire);
    v.Valeur(fPasRadial);
    v.Valeur(fCourtReserve);
}

int16_t Trame::Read(TKivFile* file) { return kiv::values::LireParam(*this, file); }
int16_t Trame::Write(TKivFile* file) { return kiv::values::EcrireParam(*this, file); }
void Trame::DoNeedDiskSpace(int32_t& size) { kiv::values::MesurerParam(*this, size); }

// ---------------------------------------------------------------------------
// Snapping

void Trame::Caler(XPoint3& p, const PlanProj& plan, double rayon) const {
    // With any other kind the point is left as it came, not even put back on the plane.
    if (fGenre != kRectangulaire && fGenre != kTriangulaire && fGenre != kPolaire && fGenre != kListePoints)
        return;
    XPoint2 st = plan.Converti(p);
    if (fCalage != 0) {
        if (fGenre == kListePoints) {
            // The distance is |dx| + |dy| and ignores z, though the result takes the listed
            // point's z. Comparisons are strict: a point exactly at `rayon` is not taken, and of
            // two equally near the first wins. With none in reach p keeps its value, without
            // passing through the plane.
            double meilleur = rayon;
            XPoint3 resultat = p;
            auto& points = const_cast<Table&>(fPoints);
            const uint32_t n = points.GetNbElem();
            for (uint32_t i = 1; i <= n; ++i) {
                const auto* q = static_cast<const double*>(points.GetElementFast(i));
                const double e = std::fabs(q[0] - p.x);
                if (e < meilleur) {
                    const double somme = e + std::fabs(q[1] - p.y);
                    if (somme < meilleur) {
                        resultat = XPoint3(q[0], q[1], q[2]);
                        meilleur = somme;
                    }
                }
            }
            p = resultat;
            return;
        }
        const double a = fAngle.Get();
        const double ou = fOrigineU.Get(), ov = fOrigineV.Get();
        // Relative to the grid's origin, then turned by -a so that the grid's axes become the
        // coordinate axes and each can be rounded alone.
        double ds = st.x - ou, dt = st.y - ov;
        if (a != 0.0) {
            const double c = std::cos(a), s = std::sin(a);
            const double x = ds * c + dt * s, y = dt * c - ds * s;
            ds = x;
            dt = y;
        }
        // A step of 0 snaps nothing along its direction.
        if (fGenre == kRectangulaire) {
            // With a step of 100000, an offset of 260000 gives rint(2.6) = 3 and so 300000.
            const double su = fPasU.Get(), sv = fPasV.Get();
            if (su > 0.0)
                ds = std::rint(ds / su) * su;
            if (sv > 0.0)
                dt = std::rint(dt / sv) * sv;
        } else if (fGenre == kTriangulaire) {
            const double D = fPasTriangle.Get();
            if (D > 0.0) {
                // Node (i, j) lies at s = iD + jD/2, t = jD√3/2; these two lines invert that. With
                // D = 100000, the offset (60000, 80000) gives i = rint(0.14) = 0 and j =
                // rint(0.92) = 1, hence (50000, 86603).
                const double i = std::rint((ds - dt / kRacine3) / D);
                const double j = std::rint((2.0 * dt / kRacine3) / D);
                ds = i * D + j * D / 2.0;
                dt = j * D * kRacine3 / 2.0;
            }
        } else {
            // Radius and angle are rounded separately, and the angle counts from the grid's turned
            // axis. The origin is given angle 0.
            const double r = std::hypot(ds, dt);
            const double phi = ds == 0.0 && dt == 0.0 ? 0.0 : std::atan2(dt, ds);
            const double pr = fPasRadial.Get(), pa = fPasAngulaire.Get();
            const double R = pr > 0.0 ? std::rint(r / pr) * pr : r;
            const double phi2 = pa > 0.0 ? std::rint(phi / pa) * pa : phi;
            ds = R * std::cos(phi2);
            dt = R * std::sin(phi2);
        }
        // Turned back by +a, the inverse of the rotation above, before the origin is added again.
        if (a != 0.0) {
            const double c = std::cos(a), s = std::sin(a);
            const double x = ds * c - dt * s, y = ds * s + dt * c;
            ds = x;
            dt = y;
        }
        // Settings that give no number (a step too small to divide by,
        // an infinite one) leave the point where it was.
        const XPoint2 cale(ou + ds, ov + dt);
        if (std::isfinite(cale.x) && std::isfinite(cale.y))
            st = cale;
    }
    p = plan.Converti(st);
}

// ---------------------------------------------------------------------------
// Drawing

Trame::Pas Trame::Pas2D(uint64_t limite, uint32_t pasMin) const {
    // A direction whose step is 0 counts no points beside the origin, so it contributes a factor
    // of 1 to the total.
    const uint32_t c = fNombre.Get();
    const bool rect = fGenre == kRectangulaire;
    const double su = rect ? fPasU.Get() : fPasTriangle.Get();
    const double sv = rect ? fPasV.Get() : fPasTriangle.Get();
    const int64_t n = su > 0.0 ? c : 0, m = sv > 0.0 ? c : 0;
    auto total = [&](int64_t k) {
        return static_cast<uint64_t>(2 * (n / k) + 1) * static_cast<uint64_t>(2 * (m / k) + 1);
    };
    int64_t k = pasMin > 1 ? pasMin : 1;
    // A limit of 0 means no limit. With 10 steps a side and a limit of 100, total(1) = 441 and the
    // search starts at k = 1; k = 2 still gives 11 x 11 = 121, k = 3 gives 7 x 7 = 49 and is kept.
    // The loop ends at the latest when k exceeds both counts, where only the origin is left.
    if (limite > 0 && total(k) > limite) {
        // Near the answer at once, then up to it.
        const double ratio = std::sqrt(static_cast<double>(total(1)) / static_cast<double>(limite));
        k = std::max<int64_t>(k, static_cast<int64_t>(ratio) - 1);
        while (total(k) > limite && k <= std::max(n, m))
            ++k;
    }
    return {n / k, m / k, k};
}

uint32_t Trame::RayonsParAnneau() const {
    const double pa = fPasAngulaire.Get();
    if (!(pa > 0.0))
        return 1;
    // Whole steps in a full turn: 7 degrees gives trunc(51.4) = 51 rays. The comparison with
    // kRayonsMax comes before the cast, so a tiny step cannot overflow it.
    const double m = std::trunc(2.0 * 3.14159265358979323846 / pa);
    return m >= kRayonsMax ? kRayonsMax : std::max<uint32_t>(1, static_cast<uint32_t>(m));
}

uint64_t Trame::NombrePoints(uint64_t limite, uint32_t pasMin) const {
    uint64_t n = 0;
    // Any plane will do, since the walk decides what to give before converting to space.
    PlanProj plan;
    ParcourirPoints(plan, limite, [&n](const XPoint3&) { ++n; }, pasMin);
    return n;
}

// ---------------------------------------------------------------------------
// Point file

int16_t Trame::LoadPointFile() {
    if (!fFichierPoints.IsSet())
        return -1;
    std::ifstream f(fFichierPoints.GetPosixPath(), std::ios::binary);
    if (!f)
        return -1;
    // A point file is a few thousand lines; anything beyond this is not one.
    constexpr std::streamoff kTailleMax = std::streamoff{64} << 20;
    f.seekg(0, std::ios::end);
    const std::streamoff taille = f.tellg();
    // A failed tellg gives -1 and is caught here too. fPoints is untouched on every error return.
    if (taille < 0 || taille > kTailleMax)
        return -1;
    f.seekg(0);
    std::string texte(static_cast<size_t>(taille), '\0');
    if (!f.read(texte.data(), taille))
        return -1;
    return LirePoints(texte);
}

namespace {

// The next whole number of `ligne` from `i` ("%d": blanks, a sign, digits),
// within 32 bits; false at the end of the line or before anything else.
bool EntierSuivant(std::string_view ligne, size_t& i, int32_t& out) {
    while (i < ligne.size() && (ligne[i] == ' ' || ligne[i] == '\t' || ligne[i] == '\v' || ligne[i] == '\f'))
        ++i;
    size_t j = i;
    bool negatif = false;
    if (j < ligne.size() && (ligne[j] == '+' || ligne[j] == '-'))
        negatif = ligne[j++] == '-';
    const size_t chiffres = j;
    int64_t v = 0;
    while (j < ligne.size() && ligne[j] >= '0' && ligne[j] <= '9') {
        v = v * 10 + (ligne[j] - '0');
        // Stops long digit runs before v can overflow. 2^31 itself passes here because it is valid
        // with a minus sign; the range test below refuses it without one.
        if (v > int64_t{1} << 31)
            return false;
        ++j;
    }
    if (j == chiffres)
        return false;
    v = negatif ? -v : v;
    if (v > INT32_MAX || v < INT32_MIN)
        return false;
    out = static_cast<int32_t>(v);
    // The cursor moves only on success, so a failed call leaves it in place.
    i = j;
    return true;
}

}  // namespace

int16_t Trame::LirePoints(std::string_view texte) {
    // Calls `f` with each line's point (x, y), in order.
    auto parcourir = [texte](auto&& f) {
        auto fin = [](char c) { return c == '\n' || c == '\r'; };
        size_t debut = 0;
        // A "\r\n" pair yields an extra empty line, which holds no integers and is skipped like
        // any other.
        while (debut <= texte.size()) {
            size_t bout = debut;
            while (bout < texte.size() && !fin(texte[bout]))
                ++bout;
            const std::string_view ligne = texte.substr(debut, bout - debut);
            size_t i = 0;
            int32_t x = 0, y = 0, z = 0;
            if (EntierSuivant(ligne, i, x) && EntierSuivant(ligne, i, y)) {
                EntierSuivant(ligne, i, z);  // read and dropped
                if (!f(x, y))
                    return false;
            }
            debut = bout + 1;
        }
        return true;
    };
    // Room for the points the file holds, not for every line: a file of
    // blank lines asks for none.
    uint32_t n = 0;
    // First pass, counting only; the second pass below applies the same line rules, so it adds as
    // many points as were counted here.
    parcourir([&n](int32_t, int32_t) { return ++n != 0; });
    Table nouvelle;
    if (nouvelle.ITable(kTaillePoint) != 0 || (n > 0 && nouvelle.AgrandirTable(n) != 0))
        return -1;
    const bool lu = parcourir([&nouvelle](int32_t x, int32_t y) {
        // The file's integers are scaled by 10, so 125 is stored as 1250.
        const double point[3] = {10.0 * x, 10.0 * y, 0.0};
        return nouvelle.Ajouter(point) != 0;
    });
    if (!lu)
        return -1;
    // Reached only when every point was added, which is what keeps the old list intact on failure.
    fPoints.Swap(nouvelle);
    return 0;
}
