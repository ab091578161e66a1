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

class EValue;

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
// Sets the text (Mac Roman) of a static text; no binding.
int IStatic(kiv::qt::TView* root, uint32_t id, const char* text);

// The whole number of a value of kind 2 or 3 (any of its four classes);
// false for another kind.
bool LitEntier(EValue* value, int64_t& n);
// Writes a whole number into a value of kind 2 or 3 through its class's Set.
void EcritEntier(EValue* value, int32_t n);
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
