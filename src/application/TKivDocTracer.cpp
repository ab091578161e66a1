// Which drawing views of a document redraw after a change, and the redraw of
// one view into its context.

#include "application/TKiVView.h"
#include "application/TKiVWin.h"
#include "application/TKivDoc.h"
#include "values/PersParam.h"
#include "values/ProjParam.h"
#include "database/BaseDD.h"
#include "perspective/PersGroupe.h"
#include "perspective/PrmPers.h"
#include "values/PreferenceDoc.h"
#include "views/TrameDessin.h"
#include "platform/qt/TCommand.h"
#include "platform/qt/TWindow.h"
#include "platform/qt/WindowIds.h"

namespace {

constexpr double kLBDDMin = -1e20;
constexpr double kLBDDMax = 1e20;

// Whether a view redraws after a change of `level`: the active one (the main
// window's) down to level 4, the others down to level 2; hidden-line
// results redraw less eagerly, and at level 4 only when `sectionDue` (their
// run hides by section on no chosen working environment).
bool ARedessiner(int32_t level, bool active, bool pers, bool sectionDue) {
    if (level <= 1)
        return true;
    if (pers && level == 4)
        return sectionDue;
    if (active)
        return pers ? level <= 3 : level <= 4;
    return pers ? false : level <= 2;
}

}  // namespace

std::vector<TKiVView*> TKivDoc::DrawingViews() const {
    std::vector<TKiVView*> out;
    for (kiv::qt::TWindow* w : Windows())
        if (auto* v = dynamic_cast<TKiVView*>(w->FindSubView(kiv::qt::kDrawingView)))
            out.push_back(v);
    return out;
}

void TKivDoc::Tracer(int32_t level) {
    const kiv::qt::TView* active = GetKiVView();
    const bool sansEnvironnement =
        fPrefs != nullptr && fPrefs->fPersParam != nullptr && fPrefs->fPersParam->GetEnvTravail() == 0;
    for (TKiVView* view : DrawingViews()) {
        const PrmPers* prm = view->Contexte()->GetPrmPers();
        const bool sectionDue = sansEnvironnement && prm != nullptr && prm->GetCacheCoupe() == 1;
        if (!ARedessiner(level, view == active, view->Contexte()->IsPers(), sectionDue))
            continue;
        view->InvalidateAll(false, true);
        view->repaint();
    }
}

void TKivDoc::Tracer(TKiVView* view) {
    if (view == nullptr || view->Contexte() == nullptr || !fBase)
        return;
    ContexteVueDessin* dessin = view->GetDessin();
    if (fBase->IsModified())
        dessin->MakeNewClip();
    const bool gl = dessin->UseOpenGL();
    // With the hidden-line display on, the main window's view shows a run:
    // the result it has, else a new run once this paint is over (a run
    // reads the keyboard and must not run inside a paint).
    PrmPers* prmView = view->Contexte()->GetPrmPers();
    const bool resultat =
        view->Contexte()->IsPers() && fMemoirePers && prmView != nullptr && prmView->GetObjet() != nullptr;
    if (!gl && AffichagePers() && view == GetKiVView() && !resultat) {
        DemanderCalculPers();
        return;
    }
    dessin->BeginDrawing(gl ? 0 : 1);
    dessin->SetWrMode(1);
    dessin->MiseAJourClipVol();
    view->DrawCadreImpression(nullptr);
    // The square of the database's coordinate limits.
    dessin->MoveTo2(kLBDDMax, kLBDDMax, 1);
    dessin->LineTo2(kLBDDMin, kLBDDMax);
    dessin->LineTo2(kLBDDMin, kLBDDMin);
    dessin->LineTo2(kLBDDMax, kLBDDMin);
    dessin->LineTo2(kLBDDMax, kLBDDMax);
    // A view that shows a hidden-line result draws it in place of the
    // database, surfaces first.
    if (resultat) {
        const uint8_t eclaire = fPrefs != nullptr && fPrefs->fPersParam != nullptr ? fPrefs->fPersParam->fModeOmbre : 0;
        prmView->GetObjet()->TraceOrdre(view->Contexte(), eclaire);
    } else {
        // Under the elements.
        kiv::views::TraceTrame(*fPrefs->fTrame, *fBase, *view->Contexte());
        fBase->TraceBoite(view->Contexte());
        fBase->Trace(view->Contexte(), nullptr, 1);
    }
    dessin->EndDrawing(fBase.get());
    view->NoteTrace();
}

void TKivDoc::DemanderCalculPers() {
    if (fCalculPersDemande)
        return;
    fCalculPersDemande = true;
    struct Calcul : kiv::qt::TCommand {
        using TCommand::TCommand;
        void DoIt() override {
            auto* doc = dynamic_cast<TKivDoc*>(Context());
            if (doc == nullptr)
                return;
            doc->fCalculPersDemande = false;
            // The display may have been switched off meanwhile.
            if (doc->AffichagePers())
                doc->CalculPers();
        }
    };
    kiv::qt::CommandQueue::Get().Post(std::make_unique<Calcul>(27001, this));
}

TDessin* TKivDoc::GetDessin() const {
    auto* view = dynamic_cast<TKiVView*>(GetKiVView());
    return view != nullptr ? view->Contexte() : nullptr;
}

void TKivDoc::Retracer() {
    if (auto* view = dynamic_cast<TKiVView*>(GetKiVView())) {
        view->InvalidateAll(true, false);
        view->repaint();
    }
}

void TKivDoc::SetModeAffichage(int32_t mode) {
    if (fPrefs == nullptr || fPrefs->fGreenParam == nullptr)
        return;
    fPrefs->fGreenParam->fModeAffichage = mode;
    for (TKiVView* view : DrawingViews()) {
        view->Contexte()->ModeDesPreferences();
        view->InvalidateAll(true, true);
    }
}

void TKivDoc::UpdateScrolls() {
    if (auto* view = dynamic_cast<TKiVView*>(GetKiVView()))
        view->UpdateScrolls();
}

std::optional<std::pair<int32_t, int32_t>> TKivDoc::CurrentScale() const {
    auto* view = dynamic_cast<TKiVView*>(GetKiVView());
    if (view == nullptr)
        return std::nullopt;
    XPoint2 o;
    int32_t num = 1, den = 1;
    view->Contexte()->GetEchelle(&o, &num, &den);
    return std::make_pair(num, den);
}

int32_t TKivDoc::ElementCount() const { return fBase ? static_cast<int32_t>(fBase->GetNbElem()) : 0; }
