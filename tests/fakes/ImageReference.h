// Compares a picture with its reference in a test's data folder: at most
// `part` of the pixels may differ by more than `seuil` in a channel. With
// KIV_REGENERER_IMAGES=1 in the environment the reference is written again
// instead (look at it before committing) and the test is skipped. A picture
// that does not match is kept beside the reference as "<name>.echec.png".
#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <string>

inline void ComparerImageReference(const QImage& image, const std::string& dossier, const std::string& nom,
                                   double part, int seuil = 24) {
    const std::string chemin = dossier + "/" + nom + ".png";
    if (std::getenv("KIV_REGENERER_IMAGES") != nullptr) {
        ASSERT_TRUE(image.save(QString::fromStdString(chemin)));
        GTEST_SKIP() << "written " << chemin;
    }
    QImage attendue(QString::fromStdString(chemin));
    ASSERT_FALSE(attendue.isNull()) << chemin;
    attendue = attendue.convertToFormat(QImage::Format_RGB32);
    const QImage obtenue = image.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(attendue.size(), obtenue.size()) << nom;
    int differents = 0;
    for (int y = 0; y < obtenue.height(); ++y)
        for (int x = 0; x < obtenue.width(); ++x) {
            const QRgb a = obtenue.pixel(x, y);
            const QRgb b = attendue.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > seuil || std::abs(qGreen(a) - qGreen(b)) > seuil ||
                std::abs(qBlue(a) - qBlue(b)) > seuil)
                ++differents;
        }
    EXPECT_LE(differents, static_cast<int>(part * obtenue.width() * obtenue.height()))
        << nom << ": " << differents << " pixels differ";
    if (differents > static_cast<int>(part * obtenue.width() * obtenue.height()))
        obtenue.save(QString::fromStdString(dossier + "/" + nom + ".echec.png"));
}
