/*
 * Attaches to the classes of the DWG/DXF kit the handlers that convert, trace or pass by their
 * entities during an import. ExProtocolExtension creates the protocol's description, builds one
 * Dumpers and registers its members with the kit; a handler's dump then casts the entity to its
 * own class and gives it to a Traiter routine, to the trace, or to both. The description gDesc is
 * the key for attaching and for detaching, so it must exist from before the first addX until after
 * the last delX. The kit holds pointers into Dumpers, which is therefore deleted last.
 */
#include "exchange/OdDbEntity_Dumper.h"

#include "exchange/ConversionACAD.h"
#include "exchange/TraiterOd.h"
#include "platform/dxf/OdDbBlockReference.h"
#include "platform/dxf/OdDbCurve.h"
#include "platform/dxf/OdDbDimension.h"
#include "platform/dxf/OdDbEntity.h"
#include "platform/dxf/OdDbFace.h"
#include "platform/dxf/OdDbHatch.h"
#include "platform/dxf/OdDbLeader.h"
#include "platform/dxf/OdDbObject.h"
#include "platform/dxf/OdDbText.h"
#include "platform/dxf/OdError.h"
#include "platform/dxf/OdGiWorldDrawDumper.h"
#include "platform/dxf/OdTrace.h"

namespace {

// Null outside a registration. One variable serves the whole program, so two imports cannot hold
// the protocol at the same time.
const OdRxClass* gDesc = nullptr;
constexpr const char* kNom = "OdDbEntity_Dumper";

using namespace kiv::exchange;

// A handler that converts: the entity, as its own kit class, goes to the
// converter with the context.
template <class K, int16_t (*Traiter)(K*, BlockContext&)>
struct Convertisseur : OdDbEntity_Dumper {
    void dump(OdDbEntity* entity, BlockContext& context, int) const override {
        // An entity of another class casts to null and is passed over. The converter's int16_t
        // result goes no further, since dump returns nothing.
        if (K* e = K::cast(entity))
            Traiter(e, context);
    }
};

// A handler of a kind the import passes by: no element, no trace.
struct Rien : OdDbEntity_Dumper {
    void dump(OdDbEntity*, BlockContext&, int) const override {}
};

}  // namespace

// --- the handlers, named after the kit class they serve ---

struct OdDbLine_Dumper : OdDbEntity_Dumper {
    // Unlike the handlers made from Convertisseur, this one takes the line apart itself, because
    // TraiterLine receives plain coordinates and resolved attributes instead of the kit's object.
    void dump(OdDbEntity* entity, BlockContext& context, int) const override {
        const OdDbLine* l = OdDbLine::cast(entity);
        if (l == nullptr)
            return;
        OdGeVector3d n = l->normal();
        // For a planar line the normal is rebuilt from the axes of its plane: u = (1, 0, 0) and v
        // = (0, 1, 0) give (0, 0, 1). If getPlane fails, n keeps the line's own normal.
        if (l->isPlanar()) {
            OdGePoint3d origine;
            OdGeVector3d u, v;
            if (l->getPlane(origine, u, v)) {
                const XVecteur3 w = XVecteur3(u.x, u.y, u.z) ^ XVecteur3(v.x, v.y, v.z);
                n = {w.x, w.y, w.z};
            }
        }
        const OdGePoint3d a = l->startPoint(), b = l->endPoint();
        // The layer depends on the line alone; style, colour and pen also take the context, which
        // supplies the values a by-block line inherits from its reference.
        const uint16_t calque = ODToKivLayer(*l);
        const int16_t style = ODToKivLineStyle(*l, context);
        const uint32_t couleur = ODToKivColor(*l, context);
        const int32_t plume = ODToKivEpaisseur(*l, context);
        TraiterLine(XPoint3(a.x, a.y, a.z), XPoint3(b.x, b.y, b.z), XVecteur3(n.x, n.y, n.z), l->thickness(),
                    calque, couleur, style, plume);
    }
};

using OdDbArc_Dumper = Convertisseur<OdDbArc, TraiterArc>;
using OdDbCircle_Dumper = Convertisseur<OdDbCircle, TraiterCercle>;
using OdDbPoint_Dumper = Convertisseur<OdDbPoint, TraiterPoint>;
using OdDbSolid_Dumper = Convertisseur<OdDbSolid, TraiterSolid>;
using OdDbFace_Dumper = Convertisseur<OdDbFace, Traiter3DFace>;
using OdDb2dPolyline_Dumper = Convertisseur<OdDb2dPolyline, Traiter2DPolyLine>;
using OdDb3dPolyline_Dumper = Convertisseur<OdDb3dPolyline, Traiter3DPolyLine>;
using OdDbPolyline_Dumper = Convertisseur<OdDbPolyline, TraiterPolyLine>;
using OdDbPolyFaceMesh_Dumper = Convertisseur<OdDbPolyFaceMesh, TraiterPolyFaceMesh>;
using OdDbPolygonMesh_Dumper = Convertisseur<OdDbPolygonMesh, TraiterPolygonMesh>;
using OdDbSpline_Dumper = Convertisseur<OdDbSpline, TraiterSpline>;
using OdDbText_Dumper = Convertisseur<OdDbText, TraiterText>;
using OdDbMText_Dumper = Convertisseur<OdDbMText, TraiterMText>;
using OdDbMline_Dumper = Convertisseur<OdDbMline, TraiterMLine>;
using OdDbMInsertBlock_Dumper = Convertisseur<OdDbMInsertBlock, TraiterInsert>;
using OdDbAlignedDimension_Dumper = Convertisseur<OdDbAlignedDimension, TraiterAlignedDim>;
using OdDbRotatedDimension_Dumper = Convertisseur<OdDbRotatedDimension, TraiterRotatedDim>;

struct OdDbEllipse_Dumper : OdDbEntity_Dumper {
    void dump(OdDbEntity* entity, BlockContext& context, int indent) const override {
        if (auto* e = OdDbEllipse::cast(entity)) {
            TraiterEllipse(e, context);
            dumpEllipse(e, indent);
        }
    }
};

struct OdDbHatch_Dumper : OdDbEntity_Dumper {
    void dump(OdDbEntity* entity, BlockContext& context, int indent) const override {
        auto* h = OdDbHatch::cast(entity);
        if (h == nullptr)
            return;
        // Each polyline loop once; the loops of edges are not converted.
        for (int i = 0; i < h->numLoops(); ++i) {
            // The loop type is a set of bits, so kPolyline is tested with a mask: an outer loop
            // made of a polyline carries another bit as well, and an equality test would miss it.
            // The converter gets the whole hatch and the loop's index.
            if ((h->loopTypeAt(i) & OdDbHatch::kPolyline) != 0)
                TraiterPolyLineHatch(h, context, i);
            if (h->associative())
                writeLine(indent + 2, "Associated objects");
        }
    }
};

struct OdDbRadialDimension_Dumper : OdDbEntity_Dumper {
    // Trace alone: the context stays unnamed because no element is made from it.
    void dump(OdDbEntity* entity, BlockContext&, int indent) const override {
        if (auto* d = OdDbRadialDimension::cast(entity)) {
            dumpRadialDimension(d, indent);
            dumpEntityData(d, indent + 1);
        }
    }
};

struct OdDbArcDimension_Dumper : OdDbEntity_Dumper {
    void dump(OdDbEntity* entity, BlockContext&, int indent) const override {
        if (auto* d = OdDbArcDimension::cast(entity)) {
            dumpArcDimension(d, indent);
            dumpEntityData(d, indent + 1);
        }
    }
};

struct OdDbLeader_Dumper : OdDbEntity_Dumper {
    void dump(OdDbEntity* entity, BlockContext&, int indent) const override {
        if (auto* l = OdDbLeader::cast(entity)) {
            dumpLeader(l, indent);
            dumpEntityData(l, indent + 1);
        }
    }
};

struct OdDbBody_Dumper : OdDbEntity_Dumper {
    void dump(OdDbEntity* entity, BlockContext&, int indent) const override {
        if (auto* b = OdDbBody::cast(entity))
            dumpBody(b, indent);
    }
};

// The reference makes no element of its own and the contents of its block are not visited here;
// its attributes are what dumpBlockRefData converts. Multiple insertions, a class derived from
// this one in the kit, have their own entry and go to TraiterInsert instead.
struct OdDbBlockReference_Dumper : OdDbEntity_Dumper {
    void dump(OdDbEntity* entity, BlockContext& context, int indent) const override {
        if (auto* r = OdDbBlockReference::cast(entity))
            dumpBlockRefData(r, context, indent);
    }
};

using OdDb2LineAngularDimension_Dumper = Rien;
using OdDbProxyEntity_Dumper = Rien;

// One handler of each class (the kinds passed by share one).
struct Dumpers {
    // The handlers are plain members, so their addresses stay fixed for the life of the Dumpers
    // object and they disappear with it; no handler may still be attached by then.
    OdDbEntity_Dumper fEntity;
    OdDbLine_Dumper fLine;
    OdDbArc_Dumper fArc;
    OdDbCircle_Dumper fCircle;
    OdDbPoint_Dumper fPoint;
    OdDbSolid_Dumper fSolid;
    OdDbFace_Dumper fFace;
    OdDb2dPolyline_Dumper f2dPolyline;
    OdDb3dPolyline_Dumper f3dPolyline;
    OdDbPolyline_Dumper fPolyline;
    OdDbPolyFaceMesh_Dumper fPolyFaceMesh;
    OdDbPolygonMesh_Dumper fPolygonMesh;
    OdDbSpline_Dumper fSpline;
    OdDbEllipse_Dumper fEllipse;
    OdDbHatch_Dumper fHatch;
    OdDbText_Dumper fText;
    OdDbMText_Dumper fMText;
    OdDbMline_Dumper fMline;
    OdDbMInsertBlock_Dumper fMInsertBlock;
    OdDbAlignedDimension_Dumper fAlignedDimension;
    OdDbRotatedDimension_Dumper fRotatedDimension;
    OdDbRadialDimension_Dumper fRadialDimension;
    OdDbArcDimension_Dumper fArcDimension;
    OdDbLeader_Dumper fLeader;
    OdDbBody_Dumper fBody;
    OdDbBlockReference_Dumper fBlockReference;
    // Shared by the kinds passed by; it keeps no state, so one object can serve them all.
    Rien fRien;

    // The handler pointer leads into the enclosing Dumpers and owns nothing.
    struct Enregistrement {
        const OdRxClass* kitClass;
        OdDbEntity_Dumper* handler;
    };
    // The 45 registrations, in one table so that attaching and detaching
    // cannot differ.
    void Enregistrements(Enregistrement (&out)[kNbEnregistrements]) {
        // Each kit class appears once, so the order of the rows has no effect. A row with fRien is
        // not the same as no row: without it the class would fall back on its nearest registered
        // ancestor, and a ray, for example, would be traced by the handler of OdDbEntity. Change
        // kNbEnregistrements together with the rows: one row too many does not compile, but one
        // too few leaves a null kitClass that addXs and delXs would call through.
        const Enregistrement table[kNbEnregistrements] = {
            {OdDbLine::desc(), &fLine},
            {OdDbArc::desc(), &fArc},
            {OdDbCircle::desc(), &fCircle},
            {OdDbPoint::desc(), &fPoint},
            {OdDbSolid::desc(), &fSolid},
            {OdDbFace::desc(), &fFace},
            {OdDb2dPolyline::desc(), &f2dPolyline},
            {OdDb3dPolyline::desc(), &f3dPolyline},
            {OdDbPolyline::desc(), &fPolyline},
            {OdDbPolyFaceMesh::desc(), &fPolyFaceMesh},
            {OdDbPolygonMesh::desc(), &fPolygonMesh},
            {OdDbSpline::desc(), &fSpline},
            {OdDbEllipse::desc(), &fEllipse},
            {OdDbHatch::desc(), &fHatch},
            {OdDbText::desc(), &fText},
            {OdDbMText::desc(), &fMText},
            {OdDbMline::desc(), &fMline},
            {OdDbMInsertBlock::desc(), &fMInsertBlock},
            {OdDbAlignedDimension::desc(), &fAlignedDimension},
            {OdDbRotatedDimension::desc(), &fRotatedDimension},
            {OdDbRadialDimension::desc(), &fRadialDimension},
            {OdDbArcDimension::desc(), &fArcDimension},
            {OdDbLeader::desc(), &fLeader},
            {OdDbBody::desc(), &fBody},
            {OdDbBlockReference::desc(), &fBlockReference},
            {OdDbEntity::desc(), &fEntity},
            {OdDb2LineAngularDimension::desc(), &fRien},
            {OdDb3PointAngularDimension::desc(), &fRien},
            {OdDbDiametricDimension::desc(), &fRien},
            {OdDbOrdinateDimension::desc(), &fRien},
            {OdDb3dSolid::desc(), &fRien},
            {OdDbRegion::desc(), &fRien},
            {OdDbArcAlignedText::desc(), &fRien},
            {OdDbFcf::desc(), &fRien},
            {OdDbOle2Frame::desc(), &fRien},
            {OdDbRasterImage::desc(), &fRien},
            {OdDbWipeout::desc(), &fRien},
            {OdDbRay::desc(), &fRien},
            {OdDbXline::desc(), &fRien},
            {OdDbShape::desc(), &fRien},
            {OdDbTable::desc(), &fRien},
            {OdDbTrace::desc(), &fRien},
            {OdDbViewport::desc(), &fRien},
            {OdDbProxyEntity::desc(), &fRien},
            {OdDbProxyObject::desc(), &fRien},
        };
        for (int i = 0; i < kNbEnregistrements; ++i)
            out[i] = table[i];
    }

    // Needs the description made by rxInit, under which each handler is filed. An extension that
    // addX hands back was there before; its reference is given up here. The const_cast is needed
    // because desc() gives a const class and attaching changes it.
    void addXs() {
        Enregistrement e[kNbEnregistrements];
        Enregistrements(e);
        for (const Enregistrement& r : e)
            if (OdRxObject* avant = const_cast<OdRxClass*>(r.kitClass)->addX(OdDbEntity_Dumper::desc(), r.handler))
                avant->release();
    }
    // Goes through the same rows as addXs but uses their class alone: the kit finds the handler by
    // the protocol's description, which must therefore still be registered.
    void delXs() {
        Enregistrement e[kNbEnregistrements];
        Enregistrements(e);
        for (const Enregistrement& r : e)
            if (OdRxObject* x = const_cast<OdRxClass*>(r.kitClass)->delX(OdDbEntity_Dumper::desc()))
                x->release();
    }
};

const OdRxClass* OdDbEntity_Dumper::desc() { return gDesc; }

void OdDbEntity_Dumper::rxInit() {
    // The kit's dictionary refuses a name it holds (error 312).
    gDesc = odrxCreateClass(kNom, OdRxObject::desc());
}

void OdDbEntity_Dumper::rxUninit() {
    if (gDesc == nullptr)
        throw OdError(eNotInitializedYet, std::string(kNom) + " is not initialized yet");
    // Cleared before the class is deleted, so that desc() does not give out a description that is
    // being destroyed.
    gDesc = nullptr;
    odrxDeleteClass(kNom);
}

void OdDbEntity_Dumper::dump(OdDbEntity* entity, BlockContext&, int indent) const {
    // A kind without a handler of its own: what it draws goes to the trace.
    dumpWorldDraw(entity, indent);
}

ExProtocolExtension::~ExProtocolExtension() {
    // A non-null fDumpers means this object's registration is still in force; after an explicit
    // uninitialize there is nothing left to do.
    if (fDumpers != nullptr)
        uninitialize();
}

void ExProtocolExtension::initialize() {
    // Comes first because it throws when the protocol is already registered: fDumpers is then
    // untouched, and the handlers of the first initialize can still be detached and deleted.
    OdDbEntity_Dumper::rxInit();
    fDumpers = new Dumpers;
    fDumpers->addXs();
}

void ExProtocolExtension::uninitialize() {
    if (fDumpers == nullptr)
        return;
    // The reverse of initialize, and the order matters: delXs looks the handlers up by the
    // description that rxUninit removes, and the handlers may be deleted only once no kit class
    // points to them.
    fDumpers->delXs();
    OdDbEntity_Dumper::rxUninit();
    delete fDumpers;
    fDumpers = nullptr;
}

namespace kiv::exchange {

void dumpEntityData(const OdDbEntity* entity, int) {
    // The common properties are read; the trace gives none of them.
    (void)entity->layer();
    (void)entity->color();
}

void dumpCurveData(const OdDbCurve* curve, int indent) {
    writeValue(indent, "Closed", curve->isClosed());
    writeValue(indent, "Periodic", false);
    dumpEntityData(curve, indent);
}

void dumpTextData(OdDbText* text, BlockContext& context, int indent) {
    dumpTextLines(text, indent);
    dumpEntityData(text, indent);
    // The same converter as the one OdDbText_Dumper calls directly; passing through here adds the
    // trace lines before it.
    TraiterText(text, context);
}

void dumpAttributeData(int indent, OdDbAttribute* attribute, BlockContext& context, int index) {
    // The attribute's own lines and its text lines one deeper.
    dumpAttribute(attribute, index, indent);
    dumpEntityData(attribute, indent + 1);
    // An attribute is a kind of text in the kit, so the text converter takes it as it is. The
    // index serves the trace alone.
    TraiterText(attribute, context);
}

void dumpBlockRefData(OdDbBlockReference* reference, BlockContext& context, int indent) {
    dumpHeader(reference, indent);
    const int l = indent + 1;
    writeValue(l, "Block Name", reference->blockTableRecord());
    writeValue(l, "Position", reference->position());
    writeLine(l, "Rotation", toDegreeString(reference->rotation()));
    writeValue(l, "Normal", reference->normal());
    dumpEntityData(reference, l);
    // Counts the attributes found, not the ids: if the second of three ids does not give an
    // attribute, the other two are numbered 0 and 1.
    int index = 0;
    for (const OdDbObjectId& id : reference->attributes())
        if (auto* a = OdDbAttribute::cast(id.openObject()))
            dumpAttributeData(l, a, context, index++);
}

void dumpDimData(const OdDbDimension* dimension, int indent) {
    dumpDimLines(dimension, indent);
    dumpEntityData(dimension, indent);
}

}  // namespace kiv::exchange
