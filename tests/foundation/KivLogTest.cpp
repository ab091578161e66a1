#include "foundation/KivLog.h"

#include "foundation/BDate.h"
#include "platform/Clock.h"
#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string ReadLog() {
    std::ifstream in(kiv::platform::DiagnosticFile("KIV.OUT"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class KivLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock.now = 1087821296;  // 2004-06-21 12:34:56 UTC
        kiv::platform::SetClock(&clock);
        KivLogClose();
    }
    void TearDown() override {
        KivLogClose();
        kiv::platform::SetClock(nullptr);
    }
    kiv::platform::ManualClock clock;
};

}  // namespace

TEST_F(KivLogTest, ASessionStartsAFreshLogWithItsDate) {
    EXPECT_EQ(KivPrintf("first %d", 1), 7);
    EXPECT_EQ(KivPrintf("%s", ""), 0);
    EXPECT_EQ(KivPrintf("third"), 5);
    EXPECT_EQ(ReadLog(), "Session : Mon Jun 21 12:34:56 2004 \r\nfirst 1\r\n\r\nthird\r\n");

    // The next session replaces the old log.
    KivLogClose();
    KivPrintf("again");
    EXPECT_EQ(ReadLog(), "Session : Mon Jun 21 12:34:56 2004 \r\nagain\r\n");
}

TEST_F(KivLogTest, DateTextsWithoutBufferAreLogged) {
    DateStr(nullptr, "%Y");
    TimeStr(nullptr, 1, 2, 3, "%H");
    EXPECT_EQ(ReadLog(), "Session : Mon Jun 21 12:34:56 2004 \r\nDateStr:NULL string!\r\n"
                         "TimeStr:NULL string!\r\n");
}

TEST_F(KivLogTest, LongLinesAreWrittenWholeUpToTheBound) {
    const std::string big(3000, 'a');
    EXPECT_EQ(KivPrintf("%s|", big.c_str()), 3001);
    const std::string huge(kKivLogMaxLine + 100, 'b');
    EXPECT_EQ(KivPrintf("%s", huge.c_str()), kKivLogMaxLine);
    const std::string log = ReadLog();
    EXPECT_NE(log.find(big + "|\r\n"), std::string::npos);
    EXPECT_NE(log.find(std::string(kKivLogMaxLine, 'b') + "\r\n"), std::string::npos);
    EXPECT_EQ(log.find(std::string(kKivLogMaxLine + 1, 'b')), std::string::npos);
}

TEST_F(KivLogTest, ALogThatCannotBeOpenedLosesTheLineAndTriesAgain) {
    const auto path = kiv::platform::DiagnosticFile("KIV.OUT");
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);  // a folder in the way
    EXPECT_EQ(KivPrintf("lost"), 0);
    std::filesystem::remove(path);
    EXPECT_EQ(KivPrintf("kept"), 4);
    EXPECT_EQ(ReadLog(), "Session : Mon Jun 21 12:34:56 2004 \r\nkept\r\n");
}

// Only the first use of a session replaces the old log: after a first use
// that failed, the next lines are appended to what the file holds.
TEST_F(KivLogTest, AfterAFailedFirstOpenTheLogIsAppendedTo) {
    const auto path = kiv::platform::DiagnosticFile("KIV.OUT");
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    EXPECT_EQ(KivPrintf("lost"), 0);
    std::filesystem::remove(path);
    std::ofstream(path, std::ios::binary) << "older lines\r\n";
    EXPECT_EQ(KivPrintf("kept"), 4);
    EXPECT_EQ(KivPrintf("also"), 4);
    EXPECT_EQ(ReadLog(), "older lines\r\nSession : Mon Jun 21 12:34:56 2004 \r\nkept\r\nalso\r\n");
}

// Held lines wait in the log's buffer; the next plain line, a flush or the
// close pushes them out, in the order written.
TEST_F(KivLogTest, HeldLinesReachTheFileInOrderAtTheNextFlush) {
    KivPrintf("plain");
    EXPECT_EQ(KivPrintfHeld("held %d", 1), 6);
    EXPECT_EQ(KivLogHeldLine("held 2"), 6);
    EXPECT_EQ(ReadLog(), "Session : Mon Jun 21 12:34:56 2004 \r\nplain\r\n");
    KivPrintf("plain again");
    EXPECT_EQ(ReadLog(), "Session : Mon Jun 21 12:34:56 2004 \r\nplain\r\nheld 1\r\nheld 2\r\nplain again\r\n");
    KivPrintfHeld("held 3");
    KivLogFlush();
    EXPECT_NE(ReadLog().find("plain again\r\nheld 3\r\n"), std::string::npos);
    KivLogHeldLine("held 4");
    EXPECT_EQ(KivLogHeldLine(std::string(kKivLogMaxLine + 10, 'x')), kKivLogMaxLine);
    KivLogClose();
    EXPECT_NE(ReadLog().find("held 3\r\nheld 4\r\n"), std::string::npos);
}

// A line written straight into the log's buffer: the room lent holds the
// line, the writer says how much of it is the line, and that part alone
// (never more than was lent, never more than the longest line) reaches the
// file, after the lines written before it. A long run of such lines goes
// out in blocks, whole and in order.
TEST_F(KivLogTest, LinesWrittenIntoTheLogsRoomKeepTheirOrderAndLength) {
    KivPrintf("plain");
    char* room = KivLogHeldRoom(64);
    ASSERT_NE(room, nullptr);
    std::memcpy(room, "straight in, and some slack", 27);
    EXPECT_EQ(KivLogHeldWritten(11), 11);
    room = KivLogHeldRoom(3);
    std::memcpy(room, "abc", 3);
    EXPECT_EQ(KivLogHeldWritten(10), 3);  // never past the room lent
    room = KivLogHeldRoom(size_t(kKivLogMaxLine) + 100);
    std::memset(room, 'y', size_t(kKivLogMaxLine) + 100);
    EXPECT_EQ(KivLogHeldWritten(size_t(kKivLogMaxLine) + 100), kKivLogMaxLine);
    for (int i = 0; i < 40000; ++i) {  // past one block of the buffer
        room = KivLogHeldRoom(40);
        const int n = std::snprintf(room, 40, "line %d", i);
        KivLogHeldWritten(size_t(n));
    }
    KivPrintf("last");
    const std::string log = ReadLog();
    EXPECT_NE(log.find("plain\r\nstraight in\r\nabc\r\n" + std::string(kKivLogMaxLine, 'y') + "\r\nline 0\r\n"),
              std::string::npos);
    EXPECT_NE(log.find("\r\nline 39999\r\nlast\r\n"), std::string::npos);
    size_t lines = 0;
    for (size_t at = log.find("line "); at != std::string::npos; at = log.find("\r\nline ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 40000u);
}

TEST_F(KivLogTest, NoRoomIsLentWhenTheLogCannotBeOpened) {
    const auto path = kiv::platform::DiagnosticFile("KIV.OUT");
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    EXPECT_EQ(KivLogHeldRoom(10), nullptr);
    EXPECT_EQ(KivLogHeldWritten(10), 0);
    EXPECT_EQ(KivLogHeldLine("lost"), 0);
    std::filesystem::remove(path);
}
