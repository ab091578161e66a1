// A text layout of fixed advance for the core's tests: every character is
// `avance` times the size wide (half the size unless set), fonts come from
// a menu the test gives with their numbers, ascent and descent are fixed,
// and every layout is counted. Installed for the object's lifetime.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/MiseEnPageTexte.h"

class MiseEnPageFake : public kiv::platform::MiseEnPageAvanceFixe {
public:
    MiseEnPageFake() { kiv::platform::SetMiseEnPageTexte(this); }
    ~MiseEnPageFake() override { kiv::platform::SetMiseEnPageTexte(nullptr); }
    MiseEnPageFake(const MiseEnPageFake&) = delete;
    MiseEnPageFake& operator=(const MiseEnPageFake&) = delete;

    std::vector<std::string> menu;
    std::map<std::string, int16_t> numeros;
    double avance = 0.5;
    double ascent = 0.75;  // of the size
    double descent = 0.25;
    int couper = 0;  // layouts made
    std::string dernierePolice;

    std::vector<std::string> MenuPolices() override { return menu; }
    int16_t NumeroPolice(const char* nom) override {
        auto it = numeros.find(nom);
        return it == numeros.end() ? 0 : it->second;
    }
    bool AscentDescent(const char*, int16_t, double taille, double& a, double& d) override {
        a = ascent * taille;
        d = descent * taille;
        return true;
    }
    int32_t Couper(const char16_t* texte, int32_t longueur, const char* nom, int16_t face,
                   double taille, double largeurLigne, kiv::platform::LigneTexte* lignes,
                   int32_t max) override {
        ++couper;
        dernierePolice = nom != nullptr ? nom : "";
        return MiseEnPageAvanceFixe::Couper(texte, longueur, nom, face, taille, largeurLigne,
                                            lignes, max);
    }

protected:
    double Avance(char16_t, double taille) override { return avance * taille; }
};
