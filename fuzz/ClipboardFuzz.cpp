// Feeds arbitrary format names to the clipboard's reading of the flavours a
// MIME offer carries (one name a line; a first byte that is odd puts the
// program's prefix before each). Whatever the names, no crash or overrun:
// every flavour found names a format of the offer, and the MIME type made
// for a flavour reads back as that flavour alone.
#include <QByteArray>
#include <QMimeData>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/qt/Clipboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const bool prefixe = (data[0] & 1) != 0;
    const QByteArray octets(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QMimeData offre;
    int noms = 0;
    for (const QByteArray& ligne : octets.split('\n')) {
        if (++noms > 64)
            break;
        QString nom = QString::fromUtf8(ligne);
        if (prefixe)
            nom.prepend(QStringLiteral("application/x-kiv-"));
        offre.setData(nom, QByteArray("x"));
    }
    const std::vector<uint32_t> saveurs = kiv::qt::Clipboard::Flavours(offre);
    if (saveurs.size() > size_t(offre.formats().size()))
        std::abort();
    for (uint32_t saveur : saveurs) {
        QMimeData seule;
        seule.setData(kiv::qt::Clipboard::MimeType(saveur), QByteArray("x"));
        const std::vector<uint32_t> relue = kiv::qt::Clipboard::Flavours(seule);
        if (relue.size() != 1 || relue[0] != saveur)
            std::abort();
    }
    return 0;
}
