/*
 * Gives the hexahedral block its behaviour as a database element: set-up, file record, edge
 * visibility, searches among its children, drawing and picking. One visibility word governs the
 * edges: the face setters change it, and GetSegIndice and DoTrace read it through the same three
 * edge tables. Visible pieces, section faces and point tests come from a replaceable
 * ServicesBlocPers object, and the export from a replaceable function. With neither installed
 * those steps emit nothing, while DoTrace still draws the plain edges of an unselected block.
 */
#include "elements/Bloc.h"

#include <cstring>

#include "database/BaseDD.h"
#include "database/DessinBDD.h"
#include "database/ElemRelation.h"
#include "database/PACoupePlan.h"
#include "database/ProcDessin.h"
#include "database/TraceFamille.h"
#include "elements/MultiFace.h"
#include "foundation/TKivFile.h"
#include "geometry/Plan.h"
#include "values/ElemParam.h"

using kiv::database::Contexte;
using kiv::database::DessinBDD;
using kiv::database::GetServicesTrace;

namespace {

ExportBlocOd gExportOd = nullptr;
HeadlessServicesBlocPers gHeadlessBlocPers;
// Never null: SetServicesBlocPers puts the default back in place of null, so GetServicesBlocPers
// may dereference it unchecked.
ServicesBlocPers* gBlocPers = &gHeadlessBlocPers;

// The corner pairs of the edges in visiting order (bottom ring, top ring,
// verticals) and the visibility bit of each.
constexpr uint32_t kDebut[12] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3};
constexpr uint32_t kFin[12] = {1, 2, 3, 0, 5, 6, 7, 4, 4, 5, 6, 7};
// Position and bit differ after the bottom ring: position 4 is top edge 4-5 under bit 8, position
// 8 is vertical 0-4 under bit 4. The three tables must be changed together.
constexpr uint32_t kBit[12] = {0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7};

}  // namespace

// Without a database the limit is 0, so PourEnfants ends before the first child of a temporary
// block.
uint32_t Bloc::GetNbPasEnfants() const {
    const BaseDD* base = GetBase();
    return base != nullptr ? base->GetNbElem() : 0;
}

// With every point visible, IsIn counts eight corners outside the volume and answers false.
int32_t HeadlessServicesBlocPers::ExactVoirP(EqListe*, const XPoint3&) {
    return kVI;
}

ServicesBlocPers& GetServicesBlocPers() {
    return *gBlocPers;
}

void SetServicesBlocPers(ServicesBlocPers* services) {
    gBlocPers = services != nullptr ? services : &gHeadlessBlocPers;
}

void SetExportBlocOd(ExportBlocOd exporter) {
    gExportOd = exporter;
}

ExportBlocOd GetExportBlocOd() {
    return gExportOd;
}

int16_t Bloc::OdWrite(void* writer) {
    return gExportOd != nullptr ? gExportOd(*this, writer) : int16_t(0);
}

Bloc::Bloc() : fComposition(0), fVisibilite(kVisibiliteTout) {
    taille = tailleMax = sizeof(Bloc);
}

// The corners run round the ring, as the edge tables expect, and top corner i stands over bottom
// corner i. From (0,0,0) and (4,2,3) the bottom is (0,0), (0,2), (4,2), (4,0) at z 0 and the top
// the same at z 3. Nothing is sorted: a.z is the bottom even when b.z is lower.
Bloc::Bloc(const XPoint3& a, const XPoint3& b) : Bloc() {
    fBas[0] = XPoint3(a.x, a.y, a.z);
    fBas[1] = XPoint3(a.x, b.y, a.z);
    fBas[2] = XPoint3(b.x, b.y, a.z);
    fBas[3] = XPoint3(b.x, a.y, a.z);
    for (int i = 0; i < 4; ++i)
        fHaut[i] = XPoint3(fBas[i].x, fBas[i].y, b.z);
}

int16_t Bloc::IBloc(BaseDD* base, BlocParam* params) {
    const int16_t err = IElemBase(base, params);
    if (params != nullptr)
        SetFlag(ElemFlag::kTransparent, params->fTransparent != 0);
    return err;
}

// The corners and both words are set even when IElement3D fails, so the returned code is the only
// sign of the failure.
int16_t Bloc::IBloc(const XPoint3* bas, const XPoint3* haut, BaseDD* base, ElemParam* params,
                    uint32_t composition) {
    const int16_t err = IElement3D(base, params);
    SetPtBasHaut(bas, haut);
    fComposition = composition;
    // The edge tables test bits 0 to 11 only, so this value and kVisibiliteTout show the same
    // edges.
    fVisibilite = kVisibiliteInit;
    return err;
}

int16_t Bloc::IBloc(Bloc& autre) {
    BlocGeo::operator=(autre);
    fComposition = autre.fComposition;
    // The two GL indices start again from 0 instead of keeping those of autre, and every edge is
    // shown, whatever edges autre had hidden.
    fIndexGL = 0;
    fIndexGreenGL = 0;
    fVisibilite = kVisibiliteInit;
    return 0;
}

void Bloc::GetName(char* out) {
    std::strcpy(out, "Bloc");
}

// --- file ---

int16_t Bloc::Read(TKivFile* file) {
    // The field order must match Write. Codes are ORed, so a failure does not stop the later
    // reads, and the result is reliable only as zero or non-zero: -39 | -36 gives -35, which is
    // neither code.
    int16_t err = BlocGeo::Read(file);
    err |= file->Read(&fComposition);
    err |= file->Read(&fVisibilite);
    return err;
}

int16_t Bloc::Write(TKivFile* file) {
    int16_t err = BlocGeo::Write(file);
    err |= file->Write(fComposition);
    err |= file->Write(fVisibilite);
    return err;
}

void Bloc::DoNeedDiskSpace(int32_t& size) {
    // Starts from Element3D, not BlocGeo, because the 200 bytes already count the corners: 8 x 24
    // = 192, plus two words of 4.
    Element3D::DoNeedDiskSpace(size);
    size += kTailleDisquePropre;
}

// --- attributes ---

void Bloc::GetVElemParam(ElemParam* params) {
    if (params == nullptr)
        return;
    // The genre guards the downcast; parameters of another genre receive only what GetElemParam
    // fills in.
    if (params->fGenre == ElemParam::kGenreBloc) {
        auto* p = static_cast<BlocParam*>(params);
        p->fEntier1 = int32_t(fComposition);
        p->fHauteur.Set(GetHauteur());
        p->fLongueur.Set(GetLongeur());
        p->fLargeur.Set(GetLargeur());
        p->fCouleur.Set(GetCouleur(1));
    }
    GetElemParam(params);
}

void Bloc::SetCouleur(uint32_t colour) {
    Element3D::SetCouleur(colour);
    PourEnfants([&](ElemBase* c) {
        // Only the face meshes follow the block's colour; openings and junctions are left as they
        // are.
        if (c->GetType() == ElemType::kMultiFace)
            c->SetCouleur(colour);
        return true;
    });
}

void Bloc::Ressuciter() {
    ElemBase::Ressuciter();
    PourEnfants([](ElemBase* c) {
        // The qualified call bypasses virtual dispatch, so a child's own override of Ressuciter
        // does not run.
        c->ElemBase::Ressuciter();
        return true;
    });
}

// --- visibility ---

uint32_t Bloc::BitsFace(int16_t face) {
    if (face >= 0 && face <= 3) {
        const uint32_t n = uint32_t(face);
        // Side face n has ring edges n and n + 8 and the verticals n + 4 and that of the next
        // corner, where the mask turns 3 back to 0. Face 3 gives 0x808 | 0x80 | 0x10 = 0x898,
        // edges 3, 11, 7 and 4.
        return (0x101u << n) | (0x10u << n) | (0x10u << ((n + 1) & 3));
    }
    if (face == 4)
        return 0x00F;
    if (face == 5)
        return 0xF00;
    return 0;
}

// Neighbouring faces share an edge: face 0 (0x131) and face 1 (0x262) both hold bit 5. Showing one
// face therefore also shows an edge hidden through the other.
void Bloc::VisibiliteFaceON(int16_t face) {
    VisibiliteON(BitsFace(face));
}

void Bloc::VisibiliteFaceOFF(int16_t face) {
    VisibiliteOFF(BitsFace(face));
}

// Both arrays need room for kNbSegment entries, the count reached when every edge is visible.
// Visible pairs are packed from index 0.
uint32_t Bloc::GetSegIndice(uint32_t* debut, uint32_t* fin) {
    uint32_t n = 0;
    for (uint32_t p = 0; p < kNbSegment; ++p) {
        if ((fVisibilite & (1u << kBit[p])) == 0)
            continue;
        debut[n] = kDebut[p];
        fin[n] = kFin[p];
        ++n;
    }
    return n;
}

// --- children ---

ElemBase* Bloc::GetFirstOuverture() {
    return GetFirstEnfant(ElemType::kOuv);
}

ElemBase* Bloc::GetNextOuverture(ElemBase* ouverture) {
    return GetNextEnfant(ouverture, ElemType::kOuv);
}

uint32_t Bloc::GetNbOuverture() {
    uint32_t n = 0;
    PourEnfants([&](ElemBase* c) {
        if (c->GetType() == ElemType::kOuv)
            ++n;
        return true;
    });
    return n;
}

ElemBase* Bloc::GetEnfantMultiFace(int16_t n) {
    ElemBase* trouve = nullptr;
    PourEnfants([&](ElemBase* c) {
        if (c->GetType() == ElemType::kMultiFace && static_cast<MultiFace*>(c)->GetTypeMF() == n) {
            trouve = c;
            return false;
        }
        return true;
    });
    return trouve;
}

int32_t Bloc::GetEnfantRaccord(int16_t n, ElemBase** out, unsigned char coteMere) {
    const uint32_t moi = GetID();
    int32_t resultat = 0;
    PourEnfants([&](ElemBase* c) {
        // Written for each child visited, before its type is known, so *out means something only
        // when the returned type is not 0.
        if (out != nullptr)
            *out = c;
        const int32_t type = c->GetType();
        if (type != ElemType::kRaccordL && type != ElemType::kRaccordT && type != ElemType::kRaccord18)
            return true;
        auto* r = static_cast<ElemRelation*>(c);
        // The block can stand on either side of a junction: its face is in the first side code
        // when it is the father, in the second when it is the mother.
        const bool pere = r->GetIDPere() == moi && FaceDe(r->GetFace1()) == n;
        const bool mere = r->GetIDMere() == moi && FaceDe(r->GetFace2()) == n;
        if (pere || (mere && (type == ElemType::kRaccordL || coteMere != 0))) {
            resultat = type;
            return false;
        }
        return true;
    });
    return resultat;
}

bool Bloc::ExisteEnfantRaccord0(int16_t n, ElemBase* autre, int16_t m) {
    if (autre == nullptr)
        return false;
    const uint32_t moi = GetID();
    const uint32_t lui = autre->GetID();
    bool existe = false;
    PourEnfants([&](ElemBase* c) {
        // A straight junction reports the T junction's code (and reads back
        // as one); it is the one that keeps the walls' edges shown, which a
        // kept T junction never does.
        const int32_t type = c->GetType();
        if (type != ElemType::kRaccord18 &&
            !(type == ElemType::kRaccordT && c->Is(ElemRelation::kFacesVisibles)))
            return true;
        auto* r = static_cast<ElemRelation*>(c);
        // One direction only: this block must be the father and autre the mother. The side codes
        // are compared whole here, whereas GetEnfantRaccord first reduces them with FaceDe.
        existe = r->GetIDPere() == moi && r->GetFace1() == n && r->GetIDMere() == lui && r->GetFace2() == m;
        return !existe;
    });
    return existe;
}

uint32_t Bloc::GetNbEnfantRacT(int16_t n) {
    const uint32_t moi = GetID();
    uint32_t nb = 0;
    PourEnfants([&](ElemBase* c) {
        if (c->GetType() == ElemType::kRaccordT) {
            auto* r = static_cast<ElemRelation*>(c);
            // Junctions that this block fathers are left out, even when they touch face n.
            if (r->GetIDMere() == moi && r->GetFace2() == n)
                ++nb;
        }
        return true;
    });
    return nb;
}

// --- drawing and visitors ---

void Bloc::Trace(TDessin* dessin) {
    if (!Is(ElemFlag::kAffichageEcran))
        return;
    DessinBDD* contexte = Contexte(dessin);
    if (contexte == nullptr)
        return;
    // An unselected block is drawn with whatever pen is current, which is why TraceFamille selects
    // the block's colour before calling this.
    if (Is(ElemFlag::kSelection)) {
        contexte->SelectPen(0, 0, GetServicesTrace().CouleurSelection());
        if (contexte->IsProjVerticale() && GetServicesTrace().BoiteSelection())
            TraceEncombrement(dessin);
    }
    contexte->DrawBloc(this);
}

void Bloc::TraceFamille(TDessin* dessin) {
    if (!Is(ElemFlag::kAffichageEcran))
        return;
    DessinBDD* contexte = Contexte(dessin);
    if (contexte == nullptr)
        return;
    // This branch returns before the child walks below; the children are not traced from here.
    if (contexte->UseOpenGL()) {
        ProcDessin* procedure = contexte->GetProcDessin();
        if (procedure != nullptr) {
            TraceGL(procedure);
            kiv::database::TraceGreenGL(*this, procedure);
        }
        return;
    }
    contexte->SelectPen(0, 0, GetCouleur(0));
    Trace(dessin);
    // The previous mode is kept and put back before the openings are traced, so that they do not
    // run in the mesh mode.
    const int16_t avant = contexte->SetModeMultiFace(1);
    PourEnfants([&](ElemBase* c) {
        if (c->GetType() == ElemType::kMultiFace)
            c->Trace(dessin);
        return true;
    });
    contexte->SetModeMultiFace(avant);
    PourEnfants([&](ElemBase* c) {
        if (c->GetType() == ElemType::kOuv) {
            // Selected again for each opening, since a selected block's Trace or the preceding
            // opening may have left another pen.
            contexte->SelectPen(0, 0, GetCouleur(0));
            kiv::database::TraceFamille(*c, dessin);
        }
        return true;
    });
}

int16_t Bloc::DoTrace(ProcDessin& visitor) {
    if (Is(ElemFlag::kSelection))
        return BlocGeo::DoTrace(visitor);
    // Asked once and kept, so that the section is emitted exactly once, either before or after the
    // edges.
    const bool sectionDabord = visitor.GreenFirst() != 0;
    if (sectionDabord)
        DoExplosionGreen(visitor);
    // Must come after a section emitted first, because DoExplosionGreen sets its own pen on the
    // visitor and does not restore it.
    visitor.ActionPlume(0, 0, GetCouleur(visitor.GetCouleurPropre()), GetPattern());
    XPoint3 b[4];
    XPoint3 t[4];
    GetPtBasHaut(b, t);
    // Corners 0 to 3 are the bottom and 4 to 7 the top, so position 8, corners 0 and 4, joins b[0]
    // to t[0].
    auto coin = [&](uint32_t c) -> const XPoint3& { return c < 4 ? b[c] : t[c - 4]; };
    for (uint32_t p = 0; p < kNbSegment; ++p)
        if ((fVisibilite & (1u << kBit[p])) != 0)
            visitor.ActionSeg(coin(kDebut[p]), coin(kFin[p]));
    if (!sectionDabord)
        DoExplosionGreen(visitor);
    return 0;
}

int16_t Bloc::DoExplosion(ProcAction& visitor) {
    visitor.ActionPlume(uint32_t(int32_t(GetTexture())), uint32_t(int32_t(GetEpaisseur())),
                        GetCouleur(visitor.GetCouleurPropre()), GetPattern());
    int16_t r = GetServicesBlocPers().DoSegFac34(*this, visitor);
    PourEnfants([&](ElemBase* c) {
        if (c->GetType() == ElemType::kOuv)
            r = int16_t(r | c->DoExplosion(visitor));
        // ORing keeps a non-zero result of the block or of an earlier opening when later openings
        // answer 0.
        return true;
    });
    return r;
}

int16_t Bloc::DoExplosionGreen(ProcDessin& visitor) {
    DessinBDD* contexte = visitor.GetContexte();
    // The work plane comes from the drawing context, so without one there is nothing to cut and
    // the visitor's pen stays untouched.
    if (contexte == nullptr)
        return 0;
    visitor.ActionPlume(0, 2, GetServicesTrace().CouleurPlanTravail(), GetPattern());
    XPoint3 origine;
    XVecteur3 normale;
    contexte->GetPlanTravail(origine, normale);
    XPlan plan(origine, normale);
    GetServicesBlocPers().DoGreenSegFac34(*this, visitor, plan);
    return 0;
}

int16_t Bloc::CoupeGreen(TDessin* dessin) {
    // The visitor receives this byte's address and the answer comes back through it; 0 is the
    // result when nothing sets it.
    unsigned char coupe = 0;
    PAInGreen test(dessin, &coupe);
    DoExplosionGreen(test);
    return coupe;
}

// --- picking ---

uint32_t Bloc::CoinProche(XPoint3* p) {
    double meilleure = 2e20;
    uint32_t resultat = 0;
    for (uint32_t n = 0; n < kNbPointCaracteristique; ++n) {
        XPoint3 q;
        GetPt(&q, n);
        const double d = Distance(*p, q);
        // The strict comparison keeps the first of equal distances: 5, 3, 3 answers 1. If no
        // distance is below 2e20, the answer stays 0.
        if (d < meilleure) {
            meilleure = d;
            resultat = n;
        }
    }
    return resultat;
}

uint32_t Bloc::CoinProche8(XPoint3* p) {
    double meilleure = 2e20;
    uint32_t resultat = 0;
    for (uint32_t n = 0; n < kNbCoin; ++n) {
        XPoint3 q;
        GetPt8(&q, n);
        const double d = Distance(*p, q);
        if (d < meilleure) {
            meilleure = d;
            resultat = n;
        }
    }
    return resultat;
}

double Bloc::DistPtElem(XPoint3* p) {
    return DistPtSolide(p);
}

bool Bloc::IsIn(EqListe* masks) {
    if (masks == nullptr)
        return false;
    XPoint3 b[4];
    XPoint3 t[4];
    GetPtBasHaut(b, t);
    auto& services = GetServicesBlocPers();
    int visibles = 0;
    for (int i = 0; i < 4; ++i) {
        if (services.ExactVoirP(masks, b[i]) == kVI)
            ++visibles;
        if (services.ExactVoirP(masks, t[i]) == kVI)
            ++visibles;
    }
    // kVI marks a corner outside the volume, so four or fewer of them leave at least four inside:
    // 4 outside is in, 5 outside is not.
    return visibles <= 4;
}
