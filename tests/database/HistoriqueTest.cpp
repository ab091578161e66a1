/*
 * Checks histories and the constrained points they hold: sizes, index bounds, point states, the
 * stored byte form and resolution to a position. Bloc gives a history its own memory, because the
 * points lie behind the object in the same block. The file tests write and close a TKivFile in an
 * inner scope, then reopen the same Fichier to read or damage it. The BaseTest cases add elements
 * with Ajoute and ask points to resolve against them, watching both the return code and the
 * position delivered.
 */
#include "database/Historique.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "FakeElements.h"
#include "geometry/TAngle.h"

using namespace dbtest;

namespace {

// A history in an aligned block of its own.
struct Bloc {
    // Rounds the byte count up to whole 64-bit words, which also aligns the block for doubles: 100
    // bytes would give 100 / 8 + 1 = 13 words. Init runs before the points are constructed in
    // place, one for each slot asked for.
    explicit Bloc(uint32_t points, uint32_t params, uint32_t fonction = 7)
        : room(Historique::TailleMemoire(points, params)), mem(new uint64_t[room / 8 + 1]) {
        h = ::new (mem.get()) Historique();
        h->Init(fonction, points, params);
        for (uint32_t i = 0; i < points; ++i)
            ::new (static_cast<void*>(h->Points() + i)) PntC();
    }
    // Must stay declared before mem, whose initialiser reads it; members are initialised in
    // declaration order.
    uint32_t room;
    std::unique_ptr<uint64_t[]> mem;
    // Points into mem and owns nothing, so it is valid only as long as the Bloc.
    Historique* h;
};

}  // namespace

TEST(HistoriqueTest, SizesInMemoryAndStored) {
    EXPECT_EQ(Historique::TailleDisque(0, 0), 12u);
    // A stored point takes 68 bytes and a parameter 8, after a 12-byte start: 12 + 2 * 68 + 3 * 8
    // = 172.
    EXPECT_EQ(Historique::TailleDisque(2, 3), 12u + 136 + 24);
    EXPECT_EQ(Historique::TailleMemoire(0, 0), sizeof(Historique));
    // In memory a point counts for sizeof(PntC), which need not equal its 68 stored bytes.
    EXPECT_EQ(Historique::TailleMemoire(2, 3), sizeof(Historique) + 2 * sizeof(PntC) + 24);
    // A count one above the limit gives size 0, which callers can tell from a real size since even
    // an empty history needs sizeof(Historique).
    EXPECT_EQ(Historique::TailleMemoire(Historique::kMaxCompte + 1, 0), 0u);
    Bloc empty(0, 0);
    int32_t size = 0;
    empty.h->DoNeedDiskSpace(size);
    EXPECT_EQ(size, 12);
    TMatrice4 m;
    m.InitTranslate(1, 2, 3);
    // Transforming a history with no points is a success, not an error.
    EXPECT_EQ(empty.h->Modifier(&m), 0);
}

TEST(HistoriqueTest, IndicesCountFromOneAndAreChecked) {
    Bloc b(2, 1);
    // A marker address that is never dereferenced; finding it unchanged shows that a refused index
    // leaves the caller's pointer alone.
    PntC* out = reinterpret_cast<PntC*>(0x1);
    EXPECT_EQ(b.h->GetPntCPtr(&out, 3), -1);
    EXPECT_EQ(out, reinterpret_cast<PntC*>(0x1));
    // Zero is refused like an index past the end; with two points, 1 and 2 are the valid ones.
    EXPECT_EQ(b.h->GetPntCPtr(&out, 0), -1);
    EXPECT_EQ(b.h->GetPntCPtr(&out, 2), 0);
    PntC p;
    EXPECT_EQ(b.h->SetPntC(p, 3), -1);
    EXPECT_EQ(b.h->SetParam(4.5, 2), -1);
    EXPECT_EQ(b.h->SetParam(4.5, 1), 0);
    double x = 0;
    EXPECT_EQ(b.h->GetParam(&x, 1), 0);
    EXPECT_EQ(x, 4.5);
    EXPECT_EQ(b.h->GetParam(&x, 2), -1);
    XPoint3 pt;
    // The index alone causes the refusal, so no database is needed here.
    EXPECT_EQ(b.h->GetPt(&pt, 3, nullptr), -1);
    XVecteur3 v;
    EXPECT_EQ(b.h->GetVec(&v, 0), -1);
}

TEST(PntCTest, ConstructionAndDefinedness) {
    PntC p;
    EXPECT_EQ(p.GetType(), eIndefini);
    XVecteur3 v(0, 0, 1000);
    p.Init(&v);
    EXPECT_TRUE(p.IsVecteur());
    XPoint3 at(1, 2, 3);
    p.Init(&at);  // a free point keeps the vector
    EXPECT_TRUE(p.ALaVole());
    XVecteur3 kept;
    p.GetVec(&kept);
    EXPECT_EQ(kept, v);
    p.Init(ePointProche, &at, 4, 0, 0, 0, nullptr, 0, 1);
    EXPECT_EQ(p.GetProjection(), 2);  // the vertical bit alone

    // Each row gives a type, its two identifiers and the expected answer. Type 3 needs both
    // identifiers: (3, 0) is undefined and (3, 4) defined. Type 1 needs the first, while types 0
    // and 2 are defined with none. Some types stay undefined even with both set, such as 6 and 9.
    struct Cas {
        int16_t type;
        uint32_t id1;
        uint32_t id2;
        bool defined;
    } cases[] = {{-1, 1, 1, false}, {0, 0, 0, true},  {1, 0, 0, false}, {1, 3, 0, true},  {2, 0, 0, true},
                 {3, 3, 0, false},  {3, 3, 4, true},  {4, 3, 0, true},  {5, 0, 0, false}, {6, 3, 3, false},
                 {7, 3, 0, true},   {8, 3, 0, true},  {12, 3, 0, false}, {9, 3, 3, false}};
    for (const Cas& c : cases) {
        // A fresh point for each row keeps state from an earlier type out of the answer. No
        // database is passed, so identifier 3 is judged only by being nonzero.
        PntC q;
        q.Init(static_cast<PntCType>(c.type), &at, c.id1, 0, c.id2, 0, nullptr, 0, 0);
        EXPECT_EQ(q.IsDefined(), c.defined) << c.type;
    }
    PntC r;
    r.Init(ePointNumero, &at, 5, 2, 6, 1, nullptr, 0, 0);
    // Freeing the point drops its link to an element but keeps the stored position, so the point
    // does not jump.
    r.ForceALaVole();
    EXPECT_EQ(r.GetId1(), 0u);
    EXPECT_EQ(r.GetMod1(), 0);
    EXPECT_EQ(r.GetPtStocke(), at);
    PntC undefined;
    undefined.SetPt(&at);  // ignored on an undefined point
    EXPECT_EQ(undefined.GetPtStocke(), XPoint3());
}

TEST(PntCTest, VectorKeepsItsLengthThroughATranslationAndTurnsWithARotation) {
    PntC p;
    XVecteur3 v(1000, 0, 0);
    p.Init(&v);
    TMatrice4 t;
    // The vector's stored point starts at the origin, so the translation carries it to (50, 60,
    // 70) while the components stay (1000, 0, 0).
    t.InitTranslate(50, 60, 70);
    p.Modifier(&t);
    XVecteur3 out;
    p.GetVec(&out);
    EXPECT_EQ(out, v);
    EXPECT_EQ(p.GetPtStocke(), XPoint3(50, 60, 70));
    TMatrice4 r;
    TAngle quarter(M_PI / 2, 0.0);
    r.InitRotZ(&quarter);
    p.Modifier(&r);
    p.GetVec(&out);
    // A quarter turn takes (1000, 0, 0) to (0, 1000, 0). The tolerance is needed because the
    // cosine of M_PI / 2 is not exactly zero in doubles.
    EXPECT_NEAR(out.x, 0, 1e-9);
    EXPECT_NEAR(out.y, 1000, 1e-9);
}

TEST(PntCTest, StoredFormPutsTheFirstModifierBeforeTheSecondIdentifier) {
    Fichier fichier;
    PntC p;
    XPoint3 at(1, 2, 3);
    XVecteur3 v(4, 5, 6);
    // All four identifiers and modifiers differ, so two fields swapped in the stored form would
    // show.
    p.Init(eIntersection, &at, 0x11, 0x22, 0x33, 0x44, &v, 1, 0);
    {
        // The scope ends the writing file before its bytes are read back and the file is opened
        // again.
        TKivFile f;
        fichier.Nouveau(f);
        EXPECT_EQ(p.Write(&f), 0);
        f.CloseDataFork();
    }
    std::vector<unsigned char> b = fichier.Octets();
    // Two 16-bit values, then 48 bytes, the size of six doubles, then four 32-bit values: 4 + 48 +
    // 16 = 68. That puts the first identifier at offset 52.
    ASSERT_EQ(b.size(), 68u);
    EXPECT_EQ(LitU16(b, 0), 3);
    EXPECT_EQ(LitU16(b, 2), 1);
    EXPECT_EQ(LitU32(b, 52), 0x11u);
    EXPECT_EQ(LitU32(b, 56), 0x22u);
    EXPECT_EQ(LitU32(b, 60), 0x33u);
    EXPECT_EQ(LitU32(b, 64), 0x44u);
    PntC q;
    TKivFile f;
    fichier.Ouvre(f);
    EXPECT_EQ(q.Read(&f), 0);
    EXPECT_EQ(q.GetId2(), 0x33u);
    EXPECT_EQ(q.GetMod1(), 0x22);
    XVecteur3 w;
    q.GetVec(&w);
    EXPECT_EQ(w, v);
}

TEST(PntCTest, HistoryReadRefusesCountsBeyondTheRoomOrTheFile) {
    Fichier fichier;
    Bloc b(2, 1, 42);
    b.h->SetParam(2.5, 1);
    {
        TKivFile f;
        fichier.Nouveau(f);
        EXPECT_EQ(b.h->Write(&f), 0);
        f.CloseDataFork();
    }
    ASSERT_EQ(fichier.Octets().size(), Historique::TailleDisque(2, 1));
    {
        // This history has no room for two points and a parameter. Read must compare the file's
        // counts with the room passed to it and leave the point count at 0 when it refuses.
        Bloc small(0, 0);
        TKivFile f;
        fichier.Ouvre(f);
        EXPECT_EQ(small.h->Read(&f, small.room), -1);
        EXPECT_EQ(small.h->GetNbPntC(), 0u);
    }
    {
        // Built with the default function number 7, so finding 42 proves the value came from the
        // file.
        Bloc back(2, 1);
        TKivFile f;
        fichier.Ouvre(f);
        EXPECT_EQ(back.h->Read(&f, back.room), 0);
        EXPECT_EQ(back.h->GetNumFonction(), 42u);
        double x = 0;
        back.h->GetParam(&x, 1);
        EXPECT_EQ(x, 2.5);
    }
    std::vector<unsigned char> bytes = fichier.Octets();
    // The full form is 12 + 136 + 8 = 156 bytes; 152 remain. The room is sufficient this time, so
    // the short file is what must make Read fail, with whatever nonzero code.
    bytes.resize(bytes.size() - 4);
    fichier.Ecrit(bytes);
    {
        Bloc back(2, 1);
        TKivFile f;
        fichier.Ouvre(f);
        EXPECT_NE(back.h->Read(&f, back.room), 0);
    }
}

// --- resolution against a database ---

TEST_F(BaseTest, ConstrainedPointsResolveAgainstTheDatabase) {
    uint32_t a = Ajoute({0, 0, 0}, {100, 0, 50});
    // Lies off the segment, so a resolved position cannot be confused with the stored fallback.
    XPoint3 stored(40, 30, 0);
    XPoint3 out;

    PntC numbered;
    numbered.Init(ePointNumero, &stored, a, 2, 0, 0, nullptr, 0, 0);
    EXPECT_EQ(numbered.GetPt(&out, base), 0);
    EXPECT_EQ(out, XPoint3(100, 0, 50));
    // The element exists but has no point 9: the call reports -1 and still delivers the stored
    // position.
    numbered.SetMod1(9);
    EXPECT_EQ(numbered.GetPt(&out, base), -1);
    EXPECT_EQ(out, stored);

    PntC nearest;
    nearest.Init(ePointProche, &stored, a, 0, 0, 0, nullptr, 0, 0);
    EXPECT_EQ(nearest.GetPt(&out, base), 0);
    // Along (100, 0, 50) the foot is at (40 * 100 + 0 * 50) / 12500 = 0.32, giving (32, 0, 16).
    EXPECT_NEAR(out.x, 32.0, 1e-9);
    EXPECT_NEAR(out.z, 16.0, 1e-9);

    // Projected vertically onto the plane through (0, 0, 200) with a tilted
    // normal: straight above or below the nearest point.
    XPoint3 origin(0, 0, 200);
    XVecteur3 normal(0, 1000, 1000);
    PntC vertical;
    vertical.Init(ePointProche, &origin, a, 0, 0, 0, &normal, 1, 1);
    XPoint3 foot;
    nearest.GetPt(&foot, base);
    PntC asked = vertical;
    asked.GetPt(&out, base);
    XPoint3 nearOrigin;
    {
        // The same search without projection supplies the reference. From (0, 0, 200) the foot is
        // at 200 * 50 / 12500 = 0.8, or (80, 0, 40); the vertical projection keeps x and y and
        // moves z to 200, where the plane passes at y = 0.
        PntC n2;
        n2.Init(ePointProche, &origin, a, 0, 0, 0, nullptr, 0, 0);
        n2.GetPt(&nearOrigin, base);
    }
    EXPECT_NEAR(out.x, nearOrigin.x, 1e-9);
    EXPECT_NEAR(out.y, nearOrigin.y, 1e-9);
    EXPECT_NEAR((out - origin) * normal, 0.0, 1e-6);

    PntC corner;
    // About 51 from the end (100, 0, 50) and 90 from the origin, so the far end wins.
    XPoint3 nearEnd(90, 0, 0);
    corner.Init(eCoinProche, &nearEnd, a, 0, 0, 0, nullptr, 0, 0);
    EXPECT_EQ(corner.GetPt(&out, base), 0);
    EXPECT_EQ(out, XPoint3(100, 0, 50));

    // The segment cut by the plane x = 50.
    XPoint3 planeAt(50, 0, 0);
    XVecteur3 planeN(1000, 0, 0);
    PntC cut;
    cut.Init(eCoupeSegment, &planeAt, a, 0, 0, 0, &planeN, 0, 0);
    EXPECT_EQ(cut.GetPt(&out, base), 0);
    // x = 50 is halfway along the segment, so z is half of 50.
    EXPECT_NEAR(out.x, 50, 1e-9);
    EXPECT_NEAR(out.z, 25, 1e-9);

    // Face plane z = 0 of the element met by the plane x = 50: nearest
    // point of that line to (50, 0, 0) is itself.
    PntC face;
    face.Init(eSurFace, &planeAt, a, 0, 0, 0, &planeN, 0, 0);
    EXPECT_EQ(face.GetPt(&out, base), 0);
    EXPECT_NEAR(out.x, 50, 1e-9);
    EXPECT_NEAR(out.z, 0, 1e-9);

    // Intersection without the drafting elements installed.
    PntC inter;
    inter.Init(eIntersection, &stored, a, 0, a, 0, nullptr, 0, 0);
    EXPECT_EQ(inter.GetPt(&out, base), -1);
    EXPECT_EQ(out, stored);
    // No resolution above, failed or not, leaves the database locked.
    EXPECT_FALSE(base->IsLocked());
}

TEST_F(BaseTest, PointOfADeletedElementResolvesToItsStoredPosition) {
    uint32_t a = Ajoute({0, 0, 0}, {100, 0, 0});
    XPoint3 stored(7, 8, 9);
    PntC p;
    // No record has identifier a + 5. Unlike a bad point number on an existing element, a missing
    // element counts as success with the stored position, and so does a null database.
    p.Init(ePointNumero, &stored, a + 5, 1, 0, 0, nullptr, 0, 0);
    XPoint3 out;
    EXPECT_EQ(p.GetPt(&out, base), 0);
    EXPECT_EQ(out, stored);
    EXPECT_EQ(p.GetPt(&out, nullptr), 0);
}

TEST_F(BaseTest, PointsThatNameNoResolvableElementKeepTheirStoredPosition) {
    uint32_t a = Ajoute({0, 0, 0}, {100, 0, 50});
    const XPoint3 stored(7, 8, 9);
    const XVecteur3 v(0, 0, 1000);
    // Even naming an existing element, these types answer the stored point
    // and ask nothing of the element.
    for (int16_t type : {int16_t(eIndefini), int16_t(eALaVole), int16_t(eSurElement), int16_t(eVecteur),
                         int16_t(eJamaisDefini), int16_t(9), int16_t(11)}) {
        PntC p;
        p.Init(static_cast<PntCType>(type), &stored, a, 2, a, 1, &v, 1, 0);
        // Starts at a position no case expects, so a call that returned 0 without writing out
        // would be caught.
        XPoint3 out(-1, -1, -1);
        EXPECT_EQ(p.GetPt(&out, base), 0) << type;
        EXPECT_EQ(out, stored) << type;
    }
    // A numbered point projected orthogonally onto the plane through the
    // stored point.
    PntC projected;
    // Point 2 is (100, 0, 50). The plane through (7, 8, 9) with a vertical normal is z = 9, so
    // only the height changes.
    projected.Init(ePointNumero, &stored, a, 2, 0, 0, &v, 1, 0);
    XPoint3 out;
    EXPECT_EQ(projected.GetPt(&out, base), 0);
    EXPECT_NEAR(out.x, 100, 1e-9);
    EXPECT_NEAR(out.y, 0, 1e-9);
    EXPECT_NEAR(out.z, 9, 1e-9);
    EXPECT_FALSE(base->IsLocked());
}
