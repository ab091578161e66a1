/*
 * Keeps a history as a 16-byte header followed in the same memory by its points and then its
 * parameters. The place of the parameters depends on the point count, so that count must be right
 * before Params() is used. Accessors check the 1-based number and answer -1 outside the range.
 * Read has a quick path for a history wholly in the read buffer and a stepwise one for the rest,
 * and both set the counts last.
 */
#include "database/Historique.h"

#include <cstring>
#include <new>

#include "foundation/TKivFile.h"
#include "platform/DataFork.h"

static_assert(sizeof(Historique) == 16, "the history header keeps the points on 8-byte boundaries");
// The parameters start right behind the last point, so a point size off a multiple of 8 would
// misalign the doubles.
static_assert(sizeof(PntC) % 8 == 0, "constrained points keep 8-byte boundaries");

// Sets the header only; the points and parameters keep whatever the memory held until they are
// set.
void Historique::Init(uint32_t numFonction, uint32_t nbPntC, uint32_t nbParam) {
    fNumFonction = numFonction;
    fNbPntC = nbPntC;
    fNbParam = nbParam;
    fPad = 0;
}

void Historique::DoNeedDiskSpace(int32_t& size) const {
    size += static_cast<int32_t>(TailleDisque(fNbPntC, fNbParam));
}

int16_t Historique::GetPntCPtr(PntC** out, uint32_t n) {
    if (n == 0 || n > fNbPntC)
        return -1;
    // A null `out` turns the call into a test that the point exists. The pointer leads into the
    // element's own record and is good only while that record stays in place.
    if (out != nullptr)
        *out = Points() + (n - 1);
    return 0;
}

int16_t Historique::SetPntC(const PntC& p, uint32_t n) {
    if (n == 0 || n > fNbPntC)
        return -1;
    Points()[n - 1] = p;
    return 0;
}

int16_t Historique::GetParam(double* out, uint32_t n) const {
    if (n == 0 || n > fNbParam)
        return -1;
    // Params() has no const form; the cast is used for reading only.
    if (out != nullptr)
        *out = const_cast<Historique*>(this)->Params()[n - 1];
    return 0;
}

int16_t Historique::SetParam(double x, uint32_t n) {
    if (n == 0 || n > fNbParam)
        return -1;
    Params()[n - 1] = x;
    return 0;
}

int16_t Historique::GetPt(XPoint3* out, uint32_t n, BaseDD* base) {
    if (n == 0 || n > fNbPntC)
        return -1;
    return Points()[n - 1].GetPt(out, base);
}

int16_t Historique::GetVec(XVecteur3* out, uint32_t n) {
    if (n == 0 || n > fNbPntC)
        return -1;
    return Points()[n - 1].GetVec(out);
}

int16_t Historique::Modifier(const TMatrice4* m) {
    // Answers 0 when there was nothing to transform. The parameters are left as they are in either
    // case.
    if (fNbPntC == 0)
        return 0;
    for (uint32_t i = 0; i < fNbPntC; ++i)
        Points()[i].Modifier(m);
    return 1;
}

int16_t Historique::Write(TKivFile* file) {
    // The stored order is point count, function number, parameter count, which is not the argument
    // order of Init. Read relies on it at offsets 0, 4 and 8.
    int16_t err = file->Write(fNbPntC);
    err |= file->Write(fNumFonction);
    err |= file->Write(fNbParam);
    for (uint32_t i = 0; i < fNbPntC; ++i)
        err |= Points()[i].Write(file);
    for (uint32_t i = 0; i < fNbParam; ++i)
        err |= file->Write(Params()[i]);
    return err;
}

int16_t Historique::Read(TKivFile* file, uint32_t room) {
    // A history that the read buffer holds whole, with counts that fit its
    // room, is decoded in one pass; any other goes the careful way below,
    // from the same place.
    if (const unsigned char* p = file->Regarder(12)) {
        const uint32_t nbPntC = TKivFile::U32(p);
        const uint32_t nbParam = TKivFile::U32(p + 8);
        // Zero means a count above kMaxCompte. It must be tested apart, since 0 would pass the
        // comparison with `room`.
        const uint32_t need = TailleMemoire(nbPntC, nbParam);
        if (need != 0 && need <= room) {
            // With both counts at most 1048576 the stored size stays below 80 million, so the cast
            // cannot overflow. Two points and one parameter take 12 + 136 + 8 = 156 bytes.
            const int32_t stored = int32_t(TailleDisque(nbPntC, nbParam));
            if (const unsigned char* q = file->Prendre(stored)) {
                fNumFonction = TKivFile::U32(p + 4);
                PntC* points = Points();
                q += 12;
                for (uint32_t i = 0; i < nbPntC; ++i, q += PntC::kTailleDisque) {
                    ::new (static_cast<void*>(points + i)) PntC();
                    points[i].Decoder(q);
                }
                // Worked out from the local count because Params() would use fNbPntC, which is not
                // set yet.
                double* params = reinterpret_cast<double*>(points + nbPntC);
                for (uint32_t i = 0; i < nbParam; ++i, q += 8)
                    params[i] = TKivFile::F64(q);
                fNbPntC = nbPntC;
                fNbParam = nbParam;
                return 0;
            }
        }
    }
    uint32_t nbPntC = 0;
    uint32_t numFonction = 0;
    uint32_t nbParam = 0;
    int16_t err = 0;
    if (const unsigned char* p = file->Prendre(12)) {
        nbPntC = TKivFile::U32(p);
        numFonction = TKivFile::U32(p + 4);
        nbParam = TKivFile::U32(p + 8);
    } else {
        err = file->Read(&nbPntC);
        err |= file->Read(&numFonction);
        err |= file->Read(&nbParam);
        if (err != 0)
            return err;
    }
    // Counts are trusted only once the file holds them and the record has
    // room for them.
    int64_t stored = int64_t(nbPntC) * PntC::kTailleDisque + int64_t(nbParam) * 8;
    // The size is computed in 64 bits because the counts are still unchecked: 4294967295 points of
    // 68 bytes would wrap in 32 bits.
    if (file->CheckLength(stored) != 0)
        return kiv::platform::eofErr;
    uint32_t need = TailleMemoire(nbPntC, nbParam);
    if (need == 0 || need > room)
        return -1;
    // The counts stay at 0 while the contents are decoded, so a read that fails midway leaves an
    // empty history instead of half-read points.
    fNbPntC = 0;
    fNbParam = 0;
    fNumFonction = numFonction;
    PntC* points = Points();
    double* params = reinterpret_cast<double*>(reinterpret_cast<char*>(points) + sizeof(PntC) * nbPntC);
    // The points and parameters decoded where the read buffer holds them
    // whole (the file holds them: checked above).
    if (const unsigned char* p = file->Prendre(static_cast<int32_t>(stored))) {
        for (uint32_t i = 0; i < nbPntC; ++i) {
            ::new (static_cast<void*>(points + i)) PntC();
            points[i].Decoder(p + std::size_t(PntC::kTailleDisque) * i);
        }
        const unsigned char* q = p + std::size_t(PntC::kTailleDisque) * nbPntC;
        for (uint32_t i = 0; i < nbParam; ++i)
            params[i] = TKivFile::F64(q + 8 * std::size_t(i));
        fNbPntC = nbPntC;
        fNbParam = nbParam;
        return 0;
    }
    // Each point is constructed in the raw record memory before it is read, and the first error
    // ends the loop.
    for (uint32_t i = 0; i < nbPntC && err == 0; ++i) {
        ::new (static_cast<void*>(points + i)) PntC();
        err |= points[i].Read(file);
    }
    for (uint32_t i = 0; i < nbParam && err == 0; ++i)
        err |= file->Read(params + i);
    if (err != 0)
        return err;
    // Only now do the points and parameters become reachable through the accessors.
    fNbPntC = nbPntC;
    fNbParam = nbParam;
    return 0;
}
