// The dimension base: texts of values in the style's unit, the normal, the
// styles a dimension looks up, copies between databases and the use counts.
#include <gtest/gtest.h>

#include <cstring>

#include "BaseCotations.h"
#include "elements/IndexStyles.h"
#include "values/UniteListe.h"

using namespace elemtest;

namespace {

using Cotations = BaseCotations;

// Runs one template through the dimension and returns the text up to its terminator. The Z filling
// makes sure that the terminator is written by TraiterTexte and was not already in the buffer.
std::string Texte(Cotation* c, StyleCotation* style, const char* modele, double v) {
    char out[Cotation::kTailleTexte + 8];
    std::memset(out, 'Z', sizeof out);
    c->TraiterTexte(style, modele, v, out);
    return out;
}

TEST_F(Cotations, ValuesAreWrittenThroughTheTemplate) {
    CotationL* c = CL(Chaine({0, 0, 0}, {100}));
    StyleCotation style;
    const std::string v = Ecrit(123456.0);
    ASSERT_FALSE(v.empty());
    struct Cas {
        const char* modele;
        std::string attendu;
    };
    // A linear dimension has a single value, so only "^0" is replaced. "^1", which gives the
    // length in an angular dimension, stays as text here, as does a lone caret.
    const Cas cas[] = {
        {"^0", v},
        {"L=^0 mm", "L=" + v + " mm"},
        {"^1 ^ ^", "^1 ^ ^"},
        {"", ""},
        {"Fixed", "Fixed"},
    };
    for (const Cas& k : cas)
        EXPECT_EQ(Texte(c, &style, k.modele, 123456.0), k.attendu) << k.modele;
}

// The limit is 31 characters here, one more than for angular dimensions. Fifteen values are asked
// for, so the text has to stop early.
TEST_F(Cotations, SeveralValuesStayWithinThirtyOneCharacters) {
    CotationL* c = CL(Chaine({0, 0, 0}, {100}));
    StyleCotation style;
    const std::string v = Ecrit(123456.0);
    const std::string t = Texte(c, &style, "^0^0^0^0^0^0^0^0^0^0^0^0^0^0^0", 123456.0);
    EXPECT_LE(t.size(), 31u);
    // Only whole values are written.
    std::string attendu;
    // Builds the expected text by adding whole values while they fit. A value of 8 characters, for
    // example, would appear three times for 24, since a fourth would make 32.
    while (attendu.size() + v.size() <= 31)
        attendu += v;
    EXPECT_EQ(t, attendu);
    // Fixed text after a value that no longer fits still comes while it fits.
    const std::string u = Texte(c, &style, "abcdefghijklmnopqrstuvwxyz^0abc", 123456.0);
    // The 26 letters leave 5 characters. The check covers only the prefix and the total, so it
    // holds whatever the length of the value.
    EXPECT_EQ(u.substr(0, 26), "abcdefghijklmnopqrstuvwxyz");
    EXPECT_LE(u.size(), 31u);
}

TEST_F(Cotations, TheStyleUnitUnlessItIsTheDatabaseUnit) {
    CotationL* c = CL(Chaine({0, 0, 0}, {100}));
    const uint32_t propre = base->GetUniteLongeurIndex();
    // Picks a unit that is certain to differ from the database's own.
    const int16_t autre = propre == 2 ? 3 : 2;
    Unite* u = static_cast<ElemUnite*>(prefs.fUnites->GetElement(uint32_t(autre)))->GetUnitePtr();
    prefs.fUnites->Unlock();
    const std::string parAutre = u->NumToPouce(123456.0);
    // If both units wrote the value alike, the comparisons below could not tell which one was
    // used.
    ASSERT_NE(parAutre, Ecrit(123456.0));
    StyleCotation style;
    style.SetUniteIndex(autre);
    EXPECT_EQ(Texte(c, &style, "^0", 123456.0), parAutre);
    style.SetUniteIndex(int16_t(propre));
    EXPECT_EQ(Texte(c, &style, "^0", 123456.0), Ecrit(123456.0));
    // An index outside the unit list falls back to the database unit.
    style.SetUniteIndex(999);
    EXPECT_EQ(Texte(c, &style, "^0", 123456.0), Ecrit(123456.0));
}

TEST_F(Cotations, EveryUnitOfTheListWritesTheValue) {
    CotationL* c = CL(Chaine({0, 0, 0}, {100}));
    const uint32_t n = prefs.fUnites->GetNbElem();
    prefs.fUnites->Unlock();
    ASSERT_EQ(n, uint32_t(UniteListe::kNbPresets));
    for (uint32_t i = 1; i <= n; ++i) {
        // The database unit is left out because a style naming it writes through the database, as
        // the test above checks, and not through the list's entry.
        if (i == base->GetUniteLongeurIndex())
            continue;
        Unite* u = static_cast<ElemUnite*>(prefs.fUnites->GetElement(i))->GetUnitePtr();
        prefs.fUnites->Unlock();
        StyleCotation style;
        style.SetUniteIndex(int16_t(i));
        // Zero, a fraction and a negative value reach the parts of the formatting that a plain
        // positive number would not.
        for (double v : {0.0, 254.0, 123456.7, -98765.0}) {
            const std::string attendu = u->NumToPouce(v);
            const std::string t = Texte(c, &style, "^0", v);
            // A value too long for the field is left out whole.
            EXPECT_EQ(t, attendu.size() <= 31 ? attendu : std::string()) << i << " " << v;
        }
    }
}

TEST_F(Cotations, NormalFrameAndStyles) {
    CotationL* c = CL(Chaine({0, 0, 0}, {100}));
    // A null vector has no direction, so the normal falls back to +z.
    c->SetNormale({0, 0, 0});
    const XVecteur3 n = c->GetNormal(0);
    ExpectPoint(XPoint3(n.x, n.y, n.z), 0, 0, 1);
    // The length of 7 must not matter: the plan comes out with unit axes, and turning the normal
    // over reverses Y.
    c->SetNormale({0, 0, -7});
    XVecteur3 X, Y, Z;
    c->GetPlan(X, Y, Z);
    ExpectPoint(XPoint3(Y.x, Y.y, Y.z), 0, -1, 0);

    // The style designated, else the default one left as it was.
    StyleCotation s;
    c->SetStyleIndex(5);
    c->GetStyleCotation(s);
    EXPECT_STREQ(s.GetNom(), "Internal Radius");
    StyleCotation d;
    // The index is passed unsigned but read back signed, so the largest unsigned value returns as
    // -1, meaning no style.
    c->SetStyleIndex(uint32_t(-1));
    EXPECT_EQ(c->GetStyleIndex(), -1);
    c->GetStyleCotation(d);
    EXPECT_STREQ(d.GetNom(), "New Dimension Style");
    // A number beyond the list behaves like -1: GetStyleCotation leaves the caller's style alone,
    // so d still has its default name.
    c->SetStyleIndex(400);
    c->GetStyleCotation(d);
    EXPECT_STREQ(d.GetNom(), "New Dimension Style");

    // The text style of the dimension style (6 for the default styles).
    c->SetStyleIndex(1);
    StyleTexte t;
    c->GetStyleTexteCotation(t);
    EXPECT_DOUBLE_EQ(t.GetHauteurTexte(), StyleDe(6)->GetHauteurTexte());
    EXPECT_EQ(kiv::elements::GetServicesElementsKiv().IndexStyleTexte(c), 6u);
}

// An empty text still takes up one text height. Otherwise the length grows with the number of
// characters, so four take twice the room of two.
TEST_F(Cotations, TextLengthIsTheHeightForAnEmptyText) {
    CotationL* c = CL(Chaine({0, 0, 0}, {100}));
    StyleCotation style = *StylesCot()->GetStyle(1);
    StylesCot()->Unlock();
    const double h = StyleDe(6)->GetHauteurTexte();
    EXPECT_DOUBLE_EQ(c->LongueurTexte(&style, "", 5.0), h);
    const double court = c->LongueurTexte(&style, "ab", 5.0);
    const double long_ = c->LongueurTexte(&style, "abcd", 5.0);
    EXPECT_GT(court, 0.0);
    // The tolerance is relative to the length, because the size of the text depends on the style.
    EXPECT_NEAR(long_, 2.0 * court, 1e-9 * long_);
}

// Runs twice, with the target lacking the style and then already having one of that name, since
// the copy either adds the style or reuses the one it finds.
TEST_F(Cotations, CopiesBetweenDatabasesMapTheStyles) {
    // The source database: a style "Walls" of a new text style.
    const uint32_t texte = Style(80000.0, 90000.0);
    const uint32_t murs = StylesCot()->AddStyleCotation(0, "Walls", texte, 6, 3, 12500.0, 0x0103);
    StylesCot()->Unlock();

    for (bool existe : {false, true}) {
        SCOPED_TRACE(existe);
        BaseDD cible;
        ASSERT_EQ(cible.IBaseDD(nullptr, 0, 1), 0);
        auto* cotes = static_cast<SCotListe*>(cible.GetListeStyleCot());
        uint32_t deja = 0;
        if (existe) {
            // Same name but a different text style, marks and sizes: the name alone decides the
            // match, and the target's version is kept.
            deja = cotes->AddStyleCotation(0, "Walls", 2, 0, 0, 1.0, 0);
            cotes->Unlock();
        }
        const uint32_t avant = cotes->GetNbElem();
        CotationL* c = CotationL::Nouveau(cible, 1);
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->ICotationL(&cible, nullptr, 1), 0);
        // The index is still that of the source database and means nothing in the target until
        // MajListeAnnexe translates it.
        c->SetStyleIndex(murs);
        // Takes the source database, in which the old index is looked up to find the style to
        // match or copy.
        c->MajListeAnnexe(base.get());
        const uint32_t id = uint32_t(c->GetStyleIndex());
        cible.Unlock();
        if (existe) {
            EXPECT_EQ(id, deja);
            EXPECT_EQ(cotes->GetNbElem(), avant);
        } else {
            // A style that was not found is added at the end, so its number is the old count plus
            // one.
            EXPECT_EQ(id, avant + 1);
            StyleCotation* s = cotes->GetStyle(id);
            EXPECT_STREQ(s->GetNom(), "Walls");
            EXPECT_EQ(s->GetExt2Type(), 3);
            // Its text style was added to the target by the text list's rule.
            auto* textes = static_cast<STxtListe*>(cible.GetListeStyleTxt());
            // The text style index must also have been translated to the target's list; the height
            // of 80000 shows that it leads to the source's text style.
            StyleTexte* t = textes->GetStyle(uint32_t(s->GetStyleTexteIndex()));
            ASSERT_NE(t, nullptr);
            EXPECT_DOUBLE_EQ(t->GetHauteurTexte(), 80000.0);
            textes->Unlock();
            cotes->Unlock();
        }
    }
}

TEST_F(Cotations, StyleUseCountsCountBothDimensionKinds) {
    kiv::elements::IndexStylesKiv index;
    // The index must be installed before the dimensions are created, so that it is in place when
    // they are added and counted.
    kiv::elements::SetIndexStyles(&index);
    Chaine({0, 0, 0}, {100}, 4);
    Chaine({0, 0, 0}, {100}, 4);
    int16_t code = 99;
    Angulaire({0, 0, 0}, {1000, 0, 0}, {0, 1000, 0}, {500, 0, 0}, &code, 4);
    Angulaire({0, 0, 0}, {1000, 0, 0}, {0, 1000, 0}, {500, 0, 0}, &code, 9);
    StyleCotation* quatre = StylesCot()->GetStyle(4);
    // Two linear dimensions and one angular dimension use style 4. Style 9 has only the second
    // angular one, and style 1 none.
    EXPECT_EQ(quatre->Utilisations(base.get()), 3);
    EXPECT_EQ(StylesCot()->GetStyle(9)->Utilisations(base.get()), 1);
    EXPECT_EQ(StylesCot()->GetStyle(1)->Utilisations(base.get()), 0);
    StylesCot()->Unlock();
    // The index is a local variable, so the global pointer to it is cleared before it goes out of
    // scope; later tests would otherwise use a dead object.
    kiv::elements::SetIndexStyles(nullptr);
}

}  // namespace
