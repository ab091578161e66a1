/*
 * Holds the starting values, file transfers and mask loading of the snap, display and drawing-mode
 * preferences. Each class names its stored members once in Parcourt; LireParam, EcrireParam and
 * MesurerParam run it with different visitors, so changing that list changes reading, writing and
 * size together.
 */
#include "values/PrefSnap.h"

#include "values/ParamFichier.h"
#include "values/ParamServices.h"

// ---------------------------------------------------------------- PrefSnap

PrefSnap::PrefSnap() : fSwitch{} {
    fSwitch[kSnapExtremite] = 1;
    fSwitch[kFlye] = 1;
    fSwitch[kAutoHist] = 1;
}

template <class V>
void PrefSnap::Parcourt(V& v) {
    // Takes seven neighbouring bytes from kHist on, so the enum values 0 to 6 must keep their
    // places. The block takes ten bytes in all; switches 7, 8, 9, 11 and 14 are not stored and
    // keep their values through a Read.
    v.Octets(&fSwitch[kHist], 7);  // 0 to 6
    v.Octets(&fSwitch[kZSnap], 1);
    v.Octets(&fSwitch[kFlye], 1);
    v.Octets(&fSwitch[kAutoHist], 1);
}

int16_t PrefSnap::Read(TKivFile* file) { return kiv::values::LireParam(*this, file); }
int16_t PrefSnap::Write(TKivFile* file) { return kiv::values::EcrireParam(*this, file); }
void PrefSnap::DoNeedDiskSpace(int32_t& size) { kiv::values::MesurerParam(*this, size); }

int16_t PrefSnap::IPrefSnap(uint32_t mask) {
    // Yields exactly 0 or 1 per bit. A mask of 0x90 has bits 4 and 7 set, so it turns on switches
    // 4 and 10 and clears the others it covers.
    auto bit = [mask](int n) -> uint8_t { return (mask >> n) & 1u; };
    for (int i = 0; i <= 6; ++i) fSwitch[i] = bit(i);
    fSwitch[kZSnap] = bit(7);
    fSwitch[kSnap7] = bit(8);
    fSwitch[kSnap11] = bit(9);
    fSwitch[kSnapGreen1] = bit(10);
    fSwitch[kSnapGreen2] = bit(11);
    fSwitch[kVSnap] = bit(12);
    return 0;
}

// ---------------------------------------------------------------- PrefAff

PrefAff::PrefAff() : fEntiers{}, fRedessine(1), fForceCouleur(0) {
    fCouleur = EULong(kiv::values::CouleurPalette(0));
}

template <class V>
void PrefAff::Parcourt(V& v) {
    for (int32_t& e : fEntiers) v.Entier(e);
    v.Octets(&fRedessine, 1);
    v.Octets(&fForceCouleur, 1);
    v.Valeur(fCouleur);
}

int16_t PrefAff::Read(TKivFile* file) { return kiv::values::LireParam(*this, file); }
int16_t PrefAff::Write(TKivFile* file) { return kiv::values::EcrireParam(*this, file); }
void PrefAff::DoNeedDiskSpace(int32_t& size) { kiv::values::MesurerParam(*this, size); }

// ---------------------------------------------------------------- PrefDess

PrefDess::PrefDess() : fMode(1) {}

template <class V>
void PrefDess::Parcourt(V& v) {
    v.Entier(fMode);
}

int16_t PrefDess::Read(TKivFile* file) { return kiv::values::LireParam(*this, file); }
int16_t PrefDess::Write(TKivFile* file) { return kiv::values::EcrireParam(*this, file); }
void PrefDess::DoNeedDiskSpace(int32_t& size) { kiv::values::MesurerParam(*this, size); }
