// Settings of the document's drawing grid: where its points lie in the work
// plane (rectangular, triangular, polar, or read from a point file), whether
// it is shown and whether clicks snap to it. Stored with the document
// preferences; the point file's name and the point list live only until the
// document is closed.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "foundation/TFileName.h"
#include "geometry/PlanProj.h"
#include "foundation/Table.h"
#include "values/ELBDD.h"
#include "values/EValue.h"
#include "values/PrefSnap.h"

class TKivFile;

class Trame : public FoncParam {
public:
    enum : int32_t {
        kRectangulaire = 1,
        kTriangulaire = 2,
        kPolaire = 3,
        kListePoints = 4,
    };
    // Bytes of one entry of the point list (a 3D point in doubles).
    static constexpr int32_t kTaillePoint = 24;

    Trame();
    ~Trame() override;
    Trame(const Trame&) = delete;
    Trame& operator=(const Trame&) = delete;

    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    void DoNeedDiskSpace(int32_t& size) override;
    template <class V>
    void Parcourt(V& v);

    // Inverts the snapping switch.
    void SwapTrame() { fCalage = fCalage == 0 ? 1 : 0; }

    // Snaps `p` in place to the nearest grid point of the work plane `plan`
    // (with snapping off, only puts it back on the plane). `rayon` bounds
    // the search among listed points, in database units. A step of 0 leaves
    // its direction unsnapped.
    void Caler(XPoint3& p, const PlanProj& plan, double rayon) const;

    // Calls `f` with every grid point to draw on the work plane `plan`, in
    // order. With more than `limite` points, only every k-th point along
    // each direction of the grid (each ring and ray, each listed point) is
    // given, k the smallest stride that keeps them within `limite`, and at
    // least `pasMin` (not for listed points); the origin always stays. A
    // step of 0 gives nothing beyond the origin along its direction.
    template <class F>
    void ParcourirPoints(const PlanProj& plan, uint64_t limite, F&& f, uint32_t pasMin = 1) const;
    // How many points ParcourirPoints gives for `limite` and `pasMin`.
    uint64_t NombrePoints(uint64_t limite, uint32_t pasMin = 1) const;

    // Reads the point file into the point list: three integers a line in
    // tenths of millimetres, the third dropped; a line with fewer than two
    // integers is skipped. A file that cannot be read keeps the list. 0 when
    // read, else the error.
    int16_t LoadPointFile();
    // The same from the text of a point file: the list becomes its points
    // (0), or stays as it was when there is no room for them (-1).
    int16_t LirePoints(std::string_view texte);

    ELBDD fOrigineU;          // 'orix'
    ELBDD fOrigineV;          // 'oriy'
    EULong fCouleur;          // 'coul' pen colour of the grid points
    uint8_t fVisible;         // 'agrd' the grid is drawn
    EULong fNombre;           // 'rayo' steps drawn on each side of the origin, or rings
    EAngle fAngle;            // 'angl' turn of the grid's axes from the work plane's
    uint8_t fCalage;          // 'GRID' clicks snap to the grid
    int32_t fGenre;           // 'gri1' to 'gri4'
    EULBDD fPasU;             // 'grdx'
    EULBDD fPasV;             // 'grdy'
    EULBDD fPasReserve;       // stored, no other use
    EULBDD fPasTriangle;      // 'grdd'
    EAngle fPasAngulaire;     // 'grda'
    EULBDD fPasRadial;        // 'grdr'
    TFileName fFichierPoints; // the point file of kind 4, not stored
    Table fPoints;            // kind 4 points in database coordinates, not stored
    EShort fCourtReserve;     // stored, no other use

    // The most rays a polar grid draws per ring.
    static constexpr uint32_t kRayonsMax = 1000;
    static constexpr double kRacine3 = 1.7320508075688772;

private:
    // The stride of one direction of n points each side of the origin.
    struct Pas {
        int64_t n;  // strides each side of the origin along the outer direction
        int64_t m;  // along the inner one
        int64_t k;  // grid steps in a stride
    };
    Pas Pas2D(uint64_t limite, uint32_t pasMin) const;
    uint32_t RayonsParAnneau() const;
};

// --- template definition ----------------------------------------------------

template <class F>
void Trame::ParcourirPoints(const PlanProj& plan, uint64_t limite, F&& f, uint32_t pasMin) const {
    const double a = fAngle.Get();
    const double ca = a == 0.0 ? 1.0 : std::cos(a), sa = a == 0.0 ? 0.0 : std::sin(a);
    const double ou = fOrigineU.Get(), ov = fOrigineV.Get();
    // Settings that give no number (an infinite step, say) draw nothing there.
    auto point = [&](double s, double t) {
        const double u = ou + s * ca - t * sa, v = ov + s * sa + t * ca;
        if (std::isfinite(u) && std::isfinite(v))
            f(plan.Converti(u, v));
    };
    switch (fGenre) {
        case kRectangulaire:
        case kTriangulaire: {
            const Pas p = Pas2D(limite, pasMin);
            const double su = fGenre == kRectangulaire ? fPasU.Get() : fPasTriangle.Get();
            const double sv = fGenre == kRectangulaire ? fPasV.Get() : fPasTriangle.Get();
            // Outer i, inner j (rectangular); outer j, inner i (triangular):
            // the same loops with the roles named by the kind.
            for (int64_t a_ = -p.n; a_ <= p.n; ++a_)
                for (int64_t b_ = -p.m; b_ <= p.m; ++b_) {
                    const auto i = static_cast<double>(a_ * p.k), j = static_cast<double>(b_ * p.k);
                    if (fGenre == kRectangulaire)
                        point(i * su, j * sv);
                    else
                        point(i * su + j * su / 2.0, j * su * kRacine3 / 2.0);
                }
            break;
        }
        case kPolaire: {
            const uint64_t anneaux = fPasRadial.Get() > 0.0 ? fNombre.Get() : (fNombre.Get() > 0 ? 1 : 0);
            const uint32_t m = RayonsParAnneau();
            const uint64_t total = anneaux * m;
            uint64_t k = pasMin > 1 ? pasMin : 1;
            if (limite > 0 && total > limite) {
                // No stride below these keeps within the limit: the rings
                // alone need anneaux / limite, both together sqrt(total / limite).
                const uint64_t parAnneaux = (anneaux + limite - 1) / limite;
                const auto racine =
                    static_cast<uint64_t>(std::sqrt(static_cast<double>(total) / static_cast<double>(limite)));
                k = std::max({k, parAnneaux, racine > 1 ? racine - 1 : 1});
            }
            while (limite > 0 && total > 0 && ((anneaux + k - 1) / k) * ((m + k - 1) / k) > limite)
                ++k;
            const double r = fPasRadial.Get(), da = fPasAngulaire.Get();
            for (uint64_t anneau = 0; anneau < anneaux; anneau += k)
                for (uint32_t rayon = 0; rayon < m; rayon += static_cast<uint32_t>(k)) {
                    const double R = static_cast<double>(anneau) * r, phi = static_cast<double>(rayon) * da;
                    point(R * std::cos(phi), R * std::sin(phi));
                }
            break;
        }
        case kListePoints: {
            const uint32_t n = fPoints.GetNbElem();
            const uint64_t k = limite > 0 && n > limite ? (n + limite - 1) / limite : 1;
            auto& points = const_cast<Table&>(fPoints);
            for (uint64_t i = 1; i <= n; i += k) {
                const auto* q = static_cast<const double*>(points.GetElementFast(static_cast<uint32_t>(i)));
                f(XPoint3(q[0], q[1], q[2]));
            }
            break;
        }
        default:
            break;
    }
}
