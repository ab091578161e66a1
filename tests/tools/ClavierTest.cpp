// The keys of the drawing as a user types them in the drawing view: the
// switches, the hidden-line display, saved view states, and the arrows that
// turn the observer plainly while held and redraw once when let go.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "fakes/MaisonGrille.h"
#include "platform/qt/InputState.h"
#include "tools/VueHarness.h"
#include "values/PersParam.h"
#include "values/Trame.h"
#include "views/EnvListe.h"
#include "views/EnvironnementTrv.h"

namespace {

class Clavier : public VueHarness {
protected:
    void SetUp() override {
        VueHarness::SetUp();
        DocumentFixture::Vue(doc)->BecomeTarget();
    }
    // A press of an arrow key, repeated or not, without its release.
    void Appuyer(int qtKey, bool repete) {
        QKeyEvent e(QEvent::KeyPress, qtKey, Qt::NoModifier, QString(), repete);
        QApplication::sendEvent(V(), &e);
    }
    void Relacher(int qtKey, bool repete) {
        QKeyEvent e(QEvent::KeyRelease, qtKey, Qt::NoModifier, QString(), repete);
        QApplication::sendEvent(V(), &e);
    }
    TKiVView* V() { return DocumentFixture::Vue(doc); }
};

// Each switch key flips its switch, upper and lower case alike; 'Y' is no
// key of the drawing.
TEST_F(Clavier, SwitchKeysFlipTheirSwitches) {
    PrefSnap& s = *prefs->fPrefSnap;
    const struct {
        int qt;
        const char* texte;
        uint8_t* octet;
    } cas[] = {
        {Qt::Key_D, "D", &s.fSwitch[PrefSnap::kHist]},        {Qt::Key_D, "d", &s.fSwitch[PrefSnap::kHist]},
        {Qt::Key_S, "S", &s.fSwitch[PrefSnap::kSnap]},        {Qt::Key_S, "s", &s.fSwitch[PrefSnap::kSnap]},
        {Qt::Key_K, "k", &s.fSwitch[PrefSnap::kSnapExtremite]}, {Qt::Key_I, "I", &s.fSwitch[PrefSnap::kSnapGreen1]},
        {Qt::Key_Y, "y", &s.fSwitch[PrefSnap::kSnapGreen2]},  {Qt::Key_X, "x", &s.fSwitch[PrefSnap::kXSnap]},
        {Qt::Key_O, "O", &s.fSwitch[PrefSnap::kOSnap]},       {Qt::Key_P, "p", &s.fSwitch[PrefSnap::kPSnap]},
        {Qt::Key_L, "L", &s.fSwitch[PrefSnap::kLSnap]},       {Qt::Key_Z, "z", &s.fSwitch[PrefSnap::kZSnap]},
        {Qt::Key_V, "V", &s.fSwitch[PrefSnap::kVSnap]},       {Qt::Key_G, "g", &prefs->fTrame->fCalage},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        const uint8_t avant = *c.octet;
        Touche(c.qt, c.texte);
        EXPECT_NE(*c.octet, avant);
    }
    const PrefSnap avant = s;
    Touche(Qt::Key_Y, "Y");
    for (int i = 0; i < PrefSnap::kNbSwitches; ++i)
        EXPECT_EQ(s.fSwitch[i], avant.fSwitch[i]) << i;
}

// 'H' goes round the hidden-line display: off, perspective, section, off.
TEST_F(Clavier, HGoesRoundTheHiddenLineDisplay) {
    PersParam& p = *prefs->fPersParam;
    p.fAffichePers = 0;
    const struct {
        uint8_t affiche, coupe;
    } etats[] = {{1, 0}, {1, 1}, {0, 1}};
    for (const auto& e : etats) {
        Touche(Qt::Key_H, "h");
        EXPECT_EQ(p.fAffichePers, e.affiche);
        EXPECT_EQ(p.GetCoupe(), e.coupe);
    }
}

// The hidden-line display turned on: the view's next redraw is the
// hidden-line run, posted from the paint and shown; drawn again, the view
// shows the result it has without a second run. Off again, the view draws
// the database.
TEST_F(Clavier, TurningTheHiddenLineDisplayOnRedrawsThroughARun) {
    maison::Remplit(*base, 1);
    Touche(Qt::Key_7, "7");
    PersParam& p = *prefs->fPersParam;
    ASSERT_EQ(p.fAffichePers, 0);
    V()->repaint();
    Attendre();
    EXPECT_FALSE(doc->HasMemoirePers());
    EXPECT_FALSE(d->IsPers());

    Commande(31042);
    V()->repaint();
    Attendre();
    EXPECT_EQ(p.fAffichePers, 1);
    EXPECT_TRUE(doc->HasMemoirePers());
    EXPECT_TRUE(d->IsPers());
    V()->repaint();
    EXPECT_FALSE(doc->fCalculPersDemande);

    Commande(31041);  // the section display
    Commande(31057);  // off
    V()->repaint();
    Attendre();
    EXPECT_EQ(p.fAffichePers, 0);
    EXPECT_FALSE(doc->fCalculPersDemande);
}

// '*', '-' and '+' apply the first three saved view states in their sorted
// order; a missing one changes nothing.
TEST_F(Clavier, StarMinusAndPlusApplySavedViewStates) {
    auto* liste = static_cast<EnvListe*>(base->GetListeEnvTrv());
    ASSERT_NE(liste, nullptr);
    auto etat = [](const char* nom, int32_t den) {
        EnvironnementTrv e;
        e.IEnvironnementTrv(nom);
        e.SetOrigineFenetre(XPoint2(den, -den));
        e.SetEchelle(1, den);
        e.SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 0, 1000));
        e.SetCible(XPoint3(0, 0, 0));
        e.SetObs(XPoint3(0, 0, 1000));
        e.SetTypeProj(0);
        return e;
    };
    liste->AjouterEnv(etat("A", 50));
    liste->AjouterEnv(etat("B", 200));
    liste->Unlock();
    const struct {
        int qt;
        const char* texte;
        int32_t den;
    } cas[] = {{Qt::Key_Asterisk, "*", 50}, {Qt::Key_Minus, "-", 200}, {Qt::Key_Plus, "+", 200}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        Touche(c.qt, c.texte);
        XPoint2 o;
        int32_t num = 0, den = 0;
        d->GetEchelle(&o, &num, &den);
        EXPECT_EQ(den / std::max(num, 1), c.den);
    }
}

// Held, an arrow turns the view at each repeat with a plain redraw, the
// first press leaving its redraw to the release; the release redraws once
// through the hidden-line run the display asks for.
TEST_F(Clavier, AHeldArrowTurnsPlainlyAndItsReleaseRedrawsOnce) {
    maison::Remplit(*base, 1);
    Touche(Qt::Key_7, "7");
    PersParam& p = *prefs->fPersParam;
    p.fAffichePers = 1;
    p.SetCoupe(0);
    // The hidden lines of the view as it is, shown.
    ASSERT_EQ(doc->CalculPers(), TKivDoc::kPersFait);
    ASSERT_TRUE(d->IsPers());
    XPoint3 obs = d->GetCurrentPhoto().GetObs();
    const int32_t traces = V()->NbTraces();

    Appuyer(Qt::Key_Right, false);
    EXPECT_NE(d->GetCurrentPhoto().GetObs(), obs);
    // What was computed for the view before it turned is no longer shown.
    EXPECT_FALSE(d->IsPers());
    EXPECT_EQ(V()->NbTraces(), traces);
    for (int i = 1; i <= 3; ++i) {
        obs = d->GetCurrentPhoto().GetObs();
        Relacher(Qt::Key_Right, true);
        Appuyer(Qt::Key_Right, true);
        EXPECT_NE(d->GetCurrentPhoto().GetObs(), obs);
        EXPECT_EQ(V()->NbTraces(), traces + i);
        EXPECT_EQ(doc->fPremierAppui, 0);
    }
    (*driver)->Drain();
    EXPECT_FALSE(doc->HasMemoirePers());
    EXPECT_EQ(p.fAffichePers, 1);
    EXPECT_EQ(TKivDoc::gCompteurFleches, 4);

    Relacher(Qt::Key_Right, false);
    (*driver)->Drain();
    EXPECT_EQ(TKivDoc::gCompteurFleches, 0);
    EXPECT_TRUE(doc->HasMemoirePers());
    EXPECT_TRUE(d->IsPers());
    EXPECT_FALSE(doc->fCalculPersDemande);
}

}  // namespace
