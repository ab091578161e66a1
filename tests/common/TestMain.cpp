// Entry point of every test program.
//
// CTest runs each test case as its own process, many at once. Each process
// gets private preference, diagnostic and temporary folders below the ones
// CTest gives, so tests that write "KIV.OUT" or a scratch file never meet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

std::filesystem::path gPrivateRoot;

void UsePrivateFolder(const char* variable, const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    setenv(variable, folder.c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The environment CTest gives every test (cmake/Kiv.cmake), also when the
    // program is run by hand: the same time zone and C locale everywhere (Qt's
    // start-up takes the locale from the environment), and GUI tests never
    // need a screen.
    setenv("TZ", "UTC", 1);
    tzset();
    setenv("LC_ALL", "C", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    std::error_code ec;
    std::filesystem::path base;
    if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && state[0] == '/')
        base = state;
    else
        base = std::filesystem::temp_directory_path(ec);
    gPrivateRoot = base / ("run-" + std::to_string(getpid()));
    std::filesystem::remove_all(gPrivateRoot, ec);
    UsePrivateFolder("XDG_CONFIG_HOME", gPrivateRoot / "config");
    UsePrivateFolder("XDG_STATE_HOME", gPrivateRoot / "state");
    UsePrivateFolder("TMPDIR", gPrivateRoot / "tmp");

    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all(gPrivateRoot, ec);
    return result;
}
