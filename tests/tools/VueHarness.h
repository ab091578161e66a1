// The view tools as the program has them: the real factory and command
// handlers over a new document, presses and releases given as points with
// the view point the tool sees, the drawing context read back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ListDialogs.h"
#include "tools/SegmentHarness.h"
#include "views/Photo.h"
#include "views/TDessin.h"

// Answers the record dialogs: `confirmer` says whether the user confirms,
// `remplir` edits the fields first.
class DialoguesScriptes : public kiv::platform::ListDialogs {
public:
    bool RenameRecord(TKivDoc*, std::string&, int) override { return false; }
    bool EditRecord(TKivDoc*, int16_t modele, std::string&, int,
                    std::vector<kiv::platform::DialogField>& f) override {
        ++fOuverts;
        fModele = modele;
        if (remplir)
            remplir(f);
        return confirmer;
    }
    bool confirmer = false;
    std::function<void(std::vector<kiv::platform::DialogField>&)> remplir;
    int fOuverts = 0;
    int16_t fModele = 0;
};

class VueHarness : public SegmentHarness {
protected:
    void SetUp() override {
        SegmentHarness::SetUp();
        kiv::platform::SetListDialogs(&dialogues);
        d = doc->GetDessin();
        ASSERT_NE(d, nullptr);
    }
    void TearDown() override {
        kiv::platform::SetListDialogs(nullptr);
        SegmentHarness::TearDown();
    }

    // The command posted from the menu; its tool when it has one.
    InterfaceFonction* Commande(int16_t c) {
        EXPECT_TRUE((*driver)->Command(c)) << c;
        (*driver)->Drain();
        return doc->FonctionActive();
    }
    // A press (or a release) of the active tool at p, seen at view point v
    // (projection-plane coordinates, also its raw point).
    int16_t Appui(const XPoint3& p, const XPoint2& v, bool relache = false) {
        PntC c;
        c.Init(&p);
        return Appui(c, p, v, relache);
    }
    int16_t Appui(const PntC& c, const XPoint3& p, const XPoint2& v, bool relache = false) {
        InterfaceFonction* t = doc->FonctionActive();
        t->SetLastPntS(&v, &c, &p, &v);
        t->fPointCourant = p;
        if (!relache) {
            t->fClicPrecedent = t->fDernierClic;
            t->fDernierClic = p;
        }
        return relache ? t->DoMouseUp() : t->DoMouseDown();
    }
    int16_t Appui(const XPoint3& p) { return Appui(p, d->Projette(p)); }
    // Posted commands run.
    void Attendre() { (*driver)->Drain(); }

    XPoint3 Origine() {
        XPoint3 o;
        XVecteur3 n;
        d->GetPlanTravail(o, n);
        return o;
    }
    XVecteur3 Normale() {
        XPoint3 o;
        XVecteur3 n;
        d->GetPlanTravail(o, n);
        n.Normer(1.0);
        return n;
    }
    void Horizontal(const XPoint3& o = XPoint3(0, 0, 0)) {
        d->SetPlanTravail(o, XVecteur3(0, 0, 1));
    }
    std::pair<int32_t, int32_t> Echelle() {
        XPoint2 o;
        int32_t n = 0, den = 0;
        d->GetEchelle(o, n, den);
        return {n, den};
    }
    XPoint2 Centre() {
        XPoint2 o;
        int32_t n = 0, den = 0;
        d->GetEchelle(o, n, den);
        return o;
    }
    // A parallel view of slot `slot` from `obs` toward `cible`.
    void Vue(uint32_t slot, const XPoint3& cible, const XPoint3& obs) {
        Photo p = d->GetPhoto(slot);
        p.SetCible(cible);
        p.SetObs(obs);
        d->SetPhoto(slot, p);
        d->SelectPhoto(slot);
    }

    DialoguesScriptes dialogues;
    TDessin* d = nullptr;
};

inline void ExpectVec(const XVecteur3& v, const XVecteur3& w, double tol = 1e-6) {
    EXPECT_NEAR(v.x, w.x, tol);
    EXPECT_NEAR(v.y, w.y, tol);
    EXPECT_NEAR(v.z, w.z, tol);
}
