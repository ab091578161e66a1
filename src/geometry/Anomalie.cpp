/*
 * Forwards each anomaly to one replaceable process-wide sink, which discards it by default.
 */
#include "geometry/Anomalie.h"

namespace {

class RapportMuet final : public AnomalieRapport {
public:
    int32_t SetBug(int32_t, int32_t, const char*, const char*) override { return 0; }
};

RapportMuet gRapportMuet;
AnomalieRapport* gRapport = &gRapportMuet;

}  // namespace

AnomalieRapport& GetAnomalieRapport() { return *gRapport; }

void SetAnomalieRapport(AnomalieRapport* rapport)
{
    // gRapport is never null, so SignalerAnomalie can call through it without a test.
    gRapport = rapport != nullptr ? rapport : &gRapportMuet;
}

void SignalerAnomalie(int32_t code, int32_t ligne, const char* fichier,
                      const char* classe)
{
    gRapport->SetBug(code, ligne, fichier, classe);
}
