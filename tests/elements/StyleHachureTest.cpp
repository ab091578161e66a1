/*
 * Exercises hatch styles and their SHachureListe: the three kinds, at most ten segments per style,
 * the variable-length record, older records, the list chunk and creation through a dialog. Styles
 * are built in memory or passed through FichierStyles, where bytes are checked at fixed offsets,
 * patched and read again. Where colours matter, a scripted palette is installed before the styles
 * are made. InitStylesDefaut seeds ids 1 to 3, so added styles begin at 4. Services such as the
 * palette and the dialog are global, and small helper objects install them on construction and
 * remove them on destruction.
 */
#include "elements/StyleHachure.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FichierStyles.h"
#include "values/ParamServices.h"

namespace {

std::string Nom(StyleHachure& s) {
    char n[kTailleNomElem] = {};
    s.GetName(n);
    return n;
}

std::unique_ptr<SHachureListe> NouvelleListe() {
    auto l = std::make_unique<SHachureListe>();
    l->IListe(SHachureListe::kTag, nullptr, 10);
    return l;
}

// A palette whose entry n is the colour 0x010101 * (n + 1).
class Palette : public kiv::values::HeadlessParamServices {
public:
    // Adding 1 keeps entry 0 different from plain 0, so a colour taken from the palette can be
    // told from an unset one. Entry 6 gives 0x070707.
    uint32_t ColorFromClut(int16_t index) override { return 0x010101u * uint32_t(index + 1); }
};

// Installs the palette for the lifetime of the object. The destructor also runs when an ASSERT
// leaves a test early, so no later test sees a pointer to a dead palette.
class PaletteInstallee {
public:
    PaletteInstallee() { kiv::values::SetParamServices(&palette); }
    ~PaletteInstallee() { kiv::values::SetParamServices(nullptr); }
    Palette palette;
};

using StyleHachureFichier = FichierStyles;

// The six reals of a new style. Passing them to AddStyleHachure lets a call match a seeded style.
const double kReels[6] = {50000.0, 50000.0, 0.0, 0.0, 50000.0, 50000.0};

}  // namespace

TEST(StyleHachure, DefaultsOfANewStyle) {
    // The palette has to be in place before the style is built, since the expected own colour,
    // 0x010101, is its entry 0.
    PaletteInstallee p;
    StyleHachure s;
    EXPECT_EQ(Nom(s), "New Haching");
    EXPECT_FALSE(s.EstEffacable());
    EXPECT_EQ(s.GetVersion(), 2);
    EXPECT_EQ(s.GetGenre(), StyleHachure::kHachure);
    // The angle is in radians: pi / 4, or 45 degrees.
    EXPECT_EQ(s.GetAngle(), 0.7853981633974483);
    EXPECT_EQ(s.GetEspacement(), 20000.0);
    EXPECT_EQ(s.GetDecalage(), 0.0);
    EXPECT_EQ(s.GetTypeTrait(), 0);
    EXPECT_EQ(s.GetEpaisseur(), 0);
    EXPECT_EQ(s.GetCouleurPropre(), 0x010101u);
    EXPECT_EQ(s.GetMotif(), 0);
    EXPECT_STREQ(s.GetTexte(), "A");
    EXPECT_EQ(s.GetNumero(), 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(s.GetReel(i), kReels[i]);
    EXPECT_EQ(s.GetNbSegments(), 0);
    int32_t n = 0;
    s.DoNeedDiskSpace(n);
    // 159 bytes is the record without segments; each segment adds 48.
    EXPECT_EQ(n, 159);
}

TEST(StyleHachure, InitialisersSetTheirKind) {
    StyleHachure s;
    // Each initialiser also sets the kind, so the last one called decides what the style is.
    s.IPattern("Grey", 7);
    EXPECT_EQ(s.GetGenre(), StyleHachure::kMotif);
    EXPECT_EQ(s.GetMotif(), 7);
    EXPECT_EQ(Nom(s), "Grey");
    s.IHachure(nullptr, 0.5, 300.0, 10.0, 2, 3, 0xFF0000);
    EXPECT_EQ(s.GetGenre(), StyleHachure::kHachure);
    EXPECT_EQ(Nom(s), "Grey");  // no name given: kept
    const double r[6] = {1, 2, 3, 4, 5, 6};
    // The 34 characters given are cut to 31. A character pattern shares the kind kMotifVectoriel
    // with a segment pattern.
    s.ITexte("Chars", "0123456789012345678901234567890123", 4, r);
    EXPECT_EQ(s.GetGenre(), StyleHachure::kMotifVectoriel);
    EXPECT_EQ(std::string(s.GetTexte()), "0123456789012345678901234567890");
    EXPECT_EQ(s.GetNumero(), 4);
    EXPECT_EQ(s.GetReel(5), 6.0);

    // At most ten segments; the others are reset.
    XPoint2 pts[24];
    for (int i = 0; i < 24; ++i)
        pts[i] = XPoint2(i, -i);
    // Segments take their points in pairs: segment k uses pts[2k] and pts[2k + 1], so end 1 of
    // segment 9 is pts[19]. Twelve segments are offered and ten are kept.
    s.IPatternVectorielle(nullptr, 12, pts);
    EXPECT_EQ(s.GetNbSegments(), 10);
    EXPECT_EQ(s.GetSegment(9, 1).x, 19.0);
    s.IPatternVectorielle(nullptr, 2, pts);
    EXPECT_EQ(s.GetNbSegments(), 2);
    EXPECT_EQ(s.GetSegment(1, 1).y, -3.0);
    // Segment 2 had points from the previous call. It must read as zero now, or a shorter pattern
    // would carry remains of a longer one.
    EXPECT_EQ(s.GetSegment(2, 0).x, 0.0);
    // A negative count is taken as zero, and the record size below falls back to 159.
    s.IPatternVectorielle(nullptr, -4, pts);
    EXPECT_EQ(s.GetNbSegments(), 0);
    int32_t n = 0;
    s.DoNeedDiskSpace(n);
    EXPECT_EQ(n, 159);
}

TEST(StyleHachure, CopiesKeepOrDropTheHeader) {
    StyleHachure a;
    XPoint2 pts[2] = {XPoint2(1, 2), XPoint2(3, 4)};
    a.IPatternVectorielle("Tiles", 1, pts);
    a.SetID(4);
    a.SetCompteur(2);
    a.Effacer();
    StyleHachure b;
    // The name, kind and segments are copied, while id, counter and erased mark stay those of a
    // new style. The assignment below keeps all three.
    b.IStyleHachure(a);
    EXPECT_EQ(Nom(b), "Tiles");
    EXPECT_EQ(b.GetGenre(), StyleHachure::kMotifVectoriel);
    EXPECT_EQ(b.GetNbSegments(), 1);
    EXPECT_EQ(b.GetSegment(0, 1).y, 4.0);
    EXPECT_FALSE(b.EstEffacable());
    EXPECT_EQ(b.GetID(), 0u);
    EXPECT_EQ(b.GetCompteur(), 0);
    StyleHachure c;
    c = a;
    EXPECT_TRUE(c.EstEffacable());
    EXPECT_EQ(c.GetID(), 4u);
    EXPECT_EQ(c.GetCompteur(), 2);
}

TEST_F(StyleHachureFichier, RecordLayoutAndReadBack) {
    StyleHachure s;
    s.IHachure("Brick", 0.5, 5000.0, 25.0, 3, -2, 0x123456);
    s.SetMotif(9);
    const double r[6] = {10, 20, 30, 40, 50, 60};
    // The initialisers fill different fields, and the null names leave "Brick" in place, so one
    // record ends up carrying hatch, text and segment values together.
    s.ITexte(nullptr, "Z", 7, r);
    XPoint2 pts[4] = {XPoint2(0, 0), XPoint2(100, 0), XPoint2(0, 50), XPoint2(100, 50)};
    s.IPatternVectorielle(nullptr, 2, pts);
    s.SetGenre(StyleHachure::kMotifVectoriel);
    ASSERT_EQ(EcrireRecord(s), 0);
    auto b = Octets();
    ASSERT_EQ(b.size(), 159u + 2 * 48);
    // The first two bytes are 0 and 2. The second holds the version, and it is the byte the test
    // of older records changes.
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[1], 2);
    EXPECT_EQ(b[2], 3);
    EXPECT_EQ(Champ(b, 3, 32), std::string("Brick") + std::string(27, '\0'));
    // The file stores spacing before angle, the reverse of the argument order of IHachure.
    EXPECT_EQ(LeDouble(b, 35), 5000.0);  // spacing first
    EXPECT_EQ(LeDouble(b, 43), 0.5);
    EXPECT_EQ(LeDouble(b, 51), 25.0);
    EXPECT_EQ(Le16(b, 59), 3);
    EXPECT_EQ(Le16(b, 61), -2);
    EXPECT_EQ(Le32(b, 63), 0x123456);
    EXPECT_EQ(Le32(b, 67), 9);
    EXPECT_EQ(Champ(b, 71, 32), std::string("Z") + std::string(31, '\0'));
    EXPECT_EQ(Le32(b, 103), 7);
    EXPECT_EQ(LeDouble(b, 107), 10.0);
    EXPECT_EQ(LeDouble(b, 147), 60.0);
    EXPECT_EQ(Le32(b, 155), 2);
    // A segment takes 48 bytes: two points of three doubles each. End 1 therefore starts 24 bytes
    // in and its z is at 40, written as 0 because the points given have only x and y.
    EXPECT_EQ(LeDouble(b, 159 + 24), 100.0);  // first end x
    EXPECT_EQ(LeDouble(b, 159 + 40), 0.0);    // its z
    int32_t n = 0;
    s.DoNeedDiskSpace(n);
    EXPECT_EQ(n, 159 + 2 * 48);

    StyleHachure lu;
    ASSERT_EQ(LireRecord(lu), 0);
    EXPECT_EQ(Nom(lu), "Brick");
    EXPECT_EQ(lu.GetGenre(), StyleHachure::kMotifVectoriel);
    EXPECT_EQ(lu.GetEspacement(), 5000.0);
    EXPECT_EQ(lu.GetAngle(), 0.5);
    EXPECT_EQ(lu.GetDecalage(), 25.0);
    EXPECT_EQ(lu.GetTypeTrait(), 3);
    EXPECT_EQ(lu.GetEpaisseur(), -2);
    EXPECT_EQ(lu.GetCouleurPropre(), 0x123456u);
    EXPECT_EQ(lu.GetMotif(), 9);
    EXPECT_STREQ(lu.GetTexte(), "Z");
    EXPECT_EQ(lu.GetNumero(), 7);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(lu.GetReel(i), r[i]);
    ASSERT_EQ(lu.GetNbSegments(), 2);
    // Segment 1 runs from pts[2] = (0, 50) to pts[3] = (100, 50).
    EXPECT_EQ(lu.GetSegment(1, 0).y, 50.0);
    EXPECT_EQ(lu.GetSegment(1, 1).x, 100.0);
}

TEST_F(StyleHachureFichier, OlderRecordsWithoutKindByte) {
    StyleHachure s;
    s.IPattern("Old", 4);
    ASSERT_EQ(EcrireRecord(s), 0);
    auto b = Octets();
    // Any version other than 2 in this row, even 3, is read as the layout without a kind byte.
    for (unsigned char version : {1, 3, 0}) {
        auto ancien = b;
        ancien[1] = version;
        ancien.erase(ancien.begin() + 2);  // no kind byte
        SetOctets(ancien);
        StyleHachure lu;
        // Starting from another kind shows that the read sets the kind itself. Without a stored
        // kind the result is kHachure, even though the record was written from an IPattern style.
        lu.SetGenre(StyleHachure::kMotifVectoriel);
        ASSERT_EQ(LireRecord(lu), 0) << int(version);
        EXPECT_EQ(lu.GetGenre(), StyleHachure::kHachure);
        EXPECT_EQ(lu.GetVersion(), 2);
        EXPECT_EQ(Nom(lu), "Old");
        EXPECT_EQ(lu.GetMotif(), 4);
        // Written back in the current layout, with its kind byte.
        ASSERT_EQ(EcrireRecord(lu), 0);
        // Reading brings the version to 2, so the rewritten record regains its kind byte and its
        // 159 bytes.
        auto nouveau = Octets();
        ASSERT_EQ(nouveau.size(), 159u);
        EXPECT_EQ(nouveau[1], 2);
        EXPECT_EQ(nouveau[2], StyleHachure::kHachure);
    }
}

TEST_F(StyleHachureFichier, SegmentCountOutOfRangeIsRefused) {
    StyleHachure s;
    ASSERT_EQ(EcrireRecord(s), 0);
    auto b = Octets();
    // These are the first count beyond the limit, a negative one and the largest 32-bit value.
    for (int32_t n : {11, -1, 0x7FFFFFFF}) {
        auto d = b;
        SetLe32(d, 155, n);
        // Room for eleven segments is added so that a count of 11 fails on its range, with
        // kErrNbSegments, and not because the data runs out.
        d.resize(d.size() + 11 * 48, 0);
        SetOctets(d);
        StyleHachure lu;
        EXPECT_EQ(LireRecord(lu), StyleHachure::kErrNbSegments) << n;
        // Even after a refused read, the count has to stay within the ten segments a style can
        // hold.
        EXPECT_LE(lu.GetNbSegments(), 10);
    }
    // A count the file does not hold.
    auto d = b;
    // Three is an allowed count, but no segment bytes follow, so here it is the reading that
    // fails.
    SetLe32(d, 155, 3);
    SetOctets(d);
    StyleHachure lu;
    EXPECT_NE(LireRecord(lu), 0);
}

TEST(SHachureListe, DefaultStylesOfANewDatabase) {
    PaletteInstallee p;
    auto l = NouvelleListe();
    ASSERT_EQ(l->InitStylesDefaut(), 0);
    ASSERT_EQ(l->GetNbElem(), 3u);
    // Expected values in id order. The angles are 45, 30 and 45 degrees in radians. "H45-100" has
    // a spacing of 10000 and "H45-200" one of 20000. The colours are palette entries 0, 0 and 6,
    // and the texts "A", "B" and "C" also differ from style to style.
    struct Attendu {
        const char* nom;
        unsigned char genre;
        double angle;
        double espacement;
        uint32_t couleur;
        const char* texte;
    } attendus[] = {
        {"H45-100", 1, 0.7853981633974483, 10000.0, 0x010101, "A"},
        {"Solid Fill 1", 2, 0.5235987755982988, 10000.0, 0x010101, "B"},
        {"H45-200", 1, 0.7853981633974483, 20000.0, 0x070707, "C"},
    };
    for (uint32_t id = 1; id <= 3; ++id) {
        StyleHachure* s = l->GetStyle(id);
        const Attendu& a = attendus[id - 1];
        EXPECT_EQ(s->GetID(), id);
        EXPECT_EQ(Nom(*s), a.nom);
        EXPECT_EQ(s->GetGenre(), a.genre);
        EXPECT_EQ(s->GetAngle(), a.angle);
        EXPECT_EQ(s->GetEspacement(), a.espacement);
        EXPECT_EQ(s->GetCouleurPropre(), a.couleur);
        EXPECT_STREQ(s->GetTexte(), a.texte);
        EXPECT_EQ(s->GetDecalage(), 0.0);
        EXPECT_EQ(s->GetTypeTrait(), 0);
        EXPECT_EQ(s->GetEpaisseur(), 0);
        EXPECT_EQ(s->GetMotif(), 0);
        EXPECT_EQ(s->GetNumero(), 1);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(s->GetReel(i), kReels[i]);
        EXPECT_EQ(s->GetNbSegments(), 0);
        EXPECT_EQ(s->GetVersion(), 2);
    }
    l->Unlock();
    EXPECT_EQ(l->GetType(), FourCC("HACH"));
}

TEST(SHachureListe, AddStyleHachureReuseIgnoresNameAndSegments) {
    auto l = NouvelleListe();
    ASSERT_EQ(l->InitStylesDefaut(), 0);
    XPoint2 pts[2] = {XPoint2(1, 1), XPoint2(2, 2)};
    // Values of style 3, another name and a segment.
    EXPECT_EQ(l->AddStyleHachure(1, 1, "Other", 0.7853981633974483, 20000.0, 0.0, 0, 0, 0, 0, "C", 1, kReels, 1, pts),
              3u);
    // The segment passed did not prevent the match with style 3, and nothing was added.
    EXPECT_EQ(l->GetNbElem(), 3u);
    // Another character text: a new style, with everything given.
    uint32_t id = l->AddStyleHachure(1, 1, "Other", 0.7853981633974483, 20000.0, 0.0, 0, 0, 0, 0, "D", 1, kReels, 1,
                                     pts);
    // Text "D" matches no style, so this time the name and the segment given are stored.
    EXPECT_EQ(id, 4u);
    StyleHachure* s = l->GetStyle(4);
    EXPECT_EQ(Nom(*s), "Other");
    EXPECT_EQ(s->GetGenre(), 1);
    EXPECT_EQ(s->GetNbSegments(), 1);
    EXPECT_EQ(s->GetSegment(0, 1).x, 2.0);
    l->Unlock();
    // Every other compared value.
    const double autres[6] = {50000.0, 50000.0, 0.0, 0.0, 50000.0, 1.0};
    // From here each call changes one value of style 3: the kind, then the offset, the sixth real
    // and the number. A fresh id each time proves that the value takes part in the comparison.
    EXPECT_EQ(l->AddStyleHachure(1, 2, "", 0.7853981633974483, 20000.0, 0.0, 0, 0, 0, 0, "C", 1, kReels, 0, nullptr),
              5u);
    EXPECT_EQ(l->AddStyleHachure(1, 1, "", 0.7853981633974483, 20000.0, 1.0, 0, 0, 0, 0, "C", 1, kReels, 0, nullptr),
              6u);
    EXPECT_EQ(l->AddStyleHachure(1, 1, "", 0.7853981633974483, 20000.0, 0.0, 0, 0, 0, 0, "C", 1, autres, 0, nullptr),
              7u);
    EXPECT_EQ(l->AddStyleHachure(1, 1, "", 0.7853981633974483, 20000.0, 0.0, 0, 0, 0, 0, "C", 2, kReels, 0, nullptr),
              8u);
    // Deleted styles take part.
    l->GetStyle(8)->Effacer();
    l->Unlock();
    // Style 8 is erased but still matches, so its id comes back instead of a ninth style.
    EXPECT_EQ(l->AddStyleHachure(1, 1, "", 0.7853981633974483, 20000.0, 0.0, 0, 0, 0, 0, "C", 2, kReels, 0, nullptr),
              8u);
    // Without reuse it always appends.
    EXPECT_EQ(l->AddStyleHachure(0, 1, "H45-200", 0.7853981633974483, 20000.0, 0.0, 0, 0, 0, 0, "C", 1, kReels, 0,
                                 nullptr),
              9u);
    EXPECT_FALSE(l->IsLocked());
}

TEST(SHachureListe, AddElemReusesANameNotDeleted) {
    auto l = NouvelleListe();
    ASSERT_EQ(l->InitStylesDefaut(), 0);
    EXPECT_EQ(l->AddElem(nullptr), 0u);
    StyleHachure s;
    s.IHachure("H45-100", 1.0, 1.0, 0.0, 0, 0, 0);
    // Only the name is compared: angle and spacing differ from style 1, yet its id is returned.
    EXPECT_EQ(l->AddElem(&s), 1u);
    EXPECT_EQ(l->GetNbElem(), 3u);
    l->GetStyle(1)->Effacer();
    l->Unlock();
    // Once style 1 is erased its name no longer matches, and the style is appended.
    EXPECT_EQ(l->AddElem(&s), 4u);
    StyleHachure* n = l->GetStyle(4);
    EXPECT_EQ(n->GetAngle(), 1.0);
    EXPECT_FALSE(n->EstEffacable());
    l->Unlock();
    // The search passes over the erased style 1 and finds the live one of the same name.
    EXPECT_EQ(l->AddElem(&s), 4u);
}

TEST_F(StyleHachureFichier, ListChunkReadBackGivesTheSameStyles) {
    auto l = NouvelleListe();
    ASSERT_EQ(l->InitStylesDefaut(), 0);
    XPoint2 pts[6] = {XPoint2(0, 0), XPoint2(5, 0), XPoint2(0, 5), XPoint2(5, 5), XPoint2(1, 2), XPoint2(3, 4)};
    // Adds the only style with segments, so that records of different lengths follow each other in
    // the chunk.
    l->AddStyleHachure(0, 3, "Grid", 0.25, 100.0, 3.0, 1, 2, 0xABCDEF, 5, "x", 2, kReels, 3, pts);
    l->GetStyle(2)->Effacer();
    l->Unlock();
    ASSERT_EQ(Ecrire(*l, SHachureListe::kChunk), 0);
    auto b = Octets();
    ASSERT_EQ(b.size(), 12u + 4 * 159 + 3 * 48);
    // Four records of 159 bytes and three segments of 48 make 780; with the 4 bytes of the count
    // the length is 784, in a file of 792.
    EXPECT_EQ(Le32(b, 4), 4 + 4 * 159 + 3 * 48);
    EXPECT_EQ(Le32(b, 8), 4);

    auto r = NouvelleListe();
    r->AddStyleHachure(0, 1, "Old", 1.0, 1.0, 0.0, 0, 0, 0, 0, "", 1, nullptr, 0, nullptr);
    uint32_t tag = 0;
    int32_t fin = 0;
    ASSERT_EQ(Lire(*r, &tag, &fin), 0);
    EXPECT_EQ(tag, FourCC("HAC1"));
    // The read has to stop exactly at the end of the chunk, or whatever follows it in a file would
    // be read from the wrong place.
    EXPECT_EQ(fin, static_cast<int32_t>(b.size()));
    ASSERT_EQ(r->GetNbElem(), 4u);
    for (uint32_t id = 1; id <= 4; ++id) {
        StyleHachure* a = l->GetStyle(id);
        StyleHachure* c = r->GetStyle(id);
        EXPECT_EQ(c->GetID(), id);
        EXPECT_EQ(Nom(*c), Nom(*a));
        // The erased mark survives in this chunk; a dimension style loses it in its own record.
        EXPECT_EQ(c->EstEffacable(), a->EstEffacable());
        EXPECT_EQ(c->GetGenre(), a->GetGenre());
        EXPECT_EQ(c->GetAngle(), a->GetAngle());
        EXPECT_EQ(c->GetEspacement(), a->GetEspacement());
        EXPECT_EQ(c->GetDecalage(), a->GetDecalage());
        EXPECT_EQ(c->GetTypeTrait(), a->GetTypeTrait());
        EXPECT_EQ(c->GetEpaisseur(), a->GetEpaisseur());
        EXPECT_EQ(c->GetCouleurPropre(), a->GetCouleurPropre());
        EXPECT_EQ(c->GetMotif(), a->GetMotif());
        EXPECT_STREQ(c->GetTexte(), a->GetTexte());
        EXPECT_EQ(c->GetNumero(), a->GetNumero());
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(c->GetReel(i), a->GetReel(i));
        ASSERT_EQ(c->GetNbSegments(), a->GetNbSegments());
        for (int32_t k = 0; k < a->GetNbSegments(); ++k)
            for (int e = 0; e < 2; ++e) {
                EXPECT_EQ(c->GetSegment(k, e).x, a->GetSegment(k, e).x);
                EXPECT_EQ(c->GetSegment(k, e).y, a->GetSegment(k, e).y);
            }
    }
    l->Unlock();
    r->Unlock();

    // An empty chunk keeps the styles held.
    auto vide = NouvelleListe();
    ASSERT_EQ(Ecrire(*vide, SHachureListe::kChunk), 0);
    // The four styles read above stay. An empty chunk of dimension styles, by contrast, empties
    // its list.
    ASSERT_EQ(Lire(*r), 0);
    EXPECT_EQ(r->GetNbElem(), 4u);
}

TEST_F(StyleHachureFichier, DamagedChunksChangeNothing) {
    auto l = NouvelleListe();
    ASSERT_EQ(l->InitStylesDefaut(), 0);
    ASSERT_EQ(Ecrire(*l, SHachureListe::kChunk), 0);
    const auto bon = Octets();
    std::vector<std::vector<unsigned char>> cas;
    auto tronque = bon;
    // One missing byte is enough: it belongs to the segment count that ends the last record.
    tronque.resize(bon.size() - 1);
    cas.push_back(tronque);
    auto nombre = bon;
    // The count says four records while the data holds three.
    SetLe32(nombre, 8, 4);
    cas.push_back(nombre);
    auto segments = bon;
    // 12 bytes of chunk header, two whole records, then offset 155 in the third: byte 485. Twelve
    // exceeds the ten segments allowed.
    SetLe32(segments, 12 + 2 * 159 + 155, 12);  // third style: 12 segments
    cas.push_back(segments);
    auto longueur = bon;
    // A length of 3 cannot even cover the 4 bytes of the count.
    SetLe32(longueur, 4, 3);
    cas.push_back(longueur);
    for (size_t i = 0; i < cas.size(); ++i) {
        SetOctets(cas[i]);
        auto r = NouvelleListe();
        r->AddStyleHachure(0, 1, "Kept", 1.0, 1.0, 0.0, 0, 0, 0, 0, "", 1, nullptr, 0, nullptr);
        EXPECT_NE(Lire(*r), 0) << i;
        ASSERT_EQ(r->GetNbElem(), 1u) << i;
        EXPECT_EQ(Nom(*r->GetStyle(1)), "Kept");
        r->Unlock();
    }
}

TEST(SHachureListe, CopyOfAList) {
    auto l = NouvelleListe();
    ASSERT_EQ(l->InitStylesDefaut(), 0);
    // The original list is gone before the copy is examined, so the copy must hold its own styles
    // and tag.
    SHachureListe copie(l.get());
    l.reset();
    ASSERT_EQ(copie.GetNbElem(), 3u);
    EXPECT_EQ(copie.GetType(), FourCC("HACH"));
    EXPECT_EQ(Nom(*copie.GetStyle(2)), "Solid Fill 1");
    copie.Unlock();
}

// --- the pattern cell and the style dialog ---

#include "database/ProcAction.h"
#include "elements/ServicesContour.h"
#include "fakes/ScriptedUser.h"

namespace {

class Segments : public ProcAction {
public:
    // Collects every segment it is sent and returns 0; the test then expects both segments of the
    // cell to have arrived.
    int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
        vus.emplace_back(a, b);
        return 0;
    }
    std::vector<std::pair<XPoint3, XPoint3>> vus;
};

// The style dialog: confirms (or not) with the name given.
class Dialogue : public kiv::elements::HeadlessServicesContour {
public:
    Dialogue() { kiv::elements::SetServicesContour(this); }
    ~Dialogue() override { kiv::elements::SetServicesContour(nullptr); }
    // The name is written even when the answer is no, so a cancelled DialAdd also has to discard
    // an edited style.
    bool EditStyleHachure(TKivDoc*, StyleHachure& s) override {
        ++appels;
        s.SetName(nom.c_str());
        return ok;
    }
    bool ok = true;
    std::string nom;
    int appels = 0;
};

}  // namespace

TEST(StyleHachure, DoSendsOneCellOfThePattern) {
    StyleHachure s;
    const XPoint2 segs[4] = {{0, 0}, {100, 50}, {10, 20}, {30, 40}};
    s.IPatternVectorielle(nullptr, 2, segs);
    Segments v;
    s.Do(v);
    ASSERT_EQ(v.vus.size(), 2u);
    // Four points make two segments. They are sent with their own coordinates, with z added as 0.
    EXPECT_EQ(v.vus[0].second, XPoint3(100, 50, 0));
    EXPECT_EQ(v.vus[1].first, XPoint3(10, 20, 0));
}

TEST(SHachureListe, DialAddReusesADeletedSlotAndRefusesATakenName) {
    auto l = NouvelleListe();
    ASSERT_EQ(l->InitStylesDefaut(), 0);
    Dialogue dialogue;
    // Cancelled: nothing.
    dialogue.ok = false;
    EXPECT_EQ(l->DialAdd(nullptr), 0u);
    EXPECT_EQ(l->GetNbElem(), 3u);
    dialogue.ok = true;
    // After deleting style 2 of 3, the new style takes its slot.
    l->GetStyle(2)->Effacer();
    l->Unlock();
    dialogue.nom = "Brick";
    // The erased slot is filled in place: the id stays 2, the count stays 3 and the erased mark is
    // cleared.
    EXPECT_EQ(l->DialAdd(nullptr), 2u);
    EXPECT_EQ(l->GetNbElem(), 3u);
    StyleHachure* s = l->GetStyle(2);
    EXPECT_STREQ(s->GetNom(), "Brick");
    EXPECT_FALSE(s->EstEffacable());
    EXPECT_EQ(s->GetID(), 2u);
    l->Unlock();
    // None deleted: appended.
    dialogue.nom = "Stone";
    EXPECT_EQ(l->DialAdd(nullptr), 4u);
    // A name a style already has: the question, nothing added.
    ScriptedUser user;
    // Prepares the answer to the question that the duplicate name will raise.
    user->ScriptQuestion(kiv::platform::kCommandOK);
    dialogue.nom = "H45-200";
    // Style 3 already has this name, so 0 is returned and the count stays at 4.
    EXPECT_EQ(l->DialAdd(nullptr), 0u);
    EXPECT_EQ(user->questions.size(), 1u);
    EXPECT_EQ(l->GetNbElem(), 4u);
    EXPECT_FALSE(l->IsLocked());
}
