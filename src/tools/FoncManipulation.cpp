/*
 * Applies a transformation to the selected elements from one, two or three clicks. If nothing is
 * selected at the first click, the element found there is selected just for this operation, and
 * fSelectionTemporaire records that it must be deselected later. Cursor moves preview the result
 * once a single click is missing. The last click reaches Do, which passes the points to Terminer
 * in the order Transformer expects.
 */
#include "tools/FoncManipulation.h"

#include "application/TKiVView.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/PntC.h"
#include "foundation/Alerte.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/TDessin.h"

namespace {

bool MemePointPermis(int16_t c) { return c == 11005 || c == 11017 || c == 11019 || c == 11020; }

}  // namespace

FoncManipulation::FoncManipulation(int16_t commande) {
    fCommande = commande;
    fNbClicsVoulus = 2;
    fSurRelache = 0;
    // For commands outside this list, Apercu shows nothing while the cursor is still at the first
    // click.
    fMemePoint = MemePointPermis(commande) ? 1 : 0;
}

XPoint3 FoncManipulation::Clic(int16_t n) {
    XPoint3 p;
    // The stored coordinates are read first so that they stand when there is no base; with one,
    // the point is resolved against it.
    GetPnt3(&p, uint32_t(n));
    if (fBase != nullptr) {
        GetPntC(n).GetPt(&p, fBase);
        fBase->Unlock();
    }
    return p;
}

void FoncManipulation::DoBeforeDelete(int16_t prochaine) {
    // The flag is cleared along with the selection it describes, and the inherited handling is
    // skipped in this case.
    if (fSelectionTemporaire != 0 && prochaine != 0 && fBase != nullptr) {
        fSelectionTemporaire = 0;
        ToutDeselectionner();
        return;
    }
    FoncSelect::DoBeforeDelete(prochaine);
}

int16_t FoncManipulation::Do0() {
    if (fCommande != 11007 && fCommande != 11008 && IsKivOptionKeyDown()) {
        // Option: start again from nothing selected.
        ToutDeselectionner();
        fSelectionTemporaire = 0;
        fChoisi = 0;
        CalculerSelectVolume();
        fNbClics = 0;
        return 0;
    }
    return FoncSelect::Do0();
}

int16_t FoncManipulation::Do1() {
    if (SelectionVide() && fBase != nullptr) {
        // The flag is set even if nothing is found under the click; Terminer then has an empty
        // selection to clear.
        fSelectionTemporaire = 1;
        XPoint3 p;
        GetPnt3(&p, 1);
        fChoisi = ChoisirElement(GetLastPntC(), p);
        if (fChoisi != 0) {
            Basculer(fChoisi);
            CalculerSelectVolume();
        }
    }
    return FonctionT::Do1();
}

void FoncManipulation::Apercu(const XPoint3& curseur) {
    // With three clicks wanted, the preview starts after the second. A one-click tool gives 1 - 1
    // = 0 and is excluded by the second test.
    if (fNbClics != fNbClicsVoulus - 1 || fNbClics < 1) return;
    const XPoint3 c1 = Clic(1);
    if (!c1.EstLoinDe(curseur) && fMemePoint == 0) return;
    fGlisse = 1;
    switch (fCommande) {
        case 11001: case 11012: {
            const XPoint3 c2 = Clic(2);
            // The cursor stands in for the third click, in the same order as
            // FoncManipulation3::Do.
            InitTransformation(&c2, &curseur, &c1);
            break;
        }
        case 11004: case 11013: {
            // One step along the arc: the copies are not previewed.
            const XPoint3 s = Clic(2), t = SurArc(c1, s, curseur, 1.0);
            fTransformation.Identite();
            fTransformation.SetTranslate(t.x - s.x, t.y - s.y, t.z - s.z);
            break;
        }
        default:
            InitTransformation(&c1, &curseur, nullptr);
            break;
    }
    if (GetApercu().empty()) CalculerSelectVolume();
    DrawSelection();
}

void FoncManipulation::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    Apercu(curseur);
}

int16_t FoncManipulation::Terminer(const XPoint3* p1, const XPoint3* p2, const XPoint3* p3) {
    // The callers pass copies of the points, so the clicks can be reset first and the tool is
    // ready again even on an early return.
    fNbClics = 0;
    fGlisse = 0;
    if (fBase == nullptr || fDoc == nullptr) return 0;
    const SelectParam& s = *fDoc->GetPreferences()->fSelectParam;
    int16_t r = 0;
    if ((fCommande == 11019 || fCommande == 11020) &&
        (s.fHomX.Get() == 0.0 || s.fHomY.Get() == 0.0 || s.fHomZ.Get() == 0.0)) {
        // No inverse of a zero factor: nothing changes.
        r = -1;
    } else {
        fBase->ReserveData();
        Transformer(true, p1, p2, p3);
    }
    // Runs after a refusal too, so a temporary selection never outlasts the operation.
    if (fSelectionTemporaire != 0) {
        ToutDeselectionner();
        fSelectionTemporaire = 0;
        CalculerSelectVolume();
    }
    if (fVue != nullptr) {
        fDoc->Tracer(fVue.data());
        fVue->SendMouseMovedEvent();
    } else {
        fDoc->Tracer(2);
    }
    return r;
}

int16_t FoncManipulation::Do() {
    const XPoint3 a = Clic(1), b = Clic(2);
    return Terminer(&a, &b, nullptr);
}

FoncManipulation1::FoncManipulation1(int16_t commande) : FoncManipulation(commande) { fNbClicsVoulus = 1; }

int16_t FoncManipulation1::Do() {
    const XPoint3 a = Clic(1);
    return Terminer(&a, nullptr, nullptr);
}

FoncManipulation3::FoncManipulation3(int16_t commande) : FoncManipulation(commande) { fNbClicsVoulus = 3; }

int16_t FoncManipulation3::Do() {
    const XPoint3 a = Clic(1), b = Clic(2), c = Clic(3);
    // The first click goes last, as the reference point, with the second and third as start and
    // end.
    return Terminer(&b, &c, &a);
}

bool FoncManipulation3::UseAutreGreen(XPoint3& origine, XVecteur3& normale) {
    if (fDoc == nullptr || fDoc->GetPreferences()->fSelectParam->fMvwp == 0) return false;
    if ((fCommande != 11001 && fCommande != 11012) || fNbClics != fNbClicsVoulus - 1) return false;
    TDessin* dessin = GetDessin();
    if (dessin == nullptr) return false;
    XPoint3 o;
    dessin->GetPlanTravail(o, normale);
    // While the third click is awaited, the working plane lends its normal but is moved to pass
    // through the first click; its own origin is not used.
    origine = Clic(1);
    return true;
}
