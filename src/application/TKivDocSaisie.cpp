// The document's point input: every mouse position that reaches a tool, the
// press and the release, and the typed-point entry at a press with Control.
#include "application/InterfaceFonction.h"
#include "application/SaisiePoint.h"
#include "application/TKiVView.h"
#include "application/KivKey.h"
#include "application/TApplicationKiV.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "platform/qt/TControl.h"
#include "platform/qt/TWindow.h"
#include "values/PersParam.h"
#include "values/PreferenceDoc.h"
#include "views/EnvListe.h"
#include "views/EnvironnementTrv.h"
#include "views/TDessin.h"
#include "foundation/Alerte.h"
#include "platform/FourCharCode.h"
#include "platform/qt/InputState.h"

#include <QGuiApplication>
#include <QStyleHints>

#include <chrono>
#include <cstring>

// Feeds mouse positions and keys to the active tool, fActive. Saisie turns a view position into
// user coordinates and, when there is a tool, passes it to SaisiePoint with the Shift and Option
// keys. DoTrackMouse sends a press or a release to its own method, which updates the tool's click
// history before calling the tool. A tool may be replaced during these calls, so fActive is read
// again after them. BDoKeyDown and BDoKeyUp turn keys into commands and share the arrow counter
// that spans a held key.
XPoint3 TKivDoc::Saisie(TKiVView* view, QPoint point, bool moving) {
    InterfaceFonction* outil = fActive;
    XPoint2 u;
    if (view != nullptr)
        view->ViewToUserCoord(point, u);
    // With no tool the position goes back as converted, at height 0, without a call to
    // SaisiePoint.
    if (outil == nullptr || view == nullptr)
        return XPoint3(u.x, u.y, 0.0);
    // Kept before the point is worked out: the press and the release copy it later as the click's
    // place in the view, so it must be the latest mouse position.
    outil->fPointVue = CLongPoint_AC{point.x(), point.y()};
    const kiv::qt::Modifiers m = kiv::qt::InputState::Get().CurrentModifiers();
    ToucheSaisie touches;
    touches.shift = m.shift;
    touches.option = IsKivOptionKeyDown();
    return SaisiePoint(*outil, fBase.get(), view->Contexte(), *fPrefs, u, moving, touches);
}

// Phase 0 is a press and 2 a release; phase 1 calls no tool and only refreshes the cross. Message
// count, tool and step are noted first, so that a change can be seen afterwards: a press that
// moves the tool from step 1 to 2 without a message shows the prompt of step 2.
void TKivDoc::DoTrackMouse(const XPoint3& point, int phase) {
    const uint32_t messages = fNbMessages;
    // Only compared with fActive, never dereferenced, because the press or release may have
    // replaced that tool.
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
        // An empty prompt or a lone question mark is not shown. The prompt goes through %s so that
        // a percent sign in it is not read as a format.
        if (*invite != 0 && std::strcmp(invite, "?") != 0)
            AfficheMessage("%s", invite);
    }
    // The cross follows whatever the tool changed.
    if (auto* view = dynamic_cast<TKiVView*>(GetKiVView()))
        view->SendMouseMovedEvent();
}

// With Control held the point may be edited first, in this method's own copy.
void TKivDoc::DoTrackMouseBegin(XPoint3 point) {
    InterfaceFonction* outil = fActive;
    if (outil == nullptr)
        return;
    if (IsControlKeyDown()) {
        const uint32_t reponse = EditClickPt(point, outil->LastClickPt());
        // This answer drops the press before the tool's history is touched.
        if (reponse == kiv::platform::FourCharCode("ignr"))
            return;
        // The dialog may have replaced the tool.
        outil = fActive;
        if (outil == nullptr)
            return;
    }
    outil->fPointCourant = point;
    // The last click moves to previous before it is overwritten: with last A, a press at C leaves
    // previous A and last C. DoMouseDown comes after, so the tool finds both up to date.
    outil->fClicPrecedent = outil->fDernierClic;
    outil->fDernierClic = point;
    outil->fClicPrecedentVue = outil->fDernierClicVue;
    outil->fDernierClicVue = outil->fPointVue;
    outil->DoMouseDown();
}

// A tool that does not use the release keeps its points, but the check for a finished tool below
// still runs.
void TKivDoc::DoTrackMouseEnd(XPoint3 point) {
    InterfaceFonction* outil = fActive;
    if (outil == nullptr)
        return;
    if (outil->UseMouseUp()) {
        outil->fPointCourant = point;
        // A release where the press was adds no second click. A drag from (0,0,0) to (5,0,0)
        // leaves the first as previous click and the second as last.
        if (point != outil->fDernierClic) {
            outil->fClicPrecedent = outil->fDernierClic;
            outil->fDernierClic = point;
            outil->fClicPrecedentVue = outil->fDernierClicVue;
            outil->fDernierClicVue = outil->fPointVue;
        }
        outil->DoMouseUp();
    }
    // Read again, since DoMouseUp may have changed the tool.
    outil = fActive;
    // A finished one-shot tool gives way to the repetitive one; a repetitive tool that finishes
    // stays active.
    if (outil != nullptr && outil == fUnique.get() && outil->EstFini()) {
        fActive = fRepetitive.get();
        MAJPictButton();
    }
}

// point goes in and out: the editor can change it for the caller. Without an editor the answer is
// 0 and the press goes on with the point as it was.
uint32_t TKivDoc::EditClickPt(XPoint3& point, const XPoint3& reference) {
    EditeurClic editeur = GetEditeurClic();
    if (editeur == nullptr)
        return 0;
    const uint32_t reponse = editeur(*this, point, reference);
    if (auto* view = dynamic_cast<TKiVView*>(GetKiVView())) {
        view->InvalidateAll();
        // The keys and the next click go to the drawing again, not to
        // making it the target.
        view->BecomeTarget();
    }
    return reponse;
}

namespace {

// The last two Escapes, program-wide (milliseconds of the steady clock).
int64_t gEscapeDernier = -1000000;
// The start values lie far in the past so that the first Escape is not taken for the second of a
// pair.
int64_t gEscapePrecedent = -1000000;

bool OutilSelection(int32_t c) { return c == 316 || c == 9996 || c == 9997; }

}  // namespace

using kiv::platform::FourCharCode;
using kiv::qt::TWindow;

// Tests the keys from top to bottom and the first match wins, so a new key must not be shadowed by
// an earlier test. Answers kPasPourMoi when the view is not the target or no test matches.
int16_t TKivDoc::BDoKeyDown(int key) {
    auto* view = dynamic_cast<TKiVView*>(GetKiVView());
    if (view == nullptr || !view->IsTarget())
        return kPasPourMoi;
    const auto k = static_cast<uint8_t>(key);
    auto est = [k](const KivKey& a, const KivKey& b) { return a.Est(k) || b.Est(k); };
    auto menu = [this](int16_t command) {
        DoMenuCommand(command);
        return kFait;
    };
    auto choix = [this](int16_t command) {
        DoMenuChoice(command);
        return kFait;
    };
    // The arrows turn the observer (Option: move it sideways and up and
    // down; Option and Shift: forward and back), drawing plainly: the
    // release redraws once as the display asks.
    if (est(gKey_FG, gKey_FD) || est(gKey_FH, gKey_FB)) {
        const bool option = IsKivOptionKeyDown();
        const bool shift = kiv::qt::InputState::Get().CurrentModifiers().shift;
        // Arrow codes count from 28: 28 gives 32211 and 31 gives 32214, or 32231 and 32234 with
        // Option. Option and Shift together change only codes 30 and 31; 28 and 29 keep the Option
        // command.
        const int i = k - 28;
        int16_t command = static_cast<int16_t>(32211 + i);
        if (option && shift && k >= 30)
            command = k == 30 ? 32215 : 32216;
        else if (option)
            command = static_cast<int16_t>(32231 + i);
        // The view turns: the hidden lines shown no longer stand.
        LibereMemoirePers();
        PersParam* pers = fPrefs->fPersParam;
        // Both values are changed just for the call below and restored after it, so no return may
        // come in between.
        const uint8_t affichage = pers->fAffichePers;
        const uint8_t premier = fPremierAppui;
        pers->fAffichePers = 0;
        // The counter grows while an arrow repeats, so only the first press sets fPremierAppui;
        // BDoKeyUp puts it back to 0.
        if (gCompteurFleches++ == 0)
            fPremierAppui = 1;
        const int16_t r = InitFonctionEtat(command);
        pers->fAffichePers = affichage;
        fPremierAppui = premier;
        return r;
    }
    if (est(gKey_Del, gKey_Sup))
        return InitFonction(106);
    if (gKey_Infe.Est(k))
        return InitFonctionEtat(31018);
    if (gKey_Supe.Est(k))
        return InitFonctionEtat(31009);
    if (est(gKey_N, gKey_n)) {
        if (fActive != nullptr) {
            // Makes the current point the last click without a press; the previous click is left
            // as it was.
            fActive->fDernierClic = fActive->fPointCourant;
            fActive->ChangeLastClickPt();
            XPoint3 p = fActive->LastClickPt();
            fActive->ShowCoord(&p);
        }
        return kFait;
    }
    if (est(gKey_Pers1, gKey_Pers2)) {
        const PersParam& p = *fPrefs->fPersParam;
        // A plain display runs 31042; otherwise the cut setting picks between 31057 and 31041.
        if (p.fAffichePers == 0)
            return menu(31042);
        return menu(p.GetCoupe() != 0 ? 31057 : 31041);
    }
    if (est(gKey_W, gKey_w))
        return InitFonctionEtat(kCmdPalette1015);
    if (est(gKey_A, gKey_a)) {
        if (fRepetitive) {
            if (gKey_A.Est(k))
                fRepetitive->SwapParam1();
            else
                fRepetitive->SwapParam2();
            view->SendMouseMovedEvent();
        }
        return kPasPourMoi;
    }
    // The keys that run a command of the menus.
    static constexpr struct {
        // Either key runs the command. A row naming the same key twice keeps the cases apart: M
        // runs 11021 and m runs 11023.
        const KivKey* a;
        const KivKey* b;
        int16_t commande;
    } kMenus[] = {
        {&gKey_C, &gKey_c, 32244},
        {&gKey_M, &gKey_M, 11021},
        {&gKey_m, &gKey_m, 11023},
        {&gKey_E, &gKey_e, 319},
        {&gKey_R, &gKey_r, 32228},
        {&gKey_Hist1, &gKey_Hist2, 31025},
        {&gKey_Grid1, &gKey_Grid2, 31027},
        {&gKey_Snap1, &gKey_Snap2, 31026},
        {&gKey_SnapExtremite1, &gKey_SnapExtremite2, 31050},
        {&gKey_SnapGreen11, &gKey_SnapGreen12, 31051},
        {&gKey_SnapGreen21, &gKey_SnapGreen22, 31052},
        {&gKey_SnapX, &gKey_Snapx, 31046},
        {&gKey_SnapO, &gKey_Snapo, 31048},
        {&gKey_SnapP, &gKey_Snapp, 31047},
        {&gKey_SnapL, &gKey_Snapl, 31049},
        {&gKey_SnapZ, &gKey_Snapz, 31045},
        {&gKey_SnapV, &gKey_Snapv, 31056},
        {&gKey_T, &gKey_T, 32223},
        {&gKey_t, &gKey_t, 32238},
        {&gKey_0, &gKey_0, 32123},
    };
    for (const auto& m : kMenus)
        if (est(*m.a, *m.b))
            return menu(m.commande);
    if (est(gKey_SaveContexte1, gKey_SaveContexte2))
        return choix(31030);
    if (est(gKey_RestoreContexte1, gKey_RestoreContexte2))
        return choix(31031);
    // The digits choose a view or run the perspective: plan, section, cut,
    // axonometric; the perspective viewpoint tool and the hidden lines; the
    // perspective; the projection palette's refresh.
    static constexpr struct {
        const KivKey* touche;
        int16_t commande;
    } kChiffres[] = {{&gKey_1, 32200}, {&gKey_2, 32204}, {&gKey_3, 32207}, {&gKey_4, 32201}, {&gKey_5, 27000},
                     {&gKey_6, 27001}, {&gKey_7, 32202}, {&gKey_8, 32345}, {&gKey_equal, 32013}};
    for (const auto& c : kChiffres)
        if (c.touche->Est(k))
            return choix(c.commande);
    if (gKey_Espace.Est(k)) {
        const GestionnaireCommandes& zoom = GetGestionnaireCommandes(Gestionnaire::kZoom);
        // A zoom manager without a handler does nothing, yet the key counts as taken.
        if (zoom.traiter != nullptr)
            zoom.traiter(*this, 31008);
        return kFait;
    }
    if (gKey_Etoile.Est(k) || gKey_Moins.Est(k) || gKey_Plus.Est(k)) {
        AppliquerEnvironnement(gKey_Etoile.Est(k) ? 1 : gKey_Moins.Est(k) ? 2 : 3);
        return kFait;
    }
    if (gKey_Esc.Est(k)) {
        using namespace std::chrono;
        // The last time moves back before the new one is stored. With an interval of 400 ms,
        // Escapes at 1000 and 1300 make a pair, and a third at 1500 pairs with the second.
        gEscapePrecedent = gEscapeDernier;
        gEscapeDernier = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
        const int32_t actif = ActiveToolCommand();
        if (gEscapeDernier - gEscapePrecedent < QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
            // On a pair, a selection tool leaves the key to others and another tool gives way to
            // command 9997.
            if (OutilSelection(actif))
                return kPasPourMoi;
            DoMenuChoice(9997);
            return kFait;
        }
        // A single Escape sends 318 from a selection tool and otherwise starts the active tool's
        // own command again; with no tool it does nothing.
        if (OutilSelection(actif))
            DoMenuChoice(318);
        else if (actif != 0)
            DoMenuChoice(static_cast<int16_t>(actif));
        return kFait;
    }
    return kPasPourMoi;
}

// A view that is not the target is first made so; if it refuses, the key goes no further.
int16_t TKivDoc::BDoKeyUp(int key) {
    auto* view = dynamic_cast<TKiVView*>(GetKiVView());
    if (view == nullptr)
        return kFait;
    if (!view->IsTarget()) {
        view->BecomeTarget();
        if (!view->IsTarget())
            return kFait;
    }
    const auto k = static_cast<uint8_t>(key);
    if (gKey_FG.Est(k) || gKey_FD.Est(k) || gKey_FH.Est(k) || gKey_FB.Est(k)) {
        // One redraw ends the series of arrow steps, then the counter is cleared for the next
        // first press.
        InitFonctionEtat(32228);
        gCompteurFleches = 0;
    }
    return kPasPourMoi;
}

// n is a rank in the sorted list, 1 to 3 from the keys. A rank with no environment leaves the
// drawing untouched.
void TKivDoc::AppliquerEnvironnement(uint32_t n) {
    TDessin* dessin = GetDessin();
    auto* liste = fBase ? static_cast<EnvListe*>(fBase->GetListeEnvTrv()) : nullptr;
    if (dessin == nullptr || liste == nullptr)
        return;
    auto* env = static_cast<EnvironnementTrv*>(liste->GetElementTrier(n));
    if (env == nullptr) {
        liste->Unlock();
        return;
    }
    // env comes from the list, so it is used before the list is unlocked.
    env->Reset(dessin, 1, 1, 1);
    liste->Unlock();
    if (TWindow* palette = GetPal(kPal1015))
        if (auto* pop = dynamic_cast<kiv::qt::TPopup*>(palette->FindSubView(FourCharCode("popg"))))
            pop->SetValue(static_cast<int32_t>(n + 2));
    // Redraws even when the palette is not there to be updated.
    Tracer(3);
}
