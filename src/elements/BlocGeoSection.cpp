// The block's edges for visitors, its trace on the view's work plane, and
// the picking of its nearest edge and face.
#include <cstdint>

#include "database/DessinBDD.h"
#include "database/PACoupePlan.h"
#include "database/ProcDessin.h"
#include "elements/BlocGeo.h"
#include "elements/Section.h"
#include "geometry/Droite.h"
#include "geometry/Intersection.h"

using kiv::database::Contexte;
using kiv::database::DessinBDD;
using kiv::database::GetServicesTrace;

namespace {

// The section cutter on the context's work plane.
Section SectionTravail(DessinBDD& contexte) {
    XPoint3 origine;
    XVecteur3 normale;
    // The work plane is read from the view at each call and not cached, so a section always
    // follows the plane current at that moment.
    contexte.GetPlanTravail(origine, normale);
    Section s;
    s.Init(origine, normale);
    return s;
}

// Bit n of the mask drops face n: a mask of 0x12 has bits 1 and 4 set and excludes faces 1 and 4.
// The range test must come before the shift, which is undefined for a negative or too large count;
// a number outside 0 to 31 therefore counts as not excluded.
bool Exclue(uint32_t exclues, int32_t face) {
    return face >= 0 && face < 32 && (exclues & (1u << face)) != 0;
}

}  // namespace

// Edges go out as bottom ring, top ring, then verticals, in the database frame. This is not the
// edge numbering, where the verticals are 4 to 7, so a visitor cannot take its call count for an
// edge number.
int16_t BlocGeo::DoExplosion(ProcAction& visitor) {
    XPoint3 b[4];
    XPoint3 t[4];
    GetPtBasHaut(b, t);
    for (int i = 0; i < 4; ++i)
        visitor.ActionSeg(b[i], b[(i + 1) & 3]);
    for (int i = 0; i < 4; ++i)
        visitor.ActionSeg(t[i], t[(i + 1) & 3]);
    for (int i = 0; i < 4; ++i)
        visitor.ActionSeg(b[i], t[i]);
    return 0;
}

int16_t BlocGeo::DoTrace(ProcDessin& visitor) {
    const bool sectionDabord = visitor.GreenFirst() != 0;
    if (sectionDabord)
        DoExplosionGreen(visitor);
    // The pen is set here, after any section drawn first, because DoExplosionGreen leaves the
    // work-plane colour selected and the edges would inherit it.
    visitor.ActionPlume(0, 0, GetCouleur(visitor.GetCouleurPropre()), GetPattern());
    DoExplosion(visitor);
    if (!sectionDabord)
        DoExplosionGreen(visitor);
    return 0;
}

int16_t BlocGeo::DoExplosionGreen(ProcDessin& visitor) {
    DessinBDD* contexte = visitor.GetContexte();
    // Without a view there is no work plane to cut with, so the visitor receives nothing, not even
    // a pen change.
    if (contexte == nullptr)
        return 0;
    const Section section = SectionTravail(*contexte);
    visitor.ActionPlume(0, 0, GetServicesTrace().CouleurPlanTravail(), GetPattern());
    ElemSec pieces[Section::kNbPieceBloc];
    const int32_t n = section.Coupe(*this, pieces, Section::kNbPieceBloc);
    for (int32_t i = 0; i < n; ++i)
        visitor.ActionSeg(pieces[i].GetDebut(), pieces[i].GetFin());
    return 0;
}

int16_t BlocGeo::CoupeGreen(TDessin* dessin) {
    // Starts at 0 so that the answer is "not cut" when the test visitor never writes to it.
    unsigned char coupe = 0;
    PAInGreen test(dessin, &coupe);
    DoExplosionGreen(test);
    return coupe;
}

// Both arrays need room for Section::kNbPieceBloc points. Entries at the same index are the two
// ends of one piece, and entries from the returned count on are left untouched.
int32_t BlocGeo::GetSegGreen(TDessin* dessin, XPoint3* debuts, XPoint3* fins) {
    DessinBDD* contexte = Contexte(dessin);
    if (contexte == nullptr)
        return 0;
    const Section section = SectionTravail(*contexte);
    ElemSec pieces[Section::kNbPieceBloc];
    const int32_t n = section.Coupe(*this, pieces, Section::kNbPieceBloc);
    for (int32_t i = 0; i < n; ++i) {
        debuts[i] = pieces[i].GetDebut();
        fins[i] = pieces[i].GetFin();
    }
    return n;
}

void BlocGeo::TraceGreen(TDessin* dessin) {
    DessinBDD* contexte = Contexte(dessin);
    if (contexte == nullptr)
        return;
    XPoint3 debuts[Section::kNbPieceBloc];
    XPoint3 fins[Section::kNbPieceBloc];
    const int32_t n = GetSegGreen(dessin, debuts, fins);
    int16_t type = 0;
    int16_t epaisseur = 0;
    uint32_t couleur = 0;
    // The current pen is saved before the work-plane colour replaces it, and goes back after
    // EndPath; a return added in between would leave the view with the wrong pen.
    contexte->GetPen(type, epaisseur, couleur);
    contexte->SelectPen(0, 0, GetServicesTrace().CouleurPlanTravail());
    contexte->StartPath();
    for (int32_t i = 0; i < n; ++i)
        contexte->DrawSegTrav(&debuts[i], &fins[i]);
    if (Is(ElemFlag::kSelection)) {
        const uint32_t marque = GetServicesTrace().CouleurSelection();
        for (int32_t i = 0; i < n; ++i) {
            contexte->DrawMarker(&debuts[i], 7, marque);
            contexte->DrawMarker(&fins[i], 7, marque);
        }
    }
    contexte->EndPath();
    contexte->SelectPen(type, epaisseur, couleur);
}

// --- picking ---

int32_t BlocGeo::SegProche(XPoint3* p, TDessin* dessin) {
    if (p == nullptr)
        return -1;
    DessinBDD* contexte = Contexte(dessin);
    XPlan travail;
    if (contexte != nullptr) {
        XPoint3 origine;
        XVecteur3 normale;
        contexte->GetPlanTravail(origine, normale);
        travail.Init(origine, normale);
    }
    // The starting bound doubles as a limit: if no edge comes nearer than this, the answer stays
    // -1.
    double meilleure = 2e20;
    int32_t resultat = -1;
    for (uint32_t e = 0; e < kNbSegment; ++e) {
        XPoint3 a;
        XPoint3 b;
        GetSegment(e, a, b);
        double d = 0.0;
        if (contexte != nullptr) {
            XDroiteInfinie ligne;
            ligne.Init(a, b);
            XPoint3 coupe;
            // The crossing is sought on the edge's infinite line, not between its ends: an edge
            // from z = 0 to z = 2500 still competes at z = 3000 when the work plane lies there. An
            // edge parallel to the plane has no such point and is skipped.
            if (travail.EstParallele(b - a) || !ligne.Intersection(travail, coupe))
                continue;
            d = Distance(*p, coupe);
        } else {
            d = DisPtDroite(&a, &b, p);
        }
        // The strict comparison keeps the lowest edge number when two are equally near.
        if (d < meilleure) {
            meilleure = d;
            resultat = int32_t(e);
        }
    }
    return resultat;
}

int32_t BlocGeo::FaceProche(XPoint3* p, TDessin* dessin, uint32_t exclues) {
    if (p == nullptr)
        return -1;
    double meilleure = 2e20;
    int32_t resultat = -1;
    DessinBDD* contexte = Contexte(dessin);
    // With a view, only faces that leave a piece on the work plane compete, so a block the plane
    // misses answers -1 and does not fall back on the face planes below.
    if (contexte != nullptr) {
        const Section section = SectionTravail(*contexte);
        ElemSec pieces[Section::kNbPieceBloc];
        const int32_t n = section.Coupe(*this, pieces, Section::kNbPieceBloc);
        for (int32_t i = 0; i < n; ++i) {
            const int32_t face = pieces[i].GetFace();
            if (Exclue(exclues, face))
                continue;
            const double d = DisPtDroite(&pieces[i].GetDebut(), &pieces[i].GetFin(), p);
            if (d < meilleure) {
                meilleure = d;
                resultat = face;
            }
        }
        return resultat;
    }
    for (uint32_t f = 0; f < kNbFace; ++f) {
        if (Exclue(exclues, int32_t(f)))
            continue;
        XPlan plan;
        GetPlan(plan, f);
        // A face without a usable plane has no distance to compare and must not win.
        if (plan.EstVide())
            continue;
        const double d = plan.Distance(*p);
        if (d < meilleure) {
            meilleure = d;
            resultat = int32_t(f);
        }
    }
    return resultat;
}

int32_t BlocGeo::Face2LatProche(int16_t f, XPoint3* p, TDessin* dessin, uint32_t exclues) {
    DessinBDD* contexte = Contexte(dessin);
    // Unlike FaceProche, a view is required here, since it decides between the two ways of
    // measuring.
    if (p == nullptr || contexte == nullptr || f < 0 || uint32_t(f) >= kNbFace)
        return -1;
    // For f = 1 the opposite is 3, so the candidates are 0, 2, 4 and 5.
    uint32_t candidates[4];
    GetFaceLateral(uint32_t(f), candidates);
    auto candidate = [&](int32_t face) {
        for (uint32_t c : candidates)
            if (int32_t(c) == face)
                return true;
        return false;
    };
    double meilleure = 2e20;
    int32_t resultat = -1;
    if (contexte->IsProjVerticale()) {
        XPoint3 b[4];
        XPoint3 t[4];
        GetPtBasHaut(b, t);
        // In this projection only the lateral faces are measured: f = 1 leaves 0 and 2 in the
        // running, while f = 4 leaves all four.
        for (int32_t l = 0; l < 4; ++l) {
            if (Exclue(exclues, l))
                continue;
            // Each lateral plane is taken through Tl, Bl and the next bottom corner; the mask
            // wraps the last one, so face 3 uses T3, B3 and B0.
            const double d = DisPtPlan(&t[l], &b[l], &b[(l + 1) & 3], p);
            if (d < meilleure && candidate(l)) {
                meilleure = d;
                resultat = l;
            }
        }
        return resultat;
    }
    const Section section = SectionTravail(*contexte);
    ElemSec pieces[Section::kNbPieceBloc];
    const int32_t n = section.Coupe(*this, pieces, Section::kNbPieceBloc);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t face = pieces[i].GetFace();
        if (Exclue(exclues, face))
            continue;
        const double d = DisPtDroite(&pieces[i].GetDebut(), &pieces[i].GetFin(), p);
        // The bound drops only when the face is also a candidate; otherwise f itself or its
        // opposite, being nearer, would shut out the valid faces.
        if (d < meilleure && candidate(face)) {
            meilleure = d;
            resultat = face;
        }
    }
    return resultat;
}
