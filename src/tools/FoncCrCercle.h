// The circle tools: circles and arcs of the palette radius round a click
// (1300, 1308), by a diameter or a centre and a point (1301, 1303, 1311),
// concentric round one centre (1306), tangent to one or two picked
// segments or circles (1304, 1309, 1305, 1310), through three points
// (1302, 1307) and arcs by centre and two directions (1312, 1313). Each
// circle is built by its construction history from the circle settings.
#pragma once

#include "database/PntC.h"
#include "tools/FonctionT.h"

class Cercle;
class TKivDoc;

// Circles by three clicks (1302, 1307, 1312, 1313), and the base of the
// other circle tools.
class FoncCrCercle : public FonctionT {
public:
    explicit FoncCrCercle(int16_t commande);

    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    // The circle with `dernier` as its last click: built and replayed, not
    // added, the database locked; or null, the database unlocked.
    virtual Cercle* CalculNewCercle(const PntC& dernier);

protected:
    // A circle of history `fonction` with those points and values.
    Cercle* Construire(uint32_t fonction, const PntC* points, uint32_t nbPoints, const double* valeurs,
                       uint32_t nbValeurs);
    // Builds with `dernier`, adds the circle with an undo snapshot and draws
    // it; false when no circle was made.
    bool Ajouter(const PntC& dernier);
    // The preview of the circle with `dernier`, plain pen; with its family
    // when `famille`.
    void TracerApercu(const PntC& dernier, bool famille = false);
    // The segment or circle within snap distance of p; 0 when none.
    uint32_t ChercherSegOuCercle(XPoint3 p);
    // The element point of a picked element: the click on it.
    static PntC PointElement(const XPoint3& p, uint32_t id);
};

// One click: a circle (1300) or an arc (1308) of the palette radius.
class FoncCrCercle1Pt : public FoncCrCercle {
public:
    explicit FoncCrCercle1Pt(int16_t commande);
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;
    Cercle* CalculNewCercle(const PntC& dernier) override;
};

// Two clicks: by a diameter (1301), a centre and a point (1303, and 1306
// round the same centre until a second point is given twice), an arc by
// centre and radius between the palette's angles (1311).
class FoncCrCercle2Pt : public FoncCrCercle {
public:
    explicit FoncCrCercle2Pt(int16_t commande);
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;
    Cercle* CalculNewCercle(const PntC& dernier) override;

private:
    XPoint3 fDeuxieme;       // the second click last built with
    bool fDeuxiemeConnu = false;
};

// Tangent to one picked segment or circle, through a click: the circle
// (1304) or the arc from the tangent point (1309).
class FoncCrCercleTang1 : public FoncCrCercle {
public:
    explicit FoncCrCercleTang1(int16_t commande);
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;
    Cercle* CalculNewCercle(const PntC& dernier) override;

private:
    PntC fElement;
};

// Tangent to two picked segments or circles, the solution chosen by the
// third click: the circle (1305) or the arc between the tangent points on
// the side of a fourth click (1310).
class FoncCrCercleTang2 : public FoncCrCercle {
public:
    explicit FoncCrCercleTang2(int16_t commande);
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;
    Cercle* CalculNewCercle(const PntC& dernier) override;

private:
    // The history of `fonction` with `choix` as the choice point and
    // `dernier` as the side of an arc.
    Cercle* Tangent(uint32_t fonction, const PntC& choix, const PntC& dernier);

    PntC fElements[2];
};

// The circle commands 1300 to 1313.
bool EstCommandeCercle(int16_t commande);
// The document's circle command handler: builds, initialises and activates
// the tool of a circle command; 2 for any other number.
int16_t DoCmdCercle(TKivDoc& doc, int16_t commande);
