// The ezdxf drawings of the kit's tests, and small helpers to read drawings.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dxf/OdDbDatabase.h"

namespace dxftest {

// The folder of the ezdxf drawings, written on first use by Debian's python3
// (/usr/bin/python3, whatever python3 comes first on PATH); empty when
// python3-ezdxf is missing.
const std::filesystem::path& FixtureFolder();

// Reads a drawing from bytes or from a file (OdError on failure).
std::unique_ptr<OdDbDatabase> ReadBytes(std::string_view bytes);
std::unique_ptr<OdDbDatabase> ReadPath(const std::filesystem::path& path);
std::string Slurp(const std::filesystem::path& path);

// The versions the fixtures are written in, and the file name of one.
extern const std::vector<std::string> kVersions;
std::filesystem::path Fixture(std::string_view kind, std::string_view version, bool binary);

// The model space entities of a drawing, in order.
std::vector<OdDbEntity*> ModelSpace(const OdDbDatabase& db);

}  // namespace dxftest

#define SKIP_WITHOUT_FIXTURES()                                         \
    do {                                                                \
        if (dxftest::FixtureFolder().empty())                           \
            GTEST_SKIP() << "python3-ezdxf is not installed";           \
    } while (0)
