// The database operations that copy and move elements: duplicating the
// selection into a database, the clipboard's copy, cut and paste,
// transforming the selection with optional repeated copies and recentring
// the drawing on the origin. The element side of copying is CopieFamille.h.
// The document's edit commands take an undo snapshot before calling them.
#pragma once

#include <cstdint>

#include "geometry/PtVecX3.h"

class BaseDD;
class ElemBase;
class TKivDoc;
class TMatrice4;

// Copies the selected families of `source` into `target` (which may be
// `source`). Room for the copies is made in the target first; -1 when it
// cannot be had (nothing changed), else 0. Within one database the copies
// become the selection.
int16_t Dupliquer(BaseDD* source, BaseDD* target);
// Empties the clipboard and its layers, then duplicates the selection into
// it and replays its histories. When room cannot be had the clipboard stays
// empty (-1).
int16_t Copier(BaseDD* source);
// Copier, then deletes the selection without advancing the operation
// number.
int16_t Couper(BaseDD* source);
// Duplicates the clipboard into `target` with everything there deselected
// first, and replays the histories; the pasted elements are the new
// selection. Nothing happens (-1) when the clipboard is empty or no room can
// be had.
int16_t Coller(BaseDD* target, TKivDoc* document);
// count <= 1: transforms the selected families once. count > 1: count - 1
// times, duplicates the selection within the database and transforms the
// copies, each one further. Afterwards replays all histories when the
// owning document's automatic-history switch is on. -1 when a duplication
// fails (the copies already made stay).
int16_t Transformer(BaseDD* base, TMatrice4* m, int32_t count);
// Moves every element so that the centre of the database's box lies at the
// origin.
void Recentre(BaseDD* base);

// Replaying all histories of a database: the regeneration, unless another
// replay is installed (nullptr restores the regeneration).
using RejeuHistoriques = int16_t (*)(BaseDD* base, unsigned char all);
void SetRejeuHistoriques(RejeuHistoriques fonction);
RejeuHistoriques GetRejeuHistoriques();
int16_t RejouerHistoriques(BaseDD* base);

// What replacing a 3D accessory by copies of its library's elements needs of
// the accessory (building elements install it; without it nothing is
// replaced).
class ServicesAccessoire {
public:
    virtual ~ServicesAccessoire() = default;
    // The database of the accessory's library entry; null when none.
    virtual BaseDD* GetAccBase(ElemBase* accessoire) = 0;
    // The repetition counts along X and Y.
    virtual int32_t GetNbRepX(ElemBase* accessoire) = 0;
    virtual int32_t GetNbRepY(ElemBase* accessoire) = 0;
    // The placement of repetition (i, j) with the library's scale vector.
    virtual void GetMatriceTrans(ElemBase* accessoire, TMatrice4* m, int32_t i, int32_t j,
                                 const XVecteur3& echelle) = 0;
};
void SetServicesAccessoire(ServicesAccessoire* services);
ServicesAccessoire* GetServicesAccessoire();

// Replaces the 3D accessory `id` by one set of copies of its library's
// elements per repetition, each on the accessory's layer and in its named
// drawings, and kills the accessory. Room is made first: when it cannot be
// had nothing changes (-1). 0 when done.
int16_t ExploseAcc3D(BaseDD* base, uint32_t id);

// What splitting a chained linear dimension needs of the dimension kind
// (drafting elements install it; without it nothing is split).
class ServicesCotationL {
public:
    virtual ~ServicesCotationL() = default;
    // The number of sub-dimensions of a linear dimension and its first
    // extension-line ratio.
    virtual int32_t GetNbSousCotL(ElemBase* cotation) = 0;
    virtual double GetLRap1F(ElemBase* cotation) = 0;
    // Bytes of a linear dimension of one sub-dimension.
    virtual uint32_t TailleCotationL1() = 0;
    // Builds at `place` (TailleCotationL1() bytes at the end of `base`'s
    // data) a linear dimension of one sub-dimension with the dimension style
    // and element parameters of `source`, its first ratio `rapport`,
    // sub-dimension record `s` of `source` as its sub-dimension 1 and its
    // geometry from the numbered points s - 1 and s of `source`, its normal
    // and the style. Answers the dimension (not yet added), null when it
    // cannot be built; `*rapportSuivant` takes the second real of
    // sub-dimension record `s`.
    virtual ElemBase* ConstruireSousCotation(BaseDD* base, void* place, ElemBase* source, int32_t s,
                                             double rapport, double* rapportSuivant) = 0;
};
void SetServicesCotationL(ServicesCotationL* services);
ServicesCotationL* GetServicesCotationL();

// Replaces the linear dimension `id` of n >= 2 chained sub-dimensions by n
// selected linear dimensions of one sub-dimension each, without history,
// and kills it. Room is made first: when it cannot be had nothing changes
// (-1). When a record cannot be had on the way, the dimensions already made
// stay, the source is kept and the answer is -1. 0 when done, and when there
// is nothing to split (fewer than two sub-dimensions).
int16_t ExploseCotationL(BaseDD* base, uint32_t id);

class DFlag;
class Projection;

// Adds to `base` the projected copy of a text element, exploded through an
// element-building visitor with the projection. 0.
int16_t CreerTexte(BaseDD* base, ElemBase* texte, Projection* projection);

// The whole projected copy of a dimension, which the dimension kinds make
// (drafting elements install it) when the dimension faces a parallel
// projection: 1 when made, 0 when the dimension must be exploded instead, -1
// when the record cannot be had.
using CopieCotationProjetee = int16_t (*)(BaseDD* cible, ElemBase* cotation, Projection* projection);
void SetCopieCotationProjetee(CopieCotationProjetee fonction);
CopieCotationProjetee GetCopieCotationProjetee();
// A linear or angular dimension into `base`: its whole projected copy when
// the kinds make one, else exploded like a text. 0, or -1 when the record
// cannot be had.
int16_t CreerCotaL(BaseDD* base, ElemBase* cotation, Projection* projection);
int16_t CreerCotaA(BaseDD* base, ElemBase* cotation, Projection* projection);
// Every dimension and text of `source` that belongs to at least one of the
// named drawings of `dessins`, exploded into `base` with the projection.
void GetDrawingAdd(BaseDD* base, BaseDD* source, const DFlag& dessins, Projection* projection);
