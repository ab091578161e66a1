// Feeds arbitrary bytes to the drawing kit as a DXF file, ASCII or binary.
// Whatever the bytes, reading must end with a database or an OdError, never a
// crash, an overrun or an endless loop; a database that reads must answer
// every getter of every object it holds without harm, draw every entity
// into the import trace, and go through the import's tables and model space
// walk with its own handlers and converters (references expanded, every
// kind made into its elements: segments, circles and arcs, points,
// contours, face meshes, texts and dimensions) into a database.
#include <cstddef>
#include <cstdint>
#include <string>

#include "database/BaseDD.h"
#include "elements/BddListeGenre.h"
#include "elements/ServicesElementsKiv.h"
#include "exchange/ConversionACAD.h"
#include "exchange/DbDumper.h"
#include "foundation/Table.h"
#include "platform/dxf/MyServices.h"
#include "platform/dxf/OdDbBlockReference.h"
#include "platform/dxf/OdDbCurve.h"
#include "platform/dxf/OdDbDatabase.h"
#include "platform/dxf/OdDbDictionary.h"
#include "platform/dxf/OdDbDimension.h"
#include "platform/dxf/OdDbFace.h"
#include "platform/dxf/OdDbHatch.h"
#include "platform/dxf/OdDbLeader.h"
#include "platform/dxf/OdDbSymbolTableRecord.h"
#include "platform/dxf/OdDbText.h"
#include "platform/dxf/OdError.h"
#include "platform/dxf/OdGiWorldDrawDumper.h"
#include "platform/dxf/OdStreamBuf.h"
#include "platform/dxf/OdTrace.h"

namespace {

volatile double gSink;

// Takes the trace's lines into a buffer of its own, so that every line is
// formatted, then forgets them.
class Console final : public OdConsoleSink {
public:
    char* lineRoom(size_t n) override {
        if (room_.size() < n)
            room_.resize(n);
        return room_.data();
    }
    void lineWritten(size_t n) override { gSink = double(n); }

private:
    std::string room_;
};

void Touch(const OdGePoint3d& p) {
    gSink = p.x + p.y + p.z;
}

void Walk(const OdDbDatabase& db) {
    for (OdDbObject* o : db.objects()) {
        if (auto* e = OdDbEntity::cast(o)) {
            gSink = double(e->layer().size() + e->linetype().size());
            gSink = e->blockId().isNull();
        }
        if (auto* l = OdDbPolyline::cast(o)) {
            for (unsigned i = 0; i < l->numVerts(); ++i) {
                OdGePoint3d p;
                l->getPointAt(i, p);
                Touch(p);
                gSink = l->getBulgeAt(i);
            }
        } else if (auto* pl = dynamic_cast<const OdDbPolylineBase*>(o)) {
            for (const auto& v : pl->vertices())
                Touch(v.position);
        } else if (auto* h = OdDbHatch::cast(o)) {
            for (int i = 0; i < h->numLoops(); ++i) {
                const OdDbHatchLoop& loop = h->loopAt(i);
                for (const auto& v : loop.vertices)
                    gSink = v.x + v.y;
                for (const auto& edge : loop.edges)
                    for (const auto& c : edge.controlPoints)
                        gSink = c.x;
            }
            for (OdDbObjectId id : h->associatedObjectIds())
                gSink = id.safeOpenObject() != nullptr;
        } else if (auto* s = OdDbSpline::cast(o)) {
            int degree;
            bool r, c, p;
            std::span<const OdGePoint3d> cps;
            std::span<const double> knots, weights;
            double t1, t2;
            s->getNurbsData(degree, r, c, p, cps, knots, weights, t1, t2);
            for (const auto& q : cps)
                Touch(q);
        } else if (auto* a = OdDbArc::cast(o)) {
            Touch(a->getPointAtParam((a->getStartParam() + a->getEndParam()) / 2));
        } else if (auto* el = OdDbEllipse::cast(o)) {
            gSink = el->startAngle() + el->endAngle() + el->minorAxis().length() + el->isClosed();
        } else if (auto* t = OdDbText::cast(o)) {
            gSink = double(t->textString().size());
            Touch(t->position());
        } else if (auto* m = OdDbMText::cast(o)) {
            gSink = double(m->contents().size()) + m->rotation();
        } else if (auto* r = OdDbBlockReference::cast(o)) {
            for (OdDbObjectId id : r->attributes())
                gSink = double(OdDbAttribute::cast(id.safeOpenObject())->tag().size());
        } else if (auto* d = OdDbDictionary::cast(o)) {
            for (const auto& [name, id] : d->entries())
                gSink = double(name.size()) + (id.safeOpenObject() != nullptr);
        } else if (auto* b = OdDbBlockTableRecord::cast(o)) {
            for (OdDbObjectId id : b->entities())
                gSink = id.safeOpenObject() != nullptr;
        } else if (auto* s = OdDbDimStyleTableRecord::cast(o)) {
            gSink = s->dimrnd() + double(s->dimpost().size()) + s->dimltype().isNull();
        }
        // The traces of the kinds that have their own.
        if (auto* leader = OdDbLeader::cast(o))
            dumpLeader(leader, 0);
        else if (auto* radial = OdDbRadialDimension::cast(o))
            dumpRadialDimension(radial, 0);
        else if (auto* arc = OdDbArcDimension::cast(o))
            dumpArcDimension(arc, 0);
        else if (auto* dimension = OdDbDimension::cast(o))
            dumpDimLines(dimension, 0);
    }
}

// The import's tables and walk into a fresh database (no document), through
// the import's handlers and converters.
void Importer(OdDbDatabase& db) {
    BaseDD base;
    if (base.IBaseDD(nullptr, 0, 1) != 0)
        return;
    gNewKivBDD = &base;
    Table tables[4];
    Table** const scratch[4] = {&gMFacPts, &gMFacSseg, &gMFacSfac3, &gMFacSfac4};
    const int32_t tailles[4] = {int32_t(sizeof(XPoint3)), 8, 12, 16};
    for (int i = 0; i < 4; ++i)
        *scratch[i] = tables[i].ITable(tailles[i]) == 0 ? &tables[i] : nullptr;
    gInitCalques = gInitStyleTexte = gInitStyleCotation = 0;
    kiv::exchange::ReinitialiserParcours();
    {
        ExProtocolExtension extension;
        extension.initialize();
        kiv::exchange::ODFixeUnites(db, 1.0);
        try {
            kiv::exchange::ODReadLayers(db);
            kiv::exchange::ODReadLinetypes(db);
            kiv::exchange::ODReadTextStyles(db);
            kiv::exchange::ODReadDimStyles(db);
        } catch (const OdError&) {
        }
        DbDumper::dumpBlocks(db, kiv::exchange::ContexteEspaceObjet(), 0);
        extension.uninitialize();
    }
    for (Table** t : scratch)
        *t = nullptr;
    gNewKivBDD = nullptr;
    gMatAcadActive = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installe = [] {
        EnregistrerBddListes();
        kiv::elements::InstallerElements();
        return true;
    }();
    (void)installe;
    static Console console;
    odSetConsoleSink(&console);
    OdFlatMemStream in({data, size});
    try {
        auto db = OdDbDatabase::readFile(in);
        Walk(*db);
        // Every entity through the trace's world-draw sink.
        for (OdDbObject* o : db->objects())
            if (auto* e = OdDbEntity::cast(o))
                dumpWorldDraw(e, 0);
        Importer(*db);
    } catch (const OdError&) {
    }
    return 0;
}
