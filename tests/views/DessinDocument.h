// A small fixed document (two walls, a window and a door, segments, an arc
// and a circle, a hatched room outline, a solid area, texts) drawn by the
// database walk through a view's 3D context into a picture, and compared
// with the pictures kept in the test's data folder.
//
// Run with KIV_REGENERER_IMAGES=1 to write the pictures again (then look at
// them before committing).
//
// The hatch lines come from the contour services stand-in of the element
// tests (a polygon clip in the contour's plane): the drawing layer draws
// what the contour emits.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>
#include <vector>

#include "elements/BaseContours.h"
#include "fakes/ImageReference.h"
#include "elements/Bloc.h"
#include "elements/Ouv.h"
#include "elements/StyleTexte.h"
#include "elements/Texte.h"
#include "fakes/QtTestApplication.h"
#include "platform/qt/MiseEnPageTexteQt.h"
#include "views/SurfaceQImage.h"
#include "views/TDessin.h"

namespace elemtest {


struct VueDocument : ProprietaireDessin {
    PreferenceDoc* GetPreference() override { return nullptr; }
};

constexpr int kLargeur = 480;
constexpr int kHauteur = 360;

class DessinDocument : public BaseContours {
protected:
    void SetUp() override {
        TestQApplication();
        kiv::platform::SetMiseEnPageTexte(&miseEnPage);
        BaseContours::SetUp();
        kiv::views::InstallerDessin();
        Document();
        image = CreerImageDessin(kLargeur, kHauteur, 1.0);
        surface = std::make_unique<SurfaceQImage>(&image);
        dessin = std::make_unique<TDessin>();
        ASSERT_EQ(dessin->ITDessinDevice(&vue, 0, 0), 0);
        dessin->SetDrawArea(kLargeur, kHauteur);
        dessin->GetDrawPort(surface.get(), 0);
    }
    void TearDown() override {
        dessin.reset();
        surface.reset();
        kiv::views::RetirerDessin();
        BaseContours::TearDown();
        kiv::platform::SetMiseEnPageTexte(nullptr);
    }

    uint32_t Mur(XPoint3 a, XPoint3 b) {
        int16_t code = 99;
        const uint32_t id = BaseElements::Histo<Bloc>(
            1000, {Pnt::Libre(a), Pnt::Libre(b), Pnt::Vecteur({0, 0, 1000})},
            {200, 0, 2500, 2, 0, 1, 0}, &code);
        EXPECT_EQ(code, 0);
        return id;
    }
    // An opening of the wall, replayed from its history as the opening tool
    // builds it: a point on the wall's face, then width, height, sill and
    // face.
    void Ouverture(uint32_t mur, XPoint3 point, std::vector<double> params) {
        Ouv* o = base->Nouveau<Ouv>(1, uint32_t(params.size()));
        ASSERT_NE(o, nullptr);
        o->IOuv(base.get(), nullptr, 0, mur);
        Historique* h = nullptr;
        ASSERT_EQ(o->GetNewHistorique(&h, 1100, 1, uint32_t(params.size())), 0);
        h->SetPntC(Pnt::Libre(point).Construire(), 1);
        for (size_t i = 0; i < params.size(); ++i)
            h->SetParam(params[i], uint32_t(i + 1));
        EXPECT_EQ(o->ExecuteHistos(), 0);
        ASSERT_EQ(base->AjouterElement(o, 0, 0), 0);
        base->Unlock();
        base->GetElem(mur)->MiseAJourFamille(0);
        base->Unlock();
    }
    uint32_t StyleHachures() {
        auto* liste = static_cast<SHachureListe*>(base->GetListeHachure());
        const double reels[6] = {500, 500, 0, 0, 500, 500};
        const uint32_t id = liste->AddStyleHachure(0, 1, "H", 0.7853981633974483, 250, 0, 0, 0,
                                                   0x008000, 0, "A", 1, reels, 0, nullptr);
        liste->Unlock();
        return id;
    }
    uint32_t StyleTxt(double hauteur) {
        auto* styles = static_cast<STxtListe*>(base->GetListeStyleTxt());
        const uint32_t id = styles->AddStyleTexte(0, "Plan", hauteur, 1.3 * hauteur, 1.0, 0, 1, 1,
                                                  "Helvetica", "Arial");
        styles->Unlock();
        return id;
    }
    uint32_t Txt(const std::u16string& chaine, XPoint3 o, double h, uint32_t style,
                 double paragraphe = 0) {
        Texte* t = base->Nouveau<Texte>();
        t->IElemBase(base.get(), nullptr);
        t->SetTexte(chaine);
        t->SetOrigine(o);
        t->SetVecHauteur(XVecteur3(0, h, 0));
        t->SetVecLargeur(XVecteur3(h, 0, 0));
        t->SetStyleIndex(style);
        t->SetCouleur(0x0000C0);
        if (paragraphe > 0)
            t->SetLargeurParagraphe(paragraphe);
        return Ajoute(t);
    }

    // Walls round the corner of a room, one with a window and a door, the
    // room's hatched outline, a solid area, segments, an arc, a circle and
    // two texts, one a justified paragraph.
    void Document() {
        const uint32_t mur = Mur({0, 0, 0}, {6000, 0, 0});
        Mur({0, 0, 0}, {0, 4000, 0});
        Ouverture(mur, {2000, 100, 1000}, {1200, 1200, 900, 0, 2});
        Ouverture(mur, {4700, 100, 1000}, {900, 2150, 0, 0, 2});
        const uint32_t piece =
            Libre({{100, 100, 0}, {3000, 100, 0}, {3000, 2500, 0}, {100, 2500, 0}},
                  Contour::kFerme | Contour::kTrace | Contour::kRempli);
        Cont(piece)->SetBrosse(StyleHachures());
        Cont(piece)->CalculNormal();
        base->Unlock();
        const uint32_t plein = Libre({{3500, 3000, 0}, {5500, 3000, 0}, {4500, 4000, 0}},
                                     Contour::kFerme | Contour::kRempli | Contour::kCouleurPleine);
        Cont(plein)->SetCouleurInt(0xFFD070);
        base->Unlock();
        Segment({3500, 500, 0}, {5800, 500, 0});
        Segment({5800, 500, 0}, {5800, 2500, 0});
        Segment({3500, 2500, 1500}, {5800, 500, 0});
        Arc({3500, 2500, 0}, {4500, 3500, 0}, {5500, 2500, 0});
        Arc({1500, 3300, 0}, {2000, 3800, 0}, {2500, 3300, 0}, true);
        const uint32_t grand = StyleTxt(300);
        const uint32_t petit = StyleTxt(150);
        Txt(u"Séjour", {400, 1600, 0}, 300, grand);
        Txt(u"Une ligne de texte assez longue pour le paragraphe\rFin", {400, 1000, 0}, 150, petit,
            2400);
    }

    void Dessiner(uint32_t slot, XPoint3 cible, XPoint3 observateur) {
        Photo p = dessin->GetPhoto(slot);
        p.SetCible(cible);
        p.SetObs(observateur);
        dessin->SelectPhoto(static_cast<int16_t>(slot), p);
        dessin->SetAutoScale(base.get());
        dessin->BeginDrawing(1);
        base->Trace(dessin.get(), nullptr, 1);
        dessin->EndDrawing(base.get());
    }

    // Compares with the kept picture: at most `part` of the pixels may
    // differ by more than a small step in a channel.
    void Comparer(const std::string& nom, double part = 0.004) {
        // A blank picture would match a blank reference: the drawing must
        // show something.
        int encre = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) encre += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_GT(encre, 2000);
        ComparerImageReference(image, KIV_TEST_DATA_DIR, nom, part);
    }

    kiv::qt::MiseEnPageTexteQt miseEnPage{std::filesystem::path(KIV_RESOURCE_DIR) / "fonts.txt"};
    VueDocument vue;
    QImage image;
    std::unique_ptr<SurfaceQImage> surface;
    std::unique_ptr<TDessin> dessin;
};

}  // namespace elemtest
