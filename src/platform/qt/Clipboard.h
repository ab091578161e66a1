// The system clipboard as the program uses it: data under four-character
// flavours ('KIV1' for elements) and plain text, and whether the clipboard
// changed since the program last looked (on resume).
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QMimeData;

namespace kiv::qt {

class Clipboard {
public:
    static Clipboard& Get();

    // The MIME type that carries a flavour: "application/x-kiv-<code>".
    static QString MimeType(uint32_t flavour);
    // The flavours present in MIME data (other formats are ignored).
    static std::vector<uint32_t> Flavours(const QMimeData& data);

    void PutData(uint32_t flavour, const QByteArray& bytes);
    std::optional<QByteArray> GetData(uint32_t flavour) const;
    bool HasFlavour(uint32_t flavour) const;

    void PutText(const std::string& text);
    std::string Text() const;

    // True when someone changed the clipboard since the previous call.
    bool ChangedSinceLastCheck();

private:
    Clipboard();
    uint64_t fChanges = 0;
    uint64_t fSeen = 0;
};

}  // namespace kiv::qt
