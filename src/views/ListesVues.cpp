#include "views/ListesVues.h"

#include <cstdio>
#include <string>

#include "database/BaseDD.h"
#include "database/ListeAnnexe.h"
#include "foundation/Alerte.h"
#include "views/DListe.h"
#include "views/EnvListe.h"

namespace {

template <class L>
ListeTrier* Creer(BaseDD*, TKivDoc* owner, int16_t* err) {
    auto* l = new L();
    if (l == nullptr) {
        if (err != nullptr)
            *err = -1;
        return nullptr;
    }
    l->SetProprietaire(owner);
    return l;
}

template <class L>
ListeTrier* Copier(ListeTrier* source) {
    return new L(static_cast<L*>(source));
}

// A document left without drawings gets drawing 1.
int16_t PremierDessin(ListeTrier* list, BaseDD*) {
    auto* l = static_cast<DListe*>(list);
    if (l == nullptr || l->GetNbElem() != 0)
        return 0;
    char name[ElemD::kTailleNom] = {};
    FormaterMessageEntier(kMessagePremierDessin, 1, name, sizeof name);
    return l->AddDListe(name, l->GetProprietaire());
}

int16_t LireAncien(ListeTrier* list, TKivFile* file, uint32_t chunk) {
    auto* l = static_cast<DListe*>(list);
    if (chunk == DListe::kChunk260300)
        return l->ReadListe260300(file);
    if (chunk == DListe::kChunk220405)
        return l->ReadListe220405(file);
    return l->ReadListe(file);
}

}  // namespace

void EnregistrerListesVues() {
    GenreAnnexe env;
    env.tag = EnvListe::kType;
    env.chunk = EnvListe::kChunk;
    env.complet = false;
    env.creer = &Creer<EnvListe>;
    env.copier = &Copier<EnvListe>;
    ListeAnnexe::Enregistrer(Annexe::kEnvTrv, env);

    GenreAnnexe d;
    d.tag = DListe::kType;
    d.chunk = DListe::kChunk;
    d.complet = true;
    d.creer = &Creer<DListe>;
    d.copier = &Copier<DListe>;
    d.postCreer = &PremierDessin;
    d.chunksAnciens[0] = DListe::kChunk260300;
    d.chunksAnciens[1] = DListe::kChunk220405;
    d.lireAncien = &LireAncien;
    ListeAnnexe::Enregistrer(Annexe::kDrawing, d);
}
