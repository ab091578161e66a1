// Snap and display preferences: the snap and construction-history switches
// that the snapping of every click consults, the display switches with the
// forced drawing colour, and the drawing mode given to new views.
#pragma once

#include <cstdint>

#include "foundation/TObject.h"
#include "values/EValue.h"
#include "values/ElemParam.h"

class TKivFile;

// Empty base of the tool parameter blocks (the snap switches, the drawing
// grid). Stores nothing: Read and Write give -1.
class FoncParam : public TObject {
public:
    FoncParam() = default;
    virtual ~FoncParam() = default;
    FoncParam(const FoncParam&) = default;
    FoncParam& operator=(const FoncParam&) = default;

    virtual int16_t Read(TKivFile*) { return -1; }
    virtual int16_t Write(TKivFile*) { return -1; }
    virtual void DoNeedDiskSpace(int32_t&) {}
};

// Fifteen switches, numbered 0 to 14.
class PrefSnap : public FoncParam {
public:
    enum : int {
        kHist = 0,           // construction history
        kSnap = 1,
        kXSnap = 2,
        kOSnap = 3,
        kSnapExtremite = 4,  // end points
        kLSnap = 5,
        kPSnap = 6,
        kSnap7 = 7,
        kSnapGreen1 = 8,     // the two work-plane snaps
        kSnapGreen2 = 9,
        kZSnap = 10,         // heights
        kSnap11 = 11,
        kFlye = 12,          // 'flye'
        kAutoHist = 13,      // automatic construction history
        kVSnap = 14,
        kNbSwitches = 15,
    };

    PrefSnap();

    // The ten stored switches, one byte each: 0 to 6, 10, 12, 13.
    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    void DoNeedDiskSpace(int32_t& size) override;
    template <class V>
    void Parcourt(V& v);

    // Switches 0 to 6 from bits 0 to 6, 10 from bit 7, 7 from bit 8, 11 from
    // bit 9, 8 from bit 10, 9 from bit 11 and 14 from bit 12; 12 and 13 stay.
    int16_t IPrefSnap(uint32_t mask);

    void SwapHist() { Swap(kHist); }
    void SwapSnap() { Swap(kSnap); }
    void SwapXSnap() { Swap(kXSnap); }
    void SwapOSnap() { Swap(kOSnap); }
    void SwapSnapExtremite() { Swap(kSnapExtremite); }
    void SwapLSnap() { Swap(kLSnap); }
    void SwapPSnap() { Swap(kPSnap); }
    void SwapSnapGreen1() { Swap(kSnapGreen1); }
    void SwapSnapGreen2() { Swap(kSnapGreen2); }
    void SwapZSnap() { Swap(kZSnap); }
    void SwapAutoHist() { Swap(kAutoHist); }
    void SwapVSnap() { Swap(kVSnap); }

    uint8_t fSwitch[kNbSwitches];

private:
    void Swap(int n) { fSwitch[n] = fSwitch[n] == 0 ? 1 : 0; }
};

// Display switches and the forced drawing colour.
class PrefAff : public TObject {
public:
    PrefAff();
    KIV_PARAM_OPERATIONS

    int32_t fEntiers[12];     // stored and read back; nothing else uses them
    uint8_t fRedessine;       // 'auto' redraw at once after a change of display of an element kind
    uint8_t fForceCouleur;    // 'fcol' draw everything in the forced colour
    EULong fCouleur;          // 'coul' the forced colour, read without conversion
};

// The drawing mode a document gives its views when it makes them.
class PrefDess : public TObject {
public:
    PrefDess();
    KIV_PARAM_OPERATIONS

    int32_t fMode;
};
