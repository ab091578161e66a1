/*
 * Shows a library database as a grid of placed copies, and keeps the placement: three direction
 * vectors, steps, repeat counts, an angle and an insertion point. GetMatriceTrans turns these into
 * one matrix per copy, using the library's box that GetBoiteAcc keeps in library coordinates.
 * Drawing, explosion and box computation share one path: BeforeLoop saves the library's matrix
 * state, InLoop sets it for one copy, AfterLoop puts it back. As the library itself is altered
 * meanwhile, a successful BeforeLoop must be followed by AfterLoop. The rest stores the record,
 * answers picking, applies transformations and carries the library entry into another database's
 * list.
 */
#include "elements/Accessoire3D.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "database/BaseDD.h"
#include "database/DessinBDD.h"
#include "database/Historique.h"
#include "database/ListeAnnexe.h"
#include "database/ProcExplose.h"
#include "elements/BddListe.h"
#include "elements/Bloc.h"
#include "elements/Texte.h"
#include "foundation/Alerte.h"
#include "foundation/TKivFile.h"
#include "geometry/TAngle.h"
#include "platform/FourCharCode.h"
#include "values/ElemParam.h"
#include "values/ParamServices.h"

namespace {

// The three codes are ORed, so a failure in one coordinate is not hidden by the next. The order x,
// y, z must stay that of EcrireVecteur.
int16_t LireVecteur(TKivFile* file, XVecteur3& v) {
    int16_t err = file->Read(&v.x);
    err |= file->Read(&v.y);
    err |= file->Read(&v.z);
    return err;
}

int16_t EcrireVecteur(TKivFile* file, const XVecteur3& v) {
    int16_t err = file->Write(v.x);
    err |= file->Write(v.y);
    err |= file->Write(v.z);
    return err;
}

// The image of a point under a matrix.
XPoint3 Image(const TMatrice4& m, const XPoint3& p) {
    XPoint3 q = p;
    m.Transforme(&q, 1);
    return q;
}

}  // namespace

// A direction of length 1000 means scale 1, so a new accessory shows its library once, at its own
// size and unturned.
Accessoire3D::Accessoire3D()
    : fDirX(1000.0, 0.0, 0.0),
      fDirY(0.0, 1000.0, 0.0),
      fDirZ(0.0, 0.0, 1000.0),
      fPasX(0.0, 0.0, 0.0),
      fPasY(0.0, 0.0, 0.0),
      fPasZ(0.0, 0.0, 0.0),
      fOrientation(0.0),
      fNbRepX(1),
      fNbRepY(1),
      fNbRepZ(1),
      fInsertType(0),
      fBoiteBas{},
      fBoiteHaut{} {
    taille = tailleMax = sizeof(Accessoire3D);
}

void Accessoire3D::GetName(char* out) {
    std::strcpy(out, "Accessoire3D");
}

// Replaces the directions by vectors along the axes, which drops a turn or slant they held; the
// orientation angle is untouched. SetLLH(2000, 1000, 1000) doubles the library along x only.
void Accessoire3D::SetLLH(double longueur, double largeur, double hauteur) {
    fDirX = XVecteur3(longueur, 0.0, 0.0);
    fDirY = XVecteur3(0.0, largeur, 0.0);
    fDirZ = XVecteur3(0.0, 0.0, hauteur);
}

// --- file ---

int16_t Accessoire3D::Read(TKivFile* file) {
    // The fields carry no tags, so order and types here must match Write exactly; one field moved
    // in only one of them shifts everything read behind it.
    int16_t err = Accessoire::Read(file);
    err |= LireVecteur(file, fDirX);
    err |= LireVecteur(file, fDirY);
    err |= LireVecteur(file, fDirZ);
    err |= file->Read(&fOrientation);
    err |= LireVecteur(file, fPasX);
    err |= LireVecteur(file, fPasY);
    err |= LireVecteur(file, fPasZ);
    err |= file->Read(&fNbRepX);
    err |= file->Read(&fNbRepY);
    err |= file->Read(&fNbRepZ);
    err |= file->Read(&fInsertType);
    // The box cache is not stored: rebuilt when next needed.
    FlagON(ElemFlag::kBoiteACalculer);
    return err;
}

int16_t Accessoire3D::Write(TKivFile* file) {
    int16_t err = Accessoire::Write(file);
    err |= EcrireVecteur(file, fDirX);
    err |= EcrireVecteur(file, fDirY);
    err |= EcrireVecteur(file, fDirZ);
    err |= file->Write(fOrientation);
    err |= EcrireVecteur(file, fPasX);
    err |= EcrireVecteur(file, fPasY);
    err |= EcrireVecteur(file, fPasZ);
    err |= file->Write(fNbRepX);
    err |= file->Write(fNbRepY);
    err |= file->Write(fNbRepZ);
    err |= file->Write(fInsertType);
    return err;
}

void Accessoire3D::DoNeedDiskSpace(int32_t& size) {
    Element3D::DoNeedDiskSpace(size);
    size += kTailleDisque3D;
}

// --- placement ---

int16_t Accessoire3D::GetBoiteAcc(Bloc& bloc) {
    // The eight corners are recomputed only while the flag is on; otherwise the cached ones serve.
    // Without a library the result is 1 and the block is left as it was.
    if (Is(ElemFlag::kBoiteACalculer)) {
        BaseDD* bib = GetAccBase();
        if (bib == nullptr)
            return 1;
        // This can run in the middle of a loop, through InLoop and GetMatriceTrans, while the
        // library carries a copy's matrix. The matrix is therefore switched off to measure in
        // library coordinates, and matrix and mode are put back for the loop to go on.
        const unsigned char mode = bib->UseMatrice() ? 1 : 0;
        TMatrice4 matrice;
        XVecteur3 echelle;
        bib->GetMatrice(&matrice, &echelle);
        bib->SetUseMatrice(0);
        XPoint3 min, max;
        bib->CalculEncombrement(true);
        bib->GetEncombrement(&min, &max);
        bib->SetMatrice(&matrice, &echelle);
        bib->SetUseMatrice(mode);
        // A box set on the library itself takes precedence over the measured one; two equal
        // corners count as no box.
        if (bib->boiteAccMin != bib->boiteAccMax) {
            min = bib->boiteAccMin;
            max = bib->boiteAccMax;
        }
        // The corners go round from (min.x, max.y): a base of 10 x 20 at the origin gives (0, 20),
        // (10, 20), (10, 0), (0, 0). Insertion point numbers select points of the block built from
        // them, so another order would move existing accessories.
        fBoiteBas[0] = XPoint3(min.x, max.y, min.z);
        fBoiteBas[1] = XPoint3(max.x, max.y, min.z);
        fBoiteBas[2] = XPoint3(max.x, min.y, min.z);
        fBoiteBas[3] = XPoint3(min.x, min.y, min.z);
        for (int n = 0; n < 4; ++n)
            fBoiteHaut[n] = XPoint3(fBoiteBas[n].x, fBoiteBas[n].y, max.z);
    }
    // The block belongs to the owning database; callers that need library coordinates detach it
    // with SetBase(nullptr).
    bloc.IBloc(fBoiteBas, fBoiteHaut, fBase, nullptr, 0);
    return 0;
}

void Accessoire3D::GetMatriceTrans(TMatrice4* m, int32_t i, int32_t j, const XVecteur3& echelle) {
    if (m == nullptr)
        return;
    XVecteur3 X = fDirX / 1000.0;
    XVecteur3 Y = fDirY / 1000.0;
    XVecteur3 Z = fDirZ / 1000.0;
    XPoint3 I(0.0, 0.0, 0.0);
    if (fInsertType >= 0) {
        Bloc bloc;
        if (GetBoiteAcc(bloc) == 0) {
            // In library coordinates, whatever the owning database's matrix.
            bloc.SetBase(nullptr);
            bloc.GetPt(&I, static_cast<uint32_t>(fInsertType));
        }
    }
    TMatrice4 R;
    TAngle angle;
    // In degrees here, unlike the 2D insert, which keeps radians.
    angle.SetAngleDegres(fOrientation);
    R.SetRot(I, XVecteur3(0.0, 0.0, 1.0), angle);
    const XPoint3 P = fOrigine + fPasX * double(i) + fPasY * double(j);
    // A kept dimension is divided by the owning database's scale, which that database's matrix
    // multiplies in again: at a scale of 2 the direction is halved, then doubled. A zero scale is
    // passed over to avoid the division.
    if (Is(kGardeX) && echelle.x != 0.0)
        X = X / echelle.x;
    if (Is(kGardeY) && echelle.y != 0.0)
        Y = Y / echelle.y;
    if (Is(kGardeZ) && echelle.z != 0.0)
        Z = Z / echelle.z;
    m->InitMatrice4(&X, &Y, &Z, &P);
    TMatrice4 T;
    T.InitTranslate(-I.x, -I.y, -I.z);
    m->ProdMat(&T);
    m->ProdMat(&R);
}

// On false nothing has been changed and AfterLoop is not needed. On true the library's mode and
// matrix are saved in etat and its matrix is switched on, ready for InLoop.
bool Accessoire3D::BeforeLoop(EtatBoucle& etat) {
    etat.bib = GetAccBase();
    if (etat.bib == nullptr)
        return false;
    etat.mode = etat.bib->UseMatrice() ? 1 : 0;
    etat.bib->GetMatrice(&etat.matrice, &etat.echelle);
    etat.bib->SetUseMatrice(1);
    if (fBase != nullptr) {
        // Set even when the owning database forces no colour, so that a colour left on the library
        // by an earlier drawing does not show.
        etat.bib->SetCouleurForcee(fBase->CouleurForcee() ? 1 : 0, fBase->GetCouleurForcee());
        if (Is(kCouleurPropre)) {
            // A frame in an opening of a block takes the block's colour.
            uint32_t couleur = GetCouleur(0);
            // The lock state found on entry is kept: unlocking a database that the caller had
            // locked could invalidate element pointers it still holds.
            const bool verrouillee = fBase->IsLocked();
            if (ElemBase* pere = GetIDPere() != 0 ? fBase->GetElem(GetIDPere()) : nullptr) {
                if (ElemBase* grandPere = pere->GetIDPere() != 0 ? fBase->GetElem(pere->GetIDPere()) : nullptr)
                    couleur = grandPere->GetCouleur(0);
            }
            if (!verrouillee)
                fBase->Unlock();
            etat.bib->SetCouleurForcee(1, couleur);
        }
    }
    return true;
}

void Accessoire3D::InLoop(EtatBoucle& etat, int32_t i, int32_t j) {
    if (etat.bib == nullptr)
        return;
    TMatrice4 m;
    // The owning database's matrix goes in front of the copy's own. Its scale is handed to
    // GetMatriceTrans, so that the kept dimensions can cancel it.
    if (fBase != nullptr && fBase->UseMatrice()) {
        TMatrice4 mb;
        XVecteur3 s;
        fBase->GetMatrice(&mb, &s);
        GetMatriceTrans(&m, i, j, s);
        mb.ProdMat(&m);
        m = mb;
    } else {
        GetMatriceTrans(&m, i, j, XVecteur3(1.0, 1.0, 1.0));
    }
    const XVecteur3 echelle(fDirX.Norme() / 1000.0, fDirY.Norme() / 1000.0, fDirZ.Norme() / 1000.0);
    etat.bib->SetMatrice(&m, &echelle);
    // Must come after SetMatrice: GetBoiteAcc may just have measured the library without a matrix,
    // and CalculEncombrement reads this box for the copy.
    etat.bib->CalculEncombrement(true);
}

void Accessoire3D::AfterLoop(EtatBoucle& etat) {
    if (etat.bib == nullptr)
        return;
    etat.bib->SetMatrice(&etat.matrice, nullptr);
    etat.bib->SetUseMatrice(etat.mode);
    etat.bib->Unlock();
}

bool Accessoire3D::IsChefDeFamille() {
    if (fBase == nullptr)
        return false;
    const bool verrouillee = fBase->IsLocked();
    const bool chef = GetFirstEnfant() != nullptr;
    if (!verrouillee)
        fBase->Unlock();
    return chef;
}

// --- parameters and visitors ---

void Accessoire3D::GetVElemParam(ElemParam* params) {
    if (params == nullptr)
        return;
    // The kind is tested before the cast; other parameter blocks get only the common part below.
    // Scales are lengths over 1000, so a direction of length 2000 gives 2, and its heading is not
    // passed on.
    if (params->fGenre == ElemParam::kGenreAcc3) {
        auto* p = static_cast<Acc3Param*>(params);
        p->fDilX.Set(fDirX.Norme() / 1000.0);
        p->fDilY.Set(fDirY.Norme() / 1000.0);
        p->fDilZ.Set(fDirZ.Norme() / 1000.0);
        p->fPasX.Set(fPasX.Norme());
        p->fPasY.Set(fPasY.Norme());
        p->fAngle.Set(fOrientation);
        p->fPointInsertion.Set(fInsertType);
        p->fAccessoire.Set(fBib);
    }
    GetElemParam(params);
}

// The visitor goes through the same library once per copy, 3 x 2 repeats making six passes, and
// meets the elements where that copy stands.
int16_t Accessoire3D::DoExplosion(ProcAction& visitor) {
    EtatBoucle etat;
    if (!BeforeLoop(etat))
        return 0;
    const uint32_t nx = GetNbRepXBorne(), ny = GetNbRepYBorne();
    for (uint32_t i = 0; i < nx; ++i) {
        for (uint32_t j = 0; j < ny; ++j) {
            InLoop(etat, int32_t(i), int32_t(j));
            kiv::database::Do(etat.bib, visitor);
        }
    }
    AfterLoop(etat);
    return 0;
}

void Accessoire3D::Trace(TDessin* dessin) {
    if (!Is(ElemFlag::kAffichageEcran))
        return;
    kiv::database::DessinBDD* contexte = kiv::database::Contexte(dessin);
    if (contexte == nullptr)
        return;
    auto& services = kiv::database::GetServicesTrace();
    const bool choisi = Is(ElemFlag::kSelection);
    if (choisi) {
        contexte->SelectPen(0, 0, services.CouleurSelection());
        TraceEncombrement(dessin);
    }
    const uint32_t nx = GetNbRepXBorne(), ny = GetNbRepYBorne();
    if (Is(ElemFlag::kSimplifie)) {
        Bloc boite;
        if (GetBoiteAcc(boite) != 0)
            return;
        // In library coordinates: each copy is placed by its own matrix, then
        // by the owning database's, once.
        boite.SetBase(nullptr);
        XPoint3 bas[4], haut[4];
        boite.GetPtBasHaut(bas, haut);
        XVecteur3 echelle(1.0, 1.0, 1.0);
        if (fBase != nullptr && fBase->UseMatrice()) {
            TMatrice4 mb;
            fBase->GetMatrice(&mb, &echelle);
        }
        // Seen from above, the top and the uprights fall on the base, so its four segments are
        // enough; otherwise twelve are drawn.
        const bool plan = contexte->IsProjVerticale();
        for (uint32_t i = 0; i < nx; ++i) {
            for (uint32_t j = 0; j < ny; ++j) {
                TMatrice4 m;
                GetMatriceTrans(&m, int32_t(i), int32_t(j), echelle);
                XPoint3 b[4], h[4];
                for (int k = 0; k < 4; ++k) {
                    b[k] = bas[k];
                    h[k] = haut[k];
                }
                m.Transforme(b, 4);
                m.Transforme(h, 4);
                for (int k = 0; k < 4 && fBase != nullptr; ++k) {
                    fBase->TransformePt(&b[k]);
                    fBase->TransformePt(&h[k]);
                }
                contexte->StartPath();
                for (int k = 0; k < 4; ++k) {
                    contexte->DrawSeg(&b[k], &b[(k + 1) % 4], 1);
                    if (!plan) {
                        contexte->DrawSeg(&h[k], &h[(k + 1) % 4], 1);
                        contexte->DrawSeg(&b[k], &h[k], 1);
                    }
                }
                contexte->EndPath();
            }
        }
        return;
    }
    EtatBoucle etat;
    if (!BeforeLoop(etat))
        return;
    // The library's state is put back before this early return as well.
    if (etat.bib->GetNbElem() == 0) {
        AfterLoop(etat);
        TraceBibliothequeVide(dessin);
        return;
    }
    // The library draws in the selection colour when the accessory is
    // selected; the loop set its own forced colour from the owning database.
    if (choisi)
        etat.bib->SetCouleurForcee(1, services.CouleurSelection());
    for (uint32_t i = 0; i < nx; ++i) {
        for (uint32_t j = 0; j < ny; ++j) {
            InLoop(etat, int32_t(i), int32_t(j));
            // The library's elements are tested against the view's clip
            // where this copy stands.
            contexte->SetNewClip(1);
            etat.bib->Trace(dessin, nullptr, 0);
        }
    }
    AfterLoop(etat);
}

void Accessoire3D::TraceBibliothequeVide(TDessin* dessin) {
    kiv::database::DessinBDD* contexte = kiv::database::Contexte(dessin);
    if (contexte == nullptr)
        return;
    XPoint3 min, max;
    GetEncombrement(&min, &max);
    const XPoint3 milieu((min.x + max.x) / 2.0, (min.y + max.y) / 2.0, (min.z + max.z) / 2.0);
    contexte->DrawMarker(&milieu, 3, kiv::values::CouleurPalette(0));
    // An empty library leaves the accessory's box a point: the text then
    // takes the height it would have in a box of 2.5 m diagonal.
    double diagonale = (max - min).Norme();
    // The negated test catches NaN too. The height below is a 25th of the diagonal, so 2.5 m gives
    // a text of 10 cm.
    if (!(diagonale > 0.0) || !std::isfinite(diagonale))
        diagonale = kDiagonaleVide;
    Texte texte;
    texte.SetBase(fBase);
    texte.SetTexteMacRoman(GetKivMessage(kMessageBibliothequeVide));
    texte.SetOrigine(milieu);
    texte.SetVecHauteur(XVecteur3(0.0, diagonale / 25.0, 0.0));
    texte.SetVecLargeur(XVecteur3(100000.0, 0.0, 0.0));
    texte.SetAttachPt(5);
    texte.FlagON(Texte::kHauteurPropre | Texte::kOutilTexte1);
    texte.SetStyleIndex(1);
    texte.FlagON(ElemFlag::kAffichageEcran);
    texte.Trace(dessin);
}

// --- box and picking ---

int16_t Accessoire3D::CalculEncombrement() {
    EtatBoucle etat;
    if (!BeforeLoop(etat))
        return 0;
    const uint32_t nx = GetNbRepXBorne(), ny = GetNbRepYBorne();
    // Only the end copies of each direction are measured: 5 repeats give a step of 4 and the
    // indices 0 and 4, a single one gives 0. The copies are equal and evenly spaced, so those in
    // between cannot reach further out.
    const uint32_t pasI = nx > 1 ? nx - 1 : 1;
    const uint32_t pasJ = ny > 1 ? ny - 1 : 1;
    bool trouve = false;
    XPoint3 min, max;
    for (uint32_t i = 0; i < nx; i += pasI) {
        for (uint32_t j = 0; j < ny; j += pasJ) {
            InLoop(etat, int32_t(i), int32_t(j));
            if (etat.bib->GetNbElem() == 0)
                continue;
            XPoint3 a, b;
            etat.bib->GetEncombrement(&a, &b);
            // The first box is taken whole, so that the initial values of min and max do not enter
            // the result.
            if (!trouve) {
                min = a;
                max = b;
                trouve = true;
            } else {
                min = XPoint3(std::fmin(min.x, a.x), std::fmin(min.y, a.y), std::fmin(min.z, a.z));
                max = XPoint3(std::fmax(max.x, b.x), std::fmax(max.y, b.y), std::fmax(max.z, b.z));
            }
        }
    }
    AfterLoop(etat);
    if (!trouve) {
        // With only empty copies the box shrinks to the origin, which TraceBibliothequeVide
        // expects, and the result is 0.
        min = max = fOrigine;
    }
    SetEncombrement(&min, &max);
    return trouve ? 1 : 0;
}

// Number 0 is the origin; 1 to 27 are the block's points 0 to 26, on the first copy only. A
// greater number gives -1 and leaves out unchanged.
int16_t Accessoire3D::GetPt(XPoint3* out, uint32_t n) {
    if (out == nullptr)
        return -1;
    if (n == 0) {
        GetOrigine(out);
        return 0;
    }
    if (n > 27)
        return -1;
    Bloc bloc;
    GetBoiteAcc(bloc);
    TMatrice4 m;
    GetMatriceTrans(&m, 0, 0, XVecteur3(1.0, 1.0, 1.0));
    bloc.ModifierElem(&m, 1);
    bloc.GetPt(out, n - 1);
    return 0;
}

int16_t Accessoire3D::GetCentreRayonEncombrement(XPoint3* centre, double* radius) {
    XPoint3 c, p1;
    GetPt(&c, 27);
    GetPt(&p1, 1);
    if (centre != nullptr)
        *centre = c;
    // The radius is the sum of the coordinate differences, never less than the true distance: 3, 4
    // and 0 give 7 instead of 5.
    if (radius != nullptr)
        *radius = std::fabs(c.x - p1.x) + std::fabs(c.y - p1.y) + std::fabs(c.z - p1.z);
    return 1;
}

uint32_t Accessoire3D::CoinProche(XPoint3* p) {
    double meilleure = 2e20;
    uint32_t resultat = 0;
    for (uint32_t n = 0; n <= 27; ++n) {
        XPoint3 q;
        GetPt(&q, n);
        const double d = (q - *p).Norme();
        // The strict comparison keeps the lowest number on a tie, so the origin wins over a box
        // point at the same place.
        if (d < meilleure) {
            meilleure = d;
            resultat = n;
        }
    }
    return resultat;
}

// Inside the box or on its faces the distance is 0. Outside it is measured to the middle of the
// first copy, not to the nearest face.
double Accessoire3D::DistPtElem(XPoint3* p) {
    XPoint3 min, max;
    GetEncombrement(&min, &max);
    if (p->x >= min.x && p->x <= max.x && p->y >= min.y && p->y <= max.y && p->z >= min.z && p->z <= max.z)
        return 0.0;
    XPoint3 c;
    GetPt(&c, 27);
    return (c - *p).Norme();
}

void Accessoire3D::PointProche(XPoint3* p) {
    GetOrigine(p);
}

int16_t Accessoire3D::ModifierElem(TMatrice4* m, unsigned char force) {
    Modified();
    Historique* h = nullptr;
    // With a history, only its points are transformed and the fields stay as they are; force 1
    // skips this and changes the fields directly.
    if (force != 1 && HasHistorique() && GetHistorique(&h) == 0) {
        h->Modifier(m);
        return 1;
    }
    const XPoint3 O = fOrigine;
    const XPoint3 mO = Image(*m, O);
    // A direction is moved as the difference of two transformed points, which cancels the
    // translation: a pure shift leaves the vectors as they are and moves only the origin.
    auto image = [&](XVecteur3& v) { v = Image(*m, O + v) - mO; };
    image(fDirX);
    image(fDirY);
    image(fDirZ);
    image(fPasX);
    image(fPasY);
    fOrigine = mO;
    return 1;
}

// An accessory whose parent is an opening keeps its history. The parent's type is read before the
// unlock, while the pointer still holds.
void Accessoire3D::EffaceHist(uint32_t op) {
    if (fBase != nullptr && GetIDPere() != 0) {
        const bool verrouillee = fBase->IsLocked();
        ElemBase* pere = fBase->GetElem(GetIDPere());
        const bool dansOuverture = pere != nullptr && pere->GetType() == ElemType::kOuv;
        if (!verrouillee)
            fBase->Unlock();
        if (dansOuverture)
            return;
    }
    ElemBase::EffaceHist(op);
}

void Accessoire3D::MajListeAnnexe(BaseDD* source) {
    ElemBase::MajListeAnnexe(source);
    if (source == nullptr || fBase == nullptr)
        return;
    // Frames and other accessories are entered in different lists, so the flag decides which pair
    // is used. The list types are checked before the casts.
    const bool cadre = Is(kCadre);
    ListeTrier* de = cadre ? source->GetHuiListe() : source->GetAcc3Liste();
    ListeTrier* vers = cadre ? fBase->GetHuiListe() : fBase->GetAcc3Liste();
    const uint32_t quoi = cadre ? BddListe::kHui3 : BddListe::kAcc3;
    if (de == nullptr || vers == nullptr || de->GetType() != quoi || vers->GetType() != quoi)
        return;
    auto* listeSource = static_cast<BddListe*>(de);
    // The entry number counts from 1, with 0 for none. The entry found is added to the target list
    // and fBib takes the number it gets there: entry 7 may become 3. The source list is unlocked
    // only after the entry has been used.
    ElemBddListe* entree = fBib != 0 && fBib <= listeSource->GetNbElem() ? listeSource->GetEntree(fBib) : nullptr;
    uint32_t id = entree != nullptr ? static_cast<BddListe*>(vers)->AddElem(*entree) : 0;
    listeSource->Unlock();
    // Without a usable entry the accessory falls back to entry 1.
    fBib = id != 0 ? id : 1;
}

// ---------------------------------------------------------------------------
// The frame's dialog

namespace {
// Null until an editor is registered; HuiEdit then returns false without doing anything.
EditeurHuisserie gEditeurHuisserie = nullptr;
}  // namespace

void SetEditeurHuisserie(EditeurHuisserie editeur) {
    gEditeurHuisserie = editeur;
}

EditeurHuisserie GetEditeurHuisserie() {
    return gEditeurHuisserie;
}

bool Accessoire3D::HuiEdit(TKivDoc* document) {
    return gEditeurHuisserie != nullptr && gEditeurHuisserie(document, *this);
}
