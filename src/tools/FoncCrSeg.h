// The segment tools: a segment between two clicks, or a bundle of parallel
// lines; a segment of fixed length from a click or centred between two; a
// single parallel line; and a ladder of parallel lines joined at their ends.
// Every segment is built from its construction history, as any element.
#pragma once

#include "tools/FonctionT.h"

class PntC;
class SegParam;

class FoncCrSeg : public FonctionT {
public:
    explicit FoncCrSeg(int16_t commande);

    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;
    // "A" and "a": the next alignment of the parallel lines (1, 2, 3, 1 ...).
    void SwapParam1() override;

    // Builds, registers and draws one segment of the tool's command from c1
    // to c2 (undo 1: an undo snapshot first), inside the caller's drawing
    // pass; its identifier, 0 when none was made.
    uint32_t TraiterSegment(const PntC& c1, const PntC& c2, unsigned char undo);
    // The i-th parallel (a2, b2) of the line a-b, by the segment settings'
    // number of lines, spacing and alignment.
    void SegmentParallele(const XPoint3& a, const XPoint3& b, XPoint3* a2, XPoint3* b2, uint32_t i);

protected:
    SegParam* GetSegParam() const;
    // The document keeps construction histories.
    bool AvecHistorique() const;
    // A constrained point resolved against the database.
    XPoint3 Resoudre(const PntC& c) const;
    // Draws the family of element id in a drawing pass of its own.
    void TracerElement(uint32_t id);
};

// A free constrained point at p.
PntC PntCLibre(const XPoint3& p);
