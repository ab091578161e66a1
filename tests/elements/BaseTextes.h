// A database with the element kinds and the style lists, a text layout of
// fixed advance (each character half the size wide), and helpers that make
// text styles and texts.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "BaseElements.h"
#include "elements/StyleTexte.h"
#include "elements/StylesAnnexes.h"
#include "elements/Texte.h"
#include "fakes/MiseEnPageFake.h"

namespace elemtest {

class BaseTextes : public BaseElements {
protected:
    void SetUp() override {
        ASSERT_TRUE(kiv::elements::EnregistrerListesStyles());
        BaseElements::SetUp();
    }
    void TearDown() override {
        BaseElements::TearDown();
        kiv::elements::RetirerListesStyles();
    }

    STxtListe* Styles() { return static_cast<STxtListe*>(base->GetListeStyleTxt()); }
    // A new style of those values (never an existing one); its identifier.
    uint32_t Style(double hauteur, double interligne, double ratio = 1.0,
                   const char* police = "Times") {
        const uint32_t id = Styles()->AddStyleTexte(0, "Test", hauteur, interligne, ratio, 0, 1, 1,
                                                    police, "Times New Roman");
        Styles()->Unlock();
        EXPECT_NE(id, 0u);
        return id;
    }
    StyleTexte* StyleDe(uint32_t id) {
        StyleTexte* s = Styles()->GetStyle(id);
        Styles()->Unlock();
        return s;
    }

    // A free text of those values, added; its identifier.
    uint32_t NouveauTexte(const std::u16string& chaine, XPoint3 o, XVecteur3 h, XVecteur3 w,
                          uint32_t style, int16_t attache = 0, bool hauteurPropre = false) {
        Texte* t = base->Nouveau<Texte>();
        EXPECT_NE(t, nullptr);
        t->IElemBase(base.get(), nullptr);
        t->SetTexte(chaine);
        t->SetOrigine(o);
        t->SetVecHauteur(h);
        t->SetVecLargeur(w);
        t->SetStyleIndex(style);
        t->SetAttachPt(attache);
        t->SetFlag(Texte::kHauteurPropre, hauteurPropre);
        EXPECT_EQ(base->AjouterElement(t, 0, 0), 0);
        const uint32_t id = t->GetID();
        base->Unlock();
        return id;
    }
    Texte* Txt(uint32_t id) {
        Texte* t = static_cast<Texte*>(base->GetElem(id));
        base->Unlock();
        return t;
    }

    MiseEnPageFake mise;
};

}  // namespace elemtest
