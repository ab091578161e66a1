// The list views: the records' list with its check mark and use counts,
// the layer list with its state boxes, filters and rename dialog, and the
// drawing flag lists with their boxes and tri-states, worked by mouse
// through the headless driver.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "DocumentFixture.h"
#include "Fenetres.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/ElemBase.h"
#include "elements/Segment3.h"
#include "foundation/Alerte.h"
#include "fakes/LiaisonStricte.h"
#include "foundation/ListeTrier.h"
#include "interface/BListElemListe.h"
#include "interface/TKiVCalqueList.h"
#include "interface/TKiVDrawingFlagList.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/qt/ClassRegistry.h"
#include "platform/qt/ListDialogsQt.h"
#include "platform/qt/WindowIds.h"
#include "interface/BEditVal.h"
#include "values/EValue.h"
#include "views/DListe.h"

namespace {

using kiv::platform::FourCharCode;
using kiv::qt::Modifiers;

// One byte, efface, decides whether a record still counts. Effacer sets it to 1 without freeing
// anything, and from then on EstEffacable answers true and EstAffichable false. A subclass or new
// test must keep these two answers opposite, since both are read from the same byte.
class Nomme : public SElemListe {
public:
    char nom[64] = {};
    // The bound is 256, but nom holds at most 63 characters and a terminator, so at most 64 bytes
    // reach out.
    void GetName(char* out) override { std::snprintf(out, 256, "%s", nom); }
    bool EstEffacable() override { return efface != 0; }
    bool EstAffichable() override { return efface == 0; }
    // The argument is ignored: a count of 0 alone makes a record unused. Ajoute passes 0 by
    // default, so the records of these tests are unused unless a test gives a count.
    bool IsNotUsed(void*) override { return GetCompteur() == 0; }
    int16_t Effacer() override {
        efface = 1;
        return 1;
    }
    unsigned char efface = 0;
};

// A list whose add dialog adds a record named `prochain`.
class Noms : public ListeTrier {
public:
    Noms() { IListe(FourCharCode("NOMS"), nullptr, 0); }
    // The record is filled in while the pointer from Construire is at hand; AjouterNouveau then
    // yields its number, and Unlock comes last. Callers get the number, not a pointer. Numbers
    // follow the order of adding, from 1: after "m" and "z", "b" is record 3, wherever sorting
    // shows it.
    uint32_t Ajoute(const char* n, int32_t compte = 0) {
        Nomme* r = Construire<Nomme>();
        std::snprintf(r->nom, sizeof r->nom, "%s", n);
        r->SetCompteur(compte);
        const uint32_t id = AjouterNouveau();
        Unlock();
        return id;
    }
    // 0 stands for a cancelled dialog; otherwise the answer is the number of the record just
    // added.
    uint32_t DialAdd(TKivDoc*) override { return annule ? 0 : Ajoute(prochain.c_str()); }
    std::string prochain = "new";
    bool annule = false;
};

// In a view line the first code is the identifier that Trouver and the binding helpers look for,
// and the second the class to build. They differ for 'LIST', whose class is 'blel'; the other
// views use one code for both.
constexpr const char* kFenetre = R"(template 9040 'TEST' 'wind' 0 0 320 420 text "Lists"
view 'LIST' 'blel' 4 4 300 80
view 'layl' 'layl' 4 90 300 80
view 'drfl' 'drfl' 4 176 300 64
view 'drf0' 'drf0' 4 246 300 64
view 'drf2' 'drf2' 4 316 300 48
view 'drf3' 'drf3' 4 368 300 48
)";

// Gives null when no view has the identifier and also when the view is of another class, and the
// tests use the result at once, so an identifier must go with its own class. The char[5] reference
// takes exactly four characters and the terminator; a literal of another length does not compile.
template <class L>
L* Trouver(kiv::qt::TWindow& w, const char (&id)[5]) {
    return dynamic_cast<L*>(w.FindSubView(FourCharCode(id)));
}

// Rows count from 1: row 3 gives y = 2 * kHauteurLigne + 8, eight pixels below the row's top.
// Scrolling is not taken into account, so the point is right only while the list shows its first
// row at the top.
QPoint Rang(int32_t row, int x) { return QPoint(x, (row - 1) * BTextListView::kHauteurLigne + 8); }

// --- the list of records, without a document ---

TEST(Listes, EachListClassIsRegisteredAndItsHelperBindsOnlyIt) {
    auto w = FenetreDe(kFenetre);
    // Pairs a signature with a test of the class it must build. The lambdas capture nothing, which
    // lets them convert to plain function pointers. A dynamic_cast also accepts a subclass, so
    // this checks that the view can be used as the class, not that it is exactly that class.
    const struct {
        uint32_t id;
        bool (*estDeLaClasse)(kiv::qt::TView*);
    } classes[] = {
        {kSignatureBListElemListe, [](kiv::qt::TView* v) { return dynamic_cast<BListElemListe*>(v) != nullptr; }},
        {kSignatureTKiVListPrefView, [](kiv::qt::TView* v) { return dynamic_cast<TKiVListPrefView*>(v) != nullptr; }},
        {kSignatureTKiVCalqueList, [](kiv::qt::TView* v) { return dynamic_cast<TKiVCalqueList*>(v) != nullptr; }},
        {kSignatureTKiVDrawingFlagList, [](kiv::qt::TView* v) { return dynamic_cast<TKiVDrawingFlagList*>(v) != nullptr; }},
        {kSignatureTKiVDrawingFlagList0, [](kiv::qt::TView* v) { return dynamic_cast<TKiVDrawingFlagList0*>(v) != nullptr; }},
        {kSignatureTKiVDrawingFlagList2, [](kiv::qt::TView* v) { return dynamic_cast<TKiVDrawingFlagList2*>(v) != nullptr; }},
        {kSignatureTKiVDrawingFlagList3, [](kiv::qt::TView* v) { return dynamic_cast<TKiVDrawingFlagList3*>(v) != nullptr; }},
    };
    for (const auto& c : classes) {
        // Make hands over a new view, and the unique_ptr deletes it at the end of each turn.
        std::unique_ptr<kiv::qt::TView> v(kiv::qt::ClassRegistry::Get().Make(c.id));
        ASSERT_NE(v, nullptr) << LiaisonStricte::Code(c.id);
        EXPECT_TRUE(c.estDeLaClasse(v.get())) << LiaisonStricte::Code(c.id);
    }
    // Each helper wants its own class: a subclass or a sibling answers 1.
    Noms noms;
    noms.Ajoute("a");
    DFlag a, b;
    EUShort calque(1);
    EXPECT_EQ(IListElemListe(w.get(), FourCharCode("drfl"), nullptr, &noms, nullptr), 1);
    EXPECT_EQ(IDrawingFlagList(w.get(), FourCharCode("drf0"), &a, &noms, nullptr), 1);
    EXPECT_EQ(IDrawingFlagList2(w.get(), FourCharCode("drf3"), &a, &b, &noms, nullptr), 1);
    EXPECT_EQ(IDrawingFlagList3(w.get(), FourCharCode("drf2"), &a, &b, &noms, nullptr), 1);
    EXPECT_EQ(ICalqueList(w.get(), FourCharCode("LIST"), nullptr, &calque, nullptr), 1);

    // UpdateValue refreshes the records' lists and the element's drawing
    // list; the others keep their rows until bound again.
    ASSERT_EQ(IListElemListe(w.get(), FourCharCode("LIST"), nullptr, &noms, nullptr), 0);
    ASSERT_EQ(IDrawingFlagList(w.get(), FourCharCode("drfl"), &a, &noms, nullptr), 0);
    ASSERT_EQ(IDrawingFlagList0(w.get(), FourCharCode("drf0"), &a, &noms, nullptr), 0);
    // The three lists were bound while noms held "a" alone, so they start at one row. After "b"
    // and UpdateValue, 'LIST' and 'drfl' must reach 2 while 'drf0' still says 1.
    noms.Ajoute("b");
    UpdateValue(w.get(), 0);
    EXPECT_EQ(Trouver<BListElemListe>(*w, "LIST")->GetNbRows(), 2);
    EXPECT_EQ(Trouver<TKiVDrawingFlagList>(*w, "drfl")->GetNbRows(), 2);
    EXPECT_EQ(Trouver<TKiVDrawingFlagList0>(*w, "drf0")->GetNbRows(), 1);
}

TEST(BListElemListe, RowsShowTheCheckMarkOnTheBoundRecordAndStripesOrTheHighlight) {
    Noms noms;
    for (const char* n : {"one", "two", "three", "four", "five"}) noms.Ajoute(n);
    EUShort valeur(2);
    auto w = FenetreDe(kFenetre);
    LiaisonStricte stricte;
    ASSERT_EQ(IListElemListe(w.get(), FourCharCode("LIST"), &valeur, &noms, nullptr), 0);
    auto* l = Trouver<BListElemListe>(*w, "LIST");
    ASSERT_EQ(l->GetNbRows(), 5);
    EXPECT_TRUE(l->IsCellSelected(2));
    // The prefix shows which record is bound: three spaces on an ordinary row, or byte 0xC3, the
    // Mac Roman check-like root sign, and one space on the bound one. The prefixes differ in
    // length, so code that strips them cannot use one fixed count. Row 6, past the five records,
    // gives an empty text instead of failing.
    EXPECT_EQ(l->GetItemText(1), "   one");
    EXPECT_EQ(l->GetItemText(2), "\xC3 two");
    EXPECT_EQ(l->GetItemText(6), "");

    QImage image(300, 16, QImage::Format_RGB32);
    // The painter is declared after the image and so is destroyed before it, as Qt requires of a
    // painter and its device.
    QPainter p(&image);
    const QColor surligne = l->palette().color(QPalette::Active, QPalette::Highlight);
    for (int32_t row : {1, 2, 3, 4, 5}) {
        l->SelectCell(row, false, false, row == 4);
        l->DrawBackgroundCell(p, row, QRect(0, 0, 300, 16));
        // The highlight wins over the stripes: row 4 is even but selected, so it takes the
        // palette's highlight, while rows 1, 3 and 5 are white and row 2 has the band colour. All
        // rows are painted into the same 16-pixel image, so every turn must cover what the one
        // before left.
        const QColor attendu = row == 4 ? surligne : row % 2 == 1 ? QColor(Qt::white) : BTextListView::CouleurBande();
        EXPECT_EQ(image.pixelColor(5, 5), attendu) << "row " << row;
    }
}

// The cases pin both thresholds. 999999 is still written in full and 1000000 becomes 1000K. maxK
// is the largest count shown in thousands: with 999999999, 1500000 reads 1500K but 2000000000
// reads 2000M. With UINT32_MAX no 32-bit count can exceed the limit, so millions are not used.
TEST(BListElemListe, CountsReadInUnitsThousandsOrMillions) {
    struct Cas {
        uint32_t n, maxK;
        const char* texte;
    } cas[] = {{999999, 999999999, "[999999]"}, {1500000, 999999999, "[1500K]"},
               {2000000000, 999999999, "[2000M]"}, {1000000, UINT32_MAX, "[1000K]"}};
    for (const Cas& c : cas) {
        char t[32];
        TexteCompte(t, c.n, c.maxK);
        EXPECT_STREQ(t, c.texte);
    }
}

TEST(BListElemListe, AValueWithoutAListBindsNothing) {
    EUShort valeur(1);
    auto w = FenetreDe(kFenetre);
    // The answer 1 must come with a view left without a list. A null value together with a null
    // list is another case: it answers 0 and keeps the list already bound.
    EXPECT_EQ(IListElemListe(w.get(), FourCharCode("LIST"), &valeur, nullptr, nullptr), 1);
    EXPECT_EQ(Trouver<BListElemListe>(*w, "LIST")->GetListe(), nullptr);
}

TEST(BListElemListe, ClicksStoreTheRowsRecordAndDeletingEveryRowKeepsTheFirst) {
    DrivenTest driver;
    Noms noms;
    for (const char* n : {"a", "b", "c"}) noms.Ajoute(n);
    EULong valeur(1);
    auto w = FenetreDe(kFenetre);
    w->show();
    ASSERT_EQ(IListElemListe(w.get(), FourCharCode("LIST"), &valeur, &noms, nullptr), 0);
    auto* l = Trouver<BListElemListe>(*w, "LIST");
    driver->Click(l, Rang(3, 30));
    EXPECT_EQ(valeur.Get(), 3u);
    // With neither value nor list, the rows come again and the selection stays.
    EXPECT_EQ(IListElemListe(w.get(), FourCharCode("LIST"), nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(l->IsCellSelected(3));

    // A plain click on row 1 sets the start of the range, and the Shift click on row 3 extends it,
    // so "b" is selected too without being clicked.
    driver->Click(l, Rang(1, 30));
    driver->Click(l, Rang(3, 30), Modifiers{.shift = true});
    EXPECT_EQ(l->NbSelected(), 3);
    l->Delete();
    EXPECT_EQ(l->GetNbRows(), 1);
    // All three records have a use count of 0, so "a" remains because it is first, not because it
    // is in use. substr(3) drops the three spaces of an unmarked row; a marked row's prefix has
    // two characters, so this also fails if the row shows the check mark.
    EXPECT_EQ(l->GetItemText(1).substr(3), "a");
}

TEST(BListElemListe, AddingToASortedListSelectsTheRowShowingTheNewRecord) {
    Noms noms;
    noms.Ajoute("m");
    noms.Ajoute("z");
    noms.Trier(1);
    // The records are m = 1, z = 2 and the new b = 3, but sorted rows read b, m, z. Adding must
    // therefore select row 1 and store 3. Code that mixed up rows and record numbers would select
    // row 3, showing "z", or store 1.
    noms.prochain = "b";
    EULong valeur(1);
    auto w = FenetreDe(kFenetre);
    ASSERT_EQ(IListElemListe(w.get(), FourCharCode("LIST"), &valeur, &noms, nullptr), 0);
    auto* l = Trouver<BListElemListe>(*w, "LIST");
    l->Add();
    EXPECT_EQ(l->GetNbRows(), 3);
    EXPECT_EQ(l->FirstSelectedCell(), 1);
    EXPECT_EQ(l->NbSelected(), 1);
    EXPECT_EQ(valeur.Get(), 3u);
}

TEST(BListElemListe, BindingSelectsTheRowShowingTheValuesRecord) {
    Noms noms;
    for (const char* n : {"m", "z", "b"}) noms.Ajoute(n);
    noms.Trier(1);
    // Record 3 is "b", which sorting puts on row 1. The mark and the selection must go through the
    // record number: taken as a row, 3 would point at "z".
    EULong valeur(3);
    auto w = FenetreDe(kFenetre);
    ASSERT_EQ(IListElemListe(w.get(), FourCharCode("LIST"), &valeur, &noms, nullptr), 0);
    auto* l = Trouver<BListElemListe>(*w, "LIST");
    EXPECT_EQ(l->GetItemText(1), "\xC3 b");
    EXPECT_TRUE(l->IsCellSelected(1));
    EXPECT_EQ(l->NbSelected(), 1);
    // A cancelled add stores the selected record: still the current one.
    noms.annule = true;
    l->Add();
    // DialAdd answered 0, and neither that 0 nor the selected row's number, 1, may reach the
    // value. What is stored is the record shown on row 1, which is record 3.
    EXPECT_EQ(valeur.Get(), 3u);
}

// The page list showing the units page (test access to the page shown).
class PagesMontrees : public TKiVListPrefView {
public:
    // Writes the inherited field and nothing else, so a test can change the page number without
    // going through a real change of page.
    void Montrer(int16_t page) { fMontree = page; }
};

TEST(BListElemListe, OnTheUnitsPageOnlyTheCheckMarkColumnSetsTheUnit) {
    DrivenTest driver;
    Noms noms;
    for (const char* n : {"m", "cm", "mm"}) noms.Ajoute(n);
    EULong valeur(1);
    auto w = FenetreDe(kFenetre);
    // setParent gives the view to the window, which deletes it with its other children; the test
    // must not delete it.
    auto* pages = new PagesMontrees;
    pages->setParent(w.get());
    pages->SetIdentifier(FourCharCode("LPRF"));
    pages->Montrer(BListElemListe::kPageUnites);
    w->show();
    ASSERT_EQ(IListElemListe(w.get(), FourCharCode("LIST"), &valeur, &noms, nullptr), 0);
    auto* l = Trouver<BListElemListe>(*w, "LIST");
    // x = 30 lies on the name: row 2 is selected but the value stays 1. x = 8 lies in the check
    // mark column, and that click on row 3 stores 3. Once the page number is 32112, the same x =
    // 30 on row 2 stores 2.
    driver->Click(l, Rang(2, 30));
    EXPECT_TRUE(l->IsCellSelected(2));
    EXPECT_EQ(valeur.Get(), 1u);
    driver->Click(l, Rang(3, 8));
    EXPECT_EQ(valeur.Get(), 3u);
    // Another page: every click stores.
    pages->Montrer(32112);
    driver->Click(l, Rang(2, 30));
    EXPECT_EQ(valeur.Get(), 2u);
}

// --- the layer list ---

TEST(TKiVCalqueList, NamesMatchAPatternAtTheStartOrAnywhere) {
    // A star stands for one character, not for a run: "A*C" fits the start of "ABC1", and fits
    // "XABC" from its second letter when the match may start anywhere. Stars may run past the end
    // of the name, so "AB**" fits "AB", but a letter may not, so "AB*C" does not. An empty pattern
    // fits every name, and "ABCD" is too long for "ABC".
    struct Cas {
        const char *nom, *motif;
        bool prefixe, garde;
    } cas[] = {{"ABC1", "A*C", true, true},  {"AXC", "A*C", true, true},   {"BAC", "A*C", true, false},
               {"XABC", "A*C", true, false}, {"XABC", "A*C", false, true}, {"BAC", "A*C", false, false},
               {"ABC", "ABCD", false, false}, {"ABC", "", false, true},    {"ABC", "", true, true},
               {"AB", "AB**", true, true},   {"AB", "AB*C", true, false}};
    for (const Cas& c : cas)
        EXPECT_EQ(TKiVCalqueList::Correspond(c.nom, c.motif, c.prefixe), c.garde)
            << c.nom << " / " << c.motif << (c.prefixe ? " prefix" : " substring");
}

// SetUp opens a document first, then a window tied to it, and shows the window so that the driver
// can click in it. If no document comes, the ASSERT stops SetUp and gtest skips the test body,
// though TearDown still runs; resetting an empty w is harmless there.
class ListesDocument : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        doc = New();
        ASSERT_NE(doc, nullptr);
        base = doc->GetBase();
        w = FenetreDe(kFenetre, doc);
        w->show();
    }
    void TearDown() override {
        // The window goes first: its views are bound to lists belonging to the document's base and
        // must not outlive them.
        w.reset();
        DocumentFixture::TearDown();
    }
    LCalque* Calques() { return base->GetListeCalque(); }
    // Copies the state before Unlock, so the layer's pointer is not used after the list is
    // released. The tests follow this pattern throughout: look up, read or write, then Unlock.
    int16_t Etat(uint32_t id) {
        const int16_t e = Calques()->GetCalque(id)->GetState();
        Calques()->Unlock();
        return e;
    }
    // A selected segment on layer `calque`, in the drawings of `dessins`.
    uint32_t Segment(uint16_t calque, std::vector<uint32_t> dessins = {}, bool choisi = true) {
        // The segment is built in place in storage obtained from the base, so it is never deleted
        // here. Its sizes, flags, layer and drawings are set before AjouterElement takes it in.
        // The number is read before Unlock, and callers look the element up again by that number.
        void* place = base->GetNouveau(sizeof(Segment3));
        auto* s = ::new (place) Segment3();
        s->SetTaille(sizeof(Segment3));
        s->SetTailleMax(sizeof(Segment3));
        s->IElemBase(base, nullptr);
        s->FlagON(ElemFlag::kInitial);
        if (choisi) s->FlagON(ElemFlag::kSelection);
        s->SetCalque(calque);
        for (uint32_t d : dessins) s->SetDrawingFlag(static_cast<uint16_t>(d), 1);
        EXPECT_EQ(base->AjouterElement(s, 0, 0), 0);
        const uint32_t id = s->GetID();
        base->Unlock();
        return id;
    }

    TKivDoc* doc = nullptr;
    BaseDD* base = nullptr;
    std::unique_ptr<kiv::qt::TWindow> w;
};

TEST_F(ListesDocument, StateClicksFollowTheBoxesAndShiftOrOptionWidenThem) {
    for (const char* n : {"walls", "doors", "roof"}) Calques()->AddECalque(n);
    EUShort courant(1);
    LiaisonStricte stricte;
    ASSERT_EQ(ICalqueList(w.get(), FourCharCode("layl"), base, &courant, nullptr), 0);
    auto* l = Trouver<TKiVCalqueList>(*w, "layl");
    const int32_t n = l->GetNbRows();
    // The test uses rows 1 to 3 as the selection and row 4 as the one outside it, so fewer than
    // four rows would make it meaningless.
    ASSERT_GE(n, 4);
    const int right = l->ExtentRight();
    // The offsets sit on the edges of the three boxes: -41 gives 1, -28 and -15 give 2, -14 and -2
    // give 3. The order of the cases matters. The layer starts at 2, so the first click must
    // really change it, and the -42 case expects 3 because the -14 click just before set it and
    // this one must leave it alone.
    struct Cas {
        int dx;
        int16_t etat;
    } cas[] = {{-41, 1}, {-14, 3}, {-42, 3}, {-28, 2}, {-2, 3}, {-15, 2}};
    // Each click sets the state its box stands for (a click at right - 42
    // is no state click).
    Calques()->GetCalque(2)->SetState(2);
    Calques()->Unlock();
    for (const Cas& c : cas) {
        (*driver)->Click(l, Rang(2, right + c.dx));
        // The layer is found through its row, as the order of rows need not be that of numbers.
        // The lambda releases the list before Etat looks the layer up again.
        const uint32_t id = [&] {
            const uint32_t i = l->CalqueAt(2)->GetID();
            Calques()->Unlock();
            return i;
        }();
        EXPECT_EQ(Etat(id), c.etat) << "at right " << c.dx;
    }
    // Shift: every selected layer; Option: every listed one.
    (*driver)->Click(l, Rang(1, 20));
    (*driver)->Click(l, Rang(3, 20), Modifiers{.shift = true});
    (*driver)->Click(l, Rang(2, right - 5), Modifiers{.shift = true});
    // right - 5 lies in the last box, kCache. The click was on row 2, and rows 1 and 3 follow
    // because they are selected; row 4, checked next, must still be kActif.
    for (int32_t r = 1; r <= 3; ++r) {
        EXPECT_EQ(l->CalqueAt(r)->GetState(), ECalque::kCache) << r;
        Calques()->Unlock();
    }
    EXPECT_EQ(l->CalqueAt(4)->GetState(), ECalque::kActif);
    Calques()->Unlock();
    (*driver)->Click(l, Rang(4, right - 20), Modifiers{.option = true});
    // right - 20 lies in the middle box. Row 4 is outside the selection, yet all n rows become
    // kVisible: Option works on the listed rows, not on the selected ones.
    for (int32_t r = 1; r <= n; ++r) {
        EXPECT_EQ(l->CalqueAt(r)->GetState(), ECalque::kVisible) << r;
        Calques()->Unlock();
    }
    // A plain click in a box of the first of three selected rows keeps the
    // selection and sets that row's layer alone, not the last selected one.
    (*driver)->Click(l, Rang(1, 20));
    (*driver)->Click(l, Rang(3, 20), Modifiers{.shift = true});
    (*driver)->Click(l, Rang(1, right - 35));
    EXPECT_EQ(l->NbSelected(), 3);
    // All rows were kVisible after the Option click, so a change to kActif on row 1 alone shows
    // that the selection neither widened the click nor replaced its target.
    const int16_t attendus[] = {ECalque::kActif, ECalque::kVisible, ECalque::kVisible};
    for (int32_t r = 1; r <= 3; ++r) {
        EXPECT_EQ(l->CalqueAt(r)->GetState(), attendus[r - 1]) << r;
        Calques()->Unlock();
    }
}

TEST_F(ListesDocument, FiltersDeletionAndHidingAdjustTheRows) {
    for (const char* n : {"ABC1", "axc", "bac", "xabc", "abc"}) Calques()->AddECalque(n);
    EUShort courant(1);
    ASSERT_EQ(ICalqueList(w.get(), FourCharCode("layl"), base, &courant, nullptr), 0);
    auto* l = Trouver<TKiVCalqueList>(*w, "layl");
    // The names listed, in order of name.
    auto noms = [&] {
        std::vector<std::string> v;
        for (int32_t r = 1; r <= l->GetNbRows(); ++r) {
            char nom[256] = {};
            l->CalqueAt(r)->GetName(nom);
            Calques()->Unlock();
            v.push_back(nom);
        }
        // Sorting makes the comparisons independent of the order of rows. It compares bytes, so
        // capitals come first and "ABC1" stands before "abc" in the expected lists.
        std::sort(v.begin(), v.end());
        return v;
    };
    const size_t tous = noms().size();
    // Selected rows do not stay on row numbers that now show other layers.
    l->SelectCell(1, false, false, true);
    // The filter ignores case, since "a*c" keeps "ABC1". The second argument asks for a match at
    // the start: with false "xabc" stays, with true it goes. "bac" goes both times, because no
    // character follows its "ac" to complete the three places.
    l->Cache("a*c", false);
    EXPECT_EQ(noms(), (std::vector<std::string>{"ABC1", "abc", "axc", "xabc"}));
    EXPECT_EQ(l->NbSelected(), 0);
    l->Cache("a*c", true);
    EXPECT_EQ(noms(), (std::vector<std::string>{"ABC1", "abc", "axc"}));
    l->Cache("abcd", false);
    EXPECT_TRUE(noms().empty());
    EXPECT_EQ(l->GetNbRows(), 0);
    // Every layer listed again, then a selection holding layer 1 deleted.
    for (uint32_t id = 1; id <= Calques()->GetNbElem(); ++id) Calques()->GetCalque(id)->Affichable(1);
    Calques()->Unlock();
    l->SelectCell(1, false, false, true);
    // The loop above changed the layers, not the view. MAJAffichable builds the rows again from
    // them and drops the selection, as a filter does.
    l->MAJAffichable();
    EXPECT_EQ(static_cast<size_t>(l->GetNbRows()), tous);
    EXPECT_EQ(l->NbSelected(), 0);
    // Puts an element on "axc", so that the deletion below meets the two kinds of layer it must
    // spare: one in use, and layer 1. The other four added layers are empty and must go.
    Segment(static_cast<uint16_t>(Calques()->GetNamedElementIndex("axc", 1)));
    // The second argument, true, adds the row to the selection; with false, as in the calls above,
    // the row replaces it.
    for (int32_t r = 1; r <= l->GetNbRows(); ++r) l->SelectCell(r, true, false, true);
    l->Delete();
    const auto reste = noms();
    EXPECT_NE(std::find(reste.begin(), reste.end(), "axc"), reste.end()) << "a layer holding elements stays";
    char premier[256] = {};
    Calques()->GetCalque(1)->GetName(premier);
    Calques()->Unlock();
    EXPECT_NE(std::find(reste.begin(), reste.end(), premier), reste.end()) << "layer 1 stays";
    for (const char* parti : {"ABC1", "abc", "bac", "xabc"})
        EXPECT_EQ(std::find(reste.begin(), reste.end(), parti), reste.end()) << parti;
    // Hiding the selection lists only the others.
    l->SelectCell(1, false, false, true);
    l->CacheSelection();
    EXPECT_EQ(noms().size(), reste.size() - 1);
}

TEST_F(ListesDocument, AnOptionClickMovesTheSelectionOrSaysThereIsNone) {
    const uint32_t toit = Calques()->AddECalque("roof");
    EUShort courant(1);
    ASSERT_EQ(ICalqueList(w.get(), FourCharCode("layl"), base, &courant, nullptr), 0);
    auto* l = Trouver<TKiVCalqueList>(*w, "layl");
    // The clicks below aim at the last row and expect the elements to land on "roof", so the test
    // relies on the added layer being listed last.
    const int32_t rang = l->GetNbRows();
    (*driver)->User().ScriptQuestion(kiv::qt::kButtonOK);
    (*driver)->Click(l, Rang(rang, 20), Modifiers{.option = true});
    ASSERT_EQ((*driver)->User().questions.size(), 1u);
    EXPECT_EQ((*driver)->User().questions[0].text, GetKivMessage(TKiVCalqueList::kMessageAucuneSelection));

    // A selected segment with a child on layer 1: 'yes-' moves the whole
    // family, another answer the selected element alone.
    const auto famille = [&] {
        // Only the parent carries the selection flag. Where the child ends up therefore shows
        // whether the family was moved or just the selected element.
        const uint32_t pere = Segment(1);
        const uint32_t enfant = Segment(1, {}, false);
        base->GetElem(enfant)->SetIDPere(pere);
        base->GetElem(pere)->MiseAJourFamille(0);
        base->Unlock();
        return std::pair<uint32_t, uint32_t>(pere, enfant);
    };
    const auto calque = [&](uint32_t id) {
        const uint16_t c = base->GetElem(id)->GetCalquePropre();
        base->Unlock();
        return c;
    };
    const auto [s, enfant] = famille();
    // The family has two elements but its move must make one undo step, so the count is expected
    // to be undo + 1 and not undo + 2.
    const int32_t undo = base->GetNbUndo();
    (*driver)->User().ScriptQuestion(kiv::qt::kButtonYes);
    (*driver)->Click(l, Rang(rang, 20), Modifiers{.option = true});
    EXPECT_EQ(base->GetElem(s)->GetCalque(), toit);
    base->Unlock();
    EXPECT_EQ(calque(enfant), toit);
    EXPECT_EQ(base->GetNbUndo(), undo + 1);

    // The parent already moved is still selected. Without this it would be part of the next
    // click's selection along with the new family.
    base->GetElem(s)->FlagOFF(ElemFlag::kSelection);
    base->Unlock();
    const auto [seul, reste] = famille();
    (*driver)->User().ScriptQuestion(kiv::qt::kButtonOK);
    (*driver)->Click(l, Rang(rang, 20), Modifiers{.option = true});
    // OK is an answer other than Yes: the selected parent moves to "roof" and its child stays on
    // layer 1.
    EXPECT_EQ(calque(seul), toit);
    EXPECT_EQ(calque(reste), 1u);

    // Cancel moves nothing.
    const auto [garde, enfantGarde] = famille();
    base->GetElem(seul)->FlagOFF(ElemFlag::kSelection);
    base->Unlock();
    (*driver)->User().ScriptQuestion(kiv::qt::kButtonCancel);
    (*driver)->Click(l, Rang(rang, 20), Modifiers{.option = true});
    EXPECT_EQ(calque(garde), 1u);
    EXPECT_EQ(calque(enfantGarde), 1u);
}

TEST_F(ListesDocument, CancelInTheRenameDialogLeavesTheLayerAsItWas) {
    Calques()->AddECalque("walls");
    EUShort courant(1);
    ASSERT_EQ(ICalqueList(w.get(), FourCharCode("layl"), base, &courant, nullptr), 0);
    auto* l = Trouver<TKiVCalqueList>(*w, "layl");
    const int32_t rang = l->GetNbRows();
    const uint32_t id = l->CalqueAt(rang)->GetID();
    Calques()->Unlock();
    // Takes the layer's whole memory image, so a cancelled dialog that altered a flag or a count
    // would be caught as well as one that altered the name.
    auto octets = [&] {
        auto* c = Calques()->GetCalque(id);
        std::string b(reinterpret_cast<const char*>(c), sizeof(ECalque));
        Calques()->Unlock();
        return b;
    };
    // The first click selects the row (the layer keeps that mark), the
    // second opens the dialog.
    (*driver)->Click(l, Rang(rang, 20));
    const std::string avant = octets();
    const int32_t undo = base->GetNbUndo();
    (*driver)->Dialogs().Script(TKiVCalqueList::kTemplateRenommer, kiv::qt::kButtonCancel, [](kiv::qt::TWindow& d) {
        d.FindSubView(FourCharCode("name"))->SetText("changed");
    });
    (*driver)->Click(l, Rang(rang, 20));
    EXPECT_EQ(octets(), avant);
    EXPECT_EQ(base->GetNbUndo(), undo);
    (*driver)->Dialogs().Script(TKiVCalqueList::kTemplateRenommer, kiv::qt::kButtonOK, [](kiv::qt::TWindow& d) {
        d.FindSubView(FourCharCode("name"))->SetText("partitions");
    });
    (*driver)->Click(l, Rang(rang, 20));
    (*driver)->Click(l, Rang(rang, 20));
    char nom[256] = {};
    Calques()->GetCalque(id)->GetName(nom);
    Calques()->Unlock();
    EXPECT_STREQ(nom, "partitions");
}

// The records' own rename dialog is the same template: its name field, now
// a bound edit field's class, still gives the typed name.
TEST(TKiVCalqueList, TheRecordsRenameDialogReadsItsFieldFromTheSameTemplate) {
    DrivenTest driver;
    auto w = FenetreDe(kFenetre);  // the controls' classes registered
    driver->Dialogs().Script(TKiVCalqueList::kTemplateRenommer, kiv::qt::kButtonOK, [](kiv::qt::TWindow& d) {
        // ASSERT leaves the lambda, not the test: if the field has the wrong class the name is not
        // typed, and the failure is recorded.
        ASSERT_NE(dynamic_cast<BEditVal*>(d.FindSubView(FourCharCode("name"))), nullptr);
        d.FindSubView(FourCharCode("name"))->SetText("Cl\u00e9s");
    });
    std::string nom = "old";
    ASSERT_TRUE(kiv::qt::GetListDialogsQt().RenameRecord(nullptr, nom, 31));
    // The name is typed as Unicode and comes back in Mac Roman, where é is the single byte 0x8E;
    // 31 is the length limit passed to the dialog.
    EXPECT_EQ(nom, "Cl\x8Es");
}

// --- the drawing flag lists ---

TEST_F(ListesDocument, DrawingBoxesSetEverySelectedRowAndTheTriStateCycles) {
    auto* dessins = dynamic_cast<DListe*>(base->GetDrawingListe());
    ASSERT_NE(dessins, nullptr);
    for (const char* n : {"plan", "section", "detail"}) {
        ElemD d;
        d.IElemD(n);
        ASSERT_NE(dessins->AjouterDessin(d), 0u);
    }
    DFlag a;
    a.SetON(2);
    a.SetON(3);
    LiaisonStricte stricte;
    ASSERT_EQ(IDrawingFlagList(w.get(), FourCharCode("drfl"), &a, dessins, nullptr), 0);
    auto* l = Trouver<TKiVDrawingFlagList>(*w, "drfl");
    const int32_t n = l->GetNbRows();
    ASSERT_GE(n, 3);
    (*driver)->Click(l, Rang(1, 30));
    (*driver)->Click(l, Rang(3, 30), Modifiers{.shift = true});
    // A click at 16 or more only selects; in the box, the three follow the
    // clicked row.
    EXPECT_TRUE(a.IsOn(l->DessinAt(2)));
    (*driver)->Click(l, Rang(2, 5));
    // Row 2 was on, so the click turns it off and sets rows 1 and 3 to the same state, whatever
    // they held. Toggling each row by itself would turn on a row that had been off.
    EXPECT_EQ(l->NbSelected(), 3);
    for (int32_t r = 1; r <= 3; ++r) EXPECT_FALSE(a.IsOn(l->DessinAt(r))) << r;
    // The clicked box decides, not the last selected row: the first row on,
    // the third off, a click in the first box turns the three off.
    a.SetON(l->DessinAt(1));
    (*driver)->Click(l, Rang(1, 5));
    EXPECT_EQ(l->NbSelected(), 3);
    for (int32_t r = 1; r <= 3; ++r) EXPECT_FALSE(a.IsOn(l->DessinAt(r))) << r;

    // Two selected elements, one of them in drawing 2: mixed; the cycle.
    Segment(1, {2});
    Segment(1, {});
    DFlag a2, b2;
    ASSERT_EQ(IDrawingFlagList2(w.get(), FourCharCode("drf2"), &a2, &b2, dessins, nullptr), 0);
    auto* t = Trouver<TKiVDrawingFlagList2>(*w, "drf2");
    // RowOf answers 0 for a drawing that is not listed, which is never a valid row, as rows count
    // from 1.
    const int32_t r2 = t->RowOf(2);
    ASSERT_NE(r2, 0);
    // For drawing 2, one segment is in and the other is not, hence mixed. Segment put neither of
    // them in drawing 1, yet both are expected to count as in it; drawing 3 holds neither.
    EXPECT_EQ(t->GetState(r2), TKiVDrawingFlagList2::kMixte);
    EXPECT_EQ(t->GetState(t->RowOf(1)), TKiVDrawingFlagList2::kTousDedans);
    EXPECT_EQ(t->GetState(t->RowOf(3)), TKiVDrawingFlagList2::kAucunDedans);
    // The row may lie below the short view, so it is scrolled into sight and its point is taken
    // from RowToVRect, because Rang knows nothing of scrolling.
    t->ScrollToRow(r2);
    const QPoint ici(5, t->RowToVRect(r2).center().y());
    // 3 -> 2 -> 1 -> 3: none in, all in, then A as it was (drawing 2 off).
    struct Pas {
        // The two sets together encode the state of drawing 2: B on means mixed, to be left as it
        // is; with B off, A on means all in and A off none in. So 1 must leave A on and B off, and
        // going back to 3 must clear A again.
        int16_t etat;
        bool a, b;
    } pas[] = {{2, false, false}, {1, true, false}, {3, false, true}};
    for (const Pas& p : pas) {
        (*driver)->Click(t, ici);
        EXPECT_EQ(t->GetState(r2), p.etat);
        EXPECT_EQ(a2.IsOn(2), p.a) << p.etat;
        EXPECT_EQ(b2.IsOn(2), p.b) << p.etat;
    }
}

TEST_F(ListesDocument, TheDrawingPageShowsADrawingAloneAndRefusesAThirteenth) {
    auto* dessins = dynamic_cast<DListe*>(base->GetDrawingListe());
    for (int i = 1; i <= 12; ++i) {
        ElemD d;
        const std::string nom = "view " + std::to_string(i);
        d.IElemD(nom.c_str());
        ASSERT_NE(dessins->AjouterDessin(d), 0u);
    }
    DFlag a;
    ASSERT_EQ(IDrawingFlagList0(w.get(), FourCharCode("drf0"), &a, dessins, nullptr), 0);
    auto* l = Trouver<TKiVDrawingFlagList0>(*w, "drf0");
    const int right = l->ExtentRight();
    // Numbers are read from the rows rather than assumed equal to them. A click in the box near
    // the right edge must then agree in three places: the current drawing, the bound set a and the
    // base's own chosen set.
    const uint32_t deux = l->DessinAt(2);
    (*driver)->Click(l, Rang(2, 30));
    EXPECT_NE(base->dessinCourant, static_cast<int32_t>(deux)) << "a click on the name only selects";
    (*driver)->Click(l, Rang(2, right - 5));
    EXPECT_EQ(base->dessinCourant, static_cast<int32_t>(deux));
    EXPECT_TRUE(a.IsOn(deux));
    EXPECT_TRUE(base->dessinsChoisis.IsOn(deux));
    const uint32_t un = l->DessinAt(1);
    (*driver)->Click(l, Rang(1, 30), Modifiers{.control = true});
    EXPECT_EQ(base->dessinCourant, static_cast<int32_t>(un)) << "Control restores it and shows it alone";
    EXPECT_FALSE(a.IsOn(deux));

    // Option with nothing selected in the drawing: message 178.
    (*driver)->User().ScriptQuestion(kiv::qt::kButtonOK);
    (*driver)->Click(l, Rang(3, 30), Modifiers{.option = true});
    ASSERT_EQ((*driver)->User().questions.size(), 1u);
    EXPECT_EQ((*driver)->User().questions[0].text, GetKivMessage(TKiVDrawingFlagList0::kMessageAucuneSelection));

    // A thirteenth drawing: alert 50, the list unchanged.
    (*driver)->User().ScriptAlert();
    const int32_t rangs = l->GetNbRows();
    l->Add();
    EXPECT_EQ(l->GetNbRows(), rangs);
    ASSERT_FALSE((*driver)->User().alerts.empty());
    // Compares the first twenty characters only, so the rest of the alert may differ from the
    // stored message. substr also accepts a shorter text without throwing.
    EXPECT_EQ((*driver)->User().alerts.back().text.substr(0, 20), std::string(GetKivMessage(50)).substr(0, 20));
}

TEST_F(ListesDocument, AnOptionClickOnADrawingAddsTheSelectionWithItsFamilies) {
    auto* dessins = dynamic_cast<DListe*>(base->GetDrawingListe());
    ElemD d;
    d.IElemD("plan");
    const uint32_t id = dessins->AjouterDessin(d);
    ASSERT_NE(id, 0u);
    const uint32_t s = Segment(1);
    // Same layer and same lack of drawings as s; the selection flag is the one difference, so this
    // element shows that the click leaves the unselected alone.
    const uint32_t libre = Segment(1, {}, false);
    DFlag a;
    ASSERT_EQ(IDrawingFlagList0(w.get(), FourCharCode("drf0"), &a, dessins, nullptr), 0);
    auto* l = Trouver<TKiVDrawingFlagList0>(*w, "drf0");
    (*driver)->User().ScriptQuestion(kiv::qt::kButtonYes);
    (*driver)->Click(l, Rang(l->RowOf(id), 30), Modifiers{.option = true});
    EXPECT_TRUE(base->GetElem(s)->GetDrawingFlag().IsOn(id));
    EXPECT_FALSE(base->GetElem(libre)->GetDrawingFlag().IsOn(id));
    base->Unlock();
}

// The fold of the selected elements into one drawing's state: both in,
// neither, one of two, and no selected element at all.
TEST_F(ListesDocument, SelectedElementsFoldIntoAllInNoneInOrMixed) {
    // An inner list holds the drawings of one segment, and etat is the state expected for drawing
    // 2. The last case has the same drawings as the first but selects nothing, so it must give 2
    // and not 1.
    const struct {
        std::vector<std::vector<uint32_t>> elements;
        bool choisis;
        int16_t etat;
    } cas[] = {{{{2}, {2}}, true, 1}, {{{}, {}}, true, 2}, {{{2}, {}}, true, 3}, {{{2}, {2}}, false, 2}};
    for (const auto& c : cas) {
        // Segments of earlier cases stay in the base, so every element is deselected before a case
        // begins; a number may give no element, hence the null test.
        for (uint32_t id = 1; id <= base->GetNbElem(); ++id)
            if (ElemBase* e = base->GetElem(id)) e->FlagOFF(ElemFlag::kSelection);
        base->Unlock();
        std::vector<uint32_t> faits;
        for (const auto& d : c.elements) faits.push_back(Segment(1, d, c.choisis));
        // 4 is a start value outside the three states, meaning that no selected element has been
        // met. It must be set again for every case, as Compter folds into it through the pointer
        // in p.
        int16_t etat = 4;
        const uint32_t dessin = 2;
        const unsigned char oui = 1, non = 0;
        ParamCompter p{&etat, &dessin, &oui, &non, &non};
        base->DoToAll(&Compter, &p);
        // An etat still at 4 is read as 2: with no selected element, none is in the drawing.
        EXPECT_EQ(etat == 4 ? 2 : etat, c.etat) << "case " << (&c - cas);
        for (uint32_t id : faits) base->GetElem(id)->FlagOFF(ElemFlag::kSelection);
        base->Unlock();
    }
}

TEST_F(ListesDocument, TheSelectionCriteriaListTakesItsStatesFromTheTwoSets) {
    auto* dessins = dynamic_cast<DListe*>(base->GetDrawingListe());
    for (const char* n : {"a", "b", "c"}) {
        ElemD d;
        d.IElemD(n);
        dessins->AjouterDessin(d);
    }
    DFlag a, b;
    // Drawing 1 is cleared in both sets before the wanted bits are set. Done afterwards, this
    // would undo the SetON calls if one of the three drawings had number 1.
    b.SetOFF(1);
    a.SetOFF(1);
    const uint32_t ids[3] = {dessins->GetNamedElementIndex("a", 1), dessins->GetNamedElementIndex("b", 1),
                             dessins->GetNamedElementIndex("c", 1)};
    b.SetON(ids[0]);
    a.SetON(ids[0]);
    a.SetON(ids[1]);
    ASSERT_EQ(IDrawingFlagList3(w.get(), FourCharCode("drf3"), &a, &b, dessins, nullptr), 0);
    auto* l = Trouver<TKiVDrawingFlagList3>(*w, "drf3");
    // "a" is on in both sets and gives 3, so B wins over A. "b" is on in A alone and gives 1, and
    // "c", on in neither, gives 2.
    EXPECT_EQ(l->GetState(l->RowOf(ids[0])), 3);
    EXPECT_EQ(l->GetState(l->RowOf(ids[1])), 1);
    EXPECT_EQ(l->GetState(l->RowOf(ids[2])), 2);
}

}  // namespace
