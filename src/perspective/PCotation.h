// PCotation: the transform of the database a dimension belongs to, under
// which a perspective face result draws the dimension again.
#pragma once

#include "geometry/TMatrice4.h"
#include "perspective/PGeo.h"

class PCotation : public PGeo {
public:
    PCotation() { Init(); }
    PCotation(const PCotation& c) : fMatrice(c.fMatrice) {}
    PCotation& operator=(const PCotation& c) {
        Init(c);
        return *this;
    }

    // The identity.
    void Init() { fMatrice.Identite(); }
    void Init(const PCotation& c) { fMatrice = c.fMatrice; }
    void SetMatrice(const TMatrice4& m) { fMatrice = m; }
    TMatrice4 GetMatrice() const { return fMatrice; }

private:
    TMatrice4 fMatrice;
};
