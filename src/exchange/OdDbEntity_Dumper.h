// The handlers that turn the kit's entities into elements during a DWG/DXF
// import. One protocol class, OdDbEntity_Dumper, whose description exists
// only while an import runs; a handler is attached to a kit class as that
// class's extension for the protocol, and the walker asks an entity for it
// (the handler of the nearest ancestor class serves a class without one).
// OdDbEntity carries the default handler, which converts nothing.
#pragma once

#include <cstdint>

#include "platform/dxf/OdRxObject.h"

class OdDbEntity;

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
    // Registers and removes the protocol class.
    static void rxInit();
    static void rxUninit();

    // Handles one entity with the context of the references around it and
    // the trace level. The default handles nothing.
    virtual void dump(OdDbEntity* entity, BlockContext& context, int indent) const;
};

// The handlers of one import: registers the protocol and attaches the
// default handler to OdDbEntity on initialize; detaches and removes them on
// uninitialize, or when it goes out of scope still registered.
class ExProtocolExtension {
public:
    ExProtocolExtension() = default;
    ExProtocolExtension(const ExProtocolExtension&) = delete;
    ExProtocolExtension& operator=(const ExProtocolExtension&) = delete;
    ~ExProtocolExtension();
    void initialize();
    void uninitialize();

private:
    OdDbEntity_Dumper* fDefaut = nullptr;
};
