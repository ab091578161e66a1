/*
 * Computes, draws and stores an angular dimension held as a centre, two arc ends, a normal and a
 * signed distance along each side. FCrCotationA derives these fields from the history's points,
 * and DoExplosion turns them into segments, an arc, end marks and a text. Drawing reads points
 * through the database's transform (GetCentre, GetOrigine, GetExtremite) and lengths through
 * Longueur, so raw fields must not be mixed with them. The text's position and angle are relative
 * to the first side, the frame GetPlanTexte gives.
 */
#include "elements/CotationA.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/ProcAction.h"
#include "database/TraceFamille.h"
#include "elements/StyleCommun.h"
#include "elements/StyleCotation.h"
#include "elements/StyleTexte.h"
#include "foundation/TKivFile.h"
#include "geometry/Plan.h"
#include "geometry/Projection.h"
#include "geometry/TMatrice4.h"
#include "values/ElemParam.h"
#include "values/Unite.h"

using kiv::elements::CompleterChamp;

namespace {

XVecteur3 Unite3(XVecteur3 v) {
    v.Normer(1.0);
    return v;
}

// The vector is turned as a point about an axis through zero, so no translation enters the result.
// 90 degrees goes into the matrix as pi/2.
XVecteur3 Tourner(const XVecteur3& v, const XVecteur3& axe, double degres) {
    TMatrice4 m;
    const XPoint3 zero(0.0, 0.0, 0.0);
    const TAngle a(degres / 180.0 * TAngle::kPi, -TAngle::kPi);
    m.SetRot(zero, axe, a);
    XPoint3 p(v.x, v.y, v.z);
    m.Transforme(&p, 1);
    return XVecteur3(p.x, p.y, p.z);
}

}  // namespace

CotationA::CotationA()
    : fCentre(0.0, 0.0, 0.0),
      fRappel1(0.0),
      fAngle(0.0, 0.0),
      fRappel2(0.0),
      fPosTexte(0.0, 0.0),
      fAngleTexte(0.0),
      fTexte{} {
    taille = tailleMax = sizeof(CotationA);
}

void CotationA::GetName(char* out) {
    std::strcpy(out, "CotationA");
}

void CotationA::Init(double rappel1, double angle, double rappel2, const XPoint3& centre, const XVecteur2& position,
                     double angleTexte) {
    fRappel1 = rappel1;
    fAngle.SetAngleRadian(angle);
    fRappel2 = rappel2;
    fCentre = centre;
    fPosTexte = position;
    fAngleTexte = angleTexte;
}

XPoint3 CotationA::GetCentre() {
    return Transforme(fCentre);
}

// The cross product of the two sides vanishes when they are collinear, so angles of 0 and 180
// degrees are refused, as is a normal lying in the plane of the sides.
bool CotationA::IsCoherent() {
    const XPoint3 C = GetCentre();
    const XVecteur3 n = (GetExtremite() - C) ^ (GetOrigine() - C);
    return !n.EstVide() && !n.EstPresqueOrtho(GetNormal(0));
}

int16_t CotationA::GetPt(XPoint3* out, uint32_t k) {
    if (k == 0)
        *out = GetOrigine();
    else if (k == 1)
        *out = GetExtremite();
    else
        return -1;
    return 0;
}

uint32_t CotationA::CoinProche(XPoint3* p) {
    return Distance(*p, GetExtremite()) < Distance(*p, GetOrigine()) ? 1 : 0;
}

// Projects onto the whole circle, past the arc's ends too. With the centre at zero and a radius of
// 5, (6, 8, 0) becomes (3, 4, 0), and DistPtElem gives 5.
void CotationA::PointProche(XPoint3* p) {
    const XPoint3 C = GetCentre();
    const double r = Distance(GetOrigine(), C);
    *p = C + Unite3(*p - C) * r;
}

double CotationA::DistPtElem(XPoint3* p) {
    XPoint3 q = *p;
    PointProche(&q);
    return Distance(*p, q);
}

void CotationA::GetTangenteDep(XVecteur3* v) {
    *v = GetNormal(0) ^ (GetOrigine() - GetCentre());
}

void CotationA::GetPlanTexte(XVecteur3& X, XVecteur3& Y, XVecteur3& Z) {
    const XVecteur3 R = GetOrigine() - GetCentre();
    Z = GetNormal(0);
    X = Unite3(R);
    Y = Unite3(Z ^ R);
}

// The line starts beyond the arc by the style's extension, on the side opposite to the signed
// distance, and ends at that distance. With a radius of 5, a distance of 5 and an extension of 1
// it runs from radius 4 to radius 10. With force, the extension is 0 and the style's flag is
// ignored.
bool CotationA::GetLigneRappel(const StyleCotation& style, XPoint3& A, XPoint3& B, int16_t cote, bool force) {
    const double g = force ? 0.0 : Longueur(style.GetExtVal());
    if (!style.Is(StyleCotation::kLignesAttache) && !force)
        return false;
    const double r = Longueur(cote == 0 ? fRappel1 : fRappel2);
    const double b = cote == 0 ? 0.0 : fAngle.GetAngleRadian();
    const double f = -double(Signe(r)) * g;
    if (f == r)
        return false;
    const XPoint3 C = GetCentre();
    const XVecteur3 R = GetOrigine() - C;
    const XVecteur3 t = R * std::cos(b) + (GetNormal(0) ^ R) * std::sin(b);
    const XPoint3 Q = C + t;
    A = f == 0.0 ? Q : Q + Unite3(t) * f;
    B = Q + Unite3(t) * r;
    return true;
}

// For 45 degrees the template "a=^0" gives "a=45.00". A number that does not fit is dropped with
// its marker and copying goes on behind it; a null template gives an empty text. out must hold
// kMaxTexte + 1 bytes.
void CotationA::TraiterTexte(StyleCotation* style, const char* modele, double longueur, double degres, char* out) {
    int32_t n = 0;
    char nombre[Unite::kTailleTexte];
    for (int32_t i = 0; modele != nullptr && i < kTailleTexte && modele[i] != '\0' && n < kMaxTexte; ++i) {
        if (modele[i] == '^' && i + 1 < kTailleTexte && (modele[i + 1] == '0' || modele[i + 1] == '1')) {
            if (modele[i + 1] == '0')
                std::snprintf(nombre, sizeof nombre, "%.2Lf", static_cast<long double>(degres));
            else
                EcrireValeur(UniteDuStyle(fBase, style), longueur, nombre);
            const int32_t l = int32_t(std::strlen(nombre));
            if (n + l <= kMaxTexte) {
                std::memcpy(out + n, nombre, size_t(l));
                n += l;
            }
            ++i;
            continue;
        }
        out[n++] = modele[i];
    }
    out[n] = '\0';
}

int16_t CotationA::DoExplosion(ProcAction& visitor) {
    StyleCotation style;
    GetStyleCotation(style);
    for (int16_t cote = 0; cote < 2; ++cote) {
        XPoint3 A, B;
        if (GetLigneRappel(style, A, B, cote, false))
            visitor.ActionSeg(A, B);
    }
    StyleTexte styleTexte;
    GetStyleTexteCotation(styleTexte);
    const double m = Longueur(style.GetExtVal());
    const double h = Longueur(styleTexte.GetHauteurTexte());
    const XPoint3 C = GetCentre();
    const XPoint3 O = GetOrigine();
    const XVecteur3 N = GetNormal(0);
    const XVecteur3 R = O - C;
    // b has the length of R only when the normal is unit and perpendicular to it; the cosine and
    // sine sums below then stay on the circle. M, at half the angle, gives the arc its third
    // point.
    const XVecteur3 b = N ^ R;
    const double a = fAngle.GetAngleRadian();
    const XPoint3 M = C + R * std::cos(a / 2.0) + b * std::sin(a / 2.0);
    const XPoint3 F = C + R * std::cos(a) + b * std::sin(a);
    visitor.ActionArc(O, F, M);
    if (Is(ElemFlag::kSimplifie))
        return 0;

    XVecteur3 l = b;
    l.Normer(m);
    kiv::database::DoExtremite(O, l, N, style.GetExt1Type(), visitor);

    XVecteur3 u, v, z;
    GetPlanTexte(u, v, z);
    XVecteur3 Hv = v * h;
    const XVecteur2 dir = style.GetDirTexte();
    XVecteur3 Wv = style.Is(StyleCotation::kTextePerpendiculaire) ? v * dir.y : u * dir.x;
    const XPoint3 Q = C + u * Longueur(fPosTexte.x) + v * Longueur(fPosTexte.y);
    // The length of the arc through the measured point of the first side.
    const double L = a * std::fabs(R.Norme() + Longueur(fRappel1));
    char texte[kTailleTexte];
    TraiterTexte(&style, fTexte, L, fAngle.GetAngleDegres(), texte);
    Hv = Tourner(Hv, N, fAngleTexte);
    Wv = Tourner(Wv, N, fAngleTexte);
    Wv.Normer(Hv.Norme());
    Plume(visitor);
    visitor.ActionStyleTxt(styleTexte);
    visitor.ActionTxt(Q, Hv, Wv, styleTexte.GetInterligne(), 0.0, texte);

    // For a positive angle the vector at O follows the growing angle and this one goes back
    // against it, so both point into the arc.
    XVecteur3 l2 = -(N ^ (F - C));
    l2.Normer(m);
    kiv::database::DoExtremite(F, l2, N, style.GetExt2Type(), visitor);
    return 0;
}

int16_t CotationA::ModifierElem(TMatrice4* m, unsigned char force) {
    Historique* h = nullptr;
    if (force == 1 || GetHistorique(&h) != 0) {
        XPoint3 pts[4] = {fOrigine, fExtremite, fCentre, fOrigine + fNormale};
        m->Transforme(pts, 4);
        fOrigine = pts[0];
        fExtremite = pts[1];
        fCentre = pts[2];
        // As a difference of two transformed points the normal loses any translation: moving by
        // (10, 0, 0) leaves (0, 0, 1) unchanged.
        fNormale = pts[3] - pts[0];
    } else {
        h->Modifier(m);
    }
    Modified();
    return 1;
}

int16_t CotationA::ICotationA(BaseDD* base, CotationA* source, Projection* projection) {
    if (source == nullptr)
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
    XPoint3 c = source->GetCentre();
    if (projection != nullptr) {
        o = projection->BDDToProj2Z0(o);
        e = projection->BDDToProj2Z0(e);
        c = projection->BDDToProj2Z0(c);
    }
    // The style of -1 keeps the identifier copied above, which another value would overwrite.
    SetCotation(o, e, XVecteur3(0.0, 0.0, 1.0), -1);
    fCentre = c;
    fRappel1 = source->fRappel1;
    fAngle = source->fAngle;
    fRappel2 = source->fRappel2;
    fPosTexte = source->fPosTexte;
    fAngleTexte = source->fAngleTexte;
    std::memcpy(fTexte, source->fTexte, sizeof fTexte);
    Modified();
    return 0;
}

// --- construction ---

int16_t CotationA::ExecuteHisto(Historique* h) {
    return h->GetNumFonction() == kAngle ? FCrCotationA(h) : int16_t(-1);
}

// Parameter 1 is the normal, 2 the vertex, 3 and 4 a point on each side, 5 the point giving the
// radius. With A at zero, N (0, 0, 1), B (10, 0, 0), P (0, 10, 0) and D (3, 4, 0), the radius is
// 5, the arc ends are (5, 0, 0) and (0, 5, 0), both distances 5 and the angle 90 degrees.
int16_t CotationA::FCrCotationA(Historique* h) {
    XVecteur3 N = fNormale;
    XPoint3 A, B, P, D;
    int16_t code = h->GetVec(&N, 1);
    code |= h->GetPt(&A, 2, fBase);
    code |= h->GetPt(&B, 3, fBase);
    code |= h->GetPt(&P, 4, fBase);
    code |= h->GetPt(&D, 5, fBase);
    XPoint3 T = D;
    // The text point is optional: its code stays out of the result and D replaces it.
    if (h->GetPt(&T, 6, fBase) != 0)
        T = D;
    if (A == B || B == P)
        return -1;
    const XVecteur3 U = Unite3(B - A);
    const XVecteur3 V = Unite3(N ^ U);
    const double r = Distance(D, A);
    const XPoint3 S1 = A + U * r;
    const XPoint3 S2 = A + Unite3(P - A) * r;
    SetCotation(S1, S2, N, -1);
    // The sign tells whether the measured point lies beyond the arc: with a radius of 5, B at 10
    // gives 5 and B at 2 gives -3. DoExplosion adds it to the radius to recover the distance from
    // A to B.
    fRappel1 = Distance(B, S1) * double(Signe((B - S1) * (S1 - A)));
    fRappel2 = Distance(P, S2) * double(Signe((P - S2) * (S2 - A)));
    fAngle.SetAngleRadian(0.0, 0.0);
    fAngle.SetAnglePente((P - A) * V, (P - A) * U);
    XVecteur3 X, Y;
    XPlan(A, N).GetVecDir(X, Y);
    TAngle w(0.0, 0.0);
    w.SetAnglePente((B - A) * Y, (B - A) * X);
    // DoExplosion turns the text, laid along the first side, by this angle: a first side at 30
    // degrees gets -30, which brings the text back to the plane's X axis.
    fAngleTexte = -w.GetAngleDegres();
    fPosTexte = XVecteur2((T - A) * U, (T - A) * V);
    fCentre = A;
    Modified();
    return IsCoherent() ? code : int16_t(-1);
}

// --- file ---

int16_t CotationA::Write(TKivFile* file) {
    // Read takes the fields in this same order, so the two must change together.
    int16_t err = Cotation::Write(file);
    err |= file->Write(fAngle);
    err |= file->Write(fRappel1);
    err |= file->Write(fRappel2);
    err |= file->Write(fPosTexte.x);
    err |= file->Write(fPosTexte.y);
    err |= file->Write(fAngleTexte);
    err |= file->Write(&fCentre, 1);
    CompleterChamp(fTexte, kTailleTexte);
    err |= file->Write(fTexte, kTailleTexte);
    return err;
}

int16_t CotationA::Read(TKivFile* file) {
    int16_t err = Cotation::Read(file);
    err |= file->Read(&fAngle);
    err |= file->Read(&fRappel1);
    err |= file->Read(&fRappel2);
    err |= file->Read(&fPosTexte.x);
    err |= file->Read(&fPosTexte.y);
    err |= file->Read(&fAngleTexte);
    err |= file->Read(&fCentre, 1);
    err |= file->Read(fTexte, kTailleTexte);
    CompleterChamp(fTexte, kTailleTexte);
    return err;
}

// The angle is a single double here and no text angle precedes the centre, so Read would misplace
// the fields of such a record.
int16_t CotationA::Read260199(TKivFile* file) {
    int16_t err = Cotation::Read(file);
    double angle = 0.0;
    err |= file->Read(&angle);
    fAngle.SetAngleRadian(angle, 0.0);
    err |= file->Read(&fRappel1);
    err |= file->Read(&fRappel2);
    err |= file->Read(&fPosTexte.x);
    err |= file->Read(&fPosTexte.y);
    err |= file->Read(&fCentre, 1);
    err |= file->Read(fTexte, kTailleTexte);
    CompleterChamp(fTexte, kTailleTexte);
    fAngleTexte = 0.0;
    return err;
}

// The 186 bytes already include the 74 of the Cotation part, so the sum starts from Element3D and
// does not count them twice.
void CotationA::DoNeedDiskSpace(int32_t& size) {
    Element3D::DoNeedDiskSpace(size);
    size += kTailleDisquePropre;
}
