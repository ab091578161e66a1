// A small element of the tests' own for perspective runs: a box, a size
// estimate for its segments, and perspective operations that count their
// calls and place segments in the run's current result group.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "database/BaseDD.h"
#include "database/Element3D.h"
#include "database/KbArret.h"
#include "perspective/BilanPers.h"
#include "perspective/CreePers.h"
#include "perspective/PersGroupe.h"
#include "perspective/PersSeg.h"
#include "perspective/PrmPers.h"

class ElemPersFaux : public Element3D {
public:
    ElemPersFaux() { taille = tailleMax = sizeof(ElemPersFaux); }

    int32_t GetType() override { return 0x7E50; }

    int32_t GetTailleSeg() override { return tailleSeg; }
    // Its segments when the run asks for segments, and one result group.
    int32_t GetTailleObj(PrmPers& prm) override {
        const int64_t n = (prm.IsSeg() ? int64_t{tailleSeg} : 0) + PersGroupe::EvalueTaille();
        return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
    }
    int32_t GetTailleVolume() override { return 0; }
    int32_t GetTailleMasque() override { return 0; }
    int16_t CreeVolume(PrmPers&) override {
        ++nbVolume;
        return 0;
    }
    int16_t CreeMasque(PrmPers& prm) override {
        ++nbMasque;
        if (pierre) prm.SetObsInStone();
        return 0;
    }
    int16_t CreeObj(PrmPers& prm) override {
        ++nbObj;
        Attribut a;
        a.SetEpais(2);
        for (int32_t k = 0; k < nbSeg && prm.GetObjet() != nullptr; ++k)
            prm.GetObjet()->AjouteSeg(XPoint3(k * 100, 0, 0), XPoint3(k * 100, 1000, 0), a);
        if (arret) gKbArretStop = 1;
        return 0;
    }
    // The family walk with the result visitor, as every element kind does.
    int16_t FCreeObj(PrmPers& prm, unsigned char tous) override {
        CreePersObj v;
        v.Init(tous);
        DoFamillePK(prm, v);
        return 0;
    }

    int32_t tailleSeg = 1000;  // the estimate of its segments
    int32_t nbSeg = 1;         // segments it places
    bool arret = false;        // asks for a stop once placed
    bool pierre = false;       // its mask finds the observer inside it
    int32_t nbVolume = 0;
    int32_t nbMasque = 0;
    int32_t nbObj = 0;
};

class RunPersTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = std::make_unique<BaseDD>();
        ASSERT_EQ(base->IBaseDD(nullptr, 0, 1), 0);
        gBilanPers.RAZGenerale();
        gKbArretStop = 0;
        prm.SetOnlySelect(0);
        prm.SetAll(1, 0, 0, 0);
        ModifAttribut::GrisailleStandard();
        prm.SetGrisaille();
    }
    void TearDown() override {
        gKbArretStop = 0;
        base.reset();
        gBilanPers.RAZGenerale();
    }

    // A new element with a box at x; its identifier.
    uint32_t Elem(double x, uint32_t flagsEnPlus = 0) {
        ElemPersFaux* e = base->Nouveau<ElemPersFaux>();
        EXPECT_NE(e, nullptr);
        e->IElemBase(base.get(), nullptr);
        const XPoint3 lo(x, 0, 0);
        const XPoint3 hi(x + 1000, 1000, 1000);
        e->SetEncombrement(&lo, &hi);
        if (flagsEnPlus != 0) e->SetFlag(flagsEnPlus, true);
        EXPECT_EQ(base->AjouterElement(e, 0, 0), 0);
        const uint32_t id = e->GetID();
        base->Unlock();
        return id;
    }
    ElemPersFaux* E(uint32_t id) {
        auto* e = static_cast<ElemPersFaux*>(base->GetElem(id));
        base->Unlock();
        return e;
    }

    // The segments of a result group, nested groups included: their
    // thicknesses, in order.
    static void Segments(const PersGroupe* g, std::vector<int32_t>& epais) {
        if (g == nullptr) return;
        const PersObj* m = g->GetFirst();
        for (int32_t i = 0; i < g->GetNbElem(); ++i, m = g->GetNext(m)) {
            if (const auto* s = dynamic_cast<const PersGroupe*>(m))
                Segments(s, epais);
            else
                epais.push_back(m->GetAttribut().GetEpais());
        }
    }
    std::vector<int32_t> Segments() const {
        std::vector<int32_t> epais;
        Segments(prm.GetObjet(), epais);
        return epais;
    }

    std::unique_ptr<BaseDD> base;
    PrmPers prm;
};

// Number of anomalies of that reference in the report.
inline int32_t NbAnomalies(int32_t reference) {
    int32_t n = 0;
    for (int32_t i = 0; i < gBilanPers.GetNbEntree(); ++i)
        if (gBilanPers.GetEntree(i)->reference == reference) n += gBilanPers.GetEntree(i)->nombre;
    return n;
}
