#include "elements/IndexStyles.h"

namespace kiv::elements {

namespace {

IndexStylesAbsents gAbsents;
IndexStyles* gIndex = nullptr;

}  // namespace

IndexStyles& GetIndexStyles() {
    return gIndex != nullptr ? *gIndex : gAbsents;
}

void SetIndexStyles(IndexStyles* index) {
    gIndex = index;
}

}  // namespace kiv::elements
