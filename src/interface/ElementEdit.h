// The property dialogs of the drafting elements and what they share.
//
// Each dialog is a window made from its template. It copies the element's
// values into typed working copies, binds the controls to the copies, runs
// modally and, on OK only, takes one undo snapshot (the text dialog takes
// none) and writes the copies back through the element's setters. Cancel,
// Escape and the close box leave the element exactly as it was. Each dialog
// kind reopens where the user last left it, for the life of the run.
#pragma once

#include <QPoint>

#include <cstdint>
#include <memory>
#include <string>

class BaseDD;
class CotationA;
class CotationL;
class Cercle;
class Contour;
class ContourPiece;
class ElemBase;
class Element3D;
class ElementTE;
class ElementTEB;
class MultiFace;
class PntB;
class Segment3;
class TKivDoc;
class Texte;

namespace kiv::qt {
class TView;
class TWindow;
}  // namespace kiv::qt

// The templates of the dialogs.
inline constexpr int16_t kTemplateElement3DEdit = 1029;
inline constexpr int16_t kTemplateSegment3Edit = 1031;
inline constexpr int16_t kTemplateCercleEdit = 1032;
inline constexpr int16_t kTemplateCotationLEdit = 1034;
inline constexpr int16_t kTemplateCotationAEdit = 1035;
inline constexpr int16_t kTemplateElementTEEdit = 1037;
inline constexpr int16_t kTemplateTexteEdit = 1041;
inline constexpr int16_t kTemplateContourEdit = 1043;
inline constexpr int16_t kTemplateElementTEBEdit = 1050;
inline constexpr int16_t kTemplatePntBEdit = 1051;
inline constexpr int16_t kTemplateContourPieceEdit = 1070;

// Messages of the point dialog's history line and of the dimension that
// keeps its history.
inline constexpr int kMessagePntBDistance = 210;
inline constexpr int kMessagePntBPourcentage = 211;
inline constexpr int kMessagePntBFraction = 212;
inline constexpr int kMessageCotationHistorique = 221;

// Where each dialog was last left; (0, 0) until it has been placed. The
// face-mesh dialog shares the flat elements' template but has its own place.
extern QPoint gElement3DEditLocation;
extern QPoint gSegment3EditLocation;
extern QPoint gElementTEEditLocation;
extern QPoint gElementTEBEditLocation;
extern QPoint gElementCercleEditLocation;
extern QPoint gContourEditLocation;
extern QPoint gContourPieceEditLocation;
extern QPoint gElementMLTEditLocation;
extern QPoint gPntBEditLocation;
extern QPoint gCotationLEditLocation;
extern QPoint gCotationAEditLocation;
extern QPoint gTexteEditLocation;
// Puts every place back to "not yet placed".
void OublierEmplacementsEdition();

// The dimension being edited uses a cumulative style, and the sum of the
// values of the sub-dimensions before the edited one (database units).
extern unsigned char gCumul;
extern double gCoteCumul;

// The element's own dialog, chosen by its kind (building elements: those
// of BatimentEdit.h); the installed editor of the database's services.
// False for an element with no dialog.
bool EditerElement(TKivDoc* document, ElemBase& element);

bool Element3DEdit(TKivDoc* document, Element3D& element);
bool ElementTEEdit(TKivDoc* document, ElementTE& element);
bool ElementTEBEdit(TKivDoc* document, ElementTEB& element);
bool MultiFaceEdit(TKivDoc* document, MultiFace& element);
bool Segment3Edit(TKivDoc* document, Segment3& element);
bool CercleEdit(TKivDoc* document, Cercle& element);
bool ContourEdit(TKivDoc* document, Contour& element);
bool ContourPieceEdit(TKivDoc* document, ContourPiece& element);
bool PntBEdit(TKivDoc* document, PntB& element);
bool TexteEdit(TKivDoc* document, Texte& element);
bool CotationLEdit(TKivDoc* document, CotationL& element);
bool CotationAEdit(TKivDoc* document, CotationA& element);

// The summary lines of the 'info' and 'surf' texts, in the database's
// length unit.
std::string InfoSegment(Segment3& element);
std::string InfoCercle(Cercle& element);
std::string InfoContour(Contour& element);

// One dialog's window for the time of its run: made from its template,
// placed where the dialog was last left, posed, its place kept.
class DialogueElement {
public:
    DialogueElement(int16_t modele, TKivDoc* document, QPoint& emplacement);
    ~DialogueElement();
    DialogueElement(const DialogueElement&) = delete;
    DialogueElement& operator=(const DialogueElement&) = delete;

    kiv::qt::TWindow* Fenetre() const { return fFenetre.get(); }
    // Runs the window modally and keeps its place; on OK every edit field
    // stores what it shows (a text it cannot read is refused and its value
    // stays). True for OK.
    bool Poser();
    // Shows or hides a control; nothing when the window lacks it.
    void Montrer(uint32_t id, bool visible);

private:
    std::unique_ptr<kiv::qt::TWindow> fFenetre;
    QPoint& fEmplacement;
};

// The shared callbacks.
// The apply box of the changed control of a multi-selection dialog is set
// on ('coul' sets 'bcou', ...); any other control changes no box.
void ActionAutoCheck(kiv::qt::TView* control);
// The apply box of a control's identifier; 0 when it has none.
uint32_t BoiteAppliquer(uint32_t id);
// 'nhst': shows 'valu', 'ptxx' and 'ptxy' while it is on.
void ActionCot_NoHist(kiv::qt::TView* control);
// 'styl' of the linear dimension: Option edits the style; a change between
// cumulative and plain converts 'valu' at once; the creation item makes a
// style and chooses it.
void ActionStyleCot(kiv::qt::TView* control);
// 'hauf' of the text dialog: shows 'haut' while it is on.
void ActionHauteur(kiv::qt::TView* control);
// The automatic-scale boxes 'xaut', 'yaut', 'zaut' of the frame dialogs:
// the scale field of the same axis ('dilx', 'dily', 'dilz') shows only
// while the box is off.
void CalculDilatationAuto(kiv::qt::TView* control);
// The style pop-ups 'hsty', 'csty' and 'tsty' of the multi-selection
// dialogs: their apply box is set, then the palette's callback of the same
// pop-up kind runs.
void ActionAddHachure2(kiv::qt::TView* control);
void ActionAddStyleCotation2(kiv::qt::TView* control);
void ActionAddStyleTexte2(kiv::qt::TView* control);
