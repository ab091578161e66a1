// The perspective tool's dialog: target and observer of slot 2 shown in the
// work plane's frame while 'abso' is off and converted both ways without
// drift; the hidden-line switch leads the document to its display state and
// the dialog posts the walking tool, the perspective slot and, with the
// switch off, the view without hidden lines; Cancel changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "DocumentElements.h"
#include "application/TPictButton.h"
#include "interface/FoncPersEdit.h"
#include "platform/qt/TCommand.h"
#include "tools/FoncPers.h"
#include "values/PersParam.h"
#include "values/PreferenceDoc.h"
#include "views/Photo.h"
#include "views/TDessin.h"

namespace {

using kiv::platform::FourCharCode;
using kiv::qt::TWindow;

class DialoguePers : public DocumentElements {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        OuvrirDocument();
        d = doc->GetDessin();
        ASSERT_NE(d, nullptr);
        p = doc->GetPreferences()->fPersParam;
        // A work plane away from the origin, turned about z.
        d->SetPlanTravail(XPoint3(100000, 200000, 0), XVecteur3(0, 0, 1));
        Photo photo = d->GetPhoto(2);
        photo.SetCible(XPoint3(150000, 250000, 1000));
        photo.SetObs(XPoint3(900000, 700000, 160000));
        d->SetPhoto(2, photo);
        kiv::qt::CommandQueue::Get().Clear();
    }
    void TearDown() override {
        kiv::qt::CommandQueue::Get().Clear();
        FermerDocument();
        DocumentFixture::TearDown();
    }
    double Champ(TWindow& w, uint32_t id) {
        return std::strtod(Lu(w, id).c_str(), nullptr);
    }
    TDessin* d = nullptr;
    PersParam* p = nullptr;
};

TEST_F(DialoguePers, TheInstalledDialogFindsItsControls) {
    EXPECT_EQ(FoncPers::GetDialoguePers(), &EditerPers);
    LiaisonStricte stricte;
    (*driver)->Dialogs().Script(kTemplatePersEdit, kCancel);
    EditerPers(doc, d);
    EXPECT_EQ(kiv::qt::CommandQueue::Get().Pending(), 0u);
}

TEST_F(DialoguePers, WorkPlaneCoordinatesToggleBothWaysWithoutDrift) {
    p->fAbsolu = 0;
    const Photo avant = d->GetPhoto(2);
    std::string plan, absolu, retour;
    (*driver)->Dialogs().Script(kTemplatePersEdit, kOK, [&](TWindow& w) {
        for (uint32_t id : {Id("cibx"), Id("ciby"), Id("obsx")})
            plan += Lu(w, id) + " ";
        Cocher(w, Id("abso"), true);
        for (uint32_t id : {Id("cibx"), Id("ciby"), Id("obsx")})
            absolu += Lu(w, id) + " ";
        for (int i = 0; i < 5; ++i) {
            Cocher(w, Id("abso"), false);
            Cocher(w, Id("abso"), true);
        }
        Cocher(w, Id("abso"), false);
        for (uint32_t id : {Id("cibx"), Id("ciby"), Id("obsx")})
            retour += Lu(w, id) + " ";
    });
    EditerPers(doc, d);
    EXPECT_NE(plan, absolu);
    EXPECT_EQ(plan, retour);
    // The slot keeps absolute coordinates, as they were.
    const Photo apres = d->GetPhoto(2);
    EXPECT_NEAR(apres.GetCible().x, avant.GetCible().x, 1e-6);
    EXPECT_NEAR(apres.GetCible().y, avant.GetCible().y, 1e-6);
    EXPECT_NEAR(apres.GetObs().z, avant.GetObs().z, 1e-6);
    EXPECT_EQ(p->fAbsolu, 0);
}

TEST_F(DialoguePers, TurningTheHiddenLinesOffLeadsToNoPerspectiveAndPostsThePlainView) {
    doc->DoSelPers(31041);  // perspective on
    ASSERT_TRUE(doc->AffichagePers());
    kiv::qt::CommandQueue::Get().Clear();
    (*driver)->Dialogs().Script(kTemplatePersEdit, kOK, [&](TWindow& w) { Cocher(w, Id("ared"), false); });
    EditerPers(doc, d);
    EXPECT_FALSE(doc->AffichagePers());
    auto& queue = kiv::qt::CommandQueue::Get();
    ASSERT_EQ(queue.Pending(), 3u);
    EXPECT_EQ(queue.Dernier()->Number(), 27002);

    // On again: the perspective shows, no plain view is posted.
    queue.Clear();
    (*driver)->Dialogs().Script(kTemplatePersEdit, kOK, [&](TWindow& w) { Cocher(w, Id("ared"), true); });
    EditerPers(doc, d);
    EXPECT_TRUE(doc->AffichagePers());
    ASSERT_EQ(queue.Pending(), 2u);
    EXPECT_EQ(queue.Dernier()->Number(), 32202);
}

TEST_F(DialoguePers, CancelChangesNeitherTheSlotNorTheSwitches) {
    const Photo avant = d->GetPhoto(2);
    const unsigned char selc = p->fSelc;
    (*driver)->Dialogs().Script(kTemplatePersEdit, kCancel, [&](TWindow& w) {
        Taper(w, Id("cibx"), "12");
        Cocher(w, Id("selc"), selc == 0);
    });
    EditerPers(doc, d);
    EXPECT_EQ(d->GetPhoto(2).GetCible().x, avant.GetCible().x);
    EXPECT_EQ(p->fSelc, selc);
    EXPECT_EQ(kiv::qt::CommandQueue::Get().Pending(), 0u);
}

// The tool palette's perspective button shows the walking tool after OK,
// and the display states leave it alone: they belong to the bottom bar's.
TEST_F(DialoguePers, TheToolPalettesPerspectiveButtonShowsTheWalkingTool) {
    TWindow* outils = doc->GetPal(1001);
    ASSERT_NE(outils, nullptr);
    auto* bouton = dynamic_cast<TPictButton*>(outils->FindSubView(Id("PERS")));
    ASSERT_NE(bouton, nullptr);
    EXPECT_EQ(bouton->PictureId(), 27000);
    (*driver)->Dialogs().Script(kTemplatePersEdit, kOK, [&](TWindow& w) { Cocher(w, Id("ared"), true); });
    EditerPers(doc, d);
    ASSERT_TRUE(doc->AffichagePers());
    EXPECT_EQ(bouton->PictureId(), 32219);
    EXPECT_EQ(bouton->CommandNumber(), 32219u);
    EXPECT_TRUE(bouton->HasPicture());
    doc->DoSelPers(31042);
    EXPECT_EQ(bouton->PictureId(), 32219);
    TWindow* fenetre = dynamic_cast<TWindow*>(doc->GetKiVView()->window());
    ASSERT_NE(fenetre, nullptr);
    auto* barre = dynamic_cast<TPictButton*>(fenetre->FindSubView(Id("PERS")));
    ASSERT_NE(barre, nullptr);
    EXPECT_EQ(barre->PictureId(), 31042);
}

}  // namespace
