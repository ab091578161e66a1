// The drawing grid: snapping of each kind, the points it draws and the
// point file.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "platform/PosixPath.h"
#include "values/Trame.h"

namespace {

// The angles of Trame are set in radians; the tests write degrees and multiply by this.
constexpr double kDeg = std::numbers::pi / 180.0;

// Caler changes the point in place, so the copy taken by value is what gets moved and returned.
// The radius matters for listed points; the regular grids below move a point by far more than
// 1000.
XPoint3 Cale(const Trame& t, XPoint3 p, double rayon = 1000.0) {
    PlanProj plan;
    t.Caler(p, plan, rayon);
    return p;
}

// Collects the points in the order they are drawn. A limit of 0 means no limit.
std::vector<XPoint3> Points(const Trame& t, uint64_t limite = 0) {
    std::vector<XPoint3> out;
    PlanProj plan;
    t.ParcourirPoints(plan, limite, [&out](const XPoint3& p) { out.push_back(p); });
    return out;
}

void AjouterPoint(Trame& t, double x, double y, double z) {
    const double p[3] = {x, y, z};
    t.fPoints.Ajouter(p);
}

}  // namespace

TEST(Trame, RectangularSnapRoundsHalvesToEven) {
    Trame t;
    t.fCalage = 1;
    // 149999 is 1.49999 steps and goes to 1. -50000 is exactly -0.5 steps and goes to the even
    // neighbour 0, not to -1.
    const XPoint3 p = Cale(t, XPoint3(149999, -50000, 0));
    EXPECT_DOUBLE_EQ(p.x, 100000);
    EXPECT_DOUBLE_EQ(p.y, 0);
    // Off: back onto the work plane, unchanged within it.
    t.fCalage = 0;
    const XPoint3 q = Cale(t, XPoint3(149999, -50000, 700));
    EXPECT_DOUBLE_EQ(q.x, 149999);
    EXPECT_DOUBLE_EQ(q.z, 0);
}

// Less the origin, the point is (10000, 90000). Turned back by 90 degrees this is 90000 along u
// and -10000 along v, which round to 1 step of 100000 and 0 steps of 300000. With the two steps
// swapped, 90000 would round to 0 and y would be 0.
TEST(Trame, TurnedGridRunsStepUAlongTheSecondAxis) {
    Trame t;
    t.fCalage = 1;
    t.fPasU.Set(100000.0);
    t.fPasV.Set(300000.0);
    t.fAngle.Set(90 * kDeg);
    t.fOrigineU.Set(5.0);
    const XPoint3 p = Cale(t, XPoint3(10005, 90000, 0));
    EXPECT_NEAR(p.x, 5, 1e-6);
    EXPECT_NEAR(p.y, 100000, 1e-6);
}

TEST(Trame, TriangularSnapsLieOnRowsOfTheTriangles) {
    Trame t;
    t.fCalage = 1;
    t.fGenre = Trame::kTriangulaire;
    const double D = 100000;
    for (const XPoint3& q : {XPoint3(12345, 67890, 0), XPoint3(-250000, 130000, 0), XPoint3(51000, 43000, 0)}) {
        const XPoint3 p = Cale(t, q);
        // Rows lie D times half the root of 3 apart, about 86603 here, so this is the row number
        // of the result and must be whole.
        const double j = p.y / (D * Trame::kRacine3 / 2.0);
        EXPECT_NEAR(j, std::rint(j), 1e-9) << q.x;
        // Each row is shifted by half a step against the one before. Once that shift is taken off,
        // the column must be whole too. This shows that the result is a grid point, not that it is
        // the nearest.
        const double i = (p.x - std::rint(j) * D / 2.0) / D;
        EXPECT_NEAR(i, std::rint(i), 1e-9) << q.x;
    }
}

TEST(Trame, PolarSnapRoundsRadiusAndAngle) {
    Trame t;
    t.fCalage = 1;
    t.fGenre = Trame::kPolaire;
    t.fPasAngulaire.Set(30 * kDeg);
    // The radius is 2.4 steps of 100000 and goes to 2; the angle is 1.67 steps of 30 degrees and
    // goes to 2, hence 200000 at 60 degrees.
    const double r = 240000, a = 50 * kDeg;
    const XPoint3 p = Cale(t, XPoint3(r * std::cos(a), r * std::sin(a), 0));
    EXPECT_NEAR(p.x, 200000 * std::cos(60 * kDeg), 1e-6);
    EXPECT_NEAR(p.y, 200000 * std::sin(60 * kDeg), 1e-6);
    // The origin itself has no direction: it stays.
    const XPoint3 o = Cale(t, XPoint3(0, 0, 0));
    EXPECT_DOUBLE_EQ(o.x, 0);
    EXPECT_DOUBLE_EQ(o.y, 0);
}

TEST(Trame, ListedPointsTheFirstOfEqualDistancesWinsAndTheRadiusIsExcluded) {
    Trame t;
    t.fCalage = 1;
    t.fGenre = Trame::kListePoints;
    AjouterPoint(t, 100, 0, 7);   // Manhattan 100
    // In a straight line this point would be nearer, at about 70.7, and would win. That the first
    // one is taken shows which distance is used.
    AjouterPoint(t, 50, 50, 8);   // Manhattan 100 too
    XPoint3 p = Cale(t, XPoint3(0, 0, 0), 1000);
    // The height comes from the list as well, so the result is not laid onto the work plane.
    EXPECT_EQ(p, XPoint3(100, 0, 7));
    // Exactly at the radius: not taken.
    p = Cale(t, XPoint3(0, 0, 0), 100);
    EXPECT_EQ(p, XPoint3(0, 0, 0));
    // An empty list snaps nothing.
    Trame vide;
    vide.fCalage = 1;
    vide.fGenre = Trame::kListePoints;
    // The height 5 stays too, unlike with snapping switched off, where the point drops onto the
    // work plane.
    EXPECT_EQ(Cale(vide, XPoint3(3, 4, 5)), XPoint3(3, 4, 5));
}

// A step of zero would mean a division by zero. Such a direction is left as it is, while the other
// one still snaps: x stays 123 and y goes from 149999 to 100000.
TEST(Trame, ZeroStepsNeitherSnapNorDrawAlongTheirDirection) {
    Trame t;
    t.fCalage = 1;
    t.fPasU.Set(0.0);
    const XPoint3 p = Cale(t, XPoint3(123, 149999, 0));
    EXPECT_DOUBLE_EQ(p.x, 123);
    EXPECT_DOUBLE_EQ(p.y, 100000);
    EXPECT_EQ(Points(t).size(), 21u);  // one column of 2 x 10 + 1

    Trame tri;
    tri.fCalage = 1;
    tri.fGenre = Trame::kTriangulaire;
    tri.fPasTriangle.Set(0.0);
    EXPECT_EQ(Cale(tri, XPoint3(17, 19, 0)), XPoint3(17, 19, 0));
    // Without a step all the points of the triangular grid would coincide, so a single one is
    // drawn.
    EXPECT_EQ(Points(tri).size(), 1u);

    Trame pol;
    pol.fCalage = 1;
    pol.fGenre = Trame::kPolaire;
    pol.fPasRadial.Set(0.0);
    pol.fPasAngulaire.Set(0.0);
    EXPECT_EQ(Cale(pol, XPoint3(17, 19, 0)), XPoint3(17, 19, 0));
    // Rings of radius zero may still yield points, but each must lie on the origin.
    for (const XPoint3& q : Points(pol))
        EXPECT_EQ(q, XPoint3(0, 0, 0));
}

TEST(Trame, PointsDrawnByKindAndCount) {
    struct Cas {
        int32_t genre;
        uint32_t nombre;
        double pasAngulaire;
        size_t attendu;
    };
    // Rectangular and triangular grids give 2n + 1 points each way, so 10 gives 21 x 21 and 2
    // gives 25. A polar grid gives n rings of 360 / step points: 3 x 72 at 5 degrees. At 0.1
    // degrees a ring would have 3600 points and is held to 1000. With a count of 0 the first two
    // still draw the origin, the polar one draws nothing.
    const Cas cas[] = {
        {Trame::kRectangulaire, 10, 5, 21 * 21}, {Trame::kTriangulaire, 2, 5, 25},
        {Trame::kRectangulaire, 0, 5, 1},        {Trame::kTriangulaire, 0, 5, 1},
        {Trame::kPolaire, 0, 5, 0},              {Trame::kPolaire, 3, 5, 3 * 72},
        {Trame::kPolaire, 2, 0.1, 2 * 1000},
    };
    for (const Cas& c : cas) {
        Trame t;
        t.fGenre = c.genre;
        t.fNombre.Set(c.nombre);
        t.fPasAngulaire.Set(c.pasAngulaire * kDeg);
        const std::vector<XPoint3> p = Points(t);
        EXPECT_EQ(p.size(), c.attendu) << c.genre << " " << c.nombre;
        if (c.nombre == 0 && !p.empty()) {
            EXPECT_EQ(p[0], XPoint3(0, 0, 0));
        }
    }
}

TEST(Trame, DrawnPointsFollowOriginAngleAndOrder) {
    Trame t;
    t.fNombre.Set(1u);
    t.fOrigineU.Set(1000.0);
    t.fAngle.Set(90 * kDeg);
    const std::vector<XPoint3> p = Points(t);
    ASSERT_EQ(p.size(), 9u);
    // i = -1, j = -1: (-s, -s) turned a quarter, shifted.
    EXPECT_NEAR(p[0].x, 1000 + 100000, 1e-6);
    EXPECT_NEAR(p[0].y, -100000, 1e-6);
    // i = -1, j = 0 comes next (j inner).
    EXPECT_NEAR(p[1].x, 1000, 1e-6);
    EXPECT_NEAR(p[1].y, -100000, 1e-6);
}

TEST(Trame, NeverMorePointsThanTheLimitAndTheOriginStays) {
    for (int32_t genre : {Trame::kRectangulaire, Trame::kTriangulaire, Trame::kPolaire}) {
        Trame t;
        t.fGenre = genre;
        // About 8 billion points each way make 6.4e19 in all, more than 64 bits can hold, so the
        // count must be bounded without forming the plain product.
        t.fNombre.Set(4000000000u);
        t.fPasAngulaire.Set(0.1 * kDeg);
        const uint64_t limite = 2000 * 2000;
        const uint64_t n = t.NombrePoints(limite);
        EXPECT_LE(n, limite) << genre;
        // The lower bound keeps the thinning from going too far: at least a sixteenth of the
        // allowed points must remain.
        EXPECT_GT(n, limite / 16) << genre;
    }
    Trame t;
    t.fNombre.Set(500u);
    bool origine = false;
    // 1001 x 1001 points are thinned to at most 1000. The strides must be counted from the origin,
    // or it could be skipped; the comparison is exact.
    for (const XPoint3& p : Points(t, 1000))
        origine = origine || p == XPoint3(0, 0, 0);
    EXPECT_TRUE(origine);
    EXPECT_LE(Points(t, 1000).size(), 1000u);
    // A least stride of 4 over 10 steps each side: -8, -4, 0, 4, 8.
    t.fNombre.Set(10u);
    EXPECT_EQ(t.NombrePoints(0, 4), 25u);
}

TEST(Trame, PointFileLines) {
    Trame t;
    // A line ends at a carriage return, a line feed or the end of the text. The first two numbers
    // are multiplied by 10 and the third is not used as a height. Lines with a single number, with
    // letters or with a number that is too large are skipped without an error.
    ASSERT_EQ(t.LirePoints("10 20 30\r5\n  -1\t+2\nabc 4 5\n99999999999 1 2\n7 8"), 0);
    ASSERT_EQ(t.fPoints.GetNbElem(), 3u);
    // Elements are numbered from 1, and each holds three doubles.
    auto point = [&t](uint32_t i) {
        const auto* q = static_cast<const double*>(t.fPoints.GetElementFast(i));
        return XPoint3(q[0], q[1], q[2]);
    };
    EXPECT_EQ(point(1), XPoint3(100, 200, 0));
    EXPECT_EQ(point(2), XPoint3(-10, 20, 0));
    EXPECT_EQ(point(3), XPoint3(70, 80, 0));
}

TEST(Trame, PointFileRoomFollowsItsPointsNotItsLines) {
    // A file of blank lines (or of lines that hold no point) asks for no
    // room at all: one entry a line would be twenty-four times its size.
    Trame t;
    const std::string vide(1 << 16, '\n');
    ASSERT_EQ(t.LirePoints(vide), 0);
    EXPECT_EQ(t.fPoints.GetNbElem(), 0u);
    EXPECT_LT(t.fPoints.GetCapacite(), 1000u);
    // Two points among more than 131000 lines: the room must follow the two, and the line with x
    // must not count.
    ASSERT_EQ(t.LirePoints(vide + "1 2\n" + vide + "x\n3 4"), 0);
    EXPECT_EQ(t.fPoints.GetNbElem(), 2u);
    EXPECT_LT(t.fPoints.GetCapacite(), 1000u);
}

TEST(Trame, AnUnreadablePointFileKeepsTheList) {
    Trame t;
    ASSERT_EQ(t.LirePoints("1 2 3\n4 5 6\n"), 0);
    // The path does not exist, so the load fails before the two points already held are touched.
    t.fFichierPoints.IFileName(kiv::platform::FromPosixPath("/nonexistent/kiv/points.txt").c_str(), 0, 0);
    EXPECT_NE(t.LoadPointFile(), 0);
    EXPECT_EQ(t.fPoints.GetNbElem(), 2u);

    const std::filesystem::path chemin = std::filesystem::temp_directory_path() / "kiv-trame-points.txt";
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before the load.
    std::ofstream(chemin) << "10 20 30\n";
    t.fFichierPoints.IFileName(kiv::platform::FromPosixPath(chemin).c_str(), 0, 0);
    EXPECT_EQ(t.LoadPointFile(), 0);
    // A load that succeeds replaces the list: one point, not three.
    EXPECT_EQ(t.fPoints.GetNbElem(), 1u);
    std::filesystem::remove(chemin);
}

TEST(Trame, APolarGridOfManyRingsThinsAtOnceForATinyView) {
    // A view of no size allows one point; four billion rings must not be
    // stepped through one stride at a time.
    Trame t;
    t.fGenre = Trame::kPolaire;
    t.fNombre.Set(4000000000u);
    const auto debut = std::chrono::steady_clock::now();
    EXPECT_EQ(t.NombrePoints(1), 1u);
    EXPECT_LE(t.NombrePoints(100), 100u);
    // Guards against thinning too hard: the limit of 100 must still leave more than 10 points.
    EXPECT_GT(t.NombrePoints(100), 10u);
    const auto duree = std::chrono::steady_clock::now() - debut;
    // The bound is generous for slow machines, yet stepping through billions of strides would
    // exceed it by far.
    EXPECT_LT(duree, std::chrono::seconds(2));
}

TEST(Trame, SettingsThatGiveNoNumberNeitherMoveTheClickNorDrawThere) {
    // Steps too small to divide by and angles that are no number (as a
    // damaged document may hold).
    struct Cas {
        int32_t genre;
        double pas;
        double angle;
    };
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // 12345 divided by 1e-320 exceeds the largest double and becomes infinite, so a test for a
    // step of exactly zero does not cover these cases. The second row has usable steps but an
    // angle whose sine and cosine are no numbers.
    const Cas cas[] = {
        {Trame::kRectangulaire, 1e-320, 0}, {Trame::kTriangulaire, 1e-320, 0}, {Trame::kPolaire, 1e-320, 0},
        {Trame::kRectangulaire, 100000, nan}, {Trame::kTriangulaire, 100000, inf}, {Trame::kPolaire, 100000, nan},
    };
    for (const Cas& c : cas) {
        Trame t;
        t.fGenre = c.genre;
        t.fCalage = 1;
        for (EULBDD* pas : {&t.fPasU, &t.fPasV, &t.fPasTriangle, &t.fPasRadial})
            pas->Set(c.pas);
        // The angular step is of another type and cannot join the loop above; only the polar kind
        // uses it.
        if (c.genre == Trame::kPolaire)
            t.fPasAngulaire.Set(c.pas);
        t.fAngle.Set(c.angle);
        // The click must come back exactly as it was, not merely finite.
        EXPECT_EQ(Cale(t, XPoint3(12345, 678, 0)), XPoint3(12345, 678, 0)) << c.genre << " " << c.pas;
        // The limit keeps the run short. Drawing nothing is accepted; a point with an infinite or
        // undefined coordinate is not.
        for (const XPoint3& p : Points(t, 10000))
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.genre << " " << c.pas;
    }
}
