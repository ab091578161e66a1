// Masks: plane-bounded masks, mask lists and the small forwarding kinds.
#include "perspective/EqListe.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <new>

#include "MoteurPers.h"
#include "perspective/CoupFac.h"
#include "perspective/CoupSeg.h"
#include "perspective/Faclip.h"

namespace {

constexpr int32_t F = CoupSeg::kPleineEchelle;

// The four side planes of the square prism [0, 100] x [0, 100] along z,
// normals pointing inwards (p, the clip orientation) or outwards (q, the
// face orientation: the region lies on the default side of every plane).
struct Prisme {
    XPlan p[4] = {Plan(XPoint3(0, 0, 0), XVecteur3(1000, 0, 0)),
                  Plan(XPoint3(100, 0, 0), XVecteur3(-1000, 0, 0)),
                  Plan(XPoint3(0, 0, 0), XVecteur3(0, 1000, 0)),
                  Plan(XPoint3(0, 100, 0), XVecteur3(0, -1000, 0))};
    XPlan q[4];
    Prisme() {
        for (int i = 0; i < 4; ++i) {
            q[i] = p[i];
            q[i].Inverser();
        }
    }
};

class MasqueTest : public MoteurPersTest {};

TEST_F(MasqueTest, ClipPrismKeepsItsInsideVisible) {
    Prisme pr;
    FaclipE<4> clip;
    clip.InitClip(4, pr.p);
    EXPECT_EQ(clip.GetTaille(), Faclip::EvalueTaille(4));
    struct Cas {
        XPoint3 p;
        int32_t clip;
        int32_t face;
    } cas[] = {
        {XPoint3(50, 50, 7), kVI, kCA},   // inside
        {XPoint3(150, 50, 0), kCA, kVI},  // outside one plane
        {XPoint3(100, 50, 0), kPA, kPA},  // on one plane, inside the others
        {XPoint3(-5, -5, 0), kCA, kVI},   // outside two planes
    };
    FaclipE<4> face;
    face.InitFac(4, pr.q);
    for (const Cas& c : cas) {
        EXPECT_EQ(clip.VoirP(c.p), c.clip);
        EXPECT_EQ(clip.ExactVoirP(c.p), c.clip);
        EXPECT_EQ(face.VoirP(c.p), c.face);
    }
    Envelope dedans, chevauche, dehors;
    dedans.Init(XPoint3(10, 10, 0), XPoint3(20, 20, 5));
    chevauche.Init(XPoint3(90, 10, 0), XPoint3(120, 20, 5));
    dehors.Init(XPoint3(110, 10, 0), XPoint3(120, 20, 5));
    EXPECT_EQ(clip.Voir(dedans), kVI);
    EXPECT_EQ(clip.Voir(chevauche), kPA);
    EXPECT_EQ(clip.Voir(dehors), kCA);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(MasqueTest, SegmentsAgainstAClip) {
    Prisme pr;
    FaclipE<4> clip;
    clip.InitClip(4, pr.p);
    // Ends on both sides of x = 100, inside the others.
    const XPoint3 traverse[2] = {XPoint3(50, 50, 0), XPoint3(150, 50, 0)};
    EXPECT_EQ(clip.VoirB(traverse), kPA);
    CoupSegE c;
    clip.Couper(traverse, c);
    ASSERT_EQ(c.VisibleGlobal(), kPA);
    ASSERT_EQ(c.GetNbSousSegment(), 1);
    EXPECT_EQ(c.GetDebutSousSegment(0), 0);
    EXPECT_NEAR(c.GetFinSousSegment(0), F / 2, 2);
    // A segment lying in a clip plane is hidden; one inside stays visible.
    const XPoint3 dansLePlan[2] = {XPoint3(100, 10, 0), XPoint3(100, 90, 0)};
    EXPECT_EQ(clip.VoirB(dansLePlan), kCA);
    const XPoint3 dedans[2] = {XPoint3(10, 10, 0), XPoint3(90, 90, 0)};
    EXPECT_EQ(clip.VoirB(dedans), kVI);
    clip.Couper(dedans, c);
    EXPECT_EQ(c.VisibleGlobal(), kVI);
    // Crossing the whole prism: visible from x = 0 to x = 100 only.
    const XPoint3 long_[2] = {XPoint3(-100, 50, 0), XPoint3(200, 50, 0)};
    clip.Couper(long_, c);
    ASSERT_EQ(c.GetNbSousSegment(), 1);
    EXPECT_NEAR(c.GetDebutSousSegment(0), F / 3, 2);
    EXPECT_NEAR(c.GetFinSousSegment(0), 2 * (F / 3), 2);
    // The face mask of the same prism hides exactly that stretch.
    FaclipE<4> face;
    face.InitFac(4, pr.q);
    face.Couper(long_, c);
    ASSERT_EQ(c.GetNbSousSegment(), 2);
    EXPECT_NEAR(c.GetFinSousSegment(0), F / 3, 2);
    EXPECT_NEAR(c.GetDebutSousSegment(1), 2 * (F / 3), 2);
    // No plane: the record stays wholly at the default answer.
    FaclipE<1> vide;
    vide.InitFac();
    c.Init(kPA);
    vide.Couper(long_, c);
    EXPECT_EQ(c.VisibleGlobal(), kCA);
}

// The clip answers what the plane by plane cut answers, also for the
// segments it settles without cutting: ends inside, on a plane, in a plane.
TEST_F(MasqueTest, AClipCutsASegmentAsItsPlanesDoOneByOne) {
    Prisme pr;
    FaclipE<4> clip;
    clip.InitClip(4, pr.p);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::array<std::array<XPoint3, 2>, 9> segments = {{
        {XPoint3(10, 10, 0), XPoint3(90, 90, 5)},    // inside
        {XPoint3(0, 10, 0), XPoint3(90, 90, 0)},     // one end on a plane
        {XPoint3(100, 10, 0), XPoint3(100, 90, 0)},  // in a plane
        {XPoint3(0, 0, 0), XPoint3(100, 100, 0)},    // corner to corner
        {XPoint3(50, 50, 0), XPoint3(150, 50, 0)},   // across one plane
        {XPoint3(-0.0001, 50, 0), XPoint3(50, 50, 0)},  // just outside at one end
        {XPoint3(-100, -100, 0), XPoint3(200, 200, 0)},  // across two pairs
        {XPoint3(110, 10, 0), XPoint3(120, 90, 0)},  // outside
        {XPoint3(nan, 10, 0), XPoint3(50, 50, 0)},   // an end that is no point
    }};
    for (const auto& s : segments) {
        CoupSegE attendu;
        CouperParPlans(pr.p, 4, kVI, kCA, attendu,
                       [&s](const XPlan& plan, CoupSegE& t) { t.InitCoup(s[0], s[1], plan); });
        CoupSegE c;
        c.Init(kPA);
        clip.Couper(s.data(), c);
        EXPECT_EQ(c.VisibleGlobal(), attendu.VisibleGlobal()) << s[0].x << " " << s[1].x;
        EXPECT_TRUE(c == attendu) << s[0].x << " " << s[1].x;
    }
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(MasqueTest, CopyOrientationAndTolerance) {
    Prisme pr;
    FaclipE<4> m;
    m.InitFac(4, pr.q);
    TamponPers tampon(Faclip::EvalueTaille(4));
    Faclip* copie = reinterpret_cast<Faclip*>(tampon.Debut());
    m.Copie(copie, Faclip::EvalueTaille(4));
    EXPECT_EQ(copie->GetVue(), kVI);
    EXPECT_EQ(copie->GetVueInit(), kCA);
    EXPECT_EQ(copie->GetNbEq(), 4);
    EXPECT_EQ(copie->VoirP(XPoint3(50, 50, 0)), kCA);
    // A default of '__VI' is copied with the clip answers.
    m.SetVue(kPA, kVI);
    m.Copie(copie, Faclip::EvalueTaille(4));
    EXPECT_EQ(copie->GetVue(), kCA);

    // The inward planes turned so that the point is inside: the face hides
    // it.
    FaclipE<4> f;
    f.InitFac(4, pr.p, XPoint3(50, 50, 0));
    EXPECT_EQ(f.VoirP(XPoint3(50, 50, 0)), kCA);
    EXPECT_EQ(f.VoirP(XPoint3(150, 50, 0)), kVI);

    // Within twice the plane tolerance of a plane: not decided.
    FaclipE<4> g;
    g.InitFac(4, pr.q);
    const XPoint3 presque(-0.15, 50, 0);
    EXPECT_EQ(g.VoirP(presque), kVI);
    EXPECT_EQ(g.VoirPresque(presque), kPA);
    EXPECT_EQ(Faclip::GetNbEqMax(Faclip::EvalueTaille(3)), 3);
    EXPECT_EQ(Faclip::GetNbEqMax(Faclip::EvalueTaille(1) - 1), 0);
}

// A list in a buffer of the given bytes, decisive '__CA'.
struct ListeTampon {
    explicit ListeTampon(uint32_t n, int32_t d = kCA) : tampon(n) {
        liste = new (tampon.Debut()) EqListe();
        liste->Init(n, d);
    }
    TamponPers tampon;
    EqListe* liste;
};

TEST_F(MasqueTest, RunListAnswers) {
    ListeTampon t(4096);
    EqListe& l = *t.liste;
    l.AjouteFixe(kPA);
    // Only the global mask: empty; queries report and answer the default.
    EXPECT_TRUE(l.EstVide());
    EXPECT_EQ(l.VoirP(XPoint3(0, 0, 0)), kVI);
    EXPECT_TRUE(Signale(24));
    EXPECT_EQ(l.ExactVoirP(XPoint3(0, 0, 0)), kVI);
    EXPECT_TRUE(Signale(29));
    CoupSegE c;
    const XPoint3 s[2] = {XPoint3(0, 0, 0), XPoint3(10, 0, 0)};
    l.Couper(s, c);
    EXPECT_TRUE(Signale(33));
    EXPECT_EQ(c.VisibleGlobal(), kVI);

    Prisme pr;
    l.AjouteFac(4, pr.q);
    ASSERT_EQ(l.GetNbElem(), 2);
    EXPECT_EQ(l.GetTaille(),
              EqListe::EvalueTaille() + EqFixe::EvalueTaille() + Faclip::EvalueTaille(4));
    // The global '__PA' mask sends every fast query to '__PA'.
    EXPECT_EQ(l.VoirP(XPoint3(500, 0, 0)), kPA);
    EXPECT_EQ(l.ExactVoirP(XPoint3(50, 50, 0)), kCA);
    EXPECT_EQ(l.ExactVoirP(XPoint3(500, 0, 0)), kVI);
}

TEST_F(MasqueTest, ExactAnswersCombineInOrder) {
    struct Cas {
        int32_t membres[3];
        int32_t attendu;
    } cas[] = {
        {{kPA, kCA, kVI}, kCA},  // the decisive answer wins wherever it comes
        {{kPA, kVI, kVI}, kPA},
        {{kND, kVI, kVI}, kVI},  // '__ND' changes nothing
        {{kND, kPA, kND}, kPA},
    };
    for (const Cas& c : cas) {
        ListeTampon t(1024);
        t.liste->AjouteFixe(kPA);
        for (int32_t m : c.membres)
            t.liste->AjouteFixe(m);
        EXPECT_EQ(t.liste->ExactVoirP(XPoint3(1, 2, 3)), c.attendu);
        Envelope e;
        e.Init(XPoint3(0, 0, 0), XPoint3(1, 1, 1));
        EXPECT_EQ(t.liste->ExactVoir(e), c.attendu);
    }
    // A list whose global mask answers its default needs no member.
    ListeTampon t(1024);
    t.liste->AjouteFixe(kVI);
    t.liste->AjouteFixe(kCA);
    EXPECT_EQ(t.liste->ExactVoirP(XPoint3(0, 0, 0)), kVI);
}

TEST_F(MasqueTest, CutsOfAListMergeTheirMembers) {
    // Two face masks hiding x in [0, 10] and [20, 30] of a segment from 0
    // to 40: visible on [10, 20] and [30, 40].
    ListeTampon t(4096);
    EqListe& l = *t.liste;
    l.AjouteFixe(kPA);
    for (double x0 : {0.0, 20.0}) {
        XPlan p[2] = {Plan(XPoint3(x0, 0, 0), XVecteur3(-1000, 0, 0)),
                      Plan(XPoint3(x0 + 10, 0, 0), XVecteur3(1000, 0, 0))};
        l.AjouteFac(2, p);
    }
    const XPoint3 s[2] = {XPoint3(0, 0, 0), XPoint3(40, 0, 0)};
    CoupSegE c;
    l.Couper(s, c);
    ASSERT_EQ(c.GetNbSousSegment(), 2);
    EXPECT_NEAR(c.GetDebutSousSegment(0), F / 4, 2);
    EXPECT_NEAR(c.GetFinSousSegment(0), F / 2, 2);
    EXPECT_NEAR(c.GetDebutSousSegment(1), 3 * (F / 4), 2);
    EXPECT_EQ(c.GetFinSousSegment(1), F);
    // A sub-list with decisive '__VI' hides only what all its members hide.
    EqListe* s2 = l.GetSGroupe(kVI, kPA);
    ASSERT_NE(s2, nullptr);
    XPlan a[1] = {Plan(XPoint3(20, 0, 0), XVecteur3(1000, 0, 0))};   // hides x < 20
    XPlan b[1] = {Plan(XPoint3(10, 0, 0), XVecteur3(-1000, 0, 0))};  // hides x > 10
    s2->AjouteFac(1, a);
    s2->AjouteFac(1, b);
    s2->Couper(s, c);
    ASSERT_EQ(c.GetNbSousSegment(), 2);
    EXPECT_NEAR(c.GetFinSousSegment(0), F / 4, 2);
    EXPECT_NEAR(c.GetDebutSousSegment(1), F / 2, 2);
}

TEST_F(MasqueTest, BuildingFollowsTheRoom) {
    // A sub-list needs room for its header.
    {
        ListeTampon t(EqListe::EvalueTaille() * 2 - 8);
        EXPECT_EQ(t.liste->GetSGroupe(kCA), nullptr);
        EXPECT_TRUE(Signale(11));
    }
    {
        gBilanPers.RAZGenerale();
        ListeTampon t(EqListe::EvalueTaille() * 2);
        EXPECT_NE(t.liste->GetSGroupe(kCA), nullptr);
        EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    }
    ListeTampon t(2048);
    EqListe& l = *t.liste;
    l.AjouteFixe(kPA);
    const uint32_t taille = l.GetTaille();
    // An empty record behind the list is dropped silently.
    Faclip* f = l.GetSFaclip(4);
    ASSERT_NE(f, nullptr);
    f->InitFac();
    l.AjouteLeSuivant();
    EXPECT_EQ(l.GetNbElem(), 1);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    // An empty sub-list is dropped too.
    l.GetSGroupe(kCA, kPA);
    l.AjouteLeSuivant();
    EXPECT_EQ(l.GetNbElem(), 1);
    // Copying an empty mask is refused.
    FaclipE<1> vide;
    l.Ajoute(&vide);
    EXPECT_TRUE(Signale(18));
    // Remove the last member: the former count and size come back.
    Prisme pr;
    FaclipE<4> m;
    m.InitClip(4, pr.p);
    l.Ajoute(&m);
    EXPECT_EQ(l.GetNbElem(), 2);
    EXPECT_EQ(l.GetTaille(), taille + Faclip::EvalueTaille(4));
    l.EnleveLeDernier();
    EXPECT_EQ(l.GetNbElem(), 1);
    EXPECT_EQ(l.GetTaille(), taille);
    l.EnleveLeDernier();
    l.EnleveLeDernier();
    EXPECT_TRUE(Signale(569));
    // No room for a plane mask: nothing is added.
    ListeTampon petit(EqListe::EvalueTaille() + Faclip::EvalueTaille(2));
    petit.liste->AjouteFac(3, pr.p);
    EXPECT_TRUE(Signale(15));
    EXPECT_EQ(petit.liste->GetNbElem(), 0);
    petit.liste->AjouteFac(2, pr.p);
    EXPECT_EQ(petit.liste->GetNbElem(), 1);
    EXPECT_EQ(petit.liste->GetTailleDispo(), 0u);
}

TEST_F(MasqueTest, ConvexOutlineUsesTenCornersAtMost) {
    XPoint3 coins[12];
    for (int i = 0; i < 12; ++i) {
        const double a = 2 * 3.14159265358979 * i / 12;
        coins[i] = XPoint3(100 * std::cos(a), 100 * std::sin(a), 0);
    }
    ListeTampon t(4096);
    t.liste->AjouteClipConvexe(12, coins);
    EXPECT_TRUE(Signale(624));
    ASSERT_EQ(t.liste->GetNbElem(), 1);
    const Faclip* f = static_cast<const Faclip*>(t.liste->GetGlobal());
    EXPECT_EQ(f->GetNbEq(), 10);
    EXPECT_EQ(f->VoirP(XPoint3(0, 0, 50)), kVI);
    EXPECT_EQ(f->VoirP(XPoint3(300, 0, 0)), kCA);
    // Aligned corners have no normal: nothing is added.
    const XPoint3 alignes[3] = {XPoint3(0, 0, 0), XPoint3(1, 0, 0), XPoint3(2, 0, 0)};
    t.liste->AjouteFacConvexe(3, alignes);
    EXPECT_TRUE(Signale(620));
    EXPECT_EQ(t.liste->GetNbElem(), 1);
}

TEST_F(MasqueTest, CopyOfAListTakesTheDerivedDefault) {
    ListeTampon t(4096);
    EqListe& l = *t.liste;
    l.SetVue(kCA, kPA);
    l.AjouteFixe(kPA);
    Prisme pr;
    l.AjouteClip(4, pr.p);
    ListeTampon u(4096);
    u.liste->Init(l);
    EXPECT_EQ(u.liste->GetVue(), kCA);
    EXPECT_EQ(u.liste->GetVueInit(), kVI);
    EXPECT_EQ(u.liste->GetNbElem(), 2);
    EXPECT_EQ(u.liste->GetTaille(), l.GetTaille());
    EXPECT_EQ(u.liste->ExactVoirP(XPoint3(500, 0, 0)), kCA);
}

TEST_F(MasqueTest, ConstantAliasAndSet) {
    EqFixe pa;
    pa.Init(kPA);
    EXPECT_EQ(pa.GetVueInit(), kVI);
    EXPECT_EQ(pa.VoirP(XPoint3(0, 0, 0)), kPA);
    CoupSegE c;
    const XPoint3 s[2] = {XPoint3(0, 0, 0), XPoint3(10, 0, 0)};
    pa.Couper(s, c);
    EXPECT_EQ(c.VisibleGlobal(), kVI);

    // An empty alias reports and answers '__CA'.
    EqAlias a;
    EXPECT_TRUE(a.EstVide());
    EXPECT_EQ(a.VoirP(XPoint3(0, 0, 0)), kCA);
    EXPECT_TRUE(Signale(38));
    a.Init(&pa);
    EXPECT_EQ(a.ExactVoirB(s), kPA);

    // A set forwards to its one member.
    TamponPers tampon(1024);
    EqEnsemble* e = new (tampon.Debut()) EqEnsemble();
    e->SetTaille(1024);
    EXPECT_EQ(e->VoirP(XPoint3(0, 0, 0)), kVI);
    EXPECT_TRUE(Signale(70));
    Prisme pr;
    e->AjouteClip(4, pr.p);
    EXPECT_EQ(e->GetNbElem(), 1);
    EXPECT_EQ(e->VoirP(XPoint3(150, 50, 0)), kCA);
    e->AjouteFixe(kCA);
    EXPECT_TRUE(Signale(62));
    EXPECT_EQ(e->GetTaille(), EqEnsemble::EvalueTaille() + Faclip::EvalueTaille(4));
}

TEST_F(MasqueTest, ContainersThatOutgrowTheirRoomCountAsFull) {
    // A set whose room shrinks below its member keeps the size it needs, so
    // that nothing is built over the member.
    TamponPers tampon(1024);
    EqEnsemble* e = new (tampon.Debut()) EqEnsemble();
    e->SetTaille(1024);
    Prisme pr;
    e->AjouteFac(4, pr.q);
    const uint32_t taille = e->GetTaille();
    e->SetTaille(EqEnsemble::EvalueTaille());
    EXPECT_EQ(e->GetTaille(), taille);
    EXPECT_TRUE(Signale(872));
    EXPECT_EQ(e->GetTailleDispo(), 0u);
    EXPECT_EQ(e->GetSuivant(), tampon.Debut() + taille);

    gBilanPers.RAZGenerale();
    ListeTampon t(1024);
    t.liste->AjouteFixe(kPA);
    t.liste->AjouteFac(4, pr.q);
    t.liste->SetTaille(EqListe::EvalueTaille());
    EXPECT_GT(t.liste->GetTaille(), EqListe::EvalueTaille());
    EXPECT_TRUE(Signale(866));
    EXPECT_EQ(t.liste->GetTailleDispo(), 0u);
    EXPECT_EQ(t.liste->GetSGroupe(kCA), nullptr);
}

TEST_F(MasqueTest, AuxiliaryListIsAStack) {
    TamponPers zone(15000);
    EqListe* aux = EqPers::InitAuxil(zone.Debut(), 15000);
    ASSERT_EQ(aux, EqPers::fAuxil);
    EqListe* s = aux->GetSGroupe(kCA, kPA);
    ASSERT_NE(s, nullptr);
    Prisme pr;
    s->AjouteClip(4, pr.p);
    aux->AjouteLeSuivant();
    EXPECT_EQ(aux->GetNbElem(), 1);
    EXPECT_EQ(aux->GetTaille(), EqListe::EvalueTaille() + s->GetTaille());
    aux->EnleveLeDernier();
    EXPECT_EQ(aux->GetTaille(), EqListe::EvalueTaille());
    EqPers::fAuxil = nullptr;
}

}  // namespace

namespace {

TEST_F(MasqueTest, CirclesAgainstPlanesAndMasks) {
    PCercle c;
    c.Init(XPoint3(0, 0, 0), XVecteur3(0, 0, 1000), 10);
    // A plane through the centre keeps half of the turn visible, on its
    // positive side.
    const XPlan milieu = Plan(XPoint3(0, 0, 0), XVecteur3(1000, 0, 0));
    CoupSegE coup;
    c.Coupe(milieu, coup);
    EXPECT_EQ(coup.VisibleGlobal(), kPA);
    int64_t visible = 0;
    for (int32_t i = 0; i < coup.GetNbSousSegment(); ++i) {
        visible += coup.GetFinSousSegment(i) - coup.GetDebutSousSegment(i);
        const int32_t m = coup.GetDebutSousSegment(i) / 2 + coup.GetFinSousSegment(i) / 2;
        EXPECT_GT(c.GetPointCoeff(m).x, 0);
    }
    EXPECT_NEAR(static_cast<double>(visible), F / 2.0, 4);
    EXPECT_EQ(c.Voir(milieu), kPA);
    // A plane beyond the radius answers as the centre.
    EXPECT_EQ(c.Voir(Plan(XPoint3(20, 0, 0), XVecteur3(1000, 0, 0))), kCA);
    EXPECT_EQ(c.Voir(Plan(XPoint3(-20, 0, 0), XVecteur3(1000, 0, 0))), kVI);
    c.Coupe(Plan(XPoint3(-20, 0, 0), XVecteur3(1000, 0, 0)), coup);
    EXPECT_EQ(coup.VisibleGlobal(), kVI);

    // Against a clip prism: inside, across one plane, outside.
    Prisme pr;
    FaclipE<4> clip;
    clip.InitClip(4, pr.p);
    PCercle dedans, travers, dehors;
    dedans.Init(XPoint3(50, 50, 0), XVecteur3(0, 0, 1000), 10);
    travers.Init(XPoint3(100, 50, 0), XVecteur3(0, 0, 1000), 10);
    dehors.Init(XPoint3(200, 50, 0), XVecteur3(0, 0, 1000), 10);
    EXPECT_EQ(clip.VoirC(dedans), kVI);
    EXPECT_EQ(clip.VoirC(travers), kPA);
    EXPECT_EQ(clip.VoirC(dehors), kCA);
    clip.Couper(travers, coup);
    EXPECT_EQ(coup.VisibleGlobal(), kPA);
    clip.Couper(dehors, coup);
    EXPECT_EQ(coup.VisibleGlobal(), kCA);
    // The same through a list.
    ListeTampon t(4096);
    t.liste->AjouteFixe(kPA);
    t.liste->AjouteClip(4, pr.p);
    t.liste->Couper(travers, coup);
    EXPECT_EQ(coup.VisibleGlobal(), kPA);
    EXPECT_EQ(t.liste->ExactVoirC(dehors), kCA);
}

}  // namespace

namespace {

TEST_F(MasqueTest, FacetsCutByPlaneMasksAndLists) {
    // Corners in the order of the parametric square: corner 2 lies above
    // corner 0 and corner 3 above corner 1 (not the outline order).
    auto facette = [](double x0, double x1) {
        return std::array<XPoint3, 4>{XPoint3(x0, 10, 0), XPoint3(x1, 10, 0), XPoint3(x0, 90, 0),
                                      XPoint3(x1, 90, 0)};
    };
    Prisme pr;
    FaclipE<4> clip;
    clip.InitClip(4, pr.p);
    CoupFacE c;
    struct Cas {
        double x0, x1;
        int32_t attendu;
    } cas[] = {{20, 80, kVI}, {50, 150, kPA}, {120, 180, kCA}};
    for (const Cas& k : cas) {
        const auto f = facette(k.x0, k.x1);
        EXPECT_EQ(clip.Voir4P(f.data()), k.attendu);
        clip.Couper(f.data(), c);
        EXPECT_EQ(c.VisibleGlobal(), k.attendu);
    }
    // Faces that each hide part of a facet leave it partly visible; one
    // that hides it whole ends the cut.
    ListeTampon t(4096);
    EqListe& l = *t.liste;
    l.AjouteFixe(kPA);
    XPlan gauche[1] = {Plan(XPoint3(120, 0, 0), XVecteur3(1000, 0, 0))};   // hides x < 120
    XPlan droite[1] = {Plan(XPoint3(150, 0, 0), XVecteur3(-1000, 0, 0))};  // hides x > 150
    XPlan tout[1] = {Plan(XPoint3(500, 0, 0), XVecteur3(1000, 0, 0))};     // hides x < 500
    l.AjouteFac(1, gauche);
    const auto f = facette(0, 200);
    l.Couper(f.data(), c);
    EXPECT_EQ(c.VisibleGlobal(), kPA);
    l.AjouteFac(1, droite);
    l.Couper(f.data(), c);
    EXPECT_EQ(c.VisibleGlobal(), kPA);
    EXPECT_EQ(l.ExactVoir4P(f.data()), kPA);
    l.AjouteFac(1, tout);
    l.Couper(f.data(), c);
    EXPECT_EQ(c.VisibleGlobal(), kCA);
    EXPECT_EQ(l.ExactVoir4P(f.data()), kCA);
    // Constant, alias and empty lists.
    EqFixe pa;
    pa.InitPA();
    pa.Couper(f.data(), c);
    EXPECT_EQ(c.VisibleGlobal(), kVI);
    EqAlias a;
    a.Init(&l);
    a.Couper(f.data(), c);
    EXPECT_EQ(c.VisibleGlobal(), kCA);
    ListeTampon vide(1024);
    vide.liste->Couper(f.data(), c);
    EXPECT_TRUE(Signale(35));
    EXPECT_EQ(c.VisibleGlobal(), kVI);
}

}  // namespace

namespace {

// The u of the single cut line of a facet cut by one plane: a record of one
// ribbon with two sub-facets split by a vertical line; -1 otherwise.
int32_t LigneVerticale(const CoupFac& c) {
    const CoupFac* h = c.GetCoup();
    if (c.VisibleGlobal() != kPA || h->GetListe().GetNbCoupure() != 7 || h->GetMot(1) != h->GetMot(2))
        return -1;
    return h->GetMot(1);
}

TEST_F(MasqueTest, FacesThatTogetherCoverAFacetHideItWhole) {
    // A facet spanning x 0..200, one face hiding x < 120 and another hiding
    // x > 80.
    const XPoint3 f[4] = {XPoint3(0, 10, 0), XPoint3(200, 10, 0), XPoint3(0, 90, 0),
                          XPoint3(200, 90, 0)};
    XPlan gauche[1] = {Plan(XPoint3(120, 0, 0), XVecteur3(1000, 0, 0))};
    XPlan droite[1] = {Plan(XPoint3(80, 0, 0), XVecteur3(-1000, 0, 0))};
    FaclipE<1> g, d;
    g.InitFac(1, gauche);
    d.InitFac(1, droite);
    // Each face cuts the facet along one vertical line.
    CoupFacE a, b;
    g.Couper(f, a);
    d.Couper(f, b);
    EXPECT_EQ(LigneVerticale(a), F / 5 * 3);
    EXPECT_EQ(LigneVerticale(b), F / 5 * 2);
    EXPECT_EQ(a.GetNbSousFacetteVI(), 1);
    EXPECT_EQ(b.GetNbSousFacetteVI(), 1);
    // Merged with '__CA' winning, and through a list, nothing is left.
    CoupFacE r;
    r.Init(a);
    r.AjouterCA(b);
    EXPECT_EQ(r.VisibleGlobal(), kCA);
    EXPECT_EQ(r.GetNbSousFacetteVI(), 0);
    ListeTampon t(4096);
    t.liste->AjouteFixe(kPA);
    t.liste->AjouteFac(1, gauche);
    t.liste->AjouteFac(1, droite);
    t.liste->Couper(f, r);
    EXPECT_EQ(r.VisibleGlobal(), kCA);
    // The exact query asks each member alone: each hides only part of it.
    EXPECT_EQ(t.liste->ExactVoir4P(f), kPA);
    // Faces leaving a gap between them leave one visible sub-facet there.
    XPlan loin[1] = {Plan(XPoint3(150, 0, 0), XVecteur3(-1000, 0, 0))};  // hides x > 150
    ListeTampon t2(4096);
    t2.liste->AjouteFixe(kPA);
    t2.liste->AjouteFac(1, gauche);
    t2.liste->AjouteFac(1, loin);
    t2.liste->Couper(f, r);
    EXPECT_EQ(r.VisibleGlobal(), kPA);
    EXPECT_EQ(r.GetNbSousFacetteVI(), 1);
}

}  // namespace

namespace {

// The cut of a plane mask built plane by plane: every plane's cut list is
// merged in order until the mask's decisive answer covers the facet.
void CoupePlanParPlan(const Faclip& m, const XPoint3* q, CoupFac& coup) {
    coup.Init(m.GetVueInit());
    CoupFacE t;
    for (int32_t i = 0; i < m.GetNbEq(); ++i) {
        t.InitCoup(q, m.GetEq(i));
        if (t.VisibleGlobal() == m.GetVueInit())
            continue;
        coup.AjouterPA(t, m.GetVue());
        if (coup.VisibleGlobal() == m.GetVue())
            return;
    }
}

TEST_F(MasqueTest, PlaneMaskCutsMatchThePlaneByPlaneMerge) {
    // A facet that earlier planes cut and a later plane leaves wholly on
    // its decisive side, one that only a merge of two partial cuts covers,
    // one cut into a band, one inside, one lying in a plane, one out of
    // every plane's reach, against a face mask and a clip mask.
    auto facette = [](double x0, double x1, double y0, double y1, double z = 0) {
        return std::array<XPoint3, 4>{XPoint3(x0, y0, z), XPoint3(x1, y0, z), XPoint3(x0, y1, z),
                                      XPoint3(x1, y1, z)};
    };
    const std::array<XPoint3, 4> facettes[] = {
        facette(50, 150, -20, 120),  facette(-50, 150, 40, 60), facette(20, 80, -50, 50),
        facette(20, 80, 20, 80),     facette(0, 0, 0, 100),     facette(300, 400, 300, 400),
        facette(-50, 50, 20, 80, 5), facette(100, 300, 0, 100)};
    Prisme pr;
    // The prism's sides then a last plane, so that a plane late in the
    // order can settle a facet the first ones cut.
    XPlan plans[5];
    for (int i = 0; i < 4; ++i)
        plans[i] = pr.q[i];
    plans[4] = Plan(XPoint3(90, 0, 0), XVecteur3(-1000, 0, 0));
    for (bool face : {true, false}) {
        FaclipE<5> m;
        if (face)
            m.InitFac(5, plans);
        else
            m.InitClip(4, pr.p);
        for (const auto& f : facettes) {
            CoupFacE attendu, obtenu;
            CoupePlanParPlan(m, f.data(), attendu);
            m.Couper(f.data(), obtenu);
            EXPECT_EQ(obtenu.VisibleGlobal(), attendu.VisibleGlobal()) << face << " " << f[0].x;
            EXPECT_TRUE(obtenu == attendu) << face << " " << f[0].x;
        }
    }
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(MasqueTest, OverallAnswerOfAPlaneMatchesItsCut) {
    // Corners on either side of the plane's dead band, on its bounds, and
    // not a number: the quick answer is the one of the full cut.
    const XPlan p = Plan(XPoint3(0, 0, 0), XVecteur3(1, 0, 0));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double x[] = {-1, -0.0015, -0.001, -0.0005, 0, 0.0005, 0.001, 0.0015, 1, nan};
    constexpr int32_t n = sizeof(x) / sizeof(x[0]);
    CoupFacE c;
    for (int32_t a = 0; a < n; ++a)
        for (int32_t b = 0; b < n; ++b)
            for (int32_t d = 0; d < n; d += 3) {
                const XPoint3 q[4] = {XPoint3(x[a], 0, 0), XPoint3(x[b], 0, 0), XPoint3(x[d], 1, 0),
                                      XPoint3(x[a], 1, 0)};
                c.InitCoup(q, p);
                const int32_t attendu = c.VisibleGlobal();
                EXPECT_EQ(CoupFac::VisibleGlobal(q, p), attendu) << a << b << d;
                for (int32_t code : {kVI, kCA, kPA})
                    EXPECT_EQ(CoupFac::IsVisibleGlobal(q, p, code), code == attendu) << a << b << d;
            }
}

}  // namespace
