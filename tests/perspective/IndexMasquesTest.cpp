// The index of masks: which members an object meets, the members it cannot
// bound, and, over random scenes of plane masks, segments, facets and sun
// shadows, results identical to the full walk of the list whatever the
// frame the index is built in.
#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "MoteurPers.h"
#include "database/KbArret.h"
#include "foundation/BDate.h"
#include "geometry/Plan.h"
#include "perspective/Attribut.h"
#include "perspective/CoupFac.h"
#include "perspective/CoupSeg.h"
#include "perspective/CoupSegM.h"
#include "perspective/EqListe.h"
#include "perspective/Faclip.h"
#include "perspective/IndexMasques.h"
#include "perspective/Light.h"
#include "perspective/PersFac.h"
#include "perspective/PersGroupe.h"
#include "perspective/PersSeg.h"
#include "perspective/PrmPers.h"
#include "perspective/VolBloc.h"
#include "perspective/VolGroupe.h"
#include "platform/Keyboard.h"

namespace {

XPlan PlanDe(const XPoint3& o, const XVecteur3& n) {
    XPlan p;
    p.Init(o, n);
    return p;
}

class IndexMasquesTest : public MoteurPersTest {
protected:
    void SetUp() override {
        MoteurPersTest::SetUp();
        CoupSeg::InitSurplu(surpluSeg.Debut(), kTailleSurplu);
        CoupFac::InitSurplu(surpluFac.Debut(), kTailleSurplu);
        liste = new (masques.Debut()) EqListe();
        liste->Init(kTailleMasques, kCA);
        liste->AjouteFixe(kPA);
        racine = new (objets.Debut()) PersGroupe();
        racine->Init(kTailleObjets);
    }
    void TearDown() override {
        IndexMasques::fActif = true;
        CoupSeg::fSurplu = nullptr;
        CoupFac::fSurplu = nullptr;
        MoteurPersTest::TearDown();
    }

    // A face at height h over [x, x + c] x [y, y + c] seen from above hides
    // the prism below it.
    void Prisme(double x, double y, double c, double h) {
        const XPlan p[5] = {PlanDe(XPoint3(x, 0, 0), XVecteur3(-1000, 0, 0)),
                            PlanDe(XPoint3(x + c, 0, 0), XVecteur3(1000, 0, 0)),
                            PlanDe(XPoint3(0, y, 0), XVecteur3(0, -1000, 0)),
                            PlanDe(XPoint3(0, y + c, 0), XVecteur3(0, 1000, 0)),
                            PlanDe(XPoint3(0, 0, h), XVecteur3(0, 0, 1000))};
        liste->AjouteFac(5, p);
    }
    // The same inside a sub-list whose global mask is the prism itself.
    void PrismeEnListe(double x, double y, double c, double h) {
        EqListe* s = liste->GetSGroupe(kCA);
        ASSERT_NE(s, nullptr);
        const XPlan p[5] = {PlanDe(XPoint3(x, 0, 0), XVecteur3(-1000, 0, 0)),
                            PlanDe(XPoint3(x + c, 0, 0), XVecteur3(1000, 0, 0)),
                            PlanDe(XPoint3(0, y, 0), XVecteur3(0, -1000, 0)),
                            PlanDe(XPoint3(0, y + c, 0), XVecteur3(0, 1000, 0)),
                            PlanDe(XPoint3(0, 0, h), XVecteur3(0, 0, 1000))};
        s->AjouteFac(5, p);
        s->AjouteFac(5, p);
        liste->AjouteLeSuivant();
    }
    // A volume group's list: its global mask the prism of the box of its
    // members, then n prisms within [x, x + 600]^2.
    void GroupePrismes(double x, double y, int n, std::mt19937& g) {
        EqListe* s = liste->GetSGroupe(kCA);
        ASSERT_NE(s, nullptr);
        auto prisme = [](double px, double py, double c, double h, XPlan* p) {
            p[0] = PlanDe(XPoint3(px, 0, 0), XVecteur3(-1000, 0, 0));
            p[1] = PlanDe(XPoint3(px + c, 0, 0), XVecteur3(1000, 0, 0));
            p[2] = PlanDe(XPoint3(0, py, 0), XVecteur3(0, -1000, 0));
            p[3] = PlanDe(XPoint3(0, py + c, 0), XVecteur3(0, 1000, 0));
            p[4] = PlanDe(XPoint3(0, 0, h), XVecteur3(0, 0, 1000));
        };
        XPlan p[5];
        prisme(x, y, 700, 400, p);
        s->AjouteFac(5, p);
        std::uniform_real_distribution<double> u(0, 600), c(20, 100), h(0, 400);
        for (int i = 0; i < n; ++i) {
            prisme(x + u(g), y + u(g), c(g), h(g), p);
            s->AjouteFac(5, p);
        }
        liste->AjouteLeSuivant();
    }
    // A group of segments around (x, y, h).
    void Segments(double x, double y, double h, int n = 8) {
        PersGroupe* s = racine->GetSGroupe();
        Attribut a;
        for (int i = 0; i < n; ++i) {
            const double t = 25.0 * i;
            s->AjouteSeg(XPoint3(x, y + t, h), XPoint3(x + 200, y + t, h + t / 4), a);
            s->AjouteSeg(XPoint3(x + t, y, h), XPoint3(x + t, y + 200, h - t / 4), a);
        }
        racine->AjouteLeSuivant();
    }
    // A group of 4 x 4 facets of a sloping roof at (x, y, h).
    void Toit(double x, double y, double h, double px, double py) {
        PersGroupe* s = racine->GetSGroupe();
        Attribut a;
        a.Init();
        a.SetCouleur(0x808080);
        auto point = [&](int i, int j) {
            const double dx = 40.0 * i, dy = 40.0 * j;
            return XPoint3(x + dx, y + dy, h + px * dx + py * dy);
        };
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                const XPoint3 q[4] = {point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1)};
                s->AjouteFac(q, a);
            }
        racine->AjouteLeSuivant();
    }

    // Every object wholly visible again.
    void Remettre(PersObj& o) {
        if (auto* g = dynamic_cast<PersGroupe*>(&o)) {
            PersObj* m = g->GetFirst();
            for (int32_t i = 0; i < g->GetNbElem(); ++i, m = g->GetNext(m))
                Remettre(*m);
        } else if (auto* s = dynamic_cast<PersSeg*>(&o)) {
            s->SetCoupe(kVI);
        } else if (auto* f = dynamic_cast<PersFac*>(&o)) {
            f->SetCoupe(kVI);
        }
    }
    // The result of the pass, with the whole list or through an index built
    // seen from the observer.
    std::string Passe(const PVec3* obs) {
        Remettre(*racine);
        CoupSeg::RAZSurplu();
        CoupFac::RAZSurplu();
        IndexMasques index;
        if (obs != nullptr) {
            EXPECT_TRUE(index.Construire(*liste, *racine, *obs));
            racine->PartVisible(*liste, index);
            tests = index.GetNbTests();
        } else {
            racine->PartVisible(*liste);
        }
        racine->KillPetitSeg();
        std::string r;
        IndexMasques::Empreinte(*racine, r);
        return r;
    }

    static constexpr uint32_t kTailleMasques = 1 << 20;
    static constexpr uint32_t kTailleObjets = 4 << 20;
    static constexpr uint32_t kTailleSurplu = 1 << 20;
    TamponPers masques{kTailleMasques};
    TamponPers objets{kTailleObjets};
    TamponPers surpluSeg{kTailleSurplu};
    TamponPers surpluFac{kTailleSurplu};
    EqListe* liste = nullptr;
    PersGroupe* racine = nullptr;
    int64_t tests = 0;
};

// Seen from above, a group meets the prisms over it only, in the list's
// order; a group below every prism meets them all.
TEST_F(IndexMasquesTest, AnObjectMeetsTheMasksOverItInTheListsOrder) {
    Prisme(0, 0, 100, 500);          // member 1, over the first group
    Prisme(5000, 5000, 100, 500);    // member 2, far away
    PrismeEnListe(-50, -50, 400, 800);  // member 3, over the first group too
    Segments(10, 10, 0, 2);
    Segments(5020, 5020, 0, 2);
    Segments(2500, 2500, 0, 2);
    PVec3 dessus;
    dessus.Init(XVecteur3(0, 0, 1));
    IndexMasques index;
    ASSERT_TRUE(index.Construire(*liste, *racine, dessus));
    EXPECT_EQ(index.GetNbMembres(), 3);
    EXPECT_EQ(index.GetNbPartout(), 0);
    const PersObj* g = racine->GetFirst();
    const EqPers* m1 = liste->GetFirst();
    const EqPers* m2 = liste->GetNext(m1);
    const EqPers* m3 = liste->GetNext(m2);
    EXPECT_EQ(index.Candidats(*g), (std::vector<const EqPers*>{m1, m3}));
    g = racine->GetNext(g);
    EXPECT_EQ(index.Candidats(*g), (std::vector<const EqPers*>{m2}));
    g = racine->GetNext(g);
    EXPECT_TRUE(index.Candidats(*g).empty());
}

// A member that is not a hiding plane mask, and a region that reaches the
// eye, are tested against every object; so is an object behind the eye.
TEST_F(IndexMasquesTest, WhatTheIndexCannotBoundMeetsEveryObject) {
    Prisme(3000, 3000, 100, 500);
    liste->AjouteFixe(kCA);  // hides everything
    const XPlan clip[1] = {PlanDe(XPoint3(0, 0, 0), XVecteur3(0, 0, 1000))};
    liste->AjouteClip(1, clip);  // a clip mask hides what lies outside
    Prisme(1000, 1000, 100, 500);
    Segments(3010, 3010, 0, 2);
    Segments(5000, 1000, 0, 2);
    Segments(1010, 1010, 0, 2);
    const EqPers* m1 = liste->GetFirst();
    const EqPers* m2 = liste->GetNext(m1);
    const EqPers* m3 = liste->GetNext(m2);
    const EqPers* m4 = liste->GetNext(m3);
    // The eye below the last prism's face, within its region.
    PVec3 oeil;
    oeil.Init(XPoint3(1050, 1050, 300));
    IndexMasques index;
    ASSERT_TRUE(index.Construire(*liste, *racine, oeil));
    EXPECT_EQ(index.GetNbPartout(), 3);
    const PersObj* a = racine->GetFirst();
    const PersObj* b = racine->GetNext(a);
    EXPECT_EQ(index.Candidats(*a), (std::vector<const EqPers*>{m1, m2, m3, m4}));
    EXPECT_EQ(index.Candidats(*b), (std::vector<const EqPers*>{m2, m3, m4}));
    // An eye within the first group: that group meets every member.
    PVec3 dedans;
    dedans.Init(XPoint3(3100, 3100, 0));
    ASSERT_TRUE(index.Construire(*liste, *racine, dedans));
    EXPECT_EQ(index.Candidats(*a).size(), 4u);
    // No observer, or a list answering '__VI': no index.
    PVec3 nul;
    nul.Init();
    EXPECT_FALSE(index.Construire(*liste, *racine, nul));
    liste->SetVue(kVI);
    EXPECT_FALSE(index.Construire(*liste, *racine, oeil));
}

// Random prisms over random segment groups and roofs: the same result with
// the index as with the whole list, from above, from a slanted direction and
// from eyes far and near, while the index tests far fewer members.
TEST_F(IndexMasquesTest, RandomScenesGiveTheSameResultInEveryFrame) {
    std::mt19937 g(9511);
    for (int cas = 0; cas < 6; ++cas) {
        SCOPED_TRACE(cas);
        SetUp();
        const double cote = 1500.0 * (1 + cas % 3);
        std::uniform_real_distribution<double> xy(0, cote), z(0, 300), c(50, 400), pente(-0.4, 0.4);
        const int n = 60 + 40 * cas;
        for (int i = 0; i < n; ++i) {
            if (i % 3 == 0)
                PrismeEnListe(xy(g), xy(g), c(g), z(g));
            else
                Prisme(xy(g), xy(g), c(g), z(g));
            if (i % 25 == 0)
                GroupePrismes(xy(g), xy(g), 30, g);
        }
        for (int k = 0; k < n; ++k) {
            if (k % 2 == 0)
                Segments(xy(g), xy(g), z(g));
            else
                Toit(xy(g), xy(g), z(g), pente(g), pente(g));
        }
        const std::string plein = Passe(nullptr);
        PVec3 obs[4];
        obs[0].Init(XVecteur3(0, 0, 1));
        obs[1].Init(XVecteur3(0.3, -0.5, 1));
        obs[2].Init(XPoint3(cote / 2, cote / 2, 20000));
        obs[3].Init(XPoint3(-cote, -cote / 3, 600));
        for (const PVec3& o : obs) {
            EXPECT_TRUE(Passe(&o) == plein);
            EXPECT_LT(tests, int64_t(n) * n);
        }
        TearDown();
    }
}

// A keyboard whose Escape goes down at its n-th read.
class EscapeA : public kiv::platform::ScriptedKeyboard {
public:
    explicit EscapeA(int n) : fN(n) {}
    kiv::platform::KeyMap GetKeys() override {
        if (reads + 1 >= fN)
            Press(53);
        return ScriptedKeyboard::GetKeys();
    }

private:
    int fN;
};

// Escape during an indexed pass ends it at the poll that reads it: the
// keyboard is read no more and the objects not reached keep every part.
TEST_F(IndexMasquesTest, EscapeEndsAnIndexedPassAtTheNextPoll) {
    std::mt19937 g(53);
    std::uniform_real_distribution<double> xy(0, 3000), z(0, 300), c(50, 400);
    for (int i = 0; i < 200; ++i)
        Prisme(xy(g), xy(g), c(g), z(g) + 300);
    for (int k = 0; k < 200; ++k)
        Segments(xy(g), xy(g), 0);
    PVec3 dessus;
    dessus.Init(XVecteur3(0, 0, 1));
    const std::string plein = Passe(&dessus);
    const int64_t complet = tests;
    ASSERT_GT(complet, 100);
    Remettre(*racine);
    EscapeA clavier(40);
    kiv::platform::SetKeyboard(&clavier);
    SetKbArretIntervalleSource([] { return 0.0; });
    gKbArretStop = 0;
    KbArretStart(0);
    IndexMasques index;
    ASSERT_TRUE(index.Construire(*liste, *racine, dessus));
    racine->PartVisible(*liste, index);
    const uint8_t arret = KbArret();
    KbArretEnd();
    SetKbArretIntervalleSource(nullptr);
    kiv::platform::SetKeyboard(nullptr);
    gKbArretStop = 0;
    EXPECT_EQ(arret, 1);
    EXPECT_EQ(clavier.reads, 40);
    EXPECT_LT(index.GetNbTests(), complet);
    // The last group was not reached: wholly visible, unlike after the
    // whole pass.
    const PersObj* dernier = racine->GetFirst();
    for (int32_t i = 1; i < racine->GetNbElem(); ++i)
        dernier = racine->GetNext(dernier);
    EXPECT_EQ(dernier->VisibleGlobal(), kVI);
    std::string r;
    IndexMasques::Empreinte(*racine, r);
    EXPECT_FALSE(r == plein);
}

// Sun and point-light shadows of random blocks over random roofs: the same
// lit and shadowed parts with the index as with the full walk.
TEST_F(IndexMasquesTest, ShadowsAreTheSameWithTheIndex) {
    std::mt19937 g(4141);
    std::uniform_real_distribution<double> xy(0, 2000), z(0, 300), cote(20, 120), pente(-0.3, 0.3);
    TamponPers vol(1 << 18);
    auto* volumes = new (vol.Debut()) VolGroupe();
    volumes->Init(1 << 18);
    for (int i = 0; i < 80; ++i) {
        const double x = xy(g), y = xy(g), c = cote(g), h = z(g) + 400;
        const XPoint3 bas[4] = {{x, y, h}, {x + c, y, h}, {x + c, y + c, h}, {x, y + c, h}};
        const XPoint3 haut[4] = {{x, y, h + c}, {x + c, y, h + c}, {x + c, y + c, h + c}, {x, y + c, h + c}};
        VolBloc* b = new (volumes->GetSuivant()) VolBloc();
        b->SetTaille(volumes->GetTailleDispo());
        b->Init(bas, haut);
        volumes->AjouteLeSuivant();
    }
    for (int k = 0; k < 80; ++k)
        Toit(xy(g), xy(g), z(g), pente(g), pente(g));
    racine->SetVraieTaille();
    Light soleil;
    soleil.InitHeliodon(BDate(2024, 6, 21, 15, 0), 1, 50, 50);
    Light lampe;
    lampe.InitPonctuelle(XPoint3(1000, 1200, 3000));
    TamponPers dest(8 << 20);
    for (const Light* l : {&soleil, &lampe}) {
        std::string r[2];
        for (int index = 0; index < 2; ++index) {
            IndexMasques::fActif = index == 1;
            CoupFac::RAZSurplu();
            auto* d = new (dest.Debut()) PersGroupe();
            d->Init(8 << 20);
            l->Ombrer(*volumes, *racine, *d);
            IndexMasques::Empreinte(*d, r[index]);
        }
        EXPECT_GT(r[0].size(), 1000u);
        EXPECT_TRUE(r[0] == r[1]);
    }
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

}  // namespace

// Random polyhedral masks of any orientation (bounded or not), concave
// masks, a sub-list answering '__VI' first, long segments crossing the scene
// and facets, seen from eyes inside the scene (regions and objects reaching
// the eye plane), low over it and from afar, and along slanted directions:
// the index gives the full walk's result every time.
TEST_F(IndexMasquesTest, RandomPolyhedraAndEyesInsideGiveTheSameResult) {
    std::mt19937 g(95095);
    for (int cas = 0; cas < 6; ++cas) {
        SCOPED_TRACE(cas);
        SetUp();
        const double cote = 2000.0;
        std::uniform_real_distribution<double> xy(0, cote), z(0, 400), r(20, 300), un(-1, 1);
        auto polyedre = [&](XPlan* p, int k) {
            const XPoint3 c(xy(g), xy(g), z(g));
            for (int i = 0; i < k; ++i) {
                XVecteur3 n(un(g), un(g), un(g));
                const double l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
                if (l < 1e-3)
                    n = XVecteur3(0, 0, 1);
                n = XVecteur3(1000 * n.x / std::max(l, 1e-3), 1000 * n.y / std::max(l, 1e-3),
                              1000 * n.z / std::max(l, 1e-3));
                const double d = r(g) / 1000;
                p[i] = PlanDe(XPoint3(c.x + d * n.x, c.y + d * n.y, c.z + d * n.z), n);
            }
        };
        const int n = 80 + 30 * cas;
        XPlan p[12];
        for (int i = 0; i < n; ++i) {
            const int k = 2 + static_cast<int>(g() % 9);
            if (i % 7 == 3) {
                // A sub-list whose global mask holds its members: the same
                // planes, then the planes pushed inwards.
                polyedre(p, k);
                EqListe* s = liste->GetSGroupe(kCA);
                ASSERT_NE(s, nullptr);
                s->AjouteFac(k, p);
                for (int m = 0; m < 3; ++m) {
                    XPlan q[12];
                    for (int j = 0; j < k; ++j) {
                        const XVecteur3 nv = p[j].GetNormal();
                        const XPoint3 o = p[j].GetOrigine();
                        const double t = -0.02 * (m + 1);
                        q[j] = PlanDe(XPoint3(o.x + t * nv.x, o.y + t * nv.y, o.z + t * nv.z), nv);
                    }
                    s->AjouteFac(k, q);
                }
                liste->AjouteLeSuivant();
            } else if (i % 11 == 5) {
                const XPoint3 c(xy(g), xy(g), z(g));
                const XPoint3 q[5] = {XPoint3(c.x, c.y, c.z), XPoint3(c.x + 200, c.y, c.z + 30),
                                      XPoint3(c.x + 60, c.y + 60, c.z + 10),
                                      XPoint3(c.x + 200, c.y + 200, c.z + 50),
                                      XPoint3(c.x, c.y + 200, c.z + 20)};
                liste->AjouteFacConcave(5, q);
            } else if (i == n / 2) {
                EqListe* s = liste->GetSGroupe(kVI);
                ASSERT_NE(s, nullptr);
                polyedre(p, k);
                s->AjouteFac(k, p);
                liste->AjouteLeSuivant();
            } else {
                polyedre(p, k);
                liste->AjouteFac(k, p);
            }
        }
        Attribut a;
        for (int k = 0; k < n; ++k) {
            if (k % 3 == 2) {
                Toit(xy(g), xy(g), z(g), un(g) / 3, un(g) / 3);
                continue;
            }
            PersGroupe* s = racine->GetSGroupe();
            for (int j = 0; j < 6; ++j) {
                const double l = (j == 0 ? cote : 300.0);
                const XPoint3 d(xy(g), xy(g), z(g));
                s->AjouteSeg(d, XPoint3(d.x + l * un(g), d.y + l * un(g), d.z + 200 * un(g)), a);
            }
            racine->AjouteLeSuivant();
        }
        const std::string plein = Passe(nullptr);
        PVec3 obs[5];
        obs[0].Init(XPoint3(cote / 2, cote / 2, 200));
        obs[1].Init(XPoint3(cote / 3, cote / 4, 1000));
        obs[2].Init(XPoint3(-cote, cote / 2, 50));
        obs[3].Init(XVecteur3(0.7, -0.2, 0.3));
        obs[4].Init(XVecteur3(0, 1, 0));
        for (const PVec3& o : obs)
            EXPECT_TRUE(Passe(&o) == plein);
        TearDown();
    }
}

// Tapered facets and segments beyond the tip of a wedge mask, crossing both
// of its sides: no single plane leaves them visible, the union of the
// planes' cuts does. The index leaves the mask out and the result is the
// full walk's.
TEST_F(IndexMasquesTest, FacetsBeyondTheTipOfAMaskAreLeftOutWithTheSameResult) {
    std::mt19937 g(7);
    std::uniform_real_distribution<double> un(0, 1);
    for (int cas = 0; cas < 100; ++cas) {
        SCOPED_TRACE(cas);
        SetUp();
        const double th = 0.5 + 0.9 * un(g);
        const XPlan p[3] = {PlanDe(XPoint3(0, 0, 0), XVecteur3(1000 * std::sin(th), 1000 * std::cos(th), 0)),
                            PlanDe(XPoint3(0, 0, 0), XVecteur3(1000 * std::sin(th), -1000 * std::cos(th), 0)),
                            PlanDe(XPoint3(-500, 0, 0), XVecteur3(-1000, 0, 0))};
        liste->AjouteFac(3, p);
        Attribut a;
        a.Init();
        for (int k = 0; k < 20; ++k) {
            PersGroupe* s = racine->GetSGroupe();
            const double x0 = 600 + 50 * un(g), w = 20000 * un(g), y0 = -20000 * un(g) - 5000,
                         y1 = 20000 * un(g) + 5000;
            const XPoint3 q[4] = {XPoint3(x0, y0, 0), XPoint3(x0 + w, y0 - 30000 * un(g), 0),
                                  XPoint3(x0 + w, y1 + 30000 * un(g), 0), XPoint3(x0, y1, 0)};
            s->AjouteFac(q, a);
            s->AjouteSeg(XPoint3(x0, y0, 0), XPoint3(x0 + w * un(g), y1, 0), a);
            racine->AjouteLeSuivant();
        }
        const std::string plein = Passe(nullptr);
        PVec3 o;
        o.Init(XVecteur3(0, 0, 1));
        EXPECT_TRUE(Passe(&o) == plein);
        EXPECT_EQ(tests, 0);
        TearDown();
    }
}

// The check of an indexed pass against the full walk works on copies of the
// objects; the pool elements those copies take are given back, so that the
// pass itself runs with the pools it would have without the check.
TEST_F(IndexMasquesTest, TheCheckOfAPassGivesBackThePoolElementsOfItsCopies) {
    auto pris = [] {
        int32_t n = 0;
        for (int32_t i = 0; i < CoupSeg::fSurplu->GetNbTab(); ++i)
            n += CoupSeg::fSurplu->IsDisponible(i) ? 0 : 1;
        return n;
    };
    const bool avant = IndexMasques::fControle;
    int32_t pris_sans = -1;
    for (const bool controle : {false, true}) {
        SCOPED_TRACE(controle);
        CoupSeg::RAZSurplu();
        PrmPers p;
        p.MAJTaiObj(1 << 16);
        p.MAJTaiMasque(1 << 16);
        TamponPers t(p.GetTaillePlace());
        ASSERT_TRUE(p.SetPlace(t.Debut(), p.GetTaillePlace()));
        p.SetObs(XVecteur3(0, 0, 1));
        // Narrow posts over long segments: each segment is cut into many
        // stretches, more than a record holds.
        for (int i = 0; i < 12; ++i) {
            const double x = 100.0 * i + 50;
            const XPlan q[5] = {PlanDe(XPoint3(x, 0, 0), XVecteur3(-1000, 0, 0)),
                                PlanDe(XPoint3(x + 20, 0, 0), XVecteur3(1000, 0, 0)),
                                PlanDe(XPoint3(0, -1000, 0), XVecteur3(0, -1000, 0)),
                                PlanDe(XPoint3(0, 1000, 0), XVecteur3(0, 1000, 0)),
                                PlanDe(XPoint3(0, 0, 100), XVecteur3(0, 0, 1000))};
            p.GetMasque()->AjouteFac(5, q);
        }
        for (int k = 0; k < 10; ++k) {
            const XPoint3 s[2] = {XPoint3(0, 50.0 * k - 250, 0), XPoint3(1300, 50.0 * k - 250, 0)};
            p.GetObjet()->AjouteSeg(s, Attribut());
        }
        IndexMasques::fControle = controle;
        IndexMasques::fNbEcarts = 0;
        p.CalculVisible();
        IndexMasques::fControle = false;
        EXPECT_EQ(IndexMasques::fNbEcarts, 0);
        if (!controle) {
            pris_sans = pris();
            EXPECT_GT(pris_sans, 0);
        } else {
            EXPECT_EQ(pris(), pris_sans);
        }
    }
    IndexMasques::fControle = avant;
}
