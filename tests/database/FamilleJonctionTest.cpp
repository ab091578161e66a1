/*
 * Checks groups and wall junctions on the fake kinds of FamilleTest. The group tests look at the
 * box, distance and drawing a group derives from its children. The junction tests build two walls,
 * link them with a junction record, replay it with ExecuteHistos or kill it with TuerFamille, and
 * then read the effect in the fields of the fake walls. Links count only once both walls have
 * rebuilt their families, which the Jonction helper does. The last test writes a junction to a
 * file and reads it back.
 */
#include <gtest/gtest.h>

#include "database/ElemRelation.h"
#include "database/FakeFamilles.h"
#include "database/SelectionBDD.h"

namespace visittest {
namespace {

class GroupeTest : public FamilleTest {};

TEST_F(GroupeTest, EmptyGroupHasNoBoxAndIsNeverNearest) {
    uint32_t g = Nouveau<Groupe>([](Groupe&) {});
    auto* groupe = E<Groupe>(g);
    EXPECT_EQ(groupe->GetType(), 7);
    char nom[256];
    groupe->GetName(nom);
    EXPECT_STREQ(nom, "Groupe");
    EXPECT_EQ(groupe->CalculEncombrement(), 0);
    // The corners start at 9 rather than 0, so the point given to DistPtElem below is an ordinary
    // one away from the origin.
    XPoint3 mn(9, 9, 9), mx(9, 9, 9);
    EXPECT_EQ(groupe->GetEncombrement(&mn, &mx), 0);
    // The largest 32-bit signed integer serves as "no distance", so an empty group loses to any
    // element at an ordinary distance.
    EXPECT_EQ(groupe->DistPtElem(&mn), 2147483647.0);
    // The box stays to be computed: never a box at the origin.
    EXPECT_TRUE(groupe->Is(ElemFlag::kBoiteACalculer));
    EXPECT_EQ(groupe->GetEncombrement(&mn, &mx), 0);
}

TEST_F(GroupeTest, BoxAndDistanceOfTheChildren) {
    uint32_t a = Segment(XPoint3(0, 0, 0), XPoint3(10, 5, 0));
    uint32_t b = Segment(XPoint3(-3, 2, 1), XPoint3(4, 20, 2));
    E(a)->FlagON(ElemFlag::kSelection);
    E(b)->FlagON(ElemFlag::kSelection);
    uint32_t g = kiv::database::Grouper(base, nullptr, true, 1, 0, false);
    ASSERT_NE(g, 0u);
    XPoint3 mn, mx;
    ASSERT_EQ(E(g)->GetEncombrement(&mn, &mx), 1);
    // Each coordinate is the extreme over both children: x from -3 (second) to 10 (first), y from
    // 0 to 20, z from 0 to 2.
    EXPECT_EQ(mn, XPoint3(-3, 0, 0));
    EXPECT_EQ(mx, XPoint3(10, 20, 2));
    XPoint3 p(-3, 2, 4);
    // The fake segments measure to their first point: about 5.39 for the one at the origin, 3 for
    // the one at (-3,2,1). The group answers the smaller.
    EXPECT_DOUBLE_EQ(E(g)->DistPtElem(&p), 3.0);
    EXPECT_EQ(E(g)->ModifierElem(nullptr, 0), 1);
    EXPECT_TRUE(E(g)->Is(ElemFlag::kModifie));
}

TEST_F(GroupeTest, SelectedGroupDrawsOnlyItsBoxInTheSelectionPen) {
    uint32_t a = Segment(XPoint3(0, 0, 0), XPoint3(10, 5, 0));
    uint32_t b = Segment(XPoint3(1, 1, 0), XPoint3(2, 2, 0));
    E(a)->FlagON(ElemFlag::kSelection);
    E(b)->FlagON(ElemFlag::kSelection);
    uint32_t g = kiv::database::Grouper(base, nullptr, true, 1, 0, false);
    ASSERT_NE(g, 0u);
    E(g)->Trace(T());
    EXPECT_EQ(dessin.appels, std::vector<std::string>{"pen 2 0 FF00FF"});
    ASSERT_EQ(servicesBDD.boites.size(), 1u);
    // The second segment lies inside the box of the first, so the box of the group is that of the
    // first alone.
    EXPECT_EQ(servicesBDD.boites[0], "(0,0,0) (10,5,0)");
    // Not selected: nothing, unless simplified (then the current pen).
    E(g)->FlagOFF(ElemFlag::kSelection);
    // Only the pen calls are cleared. The list of boxes keeps growing, so the counts below are
    // running totals.
    dessin.appels.clear();
    E(g)->Trace(T());
    EXPECT_TRUE(dessin.appels.empty());
    EXPECT_EQ(servicesBDD.boites.size(), 1u);
    E(g)->FlagON(ElemFlag::kSimplifie);
    E(g)->Trace(T());
    EXPECT_TRUE(dessin.appels.empty());
    EXPECT_EQ(servicesBDD.boites.size(), 2u);
    // Without all six display bits, nothing.
    E(g)->FlagOFF(ElemFlag::kDansClip);
    // The group is still flagged simplified, which drew a box just above, so the missing clip bit
    // alone accounts for the unchanged count.
    E(g)->Trace(T());
    EXPECT_EQ(servicesBDD.boites.size(), 2u);
}

class JonctionTest : public FamilleTest {
protected:
    // Builds, initialises and adds a junction of kind R, with f1 a face of the father and f2 a
    // face of the mother. R must be one of the three kinds tested below: another one would compile
    // but skip its initialiser.
    template <class R>
    uint32_t Jonction(uint32_t pere, uint32_t mere, int16_t f1, int16_t f2, bool visibles = false) {
        R* r = base->Nouveau<R>();
        EXPECT_NE(r, nullptr);
        // Walls are made on layer 1, so layer 2 lets a test see that the junction does not take
        // over its father's.
        r->SetCalque(2);
        if constexpr (std::is_same_v<R, Raccord0>) r->IRaccord0(base, nullptr, pere, mere, f1, f2);
        if constexpr (std::is_same_v<R, RaccordT>) r->IRaccordT(base, nullptr, pere, mere, f1, f2);
        if constexpr (std::is_same_v<R, RaccordL>) r->IRaccordL(base, nullptr, pere, mere, f1, f2);
        if (visibles) r->FlagON(ElemRelation::kFacesVisibles);
        EXPECT_EQ(base->AjouterElement(r, 0, 0), 0);
        uint32_t id = r->GetID();
        base->Unlock();
        // Both walls rebuild their chains, as the junction hangs from each of them; killing either
        // wall can only reach it through these links.
        E(pere)->MiseAJourFamille(0);
        E(mere)->MiseAJourFamille(0);
        return id;
    }
    // Makes a mesh for one face of a wall, marked as a generated part and hung under that wall,
    // where a dying junction looks for it.
    uint32_t Maille(uint32_t mur, int16_t face) {
        uint32_t m = Nouveau<MultiFaceF>([&](MultiFaceF& f) {
            f.typeMF = face;
            f.FlagON(ElemFlag::kPartieGeneree);
        });
        Attache(m, mur);
        return m;
    }
};

struct CasAretes {
    int16_t face;
    uint32_t masque;
};

TEST_F(JonctionTest, PlainJunctionHidesTheEdgesOfTheMothersFace) {
    // Faces 4 and 5 own the bits 0 to 3 and 8 to 11. A side face takes one bit from each group and
    // two from bits 4 to 7: face 3 has 0x80 and wraps round to 0x10, which face 0 holds too.
    // Numbers outside 0 to 5 give an empty mask.
    const CasAretes cas[] = {{0, 0x1 | 0x100 | 0x10 | 0x20},
                             {3, 0x8 | 0x800 | 0x80 | 0x10},
                             {4, 0xF},
                             {5, 0xF00},
                             {6, 0},
                             {-1, 0}};
    for (const CasAretes& c : cas) {
        // New walls for each case, because hidden edges pile up on a wall and would mix the masks.
        uint32_t p = Mur();
        uint32_t m = Mur();
        uint32_t r = Jonction<Raccord0>(p, m, 1, c.face);
        // Cleared first so that the check below proves the replay set it, even for the cases whose
        // mask is empty.
        E(p)->FlagOFF(ElemFlag::kModifie);
        EXPECT_EQ(E(r)->ExecuteHistos(), 0);
        EXPECT_EQ(E<BlocF>(m)->aretesCachees, c.masque) << c.face;
        EXPECT_EQ(E<BlocF>(p)->aretesCachees, 0u);
        EXPECT_TRUE(E(p)->Is(ElemFlag::kModifie));
        EXPECT_EQ(AretesDeFace(c.face), c.masque);
    }
}

TEST_F(JonctionTest, JunctionRecordAndFlags) {
    uint32_t p = Mur();
    uint32_t m = Mur();
    E(p)->SetCalque(1);
    uint32_t r = Jonction<Raccord0>(p, m, 2, 3);
    auto* j = E<Raccord0>(r);
    EXPECT_EQ(j->GetType(), 16);
    char nom[256];
    j->GetName(nom);
    EXPECT_STREQ(nom, "Raccord0");
    EXPECT_EQ(j->GetFace1(), 2);
    EXPECT_EQ(j->GetFace2(), 3);
    EXPECT_FALSE(j->Is(ElemFlag::kIndependant));
    // The six flag bits 5 to 10 must all be clear.
    EXPECT_EQ(j->GetFlags() & 0x7E0u, 0u);
    // On its own layer, not its father's.
    EXPECT_EQ(j->GetCalque(), 2);
    EXPECT_EQ(j->GetCouleur(0), 0u);
    EXPECT_EQ(j->GetEncombrement(nullptr, nullptr), 0);
    XPoint3 o;
    EXPECT_EQ(j->DistPtElem(&o), 2147483647.0);
    int32_t taille = 0;
    j->DoNeedDiskSpace(taille);
    EXPECT_EQ(taille, 82);
    EXPECT_TRUE(j->ClnAutorisationMere());
    // A plain junction's history is never read.
    EXPECT_EQ(j->ExecuteHisto(nullptr), 0);
}

TEST_F(JonctionTest, MissingWallAnswersMinusOneAndChangesNothing) {
    uint32_t p = Mur();
    uint32_t s = Segment(XPoint3(), XPoint3(1, 0, 0));
    // The mother is a segment here, and further down an identifier that does not exist. Both must
    // be refused before any service is called, since the fake services cast to a wall without
    // checking.
    uint32_t r = Jonction<RaccordT>(p, s, 1, 5);
    EXPECT_EQ(E(r)->ExecuteHistos(), -1);
    E(r)->SetIDMere(999);
    EXPECT_EQ(E(r)->ExecuteHistos(), -1);
    EXPECT_EQ(E<BlocF>(p)->trims, 0);
    EXPECT_TRUE(elements.appels.empty());
}

TEST_F(JonctionTest, TJunctionTrimsThenHides) {
    uint32_t p = Mur();
    uint32_t m = Mur();
    uint32_t r = Jonction<RaccordT>(p, m, 1, 4);
    EXPECT_EQ(E(r)->ExecuteHistos(), 0);
    EXPECT_EQ(E<BlocF>(p)->trims, 1);
    EXPECT_EQ(E<BlocF>(m)->aretesCachees, 0xFu);
    elements.trimOK = false;
    // Reset by hand, as the first replay left 0xF. Staying at 0 then shows that a failed trim
    // stops the junction before it hides edges.
    E<BlocF>(m)->aretesCachees = 0;
    EXPECT_EQ(E(r)->ExecuteHistos(), -1);
    EXPECT_EQ(E<BlocF>(m)->aretesCachees, 0u);
}

TEST_F(JonctionTest, LJunctionTrimsBothHidesFacesAndKeepsRenumberedFaces) {
    uint32_t p = Mur();
    uint32_t m = Mur();
    uint32_t r = Jonction<RaccordL>(p, m, 1, 2);
    EXPECT_EQ(E(r)->ExecuteHistos(), 0);
    // The fake moves faces 1 and 2 to 2 and 3. The junction must store the new numbers and hide
    // the faces under them, hence bits 2 and 3 below.
    EXPECT_EQ(E<RaccordL>(r)->GetFace1(), 2);
    EXPECT_EQ(E<RaccordL>(r)->GetFace2(), 3);
    EXPECT_EQ(E<BlocF>(p)->facesCachees, 1u << 2);
    EXPECT_EQ(E<BlocF>(m)->facesCachees, 1u << 3);
    EXPECT_EQ(E<BlocF>(p)->trims, 1);
    EXPECT_EQ(E<BlocF>(m)->trims, 1);
    // Left visible by the flag.
    uint32_t p2 = Mur();
    uint32_t m2 = Mur();
    uint32_t r2 = Jonction<RaccordL>(p2, m2, 1, 2, true);
    EXPECT_EQ(E(r2)->ExecuteHistos(), 0);
    EXPECT_EQ(E<BlocF>(p2)->facesCachees, 0u);
    // A failing intersection changes neither wall nor the faces.
    elements.trimOK = false;
    EXPECT_EQ(E(r)->ExecuteHistos(), -1);
    // Still 2 from the first replay: the failed one neither moved it on to 3 nor put it back to 1.
    EXPECT_EQ(E<RaccordL>(r)->GetFace1(), 2);
}

TEST_F(JonctionTest, KillingShowsTheFacesAgainAndKillsTheLastMeshOfAFace) {
    uint32_t p = Mur();
    uint32_t m = Mur();
    uint32_t m2 = Mur();
    uint32_t maille = Maille(p, 1);
    uint32_t r1 = Jonction<RaccordT>(p, m, 1, 3);
    uint32_t r2 = Jonction<RaccordT>(p, m2, 1, 0);
    // All eight low faces start hidden, so a face shown again appears as a cleared bit.
    E<BlocF>(p)->facesCachees = 0xFF;
    // One of two junctions sharing face 1 of the wall: the mesh stays.
    E(r1)->TuerFamille(base->GetNOFonc());
    EXPECT_TRUE(E(r1)->Is(ElemFlag::kMort));
    // The second junction still uses face 1 of this wall, so its mesh is still needed.
    EXPECT_FALSE(E(maille)->Is(ElemFlag::kMort));
    // The mask 0xA is bits 1 and 3. Both face numbers of the junction are shown on the father,
    // although 3 was given for the mother.
    EXPECT_EQ(E<BlocF>(p)->facesCachees & 0xAu, 0u);  // faces 1 and 3 shown
    EXPECT_EQ(E<BlocF>(m)->facesCachees, 0u);
    // The last one: the mesh dies with it.
    E(r2)->TuerFamille(base->GetNOFonc());
    EXPECT_TRUE(E(maille)->Is(ElemFlag::kMort));
}

TEST_F(JonctionTest, MeshOfTheMothersFaceAndJunctionThroughTheMotherSide) {
    uint32_t p = Mur();
    uint32_t m = Mur();
    uint32_t mailleMere = Maille(m, 4);
    uint32_t autreFace = Maille(m, 2);
    uint32_t r = Jonction<Raccord0>(p, m, 0, 4);
    // The number passed here must reach the mesh as its death mark, which GetDeces reads below.
    // The mesh of face 2 has no part in the junction and stays alive.
    E(r)->TuerFamille(7);
    EXPECT_TRUE(E(mailleMere)->Is(ElemFlag::kMort));
    EXPECT_EQ(E(mailleMere)->GetDeces(), 7u);
    EXPECT_FALSE(E(autreFace)->Is(ElemFlag::kMort));
}

TEST_F(JonctionTest, KillingAWallKillsItsJunctionsWhichShowTheOtherWallsFaces) {
    uint32_t p = Mur();
    uint32_t m = Mur();
    uint32_t maille = Maille(m, 3);
    uint32_t r = Jonction<RaccordL>(p, m, 1, 3);
    E<BlocF>(m)->facesCachees = 1u << 3;
    // The death goes from the wall to the junction, which in turn shows face 3 of the other wall
    // and kills the mesh there; that wall itself survives.
    E(p)->TuerFamille(base->GetNOFonc());
    EXPECT_TRUE(E(r)->Is(ElemFlag::kMort));
    EXPECT_TRUE(E(maille)->Is(ElemFlag::kMort));
    EXPECT_EQ(E<BlocF>(m)->facesCachees, 0u);
    EXPECT_FALSE(E(m)->Is(ElemFlag::kMort));
    // A group dies with its children.
    uint32_t a = Segment(XPoint3(), XPoint3(1, 0, 0));
    uint32_t b = Segment(XPoint3(), XPoint3(0, 1, 0));
    E(a)->FlagON(ElemFlag::kSelection);
    E(b)->FlagON(ElemFlag::kSelection);
    uint32_t g = kiv::database::Grouper(base, nullptr, false, a, 0, false);
    ASSERT_NE(g, 0u);
    E(g)->TuerFamille(base->GetNOFonc());
    EXPECT_TRUE(E(a)->Is(ElemFlag::kMort));
    EXPECT_TRUE(E(b)->Is(ElemFlag::kMort));
}

TEST_F(JonctionTest, PlainJunctionSavedAndReadBackIsATJunction) {
    uint32_t p = Mur();
    uint32_t m = Mur();
    Jonction<Raccord0>(p, m, 2, 5);
    dbtest::Fichier fichier;
    {
        // The inner block ends the use of the writing file before the same file is opened for
        // reading.
        TKivFile f;
        fichier.Nouveau(f);
        ASSERT_EQ(base->WriteListe(&f, dbtest::Tag("DATA")), 0);
        f.CloseDataFork();
    }
    BaseDD relue;
    ASSERT_EQ(relue.IBaseDD(nullptr, 0, 1), 0);
    TKivFile f;
    fichier.Ouvre(f);
    uint32_t tag = 0;
    // The tag written by WriteListe is taken off first; ReadListe is called with the file standing
    // just after it.
    ASSERT_EQ(f.Read(&tag), 0);
    ASSERT_EQ(relue.ReadListe(&f), 0);
    // Two walls and the junction, which was added last and so is element 3.
    ASSERT_EQ(relue.GetNbElem(), 3u);
    ElemBase* e = relue.GetElem(3);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetType(), 16);
    char nom[256];
    e->GetName(nom);
    // Both kinds share type 16, so the type read from the file cannot tell them apart and the
    // record comes back as a RaccordT, with its faces and parents kept.
    EXPECT_STREQ(nom, "RaccordT");
    EXPECT_EQ(static_cast<RaccordT*>(e)->GetFace1(), 2);
    EXPECT_EQ(static_cast<RaccordT*>(e)->GetFace2(), 5);
    EXPECT_EQ(e->GetIDPere(), p);
    EXPECT_EQ(e->GetIDMere(), m);
    relue.Unlock();
}

}  // namespace
}  // namespace visittest
