/*
 * Finds or generates the sample drawings and reads them for the tests. FixtureFolder settles once
 * per process where they are, Fixture builds a file name in that folder, and ReadPath loads the
 * file through Slurp and ReadBytes. ModelSpace then lists the entities of the resulting database.
 */
#include "DxfFixtures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/dxf/OdDbSymbolTableRecord.h"
#include "platform/dxf/OdStreamBuf.h"

// The generator: the kit tests' own, unless the program names it.
#ifndef KIV_DXF_FIXTURE_SCRIPT
#define KIV_DXF_FIXTURE_SCRIPT KIV_TEST_DATA_DIR "/make_fixtures.py"
#endif

namespace dxftest {

const std::vector<std::string> kVersions = {"R12",   "R2000", "R2004", "R2007",
                                            "R2010", "R2013", "R2018"};

const std::filesystem::path& FixtureFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path done = KIV_DXF_FIXTURE_DIR;
        // This one file stands for the whole set: if it exists, nothing is generated.
        if (std::filesystem::exists(done / "texts_R2018.dxf"))
            return done;
        // An empty path is remembered too, so a failed attempt is not repeated in this process.
        if (std::system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") != 0)
            return std::filesystem::path();
        // Test processes run side by side: each writes its own folder and
        // the first to finish names it.
        std::filesystem::path mine = done.string() + ".tmp" + std::to_string(getpid());
        std::string command = "/usr/bin/python3 '" KIV_DXF_FIXTURE_SCRIPT "' '" + mine.string() + "'";
        if (std::system(command.c_str()) != 0)
            return std::filesystem::path();
        std::error_code ec;
        std::filesystem::rename(mine, done, ec);
        // The rename fails when another process has already filled done; that copy is used and
        // this one removed.
        if (ec)
            std::filesystem::remove_all(mine, ec);
        return done;
    }();
    return folder;
}

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::unique_ptr<OdDbDatabase> ReadBytes(std::string_view bytes) {
    OdFlatMemStream in({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    return OdDbDatabase::readFile(in);
}

std::unique_ptr<OdDbDatabase> ReadPath(const std::filesystem::path& path) {
    std::string bytes = Slurp(path);
    // An unreadable file gives an empty string; the failure is noted here, but reading still goes
    // on.
    EXPECT_FALSE(bytes.empty()) << path;
    return ReadBytes(bytes);
}

std::filesystem::path Fixture(std::string_view kind, std::string_view version, bool binary) {
    // For example, "texts" and "R2018" give texts_R2018.dxf, or texts_R2018_bin.dxf when binary.
    return FixtureFolder() /
           (std::string(kind) + "_" + std::string(version) + (binary ? "_bin.dxf" : ".dxf"));
}

std::vector<OdDbEntity*> ModelSpace(const OdDbDatabase& db) {
    std::vector<OdDbEntity*> out;
    auto* ms = OdDbBlockTableRecord::cast(db.getModelSpaceId().openObject());
    for (OdDbObjectId id : ms->entities())
        out.push_back(OdDbEntity::cast(id.openObject()));
    return out;
}

}  // namespace dxftest
