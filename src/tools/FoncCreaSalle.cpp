/*
 * Makes rooms and the labels that belong to them. In the room tool fNbClicsVoulus is the state: 1
 * waits for the first point, 2 for more points, 3 for the place of the label. Do() builds a
 * contour in the database's free room, adds it and keeps just its identifier, from which the label
 * step finds the room again. Both tools make labels through the same static methods, for the
 * preview under the cursor as well as for the placed text. A built element stays locked until it
 * has been added or drawn, so anything that unlocks must run before it is built.
 */
#include "tools/FoncCreaSalle.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "application/TKivDoc.h"
#include "database/ElemBase.h"
#include "database/Historique.h"
#include "database/Recherche.h"
#include "database/TraceFamille.h"
#include "elements/ContourSalle.h"
#include "elements/Texte.h"
#include "geometry/Plan.h"
#include "platform/MacRoman.h"
#include "platform/qt/Clipboard.h"
#include "tools/FoncCrTexte.h"
#include "values/ElemParam.h"
#include "values/PrefSnap.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/TDessin.h"

namespace {

// Answers null for identifier 0, for a dead element and for one of another type, so the cast below
// is always valid. It does not unlock: the caller does, even after a null answer.
ContourPiece* PieceVivante(BaseDD* base, uint32_t id) {
    ElemBase* e = id != 0 ? base->GetElem(id) : nullptr;
    if (e == nullptr || e->Is(ElemFlag::kMort) || e->GetType() != ElemType::kContourPiece) return nullptr;
    return static_cast<ContourPiece*>(e);
}

// The room nearest p within the view's snap radius; 0 when none.
uint32_t PieceSous(TKivDoc* doc, BaseDD* base, TDessin* dessin, XPoint3 p) {
    const double rayon = doc->GetPreferences()->fSelectParam->GetRayonCalage(dessin);
    ElemBase* e = ChercherUn(base, &p, rayon, ElemFlag::kAffichageEcran, ContourPieceSeul);
    // The identifier is read before the unlock, and the pointer is not used after it.
    const uint32_t id = e != nullptr ? e->GetID() : 0;
    base->Unlock();
    return id;
}

// The template as it stands in the contour settings now, so a change made there between two passes
// of the cursor shows in the next preview.
std::string TextePalette(TKivDoc* doc) {
    char modele[ContourPiece::kTailleTexte] = "";
    doc->GetPreferences()->fContourParam->fTexte.Get(modele, sizeof modele);
    return modele;
}

// Takes an identifier and looks the element up itself, because it is called after the caller has
// unlocked. It unlocks even when there is nothing to draw.
void Tracer(BaseDD* base, TDessin* dessin, uint32_t id) {
    if (dessin != nullptr && id != 0)
        if (ElemBase* e = base->GetElem(id)) kiv::database::TraceUneFamille(*e, dessin);
    base->Unlock();
}

}  // namespace

// ---------------------------------------------------------------------------
// Labels

std::string FoncCreaPiece::TexteEtiquette(BaseDD* base, uint32_t piece, const char* modele) {
    // Stays empty when the room is dead or gone.
    char label[ContourPiece::kTailleTexte] = "";
    if (ContourPiece* p = PieceVivante(base, piece)) {
        if (modele == nullptr) {
            p->GenererTexte(label);
        } else {
            // Another template is tried on a copy of the record (records
            // move as bytes): the room itself is not touched.
            const size_t taille = p->GetTaille();
            // Sized in units of max_align_t, rounded up, so that the copy is aligned for any
            // member of the record. With a unit of 16 bytes, a record of 100 bytes takes (100 +
            // 15) / 16 = 7 units, or 112 bytes.
            std::vector<std::max_align_t> copie((taille + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
            std::memcpy(static_cast<void*>(copie.data()), static_cast<const void*>(p), taille);
            auto* q = reinterpret_cast<ContourPiece*>(copie.data());
            q->SetTexteBase(modele);
            q->GenererTexte(label);
        }
    }
    base->Unlock();
    return label;
}

// A room that is no longer there gives (0, 0, 1). A normal pointing down is reversed, (0, 0, -1)
// becoming (0, 0, 1), so that the label is not seen from behind from above; one with z = 0 is
// kept.
XVecteur3 FoncCreaPiece::NormaleEtiquette(BaseDD* base, uint32_t piece) {
    XVecteur3 n(0, 0, 1);
    if (ContourPiece* p = PieceVivante(base, piece)) n = p->GetNormal(0);
    base->Unlock();
    if (n.z < 0) n = n * -1.0;
    return n;
}

// The look of the text comes from the text settings, but its place comes from a creation history
// that is filled in and then run by ExecuteHistos. Each failure after the database is known
// unlocks it before returning null; success leaves it locked.
Texte* FoncCreaPiece::CalculNewTexte(TKivDoc* doc, const XVecteur3& normale, const PntC& position, uint32_t piece) {
    BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
    if (base == nullptr) return nullptr;
    PreferenceDoc& prefs = *doc->GetPreferences();
    TexteParam& tp = *prefs.fTexteParam;
    // The 3 points and 1 value asked for here are those of the history requested below.
    Texte* t = base->Nouveau<Texte>(3, 1);
    if (t == nullptr) {
        base->Unlock();
        return nullptr;
    }
    // The label lies on the contour settings' layer.
    t->IElement3D(base, prefs.fContourParam);
    t->SetCouleur(tp.fCouleur.Get());
    t->SetStyleIndex(tp.fStyle.Get());
    t->SetFlag(Texte::kHauteurPropre, tp.fAvecHauteur != 0);
    t->FlagON(Texte::kOutilTexte1);
    t->SetAttachPt(tp.fAttache.Get());
    t->FlagON(Texte::kOutilTexte2);
    t->SetEncadrement(tp.fEncadre.Get());
    Historique* h = nullptr;
    if (t->GetNewHistorique(&h, Texte::kCreaTxtPiece, 3, 1) != 0 || h == nullptr) {
        base->Unlock();
        return nullptr;
    }
    PntC n, salle;
    n.Init(&normale);
    const XPoint3 origine(0, 0, 0);
    // Ties the label to its room: what counts here is the identifier `piece`, the point itself
    // being just the origin.
    salle.Init(eSurElement, &origine, piece, 0, 0, 0, nullptr, 0, 0);
    // The indices start at 1 and their order is fixed: normal, position, room, with the height as
    // the single value.
    h->SetPntC(n, 1);
    h->SetPntC(position, 2);
    h->SetPntC(salle, 3);
    h->SetParam(double(tp.fHauteur.Get()), 1);
    if (t->ExecuteHistos() != 0) {
        base->Unlock();
        return nullptr;
    }
    // The history can be dropped only now, since running it is what placed the text.
    if (!AvecHistorique(doc)) t->EffaceHistorique(uint32_t(sizeof(Texte)));
    return t;
}

// The order matters: the label string and the normal are fetched as plain values first, because
// both calls end by unlocking, while the new text must stay locked from its building to its
// adding. The drawing comes last, by identifier.
uint32_t PlacerEtiquette(TKivDoc* doc, TDessin* dessin, uint32_t piece, const PntC& position, unsigned char reserve) {
    BaseDD* base = doc->GetBase();
    // A room taken away meanwhile (by an Undo) gets no label.
    const bool vivante = PieceVivante(base, piece) != nullptr;
    base->Unlock();
    if (!vivante) return 0;
    const std::string label = FoncCreaPiece::TexteEtiquette(base, piece, nullptr);
    const XVecteur3 n = FoncCreaPiece::NormaleEtiquette(base, piece);
    Texte* t = FoncCreaPiece::CalculNewTexte(doc, n, position, piece);
    if (t == nullptr) return 0;
    t->SetTexteMacRoman(label.c_str());
    t->Modified();
    t->CalculEncombrement();
    const uint32_t id = AjouterNouveau(base, t, reserve);
    base->Unlock();
    Tracer(base, dessin, id);
    return id;
}

// ---------------------------------------------------------------------------
// The room tool

FoncCreaPiece::FoncCreaPiece(int16_t commande) : FoncCrContour(commande) {
    // Set again after each Recommencer() below, so that the next room starts under the same rule
    // as the first.
    fMemePoint = Detectee() ? 1 : 0;
}

bool FoncCreaPiece::Detectee() const { return fCommande == ContourPiece::kAuto || fCommande == ContourPiece::kAutoBis; }

// Builds from all the vertices entered, n of them giving a contour of n points. Null without any
// vertex.
Contour* FoncCreaPiece::CalculNewContour() {
    if (fBase == nullptr || fDoc == nullptr || fSommets.empty()) return nullptr;
    const auto n = uint32_t(fSommets.size());
    ContourPiece* c = NouveauContour<ContourPiece>(fBase, int32_t(n), n, 3);
    if (c == nullptr) return nullptr;
    InitContourParam(*c, fBase, *fDoc->GetPreferences()->fContourParam, fCommande == ContourPiece::kPolyligneBis);
    c->FlagON(Contour::kFerme | Contour::kFace);
    // 1617 is kept as 1607: the fill is the room's own.
    if (ConstruireSommets(*c, ContourPiece::kPolyligne) != 0) return nullptr;
    // A contour that still has no normal after the build takes that of the work plane.
    if (c->GetNormalStockee().EstVide()) c->SetNormal(NormalePlanTravail(GetDessin()));
    if (!AvecHistorique(fDoc)) c->EffaceHistorique(0);
    return c;
}

// Needs both clicks in fSommets. The outline is not known beforehand, so the contour is created
// with kMaxPointsAuto points, and running its history with the normal and the two clicks finds the
// real ones.
ContourPiece* FoncCreaPiece::CalculNewContourPieceAuto(const XVecteur3& normale) {
    if (fBase == nullptr || fDoc == nullptr || fSommets.size() < 2) return nullptr;
    ContourPiece* c = NouveauContour<ContourPiece>(fBase, ContourPiece::kMaxPointsAuto, 3, 3);
    if (c == nullptr) return nullptr;
    InitContourParam(*c, fBase, *fDoc->GetPreferences()->fContourParam, fCommande == ContourPiece::kAutoBis);
    c->FlagON(Contour::kFerme | Contour::kFace);
    Historique* h = nullptr;
    if (c->GetNewHistorique(&h, uint32_t(fCommande), 3, 3) != 0 || h == nullptr) {
        fBase->Unlock();
        return nullptr;
    }
    PntC n;
    n.Init(&normale);
    h->SetPntC(n, 1);
    h->SetPntC(fSommets[0], 2);
    h->SetPntC(fSommets[1], 3);
    // The history is handed over with its three values at zero.
    for (uint32_t i = 1; i <= 3; ++i) h->SetParam(0.0, i);
    // No outline around the click makes no room.
    if (c->ExecuteHistos() != 0 || c->GetNbPt() < 3) {
        fBase->Unlock();
        return nullptr;
    }
    if (!AvecHistorique(fDoc)) c->EffaceHistorique(0);
    return c;
}

// Each call handles one click according to fNbClicsVoulus. The room is added under its own undo
// snapshot as soon as its outline is complete, before any label, so it stays even if no label
// follows.
int16_t FoncCreaPiece::Do() {
    if (fNbClicsVoulus == 1) {
        fSommets.clear();
        fSommets.push_back(GetLastClickPntC());
        fNbClicsVoulus = 2;
        return 0;
    }
    if (fNbClicsVoulus == 3) return Etiqueter();
    ContourPiece* piece = nullptr;
    if (Detectee()) {
        // Gives fSommets the second entry that the search requires.
        fSommets.push_back(GetLastClickPntC());
        piece = CalculNewContourPieceAuto(NormalePlanTravail(GetDessin()));
    } else {
        XPoint3 P1, P2;
        GetPnt3(&P1, 1);
        GetPnt3(&P2, 2);
        // Two different points mean one more vertex, and the tool stays in state 2. A click on the
        // same point again ends the outline.
        if (P1 != P2) {
            AjouterSommet();
            return 0;
        }
        // The ending click replaces the last vertex instead of adding a duplicate of it.
        fSommets.back() = GetLastClickPntC();
        piece = static_cast<ContourPiece*>(CalculNewContour());
    }
    uint32_t id = 0;
    if (piece != nullptr) {
        // Template and height are written before the room is added, while the new record is still
        // locked.
        piece->SetTexteBase(TextePalette(fDoc).c_str());
        piece->SetHauteurMoyenne(double(fDoc->GetPreferences()->fContourParam->fHauteur.Get()));
        id = AjouterNouveau(fBase, piece, 1);
    }
    if (fBase != nullptr) fBase->Unlock();
    // Covers both a room that could not be built and one that could not be added: the tool starts
    // over from its first click.
    if (id == 0) {
        Recommencer();
        fMemePoint = Detectee() ? 1 : 0;
        return -1;
    }
    Tracer(fBase, GetDessin(), id);
    // The texts are copied into local buffers while the room is locked and go to the clipboard
    // after the unlock, as area, tab, volume, converted from Mac Roman to UTF-8.
    char aire[ContourPiece::kTailleTexte] = "", volume[ContourPiece::kTailleTexte] = "";
    if (ContourPiece* p = PieceVivante(fBase, id)) {
        p->GetTexteSurface(aire, sizeof aire);
        p->GetTexteVolume(volume, sizeof volume);
    }
    fBase->Unlock();
    kiv::qt::Clipboard::Get().PutText(kiv::platform::MacRomanToUtf8(std::string(aire) + "\t" + volume));
    // From here on the room is known by its identifier alone; state 3 sends the next click to
    // Etiqueter().
    fPiece = id;
    fNbClicsVoulus = 3;
    return 0;
}

// Starts the tool over whether or not a label was made. fPiece is cleared last, since the placing
// still needs it.
int16_t FoncCreaPiece::Etiqueter() {
    uint32_t id = 0;
    if (ContourPiece* p = PieceVivante(fBase, fPiece)) {
        // The template the preview showed becomes the room's, in the same
        // undo step as the room.
        p->SetTexteBase(TextePalette(fDoc).c_str());
        // Released first, because PlacerEtiquette looks the room up by itself.
        fBase->Unlock();
        id = PlacerEtiquette(fDoc, GetDessin(), fPiece, GetLastClickPntC(), 0);
    }
    fBase->Unlock();
    Recommencer();
    fMemePoint = Detectee() ? 1 : 0;
    fPiece = 0;
    return id != 0 ? 0 : -1;
}

// Draws a rectangle centred on the first click with a corner at the cursor, in the work plane. The
// offset v is split along the plane's axes into the half sides a and b: an offset of 3 along X and
// 2 along Y gives a rectangle of 6 by 4.
void FoncCreaPiece::ReticuleRecherche(const XPoint3& curseur) {
    TDessin* dessin = GetDessin();
    XPoint3 P1;
    if (dessin == nullptr || GetPntCPt(&P1, 1) != 0) return;
    fBase->Unlock();
    XVecteur3 X, Y, Z;
    XPlan(P1, NormalePlanTravail(dessin)).GetVecDirH(X, Y, Z);
    const XVecteur3 v = curseur - P1;
    XVecteur3 a = X * (v * X), b = Y * (v * Y);
    // A cursor level with the click along one axis would flatten the rectangle to a line, so a
    // square is drawn instead: an offset of 3 along X alone gives 6 by 6.
    if (a.EstVide() || b.EstVide()) {
        a = X * v.Norme();
        b = Y * v.Norme();
    }
    const XPoint3 coins[4] = {P1 + a + b, P1 - a + b, P1 - a - b, P1 + a - b};
    dessin->StartPath();
    for (int i = 0; i < 4; ++i) dessin->DrawSeg(coins[i], coins[(i + 1) % 4], 1);
    dessin->EndPath();
}

// The text is built as for a real label and drawn, but not added; the final unlock gives it up.
void FoncCreaPiece::ReticuleEtiquette(const PntC& position, bool modelePalette) {
    TDessin* dessin = GetDessin();
    if (dessin == nullptr) return;
    // The preview shows the settings' template without writing it into the
    // room: only the placed label does.
    const std::string modele = TextePalette(fDoc);
    const std::string label = TexteEtiquette(fBase, fPiece, modelePalette ? modele.c_str() : nullptr);
    if (Texte* t = CalculNewTexte(fDoc, NormaleEtiquette(fBase, fPiece), position, fPiece)) {
        t->SetTexteMacRoman(label.c_str());
        t->Modified();
        t->CalculEncombrement();
        t->Trace(dessin);
    }
    fBase->Unlock();
}

// State 3 previews the label and state 2 of a detected room the search rectangle. The other cases
// are left to the contour tool.
void FoncCreaPiece::Reticule(XPoint3& curseur) {
    if (fBase == nullptr || fDoc == nullptr) return;
    if (fNbClicsVoulus == 3) {
        Fonction::Reticule(curseur);
        ReticuleEtiquette(GetLastPntC(), true);
        return;
    }
    if (fNbClicsVoulus == 2 && Detectee()) {
        Fonction::Reticule(curseur);
        XPoint3 q = curseur;
        GetLastPntC().GetPt(&q, fBase);
        fBase->Unlock();
        ReticuleRecherche(q);
        ReticuleSommets(q);
        return;
    }
    FoncCrContour::Reticule(curseur);
}

// ---------------------------------------------------------------------------
// The room label tool

FoncContourSurface::FoncContourSurface() {
    fCommande = 1606;
    fNbClicsVoulus = 1;
    fMemePoint = 1;
    fSurRelache = 0;
}

// The first click picks a room; a miss forgets the click and leaves the state at 1. The second
// places the label and returns to state 1, so that one room after another can be labelled.
int16_t FoncContourSurface::Do() {
    if (fBase == nullptr || fDoc == nullptr) return -1;
    if (fNbClicsVoulus == 1) {
        XPoint3 p;
        GetPnt3(&p, 1);
        fPiece = PieceSous(fDoc, fBase, GetDessin(), p);
        if (fPiece == 0) {
            fNbClics = 0;
            return -1;
        }
        fNbClicsVoulus = 2;
        return 0;
    }
    // Each label is a change of its own: Undo takes back that label only.
    PlacerEtiquette(fDoc, GetDessin(), fPiece, GetLastClickPntC(), 1);
    fNbClicsVoulus = 1;
    fNbClics = 0;
    fPiece = 0;
    return 0;
}

void FoncContourSurface::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    TDessin* dessin = GetDessin();
    if (dessin == nullptr || fBase == nullptr || fDoc == nullptr) return;
    if (fNbClicsVoulus == 1) {
        // The room under the cursor, outlined with a plain pen.
        if (const uint32_t id = PieceSous(fDoc, fBase, dessin, curseur)) {
            if (ContourPiece* p = PieceVivante(fBase, id)) {
                // The flag is changed on the room itself, not on a copy, so its former value is
                // saved and put back right after the drawing.
                const bool simple = p->Is(ElemFlag::kSimplifie);
                p->FlagON(ElemFlag::kSimplifie);
                p->Trace(dessin);
                p->SetFlag(ElemFlag::kSimplifie, simple);
            }
            fBase->Unlock();
        }
        return;
    }
    // A null template takes the room's own, as PlacerEtiquette does, so the preview reads like the
    // label to come.
    const std::string label = FoncCreaPiece::TexteEtiquette(fBase, fPiece, nullptr);
    if (Texte* t = FoncCreaPiece::CalculNewTexte(fDoc, FoncCreaPiece::NormaleEtiquette(fBase, fPiece), GetLastPntC(),
                                                 fPiece)) {
        t->SetTexteMacRoman(label.c_str());
        t->Modified();
        t->CalculEncombrement();
        t->Trace(dessin);
    }
    fBase->Unlock();
}
