// Contours, circles and dimensions of a real database in a perspective run:
// the engine's scratch zone taken, the engine's contour services in use,
// run parameters with room for their results and masks, and helpers that
// walk the results.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "../elements/BaseContours.h"
#include "MoteurPers.h"
#include "perspective/AireContour.h"
#include "perspective/EqListe.h"
#include "perspective/InitPers.h"
#include "perspective/PersCer.h"
#include "perspective/PersFac.h"
#include "perspective/PersFace.h"
#include "perspective/PersGroupe.h"
#include "perspective/PersSeg.h"
#include "perspective/PrmPers.h"

class ElementsPlatsTest : public elemtest::BaseContours {
protected:
    static uint64_t Memoire() { return 4000000; }

    void SetUp() override {
        elemtest::BaseContours::SetUp();
        PVX::InitEpsilon(2.0);
        XPlan::InitEcart(0.1);
        SetSourceFreeMem(&Memoire);
        ASSERT_EQ(InitPers(), 0);
        gBilanPers.RAZGenerale();
        GetServicesContourPers().suivants = &services;
        kiv::elements::SetServicesContour(&GetServicesContourPers());
        prm.SetAll(1, 1, 1, 1);
        prm.SetObjet(objets.Debut(), kTaille);
        prm.SetMasque(masques.Debut(), kTaille);
    }
    void TearDown() override {
        kiv::elements::SetServicesContour(&services);
        GetServicesContourPers().suivants = nullptr;
        DeleteBufPers();
        SetSourceFreeMem(nullptr);
        gBilanPers.RAZGenerale();
        elemtest::BaseContours::TearDown();
    }

    // A hatch style; its identifier.
    uint32_t StyleHachure(unsigned char genre, double angle, double espacement) {
        auto* liste = static_cast<SHachureListe*>(base->GetListeHachure());
        const double reels[6] = {50000, 50000, 0, 0, 50000, 50000};
        const uint32_t id = liste->AddStyleHachure(0, genre, "T", angle, espacement, 0.0, 2, 3, 0x112233, 5, "A",
                                                   1, reels, 0, nullptr);
        liste->Unlock();
        return id;
    }
    // A closed contour filled with the style.
    uint32_t Rempli(const std::vector<XPoint3>& pts, uint32_t style,
                    uint32_t flags = Contour::kFerme | Contour::kRempli | Contour::kTrace) {
        const uint32_t id = Libre(pts, flags);
        Cont(id)->SetBrosse(style);
        Cont(id)->CalculNormal();
        return id;
    }

    // Every member of a result group, nested groups opened.
    static void Membres(const PersGroupe* g, std::vector<const PersObj*>& out) {
        if (g == nullptr)
            return;
        const PersObj* m = g->GetFirst();
        for (int32_t i = 0; i < g->GetNbElem(); ++i, m = g->GetNext(m)) {
            if (m->GetType() == kPersGroupe)
                Membres(static_cast<const PersGroupe*>(m), out);
            else
                out.push_back(m);
        }
    }
    int32_t Compte(TypePersObj type) const {
        std::vector<const PersObj*> tous;
        Membres(prm.GetObjet(), tous);
        int32_t n = 0;
        for (const PersObj* m : tous)
            n += m->GetType() == type ? 1 : 0;
        return n;
    }
    // Empties the results and the masks.
    void Vider() {
        prm.SetObjet(objets.Debut(), kTaille);
        prm.SetMasque(masques.Debut(), kTaille);
    }

    static constexpr uint32_t kTaille = 1 << 20;
    TamponPers objets{kTaille};
    TamponPers masques{kTaille};
    PrmPers prm;
};
