// Moving the faces of blocks, the face and corner edits, picking a side, and
// the replay element repeating the edits on a block of the database.
#include <gtest/gtest.h>

#include <cmath>

#include "BaseElements.h"
#include "database/Action.h"
#include "database/DessinEnregistreur.h"
#include "database/ServicesBDD.h"
#include "elements/Bloc.h"

using namespace elemtest;
using kiv::database::test::ConvertisseurInstalle;
using kiv::database::test::DessinEnregistreur;

namespace {

// Convexity of a face of four corners: the turns at its corners all go the
// same way about the face's normal (a crossed outline turns both ways).
bool Convexe(const XPoint3* q) {
    XVecteur3 reference(0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        const XVecteur3 tour = (q[(i + 1) & 3] - q[i]) ^ (q[(i + 2) & 3] - q[(i + 1) & 3]);
        if (reference.Norme() < 1e-9)
            reference = tour;
        else if (tour * reference < -1e-6)
            return false;
    }
    return true;
}

bool Plane(const XPoint3*) {
    return true;
}

// The face tests the perspective library installs at launch.
struct TestsFaces {
    TestsFaces() { SetTestsFace4(&Plane, &Convexe); }
    ~TestsFaces() { SetTestsFace4(nullptr, nullptr); }
};

class BlocEdition : public ::testing::Test {
protected:
    TestsFaces tests;
    // A wall 200 wide between faces 0 (x = 0) and 2 (x = 200), along y.
    Bloc mur{XPoint3(0, 0, 0), XPoint3(200, 1000, 300)};
    // The block of the face edits.
    Bloc boite{XPoint3(0, 0, 0), XPoint3(1000, 400, 300)};

    static void ExpectBoite(Bloc& b, XPoint3 min, XPoint3 max) {
        Bloc attendu(min, max);
        for (uint32_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            const XPoint3 p = attendu.GetPtBasStocke(k);
            const XPoint3 q = attendu.GetPtHautStocke(k);
            ExpectPoint(b.GetPtBasStocke(k), p.x, p.y, p.z, 1e-6);
            ExpectPoint(b.GetPtHautStocke(k), q.x, q.y, q.z, 1e-6);
        }
    }
};

TEST_F(BlocEdition, AFaceIsCarriedOntoAPlaneAlongItsEdges) {
    EXPECT_EQ(mur.AjusteSurPlan(XPlan(XPoint3(0, 0, -50), XVecteur3(0, 0, 1)), 4, 1), 1);
    ExpectBoite(mur, {0, 0, -50}, {200, 1000, 300});
    // The verticals are parallel to a vertical plane: refused, unchanged.
    EXPECT_EQ(mur.AjusteSurPlan(XPlan(XPoint3(0, 0, 0), XVecteur3(1, 0, 0)), 4, 1), 0);
    ExpectBoite(mur, {0, 0, -50}, {200, 1000, 300});
    // A lateral face slides along the horizontal edges.
    EXPECT_EQ(mur.AjusteSurPlan(XPlan(XPoint3(0, 1500, 0), XVecteur3(0, 1, 0)), 1, 1), 1);
    ExpectBoite(mur, {0, 0, -50}, {200, 1500, 300});
    // The bottom onto the top plane: incoherent when checked, flat when not.
    const XPlan dessus(XPoint3(0, 0, 300), XVecteur3(0, 0, 1));
    EXPECT_EQ(mur.AjusteSurPlan(dessus, 4, 1), 0);
    EXPECT_EQ(mur.GetPtBasStocke(0).z, -50);
    EXPECT_EQ(mur.AjusteSurPlan(dessus, 4, 0), 1);
    EXPECT_EQ(mur.GetPtBasStocke(2).z, 300);
    // A negative face is no face.
    EXPECT_EQ(mur.AjusteSurPlan(dessus, -1, 0), 0);
}

TEST_F(BlocEdition, WideningMovesOneFaceOrBoth) {
    const XPoint3 rien(0, 0, 0);
    Bloc a = mur;
    EXPECT_EQ(a.Elargir(rien, 20, 0, 0), 0);
    EXPECT_EQ(a.GetLargeur(), 220);
    ExpectBoite(a, {-20, 0, 0}, {200, 1000, 300});
    Bloc b = mur;
    EXPECT_EQ(b.Elargir(rien, 20, 0, 1), 0);
    ExpectBoite(b, {-20, 0, 0}, {180, 1000, 300});
    // Distance 0: through the point.
    Bloc c = mur;
    EXPECT_EQ(c.Elargir(XPoint3(100, 1030, 150), 0, 1, 0), 0);
    ExpectBoite(c, {0, 0, 0}, {200, 1030, 300});
    EXPECT_EQ(c.Elargir(rien, 20, 6, 0), -1);
}

TEST_F(BlocEdition, FailedSequencesKeepTheirFirstSteps) {
    // A wall narrowing towards face 2: its sides would meet at x = 333.3.
    Bloc coin;
    const XPoint3 bas[4] = {{0, 0, 0}, {0, 1000, 0}, {200, 600, 0}, {200, 400, 0}};
    const XPoint3 haut[4] = {{0, 0, 300}, {0, 1000, 300}, {200, 600, 300}, {200, 400, 300}};
    coin.SetPtBasHaut(bas, haut);
    const Bloc avant = coin;
    // Width 400 about x = 100: face 0 reaches x = -100, then face 2 cannot
    // reach x = 300 past the crossing of the widened sides. One face moved
    // counts as done.
    EXPECT_EQ(coin.ForceLargeurSym(400, 0), 0);
    EXPECT_NEAR(coin.GetPtBasStocke(0).x, -100, 1e-9);
    EXPECT_NEAR(coin.GetPtBasStocke(2).x, 200, 1e-9);
    coin = avant;
    // Face 0 goes 150 inwards, then face 2 cannot go 150 outwards (crossed
    // sides), nor 50 (its corners meet).
    EXPECT_EQ(coin.Elargir(XPoint3(0, 0, 0), 150, 2, 1), -1);
    EXPECT_NEAR(coin.GetPtBasStocke(0).x, 150, 1e-9);
    EXPECT_NEAR(coin.GetPtBasStocke(2).x, 200, 1e-9);
}

TEST_F(BlocEdition, ForcedWidths) {
    Bloc a = mur;
    EXPECT_EQ(a.ForceLargeur(0.5, 0), 1);
    ExpectBoite(a, {0, 0, 0}, {200, 1000, 300});
    EXPECT_EQ(a.ForceLargeur(250, 0), 0);
    ExpectBoite(a, {0, 0, 0}, {250, 1000, 300});
    Bloc b = mur;
    EXPECT_EQ(b.ForceLargeurSym(250, 0), 0);
    ExpectBoite(b, {-25, 0, 0}, {225, 1000, 300});
    EXPECT_EQ(b.ForceLargeurSym(0.5, 0), 1);
    EXPECT_EQ(b.ForceLargeur(250, -3), 1);
}

TEST_F(BlocEdition, AnOpeningMovesAlongItsWall) {
    EXPECT_EQ(mur.Dep4Faces(XPoint3(0, 0, 0), XPoint3(0, 100, 0)), 0);
    ExpectBoite(mur, {0, 100, 0}, {200, 1100, 300});
    // Along the wall's thickness faces 0 and 2 stay.
    EXPECT_EQ(mur.Dep4Faces(XPoint3(0, 0, 0), XPoint3(50, 0, 10)), 0);
    ExpectBoite(mur, {0, 100, 10}, {200, 1100, 310});
}

TEST_F(BlocEdition, AxisOfAFace) {
    const XDroiteInfinie bas = mur.Direction(4);
    ExpectPoint(bas.GetPoint(), 100, 500, 0);
    ExpectPoint(XPoint3(0, 0, 0) + bas.GetDir(), 0, 0, 1000, 1e-9);
    const XDroiteInfinie face0 = mur.Direction(0);
    ExpectPoint(face0.GetPoint(), 0, 500, 150);
    ExpectPoint(XPoint3(0, 0, 0) + face0.GetDir(), -1000, 0, 0, 1e-9);
    EXPECT_TRUE(mur.Direction(7).EstVide());
}

TEST_F(BlocEdition, SlopingAFaceAboutAnEdge) {
    const double quart = M_PI / 4;
    Bloc a = boite;
    EXPECT_EQ(a.ForceFaceAng(&quart, 8, 5, 0), 0);
    EXPECT_NEAR(a.GetPtHautStocke(2).z, 1300, 1e-6);
    EXPECT_NEAR(a.GetPtHautStocke(3).z, 1300, 1e-6);
    EXPECT_NEAR(a.GetPtHautStocke(0).z, 300, 1e-6);
    EXPECT_NEAR(a.GetPtBasStocke(2).z, 0, 1e-6);
    Bloc b = boite;
    EXPECT_EQ(b.ForceFaceAng(&quart, 8, 5, 1), 0);
    EXPECT_NEAR(b.GetPtBasStocke(2).z, 1000, 1e-6);
    EXPECT_NEAR(b.GetPtBasStocke(3).z, 1000, 1e-6);
    EXPECT_NEAR(b.GetPtBasStocke(0).z, 0, 1e-6);
    const double zero = 0;
    Bloc c = boite;
    EXPECT_EQ(c.ForceFaceAng(&zero, 8, 5, 0), 0);
    ExpectBoite(c, {0, 0, 0}, {1000, 400, 300});
    // About a vertical edge the plane is horizontal, which the horizontal
    // edges of a side face never meet: refused, unchanged.
    EXPECT_EQ(c.ForceFaceAng(&quart, 5, 0, 0), -1);
    ExpectBoite(c, {0, 0, 0}, {1000, 400, 300});
}

TEST_F(BlocEdition, TurningAFaceAndMovingAnEdge) {
    const double quart = M_PI / 4;
    Bloc a = boite;
    EXPECT_EQ(a.RotFace(&quart, 5, 0), 0);
    ExpectPoint(a.GetPtBasStocke(1), -400, 400, 0, 1e-6);
    ExpectPoint(a.GetPtHautStocke(1), -400, 400, 300, 1e-6);
    EXPECT_EQ(a.RotFace(&quart, 5, 2), -1);
    Bloc b = boite;
    const XPoint3 cible(-100, 400, 150);
    EXPECT_EQ(b.RotFace(&cible, 5, 0), 0);
    ExpectPoint(b.GetPtBasStocke(1), -100, 400, 0, 1e-6);
    Bloc c = boite;
    const XPoint3 p(-100, 500, 150);
    EXPECT_EQ(c.ChangeCoin(&p, 5), 0);
    ExpectPoint(c.GetPtBasStocke(1), -100, 500, 0, 1e-6);
    ExpectPoint(c.GetPtHautStocke(1), -100, 500, 300, 1e-6);
}

TEST_F(BlocEdition, AnEditThatCrossesTheOutlinePutsTheCornersBack) {
    Bloc c = boite;
    c.FlagOFF(ElemFlag::kModifie);
    const XPoint3 p(500, -200, 150);
    EXPECT_EQ(c.ChangeCoin(&p, 5), -1);
    ExpectBoite(c, {0, 0, 0}, {1000, 400, 300});
    EXPECT_TRUE(c.Is(ElemFlag::kModifie));
}

TEST_F(BlocEdition, FaceEditsThatWouldFoldTheBlockChangeNothing) {
    // Sloping the top down through the bottom crosses the side faces.
    const double bas = -M_PI / 3;
    Bloc a = boite;
    a.FlagOFF(ElemFlag::kModifie);
    EXPECT_EQ(a.ForceFaceAng(&bas, 8, 5, 0), -1);
    ExpectBoite(a, {0, 0, 0}, {1000, 400, 300});
    EXPECT_FALSE(a.Is(ElemFlag::kModifie));
    // Face 0 turned inwards about B0-T0 until B1 passes B2: the bottom
    // outline crosses itself. Turned by an angle the block is left as it
    // was; turned to a point it stays marked modified.
    const double dedans = -1.25;
    Bloc b = boite;
    b.FlagOFF(ElemFlag::kModifie);
    EXPECT_EQ(b.RotFace(&dedans, 5, 0), -1);
    ExpectBoite(b, {0, 0, 0}, {1000, 400, 300});
    EXPECT_FALSE(b.Is(ElemFlag::kModifie));
    const XPoint3 loin(1200, 400, 150);
    Bloc c = boite;
    c.FlagOFF(ElemFlag::kModifie);
    EXPECT_EQ(c.RotFace(&loin, 5, 0), -1);
    ExpectBoite(c, {0, 0, 0}, {1000, 400, 300});
    EXPECT_TRUE(c.Is(ElemFlag::kModifie));
}

TEST_F(BlocEdition, EdgeAndFaceNumbersOutOfRangeChangeNothing) {
    const double quart = M_PI / 4;
    const XPoint3 p(-100, 500, 150);
    for (int16_t e : {int16_t(-1), int16_t(12), int16_t(300)}) {
        SCOPED_TRACE(e);
        Bloc c = boite;
        EXPECT_EQ(c.ForceFaceAng(&quart, e, 5, 1), -1);
        EXPECT_EQ(c.RotFace(&quart, e, 0), -1);
        EXPECT_EQ(c.RotFace(&p, e, 0), -1);
        EXPECT_EQ(c.ChangeCoin(&p, e), -1);
        ExpectBoite(c, {0, 0, 0}, {1000, 400, 300});
    }
    Bloc c = boite;
    EXPECT_EQ(c.ForceFaceAng(&quart, 8, 6, 0), -1);
    EXPECT_EQ(c.ForceFaceAng(&quart, 8, -1, 0), -1);
    EXPECT_EQ(c.RotFace(&quart, 5, -1), -1);
    ExpectBoite(c, {0, 0, 0}, {1000, 400, 300});
}

TEST_F(BlocEdition, PickingASide) {
    ConvertisseurInstalle convertisseur;
    DessinEnregistreur dessin;
    int16_t face = 77;
    XPoint3 p(500, 390, 150);
    dessin.projVerticale = true;
    EXPECT_EQ(boite.CoteSelectionner(&p, dessin.AsTDessin(), &face), 0);
    EXPECT_EQ(face, boite.FaceProche(&p, dessin.AsTDessin(), 0));
    dessin.projVerticale = false;
    dessin.origineTravail = XPoint3(0, 0, 150);
    EXPECT_EQ(boite.CoteSelectionner(&p, dessin.AsTDessin(), &face), 1);
    EXPECT_EQ(face, 1);
    // A work plane that misses the block: the face is not written.
    face = 77;
    dessin.origineTravail = XPoint3(0, 0, 5000);
    EXPECT_EQ(boite.CoteSelectionner(&p, dessin.AsTDessin(), &face), 0);
    EXPECT_EQ(face, 77);
}

// --- the replay element on a block of the database ---

class ReplayBloc : public BaseElements {
protected:
    TestsFaces tests;

    uint32_t Mur() {
        int16_t code = 99;
        const uint32_t id = Histo<Bloc>(1000, {Pnt::Libre({0, 0, 0}), Pnt::Libre({1000, 0, 0}), Pnt::Vecteur({0, 0, 1000})},
                                        {200, 0, 300, 2, 0, 1, 0}, &code);
        EXPECT_EQ(code, 0);
        return id;
    }
    // A replay element on the block with that history; the replay's code.
    int16_t Rejouer(uint32_t bloc, uint32_t fonction, const std::vector<Pnt>& points,
                    const std::vector<double>& params) {
        Action* a = base->Nouveau<Action>(uint32_t(points.size()), uint32_t(params.size()));
        EXPECT_NE(a, nullptr);
        a->IAction(base.get(), nullptr, bloc, 0);
        Historique* h = nullptr;
        EXPECT_EQ(a->GetNewHistorique(&h, fonction, uint32_t(points.size()), uint32_t(params.size())), 0);
        for (size_t i = 0; i < points.size(); ++i)
            h->SetPntC(points[i].Construire(), uint32_t(i + 1));
        for (size_t i = 0; i < params.size(); ++i)
            h->SetParam(params[i], uint32_t(i + 1));
        const int16_t code = a->ExecuteHistos();
        base->Unlock();
        return code;
    }
    Bloc* B(uint32_t id) {
        auto* b = static_cast<Bloc*>(base->GetElem(id));
        base->Unlock();
        return b;
    }
};

TEST_F(ReplayBloc, EveryWallEditReachesTheBlock) {
    // The wall: B0 (0, 100), B1 (1000, 100), B2 (1000, -100), B3 (0, -100).
    const Pnt rien = Pnt::Libre({0, 0, 0});
    struct Cas {
        uint32_t fonction;
        std::vector<Pnt> points;
        std::vector<double> params;
        double y0;  // B0.y after the edit
        double x1;  // B1.x after the edit
    };
    const std::vector<Cas> cas = {
        {1006, {Pnt::Libre({500, 130, 0})}, {0}, 130, 1000},
        {1007, {rien}, {0, 20}, 120, 1000},
        {1013, {rien}, {1.9, 20}, 100, 1020},
        {1008, {}, {0, 300}, 100, 1000},
        {1019, {}, {0, 300}, 150, 1000},
        {1009, {Pnt::Libre({1100, 100, 150})}, {5}, 100, 1100},
        {1010, {Pnt::Libre({1100, 100, 150})}, {5, 1}, 100, 1100},
        {1015, {}, {5, 0, 0}, 100, 1000},
        {1017, {}, {8, 5, 0}, 100, 1000},
        {1016, {}, {8, 5, 0}, 100, 1000},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fonction);
        const uint32_t id = Mur();
        EXPECT_EQ(Rejouer(id, c.fonction, c.points, c.params), 0);
        EXPECT_NEAR(B(id)->GetPtBasStocke(0).y, c.y0, 1e-6);
        EXPECT_NEAR(B(id)->GetPtBasStocke(1).x, c.x1, 1e-6);
    }
    // An edge out of range fails.
    const uint32_t id = Mur();
    EXPECT_EQ(Rejouer(id, 1009, {Pnt::Libre({1100, 100, 150})}, {12}), -1);
    EXPECT_NEAR(B(id)->GetPtBasStocke(1).x, 1000, 1e-6);
}

}  // namespace

namespace {

// Releases of display lists, recorded.
struct ListesLiberees : kiv::database::HeadlessServicesBDD {
    std::vector<uint32_t> liberees;
    void SupprimerListeGL(uint32_t liste) override { liberees.push_back(liste); }
};

// A block whose corners move releases its display lists and names none: the
// next build records new ones from the new corners, and a replay that fails
// afterwards and puts the corners back leaves nothing stale to be called.
TEST_F(BlocEdition, MovedCornersReleaseTheDisplayLists) {
    ListesLiberees services;
    kiv::database::SetServicesBDD(&services);
    const double quart = M_PI / 4;
    Bloc a = boite;
    a.SetIndexGL(5);
    a.SetIndexGreenGL(6);
    EXPECT_EQ(a.AjusteSurPlan(XPlan(XPoint3(0, 0, -50), XVecteur3(0, 0, 1)), 4, 1), 1);
    EXPECT_EQ(services.liberees, (std::vector<uint32_t>{5, 6}));
    EXPECT_EQ(a.GetIndexGL(), 0u);
    EXPECT_EQ(a.GetIndexGreenGL(), 0u);
    services.liberees.clear();
    a.SetIndexGL(7);
    EXPECT_EQ(a.ForceFaceAng(&quart, 8, 5, 1), 0);
    EXPECT_EQ(services.liberees, (std::vector<uint32_t>{7}));
    EXPECT_EQ(a.GetIndexGL(), 0u);
    // Refused: the lists stay.
    services.liberees.clear();
    a.SetIndexGL(8);
    EXPECT_EQ(a.AjusteSurPlan(XPlan(XPoint3(0, 0, 0), XVecteur3(1, 0, 0)), 4, 1), 0);
    EXPECT_TRUE(services.liberees.empty());
    EXPECT_EQ(a.GetIndexGL(), 8u);
    a.SetIndexGL(0);
    kiv::database::SetServicesBDD(nullptr);
}

}  // namespace
