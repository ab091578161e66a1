// A whole first session, as a new user has it: a new document; a room closed
// by a chain of walls; a window and a door with its frame; a few segments; a
// perspective viewpoint chosen with the mouse and its dialog; the hidden
// lines computed and kept as a named drawing; the document saved, closed and
// opened again, and the same perspective computed once more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "database/ElemRelation.h"
#include "elements/MultiFace.h"
#include "perspective/PersGroupe.h"
#include "perspective/PersSeg.h"
#include "perspective/PrmPers.h"
#include "tools/FoncCrBloc.h"
#include "tools/FoncCrOuv.h"
#include "tools/FoncPers.h"
#include "tools/FonctionT.h"
#include "tools/OuvertureHarness.h"
#include "tools/VueHarness.h"
#include "values/PersParam.h"
#include "views/DListe.h"
#include "views/ElemD.h"

namespace {

double Coord(const XPoint3& p, int k) {
    return k == 0 ? p.x : k == 1 ? p.y : p.z;
}

// A visible stretch of a line of the result, as positions along one axis.
struct Morceau {
    double debut, fin;
};

// The room: 4 m by 3 m inside the wall lines, walls 40 cm thick centred on
// them and 2.50 m high; the window in the front wall (y = 0), the door in
// the back wall (y = 300000).
const XPoint3 kCoins[] = {{0, 0, 0}, {400000, 0, 0}, {400000, 300000, 0}, {0, 300000, 0}};
// The eye stands in front of the window, looking into the room.
const XPoint3 kCible(200000, 150000, 0);
const XPoint3 kObs(200000, -800000, 0);
const double kOeil = 168000;  // the height of the eye the viewpoint tool adds

class Session : public OuvertureHarness {
protected:
    void SetUp() override {
        OuvertureHarness::SetUp();
        kiv::platform::SetListDialogs(&dialogues);
        // The door's frame library, a box 90 cm wide and 2.10 m high; its
        // document is closed as a user would once it is saved.
        Bibliotheque(XVecteur3(90000, 5000, 210000));
        for (kiv::qt::TDocument* d : app->Documents())
            if (d != doc)
                app->CloseDocument(d);
        ASSERT_EQ(app->Documents().size(), 1u);
        // A click into the drawing brings its commands back to it.
        OutilHarness::Cliquer(QPoint(400, 300));
        ASSERT_TRUE(DocumentFixture::Vue(doc)->IsTarget());
        Historiques(true);
        BlocParam& murs = *prefs->fBlocParam;
        murs.fAlignement = 2;
        murs.fJonctionDebut = 1;
        murs.fJonctionFin = 1;
        PlanTravail(0);
    }
    void TearDown() override {
        kiv::platform::SetListDialogs(nullptr);
        OuvertureHarness::TearDown();
    }

    // A press of the active tool at p, seen where the view projects it.
    void Appui(const XPoint3& p) {
        TDessin* d = doc->GetDessin();
        const XPoint2 v = d->Projette(p);
        PntC c;
        c.Init(&p);
        InterfaceFonction* t = doc->FonctionActive();
        t->SetLastPntS(&v, &c, &p, &v);
        t->fPointCourant = p;
        t->fClicPrecedent = t->fDernierClic;
        t->fDernierClic = p;
        t->DoMouseDown();
    }
    // A segment from a to b with the segment tool.
    void Trait(const XPoint3& a, const XPoint3& b) {
        prefs->fSegParam->fNombre.Set(1u);
        Outil<FonctionT>(1200);
        Clic(a);
        Clic(b);
    }

    // The live elements of the document, counted by type.
    std::map<int32_t, size_t> Inventaire() {
        std::map<int32_t, size_t> n;
        for (uint32_t id = 1; id <= base->GetNbElem(); ++id) {
            ElemBase* e = base->GetElem(id);
            if (e != nullptr && !e->Is(ElemFlag::kMort))
                ++n[e->GetType()];
        }
        base->Unlock();
        return n;
    }

    static void Segments(const PersGroupe* g, std::vector<const PersSeg*>& out) {
        if (g == nullptr)
            return;
        const PersObj* m = g->GetFirst();
        for (int32_t i = 0; i < g->GetNbElem(); ++i, m = g->GetNext(m)) {
            if (const auto* s = dynamic_cast<const PersGroupe*>(m))
                Segments(s, out);
            else if (const auto* s = dynamic_cast<const PersSeg*>(m))
                out.push_back(s);
        }
    }
    std::vector<const PersSeg*> Resultat() {
        std::vector<const PersSeg*> out;
        PrmPers* prm = doc->GetDessin()->GetPrmPers();
        if (prm != nullptr)
            Segments(prm->GetObjet(), out);
        return out;
    }
    // The visible stretches of the result on the line through a along axis
    // `axe` (0 x, 1 y, 2 z), whatever pieces the run cut it into, merged.
    std::vector<Morceau> Vu(const XPoint3& a, int axe) {
        const auto sur = [&](const XPoint3& p) {
            double e = 0;
            for (int k = 0; k < 3; ++k)
                if (k != axe)
                    e = std::max(e, std::fabs(Coord(p, k) - Coord(a, k)));
            return e < 1;
        };
        std::vector<Morceau> m;
        for (const PersSeg* s : Resultat()) {
            if (!sur(s->GetDeb()) || !sur(s->GetFin()))
                continue;
            for (int32_t i = 0; !s->EstVide() && i < s->GetNbSousElement(); ++i) {
                const double u = Coord(s->GetDebutSousElement(i), axe);
                const double v = Coord(s->GetFinSousElement(i), axe);
                m.push_back({std::min(u, v), std::max(u, v)});
            }
        }
        std::sort(m.begin(), m.end(),
                  [](const Morceau& x, const Morceau& y) { return x.debut < y.debut; });
        std::vector<Morceau> fusion;
        for (const Morceau& x : m) {
            if (!fusion.empty() && x.debut <= fusion.back().fin + 1)
                fusion.back().fin = std::max(fusion.back().fin, x.fin);
            else
                fusion.push_back(x);
        }
        return fusion;
    }
    // Every visible stretch of the result, rounded, in order: two runs of
    // the same building from the same eye give the same list.
    std::vector<std::vector<long>> Empreinte() {
        std::vector<std::vector<long>> out;
        for (const PersSeg* s : Resultat()) {
            for (int32_t i = 0; !s->EstVide() && i < s->GetNbSousElement(); ++i) {
                const XPoint3 a = s->GetDebutSousElement(i), b = s->GetFinSousElement(i);
                std::vector<long> v{std::lround(a.x), std::lround(a.y), std::lround(a.z),
                                    std::lround(b.x), std::lround(b.y), std::lround(b.z)};
                if (std::lexicographical_compare(v.begin() + 3, v.end(), v.begin(), v.begin() + 3))
                    std::rotate(v.begin(), v.begin() + 3, v.end());
                out.push_back(v);
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // What the hidden lines of the session's building must show from the
    // eye in front of the window.
    void VerifierPerspective() {
        ASSERT_TRUE(doc->HasMemoirePers());
        ASSERT_TRUE(doc->GetDessin()->IsPers());
        ASSERT_FALSE(Resultat().empty());
        // The ground line in front of the house is whole.
        auto v = Vu(XPoint3(0, -100000, 0), 0);
        ASSERT_EQ(v.size(), 1u);
        EXPECT_NEAR(v[0].debut, 0, 1);
        EXPECT_NEAR(v[0].fin, 400000, 1);
        // The front wall's outer top edge runs from corner to corner.
        v = Vu(XPoint3(0, -20000, 250000), 0);
        ASSERT_EQ(v.size(), 1u);
        EXPECT_NEAR(v[0].debut, -20000, 1);
        EXPECT_NEAR(v[0].fin, 420000, 1);
        // The window's sill and head on the outer face.
        for (const double z : {80000.0, 200000.0}) {
            SCOPED_TRACE(z);
            v = Vu(XPoint3(0, -20000, z), 0);
            ASSERT_EQ(v.size(), 1u);
            EXPECT_NEAR(v[0].debut, 130000, 1);
            EXPECT_NEAR(v[0].fin, 270000, 1);
        }
        // Behind the front wall: the back wall's foot inside the room is
        // hidden (seen through the window, the floor is below the sill's
        // line of sight), and so is the door's far jamb.
        EXPECT_TRUE(Vu(XPoint3(0, 280000, 0), 0).empty());
        for (const double y : {280000.0, 320000.0})
            EXPECT_TRUE(Vu(XPoint3(55000, y, 0), 2).empty()) << y;
        // The near jamb on the room's side is seen through the window, from
        // the line of sight over the inner sill up to the door's head.
        v = Vu(XPoint3(145000, 280000, 0), 2);
        ASSERT_EQ(v.size(), 1u);
        EXPECT_NEAR(v[0].debut, 80000 - 88000.0 * 260000 / 820000, 50);
        EXPECT_NEAR(v[0].fin, 210000, 1);
        // The rail across the room is seen through the window only, as far as
        // the wall's inner face frames it: |x - 200000| <= 70000 * 950000 /
        // 820000 from the eye.
        v = Vu(XPoint3(0, 150000, 150000), 0);
        ASSERT_EQ(v.size(), 1u);
        const double demi = 70000.0 * 950000 / 820000;
        EXPECT_NEAR(v[0].debut, 200000 - demi, 50);
        EXPECT_NEAR(v[0].fin, 200000 + demi, 50);
    }

    DialoguesScriptes dialogues;
};

TEST_F(Session, FromAnEmptyDocumentToASavedPerspectiveThatOpensAsItWas) {
    // A room closed by one chain of walls, ending where it began.
    auto* outil = Outil<FoncCrBloc>(1001);
    for (const XPoint3& p : kCoins)
        Clic(p);
    Clic(kCoins[0]);
    EXPECT_EQ(outil->GetNbClics(), 0);
    const auto murs = DuType(ElemType::kBloc);
    ASSERT_EQ(murs.size(), 4u);
    // Every corner is joined, mitred on both walls, and each joined face
    // has its mesh.
    EXPECT_EQ(DuType(ElemType::kRaccordL).size(), 4u);
    EXPECT_TRUE(DuType(ElemType::kRaccordT).empty());
    EXPECT_EQ(DuType(ElemType::kMultiFace).size(), 8u);
    const XPoint3 dehors[] = {
        {-20000, -20000, 0}, {420000, -20000, 0}, {420000, 320000, 0}, {-20000, 320000, 0}};
    for (size_t i = 0; i < 4; ++i) {
        const Bloc* m = static_cast<const Bloc*>(base->GetElem(murs[i]));
        base->Unlock();
        int coins = 0;
        for (uint32_t k = 0; k < 4; ++k)
            for (const XPoint3& c : dehors)
                coins += (m->GetPtBas(k) - c).Norme() < 1e-3 ? 1 : 0;
        EXPECT_EQ(coins, 2) << "wall " << i;
    }

    // A window in the front wall, clicked near its outer face.
    Outil<FoncCrOuv>(1100);
    EXPECT_EQ(Clic(XPoint3(200000, -15000, 0)), 0);
    auto ouvertures = Ouvertures();
    ASSERT_EQ(ouvertures.size(), 1u);
    EXPECT_EQ(Pere(ouvertures[0]), murs[0]);
    // A door with its frame in the back wall, standing on the floor.
    Reglages().fAllege.Set(0.0);
    Outil<FoncCrOuvHui>(1121);
    EXPECT_EQ(Clic(XPoint3(100000, 285000, 0)), 0);
    ouvertures = Ouvertures();
    ASSERT_EQ(ouvertures.size(), 2u);
    EXPECT_EQ(Pere(ouvertures[1]), murs[2]);
    // The frame is let go on the middle of the door's far bottom edge,
    // where the settings' insertion point puts it across the wall.
    EXPECT_EQ(Relacher(Sur(ouvertures[1], 10)), 0);
    // The frame fills the door across the wall.
    const auto cadres = Cadres();
    ASSERT_EQ(cadres.size(), 1u);
    {
        ElemBase* c = base->GetElem(cadres[0]);
        double x0 = 1e30, x1 = -1e30, y0 = 1e30, y1 = -1e30, z1 = -1e30;
        for (uint32_t n = 1; n < 8; ++n) {
            XPoint3 q;
            c->GetPt(&q, n);
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
            z1 = std::max(z1, q.z);
        }
        base->Unlock();
        EXPECT_NEAR(x0, 55000, 1e-6);
        EXPECT_NEAR(x1, 145000, 1e-6);
        EXPECT_NEAR(y0, 280000, 1e-6);
        EXPECT_NEAR(y1, 320000, 1e-6);
        EXPECT_NEAR(z1, 210000, 1e-6);
    }
    const auto porte = Etendue(ouvertures[1]);
    EXPECT_NEAR(porte.x0, 55000, 1e-6);
    EXPECT_NEAR(porte.x1, 145000, 1e-6);
    EXPECT_NEAR(porte.z0, 0, 1e-6);
    EXPECT_NEAR(porte.z1, 210000, 1e-6);

    // A few segments: the ground line in front of the house, and a rail
    // across the room at 1.50 m drawn on a raised work plane.
    Trait(XPoint3(0, -100000, 0), XPoint3(400000, -100000, 0));
    Trait(XPoint3(400000, -100000, 0), XPoint3(400000, -200000, 0));
    PlanTravail(150000);
    Trait(XPoint3(20000, 150000, 150000), XPoint3(380000, 150000, 150000));
    PlanTravail(0);
    ASSERT_EQ(DuType(ElemType::kSegment3).size(), 3u);

    // The perspective viewpoint: the target, then the eye; the dialog is
    // confirmed as it comes.
    dialogues.confirmer = true;
    doc->DoMenuChoice(27000);
    (*driver)->Drain();
    ASSERT_NE(dynamic_cast<FoncPers*>(doc->FonctionActive()), nullptr);
    Appui(kCible);
    Appui(kObs);
    (*driver)->Drain();
    EXPECT_EQ(dialogues.fOuverts, 1);
    TDessin* d = doc->GetDessin();
    EXPECT_EQ(d->GetIndexPhoto(), 2);
    const Photo vue = d->GetPhoto(2);
    ExpectPt(vue.GetCible(), XPoint3(kCible.x, kCible.y, kOeil));
    ExpectPt(vue.GetObs(), XPoint3(kObs.x, kObs.y, kOeil));

    // The hidden lines, by their key in the drawing.
    Touche(Qt::Key_6, "6");
    VerifierPerspective();
    const auto empreinte = Empreinte();

    // Kept as a named drawing of kind perspective.
    auto* dessins = static_cast<DListe*>(base->GetDrawingListe());
    const uint32_t avant = dessins->GetNbElem();
    ASSERT_TRUE((*driver)->Command(27014));
    (*driver)->Drain();
    ASSERT_EQ(dessins->GetNbElem(), avant + 1);
    EXPECT_EQ(dessins->GetDessin(avant + 1)->GetKind(), ElemD::kPerspective);
    dessins->Unlock();

    // Saved, closed, opened again.
    const auto inventaire = Inventaire();
    const auto fichier = dir / "maison.kiv";
    (*driver)->User().ScriptSave(fichier);
    ASSERT_TRUE(doc->SaveAs());
    app->CloseDocument(doc);
    doc = nullptr;
    ASSERT_TRUE(app->Documents().empty());
    (*driver)->User().ScriptOpen(fichier);
    ASSERT_TRUE((*driver)->Command(kCmdOuvrir));
    (*driver)->Drain();
    ASSERT_EQ(app->Documents().size(), 1u);
    doc = dynamic_cast<TKivDoc*>(app->Documents().back());
    ASSERT_NE(doc, nullptr);
    base = doc->GetBase();
    prefs = doc->GetPreferences();

    // The walls, openings, frame, junctions, meshes and segments came back,
    // the view is the perspective, the named drawing is there.
    EXPECT_EQ(Inventaire(), inventaire);
    d = doc->GetDessin();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetIndexPhoto(), 2);
    ExpectPt(d->GetPhoto(2).GetCible(), vue.GetCible());
    ExpectPt(d->GetPhoto(2).GetObs(), vue.GetObs());
    dessins = static_cast<DListe*>(base->GetDrawingListe());
    ASSERT_EQ(dessins->GetNbElem(), avant + 1);
    EXPECT_EQ(dessins->GetDessin(avant + 1)->GetKind(), ElemD::kPerspective);
    dessins->Unlock();
    for (uint32_t m : DuType(ElemType::kBloc)) {
        const auto* b = static_cast<const Bloc*>(base->GetElem(m));
        base->Unlock();
        EXPECT_NEAR(b->GetPtHaut(0).z - b->GetPtBas(0).z, 250000, 1e-6);
    }

    // The same run gives the same hidden lines.
    ASSERT_TRUE((*driver)->Command(27001));
    (*driver)->Drain();
    VerifierPerspective();
    EXPECT_EQ(Empreinte(), empreinte);
}

// The digit keys in the drawing choose the plan, the axonometric view and
// the perspective, and the perspective viewpoint tool.
class ToucheVue : public VueHarness {};

TEST_F(ToucheVue, DigitsChooseTheViewsAndThePerspectiveTool) {
    DocumentFixture::Vue(doc)->BecomeTarget();
    const struct {
        int touche;
        int32_t slot;
    } cas[] = {{Qt::Key_4, 1}, {Qt::Key_7, 2}, {Qt::Key_1, 0}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.touche);
        Touche(c.touche, std::string(1, char(c.touche)));
        EXPECT_EQ(d->GetIndexPhoto(), c.slot);
    }
    Touche(Qt::Key_5, "5");
    EXPECT_EQ(doc->ActiveToolCommand(), 27000);
    EXPECT_NE(dynamic_cast<FoncPers*>(doc->FonctionActive()), nullptr);
}

}  // namespace
