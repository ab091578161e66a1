// The binding of the system's own dialog controls to program storage.
//
// Every palette, preference page and property dialog is a window made from a
// template; its controls are made by the class registry under the signatures
// InitUBItem registers, then found by their identifier and bound in code to
// the storage they edit (a typed value, mostly) and to a callback. A control
// never owns its storage: whoever binds keeps it alive as long as the window.
//
// The protocol every bound control follows: an initialiser stores the
// storage and the callback and shows the value; RestoreValue shows the
// storage again; StoreValue writes the control's state into the storage (0
// when nothing is bound); user events store and then call the callback.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/FourCharCode.h"

class BaseDD;
class DFlag;
class EUShort;
class EValue;
class EShort;
class EULong;
class Liste;

namespace kiv::qt {
class TView;
}

// A control's callback: receives the control that fired. It finds its
// siblings through the control's window and their identifiers.
using BItemProc = void (*)(kiv::qt::TView* control);

// The view signatures of the controls registered so far.
inline constexpr uint32_t kSignatureBEditVal = kiv::platform::FourCharCode("bevl");
inline constexpr uint32_t kSignatureBUpDownControl = kiv::platform::FourCharCode("budc");
inline constexpr uint32_t kSignatureBChangeStaticText = kiv::platform::FourCharCode("bcst");
inline constexpr uint32_t kSignatureBSlider = kiv::platform::FourCharCode("bsli");
inline constexpr uint32_t kSignatureBButton = kiv::platform::FourCharCode("bbut");
inline constexpr uint32_t kSignatureBRadio = kiv::platform::FourCharCode("brad");
inline constexpr uint32_t kSignatureBRadio1 = kiv::platform::FourCharCode("bra1");
inline constexpr uint32_t kSignatureBCheckBox = kiv::platform::FourCharCode("bchk");
inline constexpr uint32_t kSignatureBCheckBoxField = kiv::platform::FourCharCode("bckf");
inline constexpr uint32_t kSignatureBColor = kiv::platform::FourCharCode("bcol");
inline constexpr uint32_t kSignatureBSelBr = kiv::platform::FourCharCode("bbro");
inline constexpr uint32_t kSignatureBSelEp = kiv::platform::FourCharCode("bepa");
inline constexpr uint32_t kSignatureBSelTx = kiv::platform::FourCharCode("btex");
inline constexpr uint32_t kSignatureBInsertPt = kiv::platform::FourCharCode("bipt");
inline constexpr uint32_t kSignatureBExtCot = kiv::platform::FourCharCode("bect");
inline constexpr uint32_t kSignatureBPopMenu = kiv::platform::FourCharCode("bpop");
inline constexpr uint32_t kSignatureBPopMenuAttach = kiv::platform::FourCharCode("bpoa");
inline constexpr uint32_t kSignatureBCmdPopMenu = kiv::platform::FourCharCode("bcpo");
inline constexpr uint32_t kSignatureTKiVDisclosureTriangle = kiv::platform::FourCharCode("bdit");
inline constexpr uint32_t kSignatureBListElemListe = kiv::platform::FourCharCode("blel");
inline constexpr uint32_t kSignatureTKiVListPrefView = kiv::platform::FourCharCode("lprf");
inline constexpr uint32_t kSignatureTKiVCalqueList = kiv::platform::FourCharCode("layl");
inline constexpr uint32_t kSignatureTKiVDrawingFlagList = kiv::platform::FourCharCode("drfl");
inline constexpr uint32_t kSignatureTKiVDrawingFlagList0 = kiv::platform::FourCharCode("drf0");
inline constexpr uint32_t kSignatureTKiVDrawingFlagList2 = kiv::platform::FourCharCode("drf2");
inline constexpr uint32_t kSignatureTKiVDrawingFlagList3 = kiv::platform::FourCharCode("drf3");
// The framework's static text.
inline constexpr uint32_t kSignatureStatic = kiv::platform::FourCharCode("text");

// Registers the control classes with the class registry, once: a second
// call does nothing. Runs before any window is made.
void InitUBItem();
// Whether InitUBItem has run.
bool UBItemInitialise();

// The binding helpers. Each finds the view with identifier `id` anywhere
// below `root` (depth first); when there is none, or it is not of the class
// the helper binds, answers 1 and changes nothing; otherwise binds it and
// answers 0.
int IEdit(kiv::qt::TView* root, uint32_t id, EValue* value, BItemProc callback);
int ISlider(kiv::qt::TView* root, uint32_t id, EValue* value, BItemProc callback);
int IUpDownControl(kiv::qt::TView* root, uint32_t id, EValue* value, BItemProc callback);
int IBCheckBox(kiv::qt::TView* root, uint32_t id, unsigned char* flag, BItemProc callback);
// Bit `bit` of a word of `size` bytes (2 or 4).
int IBCheckBoxField(kiv::qt::TView* root, uint32_t id, void* word, int16_t bit, int16_t size, BItemProc callback);
int IBRadio(kiv::qt::TView* root, uint32_t id, int32_t* target, int32_t value, BItemProc callback);
int IButton(kiv::qt::TView* root, uint32_t id, BItemProc callback);
// A pop-up over `list` (none: its template's items), sorted by name when
// `sort`, with `firstItem` as its one fixed item (none: kNoFirtsItem).
int IPopMenu(kiv::qt::TView* root, uint32_t id, EValue* value, Liste* list, unsigned char sort, const char* firstItem,
             BItemProc callback, char* userData);
int IPopMenuAttach(kiv::qt::TView* root, uint32_t id, EValue* value, Liste* list, unsigned char sort,
                   const char* firstItem, BItemProc callback, char* userData);
// Fixed item `index` (1 to 6) of a pop-up; no binding.
int AddItemPopMenu(kiv::qt::TView* root, uint32_t id, int16_t index, const char* text);
// The graphic pickers, each with an optional automatic flag (none: no
// "Auto" band). A colour packed 0xRRGGBB, on a 16 x 16 palette grid.
int IColor(kiv::qt::TView* root, uint32_t id, EULong* colour, BItemProc callback, unsigned char* automatique);
// Line style (16 styles), line weight (5 weights), fill pattern (16 x 16).
int ISelTx(kiv::qt::TView* root, uint32_t id, EShort* style, BItemProc callback, unsigned char* automatique);
int ISelEp(kiv::qt::TView* root, uint32_t id, EShort* weight, BItemProc callback, unsigned char* automatique);
int ISelBr(kiv::qt::TView* root, uint32_t id, EULong* pattern, BItemProc callback, unsigned char* automatique);
// Dimension end mark (9 marks) of the start (side -1) or the end (1).
int IBExtCot(kiv::qt::TView* root, uint32_t id, EShort* mark, int16_t side, BItemProc callback,
             unsigned char* automatique);
// Insertion point 0 to 27 of a box; `unused` is not read.
int IInsertPt(kiv::qt::TView* root, uint32_t id, EShort* point, BItemProc callback, unsigned char* unused);
// The list views. A list of records: with a value or a list, binds them
// (a value without a list binds nothing: 1) and selects the value's row;
// with neither, refills the rows from the list already bound and keeps the
// first selected row. The rows are the records listed.
int IListElemListe(kiv::qt::TView* root, uint32_t id, EValue* value, Liste* list, BItemProc callback);
int ICalqueList(kiv::qt::TView* root, uint32_t id, BaseDD* base, EUShort* layer, BItemProc callback);
int IDrawingFlagList(kiv::qt::TView* root, uint32_t id, DFlag* flags, Liste* names, BItemProc callback);
int IDrawingFlagList0(kiv::qt::TView* root, uint32_t id, DFlag* flags, Liste* names, BItemProc callback);
int IDrawingFlagList2(kiv::qt::TView* root, uint32_t id, DFlag* flags, DFlag* unchanged, Liste* names,
                      BItemProc callback);
int IDrawingFlagList3(kiv::qt::TView* root, uint32_t id, DFlag* flags, DFlag* unchanged, Liste* names,
                      BItemProc callback);
// Sets the text (Mac Roman) of a static text; no binding.
int IStatic(kiv::qt::TView* root, uint32_t id, const char* text);

// The whole number of a value of kind 2 or 3 (any of its four classes);
// false for another kind.
bool LitEntier(EValue* value, int64_t& n);
// Writes a whole number into a value of kind 2 or 3 through its class's Set.
void EcritEntier(EValue* value, int32_t n);
// The value of kind 3 read as an unsigned 16-bit number, of kind 2 as an
// unsigned 32-bit one; false (n untouched) for another kind or none.
bool LitNumero(EValue* value, uint32_t& n);
// Writes n into a value of kind 3 (its low 16 bits) or 2, whatever its
// limits, which stay as they were; false for another kind or none.
bool EcritNumero(EValue* value, uint32_t n);
// A number brought into the 32-bit range of a control's position.
int32_t PositionBornee(double x);

// Refreshes the bound controls below `view` from their storage: all of them
// with identifier 0, else only those with identifier `id`, at any depth.
void UpdateValue(kiv::qt::TView* view, uint32_t id);

// Told about every helper that binds nothing: the root, the identifier, the
// signature it wanted and the one it found (0: no view). Tests use it to
// fail on a control a window lacks; the program installs none.
using LiaisonManqueeHook = std::function<void(kiv::qt::TView* root, uint32_t id, uint32_t wanted, uint32_t found)>;
void SetLiaisonManqueeHook(LiaisonManqueeHook hook);
const LiaisonManqueeHook& GetLiaisonManqueeHook();
