/*
 * Implements a mesh element whose points, segments, triangles and quads lie in one block of memory
 * straight behind the object, with room for a history after them. The four counts fix where each
 * array starts, so they must be set, and checked against the reserved room, before any array is
 * written. Segments and facets hold point numbers; geometry and drawing resolve them through the
 * database's transform, while file access and modification work on the stored coordinates. Pieces
 * whose corners all coincide are skipped when measuring, exporting and computing the bounding box.
 */
#include "elements/MultiFace.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "database/BaseDD.h"
#include "database/DessinBDD.h"
#include "database/PACoupePlan.h"
#include "database/ProcAction.h"
#include "database/ProcDessin.h"
#include "elements/Section.h"
#include "foundation/Liste.h"
#include "foundation/TKivFile.h"
#include "geometry/Arrondi.h"
#include "geometry/Droite.h"
#include "geometry/Intersection.h"
#include "geometry/TAngle.h"
#include "geometry/TMatrice4.h"

using kiv::database::Contexte;
using kiv::database::DessinBDD;
using kiv::database::GetServicesTrace;

namespace {

// At most this many quad traces are drawn on the work plane.
constexpr int32_t kNbPieceMax = 5;

// Rounds up to a multiple of 8: 21 gives 24, and 24 stays 24.
uint64_t Aligne8(uint64_t n) {
    return (n + 7) & ~uint64_t(7);
}

bool TousEgaux(const XPoint3* p, int32_t n) {
    for (int32_t i = 1; i < n; ++i)
        if (p[i] != p[0])
            return false;
    return true;
}

// The running distance d against the distance from P to the line AB (no
// change when A and B coincide).
void DistancePt2Seg(const XPoint3& P, const XPoint3& A, const XPoint3& B, double& d) {
    if (A == B)
        return;
    const XPoint3 H = P.PlusProcheD(A, B);
    const double dh = Distance(H, P);
    if (dh < d)
        d = dh;
}

}  // namespace

// The size limit starts at the fixed part alone, so a fresh object has no room for arrays until
// SetTailleMax is called.
MultiFace::MultiFace()
    : fTexture(0),
      fEpaisseur(0),
      fTypeMF(0),
      fNbPoint(0),
      fNbSegment(0),
      fNbFacette3(0),
      fNbFacette4(0) {
    taille = tailleMax = sizeof(MultiFace);
    FlagOFF(ElemFlag::kPleinCercle);
}

void MultiFace::GetName(char* out) {
    std::strcpy(out, "MultiFace");
}

// --- sizes ---

uint64_t MultiFace::TailleSansHistorique(uint64_t P, uint64_t S, uint64_t T, uint64_t Q) {
    // Computed in 64 bits so that large counts read from a file cannot wrap round and pass a room
    // check. The rounding puts the history that follows the arrays on an 8-byte boundary.
    return Aligne8(sizeof(MultiFace) + kTaillePoint * P + kTailleSegment * S + kTailleFacette3 * T +
                   kTailleFacette4 * Q);
}

uint32_t MultiFace::EvalueTaille(uint32_t P, uint32_t S, uint32_t T, uint32_t Q) {
    const uint64_t n = TailleSansHistorique(P, S, T, Q) + Historique::TailleMemoire(0, 0);
    // 0 stands for a mesh too large for a signed 32-bit size; SetNbPointSegFac3Fac4 takes it as a
    // refusal.
    return n > INT32_MAX ? 0 : uint32_t(n);
}

uint32_t MultiFace::TailleOrigineTableaux(ElemBase* element) {
    // The cast is unchecked: the caller must pass a MultiFace. A sum too large for 32 bits is held
    // at the maximum.
    const auto* m = static_cast<const MultiFace*>(element);
    const uint64_t n = uint64_t(kTaillePoint) * m->fNbPoint + uint64_t(kTailleSegment) * m->fNbSegment +
                       uint64_t(kTailleFacette3) * m->fNbFacette3 + uint64_t(kTailleFacette4) * m->fNbFacette4;
    return uint32_t(std::min<uint64_t>(n, UINT32_MAX));
}

int32_t MultiFace::GetHistoriquePos() {
    const uint64_t pos = TailleSansHistorique(fNbPoint, fNbSegment, fNbFacette3, fNbFacette4);
    // The history starts right after the padded arrays, so its position moves whenever a count
    // changes.
    return pos > INT32_MAX ? -1 : int32_t(pos);
}

void MultiFace::CalculTaille(uint32_t n) {
    uint64_t t = TailleSansHistorique(fNbPoint, fNbSegment, fNbFacette3, fNbFacette4);
    // The argument chooses the history room added to the arrays: none for 0, a larger one for
    // kFonction1800, the minimal one for any other value.
    if (n == kFonction1800)
        t += Historique::TailleMemoire(2, 1);
    else if (n != 0)
        t += Historique::TailleMemoire(0, 0);
    taille = uint32_t(std::min<uint64_t>(t, INT32_MAX));
}

int16_t MultiFace::ChangeTaille() {
    Historique* h = nullptr;
    // Growth is offered just to a mesh whose history is a block face. The last test also keeps the
    // unsigned subtraction below from wrapping.
    if (GetHistorique(&h) != 0 || h->GetNumFonction() != kFaceDeBloc || taille >= kTailleMax)
        return 0;
    return int16_t(kTailleMax - taille);
}

int16_t MultiFace::SetNbPointSegFac3Fac4(uint32_t P, uint32_t S, uint32_t T, uint32_t Q) {
    // Unlike IMultiFace, this asks for room for a minimal history as well. On refusal the counts
    // and size stay as they were.
    const uint32_t besoin = EvalueTaille(P, S, T, Q);
    if (besoin == 0 || tailleMax < besoin)
        return -1;
    // No array data is moved or cleared here, though new counts shift the arrays that lie behind;
    // the caller fills them again afterwards.
    fNbPoint = P;
    fNbSegment = S;
    fNbFacette3 = T;
    fNbFacette4 = Q;
    taille = besoin;
    return 0;
}

MultiFace* MultiFace::Nouveau(BaseDD& base, uint32_t t) {
    // A request smaller than the object itself is raised to its size, so the construction in place
    // below fits.
    const uint32_t room = std::max<uint32_t>(t, sizeof(MultiFace));
    void* place = base.GetNouveau(room);
    if (place == nullptr)
        return nullptr;
    auto* m = ::new (place) MultiFace();
    // Must follow the constructor, which sets the limit back to the bare object size.
    m->SetTailleMax(room);
    return m;
}

int16_t MultiFace::IMultiFace(BaseDD* base, ElemParam* params, uint32_t P, uint32_t S, uint32_t T,
                              uint32_t Q) {
    int16_t err = IElemBase(base, params);
    // No history room is counted here, so a mesh can be set up in a block that holds its arrays
    // exactly.
    const uint64_t besoin = TailleSansHistorique(P, S, T, Q);
    if (besoin > tailleMax) {
        // With zero counts, the loops over the arrays find nothing to read in a block that was too
        // small.
        fNbPoint = fNbSegment = fNbFacette3 = fNbFacette4 = 0;
        taille = sizeof(MultiFace);
        return -1;
    }
    fNbPoint = P;
    fNbSegment = S;
    fNbFacette3 = T;
    fNbFacette4 = Q;
    taille = uint32_t(besoin);
    // Only the facet flags are cleared; points and indices hold whatever the memory held until the
    // caller sets them. This needs the counts, since they give the facet offsets.
    EffaceFlags();
    return err;
}

// --- arrays ---

uint32_t MultiFace::Lit32(uint64_t offset) const {
    uint32_t v = 0;
    // A byte copy reads the word correctly whatever the alignment of the offset.
    std::memcpy(&v, Donnees() + offset, sizeof v);
    return v;
}

void MultiFace::Ecrit32(uint64_t offset, uint32_t v) {
    std::memcpy(Donnees() + offset, &v, sizeof v);
}

void MultiFace::EffaceFlags() {
    for (uint32_t n = 0; n < fNbFacette3; ++n)
        SetFlag3(n, 0);
    for (uint32_t n = 0; n < fNbFacette4; ++n)
        SetFlag4(n, 0);
}

// Reads the coordinates as stored, with no range check: n must be below the point count. GetPoint
// is the checked form.
XPoint3 MultiFace::GetPointStocke(uint32_t n) const {
    double xyz[3];
    std::memcpy(xyz, Donnees() + uint64_t(kTaillePoint) * n, sizeof xyz);
    return XPoint3(xyz[0], xyz[1], xyz[2]);
}

XPoint3 MultiFace::GetPoint(uint32_t n) const {
    if (n >= fNbPoint)
        return XPoint3(0.0, 0.0, 0.0);
    XPoint3 p = GetPointStocke(n);
    // The result is the point as the database shows it. Writing it back with SetPoint would store
    // the transform into the mesh, so code that modifies points starts from GetPointStocke.
    if (fBase != nullptr)
        fBase->TransformePt(&p);
    return p;
}

// Neither the number nor the room is checked; the counts must already cover n.
void MultiFace::SetPoint(uint32_t n, const XPoint3& p) {
    const double xyz[3] = {p.x, p.y, p.z};
    std::memcpy(Donnees() + uint64_t(kTaillePoint) * n, xyz, sizeof xyz);
}

void MultiFace::GetSegment(uint32_t n, uint32_t& i1, uint32_t& i2) const {
    const uint64_t o = OffsetSegments() + uint64_t(kTailleSegment) * n;
    i1 = Lit32(o);
    i2 = Lit32(o + 4);
}

void MultiFace::GetSegment(uint32_t n, XPoint3& a, XPoint3& b) {
    // Callers of the element base pass numbers from histories: one beyond
    // the count gives the origin, as a point beyond the count does.
    if (n >= fNbSegment) {
        a = b = XPoint3(0.0, 0.0, 0.0);
        return;
    }
    uint32_t i1 = 0;
    uint32_t i2 = 0;
    GetSegment(n, i1, i2);
    a = GetPoint(i1);
    b = GetPoint(i2);
}

void MultiFace::SetSegment(uint32_t n, uint32_t i1, uint32_t i2) {
    const uint64_t o = OffsetSegments() + uint64_t(kTailleSegment) * n;
    Ecrit32(o, i1);
    Ecrit32(o + 4, i2);
}

void MultiFace::GetFacette3(uint32_t n, uint32_t* trois) const {
    const uint64_t o = OffsetFacettes3() + uint64_t(kTailleFacette3) * n;
    for (int i = 0; i < 3; ++i)
        trois[i] = Lit32(o + 4 * i);
}

void MultiFace::GetFacette3(uint32_t n, XPoint3* trois) const {
    uint32_t i[3];
    GetFacette3(n, i);
    // A corner number beyond the point count comes out as the origin, through GetPoint.
    for (int k = 0; k < 3; ++k)
        trois[k] = GetPoint(i[k]);
}

void MultiFace::SetFacette3(uint32_t n, const uint32_t* trois) {
    const uint64_t o = OffsetFacettes3() + uint64_t(kTailleFacette3) * n;
    for (int i = 0; i < 3; ++i)
        Ecrit32(o + 4 * i, trois[i]);
    // The word behind the three indices is the facet's flag. Setting a facet clears it, so
    // SetFlag3 must come after SetFacette3.
    Ecrit32(o + 12, 0);
}

void MultiFace::GetFacette4(uint32_t n, uint32_t* quatre) const {
    const uint64_t o = OffsetFacettes4() + uint64_t(kTailleFacette4) * n;
    for (int i = 0; i < 4; ++i)
        quatre[i] = Lit32(o + 4 * i);
}

void MultiFace::GetFacette4(uint32_t n, XPoint3* quatre) const {
    uint32_t i[4];
    GetFacette4(n, i);
    for (int k = 0; k < 4; ++k)
        quatre[k] = GetPoint(i[k]);
}

void MultiFace::SetFacette4(uint32_t n, const uint32_t* quatre) {
    const uint64_t o = OffsetFacettes4() + uint64_t(kTailleFacette4) * n;
    for (int i = 0; i < 4; ++i)
        Ecrit32(o + 4 * i, quatre[i]);
    // As for triangles, the flag is cleared, here in the word behind four indices.
    Ecrit32(o + 16, 0);
}

uint32_t MultiFace::GetFlag3(uint32_t n) const {
    return Lit32(OffsetFacettes3() + uint64_t(kTailleFacette3) * n + 12);
}

uint32_t MultiFace::GetFlag4(uint32_t n) const {
    return Lit32(OffsetFacettes4() + uint64_t(kTailleFacette4) * n + 16);
}

void MultiFace::SetFlag3(uint32_t n, uint32_t flag) {
    Ecrit32(OffsetFacettes3() + uint64_t(kTailleFacette3) * n + 12, flag);
}

void MultiFace::SetFlag4(uint32_t n, uint32_t flag) {
    Ecrit32(OffsetFacettes4() + uint64_t(kTailleFacette4) * n + 16, flag);
}

XPoint3 MultiFace::GetCentre() const {
    if (fNbPoint == 0)
        return XPoint3(0.0, 0.0, 0.0);
    // Averages the offsets from the first point, which keeps precision when the mesh lies far from
    // the origin. For x = 10, 12 and 17 the offsets add up to 9, a third of which is 3, giving 13.
    const XPoint3 premier = GetPoint(0);
    XVecteur3 somme(0.0, 0.0, 0.0);
    for (uint32_t i = 1; i < fNbPoint; ++i)
        somme += GetPoint(i) - premier;
    return premier + somme / double(fNbPoint);
}

// Checks that each index of a segment or facet names an existing point. An empty mesh passes, and
// coinciding corners are accepted.
bool MultiFace::IsCoherent() const {
    for (uint32_t n = 0; n < fNbSegment; ++n) {
        uint32_t a = 0;
        uint32_t b = 0;
        GetSegment(n, a, b);
        if (a >= fNbPoint || b >= fNbPoint)
            return false;
    }
    for (uint32_t n = 0; n < fNbFacette3; ++n) {
        uint32_t i[3];
        GetFacette3(n, i);
        for (uint32_t k : i)
            if (k >= fNbPoint)
                return false;
    }
    for (uint32_t n = 0; n < fNbFacette4; ++n) {
        uint32_t i[4];
        GetFacette4(n, i);
        for (uint32_t k : i)
            if (k >= fNbPoint)
                return false;
    }
    return true;
}

// --- attributes ---

void MultiFace::SetTexture(int16_t lineType) {
    // An unchanged value returns early, so the display list flag is raised just for a real change.
    if (lineType == fTexture)
        return;
    FlagON(ElemFlag::kListeGL);
    fTexture = lineType;
}

void MultiFace::SetEpaisseur(int16_t weight) {
    if (weight == fEpaisseur)
        return;
    FlagON(ElemFlag::kListeGL);
    fEpaisseur = weight;
}

// --- file ---

int16_t MultiFace::Write(TKivFile* file) {
    // The order here is the one Read expects: base part, attributes, the four counts, points,
    // segments, triangles, quads. Error codes are combined and writing goes on after a failure, so
    // a nonzero answer means the record is unusable. Facet flags are not written.
    int16_t err = Element3D::Write(file);
    err |= file->Write(fTexture);
    err |= file->Write(fEpaisseur);
    err |= file->Write(fTypeMF);
    err |= file->Write(fNbPoint);
    err |= file->Write(fNbSegment);
    err |= file->Write(fNbFacette3);
    err |= file->Write(fNbFacette4);
    // The points as stored: what the database's transform shows (a
    // placement, a projection) is no part of the record.
    for (uint32_t n = 0; n < fNbPoint; ++n) {
        const XPoint3 p = GetPointStocke(n);
        err |= file->Write(&p, 1);
    }
    for (uint32_t n = 0; n < fNbSegment; ++n) {
        uint32_t a = 0;
        uint32_t b = 0;
        GetSegment(n, a, b);
        err |= file->Write(a);
        err |= file->Write(b);
    }
    for (uint32_t n = 0; n < fNbFacette3; ++n) {
        uint32_t i[3];
        GetFacette3(n, i);
        for (uint32_t k : i)
            err |= file->Write(k);
    }
    for (uint32_t n = 0; n < fNbFacette4; ++n) {
        uint32_t i[4];
        GetFacette4(n, i);
        for (uint32_t k : i)
            err |= file->Write(k);
    }
    return err;
}

namespace {

// Reads the arrays of a mesh whose counts are set and fit its room; the
// indices are 32-bit or 16-bit words in the file.
template <class Indice>
int16_t LireTableaux(MultiFace& m, TKivFile* file) {
    int16_t err = 0;
    // Reads one index of the file's width and widens it to 32 bits; a failure goes into the shared
    // err, which stops the loops below.
    auto indice = [&]() -> uint32_t {
        Indice v = 0;
        err |= file->Read(&v);
        return uint32_t(v);
    };
    // The loops run on the mesh's own counts, which the caller has set after checking them against
    // the room.
    for (uint32_t n = 0; n < m.GetNbPoint() && err == 0; ++n) {
        XPoint3 p;
        err |= file->Read(&p, 1);
        m.SetPoint(n, p);
    }
    for (uint32_t n = 0; n < m.GetNbSegment() && err == 0; ++n) {
        const uint32_t a = indice();
        const uint32_t b = indice();
        m.SetSegment(n, a, b);
    }
    for (uint32_t n = 0; n < m.GetNbFacette3() && err == 0; ++n) {
        uint32_t i[3];
        for (uint32_t& k : i)
            k = indice();
        m.SetFacette3(n, i);
    }
    for (uint32_t n = 0; n < m.GetNbFacette4() && err == 0; ++n) {
        uint32_t i[4];
        for (uint32_t& k : i)
            k = indice();
        m.SetFacette4(n, i);
    }
    return err;
}

}  // namespace

int16_t MultiFace::Read(TKivFile* file) {
    int16_t err = Element3D::Read(file);
    err |= file->Read(&fTexture);
    err |= file->Read(&fEpaisseur);
    err |= file->Read(&fTypeMF);
    // The counts go into a local array first, so a failed read or a refusal leaves the mesh's own
    // counts unchanged.
    uint32_t c[4] = {0, 0, 0, 0};
    for (uint32_t& n : c)
        err |= file->Read(&n);
    if (err != 0)
        return err;
    // Counts the record's room cannot hold are refused before anything is
    // written behind the fixed part.
    if (TailleSansHistorique(c[0], c[1], c[2], c[3]) > tailleMax)
        return -1;
    fNbPoint = c[0];
    fNbSegment = c[1];
    fNbFacette3 = c[2];
    fNbFacette4 = c[3];
    return LireTableaux<uint32_t>(*this, file);
}

int16_t MultiFace::Read151099(TKivFile* file) {
    int16_t err = Element3D::Read(file);
    // This record layout holds no line type or weight, so both are set to 0. Its counts and
    // indices are 16-bit words, hence the narrower reader at the end.
    fTexture = 0;
    fEpaisseur = 0;
    err |= file->Read(&fTypeMF);
    uint16_t c[4] = {0, 0, 0, 0};
    for (uint16_t& n : c)
        err |= file->Read(&n);
    if (err != 0)
        return err;
    if (TailleSansHistorique(c[0], c[1], c[2], c[3]) > tailleMax)
        return -1;
    fNbPoint = c[0];
    fNbSegment = c[1];
    fNbFacette3 = c[2];
    fNbFacette4 = c[3];
    return LireTableaux<uint16_t>(*this, file);
}

int16_t LireMultiFace151099(ElemBase* element, TKivFile* file) {
    return static_cast<MultiFace*>(element)->Read151099(file);
}

void MultiFace::DoNeedDiskSpace(int32_t& size) {
    Element3D::DoNeedDiskSpace(size);
    // Must agree with what Write stores. Facets take 12 and 16 bytes because their flags stay out
    // of the file. A box of 8 points, 12 segments and 6 quads needs 192 + 96 + 96 = 384 bytes
    // beyond the fixed part.
    const uint64_t propre = kTailleDisquePropre + 24 * uint64_t(fNbPoint) +
                            8 * uint64_t(fNbSegment) + 12 * uint64_t(fNbFacette3) +
                            16 * uint64_t(fNbFacette4);
    size += int32_t(propre);
}

// --- geometry ---

int16_t MultiFace::CalculEncombrement() {
    // The answer is 1 when a box was set. With nothing of any extent it is 0 and SetEncombrement
    // is not called.
    if (fNbPoint == 0)
        return 0;
    bool trouve = false;
    XPoint3 lo;
    XPoint3 hi;
    // Widens the box by one segment or facet. The first piece kept seeds both corners, so no
    // artificial starting value enters the box; points that no piece uses do not count.
    auto prendre = [&](const XPoint3* p, int32_t n) {
        if (TousEgaux(p, n))
            return;
        if (!trouve) {
            lo = hi = p[0];
            trouve = true;
        }
        for (int32_t i = 0; i < n; ++i)
            p[i].MAJLasso(lo, hi);
    };
    for (uint32_t n = 0; n < fNbSegment; ++n) {
        XPoint3 p[2];
        GetSegment(n, p[0], p[1]);
        prendre(p, 2);
    }
    for (uint32_t n = 0; n < fNbFacette3; ++n) {
        XPoint3 p[3];
        GetFacette3(n, p);
        prendre(p, 3);
    }
    for (uint32_t n = 0; n < fNbFacette4; ++n) {
        XPoint3 p[4];
        GetFacette4(n, p);
        prendre(p, 4);
    }
    if (!trouve)
        return 0;
    SetEncombrement(&lo, &hi);
    return 1;
}

bool MultiFace::EstVide() {
    // Added in 64 bits so that the sum of three large counts cannot wrap to 0. A mesh that has
    // pieces is still empty when its box shrinks to one point.
    if (uint64_t(fNbSegment) + fNbFacette3 + fNbFacette4 == 0)
        return true;
    XPoint3 lo;
    XPoint3 hi;
    GetEncombrement(&lo, &hi);
    return lo == hi;
}

int16_t MultiFace::ModifierElem(TMatrice4* m, unsigned char force) {
    Modified();
    Historique* h = nullptr;
    // A mesh with a history passes the matrix to it and leaves its points alone; force 1 moves the
    // points even then.
    if (force != 1 && GetHistorique(&h) == 0) {
        h->Modifier(m);
        return 1;
    }
    for (uint32_t n = 0; n < fNbPoint; ++n) {
        // Starts from the stored point, so the database's transform does not get baked into the
        // coordinates.
        XPoint3 p = GetPointStocke(n);
        m->Transforme(&p, 1);
        SetPoint(n, p);
    }
    return 1;
}

bool MultiFace::FaceContient(const XPoint3& P, const XPoint3* c, int32_t n) {
    // The normal gives the side against which each angle below is signed.
    XVecteur3 N = (c[0] - c[1]) ^ (c[1] - c[2]);
    // Aligned or repeated first corners give no reference side: a quad then
    // takes it from its next corners, and a face flat as a line encloses
    // nothing (the winding would otherwise take in every point seen at a
    // right angle or more from its edge).
    for (int32_t k = 1; N.EstVide() && k + 2 <= n; ++k)
        N = (c[k] - c[k + 1]) ^ (c[k + 1] - c[(k + 2) % n]);
    if (N.EstVide())
        return false;
    // Adds the signed angles under which P sees the edges. From the centre of a square the four
    // edges give 4 x 90 = 360 degrees, one turn, which is odd and so inside; from a point outside
    // in the plane they cancel to 0.
    double somme = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        const XPoint3& a = c[i];
        const XPoint3& b = c[i + 1 < n ? i + 1 : 0];
        const XVecteur3 v = (a - P) ^ (b - P);
        const double angle = Angle3Pt(&a, &P, &b).GetAngleDegres();
        somme += v.EstDeMemeSens(N) ? angle : -angle;
    }
    // Rounding lets a point a little off the plane count as inside: four angles of 60 degrees give
    // 240 / 360 = 0.67, which rounds to 1.
    return (arrondit(somme / 360.0) & 1) != 0;
}

double MultiFace::DistPtElem(XPoint3* p) {
    // Also the answer when no segment or facet has any extent, so callers see a huge distance, not
    // an error.
    double d = 2e20;
    for (uint32_t n = 0; n < fNbSegment; ++n) {
        XPoint3 a;
        XPoint3 b;
        GetSegment(n, a, b);
        if (a != b)
            DistancePt2Seg(*p, a, b, d);
    }
    for (uint32_t n = 0; n < fNbFacette3; ++n) {
        XPoint3 c[3];
        GetFacette3(n, c);
        if (TousEgaux(c, 3))
            continue;
        // The edges are measured first; a point that the face contains then brings the distance
        // down to 0, whatever its distance to the edges.
        for (int i = 0; i < 3; ++i)
            DistancePt2Seg(*p, c[i], c[(i + 1) % 3], d);
        if (FaceContient(*p, c, 3))
            d = 0.0;
    }
    for (uint32_t n = 0; n < fNbFacette4; ++n) {
        XPoint3 c[4];
        GetFacette4(n, c);
        if (TousEgaux(c, 4))
            continue;
        for (int i = 0; i < 4; ++i)
            DistancePt2Seg(*p, c[i], c[(i + 1) & 3], d);
        if (FaceContient(*p, c, 4))
            d = 0.0;
    }
    return d;
}

int16_t MultiFace::GetPt(XPoint3* out, uint32_t n) {
    if (n >= fNbPoint)
        return -1;
    *out = GetPoint(n);
    return 0;
}

void MultiFace::PointProche(XPoint3* p) {
    // The strict comparison below keeps the first of equally near points. A mesh without points
    // replaces *p with the origin.
    double meilleure = 2e20;
    XPoint3 resultat(0.0, 0.0, 0.0);
    for (uint32_t n = 0; n < fNbPoint; ++n) {
        const XPoint3 q = GetPoint(n);
        const double d = Distance(*p, q);
        if (d < meilleure) {
            meilleure = d;
            resultat = q;
        }
    }
    *p = resultat;
}

// --- drawing ---

int16_t MultiFace::DoExplosion(ProcAction& visitor) {
    // A generated part sends nothing to the visitor and still answers 0.
    if (Is(ElemFlag::kPartieGeneree))
        return 0;
    // The pen goes out before any piece it applies to. Negative attributes keep their sign bits:
    // -1 arrives as 0xFFFFFFFF.
    visitor.ActionPlume(uint32_t(int32_t(fTexture)), uint32_t(int32_t(fEpaisseur)),
                        GetCouleur(visitor.GetCouleurPropre()), GetPattern());
    for (uint32_t n = 0; n < fNbSegment; ++n) {
        XPoint3 a;
        XPoint3 b;
        GetSegment(n, a, b);
        if (a != b)
            visitor.ActionSeg(a, b);
    }
    for (uint32_t n = 0; n < fNbFacette3; ++n) {
        XPoint3 c[3];
        GetFacette3(n, c);
        if (TousEgaux(c, 3))
            continue;
        // The corner order decides the side: (0,0,0), (1,0,0), (1,1,0) gives (0,0,1), so corners
        // running anticlockwise face the viewer. The normal is sent before its facet.
        XVecteur3 N = (c[0] - c[1]) ^ (c[1] - c[2]);
        N.Normer(1.0);
        visitor.ActionNormal(N);
        visitor.ActionFac3(c[0], c[1], c[2]);
    }
    for (uint32_t n = 0; n < fNbFacette4; ++n) {
        XPoint3 c[4];
        GetFacette4(n, c);
        if (TousEgaux(c, 4))
            continue;
        XVecteur3 N = (c[0] - c[1]) ^ (c[1] - c[2]);
        N.Normer(1.0);
        visitor.ActionNormal(N);
        visitor.ActionFac4(c[0], c[1], c[2], c[3]);
    }
    return 0;
}

// Cuts the quads, and no other pieces, by the work plane. The caller must supply kNbPieceMax
// places; quads left once these are full are ignored.
int32_t MultiFace::CoupeFacettes4(TDessin* dessin, ElemSec* pieces) {
    DessinBDD* contexte = Contexte(dessin);
    if (contexte == nullptr)
        return 0;
    XPoint3 origine;
    XVecteur3 normale;
    contexte->GetPlanTravail(origine, normale);
    Section section;
    section.Init(origine, normale);
    int32_t compte = 0;
    for (uint32_t n = 0; n < fNbFacette4 && compte < kNbPieceMax; ++n) {
        XPoint3 c[4];
        GetFacette4(n, c);
        // The next free place moves on by what Coupe answers, so a quad answering 0 leaves its
        // place to the next one.
        compte += section.Coupe(c, pieces[compte], GetID(), 0);
    }
    return compte;
}

void MultiFace::Trace(TDessin* dessin) {
    if (!Is(ElemFlag::kAffichageEcran))
        return;
    DessinBDD* contexte = Contexte(dessin);
    if (contexte == nullptr)
        return;
    // A generated part selects no pen here and is drawn with the one already in use.
    if (!Is(ElemFlag::kPartieGeneree)) {
        int16_t type = 0;
        int16_t epaisseur = 0;
        // A simplified element keeps type and weight 0 and does not restart the dash pattern.
        if (!Is(ElemFlag::kSimplifie)) {
            type = fTexture;
            epaisseur = fEpaisseur;
            contexte->RestartDash();
        }
        const bool choisi = Is(ElemFlag::kSelection);
        contexte->SelectPen(type, epaisseur,
                            choisi ? GetServicesTrace().CouleurSelection() : GetCouleur(0));
        if (choisi && GetServicesTrace().BoiteSelection())
            TraceEncombrement(dessin);
    }
    if (!Is(ElemFlag::kPleinCercle)) {
        // The mode is switched for this drawing alone; the previous one is put back so that later
        // elements are not affected.
        const int16_t avant = contexte->SetModeMultiFace(1);
        contexte->DrawMultiFace(this);
        contexte->SetModeMultiFace(avant);
    } else {
        contexte->DrawMultiFace(this);
    }
    // The work plane traces are left out when the clip type is 1.
    if (contexte->GetTypeClip() != 1)
        TraceGreen(dessin);
}

void MultiFace::TraceGreen(TDessin* dessin) {
    DessinBDD* contexte = Contexte(dessin);
    if (contexte == nullptr)
        return;
    ElemSec pieces[kNbPieceMax];
    const int32_t n = CoupeFacettes4(dessin, pieces);
    int16_t type = 0;
    int16_t epaisseur = 0;
    uint32_t couleur = 0;
    // The pen in use is saved because the colours below replace it; the last line restores it.
    contexte->GetPen(type, epaisseur, couleur);
    const bool faceDeBloc = Is(ElemFlag::kPartieGeneree);
    if (faceDeBloc) {
        ElemBase* pere = Element(GetIDPere());
        // A generated part takes the work plane colour when its parent exists and is not selected.
        // Otherwise it keeps the current pen.
        if (pere != nullptr && !pere->Is(ElemFlag::kSelection))
            contexte->SelectPen(0, 0, GetServicesTrace().CouleurPlanTravail());
    } else {
        contexte->SelectPen(0, 0, GetServicesTrace().CouleurPlanTravail());
    }
    contexte->StartPath();
    for (int32_t i = 0; i < n; ++i)
        contexte->DrawSegTrav(&pieces[i].GetDebut(), &pieces[i].GetFin());
    if (Is(ElemFlag::kSelection)) {
        const uint32_t marque = GetServicesTrace().CouleurSelection();
        // Each trace of a selected mesh gets a marker at both ends.
        for (int32_t i = 0; i < n; ++i) {
            contexte->DrawMarker(&pieces[i].GetDebut(), 7, marque);
            contexte->DrawMarker(&pieces[i].GetFin(), 7, marque);
        }
        if (!faceDeBloc)
            contexte->SelectPen(0, 0, marque);
    }
    contexte->EndPath();
    contexte->SelectPen(type, epaisseur, couleur);
}

int16_t MultiFace::DoExplosionGreen(ProcDessin& visitor) {
    // The context is tested here because it is used directly further down to get the work plane.
    if (Is(ElemFlag::kPartieGeneree) || visitor.GetContexte() == nullptr)
        return 0;
    ElemSec pieces[kNbPieceMax];
    const int32_t n = CoupeFacettes4(visitor.GetDessin(), pieces);
    visitor.ActionPlume(0, 0, GetServicesTrace().CouleurPlanTravail(), GetPattern());
    for (int32_t i = 0; i < n; ++i)
        visitor.ActionSeg(pieces[i].GetDebut(), pieces[i].GetFin());
    XPoint3 origine;
    XVecteur3 normale;
    visitor.GetContexte()->GetPlanTravail(origine, normale);
    Section section;
    section.Init(origine, normale);
    const XPlan& plan = section.GetPlan();
    // Segments lying in the work plane are sent as well as the cuts. Both ends must be in the
    // plane, so a segment that just crosses it adds nothing.
    for (uint32_t k = 0; k < fNbSegment; ++k) {
        XPoint3 a;
        XPoint3 b;
        GetSegment(k, a, b);
        if (a != b && plan.Contient(a) && plan.Contient(b))
            visitor.ActionSeg(a, b);
    }
    return 0;
}

int16_t MultiFace::CoupeGreen(TDessin* dessin) {
    unsigned char coupe = 0;
    // The visitor receives the address of coupe and reports through it while DoExplosionGreen
    // sends it the traces, so the value is read after that call.
    PAInGreen test(dessin, &coupe);
    DoExplosionGreen(test);
    return coupe;
}
