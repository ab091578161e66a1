// The OpenGL display rendered by Mesa on an X server: the fixed document
// drawn as lines and shaded through the display lists, compared with the
// pictures kept in tests/views_gl/data/, and the lists released in the
// shared context.
#include "DessinDocument.h"

#include "elements/Bloc.h"
#include "perspective/BlocPers.h"
#include "perspective/InitPers.h"
#include "perspective/PFace4.h"
#include "perspective/PFace4Bloc.h"
#include "database/ProcDessin.h"
#include "tools/FoncCrOuv.h"
#include "tools/FoncEffaceOuv.h"
#include "views/AffichageGL.h"
#include "views/SurfaceGL.h"

using namespace elemtest;

namespace {

class AffichageXvfb : public DessinDocument {
protected:
    void SetUp() override {
        DessinDocument::SetUp();
        // Blocks give their faces and edges through the perspective side,
        // as the launch installs it.
        ASSERT_EQ(InitPers(), 0);
        InstallerPFace4();
        InstallerTestsFace4Bloc();
        SetServicesBlocPers(&kiv::perspective::GetServicesBlocPersKiv());
        ASSERT_TRUE(HasOpenGL()) << "no OpenGL on " << QGuiApplication::platformName().toStdString();
    }
    void TearDown() override {
        DessinDocument::TearDown();
        SetServicesBlocPers(nullptr);
        RetirerTestsFace4Bloc();
        DeleteBufPers();
    }
    // The document through OpenGL in display mode `mode`, from the
    // axonometric viewpoint of the screen pictures.
    void DessinerGL(uint32_t mode) {
        dessin->SetModeAffichage(mode);
        image.fill(Qt::white);
        Dessiner(1, {3000, 2000, 0}, {-6000, -12000, 9000});
        ASSERT_TRUE(dessin->UseOpenGL());
        ASSERT_NE(dessin->GetSurfaceGL(), nullptr);
    }
};

TEST_F(AffichageXvfb, LinesMatchTheirPicture) {
    DessinerGL(1);
    Comparer("gl-lignes", 0.01);
}

TEST_F(AffichageXvfb, ShadedViewMatchesItsPicture) {
    DessinerGL(2);
    Comparer("gl-ombre", 0.01);
}

// A second frame after nothing changed records no element list and shows
// the same picture.
TEST_F(AffichageXvfb, AFrameAfterNothingChangedShowsTheSamePicture) {
    DessinerGL(2);
    const QImage premiere = image.copy();
    image.fill(Qt::black);
    dessin->BeginDrawing(0);
    EXPECT_EQ(base->FlushGL(dessin.get(), nullptr), 1);
    dessin->EndDrawing(nullptr);
    int differents = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            differents += image.pixel(x, y) != premiere.pixel(x, y);
    EXPECT_EQ(differents, 0);
}

// The visible box, shown, adds its edges to the picture through the
// extents-box list; hidden again, the picture is the plain one.
TEST_F(AffichageXvfb, TheVisibleBoxShowsItsEdgesOnlyWhileShown) {
    DessinerGL(1);
    const QImage sans = image.copy();
    XPoint3 lo, hi;
    ASSERT_TRUE(base->GetEncombrement(&lo, &hi));
    base->boiteAccMin = lo - XVecteur3(500, 500, 0);
    base->boiteAccMax = hi + XVecteur3(500, 500, 1000);
    auto avecBoite = [&](unsigned char montre) {
        base->boiteAccVisible = montre;
        image.fill(Qt::white);
        dessin->BeginDrawing(1);
        base->TraceBoite(dessin.get());
        base->Trace(dessin.get(), nullptr, 1);
        dessin->EndDrawing(base.get());
    };
    avecBoite(1);
    int ajoutes = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ajoutes += (sans.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF && (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(ajoutes, 300);
    avecBoite(0);
    int differents = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            differents += image.pixel(x, y) != sans.pixel(x, y);
    EXPECT_EQ(differents, 0);
}

// A picked opening in a view drawn through OpenGL is highlighted on the
// cursor cross's overlay, above the frame: its twelve edges three pixels
// wide, in the pen's colour; the pen is given back.
TEST_F(AffichageXvfb, APickedOpeningIsHighlightedThickOnTheOverlay) {
    DessinerGL(1);
    BlocGeo* ouverture = nullptr;
    for (uint32_t i = 1; i <= base->GetNbElem() && ouverture == nullptr; ++i)
        if (ElemBase* e = base->GetElem(i); e != nullptr && e->GetType() == ElemType::kOuv)
            ouverture = dynamic_cast<BlocGeo*>(e);
    base->Unlock();
    ASSERT_NE(ouverture, nullptr);
    QImage calque = CreerImageDessin(kLargeur, kHauteur, 1.0);
    SurfaceQImage surfaceCalque(&calque);
    constexpr uint32_t kRouge = 0xFF0000;
    auto rouges = [&](auto dessiner) {
        calque.fill(Qt::transparent);
        dessin->SetReticuleContext(&surfaceCalque);
        dessin->SelectPen(0, 0, kRouge);
        dessiner();
        dessin->FlushReticuleContext();
        int n = 0;
        for (int y = 0; y < calque.height(); ++y)
            for (int x = 0; x < calque.width(); ++x)
                n += qAlpha(calque.pixel(x, y)) != 0 && (calque.pixel(x, y) & 0xFFFFFF) == kRouge;
        return n;
    };
    const QImage frame = image.copy();
    const int fins = rouges([&] { ouverture->BlocGeo::DoExplosion(*dessin->GetProcEcran()); });
    const int epais = rouges([&] { FoncEffaceOuv::Surligner(*ouverture, *dessin); });
    EXPECT_GT(fins, 100);
    EXPECT_GT(epais, 2 * fins);
    EXPECT_EQ(dessin->GetEpaisseur(), 0);
    EXPECT_EQ(dessin->GetCouleur(), kRouge);
    dessin->UnsetReticuleContext(&surfaceCalque);
    EXPECT_EQ(image, frame);  // the frame itself is left alone
}

// An opening to come shows in an OpenGL view as a real hole in its wall,
// for one frame; the next frame shows the wall as it is. The database keeps
// its records, the wall its children and the document its unmodified state.
TEST_F(AffichageXvfb, AnOpeningToComeShowsAsAHoleForOneFrame) {
    DessinerGL(2);
    const QImage plain = image.copy();
    const uint32_t mur = 1;
    ASSERT_EQ(base->GetElem(mur)->GetType(), ElemType::kBloc);
    const uint32_t fils = base->GetElem(mur)->GetIDFils();
    base->Unlock();
    const uint32_t nb = base->GetNbElem();
    base->Modified(0);
    // Built as the opening tool builds it, not added.
    Ouv* o = base->Nouveau<Ouv>(1, 5);
    ASSERT_NE(o, nullptr);
    o->IOuv(base.get(), nullptr, 0, mur);
    Historique* h = nullptr;
    ASSERT_EQ(o->GetNewHistorique(&h, 1100, 1, 5), 0);
    h->SetPntC(Pnt::Libre({3300, 100, 1000}).Construire(), 1);
    const double valeurs[5] = {800, 1000, 800, 0, 2};
    for (uint32_t i = 0; i < 5; ++i)
        h->SetParam(valeurs[i], i + 1);
    ASSERT_EQ(o->ExecuteHistos(), 0);

    FoncCrOuv::MontrerTrou(*base, *dessin, o, mur);
    int differents = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            differents += image.pixel(x, y) != plain.pixel(x, y);
    EXPECT_GT(differents, 200);
    EXPECT_EQ(base->GetNbElem(), nb);
    EXPECT_EQ(base->GetElem(mur)->GetIDFils(), fils);
    EXPECT_TRUE(base->GetElem(mur)->Is(ElemFlag::kListeGL));
    base->Unlock();
    EXPECT_FALSE(base->IsModified());

    FoncCrOuv::MontrerTrou(*base, *dessin, nullptr, 0);
    EXPECT_EQ(image, plain);
}

}  // namespace
