/*
 * Keeps the rules of both rectangle classes in one set of templates that work on the four bounds
 * by field name. The members pass their pointers on dereferenced, so none may be null. Init2 and
 * InsetRect2 leave the bounds ordered, while Sect can invert them. Vide decides both what IsEmpty
 * answers and whether AddRect ignores its argument.
 */
#include "geometry/Rect2.h"

// The two rectangle classes share one layout and one set of rules.
namespace {

template <class R>
void Init2(R& r, const XPoint2& P, const XPoint2& Q)
{
    r.xMin = P.x < Q.x ? P.x : Q.x;
    r.yMin = P.y < Q.y ? P.y : Q.y;
    r.xMax = P.x > Q.x ? P.x : Q.x;
    r.yMax = P.y > Q.y ? P.y : Q.y;
}

template <class R>
void AddPoint(R& r, const XPoint2& P)
{
    // There is no else between the tests, so one point can move both bounds of an inverted
    // rectangle: adding 5 turns the range 10 to 0 into 5 to 5.
    if (P.x < r.xMin) r.xMin = P.x;
    if (P.y < r.yMin) r.yMin = P.y;
    if (P.x > r.xMax) r.xMax = P.x;
    if (P.y > r.yMax) r.yMax = P.y;
}

template <class R>
bool Vide(const R& r)
{
    return r.xMin == r.xMax || r.yMin == r.yMax;
}

template <class R>
void AddRect(R& r, const R& o)
{
    // Without this test a default all-zero o would stretch r to the origin. A flat o, with width
    // but no height, is ignored too.
    if (Vide(o)) return;
    if (o.xMin < r.xMin) r.xMin = o.xMin;
    if (o.yMin < r.yMin) r.yMin = o.yMin;
    if (o.xMax > r.xMax) r.xMax = o.xMax;
    if (o.yMax > r.yMax) r.yMax = o.yMax;
}

template <class R>
void Union(R& r, const R& a, const R& b)
{
    double x0 = a.xMin < b.xMin ? a.xMin : b.xMin;
    double y0 = a.yMin < b.yMin ? a.yMin : b.yMin;
    double x1 = a.xMax > b.xMax ? a.xMax : b.xMax;
    double y1 = a.yMax > b.yMax ? a.yMax : b.yMax;
    r.xMin = x0;
    r.yMin = y0;
    r.xMax = x1;
    r.yMax = y1;
}

template <class R>
void Sect(R& r, const R& a, const R& b)
{
    // The ranges 0 to 2 and 5 to 9 give a minimum of 5 and a maximum of 2, which Vide does not
    // call empty. Ranges that only touch give a width of 0, which it does.
    double x0 = a.xMin > b.xMin ? a.xMin : b.xMin;
    double y0 = a.yMin > b.yMin ? a.yMin : b.yMin;
    double x1 = a.xMax < b.xMax ? a.xMax : b.xMax;
    double y1 = a.yMax < b.yMax ? a.yMax : b.yMax;
    r.xMin = x0;
    r.yMin = y0;
    r.xMax = x1;
    r.yMax = y1;
}

template <class R>
void Deplace(R& r, double dx, double dy)
{
    r.xMin += dx;
    r.xMax += dx;
    r.yMin += dy;
    r.yMax += dy;
}

template <class R>
bool In(const R& r, const XPoint2& P)
{
    return r.xMin <= P.x && P.x <= r.xMax && r.yMin <= P.y && P.y <= r.yMax;
}

template <class R>
bool Out(const R& r, const XPoint2& P)
{
    // The opposite of In for ordinary numbers; a NaN coordinate fails the tests of both.
    return P.x < r.xMin || P.y < r.yMin || P.x > r.xMax || P.y > r.yMax;
}

template <class R>
bool Egal(const R& a, const R& b)
{
    return a.xMin == b.xMin && a.yMin == b.yMin && a.xMax == b.xMax && a.yMax == b.yMax;
}

}  // namespace

void Rect2::IRect2(const XPoint2* P, const XPoint2* Q) { Init2(*this, *P, *Q); }
void Rect2::AddPnt2(const XPoint2* P) { AddPoint(*this, *P); }
void Rect2::AddRect2(const Rect2* R) { AddRect(*this, *R); }
void Rect2::UnionRect2(const Rect2* A, const Rect2* B) { Union(*this, *A, *B); }
void Rect2::SectRect2(const Rect2* A, const Rect2* B) { Sect(*this, *A, *B); }
void Rect2::Move(double dx, double dy) { Deplace(*this, dx, dy); }
bool Rect2::Pnt2In(const XPoint2* P) const { return In(*this, *P); }
bool Rect2::Pnt2Out(const XPoint2* P) const { return Out(*this, *P); }
bool Rect2::IsEmpty() const { return Vide(*this); }
bool Rect2::operator==(const Rect2& r) const { return Egal(*this, r); }

void Rect2::InsetRect2(double dx, double dy)
{
    xMin += dx;
    yMin += dy;
    xMax -= dx;
    yMax -= dy;
    // With 0 to 10 and dx = 6 the bounds cross at 6 and 4, and both end at 4, so the rectangle is
    // then empty.
    if (xMin > xMax) xMin = xMax;
    if (yMin > yMax) yMin = yMax;
}

void XRect2::IXRect2(const XPoint2* P, const XPoint2* Q) { Init2(*this, *P, *Q); }
void XRect2::AddXPoint2(const XPoint2* P) { AddPoint(*this, *P); }
void XRect2::AddXRect2(const XRect2* R) { AddRect(*this, *R); }
void XRect2::UnionXRect2(const XRect2* A, const XRect2* B) { Union(*this, *A, *B); }
void XRect2::SectXRect2(const XRect2* A, const XRect2* B) { Sect(*this, *A, *B); }
void XRect2::Move(double dx, double dy) { Deplace(*this, dx, dy); }
bool XRect2::XPoint2In(const XPoint2* P) const { return In(*this, *P); }
bool XRect2::XPoint2Out(const XPoint2* P) const { return Out(*this, *P); }
bool XRect2::IsEmpty() const { return Vide(*this); }
bool XRect2::operator==(const XRect2& r) const { return Egal(*this, r); }
