/*
 * Holds the replaceable picture service: callers get the installed object, or the headless default
 * while the pointer is null.
 */
#include "platform/ImagesExternes.h"

namespace kiv::platform {

namespace {
ImagesExternesSansEcran gSansEcran;
ImagesExternes* gImages = nullptr;
}  // namespace

ImagesExternes& GetImagesExternes() {
    return gImages != nullptr ? *gImages : gSansEcran;
}

void SetImagesExternes(ImagesExternes* service) {
    gImages = service;
}

}  // namespace kiv::platform
