// The side lists built here as the database holds them: registered at
// launch, created with their defaults, copied with the database, and
// written and read under their chunk tags.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fakes/BddListeServicesMuets.h"
#include "database/BaseDD.h"
#include "database/ListeAnnexe.h"
#include "elements/BddListe.h"
#include "elements/BddListeGenre.h"
#include "fakes/FichierChunk.h"
#include "perspective/CoupeListe.h"
#include "perspective/CoupeListeGenre.h"
#include "views/DListe.h"
#include "views/EnvListe.h"
#include "views/ListesVues.h"
#include "platform/PosixPath.h"
#include <fstream>

namespace {

// Takes the base class of the side lists, so one helper serves cuts, view states and drawings. An
// unknown number gives an empty name, and the list is unlocked either way.
std::string Nom(ListeTrier* l, uint32_t id) {
    char buf[kTailleNomElem] = {};
    if (ElemListe* r = l->GetElement(id))
        r->GetName(buf);
    l->Unlock();
    return buf;
}

class ListesAnnexesTest : public FichierChunk {
protected:
    // The kinds must be registered before a test makes a BaseDD, which holds side lists only for
    // the kinds it finds.
    void SetUp() override {
        FichierChunk::SetUp();
        EnregistrerBddListes();
        EnregistrerCoupeListe();
        EnregistrerListesVues();
    }
    // The registrations are shared by the whole program, so the six slots filled in SetUp are
    // emptied again for the next test.
    void TearDown() override {
        for (Annexe a : {Annexe::kAcc3, Annexe::kHui, Annexe::kAcc2, Annexe::kCoupe, Annexe::kEnvTrv,
                         Annexe::kDrawing})
            ListeAnnexe::Retirer(a);
        FichierChunk::TearDown();
    }
};

TEST_F(ListesAnnexesTest, ANewDocumentDatabaseHoldsItsDefaults) {
    BaseDD base;
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
    auto* coupes = static_cast<CoupeListe*>(base.GetCoupeListe());
    ASSERT_NE(coupes, nullptr);
    EXPECT_EQ(coupes->GetType(), CoupeListe::kType);
    ASSERT_EQ(coupes->GetNbElem(), 1u);
    EXPECT_EQ(Nom(coupes, 1), "Standard");
    ElemCoupe* standard = coupes->GetCoupe(1);
    EXPECT_FALSE(standard->EstEffacable());
    // The default cut carries the same number of planes as a freshly made CoupeParam, so the
    // expected value follows any change of that default.
    EXPECT_EQ(standard->GetParam().fNbPlans.Get(), CoupeParam().fNbPlans.Get());
    coupes->Unlock();

    struct {
        ListeTrier* list;
        uint32_t type;
    } listes[] = {{base.GetAcc3Liste(), BddListe::kAcc3},
                  {base.GetHuiListe(), BddListe::kHui3},
                  {base.GetAcc2Liste(), BddListe::kAcc2},
                  {base.GetListeEnvTrv(), EnvListe::kType},
                  {base.GetDrawingListe(), DListe::kType}};
    for (const auto& l : listes) {
        ASSERT_NE(l.list, nullptr);
        EXPECT_EQ(l.list->GetType(), l.type);
        EXPECT_EQ(l.list->GetNbElem(), 0u);
    }
    // Once the document is made it gets its first drawing.
    EXPECT_EQ(base.DoPostCreate(), 0);
    EXPECT_EQ(base.GetDrawingListe()->GetNbElem(), 1u);
    // Calling it again must not add a second drawing: the list goes from 0 to 1 and stays there.
    EXPECT_EQ(base.DoPostCreate(), 0);
    EXPECT_EQ(base.GetDrawingListe()->GetNbElem(), 1u);
}

TEST_F(ListesAnnexesTest, ALibraryDatabaseHasOnlyItsViewStates) {
    BaseDD base;
    // The last argument, 1 for a document, is 0 for a library. The lists a library lacks are null
    // rather than empty, so callers have to test the pointer.
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 0), 0);
    EXPECT_NE(base.GetListeEnvTrv(), nullptr);
    EXPECT_EQ(base.GetCoupeListe(), nullptr);
    EXPECT_EQ(base.GetAcc3Liste(), nullptr);
    EXPECT_EQ(base.GetDrawingListe(), nullptr);
}

TEST_F(ListesAnnexesTest, CopyOfADatabaseCopiesItsLists) {
    BaseDD base;
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
    auto* coupes = static_cast<CoupeListe*>(base.GetCoupeListe());
    CoupeParam p;
    p.fNbPlans.Set(3);
    coupes->AddCoupeListe("Trois", &p);
    EnvironnementTrv e;
    e.IEnvironnementTrv("Vue");
    static_cast<EnvListe*>(base.GetListeEnvTrv())->AjouterEnv(e);
    // Both additions come before the copy, so it must hold the default cut plus "Trois", and the
    // view state. The list pointers differ because each database has its own lists.
    BaseDD copie(&base);
    ASSERT_NE(copie.GetCoupeListe(), nullptr);
    EXPECT_NE(copie.GetCoupeListe(), base.GetCoupeListe());
    EXPECT_EQ(copie.GetCoupeListe()->GetNbElem(), 2u);
    EXPECT_EQ(Nom(copie.GetCoupeListe(), 2), "Trois");
    EXPECT_EQ(Nom(copie.GetListeEnvTrv(), 1), "Vue");
    EXPECT_EQ(copie.GetAcc2Liste()->GetType(), BddListe::kAcc2);
}

TEST_F(ListesAnnexesTest, EveryListComesBackFromItsChunk) {
    BaseDD base;
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
    // Adds the first drawing to the source only. The database read into is made without it and
    // without the view state, so finding them there shows that they came from the file.
    base.DoPostCreate();
    EnvironnementTrv e;
    e.IEnvironnementTrv("Vue");
    static_cast<EnvListe*>(base.GetListeEnvTrv())->AjouterEnv(e);
    {
        TKivFile f;
        Nouveau(f);
        for (int i = 0; i < kNbAnnexes; ++i) {
            const GenreAnnexe* g = ListeAnnexe::Genre(static_cast<Annexe>(i));
            ListeTrier* l = base.GetAnnexe(static_cast<Annexe>(i));
            // Slots without a registered kind, or without a list in this database, write no chunk.
            if (g != nullptr && l != nullptr) {
                ASSERT_EQ(l->WriteListe(&f, g->chunk), 0) << i;
            }
        }
    }
    BaseDD lue;
    ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
    TKivFile f;
    Ouvre(f);
    int chunks = 0;
    uint32_t tag = 0;
    // The tag chooses the slot, and ReadListe goes on from the length behind it. Each reader must
    // stop exactly at the end of its chunk, or the next tag would be wrong; the failing read at
    // the end of the file ends the loop.
    while (f.Read(&tag) == 0) {
        Annexe slot;
        ASSERT_TRUE(ListeAnnexe::SlotDuChunk(tag, &slot));
        ASSERT_EQ(lue.GetAnnexe(slot)->ReadListe(&f), 0);
        ++chunks;
    }
    // One chunk for each registered slot: the three empty library lists are written too, beside
    // the cuts, view states and drawings.
    EXPECT_EQ(chunks, 6);
    EXPECT_EQ(Nom(lue.GetCoupeListe(), 1), "Standard");
    EXPECT_EQ(Nom(lue.GetListeEnvTrv(), 1), "Vue");
    EXPECT_EQ(lue.GetDrawingListe()->GetNbElem(), 1u);
    EXPECT_EQ(lue.GetAcc3Liste()->GetNbElem(), 0u);
}

TEST_F(ListesAnnexesTest, OlderDrawingChunksGoToTheirReaders) {
    Annexe slot;
    ASSERT_TRUE(ListeAnnexe::SlotDuChunk(DListe::kChunk260300, &slot));
    EXPECT_EQ(slot, Annexe::kDrawing);
    const GenreAnnexe* g = ListeAnnexe::Genre(slot);
    ASSERT_NE(g->lireAncien, nullptr);
    // One dated record: deleted flag, version, name, 230 ignored bytes.
    std::vector<unsigned char> b(12 + 264, 0);
    // The length is 4 for the count plus one record of 264 bytes. The tag in front stays zero,
    // since the test reads past it and names the chunk in the call to lireAncien instead.
    SetMot(b, 4, 4 + 264);
    SetMot(b, 8, 1);
    // The name starts behind the flag and version bytes; the zeros after its six letters end it.
    std::memcpy(&b[12 + 2], "Ancien", 6);
    Ecrit(b);
    DListe l;
    TKivFile f;
    Ouvre(f);
    uint32_t tag = 0;
    f.Read(&tag);
    EXPECT_EQ(g->lireAncien(&l, &f, DListe::kChunk260300), 0);
    EXPECT_EQ(Nom(&l, 1), "Ancien");
}

// A construction point of a library.
struct PointConstruction : ElemBase {
    int32_t GetType() override { return ElemType::kPntB; }
};

// Answers any file name with a library built in memory that holds one construction point. The
// database is allocated here and handed over through the pointer.
struct Chargeur : BddListeServicesMuets {
    int16_t ChargerBibliotheque(const TFileName&, BaseDD** base) override {
        auto* b = new BaseDD();
        b->IBaseDD(nullptr, 0, 0);
        PointConstruction* p = b->Nouveau<PointConstruction>();
        // These are the two flags that reading the library with its document has to clear.
        p->FlagON(0x2000 | 0x20);
        b->AjouterElement(p, 0, 0);
        *base = b;
        return 0;
    }
};

TEST_F(ListesAnnexesTest, ALibraryReadWithItsDocumentHidesItsConstructionPoints) {
    Chargeur chargeur;
    SetBddListeServices(&chargeur);
    std::filesystem::path lib = dir / "lib.kiv";
    // The file only has to exist under this name; its content plays no part, as the services above
    // supply the database.
    std::ofstream(lib) << "x";
    BddListe l(BddListe::kAcc3);
    TFileName f;
    f.IFileName(kiv::platform::FromPosixPath(lib).c_str(), 0, 0);
    // A new record is made in three steps: Construire gives the place to fill, IElemBddListe fills
    // it, and AjouterNouveau takes it into the list.
    ElemBddListe* e = l.Construire<ElemBddListe>();
    e->IElemBddListe(f, ElemBddListe::kAbsolu, BddListe::kAcc3);
    l.AjouterNouveau();
    l.Unlock();
    {
        TKivFile out;
        Nouveau(out);
        ASSERT_EQ(l.WriteListe(&out), 0);
    }
    BddListe r(BddListe::kAcc3);
    TKivFile in;
    Ouvre(in);
    uint32_t tag = 0;
    in.Read(&tag);
    ASSERT_EQ(r.ReadListe(&in), 0);
    BaseDD* b = r.GetAccBase(1);
    ASSERT_NE(b, nullptr);
    ElemBase* p = b->GetElem(1);
    ASSERT_NE(p, nullptr);
    // The flags set by the loader are off and 0x20000 is on, which marks the point as hidden.
    EXPECT_FALSE(p->Is(0x2000));
    EXPECT_FALSE(p->Is(0x20));
    EXPECT_TRUE(p->Is(0x20000));
    b->Unlock();
    // The services are a local of this test, so the global pointer to them is reset before it
    // ends.
    SetBddListeServices(nullptr);
}

TEST_F(ListesAnnexesTest, ADrawingIsUsedByTheElementsCarryingItsFlag) {
    BaseDD base;
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
    for (int i = 0; i < 3; ++i) {
        PointConstruction* p = base.Nouveau<PointConstruction>();
        ASSERT_NE(p, nullptr);
        ASSERT_GE(base.AjouterElement(p, 0, 0), 0);
    }
    // Elements 1 and 3 join drawing 2, and element 3 leaves drawing 1. Drawing 2 therefore has two
    // users, drawing 3 none, and element 2 keeps the flags it was made with.
    base.GetElem(1)->SetDrawingFlag(2, 1);
    base.GetElem(3)->SetDrawingFlag(2, 1);
    base.GetElem(3)->SetDrawingFlag(1, 0);
    uint32_t taille = base.GetElem(1)->GetTaille() + base.GetElem(3)->GetTaille();
    base.Unlock();
    DListe l;
    for (const char* n : {"Un", "Deux", "Trois"})
        l.AddDListe(n, nullptr);
    ElemD* d1 = l.GetDessin(1);
    ElemD* d2 = l.GetDessin(2);
    ElemD* d3 = l.GetDessin(3);
    // Starts at a value no sum of sizes can give, so that a total left unwritten is noticed.
    int32_t total = -1;
    EXPECT_EQ(d2->CompterElemD(&base, &total), 2);
    EXPECT_EQ(total, static_cast<int32_t>(taille));
    EXPECT_FALSE(d2->IsNotUsed(&base));
    EXPECT_TRUE(d3->IsNotUsed(&base));
    // New elements belong to the first drawing.
    bool premier = base.GetElem(1)->GetDrawingFlagPtr()->IsOn(1);
    base.Unlock();
    // If new elements start in the first drawing, elements 1 and 2 are still there and the count
    // is 2; otherwise none is. The total may be null when only the count is wanted.
    EXPECT_EQ(d1->CompterElemD(&base, nullptr), premier ? 2 : 0);
    l.Unlock();
    // Counting walks the elements of the database and must leave it unlocked.
    EXPECT_FALSE(base.IsLocked());
}

}  // namespace
