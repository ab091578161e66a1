// The data file's transfers of the geometry values: coordinates field by
// field, doubles as IEEE 754 and integers as 32 bits, little-endian. A read
// that fails leaves the value it was reading into as it was.
#include "foundation/TKivFile.h"
#include "geometry/PtVecL2.h"
#include "geometry/PtVecL3.h"
#include "geometry/PtVecX2.h"
#include "geometry/PtVecX3.h"
#include "geometry/TAngle.h"
#include "platform/DataFork.h"

namespace {

constexpr int16_t kParamErr = -50;

}  // namespace

int16_t TKivFile::Write(const XPoint2& point)
{
    int16_t err = Write(point.x);
    err |= Write(point.y);
    return err;
}

int16_t TKivFile::Read(XPoint2* point)
{
    double x = 0.0, y = 0.0;
    int16_t err = Read(&x);
    err |= Read(&y);
    if (err == 0 && point != nullptr) point->Init(x, y);
    return err;
}

int16_t TKivFile::Write(const XPoint3* points, int32_t n)
{
    if (n < 0 || (n > 0 && points == nullptr)) return kParamErr;
    int16_t err = 0;
    for (int32_t i = 0; i < n; ++i) {
        err |= Write(points[i].x);
        err |= Write(points[i].y);
        err |= Write(points[i].z);
    }
    return err;
}

int16_t TKivFile::Read(XPoint3* points, int32_t n)
{
    if (n < 0 || (n > 0 && points == nullptr)) return kParamErr;
    // Nothing is changed when the file cannot hold the n points.
    if (const int16_t manque = CheckLength(static_cast<int64_t>(n) * 24); manque != 0) return manque;
    int16_t err = 0;
    for (int32_t i = 0; i < n; ++i) {
        double x = 0.0, y = 0.0, z = 0.0;
        int16_t e = Read(&x);
        e |= Read(&y);
        e |= Read(&z);
        if (e == 0) points[i].Init(x, y, z);
        err |= e;
    }
    return err;
}

int16_t TKivFile::Write(const Point2& point)
{
    int16_t err = Write(point.x);
    err |= Write(point.y);
    return err;
}

int16_t TKivFile::Read(Point2* point)
{
    int32_t x = 0, y = 0;
    int16_t err = Read(&x);
    err |= Read(&y);
    if (err == 0 && point != nullptr) point->Init(x, y);
    return err;
}

int16_t TKivFile::Write(const Point3& point)
{
    int16_t err = Write(point.x);
    err |= Write(point.y);
    err |= Write(point.z);
    return err;
}

int16_t TKivFile::Read(Point3* point)
{
    int32_t x = 0, y = 0, z = 0;
    int16_t err = Read(&x);
    err |= Read(&y);
    err |= Read(&z);
    if (err == 0 && point != nullptr) point->Init(x, y, z);
    return err;
}

int16_t TKivFile::Write(const TAngle& angle)
{
    int16_t err = Write(angle.GetAngleRadian());
    err |= Write(angle.GetAngleIntervalleMini());
    return err;
}

int16_t TKivFile::Read(TAngle* angle)
{
    double radians = 0.0, mini = 0.0;
    int16_t err = Read(&radians);
    err |= Read(&mini);
    if (err == 0 && angle != nullptr) {
        // The angle first, then its interval: it ends normalised into the
        // stored interval whatever the angle held before.
        angle->SetAngleRadian(radians);
        angle->SetAngleIntervalleMini(mini);
    }
    return err;
}
