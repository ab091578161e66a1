/*
 * Keeps one converter pointer for the whole program, null until installed, and turns drawing
 * contexts into their DessinPers through it.
 */
#include "perspective/DessinPers.h"

namespace {
ConvertisseurDessinPers gConvertisseur = nullptr;
}

void SetConvertisseurDessinPers(ConvertisseurDessinPers convertisseur) {
    gConvertisseur = convertisseur;
}

ConvertisseurDessinPers GetConvertisseurDessinPers() {
    return gConvertisseur;
}

DessinPers* ContextePers(TDessin* dessin) {
    return dessin != nullptr && gConvertisseur != nullptr ? gConvertisseur(dessin) : nullptr;
}
