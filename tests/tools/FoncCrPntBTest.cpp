// The reference-point tools through the document: dividing a span by a
// count and by a distance, spreading points over segments, circles and
// arcs, their records, one undo for a whole division, and refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "elements/PntB.h"
#include "tools/ContourHarness.h"
#include "tools/FoncCrPntB.h"

namespace {

class OutilsPntB : public ContourHarness {
protected:
    PntBParam& Pp() { return *prefs->fPntBParam; }
    std::vector<uint32_t> Points() { return Vivants(ElemType::kPntB); }
    std::vector<XPoint3> Positions() {
        std::vector<XPoint3> out;
        for (uint32_t id : Points()) {
            out.push_back(static_cast<PntB*>(base->GetElem(id))->GetPnt());
            base->Unlock();
        }
        return out;
    }
};

// Count 4: points at 25, 50 and 75 % of the span, 296 bytes each with
// history 1902 and 132 without; one undo removes them all.
TEST_F(OutilsPntB, ASpanDividedByACount) {
    Pp().fNombre.Set(4u);
    for (const bool h : {true, false}) {
        Historiques(h);
        Outil<FoncCrNPntB>(1904);
        Clic(XPoint3(0, 0, 0));
        Clic(XPoint3(400000, 0, 0));
        const auto p = Positions();
        ASSERT_EQ(p.size(), 3u);
        for (size_t i = 0; i < 3; ++i) ExpectPt(p[i], XPoint3(100000.0 * double(i + 1), 0, 0));
        for (uint32_t id : Points()) {
            EXPECT_EQ(TailleFichier(id), h ? 296u : 132u);
            EXPECT_EQ(Hist(id).fonction, h ? 1902u : 0u);
        }
        Annuler();
        EXPECT_TRUE(Points().empty());
    }
}

// Distance 1 m: 2.5 m gives 2 points, exactly 3 m gives 3; a distance that
// would make more parts than the cap makes none and says so.
TEST_F(OutilsPntB, ASpanDividedByADistance) {
    Pp().fPosition.Set(100000);
    struct Cas {
        double longueur;
        size_t points;
    };
    for (const Cas& k : {Cas{250000, 2}, Cas{300000, 3}}) {
        Outil<FoncCrDPntB>(1905);
        Clic(XPoint3(0, 0, 0));
        Clic(XPoint3(k.longueur, 0, 0));
        EXPECT_EQ(Points().size(), k.points) << k.longueur;
        Annuler();
        EXPECT_TRUE(Points().empty());
    }
    Pp().fPosition.Set(10);
    Outil<FoncCrDPntB>(1905);
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(300000, 0, 0));
    EXPECT_TRUE(Points().empty());
    EXPECT_EQ(Message(), GetKivMessage(5));
}

// Count 4 on a segment: 5 points, both ends included, 228 bytes each; on a
// full circle the fifth falls on the first. A click on nothing makes none.
TEST_F(OutilsPntB, PointsSpreadOverAnElement) {
    Historiques(true);
    Pp().fNombre.Set(4u);
    const uint32_t s = Segment(XPoint3(0, 0, 0), XPoint3(400000, 0, 0));
    Outil<FoncCrNCerPntB>(1907);
    Clic(Sur(XPoint3(100000, 0, 0), s));
    auto p = Positions();
    ASSERT_EQ(p.size(), 5u);
    for (size_t i = 0; i < 5; ++i) ExpectPt(p[i], XPoint3(100000.0 * double(i), 0, 0));
    EXPECT_EQ(TailleFichier(Points()[0]), 228u);
    Annuler();
    EXPECT_TRUE(Points().empty());

    Outil<FonctionT>(1300);
    Clic(XPoint3(0, 0, 0));
    const auto cercles = Vivants(ElemType::kCercle);
    ASSERT_EQ(cercles.size(), 1u);
    Outil<FoncCrNCerPntB>(1907);
    Clic(Sur(XPoint3(100000, 0, 0), cercles[0]));
    p = Positions();
    ASSERT_EQ(p.size(), 5u);
    ExpectPt(p[4], p[0], 1e-3);
    EXPECT_NEAR((p[2] - p[0]).Norme(), 200000, 1e-3);
    Annuler();

    Clic(XPoint3(900000, 900000, 0));
    EXPECT_TRUE(Points().empty());
    EXPECT_EQ(Message(), GetKivMessage(5));
}

// Radius 1 m, by 1 m: a half circle's length (pi m) makes 4 parts and 5
// points where its 2 m chord would make 3; a full circle is measured all
// round (2 pi m): 7 parts, 8 points, the last on the first. Beyond the cap
// of parts, none.
TEST_F(OutilsPntB, AnArcIsMeasuredAlongItself) {
    prefs->fCercleParam->fRayon.Set(100000u);
    prefs->fCercleParam->fAngleDebut.Set(-90.0);
    prefs->fCercleParam->fAngleFin.Set(90.0);
    uint32_t cercle = 0;
    const auto repartir = [&](int16_t commande) {
        Outil<FonctionT>(commande);
        Clic(XPoint3(0, 0, 0));
        cercle = Vivants(ElemType::kCercle).back();
        Pp().fPosition.Set(100000);
        Outil<FoncCrNCerPntB>(1909);
        Clic(Sur(XPoint3(100000, 0, 0), cercle));
        return Positions();
    };
    auto p = repartir(1308);
    ASSERT_EQ(p.size(), 5u);
    ExpectPt(p[0], XPoint3(0, -100000, 0), 1e-3);
    ExpectPt(p[2], XPoint3(100000, 0, 0), 1e-3);
    ExpectPt(p[4], XPoint3(0, 100000, 0), 1e-3);
    // A distance that would make more parts than the cap: nothing more.
    Pp().fPosition.Set(10);
    Clic(Sur(XPoint3(100000, 0, 0), cercle));
    EXPECT_EQ(Points().size(), 5u);
    EXPECT_EQ(Message(), GetKivMessage(5));
    Annuler();

    p = repartir(1300);
    ASSERT_EQ(p.size(), 8u);
    ExpectPt(p[7], p[0], 1e-3);
    EXPECT_NEAR((p[1] - p[0]).Norme(), 2 * 100000 * std::sin(3.14159265358979323846 / 7), 1e-3);
}

// A count the palette cannot give, read from a document, divides nothing:
// no points, message 5, and the rubber band draws none rather than
// billions.
TEST_F(OutilsPntB, CountsOutsideTheirBoundsAreRefused) {
    const uint32_t s = Segment(XPoint3(0, 0, 0), XPoint3(400000, 0, 0));
    struct Cas {
        uint32_t n;
        size_t division;  // points of 1904; 1907 makes one more
    };
    for (const Cas& k : {Cas{0, 0}, Cas{1, 0}, Cas{FoncCrPntB::kNbPartiesMax + 1, 0}, Cas{4000000000u, 0},
                         Cas{100, 99}}) {
        Pp().fNombre.SetHorsBornes(k.n);
        Outil<FoncCrNPntB>(1904);
        Clic(XPoint3(0, 0, 900000));
        Bouger(QPoint(420, 330));
        Clic(XPoint3(400000, 0, 900000));
        EXPECT_EQ(Points().size(), k.division) << k.n;
        if (k.division == 0) {
            EXPECT_EQ(Message(), GetKivMessage(5)) << k.n;
        } else {
            Annuler();
        }
        Outil<FoncCrNCerPntB>(1907);
        Clic(Sur(XPoint3(100000, 0, 0), s));
        EXPECT_EQ(Points().size(), k.division == 0 ? 0u : k.division + 2) << k.n;
        if (k.division == 0) {
            EXPECT_EQ(Message(), GetKivMessage(5)) << k.n;
        } else {
            Annuler();
        }
        EXPECT_TRUE(Points().empty());
    }
    Pp().fNombre.Set(4u);
}

// A single point at a click: 220 bytes with its history.
TEST_F(OutilsPntB, OnePointAtAClick) {
    Historiques(true);
    Outil<FoncCrPntB>(1900);
    Clic(XPoint3(5000, 6000, 0));
    const auto p = Positions();
    ASSERT_EQ(p.size(), 1u);
    ExpectPt(p[0], XPoint3(5000, 6000, 0));
    EXPECT_EQ(TailleFichier(Points()[0]), 220u);
}

}  // namespace
