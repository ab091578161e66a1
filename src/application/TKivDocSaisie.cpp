// The document's point input: every mouse position that reaches a tool, the
// press and the release, and the typed-point entry at a press with Control.
#include "application/InterfaceFonction.h"
#include "application/SaisiePoint.h"
#include "application/TKiVView.h"
#include "application/TKivDoc.h"
#include "foundation/Alerte.h"
#include "platform/FourCharCode.h"
#include "platform/qt/InputState.h"

#include <QGuiApplication>
#include <QStyleHints>

#include <chrono>
#include <cstring>

XPoint3 TKivDoc::Saisie(TKiVView* view, QPoint point, bool moving) {
    InterfaceFonction* outil = fActive;
    XPoint2 u;
    if (view != nullptr)
        view->ViewToUserCoord(point, u);
    if (outil == nullptr || view == nullptr)
        return XPoint3(u.x, u.y, 0.0);
    outil->fPointVue = CLongPoint_AC{point.x(), point.y()};
    const kiv::qt::Modifiers m = kiv::qt::InputState::Get().CurrentModifiers();
    ToucheSaisie touches;
    touches.shift = m.shift;
    touches.option = IsKivOptionKeyDown();
    return SaisiePoint(*outil, fBase.get(), view->Contexte(), *fPrefs, u, moving, touches);
}

void TKivDoc::DoTrackMouse(const XPoint3& point, int phase) {
    const uint32_t messages = fNbMessages;
    const InterfaceFonction* avant = fActive;
    const int32_t etape = fActive != nullptr ? fActive->GetEtape() : -1;
    if (phase == 0)
        DoTrackMouseBegin(point);
    else if (phase == 2)
        DoTrackMouseEnd(point);
    // The prompt of the step the click led to, unless the tool said
    // something of its own.
    if (phase != 1 && GetFabriqueFonctions() != nullptr && fActive != nullptr && fNbMessages == messages &&
        (fActive != avant || fActive->GetEtape() != etape)) {
        const char* invite = TexteCommande(fActive->fCommande, fActive->GetEtape());
        if (*invite != 0 && std::strcmp(invite, "?") != 0)
            AfficheMessage("%s", invite);
    }
    // The cross follows whatever the tool changed.
    if (auto* view = dynamic_cast<TKiVView*>(GetKiVView()))
        view->SendMouseMovedEvent();
}

void TKivDoc::DoTrackMouseBegin(XPoint3 point) {
    InterfaceFonction* outil = fActive;
    if (outil == nullptr)
        return;
    if (IsControlKeyDown()) {
        const uint32_t reponse = EditClickPt(point, outil->LastClickPt());
        if (reponse == kiv::platform::FourCharCode("ignr"))
            return;
        // The dialog may have replaced the tool.
        outil = fActive;
        if (outil == nullptr)
            return;
    }
    outil->fPointCourant = point;
    outil->fClicPrecedent = outil->fDernierClic;
    outil->fDernierClic = point;
    outil->fClicPrecedentVue = outil->fDernierClicVue;
    outil->fDernierClicVue = outil->fPointVue;
    outil->DoMouseDown();
}

void TKivDoc::DoTrackMouseEnd(XPoint3 point) {
    InterfaceFonction* outil = fActive;
    if (outil == nullptr)
        return;
    if (outil->UseMouseUp()) {
        outil->fPointCourant = point;
        if (point != outil->fDernierClic) {
            outil->fClicPrecedent = outil->fDernierClic;
            outil->fDernierClic = point;
            outil->fClicPrecedentVue = outil->fDernierClicVue;
            outil->fDernierClicVue = outil->fPointVue;
        }
        outil->DoMouseUp();
    }
    outil = fActive;
    if (outil != nullptr && outil == fUnique.get() && outil->EstFini()) {
        fActive = fRepetitive.get();
        MAJPictButton();
    }
}

uint32_t TKivDoc::EditClickPt(XPoint3& point, const XPoint3& reference) {
    EditeurClic editeur = GetEditeurClic();
    if (editeur == nullptr)
        return 0;
    const uint32_t reponse = editeur(*this, point, reference);
    if (auto* view = dynamic_cast<TKiVView*>(GetKiVView()))
        view->InvalidateAll();
    return reponse;
}

namespace {

// The last two Escapes, program-wide (milliseconds of the steady clock).
int64_t gEscapeDernier = -1000000;
int64_t gEscapePrecedent = -1000000;

bool OutilSelection(int32_t c) { return c == 316 || c == 9996 || c == 9997; }

}  // namespace

int16_t TKivDoc::BDoKeyDown(int key) {
    auto* view = dynamic_cast<TKiVView*>(GetKiVView());
    if (view == nullptr || !view->IsTarget())
        return kPasPourMoi;
    switch (key) {
        case 'A':
        case 'a':
            if (fRepetitive) {
                if (key == 'A')
                    fRepetitive->SwapParam1();
                else
                    fRepetitive->SwapParam2();
                view->SendMouseMovedEvent();
            }
            return kPasPourMoi;
        case 'N':
        case 'n':
            if (fActive != nullptr) {
                fActive->fDernierClic = fActive->fPointCourant;
                fActive->ChangeLastClickPt();
                XPoint3 p = fActive->LastClickPt();
                fActive->ShowCoord(&p);
            }
            return kFait;
        case 27: {
            using namespace std::chrono;
            gEscapePrecedent = gEscapeDernier;
            gEscapeDernier = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
            const int32_t actif = ActiveToolCommand();
            if (gEscapeDernier - gEscapePrecedent < QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
                if (OutilSelection(actif))
                    return kPasPourMoi;
                DoMenuChoice(9997);
                return kFait;
            }
            if (OutilSelection(actif))
                DoMenuChoice(318);
            else if (actif != 0)
                DoMenuChoice(static_cast<int16_t>(actif));
            return kFait;
        }
        // The arrows turn (Option: move sideways and up and down; Option and
        // Shift: forward and back) the observer; '<' and '>' zoom; 'C'
        // centres on the cursor.
        case 28:
        case 29:
        case 30:
        case 31: {
            const bool option = IsKivOptionKeyDown();
            const bool shift = kiv::qt::InputState::Get().CurrentModifiers().shift;
            const int i = key - 28;
            int16_t command = static_cast<int16_t>(32211 + i);
            if (option && shift && key >= 30)
                command = key == 30 ? 32215 : 32216;
            else if (option)
                command = static_cast<int16_t>(32231 + i);
            return InitFonctionEtat(command);
        }
        case '<':
            return InitFonctionEtat(31018);
        case '>':
            return InitFonctionEtat(31009);
        case 'C':
        case 'c':
            DoMenuCommand(32244);
            return kFait;
        // The digits choose a view or run the perspective: plan, section,
        // cut, axonometric; the perspective viewpoint tool and the hidden
        // lines; the perspective; the projection palette's refresh.
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8': {
            static constexpr int16_t kChoix[] = {32200, 32204, 32207, 32201, 27000, 27001, 32202, 32345};
            DoMenuChoice(kChoix[key - '1']);
            return kFait;
        }
        default:
            return kPasPourMoi;
    }
}
