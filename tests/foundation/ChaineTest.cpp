/*
 * Checks the string helpers by handing them small buffers and comparing the exact bytes left
 * behind, including the terminator and whatever lies after it. Buffers are preset with a marker
 * such as 'x' or "keep", so a byte wrongly written, or wrongly left alone, shows up. The hex test
 * differs: its digits reach a callback that appends them to a global string, which the test clears
 * first and compares once at the end.
 */
#include "foundation/Chaine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(Chaine, CompleterChaineFillsAndCuts) {
    char field[32];
    std::memset(field, 'x', sizeof field);
    std::strcpy(field, "abc");
    CompleterChaine(field, 32, 0);
    EXPECT_STREQ(field, "abc");
    // Index 3 holds the terminator strcpy wrote, so the leftover 'x' bytes start at 4.
    for (int i = 4; i < 32; ++i)
        ASSERT_EQ(field[i], 0) << i;

    char longer[48];
    std::memset(longer, 'y', 40);
    longer[40] = '\0';
    CompleterChaine(longer, 32, 0);
    EXPECT_EQ(std::strlen(longer), 31u);

    // No terminator and room for one byte: the last byte becomes zero even at the cost of the
    // text.
    char one[1] = {'z'};
    CompleterChaine(one, 1, 0);
    EXPECT_EQ(one[0], 0);

    char dots[8] = "ab";
    CompleterChaine(dots, 8, '.');
    // The terminator at index 2 stays, the fill covers 3 to 6, and index 7 is forced to zero.
    // Explicit lengths are needed because the expected bytes contain zeros.
    EXPECT_EQ(std::string(dots, 8), std::string("ab\0....\0", 8));
}

TEST(Chaine, RemplacerCaract) {
    char text[] = "12\r34\n";
    RemplacerCaract(text, '\r', ' ');
    RemplacerCaract(text, '\n', ' ');
    EXPECT_STREQ(text, "12 34 ");
}

TEST(Chaine, LinesSeparatedByCR) {
    const char* text = "A\rB";
    EXPECT_EQ(GetNbLigne(text), 2);
    // Lines are separators plus one, so empty text still has one line; only null has none.
    EXPECT_EQ(GetNbLigne(""), 1);
    EXPECT_EQ(GetNbLigne(nullptr), 0);
    char out[16] = "keep";
    EXPECT_EQ(GetLigne(text, 2, out), out);
    EXPECT_STREQ(out, "B");
    EXPECT_STREQ(GetLigne(text, 1, out), "A");
    std::strcpy(out, "keep");
    // Asking past the last line empties the output, while empty or null text leaves it untouched;
    // hence the reset to "keep" between calls.
    EXPECT_EQ(GetLigne(text, 3, out), nullptr);
    EXPECT_STREQ(out, "");
    std::strcpy(out, "keep");
    EXPECT_EQ(GetLigne("", 1, out), nullptr);
    EXPECT_STREQ(out, "keep");
    EXPECT_EQ(GetLigne(nullptr, 1, out), nullptr);
    EXPECT_STREQ(out, "keep");
    char small[3];
    EXPECT_STREQ(GetLigne("abcdef\rg", 1, small, sizeof small), "ab");

    int16_t ends[4];
    // Each entry is the offset where a line ends: the CRs at 2 and 6, then the text length 7,
    // since a trailing CR opens an empty third line.
    EXPECT_EQ(GetLigneStarts("ab\rcde\r", 4, ends), 3);
    EXPECT_EQ(ends[0], 2);
    EXPECT_EQ(ends[1], 6);
    EXPECT_EQ(ends[2], 7);
    // Three lines, but the count stops at the array's capacity of 2.
    EXPECT_EQ(GetLigneStarts("a\rb\rc", 2, ends), 2);
    EXPECT_EQ(GetLigneStarts("a\nb", 4, nullptr), 1);
}

TEST(Chaine, Conversions) {
    EXPECT_EQ(ToStyleTexteSysteme(0x85), 5);
    EXPECT_EQ(ToStyleTexteSysteme(0), 0);
    EXPECT_EQ(ToStyleTexteSysteme(0x7f), 0x7f);
    RGBColor c = creeRGB(255, 128, 0);
    EXPECT_EQ(c.red, 65535);
    // Each 8-bit level is multiplied by 257, so 255 reaches 65535 and 128 becomes 32896.
    EXPECT_EQ(c.green, 32896);
    EXPECT_EQ(c.blue, 0);
}

namespace {
std::string gDrawn;
void Capture(const char* digits) {
    gDrawn += digits;
}
}  // namespace

TEST(Chaine, DrawHex) {
    SetHexOutput(&Capture);
    gDrawn.clear();
    DrawHex(0x1AF, 4);
    DrawHex(0xF, 0);
    DrawHex(0xABCD, 2);
    DrawHex(0x1234, 8);  // the widest field: eight digits and a terminator
    SetHexOutput(nullptr);
    // The four calls run together as 01AF, F, CD and 00001234: short values are zero-padded, width
    // 0 still prints a digit, and width 2 keeps the low digits of ABCD.
    EXPECT_EQ(gDrawn, "01AFFCD00001234");
    DrawHex(1, 1);  // no output installed: nothing happens
}

TEST(Chaine, FinitParInAnyCaseOfItsLetters) {
    struct Cas {
        const char* texte;
        const char* fin;
        bool attendu;
    };
    const Cas cas[] = {{"Plan.PDF", ".pdf", true},  {"photo.Jpg", ".jpg", true}, {".kiv", ".kiv", true},
                       {"plan.kivl", ".kiv", false}, {"iv", ".kiv", false},      {"", "", true},
                       {"plan.kiv", "", true},       {"Plan.\xc9", ".\xe9", false}};
    for (const Cas& c : cas)
        EXPECT_EQ(FinitPar(c.texte, c.fin), c.attendu) << c.texte << " / " << c.fin;
}

TEST(Chaine, CopierCoupeCutsToTheFieldAndClearsWhatFollows) {
    struct Cas {
        const char* texte;
        // Field size counting the terminator: 8 holds the seven letters of "Cuisine", 5 keeps
        // four.
        int32_t taille;
        const char* attendu;
    };
    const Cas cas[] = {{"Cuisine", 8, "Cuisine"}, {"Cuisine", 5, "Cuis"}, {"Cuisine", 1, ""},
                       {"", 4, ""},               {nullptr, 4, ""},       {"Salle de bains", 16, "Salle de bains"}};
    for (const Cas& c : cas) {
        // Larger than the biggest taille, 16, so champ[taille] is a valid guard byte.
        char champ[20];
        std::memset(champ, 'x', sizeof champ);
        CopierCoupe(champ, c.taille, c.texte);
        EXPECT_STREQ(champ, c.attendu) << c.taille;
        // Every byte of the field behind the text is cleared; none beyond.
        for (int32_t i = int32_t(std::strlen(c.attendu)); i < c.taille; ++i)
            EXPECT_EQ(champ[i], '\0') << c.taille << " at " << i;
        EXPECT_EQ(champ[c.taille], 'x') << c.taille;
    }
    CopierCoupe(nullptr, 4, "abc");  // no field: nothing happens
}
