// A database of the tests' own elements and run parameters asking for
// segments of every element, with a clean anomaly report and no stop request
// around each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ElemPersFaux.h"
#include "perspective/BilanPers.h"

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
        if (flagsEnPlus != 0)
            e->SetFlag(flagsEnPlus, true);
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
        if (g == nullptr)
            return;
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
        if (gBilanPers.GetEntree(i)->reference == reference)
            n += gBilanPers.GetEntree(i)->nombre;
    return n;
}
