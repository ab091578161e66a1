/*
 * Checks that a resource fork is found beside a file, read correctly, and refused when damaged.
 * Ressources describes one small set of resources, which the anciens helpers turn into bytes; the
 * file tests write those bytes to disk with Ecrire, and the others hand them to ResourceFork or
 * GetIndString in memory. The damage test relies on the exact layout of the generated fork, so a
 * change to Ressources can move the bytes it alters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "common/AnciensFichiers.h"
#include "fakes/ScratchFile.h"
#include "platform/ResourceFork.h"

using kiv::platform::GetIndString;
using kiv::platform::ResourceFork;

namespace {

// Number 130 stands before 128 so that index order and number order differ; a reader that sorted
// by number would fail the GetInd checks. The empty middle string tells an empty entry from a
// missing one.
std::vector<anciens::Ressource> Ressources() {
    return {
        {anciens::Code("STR#"), 240, "", anciens::ListeChaines({"Walls", "", "Slabs"})},
        {anciens::Code("eCa2"), 130, "Ground floor", std::vector<uint8_t>(256, 2)},
        {anciens::Code("eCa2"), 128, "First floor", std::vector<uint8_t>(256, 18)},
    };
}

void Ecrire(const std::filesystem::path& p, const std::vector<uint8_t>& b) {
    // The folder has to be made again each time, since the test removes the whole tree between
    // places and one place lies in a subfolder.
    std::filesystem::create_directories(p.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test reads it.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

class ResourceForkFile : public testing::Test, public ScratchFile {
protected:
    ResourceForkFile() : ScratchFile("kiv-rsrc", "Maison") {}
};

}  // namespace

// A copy from a Mac leaves the fork in one of three places; each reads the
// same resources, by number and in index order, with their names.
TEST_F(ResourceForkFile, ReadsTheForkFromEachPlaceACopyLeavesIt) {
    const std::vector<uint8_t> fourche = anciens::Fourche(Ressources());
    const std::vector<std::filesystem::path> places = {dir / "._Maison", dir / "__MACOSX" / "._Maison",
                                                       dir / "Maison.rsrc"};
    for (const auto& place : places) {
        SCOPED_TRACE(place.string());
        // Without this a fork left by the previous round could answer for the place under test.
        std::filesystem::remove_all(dir);
        // Only the .rsrc file holds the bare fork; the two "._" files wrap it in an AppleDouble
        // container.
        Ecrire(place, place.extension() == ".rsrc" ? fourche : anciens::AppleDouble(fourche));
        ResourceFork fork;
        // Open is given the main file's path in each round, not the place, so it must find the
        // fork by itself.
        ASSERT_EQ(fork.Open(path), 0);
        EXPECT_EQ(fork.Count(anciens::Code("eCa2")), 2);
        EXPECT_EQ(fork.Count(anciens::Code("PICT")), 0);
        const ResourceFork::Resource* premier = fork.GetInd(anciens::Code("eCa2"), 1);
        ASSERT_NE(premier, nullptr);
        EXPECT_EQ(premier->id, 130);
        EXPECT_EQ(premier->name, "Ground floor");
        EXPECT_EQ(fork.GetInd(anciens::Code("eCa2"), 2)->name, "First floor");
        EXPECT_EQ(fork.GetInd(anciens::Code("eCa2"), 3), nullptr);
        const ResourceFork::Resource* chaines = fork.Get(anciens::Code("STR#"), 240);
        ASSERT_NE(chaines, nullptr);
        EXPECT_EQ(GetIndString(chaines->data, 1), "Walls");
        EXPECT_EQ(GetIndString(chaines->data, 2), "");
        EXPECT_EQ(GetIndString(chaines->data, 3), "Slabs");
        EXPECT_EQ(GetIndString(chaines->data, 4), std::nullopt);
        EXPECT_EQ(fork.Get(anciens::Code("STR#"), 241), nullptr);
    }
}

TEST_F(ResourceForkFile, AFileWithoutForkSaysSo) {
    ResourceFork fork;
    // A missing fork has its own code, distinct from the resourceMapErr that damage gives.
    EXPECT_EQ(fork.Open(path), kiv::platform::resFNotFound);
    EXPECT_FALSE(fork.IsOpen());
}

// Every damage is refused whole: nothing of the fork is kept, and what an
// earlier open held is gone too.
TEST(ResourceFork, ADamagedForkIsRefusedWhole) {
    const std::vector<uint8_t> bonne = anciens::Fourche(Ressources());
    // Bytes 4 to 7 of the fork header hold the offset of the map, high byte first.
    const size_t carte = (size_t(bonne[4]) << 24) | (size_t(bonne[5]) << 16) | (size_t(bonne[6]) << 8) | bonne[7];
    struct Cas {
        const char* nom;
        std::function<void(std::vector<uint8_t>&)> abimer;
    };
    // Offsets count from the map: its type list starts at 28, with a 2-byte count and two 8-byte
    // type entries, so the references start at 28 + 18. Each reference takes 12 bytes, which puts
    // the second type's list at 28 + 30. Writing 30 as the first type's list offset therefore
    // makes both types share one list. Most other cases set a high byte, so that the value lands
    // far outside a fork of this size.
    const Cas cas[] = {
        {"truncated header", [](auto& b) { b.resize(10); }},
        {"truncated map", [&](auto& b) { b.resize(carte + 20); }},
        {"data offset past the end", [](auto& b) { b[0] = 0x7F; }},
        {"map length past the end", [](auto& b) { b[12] = 0x10; }},
        {"type list past the map", [&](auto& b) { b[carte + 24] = 0x7F; }},
        {"type count beyond the map", [&](auto& b) { b[carte + 28] = 0x40; }},
        {"reference list past the map", [&](auto& b) { b[carte + 28 + 2 + 6] = 0x7F; }},
        {"resource data past the data", [&](auto& b) { b[carte + 28 + 18 + 5] = 0x7F; }},
        {"resource length past the data", [](auto& b) { b[16] = 0x7F; }},
        {"name past the map", [&](auto& b) { b[carte + 28 + 18 + 12 + 2] = 0x7F; }},
        // Places that should be a resource's own, shared: a fork of a few
        // bytes could so read as a great many resources.
        {"two types sharing one reference list", [&](auto& b) { b[carte + 28 + 2 + 7] = 30; }},
        {"two resources sharing their data",
         [&](auto& b) {
             // Bytes 5 to 7 of a reference are its 3-byte data offset; the first resource takes
             // over that of the second type's first one.
             for (int i = 5; i < 8; ++i)
                 b[carte + 28 + 18 + i] = b[carte + 28 + 30 + i];
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<uint8_t> b = bonne;
        c.abimer(b);
        ResourceFork fork;
        // A good fork is opened first so that the refusal below has something to drop.
        ASSERT_EQ(fork.OpenBytes(bonne.data(), bonne.size()), 0);
        EXPECT_EQ(fork.OpenBytes(b.data(), b.size()), kiv::platform::resourceMapErr);
        EXPECT_FALSE(fork.IsOpen());
        EXPECT_EQ(fork.Count(anciens::Code("eCa2")), 0);
        // The bare fork lacks the AppleDouble header, so it is refused before its own damage
        // matters.
        EXPECT_EQ(fork.OpenAppleDouble(b.data(), b.size()), kiv::platform::resourceMapErr);
        const std::vector<uint8_t> double_ = anciens::AppleDouble(b);
        EXPECT_EQ(fork.OpenAppleDouble(double_.data(), double_.size()), kiv::platform::resourceMapErr);
    }
    // A sidecar whose entry runs past its end, and one without a fork.
    std::vector<uint8_t> d = anciens::AppleDouble(bonne);
    d.resize(d.size() - 1);
    ResourceFork fork;
    EXPECT_EQ(fork.OpenAppleDouble(d.data(), d.size()), kiv::platform::resourceMapErr);
    anciens::Octets sansFourche;
    sansFourche.BE32(0x00051607).BE32(0x00020000);
    sansFourche.b.resize(24, 0);
    // 24 header bytes, 2 for the count and 12 for the entry make 38, so the empty entry starts
    // exactly at the end and the sidecar is well formed.
    sansFourche.BE16(1).BE32(9).BE32(38).BE32(0);
    EXPECT_EQ(fork.OpenAppleDouble(sansFourche.b.data(), sansFourche.b.size()), kiv::platform::resFNotFound);
}

TEST(ResourceFork, AStringListThatRunsOutGivesNothing) {
    std::vector<uint8_t> l = anciens::ListeChaines({"Walls", "Slabs"});
    // The cut falls inside "Slabs", whose length byte now promises more than is left; "Walls"
    // before it stays readable.
    l.resize(l.size() - 2);
    EXPECT_EQ(GetIndString(l, 1), "Walls");
    EXPECT_EQ(GetIndString(l, 2), std::nullopt);
    EXPECT_EQ(GetIndString({}, 1), std::nullopt);
    EXPECT_EQ(GetIndString(l, 0), std::nullopt);
}
