/*
 * Checks that a report goes to whichever sink is installed, and that recording sinks nest: each
 * one remembers the sink it found and puts it back when destroyed.
 */
#include <gtest/gtest.h>

#include "FakeAnomalies.h"
#include "geometry/Anomalie.h"

TEST(Anomalie, DefaultSinkIgnoresReports)
{
    SignalerAnomalie(1, 2, "PtVecX3", "XPoint3");  // nothing installed: no effect
    EXPECT_EQ(GetAnomalieRapport().SetBug(1, 2, "PtVecX3", "XPoint3"), 0);
}

TEST(Anomalie, FakeRecordsAndRestoresPreviousSink)
{
    // Compared by address at the end, after both fakes have been destroyed, the inner one first.
    AnomalieRapport* before = &GetAnomalieRapport();
    {
        FakeAnomalies outer;
        {
            FakeAnomalies inner;
            SignalerAnomalie(506, 42, "PtVecX3", "XPoint3");
            ASSERT_EQ(inner.entries.size(), 1u);
            EXPECT_EQ(inner.entries[0].code, 506);
            EXPECT_EQ(inner.entries[0].ligne, 42);
            EXPECT_EQ(inner.entries[0].fichier, "PtVecX3");
            EXPECT_EQ(inner.entries[0].classe, "XPoint3");
        }
        SignalerAnomalie(907, 7, "PtVecX3", "XVecteur3");
        EXPECT_EQ(outer.Codes(), std::vector<int32_t>{907});
    }
    EXPECT_EQ(&GetAnomalieRapport(), before);
}
