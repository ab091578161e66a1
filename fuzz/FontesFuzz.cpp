// Feeds arbitrary entries to the font table (one a line, as the installed
// families and the stored names give them: "name\r(number)[type]"), builds
// its name lists and asks every lookup of every entry. Whatever the entries,
// no crash or overrun: every name answered ends within its 64 bytes, and a
// too long entry is refused. The same bytes are then read as the table that
// gives the stored font names their installed families ("fonts.txt"): every
// name it keeps is of 1 to 63 characters, every family named.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "DossierBrouillon.h"
#include "elements/Fontes.h"
#include "platform/MiseEnPageTexte.h"
#include "values/EValue.h"

namespace {

void Termine(const char* nom) {
    if (std::memchr(nom, '\0', Fontes::kTailleNom) == nullptr)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fontes fontes;
    fontes.Init();
    if (!fontes.EstPret())
        return 0;
    const std::string texte(reinterpret_cast<const char*>(data), size);
    size_t debut = 0;
    int lignes = 0;
    while (debut < texte.size() && lignes < 512) {
        size_t fin = texte.find('\n', debut);
        if (fin == std::string::npos)
            fin = texte.size();
        const std::string entree = texte.substr(debut, fin - debut);
        const int16_t avant = fontes.GetNbEntrees();
        const int16_t code = fontes.AddInfos(entree.c_str());
        if (code == 0 && std::strlen(entree.c_str()) > size_t(Fontes::kTailleNom - 1))
            std::abort();
        if (code == 0 && fontes.GetNbEntrees() != avant + 1)
            std::abort();
        debut = fin + 1;
        ++lignes;
    }
    fontes.GenerateNamesListe();
    char nom[Fontes::kTailleNom];
    for (int32_t n = 0; n <= fontes.GetNbEntrees() + 1; ++n) {
        int16_t reference = 0, type = 0;
        std::memset(nom, 'x', sizeof nom);
        if (fontes.Get(n, &reference, &type, nom) == 0)
            Termine(nom);
        std::memset(nom, 'x', sizeof nom);
        if (fontes.Get(n, nom) == 0)
            Termine(nom);
        std::memset(nom, 'x', sizeof nom);
        if (fontes.IndToName(n, nom) == 0)
            Termine(nom);
        int16_t ref = 0;
        fontes.IndToRef(n, &ref);
        std::memset(nom, 'x', sizeof nom);
        if (fontes.RefToName(ref, nom) == 0) {
            Termine(nom);
            int16_t encore = 0;
            fontes.NameToRef(nom, &encore);
            EShort indice;
            fontes.NameToInd(nom, &indice);
            fontes.RefToInd(ref, &indice);
        }
    }
    fontes.SupprimeLast();

    static const std::filesystem::path table = DossierBrouillon() / "fonts.txt";
    {
        std::ofstream out(table, std::ios::binary | std::ios::trunc);
        out.write(texte.data(), static_cast<std::streamsize>(texte.size()));
    }
    for (const kiv::platform::CorrespondancePolice& c : kiv::platform::LireTablePolices(table)) {
        if (c.nom.empty() || c.nom.size() > 63)
            std::abort();
        for (const std::string& f : c.familles)
            if (f.empty())
                std::abort();
    }
    return 0;
}
