// Volume groups: room checks when members are opened and accepted, the
// group's box, its plane side and how it hands mask building on.
#include "perspective/VolGroupe.h"

#include <gtest/gtest.h>

#include <new>

#include "MoteurPers.h"
#include "perspective/EqListe.h"
#include "perspective/Faclip.h"
#include "perspective/PrmPers.h"

namespace {

// A volume that is one box and hides it with one fixed mask.
class VolBoite : public VolPers {
public:
    static uint32_t EvalueTaille() { return TailleAlignee(sizeof(VolBoite)); }
    void Init(const XPoint3& a, const XPoint3& b) {
        fBoite.Init(a, b);
        StockeTaille(EvalueTaille());
    }
    uint32_t CalculTaille() const override { return StockeTaille(EvalueTaille()); }
    uint32_t GetTailleMini() const override { return EvalueTaille(); }
    Envelope GetVolume() const override { return fBoite; }
    void MAJ(Envelope& e) const override { e.Ajoute(fBoite); }
    bool EstVide() const override { return false; }
    uint32_t GetTailleMasque() const override { return fTailleMasque; }
    // Each mask method adds exactly one fixed element, so a list's element count tells how many
    // members the group reached.
    void CalculEqV(EqListe& l, const PVec3&) const override { l.AjouteFixe(kCA); }
    void CalculAntiEq(EqListe& l, const PVec3&) const override { l.AjouteFixe(kVI); }
    void CalculMasque(PrmPers& prm) const override { prm.GetMasque()->AjouteFixe(kCA); }
    // The slab index is ignored here, so when no mask appears for a slab it is the group that held
    // its members back.
    void CalculMasqueInterCoupe(PrmPers& prm, int32_t) const override { prm.GetMasque()->AjouteFixe(kCA); }
    int32_t Voir(const XPlan& plan) const override { return fBoite.VisibleGlobal(plan); }

    uint32_t fTailleMasque = EqFixe::EvalueTaille();

private:
    Envelope fBoite;
};

class VolGroupeTest : public MoteurPersTest {
protected:
    TamponPers fTampon{8192};
    // Every group is built at the start of the same buffer, so a second call overwrites the group
    // and members of the first, and older pointers must not be used. `taille` is only the room the
    // group is told it has; it may be far below the 8192 bytes really there.
    VolGroupe* Groupe(uint32_t taille) {
        VolGroupe* g = new (fTampon.Debut()) VolGroupe();
        g->Init(taille);
        return g;
    }
    // Builds a box in place at the group's next free position: construct it, tell it the room
    // left, initialise it, then let the group accept or refuse it. Nothing is returned, so the
    // caller reads the outcome from the group's count or the reported number.
    static void AjouteBoite(VolGroupe& g, const XPoint3& a, const XPoint3& b) {
        VolBoite* v = new (g.GetSuivant()) VolBoite();
        v->SetTaille(g.GetTailleDispo());
        v->Init(a, b);
        g.AjouteLeSuivant();
    }
};

TEST_F(VolGroupeTest, ASubGroupNeedsRoomForItsHeader) {
    const uint32_t h = VolGroupe::EvalueTaille();
    // The outer header takes h bytes and leaves h - 1, one byte short of a second header; with h +
    // h the subgroup just fits and gets h as its whole room.
    VolGroupe* g = Groupe(h + h - 1);
    EXPECT_EQ(g->GetSGroupe(), nullptr);
    EXPECT_TRUE(Signale(328));
    gBilanPers.RAZGenerale();
    g = Groupe(h + h);
    VolGroupe* s = g->GetSGroupe();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(reinterpret_cast<char*>(s), g->GetSuivant());
    EXPECT_EQ(s->GetTailleMax(), h);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(VolGroupeTest, AMemberThatDoesNotFitChangesNothing) {
    const uint32_t h = VolGroupe::EvalueTaille();
    // Room for the header and all but 8 bytes of a box. The box is still constructed past that
    // limit, which works because the buffer behind it is larger.
    VolGroupe* g = Groupe(h + VolBoite::EvalueTaille() - 8);
    AjouteBoite(*g, XPoint3(0, 0, 0), XPoint3(1, 1, 1));
    EXPECT_TRUE(Signale(329));
    EXPECT_EQ(g->GetNbElem(), 0);
    EXPECT_EQ(g->GetTaille(), h);
    EXPECT_TRUE(g->GetVolume().EstNouvelle());

    g = Groupe(4096);
    AjouteBoite(*g, XPoint3(0, 0, 0), XPoint3(1, 1, 1));
    AjouteBoite(*g, XPoint3(5, 5, 5), XPoint3(6, 6, 6));
    EXPECT_EQ(g->GetNbElem(), 2);
    EXPECT_EQ(g->GetTaille(), h + 2 * VolBoite::EvalueTaille());
    // Together the boxes reach from z = 0 to 6, so a plane at 6.5 facing up has the whole group
    // behind it.
    EXPECT_EQ(g->GetVolume().VisibleGlobal(Plan(XPoint3(0, 0, 6.5), XVecteur3(0, 0, 1000))), kCA);
    EXPECT_EQ(g->GetTailleMasque(),
              EqListe::EvalueTaille() + Faclip::EvalueTaille(11) + 2 * EqFixe::EvalueTaille());
}

// The group's mask estimate feeds the run's sizing: a sum past 2^32 stays
// at the largest size instead of wrapping into a small one.
TEST_F(VolGroupeTest, TheMaskEstimateSaturates) {
    VolGroupe* g = Groupe(4096);
    AjouteBoite(*g, XPoint3(0, 0, 0), XPoint3(1, 1, 1));
    AjouteBoite(*g, XPoint3(5, 5, 5), XPoint3(6, 6, 6));
    VolBoite* a = static_cast<VolBoite*>(g->GetFirst());
    VolBoite* b = static_cast<VolBoite*>(g->GetNext(a));
    // The true sum is 0x120000000, of which 32 bits would keep just 0x20000000.
    a->fTailleMasque = b->fTailleMasque = 0x90000000u;
    EXPECT_EQ(g->GetTailleMasque(), UINT32_MAX);
}

TEST_F(VolGroupeTest, PlaneSides) {
    VolGroupe* g = Groupe(4096);
    AjouteBoite(*g, XPoint3(0, 0, 0), XPoint3(1, 1, 1));
    AjouteBoite(*g, XPoint3(5, 0, 0), XPoint3(6, 1, 1));
    const XVecteur3 x(1000, 0, 0);
    // The members span x = 0 to 6: kVI when all of it lies on the side the normal points to, kCA
    // when all of it lies behind.
    EXPECT_EQ(g->Voir(Plan(XPoint3(-10, 0, 0), x)), kVI);
    EXPECT_EQ(g->Voir(Plan(XPoint3(10, 0, 0), x)), kCA);
    // Between the members: one on each side.
    EXPECT_EQ(g->Voir(Plan(XPoint3(3, 0, 0), x)), kPA);
    // Across a member.
    EXPECT_EQ(g->Voir(Plan(XPoint3(0.5, 0, 0), x)), kPA);
}

TEST_F(VolGroupeTest, MasksGoStraightThroughForOneMemberAndInASubListForMore) {
    TamponPers t(4096);
    EqListe* l = new (t.Debut()) EqListe();
    l->Init(4096, kCA);
    l->AjouteFixe(kPA);
    PVec3 obs;
    VolGroupe* g = Groupe(4096);
    g->CalculEqV(*l, obs);
    EXPECT_EQ(l->GetNbElem(), 1);
    AjouteBoite(*g, XPoint3(0, 0, 0), XPoint3(1, 1, 1));
    // A single mask goes in beside the first element: the size grows by one fixed element, with no
    // header of a nested list.
    g->CalculEqV(*l, obs);
    EXPECT_EQ(l->GetNbElem(), 2);
    EXPECT_EQ(l->GetTaille(), EqListe::EvalueTaille() + 2 * EqFixe::EvalueTaille());

    g->SetProprio(77);
    AjouteBoite(*g, XPoint3(5, 0, 0), XPoint3(6, 1, 1));
    g->CalculAntiEq(*l, obs);
    ASSERT_EQ(l->GetNbElem(), 3);
    // After the starting element and the mask of the single member comes the sublist, recognised
    // by the owner set above.
    EqPers* s = l->GetNext(l->GetNext(l->GetGlobal()));
    EXPECT_EQ(s->GetProprio(), 77);
    EXPECT_EQ(s->GetNbElem(), 3);  // its global mask and the two members'
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(VolGroupeTest, SlabMasksSkipAGroupOutsideTheSlab) {
    PrmPers prm;
    prm.MAJTaiMasque(4096);
    TamponPers t(prm.GetTaillePlace());
    ASSERT_TRUE(prm.SetPlace(t.Debut(), prm.GetTaillePlace()));
    prm.GetCoupe().SetPlan(Plan(XPoint3(0, 0, 10), XVecteur3(0, 0, 1000)));
    prm.GetCoupe().SetCoupeMulti();
    VolGroupe* g = Groupe(4096);
    AjouteBoite(*g, XPoint3(0, 0, 0), XPoint3(1, 1, 1));
    AjouteBoite(*g, XPoint3(5, 0, 0), XPoint3(6, 1, 1));
    g->CalculMasqueInterCoupe(prm, 1);  // the slab above z = 10
    EXPECT_EQ(prm.GetMasque()->GetNbElem(), 1);
    // Both boxes lie below z = 10, so each adds its mask directly to the list: 1 + 2 = 3.
    g->CalculMasqueInterCoupe(prm, 0);
    EXPECT_EQ(prm.GetMasque()->GetNbElem(), 3);

    // The run's mask of a group of two, with its owner.
    g->SetProprio(5);
    prm.SetVolume(g);
    prm.CalculMasque();
    ASSERT_EQ(prm.GetMasque()->GetNbElem(), 4);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

}  // namespace
