/*
 * Finds where a segment or line runs through a block's material, and measures the block. The block
 * is first copied with its openings into a volume in a stack buffer; the segment is then clipped
 * by that volume's equations, and the ends of the surviving pieces become positions. Searches
 * along an infinite line first work out a finite stretch that is long enough, then go through
 * InterBip3 to the same clipping. BlocPers::Requete is the entry that picks the search from an
 * operation code.
 */
#include "perspective/BlocInter.h"

#include <cmath>
#include <utility>
#include <new>

#include "elements/Bloc.h"
#include "geometry/Droite.h"
#include "geometry/Envelope.h"
#include "geometry/Plan.h"
#include "perspective/BlocPers.h"
#include "perspective/EqListe.h"
#include "perspective/Faclip.h"
#include "perspective/PFace4.h"
#include "perspective/PrmPers.h"
#include "perspective/PersSeg.h"
#include "perspective/PrmCoupe.h"
#include "perspective/VolBloc.h"
#include "perspective/VolFac3.h"

namespace kiv::perspective {

namespace {

// How far the search segment of InterBip3 runs past the positions asked.
constexpr double kAllonge = 10;

struct alignas(16) Zone {
    unsigned char octets[kTailleZoneInter];
};

void Coins(const Bloc& bloc, XPoint3* bas, XPoint3* haut) {
    static_cast<const BlocGeo&>(bloc).GetPtBasHaut(bas, haut);
}

void Boite(const Bloc& bloc, Envelope& e) {
    XPoint3 bas[4], haut[4];
    Coins(bloc, bas, haut);
    e.Init(4, bas);
    e.Ajoute(4, haut);
}

EqListe* NouvelleListe(void* zone) {
    EqListe* l = ::new (zone) EqListe();
    l->Init(kTailleZoneInter, kCA);
    l->AjouteFixe(kPA);
    return l;
}

// The segment p-q made visible against the clip equations of the volume
// (its planes, and its holes' unless left out), in its own zone.
PersSeg* SegmentVisible(const VolBloc& volume, const XPoint3& p, const XPoint3& q, bool sansTrous, void* zoneListe,
                        void* zoneSeg) {
    EqListe* l = NouvelleListe(zoneListe);
    if (sansTrous)
        volume.CalculEqCS(*l);
    else
        volume.CalculEqC(*l);
    PersSeg* s = ::new (zoneSeg) PersSeg();
    s->SetTaille(kTailleZoneInter);
    s->Init(p, q);
    s->PartVisible(*l);
    // The list's zone is free again from here on, and InterBipVolume builds a second list in it.
    l->~EqListe();
    return s;
}

}  // namespace

// Side n runs from corner n - 1 to the next: n = 4 gives b[3], t[3], t[0], b[0]. Numbers below 0
// give the bottom and numbers above 5 the top. The top is listed backwards so that the six
// contours turn the same way seen from outside the block.
void Contour1Face(const Bloc& bloc, PFace4& face, int32_t n) {
    XPoint3 b[4], t[4];
    Coins(bloc, b, t);
    if (n <= 0)
        face.Init(b[0], b[1], b[2], b[3]);
    else if (n >= 5)
        face.Init(t[3], t[2], t[1], t[0]);
    else
        face.Init(b[n - 1], t[n - 1], t[n % 4], b[n % 4]);
}

// The zone must be aligned and hold kTailleZoneInter bytes; the volume lives in it, and the caller
// ends it with an explicit destructor call.
VolBloc* RemplirVolBloc(const Bloc& bloc, void* zone) {
    VolBloc* v = ::new (zone) VolBloc();
    v->SetTaille(kTailleZoneInter);
    // Reading the block and its openings changes nothing of them.
    BlocPers::CreeVolOuv(const_cast<Bloc&>(bloc), *v);
    return v;
}

// Writes the ends of the pieces of p-q inside the material, as positions along p-q. An end can be
// p or q itself when that point lies in the material. Writing stops at m values, even within a
// piece: m = 3 with two pieces can give both ends of the first and the start of the second.
int32_t InterBipVolume(const VolBloc& volume, const XPoint3& p, const XPoint3& q, double* t, int32_t m,
                       bool sansTrous) {
    if (t == nullptr || m <= 0 || volume.EstVide())
        return 0;
    Zone zoneListe, zoneSeg;
    PersSeg* s = SegmentVisible(volume, p, q, sansTrous, zoneListe.octets, zoneSeg.octets);
    const int32_t morceaux = s->EstVide() ? 0 : s->GetNbSousElement();
    int32_t n = 0;
    if (morceaux > 0) {
        // The block alone, grown by the plane tolerance: a piece's end is
        // kept when it lies within it.
        alignas(16) unsigned char zoneSimple[1024];
        static_assert(sizeof(VolBloc) <= sizeof zoneSimple);
        VolBloc* simple = ::new (zoneSimple) VolBloc();
        simple->SetTailleMini();
        XPoint3 bas[4], haut[4];
        for (int32_t i = 0; i < 4; ++i) {
            bas[i] = volume.GetBas(i);
            haut[i] = volume.GetHaut(i);
        }
        simple->Init(bas, haut);
        EqListe* l = NouvelleListe(zoneListe.octets);
        simple->CalculEqCFiltre(*l);
        for (int32_t i = 0; i < morceaux && n < m; ++i) {
            const XPoint3 bouts[2] = {s->GetDebutSousElement(i), s->GetFinSousElement(i)};
            for (const XPoint3& b : bouts) {
                if (n >= m)
                    break;
                if (l->ExactVoirP(b) != kCA)
                    t[n++] = s->GetPosSousElement(b);
            }
        }
        l->~EqListe();
        simple->~VolBloc();
    }
    s->~PersSeg();
    return n;
}

int32_t InterBip(const Bloc& bloc, const XPoint3& p, const XPoint3& q, double* t, int32_t m) {
    Zone zone;
    VolBloc* v = RemplirVolBloc(bloc, zone.octets);
    const int32_t n = InterBipVolume(*v, p, q, t, m, false);
    v->~VolBloc();
    return n;
}

int32_t InterBipSO(const Bloc& bloc, const XPoint3& p, const XPoint3& q, double* t, int32_t m) {
    Zone zone;
    VolBloc* v = RemplirVolBloc(bloc, zone.octets);
    const int32_t n = InterBipVolume(*v, p, q, t, m, true);
    v->~VolBloc();
    return n;
}

// Gives positions on the line itself, in whole pairs: with m = 5 and three pieces, two pairs are
// written and 4 is returned. Unlike InterBipVolume, it does not test the ends against the block
// again.
int32_t InterBip2Volume(const VolBloc& volume, const XDroite& droite, double* t, int32_t m) {
    if (t == nullptr || m < 2 || volume.EstVide())
        return 0;
    Zone zoneListe, zoneSeg;
    PersSeg* s =
        SegmentVisible(volume, droite.GetExtremD(), droite.GetExtremG(), false, zoneListe.octets, zoneSeg.octets);
    const int32_t morceaux = s->EstVide() ? 0 : s->GetNbSousElement();
    const int32_t d = morceaux < m / 2 ? morceaux : m / 2;
    for (int32_t i = 0; i < d; ++i) {
        t[2 * i] = droite.GetPosition(s->GetDebutSousElement(i));
        t[2 * i + 1] = droite.GetPosition(s->GetFinSousElement(i));
    }
    s->~PersSeg();
    return 2 * d;
}

int32_t InterBip2(const Bloc& bloc, const XDroite& droite, double* t, int32_t m) {
    Zone zone;
    VolBloc* v = RemplirVolBloc(bloc, zone.octets);
    const int32_t n = InterBip2Volume(*v, droite, t, m);
    v->~VolBloc();
    return n;
}

int32_t InterBip3(const Bloc& bloc, const XDroiteInfinie& droite, double t0, double t1, double* t, int32_t m) {
    // The margin keeps crossings at t0 and t1 off the ends of the search segment: 5 and 20 are
    // searched from -5 to 30. Crossings within the margin are returned too.
    const XPoint3 a = droite.GetPointPosition(t0 - kAllonge);
    const XPoint3 b = droite.GetPointPosition(t1 + kAllonge);
    const int32_t n = InterBip(bloc, a, b, t, m);
    XDroiteInfinie ab;
    ab.Init(a, b);
    // InterBip counts from a, so each value goes through its point in space to become a position
    // on the caller's line.
    for (int32_t i = 0; i < n; ++i)
        t[i] = droite.GetPosition(ab.GetPointPosition(t[i]));
    return n;
}

int32_t InterDroite(const Bloc& bloc, const XPoint3& p, const XPoint3& q, double* t, int32_t m) {
    XDroiteInfinie l;
    l.Init(p, q);
    if (l.EstVide())
        return 0;
    XPoint3 bas[4], haut[4];
    Coins(bloc, bas, haut);
    const double dist = l.Distance(bas[0]);
    Envelope e;
    Boite(bloc, e);
    const double d = Distance(e.GetMin(), e.GetMax());
    // No point of the block is farther from this corner than the box diagonal, so a line passing
    // beyond that misses it.
    if (dist > d)
        return 0;
    const double pos = l.GetPosition(bas[0]);
    // With dist 3 and d 5, the search covers pos - 8 to pos + 8 before InterBip3 adds its margin.
    const double ecart = dist + d;
    return InterBip3(bloc, l, pos - ecart, pos + ecart, t, m);
}

// Tests the box and not the block, so a line that passes this test may still miss the block.
bool EstTropLoin(const Bloc& bloc, const XDroiteInfinie& droite) {
    Envelope e;
    Boite(bloc, e);
    // The range of the line's parameter inside each slab of the box.
    const XPoint3 o = droite.GetPoint();
    const XVecteur3 d = droite.GetDir();
    const double mi[3] = {e.GetMin().x, e.GetMin().y, e.GetMin().z};
    const double ma[3] = {e.GetMax().x, e.GetMax().y, e.GetMax().z};
    const double oo[3] = {o.x, o.y, o.z};
    const double dd[3] = {d.x, d.y, d.z};
    double t0 = -HUGE_VAL, t1 = HUGE_VAL;
    for (int k = 0; k < 3; ++k) {
        // The line is parallel to this pair of box sides: the division by zero is avoided, and the
        // line is out unless it already runs between them.
        if (dd[k] == 0) {
            if (oo[k] < mi[k] || oo[k] > ma[k])
                return true;
            continue;
        }
        double a = (mi[k] - oo[k]) / dd[k];
        double b = (ma[k] - oo[k]) / dd[k];
        if (a > b)
            std::swap(a, b);
        t0 = a > t0 ? a : t0;
        t1 = b < t1 ? b : t1;
    }
    // Leaving z aside, for a box from 0 to 2 in x and y, a line from (-1, 3) along (1, 1) has the
    // ranges 1 to 3 and -3 to -1, so t0 = 1 exceeds t1 = -1 and it misses. Equal values, a mere
    // touch, count as reaching the box.
    return t0 > t1;
}

// Collects the face crossings that the section leaves shown and searches the block between the
// first and the last of them. The section picks the range; the positions InterBip3 finds are not
// tested against it again.
int32_t InterDroiteCoupe(const Bloc& bloc, const XPoint3& p, const XPoint3& q, double* t, int32_t m,
                         const PrmCoupe& coupe) {
    XDroiteInfinie l;
    l.Init(p, q);
    if (l.EstVide() || EstTropLoin(bloc, l))
        return 0;
    bool trouve = false;
    double mini = 0, maxi = 0;
    for (int32_t n = 0; n < 6; ++n) {
        PFace4 face;
        Contour1Face(bloc, face, n);
        XPlan plan;
        face.GetSupport(plan);
        XPoint3 x;
        if (!plan.Intersec(p, q, x))
            continue;
        if (coupe.IsAffichable(x) == kCA)
            continue;
        // The support plane is unbounded, so the point must also lie within the face's own
        // contour.
        VolFac4 volume;
        volume.Init(face);
        if (volume.EstVide())
            continue;
        FaclipE<8> masque;
        volume.CalculEqC(masque);
        if (masque.ExactVoirP(x) == kCA)
            continue;
        const double pos = l.GetPosition(x);
        if (!trouve || pos < mini)
            mini = pos;
        if (!trouve || pos > maxi)
            maxi = pos;
        trouve = true;
    }
    if (!trouve)
        return 0;
    return InterBip3(bloc, l, mini, maxi, t, m);
}

// Adds three pyramids with apex b[0], standing on the three faces that do not touch it; the other
// three would have no height. A unit cube gives 1/3 + 1/3 + 1/3 = 1. Openings are not taken off.
double GetMesureVolume(const Bloc& bloc) {
    XPoint3 b[4], h[4];
    Coins(bloc, b, h);
    PFace4 f1, f2, f3;
    f1.Init(b[2], b[3], h[3], h[2]);
    f2.Init(b[1], b[2], h[2], h[1]);
    f3.Init(h[0], h[1], h[2], h[3]);
    return f1.GetMesureVolumePyramide(b[0]) + f2.GetMesureVolumePyramide(b[0]) + f3.GetMesureVolumePyramide(b[0]);
}

double GetMesureSurface(const Bloc& bloc) {
    XPoint3 b[4], h[4];
    Coins(bloc, b, h);
    PFace4 f;
    f.Init(b[0], b[1], b[2], b[3]);
    return f.GetAire();
}

// The element must be a Bloc, as the cast is unchecked. A search without its points or its line
// answers 0, and other operations go on to PersGenre.
int32_t BlocPers::Requete(OpPers op, ElemBase& element, kiv::database::RequetePers& q) {
    const Bloc& b = static_cast<const Bloc&>(element);
    const bool deuxPoints = q.a != nullptr && q.b != nullptr;
    switch (op) {
        case OpPers::kInterBip:
            return deuxPoints ? InterBip(b, *q.a, *q.b, q.positions, q.max) : 0;
        case OpPers::kInterBipSO:
            return deuxPoints ? InterBipSO(b, *q.a, *q.b, q.positions, q.max) : 0;
        case OpPers::kInterDroite:
            return deuxPoints ? InterDroite(b, *q.a, *q.b, q.positions, q.max) : 0;
        case OpPers::kInterDroiteCoupe:
            if (!deuxPoints)
                return 0;
            // Without run parameters there is no section to respect, so the plain line search
            // answers.
            return q.prm != nullptr ? InterDroiteCoupe(b, *q.a, *q.b, q.positions, q.max, q.prm->GetCoupe())
                                    : InterDroite(b, *q.a, *q.b, q.positions, q.max);
        case OpPers::kInterBip2:
            return q.droite != nullptr ? InterBip2(b, *q.droite, q.positions, q.max) : 0;
        default:
            return PersGenre::Requete(op, element, q);
    }
}

}  // namespace kiv::perspective
