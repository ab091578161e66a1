/*
 * Builds straight segments from two clicks: one segment, a bundle of parallels, a single offset
 * line, or a ladder whose lines are joined at their ends. Do turns the clicks into end points,
 * SegmentParallele shifts them for each line, and TraiterSegment creates, replays, registers and
 * draws each segment. Reticule previews with the same SegmentParallele, so the offsets seen are
 * those that get built. Settings are read again from the document on each call, and the database
 * locked while building is released before TraiterSegment returns. The chain, perpendicular,
 * parallel and tangent tools derive from this class and reuse its helpers.
 */
#include "tools/FoncCrSeg.h"

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/TraceFamille.h"
#include "elements/Segment3.h"
#include "values/ElemParam.h"
#include "values/PrefSnap.h"
#include "values/PreferenceDoc.h"
#include "views/TDessin.h"

PntC PntCLibre(const XPoint3& p) {
    PntC c;
    c.Init(&p);
    return c;
}

FoncCrSeg::FoncCrSeg(int16_t commande) {
    fCommande = commande;
    fNbClicsVoulus = 2;
    fMemePoint = 0;
    fSurRelache = 0;
    fNbPntHist = 2;
    // Only the two fixed-length commands carry a value in their history, the length;
    // TraiterSegment reserves and fills it by this count.
    fNbValHist = commande == Segment3::kLongueur || commande == Segment3::kMilieuLongueur ? 1 : 0;
}

SegParam* FoncCrSeg::GetSegParam() const {
    return fDoc != nullptr && fDoc->GetPreferences() != nullptr ? fDoc->GetPreferences()->fSegParam : nullptr;
}

bool FoncCrSeg::AvecHistorique() const {
    return fDoc != nullptr && fDoc->GetPreferences() != nullptr &&
           fDoc->GetPreferences()->fPrefSnap->fSwitch[PrefSnap::kHist] != 0;
}

XPoint3 FoncCrSeg::Resoudre(const PntC& c) const {
    // The stored position seeds p before GetPt resolves the constraint against the database.
    XPoint3 p = c.GetPtStocke();
    c.GetPt(&p, fBase);
    return p;
}

void FoncCrSeg::TracerElement(uint32_t id) {
    TDessin* dessin = GetDessin();
    // Identifier 0 means that no segment was made, so callers can pass their result on without
    // testing it.
    if (dessin == nullptr || fBase == nullptr || id == 0) return;
    if (ElemBase* e = fBase->GetElem(id)) kiv::database::TraceUneFamille(*e, dessin);
    fBase->Unlock();
}

void FoncCrSeg::SegmentParallele(const XPoint3& a, const XPoint3& b, XPoint3* a2, XPoint3* b2, uint32_t i) {
    // The Z axis stands in for the work plane's normal when there is no view to ask.
    XVecteur3 n(0, 0, 1);
    if (TDessin* dessin = GetDessin()) {
        XPoint3 origine;
        dessin->GetPlanTravail(origine, n);
    }
    const XVecteur3 s = (b - a) ^ n;  // to the right of the line
    const SegParam* p = GetSegParam();
    // N is the settings' count, not the caller's loop bound: the single-parallel command calls
    // with i = 1 whatever N is, and with alignment 2 that count still shifts the result.
    const uint32_t N = p != nullptr ? p->fNombre.Get() : 1;
    const double w = p != nullptr ? double(p->fPas.Get()) : 0.0;
    const int32_t alignement = p != nullptr ? p->fTypeConstruction : 3;
    XVecteur3 v = s;
    double decalage = 0.0;
    // Alignment 2 centres the bundle on the clicked line. With N = 4 and spacing w the offsets are
    // 1.5w and 0.5w to the left, then 0.5w and 1.5w to the right; with N = 3 they are w left, 0
    // and w right.
    if (alignement == 2) {
        if (i < N / 2) {
            v = s * -1.0;
            decalage = double(int64_t(N) - 2 * int64_t(i) - 1) * w / 2.0;
        } else {
            decalage = double(2 * int64_t(i) + 1 - int64_t(N)) * w / 2.0;
        }
    } else if (alignement == 1) {
        v = s * -1.0;
        decalage = double(i) * w;
    } else {
        // 3, and any value a stored preference may hold: to the right.
        decalage = double(i) * w;
    }
    // A zero offset, or a direction of no length because a and b coincide, leaves the line where
    // it is instead of scaling a null vector.
    if (decalage == 0.0 || v.Norme() == 0.0)
        v = XVecteur3(0, 0, 0);
    else
        v.Normer(decalage);
    *a2 = a + v;
    *b2 = b + v;
}

uint32_t FoncCrSeg::TraiterSegment(const PntC& c1, const PntC& c2, unsigned char undo) {
    if (fBase == nullptr) return 0;
    SegParam* p = GetSegParam();
    const auto nbPnt = uint32_t(fNbPntHist), nbVal = uint32_t(fNbValHist);
    // The history's point and value counts are given at creation and again to GetNewHistorique
    // below; the two calls must agree.
    Segment3* s = fBase->Nouveau<Segment3>(nbPnt, nbVal);
    uint32_t id = 0;
    if (s != nullptr) {
        s->IElement3D(fBase, p);
        // The parallel commands are recorded as plain two-point segments, because their ends reach
        // here already shifted.
        const uint32_t fonction =
            fCommande == Segment3::kLongueur || fCommande == Segment3::kMilieuLongueur ? uint32_t(fCommande)
                                                                                       : Segment3::kDeuxPoints;
        Historique* h = nullptr;
        if (s->GetNewHistorique(&h, fonction, nbPnt, nbVal) == 0 && h != nullptr) {
            h->SetPntC(c1, 1);
            h->SetPntC(c2, 2);
            if (nbVal >= 1) h->SetParam(p != nullptr ? double(p->fLongueur.Get()) : 0.0, 1);
            if (p != nullptr) {
                s->SetTexture(p->fTypeTrait.Get());
                s->SetEpaisseur(p->fEpaisseur.Get());
                s->SetCouleur(p->fCouleur.Get());
            }
            if (s->ExecuteHistos() == 0) {
                // The history can go only after the replay, which is what gives the segment its
                // geometry.
                if (!AvecHistorique()) s->EffaceHistorique(uint32_t(sizeof(Segment3)));
                if (fBase->AjouterElement(s, undo, 0) == 0) {
                    id = s->GetID();
                    // Inside the caller's drawing pass: a pass of its own
                    // would end the caller's, and what the caller draws
                    // next (a chain's mitred corner) would not show.
                    if (TDessin* dessin = GetDessin()) s->TraceFamille(dessin);
                }
            }
        }
    }
    // Reached on success and on each failure alike, so the lock is released once; the identifier
    // was read before this, while s could still be used.
    fBase->Unlock();
    return id;
}

int16_t FoncCrSeg::Do() {
    XPoint3 P1, P2;
    GetPnt3(&P1, 1);
    GetPnt3(&P2, 2);
    const PntC C1 = GetPntC(1), C2 = GetPntC(2);
    TDessin* dessin = GetDessin();
    if (dessin != nullptr) dessin->BeginDrawing(0);
    const SegParam* p = GetSegParam();
    uint32_t N = p != nullptr ? p->fNombre.Get() : 1;
    uint32_t premier = 0;
    uint32_t id = 0;
    if (fCommande == Segment3::kDoubleLigne1) {
        premier = 1;
        N = 2;
    }
    // A single segment keeps the clicks' own constraints in its history. The lines of a bundle get
    // free points instead, since their shifted ends no longer lie on what was clicked.
    if (fCommande != Segment3::kDoubleLigne1 && N == 1) {
        id = TraiterSegment(C1, C2, 1);
    } else {
        XPoint3 debutAvant, finAvant;
        for (uint32_t i = premier; i < N; ++i) {
            XPoint3 A, B;
            SegmentParallele(P1, P2, &A, &B, i);
            // Only the first line asks for an undo snapshot, so one Undo removes the whole bundle.
            id = TraiterSegment(PntCLibre(A), PntCLibre(B), i == premier ? 1 : 0);
            if (fCommande == Segment3::kDoubleLigne2) {
                if (i == premier) {
                    // The clicked end joined to the first line's end (none
                    // when they coincide).
                    id = TraiterSegment(PntCLibre(P2), PntCLibre(B), 0);
                } else {
                    // From the second line on, both ends are joined to the line before: with N = 3
                    // the start ends give A0-A1 and A1-A2, and the finish ends B0-B1 and B1-B2.
                    TraiterSegment(PntCLibre(debutAvant), PntCLibre(A), 0);
                    id = TraiterSegment(PntCLibre(finAvant), PntCLibre(B), 0);
                }
            }
            debutAvant = A;
            finAvant = B;
        }
    }
    if (dessin != nullptr) dessin->EndDrawing(fBase);
    fNbClics = 0;
    // The result follows the last identifier assigned; a count of 0 never enters the loop and
    // answers -1.
    return id != 0 ? 0 : -1;
}

void FoncCrSeg::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    TDessin* dessin = GetDessin();
    if (dessin == nullptr || fBase == nullptr || GetNbClics() < 1) return;
    const XPoint3 P1 = Resoudre(GetPntC(1));
    XPoint3 Q = curseur;
    GetLastPntC().GetPt(&Q, fBase);
    const SegParam* p = GetSegParam();
    uint32_t premier = 0, N = p != nullptr ? p->fNombre.Get() : 1;
    if (fCommande == Segment3::kDoubleLigne1) {
        premier = 1;
        N = 2;
    }
    const double longueur = p != nullptr ? double(p->fLongueur.Get()) : 0.0;
    dessin->StartPath();
    for (uint32_t i = premier; i < N; ++i) {
        XPoint3 A, B;
        SegmentParallele(P1, Q, &A, &B, i);
        XVecteur3 v = B - A;
        // The preview applies the fixed length itself, as no history is replayed here. For a
        // length of 10, the first command puts B 10 from A, the second puts both ends 5 from the
        // middle M.
        if (fCommande == Segment3::kLongueur && v.Norme() != 0.0) {
            v.Normer(longueur);
            B = A + v;
        } else if (fCommande == Segment3::kMilieuLongueur && v.Norme() != 0.0) {
            const XPoint3 M = A + (B - A) * 0.5;
            v.Normer(longueur / 2.0);
            A = M - v;
            B = M + v;
        }
        dessin->DrawSeg(A, B, 1);
    }
    dessin->EndPath();
    fBase->Unlock();
}

void FoncCrSeg::SwapParam1() {
    SegParam* p = GetSegParam();
    if (p == nullptr) return;
    // Any value other than 1 or 2 goes to 1, so 3 wraps round and a stray stored value such as 7
    // comes back into range.
    p->fTypeConstruction = p->fTypeConstruction >= 1 && p->fTypeConstruction < 3 ? p->fTypeConstruction + 1 : 1;
    if (fDoc != nullptr)
        fDoc->UpdatePalKiV(1012, 0);
}
