// What the accessory library lists need of the documents: reading a library
// document into a database of its own, the document's file and database,
// its parameters and drawing, and opening a library as a document window.
// Installed at launch.
#pragma once

#include "elements/BddListe.h"

class ServicesBddListeKiv : public BddListeServices {
public:
    // Reads the library through the database's detached reader: the
    // reader's failure is the answer, and nothing read in part is kept.
    int16_t ChargerBibliotheque(const TFileName& file, BaseDD** base) override;
    bool FichierDocument(TKivDoc* document, TFileName& file) override;
    // The application preferences' choice for 3D-object and frame lists,
    // or for 2D-drawing lists.
    int16_t CheminNouvelleEntree(uint32_t quoi) override;
    BaseDD* GetBaseDocument(TKivDoc* document) override;
    // The document's open library palette of that number shows its list
    // and preview again.
    void MiseAJourPalette(TKivDoc* document, int16_t palette, int32_t value) override;
    void RetourOutilRepos(TKivDoc* document) override;
    void OublierBibliothequeParDefaut(TKivDoc* document, uint32_t quoi) override;
    void Tracer(TKivDoc* document, int16_t niveau) override;
    // The entry's dialog belongs to the palettes and dialogs above the
    // application; without it the answer asks nothing.
    uint32_t QuestionEntree(TKivDoc* document, const char* nomCourt, const char* chemin) override;
    // Opens the library as a document window once the current event is done.
    int16_t OuvrirDocument(const TFileName& file) override;
};

ServicesBddListeKiv& GetServicesBddListeKiv();
