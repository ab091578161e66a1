/*
 * Makes the dialog controls known to the class registry and ties each one to the storage it edits.
 * A binding helper looks a view up by identifier, checks its signature and class, then hands the
 * storage and callback to the control's own initialiser; a failed lookup is reported to an
 * optional hook. The number functions read and write typed values without the caller knowing their
 * class, and the pickers and the record list use them to find the current item. UpdateValue goes
 * the other way, walking a view tree so that controls show storage changed elsewhere. Registration
 * has to come before any window is made, since the controls are created from it.
 */
#include "interface/UBItem.h"

#include "interface/TMLTEView.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include "interface/BButton.h"
#include "interface/BColor.h"
#include "interface/BInsertPt.h"
#include "interface/BPopItem.h"
#include "interface/BListElemListe.h"
#include "interface/TKiVCalqueList.h"
#include "interface/TKiVDrawingFlagList.h"
#include "interface/BChangeStaticText.h"
#include "interface/BCheckBox.h"
#include "interface/BPopMenu.h"
#include "interface/BRadio.h"
#include "interface/TKiVDisclosureTriangle.h"
#include "interface/BEditVal.h"
#include "interface/BSlider.h"
#include "interface/BUpDownControl.h"
#include "platform/MacRoman.h"
#include "platform/qt/ClassRegistry.h"
#include "platform/qt/TControl.h"
#include "platform/qt/TView.h"
#include "foundation/Liste.h"
#include "values/EValue.h"

#include <algorithm>
#include <cmath>
#include <limits>

using kiv::platform::FourCharCode;
using kiv::qt::TView;

namespace {

bool gUBItemInitialise = false;
// Empty until a hook is set, so it is tested before each call.
LiaisonManqueeHook gLiaisonManquee;

// The sunken border drawn around the control that has the keyboard.
class TBeveledTargetBorderView : public TView {
public:
    void Draw(QPainter& painter, const QRect&) override {
        QStyleOptionFrame option;
        // Takes palette and state from the view first; the rectangle and the sunken flag are set
        // afterwards so that they are not overwritten.
        option.initFrom(this);
        option.rect = rect();
        option.lineWidth = 1;
        option.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_Frame, &option, &painter, this);
    }
};

// The view `id` below `root` when it is of class `signature`; otherwise
// none, and the hook is told.
template <class C>
C* Trouve(TView* root, uint32_t id, uint32_t signature) {
    TView* v = root != nullptr ? root->FindSubView(id) : nullptr;
    // Both tests are needed: one class can serve several signatures (BPopMenu is looked up under
    // two), and the cast makes sure the object really has the interface the helper calls.
    C* c = v != nullptr && v->Signature() == signature ? dynamic_cast<C*>(v) : nullptr;
    // When the signature matched but the cast failed, the hook receives the same value as wanted
    // and as found.
    if (c == nullptr && gLiaisonManquee) gLiaisonManquee(root, id, signature, v != nullptr ? v->Signature() : 0);
    return c;
}

// Binds the control `id` below `root` of class C with `init`: 0, or 1 when
// there is none of that class.
template <class C, class F>
int Lier(TView* root, uint32_t id, uint32_t signature, F&& init) {
    // `init` runs before this returns, which is why the helpers' lambdas can capture their
    // parameters by reference.
    C* c = Trouve<C>(root, id, signature);
    if (c == nullptr) return 1;
    init(*c);
    return 0;
}

}  // namespace

// Each factory returns a new control without a parent; whoever asks the registry for one has to
// give it an owner. A new control class needs its line here before a template can contain it.
void InitUBItem() {
    if (gUBItemInitialise) return;
    kiv::qt::ClassRegistry& r = kiv::qt::ClassRegistry::Get();
    // No helper binds this view, so its signature is written out here alone.
    r.Register(FourCharCode("btbv"), [] { return new TBeveledTargetBorderView(); });
    r.Register(kSignatureBEditVal, [] { return new BEditVal(); });
    r.Register(kSignatureTMLTEView, [] { return new TMLTEView(); });
    r.Register(kSignatureBUpDownControl, [] { return new BUpDownControl(); });
    r.Register(kSignatureBChangeStaticText, [] { return new BChangeStaticText(); });
    r.Register(kSignatureBButton, [] { return new BButton(); });
    r.Register(kSignatureBRadio, [] { return new BRadio(); });
    r.Register(kSignatureBRadio1, [] { return new BRadio1(); });
    r.Register(kSignatureBSlider, [] { return new BSlider(); });
    r.Register(kSignatureBCheckBox, [] { return new BCheckBox(); });
    r.Register(kSignatureBCheckBoxField, [] { return new BCheckBoxField(); });
    r.Register(kSignatureBColor, [] { return new BColor(); });
    r.Register(kSignatureBSelBr, [] { return new BSelBr(); });
    r.Register(kSignatureBSelEp, [] { return new BSelEp(); });
    r.Register(kSignatureBSelTx, [] { return new BSelTx(); });
    r.Register(kSignatureBInsertPt, [] { return new BInsertPt(); });
    r.Register(kSignatureBExtCot, [] { return new BExtCot(); });
    r.Register(kSignatureBPopMenu, [] { return new BPopMenu(); });
    r.Register(kSignatureBPopMenuAttach, [] { return new BPopMenuAttach(); });
    r.Register(kSignatureBCmdPopMenu, [] { return new BCmdPopMenu(); });
    r.Register(kSignatureBListElemListe, [] { return new BListElemListe(); });
    r.Register(kSignatureTKiVListPrefView, [] { return new TKiVListPrefView(); });
    r.Register(kSignatureTKiVCalqueList, [] { return new TKiVCalqueList(); });
    r.Register(kSignatureTKiVDrawingFlagList, [] { return new TKiVDrawingFlagList(); });
    r.Register(kSignatureTKiVDrawingFlagList0, [] { return new TKiVDrawingFlagList0(); });
    r.Register(kSignatureTKiVDrawingFlagList2, [] { return new TKiVDrawingFlagList2(); });
    r.Register(kSignatureTKiVDrawingFlagList3, [] { return new TKiVDrawingFlagList3(); });
    r.Register(kSignatureTKiVDisclosureTriangle, [] { return new TKiVDisclosureTriangle(); });
    gUBItemInitialise = true;
}

bool UBItemInitialise() { return gUBItemInitialise; }

// Replaces the previous hook; an empty function turns the reporting off.
void SetLiaisonManqueeHook(LiaisonManqueeHook hook) { gLiaisonManquee = std::move(hook); }
const LiaisonManqueeHook& GetLiaisonManqueeHook() { return gLiaisonManquee; }

int IEdit(TView* root, uint32_t id, EValue* value, BItemProc callback) {
    return Lier<BEditVal>(root, id, kSignatureBEditVal,
                          [&](BEditVal& c) { c.Init(value, callback); });
}

int ISlider(TView* root, uint32_t id, EValue* value, BItemProc callback) {
    return Lier<BSlider>(root, id, kSignatureBSlider, [&](BSlider& c) { c.Init(value, callback); });
}

int IUpDownControl(TView* root, uint32_t id, EValue* value, BItemProc callback) {
    return Lier<BUpDownControl>(root, id, kSignatureBUpDownControl,
                                [&](BUpDownControl& c) { c.Init(value, callback); });
}

int IBCheckBox(TView* root, uint32_t id, unsigned char* flag, BItemProc callback) {
    return Lier<BCheckBox>(root, id, kSignatureBCheckBox,
                           [&](BCheckBox& c) { c.Init(flag, callback); });
}

int IBCheckBoxField(TView* root, uint32_t id, void* word, int16_t bit, int16_t size,
                    BItemProc callback) {
    return Lier<BCheckBoxField>(root, id, kSignatureBCheckBoxField,
                                [&](BCheckBoxField& c) { c.Init(word, bit, size, callback); });
}

int IBRadio(TView* root, uint32_t id, int32_t* target, int32_t value, BItemProc callback) {
    return Lier<BRadio>(root, id, kSignatureBRadio,
                        [&](BRadio& c) { c.Init(target, value, callback); });
}

int IButton(TView* root, uint32_t id, BItemProc callback) {
    return Lier<BButton>(root, id, kSignatureBButton, [&](BButton& c) { c.Init(callback); });
}

int IPopMenu(TView* root, uint32_t id, EValue* value, Liste* list, unsigned char sort,
             const char* firstItem, BItemProc callback, char* userData) {
    return Lier<BPopMenu>(root, id, kSignatureBPopMenu, [&](BPopMenu& c) {
        c.InitBPopMenu(value, list, sort, firstItem, callback, userData);
    });
}

// Works through the BPopMenu interface but accepts only the attach signature: an ordinary pop-up
// is refused here, just as an attach pop-up is refused by IPopMenu.
int IPopMenuAttach(TView* root, uint32_t id, EValue* value, Liste* list, unsigned char sort,
                   const char* firstItem, BItemProc callback, char* userData) {
    return Lier<BPopMenu>(root, id, kSignatureBPopMenuAttach, [&](BPopMenu& c) {
        c.InitBPopMenu(value, list, sort, firstItem, callback, userData);
    });
}

// Reaches ordinary pop-ups only; one with the attach signature answers 1.
int AddItemPopMenu(TView* root, uint32_t id, int16_t index, const char* text) {
    return Lier<BPopMenu>(root, id, kSignatureBPopMenu,
                          [&](BPopMenu& c) { c.AddItemPopMenu(index, text); });
}

// The control gets both the current colour, to start from, and the storage to write to. Without
// storage it starts from 0.
int IColor(TView* root, uint32_t id, EULong* colour, BItemProc callback, unsigned char* automatique) {
    return Lier<BColor>(root, id, kSignatureBColor, [&](BColor& c) {
        c.InitBColor(colour != nullptr ? colour->Get() : 0, 16, 16, 10, 10, callback, colour, automatique);
    });
}

namespace {

// A picker's current item as its binding helper passes it: the value's
// content as a 16-bit number.
uint32_t Contenu16(EValue* value) {
    uint32_t n = 0;
    LitNumero(value, n);
    return n & 0xFFFF;
}

}  // namespace

int ISelTx(TView* root, uint32_t id, EShort* style, BItemProc callback, unsigned char* automatique) {
    return Lier<BSelTx>(root, id, kSignatureBSelTx, [&](BSelTx& c) {
        c.InitBPopItem(Contenu16(style), 1, 16, 16, 128, callback, style, automatique);
    });
}

int ISelEp(TView* root, uint32_t id, EShort* weight, BItemProc callback, unsigned char* automatique) {
    return Lier<BSelEp>(root, id, kSignatureBSelEp, [&](BSelEp& c) {
        c.InitBPopItem(Contenu16(weight), 1, 5, 16, 128, callback, weight, automatique);
    });
}

// The pattern's storage is 32 bits wide, but only its low 16 bits choose the starting item.
int ISelBr(TView* root, uint32_t id, EULong* pattern, BItemProc callback, unsigned char* automatique) {
    return Lier<BSelBr>(root, id, kSignatureBSelBr, [&](BSelBr& c) {
        c.InitBPopItem(Contenu16(pattern), 16, 16, 16, 16, callback, pattern, automatique);
    });
}

int IBExtCot(TView* root, uint32_t id, EShort* mark, int16_t side, BItemProc callback, unsigned char* automatique) {
    return Lier<BExtCot>(root, id, kSignatureBExtCot, [&](BExtCot& c) {
        c.InitBExtCot(Contenu16(mark), side, 1, 9, 17, 64, callback, mark, automatique);
    });
}

// The last parameter is unnamed because this picker has no automatic flag; it keeps the signature
// in line with the other pickers.
int IInsertPt(TView* root, uint32_t id, EShort* point, BItemProc callback, unsigned char*) {
    return Lier<BInsertPt>(root, id, kSignatureBInsertPt,
                           [&](BInsertPt& c) { c.InitInsertPt(Contenu16(point), callback, point); });
}

// Works in three steps: bind or remember the selection, rebuild the rows, then select. The order
// matters, since the selection is read from the old rows and the new row number only makes sense
// in the rebuilt ones.
int IListElemListe(TView* root, uint32_t id, EValue* value, Liste* list, BItemProc callback) {
    // A value needs its list: without one there is nothing to show it in.
    if (value != nullptr && list == nullptr) return 1;
    return Lier<BListElemListe>(root, id, kSignatureBListElemListe, [&](BListElemListe& c) {
        // Row 1 is the choice when a list is bound without a value.
        int32_t row = 1;
        // After the test above, this is true exactly when a list was given. Otherwise the call is
        // a refresh, and the selected row is noted before the rows are deleted.
        if (value != nullptr || list != nullptr)
            c.IBListElemListe(value, list, callback);
        else
            row = c.FirstSelectedCell();
        c.DelAllRows();
        // The count comes from the list the control now holds, newly bound or not; without one the
        // view stays empty.
        c.InsRowLast(static_cast<int32_t>(c.GetListe() != nullptr ? c.GetListe()->GetNbElemTrier() : 0));
        // The value names a record; its row differs from its identifier when
        // the list is sorted or holds erased records.
        uint32_t n = 0;
        // On a refresh the `value` parameter is null, so this leaves the remembered row in place.
        if (LitNumero(value, n)) row = c.RowOf(n);
        // Drops a row that no longer exists: if row 5 was selected and the list now has 3 rows, or
        // none, nothing is selected.
        if (row >= 1 && row <= c.GetNbRows()) c.SelectCell(row, false, true, true);
    });
}

int ICalqueList(TView* root, uint32_t id, BaseDD* base, EUShort* layer, BItemProc callback) {
    return Lier<TKiVCalqueList>(root, id, kSignatureTKiVCalqueList,
                                [&](TKiVCalqueList& c) { c.InitCalqueList(base, layer, callback); });
}

int IDrawingFlagList(TView* root, uint32_t id, DFlag* flags, Liste* names, BItemProc callback) {
    return Lier<TKiVDrawingFlagList>(root, id, kSignatureTKiVDrawingFlagList,
                                     [&](TKiVDrawingFlagList& c) { c.Init(flags, names, callback); });
}

int IDrawingFlagList0(TView* root, uint32_t id, DFlag* flags, Liste* names, BItemProc callback) {
    // The qualified name switches off virtual dispatch, so the base initialiser runs even if the
    // view's own class overrides Init.
    return Lier<TKiVDrawingFlagList>(root, id, kSignatureTKiVDrawingFlagList0,
                                     [&](TKiVDrawingFlagList& c) { c.TKiVDrawingFlagList::Init(flags, names, callback); });
}

int IDrawingFlagList2(TView* root, uint32_t id, DFlag* flags, DFlag* unchanged, Liste* names, BItemProc callback) {
    return Lier<TKiVDrawingFlagList2>(root, id, kSignatureTKiVDrawingFlagList2,
                                      [&](TKiVDrawingFlagList2& c) { c.Init(flags, unchanged, names, callback); });
}

int IDrawingFlagList3(TView* root, uint32_t id, DFlag* flags, DFlag* unchanged, Liste* names, BItemProc callback) {
    // Bound through the TKiVDrawingFlagList2 interface; only the signature tells the two kinds of
    // list apart.
    return Lier<TKiVDrawingFlagList2>(root, id, kSignatureTKiVDrawingFlagList3,
                                      [&](TKiVDrawingFlagList2& c) { c.Init(flags, unchanged, names, callback); });
}

int IStatic(TView* root, uint32_t id, const char* text) {
    auto* c = Trouve<kiv::qt::TStaticText>(root, id, kSignatureStatic);
    if (c == nullptr) return 1;
    // Converted because the text arrives in Mac Roman; a null text clears the control.
    c->SetText(kiv::platform::MacRomanToUtf8(text != nullptr ? text : ""));
    c->update();
    return 0;
}

// The 64-bit result holds both the negative numbers of ELong and the upper half of EULong's range
// without a change of sign. A null value fails every cast and so answers false with n untouched.
bool LitEntier(EValue* value, int64_t& n) {
    if (auto* l = dynamic_cast<ELong*>(value))
        n = l->Get();
    else if (auto* u = dynamic_cast<EULong*>(value))
        n = u->Get();
    else if (auto* s = dynamic_cast<EShort*>(value))
        n = s->Get();
    else if (auto* us = dynamic_cast<EUShort*>(value))
        n = us->Get();
    else
        return false;
    return true;
}

// Narrower classes get the low 16 bits before Set sees the number: 70000 reaches an EShort as
// 4464, and -1 reaches an EUShort as 65535. A null value or another class is ignored.
void EcritEntier(EValue* value, int32_t n) {
    if (auto* l = dynamic_cast<ELong*>(value))
        l->Set(n);
    else if (auto* u = dynamic_cast<EULong*>(value))
        u->Set(static_cast<uint32_t>(n));
    else if (auto* s = dynamic_cast<EShort*>(value))
        s->Set(static_cast<int16_t>(n));
    else if (auto* us = dynamic_cast<EUShort*>(value))
        us->Set(static_cast<uint16_t>(n));
}

bool LitNumero(EValue* value, uint32_t& n) {
    if (value == nullptr) return false;
    // The type word is masked so that only the kind is compared.
    const uint32_t kind = value->GetType() & EValue::kMasqueType;
    int64_t x = 0;
    if ((kind != EValue::kTypeShort && kind != EValue::kTypeLong) || !LitEntier(value, x)) return false;
    // The width follows the kind, and the sign is dropped: -1 reads as 65535 from a short and as
    // 4294967295 from a long. This is what lets signed storage hold record numbers above its
    // positive range.
    n = kind == EValue::kTypeShort ? static_cast<uint16_t>(x) : static_cast<uint32_t>(x);
    return true;
}

// The counterpart of LitNumero: a number written here reads back the same if it fits the width.
// Kind and class must agree, or nothing is written and the answer is false.
bool EcritNumero(EValue* value, uint32_t n) {
    if (value == nullptr) return false;
    const uint32_t kind = value->GetType() & EValue::kMasqueType;
    if (kind == EValue::kTypeShort) {
        if (auto* s = dynamic_cast<EShort*>(value)) {
            // Goes through the unsigned type to keep the low 16 bits: 65535 is stored as -1, and
            // 0x12345 as 0x2345.
            s->SetHorsBornes(static_cast<int16_t>(static_cast<uint16_t>(n)));
            return true;
        }
        if (auto* us = dynamic_cast<EUShort*>(value)) {
            us->SetHorsBornes(static_cast<uint16_t>(n));
            return true;
        }
    } else if (kind == EValue::kTypeLong) {
        // The two long classes share one kind, so the cast decides which setter applies; the same
        // holds for the short ones above.
        if (auto* l = dynamic_cast<ELong*>(value)) {
            l->SetHorsBornes(static_cast<int32_t>(n));
            return true;
        }
        if (auto* ul = dynamic_cast<EULong*>(value)) {
            ul->SetHorsBornes(n);
            return true;
        }
    }
    return false;
}

int32_t PositionBornee(double x) {
    // NaN has to be caught first: clamp would let it through, and converting it to an integer is
    // undefined.
    if (std::isnan(x)) return 0;
    // Clamping happens in double, which holds both 32-bit limits exactly, so the cast cannot
    // overflow: 3e9 gives 2147483647. Fractions are cut towards zero, so -2.7 gives -2.
    return static_cast<int32_t>(
        std::clamp(x, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
}

// Only views below `view` are considered, not `view` itself. A control that has been refreshed is
// not searched any further.
void UpdateValue(TView* view, uint32_t id) {
    if (view == nullptr) return;
    // This is Qt's live child list, so a RestoreValue called from the loop must not add or remove
    // siblings of its control.
    for (QObject* o : view->children()) {
        auto* s = dynamic_cast<TView*>(o);
        if (s == nullptr) continue;
        // The identifier must match on the control itself: naming a group does not refresh the
        // controls inside it unless they carry the same identifier.
        if (id != 0 && s->Identifier() != id) {
            UpdateValue(s, id);
            continue;
        }
        // Only these classes refresh; every other view is searched into.
        const uint32_t signature = s->Signature();
        // The signature picks the branch and the cast confirms the class. A control class added
        // later needs a branch here if it is to follow its storage.
        if (signature == kSignatureBEditVal) {
            if (auto* e = dynamic_cast<BEditVal*>(s)) e->RestoreValue();
        } else if (signature == kSignatureBRadio) {
            if (auto* r = dynamic_cast<BRadio*>(s)) r->RestoreValue();
        } else if (signature == kSignatureBRadio1) {
            if (auto* r = dynamic_cast<BRadio1*>(s)) r->RestoreValue();
        } else if (signature == kSignatureBCheckBox) {
            if (auto* c = dynamic_cast<BCheckBox*>(s)) c->RestoreValue();
        } else if (signature == kSignatureBColor || signature == kSignatureBSelEp || signature == kSignatureBSelTx) {
            // The three pickers are refreshed through their common base, BPopItem.
            if (auto* p = dynamic_cast<BPopItem*>(s)) p->RestoreValue();
        } else if (signature == kSignatureBPopMenu) {
            if (auto* p = dynamic_cast<BPopMenu*>(s)) p->RestoreValue();
        } else if (signature == kSignatureBListElemListe || signature == kSignatureTKiVDrawingFlagList) {
            // The drawing list is handled as a BListElemListe, so it is refreshed only while it
            // derives from that class.
            if (auto* l = dynamic_cast<BListElemListe*>(s)) l->RestoreValue();
        } else {
            // Keeps the same identifier on the way down; with 0, every control found deeper is
            // eligible.
            UpdateValue(s, id);
        }
    }
}
