// The size and growth protocol of the run buffer's records, on two small
// record classes: a fixed record and a container of records.
#include "perspective/PersElem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "perspective/BilanPers.h"

namespace {

// A fixed-size record that counts how often its size is computed.
class Fixe : public PersElem {
public:
    explicit Fixe(uint32_t octets = 40) : fOctets(octets) {}
    uint32_t CalculTaille() const override {
        ++fCalculs;
        return StockeTaille(fOctets);
    }
    uint32_t GetTailleMini() const override { return fOctets; }
    mutable int fCalculs = 0;

private:
    uint32_t fOctets;
};

// A container: members lie behind its header, each behind the previous one.
class Groupe : public PersElem {
public:
    static uint32_t Entete() { return TailleAlignee(sizeof(Groupe)); }
    uint32_t CalculTaille() const override {
        if (!StockeTailleConteneur(SommeMembres(Entete())))
            gBilanPers.SetBug(866, __LINE__, "Source/S2/Pers/S/PersElt", "Groupe");
        return PersElem::GetTaille();
    }
    uint32_t GetTailleMini() const override { return Entete(); }

    void AjouteLeSuivant() {
        if (!AccepteSuivant())
            gBilanPers.SetBug(529, __LINE__, "Source/S2/Pers/S/PersElt", "Groupe");
    }
    // Opens a sub-group behind the group's end with all the free room.
    Groupe* GetSGroupe() {
        if (IsNotTailleDispo(Entete()))
            return nullptr;
        const uint32_t libre = GetTailleDispo();
        Groupe* g = new (GetSuivant()) Groupe();
        g->SetTaille(libre);
        return g;
    }
    // Places a fixed record behind the group's end (not yet accepted).
    Fixe* Place(uint32_t octets) { return new (GetSuivant()) Fixe(octets); }
};

// A run buffer: 8-aligned bytes.
struct Tampon {
    explicit Tampon(size_t octets) : mots(octets / 8 + 1) {}
    char* Debut() { return reinterpret_cast<char*>(mots.data()); }
    std::vector<uint64_t> mots;
};

class PersElemTest : public ::testing::Test {
protected:
    void SetUp() override { gBilanPers.RAZGenerale(); }
    void TearDown() override { gBilanPers.RAZGenerale(); }
};

TEST_F(PersElemTest, SizesAreRealObjectSizesRoundedToEight) {
    EXPECT_EQ(PersElem::EvalueTaille(), TailleAlignee(sizeof(PersElem)));
    EXPECT_EQ(PersElem::EvalueTaille(7), PersElem::EvalueTaille());
    EXPECT_EQ(PersElem::EvalueTaille() % 8, 0u);
    EXPECT_GE(PersElem::EvalueTaille(), 24u);
    EXPECT_EQ(PTaille::EvalueTaille(), TailleAlignee(sizeof(PTaille)));
    EXPECT_EQ(TailleAlignee(0), 0u);
    EXPECT_EQ(TailleAlignee(1), 8u);
    EXPECT_EQ(TailleAlignee(412), 416u);
}

TEST_F(PersElemTest, PlacedRecordStartsEmptyAndComputesItsSizeOnce) {
    Tampon t(256);
    std::memset(t.Debut(), 0x77, 256);
    Fixe* f = new (t.Debut()) Fixe(40);
    EXPECT_EQ(f->GetTailleMax(), 0u);
    EXPECT_EQ(f->GetNbElem(), 0);
    EXPECT_EQ(f->GetProprio(), 0);
    EXPECT_EQ(f->GetTaille(), 40u);
    EXPECT_EQ(f->GetTaille(), 40u);
    EXPECT_EQ(f->fCalculs, 1);
    EXPECT_EQ(f->GetSuivant(), t.Debut() + 40);
    EXPECT_EQ(f->GetSuite(8), t.Debut() + 8);
}

TEST_F(PersElemTest, SetTailleForgetsASizeThatNoLongerFits) {
    Fixe f(40);
    f.SetTaille(100);
    EXPECT_EQ(f.GetTaille(), 40u);
    EXPECT_EQ(f.GetTailleDispo(), 60u);
    f.SetTaille(40);  // equal: kept
    EXPECT_EQ(f.GetTaille(), 40u);
    EXPECT_EQ(f.fCalculs, 1);
    f.SetTaille(39);  // smaller: forgotten and recomputed
    EXPECT_EQ(f.GetTaille(), 40u);
    EXPECT_EQ(f.fCalculs, 2);
    // A record larger than its room has no free bytes (no wrap-around).
    EXPECT_EQ(f.GetTailleDispo(), 0u);

    f.SetTaille(100);
    f.SetVraieTaille();
    EXPECT_EQ(f.GetTailleMax(), 40u);
    EXPECT_EQ(f.GetTailleDispo(), 0u);
    EXPECT_TRUE(f.IsTailleDispo(0));
    EXPECT_FALSE(f.IsTailleDispo(1));
    EXPECT_TRUE(f.IsNotTailleDispo(1));

    f.SetTailleMini();
    EXPECT_EQ(f.GetTailleMax(), 40u);
}

TEST_F(PersElemTest, BuildThenAcceptNestsContainers) {
    Tampon t(1024);
    Groupe* racine = new (t.Debut()) Groupe();
    racine->SetTaille(1024);
    const uint32_t h = Groupe::Entete();
    EXPECT_EQ(racine->GetTaille(), h);

    racine->Place(40);
    racine->AjouteLeSuivant();
    Groupe* sous = racine->GetSGroupe();
    ASSERT_NE(sous, nullptr);
    EXPECT_EQ(reinterpret_cast<char*>(sous), t.Debut() + h + 40);
    EXPECT_EQ(sous->GetTailleMax(), 1024 - h - 40);
    sous->Place(24);
    sous->AjouteLeSuivant();
    sous->Place(16);
    sous->AjouteLeSuivant();
    racine->AjouteLeSuivant();

    EXPECT_EQ(racine->GetNbElem(), 2);
    EXPECT_EQ(racine->GetTaille(), h + 40 + h + 40);
    EXPECT_EQ(sous->GetTaille(), h + 40);
    // Recomputing walks the same members.
    racine->SetTaille(0);
    racine->SetTaille(1024);
    EXPECT_EQ(racine->GetTaille(), h + 40 + h + 40);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(PersElemTest, DroppedRecordIsOverwrittenByTheNextOne) {
    Tampon t(512);
    Groupe* racine = new (t.Debut()) Groupe();
    racine->SetTaille(512);
    const uint32_t taille = racine->GetTaille();
    Groupe* vide = racine->GetSGroupe();
    ASSERT_NE(vide, nullptr);
    // Left empty and not accepted: the parent is unchanged and the next
    // record takes the same address.
    EXPECT_EQ(racine->GetTaille(), taille);
    EXPECT_EQ(racine->GetNbElem(), 0);
    Fixe* f = racine->Place(24);
    EXPECT_EQ(reinterpret_cast<char*>(f), reinterpret_cast<char*>(vide));
}

TEST_F(PersElemTest, RecordLargerThanTheFreeBytesIsNotCounted) {
    Tampon t(256);
    Groupe* racine = new (t.Debut()) Groupe();
    const uint32_t h = Groupe::Entete();
    racine->SetTaille(h + 64);
    racine->Place(72);
    racine->AjouteLeSuivant();
    EXPECT_EQ(racine->GetTaille(), h);
    EXPECT_EQ(racine->GetNbElem(), 0);
    EXPECT_EQ(gBilanPers.GetNbBug(), 1);
    racine->Place(64);
    racine->AjouteLeSuivant();
    EXPECT_EQ(racine->GetTaille(), h + 64);
    EXPECT_EQ(racine->GetTailleDispo(), 0u);
    // Too small for a sub-group header.
    EXPECT_EQ(racine->GetSGroupe(), nullptr);
}

// A container whose members no longer fit its room (its room was cut below
// them) must not read as size 0: the next record would be built over it.
TEST_F(PersElemTest, ContainerThatCannotFitItsMembersCountsAsFull) {
    Tampon t(512);
    Groupe* racine = new (t.Debut()) Groupe();
    const uint32_t h = Groupe::Entete();
    racine->SetTaille(512);
    racine->Place(40);
    racine->AjouteLeSuivant();
    racine->Place(40);
    racine->AjouteLeSuivant();
    racine->SetTaille(h + 50);  // forgets the size: recomputed on next query
    EXPECT_EQ(racine->GetTaille(), h + 80);
    EXPECT_EQ(gBilanPers.GetNbBug(), 1);
    EXPECT_EQ(racine->GetTailleDispo(), 0u);
    EXPECT_EQ(racine->GetSuivant(), t.Debut() + h + 80);
    EXPECT_EQ(racine->GetSGroupe(), nullptr);
    // Given its room back, it is whole again.
    racine->SetTaille(512);
    EXPECT_EQ(racine->GetTailleDispo(), 512 - h - 80);
}

// A full container has nothing behind it to accept: it refuses without
// reading past its region, even where the region ends the buffer.
TEST_F(PersElemTest, FullContainerRefusesWithoutReadingPastItsRegion) {
    const uint32_t h = Groupe::Entete();
    std::vector<uint64_t> tampon((h + 80) / 8);
    char* debut = reinterpret_cast<char*>(tampon.data());
    Groupe* racine = new (debut) Groupe();
    racine->SetTaille(h + 80);
    racine->Place(40);
    racine->AjouteLeSuivant();
    racine->Place(40);
    racine->AjouteLeSuivant();
    EXPECT_EQ(racine->GetTailleDispo(), 0u);
    racine->AjouteLeSuivant();
    EXPECT_EQ(racine->GetNbElem(), 2);
    EXPECT_EQ(racine->GetTaille(), h + 80);

    racine->SetTaille(h + 50);  // cut below its members: full
    EXPECT_EQ(racine->GetTaille(), h + 80);
    racine->AjouteLeSuivant();
    EXPECT_EQ(racine->GetNbElem(), 2);
    EXPECT_EQ(gBilanPers.GetNbBug(), 3);  // the cut, and two refusals
}

}  // namespace
