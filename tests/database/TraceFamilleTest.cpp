/*
 * Checks how elements linked as father and children choose their colour, are drawn, exploded into
 * visitors, recorded into OpenGL display lists and erased, and how line-end symbols are built. The
 * family tests set flags and links on fake elements, run a walk, then compare the text log kept in
 * dessin.appels or in a visitor's appels with expected strings. That log accumulates, so tests
 * with several steps clear it in between. The line-end tests need no database: they hand a point,
 * two vectors and a code to a visitor.
 */
#include <gtest/gtest.h>

#include "database/FakeFamilles.h"
#include "database/ProcDessin.h"
#include "database/ProcEnregistreur.h"
#include "database/TraceFamille.h"

namespace visittest {
namespace {

using kiv::database::test::ProcEnregistreur;

class TraceFamilleTest : public FamilleTest {};

// Raises one colour rule after another on the same face, so each expected value also shows which
// rule outranks the ones before it.
TEST_F(TraceFamilleTest, ColourRule) {
    uint32_t mur = Mur();
    uint32_t face = Nouveau<MultiFaceF>([](MultiFaceF& m) { m.SetCouleur(0x00AA00); });
    Attache(face, mur);
    auto* f = E<MultiFaceF>(face);
    // This flag makes the face look to its father: it is what lets the wall's selection change the
    // face's answer below.
    E(face)->FlagON(ElemFlag::kPartieGeneree);
    EXPECT_EQ(f->GetCouleur(0), 0x00AA00u);
    // A face added by a junction to a selected wall answers the wall's
    // selection colour.
    E(mur)->FlagON(ElemFlag::kSelection);
    EXPECT_EQ(f->GetCouleur(0), 0xFF00FFu);
    // Argument 1 asks for the element's own colour, which neither the selection nor the forced
    // colour replaces.
    EXPECT_EQ(f->GetCouleur(1), 0x00AA00u);
    E(mur)->FlagOFF(ElemFlag::kSelection);
    base->SetCouleurForcee(1, 0x0000EE);
    EXPECT_EQ(f->GetCouleur(0), 0x0000EEu);
    EXPECT_EQ(f->GetCouleur(1), 0x00AA00u);
    // The forced colour is still on here, so the answer FF00FF shows that the face's own selection
    // outranks it.
    f->FlagON(ElemFlag::kSelection);
    EXPECT_EQ(f->GetCouleur(0), 0xFF00FFu);
    // Switches the forced colour off, otherwise the last check could not tell the fallback from
    // the forced colour.
    base->SetCouleurForcee(0, 0);
    // A generated part whose father is missing falls back on its own rule.
    f->FlagOFF(ElemFlag::kSelection);
    f->SetIDPere(999);
    EXPECT_EQ(f->GetCouleur(0), 0x00AA00u);
}

// Looking up the father leads from a to b and back to a, so the first thing proved is that
// GetCouleur returns at all.
TEST_F(TraceFamilleTest, GeneratedPartsThatAreEachOthersFathersStillAnswerAColour) {
    // A damaged document: two selected generated parts, each the other's
    // father.
    uint32_t a = Nouveau<MultiFaceF>([](MultiFaceF& m) { m.SetCouleur(0x00AA00); });
    uint32_t b = Nouveau<MultiFaceF>([](MultiFaceF& m) { m.SetCouleur(0x0000BB); });
    for (uint32_t id : {a, b}) {
        E(id)->FlagON(ElemFlag::kPartieGeneree | ElemFlag::kSelection);
    }
    E(a)->SetIDPere(b);
    E(b)->SetIDPere(a);
    EXPECT_EQ(E(a)->GetCouleur(0), 0xFF00FFu);
    EXPECT_EQ(E(b)->GetCouleur(0), 0xFF00FFu);
    EXPECT_EQ(E(a)->GetCouleur(1), 0x00AA00u);
}

// Drawing a selected head lends the selection colour to its children by way of the database's
// forced colour, for the length of the walk only.
TEST_F(TraceFamilleTest, SelectedFamilyChildrenTakeTheSelectionColourThroughTheForcedColour) {
    uint32_t tete = Segment(XPoint3(0, 0, 0), XPoint3(1, 0, 0));
    uint32_t enfant = Segment(XPoint3(0, 0, 0), XPoint3(0, 1, 0));
    Attache(enfant, tete);
    E(tete)->FlagON(ElemFlag::kSelection);
    E<SegF>(enfant)->SetCouleur(0x111111);
    // Switched off but holding a recognisable value: the walk has to put back both the switch and
    // the stored 0x222222, and each is checked below.
    base->SetCouleurForcee(0, 0x222222);
    E(tete)->TraceFamille(T());
    EXPECT_EQ(dessin.appels.front(), "pen 2 0 FF00FF");
    EXPECT_EQ(E<SegF>(tete)->traces, 1);
    EXPECT_EQ(E<SegF>(enfant)->traces, 1);
    // The child, not selected itself, was drawn in the selection colour.
    EXPECT_EQ(E<SegF>(enfant)->couleurTrace, 0xFF00FFu);
    // The database's forced colour is restored afterwards.
    EXPECT_FALSE(base->CouleurForcee());
    EXPECT_EQ(base->GetCouleurForcee(), 0x222222u);
    // With the forced colour off again, the child answers its own colour, so nothing of the walk
    // sticks to it.
    EXPECT_EQ(E<SegF>(enfant)->GetCouleur(0), 0x111111u);
}

// Runs the same two-segment family through drawing and explosion. The clip bit stops drawing only,
// while simplification removes the children from both.
TEST_F(TraceFamilleTest, DisplayBitsAndSimplifiedDisplay) {
    uint32_t tete = Segment(XPoint3(0, 0, 0), XPoint3(1, 0, 0));
    uint32_t enfant = Segment(XPoint3(0, 0, 0), XPoint3(0, 1, 0));
    Attache(enfant, tete);
    // Not inside the screen clip: nothing on the device...
    E(tete)->FlagOFF(ElemFlag::kDansClip);
    E(tete)->TraceFamille(T());
    EXPECT_EQ(E<SegF>(tete)->traces, 0);
    // ...but still exploded into a visitor.
    ProcEnregistreur v;
    E(tete)->DoExplosionFamille(v);
    // One entry for each segment: the head is not selected, so no pen entry comes first.
    EXPECT_EQ(v.appels.size(), 2u);
    // Without this the next trace would draw nothing at all, and the child's zero count would say
    // nothing about simplification.
    E(tete)->FlagON(ElemFlag::kDansClip);
    // Simplified: no children, drawn or exploded.
    E(tete)->FlagON(ElemFlag::kSimplifie);
    E(tete)->TraceFamille(T());
    // The counter runs over the whole test; 1 means the clipped trace above added nothing.
    EXPECT_EQ(E<SegF>(tete)->traces, 1);
    EXPECT_EQ(E<SegF>(enfant)->traces, 0);
    ProcEnregistreur v2;
    E(tete)->DoExplosionFamille(v2);
    EXPECT_EQ(v2.appels.size(), 1u);
}

TEST_F(TraceFamilleTest, ExplosionOfASelectedFamilyStartsWithTheSelectionPen) {
    uint32_t tete = Segment(XPoint3(0, 0, 0), XPoint3(1, 0, 0));
    E(tete)->FlagON(ElemFlag::kSelection);
    ProcEnregistreur v;
    E(tete)->DoExplosionFamille(v);
    // Two entries for a single segment: the selection pen, then the segment itself.
    ASSERT_EQ(v.appels.size(), 2u);
    EXPECT_EQ(v.appels[0], "plume 2 0 FF00FF 0");
    // Drawing through a visitor needs the five display bits.
    ProcDessin d(T(), ProcAction::kTrace);
    // Clearing one display bit is enough to keep the whole family off the device.
    E(tete)->FlagOFF(ElemFlag::kNonCache);
    dessin.appels.clear();
    EXPECT_EQ(E(tete)->DoTraceFamille(d), 0);
    EXPECT_TRUE(dessin.appels.empty());
    E(tete)->FlagON(ElemFlag::kNonCache);
    E(tete)->DoTraceFamille(d);
    EXPECT_EQ(dessin.Compte("seg"), 1u);
}

// The first trace obtains a list number, records the family between newlist and endlist, and
// lowers kListeGL. Later traces keep that number.
TEST_F(TraceFamilleTest, OpenGLRecordsTheFamilyIntoItsDisplayListOnce) {
    uint32_t tete = Segment(XPoint3(0, 0, 0), XPoint3(1, 0, 0));
    dessin.openGL = true;
    ProcDessin gl(T(), ProcAction::kTrace);
    // The context holds a plain pointer to this visitor, so gl has to live as long as the traces
    // that follow.
    dessin.procGL = &gl;
    E(tete)->TraceFamille(T());
    EXPECT_EQ(E(tete)->GetIndexGL(), 1u);
    EXPECT_FALSE(E(tete)->Is(ElemFlag::kListeGL));
    std::vector<std::string> attendu = {"genlist 1", "newlist 1", "start", "seg (0,0,0) (1,0,0) 1", "end",
                                        "endlist"};
    EXPECT_EQ(dessin.appels, attendu);
    dessin.appels.clear();
    E(tete)->TraceFamille(T());
    EXPECT_EQ(dessin.Compte("genlist"), 0u);
    // The second trace asks for no new number but fills list 1 again.
    EXPECT_EQ(dessin.Compte("newlist 1"), 1u);
    // Immediate mode draws straight into the current list.
    dessin.appels.clear();
    dessin.immediat = true;
    E(tete)->TraceFamille(T());
    EXPECT_EQ(dessin.Compte("newlist"), 0u);
    EXPECT_EQ(dessin.Compte("seg"), 1u);
    // The working-plane drawing has its own list.
    dessin.immediat = false;
    kiv::database::TraceGreenGL(*E(tete), &gl);
    // Number 2 follows the 1 given to the normal drawing, so recording one list does not overwrite
    // the other.
    EXPECT_EQ(E(tete)->GetIndexGreenGL(), 2u);
    EXPECT_FALSE(E(tete)->Is(ElemFlag::kListeGreenGL));
}

// Erasing is a second drawing of the family in write mode 2; mode 1 must be back afterwards or
// later drawing would go on in the erasing mode.
TEST_F(TraceFamilleTest, ErasingSwitchesTheWriteModeAndRestoresIt) {
    uint32_t tete = Segment(XPoint3(0, 0, 0), XPoint3(1, 0, 0));
    kiv::database::EffaceFamille(*E(tete), T());
    EXPECT_EQ(dessin.appels.front(), "wrmode 2");
    EXPECT_EQ(dessin.appels.back(), "wrmode 1");
    EXPECT_EQ(E<SegF>(tete)->traces, 1);
    dessin.appels.clear();
    kiv::database::EffaceUneFamille(*E(tete), T());
    // The single-family variant adds the begin and enddrawing pair around the mode switch. The
    // segment leaves no line in this log; SegF counts its drawings in traces.
    std::vector<std::string> attendu = {"begin 0", "wrmode 2", "wrmode 1", "enddrawing"};
    EXPECT_EQ(dessin.appels, attendu);
    dessin.appels.clear();
    kiv::database::TraceUneFamille(*E(tete), T());
    EXPECT_EQ(dessin.appels[1], "wrmode 1");
    // With OpenGL the display list is emptied instead.
    dessin.openGL = true;
    dessin.appels.clear();
    kiv::database::EffaceFamille(*E(tete), T());
    // Nothing stands between newlist and endlist, which is what empties the list. The head has no
    // list yet, so a number is obtained first.
    std::vector<std::string> gl = {"wrmode 2", "genlist 1", "newlist 1", "endlist", "wrmode 1"};
    EXPECT_EQ(dessin.appels, gl);
}

// Follows the pen from the element's own texture, thickness and colour to the plain selection pen,
// then checks the markers placed on a selected segment.
TEST_F(TraceFamilleTest, LineElementPenAndSelectionMarkers) {
    uint32_t s = Segment(XPoint3(0, 0, 0), XPoint3(1, 0, 0));
    auto* seg = E<SegF>(s);
    seg->SetTexture(4);
    seg->SetEpaisseur(2);
    seg->SetCouleur(0x0000FF);
    kiv::database::PrepareTrace(*seg, T());
    std::vector<std::string> attendu = {"dash", "pen 4 2 0000FF"};
    EXPECT_EQ(dessin.appels, attendu);
    dessin.appels.clear();
    // Simplified display drops the texture 4 and thickness 2, giving pen 0 0 without a dash call,
    // and selection replaces the colour.
    seg->FlagON(ElemFlag::kSimplifie | ElemFlag::kSelection);
    kiv::database::PrepareTrace(*seg, T());
    EXPECT_EQ(dessin.appels, std::vector<std::string>{"pen 0 0 FF00FF"});
    dessin.appels.clear();
    // With this switch on, TraceSelection also hands a box to the database services, counted
    // below.
    trace.boite = true;
    kiv::database::TraceSelection(*seg, T());
    std::vector<std::string> marques = {"pen 0 0 FF00FF", "marker (0,0,0) 7 FF00FF", "marker (1,0,0) 7 FF00FF"};
    EXPECT_EQ(dessin.appels, marques);
    EXPECT_EQ(servicesBDD.boites.size(), 1u);
    // Not selected: no marker.
    dessin.appels.clear();
    seg->FlagOFF(ElemFlag::kSelection);
    // An unselected element leaves before the pen is set, so the log stays empty rather than
    // holding a pen without markers.
    kiv::database::TraceSelection(*seg, T());
    EXPECT_TRUE(dessin.appels.empty());
}

struct CasExtremite {
    int16_t code;
    std::vector<std::string> attendu;
};

// Compares the symbols by number of segments and by a few exact ends; the next test checks each
// segment end in order.
TEST(ExtremiteTest, LineEndSymbols) {
    const XPoint3 P(0, 0, 0);
    const XVecteur3 d(10, 0, 0);
    // Only the direction of n matters: although it is 1000 long, the bar of code 5 reaches y = 10
    // and -10, the length of d.
    const XVecteur3 n(0, 0, 1000);
    auto symbole = [&](int16_t code) {
        // A new visitor for each code keeps the entries of one symbol out of the next.
        ProcEnregistreur v;
        kiv::database::DoExtremite(P, d, n, code, v);
        return v.appels;
    };
    EXPECT_TRUE(symbole(0).empty());
    // The sign of the code is ignored.
    EXPECT_EQ(symbole(-3), symbole(3));
    // A code outside the known ones draws nothing, as code 0 does.
    EXPECT_EQ(symbole(9).size(), 0u);
    EXPECT_EQ(symbole(5), std::vector<std::string>{"seg (0,10,0) (0,-10,0)"});
    EXPECT_EQ(symbole(1).size(), 2u);
    EXPECT_EQ(symbole(7).size(), 2u);
    // The second stroke of code 7 is the bar of code 5.
    EXPECT_EQ(symbole(7)[1], "seg (0,10,0) (0,-10,0)");
    // Code 6: a circle of diameter |d| around P.
    struct Cercles : ProcAction {
        XPoint3 a, b, c;
        int16_t ActionCer(const XPoint3& x, const XPoint3& y, const XPoint3& z) override {
            a = x;
            b = y;
            c = z;
            return 0;
        }
    } cercle;
    kiv::database::DoExtremite(P, d, n, 6, cercle);
    // With d of length 10 the diameter is 10, so each of the three points defining the circle lies
    // 5 from P.
    EXPECT_NEAR((cercle.a - P).Norme(), 5.0, 1e-9);
    EXPECT_NEAR((cercle.b - P).Norme(), 5.0, 1e-9);
    EXPECT_NEAR((cercle.c - P).Norme(), 5.0, 1e-9);
    // The 30-degree arrow points back along d; code 2 is its mirror.
    struct Segs : ProcAction {
        std::vector<XPoint3> p;
        int16_t ActionSeg(const XPoint3& x, const XPoint3& y) override {
            p.push_back(x);
            p.push_back(y);
            return 0;
        }
    } f1, f2;
    kiv::database::DoExtremite(P, d, n, 1, f1);
    kiv::database::DoExtremite(P, d, n, 2, f2);
    ASSERT_EQ(f1.p.size(), 4u);
    // The angle is pi/6, so the first arrow end is about (8.66, 5) and the mirrored one starts at
    // x = -8.66.
    EXPECT_NEAR(f1.p[0].x, 10 * std::cos(0.5235987755982988), 1e-9);
    EXPECT_NEAR(f1.p[0].y, 10 * std::sin(0.5235987755982988), 1e-9);
    EXPECT_NEAR(f2.p[0].x, -f1.p[0].x, 1e-9);
}

TEST(ExtremiteTest, SegmentEndsInOrderForEveryCode) {
    // d along x (length 10), n along z: w = n x d = (0, 10, 0). The reversed
    // arrows turn d only, w stays.
    const double c30 = 10 * std::cos(0.5235987755982988);
    const double s30 = 10 * std::sin(0.5235987755982988);
    // One constant serves x and y, since the sine and cosine of 45 degrees are equal: about 7.07
    // here.
    const double c45 = 10 * std::cos(0.7853981633974483);
    struct Cas {
        int16_t code;
        std::vector<XPoint3> points;  // ends of each segment, in order
    };
    const XPoint3 O(0, 0, 0);
    // In codes 1 to 4 the first segment runs to O and the second leaves it, hence O twice in the
    // middle. Codes 7 and 8 draw their slanted stroke before the bar. Code 6 is absent because it
    // gives a circle, not segments.
    const std::vector<Cas> cas = {
        {1, {XPoint3(c30, s30, 0), O, O, XPoint3(c30, -s30, 0)}},
        {2, {XPoint3(-c30, s30, 0), O, O, XPoint3(-c30, -s30, 0)}},
        {3, {XPoint3(c45, c45, 0), O, O, XPoint3(c45, -c45, 0)}},
        {4, {XPoint3(-c45, c45, 0), O, O, XPoint3(-c45, -c45, 0)}},
        {-4, {XPoint3(-c45, c45, 0), O, O, XPoint3(-c45, -c45, 0)}},
        {5, {XPoint3(0, 10, 0), XPoint3(0, -10, 0)}},
        {7, {XPoint3(c45, c45, 0), XPoint3(-c45, -c45, 0), XPoint3(0, 10, 0), XPoint3(0, -10, 0)}},
        {8, {XPoint3(c45, -c45, 0), XPoint3(-c45, c45, 0), XPoint3(0, 10, 0), XPoint3(0, -10, 0)}},
    };
    struct Segs : ProcAction {
        std::vector<XPoint3> p;
        int16_t ActionSeg(const XPoint3& x, const XPoint3& y) override {
            p.push_back(x);
            p.push_back(y);
            return 0;
        }
    };
    for (const Cas& c : cas) {
        Segs v;
        EXPECT_EQ(kiv::database::DoExtremite(O, XVecteur3(10, 0, 0), XVecteur3(0, 0, 1000), c.code, v), 0);
        // Must stop the test on a mismatch, as the loop below indexes both vectors with the
        // expected size.
        ASSERT_EQ(v.p.size(), c.points.size()) << "code " << c.code;
        for (size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_NEAR(v.p[i].x, c.points[i].x, 1e-9) << "code " << c.code << " point " << i;
            EXPECT_NEAR(v.p[i].y, c.points[i].y, 1e-9) << "code " << c.code << " point " << i;
            EXPECT_NEAR(v.p[i].z, c.points[i].z, 1e-9) << "code " << c.code << " point " << i;
        }
    }
}

}  // namespace
}  // namespace visittest

namespace visittest {
namespace {

// Each walk has to return although following the first child never reaches an end.
TEST_F(TraceFamilleTest, LinksThatLoopEndTheWalks) {
    // A damaged document: each element the first child of the other.
    uint32_t a = Segment(XPoint3(0, 0, 0), XPoint3(1, 0, 0));
    uint32_t b = Segment(XPoint3(0, 0, 0), XPoint3(0, 1, 0));
    E(a)->SetIDFils(b);
    E(b)->SetIDPere(a);
    E(b)->SetIDFils(a);
    E(a)->SetIDPere(b);
    ProcEnregistreur v;
    E(a)->DoExplosionFamille(v);
    // Only a bound: the test fixes that the walk stops, not how many times an element is visited
    // before it does.
    EXPECT_LT(v.appels.size(), 1000u);
    E(a)->TraceFamille(T());
    ProcDessin d(T(), ProcAction::kTrace);
    E(a)->DoTraceFamille(d);
    E(a)->DoExplosionGreenFamille(d);
    // Groups take their box and distance from their members, so the loop is tried on those two
    // computations as well.
    uint32_t g1 = Nouveau<Groupe>([](Groupe&) {});
    uint32_t g2 = Nouveau<Groupe>([](Groupe&) {});
    E(g1)->SetIDFils(g2);
    E(g2)->SetIDPere(g1);
    E(g2)->SetIDFils(g1);
    E(g1)->SetIDPere(g2);
    EXPECT_EQ(E(g1)->CalculEncombrement(), 0);
    XPoint3 p;
    // The largest signed 32-bit value stands for no distance found, since neither group holds any
    // geometry.
    EXPECT_EQ(E(g1)->DistPtElem(&p), 2147483647.0);
}

}  // namespace
}  // namespace visittest

namespace visittest {
namespace {

// A context that can give no display list.
class SansListe : public DessinEnregistreur {
public:
    // Zero means that no list could be had.
    uint32_t GenListeGL() override { return 0; }
};

// TraceGL must still show the family when no list number is available, by drawing it directly
// through the visitor.
TEST_F(TraceFamilleTest, WithoutADisplayListTheFamilyIsDrawnStraightAway) {
    uint32_t tete = Segment(XPoint3(0, 0, 0), XPoint3(1, 0, 0));
    SansListe sans;
    sans.openGL = true;
    ProcDessin gl(sans.AsTDessin(), ProcAction::kTrace);
    E(tete)->TraceGL(&gl);
    EXPECT_EQ(E(tete)->GetIndexGL(), 0u);
    EXPECT_EQ(sans.Compte("newlist"), 0u);
    EXPECT_EQ(sans.Compte("seg"), 1u);
    // Nothing was recorded, so the flag stays raised, unlike after a successful recording.
    EXPECT_TRUE(E(tete)->Is(ElemFlag::kListeGL));
    // With no list to empty, erasing must not open list 0.
    kiv::database::EffaceFamille(*E(tete), sans.AsTDessin());
    EXPECT_EQ(sans.Compte("newlist"), 0u);
}

}  // namespace
}  // namespace visittest
