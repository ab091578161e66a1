// The database's whole-list operations on the state bits of its elements:
// selecting and deselecting with immediate redraw, propagating a selection
// to joined, antecedent or dependent elements, grouping and ungrouping,
// hiding, moving the selection to a layer, and showing only the elements of
// one named drawing on the layers of one layer-settings set.
//
// The operations that redraw take the document to reach its view's drawing
// context; with no document (or no view) nothing is drawn.
#pragma once

#include <cstdint>

class BaseDD;
class ElemBase;
class ElemListe;
class ElemParam;
class TKivDoc;

namespace kiv::database {

// --- selection with redraw ---
void DeselectAll(BaseDD* base, TKivDoc* document, bool passe);
void SelectAll(BaseDD* base, TKivDoc* document);
// The elements joined to the selection (the other wall of a junction).
void SelectConjoint(BaseDD* base, TKivDoc* document);
// The elements the histories of the selection refer to.
void SelectAntecedant(BaseDD* base, TKivDoc* document);
// The elements built directly on the selection.
void SelectDependant(BaseDD* base, TKivDoc* document);
// The first selected element of that type, or null (the list stays locked
// for the caller).
ElemBase* PremierSelectionner(BaseDD* base, int32_t type);
// Moves the selection to a layer (its whole family, or the element alone);
// the number of elements moved.
uint32_t Selection2Calque(BaseDD* base, TKivDoc* document, uint16_t calque, bool famille);

// --- groups ---
// Groups the selected elements of identifiers `from` on (with `all`, every
// independent element from `from` on); the group's identifier, 0 when none
// was made.
uint32_t Grouper(BaseDD* base, ElemParam* params, bool selectionne, uint32_t from, unsigned char reserve,
                 bool all);
// Ungroups every selected group; its children become selected and
// independent again.
void Degrouper(BaseDD* base);

// --- hiding (the caller redraws) ---
void Cacher(BaseDD* base);
void AnnulerCacher(BaseDD* base);
void InverserCacher(BaseDD* base);
void Isoler(BaseDD* base);
void CacherParCalque(BaseDD* base);

// --- display modes by kind ---
// For every element whose type code's low byte is `genre`: mode 1 shows it
// in full (clears 0x2000, sets 0x20), mode 2 simplified (sets both), mode 3
// hides it (clears both); each gets its display list rebuilt and the
// database is marked changed. 1 for another mode or when no element
// matched, else 0.
int16_t UpdateFlagAffichageBDD(BaseDD* base, int32_t genre, int32_t mode);

// --- named drawings ---
void ShowOnlyDrawingAndLayer(BaseDD* base, uint32_t dessin, uint32_t reglage);
// Walk actions for the list's DoToAll.
void ShowAllDrawing(ElemListe* record, void* data);
// data: the drawing number (uint32_t*).
void ShowOnlyDrawing(ElemListe* record, void* data);
// data: the drawing set (DFlag*) given to every selected element.
void ActionSetDFlag(ElemListe* record, void* data);
// data: the layer number (uint16_t*) given to every selected element.
void ActionSetCalque(ElemListe* record, void* data);
// data: 129 counters (uint32_t[129]); counter n counts the elements whose
// drawing set holds drawing n.
void ActionCompterDrawing(ElemListe* record, void* data);
// Sets the in-clip bit.
void Action(ElemListe* record, void* data);
// Erases the named drawings no element belongs to, then sorts the drawing
// list in identifier order.
void CompacteListe(BaseDD* base);
// Each named drawing's size total: the record sizes of its elements, given
// to the drawing through its list kind (ListeAnnexe.h, fixerTaille). Nothing
// without a drawing list or while no kind gives sizes.
void MAJListeElemD(BaseDD* base);

}  // namespace kiv::database
