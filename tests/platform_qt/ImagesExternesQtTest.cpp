// Picture sizes, PDF page counts and boxes, and rendered pages, from files
// the tests make.
#include "platform/qt/ImagesExternesQt.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fakes/PdfMinimal.h"
#include "fakes/QtTestApplication.h"
#include "fakes/ScratchFile.h"

namespace {

class ImagesExternesQtTest : public ::testing::Test, protected ScratchFile {
protected:
    ImagesExternesQtTest() : ScratchFile("kiv-images", "image.png") {}
    ~ImagesExternesQtTest() override {
        kiv::qt::ImagesExternesQt::SetLimiteCache(qint64(256) << 20);
        kiv::qt::ImagesExternesQt::ViderCache();
    }
    void Png(const std::filesystem::path& f, int w, int h) {
        QImage png(w, h, QImage::Format_RGB32);
        png.fill(Qt::white);
        ASSERT_TRUE(png.save(QString::fromStdString(f.string()), "PNG"));
    }
    kiv::qt::ImagesExternesQt images;
};

TEST_F(ImagesExternesQtTest, PicturesGiveTheirPixelSize) {
    TestQApplication();
    QImage png(720, 360, QImage::Format_RGB32);
    png.fill(Qt::white);
    ASSERT_TRUE(png.save(QString::fromStdString(path.string()), "PNG"));
    const auto jpg = dir / "photo.jpg";
    ASSERT_TRUE(QImage(40, 30, QImage::Format_RGB32).save(QString::fromStdString(jpg.string()), "JPG"));
    int32_t w = 0, h = 0;
    ASSERT_TRUE(images.TaillePixels(path, w, h));
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 360);
    ASSERT_TRUE(images.TaillePixels(jpg, w, h));
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    EXPECT_FALSE(kiv::qt::ImagesExternesQt::Image(path).isNull());

    // Not a picture, truncated, missing.
    std::ofstream(dir / "faux.png") << "not a picture";
    const auto octets = Bytes();
    const auto coupe = dir / "coupe.png";
    EcrireOctets(coupe, std::vector<unsigned char>(octets.begin(), octets.begin() + 20));
    for (const auto& f : {dir / "faux.png", coupe, dir / "absent.png"})
        EXPECT_FALSE(images.TaillePixels(f, w, h)) << f;
}

TEST_F(ImagesExternesQtTest, PdfPagesGiveTheirCropOrMediaBox) {
    const auto pdf = dir / "doc.pdf";
    EcrirePdf(pdf, {{{0, 0, 612, 792}, std::vector<double>{36, 36, 576, 756}},
                    {{0, 0, 200, 100}, std::nullopt},
                    {{0, 0, 400, 300}, std::vector<double>{0, 0, 100, 50}}});
    EXPECT_EQ(images.NbPagesPDF(pdf), 3);
    struct Cas {
        int32_t page;
        bool media;
        double w, h;
    };
    for (const Cas& c : {Cas{1, false, 540, 720}, Cas{1, true, 612, 792}, Cas{2, false, 200, 100},
                         Cas{3, false, 100, 50}, Cas{3, true, 400, 300}}) {
        double w = 0, h = 0;
        ASSERT_TRUE(images.TaillePagePDF(pdf, c.page, c.media, w, h)) << c.page;
        EXPECT_DOUBLE_EQ(w, c.w) << c.page << c.media;
        EXPECT_DOUBLE_EQ(h, c.h) << c.page << c.media;
    }
    double w = 0, h = 0;
    EXPECT_FALSE(images.TaillePagePDF(pdf, 0, false, w, h));
    EXPECT_FALSE(images.TaillePagePDF(pdf, 4, false, w, h));
    // Not a PDF, truncated, missing.
    std::ofstream(dir / "faux.pdf") << "%PDF-1.4\ngarbage";
    EXPECT_EQ(images.NbPagesPDF(dir / "faux.pdf"), 0);
    EXPECT_EQ(images.NbPagesPDF(dir / "absent.pdf"), 0);
    EXPECT_FALSE(images.TaillePagePDF(dir / "absent.pdf", 1, false, w, h));
}

TEST_F(ImagesExternesQtTest, PdfPagesRenderAtTheAskedResolution) {
    const auto pdf = dir / "noir.pdf";
    EcrirePdf(pdf, {{{0, 0, 144, 72}, std::nullopt, true}});
    const QImage page = kiv::qt::ImagesExternesQt::PagePDF(pdf, 1, 144);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.width(), 288);
    EXPECT_EQ(page.height(), 144);
    // The left half is black, the right half white paper.
    EXPECT_EQ(QColor(page.pixel(10, 72)).lightness(), 0);
    EXPECT_EQ(QColor(page.pixel(280, 72)).lightness(), 255);
    EXPECT_TRUE(kiv::qt::ImagesExternesQt::PagePDF(pdf, 2, 144).isNull());
    EXPECT_TRUE(kiv::qt::ImagesExternesQt::PagePDF(pdf, 1, 1e6).isNull());  // far too large
}

TEST_F(ImagesExternesQtTest, PicturesAndPagesAreKeptUntilTheirFileChanges) {
    using kiv::qt::ImagesExternesQt;
    TestQApplication();
    Png(path, 40, 20);
    const QImage premiere = ImagesExternesQt::Image(path);
    ASSERT_FALSE(premiere.isNull());
    // Drawn again: the same pixels, not read again.
    EXPECT_EQ(ImagesExternesQt::Image(path).cacheKey(), premiere.cacheKey());
    // The file replaced: the new picture.
    Png(path, 30, 20);
    const QImage seconde = ImagesExternesQt::Image(path);
    EXPECT_NE(seconde.cacheKey(), premiere.cacheKey());
    EXPECT_EQ(seconde.width(), 30);

    const auto pdf = dir / "page.pdf";
    EcrirePdf(pdf, {{{0, 0, 144, 72}, std::nullopt, true}});
    const QImage page = ImagesExternesQt::PagePDF(pdf, 1, 72);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(ImagesExternesQt::PagePDF(pdf, 1, 72).cacheKey(), page.cacheKey());
    // Another resolution is another rendering.
    EXPECT_EQ(ImagesExternesQt::PagePDF(pdf, 1, 144).width(), 288);
    EcrirePdf(pdf, {{{0, 0, 72, 72}, std::nullopt, true}, {{0, 0, 72, 72}, std::nullopt}});
    EXPECT_EQ(images.NbPagesPDF(pdf), 2);
    EXPECT_EQ(ImagesExternesQt::PagePDF(pdf, 1, 72).width(), 72);
}

TEST_F(ImagesExternesQtTest, KeptPixelsStayWithinTheirBudget) {
    using kiv::qt::ImagesExternesQt;
    TestQApplication();
    const auto autre = dir / "autre.png";
    Png(path, 100, 100);
    Png(autre, 100, 100);
    // Room for one picture of 40000 bytes: the least recently used goes.
    ImagesExternesQt::SetLimiteCache(50000);
    const QImage a = ImagesExternesQt::Image(path);
    EXPECT_EQ(ImagesExternesQt::Image(path).cacheKey(), a.cacheKey());
    const QImage b = ImagesExternesQt::Image(autre);
    EXPECT_EQ(ImagesExternesQt::Image(autre).cacheKey(), b.cacheKey());
    EXPECT_NE(ImagesExternesQt::Image(path).cacheKey(), a.cacheKey());
    // A picture larger than the whole budget is given but not kept.
    ImagesExternesQt::SetLimiteCache(1000);
    const QImage c = ImagesExternesQt::Image(autre);
    ASSERT_FALSE(c.isNull());
    EXPECT_NE(ImagesExternesQt::Image(autre).cacheKey(), c.cacheKey());
}

}  // namespace

namespace {

uint32_t Crc32(const unsigned char* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

void Mot(std::vector<unsigned char>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v[at + size_t(i)] = static_cast<unsigned char>(x >> (24 - 8 * i));
}

}  // namespace

// A picture is checked before it is decoded: a small file whose header
// announces more pixels than the limit is refused without a decoded pixel,
// as is a file of more bytes than the limit; a picture within both draws.
TEST_F(ImagesExternesQtTest, APictureBeyondTheLimitsIsRefusedBeforeDecoding) {
    TestQApplication();
    using kiv::qt::ImagesExternesQt;
    struct Cas {
        qint64 octets;
        QSize taille;
        bool accepte;
    };
    const Cas cas[] = {
        {1000, {720, 360}, true},
        {1000, {8192, 8192}, true},
        {1000, {8192, 8193}, false},  // one row beyond the pixel limit
        {1000, {16385, 10}, false},   // a side beyond the limit
        {ImagesExternesQt::kOctetsMaxFichier + 1, {10, 10}, false},
        {-1, {10, 10}, false},
        {1000, {0, 10}, false},
        {1000, {-1, -1}, false},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(ImagesExternesQt::ImageAcceptable(c.octets, c.taille), c.accepte)
            << c.octets << " " << c.taille.width() << "x" << c.taille.height();

    // A PNG of 2 by 2 pixels whose header is made to say 30000 by 30000.
    Png(path, 2, 2);
    EXPECT_FALSE(ImagesExternesQt::Image(path).isNull());
    ImagesExternesQt::ViderCache();
    std::vector<unsigned char> octets = Bytes();
    ASSERT_GT(octets.size(), 33u);
    Mot(octets, 16, 30000);
    Mot(octets, 20, 30000);
    Mot(octets, 29, Crc32(octets.data() + 12, 17));  // the header chunk's CRC
    const auto geante = dir / "geante.png";
    EcrireOctets(geante, octets);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(images.TaillePixels(geante, w, h));
    EXPECT_EQ(w, 30000);
    EXPECT_TRUE(ImagesExternesQt::Image(geante).isNull());
    EXPECT_TRUE(ImagesExternesQt::Image(geante).isNull());  // refused again, from the header
}

namespace {

std::vector<std::string> gRefus;
void Noter(const char* ligne) {
    gRefus.emplace_back(ligne);
}

}  // namespace

// Every refusal is told through the report the launch installs, once per
// file as it is now (and per page), though the views ask again at each
// redraw: a picture too large in pixels or in bytes, a PDF file too large
// in bytes (never opened) and a page too large to render at that scale.
TEST_F(ImagesExternesQtTest, EachRefusalIsToldOncePerFile) {
    TestQApplication();
    using kiv::qt::ImagesExternesQt;
    gRefus.clear();
    ImagesExternesQt::SetSignalement(&Noter);
    struct Remettre {
        ~Remettre() { ImagesExternesQt::SetSignalement(nullptr); }
    } remettre;

    // Sound files first: nothing told.
    Png(path, 2, 2);
    const auto pdf = dir / "page.pdf";
    EcrirePdf(pdf, {{{0, 0, 144, 72}, std::nullopt, true}});
    EXPECT_FALSE(ImagesExternesQt::Image(path).isNull());
    EXPECT_FALSE(ImagesExternesQt::PagePDF(pdf, 1, 72).isNull());
    EXPECT_TRUE(gRefus.empty());

    // A picture whose header is sound but whose file runs past the byte
    // limit (a sparse file: nothing of it is read).
    const auto lourde = dir / "lourde.png";
    std::filesystem::copy_file(path, lourde);
    std::filesystem::resize_file(lourde, std::uintmax_t(ImagesExternesQt::kOctetsMaxFichier) + 1);
    // A PDF file past the byte limit.
    const auto grosPdf = dir / "gros.pdf";
    std::filesystem::copy_file(pdf, grosPdf);
    std::filesystem::resize_file(grosPdf, std::uintmax_t(ImagesExternesQt::kOctetsMaxFichier) + 1);
    for (int fois = 0; fois < 3; ++fois) {
        EXPECT_TRUE(ImagesExternesQt::Image(lourde).isNull());
        EXPECT_TRUE(ImagesExternesQt::PagePDF(grosPdf, 1, 72).isNull());
        EXPECT_EQ(images.NbPagesPDF(grosPdf), 0);
        EXPECT_TRUE(ImagesExternesQt::PagePDF(pdf, 1, 1e6).isNull());  // beyond the pixels at this scale
    }
    ASSERT_EQ(gRefus.size(), 3u);
    EXPECT_NE(gRefus[0].find("lourde.png not shown"), std::string::npos) << gRefus[0];
    EXPECT_NE(gRefus[1].find("gros.pdf not shown"), std::string::npos) << gRefus[1];
    EXPECT_NE(gRefus[2].find("page.pdf page 1 not shown"), std::string::npos) << gRefus[2];
    // The sound page is still drawn, and its file rewritten larger is told
    // again: it is another file now.
    EXPECT_FALSE(ImagesExternesQt::PagePDF(pdf, 1, 72).isNull());
    std::filesystem::resize_file(lourde, std::uintmax_t(ImagesExternesQt::kOctetsMaxFichier) + 2);
    EXPECT_TRUE(ImagesExternesQt::Image(lourde).isNull());
    EXPECT_EQ(gRefus.size(), 4u);
}
