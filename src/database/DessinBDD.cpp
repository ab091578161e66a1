/*
 * Links the database's drawing to whatever view is in use and supplies neutral answers where a
 * view gives none. Contexte turns an opaque TDessin into a DessinBDD through one installed
 * converter, and the services accessor picks the installed object or a built-in default. Both are
 * held in file-level pointers, so an installation affects every later call. The drawing defaults
 * either build on the strokes and markers a device must supply, or do nothing.
 */
#include "database/DessinBDD.h"

#include "values/ParamServices.h"
#include "values/PreferenceApp.h"

namespace kiv::database {

namespace {
ConvertisseurDessin gConvertisseur = nullptr;
HeadlessServicesTrace gHeadlessTrace;
ServicesTrace* gServicesTrace = nullptr;
}  // namespace

void SetConvertisseurDessin(ConvertisseurDessin convertisseur) {
    gConvertisseur = convertisseur;
}

ConvertisseurDessin GetConvertisseurDessin() {
    return gConvertisseur;
}

DessinBDD* Contexte(TDessin* dessin) {
    if (dessin == nullptr || gConvertisseur == nullptr) {
        return nullptr;
    }
    return gConvertisseur(dessin);
}

void DessinBDD::DrawSegment3(const XPoint3& a, const XPoint3& b) {
    // The comparisons are exact, and identical points keep a first. For a = (2, 0, 0) and b = (1,
    // 5, 0) the stroke starts at b, since 1 < 2 settles it before y is looked at.
    const bool aFirst = a.x != b.x ? a.x < b.x : (a.y != b.y ? a.y < b.y : a.z <= b.z);
    const XPoint3& p1 = aFirst ? a : b;
    const XPoint3& p2 = aFirst ? b : a;
    StartPath();
    DrawSeg(&p1, &p2, 1);
    EndPath();
}

void DessinBDD::DrawPntB(const XPoint3& p, double) {
    int16_t type = 0;
    int16_t epaisseur = 0;
    uint32_t couleur = 0;
    GetPen(type, epaisseur, couleur);
    DrawMarker(&p, 1, couleur);
}

void DessinBDD::DrawSegTrav(const XPoint3* p1, const XPoint3* p2) {
    DrawSeg(p1, p2, 1);
}

void DessinBDD::GetPen(int16_t& type, int16_t& epaisseur, uint32_t& couleur) {
    type = 0;
    epaisseur = 0;
    couleur = 0;
}

bool DessinBDD::IsProjVerticale() {
    return false;
}

int16_t DessinBDD::GetTypeClip() {
    return 0;
}

int16_t DessinBDD::SetModeMultiFace(int16_t) {
    return 0;
}

void DessinBDD::DrawMultiFace(ElemBase*) {}

void DessinBDD::DrawBloc(ElemBase*) {}

void DessinBDD::DrawContour(ElemBase&, TDessin*) {}

uint32_t ServicesTrace::CouleurPlanTravail() {
    return gPref != nullptr ? gPref->fCouleurPlan.Get() : kiv::values::CouleurPalette(2);
}

uint32_t HeadlessServicesTrace::CouleurSelection() {
    return gPref != nullptr ? gPref->fCouleurSelection.Get() : kiv::values::CouleurPalette(4);
}

bool HeadlessServicesTrace::BoiteSelection() {
    return gPref != nullptr && gPref->fDessinSelection != 0;
}

ServicesTrace& GetServicesTrace() {
    // The choice is made at each call, so a reference kept across SetServicesTrace still names the
    // earlier object.
    return gServicesTrace != nullptr ? *gServicesTrace : gHeadlessTrace;
}

void SetServicesTrace(ServicesTrace* services) {
    gServicesTrace = services;
}

}  // namespace kiv::database
