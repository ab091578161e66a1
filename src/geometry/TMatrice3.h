// 3x3 matrices of doubles held as three row vectors: determinant, transpose,
// inverse and products. The projection layer inverts the frame of a
// projection plane with it.
#pragma once

#include <cstdint>

#include "geometry/PtVecX3.h"

class Vecteur3;

class TMatrice3 {
public:
    // The rows r0, r1, r2: m[r][c] is row r's component c.
    XVecteur3 r0;
    XVecteur3 r1;
    XVecteur3 r2;

    // The identity.
    TMatrice3();
    // All nine entries v.
    explicit TMatrice3(double v);
    // Nine values, row by row.
    explicit TMatrice3(const double* a);
    // Rows (a1, a2, a7), (a3, a4, a8), (a5, a6, a9): the first six give
    // columns 0 and 1 row by row, the last three column 2.
    TMatrice3(double a1, double a2, double a3, double a4, double a5, double a6, double a7,
              double a8, double a9);
    TMatrice3(const XVecteur3* l0, const XVecteur3* l1, const XVecteur3* l2);
    // Integer rows converted to doubles.
    TMatrice3(const Vecteur3* l0, const Vecteur3* l1, const Vecteur3* l2);
    TMatrice3(const TMatrice3&) = default;
    TMatrice3& operator=(const TMatrice3&) = default;

    void Identite();
    // The entry at row r, column c (0 to 2).
    double Get(int r, int c) const;

    double Determinant() const;
    // out = the transpose of this matrix; answers this matrix.
    TMatrice3& Transpose(TMatrice3* out);
    // out = the inverse, by the adjugate over the determinant. Answers 1 and
    // leaves out as it was when the determinant is exactly 0 (no tolerance:
    // a nearly singular matrix is inverted), else 0.
    int16_t Inverse(TMatrice3* out) const;
    // The point as a row vector times the matrix: p.x r0 + p.y r1 + p.z r2.
    XPoint3 operator*(const XPoint3& p) const;
    // this = this x M.
    TMatrice3& operator*=(const TMatrice3& M);
};
