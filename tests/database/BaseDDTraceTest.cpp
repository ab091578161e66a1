// The database's drawing walk: areas in a first pass, lines in a second, the
// in-window marks recomputed after a change of view, stops from the
// keyboard, nested walks.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "database/BaseDD.h"
#include "database/DessinEnregistreur.h"
#include "database/Element3D.h"
#include "database/FakeElements.h"
#include "database/KbArret.h"
#include "platform/Clock.h"
#include "platform/Keyboard.h"

using kiv::database::test::DessinEnregistreur;

namespace {

// A view with a draw pass, a new-clip flag and a mask that hides every box
// lying beyond x = 1000.
class DessinMarche : public DessinEnregistreur {
public:
    // The walk puts 2 here while it draws areas and 1 while it draws lines, then restores the
    // value it found, so ElemF can note the pass it was drawn in.
    int16_t passe = 0;
    bool nouveauClip = false;
    // Gates two things in the walk: with no mask, the in-window marks are not recomputed and a
    // caller's mask is not added.
    bool masque = true;
    int flushs = 0;
    int16_t GetPasse() override { return passe; }
    void SetPasse(int16_t p) override { passe = p; }
    bool IsNewClip() override { return nouveauClip; }
    void SetNewClip(unsigned char on) override { nouveauClip = on != 0; }
    bool AMasque() override { return masque; }
    // Only the low x corner decides. An element at x = 0 spans 0 to 10 and stays visible, while
    // one at x = 5000 is hidden because 5000 > 1000.
    bool BoiteCachee(const XPoint3& lo, const XPoint3&) override { return lo.x > 1000; }
    bool BoiteHorsClipVol(const XPoint3& lo, const XPoint3&) override { return lo.x > 1000; }
    // The list pointer is never read, which lets a test pass an address that is not a real list.
    bool AjouteMasque(EqListe*) override {
        Note("ajoute masque");
        return true;
    }
    void EnleveMasque() override { Note("enleve masque"); }
    // Raises the new-clip flag itself, so a test that finds the flag down after
    // UpdateScreenClipping knows that the update lowered it again.
    void MiseAJourClipVol() override {
        Note("clipvol");
        nouveauClip = true;
    }
    // Only forced copies leave a note. Counting "flush 1" therefore finds the copy made at the end
    // of a walk, and unforced ones merely raise the counter.
    int16_t FlushPixMap(unsigned char force) override {
        ++flushs;
        if (force != 0)
            Note("flush " + std::to_string(force));
        return 0;
    }
    void DrawBoite(const XPoint3&, const XPoint3&) override { Note("boite"); }
};

// Gives ElemF the recording view directly, since its Trace ignores the TDessin it receives. Valid
// from SetUp to TearDown.
DessinMarche* gDessin = nullptr;

// An element of any type code that notes its drawing and the pass it was
// drawn in; `action` runs after (to press keys, or walk again).
class ElemF : public Element3D {
public:
    // sizeof(ElemF) includes the members added below, which the size of Element3D would leave out.
    ElemF() { taille = tailleMax = sizeof(ElemF); }
    int32_t GetType() override { return type; }
    void Trace(TDessin*) override {
        gDessin->Note("trace " + std::to_string(GetID()) + " passe " +
                      std::to_string(gDessin->passe));
        // The note is already written, so whatever the action records comes after this element's
        // own trace. Calling an empty std::function would throw, hence the test.
        if (action)
            action();
    }
    // Returns 0 and leaves both corners untouched when the element has no box. Otherwise the box
    // is 10 units a side, starting at x.
    int16_t GetEncombrement(XPoint3* lo, XPoint3* hi) override {
        if (!boite)
            return 0;
        *lo = XPoint3(x, 0, 0);
        *hi = XPoint3(x + 10, 10, 10);
        return 1;
    }
    int32_t type = dbtest::kTypeSeg;
    bool boite = true;
    double x = 0;
    std::function<void()> action;
};

class BaseDDTrace : public dbtest::BaseTest {
protected:
    void SetUp() override {
        dbtest::BaseTest::SetUp();
        gDessin = &dessin;
        kiv::database::SetConvertisseurDessin(&DessinEnregistreur::Convertir);
        kiv::platform::SetClock(&horloge);
        kiv::platform::SetKeyboard(&clavier);
        SetKbArretIntervalleSource([] { return 0.0; });
        // These counters are globals that outlive a test, so a value left by an earlier one would
        // otherwise carry over into this walk.
        gKbArretStartCount = 0;
        gKbArretStop = 0;
        gKbDown = 0;
    }
    // The view, clock and keyboard are members of the fixture, so the global pointers to them are
    // withdrawn before the fixture is destroyed.
    void TearDown() override {
        SetKbArretIntervalleSource(nullptr);
        kiv::platform::SetKeyboard(nullptr);
        kiv::platform::SetClock(nullptr);
        kiv::database::SetConvertisseurDessin(nullptr);
        gDessin = nullptr;
        dbtest::BaseTest::TearDown();
    }
    // Type, position and the caller's rule are applied before the element is added, so a father or
    // a lowered flag set by the rule is in place from the start. A rule that touches no flag
    // leaves the element marked in the window, which is why most tests can draw without setting
    // that mark.
    uint32_t Elem(int32_t type, double x = 0, std::function<void(ElemF&)> regle = {}) {
        auto* e = base->Nouveau<ElemF>();
        e->IElemBase(base, nullptr);
        e->type = type;
        e->x = x;
        if (regle)
            regle(*e);
        EXPECT_EQ(base->AjouterElement(e, 0, 0), 0);
        const uint32_t id = e->GetID();
        base->Unlock();
        return id;
    }
    // The pointer is returned after Unlock, so use it at once in the same expression and keep the
    // ID, not the pointer, for later.
    ElemF* E(uint32_t id) {
        auto* e = static_cast<ElemF*>(base->GetElem(id));
        base->Unlock();
        return e;
    }
    // Keeps the traces and the stop box in the order recorded, dropping flush, mask and clip
    // notes. rfind with position 0 is a prefix test.
    std::vector<std::string> Traces() const {
        std::vector<std::string> r;
        for (const auto& a : dessin.appels)
            if (a.rfind("trace", 0) == 0 || a == "boite")
                r.push_back(a);
        return r;
    }
    void Walk(EqListe* masque = nullptr) { base->Trace(dessin.AsTDessin(), masque, 1); }

    DessinMarche dessin;
    kiv::platform::ManualClock horloge;
    kiv::platform::ScriptedKeyboard clavier;
};

TEST_F(BaseDDTrace, AnEmptyDatabaseDrawsNothingAndCountsNothing) {
    dessin.nouveauClip = true;
    // Starting from 7 proves that the 0 expected below comes from the walk resetting the counter.
    gDebug130598ObjetsDessines = 7;
    Walk();
    EXPECT_TRUE(Traces().empty());
    EXPECT_EQ(gDebug130598ObjetsDessines, 0);
    EXPECT_EQ(gDebug130598ObjetsNonDessines, 0);
    EXPECT_EQ(dessin.passe, 0);
    EXPECT_EQ(dessin.Compte("flush 1"), 1u);
}

TEST_F(BaseDDTrace, AreasComeInAFirstPassLinesInASecondMeshesInBoth) {
    const uint32_t seg = Elem(dbtest::kTypeSeg);
    const uint32_t contour = Elem(ElemType::kContour);
    const uint32_t maille = Elem(ElemType::kMultiFace);
    const uint32_t piece = Elem(ElemType::kContourPiece);
    // 5 is neither of the two pass values, so finding it again afterwards shows a real
    // restoration.
    dessin.passe = 5;
    Walk();
    // Creation order was segment, contour, mesh, piece. Each pass keeps that order among the
    // elements it draws, and the mesh appears in both.
    const std::vector<std::string> attendu = {
        "trace " + std::to_string(contour) + " passe 2",
        "trace " + std::to_string(maille) + " passe 2",
        "trace " + std::to_string(piece) + " passe 2",
        "trace " + std::to_string(seg) + " passe 1",
        "trace " + std::to_string(maille) + " passe 1",
    };
    EXPECT_EQ(Traces(), attendu);
    // The caller's pass value comes back.
    EXPECT_EQ(dessin.passe, 5);
}

TEST_F(BaseDDTrace, ChildrenGeneratedPartsAndElementsOutsideTheWindowAreNotDrawnByTheWalk) {
    // The father is the one element that meets every condition. Each of the three others breaks
    // just one: having a father, being a generated part, or being out of the window.
    const uint32_t pere = Elem(dbtest::kTypeSeg);
    Elem(ElemType::kContour, 0, [&](ElemF& e) { e.SetIDPere(pere); });
    Elem(ElemType::kContour, 0, [](ElemF& e) { e.FlagON(ElemFlag::kPartieGeneree); });
    Elem(dbtest::kTypeSeg, 0, [](ElemF& e) { e.FlagOFF(ElemFlag::kDansClip); });
    Walk();
    EXPECT_EQ(Traces(), std::vector<std::string>{"trace " + std::to_string(pere) + " passe 1"});
}

TEST_F(BaseDDTrace, ANewClipRecomputesTheInWindowMarksOnceFromTheBoxes) {
    const uint32_t dedans = Elem(dbtest::kTypeSeg, 0);
    const uint32_t dehors = Elem(dbtest::kTypeSeg, 5000);
    const uint32_t sansBoite = Elem(dbtest::kTypeSeg, 0, [](ElemF& e) { e.boite = false; });
    // Its own box lies beyond 1000 and its mark starts lowered, yet the mark must end up raised
    // like that of its father.
    const uint32_t enfant = Elem(dbtest::kTypeSeg, 5000, [&](ElemF& e) {
        e.SetIDPere(dedans);
        e.FlagOFF(ElemFlag::kDansClip);
    });
    const uint32_t aireDehors = Elem(ElemType::kContour, 5000);
    const uint32_t aireDedans = Elem(ElemType::kContour, 0);
    // Raised on purpose, so that finding it lowered after the walk can only be the work of the
    // recomputation.
    E(dehors)->FlagON(ElemFlag::kDansClip);
    dessin.nouveauClip = true;
    Walk();
    EXPECT_FALSE(dessin.nouveauClip);
    EXPECT_TRUE(E(dedans)->Is(ElemFlag::kDansClip));
    EXPECT_FALSE(E(dehors)->Is(ElemFlag::kDansClip));
    EXPECT_FALSE(E(sansBoite)->Is(ElemFlag::kDansClip));
    EXPECT_TRUE(E(enfant)->Is(ElemFlag::kDansClip));
    EXPECT_FALSE(E(aireDehors)->Is(ElemFlag::kDansClip));
    // Six elements exist but the two counters add up to four, so some elements enter neither
    // count.
    EXPECT_EQ(gDebug130598ObjetsDessines, 2);
    EXPECT_EQ(gDebug130598ObjetsNonDessines, 2);
    const std::vector<std::string> attendu = {"trace " + std::to_string(aireDedans) + " passe 2",
                                              "trace " + std::to_string(dedans) + " passe 1"};
    EXPECT_EQ(Traces(), attendu);

    // Trusted afterwards, until the view changes: a mark set by hand holds.
    E(dehors)->FlagON(ElemFlag::kDansClip);
    dessin.appels.clear();
    Walk();
    // The third trace is the element at 5000, drawn on the strength of its mark alone. The child
    // is marked too but is still not drawn by the walk.
    EXPECT_EQ(Traces().size(), 3u);
    // Without masks the recomputation is skipped even with the flag set.
    dessin.masque = false;
    // A recomputation would lower both this flag and the mark of the element at 5000. Both must
    // survive.
    dessin.nouveauClip = true;
    dessin.appels.clear();
    Walk();
    EXPECT_TRUE(E(dehors)->Is(ElemFlag::kDansClip));
    EXPECT_TRUE(dessin.nouveauClip);
}

TEST_F(BaseDDTrace, EscapeEndsThePassAfterTheElementInHandAndSkipsTheLines) {
    const uint32_t premier = Elem(ElemType::kContour, 0, [&](ElemF& e) {
        e.action = [&] { clavier.Press(kiv::platform::kKeyEscape); };
    });
    Elem(ElemType::kContour);
    Elem(dbtest::kTypeSeg);
    Walk();
    ASSERT_EQ(Traces().size(), 1u);
    EXPECT_EQ(Traces()[0].substr(Traces()[0].size() - 7), "passe 2");
    // The final copy and the restored state still happen; no box for Escape.
    EXPECT_EQ(dessin.Compte("flush 1"), 1u);
    EXPECT_EQ(dessin.Compte("boite"), 0u);
    EXPECT_EQ(gKbArretStartCount, 0);
    EXPECT_EQ(gKbArretFlecheStop, 0);
    // The next walk starts afresh.
    clavier.Release(kiv::platform::kKeyEscape);
    // Without this the first contour would press Escape again and the second walk would also end
    // after one trace.
    E(premier)->action = nullptr;
    dessin.appels.clear();
    Walk();
    EXPECT_EQ(Traces().size(), 3u);
}

TEST_F(BaseDDTrace, AnArrowStopsTheLinesAndDrawsTheDatabaseBox) {
    Elem(dbtest::kTypeSeg, 0,
         [&](ElemF& e) { e.action = [&] { clavier.Press(kiv::platform::kKeyLeft); }; });
    Elem(dbtest::kTypeSeg);
    // Computes the extent of the database, here (0,0,0) to (10,10,10), before the walk that is to
    // end by drawing its box.
    base->CalculEncombrement(true);
    Walk();
    const auto t = Traces();
    // One trace plus the box: the second segment is never reached.
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t.back(), "boite");
}

TEST_F(BaseDDTrace, ANestedWalkKeepsTheStopAndTheArrowPermissionOfTheOuterOne) {
    auto interieure = std::make_unique<BaseDD>();
    ASSERT_EQ(interieure->IBaseDD(nullptr, 0, 1), 0);
    Elem(dbtest::kTypeSeg, 0, [&](ElemF& e) {
        e.action = [&] {
            EXPECT_EQ(gKbArretStartCount, 1);
            // Passes 0 as last argument where the outer walk passed 1, so an inner walk that
            // failed to restore the flag would show up just below.
            interieure->Trace(dessin.AsTDessin(), nullptr, 0);
            // The inner walk's end leaves arrows able to stop the outer one.
            EXPECT_EQ(gKbArretFlecheStop, 1);
            EXPECT_EQ(gKbArretStartCount, 1);
        };
    });
    Walk();
    EXPECT_EQ(gKbArretStartCount, 0);
    EXPECT_EQ(gKbArretFlecheStop, 0);
}

TEST_F(BaseDDTrace, ACallersMaskIsAddedForTheWalkOnly) {
    Elem(dbtest::kTypeSeg);
    // Serves only as a non-null address; the recording view notes the call without reading through
    // it.
    auto* masque = reinterpret_cast<EqListe*>(this);
    Walk(masque);
    ASSERT_EQ(dessin.Compte("ajoute masque"), 1u);
    EXPECT_EQ(dessin.Compte("enleve masque"), 1u);
    // Without a current mask there is nothing to add it to.
    dessin.masque = false;
    dessin.appels.clear();
    Walk(masque);
    EXPECT_EQ(dessin.Compte("ajoute masque"), 0u);
}

TEST_F(BaseDDTrace, InOpenGLTheWalkNeitherPollsNorMarks) {
    // Lies where the masks would hide it, so a mark still raised after the walk shows that no
    // recomputation took place.
    const uint32_t e = Elem(dbtest::kTypeSeg, 5000);
    dessin.openGL = true;
    dessin.nouveauClip = true;
    Walk();
    EXPECT_TRUE(Traces().empty());
    EXPECT_TRUE(E(e)->Is(ElemFlag::kDansClip));
    EXPECT_EQ(clavier.reads, 0);
}

TEST_F(BaseDDTrace, ScreenClippingMarksByTheWindowVolumeOrEverythingWithABoxWithoutAView) {
    const uint32_t dedans = Elem(dbtest::kTypeSeg, 0);
    const uint32_t dehors = Elem(dbtest::kTypeSeg, 5000);
    const uint32_t sansBoite = Elem(dbtest::kTypeSeg, 0, [](ElemF& e) { e.boite = false; });
    // Its box is inside the volume, so its mark can only be lowered because the kNonCache flag is
    // off.
    const uint32_t cache =
        Elem(dbtest::kTypeSeg, 0, [](ElemF& e) { e.FlagOFF(ElemFlag::kNonCache); });
    base->UpdateScreenClipping(dessin.AsTDessin(), 0);
    EXPECT_EQ(dessin.Compte("clipvol"), 1u);
    EXPECT_FALSE(dessin.nouveauClip);
    EXPECT_TRUE(E(dedans)->Is(ElemFlag::kDansClip));
    EXPECT_FALSE(E(dehors)->Is(ElemFlag::kDansClip));
    EXPECT_FALSE(E(sansBoite)->Is(ElemFlag::kDansClip));
    EXPECT_FALSE(E(cache)->Is(ElemFlag::kDansClip));
    // With no view there is no volume to test against: the element at 5000 is marked again, while
    // the one without a box stays unmarked.
    base->UpdateScreenClipping(nullptr, 0);
    EXPECT_TRUE(E(dehors)->Is(ElemFlag::kDansClip));
    EXPECT_FALSE(E(sansBoite)->Is(ElemFlag::kDansClip));
}

// The visible box is drawn only while it is shown: its edges, then a
// selection marker at each stored corner. A view that draws through OpenGL
// gets none of these device calls (the box goes into a display list).
TEST_F(BaseDDTrace, TheVisibleBoxIsDrawnWhenShown) {
    base->boiteAccMin = XPoint3(-10, -20, 0);
    base->boiteAccMax = XPoint3(30, 40, 50);
    base->boiteAccVisible = 0;
    base->TraceBoite(dessin.AsTDessin());
    EXPECT_EQ(dessin.Compte("boite"), 0u);
    base->boiteAccVisible = 1;
    base->TraceBoite(dessin.AsTDessin());
    EXPECT_EQ(dessin.Compte("boite"), 1u);
    EXPECT_EQ(dessin.Compte("marker (-10,-20,0) 7"), 1u);
    EXPECT_EQ(dessin.Compte("marker (30,40,50) 7"), 1u);
    // Cleared so that the emptiness check below covers the OpenGL call alone.
    dessin.appels.clear();
    dessin.openGL = true;
    base->TraceBoite(dessin.AsTDessin());
    EXPECT_TRUE(dessin.appels.empty());
    dessin.openGL = false;
    // Nothing is expected here beyond returning normally when there is no view.
    base->TraceBoite(nullptr);
}

}  // namespace
