/*
 * Edits a block's reference number and drawing flags through two local copies bound to a modal
 * window, and copies both back after 'okok'.
 */
#include "interface/ElemParamEdit.h"

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "foundation/Alerte.h"
#include "foundation/ListeTrier.h"
#include "interface/BEditVal.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TWindow.h"
#include "values/ElemParam.h"

#include <memory>

using kiv::platform::FourCharCode;

QPoint gEditDestinationLocation;

bool EditerElemParam(TKivDoc* document, ElemParam& block) {
    std::unique_ptr<kiv::qt::TWindow> w(kiv::qt::TWindow::MakeFromTemplate(kTemplateElemParam, document));
    if (!w)
        return false;
    if (gEditDestinationLocation != QPoint(0, 0))
        w->Locate(gEditDestinationLocation);
    ELong reference = block.fReference;
    DFlag dessins = block.fDrawingFlags;
    BaseDD* base = document != nullptr ? document->GetBase() : nullptr;
    IStatic(w.get(), FourCharCode("stat"), GetKivMessage(block.GetMessage()));
    IEdit(w.get(), FourCharCode("refe"), &reference, nullptr);
    IDrawingFlagList(w.get(), FourCharCode("DRAF"), &dessins, base != nullptr ? base->GetDrawingListe() : nullptr,
                     nullptr);
    const uint32_t reponse = w->PoseModally();
    // The place is read while the window still exists and before the answer is tested, so a
    // cancelled dialog keeps its place too.
    gEditDestinationLocation = w->pos();
    // OK takes the reference as typed, even while its field still has the
    // keyboard.
    if (reponse == FourCharCode("okok"))
        if (auto* champ = dynamic_cast<BEditVal*>(w->FindSubView(FourCharCode("refe"))))
            champ->StoreValue();
    // The controls hold the addresses of reference and dessins, which are declared after w and
    // would otherwise end before it. The window therefore goes here, once the typed reference has
    // been fetched from its field.
    w.reset();
    if (reponse != FourCharCode("okok"))
        return false;
    block.fReference = reference;
    block.fDrawingFlags = dessins;
    return true;
}
