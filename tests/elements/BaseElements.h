// A database with the real segment and circle kinds and services installed,
// and helpers that build segments and circles, free or from a history, the
// way the tools do: room, construction, initialiser, history and replay,
// adding.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "database/BaseDD.h"
#include "database/PntC.h"
#include "elements/Cercle.h"
#include "elements/Segment3.h"
#include "elements/ServicesElementsKiv.h"
#include "geometry/ExpectPoint.h"

namespace elemtest {

// One constrained point of a history to build.
struct Pnt {
    static Pnt Libre(XPoint3 p) { return {eALaVole, p, 0, 0, 0, {0, 0, 0}}; }
    static Pnt Vecteur(XVecteur3 v) { return {eVecteur, {0, 0, 0}, 0, 0, 0, v}; }
    // A vector that also names element id (the axis of a rotated copy and
    // the block it copies).
    static Pnt VecteurDe(uint32_t id, XVecteur3 v) { return {eVecteur, {0, 0, 0}, id, 0, 0, v}; }
    // A free position that also names element id (the tangent and reference
    // points of the tools).
    static Pnt Sur(uint32_t id, XPoint3 p) { return {eSurElement, p, id, 0, 0, {0, 0, 0}}; }
    static Pnt Inter(uint32_t id1, uint32_t id2, XPoint3 p) { return {eIntersection, p, id1, id2, 0, {0, 0, 0}}; }

    PntCType type;
    XPoint3 p;
    uint32_t id1;
    uint32_t id2;
    int32_t mod1;
    XVecteur3 v;

    PntC Construire() const {
        PntC c;
        if (type == eALaVole) {
            c.Init(&p);
        } else if (type == eVecteur) {
            c.Init(&v);
            c.SetId1(id1);
        } else {
            c.Init(type, &p, id1, mod1, id2, 0, nullptr, 0, 0);
        }
        return c;
    }
};

class BaseElements : public ::testing::Test {
protected:
    void SetUp() override {
        kiv::elements::InstallerElements();
        base = std::make_unique<BaseDD>();
        ASSERT_EQ(base->IBaseDD(nullptr, 0, 1), 0);
    }
    void TearDown() override {
        base.reset();
        kiv::elements::RetirerElements();
    }

    // A free segment; its identifier.
    uint32_t Segment(XPoint3 a, XPoint3 b) {
        Segment3* s = base->Nouveau<Segment3>();
        EXPECT_NE(s, nullptr);
        s->ISegment3(a, b, base.get(), nullptr);
        return Ajouter(s);
    }
    // A free circle (plein) or arc through start, intermediate, end.
    uint32_t Arc(XPoint3 s, XPoint3 i, XPoint3 e, bool plein = false) {
        Cercle* c = base->Nouveau<Cercle>();
        EXPECT_NE(c, nullptr);
        c->ICercle(s, e, i, base.get(), nullptr);
        c->SetFlag(ElemFlag::kPleinCercle, plein);
        return Ajouter(c);
    }

    // Builds an element of kind K from a history and replays it; the code
    // of the replay in *code. The element is added whatever the code, so that
    // a test can look at what a failed replay left.
    template <class K>
    uint32_t Histo(uint32_t fonction, const std::vector<Pnt>& points, const std::vector<double>& params,
                   int16_t* code) {
        K* e = base->template Nouveau<K>(uint32_t(points.size()), uint32_t(params.size()));
        EXPECT_NE(e, nullptr);
        e->IElemBase(base.get(), nullptr);
        Historique* h = nullptr;
        EXPECT_EQ(e->GetNewHistorique(&h, fonction, uint32_t(points.size()), uint32_t(params.size())), 0);
        for (size_t i = 0; i < points.size(); ++i)
            h->SetPntC(points[i].Construire(), uint32_t(i + 1));
        for (size_t i = 0; i < params.size(); ++i)
            h->SetParam(params[i], uint32_t(i + 1));
        *code = e->ExecuteHistos();
        return Ajouter(e);
    }

    Segment3* Seg(uint32_t id) { return static_cast<Segment3*>(base->GetElem(id)); }
    Cercle* Cer(uint32_t id) { return static_cast<Cercle*>(base->GetElem(id)); }

    std::unique_ptr<BaseDD> base;

private:
    uint32_t Ajouter(ElemBase* e) {
        EXPECT_EQ(base->AjouterElement(e, 0, 0), 0);
        const uint32_t id = e->GetID();
        base->Unlock();
        return id;
    }
};

}  // namespace elemtest
