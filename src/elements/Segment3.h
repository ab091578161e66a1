// The segment: the straight drafting line between two points in space, and
// the model the other drafting elements follow. Its two end points are stored
// in the owning database's coordinates and read out through the database's
// transform; the construction history lies right behind them.
//
// Histories 1200 to 1208 rebuild it: two points (1200, 1201, 1207, 1208), a
// point, a direction point and a length (1205), a midpoint and a length
// (1206), perpendicular (1202) or parallel (1203) to a reference segment, and
// tangent from a point to a circle or arc (1204).
#pragma once

#include <cstdint>

#include "database/Element3D.h"

class SegParam;

class Segment3 : public ElementTE {
public:
    // The stored record size of the file format (88 + 48 stored bytes, 156 + 48 in
    // memory), written as the record's size word.
    static constexpr uint32_t kTailleOrigine = 204;
    // Bytes the segment adds to the ElementTE part on file.
    static constexpr int32_t kTailleDisquePropre = 48;

    // Function numbers of the segment histories.
    enum : uint32_t {
        kDeuxPoints = 1200,
        kChaine = 1201,
        kPerpendiculaire = 1202,
        kParallele = 1203,
        kTangent = 1204,
        kLongueur = 1205,
        kMilieuLongueur = 1206,
        kDoubleLigne1 = 1207,
        kDoubleLigne2 = 1208,
    };

    Segment3();
    ~Segment3() override = default;
    Segment3& operator=(const Segment3& source);

    // --- the element operations ---
    int32_t GetType() override { return ElemType::kSegment3; }
    void GetName(char* out) override;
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
    int32_t GetHistoriquePos() override { return int32_t(sizeof(Segment3)); }
    int16_t ExecuteHisto(Historique* history) override;
    int16_t GetPt(XPoint3* out, uint32_t n) override;
    uint32_t CoinProche(XPoint3* p) override;
    void PointProche(XPoint3* p) override;
    XVecteur3 VecteurNormal(XVecteur3 v, XPoint3* p) override;
    uint32_t GetNbSegment() override { return 1; }
    void GetSegment(uint32_t n, XPoint3& a, XPoint3& b) override;
    // Crossings with the segment from a to b (a query line, as an automatic
    // dimension chain draws): at most one, counted when the two pass within
    // 50 units (0.5 mm) of each other; its distance from a goes in d[0].
    // Without room (max <= 0) nothing is written and the anomaly is
    // recorded.
    int32_t InterBip(XPoint3& a, XPoint3& b, double* d, int32_t max) override;
    int32_t InterBipSO(XPoint3& a, XPoint3& b, double* d, int32_t max) override;
    // The same against the unbounded line through a and b.
    int32_t InterDroite(XPoint3& a, XPoint3& b, double* d, int32_t max) override;
    // The crossing with the line when both meet at one point: the line's
    // parameter of the point in d[0]; nothing without room.
    int32_t InterBip2(XDroite& line, double* d, int32_t max) override;
    int32_t InterDroite2(XDroite& line, double* d, int32_t max) override;

    // --- own operations ---
    int16_t ISegment3(const XPoint3& p1, const XPoint3& p2, BaseDD* base, ElemParam* params);
    // Store a point as given: no transform, not marked modified.
    void SetPt1(const XPoint3& p) { fP1 = p; }
    void SetPt2(const XPoint3& p) { fP2 = p; }
    // The stored end points.
    const XPoint3& GetPt1Stocke() const { return fP1; }
    const XPoint3& GetPt2Stocke() const { return fP2; }
    // The shown end points (through the database's transform).
    XPoint3 GetPt1();
    XPoint3 GetPt2();
    void GetPt1(XPoint3& out) { out = GetPt1(); }
    void GetPt2(XPoint3& out) { out = GetPt2(); }
    // Second shown end point minus the first.
    XVecteur3 GetDir();
    bool IsCoherent() const { return !(fP1 == fP2); }
    // Moves one end (0 the first, else the second) onto the foot of P on the
    // segment's line; -1, nothing changed, when the segment has no direction.
    int16_t Allonger(const XPoint3& P, int16_t bout);

    int16_t FCreaSeg(Historique* h);
    int16_t FCreaSegTang(Historique* h);
    int16_t FCreaSegPerPar(Historique* h);

private:
    // The shown form of a stored point.
    XPoint3 Montre(const XPoint3& p) const;

    XPoint3 fP1;
    XPoint3 fP2;
};

// The points where the tangents from P touch the circle of centre C, radius r
// in the plane of normal N (unit length): -1 when P lies inside the circle
// (nothing written), 0 when P is the centre of a zero circle, 1 when P lies on
// the circle (or r is 0), else 2 with out[0] on the side of N x (P - C).
int16_t PointTangentCercle(const XPoint3& C, double r, const XVecteur3& N, const XPoint3& P, XPoint3* out);
