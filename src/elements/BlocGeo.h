// The eight-corner hexahedron behind blocks and openings: four bottom
// corners and four top corners, top corner n standing above bottom corner n.
//
// One numbering serves every building element, tool and the perspective
// engine:
//   corners 0-3 bottom (Bn), 4-7 top (Tn);
//   edges 0-3 the bottom ring (Bn-Bn+1), 4-7 the verticals (Bn-Tn), 8-11 the
//         top ring (Tn-Tn+1);
//   faces 0-3 lateral (face n between verticals n and n+1), 4 bottom, 5 top;
//   characteristic points 0-7 the corners, 8-19 the edge midpoints, 20 the
//         bottom centre, 21-24 the lateral face centres, 25 the top centre,
//         26 the block's centre.
//
// The corners are stored untransformed. Queries that answer points in the
// database frame pass them through the owning database's transform; the
// edge and face-outline queries answer the stored points. A BlocGeo is never
// stored on its own: the block and the opening derive from it and append
// their own fields behind the corners.
//
// Corner, edge and face numbers are checked: a number out of range leaves
// the outputs as they were (edges and faces), answers the origin (corners and
// points) or a null plane or normal, and setters ignore it. Two answers are
// kept as callers rely on them: the opposite of an unknown face is face 0,
// so GetPlanOppose of an unknown face is face 0's plane.
#pragma once

#include <cstdint>

#include "database/Element3D.h"
#include "geometry/Droite.h"
#include "geometry/Plan.h"

class ProcAction;
class ProcDessin;
class TDessin;

class BlocGeo : public Element3D {
public:
    // Stored bytes the corners add to the Element3D part of a record.
    static constexpr int32_t kTailleDisquePropre = 192;
    static constexpr uint32_t kNbCoin = 8;
    static constexpr uint32_t kNbSegment = 12;
    static constexpr uint32_t kNbFace = 6;
    static constexpr uint32_t kNbPointCaracteristique = 27;

    BlocGeo();
    BlocGeo(const BlocGeo& source);
    BlocGeo& operator=(const BlocGeo& source);
    ~BlocGeo() override = default;

    // --- the element operations ---
    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    void DoNeedDiskSpace(int32_t& size) override;
    int16_t DoExplosion(ProcAction& visitor) override;
    int16_t DoTrace(ProcDessin& visitor) override;
    int16_t DoExplosionGreen(ProcDessin& visitor) override;
    int16_t CoupeGreen(TDessin* dessin) override;
    int16_t CalculEncombrement() override;
    int16_t ModifierElem(TMatrice4* m, unsigned char force) override;
    int16_t GetPt(XPoint3* out, uint32_t n) override;
    int32_t SegProche(XPoint3* p, TDessin* dessin) override;
    int32_t FaceProche(XPoint3* p, TDessin* dessin, uint32_t exclues) override;
    void GetPlan(XPlan& plane, uint32_t face) override;
    uint32_t GetNbSegment() override { return kNbSegment; }
    // The edge's end points as stored.
    void GetSegment(uint32_t edge, XPoint3& from, XPoint3& to) override;
    // Outward unit normal of the face.
    XVecteur3 GetNormal(uint32_t face) override;
    // The twelve edges as pairs of corner numbers: bottom ring, top ring,
    // verticals. Answers 12.
    virtual uint32_t GetSegIndice(uint32_t* debut, uint32_t* fin);

    // --- corners ---
    void SetPtBasHaut(const XPoint3* bas, const XPoint3* haut);
    void SetPtBas(const XPoint3& p, uint32_t n);
    void SetPtHaut(const XPoint3& p, uint32_t n);
    // Corner n (0 to 3) in the database frame; the origin for another n.
    XPoint3* GetPtBas(XPoint3* out, uint32_t n) const;
    XPoint3* GetPtHaut(XPoint3* out, uint32_t n) const;
    XPoint3 GetPtBas(uint32_t n) const;
    XPoint3 GetPtHaut(uint32_t n) const;
    void GetPtBasHaut(XPoint3* bas, XPoint3* haut) const;
    // Corner 0 to 7 in the database frame, 0; -1 and nothing written above 7.
    int16_t GetPt8(XPoint3* out, uint32_t n) const;
    // The stored corners.
    const XPoint3& GetPtBasStocke(uint32_t n) const { return fBas[n & 3]; }
    const XPoint3& GetPtHautStocke(uint32_t n) const { return fHaut[n & 3]; }
    // Addresses of the stored corners at the edge's ends, for moving them
    // in place; nothing written for an unknown edge.
    void GetSegPt(XPoint3** from, XPoint3** to, uint32_t edge);
    // The face's stored corners in outline order; nothing written for an
    // unknown face.
    void GetContourFace(uint32_t face, XPoint3* quatre) const;
    // Corners of face 0 (B0, B1, T1, T0) and of face 2 (B2, B3, T3, T2) in
    // the database frame.
    void GetPtAvAr(XPoint3* avant, XPoint3* arriere) const;

    // --- adjacency (no element needed) ---
    static uint32_t GetFaceOppose(uint32_t face);
    // The four faces that are neither the face nor its opposite, increasing.
    static void GetFaceLateral(uint32_t face, uint32_t* quatre);
    static void GetSegLateral(uint32_t edge, uint32_t* deux);
    static void GetFaceLateralSeg(uint32_t edge, uint32_t* deux);
    static void GetSegLateralFace(uint32_t face, uint32_t* quatre);
    static void GetFaceExtremiteSeg(uint32_t edge, uint32_t* deux);
    // The edge opposite `edge` within `face`; 0 when it is not one of the
    // face's edges.
    static uint32_t GetSegOpposeFace(uint32_t edge, uint32_t face);

    // --- planes and sizes ---
    // A point of the face and its unoriented normal at length 1000; false,
    // both null, for an unknown face.
    bool GetPlanCN(uint32_t face, XPoint3& point, XVecteur3& normale) const;
    void GetPlanOppose(XPlan& plane, uint32_t face);
    uint32_t GetFaceInferieur() const;
    // (0, 0, 1) plus the four stored vertical edge vectors, not normalised.
    XVecteur3 GetVerticaleLocale() const;
    double GetLongeur();
    double GetHauteur();
    double GetLargeur();

    // --- work-plane section (the view's current work plane) ---
    // The section pieces: starts and ends in two arrays of 6; their count.
    int32_t GetSegGreen(TDessin* dessin, XPoint3* debuts, XPoint3* fins);
    void TraceGreen(TDessin* dessin);
    // The nearest of the four faces that are neither f nor its opposite;
    // -1 when none.
    int32_t Face2LatProche(int16_t f, XPoint3* p, TDessin* dessin, uint32_t exclues);

    // --- the solid ---
    // Face planes: 0 bottom (B0 B1 B2), 1-4 sides (Bk Bk+1 Tk), 5 top (T0 T1 T2).
    void CalculFaceS(XPlan* six) const;
    // Turns the six planes so that the solid lies on their hidden side.
    void MakeCachCentre(XPlan* six) const;
    // A ball against the solid: '__CA' inside, '__PA' across its boundary,
    // '__VI' outside.
    int32_t Voir(const XPoint3& centre, double rayon) const;
    // The picking distance of a solid: 0 from inside or within 1 unit of its
    // surface, else 2e20 (the box widened by 1 first, then the ball of radius
    // 1 against the six faces).
    double DistPtSolide(XPoint3* p);
    // The eight corners are finite, distinct where they must be, and every
    // face is nearly plane and convex. Failures other than non-finite corners
    // record an anomaly (552 to 560).
    bool IsCoherent() const;

    // --- moving faces (the face keeps the hexahedron's topology: its four
    // corners slide along the four edges that leave it) ---
    // Carries the face onto the plane, working on a copy: 1 when moved; 0,
    // the block unchanged, when an edge misses the plane or (with `verifier`)
    // the result is not coherent. Does not mark the element modified.
    int16_t AjusteSurPlan(const XPlan& plan, int16_t face, unsigned char verifier);
    // Moves the face outward by `distance`, or through `p` when the distance
    // is 0; with `lesDeux` the opposite face travels too (the width kept).
    // 0, or -1 (faces already moved stay moved).
    int16_t Elargir(const XPoint3& p, double distance, int16_t face, unsigned char lesDeux);
    // Carries the opposite face to `largeur` from the face; 0, or 1.
    int16_t ForceLargeur(double largeur, int16_t face);
    // Sets the width about the block's centre; 1 only when both faces failed.
    int16_t ForceLargeurSym(double largeur, int16_t face);
    // Moves faces 1, 3, 4 and 5 by the displacement from `depart` to
    // `arrivee` (an opening in its wall); 0, or -1.
    int16_t Dep4Faces(const XPoint3& depart, const XPoint3& arrivee);
    // The face's axis: its centre and a direction of length 1000 along the
    // edges that leave it; origin and null direction for an unknown face.
    XDroiteInfinie Direction(int16_t face);

protected:
    // The shown form of a stored point.
    XPoint3 Montre(const XPoint3& p) const;

    XPoint3 fBas[4];
    XPoint3 fHaut[4];
};

// The four-corner face tests the consistency check uses: near coplanarity and
// convexity of a face given by its four corners in outline order. The
// perspective library owns them and the launch installs them; until then the
// check runs without them (its corner tests only).
using TestFace4 = bool (*)(const XPoint3* quatre);
void SetTestsFace4(TestFace4 presqueCoplanaire, TestFace4 convexe);
TestFace4 GetTestPresqueCoplanaire();
TestFace4 GetTestConvexe();
