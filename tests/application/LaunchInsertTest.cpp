// The 2D insert hooks at launch: picture and PDF facts come from the Qt
// platform layer, named drawings of libraries from the views, and the
// insert kind and its older records are registered.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <typeinfo>

#include "LaunchFixture.h"
#include "database/ElemFabrique.h"
#include "elements/Accessoire2D.h"
#include "elements/BddListe.h"
#include "foundation/Alerte.h"
#include "fakes/PdfMinimal.h"
#include "fakes/ScratchFile.h"
#include "platform/ImagesExternes.h"
#include "platform/PosixPath.h"
#include "platform/qt/ImagesExternesQt.h"
#include "views/DListe.h"
#include "views/ElemD.h"
#include "views/ServicesAccessoire2DVues.h"
#include "views/TCommandAlerteKiV.h"
#include "views/Photo.h"
#include "platform/Memory.h"
#include "platform/qt/TCommand.h"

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

// The projection of a library's named drawing: a hidden-line view of a
// wall from the drawing's viewpoint becomes segments of the insert's
// content, a section drawing is cut by the library's named cut; without
// memory for the run the content stays and alert 239 is posted.
TEST_F(LaunchTextes, AnInsertsHiddenLineDrawingIsComputedIntoItsContent) {
    base = Base();
    MurDroit(0, 0, 4000, 200, 2500);
    ElemD d;
    d.IElemD("Vue");
    d.SetKind(ElemD::kPerspective);
    d.SetIndexPhoto(3);
    d.SetPhoto(Photo(XPoint3(2000, 100, 1250), XPoint3(-3000, -8000, 5000), 1, 100, XPoint2(0, 0)));
    d.SetPlan(XPlan(XPoint3(0, 0, 0), XVecteur3(0, 0, 1000)));
    ElemD::Perspective p = d.GetPerspective();
    p.segments = 1;
    d.SetPerspective(p);
    ASSERT_EQ(static_cast<DListe*>(base->GetDrawingListe())->AjouterDessin(d), 1u);

    std::unique_ptr<BaseDD> document = Base();
    Accessoire2D* a = Accessoire2D::Nouveau(*document, false);
    ASSERT_NE(a, nullptr);
    a->IAccessoire2D(document.get(), nullptr, 0, 0);
    a->SetNumDessin(1);
    std::unique_ptr<BaseDD> contenu = Base();
    ServicesAccessoire2D& services = GetServicesAccessoire2D();
    ASSERT_EQ(services.CalculerProjection(*a, base.get(), contenu.get()), 0);
    const uint32_t n = contenu->GetNbElem();
    // The wall's visible edges: nine seen from above one corner, none drawn
    // twice or hidden.
    EXPECT_GE(n, 9u);
    EXPECT_LE(n, 12u);

    // A section drawing cuts with the library's named cut it stores, the
    // first for 0; with a number beyond the list it is a plain hidden-line
    // view.
    auto* dessins = static_cast<DListe*>(base->GetDrawingListe());
    for (const uint16_t coupe : {uint16_t(0), uint16_t(5)}) {
        ElemD* s = dessins->GetDessin(1);
        s->SetKind(ElemD::kCoupe);
        s->SetCoupe(coupe);
        dessins->Unlock();
        ASSERT_EQ(services.CalculerProjection(*a, base.get(), contenu.get()), 0);
        if (coupe == 0) {
            EXPECT_GT(contenu->GetNbElem(), 0u);
            EXPECT_NE(contenu->GetNbElem(), n);
        } else {
            EXPECT_EQ(contenu->GetNbElem(), n);
        }
    }
    dessins->GetDessin(1)->SetKind(ElemD::kPerspective);
    dessins->Unlock();
    ASSERT_EQ(services.CalculerProjection(*a, base.get(), contenu.get()), 0);

    // A drawing number beyond the list, or a library without drawings.
    a->SetNumDessin(2);
    EXPECT_EQ(services.CalculerProjection(*a, base.get(), contenu.get()), -1);
    a->SetNumDessin(1);
    EXPECT_EQ(services.CalculerProjection(*a, document.get(), contenu.get()), -1);
    EXPECT_EQ(contenu->GetNbElem(), n);

    // Without memory for the run.
    kiv::qt::CommandQueue::Get().Clear();
    {
        kiv::platform::ScopedMemoryBudget budget(40000);
        EXPECT_EQ(services.CalculerProjection(*a, base.get(), contenu.get()), 2);
    }
    EXPECT_EQ(contenu->GetNbElem(), n);
    ASSERT_EQ(kiv::qt::CommandQueue::Get().Pending(), 1u);
    const auto* alerte = dynamic_cast<const TCommandAlerteKiV*>(kiv::qt::CommandQueue::Get().Dernier());
    ASSERT_NE(alerte, nullptr);
    EXPECT_EQ(alerte->Message(), 239u);
    // The alert says what happened: the message list has its text.
    const std::string texte = GetKivMessage(239);
    EXPECT_NE(texte.find("memory"), std::string::npos) << texte;
    kiv::qt::CommandQueue::Get().Clear();
}

}  // namespace
