/*
 * Holds the single pointer to the installed database services and hands out the headless object
 * while that pointer is null, so a caller gets a usable reference before anything is installed.
 */
#include "database/ServicesBDD.h"

#include "values/PrefSnap.h"
#include "values/PreferenceDoc.h"

namespace kiv::database {

namespace {
HeadlessServicesBDD gHeadless;
ServicesBDD* gServices = nullptr;
}  // namespace

bool ServicesBDD::HistoriqueAuto(TKivDoc* document) {
    PreferenceDoc* prefs = PreferencesDocument(document);
    return prefs != nullptr && prefs->fPrefSnap != nullptr && prefs->fPrefSnap->fSwitch[PrefSnap::kAutoHist] != 0;
}

ServicesBDD& GetServicesBDD() {
    return gServices != nullptr ? *gServices : gHeadless;
}

void SetServicesBDD(ServicesBDD* services) {
    gServices = services;
}

}  // namespace kiv::database
