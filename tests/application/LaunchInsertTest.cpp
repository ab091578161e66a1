// The 2D insert hooks at launch: picture and PDF facts come from the Qt
// platform layer, named drawings of libraries from the views, and the
// insert kind and its older records are registered.
#include <gtest/gtest.h>

#include <QImage>
#include <typeinfo>

#include "LaunchFixture.h"
#include "database/ElemFabrique.h"
#include "elements/Accessoire2D.h"
#include "elements/BddListe.h"
#include "fakes/PdfMinimal.h"
#include "fakes/ScratchFile.h"
#include "platform/ImagesExternes.h"
#include "platform/PosixPath.h"
#include "platform/qt/ImagesExternesQt.h"
#include "views/DListe.h"
#include "views/ElemD.h"
#include "views/ServicesAccessoire2DVues.h"

namespace {

class LaunchInsert : public Launch, protected ScratchFile {
protected:
    LaunchInsert() : ScratchFile("kiv-launch-insert", "plan.png") {}

    // A clipped insert of the picture or PDF file in a square of that side.
    Accessoire2D* Insert(BaseDD& base, const std::filesystem::path& fichier, double cote) {
        auto* liste = static_cast<BddListe*>(base.GetAcc2Liste());
        EXPECT_NE(liste, nullptr);
        if (liste == nullptr)
            return nullptr;
        ElemBddListe e;
        TFileName f;
        f.IFileName(kiv::platform::FromPosixPath(fichier).c_str(), 0, 0);
        e.IElemBddListe(f, ElemBddListe::kAbsolu, BddListe::kAcc2);
        const uint32_t entree = liste->AddElem(e);
        Accessoire2D* a = Accessoire2D::Nouveau(base, true);
        a->IAccessoire2D(&base, nullptr, entree, 4);
        const XPoint3 p[4] = {{0, 0, 0}, {0, cote, 0}, {cote, cote, 0}, {cote, 0, 0}};
        a->GetClipAccessoire2D()->IClipAccessoire2D(4, p);
        EXPECT_EQ(base.AjouterElement(a, 0, 0), 0);
        const uint32_t id = a->GetID();
        base.Unlock();
        return static_cast<Accessoire2D*>(base.GetElem(id));
    }
};

TEST_F(LaunchInsert, PicturesAndPdfPagesAreMeasuredByTheQtPlatform) {
    kiv::platform::ImagesExternes& images = kiv::platform::GetImagesExternes();
    EXPECT_EQ(&images, &kiv::qt::GetImagesExternesQt());
    EXPECT_EQ(typeid(images), typeid(kiv::qt::ImagesExternesQt));

    // A 720 by 360 PNG in a 10160 square: the width decides.
    QImage png(720, 360, QImage::Format_RGB32);
    png.fill(Qt::white);
    ASSERT_TRUE(png.save(QString::fromStdString(path.string()), "PNG"));
    std::unique_ptr<BaseDD> base = Base();
    Accessoire2D* a = Insert(*base, path, 10160);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->FitToClip(), 0);
    EXPECT_NEAR(a->GetEchelle(), 0.39825, 0.000005);

    // Drawing 9 of a three-page PDF shows page 3.
    const auto pdf = dir / "plans.pdf";
    EcrirePdf(pdf, {{{0, 0, 612, 792}, std::nullopt}, {{0, 0, 612, 792}, std::nullopt},
                    {{0, 0, 300, 200}, std::nullopt}});
    Accessoire2D* b = Insert(*base, pdf, 10000);
    ASSERT_NE(b, nullptr);
    b->SetNumDessin(9);
    double W = 0, H = 0;
    int32_t page = 0;
    ASSERT_TRUE(b->TailleImageExterne(b->GetURLFromImageExt(), W, H, page));
    EXPECT_EQ(page, 3);
    EXPECT_NEAR(W, 300 * 90 / 2.54, 1e-9);
    EXPECT_NEAR(H, 200 * 90 / 2.54, 1e-9);
}

TEST_F(Launch, InsertsReadLibraryDrawingsThroughTheViews) {
    EXPECT_EQ(&GetServicesAccessoire2D(), &kiv::views::GetServicesAccessoire2DVues());
    // A library without such a drawing answers none.
    std::unique_ptr<BaseDD> bib = Base();
    int32_t genre = -1, type = -1;
    EXPECT_FALSE(GetServicesAccessoire2D().GetGenreDessin(bib.get(), 1, genre, type));
    // A section drawing in a conic view.
    auto* dessins = static_cast<DListe*>(bib->GetDrawingListe());
    ASSERT_NE(dessins, nullptr);
    ElemD d;
    d.IElemD("Coupe");
    d.SetKind(ElemD::kCoupe);
    d.SetIndexPhoto(2);
    ASSERT_EQ(dessins->AjouterDessin(d), 1u);
    ASSERT_TRUE(GetServicesAccessoire2D().GetGenreDessin(bib.get(), 1, genre, type));
    EXPECT_EQ(genre, ElemD::kCoupe);
    EXPECT_EQ(type, 2);
    EXPECT_FALSE(GetServicesAccessoire2D().GetGenreDessin(bib.get(), 2, genre, type));
    // The kind and its older records are registered.
    for (int32_t t : {ElemType::kAccessoire2D, Accessoire2D::kType030300, Accessoire2D::kType040600}) {
        const GenreElem* g = ElemFabrique::Trouver(t);
        ASSERT_NE(g, nullptr) << t;
        EXPECT_EQ(g->taille, sizeof(Accessoire2D));
        EXPECT_NE(g->recalculer, nullptr);
        EXPECT_EQ(g->lire == nullptr, t == ElemType::kAccessoire2D);
    }
}

}  // namespace
