/*
 * Rotates a label through a string list by polling the clock from a timer. Each poll compares the
 * time with one stamp common to all instances, so the first label to find its period over takes
 * the turn and makes the others wait again.
 */
#include "interface/BChangeStaticText.h"

#include <QTimer>

#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/MacRoman.h"
#include "platform/ResourceCatalogue.h"

uint32_t BChangeStaticText::gDernierChangement = 0;

namespace {
// How often the texts look at the time.
constexpr int kIntervalleMs = 250;
}  // namespace

BChangeStaticText::BChangeStaticText() : fTimer(new QTimer(this)) {
    QObject::connect(fTimer, &QTimer::timeout, fTimer, [this] { DoIdle(); });
    fTimer->start(kIntervalleMs);
}

BChangeStaticText::~BChangeStaticText() = default;

void BChangeStaticText::Init(int16_t liste, int32_t periode) {
    fListe = liste;
    fPeriode = periode;
}

void BChangeStaticText::DoIdle() {
    const uint32_t maintenant = kiv::platform::GetClock().Ticks();
    // Unsigned subtraction stays right when the tick counter wraps. A period of 5 waits 300 ticks.
    if (maintenant - gDernierChangement < static_cast<uint32_t>(fPeriode) * 60u) return;
    gDernierChangement = maintenant;
    std::string texte;
    if (fListe != 0) {
        const std::optional<std::vector<std::string>> liste = kiv::platform::GetResourceCatalogue().StringList(fListe);
        // The index counts from 1. The cut to 255 precedes the UTF-8 conversion, so it cannot
        // split a character.
        if (liste && fIndex >= 1 && static_cast<size_t>(fIndex) <= liste->size())
            texte = (*liste)[static_cast<size_t>(fIndex) - 1].substr(0, 255);
    }
    if (texte.empty()) {
        // Past the last string: nothing this time, the first one next.
        fIndex = 1;
        return;
    }
    ++fIndex;
    SetText(kiv::platform::MacRomanToUtf8(texte));
}
