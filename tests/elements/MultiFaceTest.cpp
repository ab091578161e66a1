// The face mesh: packed arrays and sizes, emptiness and box, picking,
// explosion, drawing with its work-plane section, transforms, and its records
// in the element chunk (current and old layout, damaged counts).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "BaseElements.h"
#include "database/DessinEnregistreur.h"
#include "database/ProcDessin.h"
#include "database/ProcEnregistreur.h"
#include "elements/MultiFace.h"
#include "fakes/FichierOctets.h"
#include "fakes/ScratchKivFile.h"
#include "foundation/TKivFile.h"
#include "geometry/TMatrice4.h"

using namespace elemtest;
using kiv::database::test::ConvertisseurInstalle;
using kiv::database::test::DessinEnregistreur;
using kiv::database::test::ProcEnregistreur;

namespace {

// Exercises the face mesh, whose points, segments, triangles and quads lie in packed arrays with
// an optional history behind them. A test describes a mesh as plain index lists, the fixture turns
// that into an element of the database, and the test fetches it back by identifier. From there the
// checks cover geometry and picking on the mesh itself, drawing through a recorder that logs calls
// as text, and storage by writing the database to a scratch file and reading it into a second one.
// The storage tests also edit the written bytes, so they depend on exact record offsets.
struct Contenu {
    std::vector<XPoint3> points;
    std::vector<std::array<uint32_t, 2>> segments;
    std::vector<std::array<uint32_t, 3>> triangles;
    std::vector<std::array<uint32_t, 4>> quads;
};

// Builds meshes in the database of the base fixture. Maillage hands back an identifier rather than
// a pointer; MF turns it into a pointer, and tests call base->Unlock() when they have finished
// with it.
class Maillages : public BaseElements {
protected:
    // A mesh of that content added to the database, with `histoire` points
    // and values of a history of function `fonction` when fonction is not 0.
    uint32_t Maillage(const Contenu& c, uint32_t fonction = 0, uint32_t capacite = 0) {
        const uint32_t P = uint32_t(c.points.size()), S = uint32_t(c.segments.size()),
                       T = uint32_t(c.triangles.size()), Q = uint32_t(c.quads.size());
        uint32_t taille = MultiFace::EvalueTaille(P, S, T, Q);
        // The history shares the mesh's record, so its two points and one value must be counted
        // before the record is allocated.
        if (fonction != 0)
            taille += Historique::TailleMemoire(2, 1);
        MultiFace* m = MultiFace::Nouveau(*base, std::max(taille, capacite));
        EXPECT_NE(m, nullptr);
        // The counts come first: they fix where each array starts, so an index or point written
        // earlier would land in the wrong place.
        EXPECT_EQ(m->IMultiFace(base.get(), nullptr, P, S, T, Q), 0);
        for (uint32_t i = 0; i < P; ++i)
            m->SetPoint(i, c.points[i]);
        for (uint32_t i = 0; i < S; ++i)
            m->SetSegment(i, c.segments[i][0], c.segments[i][1]);
        for (uint32_t i = 0; i < T; ++i)
            m->SetFacette3(i, c.triangles[i].data());
        for (uint32_t i = 0; i < Q; ++i)
            m->SetFacette4(i, c.quads[i].data());
        // Created only after the counts are final, because the history sits right behind the last
        // array.
        if (fonction != 0) {
            Historique* h = nullptr;
            EXPECT_EQ(m->GetNewHistorique(&h, fonction, 2, 1), 0);
            h->SetPntC(Pnt::Libre({1, 2, 3}).Construire(), 1);
            h->SetPntC(Pnt::Libre({4, 5, 6}).Construire(), 2);
            h->SetParam(7.5, 1);
            m->CalculTaille(MultiFace::kFonction1800);
        }
        EXPECT_EQ(base->AjouterElement(m, 0, 0), 0);
        const uint32_t id = m->GetID();
        base->Unlock();
        return id;
    }
    // The cast is unchecked, so the identifier must be that of a mesh.
    MultiFace* MF(uint32_t id) { return static_cast<MultiFace*>(base->GetElem(id)); }
};

// A unit square as a quad, its two triangles and its outline as segments.
Contenu Carre() {
    // The sides are 100 long. Two of the four are given as segments, the single triangle covers
    // half the square and the quad covers all of it.
    return {{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}},
            {{0, 1}, {1, 2}},
            {{0, 1, 2}},
            {{0, 1, 2, 3}}};
}

TEST_F(Maillages, PackedArraysAndTheHistoryBehindThem) {
    const uint32_t id = Maillage(Carre());
    MultiFace* m = MF(id);
    EXPECT_EQ(m->GetType(), ElemType::kMultiFace);
    char nom[32];
    m->GetName(nom);
    EXPECT_STREQ(nom, "MultiFace");
    // Arrays follow one another; the history place is past the last quad,
    // on an 8-byte boundary.
    EXPECT_EQ(m->GetFirstSSeg() - m->GetFirstPoint(), 4 * 24);
    // A triangle takes 16 bytes and a quad 20: three or four 4-byte indices plus a flag word. The
    // arrays here take 96 + 16 + 16 + 20 = 148 bytes.
    EXPECT_EQ(m->GetFirstSFac3() - m->GetFirstSSeg(), 2 * 8);
    EXPECT_EQ(m->GetFirstSFac4() - m->GetFirstSFac3(), 16);
    const int32_t pos = m->GetHistoriquePos();
    EXPECT_GE(pos, int32_t(m->GetFirstSFac4() + 20 - reinterpret_cast<unsigned char*>(m)));
    EXPECT_EQ(pos % 8, 0);
    // Without a history the record ends exactly where one would begin, padding included.
    EXPECT_EQ(m->GetTaille(), uint32_t(pos));
    // Flags: setters clear them, only SetFlag writes them.
    m->SetFlag4(0, 0xFFFFFFFF);
    m->SetFlag3(0, 5);
    EXPECT_EQ(m->GetFlag4(0), 0xFFFFFFFFu);
    // A flag word with every bit set must not spill into the indices.
    uint32_t q[4];
    m->GetFacette4(0, q);
    EXPECT_EQ(q[3], 3u);
    const uint32_t autre[4] = {3, 2, 1, 0};
    m->SetFacette4(0, autre);
    EXPECT_EQ(m->GetFlag4(0), 0u);
    // Only the rewritten quad loses its flag; the triangle's stays.
    EXPECT_EQ(m->GetFlag3(0), 5u);
    // Capacity: counts that do not fit are refused.
    EXPECT_EQ(m->SetNbPointSegFac3Fac4(400, 0, 0, 0), -1);
    EXPECT_EQ(m->GetNbPoint(), 4u);
    EXPECT_EQ(m->SetNbPointSegFac3Fac4(4, 1, 0, 0), 0);
    EXPECT_EQ(m->GetNbSegment(), 1u);
    base->Unlock();
}

TEST_F(Maillages, InitialiserRefusesCountsBeyondTheRecord) {
    MultiFace* m = MultiFace::Nouveau(*base, MultiFace::EvalueTaille(2, 0, 0, 0));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->IMultiFace(base.get(), nullptr, 2, 0, 0, 1000), -1);
    EXPECT_EQ(m->GetNbFacette4(), 0u);
    // The sum for these counts is beyond 32 bits. The answer is 0 rather than a wrapped size that
    // would look small enough to allocate.
    EXPECT_EQ(MultiFace::EvalueTaille(0xFFFFFFFF, 0xFFFFFFFF, 0, 0), 0u);
}

TEST_F(Maillages, PointsCentreAndNearestPoint) {
    MultiFace* m = MF(Maillage(Carre()));
    XPoint3 p(9, 9, 9);
    // Valid indices are 0 to 3. GetPt reports the bad one and leaves its output alone, whereas
    // GetPoint has no error code and gives the origin.
    EXPECT_EQ(m->GetPt(&p, 4), -1);
    EXPECT_EQ(p, XPoint3(9, 9, 9));
    EXPECT_EQ(m->GetPoint(4), XPoint3(0, 0, 0));
    EXPECT_EQ(m->GetPt(&p, 2), 0);
    EXPECT_EQ(p, XPoint3(100, 100, 0));
    EXPECT_EQ(m->GetCentre(), XPoint3(50, 50, 0));
    // Equally near points 0 and 1: the lower index.
    XPoint3 q(50, -10, 0);
    m->PointProche(&q);
    EXPECT_EQ(q, XPoint3(0, 0, 0));
    base->Unlock();
}

// Segment numbers reach the mesh through the element base from histories
// (a constrained point on segment n of an element): one beyond the count
// answers the origin for both ends instead of reading past the arrays.
TEST_F(Maillages, ASegmentNumberBeyondTheCountGivesTheOrigin) {
    ElemBase* e = MF(Maillage(Carre()));
    XPoint3 a(9, 9, 9), b(9, 9, 9);
    e->GetSegment(1, a, b);
    EXPECT_EQ(a, XPoint3(100, 0, 0));
    EXPECT_EQ(b, XPoint3(100, 100, 0));
    // 2 is the first number past segments 0 and 1. The largest one, multiplied by the 8 bytes of a
    // segment, would wrap in 32 bits, so the number itself has to be compared with the count.
    for (uint32_t n : {2u, 1u << 20, 0xFFFFFFFFu}) {
        SCOPED_TRACE(n);
        a = b = XPoint3(9, 9, 9);
        e->GetSegment(n, a, b);
        EXPECT_EQ(a, XPoint3(0, 0, 0));
        EXPECT_EQ(b, XPoint3(0, 0, 0));
    }
    base->Unlock();
}

TEST_F(Maillages, EmptinessAndBoxCountOnlyUsedPrimitives) {
    MultiFace* seul = MF(Maillage({{{0, 0, 0}, {5, 5, 5}}, {}, {}, {}}));
    // Points alone draw nothing, so a mesh with two points and no primitive is empty and has no
    // box.
    EXPECT_TRUE(seul->EstVide());
    EXPECT_EQ(seul->CalculEncombrement(), 0);
    // A degenerate triangle and a point nobody uses count for nothing; a
    // quad's fourth corner widens the box.
    Contenu c{{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {-50, 300, 20}, {900, 900, 900}},
              {},
              {{0, 0, 0}},
              {{0, 1, 2, 3}}};
    MultiFace* m = MF(Maillage(c));
    EXPECT_EQ(m->CalculEncombrement(), 1);
    XPoint3 lo, hi;
    m->GetEncombrement(&lo, &hi);
    // Corners 0 to 3 give x from -50 to 100, y from 0 to 300 and z from 0 to 20. Point 4 at 900
    // would show up at once if unused points were counted.
    EXPECT_EQ(lo, XPoint3(-50, 0, 0));
    EXPECT_EQ(hi, XPoint3(100, 300, 20));
    EXPECT_FALSE(m->EstVide());
    // Only degenerate primitives: no box.
    MultiFace* plat = MF(Maillage({{{1, 1, 1}}, {{0, 0}}, {{0, 0, 0}}, {}}));
    EXPECT_EQ(plat->CalculEncombrement(), 0);
    base->Unlock();
}

TEST_F(Maillages, PickingDistance) {
    MultiFace* seg = MF(Maillage({{{0, 0, 0}, {100, 0, 0}}, {{0, 1}}, {}, {}}));
    // The point lies 200 past the end of the segment but on its line, and the distance is 0: a
    // segment is measured as an unbounded line.
    XPoint3 audela(300, 0, 0);
    EXPECT_EQ(seg->DistPtElem(&audela), 0.0);
    XPoint3 cote(50, 30, 0);
    EXPECT_DOUBLE_EQ(seg->DistPtElem(&cote), 30.0);

    MultiFace* quad = MF(
        Maillage({{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, {}, {}, {{0, 1, 2, 3}}}));
    XPoint3 dedans(30, 60, 0);
    EXPECT_EQ(quad->DistPtElem(&dedans), 0.0);
    // Outside the quad the nearest edge decides: x = 140 against the side at x = 100 gives 40.
    XPoint3 dehors(140, 50, 0);
    EXPECT_DOUBLE_EQ(quad->DistPtElem(&dehors), 40.0);

    // A triangle with all corners equal is skipped; with two equal corners
    // its remaining edge still counts, but it encloses nothing (its winding
    // has no reference normal).
    MultiFace* tri = MF(Maillage({{{0, 0, 0}, {100, 0, 0}}, {}, {{0, 0, 0}, {0, 0, 1}}, {}}));
    XPoint3 p(50, 20, 0);
    EXPECT_DOUBLE_EQ(tri->DistPtElem(&p), 20.0);
    MultiFace* rien = MF(Maillage({{{0, 0, 0}}, {}, {{0, 0, 0}}, {}}));
    // With nothing to measure, the answer is a huge distance, so such a mesh loses to any real
    // candidate in a nearest search.
    EXPECT_EQ(rien->DistPtElem(&p), 2e20);
    base->Unlock();
}

TEST_F(Maillages, WindingTestInsideAndOutside) {
    const XPoint3 tri[3] = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};
    EXPECT_TRUE(MultiFace::FaceContient({20, 20, 0}, tri, 3));
    EXPECT_FALSE(MultiFace::FaceContient({80, 80, 0}, tri, 3));
    // The corner (50, 20) bends inwards, so the quad is concave. At x = 90 its slanted edge is at
    // y = 84, which puts (90, 30) inside.
    const XPoint3 l[4] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {50, 20, 0}};
    EXPECT_FALSE(MultiFace::FaceContient({50, 60, 0}, l, 4));
    EXPECT_TRUE(MultiFace::FaceContient({90, 30, 0}, l, 4));
    // First three corners aligned: the quad still holds its inside.
    const XPoint3 droit[4] = {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}, {50, 100, 0}};
    // The cross product of the first two edges is zero here, so the reference normal cannot rest
    // on the first three corners alone.
    EXPECT_TRUE(MultiFace::FaceContient({50, 30, 0}, droit, 4));
    EXPECT_FALSE(MultiFace::FaceContient({50, 120, 0}, droit, 4));
    // A face flat as a line holds nothing.
    const XPoint3 ligne[3] = {{0, 0, 0}, {0, 0, 0}, {100, 0, 0}};
    EXPECT_FALSE(MultiFace::FaceContient({50, 20, 0}, ligne, 3));
}

TEST_F(Maillages, CoherenceNeedsEveryIndexBelowThePointCount) {
    EXPECT_TRUE(MF(Maillage(Carre()))->IsCoherent());
    Contenu c = Carre();
    // With four points the highest valid index is 3, so 4 is the smallest one that must be caught.
    c.segments[1][1] = 4;
    EXPECT_FALSE(MF(Maillage(c))->IsCoherent());
    c = Carre();
    c.quads[0][2] = 99;
    EXPECT_FALSE(MF(Maillage(c))->IsCoherent());
    base->Unlock();
}

TEST_F(Maillages, LineTypeAndWeightMarkTheDisplayListOnlyOnChange) {
    MultiFace* m = MF(Maillage(Carre()));
    // Cleared first, so that only the setters below can raise it. Setting the 0 already held must
    // not.
    m->FlagOFF(ElemFlag::kListeGL);
    m->SetTexture(0);
    m->SetEpaisseur(0);
    EXPECT_FALSE(m->Is(ElemFlag::kListeGL));
    m->SetTexture(3);
    EXPECT_TRUE(m->Is(ElemFlag::kListeGL));
    EXPECT_EQ(m->GetTexture(), 3);
    base->Unlock();
}

TEST_F(Maillages, ExplosionSkipsDegeneratePrimitivesAndBlockFaces) {
    Contenu c = Carre();
    c.segments.push_back({2, 2});
    c.triangles.push_back({1, 1, 1});
    c.triangles.push_back({1, 1, 2});
    MultiFace* m = MF(Maillage(c));
    ProcEnregistreur v;
    EXPECT_EQ(m->DoExplosion(v), 0);
    // The pen comes before any primitive. The searches below match the start of each recorded
    // call, and the degenerate segment added above must not raise the count of two.
    EXPECT_EQ(v.appels.front().rfind("plume", 0), 0u);
    EXPECT_EQ(std::count_if(v.appels.begin(), v.appels.end(),
                            [](auto& a) { return a.rfind("seg", 0) == 0; }),
              2);
    EXPECT_EQ(std::count_if(v.appels.begin(), v.appels.end(),
                            [](auto& a) { return a.rfind("fac4", 0) == 0; }),
              1);
    // Marked as a block face, the mesh emits nothing, not even its pen.
    m->FlagON(ElemFlag::kPartieGeneree);
    ProcEnregistreur rien;
    m->DoExplosion(rien);
    EXPECT_TRUE(rien.appels.empty());
    base->Unlock();
}

// Seven quads standing across the plane z = 50.
Contenu SeptQuads() {
    // Quad i spans x from 100 i to 100 i + 50 and z from 0 to 100, all at y = 0. Quads share no
    // corners, so the mesh has 28 points and the first corner of quad i is point 4 i.
    Contenu c;
    for (uint32_t i = 0; i < 7; ++i) {
        const double x = 100.0 * i;
        const uint32_t b = uint32_t(c.points.size());
        c.points.insert(c.points.end(), {{x, 0, 0}, {x + 50, 0, 0}, {x + 50, 0, 100}, {x, 0, 100}});
        c.quads.push_back({b, b + 1, b + 2, b + 3});
    }
    c.segments.push_back({0, 1});  // in the plane z = 0
    return c;
}

// Adds a recorder to draw into, with a horizontal work plane at z = 50 that cuts the quads of
// SeptQuads halfway up.
class MaillagesVue : public Maillages {
protected:
    ConvertisseurInstalle convertisseur;
    DessinEnregistreur dessin;
    void SetUp() override {
        // The base fixture sets up first; hiding its SetUp without this call would skip that work.
        Maillages::SetUp();
        dessin.origineTravail = XPoint3(0, 0, 50);
        dessin.normaleTravail = XVecteur3(0, 0, 1);
    }
};

TEST_F(MaillagesVue, SectionDrawsAtMostFivePiecesAndRestoresThePen) {
    MultiFace* m = MF(Maillage(SeptQuads()));
    dessin.penType = 4;
    dessin.penCouleur = 0x111111;
    m->TraceGreen(dessin.AsTDessin());
    // All seven quads cross the plane, but the section stops after five pieces. The last call
    // recorded must give back the pen set just above.
    EXPECT_EQ(dessin.Compte("segtrav"), 5u);
    EXPECT_EQ(dessin.Compte("marker"), 0u);
    EXPECT_EQ(dessin.appels.back(), "pen 4 0 111111");
    // Selected: markers and the selection pen before the path is stroked.
    dessin.appels.clear();
    m->FlagON(ElemFlag::kSelection);
    m->TraceGreen(dessin.AsTDessin());
    // Two markers for each of the five pieces, one at each end.
    EXPECT_EQ(dessin.Compte("marker"), 10u);
    const auto fin = std::find(dessin.appels.begin(), dessin.appels.end(), "end");
    ASSERT_NE(fin, dessin.appels.end());
    EXPECT_EQ((fin - 1)->rfind("pen 0 0", 0), 0u);
    EXPECT_EQ(m->CoupeGreen(dessin.AsTDessin()), 1);
    base->Unlock();
}

TEST_F(MaillagesVue, ABlockFaceKeepsThePenOfItsSelectedFather) {
    const uint32_t pere = Segment({0, 0, 0}, {1, 0, 0});
    MultiFace* m = MF(Maillage(SeptQuads()));
    m->FlagON(ElemFlag::kPartieGeneree);
    m->SetIDPere(pere);
    m->TraceGreen(dessin.AsTDessin());
    EXPECT_EQ(dessin.Compte("pen"), 2u);  // section pen, restored pen
    dessin.appels.clear();
    Seg(pere)->FlagON(ElemFlag::kSelection);
    // Fetched again by its identifier, since the database was asked for the father in between.
    m = MF(m->GetID());
    m->TraceGreen(dessin.AsTDessin());
    EXPECT_EQ(dessin.Compte("pen"), 1u);  // only the restore
    // No section primitives of its own either.
    ProcDessin v(dessin.AsTDessin(), ProcAction::kTrace);
    dessin.appels.clear();
    m->DoExplosionGreen(v);
    EXPECT_TRUE(dessin.appels.empty());
    base->Unlock();
}

TEST_F(MaillagesVue, SectionExplosionAddsTheSegmentsLyingInThePlane) {
    // The plane moves down to the bottom edges and keeps its vertical normal.
    dessin.origineTravail = XPoint3(0, 0, 0);
    MultiFace* m = MF(Maillage(SeptQuads()));
    ProcDessin v(dessin.AsTDessin(), ProcAction::kTrace);
    m->DoExplosionGreen(v);
    // The plane z = 0 holds the bottom edge of each quad (a piece each, five
    // at most) and the lone segment.
    EXPECT_EQ(dessin.Compte("seg "), 6u);
    base->Unlock();
}

TEST_F(MaillagesVue, DrawingFollowsVisibilitySurfaceFlagAndClipKind) {
    MultiFace* m = MF(Maillage(SeptQuads()));
    m->Trace(dessin.AsTDessin());
    EXPECT_EQ(dessin.Compte("multiface 1"), 1u);  // segments only
    EXPECT_EQ(dessin.modeMultiFace, 0);
    EXPECT_EQ(dessin.Compte("segtrav"), 5u);
    dessin.appels.clear();
    // With the surface flag on and a clip of kind 1, the mesh is drawn in mode 0 instead of 1 and
    // its work-plane section is left out.
    m->FlagON(ElemFlag::kPleinCercle);
    dessin.typeClip = 1;
    m->Trace(dessin.AsTDessin());
    EXPECT_EQ(dessin.Compte("multiface 0"), 1u);
    EXPECT_EQ(dessin.Compte("segtrav"), 0u);
    dessin.appels.clear();
    // Out of the clip, nothing at all reaches the recorder.
    m->FlagOFF(ElemFlag::kDansClip);
    m->Trace(dessin.AsTDessin());
    EXPECT_TRUE(dessin.appels.empty());
    base->Unlock();
}

TEST_F(Maillages, TransformMovesPointsOrOnlyTheHistory) {
    TMatrice4 m;
    m.InitTranslate(10, 0, 0);
    MultiFace* libre = MF(Maillage(Carre()));
    libre->ModifierElem(&m, 0);
    EXPECT_EQ(libre->GetPoint(1), XPoint3(110, 0, 0));
    MultiFace* histo = MF(Maillage(Carre(), MultiFace::kFonction1800));
    histo->ModifierElem(&m, 0);
    // With a history and a second argument of 0, the arrays stay put and only the history's points
    // move: (1, 2, 3) becomes (11, 2, 3). Passing 1, as below, moves the mesh's own points.
    EXPECT_EQ(histo->GetPoint(1), XPoint3(100, 0, 0));
    Historique* h = nullptr;
    ASSERT_EQ(histo->GetHistorique(&h), 0);
    XPoint3 p;
    h->GetPt(&p, 1, base.get());
    EXPECT_EQ(p, XPoint3(11, 2, 3));
    histo->ModifierElem(&m, 1);
    EXPECT_EQ(histo->GetPoint(1), XPoint3(110, 0, 0));
    base->Unlock();
}

TEST_F(Maillages, RoomToGrowOnlyForBlockFaces) {
    MultiFace* m = MF(Maillage(Carre(), MultiFace::kFonction1800));
    EXPECT_EQ(m->ChangeTaille(), 0);
    Historique* h = nullptr;
    ASSERT_EQ(m->GetHistorique(&h), 0);
    // Only the function number changes, in place, so the same record goes from no room to grow to
    // room up to 32000 bytes, a figure that fits the 16-bit answer.
    h->SetNumFonction(MultiFace::kFaceDeBloc);
    EXPECT_EQ(m->ChangeTaille(), int16_t(32000 - m->GetTaille()));
    base->Unlock();
}

// --- records ---

class FichierMaillages : public Maillages, protected ScratchKivFile {
protected:
    FichierMaillages() : ScratchKivFile("kiv-multiface", "data.kiv") {}

    std::vector<unsigned char> Ecrire(BaseDD& b) {
        std::filesystem::remove(path);
        TKivFile f;
        Nouveau(f);
        EXPECT_EQ(b.WriteListe(&f, FourCC("DATA")), 0);
        // Closed before Bytes() reads the file back by its path.
        f.CloseDataFork();
        return Bytes();
    }
    int16_t Lire(BaseDD& b, const std::vector<unsigned char>& octets) {
        SetBytes(octets);
        TKivFile f;
        Ouvre(f);
        uint32_t tag = 0;
        // The tag has to be consumed first, because ReadListe starts right behind it.
        f.Read(&tag);
        return b.ReadListe(&f);
    }
    // Offset of the first record's fields behind the Element3D part.
    static constexpr size_t kPropre = 12 + 84;
};

TEST_F(FichierMaillages, RecordsReadBackByteExact) {
    const uint32_t a = Maillage(Carre(), MultiFace::kFonction1800);
    Contenu c = SeptQuads();
    c.triangles.push_back({0, 1, 2});
    const uint32_t b = Maillage(c);
    MF(a)->SetTexture(2);
    MF(a)->SetEpaisseur(3);
    MF(a)->SetTypeMF(5);
    MF(b)->SetFlag4(3, 0xABCD);
    base->Unlock();

    int32_t taille = 0;
    base->DoNeedDataDiskSpace(taille);
    const std::vector<unsigned char> octets = Ecrire(*base);
    // The space announced beforehand must match the bytes written exactly.
    ASSERT_EQ(int32_t(octets.size()), taille);
    EXPECT_EQ(Lit32LE(octets, 12), uint32_t(ElemType::kMultiFace));
    // The mesh's own fields start with line type, weight and face type as 16-bit words, then four
    // 32-bit counts from offset 6. The points begin at offset 22, so the x of point 1 is at 22 +
    // 24.
    EXPECT_EQ(Lit16LE(octets, kPropre), 2u);
    EXPECT_EQ(Lit16LE(octets, kPropre + 2), 3u);
    EXPECT_EQ(Lit16LE(octets, kPropre + 4), 5u);
    EXPECT_EQ(Lit32LE(octets, kPropre + 6), 4u);
    EXPECT_EQ(Lit32LE(octets, kPropre + 18), 1u);
    EXPECT_EQ(LitDoubleLE(octets, kPropre + 22 + 24), 100.0);
    // Quad: four indices, no flag word.
    const size_t quad = kPropre + 22 + 4 * 24 + 2 * 8 + 12;
    EXPECT_EQ(Lit32LE(octets, quad + 12), 3u);

    BaseDD retour;
    ASSERT_EQ(retour.IBaseDD(nullptr, 0, 0), 0);
    ASSERT_EQ(Lire(retour, octets), 0);
    auto* ra = static_cast<MultiFace*>(retour.GetElem(a));
    ASSERT_EQ(ra->GetType(), ElemType::kMultiFace);
    EXPECT_EQ(ra->GetTypeMF(), 5);
    EXPECT_EQ(ra->GetEpaisseur(), 3);
    EXPECT_EQ(ra->GetPoint(2), XPoint3(100, 100, 0));
    Historique* h = nullptr;
    ASSERT_EQ(ra->GetHistorique(&h), 0);
    EXPECT_EQ(h->GetNumFonction(), MultiFace::kFonction1800);
    double v = 0;
    h->GetParam(&v, 1);
    EXPECT_EQ(v, 7.5);
    auto* rb = static_cast<MultiFace*>(retour.GetElem(b));
    EXPECT_EQ(rb->GetNbFacette4(), 7u);
    // The 0xABCD set before writing is not stored, so a mesh read back starts with clear flags.
    EXPECT_EQ(rb->GetFlag4(3), 0u);
    uint32_t t[3];
    rb->GetFacette3(0, t);
    EXPECT_EQ(t[2], 2u);
    retour.Unlock();
    // Writing what was read must give the same bytes, which also covers the fields not checked one
    // by one.
    EXPECT_EQ(Ecrire(retour), octets);
}

// The record's size word is the writer's record size as the file format's 32-bit
// layout has it: the fixed part (176), the four arrays at 24, 8, 16 and 20
// bytes an entry, then the history.
TEST_F(FichierMaillages, TheSizeWordCountsTheArraysAndTheHistory) {
    Maillage(Carre(), MultiFace::kFonction1800);
    Maillage(SeptQuads());
    const std::vector<unsigned char> octets = Ecrire(*base);
    // The sum is 176 + 148 + 156 = 480. Triangles and quads count with their flag words here, 16
    // and 20 bytes, although the file stores only their indices, so this word is not the length of
    // the stored record.
    EXPECT_EQ(Lit32LE(octets, 20), 176u + 4 * 24 + 2 * 8 + 16 + 20 + (12 + 2 * 68 + 8));
    // The length at offset 16 counts the bytes after itself, so the next record begins at 20 plus
    // that length.
    const size_t second = 20 + Lit32LE(octets, 16);
    ASSERT_EQ(Lit32LE(octets, second), uint32_t(ElemType::kMultiFace));
    EXPECT_EQ(Lit32LE(octets, second + 8), 176u + 28 * 24 + 8 + 7 * 20);
}

TEST_F(FichierMaillages, StoredPointsLeaveTheDatabaseTransformOut) {
    Maillage(Carre());
    const std::vector<unsigned char> avant = Ecrire(*base);
    TMatrice4 m;
    m.InitTranslate(1000, 0, 0);
    const XVecteur3 un(1, 1, 1);
    base->SetMatrice(&m, &un);
    base->SetUseMatrice(1);
    // Shows that the transform is active when points are read, 100 + 1000 = 1100; otherwise the
    // comparison of bytes below would prove nothing.
    EXPECT_EQ(MF(1)->GetPoint(1), XPoint3(1100, 0, 0));
    base->Unlock();
    EXPECT_EQ(Ecrire(*base), avant);
}

TEST_F(FichierMaillages, CountsBeyondTheRecordAreRefused) {
    Maillage(Carre());
    Segment({0, 0, 0}, {5, 0, 0});
    const std::vector<unsigned char> bon = Ecrire(*base);
    for (size_t n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        std::vector<unsigned char> octets = bon;
        // Damages one count at a time: points, segments, triangles, then quads, each a 32-bit word
        // from offset 6 of the mesh's own fields.
        Pose32LE(octets, kPropre + 6 + 4 * n, 0x7FFFFFFF);
        BaseDD retour;
        ASSERT_EQ(retour.IBaseDD(nullptr, 0, 0), 0);
        // The damage is confined to one record: the read as a whole succeeds and both elements
        // keep their places.
        ASSERT_EQ(Lire(retour, octets), 0);
        ASSERT_EQ(retour.GetNbElem(), 2u);
        // The mesh stays as a dead empty record; the segment behind reads.
        auto* m = static_cast<MultiFace*>(retour.GetElem(1));
        EXPECT_TRUE(m->Is(ElemFlag::kMort));
        EXPECT_EQ(m->GetNbPoint() + m->GetNbFacette4(), 0u);
        EXPECT_EQ(static_cast<Segment3*>(retour.GetElem(2))->GetPt2Stocke(), XPoint3(5, 0, 0));
        retour.Unlock();
    }
}

TEST_F(FichierMaillages, OldRecordsWithSixteenBitCountsAndIndices) {
    Contenu c = Carre();
    Maillage(c);
    const std::vector<unsigned char> nouveau = Ecrire(*base);
    // The old record: the Element3D part, face type, four 16-bit counts, the
    // points, 16-bit indices.
    std::vector<unsigned char> rec(nouveau.begin() + 12, nouveau.begin() + kPropre);
    // Appends a 16-bit word, low byte first, as the file stores it.
    auto pose16 = [&](uint16_t v) {
        rec.push_back(uint8_t(v));
        rec.push_back(uint8_t(v >> 8));
    };
    pose16(3);
    for (uint16_t n : {4, 2, 1, 1})
        pose16(n);
    rec.insert(rec.end(), nouveau.begin() + kPropre + 22, nouveau.begin() + kPropre + 22 + 4 * 24);
    // Two segments, one triangle and one quad in a row: 4 + 3 + 4 indices of two bytes.
    for (uint16_t i : {0, 1, 1, 2, 0, 1, 2, 0, 1, 2, 3})
        pose16(i);
    Pose32LE(rec, 0, MultiFace::kTypeAncien);
    // The copied header still has the length of the current layout. The old record is 84 + 2 + 8 +
    // 96 + 22 = 212 bytes, and its length leaves out the type and length words, giving 204. The
    // chunk's length is redone below in the same way.
    Pose32LE(rec, 4, uint32_t(rec.size() - 8));
    std::vector<unsigned char> octets(nouveau.begin(), nouveau.begin() + 12);
    octets.insert(octets.end(), rec.begin(), rec.end());
    Pose32LE(octets, 4, uint32_t(octets.size() - 8));

    BaseDD retour;
    ASSERT_EQ(retour.IBaseDD(nullptr, 0, 0), 0);
    ASSERT_EQ(Lire(retour, octets), 0);
    auto* m = static_cast<MultiFace*>(retour.GetElem(1));
    ASSERT_EQ(m->GetType(), ElemType::kMultiFace);
    EXPECT_FALSE(m->Is(ElemFlag::kMort));
    // The old layout has no line type or weight, so both come back as 0.
    EXPECT_EQ(m->GetTexture(), 0);
    EXPECT_EQ(m->GetEpaisseur(), 0);
    EXPECT_EQ(m->GetTypeMF(), 3);
    EXPECT_EQ(m->GetNbPoint(), 4u);
    uint32_t q[4];
    m->GetFacette4(0, q);
    EXPECT_EQ(q[3], 3u);
    EXPECT_EQ(m->GetPoint(3), XPoint3(0, 100, 0));
    retour.Unlock();
    // Saved again, it is a current record like the one it came from, but for
    // its face type.
    std::vector<unsigned char> attendu = nouveau;
    // The low byte of the 16-bit face type, the only place where the two files may differ.
    attendu[kPropre + 4] = 3;
    EXPECT_EQ(Ecrire(retour), attendu);
}

}  // namespace
