/*
 * Carries out work put off until after the current event, by calling the document, the application
 * or an alert from DoIt. A document is handed to TCommand as the context as well as kept or
 * fetched back by the command that needs it. Arguments are fixed at construction, but whether a
 * palette exists and whether Option is down are looked up only when DoIt runs.
 */
#include "application/TCommandKiV.h"

#include "application/TApplicationKiV.h"
#include "application/TFloatWindowKiV.h"
#include "application/TKivDoc.h"
#include "foundation/Alerte.h"
#include "platform/qt/InputState.h"
#include "platform/qt/TWindow.h"

#include <cstring>

// A document's commands name the document as their context, so that the
// queue drops them when the document goes before they ran.
TCommandKiV::TCommandKiV(int32_t command, TKivDoc* document)
    : TCommand(command, document), fDocument(document) {}

void TCommandKiV::DoIt() {
    if (fDocument != nullptr) {
        fDocument->DoMenuCommand(Number());
        return;
    }
    if (kiv::qt::TApplication* app = kiv::qt::TApplication::Get())
        app->DoMenuCommand(Number());
}

TCommandAlerteStrKiV::TCommandAlerteStrKiV(int32_t command, const char* text) : TCommand(command, nullptr) {
    // The text is copied because the caller's buffer may be gone when the command runs. A null
    // text becomes an empty one, and a 600-character text keeps 514, leaving the last byte of
    // fTexte for the terminator.
    const size_t n = text != nullptr ? strnlen(text, kLongueurMax) : 0;
    if (n > 0)
        std::memcpy(fTexte, text, n);
    fTexte[n] = '\0';
}

void TCommandAlerteStrKiV::DoIt() { QuestionStr(kQuestion1Template, fTexte); }

TCommandMessageKiV::TCommandMessageKiV(TKivDoc* document, uint32_t message)
    : TCommand(0, document), fDocument(document), fMessage(message) {}

void TCommandMessageKiV::DoIt() {
    if (fDocument != nullptr)
        fDocument->AfficheMessage("%s", GetKivMessage(static_cast<int16_t>(fMessage)));
}

TCmdOpenPalette::TCmdOpenPalette(int32_t command, TKivDoc* document, int16_t palette, std::optional<QPoint> position,
                                 uint8_t taille, bool near)
    : TCommand(command, document), fPalette(palette), fPosition(position), fTaille(taille), fNear(near) {}

void TCmdOpenPalette::DoIt() {
    auto* doc = dynamic_cast<TKivDoc*>(Context());
    if (doc == nullptr || fPalette == 0)
        return;
    kiv::qt::TWindow* w = doc->GetPal(fPalette);
    if (w != nullptr) {
        w->show();
        w->update();
        w->Select();
    } else {
        // Without a position the near flag is forced on, so the template's place counts as a wish
        // too.
        w = doc->CreatePalWinSiModele(static_cast<int16_t>(Number()), fPalette, nullptr, fPosition,
                                      fNear || !fPosition);
        if (w == nullptr)
            return;
    }
    // A palette that is a plain window has no two sizes and stays as it opened.
    auto* pal = dynamic_cast<TFloatWindowKiV*>(w);
    if (pal == nullptr)
        return;
    switch (fTaille) {
        case kPleineTaille: pal->MaxSize(); break;
        case kPetiteTaille: pal->MinSize(); break;
        case kPleineSiOption:
            if (kiv::qt::InputState::Get().OptionDown())
                pal->MaxSize();
            break;
        case kPermuter: pal->SwapSize(); break;
        default: break;
    }
}
