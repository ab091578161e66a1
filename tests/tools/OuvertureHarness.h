// The opening tools as the program has them: walls built from their
// construction history in a new document, clicks given as snapped points,
// and the openings and frames of the database read back. Lengths are in
// database units (hundredths of a millimetre).
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "elements/Accessoire3D.h"
#include "elements/BddListe.h"
#include "elements/Bloc.h"
#include "elements/Ouv.h"
#include "platform/PosixPath.h"
#include "platform/UserInteraction.h"
#include "tools/FoncCrOuv.h"
#include "tools/SegmentHarness.h"
#include "values/ElemParam.h"
#include "views/TDessin.h"

class OuvertureHarness : public SegmentHarness {
protected:
    // A wall along a-b, centred on it, standing on the height of a and b.
    uint32_t Mur(const XPoint3& a, const XPoint3& b, double largeur = 20000,
                 double hauteur = 250000) {
        Bloc* m = base->Nouveau<Bloc>(3, 7);
        EXPECT_NE(m, nullptr);
        m->IElemBase(base, nullptr);
        Historique* h = nullptr;
        EXPECT_EQ(m->GetNewHistorique(&h, 1000, 3, 7), 0);
        PntC c;
        c.Init(&a);
        h->SetPntC(c, 1);
        c.Init(&b);
        h->SetPntC(c, 2);
        const XVecteur3 z(0, 0, 1000);
        c.Init(&z);
        h->SetPntC(c, 3);
        const double v[] = {largeur, 0, hauteur, 2, 0, 1, 0};
        for (uint32_t i = 0; i < 7; ++i)
            h->SetParam(v[i], i + 1);
        EXPECT_EQ(m->ExecuteHistos(), 0);
        EXPECT_GE(base->AjouterElement(m, 0, 0), 0);
        const uint32_t id = m->GetID();
        base->Unlock();
        return id;
    }

    // The live elements of a type, in identifier order.
    std::vector<uint32_t> DuType(int32_t type) {
        std::vector<uint32_t> out;
        for (uint32_t id = 1; id <= base->GetNbElem(); ++id) {
            ElemBase* e = base->GetElem(id);
            if (e != nullptr && !e->Is(ElemFlag::kMort) && e->GetType() == type)
                out.push_back(id);
        }
        base->Unlock();
        return out;
    }
    std::vector<uint32_t> Ouvertures() { return DuType(ElemType::kOuv); }
    std::vector<uint32_t> Cadres() { return DuType(ElemType::kAccessoire3D); }

    uint32_t Pere(uint32_t id) {
        const uint32_t p = base->GetElem(id)->GetIDPere();
        base->Unlock();
        return p;
    }
    // Value n of the element's history (NaN without one).
    double Valeur(uint32_t id, uint32_t n) {
        Historique* h = nullptr;
        double v = std::nan("");
        if (base->GetElem(id)->GetHistorique(&h) == 0)
            h->GetParam(&v, n);
        base->Unlock();
        return v;
    }
    uint32_t NumFonction(uint32_t id) {
        Historique* h = nullptr;
        const uint32_t f = base->GetElem(id)->GetHistorique(&h) == 0 ? h->GetNumFonction() : 0;
        base->Unlock();
        return f;
    }
    // The opening's extent along x and z.
    struct Boite {
        double x0, x1, z0, z1;
    };
    Boite Etendue(uint32_t id) {
        auto* o = static_cast<Ouv*>(base->GetElem(id));
        Boite b{1e30, -1e30, 1e30, -1e30};
        for (uint32_t k = 0; k < 8; ++k) {
            XPoint3 p;
            o->GetPt8(&p, k);
            b.x0 = std::min(b.x0, p.x);
            b.x1 = std::max(b.x1, p.x);
            b.z0 = std::min(b.z0, p.z);
            b.z1 = std::max(b.z1, p.z);
        }
        base->Unlock();
        return b;
    }

    // A constrained point on numbered point n of element id, as the snap
    // gives it when the cursor is over an opening.
    PntC Sur(uint32_t id, int32_t n) {
        PntC c;
        XPoint3 p;
        base->GetElem(id)->GetPt(&p, uint32_t(n));
        base->Unlock();
        c.Init(ePointNumero, &p, id, n, 0, 0, nullptr, 0, 0);
        return c;
    }
    // The cursor moves onto c: the active tool's rubber band runs there.
    void Survoler(const PntC& c) {
        InterfaceFonction* t = doc->FonctionActive();
        XPoint3 p = c.GetPtStocke();
        c.GetPt(&p, base);
        base->Unlock();
        t->SetLastPntS(XPoint2(fPixel + 3, fPixel + 3), c, base, nullptr);
        t->Reticule(p);
    }
    void Survoler(const XPoint3& p) {
        PntC c;
        c.Init(&p);
        Survoler(c);
    }
    // The release of the active tool at c, at the pixel of the press.
    int16_t Relacher(const PntC& c) {
        InterfaceFonction* t = doc->FonctionActive();
        t->SetLastPntS(XPoint2(fPixel, fPixel), c, base, nullptr);
        return t->DoMouseUp();
    }

    // An opening cut by 1100 at x along the wall; its identifier.
    uint32_t Ouverture(double x) {
        Outil<FoncCrOuv>(1100);
        EXPECT_EQ(Clic(XPoint3(x, 5000, 0)), 0);
        const auto o = Ouvertures();
        return o.empty() ? 0 : o.back();
    }
    // The active opening tool picks opening id under the cursor, then the
    // click.
    int16_t Choisir(uint32_t id) {
        const PntC c = Sur(id, 21);
        Survoler(c);
        return Clic(c);
    }

    // The work plane: horizontal at height z.
    void PlanTravail(double z) {
        DocumentFixture::Vue(doc)->GetDessin()->SetPlanTravail(XPoint3(0, 0, z),
                                                               XVecteur3(0, 0, 1000));
    }

    // A frame library saved as its own document (a box of the given size
    // standing at the origin), as entry 1 of the document's frame list,
    // chosen in the frame settings.
    void Bibliotheque(const XVecteur3& taille) {
        const auto fichier = dir / "cadre.kiv";
        {
            TKivDoc* lib = New();
            ASSERT_NE(lib, nullptr);
            BaseDD* b = lib->GetBase();
            Bloc* k = b->Nouveau<Bloc>();
            const XPoint3 bas[4] = {
                {0, 0, 0}, {taille.x, 0, 0}, {taille.x, taille.y, 0}, {0, taille.y, 0}};
            const XPoint3 haut[4] = {{0, 0, taille.z},
                                     {taille.x, 0, taille.z},
                                     {taille.x, taille.y, taille.z},
                                     {0, taille.y, taille.z}};
            k->IBloc(bas, haut, b, nullptr, 0);
            ASSERT_GE(b->AjouterElement(k, 0, 0), 0);
            b->Unlock();
            b->Modified(1);
            (*driver)->User().ScriptSave(fichier);
            ASSERT_TRUE(lib->SaveAs());
        }
        auto* liste = dynamic_cast<BddListe*>(base->GetHuiListe());
        ASSERT_NE(liste, nullptr);
        TFileName nom;
        nom.IFileName(kiv::platform::FromPosixPath(fichier).c_str(), 0, 0);
        ElemBddListe* e = liste->Construire<ElemBddListe>();
        e->IElemBddListe(nom, ElemBddListe::kAbsolu, BddListe::kHui3);
        ASSERT_EQ(liste->AjouterNouveau(), 1u);
        liste->Unlock();
        ASSERT_NE(base->GetHuiBase(1), nullptr);
        prefs->fHuiParam->fHuisserie.Set(1u);
    }

    // Commands go to the drawing itself: a library document may be open in
    // front of it.
    template <class T>
    T* Outil(int16_t commande) {
        doc->DoMenuChoice(commande);
        (*driver)->Drain();
        EXPECT_EQ(doc->ActiveToolCommand(), commande);
        auto* t = dynamic_cast<T*>(doc->FonctionActive());
        EXPECT_NE(t, nullptr) << commande;
        return t;
    }
    void Annuler() {
        doc->DoMenuChoice(10101);
        (*driver)->Drain();
    }

    OuvParam& Reglages() { return *prefs->fOuvParam; }
};
