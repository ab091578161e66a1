// The lasso move through the document: a box dragged, then a displacement
// dragged; what lies inside moves, walls with their openings and frames,
// segment ends one by one; elements with a history and texts only partly
// inside stay; a box without volume moves nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "elements/Texte.h"
#include "foundation/Alerte.h"
#include "tools/FoncCrBloc.h"
#include "tools/FoncCrTexte.h"
#include "tools/FoncDeformerBlocLasso.h"
#include "tools/OuvertureHarness.h"
#include "values/ElemParam.h"
#include "values/ProjParam.h"

namespace {

class Lasso : public OuvertureHarness {
protected:
    void SetUp() override {
        OuvertureHarness::SetUp();
        Historiques(false);
        BlocParam& p = *prefs->fBlocParam;
        p.fAlignement = 2;
        p.fJonctionDebut = 2;
        p.fJonctionFin = 2;
        p.fLargeur = EULBDD(20000);
        prefs->fSelectParam->fSlsb = ELBDD(-200000);
        prefs->fSelectParam->fSlsh = ELBDD(600000);
        Bibliotheque(XVecteur3(90000, 5000, 210000));
        // The work plane (z = 0) cuts the walls, which stand from -100000.
        mur = MurOutil({0, 0, -100000}, {500000, 0, -100000});
        Outil<FonctionT>(1121);
        EXPECT_EQ(Clic(XPoint3(250000, 5000, 0)), 0);
        const auto o = Ouvertures();
        EXPECT_EQ(o.size(), 1u);
        ouv = o.empty() ? 0 : o[0];
        EXPECT_EQ(Relacher(Sur(ouv, 1)), 0);
        const auto c = Cadres();
        EXPECT_EQ(c.size(), 1u);
        cadre = c.empty() ? 0 : c[0];
    }
    void TearDown() override {
        // The text to place is the program's: the next launch starts it
        // again from the sample text.
        gInputTexte.SetStr("");
        OuvertureHarness::TearDown();
    }
    uint32_t MurOutil(const XPoint3& a, const XPoint3& b) {
        Outil<FoncCrBloc>(1000);
        Clic(a);
        Clic(b);
        const auto m = DuType(ElemType::kBloc);
        return m.empty() ? 0 : m.back();
    }
    // The lasso from a to b, then the move from c to d.
    int16_t Deplacer(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
        Outil<FoncDeformerBlocLasso>(1014);
        Clic(a);
        Lacher(b);
        Clic(c);
        return Lacher(d);
    }
    // The release at p after a drag from the press.
    int16_t Lacher(const XPoint3& p) {
        InterfaceFonction* t = doc->FonctionActive();
        fPixel += 5;
        t->SetLastPntS(XPoint2(fPixel, fPixel), Libre(p), base, nullptr);
        t->fPointCourant = p;
        t->fClicPrecedent = t->fDernierClic;
        t->fDernierClic = p;
        t->fClicPrecedentVue = t->fDernierClicVue;
        t->fPointVue = {fPixel, fPixel};
        t->fDernierClicVue = t->fPointVue;
        return t->DoMouseUp();
    }
    static PntC Libre(const XPoint3& p) {
        PntC c;
        c.Init(&p);
        return c;
    }
    XPoint3 Coin(uint32_t id, uint32_t n) {
        XPoint3 p;
        static_cast<BlocGeo*>(base->GetElem(id))->GetPt8(&p, n);
        base->Unlock();
        return p;
    }
    XPoint3 Origine(uint32_t id) {
        const XPoint3 p = static_cast<Accessoire*>(base->GetElem(id))->GetOrigineStockee();
        base->Unlock();
        return p;
    }
    uint32_t mur = 0, ouv = 0, cadre = 0;
};

// A wall wholly inside moves with its opening and the opening's frame; a
// segment with one end inside gets that end moved; a wall made with
// histories on and a text half inside stay. One undo puts all back.
TEST_F(Lasso, WhatLiesInsideMovesWithItsOpeningsAndFrames) {
    ASSERT_NE(cadre, 0u);
    Outil<FonctionT>(1200);
    Clic(XPoint3(100000, 30000, 0));
    Clic(XPoint3(100000, 200000, 0));
    ASSERT_EQ(Segments().size(), 1u);
    const uint32_t seg = Segments()[0].id;
    Historiques(true);
    const uint32_t avecHistoire = MurOutil({50000, -40000, -100000}, {450000, -40000, -100000});
    Historiques(false);
    gInputTexte.SetStr("Lasso");
    Outil<FoncCrTexte>(1400);
    Clic(XPoint3(545000, 30000, 0));
    const auto textes = DuType(ElemType::kTexte);
    ASSERT_EQ(textes.size(), 1u);
    XPoint3 tMin, tMax;
    static_cast<Texte*>(base->GetElem(textes[0]))->GetEncombrement(&tMin, &tMax);
    base->Unlock();
    ASSERT_LT(tMin.x, 550000);
    ASSERT_GT(tMax.x, 550000);
    const XPoint3 texte0 = static_cast<Texte*>(base->GetElem(textes[0]))->GetOrigineStockee();
    base->Unlock();

    XPoint3 avant[3][8];
    const uint32_t ids[3] = {mur, ouv, avecHistoire};
    for (int k = 0; k < 3; ++k)
        for (uint32_t n = 0; n < 8; ++n) avant[k][n] = Coin(ids[k], n);
    const XPoint3 cadre0 = Origine(cadre);

    const XVecteur3 v(0, 100000, 0);
    EXPECT_EQ(Deplacer({-50000, -50000, 0}, {550000, 50000, 0}, {0, 0, 0}, XPoint3(0, 0, 0) + v), 0);
    for (uint32_t n = 0; n < 8; ++n) {
        ExpectPt(Coin(mur, n), avant[0][n] + v);
        ExpectPt(Coin(ouv, n), avant[1][n] + v);
        ExpectPt(Coin(avecHistoire, n), avant[2][n]);
    }
    ExpectPt(Origine(cadre), cadre0 + v);
    const auto s = Segments();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].id, seg);
    ExpectPt(s[0].a, XPoint3(100000, 130000, 0));
    ExpectPt(s[0].b, XPoint3(100000, 200000, 0));
    ExpectPt(static_cast<Texte*>(base->GetElem(textes[0]))->GetOrigineStockee(), texte0);
    base->Unlock();

    Annuler();
    for (uint32_t n = 0; n < 8; ++n) ExpectPt(Coin(mur, n), avant[0][n]);
    ExpectPt(Origine(cadre), cadre0);
    ExpectPt(Segments()[0].a, XPoint3(100000, 30000, 0));
}

// A box over one end of a wall stretches it; a text wholly inside moves.
TEST_F(Lasso, ABoxOverOneEndStretchesTheWall) {
    gInputTexte.SetStr("Lasso");
    Outil<FoncCrTexte>(1400);
    Clic(XPoint3(450000, 100000, 0));
    const auto textes = DuType(ElemType::kTexte);
    ASSERT_EQ(textes.size(), 1u);
    const XVecteur3 v(100000, 0, 0);
    EXPECT_EQ(Deplacer({400000, -50000, 0}, {2000000, 150000, 0}, {0, 0, 0}, XPoint3(0, 0, 0) + v), 0);
    double xMin = 1e20, xMax = -1e20;
    for (uint32_t n = 0; n < 8; ++n) {
        xMin = std::min(xMin, Coin(mur, n).x);
        xMax = std::max(xMax, Coin(mur, n).x);
    }
    EXPECT_NEAR(xMin, 0, 1e-6);
    EXPECT_NEAR(xMax, 600000, 1e-6);
    // The opening, left of the box, stays where it was.
    EXPECT_LT(Coin(ouv, 1).x, 400000);
    ExpectPt(static_cast<Texte*>(base->GetElem(textes[0]))->GetOrigineStockee(), XPoint3(550000, 100000, 0));
    base->Unlock();
}

// What the user does not see stays: a segment hidden by the hide command
// and one on a hidden layer keep their ends, while a shown one beside them
// in the box moves.
TEST_F(Lasso, WhatIsNotShownStays) {
    const struct {
        const char* cas;
        uint32_t drapeau;
    } cas[] = {{"hidden", ElemFlag::kNonCache}, {"on a hidden layer", ElemFlag::kCalqueAffiche}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        Outil<FonctionT>(1200);
        Clic(XPoint3(100000, 30000, 0));
        Clic(XPoint3(100000, 40000, 0));
        const uint32_t seg = Segments().back().id;
        base->GetElem(seg)->FlagOFF(c.drapeau);
        base->Unlock();
        Outil<FonctionT>(1200);
        Clic(XPoint3(200000, 30000, 0));
        Clic(XPoint3(200000, 40000, 0));
        const uint32_t vu = Segments().back().id;
        EXPECT_EQ(Deplacer({-50000, -50000, 0}, {550000, 50000, 0}, {0, 0, 0}, {0, 100000, 0}), 0);
        for (const auto& s : Segments()) {
            if (s.id == seg) {
                ExpectPt(s.a, XPoint3(100000, 30000, 0));
                ExpectPt(s.b, XPoint3(100000, 40000, 0));
            } else if (s.id == vu) {
                ExpectPt(s.a, XPoint3(200000, 130000, 0));
            }
        }
        Annuler();
    }
}

// A box of no width moves nothing and says so.
TEST_F(Lasso, AFlatBoxMovesNothing) {
    const XPoint3 c1 = Coin(mur, 1);
    (*driver)->User().messageLines.clear();
    EXPECT_EQ(Deplacer({-50000, 0, 0}, {550000, 0, 0}, {0, 0, 0}, {0, 100000, 0}), -1);
    EXPECT_EQ((*driver)->MessageLine(doc), GetKivMessage(5));
    ExpectPt(Coin(mur, 1), c1);
    EXPECT_EQ(doc->FonctionActive()->GetEtape(), 0);
}

}  // namespace
