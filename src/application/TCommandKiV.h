// Work that must follow the current event, posted to the framework's command
// queue: a command number for a document (or the application), an alert by
// message number, an alert of a free text, and a message for a document's
// message line. The queue deletes each command after it ran.
#pragma once

#include "platform/qt/TCommand.h"
#include "views/TCommandAlerteKiV.h"

#include <QPoint>
#include <QPointer>

#include <cstddef>
#include <cstdint>
#include <optional>

class TKivDoc;

// A command number sent to the document's DoMenuCommand, or to the
// application's when there is no document.
class TCommandKiV : public kiv::qt::TCommand {
public:
    TCommandKiV(int32_t command, TKivDoc* document);
    void DoIt() override;
    TKivDoc* GetDocument() const { return fDocument; }

private:
    TKivDoc* fDocument;
};

// A free text in the question template 1056; texts longer than
// kLongueurMax characters are cut.
class TCommandAlerteStrKiV : public kiv::qt::TCommand {
public:
    static constexpr size_t kLongueurMax = 514;

    TCommandAlerteStrKiV(int32_t command, const char* text);
    void DoIt() override;
    const char* Texte() const { return fTexte; }

private:
    char fTexte[kLongueurMax + 1];
};

// Message N in the document's message line. The document may be closed
// before the command runs: the message is then dropped.
class TCommandMessageKiV : public kiv::qt::TCommand {
public:
    TCommandMessageKiV(TKivDoc* document, uint32_t message);
    void DoIt() override;
    uint32_t Message() const { return fMessage; }

private:
    TKivDoc* fDocument;
    uint32_t fMessage;
};

// The palette commands: open (or show) a palette, change its size.
inline constexpr int32_t kCmdOuvrirPalette = 32236;
inline constexpr int32_t kCmdTaillePalette = 32237;

// Opens a tool-option palette of the document once the current command is
// over: the document's palette of that number is shown and brought to the
// front, else made from its template at `position` (global, its top-left
// corner) or, without one, where its template places it. Then the size:
// full, minimal, full only while Option is down, or swapped. Palette 0
// opens nothing; a palette the program has no template for neither, and
// the message line says so.
class TCmdOpenPalette : public kiv::qt::TCommand {
public:
    enum Taille : uint8_t { kPleineTaille = 0, kPetiteTaille = 1, kPleineSiOption = 2, kPermuter = 3 };

    // `position` is the palette's top-left (global). With `near`, it is only
    // where the palette would like to open (next to the button that asks
    // for it): a palette opens where it was last left in the session and
    // never over another one when that can be avoided. Without a position,
    // the same from its template's place.
    TCmdOpenPalette(int32_t command, TKivDoc* document, int16_t palette, std::optional<QPoint> position,
                    uint8_t taille, bool near = false);
    void DoIt() override;
    int16_t Palette() const { return fPalette; }
    uint8_t Taille() const { return fTaille; }
    std::optional<QPoint> Position() const { return fPosition; }
    bool Near() const { return fNear; }

private:
    int16_t fPalette;
    std::optional<QPoint> fPosition;
    uint8_t fTaille;
    bool fNear;
};
