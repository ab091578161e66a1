// The named-drawing dialogs: their controls, the working-environment
// pop-up, the section mode without cut settings, the buttons that act at
// once ('gall' then 'sall' gives back the same view), and Cancel, which
// leaves the record as it was.
#include <gtest/gtest.h>

#include <cstring>

#include "DocumentElements.h"
#include "application/ElemDDocumentKiv.h"
#include "foundation/Alerte.h"
#include "foundation/ListeTrier.h"
#include "interface/BPopMenu.h"
#include "interface/ElemDEdit.h"
#include "platform/qt/InputState.h"
#include "platform/qt/TControl.h"
#include "values/PersParam.h"
#include "values/PreferenceDoc.h"
#include "views/DListe.h"
#include "views/ElemD.h"
#include "views/EnvListe.h"
#include "views/EnvironnementTrv.h"
#include "views/TDessin.h"

namespace {

using kiv::platform::FourCharCode;
using kiv::qt::TView;
using kiv::qt::TWindow;

// Each test queues a script, made of the template, the answer and a function that works the
// controls, before it calls Edit or Edit2 on the one drawing the fixture adds. The function notes
// what it sees in captured locals, and the checks follow once the call has returned, on the
// record, the view or the messages.
class DialoguesDessin : public DocumentElements {
protected:
    // The list gets its drawing from a local ElemD that is gone when SetUp returns, so the tests
    // reach the record through id. An id of 0 counts as a failed add and stops the test here.
    void SetUp() override {
        DocumentFixture::SetUp();
        OuvrirDocument();
        dessins = dynamic_cast<DListe*>(base->GetDrawingListe());
        ASSERT_NE(dessins, nullptr);
        ElemD d;
        d.IElemD("Ground floor");
        id = dessins->AjouterDessin(d);
        dessins->Unlock();
        ASSERT_NE(id, 0u);
    }
    // The document closes before the base fixture goes down, the reverse of the order in SetUp.
    void TearDown() override {
        FermerDocument();
        DocumentFixture::TearDown();
    }
    // Looks the record up afresh at each call and unlocks the list before returning, so the
    // callers use the pointer at once and never keep it.
    ElemD* Dessin() {
        ElemD* d = dessins->GetDessin(id);
        dessins->Unlock();
        return d;
    }
    // Goes through the steps of a user's choice: the menu prepares to open, the value is set, then
    // the hit event runs the control's action. A failed ASSERT leaves only this helper; the test
    // itself goes on.
    static void Choisir(BPopMenu* pop, int32_t item) {
        ASSERT_NE(pop, nullptr);
        pop->AboutToOpen();
        pop->SetValue(item);
        pop->DoEvent(kiv::qt::kPopupHit);
    }
    // The event must suit the control: 'nono', 'pers' and 'cutp' get a radio hit, any other id a
    // button hit, as 'gall' and 'sall' do below.
    static void Presser(TWindow& w, uint32_t id) {
        auto* c = dynamic_cast<kiv::qt::TControl*>(w.FindSubView(id));
        ASSERT_NE(c, nullptr) << LiaisonStricte::Code(id);
        c->DoEvent(id == Id("nono") || id == Id("pers") || id == Id("cutp") ? kiv::qt::kRadioHit
                                                                          : kiv::qt::kButtonHit);
    }
    // The button is checked before the event is sent, so that whatever answers the hit finds the
    // new state.
    static void Radio(TWindow& w, uint32_t id) {
        auto* r = dynamic_cast<kiv::qt::TRadioButton*>(w.FindSubView(id));
        ASSERT_NE(r, nullptr);
        r->SetChecked(true);
        r->DoEvent(kiv::qt::kRadioHit);
    }
    DListe* dessins = nullptr;
    uint32_t id = 0;
};

TEST_F(DialoguesDessin, BothDialogsFindTheirControlsAndCancelKeepsTheRecord) {
    EXPECT_EQ(ElemDDocumentKiv::GetEditeurDessin(), &EditerElemD);
    LiaisonStricte stricte;
    // A copy, not the pointer: the kind is later compared with its value before the dialogs, not
    // with the record itself.
    const ElemD avant = *Dessin();
    (*driver)->Dialogs().Script(kTemplateElemDEdit, kCancel, [&](TWindow& w) {
        Taper(w, Id("name"), "Changed");
        Radio(w, Id("pers"));
    });
    EXPECT_FALSE(Dessin()->Edit(doc));
    (*driver)->Dialogs().Script(kTemplateElemDEdit2, kCancel, [&](TWindow& w) { Taper(w, Id("name"), "Changed"); });
    EXPECT_FALSE(Dessin()->Edit2(doc));
    char nom[ElemD::kTailleNom] = {};
    Dessin()->GetName(nom);
    EXPECT_STREQ(nom, "Ground floor");
    EXPECT_EQ(Dessin()->GetKind(), avant.GetKind());
    // OK writes the name and the kind.
    (*driver)->Dialogs().Script(kTemplateElemDEdit2, kOK, [&](TWindow& w) {
        Taper(w, Id("name"), "Section A");
        Radio(w, Id("pers"));
    });
    EXPECT_TRUE(Dessin()->Edit2(doc));
    Dessin()->GetName(nom);
    EXPECT_STREQ(nom, "Section A");
    EXPECT_EQ(Dessin()->GetKind(), ElemD::kPerspective);
}

TEST_F(DialoguesDessin, TheFirstEnvironmentItemStoresNoneAndHidesTheDirection) {
    auto* etats = static_cast<EnvListe*>(base->GetListeEnvTrv());
    EnvironnementTrv e;
    e.IEnvironnementTrv(doc->GetDessin(), "Level 1");
    const uint32_t env = etats->AjouterEnv(e);
    etats->Unlock();
    Dessin()->SetKind(ElemD::kCoupe);
    // A section that has an environment is the starting point where 'sens' shows; choosing item 1
    // must then hide it and store 0.
    Dessin()->SetPlanEnv(static_cast<uint16_t>(env));
    // A section without cut settings says so.
    ListeTrier* coupes = base->GetCoupeListe();
    // List positions run from 1 to the count inclusive, and an empty position is skipped.
    for (uint32_t i = 1; i <= coupes->GetNbElem(); ++i)
        if (ElemListe* c = coupes->GetElementFast(i))
            c->Effacer();
    coupes->Unlock();
    (*driver)->User().ScriptQuestion(kOK);
    // Both start at the opposite of what is expected, so the test also fails if the script never
    // runs.
    bool sensVu = false, sensApres = true;
    (*driver)->Dialogs().Script(kTemplateElemDEdit, kOK, [&](TWindow& w) {
        sensVu = Visible(w, Id("sens"));
        Choisir(dynamic_cast<BPopMenu*>(w.FindSubView(Id("mpln"))), 1);
        sensApres = Visible(w, Id("sens"));
    });
    EXPECT_TRUE(Dessin()->Edit(doc));
    EXPECT_TRUE(sensVu);
    EXPECT_FALSE(sensApres);
    EXPECT_EQ(Dessin()->GetPlanEnv(), 0);
    ASSERT_EQ((*driver)->User().questions.size(), 1u);
    EXPECT_EQ((*driver)->User().questions[0].text, std::string(GetKivMessage(kMessageSansCoupe)));
}

TEST_F(DialoguesDessin, PlainModesHideTheSectionControls) {
    // Starts true for the same reason; one visible control of the two is enough to keep it true.
    bool coupeVue = true;
    (*driver)->Dialogs().Script(kTemplateElemDEdit, kCancel,
                                [&](TWindow& w) { coupeVue = Visible(w, Id("mctp")) || Visible(w, Id("mpln")); });
    EXPECT_FALSE(Dessin()->Edit(doc));
    EXPECT_FALSE(coupeVue);
}

TEST_F(DialoguesDessin, TakingEverythingThenApplyingItGivesBackTheSameView) {
    TDessin* d = doc->GetDessin();
    PersParam& p = *doc->GetPreferences()->fPersParam;
    // An origin away from zero on all three axes, so that a plane reset to the origin would not
    // pass for the one restored.
    d->SetPlanTravail(XPoint3(1000, 2000, 300), XVecteur3(0, 0, 1));
    const Photo photo = d->GetCurrentPhoto();
    const int32_t slot = d->GetIndexPhoto();
    XPlan plan;
    d->GetPlanTravail(plan);
    const unsigned char affiche = p.fAffichePers;
    (*driver)->Dialogs().Script(kTemplateElemDEdit, kCancel, [&](TWindow& w) {
        // The order matters: 'gall' fills the dialog's drawing from the current view, and 'sall'
        // applies it while nothing has changed in between.
        Presser(w, Id("gall"));
        Presser(w, Id("sall"));
    });
    // The buttons acted at once: Cancel leaves the record only.
    EXPECT_FALSE(Dessin()->Edit(doc));
    EXPECT_EQ(d->GetIndexPhoto(), slot);
    const Photo apres = d->GetCurrentPhoto();
    EXPECT_EQ(apres.GetCible(), photo.GetCible());
    EXPECT_EQ(apres.GetObs(), photo.GetObs());
    XPlan planApres;
    d->GetPlanTravail(planApres);
    EXPECT_EQ(planApres.GetOrigine(), plan.GetOrigine());
    EXPECT_EQ(p.fAffichePers, affiche);
    // Despite the Cancel, the drawing applied by 'sall' stays the current one.
    EXPECT_EQ(base->dessinCourant, static_cast<int32_t>(id));
}

}  // namespace
