/*
 * Pins down the binary form of the value classes and of Unite, and what a read does with short or
 * odd data. Most tests write to a temporary file in an inner scope, close it, then open it again
 * and compare either the raw bytes or the values read. The order of the reads must follow that of
 * the writes, because the values are found by position alone. Sizes announced by DoNeedDiskSpace
 * are held against what is really written.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "FichierTemp.h"
#include "values/ELBDD.h"
#include "values/EValue.h"
#include "values/Unite.h"

namespace {

using Stockage = FichierTemp;

// The four values lie one after another: the long at 0, the short at 12, the real at 18 and the
// text at 42, 2094 bytes in all. Each stores its value, then its minimum, then its maximum.
TEST_F(Stockage, ValuesStoreValueMinMaxLittleEndian) {
    {
        TKivFile f;
        Nouveau(f);
        ELong l(-2);
        l.SetLimits(-5, 300);
        EXPECT_EQ(l.Write(&f), 0);
        EShort s(7);
        EXPECT_EQ(s.Write(&f), 0);
        EReel r(1.5);
        EXPECT_EQ(r.Write(&f), 0);
        EVStr t("ab");
        EXPECT_EQ(t.Write(&f), 0);
        ASSERT_EQ(f.CloseDataFork(), 0);
    }
    const auto b = Octets();
    ASSERT_EQ(b.size(), 12u + 6 + 24 + 2052);
    // -2, -5 and 300 in four bytes each, lowest byte first: 300 is 0x012C, stored as 2C 01 00 00.
    const unsigned char longue[12] = {0xFE, 0xFF, 0xFF, 0xFF, 0xFB, 0xFF, 0xFF, 0xFF, 0x2C, 0x01, 0, 0};
    EXPECT_EQ(std::memcmp(b.data(), longue, 12), 0);
    // No limits were set on the short, so the full range is stored: -32768 is 00 80 and 32767 is
    // FF 7F.
    const unsigned char courte[6] = {7, 0, 0x00, 0x80, 0xFF, 0x7F};
    EXPECT_EQ(std::memcmp(b.data() + 12, courte, 6), 0);
    EXPECT_EQ(b[18 + 7], 0x3F);  // 1.5 = 0x3FF8000000000000
    EXPECT_EQ(b[18 + 6], 0xF8);
    EXPECT_EQ(b[42], 'a');
    EXPECT_EQ(b[44], 0);
    EXPECT_EQ(b[42 + 2048], 0);     // minimum length 0
    EXPECT_EQ(b[42 + 2050], 0xFF);  // maximum length 2047
    EXPECT_EQ(b[42 + 2051], 0x07);

    TKivFile f;
    Ouvre(f);
    ELong l;
    EShort s;
    EReel r;
    EVStr t;
    EXPECT_EQ(l.Read(&f), 0);
    EXPECT_EQ(s.Read(&f), 0);
    EXPECT_EQ(r.Read(&f), 0);
    EXPECT_EQ(t.Read(&f), 0);
    EXPECT_EQ(l.Get(), -2);
    EXPECT_EQ(l.Min(), -5);
    EXPECT_EQ(l.Max(), 300);
    EXPECT_EQ(s.Get(), 7);
    EXPECT_EQ(r.Get(), 1.5);
    EXPECT_STREQ(t.Texte(), "ab");
}

TEST_F(Stockage, LengthsAndAnglesStoreAsReals) {
    {
        TKivFile f;
        Nouveau(f);
        EULBDD l(1250);
        EAngle a;
        a.SetAngleDegres(90);
        a.SetAngleIntervalleMini(0);
        EXPECT_EQ(l.Write(&f), 0);
        EXPECT_EQ(a.Write(&f), 0);
        int32_t size = 0;
        l.DoNeedDiskSpace(size);
        a.DoNeedDiskSpace(size);
        EXPECT_EQ(size, 48);
        ASSERT_EQ(f.CloseDataFork(), 0);
    }
    EXPECT_EQ(Octets().size(), 48u);
    TKivFile f;
    Ouvre(f);
    // Written as an EULBDD and read as an ELBDD: both use the same 24 bytes, and the minimum of 0
    // comes along from the file.
    ELBDD l;
    EAngle a;
    EXPECT_EQ(l.Read(&f), 0);
    EXPECT_EQ(a.Read(&f), 0);
    EXPECT_EQ(l.Get(), 1250);
    EXPECT_EQ(l.Min(), 0);
    EXPECT_EQ(l.GetType(), EValue::kTypeLongueur);
    EXPECT_EQ(a.Min(), 0);
    EXPECT_DOUBLE_EQ(a.GetAngleDegres(), 90);
    EXPECT_EQ(a.GetType(), EValue::kTypeAngle);
}

TEST_F(Stockage, DiskSpaceMatchesWhatIsWritten) {
    // DoNeedDiskSpace adds to its argument, so one variable collects the six sizes.
    int32_t size = 0;
    EReel().DoNeedDiskSpace(size);
    ELong().DoNeedDiskSpace(size);
    EULong().DoNeedDiskSpace(size);
    EShort().DoNeedDiskSpace(size);
    EUShort().DoNeedDiskSpace(size);
    EVStr().DoNeedDiskSpace(size);
    EXPECT_EQ(size, 24 + 12 + 12 + 6 + 6 + 2052);
    int32_t unite = 0;
    Unite u;
    u.DoNeedDiskSpace(unite);
    // This comes to 10341 bytes for one unit.
    EXPECT_EQ(unite, 5 * 2052 + 3 * 12 + 24 + 12 + 9);
    {
        TKivFile f;
        Nouveau(f);
        EXPECT_EQ(u.Write(&f), 0);
        ASSERT_EQ(f.CloseDataFork(), 0);
    }
    EXPECT_EQ(Octets().size(), static_cast<size_t>(unite));
}

TEST_F(Stockage, UnitRoundTrips) {
    Unite u;
    u.InitPouce3(64);
    u.fGenre = 2;
    u.SetDrapeau(6, false);
    {
        TKivFile f;
        Nouveau(f);
        EXPECT_EQ(u.Write(&f), 0);
        ASSERT_EQ(f.CloseDataFork(), 0);
    }
    TKivFile f;
    Ouvre(f);
    Unite lu;
    EXPECT_EQ(lu.Read(&f), 0);
    EXPECT_STREQ(lu.GetNamePtr(), "X' X X/64\"");
    EXPECT_STREQ(lu.fMarque.Texte(), "\"");
    EXPECT_STREQ(lu.fSepGrande.Texte(), "' ");
    EXPECT_EQ(lu.fPasUnite.Get(), 64);
    EXPECT_EQ(lu.fUniteGrande.Get(), 12);
    EXPECT_EQ(lu.fDenom.Get(), 64);
    EXPECT_EQ(lu.GetRapCmUnite(), u.GetRapCmUnite());
    EXPECT_EQ(lu.fGenre, 2);
    EXPECT_EQ(std::memcmp(lu.fDrapeaux, u.fDrapeaux, 7), 0);
    // 161290 is 63.5 inches at 2540 an inch: 5 feet take 60, leaving 3 and 32/64, which is shown
    // reduced to 1/2.
    EXPECT_EQ(lu.NumToPouce(161290), "5' 3 1/2\"");
}

TEST_F(Stockage, TruncatedFileLeavesTheValuesAsTheyWere) {
    {
        TKivFile f;
        Nouveau(f);
        Unite u;
        u.InitPiedPouce();
        EXPECT_EQ(u.Write(&f), 0);
        ASSERT_EQ(f.CloseDataFork(), 0);
    }
    // Leaves 6256 of the 10341 bytes, so the read of the unit must fail part way and the name must
    // stay that of a new unit.
    Tronque(3 * 2052 + 100);
    TKivFile f;
    Ouvre(f);
    Unite lu;
    EXPECT_NE(lu.Read(&f), 0);
    EXPECT_STREQ(lu.GetNamePtr(), "X,X cm");

    // Ten bytes remain from here, but a long needs twelve. Its value alone would fit, yet it must
    // stay 5 because the limits cannot be read whole.
    f.SetDataMark(3 * 2052 + 90, 1);
    ELong l(5);
    EXPECT_NE(l.Read(&f), 0);
    EXPECT_EQ(l.Get(), 5);
}

TEST_F(Stockage, StoredTextWithoutTerminatorIsCut) {
    {
        TKivFile f;
        Nouveau(f);
        // Fills all 2048 characters and so leaves no room for a terminator. The stored maximum of
        // 60000 is also more than the buffer can hold.
        std::string raw(2048, 'k');
        EXPECT_EQ(f.Write(raw.data(), 2048), 0);
        EXPECT_EQ(f.Write(uint16_t{0}), 0);
        EXPECT_EQ(f.Write(uint16_t{60000}), 0);
        ASSERT_EQ(f.CloseDataFork(), 0);
    }
    TKivFile f;
    Ouvre(f);
    EVStr t;
    EXPECT_EQ(t.Read(&f), 0);
    EXPECT_EQ(t.Longueur(), 2047u);
    // An index outside the text gives the address of a shared spare character instead of memory
    // past the buffer.
    EXPECT_EQ(t[3000], &EVStr::gTrashChar);
    std::string big(3000, 'z');
    // The stored maximum of 60000 must not have been taken over: the new text is still cut at
    // 2047.
    t.SetStr(big.c_str());
    EXPECT_EQ(t.Longueur(), 2047u);
}

TEST_F(Stockage, ColourValuesAreConvertedByTheFileVersion) {
    {
        TKivFile f;
        Nouveau(f);
        EULong c(0x123456);
        EXPECT_EQ(c.Write(&f), 0);
        ASSERT_EQ(f.CloseDataFork(), 0);
    }
    TKivFile f;
    Ouvre(f);
    // The stored colour carries no version of its own, so the version has to be set on the file
    // before ReadEColor is called.
    f.SetVersionFichier(3);
    EULong c;
    EXPECT_EQ(f.ReadEColor(&c), 0);
    // The expected value comes from the conversion function itself, so this checks that it is
    // applied with the file's version, not what it computes.
    EXPECT_EQ(c.Get(), ConvertFileColor(0x123456, 3));
}

}  // namespace
