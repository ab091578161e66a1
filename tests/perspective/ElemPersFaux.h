// A small element of the tests' own for perspective runs: a box, a size
// estimate for its segments, and perspective operations that count their
// calls and place segments in the run's current result group. The run
// benchmark uses it too.
#pragma once

#include <cstdint>

#include "database/BaseDD.h"
#include "database/Element3D.h"
#include "database/KbArret.h"
#include "perspective/CreePers.h"
#include "perspective/PersGroupe.h"
#include "perspective/PersSeg.h"
#include "perspective/PrmPers.h"

class ElemPersFaux : public Element3D {
public:
    ElemPersFaux() { taille = tailleMax = sizeof(ElemPersFaux); }

    int32_t GetType() override { return 0x7E50; }
    // The box the test gave stays the element's box.
    int16_t CalculEncombrement() override {
        FlagOFF(ElemFlag::kBoiteACalculer);
        return 1;
    }

    int32_t GetTailleSeg() override { return tailleSeg; }
    // Its segments when the run asks for segments, and one result group.
    int32_t GetTailleObj(PrmPers& prm) override {
        const int64_t n = (prm.IsSeg() ? int64_t{tailleSeg} : 0) + PersGroupe::EvalueTaille();
        return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
    }
    int32_t GetTailleVolume() override { return 0; }
    int32_t GetTailleMasque() override { return 0; }
    int16_t CreeVolume(PrmPers&) override {
        ++nbVolume;
        return 0;
    }
    int16_t CreeMasque(PrmPers& prm) override {
        ++nbMasque;
        if (pierre)
            prm.SetObsInStone();
        return 0;
    }
    int16_t CreeObj(PrmPers& prm) override {
        ++nbObj;
        Attribut a;
        a.SetEpais(2);
        for (int32_t k = 0; k < nbSeg && prm.GetObjet() != nullptr; ++k)
            prm.GetObjet()->AjouteSeg(XPoint3(k * 100, 0, 0), XPoint3(k * 100, 1000, 0), a);
        if (arret)
            gKbArretStop = 1;
        return 0;
    }
    // The family walk with the result visitor, as every element kind does.
    int16_t FCreeObj(PrmPers& prm, unsigned char tous) override {
        CreePersObj v;
        v.Init(tous);
        DoFamillePK(prm, v);
        return 0;
    }

    int32_t tailleSeg = 1000;  // the estimate of its segments
    int32_t nbSeg = 1;         // segments it places
    bool arret = false;        // asks for a stop once placed
    bool pierre = false;       // its mask finds the observer inside it
    int32_t nbVolume = 0;
    int32_t nbMasque = 0;
    int32_t nbObj = 0;
};
