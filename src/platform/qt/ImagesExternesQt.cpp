/*
 * Reads external pictures through QImageReader and PDF pages through poppler for views that ask
 * again at each redraw. Decoded pixels and open documents sit in one process-wide cache, keyed by
 * path, size and date, so a changed file misses its old entries and is read anew. Image and
 * PagePDF build the key, look in the cache, check the limits before decoding or rendering, and
 * then store the result. Refusals for size go through Signaler, which repeats none it still
 * remembers. Failures come back as a null image, false or 0.
 */
#include "platform/qt/ImagesExternesQt.h"

#include <QImageReader>
#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <QString>
#include <list>
#include <memory>
#include <string>
#include <system_error>
#include <poppler-document.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

namespace kiv::qt {

namespace {

QString Nom(const std::filesystem::path& fichier) {
    return QString::fromStdString(fichier.string());
}

// A file as it is now: a file replaced or rewritten in place gets another
// size or date, and so another key.
struct CleFichier {
    std::string chemin;
    std::uintmax_t taille = 0;
    std::filesystem::file_time_type date{};
    // Compares path, size and date together. The path is taken as given, so two spellings of one
    // file make two entries.
    bool operator==(const CleFichier&) const = default;
};

// Fills the key from the file system without throwing; false when the size or the date cannot be
// read, for instance because the file is gone. The key is then incomplete and must not be used.
bool Cle(const std::filesystem::path& fichier, CleFichier& cle) {
    std::error_code ec;
    cle.chemin = fichier.string();
    cle.taille = std::filesystem::file_size(fichier, ec);
    if (ec)
        return false;
    cle.date = std::filesystem::last_write_time(fichier, ec);
    return !ec;
}

// Every view redraws its inserts' pictures: the decoded pictures and
// rendered pages are kept, the most recently used first, within a budget
// of bytes; the PDF documents stay open, a few at a time.
struct Pixels {
    CleFichier cle;
    int32_t page = 0;  // 0 for a picture file
    double resolution = 0.0;
    QRect partie;  // empty for the whole page
    QImage image;
};

struct DocumentOuvert {
    CleFichier cle;
    std::unique_ptr<poppler::document> doc;
};

// 256 shifted by 20 bits is 268,435,456 bytes, or 256 MiB.
constexpr qint64 kOctetsParDefaut = qint64(256) << 20;
constexpr size_t kDocumentsMax = 4;

struct Cache {
    std::list<Pixels> pixels;
    qint64 octets = 0;
    qint64 limite = kOctetsParDefaut;
    std::list<DocumentOuvert> documents;

    // Returns the kept image and moves it to the front, which makes the back of the list the least
    // recently used. The pointer lasts only until the entry is dropped, so callers copy the QImage
    // at once; that copy shares its pixels and is cheap. The resolution must match exactly, so
    // each zoom level has its own entry.
    const QImage* Trouver(const CleFichier& cle, int32_t page, double resolution, const QRect& partie) {
        for (auto it = pixels.begin(); it != pixels.end(); ++it) {
            if (it->page == page && it->resolution == resolution && it->partie == partie && it->cle == cle) {
                pixels.splice(pixels.begin(), pixels, it);
                return &pixels.front().image;
            }
        }
        return nullptr;
    }
    // Does not look for an existing entry: callers come here only after Trouver found nothing, or
    // the same image would be counted twice.
    void Garder(const CleFichier& cle, int32_t page, double resolution, const QRect& partie, const QImage& image) {
        const qint64 taille = image.sizeInBytes();
        // An image larger than the whole budget would push out everything else and still not fit,
        // so it is not kept.
        if (image.isNull() || taille > limite)
            return;
        pixels.push_front(Pixels{cle, page, resolution, partie, image});
        octets += taille;
        Reduire();
    }
    // Drops images from the back until the sum fits; `octets` must stay equal to the sizes of the
    // images in the list. With a limit of 100, 80 held and 40 added, the sum is 120 and the oldest
    // go until it is 100 or less. The newest survives, since Garder let it in only if it fits
    // alone.
    void Reduire() {
        while (octets > limite && !pixels.empty()) {
            octets -= pixels.back().image.sizeInBytes();
            pixels.pop_back();
        }
    }
};

Cache& LeCache() {
    static Cache cache;
    return cache;
}

void SignalementParDefaut(const char* ligne) {
    qWarning("%s", ligne);
}

// Not null at any time, since SetSignalement puts the default in place of null; Signaler calls it
// without a check.
ImagesExternesQt::Signalement gSignalement = &SignalementParDefaut;

// Tells a refusal once per file as it is now (and page, 0 for a picture):
// the views ask again at every redraw.
void Signaler(const CleFichier& cle, int32_t page, const std::string& ligne) {
    static std::list<std::pair<CleFichier, int32_t>> signales;
    const std::pair<CleFichier, int32_t> qui(cle, page);
    if (std::find(signales.begin(), signales.end(), qui) != signales.end())
        return;
    signales.push_front(qui);
    // Only the last 64 refusals are remembered; one pushed out of the list is told again at the
    // next redraw that meets it.
    if (signales.size() > 64)
        signales.pop_back();
    gSignalement(ligne.c_str());
}

std::string Nombre(qint64 n) {
    return std::to_string(static_cast<long long>(n));
}

// The open document of the file; null when it cannot be read (or is
// locked).
poppler::document* Document(const std::filesystem::path& fichier) {
    CleFichier cle;
    if (!Cle(fichier, cle))
        return nullptr;
    std::list<DocumentOuvert>& documents = LeCache().documents;
    for (auto it = documents.begin(); it != documents.end(); ++it) {
        if (it->cle == cle) {
            documents.splice(documents.begin(), documents, it);
            return documents.front().doc.get();
        }
    }
    // A PDF file beyond the byte limit is not opened.
    if (cle.taille > std::uintmax_t(ImagesExternesQt::kOctetsMaxFichier)) {
        Signaler(cle, 0,
                 "PDF " + fichier.string() + " not shown: larger than " + Nombre(ImagesExternesQt::kOctetsMaxFichier) +
                     " bytes");
        return nullptr;
    }
    std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(fichier.string()));
    // A failed or locked file is not remembered, so the next call tries it again.
    if (doc == nullptr || doc->is_locked())
        return nullptr;
    documents.push_front(DocumentOuvert{cle, std::move(doc)});
    if (documents.size() > kDocumentsMax)
        documents.pop_back();
    return documents.front().doc.get();
}

}  // namespace

bool ImagesExternesQt::TaillePixels(const std::filesystem::path& fichier, int32_t& largeur, int32_t& hauteur) {
    QImageReader lecteur(Nom(fichier));
    // Takes the size from the picture's header without decoding its pixels. The outputs are
    // written only on success.
    const QSize taille = lecteur.size();
    if (!lecteur.canRead() || !taille.isValid() || taille.isEmpty())
        return false;
    largeur = taille.width();
    hauteur = taille.height();
    return true;
}

int32_t ImagesExternesQt::NbPagesPDF(const std::filesystem::path& fichier) {
    poppler::document* doc = Document(fichier);
    return doc != nullptr ? doc->pages() : 0;
}

bool ImagesExternesQt::TaillePagePDF(const std::filesystem::path& fichier, int32_t page, bool media,
                                     double& largeur, double& hauteur) {
    poppler::document* doc = Document(fichier);
    if (doc == nullptr || page < 1 || page > doc->pages())
        return false;
    // Pages count from 1 here and from 0 in poppler: page 3 is create_page(2).
    std::unique_ptr<poppler::page> p(doc->create_page(page - 1));
    if (p == nullptr)
        return false;
    // The box is measured in points, 72 to the inch, and not in pixels.
    const poppler::rectf r = p->page_rect(media ? poppler::media_box : poppler::crop_box);
    largeur = r.width();
    hauteur = r.height();
    return true;
}

// A picture must pass three limits: file bytes, length of each side and total pixels. An invalid
// size, which QImageReader gives when it cannot tell, is refused as well. The product is taken in
// 64 bits because two large sides would overflow an int.
bool ImagesExternesQt::ImageAcceptable(qint64 octets, const QSize& taille) {
    if (octets < 0 || octets > kOctetsMaxFichier || !taille.isValid() || taille.isEmpty())
        return false;
    return taille.width() <= kCoteMaxPixels && taille.height() <= kCoteMaxPixels &&
           qint64(taille.width()) * qint64(taille.height()) <= kPixelsMax;
}

QImage ImagesExternesQt::Image(const std::filesystem::path& fichier) {
    CleFichier cle;
    if (!Cle(fichier, cle))
        return QImage();
    if (const QImage* garde = LeCache().Trouver(cle, 0, 0.0, QRect()))
        return *garde;
    // The file's size and the picture's header are checked before a pixel
    // is decoded: a picture beyond the limits is refused, said once per
    // file as it is now.
    QImageReader lecteur(Nom(fichier));
    // The size is capped before it becomes signed; a huge unsigned value could otherwise turn
    // negative.
    if (!ImageAcceptable(qint64(std::min<std::uintmax_t>(cle.taille, std::uintmax_t(INT64_MAX))), lecteur.size())) {
        Signaler(cle, 0,
                 "Picture " + fichier.string() + " not shown: larger than " + Nombre(kOctetsMaxFichier) + " bytes or " +
                     Nombre(kPixelsMax) + " pixels, or unreadable");
        return QImage();
    }
    // Qt takes this limit in megabytes. It allows four bytes for each of the most pixels accepted,
    // and the 1 makes up for the division rounding down: 1,000,000 pixels would be 4,000,000
    // bytes, giving 3 + 1 = 4.
    lecteur.setAllocationLimit(int(kPixelsMax * 4 / (1024 * 1024)) + 1);
    const QImage image = lecteur.read();
    // A failed read gives a null image, which Garder ignores, so the file is tried again next
    // time.
    LeCache().Garder(cle, 0, 0.0, QRect(), image);
    return image;
}

QImage ImagesExternesQt::PagePDF(const std::filesystem::path& fichier, int32_t page, double resolution,
                                 const QRect* partie) {
    poppler::document* doc = Document(fichier);
    CleFichier cle;
    // Written as a negation so that a NaN resolution is refused along with zero and negative ones.
    if (doc == nullptr || !Cle(fichier, cle) || page < 1 || page > doc->pages() || !(resolution > 0.0))
        return QImage();
    const QRect zone = partie != nullptr ? *partie : QRect();
    // An empty rectangle is the cache key for the whole page, so an empty part has to be refused
    // here or it would be answered with the full page.
    if (partie != nullptr && (zone.isEmpty() || zone.x() < 0 || zone.y() < 0))
        return QImage();
    if (const QImage* garde = LeCache().Trouver(cle, page, resolution, zone))
        return *garde;
    std::unique_ptr<poppler::page> p(doc->create_page(page - 1));
    if (p == nullptr)
        return QImage();
    const poppler::rectf r = p->page_rect(poppler::crop_box);
    // A part is already given in pixels at this resolution, while a whole page is converted from
    // points: 595 points at 144 dots per inch make 595 * 144 / 72 = 1190 pixels.
    const double largeur = partie != nullptr ? zone.width() : r.width() * resolution / 72.0;
    const double hauteur = partie != nullptr ? zone.height() : r.height() * resolution / 72.0;
    // Checked in floating point before rendering, so an enormous scale is refused and not
    // converted to an overflowing integer; the negation also catches NaN.
    if (!(largeur <= kCoteMaxPixels && hauteur <= kCoteMaxPixels && largeur * hauteur <= double(kPixelsMax))) {
        Signaler(cle, page,
                 "PDF " + fichier.string() + " page " + std::to_string(page) + " not shown: more than " +
                     Nombre(kPixelsMax) + " pixels at this scale");
        return QImage();
    }
    poppler::page_renderer rendu;
    rendu.set_render_hint(poppler::page_renderer::antialiasing, true);
    rendu.set_render_hint(poppler::page_renderer::text_antialiasing, true);
    // Opaque white, so that areas the page leaves unpainted show as paper.
    rendu.set_paper_color(0xFFFFFFFF);
    rendu.set_image_format(poppler::image::format_argb32);
    poppler::image image = partie != nullptr ? rendu.render_page(p.get(), resolution, resolution, zone.x(),
                                                                  zone.y(), zone.width(), zone.height())
                                             : rendu.render_page(p.get(), resolution, resolution);
    if (!image.is_valid())
        return QImage();
    // Wraps poppler's bytes without copying or converting them, which works because both sides use
    // 32-bit ARGB. The row length is passed on because rows may be padded.
    QImage vue(reinterpret_cast<const uchar*>(image.const_data()), image.width(), image.height(),
               image.bytes_per_row(), QImage::Format_ARGB32);
    const QImage rendue = vue.copy();  // the poppler image goes with this scope
    LeCache().Garder(cle, page, resolution, zone, rendue);
    return rendue;
}

bool ImagesExternesQt::BoitesPDF(const std::filesystem::path& fichier, int32_t page, double* crop, double* media) {
    poppler::document* doc = Document(fichier);
    if (doc == nullptr || page < 1 || page > doc->pages())
        return false;
    std::unique_ptr<poppler::page> p(doc->create_page(page - 1));
    if (p == nullptr)
        return false;
    // Turns position and size into two corners: a box at 0, 0 measuring 595 by 842 becomes 0, 0,
    // 595, 842. `crop` and `media` must each have room for four doubles.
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

void ImagesExternesQt::SetSignalement(Signalement signalement) {
    // Null brings back the default, which writes to Qt's warning log.
    gSignalement = signalement != nullptr ? signalement : &SignalementParDefaut;
}

ImagesExternesQt::Signalement ImagesExternesQt::GetSignalement() {
    return gSignalement;
}

void ImagesExternesQt::SetLimiteCache(qint64 octets) {
    Cache& cache = LeCache();
    // A negative limit counts as 0, which empties the image list at once and keeps nothing
    // afterwards. Open PDF documents are not part of this budget and stay open.
    cache.limite = octets < 0 ? 0 : octets;
    cache.Reduire();
}

void ImagesExternesQt::ViderCache() {
    Cache& cache = LeCache();
    cache.pixels.clear();
    // The byte count must go back to zero together with the list, or later images would be dropped
    // too early. The limit and the refusals already told are kept.
    cache.octets = 0;
    cache.documents.clear();
}

ImagesExternesQt& GetImagesExternesQt() {
    static ImagesExternesQt service;
    return service;
}

}  // namespace kiv::qt
