/*
 * Computes the drawing that a 2D insert shows from a numbered drawing of a library. The drawing is
 * copied out of its list, its settings, section and projection are rebuilt from the copy, the
 * perspective is calculated on the library, and the result is lit and transferred into the
 * insert's content. The calculation's parameters are handed raw pointers to objects owned by
 * CalculerProjection, which keeps them until the work is done. It answers -1 when the run cannot
 * be set up, otherwise the calculation's own result, or 2 when the transfer fails.
 */
#include "views/ServicesAccessoire2DVues.h"

#include <memory>
#include <new>

#include "database/BaseDD.h"
#include "database/SelectionBDD.h"
#include "foundation/TMemo.h"
#include "geometry/Projection.h"
#include "perspective/CoupeListe.h"
#include "perspective/ElemCoupe.h"
#include "perspective/Faclip.h"
#include "perspective/Light.h"
#include "perspective/PrmPers.h"
#include "values/PersParam.h"
#include "views/Couleur.h"
#include "views/DListe.h"
#include "views/ElemD.h"
#include "views/TCommandAlerteKiV.h"

namespace kiv::views {

bool ServicesAccessoire2DVues::GetGenreDessin(BaseDD* bibliotheque, int16_t n, int32_t& genre,
                                             int32_t& typeProjection) {
    // Drawing numbers start at 1. Testing n < 1 first keeps a negative number from turning into a
    // huge value in the unsigned comparison below.
    if (bibliotheque == nullptr || n < 1)
        return false;
    ListeTrier* liste = bibliotheque->GetDrawingListe();
    if (liste == nullptr || liste->GetType() != DListe::kType || uint32_t(n) > liste->GetNbElem())
        return false;
    auto* dessins = static_cast<DListe*>(liste);
    // The lock state is noted before GetDessin, so that a list the caller had already locked stays
    // locked afterwards.
    const bool verrouillee = dessins->IsLocked();
    bool trouve = false;
    // The drawing is read before the list is unlocked. A deleted one counts as absent, and both
    // outputs then keep their former values.
    if (ElemD* d = dessins->GetDessin(uint32_t(n)); d != nullptr && !d->IsDeleted()) {
        genre = d->GetKind();
        typeProjection = d->GetIndexPhoto();
        trouve = true;
    }
    if (!verrouillee)
        dessins->Unlock();
    return trouve;
}

namespace {

// Texts and dimensions of a library drawn without them.
constexpr int32_t kTypeTexte = 13;
constexpr int32_t kTypeCotation = 12;
constexpr int32_t kModeCache = 3;

// The run's settings from the named drawing: its stored perspective
// settings, never restricted to the selection; an insert without colours
// gets black segments, no faces and no light.
void Reglages(const ElemD& d, const Accessoire2D& insert, PersParam& reglages) {
    // Loaded first, because the lines below override some of these stored settings.
    DessinVersPers(d.GetPerspective(), reglages);
    reglages.fSelc = 0;
    reglages.fPlan.Set(d.GetPlanEnv());
    reglages.SetInverseNormale(d.GetPlanInverse());
    if (insert.Is(Accessoire2D::kSansCouleur)) {
        reglages.fSegm = 1;
        reglages.fMono = 1;
        reglages.fCouleur.Set(ColorFromClut(0));
        reglages.fFace = 0;
        reglages.fModeOmbre = 0;
    }
}

// The section settings of a section drawing: the library's named cut the
// drawing stores (the first for 0); false, and no section, without it.
bool Coupe(BaseDD& bibliotheque, const ElemD& d, PersParam& reglages, CoupeParam& coupe) {
    // Cleared at the start so that every failing path leaves the section off, whatever the stored
    // settings held; this must therefore run after Reglages.
    reglages.SetCoupe(0);
    if (d.GetKind() != ElemD::kCoupe)
        return false;
    auto* coupes = static_cast<CoupeListe*>(bibliotheque.GetCoupeListe());
    const uint32_t n = d.GetCoupe() != 0 ? d.GetCoupe() : 1;
    bool trouve = false;
    if (coupes != nullptr && n <= coupes->GetNbElem()) {
        if (ElemCoupe* c = coupes->GetCoupe(n)) {
            // The parameters are copied out while the list is still held, so nothing refers to the
            // element after Unlock.
            coupe = c->GetParam();
            trouve = true;
        }
        coupes->Unlock();
    }
    if (trouve) {
        reglages.SetCoupe(1);
        // Records the number really used: a drawing that stores 0 gets 1 here.
        reglages.fStig.Set(static_cast<uint16_t>(n));
    }
    return trouve;
}

}  // namespace

int16_t ServicesAccessoire2DVues::CalculerProjection(Accessoire2D& insert, BaseDD* bibliotheque, BaseDD* contenu) {
    if (bibliotheque == nullptr || contenu == nullptr)
        return -1;
    auto* dessins = static_cast<DListe*>(bibliotheque->GetDrawingListe());
    // The cast above checks nothing, so the type is confirmed before the list is used as a DListe.
    if (dessins == nullptr || dessins->GetType() != DListe::kType || bibliotheque->GetCoupeListe() == nullptr ||
        bibliotheque->GetListeEnvTrv() == nullptr)
        return -1;
    const int16_t numero = insert.GetNumDessin();
    if (numero < 1 || uint32_t(numero) > dessins->GetNbElem())
        return -1;
    ElemD d;
    {
        const bool verrouillee = dessins->IsLocked();
        ElemD* trouve = dessins->GetDessin(uint32_t(numero));
        const bool present = trouve != nullptr && !trouve->IsDeleted();
        // A local copy lets the list be released before the long calculation starts.
        if (present)
            d.SetElemD(trouve);
        if (!verrouillee)
            dessins->Unlock();
        // Tested after the unlocking, so that this exit does not leave the list locked.
        if (!present)
            return -1;
    }

    // The system's objects answer null when there is no memory for them.
    auto reglages = std::unique_ptr<PersParam>(new PersParam());
    auto coupe = std::unique_ptr<CoupeParam>(new CoupeParam());
    auto prm = std::unique_ptr<PrmPers>(new (std::nothrow) PrmPers());
    auto memoire = std::unique_ptr<TMemo>(new TMemo());
    if (!reglages || !coupe || !prm || !memoire)
        return -1;
    Reglages(d, insert, *reglages);
    if (insert.Is(Accessoire2D::kSansTexte)) {
        // These modes are set on the library itself, so they have to be in place before CalculPers
        // runs on it.
        kiv::database::UpdateFlagAffichageBDD(bibliotheque, kTypeTexte, kModeCache);
        kiv::database::UpdateFlagAffichageBDD(bibliotheque, kTypeCotation, kModeCache);
    }
    const bool section = Coupe(*bibliotheque, d, *reglages, *coupe);

    const int32_t type = d.GetIndexPhoto();
    std::unique_ptr<Projection> projection = d.GetPhoto().InitProjection(uint32_t(type), d.GetPlan());
    if (!projection)
        return -1;
    // A conic view keeps what lies between the eye and its target.
    alignas(16) unsigned char zone[512];
    Faclip* clip = nullptr;
    if (type == 2) {
        const XPoint3 oeil = d.GetPhoto().GetObs();
        const XPoint3 cible = d.GetPhoto().GetCible();
        XVecteur3 vers = oeil - cible;
        const double l = vers.Norme();
        // An eye placed on its target gives no direction to divide by, and so no clipping.
        if (l > 0.0) {
            // The plane stands one unit in front of the target, towards the eye. With the target
            // at (0, 0, 0) and the eye at (0, 0, 10), it passes through (0, 0, 1).
            XPlan plan(cible + vers * (1.0 / l), vers);
            plan.MakeVisi(oeil);
            // Built inside the local buffer, whose size it is then told; it must not be deleted,
            // only destroyed by hand.
            clip = new (zone) Faclip();
            clip->SetTaille(sizeof zone);
            clip->InitClip(1, &plan);
        }
    }
    // Without a section the cut is passed as null, not as an unfilled CoupeParam.
    prm->Init(bibliotheque, projection.get(), clip, reglages.get(), section ? coupe.get() : nullptr);
    int32_t nb = 0;
    const unsigned char cache = d.GetKind() == ElemD::kPerspective || d.GetKind() == ElemD::kCoupe ? 1 : 0;
    const int16_t resultat = bibliotheque->CalculPers(prm.get(), memoire.get(), &nb, cache);
    int16_t reponse = resultat;
    if (resultat == 0) {
        EclairerSelonReglages(*prm, *reglages, projection->GetObs(), projection->GetCible());
        // Emptied only once the calculation has succeeded, so a failed one leaves the previous
        // content in place.
        contenu->Vider();
        if (bibliotheque->PersToBaseDD(contenu, prm.get(), reglages.get(), projection.get()) != 0)
            reponse = 2;
    }
    // A result of 2 from the calculation and a failed transfer raise the same alert.
    if (reponse == 2)
        PostAlerte(kAlerteMemoire);
    // No return lies between the construction of the clip and this point, so its destructor is not
    // skipped by an early exit.
    if (clip != nullptr)
        clip->~Faclip();
    return reponse;
}

ServicesAccessoire2DVues& GetServicesAccessoire2DVues() {
    // One instance for the whole run, so its address can serve to recognise it on removal.
    static ServicesAccessoire2DVues services;
    return services;
}

void InstallerAccessoire2D() {
    SetServicesAccessoire2D(&GetServicesAccessoire2DVues());
}

void RetirerAccessoire2D() {
    // Withdraws the service only if it is still the installed one.
    if (&GetServicesAccessoire2D() == &GetServicesAccessoire2DVues())
        SetServicesAccessoire2D(nullptr);
}

}  // namespace kiv::views
