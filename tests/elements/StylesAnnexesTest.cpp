/*
 * Checks the text, dimension and hatch style lists that each database holds in its side-list
 * slots: registration, default contents, copying between databases, and writing and reading back.
 * The fixture registers the list kinds before it creates a database and undoes both in reverse
 * order. A style found with GetStyle() or GetElement() leaves its list locked, so each lookup here
 * is followed by Unlock() once the style has been used. Identifiers start at 1, and 0 stands for
 * no style or, when adding, for the next free identifier.
 */
#include "elements/StylesAnnexes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FichierStyles.h"
#include "database/BaseDD.h"
#include "database/ListeAnnexe.h"
#include "elements/StyleCotation.h"
#include "elements/StyleHachure.h"
#include "elements/StyleTexte.h"

namespace {

class StylesDeLaBase : public FichierStyles {
protected:
    void SetUp() override {
        FichierStyles::SetUp();
        // A fatal failure in SetUp() keeps the test body from running, so no test works on a
        // database without its lists.
        ASSERT_TRUE(kiv::elements::EnregistrerListesStyles());
        base = std::make_unique<BaseDD>();
        ASSERT_EQ(base->IBaseDD(nullptr, 0, 1), 0);
    }
    void TearDown() override {
        // The database goes first, while the kinds of the lists it holds are still registered.
        base.reset();
        kiv::elements::RetirerListesStyles();
        FichierStyles::TearDown();
    }
    // These casts are unchecked: they hold only as long as each slot contains the list of its own
    // kind.
    STxtListe* Textes(BaseDD& b) { return static_cast<STxtListe*>(b.GetListeStyleTxt()); }
    SCotListe* Cotations(BaseDD& b) { return static_cast<SCotListe*>(b.GetListeStyleCot()); }
    SHachureListe* Hachures(BaseDD& b) { return static_cast<SHachureListe*>(b.GetListeHachure()); }
    // Copies the name out before unlocking, so the result does not depend on the list afterwards.
    // An unknown identifier gives an empty string because the buffer starts zeroed, and the list
    // is unlocked in that case too.
    static std::string Nom(Liste* l, uint32_t id) {
        char n[kTailleNomElem] = {};
        ElemListe* r = l->GetElement(id);
        if (r != nullptr)
            r->GetName(n);
        l->Unlock();
        return n;
    }

    std::unique_ptr<BaseDD> base;
};

}  // namespace

TEST_F(StylesDeLaBase, KindsAreRegisteredUnderTheirTagsAndChunks) {
    struct Cas {
        Annexe slot;
        uint32_t tag;
        uint32_t chunk;
    } cas[] = {{Annexe::kStyleTxt, FourCC("TEXT"), FourCC("STX1")},
               {Annexe::kStyleCot, FourCC("COTA"), FourCC("SCO1")},
               {Annexe::kHachure, FourCC("HACH"), FourCC("HAC1")}};
    for (const Cas& c : cas) {
        const GenreAnnexe* g = ListeAnnexe::Genre(c.slot);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->tag, c.tag);
        EXPECT_EQ(g->chunk, c.chunk);
        EXPECT_FALSE(g->complet);
        // The chunk must lead back to the slot it was registered for, which is what reading a file
        // relies on.
        Annexe slot{};
        EXPECT_TRUE(ListeAnnexe::SlotDuChunk(c.chunk, &slot));
        EXPECT_EQ(slot, c.slot);
    }
}

TEST_F(StylesDeLaBase, NewDatabaseHoldsTheDefaultStyles) {
    ASSERT_NE(Textes(*base), nullptr);
    ASSERT_NE(Cotations(*base), nullptr);
    ASSERT_NE(Hachures(*base), nullptr);
    EXPECT_EQ(Textes(*base)->GetNbElem(), 8u);
    EXPECT_EQ(Cotations(*base)->GetNbElem(), 9u);
    EXPECT_EQ(Hachures(*base)->GetNbElem(), 3u);
    EXPECT_EQ(Nom(Textes(*base), 6), "Times 10\"");
    EXPECT_EQ(Nom(Cotations(*base), 9), "Angle");
    EXPECT_EQ(Nom(Hachures(*base), 2), "Solid Fill 1");
    EXPECT_EQ(Textes(*base)->GetType(), FourCC("TEXT"));
    // Filling in the default styles does not count as a change to the database.
    EXPECT_FALSE(base->IsModified());

    // A library database has them too.
    BaseDD bibliotheque;
    ASSERT_EQ(bibliotheque.IBaseDD(nullptr, 0, 0), 0);
    EXPECT_EQ(Textes(bibliotheque)->GetNbElem(), 8u);
    EXPECT_EQ(Cotations(bibliotheque)->GetNbElem(), 9u);
    EXPECT_EQ(Hachures(bibliotheque)->GetNbElem(), 3u);
}

TEST_F(StylesDeLaBase, CopiedDatabaseCopiesItsStyles) {
    Textes(*base)->AddStyleTexte(0, "Extra", 1.0, 2.0, 1.0, 0, 1, 1, "Times", "");
    // Marks a default style as erasable without removing it, to see that the copy carries the mark
    // as well as the names.
    Hachures(*base)->GetStyle(3)->Effacer();
    Hachures(*base)->Unlock();
    BaseDD copie(base.get());
    ASSERT_NE(Textes(copie), nullptr);
    ASSERT_NE(Textes(copie), Textes(*base));
    EXPECT_EQ(Textes(copie)->GetNbElem(), 9u);
    EXPECT_EQ(Nom(Textes(copie), 9), "Extra");
    EXPECT_EQ(Cotations(copie)->GetNbElem(), 9u);
    EXPECT_TRUE(Hachures(copie)->GetStyle(3)->EstEffacable());
    Hachures(copie)->Unlock();
    // With the source destroyed, the copy must still read its names from its own lists.
    base.reset();
    EXPECT_EQ(Nom(Textes(copie), 1), "Times  1\"");
}

TEST_F(StylesDeLaBase, StylesCopiedFromAnotherDatabase) {
    BaseDD autre;
    ASSERT_EQ(autre.IBaseDD(nullptr, 0, 1), 0);
    // Equal styles are reused.
    EXPECT_EQ(base->CopyStyleTexteFromBase(&autre, 4), 4u);
    EXPECT_EQ(base->CopyStyleCotationFromBase(&autre, 7), 7u);
    EXPECT_EQ(base->CopyStyleHachureFromBase(&autre, 2), 2u);
    // Others are added.
    uint32_t t = Textes(autre)->AddStyleTexte(0, "Notes", 1500.0, 300.0, 1.0, 0x2, 1, 1, "Geneva", "Arial");
    uint32_t c = Cotations(autre)->AddStyleCotation(0, "Site", 3, 5, 6, 500.0, 0x0001);
    uint32_t h = Hachures(autre)->AddStyleHachure(0, 2, "Stone", 0.1, 1.0, 0.0, 0, 0, 0, 7, "A", 1, nullptr, 0,
                                                  nullptr);
    EXPECT_EQ(base->CopyStyleTexteFromBase(&autre, t), 9u);
    EXPECT_EQ(base->CopyStyleCotationFromBase(&autre, c), 10u);
    EXPECT_EQ(base->CopyStyleHachureFromBase(&autre, h), 4u);
    StyleTexte* st = Textes(*base)->GetStyle(9);
    EXPECT_EQ(std::string(st->GetNom()), "Notes");
    EXPECT_EQ(st->GetHauteurTexte(), 1500.0);
    // 'M' selects the first of the two font names given to AddStyleTexte(), not "Arial".
    EXPECT_STREQ(st->GetPoliceName('M'), "Geneva");
    Textes(*base)->Unlock();
    EXPECT_EQ(Cotations(*base)->GetStyle(10)->GetExt2Type(), 6);
    Cotations(*base)->Unlock();
    EXPECT_EQ(Hachures(*base)->GetStyle(4)->GetMotif(), 7);
    Hachures(*base)->Unlock();
    // Missing styles give 0; no list was left locked.
    EXPECT_EQ(base->CopyStyleTexteFromBase(&autre, 99), 0u);
    EXPECT_EQ(base->CopyStyleHachureFromBase(&autre, 0), 0u);
    EXPECT_FALSE(Textes(autre)->IsLocked());
    EXPECT_FALSE(Textes(*base)->IsLocked());
    // From the database itself.
    EXPECT_EQ(base->CopyStyleCotationFromBase(base.get(), 3), 3u);
}

TEST_F(StylesDeLaBase, SideListChunksWrittenAndReadBack) {
    Textes(*base)->AddStyleTexte(0, "Extra", 1.0, 2.0, 1.0, 0, 1, 1, "Times", "");
    Cotations(*base)->GetStyle(1)->SetFlag(0x0004);
    Cotations(*base)->Unlock();
    // The receiving database already has its 8 default text styles. Ending with 9 shows that
    // reading replaces the list: appending would give 8 + 9 = 17.
    BaseDD relue;
    ASSERT_EQ(relue.IBaseDD(nullptr, 0, 1), 0);
    for (Annexe slot : {Annexe::kStyleTxt, Annexe::kStyleCot, Annexe::kHachure}) {
        const GenreAnnexe* g = ListeAnnexe::Genre(slot);
        ASSERT_EQ(Ecrire(*base->GetAnnexe(slot), g->chunk), 0);
        uint32_t tag = 0;
        ASSERT_EQ(Lire(*relue.GetAnnexe(slot), &tag), 0);
        EXPECT_EQ(tag, g->chunk);
        ListeTrier* a = base->GetAnnexe(slot);
        ListeTrier* b = relue.GetAnnexe(slot);
        ASSERT_EQ(b->GetNbElem(), a->GetNbElem());
        for (uint32_t id = 1; id <= a->GetNbElem(); ++id)
            EXPECT_EQ(Nom(b, id), Nom(a, id));
    }
    EXPECT_EQ(Textes(relue)->GetNbElem(), 9u);
    EXPECT_EQ(Cotations(relue)->GetStyle(1)->GetFlag(), 0x0004);
    Cotations(relue)->Unlock();
}
