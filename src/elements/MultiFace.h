// The face mesh: points, segments, triangles and quadrilaterals (quads) in
// one variable-size element record. It stands for the visible part of one
// face of a block (a child of the block, flag 0x800, whose face type names
// the face) or for any mesh other parts of the system build (perspective
// results turned into elements, imported polyface meshes, roofs).
//
// Record layout: the fixed part of the class, then four packed arrays one
// after the other:
//   P points     24 bytes each: x, y, z doubles;
//   S segments    8 bytes each: two 32-bit point indices;
//   T triangles  16 bytes each: three 32-bit point indices, a 32-bit flag;
//   Q quads      20 bytes each: four 32-bit point indices, a 32-bit flag.
// The construction history, when there is one, follows on the next 8-byte
// boundary; every change of a count moves it. Quads make doubles behind them
// land on any 4-byte offset, so the arrays are read and written with memcpy
// only.
//
// Accessors of the arrays do not check their index: the caller keeps it below
// the matching count. GetPoint, GetPt and the element operation GetSegment
// are the exceptions (the origin, -1).
// Points are stored as given and read out through the database's transform.
#pragma once

#include <cstdint>

#include "database/Element3D.h"

class ElemSec;
class EqListe;
class ProcAction;
class XPlan;
class ProcDessin;
class TDessin;

class MultiFace : public Element3D {
public:
    // The stored size of the fixed part in the file format; the record's size word
    // adds the arrays (TailleOrigineTableaux) and the history.
    static constexpr uint32_t kTailleOrigine = 176;
    // Stored bytes of the fixed fields behind the Element3D part.
    static constexpr int32_t kTailleDisquePropre = 22;
    // Bytes of one entry of each array in the record.
    static constexpr uint32_t kTaillePoint = 24;
    static constexpr uint32_t kTailleSegment = 8;
    static constexpr uint32_t kTailleFacette3 = 16;
    static constexpr uint32_t kTailleFacette4 = 20;
    // The largest record a mesh may reach: the working buffer in which
    // histories are regenerated.
    static constexpr uint32_t kTailleMax = 32000;
    // The type code of the old record layout with 16-bit counts and indices.
    static constexpr int32_t kTypeAncien = 4;
    // History function of a face of a block.
    static constexpr uint32_t kFaceDeBloc = 1899;
    // History function of a mesh built from two constrained points and a value.
    static constexpr uint32_t kFonction1800 = 1800;

    MultiFace();
    ~MultiFace() override = default;

    // --- the element operations ---
    int32_t GetType() override { return ElemType::kMultiFace; }
    void GetName(char* out) override;
    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    void DoNeedDiskSpace(int32_t& size) override;
    int16_t GetEpaisseur() override { return fEpaisseur; }
    int16_t GetTexture() override { return fTexture; }
    void SetTexture(int16_t lineType) override;
    void SetEpaisseur(int16_t weight) override;
    int16_t DoExplosion(ProcAction& visitor) override;
    int16_t DoExplosionGreen(ProcDessin& visitor) override;
    int16_t CoupeGreen(TDessin* dessin) override;
    void Trace(TDessin* dessin) override;
    int16_t CalculEncombrement() override;
    bool EstVide() override;
    int16_t ModifierElem(TMatrice4* m, unsigned char force) override;
    double DistPtElem(XPoint3* p) override;
    int32_t GetHistoriquePos() override;
    int16_t ChangeTaille() override;
    // 331 and 1899: the face of the father block; 1800: the two-slope roof;
    // any other function number -1.
    int16_t ExecuteHisto(Historique* history) override;
    int16_t GetPt(XPoint3* out, uint32_t n) override;
    void PointProche(XPoint3* p) override;
    uint32_t GetNbSegment() override { return fNbSegment; }
    // The two ends of segment n through GetPoint; the origin for both when
    // n is not below the segment count.
    void GetSegment(uint32_t n, XPoint3& a, XPoint3& b) override;
    // The two point indices of segment n.
    void GetSegment(uint32_t n, uint32_t& i1, uint32_t& i2) const;

    // --- initialisation and sizes ---
    // Common element initialisation, the four counts, the record size
    // without history, all facet flags cleared. -1, counts left at 0, when
    // the record's capacity cannot hold those counts.
    int16_t IMultiFace(BaseDD* base, ElemParam* params, uint32_t P, uint32_t S, uint32_t T,
                       uint32_t Q);
    // Bytes a mesh of those counts needs with an empty history header; 0
    // when beyond any record.
    static uint32_t EvalueTaille(uint32_t P, uint32_t S, uint32_t T, uint32_t Q);
    // Sets the record size from the counts and the history that function
    // number n needs (none for 0).
    void CalculTaille(uint32_t n);
    static uint32_t CalculTailleMax() { return kTailleMax; }
    // Bytes of the four arrays of a mesh element as the file format's 32-bit
    // record holds them, for the size word of its stored record.
    static uint32_t TailleOrigineTableaux(ElemBase* element);
    // -1, nothing changed, when the capacity is below EvalueTaille of the
    // counts; else sets the counts and the record size, 0.
    int16_t SetNbPointSegFac3Fac4(uint32_t P, uint32_t S, uint32_t T, uint32_t Q);
    // Room at the end of `base`'s data block for a mesh record of `taille`
    // bytes (at least the fixed part), constructed; null when none.
    static MultiFace* Nouveau(BaseDD& base, uint32_t taille);

    // --- counts and arrays ---
    uint32_t GetNbPoint() const { return fNbPoint; }
    uint32_t GetNbFacette3() const { return fNbFacette3; }
    uint32_t GetNbFacette4() const { return fNbFacette4; }
    void SetNbPoint(uint32_t n) { fNbPoint = n; }
    void SetNbSegment(uint32_t n) { fNbSegment = n; }
    void SetNbFacette3(uint32_t n) { fNbFacette3 = n; }
    void SetNbFacette4(uint32_t n) { fNbFacette4 = n; }
    int16_t GetTypeMF() const { return fTypeMF; }
    void SetTypeMF(int16_t face) { fTypeMF = face; }
    unsigned char* GetFirstPoint() { return Donnees(); }
    unsigned char* GetFirstSSeg() { return Donnees() + OffsetSegments(); }
    unsigned char* GetFirstSFac3() { return Donnees() + OffsetFacettes3(); }
    unsigned char* GetFirstSFac4() { return Donnees() + OffsetFacettes4(); }

    // Point n through the database's transform; the origin when n is not
    // below the point count.
    XPoint3 GetPoint(uint32_t n) const;
    // Point n as stored.
    XPoint3 GetPointStocke(uint32_t n) const;
    void SetPoint(uint32_t n, const XPoint3& p);
    void SetSegment(uint32_t n, uint32_t i1, uint32_t i2);
    void GetFacette3(uint32_t n, uint32_t* trois) const;
    void GetFacette3(uint32_t n, XPoint3* trois) const;
    void SetFacette3(uint32_t n, const uint32_t* trois);
    void GetFacette4(uint32_t n, uint32_t* quatre) const;
    void GetFacette4(uint32_t n, XPoint3* quatre) const;
    void SetFacette4(uint32_t n, const uint32_t* quatre);
    uint32_t GetFlag3(uint32_t n) const;
    uint32_t GetFlag4(uint32_t n) const;
    void SetFlag3(uint32_t n, uint32_t flag);
    void SetFlag4(uint32_t n, uint32_t flag);
    // The mean of all points; the origin without points.
    XPoint3 GetCentre() const;

    // --- building; each answers the index of what it appended or found ---
    // Answer of a building operation that appended nothing: the record has
    // no room left, or a facet's corners merged. Distinct from every index,
    // so that no segment or facet is ever tied to point 0 by a failure.
    static constexpr uint32_t kEchec = UINT32_MAX;
    // The first stored point within the point tolerance of p on every axis,
    // else p appended as the last point.
    uint32_t AjouterPoint(const XPoint3& p);
    // A segment between the points of a and b (both added first); kept even
    // when its ends merged.
    uint32_t AjouterSegment(const XPoint3& a, const XPoint3& b);
    // A triangle; kEchec, the points added all the same, when two corners
    // merge.
    uint32_t AjouterFacette3(const XPoint3& a, const XPoint3& b, const XPoint3& c);
    // A quad; a triangle of the three others when a corner merges with a
    // later one.
    uint32_t AjouterFacette4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d);
    uint32_t AjouterFacette4(const XPoint3* quatre) {
        return AjouterFacette4(quatre[0], quatre[1], quatre[2], quatre[3]);
    }

    // The pieces of the segment a-b that the mask list leaves visible (the
    // whole segment for an empty list), appended; the number of pieces.
    int32_t AjoutSegmentFiltre(const XPoint3& a, const XPoint3& b, EqListe& masques);
    // The junction lines of the face: each edge of the father block's face
    // that lies on the meeting line of a face of the block and a face of a
    // block joined to it by an L junction, filtered by the list.
    void AjoutSegments(EqListe& masques, uint32_t idPere);
    // Both points lie within 1 unit of both planes, and the planes meet.
    static bool TestSegIntersection(const XPlan& a, const XPlan& b, const XPoint3& p1, const XPoint3& p2);
    // The visible part of the father block's face named by the face type;
    // -1 without father block.
    int16_t FaceDeBloc(Historique* history);
    // The roof over the top edges of two block faces named by the history's
    // two constrained points, ridge raised by its value 1; the mesh is left
    // as it was on failure.
    int16_t Toiture2Pans(Historique* history);

    // --- clean-up: each removes the later of equal items and answers the
    // bytes the record lost (its size and capacity shrink by them) ---
    uint32_t Optimise();
    // Exactly equal points; the indices are renumbered.
    uint32_t OptimisePoint();
    // The same two points in either order.
    uint32_t OptimiseSegment();
    // The same indices in the same order.
    uint32_t OptimiseFacette3();
    uint32_t OptimiseFacette4();

    // --- checks and drawing ---
    // Every index of every segment, triangle and quad is below the point
    // count.
    bool IsCoherent() const;
    // The work-plane section: the traces of the first quads (at most five).
    void TraceGreen(TDessin* dessin);
    // The old record (16-bit counts and indices, no line type or weight).
    int16_t Read151099(TKivFile* file);

    // The perspective engine treats every mesh as a concave, non-planar
    // surface that encloses no volume.
    bool EstConcave() const { return true; }
    bool EstPlan() const { return false; }
    bool EstUnVolume() const { return false; }

    // Whether P lies inside the outline of n (3 or 4) corners by the winding
    // of the corners around it, against the normal of the first three corners
    // (of the next three when those are aligned). A face whose corners all lie
    // on one line contains no point.
    static bool FaceContient(const XPoint3& P, const XPoint3* coins, int32_t n);

private:
    unsigned char* Donnees() { return reinterpret_cast<unsigned char*>(this) + sizeof(MultiFace); }
    const unsigned char* Donnees() const {
        return reinterpret_cast<const unsigned char*>(this) + sizeof(MultiFace);
    }
    uint64_t OffsetSegments() const { return uint64_t(kTaillePoint) * fNbPoint; }
    uint64_t OffsetFacettes3() const {
        return OffsetSegments() + uint64_t(kTailleSegment) * fNbSegment;
    }
    uint64_t OffsetFacettes4() const {
        return OffsetFacettes3() + uint64_t(kTailleFacette3) * fNbFacette3;
    }
    uint64_t FinDonnees() const {
        return OffsetFacettes4() + uint64_t(kTailleFacette4) * fNbFacette4;
    }
    // Record bytes without history for those counts (8-byte aligned end).
    static uint64_t TailleSansHistorique(uint64_t P, uint64_t S, uint64_t T, uint64_t Q);
    uint32_t Lit32(uint64_t offset) const;
    void Ecrit32(uint64_t offset, uint32_t v);
    void EffaceFlags();
    // Opens `octets` bytes at array offset `offset` by moving everything
    // behind it up, the history included; false, nothing moved, when the
    // record would pass its capacity. The caller then raises the count.
    bool Ouvrir(uint64_t offset, uint32_t octets);
    // Removes `octets` bytes at array offset `offset` by moving everything
    // behind it down, the history included; the size and the capacity shrink
    // by what the record lost, which is answered. The caller then lowers the
    // count.
    uint32_t Fermer(uint64_t offset, uint32_t octets);
    // Every index of the segments, triangles and quads through f.
    template <class Fn>
    void PourChaqueIndice(Fn f);
    // Cuts the quads by the view's work plane; at most five pieces.
    int32_t CoupeFacettes4(TDessin* dessin, ElemSec* pieces);

    int16_t fTexture;
    int16_t fEpaisseur;
    int16_t fTypeMF;
    uint32_t fNbPoint;
    uint32_t fNbSegment;
    uint32_t fNbFacette3;
    uint32_t fNbFacette4;
};

// What the construction of a mesh needs of the perspective engine: cutting
// segments by mask lists and finding the visible part of a block face. The
// engine installs its own at launch; without it nothing is hidden and no
// block face can be computed.
class ServicesMultiFace {
public:
    virtual ~ServicesMultiFace() = default;
    // Appends the pieces of a-b that the list leaves visible; their count.
    virtual int32_t AjoutSegmentFiltre(MultiFace& maillage, const XPoint3& a, const XPoint3& b,
                                       EqListe& masques);
    // Fills the emptied mesh with the visible part of its father block's
    // face (the mesh's face type), its outline and its junction lines.
    virtual void FaceVisible(MultiFace& maillage, ElemBase& pere);
};

// nullptr puts the default back.
void SetServicesMultiFace(ServicesMultiFace* services);
ServicesMultiFace& GetServicesMultiFace();

// The database reader's reader of the old record layout.
int16_t LireMultiFace151099(ElemBase* element, TKivFile* file);
