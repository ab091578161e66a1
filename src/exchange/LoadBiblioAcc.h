// The accessories of old 2D drawings and their old libraries. An old
// accessory record names an element of an old accessory library: a
// resource 'ACC1' of that library's resource fork, holding old 2D records.
// On first use the user chooses the old library and a folder; each element
// used is converted there, once, into a 2D drawing of the earlier
// generation named after its resource, and that file joins the document's
// list of 3D accessory libraries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "exchange/ImportAnciens.h"

class BaseDD;
struct TCanAccessory;

namespace kiv::exchange {

// The library entry of the record's library element, its scale factors in
// sx and sy (the record's width and depth against the element's own size):
// the entry's index, or 0 when nothing could be had (a cancelled question,
// a missing or unreadable library or element, a name that cannot be a file
// name). A cancelled question is asked again next time; the choices made
// last until the application quits.
uint32_t LoadBiblioAcc(BaseDD& base, const TCanAccessory& record, double* sx, double* sy);
// Forgets the chosen library and folder (the application's exit).
void OublierBiblioAcc();

// The file name of an element named so (Mac Roman): path separators and NUL
// become "-"; empty for a name that cannot be one ("", ".", "..").
std::string NomFichierAccessoire(const std::string& nomMacRoman);

// The creator of accessory records: a 3D accessory of the converted
// library entry at the record's point. Always 0.
int16_t ImportercAccessory(TKivDoc& doc, TCanonique* record, XPoint3* points, KnowLoader& loader, bool premier,
                           ObjTyp& groupe);

}  // namespace kiv::exchange
