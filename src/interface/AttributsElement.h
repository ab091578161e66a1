// What the property dialogs of the elements share: the working copies of
// the attributes most of them show (colour, layer, reference, named
// drawings, line, fill) with their bindings and write-back, and small
// helpers over a dialog's controls.
#pragma once

#include <cstdint>
#include <string>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/ElemBase.h"
#include "foundation/DFlag.h"
#include "foundation/ListeTrier.h"
#include "interface/BCheckBox.h"
#include "interface/BPopMenu.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TWindow.h"
#include "values/EValue.h"
#include "values/Unite.h"

namespace kiv::interface {

using kiv::qt::TView;
using kiv::qt::TWindow;

// The array of five holds four characters and the terminating zero, so a literal of another length
// does not compile.
constexpr uint32_t Id(const char (&s)[5]) { return kiv::platform::FourCharCode(s); }

// The document's base comes first; the element's own answers when there is no document or the
// document has none.
inline BaseDD* BaseDe(TKivDoc* document, ElemBase& element) {
    if (document != nullptr && document->GetBase() != nullptr)
        return document->GetBase();
    return element.GetBase();
}

// Without a base or a length unit, std::to_string prints the number with six decimals: 2.5 gives
// 2.500000.
inline std::string Longueur(BaseDD* base, double l) {
    Unite* unite = base != nullptr ? base->GetUniteLongeur() : nullptr;
    return unite != nullptr ? unite->NumToPouce(l) : std::to_string(l);
}

// The attributes most dialogs share, copied from the element.
struct Attributs {
    // Editing the copies leaves the element alone until an Ecrire method runs. Those methods do
    // not cover colour and fill, so a caller that lets the user change them must set them on the
    // element itself.
    explicit Attributs(ElemBase& e)
        : couleur(e.GetCouleur(1)),
          calque(e.GetCalquePropre()),
          reference(static_cast<uint32_t>(e.GetReference())),
          dessins(*e.GetDrawingFlagPtr()),
          texture(e.GetTexture()),
          epaisseur(e.GetEpaisseur()),
          brosse(e.GetBrosse()) {}

    // Like the other Lier methods, hands over the member's address, so this struct must stay in
    // place while the window's controls use it.
    void LierCouleur(TWindow* w) { IColor(w, Id("coul"), &couleur, nullptr, nullptr); }
    void LierCalque(TWindow* w, BaseDD* base) {
        IPopMenu(w, Id("lmnu"), &calque, base != nullptr ? base->GetListeCalque() : nullptr, 0, kNoFirtsItem, nullptr,
                 nullptr);
    }
    void LierReference(TWindow* w) { IEdit(w, Id("refe"), &reference, nullptr); }
    void LierDessins(TWindow* w, BaseDD* base) {
        IDrawingFlagList(w, Id("DRAF"), &dessins, base != nullptr ? base->GetDrawingListe() : nullptr, nullptr);
    }
    void LierTrait(TWindow* w) {
        ISelTx(w, Id("txtr"), &texture, nullptr, nullptr);
        ISelEp(w, Id("epai"), &epaisseur, nullptr, nullptr);
    }

    // Layer, reference and named drawings.
    void EcrireCalqueReferenceDessins(ElemBase& e) {
        // The cast keeps the low 16 bits: 65537 would be written as 1.
        e.SetCalque(static_cast<uint16_t>(calque.Get()));
        // The reference is held unsigned and turned back to signed here: -1 is kept as 4294967295
        // and returns as -1.
        e.SetReference(static_cast<int32_t>(reference.Get()));
        e.SetDrawingFlags(dessins);
    }
    void EcrireTrait(ElemBase& e) {
        e.SetEpaisseur(epaisseur.Get());
        e.SetTexture(texture.Get());
    }

    EULong couleur;
    EULong calque;
    EULong reference;
    DFlag dessins;
    EShort texture;
    EShort epaisseur;
    EULong brosse;
};

inline void Reserver(BaseDD* base) {
    if (base != nullptr)
        base->ReserveData();
}

// Shows or hides a sibling of a control.
inline void MontrerFrere(TView* control, uint32_t id, bool visible) {
    // A null control, one without a window, or an id not found changes nothing.
    TWindow* w = control != nullptr ? control->GetWindow() : nullptr;
    if (TView* v = w != nullptr ? w->FindSubView(id) : nullptr)
        v->setVisible(visible);
}

// Reads the bound byte, not the state on screen. BCheckBox::DoEvent stores before it calls back,
// so a callback sees the new state here. An unbound box or a BCheckBoxField counts as unchecked.
inline bool CaseCochee(TView* control) {
    auto* box = dynamic_cast<BCheckBox*>(control);
    return box != nullptr && box->GetFlag() != nullptr && *box->GetFlag() != 0;
}


}  // namespace kiv::interface
