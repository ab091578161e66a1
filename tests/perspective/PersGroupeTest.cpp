// Result objects: groups, points and segments, cut by masks, drawn through a
// recording drawing context and converted through recording builders.
#include "perspective/PersGroupe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "MoteurPers.h"
#include "database/KbArret.h"
#include "database/ProcAction.h"
#include "geometry/Projection.h"
#include "perspective/CoupSegM.h"
#include "perspective/DessinPers.h"
#include "perspective/EqListe.h"
#include "perspective/Faclip.h"
#include "perspective/PersPnt.h"
#include "perspective/PersSeg.h"
#include "perspective/ServicesBDDPers.h"

namespace {

// Upper end of the parameter along a segment, so cut positions are fractions of F: F / 2 is the
// midpoint whatever the segment's length.
constexpr int32_t F = CoupSeg::kPleineEchelle;

// Records what the result objects draw.
class DessinEnregistreur : public DessinPers {
public:
    // Texture, width and colour go into the trace as decimal numbers, so 0xFF0000 is expected as
    // 16711680.
    void SelectPen(int32_t texture, int32_t epais, uint32_t couleur) override {
        traces.push_back("pen " + std::to_string(texture) + " " + std::to_string(epais) + " " +
                         std::to_string(couleur));
    }
    void SelectBrush(uint32_t, uint32_t) override { traces.push_back("brush"); }
    // The trace gets a bare "seg" so that call order can be compared as strings; the end points go
    // to segs, where they can be checked with a tolerance.
    void DrawSegSansClip(const XPoint3& a, const XPoint3& b) override {
        traces.push_back("seg");
        segs.push_back({a, b});
    }
    // The cast truncates toward zero, so the trace shows the whole part of the value and stays
    // free of decimal formatting.
    void DrawPntB(const XPoint3&, double force, const Attribut&) override {
        traces.push_back("pnt " + std::to_string(static_cast<int>(force)));
    }
    // Dropping z makes a segment parallel to the z axis project onto a single point, which the
    // feedback test uses to get a piece with no extent in view.
    XPoint2 Projette(const XPoint3& p) override { return XPoint2(p.x, p.y); }
    // Scales by two and flips y. The mapping is one to one, so distinct projected segments stay
    // distinct and coincident ones still coincide after it.
    XPoint2 UserToDeviceCoord(const XPoint2& p) override { return XPoint2(p.x * 2, -p.y * 2); }
    void StartPath() override { traces.push_back("start"); }
    // Keeps just the count passed in. The feedback tests read it to see how many pieces were left
    // after limiting and duplicate removal.
    void DrawSegRc(const XPoint2*, const XPoint2*, int32_t n, unsigned char) override {
        traces.push_back("rc " + std::to_string(n));
    }
    void EndPath() override { traces.push_back("end"); }

    std::vector<std::string> traces;
    std::vector<std::pair<XPoint3, XPoint3>> segs;
};

// The converter is installed as a plain function, which cannot capture the fixture, so the current
// recorder is reached through this global. SetUp points it at the fixture's member and TearDown
// clears it.
DessinEnregistreur* gDessin = nullptr;
DessinPers* Convertir(TDessin*) {
    return gDessin;
}
// A non-null token that is handed to Convertir, which ignores its argument. It points to no object
// and must not be dereferenced.
TDessin* const kVue = reinterpret_cast<TDessin*>(0x1000);

// Records what the conversions add to a database.
class BatisseurEnregistreur : public ServicesBDDPers {
public:
    uint32_t TailleSeg() override { return 216; }
    uint32_t TaillePntB() override { return 144; }
    // The weights make each count show up in the result: 6 points and 3 segments give 1000 + 60 +
    // 3 = 1063, so a wrong count changes the size.
    uint32_t TailleMultiFace(int32_t p, int32_t s, int32_t t, int32_t q) override {
        return static_cast<uint32_t>(1000 + 10 * p + s + 100 * t + 1000 * q);
    }
    // The refusal comes before the recording, so a refused segment leaves segs untouched and the
    // caller sees false.
    bool AjouteSeg(BaseDD*, const XPoint3& a, const XPoint3& b, const Attribut&) override {
        if (refuse)
            return false;
        segs.push_back({a, b});
        return true;
    }
    bool AjoutePntB(BaseDD*, const XPoint3& p, double, const Attribut&) override {
        points.push_back(p);
        return true;
    }
    // The address of the vector serves as an opaque handle. The other methods of this recorder
    // ignore the handle and work on maillage directly, so nothing may read it as a real MultiFace.
    MultiFace* GetMultiFace(BaseDD*, uint32_t taille, const Attribut&) override {
        tailleMaillage = taille;
        return reinterpret_cast<MultiFace*>(&maillage);
    }
    int32_t SetNbPSFMini(MultiFace*) override { return 0; }
    void AjouterSegment(MultiFace*, const XPoint3& a, const XPoint3& b) override {
        maillage.push_back({a, b});
    }
    void AjouterMultiFace(BaseDD*, MultiFace*, const Attribut&) override { ++maillagesAjoutes; }

    // Set by a test to make AjouteSeg fail; points and meshes are not affected by it.
    bool refuse = false;
    std::vector<std::pair<XPoint3, XPoint3>> segs;
    std::vector<XPoint3> points;
    std::vector<std::pair<XPoint3, XPoint3>> maillage;
    uint32_t tailleMaillage = 0;
    int maillagesAjoutes = 0;
};

// A plan view: drops z.
class ProjPlan : public Projection {
public:
    // Flattening to z = 0 turns a vertical segment into two equal points, which is how the
    // conversion test obtains a piece seen end-on.
    XPoint3 BDDToProj2Z0(const XPoint3& p) override { return XPoint3(p.x, p.y, 0); }
    void NProj(const XPoint3&, const XPoint3&) override {}
    XPoint3 GetObsClic() override { return XPoint3(0, 0, 1); }
    XPoint3 DeplaceProj(const XPoint3& p) override { return p; }
    XPoint3 DeplaceTravail(const XPoint3& p) override { return p; }
    // From here on the answers are constants: two points, no cutting and a default axis, enough
    // for straight pieces that need no subdivision.
    int32_t GetNbPoint(const XPoint3&, const XPoint3&, int32_t) override { return 2; }
    int32_t GetNombrePoint(const XPoint3*, int32_t) override { return 2; }
    bool EstACouper(const XPoint3*) override { return false; }
    XDroite GetAxeVisee(const XPoint3&) override { return XDroite(); }
};

// Fixture for the result objects. It installs its own recorders and overflow pool in global hooks,
// then builds one empty group in a raw buffer. The hooks point into the fixture's members, so
// TearDown has to clear them before those members are destroyed.
class ResultatTest : public MoteurPersTest {
protected:
    void SetUp() override {
        MoteurPersTest::SetUp();
        gDessin = &dessin;
        SetConvertisseurDessinPers(Convertir);
        SetServicesBDDPers(&batisseur);
        // Gives the cut lists that do not fit inside a segment record a place to go. The pool uses
        // the memory of surplu, so that buffer has to live as long as the pool is in use.
        CoupSeg::InitSurplu(surplu.Debut(), 1 << 16);
        // The group is constructed at the start of the buffer and its members are laid out behind
        // it in the same memory. Init receives the whole capacity in bytes, header included. The
        // buffer owns the memory, so the group must not be deleted.
        groupe = new (tampon.Debut()) PersGroupe();
        groupe->Init(kTaille);
    }
    void TearDown() override {
        SetConvertisseurDessinPers(nullptr);
        SetServicesBDDPers(nullptr);
        gDessin = nullptr;
        // The pool is emptied while the pointer to it is still valid; the pointer is dropped
        // afterwards so that the next test starts without a pool.
        CoupSeg::RAZSurplu();
        CoupSeg::fSurplu = nullptr;
        MoteurPersTest::TearDown();
    }
    // Members vary in size, so the position is reached by stepping from the first one. A sub-group
    // counts as one member. There is no bounds or type check: i must name an existing member that
    // is a segment.
    PersSeg& Seg(int32_t i) {
        PersObj* m = groupe->GetFirst();
        for (int32_t k = 0; k < i; ++k)
            m = groupe->GetNext(m);
        return static_cast<PersSeg&>(*m);
    }
    // A segment of the given length along x, cut to the given list.
    void AjouteCoupe(double longueur, std::initializer_list<int32_t> liste) {
        const XPoint3 deux[2] = {XPoint3(0, 0, 0), XPoint3(longueur, 0, 0)};
        CoupSegE c;
        // The list alternates visible and hidden stretches, starting visible at 0 and ending at F.
        // For example {0, F / 4, F / 2, F} on a length of 40 shows 0 to 10, hides 10 to 20 and
        // shows 20 to 40.
        c.InitTable(liste.begin(), static_cast<int32_t>(liste.size()));
        groupe->AjouteSeg(deux, c, Attribut());
    }

    static constexpr uint32_t kTaille = 1 << 16;
    TamponPers surplu{1 << 16};
    TamponPers tampon{kTaille};
    PersGroupe* groupe = nullptr;
    DessinEnregistreur dessin;
    BatisseurEnregistreur batisseur;
};

TEST_F(ResultatTest, KindsAndSizes) {
    PersSeg s;
    PersPnt p;
    EXPECT_TRUE(groupe->IsType(kPersGroupe));
    EXPECT_FALSE(s.IsType(kPersGroupe));
    EXPECT_FALSE(p.IsType(kPersGroupe));
    EXPECT_EQ(s.GetType(), kPersSeg);
    EXPECT_EQ(p.GetType(), kPersPnt);
    EXPECT_GE(PersObj::EvalueTaille(), sizeof(PersObj));
    EXPECT_EQ(PersSeg::EvalueTaille() % 8, 0u);
    EXPECT_GE(PersSeg::EvalueTaille(), sizeof(PersSeg));
    // A record is its fixed part plus a cut sized for the requested entries, rounded up to the
    // alignment. Records follow one another in a buffer, so an unrounded size would misplace the
    // next one.
    EXPECT_EQ(PersSeg::EvalueTaille(10),
              TailleAlignee(PersSeg::GetFixe() + CoupSeg::EvalueTaille(10)));
    // A point's database size comes from the builders, not a literal.
    p.Init(XPoint3(1, 2, 3));
    EXPECT_EQ(p.GetTailleBDD(), batisseur.TaillePntB());
    EXPECT_EQ(p.GetTailleBDDSeg(), p.GetTailleBDD());
}

TEST_F(ResultatTest, AcceptingMembers) {
    // An empty record offered to the group is refused with 297 and
    // overwritten by the next one.
    PersSeg* vide = groupe->GetSSeg();
    ASSERT_NE(vide, nullptr);
    // Members are added in two steps: GetSSeg hands out the next free place and AjouteLeSuivant
    // accepts what was written there. Until the second step succeeds, neither the count nor the
    // place for the next member moves on.
    groupe->AjouteLeSuivant();
    EXPECT_TRUE(Signale(297));
    EXPECT_EQ(groupe->GetNbElem(), 0);
    const uint32_t avant = groupe->GetTaille();
    groupe->AjouteSeg(XPoint3(0, 0, 0), XPoint3(10, 0, 0), Attribut());
    // Equal addresses show that the refused record took up no room.
    EXPECT_EQ(reinterpret_cast<char*>(&Seg(0)), reinterpret_cast<char*>(vide));
    EXPECT_EQ(groupe->GetNbElem(), 1);
    EXPECT_EQ(groupe->GetTaille(), avant + Seg(0).GetTaille());
    // The running total kept while adding must agree with the total recomputed from the members,
    // since stepping and copying depend on sizes.
    EXPECT_EQ(groupe->GetTaille(), groupe->CalculTaille());

    // The envelope stays new until asked for, then follows every member.
    groupe->AjouteSeg(XPoint3(0, 0, 0), XPoint3(0, 20, 0), Attribut());
    // Asking for the volume here fixes the envelope for the first time, so the point added next
    // has to extend an envelope that already exists.
    Envelope e = groupe->GetVolume();
    EXPECT_EQ(e.GetMax().y, 20);
    groupe->AjoutePnt(XPoint3(0, 0, 30));
    e = groupe->GetVolume();
    EXPECT_EQ(e.GetMax().z, 30);
    EXPECT_EQ(groupe->GetNbElem(), 3);

    // No room: a sub-group is refused with 272, a segment with 785 and 278.
    const uint32_t n = PersGroupe::EvalueTaille() +
                       std::min(PersSeg::EvalueTaille(), PersGroupe::EvalueTaille()) - 8;
    // The room behind the header is 8 bytes short of the smaller of a segment and a group, so both
    // requests fail while the group itself still fits.
    TamponPers petit(n);
    PersGroupe* g = new (petit.Debut()) PersGroupe();
    g->Init(n);
    EXPECT_EQ(g->GetSGroupe(), nullptr);
    EXPECT_TRUE(Signale(272));
    g->AjouteSeg(XPoint3(0, 0, 0), XPoint3(1, 0, 0), Attribut());
    // Two codes for one failure: 785 is also raised beneath the adding call, and 278 belongs to
    // this form of AjouteSeg.
    EXPECT_TRUE(Signale(785));
    EXPECT_TRUE(Signale(278));
    // The forms with a cut report their own codes, an embedded cut its own.
    const XPoint3 deux[2] = {XPoint3(0, 0, 0), XPoint3(1, 0, 0)};
    // The two cut types choose different overloads of AjouteSeg, and the code reported tells which
    // one ran: 276 for CoupSeg, 277 for CoupSegE.
    CoupSeg c;
    CoupSegE ce;
    c.Init(kVI);
    ce.Init(kVI);
    g->AjouteSeg(deux, c, Attribut());
    EXPECT_TRUE(Signale(276));
    g->AjouteSeg(deux, ce, Attribut());
    EXPECT_TRUE(Signale(277));
    EXPECT_EQ(g->GetNbElem(), 0);
}

TEST_F(ResultatTest, CopyOfNestedSingleGroupsCollapses) {
    // Builds groupe > a > b > two segments, where both outer levels hold nothing but a single
    // group.
    PersGroupe* a = groupe->GetSGroupe();
    PersGroupe* b = a->GetSGroupe();
    b->AjouteSeg(XPoint3(0, 0, 0), XPoint3(1, 0, 0), Attribut());
    b->AjouteSeg(XPoint3(0, 0, 0), XPoint3(2, 0, 0), Attribut());
    // Acceptance goes from the inside out: b must be complete before a accepts it, and a before
    // groupe does, because a member's size is counted when it is accepted.
    a->AjouteLeSuivant();
    groupe->AjouteLeSuivant();
    ASSERT_EQ(groupe->GetNbElem(), 1);
    TamponPers t2(4096);
    PersGroupe* copie = new (t2.Debut()) PersGroupe();
    // The first Init sets the capacity of the buffer; the second rebuilds the contents from the
    // other group within that capacity.
    copie->Init(4096);
    copie->Init(*groupe);
    ASSERT_EQ(copie->GetNbElem(), 2);
    EXPECT_TRUE(copie->GetFirst()->IsType(kPersSeg));
    // One header and two segments. Had the single-member levels been kept, two more group headers
    // would be counted.
    EXPECT_EQ(copie->GetTaille(), PersGroupe::EvalueTaille() + 2 * PersSeg::EvalueTaille());
}

TEST_F(ResultatTest, SegmentsCutAndMergedByPlaneMasks) {
    // Two face masks hide x in [10, 20] and [30, 40] of segments from 0 to
    // 50 placed in a group; a far segment is left alone.
    TamponPers tl(4096);
    EqListe* l = new (tl.Debut()) EqListe();
    l->Init(4096, kCA);
    l->AjouteFixe(kPA);
    for (double x0 : {10.0, 30.0}) {
        // The normals point out of the slab, toward -x at x0 and toward +x at x0 + 10, and the
        // mask hides the side they point away from. The part hidden is therefore the stretch
        // between the two planes.
        XPlan p[2] = {Plan(XPoint3(x0, 0, 0), XVecteur3(-1000, 0, 0)),
                      Plan(XPoint3(x0 + 10, 0, 0), XVecteur3(1000, 0, 0))};
        l->AjouteFac(2, p);
    }
    // The sub-group is filled before it is accepted by its parent, so the parent counts it with
    // its three segments.
    PersGroupe* sous = groupe->GetSGroupe();
    for (int i = 0; i < 3; ++i)
        sous->AjouteSeg(XPoint3(0, i, 0), XPoint3(50, i, 0), Attribut());
    groupe->AjouteLeSuivant();
    groupe->AjouteSeg(XPoint3(0, 0, 500), XPoint3(50, 0, 500), Attribut());
    // Move the far segment out of the masks' way.
    groupe->PartVisible(*l);
    // A reference into the group's buffer. Cuts are made in place, so it stays valid and shows the
    // new state after each later pass.
    const PersSeg& s = static_cast<const PersSeg&>(*sous->GetFirst());
    ASSERT_EQ(s.GetNbSousElement(), 3);
    EXPECT_NEAR(s.GetFinSousElement(0).x, 10, 1e-4);
    EXPECT_NEAR(s.GetDebutSousElement(1).x, 20, 1e-4);
    EXPECT_NEAR(s.GetFinSousElement(1).x, 30, 1e-4);
    EXPECT_NEAR(s.GetDebutSousElement(2).x, 40, 1e-4);
    // The cut with three pieces still fits in the standard record, so the size is that of an uncut
    // segment.
    EXPECT_EQ(s.GetTaille(), PersSeg::EvalueTaille());
    // Another pass by the same masks changes nothing.
    groupe->PartVisible(*l);
    EXPECT_EQ(s.GetNbSousElement(), 3);
    EXPECT_EQ(groupe->GetTaille(), groupe->CalculTaille());
    // A constant hiding mask hides everything.
    EqFixe ca;
    ca.InitCA();
    // Called from the mask's side: the mask applies itself to the object, here to a whole group,
    // and the effect reaches the nested segments.
    ca.PartVisible(*groupe);
    EXPECT_TRUE(groupe->EstVide());
    EXPECT_EQ(s.VisibleGlobal(), kCA);
}

// Counts the pieces a segment hands to a visitor.
class CompteSeg : public ProcAction {
public:
    // Adds up visible length as well as counting pieces. Returning 0 lets the walk go on to the
    // next piece, as the sums over two visible pieces require.
    int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
        longueur += (b - a).Norme();
        ++n;
        return 0;
    }
    int n = 0;
    double longueur = 0;
};

TEST_F(ResultatTest, EveryMaskKindAppliesItselfToAnObject) {
    // A face hiding x in [10, 20].
    XPlan p[2] = {Plan(XPoint3(10, 0, 0), XVecteur3(-1000, 0, 0)),
                  Plan(XPoint3(20, 0, 0), XVecteur3(1000, 0, 0))};
    FaclipE<2> face;
    face.InitFac(2, p);
    // Puts a fresh segment of length 40 in the group, lets the mask apply itself to it, and
    // returns the length still visible. The segment is rebuilt for each mask so that cuts do not
    // accumulate.
    auto coupe = [&](const EqPers& m) {
        groupe->Init();
        groupe->AjouteSeg(XPoint3(0, 0, 0), XPoint3(40, 0, 0), Attribut());
        m.PartVisible(Seg(0));
        CompteSeg c;
        Seg(0).Balayage(c);
        return c.longueur;
    };
    // Hiding 10 to 20 leaves 10 + 20 = 30. The alias and the set must reach the same figure, as
    // they stand for this one face.
    EXPECT_NEAR(coupe(face), 30, 1e-4);
    EqAlias alias;
    // The alias is given the face's address, so the face has to stay alive while the alias is
    // used.
    alias.Init(&face);
    EXPECT_NEAR(coupe(alias), 30, 1e-4);
    TamponPers te(1024);
    EqEnsemble* e = new (te.Debut()) EqEnsemble();
    e->SetTaille(1024);
    e->Ajoute(&face);
    EXPECT_NEAR(coupe(*e), 30, 1e-4);
    // A sub-list with decisive '__VI' hands itself whole to the object: it
    // hides only what all its members hide.
    TamponPers tl(4096);
    EqListe* l = new (tl.Debut()) EqListe();
    l->Init(4096, kVI);
    l->AjouteFixe(kPA);
    l->AjouteFac(2, p);
    XPlan q[1] = {Plan(XPoint3(15, 0, 0), XVecteur3(1000, 0, 0))};  // hides x < 15
    l->AjouteFac(1, q);
    // The faces hide 10 to 20 and everything below 15. They agree on 10 to 15, so 5 is hidden and
    // 35 remains.
    EXPECT_NEAR(coupe(*l), 35, 1e-4);
    // Constant masks: '__VI' leaves the object, any other hides it whole.
    EqFixe vi, pa;
    vi.InitVI();
    pa.Init(kPA);
    EXPECT_NEAR(coupe(vi), 40, 1e-4);
    EXPECT_NEAR(coupe(pa), 0, 1e-4);
    // An empty alias reports and leaves the object.
    EqAlias vide;
    EXPECT_NEAR(coupe(vide), 40, 1e-4);
    EXPECT_TRUE(Signale(50));
}

TEST_F(ResultatTest, ManyPiecesOverflowIntoThePool) {
    TamponPers tl(1 << 15);
    EqListe* l = new (tl.Debut()) EqListe();
    l->Init(1 << 15, kCA);
    l->AjouteFixe(kPA);
    // Mask k hides 10k + 2 to 10k + 4. Over a length of 200 the visible pieces are 0 to 2, 4 to
    // 12, and so on up to 194 to 200: 20 gaps leave 21 pieces.
    for (int k = 0; k < 20; ++k) {
        XPlan p[2] = {Plan(XPoint3(10 * k + 2, 0, 0), XVecteur3(-1000, 0, 0)),
                      Plan(XPoint3(10 * k + 4, 0, 0), XVecteur3(1000, 0, 0))};
        l->AjouteFac(2, p);
    }
    groupe->AjouteSeg(XPoint3(0, 0, 0), XPoint3(200, 0, 0), Attribut());
    groupe->AjouteSeg(XPoint3(0, 5, 0), XPoint3(200, 5, 0), Attribut());
    // Taken before the cut. The second segment lies right behind the first in the buffer, so a
    // record growing in place would overrun it; the long lists have to go to the pool and leave
    // the sizes unchanged.
    const uint32_t taille = groupe->GetTaille();
    groupe->PartVisible(*l);
    EXPECT_EQ(Seg(0).GetNbSousElement(), 21);
    EXPECT_EQ(Seg(1).GetNbSousElement(), 21);
    // The records kept their places.
    EXPECT_EQ(groupe->CalculTaille(), taille);
}

TEST_F(ResultatTest, KillDoubleSegKeepsSixteenReferences) {
    for (int i = 0; i < 20; ++i)
        groupe->AjouteSeg(XPoint3(i, 0, 0), XPoint3(i, 10, 0), Attribut());
    groupe->AjouteSeg(XPoint3(17, 10, 0), XPoint3(17, 0, 0), Attribut());  // the 18th, reversed
    groupe->AjouteSeg(XPoint3(2, 10, 0), XPoint3(2, 0, 0), Attribut());    // the 3rd, reversed
    groupe->AjouteSeg(XPoint3(5, 0, 0), XPoint3(5, 10, 0), Attribut());    // the 6th
    groupe->KillDoubleSeg();
    // The first sixteen segments, i from 0 to 15, serve as references. The original at x = 17 is
    // not among them, so its reversed double stays visible, while the doubles of x = 2 and x = 5
    // are hidden in either direction.
    EXPECT_FALSE(Seg(20).EstVide());
    EXPECT_TRUE(Seg(21).EstVide());
    EXPECT_TRUE(Seg(22).EstVide());
    EXPECT_FALSE(Seg(2).EstVide());
    EXPECT_FALSE(Seg(17).EstVide());
}

TEST_F(ResultatTest, KillPetitSegThreshold) {
    // The threshold expresses one unit of length as a fraction of the full scale, so it shrinks as
    // the segment grows: 1048576000 / 1000 = 1048576.
    EXPECT_EQ(PersSeg::SeuilPetitSeg(1000), 1048576);
    // The quotient would be about 0.001 here, so the result rests on the floor of 10.
    EXPECT_EQ(PersSeg::SeuilPetitSeg(1e12), 10);
    // Below about half a unit 1048576000 / L no longer fits 32 bits.
    EXPECT_EQ(PersSeg::SeuilPetitSeg(0.3), F);
    EXPECT_EQ(PersSeg::SeuilPetitSeg(1e-9), F);
    AjouteCoupe(1000, {0, 1000000, F});  // about 0.95 units: hidden
    // 1100000 exceeds the threshold of 1048576 for this length, while the 1000000 of the segment
    // before falls short of it.
    AjouteCoupe(1000, {0, 1100000, F});  // stays
    AjouteCoupe(0.3, {0, F / 2, F});     // shorter than a unit: hidden
    groupe->AjouteSeg(XPoint3(1, 1, 1), XPoint3(1, 1, 1), Attribut());  // zero length
    groupe->AjouteSeg(XPoint3(0, 0, 0), XPoint3(0.5, 0, 0), Attribut());
    // At length 2 the threshold is half the full scale, so an uncut segment passes and is left
    // whole.
    groupe->AjouteSeg(XPoint3(0, 0, 0), XPoint3(2, 0, 0), Attribut());
    groupe->KillPetitSeg();
    EXPECT_TRUE(Seg(0).EstVide());
    EXPECT_EQ(Seg(1).GetNbSousElement(), 1);
    EXPECT_TRUE(Seg(2).EstVide());
    EXPECT_TRUE(Seg(3).EstVide());
    // A hidden segment asks for no room in the database.
    EXPECT_EQ(Seg(3).GetTailleBDD(), 0u);
    EXPECT_TRUE(Seg(4).EstVide());
    EXPECT_TRUE(Seg(5).EstPlein());
}

TEST_F(ResultatTest, SplittingASegmentIntoGroups) {
    TamponPers tv(4096), tc(4096);
    PersGroupe* vis = new (tv.Debut()) PersGroupe();
    vis->Init(4096);
    PersGroupe* cac = new (tc.Debut()) PersGroupe();
    cac->Init(4096);
    FaclipE<2> m;
    XPlan p[2] = {Plan(XPoint3(10, 0, 0), XVecteur3(-1000, 0, 0)),
                  Plan(XPoint3(20, 0, 0), XVecteur3(1000, 0, 0))};
    m.InitFac(2, p);
    // Visible on [0, 15] of 0..40 in its own cut.
    AjouteCoupe(40, {0, F / 8 * 3, F});
    // The segment shows 0 to 15 and the mask hides 10 to 20. The visible copy gets 0 to 10 and the
    // hidden copy 10 to 15; the stretch from 15 to 20 was already hidden and goes to neither.
    Seg(0).PartieVisibleCache(*vis, *cac, m);
    ASSERT_EQ(vis->GetNbElem(), 1);
    ASSERT_EQ(cac->GetNbElem(), 1);
    const PersSeg& v = static_cast<const PersSeg&>(*vis->GetFirst());
    const PersSeg& c = static_cast<const PersSeg&>(*cac->GetFirst());
    ASSERT_EQ(v.GetNbSousElement(), 1);
    EXPECT_NEAR(v.GetFinSousElement(0).x, 10, 1e-4);
    ASSERT_EQ(c.GetNbSousElement(), 1);
    EXPECT_NEAR(c.GetDebutSousElement(0).x, 10, 1e-4);
    EXPECT_NEAR(c.GetFinSousElement(0).x, 15, 1e-4);

    // Wholly hidden in its own cut: the hidden part is the whole segment;
    // split, it goes nowhere.
    groupe->AjouteSeg(XPoint3(0, 0, 0), XPoint3(40, 0, 0), Attribut());
    Seg(1).CacherTout();
    // Init without a size empties a group and keeps its capacity, so the same buffer serves the
    // next split.
    vis->Init();
    cac->Init();
    Seg(1).PartieCache(*cac, m);
    ASSERT_EQ(cac->GetNbElem(), 1);
    EXPECT_TRUE(static_cast<const PersSeg&>(*cac->GetFirst()).EstPlein());
    cac->Init();
    Seg(1).PartieVisibleCache(*vis, *cac, m);
    EXPECT_EQ(vis->GetNbElem(), 0);
    EXPECT_EQ(cac->GetNbElem(), 0);

    // A full visible group: the hidden part is still written.
    TamponPers tp(PersGroupe::EvalueTaille() + 8);
    PersGroupe* plein = new (tp.Debut()) PersGroupe();
    plein->Init(PersGroupe::EvalueTaille() + 8);
    // The buffer has 8 bytes behind the header, too few for a segment. The failure on the visible
    // side is reported as 281 and must not prevent the hidden copy from being written.
    Seg(0).PartieVisibleCache(*plein, *cac, m);
    EXPECT_EQ(plein->GetNbElem(), 0);
    EXPECT_TRUE(Signale(281));
    EXPECT_EQ(cac->GetNbElem(), 1);
    // Neither group has room.
    TamponPers tq(PersGroupe::EvalueTaille() + 8);
    PersGroupe* plein2 = new (tq.Debut()) PersGroupe();
    plein2->Init(PersGroupe::EvalueTaille() + 8);
    Seg(0).PartieVisibleCache(*plein, *plein2, m);
    // With both destinations full the split reports a code of its own, 261, distinct from the 281
    // for the visible side alone.
    EXPECT_TRUE(Signale(261));
}

TEST_F(ResultatTest, PointsAgainstMasksAndPlanes) {
    TamponPers tv(4096), tc(4096);
    PersGroupe* vis = new (tv.Debut()) PersGroupe();
    vis->Init(4096);
    PersGroupe* cac = new (tc.Debut()) PersGroupe();
    cac->Init(4096);
    PersPnt p;
    // The second argument is the value compared with distances to planes below: 5 reaches a plane
    // 5 away but not one 5.5 away.
    p.Init(XPoint3(0, 0, 0), 5.0, kVI);
    EqFixe nd;
    nd.Init(kND);
    // A constant mask in the kND state counts as hiding here, so the point goes whole into the
    // hidden group.
    p.PartieVisibleCache(*vis, *cac, nd);
    EXPECT_EQ(vis->GetNbElem(), 0);
    EXPECT_EQ(cac->GetNbElem(), 1);
    // A plane at exactly the value's distance catches the point.
    p.Intersection(*vis, Plan(XPoint3(0, 0, 5), XVecteur3(0, 0, 1000)));
    EXPECT_EQ(vis->GetNbElem(), 1);
    p.Intersection(*vis, Plan(XPoint3(0, 0, 5.5), XVecteur3(0, 0, 1000)));
    // The count is still 1 from the previous plane, so the farther plane added nothing.
    EXPECT_EQ(vis->GetNbElem(), 1);
    EqFixe ca;
    ca.InitCA();
    p.PartVisible(ca);
    EXPECT_TRUE(p.EstVide());
    EXPECT_EQ(p.GetTailleBDD(), 0u);
}

TEST_F(ResultatTest, DrawingThroughTheContext) {
    Attribut a;
    a.SetTexture(2).SetEpais(1);
    a.SetCouleurSeg(0xFF0000);
    AjouteCoupe(40, {0, F / 4, F / 2, F});
    Seg(0).SetAttribut(a);
    groupe->AjoutePnt(XPoint3(1, 1, 1), a);
    groupe->TraceOrdre(kVue, 0);
    // The pen is chosen once for the whole segment and not again for each piece. The point appears
    // with value 0, the default of this form of AjoutePnt.
    const std::vector<std::string> attendu = {"pen 2 1 16711680", "seg", "seg", "pnt 0"};
    EXPECT_EQ(dessin.traces, attendu);
    EXPECT_NEAR(dessin.segs[1].first.x, 20, 1e-4);
    EXPECT_NEAR(dessin.segs[1].second.x, 40, 1e-4);
    // An empty attribute draws nothing and reports.
    Attribut vide;
    // A texture of -1 makes the attribute empty, and drawing then ends before the pen is chosen.
    vide.SetTexture(-1);
    Seg(0).SetAttribut(vide);
    dessin.traces.clear();
    Seg(0).Trace(kVue);
    EXPECT_TRUE(dessin.traces.empty());
    EXPECT_TRUE(Signale(589));
}

TEST_F(ResultatTest, FeedbackDrawsTwelveDistinctPieces) {
    for (int i = 0; i < 20; ++i)
        groupe->AjouteSeg(XPoint3(i, 0, 0), XPoint3(i, 10, 0), Attribut());
    groupe->Trace2(kVue);
    // Twenty distinct segments go in but twelve come out, in one DrawSegRc call between the start
    // and the end of the path.
    EXPECT_EQ(dessin.traces, (std::vector<std::string>{"start", "rc 12", "end"}));
    groupe->Init();
    groupe->AjouteSeg(XPoint3(0, 0, 0), XPoint3(0, 10, 0), Attribut());
    groupe->AjouteSeg(XPoint3(0, 10, 0), XPoint3(0, 0, 0), Attribut());
    groupe->AjouteSeg(XPoint3(0, 0, 5), XPoint3(0, 0, 9), Attribut());  // a point in view
    dessin.traces.clear();
    groupe->Trace2(kVue);
    // The reversed segment coincides with the first and the third projects to a point, so one
    // piece is left of three.
    EXPECT_EQ(dessin.traces, (std::vector<std::string>{"start", "rc 1", "end"}));
}

TEST_F(ResultatTest, ConversionIntoDatabaseElements) {
    // On a length of 60 the visible pieces are 0 to 10, 20 to 30 and 40 to 50; the final stretch
    // up to F is hidden.
    AjouteCoupe(60, {0, F / 6, F / 3, F / 2, 2 * (F / 3), 5 * (F / 6), F});
    const PersSeg& s = Seg(0);
    ASSERT_EQ(s.GetNbSousElement(), 3);
    EXPECT_EQ(s.GetTailleBDDSeg(), 3 * batisseur.TailleSeg());
    // The mesh counts two points for each of the three pieces without sharing any, hence 6 points
    // and 3 segments.
    EXPECT_EQ(s.GetTailleBDD(), batisseur.TailleMultiFace(6, 3, 0, 0));
    // Two conversions of the same cut: GetBDDSeg makes a separate element of each visible piece,
    // GetBDD gathers the pieces into one mesh. The null database is harmless here because the
    // recorder ignores that argument.
    s.GetBDDSeg(nullptr);
    EXPECT_EQ(batisseur.segs.size(), 3u);
    s.GetBDD(nullptr);
    EXPECT_EQ(batisseur.maillagesAjoutes, 1);
    EXPECT_EQ(batisseur.maillage.size(), 3u);
    EXPECT_EQ(batisseur.tailleMaillage, batisseur.TailleMultiFace(6, 3, 0, 0));
    // The lit conversion still gives one segment per piece.
    batisseur.segs.clear();
    s.GetBDDLum(nullptr, 1);
    EXPECT_EQ(batisseur.segs.size(), 3u);
    // A refusal stops the conversion with its code.
    batisseur.refuse = true;
    s.GetBDDSeg(nullptr);
    EXPECT_TRUE(Signale(264));
    // Projected: a piece seen end-on is skipped; the mesh takes the
    // converted ends.
    batisseur.refuse = false;
    batisseur.segs.clear();
    batisseur.maillage.clear();
    ProjPlan plan;
    const XPoint3 debout[2] = {XPoint3(5, 5, 0), XPoint3(5, 5, 60)};
    CoupSegE c;
    const int32_t liste[] = {0, F / 6, F / 3, F / 2, F};
    c.InitTable(liste, 5);
    groupe->AjouteSeg(debout, c, Attribut());
    Seg(1).GetBDDSeg(nullptr, &plan);
    EXPECT_TRUE(batisseur.segs.empty());
    Seg(1).GetBDD(nullptr, &plan);
    // The mesh form keeps both end-on pieces, flattened to z = 0, whereas the segment form above
    // dropped them.
    ASSERT_EQ(batisseur.maillage.size(), 2u);
    EXPECT_EQ(batisseur.maillage[1].second.z, 0);
    s.GetBDDSeg(nullptr, &plan);
    EXPECT_EQ(batisseur.segs.size(), 3u);
    batisseur.refuse = true;
    s.GetBDDSeg(nullptr, &plan);
    // The projected form reports a refusal as 265, the direct one as 264, so the two paths can be
    // told apart.
    EXPECT_TRUE(Signale(265));
    // Without builders nothing has a size.
    SetServicesBDDPers(nullptr);
    EXPECT_EQ(s.GetTailleBDD(), 0u);
}

}  // namespace

namespace {

TEST_F(ResultatTest, GroupAnswersFollowTheirMembers) {
    EXPECT_TRUE(groupe->EstVide());
    groupe->AjouteSeg(XPoint3(0, 0, 0), XPoint3(10, 0, 0), Attribut());
    groupe->AjouteSeg(XPoint3(0, 5, 0), XPoint3(10, 5, 0), Attribut());
    EXPECT_TRUE(groupe->EstPlein());
    EXPECT_EQ(groupe->VisibleGlobal(), kVI);
    Seg(1).CacherTout();
    EXPECT_FALSE(groupe->EstPlein());
    // One member is full and the other hidden, so the group as a whole is partial. It becomes
    // hidden once both members are.
    EXPECT_EQ(groupe->VisibleGlobal(), kPA);
    EXPECT_EQ(groupe->SetVisibleGlobal(), kPA);
    Seg(0).CacherTout();
    // Refreshes the group's own marker from its members, which were hidden directly without going
    // through the group.
    groupe->TestVide();
    EXPECT_EQ(groupe->GetMarqueur(), kCA);
    EXPECT_TRUE(groupe->EstVide());
    // A hidden group is not cut again and is not copied.
    TamponPers t2(4096);
    PersGroupe* autre = new (t2.Debut()) PersGroupe();
    autre->Init(4096);
    autre->Ajoute(*groupe);
    EXPECT_EQ(autre->GetNbElem(), 0);
}

TEST_F(ResultatTest, SectionOfAGroupByAPlane) {
    TamponPers t2(4096);
    PersGroupe* sortie = new (t2.Debut()) PersGroupe();
    sortie->Init(4096);
    PersPnt p;
    p.Init(XPoint3(0, 0, 1), 2.0, kVI);
    groupe->AjoutePnt(p);
    p.Init(XPoint3(0, 0, 10), 2.0, kVI);
    groupe->AjoutePnt(p);
    groupe->AjouteSeg(XPoint3(0, 0, 0), XPoint3(0, 0, 10), Attribut());
    // The points carry the value 2. The one at z = 1 is within reach of the plane z = 0, the one
    // at z = 10 is not.
    groupe->Intersection(*sortie, Plan(XPoint3(0, 0, 0), XVecteur3(0, 0, 1000)));
    // One sub-group holding the near point; segments add nothing.
    ASSERT_EQ(sortie->GetNbElem(), 1);
    const PersGroupe* sous = static_cast<const PersGroupe*>(sortie->GetFirst());
    ASSERT_EQ(sous->GetNbElem(), 1);
    EXPECT_TRUE(sous->GetFirst()->IsType(kPersPnt));
    // A plane that misses the group's box adds nothing.
    sortie->Init();
    groupe->Intersection(*sortie, Plan(XPoint3(0, 0, 100), XVecteur3(0, 0, 1000)));
    EXPECT_EQ(sortie->GetNbElem(), 0);
}

TEST_F(ResultatTest, AStopRequestLeavesTheRestUncut) {
    TamponPers tl(4096);
    EqListe* l = new (tl.Debut()) EqListe();
    l->Init(4096, kCA);
    l->AjouteFixe(kPA);
    // With kCA decisive, this one constant makes the list hide everything, so a segment that stays
    // full can only be explained by the stop request.
    l->AjouteFixe(kCA);
    groupe->AjouteSeg(XPoint3(0, 0, 0), XPoint3(10, 0, 0), Attribut());
    gKbArretStop = 1;
    groupe->PartVisible(*l);
    // The flag is global, so it is cleared before going on; left set, it would also hold back the
    // second pass and later tests.
    gKbArretStop = 0;
    EXPECT_TRUE(Seg(0).EstPlein());
    groupe->PartVisible(*l);
    EXPECT_TRUE(Seg(0).EstVide());
}

}  // namespace

namespace {

// A result kept past its run outlives the pools: the next run empties them
// and fills them with its own lists. Copies made to keep a result carry
// their cut lists inline.
TEST_F(ResultatTest, AKeptCopyOutlivesThePools) {
    TamponPers tl(1 << 15);
    EqListe* l = new (tl.Debut()) EqListe();
    l->Init(1 << 15, kCA);
    l->AjouteFixe(kPA);
    for (int k = 0; k < 20; ++k) {
        XPlan p[2] = {Plan(XPoint3(10 * k + 2, 0, 0), XVecteur3(-1000, 0, 0)),
                      Plan(XPoint3(10 * k + 4, 0, 0), XVecteur3(1000, 0, 0))};
        l->AjouteFac(2, p);
    }
    PersGroupe* sous = groupe->GetSGroupe();
    sous->AjouteSeg(XPoint3(0, 0, 0), XPoint3(200, 0, 0), Attribut());
    sous->AjouteSeg(XPoint3(0, 5, 0), XPoint3(200, 5, 0), Attribut());
    groupe->AjouteLeSuivant();
    groupe->AjouteSeg(XPoint3(0, 9, 0), XPoint3(200, 9, 0), Attribut());
    groupe->PartVisible(*l);
    // Confirms the starting point: the state kRF means the list of this segment sits in the pool
    // and the record merely refers to it. Without it the copies below would prove nothing.
    ASSERT_EQ(Seg(1).GetCoupe().GetEtat(), kRF);

    // The ways a result is copied to be kept: a group's copy at its exact
    // copy size, a group rebuilt from another, a member appended, a segment
    // copied at its copy size.
    const uint32_t n = groupe->GetTailleCopie();
    // The first and last buffers have exactly the size announced for a copy, which has to include
    // the lists now held in the pool. The other two are simply large enough.
    TamponPers t1(n), t2(1 << 14), t3(1 << 14), t4(Seg(1).GetTailleCopie());
    groupe->Copie(reinterpret_cast<PersObj*>(t1.Debut()), n);
    PersGroupe* reconstruit = new (t2.Debut()) PersGroupe();
    reconstruit->Init(1 << 14);
    reconstruit->Init(*groupe);
    PersGroupe* ajoute = new (t3.Debut()) PersGroupe();
    ajoute->Init(1 << 14);
    ajoute->Ajoute(*groupe);
    ajoute->AjouteSeg(Seg(1));
    Seg(1).Copie(reinterpret_cast<PersObj*>(t4.Debut()), Seg(1).GetTailleCopie());
    std::vector<const PersSeg*> gardes;
    // A lambda cannot name itself, so it receives itself as soi in order to descend into
    // sub-groups. It collects the segments of all levels into gardes.
    auto segments = [&](const PersGroupe& g, auto&& soi) -> void {
        const PersObj* m = g.GetFirst();
        for (int32_t i = 0; i < g.GetNbElem(); ++i, m = g.GetNext(m)) {
            if (m->IsType(kPersGroupe))
                soi(static_cast<const PersGroupe&>(*m), soi);
            else
                gardes.push_back(static_cast<const PersSeg*>(m));
        }
    };
    for (const char* d : {t1.Debut(), t2.Debut(), t3.Debut()})
        segments(*reinterpret_cast<const PersGroupe*>(d), segments);
    gardes.push_back(reinterpret_cast<const PersSeg*>(t4.Debut()));
    // Three segments from each of the first three copies, one more appended to the third, and the
    // single segment copied by itself: 3 + 3 + 4 + 1 = 11.
    ASSERT_EQ(gardes.size(), 11u);
    for (const PersSeg* s : gardes)
        EXPECT_NE(s->GetCoupe().GetEtat(), kRF);

    // The next run: the pools are emptied and take other lists.
    CoupSeg::RAZSurplu();
    CoupSegE autre;
    const int32_t liste[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, F};
    autre.InitTable(liste, 10);
    // Writes new lists into the emptied pool, over the place of the old ones. A copy still
    // referring to the pool would now read these values.
    ASSERT_GE(CoupSeg::fSurplu->Set(autre), 0);
    ASSERT_GE(CoupSeg::fSurplu->Set(autre), 0);
    for (const PersSeg* s : gardes) {
        // The original 20 gaps must still be there: 21 pieces, the first ending at 2 and the last
        // starting at 10 * 19 + 4 = 194.
        ASSERT_EQ(s->GetNbSousElement(), 21);
        EXPECT_NEAR(s->GetFinSousElement(0).x, 2, 1e-4);
        EXPECT_NEAR(s->GetDebutSousElement(20).x, 194, 1e-4);
    }
}

}  // namespace
