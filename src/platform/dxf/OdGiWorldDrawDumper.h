// The world-draw sink of the import trace: handed to an entity as its
// world-draw context, it writes a trace line for every primitive the entity
// draws ("circle()", "pline()", "pushModelTransform()"...) with its
// arguments one level deeper, and one for every trait it sets. It answers
// the entity's questions with fixed values: regeneration for explode, never
// aborted, not dragging, deviation 0, one isoline, colour 0, no fill.
#pragma once

#include "platform/dxf/OdGiWorldDraw.h"

class OdGiSubEntityTraitsDumper : public OdGiSubEntityTraits {
public:
    explicit OdGiSubEntityTraitsDumper(int level) : level_(level) {}
    void setColor(uint16_t color) override;
    void setTrueColor(const OdCmColor& color) override;
    void setLayer(OdDbObjectId layer) override;
    void setLineWeight(OdDb::LineWeight weight) override;
    void setThickness(double thickness) override;
    void setFillType(OdGiFillType fill) override;
    uint16_t color() const override { return 0; }
    OdGiFillType fillType() const override { return OdGiFillType(0); }

private:
    int level_;
};

class OdGiWorldGeometryDumper : public OdGiWorldGeometry {
public:
    explicit OdGiWorldGeometryDumper(int level) : level_(level) {}
    void circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override;
    void circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                     const OdGeVector3d& startVector, double sweepAngle, OdGiArcType arcType) override;
    void polyline(std::span<const OdGePoint3d> vertices, const OdGeVector3d* normal,
                  int32_t baseSubEntMarker) override;
    void polygon(std::span<const OdGePoint3d> vertices) override;
    void pline(const OdDbPolyline& polyline, unsigned fromIndex, unsigned numSegs) override;
    void mesh(int32_t rows, int32_t columns, std::span<const OdGePoint3d> vertices) override;
    void shell(std::span<const OdGePoint3d> vertices, std::span<const int32_t> faceList) override;
    void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
              double height, double width, double oblique, std::string_view msg) override;
    void xline(const OdGePoint3d& first, const OdGePoint3d& second) override;
    void ray(const OdGePoint3d& base, const OdGePoint3d& through) override;
    void nurbs(const OdGiNurbs& curve) override;
    void ellipArc(const OdGiEllipArc& arc) override;
    void worldLine(const OdGePoint3d points[2]) override;
    void pushModelTransform(const OdGeMatrix3d& transform) override;
    void popModelTransform() override;
    void draw(const OdDbEntity* drawable) override;
    // The model-to-world transform: the identity.
    OdGeMatrix3d getModelToWorldTransform() const { return OdGeMatrix3d::kIdentity(); }

private:
    int level_;
};

// Answers the traced entity's database; opens no drawable.
class OdGiContextDumper : public OdGiContext {
public:
    explicit OdGiContextDumper(OdDbDatabase* db) : database_(db) {}
    OdDbDatabase* database() const override { return database_; }

private:
    OdDbDatabase* database_;
};

class OdGiWorldDrawDumper : public OdGiWorldDraw {
public:
    OdGiWorldDrawDumper(int level, OdDbDatabase* db) : geometry_(level), traits_(level), context_(db) {}
    OdGiWorldGeometry& geometry() const override { return geometry_; }
    OdGiSubEntityTraits& subEntityTraits() const override { return traits_; }
    OdGiContext* context() const override { return &context_; }
    OdGiRegenType regenType() const override { return kOdGiForExplode; }
    bool regenAbort() const override { return false; }
    bool isDragging() const override { return false; }
    double deviation() const override { return 0.0; }
    uint32_t numberOfIsolines() const override { return 1; }

private:
    mutable OdGiWorldGeometryDumper geometry_;
    mutable OdGiSubEntityTraitsDumper traits_;
    mutable OdGiContextDumper context_;
};

// The trace of an entity of a kind without a handler of its own: its header
// at `level`, "WorldDraw()" one deeper, and what it draws two deeper.
void dumpWorldDraw(const OdDbEntity* entity, int level);
