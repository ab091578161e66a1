// The element base's shared mask behaviour in its minimal form, for runs of
// the tests and benchmarks over blocks: a block's masks are its volume built
// in the auxiliary volume group and that group's masks added to the run's
// mask list, a family's global mask is a constant '__PA'; everything else
// goes to the perspective library's services.
#pragma once

#include "database/ServicesPers.h"
#include "perspective/BlocPers.h"
#include "perspective/EqListe.h"
#include "perspective/PersGenre.h"
#include "perspective/PrmPers.h"
#include "perspective/VolGroupe.h"

class ServicesPersMasque : public kiv::database::ServicesPers {
public:
    int32_t Defaut(kiv::database::OpPers op, ElemBase& e, PrmPers* prm, EqListe* masks,
                   int32_t arg) override {
        if (op == kiv::database::OpPers::kCreeMasque && prm != nullptr &&
            VolPers::fAuxil != nullptr &&
            kiv::perspective::GetPersGenre(e.GetType()) == &kiv::perspective::GetBlocPers()) {
            PrmPers copie(*prm);
            copie.SetVolume(VolPers::fAuxil);
            e.CreeVolume(copie);
            copie.CalculMasque();
            VolPers::fAuxil->Init();
            if (copie.IsObsInStone())
                prm->SetObsInStone();
            return 0;
        }
        // A family's global mask: a constant '__PA', which leaves every
        // question to the members.
        if ((op == kiv::database::OpPers::kFCreeMasqueGlobal ||
             op == kiv::database::OpPers::kCreeMasqueGlobal) &&
            prm != nullptr && prm->GetMasque() != nullptr) {
            prm->GetMasque()->AjouteFixe(kPA);
            return 0;
        }
        return kiv::perspective::GetServicesPersKiv().Defaut(op, e, prm, masks, arg);
    }
    int32_t Requete(kiv::database::OpPers op, ElemBase& e, kiv::database::RequetePers& q) override {
        return kiv::perspective::GetServicesPersKiv().Requete(op, e, q);
    }
};
