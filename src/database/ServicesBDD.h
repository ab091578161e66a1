// What the element database needs of the subsystems above it: the drawing
// layer (OpenGL display lists, the working plane of a view, the box drawing
// and the perspective masks), the document (its preference set) and the
// property dialogs. The higher libraries install the real services at
// launch; without them the headless default answers as if none of them
// existed yet: no display list to release, no view, every dialog cancelled.
#pragma once

#include <cstdint>

class ElemBase;
class EqListe;
class PreferenceDoc;
class TDessin;
class TKivDoc;
class XPlan;
class XPoint3;
class ECalque;
class EReglageCalque;

namespace kiv::database {

class ServicesBDD {
public:
    virtual ~ServicesBDD() = default;

    // Releases one OpenGL display list (its number is not 0).
    virtual void SupprimerListeGL(uint32_t liste) = 0;

    // The preference set of a document; null without one.
    virtual PreferenceDoc* PreferencesDocument(TKivDoc* document) = 0;
    // Whether the automatic-history switch of the document's snap switches
    // is on (by default read from its preference set).
    virtual bool HistoriqueAuto(TKivDoc* document);

    // The layer dialog and the layer-setting dialog: true when confirmed,
    // with the edited values written into the record.
    virtual bool EditCalque(TKivDoc* document, ECalque& calque) = 0;
    virtual bool EditReglageCalque(TKivDoc* document, EReglageCalque& reglage) = 0;

    // The property dialog of an element: true when confirmed, the edited
    // values written back.
    virtual bool EditElement(TKivDoc* document, ElemBase& element) = 0;
    // Draws a box as a temporary block through the view's device, after
    // restarting the device's dash pattern.
    virtual void TraceBoite(TDessin* dessin, const XPoint3& min, const XPoint3& max) = 0;
    // The answer of the first mask of a mask list for the box min-max:
    // '__VI', '__CA', '__PA' or '__ND'.
    virtual int32_t VisibiliteBoite(EqListe* masks, const XPoint3& min, const XPoint3& max) = 0;
    // The working plane of a view's drawing context; false without one.
    virtual bool PlanTravail(TDessin* dessin, XPlan& plane) = 0;
};

class HeadlessServicesBDD : public ServicesBDD {
public:
    void SupprimerListeGL(uint32_t) override {}
    PreferenceDoc* PreferencesDocument(TKivDoc*) override { return nullptr; }
    bool EditCalque(TKivDoc*, ECalque&) override { return false; }
    bool EditReglageCalque(TKivDoc*, EReglageCalque&) override { return false; }
    bool EditElement(TKivDoc*, ElemBase&) override { return false; }
    void TraceBoite(TDessin*, const XPoint3&, const XPoint3&) override {}
    int32_t VisibiliteBoite(EqListe*, const XPoint3&, const XPoint3&) override { return 0x5F5F4E44; }
    bool PlanTravail(TDessin*, XPlan&) override { return false; }
};

// The services in use; the headless ones unless others are installed. The
// object given stays owned by the caller; nullptr restores the default.
ServicesBDD& GetServicesBDD();
void SetServicesBDD(ServicesBDD* services);

}  // namespace kiv::database
