/*
 * Checks how colon-separated classic paths become TFileName references, relative names, volume and
 * folder ids, and POSIX paths. The relative-path tests work on text alone, while the fixture
 * builds real files for lookups, links, dialogs and the last-opened record. A null reference, or a
 * relative name given without one, is resolved against the global gTFN_Application, so tests that
 * set it clear it again at the end. The clock, current folder and preference files are likewise
 * shared by the whole process. Later tests cover file creation in the program's folders, error
 * conversion and locating the running program.
 */
#include "foundation/TFileName.h"

#include "fakes/ScriptedUser.h"
#include "foundation/Alerte.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/PosixPath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using namespace kiv::platform;

namespace {

// The buffer starts with a marker, so a call that refuses and writes nothing can be told from one
// that returns an empty result.
std::string Rel(const char* absolute, TFileName* reference) {
    char out[kPathBufferSize] = "untouched";
    TFileName::GetRelatifNameFromAbsoluteName(absolute, out, reference);
    return out;
}

std::string Abs(const char* relative, TFileName* reference) {
    char out[kPathBufferSize] = "untouched";
    TFileName::GetAbsoluteNameFromRelatifName(relative, out, reference);
    return out;
}

// Reads a string whose first byte is its length; the bytes after it need no terminator.
std::string P2C(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// The length must fit in one byte, and p needs room for that many bytes plus one. No terminator is
// written.
void C2P(const std::string& s, unsigned char* p) {
    p[0] = static_cast<unsigned char>(s.size());
    std::memcpy(p + 1, s.data(), s.size());
}

// A small tree of real files under the test's own state folder.
class TFileNameFiles : public ::testing::Test {
protected:
    void SetUp() override {
        root = GetFolders().DiagnosticFolder() / "tfn";
        // Leftovers of an interrupted run would change the file counts, so the tree is rebuilt
        // from nothing.
        fs::remove_all(root);
        fs::create_directories(root / "Disk" / "Apps" / "Lib");
        std::ofstream(root / "Disk" / "Apps" / "App") << "program";
        std::ofstream(root / "Disk" / "Apps" / "Lib" / "f") << "library";
        classicRoot = FromPosixPath(root) + ":";
    }
    void TearDown() override { fs::remove_all(root); }
    // The root already ends in a colon, so rest must start with a name and not with a colon.
    std::string C(const std::string& rest) const { return classicRoot + rest; }

    fs::path root;
    std::string classicRoot;
};

}  // namespace

TEST(TFileNameRelative, RelativeAndAbsoluteFormsOfTheSamePath) {
    TFileName app("Disk:Apps:App", 0, 0);  // need not exist
    ASSERT_TRUE(app.IsSet());
    TFileName deeper("Disk:Apps:Sub:App", 0, 0);
    struct Case {
        TFileName* reference;
        const char* absolute;
        const char* relative;
    } const cases[] = {
        {&app, "Disk:Apps:Lib:f", ":Lib:f"},
        {&app, "Disk:Lib:f", "::Lib:f"},
        {&deeper, "Disk:Lib:f", ":::Lib:f"},
        {&deeper, "Disk:Apps:f", "::f"},
        {&app, "Disk:Apps:f", ":f"},
    };
    // One leading colon stands for the folder of the reference, and each further colon climbs one
    // level. From Disk:Apps:Sub:App, ":::Lib:f" climbs past Sub and Apps to give Disk:Lib:f. Both
    // directions are checked, so the two conversions must stay exact inverses for these paths.
    for (const Case& c : cases) {
        EXPECT_EQ(Rel(c.absolute, c.reference), c.relative) << c.absolute;
        EXPECT_EQ(Abs(c.relative, c.reference), c.absolute) << c.relative;
    }
}

TEST(TFileNameRelative, TheBaseMustEndOnAFolderBoundary) {
    TFileName app("Disk:Apps:App", 0, 0);
    // "Disk:Apps" is a prefix of "Disk:Apps2" but not its folder.
    EXPECT_EQ(Rel("Disk:Apps2:Lib:f", &app), "Disk:Apps2:Lib:f");
    // The base is "Disk:Apps:" with its closing colon, so the folder's own path without that colon
    // does not match and stays absolute.
    EXPECT_EQ(Rel("Disk:Apps", &app), "Disk:Apps");
    // Only "Di" in common: stays absolute.
    EXPECT_EQ(Rel("Dim:x", &app), "Dim:x");
    EXPECT_EQ(Rel("Other:x", &app), "Other:x");
    // The base found elsewhere in the path is no match either.
    EXPECT_EQ(Rel("Vol:Disk:Apps:f", &app), "Vol:Disk:Apps:f");
    // Such absolute results read back unchanged.
    EXPECT_EQ(Abs("Disk:Apps2:Lib:f", &app), "Disk:Apps2:Lib:f");
    // A bare name is a file beside the reference.
    EXPECT_EQ(Abs("f", &app), "Disk:Apps:f");
}

TEST(TFileNameRelative, LimitsAndReferencesNotSet) {
    TFileName app("Disk:Apps:App", 0, 0);
    TFileName unset;
    // A reference that is present but not set does not fall back to the application; only a null
    // pointer does.
    EXPECT_EQ(Rel("Disk:Apps:f", &unset), "untouched");
    EXPECT_EQ(Abs(":f", &unset), "untouched");
    // Climbing above the top folder writes nothing.
    EXPECT_EQ(Abs("::::f", &app), "untouched");
    // A result beyond 255 characters writes nothing.
    const std::string longName = ":" + std::string(250, 'n');
    // The base "Disk:Apps:" has 10 characters and the name adds 250, giving 260, which is over the
    // limit.
    EXPECT_EQ(Abs(longName.c_str(), &app), "untouched");
    const std::string fits = ":" + std::string(255 - 10, 'n');  // "Disk:Apps:" + 245
    EXPECT_EQ(Abs(fits.c_str(), &app).size(), 255u);

    // No reference means the application.
    gTFN_Application.IFileName("Disk:Apps:App", 0, 0);
    EXPECT_EQ(Rel("Disk:Apps:Lib:f", nullptr), ":Lib:f");
    EXPECT_EQ(Abs("::Lib:f", nullptr), "Disk:Lib:f");
    char out[kPathBufferSize];
    TFileName lib("Disk:Apps:Lib:f", 0, 0);
    lib.GetFileNameRelatif(out, nullptr);
    EXPECT_STREQ(out, ":Lib:f");
    TFileName stored("Disk:Apps:Lib:f", 1, 0);  // kept relative
    stored.GetFileName(out);
    EXPECT_STREQ(out, ":Lib:f");
    // The reference is global, so a value left here would alter how later tests resolve relative
    // names.
    gTFN_Application = TFileName();
}

TEST_F(TFileNameFiles, ReferencesToExistingAndMissingItems) {
    TFileName lib;
    EXPECT_EQ(lib.IFileName(C("Disk:Apps:Lib:f").c_str(), 0, 5), 0);
    Str63 name;
    int16_t volume = 0;
    int32_t folder = 0;
    // GetLoc splits the reference into a length-prefixed name, a volume and a folder id;
    // FolderOfId turns the id back into a path.
    lib.GetLoc(name, &volume, &folder);
    EXPECT_EQ(P2C(name), "f");
    EXPECT_EQ(volume, kPosixVolume);
    EXPECT_EQ(FolderOfId(folder), root / "Disk" / "Apps" / "Lib");
    char out[kPathBufferSize];
    GetFullNameC(folder, volume, name, out);
    EXPECT_EQ(std::string(out), C("Disk:Apps:Lib:f"));
    lib.GetPathName(out);
    EXPECT_EQ(std::string(out), C("Disk:Apps:Lib:f"));
    EXPECT_EQ(lib.GetPosixPath(), root / "Disk" / "Apps" / "Lib" / "f");

    // From the folder and name.
    TFileName again;
    EXPECT_EQ(again.IFileName(volume, folder, name, 0, 0), 0);
    again.GetFileName(out);
    EXPECT_EQ(std::string(out), C("Disk:Apps:Lib:f"));
    EXPECT_EQ(again.GetPosixPath(), lib.GetPosixPath());

    // A missing file in an existing folder: its would-be place and -43.
    Str63 missing;
    EXPECT_EQ(GetVrefDiridFromName(C("Disk:Apps:new.kiv").c_str(), &volume, &folder, missing), -43);
    EXPECT_EQ(P2C(missing), "new.kiv");
    // The parent folder is still reported along with the error, so a caller can create the file
    // there. With a missing folder there is nothing to report, and the outputs are cleared.
    EXPECT_EQ(FolderOfId(folder), root / "Disk" / "Apps");
    // A missing folder: zeros.
    EXPECT_EQ(GetVrefDiridFromName(C("Disk:Nope:x").c_str(), &volume, &folder, missing), -120);
    EXPECT_EQ(volume, 0);
    EXPECT_EQ(folder, 0);
    EXPECT_EQ(missing[0], 0);
    // A folder path gives the folder itself.
    EXPECT_EQ(GetVrefDiridFromName(C("Disk:Apps:").c_str(), &volume, &folder, missing), 0);
    EXPECT_EQ(FolderOfId(folder), root / "Disk" / "Apps");

    // Not set: empty and zero.
    TFileName unset;
    unset.GetLoc(name, &volume, &folder);
    EXPECT_EQ(name[0], 0);
    EXPECT_EQ(volume, 0);
    unset.GetPathName(out);
    EXPECT_STREQ(out, "");
    unset.GetFileName(out);
    EXPECT_STREQ(out, "");
}

TEST_F(TFileNameFiles, RelativePathsStartAtTheApplicationsFolder) {
    gTFN_Application.IFileName(C("Disk:Apps:App").c_str(), 0, 0);
    // No reference is passed, so the name is resolved against the folder of gTFN_Application set
    // just above.
    TFileName lib(":Lib:f", 0, 0);
    EXPECT_EQ(lib.GetPosixPath(), root / "Disk" / "Apps" / "Lib" / "f");
    int16_t volume = 0;
    int32_t folder = 0;
    EXPECT_EQ(GetApplicationLocation(volume, folder), 0);
    EXPECT_EQ(FolderOfId(folder), root / "Disk" / "Apps");
    // CountNbFiles converts the suffix to upper case in place, so it needs a writable array and
    // not a literal. Matching ignores case, which is why a.KIV and b.kiv both count.
    char suffix[] = ".kiv";
    std::ofstream(root / "Disk" / "Apps" / "a.KIV") << "";
    std::ofstream(root / "Disk" / "Apps" / "b.kiv") << "";
    EXPECT_EQ(CountNbFiles(":", suffix), 2);
    EXPECT_STREQ(suffix, ".KIV");
    char all[] = "";
    // The three are App, a.KIV and b.kiv; the Lib subfolder is not counted.
    EXPECT_EQ(CountNbFiles(C("Disk:Apps").c_str(), all), 3);
    EXPECT_EQ(CountNbFiles(C("Disk:None").c_str(), all), 0);
    gTFN_Application = TFileName();
}

TEST_F(TFileNameFiles, ALinkStandsForItsTarget) {
    fs::create_symlink(root / "Disk" / "Apps" / "Lib" / "f", root / "Disk" / "link1");
    fs::create_symlink(root / "Disk" / "link1", root / "Disk" / "link2");
    TFileName alias(C("Disk:link2").c_str(), 0, 0);
    // The path follows both links to the real file, whereas GetLoc below keeps the name and folder
    // of link2 itself. The expected side is canonical because the root may itself lie behind a
    // link.
    EXPECT_EQ(alias.GetPosixPath(), fs::canonical(root / "Disk" / "Apps" / "Lib" / "f"));
    Str63 name;
    int32_t folder = 0;
    alias.GetLoc(name, nullptr, &folder);
    EXPECT_EQ(P2C(name), "link2");
    EXPECT_EQ(FolderOfId(folder), root / "Disk");
}

TEST_F(TFileNameFiles, OpenAndSaveDialogs) {
    ScriptedUser user;
    TFileName file(0, 0);
    EXPECT_EQ(file.SelectFile(nullptr, nullptr), -1);  // no dialogs
    EXPECT_EQ(file.PutFile(nullptr), -1);
    EXPECT_EQ(file.ChooseFileWithStdFile(nullptr, nullptr), -1);
    EXPECT_EQ(file.PutFileStdFileName(nullptr), -1);

    user->fileDialogs = true;
    // Answers are queued and used up in order, with open and save kept apart; std::nullopt plays a
    // cancelled dialog.
    user->ScriptOpen(root / "Disk" / "Apps" / "Lib" / "f");
    user->ScriptOpen(std::nullopt);
    user->ScriptSave(root / "Disk" / "saved.kiv");
    user->ScriptSave(std::nullopt);
    // The list of types has no count, so it must end with kEndOfFileTypes.
    const eFileType types[] = {0x4B495631, kEndOfFileTypes};
    EXPECT_EQ(file.SelectFile(nullptr, types), 0);
    EXPECT_EQ(file.GetPosixPath(), root / "Disk" / "Apps" / "Lib" / "f");
    char out[kPathBufferSize];
    file.GetFileName(out);
    EXPECT_EQ(std::string(out), C("Disk:Apps:Lib:f"));
    // Cancelling gives 3 for the open dialog but -128 for the save dialog, so callers cannot share
    // one test for both.
    EXPECT_EQ(file.SelectFile(nullptr, types), 3);
    TFileName target(0, 0);
    EXPECT_EQ(target.PutFile(nullptr), 0);
    // The chosen file does not exist yet; its folder is enough to form the path.
    EXPECT_EQ(target.GetPosixPath(), root / "Disk" / "saved.kiv");
    EXPECT_EQ(target.PutFile(nullptr), -128);
}

TEST_F(TFileNameFiles, LastOpenedFile) {
    ManualClock clock;
    // A fixed time makes the date line in the saved file predictable; in UTC these seconds fall at
    // 12:34:56.
    clock.now = 1087821296;
    SetClock(&clock);
    TFileName lib(C("Disk:Apps:Lib:f").c_str(), 0, 0);
    Str63 name;
    int16_t volume = 0;
    int32_t folder = 0;
    lib.GetLoc(name, &volume, &folder);
    SaveLastOpen(volume, folder, name);
    std::ifstream in(PreferenceFile("LastOpen.prf"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The record holds the volume, the folder id and the quoted name on one line, then the date as
    // a comment line.
    EXPECT_EQ(text.str(), std::to_string(volume) + " " + std::to_string(folder) +
                              " \"f\"\n//Mon Jun 21 12:34:56 2004 ");
    // The clock is a local variable, so it must be detached before it goes out of scope.
    SetClock(nullptr);

    Str63 back;
    int16_t v = 0;
    int32_t d = 0;
    ForgetFolderIds();  // a later session
    // With the ids of the session forgotten, the number stored in the file must still lead to the
    // same folder.
    EXPECT_EQ(GetLastOpen(&v, &d, back), 0);
    EXPECT_EQ(v, volume);
    EXPECT_EQ(d, folder);
    EXPECT_EQ(P2C(back), "f");

    // The file is gone: 1 and zeros.
    fs::remove(root / "Disk" / "Apps" / "Lib" / "f");
    EXPECT_EQ(GetLastOpen(&v, &d, back), 1);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(back[0], 0);

    // A name holding a double quote reads up to the last one of the line.
    std::ofstream(root / "Disk" / "Apps" / "Lib" / "say \"hi\"") << "";
    Str63 quoted;
    C2P("say \"hi\"", quoted);
    // The name is written without escapes, so the reader takes the first quote as the opening one
    // and the last as the closing one.
    SaveLastOpen(volume, folder, quoted);
    EXPECT_EQ(GetLastOpen(&v, &d, back), 0);
    EXPECT_EQ(P2C(back), "say \"hi\"");
}

TEST(LastOpen, CorruptFilesAreRefused) {
    // The cases include missing fields, an unclosed or empty name, a folder id too large for 32
    // bits, a volume of 70000 that exceeds int16_t, a name holding a colon, and a well-formed
    // record whose file cannot be found.
    const char* const bad[] = {
        "", "garbage", "-1", "-1 5", "-1 5 f", "-1 5 \"f", "-1 99999999999999999999 \"f\"",
        "70000 5 \"f\"", "-1 5 \"\"", "-1 5 \"a:b\"",
        "-1 5 \"" , "-1 12345 \"nothing-here\"\n//date",
    };
    for (const char* text : bad) {
        std::ofstream(PreferenceFile("LastOpen.prf"), std::ios::binary) << text;
        Str63 name;
        // The outputs start with nonzero values, so the checks below prove that a refusal clears
        // them.
        name[0] = 9;
        int16_t v = 7;
        int32_t d = 7;
        EXPECT_EQ(GetLastOpen(&v, &d, name), 1) << text;
        EXPECT_EQ(v, 0);
        EXPECT_EQ(d, 0);
        EXPECT_EQ(name[0], 0);
    }
    fs::remove(PreferenceFile("LastOpen.prf"));
    int16_t v = 7;
    // The folder and name outputs may be null; a missing file gives the same result as a corrupt
    // one.
    EXPECT_EQ(GetLastOpen(&v, nullptr, nullptr), 1);
    EXPECT_EQ(v, 0);
}

TEST_F(TFileNameFiles, FilesInTheFoldersOfKiV) {
    FILE* f = fopenInPrefDir("test.prf", "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(fs::exists(PreferenceFile("test.prf")));
    // A name that would lead out of the preferences folder is refused before anything is opened or
    // created.
    EXPECT_EQ(fopenInPrefDir("../escape", "wb"), nullptr);
    EXPECT_EQ(fopenInPrefDir("", "wb"), nullptr);
    EXPECT_EQ(fopenInPrefDir("..", "rb"), nullptr);

    FILE* j = fopenInExeDir("Journal.txt", "rb");  // created empty when missing
    ASSERT_NE(j, nullptr);
    std::fclose(j);
    EXPECT_TRUE(fs::exists(DiagnosticFile("Journal.txt")));

    // The first creation must find no such folder, since an existing one gives -48.
    fs::remove_all(GetFolders().PreferencesFolder().parent_path() / "KiVExtra");
    EXPECT_EQ(CreateFolderKiVPref("KiVExtra"), 0);
    EXPECT_EQ(CreateFolderKiVPref("KiVExtra"), -48);
    EXPECT_NE(CreateFolderKiVPref("a/b"), 0);

    int16_t volume = 0;
    int32_t folder = 0;
    EXPECT_EQ(KiV_FindFolder(0, kPreferencesFolderType, true, &volume, &folder), 0);
    // The folder found is the one that contains KiV's own preferences folder, not that folder
    // itself.
    EXPECT_EQ(FolderOfId(folder), GetFolders().PreferencesFolder().parent_path());
    EXPECT_EQ(KiV_FindFolder(0, 0x3F3F3F3F, false, &volume, &folder), -43);
    EXPECT_EQ(folder, 0);

    // The POSIX path of an item, created when missing.
    const int32_t apps = FolderIdOf(root / "Disk" / "Apps");
    Str255 item;
    // The item is a length byte followed by its characters, so shorter names can reuse the buffer
    // without clearing it.
    item[0] = 3;
    std::memcpy(item + 1, "New", 3);
    char out[256];
    // The fourth argument chooses what is created when the item is missing: 1 makes a folder, 0 an
    // empty file.
    EXPECT_EQ(GetFullNameC_POSIX(apps, kPosixVolume, item, 1, out), 0);
    EXPECT_EQ(fs::path(out), root / "Disk" / "Apps" / "New");
    EXPECT_TRUE(fs::is_directory(out));
    item[0] = 7;
    std::memcpy(item + 1, "new.txt", 7);
    EXPECT_EQ(GetFullNameC_POSIX(apps, kPosixVolume, item, 0, out), 0);
    EXPECT_TRUE(fs::is_regular_file(out));
    item[0] = 2;
    std::memcpy(item + 1, "..", 2);
    EXPECT_NE(GetFullNameC_POSIX(apps, kPosixVolume, item, 0, out), 0);
    // On refusal the output becomes an empty string, so the path from the previous call cannot be
    // mistaken for a result.
    EXPECT_STREQ(out, "");
}

TEST(FileErrors, Conversion) {
    EXPECT_EQ(ConvertFileErr(0), 0);
    EXPECT_EQ(ConvertFileErr(-43), 273);
    // -36 and the positive 1 both end in the general code 511, while -43 has a code of its own.
    EXPECT_EQ(ConvertFileErr(-36), 511);
    EXPECT_EQ(ConvertFileErr(1), 511);
}

TEST(Application, LocatedFromTheRunningProgram) {
    gTFN_Application = TFileName();
    // With no application set, this first call finds the program; the second, with the reference
    // already set, changes the current folder.
    PositionneDirectorieAppl();
    ASSERT_TRUE(gTFN_Application.IsSet());
    EXPECT_EQ(gTFN_Application.GetPosixPath(), fs::read_symlink("/proc/self/exe"));
    // The current folder belongs to the whole process, so it is saved here and restored before the
    // test ends.
    const fs::path before = fs::current_path();
    PositionneDirectorieAppl();  // now makes its folder the current one
    EXPECT_EQ(fs::current_path(), gTFN_Application.GetPosixPath().parent_path());
    fs::current_path(before);
    gTFN_Application = TFileName();
}
