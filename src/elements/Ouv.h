// The opening: a hole (door, window, any recess) cut into a block, stored
// under type 6 as a child of the block through its father link. Its geometry
// is an eight-corner hexahedron (BlocGeo) two of whose opposite lateral faces
// lie in the two faces of the wall it pierces; which two is set by its
// construction history, which fits it through the block every time the block
// changes. Frames placed in the opening (3D accessories of type 5) are its
// own children.
//
// The record carries the same two words as the block's (a composition and a
// visibility word), stored and read back but not used: an opening is always
// drawn with every edge.
#pragma once

#include <cstdint>

#include "elements/BlocGeo.h"

class BipO;
class Bloc;
class ElemParam;
class Historique;

class Ouv : public BlocGeo {
public:
    // The stored record size of the file format (Element3D 152, corners 192, two
    // words), written as the record's size word.
    static constexpr uint32_t kTailleOrigine = 352;
    // Bytes the opening adds to the Element3D part on file.
    static constexpr int32_t kTailleDisquePropre = 200;
    // Element flag: the opening has no reveals.
    static constexpr uint32_t kSansTableau = 0x80000000;

    // Function numbers of the opening histories.
    enum : uint32_t {
        kOuverture = 1100,           // point, width, height, sill height
        kOuverture4Pt = 1118,        // four corners on the reference face
        kOuverture2Pt = 1119,        // two diagonal corners
        kOuvertureVert = 1120,       // measured from another face
        kOuvertureHuisserie = 1121,  // sized by a frame of the frame library
    };

    Ouv();
    ~Ouv() override = default;

    // --- initialisers: the element's attributes, the father link to the
    // block, and the opening is no longer selectable on its own (a pick
    // reaches it through its block). The 32-bit value is not used. ---
    int16_t IOuv(BaseDD* base, ElemParam* params, uint32_t inutilise, uint32_t pere);
    // The same with the eight corners stored as given.
    int16_t IOuv(const XPoint3* bas, const XPoint3* haut, BaseDD* base, ElemParam* params,
                 uint32_t inutilise, uint32_t pere);

    // Non-zero marks the opening as having no reveals, zero clears the mark.
    void SetOuvSansTab(unsigned char sansTableau);
    bool IsOuvSansTab() const { return Is(kSansTableau); }

    // --- the element operations ---
    int32_t GetType() override { return ElemType::kOuv; }
    void GetName(char* out) override;
    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    void DoNeedDiskSpace(int32_t& size) override;
    // The frames placed in the opening, each by its own explosion; the
    // opening adds nothing of its own.
    int16_t DoExplosion(ProcAction& visitor) override;
    // Draws the opening as a block with every edge, when all six display
    // flags are set.
    void Trace(TDessin* dessin) override;
    // 0 from inside the opening or within 1 unit of its surface, else 2e20.
    double DistPtElem(XPoint3* p) override;
    int32_t GetHistoriquePos() override { return int32_t(sizeof(Ouv)); }
    int16_t ExecuteHisto(Historique* history) override;
    // The nearest bottom corner (0 to 3), the lowest on a tie.
    uint32_t CoinProche(XPoint3* p) override;

    // --- fields ---
    uint32_t GetComposition() const { return fComposition; }
    void SetComposition(uint32_t c) { fComposition = c; }
    uint32_t GetVisibilite() const { return fVisibilite; }
    void SetVisibilite(uint32_t v) { fVisibilite = v; }

    // The corners of face 0 in the database frame (B0, B1, T1, T0) and the
    // four depth vectors from face 2 to face 0 (B0 - B3, B1 - B2, T1 - T2,
    // T0 - T3).
    void GetFaceDef(XPoint3* quatre, XVecteur3* profondeurs) const;

    // --- the hole's geometry for its block (database frame) ---
    // Front face B0, B1, T1, T0 and back face B3, B2, T2, T3.
    void PointsAv(XPoint3* quatre) const;
    void PointsAr(XPoint3* quatre) const;
    // Both; answers 4.
    int32_t PointsAvAr(XPoint3* avant, XPoint3* arriere) const;
    int32_t GetTableau(XPoint3* avant, XPoint3* arriere) const { return PointsAvAr(avant, arriere); }
    // The four edges that cross the wall from the front face to the back
    // face, (B0, B3), (B1, B2), (T1, T2), (T0, T3): consecutive ones bound
    // the sill, a jamb, the lintel and the other jamb. Answers 4; 0, nothing
    // written, when `place` (the array's room) is below 4.
    int32_t GetTableau(BipO* quatre, int32_t place) const;
    int32_t GetTableau(BipO* quatre) const { return GetTableau(quatre, 4); }

    // Lays a length e out about a point along u ^ v: the hole spans from
    // point - a to point + b. Mode 2 centres it; modes 1 and 3 put the point
    // on one jamb, the side following the face (0, 1, 4 one way, 2, 3, 5 the
    // other); any other mode or face gives u ^ v unscaled for both.
    static void GetPlan2Vec(double e, int32_t mode, int16_t face, const XVecteur3& u,
                            const XVecteur3& v, XVecteur3& a, XVecteur3& b);

    // --- construction from history: 0 (or the code given), -1 for a wrong
    // reference, face or edge, a missing frame, or an incoherent result;
    // else the code of the failed read ---
    int16_t FCreaOuv(Historique* h);
    int16_t FCreaOuv4Pt(Historique* h);
    int16_t FCreaOuv2Pt(Historique* h);
    int16_t FCreaOuvVert(Historique* h);
    int16_t FCreaOuvHuis(Historique* h);

private:
    // The hole of a given sill height, width and height about P on face f
    // of the block, laid out in the placement mode (1100 and 1121).
    int16_t Percer(Bloc& bloc, const XPoint3& P, uint32_t f, int32_t mode, double largeur,
                   double hauteur, double allege);
    // Stores the corners, then the coherence test: `succes`, or -1.
    // `toujoursModifie` marks the element modified even on failure.
    int16_t Terminer(const XPoint3* bas, const XPoint3* haut, int16_t succes, bool toujoursModifie);

    uint32_t fComposition;
    uint32_t fVisibilite;
};
