/*
 * Cuts openings into walls from clicks, and can place a frame in the new opening. CalculOuv finds
 * the wall, writes the clicks and settings into the history of a new Ouv and lets it compute
 * itself; the result stays unregistered, with the database locked, until Reticule shows it or Do
 * adds it. Pieces decides in both cases whether the opening meets its wall, and the answer goes
 * into fDehors. The plain tools look for the wall at each call and fall back on fBlocID, while the
 * face tools fix fBlocID, fFace and fArete at the first corner and build on them until Do clears
 * the wall.
 */
#include "tools/FoncCrOuv.h"
#include "tools/FoncPoseHui.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/Recherche.h"
#include "database/Regeneration.h"
#include "database/TraceFamille.h"
#include "elements/Accessoire3D.h"
#include "elements/Bloc.h"
#include "elements/Ouv.h"
#include "foundation/Alerte.h"
#include "geometry/Droite.h"
#include "perspective/BlocInter.h"
#include "perspective/EqListe.h"
#include "perspective/PersSeg.h"
#include "perspective/VolBloc.h"
#include "values/ElemParam.h"
#include "values/PrefSnap.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/TDessin.h"

namespace {

constexpr int32_t kSonErreur = 0x40000;
// FaceProche's excluded faces: all but the two long sides of a wall.
constexpr uint32_t kSaufCotesLongs = 0x3A;
// Snap on, and onto the characteristic points of openings.
constexpr uint32_t kSnapPointsOuverture = 0x102;

using Piece = std::pair<XPoint3, XPoint3>;

// The engine's work zones for the outline's clipping: the wall's volume with
// its holes, the mask list, and one edge with its cut.
struct alignas(16) Zone {
    // Raw bytes in which the engine's objects are constructed, so each must be destroyed by hand
    // before the zones are freed.
    unsigned char octets[kiv::perspective::kTailleZoneInter];
};

// The pieces of the opening's twelve edges that the wall's widened
// anti-masks leave: those in the wall, with what lies on its faces, less
// what passes through one of its openings (the new opening is not among its
// children yet).
std::vector<Piece> Pieces(BaseDD* base, Ouv& o, uint32_t bloc) {
    std::vector<Piece> out;
    // Nothing is unlocked here: the opening still lies in the database's memory, and the callers
    // unlock once they have finished with it.
    ElemBase* e = base->GetElem(bloc);
    if (e == nullptr || e->GetType() != ElemType::kBloc)
        return out;
    const auto zones = std::make_unique<Zone[]>(3);
    VolBloc* v = kiv::perspective::RemplirVolBloc(*static_cast<Bloc*>(e), zones[0].octets);
    if (!v->EstVide()) {
        EqListe* l = ::new (zones[1].octets) EqListe();
        l->Init(kiv::perspective::kTailleZoneInter, kCA);
        l->AjouteFixe(kPA);
        v->CalculAntiEqLarge(*l);
        for (uint32_t n = 0; n < BlocGeo::kNbSegment; ++n) {
            XPoint3 a, b;
            o.GetSegment(n, a, b);
            // The same zone serves all the edges in turn. The pieces are copied into `out` and the
            // segment destroyed before the next one is built there.
            PersSeg* s = ::new (zones[2].octets) PersSeg();
            s->SetTaille(kiv::perspective::kTailleZoneInter);
            s->Init(a, b);
            // Cuts the edge against the wall's list. An edge with nothing left adds no piece, and
            // when no edge leaves one the callers treat the opening as lying outside its wall.
            s->PartVisible(*l);
            if (!s->EstVide())
                for (int32_t k = 0; k < s->GetNbSousElement(); ++k)
                    out.emplace_back(s->GetDebutSousElement(k), s->GetFinSousElement(k));
            s->~PersSeg();
        }
        l->~EqListe();
    }
    v->~VolBloc();
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// FoncCrOuv

FoncCrOuv::FoncCrOuv(int16_t commande) {
    fCommande = commande;
    fNbClicsVoulus = 1;
    fNbPntHist = 1;
    // The five values are width, height, sill, face and width mode; the vertical tool records two
    // faces in place of one, hence six.
    fNbValHist = commande == Ouv::kOuvertureVert ? 6 : 5;
}

OuvParam* FoncCrOuv::GetOuvParam() const {
    return fDoc != nullptr && fDoc->GetPreferences() != nullptr ? fDoc->GetPreferences()->fOuvParam
                                                                : nullptr;
}

HuiParam* FoncCrOuv::GetHuiParam() const {
    return fDoc != nullptr && fDoc->GetPreferences() != nullptr ? fDoc->GetPreferences()->fHuiParam
                                                                : nullptr;
}

bool FoncCrOuv::AvecHistorique() const {
    return fDoc != nullptr && fDoc->GetPreferences() != nullptr &&
           fDoc->GetPreferences()->fPrefSnap->fSwitch[PrefSnap::kHist] != 0;
}

void FoncCrOuv::SwapParam1() {
    // Cycles 1, 2, 3, 1; a value outside that range also goes to 1.
    fModeLargeur = fModeLargeur >= 3 || fModeLargeur < 1 ? 1 : fModeLargeur + 1;
}

uint32_t FoncCrOuv::TrouverBloc(const XPoint3& p) {
    if (fBase == nullptr)
        return 0;
    TDessin* dessin = GetDessin();
    const double rayon = fDoc != nullptr && fDoc->GetPreferences() != nullptr
                             ? fDoc->GetPreferences()->fSelectParam->GetRayonCalage(dessin)
                             : 1.0;
    XPoint3 q = p;
    uint32_t id = 0;
    // A wall near the point wins. Failing that, the wall found last is used again if it is still
    // alive, so the opening stays with its wall when the cursor strays from it.
    if (ElemBase* e = ChercherUn(fBase, &q, rayon, ElemFlag::kVisiblesPrincipaux, BlocSeul)) {
        id = e->GetID();
    } else if (fBlocID != 0) {
        ElemBase* k = fBase->GetElem(fBlocID);
        if (k != nullptr && !k->Is(ElemFlag::kMort) && k->GetType() == ElemType::kBloc)
            id = fBlocID;
    }
    fBase->Unlock();
    // A failed search leaves the remembered wall as it was.
    if (id != 0)
        fBlocID = id;
    return id;
}

double FoncCrOuv::Allege(uint32_t bloc, const XPoint3& p) {
    OuvParam* prm = GetOuvParam();
    double allege = prm != nullptr ? prm->fAllege.Get() : 0.0;
    // Without fPtrv the sill is the setting alone; otherwise the distance between the wall's face
    // 4 and the work plane is added below.
    if (prm == nullptr || prm->fPtrv == 0)
        return allege;
    TDessin* dessin = GetDessin();
    ElemBase* e = fBase->GetElem(bloc);
    if (dessin != nullptr && e != nullptr) {
        XPlan bas;
        e->GetPlan(bas, 4);
        XVecteur3 n = bas.GetNormal();
        // Becomes the foot of the perpendicular from the point to face 4. Dividing by n * n lets
        // the normal have any length: with n = (0, 0, 1000) and the point 5000 above the plane,
        // the factor is 5 and the step 5000.
        XPoint3 pied = p;
        if (n.Norme() > 0.0)
            pied = p - n * ((n * (p - bas.GetOrigine())) / (n * n));
        XPoint3 o;
        XVecteur3 m;
        // For a foot at z = 20000 and a work plane through the origin with normal (0, 0, 1000),
        // the product is 20000000, divided by 1000 gives 20000, and a sill of 90000 becomes
        // 110000. The absolute value adds the distance on either side of the plane.
        dessin->GetPlanTravail(o, m);
        if (m.Norme() > 0.0)
            allege += std::fabs((m * (pied - o)) / m.Norme());
    }
    fBase->Unlock();
    return allege;
}

Ouv* FoncCrOuv::NouvelleOuv(uint32_t bloc, uint32_t nbPnt, uint32_t nbVal, Historique** h) {
    ElemParam params;
    ElemBase* pere = fBase->GetElem(bloc);
    if (pere == nullptr) {
        fBase->Unlock();
        return nullptr;
    }
    // The wall's parameters are copied out before the Unlock, since `pere` is not to be used after
    // it; the opening is then initialised with them.
    pere->GetElemParam(&params);
    fBase->Unlock();
    Ouv* o = fBase->Nouveau<Ouv>(nbPnt, nbVal);
    if (o == nullptr) {
        fBase->Unlock();
        return nullptr;
    }
    o->IOuv(fBase, &params, 0, bloc);
    OuvParam* prm = GetOuvParam();
    o->SetOuvSansTab(prm != nullptr ? prm->fOptionsOuv[4] : 0);
    // On success the database stays locked and `*h` points into the new record, ready for its
    // points and values. Each failure unlocks and returns null.
    if (o->GetNewHistorique(h, uint32_t(fCommande), nbPnt, nbVal) != 0 || *h == nullptr) {
        fBase->Unlock();
        return nullptr;
    }
    return o;
}

Ouv* FoncCrOuv::Executer(Ouv* o) {
    if (o->ExecuteHistos() != 0) {
        fBase->Unlock();
        return nullptr;
    }
    // The history can go once it has been executed: the geometry is computed, and the record
    // shrinks to the bare class.
    if (!AvecHistorique())
        o->EffaceHistorique(uint32_t(sizeof(Ouv)));
    return o;
}

Ouv* FoncCrOuv::CalculOuv(const PntC& point, uint32_t* bloc) {
    *bloc = 0;
    if (fBase == nullptr)
        return nullptr;
    XPoint3 P = point.GetPtStocke();
    point.GetPt(&P, fBase);
    fBase->Unlock();
    const uint32_t id = TrouverBloc(P);
    if (id == 0)
        return nullptr;
    *bloc = id;
    TDessin* dessin = GetDessin();
    // The face, and for 1120 the face the sill is measured from.
    ElemBase* e = fBase->GetElem(id);
    if (e == nullptr) {
        fBase->Unlock();
        return nullptr;
    }
    const bool vert = fCommande == Ouv::kOuvertureVert;
    // Bits name the faces to leave out. 0x3A has bits 1, 3, 4 and 5 set, which leaves faces 0 and
    // 2; the vertical tool passes 0 and accepts any face.
    int32_t face = e->FaceProche(&P, dessin, vert ? 0u : kSaufCotesLongs);
    if (face < 0)
        face = 0;
    if (vert) {
        // The vertical through the click, up past the wall's top: where it
        // enters the wall from below is on the face the sill counts from.
        XPoint3 lo, hi;
        e->GetEncombrement(&lo, &hi);
        XPoint3 a = P, b(P.x, P.y, hi.z + 10000.0);
        double t[2] = {0.0, 0.0};
        // Two crossings are needed, one where the line enters the wall and one where it leaves.
        if (e->InterDroite(a, b, t, 2) == 2) {
            XDroiteInfinie ligne;
            ligne.Init(a, b);
            const XPoint3 p0 = ligne.GetPointPosition(t[0]), p1 = ligne.GetPointPosition(t[1]);
            XPoint3 bas = p0.z < p1.z ? p0 : p1;
            // Leaves out the face already found, so the second face is a different one.
            const int32_t f2 = e->FaceProche(&bas, nullptr, 1u << uint32_t(face));
            fFace1 = int16_t(face);
            fFace2 = int16_t(f2 < 0 ? 0 : f2);
        }
    }
    fBase->Unlock();
    // Worked out before NouvelleOuv because Allege ends by unlocking the database, which must stay
    // locked from the moment the new opening exists.
    const double allege = Allege(id, P);
    OuvParam* prm = GetOuvParam();
    Historique* h = nullptr;
    Ouv* o = NouvelleOuv(id, 1, uint32_t(fNbValHist), &h);
    if (o == nullptr)
        return nullptr;
    h->SetPntC(point, 1);
    h->SetParam(prm != nullptr ? prm->fLargeur.Get() : 0.0, 1);
    h->SetParam(prm != nullptr ? prm->fHauteur.Get() : 0.0, 2);
    h->SetParam(allege, 3);
    // The places from 4 on depend on the command, and their number must agree with fNbValHist,
    // which sized the history.
    if (vert) {
        h->SetParam(double(fFace1), 4);
        h->SetParam(double(fFace2), 5);
        h->SetParam(double(fModeLargeur), 6);
    } else {
        h->SetParam(double(face), 4);
        h->SetParam(double(fModeLargeur), 5);
    }
    return Executer(o);
}

void FoncCrOuv::Montrer(Ouv* o) {
    const std::vector<Piece> pieces = Pieces(fBase, *o, o->GetIDPere());
    // An empty list both marks the opening as outside and leaves nothing to draw.
    fDehors = pieces.empty() ? 1 : 0;
    if (TDessin* dessin = GetDessin(); dessin != nullptr && !pieces.empty()) {
        dessin->StartPath();
        for (const Piece& p : pieces)
            dessin->DrawSeg(p.first, p.second, 1);
        dessin->EndPath();
    }
}

// Shows the wall with a real hole by adding the opening for a moment, recording the wall's display
// and taking the opening out again. With a null opening it just restores the walls shown with a
// hole before.
void FoncCrOuv::MontrerTrou(BaseDD& base, TDessin& dessin, Ouv* ouverture, uint32_t bloc) {
    if (!dessin.UseOpenGL())
        return;
    SurfaceDessin* calque = dessin.GetCurrentCGContext();
    const uint32_t type = dessin.GetTypeLigne(), couleur = dessin.GetCouleur();
    const int32_t epaisseur = dessin.GetEpaisseur();
    dessin.BeginDrawing(0);
    // The walls last shown with a hole are recorded again as they are.
    if (base.GLAFaire())
        base.CreerGL(&dessin);
    ProcDessin* visiteur = dessin.TDessin2D::GetProcDessin();
    ElemBase* mur = ouverture != nullptr ? base.GetElem(bloc) : nullptr;
    if (mur != nullptr && visiteur != nullptr) {
        // The passing addition must not leave the document marked as changed, so its state is
        // noted here and put back at the end.
        const bool modifiee = base.IsModified();
        const uint32_t premier = mur->GetIDFils();
        ouverture->FlagOFF(ElemFlag::kHistorique);
        ouverture->SetIDPere(bloc);
        if (base.AjouterElement(ouverture, 0, 0) >= 0) {
            const uint32_t id = ouverture->GetID();
            // Puts the opening at the head of the wall's children: it points to the former first
            // child and the wall points to it, so TraceGL meets it with the others.
            ouverture->SetIDFrereP(premier);
            mur->SetIDFils(id);
            mur->TraceGL(visiteur);
            // The links are undone before the record is removed, so that neither the wall nor its
            // children lead to a deleted element.
            mur->SetIDFils(premier);
            ouverture->SetIDPere(0);
            // The record goes as it came: nothing else names it.
            base.SupprimeLastElement(id);
            mur->FlagON(ElemFlag::kListeGL);
            if (!modifiee)
                base.Modified(0);
        }
    }
    // Lowered for EndDrawing and raised again afterwards if a wall was handled, so that the next
    // call starts by recording it without the hole.
    base.SetGLAFaire(0);
    base.Unlock();
    dessin.EndDrawing(&base);
    if (mur != nullptr)
        base.SetGLAFaire(1);
    dessin.SetCurrentCGContext(calque);
    dessin.SelectPen(int32_t(type), epaisseur, couleur);
}

// Leaving the tool takes away a hole that is still displayed, since no opening was added behind
// it.
void FoncCrOuv::DoBeforeDelete(int16_t) {
    TDessin* dessin = GetDessin();
    if (fBase != nullptr && dessin != nullptr && fBlocTrou != 0)
        MontrerTrou(*fBase, *dessin, nullptr, 0);
    fBlocTrou = 0;
}

void FoncCrOuv::Reticule(XPoint3& curseur) {
    TDessin* dessin = GetDessin();
    const bool gl = dessin != nullptr && dessin->UseOpenGL();
    // An opening can be computed when a single click is missing; the cursor then stands for that
    // last click.
    if (fBase != nullptr && GetNbClics() == fNbClicsVoulus - 1) {
        uint32_t bloc = 0;
        Ouv* o = CalculOuv(GetLastPntC(), &bloc);
        if (o != nullptr && gl) {
            // Tested before MontrerTrou, while the opening is not yet among the wall's children;
            // otherwise its own hole would remove its edges.
            fDehors = Pieces(fBase, *o, bloc).empty() ? 1 : 0;
            MontrerTrou(*fBase, *dessin, o, bloc);
            fBlocTrou = bloc;
        } else if (o != nullptr) {
            Montrer(o);
        } else if (gl && fBlocTrou != 0) {
            // The cursor has left every usable wall, so the hole shown last is taken away once and
            // forgotten.
            MontrerTrou(*fBase, *dessin, nullptr, 0);
            fBlocTrou = 0;
        }
        fBase->Unlock();
    }
    Fonction::Reticule(curseur);
}

uint32_t FoncCrOuv::Ajouter(Ouv* o, uint32_t bloc) {
    TDessin* dessin = GetDessin();
    if (dessin != nullptr) {
        dessin->BeginDrawing(0);
        // The wall is erased as it stands before the opening is added, and drawn again with its
        // hole afterwards.
        if (ElemBase* b = fBase->GetElem(bloc))
            kiv::database::EffaceFamille(*b, dessin);
    }
    uint32_t id = 0;
    // The first 1 asks for an undo snapshot. The identifier is read at once, while `o` is still
    // locked in place.
    if (fBase->AjouterElement(o, 1, 0) >= 0) {
        id = o->GetID();
        if (ElemBase* b = fBase->GetElem(bloc)) {
            b->MiseAJourFamille(1);
            if (dessin != nullptr)
                kiv::database::TraceFamille(*b, dessin);
        }
    }
    if (dessin != nullptr)
        dessin->EndDrawing(fBase);
    fBase->Unlock();
    // The wall's face meshes follow its new hole.
    if (id != 0)
        Regeneration::ExecuteAllEnfantMultiFaceHistorique(*fBase, bloc);
    fBase->Unlock();
    // Seen from the side, the wall's faces hide and show one another: the
    // view is drawn again whole.
    if (id != 0 && fDoc != nullptr && dessin != nullptr && dessin->GetProj() != nullptr &&
        !dessin->GetProj()->IsVerticale())
        fDoc->Tracer(3);
    return id;
}

int16_t FoncCrOuv::Do() {
    if (fBase == nullptr)
        return -1;
    uint32_t bloc = 0;
    Ouv* o = CalculOuv(GetLastPntC(), &bloc);
    // Stays 0 when no opening could be computed, and is set even for one that lies outside.
    // FoncCrOuvOnFace::Do relies on this to give its message just in the first case, so the user
    // is not told twice.
    fDernierBloc = 0;
    if (o != nullptr) {
        fDernierBloc = bloc;
        fDehors = Pieces(fBase, *o, bloc).empty() ? 1 : 0;
        if (fDehors != 0) {
            // Nothing is built for an opening beside its wall.
            if (fDoc != nullptr)
                fDoc->AfficheMessageSon(kSonErreur, "%s", GetKivMessage(MessageDehors()));
        } else {
            Ajouter(o, bloc);
        }
    }
    fBase->Unlock();
    fNbClics = 0;
    // Forgetting the wall makes the next opening search afresh instead of falling back on this
    // one.
    fBlocID = 0;
    return 0;
}

// ---------------------------------------------------------------------------
// The face tools

FoncCrOuvOnFace::FoncCrOuvOnFace(int16_t commande) : FoncCrOuv(commande) {
    fMemePoint = 0;
    fSurRelache = 0;
}

bool FoncCrOuvOnFace::AvecSnapSpecial(uint32_t*) {
    return false;
}

bool FoncCrOuvOnFace::VueDeCote() const {
    TDessin* dessin = GetDessin();
    Projection* projection = dessin != nullptr ? dessin->GetProj() : nullptr;
    return projection != nullptr && !projection->IsVerticale();
}

bool FoncCrOuvOnFace::UseAutreGreen(XPoint3& origine, XVecteur3& normale) {
    // The plane of the chosen face replaces the work plane once a wall, a face and a first click
    // exist and the view is from the side.
    if (fBase == nullptr || fBlocID == 0 || fFace < 0 || GetNbClics() < 1 || !VueDeCote())
        return false;
    ElemBase* e = fBase->GetElem(fBlocID);
    bool pris = false;
    if (e != nullptr && e->GetType() == ElemType::kBloc && !e->Is(ElemFlag::kMort)) {
        XPlan plan;
        static_cast<Bloc*>(e)->GetPlan(plan, uint32_t(fFace));
        const XVecteur3 n = plan.GetNormal();
        if (n.Norme() > 0.0) {
            origine = plan.GetOrigine();
            // The normal is given a length of 1000 whatever the plane's own: (0, 2, 0) becomes (0,
            // 1000, 0).
            normale = n / n.Norme() * 1000.0;
            pris = true;
        }
    }
    fBase->Unlock();
    return pris;
}

// Finds where the line of sight through the cursor first meets a visible wall. It leaves `p`
// untouched and returns false when no wall is met or the view is vertical.
bool FoncCrOuvOnFace::PointSurMur(const XPoint2& brut, XPoint3& p) {
    TDessin* dessin = GetDessin();
    Projection* projection = dessin != nullptr ? dessin->GetProj() : nullptr;
    if (fBase == nullptr || projection == nullptr || projection->IsVerticale())
        return false;
    // A stretch of the line of sight from the viewer's side, far beyond any
    // drawing.
    constexpr double kLoin = 1e10;
    const XPoint3 q = projection->Proj2ToProj3(brut);
    const XDroite axe = projection->GetAxeVisee(q);
    XVecteur3 dir = axe.GetDir();
    // Written as a negated comparison so that a length that is not a number is refused along with
    // zero.
    if (!(dir.Norme() > 0.0))
        return false;
    dir = dir / dir.Norme();
    XPoint3 a, b;
    // A conical view starts at the axis's own point and looks one way. A parallel view has no such
    // point, so the stretch starts 1e10 in front of the cursor's point and ends as far behind it.
    if (projection->EstDeTypeConique()) {
        a = axe.GetPoint();
        b = a + dir * kLoin;
    } else {
        // The parallel line of sight points to the observer.
        a = q + dir * kLoin;
        b = q - dir * kLoin;
    }
    XDroiteInfinie ligne;
    ligne.Init(a, b);
    // Larger than any distance along the stretch, which is at most 2e10 long, so an unchanged
    // value means that no wall was met.
    double proche = 2e20;
    for (uint32_t id = 1; id <= fBase->GetNbElem(); ++id) {
        ElemBase* e = fBase->GetElem(id);
        if (e == nullptr || e->GetType() != ElemType::kBloc || e->Is(ElemFlag::kMort) ||
            (e->GetFlags() & ElemFlag::kVisiblesPrincipaux) != ElemFlag::kVisiblesPrincipaux)
            continue;
        double t[8] = {};
        // Each wall gets its own copies of the ends, so the distances below are all measured from
        // the same starting point.
        XPoint3 ea = a, eb = b;
        const int32_t n = e->InterDroite(ea, eb, t, 8);
        for (int32_t k = 0; k < n && k < 8; ++k) {
            const XPoint3 x = ligne.GetPointPosition(t[k]);
            const double d = (x - a).Norme();
            if (d < proche) {
                proche = d;
                p = x;
            }
        }
    }
    fBase->Unlock();
    return proche < 2e20;
}

PntC FoncCrOuvOnFace::PointCourant() {
    PntC c = GetLastPntC();
    XPoint3 p;
    // Once a wall is chosen, later corners are left as they come.
    if (fBlocID == 0 && PointSurMur(GetLastPntP(), p)) {
        c.Init(&p);
        SetLastPntS(GetLastPntP(), p, fBase, nullptr);
        // A click being taken is the point on the wall as well.
        if (fNbClics >= 1 && static_cast<size_t>(fNbClics) <= fClics.size())
            fClics[static_cast<size_t>(fNbClics) - 1] = GetLastPntS();
    }
    return c;
}

int16_t FoncCrOuvOnFace::Do1() {
    // Seen from the side, the first corner is where the cursor shows the
    // wall, not where the line of sight meets the work plane.
    PointCourant();
    // Must follow PointCourant, whose result is dropped here but which has just moved the last
    // point and the stored click onto the wall.
    FonctionT::Do1();
    SelectionnerFaceSeg(GetPntC(1));
    return 0;
}

int16_t FoncCrOuvOnFace::SelectionnerFaceSeg(const PntC& point) {
    // Reset first, so that a failed search leaves no wall, face or edge from an earlier click. The
    // return value is 1 when a wall was found and 0 otherwise.
    fBlocID = 0;
    fFace = -1;
    fArete = -1;
    if (fBase == nullptr)
        return 0;
    XPoint3 P = point.GetPtStocke();
    point.GetPt(&P, fBase);
    fBase->Unlock();
    TDessin* dessin = GetDessin();
    const double rayon = fDoc != nullptr && fDoc->GetPreferences() != nullptr
                             ? fDoc->GetPreferences()->fSelectParam->GetRayonCalage(dessin)
                             : 1.0;
    XPoint3 q = P;
    ElemBase* e = ChercherUn(fBase, &q, rayon, ElemFlag::kVisiblesPrincipaux, BlocSeul);
    if (e == nullptr) {
        fBase->Unlock();
        return 0;
    }
    auto* b = static_cast<Bloc*>(e);
    XVecteur3 n(0, 0, 1);
    if (dessin != nullptr) {
        XPoint3 o;
        dessin->GetPlanTravail(o, n);
    }
    if (n.Norme() > 0.0)
        n = n / n.Norme();
    double meilleure = 2e20;
    int16_t face = -1;
    for (uint32_t f = 0; f < BlocGeo::kNbFace; ++f) {
        XPlan plan;
        b->GetPlan(plan, f);
        const XVecteur3 m = plan.GetNormal();
        if (!(m.Norme() > 0.0))
            continue;
        const double d = std::fabs((m * (P - plan.GetOrigine())) / m.Norme());
        // Distances that differ by less than one unit count as equal. With a best of 12.4, a face
        // at 13.1 gives trunc(0.7) = 0 and wins only if parallel to the work plane, while one at
        // 11.0 gives -1 and wins outright.
        if (std::trunc(d - meilleure) == 0.0) {
            // As near as the best: a face parallel to the work plane wins.
            if (((m / m.Norme()) ^ n).Norme() < 0.0001) {
                meilleure = d;
                face = int16_t(f);
            }
        } else if (d < meilleure) {
            meilleure = d;
            face = int16_t(f);
        }
    }
    // The four edges of each face, by face number. Every edge belongs to two faces: edge 5, for
    // instance, joins faces 0 and 1.
    static constexpr uint32_t kAretes[6][4] = {{0, 4, 5, 8},  {1, 5, 6, 9}, {2, 6, 7, 10},
                                               {3, 7, 4, 11}, {0, 1, 2, 3}, {8, 9, 10, 11}};
    int16_t arete = -1;
    if (face >= 0) {
        double proche = 2e20;
        for (uint32_t s : kAretes[face]) {
            XPoint3 a, c;
            b->GetSegment(s, a, c);
            const XVecteur3 d = c - a;
            // An edge of no length has no direction and would divide by zero below, so it is
            // passed over.
            const double l2 = d * d;
            if (!(l2 > 0.0))
                continue;
            // The foot lies on the edge's endless line and is not held between its ends: for an
            // edge from (0, 0, 0) to (10, 0, 0) and P = (15, 3, 0) it is (15, 0, 0), at distance
            // 3.
            const XPoint3 pied = a + d * (((P - a) * d) / l2);
            const double dist = (P - pied).Norme();
            if (dist < proche) {
                proche = dist;
                arete = int16_t(s);
            }
        }
    }
    fBlocID = e->GetID();
    fFace = face;
    fArete = arete;
    fBase->Unlock();
    return 1;
}

int16_t FoncCrOuvOnFace::Do() {
    if (fBase == nullptr)
        return -1;
    // FoncCrOuv::Do clears fBlocID, so the wall is noted beforehand for the redrawing below.
    const uint32_t garde = fBlocID;
    const int16_t r = FoncCrOuv::Do();
    // Corners where no wall's face could take them build nothing: said so.
    if (fDernierBloc == 0 && fDoc != nullptr)
        fDoc->AfficheMessageSon(kSonErreur, "%s", GetKivMessage(MessageDehors()));
    // An opening that could not be built leaves the wall as the rubber band
    // drew it: drawn again.
    if (fDernierBloc == 0 && garde != 0)
        if (TDessin* dessin = GetDessin(); dessin != nullptr && dessin->UseOpenGL()) {
            if (ElemBase* b = fBase->GetElem(garde))
                kiv::database::TraceUneFamille(*b, dessin);
            fBase->Unlock();
        }
    return r;
}

FoncCrOuv2Pt::FoncCrOuv2Pt() : FoncCrOuvOnFace(Ouv::kOuverture2Pt) {
    fNbClicsVoulus = 2;
    fNbPntHist = 2;
    fNbValHist = 3;
}

Ouv* FoncCrOuv2Pt::CalculOuv(const PntC& point, uint32_t* bloc) {
    *bloc = 0;
    if (fBase == nullptr)
        return nullptr;
    PntC coin = point;
    // The first corner met no wall, so the second one gets a chance to choose it.
    // SelectionnerFaceSeg sets the wall, face and edge that are tested next.
    if (fBlocID == 0) {
        // Seen from the side, the corner is on the wall under the cursor.
        XPoint3 p;
        if (PointSurMur(GetLastPntP(), p))
            coin.Init(&p);
        SelectionnerFaceSeg(coin);
    }
    if (fBlocID == 0 || fFace < 0 || fArete < 0)
        return nullptr;
    *bloc = fBlocID;
    OuvParam* prm = GetOuvParam();
    Historique* h = nullptr;
    Ouv* o = NouvelleOuv(fBlocID, 2, 3, &h);
    if (o == nullptr)
        return nullptr;
    // Point 1 is the first corner as clicked and point 2 the current one; the values are the face,
    // the edge and the fVert setting, in that order.
    h->SetPntC(GetPntC(1), 1);
    h->SetPntC(coin, 2);
    h->SetParam(double(fFace), 1);
    h->SetParam(double(fArete), 2);
    h->SetParam(prm != nullptr ? double(prm->fVert) : 0.0, 3);
    return Executer(o);
}

FoncCrOuv4Pt::FoncCrOuv4Pt() : FoncCrOuvOnFace(Ouv::kOuverture4Pt) {
    fNbClicsVoulus = 4;
    fNbPntHist = 4;
    fNbValHist = 2;
}

Ouv* FoncCrOuv4Pt::CalculOuv(const PntC& point, uint32_t* bloc) {
    *bloc = 0;
    // No wall is searched for here: it must have been chosen by Do1 at the first corner.
    if (fBase == nullptr || fBlocID == 0 || fFace < 0)
        return nullptr;
    *bloc = fBlocID;
    OuvParam* prm = GetOuvParam();
    Historique* h = nullptr;
    Ouv* o = NouvelleOuv(fBlocID, 4, 2, &h);
    if (o == nullptr)
        return nullptr;
    // The three corners already clicked keep their numbers, and the cursor or the last click
    // supplies the fourth.
    for (int16_t n = 1; n <= 3; ++n)
        h->SetPntC(GetPntC(n), uint32_t(n));
    h->SetPntC(point, 4);
    h->SetParam(double(fFace), 1);
    h->SetParam(prm != nullptr ? double(prm->fVert) : 0.0, 2);
    return Executer(o);
}

void FoncCrOuv4Pt::Reticule(XPoint3& curseur) {
    // Three stages: the computed opening when one corner is missing, the plain cursor before the
    // first click, and in between a broken line through the corners so far to the cursor.
    if (GetNbClics() == fNbClicsVoulus - 1) {
        FoncCrOuv::Reticule(curseur);
        return;
    }
    if (GetNbClics() == 0) {
        Fonction::Reticule(curseur);
        return;
    }
    TDessin* dessin = GetDessin();
    if (dessin == nullptr || fBase == nullptr)
        return;
    XPoint3 precedent;
    GetPnt3(&precedent, 1);
    dessin->StartPath();
    for (int32_t n = 2; n <= GetNbClics(); ++n) {
        // Starts from the previous corner, so a click that GetPnt3 does not supply adds a segment
        // of no length.
        XPoint3 p = precedent;
        GetPnt3(&p, uint32_t(n));
        dessin->DrawSeg(precedent, p, 1);
        precedent = p;
    }
    dessin->DrawSeg(precedent, curseur, 1);
    dessin->EndPath();
}

// ---------------------------------------------------------------------------
// The opening with its frame

FoncCrOuvHui::FoncCrOuvHui() : FoncCrOuv(Ouv::kOuvertureHuisserie) {
    fNbClicsVoulus = 1;
    fNbPntHist = 1;
    // Sill, frame, face and width mode. No width or height is recorded, unlike in the plain tool.
    fNbValHist = 4;
    fMemePoint = 1;
    fSurRelache = 1;
}

bool FoncCrOuvHui::AvecSnapSpecial(uint32_t* masque) {
    // Applies to the second stage alone, while the frame is being placed in its opening.
    if (fNbClicsVoulus != 2)
        return false;
    *masque = kSnapPointsOuverture;
    return true;
}

Ouv* FoncCrOuvHui::CalculOuv(const PntC& point, uint32_t* bloc) {
    *bloc = 0;
    if (fBase == nullptr)
        return nullptr;
    XPoint3 P = point.GetPtStocke();
    point.GetPt(&P, fBase);
    fBase->Unlock();
    const uint32_t id = TrouverBloc(P);
    if (id == 0)
        return nullptr;
    *bloc = id;
    ElemBase* e = fBase->GetElem(id);
    if (e == nullptr) {
        fBase->Unlock();
        return nullptr;
    }
    int32_t face = e->FaceProche(&P, GetDessin(), kSaufCotesLongs);
    if (face < 0)
        face = 0;
    fBase->Unlock();
    const double allege = Allege(id, P);
    HuiParam* hui = GetHuiParam();
    Historique* h = nullptr;
    Ouv* o = NouvelleOuv(id, 1, 4, &h);
    if (o == nullptr)
        return nullptr;
    h->SetPntC(point, 1);
    h->SetParam(allege, 1);
    // Records the frame chosen in the palette, or 0 without its settings.
    h->SetParam(hui != nullptr ? double(hui->fHuisserie.Get()) : 0.0, 2);
    h->SetParam(double(face), 3);
    h->SetParam(double(fModeLargeur), 4);
    return Executer(o);
}

Accessoire3D* FoncCrOuvHui::CalculNewHui(const PntC& point, bool demander) {
    HuiParam* hui = GetHuiParam();
    if (fBase == nullptr || hui == nullptr)
        return nullptr;
    // `demander` is false for the rubber band, which runs at each movement of the cursor, and true
    // for the click that places the frame.
    return FoncPoseHui::NouveauCadre(*fBase, *hui, fOuvID, point, demander);
}

void FoncCrOuvHui::Reticule(XPoint3& curseur) {
    if (fNbClicsVoulus == 1) {
        FoncCrOuv::Reticule(curseur);
        return;
    }
    if (fBase != nullptr && fOuvID != 0) {
        if (Accessoire3D* a = CalculNewHui(GetLastPntC(), false)) {
            // The preview frame is flagged as simplified before it is traced; it is not added to
            // the database.
            a->FlagON(ElemFlag::kSimplifie);
            if (TDessin* dessin = GetDessin())
                a->Trace(dessin);
        }
        fBase->Unlock();
    }
    Fonction::Reticule(curseur);
}

int16_t FoncCrOuvHui::Do() {
    if (fBase == nullptr)
        return -1;
    // The first stage adds the opening and the second adds the frame, with fNbClicsVoulus telling
    // them apart and fOuvID carrying the opening from one to the other.
    if (fNbClicsVoulus == 1) {
        uint32_t bloc = 0;
        Ouv* o = CalculOuv(GetPntC(1), &bloc);
        if (o != nullptr && Pieces(fBase, *o, bloc).empty()) {
            fDehors = 1;
            fBase->Unlock();
            if (fDoc != nullptr)
                fDoc->AfficheMessageSon(kSonErreur, "%s", GetKivMessage(MessageDehors()));
            // The tool stays in its first stage, so no frame is asked for when the opening lies
            // outside its wall.
            fNbClics = 0;
            fOuvID = 0;
            return 0;
        }
        fDehors = 0;
        // With no opening this is 0, and the second stage then does nothing but reset the tool.
        fOuvID = o != nullptr ? Ajouter(o, bloc) : 0;
        fBase->Unlock();
        // The release is the second click.
        fNbClicsVoulus = 2;
        return 0;
    }
    if (fOuvID != 0) {
        ElemBase* ouv = fBase->GetElem(fOuvID);
        // The opening is fetched again by its identifier because it may have been deleted or
        // replaced between the two stages.
        const bool vivante =
            ouv != nullptr && !ouv->Is(ElemFlag::kMort) && ouv->GetType() == ElemType::kOuv;
        fBase->Unlock();
        Accessoire3D* a = vivante ? CalculNewHui(GetPntC(2), true) : nullptr;
        // Added without an undo snapshot of its own: Ajouter took one when the opening was added.
        if (a != nullptr && fBase->AjouterElement(a, 0, 0) >= 0) {
            const uint32_t cadre = a->GetID();
            if (ElemBase* o = fBase->GetElem(fOuvID))
                o->MiseAJourFamille(1);
            if (TDessin* dessin = GetDessin())
                if (ElemBase* c = fBase->GetElem(cadre))
                    kiv::database::TraceUneFamille(*c, dessin);
        }
        fBase->Unlock();
    }
    // Reached whether or not a frame was placed, so the next click always starts a new opening.
    fNbClicsVoulus = 1;
    fNbClics = 0;
    fBlocID = 0;
    fOuvID = 0;
    return 0;
}
