/*
 * Checks the mapping between colon-separated classic paths and POSIX paths, then the numbers that
 * stand for folders. The path tests run tables through ToPosixPath and FromPosixPath. The folder
 * test depends on the order of its calls, since the identifiers are dropped from memory halfway
 * and must come back from the preference file.
 */
#include "platform/PosixPath.h"

#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace kiv::platform;
namespace fs = std::filesystem;

TEST(PosixPath, ClassicPathsBecomePosixPaths) {
    // A leading colon marks a relative path and each further one climbs a level: ":::Lib:f" has
    // three, hence two "..".
    struct Case {
        const char* system;
        const char* posix;
    } const cases[] = {
        {"home:ana:Plans:house.kiv", "/home/ana/Plans/house.kiv"},
        {"home:ana:Plans:", "/home/ana/Plans/"},
        {"home:", "/home/"},
        {":Lib:f", "Lib/f"},
        {"::Lib:f", "../Lib/f"},
        {":::Lib:f", "../../Lib/f"},
        {"f", "f"},
        {":", "."},
        {"home:a/b:c", "/home/a:b/c"},  // '/' in a classic name is ':' on disk
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToPosixPath(c.system), c.posix) << c.system;
}

TEST(PosixPath, PosixPathsBecomeClassicPaths) {
    // "/home" gains a trailing colon because a bare "home" would be a plain name, as "f" is.
    struct Case {
        const char* posix;
        const char* system;
    } const cases[] = {
        {"/home/ana/Plans/house.kiv", "home:ana:Plans:house.kiv"},
        {"/home/ana/Plans/", "home:ana:Plans:"},
        {"/home", "home:"},
        {"Lib/f", ":Lib:f"},
        {"../Lib/f", "::Lib:f"},
        {"../../Lib/f", ":::Lib:f"},
        {"f", "f"},
        {"/home/./ana/../bob/f", "home:bob:f"},
        {"/home/a:b/c", "home:a/b:c"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FromPosixPath(c.posix), c.system) << c.posix;
    }
    // Round trip of an absolute path.
    EXPECT_EQ(ToPosixPath(FromPosixPath("/usr/share/KiV/x.txt")), "/usr/share/KiV/x.txt");
}

TEST(PosixPath, FolderIdentifiersAreStableAndSurviveASession) {
    const fs::path a = GetFolders().PreferencesFolder() / "ids-a";
    const fs::path b = GetFolders().PreferencesFolder() / "ids-b";
    const int32_t ida = FolderIdOf(a);
    const int32_t idb = FolderIdOf(b);
    EXPECT_GT(ida, 0);
    EXPECT_NE(ida, idb);
    EXPECT_EQ(FolderIdOf(a / "."), ida);
    EXPECT_EQ(FolderIdOf(a.string() + "/"), ida);
    EXPECT_EQ(FolderOfId(ida), a);

    // A new session reads them back from the preference file.
    ForgetFolderIds();
    // idb is resolved before b is passed in again, so the answer has to come from what was stored.
    EXPECT_EQ(FolderOfId(idb), b);
    EXPECT_EQ(FolderIdOf(a), ida);
    EXPECT_FALSE(FolderOfId(0).has_value());
}
