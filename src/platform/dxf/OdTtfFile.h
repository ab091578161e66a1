// The face a TrueType or OpenType file holds (the first of a collection):
// its family name and whether it is bold or italic, as the kit's font
// services give it to a text style's descriptor.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/dxf/OdDbHostAppServices.h"
#include "platform/dxf/OdError.h"

// Fills the descriptor's typeface, bold and italic from the bytes of a font
// file. eOk; eInvalidInput for bytes that are not a font file or whose
// tables lie outside them, or a font without a family name.
OdResult odTtfDescriptorFromBytes(std::span<const uint8_t> bytes, OdTtfDescriptor& descriptor);
// The same from a file; eCantOpenFile when it cannot be read. Files over
// 64 MiB are refused with eInvalidInput.
OdResult odTtfDescriptorFromFile(const std::string& path, OdTtfDescriptor& descriptor);
