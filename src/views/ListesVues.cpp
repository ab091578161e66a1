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

// Message n with its one integer conversion (%d, %i, %u or %ld) given
// `value`; a text with any other conversion is taken as it stands.
void FormaterMessage(int n, long value, char* out, size_t size) {
    const char* format = GetKivMessage(static_cast<int16_t>(n));
    out[0] = '\0';
    if (format == nullptr)
        return;
    int conversions = 0;
    bool sur = true;
    for (const char* c = format; *c != '\0'; ++c) {
        if (*c != '%')
            continue;
        if (c[1] == '%') {
            ++c;
            continue;
        }
        const char* d = c + 1;
        if (*d == 'l')
            ++d;
        if (*d == 'd' || *d == 'i' || *d == 'u')
            ++conversions;
        else
            sur = false;
        c = d;
    }
    if (sur && conversions == 1) {
        std::string f = format;
        // Every conversion reads a long.
        for (size_t i = 0; (i = f.find('%', i)) != std::string::npos; i += 2) {
            if (f[i + 1] == '%')
                continue;
            if (f[i + 1] != 'l')
                f.insert(i + 1, "l");
            break;
        }
        std::snprintf(out, size, f.c_str(), value);
    } else {
        std::snprintf(out, size, "%s", format);
    }
}

// A document left without drawings gets drawing 1.
int16_t PremierDessin(ListeTrier* list, BaseDD*) {
    auto* l = static_cast<DListe*>(list);
    if (l == nullptr || l->GetNbElem() != 0)
        return 0;
    char name[ElemD::kTailleNom] = {};
    FormaterMessage(kMessagePremierDessin, 1, name, sizeof name);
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
