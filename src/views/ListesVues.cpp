/*
 * Describes two side lists to the database, the drawings and the saved view states, by filling a
 * GenreAnnexe record for each with tags and function pointers. The database then works on them
 * through ListeTrier pointers, and the functions here cast back to the concrete list, so each
 * function must stay registered under the kind it casts to. Two of them replace planes with
 * non-finite coordinates by the horizontal plane through the origin.
 */
#include "views/ListesVues.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "database/BaseDD.h"
#include "database/ListeAnnexe.h"
#include "foundation/Alerte.h"
#include "views/DListe.h"
#include "views/EnvListe.h"

namespace {

// Makes an empty list of type L tied to its document. On success err is left as the caller set it.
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

// The cast is unchecked: source must really be an L, which holds as long as the function is
// registered with L's own tag.
template <class L>
ListeTrier* Copier(ListeTrier* source) {
    return new L(static_cast<L*>(source));
}

// A document left without drawings gets drawing 1.
int16_t PremierDessin(ListeTrier* list, BaseDD*) {
    // Returns 0 without adding anything when there is no list or it already has a drawing, so a
    // second call does not add another.
    auto* l = static_cast<DListe*>(list);
    if (l == nullptr || l->GetNbElem() != 0)
        return 0;
    char name[ElemD::kTailleNom] = {};
    FormaterMessageEntier(kMessagePremierDessin, 1, name, sizeof name);
    return l->AddDListe(name, l->GetProprietaire());
}

// Picks the reader by chunk. Both older identifiers must also be listed in chunksAnciens at
// registration; any other chunk goes to the current reader.
int16_t LireAncien(ListeTrier* list, TKivFile* file, uint32_t chunk) {
    auto* l = static_cast<DListe*>(list);
    if (chunk == DListe::kChunk260300)
        return l->ReadListe260300(file);
    if (chunk == DListe::kChunk220405)
        return l->ReadListe220405(file);
    return l->ReadListe(file);
}

// A plane that a view cannot use: a coordinate of its origin or normal that
// is infinite or undefined.
bool PlanIncorrect(const XPoint3& origine, const XVecteur3& normale) {
    // isfinite is false for infinities and NaN alike; one such value among the six is enough.
    for (double c : {origine.x, origine.y, origine.z, normale.x, normale.y, normale.z})
        if (!std::isfinite(c))
            return true;
    return false;
}

const XPoint3 kOrigine(0, 0, 0);
const XVecteur3 kVerticale(0, 0, 1);

void TailleDessin(ElemListe* record, int32_t taille) { static_cast<ElemD*>(record)->SetTailleElem(taille); }

// Resets the plane of every drawing and of every saved state that cannot be
// used, with one report line each; the list is then modified.
void CorrigerPlansDessins(ListeTrier* list, std::FILE* rapport) {
    auto* l = static_cast<DListe*>(list);
    // The lock state is noted before any drawing is fetched, so that a list locked by the caller
    // is still locked on return.
    const bool verrouillee = l->IsLocked();
    bool change = false;
    // Identifiers start at 1, hence the inclusive upper bound.
    for (uint32_t id = 1; id <= l->GetNbElem(); ++id) {
        ElemD* d = l->GetDessin(id);
        if (d == nullptr || !PlanIncorrect(d->GetPlan().fOrigine, d->GetPlan().fNormal))
            continue;
        // Working on a copy keeps the plane's other fields; only origin and normal are replaced.
        XPlan plan = d->GetPlan();
        plan.fOrigine = kOrigine;
        plan.fNormal = kVerticale;
        d->SetPlan(plan);
        change = true;
        if (rapport != nullptr)
            std::fprintf(rapport, "ElemD (%ld) plan incorrect\n", static_cast<long>(id));
    }
    if (!verrouillee)
        l->Unlock();
    // Marked once after the loop, however many planes were reset, and not at all when every plane
    // was usable.
    if (change)
        l->Modified(1);
}

// Same course as for the drawings, except that a saved state takes its origin and normal directly
// in one call.
void CorrigerPlansEnv(ListeTrier* list, std::FILE* rapport) {
    auto* l = static_cast<EnvListe*>(list);
    const bool verrouillee = l->IsLocked();
    bool change = false;
    for (uint32_t id = 1; id <= l->GetNbElem(); ++id) {
        EnvironnementTrv* e = l->GetEnv(id);
        if (e == nullptr || !PlanIncorrect(e->GetOriginePlan(), e->GetNormalePlan()))
            continue;
        e->SetPlanTravail(kOrigine, kVerticale);
        change = true;
        if (rapport != nullptr)
            std::fprintf(rapport, "EnvironnementTrv (%ld) plan TRV incorrect\n", static_cast<long>(id));
    }
    if (!verrouillee)
        l->Unlock();
    if (change)
        l->Modified(1);
}

}  // namespace

void EnregistrerListesVues() {
    GenreAnnexe env;
    env.tag = EnvListe::kType;
    env.chunk = EnvListe::kChunk;
    env.complet = false;
    env.creer = &Creer<EnvListe>;
    env.copier = &Copier<EnvListe>;
    env.corrigerPlans = &CorrigerPlansEnv;
    ListeAnnexe::Enregistrer(Annexe::kEnvTrv, env);

    // Unlike the view states, drawings also have a post-creation step, two older chunk formats and
    // a size setter.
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
    d.fixerTaille = &TailleDessin;
    d.corrigerPlans = &CorrigerPlansDessins;
    ListeAnnexe::Enregistrer(Annexe::kDrawing, d);
}

void RetirerListesVues() {
    ListeAnnexe::Retirer(Annexe::kEnvTrv);
    ListeAnnexe::Retirer(Annexe::kDrawing);
}
