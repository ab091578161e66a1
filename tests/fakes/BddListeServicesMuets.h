// The library lists' document side with nothing behind it: no document, no
// palette, no question answered; a test or fuzz target overrides the reading
// of libraries (and what else it needs).
#pragma once

#include "elements/BddListe.h"

struct BddListeServicesMuets : BddListeServices {
    int16_t ChargerBibliotheque(const TFileName&, BaseDD**) override { return -1; }
    bool FichierDocument(TKivDoc*, TFileName&) override { return false; }
    int16_t CheminNouvelleEntree(uint32_t) override { return 0; }
    BaseDD* GetBaseDocument(TKivDoc*) override { return nullptr; }
    void MiseAJourPalette(TKivDoc*, int16_t, int32_t) override {}
    void RetourOutilRepos(TKivDoc*) override {}
    void OublierBibliothequeParDefaut(TKivDoc*, uint32_t) override {}
    void Tracer(TKivDoc*, int16_t) override {}
    uint32_t QuestionEntree(TKivDoc*, const char*, const char*) override { return 0; }
    int16_t OuvrirDocument(const TFileName&) override { return 0; }
};
