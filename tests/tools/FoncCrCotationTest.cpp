// The dimension tools through the document: the dimension between two
// points, the automatic chains of a cut line, the chain of picked points,
// the radius and the angle, with their records with and without history
// and one undo per command; then the tools that move, reset, delete and
// turn dimension texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "elements/Cercle.h"
#include "elements/CotationA.h"
#include "elements/CotationL.h"
#include "elements/StyleCotation.h"
#include "platform/qt/InputState.h"
#include "tools/ContourHarness.h"
#include "tools/FoncCrCotation.h"
#include "tools/FoncDepTextCot.h"

namespace {

class OutilsCotation : public ContourHarness {
protected:
    void SetUp() override {
        ContourHarness::SetUp();
        cota = prefs->fCotaParam;
    }
    // History toggle of the document and keep-history box of the palette.
    void Garder(bool document, bool palette) {
        Historiques(document);
        cota->fHistorique = palette ? 1 : 0;
    }
    std::vector<uint32_t> Lineaires() { return Vivants(ElemType::kCotationL); }
    std::vector<double> Longueurs(uint32_t id) {
        std::vector<double> l;
        auto* c = static_cast<CotationL*>(base->GetElem(id));
        for (uint32_t i = 1; i <= c->GetNbSousCotL(); ++i) l.push_back(c->GetSousCotL(i)->longueur);
        base->Unlock();
        return l;
    }
    XVecteur2 Decalage(uint32_t id, uint32_t i) {
        auto* c = static_cast<CotationL*>(base->GetElem(id));
        const XVecteur2 d = c->GetSousCotL(i)->decalage;
        base->Unlock();
        return d;
    }
    int16_t Style(uint32_t id) {
        auto* c = static_cast<Cotation*>(base->GetElem(id));
        const int16_t s = c->GetStyleIndex();
        base->Unlock();
        return s;
    }
    // Segments across the x axis at these abscissas, from y = -5000 to 5000.
    std::vector<uint32_t> Murs(std::initializer_list<double> x) {
        std::vector<uint32_t> ids;
        for (double v : x) ids.push_back(Segment(XPoint3(v, -5000, 0), XPoint3(v, 5000, 0)));
        return ids;
    }
    // A chain dimension without history through these points on the x axis,
    // its line at y = -3000.
    uint32_t ChaineLibre(std::initializer_list<double> x) {
        Garder(false, false);
        Outil<FoncCrCotChaine>(1502);
        for (double v : x) Clic(XPoint3(v, 0, 0));
        Clic(XPoint3(*(x.end() - 1), 0, 0), true);
        Clic(XPoint3(*(x.end() - 1), -3000, 0));
        return Lineaires().back();
    }

    CotaParam* cota = nullptr;
};

// 1500: 588 bytes in a file with its history (kept by either switch), 304
// without; one undo removes it; two equal points make none.
TEST_F(OutilsCotation, DimensionBetweenTwoPoints) {
    struct Cas {
        bool document, palette;
        uint32_t taille;
    };
    for (const Cas& k : {Cas{false, true, 588}, Cas{true, false, 588}, Cas{false, false, 304}}) {
        Garder(k.document, k.palette);
        Outil<FoncCrCotation>(1500);
        const size_t avant = Lineaires().size();
        EXPECT_EQ(Clic(XPoint3(0, 0, 0)), 0);
        EXPECT_EQ(Clic(XPoint3(100000, 0, 0)), 0);
        EXPECT_EQ(Clic(XPoint3(50000, 30000, 0)), 0);
        const auto l = Lineaires();
        ASSERT_EQ(l.size(), avant + 1);
        EXPECT_EQ(TailleFichier(l.back()), k.taille);
        EXPECT_EQ(Hist(l.back()).fonction, k.taille == 588 ? 1500u : 0u);
        EXPECT_EQ(Longueurs(l.back()), std::vector<double>{100000});
        Annuler();
        EXPECT_EQ(Lineaires().size(), avant);
    }
    Outil<FoncCrCotation>(1500);
    Clic(XPoint3(5, 5, 0));
    Clic(XPoint3(5, 5, 0));
    EXPECT_EQ(Clic(XPoint3(0, 900, 0)), -1);
    EXPECT_EQ(Message(), GetKivMessage(5));
    EXPECT_TRUE(Lineaires().empty());
}

// The automatic chain of a cut line: every crossing with 1501, only what
// is shown with 1516; a line that crosses nothing gives message 5. 1513 is
// no command of its own.
TEST_F(OutilsCotation, AutomaticDimensionsOfACutLine) {
    Murs({1000, 4000, 9000});
    const uint32_t cache = Murs({6000})[0];
    base->GetElem(cache)->FlagOFF(ElemFlag::kCalqueAffiche);
    base->Unlock();
    struct Cas {
        int16_t commande;
        std::vector<double> longueurs;
    };
    for (const Cas& k : {Cas{1501, {3000, 2000, 3000}}, Cas{1511, {3000, 2000, 3000}}, Cas{1516, {3000, 5000}},
                         Cas{1517, {3000, 5000}}}) {
        Outil<FoncCrCotAuto>(k.commande);
        Clic(XPoint3(0, 0, 0));
        Clic(XPoint3(10000, 0, 0));
        EXPECT_EQ(Clic(XPoint3(5000, -8000, 0)), 0) << k.commande;
        const uint32_t id = Lineaires().back();
        EXPECT_EQ(Longueurs(id), k.longueurs) << k.commande;
        EXPECT_EQ(Hist(id).fonction, uint32_t(k.commande));
        EXPECT_EQ(TailleFichier(id), 524 + 64 * k.longueurs.size());
    }
    Garder(false, false);
    Outil<FoncCrCotAuto>(1516);
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(10000, 0, 0));
    Clic(XPoint3(5000, -8000, 0));
    EXPECT_EQ(TailleFichier(Lineaires().back()), 240u + 2 * 64);
    // Crossing nothing.
    const size_t avant = Lineaires().size();
    Clic(XPoint3(0, 20000, 0));
    Clic(XPoint3(10000, 20000, 0));
    EXPECT_EQ(Clic(XPoint3(5000, 25000, 0)), -1);
    EXPECT_EQ(Message(), GetKivMessage(5));
    EXPECT_EQ(Lineaires().size(), avant);
    doc->DoMenuCommand(1513);
    (*driver)->Drain();
    EXPECT_EQ(doc->ActiveToolCommand(), 1516);
    char attendu[256];
    std::snprintf(attendu, sizeof attendu, GetKivMessage(161), 1513);
    EXPECT_EQ(Message(), attendu);
}

// 1512: one cut line, three chains placed by three clicks (every crossing,
// the walls, the overall length); one undo removes the three; the next click
// starts a new cut line.
TEST_F(OutilsCotation, ThreeChainsOfOneCutLine) {
    Murs({1000, 4000, 9000});
    auto* outil = Outil<FoncCrCotAuto3>(1512);
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(10000, 0, 0));
    for (double y : {-6000.0, -8000.0, -10000.0}) EXPECT_EQ(Clic(XPoint3(5000, y, 0)), 0) << y;
    auto l = Lineaires();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(Hist(l[0]).fonction, 1501u);
    EXPECT_EQ(Hist(l[1]).fonction, 1511u);
    EXPECT_EQ(Hist(l[2]).fonction, 1513u);
    // Three parallel segments: two sub-dimensions, then one overall.
    EXPECT_EQ(Longueurs(l[0]), (std::vector<double>{3000, 5000}));
    EXPECT_EQ(Longueurs(l[2]), std::vector<double>{8000});
    EXPECT_EQ(outil->GetPasse(), 1);
    EXPECT_EQ(outil->GetNbClics(), 0);
    // The next click is the start of a new cut line.
    Clic(XPoint3(0, 1000, 0));
    EXPECT_EQ(outil->GetNbClics(), 1);
    EXPECT_EQ(Lineaires().size(), 3u);
    Annuler();
    EXPECT_TRUE(Lineaires().empty());
}

// When the first pass makes nothing, the first chain that is made takes the
// undo snapshot: undoing it leaves the wall drawn before.
TEST_F(OutilsCotation, AFailedFirstPassDoesNotJoinThePreviousAction) {
    const auto murs = Murs({1000, 9000});
    auto montrer = [&](bool oui) {
        for (uint32_t id : murs) {
            ElemBase* e = base->GetElem(id);
            oui ? e->FlagON(ElemFlag::kCalqueAffiche) : e->FlagOFF(ElemFlag::kCalqueAffiche);
            base->Unlock();
        }
    };
    auto* outil = Outil<FoncCrCotAuto3>(1518);
    montrer(false);
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(10000, 0, 0));
    EXPECT_EQ(Clic(XPoint3(5000, -6000, 0)), -1);
    EXPECT_EQ(outil->GetPasse(), 2);
    // The layer shown again before the second chain is placed.
    montrer(true);
    EXPECT_EQ(Clic(XPoint3(5000, -8000, 0)), 0);
    EXPECT_EQ(Clic(XPoint3(5000, -10000, 0)), 0);
    auto l = Lineaires();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(Hist(l[0]).fonction, 1517u);
    EXPECT_EQ(Hist(l[1]).fonction, 1513u);
    Annuler();
    EXPECT_TRUE(Lineaires().empty());
    EXPECT_EQ(Segments().size(), 2u);
}

// The chain: A, B, C, then C again and the position make two
// sub-dimensions; 1514 then places the overall A-C at the next click; 1503
// uses style 4 whatever the palette says; the first point twice is no chain.
TEST_F(OutilsCotation, ChainedDimensions) {
    cota->fStyle.Set(2u);
    struct Cas {
        int16_t commande;
        bool garder;
        uint32_t taille;
        int16_t style;
    };
    for (const Cas& k : {Cas{1502, true, 132 * 3 + 392, 2}, Cas{1502, false, 240 + 64 * 2, 2},
                         Cas{1503, true, 132 * 3 + 392, 4}}) {
        Garder(false, k.garder);
        auto* outil = Outil<FoncCrCotChaine>(k.commande);
        EXPECT_EQ(Clic(XPoint3(0, 0, 0)), 0);
        EXPECT_EQ(Clic(XPoint3(3000, 500, 0)), 0);
        EXPECT_EQ(Clic(XPoint3(8000, -700, 0)), 0);
        EXPECT_EQ(outil->GetNbPoints(), 3u);
        EXPECT_EQ(Clic(XPoint3(8000, -700, 0), true), 0);
        EXPECT_TRUE(outil->ForceContrainte());
        EXPECT_EQ(Clic(XPoint3(8000, -4000, 0)), 0);
        const uint32_t id = Lineaires().back();
        EXPECT_EQ(Longueurs(id), (std::vector<double>{3000, 5000})) << k.commande;
        EXPECT_EQ(TailleFichier(id), k.taille);
        EXPECT_EQ(Style(id), k.style);
        EXPECT_EQ(Hist(id).fonction, k.garder ? uint32_t(k.commande) : 0u);
        EXPECT_FALSE(outil->ForceContrainte());
        EXPECT_EQ(outil->GetNbClics(), 0);
        // No chain is left to draw behind the cursor.
        EXPECT_EQ(outil->GetNbPoints(), 0u);
    }
    // 1514: the chain, then the overall dimension; one undo each.
    Garder(false, true);
    auto* outil = Outil<FoncCrCotChaine>(1514);
    const size_t avant = Lineaires().size();
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(3000, 0, 0));
    Clic(XPoint3(8000, 0, 0));
    Clic(XPoint3(8000, 0, 0), true);
    Clic(XPoint3(8000, -3000, 0));
    EXPECT_EQ(outil->GetMode(), 2);
    EXPECT_EQ(Clic(XPoint3(8000, -5000, 0)), 0);
    auto l = Lineaires();
    ASSERT_EQ(l.size(), avant + 2);
    EXPECT_EQ(Longueurs(l.back()), std::vector<double>{8000});
    EXPECT_EQ(Hist(l.back()).fonction, 1502u);
    EXPECT_EQ(outil->GetMode(), 1);
    EXPECT_EQ(outil->GetNbClics(), 0);
    Annuler();
    EXPECT_EQ(Lineaires().size(), avant + 1);
    // The first point again is no chain: the tool waits for a second point.
    auto* chaine = Outil<FoncCrCotChaine>(1502);
    Clic(XPoint3(0, 9000, 0));
    Clic(XPoint3(0, 9000, 0));
    EXPECT_EQ(chaine->GetNbPoints(), 1u);
    EXPECT_EQ(chaine->GetNbClics(), 1);
}

// The radius: a first click away from every circle gives message 5 and the
// tool waits; on the circle the second click places the radius in style 5
// with message 17 as its text, 520 bytes with history and 304 without.
TEST_F(OutilsCotation, RadiusOfACircle) {
    CercleCentreRayon(base, 10000);

    auto* outil = Outil<FoncCrCotRadial>(1505);
    Clic(XPoint3(5e6, 5e6, 0));
    EXPECT_EQ(Message(), GetKivMessage(5));
    EXPECT_EQ(outil->GetNbClics(), 0);
    EXPECT_EQ(doc->ActiveToolCommand(), 1505);
    struct Cas {
        int16_t commande;
        bool garder;
        uint32_t taille;
        double valeur;
    };
    for (const Cas& k : {Cas{1505, true, 520, 10000}, Cas{1507, false, 304, 20000}}) {
        Garder(false, k.garder);
        Outil<FoncCrCotRadial>(k.commande);
        EXPECT_EQ(Clic(XPoint3(10000, 0, 0)), 0);
        EXPECT_EQ(Clic(XPoint3(20000, 0, 0)), 0);
        const uint32_t id = Lineaires().back();
        EXPECT_EQ(TailleFichier(id), k.taille);
        EXPECT_EQ(Style(id), k.commande - 1499);
        EXPECT_EQ(Longueurs(id), std::vector<double>{k.valeur});
        auto* cot = static_cast<CotationL*>(base->GetElem(id));
        EXPECT_STREQ(cot->GetSousCotL(1)->texte, GetKivMessage(k.commande == 1505 ? 17 : 16));
        base->Unlock();
    }
}

// The angle: five clicks, 760 bytes with history and 340 without; no
// preview before the third click.
TEST_F(OutilsCotation, AngleOfFiveClicks) {
    for (bool garder : {true, false}) {
        Garder(false, garder);
        Outil<FoncCrCotAngle>(1508);
        Clic(XPoint3(0, 0, 0));
        Clic(XPoint3(10000, 0, 0));
        Clic(XPoint3(0, 10000, 0));
        Clic(XPoint3(5000, 5000, 0));
        EXPECT_EQ(Clic(XPoint3(7000, 7000, 0)), 0);
        const auto a = Vivants(ElemType::kCotationA);
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(TailleFichier(a.back()), garder ? 760u : 340u);
        auto* c = static_cast<CotationA*>(base->GetElem(a.back()));
        EXPECT_NEAR(c->GetAngle(), M_PI / 2, 1e-9);
        base->Unlock();
    }
    // No preview before the third click: the free room where a preview is
    // built stays as it was.
    auto libre = [&] {
        auto* p = static_cast<unsigned char*>(base->GetNouveau(64));
        const bool intact = p != nullptr && p[0] == 0xAB && p[63] == 0xAB;
        base->Unlock();
        return intact;
    };
    auto marquer = [&] {
        auto* p = static_cast<unsigned char*>(base->GetNouveau(64));
        std::memset(p, 0xAB, 64);
        base->Unlock();
    };
    InterfaceFonction* outil = doc->FonctionActive();
    XPoint3 curseur(3000, 9000, 0);
    for (int clics = 0; clics < 3; ++clics) {
        marquer();
        outil->Reticule(curseur);
        EXPECT_TRUE(libre()) << clics;
        Clic(XPoint3(clics * 10000.0, clics == 2 ? 10000.0 : 0.0, 0));
    }
    marquer();
    outil->Reticule(curseur);
    EXPECT_FALSE(libre());
    Outil<FoncCrCotAngle>(1508);
    // The vertex on the first side's point: no angle.
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(0, 10000, 0));
    Clic(XPoint3(5000, 5000, 0));
    EXPECT_EQ(Clic(XPoint3(7000, 7000, 0)), -1);
    EXPECT_EQ(Message(), GetKivMessage(5));
}

// 1509 moves the text under the cursor; with Option only along the line.
// A style that attaches texts at the end measures from the end point.
TEST_F(OutilsCotation, MovingADimensionText) {
    const uint32_t id = ChaineLibre({0, 4000});
    Outil<FoncDepTextCot>(1509);
    EXPECT_EQ(Clic(XPoint3(2000, -3000, 0)), 0);
    EXPECT_EQ(Clic(XPoint3(2500, -2000, 0)), 0);
    XVecteur2 d = Decalage(id, 1);
    EXPECT_NEAR(d.x, 500, 1e-6);
    EXPECT_NEAR(std::fabs(d.y), 1000, 1e-6);
    kiv::qt::InputState::Get().SetModifiers({.option = true});
    Clic(XPoint3(2500, -2000, 0));
    Clic(XPoint3(3500, 0, 0));
    kiv::qt::InputState::Get().Reset();
    const XVecteur2 e = Decalage(id, 1);
    EXPECT_NEAR(e.x, 1500, 1e-6);
    EXPECT_NEAR(e.y, d.y, 1e-6);
    Annuler();
    EXPECT_NEAR(Decalage(id, 1).x, 500, 1e-6);

    // The end-attached style.
    auto* styles = static_cast<SCotListe*>(base->GetListeStyleCot());
    styles->GetStyle(uint32_t(Style(id)))->FlagON(StyleCotation::kTextePerpendiculaire);
    styles->Unlock();
    auto* c = static_cast<CotationL*>(base->GetElem(id));
    c->ResetTextePosition(1);
    base->Unlock();
    Outil<FoncDepTextCot>(1509);
    Clic(XPoint3(4000, -3000, 0));
    Clic(XPoint3(4600, -3000, 0));
    EXPECT_NEAR(Decalage(id, 1).x, 600, 1e-6);
}

// A dimension with a history is its history's: 157, then message 5.
TEST_F(OutilsCotation, DimensionsWithAHistoryAreNotEditedByHand) {
    Garder(false, true);
    Outil<FoncCrCotation>(1500);
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(4000, 0, 0));
    Clic(XPoint3(2000, -3000, 0));
    const uint32_t id = Lineaires().back();
    for (int16_t commande : {1509, 1510, 1515}) {
        User().questions.clear();
        User().ScriptQuestion(kiv::platform::kCommandOK);
        Outil<FonctionT>(commande);
        Clic(XPoint3(2000, -3000, 0));
        if (commande == 1509) Clic(XPoint3(2500, -2000, 0));
        if (commande == 1510) Clic(XPoint3(2000, -3000, 0), true);
        ASSERT_EQ(User().questions.size(), 1u) << commande;
        EXPECT_EQ(User().questions[0].text, GetKivMessage(157));
        EXPECT_EQ(Message(), GetKivMessage(5));
    }
    EXPECT_NEAR(Decalage(id, 1).x, 0, 1e-9);
}

// 1510 dragged around part of a chain resets only the sub-dimensions whose
// two points lie inside, and leaves dimensions with a history alone; a click
// resets the sub-dimension whose middle is nearest.
TEST_F(OutilsCotation, PuttingTextsBack) {
    const uint32_t id = ChaineLibre({0, 4000, 8000});
    // A dimension with a history inside the box.
    Garder(false, true);
    Outil<FoncCrCotation>(1500);
    Clic(XPoint3(1000, 0, 0));
    Clic(XPoint3(3000, 0, 0));
    Clic(XPoint3(2000, -3000, 0));
    const uint32_t garde = Lineaires().back();
    ASSERT_NE(garde, id);
    for (auto [cot, i] : {std::pair{id, 1u}, std::pair{id, 2u}, std::pair{garde, 1u}}) {
        auto* c = static_cast<CotationL*>(base->GetElem(cot));
        c->GetSousCotL(i)->decalage = XVecteur2(700, 700);
        base->Unlock();
    }
    Outil<FoncCentreTextCot>(1510);
    auto* outil = doc->FonctionActive();
    Clic(XPoint3(-1000, -4000, 0));
    // Released at a point of its own.
    {
        auto* t = static_cast<FoncCentreTextCot*>(outil);
        PntC c;
        const XPoint3 p(5000, -2000, 0);
        c.Init(&p);
        t->fPointVue = {900, 900};
        t->SetLastPntS(XPoint2(900, 900), c, base, nullptr);
        t->fDernierClic = p;
        EXPECT_EQ(t->DoMouseUp(), 0);
    }
    EXPECT_NEAR(Decalage(id, 1).x, 0, 1e-9);
    EXPECT_NEAR(Decalage(id, 2).x, 700, 1e-9);
    EXPECT_NEAR(Decalage(garde, 1).x, 700, 1e-9);
    Annuler();
    EXPECT_NEAR(Decalage(id, 1).x, 700, 1e-9);
}

// 1515 at the inner point of a two-part chain leaves one part as long as
// both; again, it is refused.
TEST_F(OutilsCotation, DeletingAChainPoint) {
    const uint32_t id = ChaineLibre({0, 3000, 8000});
    Outil<FoncSupSousCot>(1515);
    EXPECT_EQ(Clic(XPoint3(3000, -3000, 0)), 0);
    EXPECT_EQ(Longueurs(id), std::vector<double>{8000});
    EXPECT_EQ(TailleFichier(id), 240u + 64);
    EXPECT_EQ(Clic(XPoint3(3000, -3000, 0)), -1);
    EXPECT_EQ(Longueurs(id), std::vector<double>{8000});
    Annuler();
    Annuler();
    EXPECT_EQ(Longueurs(id), (std::vector<double>{3000, 5000}));
}

// 1519 twice gives the dimension back; each turn is an undo step.
TEST_F(OutilsCotation, TurningADimensionOver) {
    const uint32_t id = ChaineLibre({0, 4000});
    Outil<FoncRetournerCot>(1519);
    EXPECT_EQ(Clic(XPoint3(2000, -3000, 0)), 0);
    EXPECT_TRUE((Flags(id) & CotationL::kRetourne) != 0);
    EXPECT_EQ(Clic(XPoint3(2000, -3000, 0)), 0);
    EXPECT_FALSE((Flags(id) & CotationL::kRetourne) != 0);
    Annuler();
    EXPECT_TRUE((Flags(id) & CotationL::kRetourne) != 0);
    // Nothing there: no change, no failure.
    EXPECT_EQ(Clic(XPoint3(9e6, 9e6, 0)), 0);

    // With a selection the command turns every selected linear dimension at
    // once, makes no tool and leaves an angle alone; one undo turns them back.
    const uint32_t deux = ChaineLibre({0, 4000, 9000});
    Outil<FoncCrCotAngle>(1508);
    for (const XPoint3& p : {XPoint3(0, 20000, 0), XPoint3(10000, 20000, 0), XPoint3(0, 30000, 0),
                             XPoint3(5000, 25000, 0), XPoint3(7000, 27000, 0)})
        Clic(p);
    const uint32_t angle = Vivants(ElemType::kCotationA).back();
    // A dimension deleted while selected is not turned with the others.
    const uint32_t mort = ChaineLibre({0, 3000});
    Outil<FoncCrCotAngle>(1508);
    for (uint32_t e : {id, deux, angle, mort}) {
        base->GetElem(e)->FlagON(ElemFlag::kSelection);
        base->Unlock();
    }
    base->GetElem(mort)->Tuer(0);
    base->Unlock();
    const uint32_t angleAvant = Flags(angle) & 0x80000000u;
    ASSERT_TRUE((*driver)->Command(1519));
    (*driver)->Drain();
    EXPECT_EQ(doc->ActiveToolCommand(), 1508);
    EXPECT_EQ(Flags(id) & CotationL::kRetourne, 0u);
    EXPECT_NE(Flags(deux) & CotationL::kRetourne, 0u);
    EXPECT_EQ(Flags(angle) & 0x80000000u, angleAvant);
    EXPECT_EQ(Flags(mort) & CotationL::kRetourne, 0u);
    Annuler();
    EXPECT_NE(Flags(id) & CotationL::kRetourne, 0u);
    EXPECT_EQ(Flags(deux) & CotationL::kRetourne, 0u);
}

// A dimension remembered under the cursor and deleted since is left alone:
// moving a text and turning over act on the dimension at the click instead.
TEST_F(OutilsCotation, ADeletedTargetIsNotEdited) {
    // Two-point chains, each on a line of its own, at y - 3000.
    auto chaine = [&](double y) {
        Garder(false, false);
        Outil<FoncCrCotChaine>(1502);
        Clic(XPoint3(0, y, 0));
        Clic(XPoint3(4000, y, 0));
        Clic(XPoint3(4000, y, 0), true);
        Clic(XPoint3(4000, y - 3000, 0));
        return Lineaires().back();
    };
    auto survoler = [&](XPoint3 p) { doc->FonctionActive()->Reticule(p); };
    auto tuer = [&](uint32_t id) {
        base->GetElem(id)->Tuer(0);
        base->Unlock();
    };
    const uint32_t a = chaine(0);
    const uint32_t b = chaine(20000);
    const uint32_t c = chaine(40000);
    ASSERT_EQ(Lineaires().size(), 3u);

    Outil<FoncDepTextCot>(1509);
    survoler(XPoint3(2000, -3000, 0));
    tuer(a);
    EXPECT_EQ(Clic(XPoint3(2000, 17000, 0)), 0);
    EXPECT_EQ(Clic(XPoint3(2500, 17000, 0)), 0);
    EXPECT_NEAR(Decalage(a, 1).x, 0, 1e-9);
    EXPECT_NEAR(Decalage(b, 1).x, 500, 1e-6);

    Outil<FoncRetournerCot>(1519);
    survoler(XPoint3(2000, 17000, 0));
    tuer(b);
    EXPECT_EQ(Clic(XPoint3(2000, 37000, 0)), 0);
    EXPECT_EQ(Flags(b) & CotationL::kRetourne, 0u);
    EXPECT_NE(Flags(c) & CotationL::kRetourne, 0u);
}

}  // namespace
