// A database with the element kinds, the style lists, a fixed-advance text
// layout and the application preferences (their unit list gives the units
// of dimension texts), helpers that build dimensions the way the tools do,
// and a visitor that records what a dimension draws.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseTextes.h"
#include "database/ProcAction.h"
#include "elements/CotationA.h"
#include "elements/CotationL.h"
#include "elements/StyleCotation.h"
#include "values/PreferenceApp.h"
#include "values/Unite.h"

namespace elemtest {

// What a dimension sends to a visitor: segments, arcs and texts apart.
class Releve : public ProcAction {
public:
    struct Txt {
        XPoint3 origine;
        XVecteur3 hauteur;
        XVecteur3 largeur;
        std::string texte;
    };
    std::vector<std::pair<XPoint3, XPoint3>> segments;
    std::vector<std::vector<XPoint3>> arcs;
    std::vector<Txt> textes;
    std::vector<uint32_t> couleurs;

    int16_t ActionPlume(uint32_t, uint32_t, uint32_t c, uint32_t) override {
        couleurs.push_back(c);
        return 0;
    }
    int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
        segments.emplace_back(a, b);
        return 0;
    }
    int16_t ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) override {
        arcs.push_back({a, b, c});
        return 0;
    }
    int16_t ActionCer(const XPoint3&, const XPoint3&, const XPoint3&) override { return 0; }
    int16_t ActionTxt(const XPoint3& o, const XVecteur3& h, const XVecteur3& w, double, double,
                      const char* t) override {
        textes.push_back({o, h, w, t});
        return 0;
    }
};

class BaseCotations : public BaseTextes {
protected:
    void SetUp() override {
        ASSERT_EQ(prefs.InitPreference(), 0);
        gPref = &prefs;
        BaseTextes::SetUp();
    }
    void TearDown() override {
        BaseTextes::TearDown();
        gPref = nullptr;
    }

    SCotListe* StylesCot() { return static_cast<SCotListe*>(base->GetListeStyleCot()); }
    // A new dimension style; its identifier.
    uint32_t StyleCot(uint16_t flag, double taille = 15000.0, int16_t ext1 = 0, int16_t ext2 = 1) {
        const uint32_t id = StylesCot()->AddStyleCotation(0, "Test", 6, ext1, ext2, taille, flag);
        StylesCot()->Unlock();
        EXPECT_NE(id, 0u);
        return id;
    }
    // The value written by the database's length unit.
    std::string Ecrit(double v) { return base->GetUniteLongeur()->NumToPouce(v); }

    // A linear dimension of n sub-dimensions (texts "^0") from a history,
    // replayed and added whatever the code (in *code).
    uint32_t Lineaire(uint32_t fonction, uint32_t n, const std::vector<Pnt>& points, int16_t* code,
                      uint32_t style = 1, uint32_t place = 0) {
        CotationL* c = CotationL::Nouveau(*base, place != 0 ? place : n, uint32_t(points.size()), 0);
        EXPECT_NE(c, nullptr);
        EXPECT_EQ(c->ICotationL(base.get(), nullptr, n), 0);
        c->SetStyleIndex(style);
        c->SetTexte(0, "^0");
        Historique* h = nullptr;
        EXPECT_EQ(c->GetNewHistorique(&h, fonction, uint32_t(points.size()), 0), 0);
        for (size_t i = 0; i < points.size(); ++i)
            h->SetPntC(points[i].Construire(), uint32_t(i + 1));
        *code = c->ExecuteHistos();
        return AjouterCot(c);
    }
    // A free linear dimension along x from `origine` with these lengths.
    uint32_t Chaine(XPoint3 origine, const std::vector<double>& longueurs, uint32_t style = 1,
                    XVecteur3 direction = {1, 0, 0}) {
        CotationL* c = CotationL::Nouveau(*base, uint32_t(longueurs.size()));
        EXPECT_NE(c, nullptr);
        EXPECT_EQ(c->ICotationL(base.get(), nullptr, uint32_t(longueurs.size())), 0);
        c->SetStyleIndex(style);
        c->SetCotation(origine, origine + direction * 1000.0, {0, 0, 1}, -1);
        c->Init2(-500.0);
        for (size_t i = 0; i < longueurs.size(); ++i)
            c->Init3(uint32_t(i + 1), longueurs[i], -500.0 - double(i), nullptr, "^0");
        return AjouterCot(c);
    }
    // An angular dimension from history 1508 (vertex, first side point,
    // second side point, radius point, text position), replayed and added.
    uint32_t Angulaire(XPoint3 a, XPoint3 b, XPoint3 p, XPoint3 d, int16_t* code, uint32_t style = 9) {
        CotationA* c = base->Nouveau<CotationA>(6, 0);
        EXPECT_NE(c, nullptr);
        c->ICotationA(base.get(), nullptr);
        c->SetStyleIndex(style);
        c->SetTexte("^0");
        Historique* h = nullptr;
        EXPECT_EQ(c->GetNewHistorique(&h, CotationA::kAngle, 6, 0), 0);
        const std::vector<Pnt> pts = {Pnt::Vecteur({0, 0, 1}), Pnt::Libre(a), Pnt::Libre(b),
                                      Pnt::Libre(p),          Pnt::Libre(d), Pnt::Libre(d)};
        for (size_t i = 0; i < pts.size(); ++i)
            h->SetPntC(pts[i].Construire(), uint32_t(i + 1));
        *code = c->ExecuteHistos();
        return AjouterCot(c);
    }
    CotationL* CL(uint32_t id) {
        auto* c = static_cast<CotationL*>(base->GetElem(id));
        base->Unlock();
        return c;
    }
    CotationA* CA(uint32_t id) {
        auto* c = static_cast<CotationA*>(base->GetElem(id));
        base->Unlock();
        return c;
    }
    static Releve Explose(ElemBase* e) {
        Releve r;
        e->DoExplosion(r);
        return r;
    }

    PreferenceApp prefs;

private:
    uint32_t AjouterCot(ElemBase* e) {
        EXPECT_EQ(base->AjouterElement(e, 0, 0), 0);
        const uint32_t id = e->GetID();
        base->Unlock();
        return id;
    }
};

}  // namespace elemtest
