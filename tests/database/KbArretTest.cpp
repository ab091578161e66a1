#include "database/KbArret.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "values/PreferenceApp.h"

using namespace kiv::platform;

namespace {

double gIntervalle = 0.1;
double IntervalleTest() { return gIntervalle; }

class KbArretTest : public ::testing::Test {
protected:
    void SetUp() override {
        gKbArretStop = 0;
        gKbArretStartCount = 0;
        gKbArretFlecheStop = 0;
        gTickStartRel = 0;
        gKbDown = 0;
        gIntervalle = 0.1;
        SetKbArretIntervalleSource(IntervalleTest);
        SetClock(&clock);
        SetKeyboard(&keys);
        AllerA(1000);
    }
    void TearDown() override {
        SetKeyboard(nullptr);
        SetClock(nullptr);
        SetKbArretIntervalleSource(nullptr);
        gKbArretStartCount = 0;
    }
    // Puts the clock at tick t exactly.
    void AllerA(uint64_t t) {
        tick = t;
        clock.micros = t * 1000000 / 60 + 1000;
    }
    void Avancer(uint64_t n) { AllerA(tick + n); }

    ManualClock clock;
    ScriptedKeyboard keys;
    uint64_t tick = 0;
};

TEST_F(KbArretTest, EscapeStopsAtTheNextPollAndStaysWithoutReadingAgain) {
    KbArretStart(0);
    EXPECT_EQ(KbArret(), 0);  // interval not yet passed: no read
    EXPECT_EQ(keys.reads, 0);
    Avancer(6);
    EXPECT_EQ(KbArret(), 0);  // read, nothing down
    EXPECT_EQ(keys.reads, 1);
    keys.Press(kKeyEscape);
    Avancer(6);
    EXPECT_NE(KbArret(), 0);
    EXPECT_EQ(gKbDown, 0);
    EXPECT_EQ(keys.reads, 2);
    keys.ReleaseAll();
    Avancer(60);
    EXPECT_NE(KbArret(), 0);  // sticky
    EXPECT_EQ(keys.reads, 2);
    KbArretEnd();
    EXPECT_NE(gKbArretStop, 0);  // left for the caller to see
    EXPECT_EQ(gKbArretStartCount, 0);
}

TEST_F(KbArretTest, ArrowKeysStopOnlyInArrowMode) {
    struct Cas {
        int32_t mode;
        int key;
        uint8_t stop;
    };
    const Cas cas[] = {
        {0, kKeyLeft, 0}, {0, kKeyUp, 0},    {1, kKeyLeft, 1},
        {1, kKeyRight, 1}, {1, kKeyDown, 1}, {1, kKeyUp, 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " key " << c.key);
        keys.ReleaseAll();
        KbArretStart(c.mode);
        keys.Press(c.key);
        Avancer(10);
        EXPECT_EQ(KbArret() != 0, c.stop != 0);
        EXPECT_EQ(gKbDown, c.stop);
        KbArretEnd();
        EXPECT_EQ(gKbArretFlecheStop, 0);
    }
}

TEST_F(KbArretTest, KeyCombinationsThatDoNotStop) {
    // Command with Escape: byte 6 is not exactly 0x20.
    KbArretStart(1);
    keys.Press({kKeyCommand, kKeyEscape});
    Avancer(10);
    EXPECT_EQ(KbArret(), 0);
    // Two arrows together: byte 15 is not a single arrow.
    keys.ReleaseAll();
    keys.Press({kKeyLeft, kKeyRight});
    Avancer(10);
    EXPECT_EQ(KbArret(), 0);
    // An arrow with another key of the same byte (code 120).
    keys.ReleaseAll();
    keys.Press({kKeyDown, 120});
    Avancer(10);
    EXPECT_EQ(KbArret(), 0);
    // Escape with an arrow in arrow mode: Escape wins, not an arrow stop.
    keys.ReleaseAll();
    keys.Press({kKeyEscape, kKeyUp});
    Avancer(10);
    EXPECT_NE(KbArret(), 0);
    EXPECT_EQ(gKbDown, 0);
    KbArretEnd();
}

TEST_F(KbArretTest, KeysAreReadAtMostOncePerInterval) {
    KbArretStart(0);
    Avancer(6);
    KbArret();
    Avancer(1);  // 1/60 s later
    KbArret();
    EXPECT_EQ(keys.reads, 1);
    Avancer(4);  // 5 ticks after the read: still inside 0.1 s
    KbArret();
    EXPECT_EQ(keys.reads, 1);
    Avancer(1);
    KbArret();
    EXPECT_EQ(keys.reads, 2);
    // A longer interval from the preferences.
    gIntervalle = 1.0;
    Avancer(59);
    KbArret();
    EXPECT_EQ(keys.reads, 2);
    Avancer(1);
    KbArret();
    EXPECT_EQ(keys.reads, 3);
    // Zero, negative or not-a-number: every call reads.
    for (double v : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        gIntervalle = v;
        const int avant = keys.reads;
        KbArret();
        KbArret();
        EXPECT_EQ(keys.reads, avant + 2);
    }
    KbArretEnd();
}

TEST_F(KbArretTest, NestedComputationKeepsAnEarlierStop) {
    KbArretStart(1);
    keys.Press(kKeyEscape);
    Avancer(10);
    ASSERT_NE(KbArret(), 0);
    keys.ReleaseAll();
    KbArretStart(0);  // nested: neither clears the stop nor changes the mode
    EXPECT_NE(gKbArretStop, 0);
    EXPECT_EQ(gKbArretFlecheStop, 1);
    EXPECT_NE(KbArret(), 0);
    KbArretEnd();
    EXPECT_NE(gKbArretStop, 0);
    EXPECT_EQ(gKbArretFlecheStop, 1);
    KbArretEnd();
    EXPECT_EQ(gKbArretFlecheStop, 0);
    // The next outermost start clears it.
    KbArretStart(0);
    EXPECT_EQ(gKbArretStop, 0);
    Avancer(10);
    EXPECT_EQ(KbArret(), 0);
    KbArretEnd();
}

TEST_F(KbArretTest, ReleasedKeysClearTheStateAndUnbalancedEndsAreHarmless) {
    KbArretEnd();
    KbArretEnd();
    EXPECT_EQ(gKbArretStartCount, 0);
    KbArretStart(1);
    EXPECT_EQ(gKbArretStartCount, 1);
    keys.Press(kKeyRight);
    Avancer(10);
    EXPECT_NE(KbArret(), 0);
    EXPECT_EQ(gKbDown, 1);
    KbArretEnd();
    // Without a start, a clear read clears both states.
    gKbArretStop = 0;
    keys.ReleaseAll();
    Avancer(10);
    EXPECT_EQ(KbArret(), 0);
    EXPECT_EQ(gKbDown, 0);
}

TEST_F(KbArretTest, TickCounterWrapIsHandled) {
    AllerA(0);
    clock.micros = 0;
    KbArretStart(0);
    gTickStartRel = 0xFFFFFFFEu;  // two ticks before the wrap
    keys.Press(kKeyEscape);
    Avancer(3);  // tick 3 after the wrap: five ticks passed, below six
    EXPECT_EQ(KbArret(), 0);
    EXPECT_EQ(keys.reads, 0);
    Avancer(1);
    EXPECT_NE(KbArret(), 0);
    KbArretEnd();
}

TEST(KbArretDefaut, IntervalFallsBackToATenthOfASecond) {
    SetKbArretIntervalleSource(nullptr);
    EXPECT_DOUBLE_EQ(KbArretIntervalle(), 0.1);
}

}  // namespace

TEST(KbArretDefaut, IntervalComesFromTheApplicationPreferences) {
    SetKbArretIntervalleSource(nullptr);
    PreferenceApp* avant = gPref;
    PreferenceApp pref;
    pref.fKbar.Set(0.5);
    gPref = &pref;
    EXPECT_DOUBLE_EQ(KbArretIntervalle(), 0.5);
    gPref = avant;
}
