// Every hidden-line pass of a test program is also walked over the whole
// mask list, on copies of its objects, and the two results are compared:
// the index of masks must leave every run's result exactly as the full walk
// makes it. A test whose passes differ is named when the program ends, and
// the program fails. A program turns the check on by calling
// EnregistrerControleIndexMasques() once, before its tests run.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "perspective/IndexMasques.h"

namespace kiv::tests {

// The tests whose passes differed.
inline std::string& TestsEcartIndex() {
    static std::string s;
    return s;
}

class TemoinIndexMasques : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { fAvant = IndexMasques::fNbEcarts; }
    void OnTestEnd(const ::testing::TestInfo& t) override {
        if (IndexMasques::fNbEcarts != fAvant)
            TestsEcartIndex() += std::string(" ") + t.test_suite_name() + "." + t.name();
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
            << "passes whose indexed result differs from the full walk in:" << TestsEcartIndex();
        IndexMasques::fControle = false;
    }
};

inline bool EnregistrerControleIndexMasques() {
    ::testing::AddGlobalTestEnvironment(new ControleIndexMasques);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TemoinIndexMasques);
    return true;
}

}  // namespace kiv::tests
