// Settings of the document's drawing grid: where its points lie in the work
// plane (rectangular, triangular, polar, or read from a point file), whether
// it is shown and whether clicks snap to it. Stored with the document
// preferences; the point file's name and the point list live only until the
// document is closed.
#pragma once

#include <cstdint>

#include "foundation/TFileName.h"
#include "foundation/Table.h"
#include "values/ELBDD.h"
#include "values/EValue.h"
#include "values/PrefSnap.h"

class TKivFile;

class Trame : public FoncParam {
public:
    enum : int32_t {
        kRectangulaire = 1,
        kTriangulaire = 2,
        kPolaire = 3,
        kListePoints = 4,
    };
    // Bytes of one entry of the point list (a 3D point in doubles).
    static constexpr int32_t kTaillePoint = 24;

    Trame();
    ~Trame() override;
    Trame(const Trame&) = delete;
    Trame& operator=(const Trame&) = delete;

    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    void DoNeedDiskSpace(int32_t& size) override;
    template <class V>
    void Parcourt(V& v);

    // Inverts the snapping switch.
    void SwapTrame() { fCalage = fCalage == 0 ? 1 : 0; }

    ELBDD fOrigineU;          // 'orix'
    ELBDD fOrigineV;          // 'oriy'
    EULong fCouleur;          // 'coul' pen colour of the grid points
    uint8_t fVisible;         // 'agrd' the grid is drawn
    EULong fNombre;           // 'rayo' steps drawn on each side of the origin, or rings
    EAngle fAngle;            // 'angl' turn of the grid's axes from the work plane's
    uint8_t fCalage;          // 'GRID' clicks snap to the grid
    int32_t fGenre;           // 'gri1' to 'gri4'
    EULBDD fPasU;             // 'grdx'
    EULBDD fPasV;             // 'grdy'
    EULBDD fPasReserve;       // stored, no other use
    EULBDD fPasTriangle;      // 'grdd'
    EAngle fPasAngulaire;     // 'grda'
    EULBDD fPasRadial;        // 'grdr'
    TFileName fFichierPoints; // the point file of kind 4, not stored
    Table fPoints;            // kind 4 points in database coordinates, not stored
    EShort fCourtReserve;     // stored, no other use
};
