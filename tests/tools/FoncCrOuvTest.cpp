// The opening tools through the document: an opening cut into the wall under
// a click, on the nearer long side; refused beside its wall; its sill
// measured from the work plane; cut by corners on a face; and the opening
// with its frame, placed by a press and its release and undone together.
#include <gtest/gtest.h>

#include "application/TKiVView.h"
#include "platform/qt/TWindow.h"
#include "foundation/Alerte.h"
#include "tools/FoncCrOuv.h"
#include "tools/OuvertureHarness.h"

namespace {

class CreationOuv : public OuvertureHarness {
protected:
    void SetUp() override {
        OuvertureHarness::SetUp();
        // The work plane at z = 0 cuts the walls, which stand from -100000.
        mur = Mur({0, 0, -100000}, {500000, 0, -100000});
    }
    // The plane of the wall's face f, distance of p from it.
    double DistanceFace(uint32_t f, const XPoint3& p) {
        XPlan plan;
        base->GetElem(mur)->GetPlan(plan, f);
        base->Unlock();
        const XVecteur3 n = plan.GetNormal();
        return std::fabs((n * (p - plan.GetOrigine())) / n.Norme());
    }
    uint32_t mur = 0;
};

// 1100 always cuts through the wall's long sides: a click on an end face, or
// near either side, picks the nearer long side in the work plane's section;
// a click where the work plane does not cut the wall gives face 0.
TEST_F(CreationOuv, PointOpeningTakesTheNearerLongSide) {
    Historiques(true);
    const uint32_t haut = Mur({0, 200000, 100000}, {500000, 200000, 100000});
    const struct {
        uint32_t mur;
        XPoint3 clic;
        int attendue;  // -1: the nearer long side
    } cas[] = {
        {mur, {500000, 3000, 0}, -1},         // on the end face, nearer one side
        {mur, {500000, -3000, 0}, -1},        // the other side
        {mur, {0, -7000, 0}, -1},             // the other end face
        {mur, {250000, 9000, 0}, -1},         // on a long side
        {haut, {250000, 203000, 150000}, 0},  // the work plane misses that wall
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.clic.x + c.clic.y);
        const size_t avant = Ouvertures().size();
        Outil<FoncCrOuv>(1100);
        EXPECT_EQ(Clic(c.clic), 0);
        const auto o = Ouvertures();
        ASSERT_EQ(o.size(), avant + 1);
        EXPECT_EQ(Pere(o.back()), c.mur);
        EXPECT_EQ(NumFonction(o.back()), 1100u);
        const double face = Valeur(o.back(), 4);
        if (c.attendue >= 0) {
            EXPECT_EQ(face, c.attendue);
            continue;
        }
        ASSERT_TRUE(face == 0 || face == 2) << face;
        const uint32_t autre = face == 0 ? 2 : 0;
        EXPECT_LT(DistanceFace(uint32_t(face), c.clic), DistanceFace(autre, c.clic));
        // The width, height and sill of the settings, about the click.
        const auto b = Etendue(o.back());
        EXPECT_NEAR(b.x1 - b.x0, 140000, 1e-6);
        EXPECT_NEAR(b.z0, -100000 + 80000, 1e-6);
        EXPECT_NEAR(b.z1 - b.z0, 120000, 1e-6);
    }
}

// An opening with no part inside its wall (above its top) is refused with
// message 149 and nothing is built; the tool stays ready.
TEST_F(CreationOuv, OpeningOutsideItsWallIsRefused) {
    Reglages().fAllege.Set(300000.0);
    auto* t = Outil<FoncCrOuv>(1100);
    const uint32_t n = base->GetNbElem();
    EXPECT_EQ(Clic(XPoint3(250000, 5000, 0)), 0);
    EXPECT_EQ((*driver)->MessageLine(doc), GetKivMessage(149));
    EXPECT_TRUE(Ouvertures().empty());
    EXPECT_EQ(base->GetNbElem(), n);
    EXPECT_EQ(t->GetNbClics(), 0);
    EXPECT_EQ(t->fBlocID, 0u);
    // Partly inside is enough.
    Reglages().fAllege.Set(200000.0);
    EXPECT_EQ(Clic(XPoint3(250000, 5000, 0)), 0);
    EXPECT_EQ(Ouvertures().size(), 1u);
    // A click away from every wall builds nothing and says nothing.
    (*driver)->Drain();
    EXPECT_EQ(Clic(XPoint3(250000, 900000, 0)), 0);
    EXPECT_EQ(Ouvertures().size(), 1u);
}

// With 'ptrv' the sill counts from the work plane: 300 above the wall's
// bottom, the stored sill is 'aleg' + 300; without it, 'aleg'.
TEST_F(CreationOuv, SillFromTheWorkPlane) {
    Historiques(true);
    const uint32_t bas = Mur({0, 100000, -300}, {500000, 100000, -300});
    PlanTravail(0);
    for (const uint8_t ptrv : {1, 0}) {
        SCOPED_TRACE(int(ptrv));
        Reglages().fPtrv = ptrv;
        Outil<FoncCrOuv>(1100);
        EXPECT_EQ(Clic(XPoint3(250000, 105000, 0)), 0);
        const auto o = Ouvertures();
        ASSERT_FALSE(o.empty());
        EXPECT_EQ(Pere(o.back()), bas);
        EXPECT_NEAR(Valeur(o.back(), 3), ptrv != 0 ? 80300 : 80000, 1e-6);
        EXPECT_NEAR(Etendue(o.back()).z0, -300 + (ptrv != 0 ? 80300 : 80000), 1e-6);
    }
}

// Without construction histories the opening keeps no history: its record
// is the opening's fixed part alone.
TEST_F(CreationOuv, WithoutHistoriesTheOpeningIsBare) {
    Historiques(false);
    Outil<FoncCrOuv>(1100);
    EXPECT_EQ(Clic(XPoint3(250000, 5000, 0)), 0);
    const auto o = Ouvertures();
    ASSERT_EQ(o.size(), 1u);
    ElemBase* e = base->GetElem(o[0]);
    EXPECT_FALSE(e->HasHistorique());
    EXPECT_EQ(e->GetTaille(), uint32_t(sizeof(::Ouv)));
    base->Unlock();
    // The wall's child chain holds it.
    ElemBase* m = base->GetElem(mur);
    ASSERT_NE(m->GetFirstEnfant(), nullptr);
    EXPECT_EQ(m->GetFirstEnfant()->GetID(), o[0]);
    base->Unlock();
}

// The anchor key cycles 2 -> 3 -> 1 -> 2, and each mode lays the width out
// about the click as the opening replays it.
TEST_F(CreationOuv, AnchorModes) {
    Historiques(true);
    auto* t = Outil<FoncCrOuv>(1100);
    EXPECT_EQ(t->fModeLargeur, 2);
    std::vector<double> debuts;
    for (int i = 0; i < 3; ++i) {
        t->SwapParam1();
        EXPECT_EQ(Clic(XPoint3(250000, 5000, 0)), 0);
        EXPECT_EQ(Valeur(Ouvertures().back(), 5), t->fModeLargeur);
        debuts.push_back(Etendue(Ouvertures().back()).x0);
    }
    EXPECT_EQ(t->fModeLargeur, 2);
    EXPECT_NEAR(debuts[2], 250000 - 70000, 1e-6);  // centred
    // The two one-sided modes put the click on opposite jambs.
    EXPECT_NEAR(std::fabs(debuts[0] - debuts[1]), 140000, 1e-6);
}

// 1120 cuts from the face under the click and measures the sill from the
// face below it.
TEST_F(CreationOuv, OpeningFromAFace) {
    Historiques(true);
    auto* t = Outil<FoncCrOuv>(1120);
    EXPECT_EQ(t->fFace1, 0);
    EXPECT_EQ(t->fFace2, 4);
    EXPECT_EQ(Clic(XPoint3(250000, 9500, 0)), 0);
    const auto o = Ouvertures();
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(NumFonction(o[0]), 1120u);
    const double f = Valeur(o[0], 4);
    EXPECT_TRUE(f == 0 || f == 2) << f;
    EXPECT_EQ(Valeur(o[0], 5), 4);
    EXPECT_NEAR(Etendue(o[0]).z0, -100000 + 80000, 1e-6);
}

// 1119: two opposite corners on a face. A first click beside every wall
// picks nothing; the wall, face and edge are then found at the second.
TEST_F(CreationOuv, TwoCornerOpening) {
    Historiques(true);
    for (const bool dehors : {false, true}) {
        SCOPED_TRACE(dehors);
        auto* t = Outil<FoncCrOuv2Pt>(1119);
        const XPoint3 a(100000, 10000, dehors ? 400000 : -50000), b(200000, 10000, 50000);
        EXPECT_EQ(Clic(a), 0);
        if (dehors) {
            EXPECT_EQ(t->fBlocID, 0u);
            EXPECT_EQ(t->fFace, -1);
        } else {
            EXPECT_EQ(t->fBlocID, mur);
        }
        const size_t avant = Ouvertures().size();
        EXPECT_EQ(Clic(b), 0);
        const auto o = Ouvertures();
        ASSERT_EQ(o.size(), avant + 1);
        EXPECT_EQ(NumFonction(o.back()), 1119u);
        // Face and edge as the second click finds them, or the first.
        const double face = Valeur(o.back(), 1);
        EXPECT_EQ(DistanceFace(uint32_t(face), b), 0.0);
        const auto e = Etendue(o.back());
        EXPECT_NEAR(e.x0, 100000, 1e-6);
        EXPECT_NEAR(e.x1, 200000, 1e-6);
        EXPECT_NEAR(e.z0, std::min(a.z, b.z), 1e-6);
        EXPECT_NEAR(e.z1, std::max(a.z, b.z), 1e-6);
    }
}

// 1118: four corners, the path shown between them; the hole fits through
// the wall.
TEST_F(CreationOuv, FourCornerOpening) {
    Historiques(true);
    Outil<FoncCrOuv4Pt>(1118);
    const XPoint3 p[4] = {{100000, 10000, -50000},
                          {100000, 10000, 50000},
                          {180000, 10000, 50000},
                          {180000, 10000, -50000}};
    const uint32_t n = base->GetNbElem();
    for (const XPoint3& q : p) {
        // The path so far, then the opening under the cursor before the
        // last click: nothing added.
        Survoler(q);
        EXPECT_EQ(base->GetNbElem(), n);
        EXPECT_EQ(Clic(q), 0);
    }
    const auto o = Ouvertures();
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(NumFonction(o[0]), 1118u);
    const auto e = Etendue(o[0]);
    EXPECT_NEAR(e.x0, 100000, 1e-6);
    EXPECT_NEAR(e.x1, 180000, 1e-6);
    EXPECT_NEAR(e.z0, -50000, 1e-6);
    EXPECT_NEAR(e.z1, 50000, 1e-6);
}

// The rubber band builds the opening under the cursor without adding it and
// tells whether it lies in the wall.
TEST_F(CreationOuv, RubberBandAddsNothing) {
    auto* t = Outil<FoncCrOuv>(1100);
    const uint32_t n = base->GetNbElem();
    Survoler(XPoint3(250000, 5000, 0));
    EXPECT_EQ(t->fDehors, 0);
    EXPECT_EQ(t->fBlocID, mur);
    Reglages().fAllege.Set(300000.0);
    Survoler(XPoint3(250000, 5000, 0));
    EXPECT_EQ(t->fDehors, 1);
    EXPECT_EQ(base->GetNbElem(), n);
    EXPECT_TRUE(Ouvertures().empty());
}

// The tool forgets the view it last drew in when that view's window closes
// alone: its end, when Escape builds it again, draws in no freed view.
TEST_F(CreationOuv, TheToolForgetsTheViewOfAWindowClosedAlone) {
    auto* t = Outil<FoncCrOuv>(1100);
    kiv::qt::TWindow* premiere = doc->GetKiVWin();
    ASSERT_NE(doc->NewKiVWin(), nullptr);
    (*driver)->Drain();
    for (TKiVView* v : doc->DrawingViews())
        if (v->GetWindow() == premiere)
            t->fVue = v;
    ASSERT_NE(t->fVue, nullptr);
    t->fBlocTrou = mur;  // a view showed the wall with a hole
    premiere->close();
    (*driver)->Drain();
    ASSERT_EQ(doc->DrawingViews().size(), 1u);
    EXPECT_EQ(t->fVue, nullptr);
    EXPECT_TRUE((*driver)->Command(1100));
    (*driver)->Drain();
    EXPECT_NE(doc->FonctionActive(), t);
}

// A smaller opening within the hole of another: its outline lies on the
// wall's faces, which the widened masks keep, so it counts as inside and is
// built (a second frame may go there); one beside the wall does not.
TEST_F(CreationOuv, OpeningWithinAnotherLiesOnTheWallsFaces) {
    auto* t = Outil<FoncCrOuv>(1100);
    EXPECT_EQ(Clic(XPoint3(250000, 5000, 0)), 0);
    ASSERT_EQ(Ouvertures().size(), 1u);
    Reglages().fLargeur.Set(60000.0);
    Reglages().fHauteur.Set(60000.0);
    Reglages().fAllege.Set(110000.0);
    Survoler(XPoint3(250000, 5000, 0));
    EXPECT_EQ(t->fDehors, 0);
    EXPECT_EQ(Clic(XPoint3(250000, 5000, 0)), 0);
    const auto o = Ouvertures();
    ASSERT_EQ(o.size(), 2u);
    EXPECT_EQ(Pere(o[1]), mur);
    Reglages().fAllege.Set(260000.0);
    Survoler(XPoint3(250000, 5000, 0));
    EXPECT_EQ(t->fDehors, 1);
}

class OuverturesCadre : public CreationOuv {
protected:
    void SetUp() override {
        CreationOuv::SetUp();
        Bibliotheque(XVecteur3(90000, 5000, 210000));
    }
};

// 1121: the press cuts an opening the size of the frame, the release places
// the frame in it; one undo removes both.
TEST_F(OuverturesCadre, PressCutsReleasePlacesTheFrameAndOneUndoRemovesBoth) {
    Historiques(true);
    auto* t = Outil<FoncCrOuvHui>(1121);
    EXPECT_EQ(Clic(XPoint3(250000, 5000, 0)), 0);
    auto o = Ouvertures();
    ASSERT_EQ(o.size(), 1u);
    EXPECT_TRUE(Cadres().empty());
    EXPECT_EQ(t->fOuvID, o[0]);
    EXPECT_EQ(t->fNbClicsVoulus, 2);
    uint32_t masque = 0;
    EXPECT_TRUE(t->AvecSnapSpecial(&masque));
    EXPECT_EQ(masque, 0x102u);
    // Sized by the library's box.
    const auto e = Etendue(o[0]);
    EXPECT_NEAR(e.x1 - e.x0, 90000, 1e-6);
    EXPECT_NEAR(e.z1 - e.z0, 210000, 1e-6);
    EXPECT_EQ(NumFonction(o[0]), 1121u);

    // The frame under the cursor is shown, not added.
    const uint32_t n = base->GetNbElem();
    Survoler(Sur(o[0], 1));
    EXPECT_EQ(base->GetNbElem(), n);
    EXPECT_TRUE(Cadres().empty());

    EXPECT_EQ(Relacher(Sur(o[0], 1)), 0);
    const auto c = Cadres();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(Pere(c[0]), o[0]);
    EXPECT_EQ(NumFonction(c[0]), 1750u);
    ElemBase* cadre = base->GetElem(c[0]);
    EXPECT_FALSE(cadre->Is(ElemFlag::kIndependant));
    EXPECT_TRUE(cadre->Is(Accessoire::kCadre));
    EXPECT_EQ(base->GetElem(o[0])->GetFirstEnfant(), cadre);
    base->Unlock();
    EXPECT_EQ(t->fNbClicsVoulus, 1);
    EXPECT_EQ(t->GetNbClics(), 0);

    Annuler();
    EXPECT_TRUE(Ouvertures().empty());
    EXPECT_TRUE(Cadres().empty());
}

// A press where no opening can be built: the release adds no frame, not even
// to the opening of an earlier use, and the tool is back to its first phase.
TEST_F(OuverturesCadre, ReleaseAfterAFailedPressAddsNoFrame) {
    auto* t = Outil<FoncCrOuvHui>(1121);
    EXPECT_EQ(Clic(XPoint3(250000, 5000, 0)), 0);
    const auto o = Ouvertures();
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(Relacher(Sur(o[0], 1)), 0);
    ASSERT_EQ(Cadres().size(), 1u);

    EXPECT_EQ(Clic(XPoint3(250000, 900000, 0)), 0);
    EXPECT_EQ(t->fOuvID, 0u);
    EXPECT_EQ(Relacher(Sur(o[0], 1)), 0);
    EXPECT_EQ(Cadres().size(), 1u);
    EXPECT_EQ(Ouvertures().size(), 1u);
    EXPECT_EQ(t->fNbClicsVoulus, 1);
    EXPECT_EQ(t->GetNbClics(), 0);
}

// An opening with frame beside its wall: message 298, nothing built, the
// tool still at its first phase.
TEST_F(OuverturesCadre, FrameOpeningOutsideItsWall) {
    auto* t = Outil<FoncCrOuvHui>(1121);
    Reglages().fAllege.Set(300000.0);
    EXPECT_EQ(Clic(XPoint3(250000, 5000, 0)), 0);
    EXPECT_EQ((*driver)->MessageLine(doc), GetKivMessage(298));
    EXPECT_TRUE(Ouvertures().empty());
    EXPECT_EQ(t->fNbClicsVoulus, 1);
    EXPECT_EQ(t->GetNbClics(), 0);
}

// Without a usable frame library the command shows message 171, makes no
// tool and asks for the frame palette (which the program has no template
// for yet).
TEST_F(CreationOuv, FrameOpeningNeedsALibrary) {
    prefs->fHuiParam->fHuisserie.Set(5u);
    const int32_t avant = doc->ActiveToolCommand();
    doc->DoMenuChoice(1121);
    EXPECT_EQ((*driver)->MessageLine(doc), GetKivMessage(171));
    (*driver)->Drain();
    EXPECT_EQ((*driver)->MessageLine(doc), "Command 32236 is not available yet.");
    EXPECT_EQ(doc->ActiveToolCommand(), avant);
}

}  // namespace
