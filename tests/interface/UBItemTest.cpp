// The binding model: the registered classes, the helpers that find a
// control by its identifier and bind it, and UpdateValue.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <QLineEdit>

#include "Fenetres.h"
#include "fakes/LiaisonStricte.h"
#include "interface/BChangeStaticText.h"
#include "interface/BEditVal.h"
#include "interface/BSlider.h"
#include "interface/BUpDownControl.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/qt/ClassRegistry.h"
#include "platform/qt/TControl.h"
#include "values/EValue.h"

namespace {

using kiv::platform::FourCharCode;
using kiv::qt::TView;

constexpr const char* kFenetre = R"(template 9000 'TEST' 'wind' 0 0 300 200 text "Test"
view 'stat' 'text' 4 4 100 16 text "Label"
view 'name' 'bevl' 4 24 100 20
view 'grp1' 'view' 0 50 300 150
view 'nm01' 'bevl' 4 4 100 20 in 'grp1'
view 'grp2' 'view' 0 30 300 100 in 'grp1'
view 'deep' 'bevl' 4 4 100 20 in 'grp2'
view 'nm02' 'view' 110 4 100 40 in 'grp2'
view 'nam2' 'bevl' 0 0 100 20 in 'nm02'
view 'slid' 'bsli' 4 60 100 20 in 'grp2'
view 'step' 'budc' 120 60 60 20 in 'grp2'
view 'chst' 'bcst' 200 60 60 20 in 'grp2'
)";

// The template format wants distinct identifiers: the views that share
// 'name' get it once made.
std::unique_ptr<kiv::qt::TWindow> Fenetre() {
    auto w = FenetreDe(kFenetre);
    for (const uint32_t id : {FourCharCode("nm01"), FourCharCode("nm02")})
        if (TView* v = w->FindSubView(id)) v->SetIdentifier(FourCharCode("name"));
    return w;
}

std::string Texte(TView* v) { return dynamic_cast<BEditVal*>(v)->Edit()->text().toStdString(); }

// Each registered signature makes its own class, ready to be bound.
TEST(UBItem, TheLaunchRegistersEveryControlClassOnce) {
    auto w = Fenetre();
    ASSERT_TRUE(UBItemInitialise());
    auto& registre = kiv::qt::ClassRegistry::Get();
    const struct {
        uint32_t signature;
        bool (*estDeLaClasse)(TView*);
    } classes[] = {
        {kSignatureBEditVal, [](TView* v) { return dynamic_cast<BEditVal*>(v) != nullptr; }},
        {kSignatureBUpDownControl, [](TView* v) { return dynamic_cast<BUpDownControl*>(v) != nullptr; }},
        {kSignatureBChangeStaticText, [](TView* v) { return dynamic_cast<BChangeStaticText*>(v) != nullptr; }},
        {kSignatureBSlider, [](TView* v) { return dynamic_cast<BSlider*>(v) != nullptr; }},
        {FourCharCode("btbv"), [](TView* v) { return v != nullptr; }},
    };
    for (const auto& c : classes) {
        std::unique_ptr<TView> v(registre.Make(c.signature));
        ASSERT_NE(v, nullptr) << LiaisonStricte::Code(c.signature);
        EXPECT_TRUE(c.estDeLaClasse(v.get())) << LiaisonStricte::Code(c.signature);
        EXPECT_EQ(v->Signature(), c.signature);
    }
    // A second run registers nothing again.
    registre.Unregister(kSignatureBEditVal);
    TInterface_AtLaunch();
    EXPECT_FALSE(registre.Has(kSignatureBEditVal));
    registre.Register(kSignatureBEditVal, [] { return new BEditVal(); });
}

// A helper on a missing identifier, on the static text or on a control of
// another class answers 1 and leaves the view as it was.
TEST(UBItem, AHelperThatFindsNoControlOfItsClassAnswersOneAndBindsNothing) {
    auto w = Fenetre();
    EReel r(2.5);
    auto* stat = dynamic_cast<kiv::qt::TStaticText*>(w->FindSubView(FourCharCode("stat")));
    ASSERT_NE(stat, nullptr);
    EXPECT_EQ(IEdit(w.get(), FourCharCode("none"), &r, nullptr), 1);
    EXPECT_EQ(IEdit(w.get(), FourCharCode("stat"), &r, nullptr), 1);
    EXPECT_EQ(ISlider(w.get(), FourCharCode("stat"), &r, nullptr), 1);
    EXPECT_EQ(IUpDownControl(w.get(), FourCharCode("deep"), &r, nullptr), 1);
    EXPECT_EQ(ISlider(w.get(), FourCharCode("step"), &r, nullptr), 1);
    EXPECT_EQ(IStatic(w.get(), FourCharCode("deep"), "x"), 1);
    EXPECT_EQ(stat->Text(), "Label");
    EXPECT_EQ(Texte(w->FindSubView(FourCharCode("deep"))), "");
    EXPECT_EQ(dynamic_cast<BUpDownControl*>(w->FindSubView(FourCharCode("step")))->GetValue(), nullptr);

    // Found and of its class: bound, shown, 0.
    EXPECT_EQ(IEdit(w.get(), FourCharCode("deep"), &r, nullptr), 0);
    EXPECT_EQ(Texte(w->FindSubView(FourCharCode("deep"))), "2.500000");
    EXPECT_EQ(IStatic(w.get(), FourCharCode("stat"), "Width"), 0);
    EXPECT_EQ(stat->Text(), "Width");
}

// UpdateValue with 0 refreshes every edit field at any depth; with an
// identifier only the fields of that identifier, wherever they lie, the
// fields inside another view of that identifier included.
TEST(UBItem, UpdateValueRefreshesTheListedControlsOfAnIdentifierAtAnyDepth) {
    auto w = Fenetre();
    ELong a(1), b(2), c(3), d(4);
    ASSERT_EQ(IEdit(w.get(), FourCharCode("name"), &a, nullptr), 0);  // the first one
    auto* groupe = w->FindSubView(FourCharCode("grp1"));
    ASSERT_EQ(IEdit(groupe, FourCharCode("name"), &b, nullptr), 0);
    ASSERT_EQ(IEdit(w.get(), FourCharCode("deep"), &c, nullptr), 0);
    ASSERT_EQ(IEdit(w.get(), FourCharCode("nam2"), &d, nullptr), 0);
    a.Set(10);
    b.Set(20);
    c.Set(30);
    d.Set(40);

    UpdateValue(w.get(), FourCharCode("name"));
    EXPECT_EQ(Texte(w->FindSubView(FourCharCode("name"))), "10");
    EXPECT_EQ(Texte(groupe->FindSubView(FourCharCode("name"))), "20");
    EXPECT_EQ(Texte(w->FindSubView(FourCharCode("deep"))), "3");
    // Inside the plain view 'name', only a field named 'name' would be
    // refreshed.
    EXPECT_EQ(Texte(w->FindSubView(FourCharCode("nam2"))), "4");

    UpdateValue(w.get(), 0);
    EXPECT_EQ(Texte(w->FindSubView(FourCharCode("deep"))), "30");
    EXPECT_EQ(Texte(w->FindSubView(FourCharCode("nam2"))), "40");
}

// The strict mode fails a test on a control a window lacks, unless it was
// declared absent.
TEST(UBItem, StrictModeFailsOnAMissingControlUnlessDeclaredAbsent) {
    auto w = Fenetre();
    EReel r;
    EXPECT_NONFATAL_FAILURE(
        {
            LiaisonStricte strict;
            IEdit(w.get(), FourCharCode("none"), &r, nullptr);
        },
        "binding of 'none' to a 'bevl' found no view");
    EXPECT_NONFATAL_FAILURE(
        {
            LiaisonStricte strict;
            IEdit(w.get(), FourCharCode("stat"), &r, nullptr);
        },
        "found a 'text'");
    LiaisonStricte strict({FourCharCode("none")});
    EXPECT_EQ(IEdit(w.get(), FourCharCode("none"), &r, nullptr), 1);
    EXPECT_EQ(IEdit(w.get(), FourCharCode("deep"), &r, nullptr), 0);
}

}  // namespace
