// A headless driver for one GUI test: every unexpected modal dialog and every
// scripted answer left unused is a failure of the running test.
#pragma once

#include "fakes/QtTestApplication.h"
#include "platform/qt/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <memory>

class DrivenTest {
public:
    DrivenTest() : driver((TestQApplication(), std::make_unique<kiv::qt::HeadlessDriver>())) {
        driver->onFailure = [](const std::string& what) { ADD_FAILURE() << what; };
    }
    kiv::qt::HeadlessDriver* operator->() { return driver.get(); }
    kiv::qt::HeadlessDriver& operator*() { return *driver; }

    std::unique_ptr<kiv::qt::HeadlessDriver> driver;
};
