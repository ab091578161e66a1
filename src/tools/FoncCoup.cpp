/*
 * Sets up a cut view facing the work plane, and the place of the printed pages. FoncCoup reads the
 * work plane and the scale that the drawing holds when Do runs and selects a photo built from
 * them. FoncCadrerPrint switches the print frame on when it starts, draws it at the cursor, and
 * stores the clicked point in the base as the print origin.
 */
#include "tools/FoncCoup.h"

#include "application/TKiVView.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "tools/FoncZoom.h"
#include "values/PersParam.h"
#include "values/PreferenceApp.h"
#include "values/PreferenceDoc.h"
#include "views/Couleur.h"
#include "views/Photo.h"
#include "views/TDessin.h"

int16_t FoncCoup::Do() {
    fNbClics = 0;
    fMemePoint = 0;
    fSurRelache = 0;
    TDessin* d = GetDessin();
    if (d == nullptr)
        return 0;
    XPoint3 o;
    XVecteur3 n;
    d->GetPlanTravail(o, n);
    XPoint2 origine;
    int32_t num = 1, den = 1;
    d->GetEchelle(origine, num, den);
    // The photo's two points lie one plane normal apart, so the line of view is square to the work
    // plane. The scale is 1 to 1 unless GetEchelle changes it.
    d->SelectPhoto(static_cast<int16_t>(fCommande == 32207 ? 3 : 4),
                   Photo(o, o + n, num, den, origine));
    if (fDoc != nullptr)
        fDoc->Tracer(3);
    return 0;
}

// ---------------------------------------------------------------------------

namespace {

TKiVView* Vue(TKivDoc* doc) {
    return doc != nullptr ? dynamic_cast<TKiVView*>(doc->GetKiVView()) : nullptr;
}

}  // namespace

int16_t FoncCadrerPrint::IFonction(TKivDoc* doc, uint32_t commande) {
    const int16_t r = FonctionEtat::IFonction(doc, commande);
    // Set after the base class has run, so that one click stands whatever it put there.
    fNbClicsVoulus = 1;
    if (doc == nullptr || doc->GetPreferences() == nullptr)
        return r;
    doc->GetPreferences()->fPrintingParam->fCadre = 1;
    TDessin* d = GetDessin();
    if (d != nullptr && fBase != nullptr) {
        const XPoint2 p(fBase->origineImpressionX.Get(), fBase->origineImpressionY.Get());
        const uint32_t couleur =
            gPref != nullptr ? gPref->fCouleurSelection.Get() : ColorFromClut(0);
        d->StartPath();
        d->TDessin2D::DrawMarker(&p, 1, couleur);
        d->EndPath();
    }
    return r;
}

void FoncCadrerPrint::Reticule(XPoint3&) {
    TDessin* d = GetDessin();
    if (d == nullptr)
        return;
    const XPoint2 p = GetLastPntP();
    if (TKiVView* v = Vue(fDoc))
        v->DrawCadreImpression(&p);
    DessinerCroix(*d, p);
}

int16_t FoncCadrerPrint::Do() {
    fNbClics = 0;
    XPoint2 p = GetLastPntP();
    GetPntP(&p, 1);
    if (fBase == nullptr)
        return 0;
    TDessin* d = GetDessin();
    TKiVView* v = Vue(fDoc);
    if (d != nullptr && v != nullptr) {
        d->BeginDrawing(0);
        d->SetWrMode(2);
        // Called while the base still holds the old origin. The stores come next, then the frame
        // at the new point, all within one BeginDrawing and EndDrawing pair.
        v->DrawCadreImpression(nullptr);
    }
    fBase->origineImpressionX = ELBDD(p.x);
    fBase->origineImpressionY = ELBDD(p.y);
    if (d != nullptr && v != nullptr) {
        d->SetWrMode(1);
        v->DrawCadreImpression(&p);
        d->EndDrawing(fBase);
    }
    return 0;
}
