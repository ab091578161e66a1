/*
 * Moves the points of the drawing that lie inside a dragged box by one common vector. The first
 * two clicks give the corners of the box, the last two the displacement. The box becomes six
 * planes, then a walk over the database hands each element to a switch on its type, which shifts
 * the stored points one by one, or the origin alone for texts and accessories. Histories are
 * replayed only after the walk, so that they work from the moved points, and the redraw comes
 * last.
 */
#include "tools/FoncDeformerBlocLasso.h"

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Regeneration.h"
#include "elements/Accessoire.h"
#include "elements/Cercle.h"
#include "elements/Contour.h"
#include "elements/Cotation.h"
#include "elements/MultiFace.h"
#include "elements/Ouv.h"
#include "elements/PntB.h"
#include "elements/Segment3.h"
#include "elements/Texte.h"
#include "geometry/PVX.h"
#include "values/PrefSnap.h"
#include "values/PreferenceDoc.h"
#include "views/TDessin.h"

namespace {

// Sides and height below which a box holds nothing.
constexpr double kEpaisseurMini = 1.0;

// Free of any history and shown: every display bit set (its kind and its
// layer shown, not hidden, in the drawing, alive).
bool Libre(ElemBase& e) {
    return !e.HasHistorique() && e.Is(ElemFlag::kAffichage);
}

// The eight corners of a block or an opening moved on a copy; false, the
// element unchanged, when nothing moved or the copy is not coherent.
bool DeplacerCoins(BlocGeo& b, const BoiteLasso& boite, const XVecteur3& v) {
    XPoint3 bas[4], haut[4];
    bool bouge = false;
    for (uint32_t i = 0; i < 4; ++i) {
        bas[i] = b.GetPtBasStocke(i);
        haut[i] = b.GetPtHautStocke(i);
        // The |= form tests every corner even after one has moved, where a short-circuit would
        // skip the rest. With a block from x = 0 to 4, a box around x = 4 and v = (2, 0, 0), the
        // four corners at x = 4 go to 6 and the others stay: the block is stretched.
        bouge |= boite.Deplacer(bas[i], v);
        bouge |= boite.Deplacer(haut[i], v);
    }
    if (!bouge)
        return false;
    Bloc essai;
    essai.IBloc(bas, haut, nullptr, nullptr, 0);
    if (!essai.IsCoherent())
        return false;
    b.SetPtBasHaut(bas, haut);
    b.Modified();
    return true;
}

// The origin moves when both corners of the element's box lie inside.
bool DeplacerEntier(Element3D& e, XPoint3& origine, const BoiteLasso& boite, const XVecteur3& v) {
    XPoint3 mini, maxi;
    // A zero return is taken as no extent to test, and the element stays.
    if (e.GetEncombrement(&mini, &maxi) == 0)
        return false;
    if (!boite.Contient(mini) || !boite.Contient(maxi))
        return false;
    // The origin itself is not tested: it may lie outside the box and still move, since the two
    // corners decide.
    origine = origine + v;
    return true;
}

// Filters first, then edits by type. An element that is dead, built from a history or not
// displayed is left alone, and so is one that lacks a single bit of kSelectionnable, since the
// masked flags must equal the whole mask.
bool ModifElem(ElemBase& e, const BoiteLasso& boite, const XVecteur3& v) {
    if (e.Is(ElemFlag::kMort) || !Libre(e) || (e.GetFlags() & ElemFlag::kSelectionnable) != ElemFlag::kSelectionnable)
        return false;
    const int32_t type = e.GetType();
    switch (type) {
        case ElemType::kBloc: {
            auto& b = static_cast<Bloc&>(e);
            if (!DeplacerCoins(b, boite, v))
                return false;
            // The openings follow their block, and the frames their opening.
            b.PourEnfants([&](ElemBase* o) {
                // This lambda runs only once the block's own corners have moved. The switch has no
                // case for kOuv, so openings are reached through their block.
                if (o->GetType() != ElemType::kOuv || o->Is(ElemFlag::kMort) || !Libre(*o))
                    return;
                if (!DeplacerCoins(static_cast<Ouv&>(*o), boite, v))
                    return;
                for (ElemBase* c = o->GetFirstEnfant(ElemType::kAccessoire3D); c != nullptr;
                     c = o->GetNextEnfant(c, ElemType::kAccessoire3D)) {
                    // Libre would also turn away a frame with a history, so only the display bits
                    // are tested here and the history is dealt with next.
                    if (c->Is(ElemFlag::kMort) || !c->Is(ElemFlag::kAffichage))
                        continue;
                    if (c->HasHistorique()) {
                        // A frame placed by its history follows its opening
                        // now, whether or not histories are replayed after.
                        c->ExecuteHistos();
                        continue;
                    }
                    auto& a = static_cast<Accessoire&>(*c);
                    // A frame moves when its origin point lies inside, whereas an accessory
                    // handled by its own case below needs both corners of its extent inside.
                    XPoint3 p = a.GetOrigineStockee();
                    if (boite.Deplacer(p, v))
                        a.SetOrigine(p);
                    a.Modified();
                }
            });
            return true;
        }
        case ElemType::kSegment3: {
            auto& s = static_cast<Segment3&>(e);
            XPoint3 a = s.GetPt1Stocke(), b = s.GetPt2Stocke();
            // Each end is tested on its own. For a segment from x = 0 to 10, a box covering 8 to
            // 12 and v = (0, 3, 0), only the second end moves, to (10, 3, 0), and the segment
            // turns.
            if (boite.Deplacer(a, v))
                s.SetPt1(a);
            if (boite.Deplacer(b, v))
                s.SetPt2(b);
            break;
        }
        case ElemType::kPntB: {
            auto& p = static_cast<PntB&>(e);
            XPoint3 q = p.GetPntStocke();
            if (boite.Deplacer(q, v))
                p.SetPnt(q);
            break;
        }
        case ElemType::kContour:
        case ElemType::kContourPiece: {
            auto& c = static_cast<Contour&>(e);
            XPoint3 q;
            // The loop has no count to rely on: the first non-zero return of GetPtStocke ends it.
            for (uint32_t n = 0; c.GetPtStocke(&q, n) == 0; ++n)
                if (boite.Deplacer(q, v))
                    c.SetPt(q, n);
            break;
        }
        case ElemType::kCercle: {
            auto& c = static_cast<Cercle&>(e);
            // The three points are read before one is written. If all are inside, the circle is
            // shifted whole; if only some are, it is reshaped.
            XPoint3 d = c.GetPDepStocke(), f = c.GetPFinStocke(), m = c.GetPInterStocke();
            if (boite.Deplacer(d, v))
                c.SetPDep(d);
            if (boite.Deplacer(f, v))
                c.SetPFin(f);
            if (boite.Deplacer(m, v))
                c.SetPInter(m);
            break;
        }
        case ElemType::kMultiFace: {
            auto& m = static_cast<MultiFace&>(e);
            for (uint32_t n = 0; n < m.GetNbPoint(); ++n) {
                XPoint3 q = m.GetPointStocke(n);
                if (boite.Deplacer(q, v))
                    m.SetPoint(n, q);
            }
            break;
        }
        case ElemType::kTexte: {
            auto& t = static_cast<Texte&>(e);
            XPoint3 o = t.GetOrigineStockee();
            if (DeplacerEntier(t, o, boite, v))
                t.SetOrigine(o);
            break;
        }
        case ElemType::kAccessoire3D:
        case ElemType::kAccessoire2D: {
            auto& a = static_cast<Accessoire&>(e);
            XPoint3 o = a.GetOrigineStockee();
            if (DeplacerEntier(a, o, boite, v))
                a.SetOrigine(o);
            break;
        }
        default:
            // A type whose low byte is 12 is handled as a dimension whatever its higher bits;
            // other types are left untouched.
            if ((type & 0xFF) != 12)
                return false;
            {
                auto& c = static_cast<Cotation&>(e);
                XPoint3 o = c.GetOrigineStockee(), x = c.GetExtremiteStockee();
                if (boite.Deplacer(o, v))
                    c.SetOrigine(o);
                if (boite.Deplacer(x, v))
                    c.SetExtremite(x);
            }
            break;
    }
    // Reached by the cases that end with break. A block returns earlier because DeplacerCoins has
    // already marked it.
    e.Modified();
    return true;
}

// DoToAll carries a single untyped pointer, so the box, the vector and the counter travel
// together.
struct Contexte {
    const BoiteLasso* boite;
    XVecteur3 v;
    uint32_t changes;
};

void ModifElemListe(ElemListe* record, void* contexte) {
    auto* c = static_cast<Contexte*>(contexte);
    if (ModifElem(*static_cast<ElemBase*>(record), *c->boite, c->v))
        ++c->changes;
}

}  // namespace

// ---------------------------------------------------------------------------
// BoiteLasso

bool BoiteLasso::Init(const XPoint3* bas, const XPoint3* haut) {
    // The three edges that leave bas[0] are measured. A side of 0.5 is refused, one of exactly 1.0
    // is accepted.
    const XVecteur3 a = bas[1] - bas[0], b = bas[3] - bas[0], h = haut[0] - bas[0];
    if (a.Norme() < kEpaisseurMini || b.Norme() < kEpaisseurMini || h.Norme() < kEpaisseurMini)
        return false;
    Bloc boite;
    boite.IBloc(bas, haut, nullptr, nullptr, 0);
    boite.CalculFaceS(fFaces);
    // Contient reads the sign of plane times point, so the faces must be turned the same way
    // before they are used.
    boite.MakeCachCentre(fFaces);
    for (XPlan& f : fFaces) {
        if (f.EstVide())
            return false;
        f.Normer();
    }
    return true;
}

bool BoiteLasso::Contient(const XPoint3& p) const {
    for (const XPlan& f : fFaces)
        if (Signe(f * p) > 0)
            return false;
    return true;
}

bool BoiteLasso::Deplacer(XPoint3& p, const XVecteur3& v) const {
    if (!Contient(p))
        return false;
    p = p + v;
    return true;
}

uint32_t DeplacerDansBoite(BaseDD& base, const BoiteLasso& boite, const XVecteur3& v) {
    Contexte c{&boite, v, 0};
    base.DoToAll(&ModifElemListe, &c);
    base.Unlock();
    return c.changes;
}

// ---------------------------------------------------------------------------
// FoncDeformerBlocLasso

FoncDeformerBlocLasso::FoncDeformerBlocLasso(int16_t commande) {
    fCommande = commande;
    fNbClicsVoulus = 4;
    fNbPntHist = 0;
    fNbValHist = 0;
    fSurRelache = 1;
}

void FoncDeformerBlocLasso::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    TDessin* d = GetDessin();
    if (fBase == nullptr || d == nullptr)
        return;
    // Nothing is drawn after two clicks: the box is then fixed and the displacement has no start
    // yet.
    if (GetNbClics() == 1) {
        XPoint3 a = curseur, k = curseur, bas[4], haut[4];
        GetPnt3(&a, 1);
        GetLastPntC().GetPt(&k, fBase);
        fBase->Unlock();
        InitLasso(a, k, bas, haut);
        fBoite.IBloc(bas, haut, fBase, nullptr, 0);
        d->DrawBloc(fBoite);
    } else if (GetNbClics() == 3) {
        XPoint3 a = curseur, k = curseur;
        GetPnt3(&a, 3);
        GetLastPntC().GetPt(&k, fBase);
        fBase->Unlock();
        d->StartPath();
        d->DrawSeg(a, k, 1);
        d->EndPath();
    }
}

int16_t FoncDeformerBlocLasso::Do() {
    // Reset before the early returns, so that a refused box also leaves the tool waiting for a
    // first click.
    fNbClics = 0;
    fNbClicsVoulus = 4;
    if (fBase == nullptr || fDoc == nullptr)
        return -1;
    // The snapshot precedes the first move, since the elements are changed in place. Its result is
    // kept to be returned at the end.
    const int16_t resultat = fBase->ReserveData();
    XPoint3 p[4];
    for (uint32_t i = 0; i < 4; ++i)
        GetPnt3(&p[i], i + 1);
    // Only the difference of the last two points counts: from (1, 1, 0) to (4, 1, 0) gives (3, 0,
    // 0), wherever the line was drawn.
    const XVecteur3 v = p[3] - p[2];
    XPoint3 bas[4], haut[4];
    InitLasso(p[0], p[1], bas, haut);
    BoiteLasso boite;
    if (!boite.Init(bas, haut))
        return -1;
    DeplacerDansBoite(*fBase, boite, v);
    if (fBase->GetNbElem() > 0) {
        PreferenceDoc& prefs = *fDoc->GetPreferences();
        Regeneration::ExecuteAllHistorique(*fBase, prefs.fPrefSnap->fSwitch[PrefSnap::kAutoHist]);
        fBase->Unlock();
        fDoc->Tracer(2);
    }
    return resultat;
}
