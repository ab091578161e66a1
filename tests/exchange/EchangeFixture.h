// A document under the headless driver with the exchange library launched:
// its writers installed, taken away again at the end.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>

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
    // A device that refuses every write for want of room: /dev/full for a
    // user that cannot replace it, otherwise a node of the same device made
    // in the test's own folder, so that a fault that replaced the target
    // would replace only that node. Empty when neither can be had.
    std::filesystem::path AppareilPlein() const {
        if (::geteuid() != 0)
            return std::filesystem::exists("/dev/full") ? std::filesystem::path("/dev/full") : std::filesystem::path();
        const std::filesystem::path noeud = dir / "full";
        ::unlink(noeud.c_str());
        if (::mknod(noeud.c_str(), S_IFCHR | 0600, ::makedev(1, 7)) != 0)
            return {};
        return noeud;
    }
};
