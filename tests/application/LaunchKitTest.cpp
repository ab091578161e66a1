// The drawing kit after the program's launch: its console writes into the
// session log, one entry per line, and its font lookup asks the text layout.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "LaunchFixture.h"
#include "application/ServicesKitKiv.h"
#include "foundation/KivLog.h"
#include "platform/Folders.h"
#include "platform/MiseEnPageTexte.h"
#include "platform/dxf/MyServices.h"
#include "platform/dxf/OdTrace.h"

namespace {

using kiv::tests::LaunchTextes;

std::string Log() {
    std::ifstream in(kiv::platform::DiagnosticFile("KIV.OUT"), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(Launch, TheKitsConsoleWritesIntoTheLog) {
    ASSERT_EQ(odConsoleSink(), &ConsoleKitKiv());
    odPrintConsoleString(L"%ls------- Started %ls\n", L"", L"Loading");
    odPrintConsoleString(L"100%% of %d", 7);
    writeLine(1, "Center", "[1.0 2.0 0.0]");
    // Console lines may wait in the log's buffer until a flush.
    KivLogFlush();
    const std::string log = Log();
    EXPECT_NE(log.find("\r\n------- Started Loading\r\n100% of 7\r\n"
                       "  Center. . . . . . . . . . . . . . . [1.0 2.0 0.0]\r\n"),
              std::string::npos)
        << log;
    // The kit's messages are values, never formats.
    odPrintConsoleLine("%s %n %d");
    KivLogFlush();
    EXPECT_NE(Log().find("\r\n%s %n %d\r\n"), std::string::npos);
}

TEST_F(LaunchTextes, TheKitsFontLookupAsksTheTextLayout) {
    EXPECT_EQ(GetFontIDFromMacFontName("No Such Font Family"), 0);
    EXPECT_EQ(GetFontIDFromMacFontName(""), 0);
    EXPECT_EQ(GetFontIDFromMacFontName(nullptr), 0);
    const auto menu = kiv::platform::GetMiseEnPageTexte().MenuPolices();
    ASSERT_FALSE(menu.empty());
    EXPECT_NE(GetFontIDFromMacFontName(menu.front().c_str()), 0);
}

TEST(LaunchKitExit, TheExitTakesTheConsoleBack) {
    ASSERT_EQ(TKivDoc_AtLaunch(), 0);
    EXPECT_EQ(odConsoleSink(), &ConsoleKitKiv());
    ASSERT_EQ(TKivDoc_AtExit(), 0);
    EXPECT_EQ(odConsoleSink(), &odDropConsole());
}

}  // namespace
