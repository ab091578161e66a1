// The insertion-point picker: one of the 27 reference points of a box
// (corners, edge middles, face centres, the centre), item 27 the origin of
// the axes; chosen on a small axonometric drawing of a box, 120 x 100
// pixels, each point a 3 x 3 square. The face shows the number, "+" for the
// origin.
#pragma once

#include <cstdint>

#include "geometry/PtVecX2.h"
#include "interface/BPopItem.h"

class BInsertPt : public BPopItem {
public:
    static constexpr uint32_t kNbPoints = 28;

    BInsertPt();

    // One column of 27 rows of 3 x 3 cells, no automatic flag.
    void InitInsertPt(uint32_t courant, BItemProc callback, EValue* value);

    QSize GetPopViewSize() override { return QSize(120, 100); }
    // The 3 x 3 square about the item's centre.
    QRect GetItemRect(uint32_t item) override;
    // The first square that holds the point, edges included; else the
    // hovered item.
    uint32_t GetItem(QPoint point) override;
    void DrawItem(TDessin* dessin, uint32_t item, double w, double h) override;
    void DrawPopupView(TDessin* dessin) override;

    // The centres as the grid was last drawn (grid view pixels).
    const XPoint2& GetCentre(uint32_t item) const { return fCentres[item < kNbPoints ? item : 0]; }

protected:
    void DrawFace(TDessin* dessin, double w, double h) override;

private:
    XPoint2 fCentres[kNbPoints];
};
