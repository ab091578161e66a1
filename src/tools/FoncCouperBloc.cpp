/*
 * Cuts wall blocks and segments in two along a plane and puts new elements in place of the old.
 * The commands differ in how they choose the plane and the elements: Do uses a click, CouperLigne
 * a line between two clicks, CouperElement the selection and the work plane. CoupeBloc and
 * CoupeSeg then treat one element each. One Operation is shared by the whole command to keep it to
 * a single undo snapshot, and Finir must close it to restore the snapshot lock and run any pending
 * compaction.
 */
#include "tools/FoncCouperBloc.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ElemRelation.h"
#include "database/Recherche.h"
#include "elements/Bloc.h"
#include "elements/Ouv.h"
#include "elements/Segment3.h"
#include "foundation/Alerte.h"
#include "geometry/Plan.h"
#include "platform/UserInteraction.h"
#include "tools/FoncRaccordL.h"
#include "values/ElemParam.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/TDessin.h"

namespace {

constexpr int16_t kModeleMessage = 1056;
constexpr int16_t kModeleQuestion = 1055;
// The plane does not cut the wall in two.
constexpr int16_t kQuestionPasCoupe = 20;
// Nothing the line crosses could be cut.
constexpr int16_t kQuestionRienCoupe = 28;
// Other elements are built on the wall: cut it anyway?
constexpr int16_t kQuestionUtilise = 424;
constexpr int16_t kMessagePartiel = 327;
constexpr int16_t kMessageTout = 328;

// The side of the plane the points lie on: +1 or -1 when every point off the
// plane is on that side, 2 when they lie on both sides, 0 when all are on it.
int32_t CoteDe(const XPlan& plan, const XPoint3* pts, int n) {
    bool plus = false, moins = false;
    for (int i = 0; i < n; ++i) {
        const int16_t s = plan.Sens(pts[i]);
        plus = plus || s > 0;
        moins = moins || s < 0;
    }
    return plus && moins ? 2 : plus ? 1 : moins ? -1 : 0;
}

// The plane through p across the block's face f and the work plane's normal.
XPlan PlanEnTravers(Bloc& bloc, int32_t f, const XPoint3& p, const XVecteur3& w) {
    XVecteur3 n = bloc.GetNormal(uint32_t(f));
    XVecteur3 v = w;
    // Both vectors get the same length before the cross product, whose result is square to both.
    // The plane therefore contains the face's normal and the work plane's: a face looking along y
    // on a horizontal work plane gives a cut square to x.
    n.Normer(1000.0);
    v.Normer(1000.0);
    return XPlan(p, n ^ v);
}

// The segment from a to b passes through the box from lo to hi widened by
// `marge` on every side: the cheap test that spares the exact crossing test
// to the elements far from the line.
bool TraverseBoite(const XPoint3& a, const XPoint3& b, const XPoint3& lo, const XPoint3& hi, double marge) {
    // t0 and t1 bound the part of the segment still inside the box, as fractions of its length,
    // and each axis narrows them. If x leaves 0.3 to 0.6 and y leaves 0.7 to 0.9, t0 becomes 0.7
    // and t1 0.6: the two never overlap and the segment misses the box.
    double t0 = 0.0, t1 = 1.0;
    const double debut[3] = {a.x, a.y, a.z}, fin[3] = {b.x, b.y, b.z};
    const double bas[3] = {lo.x - marge, lo.y - marge, lo.z - marge};
    const double haut[3] = {hi.x + marge, hi.y + marge, hi.z + marge};
    for (int k = 0; k < 3; ++k) {
        const double d = fin[k] - debut[k];
        // A segment with no extent along this axis would divide by nearly zero. It is inside the
        // slab all the way or not at all, so its start alone decides.
        if (std::fabs(d) < 1e-12) {
            if (debut[k] < bas[k] || debut[k] > haut[k])
                return false;
            continue;
        }
        double u = (bas[k] - debut[k]) / d, v = (haut[k] - debut[k]) / d;
        // A segment running toward lower values meets the high side first, so the two fractions
        // are put in order.
        if (u > v)
            std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1)
            return false;
    }
    return true;
}

// Room around an element's box for the exact crossing tests, which count
// a segment passing within 50 units.
constexpr double kMargeBoite = 1000.0;

}  // namespace

// ---------------------------------------------------------------------------
// One command's changes

void FoncCouperBloc::Operation::Commencer() {
    // Safe to call again: only the first call takes the snapshot, so a command that cuts many
    // elements takes one. The former lock state is kept for Finir to put back.
    if (fCommence || fBase == nullptr)
        return;
    fCommence = true;
    fBloqueeAvant = fBase->ReserveBloquee();
    fBase->ReserveData();
    // The first record added opens the command's operation number without
    // a second snapshot.
    fBase->SetReserveBloquee(1);
}

// Gives the reserve argument for AjouterElement: 1 for the first record of the command, 0 for the
// later ones. It can take the snapshot itself, so callers use it before they create a record.
unsigned char FoncCouperBloc::Operation::Reserve() {
    Commencer();
    const unsigned char r = fPremier ? 1 : 0;
    fPremier = false;
    return r;
}

// CouperElement works without a tool, so the question then goes through the plain Question
// function.
uint32_t FoncCouperBloc::Operation::Demander(int16_t modele, int16_t message) {
    if (fOutil != nullptr)
        return fOutil->Demander(modele, message);
    return Question(modele, message);
}

// Runs once. The lock is restored only if Commencer changed it, and compaction waits until the
// elements are unlocked, when the command no longer works on them.
void FoncCouperBloc::Operation::Finir() {
    if (fFini || fBase == nullptr)
        return;
    fFini = true;
    if (fCommence)
        fBase->SetReserveBloquee(fBloqueeAvant ? 1 : 0);
    fBase->Unlock();
    if (fCompacter)
        fBase->Compacter();
}

// ---------------------------------------------------------------------------
// The geometry

bool FoncCouperBloc::CouperBloc(const Bloc& bloc, Bloc& piece1, Bloc& piece2, const XPlan& plan, int16_t* f) {
    *f = -1;
    // Looks for a face lying wholly on one side of the plane. Each corner counts +1, -1 or 0, so
    // only four corners strictly on the same side reach 4 or -4; one corner on the plane gives 3
    // at most and the face is passed over.
    for (uint32_t face = 0; face < BlocGeo::kNbFace && *f < 0; ++face) {
        XPoint3 quatre[4];
        bloc.GetContourFace(face, quatre);
        int somme = 0;
        for (const XPoint3& q : quatre)
            somme += plan.Sens(q);
        if (somme == 4 || somme == -4)
            *f = static_cast<int16_t>(face);
    }
    if (*f < 0)
        return false;
    const auto oppose = static_cast<int16_t>(BlocGeo::GetFaceOppose(uint32_t(*f)));
    // Each piece has one end brought onto the plane: piece1 loses face f and keeps the opposite
    // end, piece2 does the reverse. CoupeBloc relies on this when it shares out the junctions and
    // openings.
    if (piece1.AjusteSurPlan(plan, *f, 1) != 1 || !piece1.IsCoherent())
        return false;
    if (piece2.AjusteSurPlan(plan, oppose, 1) != 1 || !piece2.IsCoherent())
        return false;
    piece1.Modified();
    piece2.Modified();
    return true;
}

// ---------------------------------------------------------------------------
// Blocks

int16_t FoncCouperBloc::CoupeBloc(TKivDoc* doc, uint32_t id, const XPlan& plan, Operation& op, bool demander) {
    BaseDD* base = op.fBase;
    if (base == nullptr || doc == nullptr)
        return -1;
    base->Unlock();
    Bloc* bloc = EnBloc(base->GetElem(id));
    if (bloc == nullptr || bloc->Is(ElemFlag::kMort)) {
        base->Unlock();
        return -1;
    }
    // The pieces are worked out in local blocks, so a plane that does not cut, or a refusal
    // further down, leaves the base untouched.
    Bloc piece1, piece2;
    piece1.IBloc(*bloc);
    piece2.IBloc(*bloc);
    // Plain copies: the header and the corners come along.
    int16_t f = -1;
    if (!CouperBloc(*bloc, piece1, piece2, plan, &f)) {
        base->Unlock();
        if (demander)
            op.Demander(kModeleMessage, kQuestionPasCoupe);
        return -1;
    }
    const auto oppose = static_cast<int16_t>(BlocGeo::GetFaceOppose(uint32_t(f)));

    // The children that go over: the openings (with the side of each) and
    // the L junctions of the outer ends.
    struct Ouverture {
        uint32_t id;
        int32_t cote;
    };
    struct Jonction {
        uint32_t autre;
        int16_t faceAutre;
        int16_t face;
        int piece;
    };
    std::vector<Ouverture> ouvertures;
    std::vector<Jonction> jonctions;
    uint32_t copies = 0;
    XPoint3 dos[4];
    bloc->GetContourFace(uint32_t(oppose), dos);
    // The side of the plane where piece1 lies, taken from the end it keeps.
    const int32_t cote1 = CoteDe(plan, dos, 4);
    bloc->PourEnfants([&](ElemBase* c) {
        if (c->Is(ElemFlag::kMort))
            return;
        if (c->GetType() == ElemType::kOuv) {
            auto* o = static_cast<Ouv*>(c);
            XPoint3 coins[8];
            o->GetPtBasHaut(coins, coins + 4);
            const int32_t s = CoteDe(plan, coins, 8);
            // 2 means the opening straddles the plane and goes to both pieces, -1 sends it to
            // piece2, and 1 to piece1. With cote1 at -1, an opening on side +1 gets -1. One lying
            // entirely on the plane goes to piece1.
            const int32_t cote = s == 2 ? 2 : s == -cote1 ? -1 : 1;
            ouvertures.push_back({o->GetID(), cote});
            copies += cote == 2 ? 2 : 1;
        } else if (c->GetType() == ElemType::kRaccordL) {
            auto* r = static_cast<ElemRelation*>(c);
            // The block may be either partner of the junction. F is the face on this block and G
            // the one on the other block, so the pair is swapped when this block is the second
            // partner.
            const bool premier = r->GetIDPere() == id;
            const auto F = static_cast<int16_t>((premier ? r->GetFace1() : r->GetFace2()) & 0xFF);
            const auto G = static_cast<int16_t>((premier ? r->GetFace2() : r->GetFace1()) & 0xFF);
            const uint32_t autre = premier ? r->GetIDMere() : r->GetIDPere();
            // Only junctions on the two end faces are noted; piece 1 holds the opposite face and
            // piece 2 holds f.
            if (F == oppose)
                jonctions.push_back({autre, G, F, 1});
            else if (F == f)
                jonctions.push_back({autre, G, F, 2});
        }
    });
    const bool utilise = bloc->IsUsedInHistoric();
    base->Unlock();

    // Room for both pieces and every opening copy before anything changes.
    const uint32_t octets = 2 * Liste::Arrondi(sizeof(Bloc)) + copies * Liste::Arrondi(sizeof(Ouv));
    // A straddling opening counts twice: with one of those and one on a single side, copies is 3
    // and room is asked for 5 records.
    if (!base->PrevoirPlace(2 + copies, octets)) {
        base->Unlock();
        return -1;
    }
    if (utilise) {
        if (op.Demander(kModeleQuestion, kQuestionUtilise) != kiv::platform::kCommandOK)
            return -1;
        // The snapshot has to precede EffaceUtilisation, or an undo would bring the block back
        // without its uses.
        op.Commencer();
        if (ElemBase* e = base->GetElem(id))
            e->EffaceUtilisation();
        base->Unlock();
    }

    TDessin* dessin = doc->GetDessin();
    uint32_t ids[2] = {0, 0};
    Bloc* pieces[2] = {&piece1, &piece2};
    for (int k = 0; k < 2; ++k) {
        const unsigned char reserve = op.Reserve();
        auto* b = base->Nouveau<Bloc>();
        if (b == nullptr) {
            // Cannot happen after PrevoirPlace; what was added goes again.
            base->Unlock();
            if (ids[0] != 0)
                if (ElemBase* e = base->GetElem(ids[0]))
                    e->Tuer(base->GetNOFonc());
            base->Unlock();
            return -1;
        }
        b->IBloc(*pieces[k]);
        // IBloc copied the header of the original, so the history flag and the link to its
        // children must be cleared. The piece would otherwise claim children that belong to the
        // original.
        b->FlagOFF(ElemFlag::kHistorique);
        b->SetIDFils(0);
        const bool ajoute = base->AjouterElement(b, reserve, 1) >= 0;
        const uint32_t nouveau = ajoute ? b->GetID() : 0;
        base->Unlock();
        if (!ajoute)
            return -1;
        ids[k] = nouveau;
    }
    // Read once both pieces are in and kept in a constant, so nothing done below for the junctions
    // and openings can alter the number the original is killed under.
    const uint32_t op2 = base->GetNOFonc() - 1;

    // The outer ends keep their junctions.
    RaccordParam* params = doc->GetPreferences()->fRaccordParam;
    // Each junction is made anew between the piece that kept the end and the same neighbour, on
    // the same faces. A request to compact is only noted, for Finir to carry out once.
    for (const Jonction& j : jonctions) {
        unsigned char compacter = 0;
        FoncRaccordL::FaireRaccordL(base, params, ids[j.piece - 1], j.face, j.autre, j.faceAutre, params->fSRac,
                                    &compacter, 1);
        base->Unlock();
        op.fCompacter = op.fCompacter || compacter == 1;
    }
    // A straddling opening passes both tests, and each piece receives a copy with the full set of
    // corners.
    for (const Ouverture& o : ouvertures) {
        if (o.cote == 1 || o.cote == 2)
            CreerNewOuv(base, o.id, ids[0], op);
        if (o.cote == -1 || o.cote == 2)
            CreerNewOuv(base, o.id, ids[1], op);
    }
    // The original and its family are killed only now, since CreerNewOuv reads the openings by
    // their identifiers.
    if (ElemBase* e = base->GetElem(id))
        e->TuerFamille(op2);
    base->Unlock();
    for (uint32_t p : ids) {
        if (ElemBase* e = base->GetElem(p)) {
            e->MiseAJourFamille(1);
            if (dessin != nullptr)
                e->TraceFamille(dessin);
        }
        base->Unlock();
    }
    return 0;
}

// Copies an opening onto a piece, with the same corners and parameters, and gives the new
// identifier or 0. Everything needed is read into local variables first, because the source is
// unlocked before the new record is created.
uint32_t FoncCouperBloc::CreerNewOuv(BaseDD* base, uint32_t ouverture, uint32_t piece, Operation& op) {
    base->Unlock();
    auto* source = static_cast<Ouv*>(base->GetElem(ouverture));
    if (source == nullptr || source->GetType() != ElemType::kOuv) {
        base->Unlock();
        return 0;
    }
    XPoint3 bas[4], haut[4];
    for (uint32_t i = 0; i < 4; ++i) {
        bas[i] = source->GetPtBasStocke(i);
        haut[i] = source->GetPtHautStocke(i);
    }
    ElemParam params;
    source->GetVElemParam(&params);
    const bool sansTableau = source->IsOuvSansTab();
    base->Unlock();
    const unsigned char reserve = op.Reserve();
    auto* o = base->Nouveau<Ouv>();
    if (o == nullptr) {
        base->Unlock();
        return 0;
    }
    // The piece becomes the parent of the copy, in place of the block being cut.
    o->IOuv(bas, haut, base, &params, 0, piece);
    o->SetOuvSansTab(sansTableau ? 1 : 0);
    o->FlagOFF(ElemFlag::kHistorique);
    o->Modified();
    const bool ajoute = base->AjouterElement(o, reserve, 1) >= 0;
    const uint32_t id = ajoute ? o->GetID() : 0;
    base->Unlock();
    return id;
}

// ---------------------------------------------------------------------------
// Segments and circles

int16_t FoncCouperBloc::CoupeSeg(TKivDoc* doc, uint32_t id, const XPlan& plan, Operation& op) {
    BaseDD* base = op.fBase;
    if (base == nullptr)
        return -1;
    base->Unlock();
    ElemBase* e = base->GetElem(id);
    if (e == nullptr || e->GetType() != ElemType::kSegment3 || e->Is(ElemFlag::kMort)) {
        base->Unlock();
        return -1;
    }
    auto* s = static_cast<Segment3*>(e);
    const XPoint3 P1 = s->GetPt1Stocke(), P2 = s->GetPt2Stocke();
    ElemParam params;
    s->GetVElemParam(&params);
    const int16_t texture = s->GetTexture(), epaisseur = s->GetEpaisseur();
    const uint32_t couleur = s->GetCouleur(1);
    base->Unlock();
    // The segment itself must cross the plane: a crossing of its line beyond
    // an end would make a piece that is not part of the segment.
    const double a = plan * P1, b = plan * P2;
    // An end lying on the plane is refused as well, since one of the pieces would have no length.
    // The test on a == b keeps the division below from having a zero divisor.
    if (plan.Sens(P1) == 0 || plan.Sens(P2) == 0 || plan.Sens(P1) == plan.Sens(P2) || a == b)
        return -1;
    // a and b have opposite signs here, so t lies between 0 and 1. With a at 300 and b at -100, t
    // is 300 / 400 = 0.75 and X is three quarters of the way from P1 to P2.
    const double t = a / (a - b);
    const XPoint3 X = P1 + (P2 - P1) * t;
    if (!base->PrevoirPlace(2, 2 * Liste::Arrondi(sizeof(Segment3)))) {
        base->Unlock();
        return -1;
    }
    // Both pieces run in the direction of the original, from P1 to X and from X to P2.
    const XPoint3 bouts[2][2] = {{P1, X}, {X, P2}};
    uint32_t ids[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        const unsigned char reserve = op.Reserve();
        auto* piece = base->Nouveau<Segment3>();
        if (piece == nullptr) {
            base->Unlock();
            return -1;
        }
        piece->ISegment3(bouts[k][0], bouts[k][1], base, &params);
        piece->SetTexture(texture);
        piece->SetEpaisseur(epaisseur);
        piece->SetCouleur(couleur);
        piece->FlagOFF(ElemFlag::kHistorique);
        const bool ajoute = base->AjouterElement(piece, reserve, 1) >= 0;
        const uint32_t n = ajoute ? piece->GetID() : 0;
        base->Unlock();
        if (!ajoute)
            return -1;
        ids[k] = n;
    }
    // The original is killed after both pieces have been added, under the counter less one as in
    // CoupeBloc.
    if (ElemBase* c = base->GetElem(id))
        c->TuerFamille(base->GetNOFonc() - 1);
    base->Unlock();
    if (TDessin* dessin = doc != nullptr ? doc->GetDessin() : nullptr)
        for (uint32_t p : ids) {
            if (ElemBase* c = base->GetElem(p))
                c->TraceFamille(dessin);
            base->Unlock();
        }
    return 0;
}

int16_t FoncCouperBloc::CoupeCer(TKivDoc*, uint32_t, const XPlan&, Operation&) { return -2; }

// ---------------------------------------------------------------------------
// The tool

FoncCouperBloc::FoncCouperBloc(int16_t commande) {
    fCommande = commande;
    // 23010 draws a line and needs both of its ends; the other commands pick one element.
    fNbClicsVoulus = commande == 23010 ? 2 : 1;
}

void FoncCouperBloc::Reticule(XPoint3& curseur) {
    FonctionT::Reticule(curseur);
    if (fCommande == 23010 && GetNbClics() >= 1)
        TraitDepuisClic1(curseur);
}

int16_t FoncCouperBloc::Do() {
    fNbClics = 0;
    if (fBase == nullptr || fDoc == nullptr)
        return -1;
    TDessin* dessin = GetDessin();
    XPoint3 o;
    // Without a drawing the work plane's normal stays vertical.
    XVecteur3 w(0.0, 0.0, 1000.0);
    if (dessin != nullptr)
        dessin->GetPlanTravail(o, w);
    XPoint3 p1;
    GetPnt3(&p1, 1);
    if (fCommande == 23010) {
        XPoint3 p2;
        GetPnt3(&p2, 2);
        return CouperLigne(p1, p2, w);
    }
    const double rayon = fDoc->GetPreferences()->fSelectParam->GetRayonCalage(dessin);
    // 23000 also accepts segments and circles, while the other one-click commands look for blocks
    // alone.
    ElemBase* e = ChercherUn(fBase, &p1, rayon, ElemFlag::kVisiblesPrincipaux,
                             fCommande == 23000 ? SegmentBlocCercle : BlocSeul);
    if (e == nullptr) {
        fBase->Unlock();
        return -1;
    }
    const uint32_t id = e->GetID();
    const int32_t type = e->GetType();
    Operation op(fBase, this);
    if (type == ElemType::kBloc) {
        auto* bloc = static_cast<Bloc*>(e);
        const int32_t f = bloc->FaceProche(&p1, dessin, 0);
        if (f < 0) {
            fBase->Unlock();
            return -1;
        }
        // 23000 cuts across the wall at the click, 23001 cuts parallel to the nearest face, and
        // the remaining commands cut along the work plane wherever the click falls.
        XPlan plan;
        if (fCommande == 23000) {
            plan = PlanEnTravers(*bloc, f, p1, w);
        } else if (fCommande == 23001) {
            bloc->GetPlan(plan, uint32_t(f));
            XVecteur3 n = plan.GetNormal();
            n.Normer(1.0);
            const double coupe = fDoc->GetPreferences()->fRaccordParam->fCoupe.Get();
            // n has length 1 and Sens gives the side of the face the click is on, so the plane
            // moves by the cutting distance toward the click. With a distance of 50 and a click on
            // the negative side, it moves 50 against the normal.
            plan = XPlan(plan.GetOrigine() + n * (coupe * plan.Sens(p1)), plan.GetNormal());
        } else {
            plan = XPlan(o, w);
        }
        fBase->Unlock();
        CoupeBloc(fDoc, id, plan, op, true);
    } else if (type == ElemType::kSegment3) {
        auto* s = static_cast<Segment3*>(e);
        // The segment's own direction serves as the normal, so the cut is square to it and passes
        // through the click.
        const XPlan plan(p1, s->GetPt2Stocke() - s->GetPt1Stocke());
        fBase->Unlock();
        CoupeSeg(fDoc, id, plan, op);
    } else {
        fBase->Unlock();
    }
    op.Finir();
    fDoc->Tracer(2);
    return 0;
}

int16_t FoncCouperBloc::CouperLigne(const XPoint3& p1, const XPoint3& p2, const XVecteur3& w) {
    Operation op(fBase, this);
    XPoint3 a = p1, b = p2;
    XPoint3 haut = p1 + w;
    // The third point lies one work plane normal away from the first, so the plane holds the
    // clicked line and stands square to the work plane.
    const XPlan plan(p1, p2, haut);
    // The count is taken before the loop, so pieces added on the way with higher identifiers are
    // not visited and cut again.
    const uint32_t n = fBase->GetNbElem();
    bool coupe = false, echec = false;
    for (uint32_t id = 1; id <= n; ++id) {
        ElemBase* e = fBase->GetElem(id);
        // All the bits of the mask must be set, not just one of them.
        if (e == nullptr || (e->GetFlags() & ElemFlag::kVisiblesPrincipaux) != ElemFlag::kVisiblesPrincipaux) {
            fBase->Unlock();
            continue;
        }
        const int32_t type = e->GetType();
        double d[2] = {0.0, 0.0};
        int16_t r = -2;
        XPoint3 lo, hi;
        // An element is skipped on its box only when GetEncombrement succeeds; otherwise it goes
        // on to the exact test.
        if ((type == ElemType::kBloc || type == ElemType::kSegment3) && e->GetEncombrement(&lo, &hi) == 1 &&
            !TraverseBoite(a, b, lo, hi, kMargeBoite)) {
            fBase->Unlock();
            continue;
        }
        if (type == ElemType::kBloc) {
            // The line must enter and leave a block, which makes two crossings; a line that ends
            // inside the wall does not cut it. A segment needs just one.
            const bool traverse = e->InterBip(a, b, d, 2) == 2;
            fBase->Unlock();
            if (traverse)
                r = CoupeBloc(fDoc, id, plan, op, false);
        } else if (type == ElemType::kSegment3) {
            const bool traverse = e->InterBip(a, b, d, 1) == 1;
            fBase->Unlock();
            if (traverse)
                r = CoupeSeg(fDoc, id, plan, op);
        } else if (type == ElemType::kCercle) {
            fBase->Unlock();
            r = CoupeCer(fDoc, id, plan, op);
        } else {
            fBase->Unlock();
        }
        // -2 means the element was not concerned and counts neither as a cut nor as a failure.
        if (r == 0)
            coupe = true;
        else if (r != -2)
            echec = true;
    }
    op.Finir();
    fDoc->Tracer(2);
    // The message appears only if something was tried and nothing was cut. A line that crosses
    // nothing ends quietly with 0, and one success is enough to hide the failures.
    if (echec && !coupe) {
        Demander(kModeleMessage, kQuestionRienCoupe);
        return -1;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// 23003

int16_t FoncCouperBloc::CouperElement(TKivDoc& doc) {
    BaseDD* base = doc.GetBase();
    TDessin* dessin = doc.GetDessin();
    if (base == nullptr)
        return -1;
    XPoint3 o;
    XVecteur3 w(0.0, 0.0, 1000.0);
    if (dessin != nullptr)
        dessin->GetPlanTravail(o, w);
    const XPlan plan(o, w);
    // One Operation serves all the selected blocks, so they share a single snapshot. It has no
    // tool to ask through, and CoupeBloc is told below not to announce a plane that misses a
    // block.
    Operation op(base, nullptr);
    const uint32_t n = base->GetNbElem();
    uint32_t coupes = 0, essais = 0;
    for (uint32_t id = 1; id <= n; ++id) {
        ElemBase* e = base->GetElem(id);
        const bool pris = e != nullptr && e->GetType() == ElemType::kBloc &&
                          (e->GetFlags() & ElemFlag::kTestSelection) == ElemFlag::kTestSelection;
        base->Unlock();
        if (!pris)
            continue;
        // A block that the plane misses, or whose cut is refused, still counts as a try, so the
        // final message can give cuts against tries.
        if (CoupeBloc(&doc, id, plan, op, false) == 0)
            ++coupes;
        ++essais;
    }
    op.Finir();
    doc.Tracer(2);
    // With nothing selected both counts are 0 and the partial message is used, showing 0 and 0.
    if (essais > 0 && coupes == essais)
        PrintMessage(GetKivMessage(kMessageTout), coupes);
    else
        PrintMessage(GetKivMessage(kMessagePartiel), coupes, essais);
    return 0;
}

bool EstCommandeCoupe(int16_t commande) { return commande == 23003; }

int16_t DoCmdCoupe(TKivDoc& doc, int16_t commande) {
    // Other commands, layouts and documents without a base are declined with kPasPourMoi, before
    // anything is touched.
    if (!EstCommandeCoupe(commande) || doc.IsLayout() || doc.GetBase() == nullptr)
        return TKivDoc::kPasPourMoi;
    FoncCouperBloc::CouperElement(doc);
    // The count of cut walls stays in the message line.
    return TKivDoc::kFaitSansMessage;
}
