// What the core needs to know of the external pictures (JPEG, PNG) and PDF
// files that library entries may name: a picture's size in pixels, a PDF
// document's page count and the size of a page's crop or media box.
//
// The default is headless and knows no file: every question answers "no
// picture". The application installs the real one at launch.
#pragma once

#include <cstdint>
#include <filesystem>

namespace kiv::platform {

class ImagesExternes {
public:
    virtual ~ImagesExternes() = default;

    // Width and height in pixels of the picture file; false when the file
    // cannot be read as a picture.
    virtual bool TaillePixels(const std::filesystem::path& fichier, int32_t& largeur, int32_t& hauteur) = 0;
    // Number of pages of the PDF file; 0 when it cannot be read.
    virtual int32_t NbPagesPDF(const std::filesystem::path& fichier) = 0;
    // Width and height in PDF units (1/72 inch) of page `page` (from 1):
    // its crop box, or its media box with `media`; false when there is no
    // such page.
    virtual bool TaillePagePDF(const std::filesystem::path& fichier, int32_t page, bool media, double& largeur,
                               double& hauteur) = 0;
};

class ImagesExternesSansEcran : public ImagesExternes {
public:
    bool TaillePixels(const std::filesystem::path&, int32_t&, int32_t&) override { return false; }
    int32_t NbPagesPDF(const std::filesystem::path&) override { return 0; }
    bool TaillePagePDF(const std::filesystem::path&, int32_t, bool, double&, double&) override { return false; }
};

// The installed service, or the headless default.
ImagesExternes& GetImagesExternes();
// The object stays the caller's; nullptr restores the default.
void SetImagesExternes(ImagesExternes* service);

}  // namespace kiv::platform
