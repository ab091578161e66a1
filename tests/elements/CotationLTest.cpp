// Linear dimensions: the constructions from history, the chain's points,
// extension lines, explosion, texts, and the edits of the chain.
#include <gtest/gtest.h>

#include <cstring>

#include "BaseCotations.h"
#include "database/DessinEnregistreur.h"
#include "database/CopieBDD.h"
#include "foundation/Alerte.h"

using namespace elemtest;

namespace {

using Cotations = BaseCotations;

// For lengths that go through square roots or matrices; values expected to be exact are compared
// without it.
constexpr double kTol = 1e-6;

// An element the probe of an automatic chain crosses at fixed distances
// (one-sided crossings are the even ones).
class Croiseur : public ElemBase {
public:
    int32_t GetType() override { return 0x77; }
    // The probe's two points are ignored: whatever the probe, the crossings are the distances
    // stored by the test.
    int32_t InterBip(XPoint3&, XPoint3&, double* d, int32_t max) override { return Copie(d, max, false); }
    int32_t InterBipSO(XPoint3&, XPoint3&, double* d, int32_t max) override { return Copie(d, max, true); }
    // Count of the filled entries in distances, which has room for eight.
    int32_t n = 0;
    double distances[8] = {};

private:
    // Copies distances in the order they were stored, without sorting, and stops at max entries
    // written. With pairs set, entries 0, 2, 4 and so on are kept, so {10000, 35004} yields only
    // 10000.
    int32_t Copie(double* d, int32_t max, bool pairs) {
        int32_t k = 0;
        for (int32_t i = 0; i < n && k < max; ++i)
            if (!pairs || i % 2 == 0)
                d[k++] = distances[i];
        return k;
    }
};

// Fixture for the automatic chains: Croisements places the elements to be crossed, Auto runs the
// probe over them, and Longueurs reads back the resulting lengths.
class CotationsAuto : public Cotations {
protected:
    // Adds one element with the given crossings. It returns void because a failing ASSERT leaves
    // the function with a plain return.
    void Croisements(std::initializer_list<double> d, bool visible = true) {
        Croiseur* c = base->Nouveau<Croiseur>();
        c->IElemBase(base.get(), nullptr);
        for (double x : d)
            c->distances[c->n++] = x;
        // The layer flag is cleared before the element joins the database, so it is hidden from
        // the moment it can be probed.
        if (!visible)
            c->FlagOFF(ElemFlag::kCalqueAffiche);
        ASSERT_EQ(base->AjouterElement(c, 0, 0), 0);
        base->Unlock();
    }
    // The probe runs from 0 to 100000 along x, and the dimension line passes at y = 20000. The
    // record starts with a count of 1 but has room for place sub-dimensions, since the number of
    // crossings is known only once the probe has run.
    uint32_t Auto(uint32_t fonction, int16_t* code, uint32_t place = 8) {
        return Lineaire(fonction, 1,
                        {Pnt::Vecteur({0, 0, 1}), Pnt::Libre({0, 0, 0}), Pnt::Libre({100000, 0, 0}),
                         Pnt::Libre({0, 20000, 0})},
                        code, 1, place);
    }
    std::vector<double> Longueurs(uint32_t id) {
        std::vector<double> l;
        // Sub-dimensions are numbered from 1.
        for (uint32_t i = 1; i <= CL(id)->GetNbSousCotL(); ++i)
            l.push_back(CL(id)->GetSousCotL(i)->longueur);
        return l;
    }
};

// The points are the normal, the two measured points and the position. The dimension line is
// parallel to the measured points and passes through the position, so its ends are their feet at y
// = 30000.
TEST_F(Cotations, DistanceBetweenTwoPoints) {
    int16_t code = 99;
    const uint32_t id = Lineaire(CotationL::kDeuxPoints, 1,
                                 {Pnt::Vecteur({0, 0, 1}), Pnt::Libre({0, 0, 0}), Pnt::Libre({100000, 0, 0}),
                                  Pnt::Libre({50000, 30000, 0})},
                                 &code);
    ASSERT_EQ(code, 0);
    CotationL* c = CL(id);
    ExpectPoint(c->GetOrigine(), 0, 30000, 0);
    ExpectPoint(c->GetExtremite(), 100000, 30000, 0);
    ASSERT_EQ(c->GetNbSousCotL(), 1u);
    EXPECT_DOUBLE_EQ(c->GetSousCotL(1)->longueur, 100000);
    // Extensions are signed from the dimension line towards the measured point, so points below
    // the line give negative values. The first point has its own field; each later point's
    // extension is stored in the sub-dimension ending there.
    EXPECT_DOUBLE_EQ(c->GetLRap1F(), -30000);
    EXPECT_DOUBLE_EQ(c->GetSousCotL(1)->rappel, -30000);
    // The position below the line: the points lie above it.
    const uint32_t dessous = Lineaire(CotationL::kDeuxPoints, 1,
                                      {Pnt::Vecteur({0, 0, 1}), Pnt::Libre({0, 0, 0}),
                                       Pnt::Libre({100000, 0, 0}), Pnt::Libre({50000, -30000, 0})},
                                      &code);
    ASSERT_EQ(code, 0);
    EXPECT_DOUBLE_EQ(CL(dessous)->GetLRap1F(), 30000);
    // Equal points are refused.
    Lineaire(CotationL::kDeuxPoints, 1,
             {Pnt::Vecteur({0, 0, 1}), Pnt::Libre({5, 5, 0}), Pnt::Libre({5, 5, 0}), Pnt::Libre({0, 9, 0})}, &code);
    EXPECT_EQ(code, -1);
    // An unknown function number.
    Lineaire(1599, 1, {Pnt::Vecteur({0, 0, 1})}, &code);
    EXPECT_EQ(code, -1);
}

// The points are the normal, the direction, the measured points and last the position. Feet at 0,
// 100.4 and 300.2 leave gaps of 100.4 and 199.8, which become 100 and 200.
TEST_F(Cotations, ChainMeasuresTheFeetAlongTheLineRoundedToWholeUnits) {
    int16_t code = 99;
    const uint32_t id = Lineaire(CotationL::kChaine, 2,
                                 {Pnt::Vecteur({0, 0, 1}), Pnt::Vecteur({-1, 0, 0}), Pnt::Libre({0, 0, 0}),
                                  Pnt::Libre({100.4, 50, 0}), Pnt::Libre({300.2, -20, 0}),
                                  Pnt::Libre({7, 1000, 0})},
                                 &code);
    ASSERT_EQ(code, 0);
    CotationL* c = CL(id);
    // D turned towards the last point, at length 1000.
    ExpectPoint(c->GetOrigine(), 0, 1000, 0);
    // The extremity only fixes the line's direction at a set length; the chain itself ends at 300.
    ExpectPoint(c->GetExtremite(), 1000, 1000, 0);
    EXPECT_DOUBLE_EQ(c->GetSousCotL(1)->longueur, 100);
    EXPECT_DOUBLE_EQ(c->GetSousCotL(2)->longueur, 200);
    EXPECT_DOUBLE_EQ(c->GetLRap1F(), -1000);
    // Each extension is the point's height less that of the line: 50 - 1000 = -950, then -20 -
    // 1000 = -1020.
    EXPECT_DOUBLE_EQ(c->GetSousCotL(1)->rappel, -950);
    EXPECT_DOUBLE_EQ(c->GetSousCotL(2)->rappel, -1020);
    XPoint3 p;
    // Point k is found by adding the first k lengths to the origin, here 100 + 200. Indices run
    // from 0 to the number of sub-dimensions.
    ASSERT_EQ(c->GetPt(&p, 2), 0);
    ExpectPoint(p, 300, 1000, 0);
    EXPECT_EQ(c->GetPt(&p, 3), -1);
}

TEST_F(Cotations, ChainWhoseHistoryDoesNotMatchItsCountIsRefused) {
    // m measured points make m - 1 sub-dimensions: a history with fewer or
    // more points than the record's count, or a single point, is refused
    // without writing beyond the record.
    struct Cas {
        uint32_t compte;
        int mesures;
    };
    // Four points would need three sub-dimensions where the record has two, and two points would
    // fill only one of three. One point or none measures nothing.
    for (const Cas& cas : {Cas{2, 4}, Cas{3, 2}, Cas{1, 1}, Cas{1, 0}}) {
        std::vector<Pnt> pts = {Pnt::Vecteur({0, 0, 1}), Pnt::Vecteur({1, 0, 0})};
        for (int i = 0; i < cas.mesures; ++i)
            pts.push_back(Pnt::Libre({100.0 * i, 0, 0}));
        pts.push_back(Pnt::Libre({0, 500, 0}));
        int16_t code = 99;
        const uint32_t id = Lineaire(CotationL::kChaine, cas.compte, pts, &code);
        EXPECT_EQ(code, -1) << cas.compte << " " << cas.mesures;
        // A refusal must leave the record's count as it was.
        EXPECT_EQ(CL(id)->GetNbSousCotL(), cas.compte);
    }
}

TEST_F(CotationsAuto, ProbeCrossingsMakeTheChain) {
    // Two crossings 0.5 apart make one point; distances round to 0.1 mm.
    Croisements({10000.0, 35004.0});
    // Without the hidden element, the crossings in order are 10000, 10000.5, 35004 and 60000. The
    // first two merge, and rounding turns the gaps of about 25004 and 24996 into 25000 each.
    Croisements({10000.5, 60000.0});
    Croisements({99999.0}, false);  // hidden: only 1501 and 1511 see it
    int16_t code = 99;
    const uint32_t id = Auto(CotationL::kAuto2, &code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(Longueurs(id), (std::vector<double>{25000, 25000}));
    CotationL* c = CL(id);
    ExpectPoint(c->GetOrigine(), 10000, 20000, 0);
    // The probed line is at y = 0 and the dimension line at 20000, hence the negative extension.
    EXPECT_DOUBLE_EQ(c->GetLRap1F(), -20000);
    EXPECT_EQ(std::string(c->GetSousCotL(1)->texte), "^0");
    // The history stays behind the sub-dimensions the chain now has.
    Historique* h = nullptr;
    ASSERT_EQ(c->GetHistorique(&h), 0);
    EXPECT_EQ(h->GetNumFonction(), uint32_t(CotationL::kAuto2));
    // The size must follow the two sub-dimensions found, not the eight places reserved, because
    // the history is located right after the last one in use.
    EXPECT_EQ(c->GetTaille(), CotationL::TailleSansHistorique(2) + h->GetTaille());

    // kAuto also meets the hidden crossing at 99999, which adds a third length: 39999 rounded to
    // 40000.
    EXPECT_EQ(Longueurs(Auto(CotationL::kAuto, &code)), (std::vector<double>{25000, 25000, 40000}));
    // One-sided probing drops the second crossing of each element, 35004 and 60000. What remains
    // is the merged point at 10000 and the hidden 99999, so one length of 90000.
    EXPECT_EQ(Longueurs(Auto(CotationL::kAutoSO, &code)), (std::vector<double>{90000}));
    // The total keeps only the first and last visible crossings, 10000 and 60000.
    EXPECT_EQ(Longueurs(Auto(CotationL::kAutoTotal, &code)), (std::vector<double>{50000}));
    // Only as many sub-dimensions as the record holds.
    EXPECT_EQ(Longueurs(Auto(CotationL::kAuto, &code, 2)), (std::vector<double>{25000, 25000}));
    EXPECT_EQ(code, 0);
}

TEST_F(CotationsAuto, FewerThanTwoCrossingsIsRefused) {
    int16_t code = 99;
    Auto(CotationL::kAuto, &code);
    EXPECT_EQ(code, -1);
    // Two crossings 0.9 apart merge into one point, which leaves nothing to measure.
    Croisements({500.0, 500.9});
    Auto(CotationL::kAuto, &code);
    EXPECT_EQ(code, -1);
}

// The value already in the table wins a merge: 30.9 and 29.1 disappear into 30, and 9.5 into 10
// rather than replacing it. Only a value that is kept raises the count.
TEST_F(Cotations, InserTabKeepsTheTableSortedAndMergesClosePoints) {
    double t[8];
    int32_t n = 0;
    for (double x : {50.0, 10.0, 30.0, 30.9, 29.1, 70.0, 9.5})
        CotationL::InserTab(x, t, &n);
    EXPECT_EQ(std::vector<double>(t, t + n), (std::vector<double>{10, 30, 50, 70}));
}

// The direction comes from the last point, so the dimension runs along y although the circle is
// designated from the +x side. A radius starts at the centre; a diameter starts on the side of the
// circle opposite the click.
TEST_F(Cotations, RadiusAndDiameterOfACircle) {
    const uint32_t cercle = Arc({10000, 0, 0}, {0, 10000, 0}, {-10000, 0, 0}, true);
    const uint32_t segment = Segment({0, 0, 0}, {100, 0, 0});
    struct Cas {
        uint32_t fonction;
        double longueur;
        XPoint3 origine;
        double decalage;
    };
    // Clicked at (0, 30000): the radius text sits at the click.
    const Cas cas[] = {
        {CotationL::kRayon, 10000, {0, 0, 0}, 30000 - 5000},
        {CotationL::kDiametre, 20000, {0, -10000, 0}, 40000 - 10000},
        {CotationL::kRayonInt, 10000, {0, 0, 0}, 0},
        {CotationL::kDiametreInt, 20000, {0, -10000, 0}, 0},
    };
    for (const Cas& c : cas) {
        int16_t code = 99;
        const uint32_t id = Lineaire(c.fonction, 1,
                                     {Pnt::Vecteur({0, 0, 1}), Pnt::Sur(cercle, {20000, 0, 0}),
                                      Pnt::Libre({0, 30000, 0})},
                                     &code);
        ASSERT_EQ(code, 0) << c.fonction;
        CotationL* d = CL(id);
        EXPECT_NEAR(d->GetSousCotL(1)->longueur, c.longueur, kTol) << c.fonction;
        ExpectPoint(d->GetOrigine(), c.origine.x, c.origine.y, c.origine.z);
        // The extremity is the click itself and not the point on the circle, so the measured
        // length has to be read from the sub-dimension.
        ExpectPoint(d->GetExtremite(), 0, 30000, 0);
        EXPECT_NEAR(d->GetSousCotL(1)->decalage.x, c.decalage, kTol) << c.fonction;
        EXPECT_DOUBLE_EQ(d->GetLRap1F(), 1.0);
    }
    // The element named must be a circle or arc.
    for (uint32_t fonction : {CotationL::kRayon, CotationL::kDiametreInt}) {
        int16_t code = 99;
        Lineaire(fonction, 1,
                 {Pnt::Vecteur({0, 0, 1}), Pnt::Sur(segment, {20, 0, 0}), Pnt::Libre({0, 300, 0})}, &code);
        EXPECT_EQ(code, -1);
        // A free point names no element at all, and 999 is far above the few elements added here;
        // both are refused like the segment.
        Lineaire(fonction, 1, {Pnt::Vecteur({0, 0, 1}), Pnt::Libre({20, 0, 0}), Pnt::Libre({0, 300, 0})}, &code);
        EXPECT_EQ(code, -1);
        Lineaire(fonction, 1, {Pnt::Vecteur({0, 0, 1}), Pnt::Sur(999, {20, 0, 0}), Pnt::Libre({0, 300, 0})},
                 &code);
        EXPECT_EQ(code, -1);
    }
}

TEST_F(Cotations, ExtensionLinesStopShortOfTheMeasuredPoints) {
    const uint32_t avec = StyleCot(StyleCotation::kLignesAttache, 1500.0);
    int16_t code = 99;
    const uint32_t id = Lineaire(CotationL::kDeuxPoints, 1,
                                 {Pnt::Vecteur({0, 0, 1}), Pnt::Libre({0, 0, 0}), Pnt::Libre({100000, 0, 0}),
                                  Pnt::Libre({50000, 30000, 0})},
                                 &code, avec);
    ASSERT_EQ(code, 0);
    CotationL* c = CL(id);
    // The style is copied so that the list can be unlocked before the copy is used.
    StyleCotation style = *StylesCot()->GetStyle(avec);
    StylesCot()->Unlock();
    XPoint3 A, B;
    ASSERT_TRUE(c->GetLigneRappel(style, A, B, 1, false));
    // The 1500 of the style is applied at both ends: the line starts that far beyond the dimension
    // line, 30000 + 1500, and stops that far before the measured point at y = 0.
    ExpectPoint(A, 100000, 31500, 0);
    ExpectPoint(B, 100000, 1500, 0);
    // Forced: from the line to the point itself.
    ASSERT_TRUE(c->GetLigneRappel(style, A, B, 0, true));
    ExpectPoint(A, 0, 30000, 0);
    ExpectPoint(B, 0, 0, 0);
    // Without the style's bit, or without a length, no line.
    EXPECT_FALSE(c->GetLigneRappel(StyleCotation(), A, B, 0, false));
    c->SetLRap1F(0.0);
    EXPECT_FALSE(c->GetLigneRappel(style, A, B, 0, true));
    EXPECT_FALSE(c->GetLigneRappel(style, A, B, 2, true));
}

TEST_F(Cotations, ExplosionDrawsLinesMarksAndOneTextPerSubDimension) {
    const uint32_t style = StyleCot(StyleCotation::kLignesAttache, 1000.0, 0, 5);
    const uint32_t id = Chaine({0, 0, 0}, {100000, 200000}, style);
    Releve r = Explose(CL(id));
    // 3 extension lines, the dimension line, then per sub-dimension a
    // stroke mark (type 5) at both ends.
    ASSERT_EQ(r.segments.size(), 3u + 1u + 4u);
    // The extension lines come out before the dimension line, so with three of them it is segment
    // 3. It spans the whole chain in one piece, 100000 + 200000.
    EXPECT_EQ(r.segments[3].first, XPoint3(0, 0, 0));
    EXPECT_EQ(r.segments[3].second, XPoint3(300000, 0, 0));
    ASSERT_EQ(r.textes.size(), 2u);
    EXPECT_EQ(r.textes[0].texte, Ecrit(100000));
    EXPECT_EQ(r.textes[1].texte, Ecrit(200000));
    // Texts along the line, their height across it.
    EXPECT_GT(r.textes[0].largeur.x, 0.0);
    EXPECT_GT(r.textes[0].hauteur.y, 0.0);
    EXPECT_NEAR(r.textes[0].largeur.Norme(), r.textes[0].hauteur.Norme(), kTol);

    // Simplified: the lines only.
    CL(id)->FlagON(ElemFlag::kSimplifie);
    // The three extension lines and the dimension line remain; marks and texts are dropped.
    EXPECT_EQ(Explose(CL(id)).segments.size(), 4u);
    EXPECT_TRUE(Explose(CL(id)).textes.empty());
}

TEST_F(Cotations, DrawingGoesThroughTheExplosionWithTheElementsPen) {
    kiv::database::test::ConvertisseurInstalle convertisseur;
    kiv::database::test::DessinEnregistreur dessin;
    CotationL* c = CL(Chaine({0, 0, 0}, {100000, 200000}, 2));
    c->SetCouleur(0x123456);
    c->Trace(dessin.AsTDessin());
    ASSERT_FALSE(dessin.appels.empty());
    // The pen must be set before anything is drawn, or the first strokes would take the previous
    // colour.
    EXPECT_EQ(dessin.appels[0], "pen 0 0 123456");
    EXPECT_EQ(dessin.Compte("text "), 2u);
    // The box of the drawing: the lines and the texts.
    EXPECT_EQ(c->CalculEncombrement(), 1);
    XPoint3 lo, hi;
    c->GetEncombrement(&lo, &hi);
    // The box has to reach above the line, since the texts stand there while the chain itself has
    // no height.
    EXPECT_LE(lo.x, 0.0);
    EXPECT_GE(hi.x, 300000.0);
    EXPECT_GT(hi.y, 0.0);
    // Selected: the selection colour.
    dessin.appels.clear();
    c->FlagON(ElemFlag::kSelection);
    c->Trace(dessin.AsTDessin());
    ASSERT_FALSE(dessin.appels.empty());
    EXPECT_NE(dessin.appels[0], "pen 0 0 123456");
}

TEST_F(Cotations, CumulativeStyleWritesTheDistanceFromTheStart) {
    const uint32_t id = Chaine({0, 0, 0}, {100, 200, 300}, 3);  // "Cumulative"
    Releve r = Explose(CL(id));
    ASSERT_EQ(r.textes.size(), 3u);
    EXPECT_EQ(r.textes[0].texte, Ecrit(100));
    // The third text is the running sum 100 + 200 + 300, not the 300 of its own sub-dimension.
    EXPECT_EQ(r.textes[2].texte, Ecrit(600));
    // Perpendicular texts: height along the line.
    EXPECT_GT(r.textes[0].hauteur.x, 0.0);
}

TEST_F(Cotations, DimensionLineToTheEndPointByStyle) {
    struct Cas {
        uint16_t flag;
        XPoint3 debut;
        XPoint3 fin;
    };
    // Without flags the line covers the chain, 0 to 300. The first flag extends it to the
    // dimension's extremity at 1000, and the second makes it start after the first sub-dimension,
    // at 100.
    for (const Cas& c : {Cas{0, {0, 0, 0}, {300, 0, 0}}, Cas{StyleCotation::kLigneJusquAuBout, {0, 0, 0}, {1000, 0, 0}},
                         Cas{StyleCotation::kLigneJusquAuBout | StyleCotation::kSansOrigine, {100, 0, 0},
                             {1000, 0, 0}}}) {
        // The style has no extension bit, so the dimension line is the first segment of the
        // explosion.
        const uint32_t id = Chaine({0, 0, 0}, {100, 200}, StyleCot(c.flag, 10.0, 0, 0));
        Releve r = Explose(CL(id));
        ASSERT_FALSE(r.segments.empty());
        EXPECT_EQ(r.segments[0].first, c.debut) << c.flag;
        EXPECT_EQ(r.segments[0].second, c.fin) << c.flag;
    }
}

// A chain running towards -x would have its texts upside down. The readable style reverses both X
// and Y of the text plane, while style 1 keeps the direction of the line.
TEST_F(Cotations, ReadableTextsTurnADimensionDrawnFromRightToLeft) {
    const uint32_t lisible = StyleCot(StyleCotation::kTexteLisible);
    const uint32_t id = Chaine({1000, 0, 0}, {500}, lisible, {-1, 0, 0});
    XVecteur3 X, Y, Z;
    CL(id)->GetPlanTexte(X, Y, Z);
    ExpectPoint(XPoint3(X.x, X.y, X.z), 1, 0, 0);
    ExpectPoint(XPoint3(Y.x, Y.y, Y.z), 0, 1, 0);
    const uint32_t brut = Chaine({1000, 0, 0}, {500}, 1, {-1, 0, 0});
    CL(brut)->GetPlanTexte(X, Y, Z);
    EXPECT_DOUBLE_EQ(X.x, -1.0);
}

TEST_F(Cotations, RemovingPointsOfAChain) {
    struct Cas {
        uint32_t k;
        std::vector<double> longueurs;
        double origineX;
        double rappel1;
    };
    // Removing point 0 moves the origin to the next point, at 100. Removing an inner point joins
    // its two neighbours, 100 + 200 or 200 + 300, so the later points stay in place. Removing the
    // last point just drops the last length.
    const Cas cas[] = {
        {0, {200, 300}, 100, -500},
        {1, {300, 300}, 0, -500},
        {2, {100, 500}, 0, -500},
        {3, {100, 200}, 0, -500},
    };
    for (const Cas& c : cas) {
        const uint32_t id = Chaine({0, 0, 0}, {100, 200, 300});
        CotationL* d = CL(id);
        ASSERT_TRUE(d->SuppressionSousCot(c.k));
        ASSERT_EQ(d->GetNbSousCotL(), 2u);
        EXPECT_DOUBLE_EQ(d->GetSousCotL(1)->longueur, c.longueurs[0]) << c.k;
        EXPECT_DOUBLE_EQ(d->GetSousCotL(2)->longueur, c.longueurs[1]) << c.k;
        ExpectPoint(d->GetOrigine(), c.origineX, 0, 0);
        EXPECT_DOUBLE_EQ(d->GetLRap1F(), c.k == 0 ? -500.0 : c.rappel1);
        // The record shrinks with the chain, so its size is that of two sub-dimensions.
        EXPECT_EQ(d->GetTaille(), CotationL::TailleSansHistorique(2));
    }
    const uint32_t id = Chaine({0, 0, 0}, {100});
    // The last remaining sub-dimension cannot lose a point, as a single point would be left.
    EXPECT_FALSE(CL(id)->SuppressionSousCot(0));
    const uint32_t deux = Chaine({0, 0, 0}, {100, 200});
    // Point 3 does not exist in a chain of two sub-dimensions, whose points are 0 to 2.
    EXPECT_FALSE(CL(deux)->SuppressionSousCot(3));
    // Merging takes the next sub-dimension's extension.
    const uint32_t m = Chaine({0, 0, 0}, {100, 200, 300});
    ASSERT_TRUE(CL(m)->SuppressionSousCot(1));
    // The joined sub-dimension now ends where the second one did, so it needs that one's
    // extension, -501, and not its own -500.
    EXPECT_DOUBLE_EQ(CL(m)->GetSousCotL(1)->rappel, -501.0);
}

TEST_F(Cotations, RemovingAPointKeepsTheHistoryBehindTheChain) {
    int16_t code = 99;
    const uint32_t id = Lineaire(CotationL::kChaine, 2,
                                 {Pnt::Vecteur({0, 0, 1}), Pnt::Vecteur({1, 0, 0}), Pnt::Libre({0, 0, 0}),
                                  Pnt::Libre({100, 0, 0}), Pnt::Libre({300, 0, 0}), Pnt::Libre({0, 50, 0})},
                                 &code);
    ASSERT_EQ(code, 0);
    CotationL* c = CL(id);
    // The chain becomes shorter in front of its history, which must still be found at the new end
    // of the sub-dimensions.
    ASSERT_TRUE(c->SuppressionSousCot(2));
    Historique* h = nullptr;
    ASSERT_EQ(c->GetHistorique(&h), 0);
    EXPECT_EQ(h->GetNumFonction(), uint32_t(CotationL::kChaine));
    // The history keeps its six points, the removed one included: normal, direction, three
    // measured points and the position.
    EXPECT_EQ(h->GetNbPntC(), 6u);
}

TEST_F(Cotations, PickingTheChain) {
    const uint32_t id = Chaine({0, 0, 0}, {100, 200, 300});
    CotationL* c = CL(id);
    XPoint3 p(290, 40, 0);
    // The chain's points lie at 0, 100, 300 and 600. The x of 290 is nearest to 300, which is
    // point 2.
    EXPECT_EQ(c->CoinProche(&p), 2u);
    // PointProche replaces its argument with the foot on the line, and does not snap to a chain
    // point.
    c->PointProche(&p);
    ExpectPoint(p, 290, 0, 0);
    XPoint3 q(250, 30, 0);
    EXPECT_DOUBLE_EQ(c->DistPtElem(&q), 30.0);
    // The second sub-dimension covers 100 to 300 and the third 300 to 600, so 210 and 310 fall on
    // either side of their common point.
    EXPECT_EQ(c->ChercherSousCotLIndex({210, 5, 0}, 2), 2u);
    EXPECT_EQ(c->ChercherSousCotLIndex({310, 5, 0}, 1), 3u);
    const XVecteur2 decalage(10, 20);
    c->Init3(1, 100, 0, &decalage, nullptr);
    // With the chain starting at the origin, the position comes out as the offset itself, and as
    // zero once it is reset.
    ExpectPoint(c->GetTextePos(1), 10, 20, 0);
    c->ResetTextePosition(1);
    ExpectPoint(c->GetTextePos(1), 0, 0, 0);
}

TEST_F(Cotations, TransformKeepsTheChainAlongTheLine) {
    const uint32_t id = Chaine({0, 0, 0}, {100, 200});
    TMatrice4 m;
    m.InitScale(2, 2, 2);
    EXPECT_EQ(CL(id)->ModifierElem(&m, 1), 1);
    EXPECT_NEAR(CL(id)->GetSousCotL(1)->longueur, 200, kTol);
    EXPECT_NEAR(CL(id)->GetSousCotL(2)->longueur, 400, kTol);
    // Lengths follow the scale along the line, but the extension stays at -500.
    EXPECT_NEAR(CL(id)->GetLRap1F(), -500, kTol);
}

// Nouveau fixes the room when the record is created, and ICotationL may only take a count that
// fits in it. The largest 32-bit count is tried because a size computed from it in 32 bits would
// wrap round.
TEST_F(Cotations, CountsBeyondTheRecordAreRefused) {
    CotationL* c = CotationL::Nouveau(*base, 2);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ICotationL(base.get(), nullptr, 3), -1);
    EXPECT_EQ(c->ICotationL(base.get(), nullptr, 0xFFFFFFFFu), -1);
    EXPECT_EQ(c->ICotationL(base.get(), nullptr, 2), 0);
    // Valid numbers are 1 to the count; both neighbours of that range give null.
    EXPECT_EQ(c->GetSousCotL(3), nullptr);
    EXPECT_EQ(c->GetSousCotL(0), nullptr);
    base->Unlock();
}

TEST_F(Cotations, SplittingAChainMakesOneDimensionPerSubDimension) {
    const uint32_t id = Chaine({0, 0, 0}, {100, 200, 300}, 2);
    const uint32_t avant = base->GetNbElem();
    ASSERT_EQ(ExploseCotationL(base.get(), id), 0);
    // The new dimensions are added at the end, so their numbers follow the old count. The original
    // is only marked dead and still counts as an element.
    ASSERT_EQ(base->GetNbElem(), avant + 3);
    EXPECT_TRUE(CL(id)->Is(ElemFlag::kMort));
    const double debuts[] = {0, 100, 300};
    // Each piece starts where the previous sub-dimension ended, so its first extension is the one
    // stored there: the chain's own -500, then -500 and -501 from sub-dimensions 1 and 2.
    const double rappels1[] = {-500, -500, -501};
    for (uint32_t i = 0; i < 3; ++i) {
        CotationL* d = CL(avant + 1 + i);
        ASSERT_EQ(d->GetType(), ElemType::kCotationL);
        ASSERT_EQ(d->GetNbSousCotL(), 1u);
        ExpectPoint(d->GetOrigine(), debuts[i], 0, 0);
        EXPECT_DOUBLE_EQ(d->GetLRap1F(), rappels1[i]);
        EXPECT_EQ(d->GetStyleIndex(), 2);
        EXPECT_STREQ(d->GetSousCotL(1)->texte, "^0");
        EXPECT_TRUE(d->Is(ElemFlag::kSelection));
    }
}

}  // namespace
