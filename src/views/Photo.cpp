#include "views/Photo.h"

#include "foundation/TKivFile.h"

Photo::Photo() : fNumerateur(1), fDenominateur(5000) {}

Photo::Photo(const XPoint3& target, const XPoint3& observer, int32_t numerator, int32_t denominator,
             const XPoint2& origin)
    : fCible(target), fObs(observer), fNumerateur(numerator), fDenominateur(denominator), fOrigine(origin) {}

int16_t Photo::Read(TKivFile* file) {
    if (file == nullptr)
        return -1;
    int16_t err = file->Read(&fCible, 1);
    err |= file->Read(&fObs, 1);
    err |= file->Read(&fNumerateur);
    err |= file->Read(&fDenominateur);
    err |= file->Read(&fOrigine);
    return err;
}

int16_t Photo::Write(TKivFile* file) const {
    if (file == nullptr)
        return -1;
    int16_t err = file->Write(&fCible, 1);
    err |= file->Write(&fObs, 1);
    err |= file->Write(fNumerateur);
    err |= file->Write(fDenominateur);
    err |= file->Write(fOrigine);
    return err;
}

void Photo::DoNeedDiskSpace(int32_t& size) const {
    size += kTailleFichier;
}

bool Photo::operator==(const Photo& o) const {
    return fCible.x == o.fCible.x && fCible.y == o.fCible.y && fCible.z == o.fCible.z &&
           fObs.x == o.fObs.x && fObs.y == o.fObs.y && fObs.z == o.fObs.z &&
           fNumerateur == o.fNumerateur && fDenominateur == o.fDenominateur &&
           fOrigine.x == o.fOrigine.x && fOrigine.y == o.fOrigine.y;
}
