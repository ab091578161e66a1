// A plan view of a document holding 2D inserts of pictures and PDF pages,
// drawn into a picture: the inserts placed and fitted from squares, and
// the colour the view shows at a database point.
#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include "elements/Accessoire2D.h"
#include "elements/BaseContours.h"
#include "elements/BddListe.h"
#include "elements/BddListeGenre.h"
#include "fakes/QtTestApplication.h"
#include "fakes/ScratchFile.h"
#include "platform/ImagesExternes.h"
#include "platform/PosixPath.h"
#include "platform/qt/ImagesExternesQt.h"
#include "views/SurfaceQImage.h"
#include "views/TDessin.h"

namespace elemtest {

struct VueInsert : ProprietaireDessin {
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

    VueInsert vue;
    QImage image;
    std::unique_ptr<SurfaceQImage> surface;
    std::unique_ptr<TDessin> dessin;
};

}  // namespace elemtest
