// What the element database needs of the subsystems above it: the drawing
// layer (palette colours, OpenGL display lists), the application preferences
// (the current length unit, the unit list, the background colour), the
// document (its snap switches), the property dialogs and the views' masks.
// The higher libraries install the real services at launch; without them the
// headless default answers as if none of them existed yet: every palette
// colour 0, no display list to release, no application preferences, every
// dialog cancelled.
#pragma once

#include <cstdint>

class ElemBase;
class EqListe;
class TDessin;
class TKivDoc;
class UniteListe;
class XPlan;
class XPoint3;
class ECalque;
class EReglageCalque;

namespace kiv::database {

class ServicesBDD {
public:
    virtual ~ServicesBDD() = default;

    // Packed 0xRRGGBB colour of palette index `index`; 0 when unavailable.
    virtual uint32_t ColorFromClut(int16_t index) = 0;

    // Releases one OpenGL display list (its number is not 0).
    virtual void SupprimerListeGL(uint32_t liste) = 0;

    // Whether the application preferences exist.
    virtual bool PreferencesApplication() = 0;
    // The number of the current length unit the application preferences
    // hold (0 without preferences), and its setter.
    virtual uint32_t IndexUniteApplication() = 0;
    virtual void SetIndexUniteApplication(uint32_t index) = 0;
    // The application's unit list; null without preferences.
    virtual UniteListe* ListeUnites() = 0;
    // The application's background colour preference.
    virtual uint32_t CouleurFond() = 0;

    // Whether the automatic-history switch of the document's snap switches
    // is on.
    virtual bool HistoriqueAuto(TKivDoc* document) = 0;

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
    uint32_t ColorFromClut(int16_t) override { return 0; }
    void SupprimerListeGL(uint32_t) override {}
    bool PreferencesApplication() override { return false; }
    uint32_t IndexUniteApplication() override { return 0; }
    void SetIndexUniteApplication(uint32_t) override {}
    UniteListe* ListeUnites() override { return nullptr; }
    uint32_t CouleurFond() override { return 0xFFFFFF; }
    bool HistoriqueAuto(TKivDoc*) override { return false; }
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

// The packed colour of palette index `index` through the services in use.
uint32_t CouleurPalette(int16_t index);

}  // namespace kiv::database
