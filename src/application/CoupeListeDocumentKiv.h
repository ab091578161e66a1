// The document's side of the named cuts: its current section settings and the
// named cut its perspective settings choose.
#pragma once

#include "perspective/CoupeListe.h"

class CoupeListeDocumentKiv : public CoupeListeDocument {
public:
    // The document's section settings and the named cut ('stig') of its
    // perspective settings; defaults and 0 without a document.
    void GetCoupeCourante(TKivDoc* document, CoupeParam& settings, uint32_t& numero) override;
};

// The one the launch installs.
CoupeListeDocumentKiv& GetCoupeListeDocumentKiv();
