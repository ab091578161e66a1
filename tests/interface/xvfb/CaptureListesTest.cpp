// The list views as the window system shows them: a window with the list
// of records (check mark, use counts, a selected row), the layer list
// (sizes and state boxes), the drawing flag lists, and the rename dialog
// of a layer, compared with the references data/9013.png and 1042.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>

#include <cstdio>
#include <memory>
#include <string>

#include "Capture.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "fakes/ImageReference.h"
#include "fakes/LancementElements.h"
#include "foundation/ListeTrier.h"
#include "interface/BListElemListe.h"
#include "interface/TKiVCalqueList.h"
#include "interface/TKiVDrawingFlagList.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TWindow.h"
#include "values/EValue.h"
#include "views/DListe.h"

namespace {

using kiv::platform::FourCharCode;

// Hand-made records are tied to the list views of one window through the I...List calls, and the
// window is then grabbed from its screen and set against a stored image. Style is the smallest
// record the named list can show: its name sits in a fixed buffer and GetName copies it out. The
// lists, flags and current values are locals declared ahead of the window that gets their
// addresses, so they outlive it. A second window, made from the rename template, goes through the
// same select, wait, grab and compare steps.
class Style : public SElemListe {
public:
    char nom[32] = {};
    void GetName(char* out) override { std::snprintf(out, 256, "%s", nom); }
};

TEST(CaptureListes, EveryListAndTheRenameDialogMatchTheirReferences) {
    ASSERT_TRUE(PreparerCapture());
    Lancement lancement;

    ListeTrier styles;
    styles.IListe(FourCharCode("STYL"), nullptr, 0);
    // The counts span the width of the column: none, two digits, seven digits, and 2000000000,
    // which still fits an int32_t (at most 2147483647).
    const struct {
        const char* nom;
        int32_t compte;
    } lignes[] = {{"Default", 12}, {"Titles", 1500000}, {"Notes", 2000000000}, {"Unused", 0}};
    for (const auto& l : lignes) {
        Style* r = styles.Construire<Style>();
        std::snprintf(r->nom, sizeof r->nom, "%s", l.nom);
        r->SetCompteur(l.compte);
        // The name and the count are filled in between Construire and AjouterNouveau, so the
        // record is complete when it joins the list.
        styles.AjouterNouveau();
    }
    styles.Unlock();
    EULong courant(2);

    BaseDD base;
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
    LCalque* calques = base.GetListeCalque();
    // The database's own layers, named as the messages would.
    for (uint32_t id = 1; id <= calques->GetNbElem(); ++id) {
        const std::string nom = "Layer " + std::to_string(id);
        calques->GetCalque(id)->SetName(nom.c_str());
    }
    calques->Unlock();
    // The sizes 999999 and 1000000 stand on either side of a million and 0 is the empty case; each
    // layer has a different state, 1 to 3.
    const struct {
        const char* nom;
        int16_t etat;
        uint32_t taille;
    } couches[] = {{"Walls", 1, 999999}, {"Furniture", 2, 1000000}, {"Site", 3, 0}};
    for (const auto& c : couches) {
        const uint32_t id = calques->AddECalque(c.nom);
        // The record is fetched by the id just returned and is changed before the Unlock that ends
        // each pass.
        ECalque* e = calques->GetCalque(id);
        e->SetState(c.etat);
        e->SetTailleUtilise(c.taille);
        calques->Unlock();
    }
    EUShort calque(1);

    DListe dessins;
    dessins.IListe(DListe::kType, nullptr, 0);
    for (const char* n : {"Ground floor", "Section A", "Roof"}) {
        ElemD d;
        d.IElemD(n);
        ASSERT_NE(dessins.AjouterDessin(d), 0u);
    }
    // The single lists read a and a0. The paired lists read two objects each: a with b, which
    // stays as constructed, and a3 with b3, which hold the same numbers as a and a0.
    DFlag a, b, a0, a3, b3;
    a.SetON(2);
    a0.SetOFF(1);
    a0.SetON(3);
    a3.SetON(2);
    b3.SetOFF(1);
    b3.SetON(3);

    const int16_t numero = 9013;
    std::unique_ptr<kiv::qt::TWindow> w = FenetreDeTest(numero);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(IListElemListe(w.get(), FourCharCode("LIST"), &courant, &styles, nullptr), 0);
    ASSERT_EQ(ICalqueList(w.get(), FourCharCode("layl"), &base, &calque, nullptr), 0);
    ASSERT_EQ(IDrawingFlagList(w.get(), FourCharCode("drfl"), &a, &dessins, nullptr), 0);
    ASSERT_EQ(IDrawingFlagList0(w.get(), FourCharCode("drf0"), &a0, &dessins, nullptr), 0);
    ASSERT_EQ(IDrawingFlagList2(w.get(), FourCharCode("drf2"), &a, &b, &dessins, nullptr), 0);
    ASSERT_EQ(IDrawingFlagList3(w.get(), FourCharCode("drf3"), &a3, &b3, &dessins, nullptr), 0);
    dynamic_cast<TKiVCalqueList*>(w->FindSubView(FourCharCode("layl")))->SelectCell(2, false, true, true);

    w->Select();
    // The grab reads what is on the screen, so the window needs time to be shown and painted
    // first.
    Attendre(300);
    ASSERT_TRUE(w->isVisible());
    QImage capture = w->screen()->grabWindow(w->winId()).toImage();
    // A wrong size stops the test here, before any pixels are compared.
    ASSERT_EQ(capture.size(), QSize(320, 430));
    ComparerImageReference(capture, KIV_TEST_DATA_DIR, std::to_string(numero), 0.01);

    // The rename dialog of a layer, as it opens.
    std::unique_ptr<kiv::qt::TWindow> d(kiv::qt::TWindow::MakeFromTemplate(TKiVCalqueList::kTemplateRenommer, nullptr));
    ASSERT_NE(d, nullptr);
    EVStr nom("Furniture");
    // The length limits are set before IEdit ties the value to the field.
    nom.SetLimits(0, TKiVCalqueList::kLongueurNom);
    ASSERT_EQ(IEdit(d.get(), FourCharCode("name"), &nom, nullptr), 0);
    d->Select();
    Attendre(300);
    capture = d->screen()->grabWindow(d->winId()).toImage();
    ComparerImageReference(capture, KIV_TEST_DATA_DIR, "1042", 0.01);
}

}  // namespace
