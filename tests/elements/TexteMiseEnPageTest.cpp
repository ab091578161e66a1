// Texts laid out with the fixed-advance layout: lines, the text box with
// its margins and attach points, drawing, explosion, picking and the layout
// kept with the text.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BaseTextes.h"
#include "database/DessinEnregistreur.h"
#include "database/ProcAction.h"
#include "elements/MesurePolice.h"

using namespace elemtest;
using kiv::database::test::ConvertisseurInstalle;
using kiv::database::test::DessinEnregistreur;

namespace {

// Each character is 10 points wide at the 20-point reference size: half the
// style's height on the drawing.

struct Trace {
    XPoint3 o;
    XVecteur3 h, w;
    std::string texte;
};

class Dessin : public DessinEnregistreur {
public:
    XVecteur3 normaleVue{0, 0, 1};
    std::vector<Trace> textes;
    XVecteur3 NormaleProjection() override { return normaleVue; }
    void DrawText(const XPoint3& o, const XVecteur3& h, const XVecteur3& w, double a, double b,
                  const char* t) override {
        textes.push_back({o, h, w, t});
        DessinEnregistreur::DrawText(o, h, w, a, b, t);
    }
};

class Enregistreur : public ProcAction {
public:
    std::vector<std::string> appels;
    std::vector<Trace> textes;
    std::vector<std::pair<XPoint3, XPoint3>> segments;
    int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
        appels.push_back("seg");
        segments.push_back({a, b});
        return 0;
    }
    int16_t ActionStyleTxt(StyleTexte&) override {
        appels.push_back("style");
        return 0;
    }
    int16_t ActionTxt(const XPoint3& o, const XVecteur3& h, const XVecteur3& w, double, double,
                      const char* t) override {
        appels.push_back(std::string("txt ") + t);
        textes.push_back({o, h, w, t});
        return 0;
    }
};

void ExpectCoins(Texte* t, const std::vector<XPoint3>& attendus) {
    XPoint3 c[4];
    t->Get4Pt(c);
    for (int i = 0; i < 4; ++i)
        ExpectPoint(c[i], attendus[i].x, attendus[i].y, attendus[i].z, 1e-6);
}

using MiseEnPageTexte = BaseTextes;

TEST_F(MiseEnPageTexte, OneLineWithOwnHeightAndSpacingEqualToTheHeight) {
    // Own height 1000; the style's spacing keeps its proportion to the
    // height: 2000 of 2000 gives 1000.
    const uint32_t s = Style(2000, 2000);
    const uint32_t id = NouveauTexte(u"abcd", {0, 0, 0}, {0, 1000, 0}, {1, 0, 0}, s, 0, true);
    double w = 0;
    int32_t n = 0;
    Txt(id)->LargeurTexteNBLigne(&w, &n);
    EXPECT_EQ(n, 1);
    EXPECT_DOUBLE_EQ(w, 4000.0);  // 40 points of 20, times the style's height
    // No margin; from the origin up by 1000, down by a quarter of it, as
    // wide as the line.
    ExpectCoins(Txt(id), {{0, 1000, 0}, {0, -250, 0}, {2000, -250, 0}, {2000, 1000, 0}});
    EXPECT_NEAR(Txt(id)->GetVecHauteurStocke().Norme(), 1000.0, 1e-9);
}

TEST_F(MiseEnPageTexte, SpacingAboveTheHeightGivesMarginsAndLinesStepDown) {
    const uint32_t s = Style(1000, 1250);
    const uint32_t id = NouveauTexte(u"ab\ncd\nef", {0, 0, 0}, {0, 1000, 0}, {1, 0, 0}, s);
    int32_t n = 0;
    double w = 0;
    Txt(id)->LargeurTexteNBLigne(&w, &n);
    EXPECT_EQ(n, 3);
    EXPECT_DOUBLE_EQ(w, 1000.0);
    // Margin 250 on each side; 1000 + 2 x 1250 from the top of the first
    // line to the last baseline, and a quarter of the height below it.
    ExpectCoins(Txt(id), {{-250, 1250, 0}, {-250, -3000, 0}, {1250, -3000, 0}, {1250, 1250, 0}});
}

TEST_F(MiseEnPageTexte, EveryAttachPointLiesOnTheOrigin) {
    const uint32_t s = Style(1000, 1250, 1.5);
    const XPoint3 o(100, 200, 300);
    for (int16_t a = 1; a <= 13; ++a) {
        const uint32_t id = NouveauTexte(u"ab\ncde", o, {0, 0, 1000}, {0, 1, 0}, s, a);
        XPoint3 p(9, 9, 9);
        ASSERT_EQ(Txt(id)->GetPt(&p, uint32_t(a)), 0);
        ExpectPoint(p, o.x, o.y, o.z, 1e-6);
    }
    // Attach point 0, 14 and up, or negative: the origin is the start of the
    // first baseline.
    const uint32_t zero = NouveauTexte(u"ab\ncde", o, {0, 0, 1000}, {0, 1, 0}, s, 0);
    XPoint3 attendu[4];
    Txt(zero)->Get4Pt(attendu);
    for (int16_t a : {int16_t(14), int16_t(200), int16_t(-1)}) {
        const uint32_t id = NouveauTexte(u"ab\ncde", o, {0, 0, 1000}, {0, 1, 0}, s, a);
        ExpectCoins(Txt(id), {attendu[0], attendu[1], attendu[2], attendu[3]});
        ExpectPoint(Txt(id)->GetOrigineTrace(), o.x, o.y, o.z);
    }
}

TEST_F(MiseEnPageTexte, ParagraphWidthWrapsAndSetsTheBoxWidth) {
    const uint32_t s = Style(1000, 1000, 1.5);
    // 52 points a line: five characters, the blank hanging.
    const uint32_t id = NouveauTexte(u"aaaa bbbb cccc", {0, 0, 0}, {0, 1000, 0}, {1, 0, 0}, s);
    Txt(id)->SetLargeurParagraphe(2600);
    double w = 0;
    int32_t n = 0;
    double largeurs[3] = {};
    int32_t debuts[3] = {};
    Txt(id)->LargeurTexteNBLigne(&w, &n, largeurs, debuts, 3);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(debuts[1], 5);
    EXPECT_EQ(debuts[2], 10);
    // Wrapped lines and the paragraph's last line count as the paragraph.
    EXPECT_DOUBLE_EQ(largeurs[0], 52.0);
    EXPECT_DOUBLE_EQ(largeurs[2], 52.0);
    XPoint3 c[4];
    Txt(id)->Get4Pt(c);
    EXPECT_NEAR(c[3].x - c[0].x, 1.5 * 2600, 1e-6);

    // A line that ends with a return counts as measured.
    const uint32_t retour = NouveauTexte(u"aa\rbbbb cccc", {0, 0, 0}, {0, 1000, 0}, {1, 0, 0}, s);
    Txt(retour)->SetLargeurParagraphe(2600);
    Txt(retour)->LargeurTexteNBLigne(&w, &n, largeurs, debuts, 3);
    EXPECT_EQ(n, 3);
    EXPECT_DOUBLE_EQ(largeurs[0], 20.0);

    // Without a paragraph width only returns and line feeds end lines; a
    // return and line feed together end one.
    const uint32_t libre =
        NouveauTexte(u"aaaa bbbb cccc\r\nd\re", {0, 0, 0}, {0, 1000, 0}, {1, 0, 0}, s);
    Txt(libre)->LargeurTexteNBLigne(&w, &n, largeurs, debuts, 3);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(debuts[1], 16);
    EXPECT_DOUBLE_EQ(largeurs[0], 140.0);
}

TEST_F(MiseEnPageTexte, ATextFollowsItsStylesHeightUnlessItKeepsItsOwn) {
    const uint32_t s = Style(1000, 1000);
    const uint32_t suit = NouveauTexte(u"ab", {0, 0, 0}, {0, 1000, 0}, {1, 0, 0}, s);
    const uint32_t propre = NouveauTexte(u"ab", {0, 0, 0}, {0, 1000, 0}, {1, 0, 0}, s, 0, true);
    StyleDe(s)->SetHauteurTexte(3000);
    StyleDe(s)->SetInterligne(3000);
    Txt(suit)->CalculEncombrement();
    Txt(propre)->CalculEncombrement();
    EXPECT_NEAR(Txt(suit)->GetVecHauteurStocke().Norme(), 3000.0, 1e-9);
    EXPECT_NEAR(Txt(propre)->GetVecHauteurStocke().Norme(), 1000.0, 1e-9);
    XPoint3 c[4];
    Txt(suit)->Get4Pt(c);
    ExpectPoint(c[0], 0, 3000, 0, 1e-6);
    ExpectPoint(c[3], 3000, 3000, 0, 1e-6);
}

TEST_F(MiseEnPageTexte, ReferencePointsAndNearestCorner) {
    const uint32_t s = Style(1000, 1000);
    const uint32_t id = NouveauTexte(u"abcd", {0, 0, 0}, {0, 1000, 0}, {1, 0, 0}, s);
    XPoint3 p(7, 7, 7);
    EXPECT_EQ(Txt(id)->GetPt(&p, 14), -1);
    ExpectPoint(p, 7, 7, 7);
    XPoint3 centre;
    ASSERT_EQ(Txt(id)->GetPt(&centre, 5), 0);
    ExpectPoint(centre, 1000, 375, 0, 1e-9);
    EXPECT_EQ(Txt(id)->CoinProche(&centre), 5u);
    // Attached at its centre, the origin lies on the centre and comes first.
    Txt(id)->SetAttachPt(5);
    XPoint3 o(0, 0, 0);
    EXPECT_EQ(Txt(id)->CoinProche(&o), 0u);
}

TEST_F(MiseEnPageTexte, DistanceAndNearestPoint) {
    const uint32_t s = Style(2000, 2000);
    // Box (0, -250) to (2000, 1000) as in the first test.
    const uint32_t id = NouveauTexte(u"abcd", {0, 0, 0}, {0, 1000, 0}, {1, 0, 0}, s, 0, true);
    XPoint3 dedans(500, 500, 0);
    EXPECT_TRUE(Txt(id)->Contient(dedans));
    EXPECT_EQ(Txt(id)->DistPtElem(&dedans), 0.0);
    // Beyond the top-right corner: the distance to the right edge's line,
    // measured perpendicular to it outside the edge.
    XPoint3 loin(2100, 1300, 0);
    EXPECT_FALSE(Txt(id)->Contient(loin));
    EXPECT_NEAR(Txt(id)->DistPtElem(&loin), 100.0, 1e-9);
    XPoint3 q = loin;
    Txt(id)->PointProche(&q);
    ExpectPoint(q, 2000, 1300, 0, 1e-9);
    // A point above the plane but over the box stays where it is.
    XPoint3 dessus(500, 500, 800);
    Txt(id)->PointProche(&dessus);
    ExpectPoint(dessus, 500, 500, 800);
}

struct Placement {
    const char* nom;
    XVecteur3 h, w;
};

TEST_F(MiseEnPageTexte, DrawsTurnedMirroredAndShearedTextsLineByLine) {
    ConvertisseurInstalle convertisseur;
    const uint32_t s = Style(1000, 1500);
    const double c = std::cos(M_PI / 6), d = std::sin(M_PI / 6);
    const Placement cas[] = {
        {"turned", XVecteur3(-d, c, 0) * 1000.0, XVecteur3(c, d, 0)},
        {"mirrored", XVecteur3(0, 1000, 0), XVecteur3(-1, 0, 0)},
        {"sheared", XVecteur3(300, 1000, 0), XVecteur3(1, 0, 0)},
    };
    for (const Placement& p : cas) {
        SCOPED_TRACE(p.nom);
        const uint32_t id = NouveauTexte(u"ab\ncd", {10, 20, 0}, p.h, p.w, s, 5);
        Dessin dessin;
        Txt(id)->Trace(dessin.AsTDessin());
        ASSERT_EQ(dessin.textes.size(), 2u);
        EXPECT_EQ(dessin.textes[0].texte, "ab\n");
        EXPECT_EQ(dessin.textes[1].texte, "cd");
        const XPoint3 o = Txt(id)->GetOrigineTrace();
        ExpectPoint(dessin.textes[0].o, o.x, o.y, o.z, 1e-9);
        XVecteur3 h = p.h;
        h.Normer(1.0);
        const XPoint3 deux = o - h * 1500.0;
        ExpectPoint(dessin.textes[1].o, deux.x, deux.y, deux.z, 1e-9);
        // The vectors keep their directions: the device turns, mirrors and
        // shears the characters.
        EXPECT_NEAR(dessin.textes[0].h.Norme(), 1000.0, 1e-9);
        EXPECT_NEAR((dessin.textes[0].h ^ p.h).Norme(), 0.0, 1e-6);
        EXPECT_NEAR((dessin.textes[0].w ^ p.w).Norme(), 0.0, 1e-6);
        EXPECT_GT(dessin.textes[0].w * p.w, 0.0);
        EXPECT_EQ(dessin.Compte("seg"), 0u);  // no frame
    }
}

TEST_F(MiseEnPageTexte, TextSeenEdgeOnDrawsItsSkeleton) {
    ConvertisseurInstalle convertisseur;
    const uint32_t s = Style(1000, 1000);
    // Standing in the plane y = 0, seen from above.
    const uint32_t id = NouveauTexte(u"ab\n\ncde", {0, 0, 0}, {0, 0, 1000}, {1, 0, 0}, s);
    Dessin dessin;
    Txt(id)->Trace(dessin.AsTDessin());
    EXPECT_TRUE(dessin.textes.empty());
    // One baseline segment per non-empty line, one up to the top of the
    // first line.
    EXPECT_EQ(dessin.Compte("seg"), 3u);
    // Seen from the front it draws its lines, the empty one as its line
    // feed.
    Dessin face;
    face.normaleVue = XVecteur3(0, -1, 0);
    Txt(id)->Trace(face.AsTDessin());
    ASSERT_EQ(face.textes.size(), 3u);
    EXPECT_EQ(face.textes[1].texte, "\n");
    // A framed text adds its box.
    Txt(id)->SetEncadrement(2);
    Dessin cadre;
    cadre.normaleVue = XVecteur3(0, -1, 0);
    Txt(id)->Trace(cadre.AsTDessin());
    EXPECT_EQ(cadre.Compte("seg"), 4u);
}

TEST_F(MiseEnPageTexte, ExplosionEmitsFrameStyleAndOneTextPerLine) {
    const uint32_t s = Style(1000, 1200);
    const uint32_t id = NouveauTexte(u"ab\r\rcd", {0, 0, 0}, {0, 1000, 0}, {1, 0, 0}, s);
    Txt(id)->SetEncadrement(2);
    Enregistreur v;
    Txt(id)->DoExplosion(v);
    // A line's characters end with its return: the empty line is one.
    const std::vector<std::string> attendu = {"seg",    "seg",   "seg",      "seg",
                                              "style",  "style", "txt ab\r", "style",
                                              "txt \r", "style", "txt cd"};
    EXPECT_EQ(v.appels, attendu);
    ASSERT_EQ(v.textes.size(), 3u);
    ExpectPoint(v.textes[1].o, 0, -1200, 0, 1e-9);
    ExpectPoint(v.textes[2].o, 0, -2400, 0, 1e-9);

    // An empty text explodes into its skeleton: the segment up to the top
    // of its first line.
    const uint32_t vide = NouveauTexte(u"", {0, 0, 0}, {0, 1000, 0}, {1, 0, 0}, s);
    Enregistreur w;
    Txt(vide)->DoExplosion(w);
    ASSERT_EQ(w.segments.size(), 1u);
    ExpectPoint(w.segments[0].second, 0, 1000, 0, 1e-9);
}

TEST_F(MiseEnPageTexte, LayoutIsKeptWithTheText) {
    ConvertisseurInstalle convertisseur;
    const uint32_t s = Style(1000, 1000);
    const uint32_t id = NouveauTexte(u"ab\ncd", {0, 0, 0}, {0, 1000, 0}, {1, 0, 0}, s);
    Dessin dessin;
    Txt(id)->Trace(dessin.AsTDessin());
    const int apres = mise.couper;
    ASSERT_GT(apres, 0);
    for (int i = 0; i < 3; ++i)
        Txt(id)->Trace(dessin.AsTDessin());
    EXPECT_EQ(mise.couper, apres);
    // A new height does not break lines differently without a paragraph.
    StyleDe(s)->SetHauteurTexte(1200);
    Txt(id)->Trace(dessin.AsTDessin());
    EXPECT_EQ(mise.couper, apres);
    // A new text, font or layout service lays it out again.
    Txt(id)->SetTexte(u"xyz");
    Txt(id)->Trace(dessin.AsTDessin());
    EXPECT_EQ(mise.couper, apres + 1);
    StyleDe(s)->SetPoliceName("Helvetica");
    Txt(id)->Trace(dessin.AsTDessin());
    EXPECT_EQ(mise.couper, apres + 2);
    EXPECT_EQ(mise.dernierePolice, "Helvetica");
    kiv::platform::SetMiseEnPageTexte(&mise);
    Txt(id)->Trace(dessin.AsTDessin());
    EXPECT_EQ(mise.couper, apres + 3);
}

TEST_F(MiseEnPageTexte, TextsOfManyLinesBeyondTheKeptLayout) {
    const uint32_t s = Style(1000, 1000);
    std::u16string lignes;
    for (int i = 0; i < Texte::kLignesCache + 10; ++i)
        lignes += i % 2 == 0 ? u"ab\n" : u"abcd\n";
    lignes += u"z";
    const uint32_t id = NouveauTexte(lignes, {0, 0, 0}, {0, 1000, 0}, {1, 0, 0}, s);
    int32_t n = 0;
    double w = 0;
    Txt(id)->LargeurTexteNBLigne(&w, &n);
    EXPECT_EQ(n, Texte::kLignesCache + 11);
    EXPECT_DOUBLE_EQ(w, 2000.0);
    Enregistreur v;
    Txt(id)->DoExplosion(v);
    EXPECT_EQ(v.textes.size(), size_t(n));
    EXPECT_EQ(v.textes.back().texte, "z");
}

TEST_F(MiseEnPageTexte, AscentAndWidthFromTheFontMetrics) {
    const uint32_t s = Style(1000, 1000);
    const uint32_t id = NouveauTexte(u"ab\rabcd", {0, 0, 0}, {0, 1000, 0}, {1, 0, 0}, s);
    // Without a measurer of fonts, the whole height.
    EXPECT_DOUBLE_EQ(Txt(id)->GetAscent(), 1000.0);
    kiv::elements::MesurePoliceMiseEnPage mesure;
    kiv::elements::SetMesurePolice(&mesure);
    EXPECT_DOUBLE_EQ(Txt(id)->GetAscent(), 750.0);
    kiv::elements::SetMesurePolice(nullptr);
    // The widest line at size 128, scaled to the style's height.
    EXPECT_DOUBLE_EQ(Txt(id)->LargeurTexte(), 2000.0);
    const uint32_t vide = NouveauTexte(u"\r", {0, 0, 0}, {0, 1000, 0}, {1, 0, 0}, s);
    EXPECT_DOUBLE_EQ(Txt(vide)->LargeurTexte(), 1000.0);
}

TEST_F(MiseEnPageTexte, CutTestAgainstTheWorkingPlane) {
    ConvertisseurInstalle convertisseur;
    const uint32_t s = Style(1000, 1000);
    Dessin dessin;  // working plane z = 0
    const uint32_t debout = NouveauTexte(u"ab", {0, 0, -500}, {0, 0, 1000}, {1, 0, 0}, s);
    const uint32_t dessus = NouveauTexte(u"ab", {0, 0, 500}, {0, 1000, 0}, {1, 0, 0}, s);
    EXPECT_EQ(Txt(debout)->CoupeGreen(dessin.AsTDessin()), 1);
    EXPECT_EQ(Txt(dessus)->CoupeGreen(dessin.AsTDessin()), 0);
    EXPECT_EQ(Txt(debout)->GetEncadrement(), 1);
}

}  // namespace
