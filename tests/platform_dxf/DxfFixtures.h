// The ezdxf drawings of the kit's tests, and small helpers to read drawings.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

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

// The object an identifier opens, of the class expected (a test failure and
// null otherwise).
template <class T>
const T* Open(OdDbObjectId id) {
    const T* o = T::cast(id.openObject());
    EXPECT_NE(o, nullptr);
    return o;
}

// Tests run over every version, ASCII and binary.
class DxfVersionTest : public testing::TestWithParam<std::tuple<std::string, bool>> {
protected:
    void SetUp() override {
        if (FixtureFolder().empty())
            GTEST_SKIP() << "python3-ezdxf is not installed";
    }
    std::unique_ptr<OdDbDatabase> Read(std::string_view kind) {
        auto [version, binary] = GetParam();
        return ReadPath(Fixture(kind, version, binary));
    }
    bool R12() const { return std::get<0>(GetParam()) == "R12"; }
    bool Has(std::string_view kind) const {
        auto [version, binary] = GetParam();
        return std::filesystem::exists(Fixture(kind, version, binary));
    }
};

}  // namespace dxftest

#define INSTANTIATE_DXF_VERSIONS(Suite)                                                       \
    INSTANTIATE_TEST_SUITE_P(                                                                 \
        Dxf, Suite, testing::Combine(testing::ValuesIn(dxftest::kVersions), testing::Bool()), \
        [](const auto& info) {                                                                \
            return std::get<0>(info.param) + (std::get<1>(info.param) ? "_binary" : "_ascii"); \
        })

#define SKIP_WITHOUT_FIXTURES()                                         \
    do {                                                                \
        if (dxftest::FixtureFolder().empty())                           \
            GTEST_SKIP() << "python3-ezdxf is not installed";           \
    } while (0)
