/*
 * Exercises dimension styles one by one and in their SCotListe: automatic names, flags, copying,
 * the 48-byte record, the list chunk and creation through a dialog. In-memory tests build a style
 * or list directly, while the fixture tests write through FichierStyles, inspect or damage the
 * bytes and read them back. Most list tests seed nine styles with InitStylesDefaut, so ids 1 to 9
 * are the seeded ones and the next added style is 10. A pointer from GetStyle is used before the
 * matching Unlock, and several tests end by expecting the list unlocked. The dialog test shares
 * globals with its scripted editor, so they are set before each call.
 */
#include "elements/StyleCotation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FichierStyles.h"

namespace {

std::string Nom(StyleCotation& s) {
    char n[kTailleNomElem] = {};
    s.GetName(n);
    return n;
}

// The list starts with its tag but no styles; tests that count on the seeded ones call
// InitStylesDefaut themselves.
std::unique_ptr<SCotListe> NouvelleListe() {
    auto l = std::make_unique<SCotListe>();
    l->IListe(SCotListe::kTag, nullptr, 10);
    return l;
}

using StyleCotationFichier = FichierStyles;

}  // namespace

TEST(StyleCotation, DefaultsOfANewStyle) {
    StyleCotation s;
    EXPECT_EQ(Nom(s), "New Dimension Style");
    EXPECT_FALSE(s.EstEffacable());
    EXPECT_EQ(s.GetExt1Type(), 1);
    EXPECT_EQ(s.GetExt2Type(), 1);
    EXPECT_EQ(s.GetExtVal(), 15000.0);
    EXPECT_EQ(s.GetUniteIndex(), 0);
    EXPECT_EQ(s.GetFlag(), 0);
    EXPECT_EQ(s.GetStyleTexteIndex(), 1);
    // A null name asks for the automatic one. Types 1 and 1 give "60<-" and "->60", size 15000
    // prints as 15000 / 100 = 150, then come flag 0 and text style 1.
    s.SetName(nullptr);
    EXPECT_EQ(Nom(s), "[60<-,150,->60,0,1]");
}

// Automatic names have the form [first extension, size, second extension, flags, text style]. The
// size is divided by 100 and cut toward zero: 199 gives 1, 99 gives 0 and -15099 gives -150.
// Extension types without a symbol, such as -1 and 9, print as "?" and their number. Text style
// 0x12345 prints as 9029 because only its low 16 bits, 0x2345, are kept.
TEST(StyleCotation, AutomaticNames) {
    struct Cas {
        int16_t ext1;
        int16_t ext2;
        double taille;
        uint16_t flag;
        uint32_t styleTexte;
        const char* attendu;
    } cas[] = {
        {1, 1, 199.0, 0, 1, "[60<-,1,->60,0,1]"},
        {1, 1, 99.0, 0, 1, "[60<-,0,->60,0,1]"},
        {0, 3, 15000.0, 0x1700, 6, "[-,150,->45,5888,6]"},
        {0, 4, 15000.0, 0x1700, 6, "[-,150,-<45,5888,6]"},
        {2, 2, 100.0, 1, 2, "[60>-,1,-<60,1,2]"},
        {5, 6, 100.0, 1, 2, "[l-,1,-(l),1,2]"},
        {6, 5, 100.0, 1, 2, "[(l)-,1,-l,1,2]"},
        {7, 8, 100.0, 1, 2, "[/l-,1,-l\\,1,2]"},
        {8, 7, 100.0, 1, 2, "[\\l-,1,-l/,1,2]"},
        {-1, 9, 100.0, 1, 2, "[?-1,1,?9,1,2]"},
        {3, 4, -15099.0, 0xFFFF, 0x12345, "[45<-,-150,-<45,65535,9029]"},
    };
    for (const Cas& c : cas) {
        StyleCotation s;
        // A name starting with "[" is replaced by the automatic one, so the values passed beside
        // it decide the text.
        s.IStyleCotation("[", c.ext1, c.ext2, c.taille, c.flag, c.styleTexte);
        EXPECT_EQ(Nom(s), c.attendu);
    }
    // A result of 32 characters or more keeps its first 31.
    StyleCotation s;
    // 1e12 / 100 does not fit in 32 bits, so the size prints as 2147483647. The 31-character limit
    // then falls inside the flags: 65535 loses its last digit.
    s.IStyleCotation("", 12345, -12345, 1e12, 0xFFFF, 0xFFFF);
    EXPECT_EQ(Nom(s), std::string("[?12345,2147483647,?-12345,6553").substr(0, 31));
    // Given names are kept to 31 characters.
    s.SetName("Stair dimensions");
    EXPECT_EQ(Nom(s), "Stair dimensions");
    s.SetName("0123456789012345678901234567890123456789");
    EXPECT_EQ(Nom(s), "0123456789012345678901234567890");
}

TEST(StyleCotation, FlagsAttachPointAndTextDirection) {
    StyleCotation s;
    EXPECT_EQ(s.GetAttachPt(), 8);
    XVecteur2 d = s.GetDirTexte();
    EXPECT_EQ(d.x, 15000.0);
    EXPECT_EQ(d.y, 0.0);
    s.FlagON(StyleCotation::kTextePerpendiculaire | StyleCotation::kCumul);
    EXPECT_TRUE(s.Is(0x0102));
    EXPECT_EQ(s.GetAttachPt(), 7);
    // With a size of 0 the direction cannot take its length from the size, so a unit vector is
    // expected: (0, -1) for perpendicular text and (1, 0) otherwise.
    s.SetExtVal(0.0);
    d = s.GetDirTexte();
    EXPECT_EQ(d.x, 0.0);
    EXPECT_EQ(d.y, -1.0);
    s.FlagOFF(StyleCotation::kTextePerpendiculaire);
    d = s.GetDirTexte();
    EXPECT_EQ(d.x, 1.0);
    EXPECT_EQ(d.y, 0.0);
    // Only 0x0100 is still set here. Toggling 0x0101 clears it and sets bit 0, which leaves
    // 0x0001.
    s.FlagONOFF(0x0101);
    EXPECT_EQ(s.GetFlag(), 0x0001);
    // The second argument chooses between setting and clearing, and the other bits stay: 0x0001
    // becomes 0x1001, then 0x1000.
    s.SetFlag(0x1000, 1);
    s.SetFlag(0x0001, 0);
    EXPECT_EQ(s.GetFlag(), 0x1000);
    // The index is held in 16 bits, so 0x10007 comes back as 7.
    s.SetStyleTexteIndex(0x10007);
    EXPECT_EQ(s.GetStyleTexteIndex(), 7);
}

TEST(StyleCotation, CopiesKeepOrDropTheHeader) {
    StyleCotation a;
    a.IStyleCotation("A", 6, 2, 500.0, 0x0203, 4);
    a.SetUniteIndex(3);
    a.SetID(7);
    a.SetCompteur(5);
    a.Effacer();
    StyleCotation b;
    // Initialising from another style takes its name, values and unit index, but the id, counter
    // and erased mark stay those of a new style. Assignment, tested below, takes these too.
    b.IStyleCotation(a);
    EXPECT_EQ(Nom(b), "A");
    EXPECT_EQ(b.GetExt1Type(), 6);
    EXPECT_EQ(b.GetExt2Type(), 2);
    EXPECT_EQ(b.GetExtVal(), 500.0);
    EXPECT_EQ(b.GetFlag(), 0x0203);
    EXPECT_EQ(b.GetStyleTexteIndex(), 4);
    EXPECT_EQ(b.GetUniteIndex(), 3);
    EXPECT_EQ(b.GetID(), 0u);
    EXPECT_EQ(b.GetCompteur(), 0);
    EXPECT_FALSE(b.EstEffacable());
    StyleCotation c;
    c = a;
    EXPECT_EQ(c.GetID(), 7u);
    EXPECT_EQ(c.GetCompteur(), 5);
    EXPECT_TRUE(c.EstEffacable());
}

TEST_F(StyleCotationFichier, RecordLayoutAndReadBack) {
    StyleCotation s;
    s.IStyleCotation("Walls", 6, 3, 12500.0, 0x1103, 5);
    s.SetUniteIndex(4);
    s.Effacer();
    ASSERT_EQ(EcrireRecord(s), 0);
    auto b = Octets();
    // The 48 bytes are 32 for the name, two 16-bit extension types, an 8-byte size at offset 36,
    // then text style and flags of 2 bytes each. The size is not aligned to 8, so the record
    // cannot be a plain copy of a C++ struct.
    ASSERT_EQ(b.size(), 48u);
    EXPECT_EQ(Champ(b, 0, 32), std::string("Walls") + std::string(27, '\0'));
    EXPECT_EQ(Le16(b, 32), 6);
    EXPECT_EQ(Le16(b, 34), 3);
    EXPECT_EQ(LeDouble(b, 36), 12500.0);
    EXPECT_EQ(Le16(b, 44), 5);  // the text style before the flags
    EXPECT_EQ(uint16_t(Le16(b, 46)), 0x1103);
    int32_t n = 0;
    s.DoNeedDiskSpace(n);
    EXPECT_EQ(n, 48);

    StyleCotation lu;
    ASSERT_EQ(LireRecord(lu), 0);
    EXPECT_EQ(Nom(lu), "Walls");
    EXPECT_EQ(lu.GetExt1Type(), 6);
    EXPECT_EQ(lu.GetExt2Type(), 3);
    EXPECT_EQ(lu.GetExtVal(), 12500.0);
    EXPECT_EQ(lu.GetStyleTexteIndex(), 5);
    EXPECT_EQ(lu.GetFlag(), 0x1103);
    // Neither the erased mark nor the unit index is part of the record, so both read back as those
    // of a new style although the source was erased and had index 4.
    EXPECT_FALSE(lu.EstEffacable());
    EXPECT_EQ(lu.GetUniteIndex(), 0);

    // Cutting at 40 ends the data halfway through the size field, which occupies bytes 36 to 43.
    b.resize(40);
    SetOctets(b);
    StyleCotation court;
    EXPECT_NE(LireRecord(court), 0);
}

TEST(SCotListe, DefaultStylesOfANewDatabase) {
    auto l = NouvelleListe();
    ASSERT_EQ(l->InitStylesDefaut(), 0);
    struct Attendu {
        const char* nom;
        int16_t ext1;
        int16_t ext2;
        uint16_t flag;
    } attendus[] = {
        {"Standard", 0, 1, 0},
        {"Standard w/ Ext", 0, 1, 0x0001},
        {"Cumulative", 6, 1, 0x0102},
        {"Cumulative w/Ext", 6, 1, 0x0103},
        {"Internal Radius", 6, 1, 0x1100},
        {"External Radius", 0, 2, 0x1700},
        {"Internal Diameter", 0, 1, 0x1000},
        {"External Diameter", 0, 2, 0x1200},
        {"Angle", 1, 1, 0x0001},
    };
    ASSERT_EQ(l->GetNbElem(), 9u);
    for (uint32_t id = 1; id <= 9; ++id) {
        StyleCotation* s = l->GetStyle(id);
        const Attendu& a = attendus[id - 1];
        EXPECT_EQ(s->GetID(), id);
        EXPECT_EQ(Nom(*s), a.nom);
        EXPECT_EQ(s->GetExt1Type(), a.ext1) << id;
        EXPECT_EQ(s->GetExt2Type(), a.ext2) << id;
        EXPECT_EQ(s->GetFlag(), a.flag) << id;
        EXPECT_EQ(s->GetExtVal(), 15000.0);
        // Seeded styles use text style 6, whereas a style built alone starts with 1.
        EXPECT_EQ(s->GetStyleTexteIndex(), 6);
    }
    l->Unlock();
    EXPECT_EQ(l->GetType(), FourCC("COTA"));
}

TEST(SCotListe, AddStyleCotationReuse) {
    auto l = NouvelleListe();
    ASSERT_EQ(l->InitStylesDefaut(), 0);
    // "Cumulative" values under another name, whatever the unit index.
    l->GetStyle(3)->SetUniteIndex(9);
    l->Unlock();
    // The leading 1 asks for reuse. All compared values equal those of style 3, so its id comes
    // back and neither the new name nor the changed unit index matters.
    EXPECT_EQ(l->AddStyleCotation(1, "Imported", 6, 6, 1, 15000.0, 0x0102), 3u);
    EXPECT_EQ(l->GetNbElem(), 9u);
    // One value differs: a new style, named automatically when no name.
    EXPECT_EQ(l->AddStyleCotation(1, nullptr, 6, 6, 1, 15000.5, 0x0102), 10u);
    // Sizes are compared exactly but printed as whole hundreds: 15000.5 makes a new style and
    // still shows 150. Two different styles can therefore have the same automatic name. The flags
    // 0x0102 print as 258.
    EXPECT_EQ(Nom(*l->GetStyle(10)), "[(l)-,150,->60,258,6]");
    l->Unlock();
    // Without reuse it always appends.
    EXPECT_EQ(l->AddStyleCotation(0, "Standard", 6, 0, 1, 15000.0, 0), 11u);
    // Erased styles take part.
    l->GetStyle(11)->Effacer();
    l->Unlock();
    // Styles 1 and 11 both have these values; the lower id is the one returned.
    EXPECT_EQ(l->AddStyleCotation(1, "", 6, 0, 1, 15000.0, 0), 1u);
    EXPECT_EQ(l->AddStyleCotation(1, "", 2, 7, 8, 1.0, 0), 12u);
    l->GetStyle(12)->Effacer();
    l->Unlock();
    // Style 12 is erased yet still matches, so no style 13 is added.
    EXPECT_EQ(l->AddStyleCotation(1, "", 2, 7, 8, 1.0, 0), 12u);
    EXPECT_FALSE(l->IsLocked());
}

TEST(SCotListe, AddElemReusesANameNotErased) {
    auto l = NouvelleListe();
    ASSERT_EQ(l->InitStylesDefaut(), 0);
    EXPECT_EQ(l->AddElem(nullptr), 0u);
    StyleCotation s;
    s.IStyleCotation("Angle", 0, 0, 1.0, 0, 1);  // other values, same name
    // AddElem matches on the name alone, so "Angle" finds style 9 despite its different values.
    // AddStyleCotation does the opposite and compares values.
    EXPECT_EQ(l->AddElem(&s), 9u);
    EXPECT_EQ(l->GetNbElem(), 9u);
    l->GetStyle(9)->Effacer();
    l->Unlock();
    // The erased "Angle" no longer counts as a match, so the style is appended and its copy is not
    // erased.
    EXPECT_EQ(l->AddElem(&s), 10u);
    StyleCotation* n = l->GetStyle(10);
    EXPECT_EQ(n->GetExt1Type(), 0);
    EXPECT_EQ(n->GetExtVal(), 1.0);
    EXPECT_FALSE(n->EstEffacable());
    l->Unlock();
    EXPECT_EQ(l->AddElem(&s), 10u);
}

TEST_F(StyleCotationFichier, ListChunkReadBackGivesTheSameStyles) {
    auto l = NouvelleListe();
    ASSERT_EQ(l->InitStylesDefaut(), 0);
    l->GetStyle(5)->SetUniteIndex(2);
    l->Unlock();
    ASSERT_EQ(Ecrire(*l, SCotListe::kChunk), 0);
    auto b = Octets();
    ASSERT_EQ(b.size(), 12u + 9 * 48);
    // The length at offset 4 covers the count and the records but not the tag or itself: 4 + 9 *
    // 48 = 436 in a file of 444 bytes.
    EXPECT_EQ(Le32(b, 4), 4 + 9 * 48);
    EXPECT_EQ(Le32(b, 8), 9);

    auto r = NouvelleListe();
    // This style must be gone after the read, which shows that the chunk replaces the list instead
    // of adding to it.
    r->AddStyleCotation(0, "Old", 1, 1, 1, 1.0, 0);
    uint32_t tag = 0;
    ASSERT_EQ(Lire(*r, &tag), 0);
    EXPECT_EQ(tag, FourCC("SCO1"));
    ASSERT_EQ(r->GetNbElem(), 9u);
    for (uint32_t id = 1; id <= 9; ++id) {
        StyleCotation* a = l->GetStyle(id);
        StyleCotation* c = r->GetStyle(id);
        EXPECT_EQ(Nom(*c), Nom(*a));
        EXPECT_EQ(c->GetExt1Type(), a->GetExt1Type());
        EXPECT_EQ(c->GetExt2Type(), a->GetExt2Type());
        EXPECT_EQ(c->GetExtVal(), a->GetExtVal());
        EXPECT_EQ(c->GetFlag(), a->GetFlag());
        EXPECT_EQ(c->GetStyleTexteIndex(), a->GetStyleTexteIndex());
        EXPECT_EQ(c->GetUniteIndex(), 0);
        EXPECT_EQ(c->GetID(), id);
    }
    l->Unlock();
    r->Unlock();

    // An empty chunk empties the list.
    auto vide = NouvelleListe();
    ASSERT_EQ(Ecrire(*vide, SCotListe::kChunk), 0);
    ASSERT_EQ(Lire(*r), 0);
    EXPECT_EQ(r->GetNbElem(), 0u);
}

TEST_F(StyleCotationFichier, DamagedChunksChangeNothing) {
    auto l = NouvelleListe();
    ASSERT_EQ(l->InitStylesDefaut(), 0);
    ASSERT_EQ(Ecrire(*l, SCotListe::kChunk), 0);
    const auto bon = Octets();
    std::vector<std::vector<unsigned char>> cas;
    auto tronque = bon;
    tronque.resize(bon.size() - 7);
    cas.push_back(tronque);
    auto nombre = bon;
    // The count announces ten records while the data holds nine.
    SetLe32(nombre, 8, 10);
    cas.push_back(nombre);
    auto negatif = bon;
    // A negative count has to be refused before it serves as a size; multiplied by 48 it would
    // overflow 32 bits.
    SetLe32(negatif, 8, INT32_MIN);
    cas.push_back(negatif);
    auto longueur = bon;
    SetLe32(longueur, 4, -1);
    cas.push_back(longueur);
    for (size_t i = 0; i < cas.size(); ++i) {
        SetOctets(cas[i]);
        auto r = NouvelleListe();
        // One known style makes a half-done read visible: after each refusal it must still be the
        // only one.
        r->AddStyleCotation(0, "Kept", 1, 1, 1, 1.0, 0);
        EXPECT_NE(Lire(*r), 0) << i;
        ASSERT_EQ(r->GetNbElem(), 1u) << i;
        EXPECT_EQ(Nom(*r->GetStyle(1)), "Kept");
        r->Unlock();
    }
}

TEST(SCotListe, CopyOfAList) {
    auto l = NouvelleListe();
    ASSERT_EQ(l->InitStylesDefaut(), 0);
    SCotListe copie(l.get());
    // The source list is destroyed before the copy is read, so the copy has to own its styles.
    l.reset();
    ASSERT_EQ(copie.GetNbElem(), 9u);
    EXPECT_EQ(copie.GetType(), FourCC("COTA"));
    EXPECT_EQ(Nom(*copie.GetStyle(9)), "Angle");
    copie.Unlock();
}

// The creation dialog, with a scripted style dialog.
#include "platform/UserInteraction.h"

namespace {

std::string gNomVoulu;
double gTailleVue = 0.0;
std::string gNomVu;
// Stands in for the dialog. It notes the size and name it was offered before changing anything,
// then cancels if gNomVoulu is empty. Otherwise it sets the name and one flag, which lets the test
// see that edits reach the list.
bool Editeur(TKivDoc*, StyleCotation& s) {
    gTailleVue = s.GetExtVal();
    gNomVu = Nom(s);
    if (gNomVoulu.empty())
        return false;
    s.SetName(gNomVoulu.c_str());
    s.SetFlag(StyleCotation::kCumul);
    return true;
}

}  // namespace

TEST(SCotListe, DialAddReusesTheFirstErasedPlaceOrAddsAndRefusesAnExistingName) {
    kiv::platform::HeadlessUserInteraction ui;
    kiv::platform::SetUserInteraction(&ui);
    auto l = NouvelleListe();
    ASSERT_EQ(l->InitStylesDefaut(), 0);
    // Without the dialog nothing is made.
    EXPECT_EQ(l->DialAdd(nullptr), 0u);
    kiv::elements::SetEditeurStyleCotation(&Editeur);

    gNomVoulu = "";
    EXPECT_EQ(l->DialAdd(nullptr), 0u);  // cancelled
    // Without a current style: types 1 and 1, size 10000, named
    // automatically.
    EXPECT_EQ(gTailleVue, 10000.0);
    EXPECT_EQ(gNomVu, "[60<-,100,->60,0,1]");

    gNomVoulu = "Plans";
    EXPECT_EQ(l->DialAdd(nullptr), 10u);
    EXPECT_EQ(l->GetStyle(10)->GetFlag(), StyleCotation::kCumul);
    l->GetStyle(3)->Effacer();
    l->GetStyle(5)->Effacer();
    l->Unlock();
    gNomVoulu = "Sections";
    // Styles 3 and 5 are both erased; the lower place is filled and keeps its id.
    EXPECT_EQ(l->DialAdd(nullptr), 3u);
    StyleCotation* s = l->GetStyle(3);
    EXPECT_FALSE(s->EstEffacable());
    EXPECT_EQ(s->GetID(), 3u);
    EXPECT_EQ(Nom(*s), "Sections");
    l->Unlock();

    // A name already taken is refused with message 222.
    ui.ScriptQuestion(kiv::platform::kCommandOK);
    gNomVoulu = "Plans";
    // Style 10 already has this name. Nothing is stored, even though place 5 is still free.
    EXPECT_EQ(l->DialAdd(nullptr), 0u);
    EXPECT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(l->GetNbElem(), 10u);
    EXPECT_FALSE(l->IsLocked());
    // Both hooks are global and ui is local to this test, so they are cleared before ui goes out
    // of scope.
    kiv::elements::SetEditeurStyleCotation(nullptr);
    kiv::platform::SetUserInteraction(nullptr);
}
