// The slider, the stepper and the changing static text.
#include <gtest/gtest.h>

#include <QSlider>
#include <QSpinBox>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "Fenetres.h"
#include "interface/BChangeStaticText.h"
#include "interface/BSlider.h"
#include "interface/BUpDownControl.h"
#include "interface/UBItem.h"
#include "platform/Clock.h"
#include "platform/FourCharCode.h"
#include "platform/ResourceCatalogue.h"
#include "values/EValue.h"

namespace {

using kiv::platform::FourCharCode;

constexpr const char* kFenetre = R"(template 9002 'TEST' 'wind' 0 0 300 120 text "Sliders"
view 'slid' 'bsli' 4 4 200 20
view 'step' 'budc' 4 30 80 22
view 'chst' 'bcst' 4 60 200 16
)";

int gAppels = 0;
void Compte(kiv::qt::TView*) { ++gAppels; }

// A real slider is logarithmic: 1.0 sits at 0, position 10 stores e; the
// stored value keeps within the value's limits. A value of 0 or below sits
// at the lowest position.
TEST(BSlider, ARealSliderIsLogarithmicWithinTheValuesLimits) {
    auto w = FenetreDe(kFenetre);
    auto* s = dynamic_cast<BSlider*>(w->FindSubView(FourCharCode("slid")));
    ASSERT_NE(s, nullptr);
    EReel r(1.0);
    gAppels = 0;
    ASSERT_EQ(ISlider(w.get(), FourCharCode("slid"), &r, &Compte), 0);
    EXPECT_EQ(s->Minimum(), -50);
    EXPECT_EQ(s->Maximum(), 50);
    EXPECT_EQ(s->Value(), 0);
    EXPECT_EQ(gAppels, 0);  // binding is not a move
    s->Slider()->setValue(10);
    EXPECT_DOUBLE_EQ(r.Get(), std::exp(1.0));
    EXPECT_EQ(gAppels, 1);
    r.SetLimits(0.5, 2);
    s->Slider()->setValue(20);
    EXPECT_EQ(r.Get(), 2);
    s->Slider()->setValue(-50);
    EXPECT_EQ(r.Get(), 0.5);
    EXPECT_EQ(r.Min(), 0.5);  // the limits stay
    EXPECT_EQ(r.Max(), 2);

    const std::map<double, int32_t> positions = {
        {std::exp(1.0), 10}, {1e-9, -50}, {1e9, 50}, {0.0, -50}, {-3.0, -50},
        {std::numeric_limits<double>::quiet_NaN(), -50}, {std::numeric_limits<double>::infinity(), 50}};
    for (const auto& [v, p] : positions) {
        EReel x(v);
        s->Init(&x, nullptr);
        EXPECT_EQ(s->Value(), p) << v;
    }
}

// A whole-number slider runs over the value's limits and stores its
// position as it is.
TEST(BSlider, AWholeNumberSliderRunsOverTheValuesLimits) {
    auto w = FenetreDe(kFenetre);
    auto* s = dynamic_cast<BSlider*>(w->FindSubView(FourCharCode("slid")));
    ELong n(30);
    n.SetLimits(10, 100);
    s->Init(&n, nullptr);
    EXPECT_EQ(s->Minimum(), 10);
    EXPECT_EQ(s->Maximum(), 100);
    EXPECT_EQ(s->Value(), 30);
    s->Slider()->setValue(77);
    EXPECT_EQ(n.Get(), 77);
    n.Set(40);
    s->RestoreValue();
    EXPECT_EQ(s->Value(), 40);
}

// The stepper writes its number into the value as it stands and calls
// back; it cannot step beyond the value's limits.
TEST(BUpDownControl, TheStepperWritesItsNumberAndCallsBack) {
    auto w = FenetreDe(kFenetre);
    auto* u = dynamic_cast<BUpDownControl*>(w->FindSubView(FourCharCode("step")));
    ASSERT_NE(u, nullptr);
    EShort s(3);
    s.SetLimits(1, 12);
    gAppels = 0;
    ASSERT_EQ(IUpDownControl(w.get(), FourCharCode("step"), &s, &Compte), 0);
    EXPECT_EQ(u->Value(), 3);
    u->Spin()->stepUp();
    EXPECT_EQ(s.Get(), 4);
    EXPECT_EQ(gAppels, 1);
    u->Spin()->setValue(40);
    EXPECT_EQ(s.Get(), 12);
    EULong l(7);
    u->Init(&l, nullptr);
    u->Spin()->stepDown();
    EXPECT_EQ(l.Get(), 6u);
    u->Init(nullptr, nullptr);
    EXPECT_EQ(u->StoreValue(), 0);
}

class Catalogue : public kiv::platform::ResourceCatalogue {
public:
    std::optional<std::vector<std::string>> StringList(int16_t id) override {
        if (id != 500) return std::nullopt;
        return std::vector<std::string>{"one", "two"};
    }
};

// A changing text of period 3 shows its next string at most every 180
// ticks, and after its last string shows no new one for a period before
// starting again.
TEST(BChangeStaticText, TheTextChangesOncePerPeriodAndRestsAfterItsLastString) {
    auto w = FenetreDe(kFenetre);
    auto* t = dynamic_cast<BChangeStaticText*>(w->FindSubView(FourCharCode("chst")));
    ASSERT_NE(t, nullptr);
    kiv::platform::ManualClock horloge;
    horloge.micros = 1000000000;
    Catalogue catalogue;
    kiv::platform::SetClock(&horloge);
    kiv::platform::SetResourceCatalogue(&catalogue);
    BChangeStaticText::gDernierChangement = horloge.Ticks();
    t->Init(500, 3);
    const auto tick = [&](int n) { horloge.Advance(uint64_t(n) * 1000000 / 60); };
    std::vector<std::string> vus;
    for (int i = 0; i < 4 * 180; i += 30) {
        tick(30);
        t->DoIdle();
        if (vus.empty() || vus.back() != t->Text() + "@" + std::to_string(t->Index())) vus.push_back(t->Text() + "@" + std::to_string(t->Index()));
    }
    // 180 ticks: "one"; 360: "two"; 540: nothing new, back to the first;
    // 720: "one" again.
    EXPECT_EQ(vus, (std::vector<std::string>{"@1", "one@2", "two@3", "two@1", "one@2"}));
    kiv::platform::SetClock(nullptr);
    kiv::platform::SetResourceCatalogue(nullptr);
}

}  // namespace
