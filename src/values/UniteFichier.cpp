// Stored form of a unit: the five texts, factor, steps per unit, units per
// larger unit, millimetres per step, denominator, kind and the seven flags.
#include "foundation/TKivFile.h"
#include "values/Unite.h"

int16_t Unite::Read(TKivFile* file) {
    if (file == nullptr) return -1;
    // Read into a scratch unit so that a damaged file changes nothing.
    Unite lu;
    int16_t err = lu.fNom.Read(file);
    err |= lu.fMarque.Read(file);
    err |= lu.fBarre.Read(file);
    err |= lu.fSepUnite.Read(file);
    err |= lu.fSepGrande.Read(file);
    err |= lu.fFacteur.Read(file);
    err |= lu.fPasUnite.Read(file);
    err |= lu.fUniteGrande.Read(file);
    err |= lu.fMmPas.Read(file);
    err |= lu.fDenom.Read(file);
    err |= file->Read(&lu.fGenre);
    err |= file->Read(lu.fDrapeaux, kNbDrapeaux);
    if (err == 0) IUnite(&lu);
    return err;
}

int16_t Unite::Write(TKivFile* file) {
    if (file == nullptr) return -1;
    int16_t err = fNom.Write(file);
    err |= fMarque.Write(file);
    err |= fBarre.Write(file);
    err |= fSepUnite.Write(file);
    err |= fSepGrande.Write(file);
    err |= fFacteur.Write(file);
    err |= fPasUnite.Write(file);
    err |= fUniteGrande.Write(file);
    err |= fMmPas.Write(file);
    err |= fDenom.Write(file);
    err |= file->Write(fGenre);
    err |= file->Write(fDrapeaux, kNbDrapeaux);
    return err;
}

void Unite::DoNeedDiskSpace(int32_t& size) {
    fNom.DoNeedDiskSpace(size);
    fMarque.DoNeedDiskSpace(size);
    fBarre.DoNeedDiskSpace(size);
    fSepUnite.DoNeedDiskSpace(size);
    fSepGrande.DoNeedDiskSpace(size);
    fFacteur.DoNeedDiskSpace(size);
    fPasUnite.DoNeedDiskSpace(size);
    fUniteGrande.DoNeedDiskSpace(size);
    fMmPas.DoNeedDiskSpace(size);
    fDenom.DoNeedDiskSpace(size);
    size += 9;
}
