/*
 * Loads a numbered string list from the resource catalogue and serves its entries by index as
 * zero-terminated text. ResSTR_AtLaunch creates the two shared lists and registers them for
 * message look-ups, and ResSTR_AtExit undoes both. Each object keeps one scratch buffer that its
 * Line calls overwrite.
 */
#include "values/ResSTR.h"

#include "platform/ResourceCatalogue.h"

#include <cstring>
#include <optional>

const char* const ResSTR::fUndefined = kUndefinedMessage;

ResSTR* gMess = nullptr;
ResSTR* gFoncMess = nullptr;

ResSTR::ResSTR(int16_t number) : fNumero(number), fNbMax(0), fBuffer{} {
    std::optional<std::vector<std::string>> list =
        kiv::platform::GetResourceCatalogue().StringList(number);
    if (list) {
        fStrings = std::move(*list);
        // Cut before the count is narrowed to 16 bits.
        if (fStrings.size() > static_cast<size_t>(kiv::platform::kMaxListStrings))
            fStrings.resize(static_cast<size_t>(kiv::platform::kMaxListStrings));
        fNbMax = static_cast<int16_t>(fStrings.size());
    }
}

ResSTR::~ResSTR() = default;

void ResSTR::Line(uint16_t n, char* out) {
    if (out == nullptr)
        return;
    if (n > static_cast<uint16_t>(fNbMax)) {
        std::strcpy(out, fUndefined);
        return;
    }
    // Through the length-first buffer, as the list stores its strings.
    fBuffer[0] = 0;
    if (n >= 1) {
        const std::string& s = fStrings[n - 1];
        // One length byte plus 255 characters fill fBuffer, and `out` needs the 256th byte for its
        // zero.
        const size_t length = s.size() < 255 ? s.size() : 255;
        fBuffer[0] = static_cast<unsigned char>(length);
        std::memcpy(fBuffer + 1, s.data(), length);
    }
    std::memcpy(out, fBuffer + 1, fBuffer[0]);
    out[fBuffer[0]] = 0;
}

void ResSTR_AtLaunch() {
    if (gMess == nullptr)
        gMess = new ResSTR(kMessageList);
    if (gFoncMess == nullptr)
        gFoncMess = new ResSTR(kToolNameList);
    SetKivStringLists(gMess, gFoncMess);
}

void ResSTR_AtExit() {
    // Unregistered first, so no look-up can reach a deleted list.
    SetKivStringLists(nullptr, nullptr);
    delete gMess;
    delete gFoncMess;
    gMess = nullptr;
    gFoncMess = nullptr;
}
