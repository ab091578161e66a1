// Every hidden-line pass of the engine's tests is also walked over the whole
// mask list, on a copy of its objects, and the two results are compared:
// the index of masks must leave every run's result exactly as the full walk
// makes it. A test whose passes differ is named at the end of the program.
#include <gtest/gtest.h>

#include <string>

#include "perspective/IndexMasques.h"

namespace {

// The tests whose passes differed.
std::string gTests;

class Temoin : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { fAvant = IndexMasques::fNbEcarts; }
    void OnTestEnd(const ::testing::TestInfo& t) override {
        if (IndexMasques::fNbEcarts != fAvant)
            gTests += std::string(" ") + t.test_suite_name() + "." + t.name();
    }
    int32_t fAvant = 0;
};

class ControleIndexMasques : public ::testing::Environment {
public:
    void SetUp() override {
        IndexMasques::fControle = true;
        IndexMasques::fNbEcarts = 0;
    }
    void TearDown() override {
        EXPECT_EQ(IndexMasques::fNbEcarts, 0)
            << "passes whose indexed result differs from the full walk in:" << gTests;
        IndexMasques::fControle = false;
    }
};

[[maybe_unused]] const bool kControle = [] {
    ::testing::AddGlobalTestEnvironment(new ControleIndexMasques);
    ::testing::UnitTest::GetInstance()->listeners().Append(new Temoin);
    return true;
}();

}  // namespace
