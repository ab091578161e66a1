// Drives the point and vector operations with arbitrary coordinates: whatever
// the values, no operation may overflow a signed integer, divide by zero or
// convert an out-of-range double (the sanitizers stop on each).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "geometry/PVX.h"
#include "geometry/PtVecL2.h"
#include "geometry/PtVecL3.h"
#include "geometry/PtVecX2.h"
#include "geometry/PtVecX3.h"
#include "geometry/TAngle.h"

namespace {

// Deals the input out as consecutive values. Once the bytes run out it keeps returning zeros, so
// even an empty input goes through every operation below.
class Source {
public:
    Source(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    int32_t L()
    {
        uint32_t v = 0;
        Take(&v, sizeof v);
        return static_cast<int32_t>(v);
    }
    double D()
    {
        double v = 0;
        Take(&v, sizeof v);
        return v;
    }

private:
    void Take(void* out, size_t n)
    {
        // A value cut short by the end of the input keeps the zeros its caller set in the bytes
        // not copied. With 3 bytes left, L() fills three of its four bytes and later reads give 0.
        const size_t k = n < size_ ? n : size_;
        std::memcpy(out, data_, k);
        data_ += k;
        size_ -= k;
    }
    const uint8_t* data_;
    size_t size_;
};

// Being volatile, it forces each stored result to be really computed; otherwise the optimiser
// could drop the operations under test.
volatile double gPuits;

void Garder(double v) { gPuits = v; }
// Converting the first term makes the whole sum a double one, so the harness adds no overflow of
// its own: three coordinates of 2147483647 give 6442450941.
void Garder(const Vecteur3& v) { gPuits = static_cast<double>(v.x) + v.y + v.z; }
void Garder(const Point3& v) { gPuits = static_cast<double>(v.x) + v.y + v.z; }
void Garder(const Vecteur2& v) { gPuits = static_cast<double>(v.x) + v.y; }
void Garder(const Point2& v) { gPuits = static_cast<double>(v.x) + v.y; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Source s(data, size);
    // The operands take 60 bytes in all: twelve 4-byte coordinates, then 4 for k and 8 for d.
    const Vecteur3 a(s.L(), s.L(), s.L()), b(s.L(), s.L(), s.L());
    const Point3 p(s.L(), s.L(), s.L()), q(s.L(), s.L(), s.L());
    const int32_t k = s.L();
    const double d = s.D();

    Garder(a ^ b);
    Garder(a + b);
    Garder(a - b);
    Garder(a & b);
    Garder(a * k);
    Garder(a * d);
    Garder(a / k);
    Garder(a >> k);
    Garder(a << k);
    Garder(-a);
    Garder(a.Negatif());
    Garder(a.SomXYZPlus());
    Garder(a.GetOrtho());
    Garder(a.DirOrtho(b));
    Garder(a.Angle(b));
    Garder(a.EstParallele(b));
    Garder(a.EstPresqueParallele(b));
    Garder(a.EstDeMemeSens(b));
    Garder(a.GetComposantLineaire(b));
    // The operations that follow change their object in place, so c is set back to a before each
    // one and every call meets the raw input, not an already reduced vector.
    Vecteur3 c = a;
    c.Normer(k);
    Garder(c);
    c = a;
    c.Diminuer();
    Garder(c);
    c = a;
    c.Limiter(k);
    Garder(c);
    c = a;
    c.Limiter(b);
    Garder(c);
    c = a;
    c.PrdReduit(k);
    Garder(c);
    c = a;
    c /= d;
    Garder(c);
    Garder(p.EstProcheDe(q));
    Garder(p.EstEntre(q, p + a));
    Point3 r;
    Garder(r.Barycentre(p, k, q, s.L()));
    Garder(p + k);
    Garder(p - q);
    // The doubles are raw bit patterns, so NaN, infinities and values far beyond 32 bits all reach
    // this conversion to integer coordinates.
    r.Init(XPoint3(d, s.D(), s.D()));
    Garder(r);

    const Vecteur2 u(s.L(), s.L()), v(s.L(), s.L());
    const Point2 m(s.L(), s.L()), n(s.L(), s.L());
    Garder(u + v);
    Garder(u * k);
    Garder(u * d);
    Garder(u / d);
    Garder(u / k);
    Garder(u >> k);
    Garder(u << k);
    Garder(u.EstParallele(v));
    Garder(u.EstOrtho(v));
    Garder(Angle(u, v));
    Vecteur2 w = u;
    w.Normer(k);
    Garder(w);
    w = u;
    w.Diminuer();
    Garder(w);
    w = u;
    w.Limiter(k);
    Garder(w);
    w = u;
    w.Limiter(v);
    Garder(w);
    Garder(Milieu(m, n));
    Garder(Milieu(m, n, Point2(s.L(), s.L())));
    Garder(Coupe(m, n, k));
    Point2 o;
    Garder(o.Barycentre(m, k, n, s.L()));
    Garder(m.EstProcheDe(n));
    Garder(m.EstEntre(n, o));

    Garder(PGCD(k, s.L(), s.L()));
    Garder(Coeff(d, s.D()));
    Garder(Coeff(k, s.L()));
    Garder(PrdReduit(k, d));
    // The casts keep the low 16 bits, so 65537 is passed as 1.
    Garder(PrdReduit(static_cast<int16_t>(k), static_cast<int16_t>(s.L())));

    TAngle t(d, s.D());
    Garder(t.GetAngleRadian());
    t.SetAngleIntervalleMini(s.D());
    Garder((t * static_cast<int16_t>(k)).GetAngleRadian());
    return 0;
}
