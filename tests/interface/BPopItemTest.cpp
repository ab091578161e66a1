// The graphic pickers driven as a user does: the grid that opens beside the
// control, the live preview in the value and on the face, what a release
// over an item, over the "Auto" band or elsewhere stores and calls, the
// samples as drawn, the colour picker's palette, screen pixel and colour
// dialog, the insertion-point grid, and values of the wrong kind.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Fenetres.h"
#include "interface/BColor.h"
#include "interface/BInsertPt.h"
#include "interface/BPopItem.h"
#include "interface/UBItem.h"
#include "platform/FourCharCode.h"
#include "platform/Folders.h"
#include "platform/qt/HeadlessDriver.h"
#include "platform/qt/TWindow.h"
#include "values/EValue.h"
#include "views/Couleur.h"
#include "views/TDessin.h"

namespace {

using kiv::platform::FourCharCode;
using kiv::qt::TView;

constexpr const char* kPickers = R"(template 9040 'TEST' 'wind' 0 0 400 300 text "Pickers"
view 'styl' 'btex' 10 10 128 16
view 'epai' 'bepa' 10 40 128 16
view 'brus' 'bbro' 10 70 16 16
view 'ext1' 'bect' 10 100 64 17
view 'ext2' 'bect' 80 100 64 17
view 'coul' 'bcol' 10 130 40 16
view 'insp' 'bipt' 10 160 30 16
view 'stat' 'text' 10 200 100 16
)";

std::vector<TView*> gRappels;
void Rappel(TView* v) { gRappels.push_back(v); }

// The number of pixels of a row (or a column) of an image darker than mid
// grey, from `debut` to `fin` excluded.
int Sombres(const QImage& image, int y, int debut, int fin) {
    int n = 0;
    for (int x = debut; x < fin; ++x)
        if (qGray(image.pixel(x, y)) < 128) ++n;
    return n;
}

class Pickers : public testing::Test {
protected:
    void SetUp() override {
        w = FenetreDe(kPickers);
        ASSERT_NE(w, nullptr);
        // A binding helper that finds no control of its class fails the test.
        SetLiaisonManqueeHook([](TView*, uint32_t id, uint32_t, uint32_t) {
            ADD_FAILURE() << "no control of the right class for " << std::hex << id;
        });
        kiv::views::InstallerDessin();
        ASSERT_EQ(TDessinDevice::InitDessinSystem(), 0);
        driver = std::make_unique<kiv::qt::HeadlessDriver>();
        driver->onFailure = [](const std::string& what) { ADD_FAILURE() << what; };
        w->Locate(QPoint(100, 100));
        w->show();
        gRappels.clear();
    }
    void TearDown() override {
        driver.reset();
        w.reset();
        SetLiaisonManqueeHook(nullptr);
        TDessinDevice::ReleaseDessinSystem();
        kiv::views::RetirerDessin();
    }
    template <class C>
    C* Picker(const char (&id)[5]) {
        return dynamic_cast<C*>(w->FindSubView(FourCharCode(id)));
    }
    // A point of the open grid in the picker's coordinates.
    static QPoint DansGrille(BPopItem* p, QPoint grille) {
        return p->mapFromGlobal(p->GetPopupView()->mapToGlobal(grille));
    }

    std::unique_ptr<kiv::qt::TWindow> w;
    std::unique_ptr<kiv::qt::HeadlessDriver> driver;
};

TEST_F(Pickers, ALineStylePickerPreviewsTheHoveredStyleAndChoosesOnRelease) {
    EShort style(3);
    ASSERT_EQ(ISelTx(w.get(), FourCharCode("styl"), &style, &Rappel, nullptr), 0);
    auto* p = Picker<BSelTx>("styl");
    ASSERT_NE(p, nullptr);

    driver->Press(p, QPoint(5, 5));
    ASSERT_NE(p->GetPopupView(), nullptr);
    // One column of 16 cells of 128 x 16, its window right of the control,
    // tops aligned.
    EXPECT_EQ(p->GetPopupView()->size(), QSize(128, 256));
    EXPECT_EQ(p->GetFenetreGrille()->geometry().topLeft(), p->mapToGlobal(QPoint(p->width(), 0)));
    EXPECT_EQ(p->GetSurvole(), 3u);

    // The sixth cell: style 5 in the value at once.
    driver->Move(p, DansGrille(p, QPoint(60, 5 * 16 + 8)));
    EXPECT_EQ(style.Get(), 5);
    EXPECT_EQ(p->GetSurvole(), 5u);
    EXPECT_TRUE(gRappels.empty());
    driver->Release(p, DansGrille(p, QPoint(60, 5 * 16 + 8)));
    EXPECT_EQ(style.Get(), 5);
    EXPECT_EQ(gRappels, std::vector<TView*>{p});
    EXPECT_EQ(p->GetPopupView(), nullptr);
    EXPECT_EQ(p->GetFenetreGrille(), nullptr);

    // Released away from the grid: the value at press comes back, no call.
    gRappels.clear();
    driver->Press(p, QPoint(5, 5));
    driver->Move(p, DansGrille(p, QPoint(60, 9 * 16 + 8)));
    EXPECT_EQ(style.Get(), 9);
    driver->Move(p, QPoint(-40, 5));
    EXPECT_EQ(style.Get(), 5);
    driver->Release(p, QPoint(-40, 5));
    EXPECT_EQ(style.Get(), 5);
    EXPECT_TRUE(gRappels.empty());
}

TEST_F(Pickers, AWeightPickerWithAnAutomaticFlagHasItsBand) {
    EShort poids(4);
    unsigned char automatique = 0;
    ASSERT_EQ(ISelEp(w.get(), FourCharCode("epai"), &poids, &Rappel, &automatique), 0);
    auto* p = Picker<BSelEp>("epai");
    // "Auto" on the face: no weight line across it.
    QImage face = p->grab().toImage();
    EXPECT_LT(Sombres(face, 8, 0, 128), 40);
    automatique = 1;
    face = p->grab().toImage();
    EXPECT_GT(Sombres(face, 8, 0, 128), 100);
    automatique = 0;

    driver->Press(p, QPoint(5, 5));
    ASSERT_NE(p->GetPopupView(), nullptr);
    EXPECT_EQ(p->GetPopupView()->size(), QSize(128, 5 * 16 + 16));
    // The band is the hovered item while the automatic choice holds.
    EXPECT_EQ(p->GetSurvole(), 5u);
    EXPECT_EQ(p->GetItemRect(5), QRect(0, 80, 128, 16));
    const QImage grille = p->GetPopupView()->Image();
    EXPECT_EQ(grille.pixel(0, 80) & 0xFFFFFF, gGrisClair);

    driver->Move(p, DansGrille(p, QPoint(60, 2 * 16 + 8)));
    driver->Release(p, DansGrille(p, QPoint(60, 2 * 16 + 8)));
    EXPECT_EQ(poids.Get(), 2);
    EXPECT_EQ(automatique, 1);
    EXPECT_EQ(gRappels.size(), 1u);

    // Over the band: automatic again, the weight left as it was.
    driver->Press(p, QPoint(5, 5));
    driver->Move(p, DansGrille(p, QPoint(60, 88)));
    driver->Release(p, DansGrille(p, QPoint(60, 88)));
    EXPECT_EQ(automatique, 0);
    EXPECT_EQ(poids.Get(), 2);
    EXPECT_EQ(gRappels.size(), 2u);
}

// Leaving the grid puts back the value and the automatic flag as they were
// at the press, whatever was previewed, and even for a value past the grid.
TEST_F(Pickers, LeavingTheGridRestoresTheValueAndTheFlagAtPress) {
    EShort poids(4);
    unsigned char automatiquePoids = 0;
    ASSERT_EQ(ISelEp(w.get(), FourCharCode("epai"), &poids, &Rappel, &automatiquePoids), 0);
    auto* p = Picker<BSelEp>("epai");
    driver->Press(p, QPoint(5, 5));
    driver->Move(p, DansGrille(p, QPoint(60, 2 * 16 + 8)));
    EXPECT_EQ(poids.Get(), 2);
    EXPECT_EQ(automatiquePoids, 1);
    driver->Move(p, QPoint(-40, 5));
    EXPECT_EQ(poids.Get(), 4);
    EXPECT_EQ(automatiquePoids, 0);
    driver->Release(p, QPoint(-40, 5));
    EXPECT_EQ(poids.Get(), 4);
    EXPECT_EQ(automatiquePoids, 0);

    // A pattern number beyond the grid's 256, chosen by hand: a press and a
    // release away from the grid leave it chosen.
    EULong motif(300);
    unsigned char automatiqueMotif = 1;
    ASSERT_EQ(ISelBr(w.get(), FourCharCode("brus"), &motif, &Rappel, &automatiqueMotif), 0);
    auto* b = Picker<BSelBr>("brus");
    driver->Press(b, QPoint(5, 5));
    driver->Move(b, QPoint(-30, 5));
    driver->Release(b, QPoint(-30, 5));
    EXPECT_EQ(motif.Get(), 300u);
    EXPECT_EQ(automatiqueMotif, 1);
    EXPECT_TRUE(gRappels.empty());
}

TEST_F(Pickers, AFillPickerMapsGridPointsToPatterns) {
    EULong motif(0);
    ASSERT_EQ(ISelBr(w.get(), FourCharCode("brus"), &motif, nullptr, nullptr), 0);
    auto* p = Picker<BSelBr>("brus");
    EXPECT_EQ(p->GetPopViewSize(), QSize(256, 256));
    struct Cas {
        QPoint point;  // horizontal, vertical
        uint32_t item;
    };
    for (const Cas& c : {Cas{{20, 35}, 33}, Cas{{0, 0}, 0}, Cas{{255, 0}, 15}, Cas{{255, 255}, 255}, Cas{{15, 16}, 16}}) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(p->GetItem(c.point), c.item);
    }
    // Patterns differ in the grid: solid 17 (beyond the table) is darker
    // than pattern 1.
    driver->Press(p, QPoint(5, 5));
    ASSERT_NE(p->GetPopupView(), nullptr);
    const QImage g = p->GetPopupView()->Image();
    int plein = 0, motif1 = 0;
    for (int y = 4; y < 14; ++y) {
        plein += Sombres(g, 16 + y, 18, 28);
        motif1 += Sombres(g, y, 18, 28);
    }
    EXPECT_GT(plein, motif1);
    driver->Release(p, QPoint(-30, 5));
    EXPECT_EQ(motif.Get(), 0u);
}

TEST_F(Pickers, AnEndMarkPickerDrawsItsLineAwayFromTheMarkBySide) {
    EShort debut(0), fin(0);
    ASSERT_EQ(IBExtCot(w.get(), FourCharCode("ext1"), &debut, -1, nullptr, nullptr), 0);
    ASSERT_EQ(IBExtCot(w.get(), FourCharCode("ext2"), &fin, 1, nullptr, nullptr), 0);
    auto* a = Picker<BExtCot>("ext1");
    auto* b = Picker<BExtCot>("ext2");
    EXPECT_EQ(a->GetCote(), -1);
    EXPECT_EQ(b->GetCote(), 1);
    // Mark 0 is no mark: the line alone, right of the middle for the
    // start, left of it for the end.
    const QImage ia = a->grab().toImage(), ib = b->grab().toImage();
    EXPECT_GT(Sombres(ia, 8, 34, 60), 20);
    EXPECT_EQ(Sombres(ia, 8, 3, 30), 0);
    EXPECT_GT(Sombres(ib, 8, 4, 30), 20);
    EXPECT_EQ(Sombres(ib, 8, 34, 61), 0);
    // Mark 5, a stroke across the line at the middle.
    debut.Set(5);
    const QImage marque = a->grab().toImage();
    int travers = 0;
    for (int y = 2; y < 7; ++y)
        travers += Sombres(marque, y, 30, 35);
    EXPECT_GT(travers, 0);
}

TEST_F(Pickers, AColourPickerFramesItsPaletteCellAndFollowsTheMouse) {
    EULong couleur(0xFF0000);
    ASSERT_EQ(IColor(w.get(), FourCharCode("coul"), &couleur, &Rappel, nullptr), 0);
    auto* p = Picker<BColor>("coul");
    const uint32_t rouge = BColor::NumeroPalette(0xFF0000);
    ASSERT_EQ(ColorFromClut(static_cast<int16_t>(rouge)), 0xFF0000u);

    // The swatch's pixels (one pixel in from the bevel) of another colour
    // than `rgb`, and how many of those are black.
    const auto autres = [&](uint32_t rgb, int* noirs) {
        const QImage face = p->grab().toImage();
        int n = 0;
        *noirs = 0;
        for (int y = 2; y < 14; ++y)
            for (int x = 2; x < 38; ++x)
                if ((face.pixel(x, y) & 0xFFFFFF) != rgb) {
                    ++n;
                    if ((face.pixel(x, y) & 0xFFFFFF) == 0) ++*noirs;
                }
        return n;
    };
    // Pure red is in the palette: its number in black over the swatch.
    int noirs = 0;
    EXPECT_GT(autres(0xFF0000, &noirs), 0);
    EXPECT_GT(noirs, 0);
    // A colour the palette lacks: a plain swatch.
    couleur.Set(0xFE0102);
    EXPECT_EQ(autres(0xFE0102, &noirs), 0);
    couleur.Set(0xFF0000);
    // A swatch of 12 pixels or less has no room for the number.
    const QSize taille = p->size();
    p->resize(14, taille.height());
    const QImage etroite = p->grab().toImage();
    int autresEtroite = 0;
    for (int y = 2; y < 14; ++y)
        for (int x = 2; x < 12; ++x)
            if ((etroite.pixel(x, y) & 0xFFFFFF) != 0xFF0000) ++autresEtroite;
    EXPECT_EQ(autresEtroite, 0);
    p->resize(taille);

    driver->Press(p, QPoint(5, 5));
    ASSERT_NE(p->GetPopupView(), nullptr);
    EXPECT_EQ(p->GetPopupView()->size(), QSize(160, 160));
    EXPECT_EQ(p->GetSurvole(), rouge);
    for (uint32_t m : {0u, 17u, 200u, 255u}) {
        SCOPED_TRACE(m);
        driver->Move(p, DansGrille(p, QPoint(int(m % 16) * 10 + 5, int(m / 16) * 10 + 5)));
        EXPECT_EQ(couleur.Get(), ColorFromClut(static_cast<int16_t>(m)));
    }
    // Leaving the grid without Option: the colour at press.
    driver->Move(p, QPoint(-50, 5));
    EXPECT_EQ(couleur.Get(), 0xFF0000u);
    driver->Release(p, QPoint(-50, 5));
    EXPECT_EQ(couleur.Get(), 0xFF0000u);
    EXPECT_TRUE(gRappels.empty());

    // Released over a cell: chosen, one call.
    driver->Press(p, QPoint(5, 5));
    driver->Move(p, DansGrille(p, QPoint(25, 15)));
    driver->Release(p, DansGrille(p, QPoint(25, 15)));
    EXPECT_EQ(couleur.Get(), ColorFromClut(18));
    EXPECT_EQ(gRappels.size(), 1u);
}

TEST_F(Pickers, OptionOutsideTheColourGridTakesTheScreensPixel) {
    EULong couleur(0xFF0000);
    ASSERT_EQ(IColor(w.get(), FourCharCode("coul"), &couleur, &Rappel, nullptr), 0);
    auto* p = Picker<BColor>("coul");
    driver->Press(p, QPoint(5, 5));
    ASSERT_NE(p->GetPopupView(), nullptr);
    // Over the window's white background, Option held.
    const QPoint dehors(300, 200);
    const uint32_t attendu = CouleurPixelEcran(p->mapToGlobal(dehors));
    driver->Move(p, dehors, {.option = true});
    EXPECT_EQ(couleur.Get(), attendu);
    EXPECT_NE(couleur.Get(), 0xFF0000u);
    driver->Release(p, dehors, {.option = true});
    EXPECT_EQ(couleur.Get(), attendu);
    EXPECT_EQ(gRappels.size(), 1u);
}

TEST_F(Pickers, OptionAtThePressOpensTheColourDialog) {
    EULong couleur(0x00FF00);
    ASSERT_EQ(IColor(w.get(), FourCharCode("coul"), &couleur, &Rappel, nullptr), 0);
    auto* p = Picker<BColor>("coul");

    driver->User().ScriptColor(std::nullopt);
    driver->Press(p, QPoint(5, 5), {.option = true});
    EXPECT_EQ(p->GetPopupView(), nullptr);
    EXPECT_FALSE(p->ModeGrille());
    driver->Release(p, QPoint(5, 5), {.option = true});
    EXPECT_EQ(couleur.Get(), 0x00FF00u);
    EXPECT_TRUE(gRappels.empty());
    ASSERT_EQ(driver->User().colorsProposed.size(), 1u);
    EXPECT_EQ(driver->User().colorsProposed[0], 0x00FF00u);

    driver->User().ScriptColor(0x123456);
    driver->Press(p, QPoint(5, 5), {.option = true});
    driver->Release(p, QPoint(5, 5), {.option = true});
    EXPECT_EQ(couleur.Get(), 0x123456u);
    EXPECT_EQ(gRappels.size(), 1u);
}

// The colour picker's automatic flag: the band sets it to 0 and keeps the
// colour at press; a cell sets it to 1 with its colour.
TEST_F(Pickers, AColourPickersAutomaticBandKeepsTheColourAtPress) {
    EULong couleur(0x0000FF);
    unsigned char automatique = 1;
    auto* p = Picker<BColor>("coul");
    p->InitBColor(0, 16, 16, 10, 10, &Rappel, &couleur, &automatique);
    driver->Press(p, QPoint(5, 5));
    ASSERT_NE(p->GetPopupView(), nullptr);
    EXPECT_EQ(p->GetPopupView()->size(), QSize(160, 176));
    driver->Move(p, DansGrille(p, QPoint(25, 15)));
    EXPECT_EQ(automatique, 1);
    driver->Move(p, DansGrille(p, QPoint(80, 168)));
    EXPECT_EQ(automatique, 0);
    EXPECT_EQ(couleur.Get(), 0x0000FFu);
    driver->Release(p, DansGrille(p, QPoint(80, 168)));
    EXPECT_EQ(automatique, 0);
    EXPECT_EQ(couleur.Get(), 0x0000FFu);

    driver->Press(p, QPoint(5, 5));
    driver->Move(p, DansGrille(p, QPoint(25, 15)));
    driver->Release(p, DansGrille(p, QPoint(25, 15)));
    EXPECT_EQ(automatique, 1);
    EXPECT_EQ(couleur.Get(), ColorFromClut(18));
}

TEST_F(Pickers, TheInsertionPointGridShowsTheBoxPoints) {
    EShort point(27);
    ASSERT_EQ(IInsertPt(w.get(), FourCharCode("insp"), &point, &Rappel, nullptr), 0);
    auto* p = Picker<BInsertPt>("insp");
    const QImage plus = p->grab().toImage();
    point.Set(13);
    const QImage treize = p->grab().toImage();
    EXPECT_NE(plus, treize);

    driver->Press(p, QPoint(5, 5));
    ASSERT_NE(p->GetPopupView(), nullptr);
    EXPECT_EQ(p->GetPopupView()->size(), QSize(120, 100));
    EXPECT_EQ(p->GetSurvole(), 13u);
    // Every point inside the grid, no two on the same square.
    for (uint32_t m = 0; m < BInsertPt::kNbPoints; ++m) {
        SCOPED_TRACE(m);
        const XPoint2& c = p->GetCentre(m);
        EXPECT_TRUE(QRect(0, 0, 120, 100).contains(QPoint(int(c.x), int(c.y))));
        EXPECT_EQ(p->GetItem(p->GetItemRect(m).center()), m);
    }
    // The top corners are above the bottom ones, the centre between.
    EXPECT_LT(p->GetCentre(4).y, p->GetCentre(0).y);
    EXPECT_EQ(p->GetItemRect(5).size(), QSize(3, 3));

    const QPoint cinq = p->GetItemRect(5).center();
    driver->Move(p, DansGrille(p, cinq));
    EXPECT_EQ(point.Get(), 5);
    // Between the squares: the hovered point stays.
    QPoint vide(0, 0);
    for (int y = 0; y < 100 && vide == QPoint(0, 0); y += 7)
        for (int x = 0; x < 120; x += 7) {
            bool libre = true;
            for (uint32_t m = 0; m < BInsertPt::kNbPoints; ++m)
                if (p->GetItemRect(m).adjusted(-1, -1, 1, 1).contains(QPoint(x, y))) libre = false;
            if (libre && x > 0 && y > 0) {
                vide = QPoint(x, y);
                break;
            }
        }
    ASSERT_NE(vide, QPoint(0, 0));
    EXPECT_EQ(p->GetItem(vide), 5u);
    driver->Move(p, DansGrille(p, vide));
    driver->Release(p, DansGrille(p, vide));
    EXPECT_EQ(point.Get(), 5);
    EXPECT_EQ(gRappels.size(), 1u);
}

// Numbers past every table (a corrupt or foreign value) draw on the face
// and in the grid without reading outside the tables, and a release away
// from the grid leaves them as they were.
TEST_F(Pickers, NumbersPastTheTablesDrawAndSurviveAPress) {
    EShort style(-1), poids(-1), marque(-1), point(-1);
    EULong motif(0xFFFFFFFFu);
    ASSERT_EQ(ISelTx(w.get(), FourCharCode("styl"), &style, nullptr, nullptr), 0);
    ASSERT_EQ(ISelEp(w.get(), FourCharCode("epai"), &poids, nullptr, nullptr), 0);
    ASSERT_EQ(ISelBr(w.get(), FourCharCode("brus"), &motif, nullptr, nullptr), 0);
    ASSERT_EQ(IBExtCot(w.get(), FourCharCode("ext1"), &marque, -1, nullptr, nullptr), 0);
    ASSERT_EQ(IInsertPt(w.get(), FourCharCode("insp"), &point, nullptr, nullptr), 0);
    for (const uint32_t id : {FourCharCode("styl"), FourCharCode("epai"), FourCharCode("brus"), FourCharCode("ext1"),
                              FourCharCode("insp")}) {
        SCOPED_TRACE(id);
        auto* p = dynamic_cast<BPopItem*>(w->FindSubView(id));
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->grab().toImage().isNull());
        driver->Press(p, QPoint(3, 3));
        ASSERT_NE(p->GetPopupView(), nullptr);
        driver->Move(p, QPoint(-30, 3));
        driver->Release(p, QPoint(-30, 3));
    }
    EXPECT_EQ(style.Get(), -1);
    EXPECT_EQ(poids.Get(), -1);
    EXPECT_EQ(marque.Get(), -1);
    EXPECT_EQ(point.Get(), -1);
    EXPECT_EQ(motif.Get(), 0xFFFFFFFFu);
}

// The picker's window hidden under the mouse: no release comes, the grid
// closes and the style at press comes back.
TEST_F(Pickers, HidingThePickerClosesItsGridAndRestoresTheValue) {
    EShort style(3);
    ASSERT_EQ(ISelTx(w.get(), FourCharCode("styl"), &style, &Rappel, nullptr), 0);
    auto* p = Picker<BSelTx>("styl");
    driver->Press(p, QPoint(5, 5));
    driver->Move(p, DansGrille(p, QPoint(60, 5 * 16 + 8)));
    EXPECT_EQ(style.Get(), 5);
    w->hide();
    EXPECT_EQ(p->GetFenetreGrille(), nullptr);
    EXPECT_EQ(style.Get(), 3);
    EXPECT_FALSE(p->Presse());
    EXPECT_TRUE(gRappels.empty());
}

// Values of another kind read 0 and are never written.
TEST_F(Pickers, AValueOfAnotherKindIsNeverWritten) {
    EReel reel(3.5);
    auto* p = Picker<BSelTx>("styl");
    p->InitBPopItem(0, 1, 16, 16, 128, &Rappel, &reel, nullptr);
    EXPECT_EQ(p->LitValeur(), 0u);
    driver->Press(p, QPoint(5, 5));
    driver->Move(p, DansGrille(p, QPoint(60, 5 * 16 + 8)));
    driver->Release(p, DansGrille(p, QPoint(60, 5 * 16 + 8)));
    EXPECT_EQ(reel.Get(), 3.5);
}

// A grid window that cannot be made: the press opens nothing and the
// release changes nothing.
class SansModeles : public kiv::platform::XdgFolders {
public:
    std::filesystem::path ResourceFolder() override { return std::filesystem::temp_directory_path() / "kiv-vide"; }
};

TEST_F(Pickers, AReleaseWithNoGridOpenChangesNothing) {
    EShort style(3);
    unsigned char automatique = 1;
    ASSERT_EQ(ISelTx(w.get(), FourCharCode("styl"), &style, &Rappel, &automatique), 0);
    auto* p = Picker<BSelTx>("styl");
    ColorFromClut(0);
    SansModeles vide;
    kiv::platform::SetFolders(&vide);
    driver->Press(p, QPoint(5, 5));
    EXPECT_EQ(p->GetPopupView(), nullptr);
    driver->Move(p, QPoint(190, 88));
    driver->Release(p, QPoint(190, 88));
    kiv::platform::SetFolders(nullptr);
    EXPECT_EQ(style.Get(), 3);
    EXPECT_EQ(automatique, 1);
    EXPECT_TRUE(gRappels.empty());
}

// UpdateValue refreshes the colour, weight and style pickers; the others
// read their value when they next draw.
TEST_F(Pickers, UpdateValueRefreshesTheColourWeightAndStylePickers) {
    EShort style(3), poids(1), marque(2);
    EULong couleur(0xFF0000), motif(4);
    ASSERT_EQ(ISelTx(w.get(), FourCharCode("styl"), &style, nullptr, nullptr), 0);
    ASSERT_EQ(ISelEp(w.get(), FourCharCode("epai"), &poids, nullptr, nullptr), 0);
    ASSERT_EQ(IColor(w.get(), FourCharCode("coul"), &couleur, nullptr, nullptr), 0);
    ASSERT_EQ(ISelBr(w.get(), FourCharCode("brus"), &motif, nullptr, nullptr), 0);
    ASSERT_EQ(IBExtCot(w.get(), FourCharCode("ext1"), &marque, -1, nullptr, nullptr), 0);
    style.Set(7);
    poids.Set(3);
    couleur.Set(ColorFromClut(40));
    motif.Set(9);
    marque.Set(6);
    UpdateValue(w.get(), 0);
    EXPECT_EQ(Picker<BSelTx>("styl")->GetCourant(), 7u);
    EXPECT_EQ(Picker<BSelEp>("epai")->GetCourant(), 3u);
    EXPECT_EQ(Picker<BColor>("coul")->GetCourant(), 40u);
    EXPECT_EQ(Picker<BSelBr>("brus")->GetCourant(), 4u);
    EXPECT_EQ(Picker<BExtCot>("ext1")->GetCourant(), 2u);
    UpdateValue(w.get(), FourCharCode("styl"));
}

// The helpers bind only their own class.
TEST_F(Pickers, AHelperOnAnotherClassBindsNothing) {
    SetLiaisonManqueeHook(nullptr);
    EShort style(3);
    EULong couleur(0);
    EXPECT_EQ(ISelTx(w.get(), FourCharCode("epai"), &style, nullptr, nullptr), 1);
    EXPECT_EQ(IColor(w.get(), FourCharCode("stat"), &couleur, nullptr, nullptr), 1);
    EXPECT_EQ(IInsertPt(w.get(), FourCharCode("none"), &style, nullptr, nullptr), 1);
    EXPECT_EQ(Picker<BSelEp>("epai")->GetValue(), nullptr);
}

}  // namespace
