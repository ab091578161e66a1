/*
 * Turns three drawn axis angles and reductions into an image plane and a sight direction. PrmParal
 * computes X, Y and N in the coordinates of a frame; CalculDir carries them through fRepere and
 * writes fProj and fDir together. The frame and the parameters must therefore be set before
 * CalculDir runs, and a caller of SetPrm has to run it again for the new values to show.
 */
#include "views/ProjPara.h"

#include <cmath>

// --- PrmParal ----------------------------------------------------------------------

void PrmParal::Init()
{
    SetAngle();
    SetCoeff();
}

void PrmParal::Init(const PrmParal& p)
{
    for (int i = 0; i < 3; ++i) {
        fAngle[i] = p.fAngle[i];
        fDegre[i] = p.fDegre[i];
        fCoeff[i] = p.fCoeff[i];
    }
}

void PrmParal::Init(const int16_t* angles, const int16_t* coefficients)
{
    SetAngle(angles);
    SetCoeff(coefficients);
}

void PrmParal::SetAngle(const int16_t* angles)
{
    // Degrees and radians are written together so that they never disagree: 120 is stored beside
    // about 2.0944.
    for (int i = 0; i < 3; ++i) {
        fDegre[i] = angles[i];
        fAngle[i] = angles[i] * kDegRad;
    }
}

void PrmParal::SetCoeff(const int16_t* coefficients)
{
    for (int i = 0; i < 3; ++i) fCoeff[i] = coefficients[i];
}

void PrmParal::SetAngle()
{
    const int16_t a[3] = {kAngleDefaut, kAngleDefaut, kAngleDefaut};
    SetAngle(a);
}

void PrmParal::SetCoeff()
{
    const int16_t c[3] = {kCoeffDefaut, kCoeffDefaut, kCoeffDefaut};
    SetCoeff(c);
}

XVecteur3 PrmParal::GetX() const
{
    return XVecteur3(-fCoeff[0] * std::sin(fAngle[0]), fCoeff[1] * std::sin(fAngle[1]),
                     fCoeff[2] * std::sin(fAngle[2]));
}

XVecteur3 PrmParal::GetY() const
{
    return XVecteur3(-fCoeff[0] * std::cos(fAngle[0]), -fCoeff[1] * std::cos(fAngle[1]),
                     -fCoeff[2] * std::cos(fAngle[2]));
}

void PrmParal::GetXYN(XVecteur3& X, XVecteur3& Y, XVecteur3& N) const
{
    X = GetX();
    Y = GetY();
    // The order of the product fixes the sense of the sight. The defaults give X = (-86.6, 86.6,
    // 86.6), Y = (50, 50, 50) and N of about (0, 8660, -8660), which is not normalised.
    N = X ^ Y;
}

// --- ProjPara ----------------------------------------------------------------------

void ProjPara::CalculDir(const XPoint3& P)
{
    XVecteur3 X, Y, N;
    fPrm.GetXYN(X, Y, N);
    X = fRepere.Extrait(X);
    Y = fRepere.Extrait(Y);
    N = fRepere.Extrait(N);
    fProj.Init(P, N, X, Y);
    fDir = N;
}

void ProjPara::Init()
{
    ProjAxo::Init();
    fType = kProjPara;
    fPrm.Init();
    // Reads the direction ProjAxo::Init has just set, before CalculDir overwrites it with N.
    fRepere.Init(fDir);
    CalculDir(XPoint3(0.0, 0.0, 0.0));
}

void ProjPara::Init(const XVecteur3& v, const XPoint3& P)
{
    ProjAxo::Init();
    fType = kProjPara;
    fPrm.Init();
    fRepere.Init(v);
    CalculDir(P);
}

void ProjPara::Init(const XPoint3& cible)
{
    const XPoint3 o = GetCible() + fDir;
    Init(o - cible, cible);
}

void ProjPara::InitPara(const Triedre& repere, const XPoint3& P, const PrmParal& prm)
{
    ProjAxo::Init();
    fType = kProjPara;
    fPrm = prm;
    fRepere = repere;
    CalculDir(P);
}

// Unlike the Init overloads, this keeps the current parameters.
void ProjPara::NProj(const XPoint3& observateur, const XPoint3& cible)
{
    fRepere.Init(cible - observateur);
    CalculDir(cible);
}
