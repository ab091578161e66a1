// The tools that edit dimensions: moving a dimension's text (1509), putting
// texts back in their place (1510: one dimension by a click, every linear
// dimension inside a lasso by a drag), deleting a point of a chain (1515)
// and turning linear dimensions over (1519). A dimension built from a
// construction history is its history's to change: the click forms refuse
// it with message 157 and the lasso skips it.
#pragma once

#include <cstdint>

#include "tools/FonctionT.h"

class Cotation;

// Rejects every element that is not a linear dimension.
bool CotationLSeul(ElemBase* e);

class FoncDepTextCot : public FonctionT {
public:
    FoncDepTextCot();

    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    // Moves the dimension's text from the grab point to the new point: the
    // text of a linear dimension's sub-dimension nearest the grab point
    // (along the line only while Option is down), or the angular
    // dimension's text. 0, or 255 for any other element.
    static int16_t RecalculCote(Cotation* c, const XPoint3& prise, const XPoint3& nouveau);

    uint32_t GetCible() const { return fCible; }

private:
    uint32_t fCible = 0;
};

class FoncCentreTextCot : public FonctionT {
public:
    FoncCentreTextCot();

    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

private:
    int16_t Lasso(const XPoint3& a, const XPoint3& b);
};

class FoncSupSousCot : public FonctionT {
public:
    FoncSupSousCot();

    int16_t Do() override;
};

class FoncRetournerCot : public FonctionT {
public:
    FoncRetournerCot();

    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    uint32_t GetCible() const { return fCible; }

private:
    uint32_t fCible = 0;
};
