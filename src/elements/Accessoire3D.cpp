#include "elements/Accessoire3D.h"

#include <charconv>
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
#include "platform/ListDialogs.h"
#include "values/ElemParam.h"
#include "values/ParamServices.h"

namespace {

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

void Accessoire3D::SetLLH(double longueur, double largeur, double hauteur) {
    fDirX = XVecteur3(longueur, 0.0, 0.0);
    fDirY = XVecteur3(0.0, largeur, 0.0);
    fDirZ = XVecteur3(0.0, 0.0, hauteur);
}

// --- file ---

int16_t Accessoire3D::Read(TKivFile* file) {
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
    if (Is(ElemFlag::kBoiteACalculer)) {
        BaseDD* bib = GetAccBase();
        if (bib == nullptr)
            return 1;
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
        if (bib->boiteAccMin != bib->boiteAccMax) {
            min = bib->boiteAccMin;
            max = bib->boiteAccMax;
        }
        fBoiteBas[0] = XPoint3(min.x, max.y, min.z);
        fBoiteBas[1] = XPoint3(max.x, max.y, min.z);
        fBoiteBas[2] = XPoint3(max.x, min.y, min.z);
        fBoiteBas[3] = XPoint3(min.x, min.y, min.z);
        for (int n = 0; n < 4; ++n)
            fBoiteHaut[n] = XPoint3(fBoiteBas[n].x, fBoiteBas[n].y, max.z);
    }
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
    angle.SetAngleDegres(fOrientation);
    R.SetRot(I, XVecteur3(0.0, 0.0, 1.0), angle);
    const XPoint3 P = fOrigine + fPasX * double(i) + fPasY * double(j);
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

bool Accessoire3D::BeforeLoop(EtatBoucle& etat) {
    etat.bib = GetAccBase();
    if (etat.bib == nullptr)
        return false;
    etat.mode = etat.bib->UseMatrice() ? 1 : 0;
    etat.bib->GetMatrice(&etat.matrice, &etat.echelle);
    etat.bib->SetUseMatrice(1);
    if (fBase != nullptr) {
        etat.bib->SetCouleurForcee(fBase->CouleurForcee() ? 1 : 0, fBase->GetCouleurForcee());
        if (Is(kCouleurPropre)) {
            // A frame in an opening of a block takes the block's colour.
            uint32_t couleur = GetCouleur(0);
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
        min = max = fOrigine;
    }
    SetEncombrement(&min, &max);
    return trouve ? 1 : 0;
}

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
        if (d < meilleure) {
            meilleure = d;
            resultat = n;
        }
    }
    return resultat;
}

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
    if (force != 1 && HasHistorique() && GetHistorique(&h) == 0) {
        h->Modifier(m);
        return 1;
    }
    const XPoint3 O = fOrigine;
    const XPoint3 mO = Image(*m, O);
    auto image = [&](XVecteur3& v) { v = Image(*m, O + v) - mO; };
    image(fDirX);
    image(fDirY);
    image(fDirZ);
    image(fPasX);
    image(fPasY);
    fOrigine = mO;
    return 1;
}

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
    const bool cadre = Is(kCadre);
    ListeTrier* de = cadre ? source->GetHuiListe() : source->GetAcc3Liste();
    ListeTrier* vers = cadre ? fBase->GetHuiListe() : fBase->GetAcc3Liste();
    const uint32_t quoi = cadre ? BddListe::kHui3 : BddListe::kAcc3;
    if (de == nullptr || vers == nullptr || de->GetType() != quoi || vers->GetType() != quoi)
        return;
    auto* listeSource = static_cast<BddListe*>(de);
    ElemBddListe* entree = fBib != 0 && fBib <= listeSource->GetNbElem() ? listeSource->GetEntree(fBib) : nullptr;
    uint32_t id = entree != nullptr ? static_cast<BddListe*>(vers)->AddElem(*entree) : 0;
    listeSource->Unlock();
    fBib = id != 0 ? id : 1;
}

// ---------------------------------------------------------------------------
// The frame's dialog

namespace {

constexpr int16_t kModeleCadre = 1052;
using kiv::platform::FourCharCode;

std::string TexteReel(double v) {
    char texte[32];
    std::snprintf(texte, sizeof texte, "%.6g", v);
    return texte;
}

// The number a field shows; false when it does not read as a finite one.
bool LireReel(const std::string& texte, double& v) {
    const char* debut = texte.data();
    const char* fin = debut + texte.size();
    while (debut < fin && *debut == ' ')
        ++debut;
    while (fin > debut && fin[-1] == ' ')
        --fin;
    double lu = 0.0;
    const auto r = std::from_chars(debut, fin, lu);
    if (r.ec != std::errc() || r.ptr != fin || !std::isfinite(lu))
        return false;
    v = lu;
    return true;
}

}  // namespace

bool Accessoire3D::HuiEdit(TKivDoc* document) {
    using kiv::platform::DialogField;
    const uint32_t kAuto[3] = {kAjusteX, kAjusteY, kAjusteZ};
    const uint32_t kEchelles[3] = {FourCharCode("dilx"), FourCharCode("dily"), FourCharCode("dilz")};
    const uint32_t kAutos[3] = {FourCharCode("xaut"), FourCharCode("yaut"), FourCharCode("zaut")};
    XVecteur3* axes[3] = {&fDirX, &fDirY, &fDirZ};
    std::vector<DialogField> champs;
    auto champ = [&](uint32_t code, int32_t valeur, const std::string& texte = {}, bool montre = true) {
        DialogField f;
        f.id = code;
        f.value = valeur;
        f.text = texte;
        f.shown = montre;
        champs.push_back(f);
    };
    champ(FourCharCode("refe"), 0, std::to_string(GetReference()));
    // The numbers are shown as text and as value, for an edit field or a
    // pop-up alike.
    const int32_t calque0 = GetCalquePropre(), entree0 = int32_t(GetBibID()), point0 = fInsertType;
    champ(FourCharCode("lmnu"), calque0, std::to_string(calque0));
    champ(FourCharCode("keep"), 1, {}, HasHistorique());
    champ(FourCharCode("popd"), entree0, std::to_string(entree0));
    std::string montres[3];
    for (int k = 0; k < 3; ++k) {
        DialogField f;
        f.id = kEchelles[k];
        f.text = montres[k] = TexteReel(axes[k]->Norme() / 1000.0);
        f.shown = !Is(kAuto[k]);
        champs.push_back(f);
    }
    champ(FourCharCode("angl"), 0, TexteReel(fOrientation));
    champ(FourCharCode("inpt"), point0, std::to_string(point0));
    for (int k = 0; k < 3; ++k) {
        DialogField f;
        f.id = kAutos[k];
        f.value = Is(kAuto[k]) ? 1 : 0;
        champs.push_back(f);
    }
    champ(FourCharCode("bcol"), Is(kCouleurPropre) ? 1 : 0);
    std::string nom;
    if (!kiv::platform::GetListDialogs().EditRecord(document, kModeleCadre, nom, 0, champs))
        return false;
    auto valeur = [&](uint32_t code) {
        DialogField* f = kiv::platform::FindField(champs, code);
        return f != nullptr ? f->value : 0;
    };
    // A number typed in its text, else the value a pop-up left; the old
    // number when neither reads as a whole number.
    auto entier = [&](uint32_t code, int32_t ancien) {
        DialogField* f = kiv::platform::FindField(champs, code);
        if (f == nullptr)
            return ancien;
        if (f->text == std::to_string(ancien))
            return f->value;
        double v = 0.0;
        if (!LireReel(f->text, v) || v != std::floor(v) || v < -2147483648.0 || v > 2147483647.0)
            return ancien;
        return int32_t(v);
    };
    auto reel = [&](uint32_t code, double& v) {
        DialogField* f = kiv::platform::FindField(champs, code);
        return f != nullptr && LireReel(f->text, v);
    };
    if (fBase != nullptr)
        fBase->ReserveData();
    if (double r = 0.0; reel(FourCharCode("refe"), r) && r >= -2147483648.0 && r <= 2147483647.0)
        SetReference(int32_t(r));
    const int32_t calque = entier(FourCharCode("lmnu"), calque0);
    if (calque >= 0 && calque <= 0xFFFF)
        SetCalque(uint16_t(calque));
    if (HasHistorique() && valeur(FourCharCode("keep")) == 0 && fBase != nullptr)
        EffaceHist(fBase->GetNOFonc());
    const int32_t point = entier(FourCharCode("inpt"), point0);
    if (point >= -1 && point <= 26)
        fInsertType = int16_t(point);
    for (int k = 0; k < 3; ++k) {
        if (valeur(kAutos[k]) != 0)
            FlagON(kAuto[k]);
        else
            FlagOFF(kAuto[k]);
    }
    if (valeur(FourCharCode("bcol")) != 0)
        FlagON(kCouleurPropre);
    else
        FlagOFF(kCouleurPropre);
    if (double a = 0.0; reel(FourCharCode("angl"), a))
        fOrientation = a;
    const int32_t entree = entier(FourCharCode("popd"), entree0);
    if (entree > 0 && fBase != nullptr) {
        const bool existe = fBase->GetHuiBase(uint32_t(entree)) != nullptr;
        fBase->Unlock();
        if (existe)
            SetBibID(uint32_t(entree));
    }
    // A scale left as shown keeps the exact length (the text is rounded).
    for (int k = 0; k < 3; ++k) {
        DialogField* f = kiv::platform::FindField(champs, kEchelles[k]);
        if (double e = 0.0; !Is(kAuto[k]) && f != nullptr && f->text != montres[k] && LireReel(f->text, e) && e != 0.0)
            axes[k]->Normer(e * 1000.0);
    }
    CalculVecteurDirAuto();
    // A replay keeps the orientation and the insertion point.
    Historique* h = nullptr;
    if (HasHistorique() && GetHistorique(&h) == 0 && h->GetNumFonction() == kHuisserie) {
        h->SetParam(fOrientation * 1000.0, 1);
        h->SetParam(double(fInsertType), 2);
    }
    FlagON(ElemFlag::kBoiteACalculer);
    Modified();
    // The wall that holds the opening draws its list again.
    if (fBase != nullptr) {
        ElemBase* o = fBase->GetElem(GetIDPere());
        if (ElemBase* m = o != nullptr ? fBase->GetElem(o->GetIDPere()) : nullptr)
            m->FlagON(ElemFlag::kListeGL);
    }
    return true;
}
