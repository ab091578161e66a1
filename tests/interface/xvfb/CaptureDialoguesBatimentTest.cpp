// The dialogs of the building elements, the styles and the list records as
// the window system shows them, each on a record of its kind in a new
// drawing, compared with their references (data/<template>-<kind>.png).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Capture.h"
#include "database/ECalque.h"
#include "elements/StyleCotation.h"
#include "elements/StyleHachure.h"
#include "elements/StyleTexte.h"
#include "fakes/ImageReference.h"
#include "interface/DocumentBatiment.h"  // tests/interface
#include "interface/ListeEdit.h"
#include "interface/StyleEdit.h"
#include "perspective/ElemCoupe.h"
#include "values/UniteListe.h"

namespace {

// Fixture for pictures of dialogs, which needs an X server. Without one SetUp skips before a
// document is opened. GoogleTest then leaves out the test body but still runs TearDown, so
// FermerDocument is also called with no document open.
class CaptureDialoguesBatiment : public DocumentBatiment {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        // Comes before the document is opened, so that windows made from here on take the fixed
        // style, font and palette the references were drawn with.
        if (!PreparerCapture())
            GTEST_SKIP() << "no X server";
        OuvrirDocument();
        OublierEmplacementsBatiment();
        OublierEmplacementsStyles();
        OublierEmplacementsListes();
    }
    void TearDown() override {
        FermerDocument();
        DocumentFixture::TearDown();
    }
    ElemListe* Premier(ListeTrier* liste) {
        // Counts on the list already holding a record with identifier 1 in a new document. The
        // result has the base type, so a caller that needs the real class casts it.
        ElemListe* e = liste->GetElementFast(1);
        liste->Unlock();
        return e;
    }
};

TEST_F(CaptureDialoguesBatiment, EachDialogMatchesItsReference) {
    // The cut and the unit are local objects, not records of the document. The lambdas below
    // capture them by reference, so they must outlive the loop.
    ElemCoupe coupe;
    coupe.IElemCoupe("Section", nullptr);
    ElemUnite unite;
    unite.GetUnitePtr()->Initcm();
    struct Cas {
        const char* nom;
        int16_t modele;
        std::function<bool()> ouvrir;
    };
    const uint32_t bloc = Bloc4m();
    uint32_t cadre = 0;
    // The opening gets a 4 m block of its own, leaving the one pictured under "block" without an
    // opening. The call also fills cadre with the identifier of the frame.
    const uint32_t ouv = Ouverture(Bloc4m(), true, true, &cadre);
    const uint32_t acc = AccessoireLibre(5000);
    const uint32_t insert = Insert(0.01);
    // Each name is also part of a reference's file name, so renaming a case means renaming its
    // picture.
    const Cas cas[] = {
        {"block", kTemplateBlocEdit, [&] { return Elem(bloc)->Edit(doc); }},
        {"heights", kTemplateBlocEdit3Z, [&] { return E<Bloc>(bloc)->Edit3Z(doc, 0, 1, 2); }},
        {"opening", kTemplateOuvEdit, [&] { return Elem(ouv)->Edit(doc); }},
        {"frame", kTemplateHuiEdit, [&] { return Elem(cadre)->Edit(doc); }},
        {"accessory", kTemplateAccessoire3DEdit, [&] { return Elem(acc)->Edit(doc); }},
        {"insert", kTemplateAccessoire2DEdit, [&] { return Elem(insert)->Edit(doc); }},
        {"text-style", kTemplateStyleTexteEdit, [&] { return Premier(base->GetListeStyleTxt())->Edit(doc); }},
        {"dimension-style", kTemplateStyleCotationEdit,
         [&] { return Premier(base->GetListeStyleCot())->Edit(doc); }},
        {"hatch-style", kTemplateStyleHachureEdit, [&] { return Premier(base->GetListeHachure())->Edit(doc); }},
        {"vector-pattern", kTemplateStylePatVecEdit,
         [&] { return StyleHachureEditPatVec(doc, *static_cast<StyleHachure*>(Premier(base->GetListeHachure()))); }},
        {"layer", kTemplateRenommer, [&] { return Premier(base->GetListeCalque())->Edit(doc); }},
        {"unit", kTemplateUniteEdit, [&] { return unite.Edit(doc); }},
        {"cut", kTemplateCoupeEdit, [&] { return coupe.Edit(doc); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        QImage capture;
        (*driver)->Dialogs().Script(c.modele, kiv::platform::FourCharCode("cncl"),
                                    [&](kiv::qt::TWindow& w) { capture = CapturerFenetre(w); });
        // Every dialog is closed by its cancel button, so Edit answers false and the records stay
        // as they were. Cases that share a record, such as "block" and "heights", therefore do not
        // affect each other.
        EXPECT_FALSE(c.ouvrir());
        // The picture is taken by the script while the dialog is up. A null image means that the
        // script never ran.
        ASSERT_FALSE(capture.isNull());
        ComparerImageReference(capture, KIV_TEST_DATA_DIR, std::to_string(c.modele) + "-" + c.nom, 0.01);
    }
}

}  // namespace
