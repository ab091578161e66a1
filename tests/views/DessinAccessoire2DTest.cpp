// 2D inserts of pictures and PDF pages drawn by the database walk through
// the 3D context onto the screen back end: placed, clipped to their
// outline, and PDF pages in multiply blend mode when asked.
#include "DessinAccessoire2D.h"
#include "fakes/PdfMinimal.h"

using namespace elemtest;

namespace {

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
