// Feeds arbitrary bytes to the readers of the layer session file (replacing
// and adding) and of the layer set-up file. Whatever the bytes, reading
// ends, never crashes or overruns; every layer keeps a state of 1 to 3 and a
// name within its field; the layers written back as a session file read
// again line for line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "database/ECalque.h"
#include "database/EReglageCalque.h"
#include "interface/FichierCalques.h"

namespace {

void Verifier(LCalque& calques) {
    for (uint32_t id = 1; id <= calques.GetNbElem(); ++id) {
        ECalque* c = calques.GetCalque(id);
        if (c == nullptr)
            std::abort();
        char nom[ECalque::kTailleNom + 8];
        std::memset(nom, 'x', sizeof nom);
        c->GetName(nom);
        if (std::memchr(nom, '\0', ECalque::kTailleNom) == nullptr || c->GetState() < 1 ||
            c->GetState() > 3)
            std::abort();
    }
    calques.Unlock();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* texte = reinterpret_cast<const char*>(data);
    LCalque calques;
    calques.IListe(LCalque::kTag, nullptr, 10);
    calques.AddECalque("Fuzz");
    for (const bool ajout : {false, true}) {
        const uint32_t avant = calques.GetNbElem();
        const LectureSessionCalques lu = LireSessionCalques(calques, texte, size, ajout);
        if (lu.ajoutes > lu.lus || calques.IsLocked() || calques.GetNbElem() != avant + lu.ajoutes)
            std::abort();
        Verifier(calques);
    }
    const std::string ecrit = EcrireSessionCalques(calques, "fuzz");
    LCalque relue;
    relue.IListe(LCalque::kTag, nullptr, 10);
    if (LireSessionCalques(relue, ecrit.data(), ecrit.size(), false).lus != calques.GetNbElem())
        std::abort();
    Verifier(relue);

    LReglageCalque reglages;
    reglages.IListe(LReglageCalque::kTag, nullptr, 0);
    const int32_t n = LireReglagesCalques(&calques, reglages, texte, size);
    if ((n < 0 && reglages.GetNbElem() != 0) || (n >= 0 && reglages.GetNbElem() != static_cast<uint32_t>(n)) ||
        reglages.IsLocked())
        std::abort();
    for (uint32_t id = 1; id <= reglages.GetNbElem(); ++id) {
        auto* r = static_cast<EReglageCalque*>(reglages.GetElement(id));
        char nom[EReglageCalque::kTailleNom + 32];
        r->GetName(nom);
        if (std::strlen(nom) > 31 && std::strcmp(nom, "UnNamed Layer Setting") != 0)
            std::abort();
    }
    reglages.Unlock();
    return 0;
}
