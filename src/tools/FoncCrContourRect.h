// The shape tools: a rectangle dragged between two corners along the grid's
// directions, plain or with rounded corners (1601 to 1604); a regular
// polygon from its centre and a vertex (1613, 1614); an ellipse from its
// centre, the end of one axis and a point fixing the other (1615, 1616).
// The odd commands fill the shape. Each is a contour built by its
// construction history from the contour settings.
#pragma once

#include "tools/FonctionT.h"

class Contour;

class FoncCrContourRect : public FonctionT {
public:
    explicit FoncCrContourRect(int16_t commande);

    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    // The shape with `dernier` as its last point: built and replayed, not
    // added, the database locked; or null, the database unlocked.
    virtual Contour* CalculNewContour(const PntC& dernier);

    // The most points a polygon or an ellipse takes: a run's count is 16-bit.
    static constexpr uint32_t kNbPointsMax = 32767;

protected:
    // The shape of `nbPoints` points (0 for a refused count) whose history
    // holds the given points and value, from the contour settings.
    Contour* Construire(int32_t nbPoints, const PntC* points, double valeur);
    // The settings' point count, or -1 outside 3 to kNbPointsMax.
    int32_t NombrePoints() const;
    // The preview: outline only, plain pen.
    void TracerApercu(const PntC& dernier);
    bool Rempli() const { return (fCommande & 1) != 0; }
};

class FoncCrPolygone : public FoncCrContourRect {
public:
    explicit FoncCrPolygone(int16_t commande);
    Contour* CalculNewContour(const PntC& dernier) override;
};

class FoncCrEllipse : public FoncCrContourRect {
public:
    explicit FoncCrEllipse(int16_t commande);
    void Reticule(XPoint3& curseur) override;
    Contour* CalculNewContour(const PntC& dernier) override;
};
