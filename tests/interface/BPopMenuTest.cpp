// Pop-up menus over record lists and over their template's items: the
// items built from the list, what a choice stores, the face, the dimmed
// empty pop-up, the 0-based pop-up and the command pop-up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QWheelEvent>

#include <cstdio>
#include <cstring>
#include <vector>

#include "Fenetres.h"
#include "application/TCommandKiV.h"
#include "foundation/ListeTrier.h"
#include "interface/BPopMenu.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TCommand.h"
#include "values/EValue.h"

namespace {

using kiv::platform::FourCharCode;
using kiv::qt::TView;

// A named record that can be marked erased.
class Nomme : public SElemListe {
public:
    char nom[64] = {};
    unsigned char efface = 0;
    void GetName(char* out) override { std::snprintf(out, 256, "%s", nom); }
    bool EstEffacable() override { return efface != 0; }
};

class Noms : public ListeTrier {
public:
    Noms() { IListe(FourCharCode("NOMS"), nullptr, 0); }
    uint32_t Ajoute(const char* n, bool efface = false) {
        Nomme* r = Construire<Nomme>();
        std::snprintf(r->nom, sizeof r->nom, "%s", n);
        r->efface = efface ? 1 : 0;
        const uint32_t id = AjouterNouveau();
        Unlock();
        return id;
    }
};

constexpr const char* kPop = R"(template 9030 'TEST' 'wind' 0 0 300 120 text "Pop-ups"
view 'styl' 'bpop' 4 4 200 22
view 'tmpl' 'bpop' 4 30 200 22 text "Left\nCentre\nRight"
view 'atch' 'bpoa' 4 56 200 22 text "One\nTwo\nThree"
view 'cmdp' 'bcpo' 4 82 200 22 text "Segment|1200\nCircle|1300"
)";

std::vector<TView*> gRappels;
void Rappel(TView* v) {
    gRappels.push_back(v);
}
void AutreRappel(TView*) {}

BPopMenu* Pop(kiv::qt::TWindow& w, const char (&id)[5]) {
    return dynamic_cast<BPopMenu*>(w.FindSubView(FourCharCode(id)));
}

std::vector<std::string> Items(BPopMenu* p) {
    std::vector<std::string> v;
    for (int32_t i = 1; i <= p->CountItems(); ++i)
        v.push_back(p->IsSeparator(i) ? "-" : p->ItemText(i).toStdString());
    return v;
}

// A user's choice: the item becomes current and the pop-up hears of it.
void Choisir(BPopMenu* p, int32_t item) {
    p->Combo()->setCurrentIndex(item - 1);
    emit p->Combo()->activated(item - 1);
}

// A style pop-up with a new-style item (its text in Mac Roman, as the
// messages are) over [A, erased B, C].
TEST(BPopMenu, AListPopUpListsItsFixedItemThenTheRecordsShown) {
    auto w = FenetreDe(kPop);
    Noms noms;
    const uint32_t a = noms.Ajoute("A");
    noms.Ajoute("B", true);
    const uint32_t c = noms.Ajoute("C");
    EULong style(c);
    gRappels.clear();
    ASSERT_EQ(IPopMenu(w.get(), FourCharCode("styl"), &style, &noms, 1, "New Style\xC9", &Rappel,
                       nullptr),
              0);
    BPopMenu* p = Pop(*w, "styl");
    EXPECT_EQ(Items(p), (std::vector<std::string>{"New Style…", "-", " A", " C"}));
    EXPECT_EQ(p->Value(), 4);
    p->CheckSelectItem();
    EXPECT_TRUE(p->IsItemChecked(4));
    EXPECT_FALSE(p->IsItemChecked(3));

    const struct {
        int32_t item;
        uint32_t stocke;
    } choix[] = {{3, a}, {4, c}, {1, 0}, {2, 0}};
    for (const auto& k : choix) {
        SCOPED_TRACE(k.item);
        Choisir(p, k.item);
        EXPECT_EQ(style.Get(), k.stocke);
    }
    EXPECT_EQ(gRappels.size(), 4u);

    // An identifier no record shown has selects item 1.
    for (const uint32_t inconnu : {2u, 99u, 0u}) {
        style.SetHorsBornes(inconnu);
        p->RestoreValue();
        EXPECT_EQ(p->Value(), 1) << inconnu;
    }
}

// The arrow keys and the wheel move through a list pop-up without opening
// it: over a list that lost a record since the pop-up was last shown, the
// step is taken over the records the list shows now, as in the open menu.
TEST(BPopMenu, StepsWithoutOpeningTheMenuFollowTheListAsItIsNow) {
    enum Geste { Touche, Molette };
    for (const Geste geste : {Touche, Molette}) {
        SCOPED_TRACE(geste == Touche ? "arrow key" : "wheel");
        auto w = FenetreDe(kPop);
        Noms noms;
        const uint32_t a = noms.Ajoute("A");
        const uint32_t b = noms.Ajoute("B");
        const uint32_t c = noms.Ajoute("C");
        EULong style(b);
        ASSERT_EQ(IPopMenu(w.get(), FourCharCode("styl"), &style, &noms, 0, kNoFirtsItem, &Rappel,
                           nullptr),
                  0);
        BPopMenu* p = Pop(*w, "styl");
        ASSERT_EQ(p->Value(), 2);
        // A is erased elsewhere; the pop-up still shows [A, B, C].
        dynamic_cast<Nomme*>(noms.GetElement(a))->efface = 1;
        noms.Unlock();
        gRappels.clear();
        if (geste == Touche) {
            QKeyEvent bas(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(p->Combo(), &bas);
        } else {
            const QPointF ici(10, 10);
            QWheelEvent roue(ici, p->Combo()->mapToGlobal(ici), QPoint(), QPoint(0, -120), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(p->Combo(), &roue);
        }
        EXPECT_EQ(gRappels.size(), 1u);
        EXPECT_EQ(style.Get(), c);
        EXPECT_EQ(Items(p), (std::vector<std::string>{" B", " C"}));
    }
}

// Names: an empty one reads " unnamed"; a name of parts joined by ':' shows
// its last part on the face and the whole in the open menu.
TEST(BPopMenu, EmptyNamesAndPathsShowAsTheUserReadsThem) {
    auto w = FenetreDe(kPop);
    Noms noms;
    noms.Ajoute("");
    const uint32_t chemin = noms.Ajoute("a:b:c");
    EUShort v(static_cast<uint16_t>(chemin));
    ASSERT_EQ(IPopMenu(w.get(), FourCharCode("styl"), &v, &noms, 0, kNoFirtsItem, nullptr, nullptr),
              0);
    BPopMenu* p = Pop(*w, "styl");
    EXPECT_EQ(Items(p), (std::vector<std::string>{" unnamed", " a:b:c"}));
    EXPECT_EQ(p->Value(), 2);
    EXPECT_EQ(p->FaceText(p->ItemText(2)).toStdString(), " c");
    EXPECT_EQ(p->FaceText(QStringLiteral(" plain")).toStdString(), " plain");
    // A short value stores the identifier in 16 bits.
    Choisir(p, 1);
    EXPECT_EQ(v.Get(), 1);
}

// The list is sorted by name when asked.
TEST(BPopMenu, ASortedPopUpListsByName) {
    auto w = FenetreDe(kPop);
    Noms noms;
    noms.Ajoute("zinc");
    const uint32_t b = noms.Ajoute("brick");
    EULong v(b);
    ASSERT_EQ(IPopMenu(w.get(), FourCharCode("styl"), &v, &noms, 1, kNoFirtsItem, nullptr, nullptr),
              0);
    EXPECT_EQ(Items(Pop(*w, "styl")), (std::vector<std::string>{" brick", " zinc"}));
    EXPECT_EQ(Pop(*w, "styl")->Value(), 1);
}

// The fixed items: at most six, each cut to 31 characters; an index out of
// 1 to 6 is ignored.
TEST(BPopMenu, FixedItemsAreCutToThirtyOneCharactersAndOnlySixExist) {
    auto w = FenetreDe(kPop);
    Noms noms;
    noms.Ajoute("A");
    EULong v(0);
    const std::string long40(40, 'x');
    ASSERT_EQ(
        IPopMenu(w.get(), FourCharCode("styl"), &v, &noms, 0, long40.c_str(), nullptr, nullptr), 0);
    BPopMenu* p = Pop(*w, "styl");
    EXPECT_EQ(std::strlen(p->GetTexteFixe(1)), 31u);
    for (const int16_t hors : {0, 7, -1, 300}) {
        EXPECT_EQ(AddItemPopMenu(w.get(), FourCharCode("styl"), hors, "Nope"), 0);
        EXPECT_EQ(p->GetFixes(), 2) << hors;
    }
    EXPECT_EQ(AddItemPopMenu(w.get(), FourCharCode("styl"), 2, long40.c_str()), 0);
    EXPECT_EQ(p->GetFixes(), 3);
    p->RestoreValue();
    EXPECT_EQ(Items(p),
              (std::vector<std::string>{std::string(31, 'x'), std::string(31, 'x'), "-", " A"}));
    // Item 4 is the first record now.
    Choisir(p, 4);
    EXPECT_EQ(v.Get(), 1u);
}

// Without a list the value is the item number: 1-based, or 0-based for
// the attached pop-up.
TEST(BPopMenu, WithoutAListTheValueIsTheItemNumber) {
    auto w = FenetreDe(kPop);
    ELong n(2);
    ASSERT_EQ(
        IPopMenu(w.get(), FourCharCode("tmpl"), &n, nullptr, 0, kNoFirtsItem, nullptr, nullptr), 0);
    BPopMenu* p = Pop(*w, "tmpl");
    EXPECT_EQ(p->Value(), 2);
    Choisir(p, 3);
    EXPECT_EQ(n.Get(), 3);

    ELong zero(2);
    ASSERT_EQ(IPopMenuAttach(w.get(), FourCharCode("atch"), &zero, nullptr, 0, kNoFirtsItem,
                             nullptr, nullptr),
              0);
    BPopMenu* at = Pop(*w, "atch");
    EXPECT_EQ(at->Value(), 3);
    Choisir(at, 1);
    EXPECT_EQ(zero.Get(), 0);
    // The helpers tell the two classes apart.
    EXPECT_EQ(
        IPopMenu(w.get(), FourCharCode("atch"), &zero, nullptr, 0, kNoFirtsItem, nullptr, nullptr),
        1);
    EXPECT_EQ(IPopMenuAttach(w.get(), FourCharCode("tmpl"), &zero, nullptr, 0, kNoFirtsItem,
                             nullptr, nullptr),
              1);

    // Fixed items put in front of the template's own: the value still counts
    // the template's items, and a fixed item or the separator stores 0.
    ELong cote(2);
    ASSERT_EQ(IPopMenu(w.get(), FourCharCode("tmpl"), &cote, nullptr, 0, "Other", nullptr, nullptr),
              0);
    EXPECT_EQ(Items(p), (std::vector<std::string>{"Other", "-", "Left", "Centre", "Right"}));
    EXPECT_EQ(p->Value(), 4);
    p->CheckSelectItem();
    EXPECT_TRUE(p->IsItemChecked(4));
    Choisir(p, 5);
    EXPECT_EQ(cote.Get(), 3);
    p->RestoreValue();
    EXPECT_EQ(p->ItemText(p->Value()).toStdString(), "Right");
    Choisir(p, 1);
    EXPECT_EQ(cote.Get(), 0);
    p->RestoreValue();
    EXPECT_EQ(p->Value(), 1);
    ASSERT_EQ(
        IPopMenu(w.get(), FourCharCode("tmpl"), &n, nullptr, 0, kNoFirtsItem, nullptr, nullptr), 0);
    EXPECT_EQ(Items(p), (std::vector<std::string>{"Left", "Centre", "Right"}));

    // A value of another kind reads as 1 and is never written; a value is
    // stored whatever its limits.
    EReel r(7.5);
    ASSERT_EQ(
        IPopMenu(w.get(), FourCharCode("tmpl"), &r, nullptr, 0, kNoFirtsItem, nullptr, nullptr), 0);
    EXPECT_EQ(p->Value(), 1);
    Choisir(p, 2);
    EXPECT_EQ(r.Get(), 7.5);
    ELong borne(1);
    borne.SetLimits(1, 2);
    ASSERT_EQ(
        IPopMenu(w.get(), FourCharCode("tmpl"), &borne, nullptr, 0, kNoFirtsItem, nullptr, nullptr),
        0);
    Choisir(p, 3);
    EXPECT_EQ(borne.Get(), 3);
    EXPECT_EQ(borne.Max(), 2);
}

// A pop-up that loses its items is dimmed, and lit again when they return;
// a null callback keeps the earlier one.
TEST(BPopMenu, AnEmptyPopUpIsDimmedAndANullCallbackKeepsTheEarlierOne) {
    auto w = FenetreDe(kPop);
    Noms vide;
    EULong v(0);
    ASSERT_EQ(IPopMenu(w.get(), FourCharCode("styl"), &v, &vide, 0, kNoFirtsItem, &Rappel, nullptr),
              0);
    BPopMenu* p = Pop(*w, "styl");
    EXPECT_EQ(p->CountItems(), 0);
    EXPECT_FALSE(p->isEnabled());
    vide.Ajoute("A");
    p->RestoreValue();
    EXPECT_TRUE(p->isEnabled());
    // Disabled by its window's code, it stays so.
    p->setEnabled(false);
    p->RestoreValue();
    EXPECT_FALSE(p->isEnabled());
    p->setEnabled(true);

    char donnees[] = "user";
    ASSERT_EQ(IPopMenu(w.get(), FourCharCode("styl"), &v, &vide, 0, kNoFirtsItem, nullptr, donnees),
              0);
    ASSERT_EQ(IPopMenu(w.get(), FourCharCode("styl"), &v, &vide, 0, kNoFirtsItem, nullptr, nullptr),
              0);
    EXPECT_EQ(p->GetProcPtr(), &Rappel);
    EXPECT_EQ(p->GetUserRef(), donnees);
    p->SetProcPtr(&AutreRappel);
    ASSERT_EQ(IPopMenu(w.get(), FourCharCode("styl"), &v, &vide, 0, kNoFirtsItem, nullptr, nullptr),
              0);
    EXPECT_EQ(p->GetProcPtr(), &AutreRappel);
}

// Refreshed by the window's UpdateValue: the list's new records appear.
TEST(BPopMenu, UpdateValueRebuildsTheItemsFromTheList) {
    auto w = FenetreDe(kPop);
    Noms noms;
    noms.Ajoute("A");
    EULong v(1);
    ASSERT_EQ(IPopMenu(w.get(), FourCharCode("styl"), &v, &noms, 0, kNoFirtsItem, nullptr, nullptr),
              0);
    const uint32_t b = noms.Ajoute("B");
    v.SetHorsBornes(b);
    UpdateValue(w.get(), 0);
    EXPECT_EQ(Items(Pop(*w, "styl")), (std::vector<std::string>{" A", " B"}));
    EXPECT_EQ(Pop(*w, "styl")->Value(), 2);
    // A record renamed shows its new name (also one as long as the old).
    for (const char* nom : {"Z", "Zebra"}) {
        std::snprintf(static_cast<Nomme*>(noms.GetElement(1))->nom, 64, "%s", nom);
        noms.Unlock();
        UpdateValue(w.get(), 0);
        EXPECT_EQ(Items(Pop(*w, "styl")).front(), std::string(" ") + nom);
    }
}

// A command pop-up posts the chosen item's command.
TEST(BCmdPopMenu, AChoicePostsItsCommand) {
    auto w = FenetreDe(kPop);
    auto* p = dynamic_cast<BCmdPopMenu*>(w->FindSubView(FourCharCode("cmdp")));
    ASSERT_NE(p, nullptr);
    kiv::qt::CommandQueue& queue = kiv::qt::CommandQueue::Get();
    queue.Clear();
    p->Combo()->setCurrentIndex(1);
    emit p->Combo()->activated(1);
    ASSERT_EQ(queue.Pending(), 1u);
    queue.Clear();
}

}  // namespace
