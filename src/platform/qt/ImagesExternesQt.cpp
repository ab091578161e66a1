#include "platform/qt/ImagesExternesQt.h"

#include <QImageReader>
#include <QString>
#include <memory>
#include <poppler-document.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

namespace kiv::qt {

namespace {

// The largest side, in pixels, of a rendered page: beyond it the page is
// not drawn rather than exhausting memory on a huge box or resolution.
constexpr double kCoteMaxPixels = 16384.0;

QString Nom(const std::filesystem::path& fichier) {
    return QString::fromStdString(fichier.string());
}

std::unique_ptr<poppler::document> Document(const std::filesystem::path& fichier) {
    std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(fichier.string()));
    if (doc != nullptr && doc->is_locked())
        doc.reset();
    return doc;
}

}  // namespace

bool ImagesExternesQt::TaillePixels(const std::filesystem::path& fichier, int32_t& largeur, int32_t& hauteur) {
    QImageReader lecteur(Nom(fichier));
    const QSize taille = lecteur.size();
    if (!lecteur.canRead() || !taille.isValid() || taille.isEmpty())
        return false;
    largeur = taille.width();
    hauteur = taille.height();
    return true;
}

int32_t ImagesExternesQt::NbPagesPDF(const std::filesystem::path& fichier) {
    std::unique_ptr<poppler::document> doc = Document(fichier);
    return doc != nullptr ? doc->pages() : 0;
}

bool ImagesExternesQt::TaillePagePDF(const std::filesystem::path& fichier, int32_t page, bool media,
                                     double& largeur, double& hauteur) {
    std::unique_ptr<poppler::document> doc = Document(fichier);
    if (doc == nullptr || page < 1 || page > doc->pages())
        return false;
    std::unique_ptr<poppler::page> p(doc->create_page(page - 1));
    if (p == nullptr)
        return false;
    const poppler::rectf r = p->page_rect(media ? poppler::media_box : poppler::crop_box);
    largeur = r.width();
    hauteur = r.height();
    return true;
}

QImage ImagesExternesQt::Image(const std::filesystem::path& fichier) {
    QImageReader lecteur(Nom(fichier));
    return lecteur.read();
}

QImage ImagesExternesQt::PagePDF(const std::filesystem::path& fichier, int32_t page, double resolution) {
    std::unique_ptr<poppler::document> doc = Document(fichier);
    if (doc == nullptr || page < 1 || page > doc->pages() || !(resolution > 0.0))
        return QImage();
    std::unique_ptr<poppler::page> p(doc->create_page(page - 1));
    if (p == nullptr)
        return QImage();
    const poppler::rectf r = p->page_rect(poppler::crop_box);
    if (r.width() * resolution / 72.0 > kCoteMaxPixels || r.height() * resolution / 72.0 > kCoteMaxPixels)
        return QImage();
    poppler::page_renderer rendu;
    rendu.set_render_hint(poppler::page_renderer::antialiasing, true);
    rendu.set_render_hint(poppler::page_renderer::text_antialiasing, true);
    rendu.set_paper_color(0xFFFFFFFF);
    rendu.set_image_format(poppler::image::format_argb32);
    poppler::image image = rendu.render_page(p.get(), resolution, resolution);
    if (!image.is_valid())
        return QImage();
    QImage vue(reinterpret_cast<const uchar*>(image.const_data()), image.width(), image.height(),
               image.bytes_per_row(), QImage::Format_ARGB32);
    return vue.copy();  // the poppler image goes with this scope
}

bool ImagesExternesQt::BoitesPDF(const std::filesystem::path& fichier, int32_t page, double* crop, double* media) {
    std::unique_ptr<poppler::document> doc = Document(fichier);
    if (doc == nullptr || page < 1 || page > doc->pages())
        return false;
    std::unique_ptr<poppler::page> p(doc->create_page(page - 1));
    if (p == nullptr)
        return false;
    auto boite = [](const poppler::rectf& r, double* out) {
        out[0] = r.x();
        out[1] = r.y();
        out[2] = r.x() + r.width();
        out[3] = r.y() + r.height();
    };
    boite(p->page_rect(poppler::crop_box), crop);
    boite(p->page_rect(poppler::media_box), media);
    return true;
}

ImagesExternesQt& GetImagesExternesQt() {
    static ImagesExternesQt service;
    return service;
}

}  // namespace kiv::qt
