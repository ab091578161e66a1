// What a contour sends to visitors: outline, end mark, fills by hatch
// style, and the measures taken over its outline.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "BaseContours.h"

using namespace elemtest;

namespace {

// Each test builds contours in the database, optionally with a hatch style added by Style, then
// runs one of their explosion methods into an Enregistreur. That recorder keeps the segments it
// receives and every call as text, so the checks cover both what was sent and in which order.
class ContourExplosion : public BaseContours {
protected:
    // A new style of the database; its identifier.
    uint32_t Style(unsigned char genre, double angle, double espacement, double decalage = 0.0,
                   std::vector<XPoint2> segments = {}, double cellule = 50000.0) {
        auto* liste = static_cast<SHachureListe*>(base->GetListeHachure());
        const double reels[6] = {cellule, cellule, 0, 0, 50000, 50000};
        // Segment points go in pairs: {{0, 0}, {100, 100}} counts as one segment. With no points
        // the count is 0 and the pointer null.
        const uint32_t id =
            liste->AddStyleHachure(0, genre, "T", angle, espacement, decalage, 2, 3, 0x112233, 5, "A", 1, reels,
                                   int32_t(segments.size() / 2), segments.empty() ? nullptr : segments.data());
        liste->Unlock();
        return id;
    }
    // The contour is stored first; its brush and normal are then set on the stored element,
    // fetched by identifier. By default it is closed, filled and outlined, so a test about one of
    // these flags must pass its own set.
    uint32_t Rempli(const std::vector<XPoint3>& pts, uint32_t style,
                    uint32_t flags = Contour::kFerme | Contour::kRempli | Contour::kTrace) {
        const uint32_t id = Libre(pts, flags);
        Cont(id)->SetBrosse(style);
        Cont(id)->CalculNormal();
        base->Unlock();
        return id;
    }
};

TEST_F(ContourExplosion, OutlineIsAPathClosedWhenTheContourIs) {
    const uint32_t ferme = Libre(Carre(0, 0, 10));
    const uint32_t ouvert = Libre(Carre(0, 0, 10), Contour::kTrace);
    Enregistreur v;
    Cont(ferme)->DoExplosionContourBase(v);
    // Four corners give three sides, and the closing one makes four; it ends on the first corner.
    EXPECT_EQ(v.segments.size(), 4u);
    ExpectPoint(v.segments.back().second, 0, 0, 0);
    Enregistreur w;
    Cont(ouvert)->DoExplosionContourBase(w);
    EXPECT_EQ(w.segments.size(), 3u);
    // A run of arcs: its start, then an intermediate and an end per arc.
    Contour* a = Nouveau<Contour>(4);
    // An arc run holds two points per announced unit, hence four points here. Start, intermediate
    // and end use three; the last one, (9,9,9), cannot make a second arc and must not be sent.
    a->AddNewType(Contour::kArcs, 2);
    a->AddPt({0, 0, 0});
    a->AddPt({1, 1, 0});
    a->AddPt({2, 0, 0});
    a->AddPt({9, 9, 9});
    Enregistreur x;
    a->DoExplosionContourBase(x);
    ASSERT_EQ(x.Compte("arc"), 1u);
    // The visitor gets start, end, then intermediate, which is not the stored order.
    EXPECT_EQ(x.appels[0], "arc (0,0,0)(2,0,0)(1,1,0)");
    Ajoute(a);
    base->Unlock();
}

TEST_F(ContourExplosion, MeasuresOverTheOutline) {
    const std::vector<XPoint3> rect = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
    const uint32_t ferme = Libre(rect);
    const uint32_t ouvert = Libre(rect, Contour::kTrace);
    // 4 + 3 + 4 + 3 = 14 when closed; the open contour lacks the last side of 3, hence 11.
    EXPECT_DOUBLE_EQ(Cont(ferme)->GetPerimetrePiece(), 14.0);
    EXPECT_DOUBLE_EQ(Cont(ouvert)->GetPerimetrePiece(), 11.0);

    const uint32_t carre = Libre(Carre(0, 0, 100));
    Contour* c = Cont(carre);
    c->CalculNormal();
    EXPECT_TRUE(c->Contient({50, 50, 0}));
    EXPECT_FALSE(c->Contient({150, 50, 0}));
    // Traced twice round the point: winding number 2, outside.
    std::vector<XPoint3> deux = Carre(0, 0, 100);
    for (const XPoint3& p : Carre(0, 0, 100))
        deux.push_back(p);
    const uint32_t double_tour = Libre(deux);
    Cont(double_tour)->CalculNormal();
    EXPECT_FALSE(Cont(double_tour)->Contient({50, 50, 0}));
    // Equidistant from sides 1 and 3: the first.
    EXPECT_EQ(c->CoteProche({50, 50, 0}), 1);
    // Sides count from 1 in point order, so side 4 runs from (0,100) back to (0,0), 5 away from
    // this point.
    EXPECT_EQ(c->CoteProche({-5, 50, 0}), 4);
    EXPECT_TRUE(c->IsPlan());
    // Points count from 0: this lifts the corner (100,100) by 30 while the three others stay at z
    // = 0.
    c->SetPt({100, 100, 30}, 2);
    EXPECT_FALSE(c->IsPlan());
    // The area through the run's facet, in square metres.
    const uint32_t m2 = Libre(Carre(0, 0, 200000));
    // A side of 200000 units is 2 m, so one square metre is 1e10 square units.
    EXPECT_DOUBLE_EQ(Cont(m2)->GetSurface(nullptr), 4.0);
    // The area comes from the installed services; without them the answer is 0.
    kiv::elements::SetServicesContour(nullptr);
    EXPECT_EQ(Cont(m2)->GetSurface(nullptr), 0.0);
    base->Unlock();
}

TEST_F(ContourExplosion, FillByKindOfStyle) {
    const uint32_t hachure = Style(StyleHachure::kHachure, 0.0, 10.0);
    const uint32_t fine = Style(StyleHachure::kHachure, 0.0, 0.5);
    const uint32_t motif = Style(StyleHachure::kMotif, 0.0, 10.0);
    // Starting at 5 keeps the sides off the hatch lines: with spacing 10 these fall at y = 10, 20
    // ... 100, ten in all.
    const uint32_t id = Rempli(Carre(5, 5, 100), hachure);
    Contour* c = Cont(id);
    {
        Enregistreur v;
        c->DoExplosion(v);
        // The pen carries the values Style gave to the list, and it comes before the normal and
        // the lines.
        EXPECT_EQ(v.appels[0], "plume 2 3 " + std::to_string(0x112233) + " 5");
        EXPECT_EQ(v.appels[1], "normal");
        // Ten lines inside, then the outline's pen and its four sides.
        EXPECT_EQ(v.segments.size(), 10u + 4u);
    }
    struct Cas {
        const char* nom;
        uint32_t style;
        uint32_t flags;
        int32_t mode;
        size_t segments;
        // The unfilled case sends one pen, the outline's; any beyond that belong to the fill, even
        // when it draws no line.
        size_t plumes;
        size_t faces;
    };
    const uint32_t tout = Contour::kFerme | Contour::kRempli | Contour::kTrace;
    const std::vector<Cas> cas = {
        {"spacing below 1", fine, tout, ProcAction::kExplose, 4, 3, 0},
        {"missing style", 99, tout, ProcAction::kExplose, 4, 1, 0},
        {"solid fill", hachure, tout | Contour::kCouleurPleine, ProcAction::kExplose, 4, 2, 0},
        {"bitmap pattern, drawing", motif, tout, ProcAction::kExplose, 14, 3, 0},
        {"bitmap pattern, export", motif, tout, ProcAction::kExploseFaces, 4, 2, 1},
        {"not filled", hachure, Contour::kFerme | Contour::kTrace, ProcAction::kExplose, 4, 1, 0},
        {"simplified", hachure, tout | ElemFlag::kSimplifie, ProcAction::kExplose, 4, 1, 0},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        c = Cont(id);
        c->SetBrosse(k.style);
        // The same contour serves all the cases, so every flag a case may set is cleared first;
        // otherwise the solid fill would carry over into the bitmap cases.
        c->FlagOFF(tout | Contour::kCouleurPleine | ElemFlag::kSimplifie);
        c->FlagON(k.flags);
        // The mode belongs to the visitor: the same bitmap pattern gives ten lines and four sides
        // when drawing, but one face and four sides for export.
        Enregistreur v(k.mode);
        c->DoExplosion(v);
        EXPECT_EQ(v.segments.size(), k.segments);
        EXPECT_EQ(v.Compte("plume"), k.plumes);
        EXPECT_EQ(v.Compte("fac4"), k.faces);
    }
    base->Unlock();
}

TEST_F(ContourExplosion, HatchLinesOfNeighboursContinueEachOther) {
    // Lines fall at y = 30 + 100k, counted from a shared origin and not from each contour's box:
    // 30, 130, 230 in the first, 130, 230, 330 in the second. That is what makes them meet at x =
    // 300.
    const uint32_t style = Style(StyleHachure::kHachure, 0.0, 100.0, 30.0);
    const uint32_t a = Rempli({{0, 0, 0}, {300, 0, 0}, {300, 250, 0}, {0, 250, 0}}, style);
    const uint32_t b = Rempli({{300, 55, 0}, {650, 55, 0}, {650, 370, 0}, {300, 370, 0}}, style);
    for (uint32_t id : {a, b}) {
        Enregistreur v;
        Cont(id)->DoExplosionHachure(v);
        ASSERT_FALSE(v.segments.empty());
        for (const auto& [p, q] : v.segments) {
            EXPECT_DOUBLE_EQ(p.y, q.y);
            // Adding 1e6, a multiple of 100, keeps the operand positive without changing the
            // remainder. A remainder just under 100 is rounding below a line, so it is accepted
            // too.
            const double reste = std::fmod(p.y - 30.0 + 1e6, 100.0);
            EXPECT_TRUE(std::fabs(reste) < 1e-6 || std::fabs(reste - 100.0) < 1e-6) << p.y;
        }
    }
    // Without a style: 45 degrees, spacing 20000.
    const uint32_t sans = Rempli(Carre(0, 0, 100000), 0);
    Enregistreur v;
    Cont(sans)->DoExplosionHachure(v);
    // With no style there is no pen to send, yet the lines still are.
    EXPECT_EQ(v.Compte("plume"), 0u);
    ASSERT_FALSE(v.segments.empty());
    const XVecteur3 d = v.segments[0].second - v.segments[0].first;
    EXPECT_NEAR(std::fabs(d.x), std::fabs(d.y), 1e-6);
    base->Unlock();
}

TEST_F(ContourExplosion, HugeBoxesGetNoEndlessFill) {
    const uint32_t hachure = Style(StyleHachure::kHachure, 0.3, 1.0);
    const uint32_t motif = Style(StyleHachure::kMotifVectoriel, 0.0, 1.0, 0.0, {{0, 0}, {1, 1}}, 1.0);
    // With spacing 1, a box 2e15 wide would need over 1e15 lines, and the 1 by 1 pattern about
    // 4e30 cells. Both fills have to give up before looping and send nothing.
    const uint32_t id = Rempli(Carre(-1e15, -1e15, 2e15), hachure);
    const auto debut = std::chrono::steady_clock::now();
    Enregistreur v;
    Cont(id)->DoExplosionHachure(v);
    Cont(id)->SetBrosse(motif);
    Cont(id)->DoExplosionPatVec(v);
    EXPECT_TRUE(v.segments.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(5));
    base->Unlock();
}

TEST_F(ContourExplosion, VectorPatternCells) {
    // One diagonal per 100 by 100 cell.
    const uint32_t motif = Style(StyleHachure::kMotifVectoriel, 0.0, 1.0, 0.0, {{0, 0}, {100, 100}}, 100.0);
    const uint32_t id = Rempli(Carre(0, 0, 400), motif);
    {
        Enregistreur v;
        EXPECT_EQ(Cont(id)->DoExplosionPatVec(v), 0);
        // Every piece lies inside the square; the inner cells send their
        // diagonal whole.
        ASSERT_FALSE(v.segments.empty());
        size_t entieres = 0;
        for (const auto& [p, q] : v.segments) {
            EXPECT_GE(std::min(p.x, q.x), -1e-9);
            EXPECT_LE(std::max(p.x, q.x), 400 + 1e-9);
            // A whole diagonal is 100 * sqrt(2) long, about 141.42; shorter clipped pieces are not
            // counted.
            entieres += std::fabs(Distance(p, q) - 100 * std::sqrt(2.0)) < 1e-6 ? 1 : 0;
        }
        // 400 / 100 = 4 cells each way, so 16 whole diagonals.
        EXPECT_EQ(entieres, 16u);
    }
    // Cells the mask calls outside are skipped.
    services.voirBoite = kCA;
    {
        Enregistreur v;
        Cont(id)->DoExplosionPatVec(v);
        EXPECT_TRUE(v.segments.empty());
    }
    // Reset so that the empty result below comes from the cell size and not from the mask.
    services.voirBoite = 0;
    // A cell under 1 draws nothing; no style answers 1.
    Cont(id)->SetBrosse(Style(StyleHachure::kMotifVectoriel, 0.0, 1.0, 0.0, {{0, 0}, {1, 1}}, 0.8));
    Enregistreur v;
    EXPECT_EQ(Cont(id)->DoExplosionPatVec(v), 0);
    EXPECT_TRUE(v.segments.empty());
    Cont(id)->SetBrosse(77);
    // The return value tells a missing style (1) from a style that merely draws nothing (0).
    EXPECT_EQ(Cont(id)->DoExplosionPatVec(v), 1);
    base->Unlock();
}

TEST_F(ContourExplosion, FaceReadsOnlyThePointsItHas) {
    const uint32_t quatre = Libre(Carre(0, 0, 10));
    const uint32_t trois = Libre({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    const uint32_t deux = Libre({{0, 0, 0}, {10, 0, 0}});
    Enregistreur v;
    Cont(quatre)->DoExplosionFace(v);
    Cont(trois)->DoExplosionFace(v);
    Cont(deux)->DoExplosionFace(v);
    // A face takes four corners: with three points the last is repeated, and with two no call is
    // made at all.
    ASSERT_EQ(v.appels.size(), 2u);
    EXPECT_EQ(v.appels[0], "fac4 (0,0,0)(10,0,0)(10,10,0)(0,10,0)");
    EXPECT_EQ(v.appels[1], "fac4 (0,0,0)(10,0,0)(10,10,0)(10,10,0)");
    base->Unlock();
}

TEST_F(ContourExplosion, EndMarkAtTheFirstPoint) {
    const uint32_t id = Libre({{0, 0, 0}, {1000, 0, 0}, {1000, 500, 0}}, Contour::kTrace);
    Contour* c = Cont(id);
    c->SetNormal({0, 0, 1});
    c->SetExt0Type(1);
    Enregistreur sans;
    // The type alone draws no mark; until a size is set only the two sides are sent.
    c->DoExplosionContour(sans);
    EXPECT_EQ(sans.segments.size(), 2u);
    c->SetExtVal(500);
    Enregistreur avec;
    c->DoExplosionContour(avec);
    ASSERT_GT(avec.segments.size(), 2u);
    // The mark comes first, at the first point, along the first side.
    const auto& [p, q] = avec.segments[0];
    EXPECT_TRUE(Distance(p, XPoint3(0, 0, 0)) < 1e-9 || Distance(q, XPoint3(0, 0, 0)) < 1e-9);
    // The last two segments are the outline's sides, which reach x = 1000, so the loop stops
    // before them. The mark itself must stay within its size of 500.
    for (size_t i = 0; i + 2 < avec.segments.size(); ++i) {
        EXPECT_LE(std::max(avec.segments[i].first.x, avec.segments[i].second.x), 500 + 1e-9);
    }
    base->Unlock();
}

}  // namespace
