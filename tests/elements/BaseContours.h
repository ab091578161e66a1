// Contours and rooms in a database with the real element kinds: helpers that
// build them free or from a history with room reserved for their points,
// a visitor that records the primitives it gets, and a small stand-in for
// the perspective run's contour services (a polygon clip in the contour's
// plane, the shoelace area, the nearest outline point, a fixed room
// outline) installed for the tests only.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "BaseElements.h"
#include "database/ProcAction.h"
#include "elements/Contour.h"
#include "elements/ContourSalle.h"
#include "elements/ServicesContour.h"
#include "elements/StyleHachure.h"
#include "elements/StylesAnnexes.h"
#include "geometry/Droite.h"
#include "geometry/Plan.h"

namespace elemtest {

// Records every primitive as a line of text, and the segments apart.
class Enregistreur : public ProcAction {
public:
    explicit Enregistreur(int32_t mode = kExplose) { fMode = mode; }
    std::vector<std::string> appels;
    // Filled by ActionSeg alone; arcs, circles and faces leave only their text line in appels.
    std::vector<std::pair<XPoint3, XPoint3>> segments;

    // %g keeps six significant digits, so 1234567 prints as 1.23457e+06 and close coordinates can
    // read alike. Compare segments when the exact values matter.
    static std::string P(const XPoint3& p) {
        char b[96];
        std::snprintf(b, sizeof b, "(%g,%g,%g)", p.x, p.y, p.z);
        return b;
    }
    int16_t ActionPlume(uint32_t t, uint32_t e, uint32_t c, uint32_t p) override {
        // The first two values are printed as signed, so 0xFFFFFFFF reads as -1; the last two stay
        // unsigned.
        appels.push_back("plume " + std::to_string(int32_t(t)) + " " + std::to_string(int32_t(e)) + " " +
                         std::to_string(c) + " " + std::to_string(p));
        return 0;
    }
    int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
        appels.push_back("seg " + P(a) + P(b));
        segments.emplace_back(a, b);
        return 0;
    }
    int16_t ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) override {
        appels.push_back("arc " + P(a) + P(b) + P(c));
        return 0;
    }
    int16_t ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) override {
        appels.push_back("cer " + P(a) + P(b) + P(c));
        return 0;
    }
    int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) override {
        appels.push_back("fac4 " + P(a) + P(b) + P(c) + P(d));
        return 0;
    }
    int16_t ActionNormal(const XVecteur3& n) override {
        // The vector itself is not recorded. Unlike the other overrides, this one goes on to the
        // base method and returns its code.
        appels.push_back("normal");
        return ProcAction::ActionNormal(n);
    }
    size_t Compte(const std::string& prefixe) const {
        size_t n = 0;
        // rfind from position 0 can match only at the start of the line, so this is a prefix test;
        // an empty prefix counts every line.
        for (const auto& a : appels)
            n += a.rfind(prefixe, 0) == 0 ? 1 : 0;
        return n;
    }
};

// The stand-in services: the mask is the polygon of the first sub-element,
// flattened along its normal, kept in the caller's zone.
class ServicesContourTest : public kiv::elements::ServicesContour {
public:
    // Laid directly over the caller's raw zone, so nothing is allocated or freed. u and v are the
    // axes of the plane; x and y hold the first n corners measured along them.
    struct Masque {
        int32_t n;
        XVecteur3 u, v;
        double x[64], y[64];
    };
    // Counts the builds that had enough room, including those that then return false.
    int32_t masques = 0;
    int32_t voirBoite = 0;  // 0: computed from the corners
    std::vector<XPoint3> piece;

    // Must run before Decouper and VoirBoite, which read the same zone. With n = (0,0,1) and y =
    // (0,1,0), u comes out as (1,0,0), so the flattened coordinates are plain x and y.
    bool ConstruireMasque(Contour& c, void* zone, size_t taille, const XVecteur3& n, const XVecteur3& y) override {
        if (taille < sizeof(Masque))
            return false;
        ++masques;
        auto* m = static_cast<Masque*>(zone);
        m->v = y;
        m->v.Normer(1.0);
        m->u = m->v ^ n;
        m->u.Normer(1.0);
        SousElContour* s = nullptr;
        // Set before the sub-element is fetched, so a failure leaves an empty mask, in which
        // Dedans finds no point.
        m->n = 0;
        if (!c.GetSousElem(nullptr, &s))
            return false;
        // Corners past the 64th are dropped, to stay within the arrays.
        for (int32_t i = 0; i < Contour::NbPointsStockes(s) && i < 64; ++i) {
            XPoint3 p;
            c.GetPnt(s, p, i);
            m->x[i] = XVecteur3(p.x, p.y, p.z) * m->u;
            m->y[i] = XVecteur3(p.x, p.y, p.z) * m->v;
            ++m->n;
        }
        return m->n >= 3;
    }
    // Even-odd test: counts the edges crossed by a ray towards +x. For a square from 0 to 10,
    // (5,5) crosses one edge and is inside, (-5,5) crosses two and is outside. The strict
    // comparison of y skips horizontal edges, which also keeps the division from a zero divisor.
    // Points on the left or bottom side count as inside, those on the right or top as outside.
    static bool Dedans(const Masque& m, double x, double y) {
        bool in = false;
        for (int32_t i = 0, j = m.n - 1; i < m.n; j = i++)
            if ((m.y[i] > y) != (m.y[j] > y) && x < (m.x[j] - m.x[i]) * (y - m.y[i]) / (m.y[j] - m.y[i]) + m.x[i])
                in = !in;
        return in;
    }
    // Cuts the segment at each edge it crosses, then keeps the intervals whose middle is inside.
    // From (-5,5) to (15,5) over a square from 0 to 10, the cuts are 0, 0.25, 0.75 and 1, and the
    // one piece kept runs from (0,5) to (10,5).
    int32_t Decouper(void* zone, const XPoint3& a, const XPoint3& b, XPoint3* debuts, XPoint3* fins,
                     int32_t max) override {
        const auto& m = *static_cast<Masque*>(zone);
        const XVecteur3 A(a.x, a.y, a.z), B(b.x, b.y, b.z);
        const double ax = A * m.u, ay = A * m.v, bx = B * m.u, by = B * m.v;
        // Both ends are present from the start, so a segment that crosses nothing is still tested
        // once, as a whole.
        std::vector<double> ts = {0.0, 1.0};
        for (int32_t i = 0, j = m.n - 1; i < m.n; j = i++) {
            const double ex = m.x[i] - m.x[j], ey = m.y[i] - m.y[j];
            const double dx = bx - ax, dy = by - ay;
            const double den = dx * ey - dy * ex;
            // Parallel to the edge, or of no length: there is no single crossing, and the middle
            // test decides alone.
            if (den == 0.0)
                continue;
            const double t = ((m.x[j] - ax) * ey - (m.y[j] - ay) * ex) / den;
            const double s = ((m.x[j] - ax) * dy - (m.y[j] - ay) * dx) / den;
            // s includes both ends, so a crossing at a corner may be added by both edges; the
            // empty interval between the two equal values is dropped below.
            if (t > 0.0 && t < 1.0 && s >= 0.0 && s <= 1.0)
                ts.push_back(t);
        }
        std::sort(ts.begin(), ts.end());
        int32_t n = 0;
        // Stops at max pieces, so the count returned never exceeds it. Adjacent inside intervals
        // are not joined: touching a concave corner gives two pieces.
        for (size_t k = 0; k + 1 < ts.size() && n < max; ++k) {
            const double tm = (ts[k] + ts[k + 1]) / 2.0;
            if (ts[k + 1] - ts[k] > 1e-12 && Dedans(m, ax + (bx - ax) * tm, ay + (by - ay) * tm)) {
                // Interpolated on the original points, not the flattened ones, so a piece keeps
                // the segment's own offset from the plane.
                debuts[n] = a + (b - a) * ts[k];
                fins[n] = a + (b - a) * ts[k + 1];
                ++n;
            }
        }
        return n;
    }
    // Expects four corners. One corner outside is enough for kPA, and so are four; a nonzero
    // voirBoite replaces the computation.
    int32_t VoirBoite(void* zone, const XPoint3* coins) override {
        if (voirBoite != 0)
            return voirBoite;
        const auto& m = *static_cast<Masque*>(zone);
        int dedans = 0;
        for (int i = 0; i < 4; ++i)
            dedans += Dedans(m, XVecteur3(coins[i].x, coins[i].y, coins[i].z) * m.u,
                             XVecteur3(coins[i].x, coins[i].y, coins[i].z) * m.v)
                          ? 1
                          : 0;
        return dedans == 4 ? kVI : kPA;
    }
    // Uses x and y only, so a tilted contour gives the area of its projection. A square of side 10
    // sums to 200 and gives 100 in either direction; no points give 0.
    bool Aire(Contour& c, double* aire) override {
        double a = 0.0;
        const int32_t n = c.GetNbPt();
        for (int32_t i = 0; i < n; ++i) {
            XPoint3 p, q;
            c.GetPt(&p, uint32_t(i));
            c.GetPt(&q, uint32_t((i + 1) % n));
            a += p.x * q.y - q.x * p.y;
        }
        *aire = std::fabs(a) / 2.0;
        return true;
    }
    // *p is both the position sought from and the result; it is written only on success, after the
    // last edge has been measured against it.
    bool Proche(Contour& c, XPoint3* p) override {
        const int32_t n = c.GetNbPt();
        double best = 2e20;
        XPoint3 res = *p;
        // The last round is the closing edge, taken only for a closed contour: four points give
        // four edges closed, three open.
        for (int32_t i = 0; i + 1 < n || (i + 1 == n && (c.GetFlags() & Contour::kFerme) != 0 && n > 1); ++i) {
            XPoint3 a, b;
            c.GetPt(&a, uint32_t(i));
            c.GetPt(&b, uint32_t((i + 1) % n));
            XDroite d;
            d.InitFini(a, b);
            const XPoint3 q = d.PlusProche(*p);
            if (Distance(q, *p) < best) {
                best = Distance(q, *p);
                res = q;
            }
        }
        if (best == 2e20)
            return false;
        *p = res;
        return true;
    }
    // Copies at most max points but returns the full count: six points with max 4 fill four and
    // return 6. The last argument is left unwritten.
    int32_t GenererSurface(BaseDD*, const XPoint3&, const XVecteur3&, const XVecteur3&, int32_t max, XPoint3* out,
                           double*) override {
        int32_t n = 0;
        for (const XPoint3& p : piece)
            if (n < max)
                out[n++] = p;
        return int32_t(piece.size());
    }
    bool editer = true;
    std::string nomEdite = "Edited";
    // The name is changed even when editer is false.
    bool EditStyleHachure(TKivDoc*, StyleHachure& s) override {
        s.SetName(nomEdite.c_str());
        return editer;
    }
};

class BaseContours : public BaseElements {
protected:
    void SetUp() override {
        // The style lists are registered before the base creates its database; TearDown undoes
        // this in reverse, destroying the database before removing the lists.
        ASSERT_TRUE(kiv::elements::EnregistrerListesStyles());
        BaseElements::SetUp();
        kiv::elements::SetServicesContour(&services);
    }
    void TearDown() override {
        kiv::elements::SetServicesContour(nullptr);
        BaseElements::TearDown();
        kiv::elements::RetirerListesStyles();
    }

    // An element of kind K with room for `points` points and a history of
    // that many constrained points and parameters (none: no history room).
    template <class K>
    K* Nouveau(int32_t points, uint32_t nbPntC = 0, uint32_t nbParam = 0) {
        // The room is fixed here for good: four points without history take sizeof(K) + 4 + 96
        // bytes, and a history adds 4 plus its own size.
        const uint32_t histo = nbPntC == 0 && nbParam == 0 ? 0 : Historique::TailleMemoire(nbPntC, nbParam);
        const uint32_t taille = uint32_t(sizeof(K)) + 4 + 24 * uint32_t(points) + (histo != 0 ? 4 + histo : 0);
        void* place = base->GetNouveau(taille);
        EXPECT_NE(place, nullptr);
        K* e = ::new (place) K();
        e->SetTaille(taille);
        e->SetTailleMax(taille);
        e->IElemBase(base.get(), nullptr);
        return e;
    }

    // A free contour (or room) of one run of points.
    template <class K = Contour>
    uint32_t Libre(const std::vector<XPoint3>& pts, uint32_t flags = Contour::kFerme | Contour::kTrace) {
        K* c = Nouveau<K>(int32_t(pts.size()));
        c->FlagON(flags);
        // The run length is passed as int16_t, so pts must stay within 32767 points.
        EXPECT_EQ(c->AddNewType(Contour::kPoints, int16_t(pts.size())), 0);
        for (const XPoint3& p : pts)
            EXPECT_EQ(c->AddPt(p), 0);
        c->CalculEncombrement();
        return Ajoute(c);
    }

    // A contour (or room) built from a history with room for `points`
    // points; the replay's code in *code.
    template <class K = Contour>
    uint32_t Histo(uint32_t fonction, const std::vector<Pnt>& points, const std::vector<double>& params,
                   int32_t place, int16_t* code, uint32_t flags = Contour::kFerme | Contour::kTrace) {
        K* e = Nouveau<K>(place, uint32_t(points.size()), uint32_t(params.size()));
        e->FlagON(flags);
        Historique* h = nullptr;
        EXPECT_EQ(e->GetNewHistorique(&h, fonction, uint32_t(points.size()), uint32_t(params.size())), 0);
        // History points and parameters are numbered from 1, the vectors from 0.
        for (size_t i = 0; i < points.size(); ++i)
            h->SetPntC(points[i].Construire(), uint32_t(i + 1));
        for (size_t i = 0; i < params.size(); ++i)
            h->SetParam(params[i], uint32_t(i + 1));
        *code = e->ExecuteHistos();
        // Added even if the replay failed, so a test can inspect what it left; check *code first.
        return Ajoute(e);
    }

    uint32_t Ajoute(ElemBase* e) {
        EXPECT_EQ(base->AjouterElement(e, 0, 0), 0);
        // Read before Unlock, while the pointer is still good to use; callers keep the identifier.
        const uint32_t id = e->GetID();
        base->Unlock();
        return id;
    }

    // The cast is unchecked, so id must name an element of this kind, and Unlock is left to the
    // caller.
    Contour* Cont(uint32_t id) { return static_cast<Contour*>(base->GetElem(id)); }
    ContourPiece* Piece(uint32_t id) { return static_cast<ContourPiece*>(base->GetElem(id)); }

    // The points of a contour, shown.
    static std::vector<XPoint3> Points(Contour* c) {
        std::vector<XPoint3> v;
        XPoint3 p;
        for (uint32_t i = 0; c->GetPt(&p, i) == 0; ++i)
            v.push_back(p);
        return v;
    }

    // Installed by address, hence cleared in TearDown before the fixture dies. Each test has its
    // own fixture, so masques starts at 0.
    ServicesContourTest services;
};

// Counterclockwise from the lowest corner, the first point not repeated: Carre(10, 20, 5) gives
// (10,20), (15,20), (15,25), (10,25). Closing is left to kFerme.
inline std::vector<XPoint3> Carre(double x0, double y0, double c) {
    return {{x0, y0, 0}, {x0 + c, y0, 0}, {x0 + c, y0 + c, 0}, {x0, y0 + c, 0}};
}

}  // namespace elemtest
