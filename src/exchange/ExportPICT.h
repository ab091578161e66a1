// The picture exports of a document's view: a PICT file of the view's
// pixels, a PICT file of the drawing recorded as vector opcodes, a JPEG
// file of the view's image; and the 3D-scene formats, which have no writer.
#pragma once

#include <cstdint>
#include <vector>

class BaseDD;
class TDessin;
class TKivDoc;
class TKivFile;

namespace kiv::exchange {

// The frame of a vector picture when the view has no pixels.
inline constexpr int16_t kCadrePICTParDefaut = 1024;
// The larger side of a bitmap picture at most.
inline constexpr int16_t kCoteImagePICTMax = 2048;
// The JPEG quality proposed the first time (0 to 100).
inline constexpr int32_t kQualiteJPEGParDefaut = 90;

// Records the drawing of every element of the database, as the context
// draws it (explosion walk), into a vector picture whose frame is the view's
// pixels' or 1024 x 1024. The context's port and drawing mode are given
// back afterwards (an OpenGL view draws with OpenGL again). False when
// nothing was drawn: no picture.
bool CreatePictHandle(BaseDD& base, TDessin& dessin, std::vector<uint8_t>& picture);

// Writes 512 zero bytes and the picture; the OR of the file's codes.
int16_t WritePICT(TKivFile* file, const std::vector<uint8_t>& picture);

// The writers of the document's exports (what the launch installs). Each
// answers 0, a file's code, TKivDoc::kExportSansImage (no picture: nothing
// written) or TKivDoc::kExportAbandonne (the user cancelled or was told).
int16_t WritePICTbmpFile(TKivDoc& doc, TKivFile* file);
int16_t WritePICTvecFile(TKivDoc& doc, TKivFile* file);
int16_t WriteJPGFile(TKivDoc& doc, TKivFile* file);
int16_t WriteQd3dFile(TKivDoc& doc, TKivFile* file);

// The last JPEG quality chosen, proposed by the next export.
int32_t GetQualiteJPEG();
void SetQualiteJPEG(int32_t qualite);

}  // namespace kiv::exchange
