// The block geometry: corners and characteristic points, edge and face
// numbering, planes and sizes, transforms, the stored corners, the solid's
// ball test and the consistency check.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "database/BaseDD.h"
#include "elements/BlocGeo.h"
#include "fakes/FichierOctets.h"
#include "fakes/ScratchKivFile.h"
#include "foundation/TKivFile.h"
#include "geometry/ExpectPoint.h"
#include "geometry/FakeAnomalies.h"
#include "geometry/TMatrice4.h"

namespace {

// A wall along x: 1000 long, 200 wide, `h` high; bottom corners counter-
// clockwise seen from above unless `horaire`.
BlocGeo Mur(double h = 300, bool horaire = false) {
    BlocGeo b;
    XPoint3 bas[4] = {{0, 0, 0}, {1000, 0, 0}, {1000, 200, 0}, {0, 200, 0}};
    // The swap comes before `haut` is derived, so in both orders each top corner stands straight
    // above the bottom corner of the same number. With `horaire`, B1 becomes (0, 200, 0) and B3
    // (1000, 0, 0), while B0 and B2 keep their places.
    if (horaire)
        std::swap(bas[1], bas[3]);
    XPoint3 haut[4];
    for (int i = 0; i < 4; ++i)
        haut[i] = bas[i] + XVecteur3(0, 0, h);
    b.SetPtBasHaut(bas, haut);
    return b;
}

// Reads one of the eight corners, 0 to 3 below and 4 to 7 above. A refused number marks the test
// as failed but does not stop it, because EXPECT carries on to the return.
XPoint3 Coin(BlocGeo& b, uint32_t c) {
    XPoint3 p;
    EXPECT_EQ(b.GetPt8(&p, c), 0);
    return p;
}

// Numbers 0 to 7 are corners, 8 to 19 edge midpoints, 20 the bottom centre, 21 to 24 the side
// centres, 25 the top centre and 26 the centre of the solid. The midpoints go bottom ring,
// verticals, top ring: 12 is halfway up B0-T0, 16 the middle of T0-T1.
TEST(BlocGeo, CharacteristicPointsAndTheirLimits) {
    BlocGeo b = Mur();
    struct Cas {
        uint32_t n;
        XPoint3 p;
    };
    const Cas cas[] = {
        {0, {0, 0, 0}},      {2, {1000, 200, 0}},   {5, {1000, 0, 300}},   {8, {500, 0, 0}},
        {11, {0, 100, 0}},   {12, {0, 0, 150}},     {15, {0, 200, 150}},   {16, {500, 0, 300}},
        {19, {0, 100, 300}}, {20, {500, 100, 0}},   {21, {500, 0, 150}},   {22, {1000, 100, 150}},
        {24, {0, 100, 150}}, {25, {500, 100, 300}}, {26, {500, 100, 150}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.n);
        XPoint3 p(9, 9, 9);
        EXPECT_EQ(b.GetPt(&p, c.n), 0);
        EXPECT_EQ(p, c.p);
    }
    XPoint3 p(9, 9, 9);
    // Past the last number the two accessors differ: GetPt clears the output and answers -1,
    // GetPt8 answers -1 and leaves the output as it was.
    EXPECT_EQ(b.GetPt(&p, 27), -1);
    EXPECT_EQ(p, XPoint3(0, 0, 0));
    p = XPoint3(9, 9, 9);
    EXPECT_EQ(b.GetPt8(&p, 8), -1);
    EXPECT_EQ(p, XPoint3(9, 9, 9));
}

TEST(BlocGeo, CornerNumbersOutOfRangeAreRefused) {
    BlocGeo b = Mur();
    // These setters number the corners within one ring, 0 to 3, so the top ring does not take the
    // 4 to 7 of GetPt8. A refused write changes none of the eight corners, and a refused read
    // answers the origin.
    b.SetPtBas(XPoint3(7, 7, 7), 4);
    b.SetPtHaut(XPoint3(7, 7, 7), 9);
    for (uint32_t c = 0; c < 8; ++c)
        EXPECT_NE(Coin(b, c), XPoint3(7, 7, 7));
    XPoint3 p(9, 9, 9);
    EXPECT_EQ(*b.GetPtBas(&p, 4), XPoint3(0, 0, 0));
    EXPECT_EQ(b.GetPtHaut(7), XPoint3(0, 0, 0));
    b.SetPtHaut(XPoint3(7, 7, 7), 3);
    EXPECT_EQ(b.GetPtHaut(3), XPoint3(7, 7, 7));
}

TEST(BlocGeo, EdgesRunBetweenTheirCorners) {
    BlocGeo b = Mur();
    // Edges 0 to 3 go round the bottom, 4 to 7 rise from B0 to B3, and 8 to 11 go round the top.
    // Direction counts as well: edge 9 must start at corner 5 (T1) and end at corner 6 (T2).
    const uint32_t de[12] = {0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 6, 7};
    const uint32_t a[12] = {1, 2, 3, 0, 4, 5, 6, 7, 5, 6, 7, 4};
    for (uint32_t e = 0; e < 12; ++e) {
        XPoint3 p, q;
        b.GetSegment(e, p, q);
        EXPECT_EQ(p, Coin(b, de[e])) << e;
        EXPECT_EQ(q, Coin(b, a[e])) << e;
        // Characteristic points 8 to 19 are the edge midpoints.
        XPoint3 m;
        b.GetPt(&m, 8 + e);
        ExpectPoint(m, (p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2);
    }
    XPoint3 p(9, 9, 9), q(9, 9, 9);
    b.GetSegment(12, p, q);
    EXPECT_EQ(p, XPoint3(9, 9, 9));
    EXPECT_EQ(b.GetNbSegment(), 12u);

    // The pair list: bottom ring, top ring, verticals.
    uint32_t d[12], f[12];
    // This list is ordered differently from GetSegment: entry 4 is the top edge T0-T1, which
    // GetSegment calls 8, and entry 8 is the vertical B0-T0, which GetSegment calls 4. An index
    // from one does not fit the other.
    EXPECT_EQ(b.GetSegIndice(d, f), 12u);
    EXPECT_EQ(d[4], 4u);
    EXPECT_EQ(f[4], 5u);
    EXPECT_EQ(d[8], 0u);
    EXPECT_EQ(f[8], 4u);

    // Corners move in place through GetSegPt.
    XPoint3 *pp = nullptr, *pq = nullptr;
    // Edge 9 ends at T2, so writing through `pq` changes the block's own corner. Edge 12 does not
    // exist and leaves `pp` pointing at T1.
    b.GetSegPt(&pp, &pq, 9);
    *pq = XPoint3(1, 2, 3);
    EXPECT_EQ(b.GetPtHaut(2), XPoint3(1, 2, 3));
    XPoint3* garde = pp;
    b.GetSegPt(&pp, &pq, 12);
    EXPECT_EQ(pp, garde);
}

// The adjacency tables agree with each other and with the face outlines.
TEST(BlocGeo, AdjacencyTablesAgreeWithTheFaceOutlines) {
    BlocGeo b = Mur();
    auto aretesDeFace = [](uint32_t f) {
        uint32_t q[4];
        BlocGeo::GetSegLateralFace(f, q);
        return std::set<uint32_t>(q, q + 4);
    };
    // Every face's outline runs along its four edges.
    for (uint32_t f = 0; f < 6; ++f) {
        XPoint3 c[4];
        b.GetContourFace(f, c);
        // Each side of the outline, with (i + 1) & 3 closing the ring from 3 back to 0, is looked
        // up among the twelve edges in both directions, because an outline may run along an edge
        // backwards. Matching by position works because the wall's eight corners are distinct.
        std::set<uint32_t> trouvees;
        for (int i = 0; i < 4; ++i) {
            for (uint32_t e = 0; e < 12; ++e) {
                XPoint3 p, q;
                b.GetSegment(e, p, q);
                if ((p == c[i] && q == c[(i + 1) & 3]) || (q == c[i] && p == c[(i + 1) & 3]))
                    trouvees.insert(e);
            }
        }
        EXPECT_EQ(trouvees, aretesDeFace(f)) << f;
        EXPECT_EQ(BlocGeo::GetFaceOppose(BlocGeo::GetFaceOppose(f)), f);
        uint32_t lat[4];
        // The neighbours are the four faces that are neither f nor its opposite, in rising order.
        BlocGeo::GetFaceLateral(f, lat);
        const std::set<uint32_t> l(lat, lat + 4);
        EXPECT_EQ(l.size(), 4u);
        EXPECT_FALSE(l.count(f) || l.count(BlocGeo::GetFaceOppose(f)));
        EXPECT_TRUE(std::is_sorted(lat, lat + 4));
    }
    for (uint32_t e = 0; e < 12; ++e) {
        SCOPED_TRACE(e);
        // Entries are paired by index: paralleles[i] lies across faces[i] from e, and crossing the
        // same face again comes back to e. Likewise bouts[0] is the face at the edge's start and
        // bouts[1] the one at its end.
        uint32_t faces[2], paralleles[2], bouts[2];
        BlocGeo::GetFaceLateralSeg(e, faces);
        BlocGeo::GetSegLateral(e, paralleles);
        BlocGeo::GetFaceExtremiteSeg(e, bouts);
        XPoint3 p, q;
        b.GetSegment(e, p, q);
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(aretesDeFace(faces[i]).count(e));
            EXPECT_EQ(BlocGeo::GetSegOpposeFace(e, faces[i]), paralleles[i]);
            EXPECT_EQ(BlocGeo::GetSegOpposeFace(paralleles[i], faces[i]), e);
            // The face at each end holds that end's corner, not the edge.
            XPoint3 c[4];
            b.GetContourFace(bouts[i], c);
            const XPoint3& bout = i == 0 ? p : q;
            EXPECT_TRUE(bout == c[0] || bout == c[1] || bout == c[2] || bout == c[3]);
            EXPECT_FALSE(aretesDeFace(bouts[i]).count(e));
        }
    }
    // Edges 1 and 3 face each other on the bottom, face 4. Edge 5 is a vertical outside that face,
    // and 9 is no face: both answer 0, which is also a valid edge number, so a caller must know
    // beforehand that the edge belongs to the face.
    EXPECT_EQ(BlocGeo::GetSegOpposeFace(3, 4), 1u);
    EXPECT_EQ(BlocGeo::GetSegOpposeFace(1, 4), 3u);
    EXPECT_EQ(BlocGeo::GetSegOpposeFace(5, 4), 0u);
    EXPECT_EQ(BlocGeo::GetSegOpposeFace(0, 9), 0u);
}

TEST(BlocGeo, UnknownEdgesAndFacesLeaveOutputsAlone) {
    BlocGeo b = Mur();
    uint32_t deux[2] = {77, 77};
    uint32_t quatre[4] = {77, 77, 77, 77};
    BlocGeo::GetSegLateral(12, deux);
    BlocGeo::GetFaceLateralSeg(40, deux);
    BlocGeo::GetFaceExtremiteSeg(uint32_t(-1), deux);
    BlocGeo::GetSegLateralFace(6, quatre);
    BlocGeo::GetFaceLateral(6, quatre);
    EXPECT_EQ(deux[0], 77u);
    EXPECT_EQ(deux[1], 77u);
    EXPECT_EQ(quatre[3], 77u);
    XPoint3 c[4] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    b.GetContourFace(6, c);
    EXPECT_EQ(c[2], XPoint3(9, 9, 9));
    // The two stated answers for an unknown face: face 0.
    EXPECT_EQ(BlocGeo::GetFaceOppose(9), 0u);
    XPlan oppose, zero;
    b.GetPlanOppose(oppose, 9);
    b.GetPlan(zero, 0);
    EXPECT_EQ(oppose.fNormal, zero.fNormal);
    // Elsewhere a null plane and normal.
    XPoint3 point(9, 9, 9);
    XVecteur3 n(9, 9, 9);
    EXPECT_FALSE(b.GetPlanCN(6, point, n));
    EXPECT_TRUE(n.EstVide());
    XPlan plan;
    b.GetPlan(plan, 7);
    EXPECT_TRUE(plan.EstVide());
    EXPECT_TRUE(b.GetNormal(6).EstVide());
}

TEST(BlocGeo, FacePlanesTurnOutwardWhateverTheCornerOrder) {
    for (bool horaire : {false, true}) {
        SCOPED_TRACE(horaire);
        BlocGeo b = Mur(300, horaire);
        // Unoriented normals point in for counter-clockwise corners, out for
        // clockwise ones; the lowest normal picks the face.
        EXPECT_EQ(b.GetFaceInferieur(), horaire ? 4u : 5u);
        XPoint3 centre;
        b.GetPt(&centre, 26);
        for (uint32_t f = 0; f < 6; ++f) {
            XPoint3 a;
            XVecteur3 n;
            ASSERT_TRUE(b.GetPlanCN(f, a, n));
            EXPECT_NEAR(n.Norme(), 1000, 1e-9);
            // Plane normals have length 1000 whereas GetNormal answers length 1, so the two cannot
            // be mixed without scaling. A negative product marks the inner side of a plane.
            XPlan plan;
            b.GetPlan(plan, f);
            EXPECT_NEAR(plan.fNormal.Norme(), 1000, 1e-9);
            EXPECT_LT(plan * centre, 0) << f;
            XPoint3 milieu;
            // Face centres do not follow the face numbers: sides 0 to 3 are points 21 to 24, but
            // the bottom, face 4, is point 20 and the top, face 5, is point 25.
            b.GetPt(&milieu, f < 4 ? 21 + f : (f == 4 ? 20 : 25));
            EXPECT_NEAR(plan * milieu, 0, 1e-6) << f;
            const XVecteur3 u = b.GetNormal(f);
            EXPECT_NEAR(u.Norme(), 1, 1e-12);
            EXPECT_GT(u * (milieu - centre), 0);
        }
    }
}

TEST(BlocGeo, SizesRoundHalvesToEven) {
    struct Cas {
        double h;
        double attendu;
    };
    // 300.5 goes down to the even 300 and 301.5 up to the even 302; rounding halves upwards would
    // give 301 for the first. 299.4 simply goes to the nearest.
    for (const Cas& c : {Cas{300.5, 300}, Cas{301.5, 302}, Cas{299.4, 299}}) {
        BlocGeo b = Mur(c.h);
        EXPECT_EQ(b.GetHauteur(), c.attendu) << c.h;
        EXPECT_EQ(b.GetLongeur(), 1000);
        EXPECT_EQ(b.GetLargeur(), 200);
    }
    // A wall whose top leans: the local vertical adds up its edges.
    BlocGeo b = Mur();
    b.SetPtHaut(XPoint3(40, 0, 300), 0);
    // The four verticals add up to (40, 0, 300) + 3 x (0, 0, 300) = (40, 0, 1200); the answer
    // holds one more unit of z, hence 1201.
    const XVecteur3 v = b.GetVerticaleLocale();
    EXPECT_EQ(v, XVecteur3(40, 0, 1201));
}

TEST(BlocGeo, SizesAndPointsAnswerInTheDatabaseFrame) {
    BaseDD base;
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 0), 0);
    TMatrice4 m;
    m.InitScale(2, 2, 2);
    const XVecteur3 echelle(2, 2, 2);
    base.SetMatrice(&m, &echelle);
    base.SetUseMatrice(1);
    // The corners are stored before the base is attached and keep their values. GetLongeur and
    // GetPtHaut apply the scale on the way out, 1000 giving 2000, so combining them with
    // GetSegment or GetContourFace mixes two frames.
    BlocGeo b = Mur();
    b.SetBase(&base);
    EXPECT_EQ(b.GetLongeur(), 2000);
    EXPECT_EQ(b.GetPtHaut(2), XPoint3(2000, 400, 600));
    // Edges and outlines answer the stored corners.
    XPoint3 p, q;
    b.GetSegment(9, p, q);
    EXPECT_EQ(q, XPoint3(1000, 200, 300));
    XPoint3 c[4];
    b.GetContourFace(5, c);
    EXPECT_EQ(c[0], XPoint3(0, 200, 300));
    b.SetBase(nullptr);
}

TEST(BlocGeo, TransformMovesCornersOrOnlyTheHistory) {
    BlocGeo b = Mur();
    TMatrice4 m;
    m.InitTranslate(10, 20, 30);
    // Moving the corners leaves the bounding box out of date, which the flag records;
    // CalculEncombrement has to run before the box is read. The new box is (0, 0, 0) to (1000,
    // 200, 300) shifted by (10, 20, 30).
    EXPECT_EQ(b.ModifierElem(&m, 0), 1);
    EXPECT_EQ(b.GetPtBas(0), XPoint3(10, 20, 30));
    EXPECT_TRUE(b.Is(ElemFlag::kBoiteACalculer));
    EXPECT_EQ(b.CalculEncombrement(), 1);
    XPoint3 lo, hi;
    b.GetEncombrement(&lo, &hi);
    EXPECT_EQ(lo, XPoint3(10, 20, 30));
    EXPECT_EQ(hi, XPoint3(1010, 220, 330));
}

TEST(BlocGeo, AssignmentKeepsTheUseCountAndDropsDisplayLists) {
    BlocGeo a = Mur(100);
    BlocGeo b = Mur(700);
    a.SetIndexGL(5);
    a.IncNbUtilisation();
    a.SetReference(42);
    // The two blocks differ in use count (1 and 2) and display list (5 and 3), so the result shows
    // where each value came from. The target keeps its own count of 2, its list becomes 0 rather
    // than 3 or 5, and the reference and corners are copied.
    b.IncNbUtilisation();
    b.IncNbUtilisation();
    b.SetIndexGL(3);
    b = a;
    EXPECT_EQ(b.GetNbUtilisation(), 2);
    EXPECT_EQ(b.GetIndexGL(), 0u);
    EXPECT_EQ(b.GetReference(), 42);
    EXPECT_EQ(b.GetHauteur(), 100);
}

class BlocGeoFichier : public ::testing::Test, protected ScratchKivFile {
protected:
    BlocGeoFichier() : ScratchKivFile("kiv-blocgeo", "bloc.kiv") {}
};

TEST_F(BlocGeoFichier, CornersAreStoredInterleavedAndReadBack) {
    BlocGeo b = Mur();
    b.SetPtHaut(XPoint3(1, 2, 3), 1);
    int32_t taille = 0;
    // The announced size is compared with the whole file, header included, so a field added to
    // Write must be counted here too.
    b.DoNeedDiskSpace(taille);
    {
        TKivFile f;
        Nouveau(f);
        ASSERT_EQ(b.Write(&f), 0);
        f.CloseDataFork();
    }
    const std::vector<unsigned char> octets = Bytes();
    ASSERT_EQ(int32_t(octets.size()), taille);
    // After the Element3D part: B0, T0, B1, T1, ...
    const size_t debut = octets.size() - 192;
    // Eight corners of three doubles fill the last 8 x 24 = 192 bytes. Point k starts at 24 x k,
    // with even k for the bottom and odd k for the top: T3 is k = 7, and its y lies 8 bytes
    // further.
    EXPECT_EQ(LitDoubleLE(octets, debut + 24 * 2), 1000.0);     // B1.x
    EXPECT_EQ(LitDoubleLE(octets, debut + 24 * 3 + 16), 3.0);   // T1.z
    EXPECT_EQ(LitDoubleLE(octets, debut + 24 * 7 + 8), 200.0);  // T3.y
    BlocGeo lu;
    TKivFile f;
    Ouvre(f);
    // The record header (type, length, size word) is the database reader's.
    uint32_t entete[3];
    // Read starts just after these three words; left unread, they would be taken for the element's
    // data.
    for (uint32_t& mot : entete)
        ASSERT_EQ(f.Read(&mot), 0);
    ASSERT_EQ(lu.Read(&f), 0);
    for (uint32_t c = 0; c < 8; ++c)
        EXPECT_EQ(Coin(lu, c), Coin(b, c)) << c;
}

TEST_F(BlocGeoFichier, ATruncatedRecordReportsAnError) {
    BlocGeo b = Mur();
    {
        TKivFile f;
        Nouveau(f);
        ASSERT_EQ(b.Write(&f), 0);
        f.CloseDataFork();
    }
    std::vector<unsigned char> octets = Bytes();
    // Thirty bytes remove all of T3 (24 bytes) and the last 6 of B3, so the header and the
    // Element3D part stay whole and the error has to come from the corners.
    octets.resize(octets.size() - 30);
    SetBytes(octets);
    BlocGeo lu;
    TKivFile f;
    Ouvre(f);
    uint32_t entete[3];
    for (uint32_t& mot : entete)
        ASSERT_EQ(f.Read(&mot), 0);
    EXPECT_NE(lu.Read(&f), 0);
}

TEST(BlocGeo, BallAgainstTheSolid) {
    BlocGeo b = Mur();
    // kCA is a ball wholly inside, kPA one that crosses the surface, kVI one outside. With radius
    // 10, a centre at y = 5 is only 5 from face 0 at y = 0 and crosses it; y = 400 is 200 beyond
    // face 2.
    EXPECT_EQ(b.Voir(XPoint3(500, 100, 150), 10), kCA);
    // Touching face 0 from inside.
    EXPECT_EQ(b.Voir(XPoint3(500, 5, 150), 10), kPA);
    // Outside face 2 only, inside the others' half-spaces.
    EXPECT_EQ(b.Voir(XPoint3(500, 400, 150), 10), kVI);
    EXPECT_EQ(b.Voir(XPoint3(-500, -500, 900), 10), kVI);
    XPlan six[6];
    // MakeCachCentre works on the planes that CalculFaceS fills, so the order is fixed. Afterwards
    // the solid's centre is on the kCA side of all six.
    b.CalculFaceS(six);
    b.MakeCachCentre(six);
    XPoint3 centre;
    b.GetPt(&centre, 26);
    for (const XPlan& p : six)
        EXPECT_EQ(p.Voir(centre), kCA);
}

// Face tests that fail for one chosen face (by its first corner's z and
// the corners given), so that the order of the checks shows.
struct FaceTestsFaux {
    // One counter numbers the calls to both tests, and the corners passed in are not looked at.
    // The state is static because plain functions are installed, so two of these objects must not
    // live at once. The count starts at 0, so -1 fails no call.
    static inline int coplanaireEchoue = -1;
    static inline int convexeEchoue = -1;
    static inline int appel = 0;
    static bool Coplanaire(const XPoint3*) { return appel++ != coplanaireEchoue; }
    static bool Convexe(const XPoint3*) { return appel++ != convexeEchoue; }
    FaceTestsFaux(int coplanaire, int convexe) {
        coplanaireEchoue = coplanaire;
        convexeEchoue = convexe;
        appel = 0;
        SetTestsFace4(&Coplanaire, &Convexe);
    }
    // Runs even when a failed ASSERT leaves the test early, so the fakes do not stay installed for
    // later tests.
    ~FaceTestsFaux() { SetTestsFace4(nullptr, nullptr); }
};

TEST(BlocGeo, ConsistencyChecksRunInOrderAndRecordTheFirstFailure) {
    {
        FakeAnomalies anomalies;
        EXPECT_TRUE(Mur().IsCoherent());
        EXPECT_TRUE(anomalies.Empty());
    }
    struct Cas {
        const char* quoi;
        int coplanaire;
        int convexe;
        int32_t code;
    };
    // Calls alternate coplanar, convex: bottom 0-1, top 2-3, sides 4-11.
    const Cas cas[] = {{"bottom plane", 0, -1, 555}, {"bottom convex", -1, 1, 556},
                       {"top plane", 2, -1, 557},    {"top convex", -1, 3, 558},
                       {"side 2 plane", 8, -1, 559}, {"side 3 convex", -1, 11, 560}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // Side f takes calls 4 + 2f and 5 + 2f: 8 is the plane test of side 2, 11 the convexity
        // test of side 3. The sides share codes 559 and 560, so a code does not tell which side
        // failed.
        FaceTestsFaux faux(c.coplanaire, c.convexe);
        FakeAnomalies anomalies;
        EXPECT_FALSE(Mur().IsCoherent());
        ASSERT_EQ(anomalies.Codes(), std::vector<int32_t>{c.code});
        EXPECT_EQ(anomalies.entries[0].fichier, "PrsOuv");
        EXPECT_EQ(anomalies.entries[0].classe, "BlocGeo");
    }
}

TEST(BlocGeo, CloseCornersAndNonFiniteCornersAreIncoherent) {
    FaceTestsFaux faux(-1, -1);
    struct Cas {
        bool haut;
        uint32_t n;
        XPoint3 p;
        std::vector<int32_t> codes;
    };
    const Cas cas[] = {
        {false, 1, {1e-9, 0, 0}, {552}},      // B1 onto B0
        {true, 3, {1000, 200, 300}, {553}},   // T3 onto T2
        {true, 2, {1000, 200, 1e-9}, {554}},  // T2 onto B2
        {false, 0, {1e21, 0, 0}, {}},         // no record at all
    };
    // 552 is a coincidence within the bottom ring, 553 within the top, 554 between a corner and
    // the one above it. A gap of 1e-9 already counts, so the comparison has a tolerance. At 1e21
    // the block is refused with nothing recorded: an empty anomaly list does not mean a coherent
    // block.
    for (const Cas& c : cas) {
        BlocGeo b = Mur();
        c.haut ? b.SetPtHaut(c.p, c.n) : b.SetPtBas(c.p, c.n);
        FakeAnomalies anomalies;
        EXPECT_FALSE(b.IsCoherent());
        EXPECT_EQ(anomalies.Codes(), c.codes);
    }
    // Without installed face tests only the corners are checked.
    SetTestsFace4(nullptr, nullptr);
    BlocGeo tordu = Mur();
    // T2 at 900 with its three neighbours at 300 makes the top far from flat, yet the block
    // passes: with null tests, IsCoherent says nothing about flatness.
    tordu.SetPtHaut(XPoint3(1000, 200, 900), 2);
    EXPECT_TRUE(tordu.IsCoherent());
}

}  // namespace
