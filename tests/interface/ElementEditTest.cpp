// The property dialogs of the drafting elements: each binds every control
// it names, Cancel leaves the element byte for byte as it was without an
// undo step, OK writes the copies back after one snapshot, and each dialog
// reopens where it was left. Then each dialog's own rules.
#include <gtest/gtest.h>

#include <QLineEdit>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "application/DocumentFixture.h"
#include "application/ServicesBDDKiv.h"
#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "elements/Cercle.h"
#include "elements/Contour.h"
#include "elements/ContourSalle.h"
#include "elements/CotationA.h"
#include "elements/CotationL.h"
#include "elements/MultiFace.h"
#include "elements/PntB.h"
#include "elements/Segment3.h"
#include "elements/StyleCotation.h"
#include "elements/Texte.h"
#include "fakes/LiaisonStricte.h"
#include "foundation/Alerte.h"
#include "interface/BCheckBox.h"
#include "interface/BColor.h"
#include "interface/BEditVal.h"
#include "interface/BPopMenu.h"
#include "interface/ElementEdit.h"
#include "interface/InterfaceAtLaunch.h"
#include "interface/TMLTEView.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/MacRoman.h"
#include "platform/qt/TWindow.h"
#include "tools/OutilsAtLaunch.h"
#include "values/ELBDD.h"
#include "values/ElemParam.h"
#include "values/PreferenceDoc.h"
#include "DocumentElements.h"
#include "Fenetres.h"

namespace {

using kiv::platform::FourCharCode;
using kiv::qt::TView;
using kiv::qt::TWindow;

class DialoguesElements : public DocumentElements {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        OuvrirDocument();
    }
    void TearDown() override {
        FermerDocument();
        DocumentFixture::TearDown();
    }
};

}  // namespace

class DialoguesElementsTous : public DialoguesElements {
protected:
    std::vector<std::pair<const char*, std::pair<int16_t, uint32_t>>> Tous() {
        std::vector<std::pair<const char*, std::pair<int16_t, uint32_t>>> v;
        v.push_back({"segment", {kTemplateSegment3Edit, Segment({0, 0, 0}, {3000, 4000, 0})}});
        v.push_back({"circle", {kTemplateCercleEdit, Arc({1000, 0, 0}, {0, 1000, 0}, {-1000, 0, 0}, true)}});
        v.push_back({"arc", {kTemplateCercleEdit, Arc({1000, 0, 0}, {0, 1000, 0}, {-1000, 0, 0}, false)}});
        v.push_back({"contour", {kTemplateContourEdit, Contour4<Contour>(Contour::kFerme | Contour::kTrace)}});
        v.push_back({"open face", {kTemplateContourEdit, Contour4<Contour>(0x8000000 | Contour::kRempli)}});
        v.push_back({"room", {kTemplateContourPieceEdit, Contour4<ContourPiece>(Contour::kFerme)}});
        v.push_back({"point", {kTemplatePntBEdit, Point(0, 5, 0)}});
        v.push_back({"point 1901", {kTemplatePntBEdit, Point(PntB::kDistance, 5, 300)}});
        v.push_back({"point 1902", {kTemplatePntBEdit, Point(PntB::kPourcentage, 5, 25)}});
        v.push_back({"text", {kTemplateTexteEdit, Text(u"Hall")}});
        v.push_back({"text with history", {kTemplateTexteEdit, Text(u"Hall", true)}});
        v.push_back({"linear dimension", {kTemplateCotationLEdit, Chaine({0, 0, 0}, {100, 200}, 1)}});
        v.push_back({"linear dimension with history", {kTemplateCotationLEdit, Chaine({0, 0, 0}, {100}, 1, true)}});
        v.push_back({"angular dimension", {kTemplateCotationAEdit, Angulaire()}});
        v.push_back({"face mesh", {kTemplateElementTEEdit, Maillage()}});
        return v;
    }
};

// Every dialog finds every control it binds; a changed control and any
// answer but OK leave the element as it was, with no undo step.
TEST_F(DialoguesElementsTous, EveryDialogBindsItsControlsAndOnlyOkChangesTheElement) {
    LiaisonStricte stricte;
    for (const auto& [nom, cas] : Tous()) {
        SCOPED_TRACE(nom);
        const auto [modele, id] = cas;
        for (const uint32_t reponse : {kCancel, uint32_t(0), FourCharCode("clos")}) {
            const std::vector<unsigned char> avant = Octets(Elem(id));
            Liste* undo = base->GetUndo(0);
            (*driver)->Dialogs().Script(modele, reponse, [&](TWindow& w) {
                Taper(w, Id("refe"), "4711");
                // The colour picked, as the picker stores it.
                if (auto* c = dynamic_cast<BColor*>(w.FindSubView(Id("coul"))))
                    if (auto* v = dynamic_cast<EULong*>(c->GetValue()))
                        v->Set(0x123456u);
            });
            EXPECT_FALSE(Elem(id)->Edit(doc));
            EXPECT_EQ(Octets(Elem(id)), avant);
            EXPECT_EQ(Instantanes(undo), 0);
        }
        Liste* undo = base->GetUndo(0);
        (*driver)->Dialogs().Script(modele, kOK, [&](TWindow& w) { Taper(w, Id("refe"), "4711"); });
        if (std::string(nom) == "linear dimension with history")
            (*driver)->User().ScriptQuestion(kOK);  // message 221
        EXPECT_TRUE(Elem(id)->Edit(doc));
        EXPECT_EQ(Elem(id)->GetReference(), 4711);
        // The text dialog takes no snapshot.
        EXPECT_EQ(Instantanes(undo), modele == kTemplateTexteEdit ? 0 : 1);
    }
    EXPECT_EQ((*driver)->Dialogs().Pending(), 0u);
}

TEST_F(DialoguesElements, TheLaunchInstallsTheDialogsAndBuildingElementsKeepTheirOwn) {
    EXPECT_EQ(ServicesBDDKiv::GetEditeurElement(), &EditerElement);
    EXPECT_EQ(base->EditInfo(doc), 0);
}

// A dialog opens first where its template puts it; moved and closed, it
// reopens there, each dialog kind at its own place.
TEST_F(DialoguesElements, ADialogReopensWhereItWasLeft) {
    const uint32_t s = Segment({0, 0, 0}, {1000, 0, 0});
    const uint32_t m = Maillage();
    QPoint premiere, deuxieme, maillage;
    (*driver)->Dialogs().Script(kTemplateSegment3Edit, kCancel, [&](TWindow& w) {
        premiere = w.pos();
        w.move(QPoint(173, 141));
    });
    Elem(s)->Edit(doc);
    EXPECT_EQ(gSegment3EditLocation, QPoint(173, 141));
    (*driver)->Dialogs().Script(kTemplateSegment3Edit, kOK, [&](TWindow& w) { deuxieme = w.pos(); });
    Elem(s)->Edit(doc);
    EXPECT_EQ(deuxieme, QPoint(173, 141));
    // The face mesh shares the flat elements' template, not their place.
    (*driver)->Dialogs().Script(kTemplateElementTEEdit, kCancel, [&](TWindow& w) { maillage = w.pos(); });
    Elem(m)->Edit(doc);
    EXPECT_NE(maillage, QPoint(173, 141));
    EXPECT_EQ(gElementTEEditLocation, QPoint(0, 0));
    EXPECT_NE(gElementMLTEditLocation, QPoint(0, 0));
    (void)premiere;
}

TEST_F(DialoguesElements, TheSummaryLinesOfSegmentsCirclesAndContours) {
    const uint32_t s = Segment({0, 0, 0}, {3000, 4000, 0});
    const uint32_t c = Arc({1000, 0, 0}, {0, 1000, 0}, {-1000, 0, 0}, true);
    const uint32_t a = Arc({1000, 0, 0}, {0, 1000, 0}, {-1000, 0, 0}, false);
    EXPECT_EQ(InfoSegment(*E<Segment3>(s)), "( " + EnUnite(5000) + " )");
    EXPECT_EQ(InfoCercle(*E<Cercle>(c)), "( " + EnUnite(1000) + " )");
    double a0 = 0, a1 = 0, inc = 0;
    uint32_t pas = 0;
    XPoint3 centre;
    XVecteur3 x, y;
    E<Cercle>(a)->GetParam(a0, a1, inc, pas, centre, x, y);
    char angles[64];
    std::snprintf(angles, sizeof angles, " / %.1f / %.1f )", a0, a1);
    EXPECT_EQ(InfoCercle(*E<Cercle>(a)), "( " + EnUnite(1000) + angles);
    EXPECT_NE(std::string(angles).find("3.1"), std::string::npos) << angles;

    const uint32_t k = Contour4<Contour>(Contour::kFerme | Contour::kTrace);
    const uint32_t f = Contour4<Contour>(0x8000000 | Contour::kRempli);
    char p[128], surf[128];
    E<Contour>(k)->GetTextePerimetre(p, sizeof p);
    E<Contour>(k)->GetTexteSurface(surf, sizeof surf);
    EXPECT_EQ(InfoContour(*E<Contour>(k)), std::string("( ") + p + " / " + surf + " )");
    E<Contour>(f)->GetTextePerimetre(p, sizeof p);
    EXPECT_EQ(InfoContour(*E<Contour>(f)), std::string("( ") + p + " / ---- )");

    // The dialogs show them.
    std::string vu;
    (*driver)->Dialogs().Script(kTemplateSegment3Edit, kCancel, [&](TWindow& w) { vu = Lu(w, Id("info")); });
    Elem(s)->Edit(doc);
    EXPECT_EQ(vu, kiv::platform::MacRomanToUtf8(InfoSegment(*E<Segment3>(s))));
}

// An open face has no 'fill': its fill flag survives the dialog, whatever
// else changes; a closed contour's flags follow their boxes.
TEST_F(DialoguesElements, ContourFlagsAndTheOpenFaceKeepsItsFill) {
    const uint32_t f = Contour4<Contour>(0x8000000 | Contour::kRempli);
    bool fillVu = true, planVu = false;
    (*driver)->Dialogs().Script(kTemplateContourEdit, kOK, [&](TWindow& w) {
        fillVu = Visible(w, Id("fill"));
        planVu = Visible(w, Id("plan"));
        Cocher(w, Id("clos"), true);
    });
    EXPECT_TRUE(Elem(f)->Edit(doc));
    EXPECT_FALSE(fillVu);
    EXPECT_TRUE(planVu);
    EXPECT_TRUE(Elem(f)->Is(Contour::kRempli));
    EXPECT_TRUE(Elem(f)->Is(Contour::kFerme));

    const uint32_t k = Contour4<Contour>(Contour::kFerme | Contour::kTrace);
    (*driver)->Dialogs().Script(kTemplateContourEdit, kOK, [&](TWindow& w) {
        fillVu = Visible(w, Id("fill"));
        planVu = Visible(w, Id("plan"));
        Cocher(w, Id("fill"), true);
        Cocher(w, Id("clos"), false);
        Cocher(w, Id("uni "), true);
        Taper(w, Id("extv"), "2");
    });
    EXPECT_TRUE(Elem(k)->Edit(doc));
    EXPECT_TRUE(fillVu);
    EXPECT_FALSE(planVu);
    EXPECT_TRUE(Elem(k)->Is(Contour::kRempli));
    EXPECT_FALSE(Elem(k)->Is(Contour::kFerme));
    EXPECT_TRUE(Elem(k)->Is(Contour::kCouleurPleine));
    EXPECT_TRUE(Elem(k)->Is(Contour::kTrace));
    ELBDD deux;
    deux.SetStr("2");
    EXPECT_DOUBLE_EQ(E<Contour>(k)->GetExtVal(), deux.Get());
}

// The room's OK gives its first child text the expanded label at once.
TEST_F(DialoguesElements, TheRoomsLabelFollowsAtOnce) {
    const uint32_t r = Contour4<ContourPiece>(Contour::kFerme);
    const uint32_t t = Text(u"old");
    E<ContourPiece>(r)->SetIDFils(t);
    Elem(t)->SetIDPere(r);
    (*driver)->Dialogs().Script(kTemplateContourPieceEdit, kOK, [&](TWindow& w) {
        Taper(w, Id("text"), "Kitchen");
        Taper(w, Id("haut"), "250");
    });
    EXPECT_TRUE(Elem(r)->Edit(doc));
    EXPECT_STREQ(E<ContourPiece>(r)->GetTexteBase(), "Kitchen");
    char attendu[ContourPiece::kTailleTexte] = {};
    E<ContourPiece>(r)->GenererTexte(attendu);
    EXPECT_EQ(E<Texte>(t)->GetTexte(), QString::fromStdString(kiv::platform::MacRomanToUtf8(attendu)).toStdU16String());
    ELBDD h;
    h.SetStr("250");
    EXPECT_DOUBLE_EQ(E<ContourPiece>(r)->GetHauteurMoyenne(), h.Get());

    // A room whose first child is no text keeps its children as they are.
    const uint32_t r2 = Contour4<ContourPiece>(Contour::kFerme);
    const uint32_t s = Segment({0, 0, 0}, {1, 0, 0});
    E<ContourPiece>(r2)->SetIDFils(s);
    const std::vector<unsigned char> seg = Octets(Elem(s));
    (*driver)->Dialogs().Script(kTemplateContourPieceEdit, kOK, [&](TWindow& w) { Taper(w, Id("text"), "Hall"); });
    EXPECT_TRUE(Elem(r2)->Edit(doc));
    EXPECT_EQ(Octets(Elem(s)), seg);

    // A template whose expansion does not fit the label keeps the label as
    // it was (an empty label would lose the room's name).
    const std::string longModele = std::string(250, 'x') + "^S^S";
    (*driver)->Dialogs().Script(kTemplateContourPieceEdit, kOK, [&](TWindow& w) {
        Taper(w, Id("text"), longModele.c_str());
    });
    const std::u16string avant = E<Texte>(t)->GetTexte();
    ASSERT_FALSE(avant.empty());
    EXPECT_TRUE(Elem(r)->Edit(doc));
    EXPECT_STREQ(E<ContourPiece>(r)->GetTexteBase(), longModele.c_str());
    EXPECT_EQ(E<Texte>(t)->GetTexte(), avant);
}

// A point made by 1901 shows message 210 and a length, and OK replays its
// history; 1902 shows a whole number; a free point hides the history
// groups and writes layer, reference, drawings and force only.
TEST_F(DialoguesElements, PointsEditTheirHistoryParameter) {
    const uint32_t p = Point(PntB::kDistance, 5, 300);
    std::string spos, posi;
    (*driver)->Dialogs().Script(kTemplatePntBEdit, kOK, [&](TWindow& w) {
        spos = Lu(w, Id("spos"));
        posi = Lu(w, Id("posi"));
        Taper(w, Id("posi"), EnUnite(600).c_str());
    });
    EXPECT_TRUE(Elem(p)->Edit(doc));
    EXPECT_EQ(spos, kiv::platform::MacRomanToUtf8(GetKivMessage(kMessagePntBDistance)));
    EXPECT_EQ(posi, EnUnite(300));
    EXPECT_NEAR(E<PntB>(p)->GetPnt().x, 600, 1e-6);

    const uint32_t q = Point(PntB::kPourcentage, 5, 25);
    (*driver)->Dialogs().Script(kTemplatePntBEdit, kOK, [&](TWindow& w) {
        spos = Lu(w, Id("spos"));
        posi = Lu(w, Id("posi"));
        Taper(w, Id("posi"), "50");
    });
    EXPECT_TRUE(Elem(q)->Edit(doc));
    EXPECT_EQ(spos, kiv::platform::MacRomanToUtf8(GetKivMessage(kMessagePntBPourcentage)));
    EXPECT_EQ(posi, "25");
    EXPECT_NEAR(E<PntB>(q)->GetPnt().x, 500, 1e-6);

    const uint32_t libre = Point(0, 5, 0);
    bool dish = true, disi = true;
    (*driver)->Dialogs().Script(kTemplatePntBEdit, kOK, [&](TWindow& w) {
        dish = Visible(w, Id("DISH"));
        disi = Visible(w, Id("DISI"));
        Taper(w, Id("forc"), EnUnite(700).c_str());
    });
    EXPECT_TRUE(Elem(libre)->Edit(doc));
    EXPECT_FALSE(dish);
    EXPECT_FALSE(disi);
    EXPECT_NEAR(E<PntB>(libre)->GetForce(), 700, 1e-6);
    EXPECT_NEAR(E<PntB>(libre)->GetPnt().x, 10, 1e-9);
}

// Cancel puts the text defaults' colour and style back, even after a style
// was made from the pop-up; the editor's text is cut at 2047 units;
// clearing 'hauf' keeps the height vector; a text with history keeps its
// orientation and width.
TEST_F(DialoguesElements, TheTextDialog) {
    TexteParam* p = doc->GetPreferences()->fTexteParam;
    p->fCouleur.Set(0x00AA00u);
    p->fStyle.Set(2u);
    const uint32_t t = Text(u"Hall");
    Elem(t)->SetCouleur(0x0000FFu);
    std::u16string vu;
    uint32_t couleurPendant = 0;
    (*driver)->Dialogs().Script(kTemplateTexteEdit, kCancel, [&](TWindow& w) {
        auto* e = dynamic_cast<TMLTEView*>(w.FindSubView(Id("MLTE")));
        ASSERT_NE(e, nullptr);
        vu = e->GetTexteUnicode();
        couleurPendant = p->fCouleur.Get();
        // A style made meanwhile chooses itself in the defaults.
        p->fStyle.Set(7u);
        EXPECT_EQ(w.FindSubView(Id("BOR4")), nullptr);
        EXPECT_FALSE(Visible(w, Id("ttxt")));
    });
    EXPECT_FALSE(Elem(t)->Edit(doc));
    EXPECT_EQ(vu, u"Hall");
    EXPECT_EQ(couleurPendant, 0x0000FFu);
    EXPECT_EQ(p->fCouleur.Get(), 0x00AA00u);
    EXPECT_EQ(p->fStyle.Get(), 2u);

    // OK: the text is cut, the height flag cleared, the height vector kept.
    Elem(t)->FlagON(Texte::kHauteurPropre);
    const XVecteur3 hauteur = E<Texte>(t)->GetVecHauteurStocke();
    bool hautVisible = false, hautApres = true;
    (*driver)->Dialogs().Script(kTemplateTexteEdit, kOK, [&](TWindow& w) {
        auto* e = dynamic_cast<TMLTEView*>(w.FindSubView(Id("MLTE")));
        ASSERT_NE(e, nullptr);
        e->SetTexteUnicode(std::u16string(3000, u'x'));
        hautVisible = Visible(w, Id("haut"));
        Cocher(w, Id("hauf"), false);
        hautApres = Visible(w, Id("haut"));
    });
    Liste* undo = base->GetUndo(0);
    EXPECT_TRUE(Elem(t)->Edit(doc));
    EXPECT_EQ(Instantanes(undo), 0);
    EXPECT_TRUE(hautVisible);
    EXPECT_FALSE(hautApres);
    EXPECT_EQ(E<Texte>(t)->GetTexte().size(), size_t(Texte::kMaxCaracteres));
    EXPECT_FALSE(Elem(t)->Is(Texte::kHauteurPropre));
    EXPECT_EQ(E<Texte>(t)->GetVecHauteurStocke(), hauteur);
    EXPECT_EQ(Elem(t)->GetCouleur(1), 0x0000FFu);
    EXPECT_EQ(p->fCouleur.Get(), 0x00AA00u);

    // With history: orientation and width hidden and kept.
    const uint32_t h = Text(u"Hall", true);
    const XVecteur3 largeur = E<Texte>(h)->GetVecLargeurStocke();
    const double paragraphe = E<Texte>(h)->GetLargeurParagraphe();
    bool orie = true;
    (*driver)->Dialogs().Script(kTemplateTexteEdit, kOK, [&](TWindow& w) {
        orie = Visible(w, Id("orie")) || Visible(w, Id("lart")) || Visible(w, Id("hauf"));
        if (auto* champ = dynamic_cast<BEditVal*>(w.FindSubView(Id("orie"))))
            champ->Edit()->setText("45");
    });
    EXPECT_TRUE(Elem(h)->Edit(doc));
    EXPECT_FALSE(orie);
    EXPECT_EQ(E<Texte>(h)->GetVecLargeurStocke(), largeur);
    EXPECT_EQ(E<Texte>(h)->GetLargeurParagraphe(), paragraphe);
}

// A cumulative chain of 100 and 200: the third sub-dimension shows its value
// + 300 and stores what was typed - 300; switching the style converts the
// value at once.
TEST_F(DialoguesElements, TheCumulativeChain) {
    const uint32_t cumul = StyleCot(StyleCotation::kCumul);
    StyleCot(0);
    // The last click (the origin) is nearest to the third text.
    const uint32_t c = Chaine({-4000, 0, 0}, {1000, 2000, 3000}, cumul);
    std::string montre, apresPlain, apresCumul;
    (*driver)->Dialogs().Script(kTemplateCotationLEdit, kOK, [&](TWindow& w) {
        montre = Lu(w, Id("valu"));
        auto* styl = dynamic_cast<BPopMenu*>(w.FindSubView(Id("styl")));
        ASSERT_NE(styl, nullptr);
        // Chooses the style's item, as the menu does.
        auto choisir = [&](const char* nom) {
            styl->RestoreValue();
            for (int32_t i = 3; i <= styl->CountItems(); ++i)
                if (styl->ItemText(i).contains(QString::fromUtf8(nom))) {
                    styl->SetValue(i);
                    styl->DoEvent(kiv::qt::kPopupHit);
                    return;
                }
            ADD_FAILURE() << "no style " << nom;
        };
        choisir("Test plain");
        apresPlain = Lu(w, Id("valu"));
        choisir("Test cumulated");
        apresCumul = Lu(w, Id("valu"));
        Taper(w, Id("valu"), EnUnite(6500).c_str());
    });
    EXPECT_TRUE(Elem(c)->Edit(doc));
    EXPECT_EQ(montre, EnUnite(6000));
    EXPECT_EQ(apresPlain, EnUnite(3000));
    EXPECT_EQ(apresCumul, EnUnite(6000));
    EXPECT_EQ(E<CotationL>(c)->GetStyleIndex(), int16_t(cumul));
    EXPECT_NEAR(E<CotationL>(c)->GetSousCotL(3)->longueur, 3500, 1e-9);
    EXPECT_EQ(E<CotationL>(c)->GetSousCotL(1)->longueur, 1000);
    EXPECT_EQ(E<CotationL>(c)->GetSousCotL(2)->longueur, 2000);
}

// OK on a cumulative chain whose value nobody typed keeps the sub-dimension's
// value exactly: adding the running total and taking it off again would move
// it by rounding (12.34 + 3000.3 - 3000.3 is not 12.34).
TEST_F(DialoguesElements, AnUntouchedCumulativeValueStaysExact) {
    const uint32_t cumul = StyleCot(StyleCotation::kCumul);
    const uint32_t c = Chaine({-4000, 0, 0}, {1000.1, 2000.2, 12.34}, cumul);
    ASSERT_NE((12.34 + (1000.1 + 2000.2)) - (1000.1 + 2000.2), 12.34);
    (*driver)->Dialogs().Script(kTemplateCotationLEdit, kOK, [&](TWindow& w) {
        EXPECT_EQ(Lu(w, Id("valu")), EnUnite(12.34 + 3000.3));
    });
    EXPECT_TRUE(Elem(c)->Edit(doc));
    EXPECT_EQ(E<CotationL>(c)->GetSousCotL(3)->longueur, 12.34);
    EXPECT_EQ(E<CotationL>(c)->GetSousCotL(1)->longueur, 1000.1);
}

// With a history the value fields stay hidden until 'nhst'; confirming with
// it drops the history and shows no message 221. Without it, 221 is shown.
TEST_F(DialoguesElements, ADimensionWithHistory) {
    const uint32_t c = Chaine({0, 0, 0}, {100}, 1, true);
    bool avant = true, apres = false;
    (*driver)->Dialogs().Script(kTemplateCotationLEdit, kOK, [&](TWindow& w) {
        avant = Visible(w, Id("valu")) || Visible(w, Id("ptxx")) || Visible(w, Id("ptxy"));
        Cocher(w, Id("nhst"), true);
        apres = Visible(w, Id("valu")) && Visible(w, Id("ptxx")) && Visible(w, Id("ptxy"));
    });
    EXPECT_TRUE(Elem(c)->Edit(doc));
    EXPECT_FALSE(avant);
    EXPECT_TRUE(apres);
    EXPECT_FALSE(Elem(c)->HasHistorique());
    EXPECT_TRUE((*driver)->User().questions.empty());

    const uint32_t k = Chaine({0, 0, 0}, {100}, 1, true);
    (*driver)->Dialogs().Script(kTemplateCotationLEdit, kOK);
    (*driver)->User().ScriptQuestion(kOK);
    EXPECT_TRUE(Elem(k)->Edit(doc));
    EXPECT_TRUE(Elem(k)->HasHistorique());
    ASSERT_EQ((*driver)->User().questions.size(), 1u);
    EXPECT_EQ((*driver)->User().questions[0].text, GetKivMessage(kMessageCotationHistorique));

    // A free dimension has no 'nhst'.
    const uint32_t libre = Chaine({0, 0, 0}, {100}, 1);
    bool nhst = true;
    (*driver)->Dialogs().Script(kTemplateCotationLEdit, kCancel, [&](TWindow& w) { nhst = Visible(w, Id("nhst")); });
    Elem(libre)->Edit(doc);
    EXPECT_FALSE(nhst);
}

TEST_F(DialoguesElements, TheAngularDimensionWritesItsAngleAndText) {
    const uint32_t c = Angulaire();
    (*driver)->Dialogs().Script(kTemplateCotationAEdit, kOK, [&](TWindow& w) {
        Taper(w, Id("valu"), "90");
        Taper(w, Id("tang"), "12.5");
        Taper(w, Id("text"), "right");
    });
    EXPECT_TRUE(Elem(c)->Edit(doc));
    EXPECT_NEAR(E<CotationA>(c)->GetAngle(), EAngle::kPi / 2, 1e-9);
    EXPECT_DOUBLE_EQ(E<CotationA>(c)->GetAngleTexte(), 12.5);
    EXPECT_STREQ(E<CotationA>(c)->GetTexte(), "right");
}

// Typed nonsense in a numeric field gets the field's message and changes
// nothing of its value.
TEST_F(DialoguesElements, NonsenseInANumericFieldChangesNothing) {
    const uint32_t s = Segment({0, 0, 0}, {1000, 0, 0});
    Elem(s)->SetReference(12);
    (*driver)->Dialogs().Script(kTemplateSegment3Edit, kOK, [&](TWindow& w) { Taper(w, Id("refe"), "douze"); });
    (*driver)->User().ScriptQuestion(kOK);
    EXPECT_TRUE(Elem(s)->Edit(doc));
    (*driver)->Drain();
    EXPECT_EQ(Elem(s)->GetReference(), 12);
    ASSERT_EQ((*driver)->User().questions.size(), 1u);
    EXPECT_NE((*driver)->User().questions[0].text.find("douze"), std::string::npos);
}

// The multi-selection dialogs' callback sets the apply box of the changed
// control and no other.
TEST(ActionAutoCheck, SetsTheApplyBoxOfTheChangedControlOnly) {
    auto w = FenetreDe(
        "template 1 0 'wind' 0 0 200 200\n"
        "view 'coul' 'bcol' 0 0 40 18\n"
        "view 'bcou' 'bchk' 50 0 40 18\n"
        "view 'refe' 'bevl' 0 30 40 22\n"
        "view 'bref' 'bchk' 50 30 40 18\n"
        "view 'valu' 'bevl' 0 60 40 22\n");
    unsigned char bcou = 0, bref = 0;
    IBCheckBox(w.get(), Id("bcou"), &bcou, nullptr);
    IBCheckBox(w.get(), Id("bref"), &bref, nullptr);
    ActionAutoCheck(w->FindSubView(Id("valu")));
    EXPECT_EQ(bcou + bref, 0);
    ActionAutoCheck(w->FindSubView(Id("coul")));
    EXPECT_EQ(bcou, 1);
    EXPECT_EQ(bref, 0);
    ActionAutoCheck(w->FindSubView(Id("refe")));
    EXPECT_EQ(bref, 1);
    struct Cas {
        uint32_t controle;
        uint32_t boite;
    };
    for (const Cas& c : {Cas{Id("coul"), Id("bcou")}, Cas{Id("csty"), Id("bcot")}, Cas{Id("epai"), Id("bepa")},
                         Cas{Id("forc"), Id("bfrc")}, Cas{Id("hsty"), Id("bbrs")}, Cas{Id("lmnu"), Id("bcal")},
                         Cas{Id("refe"), Id("bref")}, Cas{Id("tran"), Id("btra")}, Cas{Id("tsty"), Id("btxt")},
                         Cas{Id("txtr"), Id("btxr")}, Cas{Id("valu"), 0}, Cas{Id("bros"), 0}})
        EXPECT_EQ(BoiteAppliquer(c.controle), c.boite) << LiaisonStricte::Code(c.controle);
}

// The shared show-and-hide callbacks: 'nhst', 'hauf' and the automatic
// scale boxes, each on its own fields only.
TEST(RappelsPartages, BoxesShowAndHideTheirFields) {
    auto w = FenetreDe(
        "template 1 0 'wind' 0 0 300 300\n"
        "view 'nhst' 'bchk' 0 0 40 18\n"
        "view 'valu' 'bevl' 0 20 40 22\n"
        "view 'ptxx' 'bevl' 0 50 40 22\n"
        "view 'ptxy' 'bevl' 0 80 40 22\n"
        "view 'hauf' 'bchk' 60 0 40 18\n"
        "view 'haut' 'bevl' 60 20 40 22\n"
        "view 'xaut' 'bchk' 120 0 40 18\n"
        "view 'dilx' 'bevl' 120 20 40 22\n"
        "view 'yaut' 'bchk' 160 0 40 18\n"
        "view 'dily' 'bevl' 160 20 40 22\n");
    unsigned char nhst = 0, hauf = 1, xaut = 1, yaut = 0;
    IBCheckBox(w.get(), Id("nhst"), &nhst, &ActionCot_NoHist);
    IBCheckBox(w.get(), Id("hauf"), &hauf, &ActionHauteur);
    IBCheckBox(w.get(), Id("xaut"), &xaut, &CalculDilatationAuto);
    IBCheckBox(w.get(), Id("yaut"), &yaut, &CalculDilatationAuto);
    auto cache = [&](const char (&id)[5]) { return w->FindSubView(FourCharCode(id))->isHidden(); };
    ActionCot_NoHist(w->FindSubView(Id("nhst")));
    ActionHauteur(w->FindSubView(Id("hauf")));
    CalculDilatationAuto(w->FindSubView(Id("xaut")));
    CalculDilatationAuto(w->FindSubView(Id("yaut")));
    EXPECT_TRUE(cache("valu") && cache("ptxx") && cache("ptxy"));
    EXPECT_FALSE(cache("haut"));
    EXPECT_TRUE(cache("dilx"));
    EXPECT_FALSE(cache("dily"));
    nhst = 1;
    hauf = 0;
    xaut = 0;
    ActionCot_NoHist(w->FindSubView(Id("nhst")));
    ActionHauteur(w->FindSubView(Id("hauf")));
    CalculDilatationAuto(w->FindSubView(Id("xaut")));
    EXPECT_FALSE(cache("valu") || cache("ptxx") || cache("ptxy"));
    EXPECT_TRUE(cache("haut"));
    EXPECT_FALSE(cache("dilx"));
    // 'haut' follows 'hauf' only.
    ActionHauteur(w->FindSubView(Id("xaut")));
    EXPECT_TRUE(cache("haut"));
}
