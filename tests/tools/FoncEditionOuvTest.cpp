// The opening editing tools through the document: erasing an opening with
// its frame, taking its dimensions back into the settings, and moving its
// faces, recorded as a replay element when histories are on.
#include <gtest/gtest.h>

#include "database/Action.h"
#include "database/Regeneration.h"
#include "elements/MultiFace.h"
#include "foundation/Alerte.h"
#include "tools/FoncCrOuv.h"
#include "tools/FoncEffaceOuv.h"
#include "tools/OuvertureHarness.h"
#include "tools/RaccordBloc.h"

namespace {

class EditionOuv : public OuvertureHarness {
protected:
    void SetUp() override {
        OuvertureHarness::SetUp();
        mur = Mur({0, 0, -100000}, {500000, 0, -100000});
        // The openings span the work plane (z = 0), which the face picking
        // of the editing tools cuts.
        Reglages().fAllege.Set(50000.0);
    }
    uint32_t mur = 0;
};

// Moving an opening's jambs or the whole opening: a second click on its
// wall within the wall's ends is taken; one beside the wall, or one that
// would carry the opening across an end of the wall, is refused and the
// opening keeps its shape. The wall and the opening stay whole either way.
TEST_F(EditionOuv, EditsStayOnTheWall) {
    Historiques(true);
    struct Cas {
        int16_t commande;
        XPoint3 p2;
        bool pris;
        double x0, x1;  // the opening afterwards
    } cas[] = {
        {1101, {350000, 0, 0}, true, 180000, 350000},     // on the wall
        {1101, {350000, 200000, 0}, false, 180000, 320000},  // beside it
        {1101, {560000, 0, 0}, false, 180000, 320000},    // across its end
        {1101, {499000, 0, 0}, true, 180000, 499000},     // up to its end
        {1102, {350000, 0, 0}, true, 210000, 350000},
        {1102, {350000, -200000, 0}, false, 180000, 320000},
        {1102, {480000, 0, 0}, true, 340000, 480000},
        {1102, {520000, 0, 0}, false, 180000, 320000},
        {1122, {350000, 0, 0}, true, 210000, 350000},
        {1122, {350000, 0, 300000}, false, 180000, 320000},  // above the wall
        {1122, {520000, 0, 0}, false, 180000, 320000},
        {1122, {-10000, 0, 0}, false, 180000, 320000},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::to_string(c.commande) + " to " + std::to_string(c.p2.x) + "," +
                     std::to_string(c.p2.y) + "," + std::to_string(c.p2.z));
        const uint32_t o = Ouverture(250000);
        ASSERT_NE(o, 0u);
        auto* t = Outil<FoncDeformerOuv>(c.commande);
        Survoler(XPoint3(319000, 0, 0));
        ASSERT_EQ(t->fOuvID, o);
        ASSERT_EQ(Clic(XPoint3(320000, 0, 0)), 0);
        (*driver)->User().messageLines.clear();
        Survoler(c.p2);
        Clic(c.p2);
        const auto e = Etendue(o);
        EXPECT_NEAR(e.x0, c.x0, 1e-6);
        EXPECT_NEAR(e.x1, c.x1, 1e-6);
        auto* ouv = static_cast<Ouv*>(base->GetElem(o));
        EXPECT_TRUE(ouv->IsCoherent());
        auto* m = static_cast<Bloc*>(base->GetElem(mur));
        EXPECT_TRUE(m->IsCoherent());
        XPoint3 coin;
        m->GetPt8(&coin, 1);
        EXPECT_NEAR(coin.x, 500000, 1e-6);
        base->Unlock();
        if (!c.pris) {
            EXPECT_EQ((*driver)->MessageLine(), GetKivMessage(438));
            // The edit is still under way: a click on the wall finishes it.
            EXPECT_EQ(t->fNbClicsVoulus, 2);
            Survoler(XPoint3(330000, 0, 0));
            EXPECT_EQ(Clic(XPoint3(330000, 0, 0)), 0);
            EXPECT_NE(Etendue(o).x1, c.x1);
        }
        EXPECT_EQ(t->fNbClicsVoulus, 1);
        Outil<FoncEffaceOuv>(1117);
        EXPECT_EQ(Choisir(o), 0);
        ASSERT_TRUE(Ouvertures().empty());
    }
}

// The opening picked as the cursor passed over it is not taken by a click
// away from its wall.
TEST_F(EditionOuv, APickOffTheWallTakesNothing) {
    const uint32_t o = Ouverture(250000);
    for (int16_t commande : {1101, 1102, 1122}) {
        auto* t = Outil<FoncDeformerOuv>(commande);
        Survoler(XPoint3(319000, 0, 0));
        ASSERT_EQ(t->fOuvID, o);
        EXPECT_EQ(Clic(XPoint3(319000, 300000, 0)), 0);
        EXPECT_EQ(t->fNbClicsVoulus, 1) << commande;
        EXPECT_EQ((*driver)->MessageLine(), GetKivMessage(158)) << commande;
        EXPECT_NEAR(Etendue(o).x1, 320000, 1e-6);
    }
}

// 1117 removes the picked opening with its frame; the wall stays and its
// child chain no longer holds them.
TEST_F(EditionOuv, EraseRemovesTheOpeningWithItsFrame) {
    Bibliotheque(XVecteur3(90000, 5000, 100000));
    Historiques(true);
    Outil<FoncCrOuvHui>(1121);
    EXPECT_EQ(Clic(XPoint3(250000, 5000, 0)), 0);
    ASSERT_EQ(Ouvertures().size(), 1u);
    EXPECT_EQ(Relacher(Sur(Ouvertures()[0], 1)), 0);
    ASSERT_EQ(Cadres().size(), 1u);
    const uint32_t autre = Ouverture(100000);
    ASSERT_EQ(Ouvertures().size(), 2u);

    auto* t = Outil<FoncEffaceOuv>(1117);
    uint32_t masque = 0;
    EXPECT_TRUE(t->AvecSnapSpecial(&masque));
    EXPECT_EQ(masque, 0x202u);
    EXPECT_EQ(Choisir(Ouvertures()[0]), 0);
    EXPECT_TRUE(Cadres().empty());
    // The database is compacted: the other opening keeps its place in the
    // wall under its new number.
    const auto o = Ouvertures();
    ASSERT_EQ(o.size(), 1u);
    EXPECT_NEAR(Etendue(o[0]).x0, 100000 - 70000, 1e-6);
    ElemBase* m = base->GetElem(DuType(ElemType::kBloc)[0]);
    ASSERT_NE(m->GetFirstEnfant(), nullptr);
    EXPECT_EQ(m->GetFirstEnfant()->GetID(), o[0]);
    EXPECT_EQ(m->GetNextEnfant(m->GetFirstEnfant()), nullptr);
    base->Unlock();
    EXPECT_EQ(t->fOuvID, 0u);
    EXPECT_EQ(t->GetNbClics(), 0);
    (void)autre;
    // Undone as one action.
    Annuler();
    EXPECT_EQ(Ouvertures().size(), 2u);
    EXPECT_EQ(Cadres().size(), 1u);
}

// The wall's face mesh follows its openings: cut by a new opening, whole
// again once the opening is erased.
TEST_F(EditionOuv, TheWallsFaceMeshFollowsItsOpenings) {
    ASSERT_EQ(AjoutMultiface(base, 0, mur, 0), 0);
    auto points = [this] {
        const auto m = DuType(ElemType::kMultiFace);
        EXPECT_EQ(m.size(), 1u);
        if (m.empty())
            return 0u;
        const uint32_t n = static_cast<MultiFace*>(base->GetElem(m[0]))->GetNbPoint();
        base->Unlock();
        return n;
    };
    const uint32_t plein = points();
    ASSERT_GT(plein, 0u);
    const uint32_t o = Ouverture(250000);
    ASSERT_NE(o, 0u);
    const uint32_t troue = points();
    EXPECT_GT(troue, plein);
    Outil<FoncEffaceOuv>(1117);
    EXPECT_EQ(Choisir(o), 0);
    EXPECT_TRUE(Ouvertures().empty());
    EXPECT_EQ(points(), plein);
}

// A click with no opening under the cursor: message 159, nothing changes.
TEST_F(EditionOuv, NothingPicked) {
    Ouverture(250000);
    for (const int16_t commande : {1117, 1106, 1107}) {
        SCOPED_TRACE(commande);
        Outil<FoncEffaceOuv>(commande);
        const XPoint3 vide(250000, 900000, 0);
        Survoler(vide);
        EXPECT_EQ(Clic(vide), 0);
        EXPECT_EQ((*driver)->MessageLine(doc), GetKivMessage(159));
        EXPECT_EQ(Ouvertures().size(), 1u);
        (*driver)->Command(9998);
        (*driver)->Drain();
    }
}

// 1106 measures the picked opening into the settings, each length to the
// ten units as rint((d + 5) / 10) x 10; the lintel is sill + height.
TEST_F(EditionOuv, LoadingRoundsTheDimensions) {
    const struct {
        double largeur, attendue;
    } cas[] = {{120370, 120380}, {1203.7, 1210}, {1200, 1200}, {1210, 1220}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.largeur);
        Reglages().fLargeur.Set(c.largeur);
        Reglages().fHauteur.Set(120000.0);
        const uint32_t o = Ouverture(250000);
        ASSERT_NE(o, 0u);
        Reglages().fLargeur.Set(1.0);
        Reglages().fHauteur.Set(1.0);
        Reglages().fAllege.Set(0.0);
        auto* t = Outil<FoncReprendOuv>(1106);
        EXPECT_FALSE(t->EstRepetitive());
        EXPECT_EQ(Choisir(o), 0);
        EXPECT_EQ(Reglages().fLargeur.Get(), c.attendue);
        EXPECT_EQ(Reglages().fHauteur.Get(), 120000);
        EXPECT_EQ(Reglages().fAllege.Get(), 50000);
        EXPECT_EQ(Reglages().fLinteau.Get(), 170000);
        Reglages().fAllege.Set(50000.0);
    }
}

// 1106 also takes the opening's no-reveal mark.
TEST_F(EditionOuv, LoadingTakesTheRevealMark) {
    for (const uint8_t sans : {1, 0}) {
        Reglages().fOptionsOuv[4] = sans;
        const uint32_t o = Ouverture(250000);
        Reglages().fOptionsOuv[4] = sans != 0 ? 0 : 1;
        Outil<FoncReprendOuv>(1106);
        EXPECT_EQ(Choisir(o), 0);
        EXPECT_EQ(Reglages().fOptionsOuv[4], sans);
    }
}

// 1101 moves the jamb nearest the first click to the second click; 1102
// carries the opposite jamb along by the same amount, as the recorded edit
// replays. With histories on the edit is a replay element under the opening.
TEST_F(EditionOuv, MovingJambs) {
    Historiques(true);
    const struct {
        int16_t commande;
        double x0, x1;
    } cas[] = {{1102, 180000 + 100, 320000 + 100}, {1101, 180000, 320000 + 100}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.commande);
        const uint32_t o = Ouverture(250000);
        auto* t = Outil<FoncDeformerOuv>(c.commande);
        Survoler(XPoint3(319000, 0, 0));
        EXPECT_EQ(t->fOuvID, o);
        EXPECT_EQ(Clic(XPoint3(320000, 0, 0)), 0);
        EXPECT_EQ(t->fNbClicsVoulus, 2);
        Survoler(XPoint3(320100, 0, 0));
        EXPECT_EQ(Clic(XPoint3(320100, 0, 0)), 0);
        const auto e = Etendue(o);
        EXPECT_NEAR(e.x0, c.x0, 1e-6);
        EXPECT_NEAR(e.x1, c.x1, 1e-6);
        const auto a = Actions();
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(Pere(a.back()), o);
        EXPECT_EQ(NumFonction(a.back()), uint32_t(c.commande));
        EXPECT_EQ(t->fNbClicsVoulus, 1);
        EXPECT_EQ(t->fOuvID, 0u);
        // The edit replays with the wall.
        Regeneration::ExecuteAllHistorique(*base, 1);
        base->Unlock();
        EXPECT_NEAR(Etendue(o).x1, c.x1, 1e-6);
        // And undoes as one action.
        Annuler();
        EXPECT_NEAR(Etendue(o).x1, 320000, 1e-6);
        Annuler();
    }
}

// With histories off the opening keeps its new shape and no replay element
// is added.
TEST_F(EditionOuv, WithoutHistoriesNoReplayElement) {
    Historiques(false);
    const uint32_t o = Ouverture(250000);
    Outil<FoncDeformerOuv>(1101);
    Survoler(XPoint3(181000, 0, 0));
    EXPECT_EQ(Clic(XPoint3(180000, 0, 0)), 0);
    EXPECT_EQ(Clic(XPoint3(150000, 0, 0)), 0);
    EXPECT_NEAR(Etendue(o).x0, 150000, 1e-6);
    EXPECT_NEAR(Etendue(o).x1, 320000, 1e-6);
    EXPECT_TRUE(Actions().empty());
}

// 1122 moves the opening along its wall; with 'dupl' on an opening without
// history the picked opening stays and a moved copy is added, and on one
// with a history the tool refuses (message 157, then the tool's failure).
TEST_F(EditionOuv, MovingAndDuplicating) {
    Historiques(false);
    const uint32_t o = Ouverture(250000);
    Reglages().fOptionsOuv[5] = 1;
    Outil<FoncDeformerOuv>(1122);
    Survoler(XPoint3(250000, 0, 0));
    EXPECT_EQ(Clic(XPoint3(250000, 0, 0)), 0);
    EXPECT_EQ(Clic(XPoint3(300000, 0, 0)), 0);
    const auto v = Ouvertures();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(Etendue(o).x0, 180000, 1e-6);
    EXPECT_NEAR(Etendue(v[1]).x0, 230000, 1e-6);
    EXPECT_NEAR(Etendue(v[1]).x1, 370000, 1e-6);
    EXPECT_EQ(Pere(v[1]), mur);
    // One action: one undo removes the copy.
    Annuler();
    EXPECT_EQ(Ouvertures().size(), 1u);

    Historiques(true);
    const uint32_t h = Ouverture(100000);
    Outil<FoncDeformerOuv>(1122);
    Survoler(XPoint3(100000, 0, 0));
    EXPECT_EQ(Clic(XPoint3(100000, 0, 0)), 0);
    (*driver)->User().questions.clear();
    (*driver)->User().ScriptQuestion(kiv::platform::kCommandOK);
    EXPECT_EQ(Clic(XPoint3(120000, 0, 0)), -1);
    ASSERT_EQ((*driver)->User().questions.size(), 1u);
    EXPECT_EQ((*driver)->User().questions[0].text, GetKivMessage(157));
    EXPECT_EQ((*driver)->MessageLine(doc), GetKivMessage(5));
    EXPECT_EQ(Ouvertures().size(), 2u);
    EXPECT_NEAR(Etendue(h).x0, 30000, 1e-6);
    // Without 'dupl' it moves.
    Reglages().fOptionsOuv[5] = 0;
    Survoler(XPoint3(100000, 0, 0));
    EXPECT_EQ(Clic(XPoint3(100000, 0, 0)), 0);
    EXPECT_EQ(Clic(XPoint3(120000, 0, 0)), 0);
    EXPECT_NEAR(Etendue(h).x0, 50000, 1e-6);
}

// A first click with no opening picked: message 158, still waiting for it.
TEST_F(EditionOuv, DeformWithoutOpening) {
    Ouverture(250000);
    auto* t = Outil<FoncDeformerOuv>(1101);
    Survoler(XPoint3(250000, 900000, 0));
    EXPECT_EQ(Clic(XPoint3(250000, 900000, 0)), 0);
    EXPECT_EQ((*driver)->MessageLine(doc), GetKivMessage(158));
    EXPECT_EQ(t->fNbClicsVoulus, 1);
    EXPECT_EQ(t->GetNbClics(), 0);
}

}  // namespace
