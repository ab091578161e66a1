// The converters of the DWG/DXF import on the drawing kit's ezdxf drawings,
// in every version from R12 to 2018, ASCII and binary: each kind of entity
// becomes its elements with the numbers the drawings were written for
// (metric drawings: 100 hundredths of a millimetre per drawing unit).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "exchange/EchangeFixture.h"
#include "database/BaseDD.h"
#include "elements/Cercle.h"
#include "elements/Contour.h"
#include "elements/CotationL.h"
#include "elements/MultiFace.h"
#include "elements/PntB.h"
#include "elements/Segment3.h"
#include "elements/StyleTexte.h"
#include "elements/Texte.h"
#include "exchange/ConversionACAD.h"
#include "exchange/EchangeAtLaunch.h"
#include "platform_dxf/DxfFixtures.h"
#include "views/Couleur.h"

namespace {

using namespace kiv::exchange;

bool Proche(const XPoint3& a, const XPoint3& b, double e = 1e-6) {
    return std::fabs(a.x - b.x) < e && std::fabs(a.y - b.y) < e && std::fabs(a.z - b.z) < e;
}

#define EXPECT_POINT(a, b) EXPECT_TRUE(Proche(a, b)) << #a << " = (" << (a).x << ", " << (a).y << ", " << (a).z << ")"

class ConvertirDXF : public EchangeFixture,
                     public testing::WithParamInterface<std::tuple<std::string, bool>> {
protected:
    void SetUp() override {
        EchangeFixture::SetUp();
        doc = New();
        ASSERT_NE(doc, nullptr);
        if (dxftest::FixtureFolder().empty())
            GTEST_SKIP() << "python3-ezdxf is not installed";
    }
    // Imports the drawing of that kind; false when the version has none.
    bool Importer(const char* kind) {
        const auto [version, binary] = GetParam();
        const auto fichier = dxftest::Fixture(kind, version, binary);
        if (!std::filesystem::exists(fichier))
            return false;
        EXPECT_EQ(ODRead(*doc, fichier), 0);
        return true;
    }
    bool R12() const { return std::get<0>(GetParam()) == "R12"; }
    // Hundredths of a millimetre per drawing unit: ezdxf's R12 drawings
    // give no measurement and are read in inches.
    double U() const { return R12() ? 2540.0 : 100.0; }
    XPoint3 U(double x, double y, double z) const { return XPoint3(x * U(), y * U(), z * U()); }
    BaseDD* Base() { return doc->GetBase(); }
    template <class K>
    std::vector<K*> De(int32_t type) {
        std::vector<K*> r;
        BaseDD* base = Base();
        for (uint32_t i = 1; i <= base->GetNbElem(); ++i)
            if (ElemBase* e = base->GetElem(i); e != nullptr && e->GetType() == type)
                r.push_back(static_cast<K*>(e));
        base->Unlock();
        return r;
    }
    static XPoint3 Pt(Contour* c, uint32_t i) {
        XPoint3 p;
        EXPECT_EQ(c->GetPtStocke(&p, i), 0);
        return p;
    }
    StyleTexte Style(uint32_t id) {
        auto* liste = static_cast<STxtListe*>(Base()->GetListeStyleTxt());
        StyleTexte s;
        if (StyleTexte* p = liste->GetStyle(id))
            s = *p;
        liste->Unlock();
        return s;
    }

    TKivDoc* doc = nullptr;
};

// A line with thickness 2500 is a wall: one face mesh of four points, its
// top 250000 above; a point with thickness gets a segment along its
// normal; a line without thickness is a segment.
TEST_P(ConvertirDXF, LinesAndPoints) {
    ASSERT_TRUE(Importer("lines"));
    const auto faces = De<MultiFace>(ElemType::kMultiFace);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0]->GetNbPoint(), 4u);
    EXPECT_EQ(faces[0]->GetNbSegment(), 4u);
    EXPECT_EQ(faces[0]->GetNbFacette4(), 1u);
    EXPECT_POINT(faces[0]->GetPointStocke(2), U(1000, 0, 2500));
    EXPECT_POINT(faces[0]->GetPointStocke(3), U(0, 0, 2500));
    const auto points = De<PntB>(ElemType::kPntB);
    ASSERT_EQ(points.size(), 1u);
    const auto segments = De<Segment3>(ElemType::kSegment3);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_POINT(segments[0]->GetPt1(), U(1, 2, 3));
    EXPECT_POINT(segments[0]->GetPt2(), U(1, 2, 7));
}

// A circle of radius 10 with thickness 30: its bottom and top and a face
// mesh of 32 points, 48 segments and 16 quadrilaterals, grouped; circles
// and arcs in other extrusions keep their own plane.
TEST_P(ConvertirDXF, CirclesAndArcs) {
    ASSERT_TRUE(Importer("circles"));
    const auto faces = De<MultiFace>(ElemType::kMultiFace);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0]->GetNbPoint(), 32u);
    EXPECT_EQ(faces[0]->GetNbSegment(), 48u);
    EXPECT_EQ(faces[0]->GetNbFacette4(), 16u);
    const auto cercles = De<Cercle>(ElemType::kCercle);
    ASSERT_EQ(cercles.size(), 5u);
    XPoint3 c;
    EXPECT_POINT(cercles[0]->GetCentre(c), U(50, 50, 0));
    EXPECT_POINT(cercles[1]->GetCentre(c), U(50, 50, 30));
    const auto groupes = De<ElemBase>(ElemType::kGroupe);
    ASSERT_EQ(groupes.size(), 1u);
    for (ElemBase* e : {static_cast<ElemBase*>(cercles[0]), static_cast<ElemBase*>(cercles[1]),
                        static_cast<ElemBase*>(faces[0])})
        EXPECT_EQ(e->GetIDPere(), groupes[0]->GetID());
    // The extrusion (0, 0, -1) mirrors X.
    EXPECT_POINT(cercles[2]->GetCentre(c), U(-10, 0, 0));
    // The quarter arc through 45 degrees.
    EXPECT_POINT(cercles[3]->GetPDepStocke(), U(5, 0, 0));
    EXPECT_POINT(cercles[3]->GetPInterStocke(), U(5 / std::sqrt(2.0), 5 / std::sqrt(2.0), 0));
    EXPECT_POINT(cercles[3]->GetPFinStocke(), U(0, 5, 0));
}

// A 3D face with edges 0 and 2 hidden: four points, two segments, one
// quadrilateral; a solid's corners (0,0), (1,0), (0,1), (1,1) make the
// closed filled contour (1,0), (0,0), (0,1), (1,1); a trace makes nothing.
TEST_P(ConvertirDXF, FacesAndSolids) {
    ASSERT_TRUE(Importer("faces"));
    const auto faces = De<MultiFace>(ElemType::kMultiFace);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0]->GetNbPoint(), 4u);
    EXPECT_EQ(faces[0]->GetNbSegment(), 2u);
    EXPECT_EQ(faces[0]->GetNbFacette4(), 1u);
    const auto contours = De<Contour>(ElemType::kContour);
    ASSERT_EQ(contours.size(), 1u);
    Contour* s = contours[0];
    EXPECT_EQ(s->GetFlags() & (Contour::kFerme | Contour::kRempli), Contour::kFerme | Contour::kRempli);
    ASSERT_EQ(s->GetNbPt(), 4);
    const XPoint3 attendu[4] = {U(1, 0, 0), U(0, 0, 0), U(0, 1, 0), U(1, 1, 0)};
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_POINT(Pt(s, i), attendu[i]);
    EXPECT_EQ(Base()->GetNbElem(), 2u);
}

// A polyface mesh of a quadrilateral and a triangle sharing an edge, the
// edge from the quadrilateral's second vertex hidden; a 3 × 4 polygon mesh
// open both ways: 12 points, 6 quadrilaterals, 24 segments.
TEST_P(ConvertirDXF, Meshes) {
    ASSERT_TRUE(Importer("polyface"));
    auto faces = De<MultiFace>(ElemType::kMultiFace);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0]->GetNbPoint(), 5u);
    EXPECT_EQ(faces[0]->GetNbFacette4(), 1u);
    EXPECT_EQ(faces[0]->GetNbFacette3(), 1u);
    EXPECT_EQ(faces[0]->GetNbSegment(), 6u);
    Base()->Vider();
    ASSERT_TRUE(Importer("mesh"));
    faces = De<MultiFace>(ElemType::kMultiFace);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0]->GetNbPoint(), 12u);
    EXPECT_EQ(faces[0]->GetNbFacette4(), 6u);
    EXPECT_EQ(faces[0]->GetNbSegment(), 24u);
    EXPECT_POINT(faces[0]->GetPointStocke(11), U(20, 30, 6));
}

// 2D and 3D polylines run straight through their vertices; a lightweight
// polyline with a bulge of 1 on its first edge and a thickness makes that
// edge an arc through (1, −1) at its elevation and the walls of its three
// edges one face mesh; one in the extrusion (0, 0, −1) is mirrored.
TEST_P(ConvertirDXF, Polylines) {
    ASSERT_TRUE(Importer("polylines"));
    const auto contours = De<Contour>(ElemType::kContour);
    ASSERT_EQ(contours.size(), R12() ? 2u : 3u);
    EXPECT_EQ(contours[0]->GetNbPt(), 3);
    EXPECT_TRUE(contours[0]->Is(Contour::kFerme));
    EXPECT_EQ(contours[1]->GetNbPt(), 3);
    EXPECT_FALSE(contours[1]->Is(Contour::kFerme));
    EXPECT_POINT(Pt(contours[1], 2), U(2, 0, 2));
    if (R12())
        return;
    const auto arcs = De<Cercle>(ElemType::kCercle);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_POINT(arcs[0]->GetPDepStocke(), U(0, 0, 3));
    EXPECT_POINT(arcs[0]->GetPInterStocke(), U(1, -1, 3));
    EXPECT_POINT(arcs[0]->GetPFinStocke(), U(2, 0, 3));
    const auto faces = De<MultiFace>(ElemType::kMultiFace);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0]->GetNbPoint(), 14u);
    EXPECT_EQ(faces[0]->GetNbFacette4(), 4u);
    EXPECT_EQ(faces[0]->GetNbSegment(), 15u);
    EXPECT_POINT(faces[0]->GetPointStocke(4), U(1, -1, 10));
    EXPECT_TRUE(De<Segment3>(ElemType::kSegment3).empty());
    EXPECT_POINT(Pt(contours[2], 1), U(-1, 0, -2));
}

// A full ellipse: a closed contour of 37 points, the last on the first; an
// arc of 60 degrees: 7 points 10 degrees apart; a spline and a helix:
// their control polygons in palette colour 3.
TEST_P(ConvertirDXF, EllipsesAndSplines) {
    if (!Importer("curves"))
        GTEST_SKIP() << "no curves in this version";
    const auto contours = De<Contour>(ElemType::kContour);
    ASSERT_EQ(contours.size(), 4u);
    EXPECT_EQ(contours[0]->GetNbPt(), 37);
    EXPECT_TRUE(contours[0]->Is(Contour::kFerme));
    EXPECT_POINT(Pt(contours[0], 0), U(20, 0, 0));
    EXPECT_POINT(Pt(contours[0], 36), U(20, 0, 0));
    EXPECT_POINT(Pt(contours[0], 9), U(0, 10, 0));
    EXPECT_EQ(contours[1]->GetNbPt(), 7);
    EXPECT_FALSE(contours[1]->Is(Contour::kFerme));
    // Major axis along Y, minor along −X: parameter 60 degrees.
    const double t = std::numbers::pi / 3;
    EXPECT_POINT(Pt(contours[1], 6), U(-10 * std::sin(t), 20 * std::cos(t), 0));
    EXPECT_EQ(contours[2]->GetNbPt(), 4);
    EXPECT_EQ(contours[2]->GetCouleur(1), Index2BColor(3));
    EXPECT_POINT(Pt(contours[2], 3), U(30, 10, 0));
    EXPECT_GE(contours[3]->GetNbPt(), 4);
    EXPECT_EQ(contours[3]->GetCouleur(1), Index2BColor(3));
}

// Hatches: the polyline loop with a bulge of 1 on its first edge gives that
// edge ten points, the fifth arc point on the apex (1, −1), in a filled
// contour (a solid fill); a loop of edges makes nothing; an associative
// triangle gives its contour beside its boundary's.
TEST_P(ConvertirDXF, Hatches) {
    if (!Importer("hatches"))
        GTEST_SKIP() << "no hatches in this version";
    const auto contours = De<Contour>(ElemType::kContour);
    ASSERT_EQ(contours.size(), 3u);
    Contour* h = contours[0];
    ASSERT_EQ(h->GetNbPt(), 13);
    EXPECT_TRUE(h->Is(Contour::kFerme));
    EXPECT_TRUE(h->Is(Contour::kRempli));
    EXPECT_POINT(Pt(h, 0), U(0, 0, 0));
    EXPECT_POINT(Pt(h, 5), U(1, -1, 0));
    EXPECT_POINT(Pt(h, 10), U(2, 0, 0));
    EXPECT_EQ(contours[2]->GetNbPt(), 3);
}

// Texts: height 2.5 at (10, 20) placed at (1000, 2000, 0) along X with a
// style of height 333.33 and spacing 416.67, italic
// for its oblique angle; characters outside the system's encoding are
// lost; a multiline text loses its braces and keeps its font code, its
// paragraph break becomes a carriage return, attached at its middle centre.
TEST_P(ConvertirDXF, Texts) {
    ASSERT_TRUE(Importer("texts"));
    const auto textes = De<Texte>(ElemType::kTexte);
    ASSERT_EQ(textes.size(), R12() ? 2u : 3u);
    Texte* t = textes[0];
    EXPECT_EQ(t->GetTexte(), u"Hello");
    EXPECT_POINT(t->GetOrigineStockee(), U(10, 20, 0));
    // Along X (the text's own layout gives the width vector its length).
    EXPECT_POINT(XPoint3() + t->GetVecLargeurStocke().GetUnitaire(), XPoint3(1, 0, 0));
    EXPECT_NEAR(t->GetVecHauteurStocke().Norme(), 2.5 * U() * 4 / 3, 1e-6);
    EXPECT_NE(t->GetFlags() & Texte::kOutilTexte1, 0u);
    EXPECT_EQ(t->GetAttachPt(), 0);
    EXPECT_EQ(t->GetLargeurParagraphe(), 0.0);
    const StyleTexte s = Style(t->GetStyleIndex());
    EXPECT_NEAR(s.GetHauteurTexte(), 2.5 * U() * 4 / 3, 1e-6);
    EXPECT_NEAR(s.GetInterligne(), 2.5 * U() * 5 / 3, 1e-6);
    EXPECT_EQ(s.GetFace(), 2);
    EXPECT_EQ(textes[1]->GetTexte(), u"\u00e9t\u00e9 \u00c5");
    EXPECT_NE(textes[1]->GetStyleIndex(), t->GetStyleIndex());
    if (R12())
        return;
    Texte* m = textes[2];
    EXPECT_EQ(m->GetTexte(), u"\\fArial;Big words\rmore \u00e9");
    EXPECT_EQ(m->GetAttachPt(), 5);
    EXPECT_POINT(m->GetOrigineStockee(), U(1, 2, 0));
    EXPECT_POINT(XPoint3() + m->GetVecLargeurStocke().GetUnitaire(), XPoint3(0, 1, 0));
    EXPECT_EQ(Style(m->GetStyleIndex()).GetFace(), 0);
}

// An aligned dimension from (0, 0) to (1000, 0) through (0, 500): from
// (0, 50000, 0) to (100000, 50000, 0), length 100000, extension −50000,
// the override text of message 18; a rotated one at 90 degrees between
// (0, 0) and (300, 400) measures 400 along Y with extension lines of
// length 0; a radial dimension makes nothing.
TEST_P(ConvertirDXF, Dimensions) {
    ASSERT_TRUE(Importer("dimensions"));
    const auto cotes = De<CotationL>(ElemType::kCotationL);
    ASSERT_EQ(cotes.size(), 2u);
    CotationL* a = cotes[0];
    EXPECT_POINT(a->GetOrigineStockee(), U(0, 500, 0));
    EXPECT_POINT(a->GetExtremiteStockee(), U(1000, 500, 0));
    ASSERT_EQ(a->GetNbSousCotL(), 1u);
    EXPECT_DOUBLE_EQ(a->GetSousCotL(1)->longueur, 1000 * U());
    EXPECT_DOUBLE_EQ(a->GetSousCotL(1)->rappel, -500 * U());
    EXPECT_DOUBLE_EQ(a->GetLRap1F(), -500 * U());
    EXPECT_STREQ(a->GetSousCotL(1)->texte, "^0");
    EXPECT_EQ(a->GetStyleIndex(), 1);
    CotationL* r = cotes[1];
    EXPECT_NEAR(r->GetSousCotL(1)->longueur, 400 * U(), 1e-6);
    EXPECT_NEAR(r->GetSousCotL(1)->rappel, 0, 1e-6);
    EXPECT_NEAR(r->GetOrigineStockee().x, r->GetExtremiteStockee().x, 1e-6);
    EXPECT_NEAR(r->GetExtremiteStockee().y - r->GetOrigineStockee().y, 400 * U(), 1e-6);
    EXPECT_EQ(Base()->GetNbElem(), 2u);
}

// A reference with two attributes: its block's segment and circle, then
// the two attributes as texts, in order, all grouped; the attribute
// definition in the block and the array insertion without attributes make
// nothing.
TEST_P(ConvertirDXF, ReferencesAndAttributes) {
    ASSERT_TRUE(Importer("blocks"));
    const auto textes = De<Texte>(ElemType::kTexte);
    ASSERT_EQ(textes.size(), 2u);
    EXPECT_EQ(textes[0]->GetTexte(), u"90");
    EXPECT_EQ(textes[1]->GetTexte(), u"210");
    EXPECT_EQ(De<Segment3>(ElemType::kSegment3).size(), 1u);
    EXPECT_EQ(De<Cercle>(ElemType::kCercle).size(), 1u);
    const auto groupes = De<ElemBase>(ElemType::kGroupe);
    ASSERT_EQ(groupes.size(), 1u);
    EXPECT_EQ(textes[1]->GetIDPere(), groupes[0]->GetID());
}

INSTANTIATE_DXF_VERSIONS(ConvertirDXF);

}  // namespace

#include "exchange/DessinDxf.h"
#include "exchange/OdDbEntity_Dumper.h"
#include "platform/dxf/OdDbBlockReference.h"
#include "platform/dxf/OdDbCurve.h"
#include "platform/dxf/OdDbDimension.h"
#include "platform/dxf/OdDbEntity.h"
#include "platform/dxf/OdDbFace.h"
#include "platform/dxf/OdDbHatch.h"
#include "platform/dxf/OdDbLeader.h"
#include "platform/dxf/OdDbText.h"
#include "platform_dxf/KitConsole.h"

namespace {

using namespace kiv::exchange;

class AiguillageDXF : public EchangeFixture {
protected:
    void SetUp() override {
        EchangeFixture::SetUp();
        doc = New();
        ASSERT_NE(doc, nullptr);
    }
    const OdRxObject* Handler(const OdRxClass* c) { return c->queryX(OdDbEntity_Dumper::desc()); }
    StyleTexte Style(uint32_t id) {
        auto* liste = static_cast<STxtListe*>(doc->GetBase()->GetListeStyleTxt());
        StyleTexte s;
        if (StyleTexte* p = liste->GetStyle(id))
            s = *p;
        liste->Unlock();
        return s;
    }
    // The elements of one kind, in the database's order.
    std::vector<ElemBase*> DuType(int32_t type) {
        std::vector<ElemBase*> r;
        BaseDD* base = doc->GetBase();
        for (uint32_t i = 1; i <= base->GetNbElem(); ++i)
            if (ElemBase* e = base->GetElem(i); e != nullptr && e->GetType() == type)
                r.push_back(e);
        base->Unlock();
        return r;
    }
    size_t Nb(int32_t type) { return DuType(type).size(); }
    TKivDoc* doc = nullptr;
};

// Each of the 45 kit classes gets a handler of its own; attributes and
// their definitions take the text's, a helix the spline's, a class of no
// registration the default one. A second registration is refused with 312
// and leaves the first; an import left by an error leaves no handler.
TEST_F(AiguillageDXF, EveryClassReachesItsHandler) {
    const OdRxClass* const classes[kNbEnregistrements] = {
        OdDbLine::desc(), OdDbArc::desc(), OdDbCircle::desc(), OdDbPoint::desc(), OdDbSolid::desc(),
        OdDbFace::desc(), OdDb2dPolyline::desc(), OdDb3dPolyline::desc(), OdDbPolyline::desc(),
        OdDbPolyFaceMesh::desc(), OdDbPolygonMesh::desc(), OdDbSpline::desc(), OdDbEllipse::desc(),
        OdDbHatch::desc(), OdDbText::desc(), OdDbMText::desc(), OdDbMline::desc(), OdDbMInsertBlock::desc(),
        OdDbAlignedDimension::desc(), OdDbRotatedDimension::desc(), OdDbRadialDimension::desc(),
        OdDbArcDimension::desc(), OdDbLeader::desc(), OdDbBody::desc(), OdDbBlockReference::desc(),
        OdDbEntity::desc(), OdDb2LineAngularDimension::desc(), OdDb3PointAngularDimension::desc(),
        OdDbDiametricDimension::desc(), OdDbOrdinateDimension::desc(), OdDb3dSolid::desc(), OdDbRegion::desc(),
        OdDbArcAlignedText::desc(), OdDbFcf::desc(), OdDbOle2Frame::desc(), OdDbRasterImage::desc(),
        OdDbWipeout::desc(), OdDbRay::desc(), OdDbXline::desc(), OdDbShape::desc(), OdDbTable::desc(),
        OdDbTrace::desc(), OdDbViewport::desc(), OdDbProxyEntity::desc(), OdDbProxyObject::desc()};
    EXPECT_EQ(OdDbEntity_Dumper::desc(), nullptr);
    {
        ExProtocolExtension extension;
        extension.initialize();
        ASSERT_NE(OdDbEntity_Dumper::desc(), nullptr);
        std::vector<const OdRxObject*> avant;
        for (const OdRxClass* c : classes) {
            SCOPED_TRACE(c->name());
            EXPECT_NE(c->getX(OdDbEntity_Dumper::desc()), nullptr);
            avant.push_back(Handler(c));
        }
        EXPECT_EQ(OdDbAttribute::desc()->getX(OdDbEntity_Dumper::desc()), nullptr);
        EXPECT_EQ(Handler(OdDbAttribute::desc()), Handler(OdDbText::desc()));
        EXPECT_EQ(Handler(OdDbAttributeDefinition::desc()), Handler(OdDbText::desc()));
        EXPECT_EQ(Handler(OdDbHelix::desc()), Handler(OdDbSpline::desc()));
        EXPECT_EQ(Handler(OdDbRadialDimensionLarge::desc()), Handler(OdDbEntity::desc()));
        EXPECT_EQ(Handler(OdDbProxyObject::desc()), Handler(OdDbProxyEntity::desc()));

        EXPECT_EQ(CodeOf([&] { extension.initialize(); }), eExtendedError);
        for (size_t i = 0; i < avant.size(); ++i)
            EXPECT_EQ(Handler(classes[i]), avant[i]) << classes[i]->name();
        extension.uninitialize();
        EXPECT_EQ(OdDbEntity_Dumper::desc(), nullptr);
        EXPECT_EQ(CodeOf([] { OdDbEntity_Dumper::rxUninit(); }), eNotInitializedYet);
        extension.initialize();
        // Left in force: going out of scope takes it away.
    }
    EXPECT_EQ(OdDbEntity_Dumper::desc(), nullptr);
    EXPECT_EQ(odrxFindClass("OdDbEntity_Dumper"), nullptr);
}

// Kinds the import passes by: an attribute definition reaches the text
// converter and makes nothing; a multileader makes nothing and traces its
// header, "WorldDraw()" and what it draws; a radial dimension and a leader
// make nothing and leave their trace; an angular dimension, a ray, a
// construction line, a 3D solid, a viewport and a proxy make nothing and
// write nothing; a surface makes nothing and traces its header and
// "WorldDraw()". A helix is a spline.
// The edges of each kind, in one drawing: an arc of no sweep is a full
// circle in palette colour 2; a polyline with a width is drawn in colour
// 32; four vertices with one bulge are three segments and an arc, grouped;
// ellipse arcs of 45 degrees, of 3 degrees and from 350 to 10 degrees give
// 5, 2 and 3 points; a patterned hatch is an outline; a bulge too small to
// have a centre is a straight edge; multiple insertions give their
// attributes, grouped from three on; texts of one height share a style, a
// text of height 0 takes its style's size, an empty text shows its handle;
// a multiline text attached at 11 gets 0, at 12 gets 11; a dimension given
// from right to left is the same, one whose points coincide is dropped; a
// mesh whose sizes do not number its vertices makes nothing; a spline
// given by fit points alone runs through them; an arc of 90 degrees with a
// thickness has 12 side points.
TEST_F(AiguillageDXF, EdgeCasesOfEachKind) {
    const auto fichier = dir / "cas.dxf";
    const std::string script = R"(import sys, math, ezdxf
doc = ezdxf.new('R2000', setup=True)
doc.header['$MEASUREMENT'] = 1
doc.header['$INSUNITS'] = 4
msp = doc.modelspace()
msp.add_arc((0, 0), 1, 30, 30)
msp.add_lwpolyline([(0, 0), (1, 0), (1, 1)], close=True, dxfattribs={'const_width': 0.5})
msp.add_lwpolyline([(0, 0, 0), (2, 0, 0.5), (2, 2, 0), (0, 2, 0)], format='xyb', close=True)
msp.add_ellipse((0, 0), major_axis=(10, 0), ratio=0.5, start_param=0, end_param=math.pi / 4)
msp.add_ellipse((0, 0), major_axis=(10, 0), ratio=0.5, start_param=0, end_param=math.radians(3))
msp.add_ellipse((0, 0), major_axis=(10, 0), ratio=0.5, start_param=math.radians(350), end_param=math.radians(10))
h = msp.add_hatch()
h.set_pattern_fill('ANSI31')
h.paths.add_polyline_path([(0, 0), (1, 0), (1, 1), (0, 1)])
h2 = msp.add_hatch()
h2.paths.add_polyline_path([(0, 0, 1e-9), (1, 0, 0), (1, 1, 0)])
msp.add_lwpolyline([(0, 0, 1e-9), (5, 0, 0)], format='xyb')
b = doc.blocks.new('B')
b.add_line((0, 0), (1, 0))
for count in (2, 3):
    r = msp.add_blockref('B', (0, 0))
    r.dxf.row_count = 2
    r.dxf.column_count = 2
    for i in range(count):
        r.add_attrib('T%d' % i, 'v%d' % i, (i, 0), dxfattribs={'height': 1})
msp.add_text('A', dxfattribs={'height': 2, 'insert': (0, 0)})
msp.add_text('B', dxfattribs={'height': 2, 'insert': (5, 0)})
doc.styles.add('Big', font='arial.ttf').dxf.height = 4
msp.add_text('C', dxfattribs={'style': 'Big'}).dxf.unprotected_set('height', 0)
msp.add_text('', dxfattribs={'height': 1})
for a in (11, 12):
    m = msp.add_mtext('m')
    m.dxf.unprotected_set('attachment_point', a)
d = msp.add_aligned_dim(p1=(0, 0), p2=(1000, 0), distance=500)
d.dimension.dxf.dimtype = 1
d.render()
d.dimension.dxf.defpoint = (0, 500)
d.dimension.dxf.defpoint2 = (1000, 0)
d.dimension.dxf.defpoint3 = (0, 0)
d2 = msp.add_aligned_dim(p1=(0, 0), p2=(1000, 0), distance=500)
d2.dimension.dxf.dimtype = 1
d2.render()
d2.dimension.dxf.defpoint3 = (0, 0)
d2.dimension.dxf.defpoint2 = (0, 0)
m = msp.add_polymesh((3, 4))
for i in range(3):
    for j in range(4):
        m.set_mesh_vertex((i, j), (i, j, 0))
m.dxf.m_count = 2
msp.add_spline([(0, 0), (1, 1), (2, 0)])
msp.add_arc((0, 0), 10, 0, 90, dxfattribs={'thickness': 30})
doc.saveas(sys.argv[1])
)";
    if (!Ezdxf(dir, script, fichier))
        GTEST_SKIP() << "python3-ezdxf is not installed";
    ASSERT_EQ(ODRead(*doc, fichier), 0);
    const auto de = [&](int32_t type) { return DuType(type); };
    const auto cercles = de(ElemType::kCercle), contours = de(ElemType::kContour), segments = de(ElemType::kSegment3),
               textes = de(ElemType::kTexte), cotes = de(ElemType::kCotationL), groupes = de(ElemType::kGroupe);
    ASSERT_EQ(cercles.size(), 4u);
    EXPECT_TRUE(static_cast<Cercle*>(cercles[0])->IsPlein());
    EXPECT_EQ(cercles[0]->GetCouleur(0), 2u);
    EXPECT_FALSE(static_cast<Cercle*>(cercles[1])->IsPlein());
    ASSERT_EQ(contours.size(), 7u);
    EXPECT_EQ(contours[0]->GetCouleur(0), 32u);
    const int points[4] = {5, 2, 3, 4};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<Contour*>(contours[size_t(i) + 1])->GetNbPt(), points[i]) << i;
    EXPECT_FALSE(static_cast<Contour*>(contours[4])->Is(Contour::kRempli));
    EXPECT_TRUE(static_cast<Contour*>(contours[4])->Is(Contour::kFerme));
    EXPECT_EQ(static_cast<Contour*>(contours[5])->GetNbPt(), 3);
    // A spline of fit points alone runs through them.
    EXPECT_EQ(static_cast<Contour*>(contours[6])->GetNbPt(), 3);
    ASSERT_EQ(segments.size(), 4u);
    // The bulged polyline's group: its three segments and its arc.
    ASSERT_EQ(groupes.size(), 3u);
    for (ElemBase* x : {cercles[1], segments[0], segments[1], segments[2]})
        EXPECT_EQ(x->GetIDPere(), groupes[0]->GetID());
    EXPECT_EQ(segments[3]->GetIDPere(), 0u);
    ASSERT_EQ(textes.size(), 11u);
    for (size_t i : {0u, 1u})
        EXPECT_EQ(textes[i]->GetIDPere(), 0u);
    for (size_t i : {2u, 3u, 4u})
        EXPECT_EQ(textes[i]->GetIDPere(), groupes[1]->GetID());
    const auto texte = [&](size_t i) { return static_cast<Texte*>(textes[i]); };
    EXPECT_EQ(texte(5)->GetStyleIndex(), texte(6)->GetStyleIndex());
    EXPECT_NEAR(Style(texte(7)->GetStyleIndex()).GetHauteurTexte(), 400 * 4.0 / 3, 1e-6);
    const std::u16string poignee = texte(8)->GetTexte();
    EXPECT_FALSE(poignee.empty());
    EXPECT_EQ(poignee.find_first_not_of(u"0123456789ABCDEF"), std::u16string::npos);
    EXPECT_EQ(texte(9)->GetAttachPt(), 0);
    EXPECT_EQ(texte(10)->GetAttachPt(), 11);
    ASSERT_EQ(cotes.size(), 1u);
    auto* c = static_cast<CotationL*>(cotes[0]);
    EXPECT_TRUE(Proche(c->GetOrigineStockee(), XPoint3(0, 50000, 0)));
    EXPECT_TRUE(Proche(c->GetExtremiteStockee(), XPoint3(100000, 50000, 0)));
    EXPECT_DOUBLE_EQ(c->GetLRap1F(), -50000);
    // The arc of 90 degrees with a thickness: its top raised by it and its
    // side faces of steps at 0, 22.5, 45, 67.5 and 90 degrees and one more at
    // 90, grouped. The mesh of wrong sizes made nothing.
    const auto faces = de(ElemType::kMultiFace);
    ASSERT_EQ(faces.size(), 1u);
    auto* m = static_cast<MultiFace*>(faces[0]);
    EXPECT_EQ(m->GetNbPoint(), 12u);
    EXPECT_EQ(m->GetNbFacette4(), 5u);
    EXPECT_TRUE(Proche(m->GetPointStocke(9), XPoint3(0, 1000, 3000)));
    auto* haut = static_cast<Cercle*>(cercles[3]);
    EXPECT_TRUE(Proche(haut->GetPDepStocke(), XPoint3(1000, 0, 3000)));
    for (ElemBase* x : {cercles[2], cercles[3], faces[0]})
        EXPECT_EQ(x->GetIDPere(), groupes[2]->GetID());
}

// Angles as files give them: a thick arc from 0 to 450 degrees is the
// quarter turn with its 12 side points, one of many turns stays bounded,
// one from 0 to 360 is a full circle. A multiline text whose closing
// brace comes first loses its braces and nothing else. A text in a
// mirroring reference or facing down is mirrored, not turned upside down.
TEST_F(AiguillageDXF, AnglesBracesAndMirrors) {
    const auto fichier = dir / "bords.dxf";
    const std::string script = R"(import sys, ezdxf
doc = ezdxf.new('R2000', setup=True)
doc.header['$MEASUREMENT'] = 1
doc.header['$INSUNITS'] = 4
msp = doc.modelspace()
msp.add_arc((0, 0), 10, 0, 450, dxfattribs={'thickness': 30})
msp.add_arc((0, 0), 10, 0, 1e12, dxfattribs={'thickness': 30})
msp.add_arc((0, 0), 5, 0, 360)
msp.add_mtext('a}b{c')
msp.add_text('N', dxfattribs={'height': 1, 'insert': (10, 20), 'extrusion': (0, 0, -1)})
msp.add_mtext('N', dxfattribs={'char_height': 1, 'insert': (10, 20), 'extrusion': (0, 0, -1),
                               'text_direction': (-1, 0, 0)})
b = doc.blocks.new('T')
b.add_text('M', dxfattribs={'height': 1, 'insert': (0, 0)})
msp.add_blockref('T', (10, 0), dxfattribs={'xscale': -1})
doc.saveas(sys.argv[1])
)";
    if (!Ezdxf(dir, script, fichier))
        GTEST_SKIP() << "python3-ezdxf is not installed";
    ASSERT_EQ(ODRead(*doc, fichier), 0);
    const auto de = [&](int32_t type) { return DuType(type); };
    const auto faces = de(ElemType::kMultiFace), cercles = de(ElemType::kCercle), textes = de(ElemType::kTexte);
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(static_cast<MultiFace*>(faces[0])->GetNbPoint(), 12u);
    EXPECT_TRUE(Proche(static_cast<MultiFace*>(faces[0])->GetPointStocke(9), XPoint3(0, 1000, 3000)));
    EXPECT_LE(static_cast<MultiFace*>(faces[1])->GetNbPoint(), 36u);
    ASSERT_EQ(cercles.size(), 5u);
    EXPECT_TRUE(static_cast<Cercle*>(cercles[4])->IsPlein());
    EXPECT_EQ(cercles[4]->GetCouleur(0), 2u);
    ASSERT_EQ(textes.size(), 4u);
    EXPECT_EQ(static_cast<Texte*>(textes[0])->GetTexte(), u"abc");
    // A text seen from below (extrusion -Z) at (10, 20) of its plane runs
    // from (-10, 20) towards -X, upright, as a mirror shows it; so does a
    // multiline text at (10, 20) whose direction is -X.
    for (size_t i : {1u, 2u, 3u}) {
        auto* t = static_cast<Texte*>(textes[i]);
        EXPECT_LT(t->GetVecLargeurStocke().x, 0) << i;
        EXPECT_GT(t->GetVecHauteurStocke().y, 0) << i;
    }
    EXPECT_TRUE(Proche(static_cast<Texte*>(textes[1])->GetOrigineStockee(), XPoint3(-1000, 2000, 0)));
    EXPECT_TRUE(Proche(static_cast<Texte*>(textes[2])->GetOrigineStockee(), XPoint3(1000, 2000, 0)));
}

// Normals too short to have a length (a file's 1e-320) stand for the
// drawing's Z: a thickness along them gives finite points, never infinite
// ones.
TEST_F(AiguillageDXF, NormalsWithoutLength) {
    const auto fichier = dir / "normales.dxf";
    {
        std::ofstream f(fichier);
        const char* const entites[] = {
            "POINT\n8\n0\n10\n1\n20\n2\n30\n0\n39\n5\n210\n1e-320\n220\n0\n230\n0\n",
            "LWPOLYLINE\n8\n0\n90\n2\n70\n0\n39\n5\n210\n1e-320\n220\n0\n230\n0\n"
            "10\n0\n20\n0\n42\n0.5\n10\n2\n20\n0\n",
            "CIRCLE\n8\n0\n10\n0\n20\n0\n30\n0\n40\n3\n210\n1e-320\n220\n0\n230\n0\n",
            "TEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\nT\n210\n1e-320\n220\n0\n230\n0\n",
        };
        f << "0\nSECTION\n2\nENTITIES\n";
        for (const char* e : entites)
            f << "0\n" << e;
        f << "0\nENDSEC\n0\nEOF\n";
    }
    ASSERT_EQ(ODRead(*doc, fichier), 0);
    const auto fini = [](const XPoint3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); };
    BaseDD* base = doc->GetBase();
    std::vector<int32_t> types;
    for (uint32_t i = 1; i <= base->GetNbElem(); ++i) {
        ElemBase* e = base->GetElem(i);
        types.push_back(e->GetType());
        if (auto* s = dynamic_cast<Segment3*>(e)) {
            EXPECT_TRUE(fini(s->GetPt1()) && fini(s->GetPt2())) << i;
            const XVecteur3 v = s->GetPt2() - s->GetPt1();
            EXPECT_TRUE(v.x == 0 && v.y == 0 && v.z > 0) << i;
        } else if (auto* m = dynamic_cast<MultiFace*>(e)) {
            for (uint32_t k = 0; k < m->GetNbPoint(); ++k)
                EXPECT_TRUE(fini(m->GetPointStocke(k))) << i << " " << k;
        } else if (auto* t = dynamic_cast<Texte*>(e)) {
            EXPECT_GT(t->GetVecHauteurStocke().y, 0);
        }
    }
    base->Unlock();
    EXPECT_EQ(std::count(types.begin(), types.end(), ElemType::kMultiFace), 1);
    EXPECT_EQ(std::count(types.begin(), types.end(), ElemType::kTexte), 1);
    EXPECT_EQ(std::count(types.begin(), types.end(), ElemType::kCercle), 2);
}

TEST_F(AiguillageDXF, KindsWithoutConverterMakeNothing) {
    const auto fichier = dir / "sortes.dxf";
    const std::string script = R"(import sys, ezdxf
doc = ezdxf.new('R2018', setup=True)
doc.header['$MEASUREMENT'] = 1
msp = doc.modelspace()
msp.add_attdef('TAG', (0, 0), dxfattribs={'height': 1})
from ezdxf.math import Vec2
from ezdxf.render import mleader
ml = msp.add_multileader_mtext('Standard')
ml.set_content('Note')
ml.add_leader_line(mleader.ConnectionSide.left, [Vec2(0, 0)])
ml.build(insert=Vec2(5, 5))
msp.add_angular_dim_2l(base=(5, 5), line1=((0, 0), (10, 0)), line2=((0, 0), (0, 10))).render()
msp.add_radius_dim(center=(0, 0), radius=10, angle=45).render()
msp.add_leader([(0, 0), (5, 5), (10, 5)])
msp.add_ray((0, 0), (1, 0))
msp.add_xline((0, 0), (0, 1))
msp.add_helix(radius=5, pitch=2, turns=3)
msp.add_3dsolid()
msp.add_extruded_surface()
msp.new_entity('VIEWPORT', dxfattribs={'center': (0, 0), 'width': 10, 'height': 10})
msp.new_entity('ACAD_PROXY_ENTITY', dxfattribs={})
doc.saveas(sys.argv[1])
)";
    if (!Ezdxf(dir, script, fichier))
        GTEST_SKIP() << "python3-ezdxf is not installed";
    KitConsole console;
    ASSERT_EQ(ODRead(*doc, fichier), 0);
    EXPECT_EQ(doc->GetBase()->GetNbElem(), 1u);
    EXPECT_EQ(Nb(ElemType::kContour), 1u);
    const auto items = KitConsole::items();
    const auto contient = [&](const std::string& debut) {
        return std::any_of(items.begin(), items.end(), [&](const std::string& i) {
            return i.find(debut) != std::string::npos;
        });
    };
    // The multileader: its header, then "WorldDraw()" one deeper.
    const auto ml = std::find_if(items.begin(), items.end(),
                                 [](const std::string& i) { return i.find("MLeader>") != std::string::npos; });
    ASSERT_NE(ml, items.end());
    ASSERT_NE(ml + 1, items.end());
    const int niveau = std::stoi(*ml);
    EXPECT_EQ(ml[1], std::to_string(niveau + 1) + " WorldDraw()");
    EXPECT_TRUE(contient("<AcDbRadialDimension>"));
    EXPECT_TRUE(contient("Chord Point"));
    EXPECT_TRUE(contient("<AcDbLeader>"));
    // The leader and the radial dimension go through the kit's own traces.
    EXPECT_TRUE(contient("Has Arrowhead"));
    EXPECT_TRUE(contient("Vertex 2"));
    EXPECT_TRUE(contient("Dim Line Linetype"));
    EXPECT_FALSE(contient("AngularDimension"));
    EXPECT_FALSE(contient("<AcDbRay>"));
    EXPECT_FALSE(contient("<AcDbXline>"));
    EXPECT_FALSE(contient("AttributeDefinition"));
    // A surface is a class the kit does not model: its header and
    // "WorldDraw()" one deeper; a 3D solid, a viewport and a proxy write
    // nothing.
    const auto surface = std::find_if(items.begin(), items.end(), [](const std::string& i) {
        return i.find("<AcDbExtrudedSurface>") != std::string::npos;
    });
    ASSERT_NE(surface, items.end());
    ASSERT_NE(surface + 1, items.end());
    EXPECT_EQ(surface[1], std::to_string(std::stoi(*surface) + 1) + " WorldDraw()");
    EXPECT_FALSE(contient("3dSolid"));
    EXPECT_FALSE(contient("Viewport"));
    EXPECT_FALSE(contient("Proxy"));
}

}  // namespace
