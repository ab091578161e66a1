// The library tools through the document: running through a library in
// place (a 3D object, an opening's frame) and opening the library document
// of a placed object or frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/Alerte.h"
#include "tools/AccessoireHarness.h"
#include "tools/FoncPermuteAcc.h"
#include "tools/FoncPoseAcc.h"
#include "tools/FoncPoseHui.h"

namespace {

class Bibliotheques : public AccessoireHarness {
protected:
    // A 3D object of entry `entree` placed by 1700 at the origin; its
    // identifier.
    uint32_t Placer(uint32_t entree) {
        Objets().fAccessoire.Set(entree);
        Objets().fPointInsertion.Set(0);
        Outil<FoncPoseAcc>(1700);
        EXPECT_EQ(Clic(XPoint3(0, 0, 0)), 0);
        const auto a = Cadres();
        return a.empty() ? 0 : a.back();
    }
    BddListe& Liste3D() { return *dynamic_cast<BddListe*>(base->GetAcc3Liste()); }
    const XVecteur3 taille{90000, 50000, 80000};
    // Over the object placed at the origin.
    const XPoint3 dessus{45000, 25000, 40000};
};

// The next entry in sorted order, the previous one backwards, among the
// whole list or the entries of the current entry's folder; a one-entry list
// gives the entry itself, an entry the list does not have gives nothing.
TEST_F(Bibliotheques, TheNextEntryOfTheListOrOfItsFolder) {
    const uint32_t a = Entree(BddListe::kAcc3, dir / "lib" / "a.kiv", taille);
    const uint32_t b = Entree(BddListe::kAcc3, dir / "lib" / "b" / "b.kiv", taille);
    const uint32_t c = Entree(BddListe::kAcc3, dir / "lib" / "c.kiv", taille);
    struct Cas {
        uint32_t depuis;
        bool arriere, dossier;
        uint32_t attendu;
    } cas[] = {
        {c, false, false, a}, {c, true, false, b}, {a, false, false, b}, {a, true, false, c},
        {a, false, true, c},  {c, false, true, a}, {a, true, true, c},   {b, false, true, b},
        {99, false, false, 0}, {99, true, true, 0},
    };
    for (const Cas& k : cas)
        EXPECT_EQ(EntreeVoisine(Liste3D(), k.depuis, k.arriere, k.dossier), k.attendu)
            << k.depuis << " " << k.arriere << " " << k.dossier;
    EXPECT_FALSE(base->GetAcc3Liste()->IsLocked());
}

TEST_F(Bibliotheques, AOneEntryLibraryGivesTheEntryItself) {
    const uint32_t a = Entree(BddListe::kAcc3, dir / "seul.kiv", taille);
    for (bool arriere : {false, true})
        for (bool dossier : {false, true})
            EXPECT_EQ(EntreeVoisine(Liste3D(), a, arriere, dossier), a);
}

// 1707 on an object of entry C gives A, and with Option B; each swap is one
// undo step and leaves the history as it was. Nothing under the cursor:
// message 409.
TEST_F(Bibliotheques, SwappingAPlacedObject) {
    Historiques(true);
    const uint32_t a = Entree(BddListe::kAcc3, dir / "a.kiv", taille);
    const uint32_t b = Entree(BddListe::kAcc3, dir / "b.kiv", taille);
    const uint32_t c = Entree(BddListe::kAcc3, dir / "c.kiv", taille);
    const uint32_t o = Placer(c);
    ASSERT_NE(o, 0u);
    auto* t = Outil<FoncPermuteAcc>(1707);
    Survoler(dessus);
    EXPECT_EQ(t->fAccID, o);
    EXPECT_EQ(Clic(dessus), 0);
    EXPECT_EQ(Acc(o).GetBibID(), a);
    EXPECT_EQ(NumFonction(o), 1700u);
    Annuler();
    EXPECT_EQ(Acc(o).GetBibID(), c);

    Survoler(dessus);
    kiv::qt::InputState::Get().SetModifiers({.option = true});
    EXPECT_EQ(Clic(dessus), 0);
    kiv::qt::InputState::Get().Reset();
    EXPECT_EQ(Acc(o).GetBibID(), b);

    Survoler(XPoint3(900000, 900000, 0));
    EXPECT_EQ(t->fAccID, 0u);
    EXPECT_EQ(Clic(XPoint3(900000, 900000, 0)), 0);
    EXPECT_EQ(Message(), GetKivMessage(409));
    EXPECT_EQ(Acc(o).GetBibID(), b);
}

// The folder commands run through the tool the document makes for them:
// with A and C in one folder and B in another, 1706 on A gives C, then A
// again, and with Option C; 1707 gives B. 1755 does the same for a frame.
TEST_F(Bibliotheques, TheFolderCommandsKeepToTheFolderOfTheEntry) {
    const uint32_t a = Entree(BddListe::kAcc3, dir / "f" / "a.kiv", taille);
    const uint32_t b = Entree(BddListe::kAcc3, dir / "g" / "b.kiv", taille);
    const uint32_t c = Entree(BddListe::kAcc3, dir / "f" / "c.kiv", taille);
    const uint32_t o = Placer(a);
    ASSERT_NE(o, 0u);
    struct Pas {
        int16_t commande;
        bool option;
        uint32_t attendu;
    };
    for (const Pas& p : {Pas{1706, false, c}, Pas{1706, false, a}, Pas{1706, true, c}, Pas{1707, false, a},
                         Pas{1707, false, b}}) {
        Outil<FoncPermuteAcc>(p.commande);
        Survoler(dessus);
        if (p.option)
            kiv::qt::InputState::Get().SetModifiers({.option = true});
        EXPECT_EQ(Clic(dessus), 0);
        kiv::qt::InputState::Get().Reset();
        EXPECT_EQ(Acc(o).GetBibID(), p.attendu) << p.commande << (p.option ? " with Option" : "");
    }

    Mur({0, 0, -100000}, {500000, 0, -100000});
    Reglages().fAllege.Set(50000.0);
    const uint32_t h1 = Cadre(XVecteur3(90000, 5000, 210000), "f/h1.kiv");
    Entree(BddListe::kHui3, dir / "g" / "h2.kiv", XVecteur3(45000, 5000, 210000));
    const uint32_t h3 = Entree(BddListe::kHui3, dir / "f" / "h3.kiv", XVecteur3(45000, 5000, 210000));
    const uint32_t ouv = Ouverture(250000);
    Outil<FoncPoseHui>(1750);
    ASSERT_EQ(Clic(Sur(ouv, 1)), 0);
    const auto cadres = Cadres();
    const uint32_t f = cadres.back();
    ASSERT_EQ(Acc(f).GetBibID(), h1);
    Outil<FoncPermuteHui>(1755);
    EXPECT_EQ(Choisir(ouv), 0);
    EXPECT_EQ(Acc(f).GetBibID(), h3);
}

// A swap that changes nothing (a library of one entry, or an object whose
// entry the list no longer has) takes no undo step: the next undo takes back
// the placing before it.
TEST_F(Bibliotheques, ASwapThatChangesNothingTakesNoUndoStep) {
    const uint32_t seul = Entree(BddListe::kAcc3, dir / "seul.kiv", taille);
    for (int16_t commande : {1706, 1707}) {
        SCOPED_TRACE(commande);
        const size_t avant = Cadres().size();
        const uint32_t o = Placer(seul);
        ASSERT_NE(o, 0u);
        Outil<FoncPermuteAcc>(commande);
        Survoler(dessus);
        EXPECT_EQ(Clic(dessus), 0);
        EXPECT_EQ(Acc(o).GetBibID(), seul);
        Annuler();
        EXPECT_EQ(Cadres().size(), avant) << "the undo takes back the placing";
    }
    const uint32_t autre = Entree(BddListe::kAcc3, dir / "autre.kiv", taille);
    const uint32_t o = Placer(autre);
    ASSERT_NE(o, 0u);
    const size_t apres = Cadres().size();
    Acc(o).SetBibID(9999);
    Outil<FoncPermuteAcc>(1707);
    Survoler(dessus);
    EXPECT_EQ(Clic(dessus), 0);
    EXPECT_EQ(Acc(o).GetBibID(), 9999u);
    Annuler();
    EXPECT_EQ(Cadres().size(), apres - 1);

    // A frame of a one-entry frame library.
    Mur({0, 0, -100000}, {500000, 0, -100000});
    Reglages().fAllege.Set(50000.0);
    const uint32_t h = Cadre(XVecteur3(90000, 5000, 210000), "unique.kiv");
    const uint32_t ouv = Ouverture(250000);
    Outil<FoncPoseHui>(1750);
    ASSERT_EQ(Clic(Sur(ouv, 1)), 0);
    const size_t avecCadre = Cadres().size();
    for (int16_t commande : {1755, 1756}) {
        Outil<FoncPermuteHui>(commande);
        EXPECT_EQ(Choisir(ouv), 0);
        EXPECT_EQ(Acc(Cadres().back()).GetBibID(), h);
    }
    Annuler();
    EXPECT_EQ(Cadres().size(), avecCadre - 1) << "the undo takes back the frame";
}

// 1756 gives an opening's frame the next frame of the library, fitted again
// to the opening.
TEST_F(Bibliotheques, SwappingAFrame) {
    Mur({0, 0, -100000}, {500000, 0, -100000});
    Reglages().fAllege.Set(50000.0);
    const uint32_t premier = Cadre(XVecteur3(90000, 5000, 210000), "cadre1.kiv");
    const uint32_t second = Entree(BddListe::kHui3, dir / "cadre2.kiv", XVecteur3(45000, 5000, 210000));
    const uint32_t ouv = Ouverture(250000);
    Outil<FoncPoseHui>(1750);
    ASSERT_EQ(Clic(Sur(ouv, 1)), 0);
    ASSERT_EQ(Cadres().size(), 1u);
    const uint32_t c = Cadres()[0];
    const double x0 = Acc(c).GetDirX().Norme();
    EXPECT_EQ(Acc(c).GetBibID(), premier);
    Outil<FoncPermuteHui>(1756);
    EXPECT_EQ(Choisir(ouv), 0);
    EXPECT_EQ(Acc(c).GetBibID(), second);
    EXPECT_NEAR(Acc(c).GetDirX().Norme(), 2 * x0, 1e-6);
}

// 1708 clicked away from any object right after hovering one opens the
// hovered object's library; a click on empty space then says 409. 1757
// opens the frame library of the picked opening.
TEST_F(Bibliotheques, OpeningTheLibraryDocument) {
    const auto fichier = dir / "ouvrir.kiv";
    const uint32_t o = Placer(Entree(BddListe::kAcc3, fichier, taille));
    ASSERT_NE(o, 0u);
    auto ouverts = [this](const std::filesystem::path& f) {
        const auto d = app->Documents();
        return std::count_if(d.begin(), d.end(), [&f](kiv::qt::TDocument* x) { return x->File() == f; });
    };
    auto* t = Outil<FoncOpenAcc>(1708);
    Survoler(dessus);
    EXPECT_EQ(t->fAccID, o);
    Survoler(XPoint3(900000, 900000, 0));
    EXPECT_EQ(Clic(XPoint3(900000, 900000, 0)), 0);
    (*driver)->Drain();
    EXPECT_EQ(ouverts(fichier), 1);
    t = Outil<FoncOpenAcc>(1708);
    EXPECT_EQ(Clic(XPoint3(900000, 900000, 0)), 0);
    EXPECT_EQ(Message(), GetKivMessage(409));

    Mur({0, 0, -100000}, {500000, 0, -100000});
    Reglages().fAllege.Set(50000.0);
    const auto cadre = dir / "cadre.kiv";
    Cadre(XVecteur3(90000, 5000, 210000));
    const uint32_t ouv = Ouverture(250000);
    Outil<FoncPoseHui>(1750);
    ASSERT_EQ(Clic(Sur(ouv, 1)), 0);
    Outil<FoncOpenHui>(1757);
    EXPECT_EQ(Choisir(ouv), 0);
    (*driver)->Drain();
    EXPECT_EQ(ouverts(cadre), 1);
}

}  // namespace
