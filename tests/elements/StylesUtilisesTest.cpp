/*
 * Checks how many elements use each hatch, dimension and text style of a database, and which
 * colour a hatch style gives. The tests add minimal elements that name a style, then call
 * MAJNbUsed() with the database to refresh the counts that GetCompteur() returns. The lists cannot
 * know where an element keeps its style, so they ask the index installed by the fixture; it must
 * be in place before counting. Dead elements count like live ones.
 */
#include <gtest/gtest.h>

#include <memory>

#include "database/BaseDD.h"
#include "database/Element3D.h"
#include "elements/IndexStyles.h"
#include "elements/StyleCotation.h"
#include "elements/StyleHachure.h"
#include "elements/StyleTexte.h"
#include "elements/StylesAnnexes.h"

namespace {

// A contour or a room: a filled element of no geometry.
template <int32_t kType>
class RempliTest : public ElementTEB {
public:
    RempliTest() { taille = tailleMax = sizeof(RempliTest); }
    int32_t GetType() override { return kType; }
};

// A text or a dimension naming its style.
template <int32_t kType>
class StyleeTest : public ElemBase {
public:
    // The size is taken in the derived class so that it includes the style field.
    StyleeTest() { taille = tailleMax = sizeof(StyleeTest); }
    int32_t GetType() override { return kType; }
    uint32_t style = 0;
};

using TexteTest = StyleeTest<ElemType::kTexte>;
using CotationLTest = StyleeTest<ElemType::kCotationL>;
using CotationATest = StyleeTest<ElemType::kCotationA>;

class IndexTest : public kiv::elements::IndexStyles {
public:
    uint32_t StyleDuTexte(ElemBase* e) override { return static_cast<TexteTest*>(e)->style; }
    uint32_t StyleDeCotation(ElemBase* e) override {
        // The two dimension classes are unrelated template instances, so the type must be tested
        // before casting to either.
        if (e->GetType() == ElemType::kCotationL)
            return static_cast<CotationLTest*>(e)->style;
        return static_cast<CotationATest*>(e)->style;
    }
};

class StylesUtilises : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kiv::elements::EnregistrerListesStyles());
        // The index is a member of the fixture, so TearDown() withdraws it before the fixture is
        // destroyed.
        kiv::elements::SetIndexStyles(&index);
        base = std::make_unique<BaseDD>();
        ASSERT_EQ(base->IBaseDD(nullptr, 0, 1), 0);
    }
    void TearDown() override {
        base.reset();
        kiv::elements::SetIndexStyles(nullptr);
        kiv::elements::RetirerListesStyles();
    }

    // Creates an element inside the database and returns it with the database still locked. The
    // caller must call Unlock() once it has finished with the pointer.
    template <class K>
    K* Ajoute() {
        K* e = base->Nouveau<K>();
        EXPECT_NE(e, nullptr);
        e->IElemBase(base.get(), nullptr);
        EXPECT_EQ(base->AjouterElement(e, 0, 0), 0);
        return e;
    }
    template <class K>
    void AjouteStyle(uint32_t style, bool mort = false) {
        K* e = Ajoute<K>();
        e->style = style;
        // Killing happens after the element has been added, so it remains in the database as a
        // dead one.
        if (mort)
            e->Tuer(base->GetNOFonc());
        base->Unlock();
    }
    template <class K>
    void AjouteRempli(uint32_t hachure, bool mort = false) {
        K* e = Ajoute<K>();
        e->SetBrosse(hachure);
        if (mort)
            e->Tuer(base->GetNOFonc());
        base->Unlock();
    }

    STxtListe* Textes() { return static_cast<STxtListe*>(base->GetListeStyleTxt()); }
    SCotListe* Cotations() { return static_cast<SCotListe*>(base->GetListeStyleCot()); }
    SHachureListe* Hachures() { return static_cast<SHachureListe*>(base->GetListeHachure()); }

    IndexTest index;
    std::unique_ptr<BaseDD> base;
};

}  // namespace

TEST_F(StylesUtilises, HatchStylesCountContoursAndRooms) {
    AjouteRempli<RempliTest<ElemType::kContour>>(1);
    AjouteRempli<RempliTest<ElemType::kContourPiece>>(1, true);  // a dead room still counts
    AjouteRempli<RempliTest<ElemType::kContour>>(3);
    AjouteRempli<RempliTest<ElemType::kCercle>>(2);  // not a contour
    Hachures()->MAJNbUsed(base.get());
    // Style 1 has the live contour and the dead room. One Unlock() below is enough for all these
    // lookups, as the IsLocked() checks confirm.
    EXPECT_EQ(Hachures()->GetStyle(1)->GetCompteur(), 2);
    EXPECT_EQ(Hachures()->GetStyle(2)->GetCompteur(), 0);
    EXPECT_EQ(Hachures()->GetStyle(3)->GetCompteur(), 1);
    EXPECT_TRUE(Hachures()->GetStyle(2)->IsNotUsed(base.get()));
    EXPECT_FALSE(Hachures()->GetStyle(3)->IsNotUsed(base.get()));
    Hachures()->Unlock();
    EXPECT_FALSE(base->IsLocked());
    EXPECT_FALSE(Hachures()->IsLocked());
}

TEST_F(StylesUtilises, DimensionStylesCountDimensions) {
    AjouteStyle<CotationLTest>(2);
    AjouteStyle<CotationATest>(2, true);
    AjouteStyle<CotationLTest>(9);
    AjouteStyle<TexteTest>(2);  // a text's style is a text style
    Cotations()->MAJNbUsed(base.get());
    // One live and one dead dimension make 2; counting the text as well would give 3.
    EXPECT_EQ(Cotations()->GetStyle(2)->GetCompteur(), 2);
    EXPECT_EQ(Cotations()->GetStyle(9)->GetCompteur(), 1);
    EXPECT_TRUE(Cotations()->GetStyle(1)->IsNotUsed(base.get()));
    Cotations()->Unlock();
    EXPECT_FALSE(base->IsLocked());
}

TEST_F(StylesUtilises, TextStylesCountTextsDimensionsAndDimensionStyles) {
    // Every default dimension style writes with text style 6.
    Textes()->MAJNbUsed(base.get());
    // No element exists yet: the 9 uses come from the 9 default dimension styles.
    EXPECT_EQ(Textes()->GetStyle(6)->GetCompteur(), 9);
    EXPECT_TRUE(Textes()->GetStyle(1)->IsNotUsed(base.get()));
    Textes()->Unlock();

    AjouteStyle<TexteTest>(1, true);  // only a deleted text uses style 1
    AjouteStyle<TexteTest>(2);
    AjouteStyle<CotationLTest>(3);  // dimension style 3 writes with text style 6
    // Moves one use from text style 6 to text style 2, leaving 8 dimension styles on 6.
    Cotations()->GetStyle(4)->SetStyleTexteIndex(2);
    Cotations()->Unlock();
    AjouteStyle<CotationATest>(4);  // dimension style 4 now writes with 2
    AjouteStyle<CotationATest>(77);  // no such dimension style
    Textes()->MAJNbUsed(base.get());
    EXPECT_EQ(Textes()->GetStyle(1)->GetCompteur(), 1);
    EXPECT_FALSE(Textes()->GetStyle(1)->IsNotUsed(base.get()));
    EXPECT_EQ(Textes()->GetStyle(2)->GetCompteur(), 3);  // a text, a dimension, a dimension style
    // The 8 remaining dimension styles, plus the dimension that reaches style 6 through dimension
    // style 3.
    EXPECT_EQ(Textes()->GetStyle(6)->GetCompteur(), 8 + 1);
    Textes()->Unlock();
    EXPECT_FALSE(base->IsLocked());
    // Counting text styles also looks into the dimension style list, which must be unlocked again
    // afterwards.
    EXPECT_FALSE(Cotations()->IsLocked());

    // Without the dimension styles only the texts count.
    base->SetAnnexe(Annexe::kStyleCot, nullptr);
    Textes()->MAJNbUsed(base.get());
    EXPECT_EQ(Textes()->GetStyle(2)->GetCompteur(), 1);
    EXPECT_EQ(Textes()->GetStyle(6)->GetCompteur(), 0);
    Textes()->Unlock();
}

TEST_F(StylesUtilises, CountsWithoutDatabaseOrIdentifier) {
    // This style belongs to no list, so no element can name it.
    StyleHachure libre;
    EXPECT_TRUE(libre.IsNotUsed(base.get()));
    EXPECT_EQ(Hachures()->GetStyle(1)->Utilisations(nullptr), 0);
    Hachures()->Unlock();
    // The plain list walk cannot reach the database: it leaves the counts.
    AjouteRempli<RempliTest<ElemType::kContour>>(1);
    // A real recount would replace 42 with 1, for the contour just added.
    Hachures()->GetStyle(1)->SetCompteur(42);
    Hachures()->Unlock();
    // The cast selects the overload of Liste that takes no database.
    static_cast<Liste*>(Hachures())->MAJNbUsed();
    EXPECT_EQ(Hachures()->GetStyle(1)->GetCompteur(), 42);
    Hachures()->Unlock();
}

TEST_F(StylesUtilises, HatchColourFollowsTheDatabasesForcedColour) {
    StyleHachure s;
    s.IHachure(nullptr, 0.0, 1.0, 0.0, 0, 0, 0x112233);
    EXPECT_EQ(s.GetCouleur(nullptr, 0), 0x112233u);
    EXPECT_EQ(s.GetCouleur(base.get(), 0), 0x112233u);
    // The first argument switches the forced colour on or off. GetCouleur() applies it only when
    // given the database and 0 as second argument; with 1 the style keeps its own colour.
    base->SetCouleurForcee(1, 0xFF00FF);
    EXPECT_EQ(s.GetCouleur(base.get(), 0), 0xFF00FFu);
    EXPECT_EQ(s.GetCouleur(base.get(), 1), 0x112233u);
    // Switched off, the forced colour has no effect even though a colour is still passed.
    base->SetCouleurForcee(0, 0xFF00FF);
    EXPECT_EQ(s.GetCouleur(base.get(), 0), 0x112233u);
}
