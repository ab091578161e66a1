// The handlers that turn the kit's entities into elements during a DWG/DXF
// import. One protocol class, OdDbEntity_Dumper, whose description exists
// only while an import runs; a handler is attached to a kit class as that
// class's extension for the protocol, and the walker asks an entity for it
// (the handler of the nearest ancestor class serves a class without one).
// OdDbEntity carries the default handler, which traces what the entity
// draws and converts nothing.
//
// The registration (ExProtocolExtension) attaches one handler to each of 45
// kit classes: those that convert (lines, arcs, circles, points, solids,
// 3D faces, polylines and meshes, splines, ellipses, hatches, texts,
// multiline texts and multilines, multiple insertions, aligned and rotated
// dimensions), those that only trace (radial and arc dimensions, leaders,
// bodies, block references) and those that do nothing at all (the other
// dimensions, solids and regions, images, viewports, proxies...).
#pragma once

#include <cstdint>

#include "platform/dxf/OdRxObject.h"

class OdDbAttribute;
class OdDbBlockReference;
class OdDbCurve;
class OdDbDimension;
class OdDbEntity;
class OdDbText;

// What an entity inherits from the block reference that holds it (its
// by-block values).
struct BlockContext {
    uint32_t blockColour;     // system colour
    int32_t blockPenWidth;    // pen class 0 to 4
    int16_t blockLineStyle;   // system line style
};

class OdDbEntity_Dumper : public OdRxObject {
public:
    // The protocol's class description; null while it is not registered.
    static const OdRxClass* desc();
    const OdRxClass* isA() const override { return desc(); }
    // Registers the protocol class: OdError 312 when it is registered
    // already (the registration stays as it was). Removes it: OdError 254
    // when it is not registered.
    static void rxInit();
    static void rxUninit();

    // Handles one entity with the context of the references around it and
    // the trace level. The default handler writes the entity's header and
    // what it draws into the trace, and makes nothing.
    virtual void dump(OdDbEntity* entity, BlockContext& context, int indent) const;
};

// One handler of each class, attached to and detached from the kit's
// classes together.
struct Dumpers;

// The handlers of one import: initialize registers the protocol and
// attaches every handler (a second initialize raises OdError 312 and keeps
// the first registration); uninitialize detaches and removes them, and so
// does the destructor of a registration still in force (an import left by
// an error).
class ExProtocolExtension {
public:
    ExProtocolExtension() = default;
    ExProtocolExtension(const ExProtocolExtension&) = delete;
    ExProtocolExtension& operator=(const ExProtocolExtension&) = delete;
    ~ExProtocolExtension();
    void initialize();
    void uninitialize();

private:
    Dumpers* fDumpers = nullptr;
};

namespace kiv::exchange {

// The number of kit classes the registration attaches a handler to.
inline constexpr int kNbEnregistrements = 45;

// The routines the handlers share. dumpTextData traces a text and converts
// it; dumpAttributeData traces an attribute of a block reference (its
// 0-based index) and converts it as a text; dumpBlockRefData traces a
// reference and converts its attributes; dumpCurveData and dumpDimData
// write the lines every curve and dimension shares.
void dumpEntityData(const OdDbEntity* entity, int indent);
void dumpCurveData(const OdDbCurve* curve, int indent);
void dumpTextData(OdDbText* text, BlockContext& context, int indent);
void dumpAttributeData(int indent, OdDbAttribute* attribute, BlockContext& context, int index);
void dumpBlockRefData(OdDbBlockReference* reference, BlockContext& context, int indent);
void dumpDimData(const OdDbDimension* dimension, int indent);

}  // namespace kiv::exchange
