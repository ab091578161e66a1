/*
 * Writes points and angles through TKivFile into a scratch file, then checks both the raw bytes
 * and what reading gives back. The fixture gives each test its own directory and removes it
 * afterwards. A test opens a new file, writes and closes it, and only then looks at the bytes,
 * resizes the file or opens it again for reading. Failed reads are expected to leave the caller's
 * variables exactly as they were.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/TKivFile.h"
#include "geometry/PtVecL2.h"
#include "geometry/PtVecL3.h"
#include "geometry/PtVecX2.h"
#include "geometry/PtVecX3.h"
#include "geometry/TAngle.h"
#include "platform/DataFork.h"

namespace fs = std::filesystem;
namespace pf = kiv::platform;

namespace {

constexpr double kPi = 3.141592653589793;

class KivFileGeometry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep test processes running side by side apart.
        // Clearing the directory first removes leftovers from an earlier run that had the same id.
        dir = fs::temp_directory_path() /
              ("kivgeom-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = dir / "geom.kiv";
    }
    void TearDown() override { fs::remove_all(dir); }

    std::vector<unsigned char> Bytes()
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Works on the file by its path, so the tests call it while no TKivFile has the file open. A
    // size above the present one extends the file with zero bytes.
    void Truncate(std::size_t n) { fs::resize_file(path, n); }

    // Creating comes before opening the data fork. The helper returns void because the ASSERT
    // macros need that.
    void OpenNew(TKivFile& f)
    {
        f.Specify(path);
        ASSERT_EQ(f.CreateFile(), 0);
        ASSERT_EQ(f.OpenDataFork(pf::fsRdWrPerm), 0);
    }
    void OpenRead(TKivFile& f)
    {
        f.Specify(path);
        ASSERT_EQ(f.OpenDataFork(pf::fsRdPerm), 0);
    }

    fs::path dir;
    fs::path path;
};

template <typename T>
T LireLE(const std::vector<unsigned char>& b, std::size_t at)
{
    T v;
    // Copying rather than casting the pointer matters because values are not aligned in the file;
    // the angle, for one, starts at offset 84.
    std::memcpy(&v, b.data() + at, sizeof(T));  // this platform is little-endian
    return v;
}

}  // namespace

TEST_F(KivFileGeometry, RoundTripAndLayout)
{
    const XPoint2 p2(1.5, -2.25);
    const XPoint3 p3[2] = {{1, 2, 3}, {-4.5, 5e10, -0.0}};
    const Point2 l2(-7, 2147483647);
    const Point3 l3(1, -2, -2147483647 - 1);
    const TAngle a(-kPi / 2, -kPi);
    {
        TKivFile f;
        OpenNew(f);
        EXPECT_EQ(f.Write(p2), 0);
        EXPECT_EQ(f.Write(p3, 2), 0);
        EXPECT_EQ(f.Write(l2), 0);
        EXPECT_EQ(f.Write(l3), 0);
        EXPECT_EQ(f.Write(a), 0);
        EXPECT_EQ(f.CloseDataFork(), 0);
    }
    const std::vector<unsigned char> b = Bytes();
    // The sum leaves no room for padding, type marks or an element count in front of the array, so
    // a reader must know types and counts beforehand.
    ASSERT_EQ(b.size(), 16u + 48u + 8u + 12u + 16u);
    EXPECT_EQ(LireLE<double>(b, 0), 1.5);
    EXPECT_EQ(LireLE<double>(b, 8), -2.25);
    // Skips the XPoint2 (16 bytes) and the first XPoint3 (24), then the x of the second (8), to
    // reach its y.
    EXPECT_EQ(LireLE<double>(b, 16 + 24 + 8), 5e10);
    EXPECT_EQ(LireLE<int32_t>(b, 64), -7);
    // 2147483647 is 7F FF FF FF, stored low byte first, so offset 68 holds FF and offset 71 holds
    // 7F.
    EXPECT_EQ(b[68], 0xFF);
    EXPECT_EQ(b[71], 0x7F);
    EXPECT_EQ(LireLE<int32_t>(b, 72 + 8), -2147483647 - 1);
    EXPECT_EQ(LireLE<double>(b, 84), -kPi / 2);  // radians first
    EXPECT_EQ(LireLE<double>(b, 92), -kPi);      // then the interval

    TKivFile f;
    OpenRead(f);
    XPoint2 r2;
    XPoint3 r3[2];
    Point2 m2;
    Point3 m3;
    // Starts with another angle and another interval, so both checks at the end can only pass with
    // values from the file.
    TAngle ra(1.0, 0.0);
    EXPECT_EQ(f.Read(&r2), 0);
    EXPECT_EQ(f.Read(r3, 2), 0);
    EXPECT_EQ(f.Read(&m2), 0);
    EXPECT_EQ(f.Read(&m3), 0);
    EXPECT_EQ(f.Read(&ra), 0);
    EXPECT_EQ(r2, p2);
    EXPECT_EQ(r3[0], p3[0]);
    EXPECT_EQ(r3[1], p3[1]);
    EXPECT_EQ(m2, l2);
    EXPECT_EQ(m3, l3);
    EXPECT_EQ(ra.GetAngleRadian(), -kPi / 2);
    EXPECT_EQ(ra.GetAngleIntervalleMini(), -kPi);
}

TEST_F(KivFileGeometry, AngleIsReadIntoTheStoredInterval)
{
    {
        TKivFile f;
        OpenNew(f);
        // An angle stored outside its interval comes back normalised into it.
        const double v[] = {3 * kPi / 2, -kPi};
        // Two plain doubles have the same layout as a stored TAngle, which allows writing a pair
        // whose angle is out of range: 3 pi/2 is not below pi, so reading takes off 2 pi and gives
        // -pi/2.
        EXPECT_EQ(f.Write(v[0]), 0);
        EXPECT_EQ(f.Write(v[1]), 0);
        EXPECT_EQ(f.CloseDataFork(), 0);
    }
    TKivFile f;
    OpenRead(f);
    TAngle a(0.25, 0.0);
    EXPECT_EQ(f.Read(&a), 0);
    EXPECT_DOUBLE_EQ(a.GetAngleRadian(), -kPi / 2);
    EXPECT_EQ(a.GetAngleIntervalleMini(), -kPi);
}

TEST_F(KivFileGeometry, TruncatedInputLeavesValuesAlone)
{
    {
        TKivFile f;
        OpenNew(f);
        const XPoint3 p[2] = {{1, 2, 3}, {4, 5, 6}};
        EXPECT_EQ(f.Write(p, 2), 0);
        EXPECT_EQ(f.CloseDataFork(), 0);
    }
    Truncate(40);  // one point and two thirds
    {
        TKivFile f;
        OpenRead(f);
        XPoint3 r[2] = {{9, 9, 9}, {8, 8, 8}};
        // The first point is complete in the file, yet r[0] must keep its value too: an array is
        // read whole or not at all.
        EXPECT_NE(f.Read(r, 2), 0);
        EXPECT_EQ(r[0], XPoint3(9, 9, 9));
        EXPECT_EQ(r[1], XPoint3(8, 8, 8));
        // A negative count is refused with -50, while a count of zero succeeds and reads nothing.
        EXPECT_EQ(f.Read(r, -1), -50);
        EXPECT_EQ(f.Read(r, 0), 0);
    }
    // After the cut to 0 the later sizes grow the file again with zero bytes, so a partial read
    // would show up as 0 in place of 7.
    for (std::size_t taille : {0u, 4u, 7u, 12u, 15u}) {
        Truncate(taille);
        TKivFile f;
        OpenRead(f);
        XPoint2 p2(7, 7);
        EXPECT_NE(f.Read(&p2), 0) << taille;
        EXPECT_EQ(p2, XPoint2(7, 7));
        // Each read has to start from the first byte, wherever the failed one left the mark.
        ASSERT_EQ(f.SetDataMark(0, pf::fsFromStart), 0);
        Point2 l2(7, 7);
        // A Point2 needs 8 bytes and a Point3 needs 12, so they are tried only on sizes that are
        // too short for them. XPoint2 and TAngle need 16, more than any size in the list.
        if (taille < 8) {
            EXPECT_NE(f.Read(&l2), 0);
            EXPECT_EQ(l2, Point2(7, 7));
        }
        ASSERT_EQ(f.SetDataMark(0, pf::fsFromStart), 0);
        Point3 l3(7, 7, 7);
        if (taille < 12) {
            EXPECT_NE(f.Read(&l3), 0) << taille;
            EXPECT_EQ(l3, Point3(7, 7, 7));
        }
        ASSERT_EQ(f.SetDataMark(0, pf::fsFromStart), 0);
        TAngle a(1.0, 0.0);
        EXPECT_NE(f.Read(&a), 0) << taille;
        EXPECT_EQ(a.GetAngleRadian(), 1.0);
        EXPECT_EQ(a.GetAngleIntervalleMini(), 0.0);
    }
}
