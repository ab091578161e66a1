// The frame tools through the document: fitting a frame into an opening,
// removing it, taking its settings, editing, mirroring and turning it.
#include <gtest/gtest.h>

#include <cmath>

#include <QImage>

#include "database/Action.h"
#include "database/SelectionBDD.h"
#include "foundation/Alerte.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TControl.h"
#include "platform/qt/TView.h"
#include "platform/qt/TWindow.h"
#include "tools/AccessoireHarness.h"
#include "tools/FoncEffaceOuv.h"
#include "tools/FoncPoseAcc.h"
#include "tools/FoncPoseHui.h"

namespace {

using kiv::platform::FourCharCode;

class PoseHui : public AccessoireHarness {
protected:
    void SetUp() override {
        AccessoireHarness::SetUp();
        mur = Mur({0, 0, -100000}, {500000, 0, -100000});
        Reglages().fAllege.Set(50000.0);
        Cadre(XVecteur3(90000, 5000, 210000));
        ouv = Ouverture(250000);
        ASSERT_NE(ouv, 0u);
    }
    // 1750 clicked on opening o; the frame it fitted, 0 when none.
    uint32_t Poser(uint32_t o) {
        Outil<FoncPoseHui>(1750);
        EXPECT_EQ(Clic(Sur(o, 1)), 0);
        return Frame(o);
    }
    // The live frame of opening o, 0 when none.
    uint32_t Frame(uint32_t o) {
        for (uint32_t c : Cadres())
            if (Pere(c) == o)
                return c;
        return 0;
    }
    uint32_t mur = 0, ouv = 0;
};

// 1750 on an opening fits a frame of the frame library into it: a child of
// the opening, never top-level, stretched to the opening, keeping its
// history with histories off; one undo removes it. Away from any opening it
// places nothing.
TEST_F(PoseHui, AFrameIsFittedIntoTheOpeningClicked) {
    Historiques(false);
    auto* t = Outil<FoncPoseHui>(1750);
    uint32_t masque = 0;
    EXPECT_TRUE(t->AvecSnapSpecial(&masque));
    EXPECT_EQ(masque, 0x102u);
    EXPECT_EQ(Clic(XPoint3(250000, 300000, 0)), 0);
    EXPECT_TRUE(Cadres().empty());

    const uint32_t n = base->GetNbElem();
    Survoler(Sur(ouv, 1));
    EXPECT_EQ(base->GetNbElem(), n);
    EXPECT_EQ(Clic(Sur(ouv, 1)), 0);
    const uint32_t c = Frame(ouv);
    ASSERT_NE(c, 0u);
    Accessoire3D& f = Acc(c);
    EXPECT_TRUE(f.Is(Accessoire::kCadre));
    EXPECT_FALSE(f.Is(ElemFlag::kIndependant));
    EXPECT_EQ(NumFonction(c), 1750u);
    // Fitted: the library's 90000 x 210000 becomes the opening's width and
    // height.
    const auto e = Etendue(ouv);
    EXPECT_NEAR(f.GetDirX().Norme(), (e.x1 - e.x0) / 90000 * 1000, 1e-6);
    EXPECT_NEAR(f.GetDirZ().Norme(), (e.z1 - e.z0) / 210000 * 1000, 1e-6);
    EXPECT_EQ(t->GetNbClics(), 0);
    Annuler();
    EXPECT_TRUE(Cadres().empty());
    EXPECT_EQ(Ouvertures().size(), 1u);
}

// A frame fitted into an opening and a 3D object placed beside the wall
// draw on the view in plan, in an axonometric view and in perspective:
// either one hidden leaves each picture without it.
TEST_F(PoseHui, FramesAndObjectsDrawInPlanAxonometricAndConicViews) {
    const uint32_t cadre = Poser(ouv);
    ASSERT_NE(cadre, 0u);
    Objet(XVecteur3(90000, 50000, 80000));
    Outil<FoncPoseAcc>(1700);
    EXPECT_EQ(Clic(XPoint3(250000, 300000, 0)), 0);
    uint32_t objet = 0;
    for (uint32_t a : Cadres())
        if (a != cadre)
            objet = a;
    ASSERT_NE(objet, 0u);
    auto image = [&] {
        doc->Retracer();
        (*driver)->Drain();
        return static_cast<kiv::qt::TView*>(Vue())->BackingImage()->copy();
    };
    for (int16_t vue : {32200, 32201, 32202}) {
        SCOPED_TRACE(vue);
        ASSERT_TRUE((*driver)->Command(vue));
        (*driver)->Drain();
        ASSERT_TRUE((*driver)->Command(31020));  // the whole drawing in the view
        (*driver)->Drain();
        const QImage avec = image();
        for (uint32_t a : {cadre, objet}) {
            SCOPED_TRACE(a == cadre ? "frame" : "object");
            Acc(a).FlagOFF(ElemFlag::kNonCache);
            EXPECT_NE(image(), avec);
            Acc(a).FlagON(ElemFlag::kNonCache);
            EXPECT_EQ(image(), avec);
        }
    }
}

// A frame library that no longer loads: the previews of 1750 and of the
// opening with frame (1121) show nothing and never open a file dialog (an
// unscripted one fails the test); the click lets the user choose one, and
// cancelling places nothing.
TEST_F(PoseHui, AMissingFrameLibraryAsksOnlyAtTheClick) {
    (*driver)->User().fileDialogs = true;
    Outil<FoncPoseHui>(1750);
    ReglagesCadre().fHuisserie.Set(9u);
    Survoler(Sur(ouv, 1));
    (*driver)->User().ScriptOpen(std::nullopt);
    EXPECT_EQ(Clic(Sur(ouv, 1)), 0);
    EXPECT_TRUE(Cadres().empty());
    EXPECT_EQ(ReglagesCadre().fHuisserie.Get(), 0u);

    ReglagesCadre().fHuisserie.Set(1u);
    Outil<FoncCrOuvHui>(1121);
    EXPECT_EQ(Clic(XPoint3(80000, 5000, 0)), 0);
    const auto o = Ouvertures();
    ASSERT_EQ(o.size(), 2u);
    ReglagesCadre().fHuisserie.Set(9u);
    Survoler(Sur(o.back(), 1));
    (*driver)->User().ScriptOpen(std::nullopt);
    EXPECT_EQ(Relacher(Sur(o.back(), 1)), 0);
    EXPECT_TRUE(Cadres().empty());
}

// Choosing 1750 without a loadable frame library shows message 171, makes
// no tool and asks for the frame palette; the other frame commands need no
// library to start.
TEST_F(PoseHui, TheFrameCommandWithoutLibraryShowsItsMessage) {
    ReglagesCadre().fHuisserie.Set(9u);
    const int32_t avant = doc->ActiveToolCommand();
    doc->DoMenuChoice(1750);
    EXPECT_EQ(Message(), GetKivMessage(171));
    (*driver)->Drain();
    EXPECT_EQ(Message(), "Command 32236 is not available yet.");
    EXPECT_EQ(doc->ActiveToolCommand(), avant);
    Outil<FoncRotHui>(1754);
}

// The keys during 1750 step the object settings' insertion point, not the
// frame settings'.
TEST_F(PoseHui, TheKeysStepTheObjectSettings) {
    Outil<FoncPoseHui>(1750);
    Objets().fPointInsertion.Set(0);
    ReglagesCadre().fPointInsertion.Set(8);
    Touche(Qt::Key_A, "A");
    EXPECT_EQ(Objets().fPointInsertion.Get(), 8);
    EXPECT_EQ(ReglagesCadre().fPointInsertion.Get(), 8);
}

// Four uses of 1754 show the frame mirrored, turned, turned and mirrored,
// and as at first; each is one undo step. The count runs on to the next
// opening.
TEST_F(PoseHui, MirrorAndTurnComeBackAfterFour) {
    Historiques(true);
    ReglagesCadre().fPointInsertion.Set(8);
    const uint32_t c = Poser(ouv);
    ASSERT_NE(c, 0u);
    const XVecteur3 x0 = Acc(c).GetDirX();
    auto* t = Outil<FoncRotHui>(1754);
    struct Etat {
        bool miroir;
        double angle;
        int16_t point;
    } etats[] = {{true, 0, 8}, {false, 180, 10}, {true, 180, 10}, {false, 0, 8}};
    for (const Etat& s : etats) {
        EXPECT_EQ(Choisir(ouv), 0);
        Accessoire3D& f = Acc(c);
        EXPECT_EQ(f.Is(Accessoire3D::kMiroir), s.miroir);
        EXPECT_NEAR(std::fmod(f.GetOrientation(), 360.0), s.angle, 1e-9);
        EXPECT_EQ(f.GetInsertPtType(), s.point);
        EXPECT_NEAR(f.GetDirX().x, s.miroir ? -x0.x : x0.x, 1e-6);
    }
    EXPECT_EQ(t->fCompteur, 0);
    // One mirror, undone alone.
    EXPECT_EQ(Choisir(ouv), 0);
    EXPECT_TRUE(Acc(c).Is(Accessoire3D::kMiroir));
    Annuler();
    EXPECT_FALSE(Acc(Frame(ouv)).Is(Accessoire3D::kMiroir));

    // The count carried over: another opening starts with its second step,
    // turned and mirrored.
    const uint32_t autre = Ouverture(80000);
    const uint32_t c2 = Poser(autre);
    ASSERT_NE(c2, 0u);
    auto* r = Outil<FoncRotHui>(1754);
    r->fCompteur = 0;
    EXPECT_EQ(Choisir(Ouvertures()[0]), 0);
    EXPECT_EQ(Choisir(autre), 0);
    EXPECT_NEAR(Acc(c2).GetOrientation(), 180.0, 1e-9);
    EXPECT_TRUE(Acc(c2).Is(Accessoire3D::kMiroir));
}

// 1758 turns the opening a quarter in its wall and the frame with it: the
// opening's width now runs upwards, the frame's Z axis along its old X.
TEST_F(PoseHui, QuarterTurnTurnsTheOpening) {
    const uint32_t c = Poser(ouv);
    ASSERT_NE(c, 0u);
    const XVecteur3 x0 = Acc(c).GetDirX();
    Outil<FoncRot2Hui>(1758);
    EXPECT_EQ(Choisir(ouv), 0);
    auto* o = static_cast<Ouv*>(base->GetElem(ouv));
    const XVecteur3 largeur = o->GetPtBas(1) - o->GetPtBas(0);
    base->Unlock();
    EXPECT_NEAR(largeur.x, 0, 1e-6);
    EXPECT_GT(std::fabs(largeur.z), 0);
    const XVecteur3 z = Acc(c).GetDirZ();
    EXPECT_NEAR(z.x / z.Norme(), x0.x / x0.Norme(), 1e-9);
    Annuler();
    o = static_cast<Ouv*>(base->GetElem(ouv));
    EXPECT_NEAR((o->GetPtBas(1) - o->GetPtBas(0)).z, 0, 1e-6);
    base->Unlock();
}

// No opening picked: message 159; an opening without frame: message 187,
// except for the removal and the taking, which say nothing. Nothing changes
// and the taking tool hands back to the previous one.
TEST_F(PoseHui, NothingPickedAndNoFrame) {
    struct Cas {
        int16_t commande;
        int16_t sansCadre;  // message, 0 none
    } cas[] = {{1751, 0}, {1752, 0}, {1753, 187}, {1754, 187}, {1758, 187},
               {1755, 187}, {1756, 187}, {1757, 187}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.commande);
        Outil<FoncPoseHui>(1750);
        Outil<FoncEffaceOuv>(c.commande);
        EXPECT_EQ(Clic(XPoint3(250000, 300000, 0)), 0);
        EXPECT_EQ(Message(), GetKivMessage(159));
        (*driver)->Drain();
        Outil<FoncEffaceOuv>(c.commande);
        EXPECT_EQ(Choisir(ouv), 0);
        if (c.sansCadre != 0) {
            EXPECT_EQ(Message(), GetKivMessage(c.sansCadre));
        } else {
            EXPECT_NE(Message(), GetKivMessage(187));
            EXPECT_NE(Message(), GetKivMessage(159));
        }
        EXPECT_EQ(Ouvertures().size(), 1u);
        EXPECT_EQ(doc->FonctionActive()->EstRepetitive(), c.commande != 1752);
    }
}

// The frame tools act on openings only: a group of 3D objects picked under
// the cursor is no opening, and its objects are neither removed, mirrored,
// turned nor swapped (message 159).
TEST_F(PoseHui, AGroupOfObjectsIsNoOpening) {
    Objet(XVecteur3(90000, 50000, 80000));
    Objets().fPointInsertion.Set(0);
    Outil<FoncPoseAcc>(1700);
    ASSERT_EQ(Clic(XPoint3(0, 300000, 0)), 0);
    const uint32_t objet = Cadres().back();
    const uint32_t groupe = kiv::database::Grouper(base, prefs->fElemParam, false, objet, 1, true);
    ASSERT_NE(groupe, 0u);
    ASSERT_EQ(Pere(objet), groupe);
    const uint32_t bib = Acc(objet).GetBibID();
    for (int16_t commande : {1751, 1752, 1753, 1754, 1755, 1756, 1757, 1758}) {
        SCOPED_TRACE(commande);
        Outil<FoncEffaceOuv>(commande);
        EXPECT_EQ(Choisir(groupe), 0);
        EXPECT_EQ(Message(), GetKivMessage(159));
        (*driver)->Drain();
        ASSERT_EQ(Cadres().size(), 1u);
        EXPECT_EQ(Cadres().back(), objet);
        EXPECT_FALSE(Acc(objet).Is(Accessoire3D::kMiroir));
        EXPECT_EQ(Acc(objet).GetBibID(), bib);
        EXPECT_FALSE(base->IsLocked());
    }
}

// 1752 copies the frame's library entry, layer, drawings and reference into
// the frame settings and not its scale; it is a one-shot tool.
TEST_F(PoseHui, TakingTheSettings) {
    const uint32_t c = Poser(ouv);
    ASSERT_NE(c, 0u);
    const uint32_t autre = Cadre(XVecteur3(50000, 5000, 50000), "autre.kiv");
    // Layer and drawings are those of the family's head, the wall.
    ElemBase* m = base->GetElem(mur);
    m->SetCalque(3);
    m->SetDrawingFlag(5, 1);
    base->GetElem(c)->SetReference(42);
    base->Unlock();
    ReglagesCadre().fDilatation.Set(3.0);
    ASSERT_EQ(ReglagesCadre().fHuisserie.Get(), autre);
    auto* t = Outil<FoncReprendHui>(1752);
    EXPECT_FALSE(t->EstRepetitive());
    EXPECT_EQ(Choisir(ouv), 0);
    EXPECT_EQ(ReglagesCadre().fHuisserie.Get(), Acc(c).GetBibID());
    EXPECT_NE(ReglagesCadre().fHuisserie.Get(), autre);
    EXPECT_EQ(ReglagesCadre().fCalque.Get(), 3);
    EXPECT_EQ(ReglagesCadre().fReference.Get(), 42);
    EXPECT_TRUE(ReglagesCadre().fDrawingFlags.IsOn(5));
    EXPECT_EQ(ReglagesCadre().fDilatation.Get(), 3.0);
}

// 1751 removes the opening's frames and keeps the edits recorded under the
// opening; one undo brings the frame back.
TEST_F(PoseHui, RemovingKeepsTheOpeningsEdits) {
    Historiques(true);
    Outil<FoncDeformerOuv>(1101);
    Survoler(XPoint3(319000, 0, 0));
    ASSERT_EQ(Clic(XPoint3(320000, 0, 0)), 0);
    Survoler(XPoint3(350000, 0, 0));
    ASSERT_EQ(Clic(XPoint3(350000, 0, 0)), 0);
    ASSERT_EQ(DuType(ElemType::kAction).size(), 1u);
    ASSERT_NE(Poser(ouv), 0u);

    Outil<FoncEffaceHui>(1751);
    EXPECT_EQ(Choisir(ouv), 0);
    EXPECT_TRUE(Cadres().empty());
    const auto o = Ouvertures();
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(DuType(ElemType::kAction).size(), 1u);
    EXPECT_NEAR(Etendue(o[0]).x1, 350000, 1e-6);
    Annuler();
    EXPECT_EQ(Cadres().size(), 1u);
}

// Without an undo snapshot the removal could not be taken back: 1751 then
// removes nothing and hands the failure to the framework.
TEST_F(PoseHui, RemovingStopsWhenTheSnapshotFails) {
    // A database that keeps no undo, holding a wall, an opening and a frame.
    BaseDD sans;
    ASSERT_EQ(sans.IBaseDD(nullptr, 0, 1), 0);
    BaseDD* document = base;
    base = &sans;
    const uint32_t m = Mur({0, 0, -100000}, {500000, 0, -100000});
    Cadre(XVecteur3(90000, 5000, 210000), "sans.kiv");
    const XPoint3 bas[4] = {
        {180000, -10000, -50000}, {320000, -10000, -50000}, {320000, 10000, -50000}, {180000, 10000, -50000}};
    const XPoint3 haut[4] = {
        {180000, -10000, 50000}, {320000, -10000, 50000}, {320000, 10000, 50000}, {180000, 10000, 50000}};
    Ouv* o = sans.Nouveau<Ouv>();
    ASSERT_NE(o, nullptr);
    o->IOuv(bas, haut, &sans, nullptr, 0, m);
    ASSERT_GE(sans.AjouterElement(o, 0, 0), 0);
    const uint32_t ouverture = o->GetID();
    sans.GetElem(m)->MiseAJourFamille(1);
    sans.Unlock();
    Accessoire3D* f = FoncPoseHui::NouveauCadre(sans, ReglagesCadre(), ouverture, Sur(ouverture, 1), false);
    ASSERT_NE(f, nullptr);
    ASSERT_GE(sans.AjouterElement(f, 0, 0), 0);
    sans.GetElem(ouverture)->MiseAJourFamille(1);
    sans.Unlock();
    ASSERT_EQ(Cadres().size(), 1u);

    FoncEffaceHui t;
    t.fDoc = doc;
    t.fBase = &sans;
    t.fOuvID = ouverture;
    EXPECT_NE(t.Do(), 0);
    EXPECT_EQ(Cadres().size(), 1u);
    EXPECT_EQ(t.GetNbClics(), 0);
    EXPECT_FALSE(sans.IsLocked());
    base = document;
}

// The frame editor the tests install: it sees the frame and, when it
// confirms, turns it by 90 degrees after one snapshot, as the dialog does.
struct EditeurCadre {
    static bool Editer(TKivDoc*, Accessoire3D& c) {
        vu = c.GetID();
        if (!confirmer)
            return false;
        if (c.GetBase() != nullptr)
            c.GetBase()->ReserveData();
        c.SetOrientation(90.0);
        c.Modified();
        return true;
    }
    static inline uint32_t vu = 0;
    static inline bool confirmer = false;
};

// 1753 opens the frame's editor on the frame of the opening chosen; what
// it confirms is one undo step, and nothing changes when it cancels.
TEST_F(PoseHui, EditingTheFrame) {
    Historiques(true);
    const uint32_t c = Poser(ouv);
    ASSERT_NE(c, 0u);
    SetEditeurHuisserie(&EditeurCadre::Editer);
    Outil<FoncEditHui>(1753);
    EditeurCadre::confirmer = false;
    EXPECT_EQ(Choisir(ouv), 0);
    EXPECT_EQ(EditeurCadre::vu, c);
    EXPECT_EQ(Acc(c).GetOrientation(), 0.0);

    EditeurCadre::confirmer = true;
    EditeurCadre::vu = 0;
    EXPECT_EQ(Choisir(ouv), 0);
    EXPECT_EQ(EditeurCadre::vu, c);
    EXPECT_NEAR(Acc(c).GetOrientation(), 90.0, 1e-9);
    Annuler();
    EXPECT_EQ(Acc(Frame(ouv)).GetOrientation(), 0.0);
    SetEditeurHuisserie(nullptr);
}

}  // namespace
