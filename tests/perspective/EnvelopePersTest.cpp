// Envelope masks by the state of the envelope, and the box mask a volume
// group puts first in its sub-list.
#include "perspective/EnvelopePers.h"

#include <gtest/gtest.h>

#include <new>

#include "MoteurPers.h"
#include "perspective/EqListe.h"
#include "perspective/Faclip.h"
#include "perspective/PersFac.h"
#include "perspective/PrmPers.h"
#include "perspective/VolBloc.h"
#include "perspective/VolGroupe.h"

namespace {

// Gives the tests one parameter object whose masks live in fTampon and whose observer stands at z
// 5000, looking from straight above the point (50, 50); a test that needs another view calls
// SetObs again before it builds masks.
class EnvelopePersTest : public MoteurPersTest {
protected:
    PrmPers fPrm;
    TamponPers fTampon{1};
    void SetUp() override {
        MoteurPersTest::SetUp();
        fPrm.MAJTaiMasque(32768);
        // The size of the place is read after MAJTaiMasque has set the mask size, and the one-unit
        // buffer from construction is replaced before SetPlace takes its address.
        fTampon = TamponPers(fPrm.GetTaillePlace());
        fPrm.SetPlace(fTampon.Debut(), fPrm.GetTaillePlace());
        fPrm.SetObs(XPoint3(50, 50, 5000));
    }
    EqListe& Masques() { return *fPrm.GetMasque(); }
    static Envelope Boite(const XPoint3& a, const XPoint3& b) {
        Envelope e;
        e.Init(a, b);
        return e;
    }
};

TEST_F(EnvelopePersTest, EnvelopesWithoutABox) {
    struct Cas {
        const char* nom;
        void (Envelope::*etat)();
        int32_t anomalie;
        int32_t reponse;  // of the fixed mask, with interiors hidden
        // Answers of the envelope's equation and of its complement: one is always the opposite of
        // the other.
        int32_t eq, antiEq;
    };
    const Cas cas[] = {
        {"full", &Envelope::InitPleine, 251, kCA, kCA, kVI},
        {"empty", &Envelope::InitVide, 249, kVI, kVI, kCA},
        {"new", &Envelope::SetNouvelle, 534, kVI, kVI, kCA},
    };
    for (const Cas& c : cas) {
        Envelope e;
        (e.*c.etat)();
        // Cleared for each case, so that an anomaly reported by an earlier row cannot satisfy the
        // check on this one.
        gBilanPers.RAZGenerale();
        CalculMasque(e, fPrm);
        EXPECT_TRUE(Signale(c.anomalie)) << c.nom;
        EXPECT_EQ(Masques().ExactVoirP(XPoint3(0, 0, 0)), c.reponse) << c.nom;
        // The mask list is shared by the rows; without this removal the next row's answer would be
        // combined with this one.
        Masques().EnleveLeDernier();

        TamponPers t(1024);
        EqListe* l = new (t.Debut()) EqListe();
        l->Init(1024u, kCA);
        l->AjouteFixe(kPA);
        CreeEquation(e, *l, fPrm.GetObs());
        CreeAntiEquation(e, *l, fPrm.GetObs());
        // The fixed '__PA' global mask plus one member from each call. GetFirst skips the global
        // mask, so it returns the equation and GetNext its complement.
        ASSERT_EQ(l->GetNbElem(), 3) << c.nom;
        EXPECT_EQ(l->GetFirst()->GetVue(), c.eq) << c.nom;
        EXPECT_EQ(l->GetNext(l->GetFirst())->GetVue(), c.antiEq) << c.nom;
        XPlan six[6];
        EXPECT_EQ(CreeEq(e, six), c.eq) << c.nom;
        EXPECT_EQ(CreeAntiEq(e, six), c.antiEq) << c.nom;
    }
}

TEST_F(EnvelopePersTest, AFlatBoxIsInflatedBeforeItsMaskIsBuilt) {
    const Envelope plate = Boite(XPoint3(0, 0, 0), XPoint3(100, 100, 0));
    CalculMasque(plate, fPrm);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    ASSERT_EQ(Masques().GetNbElem(), 2);
    EXPECT_NE(dynamic_cast<const Faclip*>(Masques().GetFirst()), nullptr);
    // The sight line runs straight down from z 5000, so z -900 lies behind the plate.
    EXPECT_EQ(Masques().ExactVoirP(XPoint3(50, 50, -900)), kCA);
    EXPECT_EQ(Masques().ExactVoirP(XPoint3(50, 50, 1100)), kVI);  // above the inflated box
}

TEST_F(EnvelopePersTest, AGroupOfVolumesStartsWithTheMaskOfItsBox) {
    TamponPers t(8192);
    VolGroupe* g = new (t.Debut()) VolGroupe();
    g->Init(8192u);
    // Two walls, x 0..100 and x 200..300, leave a gap at x 100..200 that their common box covers.
    for (double x : {0.0, 200.0}) {
        const XPoint3 bas[4] = {{x, 0, 0}, {x + 100, 0, 0}, {x + 100, 10, 0}, {x, 10, 0}};
        const XPoint3 haut[4] = {{x, 0, 50}, {x + 100, 0, 50}, {x + 100, 10, 50}, {x, 10, 50}};
        // Each block is built in the group's free room; AjouteLeSuivant then counts it in, which
        // moves GetSuivant on for the next one.
        VolBloc* b = new (g->GetSuivant()) VolBloc();
        b->SetTaille(g->GetTailleDispo());
        b->Init(bas, haut);
        g->AjouteLeSuivant();
    }
    ASSERT_EQ(g->GetNbElem(), 2);
    fPrm.SetObs(XPoint3(150, -500, 25));
    g->CalculMasque(fPrm);
    ASSERT_EQ(Masques().GetNbElem(), 2);
    const auto* s = dynamic_cast<const EqListe*>(Masques().GetFirst());
    ASSERT_NE(s, nullptr);
    // The box mask, then one mask for each wall.
    ASSERT_EQ(s->GetNbElem(), 3);
    EXPECT_NE(dynamic_cast<const Faclip*>(s->GetGlobal()), nullptr);
    // Behind the gap between the two walls the box hides, the walls do not.
    EXPECT_EQ(s->GetGlobal()->VoirP(XPoint3(150, 500, 25)), kCA);
    EXPECT_EQ(Masques().ExactVoirP(XPoint3(150, 500, 25)), kVI);
    // From (150, -500) the sight line reaches y 0 at x 100 and y 10 at x 99, so it passes through
    // the corner of the first wall.
    EXPECT_EQ(Masques().ExactVoirP(XPoint3(50, 500, 25)), kCA);
    // Beside the box the global mask answers alone.
    EXPECT_EQ(s->VoirP(XPoint3(1000, 500, 25)), kVI);

    TamponPers tl(8192);
    EqListe* l = new (tl.Debut()) EqListe();
    l->Init(8192u, kCA);
    l->AjouteFixe(kPA);
    g->CalculEqV(*l, fPrm.GetObs());
    ASSERT_EQ(l->GetNbElem(), 2);
    // Same layout as in the mask list: the box and both walls in one sub-list behind the global
    // mask.
    EXPECT_EQ(l->GetFirst()->GetNbElem(), 3);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

// The section face of a box: a horizontal plane through its middle gives
// the box's horizontal section; a plane that misses the box, or a box that
// is not real, gives none and leaves the face empty.
TEST_F(EnvelopePersTest, TheSectionFaceOfABox) {
    alignas(16) static unsigned char zone[8192];
    PersFac* f = ::new (zone) PersFac();
    f->Init(static_cast<uint32_t>(sizeof zone));
    const Envelope boite = Boite({0, 0, 0}, {100, 10, 50});
    ASSERT_TRUE(GrandeFaceCoupe(boite, *f, XPlan(XPoint3(0, 0, 20), XVecteur3(0, 0, 1000))));
    EXPECT_EQ(f->VisibleGlobal(), kVI);
    EXPECT_NEAR(f->GetAire(), 1000.0, 1e-6);
    for (const XPoint3& c : {f->GetCoin(0), f->GetCoin(1), f->GetCoin(2)})
        EXPECT_NEAR(c.z, 20.0, 1e-9);

    // The plane at z 80 is above the top at z 50. The face still holds the previous section, so
    // EstVide also shows that a failed cut clears it.
    EXPECT_FALSE(GrandeFaceCoupe(boite, *f, XPlan(XPoint3(0, 0, 80), XVecteur3(0, 0, 1000))));
    EXPECT_TRUE(f->EstVide());
    Envelope vide;
    vide.Init();
    // This plane did cut the real box, so the refusal comes from the envelope alone.
    EXPECT_FALSE(GrandeFaceCoupe(vide, *f, XPlan(XPoint3(0, 0, 20), XVecteur3(0, 0, 1000))));
    // Placement new in static storage needs an explicit destructor call.
    f->~PersFac();
}

}  // namespace
