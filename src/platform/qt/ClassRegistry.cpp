/*
 * Turns a four-character signature into a new view by looking up a factory in one shared map. The
 * first call of Get builds the registry, and its constructor enters the framework's classes, so
 * later registrations can replace them.
 */
#include "platform/qt/ClassRegistry.h"

#include "platform/FourCharCode.h"
#include "platform/qt/TControl.h"
#include "platform/qt/TWindow.h"

namespace kiv::qt {

using platform::FourCharCode;

ClassRegistry::ClassRegistry() {
    Register(FourCharCode("wind"), [] { return new TWindow(); });
    Register(FourCharCode("view"), [] { return new TView(); });
    Register(FourCharCode("text"), [] { return new TStaticText(); });
    Register(FourCharCode("edit"), [] { return new TEditText(); });
    Register(FourCharCode("butn"), [] { return new TButton(); });
    Register(FourCharCode("chck"), [] { return new TCheckBox(); });
    Register(FourCharCode("scrl"), [] { return new TScrollBar(); });
    Register(FourCharCode("spin"), [] { return new TSpinBox(); });
    Register(FourCharCode("popu"), [] { return new TPopup(); });
    Register(FourCharCode("radi"), [] { return new TRadioButton(); });
    Register(FourCharCode("slid"), [] { return new TSlider(); });
}

ClassRegistry& ClassRegistry::Get() {
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::Register(uint32_t signature, Factory factory) { fFactories[signature] = std::move(factory); }

// Removing a framework class lasts, because the constructor that entered it runs only once.
void ClassRegistry::Unregister(uint32_t signature) { fFactories.erase(signature); }

TView* ClassRegistry::Make(uint32_t signature) const {
    const auto it = fFactories.find(signature);
    // An empty factory counts as unknown here, although Has reports its signature as present.
    if (it == fFactories.end() || !it->second)
        return nullptr;
    TView* view = it->second();
    // Factories are not told the signature, so it is set here; one factory can thus serve several
    // signatures.
    if (view != nullptr)
        view->SetSignature(signature);
    return view;
}

}  // namespace kiv::qt
