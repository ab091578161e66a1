// The contour tools: a contour drawn vertex by vertex and ended by a double
// click (1600 filled, 1605 not, 1401 a leader that ends on a text of the
// text to place), and a filled four-sided contour between two picked
// segments (1619). Every contour is built from its construction history.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "database/BaseDD.h"
#include "database/PntC.h"
#include "tools/FonctionT.h"

class Contour;
class ContourParam;
class FoncCrTexte;
class TDessin;
class TKivDoc;
class Texte;

// The document keeps the construction histories of new elements.
bool AvecHistorique(TKivDoc* doc);

// Room for a contour-like record of `sizeof(K)` with one run of `nbPoints`
// points and a history of that many constrained points and values behind
// it; the record built there, or null (nothing locked) without room.
uint32_t TailleContour(uint32_t fixe, int32_t nbPoints, uint32_t nbPntC, uint32_t nbParam);
template <class K>
K* NouveauContour(BaseDD* base, int32_t nbPoints, uint32_t nbPntC, uint32_t nbParam) {
    const uint32_t taille = TailleContour(uint32_t(sizeof(K)), nbPoints, nbPntC, nbParam);
    void* place = taille != 0 ? base->GetNouveau(taille) : nullptr;
    if (place == nullptr) {
        base->Unlock();
        return nullptr;
    }
    K* c = ::new (place) K();
    c->SetTaille(taille);
    c->SetTailleMax(taille);
    return c;
}
// Sets a new contour from the contour settings: common fields, pen, colours,
// hatch style and the closed, face and outline flags; `rempli` fills it,
// with the interior colour when 'uni ' is on.
void InitContourParam(Contour& c, BaseDD* base, ContourParam& p, bool rempli);
// Drops a contour's history: its record ends behind its array.
void SansHistoriqueContour(Contour& c);
// Adds the element built at the end of the database (an undo snapshot first
// with `reserve`); its identifier, 0 when it could not be added. The
// database stays locked.
uint32_t AjouterNouveau(BaseDD* base, ElemBase* e, unsigned char reserve);
// Adds the element built at the end of the database with an undo snapshot
// and draws it with its family; its identifier, 0 when it could not be
// added. The database is unlocked.
uint32_t AjouterEtTracer(BaseDD* base, ElemBase* e, TDessin* dessin);
// The normal of the view's work plane as a vector constrained point.
PntC VecteurPlanTravail(TDessin* dessin);

class FoncCrContour : public FonctionT {
public:
    explicit FoncCrContour(int16_t commande);
    ~FoncCrContour() override;

    int16_t IFonction(TKivDoc* doc, uint32_t commande) override;
    void DoBeforeDelete(int16_t prochaine) override;
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    // The contour of the vertices entered, the last one given by the
    // finishing click; built but not added (database locked), or null.
    virtual Contour* CalculNewContour();
    // Vertex n from 1, resolved; 0, or -1 when there is no vertex n.
    int16_t GetPntCPt(XPoint3* out, uint32_t n) const;
    size_t GetNbSommets() const { return fSommets.size(); }
    FoncCrTexte* GetOutilTexte() const { return fOutilTexte.get(); }

protected:
    // A new vertex at the last click: the click becomes the first of the
    // table, and the next click is compared with it.
    void AjouterSommet();
    // Back to waiting for a first vertex.
    void Recommencer();
    // The history of the vertices entered (function `fonction`, three
    // unused values) written into c and replayed; 0, or -1 with the
    // database unlocked.
    int16_t ConstruireSommets(Contour& c, uint32_t fonction);
    // The rubber band through the vertices entered.
    void ReticuleSommets(const XPoint3& curseur);

    std::vector<PntC> fSommets;
    uint8_t fNonPlanAccepte = 0;
    std::unique_ptr<FoncCrTexte> fOutilTexte;

private:
    void VerifierPlan();
    int16_t Terminer();
};

class FoncCrContour2Seg : public FonctionT {
public:
    explicit FoncCrContour2Seg(int16_t commande = 1619);
    int16_t Do() override;
};
