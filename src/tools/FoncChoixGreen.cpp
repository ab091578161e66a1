/*
 * Sets the view's work plane from picked elements, points or lines, and lets a drag choose the
 * direction of its normal. Most of these tools work in two stages: a click sets the plane, then
 * the wanted click count is raised or the release flags are set, so that the release of the same
 * press arrives as one more click and orients the normal. The press position on the view is
 * remembered between the stages, and the cursor feedback draws the normal the release would give.
 * The count and flags must return to their starting values after the release, or the next pick
 * would begin in the wrong stage.
 */
#include "tools/FoncChoixGreen.h"

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Recherche.h"
#include "elements/BlocGeo.h"
#include "geometry/Plan.h"
#include "values/PreferenceApp.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/Couleur.h"
#include "views/TDessin.h"

namespace {

constexpr uint32_t kMasqueSnapElement = 34;  // Snap and LSnap
constexpr uint32_t kVisibilite = 0x7E0;
// The block face whose normal is reversed when it becomes the work plane.
constexpr int kBasFace = 4;

// Without a document, its preferences or a view the radius is 0.
double Rayon(TKivDoc* doc, TDessin* d) {
    if (doc == nullptr || doc->GetPreferences() == nullptr || d == nullptr)
        return 0;
    return doc->GetPreferences()->fSelectParam->GetRayonCalage(d);
}

// Keeps only the elements that lie in a plane of their own (texts, blocks,
// circles, linear and angular dimensions, contours): the database's
// ElementAvecPlan answers true for exactly those.
bool SansPlan(ElemBase* e) {
    // The filter answers true for an element to leave out, hence the negation.
    return !ElementAvecPlan(e);
}

// Faces 0 to 3 pair up two apart, so 0 goes with 2 and 3 with (3 + 2) % 4 = 1; faces 4 and 5 are
// each other's opposite.
uint32_t FaceOpposee(uint32_t f) {
    return f == 4 ? 5 : f == 5 ? 4 : (f + 2) % 4;
}

}  // namespace

XPoint3 PointCaracteristique(BaseDD* base, TDessin* dessin, double rayon, const XPoint3& p) {
    if (base == nullptr || dessin == nullptr)
        return p;
    // The result starts as p, so a search that finds nothing returns the point unchanged.
    XPoint3 curseur = p, pt = p;
    uint32_t id = 0, numero = 0;
    ChercherPt(base, &curseur, dessin, &pt, &id, &numero, rayon);
    base->Unlock();
    return pt;
}

// ---------------------------------------------------------------------------

FoncChoixGreen::FoncChoixGreen(int16_t commande) {
    fCommande = commande;
    // One click is wanted at first; Do raises this to 2 once an element is found, so that the
    // release comes in as the second click.
    fNbClicsVoulus = 1;
    fMemePoint = 1;
    fSurRelache = 1;
    fFiltre = SansPlan;
}

bool FoncChoixGreen::AvecSnapSpecial(uint32_t* masque) {
    // These two commands search for the element themselves in Do, while the others read it from
    // the snapped click. The test must match parClic there.
    if (fCommande == 32010 || fCommande == 32011)
        return false;
    if (masque != nullptr)
        *masque = kMasqueSnapElement;
    return true;
}

void FoncChoixGreen::Reticule(XPoint3& c) {
    Fonction::Reticule(c);
    TDessin* d = GetDessin();
    // The arrow shows only between the press and the release, while a plane is set and its normal
    // still open.
    if (d == nullptr || fNbClics != 1)
        return;
    d->DrawVecteur(c, FonctionT::CalculNewVecNormal(d, fPointClic, GetLastPnt2()));
}

void FoncChoixGreen::OrienterNormale(const XPoint2& a, const XPoint2& b, bool tracer) {
    TDessin* d = GetDessin();
    if (d == nullptr)
        return;
    XPoint3 o;
    XVecteur3 n;
    d->GetPlanTravail(o, n);
    // The origin is put back as it was; only the normal changes.
    d->SetPlanTravail(o, FonctionT::CalculNewVecNormal(d, a, b));
    if (tracer && fDoc != nullptr)
        fDoc->Tracer(4);
}

int16_t FoncChoixGreen::Do() {
    TDessin* d = GetDessin();
    if (d == nullptr || fBase == nullptr) {
        fNbClics = 0;
        return -1;
    }
    // Second stage: the press has set the plane, and the drag from fPointClic to the release now
    // gives the normal.
    if (fNbClics >= 2) {
        // The release orients the normal.
        fNbClics = 0;
        fNbClicsVoulus = 1;
        XPoint2 b = fPointClic;
        GetPnt2(&b, 2);
        OrienterNormale(fPointClic, b, true);
        return 0;
    }
    XPoint3 p;
    GetPnt3(&p, 1);
    ElemBase* e = nullptr;
    uint32_t face = 0;
    const bool parClic = fCommande == 32010 || fCommande == 32011;
    if (parClic) {
        e = ChercherUn(fBase, &p, Rayon(fDoc, d), kVisibilite, SansPlan);
    } else {
        const PntC c = fClics.empty() ? GetLastPntC() : fClics[0].fPntC;
        // The snapped click carries the element's identifier, 0 meaning none, and the face in the
        // upper 16 bits of its first modifier: 0x00050000 gives face 5.
        if (c.GetId1() != 0)
            e = fBase->GetElem(c.GetId1());
        face = static_cast<uint32_t>(c.GetMod1()) >> 16;
    }
    // Nothing was picked: the wanted count is still 1, so the next press is a new pick and not a
    // release.
    if (e == nullptr) {
        fBase->Unlock();
        fNbClics = 0;
        return -1;
    }
    const bool milieu = fCommande == 32011 || fCommande == 32019;
    if (e->GetType() == ElemType::kBloc) {
        auto* bloc = static_cast<BlocGeo*>(e);
        // Called before the plane is replaced, and not again at the release, which only turns the
        // normal of the plane set here.
        d->ChangeOldGreen();
        if (parClic) {
            XPoint3 q = p;
            const int32_t f = bloc->FaceProche(&q, d, 0);
            // A negative answer means no face was found; face 0 is used then.
            face = f < 0 ? 0u : static_cast<uint32_t>(f);
        }
        XPoint3 o;
        XVecteur3 n;
        if (bloc->GetPlanCN(face, o, n)) {
            // The middle plane lies halfway between the face and its opposite: origins at heights
            // 0 and 300 give 150. Normals (0,0,1) and (0,0,-1) subtract to (0,0,2), which keeps
            // the direction of the picked face; if the difference is nearly null, the face's own
            // normal stays.
            if (milieu) {
                XPoint3 o2;
                XVecteur3 n2;
                bloc->GetPlanCN(FaceOpposee(face), o2, n2);
                o = XPoint3((o.x + o2.x) / 2, (o.y + o2.y) / 2, (o.z + o2.z) / 2);
                const XVecteur3 m = n - n2;
                if (!m.EstPresqueVide())
                    n = m;
            }
            // This comes after the middle-plane step, so it applies to the face plane and to the
            // middle plane alike.
            if (face == kBasFace)
                n = -n;
            d->SetPlanTravail(o, n);
        }
    } else {
        // The plane starts with a null normal, so an element that supplies none is recognised
        // below and the work plane stays as it was.
        XPlan plan(XPoint3(0, 0, 0), XVecteur3(0, 0, 0));
        e->GetPlan(plan, 0);
        if (!plan.GetNormal().EstPresqueVide()) {
            d->ChangeOldGreen();
            d->SetPlanTravail(plan.GetOrigine(), plan.GetNormal());
        }
    }
    fBase->Unlock();
    fNbClicsVoulus = 2;
    // The drag is measured on the view, so the press is kept in view coordinates for Reticule and
    // the second stage.
    GetPnt2(&fPointClic, 1);
    return 0;
}

// ---------------------------------------------------------------------------

FoncChoixSensGreen::FoncChoixSensGreen(int16_t commande) : FoncChoixGreen(commande) {
    // No element is picked here: press and release are both wanted from the start, and the flags
    // set by the base constructor are kept.
    fNbClicsVoulus = 2;
}

void FoncChoixSensGreen::Reticule(XPoint3& c) {
    Fonction::Reticule(c);
    TDessin* d = GetDessin();
    if (d == nullptr || fNbClics != 1)
        return;
    XPoint2 a = GetLastPnt2();
    GetPnt2(&a, 1);
    d->DrawVecteur(c, FonctionT::CalculNewVecNormal(d, a, GetLastPnt2()));
}

int16_t FoncChoixSensGreen::Do() {
    fNbClics = 0;
    XPoint2 a, b;
    GetPnt2(&a, 1);
    GetPnt2(&b, 2);
    // The grid shows the normal only with the work-plane colour switch on.
    OrienterNormale(a, b, gPref != nullptr && gPref->fSwitches[2] != 0);
    return 0;
}

// ---------------------------------------------------------------------------

FoncGreen3Pt::FoncGreen3Pt(int16_t commande) : FoncChoixGreen(commande) {
    // The first three clicks are ordinary ones, so the release flags of the base class are
    // switched off until the plane is set.
    fNbClicsVoulus = 3;
    fMemePoint = 0;
    fSurRelache = 0;
}

void FoncGreen3Pt::Reticule(XPoint3& c) {
    Fonction::Reticule(c);
    TDessin* d = GetDessin();
    if (d == nullptr)
        return;
    if (fNbClics < 3) {
        // The marker shows the point Do would use for a click here, found by the same search with
        // the same radius.
        const XPoint3 q = PointCaracteristique(fBase, d, Rayon(fDoc, d), c);
        d->StartPath();
        d->DrawMarker(q, 3, ColorFromClut(0));
        d->EndPath();
    } else {
        XPoint2 a = GetLastPnt2();
        GetPnt2(&a, 3);
        d->DrawVecteur(c, FonctionT::CalculNewVecNormal(d, a, GetLastPnt2()));
    }
}

int16_t FoncGreen3Pt::Do() {
    TDessin* d = GetDessin();
    if (d == nullptr) {
        fNbClics = 0;
        return -1;
    }
    // The fourth click is the release of the third. The settings go back to those of the
    // constructor before the normal is turned from click 3 to click 4.
    if (fNbClics >= 4) {
        fNbClicsVoulus = 3;
        fMemePoint = 0;
        fSurRelache = 0;
        fNbClics = 0;
        XPoint2 a, b;
        GetPnt2(&a, 3);
        GetPnt2(&b, 4);
        OrienterNormale(a, b, true);
        return 0;
    }
    const double r = Rayon(fDoc, d);
    XPoint3 q[3];
    for (uint32_t i = 0; i < 3; ++i) {
        GetPnt3(&q[i], i + 1);
        q[i] = PointCaracteristique(fBase, d, r, q[i]);
    }
    // The cross product is perpendicular to both sides that meet at the third point: (1,0,0),
    // (0,1,0) and (0,0,0) give (0,0,1). Exchanging the first two clicks reverses it.
    const XVecteur3 n = (q[0] - q[2]) ^ (q[1] - q[2]);
    // Three points on one line give no plane: the click is refused and the
    // work plane stays.
    if (n.EstPresqueVide()) {
        fNbClics = 0;
        return -1;
    }
    d->SetPlanTravail(q[2], n);
    // The press of click 3 has set the plane; its release is now awaited as click 4.
    fNbClicsVoulus = 4;
    fMemePoint = 1;
    fSurRelache = 1;
    return 0;
}

// ---------------------------------------------------------------------------

FoncChoixGreenPer::FoncChoixGreenPer(int16_t commande) {
    fCommande = commande;
    // Two clicks give the line and the release of the second counts as the third.
    fNbClicsVoulus = 3;
}

void FoncChoixGreenPer::Reticule(XPoint3& c) {
    TDessin* d = GetDessin();
    if (d == nullptr)
        return;
    if (fNbClics == 0) {
        Fonction::Reticule(c);
    } else if (fNbClics == 1) {
        XPoint3 a = c;
        GetPnt3(&a, 1);
        d->StartPath();
        d->DrawSeg(a, c, 0);
        d->EndPath();
    } else {
        d->DrawVecteur(c, FonctionT::CalculNewVecNormal(d, fPointClic, GetLastPnt2()));
    }
}

int16_t FoncChoixGreenPer::Do2() {
    FonctionEtat::Do2();
    TDessin* d = GetDessin();
    if (d == nullptr)
        return 0;
    XPoint3 a, b;
    GetPnt3(&a, 1);
    GetPnt3(&b, 2);
    d->ChangeOldGreen();
    XVecteur3 dir = b - a;
    dir.Normer0(1.0);
    // Two clicks on the same point give no direction, so the plane is left alone and the release
    // flags stay off.
    if (dir.EstVide())
        return 0;
    XPoint3 o, po;
    XVecteur3 n, pn;
    d->GetPlanTravail(o, n);
    d->GetPlanProj(po, pn);
    // The new normal is perpendicular to the line and to the current normal, so the new plane
    // contains both: n = (0,0,1) and a line along (1,0,0) give (0,1,0).
    XVecteur3 np = n ^ dir;
    np.Normer(1.0);
    // Of the two possible directions, the one that does not point against the projection plane's
    // normal is taken.
    if (np.GetComposantLineaire(pn) < 0)
        np = -np;
    if (!np.EstPresqueVide())
        d->SetPlanTravail(a, np);
    // Click 2 is where the drag starts; from here on the release is awaited, and Do3 turns the
    // normal with it.
    GetPnt2(&fPointClic, 2);
    fMemePoint = 1;
    fSurRelache = 1;
    return 0;
}

int16_t FoncChoixGreenPer::Do3() {
    FonctionEtat::Do3();
    TDessin* d = GetDessin();
    if (d == nullptr)
        return 0;
    XPoint3 o;
    XVecteur3 n;
    d->GetPlanTravail(o, n);
    // The origin set in Do2 stays; only the normal follows the drag.
    d->SetPlanTravail(o, FonctionT::CalculNewVecNormal(d, fPointClic, GetLastPnt2()));
    return 0;
}

int16_t FoncChoixGreenPer::Do() {
    fNbClics = 0;
    // The release flags set in Do2 are cleared so that the next line starts with ordinary clicks.
    // The redraw is left to this last step, when plane and normal are both settled.
    fMemePoint = 0;
    fSurRelache = 0;
    if (fDoc != nullptr)
        fDoc->Tracer(4);
    return 0;
}

// ---------------------------------------------------------------------------

FoncChoixGreenH::FoncChoixGreenH(int16_t commande) {
    fCommande = commande;
    fNbClicsVoulus = 1;
}

int16_t FoncChoixGreenH::Do() {
    fNbClics = 0;
    TDessin* d = GetDessin();
    if (d == nullptr)
        return 0;
    XPoint3 p;
    GetPnt3(&p, 1);
    // The plane passes through the characteristic point found near the click, or through the click
    // itself when there is none.
    const XPoint3 q = PointCaracteristique(fBase, d, Rayon(fDoc, d), p);
    d->ChangeOldGreen();
    XPoint3 o;
    XVecteur3 n;
    d->GetPlanTravail(o, n);
    // Command 32239 makes the plane horizontal; any other command keeps the current normal, so the
    // plane moves parallel to itself.
    if (fCommande == 32239)
        n = XVecteur3(0, 0, 1);
    d->SetPlanTravail(q, n);
    if (fDoc != nullptr)
        fDoc->Tracer(4);
    return 0;
}
