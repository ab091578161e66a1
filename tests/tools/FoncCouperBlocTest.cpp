// Cutting walls and segments through the menu commands: the pieces of a
// wall with its openings and its L junctions, the plane moved inside a face,
// the cut along a line across several elements, the cut of the selection,
// the refusals and questions, and one undo for everything a command cut.
#include <gtest/gtest.h>

#include <algorithm>

#include "elements/Ouv.h"
#include "foundation/Alerte.h"
#include "geometry/Plan.h"
#include "platform/Memory.h"
#include "platform/UserInteraction.h"
#include "tools/FoncCouperBloc.h"
#include "tools/FoncCrOuv.h"
#include "tools/FoncRaccordL.h"
#include "tools/MurHarness.h"
#include "values/ElemParam.h"

namespace {

class CouperBloc : public MurHarness {
protected:
    // The x range of a block's bottom corners.
    std::pair<double, double> EnX(uint32_t id) {
        double lo = 1e30, hi = -1e30;
        for (const XPoint3& p : Bas(id)) {
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
        }
        return {lo, hi};
    }
    std::vector<std::pair<double, double>> EnXTous() {
        std::vector<std::pair<double, double>> out;
        for (uint32_t id : Blocs()) {
            auto r = EnX(id);
            out.emplace_back(std::round(r.first), std::round(r.second));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // An opening of the settings about x in the wall along the x axis.
    uint32_t Ouverture(double x) {
        Outil<FoncCrOuv>(1100);
        const auto avant = Vivants(ElemType::kOuv);
        Clic(XPoint3(x, 19000, 0));
        const auto apres = Vivants(ElemType::kOuv);
        return apres.size() > avant.size() ? apres.back() : 0;
    }
    std::pair<double, double> OuvEnX(uint32_t id) {
        auto* o = static_cast<Ouv*>(base->GetElem(id));
        double lo = 1e30, hi = -1e30;
        for (uint32_t i = 0; i < 4; ++i) {
            lo = std::min(lo, o->GetPtBas(i).x);
            hi = std::max(hi, o->GetPtBas(i).x);
        }
        base->Unlock();
        return {lo, hi};
    }
    uint32_t Pere(uint32_t id) {
        const uint32_t p = base->GetElem(id)->GetIDPere();
        base->Unlock();
        return p;
    }
    int Instantanes(const Liste* avant) {
        for (int k = 0; k < BaseDD::kNbUndo; ++k)
            if (base->GetUndo(k) == avant) return k;
        return BaseDD::kNbUndo;
    }
    std::string Message() { return (*driver)->MessageLine(doc); }
    auto& User() { return (*driver)->User(); }
};

using X = std::vector<std::pair<double, double>>;

// 23000 across a wall with an opening: two walls without history, each with
// a copy of the opening (a plain record without history or frame); one
// snapshot, and one undo brings the wall and its opening back.
TEST_F(CouperBloc, CutAtAClickCarriesAnOpeningAcrossToBothPieces) {
    Historiques(false);
    const uint32_t mur = Mur(XPoint3(0, 0, 0), XPoint3(200000, 0, 0));
    const uint32_t ouv = Ouverture(100000);
    ASSERT_NE(ouv, 0u);
    const auto trou = OuvEnX(ouv);
    ASSERT_LT(trou.first, 100000);
    ASSERT_GT(trou.second, 100000);
    const Liste* undo = base->GetUndo(0);
    Outil<FoncCouperBloc>(23000);
    ASSERT_EQ(Clic(XPoint3(100000, 15000, 0)), 0);
    EXPECT_EQ(Instantanes(undo), 1);
    EXPECT_EQ(EnXTous(), (X{{0, 100000}, {100000, 200000}}));
    const auto pieces = Blocs();
    const auto ouvertures = Vivants(ElemType::kOuv);
    ASSERT_EQ(ouvertures.size(), 2u);
    std::vector<uint32_t> peres;
    for (uint32_t o : ouvertures) {
        peres.push_back(Pere(o));
        EXPECT_EQ(OuvEnX(o), trou);
        EXPECT_EQ(TailleFichier(o), Ouv::kTailleOrigine);
    }
    std::sort(peres.begin(), peres.end());
    EXPECT_EQ(peres, pieces);
    for (uint32_t p : pieces) {
        EXPECT_EQ(TailleFichier(p), Bloc::kTailleOrigine);
        EXPECT_EQ(B(p)->GetNbOuverture(), 1u);
    }

    Annuler();
    EXPECT_EQ(Blocs(), std::vector<uint32_t>{mur});
    EXPECT_EQ(Vivants(ElemType::kOuv), std::vector<uint32_t>{ouv});
}

// A database that cannot grow by both pieces and the opening's copies: the
// cut is given up before anything changes, with no first piece beside the
// uncut wall, no opening copy and no undo step.
TEST_F(CouperBloc, ACutWithoutRoomChangesNothing) {
    Historiques(false);
    const uint32_t mur = Mur(XPoint3(0, 0, 0), XPoint3(200000, 0, 0));
    const uint32_t ouv = Ouverture(100000);
    ASSERT_NE(ouv, 0u);
    const auto avant = Bas(mur);
    Outil<FoncCouperBloc>(23000);
    const Liste* undo = base->GetUndo(0);
    // The data block holds exactly what is there, and may not grow.
    base->Compacter();
    const uint32_t nb = base->GetNbElem();
    {
        kiv::platform::ScopedMemoryBudget budget(0);
        Clic(XPoint3(100000, 15000, 0));
    }
    EXPECT_EQ(base->GetNbElem(), nb);
    EXPECT_EQ(Blocs(), std::vector<uint32_t>{mur});
    EXPECT_EQ(Vivants(ElemType::kOuv), std::vector<uint32_t>{ouv});
    const auto apres = Bas(mur);
    for (size_t i = 0; i < 4; ++i) EXPECT_LT((apres[i] - avant[i]).Norme(), 1e-9) << i;
    EXPECT_EQ(Instantanes(undo), 0);
    // With room again the same click cuts.
    EXPECT_EQ(Clic(XPoint3(100000, 15000, 0)), 0);
    EXPECT_EQ(Blocs().size(), 2u);
}

// An opening wholly on one side of the plane goes to that piece only.
TEST_F(CouperBloc, AnOpeningOnOneSideGoesToThatPieceOnly) {
    Historiques(false);
    Mur(XPoint3(0, 0, 0), XPoint3(200000, 0, 0));
    const uint32_t ouv = Ouverture(60000);
    ASSERT_NE(ouv, 0u);
    const double x = OuvEnX(ouv).second + 20000;
    Outil<FoncCouperBloc>(23000);
    ASSERT_EQ(Clic(XPoint3(x, 15000, 0)), 0);
    ASSERT_EQ(Blocs().size(), 2u);
    const auto ouvertures = Vivants(ElemType::kOuv);
    ASSERT_EQ(ouvertures.size(), 1u);
    EXPECT_LT(EnX(Pere(ouvertures[0])).second, x + 1);
}

// A wall joined at both ends: its pieces keep the junctions of the outer
// ends, the middle ends stay free and square.
TEST_F(CouperBloc, OuterEndsKeepTheirCornerJunctions) {
    const uint32_t a = Mur(XPoint3(0, 100000, 0), XPoint3(0, 0, 0));
    const uint32_t m = Mur(XPoint3(0, 0, 0), XPoint3(200000, 0, 0));
    const uint32_t b = Mur(XPoint3(200000, 0, 0), XPoint3(200000, 100000, 0));
    unsigned char c = 0;
    ASSERT_EQ(FoncRaccordL::FaireRaccordL(base, Raccords(), a, 1, m, 3, 1, &c, 0), 0);
    ASSERT_EQ(FoncRaccordL::FaireRaccordL(base, Raccords(), m, 1, b, 3, 1, &c, 0), 0);
    Historiques(false);
    Outil<FoncCouperBloc>(23000);
    ASSERT_EQ(Clic(XPoint3(100000, 15000, 1000)), 0);
    // a and b are 1 and 3 after the compaction, the pieces 4 and 5.
    const auto blocs = Blocs();
    ASSERT_EQ(blocs.size(), 4u);
    std::vector<std::pair<uint32_t, uint32_t>> joints;
    for (uint32_t j : JonctionsL()) joints.emplace_back(R(j)->GetIDPere(), R(j)->GetIDMere());
    ASSERT_EQ(joints.size(), 2u);
    for (uint32_t piece : {blocs[2], blocs[3]}) {
        const auto [lo, hi] = EnX(piece);
        const bool gauche = hi < 100001;
        // The free end lies on the cut plane, square.
        int surPlan = 0;
        for (const XPoint3& p : Bas(piece)) surPlan += std::fabs(p.x - 100000) < 1e-3;
        EXPECT_EQ(surPlan, 2) << piece;
        // Its outer end is joined to the wall there.
        const uint32_t voisin = gauche ? blocs[0] : blocs[1];
        EXPECT_EQ(std::count(joints.begin(), joints.end(), std::make_pair(piece, voisin)) +
                      std::count(joints.begin(), joints.end(), std::make_pair(voisin, piece)),
                  1)
            << piece << " " << lo;
    }
}

// 23001 cuts 'coup' inside the face nearest the click; a click on the face
// plane itself leaves nothing to cut: question 20, the wall unchanged.
TEST_F(CouperBloc, CutInsideAFaceAndOnItsPlane) {
    Historiques(false);
    const uint32_t mur = Mur(XPoint3(0, 0, 0), XPoint3(200000, 0, 0));
    EXPECT_EQ(prefs->fRaccordParam->fCoupe.Get(), 10000);
    Outil<FoncCouperBloc>(23001);
    User().questions.clear();
    User().ScriptQuestion(kiv::platform::kCommandOK);
    Clic(XPoint3(200000, 0, 1000));
    ASSERT_EQ(User().questions.size(), 1u);
    EXPECT_EQ(User().questions[0].text, GetKivMessage(20));
    EXPECT_EQ(Blocs(), std::vector<uint32_t>{mur});

    ASSERT_EQ(Clic(XPoint3(195000, 2000, 1000)), 0);
    EXPECT_EQ(EnXTous(), (X{{0, 190000}, {190000, 200000}}));
}

// 23000 on a segment cuts it at the click; a plane that meets the
// segment's line beyond its ends does not cut it.
TEST_F(CouperBloc, SegmentsAreCutOnlyWithinThemselves) {
    Historiques(true);
    const uint32_t s = Segment(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    ASSERT_NE(s, 0u);
    {
        FoncCouperBloc::Operation op(base, nullptr);
        EXPECT_EQ(FoncCouperBloc::CoupeSeg(doc, s, XPlan(XPoint3(150000, 0, 0), XVecteur3(1000, 0, 0)), op), -1);
        EXPECT_EQ(FoncCouperBloc::CoupeSeg(doc, s, XPlan(XPoint3(0, 0, 0), XVecteur3(1000, 0, 0)), op), -1);
        EXPECT_EQ(FoncCouperBloc::CoupeSeg(doc, s, XPlan(XPoint3(0, 0, 0), XVecteur3(0, 1000, 0)), op), -1);
    }
    ASSERT_EQ(Segments().size(), 1u);
    Outil<FoncCouperBloc>(23000);
    ASSERT_EQ(Clic(XPoint3(30000, 0, 0)), 0);
    const auto segs = Segments();
    ASSERT_EQ(segs.size(), 2u);
    ExpectPt(segs[0].a, XPoint3(0, 0, 0));
    ExpectPt(segs[0].b, XPoint3(30000, 0, 0));
    ExpectPt(segs[1].a, XPoint3(30000, 0, 0));
    ExpectPt(segs[1].b, XPoint3(100000, 0, 0));
    EXPECT_EQ(segs[0].fonction, 0u);
    EXPECT_EQ(segs[1].fonction, 0u);
}

// 23010 across two walls, a segment and a circle: the walls and the segment
// are cut, the circle is left; one snapshot, one undo brings all back.
TEST_F(CouperBloc, CutAlongALineAcrossSeveralElements) {
    Historiques(false);
    const uint32_t w1 = Mur(XPoint3(0, 0, 0), XPoint3(200000, 0, 0));
    const uint32_t w2 = Mur(XPoint3(0, 100000, 0), XPoint3(200000, 100000, 0));
    const uint32_t s = Segment(XPoint3(0, 50000, 0), XPoint3(200000, 50000, 0));
    const uint32_t cercle = CercleCentreRayon(base, 30000);
    ASSERT_NE(s, 0u);
    const Liste* undo = base->GetUndo(0);
    Outil<FoncCouperBloc>(23010);
    ASSERT_EQ(Clic(XPoint3(120000, -50000, 0)), 0);
    ASSERT_EQ(Clic(XPoint3(120000, 150000, 0)), 0);
    EXPECT_EQ(Instantanes(undo), 1);
    EXPECT_EQ(EnXTous(), (X{{0, 120000}, {0, 120000}, {120000, 200000}, {120000, 200000}}));
    EXPECT_EQ(Segments().size(), 2u);
    EXPECT_EQ(Vivants(ElemType::kCercle), std::vector<uint32_t>{cercle});

    Annuler();
    EXPECT_EQ(Blocs(), (std::vector<uint32_t>{w1, w2}));
    EXPECT_EQ(Segments().size(), 1u);
}

// 23010 whose only wall is not cut (the user keeps it for the elements
// built on it): question 28 and message 5, nothing changed. A walk whose
// first cut replaces a junction compacts only at its end, so the later
// walls are still cut.
TEST_F(CouperBloc, CutAlongALineThatCutsNothingAndAWalkThatCompacts) {
    Historiques(true);
    const uint32_t w = Mur(XPoint3(0, 0, 0), XPoint3(200000, 0, 0));
    Outil<FonctionT>(1200);
    ClicPoint(w, 0);
    Clic(XPoint3(-100000, -100000, 0));
    ASSERT_TRUE(B(w)->IsUsedInHistoric());
    Historiques(false);
    Outil<FoncCouperBloc>(23010);
    User().questions.clear();
    User().ScriptQuestion(kiv::platform::kCommandCancel);
    User().ScriptQuestion(kiv::platform::kCommandOK);
    Clic(XPoint3(100000, -50000, 0));
    EXPECT_EQ(Clic(XPoint3(100000, 50000, 0)), -1);
    ASSERT_EQ(User().questions.size(), 2u);
    EXPECT_EQ(User().questions[0].text, GetKivMessage(424));
    EXPECT_EQ(User().questions[1].text, GetKivMessage(28));
    EXPECT_EQ(Message(), GetKivMessage(5));
    EXPECT_EQ(Blocs(), std::vector<uint32_t>{w});

    const uint32_t a = Mur(XPoint3(200000, 0, 0), XPoint3(200000, 200000, 0));
    unsigned char c = 0;
    ASSERT_EQ(FoncRaccordL::FaireRaccordL(base, Raccords(), w, 1, a, 3, 1, &c, 0), 0);
    Mur(XPoint3(300000, 0, 0), XPoint3(300000, 200000, 0));
    Mur(XPoint3(400000, 0, 0), XPoint3(400000, 200000, 0));
    const uint32_t segments = uint32_t(Segments().size());
    Outil<FoncCouperBloc>(23010);
    ASSERT_EQ(Clic(XPoint3(150000, 100000, 0)), 0);
    ASSERT_EQ(Clic(XPoint3(450000, 100000, 0)), 0);
    EXPECT_EQ(Blocs().size(), 7u);
    EXPECT_EQ(JonctionsL().size(), 1u);
    EXPECT_EQ(Segments().size(), segments);
}

// 23003 cuts the selected walls by the work plane and tells how many of
// those tried were cut; a wall wholly above the plane is not cut.
TEST_F(CouperBloc, CutOfTheSelection) {
    Historiques(false);
    const uint32_t w1 = Mur(XPoint3(0, 0, 0), XPoint3(200000, 0, 0));
    const uint32_t w2 = Mur(XPoint3(0, 100000, 0), XPoint3(200000, 100000, 0));
    const double h = B(w1)->GetPtHaut(0).z;
    const uint32_t w3 = Mur(XPoint3(0, 200000, h + 1000), XPoint3(200000, 200000, h + 1000));
    ASSERT_NE(w3, 0u);
    for (uint32_t id : {w1, w2, w3}) base->GetElem(id)->FlagON(ElemFlag::kSelection);
    base->Unlock();
    doc->GetDessin()->SetPlanTravail(XPoint3(0, 0, h / 2), XVecteur3(0, 0, 1000));
    const Liste* undo = base->GetUndo(0);
    EXPECT_TRUE((*driver)->Command(23003));
    (*driver)->Drain();
    EXPECT_EQ(Blocs().size(), 5u);
    EXPECT_EQ(Instantanes(undo), 1);
    char attendu[256];
    std::snprintf(attendu, sizeof attendu, GetKivMessage(327), 2, 3);
    EXPECT_EQ(Message(), attendu);
    Annuler();
    EXPECT_EQ(Blocs(), (std::vector<uint32_t>{w1, w2, w3}));
}

// A wall that another element's history uses asks question 424: declined,
// the wall stays whole and nothing is kept for undo; accepted, it is cut.
TEST_F(CouperBloc, AWallOthersAreBuiltOnAsksFirst) {
    Historiques(true);
    const uint32_t mur = Mur(XPoint3(0, 0, 0), XPoint3(200000, 0, 0));
    // A segment snapped to a corner of the wall.
    Outil<FonctionT>(1200);
    ClicPoint(mur, 0);
    Clic(XPoint3(-100000, -100000, 0));
    ASSERT_TRUE(B(mur)->IsUsedInHistoric());
    Historiques(false);
    const Liste* undo = base->GetUndo(0);
    Outil<FoncCouperBloc>(23000);
    User().questions.clear();
    User().ScriptQuestion(kiv::platform::kCommandCancel);
    Clic(XPoint3(150000, 15000, 0));
    ASSERT_EQ(User().questions.size(), 1u);
    EXPECT_EQ(User().questions[0].text, GetKivMessage(424));
    EXPECT_EQ(Blocs(), std::vector<uint32_t>{mur});
    EXPECT_EQ(Instantanes(undo), 0);

    User().ScriptQuestion(kiv::platform::kCommandOK);
    ASSERT_EQ(Clic(XPoint3(150000, 15000, 1000)), 0);
    EXPECT_EQ(Blocs().size(), 2u);
    EXPECT_EQ(Instantanes(undo), 1);
}

}  // namespace
