// A DXF import into a fresh database without a document, as the benchmarks
// run it: the element kinds installed once, then a conversion that holds the
// scratch tables of the face meshes and the import's handlers for as long as
// it lives.
#pragma once

#include <memory>

#include "database/BaseDD.h"
#include "elements/BddListeGenre.h"
#include "elements/ServicesElementsKiv.h"
#include "exchange/ConversionACAD.h"
#include "exchange/DbDumper.h"
#include "foundation/Table.h"
#include "geometry/PtVecX3.h"
#include "platform/dxf/OdDbDatabase.h"

namespace {

void Installer() {
    static const bool installe = [] {
        EnregistrerBddListes();
        kiv::elements::InstallerElements();
        return true;
    }();
    (void)installe;
}

// A conversion into a fresh database, without document: the scratch tables
// of the face meshes and the import's handlers, for as long as it lives.
struct Conversion {
    std::unique_ptr<BaseDD> base = std::make_unique<BaseDD>();
    Table tables[4];
    ExProtocolExtension extension;

    explicit Conversion(const OdDbDatabase& db) {
        base->IBaseDD(nullptr, 0, 1);
        gNewKivBDD = base.get();
        Table** const scratch[4] = {&gMFacPts, &gMFacSseg, &gMFacSfac3, &gMFacSfac4};
        const int32_t tailles[4] = {int32_t(sizeof(XPoint3)), 8, 12, 16};
        for (int i = 0; i < 4; ++i)
            *scratch[i] = tables[i].ITable(tailles[i]) == 0 ? &tables[i] : nullptr;
        gInitCalques = gInitStyleTexte = gInitStyleCotation = 0;
        kiv::exchange::ReinitialiserParcours();
        kiv::exchange::ODFixeUnites(db, 1.0);
        extension.initialize();
    }
    void Importer(OdDbDatabase& db) {
        kiv::exchange::ODReadLayers(db);
        kiv::exchange::ODReadTextStyles(db);
        DbDumper::dumpBlocks(db, kiv::exchange::ContexteEspaceObjet(), 0);
    }
    ~Conversion() {
        extension.uninitialize();
        gMFacPts = gMFacSseg = gMFacSfac3 = gMFacSfac4 = nullptr;
        gNewKivBDD = nullptr;
    }
};

}  // namespace
