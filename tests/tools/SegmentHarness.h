// The segment tools as the program has them: the real tool factory and
// segment command handler installed over the harness, a new document with
// snapping off, clicks given as snapped points, and the segments of the
// database read back.
#pragma once

#include <vector>

#include "database/Action.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ElemFabrique.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "elements/Cercle.h"
#include "elements/Segment3.h"
#include "tools/FonctionT.h"
#include "tools/OutilHarness.h"
#include "tools/OutilsAtLaunch.h"
#include "values/ElemParam.h"
#include "values/PrefSnap.h"
#include "values/PreferenceDoc.h"

class SegmentHarness : public OutilHarness {
protected:
    struct Seg {
        uint32_t id;
        XPoint3 a, b;
        uint32_t fonction;  // of its history, 0 without one
    };

    void SetUp() override {
        OutilHarness::SetUp();
        TOutils_AtLaunch();
        doc = New();
        ASSERT_NE(doc, nullptr);
        base = doc->GetBase();
        prefs = doc->GetPreferences();
        for (uint8_t& b : prefs->fPrefSnap->fSwitch) b = 0;
    }
    void TearDown() override {
        TOutils_AtExit();
        OutilHarness::TearDown();
    }

    void Historiques(bool oui) { prefs->fPrefSnap->fSwitch[PrefSnap::kHist] = oui ? 1 : 0; }
    SegParam& Params() { return *prefs->fSegParam; }

    // The tool of `commande`, chosen from the menu.
    template <class T>
    T* Outil(int16_t commande) {
        EXPECT_TRUE((*driver)->Command(commande));
        (*driver)->Drain();
        EXPECT_EQ(doc->ActiveToolCommand(), commande);
        auto* t = dynamic_cast<T*>(doc->FonctionActive());
        EXPECT_NE(t, nullptr) << commande;
        return t;
    }

    // A click at pixel q of the drawing view. The floating palettes of a new
    // document lie over the left of the view (about x < 130, 140 < y < 320),
    // and the view ignores the mouse under them as it would under a real
    // palette: such a click would silently not reach the tool.
    void Cliquer(QPoint q, kiv::qt::Modifiers m = {}) {
        ASSERT_TRUE(DocumentFixture::Vue(doc)->PointUtilisable(q))
            << "a floating palette covers pixel " << q.x() << "," << q.y();
        OutilHarness::Cliquer(q, m);
    }

    // A press of the active tool at constrained point c; `memePixel` presses
    // on the pixel of the previous click (a double click).
    int16_t Clic(const PntC& c, bool memePixel = false) {
        InterfaceFonction* t = doc->FonctionActive();
        if (!memePixel) fPixel += 7;
        XPoint3 p = c.GetPtStocke();
        c.GetPt(&p, base);
        base->Unlock();
        t->fPointVue = {fPixel, fPixel};
        t->SetLastPntS(XPoint2(fPixel, fPixel), c, base, nullptr);
        t->fPointCourant = p;
        t->fClicPrecedent = t->fDernierClic;
        t->fDernierClic = p;
        t->fClicPrecedentVue = t->fDernierClicVue;
        t->fDernierClicVue = t->fPointVue;
        return t->DoMouseDown();
    }
    int16_t Clic(const XPoint3& p, bool memePixel = false) {
        PntC c;
        c.Init(&p);
        return Clic(c, memePixel);
    }
    // A click snapped onto numbered point n of element id.
    int16_t ClicPoint(uint32_t id, int32_t n) {
        PntC c;
        XPoint3 p;
        if (ElemBase* e = base->GetElem(id)) e->GetPt(&p, uint32_t(n));
        base->Unlock();
        c.Init(ePointNumero, &p, id, n, 0, 0, nullptr, 0, 0);
        return Clic(c);
    }

    // A segment from a to b drawn with command 1200; its identifier.
    uint32_t Segment(const XPoint3& a, const XPoint3& b) {
        const uint32_t nombre = Params().fNombre.Get();
        Params().fNombre.Set(1u);
        Outil<FonctionT>(1200);
        Clic(a);
        Clic(b);
        Params().fNombre.Set(nombre);
        const std::vector<struct Seg> s = Segments();
        return s.empty() ? 0 : s.back().id;
    }

    // The live segments, in identifier order.
    std::vector<struct Seg> Segments() {
        std::vector<struct Seg> out;
        for (uint32_t id = 1; id <= base->GetNbElem(); ++id) {
            ElemBase* e = base->GetElem(id);
            if (e == nullptr || e->Is(ElemFlag::kMort) || e->GetType() != ElemType::kSegment3) continue;
            auto* s = static_cast<Segment3*>(e);
            Historique* h = nullptr;
            const uint32_t f = s->HasHistorique() && s->GetHistorique(&h) == 0 ? h->GetNumFonction() : 0;
            out.push_back({id, s->GetPt1(), s->GetPt2(), f});
        }
        base->Unlock();
        return out;
    }
    // The live replay elements.
    std::vector<uint32_t> Actions() {
        std::vector<uint32_t> out;
        for (uint32_t id = 1; id <= base->GetNbElem(); ++id) {
            ElemBase* e = base->GetElem(id);
            if (e != nullptr && !e->Is(ElemFlag::kMort) && e->GetType() == ElemType::kAction) out.push_back(id);
        }
        base->Unlock();
        return out;
    }
    // The bytes the record takes in a document file (its size word).
    uint32_t TailleFichier(uint32_t id) {
        ElemBase* e = base->GetElem(id);
        uint32_t t = ElemFabrique::TailleOrigine(e);
        ::Historique* h = nullptr;
        if (e->HasHistorique() && e->GetHistorique(&h) == 0)
            t += ::Historique::TailleDisque(h->GetNbPntC(), h->GetNbParam());
        base->Unlock();
        return t;
    }
    void Annuler() {
        EXPECT_TRUE((*driver)->Command(10101));
        (*driver)->Drain();
    }

    BaseDD* base = nullptr;
    PreferenceDoc* prefs = nullptr;
    int32_t fPixel = 10;
};

inline void ExpectPt(const XPoint3& p, const XPoint3& q, double tol = 1e-6) {
    EXPECT_NEAR(p.x, q.x, tol);
    EXPECT_NEAR(p.y, q.y, tol);
    EXPECT_NEAR(p.z, q.z, tol);
}

// A circle of radius `rayon` about the origin in the plane z = 0, built
// from its history and added; its identifier.
inline uint32_t CercleCentreRayon(BaseDD* base, double rayon) {
    auto* c = base->Nouveau<Cercle>(2, 1);
    c->IElement3D(base, nullptr);
    Historique* h = nullptr;
    c->GetNewHistorique(&h, Cercle::kCentreRayon, 2, 1);
    const XVecteur3 n(0, 0, 1000);
    const XPoint3 o(0, 0, 0);
    PntC p1, p2;
    p1.Init(&n);
    p2.Init(&o);
    h->SetPntC(p1, 1);
    h->SetPntC(p2, 2);
    h->SetParam(rayon, 1);
    EXPECT_EQ(c->ExecuteHistos(), 0);
    EXPECT_EQ(base->AjouterElement(c, 0, 0), 0);
    const uint32_t id = c->GetID();
    base->Unlock();
    return id;
}
