// The fixtures of the launch tests: each runs the program's real launch
// (TKivDoc_AtLaunch) before the test and its exit after it. One test file per
// area of hooks includes this.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "application/AtLaunch.h"
#include "database/BaseDD.h"
#include "database/Groupe.h"
#include "elements/Bloc.h"
#include "fakes/QtTestApplication.h"
#include "views/DListe.h"
#include "views/ElemD.h"

namespace kiv::tests {

class Launch : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(TKivDoc_AtLaunch(), 0); }
    void TearDown() override { EXPECT_EQ(TKivDoc_AtExit(), 0); }

    // A complete document database, with the side lists the launch
    // registered.
    static std::unique_ptr<BaseDD> Base() {
        std::unique_ptr<BaseDD> b(new BaseDD());
        EXPECT_EQ(b->IBaseDD(nullptr, 1, 1), 0);
        return b;
    }
    // A group in the named drawings `dessins` (drawing numbers); its
    // identifier.
    static uint32_t Groupe(BaseDD& base, std::initializer_list<uint16_t> dessins) {
        ::Groupe* g = base.Nouveau<::Groupe>();
        if (g == nullptr) return 0;
        g->IElemBase(&base, nullptr);
        for (uint16_t n : dessins) g->SetDrawingFlag(n, 1);
        const uint32_t id = base.AjouterElement(g, 0, 0) < 0 ? 0 : g->GetID();
        base.Unlock();
        return id;
    }
    static uint32_t Dessin(BaseDD& base, const char* nom) {
        ElemD d;
        d.IElemD(nom);
        return static_cast<DListe*>(base.GetDrawingListe())->AjouterDessin(d);
    }
};

class LaunchElements : public Launch {
protected:
    void SetUp() override {
        Launch::SetUp();
        base = std::make_unique<BaseDD>();
        ASSERT_EQ(base->IBaseDD(nullptr, 0, 1), 0);
    }
    void TearDown() override {
        base.reset();
        Launch::TearDown();
    }
    template <class K>
    K* Nouveau() {
        K* e = base->Nouveau<K>();
        e->IElemBase(base.get(), nullptr);
        return e;
    }
    // A block of four lower and four upper corners added to the database;
    // its identifier.
    uint32_t Bloc8(const XPoint3* bas, const XPoint3* haut) {
        ::Bloc* b = base->Nouveau<::Bloc>();
        b->IBloc(bas, haut, base.get(), nullptr, 0);
        EXPECT_EQ(base->AjouterElement(b, 0, 0), 0);
        const uint32_t id = b->GetID();
        base->Unlock();
        return id;
    }
    // An axis-parallel wall standing on z = 0, `hauteur` high, over the
    // corners (x0, y0), (x1, y0), (x1, y1), (x0, y1) in that order.
    uint32_t MurDroit(double x0, double y0, double x1, double y1, double hauteur) {
        const XPoint3 bas[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
        const XPoint3 haut[4] = {{x0, y0, hauteur}, {x1, y0, hauteur}, {x1, y1, hauteur}, {x0, y1, hauteur}};
        return Bloc8(bas, haut);
    }
    std::unique_ptr<BaseDD> base;
};

// The program makes its QApplication before the launch.
class LaunchTextes : public LaunchElements {
protected:
    void SetUp() override {
        TestQApplication();
        LaunchElements::SetUp();
    }
};

}  // namespace kiv::tests

using kiv::tests::Launch;
using kiv::tests::LaunchElements;
using kiv::tests::LaunchTextes;
