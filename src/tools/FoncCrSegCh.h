// The chain of segments: one vertex per click, built with mitred corners by
// a double click on the last vertex, or when the tool is replaced while a
// chain is open.
#pragma once

#include <vector>

#include "database/PntC.h"
#include "tools/FoncCrSeg.h"

class FoncCrSegCh : public FoncCrSeg {
public:
    explicit FoncCrSegCh(int16_t commande = 1201);

    void DoBeforeDelete(int16_t prochaine) override;
    void Reticule(XPoint3& curseur) override;
    int16_t Do() override;

    size_t GetNbSommets() const { return fSommets.size(); }

private:
    void Construire();

    std::vector<PntC> fSommets;  // the clicked vertices
};
