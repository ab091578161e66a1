// The dialogs of layers, layer settings, named cut settings and units: names
// and their limits, the unit's fraction and sample, the cut's exact offsets
// and its line-mode radios; Cancel changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DocumentElements.h"
#include "database/ECalque.h"
#include "database/EReglageCalque.h"
#include "interface/BPopMenu.h"
#include "interface/BRadio.h"
#include "interface/ListeEdit.h"
#include "perspective/ElemCoupe.h"
#include "values/ELBDD.h"
#include "values/UniteListe.h"

namespace {

using kiv::platform::FourCharCode;
using kiv::qt::TWindow;

class DialoguesListes : public DocumentElements {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        OuvrirDocument();
        OublierEmplacementsListes();
    }
    void TearDown() override {
        FermerDocument();
        DocumentFixture::TearDown();
    }
    ECalque* Calque1() {
        auto* c = static_cast<ECalque*>(base->GetListeCalque()->GetElementFast(1));
        base->GetListeCalque()->Unlock();
        return c;
    }
    template <class R>
    static std::string Nom(R* r) {
        char nom[64] = {};
        r->GetName(nom);
        return nom;
    }
};

// A layer keeps its name when given an empty one; a layer-settings set
// stores it; a 40-character name is cut to 31.
TEST_F(DialoguesListes, LayerAndLayerSettingNames) {
    LiaisonStricte stricte;
    const std::string ancien = Nom(Calque1());
    (*driver)->Dialogs().Script(kTemplateRenommer, kOK, [&](TWindow& w) { Taper(w, Id("name"), ""); });
    EXPECT_FALSE(Calque1()->Edit(doc));
    EXPECT_EQ(Nom(Calque1()), ancien);

    const std::string long40(40, 'L');
    (*driver)->Dialogs().Script(kTemplateRenommer, kOK, [&](TWindow& w) { Taper(w, Id("name"), long40.c_str()); });
    EXPECT_TRUE(Calque1()->Edit(doc));
    EXPECT_EQ(Nom(Calque1()), std::string(31, 'L'));

    (*driver)->Dialogs().Script(kTemplateRenommer, kCancel, [&](TWindow& w) { Taper(w, Id("name"), "Other"); });
    EXPECT_FALSE(Calque1()->Edit(doc));
    EXPECT_EQ(Nom(Calque1()), std::string(31, 'L'));

    EReglageCalque reglage;
    reglage.SetName("Ground floor");
    (*driver)->Dialogs().Script(kTemplateRenommer, kOK, [&](TWindow& w) { Taper(w, Id("name"), ""); });
    EXPECT_TRUE(reglage.Edit(doc));
    EReglageCalque vide;  // an empty name reads as the unnamed set's
    vide.SetName("");
    EXPECT_EQ(Nom(&reglage), Nom(&vide));
    EXPECT_NE(Nom(&reglage), "Ground floor");
    EXPECT_EQ((*driver)->Dialogs().Pending(), 0u);
}

// The fraction hides 'azr0' once it is not 0, and 'tstv' shows the sample
// metre in the edited unit; Cancel keeps the record's unit and gives the
// display unit back.
TEST_F(DialoguesListes, TheUnitDialogsFractionAndSample) {
    LiaisonStricte stricte;
    ElemUnite record;
    record.GetUnitePtr()->Initcm();
    const Unite affichee(*ELBDD::GetUnit());
    Unite huitiemes;
    huitiemes.Initcm();
    huitiemes.fDenom.Set(int32_t(8));
    const std::string attendu = kiv::platform::MacRomanToUtf8(huitiemes.NumToPouce(100000));
    bool avant = false, apres = true;
    std::string echantillon;
    (*driver)->Dialogs().Script(kTemplateUniteEdit, kCancel, [&](TWindow& w) {
        avant = Visible(w, Id("azr0"));
        Taper(w, Id("frac"), "8");
        ActionFraction(w.FindSubView(Id("frac")));
        apres = Visible(w, Id("azr0"));
        auto* tstv = dynamic_cast<kiv::qt::TControl*>(w.FindSubView(Id("tstv")));
        ASSERT_NE(tstv, nullptr);
        tstv->DoEvent(kiv::qt::kButtonHit);
        echantillon = Lu(w, Id("valr"));
    });
    EXPECT_FALSE(record.Edit(doc));
    EXPECT_TRUE(avant);
    EXPECT_FALSE(apres);
    EXPECT_EQ(echantillon, attendu);
    EXPECT_EQ(record.GetUnitePtr()->fDenom.Get(), 0);
    EXPECT_EQ(ELBDD::GetUnit()->NumToPouce(123456), Unite(affichee).NumToPouce(123456));

    (*driver)->Dialogs().Script(kTemplateUniteEdit, kOK, [&](TWindow& w) { Taper(w, Id("frac"), "8"); });
    EXPECT_TRUE(record.Edit(doc));
    EXPECT_EQ(record.GetUnitePtr()->fDenom.Get(), 8);
}

// An untouched offset keeps its exact value; the radios of the first line
// row (numbers 0, 1, 2) set its mode; the plane count shows the rows of
// the planes in use.
TEST_F(DialoguesListes, TheCutSettingKeepsExactOffsetsAndItsModes) {
    LiaisonStricte stricte;
    ElemCoupe coupe;
    coupe.IElemCoupe("Section", nullptr);
    CoupeParam p = coupe.GetParam();
    p.fPlans[0].fDistance.Set(12345.678901);
    p.fNbPlans.Set(int16_t(1));
    p.fCategories[0].fMode = 1;
    coupe.SetParam(p);
    bool plan2 = true, plan2Apres = false;
    (*driver)->Dialogs().Script(kTemplateCoupeEdit, kOK, [&](TWindow& w) {
        plan2 = Visible(w, Id("pln1"));
        auto* nb = dynamic_cast<BPopMenu*>(w.FindSubView(Id("nbpl")));
        ASSERT_NE(nb, nullptr);
        nb->SetValue(2);
        nb->DoEvent(kiv::qt::kPopupHit);
        plan2Apres = Visible(w, Id("pln1"));
        TWindow* fenetre = &w;
        for (QWidget* q : fenetre->FindSubView(Id("mod0"))->findChildren<QWidget*>())
            if (auto* b = dynamic_cast<BRadio*>(q); b != nullptr && b->Identifier() == 2) {
                b->SetChecked(true);
                b->DoEvent(kiv::qt::kRadioHit);
            }
    });
    EXPECT_TRUE(coupe.Edit(doc));
    EXPECT_FALSE(plan2);
    EXPECT_TRUE(plan2Apres);
    EXPECT_EQ(coupe.GetParam().fPlans[0].fDistance.Get(), 12345.678901);
    EXPECT_EQ(coupe.GetParam().fNbPlans.Get(), 2);
    EXPECT_EQ(coupe.GetParam().fCategories[0].fMode, 3);

    const CoupeParam garde = coupe.GetParam();
    (*driver)->Dialogs().Script(kTemplateCoupeEdit, kCancel, [&](TWindow& w) { Taper(w, Id("ofs0"), "1"); });
    EXPECT_FALSE(coupe.Edit(doc));
    EXPECT_EQ(coupe.GetParam().fPlans[0].fDistance.Get(), garde.fPlans[0].fDistance.Get());
}

}  // namespace
