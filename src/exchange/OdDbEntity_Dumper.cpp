#include "exchange/OdDbEntity_Dumper.h"

#include "platform/dxf/OdDbObject.h"

namespace {

const OdRxClass* gDesc = nullptr;
constexpr const char* kNom = "OdDbEntity_Dumper";

}  // namespace

const OdRxClass* OdDbEntity_Dumper::desc() { return gDesc; }

void OdDbEntity_Dumper::rxInit() {
    // A class left registered by an import that ended badly is taken again.
    if (const OdRxClass* c = odrxFindClass(kNom)) {
        gDesc = c;
        return;
    }
    gDesc = odrxCreateClass(kNom, OdRxObject::desc());
}

void OdDbEntity_Dumper::rxUninit() {
    if (gDesc == nullptr)
        return;
    gDesc = nullptr;
    odrxDeleteClass(kNom);
}

void OdDbEntity_Dumper::dump(OdDbEntity*, BlockContext&, int) const {}

ExProtocolExtension::~ExProtocolExtension() {
    if (fDefaut != nullptr)
        uninitialize();
}

void ExProtocolExtension::initialize() {
    if (fDefaut != nullptr)
        return;
    OdDbEntity_Dumper::rxInit();
    fDefaut = new OdDbEntity_Dumper;
    if (OdRxObject* avant = const_cast<OdRxClass*>(OdDbEntity::desc())->addX(OdDbEntity_Dumper::desc(), fDefaut))
        avant->release();
}

void ExProtocolExtension::uninitialize() {
    if (fDefaut == nullptr)
        return;
    auto* entite = const_cast<OdRxClass*>(OdDbEntity::desc());
    if (entite->getX(OdDbEntity_Dumper::desc()) == fDefaut)
        entite->delX(OdDbEntity_Dumper::desc());
    OdDbEntity_Dumper::rxUninit();
    delete fDefaut;
    fDefaut = nullptr;
}
