// 2D inserts of pictures and PDF pages drawn by the database walk through
// the 3D context onto the screen back end: placed, clipped to their
// outline, and PDF pages in multiply blend mode when asked.
#include <gtest/gtest.h>

#include <QImage>

#include "elements/Accessoire2D.h"
#include "elements/BaseContours.h"
#include "elements/BddListe.h"
#include "elements/BddListeGenre.h"
#include "fakes/PdfMinimal.h"
#include "fakes/QtTestApplication.h"
#include "fakes/ScratchFile.h"
#include "platform/ImagesExternes.h"
#include "platform/PosixPath.h"
#include "platform/qt/ImagesExternesQt.h"
#include "views/SurfaceQImage.h"
#include "views/TDessin.h"

using namespace elemtest;

namespace {

struct VueFake : ProprietaireDessin {
    PreferenceDoc* GetPreference() override { return nullptr; }
};

constexpr uint32_t kRouge = 0xFF0000;
constexpr uint32_t kBleu = 0x0000FF;

class DessinAccessoire2D : public BaseContours, protected ScratchFile {
protected:
    DessinAccessoire2D() : ScratchFile("kiv-dessin-acc2d", "rouge.png") {}

    void SetUp() override {
        TestQApplication();
        EnregistrerBddListes();
        BaseContours::SetUp();
        kiv::views::InstallerDessin();
        kiv::platform::SetImagesExternes(&kiv::qt::GetImagesExternesQt());
        image = CreerImageDessin(200, 200, 1.0);
        surface = std::make_unique<SurfaceQImage>(&image);
        dessin = std::make_unique<TDessin>();
        ASSERT_EQ(dessin->ITDessinDevice(&vue, 0, 0), 0);
        dessin->SetDrawArea(200, 200);
        dessin->GetDrawPort(surface.get(), 0);
    }
    void TearDown() override {
        dessin.reset();
        surface.reset();
        kiv::platform::SetImagesExternes(nullptr);
        kiv::views::RetirerDessin();
        BaseContours::TearDown();
        ListeAnnexe::Retirer(Annexe::kAcc2);
        ListeAnnexe::Retirer(Annexe::kAcc3);
        ListeAnnexe::Retirer(Annexe::kHui);
    }

    // A clipped insert of the file, its outline `clip`, the picture fitted
    // into `cadre` (both squares from the origin).
    Accessoire2D* Insert(const std::filesystem::path& fichier, double cadre, double clip) {
        auto* liste = static_cast<BddListe*>(base->GetAcc2Liste());
        ElemBddListe e;
        TFileName f;
        f.IFileName(kiv::platform::FromPosixPath(fichier).c_str(), 0, 0);
        e.IElemBddListe(f, ElemBddListe::kAbsolu, BddListe::kAcc2);
        const uint32_t entree = liste->AddElem(e);
        Accessoire2D* a = Accessoire2D::Nouveau(*base, true);
        a->IAccessoire2D(base.get(), nullptr, entree, 4);
        auto carre = [&](double c) {
            const XPoint3 p[4] = {{0, 0, 0}, {0, c, 0}, {c, c, 0}, {c, 0, 0}};
            a->GetClipAccessoire2D()->IClipAccessoire2D(4, p);
        };
        carre(cadre);
        EXPECT_EQ(a->FitToClip(), 0);
        carre(clip);
        a->Modified();
        EXPECT_EQ(base->AjouterElement(a, 0, 0), 0);
        const uint32_t id = a->GetID();
        base->Unlock();
        return static_cast<Accessoire2D*>(base->GetElem(id));
    }

    // Draws the database in plan, 1000 database lengths across the area
    // centred on `o`.
    void Dessiner(XPoint2 o = XPoint2(0, 0)) {
        Photo p = dessin->GetPhoto(0);
        dessin->SelectPhoto(0, p);
        dessin->SetScale(&o, 1, 5, 0);
        dessin->BeginDrawing(1);
        base->Trace(dessin.get(), nullptr, 1);
        dessin->EndDrawing(base.get());
    }
    uint32_t Pixel(double x, double y) {
        const XPoint2 q = dessin->Projette(XPoint3(x, y, 0));
        double X = 0, Y = 0;
        dessin->UserToDeviceCoord(q.x, q.y, &X, &Y);
        return image.pixel(int(X), int(Y)) & 0xFFFFFF;
    }

    VueFake vue;
    QImage image;
    std::unique_ptr<SurfaceQImage> surface;
    std::unique_ptr<TDessin> dessin;
};

TEST_F(DessinAccessoire2D, PictureFillsItsPlaceInsideTheOutlineOnly) {
    QImage png(100, 100, QImage::Format_RGB32);
    png.fill(QColor(kRouge));
    ASSERT_TRUE(png.save(QString::fromStdString(path.string()), "PNG"));
    // The picture fits a 400 square, the outline keeps its lower-left 200.
    Insert(path, 400, 200);
    Dessiner();
    EXPECT_EQ(Pixel(100, 100), kRouge);
    EXPECT_EQ(Pixel(190, 20), kRouge);
    EXPECT_NE(Pixel(300, 300), kRouge);  // clipped away
    EXPECT_NE(Pixel(300, 100), kRouge);
}

TEST_F(DessinAccessoire2D, PictureAndOutlineReachingFarPastTheWindowStillDraw) {
    QImage png(100, 100, QImage::Format_RGB32);
    png.fill(QColor(kRouge));
    ASSERT_TRUE(png.save(QString::fromStdString(path.string()), "PNG"));
    // At 5 lengths a device unit, 200000 lengths run far past the device
    // coordinates the view converts: the picture's corners, then the
    // outline's.
    struct Cas {
        double cadre, clip;
    };
    for (const Cas& c : {Cas{200000, 200}, Cas{400, 200000}}) {
        Accessoire2D* a = Insert(path, c.cadre, c.clip);
        Dessiner();
        EXPECT_EQ(Pixel(100, 100), kRouge) << c.cadre << " " << c.clip;
        EXPECT_EQ(Pixel(-100, -100), 0xFFFFFFu) << c.cadre << " " << c.clip;  // outside both
        a = static_cast<Accessoire2D*>(base->GetElem(a->GetID()));
        a->Tuer(1);
        base->Unlock();
        base->Compacter();
    }
}

TEST_F(DessinAccessoire2D, PdfPageMultipliesWhenAsked) {
    // Black on the left half of the page, white paper on the right, over a
    // blue area.
    const auto pdf = dir / "page.pdf";
    EcrirePdf(pdf, {{{0, 0, 200, 200}, std::nullopt, true}});
    const uint32_t bleu = Libre({{0, 0, 0}, {400, 0, 0}, {400, 400, 0}, {0, 400, 0}},
                                Contour::kFerme | Contour::kRempli | Contour::kCouleurPleine);
    Cont(bleu)->SetCouleurInt(kBleu);
    base->Unlock();
    Accessoire2D* a = Insert(pdf, 400, 400);
    Dessiner();
    EXPECT_EQ(Pixel(100, 200), 0x000000u);
    EXPECT_EQ(Pixel(300, 200), 0xFFFFFFu);  // the paper covers the area
    a = static_cast<Accessoire2D*>(base->GetElem(a->GetID()));
    a->FlagON(Accessoire2D::kSansTexte);
    base->Unlock();
    Dessiner();
    EXPECT_EQ(Pixel(100, 200), 0x000000u);
    EXPECT_EQ(Pixel(300, 200), kBleu);  // white multiplies to what lies below
}

TEST_F(DessinAccessoire2D, PdfPageZoomedFarInShowsItsVisiblePart) {
    // The page, black on its left half, fitted into a 200000 square: 40000
    // device units across, too large to render whole at that resolution.
    const auto pdf = dir / "grand.pdf";
    EcrirePdf(pdf, {{{0, 0, 200, 200}, std::nullopt, true}});
    Insert(pdf, 200000, 200000);
    Dessiner();
    EXPECT_EQ(Pixel(100, 100), 0x000000u);
    EXPECT_EQ(Pixel(-100, -100), 0xFFFFFFu);  // off the page
    // Around the middle of the page: its part lands in its place.
    Dessiner(XPoint2(100000, 1000));
    EXPECT_EQ(Pixel(99900, 1000), 0x000000u);
    EXPECT_EQ(Pixel(100100, 1000), 0xFFFFFFu);
}

}  // namespace

namespace {

BaseDD*& Bibliotheque() {
    static BaseDD* b = nullptr;
    return b;
}

TEST_F(DessinAccessoire2D, LibraryDrawingIsDrawnPlacedAndClipped) {
    // The library: a red diagonal across a 2000 square, in drawing 1.
    GenreAnnexe g = *ListeAnnexe::Genre(Annexe::kAcc2);
    g.baseBibliotheque = [](ListeTrier*, uint32_t n) -> BaseDD* { return n == 1 ? Bibliotheque() : nullptr; };
    ListeAnnexe::Enregistrer(Annexe::kAcc2, g);
    BaseDD bib;
    ASSERT_EQ(bib.IBaseDD(nullptr, 0, 1), 0);
    Bibliotheque() = &bib;
    auto* s = bib.Nouveau<Segment3>();
    s->ISegment3({0, 0, 0}, {2000, 2000, 0}, &bib, nullptr);
    s->SetCouleur(kRouge);
    s->SetDrawingFlag(1, 1);
    ASSERT_EQ(bib.AjouterElement(s, 0, 0), 0);
    bib.Unlock();
    struct Plan : ServicesAccessoire2D {
        bool GetGenreDessin(BaseDD*, int16_t n, int32_t& genre, int32_t& type) override {
            genre = type = 0;
            return n == 1;
        }
        int16_t CalculerProjection(Accessoire2D&, BaseDD*, BaseDD*) override { return -1; }
    } plan;
    SetServicesAccessoire2D(&plan);
    // Fitted into a 500 square, clipped to its lower-left 250.
    auto* liste = static_cast<BddListe*>(base->GetAcc2Liste());
    ElemBddListe e;
    TFileName f;
    f.IFileName(kiv::platform::FromPosixPath(dir / "lib.kiv").c_str(), 0, 0);
    e.IElemBddListe(f, ElemBddListe::kAbsolu, BddListe::kAcc2);
    ASSERT_EQ(liste->AddElem(e), 1u);
    Accessoire2D* a = Accessoire2D::Nouveau(*base, true);
    a->IAccessoire2D(base.get(), nullptr, 1, 4);
    const XPoint3 grand[4] = {{0, 0, 0}, {0, 500, 0}, {500, 500, 0}, {500, 0, 0}};
    a->GetClipAccessoire2D()->IClipAccessoire2D(4, grand);
    ASSERT_EQ(a->FitToClip(), 0);
    EXPECT_DOUBLE_EQ(a->GetEchelle(), 0.25);
    const XPoint3 petit[4] = {{0, 0, 0}, {0, 250, 0}, {250, 250, 0}, {250, 0, 0}};
    a->GetClipAccessoire2D()->IClipAccessoire2D(4, petit);
    a->FlagOFF(Accessoire2D::kMontrerClip);
    a->Modified();
    ASSERT_EQ(base->AjouterElement(a, 0, 0), 0);
    base->Unlock();
    Dessiner();
    EXPECT_EQ(Pixel(100, 100), kRouge);
    EXPECT_NE(Pixel(400, 400), kRouge);  // past the outline
    SetServicesAccessoire2D(nullptr);
    base->Vider();
    base->Unlock();
    Bibliotheque() = nullptr;
}

}  // namespace
