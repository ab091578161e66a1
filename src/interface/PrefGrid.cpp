/*
 * Reacts to the grid controls of a document's preferences, reaching the document through the
 * control's window. A change flags the grid for rebuilding and redraws only while the grid is
 * visible; choosing a point file does the same first, then loads the file into the document's
 * Trame.
 */
#include "interface/PrefGrid.h"

#include <string>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "foundation/TFileName.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/MacRoman.h"
#include "platform/qt/TView.h"
#include "platform/qt/TWindow.h"
#include "values/PreferenceDoc.h"
#include "values/Trame.h"

namespace {

TKivDoc* Document(kiv::qt::TView* control) {
    kiv::qt::TWindow* w = control != nullptr ? control->GetWindow() : nullptr;
    return w != nullptr ? dynamic_cast<TKivDoc*>(w->GetDocument()) : nullptr;
}

}  // namespace

void ActionModifGrid(kiv::qt::TView* control) {
    TKivDoc* doc = Document(control);
    if (doc == nullptr || doc->GetPreferences() == nullptr)
        return;
    // Flagged even while the grid is hidden, when no redraw follows.
    if (BaseDD* base = doc->GetBase())
        base->SetGLTrameAFaire(1);
    if (doc->GetPreferences()->fTrame->fVisible != 0)
        doc->Tracer(2);
}

void ActionSelectFile(kiv::qt::TView* control) {
    ActionModifGrid(control);
    TKivDoc* doc = Document(control);
    if (doc == nullptr || doc->GetPreferences() == nullptr)
        return;
    Trame& trame = *doc->GetPreferences()->fTrame;
    static const eFileType kTypes[] = {kiv::platform::FourCharCode("TEXT"), kEndOfFileTypes};
    TFileName choisi;
    // Giving up here keeps the previous file and its points.
    if (choisi.SelectFile(nullptr, kTypes) != 0)
        return;
    trame.fFichierPoints = choisi;
    trame.LoadPointFile();
    // The local string must outlive the IStatic call, which receives a pointer into it.
    const std::string nom = kiv::platform::Utf8ToMacRoman(trame.fFichierPoints.GetPosixPath().filename().string());
    IStatic(control->GetWindow(), kiv::platform::FourCharCode("name"), nom.c_str());
    // The points read show at once.
    if (trame.fVisible != 0)
        doc->Tracer(2);
}
