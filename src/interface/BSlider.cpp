/*
 * Binds a slider to an EValue in both directions. RestoreValue sets range and position from the
 * value, StoreValue does the reverse, and a move stores first and then calls the callback. The
 * flag fPlace keeps the program's own moves from being stored.
 */
#include "interface/BSlider.h"

#include <QSlider>

#include <algorithm>
#include <cmath>

#include "values/EValue.h"

BSlider::BSlider() {
    QObject::connect(Slider(), &QSlider::valueChanged, Slider(), [this](int) {
        if (!fPlace) DoEvent();
    });
}

int32_t BSlider::PositionLog(double v) {
    if (!(v > 0)) return kMinLog;
    // For example 2 gives 6.93, rounded to 7, and 0.001 gives -69, held at -50.
    return static_cast<int32_t>(std::lround(std::clamp(10 * std::log(v), double(kMinLog), double(kMaxLog))));
}

void BSlider::Init(EValue* value, BItemProc callback) {
    fValue = value;
    RestoreValue();
    fProc = callback;
}

void BSlider::RestoreValue() {
    if (fValue == nullptr) return;
    // SetRange and SetValue can both emit valueChanged, which would write a rounded position back
    // into the value.
    fPlace = true;
    if ((fValue->GetType() & EValue::kMasqueType) == EValue::kTypeLong) {
        // The slider's own range is 32-bit: an unsigned value's upper half
        // cannot be reached.
        int64_t n = 0;
        LitEntier(fValue, n);
        SetRange(PositionBornee(fValue->Min()), PositionBornee(fValue->Max()));
        SetValue(PositionBornee(double(n)));
    } else {
        SetRange(kMinLog, kMaxLog);
        auto* r = dynamic_cast<EReel*>(fValue);
        SetValue(PositionLog(r != nullptr ? r->Get() : 0));
    }
    fPlace = false;
    update();
}

uint8_t BSlider::StoreValue() {
    if (fValue == nullptr) return 0;
    const int32_t p = Value();
    if ((fValue->GetType() & EValue::kMasqueType) == EValue::kTypeLong) {
        EcritEntier(fValue, p);
    } else if (auto* r = dynamic_cast<EReel*>(fValue)) {
        // Position 10 gives e^1, about 2.718, before the value's own limits apply.
        const double x = std::clamp(std::exp(p / 10.0), fValue->Min(), fValue->Max());
        r->Set(x);
    }
    return 1;
}

void BSlider::DoEvent() {
    StoreValue();
    if (fProc != nullptr) fProc(this);
}
