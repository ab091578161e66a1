// A minimal PDF file written by hand: one page per box pair, each page with
// its own MediaBox and, when given, CropBox, and an empty content stream
// (or a black rectangle filling the left half of the crop box).
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

struct PagePdf {
    double media[4];
    std::optional<std::vector<double>> crop;
    bool rectangleNoir = false;
};

inline void EcrirePdf(const std::filesystem::path& fichier, const std::vector<PagePdf>& pages) {
    std::vector<std::string> objets;
    const size_t n = pages.size();
    // 1 catalogue, 2 page tree, then a page and its content per page.
    objets.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    std::ostringstream kids;
    for (size_t i = 0; i < n; ++i)
        kids << (3 + 2 * i) << " 0 R ";
    objets.push_back("<< /Type /Pages /Kids [" + kids.str() + "] /Count " + std::to_string(n) + " >>");
    auto boite = [](const double* b) {
        char t[128];
        std::snprintf(t, sizeof t, "[%g %g %g %g]", b[0], b[1], b[2], b[3]);
        return std::string(t);
    };
    for (size_t i = 0; i < n; ++i) {
        const PagePdf& p = pages[i];
        std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox " + boite(p.media);
        if (p.crop)
            page += " /CropBox " + boite(p.crop->data());
        page += " /Contents " + std::to_string(4 + 2 * i) + " 0 R >>";
        objets.push_back(page);
        std::string flux;
        if (p.rectangleNoir) {
            const double* b = p.crop ? p.crop->data() : p.media;
            char t[128];
            std::snprintf(t, sizeof t, "0 g %g %g %g %g re f", b[0], b[1], (b[2] - b[0]) / 2, b[3] - b[1]);
            flux = t;
        }
        objets.push_back("<< /Length " + std::to_string(flux.size()) + " >>\nstream\n" + flux + "\nendstream");
    }
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> positions;
    for (size_t i = 0; i < objets.size(); ++i) {
        positions.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objets[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objets.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t pos : positions) {
        char t[32];
        std::snprintf(t, sizeof t, "%010zu 00000 n \n", pos);
        pdf += t;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    std::ofstream(fichier, std::ios::binary) << pdf;
}
