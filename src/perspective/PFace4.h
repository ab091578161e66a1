// PFace4: a face of four corners P0..P3; edge i runs from Pi to P(i+1 mod 4).
// Nothing is cached: normal, plane and area are computed on demand.
#pragma once

#include <cstdint>

#include "geometry/Envelope.h"
#include "geometry/Plan.h"
#include "geometry/PtVecX3.h"
#include "perspective/PGeo.h"

class PersSeg;

class PFace4 : public PGeo {
public:
    PFace4() = default;
    PFace4(const PFace4& f) = default;
    PFace4& operator=(const PFace4& f) = default;

    // --- construction ---
    void Init() { Init1(XPoint3(0, 0, 0)); }
    void Init0() { Init(); }
    void Init(const PFace4& f) { *this = f; }
    void Init(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
        fP[0] = a;
        fP[1] = b;
        fP[2] = c;
        fP[3] = d;
    }
    void Init(const XPoint3* quatre) { Init(quatre[0], quatre[1], quatre[2], quatre[3]); }
    void Init4(const XPoint3* quatre) { Init(quatre); }
    void Init1(const XPoint3& p) { Init(p, p, p, p); }
    // Parallelogram: P3 = a + (c - b).
    void Init3(const XPoint3& a, const XPoint3& b, const XPoint3& c) { Init(a, b, c, a + (c - b)); }
    void Init3(const XPoint3* trois) { Init3(trois[0], trois[1], trois[2]); }
    // Init3 unless nearly aligned (then zero corners and false); true when no
    // two of P0, P1, P2 are near.
    bool Init3Test(const XPoint3& a, const XPoint3& b, const XPoint3& c);
    // Rectangle centred on c in the plane of n, sized by s.
    void InitCentre(const XPoint3& c, const XVecteur3& n, XVecteur3 s);
    // Square of half-side h centred on c in the plane of n.
    void InitCentre(const XPoint3& c, const XVecteur3& n, double h);
    // Face enclosing n points in a plane (in the points' own plane); true
    // when not degenerate. No point reports 442.
    bool InitFaceEnglobante(const XPlan& pl, const XPoint3* pts, int32_t n);
    bool InitFaceEnglobante(const XPoint3* pts, int32_t n);

    // --- measures and queries ---
    XPoint3 GetPoint(int32_t i) const { return fP[i & 3]; }
    const XPoint3* GetPoints() const { return fP; }
    void SetPoint(int32_t i, const XPoint3& p) { fP[i & 3] = p; }
    // Bilinear point: (1, 1) is P0, (0, 1) P1, (0, 0) P2, (1, 0) P3.
    XPoint3 GetPoint(double u, double v) const;
    XPoint3 GetCentre() const;
    // Unit normal from the first non-null of three corner cross products.
    XVecteur3 GetNormal() const;
    void GetSupport(XPlan& pl) const;
    XPoint3 Projette(const XPoint3& p) const;
    bool EstVide() const { return GetNormal().EstVide(); }
    bool EstCoplanaire() const;
    bool EstPresqueCoplanaire() const;
    bool ContientAlignement() const;
    bool IsAplati() const;
    // First equal pair: 0, 1, 2, 3 for the edges, 20 for (P0, P2), 13 for
    // (P1, P3); -1 when none.
    int32_t GetConfondu() const;
    int32_t GetPresqueConfondu() const;
    int32_t GetNombreProche() const;
    bool IsCoherent() const;
    double GetAire() const;
    double GetMesureVolumePyramide(const XPoint3& sommet) const;
    XPoint3 GetLointain() const;
    XPoint3 MinLasso() const;
    XPoint3 MaxLasso() const;
    XPoint3 Min() const { return MinLasso(); }
    XPoint3 Max() const { return MaxLasso(); }
    Envelope GetVolume() const;
    int32_t Voir(const XPlan& pl) const;
    // Points where the outline meets a plane (out holds four); their count.
    int32_t Coupe(const XPlan& pl, XPoint3* out) const;

    // Narrow a perspective segment to the part over the face; they work
    // through a quadrilateral face volume and are built with it.
    void Cliper02(PersSeg& seg) const;
    void Cliper13(PersSeg& seg) const;
    void Cliper(PersSeg& seg) const;

    // --- crossed and concave outlines ---
    bool EstPapillon() const;
    // Untangles a crossed outline: 0 nothing done, 1 P1 and P2 swapped, 3 P2
    // and P3 swapped.
    int32_t EnlevePapillon();
    // Index of the concave corner; -1 convex; -2 (anomaly 544) crossed.
    int32_t CoinConcave() const;
    // 1 or 2: the diagonal that lies outside; 0 none; -1 (anomaly 781) crossed.
    int32_t LigneConcave() const;
    bool EstConcave() const;
    bool EstConvexe() const;
    // Index of the inner (concave) corner, -1 when none.
    int32_t CoinInterne() const;

    // Nearest point of the face to p.
    XPoint3 GetProche(const XPoint3& p) const;

    // --- strips ---
    int32_t GetNbSousFaceV(double pas) const;
    int32_t GetNbSousFaceH(double pas) const;
    void GetSousFaceV(PFace4& out, int32_t k, int32_t n) const;
    void GetSousFaceH(PFace4& out, int32_t k, int32_t n) const;
    // Cell (i, j) of an n by m grid of the bilinear face, corners in the
    // parent's order.
    void GetSousFaceHV(PFace4& out, int32_t i, int32_t n, int32_t j, int32_t m) const;

private:
    // The plane through Pi and Pj containing the normal n.
    XPlan PlanPar(int32_t i, int32_t j, const XVecteur3& n) const;

    XPoint3 fP[4];
};

// The face's corners as an envelope, or added to one.
void InitEnvelope(Envelope& e, const PFace4& f);
void AjouteEnvelope(Envelope& e, const PFace4& f);

// Lets the geometry kernel's enclosing face use the face tests above.
void InstallerPFace4();
