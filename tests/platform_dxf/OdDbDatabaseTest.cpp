#include <gtest/gtest.h>

#include "DxfFixtures.h"
#include "platform/dxf/OdError.h"

using namespace dxftest;

TEST(OdDbDatabaseSmoke, ReadsEveryFixture) {
    SKIP_WITHOUT_FIXTURES();
    for (const auto& f : std::filesystem::directory_iterator(FixtureFolder())) {
        try {
            auto db = ReadPath(f.path());
            EXPECT_FALSE(ModelSpace(*db).empty()) << f.path();
        } catch (const OdError& e) {
            ADD_FAILURE() << f.path() << ": " << e.description();
        }
    }
}

TEST(OdDbDatabaseSmoke, ReadsTheSampleDrawings) {
    for (const auto& f : std::filesystem::directory_iterator("/work/shared/dwg-samples")) {
        if (f.path().extension() != ".dxf")
            continue;
        try {
            auto db = ReadPath(f.path());
            std::printf("%s v%d %zu\n", f.path().filename().c_str(), db->originalFileVersion(), ModelSpace(*db).size());
        } catch (const OdError& e) {
            ADD_FAILURE() << f.path() << ": " << e.description();
        }
    }
}
