// The selection and manipulation tools as the program has them: walls and
// segments built by their tools, presses, moves and releases given as
// snapped points to the active tool, and the selection read back.
#pragma once

#include <algorithm>
#include <vector>

#include "database/ElemFabrique.h"
#include "tools/FoncManipulation.h"
#include "tools/FoncSelect.h"
#include "tools/MurHarness.h"
#include "values/ProjParam.h"

class SelectionHarness : public MurHarness {
protected:
    void SetUp() override {
        MurHarness::SetUp();
        // As a new document has it: moved histories are replayed at once.
        prefs->fPrefSnap->fSwitch[PrefSnap::kAutoHist] = 1;
    }
    SelectParam& Sel() { return *prefs->fSelectParam; }

    // The cursor's snapped point at p (pixel `px`), as the document sets it
    // before every move, press and release.
    void Curseur(const XPoint3& p, CLongPoint_AC px, uint32_t id = 0) {
        InterfaceFonction* t = doc->FonctionActive();
        PntC c;
        c.Init(&p);
        if (id != 0) c.Init(ePointNumero, &p, id, 1, 0, 0, nullptr, 0, 0);
        t->fPointVue = px;
        t->SetLastPntS(XPoint2(px.h, px.v), c, base, nullptr);
        t->fPointCourant = p;
    }
    int16_t Presse(const XPoint3& p, CLongPoint_AC px, uint32_t id = 0) {
        Curseur(p, px, id);
        InterfaceFonction* t = doc->FonctionActive();
        t->fClicPrecedent = t->fDernierClic;
        t->fDernierClic = p;
        return t->DoMouseDown();
    }
    void Bouge(const XPoint3& p, CLongPoint_AC px) {
        Curseur(p, px);
        XPoint3 q = p;
        doc->FonctionActive()->Reticule(q);
    }
    int16_t Relache(const XPoint3& p, CLongPoint_AC px) {
        Curseur(p, px);
        return doc->FonctionActive()->DoMouseUp();
    }
    // A press and a release at p with the keys given.
    void Pointer(const XPoint3& p, kiv::qt::Modifiers m = {}, uint32_t id = 0) {
        kiv::qt::InputState::Get().SetModifiers(m);
        fPixel += 30;
        Presse(p, {fPixel, fPixel}, id);
        Relache(p, {fPixel, fPixel});
        kiv::qt::InputState::Get().Reset();
    }
    // A drag from p to q through the middle; the release at q.
    void Glisser(const XPoint3& p, const XPoint3& q, kiv::qt::Modifiers m = {}) {
        kiv::qt::InputState::Get().SetModifiers(m);
        fPixel += 30;
        Presse(p, {fPixel, fPixel});
        const XPoint3 milieu((p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2);
        Bouge(milieu, {fPixel + 20, fPixel + 20});
        Bouge(q, {fPixel + 40, fPixel + 40});
        Relache(q, {fPixel + 40, fPixel + 40});
        kiv::qt::InputState::Get().Reset();
    }

    bool Selectionne(uint32_t id) {
        ElemBase* e = base->GetElem(id);
        const bool s = e != nullptr && e->Is(ElemFlag::kSelection);
        base->Unlock();
        return s;
    }
    // The selected live elements, in identifier order.
    std::vector<uint32_t> Selection() {
        std::vector<uint32_t> out;
        for (uint32_t id = 1; id <= base->GetNbElem(); ++id) {
            ElemBase* e = base->GetElem(id);
            if (e != nullptr && !e->Is(ElemFlag::kMort) && e->Is(ElemFlag::kSelection)) out.push_back(id);
        }
        base->Unlock();
        return out;
    }
    void Selectionner(std::initializer_list<uint32_t> ids) {
        for (uint32_t id : ids) {
            base->GetElem(id)->FlagON(ElemFlag::kSelection);
            base->Unlock();
        }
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
    std::string Message() { return (*driver)->MessageLine(doc); }
    // The segment as (first end, second end).
    std::pair<XPoint3, XPoint3> Bouts(uint32_t id) {
        for (const auto& s : Segments())
            if (s.id == id) return {s.a, s.b};
        return {};
    }
};
