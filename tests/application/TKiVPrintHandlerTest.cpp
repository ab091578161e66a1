// The print handler of a document: the print scale as a quotient of dots,
// the job dialog's pages, the commands of the File menu, the page frames of
// the drawing view, and whole jobs printed to PostScript and to PDF, each
// rendered by Ghostscript and compared with the screen drawing of the same
// pages.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QImage>
#include <QPageLayout>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "application/DocumentFixture.h"
#include "application/TKiVPrintHandler.h"
#include "application/TKiVViewPrint.h"
#include "database/BaseDD.h"
#include "elements/Cercle.h"
#include "elements/Contour.h"
#include "elements/Segment3.h"
#include "platform/Folders.h"
#include "platform/qt/ClassRegistry.h"
#include "platform/qt/InputState.h"
#include "values/PersParam.h"
#include "values/PreferenceDoc.h"
#include "views/SurfaceQImage.h"
#include "views/TDessinPrinter.h"

namespace {

using Kind = kiv::qt::ScriptedPrintDialogs::Kind;

TEST(QuotientEchelle, DotsPerUnitOfAPrintScale) {
    struct Cas {
        double echelle;
        int32_t resolution;
        int16_t code;
        int32_t N, D;
    };
    const Cas cas[] = {
        {100, 300, 0, 1000, 846666},  // g = 846.67: one metre covers about 118 dots
        {1, 600, 0, 100000, 423333},  // g = 4.2333
        {5, 254, 0, 10000, 500000},   // g = 50
        {0, 300, 1, 0, 0},
        {-5, 300, 1, 0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 300, 1, 0, 0},
        {std::numeric_limits<double>::infinity(), 300, 1, 0, 0},
        {1e9, 72, 1, 0, 0},   // D beyond 32 bits
        {1e-9, 72, 1, 0, 0},  // D below one
        {100, 0, 1, 0, 0},
    };
    for (const Cas& c : cas) {
        int32_t N = 0, D = 0;
        EXPECT_EQ(TKiVPrintHandler::QuotientEchelle(c.echelle, c.resolution, &N, &D), c.code) << c.echelle;
        EXPECT_EQ(N, c.N) << c.echelle;
        EXPECT_EQ(D, c.D) << c.echelle;
    }
}

class Impression : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        doc = New();
        ASSERT_NE(doc, nullptr);
        handler = doc->GetPrintHandler();
        ASSERT_NE(handler, nullptr);
        // A4 upright with 10 mm margins, whatever the machine's default.
        handler->GetPrintInfo().setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                                          QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    }
    void TearDown() override {
        kiv::qt::InputState::Get().Reset();
        DocumentFixture::TearDown();
    }
    PrintingParam& Reglages() { return *doc->GetPreferences()->fPrintingParam; }
    BaseDD& Base() { return *doc->GetBase(); }

    template <class K>
    K* Nouveau(uint32_t taille) {
        void* place = Base().GetNouveau(taille);
        EXPECT_NE(place, nullptr);
        K* e = ::new (place) K();
        e->SetTaille(taille);
        e->SetTailleMax(taille);
        e->IElemBase(&Base(), nullptr);
        return e;
    }
    void Ajouter(ElemBase* e, int16_t type, int16_t epaisseur) {
        e->SetTexture(type);
        e->SetEpaisseur(epaisseur);
        e->SetCouleur(0x000000);
        ASSERT_EQ(Base().AjouterElement(e, 0, 0), 0);
        Base().Unlock();
    }
    void Segment(XPoint3 a, XPoint3 b, int16_t type, int16_t epaisseur = 0) {
        Segment3* s = Base().Nouveau<Segment3>();
        s->ISegment3(a, b, &Base(), nullptr);
        Ajouter(s, type, epaisseur);
    }
    void Arc(XPoint3 s, XPoint3 i, XPoint3 e, bool plein, int16_t type) {
        Cercle* c = Base().Nouveau<Cercle>();
        c->ICercle(s, e, i, &Base(), nullptr);
        c->SetFlag(ElemFlag::kPleinCercle, plein);
        Ajouter(c, type, 0);
    }
    void Polyligne(const std::vector<XPoint3>& pts, int16_t type) {
        Contour* c = Nouveau<Contour>(uint32_t(sizeof(Contour)) + 4 + 24 * uint32_t(pts.size()));
        c->FlagON(Contour::kTrace);
        ASSERT_EQ(c->AddNewType(Contour::kPoints, int16_t(pts.size())), 0);
        for (const XPoint3& p : pts)
            ASSERT_EQ(c->AddPt(p), 0);
        c->CalculEncombrement();
        Ajouter(c, type, 0);
    }

    // A plan of segments, polylines and arcs in every line type, across two
    // pages at 1:100 (38 m x 27.7 m of drawing); the invisible type too.
    void Plan() {
        constexpr double m = 100000.0;  // one metre
        for (int16_t t = 0; t <= 16; ++t) {
            const double y = -12 * m + 1.45 * m * t;
            Segment({-17 * m, y, 0}, {17 * m, y, 0}, t, static_cast<int16_t>(t % 5));
            Polyligne({{-17.5 * m, y + 0.3 * m, 0}, {-15 * m, y + 0.9 * m, 0}, {-12.5 * m, y + 0.3 * m, 0},
                       {-10 * m, y + 0.9 * m, 0}},
                      t);
            Polyligne({{10 * m, y + 0.3 * m, 0}, {12.5 * m, y + 0.9 * m, 0}, {15 * m, y + 0.3 * m, 0},
                       {17.5 * m, y + 0.9 * m, 0}},
                      t);
        }
        for (int16_t t = 0; t < 16; ++t) {
            const double x = -16 * m + 2.1 * m * t;
            Arc({x - 0.8 * m, 12.5 * m, 0}, {x, 13.3 * m, 0}, {x + 0.8 * m, 12.5 * m, 0}, t % 2 == 0, t);
        }
        Arc({-3 * m, 0, 0}, {0, 3 * m, 0}, {3 * m, 0, 0}, true, 0);
        Arc({-2 * m, 0, 0}, {0, -2 * m, 0}, {2 * m, 0, 0}, false, 0);
    }

    TKivDoc* doc = nullptr;
    TKiVPrintHandler* handler = nullptr;
};

// A document made with its views has a print handler whose print view is a
// printing context the size of one page; the view registered for 'bvpr'.
TEST_F(Impression, ADocumentHasAPrintHandlerAndAPrintView) {
    TKiVViewPrint* vue = handler->GetVue();
    ASSERT_NE(vue, nullptr);
    ASSERT_NE(vue->GetDessin(), nullptr);
    EXPECT_TRUE(vue->GetDessin()->EstImprimante());
    EXPECT_FALSE(vue->GetDessin()->UseOpenGL());
    EXPECT_EQ(vue->GetPreference(), doc->GetPreferences());
    EXPECT_EQ(handler->GetErreur(), 0);
    // A4 less 2 x 10 mm, in whole points.
    const auto [W, H] = handler->GetViewPerPage();
    EXPECT_NEAR(W, 538.6, 1.0);
    EXPECT_NEAR(H, 785.2, 1.0);
    std::unique_ptr<kiv::qt::TView> fabrique(kiv::qt::ClassRegistry::Get().Make(TKiVViewPrint::kSignature));
    EXPECT_NE(dynamic_cast<TKiVViewPrint*>(fabrique.get()), nullptr);
}

// Two pages across and three down: the job dialog offers pages 1 to 6 and
// the print view holds them all.
TEST_F(Impression, TheJobDialogOffersEveryPage) {
    Reglages().fPagesH = EShort(2);
    Reglages().fPagesV = EShort(3);
    int de = 0, a = 0;
    QString nom;
    (*driver)->Printing().Script(Kind::PrintJob, false, [&](QPrinter& p) {
        de = p.fromPage();
        a = p.toPage();
        nom = p.docName();
    });
    EXPECT_FALSE(handler->PoseJobDialog());
    EXPECT_EQ(de, 1);
    EXPECT_EQ(a, 6);
    EXPECT_EQ(nom.toStdString(), "Untitled");
    const auto [W, H] = handler->GetViewPerPage();
    EXPECT_EQ(handler->GetVue()->Largeur(), 2 * W);
    EXPECT_EQ(handler->GetVue()->Hauteur(), 3 * H);

    // Printed to a file, a saved drawing's job is proposed beside it, under
    // its name.
    const std::filesystem::path dossier = std::filesystem::temp_directory_path() / "projet";
    doc->SetFile(dossier / "plan.kiv");
    handler->GetPrintInfo().setOutputFormat(QPrinter::PdfFormat);
    handler->GetPrintInfo().setOutputFileName(QString());
    QString fichier;
    (*driver)->Printing().Script(Kind::PrintJob, false, [&](QPrinter& p) {
        nom = p.docName();
        fichier = p.outputFileName();
    });
    EXPECT_FALSE(handler->PoseJobDialog());
    EXPECT_EQ(nom.toStdString(), "plan");
    EXPECT_EQ(fichier.toStdString(), (dossier / "plan.pdf").string());
}

// The File menu's commands: Page Setup (32304), Print (32306, with Shift the
// page set-up).
TEST_F(Impression, TheFileMenuCommandsReachTheHandler) {
    auto& posees = (*driver)->Printing().posed;
    (*driver)->Printing().Script(Kind::PageSetup, false);
    (*driver)->PostCommand(32304, doc);
    (*driver)->Drain();
    (*driver)->Printing().Script(Kind::PrintJob, false);
    (*driver)->PostCommand(32306, doc);
    (*driver)->Drain();
    kiv::qt::InputState::Get().SetModifiers({.shift = true});
    (*driver)->Printing().Script(Kind::PageSetup, false);
    (*driver)->PostCommand(32306, doc);
    (*driver)->Drain();
    EXPECT_EQ(posees, (std::vector<Kind>{Kind::PageSetup, Kind::PrintJob, Kind::PageSetup}));
}

// Both commands are enabled with a print handler, and a page layout prints
// too.
TEST_F(Impression, PageLayoutsPrintToo) {
    kiv::qt::CommandEnabler menus;
    doc->DoSetupMenus(menus);
    EXPECT_TRUE(menus.IsEnabled(32304));
    EXPECT_TRUE(menus.IsEnabled(32306));
    auto* page = dynamic_cast<TKivDoc*>((*driver)->NewDocument(kCmdNouveauLayout));
    (*driver)->Drain();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsLayout());
    ASSERT_NE(page->GetPrintHandler(), nullptr);
    (*driver)->Printing().Script(Kind::PrintJob, false);
    (*driver)->PostCommand(32306, page);
    (*driver)->Drain();
    EXPECT_EQ((*driver)->Printing().posed, std::vector<Kind>{Kind::PrintJob});
}

// Nothing to print to: question 6 when the handler is made, and every
// command refused without a dialog.
TEST_F(Impression, WithNothingToPrintToTheCommandsAreRefused) {
    (*driver)->Printing().available = false;
    (*driver)->User().ScriptQuestion(kiv::platform::kCommandOK);
    TKiVPrintHandler sans(doc);
    EXPECT_EQ(sans.GetErreur(), TKiVPrintHandler::kErreurSansImprimante);
    ASSERT_EQ((*driver)->User().questions.size(), 1u);
    EXPECT_NE((*driver)->User().questions[0].text.find("nothing to print to"), std::string::npos);
    EXPECT_FALSE(sans.DoPrintCommand(TKiVPrintHandler::kCmdImprimer));
    EXPECT_FALSE(sans.DoPrintCommand(TKiVPrintHandler::kCmdMiseEnPage));
    EXPECT_TRUE((*driver)->Printing().posed.empty());
}

// A print scale of 0, or one whose quotient does not fit, is refused with a
// message before any dialog.
TEST_F(Impression, AScaleThatCannotBePrintedIsRefused) {
    for (const double echelle : {0.0, -100.0, 1e12}) {
        Base().echelleImpression = EReel(echelle);
        (*driver)->User().ScriptAlert();
        EXPECT_FALSE(handler->Print(TKiVPrintHandler::kCmdImprimer));
        ASSERT_FALSE((*driver)->User().alerts.empty());
        EXPECT_NE((*driver)->User().alerts.back().text.find("cannot be printed"), std::string::npos);
        EXPECT_EQ(handler->DrawPageInterior(0, 500, 700, 72, nullptr), false);
    }
    EXPECT_TRUE((*driver)->Printing().posed.empty());
}

// The printing context lends the drawing view's projection for a page and
// has its own back however the page ends: drawn, refused for its print
// scale, or refused by the context's scale for an origin beyond its
// coordinates (no page is then drawn at a stale scale).
TEST_F(Impression, TheLentProjectionComesBackOnEveryPath) {
    Segment({0, 0, 0}, {100000, 0, 0}, 0);
    TDessinPrinter& d = *handler->GetVue()->GetDessin();
    Projection* propre = d.GetProj();
    ASSERT_NE(propre, nullptr);
    QImage page(500, 700, QImage::Format_ARGB32_Premultiplied);
    SurfaceQImage surface(&page);
    struct Cas {
        const char* quoi;
        double echelle, origineX;
        bool dessinee;
    };
    const Cas cas[] = {
        {"drawn", 100, 0, true},
        {"print scale refused", 0, 0, false},
        {"origin beyond the context's coordinates", 100, 1.5e20, false},
        {"drawn again", 100, 0, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        Base().echelleImpression.Set(c.echelle);
        Base().origineImpressionX.Set(c.origineX);
        if (Base().echelleImpression.Get() != c.echelle || Base().origineImpressionX.Get() != c.origineX)
            GTEST_SKIP() << "the value's own limits refuse " << c.quoi;
        page.fill(Qt::white);
        EXPECT_EQ(handler->DrawPageInterior(0, 500, 700, 72, &surface), c.dessinee);
        EXPECT_EQ(d.GetProj(), propre);
        int encre = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                encre += (page.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_EQ(encre > 0, c.dessinee) << encre;
    }
}

// The page frames: drawn on the drawing view in the frame colour when the
// switch is on, one outline per page; never on the printing context.
TEST_F(Impression, TheViewDrawsThePageFrames) {
    TKiVView* vue = Vue(doc);
    auto pixelsVerts = [&] {
        vue->InvalidateAll(true, true);
        vue->repaint();
        const QImage image = vue->BackingImage()->convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == 0x00FF00;
        return n;
    };
    Reglages().fCouleurCadre = EULong(0x00FF00);
    Reglages().fCadre = 0;
    EXPECT_EQ(pixelsVerts(), 0);
    Reglages().fCadre = 1;
    // A print scale at which one page is an eighth of the view's width.
    const double page = handler->GetViewPerPage().first * 2540.0 / 72.0;
    Base().echelleImpression = EReel(vue->width() / 8.0 * vue->Contexte()->GetPixelTaille() / page);
    const int un = pixelsVerts();
    EXPECT_GT(un, 100);
    Reglages().fPagesH = EShort(3);
    Reglages().fPagesV = EShort(2);
    const int six = pixelsVerts();
    EXPECT_GT(six, 3 * un);
    EXPECT_LT(six, 6 * un);  // shared edges are drawn once
    // A print scale that cannot be printed frames nothing.
    for (const double echelle : {0.0, -100.0, 1e300, std::numeric_limits<double>::quiet_NaN()}) {
        Base().echelleImpression = EReel(echelle);
        EXPECT_EQ(pixelsVerts(), 0) << echelle;
    }
}

// --- whole jobs, rendered by Ghostscript ---------------------------------

// Ink of a picture: pixels darker than mid-grey.
std::vector<uint8_t> Encre(const QImage& image) {
    const QImage g = image.convertToFormat(QImage::Format_Grayscale8);
    std::vector<uint8_t> e(size_t(g.width()) * size_t(g.height()));
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x)
            e[size_t(y) * size_t(g.width()) + size_t(x)] = qGray(g.pixel(x, y)) < 128;
    return e;
}

// Part of the ink of `a` (w x h) that has ink of `b` within `d` pixels, `b`
// seen shifted by (dx, dy); -1 without ink. `tuile`: only that part of `a`,
// and -1 there with less than `minimum` pixels of ink.
struct Tuile {
    int x0, y0, x1, y1;
};
double Couverture(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w, int h, int bw, int bh,
                  int dx, int dy, int d, Tuile tuile = {0, 0, 1 << 30, 1 << 30}, long minimum = 1) {
    long encre = 0, couverte = 0;
    for (int y = std::max(0, tuile.y0); y < std::min(h, tuile.y1); ++y)
        for (int x = std::max(0, tuile.x0); x < std::min(w, tuile.x1); ++x) {
            if (!a[size_t(y) * size_t(w) + size_t(x)])
                continue;
            ++encre;
            bool trouve = false;
            for (int v = -d; v <= d && !trouve; ++v)
                for (int u = -d; u <= d && !trouve; ++u) {
                    const int bx = x + dx + u, by = y + dy + v;
                    trouve = bx >= 0 && by >= 0 && bx < bw && by < bh && b[size_t(by) * size_t(bw) + size_t(bx)];
                }
            couverte += trouve;
        }
    return encre < minimum ? -1.0 : double(couverte) / double(encre);
}

// The worst coverage over the squares of `cote` pixels of `a` that hold
// some ink: a figure drawn wrong shows there, however small its share of
// the whole page.
double PireTuile(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w, int h, int bw, int bh, int dx,
                 int dy, int d, int cote) {
    double pire = 1.0;
    for (int y = 0; y < h; y += cote)
        for (int x = 0; x < w; x += cote) {
            const double c = Couverture(a, b, w, h, bw, bh, dx, dy, d, {x, y, x + cote, y + cote}, cote);
            if (c >= 0.0)
                pire = std::min(pire, c);
        }
    return pire;
}

class ImpressionGhostscript : public Impression {
protected:
    void SetUp() override {
        Impression::SetUp();
        if (std::system("gs --version > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "Ghostscript (gs) is not installed";
        Dessin();
        Reglages().fPagesH = EShort(2);
        Reglages().fPagesV = EShort(1);
    }
    virtual void Dessin() { Plan(); }
    // Pages of a file rendered at 72 dpi.
    std::vector<QImage> Rendre(const std::filesystem::path& fichier) {
        const std::string commande = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r72 -sOutputFile=" +
                                     (dir / "page-%d.png").string() + " " + fichier.string() + " > " +
                                     (dir / "gs.log").string() + " 2>&1";
        EXPECT_EQ(std::system(commande.c_str()), 0) << commande;
        std::vector<QImage> pages;
        for (int i = 1;; ++i) {
            const auto png = dir / ("page-" + std::to_string(i) + ".png");
            if (!std::filesystem::exists(png))
                break;
            pages.emplace_back(QString::fromStdString(png.string()));
            if (std::getenv("KIV_GARDER_PAGES") != nullptr)
                std::filesystem::copy_file(png, "/tmp/x/" + fichier.filename().string() + "-" + png.filename().string(),
                                           std::filesystem::copy_options::overwrite_existing);
            std::filesystem::remove(png);
        }
        return pages;
    }
    // The screen drawing of both pages side by side at 72 dpi: a drawing
    // context like the view's, at the print scale about the print origin,
    // with the drawing view's projection.
    QImage Ecran(double W, double H) {
        struct Proprietaire : ProprietaireDessin {
            PreferenceDoc* GetPreference() override { return nullptr; }
        } proprietaire;
        QImage image = CreerImageDessin(int(std::ceil(2 * W)), int(std::ceil(H)), 1.0);
        SurfaceQImage surface(&image);
        TDessin ecran;
        EXPECT_EQ(ecran.ITDessinDevice(&proprietaire, 0, 0), 0);
        ecran.SetDrawArea(2 * W, H);
        ecran.GetDrawPort(&surface, 0);
        TDessin& vue = *Vue(doc)->Contexte();
        Projection* propre = ecran.GetProj();
        ecran.SetProj(vue.GetProj());
        int32_t N = 0, D = 0;
        EXPECT_EQ(TKiVPrintHandler::QuotientEchelle(100, 72, &N, &D), 0);
        const XPoint2 origine(0, 0);
        EXPECT_EQ(ecran.SetScale(&origine, N, D, 0), 0);
        ecran.BeginDrawing(1);
        ecran.MiseAJourClipVol();
        Base().Trace(&ecran, nullptr, 1);
        ecran.EndDrawing(&Base());
        ecran.SetProj(propre);
        return image;
    }
    // Every page against its part of the screen drawing, both ways; and
    // against the other page's part, which must not match. With `seuilCarre`,
    // every square of 40 pixels of the paper's ink too (dashes differ
    // between screen and paper, so only for solid lines).
    void Comparer(const std::vector<QImage>& pages, double seuil, double seuilCarre = 0.0, long encreMin = 5000) {
        ASSERT_EQ(pages.size(), 2u);
        const QRectF zone = handler->GetPrintInfo().pageLayout().paintRect(QPageLayout::Point);
        const QImage ecran = Ecran(zone.width(), zone.height());
        const std::vector<uint8_t> e = Encre(ecran);
        for (int i = 0; i < 2; ++i) {
            const std::vector<uint8_t> p = Encre(pages[size_t(i)]);
            const int w = pages[size_t(i)].width(), h = pages[size_t(i)].height();
            auto decalage = [&](int page) {
                return std::make_pair(int(std::lround(page * zone.width() - zone.left())),
                                      int(std::lround(-zone.top())));
            };
            const auto [dx, dy] = decalage(i);
            const double papierVersEcran = Couverture(p, e, w, h, ecran.width(), ecran.height(), dx, dy, 2);
            const double pire = PireTuile(p, e, w, h, ecran.width(), ecran.height(), dx, dy, 2, 40);
            // Controls: the other page's part, and this one 2 mm lower,
            // must not match.
            const auto autre = decalage(1 - i);
            const double autrePage =
                Couverture(p, e, w, h, ecran.width(), ecran.height(), autre.first, autre.second, 2);
            const double decale = Couverture(p, e, w, h, ecran.width(), ecran.height(), dx, dy + 6, 2);
            // The screen's ink on this page, seen from the paper.
            std::vector<uint8_t> partie(size_t(w) * size_t(h), 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int ex = x + dx, ey = y + dy;
                    const bool dedans = x >= zone.left() && x < zone.right() && y >= zone.top() && y < zone.bottom();
                    if (dedans && ex >= 0 && ey >= 0 && ex < ecran.width() && ey < ecran.height())
                        partie[size_t(y) * size_t(w) + size_t(x)] = e[size_t(ey) * size_t(ecran.width()) + size_t(ex)];
                }
            const double ecranVersPapier = Couverture(partie, p, w, h, w, h, 0, 0, 2);
            EXPECT_GT(std::count(p.begin(), p.end(), 1), encreMin) << "page " << i + 1;
            EXPECT_GE(papierVersEcran, seuil) << "page " << i + 1;
            EXPECT_GE(ecranVersPapier, seuil) << "page " << i + 1;
            EXPECT_GE(pire, seuilCarre) << "page " << i + 1;
            EXPECT_LT(autrePage, papierVersEcran - 0.2) << "page " << i + 1;
            EXPECT_LT(decale, 0.5) << "page " << i + 1;
            std::printf("page %d: paper->screen %.3f (worst square %.3f) screen->paper %.3f other page %.3f 2 mm lower "
                        "%.3f\n",
                        i + 1, papierVersEcran, pire, ecranVersPapier, autrePage, decale);
        }
    }
    void ScriptFichier(const std::filesystem::path& fichier) {
        (*driver)->Printing().Script(Kind::PrintJob, true, [fichier](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QString::fromStdString(fichier.string()));
        });
    }
};

TEST_F(ImpressionGhostscript, APostScriptFileMatchesTheScreenPageByPage) {
    const auto fichier = dir / "plan.ps";
    Projection* propre = handler->GetVue()->GetDessin()->GetProj();
    const uint8_t avant = PS_USE_POSTSCRIPT;
    ScriptFichier(fichier);
    ASSERT_TRUE(handler->Print(TKiVPrintHandler::kCmdImprimer));
    // The context has its own projection back, PostScript is off again.
    EXPECT_EQ(handler->GetVue()->GetDessin()->GetProj(), propre);
    EXPECT_EQ(PS_USE_POSTSCRIPT, avant);
    std::ifstream f(fichier);
    const std::string texte((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(texte.rfind("%!PS-Adobe-3.0\n", 0), 0u);
    EXPECT_NE(texte.find("%%Pages: 2\n"), std::string::npos);
    EXPECT_NE(texte.find(" 0 360 arc stroke "), std::string::npos);
    EXPECT_NE(texte.find(" arcn stroke "), std::string::npos);
    EXPECT_NE(texte.find("[40 20] 0 setdash"), std::string::npos);
    EXPECT_NE(texte.find("[150 6] 0 setdash"), std::string::npos);
    Comparer(Rendre(fichier), 0.9);
}

TEST_F(ImpressionGhostscript, APdfFileMatchesTheScreenPageByPage) {
    const auto fichier = dir / "plan.pdf";
    ScriptFichier(fichier);
    ASSERT_TRUE(handler->Print(TKiVPrintHandler::kCmdImprimer));
    Comparer(Rendre(fichier), 0.9);
}

// Solid arcs turning every way, whole circles and a few segments: each
// arc lies on the paper where it lies on the screen, however small its part
// of the page.
class ImpressionArcs : public ImpressionGhostscript {
protected:
    void Dessin() override {
        constexpr double m = 100000.0;
        for (int k = 0; k < 12; ++k) {
            const double x = -16 * m + 2.9 * m * k, y = 6 * m - 10 * m * (k % 3);
            const double r = 1.2 * m;
            // Through the top, the bottom, the left and the right; quarters.
            switch (k % 6) {
                case 0: Arc({x - r, y, 0}, {x, y + r, 0}, {x + r, y, 0}, false, 0); break;
                case 1: Arc({x - r, y, 0}, {x, y - r, 0}, {x + r, y, 0}, false, 0); break;
                case 2: Arc({x, y - r, 0}, {x - r, y, 0}, {x, y + r, 0}, false, 0); break;
                case 3: Arc({x, y - r, 0}, {x + r, y, 0}, {x, y + r, 0}, false, 0); break;
                case 4: Arc({x + r, y, 0}, {x + r * 0.7071, y + r * 0.7071, 0}, {x, y + r, 0}, false, 0); break;
                case 5: Arc({x - r, y, 0}, {x - r * 0.7071, y - r * 0.7071, 0}, {x, y - r, 0}, false, 0); break;
            }
            Segment({x - r, y - 2 * r, 0}, {x + r, y - 2 * r, 0}, 0);
        }
        Arc({-3 * m, 10 * m, 0}, {0, 13 * m, 0}, {3 * m, 10 * m, 0}, true, 0);
    }
};

TEST_F(ImpressionArcs, ArcsTurnOnThePaperAsOnTheScreen) {
    for (const char* nom : {"arcs.ps", "arcs.pdf"}) {
        const auto fichier = dir / nom;
        ScriptFichier(fichier);
        ASSERT_TRUE(handler->Print(TKiVPrintHandler::kCmdImprimer));
        Comparer(Rendre(fichier), 0.9, 0.8, 500);
    }
}

// The user's prologue and epilogue frame every page of a PostScript job;
// Alt switches PostScript off for one job, which then goes through Qt.
TEST_F(ImpressionGhostscript, PrologueEpilogueAndAlt) {
    const auto prefs = kiv::platform::GetFolders().PreferencesFolder();
    std::ofstream(prefs / "PS_BEGIN.KIV") << "%kiv-prologue\nFIN\n%after\n";
    std::ofstream(prefs / "PS_END.KIV") << "%kiv-epilogue\n";
    const auto fichier = dir / "plan.ps";
    ScriptFichier(fichier);
    ASSERT_TRUE(handler->Print(TKiVPrintHandler::kCmdImprimer));
    std::filesystem::remove(prefs / "PS_BEGIN.KIV");
    std::filesystem::remove(prefs / "PS_END.KIV");
    std::ifstream f(fichier);
    const std::string texte((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(texte.find("%kiv-prologue\n"), std::string::npos);
    EXPECT_NE(texte.find("%kiv-epilogue\n"), std::string::npos);
    EXPECT_EQ(texte.find("%after"), std::string::npos);

    kiv::qt::InputState::Get().SetModifiers({.option = true});
    const auto sans = dir / "alt.ps";
    ScriptFichier(sans);
    ASSERT_TRUE(handler->Print(TKiVPrintHandler::kCmdImprimer));
    std::ifstream g(sans);
    std::string debut(4, '\0');
    g.read(debut.data(), 4);
    EXPECT_EQ(debut, "%PDF");
}

// A file that cannot be written: the job says so and leaves nothing, the
// place it was meant for as it was.
TEST_F(ImpressionGhostscript, AFailedWriteLeavesNoHalfFile) {
    const auto dossier = dir / "occupe.ps";
    std::filesystem::create_directories(dossier);
    std::ofstream(dossier / "garde") << "x";
    ScriptFichier(dossier);
    const uint8_t avant = PS_USE_POSTSCRIPT;
    (*driver)->User().ScriptAlert();
    EXPECT_FALSE(handler->Print(TKiVPrintHandler::kCmdImprimer));
    ASSERT_FALSE((*driver)->User().alerts.empty());
    EXPECT_NE((*driver)->User().alerts.back().text.find("could not be written"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(dossier));
    EXPECT_TRUE(std::filesystem::exists(dossier / "garde"));
    int restes = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        restes += e.path().filename().string().rfind("occupe.ps.", 0) == 0;
    EXPECT_EQ(restes, 0);
    EXPECT_EQ(PS_USE_POSTSCRIPT, avant);

    // A folder that does not exist, for PostScript and for PDF: said too.
    for (const char* nom : {"plan.ps", "plan.pdf"}) {
        const auto absent = dir / "absent" / nom;
        ScriptFichier(absent);
        (*driver)->User().alerts.clear();
        (*driver)->User().ScriptAlert();
        EXPECT_FALSE(handler->Print(TKiVPrintHandler::kCmdImprimer)) << nom;
        ASSERT_EQ((*driver)->User().alerts.size(), 1u) << nom;
        EXPECT_NE((*driver)->User().alerts[0].text.find("could not be written"), std::string::npos) << nom;
        EXPECT_FALSE(std::filesystem::exists(absent)) << nom;
    }
}

// A pipe or a device chosen as the file is refused and left as it was,
// for PostScript and for PDF; as root, a node of the full device made here
// stands for one (it would be replaced by the job's file otherwise).
TEST_F(ImpressionGhostscript, ADeviceOrAPipeIsNeverReplaced) {
    std::vector<std::filesystem::path> cibles;
    for (const char* nom : {"tube.ps", "tube.pdf"}) {
        cibles.push_back(dir / nom);
        ASSERT_EQ(::mkfifo(cibles.back().c_str(), 0600), 0);
    }
    if (::geteuid() == 0) {
        for (const char* nom : {"full.ps", "full.pdf"}) {
            const auto noeud = dir / nom;
            if (::mknod(noeud.c_str(), S_IFCHR | 0600, ::makedev(1, 7)) == 0)
                cibles.push_back(noeud);
        }
    } else if (std::filesystem::exists("/dev/full")) {
        cibles.emplace_back("/dev/full");
    }
    for (const auto& cible : cibles) {
        SCOPED_TRACE(cible);
        const auto avant = std::filesystem::status(cible).type();
        ScriptFichier(cible);
        (*driver)->User().alerts.clear();
        (*driver)->User().ScriptAlert();
        EXPECT_FALSE(handler->Print(TKiVPrintHandler::kCmdImprimer));
        ASSERT_EQ((*driver)->User().alerts.size(), 1u);
        EXPECT_NE((*driver)->User().alerts[0].text.find("could not be written"), std::string::npos);
        EXPECT_EQ(std::filesystem::status(cible).type(), avant);
    }
    int restes = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        restes += e.path().filename().string().find(".ps.") != std::string::npos ||
                  e.path().filename().string().find(".pdf.") != std::string::npos;
    EXPECT_EQ(restes, 0);
}

// A PDF file takes the place of the one there only once complete, with the
// permissions of a new file of the user, and leaves nothing beside it.
TEST_F(ImpressionGhostscript, APdfFileReplacesTheOldOneWhole) {
    const auto fichier = dir / "plan.pdf";
    std::ofstream(fichier) << "old";
    ScriptFichier(fichier);
    ASSERT_TRUE(handler->Print(TKiVPrintHandler::kCmdImprimer));
    std::ifstream f(fichier);
    std::string debut(4, '\0');
    f.read(debut.data(), 4);
    EXPECT_EQ(debut, "%PDF");
    int fichiers = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        fichiers += e.path().filename().string().rfind("plan.pdf", 0) == 0;
    EXPECT_EQ(fichiers, 1);
    const mode_t masque = ::umask(0);
    ::umask(masque);
    struct stat st {};
    ASSERT_EQ(::stat(fichier.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~masque);
}

}  // namespace
