// The text tools through the document: the fields of the text to place,
// the text's record with and without its history, the empty text, the text
// along two points, turning a text over and the dialog of the text to
// place.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "platform/ListDialogs.h"
#include "tools/ContourHarness.h"
#include "tools/FoncCrTexte.h"
#include "tools/VueHarness.h"

namespace {

class OutilsTexte : public ContourHarness {};

std::time_t Le(int annee, int mois, int jour) {
    std::tm t{};
    t.tm_year = annee - 1900;
    t.tm_mon = mois - 1;
    t.tm_mday = jour;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

TEST(ChampsTexte, OnlyTheNamedFieldsAreReplaced) {
    ChampsTexte c;
    c.style = "Plan";
    c.police = "Helvetica";
    c.fichier = "villa.kiv";
    c.maintenant = Le(2026, 3, 5);
    struct Cas {
        const char* texte;
        const char* attendu;
    };
    const Cas cas[] = {
        {"{file}{nothing}{x", "villa.kiv{nothing}{x"},
        {"a}b{0}", "a}b0123456789"},
        {"{STYLE} {style} {font}", "{STYLE} Plan Helvetica"},
        {"{}{a{0}}", "{}{a{0}}"},
        {"{ymd} {dmy} {mdy}", "2026/03/05 5/03/2026 3/05/2026"},
        {"{a}", "abcdefghijklmnopqrstuvwxyz\nABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"no field", "no field"},
    };
    for (const Cas& k : cas) EXPECT_EQ(ExpanserChamps(k.texte, c), k.attendu) << k.texte;
    // A style index that names no style.
    EXPECT_EQ(ExpanserChamps("{style}", ChampsTexte{}), "?");
    // The date and time fields have no line end.
    EXPECT_EQ(ExpanserChamps("{now}{date}{time}", c).find('\n'), std::string::npos);
    // The 8-bit tables: every code once, 221 left out of the second.
    const std::string a1 = ExpanserChamps("{alpha1}", c), a2 = ExpanserChamps("{alpha2}", c);
    EXPECT_EQ(a1.size(), size_t(159 - 33 + 1 + 6));
    EXPECT_EQ(a2.size(), size_t(239 - 160 + 1 - 1 + 4));
    EXPECT_EQ(a2.find(char(221)), std::string::npos);
    EXPECT_EQ(static_cast<unsigned char>(a1.back()), 159);
    // Cut at 2047 characters.
    EXPECT_EQ(ExpanserChamps(std::string(3000, 'x'), c).size(), 2047u);
    EXPECT_EQ(ExpanserChamps(std::string(2040, 'x') + "{0}", c).size(), 2047u);
}

// A text at one click: its record is 4540 bytes in a file with its history
// (two points, one value), 4384 without; 1404 and 1405 take two clicks and
// 4616 bytes. The characters are the text to place with the fields
// replaced, through the Mac Roman table. One undo removes the text.
TEST_F(OutilsTexte, TextsOfOneAndTwoClicks) {
    gInputTexte.SetStr("A {0} \x8A");  // Mac Roman a-umlaut
    struct Cas {
        int16_t commande;
        bool historique;
        uint32_t taille, points, valeurs;
    };
    for (const Cas& k : {Cas{1400, true, 4540, 2, 1}, Cas{1400, false, 4384, 0, 0}, Cas{1404, true, 4616, 3, 2},
                         Cas{1405, true, 4616, 3, 2}, Cas{1405, false, 4384, 0, 0}}) {
        Historiques(k.historique);
        Outil<FoncCrTexte>(k.commande);
        const size_t avant = Textes().size();
        Clic(XPoint3(10000, 20000, 0));
        if (k.commande != 1400) Clic(XPoint3(510000, 20000, 0));
        const auto t = Textes();
        ASSERT_EQ(t.size(), avant + 1) << k.commande;
        EXPECT_EQ(TailleFichier(t.back()), k.taille) << k.commande;
        EXPECT_EQ(Hist(t.back()).points, k.points);
        EXPECT_EQ(Hist(t.back()).valeurs, k.valeurs);
        if (k.historique) {
            EXPECT_EQ(Hist(t.back()).fonction, uint32_t(k.commande));
        }
        EXPECT_EQ(Chaine(t.back()), u"A 0123456789 \u00E4");
        auto* texte = static_cast<Texte*>(base->GetElem(t.back()));
        EXPECT_NEAR(texte->GetLargeurParagraphe(), k.commande == 1405 ? 500000.0 : 0.0, 1e-6);
        base->Unlock();
        Annuler();
        EXPECT_EQ(Textes().size(), avant);
    }
    // The 8-bit tables are Mac Roman: 160 is a dagger, 165 a bullet.
    gInputTexte.SetStr("{alpha2}");
    Outil<FoncCrTexte>(1400);
    Clic(XPoint3(0, 0, 0));
    const std::u16string t = Chaine(Textes().back());
    ASSERT_GE(t.size(), 6u);
    EXPECT_EQ(t[0], u'\u2020');
    EXPECT_EQ(t[5], u'\u2022');
    // A new document's {file} is its title; the default style is named.
    gInputTexte.SetStr("{file}|{style}");
    Outil<FoncCrTexte>(1400);
    Clic(XPoint3(0, 50000, 0));
    const std::u16string f = Chaine(Textes().back());
    EXPECT_EQ(f.substr(0, f.find(u'|')), U16(doc->Title()));
    EXPECT_NE(f.substr(f.find(u'|') + 1), u"?");
    // A base line of no length makes no text: message 5.
    Outil<FoncCrTexte>(1404);
    const size_t avant = Textes().size();
    EXPECT_EQ(Clic(XPoint3(70000, 0, 0)), 0);
    EXPECT_EQ(Clic(XPoint3(70000, 0, 0)), -1);
    EXPECT_EQ(Message(), GetKivMessage(5));
    EXPECT_EQ(Textes().size(), avant);
}

// An empty text to place: message 163 and the tool in place stays; once
// the dialog of the text to place gave a text, the command makes its tool.
TEST_F(OutilsTexte, AnEmptyTextMakesNoTool) {
    DialoguesScriptes dialogues;
    kiv::platform::SetListDialogs(&dialogues);
    gInputTexte.SetStr("");
    Outil<FonctionT>(1200);
    for (int16_t c : {1400, 1404, 1405}) {
        ASSERT_TRUE((*driver)->Command(c));
        (*driver)->Drain();
        EXPECT_EQ(doc->ActiveToolCommand(), 1200) << c;
        EXPECT_EQ(Message(), GetKivMessage(163));
    }
    // The dialog: cancelled, nothing changes; confirmed, "\n" breaks the line.
    ASSERT_TRUE((*driver)->Command(1406));
    (*driver)->Drain();
    EXPECT_EQ(dialogues.fModele, 1095);
    EXPECT_EQ(Saisi(), "");
    dialogues.confirmer = true;
    dialogues.remplir = [](std::vector<kiv::platform::DialogField>& f) {
        ASSERT_EQ(f.size(), 1u);
        f[0].text = "Séjour\\n{0}";
    };
    ASSERT_TRUE((*driver)->Command(1406));
    (*driver)->Drain();
    EXPECT_EQ(Saisi(), "S\x8Ejour\n{0}");
    // Shown again as it was typed.
    dialogues.confirmer = false;
    std::string montre;
    dialogues.remplir = [&montre](std::vector<kiv::platform::DialogField>& f) { montre = f.at(0).text; };
    ASSERT_TRUE((*driver)->Command(1406));
    (*driver)->Drain();
    EXPECT_EQ(montre, "Séjour\\n{0}");
    Outil<FoncCrTexte>(1400);
    Clic(XPoint3(0, 0, 0));
    ASSERT_EQ(Textes().size(), 1u);
    EXPECT_EQ(Chaine(Textes()[0]), u"Séjour\n0123456789");
    kiv::platform::SetListDialogs(nullptr);
    // Emptied while the tool is active: no text, message 5.
    gInputTexte.SetStr("");
    EXPECT_EQ(Clic(XPoint3(50000, 0, 0)), -1);
    EXPECT_EQ(Message(), GetKivMessage(5));
    EXPECT_EQ(Textes().size(), 1u);
}

// 1402: with a selection every selected text turns over at once; without
// one, the tool turns the text under the click, and Undo turns it back.
TEST_F(OutilsTexte, TurningTextsOver) {
    gInputTexte.SetStr("Turn");
    Outil<FoncCrTexte>(1400);
    Clic(XPoint3(0, 0, 0));
    const uint32_t id = Textes().at(0);
    auto largeur = [&] {
        auto* t = static_cast<Texte*>(base->GetElem(id));
        const XVecteur3 v = t->GetVecLargeurStocke();
        base->Unlock();
        return v.x;
    };
    const double avant = largeur();
    ASSERT_GT(avant, 0);
    auto* outil = Outil<FoncRetournerTxt>(1402);
    XPoint3 o;
    static_cast<Texte*>(base->GetElem(id))->GetOrigine(&o);
    base->Unlock();
    const XPoint3 dedans(o.x + avant, o.y + 2000, 0);
    EXPECT_EQ(Clic(dedans), 0);
    EXPECT_GT(std::fabs(largeur() - avant), 1.0);
    EXPECT_EQ(outil->GetCible(), 0u);
    Annuler();
    EXPECT_NEAR(largeur(), avant, 1e-6);
    // Nothing under the click: nothing happens, no failure.
    EXPECT_EQ(Clic(XPoint3(9e6, 9e6, 0)), 0);
    EXPECT_NEAR(largeur(), avant, 1e-6);

    // With a selection the command turns every selected text at once and
    // makes no tool; a selected segment is left as it is; one undo turns
    // them all back.
    Outil<FoncCrTexte>(1400);
    Clic(XPoint3(0, 300000, 0));
    const uint32_t autre = Textes().back();
    const uint32_t seg = Segment(XPoint3(0, -100000, 0), XPoint3(100000, -100000, 0));
    Outil<FoncCrTexte>(1400);
    auto vecteur = [&](uint32_t t) {
        const XVecteur3 v = static_cast<Texte*>(base->GetElem(t))->GetVecLargeurStocke();
        base->Unlock();
        return v;
    };
    // A text deleted while selected is not turned with the others.
    Clic(XPoint3(0, 600000, 0));
    const uint32_t mort = Textes().back();
    const XVecteur3 v1 = vecteur(id), v2 = vecteur(autre), v3 = vecteur(mort);
    for (uint32_t e : {id, autre, seg, mort}) {
        base->GetElem(e)->FlagON(ElemFlag::kSelection);
        base->Unlock();
    }
    base->GetElem(mort)->Tuer(0);
    base->Unlock();
    ASSERT_TRUE((*driver)->Command(1402));
    (*driver)->Drain();
    EXPECT_EQ(doc->ActiveToolCommand(), 1400);
    EXPECT_GT((vecteur(id) - v1).Norme(), 1.0);
    EXPECT_GT((vecteur(autre) - v2).Norme(), 1.0);
    EXPECT_NEAR((vecteur(mort) - v3).Norme(), 0.0, 1e-6);
    ASSERT_EQ(Segments().size(), 1u);
    ExpectPt(Segments()[0].a, XPoint3(0, -100000, 0));
    Annuler();
    EXPECT_NEAR((vecteur(id) - v1).Norme(), 0.0, 1e-6);
    EXPECT_NEAR((vecteur(autre) - v2).Norme(), 0.0, 1e-6);
}

}  // namespace
