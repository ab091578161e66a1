// The construction history of an element: the function number of the
// command that built it, its constrained points and its real parameters. It
// lies in the element's own record right behind the class's fixed part.
//
// In memory the three counts are followed by 4 bytes of padding, then the
// points (sizeof(PntC) each) and the parameters (8 bytes each), all on 8-byte
// boundaries; the stored form is 12 + 68 x points + 8 x parameters bytes.
// Points and parameters are numbered from 1.
#pragma once

#include <cstdint>

#include "database/PntC.h"

class BaseDD;
class TKivFile;
class TMatrice4;

class alignas(8) Historique {
public:
    Historique() : fNbPntC(0), fNumFonction(0), fNbParam(0), fPad(0) {}

    // Memory bytes of a history of that many points and parameters; 0 when
    // the counts are too large to be held.
    static uint32_t TailleMemoire(uint32_t nbPntC, uint32_t nbParam) {
        if (nbPntC > kMaxCompte || nbParam > kMaxCompte)
            return 0;
        return uint32_t(sizeof(Historique)) + uint32_t(sizeof(PntC)) * nbPntC + 8u * nbParam;
    }
    // Stored bytes of a history of that many points and parameters.
    static uint32_t TailleDisque(uint32_t nbPntC, uint32_t nbParam) {
        return 12u + uint32_t(PntC::kTailleDisque) * nbPntC + 8u * nbParam;
    }
    // Most points or parameters a history holds.
    static constexpr uint32_t kMaxCompte = 1u << 20;

    void Init(uint32_t numFonction, uint32_t nbPntC, uint32_t nbParam);
    // Memory size.
    uint32_t GetTaille() const { return TailleMemoire(fNbPntC, fNbParam); }
    // Adds the stored size.
    void DoNeedDiskSpace(int32_t& size) const;

    uint32_t GetNumFonction() const { return fNumFonction; }
    void SetNumFonction(uint32_t n) { fNumFonction = n; }
    uint32_t GetNbPntC() const { return fNbPntC; }
    uint32_t GetNbParam() const { return fNbParam; }

    int16_t GetPntCPtr(PntC** out, uint32_t n);
    int16_t SetPntC(const PntC& p, uint32_t n);
    int16_t GetParam(double* out, uint32_t n) const;
    int16_t SetParam(double x, uint32_t n);
    int16_t GetPt(XPoint3* out, uint32_t n, BaseDD* base);
    int16_t GetVec(XVecteur3* out, uint32_t n);
    int16_t Modifier(const TMatrice4* m);

    // Writes the stored form.
    int16_t Write(TKivFile* file);
    // Reads the stored form into this history, which has `room` bytes of
    // memory behind its start: counts that do not fit, or that the file
    // cannot hold, answer -39 (end of file) or -1 and leave the counts at 0.
    int16_t Read(TKivFile* file, uint32_t room);

    PntC* Points() { return reinterpret_cast<PntC*>(reinterpret_cast<char*>(this) + sizeof(Historique)); }
    double* Params() {
        return reinterpret_cast<double*>(reinterpret_cast<char*>(Points()) + sizeof(PntC) * fNbPntC);
    }

private:
    uint32_t fNbPntC;
    uint32_t fNumFonction;
    uint32_t fNbParam;
    uint32_t fPad;
};
