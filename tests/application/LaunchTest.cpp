// The program's own launch: every hook a lower library declares and whose
// real side exists is installed by TKivDoc_AtLaunch, and removed again by
// TKivDoc_AtExit. Each test below runs the real launch, never a fake.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "application/AtLaunch.h"
#include "database/BaseDD.h"
#include "database/CleanUp.h"
#include "database/CopieFamille.h"
#include "database/ElemFabrique.h"
#include "database/ListeAnnexe.h"
#include "database/Groupe.h"
#include "database/SelectionBDD.h"
#include "fakes/FichierOctets.h"
#include "foundation/Alerte.h"
#include "geometry/Anomalie.h"
#include "geometry/PlanProj.h"
#include "geometry/Projection.h"
#include "perspective/BilanPers.h"
#include "platform/Folders.h"
#include "platform/UserInteraction.h"
#include "values/ParamServices.h"
#include "values/PreferenceApp.h"
#include "views/Couleur.h"
#include "views/DListe.h"
#include "views/EnvListe.h"
#include "views/ProjAxo.h"

namespace {

class Launch : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(TKivDoc_AtLaunch(), 0); }
    void TearDown() override { EXPECT_EQ(TKivDoc_AtExit(), 0); }

    // A complete document database, with the side lists the launch
    // registered.
    static std::unique_ptr<BaseDD> Base() {
        std::unique_ptr<BaseDD> b(new BaseDD());
        EXPECT_EQ(b->IBaseDD(nullptr, 1, 1), 0);
        return b;
    }
    // A group in the named drawings `dessins` (drawing numbers); its
    // identifier.
    static uint32_t Groupe(BaseDD& base, std::initializer_list<uint16_t> dessins) {
        ::Groupe* g = base.Nouveau<::Groupe>();
        if (g == nullptr) return 0;
        g->IElemBase(&base, nullptr);
        for (uint16_t n : dessins) g->SetDrawingFlag(n, 1);
        const uint32_t id = base.AjouterElement(g, 0, 0) < 0 ? 0 : g->GetID();
        base.Unlock();
        return id;
    }
    static uint32_t Dessin(BaseDD& base, const char* nom) {
        ElemD d;
        d.IElemD(nom);
        return static_cast<DListe*>(base.GetDrawingListe())->AjouterDessin(d);
    }
};

TEST_F(Launch, GeometryAnomaliesGoToThePerspectiveReport) {
    gBilanPers.Init();
    SignalerAnomalie(417, 12, "Launch", "Test");
    EXPECT_EQ(gBilanPers.GetNbBug(), 1);
}

// The option-key swap of the application preferences ('iopt'), kept in
// the preference file from one session to the next, turns Alt held into Alt
// up and back.
TEST_F(Launch, TheOptionKeySwapOfThePreferencesReachesTheOptionKey) {
    auto& user = kiv::platform::GetHeadlessUserInteraction();
    ASSERT_NE(gPref, nullptr);
    for (const bool swapped : {true, false}) {
        SCOPED_TRACE(swapped);
        gPref->fSwitches9[0] = swapped ? 1 : 0;
        ASSERT_EQ(TKivDoc_AtExit(), 0);  // written to the user's file
        ASSERT_EQ(TKivDoc_AtLaunch(), 0);  // and read back
        ASSERT_EQ(gPref->fSwitches9[0], swapped ? 1 : 0);
        for (const bool alt : {true, false}) {
            user.optionKey = alt;
            EXPECT_EQ(IsKivOptionKeyDown(), alt != swapped) << alt;
        }
    }
    user.optionKey = false;
}

// MAJListeElemD gives every named drawing of a document the sum of the
// record sizes of its elements; a drawing without elements gets 0.
TEST_F(Launch, NamedDrawingsCarryTheSizesOfTheirElements) {
    auto base = Base();
    ASSERT_NE(base->GetDrawingListe(), nullptr);
    for (const char* nom : {"Plan", "Coupe", "Vide"}) ASSERT_NE(Dessin(*base, nom), 0u);
    const uint32_t a = Groupe(*base, {1});
    const uint32_t b = Groupe(*base, {1, 2});
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    const int32_t ta = static_cast<int32_t>(base->GetElem(a)->GetTaille());
    const int32_t tb = static_cast<int32_t>(base->GetElem(b)->GetTaille());
    base->Unlock();
    auto* dessins = static_cast<DListe*>(base->GetDrawingListe());
    dessins->GetDessin(3)->SetTailleElem(999);  // a stale total
    dessins->Unlock();

    kiv::database::MAJListeElemD(base.get());
    EXPECT_EQ(dessins->GetDessin(1)->GetTailleElem(), ta + tb);
    EXPECT_EQ(dessins->GetDessin(2)->GetTailleElem(), tb);
    EXPECT_EQ(dessins->GetDessin(3)->GetTailleElem(), 0);
    dessins->Unlock();
}

// The consistency check resets the planes of named drawings and saved view
// states that hold an infinite or undefined coordinate, and reports each by
// its identifier; sound planes stay as they were.
TEST_F(Launch, TheConsistencyCheckResetsBrokenPlanesOfDrawingsAndViewStates) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto base = Base();
    auto* dessins = static_cast<DListe*>(base->GetDrawingListe());
    auto* etats = static_cast<EnvListe*>(base->GetListeEnvTrv());
    ASSERT_NE(dessins, nullptr);
    ASSERT_NE(etats, nullptr);

    const XPlan sain(XPoint3(10, 20, 30), XVecteur3(0, 1, 0));
    XPlan casses[2];
    casses[0].fOrigine = XPoint3(inf, 0, 0);
    casses[0].fNormal = XVecteur3(0, 0, 1);
    casses[1].fOrigine = XPoint3(0, 0, 0);
    casses[1].fNormal = XVecteur3(0, 0, -inf);
    ElemD d;
    d.IElemD("sain");
    d.SetPlan(sain);
    ASSERT_EQ(dessins->AjouterDessin(d), 1u);
    d.IElemD("casse 1");
    d.SetPlan(casses[0]);
    ASSERT_EQ(dessins->AjouterDessin(d), 2u);
    d.IElemD("casse 2");
    d.SetPlan(casses[1]);
    ASSERT_EQ(dessins->AjouterDessin(d), 3u);

    EnvironnementTrv e;
    e.IEnvironnementTrv("casse");
    e.SetPlanTravail(XPoint3(0, nan, 0), XVecteur3(0, 0, 1));
    ASSERT_EQ(etats->AjouterEnv(e), 1u);
    e.IEnvironnementTrv("sain");
    e.SetPlanTravail(XPoint3(1, 2, 3), XVecteur3(1, 0, 0));
    ASSERT_EQ(etats->AjouterEnv(e), 2u);

    const auto rapport = kiv::platform::DiagnosticFile("CleanUpLaunch.txt");
    CleanUp(base.get(), rapport);

    const auto plan = [&](uint32_t id) {
        const XPlan p = dessins->GetDessin(id)->GetPlan();
        dessins->Unlock();
        return p;
    };
    EXPECT_EQ(plan(1).fOrigine, sain.fOrigine);
    EXPECT_EQ(plan(1).fNormal, sain.fNormal);
    for (uint32_t id : {2u, 3u}) {
        EXPECT_EQ(plan(id).fOrigine, XPoint3(0, 0, 0)) << id;
        EXPECT_EQ(plan(id).fNormal, XVecteur3(0, 0, 1)) << id;
    }
    EnvironnementTrv* casse = etats->GetEnv(1);
    EXPECT_EQ(casse->GetOriginePlan(), XPoint3(0, 0, 0));
    EXPECT_EQ(casse->GetNormalePlan(), XVecteur3(0, 0, 1));
    EnvironnementTrv* bon = etats->GetEnv(2);
    EXPECT_EQ(bon->GetOriginePlan(), XPoint3(1, 2, 3));
    EXPECT_EQ(bon->GetNormalePlan(), XVecteur3(1, 0, 0));
    etats->Unlock();

    const auto octets = LireOctets(rapport);
    const std::string texte(octets.begin(), octets.end());
    EXPECT_EQ(texte, "ElemD (2) plan incorrect\nElemD (3) plan incorrect\n"
                     "EnvironnementTrv (1) plan TRV incorrect\n\nFIN\n");
}

TEST_F(Launch, ProjectionServiceIsTheViewsParallelProjection) {
    ServiceProjection* service = GetServiceProjection();
    ASSERT_NE(service, nullptr);
    const XVecteur3 dir(1000000, -1000000, 1000000);
    const XPoint3 cible(0, 0, 100000);
    const XPoint3 P(1000, 1000, 100000);
    XPoint2 q;
    service->ProjetteAxo(dir, cible, &P, &q, 1);
    ProjectionAxo axo;
    axo.Init(dir, cible);
    axo.InitTravail(cible, dir);
    EXPECT_EQ(q.x, axo.Projette(P).x);
    EXPECT_EQ(q.y, axo.Projette(P).y);
    XPoint3 retour;
    service->SaisieAxo(dir, cible, &q, &retour, 1);
    EXPECT_NEAR(retour.x, 1000, 1e-6);
    EXPECT_NEAR(retour.y, 1000, 1e-6);
    EXPECT_NEAR(retour.z, 100000, 1e-6);
}

TEST_F(Launch, DatabaseFlattensItsPointsThroughItsProjection) {
    BaseDD base;
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
    ProjX elevation;
    base.SetProjection(&elevation, 1);
    XPoint3 p(10, 20, 30);
    base.TransformePt(&p);
    EXPECT_EQ(p, XPoint3(elevation.BDDToProj2Z0(XPoint3(10, 20, 30))));
    EXPECT_EQ(p, XPoint3(-20, 30, 0));
}

// Every side list of a document has its kind: styles, libraries, cut
// settings, saved view states and named drawings, each under its own tag.
TEST_F(Launch, ACompleteDocumentHoldsEverySideList) {
    auto base = Base();
    for (int i = 0; i < kNbAnnexes; ++i) {
        SCOPED_TRACE(i);
        const GenreAnnexe* genre = ListeAnnexe::Genre(static_cast<Annexe>(i));
        ASSERT_NE(genre, nullptr);
        ListeTrier* liste = base->GetAnnexe(static_cast<Annexe>(i));
        ASSERT_NE(liste, nullptr);
        EXPECT_EQ(liste->GetType(), genre->tag);
    }
}

// Groups, junctions and replay records are element kinds the reader knows;
// the copy table of family copies and the history zone exist.
TEST_F(Launch, FamilyKindsAndTheirCopyTableAreReady) {
    for (const int32_t type : {ElemType::kGroupe, ElemType::kRaccordL, ElemType::kRaccordT, ElemType::kAction}) {
        const GenreElem* genre = ElemFabrique::Trouver(type);
        ASSERT_NE(genre, nullptr) << type;
        EXPECT_NE(genre->construire, nullptr) << type;
    }
    EXPECT_NE(CloneTable::Get(), nullptr);
    EXPECT_NE(BaseDD::GetZoneHisto(), nullptr);
}

// The values take their palette colours from the drawing layer's tables,
// not the headless black.
TEST_F(Launch, PaletteColoursComeFromTheDrawingTables) {
    bool colour = false;
    for (int16_t i = 0; i < 16; ++i) {
        EXPECT_EQ(kiv::values::CouleurPalette(i), ColorFromClut(i)) << i;
        colour = colour || ColorFromClut(i) != 0;
    }
    EXPECT_TRUE(colour);
}

// Four points enclose a face through the perspective engine's four-corner
// face: a crossed outline is untangled.
TEST_F(Launch, FourPointsMakeAFaceThroughThePerspectiveEngine) {
    const XPlan sol(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    const XPoint3 croise[4] = {XPoint3(0, 0, 0), XPoint3(100, 100, 0), XPoint3(100, 0, 0), XPoint3(0, 100, 0)};
    XPoint3 coins[4];
    ASSERT_TRUE(GetFaceEnglobante(sol, coins, croise, 4));
    for (const XPoint3& p : croise) {
        bool trouve = false;
        for (const XPoint3& c : coins) trouve = trouve || c == p;
        EXPECT_TRUE(trouve) << p.x << " " << p.y;
    }
    // Untangled: no two consecutive corners lie on a diagonal of the square.
    for (int i = 0; i < 4; ++i) {
        const XVecteur3 d = coins[(i + 1) % 4] - coins[i];
        EXPECT_TRUE(d.x == 0 || d.y == 0) << i;
    }
}

}  // namespace

// The segment and circle kinds and their services.
#include <memory>

#include "database/BaseDD.h"
#include "database/CleanUp.h"
#include "database/ElemFabrique.h"
#include "database/PntC.h"
#include "database/ServicesElements.h"
#include "elements/Cercle.h"
#include "elements/Contour.h"
#include "elements/ContourPiece.h"
#include "elements/Segment3.h"

namespace {

class LaunchElements : public Launch {
protected:
    void SetUp() override {
        Launch::SetUp();
        base = std::make_unique<BaseDD>();
        ASSERT_EQ(base->IBaseDD(nullptr, 0, 1), 0);
    }
    void TearDown() override {
        base.reset();
        Launch::TearDown();
    }
    template <class K>
    K* Nouveau() {
        K* e = base->Nouveau<K>();
        e->IElemBase(base.get(), nullptr);
        return e;
    }
    std::unique_ptr<BaseDD> base;
};

TEST_F(LaunchElements, SegmentsAndCirclesAreRegisteredKinds) {
    const GenreElem* s = ElemFabrique::Trouver(ElemType::kSegment3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->taille, sizeof(Segment3));
    EXPECT_EQ(s->tailleOrigine, 204u);
    const GenreElem* c = ElemFabrique::Trouver(ElemType::kCercle);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->tailleOrigine, 236u);
}

TEST_F(LaunchElements, ElementServicesReachSegmentsAndCircles) {
    Segment3* s = Nouveau<Segment3>();
    auto& services = kiv::database::GetServicesElements();
    services.SetExtremites(s, XPoint3(1, 2, 3), XPoint3(4, 5, 6));
    XPoint3 a, b;
    ASSERT_TRUE(services.GetExtremites(s, a, b));
    EXPECT_EQ(b, XPoint3(4, 5, 6));
    Cercle c;
    services.SetPointsCercle(&c, XPoint3(1, 0, 0), XPoint3(-1, 0, 0), XPoint3(0, 1, 0));
    XPoint3 d, f, i;
    ASSERT_TRUE(services.GetPointsCercle(&c, d, f, i));
    EXPECT_EQ(i, XPoint3(0, 1, 0));
    base->Unlock();
}

TEST_F(LaunchElements, CleanUpChecksSegmentsAndCircles) {
    auto& v = kiv::database::GetVerificationsCleanUp();
    Segment3 s;
    EXPECT_FALSE(v.SegmentCoherent(&s));
    s.SetPt2(XPoint3(1, 0, 0));
    EXPECT_TRUE(v.SegmentCoherent(&s));
    Cercle c;
    c.SetPDep(XPoint3(1, 0, 0));
    c.SetPInter(XPoint3(0, 1, 0));
    c.SetPFin(XPoint3(0, 1e21, 0));
    EXPECT_FALSE(v.CercleCoherent(&c));
}

TEST_F(LaunchElements, IntersectionOfElementsIsInstalled) {
    Segment3* a = Nouveau<Segment3>();
    a->SetPt2(XPoint3(100, 0, 0));
    Segment3 b;
    b.SetPt1(XPoint3(50, -10, 0));
    b.SetPt2(XPoint3(50, 10, 0));
    XPoint3 p(1, 2, 3);
    EXPECT_EQ(IntersectionElement(a, &b, &p), 0);
    EXPECT_EQ(p, XPoint3(50, 0, 0));
    base->Unlock();
}

TEST_F(LaunchElements, ContoursAndRoomsAreRegisteredKindsWithTheirOlderRecords) {
    struct Cas {
        int32_t type;
        uint32_t taille;
        bool lecteurPropre;
    };
    const Cas cas[] = {
        {ElemType::kContour, sizeof(Contour), false},
        {Contour::kType190606, sizeof(Contour), true},
        {Contour::kType170200, sizeof(Contour), true},
        {ElemType::kContourPiece, sizeof(ContourPiece), false},
        {ContourPiece::kType190606, sizeof(ContourPiece), true},
    };
    for (const Cas& c : cas) {
        const GenreElem* g = ElemFabrique::Trouver(c.type);
        ASSERT_NE(g, nullptr) << c.type;
        EXPECT_EQ(g->taille, c.taille);
        EXPECT_EQ(g->lire != nullptr, c.lecteurPropre);
    }
    EXPECT_EQ(ElemFabrique::TailleOrigine(ElemType::kContour), Contour::kTailleOrigine);
}

}  // namespace
