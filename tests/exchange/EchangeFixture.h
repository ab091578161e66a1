// A document under the headless driver with the exchange library launched:
// its writers installed, taken away again at the end.
#pragma once

#include <gtest/gtest.h>

#include "application/DocumentFixture.h"
#include "exchange/EchangeAtLaunch.h"

class EchangeFixture : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        ASSERT_EQ(TEchange_AtLaunch(), 0);
    }
    void TearDown() override {
        TEchange_AtExit();
        DocumentFixture::TearDown();
    }
    kiv::platform::HeadlessUserInteraction& User() { return (*driver)->User(); }
};
