/*
 * Turns a block and its openings into the objects, volumes and masks of the hidden-line run, and
 * estimates the room they need. Operation dispatches the requests; the object paths draw the body
 * first, then the reveals of the openings, cut by masks computed from a temporary pierced volume.
 * The temporaries sit in shared places (VolPers::fAuxil, EqPers::fAuxil, PersObj::fAuxil and
 * static zones), so a user must be done with one before calling something that fills it again, and
 * two threads cannot run this work at once. Sub-groups follow one pattern: open, fill, then attach
 * to the parent.
 */
#include "perspective/BlocPers.h"

#include <new>

#include "database/BaseDD.h"
#include "database/ProcAction.h"
#include "elements/MultiFace.h"
#include "elements/Ouv.h"
#include "geometry/Envelope.h"
#include "perspective/BilanPers.h"
#include "perspective/BlocCoupe.h"
#include "perspective/BlocInter.h"
#include "perspective/EqListe.h"
#include "perspective/GenresPers.h"
#include "perspective/Faclip.h"
#include "perspective/MultiFacePers.h"
#include "perspective/PFace4.h"
#include "perspective/PersFac.h"
#include "perspective/PersGroupe.h"
#include "perspective/PersSeg.h"
#include "perspective/PrmPers.h"
#include "perspective/VolBloc.h"
#include "perspective/VolGroupe.h"
#include "perspective/VolTrou.h"

namespace kiv::perspective {

namespace {

// Bug1 and Bug2 differ only in the class code they report. Neither ends the operation: the caller
// decides whether to return or, as with a face that is not plane, to carry on.
void Bug1(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPrsBloc, kClasseBloc1);
}
void Bug2(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPrsBloc, kClasseBloc2);
}

// Visits the block's children and passes on those of type kOuv. The visitor cannot stop the walk,
// which is why IsInStone keeps a flag and returns at once for the remaining openings.
template <class F>
void PourOuvertures(Bloc& b, F f) {
    b.PourEnfants([&](ElemBase* c) {
        if (c->GetType() == ElemType::kOuv)
            f(*static_cast<Ouv*>(c));
    });
}

// The four facets of a block face that is not plane: corners i, i+1, i+2
// and corner i+3 brought onto the plane of the first three, along the line
// to the observer (or the observer's direction), else straight onto it.
void QuatreFacettes(const PFace4& face, const PVec3& obs, XPoint3 (*out)[4]) {
    // With i = 3 the corners asked for are 3, 4, 5 and 6, so the loop relies on PFace4::GetPoint
    // going round its four corners.
    for (int32_t i = 0; i < 4; ++i) {
        const XPoint3 a = face.GetPoint(i);
        const XPoint3 b = face.GetPoint(i + 1);
        const XPoint3 c = face.GetPoint(i + 2);
        XPoint3 d = face.GetPoint(i + 3);
        XPlan plan;
        plan.Init(a, b, c);
        XPoint3 sur;
        bool pose = false;
        // Moved along its own sight line, the fourth corner keeps its place in the picture. An
        // observer at a point gives a line through that point; an observer given as a direction
        // gives a parallel line through d.
        if (obs.IsPoint())
            pose = plan.Intersec(d, obs.GetPoint(), sur);
        else if (obs.IsVecteur())
            pose = plan.Intersec(d, d + obs.GetVecteur(), sur);
        // The straight projection also serves when the sight line does not meet the plane, so the
        // facet handed out is plane in either case.
        d = pose ? sur : plan.Projette(d);
        out[i][0] = a;
        out[i][1] = b;
        out[i][2] = c;
        out[i][3] = d;
    }
}

// Places a block volume at the group's next record with all the room left.
VolBloc* PlaceVolBloc(VolGroupe& g) {
    // The record is built in place but the group does not count it yet. The caller checks
    // beforehand that VolBloc::EvalueTaille() fits, adds the holes into the room given here, then
    // calls AjouteLeSuivant.
    const uint32_t libre = g.GetTailleDispo();
    VolBloc* v = new (g.GetSuivant()) VolBloc();
    v->SetTaille(libre);
    return v;
}

// The three mask lists of one opening's reveals, reused from one opening to
// the next.
constexpr uint32_t kTailleListeOuv = 20000;
// Raw bytes in which ListeVide builds its records, hence the alignment. Being static, they allow
// one CreeObjPourUneOuv at a time: a nested call would overwrite the lists of the outer one.
alignas(8) char gListeO[kTailleListeOuv];
alignas(8) char gListeS[kTailleListeOuv];
alignas(8) char gListeH[kTailleListeOuv];

// The size given to Init is the constant, not a measure of the argument, so `zone` must have at
// least kTailleListeOuv bytes. The fixed kPA entry goes in before the masks.
EqListe* ListeVide(char* zone) {
    EqListe* l = new (zone) EqListe();
    l->Init(kTailleListeOuv, kCA);
    l->AjouteFixe(kPA);
    return l;
}

// Called by whoever has filled EqPers::fAuxil once the cutting is done, so that no masks of one
// block or opening remain for the next user.
void ViderAuxil() {
    if (EqPers::fAuxil != nullptr)
        EqPers::fAuxil->Init(kCA);
}
void ViderVolAuxil() {
    if (VolPers::fAuxil != nullptr)
        VolPers::fAuxil->Init();
}

Envelope Boite(Bloc& b) {
    XPoint3 lo, hi;
    b.GetEncombrement(&lo, &hi);
    Envelope e;
    e.InitMinMax(lo, hi);
    return e;
}

}  // namespace

// --- attributes -------------------------------------------------------------------------

Attribut AttributPers(ElemBase& e) {
    Attribut a;
    a.SetCouleurSeg(e.GetCouleurSeg());
    a.SetCouleurFac(e.GetCouleurFac());
    a.SetTexture(e.GetTexture());
    a.SetEpais(e.GetEpaisseur());
    a.SetBrosse(e.GetBrosse());
    a.SetLayer(e.GetCalque());
    a.SetId(e.GetID());
    a.SetBase(e.GetBase());
    return a;
}

// Fixed colours of the run win over the element's own. Segments are built with this form, whereas
// CreeFac and CreeObjBis build their faces with the plain one and so with the element's own face
// colour.
Attribut AttributPers(ElemBase& e, const PrmPers& prm) {
    Attribut a = AttributPers(e);
    if (prm.IsCouleurSegFixe())
        a.SetCouleurSeg(prm.GetCouleurSegFixe());
    if (prm.IsCouleurFacFixe())
        a.SetCouleurFac(prm.GetCouleurFacFixe());
    return a;
}

// --- openings ---------------------------------------------------------------------------

void GetTableauOuv(const Ouv& ouv, XPoint3* avant, XPoint3* arriere) {
    ouv.GetTableau(avant, arriere);
}

// Null `tests` selects the form of CreeVol that is not given the block's faces, as the filters and
// IsInStone want it; CreeMasqueExt passes its six planes.
void CreeTrouOuv(const Ouv& ouv, VolTrou& trou, const XPlan* tests) {
    trou.SetTailleMini();
    if (tests != nullptr)
        CreeVol(const_cast<Ouv&>(ouv), tests, trou);
    else
        CreeVol(const_cast<Ouv&>(ouv), trou);
}

// --- the edge table ---------------------------------------------------------------------

const BlocPers::Arete BlocPers::kAretes[12] = {
    {0, 1, 0x1},   {1, 2, 0x2},   {2, 3, 0x4},   {3, 0, 0x8},    // bottom ring
    {4, 5, 0x100}, {5, 6, 0x200}, {6, 7, 0x400}, {7, 4, 0x800},  // top ring
    {0, 4, 0x10},  {1, 5, 0x20},  {2, 6, 0x40},  {3, 7, 0x80},   // verticals
};

// --- geometry ---------------------------------------------------------------------------

void BlocPers::CreeVol(Bloc& b, VolBloc& v) {
    // Builds the body without holes; the callers add those afterwards. It starts from the eight
    // corners and then adjusts the faces that a multi-face replaces.
    XPoint3 bas[4], haut[4];
    b.GetPtBasHaut(bas, haut);
    v.Init(bas, haut);
    // Element face 4 (bottom) onto run face 0, 0..3 onto 1..4, 5 onto 5.
    static constexpr int16_t kOrdre[6] = {4, 0, 1, 2, 3, 5};
    for (int32_t i = 0; i < 6; ++i) {
        auto* mf = static_cast<MultiFace*>(b.GetEnfantMultiFace(kOrdre[i]));
        if (mf == nullptr)
            continue;
        // Each point of the multi-face is given to Epaissir before the face is unset, so the
        // volume takes its relief into account. For i = 2 the table gives element face 1, whose
        // points thicken run face 2.
        for (uint32_t p = 0; p < mf->GetNbPoint(); ++p)
            v.Epaissir(i, mf->GetPoint(p));
        v.UnSetFace(i);
    }
    v.SetProprio(static_cast<int32_t>(b.GetID()));
}

// Counts four reveals for each opening plus the pieces of the faces that no multi-face replaces.
// With 2 openings and six faces of 2 by 3 pieces this gives 8 + 36 = 44. GetTailleFac and
// GetTailleObj reserve room from this count, so a change to the cutting in CreeFacSeul must be
// followed here.
uint32_t BlocPers::GetNbFacPers(Bloc& b) {
    uint32_t n = 4 * b.GetNbOuverture();
    for (int32_t f = 0; f < 6; ++f) {
        if (b.GetEnfantMultiFace(FaceElement(f)) != nullptr)
            continue;
        PFace4 face;
        Contour1Face(b, face, f);
        n +=
            uint32_t(face.GetNbSousFaceH(kPasFacette)) * uint32_t(face.GetNbSousFaceV(kPasFacette));
    }
    return n;
}

// --- edges and faces --------------------------------------------------------------------

void BlocPers::CreeSegSeul(Bloc& b, PrmPers& prm, const Attribut& a) {
    // The block hides its own edges: its masks are built into the shared auxiliary list through
    // p2, the edges are cut by them, and `prm` only receives what is left. The list is emptied at
    // the end.
    PrmPers p2;
    p2.InitSp1(prm, EqPers::fAuxil);
    b.CreeMasque(p2);
    // Corners 0 to 3 are the bottom and 4 to 7 the top, the numbering that kAretes uses; its row
    // {1, 5, 0x20} is thus the vertical at corner 1.
    XPoint3 c[8];
    b.GetPtBasHaut(c, c + 4);
    for (const Arete& ar : kAretes) {
        if (!b.VisibiliteIs(ar.bit))
            continue;
        PersSeg s;
        s.SetTailleMini();
        s.Init(c[ar.debut], c[ar.fin], a);
        if (p2.GetMasque() != nullptr)
            s.PartVisible(*p2.GetMasque());
        // An edge that is wholly hidden is dropped here and takes no room in the group.
        if (!s.EstVide() && prm.GetObjet() != nullptr)
            prm.GetObjet()->Ajoute(s);
    }
    ViderAuxil();
}

// Writes the element's face number into `a` before each face, so that the pieces can be traced
// back to it. The caller's attribute therefore comes back changed, holding the last number set.
void BlocPers::CreeFacSeul(Bloc& b, PrmPers& prm, Attribut& a) {
    PrmPers p2;
    p2.InitSp5(prm, EqPers::fAuxil);
    if (p2.GetMasque() != nullptr)
        p2.GetMasque()->AjouteFixe(kPA);
    b.CreeMasque(p2);
    PersGroupe* g = prm.GetObjet();
    const auto Emet = [&](const XPoint3* quatre) {
        PersFac f;
        f.SetTailleMini();
        f.Init(quatre, a);
        if (p2.GetMasque() != nullptr)
            f.PartVisible(*p2.GetMasque());
        if (g != nullptr)
            g->Ajoute(f);
    };
    for (int32_t n = 0; n < 6; ++n) {
        const int16_t k = FaceElement(n);
        if (b.GetEnfantMultiFace(k) != nullptr)
            continue;
        a.SetSousId(k);
        PFace4 face;
        Contour1Face(b, face, n);
        if (face.EstCoplanaire()) {
            // The face is cut into h bands, and each band is then cut on its own, so the number of
            // pieces can differ between bands on a face that is not a rectangle. Two bands of 3
            // and 2 pieces emit 5 facets.
            const int32_t h = face.GetNbSousFaceH(kPasFacette);
            for (int32_t i = 0; i < h; ++i) {
                PFace4 bande;
                face.GetSousFaceH(bande, i, h);
                const int32_t v = bande.GetNbSousFaceV(kPasFacette);
                for (int32_t j = 0; j < v; ++j) {
                    PFace4 piece;
                    bande.GetSousFaceV(piece, j, v);
                    Emet(piece.GetPoints());
                }
            }
        } else {
            // The report does not stop the drawing: the four plane facets stand in for the face
            // and go out without being cut into bands.
            Bug2(1031, 1451);
            XPoint3 quatre[4][4];
            QuatreFacettes(face, prm.GetObs(), quatre);
            for (auto& q : quatre)
                Emet(q);
        }
    }
    ViderAuxil();
}

int16_t BlocPers::CreeSeg(Bloc& b, PrmPers& prm) {
    // The body and its reveals are drawn into a sub-object of the caller's group, attached by
    // AjouteSousObjet once they are in. If it cannot be opened, the block is reported and skipped;
    // the result is 0 then too, so callers cannot tell the two apart by it.
    PrmPers p2;
    if (p2.InitSousObjet(prm) == 0) {
        Bug2(218, 1190);
        return 0;
    }
    const Attribut a = AttributPers(b, prm);
    CreeSegSeul(b, p2, a);
    PourOuvertures(b, [&](Ouv& o) { TableauSeg(b, p2, a, o); });
    prm.AjouteSousObjet();
    return 0;
}

int16_t BlocPers::CreeFac(Bloc& b, PrmPers& prm) {
    PrmPers p2;
    if (p2.InitSousObjet(prm) == 0) {
        Bug2(219, 1492);
        return 0;
    }
    Attribut a = AttributPers(b);
    CreeFacSeul(b, p2, a);
    PourOuvertures(b, [&](Ouv& o) { TableauFac(b, p2, a, o); });
    prm.AjouteSousObjet();
    return 0;
}

// --- reveals ----------------------------------------------------------------------------

namespace {

// The four reveals of the opening, then its front and back faces.
template <class F>
void PourQuadrilateres(const Ouv& o, F f) {
    // Reveal i joins front edge i, i + 1 to the same back edge, the index going round: reveal 3
    // uses corners 3 and 0. The visitor gets 0 to 3 for the reveals, 4 for the front and 5 for the
    // back.
    XPoint3 av[4], ar[4];
    GetTableauOuv(o, av, ar);
    for (int32_t i = 0; i < 4; ++i) {
        const XPoint3 q[4] = {av[i], av[(i + 1) % 4], ar[(i + 1) % 4], ar[i]};
        f(q, i);
    }
    f(av, 4);
    f(ar, 5);
}

// The planes against which IsTableau judges whether a quadrilateral is to be drawn, taken from the
// body before it is pierced.
void TestsSansOuv(Bloc& b, XPlan* tests) {
    VolBloc v;
    v.InitSansOuv(b);
    v.FaceTestTableaux(tests);
}

}  // namespace

// Trouer must come before the outline is taken: the lines then follow what the cut leaves of the
// quadrilateral, not its full shape.
void BlocPers::TableauSeg(Bloc& b, PrmPers& prm, const Attribut& a, Ouv& ouv) {
    XPlan tests[6];
    TestsSansOuv(b, tests);
    PourQuadrilateres(ouv, [&](const XPoint3* q, int32_t) {
        if (!VolBloc::IsTableau(tests, q))
            return;
        PersFac f;
        f.SetTailleMini();
        f.Init(q, a);
        Trouer(b, tests, f, prm, ouv);
        if (prm.GetObjet() != nullptr)
            f.GetSegContour(*prm.GetObjet());
    });
}

// Same selection and same cut as TableauSeg, but the remaining facet itself is stored instead of
// its outline.
void BlocPers::TableauFac(Bloc& b, PrmPers& prm, const Attribut& a, Ouv& ouv) {
    XPlan tests[6];
    TestsSansOuv(b, tests);
    PourQuadrilateres(ouv, [&](const XPoint3* q, int32_t) {
        if (!VolBloc::IsTableau(tests, q))
            return;
        PersFac f;
        f.SetTailleMini();
        f.Init(q, a);
        Trouer(b, tests, f, prm, ouv);
        if (prm.GetObjet() != nullptr)
            prm.GetObjet()->Ajoute(f);
    });
}

// Cuts the facet by the masks of the block pierced by the openings other than `ouv`. It uses both
// auxiliaries and leaves them empty: the volume goes once its masks are computed, the masks once
// the facet is cut. Callers must not keep anything of their own there. If either is missing, the
// facet stays whole.
void BlocPers::Trouer(Bloc& b, const XPlan* tests, PersFac& f, PrmPers& prm, Ouv& ouv) {
    if (VolPers::fAuxil == nullptr || EqPers::fAuxil == nullptr)
        return;
    PrmPers p2;
    p2.InitSp1(prm, EqPers::fAuxil);
    CreeVolumeS(b, tests, *VolPers::fAuxil, &ouv);
    VolPers::fAuxil->CalculMasque(p2);
    ViderVolAuxil();
    f.PartVisible(*EqPers::fAuxil);
    ViderAuxil();
}

// True means that the quadrilateral passed the IsTableau test, even if the cuts left nothing of it
// or there is no group to write to. CreeObjPourUneOuv relies on this to skip the remaining work
// for a refused reveal.
bool BlocPers::TableauObj(Bloc& b, const XPlan* tests, PrmPers& prm, const XPoint3* quatre,
                          const Attribut& fac, const Attribut& seg, Ouv& ouv, const EqListe* filtre,
                          const EqListe* autres) {
    if (!VolBloc::IsTableau(tests, quatre))
        return false;
    PersFac f;
    f.SetTailleMini();
    f.Init(quatre, seg);
    Trouer(b, tests, f, prm, ouv);
    if (autres != nullptr)
        f.PartVisible(*autres);
    PersGroupe* g = prm.GetObjet();
    if (g == nullptr)
        return true;
    // The outline is taken while the facet still carries the segment attribute it was built with.
    // The face attribute replaces it only afterwards, for the facet itself; swapping the two steps
    // would give the lines the face's attribute.
    if (prm.IsSeg())
        f.GetSegContour(*g, filtre);
    if (prm.IsFac()) {
        f.SetAttribut(fac);
        g->Ajoute(f);
    }
    return true;
}

// Draws one opening in a sub-object of its own: the front and back, then the four reveals, then
// the lines where each reveal meets the block's faces. O cuts the quadrilaterals. S and H cut only
// those lines; S holds for the whole opening, while H is made again for each reveal.
void BlocPers::CreeObjPourUneOuv(Bloc& b, Ouv& ouv, const EqListe* filtre, const Attribut& fac,
                                 const Attribut& seg, PrmPers& prm, const XPlan* tests) {
    PrmPers p2;
    if (p2.InitSousObjet(prm) == 0) {
        Bug2(220, 1535);
        return;
    }
    EqListe* O = ListeVide(gListeO);
    EqListe* S = ListeVide(gListeS);
    EqListe* H = ListeVide(gListeH);
    PrmPers pO, pS, pH;
    pO.InitSp2(p2, O);
    pS.InitSp3(p2, S);
    pH.InitSp4(p2, H);
    VolGroupe* aux = VolPers::fAuxil;

    // O: the masks of the other openings.
    if (aux != nullptr) {
        CreeVolumeS(b, tests, *aux, &ouv);
        aux->CalculMasque(pO);
        // Must be empty before TableauObj, which goes through Trouer and fills the same auxiliary
        // volume again.
        ViderVolAuxil();
    }
    XPoint3 av[4], ar[4];
    GetTableauOuv(ouv, av, ar);
    TableauObj(b, tests, p2, av, fac, seg, ouv, filtre, O);
    TableauObj(b, tests, p2, ar, fac, seg, ouv, filtre, O);

    // S: the block pierced by every opening but this one.
    S->Init(kTailleListeOuv, kCA);
    S->AjouteFixe(kPA);
    if (aux != nullptr) {
        CreeVolumeOuvSauf(b, tests, *aux, &ouv);
        aux->CalculMasque(pS);
        ViderVolAuxil();
    }
    for (int32_t i = 0; i < 4; ++i) {
        const XPoint3 q[4] = {av[i], av[(i + 1) % 4], ar[(i + 1) % 4], ar[i]};
        // The plane of the reveal, from three of its corners; it is what the six faces are crossed
        // with further down.
        XPlan P;
        P.Init(q[0], q[1], q[2]);
        if (!TableauObj(b, tests, p2, q, fac, seg, ouv, filtre, O))
            continue;
        // H starts afresh for each reveal because the index i goes into the hole built below, so
        // the masks of one reveal do not hold for the next.
        H->Init(kTailleListeOuv, kCA);
        H->AjouteFixe(kPA);
        if (aux != nullptr) {
            CreeVolumeOuvS(b, tests, *aux, &ouv, i);
            aux->CalculMasque(pH);
            ViderVolAuxil();
        }
        if (!p2.IsSeg() || p2.GetObjet() == nullptr)
            continue;
        // Where the reveal meets the block's faces.
        for (int32_t n = 0; n < 6; ++n) {
            PFace4 face;
            Contour1Face(b, face, n);
            PersFac ff;
            ff.SetTailleMini();
            ff.Init(face, fac);
            ff.SetCoupe(kVI);
            int32_t uv[4];
            // A crossing comes back as two index pairs into the facet's points: uv[0], uv[1] for
            // one end and uv[2], uv[3] for the other. A face without such a crossing is passed
            // over.
            if (!ff.GetBipoint(uv, P))
                continue;
            const XPoint3 d = ff.GetPoint(uv[0], uv[1]);
            const XPoint3 e = ff.GetPoint(uv[2], uv[3]);
            // A plane that only touches the face at a point gives two equal ends, which make no
            // line.
            if (d == e)
                continue;
            PersSeg s;
            s.SetTailleMini();
            s.Init(d, e, seg);
            s.PartVisible(*S);
            // The line is cut by S and then by H, and only what survives both is stored. The tests
            // in between avoid cutting or storing an empty segment.
            if (!s.EstVide())
                s.PartVisible(*H);
            if (!s.EstVide())
                p2.GetObjet()->Ajoute(s);
        }
    }
    prm.AjouteSousObjet();
}

int16_t BlocPers::CreeObj(Bloc& b, PrmPers& prm) {
    return CreeObjBis(b, prm, nullptr, 2);
}

// `tous` 2 stands for the plain form: every opening takes part.
int16_t BlocPers::CreeObjBis(Bloc& b, PrmPers& prm, EqPers* clip, unsigned char tous) {
    if (!prm.IsSeg() && !prm.IsFac())
        return 0;
    PrmPers p2;
    if (p2.InitSousObjet(prm) == 0) {
        // The two references tell in the report whether the plain or the clipped entry failed.
        if (tous == 2)
            Bug2(221, 1602);
        else
            Bug2(570, 1643);
        return 0;
    }
    Attribut fac = AttributPers(b);
    const Attribut seg = AttributPers(b, prm);
    if (p2.IsSeg())
        CreeSegSeul(b, p2, seg);
    if (p2.IsFac())
        CreeFacSeul(b, p2, fac);
    if (b.GetNbOuverture() > 0) {
        // The filter for the reveals' outlines comes from the body without openings. It is the
        // same for each opening, so it is built once, in a stack zone that lasts as long as the
        // walk below.
        alignas(8) char zone[1024];
        EqListe* L = new (zone) EqListe();
        L->Init(sizeof(zone), kCA);
        L->AjouteFixe(kPA);
        VolBloc sans;
        sans.InitSansOuv(b);
        sans.CalculMasqueFiltre(*L);
        VolBloc B;
        B.SetTailleMini();
        CreeVol(b, B);
        XPlan tests[6];
        B.FaceTestTableaux(tests);
        PourOuvertures(b, [&](Ouv& o) {
            // An opening without reveals draws nothing of its own. It still pierces the volumes
            // that cut the others, since CreeVolumeS leaves out only the opening being drawn.
            if (o.IsOuvSansTab())
                return;
            if (tous != 2 && !o.IsChildForPers(clip, tous))
                return;
            CreeObjPourUneOuv(b, o, L, fac, seg, p2, tests);
        });
    }
    prm.AjouteSousObjet();
    return 0;
}

namespace {

// The objects that `objets` emits, hidden by the masks that `masques` has
// just added to the run's list and then added to the run's result group;
// without new masks, emitted into the run's group directly.
template <class Masques, class Objets>
void ObjetsMasques(PrmPers& prm, Masques masques, Objets objets) {
    EqListe* l = prm.GetMasque();
    // The count before and after masques() shows whether masks were added. If not, or without a
    // list or auxiliary group, the objects need no further cut and go straight to the run's group.
    const int32_t avant = l != nullptr ? l->GetNbElem() : 0;
    masques();
    if (l == nullptr || l->GetNbElem() == avant || PersObj::fAuxil == nullptr) {
        objets(prm);
        if (prm.GetObjet() != nullptr)
            prm.GetObjet()->KillDoubleSeg();
        return;
    }
    // The first mask just added.
    const EqPers* premier = l->GetFirst();
    for (int32_t i = 1; i < avant && premier != nullptr; ++i)
        premier = l->GetNext(premier);
    // The copy differs from `prm` in its destination, the shared auxiliary group. That group is
    // emptied before and after, so `objets` must not use it as scratch space.
    PrmPers copie(prm);
    PersObj::fAuxil->Init();
    copie.SetObjet(PersObj::fAuxil);
    objets(copie);
    // Doubled segments go before the visibility pass, so an edge emitted twice is cut and stored
    // once.
    PersObj::fAuxil->KillDoubleSeg();
    copie.SetObjet(PersObj::fAuxil);
    copie.CalculVisibleOnce(premier, prm.GetObjet());
    PersObj::fAuxil->Init();
}

}  // namespace

int16_t BlocPers::CreeObjMasque(Bloc& b, PrmPers& prm) {
    ObjetsMasques(
        prm, [&] { b.CreeMasque(prm); }, [&](PrmPers& p) { CreeObj(b, p); });
    return 0;
}

int16_t BlocPers::CreeObjMasqueBis(Bloc& b, PrmPers& prm, EqPers* clip, unsigned char tous) {
    ObjetsMasques(
        prm,
        [&] {
            // A transparent block adds no masks to the run's list, which sends ObjetsMasques down
            // its direct branch.
            if (!b.IsTransparent())
                CreeMasqueBis(b, prm, clip, tous);
        },
        [&](PrmPers& p) { CreeObjBis(b, p, clip, tous); });
    return 0;
}

// Draws the block, then the children that IsChildForPers accepts for the run's clip and `tous`.
// Only a head of family opens a sub-object, which then holds the whole family; another block
// writes straight into the group it was given.
int16_t BlocPers::FCreeObj(Bloc& b, PrmPers& prm, unsigned char tous) {
    EqPers* clip = prm.GetClip();
    const auto Famille = [&](PrmPers& p) {
        CreeObjBis(b, p, clip, tous);
        b.PourEnfants([&](ElemBase* c) {
            if (c->IsChildForPers(clip, tous))
                c->FCreeObj(p, tous);
        });
    };
    if (!b.IsChefDeFamille()) {
        Famille(prm);
        return 0;
    }
    PrmPers p2;
    if (p2.InitSousObjet(prm) == 0) {
        Bug2(578, 2469);
        return 0;
    }
    Famille(p2);
    prm.AjouteSousObjet();
    return 0;
}

int16_t BlocPers::FCreeObjMasque(Bloc& b, PrmPers& prm, EqPers* clip, unsigned char tous) {
    const auto Famille = [&](PrmPers& p) {
        CreeObjMasqueBis(b, p, clip, tous);
        b.PourEnfants([&](ElemBase* c) {
            // The clip is cast down without a check, so it must be null or really an EqListe, as
            // it is when the call comes through Operation.
            if (c->IsChildForPers(clip, tous))
                c->FCreeObjMasque(p, static_cast<EqListe*>(clip), tous);
        });
    };
    if (!b.IsChefDeFamille()) {
        Famille(prm);
        return 0;
    }
    PrmPers p2;
    if (p2.InitSousObjMasque(prm, prm.GetCacheInt()) == 0) {
        Bug2(572, 2036);
        return 0;
    }
    // The family's global mask is made in the sub-run before its members add their own masks and
    // objects.
    b.CreeMasqueGlobal(p2);
    Famille(p2);
    prm.AjouteSousObjMasque();
    // The mark that the observer stands in the material was set on p2 and would be lost with it,
    // so it is copied back to the caller's settings.
    prm.SetObsInStone(p2);
    return 0;
}

// --- volumes with chosen holes ----------------------------------------------------------

namespace {

template <class Trous>
void VolumeDansGroupe(Bloc& b, VolGroupe& g, int32_t reference, int32_t ligne, Trous trous) {
    // The check covers the bare volume only. The holes are added by `trous` into the room that
    // PlaceVolBloc handed over, and the record joins the group once they are in.
    if (g.IsNotTailleDispo(VolBloc::EvalueTaille())) {
        Bug1(reference, ligne);
        return;
    }
    VolBloc* v = PlaceVolBloc(g);
    BlocPers::CreeVol(b, *v);
    trous(*v);
    g.AjouteLeSuivant();
}

void AjouteTrou(VolBloc& v, const Ouv& o, const XPlan* tests) {
    CreeVol(const_cast<Ouv&>(o), tests, v);
}

}  // namespace

// `sauf` is compared by address, so it must be the very element reached through the block's
// children; null pierces every opening. CreeVolumeOuvSauf makes the same volume and differs only
// in the numbers it reports.
void BlocPers::CreeVolumeS(Bloc& b, const XPlan* tests, VolGroupe& g, Ouv* sauf) {
    VolumeDansGroupe(b, g, 210, 23, [&](VolBloc& v) {
        PourOuvertures(b, [&](Ouv& o) {
            if (&o != sauf)
                AjouteTrou(v, o, tests);
        });
    });
}

void BlocPers::CreeVolumeOuvSauf(Bloc& b, const XPlan* tests, VolGroupe& g, Ouv* sauf) {
    VolumeDansGroupe(b, g, 212, 60, [&](VolBloc& v) {
        PourOuvertures(b, [&](Ouv& o) {
            if (&o != sauf)
                AjouteTrou(v, o, tests);
        });
    });
}

// The opposite choice to CreeVolumeS: only `seule` pierces the block, and null leaves the body
// whole.
void BlocPers::CreeVolumeOuvS(Bloc& b, const XPlan* tests, VolGroupe& g, Ouv* seule) {
    VolumeDansGroupe(b, g, 211, 44, [&](VolBloc& v) {
        if (seule != nullptr)
            AjouteTrou(v, *seule, tests);
    });
}

// Same as the form above, except that k, the number of a reveal, is passed on to the hole;
// CreeObjPourUneOuv calls it once for each reveal accepted.
void BlocPers::CreeVolumeOuvS(Bloc& b, const XPlan* tests, VolGroupe& g, Ouv* seule, int32_t k) {
    VolumeDansGroupe(b, g, 213, 81, [&](VolBloc& v) {
        if (seule == nullptr)
            return;
        kiv::perspective::CreeVol(*seule, tests, v, k);
    });
}

// --- the run's volume -------------------------------------------------------------------

namespace {

template <class Eligible, class Ajout>
void Percer(Bloc& b, VolBloc& v, Eligible eligible, Ajout ajout) {
    // The order matters: the body gives the test planes, and the holes are then built against
    // them. The planes are thus taken while the volume has no hole.
    BlocPers::CreeVol(b, v);
    XPlan tests[6];
    v.FaceTestTableaux(tests);
    PourOuvertures(b, [&](Ouv& o) {
        if (eligible(o))
            ajout(o, tests);
    });
}

bool Eligible(Ouv& o) {
    return o.Is(0x7E0);
}

}  // namespace

// Openings are chosen here by their own flags. The Bis forms choose them by clip and `tous`
// instead, and the Coupe forms also hand the section settings to each hole.
void BlocPers::CreeVolOuv(Bloc& b, VolBloc& v) {
    Percer(b, v, Eligible, [&](Ouv& o, const XPlan* t) { AjouteTrou(v, o, t); });
}

void BlocPers::CreeVolOuvBis(Bloc& b, VolBloc& v, EqPers* clip, unsigned char tous) {
    Percer(
        b, v, [&](Ouv& o) { return o.IsChildForPers(clip, tous); },
        [&](Ouv& o, const XPlan* t) { AjouteTrou(v, o, t); });
}

void BlocPers::CreeVolOuvCoupe(Bloc& b, VolBloc& v, const PrmCoupe& coupe) {
    Percer(b, v, Eligible,
           [&](Ouv& o, const XPlan* t) { kiv::perspective::CreeVol(o, t, v, coupe); });
}

void BlocPers::CreeVolOuvCoupeBis(Bloc& b, VolBloc& v, const PrmCoupe& coupe, EqPers* clip,
                                  unsigned char tous) {
    Percer(
        b, v, [&](Ouv& o) { return o.IsChildForPers(clip, tous); },
        [&](Ouv& o, const XPlan* t) { kiv::perspective::CreeVol(o, t, v, coupe); });
}

namespace {

// Adds the block, pierced by the openings chosen, to the run's volume group. The result is 0 in
// every case, so a lack of room shows only in the report and in the group's unchanged contents.
int16_t Volume(Bloc& b, PrmPers& prm, EqPers* clip, unsigned char tous, int32_t reference,
               int32_t ligne) {
    VolGroupe* g = prm.GetVolume();
    if (g == nullptr)
        return 0;
    if (g->IsNotTailleDispo(VolBloc::EvalueTaille())) {
        Bug2(reference, ligne);
        return 0;
    }
    VolBloc* v = PlaceVolBloc(*g);
    if (prm.IsCacheCoupe())
        BlocPers::CreeVolOuvCoupeBis(b, *v, prm.GetCoupe(), clip, tous);
    else
        BlocPers::CreeVolOuvBis(b, *v, clip, tous);
    g->AjouteLeSuivant();
    return 0;
}

}  // namespace

int16_t BlocPers::CreeVolume(Bloc& b, PrmPers& prm) {
    // `tous` is 0 when the run draws only the selection and 1 otherwise, the coding also used in
    // the section paths.
    return Volume(b, prm, prm.GetClip(), prm.IsOnlySelect() ? 0 : 1, 222, 1687);
}

int16_t BlocPers::CreeVolumeBis(Bloc& b, PrmPers& prm, EqPers* clip, unsigned char tous) {
    return Volume(b, prm, clip, tous, 571, 1718);
}

// --- own masks --------------------------------------------------------------------------

namespace {

// Works on a copy whose volume group is the shared auxiliary, so the run's own volumes are left
// alone while the masks still reach the run's list. The observer mark is set on the copy and has
// to be carried back by hand.
template <class Masques>
void MasquesPropres(Bloc& b, PrmPers& prm, EqPers* clip, unsigned char tous, Masques masques) {
    if (VolPers::fAuxil == nullptr)
        return;
    PrmPers copie(prm);
    copie.SetVolume(VolPers::fAuxil);
    BlocPers::CreeVolumeBis(b, copie, clip, tous);
    masques(copie);
    ViderVolAuxil();
    if (copie.IsObsInStone())
        prm.SetObsInStone();
}

}  // namespace

void BlocPers::CreeMasqueBis(Bloc& b, PrmPers& prm, EqPers* clip, unsigned char tous) {
    MasquesPropres(b, prm, clip, tous, [](PrmPers& p) { p.CalculMasque(); });
}

void BlocPers::CreeMasqueSansCoupeBis(Bloc& b, PrmPers& prm, EqPers* clip, unsigned char tous) {
    MasquesPropres(b, prm, clip, tous, [](PrmPers& p) {
        // The section is switched off only now, after the volume was built: the holes still follow
        // the section settings, whereas the masks ignore them.
        p.UnSetCoupe();
        p.CalculMasque();
    });
}

void BlocPers::CreeMasqueInterCoupeBis(Bloc& b, PrmPers& prm, int32_t tranche, EqPers* clip,
                                       unsigned char tous) {
    MasquesPropres(b, prm, clip, tous, [&](PrmPers& p) { p.CalculMasqueInterCoupe(tranche); });
}

void BlocPers::CreeMasque2(Bloc& b, PrmPers& prm) {
    if (VolPers::fAuxil == nullptr)
        return;
    PrmPers copie(prm);
    copie.SetVolume(VolPers::fAuxil);
    CreeVolume(b, copie);
    copie.CalculMasque2();
    ViderVolAuxil();
    if (copie.IsObsInStone())
        prm.SetObsInStone();
}

void BlocPers::CreeMasqueCoupeBis(Bloc& b, PrmPers& prm, EqPers* clip, unsigned char tous) {
    const PrmCoupe& coupe = prm.GetCoupe();
    // The bounding box is tested first to avoid work. kVI means that nothing of the block is
    // opaque, so no masks; kCA that it is wholly opaque, so one full set without the section.
    // Otherwise each opaque slab gets its own set: with 3 slabs of which slab 1 is not opaque,
    // sets are made for 0 and 2.
    const int32_t r = coupe.IsOpaque(Boite(b));
    if (r == kVI)
        return;
    if (r == kCA) {
        CreeMasqueSansCoupeBis(b, prm, clip, tous);
        return;
    }
    for (int32_t k = 0; k < coupe.GetNbInterPlan(); ++k)
        if (coupe.IsOpaque(k))
            CreeMasqueInterCoupeBis(b, prm, k, clip, tous);
}

// --- masks of the body and filters ------------------------------------------------------

void BlocPers::CreeMasqueInt(Bloc& b, EqListe& l) {
    VolBloc v;
    v.InitSansOuv(b);
    if (v.EstVide()) {
        Bug2(0, 860);
        return;
    }
    // The sub-list is opened at the end of `l` and counts only after AjouteLeSuivant, so the early
    // returns leave `l` as it was.
    EqListe* g = l.GetSGroupe(kVI, kPA);
    if (g == nullptr) {
        Bug2(637, 862);
        return;
    }
    v.CalculAutoCache(*g);
    // Openings never pierce the block for the room detector.
    l.AjouteLeSuivant();
}

void BlocPers::CreeMasqueExt(Bloc& b, EqListe& l) {
    VolBloc v;
    v.InitSansOuv(b);
    if (v.EstVide()) {
        Bug2(636, 833);
        return;
    }
    EqListe* g = l.GetSGroupe(kCA, kPA);
    if (g == nullptr) {
        Bug2(637, 835);
        return;
    }
    v.CalculCacheExt(*g);
    // The holes are built against these six planes, so both steps, computing them and adjusting
    // them with MakeCachCentre, must be finished before the openings are visited.
    XPlan six[6];
    v.CalculFaceS(six);
    v.MakeCachCentre(six);
    PourOuvertures(b, [&](Ouv& o) {
        VolTrou t;
        CreeTrouOuv(o, t, six);
        t.CalculCacheExt(*g);
    });
    l.AjouteLeSuivant();
}

// Unlike CreeMasqueExt, this writes straight into `l`: there is no sub-list to attach. An empty
// volume is reported and adds nothing. CreeMasqueArete works the same way for the edges.
void BlocPers::CreeMasqueFace(Bloc& b, EqListe& l) {
    VolBloc v;
    v.InitSansOuv(b);
    if (v.EstVide()) {
        Bug2(635, 821);
        return;
    }
    v.CalculCacheFaces(l);
}

void BlocPers::CreeMasqueArete(Bloc& b, EqListe& l) {
    VolBloc v;
    v.InitSansOuv(b);
    if (v.EstVide()) {
        Bug2(634, 813);
        return;
    }
    v.CalculCacheAretes(l);
}

void BlocPers::CalculFiltre(Bloc& b, EqListe& l, int16_t code) {
    VolBloc v;
    v.InitSansOuv(b);
    if (v.EstVide()) {
        Bug2(214, 612);
        return;
    }
    EqListe* g = l.GetSGroupe(kVI);
    if (g == nullptr) {
        Bug2(215, 614);
        return;
    }
    // The group carries the block's id, so its masks can be traced to their owner. It receives the
    // body's masks first and then what each opening adds.
    g->SetProprio(static_cast<int32_t>(b.GetID()));
    g->AjouteFixe(kPA);
    v.CalculEqT(*g, code);
    PourOuvertures(b, [&](Ouv& o) {
        VolTrou t;
        CreeTrouOuv(o, t, nullptr);
        t.GetEqTrou(*g);
    });
    l.AjouteLeSuivant();
}

void BlocPers::CalculFiltreContour(Bloc& b, EqListe& l) {
    EqListe* g = l.GetSGroupe(kCA);
    if (g == nullptr) {
        Bug2(878, 644);
        return;
    }
    g->SetProprio(static_cast<int32_t>(b.GetID()));
    g->AjouteFixe(kPA);
    VolBloc v;
    v.SetTailleMini();
    CreeVol(b, v);
    v.MasqueFiltreRaccord(g);
    PourOuvertures(b, [&](Ouv& o) {
        // Only openings without reveals take part, the reverse of the choice in CreeObjBis. Those
        // with reveals have outlines of their own and must not be filtered out here.
        if (!o.IsOuvSansTab())
            return;
        VolTrou t;
        CreeTrouOuv(o, t, nullptr);
        t.GetAntiEqTrouEtroite(*g);
    });
    l.AjouteLeSuivant();
}

void BlocPers::CalculFiltreVoisin(Bloc& b, EqListe& l, int16_t) {
    VolBloc v;
    v.InitSansOuv(b);
    if (v.EstVide()) {
        Bug2(216, 709);
        return;
    }
    v.CalculAirBag(l);
}

void BlocPers::CalculFiltreFaceCachee(Bloc& b, EqListe& l) {
    VolBloc v;
    v.SetTailleMini();
    CreeVol(b, v);
    if (v.EstVide()) {
        Bug2(876, 633);
        return;
    }
    v.CalculFiltreFaceCachee(l);
}

int32_t BlocPers::IsInStone(Bloc& b, const XPoint3& p) {
    Bug2(217, 720);
    VolBloc v;
    v.SetTailleMini();
    CreeVol(b, v);
    // The body answers first, and a point outside it needs no look at the openings. Inside an
    // opening the answer becomes kVI whatever the others say; on an opening's boundary it becomes
    // kPA. A point on the reveal of one opening and inside another therefore gives kVI.
    int32_t r = v.IsIn(p);
    if (r == kVI)
        return kVI;
    bool dansTrou = false;
    PourOuvertures(b, [&](Ouv& o) {
        if (dansTrou)
            return;
        VolTrou t;
        CreeTrouOuv(o, t, nullptr);
        const int32_t q = t.IsIn(p);
        if (q == kCA)
            dansTrou = true;
        else if (q == kPA)
            r = kPA;
    });
    return dansTrou ? kVI : r;
}

bool BlocPers::IsTableau(Bloc& b, const XPoint3* quatre) {
    XPlan tests[6];
    TestsSansOuv(b, tests);
    return VolBloc::IsTableau(tests, quatre);
}

// --- sizes ------------------------------------------------------------------------------

namespace {

uint32_t TailleFaclip(int32_t n) {
    return Faclip::EvalueTaille(n);
}

}  // namespace

uint32_t BlocPers::GetTailleVolume(Bloc& b) {
    // Room for the body and one hole for each opening: 3 openings ask for one VolBloc and three
    // VolTrou.
    return AjouteSature(VolBloc::EvalueTaille(), FoisSature(b.GetNbOuverture(), VolTrou::EvalueTaille()));
}

uint32_t BlocPers::GetTailleSeg(Bloc& b) {
    // Twelve segments for the body and twelve for each opening, so 36 with 2 openings. The ull
    // suffixes make the count 64 bits wide before it is multiplied by the record size.
    return AjouteSature(PersGroupe::EvalueTaille(),
                        FoisSature(12ull * (b.GetNbOuverture() + 1ull), PersSeg::EvalueTaille()));
}

uint32_t BlocPers::GetTailleFac(Bloc& b) {
    return AjouteSature(PersGroupe::EvalueTaille(), FoisSature(GetNbFacPers(b), PersFac::EvalueTaille()));
}

uint32_t BlocPers::GetTailleObj(Bloc& b, const PrmPers& prm) {
    const uint64_t n = b.GetNbOuverture();
    // One group for the block and one for the sub-object that CreeObjPourUneOuv opens for each
    // opening. With 2 openings that is 3 groups, and 16 * 2 + 12 = 44 segments when segments are
    // asked for.
    uint32_t t = FoisSature(n + 1, PersGroupe::EvalueTaille());
    if (prm.IsSeg())
        t = AjouteSature(t, FoisSature(16 * n + 12, PersSeg::EvalueTaille()));
    if (prm.IsFac())
        t = AjouteSature(t, FoisSature(GetNbFacPers(b), PersFac::EvalueTaille()));
    return t;
}

uint32_t BlocPers::GetTailleMasque(Bloc& b) {
    const uint64_t n = b.GetNbOuverture();
    if (n == 0)
        return TailleFaclip(11);
    // The step from 0 to 1 opening is larger than the later ones: besides this share for each
    // opening, the fixed part grows from one Faclip of 11 to three of them and two lists.
    const uint32_t parOuv = TailleFaclip(6) + 6 * TailleFaclip(8) + 3 * EqFixe::EvalueTaille() +
                            3 * EqListe::EvalueTaille();
    return AjouteSature(3 * TailleFaclip(11) + 2 * EqListe::EvalueTaille(), FoisSature(n, parOuv));
}

int32_t BlocPers::GetMultiCoupeMasque(Bloc& b, PrmPers& prm) {
    if (!prm.IsCacheCoupe())
        return 1;
    // The same three cases as in CreeMasqueCoupeBis: nothing opaque needs no masks, wholly opaque
    // needs one set, and otherwise the count follows the slabs, 2 of them giving 3.
    const int32_t r = prm.GetCoupe().IsOpaque(Boite(b));
    if (r == kVI)
        return 0;
    if (r == kCA)
        return 1;
    return prm.GetCoupe().GetNbInterPlan() + 1;
}

int32_t BlocPers::GetMultiCoupeObj(Bloc& b, PrmPers& prm) {
    if (!prm.IsCacheCoupe())
        return 1;
    // The codes read the other way round from GetMultiCoupeMasque: here kCA means that the section
    // hides the whole box, so 0, and kVI that it is shown whole, so 1.
    const int32_t r = prm.GetCoupe().IsAffichable(Boite(b));
    if (r == kCA)
        return 0;
    if (r == kVI)
        return 1;
    return prm.GetCoupe().GetNbDomaine(Boite(b));
}

uint32_t BlocPers::GetTailleMasqueCoupe(Bloc& b, PrmPers& prm) {
    const int32_t d = prm.IsCacheSansCoupe() ? 1 : prm.GetCoupe().GetNbDomaine3D(Boite(b));
    if (d <= 0)
        return 0;
    const uint32_t base =
        AjouteSature(GetTailleMasque(b), 3 * (EqListe::EvalueTaille() + EqFixe::EvalueTaille()) +
                                             6 * TailleFaclip(8) + TailleFaclip(6));
    if (d <= 1)
        return base;
    // Each domain counts a full set of masks plus two of these slab shares, so 3 domains ask for 3
    // bases and 6 shares. A single domain needs no slab share at all.
    const uint32_t tranche =
        EqListe::EvalueTaille() + EqFixe::EvalueTaille() + TailleFaclip(2) + 2 * TailleFaclip(9);
    return AjouteSature(FoisSature(uint64_t(d), base), FoisSature(2ull * uint64_t(d), tranche));
}

void BlocPers::MAJTailles(Bloc& b, PrmPers& prm) {
    uint32_t masque = GetTailleMasque(b);
    // Only a multiple above 1 enlarges the masks; with 0 or 1 the plain size is still announced.
    // With 3, nine slab shares are added.
    const int32_t m = GetMultiCoupeMasque(b, prm);
    if (m > 1)
        masque = AjouteSature(
            masque, FoisSature(3ull * uint64_t(m),
                         EqListe::EvalueTaille() + EqFixe::EvalueTaille() + TailleFaclip(2)));
    // A negative count is taken as 0, because converted to uint64_t it would become an enormous
    // number. With 0, only the size of one group remains for the objects.
    const uint32_t obj =
        AjouteSature(FoisSature(uint64_t(GetMultiCoupeObj(b, prm) < 0 ? 0 : GetMultiCoupeObj(b, prm)),
                          GetTailleObj(b, prm)),
                     PersGroupe::EvalueTaille());
    prm.MAJTailles(GetTailleVolume(b), masque, obj);
}

void BlocPers::MAJTaillesC(Bloc& b, PrmPers& prm) {
    const int32_t m = GetMultiCoupeObj(b, prm);
    uint32_t obj = GetTailleObj(b, prm);
    // A multiple of 0 or 1 keeps the plain object size; above that, the sizes are multiplied and
    // one enclosing group is added.
    if (m > 1)
        obj = AjouteSature(PersGroupe::EvalueTaille(), FoisSature(uint64_t(m), obj));
    prm.MAJTailles(GetTailleVolume(b), GetTailleMasqueCoupe(b, prm), obj);
}

// --- sections -------------------------------------------------------------------------

namespace {

// The block's ordinary objects for a slab, the section switched off.
void ObjetsHorsCoupe(const Bloc& bloc, PrmPers& prm) {
    // The section is switched off on a copy, so the caller's settings still hold it when the
    // section operations that call this function go on to the next slab.
    PrmPers sans(prm);
    sans.UnSetCoupe();
    BlocPers::CreeObjBis(const_cast<Bloc&>(bloc), sans, prm.GetClip(), prm.IsOnlySelect() ? 0 : 1);
}

// The block's junctions and its openings without reveals, which a section
// face's outline leaves out.
class FiltreCoupe {
public:
    explicit FiltreCoupe(Bloc& b) {
        fListe = new (fZone) EqListe();
        fListe->Init(sizeof fZone, kCA);
        fListe->AjouteFixe(kPA);
        BlocPers::CalculFiltreContour(b, *fListe);
    }
    // The list was built by placement new in the object's own bytes, so its destructor has to be
    // called by hand and nothing is freed. Copying is forbidden because a copied fListe would
    // still point into the zone of the first object.
    ~FiltreCoupe() { fListe->~EqListe(); }
    FiltreCoupe(const FiltreCoupe&) = delete;
    FiltreCoupe& operator=(const FiltreCoupe&) = delete;
    const EqListe* Get() const { return fListe; }

private:
    alignas(16) unsigned char fZone[8192];
    EqListe* fListe = nullptr;
};

}  // namespace

int16_t BlocPers::FCreeObjCoupe(Bloc& b, PrmPers& prm) {
    EqPers* clip = prm.GetClip();
    const unsigned char tous = prm.IsOnlySelect() ? 0 : 1;
    const auto Famille = [&](PrmPers& p) {
        {
            // The filter belongs to this block alone and ends before the children are visited; a
            // child block builds its own when its turn comes.
            FiltreCoupe filtre(b);
            CreeObjCoupeBis(b, p, AttributPers(b), AttributPers(b, p), filtre.Get(), &ObjetsHorsCoupe);
        }
        b.PourEnfants([&](ElemBase* c) {
            if (c->IsChildForPers(clip, tous))
                c->FCreeObjCoupe(p);
        });
    };
    if (!b.IsChefDeFamille()) {
        Famille(prm);
        return 0;
    }
    PrmPers p2;
    if (p2.InitSousObjet(prm) == 0) {
        Bug2(881, 2112);
        return 0;
    }
    Famille(p2);
    prm.AjouteSousObjet();
    prm.SetObsInStone(p2);
    return 0;
}

// --- the kind ---------------------------------------------------------------------------

int32_t BlocPers::Operation(OpPers op, ElemBase& element, PrmPers* prm, EqListe* masks,
                            int32_t arg) {
    // The cast is not checked, so this kind may be attached to blocks only.
    Bloc& b = static_cast<Bloc&>(element);
    // These sizes depend on the block alone and are answered before the null test, so they can be
    // asked for without settings. The operations in the second switch use `prm`; without it the
    // request goes to the base kind.
    switch (op) {
        case OpPers::kGetTailleSeg:
            return int32_t(GetTailleSeg(b) > INT32_MAX ? INT32_MAX : GetTailleSeg(b));
        case OpPers::kGetTailleFac:
            return int32_t(GetTailleFac(b) > INT32_MAX ? INT32_MAX : GetTailleFac(b));
        case OpPers::kGetTailleVolume:
            return int32_t(GetTailleVolume(b));
        case OpPers::kGetTailleMasque:
            return int32_t(GetTailleMasque(b) > INT32_MAX ? INT32_MAX : GetTailleMasque(b));
        default:
            break;
    }
    if (prm == nullptr)
        return PersGenre::Operation(op, element, prm, masks, arg);
    switch (op) {
        case OpPers::kGetTailleObj: {
            const uint32_t t = GetTailleObj(b, *prm);
            // The answer is signed: a size above INT32_MAX would come out negative, so it is held
            // at that limit.
            return int32_t(t > INT32_MAX ? INT32_MAX : t);
        }
        case OpPers::kGetTailleMasqueCoupe: {
            const uint32_t t = GetTailleMasqueCoupe(b, *prm);
            return int32_t(t > INT32_MAX ? INT32_MAX : t);
        }
        case OpPers::kMAJTailles:
            MAJTailles(b, *prm);
            return 0;
        case OpPers::kMAJTaillesC:
            MAJTaillesC(b, *prm);
            return 0;
        case OpPers::kCreeSeg:
            return CreeSeg(b, *prm);
        case OpPers::kCreeFac:
            return CreeFac(b, *prm);
        case OpPers::kCreeObj:
            return CreeObj(b, *prm);
        case OpPers::kCreeObjMasque:
            return CreeObjMasque(b, *prm);
        case OpPers::kCreeVolume:
            return CreeVolume(b, *prm);
        // The meaning of `arg` depends on the operation: here and in the masked form it is the
        // `tous` code, cut to one byte, while the section operations receive it as a plain number.
        case OpPers::kFCreeObj:
            return FCreeObj(b, *prm, static_cast<unsigned char>(arg));
        case OpPers::kFCreeObjMasque:
            return FCreeObjMasque(b, *prm, masks, static_cast<unsigned char>(arg));
        case OpPers::kCreeFaceCoupeSeule:
            CreeFaceCoupeSeule(b, *prm, arg, AttributPers(b), AttributPers(b, *prm));
            return 0;
        case OpPers::kCreeFaceCoupe: {
            FiltreCoupe filtre(b);
            CreeFaceCoupeBis(b, *prm, arg, AttributPers(b), AttributPers(b, *prm), filtre.Get());
            return 0;
        }
        case OpPers::kCreeObjInterCoupe:
            CreeObjInterCoupeBis(b, *prm, arg, &ObjetsHorsCoupe);
            return 0;
        case OpPers::kCreeObjCoupe: {
            FiltreCoupe filtre(b);
            CreeObjCoupeBis(b, *prm, AttributPers(b), AttributPers(b, *prm), filtre.Get(), &ObjetsHorsCoupe);
            return 0;
        }
        case OpPers::kFCreeObjCoupe:
            return FCreeObjCoupe(b, *prm);
        default:
            return PersGenre::Operation(op, element, prm, masks, arg);
    }
}

BlocPers& GetBlocPers() {
    // The single instance is built on the first call, so it can be asked for while other globals
    // are still being constructed.
    static BlocPers genre;
    return genre;
}

PersGenre* GenreBlocPers() {
    return &GetBlocPers();
}

// --- the services to the element library ------------------------------------------------

namespace {

// The outline of a facet, cut by the list, piece by piece to the visitor.
void ContourFiltre(const PersFac& f, const EqListe& l, ProcAction& action) {
    PersGroupe* g = PersObj::fAuxil;
    if (g == nullptr)
        return;
    // The shared object group serves as scratch space and is emptied before and after. This must
    // therefore not be called while ObjetsMasques still has objects waiting there.
    g->Init();
    f.GetSegContour(*g, &l);
    const PersObj* m = g->GetFirst();
    for (int32_t i = 0; i < g->GetNbElem(); ++i, m = g->GetNext(m))
        if (m->GetType() == kPersSeg && !m->EstVide())
            static_cast<const PersSeg*>(m)->Balayage(action);
    g->Init();
}

}  // namespace

void BlocPers::DecomposeAretes(Bloc& b, const EqListe& l, ProcAction& action) {
    PersSeg s;
    s.SetTailleMini();
    // One record serves all the edges. It gets its attribute here with two dummy ends, and
    // SetContour gives it the real ends for each edge.
    s.Init(XPoint3(), XPoint3(), AttributPers(b));
    XPoint3 c[8];
    for (uint32_t i = 0; i < 8; ++i)
        b.GetPt(&c[i], i);
    XVecteur3 normales[6];
    for (uint32_t f = 0; f < 6; ++f) {
        XPlan plan;
        b.GetPlan(plan, f);
        normales[f] = plan.GetNormal().GetUnitaire();
    }
    for (uint32_t e = 0; e < 12; ++e) {
        const Arete& ar = kAretes[e];
        if (!b.VisibiliteIs(ar.bit))
            continue;
        // The element's number of the edge: 0..3 bottom, 4..7 verticals,
        // 8..11 top.
        const uint32_t numero = e < 4 ? e : (e < 8 ? e + 4 : e - 4);
        // For example, row 5 of the table, the top edge {5, 6}, is element edge 9, and row 9, the
        // vertical {1, 5}, is element edge 5. GetFaceLateralSeg then names the two faces that meet
        // there.
        uint32_t faces[2] = {0, 0};
        BlocGeo::GetFaceLateralSeg(numero, faces);
        // The edge's normal is the mean direction of its two faces. It is sent before the segment
        // so that the visitor has it when the pieces arrive.
        action.ActionNormal((normales[faces[0]] + normales[faces[1]]).GetUnitaire());
        s.SetContour(c[ar.debut], c[ar.fin]);
        s.PartVisible(l);
        if (!s.EstVide())
            s.Balayage(action);
    }
}

void BlocPers::DecomposeFaces(Bloc& b, const EqListe& l, const EqListe& l2, ProcAction& action) {
    Attribut a = AttributPers(b);
    const auto Envoie = [&](PersFac& f, const XVecteur3& normale) {
        f.PartVisible(l);
        action.ActionNormal(normale);
        f.BalayageSousFac(action);
        // Mode 2 receives no lines, here or in DoSegFac34. In the other modes l2 filters the
        // outline: it holds the masks of the block's edges, which DecomposeAretes has already
        // sent.
        if (action.GetMode() != 2)
            ContourFiltre(f, l2, action);
    };
    for (int32_t n = 0; n < 6; ++n) {
        const int16_t k = FaceElement(n);
        if (b.GetEnfantMultiFace(k) != nullptr)
            continue;
        a.SetSousId(k);
        PFace4 face;
        Contour1Face(b, face, n);
        const XVecteur3 normale = b.GetNormal(uint32_t(k));
        if (face.EstCoplanaire()) {
            PersFac f;
            f.SetTailleMini();
            f.Init(face, a);
            Envoie(f, normale);
            continue;
        }
        Bug2(1030, 981);
        for (int32_t j = 0; j < 4; ++j) {
            // Three points are always coplanar, so the face goes out as the triangles 0-1-2,
            // 1-2-3, 2-3-0 and 3-0-1, each with the element face's own normal.
            const XPoint3 trois[3] = {face.GetPoint(j), face.GetPoint(j + 1), face.GetPoint(j + 2)};
            PersFac f;
            f.SetTailleMini();
            f.Init3(trois);
            f.SetAttribut(a);
            Envoie(f, normale);
        }
    }
}

int16_t ServicesBlocPersKiv::DoSegFac34(Bloc& b, ProcAction& action) {
    EqListe* aux = EqPers::fAuxil;
    if (aux == nullptr)
        return 0;
    EqListe* g = aux->GetSGroupe(kVI, kPA);
    if (g == nullptr)
        return 0;
    EqListe* listes[3] = {nullptr, nullptr, nullptr};
    // The order of filling fixes the index used later: 0 edges, 1 faces, 2 exterior. Each list is
    // attached to `g` before the next one is opened behind it.
    for (int32_t i = 0; i < 3; ++i) {
        EqListe* s = g->GetSGroupe(kVI, kPA);
        if (s == nullptr)
            return 0;
        if (i == 0)
            BlocPers::CreeMasqueArete(b, *s);
        else if (i == 1)
            BlocPers::CreeMasqueFace(b, *s);
        else
            BlocPers::CreeMasqueExt(b, *s);
        g->AjouteLeSuivant();
    }
    // Once the group is attached, later additions to the auxiliary list go behind it instead of
    // over it. It stays there until the multi-face children have been visited.
    aux->AjouteLeSuivant();
    // The three lists in order behind the group's global mask.
    const EqPers* m = g->GetFirst();
    for (int32_t i = 0; i < 3 && m != nullptr; ++i, m = g->GetNext(m))
        listes[i] = const_cast<EqListe*>(static_cast<const EqListe*>(m));
    int16_t r = 0;
    // If a list is missing, the block's own edges and faces are skipped, but its multi-face
    // children are still visited. A transparent block sends its edges and no faces.
    if (listes[2] != nullptr && listes[0] != nullptr) {
        if (action.GetMode() != 2)
            BlocPers::DecomposeAretes(b, *listes[2], action);
        if (!b.IsTransparent())
            BlocPers::DecomposeFaces(b, *listes[2], *listes[0], action);
    }
    b.PourEnfants([&](ElemBase* c) {
        if (c->GetType() != ElemType::kMultiFace)
            return;
        const int16_t v = MultiFacePers::DoSegFac34(*static_cast<MultiFace*>(c), action);
        // Each multi-face is visited whatever the earlier ones answered; the last non-zero answer
        // is the one returned.
        if (v != 0)
            r = v;
    });
    aux->EnleveLeDernier();
    return r;
}

int16_t ServicesBlocPersKiv::DoGreenSegFac34(Bloc& b, ProcAction& action, XPlan& plan) {
    PersFac f;
    f.SetTailleMini();
    // `f` receives the block's section by `plan`; a false answer ends the work before the
    // auxiliary list is touched.
    if (!GrandeFaceCoupe(b, f, plan))
        return 0;
    f.SetAttribut(AttributPers(b));
    EqListe* aux = EqPers::fAuxil;
    if (aux == nullptr)
        return 0;
    // Noted before the group is opened, so that the test at the end can tell whether there is
    // something to remove.
    const int32_t avant = aux->GetNbElem();
    EqListe* g = aux->GetSGroupe(kVI, kPA);
    if (g == nullptr)
        return 0;
    EqListe* interieur = g->GetSGroupe(kVI, kPA);
    if (interieur == nullptr)
        return 0;
    // What lies outside the block's material, or in an opening, is hidden.
    BlocPers::CreeMasqueExt(b, *interieur);
    f.PartVisible(*interieur);
    g->AjouteLeSuivant();
    aux->AjouteLeSuivant();
    if (!f.EstVide())
        f.Balayage(action);
    // An empty list was not kept: only what was added goes.
    if (aux->GetNbElem() > avant)
        aux->EnleveLeDernier();
    return 0;
}

int32_t ServicesBlocPersKiv::ExactVoirP(EqListe* masques, const XPoint3& p) {
    if (masques == nullptr)
        return kVI;
    const EqPers* m = masques->GetFirst();
    if (m == nullptr)
        return kVI;
    // Only the first entry of the list is asked, and its answer is reduced to two codes: anything
    // but kCA, kPA included, counts as kVI. A null or empty list hides nothing.
    return m->ExactVoirP(p) == kCA ? kCA : kVI;
}

ServicesBlocPersKiv& GetServicesBlocPersKiv() {
    static ServicesBlocPersKiv services;
    return services;
}

}  // namespace kiv::perspective
