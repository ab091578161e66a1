/*
 * Sets up, replays, stores and kills the junctions between two walls. A junction keeps the walls'
 * ids, not pointers, so each operation looks them up again and copes with a wall that is gone.
 * Replay goes through ExecuteHistos: Murs finds the walls, the elements service trims them where
 * the kind asks for it, then edges or faces are hidden. Tuer goes the other way, showing the faces
 * before it removes the face meshes.
 */
#include "database/ElemRelation.h"

#include <cstring>

#include "database/BaseDD.h"
#include "database/Groupe.h"
#include "database/ServicesElements.h"
#include "foundation/TKivFile.h"

using kiv::database::GetServicesElements;

// For example 0x0302 gives face 2.
int16_t FaceDe(int16_t cote) { return int16_t(cote & 0xFF); }

// The mask has three groups of four bits: 1 to 8, 16 to 128 and 256 to 2048. A side face takes one
// bit of the outer groups and two neighbours of the middle one. The modulo closes the ring: face 3
// gives 8, 2048, 128 and 16, that is 2200.
uint32_t AretesDeFace(int16_t face) {
    if (face >= 0 && face <= 3) {
        return (1u << face) | (256u << face) | (16u << face) | (16u << ((face + 1) % 4));
    }
    if (face == 4) {
        return 1 | 2 | 4 | 8;
    }
    if (face == 5) {
        return 256 | 512 | 1024 | 2048;
    }
    return 0;
}

ElemRelation::ElemRelation() : fFace1(0), fFace2(0) {
    taille = tailleMax = sizeof(ElemRelation);
}

// Goes past Element3D::Read, which would consume a reserve word and a colour that this record does
// not hold.
int16_t ElemRelation::Read(TKivFile* file) {
    return ElemBase::Read(file);
}

int16_t ElemRelation::Write(TKivFile* file) {
    return ElemBase::Write(file);
}

void ElemRelation::DoNeedDiskSpace(int32_t& size) {
    size += ElemBase::kTailleDisque;
}

int16_t ElemRelation::IRelation(BaseDD* base, ElemParam* params, uint32_t idPere, uint32_t idMere,
                                int16_t face1, int16_t face2) {
    int16_t err = IElemBase(base, params);
    SetIDPere(idPere);
    SetIDMere(idMere);
    // Clears bits 1 and 5 to 10, after IElemBase so that whatever it sets among them goes too.
    FlagOFF(0x7E2);
    fFace1 = face1;
    fFace2 = face2;
    return err;
}

// On false neither output is written, so a caller must not use them then.
bool ElemRelation::Murs(ElemBase** pere, ElemBase** mere) {
    ElemBase* p = Element(fIDPere);
    ElemBase* m = Element(fIDMere);
    if (p == nullptr || m == nullptr || p->GetType() != ElemType::kBloc || m->GetType() != ElemType::kBloc) {
        return false;
    }
    *pere = p;
    *mere = m;
    return true;
}

int16_t ElemRelation::CacherAretes(ElemBase* pere, ElemBase* mere) {
    // Only the mother's edges are hidden; the father is marked modified below even when the flag
    // keeps the faces visible.
    if (!Is(kFacesVisibles)) {
        const uint32_t masque = AretesDeFace(fFace2);
        if (masque != 0) {
            GetServicesElements().VisibiliteOFF(mere, masque);
        }
    }
    pere->Modified();
    return 0;
}

// Both faces are read into locals and stored only when every read succeeded, so a short file
// leaves the old ones in place.
int16_t ElemRelation::ReadFaces(TKivFile* file) {
    int16_t err = ElemBase::Read(file);
    int16_t f1 = 0;
    int16_t f2 = 0;
    err |= file->Read(&f1);
    err |= file->Read(&f2);
    if (err != 0) {
        return err;
    }
    fFace1 = f1;
    fFace2 = f2;
    return 0;
}

int16_t ElemRelation::WriteFaces(TKivFile* file) {
    int16_t err = ElemBase::Write(file);
    err |= file->Write(fFace1);
    err |= file->Write(fFace2);
    return err;
}

// Each wall gets both faces shown again, not just the one the junction pairs it with.
// TuerMultiface comes last and reads the two ids once more, so they have to outlast
// ElemBase::Tuer.
void ElemRelation::Tuer(uint32_t op) {
    ElemBase* murs[2] = {Element(fIDPere), Element(fIDMere)};
    for (ElemBase* mur : murs) {
        if (mur != nullptr && mur != this && mur->GetType() == ElemType::kBloc) {
            GetServicesElements().VisibiliteFaceON(mur, FaceDe(fFace1));
            GetServicesElements().VisibiliteFaceON(mur, FaceDe(fFace2));
        }
    }
    ElemBase::Tuer(op);
    TuerMultiface(op);
}

namespace {

// Another junction among the wall's children uses that face on that wall.
bool FaceEncoreUtilisee(ElemBase* mur, ElemBase* moi, int16_t face) {
    uint32_t garde = mur->GetBase() != nullptr ? mur->GetBase()->GetNbElem() : 0;
    for (ElemBase* c = mur->GetFirstEnfant(); c != nullptr && garde-- > 0; c = mur->GetNextEnfant(c)) {
        // The junction being killed may still be among the children and must not count as a user
        // of its own face.
        if (c == moi || (c->GetType() != ElemType::kRaccordL && c->GetType() != ElemType::kRaccordT)) {
            continue;
        }
        // The cast holds because the types let through belong to classes derived from
        // ElemRelation; Raccord0 also answers kRaccordT.
        auto* r = static_cast<ElemRelation*>(c);
        // A face number means something only together with its wall: face 1 goes with the father
        // and face 2 with the mother.
        if ((FaceDe(r->GetFace1()) == face && r->GetIDPere() == mur->GetID()) ||
            (FaceDe(r->GetFace2()) == face && r->GetIDMere() == mur->GetID())) {
            return true;
        }
    }
    return false;
}

// The last face mesh among the wall's children that stands for that face.
ElemBase* MultiFaceDe(ElemBase* mur, int16_t face) {
    ElemBase* trouve = nullptr;
    uint32_t garde = mur->GetBase() != nullptr ? mur->GetBase()->GetNbElem() : 0;
    for (ElemBase* c = mur->GetFirstEnfant(); c != nullptr && garde-- > 0; c = mur->GetNextEnfant(c)) {
        if (c->GetType() == ElemType::kMultiFace && GetServicesElements().GetTypeMF(c) == face) {
            trouve = c;
        }
    }
    return trouve;
}

}  // namespace

void ElemRelation::TuerMultiface(uint32_t op) {
    // Here each wall is paired with its own face only, unlike in Tuer.
    const struct {
        uint32_t id;
        int16_t face;
    } cotes[2] = {{fIDPere, FaceDe(fFace1)}, {fIDMere, FaceDe(fFace2)}};
    for (const auto& cote : cotes) {
        ElemBase* mur = Element(cote.id);
        if (mur == nullptr || mur == this) {
            continue;
        }
        ElemBase* maille = MultiFaceDe(mur, cote.face);
        if (maille != nullptr && !FaceEncoreUtilisee(mur, this, cote.face)) {
            maille->TuerFamille(op);
        }
    }
}

// --- the three kinds ---

Raccord0::Raccord0() {
    // The base constructor has already stored the size of ElemRelation, so each kind overwrites it
    // with its own.
    taille = tailleMax = sizeof(Raccord0);
}

void Raccord0::GetName(char* out) {
    std::strcpy(out, "Raccord0");
}

void Raccord0::DoNeedDiskSpace(int32_t& size) {
    // The 4 bytes are the two 16-bit faces that WriteFaces adds.
    size += ElemBase::kTailleDisque + 4;
}

int32_t Raccord0::GetHistoriquePos() {
    return PositionHistorique(sizeof(Raccord0));
}

int16_t Raccord0::ExecuteHistos() {
    ElemBase* pere = nullptr;
    ElemBase* mere = nullptr;
    if (!Murs(&pere, &mere)) {
        return -1;
    }
    return CacherAretes(pere, mere);
}

RaccordT::RaccordT() {
    taille = tailleMax = sizeof(RaccordT);
}

void RaccordT::GetName(char* out) {
    std::strcpy(out, "RaccordT");
}

void RaccordT::DoNeedDiskSpace(int32_t& size) {
    size += ElemBase::kTailleDisque + 4;
}

int32_t RaccordT::GetHistoriquePos() {
    return PositionHistorique(sizeof(RaccordT));
}

int16_t RaccordT::ExecuteHistos() {
    ElemBase* pere = nullptr;
    ElemBase* mere = nullptr;
    if (!Murs(&pere, &mere)) {
        return -1;
    }
    // The trim comes before the hiding, so when it fails no edge is hidden.
    if (!GetServicesElements().IntersectionBlocT(pere, mere, fFace1, fFace2)) {
        return -1;
    }
    return CacherAretes(pere, mere);
}

RaccordL::RaccordL() {
    taille = tailleMax = sizeof(RaccordL);
}

void RaccordL::GetName(char* out) {
    std::strcpy(out, "RaccordL");
}

void RaccordL::DoNeedDiskSpace(int32_t& size) {
    size += ElemBase::kTailleDisque + 4;
}

int32_t RaccordL::GetHistoriquePos() {
    return PositionHistorique(sizeof(RaccordL));
}

int16_t RaccordL::ExecuteHistos() {
    ElemBase* pere = nullptr;
    ElemBase* mere = nullptr;
    if (!Murs(&pere, &mere)) {
        return -1;
    }
    // The service gets copies because it may change the face codes; the members take the new
    // values only when it succeeds, and the hiding below uses those.
    int16_t f1 = fFace1;
    int16_t f2 = fFace2;
    if (!GetServicesElements().IntersectionBlocL(pere, mere, &f1, &f2)) {
        return -1;
    }
    fFace1 = f1;
    fFace2 = f2;
    if (!Is(kFacesVisibles)) {
        GetServicesElements().VisibiliteFaceOFF(pere, FaceDe(fFace1));
        GetServicesElements().VisibiliteFaceOFF(mere, FaceDe(fFace2));
    }
    pere->Modified();
    mere->Modified();
    return 0;
}
