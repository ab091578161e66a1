// What the length units need of the dialogs and of the application shell:
// the unit dialog and the current length unit of a document. The shell and
// the dialogs install the real services; without them the headless default
// answers as if the user cancelled and no document were open.
#pragma once

class TKivDoc;
class Unite;

namespace kiv::values {

class UniteServices {
public:
    virtual ~UniteServices() = default;
    // The unit dialog on `travail`, while the global length unit is set to
    // it. True when confirmed, with the edited unit in `travail`; false
    // leaves `travail` as it was.
    virtual bool EditUnite(TKivDoc* document, Unite& travail) = 0;
    // The current length unit of `document`; without a document, that of the
    // document of the front window. Null when there is none.
    virtual const Unite* UniteDocument(TKivDoc* document) = 0;
};

// Cancels every dialog and knows no document.
class HeadlessUniteServices : public UniteServices {
public:
    bool EditUnite(TKivDoc*, Unite&) override { return false; }
    const Unite* UniteDocument(TKivDoc*) override { return nullptr; }
};

// The services in use; the headless ones unless others are installed. The
// object given stays owned by the caller; nullptr restores the default.
UniteServices& GetUniteServices();
void SetUniteServices(UniteServices* services);

}  // namespace kiv::values
