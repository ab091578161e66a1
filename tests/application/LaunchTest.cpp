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
#include "LaunchFixture.h"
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
#include "platform/Keyboard.h"
#include "platform/UserInteraction.h"
#include "platform/qt/KeyboardStopPump.h"
#include "platform/qt/PrintService.h"
#include "platform/qt/QtUserInteraction.h"
#include "values/ParamServices.h"
#include "values/PreferenceApp.h"
#include "fakes/EnregistreurGL.h"
#include "database/ServicesBDD.h"
#include "views/AffichageGL.h"
#include "views/Couleur.h"
#include "views/TDessin.h"
#include "views/DListe.h"
#include "views/EnvListe.h"
#include "views/ProjAxo.h"

#include <QApplication>

namespace {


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

// The database releases its elements' display lists in the views' shared
// OpenGL context.
TEST_F(Launch, DisplayListsAreReleasedThroughTheViewsOpenGL) {
    auto& services = kiv::database::GetServicesBDD();
    ASSERT_NE(dynamic_cast<kiv::views::ServicesBDDGL*>(&services), nullptr);
    EnregistreurGL gl;
    services.SupprimerListeGL(7);
    EXPECT_TRUE(gl.Appele("DeleteLists", {7, 1}));
    // The database's drawing reaches the views' context, OpenGL lists
    // included.
    TDessin dessin;
    ASSERT_EQ(kiv::database::Contexte(&dessin), &dessin.GetDessinBDD());
}

TEST_F(Launch, ProjectionServiceIsTheViewsParallelProjection) {
    ServiceProjection* service = GetServiceProjection();
    ASSERT_EQ(service, &kiv::views::ServiceProjectionAxo());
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
#include "elements/BlocGeo.h"
#include "elements/Cercle.h"
#include "elements/MultiFace.h"
#include "elements/Segment3.h"
#include "elements/ServicesElementsKiv.h"
#include "perspective/PFace4Bloc.h"

namespace {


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
    // The database's default reaches the points through the element services
    // too; the checks in use are the elements' own.
    auto& v = kiv::database::GetVerificationsCleanUp();
    EXPECT_EQ(&v, &kiv::elements::GetVerificationsCleanUpKiv());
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

TEST_F(LaunchElements, FaceMeshesAreRegisteredKindsOldLayoutIncluded) {
    const GenreElem* m = ElemFabrique::Trouver(ElemType::kMultiFace);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->taille, sizeof(MultiFace));
    EXPECT_EQ(m->lire, nullptr);
    EXPECT_EQ(m->tailleVariable, &MultiFace::TailleOrigineTableaux);
    const GenreElem* ancien = ElemFabrique::Trouver(MultiFace::kTypeAncien);
    ASSERT_NE(ancien, nullptr);
    EXPECT_EQ(ancien->lire, &LireMultiFace151099);
    MultiFace* f = MultiFace::Nouveau(*base, MultiFace::EvalueTaille(0, 0, 0, 0));
    ASSERT_EQ(f->IMultiFace(base.get(), nullptr, 0, 0, 0, 0), 0);
    f->SetTypeMF(3);
    EXPECT_EQ(kiv::database::GetServicesElements().GetTypeMF(f), 3);
    base->Unlock();
}

TEST_F(LaunchElements, BlockConsistencyUsesTheFaceTestsOfTheFourCornerFace) {
    EXPECT_EQ(GetTestPresqueCoplanaire(), &PFace4EstPresqueCoplanaire);
    EXPECT_EQ(GetTestConvexe(), &PFace4EstConvexe);
    // A box whose top corner 2 is lifted: its top and two sides are twisted.
    BlocGeo b;
    const XPoint3 bas[4] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    const XPoint3 haut[4] = {{0, 0, 100}, {100, 0, 100}, {100, 100, 180}, {0, 100, 100}};
    b.SetPtBasHaut(bas, haut);
    EXPECT_FALSE(b.IsCoherent());
}

}  // namespace

namespace {

// The segment and circle crossing goes through the views' parallel
// projection: the segment is brought along the circle's normal into the
// circle's plane, and the crossings are whole units from the centre in that
// plane.
TEST_F(LaunchElements, SegmentAndCircleCrossThroughTheViewsProjection) {
    // Radius 100 about (1000.5, 0.25, 7), once counter-clockwise and once
    // clockwise (normal up, normal down).
    Cercle haut;
    haut.ICercle(XPoint3(1000.5, -99.75, 7), XPoint3(1000.5, 100.25, 7), XPoint3(1100.5, 0.25, 7), base.get(),
                 nullptr);
    Cercle bas;
    bas.ICercle(XPoint3(1000.5, 100.25, 7), XPoint3(1000.5, -99.75, 7), XPoint3(1100.5, 0.25, 7), base.get(),
                nullptr);
    // Above the plane, parallel to it: 60.45 and +-79.66 from the centre,
    // kept as 60 and +-79.
    Segment3 s;
    s.ISegment3(XPoint3(0, 60.7, 500), XPoint3(2000, 60.7, 500), base.get(), nullptr);
    for (Cercle* c : {&haut, &bas}) {
        XPoint3 p(1070, 70, 500);
        EXPECT_EQ(IntersectionElement(&s, c, &p), 0);
        EXPECT_EQ(p, XPoint3(1079.5, 60.25, 7));
        p = XPoint3(900, 0, 0);
        EXPECT_EQ(IntersectionElement(c, &s, &p), 0);
        EXPECT_EQ(p, XPoint3(921.5, 60.25, 7));
    }
    // Beside the circle: no crossing, the position kept.
    Segment3 loin;
    loin.ISegment3(XPoint3(0, 150, 7), XPoint3(2000, 150, 7), base.get(), nullptr);
    XPoint3 p(1, 2, 3);
    EXPECT_EQ(IntersectionElement(&loin, &haut, &p), -1);
    EXPECT_EQ(p, XPoint3(1, 2, 3));
}

// Long walks poll the keyboard through the event loop: Escape and the arrows
// stop them, other input waits.
TEST_F(Launch, LongWalksPollTheKeyboardThroughTheEventLoop) {
    EXPECT_NE(dynamic_cast<kiv::qt::KeyboardStopPump*>(&kiv::platform::GetKeyboard()), nullptr);
}

// Inside the program's Qt application, alerts, questions, the file and print
// dialogs and the message line are the window system's; without one they
// stay headless.
TEST(LaunchWithWindows, DialogsAndTheMessageLineAreTheWindowSystems) {
    int argc = 1;
    char name[] = "kiv_tests";
    char* argv[] = {name, nullptr};
    {
        QApplication app(argc, argv);
        ASSERT_EQ(TKivDoc_AtLaunch(), 0);
        EXPECT_NE(dynamic_cast<kiv::qt::QtUserInteraction*>(&kiv::platform::GetUserInteraction()), nullptr);
        EXPECT_EQ(&kiv::qt::GetPrintDialogs(), &kiv::qt::GetQtPrintDialogs());
        EXPECT_EQ(TKivDoc_AtExit(), 0);
        EXPECT_EQ(&kiv::platform::GetUserInteraction(), &kiv::platform::GetHeadlessUserInteraction());
        EXPECT_NE(dynamic_cast<kiv::qt::HeadlessPrintDialogs*>(&kiv::qt::GetPrintDialogs()), nullptr);
    }
    ASSERT_EQ(TKivDoc_AtLaunch(), 0);
    EXPECT_EQ(&kiv::platform::GetUserInteraction(), &kiv::platform::GetHeadlessUserInteraction());
    EXPECT_NE(dynamic_cast<kiv::qt::HeadlessPrintDialogs*>(&kiv::qt::GetPrintDialogs()), nullptr);
    EXPECT_EQ(TKivDoc_AtExit(), 0);
}

}  // namespace

// The window system's services, once the program has made its QApplication.
#include "application/TKivDoc.h"
#include "database/ListesPreferenceBDD.h"
#include "database/ServicesBDD.h"
#include "fakes/QtTestApplication.h"
#include "platform/Keyboard.h"
#include "platform/qt/KeyboardStopPump.h"
#include "platform/qt/QtUserInteraction.h"
#include "values/PreferenceDoc.h"
#include "values/PreferenceDocFichier.h"

namespace {

class LaunchQt : public testing::Test {
protected:
    void SetUp() override {
        TestQApplication();
        ASSERT_EQ(TKivDoc_AtLaunch(), 0);
    }
    void TearDown() override { EXPECT_EQ(TKivDoc_AtExit(), 0); }
};

TEST_F(LaunchQt, TheKeyboardIsTheStopPumpOfTheEventLoop) {
    EXPECT_NE(dynamic_cast<kiv::qt::KeyboardStopPump*>(&kiv::platform::GetKeyboard()), nullptr);
    EXPECT_EQ(TKivDoc_AtExit(), 0);
    EXPECT_EQ(dynamic_cast<kiv::qt::KeyboardStopPump*>(&kiv::platform::GetKeyboard()), nullptr);
    ASSERT_EQ(TKivDoc_AtLaunch(), 0);
}

TEST_F(LaunchQt, AlertsAndMessagesGoThroughTheWindowSystem) {
    EXPECT_NE(dynamic_cast<kiv::qt::QtUserInteraction*>(&kiv::platform::GetUserInteraction()), nullptr);
    EXPECT_EQ(TKivDoc_AtExit(), 0);
    EXPECT_EQ(dynamic_cast<kiv::qt::QtUserInteraction*>(&kiv::platform::GetUserInteraction()), nullptr);
    ASSERT_EQ(TKivDoc_AtLaunch(), 0);
}

// The database reaches a document's preference set through its services.
TEST_F(LaunchQt, TheDatabaseFindsTheDocumentsPreferences) {
    TKivDoc doc;
    EXPECT_EQ(kiv::database::GetServicesBDD().PreferencesDocument(&doc), doc.GetPreferences());
    EXPECT_EQ(kiv::database::GetServicesBDD().PreferencesDocument(nullptr), nullptr);
    for (const uint8_t on : {1, 0}) {
        doc.GetPreferences()->fPrefSnap->fSwitch[PrefSnap::kAutoHist] = on;
        EXPECT_EQ(kiv::database::GetServicesBDD().HistoriqueAuto(&doc), on != 0);
    }
}

// The default preference files carry the named lists of the document's
// database.
TEST_F(LaunchQt, PreferenceFilesReachTheDocumentsLists) {
    TKivDoc doc;
    EXPECT_NE(GetListesDuDocument(&doc), nullptr);
    EXPECT_EQ(GetListesDuDocument(nullptr), nullptr);
}

}  // namespace

namespace {

// The parameter blocks know a page layout from a drawing: a layout's
// preference set starts at 1:50 with the print frame on.
TEST_F(LaunchQt, TheParameterBlocksKnowAPageLayout) {
    TKivDoc dessin;
    TKivDocLayout layout;
    EXPECT_FALSE(kiv::values::GetParamServices().IsLayout(&dessin));
    EXPECT_TRUE(kiv::values::GetParamServices().IsLayout(&layout));
    EXPECT_FALSE(kiv::values::GetParamServices().IsLayout(nullptr));
    EXPECT_EQ(layout.GetPreferences()->fEchelleDen, 50);
    EXPECT_NE(dessin.GetPreferences()->fEchelleDen, 50);
    // The colours still come from the drawing tables.
    EXPECT_EQ(kiv::values::CouleurPalette(3), ColorFromClut(3));
}

}  // namespace

// Fonts and texts: the system's text layout, the font table, the font
// measurer of the styles, the text side of the style use counts and the text
// search of the database.
#include "database/Recherche.h"
#include "elements/Fontes.h"
#include "elements/IndexStyles.h"
#include "elements/MesurePolice.h"
#include "elements/StyleTexte.h"
#include "elements/Texte.h"
#include "fakes/QtTestApplication.h"
#include "platform/MiseEnPageTexte.h"
#include "platform/qt/MiseEnPageTexteQt.h"

namespace {

TEST_F(LaunchTextes, TheTextLayoutIsQtsAndTheFontTableIsBuiltFromIt) {
    EXPECT_NE(dynamic_cast<kiv::qt::MiseEnPageTexteQt*>(&kiv::platform::GetMiseEnPageTexte()), nullptr);
    ASSERT_NE(gFontes, nullptr);
    ASSERT_TRUE(gFontes->EstPret());
    int16_t times = 0;
    EXPECT_EQ(gFontes->NameToRef("Times", &times), 0);
    EXPECT_EQ(times, kiv::platform::GetMiseEnPageTexte().NumeroPolice("Times"));
    char nom[Fontes::kTailleNom];
    gFontes->IndToName(1, nom);
    EXPECT_STREQ(nom, "Times");
}

TEST_F(LaunchTextes, FontMeasurerOfTheStylesMeasuresInstalledFonts) {
    auto* mesure = dynamic_cast<kiv::elements::MesurePoliceMiseEnPage*>(&kiv::elements::GetMesurePolice());
    ASSERT_NE(mesure, nullptr);
    StyleTexte style;
    style.SetHauteurTexte(1000);
    const double ascent = style.GetAscent();
    EXPECT_GT(ascent, 500.0);
    EXPECT_LT(ascent, 1000.0);
}

TEST_F(LaunchTextes, StyleUseCountsSeeTexts) {
    EXPECT_NE(dynamic_cast<kiv::elements::IndexStylesKiv*>(&kiv::elements::GetIndexStyles()), nullptr);
    Texte* t = Nouveau<Texte>();
    t->SetStyleIndex(3);
    EXPECT_EQ(kiv::elements::GetIndexStyles().StyleDuTexte(t), 3u);
    base->Unlock();
}

TEST_F(LaunchTextes, TheSearchFindsPointsInsideTexts) {
    ASSERT_EQ(GetTexteContient(), &TexteContientPoint);
    Texte* t = Nouveau<Texte>();
    t->SetTexte(u"abc");
    t->SetOrigine({0, 0, 0});
    t->SetVecHauteur({0, 20000, 0});
    t->SetVecLargeur({1, 0, 0});
    EXPECT_TRUE(GetTexteContient()(t, XPoint3(100, 100, 0)));
    EXPECT_FALSE(GetTexteContient()(t, XPoint3(-16000, 100, 0)));  // beyond the margin
    base->Unlock();
}

TEST_F(LaunchTextes, TextsAreARegisteredKindWithTheirOlderRecord) {
    const GenreElem* g = ElemFabrique::Trouver(ElemType::kTexte);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->tailleOrigine, Texte::kTailleOrigine);
    const GenreElem* ancien = ElemFabrique::Trouver(Texte::kTypeAncien);
    ASSERT_NE(ancien, nullptr);
    EXPECT_NE(ancien->lire, nullptr);
    Texte* t = Nouveau<Texte>();
    EXPECT_EQ(kiv::database::GetServicesElements().SetTexte(t, "x", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 2), 0);
    EXPECT_EQ(t->GetTexte(), u"x");
    base->Unlock();
}

}  // namespace

#include "elements/Bloc.h"

namespace {

// Blocks are a registered kind, the element services reach their edges and
// edits, and the clean-up's block checks are the blocks' own.
TEST_F(LaunchElements, BlocksAreRegisteredAndTheirCleanUpChecksInstalled) {
    const GenreElem* g = ElemFabrique::Trouver(ElemType::kBloc);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->taille, sizeof(Bloc));
    EXPECT_EQ(g->tailleOrigine, Bloc::kTailleOrigine);
    auto& v = kiv::database::GetVerificationsCleanUp();
    EXPECT_EQ(&v, &kiv::elements::GetVerificationsCleanUpKiv());

    Bloc* b = Nouveau<Bloc>();
    const XPoint3 bas[4] = {{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0}};
    const XPoint3 haut[4] = {{0, 0, 100}, {0, 100, 100}, {100, 100, 180}, {100, 0, 100}};
    b->SetPtBasHaut(bas, haut);
    // The twisted top fails the block test and the face test of the launch.
    EXPECT_FALSE(v.BlocCoherent(b));
    EXPECT_FALSE(v.FacePlane(b, 5));
    EXPECT_TRUE(v.FacePlane(b, 4));
    v.AjusteSurPlan(b, 5);
    EXPECT_NEAR(b->GetPtHautStocke(1).z, 180, 1e-9);
    b->VisibiliteOFF(0xFFFFFFFF);
    v.VisibiliteON(b);
    EXPECT_EQ(b->GetVisibilite(), Bloc::kVisibiliteTout);
    EXPECT_FALSE(v.RaccordSurFace(b, 0));

    auto& s = kiv::database::GetServicesElements();
    b = Nouveau<Bloc>();
    const XPoint3 bas2[4] = {{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0}};
    const XPoint3 haut2[4] = {{0, 0, 100}, {0, 100, 100}, {100, 100, 100}, {100, 0, 100}};
    b->SetPtBasHaut(bas2, haut2);
    s.VisibiliteFaceOFF(b, 4);
    EXPECT_EQ(b->GetVisibilite(), Bloc::kVisibiliteTout & ~0xFu);
    EXPECT_EQ(s.ForceLargeur(b, 250, 0), 0);
    EXPECT_NEAR(b->GetPtBasStocke(2).x, 250, 1e-6);
    base->Unlock();
}

}  // namespace

#include "database/DessinBDD.h"
#include "database/VueSnap.h"
#include "perspective/DessinPers.h"
#include "views/TDessin.h"
#include "views/Viseur.h"

namespace {

// Elements draw through the view's own context: the database's converter
// gives the context's drawing side, which answers with the context's work
// plane.
TEST_F(Launch, ElementsDrawThroughTheViewsContext) {
    TDessin dessin;
    kiv::database::DessinBDD* bdd = kiv::database::Contexte(&dessin);
    ASSERT_EQ(bdd, &dessin.GetDessinBDD());
    dessin.SetPlanTravail(XPoint3(0, 0, 70), XVecteur3(0, 0, 1));
    XPoint3 o;
    XVecteur3 n;
    bdd->GetPlanTravail(o, n);
    EXPECT_EQ(o, XPoint3(0, 0, 70));
}

TEST_F(Launch, PerspectiveResultsDrawThroughTheViewsContext) {
    TDessin dessin;
    DessinPers* pers = ContextePers(&dessin);
    ASSERT_EQ(pers, &dessin.GetDessinPers());
    EXPECT_EQ(pers->Projette(XPoint3(3, 4, 5)), dessin.Projette(XPoint3(3, 4, 5)));
}

TEST_F(Launch, SearchAndSnapSeeTheViewsContext) {
    TDessin dessin;
    kiv::database::VueSnap* vue = kiv::database::VueDe(&dessin);
    ASSERT_EQ(vue, static_cast<kiv::database::VueSnap*>(&dessin));
    EXPECT_EQ(vue->GetProj(), dessin.GetProj());
    EXPECT_FALSE(vue->EstDeTypeConique());
    // The plan view's sight of the cursor runs down the vertical.
    Viseur* viseur = vue->GetViseur(XPoint3(10, 20, 0), 5, XPoint3(-100, -100, -100), XPoint3(100, 100, 100));
    ASSERT_NE(viseur, nullptr);
    EXPECT_TRUE(viseur->IsReady());
    XPoint3 oeil, cible;
    vue->GetDroiteViseur(viseur, oeil, cible);
    EXPECT_EQ(oeil.x, 10);
    EXPECT_EQ(oeil.y, 20);
    EXPECT_EQ(cible.x, 10);
    EXPECT_EQ(cible.y, 20);
}

}  // namespace

#include "application/TApplicationKiV.h"
#include "application/TKiVView.h"
#include "fakes/DrivenTest.h"
#include "platform/qt/TCommand.h"

#include <typeinfo>

namespace {

// The database reaches a document's drawing (selection drawing, for one)
// through the context of the document's drawing view; not after exit.
TEST_F(LaunchQt, TheDatabaseDrawsThroughTheDocumentsViewContext) {
    InitUClassesKiV();
    {
        TApplicationKiV app;
        DrivenTest driver;
        auto* doc = dynamic_cast<TKivDoc*>(driver->NewDocument(10));
        ASSERT_NE(doc, nullptr);
        auto* view = dynamic_cast<TKiVView*>(doc->GetKiVView());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(kiv::database::GetServicesTrace().GetDessin(doc), view->Contexte());
        EXPECT_EQ(kiv::database::GetServicesTrace().GetDessin(nullptr), nullptr);
    }
    kiv::qt::CommandQueue::Get().Clear();
    EXPECT_EQ(TKivDoc_AtExit(), 0);
    EXPECT_EQ(typeid(kiv::database::GetServicesTrace()), typeid(kiv::database::HeadlessServicesTrace));
    ASSERT_EQ(TKivDoc_AtLaunch(), 0);
}

}  // namespace
