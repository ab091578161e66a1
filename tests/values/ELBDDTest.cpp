/*
 * Checks how length and angle values turn text into numbers and back, and how bounds, kinds and
 * angle intervals shape what is stored. The results depend on global state: the installed locale,
 * the gUseVirgule switch and the current length unit. Separator tests install a locale through a
 * scoped object, and length tests run in a fixture that puts the former unit back. A test that
 * changes one of these without undoing it would alter the text expected by later tests.
 */
#include "values/ELBDD.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "geometry/TAngle.h"
#include "platform/Locale.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Installs a locale with the given decimal separator for one test.
class Virgule {
public:
    // The platform is given a pointer to the member, so this object must outlive the locale's use.
    // The destructor installs null, not the previous locale, so these objects must not be nested.
    explicit Virgule(char separator) : fLocale(separator) { kiv::platform::SetLocale(&fLocale); }
    ~Virgule() { kiv::platform::SetLocale(nullptr); }

private:
    kiv::platform::FixedLocale fLocale;
};

// Restores the global length unit after each test.
class Longueurs : public ::testing::Test {
protected:
    // The unit is copied, not just its pointer, so TearDown can restore the old contents whatever
    // unit a test sets.
    void SetUp() override { fAvant = *ELBDD::GetUnit(); }
    void TearDown() override { ELBDD::SetUnit(&fAvant); }
    Unite fAvant;
};

template <class V>
std::string Texte(V& v) {
    char buffer[EValue::kTailleTexteReel];
    EXPECT_EQ(v.Get(buffer, sizeof buffer), 0);
    return buffer;
}

TEST(Separateur, CommaLocale) {
    Virgule virgule(',');
    EReel v(12.5);
    EXPECT_EQ(Texte(v), "12,500000");
    char text[] = "3,25";
    EXPECT_EQ(v.SetStr(text), 1);
    EXPECT_EQ(v.Get(), 3.25);
    EXPECT_STREQ(text, "3,25");
    char point[] = "3.25";
    v.SetStr(point);
    EXPECT_EQ(v.Get(), 3.25);
    EXPECT_STREQ(point, "3.25");  // the caller's text is not turned into commas
    // Integer kinds never translate the separator.
    ELong l;
    // Reading stops at the comma, which leaves 12, even though this locale uses the comma as its
    // separator.
    l.SetStr("12,5");
    EXPECT_EQ(l.Get(), 12);
    // A text value read as a real keeps its own text.
    EVStr s("1.5");
    EXPECT_EQ(static_cast<double>(s), 1.5);
    EXPECT_STREQ(s.Texte(), "1.5");
    s.Set(0.5);
    EXPECT_STREQ(s.Texte(), "0,500000");
}

TEST(Separateur, InPlaceTranslation) {
    char text[] = "1.5, 2.5";
    {
        // The inner block ends this locale before the comma one is installed.
        Virgule point('.');
        EValue::Point2Virgule(text);
        EXPECT_STREQ(text, "1.5, 2.5");
    }
    Virgule virgule(',');
    EValue::Point2Virgule(text);
    EXPECT_STREQ(text, "1,5, 2,5");
    // Each comma is replaced, including the one that separates the two numbers, so the two
    // translations are not inverses of each other.
    EValue::Virgule2Point(text);
    EXPECT_STREQ(text, "1.5. 2.5");
    EValue::Virgule2Point(static_cast<char*>(nullptr));
}

TEST(Separateur, PointLocale) {
    Virgule point('.');
    EReel v;
    v.SetStr("3,25");
    EXPECT_EQ(v.Get(), 3);
    v = EReel(12.5);
    EXPECT_EQ(Texte(v), "12.500000");
}

TEST(Separateur, SwitchedOff) {
    Virgule virgule(',');
    // No fixture restores this switch. The checks are EXPECT, not ASSERT, so a failure still
    // reaches the line that sets it back.
    EValue::gUseVirgule = false;
    EReel v(12.5);
    EXPECT_EQ(Texte(v), "12.500000");
    v.SetStr("3,25");
    EXPECT_EQ(v.Get(), 3);
    EValue::gUseVirgule = true;
}

TEST_F(Longueurs, BoundsAndClamping) {
    ELBDD l(-5);
    EXPECT_EQ(l.Get(), -5);
    EXPECT_EQ(l.Min(), -2e20);
    EXPECT_EQ(l.GetType(), EValue::kTypeLongueur);
    EULBDD u(-5);
    EXPECT_EQ(u.Get(), 0);
    EXPECT_EQ(u.Min(), 0);
    u.Set(-5);
    EXPECT_EQ(u.Get(), 0);
    l.Set(3e20);
    EXPECT_EQ(l.Get(), 2e20);
    l.SetLimits(0, 10);
    l.Set(5);
    // Init restores the absolute bounds but keeps the value: 5 stays while the maximum returns
    // from 10 to 2e20.
    EXPECT_EQ(l.Init(), 0);
    EXPECT_EQ(l.Get(), 5);
    EXPECT_EQ(l.Max(), 2e20);
    u.SetLimits(1, 2);
    u.Init();
    EXPECT_EQ(u.Min(), 0);
    EXPECT_EQ(u.Max(), 2e20);
}

TEST_F(Longueurs, TextFollowsTheGlobalUnit) {
    ELBDD l(123400);
    EXPECT_EQ(Texte(l), "123,4");
    Unite pieds;
    pieds.InitPiedPouce();
    ASSERT_EQ(ELBDD::SetUnit(&pieds), 0);
    // One inch is 2540 here: 123400 / 2540 is about 48.6, rounded to 49 inches, or 4 feet 1. The
    // other way, 5 feet 3 is 63 inches, and 63 * 2540 = 160020.
    EXPECT_EQ(Texte(l), "4' 1\"");
    EXPECT_EQ(l.SetStr("5' 3\""), 1);
    EXPECT_DOUBLE_EQ(l.Get(), 160020);
    EXPECT_EQ(l.SetStr("5-3"), 0);
    // A null unit is refused and feet and inches stay in force.
    EXPECT_EQ(ELBDD::SetUnit(nullptr), -1);
    EXPECT_STREQ(ELBDD::GetUnit()->GetNamePtr(), "X' X\"");
}

TEST_F(Longueurs, UnreadableTextKeepsTheLength) {
    ELBDD l(5000);
    EXPECT_EQ(l.SetStr("12cm"), 0);
    EXPECT_EQ(l.Get(), 5000);
    EXPECT_TRUE(l.GetType() & EValue::kErreurTexte);
    // A typed read that succeeds clears the error bit, so the bit has to be tested before this
    // conversion.
    EXPECT_EQ(static_cast<double>(l), 5000);
    EXPECT_EQ(l.GetType(), EValue::kTypeLongueur);
    EXPECT_EQ(l.SetStr("12"), 1);
    EXPECT_EQ(l.Get(), 12000);
}

TEST_F(Longueurs, ParsedValuesAreNotClamped) {
    Unite m;
    m.Initm1000();
    ELBDD::SetUnit(&m);
    ELBDD l;
    // The typed number, 3e18, is below the 2e20 limit; scaling by the unit takes it past. SetStr
    // keeps the result, and only Set brings it back to the limit.
    EXPECT_EQ(l.SetStr("3000000000000000000"), 1);
    EXPECT_GT(l.Get(), 2e20);
    l.Set(l.Get());
    EXPECT_EQ(l.Get(), 2e20);
    char buffer[8];
    l = ELBDD(2e21);
    EXPECT_EQ(l.Get(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "W");
}

TEST_F(Longueurs, KindTagIsChecked) {
    ELBDD l(3);
    EValue& e = l;
    e.VerifieType(EValue::kTypeReel);
    char buffer[32] = "unchanged";
    EXPECT_EQ(l.Get(buffer, sizeof buffer), 0);  // the tag is still 7
    EReel& r = l;
    // The static type of the reference picks the conversion, so one object reads as 0 through
    // EReel& and as 3 through its own type.
    EXPECT_EQ(static_cast<double>(r), 0);  // read as a plain real: misuse
    EXPECT_TRUE(l.GetType() & EValue::kErreurType);
    EXPECT_EQ(static_cast<double>(l), 3);
}

TEST(Angle, TextIsInDegrees) {
    EAngle a;
    EXPECT_EQ(a.SetStr("270"), 1);
    // The default interval starts at -180 degrees, so 270 is stored as 270 - 360 = -90.
    EXPECT_DOUBLE_EQ(a.Get(), -kPi / 2);
    EXPECT_EQ(Texte(a), "-90.000000");
    {
        Virgule virgule(',');
        EXPECT_EQ(Texte(a), "-90,000000");
        char text[] = "45,5";
        a.SetStr(text);
        EXPECT_STREQ(text, "45,5");
        EXPECT_DOUBLE_EQ(a.GetAngleDegres(), 45.5);
    }
    EXPECT_EQ(a.SetStr(nullptr), 0);
    EXPECT_EQ(a.SetStr("north"), 0);
    EXPECT_DOUBLE_EQ(a.GetAngleDegres(), 45.5);
}

TEST(Angle, Interval) {
    EAngle a;
    a.SetStr("270");
    // Moving the interval to start at 0 also rewrites the stored angle, from -90 to 270 degrees.
    // SetAngleDegres below goes back to the default interval.
    a.SetAngleIntervalleMini(0);
    EXPECT_DOUBLE_EQ(a.GetAngleDegres(), 270);
    EXPECT_EQ(a.Max(), 2 * kPi);
    a.SetAngleDegres(270);
    EXPECT_DOUBLE_EQ(a.Get(), -kPi / 2);
    EXPECT_EQ(a.Min(), -kPi);

    // The interval includes its lower end but not its upper one, so pi wraps to -pi.
    a.Set(kPi);
    EXPECT_EQ(a.Get(), -kPi);
    a.Set(-kPi);
    EXPECT_EQ(a.Get(), -kPi);
    a.SetAngleRadian(7 * kPi / 2);
    EXPECT_DOUBLE_EQ(a.Get(), -kPi / 2);
    EAngle b(3 * kPi / 2);
    EXPECT_DOUBLE_EQ(b.Get(), -kPi / 2);
    EXPECT_EQ(b.GetType(), EValue::kTypeAngle);
}

TEST(Angle, SlopesAndTAngles) {
    EAngle a;
    a.SetAngleDegres(30);
    double place = 99;
    // Two zeros give no direction: the call returns 0 and leaves the output alone, hence the 99
    // put there first.
    EXPECT_EQ(a.SetAnglePente(0, 0, &place), 0);
    EXPECT_EQ(place, 99);
    EXPECT_EQ(a.SetAnglePente(-1, 0, &place), 1);
    EXPECT_DOUBLE_EQ(a.Get(), 3 * kPi / 2);
    EXPECT_EQ(place, a.Get());
    // The first argument is the rise and the second the run: 1 over -1 points to 135 degrees. The
    // result is expressed from 0 to 360.
    EXPECT_EQ(a.SetAnglePente(1.0, -1.0, nullptr), 1);
    EXPECT_DOUBLE_EQ(a.Get(), 3 * kPi / 4);

    TAngle t;
    t.SetAngleRadian(3 * kPi / 2, 0);
    // The interval is taken over along with the angle, so 270 degrees is not folded to -90.
    EXPECT_EQ(a.SetAngle(&t), 0);
    EXPECT_EQ(a.Min(), 0);
    EXPECT_EQ(a.Max(), 2 * kPi);
    EXPECT_DOUBLE_EQ(a.GetAngleDegres(), 270);
    EXPECT_EQ(a.SetAngle(nullptr), -1);

    EAngle b;
    b.SetAngleRadian(-kPi / 2);
    TAngle u;
    EXPECT_DOUBLE_EQ(b.GetAngle(&u), -kPi / 2);
    EXPECT_EQ(u.GetAngleIntervalleMini(), -kPi);
    EXPECT_DOUBLE_EQ(u.GetAngleRadian(), -kPi / 2);
}

TEST(Angle, Normalisation) {
    EXPECT_DOUBLE_EQ(EAngle::Normalise(-kPi / 2, 0), 3 * kPi / 2);
    EXPECT_EQ(EAngle::Normalise(2 * kPi, 0), 0);
    // Whole turns are removed until the angle lies in the interval: 7 pi - 3 * 2 pi = pi.
    EXPECT_DOUBLE_EQ(EAngle::Normalise(7 * kPi, 0), kPi);
    EXPECT_TRUE(std::isnan(EAngle::Normalise(INFINITY, 0)));
}

}  // namespace
