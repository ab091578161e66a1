// A recording anomaly sink for tests of the geometry kernel. It installs
// itself while it lives and puts back the sink that was in use before.
//
//     FakeAnomalies anomalies;
//     v + 1.0;
//     EXPECT_EQ(anomalies.Codes(), std::vector<int32_t>{907});
//     EXPECT_EQ(anomalies.entries[0].fichier, "PtVecX3");
#pragma once

#include <string>
#include <vector>

#include "geometry/Anomalie.h"

class FakeAnomalies final : public AnomalieRapport {
public:
    struct Entry {
        int32_t code;
        int32_t ligne;
        std::string fichier;
        std::string classe;
    };

    FakeAnomalies() : previous_(&GetAnomalieRapport()) { SetAnomalieRapport(this); }
    ~FakeAnomalies() override { SetAnomalieRapport(previous_); }
    FakeAnomalies(const FakeAnomalies&) = delete;
    FakeAnomalies& operator=(const FakeAnomalies&) = delete;

    int32_t SetBug(int32_t code, int32_t ligne, const char* fichier,
                   const char* classe) override
    {
        entries.push_back({code, ligne, fichier ? fichier : "", classe ? classe : ""});
        return 1;
    }

    std::vector<int32_t> Codes() const
    {
        std::vector<int32_t> codes;
        for (const Entry& e : entries) codes.push_back(e.code);
        return codes;
    }
    bool Empty() const { return entries.empty(); }
    void Clear() { entries.clear(); }

    std::vector<Entry> entries;

private:
    AnomalieRapport* previous_;
};
