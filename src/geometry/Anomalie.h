// How the geometry kernel reports an anomaly.
//
// The kernel never stops on bad input: it reports a numbered anomaly and goes
// on with the result the operation states. The report that collects them (the
// perspective engine's `gBilanPers`) lives in a higher library, so the kernel
// only knows this small sink. The perspective library installs its report at
// launch with SetAnomalieRapport(); until then anomalies go to a sink that
// does nothing.
//
// Arguments of every report:
//   code    the anomaly number (e.g. 506),
//   ligne   the source line of the reporting call (__LINE__),
//   fichier the kernel's source file name, without extension or folder:
//           "PtVecX3", "PtVecL3", "PtVecX2", "PtVecL2", "PtVecBDD", "PlanLX",
//           "Plan", "Droite", "PersElt",
//   classe  the class label, e.g. "XPoint3", "XVecteur3", "Fonc. Vec3".
// Both strings are static C strings; a sink that keeps them copies them (the
// report keeps the first 32 characters of each).
//
// For the perspective library: derive the report from AnomalieRapport and
// forward SetBug to `BilanPers::SetBug`; install it with
//     SetAnomalieRapport(&yourReport);
// and remove it with SetAnomalieRapport(nullptr) before it is destroyed.
#pragma once

#include <cstdint>

class AnomalieRapport {
public:
    virtual ~AnomalieRapport() = default;
    // Records one anomaly. The kernel ignores the answer.
    virtual int32_t SetBug(int32_t code, int32_t ligne, const char* fichier,
                           const char* classe) = 0;
};

// The sink in use; the silent default unless another is installed. The
// object given stays owned by the caller; nullptr restores the default.
AnomalieRapport& GetAnomalieRapport();
void SetAnomalieRapport(AnomalieRapport* rapport);

// Reports through the sink in use; what the kernel's operations call.
void SignalerAnomalie(int32_t code, int32_t ligne, const char* fichier,
                      const char* classe);
