// A disclosure triangle that folds a part of its window away: the view of
// the triangle's enclosing view whose identifier is the triangle's plus one
// (a triangle 'dis1' folds 'dis2'). Folding shrinks the window by the
// part's height and moves up whatever lies below the part's top; unfolding
// gives the template's layout back. The template's text "closed" makes the
// triangle start folded.
#pragma once

#include <cstdint>

#include "platform/qt/TControl.h"

class TKiVDisclosureTriangle : public kiv::qt::TDisclosureTriangle {
public:
    TKiVDisclosureTriangle();

    void SetText(const std::string& text) override;
    // The part it folds, or none.
    kiv::qt::TView* GetModifiedView() const;
    // Takes the part's size as its open size; folds it at once when the
    // triangle is closed.
    void DoPostCreate(kiv::qt::TDocument* document) override;
    // A click that turned the triangle over folds or unfolds the part.
    void DoEvent(int16_t eventNumber) override;
    void ChangeSize(unsigned char open);

    int32_t OpenHeight() const { return fHauteur; }
    int32_t OpenWidth() const { return fLargeur; }

private:
    int32_t fHauteur = 0;
    int32_t fLargeur = 0;
};
