#include "interface/ElemBddListeQuestion.h"

#include <QPoint>

#include <memory>

#include "application/TKivDoc.h"
#include "elements/BddListe.h"
#include "foundation/Alerte.h"
#include "foundation/TFileName.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TWindow.h"

using kiv::platform::FourCharCode;
using kiv::qt::TView;
using kiv::qt::TWindow;

namespace {

// What 'stat' says above the names.
constexpr int16_t kMessageEntree = 200;

// Kept between uses, for the life of the process.
QPoint gElemBddListeEditLocation(0, 0);

// Whether the entry may be kept relative to the document: only a document
// that has a file of its own can be the reference.
bool RelatifDocumentPermis(TKivDoc* document, TFileName& fichier) {
    BddListeServices* services = GetBddListeServices();
    return document != nullptr && services != nullptr && services->FichierDocument(document, fichier);
}

}  // namespace

uint32_t ElemBddListeQuestion(TKivDoc* document, ElemBddListe& entry) {
    std::unique_ptr<TWindow> w(TWindow::MakeFromTemplate(kTemplateElemBddListe, document));
    if (!w)
        return FourCharCode("cncl");
    if (gElemBddListeEditLocation != QPoint(0, 0))
        w->Locate(gElemBddListeEditLocation);

    char court[kTailleNomElem] = {};
    char chemin[kTailleNomElem] = {};
    entry.GetShortName(court);
    entry.GetPathName(chemin);
    // A path that cannot be built shows the entry's own name.
    if (chemin[0] == '\0')
        entry.GetName(chemin);
    IStatic(w.get(), FourCharCode("name"), court);
    IStatic(w.get(), FourCharCode("lnam"), chemin);
    IStatic(w.get(), FourCharCode("stat"), GetKivMessage(kMessageEntree));

    int32_t type = entry.GetTypeChemin();
    TFileName reference;
    const bool relatif = RelatifDocumentPermis(document, reference);
    IBRadio(w.get(), FourCharCode("appl"), &type, ElemBddListe::kRelatifApplication, nullptr);
    if (relatif) {
        IBRadio(w.get(), FourCharCode("file"), &type, ElemBddListe::kRelatifDocument, nullptr);
        if (TView* v = w->FindSubView(FourCharCode("nofl")))
            v->hide();
    } else if (TView* v = w->FindSubView(FourCharCode("file"))) {
        v->hide();
    }
    IBRadio(w.get(), FourCharCode("abso"), &type, ElemBddListe::kAbsolu, nullptr);

    const uint32_t reponse = w->PoseModally();
    gElemBddListeEditLocation = w->pos();
    w.reset();

    if (reponse == FourCharCode("okok") || reponse == FourCharCode("open") || reponse == FourCharCode("repl") ||
        reponse == FourCharCode("upda")) {
        if (type == ElemBddListe::kRelatifDocument && relatif)
            entry.SetFileNameRef(reference);
        else if (type == ElemBddListe::kRelatifApplication || type == ElemBddListe::kAbsolu)
            entry.SetTypeChemin(static_cast<int16_t>(type));
    }
    return reponse;
}
