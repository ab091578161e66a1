// PrmPers: a run's parameters set up from what the user chose: the
// document's perspective settings, the view's projection, the drawing's clip
// mask and the section settings of a named cut.
#include <algorithm>

#include "database/BaseDD.h"
#include "foundation/ListeTrier.h"
#include "geometry/Projection.h"
#include "perspective/ElemCoupe.h"
#include "perspective/PrmPers.h"
#include "values/PersParam.h"

namespace {

PrmPers::PlanEnvTravail gPlanEnvTravail = nullptr;

// Slab modes of the section settings.
constexpr int32_t kTrancheCachee = 1;
constexpr int32_t kTrancheVisible = 2;
constexpr int32_t kTrancheOpaque = 3;

// Colour, texture (line type) and thickness (line weight) fixed to the
// values whose switch is on, variable otherwise.
template <class R>
void FixeSelonReglages(ModifAttribut& m, const R& r) {
    if (r.fAvecCouleur != 0)
        m.SetCouleurFixe(r.fCouleur.Get());
    else
        m.CouleurVariable();
    if (r.fAvecType != 0)
        m.SetTextureFixe(r.fType.Get());
    else
        m.TextureVariable();
    if (r.fAvecEpaisseur != 0)
        m.SetEpaisFixe(r.fEpaisseur.Get());
    else
        m.EpaisVariable();
}

}  // namespace

void PrmPers::SetPlanEnvTravail(PlanEnvTravail f) {
    gPlanEnvTravail = f;
}

PrmPers::PlanEnvTravail PrmPers::GetPlanEnvTravail() {
    return gPlanEnvTravail;
}

void PrmPers::Init(PersParam& reglages) {
    Init();
    fFiltre.SetAll(reglages.GetSegments(), reglages.GetFaces(), reglages.GetCercles(),
                   reglages.GetPoints());
    if (reglages.GetCouleurSegFixe() == 1)
        fFiltre.SetCouleurSegFixe(reglages.GetCouleurSeg().Get());
    else
        fFiltre.SetCouleurSegVariable();
    SetGrisaille(reglages.GetCouleurGrisaille());
    fFiltre.SetOnlySelect(reglages.GetSeulementSelection());
}

void PrmPers::InitStandard(Projection& projection, PersParam& reglages) {
    InitStandard(projection, reglages, 0);
}

void PrmPers::InitStandardCoupe(Projection& projection, PersParam& reglages) {
    InitStandard(projection, reglages, 1);
}

void PrmPers::InitStandard(Projection& projection, PersParam& reglages, unsigned char cacheCoupe) {
    Init(reglages);
    fObs = projection.GetObs();
    if (fObs.IsPoint())
        InitClipConique(fObs.GetPoint(), projection.GetCible(), reglages.GetAngleVue());
    else
        InitClipConique();
    fPrmMasque.SetStandard();
    XPlan travail;
    projection.GetPlanTravail(travail);
    fCacheCoupe = cacheCoupe;
    fCoupe.Init(travail, PrmCoupe::kDistanceA, PrmCoupe::kDistanceB);
    fCalculVolume = 0;
}

void PrmPers::Init(BaseDD* base, Projection* projection, EqPers* clip, PersParam* reglages,
                   CoupeParam* coupe) {
    if (projection == nullptr || reglages == nullptr) {
        Init();
    } else if (reglages->GetCoupe() != 0 && coupe != nullptr) {
        // The named cut the settings choose, else the given settings.
        CoupeParam choisis = *coupe;
        ListeTrier* coupes = base != nullptr ? base->GetCoupeListe() : nullptr;
        if (coupes != nullptr) {
            const uint32_t numero = reglages->GetCoupeNommee();
            if (numero != 0 && numero <= coupes->GetNbElem()) {
                if (auto* c = static_cast<ElemCoupe*>(coupes->GetElement(numero)))
                    choisis = c->GetParam();
            }
            coupes->Unlock();
        }
        InitStandardCoupe(*projection, *reglages);
        // The plane of the chosen working environment, else the working plane.
        XPlan plan;
        const uint32_t env = reglages->GetEnvTravail();
        if (env != 0 && gPlanEnvTravail != nullptr && gPlanEnvTravail(base, env, plan)) {
            if (reglages->GetInverseNormale() != 0)
                plan.Inverser();
        } else {
            projection->GetPlanTravail(plan);
        }
        InitCoupeReglages(base, choisis, plan);
    } else {
        InitStandard(*projection, *reglages);
    }
    fCalculVolume = 1;
    fClip = clip;
    if (reglages != nullptr) {
        fFiltre.SetOnlySelect(reglages->GetSeulementSelection());
        SetGrisaille(reglages->GetCouleurGrisaille());
    }
}

void PrmPers::InitCoupeReglages(BaseDD* base, const CoupeParam& reglages, const XPlan& plan) {
    PrmCoupe locale;
    locale.SetPlanRef(plan);
    XPlan plans[PrmCoupe::kNbPlanMax];
    for (int32_t k = 0; k < PrmCoupe::kNbPlanMax; ++k) {
        plans[k].Init(plan);
        plans[k].Ecarter(reglages.fPlans[k].fDistance.Get());
    }
    // Settings read from a file may ask for more planes than there are:
    // only the four planes and five slabs that exist are set.
    const int32_t n = std::clamp<int32_t>(reglages.fNbPlans.Get(), 0, PrmCoupe::kNbPlanMax);
    locale.SetPlan(plans, n, 1);
    locale.SetCoupeMulti();

    for (int32_t k = 0; k < n; ++k) {
        const PlanCoupe& p = reglages.fPlans[k];
        ModifAttribut m;
        m.Init();
        FixeSelonReglages(m, p);
        m.SetHachureFixe(p.fAvecHachure != 0 ? p.fHachure.Get() : 0, base);
        // A plane that is not shown hides its section face.
        if (p.fCache == 0)
            m.SetTextureFixe(-1);
        locale.SetAttributPlan(m, k);
    }
    for (int32_t k = 0; k <= n; ++k) {
        const CategorieCoupe& t = reglages.fCategories[k];
        ModifAttribut m;
        m.Init();
        m.LayerVariable();
        if (t.fMode == kTrancheCachee) {
            m.SetEpaisFixe(-1);
            locale.UnSetOpaque(k);
        } else {
            FixeSelonReglages(m, t);
            if (t.fMode == kTrancheVisible)
                locale.UnSetOpaque(k);
            else if (t.fMode == kTrancheOpaque)
                locale.SetOpaque(k);
            // Any other mode keeps the default settings' flag: slab 3 opaque,
            // the others not.
        }
        locale.SetAttributInter(m, k);
    }
    fCoupe.Init(locale);
}
