// Reading the records of a named list's chunk, the tag already read: the
// chunk length, the record count, then the records one after another.
//
// The list is emptied and refilled record by record; a record that fails to
// read is dropped and ends the reading, the records before it stay. The
// header is checked before anything is touched: a negative count, more
// records than the list may hold, or a length that cannot hold the count is
// refused and the list keeps its
// records. No record is read beyond the chunk's end, and a chunk read whole
// leaves the file at its end.
#pragma once

#include <cstdint>

#include "foundation/Liste.h"
#include "foundation/TKivFile.h"
#include "platform/DataFork.h"

struct EnteteListe {
    int32_t nombre = 0;  // record count
    int64_t fin = 0;     // file position of the chunk's end
};

// Reads and checks the length and the count. `minStored` is the fewest
// bytes a record stores, `maxNombre` the most records a list may hold.
inline int16_t LireEnteteListe(TKivFile* file, EnteteListe& entete, int32_t minStored,
                               int32_t maxNombre = INT32_MAX) {
    if (file == nullptr)
        return -1;
    int32_t longueur = 0;
    int16_t err = file->Read(&longueur);
    if (err != 0)
        return err;
    int32_t debut = 0;
    file->GetDataMark(&debut);
    int32_t nombre = 0;
    err = file->Read(&nombre);
    if (err != 0)
        return err;
    if (longueur < 4 || nombre < 0 || nombre > maxNombre ||
        static_cast<int64_t>(nombre) * (minStored < 1 ? 1 : minStored) > static_cast<int64_t>(longueur) - 4)
        return kiv::platform::eofErr;
    entete.nombre = nombre;
    entete.fin = static_cast<int64_t>(debut) + longueur;
    return 0;
}

// True when the file's position has not gone past the chunk's end.
inline bool DansChunk(TKivFile* file, const EnteteListe& entete) {
    int32_t ici = 0;
    file->GetDataMark(&ici);
    return ici <= entete.fin;
}

// After a chunk read whole: moves to its end when records stopped short
// of it (and the end lies within the file).
inline int16_t FinChunk(TKivFile* file, const EnteteListe& entete) {
    int32_t ici = 0;
    file->GetDataMark(&ici);
    if (ici >= entete.fin)
        return 0;
    if (file->CheckLength(entete.fin - ici) != 0)
        return kiv::platform::eofErr;
    return file->SetDataMark(static_cast<int32_t>(entete.fin), kiv::platform::fsFromStart);
}

// The common reader: each record of type R is built in place (default
// constructor, sizes set to sizeof(R)), then `lire(record, file)` reads it.
// Answers -1 when no record can be had, else the OR of the read codes.
template <class R, class Lire>
int16_t LireRecordsListe(Liste& liste, TKivFile* file, int32_t minStored, Lire lire,
                         int32_t maxNombre = INT32_MAX) {
    EnteteListe entete;
    int16_t err = LireEnteteListe(file, entete, minStored, maxNombre);
    if (err != 0)
        return err;
    liste.Unlock();
    liste.Vider();
    for (int32_t i = 0; i < entete.nombre; ++i) {
        R* record = liste.template Construire<R>();
        if (record == nullptr) {
            liste.Unlock();
            return -1;
        }
        int16_t e = lire(record, file);
        if (e == 0 && !DansChunk(file, entete))
            e = kiv::platform::eofErr;
        if (e != 0) {
            record->~R();
            liste.Unlock();
            return e;
        }
        if (liste.AjouterNouveau() == 0) {
            record->~R();
            liste.Unlock();
            return -1;
        }
    }
    liste.Unlock();
    return FinChunk(file, entete);
}
