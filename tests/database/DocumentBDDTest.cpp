/*
 * Saves databases to files, reads them back and compares bytes and values, and also feeds the
 * reader files that are built by hand, cut short or altered. The fixture registers the element and
 * list kinds and answers requests for preferences with gPrefsCourantes, so a test chooses which
 * object a save takes its blocks from and a read fills by moving that pointer first. Fabriquer
 * writes the 32-byte header and leaves the body to a callback, which usually starts with
 * Environnement. Many failure tests put an element of value 77 in the target beforehand, to tell
 * whether the read kept or replaced what was held. Preference files and detached libraries are
 * covered at the end.
 */
#include "database/DocumentBDD.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <memory>

#include "database/ECalque.h"
#include "database/FileEntete.h"
#include "database/ServicesBDD.h"
#include "ElemsDeTest.h"
#include "fakes/ScratchFile.h"
#include "fakes/ScriptedUser.h"
#include "values/PreferenceApp.h"
#include "values/PreferenceDoc.h"

namespace pf = kiv::platform;
using namespace elemtest;

namespace {

// Does not own its object. Remplir writes through it, and a save made while it is null produces
// the annex without preference blocks, 218 bytes in all.
PreferenceDoc* gPrefsCourantes = nullptr;
// The document of every test database has the current test preferences.
struct ServicesTest : kiv::database::HeadlessServicesBDD {
    // Ignores the document asked for: the test databases are built with a null one, and
    // gPrefsCourantes alone decides the answer.
    PreferenceDoc* PreferencesDocument(TKivDoc*) override { return gPrefsCourantes; }
} gServicesTest;

// Any non-null document: alerts are posted only when one is given.
int gDocumentFactice = 0;
// This is the address of an int, good only for null tests and comparisons; code reached with it
// must not dereference it.
TKivDoc* const kDoc = reinterpret_cast<TKivDoc*>(&gDocumentFactice);

// ScratchFile supplies dir, the directory in which Chemin places the test files. A test's
// databases are locals of its body, so they are gone before TearDown withdraws the services and
// the registered kinds.
class DocumentBDDTest : public ::testing::Test, protected ScratchFile {
protected:
    DocumentBDDTest() : ScratchFile("kiv-doc", "doc.kiv") {}
    void SetUp() override {
        EnregistrerTout();
        EnregistrerListes();
        prefs = NouvellesPrefs();
        gPrefsCourantes = prefs.get();
        kiv::database::SetServicesBDD(&gServicesTest);
        // gRejeux is not a member of the fixture and keeps its content from one test to the next,
        // so it is emptied here.
        gRejeux.clear();
    }
    void TearDown() override {
        // The services go before the pointer they read is cleared. The object behind prefs itself
        // lives until the fixture is destroyed.
        kiv::database::SetServicesBDD(nullptr);
        gPrefsCourantes = nullptr;
        RetirerListes();
        RetirerTout();
    }

    static std::unique_ptr<PreferenceDoc> NouvellesPrefs() {
        auto p = std::make_unique<PreferenceDoc>();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that has a result.
        EXPECT_EQ(p->InitPreference(nullptr), 0);
        return p;
    }

    static std::unique_ptr<BaseDD> NouvelleBase() {
        std::unique_ptr<BaseDD> b(new BaseDD());
        EXPECT_EQ(b->IBaseDD(nullptr, 1, 1), 0);
        return b;
    }

    // A database with elements of two kinds, a dead one, a record more in
    // every side list and its own parameters.
    void Remplir(BaseDD& base) {
        // A failing ASSERT here leaves only Remplir, not the test that called it. The ids follow
        // the order of addition, so ElemSalle is element 3 and ElemCote element 4 in the tests
        // that read them back.
        ASSERT_NE(Ajouter<ElemA>(base, 1, true, 1), 0u);
        ASSERT_NE(Ajouter<ElemA>(base, 2, true, 1), 0u);
        ASSERT_NE(Ajouter<ElemSalle>(base, 3, false, 1), 0u);
        ASSERT_NE(Ajouter<ElemCote>(base, 4, true, 1), 0u);
        // The dead element stays in the list: the database still counts four elements, and the
        // dead record is saved with the others.
        base.GetElem(2)->Tuer(base.GetNOFonc());
        // One Unlock closes a run of GetElem calls here and in the tests; no element pointer is
        // used after it.
        base.Unlock();
        // Gives each list a different number: the first entry of kSlots gets 10, the ninth gets
        // 18. A list read into the wrong place would therefore show.
        int n = 10;
        for (const Slot& s : kSlots)
            AjouterRecord(base.GetAnnexe(s.slot), s.chunk, n++);
        base.SetCouleurForcee(1, 0x123456);
        base.SetCouleurFond(0xABCDEF);
        base.boiteAccMin = XPoint3(-1, -2, -3);
        base.boiteAccMax = XPoint3(4, 5, 6);
        base.boiteAccVisible = 1;
        base.origineImpressionX = ELBDD(1500.0);
        base.origineImpressionY = ELBDD(-250.0);
        base.echelleImpression = EReel(50.0);
        base.indexPhoto = 2;
        base.photo.oeil = XPoint3(100, 200, 300);
        base.photo.cible = XPoint3(1, 2, 3);
        base.photo.numerateur = 1;
        base.photo.denominateur = 200;
        base.photo.origineX = 12.5;
        base.photo.origineY = -7.25;
        base.origineTravail = XPoint3(10, 20, 30);
        base.normaleTravail.x = 0;
        base.normaleTravail.y = 1000;
        base.normaleTravail.z = 0;
        base.commandeActive = 1234;
        // Changes the current preference object and not the database, so gPrefsCourantes must not
        // be null here. The value 2 makes its blocks differ from those of a fresh object, which
        // later comparisons rely on.
        gPrefsCourantes->fElemParam->fCalque.Set(2);
    }

    std::filesystem::path Chemin(const char* name) { return dir / name; }

    // Saves as an ordinary drawing (last argument false) and returns the whole file. A failed save
    // is reported but does not stop the test, which then goes on with whatever the file holds.
    Octets Sauver(BaseDD& base, const char* name) {
        EXPECT_EQ(DocumentBDD::SaveDocument(base, Chemin(name), false), 0);
        return LireOctets(Chemin(name));
    }

    int16_t Ouvrir(BaseDD& base, const char* name, TKivDoc* doc = nullptr) {
        return DocumentBDD::OpenDocument(base, Chemin(name), doc);
    }

    // Writes a file of the header and a body the test writes itself.
    void Fabriquer(const char* name, const std::function<void(TKivFile&)>& corps) {
        TKivFile f;
        f.Specify(Chemin(name));
        // Removes an earlier file first, so that a test can build several bodies under one name,
        // as the loops below do.
        pf::DeleteDataFile(Chemin(name));
        ASSERT_EQ(f.CreateFile(), 0);
        // Opened for reading and writing because some callbacks move the mark back, patch a word
        // and cut the file's length.
        ASSERT_EQ(f.OpenDataFork(pf::fsRdWrPerm), 0);
        ASSERT_EQ(gPrefDataHead.Write(&f), 0);
        corps(f);
        ASSERT_EQ(f.CloseDataFork(), 0);
    }

    static void Environnement(TKivFile& f, int32_t version = 3) {
        f.Write(ChunkTag::kEnvironnement);
        f.Write(FileEntete::kTailleDisque);
        FileEntete e;
        e.Write(&f);
        if (version != 3) {
            // The version word lies behind the text and the count.
            int32_t pos = 0;
            f.GetDataMark(&pos);
            // The mark stands at the end of the record, so the version is found by going back its
            // 148 bytes and forward 36: 32 of text and 4 of count. Right after the file header the
            // record runs from 40 to 188 and the word is at 76.
            f.SetDataMark(pos - FileEntete::kTailleDisque + 36, pf::fsFromStart);
            f.Write(version);
            // Puts the mark back at the end of the record; otherwise the caller's next chunk would
            // overwrite the words after the version.
            f.SetDataMark(pos, pf::fsFromStart);
        }
    }

    // The stored form of a set of blocks.
    Octets Blocs(PreferenceDoc& p) {
        // Two preference objects are compared through these bytes, which spares the tests a
        // comparison field by field. The scratch name is fixed and its file replaced on each call,
        // so the bytes are returned and not the path.
        const auto path = Chemin("blocs.tmp");
        {
            TKivFile f;
            f.Specify(path);
            pf::DeleteDataFile(path);
            EXPECT_EQ(f.CreateFile(), 0);
            EXPECT_EQ(f.OpenDataFork(pf::fsRdWrPerm), 0);
            EXPECT_EQ(p.WriteParam(&f), 0);
            f.CloseDataFork();
        }
        return LireOctets(path);
    }

    // Owned by the fixture. It stays valid when a test points gPrefsCourantes at another object,
    // so it can still serve as the expected value after a read.
    std::unique_ptr<PreferenceDoc> prefs;
};

TEST_F(DocumentBDDTest, SaveReadAndSaveAgainGiveTheSameBytes) {
    auto a = NouvelleBase();
    Remplir(*a);
    const Octets premier = Sauver(*a, "a.kiv");
    // A successful save clears the modified state that Remplir's additions left; a failed one must
    // not, as a later test checks.
    EXPECT_FALSE(a->IsModified());

    // The read gets a fresh preference object. If it filled the one used for the save, the
    // comparison of the blocks further down would hold even when nothing had been read.
    auto autres = NouvellesPrefs();
    gPrefsCourantes = autres.get();
    auto b = NouvelleBase();
    ASSERT_EQ(Ouvrir(*b, "a.kiv"), 0);
    const Octets second = Sauver(*b, "b.kiv");
    EXPECT_EQ(premier, second);

    // What was read, piece by piece.
    ASSERT_EQ(b->GetNbElem(), 4u);
    EXPECT_EQ(static_cast<ElemA*>(b->GetElem(1))->valeur, 1);
    EXPECT_TRUE(b->GetElem(2)->Is(ElemFlag::kMort));
    EXPECT_EQ(b->GetElem(3)->GetType(), ElemSalle::kType);
    EXPECT_FALSE(b->GetElem(3)->HasHistorique());
    Historique* h = nullptr;
    ASSERT_EQ(b->GetElem(4)->GetHistorique(&h), 0);
    // The history follows from the value given to Ajouter: value 4 gives function 100 + 4 = 104
    // and a first parameter of 4 * 0.5 = 2.
    EXPECT_EQ(h->GetNumFonction(), 104u);
    double p = 0;
    h->GetParam(&p, 1);
    EXPECT_EQ(p, 2.0);
    EXPECT_TRUE(b->GetElem(1)->Is(ElemFlag::kDansClip | ElemFlag::kDansDessin));
    EXPECT_EQ(b->GetElem(1)->GetBase(), b.get());
    b->Unlock();
    for (const Slot& s : kSlots)
        EXPECT_EQ(Valeurs(b->GetAnnexe(s.slot)).size(), 2u) << s.chunk;
    // The hatch list is the ninth in kSlots, so Remplir gave it 10 + 8 = 18. As the last value it
    // also shows that the order of records is kept.
    EXPECT_EQ(Valeurs(b->GetAnnexe(Annexe::kHachure)).back(), 18);
    EXPECT_EQ(b->GetCouleurForcee(), 0x123456u);
    EXPECT_EQ(b->GetCouleurFond(), 0xABCDEFu);
    EXPECT_EQ(b->origineImpressionX.Get(), 1500.0);
    EXPECT_EQ(b->echelleImpression.Get(), 50.0);
    EXPECT_EQ(b->photo.denominateur, 200);
    EXPECT_EQ(b->photo.oeil.z, 300.0);
    EXPECT_EQ(b->normaleTravail.y, 1000.0);
    EXPECT_EQ(b->commandeActive, 1234);
    EXPECT_EQ(b->boiteAccVisible, 1);
    EXPECT_EQ(Blocs(*autres), Blocs(*prefs));
    EXPECT_EQ(gFileEntete.GetVersion(), 3);
}

// Records are decoded where the read buffer holds them whole and field by
// field where a buffer's end cuts them: thousands of records of two lengths
// put that cut at every place of a record, and each reads as written.
TEST_F(DocumentBDDTest, RecordsCutByTheReadBufferReadAsTheOthers) {
    auto a = NouvelleBase();
    constexpr int kNb = 3000;
    for (int i = 0; i < kNb; ++i) {
        // Two elements in three get a history, which gives the two record lengths whose mixture
        // moves the cut from one buffer to the next.
        ASSERT_NE(Ajouter<ElemA>(*a, i, i % 3 != 0), 0u);
        ElemBase* e = a->GetElem(uint32_t(i + 1));
        e->SetNumPlan(uint32_t(7 * i + 1));
        e->SetReference(-i);
        // The byte wraps after 255: for i = 300 the first option is 44 and the second 255 - 44 =
        // 211. The two differ for each i, so swapped bytes would be noticed.
        e->SetOption(0, static_cast<unsigned char>(i));
        e->SetOption(1, static_cast<unsigned char>(255 - i % 256));
        a->Unlock();
    }
    const Octets premier = Sauver(*a, "a.kiv");
    // Guards the premise of the test: the file must span more than six read buffers, or too few
    // records would be cut for the test to mean much.
    ASSERT_GT(premier.size(), size_t(6 * TKivFile::kTailleTampon));

    auto b = NouvelleBase();
    ASSERT_EQ(Ouvrir(*b, "a.kiv"), 0);
    ASSERT_EQ(b->GetNbElem(), uint32_t(kNb));
    for (int i = 0; i < kNb; ++i) {
        // Ids start at 1 while i starts at 0, hence i + 1.
        auto* e = static_cast<ElemA*>(b->GetElem(uint32_t(i + 1)));
        ASSERT_FALSE(e->Is(ElemFlag::kMort)) << i;
        EXPECT_EQ(e->valeur, i);
        EXPECT_EQ(e->GetNumPlan(), uint32_t(7 * i + 1));
        EXPECT_EQ(e->GetReference(), -i);
        EXPECT_EQ(e->GetOption(0), static_cast<unsigned char>(i));
        EXPECT_EQ(e->GetOption(1), static_cast<unsigned char>(255 - i % 256));
        ASSERT_EQ(e->HasHistorique(), i % 3 != 0) << i;
        if (e->HasHistorique()) {
            Historique* h = nullptr;
            ASSERT_EQ(e->GetHistorique(&h), 0);
            // For i = 5 the expected history is function 105, parameter 2.5 and a point whose y is
            // 10.
            EXPECT_EQ(h->GetNumFonction(), 100u + uint32_t(i));
            double p = 0;
            h->GetParam(&p, 1);
            EXPECT_EQ(p, i * 0.5);
            ASSERT_EQ(h->GetNbPntC(), 1u);
            EXPECT_EQ(h->Points()[0].GetPtStocke().y, 2.0 * i);
        }
    }
    b->Unlock();
    EXPECT_EQ(Sauver(*b, "b.kiv"), premier);
}

TEST_F(DocumentBDDTest, WithoutTheParameterChunkTheDocumentKeepsItsParameters) {
    ScriptedUser user;  // any alert fails the test
    auto a = NouvelleBase();
    Remplir(*a);
    PreferenceApp* avant = gPref;
    PreferenceApp app;
    ASSERT_EQ(app.InitPreference(), 0);
    // With this switch set the save leaves out the parameter chunk. Nothing else about the
    // database changes.
    app.fSwitches9[1] = 1;
    gPref = &app;
    Sauver(*a, "a.kiv");
    // app is a local and gPref a global, so the pointer is put back as soon as the save is over,
    // before other code can read the setting.
    gPref = avant;

    auto siennes = NouvellesPrefs();
    // Layer 9 here against 2 in the saved object: had the read touched these blocks, the byte
    // comparison would fail.
    siennes->fElemParam->fCalque.Set(9);
    const Octets blocs = Blocs(*siennes);
    gPrefsCourantes = siennes.get();
    auto b = NouvelleBase();
    ASSERT_EQ(Ouvrir(*b, "a.kiv", kDoc), 0);
    EXPECT_EQ(Blocs(*siennes), blocs);
    // The database keeps its initial 0 instead of the 1234 that Remplir set in the source.
    EXPECT_EQ(b->commandeActive, 0);
    EXPECT_EQ(b->GetNbElem(), 4u);
    EXPECT_TRUE(user->alerts.empty());
}

TEST_F(DocumentBDDTest, AnUnknownChunkIsSkippedWithOneAlert) {
    auto a = NouvelleBase();
    Remplir(*a);
    Fabriquer("u.kiv", [&](TKivFile& f) {
        Environnement(f);
        a->GetListeCalque()->WriteListe(&f, ChunkTag::kCalques);
        // The foreign chunk stands between known ones and has an odd length of 5. The style list
        // written directly behind it reads only if the reader advances by exactly that length,
        // without padding.
        f.Write(FourCC("ZZZZ"));
        f.Write(int32_t(5));
        f.Write("abcde", 5);
        a->GetAnnexe(Annexe::kStyleTxt)->WriteListe(&f, FourCC("STX1"));
        DocumentBDD::WriteElements(*a, &f);
        f.Write(ChunkTag::kFini);
    });
    ScriptedUser user;
    // Prepares an answer for one alert, the one expected for the foreign tag.
    user->ScriptAlert();
    auto b = NouvelleBase();
    ASSERT_EQ(Ouvrir(*b, "u.kiv", kDoc), 0);
    EXPECT_EQ(user->alerts.size(), 1u);
    EXPECT_EQ(Valeurs(b->GetAnnexe(Annexe::kStyleTxt)).size(), 2u);
    EXPECT_EQ(b->GetNbElem(), 4u);

    // Without a document, no alert.
    auto c = NouvelleBase();
    EXPECT_EQ(Ouvrir(*c, "u.kiv"), 0);
    // The same file is read again, so a count still at 1 shows that the second read posted
    // nothing.
    EXPECT_EQ(user->alerts.size(), 1u);
}

TEST_F(DocumentBDDTest, ARecordOfAnUnknownTypeIsADeadRecordAndTheNextOnesRead) {
    auto a = NouvelleBase();
    ASSERT_NE(Ajouter<ElemA>(*a, 1), 0u);
    ASSERT_NE(Ajouter<ElemA>(*a, 2), 0u);
    Fabriquer("t.kiv", [&](TKivFile& f) {
        Environnement(f);
        int32_t size = 0;
        DocumentBDD::DoNeedDataDiskSpace(*a, size);
        f.Write(ChunkTag::kDonnees);
        // size covers the whole chunk with its tag and length words, hence the 8 taken off. The 20
        // added are the foreign record: 4 for its type, 4 for its length and 12 of content.
        f.Write(size - 8 + 20);
        f.Write(int32_t(3));
        a->GetElem(1)->WriteElemBase(&f);
        // Type 99: 8 bytes of its own behind the size word.
        f.Write(int32_t(99));
        // The length counts what follows it: the 4-byte size word and one 8-byte double, 12 in
        // all. It is all the reader has to step over a record whose kind it does not know.
        f.Write(int32_t(12));
        f.Write(uint32_t(200));
        f.Write(2.5);
        a->GetElem(2)->WriteElemBase(&f);
        a->Unlock();
        f.Write(ChunkTag::kFini);
    });
    auto b = NouvelleBase();
    ASSERT_EQ(Ouvrir(*b, "t.kiv"), 0);
    // The unknown record keeps its place as element 2. Dropping it would move the following
    // element from id 3 to id 2 and break any link that names elements by id.
    ASSERT_EQ(b->GetNbElem(), 3u);
    EXPECT_TRUE(b->GetElem(2)->Is(ElemFlag::kMort));
    EXPECT_FALSE(b->GetElem(2)->HasHistorique());
    EXPECT_EQ(static_cast<ElemA*>(b->GetElem(3))->valeur, 2);
    EXPECT_FALSE(b->GetElem(3)->Is(ElemFlag::kMort));
    b->Unlock();
}

TEST_F(DocumentBDDTest, AnOlderEnvironmentConvertsColoursAndTheRecordIsResetAfter) {
    // The function adds 0x100000 for versions up to 2 and leaves later ones alone, so a converted
    // colour is easy to tell: 7 becomes 0x100007.
    SetColorConversion([](uint32_t v, uint32_t version) { return version <= 2 ? v + 0x100000 : v; });
    Fabriquer("v.kiv", [&](TKivFile& f) {
        Environnement(f, 2);
        f.Write(FourCC("PRM2"));
        // The content is 4 + 1 + 4 + 4 = 13 bytes: a word, the byte that turns the forced colour
        // on, then the forced colour and the background colour.
        f.Write(int32_t(13));
        f.Write(uint32_t(0));
        f.Write(static_cast<unsigned char>(1));
        f.Write(uint32_t(7));
        f.Write(uint32_t(9));
        f.Write(ChunkTag::kFini);
    });
    auto b = NouvelleBase();
    ASSERT_EQ(Ouvrir(*b, "v.kiv"), 0);
    // The conversion is global, so it is withdrawn before the checks and cannot affect later
    // reads.
    SetColorConversion(nullptr);
    EXPECT_EQ(b->GetCouleurForcee(), 0x100007u);
    EXPECT_EQ(b->GetCouleurFond(), 0x100009u);
    EXPECT_TRUE(b->CouleurForcee());
    // The version 2 read from this file must not stay in the global record, or the next document
    // would have its colours converted too.
    EXPECT_EQ(gFileEntete.GetVersion(), 3);
}

TEST_F(DocumentBDDTest, OlderNamedDrawingChunksUseTheOlderReader) {
    for (const char* tag : {"DLS4", "DLS3"}) {
        SCOPED_TRACE(tag);
        Fabriquer("d.kiv", [&](TKivFile& f) {
            Environnement(f);
            // FourCC takes a reference to an array of five characters, while tag is a plain
            // pointer. The cast is valid because each literal has four letters and a closing zero.
            f.Write(FourCC(reinterpret_cast<const char(&)[5]>(*tag)));
            // 4 bytes of count and two names of 32 bytes: 68 in all.
            f.Write(int32_t(4 + 2 * 32));
            f.Write(int32_t(2));
            char nom[32] = "vue";
            f.Write(nom, 32);
            f.Write(nom, 32);
            f.Write(ChunkTag::kFini);
        });
        auto b = NouvelleBase();
        ASSERT_EQ(Ouvrir(*b, "d.kiv"), 0);
        // The value -1 in both records is how the test recognises the older reader; the current
        // tag is DLS5.
        EXPECT_EQ(Valeurs(b->GetAnnexe(Annexe::kDrawing)), (std::vector<int32_t>{-1, -1}));
    }
}

TEST_F(DocumentBDDTest, APRM5ChunkSetsTheViewButNotTheCommandNorTheBlocks) {
    auto a = NouvelleBase();
    Remplir(*a);
    const Octets blocs = Blocs(*prefs);
    Fabriquer("p.kiv", [&](TKivFile& f) {
        Environnement(f);
        f.Write(FourCC("PRM5"));
        f.Write(int32_t(210));
        // The 'PRM8' content cut after the work plane.
        const int32_t avant = [&] {
            int32_t p = 0;
            f.GetDataMark(&p);
            return p;
        }();
        // Writes the full current content, blocks included, which is longer than the 210 bytes
        // announced. What lies beyond them is cut off just below.
        DocumentBDD::WriteAnnexParam(*a, &f);
        // The length is cut first and the mark then set to the new end, so that the closing tag
        // follows the 210th byte directly.
        f.SetDataLength(avant + 210);
        f.SetDataMark(avant + 210, pf::fsFromStart);
        f.Write(ChunkTag::kFini);
    });
    auto autres = NouvellesPrefs();
    gPrefsCourantes = autres.get();
    auto b = NouvelleBase();
    ASSERT_EQ(Ouvrir(*b, "p.kiv"), 0);
    EXPECT_EQ(b->photo.denominateur, 200);
    EXPECT_EQ(b->origineTravail.y, 20.0);
    EXPECT_EQ(b->normaleTravail.y, 1000.0);
    // The command starts at byte 210 of the content, just behind the cut, so it keeps its initial
    // 0.
    EXPECT_EQ(b->commandeActive, 0);
    // The blocks saved with layer 2 were cut off as well, so the fresh object still differs from
    // them.
    EXPECT_NE(Blocs(*autres), blocs);
}

TEST_F(DocumentBDDTest, TheOperationNumberFollowsTheElementsRead) {
    auto a = NouvelleBase();
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(Ajouter<ElemA>(*a, i), 0u);
    for (uint32_t id = 1; id <= 5; ++id)
        a->GetElem(id)->SetNaissance(5 + (id - 1) * 5);  // 5 to 25
    // The death at 40 lies above the last birth, 25, so a reader that looked only at births would
    // give a different number.
    a->GetElem(5)->SetDeces(40);
    a->Unlock();
    Sauver(*a, "n.kiv");
    auto b = NouvelleBase();
    ASSERT_EQ(Ouvrir(*b, "n.kiv"), 0);
    // The highest operation found, birth or death, becomes the current one, and the reserve stands
    // one above it. A lower number would date new elements before changes already recorded in the
    // file.
    EXPECT_EQ(b->GetNOFonc(), 40u);
    EXPECT_EQ(b->GetNOFoncReserve(), 41u);
    const uint32_t id = Ajouter<ElemA>(*b, 9, true, 1);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(b->GetElem(id)->GetNaissance(), 40u);
    b->Unlock();
}

TEST_F(DocumentBDDTest, FailedParameterBlocksAlertOnceAndTheRestReads) {
    auto a = NouvelleBase();
    Remplir(*a);
    int32_t s = 0;
    prefs->DoNeedDiskSpaceParam(s);
    Fabriquer("f.kiv", [&](TKivFile& f) {
        Environnement(f);
        // The chunk says fewer bytes than its block size needs.
        f.Write(ChunkTag::kPRM8);
        // The content needs 218 + s bytes and the chunk announces 10 fewer. The block size word
        // inside still says s, so the blocks cannot fit.
        f.Write(int32_t(218 + s - 10));
        DocumentBDD::WriteAnnexParam(*a, &f);
        int32_t p = 0;
        f.GetDataMark(&p);
        // Takes the last 10 bytes off the file too, so that the length announced agrees with the
        // bytes present and the next chunk begins where the reader expects it.
        f.SetDataLength(p - 10);
        f.SetDataMark(p - 10, pf::fsFromStart);
        f.Write(FourCC("QQQQ"));  // unknown, but already reported
        f.Write(int32_t(0));
        a->GetAnnexe(Annexe::kHachure)->WriteListe(&f, FourCC("HAC1"));
        f.Write(ChunkTag::kFini);
    });
    auto siennes = NouvellesPrefs();
    const Octets blocs = Blocs(*siennes);
    gPrefsCourantes = siennes.get();
    ScriptedUser user;
    // One answer for two causes: the failed parameter chunk and the unknown tag after it must lead
    // to a single alert for the whole read.
    user->ScriptAlert();
    auto b = NouvelleBase();
    ASSERT_EQ(Ouvrir(*b, "f.kiv", kDoc), 0);
    EXPECT_EQ(user->alerts.size(), 1u);
    EXPECT_EQ(Blocs(*siennes), blocs);
    EXPECT_EQ(b->commandeActive, 0);  // nothing of the chunk is taken
    // The list behind both faulty chunks still reads, which shows that neither one stops the read
    // or shifts its position.
    EXPECT_EQ(Valeurs(b->GetAnnexe(Annexe::kHachure)).size(), 2u);
}

TEST_F(DocumentBDDTest, BlocksOfAnotherSizeAreSkipped) {
    auto a = NouvelleBase();
    Remplir(*a);
    Fabriquer("s.kiv", [&](TKivFile& f) {
        Environnement(f);
        f.Write(ChunkTag::kPRM8);
        // 218 bytes of annex, whose last 4 are the block size word, and 6 bytes standing for the
        // blocks.
        f.Write(int32_t(218 + 6));
        // The annex without the size word and blocks, then 6 bytes of
        // blocks of another program.
        const auto path = Chemin("annexe.tmp");
        {
            // While the pointer is null WriteAnnexParam writes no blocks, which gives the bare
            // annex. The pointer must be set again before the lambda ends, because the rest of the
            // test expects the fixture's object.
            gPrefsCourantes = nullptr;
            TKivFile t;
            t.Specify(path);
            t.CreateFile();
            t.OpenDataFork(pf::fsRdWrPerm);
            DocumentBDD::WriteAnnexParam(*a, &t);
            t.CloseDataFork();
            gPrefsCourantes = prefs.get();
        }
        Octets annexe = LireOctets(path);
        ASSERT_EQ(annexe.size(), 218u);
        // Takes the annex without its last 4 bytes and writes another size word in their place:
        // 214 + 4 + 6 = 224, the length announced above.
        f.Write(annexe.data(), 214);
        f.Write(int32_t(6));
        f.Write("123456", 6);
        f.Write(ChunkTag::kFini);
    });
    auto siennes = NouvellesPrefs();
    const Octets blocs = Blocs(*siennes);
    gPrefsCourantes = siennes.get();
    // No alert is scripted: blocks of a different size are passed over silently.
    ScriptedUser user;
    auto b = NouvelleBase();
    ASSERT_EQ(Ouvrir(*b, "s.kiv", kDoc), 0);
    EXPECT_EQ(Blocs(*siennes), blocs);
    // The annex fields are taken although the blocks are skipped. In the previous test, where the
    // chunk itself is too short, nothing is taken.
    EXPECT_EQ(b->commandeActive, 1234);
}

// Framing that cannot be trusted fails the read with a code and leaves the
// database's elements as they were.
TEST_F(DocumentBDDTest, BrokenElementFramingFailsAndKeepsTheElements) {
    auto a = NouvelleBase();
    ASSERT_NE(Ajouter<ElemA>(*a, 1), 0u);
    struct Cas {
        const char* quoi;
        int32_t longueur;  // chunk length
        int32_t nombre;    // record count
        int32_t recLongueur;
    };
    int32_t size = 0;
    DocumentBDD::DoNeedDataDiskSpace(*a, size);
    // rec becomes the full stored size of the record, type and length words included. The length
    // word counts only what follows it, so rec - 8 is the correct value in the cases below.
    int32_t rec = 0;
    a->GetElem(1)->DoNeedDiskSpace(rec);
    a->GetElem(1)->DoNeedDiskSpaceHistoriques(rec);
    a->Unlock();
    const Cas cas[] = {
        {"chunk longer than the file", size - 8 + 1000, 1, rec - 8},
        {"negative chunk length", -5, 1, rec - 8},
        {"count beyond the chunk", size - 8, 1000000, rec - 8},
        {"negative count", size - 8, -1, rec - 8},
        {"record longer than the chunk", size - 8, 1, rec - 8 + 4000},
        {"record shorter than its size word", size - 8, 1, 3},
        {"record length negative", size - 8, 1, -100},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        Fabriquer("c.kiv", [&](TKivFile& f) {
            Environnement(f);
            f.Write(ChunkTag::kDonnees);
            // The chunk length and the count are written wrong here at once; the record length is
            // patched afterwards, because WriteElemBase writes the correct one itself.
            f.Write(c.longueur);
            f.Write(c.nombre);
            a->GetElem(1)->WriteElemBase(&f);
            a->Unlock();
            f.Write(ChunkTag::kFini);
        });
        // Patch the record length.
        Octets bytes = LireOctets(Chemin("c.kiv"));
        // File header 32, environment tag and length 8, its record 148, then 12 for the tag,
        // length and count of the element chunk and 4 for the record's type: the length word is at
        // 204.
        const size_t at = 32 + 8 + 148 + 12 + 4;
        std::memcpy(&bytes[at], &c.recLongueur, 4);
        EcrireOctets(Chemin("c.kiv"), bytes);

        auto b = NouvelleBase();
        // An element already in the target: it must still be there after the refusal, alone and
        // with its value.
        ASSERT_NE(Ajouter<ElemA>(*b, 77), 0u);
        EXPECT_NE(Ouvrir(*b, "c.kiv"), 0);
        ASSERT_EQ(b->GetNbElem(), 1u);
        EXPECT_EQ(static_cast<ElemA*>(b->GetElem(1))->valeur, 77);
        b->Unlock();
    }
}

TEST_F(DocumentBDDTest, ARecordThatReadsPastItsLengthIsDead) {
    auto a = NouvelleBase();
    ASSERT_NE(Ajouter<ElemA>(*a, 1), 0u);
    ASSERT_NE(Ajouter<ElemA>(*a, 2), 0u);
    Fabriquer("r.kiv", [&](TKivFile& f) {
        Environnement(f);
        int32_t size = 0;
        DocumentBDD::DoNeedDataDiskSpace(*a, size);
        // The first record claims 20 bytes fewer than it holds, and its
        // variable part a count the file cannot hold; the chunk is cut to
        // match.
        f.Write(ChunkTag::kDonnees);
        // size - 8 would be the correct length; 20 less matches the bytes by which the first
        // record is shortened below.
        f.Write(size - 8 - 20);
        f.Write(int32_t(2));
        int32_t debut = 0;
        f.GetDataMark(&debut);
        a->GetElem(1)->WriteElemBase(&f);
        int32_t fin = 0;
        f.GetDataMark(&fin);
        // The bytes from debut to fin, less the type and length words and less 20. For a record of
        // 100 bytes len is 72, where 92 would be correct.
        const int32_t len = fin - debut - 8 - 20;
        f.SetDataMark(debut + 4, pf::fsFromStart);
        f.Write(len);
        // The sum equals debut + 8 + len, the end the first record now claims. With 100 bytes from
        // 200 on, that is 280, so the second record overwrites the last 20 bytes of the first.
        f.SetDataMark(debut + 12 + len - 4, pf::fsFromStart);
        a->GetElem(2)->WriteElemBase(&f);
        a->Unlock();
        f.Write(ChunkTag::kFini);
        int32_t end = 0;
        f.GetDataMark(&end);
        // Cuts the file right behind the closing tag, so that nothing of an earlier write remains
        // after it.
        f.SetDataLength(end);
    });
    auto b = NouvelleBase();
    ASSERT_EQ(Ouvrir(*b, "r.kiv"), 0);
    ASSERT_EQ(b->GetNbElem(), 2u);
    EXPECT_TRUE(b->GetElem(1)->Is(ElemFlag::kMort));
    // The second record is whole, so the reader must have gone to the end given by the length word
    // and not to where decoding the first one stopped.
    EXPECT_EQ(static_cast<ElemA*>(b->GetElem(2))->valeur, 2);
    b->Unlock();
}

// An element chunk of megabytes is read ahead while its records are
// decoded: it reads as written, and cut anywhere it fails with a code and
// leaves the database the elements it held.
TEST_F(DocumentBDDTest, ALargeElementChunkReadsAheadAndFailsCutAsAnyOther) {
    auto a = NouvelleBase();
    constexpr int kNb = 14000;
    for (int i = 0; i < kNb; ++i)
        ASSERT_NE(Ajouter<ElemA>(*a, i, i % 4 != 0), 0u);
    const Octets premier = Sauver(*a, "a.kiv");
    // Checks that the file is large enough for the read-ahead to take part; below this size the
    // test would only repeat the smaller ones.
    ASSERT_GT(premier.size(), size_t(2 * TKivFile::kAnticipationMin));

    auto b = NouvelleBase();
    ASSERT_EQ(Ouvrir(*b, "a.kiv"), 0);
    ASSERT_EQ(b->GetNbElem(), uint32_t(kNb));
    for (int i = 0; i < kNb; ++i) {
        auto* e = static_cast<ElemA*>(b->GetElem(uint32_t(i + 1)));
        ASSERT_FALSE(e->Is(ElemFlag::kMort)) << i;
        ASSERT_EQ(e->valeur, i);
        ASSERT_EQ(e->HasHistorique(), i % 4 != 0) << i;
    }
    b->Unlock();
    EXPECT_EQ(Sauver(*b, "b.kiv"), premier);

    // Cut within the elements, which take all but the file's last bytes;
    // then in what follows them.
    for (size_t n : {premier.size() / 3, premier.size() / 2 + 5, premier.size() - 1}) {
        SCOPED_TRACE(n);
        EcrireOctets(Chemin("t.kiv"), Octets(premier.begin(), premier.begin() + static_cast<std::ptrdiff_t>(n)));
        auto c = NouvelleBase();
        ASSERT_NE(Ajouter<ElemA>(*c, 77, false), 0u);
        EXPECT_NE(Ouvrir(*c, "t.kiv"), 0);
        // When only the last byte is missing, the element chunk is complete and just the closing
        // tag is cut. The read must still fail, but the test makes no claim about which elements
        // remain.
        if (n < premier.size() - 1) {
            ASSERT_EQ(c->GetNbElem(), 1u);
            EXPECT_EQ(static_cast<ElemA*>(c->GetElem(1))->valeur, 77);
            c->Unlock();
        }
    }
}

TEST_F(DocumentBDDTest, EveryTruncationFailsWithACode) {
    auto a = NouvelleBase();
    Remplir(*a);
    const Octets good = Sauver(*a, "a.kiv");
    // Tries each length below 300, which covers the file header and the environment record and
    // reaches into the next chunk, then each 13th. The full length is left out because it is the
    // one that must succeed.
    for (size_t n = 0; n < good.size(); n += (n < 300 ? 1 : 13)) {
        EcrireOctets(Chemin("t.kiv"), Octets(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)));
        auto b = NouvelleBase();
        EXPECT_NE(Ouvrir(*b, "t.kiv"), 0) << n;
    }
    // Also after a refused read the global record must be back at the current version.
    EXPECT_EQ(gFileEntete.GetVersion(), 3);
}

// The database holds what the file holds: a body without an element chunk
// (one whose tag was damaged, say) leaves none of the elements held before.
TEST_F(DocumentBDDTest, ABodyWithoutElementsLeavesNoneOfThoseHeld) {
    Fabriquer("e.kiv", [&](TKivFile& f) {
        Environnement(f);
        f.Write(ChunkTag::kFini);
    });
    auto b = NouvelleBase();
    ASSERT_NE(Ajouter<ElemA>(*b, 77), 0u);
    ASSERT_EQ(Ouvrir(*b, "e.kiv"), 0);
    // Unlike a failed read, which keeps the 77, a body that is complete but has no elements
    // empties the database.
    EXPECT_EQ(b->GetNbElem(), 0u);
    // The read must also give back any lock it took, although no element chunk was there to
    // process.
    EXPECT_FALSE(b->IsLocked());
}

// Three damaged bytes in a saved body: the reader either answers a code, or
// leaves a database of live records of the kinds that were saved, none of
// the elements it held before, and a whole that saves and reads back to the
// same bytes. The sanitizers watch for overruns. Both outcomes occur among
// the damaged files.
TEST_F(DocumentBDDTest, DamagedBytesNeverOverrun) {
    auto a = NouvelleBase();
    Remplir(*a);
    const Octets good = Sauver(*a, "a.kiv");
    // The fixed seed produces the same 300 files on each run, so a failing i can be reproduced.
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        // Drops the low 8 bits, which in a generator of this form repeat after short periods.
        return seed >> 8;
    };
    int refuses = 0;
    int lus = 0;
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        Octets bad = good;
        // Positions start at 32, so the file header stays intact and the damage reaches the body,
        // where the decoding takes place. Two draws may hit the same byte or give it its old
        // value.
        for (int k = 0; k < 3; ++k)
            bad[32 + next() % (bad.size() - 32)] = static_cast<unsigned char>(next());
        EcrireOctets(Chemin("x.kiv"), bad);
        auto b = NouvelleBase();
        ASSERT_NE(Ajouter<ElemA>(*b, 77, false), 0u);
        if (Ouvrir(*b, "x.kiv") != 0) {
            ++refuses;
            continue;
        }
        ++lus;
        // What was held is gone; every live record is one of the saved kinds.
        for (uint32_t id = 1; id <= b->GetNbElem(); ++id) {
            ElemBase* e = b->GetElem(id);
            ASSERT_NE(e, nullptr) << id;
            EXPECT_EQ(e->GetBase(), b.get()) << id;
            // Dead records are passed over: one the reader could not decode remains in the list as
            // a dead one, and its type is not checked.
            if (e->Is(ElemFlag::kMort))
                continue;
            const int32_t t = e->GetType();
            EXPECT_TRUE(t == ElemA::kType || t == ElemSalle::kType || t == ElemCote::kType) << id << " " << t;
            if (t == ElemA::kType) {
                EXPECT_NE(static_cast<ElemA*>(e)->valeur, 77) << id;
            }
        }
        b->Unlock();
        // What was read saves, and reads back to the same records.
        const Octets une = Sauver(*b, "y.kiv");
        auto c = NouvelleBase();
        ASSERT_EQ(Ouvrir(*c, "y.kiv"), 0);
        ASSERT_EQ(c->GetNbElem(), b->GetNbElem());
        for (uint32_t id = 1; id <= c->GetNbElem(); ++id) {
            EXPECT_EQ(c->GetElem(id)->GetType(), b->GetElem(id)->GetType()) << id;
            EXPECT_EQ(c->GetElem(id)->Is(ElemFlag::kMort), b->GetElem(id)->Is(ElemFlag::kMort)) << id;
        }
        b->Unlock();
        c->Unlock();
        EXPECT_EQ(Sauver(*c, "z.kiv"), une);
    }
    // Both counts must be above zero, otherwise the loop would have exercised only one of the two
    // outcomes.
    EXPECT_GT(refuses, 0);
    EXPECT_GT(lus, 0);
}

TEST_F(DocumentBDDTest, TheHeaderTestDecidesWhatIsRead) {
    auto a = NouvelleBase();
    ASSERT_NE(Ajouter<ElemA>(*a, 1), 0u);
    // The last argument true makes the save write the page layout kind in the first header word.
    ASSERT_EQ(DocumentBDD::SaveDocument(*a, Chemin("l.kiv"), true), 0);
    const Octets good = LireOctets(Chemin("l.kiv"));
    // A page layout: 'KFLY' first (stored reversed), read like a drawing.
    EXPECT_EQ(std::string(good.begin(), good.begin() + 4), "YLFK");
    struct Cas {
        const char* quoi;
        // Index of the 4-byte word in the header; -1 leaves the header as it was saved.
        int mot;            // header word changed
        const char* valeur; // as written in reading order
        bool lu;
    };
    // The cases show which words count: the first may differ, the next three may not, and a change
    // in word 4 alone is accepted.
    const Cas cas[] = {
        {"as saved", -1, nullptr, true},
        {"another kind of document", 0, "ABCD", true},
        {"another creator", 1, "KIV2", false},
        {"not a data file", 2, "PICT", false},
        {"another first version word", 3, "0002", false},
        {"a newer second word only", 4, "2001", true},
        {"newer in the three words", 4, "2001", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        Octets bytes = good;
        if (c.mot >= 0) {
            const uint32_t v = FourCC(reinterpret_cast<const char(&)[5]>(*c.valeur));
            std::memcpy(&bytes[size_t(c.mot) * 4], &v, 4);
        }
        // The loop replaces words 4, 5 and 6 by "9999", so the "2001" already written from the
        // table does not survive. Only with all three words newer is the file refused.
        if (std::string(c.quoi) == "newer in the three words") {
            for (int m = 4; m <= 6; ++m) {
                const uint32_t v = FourCC("9999");
                std::memcpy(&bytes[size_t(m) * 4], &v, 4);
            }
        }
        EcrireOctets(Chemin("h.kiv"), bytes);
        auto b = NouvelleBase();
        const int16_t err = Ouvrir(*b, "h.kiv");
        if (c.lu) {
            EXPECT_EQ(err, 0);
            EXPECT_EQ(b->GetNbElem(), 1u);
        } else {
            EXPECT_EQ(err, -1);
            EXPECT_EQ(b->GetNbElem(), 0u);
        }
    }
}

TEST_F(DocumentBDDTest, AFailedSaveLeavesTheOldDocument) {
    auto a = NouvelleBase();
    Remplir(*a);
    const Octets before = Sauver(*a, "a.kiv");
    ASSERT_NE(Ajouter<ElemA>(*a, 50), 0u);
    // The new file cannot be made beside the old one.
    std::filesystem::create_directories(dir / "a.kiv.kivsave" / "x");
    // The name of the temporary file is taken by a directory that is not empty, so it can be
    // neither opened as a file nor removed by a plain delete. The save has to fail before it
    // touches the old document.
    EXPECT_NE(DocumentBDD::SaveDocument(*a, Chemin("a.kiv"), false), 0);
    EXPECT_EQ(LireOctets(Chemin("a.kiv")), before);
    // The element added after the first save is still unsaved, so the database must go on saying
    // so.
    EXPECT_TRUE(a->IsModified());
}

// A kind whose stored size and written bytes disagree would make the file
// unreadable: the save fails and the old file stays.
class ElemMenteur : public ElemA {
public:
    static constexpr int32_t kType = 0x7E77;
    int32_t GetType() override { return kType; }
    // Announces 4 bytes more than the inherited writing produces; nothing else differs from ElemA.
    void DoNeedDiskSpace(int32_t& s) override { ElemA::DoNeedDiskSpace(s); s += 4; }
};

TEST_F(DocumentBDDTest, AnInconsistentRecordFailsTheSave) {
    // This kind is registered for this test alone, and the last line of the test withdraws it
    // again.
    Enregistrer<ElemMenteur>();
    auto a = NouvelleBase();
    ASSERT_NE(Ajouter<ElemA>(*a, 1), 0u);
    const Octets before = Sauver(*a, "a.kiv");
    ASSERT_NE(Ajouter<ElemMenteur>(*a, 2), 0u);
    EXPECT_NE(DocumentBDD::SaveDocument(*a, Chemin("a.kiv"), false), 0);
    EXPECT_EQ(LireOctets(Chemin("a.kiv")), before);
    // The refused save also removes its partly written temporary file.
    EXPECT_FALSE(std::filesystem::exists(Chemin("a.kiv.kivsave")));
    ElemFabrique::Retirer(ElemMenteur::kType);
}

TEST_F(DocumentBDDTest, TheEnvironmentWordCountMustFitItsChunk) {
    Fabriquer("e.kiv", [&](TKivFile& f) {
        f.Write(ChunkTag::kEnvironnement);
        f.Write(FileEntete::kTailleDisque);
        char text[32] = {};
        f.Write(text, 32);
        // The record has its correct size, 32 + 4 + 28 * 4 = 148 bytes, and only this count is
        // wrong. A reader that followed it would run 972 words past the chunk.
        f.Write(int32_t(1000));  // words beyond the chunk
        for (int i = 0; i < 28; ++i)
            f.Write(int32_t(2));
        f.Write(ChunkTag::kFini);
    });
    auto b = NouvelleBase();
    EXPECT_EQ(Ouvrir(*b, "e.kiv"), pf::eofErr);
    EXPECT_EQ(gFileEntete.GetVersion(), 3);
}

TEST_F(DocumentBDDTest, ThePreferenceListPartHoldsTheThreeStyleLists) {
    auto a = NouvelleBase();
    Remplir(*a);
    Fabriquer("l.kiv", [&](TKivFile& f) { DocumentBDD::WriteListePref(*a, &f); });
    Octets bytes = LireOctets(Chemin("l.kiv"));
    // Drops the file header, so that the offsets below count from the first chunk.
    bytes.erase(bytes.begin(), bytes.begin() + 32);
    // STX1, SCO1, HAC1 and FINI.
    std::vector<uint32_t> tags;
    size_t at = 0;
    while (at + 4 <= bytes.size()) {
        uint32_t t;
        std::memcpy(&t, &bytes[at], 4);
        tags.push_back(t);
        // The closing tag has no length word, so the walk must stop before it reads one. For the
        // other chunks the next tag lies 8 bytes of tag and length plus the content further on.
        if (t == ChunkTag::kFini)
            break;
        int32_t len;
        std::memcpy(&len, &bytes[at + 4], 4);
        at += 8 + size_t(len);
    }
    EXPECT_EQ(tags, (std::vector<uint32_t>{FourCC("STX1"), FourCC("SCO1"), FourCC("HAC1"), ChunkTag::kFini}));
}

}  // namespace

#include "database/ListesPreferenceBDD.h"
#include "values/PreferenceDocFichier.h"

namespace {

// The database that the preference file code is given for its style lists. It is not owned, and a
// test moves it between the save and the restore.
BaseDD* gBaseDuDoc = nullptr;
BaseDD* BaseDeTest(TKivDoc*) { return gBaseDuDoc; }

TEST_F(DocumentBDDTest, PreferenceFilesCarryTheStylesOfTheDatabase) {
    InstallerListesPreference(&BaseDeTest);
    auto a = NouvelleBase();
    Remplir(*a);
    gBaseDuDoc = a.get();
    ASSERT_EQ(PreferenceDocFichier::SaveDocumentPrefs(*prefs, "tempPref"), 0);

    auto b = NouvelleBase();
    // From here on the styles go to b. With the pointer still on a, the restore would write back
    // into the database they came from.
    gBaseDuDoc = b.get();
    auto autres = NouvellesPrefs();
    EXPECT_EQ(PreferenceDocFichier::RestoreDocumentPrefs(*autres, "tempPref"), 0);
    EXPECT_EQ(Blocs(*autres), Blocs(*prefs));
    // The three style lists came with it, no other list.
    EXPECT_EQ(Valeurs(b->GetAnnexe(Annexe::kStyleTxt)).size(), 2u);
    EXPECT_EQ(Valeurs(b->GetAnnexe(Annexe::kStyleCot)).size(), 2u);
    EXPECT_EQ(Valeurs(b->GetAnnexe(Annexe::kHachure)).size(), 2u);
    // b keeps the one record it was created with, although the source has two: this list does not
    // travel with the preferences.
    EXPECT_EQ(Valeurs(b->GetAnnexe(Annexe::kEnvTrv)).size(), 1u);
    // The installed function is global and the databases are locals, so both the function and the
    // pointer are cleared before the test ends.
    InstallerListesPreference(nullptr);
    gBaseDuDoc = nullptr;
}

// A preference file refused as a whole leaves the document's styles as they
// were, even when its style lists themselves read: the lists are read into
// the document only once the rest of the file is known sound.
TEST_F(DocumentBDDTest, ARefusedPreferenceFileLeavesTheStylesOfTheDatabase) {
    InstallerListesPreference(&BaseDeTest);
    auto a = NouvelleBase();
    Remplir(*a);
    gBaseDuDoc = a.get();
    ASSERT_EQ(PreferenceDocFichier::SaveDocumentPrefs(*prefs, "tempPref"), 0);
    const Octets sain = LireOctets(PreferenceDocFichier::Chemin("tempPref"));
    ASSERT_GT(sain.size(), 8u);

    struct Cas {
        const char* nom;
        Octets octets;
    };
    Octets sansFin(sain.begin(), sain.end() - 4);  // the last 'FINI' gone
    Octets autreFin = sain;
    // Words are stored in reversed byte order, so the last byte is the F of FINI. Flipping this
    // bit turns 0x46 into 0x66, a small f: the length is unchanged but the tag is another one.
    autreFin[autreFin.size() - 1] ^= 0x20;  // another tag in its place
    const Cas cas[] = {{"without its end", sansFin}, {"another end", autreFin}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EcrireOctets(PreferenceDocFichier::Chemin("abime"), c.octets);
        auto b = NouvelleBase();
        gBaseDuDoc = b.get();
        // Taken from the new database before the restore, as it already has records of its own; an
        // empty list would be the wrong thing to expect.
        const auto txt = Valeurs(b->GetAnnexe(Annexe::kStyleTxt));
        const auto cot = Valeurs(b->GetAnnexe(Annexe::kStyleCot));
        const auto hac = Valeurs(b->GetAnnexe(Annexe::kHachure));
        auto autres = NouvellesPrefs();
        EXPECT_NE(PreferenceDocFichier::RestoreDocumentPrefs(*autres, "abime"), 0);
        EXPECT_EQ(Valeurs(b->GetAnnexe(Annexe::kStyleTxt)), txt);
        EXPECT_EQ(Valeurs(b->GetAnnexe(Annexe::kStyleCot)), cot);
        EXPECT_EQ(Valeurs(b->GetAnnexe(Annexe::kHachure)), hac);
    }
    // The sound file still brings them.
    auto b = NouvelleBase();
    gBaseDuDoc = b.get();
    auto autres = NouvellesPrefs();
    EXPECT_EQ(PreferenceDocFichier::RestoreDocumentPrefs(*autres, "tempPref"), 0);
    EXPECT_EQ(Valeurs(b->GetAnnexe(Annexe::kStyleTxt)).size(), 2u);
    InstallerListesPreference(nullptr);
    gBaseDuDoc = nullptr;
}

}  // namespace

namespace {

// Each older parameter chunk is a prefix of the current one: its version
// sets the fields it holds and leaves the others.
TEST_F(DocumentBDDTest, OlderParameterChunksSetTheirFieldsOnly) {
    auto a = NouvelleBase();
    Remplir(*a);
    // Must come after Remplir, which writes through this pointer.
    gPrefsCourantes = nullptr;  // an annex without blocks: 218 bytes
    const auto tmp = Chemin("annexe.tmp");
    {
        TKivFile t;
        t.Specify(tmp);
        ASSERT_EQ(t.CreateFile(), 0);
        ASSERT_EQ(t.OpenDataFork(pf::fsRdWrPerm), 0);
        ASSERT_EQ(DocumentBDD::WriteAnnexParam(*a, &t), 0);
        t.CloseDataFork();
    }
    const Octets annexe = LireOctets(tmp);
    ASSERT_EQ(annexe.size(), 218u);
    // Content length of each version, indexed by v; entry 0 is only a filler, because the versions
    // start at 1.
    const int32_t tailles[] = {0, 4, 13, 62, 86, 210, 214, 218};
    for (int v = 1; v <= 7; ++v) {
        SCOPED_TRACE(v);
        Fabriquer("o.kiv", [&](TKivFile& f) {
            Environnement(f);
            // The last letter of a tag is its lowest byte, so adding v - 1 steps through PRM1 to
            // PRM7.
            f.Write(FourCC("PRM1") + uint32_t(v - 1));
            f.Write(tailles[v]);
            f.Write(annexe.data(), tailles[v]);
            f.Write(ChunkTag::kFini);
        });
        auto b = NouvelleBase();
        ASSERT_EQ(Ouvrir(*b, "o.kiv"), 0);
        // Compares two truth values, so it checks both directions: from version 2 on the colour
        // must be read, and in version 1 it must not be.
        EXPECT_EQ(b->GetCouleurFond() == 0xABCDEFu, v >= 2);
        EXPECT_EQ(b->boiteAccVisible == 1, v >= 3);
        EXPECT_EQ(b->echelleImpression.Get() == 50.0, v >= 4);
        EXPECT_EQ(b->photo.denominateur == 200, v >= 5);
        EXPECT_EQ(b->commandeActive == 1234, v >= 6);

        // A chunk too short for its version fails the read and sets nothing.
        Fabriquer("o.kiv", [&](TKivFile& f) {
            Environnement(f);
            f.Write(FourCC("PRM1") + uint32_t(v - 1));
            // One byte short and consistent with the content written, so the only fault is that
            // the version's fields do not fit. For v = 1 the chunk holds 3 bytes.
            f.Write(tailles[v] - 1);
            f.Write(annexe.data(), tailles[v] - 1);
            f.Write(ChunkTag::kFini);
        });
        auto c = NouvelleBase();
        EXPECT_EQ(Ouvrir(*c, "o.kiv"), pf::eofErr);
        EXPECT_NE(c->GetCouleurFond(), 0xABCDEFu);
    }
}

}  // namespace

namespace {

// The bytes of a saved drawing: the header words, then every chunk in the
// order a reader of other programs expects, the environment record laid out
// word by word, and the bare 'FINI' closing the file.
TEST_F(DocumentBDDTest, TheBodyHoldsItsChunksInOrder) {
    auto a = NouvelleBase();
    Remplir(*a);
    const Octets b = Sauver(*a, "o.kiv");
    // Copies the word out, because the offset need not be aligned for a direct read. Beyond the
    // end it reports a failure and returns 0, so a damaged walk does not read outside the buffer.
    auto mot = [&](size_t at) {
        uint32_t v = 0;
        EXPECT_LE(at + 4, b.size());
        if (at + 4 <= b.size())
            std::memcpy(&v, &b[at], 4);
        return v;
    };
    const uint32_t entete[8] = {FourCC("KF01"), FourCC("KIV1"), FourCC("DATA"), FourCC("0001"),
                                FourCC("2000"), FourCC("0006"), FourCC("0008"), 0};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(mot(4 * i), entete[i]) << i;
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "10FK");

    std::vector<uint32_t> tags;
    // Starts behind the header: KF01 and DATA occur there as plain words and again in the body as
    // chunk tags.
    size_t at = 32;
    while (at + 4 <= b.size()) {
        const uint32_t t = mot(at);
        tags.push_back(t);
        if (t == ChunkTag::kFini) {
            at += 4;
            break;
        }
        const int32_t len = int32_t(mot(at + 4));
        if (t == ChunkTag::kEnvironnement) {
            EXPECT_EQ(len, 148);
            // "Mmm dd yyyy" (a blank before a day below 10), zeros to 32.
            const std::string date(reinterpret_cast<const char*>(&b[at + 8]), 11);
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(date[0])) && date[3] == ' ' && date[6] == ' ' &&
                        (date[4] == ' ' || std::isdigit(static_cast<unsigned char>(date[4]))) &&
                        std::isdigit(static_cast<unsigned char>(date[5])) &&
                        std::isdigit(static_cast<unsigned char>(date[10])))
                << date;
            for (size_t i = 11; i < 32; ++i)
                EXPECT_EQ(b[at + 8 + i], 0) << i;
            // The record has 148 bytes; after 32 of text and 4 of count, 112 remain, which is 28
            // words.
            EXPECT_EQ(mot(at + 8 + 32), 28u);  // words behind the count
            EXPECT_EQ(mot(at + 8 + 36), 3u);   // format version
            EXPECT_EQ(mot(at + 8 + 140), 0u);
            EXPECT_EQ(mot(at + 8 + 144), 0u);
        }
        if (t == ChunkTag::kPRM8) {
            int32_t blocs = 0;
            prefs->DoNeedDiskSpaceParam(blocs);
            EXPECT_EQ(len, 218 + blocs);
            // The word at 214 closes the fixed 218 bytes, and the blocks follow it directly.
            EXPECT_EQ(int32_t(mot(at + 8 + 214)), blocs);  // the block size word
        }
        if (t == ChunkTag::kDonnees) {
            EXPECT_EQ(mot(at + 8), 4u);  // record count, the dead one included
        }
        at += 8 + size_t(len);
    }
    // Nothing may follow the closing tag, which counts 4 bytes as it has no length word.
    EXPECT_EQ(at, b.size());
    EXPECT_EQ(tags, (std::vector<uint32_t>{FourCC("KF01"), FourCC("PRM8"), FourCC("ENV1"), FourCC("CUT2"),
                                           FourCC("ACC1"), FourCC("HUI1"), FourCC("AC21"), FourCC("CAL1"),
                                           FourCC("STX1"), FourCC("SCO1"), FourCC("RCAL"), FourCC("DLS5"),
                                           FourCC("HAC1"), FourCC("DATA"), FourCC("FINI")}));
}

}  // namespace

namespace {

TEST_F(DocumentBDDTest, ALibraryIsReadWholeIntoADatabaseOfItsOwn) {
    auto source = NouvelleBase();
    Remplir(*source);
    Sauver(*source, "lib.kiv");
    BaseDD* lue = nullptr;
    ASSERT_EQ(DocumentBDD::LireBaseDetachee(Chemin("lib.kiv"), &lue), 0);
    ASSERT_NE(lue, nullptr);
    // LireBaseDetachee hands over a database that the caller must delete; the unique_ptr does so
    // even when a later check fails.
    std::unique_ptr<BaseDD> garde(lue);
    EXPECT_EQ(lue->GetNbElem(), source->GetNbElem());
    EXPECT_EQ(lue->boiteAccMax, XPoint3(4, 5, 6));
    EXPECT_FALSE(lue->IsLocked());
}

TEST_F(DocumentBDDTest, ALibraryPathIsCheckedBeforeItIsRead) {
    auto source = NouvelleBase();
    Remplir(*source);
    const Octets octets = Sauver(*source, "lib.kiv");
    // A truncated library is a failure, not a partial database.
    {
        std::ofstream f(Chemin("court.kiv"), std::ios::binary);
        f.write(reinterpret_cast<const char*>(octets.data()), std::streamsize(octets.size() / 2));
    }
    // A sparse file over the size limit.
    {
        std::ofstream f(Chemin("enorme.kiv"), std::ios::binary);
    }
    // Sets the size to one byte over the limit without writing any content, so the refusal of a
    // too large file can be tested quickly.
    std::filesystem::resize_file(Chemin("enorme.kiv"), DocumentBDD::kTailleMaxBibliotheque + 1);
    std::filesystem::create_directory(Chemin("dossier.kiv"));
    struct Cas {
        const char* nom;
        int16_t code;  // 1: any failure
    };
    const Cas cas[] = {{"absent.kiv", -43}, {"dossier.kiv", -1}, {"enorme.kiv", -1}, {"court.kiv", 1}};
    for (const Cas& c : cas) {
        // Starts from a pointer that is neither null nor a database, so the null check at the end
        // proves that the call itself clears the result on failure.
        BaseDD* lue = reinterpret_cast<BaseDD*>(&gDocumentFactice);
        const int16_t code = DocumentBDD::LireBaseDetachee(Chemin(c.nom), &lue);
        if (c.code == 1)
            EXPECT_NE(code, 0) << c.nom;
        else
            EXPECT_EQ(code, c.code) << c.nom;
        EXPECT_EQ(lue, nullptr) << c.nom;
    }
}

TEST_F(DocumentBDDTest, ALibraryBeingReadCannotBeReadAgainThroughAnyPath) {
    auto source = NouvelleBase();
    Sauver(*source, "lib.kiv");
    std::filesystem::create_symlink(Chemin("lib.kiv"), Chemin("lien.kiv"));
    BaseDD* lue = nullptr;
    {
        // Holding this object stands for a read in progress. The read through the symbolic link
        // must be refused although its path text differs.
        DocumentBDD::LectureEnCours enCours(Chemin("lib.kiv"));
        EXPECT_FALSE(enCours.DejaEnCours());
        EXPECT_EQ(DocumentBDD::LireBaseDetachee(Chemin("lien.kiv"), &lue), -1);
        EXPECT_EQ(lue, nullptr);
        DocumentBDD::LectureEnCours encore(Chemin("lien.kiv"));
        EXPECT_TRUE(encore.DejaEnCours());
    }
    // Once that read is over the library reads again.
    ASSERT_EQ(DocumentBDD::LireBaseDetachee(Chemin("lien.kiv"), &lue), 0);
    delete lue;
}

TEST_F(DocumentBDDTest, ALibraryBeingReadIsKnownUnderAnotherNameForTheSameFile) {
    auto source = NouvelleBase();
    Sauver(*source, "lib.kiv");
    // A hard link is another canonical path to the same file.
    std::filesystem::create_hard_link(Chemin("lib.kiv"), Chemin("double.kiv"));
    // Stays alive to the end of the test, so the file counts as being read when its second name is
    // tried. Resolving paths cannot connect the two names, so the check has to compare the files
    // themselves.
    DocumentBDD::LectureEnCours enCours(Chemin("lib.kiv"));
    BaseDD* lue = nullptr;
    EXPECT_EQ(DocumentBDD::LireBaseDetachee(Chemin("double.kiv"), &lue), -1);
    EXPECT_EQ(lue, nullptr);
    delete lue;
}

}  // namespace
