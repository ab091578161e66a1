// The stored form of every parameter block, byte for byte: each block's
// members are listed here once more, independently of the blocks' own member
// lists, with their values and bounds; a fresh block must write exactly these
// bytes, and the colours read through the colour reader must be exactly the
// members marked as such.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "foundation/Alerte.h"
#include "ParamOutils.h"
#include "values/ElemParam.h"
#include "values/PersParam.h"
#include "values/PrefSnap.h"
#include "values/PreferenceApp.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "values/Trame.h"

namespace {

// Compares what the blocks write with forms built by hand. TousLesBlocs pairs each block name with
// a function that lists its members into a Gabarit, which turns them into bytes. Attendu runs that
// function with a palette, while AvecBloc finds the class for the same name and passes a fresh
// block to the test. The first tests write, or read and rewrite, that block and compare all bytes.
// The last two use the same builder for the start of the application preference file and for the
// document's block sequence.
constexpr double kPi = 3.141592653589793;
constexpr double kInf = std::numeric_limits<double>::infinity();
// The result is compared bit for bit, so the order of operations counts: Rad(45) is 0.25 * kPi.
// Multiplying first could round the last bit differently.
double Rad(double degres) { return degres / 180.0 * kPi; }

// The bytes a block should write, built member by member.
class Gabarit {
public:
    // Palette colour n as the services in use give it.
    explicit Gabarit(std::function<uint32_t(int16_t)> palette, bool convertis = false)
        : palette_(std::move(palette)), convertis_(convertis) {}

    // A colour member converted from an old file gives this.
    static uint32_t Conversion(uint32_t v) { return 0xAB0000u + v; }

    // A bounded real takes 24 bytes: value, lower bound, upper bound. Without given bounds the
    // infinities themselves are stored.
    Gabarit& Reel(double v, double lo = -kInf, double hi = kInf) {
        Double(v);
        Double(lo);
        Double(hi);
        return *this;
    }
    // A length that may be negative: its bounds are finite, 2e20 either way, and so differ in the
    // bytes from those of a plain real.
    Gabarit& Longueur(double v) { return Reel(v, -2e20, 2e20); }
    Gabarit& LongueurPositive(double v, double lo = 0, double hi = 2e20) { return Reel(v, lo, hi); }
    // Takes degrees but stores radians, with bounds of minus and plus pi.
    Gabarit& Angle(double degres) { return Reel(Rad(degres), -kPi, kPi); }
    // The casts to unsigned keep the two's complement bits: INT32_MIN becomes 0x80000000 and is
    // stored as 00 00 00 80.
    Gabarit& Long(int32_t v, int32_t lo = INT32_MIN, int32_t hi = INT32_MAX) {
        return U32(uint32_t(v)).U32(uint32_t(lo)).U32(uint32_t(hi));
    }
    Gabarit& ULong(uint32_t v, uint32_t lo = 0, uint32_t hi = UINT32_MAX) { return U32(v).U32(lo).U32(hi); }
    // A colour read through the colour reader.
    Gabarit& Couleur(int16_t n) {
        // Only the value is converted, not the bounds, which stay 0 and UINT32_MAX. With the index
        // palette, colour 7 gives 7 or, converted, 0xAB0007.
        const uint32_t v = palette_(n);
        return ULong(convertis_ ? Conversion(v) : v);
    }
    // A colour read as it is.
    Gabarit& CouleurBrute(int16_t n) { return ULong(palette_(n)); }
    Gabarit& Short(int16_t v, int16_t lo = INT16_MIN, int16_t hi = INT16_MAX) {
        return U16(uint16_t(v)).U16(uint16_t(lo)).U16(uint16_t(hi));
    }
    Gabarit& UShort(uint16_t v, uint16_t lo = 0, uint16_t hi = UINT16_MAX) { return U16(v).U16(lo).U16(hi); }
    Gabarit& Texte(const char* texte, uint16_t lo = 0, uint16_t hi = 2047) {
        // The field is filled with zeros first, so the bytes after the text are known. The text
        // must be shorter than 2048 bytes to fit with its terminator.
        std::vector<uint8_t> champ(2048, 0);
        std::memcpy(champ.data(), texte, std::strlen(texte));
        octets_.insert(octets_.end(), champ.begin(), champ.end());
        // The bounds come after the characters, unlike the value-first numbers, for 2052 bytes in
        // all.
        return U16(lo).U16(hi);
    }
    // Four words for flags 1 to 128, without bounds; flag 1 is the lowest bit of a.
    Gabarit& Drapeaux(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { return U32(a).U32(b).U32(c).U32(d); }
    Gabarit& Octets(std::initializer_list<uint8_t> l) {
        octets_.insert(octets_.end(), l.begin(), l.end());
        return *this;
    }
    Gabarit& Zeros(size_t n) {
        octets_.insert(octets_.end(), n, 0);
        return *this;
    }
    // Four bare bytes. Long and ULong take 12 because of their bounds, so choosing the wrong one
    // shifts the members that follow.
    Gabarit& I32(int32_t v) { return U32(uint32_t(v)); }
    Gabarit& I16(int16_t v) { return U16(uint16_t(v)); }

    // The common part of the element blocks.
    Gabarit& Elem(uint16_t calque = 1) {
        // 6 + 12 + 16 + 12 + 2 = 48 bytes. Only the layer varies between fresh blocks, and drawing
        // flag 1 is on.
        return UShort(calque).Long(0).Drapeaux(1, 0, 0, 0).ULong(0).Octets({0, 0});
    }

    // The reference is valid only as long as the builder lives.
    const std::vector<uint8_t>& Octets() const { return octets_; }

private:
    Gabarit& U32(uint32_t v) {
        // Low byte first by shifting, whatever the byte order of the machine: 0x01020304 becomes
        // 04 03 02 01.
        for (int i = 0; i < 4; ++i) octets_.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    Gabarit& U16(uint16_t v) {
        octets_.push_back(uint8_t(v));
        octets_.push_back(uint8_t(v >> 8));
        return *this;
    }
    void Double(double d) {
        uint64_t bits;
        // Copies the bit pattern, as reading the double through an integer pointer would be
        // undefined. 1.0 becomes six zero bytes, then F0 3F.
        std::memcpy(&bits, &d, 8);
        for (int i = 0; i < 8; ++i) octets_.push_back(uint8_t(bits >> (8 * i)));
    }

    // Called each time a description runs, so whatever the palette refers to must outlive the
    // builder.
    std::function<uint32_t(int16_t)> palette_;
    bool convertis_;
    std::vector<uint8_t> octets_;
};

using Description = std::function<void(Gabarit&)>;

// Every stored block with its members as the file holds them.
struct Cas {
    // Must be spelled exactly like the class, because AvecBloc finds the class by comparing this
    // text.
    const char* nom;
    // Only appends to the builder it receives, so one case can be replayed with different
    // palettes.
    Description description;
};

// Members must stand in stored order, since the bytes carry no names. A block added here also
// needs its KIV_CAS entry in AvecBloc.
std::vector<Cas> TousLesBlocs() {
    return {
        {"ElemParam", [](Gabarit& g) { g.Elem(); }},
        {"BlocParam",
         [](Gabarit& g) {
             g.Elem().Couleur(0).I32(0).Longueur(0);
             // Lower bound 1 instead of the default 0: these sizes cannot be set to zero.
             g.LongueurPositive(250000, 1).LongueurPositive(100000, 1).LongueurPositive(40000, 1);
             g.Angle(45).I32(0).I16(0).I32(2).I32(2).I32(2).Octets({0, 0, 0}).Angle(0);
         }},
        {"OuvParam",
         [](Gabarit& g) {
             g.Elem().LongueurPositive(140000, 1).LongueurPositive(120000, 1).Longueur(80000).Longueur(200000);
             g.LongueurPositive(200000).I32(2).Octets({0, 0, 0, 1, 0, 0});
         }},
        {"PntBParam",
         [](Gabarit& g) {
             // The colour of the construction points bypasses the colour reader, hence
             // CouleurBrute. ldexp gives exactly 2 to the power -63, so no decimal rounding enters
             // the comparison.
             g.Elem().Longueur(20000).CouleurBrute(0).Reel(100000, std::ldexp(1.0, -63), kInf);
             g.Reel(50).ULong(4, 2, 100);
         }},
        {"Acc3Param",
         [](Gabarit& g) {
             g.Elem().Reel(1).Reel(1).Reel(1).ULong(0).Longueur(100000).Longueur(100000).Reel(0).Short(0);
             g.Octets({0, 0, 0, 0});
         }},
        {"Acc2Param", [](Gabarit& g) { g.Elem().Reel(1).Reel(0).ULong(1).Short(1); }},
        {"HuiParam", [](Gabarit& g) { g.Elem().Reel(1).ULong(0).Reel(0).Short(8).Octets({1, 1, 1, 0}); }},
        {"MltFaceParam", [](Gabarit& g) { g.Elem(); }},
        {"SegParam",
         [](Gabarit& g) {
             // 48 + 6 + 6 + 12 + 24 + 12 = 108 bytes on this line; the next one adds 24 + 24 + 4 +
             // 4 to reach 164.
             g.Elem().Short(0).Short(0).Couleur(0).LongueurPositive(10000).ULong(1, 0, 100);
             g.LongueurPositive(100000).Angle(45).I32(3).I32(1);
         }},
        {"CercleParam",
         [](Gabarit& g) { g.Elem().Short(0).Short(0).Couleur(0).Reel(-90).Reel(90).LongueurPositive(100000); }},
        {"ContourParam",
         [](Gabarit& g) {
             g.Elem().Short(0).Short(0).ULong(1).Couleur(0).Octets({1, 1, 1, 1}).ULong(0);
             // Asks for the message when the description runs, so the expectation follows the
             // message table in use.
             g.Longueur(40000).Longueur(250000).ULong(6).Texte(GetKivMessage(305)).Couleur(0);
         }},
        {"TexteParam",
         [](Gabarit& g) {
             g.Elem().Couleur(0).ULong(1).Longueur(20000).Octets({0}).Short(1).Short(0).Short(0);
             g.Longueur(40000).Short(0).Short(1).Longueur(0);
         }},
        {"CotaParam",
         [](Gabarit& g) {
             g.Elem().Couleur(0).ULong(1).LongueurPositive(0).LongueurPositive(0).LongueurPositive(0);
             g.Angle(0).Octets({1});
         }},
        {"RaccordParam", [](Gabarit& g) { g.Elem(2).Longueur(10000).Octets({1}); }},
        {"Trame",
         [](Gabarit& g) {
             // These members take 102 bytes; four lengths, the angular step, another length and
             // the short bring the total to 252.
             g.Longueur(0).Longueur(0).Couleur(5).Octets({0}).ULong(10).Angle(0).Octets({0}).I32(1);
             g.LongueurPositive(100000).LongueurPositive(100000).LongueurPositive(100000);
             g.LongueurPositive(100000).Angle(5).LongueurPositive(100000).Short(5);
         }},
        {"ProjParam",
         [](Gabarit& g) {
             g.LongueurPositive(50000, 0, 1000000);
             // The bounds are full literals instead of Rad(1) and Rad(30), because a difference in
             // the last bit would already fail the comparison.
             g.Reel(Rad(15), 0.017453292519943295, 0.5235987755982988).Octets({1, 1, 1, 0});
         }},
        {"GreenParam",
         [](Gabarit& g) {
             g.LongueurPositive(10000).Reel(Rad(15), 0.00017453292519943294, 1.5707963267948966);
             g.I32(0).Octets({1, 0, 0});
         }},
        {"PrefSnap", [](Gabarit& g) { g.Octets({0, 0, 0, 0, 1, 0, 0, 0, 1, 1}); }},
        {"PrefAff", [](Gabarit& g) { g.Zeros(48).Octets({1, 0}).CouleurBrute(0); }},
        {"ElargirBlocParam", [](Gabarit& g) { g.Longueur(10000).Angle(15); }},
        {"SelectParam",
         [](Gabarit& g) {
             g.ULong(2, 1, 1000).Reel(2).Reel(2).Reel(2).Longueur(400000).Longueur(-100000);
             g.Short(20, 1, 100).Octets({1}).Angle(5).Angle(30);
         }},
        {"PersParam",
         [](Gabarit& g) {
             g.Octets({1, 1, 1, 0}).CouleurBrute(0).CouleurBrute(4).Octets({0, 0, 0, 0});
             // Day, month, year, hour and minute. Hour and minute count from 1, so 15 and 1 stand
             // for 14:00.
             g.Short(14, 1, 31).Short(7, 1, 12).Short(2000).Short(15, 1, 24).Short(1, 1, 60);
             g.Angle(45).UShort(75).UShort(0).Angle(0).Angle(90).UShort(0).UShort(0);
             // Only the last of the six option bytes is on, and of the 128 flags only the last
             // one.
             g.Octets({0, 0, 0, 0, 0, 1}).I32(1).Drapeaux(0, 0, 0, 0x80000000u);
         }},
        {"CoupeParam",
         [](Gabarit& g) {
             g.Short(1);
             // Palette indices of the five categories; they do not follow the loop index.
             const int16_t categories[5] = {0, 7, 3, 4, 5};
             for (int i = 0; i < 5; ++i) {
                 // One category takes 31 bytes with the mode on the next line. With the 6 of the
                 // plane count, the planes start at 6 + 5 * 31 = 161.
                 g.Octets({uint8_t(i == 1)}).Couleur(categories[i]).Octets({0}).Short(0).Octets({0}).Short(0);
                 g.I32(i == 0 ? 3 : 1);
             }
             const int16_t plans[4] = {0, 51, 52, 53};
             for (int i = 0; i < 4; ++i) {
                 g.Octets({uint8_t(i == 0)}).Couleur(plans[i]).Octets({1}).Short(1).Octets({0}).Short(0);
                 // A plane takes 65 bytes, so the block ends at 161 + 4 * 65 = 421. Distances are
                 // 0, 50000, 100000 and 150000, and only the first plane has a hatch.
                 g.Longueur(50000.0 * i).Octets({uint8_t(i == 0)}).ULong(i == 0 ? 1 : 0).Octets({1});
             }
         }},
        {"PrintingParam",
         [](Gabarit& g) {
             g.Short(1).Short(1).Octets({0}).Couleur(3).Octets({0, 1});
             const double largeurs[5] = {0.13, 0.19, 0.25, 0.35, 0.5};
             // The pens use palette colours 250 to 254. The cast is needed because the sum is an
             // int and Couleur takes 16 bits.
             for (int i = 0; i < 5; ++i) g.Reel(largeurs[i]).Couleur(int16_t(250 + i));
         }},
        {"RotParam", [](Gabarit& g) { g.Angle(15).Longueur(0).Longueur(0).ULong(2, 1, 100); }},
        {"DepParam",
         [](Gabarit& g) { g.Longueur(100000).Longueur(100000).Longueur(0).Longueur(0).ULong(2, 1, 100); }},
        {"BaseParam", [](Gabarit& g) { g.Octets({0}); }},
        {"WindowParam", [](Gabarit& g) { g.Zeros(502); }},
        {"TriParam", [](Gabarit& g) { g.Zeros(6); }},
        {"PrefDess", [](Gabarit& g) { g.I32(1); }},
        {"ImportParam",
         [](Gabarit& g) { g.Reel(1).Longueur(1000).Short(1).Short(1).Octets({1, 1, 1, 1, 1, 1, 1, 1, 1}); }},
        {"DWGDXFParam", [](Gabarit& g) { g.Reel(1).Reel(1).I32(1).Octets({0, 0}); }},
    };
}

// Palette colour n is n: every colour is a palette index of an old file.
class ServicesPaletteIndex : public ServicesParamTest {
public:
    // The indices used in the table are at most 254, so the test converter, which changes values
    // up to 255, acts on each colour that passes through it.
    uint32_t ColorFromClut(int16_t index) override { return static_cast<uint32_t>(index); }
};

class ParamGabaritTest : public ParamFichierTest {
protected:
    // Calls f with a fresh block of the case's kind.
    template <class F>
    void AvecBloc(const std::string& nom, F&& f) {
// Compares the name with the class name turned into text, then builds, passes and deletes that
// type. The return ends the search, so the failure at the end is reached only for a name with no
// entry.
#define KIV_CAS(B)                    \
    if (nom == #B) {                  \
        B* bloc = new B();            \
        f(*bloc);                     \
        delete bloc;                  \
        return;                       \
    }
        // The blocks are handled by their real type, with no common base needed: f is compiled
        // once for each class listed here.
        KIV_CAS(ElemParam) KIV_CAS(BlocParam) KIV_CAS(OuvParam) KIV_CAS(PntBParam) KIV_CAS(Acc3Param)
        KIV_CAS(Acc2Param) KIV_CAS(HuiParam) KIV_CAS(MltFaceParam) KIV_CAS(SegParam) KIV_CAS(CercleParam)
        KIV_CAS(ContourParam) KIV_CAS(TexteParam) KIV_CAS(CotaParam) KIV_CAS(RaccordParam) KIV_CAS(Trame)
        KIV_CAS(ProjParam) KIV_CAS(GreenParam) KIV_CAS(PrefSnap) KIV_CAS(PrefAff) KIV_CAS(ElargirBlocParam)
        KIV_CAS(SelectParam) KIV_CAS(PersParam) KIV_CAS(CoupeParam) KIV_CAS(PrintingParam) KIV_CAS(RotParam)
        KIV_CAS(DepParam) KIV_CAS(BaseParam) KIV_CAS(WindowParam) KIV_CAS(TriParam) KIV_CAS(PrefDess)
        KIV_CAS(ImportParam) KIV_CAS(DWGDXFParam)
#undef KIV_CAS
        ADD_FAILURE() << "no block " << nom;
    }

    // Builds the expected bytes of one case. With convertis set, the members listed with Couleur
    // hold converted values and those listed with CouleurBrute stay as they were.
    static std::vector<uint8_t> Attendu(const Cas& c, std::function<uint32_t(int16_t)> palette,
                                        bool convertis = false) {
        Gabarit g(std::move(palette), convertis);
        c.description(g);
        // Returned by value: the bytes are copied out before the builder goes away.
        return g.Octets();
    }

    // The first offset where two forms differ, for the failure message.
    static std::string Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        // Stops at the end of the shorter form, so if one is the start of the other only the sizes
        // are reported. For {1, 2, 3} and {1, 9, 3} the answer is byte 1.
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (a[i] != b[i]) return "first difference at byte " + std::to_string(i);
        return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    }
};

TEST_F(ParamGabaritTest, FreshBlocksWriteTheirExactStoredForm) {
    for (const Cas& c : TousLesBlocs()) {
        SCOPED_TRACE(c.nom);
        // Uses the same services as the block constructors, so both sides agree on the colours
        // whatever the palette gives.
        const std::vector<uint8_t> attendu = Attendu(c, [this](int16_t n) { return services.ColorFromClut(n); });
        // The generic lambda is needed because the block has a different type in each case.
        AvecBloc(c.nom, [&](auto& bloc) {
            int32_t taille = 0;
            bloc.DoNeedDiskSpace(taille);
            EXPECT_EQ(taille, static_cast<int32_t>(attendu.size()));
            const std::vector<uint8_t> ecrit = Ecrit(bloc);
            // Compares with == inside EXPECT_TRUE so that a failure gives one offset instead of
            // printing both vectors, up to 2224 bytes each. Difference runs only on failure.
            EXPECT_TRUE(ecrit == attendu) << Difference(ecrit, attendu);
        });
    }
}

TEST_F(ParamGabaritTest, OnlyTheColourMembersAreConvertedFromOldFiles) {
    ServicesPaletteIndex index;
    // Must come before AvecBloc builds blocks, since their constructors take default colours from
    // the services.
    kiv::values::SetParamServices(&index);
    SetColorConversion([](uint32_t value, uint32_t version) -> uint32_t {
        // Uses the same Conversion as the builder, so the read and the expected bytes cannot drift
        // apart.
        return version <= 2 && value <= 255 ? Gabarit::Conversion(value) : value;
    });
    auto palette = [&index](int16_t n) { return index.ColorFromClut(n); };
    for (const Cas& c : TousLesBlocs()) {
        SCOPED_TRACE(c.nom);
        // The old file is built by hand rather than written by the block, so a fault shared by
        // Write and Read cannot cancel out.
        const std::vector<uint8_t> ancien = Attendu(c, palette);
        const std::vector<uint8_t> converti = Attendu(c, palette, true);
        AvecBloc(c.nom, [&](auto& bloc) {
            // Version 2 makes the reader convert. Writing the block again shows each member: a
            // colour read by the wrong reader differs from the expected form at its own offset.
            EXPECT_EQ(Lit(bloc, ancien, nullptr, 2), 0);
            const std::vector<uint8_t> relu = Ecrit(bloc);
            EXPECT_TRUE(relu == converti) << Difference(relu, converti);
            // A file of the current version keeps its colours.
            EXPECT_EQ(Lit(bloc, ancien, nullptr, 3), 0);
            const std::vector<uint8_t> actuel = Ecrit(bloc);
            EXPECT_TRUE(actuel == ancien) << Difference(actuel, ancien);
        });
    }
}

}  // namespace

namespace {

// The application preference file up to its unit list: header, colours,
// counted text, switches, library paths, reals, current unit, unit options
// and the two importer blocks, then the list's tag.
TEST_F(ParamGabaritTest, ApplicationPreferenceFileUpToTheUnitList) {
    PreferenceApp p;
    // Stops here on failure, as the bytes of preferences that were not set up would only give
    // misleading differences.
    ASSERT_EQ(p.InitPreference(), 0);
    std::strcpy(p.fTexte, "ab");
    Gabarit g([this](int16_t n) { return services.ColorFromClut(n); });
    // Eight 32-bit words, 32 bytes: seven tags and a zero.
    for (uint32_t mot : {FourCC("pref"), FourCC("KIV1"), FourCC("USRA"), FourCC("0001"), FourCC("2005"),
                         FourCC("0012"), FourCC("0003"), 0u})
        g.I32(int32_t(mot));
    g.CouleurBrute(2).CouleurBrute(4).CouleurBrute(15).CouleurBrute(5).CouleurBrute(0);
    // The count includes the terminator: two letters and the zero byte make 3.
    g.I16(3).Octets({'a', 'b', 0});
    g.Octets({0, 1, 1, 0, 1, 0}).I32(0).I32(1).Zeros(9);
    g.Reel(1).Reel(0.1).ULong(1).I32(0).I32(1).I32(0).I32(1);
    // The same members and values as an ImportParam, 69 bytes; the next line matches a
    // DWGDXFParam, 54 bytes.
    g.Reel(1).Longueur(1000).Short(1).Short(1).Octets({1, 1, 1, 1, 1, 1, 1, 1, 1});
    g.Reel(1).Reel(1).I32(1).Octets({0, 0});
    // The comparison stops after this tag, so what the unit list contains is left open.
    g.I32(int32_t(FourCC("UNIT")));
    const std::vector<uint8_t>& attendu = g.Octets();

    const std::vector<uint8_t> ecrit = Ecrit(p);
    // Has to stop the test on failure: the next line moves an iterator by attendu.size(), which
    // must not pass the end of ecrit.
    ASSERT_GT(ecrit.size(), attendu.size());
    const std::vector<uint8_t> debut(ecrit.begin(), ecrit.begin() + static_cast<std::ptrdiff_t>(attendu.size()));
    EXPECT_TRUE(debut == attendu) << Difference(debut, attendu);
    // The end of the file is checked from the back, so the length of the list in between does not
    // matter.
    EXPECT_EQ(Lit32(ecrit, ecrit.size() - 4), FourCC("FINI"));
}

}  // namespace

namespace {

// The document's block sequence: the 29 stored blocks, in this order, with
// nothing between them.
TEST_F(ParamGabaritTest, DocumentBlockSequenceOrder) {
    // The order is the format: each block is found only by the sizes of those before it. PrefDess,
    // ImportParam and DWGDXFParam are in the table but not part of this sequence.
    const char* const ordre[] = {
        "ElemParam",    "BlocParam",   "OuvParam",      "PntBParam",        "Acc3Param",   "Acc2Param",
        "HuiParam",     "MltFaceParam", "SegParam",     "CercleParam",      "ContourParam", "TexteParam",
        "CotaParam",    "RaccordParam", "Trame",        "ProjParam",        "GreenParam",  "PrefSnap",
        "PrefAff",      "ElargirBlocParam", "SelectParam", "PersParam",     "CoupeParam",  "PrintingParam",
        "RotParam",     "DepParam",    "BaseParam",     "WindowParam",      "TriParam"};
    const std::vector<Cas> blocs = TousLesBlocs();
    std::vector<uint8_t> attendu;
    for (const char* nom : ordre) {
        bool trouve = false;
        for (const Cas& c : blocs)
            if (std::string(c.nom) == nom) {
                const std::vector<uint8_t> o = Attendu(c, [this](int16_t n) { return services.ColorFromClut(n); });
                attendu.insert(attendu.end(), o.begin(), o.end());
                trouve = true;
            }
        // A name with no description would leave a gap and shift the blocks after it, so the test
        // stops there.
        ASSERT_TRUE(trouve) << nom;
    }

    // Gives the document preferences a member named Write, so that Ecrit can write the sequence as
    // if it were one block.
    struct Sequence {
        PreferenceDoc prefs;
        int16_t Write(TKivFile* file) { return prefs.WriteParam(file); }
    };
    Sequence s;
    ASSERT_EQ(s.prefs.InitPreference(nullptr), 0);
    int32_t taille = 0;
    s.prefs.DoNeedDiskSpaceParam(taille);
    // The announced size must be the plain sum of the blocks, with no header or padding counted.
    EXPECT_EQ(taille, static_cast<int32_t>(attendu.size()));
    const std::vector<uint8_t> ecrit = Ecrit(s);
    // The offset reported on failure counts from the start of the sequence: one from 48 to 276
    // falls in BlocParam, which follows the 48 bytes of ElemParam.
    EXPECT_TRUE(ecrit == attendu) << Difference(ecrit, attendu);
}

}  // namespace
