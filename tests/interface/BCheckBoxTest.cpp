// The two-state and one-shot controls: check boxes on a byte or on one bit
// of a word, radio buttons on a shared long or on the drawing's clip mode,
// push buttons, and the disclosure triangle that folds part of a window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <vector>

#include "DocumentFixture.h"
#include "Fenetres.h"
#include "interface/BButton.h"
#include "interface/BCheckBox.h"
#include "interface/BRadio.h"
#include "interface/TKiVDisclosureTriangle.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "views/TDessin.h"

namespace {

using kiv::platform::FourCharCode;
using kiv::qt::TView;

constexpr const char* kChoix = R"(template 9020 'TEST' 'wind' 0 0 300 200 text "Choices"
view 'flag' 'bchk' 4 4 120 20 text "Flag"
view 'bit3' 'bckf' 4 28 120 20 text "Bit"
view 'grp1' 'view' 130 0 160 100
view 'rad0' 'brad' 4 4 120 20 in 'grp1' text "Zero"
view 'rad1' 'brad' 4 28 120 20 in 'grp1' text "One"
view 'rad2' 'brad' 4 52 120 20 in 'grp1' text "Two"
view 'push' 'bbut' 4 60 80 22 text "Push"
view 'clip' 'view' 0 110 300 80
view 'clpn' 'bra1' 4 4 90 20 in 'clip' text "None"
view 'clpc' 'bra1' 100 4 90 20 in 'clip' text "Cut"
view 'clps' 'bra1' 200 4 90 20 in 'clip' text "Section"
)";

std::vector<TView*> gRappels;
void Rappel(TView* v) {
    gRappels.push_back(v);
}

template <class C>
C* Controle(kiv::qt::TWindow& w, const char (&id)[5]) {
    return dynamic_cast<C*>(w.FindSubView(FourCharCode(id)));
}

// A byte holding anything but 0 shows on and is stored back as 1; a click
// stores and calls back once.
TEST(BCheckBox, AByteOtherThanZeroShowsOnAndStoresOne) {
    auto w = FenetreDe(kChoix);
    unsigned char octet = 7;
    gRappels.clear();
    ASSERT_EQ(IBCheckBox(w.get(), FourCharCode("flag"), &octet, &Rappel), 0);
    auto* c = Controle<BCheckBox>(*w, "flag");
    EXPECT_TRUE(c->Checked());
    EXPECT_EQ(c->StoreValue(), 1);
    EXPECT_EQ(octet, 1);
    c->Box()->click();
    EXPECT_EQ(octet, 0);
    EXPECT_EQ(gRappels, std::vector<TView*>{c});
    octet = 1;
    UpdateValue(w.get(), 0);
    EXPECT_TRUE(c->Checked());
    // Unbound, nothing is stored.
    BCheckBox libre;
    EXPECT_EQ(libre.StoreValue(), 0);
}

// One bit of a 16- or 32-bit word: the other bits stay; a bit beyond a
// 16-bit word never shows on and never changes it; a size other than 2 or
// 4 changes nothing.
TEST(BCheckBox, ABitBoxChangesItsBitAloneAndNothingBeyondTheWord) {
    auto w = FenetreDe(kChoix);
    auto* c = Controle<BCheckBoxField>(*w, "bit3");
    ASSERT_NE(c, nullptr);
    const struct {
        uint32_t mot;
        int16_t bit, taille;
        bool montre;
        uint32_t apresOff, apresOn;
    } cas[] = {
        {0x0008, 3, 2, true, 0x0000, 0x0008},
        {0xFFFF, 3, 2, true, 0xFFF7, 0xFFFF},
        {0xFFFF, 16, 2, false, 0xFFFF, 0xFFFF},
        {0xFFFF, 19, 2, false, 0xFFFF, 0xFFFF},
        {0x00080000, 19, 4, true, 0x00000000, 0x00080000},
        {0x80000000, 63, 4, true, 0x00000000, 0x80000000},  // modulo 32
        {0x0008, 3, 3, false, 0x0008, 0x0008},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << k.mot << " bit " << std::dec << k.bit << " size " << k.taille);
        uint32_t mot = k.mot;
        ASSERT_EQ(IBCheckBoxField(w.get(), FourCharCode("bit3"), &mot, k.bit, k.taille, nullptr),
                  0);
        EXPECT_EQ(c->Checked(), k.montre);
        c->SetChecked(false);
        EXPECT_EQ(c->StoreValue(), 1);
        EXPECT_EQ(mot, k.apresOff);
        c->SetChecked(true);
        c->StoreValue();
        EXPECT_EQ(mot, k.apresOn);
    }
    // A 2-byte word next to other data leaves that data alone.
    struct {
        uint16_t mot = 0;
        uint16_t voisin = 0xABCD;
    } paire;
    ASSERT_EQ(IBCheckBoxField(w.get(), FourCharCode("bit3"), &paire.mot, 15, 2, nullptr), 0);
    c->Box()->click();
    EXPECT_EQ(paire.mot, 0x8000);
    EXPECT_EQ(paire.voisin, 0xABCD);
}

// A click on the second of three radios writes its number and calls back
// once; a refresh after the long changed shows the new one alone.
TEST(BRadio, ARadioWritesItsNumberAndARefreshFollowsTheLong) {
    auto w = FenetreDe(kChoix);
    int32_t choix = 0;
    gRappels.clear();
    for (int32_t i = 0; i < 3; ++i) {
        const char id[5] = {'r', 'a', 'd', char('0' + i), 0};
        ASSERT_EQ(IBRadio(w.get(), FourCharCode(id), &choix, i, &Rappel), 0);
    }
    auto* r0 = Controle<BRadio>(*w, "rad0");
    auto* r1 = Controle<BRadio>(*w, "rad1");
    auto* r2 = Controle<BRadio>(*w, "rad2");
    EXPECT_TRUE(r0->Checked());
    r1->Radio()->click();
    EXPECT_EQ(choix, 1);
    EXPECT_EQ(gRappels, std::vector<TView*>{r1});
    EXPECT_FALSE(r0->Checked());
    // A click on the button already on keeps it on.
    r1->Radio()->click();
    EXPECT_TRUE(r1->Checked());
    EXPECT_EQ(choix, 1);
    choix = 2;
    UpdateValue(w.get(), 0);
    EXPECT_FALSE(r0->Checked());
    EXPECT_FALSE(r1->Checked());
    EXPECT_TRUE(r2->Checked());
    // Only an identifier asked for is refreshed.
    choix = 0;
    UpdateValue(w.get(), FourCharCode("rad1"));
    EXPECT_TRUE(r2->Checked());
}

// A push button calls back for every event it is handed, after sending
// its command.
TEST(BButton, ThePushButtonCallsBackForEveryEvent) {
    auto w = FenetreDe(kChoix);
    gRappels.clear();
    ASSERT_EQ(IButton(w.get(), FourCharCode("push"), &Rappel), 0);
    auto* b = Controle<BButton>(*w, "push");
    b->Button()->click();
    b->DoEvent(kiv::qt::kCheckBoxHit);
    b->DoEvent(0);
    EXPECT_EQ(gRappels.size(), 3u);
    EXPECT_EQ(IButton(w.get(), FourCharCode("flag"), &Rappel), 1);
}

class Clip : public DocumentFixture {};

// The clip radios switch the drawing's clip mode, recompute the clip
// volume and redraw; drawn again, they show a mode set elsewhere.
TEST_F(Clip, AClipRadioSetsTheDrawingsModeAndShowsItWhenDrawn) {
    TKivDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    TDessin* dessin = doc->GetDessin();
    ASSERT_NE(dessin, nullptr);
    auto w = FenetreDe(kChoix, doc);
    dessin->SetTypeClip(0);
    auto* n = Controle<BRadio1>(*w, "clpn");
    auto* s = Controle<BRadio1>(*w, "clps");
    n->RestoreValue();
    s->RestoreValue();
    EXPECT_TRUE(n->Checked());
    EXPECT_FALSE(s->Checked());
    const int32_t traces = Vue(doc)->NbTraces();
    s->Radio()->click();
    EXPECT_EQ(dessin->GetTypeClip(), 3);
    EXPECT_GT(Vue(doc)->NbTraces(), traces);
    // Set elsewhere: the buttons show it when they are drawn.
    w->show();
    QApplication::processEvents();
    dessin->SetTypeClip(2);
    auto* c = Controle<BRadio1>(*w, "clpc");
    c->Radio()->repaint();
    s->Radio()->repaint();
    EXPECT_TRUE(c->Checked());
    EXPECT_FALSE(s->Checked());
    // Refreshing the window does the same.
    dessin->SetTypeClip(0);
    UpdateValue(w.get(), 0);
    EXPECT_TRUE(n->Checked());
    w->hide();
    // Without a document nothing is stored.
    auto seul = FenetreDe(kChoix);
    EXPECT_EQ(Controle<BRadio1>(*seul, "clps")->StoreValue(), 0);
}

constexpr const char* kPli = R"(template 9021 'TEST' 'wind' 0 0 300 220 text "Fold"
view 'dis1' 'bdit' 4 4 16 16 text "closed"
view 'dis2' 'view' 0 24 300 100
view 'inne' 'view' 0 0 300 100 in 'dis2'
view 'core' 'view' 0 0 300 100 in 'inne'
view 'fld1' 'bevl' 8 8 100 20 in 'core'
view 'fld2' 'bevl' 8 40 100 20 in 'core' hidden
view 'low1' 'butn' 8 140 80 22 text "Below"
view 'low2' 'text' 100 190 80 18 text "Bottom"
view 'side' 'text' 200 4 80 18 text "Beside"
)";

// Closed at creation, the window opens shorter by the part's height with
// what lay below moved up; opening gives the template's layout back.
TEST(TKiVDisclosureTriangle, AClosedTriangleFoldsItsPartAndOpeningRestoresTheLayout) {
    auto ouvert = FenetreDe(
        std::string(kPli).replace(std::string(kPli).find("text \"closed\""), 13, "text \"open\""));
    auto w = FenetreDe(kPli);
    auto* t = Controle<TKiVDisclosureTriangle>(*w, "dis1");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetModifiedView(), w->FindSubView(FourCharCode("dis2")));
    EXPECT_EQ(t->OpenHeight(), 100);
    EXPECT_EQ(w->height(), ouvert->height() - 100);
    EXPECT_EQ(w->FindSubView(FourCharCode("low1"))->y(), 40);
    EXPECT_EQ(w->FindSubView(FourCharCode("side"))->y(), 4);
    EXPECT_EQ(w->FindSubView(FourCharCode("dis2"))->height(), 0);
    EXPECT_TRUE(w->FindSubView(FourCharCode("fld1"))->isHidden());
    EXPECT_FALSE(w->FindSubView(FourCharCode("core"))->isEnabled());

    // A click turns it over and unfolds.
    QMouseEvent clic(QEvent::MouseButtonPress, QPointF(8, 8), QPointF(8, 8), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(t, &clic);
    EXPECT_TRUE(t->IsDisclosed());
    EXPECT_EQ(w->size(), ouvert->size());
    const char ids[][5] = {"dis1", "dis2", "inne", "core", "fld1", "fld2", "low1", "low2", "side"};
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        TView* a = w->FindSubView(FourCharCode(id));
        TView* b = ouvert->FindSubView(FourCharCode(id));
        EXPECT_EQ(a->geometry(), b->geometry());
        EXPECT_EQ(a->isHidden(), b->isHidden());
        EXPECT_EQ(a->isEnabled(), b->isEnabled());
    }
    // And folds again.
    QApplication::sendEvent(t, &clic);
    EXPECT_FALSE(t->IsDisclosed());
    EXPECT_EQ(w->height(), ouvert->height() - 100);
}

}  // namespace
