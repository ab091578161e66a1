// Transfers shared by the parameter blocks. Each block lists its stored
// members once, in file order, in a template `Parcourt(V&)`; the reader, the
// writer and the size counter below walk that one list, so that Read, Write
// and DoNeedDiskSpace cannot disagree on order or size.
#pragma once

#include <cstdint>

#include "foundation/TKivFile.h"
#include "values/EValue.h"

namespace kiv::values {

inline constexpr double kPi = 3.141592653589793;

// An angle in degrees, in radians.
constexpr double Radians(double degres) { return degres / 180.0 * kPi; }

// Reads the members; the OR of their results.
struct LecteurParam {
    TKivFile* file;
    int16_t err = 0;

    // A typed value, a flag set or any member with its own stored form.
    template <class T>
    void Valeur(T& v) { err |= v.Read(file); }
    // A colour: a palette index of an older file is converted.
    void Couleur(EULong& v) { err |= file->ReadEColor(&v); }
    void Octets(uint8_t* p, int n) {
        for (int i = 0; i < n; ++i) err |= file->Read(static_cast<unsigned char*>(&p[i]));
    }
    void Court(int16_t& v) { err |= file->Read(&v); }
    void Entier(int32_t& v) { err |= file->Read(&v); }
    void Cadre(CLongRect_AC& r) { err |= file->Read(&r); }
};

struct EcrivainParam {
    TKivFile* file;
    int16_t err = 0;

    template <class T>
    void Valeur(T& v) { err |= v.Write(file); }
    void Couleur(EULong& v) { err |= v.Write(file); }
    void Octets(const uint8_t* p, int n) {
        for (int i = 0; i < n; ++i) err |= file->Write(static_cast<unsigned char>(p[i]));
    }
    void Court(int16_t v) { err |= file->Write(v); }
    void Entier(int32_t v) { err |= file->Write(v); }
    void Cadre(const CLongRect_AC& r) { err |= file->Write(r); }
};

struct MesureurParam {
    int32_t& size;

    template <class T>
    void Valeur(T& v) { v.DoNeedDiskSpace(size); }
    void Couleur(EULong& v) { v.DoNeedDiskSpace(size); }
    void Octets(const uint8_t*, int n) { size += n; }
    void Court(int16_t) { size += 2; }
    void Entier(int32_t) { size += 4; }
    void Cadre(const CLongRect_AC&) { size += 16; }
};

// The three operations of a block B over its member list; a block without
// file gives -1 and transfers nothing.
template <class B>
int16_t LireParam(B& bloc, TKivFile* file) {
    if (file == nullptr) return -1;
    LecteurParam v{file};
    bloc.Parcourt(v);
    return v.err;
}

template <class B>
int16_t EcrireParam(B& bloc, TKivFile* file) {
    if (file == nullptr) return -1;
    EcrivainParam v{file};
    bloc.Parcourt(v);
    return v.err;
}

template <class B>
void MesurerParam(B& bloc, int32_t& size) {
    MesureurParam v{size};
    bloc.Parcourt(v);
}

}  // namespace kiv::values

// Read, Write and DoNeedDiskSpace of a block that derives from no other
// stored block: its own member list only.
#define KIV_PARAM_TRANSFERTS_SIMPLES(Bloc)                                                    \
    int16_t Bloc::Read(TKivFile* file) { return kiv::values::LireParam(*this, file); }       \
    int16_t Bloc::Write(TKivFile* file) { return kiv::values::EcrireParam(*this, file); }    \
    void Bloc::DoNeedDiskSpace(int32_t& size) { kiv::values::MesurerParam(*this, size); }
