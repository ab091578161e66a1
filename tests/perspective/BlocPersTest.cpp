// The block in a run: its edges and faces hidden by the blocks in front of
// them and seen through their openings, its facets, its reveals, its own
// volume and masks, and the point-in-material test.
#include <cmath>

#include "RunBlocFixture.h"
#include "database/ProcAction.h"
#include "perspective/Faclip.h"
#include "perspective/PFace4.h"
#include "perspective/PrmCoupe.h"
#include "perspective/VolBloc.h"
#include "perspective/VolTrou.h"

using kiv::perspective::BlocPers;

namespace {

// The visible pieces of a segment as positions along x, y or z.
struct Piece {
    double debut;
    double fin;
};
std::vector<Piece> Pieces(const PersSeg& s, int axe) {
    std::vector<Piece> p;
    for (int32_t i = 0; i < s.GetNbSousElement(); ++i) {
        const XPoint3 a = s.GetDebutSousElement(i);
        const XPoint3 b = s.GetFinSousElement(i);
        const double u = axe == 0 ? a.x : (axe == 1 ? a.y : a.z);
        const double v = axe == 0 ? b.x : (axe == 1 ? b.y : b.z);
        p.push_back({std::min(u, v), std::max(u, v)});
    }
    return p;
}

const PersSeg* Trouve(const std::vector<const PersSeg*>& segs, const XPoint3& a, const XPoint3& b) {
    for (const PersSeg* s : segs)
        if ((s->GetDeb() == a && s->GetFin() == b) || (s->GetDeb() == b && s->GetFin() == a))
            return s;
    return nullptr;
}

}  // namespace

// Seen from above one corner, a box shows every edge but the three that
// meet at the bottom corner opposite the eye.
TEST_F(RunBlocTest, ABoxSeenFromACornerShowsNineEdgesAndHidesTheThreeBehind) {
    Boite({0, 0, 0}, {1000, 1000, 1000});
    ASSERT_EQ(Run({-3000, -4000, 5000}), 0);
    const auto segs = Segments(prm.GetObjet());
    ASSERT_EQ(segs.size(), 12u);
    EXPECT_EQ(NbVisibles(segs), 9);
    // The hidden corner is the bottom one furthest from the eye.
    const XPoint3 cache(1000, 1000, 0);
    for (const XPoint3& autre :
         {XPoint3(0, 1000, 0), XPoint3(1000, 0, 0), XPoint3(1000, 1000, 1000)}) {
        const PersSeg* s = Trouve(segs, cache, autre);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->EstVide());
    }
}

// An edge whose bit is cleared (a junction hides it) is never emitted,
// even where nothing hides it.
TEST_F(RunBlocTest, AnEdgeWhoseBitIsClearedIsNotEmitted) {
    const uint32_t id = Boite({0, 0, 0}, {1000, 1000, 1000});
    B(id)->VisibiliteOFF(0x100 | 0x10);
    ASSERT_EQ(Run({-3000, -4000, 5000}), 0);
    const auto segs = Segments(prm.GetObjet());
    EXPECT_EQ(segs.size(), 10u);
    EXPECT_EQ(Trouve(segs, {0, 0, 1000}, {1000, 0, 1000}), nullptr);
    EXPECT_EQ(Trouve(segs, {0, 0, 0}, {0, 0, 1000}), nullptr);
}

// Two parallel walls, the front one with a window: the rear wall's foot is
// hidden exactly behind the front wall's outline, and the rear edge behind
// the window is seen through it.
TEST_F(RunBlocTest, TheRearWallHidesBehindTheFrontWallAndShowsThroughItsWindow) {
    const uint32_t avant = Boite({-3000, 0, 0}, {3000, 200, 2500});
    Fenetre(avant, -500, 500, 800, 1800, 0, 200);
    Boite({0, 3000, 0}, {6000, 3200, 2500});
    const XPoint3 oeil(0, -10000, 1300);
    ASSERT_EQ(Run(oeil), 0);
    const auto segs = Segments(prm.GetObjet());

    // The foot of the rear wall's front face: hidden up to where the front
    // wall's end at x = 3000, y = 0 projects, x = 3000 * 13000 / 10000.
    const PersSeg* pied = Trouve(segs, {0, 3000, 0}, {6000, 3000, 0});
    ASSERT_NE(pied, nullptr);
    const auto p = Pieces(*pied, 0);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NEAR(p[0].debut, 3900, 5);
    EXPECT_NEAR(p[0].fin, 6000, 1);

    // The rear wall's vertical edge at x = 0 behind the window: seen where
    // both the window's front (y = 0) and back (y = 200) let it through.
    const PersSeg* arete = Trouve(segs, {0, 3000, 0}, {0, 3000, 2500});
    ASSERT_NE(arete, nullptr);
    const auto v = Pieces(*arete, 2);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NEAR(v[0].debut, 1300 - 500 * 13000.0 / 10200.0, 5);
    EXPECT_NEAR(v[0].fin, 1300 + 500 * 13000.0 / 10200.0, 5);
}

// An eye inside a wall's stone: the wall gives no mask, the hole test
// reports (420 with openings, 418 without), the block mask reports 398,
// and the whole result is greyed.
TEST_F(RunBlocTest, AnEyeInsideAWallGivesNoMaskAndAGreyedResult) {
    for (const bool ouverture : {true, false}) {
        SCOPED_TRACE(ouverture);
        const uint32_t mur = Boite({0, 0, 0}, {4000, 200, 2500});
        if (ouverture)
            Fenetre(mur, 2500, 3500, 800, 1800, 0, 200);
        Boite({0, 3000, 0}, {4000, 3200, 2500});
        ASSERT_EQ(Run({1000, 100, 1500}), 0);
        EXPECT_GT(NbAnomalies(ouverture ? 420 : 418), 0);
        EXPECT_GT(NbAnomalies(398), 0);
        EXPECT_EQ(NbAnomalies(ouverture ? 418 : 420), 0);
        EXPECT_TRUE(prm.IsObsInStone());
        const auto segs = Segments(prm.GetObjet());
        ASSERT_FALSE(segs.empty());
        // Nothing is hidden by the wall the eye stands in: the rear wall's
        // edges facing the eye are all seen.
        EXPECT_NE(Trouve(segs, {0, 3000, 0}, {4000, 3000, 0}), nullptr);
        EXPECT_FALSE(Trouve(segs, {0, 3000, 0}, {4000, 3000, 0})->EstVide());
        for (const PersSeg* s : segs)
            EXPECT_EQ(s->GetAttribut().GetEpais(), ModifAttribut::fGrisailleEpais);
        TearDown();
        SetUp();
    }
}

// An eye standing in a window of a wall cut by a plan section at z = 1200
// (the part below kept): the wall's cut top, its stone less the window,
// hides what lies behind it from the eye. The low box's top edge at
// x = -3000 is seen from the eye through that cut face where the line of
// sight crosses z = 1200 inside the wall's thickness, y from 100 - 466.7
// to 100 + 466.7; the rest of the edge is seen. Without the section the
// window's reveals hide the edge over a wider stretch instead.
TEST_F(RunBlocTest, FromAWindowTheCutTopOfTheWallHidesWhatLiesBehindIt) {
    const uint32_t mur = Boite({0, 0, 0}, {4000, 200, 2500});
    Fenetre(mur, 1500, 2500, 800, 1800, 0, 200);
    Boite({-3500, -1000, 0}, {-3000, 1200, 100});
    const XPoint3 oeil(2000, 100, 1500);
    for (const bool coupe : {true, false}) {
        SCOPED_TRACE(coupe);
        if (coupe) {
            PrmCoupe c;
            c.InitCoupe(XPlan(XPoint3(0, 0, 1200), XVecteur3(0, 0, -1000)));
            prm.SetCoupe(c);
            prm.MakeCacheCoupe(1);
        } else {
            prm.UnSetCoupe();
        }
        gBilanPers.RAZGenerale();
        ASSERT_EQ(Run(oeil), 0);
        EXPECT_FALSE(prm.IsObsInStone());
        const PersSeg* arete = Trouve(Segments(prm.GetObjet()), {-3000, -1000, 100}, {-3000, 1200, 100});
        ASSERT_NE(arete, nullptr);
        const auto p = Pieces(*arete, 1);
        ASSERT_EQ(p.size(), 2u);
        const double demi = coupe ? 466.7 : 1000.0;
        EXPECT_NEAR(p[0].debut, -1000, 1);
        EXPECT_NEAR(p[0].fin, 100 - demi, 5);
        EXPECT_NEAR(p[1].debut, 100 + demi, 5);
        EXPECT_NEAR(p[1].fin, 1200, 1);
    }
}

// Faces longer than 500000 are cut in strips and pieces, no more than 20
// a side, and the sizing counts what is emitted.
TEST_F(RunBlocTest, LargeFacesAreSplitAndTheSizingCountsTheFacets) {
    struct Cas {
        double longueur;
        uint32_t attendu;  // facets of the six faces
    };
    // 1200000 x 1000 x 1000: the four long faces in 3 pieces, the two ends
    // whole; 20 pieces at most along a side.
    for (const Cas c : {Cas{1000, 6}, Cas{1200000, 14}, Cas{30000000, 82}}) {
        SCOPED_TRACE(c.longueur);
        const uint32_t id = Boite({0, 0, 0}, {c.longueur, 1000, 1000});
        EXPECT_EQ(BlocPers::GetNbFacPers(*B(id)), c.attendu);
        PrmPers p;
        Buffer(p);
        p.SetAll(0, 1, 0, 0);
        BlocPers::CreeFac(*B(id), p);
        EXPECT_EQ(Facettes(p.GetObjet()).size(), c.attendu);
        EXPECT_EQ(gBilanPers.GetNbBug(), 0);
        TearDown();
        SetUp();
    }
}

// A warped face is reported and drawn as four facets whose fourth corner
// is brought onto the plane of the other three.
TEST_F(RunBlocTest, AWarpedFaceReports1031AndGivesFourFacets) {
    const XPoint3 bas[4] = {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}};
    const XPoint3 haut[4] = {{0, 0, 1000}, {1000, 0, 1000}, {1000, 1000, 1400}, {0, 1000, 1000}};
    const uint32_t id = Bloc8(bas, haut);
    PrmPers p;
    Buffer(p);
    p.SetAll(0, 1, 0, 0);
    p.SetObs(XPoint3(500, 500, 5000));
    BlocPers::CreeFac(*B(id), p);
    EXPECT_EQ(NbAnomalies(1031), 1);
    const auto facs = Facettes(p.GetObjet());
    // Only the top is warped: the sides below the raised corner stay plane.
    EXPECT_EQ(facs.size(), 5u + 4u);
    for (const PersFac* f : facs) {
        PFace4 q;
        q.Init(f->GetCoin(0), f->GetCoin(1), f->GetCoin(3), f->GetCoin(2));
        EXPECT_TRUE(q.EstPresqueCoplanaire());
    }
}

// A face handed to a child face mesh is neither emitted nor counted.
TEST_F(RunBlocTest, AFaceWithAChildMeshIsLeftToTheMesh) {
    const uint32_t id = Boite({0, 0, 0}, {1000, 1000, 1000});
    MultiFace* m = MultiFace::Nouveau(*base, MultiFace::EvalueTaille(4, 0, 0, 1));
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->IMultiFace(base.get(), nullptr, 4, 0, 0, 1), 0);
    const XPoint3 q[4] = {{0, 0, 1000}, {1000, 0, 1000}, {1000, 1000, 1000}, {0, 1000, 1000}};
    for (uint32_t i = 0; i < 4; ++i)
        m->SetPoint(i, q[i] + XVecteur3(0, 0, 50));
    const uint32_t idx[4] = {0, 1, 2, 3};
    m->SetFacette4(0, idx);
    m->SetTypeMF(5);
    m->SetIDPere(id);
    ASSERT_EQ(base->AjouterElement(m, 0, 0), 0);
    base->Unlock();
    B(id)->MiseAJourFamille(0);
    ASSERT_NE(B(id)->GetEnfantMultiFace(5), nullptr);

    EXPECT_EQ(BlocPers::GetNbFacPers(*B(id)), 5u);
    PrmPers p;
    Buffer(p);
    p.SetAll(0, 1, 0, 0);
    BlocPers::CreeFac(*B(id), p);
    const auto facs = Facettes(p.GetObjet());
    ASSERT_EQ(facs.size(), 5u);
    for (const PersFac* f : facs)
        EXPECT_NE(f->GetAttribut().GetSousId(), 5);

    // The volume takes the mesh's points in the top face and leaves that
    // face out of its masks.
    VolBloc v;
    v.SetTailleMini();
    BlocPers::CreeVol(*B(id), v);
    EXPECT_FALSE(v.IsFace(5));
    EXPECT_TRUE(v.IsFace(0));
    EXPECT_EQ(v.GetProprio(), int32_t(id));
    EXPECT_NEAR(v.GetExterieur(5).z, 1050, 0.2);
}

// Reveals: a through opening emits its four reveals but no front or back
// face; a niche also emits its bottom; an opening flagged without reveals
// gives nothing to the whole objects, while the plain facets still test it.
TEST_F(RunBlocTest, RevealsAndNicheBottomsAreEmittedOnlyInsideTheStone) {
    struct Cas {
        double y1;      // depth of the opening
        bool sansTab;   // flagged without reveals
        size_t objets;  // facets of CreeObj beyond the wall's own
    };
    for (const Cas c : {Cas{200, false, 4}, Cas{120, false, 5}, Cas{200, true, 0}}) {
        SCOPED_TRACE(c.y1);
        SCOPED_TRACE(c.sansTab);
        const uint32_t mur = Boite({0, 0, 0}, {4000, 200, 2500});
        const uint32_t o = Fenetre(mur, 1000, 2000, 800, 1800, 0, c.y1);
        static_cast<Ouv*>(E(o))->SetOuvSansTab(c.sansTab ? 1 : 0);
        PrmPers p;
        Buffer(p);
        p.SetAll(0, 1, 0, 0);
        p.SetObs(XPoint3(1500, -10000, 1300));
        BlocPers::CreeObj(*B(mur), p);
        EXPECT_EQ(Facettes(p.GetObjet()).size(), 6u + c.objets);

        PrmPers q;
        Buffer(q);
        q.SetAll(0, 1, 0, 0);
        BlocPers::CreeFac(*B(mur), q);
        EXPECT_EQ(Facettes(q.GetObjet()).size(), 6u + (c.y1 < 200 ? 5u : 4u));
        TearDown();
        SetUp();
    }
}

// With neither segments nor facets wanted, nothing is emitted or reported.
TEST_F(RunBlocTest, WithNeitherSegmentsNorFacetsNothingIsEmitted) {
    const uint32_t mur = Boite({0, 0, 0}, {4000, 200, 2500});
    Fenetre(mur, 1000, 2000, 800, 1800, 0, 200);
    PrmPers p;
    Buffer(p);
    p.SetAll(0, 0, 1, 1);
    BlocPers::CreeObj(*B(mur), p);
    EXPECT_EQ(p.GetObjet()->GetNbElem(), 0);
    EXPECT_EQ(gBilanPers.GetNbEntree(), 0);
}

// The run's volume: the block pierced by its eligible openings only. The
// plain form takes the shown openings; the run's forms take every opening
// whose box the clip leaves, whatever its display flags.
TEST_F(RunBlocTest, TheRunVolumeIsPiercedByTheEligibleOpeningsOnly) {
    const uint32_t mur = Boite({0, 0, 0}, {4000, 200, 2500});
    Fenetre(mur, 500, 1500, 800, 1800, 0, 200);
    const uint32_t cachee = Fenetre(mur, 2500, 3500, 800, 1800, 0, 200);
    E(cachee)->FlagOFF(0x20);
    const XPoint3 dansA(1000, 100, 1300), dansB(3000, 100, 1300);

    alignas(8) static char zone[4096];
    auto* seul = new (zone) VolBloc();
    seul->SetTaille(sizeof(zone));
    BlocPers::CreeVolOuv(*B(mur), *seul);
    EXPECT_EQ(seul->GetNbElem(), 1);
    EXPECT_EQ(seul->IsInStone(dansA), kVI);
    EXPECT_EQ(seul->IsInStone(dansB), kCA);

    // The clip keeps x below 2000: B's box is hidden.
    alignas(8) static char zoneClip[2048];
    auto* clip = new (zoneClip) EqListe();
    clip->Init(sizeof(zoneClip), kCA);
    clip->AjouteFixe(kPA);
    const XPlan gauche = Plan(XPoint3(2000, 0, 0), XVecteur3(-1000, 0, 0));
    clip->AjouteClip(1, &gauche);
    struct Cas {
        EqPers* clip;
        int32_t trous;
        int32_t dansB;
    };
    for (const Cas c : {Cas{nullptr, 2, kVI}, Cas{clip, 1, kCA}}) {
        SCOPED_TRACE(c.trous);
        PrmPers p;
        Buffer(p);
        if (c.clip == nullptr)
            BlocPers::CreeVolume(*B(mur), p);
        else
            BlocPers::CreeVolumeBis(*B(mur), p, c.clip, 1);
        ASSERT_EQ(p.GetVolume()->GetNbElem(), 1);
        const auto* v = static_cast<const VolBloc*>(p.GetVolume()->GetFirst());
        EXPECT_EQ(v->GetNbElem(), c.trous);
        EXPECT_EQ(v->IsInStone(dansA), kVI);
        EXPECT_EQ(v->IsInStone(dansB), c.dansB);
    }
}

// The point-in-material test, every call tallied.
TEST_F(RunBlocTest, IsInStoneAnswersTheMaterialTheHolesAndTheBoundaries) {
    const uint32_t mur = Boite({0, 0, 0}, {4000, 200, 2500});
    Fenetre(mur, 1000, 2000, 800, 1800, 0, 200);
    struct Cas {
        XPoint3 p;
        int32_t attendu;
    };
    const Cas cas[] = {
        {{500, 100, 1000}, kCA},    // in the stone
        {{1500, 100, 1300}, kVI},   // in the opening, inside the block's box
        {{1500, -100, 1300}, kVI},  // outside
        {{1000, 100, 1300}, kPA},   // on a reveal
        {{4000, 100, 1000}, kPA},   // on a face of the block
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.p.x);
        EXPECT_EQ(BlocPers::IsInStone(*B(mur), c.p), c.attendu);
    }
    EXPECT_EQ(NbAnomalies(217), 5);
}

// A degenerate block gives no filter and says so; a sound one gives its
// face filter as one sub-list owned by the block.
TEST_F(RunBlocTest, AFilterOfADegenerateBlockIsReported) {
    alignas(8) static char zone[20000];
    auto* l = new (zone) EqListe();
    l->Init(sizeof(zone), kCA);
    l->AjouteFixe(kPA);
    const uint32_t plat = Boite({0, 0, 0}, {4000, 0, 0});
    BlocPers::CalculFiltre(*B(plat), *l, 0);
    EXPECT_EQ(NbAnomalies(214), 1);
    EXPECT_TRUE(l->EstVide());

    const uint32_t mur = Boite({0, 0, 0}, {4000, 200, 2500});
    BlocPers::CalculFiltre(*B(mur), *l, 0);
    ASSERT_FALSE(l->EstVide());
    EXPECT_EQ(l->GetFirst()->GetProprio(), int32_t(mur));
}

// The window's outline comes from its reveals: their depth edges and the
// lines where they meet the wall's faces, each kept to the hole.
TEST_F(RunBlocTest, TheRevealsOutlineTheWindowOnBothFaces) {
    const uint32_t mur = Boite({0, 0, 0}, {4000, 200, 2500});
    Fenetre(mur, 1000, 2000, 800, 1800, 0, 200);
    PrmPers p;
    Buffer(p);
    p.SetAll(1, 0, 0, 0);
    p.SetObs(XPoint3(-5000, -3000, 1300));
    BlocPers::CreeObj(*B(mur), p);
    const auto segs = Segments(p.GetObjet());
    ASSERT_GT(segs.size(), 12u);
    // The wall's own edges come first; everything after lies on the hole.
    double longueur = 0;
    for (size_t i = 12; i < segs.size(); ++i)
        for (int32_t k = 0; k < segs[i]->GetNbSousElement(); ++k) {
            const XPoint3 a = segs[i]->GetDebutSousElement(k);
            const XPoint3 b = segs[i]->GetFinSousElement(k);
            for (const XPoint3& q : {a, b}) {
                EXPECT_GE(q.x, 999);
                EXPECT_LE(q.x, 2001);
                EXPECT_GE(q.z, 799);
                EXPECT_LE(q.z, 1801);
            }
            longueur += (b - a).Norme();
        }
    // Each jamb meets both faces along its height, sill and head along the
    // width; each depth edge is drawn by the two reveals sharing it.
    EXPECT_NEAR(longueur, 2 * (2 * 1000 + 2 * 1000) + 8 * 200, 10);
    for (const double x : {1000.0, 2000.0})
        for (const double y : {0.0, 200.0}) {
            const PersSeg* s = Trouve(segs, {x, y, 0}, {x, y, 2500});
            ASSERT_NE(s, nullptr);
            const auto v = Pieces(*s, 2);
            ASSERT_EQ(v.size(), 1u);
            EXPECT_NEAR(v[0].debut, 800, 1);
            EXPECT_NEAR(v[0].fin, 1800, 1);
        }
}

// The sizing reserves what the block emits, whatever the run asks for.
TEST_F(RunBlocTest, TheSizingCoversWhatTheBlocksEmit) {
    struct Cas {
        unsigned char seg, fac;
    };
    for (const Cas c : {Cas{1, 0}, Cas{0, 1}, Cas{1, 1}}) {
        SCOPED_TRACE(int(c.seg) * 2 + c.fac);
        const uint32_t mur = Boite({0, 0, 0}, {1200000, 200, 2500});
        for (int i = 0; i < 5; ++i)
            Fenetre(mur, 1000 + i * 200000, 2000 + i * 200000, 800, 1800, 0,
                    i % 2 == 0 ? 200 : 120);
        Boite({0, 3000, 0}, {6000, 3200, 2500});
        prm.SetAll(c.seg, c.fac, 0, 0);
        ASSERT_EQ(Run({600000, -100000, 1300}), 0);
        EXPECT_FALSE(Segments(prm.GetObjet()).empty() && Facettes(prm.GetObjet()).empty());
        EXPECT_EQ(NbAnomalies(691), 0);
        EXPECT_EQ(gBilanPers.GetNbBug(), 0);
        TearDown();
        SetUp();
    }
}

namespace {

class Releve : public ProcAction {
public:
    int16_t ActionSeg(const XPoint3&, const XPoint3&) override {
        ++segments;
        return 0;
    }
    int16_t ActionFac4(const XPoint3&, const XPoint3&, const XPoint3&, const XPoint3&) override {
        ++faces;
        return 0;
    }
    int32_t segments = 0;
    int32_t faces = 0;
};

}  // namespace

// For a visitor: edges unless in walk mode 2, faces unless the block is
// transparent; the auxiliary mask list is left as it was found.
TEST_F(RunBlocTest, TheBlockFeedsAVisitorItsEdgesAndFaces) {
    struct Cas {
        int32_t mode;
        bool transparent;
        int32_t segments, faces;
    };
    const uint32_t id = Boite({0, 0, 0}, {1000, 1000, 1000});
    for (const Cas c : {Cas{0, false, 12, 6}, Cas{2, false, 0, 6}, Cas{0, true, 12, 0}}) {
        SCOPED_TRACE(c.mode);
        B(id)->SetFlag(0x800000, c.transparent);
        Releve r;
        r.SetMode(c.mode);
        const int32_t avant = EqPers::fAuxil->GetNbElem();
        EXPECT_EQ(kiv::perspective::GetServicesBlocPersKiv().DoSegFac34(*B(id), r), 0);
        EXPECT_EQ(r.segments, c.segments);
        EXPECT_EQ(r.faces, c.faces);
        EXPECT_EQ(EqPers::fAuxil->GetNbElem(), avant);
    }
}

// A block drawn through its own masks: alone in the run, from above one
// corner, its three back edges are hidden by the masks it has just added,
// which stay in the run's list; both the slot and the filtered form.
TEST_F(RunBlocTest, ABlockMaskedByItselfHidesItsBackEdges) {
    const uint32_t id = Boite({0, 0, 0}, {1000, 1000, 1000});
    for (const bool filtre : {false, true}) {
        SCOPED_TRACE(filtre);
        PrmPers p;
        Buffer(p);
        p.SetAll(1, 0, 0, 0);
        p.SetObs(XPoint3(-3000, -4000, 5000));
        const int32_t avant = p.GetMasque()->GetNbElem();
        if (filtre)
            BlocPers::CreeObjMasqueBis(*B(id), p, nullptr, 1);
        else
            BlocPers::CreeObjMasque(*B(id), p);
        EXPECT_GT(p.GetMasque()->GetNbElem(), avant);
        const auto segs = Segments(p.GetObjet());
        EXPECT_EQ(NbVisibles(segs), 9);
        EXPECT_EQ(Trouve(segs, {1000, 1000, 0}, {1000, 1000, 1000}), nullptr);
        EXPECT_EQ(PersObj::fAuxil->GetNbElem(), 0);
        EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    }
}
