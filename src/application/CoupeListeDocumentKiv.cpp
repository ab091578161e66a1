/*
 * Reads a document's current section settings and named cut out of its preferences.
 */
#include "application/CoupeListeDocumentKiv.h"

#include "application/TKivDoc.h"
#include "values/PreferenceDoc.h"

void CoupeListeDocumentKiv::GetCoupeCourante(TKivDoc* document, CoupeParam& settings,
                                             uint32_t& numero) {
    // Both results are reset first, so a missing document, preferences or parameter block never
    // leaves the caller's old values in place.
    settings = CoupeParam();
    numero = 0;
    PreferenceDoc* prefs = document != nullptr ? document->GetPreferences() : nullptr;
    if (prefs == nullptr)
        return;
    if (prefs->fCoupeParam != nullptr)
        settings = *prefs->fCoupeParam;
    if (prefs->fPersParam != nullptr)
        numero = prefs->fPersParam->fStig.Get();
}

CoupeListeDocumentKiv& GetCoupeListeDocumentKiv() {
    static CoupeListeDocumentKiv service;
    return service;
}
