// The engine's tests check every hidden-line pass against the full walk of
// its mask list (see ControleIndexMasques.h).
#include "common/ControleIndexMasques.h"

namespace {

[[maybe_unused]] const bool kControle = kiv::tests::EnregistrerControleIndexMasques();

}  // namespace
