#include "views/Photo.h"

#include <gtest/gtest.h>

#include "fakes/FichierChunk.h"

namespace {

using PhotoTest = FichierChunk;

TEST_F(PhotoTest, DefaultWritesItsSeventyTwoBytesAndReadsBack) {
    Photo p;
    int32_t size = 0;
    p.DoNeedDiskSpace(size);
    EXPECT_EQ(size, 72);
    {
        TKivFile f;
        Nouveau(f);
        EXPECT_EQ(p.Write(&f), 0);
        f.CloseDataFork();
    }
    auto b = Octets();
    ASSERT_EQ(b.size(), 72u);
    for (size_t i = 0; i < 48; ++i)
        EXPECT_EQ(b[i], 0) << i;
    EXPECT_EQ(Mot(b, 48), 1u);
    EXPECT_EQ(Mot(b, 52), 5000u);
    for (size_t i = 56; i < 72; ++i)
        EXPECT_EQ(b[i], 0) << i;

    Photo q(XPoint3(9, 9, 9), XPoint3(8, 8, 8), 3, 4, XPoint2(7, 7));
    TKivFile f;
    Ouvre(f);
    EXPECT_EQ(q.Read(&f), 0);
    EXPECT_TRUE(q == p);
}

TEST_F(PhotoTest, ValuesRoundTripAndShortRecordFails) {
    Photo p(XPoint3(1.5, -2, 3), XPoint3(10, 20, 30.25), 1, 100, XPoint2(-4, 5.5));
    {
        TKivFile f;
        Nouveau(f);
        EXPECT_EQ(p.Write(&f), 0);
    }
    {
        Photo q;
        TKivFile f;
        Ouvre(f);
        EXPECT_EQ(q.Read(&f), 0);
        EXPECT_TRUE(q == p);
        EXPECT_EQ(q.GetObs().z, 30.25);
        EXPECT_EQ(q.GetDenominateur(), 100);
    }
    Tronque(60);
    Photo q;
    TKivFile f;
    Ouvre(f);
    EXPECT_NE(q.Read(&f), 0);
    EXPECT_EQ(q.GetNumerateur(), 1);  // the fields before the failure were read
    EXPECT_EQ(q.GetCible().x, 1.5);
}

}  // namespace
