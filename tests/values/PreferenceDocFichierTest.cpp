/*
 * Checks that a document's preference set survives a save and a read, that a damaged, foreign or
 * missing file never leaves a half-read set, and that a failed save keeps the old file. Sets are
 * compared by the bytes their blocks write, which Blocs collects through a temporary file. Most
 * tests save a changed set, spoil the file or its surroundings, then load it into a default set,
 * where any block wrongly taken over would show. Named lists pass through a global service that
 * the fixture clears after each test.
 */
#include "values/PreferenceDocFichier.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "fakes/FichierOctets.h"
#include "platform/DataFork.h"
#include "platform/Folders.h"
#include "platform/Memory.h"
#include "values/PreferenceDoc.h"

namespace pf = kiv::platform;

namespace {

using Octets = std::vector<unsigned char>;

Octets Lire(const std::filesystem::path& p) { return LireOctets(p); }
void Ecrire(const std::filesystem::path& p, const Octets& bytes) { EcrireOctets(p, bytes); }

// The stored form of a set's blocks: two sets are equal when these are.
Octets Blocs(PreferenceDoc& prefs) {
    const std::filesystem::path p = pf::PreferenceFile("blocs.tmp");
    {
        TKivFile f;
        f.Specify(p);
        // CreateFile is expected to succeed, so a copy left by an earlier run is deleted first.
        pf::DeleteDataFile(p);
        EXPECT_EQ(f.CreateFile(), 0);
        EXPECT_EQ(f.OpenDataFork(pf::fsRdWrPerm), 0);
        // Only the parameter blocks are written, without the header and the closing tags that
        // SaveDocumentPrefs adds.
        EXPECT_EQ(prefs.WriteParam(&f), 0);
        f.CloseDataFork();
    }
    Octets out = Lire(p);
    pf::DeleteDataFile(p);
    return out;
}

std::unique_ptr<PreferenceDoc> Defauts() {
    auto p = std::make_unique<PreferenceDoc>();
    EXPECT_EQ(p->InitPreference(nullptr), 0);
    return p;
}

// A set that differs from the defaults.
std::unique_ptr<PreferenceDoc> Modifiee() {
    auto p = Defauts();
    p->fElemParam->fCalque.Set(7);
    p->fTexteParam->fCalque.Set(3);
    return p;
}

// Named lists of a test: one chunk of four bytes it writes and reads back.
class ListesTest : public ListesPreference {
public:
    // Expects the 16 bytes that WriteListePref gives: tag, length, value and the 'FINI' that
    // closes the list part. lu is set only when all of them were read, so it proves a whole list
    // part. The file's own last 'FINI' is left to the caller.
    int16_t ReadListes(TKivFile* file) override {
        uint32_t tag = 0, valeur = 0;
        int32_t len = 0;
        int16_t err = file->Read(&tag);
        if (err != 0 || tag != FourCC("STX1"))
            return err != 0 ? err : -1;
        // Results are or-ed together, so a failure stays non-zero, though the combined number need
        // not be a single error code.
        err |= file->Read(&len);
        err |= file->Read(&valeur);
        err |= file->Read(&tag);
        if (err == 0 && tag == kTagFini)
            lu = valeur;
        return err != 0 ? err : (tag == kTagFini ? 0 : -1);
    }
    int16_t WriteListePref(TKivFile* file) override {
        int16_t err = file->Write(FourCC("STX1"));
        // The byte count of the value that follows, by which a reader without this service can
        // skip the chunk.
        err |= file->Write(int32_t(4));
        err |= file->Write(ecrit);
        err |= file->Write(kTagFini);
        return err;
    }
    uint32_t ecrit = 0xCAFE;
    uint32_t lu = 0;
};

// The service is installed as a plain function, which cannot carry an object, so ListesDeTest
// finds the test's lists here.
ListesTest* gListes = nullptr;
ListesPreference* ListesDeTest(TKivDoc*) { return gListes; }

class PreferenceDocFichierTest : public ::testing::Test {
protected:
    // gListes may point at a local of the test body, which is already gone at this point, so the
    // service and the pointer are both cleared before the next test.
    void TearDown() override {
        SetListesDuDocument(nullptr);
        gListes = nullptr;
    }
    std::filesystem::path Chemin() { return PreferenceDocFichier::Chemin(PreferenceDocFile); }
};

// Colons separate folders as slashes do, and the leading :KiV: is dropped. A name that is null,
// empty or has a '..' part gives an empty path, even when its last part is ordinary, like the x of
// ":KiV:..:x".
TEST_F(PreferenceDocFichierTest, NamesMapIntoThePreferencesFolder) {
    EXPECT_EQ(PreferenceDocFichier::Chemin(":KiV:KiVUserDoc.prf"), pf::PreferenceFile("KiVUserDoc.prf"));
    EXPECT_EQ(PreferenceDocFichier::Chemin("KiVUserDocLY.prf"), pf::PreferenceFile("KiVUserDocLY.prf"));
    EXPECT_EQ(PreferenceDocFichier::Chemin("tempPref"), pf::PreferenceFile("tempPref"));
    EXPECT_TRUE(PreferenceDocFichier::Chemin(":KiV:..:x").empty());
    EXPECT_TRUE(PreferenceDocFichier::Chemin("a/../../b").empty());
    EXPECT_TRUE(PreferenceDocFichier::Chemin("").empty());
    EXPECT_TRUE(PreferenceDocFichier::Chemin(nullptr).empty());
}

TEST_F(PreferenceDocFichierTest, SavedDefaultsReadBackEqualAndTheSizeIsWhatIsWritten) {
    auto prefs = Modifiee();
    ASSERT_EQ(PreferenceDocFichier::SaveDocumentPrefs(*prefs, PreferenceDocFile), 0);
    const Octets file = Lire(Chemin());
    int32_t size = 0;
    PreferenceDocFichier::DoNeedDiskSpace(*prefs, size);
    // Header and blocks, then 'LSTP', the empty list part 'FINI' and 'FINI'.
    EXPECT_EQ(file.size(), size_t(size) + 12);

    PreferenceDoc* lue = PreferenceDocFichier::InitDocumentPrefs(nullptr, PreferenceDocFile);
    ASSERT_NE(lue, nullptr);
    EXPECT_EQ(Blocs(*lue), Blocs(*prefs));
    // Shows that the saved set really differs from the defaults, which InitDocumentPrefs would
    // also return for a file it could not read.
    EXPECT_NE(Blocs(*lue), Blocs(*Defauts()));
    EXPECT_EQ(lue->fElemParam->fCalque.Get(), 7);
    PreferenceDocFichier::ReleaseDocumentPrefs(lue);
}

TEST_F(PreferenceDocFichierTest, BadFilesGiveTheBuiltInDefaults) {
    auto prefs = Modifiee();
    ASSERT_EQ(PreferenceDocFichier::SaveDocumentPrefs(*prefs, PreferenceDocFile), 0);
    const Octets good = Lire(Chemin());
    const Octets defauts = Blocs(*Defauts());

    struct Cas {
        const char* quoi;
        Octets bytes;
    };
    std::vector<Cas> cas;
    {
        Octets b = good;
        b[12] = '2';  // fourth word '0001' -> '0002' (stored reversed)
        cas.push_back({"another version word", b});
    }
    cas.push_back({"truncated in the blocks", Octets(good.begin(), good.begin() + 100)});
    cas.push_back({"truncated before the last tag", Octets(good.begin(), good.end() - 2)});
    {
        Octets b = good;
        // The file ends with three tags of 4 bytes, so the first byte of 'LSTP' is 12 from the
        // end.
        b[b.size() - 12] ^= 0xFF;  // 'LSTP' damaged
        cas.push_back({"misplaced list tag", b});
    }
    {
        Octets b = good;
        b[b.size() - 1] ^= 0xFF;  // final 'FINI' damaged
        cas.push_back({"damaged end tag", b});
    }
    cas.push_back({"empty file", {}});
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        Ecrire(Chemin(), c.bytes);
        PreferenceDoc* lue = PreferenceDocFichier::InitDocumentPrefs(nullptr, PreferenceDocFile);
        ASSERT_NE(lue, nullptr);
        // The file was saved with layers changed to 7 and 3, and where only a tag is damaged all
        // its blocks are intact. Blocks read before the damage is found must not stay in the
        // result.
        EXPECT_EQ(Blocs(*lue), defauts);
        PreferenceDocFichier::ReleaseDocumentPrefs(lue);
    }
    pf::DeleteDataFile(Chemin());
    PreferenceDoc* sans = PreferenceDocFichier::InitDocumentPrefs(nullptr, PreferenceDocFile);
    ASSERT_NE(sans, nullptr);
    EXPECT_EQ(Blocs(*sans), defauts);
    PreferenceDocFichier::ReleaseDocumentPrefs(sans);
}

TEST_F(PreferenceDocFichierTest, AnotherHeaderIsRefusedBeforeAnyBlock) {
    auto prefs = Modifiee();
    ASSERT_EQ(PreferenceDocFichier::SaveDocumentPrefs(*prefs, PreferenceDocFile), 0);
    Octets b = Lire(Chemin());
    b[12] = '2';
    Ecrire(Chemin(), b);
    auto cible = Defauts();
    TKivFile f;
    f.Specify(Chemin());
    ASSERT_EQ(f.OpenDataFork(pf::fsRdPerm), 0);
    // Read is called directly because InitDocumentPrefs would turn the refusal into a default set.
    // The file holds changed values, so a block taken from it would show in cible.
    EXPECT_EQ(PreferenceDocFichier::Read(*cible, &f), -1);
    f.CloseDataFork();
    EXPECT_EQ(Blocs(*cible), Blocs(*Defauts()));
}

TEST_F(PreferenceDocFichierTest, RestoreKeepsTheSetWhenTheFileIsDamaged) {
    auto source = Modifiee();
    ASSERT_EQ(PreferenceDocFichier::SaveDocumentPrefs(*source, "tempPref"), 0);
    const Octets good = Lire(PreferenceDocFichier::Chemin("tempPref"));

    // A whole file is taken over.
    auto cible = Defauts();
    EXPECT_EQ(PreferenceDocFichier::RestoreDocumentPrefs(*cible, "tempPref"), 0);
    EXPECT_EQ(Blocs(*cible), Blocs(*source));

    // A file cut inside the blocks leaves every block as it was, where
    // reading block by block would have overwritten the first ones.
    Ecrire(PreferenceDocFichier::Chemin("tempPref"), Octets(good.begin(), good.begin() + good.size() / 2));
    auto intacte = Defauts();
    EXPECT_NE(PreferenceDocFichier::RestoreDocumentPrefs(*intacte, "tempPref"), 0);
    EXPECT_EQ(Blocs(*intacte), Blocs(*Defauts()));
    EXPECT_EQ(intacte->fElemParam->fCalque.Get(), Defauts()->fElemParam->fCalque.Get());

    // Unlike InitDocumentPrefs, a restore reports a missing file and does not answer with
    // defaults.
    EXPECT_EQ(PreferenceDocFichier::RestoreDocumentPrefs(*intacte, "noSuchPref"), pf::fnfErr);
}

TEST_F(PreferenceDocFichierTest, AFailedSaveLeavesTheOldFileWhole) {
    auto prefs = Modifiee();
    ASSERT_EQ(PreferenceDocFichier::SaveDocumentPrefs(*prefs, PreferenceDocFile), 0);
    const Octets before = Lire(Chemin());
    // The new file cannot be made beside the old one.
    std::filesystem::path bloque = Chemin();
    // The += lengthens the file name itself, where / would have made a child path. The folder made
    // there has content, so it cannot be removed like a plain leftover file.
    bloque += ".new";
    std::filesystem::create_directories(bloque / "x");
    auto autre = Defauts();
    EXPECT_NE(PreferenceDocFichier::SaveDocumentPrefs(*autre, PreferenceDocFile), 0);
    EXPECT_EQ(Lire(Chemin()), before);
    // Other tests save under the same name, so the blocking folder has to go.
    std::filesystem::remove_all(bloque);
}

TEST_F(PreferenceDocFichierTest, NamedListsGoThroughTheDatabaseService) {
    ListesTest listes;
    gListes = &listes;
    SetListesDuDocument(&ListesDeTest);
    auto prefs = Defauts();
    listes.ecrit = 0x12345678;
    ASSERT_EQ(PreferenceDocFichier::SaveDocumentPrefs(*prefs, PreferenceDocFile), 0);
    PreferenceDoc* lue = PreferenceDocFichier::InitDocumentPrefs(nullptr, PreferenceDocFile);
    ASSERT_NE(lue, nullptr);
    EXPECT_EQ(listes.lu, 0x12345678u);
    PreferenceDocFichier::ReleaseDocumentPrefs(lue);

    // Without the service the same file still reads: its list chunks are
    // skipped by their lengths.
    SetListesDuDocument(nullptr);
    auto cible = Defauts();
    EXPECT_EQ(PreferenceDocFichier::RestoreDocumentPrefs(*cible, PreferenceDocFile), 0);
}

TEST_F(PreferenceDocFichierTest, ScratchReadOfBlocksKeepsTheSetOnFailure) {
    auto source = Modifiee();
    const Octets blocs = Blocs(*source);
    const std::filesystem::path p = pf::PreferenceFile("prm.tmp");
    // The cut one byte short is the hardest case: nearly everything reads well, and still nothing
    // may be kept. The full length proves that the failures come from the cuts alone.
    for (size_t cut : {size_t(0), size_t(10), blocs.size() / 2, blocs.size() - 1, blocs.size()}) {
        SCOPED_TRACE(cut);
        Ecrire(p, Octets(blocs.begin(), blocs.begin() + static_cast<std::ptrdiff_t>(cut)));
        auto cible = Defauts();
        TKivFile f;
        f.Specify(p);
        ASSERT_EQ(f.OpenDataFork(pf::fsRdPerm), 0);
        int16_t err = PreferenceDocFichier::ReadParamSur(*cible, &f);
        f.CloseDataFork();
        if (cut == blocs.size()) {
            EXPECT_EQ(err, 0);
            EXPECT_EQ(Blocs(*cible), blocs);
        } else {
            EXPECT_NE(err, 0);
            EXPECT_EQ(Blocs(*cible), Blocs(*Defauts()));
        }
    }
}

}  // namespace

namespace {

TEST(PreferenceDocFichierMemoire, NoSetWhenTheBlocksCannotBeHad) {
    PreferenceDoc* prefs = nullptr;
    {
        pf::ScopedMemoryBudget budget(64);
        prefs = PreferenceDocFichier::InitDocumentPrefs(nullptr, PreferenceDocFile);
    }
    // Not a set with missing blocks that every user would have to test.
    EXPECT_EQ(prefs, nullptr);
    // prefs is null here, so releasing nothing has to be accepted.
    PreferenceDocFichier::ReleaseDocumentPrefs(prefs);
}

}  // namespace
