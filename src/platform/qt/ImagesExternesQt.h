// The external pictures and PDF pages of 2D inserts on Qt: picture sizes
// through QImageReader, PDF page counts and boxes through poppler, and the
// pixels the views draw.
#pragma once

#include <QImage>
#include <QRect>

#include "platform/ImagesExternes.h"

namespace kiv::qt {

class ImagesExternesQt : public kiv::platform::ImagesExternes {
public:
    bool TaillePixels(const std::filesystem::path& fichier, int32_t& largeur, int32_t& hauteur) override;
    int32_t NbPagesPDF(const std::filesystem::path& fichier) override;
    bool TaillePagePDF(const std::filesystem::path& fichier, int32_t page, bool media, double& largeur,
                       double& hauteur) override;

    // The picture file's pixels; a null image when it cannot be read.
    static QImage Image(const std::filesystem::path& fichier);
    // Page `page` (from 1) of the PDF file rendered at `resolution` dots
    // per inch, white paper included; a null image when there is no such
    // page or the size would be unreasonable (more than 16384 pixels a
    // side). With `partie`, only that rectangle of the rendered page's
    // pixels (from its top left corner).
    static QImage PagePDF(const std::filesystem::path& fichier, int32_t page, double resolution,
                          const QRect* partie = nullptr);
    static constexpr double kCoteMaxPixels = 16384.0;
    // Limits of what is decoded: a picture or PDF file of more bytes, or a
    // picture or rendered page of more pixels (or more than kCoteMaxPixels
    // a side) is refused before any decoding, and told once per file (and
    // page) as it is now through the refusal report below.
    static constexpr qint64 kOctetsMaxFichier = qint64(256) << 20;
    static constexpr qint64 kPixelsMax = qint64(64) << 20;
    // Where a refusal is told: one line for the session log. The default
    // gives it to Qt's warnings; the launch routes it into the log.
    using Signalement = void (*)(const char* ligne);
    static void SetSignalement(Signalement signalement);  // nullptr restores the default
    static Signalement GetSignalement();
    // Whether a picture file of that many bytes whose header gives that
    // size may be decoded.
    static bool ImageAcceptable(qint64 octets, const QSize& taille);
    // Pictures and rendered pages are kept between calls, keyed by the
    // file's path, size and modification date (and the page and
    // resolution), the least recently used dropped beyond this many bytes
    // (256 MiB by default); a few PDF documents stay open likewise.
    static void SetLimiteCache(qint64 octets);
    static void ViderCache();
    // The crop box and the media box of the page, each as left, bottom,
    // right, top in PDF units; false when there is no such page.
    static bool BoitesPDF(const std::filesystem::path& fichier, int32_t page, double* crop, double* media);
};

// The one service the launch installs.
ImagesExternesQt& GetImagesExternesQt();

}  // namespace kiv::qt
