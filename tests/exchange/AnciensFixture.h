// What the tests of the earlier drawings share: writing and reading a
// file's bytes, and a document's element counts and layer names.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "EchangeFixture.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"

namespace anciens {

inline void Ecrire(const std::filesystem::path& p, const std::vector<uint8_t>& b) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

inline std::vector<uint8_t> Lire(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace anciens

class AnciensFixture : public EchangeFixture {
protected:
    // The number of elements of that type.
    uint32_t Nombre(BaseDD* base, int32_t type) {
        uint32_t n = 0;
        for (uint32_t id = 1; id <= base->GetNbElem(); ++id)
            if (ElemBase* e = base->GetElem(id); e != nullptr && e->GetType() == type)
                ++n;
        base->Unlock();
        return n;
    }
    std::vector<std::string> NomsCalques(BaseDD* base) {
        std::vector<std::string> noms;
        LCalque* l = base->GetListeCalque();
        for (uint32_t n = 1; n <= l->GetNbElem(); ++n) {
            char nom[64] = "";
            l->GetCalque(n)->GetName(nom);
            noms.push_back(nom);
        }
        l->Unlock();
        return noms;
    }
};
