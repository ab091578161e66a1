// What the parameter blocks need of the drawing layer, of the font table and
// of the application shell: the colours of the palette, the fonts of the
// importer settings, the scale of a view and the kind of a document. The
// drawing layer, the font table and the shell install the real services;
// without them the headless default answers as if none of them existed yet
// (every palette colour 0, no font table, no scale, every document a drawing).
#pragma once

#include <cstdint>

class EShort;
class TDessin;
class TKivDoc;

namespace kiv::values {

class ParamServices {
public:
    virtual ~ParamServices() = default;

    // Packed 0xRRGGBB colour of palette index `index`; 0 when unavailable.
    virtual uint32_t ColorFromClut(int16_t index) = 0;

    // Whether the font table has been built.
    virtual bool FontesExistent() = 0;
    // Position (from 1) of the font named `name` into `index`; 0 on a match,
    // 1 when none matches (the value then holds 0).
    virtual int16_t FonteNameToInd(const char* name, EShort* index) = 0;
    // Position (from 1) of the font whose reference is `reference`; 0 on a
    // match, 1 when none matches or the table is unusable.
    virtual int16_t FonteRefToInd(int16_t reference, EShort* index) = 0;

    // The two scale terms of a view's drawing context: a pixel distance is
    // multiplied by `multiplicateur` and divided by `diviseur` to give
    // database units. False when the view gives none.
    virtual bool EchelleDessin(TDessin* dessin, int32_t& diviseur, int32_t& multiplicateur) = 0;

    // True for a page-layout document, false for a drawing.
    virtual bool IsLayout(TKivDoc* document) = 0;
};

class HeadlessParamServices : public ParamServices {
public:
    uint32_t ColorFromClut(int16_t) override { return 0; }
    bool FontesExistent() override { return false; }
    int16_t FonteNameToInd(const char*, EShort* index) override;
    int16_t FonteRefToInd(int16_t, EShort*) override { return 1; }
    bool EchelleDessin(TDessin*, int32_t&, int32_t&) override { return false; }
    bool IsLayout(TKivDoc*) override { return false; }
};

// The services in use; the headless ones unless others are installed. The
// object given stays owned by the caller; nullptr restores the default.
ParamServices& GetParamServices();
void SetParamServices(ParamServices* services);

// The colour of palette index `index` through the services in use.
uint32_t CouleurPalette(int16_t index);

}  // namespace kiv::values
