// Junctions between two walls: the father is the first wall, the mother the
// second, with a face number on each. Replaying a junction hides the joined
// faces or edges of the walls and, for the L and T kinds, trims the walls
// against each other; killing it shows the faces again and kills the face
// meshes it made. A junction is never drawn nor selected by itself, has no
// box and no colour, and lies on its own layer.
#pragma once

#include "database/Element3D.h"

class ElemRelation : public Element3D {
public:
    static constexpr uint32_t kTailleOrigine = 156;
    // Bit of the flag word that leaves the walls' faces and edges visible.
    static constexpr uint32_t kFacesVisibles = 0x80000000;

    ElemRelation();

    uint16_t GetCalque() override { return fCalque; }
    uint32_t GetCouleur(unsigned char) override { return 0; }
    int16_t GetTexture() override { return 0; }
    uint32_t GetBrosse() override { return 0; }
    int16_t DoExplosion(ProcAction&) override { return 0; }
    void Trace(TDessin*) override {}
    void TraceEncombrement(TDessin*) override {}
    bool Edit(TKivDoc*) override { return false; }
    int16_t CalculEncombrement() override { return 0; }
    int16_t GetEncombrement(XPoint3*, XPoint3*) override { return 0; }
    int16_t ModifierElem(TMatrice4*, unsigned char) override { return 1; }
    double DistPtElem(XPoint3*) override { return 2147483647.0; }
    // The ElemBase record only: no box, no colour.
    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    void DoNeedDiskSpace(int32_t& size) override;
    void Tuer(uint32_t op) override;

    int16_t GetFace1() const { return fFace1; }
    int16_t GetFace2() const { return fFace2; }
    // Kills the face meshes the junction made, unless another junction still
    // uses that face on that wall.
    void TuerMultiface(uint32_t op);

protected:
    // IElemBase, the two walls, not independent and no display bit, the two
    // faces.
    int16_t IRelation(BaseDD* base, ElemParam* params, uint32_t idPere, uint32_t idMere, int16_t face1,
                      int16_t face2);
    // The father and mother when both exist and are walls.
    bool Murs(ElemBase** pere, ElemBase** mere);
    // Hides the edges of the mother along face fFace2 unless the faces stay
    // visible, marks the father modified; 0.
    int16_t CacherAretes(ElemBase* pere, ElemBase* mere);
    // The record and both faces (82 bytes).
    int16_t ReadFaces(TKivFile* file);
    int16_t WriteFaces(TKivFile* file);

    int16_t fFace1;
    int16_t fFace2;
};

// A plain junction: hides the edges of the mother along its face. It has no
// type code of its own: it is stored, and read back, as a T junction.
class Raccord0 : public ElemRelation {
public:
    Raccord0();
    int32_t GetType() override { return ElemType::kRaccordT; }
    void GetName(char* out) override;
    int16_t IRaccord0(BaseDD* base, ElemParam* params, uint32_t idPere, uint32_t idMere, int16_t face1,
                      int16_t face2) {
        return IRelation(base, params, idPere, idMere, face1, face2);
    }
    int16_t Read(TKivFile* file) override { return ReadFaces(file); }
    int16_t Write(TKivFile* file) override { return WriteFaces(file); }
    void DoNeedDiskSpace(int32_t& size) override;
    int32_t GetHistoriquePos() override;
    int16_t ExecuteHisto(Historique*) override { return 0; }
    int16_t ExecuteHistos() override;
    bool ClnAutorisationMere() override { return true; }
};

// A T junction: trims the father wall against the mother wall.
class RaccordT : public ElemRelation {
public:
    RaccordT();
    int32_t GetType() override { return ElemType::kRaccordT; }
    void GetName(char* out) override;
    int16_t IRaccordT(BaseDD* base, ElemParam* params, uint32_t idPere, uint32_t idMere, int16_t face1,
                      int16_t face2) {
        return IRelation(base, params, idPere, idMere, face1, face2);
    }
    int16_t Read(TKivFile* file) override { return ReadFaces(file); }
    int16_t Write(TKivFile* file) override { return WriteFaces(file); }
    void DoNeedDiskSpace(int32_t& size) override;
    int32_t GetHistoriquePos() override;
    int16_t ExecuteHisto(Historique*) override { return 0; }
    int16_t ExecuteHistos() override;
    bool ClnAutorisationMere() override { return true; }
};

// An L junction: trims both walls against each other and hides the joined
// faces.
class RaccordL : public ElemRelation {
public:
    RaccordL();
    int32_t GetType() override { return ElemType::kRaccordL; }
    void GetName(char* out) override;
    int16_t IRaccordL(BaseDD* base, ElemParam* params, uint32_t idPere, uint32_t idMere, int16_t face1,
                      int16_t face2) {
        return IRelation(base, params, idPere, idMere, face1, face2);
    }
    int16_t Read(TKivFile* file) override { return ReadFaces(file); }
    int16_t Write(TKivFile* file) override { return WriteFaces(file); }
    void DoNeedDiskSpace(int32_t& size) override;
    int32_t GetHistoriquePos() override;
    int16_t ExecuteHisto(Historique*) override { return 0; }
    int16_t ExecuteHistos() override;
};

// The face a junction's side code names: its low byte. An L junction keeps
// the lateral face that bounds the corner in the high byte; the other kinds
// store a plain face number.
int16_t FaceDe(int16_t cote);

// The edges of a wall along face f: 1 << f, 256 << f, 16 << f and
// 16 << ((f + 1) mod 4) for a side face; the bottom or top edges for 4 and
// 5; none for any other face.
uint32_t AretesDeFace(int16_t face);
