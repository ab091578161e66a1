// The block editing tools through the document: faces pushed, sized and
// turned by the settings, recorded as a hidden replay element when
// histories are on and applied plainly when they are off, one undo step
// per edit either way; and the height dialog of three vertical edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "database/Regeneration.h"
#include "foundation/Alerte.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TWindow.h"
#include "platform/qt/WindowIds.h"
#include "tools/FoncDeformerBloc.h"
#include "tools/MurHarness.h"
#include "values/ProjParam.h"

namespace {

using kiv::platform::FourCharCode;

class DeformerBloc : public MurHarness {
protected:
    void SetUp() override {
        MurHarness::SetUp();
        Params().fLargeur = EULBDD(40000);
        // The work plane (z = 0) cuts the wall, as the face picking wants.
        mur = Mur({0, 0, -100000}, {400000, 0, -100000});
        ASSERT_NE(mur, 0u);
        prefs->fElargirBlocParam->fElargir = ELBDD(10000);
    }
    void TearDown() override {
        MurHarness::TearDown();
    }
    std::pair<double, double> Y() {
        double a = 1e20, b = -1e20;
        for (const XPoint3& p : Bas(mur)) {
            a = std::min(a, p.y);
            b = std::max(b, p.y);
        }
        return {a, b};
    }
    uint32_t mur = 0;
};

// The long face at y = 20000 pushed out or in by the distance, or the width
// across it set to 20 cm from it or about the middle; with histories on
// each edit is a hidden replay child of the wall that replays the same
// wall, with them off there is none; one undo gives the wall back.
TEST_F(DeformerBloc, FaceEditsFollowTheSettings) {
    const struct {
        int16_t commande;
        double distance;
        double y0, y1;
        uint32_t taille;
    } cas[] = {
        {1007, 10000, -20000, 30000, 192},
        {1013, 10000, -20000, 10000, 192},
        {1008, 20000, 0, 20000, 124},
        {1019, 20000, -10000, 10000, 124},
    };
    for (bool historiques : {true, false}) {
        Historiques(historiques);
        for (const auto& c : cas) {
            SCOPED_TRACE(std::to_string(c.commande) + (historiques ? " with histories" : " without"));
            prefs->fElargirBlocParam->fElargir = ELBDD(int32_t(c.distance));
            Outil<FoncDeformerBloc>(c.commande);
            EXPECT_EQ(Clic(XPoint3(200000, 19000, 0)), 0);
            EXPECT_NEAR(Y().first, c.y0, 1e-6);
            EXPECT_NEAR(Y().second, c.y1, 1e-6);
            const auto a = Actions();
            if (historiques) {
                ASSERT_EQ(a.size(), 1u);
                ElemBase* e = base->GetElem(a[0]);
                EXPECT_EQ(e->GetIDPere(), mur);
                EXPECT_FALSE(e->Is(ElemFlag::kIndependant));
                base->Unlock();
                EXPECT_EQ(TailleFichier(a[0]), c.taille);
                // The wall rebuilt from its history takes the edit again.
                Regeneration::ExecuteAllHistorique(*base, 1);
                base->Unlock();
                EXPECT_NEAR(Y().second, c.y1, 1e-6);
            } else {
                EXPECT_TRUE(a.empty());
            }
            Annuler();
            EXPECT_NEAR(Y().first, -20000, 1e-6);
            EXPECT_NEAR(Y().second, 20000, 1e-6);
            EXPECT_TRUE(Actions().empty());
        }
    }
}

// A wall kept without a history is never rebuilt, so an edit recorded
// under it would be made again by every replay: with histories on and
// automatic replay, a push or a turn is made once, there is no replay
// element, and one undo takes it back.
TEST_F(DeformerBloc, AnEditOfAWallWithoutHistoryIsMadeOnce) {
    Historiques(false);
    const uint32_t simple = Mur({0, 200000, -100000}, {400000, 200000, -100000});
    ASSERT_NE(simple, 0u);
    ASSERT_FALSE(B(simple)->HasHistorique());
    Historiques(true);
    prefs->fPrefSnap->fSwitch[PrefSnap::kAutoHist] = 1;
    prefs->fElargirBlocParam->fAngle = EAngle(15.0 * EAngle::kPi / 180.0);
    const XPoint3 clic(200000, 219000, 0);
    XPoint3 q = clic;
    const int32_t face = B(simple)->FaceProche(&q, doc->GetDessin(), 0);
    ASSERT_GE(face, 0);
    auto yMax = [&] {
        double y = -1e20;
        for (const XPoint3& p : Bas(simple)) y = std::max(y, p.y);
        return y;
    };
    const XVecteur3 avant = B(simple)->GetNormal(uint32_t(face));

    Outil<FoncDeformerBloc>(1007);
    EXPECT_EQ(Clic(clic), 0);
    EXPECT_NEAR(yMax(), 230000, 1e-6);
    EXPECT_TRUE(Actions().empty());
    Regeneration::ExecuteAllHistorique(*base, 1);
    base->Unlock();
    EXPECT_NEAR(yMax(), 230000, 1e-6);
    Annuler();
    EXPECT_NEAR(yMax(), 220000, 1e-6);

    Outil<FoncDeformerBloc>(1015);
    EXPECT_EQ(Clic(clic), 0);
    Regeneration::ExecuteAllHistorique(*base, 1);
    base->Unlock();
    const XVecteur3 apres = B(simple)->GetNormal(uint32_t(face));
    const double angle = std::acos(std::clamp((avant * apres) / (avant.Norme() * apres.Norme()), -1.0, 1.0));
    EXPECT_NEAR(angle * 180.0 / EAngle::kPi, 15.0, 1e-6);
    EXPECT_TRUE(Actions().empty());
}

// 1015 turns the picked face by the angle about the picked edge.
TEST_F(DeformerBloc, TheFaceTurnsByTheAngle) {
    prefs->fElargirBlocParam->fAngle = EAngle(15.0 * EAngle::kPi / 180.0);
    XPoint3 clic(200000, 19000, 0);
    const int32_t face = B(mur)->FaceProche(&clic, doc->GetDessin(), 0);
    ASSERT_GE(face, 0);
    const XVecteur3 avant = B(mur)->GetNormal(uint32_t(face));
    Outil<FoncDeformerBloc>(1015);
    EXPECT_EQ(Clic(XPoint3(200000, 19000, 0)), 0);
    const XVecteur3 apres = B(mur)->GetNormal(uint32_t(face));
    const double angle = std::acos(std::clamp((avant * apres) / (avant.Norme() * apres.Norme()), -1.0, 1.0));
    EXPECT_NEAR(angle * 180.0 / EAngle::kPi, 15.0, 1e-6);
    ASSERT_EQ(Actions().size(), 1u);
    EXPECT_EQ(TailleFichier(Actions()[0]), 132u);
}

// A click with no block under it: message 158 and the tool waits; a
// two-click edit moves the picked corner to the second click.
TEST_F(DeformerBloc, APickOffTheBlocksSaysSoAndTwoClickEditsTakeTheSecond) {
    auto* t = Outil<FoncDeformerBloc>(1007);
    EXPECT_EQ(Clic(XPoint3(200000, 300000, 0)), 0);
    EXPECT_EQ((*driver)->MessageLine(doc), GetKivMessage(158));
    EXPECT_EQ(t->GetNbClics(), 0);
    EXPECT_TRUE(Actions().empty());

    auto* c = Outil<FoncDeformerBloc>(1006);
    EXPECT_EQ(Clic(XPoint3(200000, 19000, 0)), 0);
    EXPECT_EQ(c->GetNbClics(), 1);
    EXPECT_EQ(Clic(XPoint3(200000, 50000, 0)), 0);
    EXPECT_NEAR(Y().second, 50000, 1e-6);
    EXPECT_EQ(c->GetNbClics(), 0);
    ASSERT_EQ(Actions().size(), 1u);
    EXPECT_EQ(TailleFichier(Actions()[0]), 184u);
}

// The height editor the tests install: it sees the three edges and, when
// it confirms, raises the third to `hauteur` as the dialog does, after one
// snapshot.
struct Editeur3Z {
    static bool Editer(TKivDoc*, Bloc& b, int16_t a, int16_t c, int16_t d) {
        aretes = {a, c, d};
        ++ouverts;
        if (!confirmer)
            return false;
        const double h0 = (b.GetPtHaut(uint32_t(a)) - b.GetPtBas(uint32_t(a))).Norme();
        const double h1 = (b.GetPtHaut(uint32_t(c)) - b.GetPtBas(uint32_t(c))).Norme();
        if (b.GetBase() != nullptr)
            b.GetBase()->ReserveData();
        b.Hauteurs3Z(a, c, d, h0, h1, hauteur);
        return true;
    }
    static inline std::vector<int16_t> aretes;
    static inline int ouverts = 0;
    static inline bool confirmer = true;
    static inline double hauteur = 300000;
};

// Three clicks near vertical edges 0, 1 and 2 open the height editor on
// those edges; what it confirms is one undo step and no replay takes it
// back. Two clicks near one edge open nothing.
TEST_F(DeformerBloc, TheHeightDialogTakesThreeDistinctEdges) {
    SetEditeurBloc3Z(&Editeur3Z::Editer);
    Editeur3Z::ouverts = 0;
    auto* t = Outil<FoncEdit3Z>(1018);
    std::vector<XPoint3> coins = Bas(mur);
    for (int i = 0; i < 3; ++i) {
        const XPoint3 p = coins[size_t(i)];
        EXPECT_EQ(Clic(XPoint3(p.x, p.y, 0)), 0) << i;
    }
    EXPECT_EQ(t->GetNbClics(), 0);
    EXPECT_EQ(Editeur3Z::ouverts, 1);
    EXPECT_EQ(Editeur3Z::aretes, (std::vector<int16_t>{0, 1, 2}));
    // Edge 2 rises to 300000; edge 3 follows onto the plane of the new top.
    EXPECT_NEAR((B(mur)->GetPtHaut(2) - B(mur)->GetPtBas(2)).Norme(), 300000, 1e-6);
    EXPECT_NEAR((B(mur)->GetPtHaut(0) - B(mur)->GetPtBas(0)).Norme(), 250000, 1e-6);
    EXPECT_NEAR((B(mur)->GetPtHaut(3) - B(mur)->GetPtBas(3)).Norme(), 300000, 1e-6);
    Annuler();
    EXPECT_NEAR((B(mur)->GetPtHaut(2) - B(mur)->GetPtBas(2)).Norme(), 250000, 1e-6);

    // With automatic replay on, the heights are not taken back by a replay
    // of the wall's own history as the dialog closes.
    prefs->fPrefSnap->fSwitch[PrefSnap::kAutoHist] = 1;
    for (int i = 0; i < 3; ++i) {
        const XPoint3 p = coins[size_t(i)];
        EXPECT_EQ(Clic(XPoint3(p.x, p.y, 0)), 0) << i;
    }
    EXPECT_NEAR((B(mur)->GetPtHaut(2) - B(mur)->GetPtBas(2)).Norme(), 300000, 1e-6);
    Annuler();
    prefs->fPrefSnap->fSwitch[PrefSnap::kAutoHist] = 0;

    (*driver)->User().messageLines.clear();
    for (int i : {0, 0, 2}) {
        const XPoint3 p = coins[size_t(i)];
        Clic(XPoint3(p.x + 10, p.y, 0));
    }
    EXPECT_EQ((*driver)->MessageLine(doc), GetKivMessage(5));
    EXPECT_EQ(t->GetNbClics(), 0);
    EXPECT_EQ(Editeur3Z::ouverts, 2);
    EXPECT_NEAR((B(mur)->GetPtHaut(3) - B(mur)->GetPtBas(3)).Norme(), 250000, 1e-6);
    SetEditeurBloc3Z(nullptr);
}

// Without an installed editor the heights stay as they are.
TEST(Hauteurs3Z, WithoutAnEditorNothingIsAsked) {
    ASSERT_EQ(GetEditeurBloc3Z(), nullptr);
    Bloc b;
    EXPECT_FALSE(b.Edit3Z(nullptr, 0, 1, 2));
}

// The block's own height edit refuses what it cannot make.
TEST(Hauteurs3Z, RefusesRepeatedEdgesAndHeightsThatAreNotPositive) {
    const XPoint3 bas[4] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    const XPoint3 haut[4] = {{0, 0, 50}, {100, 0, 50}, {100, 100, 50}, {0, 100, 50}};
    Bloc b;
    b.IBloc(bas, haut, nullptr, nullptr, 0);
    EXPECT_EQ(b.Hauteurs3Z(0, 0, 2, 10, 10, 10), -1);
    EXPECT_EQ(b.Hauteurs3Z(0, 1, 2, 10, 0, 10), -1);
    EXPECT_EQ(b.Hauteurs3Z(0, 1, 4, 10, 10, 10), -1);
    EXPECT_NEAR(b.GetPtHaut(3).z, 50, 1e-9);
    EXPECT_EQ(b.Hauteurs3Z(3, 1, 2, 80, 80, 80), 0);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_NEAR(b.GetPtHaut(i).z, 80, 1e-9) << i;
}

}  // namespace
