/*
 * Keeps a chain of lengths laid end to end from the origin, in an array of sub-dimensions held in
 * the same record behind the object, with the history after them. Sub-dimensions are numbered from
 * 1 and chain points from 0, so point i ends sub-dimension i. The history's place depends on the
 * count, so the count and taille have to change together. PointChaine supplies the transformed
 * points on which picking, extension lines and DoExplosion work. The services at the end reach the
 * chain through a plain element pointer.
 */
#include "elements/CotationL.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/ProcAction.h"
#include "database/TraceFamille.h"
#include "elements/StyleCommun.h"
#include "elements/StyleCotation.h"
#include "elements/StyleTexte.h"
#include "elements/Texte.h"
#include "foundation/TKivFile.h"
#include "geometry/Projection.h"
#include "geometry/TMatrice4.h"
#include "values/ElemParam.h"

using kiv::elements::CompleterChamp;

namespace {

XVecteur3 Unite3(XVecteur3 v) {
    v.Normer(1.0);
    return v;
}

}  // namespace

CotationL::CotationL() : fNb(0), fRappel1(0.0) {
    taille = tailleMax = PositionSousCot();
}

// Rounds up to a multiple of 8, which keeps the doubles of the array aligned within the record: a
// size of 300 gives 304, and 304 stays 304.
uint32_t CotationL::PositionSousCot() {
    return uint32_t((sizeof(CotationL) + 7) & ~size_t(7));
}

// Computed in 64 bits so that a large count does not wrap. 0 means a size above INT32_MAX; it
// cannot be a real size, the fixed part being never empty, and has to be tested for.
uint32_t CotationL::TailleSansHistorique(uint64_t n) {
    const uint64_t t = PositionSousCot() + uint64_t(kTailleSousCot) * n;
    return t > INT32_MAX ? 0 : uint32_t(t);
}

uint32_t CotationL::TailleOrigineSousCot(ElemBase* element) {
    const uint64_t n = uint64_t(kTailleSousCot) * static_cast<CotationL*>(element)->fNb;
    return uint32_t(std::min<uint64_t>(n, UINT32_MAX));
}

// Reserves room in the database for n sub-dimensions and, if asked, a history, or returns null.
// The count is still 0 on return; ICotationL or Redimensionner sets it afterwards, within
// tailleMax.
CotationL* CotationL::Nouveau(BaseDD& base, uint32_t n, uint32_t nbPntC, uint32_t nbParam) {
    const uint32_t fixe = TailleSansHistorique(n);
    if (fixe == 0)
        return nullptr;
    const uint32_t room = nbPntC == 0 && nbParam == 0 ? fixe : TailleAvecHistorique(fixe, nbPntC, nbParam);
    if (room == 0)
        return nullptr;
    void* place = base.GetNouveau(room);
    if (place == nullptr)
        return nullptr;
    // Sub-dimensions beyond the count start empty.
    std::memset(place, 0, room);
    auto* c = ::new (place) CotationL();
    c->SetTaille(room);
    c->SetTailleMax(room);
    return c;
}

void CotationL::GetName(char* out) {
    std::strcpy(out, "CotationL");
}

int32_t CotationL::GetHistoriquePos() {
    const uint32_t pos = TailleSansHistorique(fNb);
    return pos == 0 ? -1 : int32_t(pos);
}

// On failure nothing changes. On success a history is not moved and sub-dimensions uncovered by a
// larger count are not cleared; both are left to the caller.
bool CotationL::Redimensionner(uint32_t n, uint32_t histo) {
    const uint32_t fixe = TailleSansHistorique(n);
    if (fixe == 0 || uint64_t(fixe) + histo > tailleMax)
        return false;
    fNb = n;
    taille = fixe + histo;
    return true;
}

// Null for index 0, for one past the count and for one whose bytes would pass tailleMax.
SousCotL* CotationL::GetSousCotL(uint32_t i) {
    if (i < 1 || i > fNb || TailleSansHistorique(i) == 0 || TailleSansHistorique(i) > tailleMax)
        return nullptr;
    return Sous() + (i - 1);
}

// --- initialisers ---

int16_t CotationL::ICotationL(BaseDD* base, ElemParam* params, uint32_t n) {
    int16_t err = IElement3D(base, params);
    Historique* h = nullptr;
    const uint32_t histo = GetHistorique(&h) == 0 ? h->GetTaille() : 0;
    const uint32_t fixe = TailleSansHistorique(n);
    // A record already carrying a history is refused, since clearing the array could write over
    // it. Nothing is allocated here, so the room for n must have been reserved.
    if (histo != 0 || fixe == 0 || fixe > tailleMax)
        return -1;
    fNb = n;
    taille = std::max(taille, fixe);
    for (uint32_t i = 0; i < n; ++i) {
        SousCotL& s = Sous()[i];
        s.longueur = 0.0;
        s.rappel = 0.0;
        s.decalage = XVecteur2(0.0, 0.0);
        std::memset(s.texte, 0, sizeof s.texte);
    }
    return err;
}

int16_t CotationL::ICotationL(BaseDD* base, CotationL* source, Projection* projection) {
    if (source == nullptr)
        return -1;
    const uint32_t n = source->GetNbSousCotL();
    if (!Redimensionner(n, 0))
        return -1;
    ElemParam params;
    source->GetElemParam(&params);
    IElemBase(base, &params);
    SetTexture(source->GetTexture());
    SetEpaisseur(source->GetEpaisseur());
    SetCouleur(source->GetCouleur(1));
    SetStyleIndex(base != nullptr ? base->CopyStyleCotationFromBase(source->GetBase(), uint32_t(source->GetStyleIndex()))
                                  : uint32_t(source->GetStyleIndex()));
    XPoint3 o = source->GetOrigine();
    XPoint3 e = source->GetExtremite();
    if (projection != nullptr) {
        o = projection->BDDToProj2Z0(o);
        e = projection->BDDToProj2Z0(e);
    }
    SetCotation(o, e, XVecteur3(0.0, 0.0, 1.0), -1);
    fRappel1 = source->fRappel1;
    std::memcpy(static_cast<void*>(Sous()), source->Sous(), size_t(n) * kTailleSousCot);
    Modified();
    return 0;
}

void CotationL::Init1(double rappel1, double longueur, double rappel, const XVecteur2* decalage) {
    fRappel1 = rappel1;
    if (SousCotL* s = GetSousCotL(1)) {
        s->longueur = longueur;
        s->rappel = rappel;
        s->decalage = decalage != nullptr ? *decalage : XVecteur2(0.0, 0.0);
    }
    Modified();
}

void CotationL::Init3(uint32_t i, double longueur, double rappel, const XVecteur2* decalage, const char* texte) {
    SousCotL* s = GetSousCotL(i);
    if (s == nullptr)
        return;
    s->longueur = longueur;
    s->rappel = rappel;
    s->decalage = decalage != nullptr ? *decalage : XVecteur2(0.0, 0.0);
    if (texte != nullptr)
        CopierTexte(s->texte, texte);
}

// Index 0 writes the template into the whole chain: with three sub-dimensions k runs from 1 to 3,
// while index 2 writes the second alone.
void CotationL::SetTexte(uint32_t i, const char* texte) {
    if (texte == nullptr)
        return;
    for (uint32_t k = i == 0 ? 1 : i; k <= (i == 0 ? fNb : i); ++k)
        if (SousCotL* s = GetSousCotL(k))
            CopierTexte(s->texte, texte);
}

// --- points ---

XPoint3 CotationL::PointChaine(uint32_t k) {
    // The end point gives only the direction; the place comes from the lengths, so point fNb need
    // not coincide with fExtremite. With lengths 3 and 4, point 2 is 7 from the origin. The sum is
    // made on stored values and transformed once, at the end.
    XPoint3 p = fOrigine;
    if (k > 0) {
        double somme = 0.0;
        for (uint32_t i = 1; i <= k; ++i)
            if (SousCotL* s = GetSousCotL(i))
                somme += s->longueur;
        p = fOrigine + Unite3(fExtremite - fOrigine) * somme;
    }
    return Transforme(p);
}

int16_t CotationL::GetPt(XPoint3* out, uint32_t k) {
    if (k > fNb)
        return -1;
    *out = PointChaine(k);
    return 0;
}

// The strict comparison keeps the lowest index when two points are equally near.
uint32_t CotationL::CoinProche(XPoint3* p) {
    double best = 2e20;
    uint32_t answer = 0;
    for (uint32_t k = 0; k <= fNb; ++k) {
        const double d = Distance(*p, PointChaine(k));
        if (d < best) {
            best = d;
            answer = k;
        }
    }
    return answer;
}

void CotationL::PointProche(XPoint3* p) {
    const XPoint3 a = PointChaine(0);
    const XPoint3 b = PointChaine(fNb);
    if (a == b)
        return;
    *p = p->PlusProcheD(a, b);
}

double CotationL::DistPtElem(XPoint3* p) {
    XPoint3 q = *p;
    PointProche(&q);
    return Distance(*p, q);
}

void CotationL::GetTangenteDep(XVecteur3* v) {
    *v = fExtremite - fOrigine;
}

// A dimension running along its normal is refused because the cross product that directs the
// extension lines in GetLigneRappel would vanish.
bool CotationL::IsCoherent() {
    const XVecteur3 d = fExtremite - fOrigine;
    return !d.EstVide() && !d.EstPresqueParallele(GetNormal(0));
}

void CotationL::GetPlanTexte(XVecteur3& X, XVecteur3& Y, XVecteur3& Z) {
    GetPlan(X, Y, Z);
    StyleCotation style;
    GetStyleCotation(style);
    if (!style.Is(StyleCotation::kTexteLisible))
        return;
    // Negating both X and Y is a half turn about Z, so the text is never mirrored. X (-1, 0, 0)
    // becomes (1, 0, 0). For a vertical dimension the second test decides: X (0, -1, 0) with Y (1,
    // 0, 0) becomes (0, 1, 0) with (-1, 0, 0), which reads upwards.
    if (X.x < 0.0 || (X.x == 0.0 && Y.x > 0.0) || (X.x == 0.0 && Y.x == 0.0 && X.y < 0.0)) {
        X = -X;
        Y = -Y;
    }
}

void CotationL::ResetTextePosition(uint32_t i) {
    if (SousCotL* s = GetSousCotL(i))
        s->decalage = XVecteur2(0.0, 0.0);
    Modified();
}

XPoint3 CotationL::GetTextePos(uint32_t i) {
    SousCotL* s = GetSousCotL(i);
    XVecteur3 X, Y, Z;
    GetPlanTexte(X, Y, Z);
    const XPoint3 p = PointChaine(i >= 1 ? i - 1 : 0);
    if (s == nullptr)
        return p;
    return p + X * Longueur(s->decalage.x) + Y * Longueur(s->decalage.y);
}

// Mode 1 compares the text positions, any other mode the middles of the segments. The answer
// starts at 1, so an empty chain also gives 1.
uint32_t CotationL::ChercherSousCotLIndex(const XPoint3& p, int16_t mode) {
    double best = 1e20;
    uint32_t answer = 1;
    for (uint32_t i = 1; i <= fNb; ++i) {
        XPoint3 q;
        if (mode == 1) {
            q = GetTextePos(i);
        } else {
            const XPoint3 a = PointChaine(i - 1);
            const XPoint3 b = PointChaine(i);
            q = XPoint3((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0);
        }
        const double d = Distance(p, q);
        if (d < best) {
            best = d;
            answer = i;
        }
    }
    return answer;
}

// k names a chain point, not a sub-dimension. With lengths 3, 4 and 5, removing point 0 moves the
// origin by 3 and leaves 4 and 5; removing point 1 merges its neighbours into 7 and 5, the merged
// one keeping the first's text and offset but taking the second's rappel; removing point 3 leaves
// 3 and 4. The last remaining sub-dimension cannot be removed.
bool CotationL::SuppressionSousCot(uint32_t k) {
    if (fNb <= 1 || k > fNb)
        return false;
    SousCotL* s = Sous();
    const uint32_t n = fNb;
    if (k == 0) {
        fRappel1 = s[0].rappel;
        const XVecteur3 d = fExtremite - fOrigine;
        fOrigine = fOrigine + Unite3(d) * s[0].longueur;
        fExtremite = fOrigine + d;
        std::memmove(static_cast<void*>(s), s + 1, size_t(n - 1) * kTailleSousCot);
    } else if (k < n) {
        s[k - 1].longueur += s[k].longueur;
        s[k - 1].rappel = s[k].rappel;
        std::memmove(static_cast<void*>(s + k), s + k + 1, size_t(n - k - 1) * kTailleSousCot);
    }
    s[n - 1].longueur = 0.0;
    // The history, when there is one, follows the last sub-dimension.
    Historique* h = nullptr;
    // The history is looked up and its size read before the count drops, because its place is
    // computed from fNb; once the block has moved, h no longer points to it.
    const bool avecHisto = GetHistorique(&h) == 0;
    const uint32_t histo = avecHisto ? h->GetTaille() : 0;
    char* avant = reinterpret_cast<char*>(this) + TailleSansHistorique(n);
    fNb = n - 1;
    if (avecHisto)
        std::memmove(reinterpret_cast<char*>(this) + TailleSansHistorique(fNb), avant, histo);
    taille = TailleSansHistorique(fNb) + histo;
    Modified();
    return true;
}

// Point 0 uses fRappel1, point k the rappel of sub-dimension k. The line keeps the length of the
// rappel but is shifted back by the style's extension: a rappel of 5 and an extension of 1 run
// from -1 to 4 across the dimension. With force there is no shift and the style's flag is ignored.
bool CotationL::GetLigneRappel(const StyleCotation& style, XPoint3& A, XPoint3& B, uint32_t k, bool force) {
    const double g = force ? 0.0 : Longueur(style.GetExtVal());
    if (!style.Is(StyleCotation::kLignesAttache) && !force)
        return false;
    double r = 0.0;
    if (k == 0) {
        r = fRappel1;
    } else {
        SousCotL* s = GetSousCotL(k);
        if (s == nullptr)
            return false;
        r = s->rappel;
    }
    r = Longueur(r);
    const double f = -double(Signe(r)) * g;
    // Also catches a rappel too small to change f in floating point, not only zero.
    if (f + r == f)
        return false;
    const XVecteur3 u = Unite3(GetNormal(0) ^ (GetExtremite() - GetOrigine()));
    const XPoint3 P = PointChaine(k);
    A = P + u * f;
    B = P + u * (f + r);
    return true;
}

// --- drawing ---

int16_t CotationL::DoExplosion(ProcAction& visitor) {
    Plume(visitor);
    StyleCotation style;
    GetStyleCotation(style);
    for (uint32_t k = 0; k <= fNb; ++k) {
        XPoint3 A, B;
        if (GetLigneRappel(style, A, B, k, false))
            visitor.ActionSeg(A, B);
    }
    const XPoint3 E = GetExtremite();
    // With kLigneJusquAuBout the line goes on to the end point even when the lengths stop short of
    // it; kSansOrigine is read only in that case.
    if (style.Is(StyleCotation::kLigneJusquAuBout))
        visitor.ActionSeg(style.Is(StyleCotation::kSansOrigine) ? PointChaine(1) : PointChaine(0), E);
    else
        visitor.ActionSeg(PointChaine(0), PointChaine(fNb));
    if (Is(ElemFlag::kSimplifie))
        return 0;

    StyleTexte styleTexte;
    GetStyleTexteCotation(styleTexte);
    const double m = Longueur(style.GetExtVal());
    const double h = Longueur(styleTexte.GetHauteurTexte());
    XVecteur3 l = GetExtremite() - GetOrigine();
    l.Normer(m);
    const XVecteur3 N = GetNormal(0);
    kiv::database::DoExtremite(PointChaine(0), l, N, style.GetExt1Type(), visitor);

    XVecteur3 X, Y, Z;
    GetPlanTexte(X, Y, Z);
    const bool perpendiculaire = style.Is(StyleCotation::kTextePerpendiculaire);
    const XVecteur2 dir = style.GetDirTexte();
    const double d = perpendiculaire ? -dir.y : dir.x;
    XVecteur3 H = perpendiculaire ? X * h : Y * h;
    XVecteur3 W = perpendiculaire ? Y * -d : X * d;
    const bool retourne = Is(kRetourne);
    if (retourne) {
        H = -H;
        W = -W;
    }
    XVecteur3 Xl, Yl, Zl;
    GetPlan(Xl, Yl, Zl);
    // One text element measures every sub-dimension's text.
    Texte texte;
    XPoint3 P = PointChaine(0);
    double cumul = 0.0;
    for (uint32_t i = 1; i <= fNb; ++i) {
        SousCotL* s = GetSousCotL(i);
        if (s == nullptr)
            break;
        const XPoint3 Pi = PointChaine(i);
        // An inner point is marked on both sides: here as the start of the following
        // sub-dimension, and at the bottom of the loop as the end of the preceding one. A
        // cumulative dimension keeps only the latter.
        if (!style.Is(StyleCotation::kCumul))
            kiv::database::DoExtremite(P, l, N, style.GetExt2Type(), visitor);
        XVecteur3 T = Xl * Longueur(s->decalage.x) + Yl * Longueur(s->decalage.y);
        if (retourne)
            T = -T;
        const XPoint3 origine =
            perpendiculaire ? Pi + T : XPoint3((P.x + Pi.x) / 2.0, (P.y + Pi.y) / 2.0, (P.z + Pi.z) / 2.0) + T;
        cumul += s->longueur;
        // Lengths 3 and 4 are written as 3 and 7 when cumulative.
        const double valeur = style.Is(StyleCotation::kCumul) ? cumul : s->longueur;
        char chaine[kTailleTexte];
        TraiterTexte(&style, s->texte, valeur, chaine);
        {
            // The points and vectors are already transformed, so the database's matrix is switched
            // off while texte computes; it would otherwise apply a second time. texte is not drawn
            // itself: it only turns the attach point into the drawing origin. The earlier setting
            // has to be put back before the block is left.
            texte.SetBase(fBase);
            const bool placement = fBase != nullptr && fBase->UseMatrice();
            if (fBase != nullptr)
                fBase->SetUseMatrice(0);
            texte.SetTexteMacRoman(chaine);
            texte.SetOrigine(origine);
            texte.SetVecHauteur(H);
            texte.SetVecLargeur(W);
            texte.SetAttachPt(style.GetAttachPt());
            texte.SetEncadrement(2);
            texte.SetStyleIndex(uint32_t(int32_t(style.GetStyleTexteIndex())));
            texte.FlagON(Texte::kHauteurPropre);
            texte.CalculEncombrement();
            const XPoint3 trace = texte.GetOrigineTrace();
            if (fBase != nullptr)
                fBase->SetUseMatrice(placement ? 1 : 0);
            Plume(visitor);
            visitor.ActionStyleTxt(styleTexte);
            XVecteur3 Wt = W;
            Wt.Normer(H.Norme());
            visitor.ActionTxt(trace, H, Wt, styleTexte.GetInterligne(), 0.0, chaine);
        }
        kiv::database::DoExtremite(Pi, -l, N, style.GetExt2Type(), visitor);
        P = Pi;
    }
    return 0;
}

int16_t CotationL::ModifierElem(TMatrice4* m, unsigned char force) {
    Historique* h = nullptr;
    if (force == 1 || GetHistorique(&h) != 0) {
        // The direction and the old origin are needed by the loop, so the fields are replaced only
        // after it. Each length is carried through the matrix as a point: scaling by 2 turns a
        // length of 3 into 6, and a pure move leaves it at 3.
        const XVecteur3 u = Unite3(fExtremite - fOrigine);
        XPoint3 pts[3] = {fOrigine, fExtremite, fOrigine + fNormale};
        m->Transforme(pts, 3);
        // Each length measured again from the new origin.
        for (uint32_t i = 1; i <= fNb; ++i) {
            SousCotL* s = GetSousCotL(i);
            if (s == nullptr)
                break;
            XPoint3 q = fOrigine + u * s->longueur;
            m->Transforme(&q, 1);
            s->longueur = Distance(pts[0], q);
        }
        fOrigine = pts[0];
        fExtremite = pts[1];
        fNormale = pts[2] - pts[0];
    } else {
        h->Modifier(m);
    }
    Modified();
    return 1;
}

// --- file ---

int16_t CotationL::Write(TKivFile* file) {
    int16_t err = Cotation::Write(file);
    err |= file->Write(fNb);
    err |= file->Write(fRappel1);
    for (uint32_t i = 1; i <= fNb; ++i) {
        SousCotL* s = GetSousCotL(i);
        if (s == nullptr)
            return -1;
        err |= file->Write(s->longueur);
        err |= file->Write(s->rappel);
        err |= file->Write(s->decalage.x);
        err |= file->Write(s->decalage.y);
        CompleterChamp(s->texte, kTailleTexte);
        err |= file->Write(s->texte, kTailleTexte);
    }
    return err;
}

int16_t CotationL::Read(TKivFile* file) {
    int16_t err = Cotation::Read(file);
    uint32_t n = 0;
    err |= file->Read(&n);
    err |= file->Read(&fRappel1);
    if (err != 0)
        return err;
    // A count the record's room cannot hold comes from a damaged file: it
    // is refused before anything is written behind the fixed part.
    const uint32_t besoin = TailleSansHistorique(n);
    if (besoin == 0 || besoin > tailleMax)
        return -1;
    for (uint32_t i = 0; i < n && err == 0; ++i) {
        SousCotL& s = Sous()[i];
        err |= file->Read(&s.longueur);
        err |= file->Read(&s.rappel);
        err |= file->Read(&s.decalage.x);
        err |= file->Read(&s.decalage.y);
        err |= file->Read(s.texte, kTailleTexte);
        CompleterChamp(s.texte, kTailleTexte);
    }
    if (err != 0)
        return err;
    // The count changes only when the whole array has been read, so a failed read never exposes
    // half-filled sub-dimensions through a new count.
    fNb = n;
    taille = besoin;
    return 0;
}

void CotationL::DoNeedDiskSpace(int32_t& size) {
    // On file a sub-dimension is four doubles and a template of 32 bytes, so the size grows with
    // the count and must be asked for again after a change.
    Element3D::DoNeedDiskSpace(size);
    size += kTailleDisquePropre + int32_t(kTailleSousCot * fNb);
}

// --- services ---

namespace kiv::elements {

namespace {

// The type code is checked before the cast, so the services accept null or an element of another
// kind and answer with 0 or null.
CotationL* EnCotationL(ElemBase* e) {
    return e != nullptr && e->GetType() == ElemType::kCotationL ? static_cast<CotationL*>(e) : nullptr;
}

}  // namespace

int32_t ServicesCotationLKiv::GetNbSousCotL(ElemBase* cotation) {
    CotationL* c = EnCotationL(cotation);
    return c != nullptr ? int32_t(std::min<uint32_t>(c->GetNbSousCotL(), INT32_MAX)) : 0;
}

double ServicesCotationLKiv::GetLRap1F(ElemBase* cotation) {
    CotationL* c = EnCotationL(cotation);
    return c != nullptr ? c->GetLRap1F() : 0.0;
}

uint32_t ServicesCotationLKiv::TailleCotationL1() {
    return CotationL::TailleSansHistorique(1);
}

// Builds sub-dimension s of the source as a dimension of its own, between points s - 1 and s.
// place must offer TailleCotationL1 bytes and stays the caller's, also on failure. rapport is the
// rappel at the start; rapportSuivant receives the one at the end, to be passed as rapport for s +
// 1, since neighbours share that extension line.
ElemBase* ServicesCotationLKiv::ConstruireSousCotation(BaseDD* base, void* place, ElemBase* source, int32_t s,
                                                       double rapport, double* rapportSuivant) {
    CotationL* src = EnCotationL(source);
    if (base == nullptr || place == nullptr || src == nullptr || s < 1)
        return nullptr;
    SousCotL* sous = src->GetSousCotL(uint32_t(s));
    if (sous == nullptr)
        return nullptr;
    auto* c = ::new (place) CotationL();
    // Both sizes must be raised before ICotationL, which refuses a record whose tailleMax covers
    // the fixed part alone.
    c->SetTaille(TailleCotationL1());
    c->SetTailleMax(TailleCotationL1());
    ElemParam params;
    src->GetElemParam(&params);
    if (c->ICotationL(base, &params, 1) != 0) {
        c->~CotationL();
        return nullptr;
    }
    c->SetStyleIndex(uint32_t(int32_t(src->GetStyleIndex())));
    XPoint3 a, b;
    src->GetPt(&a, uint32_t(s - 1));
    src->GetPt(&b, uint32_t(s));
    c->SetCotation(a, b, src->GetNormaleStockee(), -1);
    c->Init1(rapport, sous->longueur, sous->rappel, &sous->decalage);
    c->SetTexte(1, sous->texte);
    if (rapportSuivant != nullptr)
        *rapportSuivant = sous->rappel;
    return c;
}

ServicesCotationLKiv& GetServicesCotationLKiv() {
    static ServicesCotationLKiv services;
    return services;
}

}  // namespace kiv::elements
