/*
 * Moves flavoured bytes and text to and from the system clipboard, and counts its change signals.
 * MimeType and Flavours are inverses: one writes a flavour as a format name, the other recovers
 * flavours from such names. The counter starts with the first call of Get, so earlier changes go
 * unseen.
 */
#include "platform/qt/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace kiv::qt {

namespace {
const QString kPrefix = QStringLiteral("application/x-kiv-");
}

Clipboard::Clipboard() {
    // The signal is connected only here, so the application object must exist before the first
    // Get, or changes are never counted.
    if (QClipboard* board = QGuiApplication::clipboard())
        QObject::connect(board, &QClipboard::dataChanged, board, [this] { ++fChanges; });
}

Clipboard& Clipboard::Get() {
    static Clipboard clipboard;
    return clipboard;
}

QString Clipboard::MimeType(uint32_t flavour) {
    QString code;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((flavour >> shift) & 0xFF);
        // Characters that a MIME type cannot hold are written in hexadecimal.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            code += QLatin1Char(c);
        else
            code += QStringLiteral("%%1").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'));
    }
    return kPrefix + code;
}

std::vector<uint32_t> Clipboard::Flavours(const QMimeData& data) {
    std::vector<uint32_t> out;
    for (const QString& format : data.formats()) {
        if (!format.startsWith(kPrefix))
            continue;
        const QString code = format.mid(kPrefix.size());
        uint32_t flavour = 0;
        int chars = 0;
        bool ok = true;
        for (qsizetype i = 0; i < code.size() && ok; ++i, ++chars) {
            uint32_t c = code[i].unicode();
            if (c == '%') {
                c = code.mid(i + 1, 2).toUInt(&ok, 16);
                // Skips the two digits, while chars counts the escape as one: "KIV%20" has six
                // characters but four codes. Bad digits clear ok and drop the format.
                i += 2;
            } else if (c > 0x7E) {
                ok = false;
            }
            flavour = (flavour << 8) | (c & 0xFF);
        }
        if (ok && chars == 4)
            out.push_back(flavour);
    }
    return out;
}

void Clipboard::PutData(uint32_t flavour, const QByteArray& bytes) {
    auto* data = new QMimeData();
    data->setData(MimeType(flavour), bytes);
    // The clipboard takes ownership of data and replaces its whole contents, so a flavour put
    // earlier is gone.
    QGuiApplication::clipboard()->setMimeData(data);
}

std::optional<QByteArray> Clipboard::GetData(uint32_t flavour) const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Keeps an absent flavour apart from one that is present with no bytes.
    if (data == nullptr || !data->hasFormat(MimeType(flavour)))
        return std::nullopt;
    return data->data(MimeType(flavour));
}

bool Clipboard::HasFlavour(uint32_t flavour) const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasFormat(MimeType(flavour));
}

void Clipboard::PutText(const std::string& text) { QGuiApplication::clipboard()->setText(QString::fromStdString(text)); }

std::string Clipboard::Text() const { return QGuiApplication::clipboard()->text().toStdString(); }

bool Clipboard::ChangedSinceLastCheck() {
    // Several changes between two calls give a single true: with 5 counted and 2 seen the answer
    // is true, and the next call gives false.
    const bool changed = fChanges != fSeen;
    fSeen = fChanges;
    return changed;
}

}  // namespace kiv::qt
