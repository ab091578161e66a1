/*
 * Exercises text styles and their STxtListe: automatic names, the font kept for each platform,
 * equality, the 190-byte record, the list chunk and creation through a dialog. The fixture tests
 * write through FichierStyles, check fields at fixed offsets, then damage or read back the bytes.
 * InitStylesDefaut seeds eight styles, so the next id is 9. The platform of a style, 'M' or 'D',
 * decides which of its two font names is used for the automatic name, for measuring and for
 * matching in the list. Erasing is stored as zero sizes, which explains several of the read-back
 * expectations.
 */
#include "elements/StyleTexte.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FichierStyles.h"
#include "elements/MesurePolice.h"

namespace {

std::string Nom(StyleTexte& s) {
    char n[kTailleNomElem] = {};
    s.GetName(n);
    return n;
}

// Returns a bare pointer that the caller has to own; each test wraps it in a unique_ptr at once.
STxtListe* NouvelleListe() {
    STxtListe* l = new STxtListe;
    l->IListe(STxtListe::kTag, nullptr, 10);
    return l;
}

using StyleTexteFichier = FichierStyles;

}  // namespace

TEST(StyleTexte, DefaultsOfANewStyle) {
    StyleTexte s;
    EXPECT_EQ(Nom(s), "New Text Style");
    EXPECT_FALSE(s.EstEffacable());
    EXPECT_EQ(s.GetVersion(), 1);
    EXPECT_EQ(s.GetPlateForme(), 'M');
    EXPECT_EQ(s.GetHauteurTexte(), 20000.0);
    EXPECT_EQ(s.GetInterligne(), 5000.0);
    EXPECT_EQ(s.GetLargeurSurHauteur(), 1.0);
    EXPECT_EQ(s.GetFace(), 0);
    EXPECT_EQ(s.GetAttachPt(), 1);
    EXPECT_EQ(s.GetTypeEncadrement(), 1);
    EXPECT_STREQ(s.GetPoliceName('M'), "Times");
    EXPECT_STREQ(s.GetPoliceName('D'), "Times New Roman");
    // This is the size of the object in memory, not the 190 bytes of its record.
    EXPECT_EQ(s.GetTaille(), sizeof(StyleTexte));
}

TEST(StyleTexte, NamesGivenOrAutomatic) {
    StyleTexte s;
    // The parts are the font, "-" for a plain face, "TL" for attach point 1, two spaces for frame
    // 1, then height 20000 / 100 = 200 and line spacing 5000 / 100 = 50.
    s.SetName(nullptr);
    EXPECT_EQ(Nom(s), "[Times,-,TL,  ,200,50]");
    s.SetName("");
    EXPECT_EQ(Nom(s), "[Times,-,TL,  ,200,50]");
    // A leading "[" marks a name as automatic, so the text behind it is dropped and the name is
    // rebuilt from the values.
    s.SetName("[anything");
    EXPECT_EQ(Nom(s), "[Times,-,TL,  ,200,50]");
    s.SetName("Titles");
    EXPECT_EQ(Nom(s), "Titles");
    s.SetName("0123456789012345678901234567890123456789");
    EXPECT_EQ(Nom(s), "0123456789012345678901234567890");
    // The field is zero-filled behind the text.
    s.SetName("ab");
    for (int i = 2; i < StyleTexte::kTailleNom; ++i)
        EXPECT_EQ(s.GetNom()[i], '\0') << i;
}

TEST(StyleTexte, AutomaticNameEncodesTheValues) {
    // Each row gives the values and the name they must produce. Face bits print as letters in the
    // order BIUOSCE, so 0x41 gives "BE". Attach point 0 and frame 0 print nothing, while values
    // outside the known range, 12 and -1, print "?". Sizes are divided by 100 and cut toward zero,
    // -25050 giving -250, and 1e300 stops at 2147483647.
    struct Cas {
        char plateForme;
        int16_t face;
        int16_t attache;
        int16_t cadre;
        double hauteur;
        double interligne;
        const char* attendu;
    } cas[] = {
        {'D', 0, 1, 1, 20000.0, 5000.0, "[Times New ,-,TL,  ,200,50]"},
        {'M', 0x3, 5, 2, 25050.0, 5000.0, "[Times,BI,C ,[],250,50]"},
        {'M', 0x41, 9, 3, 99.0, 199.0, "[Times,BE,BR,(),0,1]"},
        {'M', 0x7F, 0, 0, -25050.0, 0.0, "[Times,BIUOSCE,,,-250,0]"},
        {'M', 0, 12, -1, 1e300, 0.0, "[Times,-,?,?,2147483647,0]"},
        // Bits without a letter print nothing; only a face of no bit is "-".
        {'M', 0x80, 1, 1, 100.0, 100.0, "[Times,,TL,  ,1,1]"},
        {'M', int16_t(0x8081), 1, 1, 100.0, 100.0, "[Times,B,TL,  ,1,1]"},
    };
    for (const Cas& c : cas) {
        StyleTexte s;
        // The platform is set first because the name takes its font from it: 'D' gives "Times New
        // Roman", cut to "Times New " with the space kept.
        ASSERT_EQ(s.SetPlateForme(c.plateForme), 0);
        s.IStyleTexte(nullptr, c.hauteur, c.interligne, 1.0, c.face, c.attache, c.cadre, "Times", "Times New Roman");
        EXPECT_EQ(Nom(s), c.attendu);
    }
    // A long font name is cut to 10 characters, the whole name to 31.
    StyleTexte s;
    // The height prints as 1234567890, but the 31-character limit leaves only its first five
    // digits.
    s.IStyleTexte("", 123456789012.0, 98765432100.0, 1.0, 0x7F, 7, 3, "Helvetica Neue Light", "Arial");
    EXPECT_EQ(Nom(s), "[Helvetica ,BIUOSCE,BL,(),12345");
}

TEST(StyleTexte, PlatformAndFontNames) {
    StyleTexte s;
    // An unknown platform is refused with -1 and the old one stays.
    EXPECT_EQ(s.SetPlateForme('X'), -1);
    EXPECT_EQ(s.GetPlateForme(), 'M');
    EXPECT_EQ(s.SetPlateForme('D'), 0);
    EXPECT_STREQ(s.GetPoliceName(), "Times New Roman");
    EXPECT_STREQ(s.GetPoliceName('M'), "Times");
    EXPECT_EQ(s.SetPoliceName("Arial"), 0);  // the style's platform: DOS
    EXPECT_STREQ(s.GetPoliceName('D'), "Arial");
    EXPECT_EQ(s.SetPoliceName("Geneva", 'M'), 0);
    EXPECT_STREQ(s.GetPoliceName('M'), "Geneva");
    std::string longue(64, 'x');
    // A font field has 64 bytes including the terminator, so 64 characters are refused and the old
    // font stays. A style name that is too long is cut instead.
    EXPECT_EQ(s.SetPoliceName(longue.c_str(), 'M'), -1);
    EXPECT_STREQ(s.GetPoliceName('M'), "Geneva");
    // 63 characters is the longest font name that fits.
    std::string juste(63, 'y');
    EXPECT_EQ(s.SetPoliceName(juste.c_str(), 'M'), 0);
    EXPECT_EQ(std::string(s.GetPoliceName('M')), juste);
}

TEST(StyleTexte, EqualityIgnoresPlatformAndVersion) {
    StyleTexte a;
    StyleTexte b;
    b.SetPlateForme('D');
    EXPECT_TRUE(a == b);
    b.SetFace(1);
    EXPECT_TRUE(a != b);
    StyleTexte c;
    // Both font names take part in equality, even the one of the platform the style does not use.
    c.SetPoliceName("Times", 'D');
    EXPECT_TRUE(a != c);
}

namespace {

// Answers every request with ascent 96 and descent 32, and keeps the font and size asked for so
// that the test can check them.
class MesureFixe : public kiv::elements::MesurePolice {
public:
    bool AscentDescent(const char* nom, int16_t taille, double& ascent, double& descent) override {
        demande = nom;
        tailleDemandee = taille;
        ascent = 96.0;
        descent = 32.0;
        return true;
    }
    std::string demande;
    int16_t tailleDemandee = 0;
};

}  // namespace

TEST(StyleTexte, AscentFromTheFontOfTheStylesPlatform) {
    StyleTexte s;
    s.SetHauteurTexte(8000.0);
    // Nothing can be measured: the whole height.
    EXPECT_EQ(s.GetAscent(), 8000.0);
    MesureFixe mesure;
    kiv::elements::SetMesurePolice(&mesure);
    s.SetPlateForme('D');
    // The ascent is the height times ascent / (ascent + descent): 8000 * 96 / 128 = 6000.
    EXPECT_EQ(s.GetAscent(), 6000.0);
    EXPECT_EQ(mesure.demande, "Times New Roman");
    // The font is measured at a fixed size of 128, not at the height of the style; only the ratio
    // of the result is used.
    EXPECT_EQ(mesure.tailleDemandee, 128);
    // The measurer is local, so the global pointer to it is cleared before the test ends.
    kiv::elements::SetMesurePolice(nullptr);
}

TEST_F(StyleTexteFichier, RecordLayoutOnFile) {
    StyleTexte s;
    s.IStyleTexte("Label", 2540.0, 3175.0, 0.75, 0x5, 5, 2, "Times", "Times New Roman");
    ASSERT_EQ(EcrireRecord(s), 0);
    auto b = Octets();
    // 32 bytes of name, three doubles, three 16-bit values and two font fields of 64: 32 + 24 + 6
    // + 128 = 190.
    ASSERT_EQ(b.size(), 190u);
    EXPECT_EQ(Champ(b, 0, 32), std::string("Label") + std::string(27, '\0'));
    EXPECT_EQ(LeDouble(b, 32), 2540.0);
    EXPECT_EQ(LeDouble(b, 40), 3175.0);
    EXPECT_EQ(LeDouble(b, 48), 0.75);
    EXPECT_EQ(Le16(b, 56), 0x5);
    EXPECT_EQ(Le16(b, 58), 5);
    EXPECT_EQ(Le16(b, 60), 2);
    EXPECT_EQ(Champ(b, 62, 64), std::string("Times") + std::string(59, '\0'));
    EXPECT_EQ(Champ(b, 126, 64), std::string("Times New Roman") + std::string(49, '\0'));
    int32_t n = 0;
    s.DoNeedDiskSpace(n);
    EXPECT_EQ(n, 190);
}

TEST_F(StyleTexteFichier, RecordReadBack) {
    // A default style comes back equal, its name kept.
    StyleTexte d;
    ASSERT_EQ(EcrireRecord(d), 0);
    StyleTexte lu;
    // Another name beforehand shows that the one in the record replaces it.
    lu.SetName("other");
    ASSERT_EQ(LireRecord(lu), 0);
    EXPECT_TRUE(lu == d);
    EXPECT_EQ(Nom(lu), "New Text Style");
    EXPECT_FALSE(lu.EstEffacable());

    // Attach point and frame always come back as 1.
    StyleTexte s;
    // Attach point 5 and frame 2 do reach the file, as the layout test shows; it is the read that
    // sets them to 1.
    s.IStyleTexte("Boxed", 3000.0, 700.0, 1.5, 0x2, 5, 2, "Geneva", "Arial");
    ASSERT_EQ(EcrireRecord(s), 0);
    StyleTexte t;
    ASSERT_EQ(LireRecord(t), 0);
    EXPECT_EQ(t.GetAttachPt(), 1);
    EXPECT_EQ(t.GetTypeEncadrement(), 1);
    EXPECT_EQ(t.GetHauteurTexte(), 3000.0);
    EXPECT_EQ(t.GetInterligne(), 700.0);
    EXPECT_EQ(t.GetLargeurSurHauteur(), 1.5);
    EXPECT_EQ(t.GetFace(), 0x2);
    EXPECT_STREQ(t.GetPoliceName('M'), "Geneva");
    EXPECT_STREQ(t.GetPoliceName('D'), "Arial");
    EXPECT_EQ(t.GetPlateForme(), 'M');
}

TEST_F(StyleTexteFichier, ErasedStylesSurviveTheFile) {
    StyleTexte s;
    s.Effacer();
    ASSERT_EQ(EcrireRecord(s), 0);
    auto b = Octets();
    // The record has no field for the erased mark. An erased style is written with height and line
    // spacing 0 instead.
    EXPECT_EQ(LeDouble(b, 32), 0.0);
    EXPECT_EQ(LeDouble(b, 40), 0.0);
    EXPECT_EQ(s.GetHauteurTexte(), 20000.0);  // the record itself keeps its sizes
    StyleTexte lu;
    ASSERT_EQ(LireRecord(lu), 0);
    EXPECT_TRUE(lu.EstEffacable());

    // Sizes set to 0 by the user read back as an erased style too.
    StyleTexte z;
    // The reader cannot tell these zeros from the sign of an erased style, so a live style with
    // both sizes at 0 comes back erased.
    z.SetHauteurTexte(0.0);
    z.SetInterligne(0.0);
    ASSERT_EQ(EcrireRecord(z), 0);
    StyleTexte lz;
    ASSERT_EQ(LireRecord(lz), 0);
    EXPECT_TRUE(lz.EstEffacable());
}

TEST_F(StyleTexteFichier, UnterminatedFieldsAreCutAndZeroFilled) {
    StyleTexte s;
    ASSERT_EQ(EcrireRecord(s), 0);
    auto b = Octets();
    // Fills the whole name field and leaves no terminator; the reader must keep 31 characters and
    // end the text itself.
    for (int i = 0; i < 32; ++i)
        b[i] = 'N';
    // Bytes 62 to 189 are the two font fields, the Mac name first and the DOS name from 126.
    for (int i = 62; i < 190; ++i)
        b[i] = 'F';
    b[62 + 3] = '\0';  // "FFF", then garbage behind the terminator
    SetOctets(b);
    StyleTexte lu;
    ASSERT_EQ(LireRecord(lu), 0);
    EXPECT_EQ(Nom(lu), std::string(31, 'N'));
    EXPECT_STREQ(lu.GetPoliceName('M'), "FFF");
    // The bytes behind the terminator must be cleared too, so that no garbage from the file stays
    // in the style.
    for (int i = 3; i < 64; ++i)
        EXPECT_EQ(lu.GetPoliceName('M')[i], '\0') << i;
    EXPECT_EQ(std::string(lu.GetPoliceName('D')), std::string(63, 'F'));
}

TEST_F(StyleTexteFichier, TruncatedRecordAnswersAnError) {
    StyleTexte s;
    ASSERT_EQ(EcrireRecord(s), 0);
    auto b = Octets();
    // Byte 100 lies inside the first font field, so the name and sizes are complete but the record
    // is not.
    b.resize(100);
    SetOctets(b);
    StyleTexte lu;
    EXPECT_NE(LireRecord(lu), 0);
}

TEST(STxtListe, DefaultStylesOfANewDatabase) {
    std::unique_ptr<STxtListe> l(NouvelleListe());
    ASSERT_EQ(l->InitStylesDefaut(), 0);
    ASSERT_EQ(l->GetNbElem(), 8u);
    // Each number appears in the style name and scales both sizes by 2540 and 3175. Style 6 has
    // 10, which gives height 25400 and line spacing 31750, the values the reuse test passes.
    const int32_t d[] = {1, 2, 3, 5, 8, 10, 16, 20};
    const char* noms[] = {"Times  1\"", "Times  2\"", "Times  3\"", "Times  5\"",
                          "Times  8\"", "Times 10\"", "Times 16\"", "Times 20\""};
    for (uint32_t id = 1; id <= 8; ++id) {
        StyleTexte* s = l->GetStyle(id);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetID(), id);
        EXPECT_EQ(Nom(*s), noms[id - 1]);
        EXPECT_EQ(s->GetHauteurTexte(), d[id - 1] * 2540.0);
        EXPECT_EQ(s->GetInterligne(), d[id - 1] * 3175.0);
        EXPECT_EQ(s->GetLargeurSurHauteur(), 1.0);
        EXPECT_EQ(s->GetFace(), 0);
        EXPECT_EQ(s->GetAttachPt(), 1);
        EXPECT_EQ(s->GetTypeEncadrement(), 1);
        EXPECT_STREQ(s->GetPoliceName('M'), "Times");
        EXPECT_STREQ(s->GetPoliceName('D'), "Times New Roman");
    }
    l->Unlock();
    EXPECT_EQ(l->GetType(), FourCC("TEXT"));
}

TEST(STxtListe, AddStyleTexteReusesEqualValuesWhateverTheName) {
    std::unique_ptr<STxtListe> l(NouvelleListe());
    ASSERT_EQ(l->InitStylesDefaut(), 0);
    // Same values as style 6 (10"), another name.
    EXPECT_EQ(l->AddStyleTexte(1, "Other", 25400.0, 31750.0, 1.0, 0, 1, 1, "Times", "Times New Roman"), 6u);
    EXPECT_EQ(l->GetNbElem(), 8u);
    // The DOS name is not compared for a Mac style.
    EXPECT_EQ(l->AddStyleTexte(1, "", 25400.0, 31750.0, 1.0, 0, 1, 1, "Times", "Arial"), 6u);
    // Any value that differs adds a style.
    EXPECT_EQ(l->AddStyleTexte(1, "", 25400.0, 31750.0, 1.0, 1, 1, 1, "Times", "Times New Roman"), 9u);
    // The Mac font differs here, and it is the one compared for these styles, so a new style is
    // added.
    EXPECT_EQ(l->AddStyleTexte(1, "", 25400.0, 31750.0, 1.0, 0, 1, 1, "Geneva", "Times New Roman"), 10u);
    // Without reuse it always adds.
    EXPECT_EQ(l->AddStyleTexte(0, "Again", 25400.0, 31750.0, 1.0, 0, 1, 1, "Times", "Times New Roman"), 11u);
    EXPECT_EQ(l->GetNbElem(), 11u);
    // Erased styles take part.
    l->GetStyle(11)->Effacer();
    l->Unlock();
    EXPECT_EQ(l->AddStyleTexte(1, "", 1.0, 2.0, 1.0, 0, 1, 1, "Times", ""), 12u);
    l->GetStyle(12)->Effacer();
    l->Unlock();
    // Style 12 is erased but has equal values, so it is found again and no style 13 is made.
    EXPECT_EQ(l->AddStyleTexte(1, "", 1.0, 2.0, 1.0, 0, 1, 1, "Times", ""), 12u);
    EXPECT_FALSE(l->IsLocked());
}

TEST(STxtListe, AddStyleTexteComparesTheFontOfEachStylesPlatform) {
    std::unique_ptr<STxtListe> l(NouvelleListe());
    uint32_t id = l->AddStyleTexte(0, "Dos", 1000.0, 1000.0, 1.0, 0, 1, 1, "Times", "Arial");
    ASSERT_EQ(id, 1u);
    // AddStyleTexte takes no platform, so the stored style is switched to DOS afterwards.
    l->GetStyle(1)->SetPlateForme('D');
    l->Unlock();
    // The platform of the stored style selects the font to compare. For this DOS style "Arial"
    // matches and the different Mac name "Geneva" is ignored; in the next call "Courier" differs,
    // and the equal Mac name does not help.
    EXPECT_EQ(l->AddStyleTexte(1, "", 1000.0, 1000.0, 1.0, 0, 1, 1, "Geneva", "Arial"), 1u);
    EXPECT_EQ(l->AddStyleTexte(1, "", 1000.0, 1000.0, 1.0, 0, 1, 1, "Times", "Courier"), 2u);
}

TEST(STxtListe, AddElemReusesOnlyAnEqualStyleOfTheSameName) {
    std::unique_ptr<STxtListe> l(NouvelleListe());
    ASSERT_EQ(l->InitStylesDefaut(), 0);
    EXPECT_EQ(l->AddElem(nullptr), 0u);

    // The copy is made while the pointer from GetStyle is still in use, and the list is unlocked
    // after that.
    StyleTexte copie(*l->GetStyle(3));
    l->Unlock();
    // Name and values must both agree here. The hatch and dimension lists are satisfied with the
    // name alone.
    EXPECT_EQ(l->AddElem(&copie), 3u);
    EXPECT_EQ(l->GetNbElem(), 8u);

    // Same name, another height: a second style of that name.
    copie.SetHauteurTexte(1234.0);
    EXPECT_EQ(l->AddElem(&copie), 9u);
    // The second call finds the style just added, whose name and height are both equal, rather
    // than style 3 with the same name.
    EXPECT_EQ(l->AddElem(&copie), 9u);
    StyleTexte* s = l->GetStyle(9);
    EXPECT_EQ(Nom(*s), "Times  3\"");
    EXPECT_EQ(s->GetHauteurTexte(), 1234.0);
    l->Unlock();

    // An erased equal style of that name is not reused.
    l->GetStyle(9)->Effacer();
    l->Unlock();
    // Style 9 is erased and style 3 has another height, so the copy is appended.
    EXPECT_EQ(l->AddElem(&copie), 10u);

    // A style of the list itself.
    EXPECT_EQ(l->AddElem(l->GetStyle(2)), 2u);
    l->Unlock();
    EXPECT_FALSE(l->IsLocked());
}

TEST(STxtListe, CopyOfAList) {
    std::unique_ptr<STxtListe> l(NouvelleListe());
    ASSERT_EQ(l->InitStylesDefaut(), 0);
    l->GetStyle(4)->Effacer();
    l->Unlock();
    STxtListe copie(l.get());
    // Destroying the source first shows that the copy depends on nothing it held. The erased mark
    // of style 4 must come across as well.
    l.reset();
    ASSERT_EQ(copie.GetNbElem(), 8u);
    EXPECT_EQ(copie.GetType(), FourCC("TEXT"));
    EXPECT_TRUE(copie.GetStyle(4)->EstEffacable());
    EXPECT_EQ(Nom(*copie.GetStyle(8)), "Times 20\"");
    copie.Unlock();
}

TEST_F(StyleTexteFichier, ListChunkReadBackGivesTheSameStyles) {
    std::unique_ptr<STxtListe> l(NouvelleListe());
    ASSERT_EQ(l->InitStylesDefaut(), 0);
    l->AddStyleTexte(0, "Bold", 5000.0, 1000.0, 0.8, 0x1, 1, 1, "Helvetica", "Arial");
    // Adds an erased style to the chunk, so that its zero sizes are read back among ordinary
    // records.
    l->GetStyle(2)->Effacer();
    l->Unlock();
    ASSERT_EQ(Ecrire(*l, STxtListe::kChunk), 0);
    auto b = Octets();
    ASSERT_EQ(b.size(), 12u + 9 * 190);
    // The length counts what follows it: 4 bytes of count and 9 records of 190, or 1714 in a file
    // of 1722.
    EXPECT_EQ(Le32(b, 4), 4 + 9 * 190);
    EXPECT_EQ(Le32(b, 8), 9);

    std::unique_ptr<STxtListe> r(NouvelleListe());
    r->AddStyleTexte(0, "Old", 1.0, 1.0, 1.0, 0, 1, 1, "A", "B");
    uint32_t tag = 0;
    int32_t fin = 0;
    ASSERT_EQ(Lire(*r, &tag, &fin), 0);
    EXPECT_EQ(tag, FourCC("STX1"));
    EXPECT_EQ(fin, static_cast<int32_t>(b.size()));
    ASSERT_EQ(r->GetNbElem(), 9u);
    for (uint32_t id = 1; id <= 9; ++id) {
        StyleTexte* a = l->GetStyle(id);
        StyleTexte* c = r->GetStyle(id);
        EXPECT_EQ(c->GetID(), id);
        EXPECT_EQ(c->EstEffacable(), a->EstEffacable()) << id;
        // An erased style loses its sizes in the file, so it cannot equal the original; only the
        // mark is compared.
        if (!a->EstEffacable()) {
            EXPECT_TRUE(*a == *c) << id;
        }
    }
    l->Unlock();
    r->Unlock();
}

TEST_F(StyleTexteFichier, ChunkCountDecidesWhatTheListKeeps) {
    std::unique_ptr<STxtListe> trois(NouvelleListe());
    trois->AddStyleTexte(0, "A", 1.0, 1.0, 1.0, 0, 1, 1, "Times", "");
    trois->AddStyleTexte(0, "B", 2.0, 1.0, 1.0, 0, 1, 1, "Times", "");
    trois->AddStyleTexte(0, "C", 3.0, 1.0, 1.0, 0, 1, 1, "Times", "");
    ASSERT_EQ(Ecrire(*trois, STxtListe::kChunk), 0);
    std::unique_ptr<STxtListe> l(NouvelleListe());
    // Reading three records into a list of eight must leave exactly three, with ids running from 1
    // to 3.
    ASSERT_EQ(l->InitStylesDefaut(), 0);
    ASSERT_EQ(Lire(*l), 0);
    ASSERT_EQ(l->GetNbElem(), 3u);
    EXPECT_EQ(Nom(*l->GetStyle(3)), "C");
    EXPECT_EQ(l->GetStyle(3)->GetID(), 3u);
    l->Unlock();

    // An empty chunk keeps the seeded styles.
    std::unique_ptr<STxtListe> vide(NouvelleListe());
    ASSERT_EQ(Ecrire(*vide, STxtListe::kChunk), 0);
    std::unique_ptr<STxtListe> m(NouvelleListe());
    ASSERT_EQ(m->InitStylesDefaut(), 0);
    int32_t fin = 0;
    ASSERT_EQ(Lire(*m, nullptr, &fin), 0);
    EXPECT_EQ(m->GetNbElem(), 8u);
    // Although the list is left alone, the read still moves past the 12 bytes of tag, length and
    // count.
    EXPECT_EQ(fin, 12);
}

TEST_F(StyleTexteFichier, DamagedChunksChangeNothing) {
    std::unique_ptr<STxtListe> l(NouvelleListe());
    ASSERT_EQ(l->InitStylesDefaut(), 0);
    ASSERT_EQ(Ecrire(*l, STxtListe::kChunk), 0);
    const auto bon = Octets();

    struct Cas {
        // Names the damage, so that a failed expectation says which case broke.
        const char* quoi;
        std::vector<unsigned char> octets;
    };
    std::vector<Cas> cas;
    auto tronque = bon;
    // The cut falls within the 64-byte DOS font field of the last record.
    tronque.resize(bon.size() - 50);
    cas.push_back({"truncated", tronque});
    auto nombre = bon;
    // Multiplied by 190 this count overflows 32 bits, so it has to be checked before the product
    // is used as a size.
    SetLe32(nombre, 8, 0x7FFFFFFF);
    cas.push_back({"huge count", nombre});
    auto negatif = bon;
    SetLe32(negatif, 8, -3);
    cas.push_back({"negative count", negatif});
    auto longueur = bon;
    SetLe32(longueur, 4, 0x7FFFFFF0);
    cas.push_back({"length beyond the file", longueur});
    auto courte = bon;
    // The length leaves room for one record while the count still says eight. The two must agree,
    // even though the file holds all the bytes.
    SetLe32(courte, 4, 4 + 190);  // says one record, holds eight
    cas.push_back({"length shorter than the records", courte});
    auto vide = bon;
    // Ten bytes end in the middle of the count, which takes bytes 8 to 11.
    vide.resize(10);
    cas.push_back({"no count", vide});

    for (const Cas& c : cas) {
        SetOctets(c.octets);
        std::unique_ptr<STxtListe> r(NouvelleListe());
        r->AddStyleTexte(0, "Kept", 1.0, 2.0, 1.0, 0, 1, 1, "Times", "");
        EXPECT_NE(Lire(*r), 0) << c.quoi;
        ASSERT_EQ(r->GetNbElem(), 1u) << c.quoi;
        EXPECT_EQ(Nom(*r->GetStyle(1)), "Kept") << c.quoi;
        r->Unlock();
    }
}

// The creation dialog, with a scripted style dialog.
#include "platform/UserInteraction.h"

namespace {

std::string gNomVoulu;
double gHauteurVue = 0.0;
std::string gNomVu;
// Plays the dialog: it records the height and name it is shown, then refuses if gNomVoulu is
// empty. Otherwise it sets that name and a height of 7000, which the test later looks for in the
// list.
bool Editeur(TKivDoc*, StyleTexte& s) {
    gHauteurVue = s.GetHauteurTexte();
    gNomVu = Nom(s);
    if (gNomVoulu.empty())
        return false;
    s.SetName(gNomVoulu.c_str());
    s.SetHauteurTexte(7000.0);
    return true;
}

}  // namespace

TEST(STxtListe, DialAddReusesTheFirstErasedPlaceOrAddsAndRefusesAnExistingName) {
    kiv::platform::HeadlessUserInteraction ui;
    kiv::platform::SetUserInteraction(&ui);
    std::unique_ptr<STxtListe> l(NouvelleListe());
    ASSERT_EQ(l->InitStylesDefaut(), 0);
    // Without the dialog nothing is made.
    EXPECT_EQ(l->DialAdd(nullptr), 0u);
    kiv::elements::SetEditeurStyleTexte(&Editeur);

    gNomVoulu = "";
    EXPECT_EQ(l->DialAdd(nullptr), 0u);  // cancelled
    // Without a current style: the defaults of a new style, named
    // automatically.
    EXPECT_EQ(gHauteurVue, 50000.0);
    // The height offered is 50000, printed as 500; a style built alone starts from 20000 and would
    // show 200.
    EXPECT_EQ(gNomVu, "[Times,-,TL,  ,500,125]");

    gNomVoulu = "Plans";
    EXPECT_EQ(l->DialAdd(nullptr), 9u);
    // The height set by the editor must be in the stored style, not just in the one the dialog
    // worked on.
    EXPECT_EQ(l->GetStyle(9)->GetHauteurTexte(), 7000.0);
    l->GetStyle(3)->Effacer();
    l->GetStyle(5)->Effacer();
    l->Unlock();
    gNomVoulu = "Sections";
    // Of the two erased places, 3 and 5, the first is used. The id stays 3 and the mark is
    // cleared.
    EXPECT_EQ(l->DialAdd(nullptr), 3u);
    StyleTexte* s = l->GetStyle(3);
    EXPECT_FALSE(s->EstEffacable());
    EXPECT_EQ(s->GetID(), 3u);
    EXPECT_EQ(Nom(*s), "Sections");
    l->Unlock();

    // A name already taken is refused with message 222.
    ui.ScriptQuestion(kiv::platform::kCommandOK);
    gNomVoulu = "Plans";
    // Style 9 has this name, so the question is raised once and nothing is stored, although place
    // 5 is still free.
    EXPECT_EQ(l->DialAdd(nullptr), 0u);
    EXPECT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(l->GetNbElem(), 9u);
    EXPECT_FALSE(l->IsLocked());
    // The editor and ui were installed globally for this test only. ui ends with it, so both
    // pointers are reset.
    kiv::elements::SetEditeurStyleTexte(nullptr);
    kiv::platform::SetUserInteraction(nullptr);
}
