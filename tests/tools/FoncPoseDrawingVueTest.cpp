// Library drawings placed on a page layout and seen on its view: the
// library is a plan document drawn and saved by the program, read back as
// the layout's 2D library, placed at a point and fitted into a rectangle;
// what the layout's view shows inside each insert is read from its picture.
#include <gtest/gtest.h>

#include <QImage>
#include <map>
#include <vector>

#include "application/TKiVView.h"
#include "tools/FoncPoseDrawing.h"
#include "tools/InsertHarness.h"
#include "views/DListe.h"
#include "views/ElemD.h"
#include "views/TDessin.h"

namespace {

class PlacerVue : public InsertHarness {
protected:
    void SetUp() override {
        InsertHarness::SetUp();
        const Rect2& v = doc->GetDessin()->GetVisible();
        centre = XPoint3((v.xMin + v.xMax) / 2, (v.yMin + v.yMax) / 2, 0);
        cote = std::min(v.xMax - v.xMin, v.yMax - v.yMin) / 4;
    }

    // A plan document in which the segment tool draws a to b, saved as
    // `fichier` by the program; `changer` runs on the document and its new
    // segment before the save. The document stays open.
    void Dessiner(const std::filesystem::path& fichier, const XPoint3& a, const XPoint3& b,
                  const std::function<void(BaseDD&, ElemBase&)>& changer = {}) {
        TKivDoc* page = doc;
        BaseDD* pageBase = base;
        PreferenceDoc* pagePrefs = prefs;
        doc = New();
        ASSERT_NE(doc, nullptr);
        base = doc->GetBase();
        prefs = doc->GetPreferences();
        for (uint8_t& s : prefs->fPrefSnap->fSwitch) s = 0;
        const uint32_t s = Segment(a, b);
        EXPECT_NE(s, 0u);
        if (changer && s != 0) {
            ElemBase* e = base->GetElem(s);
            base->Unlock();
            changer(*base, *e);
        }
        std::filesystem::create_directories(fichier.parent_path());
        (*driver)->User().ScriptSave(fichier);
        EXPECT_TRUE(doc->SaveAs());
        doc = page;
        base = pageBase;
        prefs = pagePrefs;
    }
    // The program's library at `fichier`, entered in the layout's 2D list
    // and chosen in the settings.
    uint32_t Entrer(const std::filesystem::path& fichier) {
        auto* liste = dynamic_cast<BddListe*>(base->GetAcc2Liste());
        EXPECT_NE(liste, nullptr);
        TFileName nom;
        nom.IFileName(kiv::platform::FromPosixPath(fichier).c_str(), 0, 0);
        ElemBddListe* e = liste->Construire<ElemBddListe>();
        e->IElemBddListe(nom, ElemBddListe::kAbsolu, BddListe::kAcc2);
        const uint32_t id = liste->AjouterNouveau();
        liste->Unlock();
        EXPECT_NE(id, 0u);
        prefs->fAcc2Param->fInsert.Set(id);
        return id;
    }

    // The layout's view redrawn, as by Redraw.
    QImage Vue() {
        TKiVView* vue = DocumentFixture::Vue(doc);
        vue->InvalidateAll(true, false);
        vue->repaint();
        return vue->BackingImage()->convertToFormat(QImage::Format_RGB32);
    }
    QPoint Pixel(const XPoint3& p) {
        TDessin* d = doc->GetDessin();
        const XPoint2 q = d->Projette(p);
        double X = 0, Y = 0;
        d->UserToDeviceCoord(q.x, q.y, &X, &Y);
        return QPoint(int(X), int(Y));
    }
    // The pixels that changed from `avant` to `apres` strictly inside the
    // rectangle from a to b, three pixels in from its sides (where a clip
    // outline is drawn).
    int Changes(const QImage& avant, const QImage& apres, const XPoint3& a, const XPoint3& b) {
        const QRect r = QRect(Pixel(a), Pixel(b)).normalized().adjusted(3, 3, -3, -3);
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (avant.valid(x, y)) n += avant.pixel(x, y) != apres.pixel(x, y);
        return n;
    }

    XPoint3 centre;
    double cote = 0;
};

// A segment drawn in a new plan document and saved lies in that document's
// first named drawing: placed at a point (2100) and fitted into a dragged
// rectangle (2105), the layout's view shows it, not only the clip.
TEST_F(PlacerVue, AProgramsLibraryShowsItsDrawing) {
    const auto fichier = dir / "lib" / "segment.kiv";
    Dessiner(fichier, {-cote / 2, -cote / 4, 0}, {cote / 2, cote / 4, 0});
    Entrer(fichier);
    ASSERT_NE(base->GetAcc2Base(prefs->fAcc2Param->fInsert.Get()), nullptr);
    base->Unlock();
    const QImage vide = Vue();

    // Fitted into a rectangle left of the centre: the segment runs corner
    // to corner inside the clip.
    const XPoint3 a = centre + XVecteur3(-1.5 * cote, -cote / 2, 0), b = centre + XVecteur3(-cote / 2, cote / 2, 0);
    const uint32_t fit = Ajuste(a, b);
    ASSERT_NE(fit, 0u);
    EXPECT_NE(Insert(fit).GetClipAccessoire2D(), nullptr);
    const QImage avecFit = Vue();
    EXPECT_GT(Changes(vide, avecFit, a, b), std::abs(Pixel(b).x() - Pixel(a).x()) / 2)
        << "the fitted drawing shows only its clip";

    // At a point right of the centre, at scale 1.
    Outil<FoncPoseDrawing>(2100);
    const XPoint3 o = centre + XVecteur3(cote, 0, 0);
    ASSERT_EQ(Clic(o), 0);
    ASSERT_EQ(Inserts().size(), 2u);
    const QImage avecDeux = Vue();
    EXPECT_GT(Changes(avecFit, avecDeux, o - XVecteur3(cote / 2, cote / 4, 0), o + XVecteur3(cote / 2, cote / 4, 0)), 10)
        << "the drawing at a point shows nothing";
}

// Each insert draws its content in the content's own colour, also when
// another insert's clip outline was drawn in its colour just before: the
// pen chosen inside one clip is not lost when the clip ends.
TEST_F(PlacerVue, EveryInsertKeepsItsContentsColour) {
    const auto fichier = dir / "lib" / "segment.kiv";
    Dessiner(fichier, {-cote / 2, -cote / 4, 0}, {cote / 2, cote / 4, 0});
    Entrer(fichier);
    const QImage vide = Vue();
    std::vector<std::pair<XPoint3, XPoint3>> cadres;
    for (double x : {-1.5 * cote, -0.25 * cote, cote})
        cadres.push_back({centre + XVecteur3(x, -cote / 2, 0), centre + XVecteur3(x + cote, cote / 2, 0)});
    for (const auto& [a, b] : cadres) ASSERT_NE(Ajuste(a, b), 0u);
    const QImage image = Vue();
    for (size_t i = 0; i < cadres.size(); ++i) {
        const QRect r = QRect(Pixel(cadres[i].first), Pixel(cadres[i].second)).normalized().adjusted(3, 3, -3, -3);
        std::map<uint32_t, int> encres;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (vide.pixel(x, y) != image.pixel(x, y)) ++encres[image.pixel(x, y) & 0xFFFFFF];
        ASSERT_FALSE(encres.empty()) << i;
        EXPECT_EQ(encres.size(), 1u) << i;
        EXPECT_EQ(encres.begin()->first, 0x000000u) << "insert " << i << " drawn in another pen";
    }
}

// What an insert shows is its library's named drawing: a segment that
// lies only in drawing 2 shows in an insert of drawing 2 and leaves an
// insert of drawing 1 empty inside its clip; a library without named
// drawings shows nothing.
TEST_F(PlacerVue, AnInsertShowsItsNamedDrawingOnly) {
    auto dansDessin2 = [](BaseDD& b, ElemBase& e) {
        ElemD d;
        d.IElemD("second");
        EXPECT_EQ(static_cast<DListe*>(b.GetDrawingListe())->AjouterDessin(d), 2u);
        e.SetDrawingFlag(1, 0);
        e.SetDrawingFlag(2, 1);
    };
    auto sansDessins = [](BaseDD& b, ElemBase&) {
        auto* dessins = static_cast<DListe*>(b.GetDrawingListe());
        ElemD* d = dessins->GetDessin(1);
        ASSERT_NE(d, nullptr);
        d->Effacer();
        dessins->Unlock();
    };
    struct Cas {
        const char* nom;
        std::function<void(BaseDD&, ElemBase&)> changer;
        int16_t dessin;
        bool montre;
    };
    const Cas cas[] = {{"d1.kiv", {}, 1, true},
                       {"d2a.kiv", dansDessin2, 2, true},
                       {"d2b.kiv", dansDessin2, 1, false},
                       {"aucun.kiv", sansDessins, 1, false}};
    double x = -1.5 * cote;
    for (const Cas& c : cas) {
        const auto fichier = dir / "lib" / c.nom;
        Dessiner(fichier, {-cote / 2, -cote / 4, 0}, {cote / 2, cote / 4, 0}, c.changer);
        Entrer(fichier);
        prefs->fAcc2Param->fCourt.Set(c.dessin);
        const QImage avant = Vue();
        const XPoint3 a = centre + XVecteur3(x, -cote / 2, 0), b = centre + XVecteur3(x + cote / 2, 0, 0);
        x += cote * 0.75;
        ASSERT_NE(Ajuste(a, b), 0u) << c.nom;
        const int n = Changes(avant, Vue(), a, b);
        if (c.montre)
            EXPECT_GT(n, std::abs(Pixel(b).x() - Pixel(a).x()) / 2) << c.nom;
        else
            EXPECT_EQ(n, 0) << c.nom;
    }
}

}  // namespace
