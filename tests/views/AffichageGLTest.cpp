// The display lists of a drawing view through a recording OpenGL table: the
// element lists recorded when stale and only called otherwise, the clip
// types, the elements the database list leaves out, the frame and its
// lighting.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <set>
#include <utility>

#include "elements/BaseElements.h"
#include "fakes/EnregistreurGL.h"
#include "views/AffichageGL.h"
#include "views/ProcDessinGL.h"
#include "views/TDessin.h"

using namespace elemtest;

namespace {

struct VueFake : ProprietaireDessin {
    PreferenceDoc* GetPreference() override { return nullptr; }
};

class AffichageGL : public BaseElements {
protected:
    void SetUp() override {
        BaseElements::SetUp();
        kiv::views::InstallerDessin();
        dessin = std::make_unique<TDessin>();
        ASSERT_EQ(dessin->ITDessinDevice(&vue, 0, 0), 0);
        dessin->SetDrawArea(256, 256);
        dessin->SetModeAffichage(2);
        dessin->SetSurfaceGL(std::make_unique<SurfaceGLFake>(&echanges));
        a = Segment({0, 0, 0}, {1000, 0, 0});
        b = Segment({0, 0, 0}, {0, 1000, 0});
    }
    void TearDown() override {
        dessin.reset();
        base.reset();
        kiv::views::RetirerDessin();
        BaseElements::TearDown();
    }

    ElemBase* E(uint32_t id) {
        ElemBase* e = base->GetElem(id);
        base->Unlock();
        return e;
    }
    // The lists called from within the database list's recording.
    std::vector<uint32_t> AppelsDeLaListe() const {
        std::vector<uint32_t> r;
        bool dedans = false;
        for (const AppelGL& c : gl.appels) {
            if (c.nom == "NewList")
                dedans = c.args[0] == base->GetGLListe();
            else if (c.nom == "EndList")
                dedans = false;
            else if (dedans && c.nom == "CallList")
                r.push_back(uint32_t(c.args[0]));
        }
        return r;
    }
    std::set<uint32_t> Enregistrees() const {
        std::set<uint32_t> r;
        for (const AppelGL& c : gl.De("NewList"))
            r.insert(uint32_t(c.args[0]));
        return r;
    }

    EnregistreurGL gl;
    VueFake vue;
    int echanges = 0;
    std::unique_ptr<TDessin> dessin;
    uint32_t a = 0;
    uint32_t b = 0;
};

TEST_F(AffichageGL, AModifiedElementIsRecordedAgainAnUntouchedOneOnlyCalled) {
    ASSERT_EQ(base->CreerGL(dessin.get()), 1);
    const uint32_t la = E(a)->GetIndexGL(), lb = E(b)->GetIndexGL();
    ASSERT_NE(la, 0u);
    ASSERT_NE(lb, 0u);
    EXPECT_TRUE(Enregistrees().count(la) && Enregistrees().count(lb));
    EXPECT_FALSE(E(a)->Is(ElemFlag::kListeGL));

    gl.Vider();
    E(a)->FlagON(ElemFlag::kModifie);
    ASSERT_EQ(base->CreerGL(dessin.get()), 1);
    const std::set<uint32_t> encore = Enregistrees();
    EXPECT_TRUE(encore.count(la));
    EXPECT_TRUE(encore.count(E(a)->GetIndexGreenGL()));
    EXPECT_FALSE(encore.count(lb));
    EXPECT_FALSE(encore.count(E(b)->GetIndexGreenGL()));
    EXPECT_EQ(E(a)->GetIndexGL(), la);  // the same list, recorded again
    const auto appels = AppelsDeLaListe();
    EXPECT_EQ(std::count(appels.begin(), appels.end(), la), 1);
    EXPECT_EQ(std::count(appels.begin(), appels.end(), lb), 1);
}

TEST_F(AffichageGL, TheDatabaseListKeepsTheModificationCountItWasBuiltAt) {
    // Modified twice with the same element count: the count that moved is
    // the database's modification counter, not its number of elements.
    base->Modified(1);
    base->Modified(1);
    ASSERT_NE(uint32_t(base->ModifiedCount()), base->GetNbElem());
    ASSERT_EQ(base->CreerGL(dessin.get()), 1);
    EXPECT_EQ(base->GetGLNbModif(), uint32_t(base->ModifiedCount()));
}

TEST_F(AffichageGL, AWorkPlaneListIsRecordedOnlyWhenStaleOrThePlaneMoved) {
    ASSERT_EQ(base->CreerGL(dessin.get()), 1);
    const uint32_t va = E(a)->GetIndexGreenGL(), vb = E(b)->GetIndexGreenGL();
    ASSERT_NE(va, 0u);
    gl.Vider();
    base->CreerGL(dessin.get());
    EXPECT_FALSE(Enregistrees().count(va));
    EXPECT_FALSE(Enregistrees().count(vb));
    gl.Vider();
    dessin->SetGreenChange(1);
    base->CreerGL(dessin.get());
    EXPECT_TRUE(Enregistrees().count(va));
    EXPECT_TRUE(Enregistrees().count(vb));
    EXPECT_FALSE(dessin->IsGreenChange());
}

TEST_F(AffichageGL, ClipTypesDecideWhichListsTheDatabaseListCalls) {
    base->CreerGL(dessin.get());
    const uint32_t la = E(a)->GetIndexGL(), lb = E(b)->GetIndexGL();
    const uint32_t va = E(a)->GetIndexGreenGL(), vb = E(b)->GetIndexGreenGL();

    // A section: the work-plane lists only.
    gl.Vider();
    dessin->SetTypeClip(TDessin::kClipSection);
    base->CreerGL(dessin.get());
    EXPECT_EQ(AppelsDeLaListe(), (std::vector<uint32_t>{va, vb}));
    EXPECT_EQ(gl.Nombre("ClipPlane"), 0u);

    // A cut: the element lists within the work plane's clip, the work-plane
    // lists after it.
    gl.Vider();
    dessin->SetTypeClip(TDessin::kClipCoupe);
    base->CreerGL(dessin.get());
    EXPECT_EQ(AppelsDeLaListe(), (std::vector<uint32_t>{la, lb, va, vb}));
    std::vector<std::string> ordre;
    for (const AppelGL& c : gl.appels) {
        if (c.nom == "ClipPlane")
            ordre.push_back("plan");
        else if (c.nom == "Enable" && c.args[0] == GL_CLIP_PLANE0)
            ordre.push_back("+clip");
        else if (c.nom == "Disable" && c.args[0] == GL_CLIP_PLANE0)
            ordre.push_back("-clip");
        else if (c.nom == "CallList")
            ordre.push_back(c.args[0] == la || c.args[0] == lb ? "elem" : "plan de travail");
    }
    EXPECT_EQ(ordre, (std::vector<std::string>{"plan", "+clip", "elem", "elem", "-clip", "plan de travail",
                                               "plan de travail"}));
    // The work plane of a plan view is z = 0 upwards: what lies above it is
    // cut away.
    const auto plan = gl.De("ClipPlane");
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].args[0], GL_CLIP_PLANE0);
    EXPECT_EQ(plan[0].args[1], 0.0);
    EXPECT_EQ(plan[0].args[2], 0.0);
    EXPECT_LT(plan[0].args[3], 0.0);
    EXPECT_EQ(plan[0].args[4], 0.0);

    // No clip: every list, no plane.
    gl.Vider();
    dessin->SetTypeClip(TDessin::kClipAucun);
    base->CreerGL(dessin.get());
    EXPECT_EQ(AppelsDeLaListe(), (std::vector<uint32_t>{la, lb, va, vb}));
}

TEST_F(AffichageGL, ChildrenAndHiddenElementsAreNeverCalled) {
    const uint32_t c = Segment({0, 0, 0}, {500, 500, 0});
    const uint32_t d = Segment({0, 0, 0}, {-500, 500, 0});
    const uint32_t f = Segment({0, 0, 0}, {-500, -500, 0});
    E(c)->SetIDPere(a);
    E(d)->SetIDMere(a);
    E(f)->FlagON(0x800);
    base->CreerGL(dessin.get());
    for (uint32_t id : {c, d, f}) {
        EXPECT_EQ(E(id)->GetIndexGL(), 0u) << id;
        EXPECT_EQ(E(id)->GetIndexGreenGL(), 0u) << id;
    }
    EXPECT_EQ(AppelsDeLaListe().size(), 4u);
    EXPECT_EQ(gDebug130598ObjetsDessines, 2);
    EXPECT_EQ(gDebug130598ObjetsNonDessines, 3);
}

TEST_F(AffichageGL, NoFrameWhileTheFeedbackIsRecordedNorWithoutContext) {
    dessin->SetFeedbackEnCours(1);
    EXPECT_EQ(base->FlushGL(dessin.get(), nullptr), 1);
    EXPECT_TRUE(gl.appels.empty());
    EXPECT_EQ(echanges, 0);
    dessin->SetFeedbackEnCours(0);

    dessin->SetSurfaceGL(nullptr);
    EXPECT_EQ(base->FlushGL(dessin.get(), nullptr), 0);
    EXPECT_EQ(base->CreerGL(dessin.get()), 0);
    EXPECT_TRUE(gl.appels.empty());
}

TEST_F(AffichageGL, AFrameCallsTheListsAndLightsOnlyTheShadedMode) {
    base->SetGLAFaire(1);
    ASSERT_EQ(base->FlushGL(dessin.get(), nullptr), 1);
    EXPECT_EQ(echanges, 1);
    EXPECT_FALSE(base->GLAFaire());
    // The three lists of the view and the spare one exist.
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(base->GetGLListeVue(i), 0u) << i;
    // The database list is called last.
    EXPECT_EQ(gl.De("CallList").back().args[0], double(base->GetGLListe()));
    // The default light: directional from (-1000000, -3000000, 2000000).
    EXPECT_TRUE(gl.Appele("Lightfv", {GL_LIGHT0, GL_POSITION, -1000000, -3000000, 2000000, 0}));
    EXPECT_TRUE(gl.Appele("Enable", {GL_LIGHTING}));
    EXPECT_TRUE(gl.Appele("PolygonMode", {GL_FRONT_AND_BACK, GL_FILL}));

    gl.Vider();
    dessin->SetModeAffichage(1);
    ASSERT_EQ(base->FlushGL(dessin.get(), nullptr), 1);
    EXPECT_TRUE(gl.Appele("PolygonMode", {GL_FRONT, GL_LINE}));
    EXPECT_TRUE(gl.Appele("Disable", {GL_LIGHTING}));
    EXPECT_FALSE(gl.Appele("Enable", {GL_LIGHTING}));
    // Nothing changed: no list is recorded in this frame.
    EXPECT_EQ(gl.Nombre("NewList"), 0u);
}

// The segments recorded into list `liste` (all the segments drawn when 0:
// immediate mode), each as its two vertices.
std::vector<std::pair<XPoint3, XPoint3>> Segments(const EnregistreurGL& gl, uint32_t liste) {
    std::vector<std::pair<XPoint3, XPoint3>> r;
    bool dedans = liste == 0;
    std::vector<XPoint3> sommets;
    for (const AppelGL& c : gl.appels) {
        if (c.nom == "NewList")
            dedans = c.args[0] == liste;
        else if (c.nom == "EndList")
            dedans = liste == 0;
        else if (dedans && c.nom == "Vertex3d")
            sommets.emplace_back(c.args[0], c.args[1], c.args[2]);
        else if (dedans && c.nom == "End" && sommets.size() == 2)
            r.emplace_back(sommets[0], sommets[1]);
        if (c.nom == "Begin" || c.nom == "End")
            sommets.clear();
    }
    return r;
}

// The twelve edges of the box from lo to hi, each once: the pairs of
// corners whose choices of lo or hi differ along one axis only.
void EstLaBoite(const std::vector<std::pair<XPoint3, XPoint3>>& segs, const XPoint3& lo, const XPoint3& hi) {
    using Cle = std::vector<double>;
    auto cle = [](const XPoint3& p, const XPoint3& q) {
        Cle a = {p.x, p.y, p.z}, b = {q.x, q.y, q.z};
        if (b < a)
            std::swap(a, b);
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    auto coin = [&](int i) { return XPoint3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z); };
    std::multiset<Cle> attendues, vues;
    for (int i = 0; i < 8; ++i)
        for (int axe : {1, 2, 4})
            if ((i & axe) == 0)
                attendues.insert(cle(coin(i), coin(i | axe)));
    for (const auto& [p, q] : segs)
        vues.insert(cle(p, q));
    EXPECT_EQ(vues, attendues);
}

// Through OpenGL the visible box is recorded into the extents-box list,
// which the frame calls only while the box is shown; the database's own
// extents go into the same list and show until the next pass.
TEST_F(AffichageGL, TheExtentsBoxIsAListTheFrameCallsWhileShown) {
    const XPoint3 lo(-10, -20, 0), hi(30, 40, 50);
    base->boiteAccMin = lo;
    base->boiteAccMax = hi;
    base->boiteAccVisible = 0;
    base->TraceBoite(dessin.get());
    EXPECT_EQ(gl.Nombre("NewList"), 0u);
    EXPECT_FALSE(base->GLMontreBoite());

    base->boiteAccVisible = 1;
    base->TraceBoite(dessin.get());
    const uint32_t liste = base->GetGLListeVue(2);
    ASSERT_NE(liste, 0u);
    EXPECT_TRUE(base->GLMontreBoite());
    EstLaBoite(Segments(gl, liste), lo, hi);
    // In the box colour (the fourth palette colour without preferences).
    EXPECT_EQ(gl.Nombre("Color3us"), 1u);
    ASSERT_EQ(base->FlushGL(dessin.get(), nullptr), 1);
    EXPECT_EQ(base->GetGLListeVue(2), liste);  // the frame keeps the box's list
    EXPECT_TRUE(gl.Appele("CallList", {double(liste)}));

    // Hidden again: the next pass drops it from the frames.
    gl.Vider();
    base->boiteAccVisible = 0;
    base->TraceBoite(dessin.get());
    ASSERT_EQ(base->FlushGL(dessin.get(), nullptr), 1);
    EXPECT_FALSE(gl.Appele("CallList", {double(liste)}));

    // The database's extents, without the shown test, in the same list.
    gl.Vider();
    XPoint3 elo, ehi;
    ASSERT_TRUE(base->GetEncombrement(&elo, &ehi));
    base->TraceEncombrement(dessin.get());
    EstLaBoite(Segments(gl, liste), elo, ehi);
    ASSERT_EQ(base->FlushGL(dessin.get(), nullptr), 1);
    EXPECT_TRUE(gl.Appele("CallList", {double(liste)}));

    // While a tool's feedback is recorded the edges go straight into it.
    gl.Vider();
    base->boiteAccVisible = 1;
    dessin->SetFeedbackEnCours(1);
    base->TraceBoite(dessin.get());
    dessin->SetFeedbackEnCours(0);
    EXPECT_EQ(gl.Nombre("NewList"), 0u);
    EstLaBoite(Segments(gl, 0), lo, hi);

    // Without an OpenGL context there is no list to record into.
    gl.Vider();
    base->SetGLListeVue(2, 0);
    dessin->SetSurfaceGL(nullptr);
    base->TraceBoite(dessin.get());
    EXPECT_EQ(gl.Nombre("NewList"), 0u);
    EXPECT_EQ(base->GetGLListeVue(2), 0u);
}

// The drawing walk of a view that draws through OpenGL records the lists
// and the end of its pass renders the frame.
TEST_F(AffichageGL, ADrawingPassRecordsTheListsAndRendersOneFrame) {
    dessin->BeginDrawing(0);
    base->Trace(dessin.get(), nullptr, 1);
    dessin->EndDrawing(base.get());
    EXPECT_NE(E(a)->GetIndexGL(), 0u);
    EXPECT_EQ(echanges, 1);
    // Line visitor in mode 1, shaded one in mode 2.
    EXPECT_NE(dynamic_cast<ProcDessinGL*>(dessin->GetProcDessin()), nullptr);
    dessin->SetModeAffichage(1);
    EXPECT_NE(dynamic_cast<ProcDessinGLS*>(dessin->GetProcDessin()), nullptr);
}

}  // namespace
