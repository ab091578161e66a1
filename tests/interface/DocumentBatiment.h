// A new drawing with the program's dialogs installed and the building
// elements their dialogs edit: blocks, openings with or without a frame,
// frames, 3D accessories (free or from a history) and 2D inserts whose
// content is a small drawing.
#pragma once

#include "DocumentElements.h"
#include "database/PntC.h"
#include "elements/Accessoire2D.h"
#include "elements/Accessoire3D.h"
#include "elements/Bloc.h"
#include "elements/Ouv.h"
#include "interface/BatimentEdit.h"

class DocumentBatiment : public DocumentElements {
protected:
    // A block 4 m along x, 20 cm across, 2.5 m high; its edge-visibility
    // bits as given.
    uint32_t Bloc4m(uint32_t visibilite = Bloc::kVisibiliteInit) {
        const XPoint3 bas[4] = {{0, 0, 0}, {400000, 0, 0}, {400000, 20000, 0}, {0, 20000, 0}};
        const XPoint3 haut[4] = {{0, 0, 250000}, {400000, 0, 250000}, {400000, 20000, 250000}, {0, 20000, 250000}};
        Bloc* b = base->Nouveau<Bloc>();
        b->IBloc(bas, haut, base, nullptr, 0);
        b->VisibiliteOFF(0xFFFFFFFFu);
        b->VisibiliteON(visibilite);
        return Ajouter(b);
    }
    // An opening of 90 by 210 cm in the block; with a frame of entry 1 whose
    // x scale follows the opening when `xAuto`.
    uint32_t Ouverture(uint32_t bloc, bool cadre, bool xAuto = false, uint32_t* idCadre = nullptr) {
        const XPoint3 bas[4] = {{100000, 0, 0}, {190000, 0, 0}, {190000, 20000, 0}, {100000, 20000, 0}};
        const XPoint3 haut[4] = {{100000, 0, 210000}, {190000, 0, 210000}, {190000, 20000, 210000},
                                 {100000, 20000, 210000}};
        Ouv* o = base->Nouveau<Ouv>();
        o->IOuv(bas, haut, base, nullptr, 0, bloc);
        const uint32_t id = Ajouter(o);
        if (cadre) {
            auto* c = base->Nouveau<Accessoire3D>();
            c->IAccessoire(base, nullptr, 1);
            c->FlagON(Accessoire::kCadre);
            if (xAuto)
                c->FlagON(Accessoire3D::kAjusteX);
            c->SetIDPere(id);
            const uint32_t f = Ajouter(c);
            if (idCadre != nullptr)
                *idCadre = f;
        }
        Elem(id)->MiseAJourFamille(0);
        Elem(bloc)->MiseAJourFamille(0);
        return id;
    }
    // A free 3D accessory with a repeat step along x of `pasX`.
    uint32_t AccessoireLibre(double pasX) {
        auto* a = base->Nouveau<Accessoire3D>();
        a->IAccessoire(base, nullptr, 1);
        a->SetPasX(XVecteur3(pasX, 0, 0));
        a->SetNbRep(3, 1);
        return Ajouter(a);
    }
    // A 3D accessory placed by its three vectors (history 1700).
    uint32_t AccessoireParVecteurs() {
        auto* a = base->Nouveau<Accessoire3D>(4, 3);
        a->IAccessoire(base, nullptr, 1);
        Historique* h = nullptr;
        EXPECT_EQ(a->GetNewHistorique(&h, Accessoire3D::kParVecteurs, 4, 3), 0);
        XPoint3 o(1000, 2000, 0);
        const XVecteur3 v[3] = {{1000, 0, 0}, {0, 1000, 0}, {0, 0, 1000}};
        PntC p;
        p.Init(&o);
        h->SetPntC(p, 1);
        for (uint32_t k = 0; k < 3; ++k) {
            PntC q;
            q.Init(&v[k]);
            h->SetPntC(q, k + 2);
        }
        for (uint32_t k = 1; k <= 3; ++k)
            h->SetParam(0.0, k);
        EXPECT_EQ(a->ExecuteHistos(), 0);
        return Ajouter(a);
    }
    // A 2D insert of no library entry at `facteur`, at `origine`; its
    // content is a segment from (100000, 100000) to (300000, 200000).
    uint32_t Insert(double facteur, XPoint3 origine = {0, 0, 0}) {
        Accessoire2D* a = Accessoire2D::Nouveau(*base, false);
        a->IAccessoire2D(base, nullptr, 0, 0);
        a->SetEchelle(facteur);
        a->SetOrigine(origine);
        const uint32_t id = Ajouter(a);
        auto* acc = E<Accessoire2D>(id);
        if (BaseDD* contenu = acc->GetAccBase()) {
            auto* s = contenu->Nouveau<Segment3>();
            s->ISegment3(XPoint3(100000, 100000, 0), XPoint3(300000, 200000, 0), contenu, nullptr);
            EXPECT_EQ(contenu->AjouterElement(s, 0, 0), 0);
            contenu->Unlock();
        }
        E<Accessoire2D>(id)->CalculEncombrement();
        return id;
    }

    static XPoint3 Centre(ElemBase* e) {
        XPoint3 a, b;
        e->GetEncombrement(&a, &b);
        return XPoint3((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
    }
    static XVecteur3 Etendue(ElemBase* e) {
        XPoint3 a, b;
        e->GetEncombrement(&a, &b);
        return b - a;
    }
};
