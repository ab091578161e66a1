// The oblique parallel view drawn from the angles and reductions of the
// three axes, and those parameters.
#pragma once

#include <cstdint>

#include "views/ProjAxo.h"

// The drawn angles (radians and whole degrees) and the reduction
// coefficients of the three axes. A plain value, only ever a member or a
// local.
class PrmParal {
public:
    static constexpr int16_t kAngleDefaut = 120;
    static constexpr int16_t kCoeffDefaut = 100;
    // Degrees to radians, as the stored views were computed.
    static constexpr double kDegRad = 0.017453292519888888;

    PrmParal() { Init(); }
    PrmParal(const PrmParal& p) { Init(p); }
    PrmParal& operator=(const PrmParal& p) {
        Init(p);
        return *this;
    }

    // 120 degrees and 100 for each axis.
    void Init();
    void Init(const PrmParal& p);
    // Three angles in degrees and three coefficients.
    void Init(const int16_t* angles, const int16_t* coefficients);
    void SetAngle(const int16_t* angles);
    void SetCoeff(const int16_t* coefficients);
    void SetAngle();
    void SetCoeff();

    // X = (-c0 sin a0, c1 sin a1, c2 sin a2), Y = (-c0 cos a0, -c1 cos a1,
    // -c2 cos a2), N = X x Y.
    XVecteur3 GetX() const;
    XVecteur3 GetY() const;
    XVecteur3 GetN() const { return GetX() ^ GetY(); }
    void GetXYN(XVecteur3& X, XVecteur3& Y, XVecteur3& N) const;

    double GetAngle(int i) const { return fAngle[i]; }
    int16_t GetDegre(int i) const { return fDegre[i]; }
    int16_t GetCoeff(int i) const { return fCoeff[i]; }

private:
    double fAngle[3];
    int16_t fDegre[3];
    int16_t fCoeff[3];
};

class ProjPara : public ProjAxo {
public:
    ProjPara() { Init(); }

    // Default parameters, the frame of d, the plane through the origin;
    // type 7.
    void Init();
    // Default parameters, the frame of v, the plane through P.
    void Init(const XVecteur3& v, const XPoint3& P);
    void Init(const XPoint3& observateur, const XPoint3& cible) { Init(observateur - cible, cible); }
    // A new target, the observer kept.
    void Init(const XPoint3& cible);
    void InitPara(const Triedre& repere, const XPoint3& P, const PrmParal& prm);

    // The frame from target - observer, the plane through the target.
    void NProj(const XPoint3& observateur, const XPoint3& cible) override;
    XPoint3 DeplaceProj(const XPoint3& P) override { return fProj.Projette(P, fDir); }

    // The parameters alone; the plane is not recomputed.
    void SetPrm(const PrmParal& prm) { fPrm = prm; }
    void SetPrm() { fPrm.Init(); }
    const PrmParal& GetPrm() const { return fPrm; }
    const Triedre& GetRepere() const { return fRepere; }

    // The parameters' axes carried from the frame to the world: the
    // projection plane through P with normal N and axes X and Y; d = N.
    void CalculDir(const XPoint3& P);

private:
    PrmParal fPrm;
    Triedre fRepere;
};
