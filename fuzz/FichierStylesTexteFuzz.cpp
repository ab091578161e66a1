// Feeds arbitrary bytes to the reader of the text-style file, into a list
// holding one style. Whatever the bytes, reading ends, never crashes or
// overruns; every name stays within its field; the list written back as a
// style file reads again to as many named styles as it holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "elements/StyleTexte.h"
#include "exchange/FichierStylesTexte.h"

namespace {

void Verifier(STxtListe& liste) {
    for (uint32_t id = 1; id <= liste.GetNbElem(); ++id) {
        StyleTexte* s = liste.GetStyle(id);
        if (s == nullptr || std::memchr(s->GetNom(), '\0', StyleTexte::kTailleNom) == nullptr ||
            std::memchr(s->GetPoliceName('M'), '\0', StyleTexte::kTaillePolice) == nullptr ||
            std::memchr(s->GetPoliceName('D'), '\0', StyleTexte::kTaillePolice) == nullptr)
            std::abort();
    }
    liste.Unlock();
}

STxtListe* UnStyle() {
    auto* liste = new STxtListe();
    liste->IListe(STxtListe::kTag, nullptr, 10);
    StyleTexte* s = liste->Construire<StyleTexte>();
    s->IStyleTexte("Fuzz", 250, 1, 1, 0, 1, 0, "Times", "Times New Roman");
    liste->AjouterNouveau();
    liste->Unlock();
    return liste;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    STxtListe* liste = UnStyle();
    const int32_t nommes = kiv::exchange::LireStylesTexte(*liste, reinterpret_cast<const char*>(data), size);
    if (nommes < 0 || liste->IsLocked() || liste->GetNbElem() < 1 ||
        liste->GetNbElem() > static_cast<uint32_t>(nommes > 1 ? nommes : 1))
        std::abort();
    Verifier(*liste);
    const std::string texte = kiv::exchange::EcrireStylesTexte(*liste, "fuzz");
    STxtListe* relue = UnStyle();
    if (kiv::exchange::LireStylesTexte(*relue, texte.data(), texte.size()) !=
        static_cast<int32_t>(liste->GetNbElem()))
        std::abort();
    Verifier(*relue);
    delete relue;
    delete liste;
    return 0;
}
