/*
 * Draws the picked element again when the tool is replaced during an edit. With fElemID at 0, or a
 * dead element, nothing is drawn.
 */
#include "tools/FoncDeformer.h"

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/TraceFamille.h"

FoncDeformer::FoncDeformer() {
    fNbClicsVoulus = 1;
    fMemePoint = 1;
    fSurRelache = 0;
    fNbPntHist = 1;
    fNbValHist = 1;
}

void FoncDeformer::DoBeforeDelete(int16_t) {
    TDessin* dessin = GetDessin();
    if (dessin == nullptr || fBase == nullptr || fElemID == 0) return;
    ElemBase* e = fBase->GetElem(fElemID);
    if (e != nullptr && !e->Is(ElemFlag::kMort)) kiv::database::TraceUneFamille(*e, dessin);
    fBase->Unlock();
}
