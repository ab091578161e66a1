// The side lists of a database whose records belong to the subsystems above
// it: text, dimension and hatch styles (drafting elements), the three
// accessory library lists (building elements), the named cut settings
// (perspective engine), the saved view states and the named drawings (views).
//
// The database holds each of them through a ListeTrier pointer in a fixed
// slot and never includes the library that defines it. What it does with a
// list goes through the kind registered for that slot:
//
//   - creer      builds a new list for a database, already holding its
//                defaults (the eight text styles, the cut "Standard", ...),
//                its records owned by `owner`; null when it cannot be made
//                (the code in `err`).
//   - copier     builds a copy of a list of this kind (the copy constructor
//                of the kind's list); null on failure.
//   - ajouterCopie  (optional) adds to `dest` a copy of record n of `source`,
//                reusing an equal record, and answers its identifier (0 when
//                n does not exist): CopyStyle...FromBase.
//   - postCreer  (optional) runs once the new document is made
//                (BaseDD::DoPostCreate): the first named drawing.
//   - baseBibliotheque, enregistrerDocument (optional, library lists): the
//                nested database of entry n, and registering a document's
//                own file as an entry.
//   - fixerTaille (optional, named drawings) gives a record its size total,
//                the sum of the record sizes of the elements carrying its
//                flag: MAJListeElemD.
//   - corrigerPlans (optional, named drawings and saved view states) resets
//                every plane of the list's records that holds an infinite
//                or undefined coordinate to the origin and the normal
//                (0, 0, 1), writing one line each to the consistency report
//                when there is one (`rapport` may be null): CleanUp.
//
// Reading and writing go through the list's own virtual ReadListe and
// WriteListe (tag = the kind's chunk tag); a kind whose older chunks are read
// by other readers (named drawings 'DLS3', 'DLS4') names them in
// `chunksAnciens` with `lireAncien`.
//
// `complet` says whether a database made without its full set of lists (a
// library database) still creates this one: the view states and the styles
// are always created, the libraries, named drawings and cuts only for a
// complete database.
//
// The higher libraries register their kinds at launch, before the first
// database is made:
//
//     GenreAnnexe g;
//     g.tag = FourCC("TEXT"); g.chunk = FourCC("STX1");
//     g.creer = &CreerSTxtListe; g.copier = &CopierSTxtListe;
//     ListeAnnexe::Enregistrer(Annexe::kStyleTxt, g);
//
// Databases made before a kind is registered simply hold no list in that
// slot; every user of a slot checks for null.
#pragma once

#include <cstdint>
#include <cstdio>

class BaseDD;
class ElemListe;
class ListeTrier;
class TKivDoc;
class TKivFile;

// The slots, in the order DoToAllListe walks them (the layer and
// layer-setting lists, which the database defines itself, are walked in
// between: see BaseDD::DoToAllListe).
enum class Annexe : int {
    kEnvTrv = 0,    // saved view states, 'ENVI', chunk 'ENV1'
    kCoupe,         // named cut settings, 'COUP', chunk 'CUT2'
    kAcc3,          // 3D accessory libraries, 'ACC3', chunk 'ACC1'
    kHui,           // door and window frame libraries, 'HUI3', chunk 'HUI1'
    kAcc2,          // 2D accessory libraries, 'ACC2', chunk 'AC21'
    kStyleCot,      // dimension styles, 'COTA', chunk 'SCO1'
    kStyleTxt,      // text styles, 'TEXT', chunk 'STX1'
    kDrawing,       // named drawings, 'DRAW', chunk 'DLS5'
    kHachure,       // hatch styles, 'HACH', chunk 'HAC1'
};
inline constexpr int kNbAnnexes = 9;

struct GenreAnnexe {
    using Creer = ListeTrier* (*)(BaseDD* base, TKivDoc* owner, int16_t* err);
    using Copier = ListeTrier* (*)(ListeTrier* source);
    using AjouterCopie = uint32_t (*)(ListeTrier* dest, ListeTrier* source, uint32_t n);
    using PostCreer = int16_t (*)(ListeTrier* list, BaseDD* base);
    using BaseBibliotheque = BaseDD* (*)(ListeTrier* list, uint32_t n);
    using EnregistrerDocument = int32_t (*)(ListeTrier* list, TKivDoc* document);
    using LireAncien = int16_t (*)(ListeTrier* list, TKivFile* file, uint32_t chunk);
    using FixerTaille = void (*)(ElemListe* record, int32_t taille);
    using CorrigerPlans = void (*)(ListeTrier* list, std::FILE* rapport);

    uint32_t tag = 0;      // the list's type tag
    uint32_t chunk = 0;    // the chunk tag it is written under
    bool complet = false;  // created only for a complete database
    Creer creer = nullptr;
    Copier copier = nullptr;
    AjouterCopie ajouterCopie = nullptr;
    PostCreer postCreer = nullptr;
    BaseBibliotheque baseBibliotheque = nullptr;
    EnregistrerDocument enregistrerDocument = nullptr;
    uint32_t chunksAnciens[2] = {0, 0};
    LireAncien lireAncien = nullptr;
    FixerTaille fixerTaille = nullptr;
    CorrigerPlans corrigerPlans = nullptr;
};

class ListeAnnexe {
public:
    // Installs the kind of a slot (replacing any); false without `creer`
    // and `copier`.
    static bool Enregistrer(Annexe slot, const GenreAnnexe& genre);
    static void Retirer(Annexe slot);
    // The kind of a slot; null when none is registered.
    static const GenreAnnexe* Genre(Annexe slot);
    // The slot whose kind is written or read under `chunk` (its current or
    // an older chunk tag); false when none.
    static bool SlotDuChunk(uint32_t chunk, Annexe* slot);
};
