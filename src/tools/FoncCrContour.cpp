/*
 * Draws a contour vertex by vertex until a click repeats the last vertex, or spans two picked
 * segments with a four-point contour, and adds the result to the database. A contour is laid out
 * in a record sized beforehand for its points and history, given its settings, then computed by
 * replaying that history; only afterwards may the history be dropped. Do gathers vertices in
 * fSommets and hands over to Terminer, which also places the text of a leader. Builders return
 * their record with the database locked, and callers unlock it after adding or drawing.
 */
#include "tools/FoncCrContour.h"

#include "application/TKivDoc.h"
#include "database/ElemBase.h"
#include "database/Historique.h"
#include "database/Recherche.h"
#include "database/TraceFamille.h"
#include "database/UndoBDD.h"
#include "elements/Contour.h"
#include "elements/Texte.h"
#include "geometry/Plan.h"
#include "platform/UserInteraction.h"
#include "tools/FoncCrTexte.h"
#include "values/ElemParam.h"
#include "values/PrefSnap.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/Couleur.h"
#include "views/TDessin.h"

namespace {

constexpr int16_t kModeleQuestion = 1055;
constexpr int16_t kQuestionHorsPlan = 224;

// Rounds up to a multiple of 8: 13 becomes 20, masked to 16, while 16 stays 16. A result too large
// for 32 bits gives 0.
uint32_t Arrondi8(uint64_t n) { return n > UINT32_MAX - 7u ? 0 : uint32_t((n + 7) & ~uint64_t(7)); }

}  // namespace

// A missing document or missing preferences count as no. The answer changes only what is kept: the
// history is still written and replayed first, then stripped.
bool AvecHistorique(TKivDoc* doc) {
    return doc != nullptr && doc->GetPreferences() != nullptr &&
           doc->GetPreferences()->fPrefSnap->fSwitch[PrefSnap::kHist] != 0;
}

// The sum is made in 64 bits so that it cannot wrap before the last test; 0 is a refusal and makes
// NouveauContour return null. The points part is rounded to 8, so the history starts at a multiple
// of 8 from the record's start, the same place where SansHistoriqueContour cuts.
uint32_t TailleContour(uint32_t fixe, int32_t nbPoints, uint32_t nbPntC, uint32_t nbParam) {
    if (nbPoints < 0 || nbPoints > INT16_MAX) return 0;
    uint64_t t = Arrondi8(uint64_t(fixe) + Contour::kTailleEntete + uint64_t(Contour::kTaillePoint) * uint32_t(nbPoints));
    if (nbPntC != 0 || nbParam != 0) {
        const uint32_t h = Historique::TailleMemoire(nbPntC, nbParam);
        if (h == 0) return 0;
        t += h;
    }
    return t > UINT32_MAX ? 0 : uint32_t(t);
}

void InitContourParam(Contour& c, BaseDD* base, ContourParam& p, bool rempli) {
    c.IElemBase(base, &p);
    c.SetTexture(p.fTypeTrait.Get());
    c.SetEpaisseur(p.fEpaisseur.Get());
    c.SetCouleur(p.fCouleur.Get());
    c.SetCouleurInt(p.fCouleurInterieure.Get());
    c.SetBrosse(p.fHachure.Get());
    c.SetFlag(Contour::kFerme, p.fOptionsContour[0] != 0);
    c.SetFlag(Contour::kRempli, rempli);
    // Needs both the fill and the setting, so an unfilled contour has the flag cleared.
    c.SetFlag(Contour::kCouleurPleine, rempli && p.fUnique != 0);
    c.SetFlag(Contour::kFace, p.fOptionsContour[2] != 0);
    c.SetFlag(Contour::kTrace, p.fOptionsContour[3] != 0);
    // Zeroed for ordinary contours; the leader branch of CalculNewContour does not come through
    // here and takes these from the text settings.
    c.SetExt0Type(0);
    c.SetExt1Type(0);
    c.SetExt2Type(0);
    c.SetExtVal(0.0);
}

// Call it after ExecuteHistos, since the replay reads the history that is cut here.
void SansHistoriqueContour(Contour& c) {
    c.EffaceHistorique(Arrondi8(uint64_t(c.OffsetTableau()) + uint64_t(c.GetLongueurTableau())));
}

// Success is told by the element count going up, as AjouterElement's own outcome is not looked at;
// e is asked for its identifier only then.
uint32_t AjouterNouveau(BaseDD* base, ElemBase* e, unsigned char reserve) {
    const uint32_t avant = base->GetNbElem();
    base->AjouterElement(e, reserve, 0);
    return base->GetNbElem() > avant ? e->GetID() : 0;
}

// Once the database is unlocked e is left alone and the element is fetched again by its
// identifier; callers should not use e after the call either.
uint32_t AjouterEtTracer(BaseDD* base, ElemBase* e, TDessin* dessin) {
    const uint32_t id = AjouterNouveau(base, e, 1);
    base->Unlock();
    if (id != 0 && dessin != nullptr)
        if (ElemBase* ajoute = base->GetElem(id)) kiv::database::TraceUneFamille(*ajoute, dessin);
    base->Unlock();
    return id;
}

PntC VecteurPlanTravail(TDessin* dessin) {
    const XVecteur3 n = NormalePlanTravail(dessin);
    PntC c;
    c.Init(&n);
    return c;
}

// ---------------------------------------------------------------------------

FoncCrContour::FoncCrContour(int16_t commande) {
    fCommande = commande;
    fNbClicsVoulus = 1;
    fMemePoint = 0;
    fSurRelache = 0;
}

FoncCrContour::~FoncCrContour() = default;

// The text tool is made and initialised first, and its failure is returned before this tool is set
// up. It exists for every command, though Terminer and Reticule use it only for the leader.
int16_t FoncCrContour::IFonction(TKivDoc* doc, uint32_t commande) {
    fOutilTexte.reset(new (std::nothrow) FoncCrTexte(int16_t(Texte::kCreaTxt1Pt)));
    if (!fOutilTexte) return -108;
    if (const int16_t r = fOutilTexte->IFonction(doc, 0)) return r;
    return Fonction::IFonction(doc, commande);
}

// The stored position is written first, so `out` already holds a point should GetPt write none.
// Resolving goes through the database, so callers unlock it once they have read their points. On
// -1 `out` is untouched.
int16_t FoncCrContour::GetPntCPt(XPoint3* out, uint32_t n) const {
    if (n < 1 || n > fSommets.size()) return -1;
    *out = fSommets[n - 1].GetPtStocke();
    fSommets[n - 1].GetPt(out, fBase);
    return 0;
}

void FoncCrContour::Recommencer() {
    fNbClics = 0;
    fNbClicsVoulus = 1;
    fMemePoint = 0;
    fSommets.clear();
}

void FoncCrContour::AjouterSommet() {
    fSommets.push_back(GetLastClickPntC());
    fNbClics = 1;
    fMemePoint = 1;
    if (!fClics.empty()) fClics.erase(fClics.begin());
}

// fNbClicsVoulus holds the state: 1 waits for the first vertex, 2 for the following ones. Clicks
// A, B, C, C run so: A is stored and its click kept, B and C each differ from the click before and
// become vertices, and the second C equals it, so Terminer gets three vertices.
int16_t FoncCrContour::Do() {
    if (fNbClicsVoulus == 1) {
        fSommets.clear();
        fSommets.push_back(GetLastClickPntC());
        fNbClicsVoulus = 2;
        // Consent to leave the plane holds for one contour, so it is forgotten at the first
        // vertex.
        fNonPlanAccepte = 0;
        return 0;
    }
    XPoint3 P1, P2;
    GetPnt3(&P1, 1);
    GetPnt3(&P2, 2);
    if (P1 != P2) {
        AjouterSommet();
        if (fNonPlanAccepte == 0) VerifierPlan();
        return 0;
    }
    return Terminer();
}

// Seeks three vertices that span a plane, then tests the vertices from there on. Those skipped
// equal the first or are aligned with it and need no test. With (0,0,0), (1,0,0), (2,0,0), (2,1,0)
// the plane comes from the fourth; a fifth at (0,1,1) lies outside and raises the question.
void FoncCrContour::VerifierPlan() {
    const uint32_t n = uint32_t(fSommets.size());
    XPoint3 P1, P2, P3;
    if (GetPntCPt(&P1, 1) != 0 || GetPntCPt(&P2, 2) != 0) return;
    uint32_t j = 2;
    while (P2 == P1 && j < n) GetPntCPt(&P2, ++j);
    XPlan plan;
    uint32_t k = j + 1;
    for (; k <= n; ++k) {
        GetPntCPt(&P3, k);
        plan.Init(P1, P2, P3);
        if (!plan.EstVide()) break;
    }
    bool dehors = false;
    for (uint32_t m = k; m <= n && !dehors; ++m) {
        XPoint3 Q;
        GetPntCPt(&Q, m);
        dehors = plan.Voir(Q) != kPA;
    }
    if (fBase != nullptr) fBase->Unlock();
    // All aligned: no plane yet, no question.
    if (k > n || !dehors) return;
    // Cancel drops the new vertex and OK silences the question for the rest of this contour;
    // another answer keeps the vertex but lets the question return at the next one.
    const uint32_t reponse = Demander(kModeleQuestion, kQuestionHorsPlan);
    if (reponse == kiv::platform::kCommandCancel) {
        // The click is taken back: the contour goes on from the vertex
        // before it.
        fSommets.pop_back();
        // Do compares the next click with the first of the table, so that entry must become the
        // vertex now last. Left on the refused point, a click on the last kept vertex would add it
        // twice instead of ending the contour.
        if (!fClics.empty() && !fSommets.empty()) {
            XPoint3 avant;
            GetPntCPt(&avant, uint32_t(fSommets.size()));
            fBase->Unlock();
            fClics[0].fPt3 = avant;
            fClics[0].fPntC = fSommets.back();
            fDernierClicPntC = fSommets.back();
        }
    } else if (reponse == kiv::platform::kCommandOK) {
        fNonPlanAccepte = 1;
    }
}

// For a leader the text is added before the line, because the line's last vertex refers to the
// text by its identifier. Whatever the outcome, the tool then waits for a new first vertex; 0 is
// returned only if the contour was added.
int16_t FoncCrContour::Terminer() {
    PntC dernier = GetLastClickPntC();
    bool texteAjoute = false;
    uint32_t texteId = 0;
    char saisi[EVStr::kTailleTexte] = "";
    gInputTexte.Get(saisi, sizeof saisi);
    TDessin* dessin = GetDessin();
    if (fCommande == Texte::kCreaTxtLTexte && saisi[0] != 0 && fOutilTexte && fBase != nullptr) {
        fOutilTexte->fVue = fVue;
        if (Texte* t = fOutilTexte->CalculNewTexte(dernier)) {
            const uint32_t id = AjouterNouveau(fBase, t, 1);
            fBase->Unlock();
            if (id != 0) {
                texteAjoute = true;
                texteId = id;
                if (dessin != nullptr)
                    if (ElemBase* e = fBase->GetElem(id)) kiv::database::TraceUneFamille(*e, dessin);
                fBase->Unlock();
                // The leader ends on the text's attach point and follows it.
                XPoint3 position;
                GetPntCPt(&position, fSommets.size() > 1 ? uint32_t(fSommets.size() - 1) : 1u);
                fBase->Unlock();
                const int16_t attache = fDoc->GetPreferences()->fTexteParam->fAttache.Get();
                dernier.Init(ePointNumero, &position, id, attache, 0, 0, nullptr, 0, 0);
            }
        }
    }
    int16_t r = -1;
    if (!fSommets.empty()) {
        // The finishing click fell on the last vertex, so it replaces that vertex instead of
        // doubling it. For a leader with text, the point tied to the text takes this place.
        fSommets.back() = dernier;
        if (Contour* c = CalculNewContour()) {
            // The text has already asked for the undo snapshot, so the line asks for none and the
            // two share it.
            const uint32_t id = AjouterNouveau(fBase, c, texteAjoute ? 0 : 1);
            fBase->Unlock();
            if (id != 0) {
                r = 0;
                if (dessin != nullptr)
                    if (ElemBase* e = fBase->GetElem(id)) kiv::database::TraceUneFamille(*e, dessin);
                fBase->Unlock();
            }
        }
    }
    if (r != 0 && texteAjoute) {
        // A leader without its line is no leader: its text goes again.
        if (ElemBase* e = fBase->GetElem(texteId); e != nullptr && dessin != nullptr)
            kiv::database::EffaceUneFamille(*e, dessin);
        fBase->Unlock();
        // If the database is undoable, the snapshot taken with the text is abandoned; otherwise
        // the text is fetched again and killed.
        if (UndoBDD::IsUndoable(*fBase))
            UndoBDD::Abandonner(*fBase);
        else if (ElemBase* e = fBase->GetElem(texteId))
            e->Tuer(fBase->GetNOFonc());
        fBase->Unlock();
    }
    Recommencer();
    return r;
}

Contour* FoncCrContour::CalculNewContour() {
    if (fBase == nullptr || fDoc == nullptr || fSommets.empty()) return nullptr;
    PreferenceDoc& prefs = *fDoc->GetPreferences();
    const auto n = uint32_t(fSommets.size());
    Contour* c = NouveauContour<Contour>(fBase, int32_t(n), n, 3);
    if (c == nullptr) return nullptr;
    const XVecteur3 normale = NormalePlanTravail(GetDessin());
    if (fCommande == Texte::kCreaTxtLTexte) {
        TexteParam& t = *prefs.fTexteParam;
        // The leader takes its colour from the text settings to match its text, and is open and
        // unfilled whatever the contour settings say.
        c->IElemBase(fBase, &t);
        c->SetTexture(0);
        c->SetEpaisseur(0);
        c->SetCouleur(t.fCouleur.Get());
        c->SetCouleurInt(t.fCouleur.Get());
        c->SetBrosse(0);
        c->FlagOFF(Contour::kFerme | Contour::kRempli | Contour::kFace | Contour::kCouleurPleine);
        c->FlagON(Contour::kTrace);
        c->SetExt0Type(t.fExt0.Get());
        c->SetExt1Type(t.fCourt6.Get());
        c->SetExt2Type(t.fCourt7.Get());
        c->SetExtVal(double(t.fExtv.Get()));
        c->SetNormal(normale);
    } else {
        InitContourParam(*c, fBase, *prefs.fContourParam, fCommande == Contour::kPolyligne);
    }
    // The history function is the same for every command; the commands differ in the settings
    // applied above.
    if (ConstruireSommets(*c, Contour::kPolyligne) != 0) return nullptr;
    // A normal found by the replay is kept; the work plane's serves only when there is none.
    if (c->GetNormalStockee().EstVide()) c->SetNormal(normale);
    if (!AvecHistorique(fDoc)) SansHistoriqueContour(*c);
    return c;
}

int16_t FoncCrContour::ConstruireSommets(Contour& c, uint32_t fonction) {
    const auto n = uint32_t(fSommets.size());
    Historique* h = nullptr;
    // The counts n and 3 must match those CalculNewContour gave to NouveauContour, since the
    // record was sized from them.
    if (c.GetNewHistorique(&h, uint32_t(fCommande), n, 3) != 0 || h == nullptr) {
        fBase->Unlock();
        return -1;
    }
    h->SetNumFonction(fonction);
    for (uint32_t i = 0; i < n; ++i) h->SetPntC(fSommets[i], i + 1);
    for (uint32_t i = 1; i <= 3; ++i) h->SetParam(0.0, i);
    if (c.ExecuteHistos() != 0) {
        fBase->Unlock();
        return -1;
    }
    return 0;
}

// Draws backwards from the cursor: with vertices A, B, C it joins the cursor to C, C to B and B to
// A. The drawing's pen is saved and put back, as it is changed for the band.
void FoncCrContour::ReticuleSommets(const XPoint3& curseur) {
    TDessin* dessin = GetDessin();
    if (dessin == nullptr || fSommets.empty()) return;
    const uint32_t type = dessin->GetTypeLigne();
    const int32_t epaisseur = dessin->GetEpaisseur();
    const uint32_t couleur = dessin->GetCouleur();
    dessin->SelectPen(2, 0, ColorFromClut(0));
    dessin->StartPath();
    XPoint3 a = curseur;
    for (uint32_t i = uint32_t(fSommets.size()); i >= 1; --i) {
        XPoint3 b;
        GetPntCPt(&b, i);
        dessin->DrawSeg(a, b, 1);
        a = b;
    }
    dessin->EndPath();
    dessin->SelectPen(int32_t(type), epaisseur, couleur);
    fBase->Unlock();
}

void FoncCrContour::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    TDessin* dessin = GetDessin();
    if (dessin == nullptr || fBase == nullptr) return;
    // The cursor is only the starting value: the last constrained point, once resolved, takes its
    // place, so the band follows the snapped position.
    XPoint3 q = curseur;
    GetLastPntC().GetPt(&q, fBase);
    fBase->Unlock();
    ReticuleSommets(q);
    if (fCommande == Texte::kCreaTxtLTexte && GetNbClics() >= 1 && fOutilTexte) {
        fOutilTexte->fVue = fVue;
        if (Texte* t = fOutilTexte->CalculNewTexte(GetLastPntC())) {
            t->Trace(dessin);
            fBase->Unlock();
        }
    }
}

// Leaving the tool keeps a contour of three or more vertices and drops a shorter one. The first
// click of the table is the last vertex; copied into the second place, it makes Do find two equal
// points and call Terminer.
void FoncCrContour::DoBeforeDelete(int16_t) {
    if (fNbClicsVoulus == 2 && fSommets.size() >= 3 && !fClics.empty()) {
        // The last click taken again: a double click ends the contour.
        fClics.resize(2);
        fClics[1] = fClics[0];
        fNbClics = 2;
        Do();
        return;
    }
    Recommencer();
}

// ---------------------------------------------------------------------------

FoncCrContour2Seg::FoncCrContour2Seg(int16_t commande) {
    fCommande = commande;
    fNbClicsVoulus = 2;
}

// The clicks serve only to find the two segments; the replay then computes four points from two
// constrained points. Once a record was obtained, the clicks are cleared whether or not the
// contour could be added.
int16_t FoncCrContour2Seg::Do() {
    if (fBase == nullptr || fDoc == nullptr) return -1;
    PreferenceDoc& prefs = *fDoc->GetPreferences();
    TDessin* dessin = GetDessin();
    const double rayon = prefs.fSelectParam->GetRayonCalage(dessin);
    uint32_t ids[2] = {0, 0};
    for (uint32_t i = 0; i < 2; ++i) {
        XPoint3 p;
        GetPnt3(&p, i + 1);
        if (ElemBase* e = ChercherUn(fBase, &p, rayon, ElemFlag::kAffichageEcran, SegmentSeul)) ids[i] = e->GetID();
        fBase->Unlock();
    }
    // Without both segments the first click stays: the next click is the
    // second one again.
    if (ids[0] == 0 || ids[1] == 0) return -1;
    Contour* c = NouveauContour<Contour>(fBase, 4, 2, 0);
    if (c == nullptr) return -1;
    InitContourParam(*c, fBase, *prefs.fContourParam, true);
    int16_t r = -1;
    Historique* h = nullptr;
    if (c->GetNewHistorique(&h, uint32_t(fCommande), 2, 0) == 0 && h != nullptr) {
        h->SetNumFonction(Contour::kDeuxSegments);
        const XPoint3 origine(0, 0, 0);
        for (uint32_t i = 0; i < 2; ++i) {
            PntC s;
            // The segment is given by its identifier; the position passed is the origin, not the
            // click.
            s.Init(eSurElement, &origine, ids[i], 0, 0, 0, nullptr, 0, 0);
            h->SetPntC(s, i + 1);
        }
        r = c->ExecuteHistos();
        if (r == 0) {
            if (c->GetNormalStockee().EstVide()) c->SetNormal(NormalePlanTravail(dessin));
            if (!AvecHistorique(fDoc)) SansHistoriqueContour(*c);
            const uint32_t id = AjouterNouveau(fBase, c, 1);
            fBase->Unlock();
            if (id == 0) r = -1;
            else if (dessin != nullptr)
                if (ElemBase* e = fBase->GetElem(id)) kiv::database::TraceUneFamille(*e, dessin);
        }
    }
    fBase->Unlock();
    fNbClics = 0;
    return r;
}
