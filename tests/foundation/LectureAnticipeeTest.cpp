#include "foundation/LectureAnticipee.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fakes/ScratchFile.h"
#include "foundation/TKivFile.h"
#include "platform/DataFork.h"

namespace pf = kiv::platform;

namespace {

class LectureAnticipeeTest : public ::testing::Test, protected ScratchFile {
protected:
    LectureAnticipeeTest() : ScratchFile("anticipe", "data.bin") {}

    void Ouvrir(TKivFile& f, int16_t permission) {
        f.Specify(path);
        ASSERT_EQ(f.OpenDataFork(permission), 0);
    }

    // A file of `n` little-endian words counting from 0.
    void Ecrire(uint32_t n) {
        std::vector<unsigned char> b(std::size_t(n) * 4);
        for (uint32_t i = 0; i < n; ++i)
            for (int k = 0; k < 4; ++k)
                b[std::size_t(i) * 4 + std::size_t(k)] = static_cast<unsigned char>(i >> (8 * k));
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }

    // What a reader sees along a fixed walk through the file: values, error
    // codes, marks and the bytes taken in place, written down as text. The
    // walk mixes words, doubles, bytes taken in place, large reads, length
    // checks, and moves of the mark forward and back, up to the end.
    std::vector<std::string> Parcours(bool anticiper, int64_t stretch) {
        std::vector<std::string> vu;
        TKivFile f;
        f.Specify(path);
        EXPECT_EQ(f.OpenDataFork(pf::fsRdPerm), 0);
        uint32_t seed = 99;
        auto next = [&] {
            seed = seed * 1103515245u + 12345u;
            return seed >> 8;
        };
        // A first word read before the read ahead starts: the buffer then
        // holds bytes already.
        uint32_t u = 0;
        vu.push_back("u " + std::to_string(f.Read(&u)) + " " + std::to_string(u));
        if (anticiper)
            f.Anticiper(stretch);
        std::vector<char> gros(100000);
        for (int pas = 0; pas < 4000; ++pas) {
            int32_t ici = 0;
            f.GetDataMark(&ici);
            std::string ligne = std::to_string(ici) + ":";
            const uint32_t choix = next() % 100;
            int16_t err = 0;
            if (choix < 40) {
                err = f.Read(&u);
                ligne += " u " + std::to_string(u);
            } else if (choix < 50) {
                double d = 0;
                err = f.Read(&d);
                uint64_t bits = 0;
                std::memcpy(&bits, &d, 8);
                ligne += " d " + std::to_string(bits);
            } else if (choix < 70) {
                const int32_t n = int32_t(next() % 70000) + 1;
                const unsigned char* p = f.Prendre(n);
                ligne += " p " + std::to_string(n) + " " + (p != nullptr ? "oui" : "non");
                if (p != nullptr)
                    ligne += " " + std::to_string(p[0]) + " " + std::to_string(p[n - 1]);
            } else if (choix < 80) {
                const int32_t n = int32_t(next() % gros.size()) + 1;
                err = f.Read(gros.data(), n);
                ligne += " r " + std::to_string(n) + " " + std::to_string(int(gros[0])) + " " +
                         std::to_string(int(gros[std::size_t(n) - 1]));
            } else if (choix < 85) {
                const int64_t n = int64_t(next() % 2000000);
                err = f.CheckLength(n);
                ligne += " c " + std::to_string(n);
            } else if (choix < 95) {
                const int32_t saut = int32_t(next() % 50000);
                err = f.SetDataMark(ici + saut, pf::fsFromStart);
                ligne += " avant " + std::to_string(saut);
            } else {
                // Mostly a little way back, once in a while far.
                const int32_t recul = int32_t(next() % (choix < 99 ? 30000 : 400000));
                err = f.SetDataMark(ici > recul ? ici - recul : 0, pf::fsFromStart);
                ligne += " arriere " + std::to_string(recul);
            }
            ligne += " = " + std::to_string(err);
            vu.push_back(ligne);
            if (err == pf::eofErr && choix >= 85)
                break;
        }
        f.FinirAnticipation();
        EXPECT_FALSE(f.Anticipe());
        // What follows reads the same after the read ahead ended.
        int32_t ici = 0;
        f.GetDataMark(&ici);
        vu.push_back("fin " + std::to_string(ici) + " " + std::to_string(f.Read(&u)) + " " + std::to_string(u));
        EXPECT_EQ(f.CloseDataFork(), 0);
        return vu;
    }
};

}  // namespace

// Whatever way a reader walks through a file, a read ahead changes nothing
// it sees: values, codes, marks and bytes taken in place, up to and past the
// end of the file and of the stretch read ahead.
TEST_F(LectureAnticipeeTest, AReaderSeesTheSameWithOrWithoutAReadAhead) {
    Ecrire(1500000);  // 6 MB
    const auto sans = Parcours(false, 0);
    ASSERT_GT(sans.size(), 100u);
    for (int64_t stretch : {int64_t(6000000), int64_t(2500000), int64_t(64) << 20}) {
        SCOPED_TRACE(stretch);
        const auto avec = Parcours(true, stretch);
        ASSERT_EQ(avec.size(), sans.size());
        for (std::size_t i = 0; i < sans.size(); ++i)
            ASSERT_EQ(avec[i], sans[i]) << i;
    }
}

TEST_F(LectureAnticipeeTest, ShortStretchesUnbufferedAndWritingFilesAreNotReadAhead) {
    Ecrire(1000000);
    TKivFile f;
    f.Specify(path);
    f.Anticiper(int64_t(8) << 20);  // not open
    EXPECT_FALSE(f.Anticipe());
    ASSERT_EQ(f.OpenDataFork(pf::fsRdWrPerm), 0);
    f.Anticiper(TKivFile::kAnticipationMin - 1);
    EXPECT_FALSE(f.Anticipe());
    ASSERT_EQ(f.Write(uint32_t(7)), 0);
    f.Anticiper(int64_t(8) << 20);  // writing
    EXPECT_FALSE(f.Anticipe());
    ASSERT_EQ(f.SetDataMark(0, pf::fsFromStart), 0);
    uint32_t u = 0;
    ASSERT_EQ(f.Read(&u), 0);
    EXPECT_EQ(u, 7u);
    f.Anticiper(int64_t(8) << 20);
    EXPECT_TRUE(f.Anticipe());
    EXPECT_EQ(f.CloseDataFork(), 0);
    EXPECT_FALSE(f.Anticipe());
}

// A write ends the read ahead, lands where the reader stopped, and what is
// read after it is the file as written.
TEST_F(LectureAnticipeeTest, AWriteEndsTheReadAheadAndLandsWhereTheReaderStopped) {
    Ecrire(1000000);
    TKivFile f;
    Ouvrir(f, pf::fsRdWrPerm);
    uint32_t u = 0;
    ASSERT_EQ(f.Read(&u), 0);
    f.Anticiper(int64_t(4) << 20);
    ASSERT_TRUE(f.Anticipe());
    for (int i = 1; i < 200000; ++i)
        ASSERT_EQ(f.Read(&u), 0);
    EXPECT_EQ(u, 199999u);
    ASSERT_EQ(f.Write(uint32_t(0xABCDEF01)), 0);
    EXPECT_FALSE(f.Anticipe());
    ASSERT_EQ(f.Read(&u), 0);
    EXPECT_EQ(u, 200001u);
    ASSERT_EQ(f.SetDataMark(200000 * 4, pf::fsFromStart), 0);
    ASSERT_EQ(f.Read(&u), 0);
    EXPECT_EQ(u, 0xABCDEF01u);
    EXPECT_EQ(f.CloseDataFork(), 0);
}

// A stretch told longer than the file: the windows past its end are never
// served, and the reader meets the end of the file as it would without.
TEST_F(LectureAnticipeeTest, AFileShorterThanTheStretchEndsAsWithout) {
    Ecrire(600000);  // 2.4 MB
    TKivFile f;
    Ouvrir(f, pf::fsRdPerm);
    f.Anticiper(int64_t(16) << 20);
    ASSERT_TRUE(f.Anticipe());
    uint32_t u = 0;
    uint32_t n = 0;
    int16_t err = 0;
    while ((err = f.Read(&u)) == 0) {
        ASSERT_EQ(u, n);
        ++n;
    }
    EXPECT_EQ(err, pf::eofErr);
    EXPECT_EQ(n, 600000u);
    EXPECT_EQ(f.CloseDataFork(), 0);
}

TEST_F(LectureAnticipeeTest, WindowsServeInOrderAndNeverBehindOnesGivenBack) {
    Ecrire(1000000);
    pf::DataFork fork;
    ASSERT_EQ(fork.Open(path, pf::fsRdPerm), 0);
    constexpr int32_t kTaille = 65536;
    LectureAnticipee lecture(fork, 100, 3000000, kTaille);
    ASSERT_TRUE(lecture.Prete());
    const char* octets = nullptr;
    int32_t n = 0;
    EXPECT_FALSE(lecture.Servir(99, &octets, &n));
    ASSERT_TRUE(lecture.Servir(100, &octets, &n));
    EXPECT_EQ(n, kTaille);
    uint32_t u = 0;
    std::memcpy(&u, octets, 4);
    EXPECT_EQ(u, 25u);
    // Within the window held, at an offset.
    ASSERT_TRUE(lecture.Servir(100 + 40, &octets, &n));
    EXPECT_EQ(n, kTaille - 40);
    std::memcpy(&u, octets, 4);
    EXPECT_EQ(u, 35u);
    // Far ahead, past many windows.
    const int64_t loin = 100 + int64_t(kTaille) * 30 + 8;
    ASSERT_TRUE(lecture.Servir(loin, &octets, &n));
    std::memcpy(&u, octets, 4);
    EXPECT_EQ(u, uint32_t(loin / 4));
    // Behind now: given back.
    EXPECT_FALSE(lecture.Servir(100, &octets, &n));
    // The last window stops at the stretch's end; nothing serves past it.
    const int64_t dernier = 100 + (int64_t(3000000 - 100) / kTaille) * kTaille;
    ASSERT_TRUE(lecture.Servir(dernier, &octets, &n));
    EXPECT_EQ(n, int32_t(3000000 - dernier));
    EXPECT_FALSE(lecture.Servir(3000000, &octets, &n));
    // The fork's mark never moved.
    int32_t mark = -1;
    fork.GetMark(&mark);
    EXPECT_EQ(mark, 0);
}

TEST_F(LectureAnticipeeTest, ReadAtLeavesTheMarkAndMeetsTheEnd) {
    Ecrire(1000);
    pf::DataFork fork;
    char b[16] = {};
    int32_t n = 8;
    EXPECT_EQ(fork.ReadAt(0, b, &n), pf::rfNumErr);
    EXPECT_EQ(n, 0);
    ASSERT_EQ(fork.Open(path, pf::fsRdPerm), 0);
    n = 8;
    ASSERT_EQ(fork.ReadAt(40, b, &n), 0);
    EXPECT_EQ(n, 8);
    uint32_t u = 0;
    std::memcpy(&u, b, 4);
    EXPECT_EQ(u, 10u);
    n = 16;
    EXPECT_EQ(fork.ReadAt(3992, b, &n), pf::eofErr);
    EXPECT_EQ(n, 8);
    n = 4;
    EXPECT_EQ(fork.ReadAt(5000, b, &n), pf::eofErr);
    EXPECT_EQ(n, 0);
    n = 4;
    EXPECT_EQ(fork.ReadAt(-4, b, &n), pf::posErr);
    int32_t mark = -1;
    fork.GetMark(&mark);
    EXPECT_EQ(mark, 0);
}

// Cutting the file, or opening it again, ends the read ahead: nothing read
// before is served past the new end or from the file opened before.
TEST_F(LectureAnticipeeTest, CuttingOrReopeningTheFileEndsTheReadAhead) {
    Ecrire(1000000);
    {
        TKivFile f;
        Ouvrir(f, pf::fsRdWrPerm);
        f.Anticiper(int64_t(4) << 20);
        ASSERT_TRUE(f.Anticipe());
        ASSERT_EQ(f.SetDataLength(2000000), 0);
        EXPECT_FALSE(f.Anticipe());
        uint32_t u = 0;
        uint32_t n = 0;
        int16_t err = 0;
        while ((err = f.Read(&u)) == 0)
            ASSERT_EQ(u, n++);
        EXPECT_EQ(err, pf::eofErr);
        EXPECT_EQ(n, 500000u);
        EXPECT_EQ(f.CloseDataFork(), 0);
    }
    Ecrire(1000000);
    TKivFile f;
    Ouvrir(f, pf::fsRdPerm);
    uint32_t u = 0;
    ASSERT_EQ(f.Read(&u), 0);
    f.Anticiper(int64_t(4) << 20);
    ASSERT_TRUE(f.Anticipe());
    ASSERT_EQ(f.OpenMemoire(), 0);
    EXPECT_FALSE(f.Anticipe());
    EXPECT_EQ(f.Read(&u), pf::eofErr);
    ASSERT_EQ(f.Write(uint32_t(42)), 0);
    ASSERT_EQ(f.SetDataMark(0, pf::fsFromStart), 0);
    ASSERT_EQ(f.Read(&u), 0);
    EXPECT_EQ(u, 42u);
    EXPECT_EQ(f.CloseDataFork(), 0);
}
