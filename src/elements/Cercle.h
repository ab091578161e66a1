// The circle and arc: a drafting element held by three points that lie on
// it, a start point, an end point and an intermediate point; centre, radius,
// normal and plane are derived from them. Element flag 0x80000000 marks a
// full circle; without it the element is the arc from the start point
// through the intermediate point to the end point.
//
// Histories 1300 to 1313 rebuild it (CercleConstruction.cpp): by centre and
// radius, with angles, by a diameter, by three points, by centre, end and
// start, and tangent to one or two segments or circles.
#pragma once

#include <cstdint>

#include "database/Element3D.h"

class Segment3;

class Cercle : public ElementTEB {
public:
    // The stored record size of the file format (92 + 76 stored bytes, 160 + 76 in
    // memory), written as the record's size word.
    static constexpr uint32_t kTailleOrigine = 236;
    // Bytes the circle adds to the ElementTEB part on file.
    static constexpr int32_t kTailleDisquePropre = 76;

    enum : uint32_t {
        kCentreRayon = 1300,
        kDiametre = 1301,
        kTroisPoints = 1302,
        kCentrePoint = 1303,
        kTangentUn = 1304,
        kTangentDeux = 1305,
        kCentrePoint2 = 1306,
        kArcTroisPoints = 1307,
        kCentreRayonAngles = 1308,
        kArcTangentUn = 1309,
        kArcTangentDeux = 1310,
        kCentrePointAngles = 1311,
        kArcCentreRayon = 1312,
        kArcCentre = 1313,
    };

    Cercle();
    ~Cercle() override = default;

    // --- the element operations ---
    int32_t GetType() override { return ElemType::kCercle; }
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
    int32_t GetHistoriquePos() override { return int32_t(sizeof(Cercle)); }
    int16_t ExecuteHisto(Historique* history) override;
    int16_t GetPt(XPoint3* out, uint32_t n) override;
    uint32_t CoinProche(XPoint3* p) override;
    void PointProche(XPoint3* p) override;
    XVecteur3 VecteurNormal(XVecteur3 v, XPoint3* p) override;
    void GetPlan(XPlan& plane, uint32_t n) override;
    bool IsPlan() override { return true; }
    XVecteur3 GetNormal(uint32_t n) override;

    // --- own operations ---
    int16_t ICercle(const XPoint3& depart, const XPoint3& fin, const XPoint3& inter, BaseDD* base,
                    ElemParam* params);
    // Store a point as given: no transform, not marked modified.
    void SetPDep(const XPoint3& p) { fDep = p; }
    void SetPFin(const XPoint3& p) { fFin = p; }
    void SetPInter(const XPoint3& p) { fInter = p; }
    const XPoint3& GetPDepStocke() const { return fDep; }
    const XPoint3& GetPFinStocke() const { return fFin; }
    const XPoint3& GetPInterStocke() const { return fInter; }
    uint32_t GetReserveCercle() const { return fReserveCercle; }
    // The shown points.
    XPoint3& GetPDep(XPoint3& out);
    XPoint3& GetPFin(XPoint3& out);
    XPoint3& GetPInter(XPoint3& out);
    // The centre of the shown points; (0, 0, 0) when they are aligned.
    XPoint3& GetCentre(XPoint3& out);
    double GetRayon();
    bool IsPlein() const { return Is(ElemFlag::kPleinCercle); }
    // The arc walk: point(a) = centre + cos(a) axe1 + sin(a) axe2 from the
    // start angle in `pas` steps of `increment`.
    void GetParam(double& debut, double& fin, double& increment, uint32_t& pas, XPoint3& centre, XVecteur3& axe1,
                  XVecteur3& axe2);
    // False when a coordinate lies beyond 1e20 or the intermediate point
    // equals an end (equal ends are allowed).
    bool IsCoherent() const;

    int16_t FCreaCercle(Historique* h);
    int16_t TangSegSeg(XPoint3 P, Segment3& s1, Segment3& s2);
    int16_t TangCerCer(XPoint3 P, Cercle& c1, Cercle& c2);
    int16_t TangSegCer(XPoint3 P, Segment3& s, Cercle& c);
    int16_t TangCerSeg(XPoint3 P, Cercle& c, Segment3& s);

private:
    XPoint3 Montre(const XPoint3& p) const;

    XPoint3 fDep;
    XPoint3 fFin;
    XPoint3 fInter;
    uint32_t fReserveCercle;
};

// The angle of V in the frame of axes A and B, congruent to atan2(V.B, V.A)
// and within [-5pi/4, 3pi/4) for unit vectors.
double Angle3Vec(const XVecteur3& A, const XVecteur3& B, const XVecteur3& V);
