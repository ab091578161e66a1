/*
 * Lets the user act on one opening of a wall: erase it, edit it, take its dimensions into the
 * settings, or move its faces. Cursor moves keep the picked opening's ID in fOuvID, and Do fetches
 * the element again from that ID. Erasing, editing and reading need one click. Moving needs two:
 * the first fixes the opening, and the second is tried on a copy before the database changes. IDs,
 * not pointers, are carried across an Unlock. Drawn families are erased before a change and traced
 * again after it.
 */
#include "tools/FoncEffaceOuv.h"

#include <cmath>

#include "application/TKivDoc.h"
#include "database/Action.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/ProcDessin.h"
#include "database/Recherche.h"
#include "database/Regeneration.h"
#include "database/TraceFamille.h"
#include "elements/Bloc.h"
#include "elements/BlocGeo.h"
#include "foundation/Alerte.h"
#include "geometry/Droite.h"
#include "tools/FoncRaccordSeg.h"
#include "values/ElemParam.h"
#include "values/PrefSnap.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/TDessin.h"

namespace {

constexpr int32_t kSonErreur = 0x40000;
constexpr int16_t kMessageAucuneOuverture = 159;
constexpr int16_t kMessageRienSousCurseur = 158;
constexpr int16_t kQuestionDupliquer = 157;
constexpr uint32_t kVisiblesPrincipaux = 0x87E2;
// Snap on, and onto a point of an opening.
constexpr uint32_t kSnapSurOuverture = 0x202;
// FaceProche's excluded faces: the two faces through the wall.
constexpr uint32_t kSaufFacesMur = 0x5;
constexpr int16_t kMessageHorsDuMur = 438;
// How far an edited opening may pass a face of its wall: a rounding error.
constexpr double kToleranceMur = 1.0;

// Whether p lies in the wall, or no farther than `marge` outside it: on
// every face (or, without `toutes`, on the two ends, the bottom and the
// top) p is on the side of the wall's centre.
bool DansBloc(Bloc& mur, const XPoint3& p, double marge, bool toutes) {
    // The mean of the eight corners serves as a point known to be inside, so the test below
    // doesn't depend on which way each face's normal points.
    XPoint3 centre(0, 0, 0);
    for (uint32_t k = 0; k < 8; ++k) {
        XPoint3 c;
        mur.GetPt8(&c, k);
        centre = centre + (c - XPoint3(0, 0, 0)) / 8.0;
    }
    for (uint32_t f = 0; f < BlocGeo::kNbFace; ++f) {
        if (!toutes && (f == 0 || f == 2))
            continue;
        XPlan plan;
        mur.GetPlan(plan, f);
        XVecteur3 n = plan.GetNormal();
        // A face without a usable normal has no sides to compare and is skipped; this also avoids
        // dividing by zero just below.
        if (!(n.Norme() > 0.0))
            continue;
        n = n / n.Norme();
        const double dp = n * (p - plan.GetOrigine());
        const double dc = n * (centre - plan.GetOrigine());
        // Opposite signs put p and the centre on different sides of the face. With marge 1.0 and
        // dc = -100, dp = 0.6 is tolerated and dp = 1.5 is refused; a point exactly on the face
        // gives a product of 0 and passes.
        if (dp * dc < 0.0 && std::fabs(dp) > marge)
            return false;
    }
    return true;
}

XPoint3 Moyenne(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
    return XPoint3((a.x + b.x + c.x + d.x) / 4.0, (a.y + b.y + c.y + d.y) / 4.0,
                   (a.z + b.z + c.z + d.z) / 4.0);
}

// Where the line through p along v meets the plane; p when parallel.
XPoint3 Croisement(const XPoint3& p, const XVecteur3& v, const XPlan& plan) {
    const XVecteur3 n = plan.GetNormal();
    const double nv = n * v;
    if (nv == 0.0)
        return p;
    // The normal needn't be of unit length, because its length cancels in the ratio. From p =
    // (0,0,0) along v = (0,0,1) to a plane at z = 5 with normal (0,0,2), the factor is 10 / 2 = 5.
    return p + v * ((n * (plan.GetOrigine() - p)) / nv);
}

// Here the normal's length does not cancel, so it is divided out: with normal (0,0,2), a point 3
// above the plane gives 6 / 2 = 3. The result has no sign, and a null normal gives 0.
double DistancePlan(const XPoint3& p, const XPlan& plan) {
    const XVecteur3 n = plan.GetNormal();
    const double l = n.Norme();
    return l > 0.0 ? std::fabs((n * (p - plan.GetOrigine())) / l) : 0.0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Erasing, and the picking the other tools share

FoncEffaceOuv::FoncEffaceOuv(int16_t commande) {
    fCommande = commande;
    // One click is enough for the tools that only pick; FoncDeformerOuv raises this to 2 once its
    // opening is taken.
    fNbClicsVoulus = 1;
}

bool FoncEffaceOuv::AvecSnapSpecial(uint32_t* masque) {
    *masque = kSnapSurOuverture;
    return true;
}

// An ID can outlast its element, so an erased or vanished opening yields null here and callers
// must test for it.
ElemBase* FoncEffaceOuv::Choisie() {
    if (fBase == nullptr || fOuvID == 0)
        return nullptr;
    ElemBase* e = fBase->GetElem(fOuvID);
    return e != nullptr && !e->Is(ElemFlag::kMort) ? e : nullptr;
}

void FoncEffaceOuv::RienChoisi() {
    if (fDoc != nullptr)
        fDoc->AfficheMessageSon(kSonErreur, "%s", GetKivMessage(kMessageAucuneOuverture));
}

void FoncEffaceOuv::Surligner(ElemBase& ouverture, TDessin& dessin) {
    auto* geo = dynamic_cast<BlocGeo*>(&ouverture);
    ProcDessin* ecran = dessin.GetProcEcran();
    // The thick outline needs all three: an OpenGL view, an element that is a BlocGeo, and a
    // screen procedure to draw into.
    if (!dessin.UseOpenGL() || geo == nullptr || ecran == nullptr) {
        ouverture.Trace(&dessin);
        return;
    }
    // A pen of weight 2 strokes three pixels wide.
    const uint32_t type = dessin.GetTypeLigne(), couleur = dessin.GetCouleur();
    const int32_t epaisseur = dessin.GetEpaisseur();
    dessin.SelectPen(0, 2, couleur);
    // The qualified call bypasses any override in the opening's own class, so just the plain box
    // is drawn. The pen saved above is put back afterwards, since the view goes on using it.
    geo->BlocGeo::DoExplosion(*ecran);
    dessin.SelectPen(int32_t(type), epaisseur, couleur);
}

void FoncEffaceOuv::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    if (fBase != nullptr)
        fOuvID = SurligneSousCurseur();
}

// A click with no pick gives the message, while a pick that is no longer alive is dropped
// silently. Both cases end by clearing the pick and the click count.
int16_t FoncEffaceOuv::Do() {
    int16_t r = 0;
    if (fOuvID == 0) {
        RienChoisi();
    } else if (ElemBase* choisie = Choisie()) {
        // Both IDs are copied while the element is still locked, because everything after the
        // Unlock finds the opening and its parent through them.
        const uint32_t id = choisie->GetID(), pere = choisie->GetIDPere();
        fBase->Unlock();
        // The reservation comes before the first change, and its result becomes the return value.
        r = fBase->ReserveData();
        TDessin* dessin = GetDessin();
        if (dessin != nullptr)
            dessin->BeginDrawing(0);
        // Order matters: the parent's family is wiped from the view while the opening still
        // belongs to it, then the opening is killed, and then the parent is brought up to date
        // without it.
        ElemBase* e = fBase->GetElem(id);
        ElemBase* f = fBase->GetElem(pere);
        if (f != nullptr && dessin != nullptr)
            kiv::database::EffaceFamille(*f, dessin);
        // The opening goes with its frames.
        if (e != nullptr)
            e->TuerFamille(uint32_t(fCommande));
        if (f != nullptr)
            f->MiseAJourFamille(0);
        fBase->Unlock();
        // The parent's dependent histories run after its update and before the redraw, so the view
        // shows their results too.
        if (pere != 0)
            Regeneration::ExecuteAllEnfantMultiFaceHistorique(*fBase, pere);
        fBase->Unlock();
        if (dessin != nullptr) {
            if (ElemBase* g = fBase->GetElem(pere))
                kiv::database::TraceFamille(*g, dessin);
            dessin->EndDrawing(fBase);
        }
        fBase->Unlock();
        // Compacting waits until the redraw is finished and the lock released, when this method no
        // longer uses any element pointer.
        fBase->Compacter();
    }
    if (fBase != nullptr)
        fBase->Unlock();
    fOuvID = 0;
    fNbClics = 0;
    return r;
}

// ---------------------------------------------------------------------------
// The property dialog

FoncEditOuv::FoncEditOuv() : FoncEffaceOuv(1107) {}

// The parent's drawing is removed before the dialog and traced again after it, whether or not the
// user changed anything. The opening is fetched afresh by ID for the dialog.
int16_t FoncEditOuv::Do() {
    if (fOuvID == 0) {
        RienChoisi();
    } else if (ElemBase* e = Choisie()) {
        TDessin* dessin = GetDessin();
        const uint32_t id = e->GetID(), pere = e->GetIDPere();
        if (dessin != nullptr)
            if (ElemBase* f = fBase->GetElem(pere))
                kiv::database::EffaceUneFamille(*f, dessin);
        fBase->Unlock();
        if (ElemBase* o = fBase->GetElem(id))
            o->Edit(fDoc);
        fBase->Unlock();
        if (dessin != nullptr)
            if (ElemBase* f = fBase->GetElem(pere))
                kiv::database::TraceUneFamille(*f, dessin);
    }
    if (fBase != nullptr)
        fBase->Unlock();
    // Only the click count is reset; fOuvID stays, unlike after an erasure, because the opening
    // still exists.
    fNbClics = 0;
    return 0;
}

// ---------------------------------------------------------------------------
// Taking the dimensions back

FoncReprendOuv::FoncReprendOuv() : FoncEffaceOuv(1106) {}

double FoncReprendOuv::Arrondi(double d) {
    // A length between two tens goes to the upper one: 903 gives 90.8, which rounds to 91 and
    // returns 910.
    return std::rint((d + 5.0) / 10.0) * 10.0;
}

int16_t FoncReprendOuv::Do() {
    OuvParam* prm = fDoc != nullptr && fDoc->GetPreferences() != nullptr
                        ? fDoc->GetPreferences()->fOuvParam
                        : nullptr;
    if (fOuvID == 0) {
        RienChoisi();
    } else if (ElemBase* e = Choisie();
               e != nullptr && prm != nullptr && e->GetType() == ElemType::kOuv) {
        auto* o = static_cast<Ouv*>(e);
        ElemBase* f = fBase->GetElem(o->GetIDPere());
        if (f != nullptr && f->GetType() == ElemType::kBloc) {
            XPoint3 b[4], h[4];
            o->GetPtBasHaut(b, h);
            // The centre of the opening's base starts the vertical line on which height and sill
            // are measured.
            const XPoint3 centre = Moyenne(b[0], b[1], b[2], b[3]);
            const XVecteur3 v = static_cast<Bloc*>(f)->GetVerticaleLocale();
            XPlan o3, o4, o5, f4;
            o->GetPlan(o3, 3);
            o->GetPlan(o4, 4);
            o->GetPlan(o5, 5);
            f->GetPlan(f4, 4);
            // Width is the distance from the middle of the side formed by points 1 and 2, bottom
            // and top, to the plane of face 3.
            const double largeur = DistancePlan(Moyenne(b[1], b[2], h[2], h[1]), o3);
            // All heights follow the wall's local vertical: the line meets the opening's faces 4
            // and 5 and the wall's face 4. Height lies between the first two crossings, sill
            // between the opening's face 4 and the wall's.
            const XPoint3 seuil = Croisement(centre, v, o4);
            const double hauteur = (Croisement(centre, v, o5) - seuil).Norme();
            const double allege = (seuil - Croisement(centre, v, f4)).Norme();
            prm->fLargeur.Set(Arrondi(largeur));
            prm->fHauteur.Set(Arrondi(hauteur));
            prm->fAllege.Set(Arrondi(allege));
            // Summing the stored values keeps the three settings consistent. A sill of 897 kept as
            // 900 and a height of 2093 kept as 2100 give a lintel of 3000.
            prm->fLinteau.Set(prm->fAllege.Get() + prm->fHauteur.Get());
            prm->fOptionsOuv[4] = o->IsOuvSansTab() ? 1 : 0;
            ElemParam attributs;
            o->GetElemParam(&attributs);
            prm->fCalque = attributs.fCalque;
            prm->fDrawingFlags = attributs.fDrawingFlags;
            prm->fReference = attributs.fReference;
            fDoc->UpdatePalKiV(1004, 0);
        }
    }
    if (fBase != nullptr)
        fBase->Unlock();
    fNbClics = 0;
    return 0;
}

// ---------------------------------------------------------------------------
// Moving faces

FoncDeformerOuv::FoncDeformerOuv(int16_t commande) : FoncEffaceOuv(commande) {
    fMemePoint = 1;
    fSurRelache = 0;
    // These counts size the Action and its history in Modifier and must match what is stored
    // there: two points for kDep4Faces; otherwise one point plus the face number, with a second
    // value for kElargirOuv.
    fNbPntHist = commande == int16_t(Action::kDep4Faces) ? 2 : 1;
    fNbValHist = commande == int16_t(Action::kElargirOuv)    ? 2
                 : commande == int16_t(Action::kElargirOuv1) ? 1
                                                             : 0;
}

// The first click replaced the stored opening's drawing with that of fCopie. If the tool is
// dropped before the second click, the stored family is traced again; after a finished edit fOuvID
// is 0 and nothing is done.
void FoncDeformerOuv::DoBeforeDelete(int16_t) {
    TDessin* dessin = GetDessin();
    if (dessin == nullptr || fBase == nullptr || fOuvID == 0)
        return;
    if (ElemBase* e = Choisie())
        kiv::database::TraceUneFamille(*e, dessin);
    fBase->Unlock();
}

void FoncDeformerOuv::Appliquer(Ouv& o, const XPoint3& p1, const XPoint3& p2) {
    if (fCommande == int16_t(Action::kDep4Faces)) {
        o.Dep4Faces(p1, p2);
        return;
    }
    // FaceProche takes a pointer to its point, so it gets a copy and p1 stays intact. If no face
    // is found, the opening is left as it was.
    XPoint3 p = p1;
    const int32_t f = o.FaceProche(&p, GetDessin(), kSaufFacesMur);
    if (f != -1)
        o.Elargir(p2, 0.0, int16_t(f), fCommande == int16_t(Action::kElargirOuv1) ? 1 : 0);
}

// The edit is applied to a local copy, so the stored opening is untouched whatever the answer. The
// database lock is released on each way out.
bool FoncDeformerOuv::SurLeMur(const XPoint3& p1, const XPoint3& p2) {
    ElemBase* o = fOuvID != 0 ? fBase->GetElem(fOuvID) : nullptr;
    ElemBase* m = o != nullptr ? fBase->GetElem(o->GetIDPere()) : nullptr;
    if (o == nullptr || m == nullptr || o->GetType() != ElemType::kOuv || m->GetType() != ElemType::kBloc) {
        fBase->Unlock();
        return false;
    }
    auto& mur = *static_cast<Bloc*>(m);
    const double rayon =
        fDoc != nullptr ? fDoc->GetPreferences()->fSelectParam->GetRayonCalage(GetDessin()) : 1.0;
    // The click on the wall, within the snap radius of it.
    bool pris = DansBloc(mur, p2, rayon, true);
    if (pris) {
        // The opening as the edit leaves it: whole, and between the wall's
        // ends, bottom and top (it goes through the wall's long sides).
        Ouv essai(*static_cast<Ouv*>(o));
        // The copy is cut off from the original's children, since only its own shape is tested.
        essai.SetIDFils(0);
        Appliquer(essai, p1, p2);
        pris = essai.IsCoherent();
        for (uint32_t k = 0; pris && k < 8; ++k) {
            XPoint3 coin;
            essai.GetPt8(&coin, k);
            pris = DansBloc(mur, coin, kToleranceMur, false);
        }
    }
    fBase->Unlock();
    return pris;
}

void FoncDeformerOuv::Reticule(XPoint3& curseur) {
    if (fBase == nullptr) {
        Fonction::Reticule(curseur);
        return;
    }
    TDessin* dessin = GetDessin();
    // Before the first click this looks for an opening to pick; after it, the same cursor moves
    // preview the edit.
    if (GetNbClics() == 0) {
        Fonction::Reticule(curseur);
        XPoint3 p = curseur;
        GetLastPntC().GetPt(&p, fBase);
        fBase->Unlock();
        const double rayon =
            fDoc != nullptr ? fDoc->GetPreferences()->fSelectParam->GetRayonCalage(dessin) : 1.0;
        XPoint3 q = p;
        if (ElemBase* b = ChercherUn(fBase, &q, rayon, kVisiblesPrincipaux, BlocSeul)) {
            // The opening of that wall nearest the cursor.
            ElemBase* meilleure = nullptr;
            // Starting from the snap radius means an opening at that distance or beyond is not
            // picked. When none qualifies, fOuvID keeps the earlier pick, which is why Do checks
            // the click against the wall.
            double dMin = rayon;
            for (ElemBase* c = b->GetFirstEnfant(ElemType::kOuv); c != nullptr;
                 c = b->GetNextEnfant(c, ElemType::kOuv)) {
                if (c->Is(ElemFlag::kMort))
                    continue;
                XPoint3 r = p;
                const double d = c->DistPtElem(&r);
                if (d < dMin) {
                    dMin = d;
                    meilleure = c;
                }
            }
            if (meilleure != nullptr) {
                fOuvID = meilleure->GetID();
                if (dessin != nullptr)
                    meilleure->Trace(dessin);
            }
        }
        fBase->Unlock();
        return;
    }
    Fonction::Reticule(curseur);
    XPoint3 p1, p2 = curseur;
    GetPnt3(&p1, 1);
    GetLastPntC().GetPt(&p2, fBase);
    fBase->Unlock();
    // Each move starts again from the untouched fCopie, so successive previews don't add up.
    Ouv temporaire(fCopie);
    Appliquer(temporaire, p1, p2);
    if (dessin != nullptr)
        temporaire.Trace(dessin);
}

int16_t FoncDeformerOuv::Do() {
    if (fBase == nullptr)
        return -1;
    // Do serves both clicks, told apart by fNbClicsVoulus: at 1 it takes the opening and asks for
    // a second click, at 2 it hands over to Modifier.
    if (fNbClicsVoulus == 1) {
        ElemBase* e = fOuvID != 0 ? Choisie() : nullptr;
        // The opening picked as the cursor passed is taken only by a click
        // on its wall.
        if (e != nullptr && e->GetType() == ElemType::kOuv) {
            ElemBase* m = fBase->GetElem(e->GetIDPere());
            XPoint3 p1;
            GetPnt3(&p1, 1);
            const double rayon =
                fDoc != nullptr ? fDoc->GetPreferences()->fSelectParam->GetRayonCalage(GetDessin()) : 1.0;
            if (m == nullptr || m->GetType() != ElemType::kBloc || !DansBloc(*static_cast<Bloc*>(m), p1, rayon, true))
                e = nullptr;
        }
        if (e == nullptr || e->GetType() != ElemType::kOuv) {
            fBase->Unlock();
            fNbClics = 0;
            if (fDoc != nullptr)
                fDoc->AfficheMessageSon(kSonErreur, "%s", GetKivMessage(kMessageRienSousCurseur));
            return 0;
        }
        fNbClicsVoulus = 2;
        // fCopie keeps the shape from before the edit. It feeds the previews and is what Modifier
        // erases at the end.
        fCopie = *static_cast<Ouv*>(e);
        fCopie.SetIDFils(0);
        if (TDessin* dessin = GetDessin()) {
            dessin->BeginDrawing(0);
            kiv::database::EffaceFamille(*e, dessin);
            fCopie.Trace(dessin);
            dessin->EndDrawing(fBase);
        }
        fBase->Unlock();
        return 0;
    }
    return Modifier();
}

int16_t FoncDeformerOuv::Modifier() {
    XPoint3 p1, p2;
    GetPnt3(&p1, 1);
    GetPnt3(&p2, 2);
    // This check must come before the state is reset below, because SurLeMur reads fOuvID. On
    // refusal fNbClicsVoulus is still 2, so setting the count to 1 makes the next click a new
    // second click.
    if (!SurLeMur(p1, p2)) {
        // The edit stays under way for a click that the wall takes.
        fNbClics = 1;
        if (fDoc != nullptr)
            fDoc->AfficheMessageSon(kSonErreur, "%s", GetKivMessage(kMessageHorsDuMur));
        return 0;
    }
    // Both points are saved before the click count returns to zero, as the history needs them
    // later.
    const PntC c1 = GetPntC(1), c2 = GetPntC(2);
    uint32_t id = fOuvID;
    fNbClics = 0;
    fNbClicsVoulus = 1;
    fOuvID = 0;
    TDessin* dessin = GetDessin();
    PreferenceDoc& prefs = *fDoc->GetPreferences();
    ElemBase* e = fBase->GetElem(id);
    if (e == nullptr || e->Is(ElemFlag::kMort) || e->GetType() != ElemType::kOuv) {
        fBase->Unlock();
        return -1;
    }
    XPoint3 q = p1;
    // The face is found on the opening before it changes, from the first click. Its number is
    // stored in the history, so a replay doesn't need that click.
    const int32_t f = e->FaceProche(&q, dessin, kSaufFacesMur);
    const uint32_t pere = e->GetIDPere();
    const bool dupliquer =
        fCommande != int16_t(Action::kElargirOuv) && prefs.fOuvParam->fOptionsOuv[5] != 0;
    // Shared by the refusals below: it traces the opening that the first click had erased from the
    // view.
    auto retablir = [&] {
        if (dessin != nullptr)
            if (ElemBase* o = fBase->GetElem(id))
                kiv::database::TraceUneFamille(*o, dessin);
        fBase->Unlock();
    };
    // An opening that already has a history is not duplicated; the user gets a message and the
    // stored opening is redrawn unchanged.
    if (dupliquer && e->HasHistorique()) {
        fBase->Unlock();
        retablir();
        Question1(kQuestionDupliquer);
        return -1;
    }
    if (f == -1) {
        fBase->Unlock();
        retablir();
        return -1;
    }
    fBase->Unlock();
    fBase->ReserveData();
    if (dupliquer) {
        // A plain copy of the opening, in the same wall, is the one moved.
        ElemParam params;
        XPoint3 bas[4], haut[4];
        uint16_t calque = 0;
        bool sansTableau = false;
        ElemBase* f0 = fBase->GetElem(pere);
        auto* o = static_cast<Ouv*>(fBase->GetElem(id));
        if (f0 == nullptr || o == nullptr) {
            fBase->Unlock();
            return -1;
        }
        // General attributes come from the wall; the layer and the reveal mark are then taken from
        // the opening itself.
        f0->GetElemParam(&params);
        o->GetPtBasHaut(bas, haut);
        calque = o->GetCalque();
        sansTableau = o->IsOuvSansTab();
        fBase->Unlock();
        Ouv* copie = fBase->Nouveau<Ouv>();
        if (copie == nullptr) {
            fBase->Unlock();
            return -1;
        }
        copie->IOuv(bas, haut, fBase, &params, 0, pere);
        copie->SetCalque(calque);
        copie->SetOuvSansTab(sansTableau ? 1 : 0);
        if (AjouterApresReserve(fBase, copie) < 0) {
            fBase->Unlock();
            return -1;
        }
        // From here id names the copy, so the edit and its history apply to it and the original
        // stays in place.
        id = copie->GetID();
        if (ElemBase* g = fBase->GetElem(pere))
            g->MiseAJourFamille(1);
        fBase->Unlock();
    }
    Action* a = fBase->Nouveau<Action>(uint32_t(fNbPntHist), uint32_t(fNbValHist));
    int16_t r = -1;
    if (a != nullptr) {
        // The action is aimed at id, which is the duplicate if one was made and the picked opening
        // otherwise.
        a->IAction(fBase, nullptr, id, 0);
        Historique* h = nullptr;
        if (a->GetNewHistorique(&h, uint32_t(fCommande), uint32_t(fNbPntHist),
                                uint32_t(fNbValHist)) == 0 &&
            h != nullptr) {
            if (fCommande == int16_t(Action::kDep4Faces)) {
                h->SetPntC(c1, 1);
                h->SetPntC(c2, 2);
            } else {
                // Only the destination is stored as a point; the face number takes the place of
                // the first click.
                h->SetPntC(c2, 1);
                h->SetParam(double(f), 1);
                // The same zero that Appliquer passes to Elargir in the preview.
                if (fCommande == int16_t(Action::kElargirOuv))
                    h->SetParam(0.0, 2);
            }
            // This run makes the real change to the opening. With histories switched off the edit
            // still stands, but the action isn't added to the database and can't be replayed.
            r = a->ExecuteHistos();
            if (r == 0 && prefs.fPrefSnap->fSwitch[PrefSnap::kHist] != 0) {
                if (AjouterApresReserve(fBase, a) >= 0)
                    if (ElemBase* o = fBase->GetElem(id))
                        o->MiseAJourFamille(1);
            }
        }
    }
    fBase->Unlock();
    Regeneration::ExecuteAllHistorique(*fBase, prefs.fPrefSnap->fSwitch[PrefSnap::kAutoHist]);
    fBase->Unlock();
    if (dessin != nullptr) {
        dessin->BeginDrawing(0);
        // The outline left on screen since the first click is that of fCopie, so it is erased
        // before the parent's whole family, including any duplicate, is traced.
        kiv::database::EffaceFamille(fCopie, dessin);
        if (ElemBase* g = fBase->GetElem(pere))
            kiv::database::TraceFamille(*g, dessin);
        dessin->EndDrawing(fBase);
    }
    fBase->Unlock();
    return r;
}
