/*
 * Sets up an opening, reads and writes its record, draws it and answers questions about its
 * corners. The corners live in the BlocGeo part, and the face, depth and edge queries read them
 * from there. Corners 0 and 1 are on the front face, 3 and 2 face them on the back, and top
 * corners share the index of the bottom ones. Drawing goes through a temporary block, while
 * explosion passes the visitor on to the child accessories.
 */
#include "elements/Ouv.h"

#include "geometry/BipO.h"

#include <cstring>

#include "database/BaseDD.h"
#include "database/DessinBDD.h"
#include "elements/Bloc.h"
#include "foundation/TKivFile.h"

using kiv::database::Contexte;
using kiv::database::DessinBDD;

Ouv::Ouv() : fComposition(0), fVisibilite(0) {
    taille = tailleMax = sizeof(Ouv);
}

// An error from IElemBase does not stop the rest: the father link and the flag are set either way,
// and the code is returned at the end.
int16_t Ouv::IOuv(BaseDD* base, ElemParam* params, uint32_t, uint32_t pere) {
    const int16_t err = IElemBase(base, params);
    SetIDPere(pere);
    FlagOFF(ElemFlag::kIndependant);
    return err;
}

int16_t Ouv::IOuv(const XPoint3* bas, const XPoint3* haut, BaseDD* base, ElemParam* params,
                  uint32_t inutilise, uint32_t pere) {
    const int16_t err = IOuv(base, params, inutilise, pere);
    SetPtBasHaut(bas, haut);
    return err;
}

void Ouv::SetOuvSansTab(unsigned char sansTableau) {
    SetFlag(kSansTableau, sansTableau != 0);
}

void Ouv::GetName(char* out) {
    std::strcpy(out, "Ouverture");
}

// --- file ---

int16_t Ouv::Read(TKivFile* file) {
    // The two words must be read in the order Write puts them. Errors are or-ed, so a failed read
    // does not skip the next ones.
    int16_t err = BlocGeo::Read(file);
    err |= file->Read(&fComposition);
    err |= file->Read(&fVisibilite);
    return err;
}

int16_t Ouv::Write(TKivFile* file) {
    int16_t err = BlocGeo::Write(file);
    err |= file->Write(fComposition);
    err |= file->Write(fVisibilite);
    return err;
}

void Ouv::DoNeedDiskSpace(int32_t& size) {
    // Starts from Element3D, not BlocGeo, because the 200 bytes added below already include the
    // corners: 192 plus two 4-byte words.
    Element3D::DoNeedDiskSpace(size);
    size += kTailleDisquePropre;
}

// --- drawing and visitors ---

int16_t Ouv::DoExplosion(ProcAction& visitor) {
    // A walk stops after as many steps as the database has elements, so
    // that looping links in a damaged document end it.
    uint32_t garde = fBase != nullptr ? fBase->GetNbElem() : 0;
    for (ElemBase* c = GetFirstEnfant(ElemType::kAccessoire3D); c != nullptr && garde > 0;
         c = GetNextEnfant(c, ElemType::kAccessoire3D), --garde)
        c->DoExplosion(visitor);
    return 0;
}

void Ouv::Trace(TDessin* dessin) {
    if (!Is(ElemFlag::kAffichageEcran))
        return;
    DessinBDD* contexte = Contexte(dessin);
    if (contexte == nullptr)
        return;
    // Drawn as a block of the same record that never enters the database,
    // with every edge shown.
    Bloc temporaire;
    // The qualified call copies only the BlocGeo part, so the block's own two words are set after
    // it.
    temporaire.BlocGeo::operator=(*this);
    temporaire.SetComposition(fComposition);
    temporaire.VisibiliteON(fVisibilite | Bloc::kVisibiliteTout);
    contexte->DrawBloc(&temporaire);
}

// --- picking ---

double Ouv::DistPtElem(XPoint3* p) {
    return DistPtSolide(p);
}

uint32_t Ouv::CoinProche(XPoint3* p) {
    double meilleure = 2e20;
    uint32_t resultat = 0;
    for (uint32_t n = 0; n < 4; ++n) {
        const double d = Distance(*p, GetPtBas(n));
        if (d < meilleure) {
            meilleure = d;
            resultat = n;
        }
    }
    return resultat;
}

void Ouv::GetFaceDef(XPoint3* quatre, XVecteur3* profondeurs) const {
    XPoint3 b[4];
    XPoint3 t[4];
    GetPtBasHaut(b, t);
    quatre[0] = b[0];
    quatre[1] = b[1];
    quatre[2] = t[1];
    quatre[3] = t[0];
    profondeurs[0] = b[0] - b[3];
    profondeurs[1] = b[1] - b[2];
    profondeurs[2] = t[1] - t[2];
    profondeurs[3] = t[0] - t[3];
}

// The lengths of a and b add up to e in the three modes. With e = 90, mode 2 gives 45 each; mode 1
// gives a = 90 and b = 0 on face 0, but a = 0 and b = 90 on face 2; mode 3 swaps these.
void Ouv::GetPlan2Vec(double e, int32_t mode, int16_t face, const XVecteur3& u, const XVecteur3& v,
                      XVecteur3& a, XVecteur3& b) {
    const XVecteur3 n = u ^ v;
    a = n;
    b = n;
    const XVecteur3 nul(0.0, 0.0, 0.0);
    const bool premier = face == 0 || face == 1 || face == 4;
    const bool second = face == 2 || face == 3 || face == 5;
    if (mode == 2) {
        a.Normer(e / 2.0);
        b.Normer(e / 2.0);
    } else if ((mode == 1 && premier) || (mode == 3 && second)) {
        a.Normer(e);
        b = nul;
    } else if ((mode == 1 && second) || (mode == 3 && premier)) {
        a = nul;
        b.Normer(e);
    }
}

void Ouv::PointsAv(XPoint3* quatre) const {
    quatre[0] = GetPtBas(0);
    quatre[1] = GetPtBas(1);
    quatre[2] = GetPtHaut(1);
    quatre[3] = GetPtHaut(0);
}

// Index k here is the corner across the wall from index k of PointsAv, so the two arrays can be
// paired entry by entry.
void Ouv::PointsAr(XPoint3* quatre) const {
    quatre[0] = GetPtBas(3);
    quatre[1] = GetPtBas(2);
    quatre[2] = GetPtHaut(2);
    quatre[3] = GetPtHaut(3);
}

int32_t Ouv::PointsAvAr(XPoint3* avant, XPoint3* arriere) const {
    PointsAv(avant);
    PointsAr(arriere);
    return 4;
}

int32_t Ouv::GetTableau(BipO* quatre, int32_t place) const {
    if (quatre == nullptr || place < 4)
        return 0;
    XPoint3 b[4];
    XPoint3 t[4];
    GetPtBasHaut(b, t);
    quatre[0].Init(b[0], b[3]);
    quatre[1].Init(b[1], b[2]);
    quatre[2].Init(t[1], t[2]);
    quatre[3].Init(t[0], t[3]);
    return 4;
}
