// The property dialogs of the drafting elements as the window system shows
// them, each on an element of its kind in a new drawing, compared with their
// references (data/<template>-<kind>.png).
#include <gtest/gtest.h>

#include <QScreen>

#include <functional>
#include <string>

#include "Capture.h"
#include "fakes/ImageReference.h"
#include "interface/DocumentElements.h"  // tests/interface

namespace {

// Fixture that opens a new drawing once the capture settings are in place. Without an X server it
// skips before that, and TearDown still runs.
class CaptureDialoguesElements : public DocumentElements {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        if (!PreparerCapture())
            GTEST_SKIP() << "no X server";
        OuvrirDocument();
    }
    void TearDown() override {
        FermerDocument();
        DocumentFixture::TearDown();
    }
};

TEST_F(CaptureDialoguesElements, EachDialogMatchesItsReference) {
    struct Cas {
        const char* nom;
        int16_t modele;
        std::function<uint32_t()> creer;
    };
    // The sizes give round values: the segment from the origin to (3000, 4000) is 5000 long, and
    // the arc's three points lie on a circle of radius 1000 about the origin. Changing them
    // changes what the dialogs show, and so the references.
    const Cas cas[] = {
        {"segment", kTemplateSegment3Edit, [&] { return Segment({0, 0, 0}, {3000, 4000, 0}); }},
        {"arc", kTemplateCercleEdit, [&] { return Arc({1000, 0, 0}, {0, 1000, 0}, {-1000, 0, 0}, false); }},
        {"contour", kTemplateContourEdit, [&] { return Contour4<Contour>(Contour::kFerme | Contour::kTrace); }},
        {"room", kTemplateContourPieceEdit, [&] { return Contour4<ContourPiece>(Contour::kFerme); }},
        {"point", kTemplatePntBEdit, [&] { return Point(PntB::kDistance, 500, 300); }},
        {"text", kTemplateTexteEdit, [&] { return Text(u"Entrance hall"); }},
        {"linear", kTemplateCotationLEdit, [&] { return Chaine({0, 0, 0}, {1000, 2000}, 1); }},
        {"angular", kTemplateCotationAEdit, [&] { return Angulaire(); }},
        {"mesh", kTemplateElementTEEdit, [&] { return Maillage(); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Elements are made one at a time, just before their dialog, so the drawing already holds
        // those of the earlier cases. Reordering the cases changes what is present when each
        // picture is taken.
        const uint32_t id = c.creer();
        QImage capture;
        (*driver)->Dialogs().Script(c.modele, kiv::platform::FourCharCode("cncl"),
                                    [&](kiv::qt::TWindow& w) { capture = CapturerFenetre(w); });
        // The script grabs the window and then cancels, hence the expected false.
        EXPECT_FALSE(Elem(id)->Edit(doc));
        ASSERT_FALSE(capture.isNull());
        ComparerImageReference(capture, KIV_TEST_DATA_DIR, std::to_string(c.modele) + "-" + c.nom, 0.01);
    }
}

}  // namespace
