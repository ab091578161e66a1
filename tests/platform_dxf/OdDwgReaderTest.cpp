// The DWG reader and its converter: what it takes for a DWG, the drawing and
// version it gives, the DXF the converter writes (checked by ezdxf's audit),
// and the private folder it leaves nothing in.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "fakes/FichierOctets.h"
#include "platform/dxf/OdDbBlockReference.h"
#include "platform/dxf/OdDbDimension.h"
#include "platform/dxf/OdDbDatabase.h"
#include "platform/dxf/OdDwgReader.h"
#include "platform/dxf/OdError.h"
#include "platform/dxf/OdStreamBuf.h"
#include "platform/dxf/OdDbSymbolTableRecord.h"

namespace {

const std::filesystem::path kDessins = KIV_DWG_FIXTURE_DIR;
const char* const kSamples[] = {"r11_entities-2d", "r14_v", "2000_entities-2d", "2007_Text", "example_2013"};

class DwgReader : public testing::Test {
protected:
    void SetUp() override {
        // CI installs the converter: a missing one fails, never skips.
        script = OdDwgReader::converterScript();
        ASSERT_FALSE(script.empty())
            << "the DWG converter is not installed: run tools/install-deps (npm ci in tools/dwg)";
        ASSERT_GE(OdDwgReader::nodeMajorVersion(OdDwgReader::nodeProgram()), 20)
            << "the DWG converter needs Node.js 20 or later on PATH";
        tmp = std::filesystem::temp_directory_path() /
              ("kiv-dwg-test-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(tmp);
        std::filesystem::create_directories(tmp);
    }
    void TearDown() override { std::filesystem::remove_all(tmp); }
    std::filesystem::path script, tmp;
};

TEST(DwgReaderRecognizes, TheVersionStringOfADwg) {
    const OdDwgReader r;
    const struct {
        std::string head;
        bool dwg;
    } cas[] = {
        {"AC1009\x01", true}, {"AC1015", true}, {"AC1032xx", true}, {"AC2.10", true},
        {"AC101", false},      {"", false},      {"  0\nSECTION", false}, {"AC10X5", false}, {"ac1015", false},
    };
    for (const auto& c : cas)
        EXPECT_EQ(r.recognizes({c.head.data(), c.head.size()}), c.dwg) << c.head;
}

// Each sample through the database's reader, with the converter's reader
// installed: its own version, its entities, and no folder left behind.
TEST_F(DwgReader, SamplesReadWithTheirOwnVersion) {
    const OdDb::DwgVersion versions[] = {OdDb::vAC09, OdDb::vAC14, OdDb::vAC15, OdDb::vAC21, OdDb::vAC27};
    OdDwgReader lecteur;
    OdDbDatabase::setDwgReader(&lecteur);
    const char* ancien = std::getenv("TMPDIR");
    const std::string garde = ancien != nullptr ? ancien : "";
    setenv("TMPDIR", tmp.c_str(), 1);
    for (size_t i = 0; i < std::size(kSamples); ++i) {
        SCOPED_TRACE(kSamples[i]);
        const std::vector<unsigned char> octets = LireOctets(kDessins / (std::string(kSamples[i]) + ".dwg"));
        OdFlatMemStream in(octets);
        std::unique_ptr<OdDbDatabase> db;
        try {
            db = OdDbDatabase::readFile(in);
        } catch (const OdError& e) {
            ADD_FAILURE() << e.description();
            continue;
        }
        EXPECT_EQ(db->originalFileVersion(), versions[i]);
        EXPECT_FALSE(db->objects().empty());
        EXPECT_TRUE(std::filesystem::is_empty(tmp));
    }
    if (ancien != nullptr)
        setenv("TMPDIR", garde.c_str(), 1);
    else
        unsetenv("TMPDIR");
    // Without the reader installed a DWG is no drawing of the kit's.
    OdDbDatabase::setDwgReader(nullptr);
    const std::vector<unsigned char> octets = LireOctets(kDessins / "r14_v.dwg");
    OdFlatMemStream in(octets);
    try {
        OdDbDatabase::readFile(in);
        ADD_FAILURE() << "a DWG read without its reader";
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eNotADrawing);
    }
}

// An R11 drawing names the block of a reference by its place in the block
// table: each reference comes with its own block, where it was placed. Its
// dimension, of which the library reads one point, comes as its block, the
// dimension as drawn.
TEST_F(DwgReader, ReferencesOfAnR11DrawingInsertTheirBlocks) {
    OdDwgReader lecteur;
    const std::vector<unsigned char> octets = LireOctets(kDessins / "r11_entities-2d.dwg");
    OdDbDatabase db;
    lecteur.read({reinterpret_cast<const char*>(octets.data()), octets.size()}, db);
    std::vector<std::string> vues;
    for (OdDbObject* o : db.objects()) {
        EXPECT_EQ(OdDbDimension::cast(o), nullptr);
        const auto* ref = OdDbBlockReference::cast(o);
        if (ref == nullptr)
            continue;
        const auto* bloc = OdDbBlockTableRecord::cast(ref->blockTableRecord().openObject());
        ASSERT_NE(bloc, nullptr);
        vues.push_back(std::string(bloc->getName()) + " at " + std::to_string(int(ref->position().x)) + "," +
                       std::to_string(int(ref->position().y)) + " entities " +
                       std::to_string(bloc->entities().size()));
    }
    EXPECT_EQ(vues, (std::vector<std::string>{"BLOCK1 at 6,1 entities 1", "BLOCK2 at 2,2 entities 1",
                                             "*D at 0,0 entities 8"}));
}

// The converter's DXF of every sample passes ezdxf's audit without an error.
TEST_F(DwgReader, TheConvertersDxfPassesTheAudit) {
    if (std::system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") != 0)
        FAIL() << "python3-ezdxf is not installed (tools/install-deps installs it)";
    const std::filesystem::path audit = tmp / "audit.py";
    std::ofstream(audit) << "import sys, ezdxf\n"
                            "doc = ezdxf.readfile(sys.argv[1])\n"
                            "a = doc.audit()\n"
                            "for e in a.errors: print(e.message)\n"
                            "sys.exit(1 if a.has_errors or len(doc.modelspace()) == 0 else 0)\n";
    for (const char* nom : kSamples) {
        SCOPED_TRACE(nom);
        const std::filesystem::path dxf = tmp / (std::string(nom) + ".dxf");
        const std::string convertir = "'" + OdDwgReader::nodeProgram().string() + "' '" + script.string() + "' '" +
                                      (kDessins / (std::string(nom) + ".dwg")).string() + "' '" + dxf.string() +
                                      "' >/dev/null";
        ASSERT_EQ(std::system(convertir.c_str()), 0);
        const std::string verifier = "/usr/bin/python3 '" + audit.string() + "' '" + dxf.string() + "'";
        EXPECT_EQ(std::system(verifier.c_str()), 0);
    }
}

// Whatever the converter starts goes with it, whether it ends by itself or
// is ended at its time limit, and its end is not held up by what it started
// still holding its output open; its folder goes too.
TEST_F(DwgReader, WhatTheConverterStartsEndsWithIt) {
    const std::filesystem::path fake = tmp / "fake.mjs";
    std::ofstream(fake) << "import { spawn } from 'node:child_process';\n"
                           "import { writeFileSync } from 'node:fs';\n"
                           "const c = spawn('sleep', ['20'], { stdio: ['ignore', 'inherit', 'inherit'] });\n"
                           "writeFileSync(process.env.KIV_TEST_PID_FILE, String(c.pid));\n"
                           "if (process.env.KIV_TEST_MODE === 'fails') {\n"
                           "  process.stdout.write('error 2048\\n');\n"
                           "  process.exit(3);\n"
                           "}\n"
                           "setInterval(() => {}, 1000);\n";
    const std::filesystem::path pidFile = tmp / "child.pid", folders = tmp / "folders";
    std::filesystem::create_directories(folders);
    const char* ancien = std::getenv("TMPDIR");
    const std::string garde = ancien != nullptr ? ancien : "";
    setenv("TMPDIR", folders.c_str(), 1);
    setenv("KIV_TEST_PID_FILE", pidFile.c_str(), 1);
    const struct {
        const char* mode;
        OdResult code;
    } cas[] = {{"fails", eDwgUnreadable}, {"hangs", eDwgTimeLimit}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.mode);
        setenv("KIV_TEST_MODE", c.mode, 1);
        std::filesystem::remove(pidFile);
        OdDwgReader lecteur;
        lecteur.setScript(fake);
        OdDwgReader::Limits limites;
        limites.time = std::chrono::seconds(6);
        lecteur.setLimits(limites);
        const std::string octets = "AC1015 and nothing more";
        OdDbDatabase db;
        const auto debut = std::chrono::steady_clock::now();
        try {
            lecteur.read({octets.data(), octets.size()}, db);
            ADD_FAILURE() << "read";
        } catch (const OdError& e) {
            EXPECT_EQ(e.code(), c.code);
        }
        const auto duree = std::chrono::steady_clock::now() - debut;
        EXPECT_LT(duree, std::chrono::seconds(c.code == eDwgTimeLimit ? 14 : 4));
        std::ifstream in(pidFile);
        pid_t enfant = 0;
        ASSERT_TRUE(in >> enfant);
        // Gone, or a zombie waiting for the system to reap it.
        bool vivant = true;
        for (int i = 0; i < 100 && vivant; ++i) {
            std::ifstream stat("/proc/" + std::to_string(enfant) + "/stat");
            std::string pid, nom, etat;
            vivant = (stat >> pid >> nom >> etat) && etat != "Z";
            if (vivant)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_FALSE(vivant);
        if (vivant)
            kill(enfant, SIGKILL);
        EXPECT_TRUE(std::filesystem::is_empty(folders));
    }
    unsetenv("KIV_TEST_MODE");
    unsetenv("KIV_TEST_PID_FILE");
    if (ancien != nullptr)
        setenv("TMPDIR", garde.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

// A converter that is not where it was said to be is said to be missing.
TEST_F(DwgReader, AMissingConverterIsSaid) {
    OdDwgReader lecteur;
    lecteur.setScript(tmp / "nowhere" / "dwg2dxf.mjs");
    const std::string octets = "AC1015 and nothing more";
    OdDbDatabase db;
    try {
        lecteur.read({octets.data(), octets.size()}, db);
        ADD_FAILURE() << "read without a converter";
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eDwgNoConverter);
    }
}

}  // namespace
