// The contour: every planar outline of the drawing (open polylines, closed
// polygons, rectangles, regular polygons, ellipses, faces between two
// segments, parts cut out of other contours) and, through ContourPiece, the
// rooms. Behind the fixed fields lies a packed array of sub-elements, each a
// 16-bit kind, a 16-bit count and its points (three doubles each, stored in
// the database's own coordinates); the construction history lies right
// behind that array (on the next 8-byte boundary), so the record grows and
// shrinks with it. Whoever
// appends points must have reserved the record's room: every writer of the
// array checks it and refuses, changing nothing, what would not fit.
//
// A closed contour can be filled with a line hatch, a bitmap pattern or a
// vector pattern of a hatch style, or with its interior colour; a contour
// may carry an end mark at its first point.
#pragma once

#include <cstdint>

#include "database/Element3D.h"

class Historique;
class StyleHachure;
class XPlan;

// One sub-element header of the packed array: kind 1 a run of `nb` points,
// kind 2 a run of `nb` arcs (2 nb points); any other kind has no point.
struct SousElContour {
    int16_t genre;
    int16_t nb;
};

class Contour : public ElementTEB {
public:
    // The stored fixed size of the file format, written as the record's size word.
    static constexpr uint32_t kTailleOrigine = 212;
    // Bytes the contour adds to the ElementTEB part on file, without the
    // array.
    static constexpr int32_t kTailleDisquePropre = 50;
    static constexpr int32_t kTailleEntete = 4;
    static constexpr int32_t kTaillePoint = 24;
    // Older type codes of the record on file.
    static constexpr int32_t kType190606 = 0x1000000B;
    static constexpr int32_t kType170200 = 11;
    // Most hatch lines and pattern cells one fill draws: a box far larger
    // than the spacing or the cell gets no fill rather than an endless one.
    static constexpr int32_t kMaxLignesHachure = 100000;
    static constexpr int32_t kMaxCellulesMotif = 1000000;
    // Code of a record whose array does not hold together.
    static constexpr int16_t kErrTableau = -1;

    // Flag bits of the contour.
    static constexpr uint32_t kFerme = 0x80000000;
    static constexpr uint32_t kRempli = 0x40000000;
    static constexpr uint32_t kFace = 0x20000000;
    static constexpr uint32_t kTrace = 0x10000000;
    static constexpr uint32_t kCouleurPleine = 0x04000000;

    // Kinds of sub-elements.
    static constexpr int16_t kPoints = 1;
    static constexpr int16_t kArcs = 2;

    // Function numbers of the contour histories.
    enum : uint32_t {
        kPolyligne = 1600,
        kRectangle = 1601,
        kRectangleArrondi = 1602,
        kRectangleBis = 1603,
        kRectangleArrondiBis = 1604,
        kPolyligneBis = 1605,
        kPolygone = 1613,
        kPolygoneBis = 1614,
        kEllipse = 1615,
        kEllipseBis = 1616,
        kDeuxSegments = 1619,
        kCoupe2 = 1621,
    };

    Contour();
    ~Contour() override = default;

    // --- the element operations ---
    int32_t GetType() override { return ElemType::kContour; }
    void GetName(char* out) override;
    bool Edit(TKivDoc* document) override;
    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    void DoNeedDiskSpace(int32_t& size) override;
    void GetVElemParam(ElemParam* params) override;
    int16_t DoExplosion(ProcAction& visitor) override;
    int16_t CoupeGreen(TDessin* dessin) override;
    void Trace(TDessin* dessin) override;
    int16_t CalculEncombrement() override;
    int16_t ModifierElem(TMatrice4* m, unsigned char force) override;
    double DistPtElem(XPoint3* p) override;
    int32_t GetHistoriquePos() override;
    int16_t ExecuteHisto(Historique* history) override;
    int16_t GetPt(XPoint3* out, uint32_t n) override;
    uint32_t CoinProche(XPoint3* p) override;
    void PointProche(XPoint3* p) override;
    void GetPlan(XPlan& plane, uint32_t n) override;
    bool IsPlan() override;
    void MajListeAnnexe(BaseDD* source) override;
    XVecteur3 GetNormal(uint32_t n) override;

    // --- appended virtual operations ---
    // The first byte of the packed array.
    virtual unsigned char* GetFirstSousElem();
    // The interior colour, or the database's forced colour while it is on.
    virtual uint32_t GetCouleurInt();

    // --- older records (the type code on file chooses) ---
    int16_t Read190606(TKivFile* file);
    int16_t Read170200(TKivFile* file);

    // --- the packed array (stored coordinates unless said otherwise) ---
    // With null the first sub-element, else the one after prev; false after
    // the last (and for an empty array).
    bool GetSousElem(SousElContour* prev, SousElContour** out);
    // The points a sub-element holds: nb for a run of points, 2 nb for a
    // run of arcs, none for another kind.
    static int32_t NbPointsStockes(const SousElContour* s);
    int32_t GetNbPt();
    int32_t GetLongueurTableau() const { return fLongueur; }
    // The byte length of the array, for whoever grew or shrank the record
    // in place around it.
    void SetLongueurTableau(int32_t n) { fLongueur = n; }
    // Appends a header or a point at the end of the array; 0, or -1 when
    // the record has no room left for it (nothing written).
    int16_t AddNewType(int16_t genre, int16_t nb);
    int16_t AddPt(const XPoint3& p);
    // Empties the array.
    void ViderTableau() { fLongueur = 0; }
    // Point n of a sub-element, shown (through the database's transform).
    XPoint3& GetPnt(SousElContour* s, XPoint3& out, int32_t n);
    // Stores p unchanged in slot n of the sub-element; 24 n.
    int32_t SetPnt(SousElContour* s, const XPoint3& p, int32_t n);
    // Overwrites point n counted across all sub-elements with p as given;
    // 0, or -1 when n is past the last point.
    int16_t SetPt(const XPoint3& p, uint32_t n);
    // Point n counted across all sub-elements, as stored; -1 past the last.
    int16_t GetPtStocke(XPoint3* out, uint32_t n);
    // Whether a run of n points with this history behind it fits in the
    // record (the constructions check before writing).
    bool PlacePour(int32_t nbPoints, Historique* history);
    // Rewrites the array as one run of the n points given (stored
    // coordinates); -1, nothing changed, when it does not fit with the
    // history.
    int16_t EcrireRun(const XPoint3* pts, int32_t n, Historique* history);
    // Makes the record's size cover the array and the history behind it
    // when a longer run was written in the room the record was given (the
    // database replays histories with room to grow); never shrinks it.
    void CouvrirTableau(Historique* history);

    // --- fields ---
    void SetCouleurInt(uint32_t c) { fCouleurInt = c; }
    uint32_t GetCouleurIntStockee() const { return fCouleurInt; }
    int16_t GetExt0Type() const { return fExt0; }
    int16_t GetExt1Type() const { return fExt1; }
    int16_t GetExt2Type() const { return fExt2; }
    double GetExtVal() const { return fExtVal; }
    void SetExt0Type(int16_t t) { fExt0 = t; }
    void SetExt1Type(int16_t t) { fExt1 = t; }
    void SetExt2Type(int16_t t) { fExt2 = t; }
    void SetExtVal(double v) { fExtVal = v; }
    void SetNormal(const XVecteur3& n) { fNormal = n; }
    const XVecteur3& GetNormalStockee() const { return fNormal; }
    int32_t GetReserveContour() const { return fReserveContour; }
    void CalculNormal();
    // The component-wise box of the shown points of a sub-element; 1.
    int16_t GetEncombrementSousElContour(SousElContour* s, XPoint3& min, XPoint3& max);
    // A copy of the contour's hatch style from its database's list; false
    // when the database, its list or the style is missing.
    bool GetStyle(StyleHachure& out);

    // --- outline, fill and measures (ContourExplosion.cpp) ---
    int16_t DoExplosionContour(ProcAction& visitor);
    int16_t DoExplosionContourBase(ProcAction& visitor);
    int16_t DoExplosionHachure(ProcAction& visitor);
    int16_t DoExplosionPatVec(ProcAction& visitor);
    int16_t DoExplosionFace(ProcAction& visitor);
    // The area in square metres (through the perspective run's facet).
    double GetSurface(XPlan* plane);
    double GetPerimetrePiece();
    bool Contient(const XPoint3& p);
    int16_t CoteProche(const XPoint3& p);

    // --- area texts (ContourPiece.cpp) ---
    double GetValeurSurface();
    void GetTexteSurface(char* out, size_t capacity);
    void GetTextePerimetre(char* out, size_t capacity);

    // --- constructions from history (ContourConstruction.cpp) ---
    int16_t FCrCont(Historique* h);
    int16_t FCrContR(Historique* h);
    int16_t FCrContR2(Historique* h);
    int16_t FCrContPoly(Historique* h);
    int16_t FCrContEllipse(Historique* h);
    int16_t FCrCont2Seg(Historique* h);
    int16_t FCoupeContour2(Historique* h);

    // The record offset of the packed array.
    int32_t OffsetTableau() { return int32_t(GetFirstSousElem() - reinterpret_cast<unsigned char*>(this)); }

protected:
    // The shown form of a stored point.
    XPoint3 Montre(const XPoint3& p) const;
    // The fields behind the ElementTEB part in the two newer layouts, from
    // the interior colour (with it or without it) to the sub-elements.
    int16_t ReadPropre(TKivFile* file, bool couleur);
    // The reserved word, the array length and the sub-elements.
    int16_t ReadTableau(TKivFile* file);
    int16_t WritePropre(TKivFile* file);
    // Keeps the normal when the new points give no plane.
    void NormaleDesPoints();

    uint32_t fCouleurInt;
    int16_t fExt0;
    int16_t fExt1;
    int16_t fExt2;
    double fExtVal;
    XVecteur3 fNormal;
    int32_t fReserveContour;
    int32_t fLongueur;
};

// A short-lived four-point face: a contour whose array (one run of four
// points) lies inside its own fixed part. It keeps the contour's type code,
// so a saved face reads back as a plain contour.
class Contour4 : public Contour {
public:
    Contour4();
    ~Contour4() override = default;

    unsigned char* GetFirstSousElem() override { return fTableau; }
    // Keeps the first point and each further one not close to the last
    // kept; four kept make the run, three a triangle (the third twice),
    // fewer leave the run as it was. Then the normal.
    void Set4Pt(const XPoint3* pts);

private:
    alignas(8) unsigned char fTableau[kTailleEntete + 4 * kTaillePoint];
};
