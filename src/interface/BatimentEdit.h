// The property dialogs of the building elements: the block and the heights
// of three of its vertical edges, the opening with its frame, the frame on
// its own, the 3D accessory and the 2D insert, with the callbacks only they
// use. Each follows the element dialogs' pattern (ElementEdit.h): working
// copies, one undo snapshot on OK, nothing changed otherwise.
#pragma once

#include <QPoint>

#include <cstdint>

class Accessoire2D;
class Accessoire3D;
class Bloc;
class ElemBase;
class Ouv;
class TKivDoc;

namespace kiv::qt {
class TView;
}

inline constexpr int16_t kTemplateBlocEdit = 1030;
inline constexpr int16_t kTemplateAccessoire3DEdit = 1033;
inline constexpr int16_t kTemplateOuvEdit = 1036;
inline constexpr int16_t kTemplateAccessoire2DEdit = 1038;
inline constexpr int16_t kTemplateHuiEdit = 1052;
inline constexpr int16_t kTemplateBlocEdit3Z = 1072;

// The first item of the insert's layer-settings pop-up.
inline constexpr int kMessageAucunReglage = 204;

extern QPoint gBlocEditLocation;
extern QPoint gOuvEditLocation;
extern QPoint gHuiEditLocation;
extern QPoint gAccessoire2DEditLocation;
extern QPoint gAccessoire3DEditLocation;
// Puts the building dialogs' places back to "not yet placed".
void OublierEmplacementsBatiment();

// Whether the insert shown in the 2D-insert dialog holds a PDF page or a
// picture file.
extern unsigned char gEditedAccIsPdf;
extern unsigned char gEditedAccIsExt;

// The building element's own dialog; false for any other element.
bool EditerElementBatiment(TKivDoc* document, ElemBase& element);

bool BlocEdit(TKivDoc* document, Bloc& bloc);
// The heights of vertical edges a, b and c: true on OK, also when the block
// could not take them and stayed as it was.
bool BlocEdit3Z(TKivDoc* document, Bloc& bloc, int16_t a, int16_t b, int16_t c);
bool OuvEdit(TKivDoc* document, Ouv& ouverture);
bool HuiEdit(TKivDoc* document, Accessoire3D& cadre);
bool Accessoire3DEdit(TKivDoc* document, Accessoire3D& accessoire);
bool Accessoire2DEdit(TKivDoc* document, Accessoire2D& insert);

// 'popd' of the 2D-insert dialog: the library palette's callback, then the
// controls of the content kind of the chosen entry.
void ActionAddDocAcc2Dbis(kiv::qt::TView* control);
// 'lset': the first item and the line after it mean no layer settings.
void ActionSelectReglageCalque(kiv::qt::TView* control);
// 'sfrm' shows 'vfrm' while on; 'fitc' hides 'fitv' while on.
void ActionShowFrame(kiv::qt::TView* control);
void ActionFit(kiv::qt::TView* control);
// 'scal' of the insert's dialog: an item "a/b" puts b / a in the dialog's
// own 'echl'; an item without two non-zero parts changes nothing.
void ActionEchelleInsert(kiv::qt::TView* control);
